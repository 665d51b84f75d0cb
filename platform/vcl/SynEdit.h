// The editor pack's source editor: lines of text with a caret and a
// selection, editing through numbered commands (each undoable, the undo
// list kept to a step limit), a gutter with line numbers, a right edge,
// word wrap, a highlighter that colours the tokens of each line, and hooks
// for descendants: the key and mouse handlers, the change notification,
// the end of a change of the lines and the transient paint that runs after
// each painting (bracket highlighting draws there). Characters are laid on
// a grid of the font's character width; positions are 1-based.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SynEditHighlighter.h"
#include "VclGraphics.h"

class TCustomSynEdit;

// A position in the text: character (1-based UTF-16 column of the line)
// and line (1-based).
struct TBufferCoord {
  int Char = 0;
  int Line = 0;
  bool operator==(const TBufferCoord& o) const { return Char == o.Char && Line == o.Line; }
  bool operator!=(const TBufferCoord& o) const { return !(*this == o); }
  bool operator<(const TBufferCoord& o) const { return Line < o.Line || (Line == o.Line && Char < o.Char); }
};
inline TBufferCoord BufferCoord(int AChar, int ALine) { return TBufferCoord{AChar, ALine}; }
// A position on the screen's grid: column and row (1-based), rows
// counting the wrapped parts of lines.
struct TDisplayCoord {
  int Column = 0;
  int Row = 0;
  bool operator==(const TDisplayCoord& o) const { return Column == o.Column && Row == o.Row; }
};
inline TDisplayCoord DisplayCoord(int AColumn, int ARow) { return TDisplayCoord{AColumn, ARow}; }

// The editor's commands. Commands 501 to 1000 change the text.
using TSynEditorCommand = int;
enum : int {
  ecNone = 0,
  ecLeft = 1, ecRight = 2, ecUp = 3, ecDown = 4, ecWordLeft = 5, ecWordRight = 6, ecLineStart = 7,
  ecLineEnd = 8, ecPageUp = 9, ecPageDown = 10, ecEditorTop = 15, ecEditorBottom = 16, ecGotoXY = 17,
  // A movement plus ecSelection extends the selection.
  ecSelection = 100,
  ecSelectAll = 199, ecCopy = 201, ecScrollUp = 211, ecScrollDown = 212,
  ecDeleteLastChar = 501, ecDeleteChar = 502, ecDeleteWord = 503, ecDeleteLastWord = 504,
  ecDeleteLine = 507, ecClearAll = 508, ecLineBreak = 509, ecChar = 511, ecImeStr = 550,
  ecUndo = 601, ecRedo = 602, ecCut = 603, ecPaste = 604, ecTab = 612,
  ecUserFirst = 1001,
};
inline bool ZvSynIsEditingCommand(TSynEditorCommand ACommand) { return ACommand > 500 && ACommand <= 1000; }

// When the transient paint runs: before the caret's painting (the old
// look is restored) and after it.
enum TSynTransientType { ttBefore = 0, ttAfter = 1 };
using TPaintTransient = TZvEvent<void(TObject* Sender, TCanvas* ACanvas, TSynTransientType ATransientType)>;

class TSynGutter : public TPersistent {
 public:
  explicit TSynGutter(TCustomSynEdit* AOwner);
  bool Visible() const { return fVisible; }
  void SetVisible(bool AValue);
  bool ShowLineNumbers() const { return fShowLineNumbers; }
  void SetShowLineNumbers(bool AValue);
  // The gutter's width: the set width, or with line numbers shown the
  // digits of the last line number (at least DigitCount) with the offsets.
  int Width() const;
  void SetWidth(int AValue);
  int DigitCount() const { return fDigitCount; }
  void SetDigitCount(int AValue);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue);
  TFont& Font() { return fFont; }
  const TFont& Font() const { return fFont; }
  int LeftOffset() const { return fLeftOffset; }
  int RightOffset() const { return fRightOffset; }

 private:
  void Changed();
  TCustomSynEdit* fOwner;
  bool fVisible = true;
  bool fShowLineNumbers = false;
  int fWidth = 30;
  int fDigitCount = 4;
  int fLeftOffset = 16;
  int fRightOffset = 2;
  TColor fColor = clBtnFace;
  TFont fFont;
};

