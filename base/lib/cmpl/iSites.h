// The site registry: which site shows which business-object class, what a
// site is called, which site serves a program point, and the sites a pick
// list offers. Everything is read from the repository under CLASSES_ROOT;
// three process-wide caches (the two site/class maps, the program-point
// list, the caption list) are built on first use under one lock and kept
// until the matching Free... call.
#pragma once

#include <functional>

#include "Site.Interfaces.h"
#include "iAppContext.h"
#include "iGenericsCollections.h"

class TObject;
class TStringList;
class TStrings;
class TZvSiteDescriptor;

inline constexpr const char16_t* SZvUnknownSite = u"Neznámá agenda.";
inline constexpr const char16_t* SZvUnknownSiteFmt = u"Neznámá agenda (%s)";

// Whether a site (its caption) and its packed class go into the list.
using CFxSiteFilter = std::function<bool(const UnicodeString& ASite, const UnicodeString& ABO)>;
// Items packed site (or class) CLSIDs, data the packed CLSID of the other.
using TZvSiteMap = IRef<IZvStrings<UnicodeString>>;

class CFxSite {
 public:
  virtual ~CFxSite() = default;
  using TAppContext = IRef<IZvApplicationContext>;

  // The one replaceable step: fills the site-to-class and class-to-site
  // maps (by default from "\SitesBOs"). The class object in use answers.
  virtual void LoadSitesBOs(const TAppContext& AppContext, const TZvSiteMap& ASitesBOs,
                            const TZvSiteMap& ABOsSites) const;
  static const CFxSite& Class();
  // nil puts the registry's own class object back; the maps are dropped.
  static void SetClass(const CFxSite* AClass);

  static TGUID GetSiteClsid(const TAppContext& AppContext, const TGUID& ABoClsid);
  static TGUID GetSiteClsid(const TAppContext& AppContext, const UnicodeString& APackedBoClsid);
  static bool GetSitesCLSID(const TAppContext& AppContext, const TGUID& ABOCLSID, TStringList* ASites);
  static TGUID GetBoClsid(const TAppContext& AppContext, const TGUID& ASiteClsid);
  static TGUID GetBoClsid(const TAppContext& AppContext, const UnicodeString& APackedSiteClsid);
  // False, the record untouched, for a site without descriptor. AIterator
  // must be a TZvSitesIterator.
  static bool GetSiteInfo(const TAppContext& AppContext, const TGUID& ASiteGUID, TZvSiteInfoRec& ASiteInfoRec);
  static bool GetSiteInfo(const TAppContext& AppContext, const UnicodeString& APackedSiteGUID,
                          TZvSiteInfoRec& ASiteInfoRec);
  static bool GetSiteInfo(const TAppContext& AppContext, TObject* ASitesIterator, const UnicodeString& APackedSiteGUID,
                          TZvSiteInfoRec& ASiteInfoRec);
  static TZvSiteInfoRec SiteDescriptorToSiteInfoRec(const TZvSiteDescriptor* ASiteDesc,
                                                    TZvSiteInfoRec AInto = TZvSiteInfoRec{});
  // Read afresh; "Neznámá agenda." without descriptor.
  static UnicodeString Caption(const TAppContext& AppContext, const TGUID& ASiteGUID);
  static UnicodeString Caption(const TAppContext& AppContext, const UnicodeString& APackedSiteGUID);
  static UnicodeString Caption(const TAppContext& AppContext, TObject* ASitesIterator,
                               const UnicodeString& APackedSiteGUID);
  // From the caption list; "Neznámá agenda (<packed>)" without a caption.
  static UnicodeString GetCaption(const TAppContext& AppContext, const TGUID& ASiteGUID);
  static void FillComboBox(const TAppContext& AppContext, TStrings* ANames, TStrings* AValues, bool AQuotedValues);
  static void FillSitesAndBOs(const TAppContext& AppContext, TStrings* ASites, TStrings* ABOs,
                              const CFxSiteFilter& AFilter);
  static void GetSitesProgramPoints(const TAppContext& AppContext, TStringList* ASitesProgramPoints, bool AClearList);
  static TGUID GetSiteCLSIDByProgramPoint(const TAppContext& AppContext, const TGUID& AProgramPoint);
  static void FreeSitesBOs();
  static void FreeProgramPointSite();
  static void FreeSitesCaptions();

 private:
  static void BuildMaps(const TAppContext& AppContext);
  static void SortedLines(const TAppContext& AppContext, TStringList& ALines);
};

void iSitesInitialization();
void iSitesFinalization();
