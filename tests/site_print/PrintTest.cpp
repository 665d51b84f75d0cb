// The site form's print and export commands: the choice among the printable
// entries, the entry's own program point, the hooks on a private copy, the
// large-selection question, the parameters the selection site gets, the
// printer check and the program-point check.
#include "PrintRig.h"
#include "fChoice.h"
#include "iSimpleIOC.h"
#include "uHelperTObject.h"
#include "uDynamicSQLDescriptors.h"
#include "uZvRadioGroup.h"

using namespace siteprint;

namespace {

// Given to single entries as their own point. The repository tests also use it as a class ID that
// the factory does not know.
const TGUID kOwnPoint{0x9A0B0002, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x02}};

// Adds a scripted answer to the choice dialog. After a dialog Offered[0] is its caption and the
// options follow from index 1, so one option gives a size of 2.
class SitePrint : public PrintRig {
 protected:
  // Answers the choice dialog with AChoose (an index among the options
  // shown, -1 cancels) and records what it offered.
  void AnswerChoice(int AChoose) {
    // The answer is captured by value and stays in force until the next AnswerChoice, so a test
    // calls it again before each print that needs another answer.
    ZvSetModalHook([this, AChoose](TCustomForm* f) {
      auto* d = dynamic_cast<TChoiceDialogForm*>(f);
      // Other modal forms go on to the scripted hook, so message boxes keep their usual handling.
      if (!d) return ZvScriptedModalHook(f);
      Offered.clear();
      Offered.push_back(S8(d->Caption()));
      for (int i = 0; i < d->rgChoices->ButtonCount(); ++i) Offered.push_back(S8(d->rgChoices->Items()->Strings(i)));
      // Has to be read before SetItemIndex below, which would overwrite the form's own
      // preselection with the test's answer.
      Preselected = d->rgChoices->ItemIndex();
      if (AChoose < 0) return d->btnCancel->Click();
      d->rgChoices->SetItemIndex(AChoose);
      d->btnOK->Click();
    });
  }
  std::vector<std::string> Offered;
  // The value -2 means that no choice dialog has appeared yet; -1 would be a radio group with
  // nothing selected.
  int Preselected = -2;
};

// The list does hold an entry, but its condition returns false, so the form must filter before it
// decides that the list is empty. The print ends at the message box, before any hook runs.
TEST_F(SitePrint, AnEmptyListSaysSoForPrintsAndExports) {
  TPrintSiteForm* form = OpenPrint();
  struct {
    TZvPrintOrExport Kind;
    const char* Caption;
    const char* Text;
  } cases[] = {{pePrint, "Tisk", "Momentálně nejsou k dispozici žádné tiskové funkce."},
               {peExport, "Export", "Momentálně nejsou k dispozici žádné exportovací funkce."},
               {peB2BExport, "Export", "Momentálně nejsou k dispozici žádné exportovací funkce."}};
  // An entry that cannot print now counts as none.
  form->PrintMenuList()->Add(u"P1", u"Faktura", [] { return false; });
  for (const auto& c : cases) {
    // Each case counts its own boxes; without the reset the second one would find two.
    ZvHeadlessDialogs().Reset();
    form->Print(c.Kind);
    const auto boxes = ZvHeadlessDialogs().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(S8(boxes[0].Info.Caption), c.Caption);
    EXPECT_EQ(S8(boxes[0].Info.Text), c.Text);
  }
  EXPECT_TRUE(form->Hooks.empty());
}

