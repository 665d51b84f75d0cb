// The source editor as a user meets it: typing and editing keys through
// the pump, undo, selection, the highlighted tokens and the bracket pair
// as painted, the incremental search and the word and bracket queries.
#include "Canvas.h"
#include "Clipbrd.h"
#include "CodeEditorFixture.h"
#include "ExtCtrls.h"
#include "VclGraphics.h"
#include "uCtlFunc.h"
#include "uZvEdit.h"

namespace {

// The colour the editor painted at the middle of a character cell.
TColor CellBackground(TZvSynEdit* AEditor, TZvCanvas& ACanvas, TBufferCoord APos) {
  const TPoint p = AEditor->RowColumnToPixels(AEditor->BufferToDisplayPos(APos));
  // The client origin inside the painted control (its frame first).
  const int frame = (AEditor->Width() - AEditor->ClientWidth()) / 2;
  TCanvas c(&ACanvas);
  return c.Pixel(frame + p.X + 1, frame + p.Y + 1);
}

}  // namespace

TEST_F(CodeEditorTest, TypingEditingAndUndoChangeTheBuffer) {
  int changes = 0;
  editor->OnChange = [&](TObject*) { ++changes; };
  Type(u"select 1");
  Press(VK_RETURN);
  Type(u"from T");
  EXPECT_EQ(U8(editor->Text()), "select 1\r\nfrom T");
  EXPECT_EQ(editor->CaretXY(), BufferCoord(7, 2));
  EXPECT_TRUE(editor->Modified());
  EXPECT_GT(changes, 0);
  // Backspace, Ctrl+Backspace and Delete at the line's end.
  Press(VK_BACK);
  EXPECT_EQ(U8(editor->LineText()), "from ");
  Press(VK_BACK, 4);
  EXPECT_EQ(U8(editor->LineText()), "");
  Press(VK_UP);
  Press(VK_END);
  Press(VK_DELETE);
  EXPECT_EQ(U8(editor->Text()), "select 1");
  // Each command is one step back.
  const int steps = editor->UndoCount();
  Press(u'Z', 4);
  EXPECT_EQ(U8(editor->Text()), "select 1\r\n");
  EXPECT_EQ(editor->UndoCount(), steps - 1);
  Press(u'Z', 5);
  EXPECT_EQ(U8(editor->Text()), "select 1");
  // Shift+Home selects back to the line start; typing replaces it.
  Press(VK_HOME, 1);
  EXPECT_EQ(U8(editor->SelText()), "select 1");
  Type(u"x");
  EXPECT_EQ(U8(editor->Text()), "x");
  // Esc and other control characters type nothing.
  Press(VK_ESCAPE);
  EXPECT_EQ(U8(editor->Text()), "x");
}

TEST_F(CodeEditorTest, ReadOnlyRefusesEditsButMoves) {
  editor->SetText(u"abc");
  editor->SetReadOnly(true);
  Type(u"zz");
  Press(VK_DELETE);
  EXPECT_EQ(U8(editor->Text()), "abc");
  Press(VK_END);
  EXPECT_EQ(editor->CaretX(), 4);
}

TEST_F(CodeEditorTest, TheFrameworksReadOnlyRuleKnowsTheEditor) {
  editor->SetText(u"abc");
  EXPECT_TRUE(CFxCtrls::SetReadOnly(editor, true));
  EXPECT_TRUE(editor->ReadOnly());
  Type(u"z");
  EXPECT_EQ(U8(editor->Text()), "abc");
  CFxCtrls::SetReadOnly(editor, false);
  EXPECT_FALSE(editor->ReadOnly());
}

TEST_F(CodeEditorTest, UndoKeepsItsStepLimit) {
  editor->SetMaxUndo(3);
  Type(u"abcdef");
  EXPECT_EQ(editor->UndoCount(), 3);
  for (int i = 0; i < 5; ++i) editor->Undo();
  EXPECT_EQ(U8(editor->Text()), "abc");
}

