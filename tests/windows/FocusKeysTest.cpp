// Focus changes and the key chain in the platform's order.
#include "WindowsFixture.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace {

class TKeyEdit : public TRecordingControl {
 public:
  explicit TKeyEdit(TComponent* AOwner) : TRecordingControl(AOwner) { fTabStop = true; }
};

// A control with an accelerator in its caption that clicks on Alt+key.
class TAccelButton : public TRecordingControl {
 public:
  using TRecordingControl::TRecordingControl;
  int Clicks = 0;
  void Dispatch(TMessage& M) override {
    if (M.Msg == CM_DIALOGCHAR && IsAccel(static_cast<uint16_t>(M.WParam), Caption())) {
      ++Clicks;
      M.Result = 1;
      return;
    }
    TRecordingControl::Dispatch(M);
  }
};

class FocusKeysTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    form = new TForm(nullptr);
    form->SetName(u"F");
    form->SetBounds(0, 0, 400, 300);
    a = new TKeyEdit(form);
    a->SetName(u"A");
    a->SetBounds(10, 10, 100, 20);
    a->SetParent(form);
    b = new TKeyEdit(form);
    b->SetName(u"B");
    b->SetBounds(10, 40, 100, 20);
    b->SetParent(form);
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    WindowsTest::TearDown();
  }
  std::map<HWND, std::string> Names() { return {{a->Handle(), "A"}, {b->Handle(), "B"}, {form->Handle(), "F"}}; }
  TForm* form = nullptr;
  TKeyEdit* a = nullptr;
  TKeyEdit* b = nullptr;
};

const std::map<UINT, std::string> kFocusMsgs = {
    {CM_EXIT, "CM_EXIT"}, {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {CM_ENTER, "CM_ENTER"}};

TEST_F(FocusKeysTest, TabMovesFocusWithMessagesInThePlatformOrder) {
  a->SetFocus();
  ZvPump();
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(form->ActiveControl(), a);
  EXPECT_EQ(Screen()->ActiveControl(), a);
  int changes = 0;
  Screen()->OnActiveControlChange = [&](TObject*) { ++changes; };
  ZvSetMessageLogging(true);
  ZvSimulateKey(VK_TAB);
  EXPECT_EQ(Trace(kFocusMsgs, Names()), "CM_EXIT(A) WM_KILLFOCUS(A) WM_SETFOCUS(B) CM_ENTER(B)");
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(Screen()->ActiveControl(), b);
  EXPECT_EQ(changes, 1);
  // Shift+Tab goes back, and the order wraps.
  ZvSimulateKey(VK_TAB, 1);
  EXPECT_TRUE(a->Focused());
  ZvSimulateKey(VK_TAB);
  ZvSimulateKey(VK_TAB);
  EXPECT_TRUE(a->Focused());
  Screen()->OnActiveControlChange = nullptr;
}

// The focus moving between a control and one inside it (a grid and its
// in-place editor) neither leaves nor enters the outer one: a grid whose
// OnEnter starts an edit that hides the editor would otherwise enter
// itself again for ever.
TEST_F(FocusKeysTest, FocusBetweenAControlAndOneInsideItLeavesAndEntersOnlyTheInner) {
  auto* editor = new TKeyEdit(form);
  editor->SetName(u"E");
  editor->SetBounds(5, 2, 50, 16);
  editor->SetParent(a);
  a->SetFocus();
  ZvPump();
  auto names = Names();
  names[editor->Handle()] = "E";
  ZvSetMessageLogging(true);
  editor->SetFocus();
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(Trace(kFocusMsgs, names),
            "WM_KILLFOCUS(A) WM_SETFOCUS(E) CM_ENTER(E) "
            "CM_EXIT(E) WM_KILLFOCUS(E) WM_SETFOCUS(A) "
            "CM_EXIT(A) WM_KILLFOCUS(A) WM_SETFOCUS(B) CM_ENTER(B)");
  EXPECT_TRUE(b->Focused());
}

// A form whose designer chose no control gives the focus to its first in
// tab order when it is shown, off the desktop as on it, passing by one
// that cannot take it.
TEST_F(FocusKeysTest, AShownFormFocusesItsFirstControlInTabOrder) {
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(form->ActiveControl(), a);
  for (bool firstDisabled : {false, true}) {
    SCOPED_TRACE(firstDisabled);
    TForm other(nullptr);
    other.SetBounds(20, 20, 200, 100);
    TKeyEdit* edits[3];
    for (TKeyEdit*& e : edits) {
      e = new TKeyEdit(&other);
      e->SetParent(&other);
    }
    edits[2]->SetTabOrder(0);
    edits[2]->SetEnabled(!firstDisabled);
    other.Show();
    ZvPump();
    TKeyEdit* const expected = firstDisabled ? edits[0] : edits[2];
    EXPECT_TRUE(expected->Focused());
    EXPECT_EQ(other.ActiveControl(), expected);
  }
}

TEST_F(FocusKeysTest, TabOrderAndRefusedFocus) {
  form->SetActiveControl(nullptr);  // A, the first control, had the focus
  b->SetTabOrder(0);
  EXPECT_EQ(form->FindNextControl(nullptr, true, true, false), b);
  EXPECT_EQ(form->FindNextControl(b, true, true, false), a);
  a->SetEnabled(false);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_EQ(form->FindNextControl(b, true, true, false), nullptr);
  EXPECT_THROW(form->SetActiveControl(a), EInvalidOperation);
  form->SelectFirst();
  EXPECT_TRUE(b->Focused());
  TForm other(nullptr);
  EXPECT_THROW(other.SetActiveControl(b), EInvalidOperation);
}

TEST_F(FocusKeysTest, KeyPreviewFormSeesKeyDownBeforeTheControl) {
  std::vector<std::string> order;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) { order.push_back("form " + std::to_string(k)); };
  a->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) { order.push_back("A " + std::to_string(k)); };
  a->SetFocus();
  ZvSimulateKey('X');
  EXPECT_EQ(order, (std::vector<std::string>{"form 88", "A 88"}));
  // The form may swallow the key.
  order.clear();
  form->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) { k = 0; };
  ZvSimulateKey('X');
  EXPECT_TRUE(order.empty());
}

