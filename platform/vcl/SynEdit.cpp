#include "SynEdit.h"

#include <algorithm>

#include "Clipbrd.h"
#include "SysUtils.h"

namespace {
constexpr int kSynEdTextOffset = 2;  // pixels between the gutter and the first column
constexpr uint16_t kSynEdVkA = u'A', kSynEdVkC = u'C', kSynEdVkV = u'V', kSynEdVkX = u'X', kSynEdVkY = u'Y', kSynEdVkZ = u'Z', kSynEdVkT = u'T';
constexpr TShiftState kSynEdShift = 1, kSynEdCtrl = 4;

int SynLen(const UnicodeString& s) { return static_cast<int>(s.size()); }
}  // namespace

// ---------------------------------------------------------------------------
// Gutter

TSynGutter::TSynGutter(TCustomSynEdit* AOwner) : fOwner(AOwner) {
  fFont.SetName(u"Terminal");
  fFont.SetHeight(-11);
}

void TSynGutter::Changed() {
  if (fOwner) fOwner->InvalidateLines();
}
void TSynGutter::SetVisible(bool AValue) {
  fVisible = AValue;
  Changed();
}
void TSynGutter::SetShowLineNumbers(bool AValue) {
  fShowLineNumbers = AValue;
  Changed();
}
void TSynGutter::SetWidth(int AValue) {
  fWidth = std::max(0, AValue);
  Changed();
}
void TSynGutter::SetDigitCount(int AValue) {
  fDigitCount = std::clamp(AValue, 2, 12);
  Changed();
}
void TSynGutter::SetColor(TColor AValue) {
  fColor = AValue;
  Changed();
}

int TSynGutter::Width() const {
  if (!fVisible) return 0;
  if (!fShowLineNumbers) return fWidth;
  const int count = fOwner ? std::max(1, fOwner->LineCount()) : 1;
  const int digits = std::max(fDigitCount, SynLen(IntToStr(count)));
  return std::max(fWidth, fLeftOffset + fRightOffset + ZvTextMetrics().TextWidth(fFont, UnicodeString(digits, u'0')) + 2);
}

void TSynEditStringList::Changed() {
  TStringList::Changed();
  if (fQuiet == 0 && fOwner) fOwner->ExternalLinesChanged();
}

// ---------------------------------------------------------------------------
// Construction

TCustomSynEdit::TCustomSynEdit(TComponent* AOwner)
    : TCustomControl(AOwner), fLines(std::make_unique<TSynEditStringList>(this)),
      fGutter(std::make_unique<TSynGutter>(this)) {
  fControlStyle.Include(csOpaque);
  fControlStyle.Include(csDoubleClicks);
  fControlStyle.Include(csCaptureMouse);
  fTabStop = true;
  fColor = clWindow;
  fFont.SetName(u"Courier New");
  fFont.SetHeight(-13);
  fParentFont = false;
  fCursor = crIBeam;
  SetBounds(0, 0, 200, 150);
}

TCustomSynEdit::~TCustomSynEdit() {
  if (fHighlighter) fHighlighter->RemoveFreeNotification(this);
}

void TCustomSynEdit::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  if (fBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
  if (fScrollBars == ssVertical || fScrollBars == ssBoth) AParams.Style |= WS_VSCROLL;
  if (!fWordWrap && (fScrollBars == ssHorizontal || fScrollBars == ssBoth)) AParams.Style |= WS_HSCROLL;
}

void TCustomSynEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fHighlighter) {
    fHighlighter = nullptr;
    InvalidateLines();
  }
}

// ---------------------------------------------------------------------------
// Lines

TStrings* TCustomSynEdit::Lines() const { return fLines.get(); }
int TCustomSynEdit::LineCount() const { return fLines->Count(); }

const UnicodeString& TCustomSynEdit::LineAt(int ALine) const {
  static const UnicodeString empty;
  if (ALine < 1 || ALine > fLines->Count()) return empty;
  return fLines->GetRef(ALine - 1);
}

UnicodeString TCustomSynEdit::Text() const {
  UnicodeString r;
  const int n = fLines->Count();
  for (int i = 0; i < n; ++i) {
    if (i) r += u"\r\n";
    r += fLines->GetRef(i);
  }
  return r;
}

void TCustomSynEdit::SetText(const UnicodeString& AValue) {
  fLines->SetText(AValue);
}

UnicodeString TCustomSynEdit::LineText() const { return LineAt(fCaret.Line); }

void TCustomSynEdit::SetLineText(const UnicodeString& AValue) {
  if (fCaret.Line > LineCount()) {
    ReplaceRange(Clamp(BufferCoord(1, fCaret.Line), false), Clamp(BufferCoord(1, fCaret.Line), false),
                 LineCount() ? u"\r\n" + AValue : AValue);
    return;
  }
  ReplaceRange(BufferCoord(1, fCaret.Line), BufferCoord(SynLen(LineText()) + 1, fCaret.Line), AValue);
}

void TCustomSynEdit::ExternalLinesChanged() {
  // Lines changed from outside: caret and selection stay inside the text,
  // the highlighting is worked out again.
  fCaret = Clamp(fCaret, true);
  fBlockBegin = fBlockEnd = fCaret;
  fTopLine = std::clamp(fTopLine, 1, std::max(1, DisplayRowCount()));
  fLinesChangedPending = true;
  TextChanged(0);
}

void TCustomSynEdit::TextChanged(int AFirstLine) {
  fRangesValid = std::min(fRangesValid, std::max(0, AFirstLine));
  fRowsValid = false;
  if (fUpdateCount > 0) {
    fChangedInUpdate = true;
    return;
  }
  UpdateScrollBars();
  Invalidate();
  DoChange();
  if (fLinesChangedPending) {
    fLinesChangedPending = false;
    LinesChanged();
  }
}

void TCustomSynEdit::DoChange() {
  if (OnChange) OnChange(this);
}

void TCustomSynEdit::LinesChanged() {}

void TCustomSynEdit::StatusChanged() {
  Invalidate();
  if (OnStatusChange) OnStatusChange(this);
}

void TCustomSynEdit::InvalidateLines() {
  fRowsValid = false;
  fRangesValid = 0;
  UpdateScrollBars();
  Invalidate();
}

void TCustomSynEdit::BeginUpdate() {
  if (fUpdateCount++ == 0) fLinesChangedPending = false;
}

void TCustomSynEdit::EndUpdate() {
  if (fUpdateCount == 0 || --fUpdateCount > 0) return;
  if (fChangedInUpdate) {
    // A bracketed change of the lines ends here.
    fChangedInUpdate = false;
    fLinesChangedPending = true;
    TextChanged(fRangesValid);
  }
}

void TCustomSynEdit::SetModified(bool AValue) {
  if (fModified == AValue) return;
  fModified = AValue;
  StatusChanged();
}

