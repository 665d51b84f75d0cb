// The page wizard over an eight-page control: the button states, the page
// steps and the Back path, the cancel question, the title panel with its
// image, a picture of a wizard page, and on the user's desktop the cancel
// question the user answers.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "VirtualDisplay.h"
#include "ZvInteractive.h"
#include "ZvScreenBackend.h"
#include "ZRLMessageBox.h"
#include "uVclPageControl.h"
#include "uZCLAction.h"
#include "uZCLControlBox.h"
#include "uZvActionListController.h"
#include "TypInfo.h"
#include "uZCLComboBevel.h"
#include "uZCLMessageBoxForm.h"
#include "uZvBevel.h"
#include "uZvButton.h"
#include "uZvPageControl.h"
#include "uZvWizard.h"

namespace {

// Puts a title panel, an eight-sheet page control and a wizard bar on one form and checks how the
// wizard's state, the page shown and the Back path change together. Bind joins the three and opens
// page 0; tests of the unbound wizard leave it out. Next and PushPage record the page being left,
// and Back returns along that record, while handlers can veto or redirect a step. Cancel's
// question goes to the headless dialogs, which take queued answers and log the boxes. The
// on-screen fixture further down runs the same form in a real modal loop.
class ZclWizard : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    // Answers still queued or boxes still logged by an earlier test would falsify the cancel
    // tests, so both ends of a test reset them.
    ZvHeadlessDialogs().Reset();
    form = ZclMakeForm(615, 380);
    title = new TZvWizardTitlePanel(form.get());
    title->SetParent(form.get());
    pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetAlign(alClient);
    for (int i = 0; i < 8; ++i) {
      auto* sheet = new TTabSheet(form.get());
      sheet->SetPageControl(pages);
      sheet->SetCaption(u"Krok " + IntToStr(i + 1));
      // The sheet's caption and hint become the title panel's title and description when the
      // wizard opens the page.
      sheet->SetHint(u"Popis kroku " + IntToStr(i + 1));
    }
    wizard = new TZvWizard(form.get());
    wizard->SetParent(form.get());
    wizard->SetAlign(alBottom);
  }
  void TearDown() override {
    // The form owns the panel, the pages and the wizard, so this frees them all and the raw
    // pointers below must not be used afterwards.
    form.reset();
    ZvHeadlessDialogs().Reset();
    ZclBoxesTest::TearDown();
  }
  void Bind() {
    wizard->SetNotebook(pages);
    wizard->SetTitlePanel(title);
    // Comes last because it opens the page and fills the title panel, so both must be attached by
    // then.
    wizard->Initialize(0);
  }
  int Page() const { return pages->ActivePageIndex(); }
  // Holds the pages left behind, without the current one: going 0, 2, 5, 7 gives {0, 2, 5}.
  std::vector<int> Path() const { return wizard->PagePath(); }
  std::unique_ptr<TForm> form;
  TZvWizardTitlePanel* title = nullptr;
  TPageControl* pages = nullptr;
  TZvWizard* wizard = nullptr;
};

TEST_F(ZclWizard, TheConstructionValues) {
  EXPECT_EQ(wizard->Height(), 42);
  EXPECT_EQ(wizard->ButtonPanel()->Width(), 338);
  struct {
    TCustomButton* Button;
    const char16_t *Name, *Caption, *Hint;
    int Left, TabOrder;
  } const rows[] = {{wizard->FirstButton(), u"btnFirst", u"<< &První", u"První(Alt+P)", 0, 3},
                    {wizard->BackButton(), u"btnBack", u"< &Zpět", u"Předcházející", 75, 0},
                    {wizard->NextButton(), u"btnNext", u"&Dále >", u"Následující(Alt+D)", 150, 1},
                    {wizard->CancelButton(), u"btnCancel", u"Storno", u"", 239, 2}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.Button->Name(), r.Name);
    EXPECT_EQ(r.Button->Caption(), r.Caption);
    EXPECT_EQ(r.Button->Hint(), r.Hint);
    // All four buttons are 75 by 25. First, Back and Next touch each other at 0, 75 and 150;
    // Cancel stands 14 apart at 239 and ends at 314, which leaves 24 of the panel's 338.
    EXPECT_EQ(r.Button->BoundsRect(), Rect(r.Left, 8, r.Left + 75, 33));
    EXPECT_EQ(r.Button->TabOrder(), r.TabOrder);
    EXPECT_NE(dynamic_cast<TZvButton*>(r.Button), nullptr);
  }
  // Cancel makes Escape click this button, which the on-screen test relies on.
  EXPECT_TRUE(wizard->CancelButton()->Cancel());
  EXPECT_EQ(wizard->CancelButton()->ModalResult(), mrCancel);
  EXPECT_TRUE(wizard->CancelPrompt());
  EXPECT_EQ(wizard->CancelMessage(), u"Chcete ukončit průvodce?");
  // The built-in question does not count as stored; only a message that was changed does.
  EXPECT_FALSE(wizard->IsCancelMessageStored());
}

