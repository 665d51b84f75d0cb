// The single-line edit and the memo: selection, undo, read-only, clipboard
// messages, keys, notifications, margins, caret and painting per mode.
#include <algorithm>

#include "EditsFixture.h"
#include "Styles.h"

namespace {

// Looks for a fragment anywhere in the recorded calls, so order and number of the calls are not
// checked.
bool CallsHave(const TZvRecordingCanvas& C, const std::string& APart) {
  return std::any_of(C.Calls.begin(), C.Calls.end(), [&](const std::string& l) { return l.find(APart) != std::string::npos; });
}

}  // namespace

TEST_F(EditsTest, SetSelOrdersAndClampsPositions) {
  auto* e = Add<TEdit>(10, 10, 120, 21, false);
  e->SetText(u"Hello world");
  // End is exclusive: 2 to 5 covers three characters, and the text's length of 11 is the highest
  // position.
  struct Case {
    int Start, End;
    std::pair<int, int> Expected;
  } cases[] = {
      {5, 2, {2, 5}},     // start above end
      {0, -1, {0, 11}},   // everything
      {3, 100, {3, 11}},  // clamped to the text
      {4, 4, {4, 4}},     // caret only
  };
  for (auto& c : cases) {
    e->Perform(EM_SETSEL, static_cast<WPARAM>(c.Start), c.End);
    EXPECT_EQ(Sel(e), c.Expected) << c.Start << "," << c.End;
  }
  // The order given is lost in the answer, which is sorted, but not in the caret: it goes to 2,
  // where a following Shift+arrow would move it.
  e->Perform(EM_SETSEL, 5, 2);
  EXPECT_EQ(e->Perform(EM_GETSEL), (5 << 16) | 2) << "start low, end high";
  EXPECT_EQ(e->SelText(), u"llo");
  EXPECT_EQ(e->EditCore().Caret(), 2) << "the caret at the end given";
  // A start of -1 collapses to the caret rather than to the end of the old selection, hence 2 and
  // not 5.
  e->Perform(EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Sel(e), std::make_pair(2, 2)) << "-1 drops the selection, the caret stays";
}

TEST_F(EditsTest, TypingIsOneUndoAndUndoTwiceRedoes) {
  auto* e = Add<TEdit>(10, 10, 120, 21);
  int changes = 0;
  e->OnChange = [&](TObject*) { ++changes; };
  e->SetText(u"Hello");
  // Setting the text from code does run OnChange, though it neither marks the edit modified nor
  // can be undone.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(e->Modified());
  EXPECT_FALSE(e->CanUndo()) << "text from code leaves nothing to undo";
  ZvSimulateKey(VK_END);
  ZvSimulateText(u" you");
  EXPECT_EQ(e->Text(), u"Hello you");
  EXPECT_TRUE(e->Modified());
  // One from SetText plus four for the characters of " you". Codes was not cleared, so it also
  // holds all five.
  EXPECT_EQ(changes, 5) << "one change a key";
  EXPECT_EQ(form->Codes, std::vector<UINT>(5, EN_CHANGE)) << "each through the parent's WM_COMMAND";
  EXPECT_EQ(form->Senders.front(), e->Handle());

  ASSERT_TRUE(e->CanUndo());
  e->Perform(EM_UNDO);
  EXPECT_EQ(e->Text(), u"Hello") << "one undo restores the text before the typing";
  // There is one undo level, and undoing swaps it with the present text, so a second undo brings
  // the typing back.
  e->Perform(EM_UNDO);
  EXPECT_EQ(e->Text(), u"Hello you") << "undo of the undo";
  EXPECT_EQ(GetWindowTextW(e->Handle()), u"Hello you") << "the window text follows";

  // Another kind of change starts a new undo step.
  ZvSimulateKey(VK_BACK);
  ZvSimulateText(u"!");
  e->Undo();
  EXPECT_EQ(e->Text(), u"Hello yo");
}