// The chosen index counts the offered entries, not the whole list. P1 is hidden, so the options
// are P2 and P3, and choice 1 has to reach P3, while LastPrintNode keeps the 1.
TEST_F(SitePrint, OnlyPrintableEntriesAreOfferedAndTheLastChoiceIsRemembered) {
  TPrintSiteForm* form = OpenPrint();
  form->DefaultPrintIndex = 0;
  form->PrintMenuList()->Add(u"P1", u"Dodací list", [] { return false; });
  form->PrintMenuList()->Add(u"P2", u"Faktura");
  form->PrintMenuList()->Add(u"P3", u"Upomínka");
  AnswerChoice(1);
  form->Print(pePrint);
  EXPECT_EQ(Offered, (std::vector<std::string>{"Zvolte co tisknout", "Faktura", "Upomínka"}));
  EXPECT_EQ(Preselected, 0);
  ASSERT_EQ(Shown->Opened.size(), 1u);
  EXPECT_EQ(Shown->Opened[0]->Site, Text(CLSID_ZvPrintSelectionSite));
  EXPECT_EQ(form->Hooks.front(), "BeforePrint P3");
  EXPECT_EQ(form->LastPrintNode(), 1);
  // The second time the last choice is preselected; an export asks so.
  AnswerChoice(0);
  form->Print(peExport);
  EXPECT_EQ(Offered[0], "Zvolte co exportovat");
  // The remembered choice is shared by the kinds: the 1 chosen for the print is preselected for
  // the export.
  EXPECT_EQ(Preselected, 1);
  ASSERT_EQ(Shown->Opened.size(), 2u);
  EXPECT_EQ(Shown->Opened[1]->Site, Text(CLSID_ZvExportSelectionSite));
  // Cancelled: nothing printed.
  AnswerChoice(-1);
  form->Print(pePrint);
  // Still the two earlier openings, so the cancelled dialog led to no third one.
  EXPECT_EQ(Shown->Opened.size(), 2u);
}

// The null point of the class stops the print after the choice, even though the chosen entry has a
// point of its own. It stops before BeforePrint, so no hook is recorded.
TEST_F(SitePrint, ASiteWithoutAProgramPointOffersButPrintsNothing) {
  Class.ProgramPoint = TGUID{};
  TPrintSiteForm* form = OpenPrint();
  form->PrintMenuList()->Add(u"P1", u"Faktura", {}, kOwnPoint);
  AnswerChoice(0);
  form->Print(pePrint);
  EXPECT_EQ(Offered.size(), 2u);
  EXPECT_TRUE(Shown->Opened.empty());
  EXPECT_TRUE(form->Hooks.empty());
}

// Three ways to get the point: OWN brings its own, SITE has none and takes that of the class, and
// UNKNOWN is not in the list at all and takes that of the class too.
TEST_F(SitePrint, AnEntrysOwnProgramPointWinsAndTheCallersListStaysAsItWas) {
  TPrintSiteForm* form = OpenPrint();
  form->PrintMenuList()->Add(u"OWN", u"Vlastní", {}, kOwnPoint);
  form->PrintMenuList()->Add(u"SITE", u"Agendy");
  TZvParameters callers;
  callers.GetOrCreateParam(dtString, u"Filtr")->SetAsString(u"A");
  form->ConcretePrint(u"OWN", &callers, pePrint, nullptr);
  form->ConcretePrint(u"SITE", &callers, pePrint, nullptr);
  // Also shows that a null parameter list is accepted.
  form->ConcretePrint(u"UNKNOWN", nullptr, pePrint, nullptr);
  ASSERT_EQ(Shown->Opened.size(), 3u);
  EXPECT_EQ(Shown->Opened[0]->Params.ParamAsGUID(u"_PROGPOINT", TGUID{}), kOwnPoint);
  EXPECT_EQ(Shown->Opened[1]->Params.ParamAsGUID(u"_PROGPOINT", TGUID{}), kSiteProgramPoint);
  EXPECT_EQ(Shown->Opened[2]->Params.ParamAsGUID(u"_PROGPOINT", TGUID{}), kSiteProgramPoint);
  EXPECT_EQ(S8(Shown->Opened[0]->Params.ParamAsString(u"Filtr", u"")), "A");
  // Only "Filtr" is left in it: "_PROGPOINT" and the other parameters of the print did not end up
  // in the caller's list, although "Filtr" itself reached the selection site.
  EXPECT_EQ(callers.Count(), 1);
  // The first five entries belong to the OWN print; those of the other two prints follow. The
  // point is checked only after BeforePrintExecute, and the 0 is the numeric value of pePrint.
  EXPECT_EQ(std::vector<std::string>(form->Hooks.begin(), form->Hooks.begin() + 5),
            (std::vector<std::string>{"BeforePrint OWN", "PreparePrintParams OWN 0", "BeforePrintExecute OWN",
                                      "CheckProgPoint " + Text(kOwnPoint), "AfterPrint OWN"}));
}