TEST_F(ZclWizard, TheStartPageAndTheStateTable) {
  Bind();
  EXPECT_FALSE(wizard->FirstButton()->Enabled());
  EXPECT_FALSE(wizard->BackButton()->Enabled());
  EXPECT_TRUE(wizard->NextButton()->Default());
  EXPECT_EQ(wizard->NextButton()->Caption(), u"&Dále >");
  EXPECT_EQ(title->CaptionTitle(), u"Krok 1");
  EXPECT_EQ(title->CaptionDescription(), u"Popis kroku 1");
  // The tabs are hidden on every sheet, so the user can change pages only through the wizard,
  // which shows the active sheet itself.
  for (int i = 0; i < pages->PageCount(); ++i) EXPECT_FALSE(pages->Pages(i)->TabVisible());
  EXPECT_TRUE(pages->Pages(0)->Visible());
  EXPECT_FALSE(pages->Pages(1)->Visible());
  // The handler gets the computed state by reference and may replace it; UpdateButtons applies and
  // returns the result.
  wizard->OnUpdateButtons = [](TObject*, TZCLWizardState& s) { s = wsFinish; };
  EXPECT_EQ(wizard->UpdateButtons(), wsFinish);
  EXPECT_EQ(wizard->NextButton()->Caption(), u"Dokončit");
  EXPECT_FALSE(wizard->NextButton()->ShowHint());
  EXPECT_TRUE(wizard->FirstButton()->Enabled());
  wizard->OnUpdateButtons = nullptr;
  struct Row {
    TZCLWizardState State;
    bool First, Back, Next, Cancel;
    const char16_t *NextCaption, *CancelCaption;
    bool NextDefault, CancelDefault;
    TCustomButton* Focus;
  } const rows[] = {
      {wsNextDisabled, true, true, false, true, u"&Dále >", u"Storno", false, true, wizard->BackButton()},
      {wsClose, false, false, false, true, u"&Dále >", u"Zavřít", false, true, wizard->CancelButton()},
      {wsFinishAndFirstEnabled, true, false, true, true, u"Dokončit", u"Storno", true, false, wizard->NextButton()},
      {wsFirstAndCloseEnabled, true, false, false, true, u"&Dále >", u"Zavřít", false, false, wizard->CancelButton()},
      // Captions not touched: the previous state's stay.
      {wsAllDisabled, false, false, false, false, u"&Dále >", u"Zavřít", false, false, nullptr},
      {wsFirstDisabled, false, true, true, true, u"&Dále >", u"Zavřít", true, false, wizard->NextButton()},
  };
  // The rows run in order on one wizard and depend on each other: wsAllDisabled and
  // wsFirstDisabled expect the "Zavřít" that wsFirstAndCloseEnabled left behind. Reordering them
  // changes the expected captions.
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.State));
    wizard->SetWizardState(r.State);
    EXPECT_EQ(wizard->FirstButton()->Enabled(), r.First);
    EXPECT_EQ(wizard->BackButton()->Enabled(), r.Back);
    EXPECT_EQ(wizard->NextButton()->Enabled(), r.Next);
    EXPECT_EQ(wizard->CancelButton()->Enabled(), r.Cancel);
    EXPECT_EQ(wizard->NextButton()->Caption(), r.NextCaption);
    EXPECT_EQ(wizard->CancelButton()->Caption(), r.CancelCaption);
    EXPECT_EQ(wizard->NextButton()->Default(), r.NextDefault);
    EXPECT_EQ(wizard->CancelButton()->Default(), r.CancelDefault);
    // Clearing the focus first makes sure the button found active was chosen by this call; for
    // wsAllDisabled nothing may take it.
    form->SetActiveControl(nullptr);
    wizard->FocusButtonForState(r.State);
    EXPECT_EQ(form->ActiveControl(), static_cast<TWinControl*>(r.Focus));
  }
}

