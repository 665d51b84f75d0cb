// The colour dialog over the modal routine (the refusal of a run without a
// user inside the profiler scope, a scripted choice) and the assistant
// balloon: its list, its pages of five, the page buttons' posted message
// and the topics' help requests.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "ProfilerSupport.h"
#include "StringList.h"
#include "ZRLMessageBox.h"
#include "fAssistant.h"
#include "iZCLDialogs.h"
#include "uInteractiveACe.h"
#include "uZCLColorDialog.h"

namespace {

// Runs the colour dialog and the assistant form without a person at the screen: ZvSetModalHook
// installs a function that gets the form at the point where it would wait, and the hook clicks its
// buttons. Results are then read from the dialog object, the help log or the form's components.
// The hook and the assistant's entry list outlive a single test, so the fixtures put them back.
class ZclColorDialog : public ZclBoxesTest {
 protected:
  void TearDown() override {
    // The tests' hooks capture locals by reference; one left installed would write to a dead stack
    // frame in the next modal run.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZclBoxesTest::TearDown();
  }
};

TEST_F(ZclColorDialog, ARunWithoutAUserRefusesInsideTheProfilerScope) {
  TProfilerSeams seams;
  TProfilerRig rig;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvProfilerACe::IID, rig.Ace);
  internals->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  // Execute looks for a user through the application context, so the setting has to be made on the
  // extension registered there.
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  rig.Ace->Start();
  bool shown = false;
  ZvSetModalHook([&](TCustomForm*) { shown = true; });
  {
    TZvColorDialog dialog(nullptr);
    EXPECT_THROW(dialog.Execute(), ECannotShowWindow);
  }
  // The hook did not run, so the refusal comes before the form goes modal.
  EXPECT_FALSE(shown);
  rig.Ace->Stop();
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  // Execute was left by an exception, yet both counts of its scope are 1.
  EXPECT_EQ(rig.ScopeCounts("ZCLCustColorDialog/Execute"), std::make_pair(1, 1));
  // The context still holds the non-interactive extension; a new one keeps that setting from later
  // tests.
  DisposeAppContext();
  CreateAppContext();
}

TEST_F(ZclColorDialog, AScriptedChoiceSetsTheColour) {
  auto owner = ZclMakeForm(300, 200);
  TZvColorDialog dialog(nullptr);
  dialog.SetColor(TColorDialog::BasicColors()[8]);
  TForm* parentSeen = nullptr;
  int preselected = -1;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TZvColorDialogForm*>(f);
    // A failed ASSERT returns from the lambda only, not from the test.
    ASSERT_NE(form, nullptr);
    preselected = form->SelectedSwatch();
    parentSeen = dynamic_cast<TForm*>(owner.get());
    form->Swatch(20)->Click();
    form->OkButton()->Click();
  });
  EXPECT_TRUE(dialog.Execute(owner.get()));
  EXPECT_EQ(preselected, 8);
  EXPECT_EQ(dialog.Color(), TColorDialog::BasicColors()[20]);
  EXPECT_EQ(dialog.ModalParentForm(), owner.get());
  // Cancelled: the colour stays.
  ZvSetModalHook([](TCustomForm* f) {
    auto* form = dynamic_cast<TZvColorDialogForm*>(f);
    form->Swatch(3)->Click();
    form->CancelButton()->Click();
  });
  // Swatch 3 was clicked before Cancel, so the colour still being number 20 shows that a click
  // alone does not reach the dialog's Color.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), TColorDialog::BasicColors()[20]);
  EXPECT_NE(parentSeen, nullptr);
}

TEST_F(ZclColorDialog, ThePictureOfTheDialog) {
  TZvColorDialogForm form(nullptr, TColorDialog::BasicColors()[12], std::array<TColor, 16>{
      clWhite, clWhite, static_cast<TColor>(0x336699), clWhite, clWhite, clWhite, clWhite, clWhite,
      clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite});
  form.Show();
  ZvExpectPicture(&form, "color-dialog");
}

class ZclAssistant : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    // The entry list is shared by all callers, so it is emptied on both sides of each test.
    ZvAssistantClear();
    Application()->HelpLog.clear();
  }
  void TearDown() override {
    ZvAssistantClear();
    ZvSetModalHook(&ZvScriptedModalHook);
    ZclBoxesTest::TearDown();
  }
  // N entries straight into the list: adding keeps ten, the pages take more.
  static void Fill(int N) {
    // An entry is a "caption=help context" string: Fill(12) gives "Téma 1=101" to "Téma 12=112".
    for (int i = 1; i <= N; ++i) ZvAssistantEntries().Add(u"Téma " + IntToStr(i) + u"=" + IntToStr(100 + i));
  }
  // The captions and tags of the page's buttons, in creation order.
  static std::vector<std::pair<UnicodeString, NativeInt>> PageButtons(TAssistantForm& AForm) {
    std::vector<std::pair<UnicodeString, NativeInt>> r;
    // Components 0 and 1 are the form's own bevel and cancel button, so the page's buttons start
    // at 2.
    for (int i = 2; i < AForm.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TZvOffice97Button*>(AForm.Components(i)))
        r.emplace_back(b->Caption(), b->ControlType() == TZvOffice97Button::ctTopic ? b->HelpContext() : b->Tag());
    return r;
  }
};