// Calls PrintReport and ExportDefinition directly, so the names come from these two and not from
// ConcretePrint. The expected vectors fix the order of the parameters as well as their presence.
TEST_F(SitePrint, TheSelectionSiteGetsExactlyThePrintsParameters) {
  TPrintSiteForm* form = OpenPrint();
  TZvParameters params;
  form->PrintReport(kSiteProgramPoint, &params, nullptr);
  ASSERT_EQ(Shown->Opened.size(), 1u);
  const TOpened& o = *Shown->Opened[0];
  EXPECT_EQ(o.Site, "{DE492D22-0453-11D2-9FD5-00A0249FD261}");
  EXPECT_EQ(o.Names, (std::vector<std::string>{"OK_IS_PRINT", "_PROGPOINT", "_SelectedList", "_AsyncRequestObject",
                                               "_SiteWhereCallReport"}));
  EXPECT_EQ(o.Params.ParamAsInteger(u"OK_IS_PRINT", 0), 1);
  EXPECT_EQ(o.Params.ParamAsObject(u"_AsyncRequestObject", nullptr), form);
  EXPECT_EQ(o.Params.ParamAsObject(u"_SiteWhereCallReport", nullptr), form);
  auto* selected = dynamic_cast<TZvParameters*>(o.Params.ParamAsObject(u"_SelectedList", nullptr));
  // With nothing selected the site still gets a list object, an empty one, and not null.
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Count(), 0);
  // "SetRequestObject" false: no request object; exports have no calling site.
  TZvParameters noRequest;
  // The switch itself is passed on and stays first in the list; only "_AsyncRequestObject"
  // disappears.
  noRequest.GetOrCreateParam(dtBoolean, u"SetRequestObject")->SetAsBoolean(false);
  form->PrintReport(kSiteProgramPoint, &noRequest, nullptr);
  TZvParameters exportParams;
  // The B2B export opens its own site. It keeps the request object but not "_SiteWhereCallReport".
  form->ExportDefinition(kSiteProgramPoint, &exportParams, peB2BExport);
  ASSERT_EQ(Shown->Opened.size(), 3u);
  EXPECT_EQ(Shown->Opened[1]->Names, (std::vector<std::string>{"SetRequestObject", "OK_IS_PRINT", "_PROGPOINT",
                                                               "_SelectedList", "_SiteWhereCallReport"}));
  EXPECT_EQ(Shown->Opened[2]->Site, "{67566CCD-5FF0-4E61-8C70-BA563E7BDA3A}");
  EXPECT_EQ(Shown->Opened[2]->Names,
            (std::vector<std::string>{"OK_IS_PRINT", "_PROGPOINT", "_SelectedList", "_AsyncRequestObject"}));
  // None of the calls above opens the plain export site, so its ID is compared here with the
  // literal.
  EXPECT_EQ(Text(CLSID_ZvExportSelectionSite), "{9BDBA97A-A26D-4B60-8CC8-86F74523A233}");
}

