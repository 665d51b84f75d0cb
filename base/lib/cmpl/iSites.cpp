/*
 * Answers which site belongs to which business class or program point, from repository lines held
 * in process-wide caches. BuildMaps fills the two opposite site/class maps on the first lookup,
 * through the class object in use, and the lookups then work on packed identifiers. Captions and
 * site records come from the descriptors of a TZvSitesIterator; only GetCaption keeps a list of
 * them. The list fillers join both sources: SortedLines walks the site map, so BuildMaps has to
 * run before it. Each Free... call drops its cache, and the next lookup that needs it reads the
 * repository again.
 */
#include "iSites.h"

#include <memory>
#include <mutex>
#include <utility>

#include "StringList.h"
#include "SysUtils.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "uGenericsCollections.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uRepObj.h"

namespace {

// Guards the building and dropping of the caches below. It is recursive, so code called while a
// cache is being built may take it again on the same thread.
std::recursive_mutex gLock;
TZvSiteMap gSitesBOs, gBOsSites;
std::unique_ptr<TStringList> gProgramPoints;
std::unique_ptr<TStringList> gCaptions;
// Not owned: SetClass stores the bare pointer, so the object must live as long as it is in use
// here. Null stands for the built-in object of OwnClass.
const CFxSite* gClass = nullptr;

const CFxSite& OwnClass() {
  static const CFxSite own;
  return own;
}

// Duplicates must be accepted: one class may have several sites, and each pair needs an entry of
// its own. With two sites for class B, the class map holds B twice.
TZvSiteMap NewMap() {
  TZvSiteMap map = TZvStrings<UnicodeString>::New();
  map->SetDuplicates(dupAccept);
  return map;
}

// The first item equal to AItem (letter case ignored); -1 when none.
int FirstIndex(const TZvSiteMap& AMap, const UnicodeString& AItem) { return AMap ? AMap->IndexOf(AItem) : -1; }

// Null and an object of another type both fail an assertion, so the callers get a reference they
// need not check.
TZvSitesIterator& IteratorOf(TObject* AIterator) {
  ZRL_ASSERT(AIterator);
  auto* it = dynamic_cast<TZvSitesIterator*>(AIterator);
  ZRL_ASSERT(it);
  return *it;
}

const char16_t* const kProgramPointKeys[] = {u"\\SitesProgramPoint", u"\\RollSitesProgramPoint",
                                             u"\\DynSitesProgramPoint"};

// A line "<caption>=<packed site>" split at its last "=": a caption may hold
// one, a packed identifier never does.
std::pair<UnicodeString, UnicodeString> CaptionAndSite(const UnicodeString& ALine) {
  // Example: "A=B=X" splits at the second "=" into the caption "A=B" and the site "X". A line
  // without "=" is all caption, with an empty site.
  const size_t at = ALine.rfind(u'=');
  if (at == UnicodeString::npos) return {ALine, UnicodeString()};
  return {ALine.substr(0, at), ALine.substr(at + 1)};
}

}  // namespace

const CFxSite& CFxSite::Class() { return gClass ? *gClass : OwnClass(); }

void CFxSite::SetClass(const CFxSite* AClass) {
  // The maps were filled by the former class object's LoadSitesBOs, so they are dropped; the next
  // lookup fills them through the new one.
  FreeSitesBOs();
  gClass = AClass;
}

void CFxSite::LoadSitesBOs(const TAppContext& AppContext, const TZvSiteMap& ASitesBOs,
                           const TZvSiteMap& ABOsSites) const {
  ZRL_ASSERT(ASitesBOs && ABOsSites);
  // The list may still be null after the read. The loop then adds nothing, and the empty maps
  // count as loaded until FreeSitesBOs.
  std::unique_ptr<TStringList> lines;
  CFxRepos::FillStringsFromRepository(AppContext, u"\\SitesBOs", lines);
  // A line is "<site>=<class>": the value data, then the value name.
  for (int i = 0; lines && i < lines->Count(); ++i) {
    const UnicodeString site = lines->Names(i), bo = lines->ValueFromIndex(i);
    ABOsSites->AddData(bo, site);
    ASitesBOs->AddData(site, bo);
  }
  ASitesBOs->SetSorted(true);
  ABOsSites->SetSorted(true);
}