TEST_F(FocusKeysTest, EnterNotWantedReachesTheFormAndWantedStays) {
  a->SetFocus();
  std::vector<WPARAM> dialogKeys;
  TRecordingControl* spy = new TRecordingControl(form);
  spy->SetParent(form);
  spy->OnMessage = [&](TMessage& M) {
    if (M.Msg == CM_DIALOGKEY) dialogKeys.push_back(M.WParam);
    return false;
  };
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(dialogKeys, (std::vector<WPARAM>{VK_RETURN}));
  EXPECT_EQ(a->Count(CM_CHILDKEY), 1);
  EXPECT_EQ(a->Count(CM_WANTSPECIALKEY), 1);
  // A control that wants all keys keeps Enter.
  a->DlgCode = DLGC_WANTALLKEYS;
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(dialogKeys.size(), 1u);
  EXPECT_GE(a->Count(WM_CHAR), 1);
}

TEST_F(FocusKeysTest, AltAndAcceleratorReachesDialogChar) {
  auto* button = new TAccelButton(form);
  button->SetParent(form);
  button->SetCaption(u"&Next");
  auto* other = new TAccelButton(form);
  other->SetParent(form);
  other->SetCaption(u"Save && &Close");
  a->SetFocus();
  ZvSimulateKey('N', 2);
  EXPECT_EQ(button->Clicks, 1);
  EXPECT_GE(button->Count(CM_DIALOGCHAR), 1);
  ZvSimulateKey('C', 2);
  EXPECT_EQ(other->Clicks, 1);
  // "&&" is a literal ampersand, no accelerator.
  EXPECT_FALSE(IsAccel('S', u"Save && &Close"));
  EXPECT_TRUE(IsAccel('c', u"Save && &Close"));
}

TEST_F(FocusKeysTest, ShortcutsGoThroughTheFormFirst) {
  int hits = 0;
  form->OnShortCut = [&](uint16_t k, TShiftState s, bool& handled) {
    if (k == 'S' && (s & 4)) ++hits, handled = true;
  };
  a->SetFocus();
  ZvSimulateKey('S', 4);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(a->Count(WM_KEYDOWN), 0);
}

TEST_F(FocusKeysTest, AltF4ClosesAModalFormWithCancel) {
  TForm dialog(nullptr);
  auto* edit = new TKeyEdit(&dialog);
  edit->SetParent(&dialog);
  ZvSetModalHook([&](TCustomForm* f) {
    EXPECT_EQ(f, &dialog);
    edit->SetFocus();
    ZvSimulateKey(VK_F4, 2);
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_FALSE(dialog.Visible());
}

// A headless modal form that refuses to close still ends: cancelled, its
// OnClose told, and the refusal written to the modal log.
TEST_F(FocusKeysTest, ARefusingModalFormEndsCancelledAndSaysWhy) {
  struct {
    bool Answer;
    const char* Log;
  } cases[] = {{true, "Dialog: no answer, closed as cancelled; OnCloseQuery refused"},
               {false, "Dialog: no answer, closed as cancelled"}};
  for (auto& c : cases) {
    ZvClearModalLog();
    TForm dialog(nullptr);
    dialog.SetName(u"Dialog");
    int queries = 0, closes = 0;
    dialog.OnCloseQuery = [&](TObject*, bool& can) {
      ++queries;
      can = false;
    };
    dialog.OnClose = [&](TObject*, TCloseAction& action) {
      ++closes;
      EXPECT_EQ(dialog.ModalResult(), mrCancel);
      action = caNone;  // ignored: the loop cannot wait for input
    };
    ZvSetModalHook([&](TCustomForm* f) {
      if (c.Answer) f->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(queries, c.Answer ? 1 : 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ZvModalLog(), std::vector<std::string>{c.Log});
  }
}

}  // namespace

// Disabling the focused edit, or the panel it stands in, takes the keys
// from it: typed on, they reach no disabled control; enabled again and
// clicked, the edit takes them.
TEST_F(FocusKeysTest, KeysTypedAfterTheFocusedEditOrItsPanelIsDisabledReachNoDisabledControl) {
  for (bool panelDisabled : {false, true}) {
    SCOPED_TRACE(panelDisabled);
    auto* panel = new TPanel(form);
    panel->SetBounds(150, 10, 200, 100);
    panel->SetParent(form);
    auto* edit = new TEdit(form);
    edit->SetBounds(10, 10, 100, 20);
    edit->SetParent(panel);
    ZvPump();
    edit->SetFocus();
    ZvPump();
    ZvSimulateText(u"a");
    TControl* disabled = panelDisabled ? static_cast<TControl*>(panel) : edit;
    disabled->SetEnabled(false);
    ZvPump();
    EXPECT_FALSE(edit->Focused());
    ZvSimulateText(u"bc");
    ZvSimulateKey(VK_BACK);
    EXPECT_EQ(edit->Text(), u"a");
    disabled->SetEnabled(true);
    const TPoint at = edit->ClientToScreen(TPoint{50, 5});
    ZvSimulateClick(at.X, at.Y);
    edit->SetSelStart(1);
    ZvSimulateText(u"d");
    EXPECT_EQ(edit->Text(), u"ad");
    delete panel;
  }
}
