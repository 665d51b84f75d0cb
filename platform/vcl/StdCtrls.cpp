// The label: its settings, sizing to its text, painting, and the text
// shortened by its ellipsis position. The other standard controls stand
// in StdCtrlsEdits.cpp (the edit core, the edit and the memo),
// StdCtrlsComboBox.cpp, StdCtrlsButtons.cpp (the button base, the check
// box, the push and radio buttons), StdCtrlsListBox.cpp and
// StdCtrlsContainers.cpp (the scroll bar and the group box).
#include "StdCtrls.h"

#include "Styles.h"
#include "Forms.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 65;
  fHeight = 17;
  fParentColor = true;
  AdjustBounds();
}

// Turning it off leaves the label at its last measured size, since AdjustBounds then returns at
// once.
void TCustomLabel::SetAutoSize(bool v) {
  fAutoSize = v;
  AdjustBounds();
}
void TCustomLabel::SetWordWrap(bool v) {
  fWordWrap = v;
  AdjustBounds();
  Invalidate();
}
// Alignment moves the text inside the bounds without changing its measure, so a repaint is enough.
void TCustomLabel::SetAlignment(TAlignment v) {
  fAlignment = v;
  Invalidate();
}
void TCustomLabel::SetLayout(TTextLayout v) {
  fLayout = v;
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool v) {
  fShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetTransparent(bool v) {
  fTransparent = v;
  Invalidate();
}

void TCustomLabel::SetText(const UnicodeString& AValue) {
  if (AValue == fText) return;
  TGraphicControl::SetText(AValue);
  AdjustBounds();
  Invalidate();
}

// Shared by AdjustBounds and Paint, so that measuring and drawing break lines and treat "&" alike.
uint32_t TCustomLabel::TextFlags() const {
  uint32_t f = fWordWrap ? uint32_t(DT_WORDBREAK) : 0u;
  if (fAlignment == taRightJustify) f |= DT_RIGHT;
  if (fAlignment == taCenter) f |= DT_CENTER;
  if (!fShowAccelChar) f |= DT_NOPREFIX;
  if (fEllipsis) f |= DT_END_ELLIPSIS;
  return f;
}

// Does nothing while the control is being read in. An empty text is measured as one blank, which
// keeps the height of a line.
void TCustomLabel::AdjustBounds() {
  if (!fAutoSize || (fControlState.Contains(csReadingState))) return;
  // Measured as the paint lays it out.
  UnicodeString shown = fText.empty() ? UnicodeString(u" ") : fText;
  // Wrapped text breaks at the current width and only the height follows; otherwise the width is
  // left to the measurement.
  TRect calc = Rect(0, 0, fWordWrap ? fWidth : 0, 0);
  // The ellipsis flag is taken out so that the full text is measured, not a shortened one.
  TZvTextLayout layout = ZvLayoutText(fFont, shown, calc, (TextFlags() & ~DT_END_ELLIPSIS) | DT_CALCRECT);
  int w = fWordWrap ? fWidth : layout.Bounds.Width();
  int h = layout.Bounds.Height();
  int left = fLeft;
  // Keeps the right edge in place: left 100 and width 65 with a new width of 40 gives left 125,
  // and the edge stays at 165.
  if (!fWordWrap && fAlignment == taRightJustify) left = fLeft + fWidth - w;
  SetBounds(left, fTop, w, h);
}

void TCustomLabel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (!fTransparent) {
    c->SetBrushColor(ColorToRGB(fColor));
    c->FillRect(r);
  }
  TColor text = fEnabled ? fFont.Color() : clGrayText;
  // An active custom style replaces both the font's colour and the disabled grey.
  if (TStyleManager::IsCustomStyleActive()) text = StyleServices()->GetStyleFontColor(fEnabled ? sfTextLabelNormal : sfButtonTextDisabled);
  c->SetTextColor(ColorToRGB(text));
  uint32_t flags = TextFlags();
  if (fLayout != tlTop) {
    TRect calc = r;
    c->DrawText(fText, calc, flags | DT_CALCRECT);
    // A 16 pixel text in a 40 pixel label starts at 12 when centred and at 24 at the bottom.
    int off = fLayout == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += off;
  }
  c->DrawText(DisplayText(), r, flags);
}

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fFocusControl && fEnabled && fShowAccelChar &&
      IsAccel(static_cast<uint16_t>(Message.WParam), fText) && fFocusControl->CanFocus()) {
    fFocusControl->SetFocus();
    Message.Result = 1;
    return;
  }
  // Another font changes the text's measure, so the size is redone before the base class handles
  // the message.
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The label's ellipsis

namespace {

// Shortens S until it fits W with the dots added. By words, "open the file" becomes "open the...",
// then "open...". When nothing of S fits, the dots alone are returned, even if they are wider than
// W.
UnicodeString EndEllipsis(const TFont& F, UnicodeString S, int W, bool AWord) {
  TZvTextMetrics& m = ZvTextMetrics();
  const UnicodeString dots = u"...";
  while (!S.empty() && m.TextWidth(F, S + dots) > W) {
    if (AWord) {
      size_t blank = S.find_last_of(u' ');
      // Without a blank left, the single remaining word is dropped whole.
      S.erase(blank == UnicodeString::npos ? 0 : blank);
      while (!S.empty() && S.back() == u' ') S.pop_back();
    } else {
      S.pop_back();
    }
  }
  return S + dots;
}

}  // namespace

UnicodeString ZvEllipsisText(const TFont& AFont, const UnicodeString& AText, int AWidth, TEllipsisPosition APosition) {
  TZvTextMetrics& m = ZvTextMetrics();
  if (APosition == epNone || m.TextWidth(AFont, AText) <= AWidth) return AText;
  if (APosition != epPathEllipsis) return EndEllipsis(AFont, AText, AWidth, APosition == epWordEllipsis);
  // A path keeps its last part and loses characters before it.
  size_t cut = AText.find_last_of(u"\\/");
  // Without a separator, or with one only at the start, there is no head to shorten, so the text
  // is cut at its end.
  if (cut == UnicodeString::npos || cut == 0) return EndEllipsis(AFont, AText, AWidth, false);
  // The tail keeps its separator: "C:\docs\a.txt" splits into "C:\docs" and "\a.txt", and may end
  // as "C:\do...\a.txt".
  UnicodeString head = AText.substr(0, cut), tail = AText.substr(cut);
  while (!head.empty() && m.TextWidth(AFont, head + u"..." + tail) > AWidth) head.pop_back();
  if (head.empty()) return EndEllipsis(AFont, u"..." + tail, AWidth, false);
  return head + u"..." + tail;
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition AValue) {
  fEllipsisPosition = AValue;
  // The flag stands for the end ellipsis alone, so EllipsisEnd answers false for the path and word
  // positions.
  fEllipsis = AValue == epEndEllipsis;
  Invalidate();
}

UnicodeString TCustomLabel::DisplayText() const {
  if (fWordWrap) return fText;
  return ZvEllipsisText(fFont, fText, fWidth, fEllipsisPosition);
}
