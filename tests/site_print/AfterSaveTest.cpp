// The after-save print manager: its points among the event points, the
// stored settings in their three versions, the chain driven by the form's
// message through the pump, and what each print target hands on.
#include "LogSupport.h"
#include "BusinessObjectStubs.h"
#include "PrintRig.h"
#include "GuidUtils.h"
#include "TypInfo.h"
#include "uRunAfterController.h"
#include "uShellSelfLinks.h"
#include "uSiteControlsSecurity.h"
#include "uSitePrintMenuList.h"
#include "iSites.h"
#include "uHelperTObject.h"

using namespace siteprint;

namespace {

// Besides naming the points, these identifiers in packed form are the keys of their documents in
// the form and of their stored settings.
const TGUID kPointA{0xA5A50001, 0x1, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kPointB{0xA5A50002, 0x1, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

// The definitions' names, as the host's class of report definitions says them.
class TDefinitionNames : public TUserPropertiesStore {
 public:
  // One roll has a name; another identifier gives "?", so a warning that looked up the wrong roll
  // would show it in its text.
  UnicodeString GetObjectDisplayName(const UnicodeString& AOID) override { return AOID == u"0000000042" ? u"Faktura" : u"?"; }
};

// Common ground of the after-save tests: a print form is open and its manager holds the points.
// PrintAfterSave only starts the chain, whose steps arrive as messages to the form, so a test has
// to call ZvPump before it looks at the results.
class AfterSave : public PrintRig {
 protected:
  TZvAfterSavePrintManager* Manager() { return Form->AfterSavePrintManager(); }
  // Registers a point with its own program point and without a business object, then sets both
  // targets. The documents are put into the form, where the chain looks them up by the point's
  // packed identifier; an empty list leaves the point nothing to print.
  TZvAfterSavePrintPoint* Point(const TGUID& AID, TZvAspTargetOption ATarget, TZvReportTargetOption APrintTarget,
                                std::vector<UnicodeString> ADocuments) {
    TZvAfterSavePrintPoint* p = Manager()->RegisterAfterSavePrintPoint(kSiteCLSID, u"Bod", AID, kSiteProgramPoint, false);
    p->SetTarget(ATarget);
    p->SetPrintTarget(APrintTarget);
    Form->Documents[S8(ZRLGuid::Pack(AID))] = std::move(ADocuments);
    return p;
  }
  void SetUp() override {
    PrintRig::SetUp();
    Form = OpenPrint();
  }
  TPrintSiteForm* Form = nullptr;
};

// Events and print points share one running order, but PointCount and GetPoint see the print
// points alone. The print points have atoNothing here, so the events are what leaves a trace.
TEST_F(AfterSave, EventPointsRunInPlaceButDoNotCountAsPrintPoints) {
  std::vector<std::string> ran;
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { ran.push_back("event 1"); }, false);
  TZvAfterSavePrintPoint* a = Point(kPointA, atoNothing, rtoPreview, {});
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { ran.push_back("event 2"); }, false);
  TZvAfterSavePrintPoint* b = Point(kPointB, atoNothing, rtoPreview, {});
  // The last argument true puts the event at the head of the chain: registered last, it runs
  // first.
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { ran.push_back("first"); }, true);
  // Five registrations, two print points. The running order is first, event 1, a, event 2, b, yet
  // b has index 1 because the events are skipped in counting.
  EXPECT_EQ(Manager()->PointCount(), 2);
  EXPECT_EQ(Manager()->GetPoint(0), a);
  EXPECT_EQ(Manager()->GetPoint(1), b);
  EXPECT_THROW(Manager()->GetPoint(2), EAssertionFailed);
  // The identifier has to be unique in the manager; another caption does not make it a new point.
  EXPECT_THROW(Manager()->RegisterAfterSavePrintPoint(kSiteCLSID, u"Znovu", kPointA, false), EAssertionFailed);
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "event 1", "event 2"}));
  EXPECT_FALSE(Manager()->PrintingInProgress());
}

// Saves a point through the form, wipes it, and loads it again. The settings are chosen away from
// the defaults, so a value that was not stored or not read shows up as a default.
TEST_F(AfterSave, APrintToFilePointIsStoredInTheSecondVersion) {
  TZvAfterSavePrintPoint* p = Point(kPointA, atoPrint, rtoFile, {});
  p->SetShowRoll(false);
  p->SetUseRollID(u"0000000042");
  p->SetPrintToFileCommand(u"copy %s \\\\server\\faktury");
  p->SetPrintToFileKind(pekCSV);
  p->SetPrintToFileCommandItems(u"položky");
  TZvParameters stored;
  // The form nests the lists: "AfterSavePrintManager" holds one list for each stored point, under
  // the point's packed identifier, and that inner list holds the settings.
  Form->SavingProperties(&stored);
  auto* manager = dynamic_cast<TZvParameters*>(stored.ParamByName(u"AfterSavePrintManager"));
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Count(), 1);
  auto* point = dynamic_cast<TZvParameters*>(manager->ParamByName(ZRLGuid::Pack(kPointA)));
  ASSERT_NE(point, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < point->Count(); ++i) names.push_back(S8(point->GetParam(i)->Name()));
  // Names and order are both compared. There is no PrintToEmailKind in the list of a point that
  // prints to a file.
  EXPECT_EQ(names, (std::vector<std::string>{"Version", "Target", "PrintToFileCommandItems", "PrintTarget", "ShowRoll",
                                             "UseRollID", "PrintToFileCommand", "PrintToFileKind"}));
  EXPECT_EQ(point->ParamAsInteger(u"Version", 0), 2);
  EXPECT_EQ(point->ParamAsInteger(u"PrintToFileKind", 0), pekCSV);
  // Read back by the form: the same settings.
  p->Clear();
  // Clear has to bring back the defaults first, otherwise the checks after loading would pass on
  // the values left from before.
  EXPECT_EQ(p->Target(), atoNothing);
  EXPECT_TRUE(p->ShowRoll());
  EXPECT_EQ(S8(p->UseRollID()), "0000000000");
  Form->LoadingProperties(&stored);
  EXPECT_EQ(p->Target(), atoPrint);
  EXPECT_EQ(p->PrintTarget(), rtoFile);
  EXPECT_FALSE(p->ShowRoll());
  EXPECT_EQ(S8(p->PrintToFileCommand()), "copy %s \\\\server\\faktury");
  EXPECT_EQ(p->PrintToFileKind(), pekCSV);
  EXPECT_EQ(S8(p->PrintToFileCommandItems()), "položky");
}