void TCustomSynEdit::SetReadOnlyValue(bool AValue) {
  if (fReadOnly == AValue) return;
  fReadOnly = AValue;
  StatusChanged();
}

// ---------------------------------------------------------------------------
// Positions

TBufferCoord TCustomSynEdit::Clamp(TBufferCoord APos, bool AAllowPastEnd) const {
  const int lines = std::max(1, LineCount());
  APos.Line = std::clamp(APos.Line, 1, lines);
  const int len = SynLen(LineAt(APos.Line));
  APos.Char = std::max(1, APos.Char);
  if (!AAllowPastEnd) APos.Char = std::min(APos.Char, len + 1);
  return APos;
}

void TCustomSynEdit::SetCaretXY(const TBufferCoord& AValue) {
  fCaret = Clamp(AValue, true);
  fBlockBegin = fBlockEnd = fCaret;
  EnsureCursorPosVisible();
  StatusChanged();
}

void TCustomSynEdit::SetCaretAndSelection(const TBufferCoord& ACaret, const TBufferCoord& ABegin,
                                          const TBufferCoord& AEnd) {
  fCaret = Clamp(ACaret, true);
  fBlockBegin = Clamp(ABegin, false);
  fBlockEnd = Clamp(AEnd, false);
  EnsureCursorPosVisible();
  StatusChanged();
}

TBufferCoord TCustomSynEdit::BlockBegin() const { return std::min(fBlockBegin, fBlockEnd); }
TBufferCoord TCustomSynEdit::BlockEnd() const { return std::max(fBlockBegin, fBlockEnd); }

void TCustomSynEdit::SetBlockBegin(const TBufferCoord& AValue) {
  fBlockBegin = fBlockEnd = Clamp(AValue, false);
  StatusChanged();
}

void TCustomSynEdit::SetBlockEnd(const TBufferCoord& AValue) {
  fBlockEnd = Clamp(AValue, false);
  StatusChanged();
}

UnicodeString TCustomSynEdit::RangeText(TBufferCoord AStart, TBufferCoord AEnd) const {
  AStart = Clamp(AStart, false);
  AEnd = Clamp(AEnd, false);
  if (AEnd < AStart) std::swap(AStart, AEnd);
  if (AStart.Line == AEnd.Line) return LineAt(AStart.Line).substr(AStart.Char - 1, AEnd.Char - AStart.Char);
  UnicodeString r = LineAt(AStart.Line).substr(AStart.Char - 1);
  for (int l = AStart.Line + 1; l < AEnd.Line; ++l) r += u"\r\n" + LineAt(l);
  r += u"\r\n" + LineAt(AEnd.Line).substr(0, AEnd.Char - 1);
  return r;
}

UnicodeString TCustomSynEdit::SelText() const { return RangeText(fBlockBegin, fBlockEnd); }

int TCustomSynEdit::RowColToCharIndex(const TBufferCoord& APos) const {
  const TBufferCoord p = Clamp(APos, false);
  int index = 0;
  for (int l = 1; l < p.Line; ++l) index += SynLen(LineAt(l)) + 2;
  return index + p.Char - 1;
}

TBufferCoord TCustomSynEdit::CharIndexToRowCol(int AIndex) const {
  int rest = std::max(0, AIndex);
  const int n = LineCount();
  for (int l = 1; l <= n; ++l) {
    const int len = SynLen(LineAt(l));
    if (rest <= len) return BufferCoord(rest + 1, l);
    rest -= len + 2;
    if (rest < 0) return BufferCoord(len + 1, l);
  }
  return Clamp(BufferCoord(1 << 30, n), false);
}

int TCustomSynEdit::SelStart() const { return RowColToCharIndex(BlockBegin()); }
int TCustomSynEdit::SelEnd() const { return RowColToCharIndex(BlockEnd()); }

void TCustomSynEdit::SetSelStart(int AValue) {
  const TBufferCoord p = CharIndexToRowCol(AValue);
  SetCaretAndSelection(p, p, p);
}

void TCustomSynEdit::SetSelEnd(int AValue) {
  const TBufferCoord b = BlockBegin();
  const TBufferCoord e = CharIndexToRowCol(std::max(AValue, RowColToCharIndex(b)));
  SetCaretAndSelection(e, b, e);
}

void TCustomSynEdit::SetSelLength(int AValue) { SetSelEnd(SelStart() + std::max(0, AValue)); }

void TCustomSynEdit::SelectAll() {
  const TBufferCoord e = Clamp(BufferCoord(1 << 30, LineCount()), false);
  SetCaretAndSelection(e, BufferCoord(1, 1), e);
}

void TCustomSynEdit::ClearSelection() {
  if (SelAvail()) SetSelText(u"");
}

// ---------------------------------------------------------------------------
// Words and brackets

bool TCustomSynEdit::IsIdentChar(char16_t AChar) const {
  if (fHighlighter) return fHighlighter->IsIdentChar(AChar);
  return AChar == u'_' || (AChar >= u'0' && AChar <= u'9') || (AChar >= u'a' && AChar <= u'z') ||
         (AChar >= u'A' && AChar <= u'Z') || AChar >= 0xC0;
}

TBufferCoord TCustomSynEdit::WordStartEx(const TBufferCoord& APos) const {
  const UnicodeString& line = LineAt(APos.Line);
  int x = std::min(APos.Char, SynLen(line) + 1);
  // Inside or right after a word: back to its first character.
  while (x > 1 && IsIdentChar(line[x - 2])) --x;
  return BufferCoord(std::max(1, x), APos.Line);
}

TBufferCoord TCustomSynEdit::WordEndEx(const TBufferCoord& APos) const {
  const UnicodeString& line = LineAt(APos.Line);
  int x = std::max(1, APos.Char);
  while (x <= SynLen(line) && IsIdentChar(line[x - 1])) ++x;
  return BufferCoord(x, APos.Line);
}

UnicodeString TCustomSynEdit::GetWordAtRowCol(const TBufferCoord& APos) const {
  const UnicodeString& line = LineAt(APos.Line);
  if (APos.Char < 1 || APos.Char > SynLen(line) + 1) return u"";
  const bool on = APos.Char <= SynLen(line) && IsIdentChar(line[APos.Char - 1]);
  const bool after = APos.Char > 1 && IsIdentChar(line[APos.Char - 2]);
  if (!on && !after) return u"";
  const TBufferCoord s = WordStartEx(APos), e = WordEndEx(APos);
  return line.substr(s.Char - 1, e.Char - s.Char);
}