void CFxSite::BuildMaps(const TAppContext& AppContext) {
  std::lock_guard<std::recursive_mutex> lock(gLock);
  if (gSitesBOs || gBOsSites) return;
  // Filled as locals: when LoadSitesBOs raises, the shared maps stay null and the next call tries
  // again.
  TZvSiteMap bosSites = NewMap(), sitesBOs = NewMap();
  Class().LoadSitesBOs(AppContext, sitesBOs, bosSites);
  // Sorted here as well, so that a replaced LoadSitesBOs need not do it; GetSitesCLSID relies on
  // equal items standing next to each other.
  sitesBOs->SetSorted(true);
  bosSites->SetSorted(true);
  // Published whole: a reader without the lock sees both or neither.
  gBOsSites = bosSites;
  gSitesBOs = sitesBOs;
}

TGUID CFxSite::GetSiteClsid(const TAppContext& AppContext, const TGUID& ABoClsid) {
  return GetSiteClsid(AppContext, ZRLGuid::Pack(ABoClsid));
}

TGUID CFxSite::GetSiteClsid(const TAppContext& AppContext, const UnicodeString& APackedBoClsid) {
  BuildMaps(AppContext);
  const int i = FirstIndex(gBOsSites, APackedBoClsid);
  // With several sites for one class the first entry in the map answers; GetSitesCLSID gives them
  // all. A class without a site gives the null GUID.
  return i < 0 ? TGUID{} : ZRLGuid::Unpack(gBOsSites->GetDataValue(i));
}

bool CFxSite::GetSitesCLSID(const TAppContext& AppContext, const TGUID& ABOCLSID, TStringList* ASites) {
  ZRL_ASSERT(ASites);
  ASites->Clear();
  BuildMaps(AppContext);
  const UnicodeString packed = ZRLGuid::Pack(ABOCLSID);
  // Starts at the first entry of the class and stops at the first different item, which is enough
  // because the map is sorted. With the items A, B, B, C and class B it reads the indexes 1 and 2.
  for (int i = FirstIndex(gBOsSites, packed); i >= 0 && i < gBOsSites->GetCount() && gBOsSites->GetString(i) == packed;
       ++i)
    ASites->Add(gBOsSites->GetDataValue(i));
  return ASites->Count() > 0;
}

TGUID CFxSite::GetBoClsid(const TAppContext& AppContext, const TGUID& ASiteClsid) {
  return GetBoClsid(AppContext, ZRLGuid::Pack(ASiteClsid));
}

TGUID CFxSite::GetBoClsid(const TAppContext& AppContext, const UnicodeString& APackedSiteClsid) {
  BuildMaps(AppContext);
  const int i = FirstIndex(gSitesBOs, APackedSiteClsid);
  return i < 0 ? TGUID{} : ZRLGuid::Unpack(gSitesBOs->GetDataValue(i));
}

// Works on a copy of AInto, so members that are not set here keep the values passed in.
TZvSiteInfoRec CFxSite::SiteDescriptorToSiteInfoRec(const TZvSiteDescriptor* ASiteDesc, TZvSiteInfoRec AInto) {
  AInto.Caption = ASiteDesc->Caption();
  AInto.DefaultPage = ASiteDesc->DefaultPage;
  AInto.DefaultPath = ASiteDesc->DefaultPath;
  AInto.DefaultPosition = ASiteDesc->DefaultPosition;
  AInto.Description = ASiteDesc->Description();
  AInto.Hint = ASiteDesc->Hint();
  AInto.Privileges = ASiteDesc->Privileges;
  AInto.Visible = ASiteDesc->Visible;
  return AInto;
}

bool CFxSite::GetSiteInfo(const TAppContext& AppContext, const TGUID& ASiteGUID, TZvSiteInfoRec& ASiteInfoRec) {
  return GetSiteInfo(AppContext, ZRLGuid::Pack(ASiteGUID), ASiteInfoRec);
}