TEST_F(EditsTest, ReadOnlyEditRefusesChangesButCopies) {
  auto* e = Add<TEdit>(10, 10, 120, 21);
  e->SetText(u"fixed");
  form->Codes.clear();
  // This text marks the clipboard: if the cut below wrote anything, the check for "pasted" would
  // fail.
  Clipboard()->SetAsText(u"pasted");
  e->SetReadOnly(true);
  EXPECT_TRUE(GetWindowLongPtrW(e->Handle(), GWL_STYLE) & ES_READONLY);
  // With all of the text selected, each of the following calls would have something to remove if
  // the edit let it.
  e->SelectAll();
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"fixed") << "paste into a read-only edit changes nothing";
  ZvSimulateText(u"x");
  ZvSimulateKey(VK_DELETE);
  ZvSimulateKey(VK_BACK);
  e->CutToClipboard();
  e->ClearSelection();
  EXPECT_EQ(e->Text(), u"fixed");
  EXPECT_EQ(Clipboard()->AsText(), u"pasted") << "cut did not take the text";
  EXPECT_FALSE(e->Modified());
  EXPECT_TRUE(form->Codes.empty());
  e->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"fixed");
  e->SetReadOnly(false);
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"fixed");  // the same text pasted over the selection
  // The text looks the same, but replacing the selection still counts as an edit. Reading the text
  // alone doesn't tell whether a paste took place.
  EXPECT_TRUE(e->Modified());
}

TEST_F(EditsTest, ClipboardMessagesLimitAndFailure) {
  auto* e = Add<TEdit>(10, 10, 120, 21);
  e->SetText(u"abcdef");
  // Positions 1 to 3 hold "bc". Cutting leaves "adef", whose end is 4, and pasting there gives
  // "adefbc".
  e->Perform(EM_SETSEL, 1, 3);
  e->Perform(WM_CUT);
  EXPECT_EQ(e->Text(), u"adef");
  EXPECT_EQ(Clipboard()->AsText(), u"bc");
  e->Perform(EM_SETSEL, 4, 4);
  e->Perform(WM_PASTE);
  EXPECT_EQ(e->Text(), u"adefbc");

  // A single-line edit takes the first line; the limit cuts the rest.
  Clipboard()->SetAsText(u"12345\r\nsecond");
  e->SetText(u"");
  e->SetMaxLength(3);
  e->Perform(WM_PASTE);
  EXPECT_EQ(e->Text(), u"123");
  // A limit of 0 means none. The caret stands after "123", so the whole first line is added behind
  // it.
  e->SetMaxLength(0);
  e->Perform(WM_PASTE);
  EXPECT_EQ(e->Text(), u"12312345");

  // An emoji typed over a selection with one place left for it is refused
  // whole: the selected text stays.
  e->SetText(u"abc");
  // The limit counts UTF-16 units, and the emoji takes two. Replacing "b" frees 3 - 3 + 1 = 1
  // place, which is too few; replacing "bc" frees two.
  e->SetMaxLength(3);
  e->Perform(EM_SETSEL, 1, 2);
  ZvSimulateText(u"\U0001F600");
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(e->SelText(), u"b");
  e->Perform(EM_SETSEL, 1, 3);
  ZvSimulateText(u"\U0001F600");
  EXPECT_EQ(e->Text(), u"a\U0001F600") << "two places take it";
  e->SetMaxLength(0);
  e->SetText(u"12312345");

  // A clipboard that cannot be opened: nothing happens, nothing raised.
  ZvClipboardFailOpens(5);
  e->SelectAll();
  EXPECT_NO_THROW(e->Perform(WM_PASTE));
  EXPECT_NO_THROW(e->Perform(WM_CUT));
  EXPECT_EQ(e->Text(), u"12312345");
  // One attempt for the paste and one for the cut: neither tries again after a failure. The cut
  // must also leave the text alone, since it could not be stored.
  EXPECT_EQ(ZvClipboardOpenAttempts(), 2);
  // The failures are switched off again, so the password check below can't pass merely because the
  // clipboard won't open.
  ZvClipboardFailOpens(0);

  // A password edit never gives its text away.
  e->SetPasswordChar(u'*');
  e->SelectAll();
  e->Perform(WM_COPY);
  // The clipboard still holds what was set before the limit tests, so neither the failed cut nor
  // the copy from the password edit has written to it.
  EXPECT_EQ(Clipboard()->AsText(), u"12345\r\nsecond");
}

