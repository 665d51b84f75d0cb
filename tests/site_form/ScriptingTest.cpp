// Script hooks of the site form: the catalogue, the engine choice, the
// service script before the site script, the argument arrays, the rights
// hook and the debugger command.
#include "SiteFormRig.h"

#include "uScriptHelper.h"

using namespace siteform;

namespace {

class SiteFormScripting : public SiteFormRig {};

// A site class that keeps out of scripting.
class TNoScriptingClass : public TSiteFormClass {
 public:
  bool SupportsScripting() const override { return false; }
};

TEST_F(SiteFormScripting, TheCatalogueHasTheHooksInTheirOrder) {
  const auto& hooks = ZvSiteFormHooks();
  ASSERT_EQ(hooks.size(), 32u);
  EXPECT_EQ(UnicodeString(hooks.front().Name), u"FormCreate_Hook");
  EXPECT_EQ(UnicodeString(hooks[13].Name), u"FormCloseQuery_Hook");
  EXPECT_EQ(UnicodeString(hooks.back().Name), u"AfterSiteOpen_Hook");
  TZvScriptHooks catalogue;
  ZvSiteFormClass().RegisterScriptHooks(&catalogue);
  ASSERT_EQ(catalogue.GetHookCount(), 32);
  // Every hook of the table, by name, with its texts.
  for (const TZvSiteFormHook& h : hooks) {
    TZvHookData* d = catalogue.GetHookByName(h.Name);
    ASSERT_NE(d, nullptr) << S8(h.Name);
    EXPECT_EQ(d->Example, u"...");
    EXPECT_EQ(d->Description, UnicodeString(h.Description));

  }
  EXPECT_EQ(catalogue.GetHookByName(u"FormCloseQuery_Hook")->Params, u"(Self: TSiteForm; var CanClose: Boolean)");
  EXPECT_EQ(catalogue.GetHookByName(u"FormCreate_Hook")->Params, u"(Self: TSiteForm)");
  EXPECT_EQ(catalogue.GetHookByName(u"FormCreate_Hook")->Description, u"Vyvolává se po vytvoření instance formuláře.");
  // Internal hooks carry no description; the rights hook is the one that does.
  EXPECT_TRUE(catalogue.GetHookByName(u"_InitSelf_PreHook")->Description.empty());
  EXPECT_EQ(catalogue.GetHookByName(u"_CanPerformOperation_Hook")->Description, u"Vyvolává se před spuštěním akce");
}

TEST_F(SiteFormScripting, AHookOfBothScriptsRunsTwiceTheServiceFirst) {
  auto engine = UseScripts();
  engine->Add(skService, ZRLGuid::Pack(ZvSiteFormServiceGUID), "AfterSiteOpen_Hook");
  engine->Add(skSite, Packed(), "AfterSiteOpen_Hook");
  TTestSiteForm* form = Open();
  ASSERT_TRUE(form->HasScript(u"AfterSiteOpen_Hook"));
  Trace.clear();
  const Variant result = form->RunScript(u"AfterSiteOpen_Hook");
  EXPECT_EQ(Trace, (TTrace{"script service AfterSiteOpen_Hook", "script site AfterSiteOpen_Hook"}));
  // The result is that of the last run; Self went as a handle.
  EXPECT_EQ(result.AsInteger(), static_cast<int>(skSite));
  EXPECT_EQ(engine->LastArgs.GetElement(0).AsInt64(), TObjectHelper::ToScriptingInstance(form));
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(engine->LastArgs.GetElement(0).AsInt64()), form);
  // A service-only hook is found too.
  engine->Add(skService, ZRLGuid::Pack(ZvSiteFormServiceGUID), "FormShow_Hook");
  EXPECT_TRUE(form->HasScript(u"FormShow_Hook"));
  EXPECT_FALSE(form->HasScript(u"FormHide_Hook"));
}

TEST_F(SiteFormScripting, ASiteWithoutScriptingGetsNoEngine) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "AfterSiteOpen_Hook");
  // A class object outlives its forms (the rig frees the form at its end).
  static const TNoScriptingClass cls;
  TTestSiteForm* form = Open(nullptr, &cls);
  EXPECT_FALSE(form->ScriptingEngine());
  EXPECT_FALSE(form->HasScript(u"AfterSiteOpen_Hook"));
  EXPECT_EQ(form->CreateScriptingArgs({1, u"x"}).AsInteger(), 0);
  // The context's engine still answers the context form.
  EXPECT_TRUE(form->HasScript(u"AfterSiteOpen_Hook", Packed(), IRef<IZvContext>(Context)));
}