TBufferCoord TCustomSynEdit::GetMatchingBracketEx(const TBufferCoord& APos) const {
  static const char16_t kBrackets[] = u"()[]{}<>";
  const UnicodeString& start = LineAt(APos.Line);
  if (APos.Char < 1 || APos.Char > SynLen(start)) return BufferCoord(0, 0);
  const char16_t c = start[APos.Char - 1];
  int index = -1;
  for (int i = 0; i < 8; ++i)
    if (kBrackets[i] == c) index = i;
  if (index < 0) return BufferCoord(0, 0);
  const char16_t open = kBrackets[index & ~1], close = kBrackets[index | 1];
  const bool forward = (index & 1) == 0;
  // Brackets whose attribute differs from the start's (inside strings or
  // comments) do not count.
  UnicodeString token;
  TSynHighlighterAttributes* attr = nullptr;
  const bool haveAttr = GetHighlighterAttriAtRowCol(APos, token, attr);
  int depth = 0;
  TBufferCoord p = APos;
  const int lines = LineCount();
  while (p.Line >= 1 && p.Line <= lines) {
    const UnicodeString& line = LineAt(p.Line);
    while (p.Char >= 1 && p.Char <= SynLen(line)) {
      const char16_t ch = line[p.Char - 1];
      if (ch == open || ch == close) {
        TSynHighlighterAttributes* a = nullptr;
        UnicodeString t;
        if (!haveAttr || (GetHighlighterAttriAtRowCol(p, t, a) && a == attr)) {
          depth += (ch == (forward ? open : close)) ? 1 : -1;
          if (depth == 0) return p;
        }
      }
      p.Char += forward ? 1 : -1;
    }
    p.Line += forward ? 1 : -1;
    if (p.Line >= 1 && p.Line <= lines) p.Char = forward ? 1 : SynLen(LineAt(p.Line));
  }
  return BufferCoord(0, 0);
}

int TCustomSynEdit::RangeAtLine(int ALine) const {
  if (!fHighlighter) return 0;
  const int n = LineCount();
  if (static_cast<int>(fRanges.size()) != n + 1) {
    fRanges.resize(n + 1);
    fRangesValid = std::min(fRangesValid, n);
  }
  if (fRangesValid == 0) {
    fHighlighter->ResetRange();
    fRanges[0] = fHighlighter->GetRange();
    fRangesValid = 1;
  }
  ALine = std::clamp(ALine, 0, n);
  while (fRangesValid <= ALine) {
    const int l = fRangesValid - 1;
    fHighlighter->SetRange(fRanges[l]);
    fHighlighter->SetLine(fLines->GetRef(l), l);
    while (!fHighlighter->GetEol()) fHighlighter->Next();
    fRanges[fRangesValid++] = fHighlighter->GetRange();
  }
  return fRanges[ALine];
}

bool TCustomSynEdit::GetHighlighterAttriAtRowCol(const TBufferCoord& APos, UnicodeString& AToken,
                                                 TSynHighlighterAttributes*& AAttri) const {
  AToken.clear();
  AAttri = nullptr;
  if (!fHighlighter || APos.Line < 1 || APos.Line > LineCount()) return false;
  const UnicodeString& line = LineAt(APos.Line);
  if (APos.Char < 1 || APos.Char > SynLen(line)) return false;
  fHighlighter->SetRange(RangeAtLine(APos.Line - 1));
  fHighlighter->SetLine(line, APos.Line - 1);
  const int pos = APos.Char - 1;
  while (!fHighlighter->GetEol()) {
    const int start = fHighlighter->GetTokenPos();
    if (pos >= start && pos < start + fHighlighter->GetTokenLen()) {
      AToken = fHighlighter->GetToken();
      AAttri = fHighlighter->GetTokenAttribute();
      return true;
    }
    fHighlighter->Next();
  }
  return false;
}

void TCustomSynEdit::SetHighlighter(TSynCustomHighlighter* AValue) {
  if (fHighlighter == AValue) return;
  if (fHighlighter) fHighlighter->RemoveFreeNotification(this);
  fHighlighter = AValue;
  if (fHighlighter) fHighlighter->FreeNotification(this);
  InvalidateLines();
}

// ---------------------------------------------------------------------------
// Geometry

int TCustomSynEdit::CharWidth() const { return std::max(1, ZvTextMetrics().TextWidth(fFont, u"W")); }
int TCustomSynEdit::LineHeight() const { return std::max(1, ZvTextMetrics().TextHeight(fFont) + 2); }
int TCustomSynEdit::TextAreaLeft() const { return fGutter->Width() + kSynEdTextOffset; }

int TCustomSynEdit::LinesInWindow() const {
  return std::max(1, const_cast<TCustomSynEdit*>(this)->ClientHeight() / LineHeight());
}

int TCustomSynEdit::CharsInWindow() const {
  return std::max(1, (const_cast<TCustomSynEdit*>(this)->ClientWidth() - TextAreaLeft()) / CharWidth());
}

void TCustomSynEdit::RebuildRows() const {
  const int width = CharsInWindow();
  if (fRowsValid && fRowsWidth == width) return;
  fRows.clear();
  const int n = LineCount();
  for (int l = 1; l <= n; ++l) {
    const UnicodeString& line = LineAt(l);
    int start = 1;
    fRows.push_back(BufferCoord(1, l));
    while (SynLen(line) - (start - 1) > width) {
      // Break after the last blank that fits; a word longer than the row
      // breaks where the row ends.
      int brk = start - 1 + width;
      for (int k = brk; k > start; --k)
        if (line[k - 1] == u' ') {
          brk = k;
          break;
        }
      start = brk + 1;
      fRows.push_back(BufferCoord(start, l));
    }
  }
  if (fRows.empty()) fRows.push_back(BufferCoord(1, 1));
  fRowsWidth = width;
  fRowsValid = true;
}

int TCustomSynEdit::DisplayRowCount() const {
  if (!fWordWrap) return std::max(1, LineCount());
  RebuildRows();
  return static_cast<int>(fRows.size());
}

TDisplayCoord TCustomSynEdit::BufferToDisplayPos(const TBufferCoord& APos) const {
  auto column = [this](const UnicodeString& line, int from, int to) {
    // Tabs take the room up to the next tab stop.
    int col = 1;
    for (int i = from; i < to; ++i)
      col = (i <= SynLen(line) && line[i - 1] == u'\t') ? ((col - 1) / fTabWidth + 1) * fTabWidth + 1 : col + 1;
    return col;
  };
  const UnicodeString& line = LineAt(APos.Line);
  if (!fWordWrap) return DisplayCoord(column(line, 1, APos.Char), APos.Line);
  RebuildRows();
  auto it = std::upper_bound(fRows.begin(), fRows.end(), APos,
                             [](const TBufferCoord& a, const TBufferCoord& b) { return a < b; });
  const int row = std::max(1, static_cast<int>(it - fRows.begin()));
  const TBufferCoord start = fRows[row - 1];
  return DisplayCoord(column(line, start.Char, APos.Char), row);
}