TEST_F(ZclWizard, NextBackAndThePath) {
  Bind();
  std::vector<std::string> log;
  wizard->OnPageExit = [&](TObject*, int p) { log.push_back("exit " + std::to_string(p)); };
  wizard->OnPageEnter = [&](TObject*, int p) { log.push_back("enter " + std::to_string(p)); };
  wizard->OnPageProcess = [&](TObject*, int p) { log.push_back("process " + std::to_string(p)); };
  // Refusing the push does not stop the step: page 1 opens, but page 0 is not recorded, so the
  // Back below has nowhere to go.
  wizard->OnBeforePush = [](TObject*, int, bool& APush) { APush = false; };
  wizard->Next();
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"exit 0", "enter 1", "process 1"}));
  EXPECT_TRUE(Path().empty());
  wizard->Back();
  EXPECT_EQ(Page(), 1);
  wizard->OnBeforePush = nullptr;
  // A refused verification keeps page and path.
  wizard->OnVerifyPage = [](TObject*, int, bool& AOK) { AOK = false; };
  wizard->Next();
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(Path().empty());
  wizard->OnVerifyPage = nullptr;
  // OnNextPage chooses the page after.
  wizard->OnNextPage = [](TObject*, int, int& AIndex) { AIndex = 4; };
  wizard->Next();
  EXPECT_EQ(Page(), 4);
  EXPECT_EQ(Path(), (std::vector<int>{1}));
  EXPECT_EQ(title->CaptionTitle(), u"Krok 5");
  EXPECT_EQ(wizard->UpdateButtons(), wsAllEnabled);
  // Back follows the path and not the page order: from 4 it returns to 1, not to 3.
  wizard->Back();
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(Path().empty());
}

TEST_F(ZclWizard, PopPageEventAndBackToPage) {
  Bind();
  // PushPage opens the given page and records the one it leaves, so three calls from page 0 end on
  // 7 with 0, 2 and 5 behind.
  wizard->PushPage(2);
  wizard->PushPage(5);
  wizard->PushPage(7);
  ASSERT_EQ(Path(), (std::vector<int>{0, 2, 5}));
  ASSERT_EQ(Page(), 7);
  // Back would go to 5; the handler sends it to 2 instead, and the path is cut from that page on,
  // leaving {0}.
  wizard->OnPopPageEvent = [](TObject*, int, int& ATarget) { ATarget = 2; };
  wizard->Back();
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Path(), (std::vector<int>{0}));
  wizard->OnPopPageEvent = nullptr;
  wizard->PushPage(5);
  wizard->PushPage(7);
  ASSERT_EQ(Path(), (std::vector<int>{0, 2, 5}));
  int exits = 0;
  wizard->OnPageExit = [&](TObject*, int) { ++exits; };
  wizard->BackToPage(2);
  EXPECT_EQ(Page(), 2);
  // Unlike Back, BackToPage leaves its target on the path. The next Back therefore lands on page 2
  // once more and only then takes it off.
  EXPECT_EQ(Path(), (std::vector<int>{0, 2}));
  // Jumping back along the path does not report the page as left.
  EXPECT_EQ(exits, 0);
  wizard->Back();
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Path(), (std::vector<int>{0}));
  // A page that is not on the path is ignored, so the current page stays 2.
  wizard->BackToPage(6);  // not on the path
  EXPECT_EQ(Page(), 2);
  // First also empties the path, so no Back leads out of page 0 afterwards.
  wizard->First();
  EXPECT_EQ(Page(), 0);
  EXPECT_TRUE(Path().empty());
}

