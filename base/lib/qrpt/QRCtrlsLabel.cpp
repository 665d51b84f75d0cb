// The text label shared by every text control of a report: breaking the
// text into lines, painting them on the design surface and printing them
// with the band stretched and the text continued on the next page.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Filer.h"
#include "Messages.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "StringList.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"

namespace {

// A word ends after one of these characters, and AddLine leaves the separator with the word before
// it: "12/34" is offered as "12/" and "34".
bool QRIsSeparator(Char c) {
  switch (c) {
    case u'\r': case u' ': case u'(': case u'*': case u'+': case u',': case u'-': case u'/': case u'\u00A0':
      return true;
    default:
      return false;
  }
}

// Lines are cut between characters, never inside a character of two
// UTF-16 units (a pair of surrogates), whose halves print as broken
// characters, nor before a combining mark (a decomposed "č" is "c" and
// U+030C), which would stand alone at the start of the next line.
bool QRInsideCharacter(const UnicodeString& AText, size_t AAt) {
  // The start and the end of the text are never inside a character. This is also what ends the
  // loop in QRCharUnits at the end of the text.
  if (AAt == 0 || AAt >= AText.size()) return false;
  return ZRLString::WholeCharEdge(AText, AAt) != AAt || (AText[AAt] >= 0x0300 && AText[AAt] <= 0x036F);
}

// The units of the character that starts at AAt.
size_t QRCharUnits(const UnicodeString& AText, size_t AAt) {
  // The count starts at 1, so a caller that advances by it always moves on. For "c", U+030C, "a"
  // the character at 0 has 2 units.
  size_t n = 1;
  while (QRInsideCharacter(AText, AAt + n)) ++n;
  return n;
}

// A cut of ALength units from AFrom moved back to the character's start
// when it falls inside one; a single character that is cut stays whole.
size_t QRWholeCharacters(const UnicodeString& AText, size_t AFrom, size_t ALength) {
  // With "a", "b" and a surrogate pair, a cut of 3 falls between the halves and moves back to 2.
  // If the cut moves back to nothing, the result is the whole first character, which may be longer
  // than ALength; BreakWord needs that to get on.
  size_t n = ALength;
  while (n > 0 && QRInsideCharacter(AText, AFrom + n)) --n;
  if (n > 0) return n;
  return QRCharUnits(AText, AFrom);
}

// The text less its last character.
void QRDropLastCharacter(UnicodeString& AText) {
  // The text must not be empty, or the subtraction wraps round. Callers test for this before each
  // call.
  size_t n = AText.size() - 1;
  while (n > 0 && QRInsideCharacter(AText, n)) --n;
  AText.resize(n);
}

TAlignment QRMirror(TAlignment A, bool ARightToLeft) {
  if (!ARightToLeft) return A;
  if (A == taLeftJustify) return taRightJustify;
  if (A == taRightJustify) return taLeftJustify;
  return A;
}

// The inset of one drawn frame side in screen pixels at a zoom.
int QRFrameInsetPixels(const TQRFrame* AFrame, int AZoom) {
  // Frame widths are in points, 72 to the inch, so a width of 72 at zoom 100 gives
  // QRFontPixelsPerInch pixels.
  return QRRound(AFrame->Width() / 72.0 * QRFontPixelsPerInch * AZoom / 100);
}

void QRFillSolid(TMetafileCanvas& C, const TRect& R, TColor AColor) {
  // Pen and brush are put back at the end because printing goes on with the same canvas. The clear
  // pen keeps an outline off the filled area.
  TPen pen = C.Pen;
  TBrush brush = C.Brush;
  C.Pen.SetWidth(0);
  C.Pen.SetStyle(psClear);
  C.Brush.SetStyle(bsSolid);
  C.Brush.SetColor(AColor);
  C.Rectangle(R);
  C.Pen = pen;
  C.Brush = brush;
}

}  // namespace

// What one print of the label carries from line to line.
struct TQRCustomLabel::TPrintState {
  TMetafileCanvas* Canvas = nullptr;
  TQRPrinter* Printer = nullptr;
  double Left = 0, Top = 0, Width = 0, Height = 0, LineHeight = 0;
  // X and Y are where the next line goes; PrintLine moves them on after each line. Bottom is the
  // limit they are tested against, and CanPrint moves it down when the band grows. All are in
  // report units, not device pixels.
  double X = 0, Y = 0, Bottom = 0;
  bool CanExpand = false;
  // The growth of the band so far in this print. CanPrint adds it to the label's height, so it is
  // a total, not the last step.
  double Expanded = 0;
  bool BandExpanded = false;
  TAlignment Alignment = taLeftJustify;
  uint32_t TextAlign = TA_LEFT;
  TRect LineRect;
};

