// The after-save print manager of a site form: the points that run after
// the user saved documents (prints to the preview, a printer, a file or
// e-mail, exports, B2B exports, and code the form registered), their
// per-user settings inside the form's stored properties
// ("AfterSavePrintManager"), and the chain that the form's message
// WM_ZV_AFTER_SAVE_PRINT (0x4402) drives one point per message.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
#include "uPrintExportKinds.h"
#include "uSiteHelperObject.h"

class TSiteForm;
class TStrings;
class TZvParameters;
struct IZvContext;

// The kinds of after-save and run-after actions, and of print commands.
enum TZvAspAction : uint8_t { asInsert, asUpdate, asDelete, asUserAction };
enum TZvPrintOrExport : uint8_t { pePrint, peExport, peB2BExport };

// What a point does; stored and compared as numbers.
enum TZvAspTargetOption : uint8_t { atoNothing, atoPrint, atoExport, atoLightPrint, atoEvent, atoB2BExport };
// Where a print goes.
enum TZvReportTargetOption : uint8_t { rtoPreview, rtoPrint, rtoFile, rtoEmail, rtoKVOREmail };

// The operation a print point checks, and those of the two exports.
inline constexpr TGUID ZvAfterSavePrintOperation{0x853C304B, 0x9B54, 0x43F6, {0x8D, 0x3E, 0xEC, 0xC9, 0x93, 0x36, 0x18, 0x43}};
inline constexpr TGUID ZvAfterSaveExportOperation{0xA2169880, 0xAB0C, 0x49A7, {0x9F, 0x2E, 0xCE, 0x13, 0x45, 0x05, 0x68, 0xDF}};
inline constexpr TGUID ZvAfterSaveB2BExportOperation{0xC3CFF4B1, 0x3320, 0x48C7, {0xAB, 0xE9, 0x2F, 0xBE, 0xEE, 0x1F, 0xED, 0x00}};
// The print identifier the form's BeforePrint gets for an after-save print.
inline constexpr const char16_t* SZvAfterSavePrintID = u"{3D4E8D71-C7DD-435B-AF3A-20FE4097C800}";
// The business classes that name report, export and B2B export definitions.
inline constexpr TGUID CLSID_ZvReportDefinitions{0xC7917627, 0xADFE, 0x49AF, {0xA6, 0xA1, 0x5F, 0x1F, 0xA9, 0xEB, 0x96, 0xB6}};
inline constexpr TGUID CLSID_ZvExportDefinitions{0xD91C5E65, 0xA536, 0x4E12, {0x9E, 0x5C, 0x7C, 0x48, 0xB7, 0xFF, 0xF1, 0x4A}};
inline constexpr TGUID CLSID_ZvB2BExportDefinitions{0x7144B54F, 0xD648, 0x4EDC, {0xA2, 0xA7, 0x7E, 0x57, 0xC7, 0x46, 0x43, 0x00}};

// One print or export point.
class TZvAfterSavePrintPoint : public TZvSiteHelperObject {
 public:
  TZvAfterSavePrintPoint(const UnicodeString& ADisplayName, const TGUID& APointID, const TGUID& AReportProgramPoint,
                         const TGUID& ASiteID);
  // The settings a user may change back to their defaults.
  void Clear();
  // The point's member list (named by its packed ID) of the manager's list;
  // the defaults when there is none.
  void LoadFromParams(TZvParameters* AParams);
  // Nothing at all for a light print.
  void SaveToParams(TZvParameters* AParams);
  // True when the work goes on asynchronously (the chain then waits).
  bool ExecutePoint(TSiteForm* ASiteForm, TStrings* ADocuments);
  bool PrintToPreview(TSiteForm* ASiteForm, TStrings* ADocuments);
  bool PrintToPrinter(TSiteForm* ASiteForm, TStrings* ADocuments);
  bool PrintToFile(TSiteForm* ASiteForm, TStrings* ADocuments);
  bool PrintToEmail(TSiteForm* ASiteForm, TStrings* ADocuments);
  bool ExportDocuments(TSiteForm* ASiteForm, TStrings* ADocuments, TZvAspTargetOption ATarget);
  // Checks the operation on the point's site (a refusal aborts) and
  // answers the report program point to use.
  TGUID TestAccess(TSiteForm* ASiteForm, const TGUID& AOperation);

  const UnicodeString& DisplayName() const { return fDisplayName; }
  const TGUID& ID() const { return fID; }
  // The identifiers as the class information publishes them.
  UnicodeString IDText() const;
  UnicodeString ReportProgramPointText() const;
  UnicodeString SiteIDText() const;
  TZvAspTargetOption Target() const { return fTarget; }
  void SetTarget(TZvAspTargetOption AValue) { fTarget = AValue; }
  TZvReportTargetOption PrintTarget() const { return fPrintTarget; }
  void SetPrintTarget(TZvReportTargetOption AValue) { fPrintTarget = AValue; }
  bool ShowRoll() const { return fShowRoll; }
  void SetShowRoll(bool AValue) { fShowRoll = AValue; }
  const UnicodeString& UseRollID() const { return fUseRollID; }
  void SetUseRollID(const UnicodeString& AValue) { fUseRollID = AValue; }
  const TGUID& ReportProgramPoint() const { return fReportProgramPoint; }
  const TGUID& SiteID() const { return fSiteID; }
  bool HasBO() const { return fHasBO; }
  void SetHasBO(bool AValue) { fHasBO = AValue; }
  TZvPrintExportKind PrintToFileKind() const { return fPrintToFileKind; }
  void SetPrintToFileKind(TZvPrintExportKind AValue) { fPrintToFileKind = AValue; }
  const UnicodeString& PrintToFileCommand() const { return fPrintToFileCommand; }
  void SetPrintToFileCommand(const UnicodeString& AValue) { fPrintToFileCommand = AValue; }
  const UnicodeString& PrintToFileCommandItems() const { return fPrintToFileCommandItems; }
  void SetPrintToFileCommandItems(const UnicodeString& AValue) { fPrintToFileCommandItems = AValue; }
  TZvPrintExportKind PrintToEmailKind() const { return fPrintToEmailKind; }
  void SetPrintToEmailKind(TZvPrintExportKind AValue) { fPrintToEmailKind = AValue; }