TEST_F(ZclWizard, WithoutANotebookNoPageEventFires) {
  int events = 0;
  // One counter serves all the page events, so a single zero below covers exit, enter, process and
  // verification.
  wizard->OnPageExit = wizard->OnPageEnter = wizard->OnPageProcess = [&](TObject*, int) { ++events; };
  wizard->OnVerifyPage = [&](TObject*, int, bool&) { ++events; };
  wizard->Initialize(0);
  wizard->Next();
  wizard->PushPage(3);
  wizard->GoToPage(2);
  EXPECT_EQ(events, 0);
  // With no notebook there is no first page to recognise, so Back and First are not disabled as
  // they are on page 0 of a bound wizard.
  EXPECT_EQ(wizard->UpdateButtons(), wsAllEnabled);
}

TEST_F(ZclWizard, CancelAsksOnlyWhileEditing) {
  Bind();
  int cancels = 0;
  wizard->OnCancel = [&](TObject*) { ++cancels; };
  // Closing: nothing to lose, no question.
  wizard->SetWizardState(wsClose);
  wizard->Cancel();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  // Editing: the question; declined resets the form's modal result.
  wizard->SetWizardState(wsAllEnabled);
  // The answer has to be queued before Cancel, which asks and reads it within the call.
  ZvHeadlessDialogs().PushAnswer(mrNo);
  // Imitates a click on the Cancel button, whose modal result is mrCancel. A "no" has to put it
  // back to mrNone, or a modal form would close in spite of the answer.
  form->SetModalResult(mrCancel);
  wizard->Cancel();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(form->ModalResult(), mrNone);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Potvrzení");
  EXPECT_EQ(boxes[0].Info.Text, u"Chcete ukončit průvodce?");
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
  // The default is the second button, "Ne", so a bare Return does not end the wizard.
  EXPECT_EQ(boxes[0].Info.Default, 2);
  ZvHeadlessDialogs().PushAnswer(mrYes);
  wizard->Cancel();
  EXPECT_EQ(cancels, 2);
}

TEST_F(ZclWizard, TheEditingQueryStartsFromTheWizardsRule) {
  Bind();
  struct Case {
    TZCLWizardState State;
    int Handler;  // 0 none, 1 leaves the value, 2 says false
    bool Editing;
  } const cases[] = {{wsAllEnabled, 0, true}, {wsClose, 0, false}, {wsAllEnabled, 1, true},
                     {wsClose, 1, false},     {wsAllEnabled, 2, false}};
  for (const Case& c : cases) {
    wizard->SetWizardState(c.State);
    wizard->OnEditingQuery = nullptr;
    // The handler receives the wizard's own verdict and leaves it alone, so the result still
    // follows the state: true for wsAllEnabled, false for wsClose.
    if (c.Handler == 1) wizard->OnEditingQuery = [](TObject*, bool&) {};
    // A handler can overrule the state: wsAllEnabled counts as editing, but the result is false.
    if (c.Handler == 2) wizard->OnEditingQuery = [](TObject*, bool& AEditing) { AEditing = false; };
    EXPECT_EQ(wizard->IsEditing(), c.Editing) << c.State << " " << c.Handler;
  }
}

