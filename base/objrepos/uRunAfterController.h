// The run-after controller of a site form: the points an administrator
// configures for inserts, updates, deletes and user actions of the site,
// in "Actions.<packed site>.cfg" or else "Actions.cfg" of the framework's
// package folder. A point prints or exports the one business object
// concerned, when its condition holds and the user confirms its question.
// The module never runs a command of these files: a print-to-file command
// goes to the host's print site as data.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Interfaces.h"
#include "uAfterSavePrintManager.h"
#include "uSiteHelperObject.h"

class TSiteForm;
class TZvObjectEvaluator;
struct IZvBusinessObject;
struct IZvRepChnlACe;

// The identifier and name of every run-after point's inner print point.
inline constexpr TGUID ZvRunAfterInternalActionID{0x0F4BFEDC, 0x013D, 0x4010, {0xAD, 0x2C, 0xE0, 0xFE, 0xB6, 0xCD, 0x3F, 0x33}};
inline constexpr const char16_t* SZvRunAfterInternalAction = u"InternalAction";
inline constexpr const char16_t* SZvRunAfterDefaultCaption = u"Uživ.funkce";

class TZvRunAfterPoint : public TZvSiteHelperObject {
 public:
  TZvRunAfterPoint(const UnicodeString& ADisplayName, const TGUID& APointID, const TGUID& AReportProgramPoint,
                   const TGUID& ASiteID, bool AHasBO);
  ~TZvRunAfterPoint();
  TZvAfterSavePrintPoint* Point() const { return fPoint.get(); }
  // Blank: always.
  const UnicodeString& Condition() const { return fCondition; }
  void SetCondition(const UnicodeString& AValue) { fCondition = AValue; }
  // Blank: no question.
  const UnicodeString& Question() const { return fQuestion; }
  void SetQuestion(const UnicodeString& AValue) { fQuestion = AValue; }
  int32_t ActionID() const { return fActionID; }
  void SetActionID(int32_t AValue) { fActionID = AValue; }
  const UnicodeString& Name() const { return fName; }
  void SetName(const UnicodeString& AValue) { fName = AValue; }
  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& AValue) { fCaption = AValue; }
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& AValue) { fHint = AValue; }

 private:
  std::unique_ptr<TZvAfterSavePrintPoint> fPoint;
  UnicodeString fCondition, fQuestion;
  int32_t fActionID = 0;
  UnicodeString fName, fCaption, fHint;
};

class TZvRunAfterPoints : public TZvSiteHelperObject {
 public:
  // Reads the points of the action kind from the site's file (or the
  // common one); no file, or one another user could have planted or may
  // change (a link, another user's file, a file or a folder others may
  // write to, unless the folder is sticky), gives none and is logged.
  void LoadFromIniFile(const TGUID& AReportProgramPoint, const TGUID& ASiteID, TZvAspAction AAction);
  const std::vector<std::unique_ptr<TZvRunAfterPoint>>& Points() const { return fPoints; }

  // The folder the files are read from: the framework's package folder
  // unless a test sets its own (empty: back to it).
  static UnicodeString Folder();
  static void SetFolder(const UnicodeString& AFolder);
  static UnicodeString ActionName(TZvAspAction AAction);

 private:
  void AddPointFromSection(const class TZvMemIniFile& AIni, const UnicodeString& ASection, const UnicodeString& AName,
                           const TGUID& AReportProgramPoint, const TGUID& ASiteID);
  std::vector<std::unique_ptr<TZvRunAfterPoint>> fPoints;
};

using TZvRunAfterTypes = std::array<std::unique_ptr<TZvRunAfterPoints>, 4>;

class TZvRunAfterController : public TZvSiteHelperObject {
 public:
  // ARepChnl: the report-channel service; nil to find it when needed.
  TZvRunAfterController(TSiteForm* ASiteForm, const IRef<IInterface>& ARepChnl);
  virtual ~TZvRunAfterController();

  // (Re)reads the points of the action kind.
  void LoadPoints(TZvAspAction AAction);
  // The points of the action for the object; AActionID -1 runs all of
  // them, another value the one of that ActionID.
  void RunType(TZvAspAction AAction, const IRef<IZvBusinessObject>& AObject, int32_t AActionID);
  // The loaded lists (nil until their kind is loaded).
  const TZvRunAfterTypes& Types() const { return fTypes; }

  TSiteForm* SiteForm() const { return fSiteForm; }

 protected:
  void RunOnePoint(TZvRunAfterPoint* APoint, const IRef<IZvBusinessObject>& AObject);
  IRef<IZvRepChnlACe> RepChnl();
  TSiteForm* fSiteForm;
  TZvRunAfterTypes fTypes;
  std::unique_ptr<TZvObjectEvaluator> fEvaluator;
  IRef<IInterface> fRepChnl;
  bool fRepChnlLooked = false;
};

// The class information of the controller and its points.
void uRunAfterControllerInitialization();
void uRunAfterControllerFinalization();