TQRCustomLabel::TQRCustomLabel(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRPrintable(AOwner, AClassName) {
  QRCtrlsInitialization();
  SetWidth(64);
  FFormattedLines = new TStringList;
  FLines = new TStringList;
  SetTransparent(true);
}

TQRCustomLabel::~TQRCustomLabel() {
  // Printing reads both lists, so background creation has to stop before they are deleted.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete FFormattedLines;
  FFormattedLines = nullptr;
  delete FLines;
  FLines = nullptr;
}

TStrings* TQRCustomLabel::Lines() const { return FLines; }

void TQRCustomLabel::SetLines(TStrings* Value) {
  if (Value) FLines->Assign(*Value);
  else FLines->Clear();
  // A repaint is enough here, since PaintLines breaks the lines again before it draws them.
  Invalidate();
}

void TQRCustomLabel::SetCaption(const UnicodeString& Value) {
  FCaption = Value;
  // FCaption keeps the text as set, while FPrintCaption is what gets broken into lines and
  // printed. OnPrint may replace the second without touching the first.
  FPrintCaption = Value;
  FormatLines();
  Invalidate();
}

void TQRCustomLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  FormatLines();
  Invalidate();
}

void TQRCustomLabel::SetAutoStretch(bool Value) {
  FAutoStretch = Value;
  Invalidate();
}

void TQRCustomLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  Invalidate();
}

void TQRCustomLabel::SetNumberOfSplitParts(int Value) {
  fNumberOfSplitParts = Value;
  // Cells share out the width the label already has, so sizing and stretching are switched off.
  // Going back to 0 doesn't switch them on again.
  if (Value > 0) {
    FAutoSize = false;
    FAutoStretch = false;
  }
  Invalidate();
}

void TQRCustomLabel::SetRotationAngle(int Value) {
  FRotationAngle = Value;
  Invalidate();
}

void TQRCustomLabel::SetExportedType(int Value) {
  FExportedType = Value;
  Invalidate();
}

void TQRCustomLabel::SetAlignment(TAlignment Value) { TQRPrintable::SetAlignment(Value); }

void TQRCustomLabel::SetName(const UnicodeString& Value) {
  // The caption follows the name only while it is empty or equal to it. The test must run before
  // the inherited call, as Name() still has to return the old name.
  if (FCaption.empty() || FCaption == Name()) SetCaption(Value);
  TQRPrintable::SetName(Value);
}

void TQRCustomLabel::SetParent(TWinControl* AParent) {
  TQRPrintable::SetParent(AParent);
  // FormatLines does nothing without a parent, so the lines have to be broken once there is one.
  FormatLines();
}

void TQRCustomLabel::WndProc(TMessage& Message) {
  TQRPrintable::WndProc(Message);
  // The lines are broken after the inherited handling, because a new font changes every measured
  // width.
  if (Message.Msg == CM_FONTCHANGED) FormatLines();
}

void TQRCustomLabel::DefineProperties(TFiler* Filer) {
  TQRPrintable::DefineProperties(Filer);
  Filer->DefineProperty(
      u"FontSize", [this](TReader& R) { ReadFontSize(R); }, [this](TWriter& W) { WriteFontSize(W); }, true);
  Filer->DefineProperty(
      u"Lines.Strings",
      [this](TReader& R) {
        // The list is emptied first, so the streamed lines replace the present ones and aren't
        // added to them.
        FLines->Clear();
        R.ReadListBegin();
        while (!R.EndOfList()) FLines->Add(R.ReadString());
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (int i = 0; i < FLines->Count(); ++i) W.WriteString(FLines->Strings(i));
        W.WriteListEnd();
      },
      FLines->Count() > 0);
}

// The size is only kept here. Loaded applies it, after the inherited Loaded has run.
void TQRCustomLabel::ReadFontSize(TReader& Reader) { FFontSize = Reader.ReadInteger(); }

void TQRCustomLabel::WriteFontSize(TWriter& Writer) { Writer.WriteInteger(Font().Size(QRFontPixelsPerInch)); }

void TQRCustomLabel::Loaded() {
  // Changing the font's size can reset ParentFont, so its value is taken beforehand and put back
  // afterwards. An FFontSize of 0 or less leaves the font alone.
  bool parentFont = ParentFont();
  TQRPrintable::Loaded();
  if (FFontSize > 0) {
    Font().SetSize(FFontSize, QRFontPixelsPerInch);
    SetParentFont(parentFont);
  }
}

void TQRCustomLabel::Prepare() {
  TQRPrintable::Prepare();
  // Setting the caption to itself starts the run with the print text equal to the caption and with
  // freshly broken lines.
  SetCaption(FCaption);
}

void TQRCustomLabel::Unprepare() { TQRPrintable::Unprepare(); }

// ---------------------------------------------------------------------------
// Breaking

bool TQRCustomLabel::Designing() const { return ComponentState().Contains(csDesigning); }

bool TQRCustomLabel::IsLabelClass() const { return QRClassIs(this, u"TQRLabel"); }

TAlignment TQRCustomLabel::MirroredAlignment() { return QRMirror(FAlignment, TextRightToLeftAlignment()); }

TBiDiMode TQRCustomLabel::BiDiMode() const {
  // While the parent's mode is followed, the label's own FBiDiMode is ignored, and a label without
  // a parent reads left to right.
  if (!FParentBiDiMode) return FBiDiMode;
  return Parent() && Parent()->UseRightToLeftAlignment() ? bdRightToLeft : bdLeftToRight;
}