// One point is loaded again and again from hand-made lists. The first table covers how the meaning
// of the stored numbers changed between versions, the second covers numbers outside the known
// range.
TEST_F(AfterSave, OlderVersionsAreReadWithTheirConversions) {
  TZvAfterSavePrintPoint* p = Point(kPointA, atoNothing, rtoPreview, {});
  struct {
    int Version;  // -1: no "Version" key
    int PrintTarget, FileKind, EmailKind;
    TZvReportTargetOption WantTarget;
    TZvPrintExportKind WantFile, WantEmail;
    // Both command keys are stored with different texts, so this text tells which key was read.
    const char* WantCommand;
  } cases[] = {
      {1, 2, 0, 3, rtoFile, pekPDF, pekCSV, "cmd"},     // 0 is PDF, n is n - 1
      {1, 3, 3, 4, rtoEmail, pekCSV, pekRTF, "cmd"},
      {-1, 2, 2, 0, rtoFile, pekPDF, pekExcel, "arp"},  // a file: the old key, always PDF
      {0, 3, 2, 0, rtoFile, pekCSV, pekExcel, "cmd"},   // e-mail comes back as a file
      {2, 2, 3, 4, rtoFile, pekRTF, pekAscii, "cmd"},
  };
  // In version 1 the kinds are shifted: a stored 3 gives 3 - 1 = 2, pekCSV, and 4 gives pekRTF. In
  // version 2 they are taken as they are: 3 gives pekRTF and 4 gives pekAscii. Version 0 also
  // takes the file kind unshifted, so 2 is pekCSV.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    TZvParameters list;
    auto* s = list.New<TZvParameters>(ZRLGuid::Pack(kPointA));
    // For -1 the key is left out altogether, which is read differently from a stored 0: the first
    // takes the command from PrintToArpCommand, the second from PrintToFileCommand.
    if (c.Version >= 0) s->GetOrCreateParam(dtInteger, u"Version")->SetAsInteger(c.Version);
    s->GetOrCreateParam(dtInteger, u"Target")->SetAsInteger(1);
    s->GetOrCreateParam(dtInteger, u"PrintTarget")->SetAsInteger(c.PrintTarget);
    s->GetOrCreateParam(dtString, u"PrintToFileCommand")->SetAsString(u"cmd");
    s->GetOrCreateParam(dtString, u"PrintToArpCommand")->SetAsString(u"arp");
    s->GetOrCreateParam(dtInteger, u"PrintToFileKind")->SetAsInteger(c.FileKind);
    s->GetOrCreateParam(dtInteger, u"PrintToEmailKind")->SetAsInteger(c.EmailKind);
    // The point is reused, so the e-mail kind left by the case before has to be overwritten with a
    // known value.
    p->SetPrintToEmailKind(pekExcel);
    // The manager takes the list of points itself, without the "AfterSavePrintManager" level that
    // the form adds around it.
    Manager()->LoadingProperties(&list);
    EXPECT_EQ(p->Target(), atoPrint);
    EXPECT_EQ(p->PrintTarget(), c.WantTarget);
    EXPECT_EQ(p->PrintToFileKind(), c.WantFile);
    EXPECT_EQ(p->PrintToEmailKind(), c.WantEmail);
    EXPECT_EQ(S8(p->PrintToFileCommand()), c.WantCommand);
  }
  // No stored list: nothing changes.
  Manager()->LoadingProperties(nullptr);
  // Still the target of the last case of the table.
  EXPECT_EQ(p->Target(), atoPrint);

  // Stored targets the program does not know: the point does nothing, with
  // one log line, instead of warning at every save.
  struct {
    int Target, PrintTarget;
    TZvAspTargetOption WantTarget;
    TZvReportTargetOption WantPrint;
    // True where a stored number was replaced. The two fields are judged separately: 77 as Target
    // gives atoNothing, while 9 as PrintTarget gives rtoPreview and leaves Target at atoPrint.
    bool Logged;
  } stored[] = {{77, 0, atoNothing, rtoPreview, true},  {-1, 0, atoNothing, rtoPreview, true},
                {1, 9, atoPrint, rtoPreview, true},     {5, 0, atoB2BExport, rtoPreview, false},
                {1, 4, atoPrint, rtoKVOREmail, false}};
  for (const auto& c : stored) {
    SCOPED_TRACE(c.Target);
    TZvParameters list;
    auto* s = list.New<TZvParameters>(ZRLGuid::Pack(kPointA));
    s->GetOrCreateParam(dtInteger, u"Version")->SetAsInteger(2);
    s->GetOrCreateParam(dtInteger, u"Target")->SetAsInteger(c.Target);
    s->GetOrCreateParam(dtInteger, u"PrintTarget")->SetAsInteger(c.PrintTarget);
    // A new log for each case, so that a line from the case before cannot satisfy the search.
    TLogToMemory log(ZvSysLog());
    Manager()->LoadingProperties(&list);
    EXPECT_EQ(p->Target(), c.WantTarget);
    EXPECT_EQ(p->PrintTarget(), c.WantPrint);
    EXPECT_EQ(log.Text().find("Bod po uložení: uložená hodnota") != std::string::npos, c.Logged) << log.Text();
  }
}