TEST_F(SiteFormScripting, ScriptingSwitchedOffMeansNoEngine) {
  UseScripts()->Add(skSite, Packed(), "AfterSiteOpen_Hook");
  CFxScripting::Stop();
  TTestSiteForm* form = Open();
  EXPECT_FALSE(form->ScriptingEngine());
  EXPECT_FALSE(form->HasScript(u"AfterSiteOpen_Hook", Packed(), IRef<IZvContext>(Context)));
}

TEST_F(SiteFormScripting, RunScript2HandsBackTheElementsAfterSelf) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "_CanPerformOperation_Hook");
  engine->WriteBack = {{2, Variant(true)}, {3, Variant(false)}};
  TTestSiteForm* form = Open();
  Variant args = form->CreateScriptingArgs({static_cast<const TObject*>(form), u"Faktury->Smazat", false, true});
  form->RunScript2(u"_CanPerformOperation_Hook", args);
  ASSERT_TRUE(args.IsArray());
  EXPECT_EQ(args.ArrayLowBound(), 0);
  EXPECT_EQ(args.ArrayHighBound(), 2);
  EXPECT_EQ(args.GetElement(0).AsString(), u"Faktury->Smazat");
  EXPECT_TRUE(args.GetElement(1).AsBoolean());
  EXPECT_FALSE(args.GetElement(2).AsBoolean());
}

TEST_F(SiteFormScripting, ARightsScriptMaySilenceOrLiftARefusal) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "_CanPerformOperation_Hook");
  TTestSiteForm* form = Open();
  const TGUID operation{0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
  // No rights service in the context: refused; the script keeps it so but
  // silences the warning.
  engine->WriteBack = {{3, Variant(false)}};
  EXPECT_THROW(form->CheckOperation(operation, u"", nullptr), EAbort);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  // The script lifts it.
  engine->WriteBack = {{2, Variant(true)}};
  EXPECT_NO_THROW(form->CheckOperation(operation, u"", nullptr));
  // Without a script: the refusal is shown, then the command aborts.
  engine->Scripts.clear();
  EXPECT_THROW(form->CheckOperation(operation, u"", nullptr), EAbort);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Neoprávněný přístup");
  EXPECT_EQ(S8(boxes[0].Info.Text).rfind("Nemáte oprávnění ", 0), 0u);
}

TEST_F(SiteFormScripting, TheDebuggerCommandFollowsItsState) {
  auto engine = UseScripts();
  TTestSiteForm* form = Open();
  struct TCase {
    int State;
    bool Enabled;
  };
  for (const TCase& c : {TCase{0, true}, TCase{1, false}, TCase{2, true}, TCase{3, false}}) {
    engine->DebuggerState = c.State;
    form->actHelpConnectToDebugerUpdate(nullptr);
    EXPECT_EQ(form->actHelpConnectToDebuger->Enabled(), c.Enabled) << c.State;
  }
  // Connected: the reload question; Yes reloads.
  engine->DebuggerState = 0;
  engine->StateAfterConnect = 1;
  ZvHeadlessDialogs().PushAnswer(mrYes);
  form->actHelpConnectToDebugerExecute(nullptr);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Informační sdělení");
  EXPECT_EQ(S8(boxes[0].Info.Text).rfind("Připojení úspěšně dokončeno.", 0), 0u);
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(engine->Reloads, 1);
  // Failed: the error text.
  ZvHeadlessDialogs().Reset();
  engine->StateAfterConnect = 3;
  form->actHelpConnectToDebugerExecute(nullptr);
  boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Text).rfind("Nepodařilo se připojit.", 0), 0u);
  EXPECT_EQ(boxes[0].Info.Type, mdError);
  EXPECT_EQ(engine->Reloads, 1);
}

TEST_F(SiteFormScripting, FrameHooksReachTheScriptsWithHandles) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "_AfterChangeUDF_Hook");
  TTestSiteForm* form = Open();
  form->Do_AfterChangeUDF_Hook(u"UDF1", 77);
  ASSERT_TRUE(engine->LastArgs.IsArray());
  EXPECT_EQ(engine->LastArgs.GetElement(1).AsString(), u"UDF1");
  EXPECT_EQ(engine->LastArgs.GetElement(2).AsInt64(), 77);
  // No script: nothing runs, nothing fails.
  Trace.clear();
  form->Do_AfterUpdateUserDataset_Hook(nullptr);
  EXPECT_TRUE(Trace.empty());
}

}  // namespace