void TQRCustomLabel::SetBiDiMode(TBiDiMode Value) {
  FParentBiDiMode = false;
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  FormatLines();
  Invalidate();
}

void TQRCustomLabel::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  FormatLines();
  Invalidate();
}

int TQRCustomLabel::MeasureText(const UnicodeString& AText) {
  // The report measures at full size and the result is scaled by the zoom, so it can be compared
  // with the control's width in pixels: 200 at zoom 50 counts as 100.
  if (ParentReport()) return MulDiv(ParentReport()->TextWidth(Font(), AText), Zoom(), 100);
  return ZvTextMetrics().TextWidth(Font(), AText);
}

int TQRCustomLabel::RegionWidth() {
  // Text turned by 90 or 270 degrees runs along the height, so the height limits a line and the
  // top and bottom frame sides take room from it. Upright text of width 100 with an inset of 2 on
  // both sides has 96 left.
  const bool turned = FRotationAngle == 90 || FRotationAngle == 270;
  int region = turned ? Height() : Width();
  if (FFrame->AnyFrame()) {
    const int p = QRFrameInsetPixels(FFrame, Zoom());
    if (turned) region -= p * (FFrame->DrawTop() + FFrame->DrawBottom());
    else region -= p * (FFrame->DrawLeft() + FFrame->DrawRight());
  }
  return region;
}

int TQRCustomLabel::OneLineHeight() {
  if (!ParentReport()) return ZvTextMetrics().TextHeight(Font()) + 1;
  return ParentReport()->TextHeight(Font(), u"W") * Zoom() / 100 + 1;
}

int TQRCustomLabel::ExpandedLineHeight() {
  // This has no spare pixel, unlike OneLineHeight, because callers multiply it by the number of
  // lines.
  if (Parent() && ParentReport()) return MulDiv(ParentReport()->TextHeight(Font(), u"W"), Zoom(), 100);
  return ZvTextMetrics().TextHeight(Font());
}

void TQRCustomLabel::FormatLines() {
  // The list is null once the destructor has deleted it, and a late call must then do nothing.
  if (!Parent() || !FFormattedLines) return;
  FFormattedLines->Clear();
  const bool hasReport = ParentReport() != nullptr;
  fLineFinished = false;
  fHardBreak = false;
  // The width is worked out once for the whole pass. AddWord and BreakWord test against it, so it
  // must be set before any text is added.
  fRegion = RegionWidth();
  if (GetCaptionBased()) FormatFromCaption();
  else FormatFromStringList();
  // Only a label that sizes itself gets new bounds, and at design time only the TQRLabel class.
  // UpdatingBounds keeps a FormatLines call raised by SetBounds from resizing again.
  if (FAutoSize && !UpdatingBounds && hasReport && (IsPrinting() || IsLabelClass())) {
    int widest = 0;
    for (int i = 0; i < FFormattedLines->Count(); ++i)
      widest = std::max(widest, MeasureText(FFormattedLines->Strings(i)));
    const int side = QRRound(FFrame->Width() * 1.4);
    widest += side * (FFrame->DrawLeft() + FFrame->DrawRight());
    UpdatingBounds = true;
    try {
      int left = Left(), height = Height();
      if (FFormattedLines->Count() == 0 && Designing()) height = OneLineHeight();
      switch (MirroredAlignment()) {
        // The edge the text is aligned to stays in place. With Left 100, Width 80 and a widest
        // line of 50, right alignment moves Left to 130, so the right edge stays at 180; centring
        // moves it to 115.
        case taRightJustify: left += Width() - widest; break;
        case taCenter: left += (Width() - widest) / 2; break;
        default: break;
      }
      SetBounds(left, Top(), widest, std::max(height, OneLineHeight()));
    } catch (...) {
      // The flag must be cleared on failure too, or the label would never size itself again.
      UpdatingBounds = false;
      throw;
    }
    UpdatingBounds = false;
  }
}

void TQRCustomLabel::FormatFromCaption() {
  AddLine(FPrintCaption);
  // A control lower than one line is raised to that height; a taller one is left as it is.
  if (!UpdatingBounds && ParentReport() && Height() < OneLineHeight()) {
    UpdatingBounds = true;
    SetHeight(OneLineHeight());
    UpdatingBounds = false;
  }
}

void TQRCustomLabel::FormatFromStringList() {
  if (FLines->Count() > 0) {
    // A label that sizes itself takes its lines whole, since its width follows them.
    if (FAutoSize) FFormattedLines->Assign(*FLines);
    else
      for (int i = 0; i < FLines->Count(); ++i) AddLine(FLines->Strings(i));
  } else if (Designing()) {
    // An empty list shows the control's name on the design surface. The print text is borrowed for
    // this and cleared again, so that the name isn't left behind as text to print.
    FPrintCaption = Name();
    FormatFromCaption();
    FPrintCaption.clear();
  }
}