bool CFxSite::GetSiteInfo(const TAppContext& AppContext, const UnicodeString& APackedSiteGUID,
                          TZvSiteInfoRec& ASiteInfoRec) {
  // This iterator serves one lookup. A caller with many sites can make its own and use the
  // overload that takes it, as SortedLines does for captions.
  std::unique_ptr<TZvSitesIterator> it = TZvSitesIterator::Create(AppContext);
  return GetSiteInfo(AppContext, it.get(), APackedSiteGUID, ASiteInfoRec);
}

bool CFxSite::GetSiteInfo(const TAppContext&, TObject* ASitesIterator, const UnicodeString& APackedSiteGUID,
                          TZvSiteInfoRec& ASiteInfoRec) {
  auto* desc = dynamic_cast<TZvSiteDescriptor*>(IteratorOf(ASitesIterator).GetItemByName(APackedSiteGUID));
  if (!desc) return false;
  ASiteInfoRec = SiteDescriptorToSiteInfoRec(desc);
  return true;
}

UnicodeString CFxSite::Caption(const TAppContext& AppContext, const TGUID& ASiteGUID) {
  return Caption(AppContext, ZRLGuid::Pack(ASiteGUID));
}

UnicodeString CFxSite::Caption(const TAppContext& AppContext, const UnicodeString& APackedSiteGUID) {
  std::unique_ptr<TZvSitesIterator> it = TZvSitesIterator::Create(AppContext);
  return Caption(AppContext, it.get(), APackedSiteGUID);
}

UnicodeString CFxSite::Caption(const TAppContext&, TObject* ASitesIterator, const UnicodeString& APackedSiteGUID) {
  auto* desc = dynamic_cast<TZvSiteDescriptor*>(IteratorOf(ASitesIterator).GetItemByName(APackedSiteGUID));
  return desc ? desc->Caption() : UnicodeString(SZvUnknownSite);
}

UnicodeString CFxSite::GetCaption(const TAppContext& AppContext, const TGUID& ASiteGUID) {
  const UnicodeString packed = ZRLGuid::Pack(ASiteGUID);
  {
    std::lock_guard<std::recursive_mutex> lock(gLock);
    // The first call reads the captions of all descriptors; later calls only look in the list, so
    // a changed caption shows after FreeSitesCaptions.
    if (!gCaptions) {
      auto captions = std::make_unique<TStringList>();
      std::unique_ptr<TZvSitesIterator> it = TZvSitesIterator::Create(AppContext);
      for (int i = 0; i < it->GetCount(); ++i)
        if (auto* desc = dynamic_cast<TZvSiteDescriptor*>(it->GetItems(i)))
          if (!desc->Caption().empty()) captions->SetValues(ZRLGuid::Pack(desc->ClassID), desc->Caption());
      gCaptions = std::move(captions);
    }
  }
  const UnicodeString caption = gCaptions->Values(packed);
  // Descriptors with an empty caption were left out of the list, so they too get the text with the
  // packed identifier.
  return caption.empty() ? Format(SZvUnknownSiteFmt, {packed}) : caption;
}

void CFxSite::SortedLines(const TAppContext& AppContext, TStringList& ALines) {
  std::unique_ptr<TZvSitesIterator> it = TZvSitesIterator::Create(AppContext);
  // Reads gSitesBOs directly; both callers run BuildMaps first. One iterator serves all the
  // captions.
  for (int i = 0; i < gSitesBOs->GetCount(); ++i) {
    const UnicodeString site = gSitesBOs->GetString(i);
    // The caption stands first in the line, so sorting the lines orders the sites by caption.
    // CaptionAndSite takes the two apart again.
    ALines.Add(ZvParamToString(Caption(AppContext, it.get(), site), site));
  }
  ALines.Sort();
}

