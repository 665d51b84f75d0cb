// The data-aware memo: blobs loaded on demand, protected and plain fields,
// its keys, PasteText and its hook's frame.
#include "TextCtrlsFixture.h"

namespace {

class MemoTest : public TextCtrlsTest {
 protected:
  // AutoDisplay is set before binding, so it already applies to the first value shown. An empty
  // field name gives an unbound memo.
  TZvMemo* Memo(const UnicodeString& AField, bool AAutoDisplay = true) {
    auto* m = Place<TZvMemo>(10, 10, 200, 80);
    m->SetAutoDisplay(AAutoDisplay);
    if (!AField.empty()) Bind(m, AField);
    return m;
  }
};

TEST_F(MemoTest, ABlobWithoutAutoDisplayShowsItsLabelUntilLoaded) {
  auto* m = Memo(u"Note", false);
  EXPECT_EQ(m->Text(), u"(Poznámka)");
  EXPECT_FALSE(m->MemoLoaded());
  m->SetFocus();
  ZvPump();
  // While only the label is shown, a letter must neither change it nor put the record into edit
  // mode, or the label could end up as data.
  ZvSimulateText(u"x");
  EXPECT_EQ(m->Text(), u"(Poznámka)") << "typing does nothing";
  EXPECT_EQ(table->State(), dsBrowse);
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(m->Text(), u"první\r\ndruhá") << "Enter loads";
  EXPECT_TRUE(m->MemoLoaded());

  auto* dbl = Memo(u"Note", false);
  dbl->Perform(WM_LBUTTONDBLCLK, 0, MakeLParam(5, 5));
  EXPECT_EQ(dbl->Text(), u"první\r\ndruhá") << "a double click loads";
  auto* later = Memo(u"Note", false);
  // The change of the setting loads the blob by itself, without a key or a click.
  later->SetAutoDisplay(true);
  EXPECT_TRUE(later->MemoLoaded()) << "AutoDisplay false to true loads";
}

TEST_F(MemoTest, APlainFieldShowsItsDisplayTextUnfocusedAndItsEditTextFocused) {
  auto* count = table->FieldByName(u"Count");
  // Gives the two texts of one value: 7 ks for display and plain 7 for editing, so the memo's text
  // tells which one it asked for.
  count->OnGetText = [](TField* F, UnicodeString& Text, bool ADisplay) {
    Text = ADisplay ? u"7 ks" : F->AsString();
  };
  auto* m = Memo(u"Count");
  EXPECT_EQ(m->Text(), u"7 ks");
  m->SetFocus();
  ZvPump();
  EXPECT_EQ(m->Text(), u"7");
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(m->Text(), u"7 ks");
}

TEST_F(MemoTest, ProtectedAndUnreadableBlobs) {
  auto* secret = Memo(u"SecretNote");
  EXPECT_EQ(secret->Lines()->Text(), u"*****\r\n") << "the stars as the lines";
  // The stars do not count as a loaded blob, and neither does the error text shown further down.
  EXPECT_FALSE(secret->MemoLoaded());
  secret->CorrectDataProtectionAccessible();
  EXPECT_TRUE(secret->ReadOnly());

  // Set before the next memo is bound, since binding with AutoDisplay on reads the blob at once.
  table->FailBlobReads = true;
  auto* broken = Memo(u"Note");
  EXPECT_EQ(broken->Text(), u"(Obsah nelze přečíst)");
  EXPECT_FALSE(broken->MemoLoaded());
}

TEST_F(MemoTest, KeysEscapeCtrlAAndARefusedCharacter) {
  auto* m = Memo(u"Count");
  m->SetFocus();
  ZvPump();
  // The caret is put behind the 7. With nothing typed, Escape has nothing to undo and must leave
  // it there.
  m->SetSelStart(1);
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(m->Text(), u"7");
  EXPECT_EQ(m->SelStart(), 1) << "no reset, no selection";
  // 4 is Ctrl and 1 adds Shift. The shortcut has to match exactly, so the extra Shift keeps it
  // from selecting.
  ZvSimulateKey(u'A', 4 | 1);
  EXPECT_EQ(m->SelLength(), 0) << "Ctrl+Shift+A selects nothing";
  ZvSimulateKey(u'A', 4);
  EXPECT_EQ(m->SelLength(), 1) << "Ctrl+A selects all";
  // Drops the selection left by Ctrl+A, so that the 3 is added after the 7 and does not replace
  // it.
  m->SetSelStart(1);
  ZvClearBeepLog();
  ZvSimulateText(u"x");
  EXPECT_EQ(m->Text(), u"7");
  EXPECT_EQ(ZvBeepLog().size(), 1u);
  ZvSimulateText(u"3");
  EXPECT_EQ(m->Text(), u"73");
  EXPECT_EQ(table->State(), dsEdit);
  // The typed 73 has only put the record into edit mode so far; leaving the memo passes it to the
  // field, without a post.
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(table->FieldByName(u"Count")->AsInteger(), 73) << "written on leaving";
}

TEST_F(MemoTest, PasteTextReplacesTheSelection) {
  auto* m = Memo(u"");
  m->SetText(u"abcdef");
  m->SetSelStart(3);
  m->SetSelLength(0);
  m->PasteText(u"12345");
  EXPECT_EQ(m->Text(), u"abc12345def");
  // The caret ends behind the inserted text: 3 characters before it plus 5 pasted make 8.
  EXPECT_EQ(m->SelStart(), 8);
  EXPECT_EQ(m->SelLength(), 0);
  m->SelectAll();
  m->PasteText(u"nové");
  EXPECT_EQ(m->Text(), u"nové");
}

// A field that takes no value refuses a paste, Delete and Shift+Insert,
// also while another field has put the record into edit mode: the memo
// shows the stored text and can be left.
TEST_F(MemoTest, AReadOnlyFieldRefusesPastesAndDeletesAndTheMemoCanBeLeft) {
  // The restriction is on the field; the memo itself is not set to read-only, so it has to ask the
  // field before each change.
  table->FieldByName(u"Note")->SetReadOnly(true);
  auto* m = Memo(u"Note");
  Clipboard()->SetAsText(u"vloženo");
  // The second round starts with the record in edit mode, where the state of the record alone no
  // longer prevents a change.
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    if (editing) table->Edit();
    m->SetFocus();
    ZvPump();
    m->SelectAll();
    m->PasteText(u"nové");
    EXPECT_EQ(m->Text(), u"první\r\ndruhá") << "PasteText";
    // Selected anew before Delete, so a deletion that got through would empty the whole memo.
    m->SelectAll();
    ZvSimulateKey(VK_DELETE);
    EXPECT_EQ(m->Text(), u"první\r\ndruhá") << "Delete";
    ZvSimulateKey(VK_INSERT, ssShift);
    ZvPump();
    EXPECT_EQ(m->Text(), u"první\r\ndruhá") << "Shift+Insert";
    EXPECT_EQ(table->State(), editing ? dsEdit : dsBrowse);
    ExpectFocusMovesTo(other);
  }
  // Closes the edit from the second round; the stored text must come through it unchanged.
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Note")->AsString(), u"první\r\ndruhá");
}