// The editor's lines: a string list whose changes made from outside the
// editor (Text, Add, loading) reach the editor once their update ends.
class TSynEditStringList : public TStringList {
 public:
  explicit TSynEditStringList(TCustomSynEdit* AOwner) : fOwner(AOwner) {}

 protected:
  void Changed() override;

 private:
  friend class TCustomSynEdit;
  TCustomSynEdit* fOwner;
  int fQuiet = 0;
};

class TCustomSynEdit : public TCustomControl {
 public:
  explicit TCustomSynEdit(TComponent* AOwner);
  ~TCustomSynEdit() override;

  TStrings* Lines() const;
  // The whole text, the lines joined by CR LF (no break after the last).
  UnicodeString Text() const;
  void SetText(const UnicodeString& AValue) override;
  UnicodeString LineText() const;
  void SetLineText(const UnicodeString& AValue);
  int LineCount() const;

  // Caret and selection.
  int CaretX() const { return fCaret.Char; }
  int CaretY() const { return fCaret.Line; }
  TBufferCoord CaretXY() const { return fCaret; }
  void SetCaretX(int AValue) { SetCaretXY(BufferCoord(AValue, fCaret.Line)); }
  void SetCaretY(int AValue) { SetCaretXY(BufferCoord(fCaret.Char, AValue)); }
  // Moves the caret and empties the selection (at the caret).
  void SetCaretXY(const TBufferCoord& AValue);
  void SetCaretAndSelection(const TBufferCoord& ACaret, const TBufferCoord& ABegin, const TBufferCoord& AEnd);
  TBufferCoord BlockBegin() const;
  TBufferCoord BlockEnd() const;
  void SetBlockBegin(const TBufferCoord& AValue);
  void SetBlockEnd(const TBufferCoord& AValue);
  bool SelAvail() const { return fBlockBegin != fBlockEnd; }
  UnicodeString SelText() const;
  // Replaces the selection (or inserts at the caret) as one undo step.
  void SetSelText(const UnicodeString& AValue);
  // 0-based offsets into Text.
  int SelStart() const;
  void SetSelStart(int AValue);
  int SelEnd() const;
  void SetSelEnd(int AValue);
  int SelLength() const { return SelEnd() - SelStart(); }
  void SetSelLength(int AValue);
  void SelectAll();
  void ClearSelection();
  int RowColToCharIndex(const TBufferCoord& APos) const;
  TBufferCoord CharIndexToRowCol(int AIndex) const;

  // Words.
  virtual bool IsIdentChar(char16_t AChar) const;
  TBufferCoord WordStart() const { return WordStartEx(fCaret); }
  TBufferCoord WordEnd() const { return WordEndEx(fCaret); }
  // Start and end of the identifier at or before the position.
  TBufferCoord WordStartEx(const TBufferCoord& APos) const;
  TBufferCoord WordEndEx(const TBufferCoord& APos) const;
  // The identifier the position touches; empty when none.
  UnicodeString GetWordAtRowCol(const TBufferCoord& APos) const;
  UnicodeString WordAtCursor() const { return GetWordAtRowCol(fCaret); }

  // Geometry.
  TDisplayCoord BufferToDisplayPos(const TBufferCoord& APos) const;
  TBufferCoord DisplayToBufferPos(const TDisplayCoord& APos) const;
  TDisplayCoord DisplayXY() const { return BufferToDisplayPos(fCaret); }
  // The client pixel of a display position's top-left.
  TPoint RowColumnToPixels(const TDisplayCoord& APos) const;
  TDisplayCoord PixelsToRowColumn(int X, int Y) const;
  int CharWidth() const;
  int LineHeight() const;
  int LinesInWindow() const;
  int CharsInWindow() const;
  int DisplayRowCount() const;
  int TopLine() const { return fTopLine; }
  void SetTopLine(int AValue);
  int LeftChar() const { return fLeftChar; }
  void SetLeftChar(int AValue);
  void EnsureCursorPosVisible();
  // Left edge of the text area (gutter width plus the text's offset).
  int TextAreaLeft() const;