// The question needs both a listed print and more than 1000 records: 1001 asks, 1000 does not. The
// last case has 1001 records but an ID that differs from the first one in its first digit, 0 for
// 1, and so does not ask.
TEST_F(SitePrint, LargeSelectionsOfTheTwoPrintsAsk) {
  TPrintSiteForm* form = OpenPrint();
  struct {
    const char16_t* ID;
    int Records;
    bool Asks;
    const char* Question;
  } cases[] = {
      {u"{1E4367B5-069C-480F-9BDC-7399AE399936}", 1001, true,
       "Tato operace s více než tisícem vět může trvat dlouho, přejete si pokračovat?"},
      {u"{A8AD3475-B837-4253-A488-D883D5D6A5EC}", 1001, true,
       "Tato operace s více než tisícem vět může trvat dlouho. Lze ji urychlit zvolením volby \"s občerstvením\".\r\n"
       "Přejete si přesto pokračovat?"},
      {u"{1E4367B5-069C-480F-9BDC-7399AE399936}", 1000, false, ""},
      {u"{0E4367B5-069C-480F-9BDC-7399AE399936}", 1001, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.ID) + " " + std::to_string(c.Records));
    TZvParameters params;
    auto* selection = params.New<TZvParameters>(u"SELECTION");
    // All records have the same value, so the limit goes by the number of entries and not by
    // distinct IDs.
    for (int i = 0; i < c.Records; ++i) selection->NewFromDataType(dtString, u"")->SetAsString(u"0000000001");
    // Both answers are tried in each case: where the form asks, only mrYes may open the site;
    // where it does not, the print must go through whichever answer is waiting.
    for (int answer : {mrNo, mrYes}) {
      ZvHeadlessDialogs().Reset();
      ZvHeadlessDialogs().PushAnswer(answer);
      // One form and one recorder serve all the rounds, so both records are emptied before each
      // print.
      Shown->Opened.clear();
      form->Hooks.clear();
      form->ConcretePrintEx(c.ID, &params, kSiteProgramPoint, pePrint, nullptr);
      const auto boxes = ZvHeadlessDialogs().Boxes();
      ASSERT_EQ(boxes.size(), c.Asks ? 1u : 0u);
      if (c.Asks) {
        EXPECT_EQ(S8(boxes[0].Info.Caption), "Otázka");
        EXPECT_EQ(S8(boxes[0].Info.Text), c.Question);
        EXPECT_EQ(boxes[0].Info.HelpContext, 525);
      }
      const bool printed = !c.Asks || answer == mrYes;
      EXPECT_EQ(Shown->Opened.size(), printed ? 1u : 0u);
      // A refused print also ends with AfterPrint, so work that a form undoes there is not left
      // open by a "no".
      EXPECT_EQ(form->Hooks.back(), "AfterPrint " + S8(c.ID));
    }
  }
}

// The printer check comes before the parameters are written: the list is still empty after the
// abort. The user sees one box, and EAbort then ends the print without a further message.
TEST_F(SitePrint, WithoutAPrinterNoSelectionSiteOpens) {
  TPrintSiteForm* form = OpenPrint();
  Backend.Printers.clear();
  // The thread's printer was filled by the refresh in SetUp, so it has to be refreshed again to
  // see the emptied list.
  ThreadPrinter()->Refresh();
  TZvParameters params;
  EXPECT_THROW(form->PrintReport(kSiteProgramPoint, &params, nullptr), EAbort);
  EXPECT_TRUE(Shown->Opened.empty());
  EXPECT_EQ(params.Count(), 0);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Informační sdělení");
  // Exports need no printer.
  form->ExportDefinition(kSiteProgramPoint, &params, peExport);
  EXPECT_EQ(Shown->Opened.size(), 1u);
}