TEST_F(CodeEditorTest, ClipboardCutAndPaste) {
  ZvResetClipboard();
  editor->SetText(u"one two");
  editor->SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(1, 1), BufferCoord(4, 1));
  Press(u'X', 4);
  EXPECT_EQ(U8(Clipboard()->AsText()), "one");
  Press(VK_END);
  Press(u'V', 4);
  EXPECT_EQ(U8(editor->Text()), " twoone");
  ZvResetClipboard();
}

TEST_F(CodeEditorTest, WordsBracketsAndPositions) {
  editor->SetText(u"select (a + f(b)) from T\r\n  where x = '(' and [y]");
  EXPECT_EQ(U8(editor->GetWordAtRowCol(BufferCoord(3, 1))), "select");
  EXPECT_EQ(U8(editor->GetWordAtRowCol(BufferCoord(7, 1))), "select");  // right after the word
  EXPECT_EQ(U8(editor->GetWordAtRowCol(BufferCoord(8, 1))), "");
  EXPECT_EQ(editor->WordStartEx(BufferCoord(5, 1)), BufferCoord(1, 1));
  EXPECT_EQ(editor->GetMatchingBracketEx(BufferCoord(8, 1)), BufferCoord(17, 1));
  EXPECT_EQ(editor->GetMatchingBracketEx(BufferCoord(17, 1)), BufferCoord(8, 1));
  EXPECT_EQ(editor->GetMatchingBracketEx(BufferCoord(14, 1)), BufferCoord(16, 1));
  EXPECT_EQ(editor->GetMatchingBracketEx(BufferCoord(21, 2)), BufferCoord(23, 2));
  // The bracket inside the string literal has no partner among symbols.
  EXPECT_EQ(editor->GetMatchingBracketEx(BufferCoord(14, 2)), BufferCoord(0, 0));
  UnicodeString token;
  TSynHighlighterAttributes* attr = nullptr;
  ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol(BufferCoord(2, 1), token, attr));
  EXPECT_EQ(U8(token), "select");
  EXPECT_EQ(attr, sql->KeyAttri());
  ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol(BufferCoord(14, 2), token, attr));
  EXPECT_EQ(attr, sql->StringAttri());
  ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol(BufferCoord(8, 1), token, attr));
  EXPECT_EQ(attr, sql->GetDefaultAttribute(SYN_ATTR_SYMBOL));
  // Selection offsets count the line break as two characters.
  editor->SetSelStart(26);
  EXPECT_EQ(editor->CaretXY(), BufferCoord(1, 2));
  const TDisplayCoord d = editor->BufferToDisplayPos(BufferCoord(3, 2));
  EXPECT_EQ(d.Column, 3);
  EXPECT_EQ(d.Row, 2);
  const TPoint px = editor->RowColumnToPixels(d);
  EXPECT_EQ(px.X, editor->Gutter().Width() + 2 + 2 * editor->CharWidth());
  EXPECT_EQ(px.Y, editor->LineHeight());
}

// Czech names are words of the SQL editor whatever locale the process that
// loads the module has set: the word at a position, the token the
// highlighter colours and the word Ctrl+T deletes.
TEST_F(CodeEditorTest, CzechLettersAreLettersOfWords) {
  editor->SetText(u"select Částka, řádek from Účty where ŽAND = 1");
  EXPECT_EQ(U8(editor->GetWordAtRowCol(BufferCoord(10, 1))), "Částka");
  EXPECT_EQ(U8(editor->GetWordAtRowCol(BufferCoord(21, 1))), "řádek");
  EXPECT_EQ(editor->WordStartEx(BufferCoord(12, 1)), BufferCoord(8, 1));
  auto tokenAt = [&](int AColumn) {
    UnicodeString token;
    TSynHighlighterAttributes* attr = nullptr;
    editor->GetHighlighterAttriAtRowCol(BufferCoord(AColumn, 1), token, attr);
    return std::make_pair(U8(token), attr);
  };
  EXPECT_EQ(tokenAt(30), std::make_pair(std::string("Účty"), sql->IdentifierAttri()));
  // "AND" inside a name is no keyword.
  EXPECT_EQ(tokenAt(40), std::make_pair(std::string("ŽAND"), sql->IdentifierAttri()));
  editor->SetCaretXY(BufferCoord(16, 1));
  Press('T', 4);
  EXPECT_EQ(U8(editor->Text()), "select Částka,  from Účty where ŽAND = 1");
}