TBufferCoord TCustomSynEdit::DisplayToBufferPos(const TDisplayCoord& APos) const {
  int line = APos.Row, start = 1;
  if (fWordWrap) {
    RebuildRows();
    const int row = std::clamp(APos.Row, 1, static_cast<int>(fRows.size()));
    line = fRows[row - 1].Line;
    start = fRows[row - 1].Char;
  }
  const UnicodeString& text = LineAt(line);
  int col = 1, ch = start;
  while (ch <= SynLen(text)) {
    const int next = text[ch - 1] == u'\t' ? ((col - 1) / fTabWidth + 1) * fTabWidth + 1 : col + 1;
    if (next > APos.Column) break;
    col = next;
    ++ch;
  }
  return BufferCoord(ch + std::max(0, APos.Column - col), line);
}

TPoint TCustomSynEdit::RowColumnToPixels(const TDisplayCoord& APos) const {
  return TPoint{TextAreaLeft() + (APos.Column - fLeftChar) * CharWidth(), (APos.Row - fTopLine) * LineHeight()};
}

TDisplayCoord TCustomSynEdit::PixelsToRowColumn(int X, int Y) const {
  const int cw = CharWidth();
  const int col = fLeftChar + std::max(0, (X - TextAreaLeft() + cw / 2)) / cw;
  const int row = fTopLine + (Y < 0 ? -1 : Y / LineHeight());
  return DisplayCoord(std::max(1, col), std::max(1, row));
}

void TCustomSynEdit::SetTopLine(int AValue) {
  const int maxTop = std::max(1, DisplayRowCount() - LinesInWindow() + 1);
  AValue = std::clamp(AValue, 1, maxTop);
  if (AValue == fTopLine) return;
  fTopLine = AValue;
  UpdateScrollBars();
  StatusChanged();
}

void TCustomSynEdit::SetLeftChar(int AValue) {
  if (fWordWrap) AValue = 1;
  AValue = std::max(1, AValue);
  if (AValue == fLeftChar) return;
  fLeftChar = AValue;
  UpdateScrollBars();
  StatusChanged();
}

void TCustomSynEdit::EnsureCursorPosVisible() {
  const TDisplayCoord d = DisplayXY();
  if (d.Row < fTopLine) SetTopLine(d.Row);
  else if (d.Row >= fTopLine + LinesInWindow()) SetTopLine(d.Row - LinesInWindow() + 1);
  if (!fWordWrap) {
    if (d.Column < fLeftChar) SetLeftChar(d.Column);
    else if (d.Column >= fLeftChar + CharsInWindow()) SetLeftChar(d.Column - CharsInWindow() + 1);
  }
}

void TCustomSynEdit::UpdateScrollBars() {
  if (!HandleAllocated() || fUpdateCount > 0) return;
  if (fScrollBars == ssVertical || fScrollBars == ssBoth) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 1;
    si.nMax = std::max(1, DisplayRowCount());
    si.nPage = static_cast<UINT>(LinesInWindow());
    si.nPos = fTopLine;
    SetScrollInfo(Handle(), SB_VERT, si, true);
  }
  if (!fWordWrap && (fScrollBars == ssHorizontal || fScrollBars == ssBoth)) {
    int longest = 1;
    for (int i = 0; i < LineCount(); ++i) longest = std::max(longest, SynLen(fLines->GetRef(i)) + 1);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 1;
    si.nMax = std::max(longest, fRightEdge);
    si.nPage = static_cast<UINT>(CharsInWindow());
    si.nPos = fLeftChar;
    SetScrollInfo(Handle(), SB_HORZ, si, true);
  }
}

void TCustomSynEdit::Resize() {
  fRowsValid = false;
  TCustomControl::Resize();
  UpdateScrollBars();
}

void TCustomSynEdit::SetRightEdge(int AValue) {
  fRightEdge = AValue;
  Invalidate();
}
void TCustomSynEdit::SetRightEdgeColor(TColor AValue) {
  fRightEdgeColor = AValue;
  Invalidate();
}
void TCustomSynEdit::SetWordWrap(bool AValue) {
  if (fWordWrap == AValue) return;
  fWordWrap = AValue;
  fLeftChar = 1;
  fRowsValid = false;
  if (HandleAllocated()) RecreateWnd();
  InvalidateLines();
}
void TCustomSynEdit::SetScrollBars(TScrollStyle AValue) {
  if (fScrollBars == AValue) return;
  fScrollBars = AValue;
  if (HandleAllocated()) RecreateWnd();
}
void TCustomSynEdit::SetBorderStyle(TBorderStyle AValue) {
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  if (HandleAllocated()) RecreateWnd();
}
void TCustomSynEdit::SetTabWidth(int AValue) {
  fTabWidth = std::clamp(AValue, 1, 64);
  InvalidateLines();
}

// ---------------------------------------------------------------------------
// Editing

TBufferCoord TCustomSynEdit::EndOf(TBufferCoord AStart, const UnicodeString& AText) const {
  int line = AStart.Line, ch = AStart.Char;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r' || AText[i] == u'\n') {
      if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
      ++line;
      ch = 1;
    } else {
      ++ch;
    }
  }
  return BufferCoord(ch, line);
}

TBufferCoord TCustomSynEdit::ApplyReplace(TBufferCoord AStart, TBufferCoord AEnd, const UnicodeString& AText) {
  ++fLines->fQuiet;
  if (fLines->Count() == 0) fLines->Add(u"");
  const UnicodeString head = LineAt(AStart.Line).substr(0, AStart.Char - 1);
  const UnicodeString& endLine = LineAt(AEnd.Line);
  const UnicodeString tail = AEnd.Char - 1 < SynLen(endLine) ? endLine.substr(AEnd.Char - 1) : UnicodeString();
  // The inserted text split at its breaks.
  std::vector<UnicodeString> parts(1);
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r' || AText[i] == u'\n') {
      if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
      parts.emplace_back();
    } else {
      parts.back() += AText[i];
    }
  }
  const int oldCount = AEnd.Line - AStart.Line + 1;
  const int newCount = static_cast<int>(parts.size());
  const int lastLen = SynLen(parts.back());
  parts.front() = head + parts.front();
  parts.back() += tail;
  for (int i = 0; i < std::min(oldCount, newCount); ++i) fLines->Put(AStart.Line - 1 + i, parts[i]);
  for (int i = newCount; i < oldCount; ++i) fLines->Delete(AStart.Line - 1 + newCount);
  for (int i = oldCount; i < newCount; ++i) fLines->Insert(AStart.Line - 1 + i, parts[i]);
  --fLines->fQuiet;
  fRanges.resize(fLines->Count() + 1);
  TextChanged(AStart.Line - 1);
  return BufferCoord(newCount == 1 ? AStart.Char + lastLen : lastLen + 1, AStart.Line + newCount - 1);
}