void TQRCustomLabel::AddLine(const UnicodeString& AText) {
  UnicodeString text;
  text.reserve(AText.size());
  // Line feeds are dropped and the carriage return alone marks a break, so "a\r\nb" gives "a" and
  // "b" without an empty line between them.
  for (Char c : AText)
    if (c != u'\n') text += c;
  if (text.find(u'\r') != UnicodeString::npos) {
    size_t start = 0;
    for (;;) {
      size_t cr = text.find(u'\r', start);
      // The flag is set again for each piece because the inner AddLine clears it. It makes
      // FlushLine start a new line even without word wrap. The pieces contain no carriage return,
      // so the recursion is one level deep.
      fHardBreak = FAutoStretch;
      AddLine(text.substr(start, cr == UnicodeString::npos ? UnicodeString::npos : cr - start));
      if (cr == UnicodeString::npos) break;
      start = cr + 1;
    }
    return;
  }
  fLine.clear();
  fLineFinished = false;
  // The text goes in as one line without being measured, because the width will be fitted to it.
  if (FAutoSize && (IsPrinting() || IsLabelClass())) {
    fLine = text;
    FlushLine();
    fLineFinished = true;
    fHardBreak = false;
    return;
  }
  size_t pos = 0;
  // AddWord sets fLineFinished when a label without word wrap has no more room, and the remaining
  // words are then skipped.
  while (pos < text.size() && !fLineFinished) {
    size_t end = pos;
    while (end < text.size() && !QRIsSeparator(text[end])) ++end;
    if (end < text.size()) ++end;  // the separator belongs to the word
    AddWord(text.substr(pos, end - pos));
    pos = end;
  }
  if (!fLineFinished) {
    FlushLine();
    fHardBreak = false;
  }
}

void TQRCustomLabel::AddWord(UnicodeString AWord) {
  // A word that fits joins the current line. With word wrap, any other word goes to BreakWord,
  // even one that only needs a new line: with room for 10 equal characters, "hello " is flushed
  // and "world " starts the next line.
  if (Fits(fLine + AWord, fRegion)) {
    fLine += AWord;
    return;
  }
  if (FWordWrap && fRegion > 0 && BreakWord(AWord)) return;
  if (fLine.empty()) {
    // A word alone too wide: what fits stays, the rest is lost.
    size_t n = 0;
    while (n < AWord.size() && Fits(fLine + AWord.substr(n, QRCharUnits(AWord, n)), fRegion)) {
      fLine += AWord.substr(n, QRCharUnits(AWord, n));
      n += QRCharUnits(AWord, n);
    }
    AWord.clear();
  }
  // FlushLine empties fLine, so the line is kept here for the case without word wrap, which builds
  // its single line from it.
  fPrevLine = fLine;
  FlushLine();
  if (!AWord.empty() && !Fits(AWord, fRegion)) {
    while (!AWord.empty() && (fRegion <= 0 || !Fits(AWord, fRegion))) QRDropLastCharacter(AWord);
    fLine = AWord;
    fPrevLine = fLine;
    FlushLine();
    AWord.clear();
  }
  if (!FWordWrap) {
    // One line only: the first line and as much of the word as fits the
    // control's whole width.
    while (!AWord.empty() && !Fits(fPrevLine + AWord, Width())) QRDropLastCharacter(AWord);
    // Without word wrap FlushLine joins everything into entry 0, so the list is rewritten here
    // with the one line that is to remain.
    FFormattedLines->Clear();
    FFormattedLines->Add(fPrevLine + AWord);
    fLine.clear();
    fLineFinished = true;
    return;
  }
  fLine += AWord;
}

// A wrapped word wider than a line goes on in the next lines, as many
// characters a line as fit: cutting it would print another number or name
// (1234567 as 12345) with nothing to show that characters are missing.
// False, with nothing changed, when not even one character fits a line.
bool TQRCustomLabel::BreakWord(const UnicodeString& AWord) {
  // This test comes before anything is flushed, so that AddWord can still handle the word itself
  // when the answer is false.
  if (!Fits(AWord.substr(0, QRCharUnits(AWord, 0)), fRegion)) return false;
  if (!fLine.empty()) {
    fPrevLine = fLine;
    FlushLine();
  }
  // Lines are found by doubling and halving their length, so that a long
  // text without a blank (a Base64 field) costs its length, not its square.
  size_t pos = 0;
  for (;;) {
    const size_t rest = AWord.size() - pos;
    // fit is a length known to fit and over is one not known to fit. With 9 characters to a line
    // and 20 left, doubling accepts 2, 4 and 8 and stops at 16; halving then tries 12, 10 and 9
    // and settles on 9.
    size_t fit = 1, over = 2;
    while (over <= rest && Fits(AWord.substr(pos, over), fRegion)) {
      fit = over;
      over *= 2;
    }
    // One more than the rest can never be taken, so it serves as the upper end and no probe goes
    // past the word. With 5 left, 8 becomes 6 and the length 5 still gets tested.
    over = std::min(over, rest + 1);
    while (over - fit > 1) {
      const size_t mid = fit + (over - fit) / 2;
      if (Fits(AWord.substr(pos, mid), fRegion)) fit = mid;
      else over = mid;
    }
    // The search counts units, so its result may fall inside a character. The corrected length is
    // at least 1, which keeps the loop moving.
    fit = QRWholeCharacters(AWord, pos, fit);
    if (fit == rest) {
      // The tail stays in fLine unflushed, so the next word can follow it on the same line.
      fLine = AWord.substr(pos);
      return true;
    }
    fLine = AWord.substr(pos, fit);
    fPrevLine = fLine;
    FlushLine();
    pos += fit;
    // The blank that ends the word ends the line it no longer fits.
    if (AWord.size() - pos == 1 && AWord[pos] == u' ') return true;
  }
}