TEST_F(EditsTest, KeysMoveSelectAndDelete) {
  auto* e = Add<TEdit>(10, 10, 120, 21);
  e->SetText(u"abcdef");
  ZvSimulateKey(VK_END);
  ZvSimulateKey(VK_LEFT, 1);
  ZvSimulateKey(VK_LEFT, 1);
  // The anchor stays at 6 while the caret moves back to 4.
  EXPECT_EQ(Sel(e), std::make_pair(4, 6)) << "Shift extends from the anchor";
  ZvSimulateKey(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(4, 4)) << "Left without Shift collapses to the start";
  // Delete removes the character after the caret: at 4 that is the "e".
  ZvSimulateKey(VK_DELETE);
  EXPECT_EQ(e->Text(), u"abcdf");
  ZvSimulateKey(VK_HOME);
  ZvSimulateKey(VK_DELETE);
  // At the start of the text Backspace has nothing before it and must change nothing; the "a" went
  // with the Delete.
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(e->Text(), u"bcdf");
  ZvSimulateText(u"\x01");  // Ctrl+A
  EXPECT_EQ(Sel(e), std::make_pair(0, 4));
  ZvSimulateText(u"Z");
  EXPECT_EQ(e->Text(), u"Z");
  // The case applies to text typed from now on, and beyond ASCII as well: the small c with a caron
  // becomes its capital.
  e->SetCharCase(ecUpperCase);
  ZvSimulateText(u"a\u010d");
  EXPECT_EQ(e->Text(), u"ZA\u010c");
  EXPECT_TRUE(e->Focused()) << "arrows stayed in the edit";
}

TEST_F(EditsTest, DialogCodesOfEditAndMemo) {
  auto* e = Add<TEdit>(10, 10, 120, 21, false);
  auto* m = Add<TMemo>(10, 40, 120, 80, false);
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(e->Perform(WM_GETDLGCODE), base);
  EXPECT_EQ(m->Perform(WM_GETDLGCODE), base | DLGC_WANTALLKEYS);
  m->SetWantTabs(true);
  m->SetWantReturns(false);
  // Wanting all keys goes with WantReturns, so turning that off drops the flag, while WantTabs
  // adds its own. With both off a memo would answer like an edit.
  EXPECT_EQ(m->Perform(WM_GETDLGCODE), base | DLGC_WANTTAB);
}

TEST_F(EditsTest, NotificationWithoutAWindowRunsChangeAtOnce) {
  // With no parent there is no window to carry the notification, so OnChange must be called
  // directly. Messages sent with Perform still have to work.
  TEdit e(nullptr);
  int changes = 0;
  e.OnChange = [&](TObject*) { ++changes; };
  e.SetText(u"abc");
  e.SetText(u"abc");
  EXPECT_EQ(changes, 1) << "the same text again is no change";
  e.Perform(EM_SETSEL, 0, 1);
  // SetSelText and EM_REPLACESEL part ways on undo: the first leaves nothing to undo, while the
  // second does when its WPARAM is 1, as below.
  e.SetSelText(u"X");
  EXPECT_EQ(e.Text(), u"Xbc");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(e.Modified()) << "a replaced selection modifies";
  EXPECT_FALSE(e.CanUndo()) << "SelText replaces without undo";
  e.Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(u"Y"));
  EXPECT_TRUE(e.CanUndo());
  e.Undo();
  EXPECT_EQ(e.Text(), u"Xbc");
}

TEST_F(EditsTest, MarginsHintAndCaret) {
  auto* e = Add<TEdit>(10, 10, 120, 21);
  e->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, (7 << 16) | 5);
  EXPECT_EQ(e->Perform(EM_GETMARGINS), (7 << 16) | 5);
  // Just the margins named in the flags are taken. The low word is 0 here, yet the left margin
  // keeps its 5.
  e->Perform(EM_SETMARGINS, EC_RIGHTMARGIN, 9 << 16);
  EXPECT_EQ(e->LeftMargin(), 5);
  EXPECT_EQ(e->RightMargin(), 9);
  e->SetText(u"abc");
  ZvSimulateKey(VK_END);
  TPoint caret;
  ASSERT_TRUE(GetCaretPos(caret));
  // That makes 28 pixels from the left of the control.
  EXPECT_EQ(caret.X, 2 + 5 + 3 * 7) << "inset, left margin, three characters of fixed metrics";

  e->SetTextHint(u"Search");
  char16_t buf[16] = {};
  e->Perform(EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buf), 16);
  EXPECT_EQ(UnicodeString(buf), u"Search");
  // The hint shows while the text is empty and the edit has no focus.
  e->SetText(u"");
  // The edit had the focus until now and would not show its hint, so the focus moves to the form
  // before painting.
  form->SetFocus();
  ZvPump();
  TZvRecordingCanvas canvas(120, 21);
  e->PaintTo(&canvas);
  EXPECT_TRUE(CallsHave(canvas, "DrawText 'Search'"));
  e->SetText(u"x");
  // The recorder keeps its calls, so the check that the hint is gone needs a canvas of its own.
  TZvRecordingCanvas filled(120, 21);
  e->PaintTo(&filled);
  EXPECT_FALSE(CallsHave(filled, "DrawText 'Search'"));
}