TEST_F(ZclWizard, AFrameworkPageControlShowsTheActionsOfThePageGoneTo) {
  // The units are started here and ended in reverse order at the bottom, after the form with their
  // controls is gone.
  uVclPageControlInitialization();
  uZCLActionInitialization();
  uZCLControlBoxInitialization();
  uZvActionListControllerInitialization();
  uZvPageControlInitialization();
  {
    auto* zv = new TZvPageControl(form.get());
    zv->SetParent(form.get());
    zv->SetAlign(alClient);
    for (const char16_t* n : {u"tsA", u"tsB", u"tsC"}) {
      auto* s = new TZvTabSheet(form.get());
      s->SetName(n);
      s->SetPageControl(zv);
    }
    auto* list = new TActionList(form.get());
    for (const char16_t* n : {u"acA", u"acB", u"acC"}) {
      auto* a = new TZCLAction(form.get());
      a->SetName(n);
      a->SetCaption(n);
      // An action belongs to the sheet named by its category: the third letter of "acA" gives
      // "tsA".
      a->SetCategory(UnicodeString(u"ts") + n[2]);
      a->SetActionList(list);
    }
    auto* box = new TZvControlBox(form.get());
    box->SetParent(form.get());
    auto* controller = new TZvActionListController(form.get());
    controller->SetControlBox(box);
    controller->SetActionList(list);
    zv->SetActionListController(controller);
    wizard->SetNotebook(zv);
    wizard->Initialize(0);
    // Answers "?" unless exactly one control is shown, so a leftover action of the previous page
    // fails the comparison too. The control's name is "C" followed by the action's name.
    auto shown = [&] { return controller->Controls().Count() == 1 ? controller->Controls()[0]->Name() : u"?"; };
    EXPECT_EQ(shown(), u"CacA");
    wizard->Next();
    EXPECT_EQ(shown(), u"CacB");
    wizard->PushPage(2);
    EXPECT_EQ(shown(), u"CacC");
    // The path drives the actions as well: Back from the pushed page 2 shows those of page 1
    // again.
    wizard->Back();
    EXPECT_EQ(shown(), u"CacB");
    // Destroys the controls before their units are finalized. TearDown's own reset then finds an
    // empty pointer.
    form.reset();
  }
  uZvPageControlFinalization();
  uZvActionListControllerFinalization();
  uZCLControlBoxFinalization();
  uZCLActionFinalization();
  uVclPageControlFinalization();
}

TEST_F(ZclWizard, TheWizardAndTheBevelsPublishTheirSettings) {
  uZvWizardInitialization();
  uZCLComboBevelInitialization();
  auto make = [&](const char16_t* AClass) {
    TZvClassRef info = ZvFindClassInfoByName(AClass);
    EXPECT_NE(info, nullptr) << U8(AClass);
    // Without a class or a creator the instance is null, so the callers check it before they use
    // any property.
    return info && info->CreateOwned ? std::make_pair(info, info->CreateOwned(form.get())) : std::make_pair(info, nullptr);
  };
  // This is a second wizard made through the class registry; the fixture's own one is not touched.
  auto [wi, w] = make(u"TZvWizard");
  ASSERT_NE(dynamic_cast<TZvWizard*>(w), nullptr);
  const TZvPropInfo* message = wi->FindProp(u"CancelMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(message->IsStored(w));
  wi->FindProp(u"CancelMessage")->SetValue(w, Variant(u"Opravdu skončit?"));
  // Changing the message turns storage on, so only a text that differs from the built-in one is
  // kept with the form.
  EXPECT_TRUE(message->IsStored(w));
  EXPECT_EQ(wi->FindProp(u"CancelPrompt")->Default, Variant(true));
  wi->FindProp(u"CaptionNext")->SetValue(w, Variant(u"&Pokračovat"));
  // The published caption is passed straight on to the button instead of being kept apart from it.
  EXPECT_EQ(dynamic_cast<TZvWizard*>(w)->NextButton()->Caption(), u"&Pokračovat");
  ASSERT_NE(wi->FindProp(u"Notebook"), nullptr);
  auto [ti, t] = make(u"TZvWizardTitlePanel");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ti->FindProp(u"ImageIndex")->Default, Variant(-1));
  auto [bi, b] = make(u"TZvBevel");
  ASSERT_NE(dynamic_cast<TZvBevel*>(b), nullptr);
  // The enumeration is set by its ordinal: 1 becomes bvsVisibleInAllStyles.
  bi->FindProp(u"VisualStyle")->SetValue(b, Variant(1));
  EXPECT_EQ(dynamic_cast<TZvBevel*>(b)->VisualStyle(), bvsVisibleInAllStyles);
  auto [ci, cb] = make(u"TZvComboBevel");
  ASSERT_NE(dynamic_cast<TZvComboBevel*>(cb), nullptr);
  ci->FindProp(u"LabelCaption")->SetValue(cb, Variant(u"Údaje"));
  EXPECT_EQ(dynamic_cast<TZvComboBevel*>(cb)->Label()->Caption(), u"Údaje");
  EXPECT_EQ(ci->FindProp(u"LabelLayout")->Default, Variant(static_cast<int32_t>(tlCenter)));
}