void TQRCustomLabel::FlushLine() {
  // With word wrap or a hard break each flush is a line of its own, even an empty one, which is
  // how blank lines are kept. Otherwise all flushes are joined in entry 0.
  if (FWordWrap || fHardBreak) FFormattedLines->Add(fLine);
  else if (FFormattedLines->Count() == 0) FFormattedLines->Add(fLine);
  else FFormattedLines->SetStrings(0, FFormattedLines->Strings(0) + fLine);
  fLine.clear();
}

// ---------------------------------------------------------------------------
// Design surface

// The print text padded to one character a cell, placed by the alignment.
UnicodeString TQRCustomLabel::SplitText() const {
  const int n = fNumberOfSplitParts;
  if (FAlignment == taRightJustify) return ZvPadL(FPrintCaption, n, u' ');
  if (FAlignment == taCenter) return ZvPadC(FPrintCaption, n, u' ');
  return ZvPadR(FPrintCaption, n, u' ');
}

void TQRCustomLabel::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  {
    TCanvas canvas(target);
    canvas.Font = Font();
    canvas.Font.SetSize(QRRound(Zoom() * Font().Size(QRFontPixelsPerInch) / 100.0), QRFontPixelsPerInch);
  }
  TQRPrintable::Paint();
  TCanvas canvas(target);
  canvas.Font = Font();
  // The font is scaled by the zoom on the canvas only, and the label's own font keeps its size: 10
  // points at zoom 150 are drawn as 15.
  canvas.Font.SetSize(QRRound(Zoom() * Font().Size(QRFontPixelsPerInch) / 100.0), QRFontPixelsPerInch);
  // clWindowText is a system colour that depends on the user's settings, so it is replaced by
  // black, as in Print.
  if (canvas.Font.Color() == clWindowText) canvas.Font.SetColor(clBlack);
  PaintLines(canvas, ClientRect(), canvas.TextHeight(u"W"));
  // Frame measures are in tenths of a millimetre, 254 to the inch; this factor turns them into
  // zoomed screen pixels.
  const double factor = QRFontPixelsPerInch / 254.0 * Zoom() / 100;
  FFrame->PaintIt(canvas, ClientRect(), factor, factor);
}

void TQRCustomLabel::PaintLines(TCanvas& ACanvas, const TRect& ARect, int ALineHeight) {
  // Setters such as SetWordWrap and SetRotationAngle only ask for a repaint and count on the lines
  // being broken anew here. Split cells are drawn from SplitText and need no lines.
  if (fNumberOfSplitParts <= 0) FormatLines();
  if (!Transparent()) {
    ACanvas.Brush.SetStyle(bsSolid);
    ACanvas.Brush.SetColor(Color());
    ACanvas.FillRect(ARect);
  }
  int pl = 0, pr = 0, pt = 0, pb = 0;
  if (FFrame->AnyFrame()) {
    const int p = QRFrameInsetPixels(FFrame, Zoom());
    pl = FFrame->DrawLeft() ? p : 0;
    pr = FFrame->DrawRight() ? p : 0;
    pt = FFrame->DrawTop() && FFrame->Width() > 0 ? p : 0;
    pb = FFrame->DrawBottom() ? p : 0;
  }
  const int left = ARect.Left + pl, top = ARect.Top + pt;
  const int w = ARect.Width(), h = ARect.Height();
  ACanvas.Brush.SetStyle(bsClear);
  if (fNumberOfSplitParts > 0) {
    const int n = fNumberOfSplitParts;
    const UnicodeString text = SplitText();
    // A width of 99 in 5 cells gives a step of 20: cells start at 0, 20, 40, 60 and 80 and are 19
    // wide. Each start is worked out from k, so rounding doesn't add up along the row.
    const double cw = (w + 1) / static_cast<double>(n);
    for (int k = 0; k < n; ++k) {
      const int x1 = QRRound(ARect.Left + k * cw);
      const TRect cell = Rect(x1, ARect.Top, x1 + QRRound(cw) - 1, ARect.Bottom);
      if (k < static_cast<int>(text.size()) && text[k] != u' ') {
        const UnicodeString ch(1, text[k]);
        ACanvas.TextOut(x1 + (cell.Width() - ACanvas.TextWidth(ch)) / 2, top, ch);
      }
      TPen pen = ACanvas.Pen;
      TBrush brush = ACanvas.Brush;
      ACanvas.Pen.SetColor(clGray);
      ACanvas.Pen.SetStyle(psDot);
      ACanvas.Pen.SetMode(pmXor);
      ACanvas.Brush.SetStyle(bsClear);
      ACanvas.Rectangle(cell);
      ACanvas.Pen = pen;
      ACanvas.Brush = brush;
    }
    return;
  }
  const TAlignment align = MirroredAlignment();
  int anchor = left;
  if (align == taRightJustify) anchor = ARect.Left + w;
  else if (align == taCenter) anchor = ARect.Left + w / 2;
  // Only the three quarter turns are drawn turned; any other angle is painted upright.
  const int angle = FRotationAngle == 90 || FRotationAngle == 180 || FRotationAngle == 270 ? FRotationAngle : 0;
  // Font orientation counts in tenths of a degree anticlockwise, so a clockwise turn of 90 becomes
  // -900.
  if (angle != 0) ACanvas.Font.SetOrientation(-10 * angle);
  for (int i = 0; i < FFormattedLines->Count(); ++i) {
    const UnicodeString line = FFormattedLines->Strings(i);
    // An empty line draws nothing but keeps its place, because positions come from the index i.
    if (line.empty()) continue;
    int x = anchor, y = top + i * ALineHeight;
    switch (angle) {
      // Lines turned by 90 degrees follow each other from right to left: with a width of 100, a
      // line height of 15 and no frame they stand at 100, 85 and 70. At 180 they go upwards, at
      // 270 from left to right.
      case 90: x = ARect.Left + w - i * ALineHeight - pl - pr; y = ARect.Top; break;
      case 180: x = ARect.Left + w - pl - pr; y = ARect.Top + h - i * ALineHeight - pb - pt; break;
      case 270: x = ARect.Left + i * ALineHeight; y = ARect.Top + h - pb - pt; break;
      default: break;
    }
    if (angle == 0) {
      const int tw = ACanvas.TextWidth(line);
      if (align == taRightJustify) x -= tw;
      else if (align == taCenter) x -= tw / 2;
      ACanvas.TextOut(x, y, line);
    } else {
      ZvTextOut(ACanvas, x, y, line);
    }
  }
  // The canvas is used again after this, for the frame, so the turned font must not stay on it.
  if (angle != 0) ACanvas.Font.SetOrientation(0);
}

