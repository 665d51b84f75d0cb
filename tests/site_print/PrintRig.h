// The rig of the print tests: a site form that records its print hooks and
// the documents of its after-save points, the host's roll form that records
// which selection site opened with which parameters, the host's rights,
// print and export sites, and one virtual printer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../site_form/SiteFormRig.h"
#include "Printers.h"
#include "Thread.Printers.h"
#include "fRolForm.h"
#include "iSiteHostServices.h"
#include "uAfterSavePrintManager.h"
#include "uPrinterUtils.h"
#include "uSitePrintMenuList.h"

namespace siteprint {

using namespace siteform;

// Differs from kOwnPoint in the test file, so a test can tell from "_PROGPOINT" whether the site's
// point or an entry's own one was used.
inline const TGUID kSiteProgramPoint{0x9A0B0001, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x01}};

// The site's class: its default report program point.
class TPrintSiteClass : public TSiteFormClass {
 public:
  // Public and not const, so a test can replace it, for example with a null GUID; the getter
  // ignores its argument and hands back whatever stands here.
  TGUID ProgramPoint = kSiteProgramPoint;
  TGUID GetReportProgramPoint(const TGUID&) const override { return ProgramPoint; }
};

// What a selection site was opened with.
struct TOpened {
  std::string Site;
  // Names in the order of the list. Tests compare the whole vector, so a missing, extra or
  // reordered parameter fails.
  std::vector<std::string> Names;
  TZvParameters Params;
};

// The host's roll form: records, answers no choice; AsyncAnswer sets
// "_AsyncRequest" as a docked site would.
class TRecordingShowRoll : public TInterfacedObject, public virtual IZvShowRoll {
 public:
  // Held by pointer, so a reference to one record stays valid when a later print makes the vector
  // grow.
  std::vector<std::unique_ptr<TOpened>> Opened;
  bool AsyncAnswer = false;
  bool Execute(const IRef<IZvContext>&, TForm*, const IRef<IZvRoll>& ARoll, TZvParameters* AParams,
               const UnicodeString&) override {
    auto o = std::make_unique<TOpened>();
    o->Site = S8(ZRLGuid::ToString(ARoll->SiteClassID()));
    for (int i = 0; i < AParams->Count(); ++i) o->Names.push_back(S8(AParams->GetParam(i)->Name()));
    o->Params.Assign(AParams);
    Opened.push_back(std::move(o));
    // Written to the caller's list after the record is stored, so TOpened shows what came in and
    // not this answer.
    if (AsyncAnswer) AParams->GetOrCreateParam(dtBoolean, u"_AsyncRequest")->SetAsBoolean(true);
    return false;
  }
};

// The site form with its print hooks recorded.
class TPrintSiteForm : public TTestSiteForm {
 public:
  using TTestSiteForm::TTestSiteForm;
  // One entry per hook call, in call order: the hook's name and the print ID, as in "BeforePrint
  // P3". PreparePrintParams adds the kind's number, and CheckProgPoint has the point's GUID text
  // in place of the ID.
  std::vector<std::string> Hooks;
  std::map<std::string, std::vector<UnicodeString>> Documents;  // packed point ID -> documents
  int DefaultPrintIndex = 0;
  // While false, CheckProgPoint only records, so a print needs no stored program point. Set it to
  // true to run TSiteForm's own check as well.
  bool RealCheckProgPoint = false;
  // BeforePrint raises this once set (a failing print).
  std::function<void()> RaiseInBeforePrint;
  // One entry for each BeforePrint that gets an "ActualObject": "object" if it is a business
  // object, "?" if it is something else. Without the parameter nothing is added.
  std::vector<std::string> BeforePrintObjects;

  int GetDefaultPrintIndex() override { return DefaultPrintIndex; }
  void BeforePrint(const UnicodeString& APrintID, TZvParameters* AParams) override {
    Hooks.push_back("BeforePrint " + S8(APrintID));
    if (TObject* o = AParams->ParamAsObject(u"ActualObject", nullptr))
      BeforePrintObjects.push_back(S8(dynamic_cast<IZvBusinessObject*>(o) ? u"object" : u"?"));
    // Comes last, so the hook is already recorded when this throws.
    if (RaiseInBeforePrint) RaiseInBeforePrint();
  }
  void AfterPrint(const UnicodeString& APrintID, TZvParameters*) override { Hooks.push_back("AfterPrint " + S8(APrintID)); }
  void PreparePrintParams(const UnicodeString& APrintID, TZvParameters*, int AKind) override {
    Hooks.push_back("PreparePrintParams " + S8(APrintID) + " " + std::to_string(AKind));
  }
  void BeforePrintExecute(const UnicodeString& APrintID, TZvParameters*) override {
    Hooks.push_back("BeforePrintExecute " + S8(APrintID));
  }
  void CheckProgPoint(const TGUID& AProgPoint) override {
    Hooks.push_back("CheckProgPoint " + S8(ZRLGuid::ToString(AProgPoint)));
    if (RealCheckProgPoint) TSiteForm::CheckProgPoint(AProgPoint);
  }
  void GetDocumentsForAfterSavePrintPoint(const UnicodeString& APointID, TStrings* ADocuments) override {
    // The base class fills the list first, so the test's documents follow its own.
    TSiteForm::GetDocumentsForAfterSavePrintPoint(APointID, ADocuments);
    // An unknown point gets an empty vector from the map's operator[] and so adds nothing.
    for (const UnicodeString& d : Documents[S8(APointID)]) ADocuments->Add(d);
  }
};