TEST_F(EditsTest, EditPaintsInEachStyleMode) {
  TTestStyle custom;
  // "off" expects no style drawing at all; its classic look is checked on the canvas further down.
  // Disabling changes the last number before the rectangle from 1 to 4.
  struct Case {
    const char* Mode;
    std::function<void()> Switch;
    bool Enabled;
    std::vector<std::string> Expected;
  } cases[] = {
      {"off", [] { TStyleManager::SetStyle(nullptr); }, true, {}},
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }, true, {"DrawElement Windows Edit 1 1 0,0,121,21"}},
      {"custom", [&] { TStyleManager::SetStyle(&custom); }, true, {"DrawElement Test Edit 1 1 0,0,121,21"}},
      {"custom disabled", [&] { TStyleManager::SetStyle(&custom); }, false, {"DrawElement Test Edit 1 4 0,0,121,21"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TEdit e(nullptr);
    e.SetText(u"text");
    e.SetEnabled(c.Enabled);
    TZvRecordingCanvas canvas(121, 21);
    // The log is shared by the cases, and draws left from the one before would break the exact
    // comparison.
    ZvClearStyleDrawLog();
    e.PaintTo(&canvas);
    EXPECT_EQ(ZvStyleDrawLog(), c.Expected);
    EXPECT_TRUE(CallsHave(canvas, "DrawText 'text'"));
  }
  // Styles off: the classic sunken edge around a window-coloured fill.
  TStyleManager::SetStyle(nullptr);
  TEdit e(nullptr);
  TZvRecordingCanvas canvas(121, 21);
  e.PaintTo(&canvas);
  EXPECT_TRUE(CallsHave(canvas, "FillRect 0,0,121,21 #FFFFFF"));
  EXPECT_TRUE(CallsHave(canvas, "Polyline"));
  // The style is a local object, so the manager must let go of it before the test ends. It is no
  // longer the active one by then.
  TStyleManager::UnRegisterStyle(&custom);
}

TEST_F(EditsTest, MemoLinesOverTheText) {
  auto* m = Add<TMemo>(10, 10, 200, 100);
  m->Lines()->Add(u"first");
  m->Lines()->Add(u"second");
  // Lines are joined by CR LF with none after the last. The Text of Lines does end with one, as
  // the check further down shows.
  EXPECT_EQ(m->Text(), u"first\r\nsecond");
  EXPECT_EQ(m->Lines()->Count(), 2);
  m->Lines()->Insert(1, u"middle");
  m->Lines()->Delete(0);
  EXPECT_EQ(m->Text(), u"middle\r\nsecond");
  // LF, CR and CR LF each count as one break and are stored as CR LF. The break at the end closes
  // "c" and adds no empty line.
  m->Lines()->SetText(u"a\nb\rc\r\n");
  EXPECT_EQ(m->Text(), u"a\r\nb\r\nc");
  EXPECT_EQ(m->Lines()->Text(), u"a\r\nb\r\nc\r\n");
  m->Lines()->Clear();
  EXPECT_EQ(m->Lines()->Count(), 0);
  EXPECT_THROW(m->Lines()->Get(0), Exception);

  // Positions count CR LF as two.
  m->SetText(u"ab\r\ncd");
  // "ab" takes 0 and 1, the break 2 and 3, so 4 is column 0 of the second line. CaretPos gives the
  // column first, then the line.
  m->SetSelStart(4);
  EXPECT_EQ(m->CaretPos(), (TPoint{0, 1}));
  EXPECT_EQ(m->Perform(EM_LINEINDEX, 1), 4);
  EXPECT_EQ(m->Perform(EM_LINEFROMCHAR, 5), 1);
  ZvSimulateKey(VK_END);
  // Enter arrives as a lone CR and is stored as CR LF, which takes the caret from 6 to 8.
  ZvSimulateText(u"\r");
  EXPECT_EQ(m->Text(), u"ab\r\ncd\r\n");
  EXPECT_EQ(m->SelStart(), 8);
  // One place left under the limit takes no half of a line break, typed or pasted.
  m->SetMaxLength(9);
  ZvSimulateText(u"\r");
  Clipboard()->SetAsText(u"\r\nx");
  ZvSimulateKey('V', 4);
  EXPECT_EQ(m->Text(), u"ab\r\ncd\r\n");
  m->SetMaxLength(0);
  m->SetSelStart(8);
  ZvSimulateKey(VK_LEFT);
  EXPECT_EQ(m->SelStart(), 6) << "Left steps over the whole line break";
  // From 6, the end of the second line, Backspace takes the "d" and leaves the break behind the
  // caret alone.
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(m->Text(), u"ab\r\nc\r\n");
  m->SetWantReturns(false);
  ZvSimulateText(u"\r");
  EXPECT_EQ(m->Text(), u"ab\r\nc\r\n") << "Enter is not taken without WantReturns";

  // Up and Down keep the column as far as the line reaches.
  m->SetText(u"abcdef\r\nxy\r\nlonger");
  // Column 5 doesn't exist in "xy", so the caret lands at 2. The next Down stays at 2 although
  // "longer" has room for 5: the earlier column is not remembered.
  m->SetSelStart(5);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(m->CaretPos(), (TPoint{2, 1}));
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(m->CaretPos(), (TPoint{2, 2}));
  ZvSimulateKey(VK_UP, 1);
  ZvSimulateKey(VK_UP, 1);
  // The anchor is column 2 of the last line and the caret goes up to column 2 of the first, so the
  // selection spans both line breaks.
  EXPECT_EQ(m->SelText(), u"cdef\r\nxy\r\nlo");
}