// A light print is a one-time order: once the chain has run the point, its target falls back to
// atoNothing. For the same reason the point is left out when the settings are saved.
TEST_F(AfterSave, ALightPrintPrintsOnceAndIsNeverStored) {
  Point(kPointA, atoLightPrint, rtoPreview, {u"0000000001"});
  TZvAfterSavePrintPoint* p = Manager()->GetPoint(0);
  TZvParameters stored;
  Manager()->SavingProperties(&stored);
  // The whole point is missing from the list, not just its target.
  EXPECT_EQ(stored.Count(), 0);
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_EQ(Shown->Opened.size(), 1u);
  EXPECT_EQ(p->Target(), atoNothing);
  Manager()->PrintAfterSave();
  ZvPump();
  // Still the one window of the first run: the second chain found the point with nothing to do.
  EXPECT_EQ(Shown->Opened.size(), 1u);
}

// Points without documents need no message of their own: the chain walks past both of them in a
// single step and then ends.
TEST_F(AfterSave, WithoutDocumentsTheChainEndsAtOnceAndAPendingCloseClosesTheSite) {
  Point(kPointA, atoPrint, rtoPreview, {});
  Point(kPointB, atoExport, rtoPreview, {});
  // Asked for before the start, the close is only remembered; the site has to stay open until the
  // chain is through.
  Manager()->CloseAfterPrint();
  Manager()->PrintAfterSave();
  // The chain counts as running from the call on, although no step has been taken before the pump.
  EXPECT_TRUE(Manager()->PrintingInProgress());
  EXPECT_EQ(Site->Closes, 0);
  ZvPump();
  // One step for two points, because neither had a document to wait for.
  EXPECT_EQ(Manager()->Steps(), 1);
  EXPECT_FALSE(Manager()->PrintingInProgress());
  EXPECT_EQ(Site->Closes, 1);
  EXPECT_TRUE(Shown->Opened.empty());
  // The close was for that chain only.
  Manager()->PrintAfterSave();
  ZvPump();
  // The count stays at 1: the request was used up by the first chain and a later one does not
  // close the site again.
  EXPECT_EQ(Site->Closes, 1);
}

// An event that sets its var argument takes over the duty of continuing the chain. Until the step
// message is posted, the following points do not run and PrintingInProgress stays true.
TEST_F(AfterSave, AnAsynchronousEventHoldsTheChainUntilTheStepIsPosted) {
  std::vector<std::string> ran;
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool& AnAsync) {
    ran.push_back("async");
    AnAsync = true;
  }, false);
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { ran.push_back("next"); }, false);
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_EQ(ran, std::vector<std::string>{"async"});
  EXPECT_TRUE(Manager()->PrintingInProgress());
  // This is what an asynchronous event has to do when its work is done; the next pump resumes the
  // chain after that event.
  PostMessageW(Form->Handle(), WM_ZV_AFTER_SAVE_PRINT, 0, 0);
  ZvPump();
  EXPECT_EQ(ran, (std::vector<std::string>{"async", "next"}));
  EXPECT_FALSE(Manager()->PrintingInProgress());
}

// A chain of three: a print point that fails in different ways, an event that records that it was
// reached, and an event that throws. The recording event proves that the failure before it did not
// stop the chain.
TEST_F(AfterSave, FailingPointsWarnOrStaySilentAndTheChainGoesOn) {
  // The warning names the roll, not its identifier, so the class that knows the names has to be in
  // place.
  Space->Classes[CLSID_ZvReportDefinitions] = IRef<IZvBusinessClass>(MakeObj<TDefinitionNames>());
  TZvAfterSavePrintPoint* p = Point(kPointA, atoPrint, rtoPreview, {u"0000000001"});
  p->SetUseRollID(u"0000000042");
  std::vector<std::string> ran;
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { ran.push_back("after"); }, false);
  // It throws in each run, which is why its text ends the expected list of each case, including
  // the silent ones.
  Manager()->RegisterAfterSaveEvent([&](TObject*, bool&) { throw Exception(u"Sklad je zamčen"); }, false);
  struct {
    // Thrown from the form's BeforePrint hook, thus before a print window opens. The two ZvError
    // cases bring no box for the print point; the plain exception brings one.
    std::function<void()> Raise;
    // The box for a plain exception is built from the name of the roll, "Faktura"; the exception's
    // own text, "Chyba sestavy", does not appear in it.
    std::vector<std::string> Texts;
  } cases[] = {
      {[] { throw ZvError(3701, u"Přerušeno", esSerious); }, {"Chyba při zpracování po uložení dokladu.\r\nSklad je zamčen"}},
      {[] { throw ZvError(11000, u"Přerušeno", esSerious); }, {"Chyba při zpracování po uložení dokladu.\r\nSklad je zamčen"}},
      {[] { throw Exception(u"Chyba sestavy"); },
       {"Tisk \"Faktura\" obsahuje chyby nebo chráněné položky a není možné v něm pokračovat",
        "Chyba při zpracování po uložení dokladu.\r\nSklad je zamčen"}},
  };
  for (auto& c : cases) {
    // The boxes pile up between runs, so they are dropped before each case.
    ZvHeadlessDialogs().Reset();
    ran.clear();
    Form->RaiseInBeforePrint = c.Raise;
    Manager()->PrintAfterSave();
    ZvPump();
    std::vector<std::string> texts;
    for (const auto& box : ZvHeadlessDialogs().Boxes()) {
      EXPECT_EQ(S8(box.Info.Caption), "Upozornění");
      texts.push_back(S8(box.Info.Text));
    }
    EXPECT_EQ(texts, c.Texts);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    // Even with the last point throwing, the chain is closed properly and does not remain marked
    // as running.
    EXPECT_FALSE(Manager()->PrintingInProgress());
  }
  // A refused print operation fails the point; the chain still goes on.
  Form->RaiseInBeforePrint = nullptr;
  Rights->Allowed.clear();
  ZvHeadlessDialogs().Reset();
  ran.clear();
  Manager()->PrintAfterSave();
  ZvPump();
  // The refusal says so in its own box and nothing more: the failing event
  // after it brings the only other one.
  std::vector<std::string> captions;
  for (const auto& box : ZvHeadlessDialogs().Boxes()) captions.push_back(S8(box.Info.Caption));
  EXPECT_EQ(captions, (std::vector<std::string>{"Neoprávněný přístup", "Upozornění"}));
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
  EXPECT_EQ(S8(ZvHeadlessDialogs().Boxes()[1].Info.Text), "Chyba při zpracování po uložení dokladu.\r\nSklad je zamčen");
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  // The list of windows is not cleared in this test, so this covers all four runs.
  EXPECT_TRUE(Shown->Opened.empty());
}