// Each of the two calls shows one box, so two in all. EAbort is the silent exception, which is why
// the box itself has to tell the user what happened.
TEST_F(SitePrint, ANullProgramPointIsReportedOnceAndAbortsSilently) {
  TPrintSiteForm* form = OpenPrint();
  // Without this the override only records the call, and the null point would not be reported.
  form->RealCheckProgPoint = true;
  TZvParameters params;
  EXPECT_THROW(form->PrintReport(TGUID{}, &params, nullptr), EAbort);
  EXPECT_THROW(form->ConcretePrintEx(u"P1", nullptr, TGUID{}, peExport, nullptr), EAbort);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(S8(box.Info.Caption), "Chyba");
    EXPECT_EQ(S8(box.Info.Text), "Není definován žádný ProgPoint!");
    EXPECT_EQ(box.Info.Type, mdWarning);
  }
  EXPECT_TRUE(Shown->Opened.empty());
  // The exception passes through ConcretePrintEx, and AfterPrint still runs, so a failed check
  // closes the print just as a successful one does.
  EXPECT_EQ(form->Hooks.back(), "AfterPrint P1");
}

}  // namespace

namespace {

// Adds an object factory to the application for the tests that store a program point or look up a
// class by its ID.
class SitePrintRepository : public SitePrint {
 protected:
  void SetUp() override {
    SitePrint::SetUp();
    App.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
  }
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
};

// The check has two stages: first the point is not stored at all, then it is stored but has no
// definitions. The boxes are not reset between the prints, so the texts appear in that order.
TEST_F(SitePrintRepository, AnUnknownProgramPointOrOneWithoutDefinitionsIsReported) {
  TPrintSiteForm* form = OpenPrint();
  form->RealCheckProgPoint = true;
  TZvParameters params;
  EXPECT_THROW(form->PrintReport(kSiteProgramPoint, &params, nullptr), EAbort);
  {
    // The block ends the descriptor's life before the next print looks the point up.
    TZvProgPointDescriptor point(App.Context());
    // Opening for writing succeeds although the point does not exist yet; Flush below then stores
    // it with a name and nothing else.
    ASSERT_TRUE(point.Open(kSiteProgramPoint, toWriteOnly));
    point.Name = u"Faktury";
    point.Flush();
  }
  EXPECT_THROW(form->PrintReport(kSiteProgramPoint, &params, nullptr), EAbort);
  // The messages name the point in packed form, so Text, which gives the ToString form, would not
  // match.
  const std::string packed = S8(ZRLGuid::Pack(kSiteProgramPoint));
  std::vector<std::string> texts;
  for (const auto& box : ZvHeadlessDialogs().Boxes()) texts.push_back(S8(box.Info.Caption) + ": " + S8(box.Info.Text));
  EXPECT_EQ(texts, (std::vector<std::string>{"Chyba: Požadovaný ProgPoint " + packed + " nebyl nalezen!",
                                             "Chyba: K požadovanému ProgPointu " + packed +
                                                 " neexistují žádné DynSQLDefinice!"}));
  EXPECT_TRUE(Shown->Opened.empty());
}

// The two lookups take different ways: the default mask comes from a class made by the factory,
// the roll from the context's shared Rolls.
TEST_F(SitePrintRepository, ALookupClassGivesItsDefaultMaskAndALookupItsParameters) {
  class TRollClass : public TInterfacedObject, public virtual IZvRollClass {
   public:
    IRef<IInterface> Space;
    int32_t GetDefaultSecurityMask(const IRef<IInterface>& AObjectSpace) override {
      // Kept so that the test can compare it with the form's base object space.
      Space = AObjectSpace;
      return 13;
    }
  };
  const TGUID rollClass{0x9A0B0003, 0x2222, 0x4333, {0x84, 0x44, 0x55, 0x55, 0x66, 0x66, 0x77, 0x03}};
  auto cls = MakeObj<TRollClass>();
  Factory->MakeOther = [&](const TGUID& AID) -> IRef<IInterface> {
    // For other IDs the factory returns null, which the form turns into
    // ESimpleIOC_HaveNotBeenRegistered with the ID in its text.
    return AID == rollClass ? IRef<IInterface>(static_cast<IZvRollClass*>(cls.get())) : nullptr;
  };
  TPrintSiteForm* form = OpenPrint();
  EXPECT_EQ(form->GetRollDefaultSecurityMask(rollClass), 13);
  EXPECT_EQ(cls->Space.get(), form->GetBaseObjectSpace().get());
  EXPECT_RAISES(form->GetRollDefaultSecurityMask(kOwnPoint), ESimpleIOC_HaveNotBeenRegistered,
                u"Třída " + ZRLGuid::ToString(kOwnPoint) + u" nebyla registrována!");
  // Releases the form's object space, which the local class would otherwise hold until the end of
  // the test.
  cls->Space = nullptr;
  // The lambda refers to locals of this test, while Factory is a member of the fixture and
  // outlives them.
  Factory->MakeOther = nullptr;
  // The lookup gets the parameters.
  class TParamsRoll : public TFakeRoll {
   public:
    using TFakeRoll::TFakeRoll;
    UnicodeString Got;
    // Notes the filter at the moment of the call, which shows that the caller's parameters reach
    // the roll through InitParams.
    void InitParams(TZvParameters* AParams) override { Got = AParams->ParamAsString(u"Filtr", u""); }
  };
  auto roll = MakeObj<TParamsRoll>(Calls);
  Context->Shared().Rolls[rollClass] = IRef<IZvRoll>(roll);
  TZvParameters params;
  params.GetOrCreateParam(dtString, u"Filtr")->SetAsString(u"Praha");
  EXPECT_EQ(form->GetRollWithParams(rollClass, 5, &params).get(), static_cast<IZvRoll*>(roll.get()));
  EXPECT_EQ(S8(roll->Got), "Praha");
}

}  // namespace