TBufferCoord TCustomSynEdit::ReplaceRange(TBufferCoord AStart, TBufferCoord AEnd, const UnicodeString& AText) {
  AStart = Clamp(AStart, true);
  AEnd = Clamp(AEnd, true);
  if (AEnd < AStart) std::swap(AStart, AEnd);
  // A position past the line's end is reached by padding blanks.
  const int startLen = SynLen(LineAt(AStart.Line));
  UnicodeString text = AText;
  if (AStart.Char > startLen + 1) {
    text = UnicodeString(AStart.Char - startLen - 1, u' ') + text;
    AStart.Char = startLen + 1;
  }
  AEnd = Clamp(AEnd, false);
  if (AEnd < AStart) AEnd = AStart;
  TUndoItem item;
  item.Start = AStart;
  item.Removed = RangeText(AStart, AEnd);
  item.Inserted = text;
  item.CaretBefore = fCaret;
  item.BlockBeginBefore = fBlockBegin;
  item.BlockEndBefore = fBlockEnd;
  item.Modified = fModified;
  if (item.Removed.empty() && item.Inserted.empty()) return AStart;
  const TBufferCoord end = ApplyReplace(AStart, AEnd, text);
  item.CaretAfter = end;
  if (!fUndoing) {
    fRedo.clear();
    fUndo.push_back(std::move(item));
    if (static_cast<int>(fUndo.size()) > fMaxUndo) fUndo.erase(fUndo.begin());
  }
  fModified = true;
  return end;
}

void TCustomSynEdit::InsertText(const UnicodeString& AText) {
  TBufferCoord start = SelAvail() ? BlockBegin() : fCaret;
  TBufferCoord end = SelAvail() ? BlockEnd() : fCaret;
  const TBufferCoord after = ReplaceRange(start, end, AText);
  fCaret = fBlockBegin = fBlockEnd = after;
  EnsureCursorPosVisible();
  StatusChanged();
}

void TCustomSynEdit::SetSelText(const UnicodeString& AValue) { InsertText(AValue); }

void TCustomSynEdit::Undo() {
  if (fUndo.empty()) return;
  TUndoItem item = std::move(fUndo.back());
  fUndo.pop_back();
  fUndoing = true;
  ApplyReplace(item.Start, EndOf(item.Start, item.Inserted), item.Removed);
  fUndoing = false;
  fCaret = item.CaretBefore;
  fBlockBegin = item.BlockBeginBefore;
  fBlockEnd = item.BlockEndBefore;
  fModified = item.Modified;
  fRedo.push_back(std::move(item));
  EnsureCursorPosVisible();
  StatusChanged();
}

void TCustomSynEdit::Redo() {
  if (fRedo.empty()) return;
  TUndoItem item = std::move(fRedo.back());
  fRedo.pop_back();
  fUndoing = true;
  ApplyReplace(item.Start, EndOf(item.Start, item.Removed), item.Inserted);
  fUndoing = false;
  fCaret = fBlockBegin = fBlockEnd = item.CaretAfter;
  fModified = true;
  fUndo.push_back(std::move(item));
  EnsureCursorPosVisible();
  StatusChanged();
}

void TCustomSynEdit::ClearUndo() {
  fUndo.clear();
  fRedo.clear();
}

void TCustomSynEdit::SetMaxUndo(int AValue) {
  fMaxUndo = std::max(0, AValue);
  while (static_cast<int>(fUndo.size()) > fMaxUndo) fUndo.erase(fUndo.begin());
}

void TCustomSynEdit::CopyToClipboard() {
  if (SelAvail()) Clipboard()->SetAsText(SelText());
}

void TCustomSynEdit::CutToClipboard() {
  if (!SelAvail() || ReadOnly()) return;
  CopyToClipboard();
  SetSelText(u"");
}