// Follows the parameters of a print to the window that receives them: the documents as a filter on
// ID, and the point's file settings as the REPORT_ values.
TEST_F(AfterSave, TheDocumentsBecomeTheRecordSetRestriction) {
  // ShowRoll is left at its default, true, so the print goes through a shown site where the
  // parameters can be examined.
  Point(kPointA, atoPrint, rtoFile, {u"0000000001", u"0000000002"});
  Manager()->GetPoint(0)->SetPrintToFileCommand(u"lpr -P faktury");
  Manager()->GetPoint(0)->SetPrintToFileKind(pekPDFSigned);
  Manager()->PrintAfterSave();
  ZvPump();
  ASSERT_EQ(Shown->Opened.size(), 1u);
  const TZvParameters& params = Shown->Opened[0]->Params;
  // The restriction is nested: LINK_VALUES holds a list named after the field, and that list holds
  // the values.
  auto* link = dynamic_cast<TZvParameters*>(params.ParamByName(u"LINK_VALUES"));
  ASSERT_NE(link, nullptr);
  auto* id = dynamic_cast<TZvParameters*>(link->ParamByName(u"ID"));
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->ParamAsInteger(u"UsedKind", 0), 3);
  // The identifiers are quoted one by one and separated by line breaks, with none after the last.
  EXPECT_EQ(S8(id->ParamAsString(u"Values", u"")), "'0000000001'\r\n'0000000002'");
  EXPECT_TRUE(params.ParamAsBoolean(u"_FilterIsForm", false));
  // The stored number of rtoFile, the same 2 that the loading tests use for it.
  EXPECT_EQ(params.ParamAsInteger(u"REPORT_TARGET_OPTION", 0), 2);
  EXPECT_EQ(S8(params.ParamAsString(u"REPORT_COMMAND_LINE", u"")), "lpr -P faktury");
  EXPECT_EQ(params.ParamAsInteger(u"REPORT_TO_FILE_KIND", 0), pekPDFSigned);
  // Two documents: the print hook without an object.
  EXPECT_EQ(Form->Hooks.front(), "BeforePrint {3D4E8D71-C7DD-435B-AF3A-20FE4097C800}");
  EXPECT_TRUE(Form->BeforePrintObjects.empty());
  // The access was asked for the print operation on the point's site.
  EXPECT_EQ(Rights->Asked.back(), S8(ZRLGuid::Pack(kSiteCLSID)) + "|" + S8(ZRLGuid::Pack(ZvAfterSavePrintOperation)));
  EXPECT_EQ(Text(ZvAfterSavePrintOperation), "{853C304B-9B54-43F6-8D3E-ECC993361843}");
}

// ShowRoll(false) normally goes past the selection, but a preview still needs a window. The
// selection site opens with the chosen roll in PREVIEW_DIRECTLY and shows it at once.
TEST_F(AfterSave, APreviewWithoutTheChoiceStillOpensThroughThePrintSelection) {
  TZvAfterSavePrintPoint* p = Point(kPointA, atoPrint, rtoPreview, {u"0000000001"});
  p->SetShowRoll(false);
  p->SetUseRollID(u"0000000042");
  // With an asynchronous answer the opened site does not finish the step, which leaves the chain
  // open for the checks below.
  Shown->AsyncAnswer = true;
  Manager()->PrintAfterSave();
  ZvPump();
  ASSERT_EQ(Shown->Opened.size(), 1u);
  EXPECT_EQ(Shown->Opened[0]->Site, Text(CLSID_ZvPrintSelectionSite));
  EXPECT_EQ(S8(Shown->Opened[0]->Params.ParamAsString(u"PREVIEW_DIRECTLY", u"")), "0000000042");
  // Its absence distinguishes this way of opening from the prints that hand their target on.
  EXPECT_FALSE(Shown->Opened[0]->Params.ParamExist(u"REPORT_TARGET_OPTION"));
  // The selection answered asynchronously: the chain waits for its answer.
  EXPECT_TRUE(Manager()->PrintingInProgress());
  // Dispatched straight to the form in place of the selection's reply. It ends the waiting step,
  // and the pump afterwards carries the chain to its end.
  TMessage answer{ZvMsgRollRequestAnswer, 0, 0, 0};
  Form->Dispatch(answer);
  ZvPump();
  EXPECT_FALSE(Manager()->PrintingInProgress());
}

// With a fixed roll and no choice, printing and mailing go to a print site made for the step. It
// has to be closed after use on both paths, success and exception, or it would stay behind.
TEST_F(AfterSave, ThePrintSiteIsClosedAfterUseAlsoWhenItFails) {
  auto printSite = MakeObj<TFakePrintSite>(Calls);
  // The maker returns the same fake each time, so both points write into one log and the Raise
  // switch set later reaches the object already in use.
  Context->RegisterClass(CLSID_ZvPrintSite, [printSite] { return IRef<IInterface>(static_cast<IZvPrintSite*>(printSite.get())); });
  TZvAfterSavePrintPoint* p = Point(kPointA, atoPrint, rtoPrint, {u"0000000001"});
  p->SetShowRoll(false);
  p->SetUseRollID(u"0000000042");
  TZvAfterSavePrintPoint* mail = Point(kPointB, atoPrint, rtoEmail, {u"0000000002"});
  mail->SetShowRoll(false);
  mail->SetUseRollID(u"0000000043");
  mail->SetPrintToEmailKind(pekExcelXLSX);
  Manager()->PrintAfterSave();
  ZvPump();
  // The order matters: the site of the first point is closed before the second one prints. The 8
  // is the number of pekExcelXLSX.
  EXPECT_EQ(Calls.Of("printsite."), (std::vector<std::string>{"printsite.Print(0000000042)", "printsite.Close",
                                                              "printsite.PrintToEmail(0000000043,8)", "printsite.Close"}));
  EXPECT_TRUE(Shown->Opened.empty());
  Calls.Clear();
  printSite->Raise = true;
  // The mail point is switched off so that the log of the second run holds the failing print
  // alone.
  mail->SetTarget(atoNothing);
  Manager()->PrintAfterSave();
  ZvPump();
  // The print raised and the close still follows it.
  EXPECT_EQ(Calls.Of("printsite."), (std::vector<std::string>{"printsite.Print(0000000042)", "printsite.Close"}));
  printSite->Last.Clear();
}