void CFxSite::FillComboBox(const TAppContext& AppContext, TStrings* ANames, TStrings* AValues, bool AQuotedValues) {
  ZRL_ASSERT(ANames && AValues);
  BuildMaps(AppContext);
  ANames->Clear();
  AValues->Clear();
  TStringList lines;
  SortedLines(AppContext, lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const auto [caption, site] = CaptionAndSite(lines.Strings(i));
    ANames->Add(caption);
    AValues->Add(AQuotedValues ? QuotedStr(site) : site);
  }
}

void CFxSite::FillSitesAndBOs(const TAppContext& AppContext, TStrings* ASites, TStrings* ABOs,
                              const CFxSiteFilter& AFilter) {
  ZRL_ASSERT(ASites && ABOs);
  BuildMaps(AppContext);
  ASites->Clear();
  ABOs->Clear();
  // A copy, so the callable stays alive and the same through the whole loop.
  const CFxSiteFilter filter = AFilter;
  TStringList lines;
  SortedLines(AppContext, lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const auto [caption, site] = CaptionAndSite(lines.Strings(i));
    const TGUID bo = GetBoClsid(AppContext, site);
    // Both skips come before the first Add, so an index means the same site in ASites and ABOs.
    if (ZRLGuid::IsNull(bo)) continue;
    const UnicodeString packedBO = ZRLGuid::Pack(bo);
    if (filter && !filter(caption, packedBO)) continue;
    ASites->Add(caption);
    ABOs->Add(packedBO);
  }
}

void CFxSite::GetSitesProgramPoints(const TAppContext& AppContext, TStringList* ASitesProgramPoints, bool AClearList) {
  ZRL_ASSERT(ASitesProgramPoints);
  if (AClearList) ASitesProgramPoints->Clear();
  // Reads the repository on each call and leaves gProgramPoints alone. The lines keep the order of
  // the keys.
  for (const char16_t* key : kProgramPointKeys) {
    std::unique_ptr<TStringList> lines;
    CFxRepos::FillStringsFromRepository(AppContext, key, lines);
    // "<point>=<site>" becomes "<site>=<point>".
    for (int i = 0; lines && i < lines->Count(); ++i)
      ASitesProgramPoints->Add(lines->ValueFromIndex(i) + u"=" + lines->Names(i));
  }
}

TGUID CFxSite::GetSiteCLSIDByProgramPoint(const TAppContext& AppContext, const TGUID& AProgramPoint) {
  {
    std::lock_guard<std::recursive_mutex> lock(gLock);
    if (!gProgramPoints) {
      // Published only when complete: a read that raises leaves gProgramPoints null for the next
      // call. The lines are put in order once, after the last key.
      auto points = std::make_unique<TStringList>();
      points->SetDuplicates(dupAccept);
      points->SetSorted(false);
      for (const char16_t* key : kProgramPointKeys) {
        std::unique_ptr<TStringList> lines;
        CFxRepos::FillStringsFromRepository(AppContext, key, lines);
        for (int i = 0; lines && i < lines->Count(); ++i) points->Add(lines->Strings(i));
      }
      points->SetSorted(true);
      gProgramPoints = std::move(points);
    }
  }
  ZRL_ASSERT(gProgramPoints);
  int index = -1;
  if (!CFxStringList::FindSubString(gProgramPoints.get(), ZRLGuid::Pack(AProgramPoint), index)) return TGUID{};
  // The cached lines keep the form "<point>=<site>", so the value part is the site.
  return ZRLGuid::Unpack(gProgramPoints->ValueFromIndex(index));
}

void CFxSite::FreeSitesBOs() {
  std::lock_guard<std::recursive_mutex> lock(gLock);
  gSitesBOs = nullptr;
  gBOsSites = nullptr;
}

void CFxSite::FreeProgramPointSite() {
  std::lock_guard<std::recursive_mutex> lock(gLock);
  gProgramPoints.reset();
}

void CFxSite::FreeSitesCaptions() {
  std::lock_guard<std::recursive_mutex> lock(gLock);
  gCaptions.reset();
}

void iSitesInitialization() {}

void iSitesFinalization() {
  CFxSite::FreeSitesBOs();
  CFxSite::FreeProgramPointSite();
  CFxSite::FreeSitesCaptions();
}
