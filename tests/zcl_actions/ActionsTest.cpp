// The framework's actions: delayed clicks, the shortcut put aside while
// disabled, the execution depth, hints with shortcuts, extended shortcuts
// and the profiled execution.
#include "../support/ProfilerSupport.h"
#include "Messages.h"
#include "ZclActionsFixture.h"
#include "uZCLActionList.h"
#include "uZCLSeparatorAction.h"
#include "uZvAction.h"
#include "uZvActionList.h"

namespace {

class ActionTest : public ActionsTest {
 protected:
  // The list belongs to the form, which the base makes in SetUp.
  void SetUp() override {
    ActionsTest::SetUp();
    list = new TZvActionList(form);
  }
  // Makes an action owned by the form and puts it into the list. With a log given, each run
  // appends the action's name; the handler keeps the pointer, so the log must live as long as the
  // action can still run. Without a log no handler is set.
  TZvAction* NewAction(const UnicodeString& AName, std::vector<std::string>* ALog = nullptr) {
    auto* a = new TZvAction(form);
    a->SetName(AName);
    a->SetActionList(list);
    if (ALog) a->OnExecute = [ALog, AName](TObject*) { ALog->push_back(U8(AName)); };
    return a;
  }
  TZvActionList* list = nullptr;
};

// A click only queues the action, and ZvPump delivers the message that runs it. Two clicks before
// the pump count as one run.
TEST_F(ActionTest, ClicksRunOneMessageLaterOnceAndInTurn) {
  std::vector<std::string> log;
  auto* first = NewAction(u"First", &log);
  auto* second = NewAction(u"Second", &log);
  first->StandardClickEvent(form);
  first->StandardClickEvent(form);
  EXPECT_TRUE(log.empty());
  ZvPump();
  EXPECT_EQ(log, (std::vector<std::string>{"First"}));
  // A click on another action while one runs runs after it.
  log.clear();
  first->OnExecute = [&](TObject*) {
    log.push_back("First");
    second->StandardClickEvent(form);
    // A click on the action that is running is dropped, not put off: "First" appears once in the
    // log and no delayed event is left at the end.
    first->StandardClickEvent(form);
    log.push_back("First end");
  };
  first->StandardClickEvent(form);
  ZvPump();
  EXPECT_EQ(log, (std::vector<std::string>{"First", "First end", "Second"}));
  EXPECT_EQ(ZCLDelayedEventCount(), 0);
}

TEST_F(ActionTest, TheShortCutIsPutAsideWhileDisabled) {
  auto* a = NewAction(u"Save");
  a->SetShortCut(TextToShortCut(u"Ctrl+S"));
  a->SetClearShortCutWhenDisable(true);
  a->SetEnabled(false);
  EXPECT_EQ(a->ShortCut(), 0);
  a->SetEnabled(true);
  EXPECT_EQ(a->ShortCut(), TextToShortCut(u"Ctrl+S"));
  a->SetEnabled(false);
  // A shortcut set while the action is disabled replaces the one put aside. The second
  // SetEnabled(false) must not lose it by putting aside an empty one, so switching the option off
  // brings back F2, not Ctrl+S or 0.
  a->SetShortCut(TextToShortCut(u"F2"));
  a->SetEnabled(false);
  EXPECT_EQ(a->ShortCut(), 0);
  a->SetClearShortCutWhenDisable(false);
  EXPECT_EQ(a->ShortCut(), TextToShortCut(u"F2"));
  auto* none = NewAction(u"None");
  none->SetClearShortCutWhenDisable(true);
  none->SetEnabled(false);
  none->SetEnabled(true);
  EXPECT_EQ(none->ShortCut(), 0);
}

// Execute runs the handler at once, unlike a click, so the inner run is nested in the outer one
// and sees itself as not the root. The depth must be back at 0 afterwards, or the next action
// would not count as outermost.
TEST_F(ActionTest, OnlyTheOutermostActionIsTheRoot) {
  auto* outer = NewAction(u"Outer");
  auto* inner = NewAction(u"Inner");
  std::vector<bool> roots;
  inner->OnExecute = [&](TObject*) { roots.push_back(TActionExecuteDeep::IsRootExecute()); };
  outer->OnExecute = [&](TObject*) {
    roots.push_back(TActionExecuteDeep::IsRootExecute());
    inner->Execute();
  };
  outer->Execute();
  EXPECT_EQ(roots, (std::vector<bool>{true, false}));
  EXPECT_EQ(TActionExecuteDeep::Depth(), 0);
}

TEST_F(ActionTest, HintsShowTheShortCutOfFrameworkActionsOnly) {
  auto* save = NewAction(u"Save");
  // A default action shows Enter in its hint although no shortcut was set.
  save->SetDefault(true);
  save->OnExecute = [](TObject*) {};
  auto* plain = new TAction(form);
  plain->SetShortCut(TextToShortCut(u"F5"));
  struct {
    TBasicAction* Action;
    UnicodeString Hint, Shown;
  } const cases[] = {
      {save, u"Uložit", u"Uložit (Enter)"},
      {save, u"", u""},
      {plain, u"Obnovit", u"Obnovit"},
  };
  for (const auto& c : cases) {
    auto* b = Place<TZvButton>(10, 10, 75, 25);
    b->SetAction(c.Action);
    // DoShowHint rewrites the text it is given, so it gets a copy. An empty hint stays empty: the
    // shortcut is added only to a text that is there.
    UnicodeString hint = c.Hint;
    EXPECT_TRUE(b->ActionLink()->DoShowHint(hint));
    EXPECT_EQ(hint, c.Shown) << U8(c.Hint);
    delete b;
  }
}

TEST_F(ActionTest, AKeyWithoutShortCutIsNeverAnExtendedOne) {
  // Gives the list an action to check the key against; an empty list would answer false anyway.
  NewAction(u"Any");
  TWMKey key{};
  key.Msg = WM_KEYDOWN;
  key.CharCode = 0;
  EXPECT_FALSE(list->IsExtendedShortCut(key));
}

// Clicking the menu item takes the same delayed way as StandardClickEvent, hence the empty log
// before the pump. The created items are held by the test. A separator gives a plain line tied to
// no action, and the base class, which has no item of its own to make, raises EAbstractError.
TEST_F(ActionTest, MenuItemsOfActionsAndSeparators) {
  std::vector<std::string> log;
  auto* a = NewAction(u"Open", &log);
  a->SetCaption(u"Otevřít");
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  EXPECT_EQ(item->Caption(), u"Otevřít");
  item->Click();
  EXPECT_TRUE(log.empty());
  ZvPump();
  EXPECT_EQ(log, (std::vector<std::string>{"Open"}));
  TZCLCustSeparatorAction sep(form);
  std::unique_ptr<TMenuItem> line(sep.CreateMenuItem());
  EXPECT_TRUE(line->IsLine());
  EXPECT_EQ(line->Action(), nullptr);
  TZCLCustAction abstractAction(form);
  EXPECT_THROW(abstractAction.CreateMenuItem(), EAbstractError);
}

// The exception must leave Execute, yet both the depth and the profiler's scope have to be closed
// on the way out. A scope left open would show in the export as an Enter without its Exit.
TEST_F(ActionTest, TheProfiledScopeClosesWhenTheActionFails) {
  TProfilerSeams seams;
  TProfilerRig rig;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvProfilerACe::IID, rig.Ace);
  rig.Ace->Start();
  auto* a = NewAction(u"actPrint");
  a->OnExecute = [](TObject*) { throw Exception(u"refused"); };
  EXPECT_THROW(a->Execute(), Exception);
  EXPECT_EQ(TActionExecuteDeep::Depth(), 0);
  rig.Ace->Stop();
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  int enters = 0, exits = 0;
  for (const std::string& line : rig.Export()) {
    if (line.find("actPrint/Execute") == std::string::npos) continue;
    // Counts the lines that begin with the word: rfind from position 0 can match only at the
    // start, and the comparison adds 1 or 0.
    enters += line.rfind("Enter", 0) == 0;
    exits += line.rfind("Exit", 0) == 0;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

}  // namespace