// The show-roll service, the printer backend and the printer seam are set through free functions
// and would outlive the fixture, so whatever SetUp installs there TearDown has to take out again.
class PrintRig : public SiteFormRig {
 protected:
  void SetUp() override {
    SiteFormRig::SetUp();
    App.Register(IZvOperationRightsACe::IID, IRef<IZvApplicationContextExtension>(Rights));
    Allow(kSiteCLSID, ZvAfterSavePrintOperation);
    Allow(kSiteCLSID, ZvAfterSaveExportOperation);
    Allow(kSiteCLSID, ZvAfterSaveB2BExportOperation);
    ZvSetShowRollService(IRef<IZvShowRoll>(Shown));
    // The same ID serves as the key of the roll and as its site class, so TOpened::Site tells
    // which of the three sites was opened.
    for (const TGUID& site : {CLSID_ZvPrintSelectionSite, CLSID_ZvExportSelectionSite, CLSID_ZvB2BExportSelectionSite}) {
      auto roll = MakeObj<TFakeRoll>(Calls);
      roll->SiteClass = site;
      Context->Shared().Rolls[site] = IRef<IZvRoll>(roll);
    }
    fOldBackend = ZvSetPrinterBackend(&Backend);
    Backend.Printers = {ZvPrinterDestination(u"P1", u"P1 drv", u"LPT1:", DM_ALLFIELDS)};
    Backend.DefaultName = u"P1";
    // Needed after the backend is swapped and filled; the same call follows each later change of
    // the printers.
    ThreadPrinter()->Refresh();
    ZvSiteFormSeams().AreThereAvailablePrinters = [](TCustomForm* AForm) { return ZvAreThereAvailablePrinters(AForm); };
    // Makes each form opened through Site a TPrintSiteForm, which the unchecked cast in OpenPrint
    // relies on.
    Site->MakeForm = [](TTrace& ATrace, const TSiteFormClass* AClass) -> TTestSiteForm* {
      return new TPrintSiteForm(nullptr, ATrace, AClass);
    };
  }
  void TearDown() override {
    ZvSiteFormSeams().AreThereAvailablePrinters = nullptr;
    // Backend is a member and dies with the fixture, so it must not be put back as the old
    // backend; nullptr is passed in that case.
    ZvSetPrinterBackend(fOldBackend == &Backend ? nullptr : fOldBackend);
    // Only after the backend is restored, so that the thread's printer reads from that one and not
    // from the fixture's.
    ThreadPrinter()->Refresh();
    // SetUp does not keep the earlier service, so a new TZvShowRoll takes the place of the
    // recorder.
    ZvSetShowRollService(IRef<IZvShowRoll>(MakeObj<TZvShowRoll>()));
    Context->Shared().Rolls.clear();
    Context->Shared().Classes.clear();
    SiteFormRig::TearDown();
  }
  // An allowed right is the text "site|operation", both IDs in packed form.
  void Allow(const TGUID& ASite, const TGUID& AOperation) {
    Rights->Allowed.insert(S8(ZRLGuid::Pack(ASite)) + "|" + S8(ZRLGuid::Pack(AOperation)));
  }
  TPrintSiteForm* OpenPrint() { return static_cast<TPrintSiteForm*>(Open(nullptr, &Class)); }

  TPrintSiteClass Class;
  TCallLog Calls;
  IRef<TFakeOperationRights> Rights = MakeObj<TFakeOperationRights>();
  IRef<TRecordingShowRoll> Shown = MakeObj<TRecordingShowRoll>();
  TZvVirtualPrinterBackend Backend;

 private:
  TZvPrinterBackend* fOldBackend = nullptr;
};

// The ToString form of the GUID, as TOpened::Site and the CheckProgPoint entries use it; the keys
// of the rights use the packed form instead.
inline std::string Text(const TGUID& AID) { return S8(ZRLGuid::ToString(AID)); }

}  // namespace siteprint