TEST_F(MemoTest, TheFrameFollowsFocusBorderAndState) {
  SwitchMode("custom");
  auto* m = Memo(u"");
  m->SetFocus();
  ZvPump();
  EXPECT_EQ(TZCLCustMemoStyleHook::FrameColorName(m), u"acl_EditFocusFrame");
  TZvRecordingCanvas canvas(m->Width(), m->Height(), clBtnFace);
  ZvPaintControl(m, canvas);
  // The second row of pixels, away from the corners, is where the frame is drawn. The same point
  // is read again once the border is off.
  EXPECT_EQ(canvas.GetPixel(50, 1), ColorToRGB(Named(u"acl_EditFocusFrame")));
  m->SetBorderStyle(TFormBorderStyle::bsNone);
  TZvRecordingCanvas plain(m->Width(), m->Height(), clBtnFace);
  ZvPaintControl(m, plain);
  EXPECT_NE(plain.GetPixel(50, 1), ColorToRGB(Named(u"acl_EditFocusFrame"))) << "no rounded frame";

  auto* ro = Memo(u"");
  ro->SetReadOnly(true);
  ro->SetFocus();
  ZvPump();
  EXPECT_TRUE(ro->Focused()) << "a read-only memo still takes the focus";
  EXPECT_TRUE(ro->Enabled());
  // Read-only outranks the focus: the memo has the focus, yet its frame uses the disabled colour.
  EXPECT_EQ(TZCLCustMemoStyleHook::FrameColorName(ro), u"acl_EditFrameDisabled");
  auto* hook = dynamic_cast<TZCLCustMemoStyleHook*>(TStyleEngine::FindHook(ro));
  ASSERT_TRUE(hook);
  // Tells the hook to work out its colours again, so the brush read next reflects the read-only
  // state.
  ro->Perform(CM_COLORCHANGED);
  EXPECT_EQ(hook->BrushColor(), StyleServices()->GetStyleColor(scEditDisabled));
  TZvRecordingCanvas disabled(ro->Width(), ro->Height(), clBtnFace);
  ZvPaintControl(ro, disabled);
  EXPECT_EQ(disabled.GetPixel(50, 50), ColorToRGB(StyleServices()->GetStyleColor(scEditDisabled)));
}

}  // namespace