void TCustomSynEdit::PasteFromClipboard() {
  if (ReadOnly() || !Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  SetSelText(Clipboard()->AsText());
}

void TCustomSynEdit::MoveCaret(TBufferCoord APos, bool ASelect) {
  APos = Clamp(APos, true);
  if (ASelect) {
    if (!SelAvail()) fBlockBegin = fCaret;
    fBlockEnd = Clamp(APos, false);
  } else {
    fBlockBegin = fBlockEnd = APos;
  }
  fCaret = APos;
  EnsureCursorPosVisible();
  StatusChanged();
}

void TCustomSynEdit::CommandProcessor(TSynEditorCommand ACommand, char16_t AChar, const void* AData) {
  ExecuteCommand(ACommand, AChar, AData);
}

void TCustomSynEdit::ExecuteCommand(TSynEditorCommand ACommand, char16_t AChar, const void* AData) {
  if (ZvSynIsEditingCommand(ACommand) && ReadOnly() && ACommand != ecCut) return;
  const bool select = ACommand > ecSelection && ACommand < ecSelectAll;
  const TSynEditorCommand move = select ? ACommand - ecSelection : ACommand;
  const UnicodeString& line = LineAt(fCaret.Line);
  const int len = SynLen(line);
  switch (move) {
    case ecLeft:
      if (fCaret.Char > 1) MoveCaret(BufferCoord(fCaret.Char - 1, fCaret.Line), select);
      else if (fCaret.Line > 1) MoveCaret(BufferCoord(SynLen(LineAt(fCaret.Line - 1)) + 1, fCaret.Line - 1), select);
      return;
    case ecRight: MoveCaret(BufferCoord(fCaret.Char + 1, fCaret.Line), select); return;
    case ecUp:
    case ecDown:
    case ecPageUp:
    case ecPageDown: {
      const int step = (move == ecUp || move == ecDown) ? 1 : LinesInWindow();
      const TDisplayCoord d = DisplayXY();
      const int row = std::clamp(d.Row + ((move == ecUp || move == ecPageUp) ? -step : step), 1, DisplayRowCount());
      MoveCaret(DisplayToBufferPos(DisplayCoord(d.Column, row)), select);
      return;
    }
    case ecWordLeft: {
      int x = std::min(fCaret.Char, len + 1);
      if (x == 1 && fCaret.Line > 1) {
        MoveCaret(BufferCoord(SynLen(LineAt(fCaret.Line - 1)) + 1, fCaret.Line - 1), select);
        return;
      }
      while (x > 1 && !IsIdentChar(line[x - 2])) --x;
      while (x > 1 && IsIdentChar(line[x - 2])) --x;
      MoveCaret(BufferCoord(x, fCaret.Line), select);
      return;
    }
    case ecWordRight: {
      int x = fCaret.Char;
      if (x > len && fCaret.Line < LineCount()) {
        MoveCaret(BufferCoord(1, fCaret.Line + 1), select);
        return;
      }
      while (x <= len && IsIdentChar(line[x - 1])) ++x;
      while (x <= len && !IsIdentChar(line[x - 1])) ++x;
      MoveCaret(BufferCoord(x, fCaret.Line), select);
      return;
    }
    case ecLineStart: MoveCaret(BufferCoord(1, fCaret.Line), select); return;
    case ecLineEnd: MoveCaret(BufferCoord(len + 1, fCaret.Line), select); return;
    case ecEditorTop: MoveCaret(BufferCoord(1, 1), select); return;
    case ecEditorBottom: MoveCaret(Clamp(BufferCoord(1 << 30, LineCount()), false), select); return;
    case ecGotoXY:
      if (AData) MoveCaret(*static_cast<const TBufferCoord*>(AData), select);
      return;
    default: break;
  }
  switch (ACommand) {
    case ecSelectAll: SelectAll(); return;
    case ecCopy: CopyToClipboard(); return;
    case ecScrollUp: SetTopLine(fTopLine - 1); return;
    case ecScrollDown: SetTopLine(fTopLine + 1); return;
    case ecUndo: Undo(); return;
    case ecRedo: Redo(); return;
    case ecCut: CutToClipboard(); return;
    case ecPaste: PasteFromClipboard(); return;
    case ecChar:
      // Control characters (Esc, Backspace's #8, Enter's #13) come as keys.
      if (AChar >= 32 && AChar != 127) InsertText(UnicodeString(1, AChar));
      return;
    case ecTab: InsertText(u"\t"); return;
    case ecImeStr:
      if (AData) InsertText(*static_cast<const UnicodeString*>(AData));
      return;
    case ecLineBreak: InsertText(u"\r\n"); return;
    case ecDeleteLastChar:
      if (SelAvail()) {
        InsertText(u"");
      } else if (fCaret.Char > len + 1) {
        MoveCaret(BufferCoord(fCaret.Char - 1, fCaret.Line), false);
      } else if (fCaret.Char > 1 || fCaret.Line > 1) {
        const TBufferCoord from =
            fCaret.Char > 1 ? BufferCoord(fCaret.Char - 1, fCaret.Line)
                            : BufferCoord(SynLen(LineAt(fCaret.Line - 1)) + 1, fCaret.Line - 1);
        fBlockBegin = from;
        fBlockEnd = fCaret;
        InsertText(u"");
      }
      return;
    case ecDeleteChar:
      if (SelAvail()) {
        InsertText(u"");
      } else if (fCaret.Char <= len) {
        fBlockBegin = fCaret;
        fBlockEnd = BufferCoord(fCaret.Char + 1, fCaret.Line);
        InsertText(u"");
      } else if (fCaret.Line < LineCount()) {
        // Past the end: the next line joins this one (blanks fill the gap).
        const TBufferCoord at = fCaret;
        const TBufferCoord after = ReplaceRange(at, BufferCoord(1, fCaret.Line + 1), u"");
        fCaret = fBlockBegin = fBlockEnd = BufferCoord(std::max(at.Char, after.Char), at.Line);
        StatusChanged();
      }
      return;
    case ecDeleteWord: {
      if (fCaret.Char > len) {
        ExecuteCommand(ecDeleteChar, 0, nullptr);
        return;
      }
      int x = fCaret.Char;
      if (IsIdentChar(line[x - 1])) {
        while (x <= len && IsIdentChar(line[x - 1])) ++x;
      } else {
        while (x <= len && !IsIdentChar(line[x - 1])) ++x;
      }
      fBlockBegin = fCaret;
      fBlockEnd = BufferCoord(x, fCaret.Line);
      InsertText(u"");
      return;
    }
    case ecDeleteLastWord: {
      int x = std::min(fCaret.Char, len + 1);
      if (x == 1) {
        ExecuteCommand(ecDeleteLastChar, 0, nullptr);
        return;
      }
      while (x > 1 && !IsIdentChar(line[x - 2])) --x;
      while (x > 1 && IsIdentChar(line[x - 2])) --x;
      fBlockBegin = BufferCoord(x, fCaret.Line);
      fBlockEnd = BufferCoord(std::min(fCaret.Char, len + 1), fCaret.Line);
      InsertText(u"");
      return;
    }
    case ecDeleteLine: {
      const int l = fCaret.Line;
      if (l < LineCount()) ReplaceRange(BufferCoord(1, l), BufferCoord(1, l + 1), u"");
      else if (l > 1) ReplaceRange(BufferCoord(SynLen(LineAt(l - 1)) + 1, l - 1), BufferCoord(len + 1, l), u"");
      else ReplaceRange(BufferCoord(1, 1), BufferCoord(len + 1, 1), u"");
      fCaret = fBlockBegin = fBlockEnd = Clamp(BufferCoord(1, l), false);
      StatusChanged();
      return;
    }
    case ecClearAll:
      SelectAll();
      InsertText(u"");
      return;
    default: return;
  }
}

TSynEditorCommand TCustomSynEdit::TranslateKey(uint16_t AKey, TShiftState AShift) const {
  const bool shift = AShift & kSynEdShift;
  const bool ctrl = AShift & kSynEdCtrl;
  const int sel = shift ? ecSelection : 0;
  if (AShift & 2) return ecNone;  // Alt belongs to the menus
  switch (AKey) {
    case VK_LEFT: return (ctrl ? ecWordLeft : ecLeft) + sel;
    case VK_RIGHT: return (ctrl ? ecWordRight : ecRight) + sel;
    case VK_UP: return ctrl ? static_cast<int>(ecScrollUp) : ecUp + sel;
    case VK_DOWN: return ctrl ? static_cast<int>(ecScrollDown) : ecDown + sel;
    case VK_HOME: return (ctrl ? ecEditorTop : ecLineStart) + sel;
    case VK_END: return (ctrl ? ecEditorBottom : ecLineEnd) + sel;
    case VK_PRIOR: return ecPageUp + sel;
    case VK_NEXT: return ecPageDown + sel;
    case VK_BACK: return ctrl ? ecDeleteLastWord : ecDeleteLastChar;
    case VK_DELETE: return shift ? ecCut : ecDeleteChar;
    case VK_INSERT: return shift ? ecPaste : (ctrl ? ecCopy : ecNone);
    case VK_RETURN: return fWantReturns ? ecLineBreak : ecNone;
    case VK_TAB: return fWantTabs && !ctrl ? ecTab : ecNone;
    default: break;
  }
  if (ctrl && !shift) {
    switch (AKey) {
      case kSynEdVkA: return ecSelectAll;
      case kSynEdVkC: return ecCopy;
      case kSynEdVkV: return ecPaste;
      case kSynEdVkX: return ecCut;
      case kSynEdVkZ: return ecUndo;
      case kSynEdVkY: return ecDeleteLine;
      case kSynEdVkT: return ecDeleteWord;
      default: break;
    }
  }
  if (ctrl && shift && AKey == kSynEdVkZ) return ecRedo;
  return ecNone;
}

// ---------------------------------------------------------------------------
// Keys and mouse

void TCustomSynEdit::AddKeyDownHandler(const void* AOwner, TSynKeyDownHandler AHandler) {
  fKeyDownHandlers.emplace_back(AOwner, std::move(AHandler));
}

void TCustomSynEdit::AddKeyPressHandler(const void* AOwner, TSynKeyPressHandler AHandler) {
  fKeyPressHandlers.emplace_back(AOwner, std::move(AHandler));
}

void TCustomSynEdit::RemoveKeyHandlers(const void* AOwner) {
  std::erase_if(fKeyDownHandlers, [AOwner](const auto& h) { return h.first == AOwner; });
  std::erase_if(fKeyPressHandlers, [AOwner](const auto& h) { return h.first == AOwner; });
}

void TCustomSynEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  fIgnoreNextChar = false;
  TCustomControl::KeyDown(Key, Shift);
  // A copy: a handler may remove handlers.
  const auto handlers = fKeyDownHandlers;
  for (const auto& h : handlers)
    if (Key != 0) h.second(Key, Shift);
  if (Key == 0) {
    fIgnoreNextChar = true;  // a handler took the key: its character too
    return;
  }
  const TSynEditorCommand cmd = TranslateKey(Key, Shift);
  if (cmd == ecNone) {
    // Ctrl with a key types nothing (Ctrl with Alt is a character of the
    // keyboard's third level).
    fIgnoreNextChar = (Shift & (kSynEdCtrl | 2)) == kSynEdCtrl;
    return;
  }
  Key = 0;
  fIgnoreNextChar = true;
  CommandProcessor(cmd, 0, nullptr);
}