// Three runs of one point: a synchronous export closes its site at once, an asynchronous one
// leaves it open and holds the chain, and with the choice switched on the selection site is shown
// instead.
TEST_F(AfterSave, AnExportSiteStaysOpenOnlyWhileItExportsAsynchronously) {
  auto exportSite = MakeObj<TFakeExportSite>(Calls);
  Context->RegisterClass(CLSID_ZvB2BExportSite,
                         [exportSite] { return IRef<IInterface>(static_cast<IZvExportSite*>(exportSite.get())); });
  TZvAfterSavePrintPoint* p = Point(kPointA, atoB2BExport, rtoPreview, {u"0000000001"});
  p->SetShowRoll(false);
  p->SetUseRollID(u"0000000042");
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_EQ(Calls.Of("exportsite.").size(), 1u);
  // The close of the export site is logged under the print site's name, so that is the entry to
  // look for.
  EXPECT_EQ(Calls.Of("printsite.Close").size(), 1u);
  // An export asks for a right of its own, not for the print operation.
  EXPECT_EQ(Rights->Asked.back(), S8(ZRLGuid::Pack(kSiteCLSID)) + "|" + S8(ZRLGuid::Pack(ZvAfterSaveB2BExportOperation)));
  Calls.Clear();
  exportSite->Async = true;
  Manager()->PrintAfterSave();
  ZvPump();
  // Closing now would cut off the export that is still running.
  EXPECT_EQ(Calls.Of("printsite.Close").size(), 0u);
  EXPECT_TRUE(Manager()->PrintingInProgress());
  // With the choice: the export selection site of the kind.
  p->SetShowRoll(true);
  // Started while the asynchronous export is still pending; the point runs again from the
  // beginning, this time through the selection.
  Manager()->PrintAfterSave();
  ZvPump();
  ASSERT_EQ(Shown->Opened.size(), 1u);
  EXPECT_EQ(Shown->Opened[0]->Site, Text(CLSID_ZvB2BExportSelectionSite));
  EXPECT_TRUE(Shown->Opened[0]->Params.ParamAsBoolean(u"_FilterIsForm", false));
  exportSite->Last.Clear();
}

}  // namespace

namespace {

// Notes the identifiers it is asked to load, so a test can see both which document was loaded and
// how many times.
class TLoadedObject : public TZvBusinessObjectStub {
 public:
  std::vector<std::string> Loaded;
  void Load(const UnicodeString& AOID, const TZvParameters*) override { Loaded.push_back(S8(AOID)); }
};

// Adds an object factory with its own storage to the after-save fixture. What CFxSite keeps about
// the sites' business objects is freed before and after each test, so that an entry from one test
// does not decide the next.
class AfterSaveObjects : public AfterSave {
 protected:
  void SetUp() override {
    AfterSave::SetUp();
    App.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    CFxSite::FreeSitesBOs();
  }
  void TearDown() override {
    // Freed while the rig of the base class is still in place.
    CFxSite::FreeSitesBOs();
    AfterSave::TearDown();
  }
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
};

// With HasBO set, a single document is loaded into a business object that the print hook receives.
// The class is found through the point's site, so storage, factory and hook are checked along one
// path.
TEST_F(AfterSaveObjects, OneDocumentOfTheSitesClassIsHandedToThePrintHookAsAnObject) {
  const TGUID boClass{0xB0B00001, 0x1, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 9}};
  // The entry is named by the business-object class and its value is the site; the lookup
  // therefore goes from the value back to the name.
  Factory->LocalStorage->Put(CLASSES_ROOT, u"\\SitesBOs", ZRLGuid::Pack(boClass), Variant(ZRLGuid::Pack(kSiteCLSID)));
  auto object = MakeObj<TLoadedObject>();
  std::vector<std::string> made;
  // The same object is handed out for whichever class is asked for, and the class is noted, so a
  // wrong lookup shows in the list made.
  Space->MakeObject = [&](const TGUID& AClass) {
    made.push_back(Text(AClass));
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(object.get()));
  };
  TZvAfterSavePrintPoint* p =
      Manager()->RegisterAfterSavePrintPoint(kSiteCLSID, u"Faktura", kPointA, kSiteProgramPoint, true);
  p->SetTarget(atoPrint);
  Form->Documents[S8(ZRLGuid::Pack(kPointA))] = {u"0000000005"};
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_EQ(made, std::vector<std::string>{Text(boClass)});
  EXPECT_EQ(object->Loaded, std::vector<std::string>{"0000000005"});
  EXPECT_EQ(Form->BeforePrintObjects, std::vector<std::string>{"object"});
  ASSERT_EQ(Shown->Opened.size(), 1u);
  // The object is for the hook alone and is not passed on to the opened site.
  EXPECT_FALSE(Shown->Opened[0]->Params.ParamExist(u"ActualObject"));
  // Two documents: no object, but the hook still runs.
  Form->Documents[S8(ZRLGuid::Pack(kPointA))] = {u"0000000005", u"0000000006"};
  // Cleared so that the first entry checked below comes from the second run.
  Form->Hooks.clear();
  Manager()->PrintAfterSave();
  ZvPump();
  // Still the one load of the first run: with two documents there is no single object to hand
  // over.
  EXPECT_EQ(object->Loaded.size(), 1u);
  EXPECT_EQ(Form->Hooks.front(), "BeforePrint {3D4E8D71-C7DD-435B-AF3A-20FE4097C800}");
}