TEST_F(CodeEditorTest, BlockCommentsColourTheFollowingLines) {
  editor->SetText(u"select /* one\r\ntwo */ x -- rest\r\n:param 12.5e3");
  UnicodeString token;
  TSynHighlighterAttributes* attr = nullptr;
  struct {
    TBufferCoord At;
    TSynHighlighterAttributes* Expected;
  } cases[] = {
      {BufferCoord(9, 1), sql->CommentAttri()},  {BufferCoord(1, 2), sql->CommentAttri()},
      {BufferCoord(8, 2), sql->IdentifierAttri()}, {BufferCoord(12, 2), sql->CommentAttri()},
      {BufferCoord(2, 3), sql->VariableAttri()},  {BufferCoord(9, 3), sql->NumberAttri()},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol(c.At, token, attr)) << c.At.Char << "," << c.At.Line;
    EXPECT_EQ(attr, c.Expected) << U8(token);
  }
  // Closing the comment on line 1 changes how line 2 reads.
  editor->SetCaretXY(BufferCoord(14, 1));
  Type(u"*/");
  ASSERT_TRUE(editor->GetHighlighterAttriAtRowCol(BufferCoord(1, 2), token, attr));
  EXPECT_EQ(attr, sql->IdentifierAttri());
}

TEST_F(CodeEditorTest, TheBracketPairAtTheCaretIsDrawnInTheCaptionColours) {
  editor->SetText(u"select (a + 1), '(x)' from T");
  const TColor bracketBack = ColorToRGB(clActiveCaption);
  const TColor normalBack = ColorToRGB(clWindow);
  struct {
    int Caret;
    TBufferCoord Open, Close;
    bool Lit;
  } cases[] = {
      {15, BufferCoord(8, 1), BufferCoord(14, 1), true},   // after ")"
      {8, BufferCoord(8, 1), BufferCoord(14, 1), true},    // before "("
      {21, BufferCoord(18, 1), BufferCoord(20, 1), false}, // inside the literal
      {3, BufferCoord(8, 1), BufferCoord(14, 1), false},   // no bracket near
  };
  for (const auto& c : cases) {
    editor->SetCaretXY(BufferCoord(c.Caret, 1));
    TZvCanvas canvas(editor->Width(), editor->Height());
    ZvPaintControl(editor, canvas);
    const TColor want = c.Lit ? bracketBack : normalBack;
    EXPECT_EQ(CellBackground(editor, canvas, c.Open), want) << c.Caret;
    EXPECT_EQ(CellBackground(editor, canvas, c.Close), want) << c.Caret;
  }
  // "<" starts the check but pairs with nothing: nothing is drawn.
  editor->SetText(u"a < b");
  editor->SetCaretXY(BufferCoord(4, 1));
  TZvCanvas canvas(editor->Width(), editor->Height());
  ZvPaintControl(editor, canvas);
  EXPECT_EQ(CellBackground(editor, canvas, BufferCoord(3, 1)), normalBack);
  // Switched off, the pair looks like any symbol.
  editor->SetText(u"(a)");
  editor->SetCaretXY(BufferCoord(4, 1));
  editor->SetBracketHighlight(false);
  ZvPaintControl(editor, canvas);
  EXPECT_EQ(CellBackground(editor, canvas, BufferCoord(3, 1)), normalBack);
}