// ---------------------------------------------------------------------------
// Printing

void TQRCustomLabel::Print(int OfsX, int OfsY) {
  if (!IsEnabledForPrint() || !ParentReport()) return;
  TQRPrinter* printer = ParentReport()->QRPrinter();
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& c = *printer->Canvas();
  c.Font = Font();
  if (c.Font.Color() == clWindowText) c.Font.SetColor(clBlack);
  PrintToCanvas(c, OfsX + Size()->Left(), OfsY + Size()->Top(), Size()->Width(), Size()->Height(),
                ZvTextMetrics().TextHeight(c.Font) / printer->YFactor(), FAutoStretch);
}

void TQRCustomLabel::PrintToCanvas(TMetafileCanvas& ACanvas, double ALeft, double ATop, double AWidth,
                                   double AHeight, double ALineHeight, bool CanExpand) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* printer = rep ? rep->QRPrinter() : nullptr;
  if (!printer) return;
  // The print text is put back at the end, so a handler's change holds for one print and OnPrint
  // starts from the label's own text the next time.
  const UnicodeString before = FPrintCaption;
  // 1. The handler may change the text of this print.
  if (!FPrintCaption.empty() && OnPrint) {
    UnicodeString value = FPrintCaption;
    OnPrint(this, value);
    // The handler may have changed the font or the size as well, so both are read again before
    // anything is measured.
    ACanvas.Font = Font();
    if (ACanvas.Font.Color() == clWindowText) ACanvas.Font.SetColor(clBlack);
    AHeight = Size()->Height();
    // The lines are broken again only for a changed text; an unchanged one can go on with those it
    // has.
    if (value != FPrintCaption) {
      FPrintCaption = value;
      FormatLines();
    }
  }
  // 2. A continuing print keeps the lines its first pass broke (FCurrentLine
  // counts in them); breaking a long text anew on every page would cost the
  // whole text once a page.
  if (fNumberOfSplitParts <= 0 && (FPrintFinished || FFormattedLines->Count() == 0)) FormatLines();
  // 3. The font at the device's size.
  const int points = Font().Size(QRFontPixelsPerInch);
  const int deviceSize = QRPreviewWithoutPrinter()
                             ? QRRound(points * 2032.0 / QRFontPixelsPerInch)
                             : QRRound(points * printer->XFactor() / (QRFontPixelsPerInch / 254.0));
  // XFactor is device units for a tenth of a millimetre, so 254 times XFactor is device units an
  // inch; the font grows by that resolution over QRFontPixelsPerInch.
  ACanvas.Font.SetSize(deviceSize, QRFontPixelsPerInch);
  // 4.
  TPrintState s;
  s.Canvas = &ACanvas;
  s.Printer = printer;
  // The height has to be measured after the font got its device size. Dividing by YFactor brings
  // it back to report units, in which the positions are kept.
  s.LineHeight = ZvTextMetrics().TextHeight(ACanvas.Font) / printer->YFactor();
  AWidth = Size()->Width();
  // The outer place is kept before the frame insets change it, because the frame is drawn round
  // the whole label and not round its text.
  const double orgLeft = ALeft, orgTop = ATop, orgWidth = AWidth;
  // 5. An opaque label's background to a running export.
  if (rep->Exporting() && rep->ExportFilter() && !Transparent() && Color() != clWhite) {
    // The shape exists only to hand the background to the exporter and is freed at the end of this
    // block.
    std::unique_ptr<TQRShape> shape(new TQRShape(nullptr));
    shape->Brush().SetStyle(bsSolid);
    shape->Brush().SetColor(Color());
    shape->Pen().SetStyle(psClear);
    shape->SetBounds(printer->XPos(ALeft), printer->YPos(ATop), printer->XSize(AWidth), printer->YSize(AHeight));
    rep->ExportFilter()->AcceptGraphic(printer->XPos(ALeft), printer->YPos(ATop), shape.get());
  }
  // 6.
  if (rep->FinalPass() && !Transparent())
    QRFillSolid(ACanvas,
                Rect(printer->XPos(ALeft), printer->YPos(ATop), printer->XPos(ALeft + AWidth),
                     printer->YPos(ATop + AHeight)),
                Color());
  // 7. Frame insets.
  double frameHeight = 0;
  // Points become tenths of a millimetre: a frame width of 72 gives 254.
  const double d = QRRound(FFrame->Width() / 72.0 * 254);
  if (FFrame->AnyFrame()) {
    if (FFrame->DrawTop()) {
      // With a height of 100 and an inset of 4 at top and bottom, the text starts 4 lower and has
      // 92 left.
      ATop += d;
      AHeight -= d;
      frameHeight += d;
    }
    if (FFrame->DrawBottom()) {
      AHeight -= d;
      frameHeight += d;
    }
    if (FFrame->DrawLeft()) {
      ALeft += d;
      AWidth -= d;
    }
    if (FFrame->DrawRight()) AWidth -= FFrame->Width() / 72.0 * 254;
  }
  // 8.
  s.LineRect = Rect(0, 0, printer->XSize(AWidth), printer->YSize(s.LineHeight));
  s.Left = ALeft;
  s.Top = ATop;
  s.Width = AWidth;
  s.Height = AHeight;
  // The extra unit lets through a line that overshoots slightly: two lines of 20.4 in a height of
  // 40 end at 40.8, below the limit of 41.
  s.Bottom = ATop + AHeight + 1;
  s.Y = ATop;
  s.CanExpand = CanExpand;
  // 9.
  s.X = ALeft;
  if (FAutoSize && fNumberOfSplitParts <= 0) {
    if (FAlignment == taRightJustify) s.X = ALeft - (AWidth - orgWidth);
    else if (FAlignment == taCenter) s.X = ALeft - (AWidth - orgWidth) / 2;
  }
  // 10. The text's background is the brush's: none.
  const TBrush brush = ACanvas.Brush;
  ACanvas.Brush.SetStyle(bsClear);
  ACanvas.SetBkMode(TRANSPARENT);
  s.Alignment = MirroredAlignment();
  if (fNumberOfSplitParts <= 0) {
    if (s.Alignment == taRightJustify) {
      // For right and centred text X is the point the device aligns to, so no line has to be
      // measured here.
      s.X += AWidth;
      s.TextAlign = TA_RIGHT;
    } else if (s.Alignment == taCenter) {
      s.X += AWidth / 2;
      s.TextAlign = TA_CENTER;
    }
  }
  if (TextRightToLeftReading()) s.TextAlign |= TA_RTLREADING;
  // 11.
  if (FPrintFinished) FCurrentLine = 0;
  s.BandExpanded = false;
  // 12.
  if (FRotationAngle == 90) s.X += AWidth;
  else if (FRotationAngle == 180) {
    // Text turned by 180 degrees starts at the lower right corner and works upwards, so both
    // coordinates move to the far side.
    s.X += AWidth;
    s.Y += AHeight;
  } else if (FRotationAngle == 270) s.Y += AHeight;
  // 13.
  const int count = fNumberOfSplitParts > 0 ? 1 : FFormattedLines->Count();
  // FCurrentLine is a member and outlives the call. If 30 of 50 lines fit a stretching label,
  // FPrintFinished becomes false and the next print starts at index 30. Without FAutoStretch the
  // print counts as finished, and the lines that didn't fit are not carried on.
  while (FCurrentLine < count && CanPrint(s)) {
    PrintLine(s, FCurrentLine);
    ++FCurrentLine;
  }
  // 14.
  FPrintFinished = !(FCurrentLine < count && FAutoStretch);
  // PrintLine leaves its own alignment on the shared canvas, so it is set back for whatever is
  // drawn next.
  ACanvas.SetTextAlign(TA_LEFT);
  ACanvas.Brush = brush;
  if (FFrame->AnyFrame()) {
    const double h = CanExpand ? frameHeight + FCurrentLine * s.LineHeight : Size()->Height();
    const TRect r = Rect(printer->XPos(orgLeft - d), printer->YPos(orgTop - d), printer->XPos(orgLeft + orgWidth),
                         printer->YPos(orgTop + h));
    FFrame->PrintIt(rep, &ACanvas, r, printer->XFactor(), printer->YFactor());
  }
  FPrintCaption = before;
}