TEST_F(ZclWizard, TheTitlePanelPlacesItsImage) {
  ASSERT_EQ(title->Image()->Width(), 32);
  EXPECT_EQ(title->Image()->ImageListName(), u"WizardImages");
  // The image is centred vertically and its distance from the right edge equals the one from the
  // top: 615 - 14 - 32 = 569.
  EXPECT_EQ(title->Image()->Left(), 569);
  EXPECT_EQ(title->Image()->Top(), 14);
  // Aligned to the top, the panel keeps the form's width.
  title->SetHeight(80);
  EXPECT_EQ(title->Image()->Left(), 615 - 24 - 32);
  // At height 80 the margin is (80 - 32) / 2 = 24, and the left edge moves in by the same amount.
  EXPECT_EQ(title->Image()->Top(), 24);
  EXPECT_EQ(title->PanelColor(), TZCLCustPanel::pcWizardWhite);
  SwitchMode("custom");
  // The panel picks its colour source in StyleChanged, so it has to be called after each switch of
  // the mode.
  title->StyleChanged();
  EXPECT_EQ(title->PanelColor(), TZCLCustPanel::pcStyleDefined);
  EXPECT_EQ(title->ColorStyleDefName(), u"acl_WizardTitlePanelBackColor");
  SwitchMode("off");
  title->StyleChanged();
  EXPECT_EQ(title->ColorStyleDefName(), u"");
}

TEST_F(ZclWizard, ThePictureOfAWizardPage) {
  auto* text = new TLabel(form.get());
  text->SetCaption(u"Vyberte soubor s výpisem.");
  text->SetBounds(20, 20, 300, 16);
  // The label sits on the second sheet, the one that Next opens below.
  text->SetParent(pages->Pages(1));
  Bind();
  wizard->Next();
  ZvExpectPicture(form.get(), "wizard-page");
}