void TCustomSynEdit::KeyPress(char16_t& Key) {
  if (fIgnoreNextChar) {
    fIgnoreNextChar = false;
    Key = 0;
    return;
  }
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  const auto handlers = fKeyPressHandlers;
  for (const auto& h : handlers)
    if (Key != 0) h.second(Key);
  if (Key == 0) return;
  CommandProcessor(ecChar, Key, nullptr);
  Key = 0;
}

void TCustomSynEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  if (Shift & ssDouble) return;
  MoveCaret(DisplayToBufferPos(PixelsToRowColumn(X, Y)), Shift & kSynEdShift);
  fMouseSelecting = true;
}

void TCustomSynEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (fMouseSelecting && (Shift & ssLeft)) MoveCaret(DisplayToBufferPos(PixelsToRowColumn(X, Y)), true);
}

void TCustomSynEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  fMouseSelecting = false;
}

void TCustomSynEdit::DblClick() {
  TCustomControl::DblClick();
  const TBufferCoord s = WordStartEx(fCaret), e = WordEndEx(fCaret);
  if (s != e) SetCaretAndSelection(e, s, e);
}

bool TCustomSynEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  SetTopLine(fTopLine - (WheelDelta / 120) * 3);
  return true;
}

void TCustomSynEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (fWantTabs ? static_cast<UINT>(DLGC_WANTTAB) : 0u) |
                       (fWantReturns ? static_cast<UINT>(DLGC_WANTALLKEYS) : 0u);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(Message);
      Invalidate();
      return;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const bool vert = Message.Msg == WM_VSCROLL;
      const int code = static_cast<int>(Message.WParam & 0xFFFF);
      const int page = vert ? LinesInWindow() : CharsInWindow();
      int pos = vert ? fTopLine : fLeftChar;
      switch (code) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 1; break;
        case SB_BOTTOM: pos = vert ? DisplayRowCount() : 1 << 20; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: pos = static_cast<int>((Message.WParam >> 16) & 0xFFFF); break;
        default: return;
      }
      if (vert) SetTopLine(pos);
      else SetLeftChar(pos);
      Message.Result = 0;
      return;
    }
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Painting

TColor TCustomSynEdit::Resolve(TColor AColor, TColor AFallback) const {
  return ColorToRGB(AColor == clNone || AColor == clDefault ? AFallback : AColor);
}

void TCustomSynEdit::PaintGutter(TCanvas& ACanvas, const TRect& AClient, int AFirstRow, int ALastRow) {
  const int w = fGutter->Width();
  if (w <= 0) return;
  ACanvas.Brush.SetColor(ColorToRGB(fGutter->Color()));
  ACanvas.FillRect(Rect(0, AClient.Top, w, AClient.Bottom));
  if (!fGutter->ShowLineNumbers()) return;
  ACanvas.Font.Assign(&fGutter->Font());
  ACanvas.Brush.SetStyle(bsClear);
  const int lh = LineHeight();
  int lastLine = 0;
  for (int row = AFirstRow; row <= ALastRow; ++row) {
    int line = row;
    if (fWordWrap) {
      RebuildRows();
      if (row > static_cast<int>(fRows.size())) break;
      line = fRows[row - 1].Line;
      if (line == lastLine) continue;  // a wrapped part carries no number
    } else if (row > std::max(1, LineCount())) {
      break;
    }
    lastLine = line;
    const UnicodeString number = IntToStr(line);
    const int y = (row - fTopLine) * lh + (lh - ACanvas.TextHeight(number)) / 2;
    ACanvas.TextOut(w - fGutter->RightOffset() - ACanvas.TextWidth(number) - 2, y, number);
  }
  ACanvas.Brush.SetStyle(bsSolid);
}