bool TQRCustomLabel::LineOutOfPrintingRegion(const TPrintState& S) const {
  // Lines turned by 90 or 270 degrees advance sideways, so the height never stops them.
  if (FRotationAngle == 90 || FRotationAngle == 270) return false;
  if (FRotationAngle == 180) return S.Y - S.LineHeight < S.Top;
  return S.Y + S.LineHeight > S.Bottom;
}

bool TQRCustomLabel::CanPrint(TPrintState& S) {
  if (!LineOutOfPrintingRegion(S)) return true;
  auto* band = dynamic_cast<TQRCustomBand*>(Parent());
  // A line beyond the limit may still print if the label can stretch, its parent is a band and
  // that band has room for one more line. Otherwise the false answer ends the loop in
  // PrintToCanvas.
  if (!S.CanExpand || !band || !band->CanExpand(S.LineHeight)) return false;
  const double old = S.Expanded;
  band->ExpandBand(S.LineHeight, S.Expanded, S.BandExpanded);
  // Only the newly gained strip is filled, since the area above already has its background and
  // text. With a height of 40 and Expanded going from 0 to 20, Bottom is Top + 61 and the strip
  // runs from 40 to 60.
  S.Bottom = S.Top + S.Height + 1 + S.Expanded;
  if (!Transparent() && S.Expanded > old) {
    TCustomQuickRep* rep = ParentReport();
    const double y0 = S.Top + S.Height + old, y1 = S.Top + S.Height + S.Expanded;
    if (rep->Exporting() && rep->ExportFilter())
      rep->ExportFilter()->AcceptRect(Rect(S.Printer->XPos1(S.Left), S.Printer->YPos1(y0),
                                           S.Printer->XPos1(S.Left + S.Width), S.Printer->YPos1(y1)),
                                      S.Canvas->Brush.Color());
    if (rep->FinalPass())
      QRFillSolid(*S.Canvas,
                  Rect(S.Printer->XPos(S.Left), S.Printer->YPos(y0), S.Printer->XPos(S.Left + S.Width),
                       S.Printer->YPos(y1)),
                  Color());
  }
  return true;
}