TEST_F(CodeEditorTest, IncrementalSearchSelectsAsYouType) {
  editor->SetText(u"abc x\r\nselect ABC, aBc from abc");
  editor->SetCaretXY(BufferCoord(3, 1));  // after the first "ab"
  Press(u'E', 4);
  EXPECT_TRUE(editor->IncrementalSearching());
  TZvSynEditSearchPanel* panel = editor->SearchPanel();
  EXPECT_EQ(panel->Parent(), form);
  EXPECT_EQ(panel->Height(), 27);
  Type(u"abc");
  // From the caret on, whatever the case: the "ABC" of the second line.
  EXPECT_EQ(editor->SelStart(), 14);
  EXPECT_EQ(U8(editor->SelText()), "ABC");
  EXPECT_EQ(U8(panel->edSearchEdit->Text()), "abc");
  // A character that leads nowhere is dropped.
  Type(u"q");
  EXPECT_EQ(U8(editor->SearchText()), "abc");
  EXPECT_EQ(U8(editor->SelText()), "ABC");
  // F3: the next occurrence.
  Press(0x72);
  EXPECT_EQ(U8(editor->SelText()), "aBc");
  EXPECT_EQ(editor->SelStart(), 19);
  // Backspace shortens the text; nothing is deleted from the buffer.
  Press(VK_BACK);
  EXPECT_EQ(U8(editor->SearchText()), "ab");
  // Esc ends the search and is not typed.
  Press(VK_ESCAPE);
  EXPECT_FALSE(editor->IncrementalSearching());
  EXPECT_EQ(panel->Height(), 0);
  EXPECT_EQ(panel->Parent(), nullptr);
  EXPECT_EQ(U8(editor->Text()), "abc x\r\nselect ABC, aBc from abc");
  // Ctrl+F3 later finds the next "ab" without showing the panel.
  Press(0x72, 4);
  EXPECT_EQ(editor->SelStart(), 28);
  EXPECT_EQ(panel->Parent(), nullptr);
  EXPECT_EQ(U8(editor->Text()), "abc x\r\nselect ABC, aBc from abc");
}

TEST_F(CodeEditorTest, IncrementalSearchTakesCharactersOfTwoHalvesWhole) {
  // Both emoji begin with the same first half.
  const UnicodeString text = u"x \U0001F600 y \U0001F603 z";
  editor->SetText(text);
  editor->SetCaretXY(BufferCoord(1, 1));
  Press(u'E', 4);
  // Typed as the keyboard sends it: the two halves one after the other.
  ZvSimulateText(u"\U0001F603");
  EXPECT_EQ(U8(editor->SearchText()), U8(u"\U0001F603"));
  EXPECT_EQ(U8(editor->SelText()), U8(u"\U0001F603"));
  EXPECT_EQ(editor->SelStart(), 7);
  // One that leads nowhere goes whole, and the selection stays.
  ZvSimulateText(u"\U0001F601");
  EXPECT_EQ(U8(editor->SearchText()), U8(u"\U0001F603"));
  EXPECT_EQ(U8(editor->SelText()), U8(u"\U0001F603"));
  // Backspace takes the whole emoji: no half is left that F3 would select.
  Press(VK_BACK);
  EXPECT_EQ(editor->SearchText().size(), 0u);
  Press(0x72);
  EXPECT_EQ(U8(editor->SelText()), U8(u"\U0001F603"));
  Press(VK_ESCAPE);
  EXPECT_EQ(U8(editor->Text()), U8(text));
}

TEST_F(CodeEditorTest, CtrlSpaceTypesNothing) {
  Type(u"ab");
  Press(VK_SPACE, 4);
  EXPECT_EQ(U8(editor->Text()), "ab");
  Type(u" c");
  EXPECT_EQ(U8(editor->Text()), "ab c");
}

TEST_F(CodeEditorTest, WordWrapBreaksAtBlanks) {
  editor->SetWordWrap(true);
  const int width = editor->CharsInWindow();
  UnicodeString line;
  while (static_cast<int>(line.size()) < width + 10) line += u"word ";
  editor->SetText(line + u"\r\nshort");
  EXPECT_EQ(editor->LineCount(), 2);
  EXPECT_EQ(editor->DisplayRowCount(), 3);
  // The first row ends after the last blank that fits.
  const int firstRowEnd = (width / 5) * 5;
  const TDisplayCoord d = editor->BufferToDisplayPos(BufferCoord(firstRowEnd + 1, 1));
  EXPECT_EQ(d.Row, 2);
  EXPECT_EQ(d.Column, 1);
  EXPECT_EQ(editor->DisplayToBufferPos(DisplayCoord(2, 3)), BufferCoord(2, 2));
  EXPECT_EQ(editor->LeftChar(), 1);
}