namespace {

// Both scripts run in one print, BeforePrint_Hook first. Trace is filtered by the prefix "script
// ", so other entries do not disturb the comparison.
TEST_F(SitePrint, ScriptsSeeThePrintBetweenTheFormsHooks) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "BeforePrint_Hook");
  engine->Add(skSite, Packed(), "_AfterBeforePrint_Hook");
  TPrintSiteForm* form = OpenPrint();
  form->ConcretePrintEx(u"P1", nullptr, kSiteProgramPoint, pePrint, nullptr);
  std::vector<std::string> scripts;
  for (const std::string& t : Trace)
    if (t.rfind("script ", 0) == 0) scripts.push_back(t);
  EXPECT_EQ(scripts, (std::vector<std::string>{"script site BeforePrint_Hook", "script site _AfterBeforePrint_Hook"}));
  const Variant args = engine->LastArgs;
  // The bounds are inclusive, so a difference of 2 means three arguments. The first two are
  // checked below: the form and the print ID.
  ASSERT_EQ(args.ArrayHighBound() - args.ArrayLowBound(), 2);
  // The form reaches the script as an integer and has to be turned back into an object before it
  // can be compared.
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(args.GetElement(0).AsInt64()), form);
  EXPECT_EQ(S8(args.GetElement(1).AsString()), "P1");
  EXPECT_EQ(Shown->Opened.size(), 1u);
}

}  // namespace

namespace {

TEST_F(SitePrint, PrintReportWritesItsStepToTheRollLog) {
  TPrintSiteForm* form = OpenPrint();
  // Both captures must exist before the print to catch its lines; only the text of the second one
  // is read.
  TLogToMemory group(*ZvLogByName(u"Rolls~Group"), u"[Log.Rolls~Group]\r\nEnabled=1\r\nLevel=9\r\n");
  TLogToMemory roll(*ZvLogByName(u"RollOperation"), u"[Log.RollOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  TZvParameters params;
  form->PrintReport(kSiteProgramPoint, &params, nullptr);
  const std::string log = roll.Text();
  EXPECT_NE(log.find("TSiteForm.PrintReport"), std::string::npos) << log;
}

}  // namespace