// The script hook is called with three arguments: the form, the point's identifier and the list of
// documents. The site is rebuilt first, because the form opened by SetUp came up before there were
// scripts.
TEST_F(AfterSave, TheDocumentsHookOfTheScriptsSeesThePointAndItsList) {
  Site->Release();
  Site = MakeObj<TTestSiteObject>(Trace, IRef<IZvContext>(Context));
  // The new site needs its own maker of forms, so that the form is again one that holds Documents
  // and the manager.
  Site->MakeForm = [](TTrace& ATrace, const TSiteFormClass* AClass) -> TTestSiteForm* {
    return new TPrintSiteForm(nullptr, ATrace, AClass);
  };
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "_GetDocumentsForAfterSavePrintPoint_Hook");
  // Scripts are in place before the form opens. Form has to point to the new one, because Point
  // and Manager work through it.
  Form = OpenPrint();
  Point(kPointA, atoPrint, rtoPreview, {u"0000000001"});
  Manager()->PrintAfterSave();
  ZvPump();
  ASSERT_EQ(std::count(Trace.begin(), Trace.end(), "script site _GetDocumentsForAfterSavePrintPoint_Hook"), 1);
  const Variant args = engine->LastArgs;
  // The bounds are inclusive, so a difference of 2 means three elements.
  ASSERT_EQ(args.ArrayHighBound() - args.ArrayLowBound(), 2);
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(args.GetElement(0).AsInt64()), Form);
  EXPECT_EQ(S8(args.GetElement(1).AsString()), S8(ZRLGuid::Pack(kPointA)));
  // The list's handle: the list lived for the step only, so a script that
  // kept the handle finds nothing now.
  EXPECT_NE(args.GetElement(2).AsInt64(), 0);
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(args.GetElement(2).AsInt64()), nullptr);
}

}  // namespace

namespace {

// Scripts and editors reach the settings by published name, so the names and their order are fixed
// here. The point is made on its own, without a manager.
TEST(AfterSaveClassInfo, ThePointsPublishTheirSettings) {
  TZvAfterSavePrintPoint point(u"Faktura", kPointA, TGUID{}, kSiteCLSID);
  TZvClassRef info = ZvFindClassInfoByName(u"TZvAfterSavePrintPoint");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const TZvPropInfo* p : info->AllProps()) names.push_back(S8(p->Name));
  EXPECT_EQ(names, (std::vector<std::string>{"DisplayName", "ID", "Target", "PrintTarget", "ShowRoll", "UseRollID",
                                             "PrintToFileKind", "PrintToFileCommand", "PrintToFileCommandItems",
                                             "PrintToEmailKind", "HasBO", "ReportProgramPoint", "SiteID"}));
  // The enumeration is written as its number: 5 is atoB2BExport, as in the stored settings.
  info->FindProp(u"Target")->SetValue(&point, Variant(int32_t(5)));
  EXPECT_EQ(point.Target(), atoB2BExport);
  EXPECT_EQ(S8(info->FindProp(u"SiteID")->GetValue(&point).AsString()), S8(ZRLGuid::ToString(kSiteCLSID)));
  // Looked up by name alone, which works only if the class has registered its information.
  TZvClassRef runAfter = ZvFindClassInfoByName(u"TZvRunAfterPoint");
  ASSERT_NE(runAfter, nullptr);
  EXPECT_NE(runAfter->FindProp(u"Caption"), nullptr);
  EXPECT_NE(runAfter->FindProp(u"Point"), nullptr);
}

}  // namespace