TEST_F(CodeEditorTest, PictureOfBracketsAndTheSearchPanel) {
  TZvPictureFonts fonts;
  auto* host = new TPanel(form);
  host->SetParent(form);
  host->SetBounds(0, 0, 360, 140);
  host->SetBevelOuter(bvNone);
  editor->SetParent(host);
  editor->SetAlign(alClient);
  editor->Gutter().SetShowLineNumbers(true);
  editor->Gutter().Font().SetName(u"Courier New");
  editor->SetText(u"select count(*), max(A.ID)\r\n  from TABLE_A A -- the rows\r\n where A.NAME = 'x(y)'\r\n  and (A.ID > 10)");
  editor->SetFocus();
  ZvPump();
  Press(u'E', 4);
  Type(u"from");
  editor->SetCaretXY(BufferCoord(17, 4));
  ZvPump();
  EXPECT_EQ(editor->SearchPanel()->Parent(), host);
  ZvExpectPicture(host, "editor-brackets-search");
}

// A long line scrolled far to the right looks as a short one scrolled to
// the same text, and only what the client shows is drawn: of short tokens
// and of one long comment alike.
TEST_F(CodeEditorTest, ALongLinePaintsItsVisiblePartOnly) {
  auto repeated = [](const UnicodeString& AHead, const UnicodeString& AUnit, int ACount) {
    UnicodeString r = AHead;
    for (int i = 0; i < ACount; ++i) r += AUnit;
    return r;
  };
  const UnicodeString unit = u"A.ID + 'x' * 12 ";  // 16 characters, five kinds of token
  const struct {
    UnicodeString Long, Short;
    int LongLeft, ShortLeft;
  } cases[] = {
      {repeated(u"", unit, 2500), repeated(u"", unit, 60), 16001, 1},
      {repeated(u"-- ", u"x", 40000), repeated(u"-- ", u"x", 100), 20001, 4},
  };
  auto* reference = new TZvSynEdit(form);
  reference->SetParent(form);
  reference->SetBounds(8, 8, 400, 200);
  reference->SetHighlighter(sql);
  // Neither shows a caret.
  auto* other = new TZvEdit(form);
  other->SetParent(form);
  other->SetBounds(8, 220, 100, 21);
  for (const auto& c : cases) {
    editor->SetText(c.Long);
    editor->SetLeftChar(c.LongLeft);
    editor->SetSelStart(c.LongLeft + 3);
    editor->SetSelEnd(c.LongLeft + 20);
    reference->SetText(c.Short);
    reference->SetLeftChar(c.ShortLeft);
    reference->SetSelStart(c.ShortLeft + 3);
    reference->SetSelEnd(c.ShortLeft + 20);
    ASSERT_EQ(editor->LeftChar(), c.LongLeft);
    other->SetFocus();
    ZvPump();
    TZvCanvas scrolled(editor->Width(), editor->Height()), near(editor->Width(), editor->Height());
    ZvPaintControl(editor, scrolled);
    ZvPaintControl(reference, near);
    // The text rows only: the scroll bars' thumbs stand elsewhere.
    int differing = 0;
    for (int y = 0; y < 4 * editor->LineHeight(); ++y)
      for (int x = 0; x < editor->ClientWidth(); ++x) differing += scrolled.GetPixel(x, y) != near.GetPixel(x, y);
    EXPECT_EQ(differing, 0) << c.LongLeft;
    // The text drawn: one client's width of characters, not the line.
    TZvRecordingCanvas recording(editor->Width(), editor->Height());
    TCanvas canvas(&recording);
    editor->PaintText(canvas, editor->ClientRect());
    size_t drawn = 0;
    for (const std::string& call : recording.Calls)
      if (call.rfind("Text ", 0) == 0) drawn += call.rfind("' font ") - call.find('\'') - 1;
    EXPECT_GT(drawn, 20u) << c.LongLeft;
    EXPECT_LT(drawn, static_cast<size_t>(editor->ClientWidth() / editor->CharWidth() + 8)) << c.LongLeft;
  }
}