void TCustomSynEdit::PaintLine(TCanvas& ACanvas, int ARow, int AY, const TRect& AClient) {
  const int cw = CharWidth();
  const int lh = LineHeight();
  const int left = TextAreaLeft();
  const TColor back = ColorToRGB(fColor);
  const TColor fore = ColorToRGB(fFont.Color());
  ACanvas.Brush.SetColor(back);
  ACanvas.FillRect(Rect(fGutter->Width(), AY, AClient.Right, AY + lh));
  int lineNo = ARow, from = 1, to = 0;
  if (fWordWrap) {
    RebuildRows();
    if (ARow > static_cast<int>(fRows.size())) return;
    lineNo = fRows[ARow - 1].Line;
    from = fRows[ARow - 1].Char;
    to = ARow < static_cast<int>(fRows.size()) && fRows[ARow].Line == lineNo ? fRows[ARow].Char - 1 : 1 << 30;
  } else {
    if (ARow > LineCount()) return;
    to = 1 << 30;
  }
  const UnicodeString& line = LineAt(lineNo);
  const TBufferCoord selB = BlockBegin(), selE = BlockEnd();
  const bool anySel = SelAvail();
  // Display columns are carried along the row from its first character:
  // the tokens come in order, so no column is ever counted from the row's
  // start again (a long line would cost its length for every token).
  int atChar = from, atColumn = 1;
  auto nextColumn = [&](int AColumn, char16_t AChar) {
    return AChar == u'\t' ? ((AColumn - 1) / fTabWidth + 1) * fTabWidth + 1 : AColumn + 1;
  };
  auto columnOf = [&](int AChar) {
    if (AChar < atChar) atChar = from, atColumn = 1;
    for (; atChar < AChar; ++atChar)
      atColumn = atChar <= SynLen(line) ? nextColumn(atColumn, line[atChar - 1]) : atColumn + 1;
    return atColumn;
  };
  auto xOf = [&](int AColumn) { return left + (AColumn - fLeftChar) * cw; };
  // One run of characters in one look; bold runs go character by
  // character so that every character keeps its column. Only what lies
  // between the text area's left edge and the client's right edge is drawn.
  auto drawRun = [&](int AFirst, int ALast, TColor AFore, TColor ABack, TFontStyles AStyle) {
    if (ALast < AFirst) return;
    const int startCol = columnOf(AFirst);
    const int x0 = xOf(startCol);
    if (x0 >= AClient.Right) return;
    const int x1 = xOf(columnOf(ALast + 1));
    if (x1 <= left) return;
    ACanvas.Brush.SetColor(ABack);
    ACanvas.FillRect(Rect(std::max(x0, left), AY, std::min(x1, AClient.Right), AY + lh));
    ACanvas.Font.SetStyle(AStyle);
    ACanvas.Font.SetColor(AFore);
    ACanvas.Brush.SetStyle(bsClear);
    int col = startCol;
    for (int ch = AFirst; ch <= ALast; ++ch) {
      const char16_t c = line[ch - 1];
      const int x = xOf(col);
      if (x >= AClient.Right) break;
      if (c == u'\t' || c == u' ') {
        col = nextColumn(col, c);
        continue;
      }
      // Runs of plain characters in one call; a run holds no tab, so each
      // of its characters takes one column.
      int run = ch;
      if (!AStyle.Contains(fsBold))
        while (run + 1 <= ALast && line[run] != u'\t') ++run;
      const int hidden = x < left ? std::min(run - ch + 1, (left - x) / cw) : 0;
      const int shown = std::min(run - ch + 1 - hidden, (AClient.Right - x - hidden * cw + cw - 1) / cw);
      if (shown > 0) ACanvas.TextOut(x + hidden * cw, AY + 1, StringView(line).substr(ch - 1 + hidden, shown));
      col += run - ch + 1;
      ch = run;
    }
    ACanvas.Brush.SetStyle(bsSolid);
  };
  // Splits a run at the selection's edges.
  auto drawPart = [&](int AFirst, int ALast, TSynHighlighterAttributes* AAttr) {
    const TColor f = AAttr ? Resolve(AAttr->Foreground(), fore) : fore;
    const TColor b = AAttr ? Resolve(AAttr->Background(), back) : back;
    const TFontStyles style = AAttr ? AAttr->Style() : fFont.Style();
    int ch = AFirst;
    while (ch <= ALast) {
      const bool inSel = anySel && !(BufferCoord(ch, lineNo) < selB) && BufferCoord(ch, lineNo) < selE;
      int end = ch;
      while (end + 1 <= ALast) {
        const bool s = anySel && !(BufferCoord(end + 1, lineNo) < selB) && BufferCoord(end + 1, lineNo) < selE;
        if (s != inSel) break;
        ++end;
      }
      if (inSel) drawRun(ch, end, ColorToRGB(fSelForeground), ColorToRGB(fSelBackground), style);
      else drawRun(ch, end, f, b, style);
      ch = end + 1;
    }
  };
  ACanvas.Font.Assign(&fFont);
  const int last = std::min(SynLen(line), to);
  bool pastRight = false;
  if (fHighlighter) {
    fHighlighter->SetRange(RangeAtLine(lineNo - 1));
    fHighlighter->SetLine(line, lineNo - 1);
    while (!fHighlighter->GetEol()) {
      const int s = fHighlighter->GetTokenPos() + 1;
      const int e = s + fHighlighter->GetTokenLen() - 1;
      if (s > last) break;
      // Tokens past the client's right edge are neither drawn nor scanned.
      if (s >= from && xOf(columnOf(s)) >= AClient.Right) {
        pastRight = true;
        break;
      }
      if (e >= from) drawPart(std::max(s, from), std::min(e, last), fHighlighter->GetTokenAttribute());
      fHighlighter->Next();
    }
  } else {
    drawPart(from, last, nullptr);
  }
  // A selection that goes on past the line's end marks one column of it.
  if (!pastRight && anySel && selB.Line <= lineNo && lineNo < selE.Line && to >= SynLen(line)) {
    const int x = xOf(columnOf(SynLen(line) + 1));
    ACanvas.Brush.SetColor(ColorToRGB(fSelBackground));
    ACanvas.FillRect(Rect(std::max(x, left), AY, std::max(x, left) + cw, AY + lh));
  }
}

void TCustomSynEdit::PaintText(TCanvas& ACanvas, const TRect& AClient) {
  const int lh = LineHeight();
  const int firstRow = fTopLine;
  const int lastRow = fTopLine + (AClient.Height() + lh - 1) / lh;
  PaintGutter(ACanvas, AClient, firstRow, lastRow);
  const int gutter = fGutter->Width();
  ACanvas.Brush.SetColor(ColorToRGB(fColor));
  ACanvas.FillRect(Rect(gutter, AClient.Top, std::min(AClient.Right, TextAreaLeft()), AClient.Bottom));
  for (int row = firstRow; row <= lastRow; ++row) {
    const int y = (row - fTopLine) * lh;
    ACanvas.Brush.SetColor(ColorToRGB(fColor));
    ACanvas.FillRect(Rect(TextAreaLeft(), y, AClient.Right, y + lh));
    PaintLine(ACanvas, row, y, AClient);
  }
  if (fRightEdge > 0) {
    const int x = TextAreaLeft() + (fRightEdge - fLeftChar + 1) * CharWidth();
    if (x > TextAreaLeft() && x < AClient.Right) {
      ACanvas.Pen.SetColor(ColorToRGB(fRightEdgeColor));
      ACanvas.MoveTo(x, AClient.Top);
      ACanvas.LineTo(x, AClient.Bottom);
    }
  }
  // The caret: a bar at the caret's column while the editor has the focus.
  if (const_cast<TCustomSynEdit*>(this)->Focused()) {
    const TPoint p = RowColumnToPixels(DisplayXY());
    if (p.X >= TextAreaLeft() && p.X < AClient.Right && p.Y >= 0 && p.Y < AClient.Bottom) {
      ACanvas.Brush.SetColor(ColorToRGB(fFont.Color()));
      ACanvas.FillRect(Rect(p.X, p.Y, p.X + 2, p.Y + lh));
    }
  }
  fPaintCanvas = &ACanvas;
  DoOnPaintTransient(ttAfter);
  fPaintCanvas = nullptr;
}

void TCustomSynEdit::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  PaintText(c, ClientRect());
}

void TCustomSynEdit::DoOnPaintTransient(TSynTransientType ATransientType) {
  if (OnPaintTransient && fPaintCanvas) OnPaintTransient(this, fPaintCanvas, ATransientType);
}