TEST_F(ZclAssistant, TheListKeepsTheTenNewestOnce) {
  // Eleven adds against a limit of ten: the newest goes to the front and T1 drops off the end.
  for (int i = 1; i <= 11; ++i) ZvAssistantAddText(u"T" + IntToStr(i), i);
  TStringList& list = ZvAssistantEntries();
  ASSERT_EQ(list.Count(), 10);
  EXPECT_EQ(list[0], u"T11=11");
  EXPECT_EQ(list[9], u"T2=2");
  // A caption already listed is neither updated nor moved: T5 keeps 5, and T11 stays in front.
  ZvAssistantAddText(u"T5", 999);
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(list.Values(u"T5"), u"5");
  EXPECT_EQ(list[0], u"T11=11");
}

TEST_F(ZclAssistant, TwelveEntriesMakeThreePages) {
  Fill(12);
  TAssistantForm form(nullptr);
  using P = std::vector<std::pair<UnicodeString, NativeInt>>;
  // The argument is the index of the first entry, not a page number: 0 shows entries 0 to 4, and
  // the next button carries 5.
  form.BuildPage(0);
  EXPECT_EQ(PageButtons(form), (P{{u"Téma 1", 101}, {u"Téma 2", 102}, {u"Téma 3", 103}, {u"Téma 4", 104},
                                  {u"Téma 5", 105}, {u"Zobrazit další...", 5}}));
  form.BuildPage(5);
  EXPECT_EQ(PageButtons(form), (P{{u"Zobrazit předchozí...", 0}, {u"Téma 6", 106}, {u"Téma 7", 107},
                                  {u"Téma 8", 108}, {u"Téma 9", 109}, {u"Téma 10", 110}, {u"Zobrazit další...", 10}}));
  int h = form.BuildPage(10);
  EXPECT_EQ(PageButtons(form), (P{{u"Zobrazit předchozí...", 5}, {u"Téma 11", 111}, {u"Téma 12", 112}}));
  // Rows: the previous button, two topics, each 10 apart; the height holds a further row.
  auto* last = dynamic_cast<TZvOffice97Button*>(form.Components(form.ComponentCount() - 1));
  EXPECT_EQ(h, last->Top() + last->Height() + 10 + last->Height());
  // Two fixed components, the previous button and two topics; the seven buttons of the page before
  // are gone.
  EXPECT_EQ(form.ComponentCount(), 5);  // the bevel and the cancel button stay
  TAssistantForm empty(nullptr);
  ZvAssistantClear();
  // The list is read when the page is built, so clearing it after the form was constructed still
  // counts.
  EXPECT_EQ(empty.BuildPage(0), 30);
}

TEST_F(ZclAssistant, APageButtonPostsAndTheFormRebuildsAfterThePump) {
  Fill(12);
  TAssistantForm form(nullptr);
  // The page button posts a message, which needs an existing window handle to go to.
  form.HandleNeeded();
  form.BuildPage(0);
  auto* next = dynamic_cast<TZvOffice97Button*>(form.Components(form.ComponentCount() - 1));
  ASSERT_EQ(next->ControlType(), TZvOffice97Button::ctNext);
  // Building a page frees the old buttons, so doing it inside Click would destroy the button whose
  // handler is running; the posted message puts it off.
  next->Click();
  // Not yet: the clicked button still exists.
  EXPECT_EQ(dynamic_cast<TZvOffice97Button*>(form.Components(2))->Caption(), u"Téma 1");
  ZvPump();
  EXPECT_EQ(dynamic_cast<TZvOffice97Button*>(form.Components(2))->Caption(), u"Zobrazit předchozí...");
}

TEST_F(ZclAssistant, TopicsAskForTheirHelp) {
  ZvAssistantAddText(u"Obsah", -1);
  ZvAssistantAddText(u"Příkazy", 4711);
  auto owner = ZclMakeForm(300, 200);
  auto* tool = new TPanel(owner.get());
  tool->SetBounds(10, 10, 24, 24);
  tool->SetParent(owner.get());
  // The newest entry comes first, so pick 0 is "Příkazy" and pick 1 is "Obsah", the order the help
  // log is checked in.
  for (int pick : {0, 1}) {
    ZvSetModalHook([&](TCustomForm* f) {
      auto* form = dynamic_cast<TAssistantForm*>(f);
      ASSERT_NE(form, nullptr);
      // BuildPage returns the height it needs, and the shown form must already have that client
      // height.
      EXPECT_EQ(form->ClientHeight(), form->BuildPage(0));
      dynamic_cast<TZvOffice97Button*>(form->Components(2 + pick))->Click();
    });
    EXPECT_FALSE(ZvShowAssistant(tool));
  }
  // A context of -1 asks for the help contents, while 4711 is passed on as a context.
  EXPECT_EQ(Application()->HelpLog, (std::vector<std::pair<UINT, NativeInt>>{{HELP_CONTEXT, 4711}, {HELP_CONTENTS, 0}}));
}

TEST_F(ZclAssistant, ThePictureOfTwelveEntries) {
  Fill(12);
  TAssistantForm form(nullptr);
  // Index 5 is the middle page, the one with both page buttons; its height has to be applied by
  // the caller.
  form.SetClientSize(form.ClientWidth(), form.BuildPage(5));
  form.Show();
  ZvExpectPicture(&form, "assistant-balloon");
}

}  // namespace