namespace {

// A script's procedure as the script host hands it over: it answers what
// Body answers and may write its var arguments.
class TScriptHandler : public TInterfacedObject, public virtual IZvCallHandler {
 public:
  explicit TScriptHandler(std::function<Variant(std::vector<Variant>&)> ABody) : Body(std::move(ABody)) {}
  // The arguments come by reference: what Body writes into them is what the caller sees as the var
  // arguments.
  Variant Invoke(std::vector<Variant>& AArgs) override {
    ++Calls;
    return Body(AArgs);
  }
  std::function<Variant(std::vector<Variant>&)> Body;
  int Calls = 0;
};

// The script host's side: objects are handles, everything else variants.
class ScriptCalls : public AfterSave {
 protected:
  static Variant Handle(TObject* AObject) { return ZvCallObjectToVariant(AObject); }
  static Variant Guid(const TGUID& AValue) { return Variant(GUIDToString(AValue)); }
  // The arguments are a copy, so values written into var arguments are lost to the test. A test
  // that needs them back calls ZvCallMethod with a vector of its own.
  static Variant Call(const Variant& AObject, const char16_t* AName, std::vector<Variant> AArgs = {}) {
    return ZvCallMethod(ZvCallObjectFromVariant(AObject), AName, AArgs);
  }
  Variant New(const char16_t* AClass, std::vector<Variant> AArgs = {}) {
    Variant made = ZvCallClassMethod(ZvFindClassInfoByName(AClass), u"Create", AArgs);
    // The handle carries no ownership, so the object is put into Made at once and is deleted with
    // the fixture.
    Made.emplace_back(ZvCallObjectFromVariant(made));
    return made;
  }
  static Variant Get(const Variant& AObject, const char16_t* AName) {
    TObject* o = ZvCallObjectFromVariant(AObject);
    return ZvClassInfoOf(o)->FindProp(AName)->GetValue(o);
  }
  static Variant Handler(std::function<Variant(std::vector<Variant>&)> ABody) {
    // The reference is taken in the same expression in which the object is made, before the
    // temporary that holds it goes away.
    return Variant(IRef<IInterface>(static_cast<IZvCallHandler*>(MakeObj<TScriptHandler>(std::move(ABody)).get())));
  }
  std::vector<std::unique_ptr<TObject>> Made;
};

// Runs the manager and a point through names and variants and compares the outcome with the
// objects behind the handles. Equal handles mean the same object, which is how the returned point
// is recognised.
TEST_F(ScriptCalls, TheAfterSaveManagerAndItsPointsAreCalledByName) {
  const Variant manager = Handle(Manager());
  const Variant point = Call(manager, u"RegisterAfterSavePrintPoint",
                             {Guid(kSiteCLSID), Variant(u"Faktura"), Guid(kPointA), Guid(kSiteProgramPoint), Variant(true)});
  EXPECT_EQ(Get(manager, u"PointCount").AsInteger(), 1);
  EXPECT_EQ(Call(manager, u"GetPoint", {Variant(0)}).AsInt64(), point.AsInt64());
  EXPECT_EQ(Call(point, u"ToScriptingInstance").AsInt64(), point.AsInt64());
  // Four arguments leave out the program point. The overload is chosen by their count, five above
  // and four here.
  Call(manager, u"RegisterAfterSavePrintPoint", {Guid(kSiteCLSID), Variant(u"Dodací list"), Guid(kPointB), Variant(false)});
  EXPECT_EQ(Get(manager, u"PointCount").AsInteger(), 2) << "the overload of four arguments";
  EXPECT_EQ(Get(manager, u"Context").AsInterface().get(),
            static_cast<IInterface*>(Manager()->Context().get()));
  // The answer to an access check that passes is the point's program point, here the one given at
  // registration.
  EXPECT_EQ(Call(point, u"TestAccess", {Handle(Form), Guid(ZvAfterSavePrintOperation)}).AsString(),
            GUIDToString(kSiteProgramPoint));

  // The settings travel through a parameter list into a point made by name.
  auto* p = static_cast<TZvAfterSavePrintPoint*>(ZvCallObjectFromVariant(point));
  // Set directly on the object and read back from the copy by name, so both ways of access have to
  // agree.
  p->SetTarget(atoExport);
  p->SetUseRollID(u"R5");
  // The list is passed by handle and is not copied by the test, so it has to live until
  // LoadFromParams has run.
  TZvParameters params;
  Call(point, u"SaveToParams", {Handle(&params)});
  // The constructor takes the program point before the site; both are identifiers, so a swap would
  // pass unnoticed as far as types go.
  const Variant copy = New(u"TZvAfterSavePrintPoint",
                           {Variant(u"Faktura"), Guid(kPointA), Guid(kSiteProgramPoint), Guid(kSiteCLSID)});
  Call(copy, u"LoadFromParams", {Handle(&params)});
  EXPECT_EQ(Get(copy, u"Target").AsInteger(), static_cast<int>(atoExport));
  EXPECT_EQ(Get(copy, u"UseRollID").AsString(), u"R5");
  Call(copy, u"Clear");
  EXPECT_EQ(Get(copy, u"UseRollID").AsString(), u"0000000000") << "cleared to no roll";

  // An event a script registers runs with its var argument.
  bool ran = false;
  Call(manager, u"RegisterAfterSaveEvent", {Handler([&](std::vector<Variant>& A) {
                                              ran = true;
                                              // The second argument is the asynchronous flag;
                                              // false lets the chain go on to its end.
                                              A[1] = Variant(false);
                                              return Variant();
                                            }),
                                            Variant(true)});
  Manager()->PrintAfterSave();
  ZvPump();
  EXPECT_TRUE(ran);
  EXPECT_EQ(Get(manager, u"PointCount").AsInteger(), 2) << "an event is no print point";

  // A wrong method, a wrong count and an object of another class.
  std::vector<Variant> none;
  // Three mistakes a script can make: an unknown name and a missing argument are invalid
  // operations, while an object of the wrong class is an invalid cast.
  EXPECT_THROW(ZvCallMethod(Manager(), u"Print", none), EInvalidOperation);
  EXPECT_THROW(Call(manager, u"GetPoint"), EInvalidOperation);
  EXPECT_THROW(Call(manager, u"SavingProperties", {point}), EInvalidCast);
}

// The handler given to the constructor and the one set as OnExecute are separate. Once the
// property is set, its handler is the one that runs, and Execute answers the flag that handler
// leaves.
TEST_F(ScriptCalls, AnEventPointsHandlerIsSetAndReadByNameAndAnswersTheAsyncFlag) {
  const Variant event = New(u"TZvAfterSaveEventPoint", {Handler([](std::vector<Variant>& A) {
                              A[1] = Variant(true);
                              return Variant();
                            })});
  auto* e = static_cast<TZvAfterSaveEventPoint*>(ZvCallObjectFromVariant(event));
  EXPECT_TRUE(e->Execute()) << "the constructor's handler set the async flag";
  EXPECT_TRUE(Get(event, u"OnExecute").IsEmpty()) << "handed to the constructor, not set as the property";
  const Variant handler = Handler([](std::vector<Variant>& A) {
    EXPECT_EQ(A.size(), 2u);
    return Variant();
  });
  ZvClassInfoOf(e)->FindProp(u"OnExecute")->SetValue(e, handler);
  EXPECT_EQ(Get(event, u"OnExecute").AsInterface().get(), handler.AsInterface().get());
  // This handler leaves its arguments alone, so the flag is false unless a handler sets it.
  EXPECT_FALSE(e->Execute());
  // One call in all: the first Execute went to the constructor's handler, and setting or reading
  // the property calls nothing.
  EXPECT_EQ(dynamic_cast<TScriptHandler*>(handler.AsInterface().get())->Calls, 1);
  // An empty variant takes the handler away again.
  ZvClassInfoOf(e)->FindProp(u"OnExecute")->SetValue(e, Variant());
  EXPECT_FALSE(e->HasOnExecute());
}

// Covers the remaining classes that scripts use by name, one after another; each part makes its
// own objects and does not build on the one before.
TEST_F(ScriptCalls, ThePrintListSecurityItemsLinksAndRunAfterPointsAreCalledByName) {
  const Variant list = New(u"TZvSitePrintMenuList");
  Call(list, u"Add", {Variant(u"P1"), Variant(u"Tisk"), Handler([](std::vector<Variant>&) { return Variant(false); }),
                      Guid(kSiteProgramPoint)});
  // An empty variant stands for no verify handler, and such an entry can be printed.
  Call(list, u"Add", {Variant(u"P2"), Variant(u"Export"), Variant(), Guid(TGUID{})});
  EXPECT_EQ(Get(list, u"Count").AsInteger(), 2);
  // Started at -1, so that the index 1 afterwards can only have been written by Find. The vector
  // is kept because the result comes back in it.
  std::vector<Variant> find{Variant(u"P2"), Variant(-1)};
  EXPECT_TRUE(ZvCallMethod(ZvCallObjectFromVariant(list), u"Find", find).AsBoolean());
  EXPECT_EQ(find[1].AsInteger(), 1) << "the var index comes back";
  EXPECT_FALSE(Call(Call(list, u"GetItem", {Variant(0)}), u"CanPrint").AsBoolean()) << "its verify handler said no";
  EXPECT_TRUE(Call(Call(list, u"GetItem", {Variant(1)}), u"CanPrint").AsBoolean()) << "no handler";
  EXPECT_EQ(Get(Call(list, u"GetItem", {Variant(0)}), u"ProgramReportPoint").AsString(),
            ZRLGuid::ToString(kSiteProgramPoint));

  const Variant secured = New(u"TZvSiteControlsSecurityItem", {Guid(kPointA), Guid(kPointB)});
  // Of the two identifiers the second is the operation.
  EXPECT_EQ(Get(secured, u"Operation").AsString(), ZRLGuid::ToString(kPointB));

  const Variant links = New(u"TZvShellSelfLinksManager", {Handle(Form)});
  Call(links, u"RegisterLink", {Variant(u"open 5"), Variant(u"B"), Variant(u"Druhý zástupce.")});
  auto* l = static_cast<TZvShellSelfLinksManager*>(ZvCallObjectFromVariant(links));
  ASSERT_EQ(l->Count(), 1);
  EXPECT_EQ(Get(Handle(l->Item(0)), u"CaptionSuffix").AsString(), u"B");
  const Variant item = New(u"TZvShellSelfLinkItem", {Variant(u"cmd"), Variant(u"S"), Variant(u"Popis")});
  EXPECT_EQ(Get(item, u"SiteCommand").AsString(), u"cmd");

  const Variant controller = New(u"TZvRunAfterController", {Handle(Form), Variant()});
  // Loads the points of one kind of save; the result is read below under the same number, since
  // Types is indexed by the kind.
  Call(controller, u"LoadPoints", {Variant(static_cast<int32_t>(asInsert))});
  const Variant types = Get(controller, u"Types");
  ASSERT_TRUE(types.IsArray());
  // One element for each of the four kinds, whether loaded or not.
  EXPECT_EQ(types.ArrayHighBound() - types.ArrayLowBound() + 1, 4);
  const Variant inserts = types.GetElement(static_cast<int>(asInsert));
  ASSERT_NE(inserts.AsInt64(), 0) << "loaded";
  // Highest minus lowest bound plus one is the length, so 0 is an empty array and not a missing
  // one.
  EXPECT_EQ(Get(inserts, u"Points").ArrayHighBound() - Get(inserts, u"Points").ArrayLowBound() + 1, 0)
      << "no points in an empty folder";
  const Variant runPoint =
      New(u"TZvRunAfterPoint", {Variant(u"Bod"), Guid(kPointA), Guid(kSiteProgramPoint), Guid(kSiteCLSID), Variant(true)});
  auto* rp = static_cast<TZvRunAfterPoint*>(ZvCallObjectFromVariant(runPoint));
  // The settings given to the constructor are read from the inner point, which the run-after point
  // makes for itself.
  EXPECT_EQ(rp->Point()->DisplayName(), u"Bod");
  EXPECT_TRUE(rp->Point()->HasBO());
}

}  // namespace