TEST_F(EditsTest, MousePutsTheCaretAndDragSelects) {
  auto* e = Add<TEdit>(10, 10, 120, 21, false);
  e->SetText(u"abcdef");
  // Characters of seven pixels after an inset of two: x 19 is nearer to
  // the boundary after "ab" than after "abc".
  TPoint at = e->ClientToScreen(TPoint{0, 0});
  // (19 - 2) / 7 is about 2.4, which rounds to position 2.
  ZvSimulateMouseDown(mbLeft, at.X + 19, at.Y + 10);
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->SelLength(), 0) << "a click does not select all";
  // (38 - 2) / 7 is about 5.1, so the drag ends at 5 and selects 2 to 5.
  ZvSimulateMouseMove(at.X + 38, at.Y + 10, ssLeft);
  ZvSimulateMouseUp(mbLeft, at.X + 38, at.Y + 10);
  EXPECT_EQ(e->SelText(), u"cde");
  auto* m = Add<TMemo>(10, 40, 120, 80, false);
  m->SetText(u"one\r\ntwo\r\nthree");
  TPoint mat = m->ClientToScreen(TPoint{0, 0});
  // Three pixels past the first character rounds back to column 1, and five pixels below a first
  // row of 13 falls in the second line.
  ZvSimulateMouseDown(mbLeft, mat.X + 2 + 7 + 3, mat.Y + 2 + 13 + 5);
  ZvSimulateMouseUp(mbLeft, mat.X + 2 + 7 + 3, mat.Y + 2 + 13 + 5);
  EXPECT_EQ(m->CaretPos(), (TPoint{1, 1}));
}

TEST_F(EditsTest, MemoWordWrapBreaksOnlyTheShownLines) {
  auto* m = Add<TMemo>(10, 10, 100, 80, false);
  // 96 pixels inside: thirteen characters of seven pixels.
  m->SetText(u"alpha beta gamma delta");
  // "alpha beta" is 10 long and " gamma" would make it 16, over the thirteen that fit. The space
  // at the break is shown on neither line.
  EXPECT_EQ(m->DisplayLines(), (std::vector<UnicodeString>{u"alpha beta", u"gamma delta"}));
  // This message counts the lines as shown, while Lines()->Count() counts those of the text, so
  // the two differ under word wrap.
  EXPECT_EQ(m->Perform(EM_GETLINECOUNT), 2);
  m->SetWordWrap(false);
  EXPECT_EQ(m->Perform(EM_GETLINECOUNT), 1);
  EXPECT_EQ(m->Text(), u"alpha beta gamma delta");
  EXPECT_EQ(m->Lines()->Count(), 1);
}