  // The partner of the bracket at the position; (0, 0) when there is none.
  TBufferCoord GetMatchingBracketEx(const TBufferCoord& APos) const;
  // The token and attribute at the position; false outside the text or
  // without a highlighter.
  bool GetHighlighterAttriAtRowCol(const TBufferCoord& APos, UnicodeString& AToken,
                                   TSynHighlighterAttributes*& AAttri) const;

  TSynCustomHighlighter* Highlighter() const { return fHighlighter; }
  void SetHighlighter(TSynCustomHighlighter* AValue);
  TSynGutter& Gutter() { return *fGutter; }
  const TSynGutter& Gutter() const { return *fGutter; }
  int RightEdge() const { return fRightEdge; }
  void SetRightEdge(int AValue);
  TColor RightEdgeColor() const { return fRightEdgeColor; }
  void SetRightEdgeColor(TColor AValue);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool AValue);
  // With word wrap no horizontal bar is shown.
  TScrollStyle ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool WantTabs() const { return fWantTabs; }
  void SetWantTabs(bool AValue) { fWantTabs = AValue; }
  bool WantReturns() const { return fWantReturns; }
  void SetWantReturns(bool AValue) { fWantReturns = AValue; }
  int TabWidth() const { return fTabWidth; }
  void SetTabWidth(int AValue);
  bool ReadOnly() const { return GetReadOnly(); }
  void SetReadOnly(bool AValue) { SetReadOnlyValue(AValue); }
  bool Modified() const { return fModified; }
  void SetModified(bool AValue);
  TColor SelectedColorBackground() const { return fSelBackground; }
  TColor SelectedColorForeground() const { return fSelForeground; }

  // Changes between BeginUpdate and EndUpdate repaint and notify once.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return fUpdateCount > 0; }

  // Runs a command as typing or a key would; AChar for ecChar, AData a
  // string (ecImeStr: const UnicodeString*) or a position (ecGotoXY:
  // const TBufferCoord*).
  virtual void ExecuteCommand(TSynEditorCommand ACommand, char16_t AChar, const void* AData);
  void CommandProcessor(TSynEditorCommand ACommand, char16_t AChar, const void* AData);
  TSynEditorCommand TranslateKey(uint16_t AKey, TShiftState AShift) const;

  // Undo.
  bool CanUndo() const { return !fUndo.empty(); }
  bool CanRedo() const { return !fRedo.empty(); }
  void Undo();
  void Redo();
  void ClearUndo();
  int UndoCount() const { return static_cast<int>(fUndo.size()); }
  int MaxUndo() const { return fMaxUndo; }
  void SetMaxUndo(int AValue);
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  // Key handlers of plug-ins (the completion proposal), run after the
  // key events and before the key becomes a command; a handler that sets
  // the key to 0 takes it. AOwner removes its handlers again.
  using TSynKeyDownHandler = std::function<void(uint16_t& Key, TShiftState Shift)>;
  using TSynKeyPressHandler = std::function<void(char16_t& Key)>;
  void AddKeyDownHandler(const void* AOwner, TSynKeyDownHandler AHandler);
  void AddKeyPressHandler(const void* AOwner, TSynKeyPressHandler AHandler);
  void RemoveKeyHandlers(const void* AOwner);

  TZvNotifyEvent OnChange;
  TZvNotifyEvent OnStatusChange;
  TPaintTransient OnPaintTransient;

  void Dispatch(TMessage& Message) override;
  void Paint() override;

  // Painting the text at a given client size, also without a window (the
  // benchmarks and pictures); the canvas's origin is the editor's.
  void PaintText(TCanvas& ACanvas, const TRect& AClient);

 protected:
  friend class TSynEditStringList;
  friend class TSynGutter;
  void CreateParams(TCreateParams& AParams) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DblClick() override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual bool GetReadOnly() const { return fReadOnly; }
  virtual void SetReadOnlyValue(bool AValue);
  // Every change of the text (OnChange).
  virtual void DoChange();
  // A change of the lines has ended: a change made to Lines from outside
  // the editor's commands, or the end of a BeginUpdate/EndUpdate bracket
  // in which the text changed (typing alone does not end here).
  virtual void LinesChanged();
  // After the text is painted (ttAfter) and, with ttBefore, before the
  // caret's old place is repainted.
  virtual void DoOnPaintTransient(TSynTransientType ATransientType);
  // The canvas of the painting in progress; nullptr outside it.
  TCanvas* PaintCanvas() const { return fPaintCanvas; }
  void StatusChanged();
  void InvalidateLines();

 private:
  struct TUndoItem {
    TBufferCoord Start;         // where the change starts
    UnicodeString Removed;      // the text that stood there
    UnicodeString Inserted;     // the text put in its place
    TBufferCoord CaretBefore, BlockBeginBefore, BlockEndBefore;
    TBufferCoord CaretAfter;
    bool Modified = false;      // the modified flag before the change
  };
  // The one editing primitive: replaces [AStart, AEnd) by AText and
  // answers the end of the inserted text.
  TBufferCoord ReplaceRange(TBufferCoord AStart, TBufferCoord AEnd, const UnicodeString& AText);
  TBufferCoord ApplyReplace(TBufferCoord AStart, TBufferCoord AEnd, const UnicodeString& AText);
  UnicodeString RangeText(TBufferCoord AStart, TBufferCoord AEnd) const;
  TBufferCoord EndOf(TBufferCoord AStart, const UnicodeString& AText) const;
  TBufferCoord Clamp(TBufferCoord APos, bool AAllowPastEnd) const;
  void InsertText(const UnicodeString& AText);
  void MoveCaret(TBufferCoord APos, bool ASelect);
  void TextChanged(int AFirstLine);
  void ExternalLinesChanged();
  void UpdateScrollBars();
  void RebuildRows() const;
  // The highlighter's range at the start of the 0-based line.
  int RangeAtLine(int ALine) const;
  void PaintGutter(TCanvas& ACanvas, const TRect& AClient, int AFirstRow, int ALastRow);
  void PaintLine(TCanvas& ACanvas, int ARow, int AY, const TRect& AClient);
  TColor Resolve(TColor AColor, TColor AFallback) const;
  const UnicodeString& LineAt(int ALine) const;  // 1-based; empty past the end

  std::vector<std::pair<const void*, TSynKeyDownHandler>> fKeyDownHandlers;
  std::vector<std::pair<const void*, TSynKeyPressHandler>> fKeyPressHandlers;
  std::unique_ptr<TSynEditStringList> fLines;
  std::unique_ptr<TSynGutter> fGutter;
  TSynCustomHighlighter* fHighlighter = nullptr;
  TBufferCoord fCaret{1, 1};
  TBufferCoord fBlockBegin{1, 1}, fBlockEnd{1, 1};
  int fTopLine = 1;  // the first display row shown
  int fLeftChar = 1;
  int fRightEdge = 80;
  TColor fRightEdgeColor = clSilver;
  bool fWordWrap = false;
  TScrollStyle fScrollBars = ssBoth;
  TBorderStyle fBorderStyle = TFormBorderStyle::bsSingle;
  bool fWantTabs = false, fWantReturns = true;
  int fTabWidth = 8;
  bool fReadOnly = false;
  bool fModified = false;
  int fUpdateCount = 0;
  bool fChangedInUpdate = false;
  bool fLinesChangedPending = false;
  int fMaxUndo = 1024;
  std::vector<TUndoItem> fUndo, fRedo;
  bool fUndoing = false;
  bool fMouseSelecting = false;
  // The key down became a command: its character is no typing.
  bool fIgnoreNextChar = false;
  TColor fSelBackground = clHighlight, fSelForeground = clHighlightText;
  TCanvas* fPaintCanvas = nullptr;
  // The highlighter's range at the start of each line, valid below
  // fRangesValid.
  mutable std::vector<int> fRanges;
  mutable int fRangesValid = 0;
  // Word wrap: the first line and character of each display row.
  mutable std::vector<TBufferCoord> fRows;
  mutable bool fRowsValid = false;
  mutable int fRowsWidth = 0;
};