// The wizard shown modally on a virtual display in a run with a user, who
// answers through the real keyboard (xdotool) while the modal loop waits.
class ZclWizardOnScreen : public ZclWizard {
 protected:
  void SetUp() override {
    ZclWizard::SetUp();
    // A fatal failure only leaves the base SetUp, so without this check the display would start
    // for a form that may not exist.
    if (HasFatalFailure()) return;
    Display = std::make_unique<TZvVirtualDisplay>();
    OLVAR_REQUIRE_DISPLAY(*Display);
    Run.Start();
    User.emplace();
  }
  void TearDown() override {
    // Run and User are started after the display check in SetUp, so they are stopped only if the
    // display came up.
    if (Display && Display->Started()) {
      // The acting thread uses the display and the test's locals, so it must have ended before
      // anything is taken down.
      Display->Join();
      // Destroying the form can change the active form, and the handler refers to locals of a test
      // that has already returned.
      Screen()->OnActiveFormChange = nullptr;
      // The form's window lives on the screen, so it goes before the screen is stopped.
      form.reset();
      ZvStopScreen();
      User.reset();
      Run.Stop();
    }
    Display.reset();
    ZclWizard::TearDown();
  }
  // Whether a window titled by APattern shows (AShown) or is gone within
  // three seconds.
  bool SoonShown(const std::string& APattern, bool AShown) {
    for (int i = 0; i < 30; ++i) {
      // The search returns 0 when it finds a window; comparing that with AShown lets one loop wait
      // for appearing as well as for vanishing.
      if ((Display->Xdotool({"search", "--onlyvisible", "--name", APattern}) == 0) == AShown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // A key on the window titled by APattern, given the keyboard first.
  void KeyOn(const std::string& APattern, const char* AKey) {
    Display->Xdotool({"search", "--onlyvisible", "--name", APattern, "windowfocus"});
    // The focus change takes effect some time after the request, and the key below goes to
    // whichever window has the focus then.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Display->Xdotool({"key", AKey});
  }
  // A run that went wrong must fail, not wait for ever: what still shows
  // is closed as the window manager would close it.
  static void CloseWhatStillShows() {
    for (HWND h : ZvTopLevelWindows())
      if (IsWindowVisible(h)) PostMessageW(h, WM_CLOSE, 0, 0);
  }
  std::unique_ptr<TZvVirtualDisplay> Display;
  TModalRun Run;
  // Optional so that the scope with a user can begin after Run.Start() and end before Run.Stop().
  std::optional<TZvInteractiveScope> User;
};

// Storno while the user is editing asks on the screen: "Ne" keeps the
// wizard open as it was, "Ano" ends it. Before, the question was answered
// by its default button unseen, and Storno seemed to do nothing.
TEST_F(ZclWizardOnScreen, StornoAsksTheUserNoKeepsTheWizardYesClosesIt) {
  Bind();
  // ShowModal refuses a form that is already visible.
  form->Hide();
  form->SetCaption(u"Průvodce");
  form->SetBounds(100, 100, form->Width(), form->Height());
  // Leaves the start page, so the page check at the end can tell a wizard that stayed from one
  // that was reset to page 0.
  wizard->Next();
  int cancels = 0;
  wizard->OnCancel = [&](TObject*) { ++cancels; };
  std::mutex lock;
  std::vector<std::string> questions;
  const TZCLMessageBoxForm* lastBox = nullptr;
  Screen()->OnActiveFormChange = [&](TObject*) {
    auto* box = dynamic_cast<TZCLMessageBoxForm*>(Screen()->ActiveForm());
    std::lock_guard<std::mutex> g(lock);
    // A box that becomes active repeatedly is logged once. When the wizard is active again lastBox
    // turns null, so the second question counts even if its form gets the same address.
    if (box && box != lastBox) questions.push_back(U8(box->Caption()) + ": " + U8(box->ScriptInfo.Text));
    lastBox = box;
  };
  const std::string wizardTitle = TZvVirtualDisplay::TitlePattern("Průvodce");
  const std::string question = TZvVirtualDisplay::TitlePattern("Potvrzení");
  // Written by the acting thread and read by the test, hence atomic.
  std::atomic<bool> askedFirst{false}, keptOpen{false}, askedAgain{false}, closed{false};
  // Has to be set up before ShowModal, which blocks this thread until the form closes.
  Display->ActWhenShown(wizardTitle, [&] {
    KeyOn(wizardTitle, "Escape");
    askedFirst = SoonShown(question, true);
    if (askedFirst) KeyOn(question, "Return");  // "Ne", the default button
    // Both halves are needed: the question must be gone and the wizard still there, since an
    // accepted question would vanish as well.
    keptOpen = askedFirst && SoonShown(question, false) && SoonShown(wizardTitle, true);
    KeyOn(wizardTitle, "Escape");
    askedAgain = SoonShown(question, true);
    if (askedAgain) KeyOn(question, "alt+a");  // "&Ano"
    closed = SoonShown(wizardTitle, false);
    // If the second answer did not work, the modal loop would wait for ever; closing the windows
    // lets the expectations below report it.
    if (!closed) CloseWhatStillShows();
  });
  const int result = form->ShowModal();
  // The flags are final only when the acting thread has ended, which may be after ShowModal
  // returns.
  Display->Join();
  EXPECT_TRUE(askedFirst) << "no question on the screen";
  EXPECT_TRUE(keptOpen) << "Ne did not keep the wizard open";
  EXPECT_TRUE(askedAgain) << "no question at the second Storno";
  EXPECT_TRUE(closed) << "Ano did not close the wizard";
  EXPECT_EQ(result, mrCancel);
  // Storno was pressed twice, but OnCancel fires only for the accepted question.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(Page(), 1) << "the wizard stayed where the user was";
  std::lock_guard<std::mutex> g(lock);
  EXPECT_EQ(questions, (std::vector<std::string>{"Potvrzení: Chcete ukončit průvodce?",
                                                 "Potvrzení: Chcete ukončit průvodce?"}));
  // The user answered, not the script.
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

}  // namespace