 private:
  bool RunPrint(TSiteForm* ASiteForm, TStrings* ADocuments, TZvReportTargetOption ATarget);

  UnicodeString fDisplayName;
  TGUID fID;
  TZvAspTargetOption fTarget = atoNothing;
  TZvReportTargetOption fPrintTarget = rtoPreview;
  bool fShowRoll = true;
  UnicodeString fUseRollID;
  TGUID fReportProgramPoint;
  TGUID fSiteID;
  bool fHasBO = true;
  TZvPrintExportKind fPrintToFileKind = pekHTML;
  UnicodeString fPrintToFileCommand;
  UnicodeString fPrintToFileCommandItems;
  TZvPrintExportKind fPrintToEmailKind = pekExcel;
};

// A point of code: its event runs with AnAsync false; setting it true
// makes the chain wait until the owner posts the step message.
using TZvAfterSavePointEvent = std::function<void(TObject* Sender, bool& AnAsync)>;

class TZvAfterSaveEventPoint : public TZvSiteHelperObject {
 public:
  explicit TZvAfterSaveEventPoint(TZvAfterSavePointEvent AEvent) : fOnExecute(std::move(AEvent)) {}
  // The event's AnAsync; false for an unassigned event.
  bool Execute();
  const TZvAfterSavePointEvent& OnExecute() const { return fOnExecute; }
  bool HasOnExecute() const { return static_cast<bool>(fOnExecute); }
  void SetOnExecute(TZvAfterSavePointEvent AValue) {
    fOnExecute = std::move(AValue);
    fOnExecuteHandler = Variant();
  }
  // The handler as a script gave it (an IZvCallHandler), Empty when the
  // handler came from code.
  const Variant& OnExecuteHandler() const { return fOnExecuteHandler; }
  void SetOnExecuteHandler(const Variant& AHandler);

 private:
  TZvAfterSavePointEvent fOnExecute;
  Variant fOnExecuteHandler;
};

class TZvAfterSavePrintManager : public TZvSiteHelperObject {
 public:
  explicit TZvAfterSavePrintManager(TSiteForm* ASiteForm) : fSiteForm(ASiteForm) {}
  virtual ~TZvAfterSavePrintManager();

  // A duplicate point identifier is an assertion failure.
  TZvAfterSavePrintPoint* RegisterAfterSavePrintPoint(const TGUID& ASiteID, const UnicodeString& ADisplayName,
                                                      const TGUID& APointID, const TGUID& AReportProgramPoint,
                                                      bool AHasBO);
  TZvAfterSavePrintPoint* RegisterAfterSavePrintPoint(const TGUID& ASiteID, const UnicodeString& ADisplayName,
                                                      const TGUID& APointID, bool AHasBO);
  void RegisterAfterSaveEvent(TZvAfterSavePointEvent AEvent, bool AAsFirst);
  // The AIndex-th print point (event points do not count).
  TZvAfterSavePrintPoint* GetPoint(int AIndex) const;
  virtual int PointCount() const;
  IRef<IZvContext> Context() const;
  virtual void Clear();

  // The settings of the points: AParams is the form's nested list, nil
  // when the stored properties have none.
  virtual void SavingProperties(TZvParameters* AParams);
  virtual void LoadingProperties(TZvParameters* AParams);

  // Starts the chain from the first point.
  void PrintAfterSave();
  // The site closes when the chain ends.
  void CloseAfterPrint() { fCanCloseAfterPrint = true; }
  // One step of the chain: runs the next point that has documents (or is
  // an event point); ends the chain when none is left.
  virtual void FindNextPoint();

  TSiteForm* SiteForm() const { return fSiteForm; }
  bool PrintingInProgress() const { return fPrintingInProgress; }
  int CurrentPoint() const { return fCurrentPoint; }
  // The steps taken so far (diagnostics).
  int Steps() const { return fSteps; }

 protected:
  bool ExecuteCurrentPoint(TStrings* ADocuments);

 private:
  void PostStep();
  void ShowPointFailure(TZvAfterSavePrintPoint* APoint, TZvAspTargetOption ATarget, const Exception& AError);
  void ShowEventFailure(const UnicodeString& AMessage);
  TSiteForm* fSiteForm;
  std::vector<std::unique_ptr<TZvSiteHelperObject>> fPointList;
  int fCurrentPoint = -1;
  bool fPrintingInProgress = false;
  bool fCanCloseAfterPrint = false;
  int fSteps = 0;
};


// The class information of the manager and its points.
void uAfterSavePrintManagerInitialization();
void uAfterSavePrintManagerFinalization();