namespace {

// The site object the class-object factory makes for a point's site: its
// report program point.
class TPointSite : public TFakePrintSite {
 public:
  using TFakePrintSite::TFakePrintSite;
  TGUID ProgramPoint;
  TGUID GetReportProgramPoint() override { return ProgramPoint; }
};

// A point registered without a program point takes it from the object of its own site, made
// through the factory. The rights are also asked for that site and not for the one that is
// printing.
TEST_F(AfterSaveObjects, APointWithoutItsOwnProgramPointAsksItsSiteObject) {
  const TGUID otherSite{0xB0B00002, 0x1, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 10}};
  const TGUID sitePoint{0xB0B00003, 0x1, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 11}};
  auto siteObject = MakeObj<TPointSite>(Calls);
  siteObject->ProgramPoint = sitePoint;
  // Other classes get null, so the program point checked below can have come only from this site's
  // object.
  Factory->MakeOther = [&](const TGUID& AID) -> IRef<IInterface> {
    return AID == otherSite ? IRef<IInterface>(static_cast<IZvSite*>(siteObject.get())) : nullptr;
  };
  // Rights are given per site and operation, so the foreign site needs its own entry or the print
  // would be refused.
  Allow(otherSite, ZvAfterSavePrintOperation);
  TZvAfterSavePrintPoint* p = Manager()->RegisterAfterSavePrintPoint(otherSite, u"Cizí", kPointA, false);
  p->SetTarget(atoPrint);
  Form->Documents[S8(ZRLGuid::Pack(kPointA))] = {u"0000000001"};
  Manager()->PrintAfterSave();
  ZvPump();
  ASSERT_EQ(Shown->Opened.size(), 1u);
  // The value set on the site object arrives unchanged in the parameters of the opened window.
  EXPECT_EQ(Shown->Opened[0]->Params.ParamAsGUID(u"_PROGPOINT", TGUID{}), sitePoint);
  // The rights were asked for the point's own site.
  EXPECT_EQ(Rights->Asked.back(), S8(ZRLGuid::Pack(otherSite)) + "|" + S8(ZRLGuid::Pack(ZvAfterSavePrintOperation)));
  // The maker refers to local variables of this test and has to be dropped before they go out of
  // scope.
  Factory->MakeOther = nullptr;
}

}  // namespace