TEST_F(EditsTest, ClipboardTextFormatsAndInjectedFailures) {
  TClipboard* c = Clipboard();
  EXPECT_FALSE(c->HasFormat(CF_UNICODETEXT));
  c->SetAsText(u"\u017elu\u0165ou\u010dk\u00fd");
  EXPECT_TRUE(c->HasFormat(CF_UNICODETEXT));
  // Storing text once offers it in both text formats, but in no other that was not put there.
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_FALSE(c->HasFormat(2));
  EXPECT_EQ(c->AsText(), u"\u017elu\u0165ou\u010dk\u00fd");

  c->Open();
  c->Open();
  // Two opens need two closes; the first close just lowers the count, so a nested user doesn't
  // close the clipboard under an outer one.
  c->Close();
  EXPECT_TRUE(c->IsOpen()) << "opens nest";
  c->Close();
  EXPECT_FALSE(c->IsOpen());

  // The next two opens fail and the third succeeds. The attempts are counted from this call on, as
  // the opens above are not in the 3 expected below.
  ZvClipboardFailOpens(2);
  for (int i = 0; i < 2; ++i) {
    try {
      c->AsText();
      ADD_FAILURE() << "the open should fail";
    } catch (const EClipboardException& e) {
      EXPECT_EQ(e.Message(), u"Cannot open clipboard");
    }
  }
  EXPECT_FALSE(c->IsOpen()) << "a failed open leaves it closed";
  EXPECT_EQ(c->AsText(), u"\u017elu\u0165ou\u010dk\u00fd");
  EXPECT_EQ(ZvClipboardOpenAttempts(), 3);
  c->Clear();
  EXPECT_FALSE(c->HasFormat(CF_UNICODETEXT));
  // After the clear, no window may be left holding the clipboard open or owning it.
  EXPECT_EQ(GetOpenClipboardWindow(), 0u);
  EXPECT_EQ(GetClipboardOwner(), 0u);
}

TEST_F(EditsTest, CtrlChordsTypedOnTheKeyboardEditInsteadOfTypingTheirLetter) {
  // As the keyboard sends them: Ctrl held over the letter's key.
  auto* e = Add<TEdit>(10, 10, 120, 21, false);
  auto* m = Add<TMemo>(10, 40, 120, 80, false);
  // Both controls are cast to their common base so that the same steps run on each. The clipboard
  // is filled anew in each pass because the Ctrl+C of the first one overwrites it.
  for (TCustomEdit* c : {static_cast<TCustomEdit*>(e), static_cast<TCustomEdit*>(m)}) {
    SCOPED_TRACE(c == e ? "edit" : "memo");
    Clipboard()->SetAsText(u"board");
    c->SetText(u"sta2");
    c->SetFocus();
    ZvPump();
    ZvSimulateKey(VK_END);
    // The 4 is the shift state for Ctrl. Besides pasting, the chord must not type a "v", which the
    // exact comparison would show.
    ZvSimulateKey('V', 4);
    EXPECT_EQ(c->Text(), u"sta2board") << "Ctrl+V pastes";
    ZvSimulateKey('A', 4);
    EXPECT_EQ(Sel(c), std::make_pair(0, 9)) << "Ctrl+A selects everything";
    EXPECT_EQ(c->Text(), u"sta2board");
    c->Perform(EM_SETSEL, 0, 3);
    ZvSimulateKey('C', 4);
    EXPECT_EQ(Clipboard()->AsText(), u"sta") << "Ctrl+C copies the selection";
    EXPECT_EQ(c->Text(), u"sta2board");
    // The copy left "sta" selected, so the cut takes the same three characters and the clipboard
    // text stays equal.
    ZvSimulateKey('X', 4);
    EXPECT_EQ(c->Text(), u"2board") << "Ctrl+X cuts";
    EXPECT_EQ(Clipboard()->AsText(), u"sta");
    ZvSimulateKey('Z', 4);
    EXPECT_EQ(c->Text(), u"sta2board") << "Ctrl+Z undoes the cut";
    // A chord without an editing meaning types nothing either.
    ZvSimulateKey('Q', 4);
    EXPECT_EQ(c->Text(), u"sta2board");
    // Shift alone still types the capital.
    ZvSimulateKey(VK_END);
    ZvSimulateKey('Q', 1);
    EXPECT_EQ(c->Text(), u"sta2boardQ");
  }
}