void TQRCustomLabel::PrintLine(TPrintState& S, int AIndex) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* p = S.Printer;
  TMetafileCanvas& c = *S.Canvas;
  const bool exporting = rep->Exporting() && rep->ExportFilter();
  if (fNumberOfSplitParts > 0) {
    const int n = fNumberOfSplitParts;
    const UnicodeString text = SplitText();
    const double cw = (S.LineRect.Width() + 1) / static_cast<double>(n);
    for (int k = 0; k < n && k < static_cast<int>(text.size()); ++k) {
      const int x1 = QRRound(S.LineRect.Left + k * cw);
      // Cells are laid out in device units, and the middle is then turned back into report units,
      // so one value serves both the printer and the exporter.
      const double middle = (x1 + (x1 + QRRound(cw) - 1)) / 2.0 / p->XFactor() + S.Left;
      const UnicodeString ch(1, text[k]);
      if (rep->FinalPass()) {
        c.SetTextAlign(TA_CENTER);
        c.TextOut(p->XPos(middle), p->YPos(S.Y), ch);
      }
      if (exporting) rep->ExportFilter()->TextOut(middle, S.Y, &c.Font, Color(), taCenter, ch, this);
    }
  } else {
    const UnicodeString line = FFormattedLines->Strings(AIndex);
    // Passes before the final one draw nothing but still move the position and count lines, so
    // they stretch the band and break the pages in the same way.
    if (rep->FinalPass() && !line.empty()) {
      const int angle = FRotationAngle;
      c.SetTextAlign(S.TextAlign);
      if (angle != 0) {
        c.Font.SetOrientation(-10 * angle);
        // Turned text is clipped to the label's inner area. The saved state is restored right
        // after the line, so the clip doesn't reach the next one.
        c.SaveDC();
        c.IntersectClipRect(Rect(p->XPos(S.Left), p->YPos(S.Top), p->XPos(S.Left + S.Width),
                                 p->YPos(S.Top + S.Height)));
      }
      c.TextOut(p->XPos(S.X), p->YPos(S.Y), line);
      if (angle != 0) {
        c.RestoreDC();
        c.Font.SetOrientation(0);
      }
    }
    // The exporter gets report units and the alignment itself instead of device flags, and empty
    // lines are passed to it as well.
    if (exporting) rep->ExportFilter()->TextOut(S.X, S.Y, &c.Font, Color(), S.Alignment, line, this);
  }
  // The step to the next line is at right angles to the reading direction: down for upright text,
  // left at 90, up at 180 and right at 270.
  switch (FRotationAngle) {
    case 0: S.Y += S.LineHeight; break;
    case 90: S.X -= S.LineHeight; break;
    case 180: S.Y -= S.LineHeight; break;
    case 270: S.X += S.LineHeight; break;
    default: break;
  }
}
