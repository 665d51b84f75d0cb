#include "StdCtrls.h"

#include "Styles.h"
#include "Clipbrd.h"
#include "Clock.h"

#include <algorithm>

namespace {

// The text as drawn: "&" markers dropped ("&&" stays one "&").
UnicodeString StripAccel(const UnicodeString& S) {
  UnicodeString r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&') {
      r += S[i];
    } else if (i + 1 < S.size() && S[i + 1] == u'&') {
      r += u'&';
      ++i;
    }
  }
  return r;
}

inline uint16_t HiWord(WPARAM W) { return static_cast<uint16_t>((W >> 16) & 0xFFFF); }

}  // namespace

// ---------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 65;
  fHeight = 17;
  fParentColor = true;
  AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool v) {
  fAutoSize = v;
  AdjustBounds();
}
void TCustomLabel::SetWordWrap(bool v) {
  fWordWrap = v;
  AdjustBounds();
  Invalidate();
}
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
void TCustomLabel::SetEllipsisEnd(bool v) {
  fEllipsis = v;
  Invalidate();
}

void TCustomLabel::SetText(const UnicodeString& AValue) {
  if (AValue == fText) return;
  TGraphicControl::SetText(AValue);
  AdjustBounds();
  Invalidate();
}

uint32_t TCustomLabel::TextFlags() const {
  uint32_t f = fWordWrap ? DT_WORDBREAK : 0;
  if (fAlignment == taRightJustify) f |= DT_RIGHT;
  if (fAlignment == taCenter) f |= DT_CENTER;
  if (!fShowAccelChar) f |= DT_NOPREFIX;
  if (fEllipsis) f |= DT_END_ELLIPSIS;
  return f;
}

void TCustomLabel::AdjustBounds() {
  if (!fAutoSize || (fControlState.Contains(csReadingState))) return;
  UnicodeString shown = fShowAccelChar ? StripAccel(fText) : fText;
  if (shown.empty()) shown = u" ";
  int w = fWordWrap ? fWidth : ZvFixedTextWidth(fFont, shown);
  int lines = 1;
  if (fWordWrap && w > 0) {
    // Fixed metrics: whole words per line, as the text call breaks them.
    int lineWidth = 0;
    size_t start = 0;
    while (start <= shown.size()) {
      size_t blank = shown.find(u' ', start);
      UnicodeString word = shown.substr(start, blank == UnicodeString::npos ? UnicodeString::npos : blank - start);
      int ww = ZvFixedTextWidth(fFont, word);
      int sep = lineWidth > 0 ? ZvFixedTextWidth(fFont, u" ") : 0;
      if (lineWidth > 0 && lineWidth + sep + ww > w) {
        ++lines;
        lineWidth = ww;
      } else {
        lineWidth += sep + ww;
      }
      if (blank == UnicodeString::npos) break;
      start = blank + 1;
    }
  }
  int h = lines * ZvFixedTextHeight(fFont);
  int left = fLeft;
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
  TColor text = fEnabled ? fFont.Color : clGrayText;
  if (TStyleManager::IsCustomStyleActive()) text = StyleServices()->GetStyleFontColor(fEnabled ? sfTextLabelNormal : sfButtonTextDisabled);
  c->SetTextColor(ColorToRGB(text));
  uint32_t flags = TextFlags();
  if (fLayout != tlTop) {
    TRect calc = r;
    c->DrawText(fText, calc, flags | DT_CALCRECT);
    int off = fLayout == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
    r.Top += off;
  }
  c->DrawText(fText, r, flags);
}

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fFocusControl && fEnabled && fShowAccelChar &&
      IsAccel(static_cast<uint16_t>(Message.WParam), fText) && fFocusControl->CanFocus()) {
    fFocusControl->SetFocus();
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 97;
  fHeight = 17;
  fTabStop = true;
  fParentColor = true;
}

void TCustomCheckBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"BUTTON";
}

void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (fState == AValue) return;
  fState = AValue;
  Invalidate();
  if (!fClicksDisabled) Click();
}

void TCustomCheckBox::Toggle() {
  switch (fState) {
    case cbUnchecked: SetState(fAllowGrayed ? cbGrayed : cbChecked); break;
    case cbGrayed: SetState(cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_GETCHECK:
      Message.Result = fState == cbChecked ? BST_CHECKED : fState == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
      return;
    case BM_SETCHECK: {
      // The native state changes without a click.
      bool old = fClicksDisabled;
      fClicksDisabled = true;
      SetState(Message.WParam == BST_CHECKED ? cbChecked : Message.WParam == BST_INDETERMINATE ? cbGrayed : cbUnchecked);
      fClicksDisabled = old;
      return;
    }
    case BM_CLICK:
      if (fEnabled) Toggle();
      return;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED && fEnabled) Toggle();
      return;
    default:
      TCustomControl::Dispatch(Message);
  }
}

void TCustomCheckBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  int top = (fHeight - kBoxSize) / 2;
  TRect box = Rect(0, top, kBoxSize, top + kBoxSize);
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    UINT state = DFCS_BUTTONCHECK;
    if (fState == cbChecked) state |= DFCS_CHECKED;
    if (fState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!fEnabled) state |= DFCS_INACTIVE;
    DrawFrameControl(c, box, DFC_BUTTON, state);
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color : clGrayText));
  } else {
    TThemedButton detail =
        fState == cbChecked ? (fEnabled ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled)
                            : (fEnabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled);
    style->DrawElement(c, style->GetElementDetails(detail), box);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  TRect text = Rect(kBoxSize + 4, 0, fWidth, fHeight);
  c->DrawText(fText, text, DT_SINGLELINE | DT_VCENTER);
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

namespace {

inline uint16_t EditLoWord(uintptr_t W) { return static_cast<uint16_t>(W & 0xFFFF); }
inline int SignedParam(uintptr_t W) { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(W))); }
inline LRESULT MakeLong(int ALow, int AHigh) {
  return static_cast<LRESULT>((static_cast<uint32_t>(AHigh & 0xFFFF) << 16) | static_cast<uint32_t>(ALow & 0xFFFF));
}
// The border and padding between an edit's frame and its text.
constexpr int kEditInset = 2;

// One position back or on, a CR LF counting as one step.
int PrevPos(const UnicodeString& S, int P) {
  if (P <= 0) return 0;
  if (P >= 2 && S[P - 2] == u'\r' && S[P - 1] == u'\n') return P - 2;
  return P - 1;
}
int NextPos(const UnicodeString& S, int P) {
  int n = static_cast<int>(S.size());
  if (P >= n) return n;
  if (P + 1 < n && S[P] == u'\r' && S[P + 1] == u'\n') return P + 2;
  return P + 1;
}
int LineStart(const UnicodeString& S, int P) {
  while (P > 0 && S[P - 1] != u'\n') --P;
  return P;
}
int LineEnd(const UnicodeString& S, int P) {
  int n = static_cast<int>(S.size());
  while (P < n && S[P] != u'\r' && S[P] != u'\n') ++P;
  return P;
}

// The lines of a memo text (CR LF between them; a break at the very end
// opens no further line).
std::vector<UnicodeString> SplitLines(const UnicodeString& S) {
  std::vector<UnicodeString> r;
  size_t start = 0;
  while (start < S.size()) {
    size_t br = S.find(u"\r\n", start);
    if (br == UnicodeString::npos) {
      r.push_back(S.substr(start));
      return r;
    }
    r.push_back(S.substr(start, br - start));
    start = br + 2;
  }
  return r;
}

UnicodeString JoinLines(const std::vector<UnicodeString>& ALines) {
  UnicodeString r;
  for (size_t i = 0; i < ALines.size(); ++i) {
    if (i) r += u"\r\n";
    r += ALines[i];
  }
  return r;
}

// CR, LF and lone breaks as CR LF.
UnicodeString NormalizeBreaks(StringView S) {
  UnicodeString r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\r') {
      r += u"\r\n";
      if (i + 1 < S.size() && S[i + 1] == u'\n') ++i;
    } else if (S[i] == u'\n') {
      r += u"\r\n";
    } else {
      r += S[i];
    }
  }
  return r;
}

UnicodeString WindowTextParam(LPARAM L) {
  const char16_t* p = reinterpret_cast<const char16_t*>(L);
  return p ? UnicodeString(p) : UnicodeString();
}

// Copies a text into a caller's buffer of ASize units (zero included).
LRESULT CopyToBuffer(const UnicodeString& S, char16_t* ABuffer, size_t ASize) {
  if (!ABuffer || ASize == 0) return 0;
  size_t n = std::min(S.size(), ASize - 1);
  std::copy_n(S.data(), n, ABuffer);
  ABuffer[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace

TThemedElementDetails ZvEditElementDetails(TThemedEdit D) {
  if (D >= teEditTextNormal) return {teEdit, 1, D - teEditTextNormal + 1};
  return {teEdit, 0, 0};
}

// ---------------------------------------------------------------------------
// TZvEditCore

void TZvEditCore::SetText(const UnicodeString& AText) {
  fText = AText;
  fSelStart = fSelEnd = fCaret = fAnchor = 0;
  EmptyUndo();
  Modified = false;
}

void TZvEditCore::SetSel(int AStart, int AEnd) {
  int n = static_cast<int>(fText.size());
  fTyping = false;
  if (AStart == -1) {
    fSelStart = fSelEnd = fAnchor = fCaret;
    return;
  }
  if (AEnd < 0 || AEnd > n) AEnd = n;
  AStart = std::clamp(AStart, 0, n);
  fSelStart = std::min(AStart, AEnd);
  fSelEnd = std::max(AStart, AEnd);
  fAnchor = AStart;
  fCaret = AEnd;
}

void TZvEditCore::MoveCaret(int APos, bool AExtend) {
  APos = std::clamp(APos, 0, static_cast<int>(fText.size()));
  fTyping = false;
  if (!AExtend) fAnchor = APos;
  fCaret = APos;
  fSelStart = std::min(fAnchor, fCaret);
  fSelEnd = std::max(fAnchor, fCaret);
}

bool TZvEditCore::ReplaceSel(StringView AText, bool AKeepUndo, bool ALimit, bool ATyping) {
  UnicodeString ins(AText);
  if (ALimit && MaxLength > 0) {
    int room = MaxLength - (static_cast<int>(fText.size()) - (fSelEnd - fSelStart));
    if (room < 0) room = 0;
    if (static_cast<int>(ins.size()) > room) ins.resize(room);
  }
  if (ins.empty() && fSelStart == fSelEnd) return false;
  if (AKeepUndo && !(ATyping && fTyping && fCanUndo)) {
    fUndoText = fText;
    fUndoSelStart = fSelStart;
    fUndoSelEnd = fSelEnd;
    fCanUndo = true;
  }
  fText.replace(fSelStart, fSelEnd - fSelStart, ins);
  fSelStart = fSelEnd = fCaret = fAnchor = fSelStart + static_cast<int>(ins.size());
  fTyping = ATyping;
  Modified = true;
  return true;
}

bool TZvEditCore::Undo() {
  if (!fCanUndo) return false;
  std::swap(fText, fUndoText);
  int s = fSelStart, e = fSelEnd;
  int n = static_cast<int>(fText.size());
  fSelStart = std::min(fUndoSelStart, n);
  fSelEnd = std::min(std::max(fUndoSelEnd, fSelStart), n);
  fCaret = fAnchor = fSelEnd;
  fUndoSelStart = s, fUndoSelEnd = e;
  fTyping = false;
  Modified = true;
  return true;
}

TZvEditAction ZvEditKeyDown(TZvEditCore& E, uint16_t AKey, TShiftState AShift) {
  const UnicodeString& s = E.Text();
  bool shift = (AShift & 1) != 0, ctrl = (AShift & 4) != 0;
  bool sel = E.SelStart() != E.SelEnd();
  switch (AKey) {
    case VK_LEFT:
      E.MoveCaret(sel && !shift ? E.SelStart() : PrevPos(s, E.Caret()), shift);
      return eaCaret;
    case VK_RIGHT:
      E.MoveCaret(sel && !shift ? E.SelEnd() : NextPos(s, E.Caret()), shift);
      return eaCaret;
    case VK_HOME:
      E.MoveCaret(E.Multiline && !ctrl ? LineStart(s, E.Caret()) : 0, shift);
      return eaCaret;
    case VK_END:
      E.MoveCaret(E.Multiline && !ctrl ? LineEnd(s, E.Caret()) : static_cast<int>(s.size()), shift);
      return eaCaret;
    case VK_DELETE:
      if (shift) return ZvEditCut(E);
      if (E.ReadOnly) return eaNone;
      if (!sel) {
        if (E.Caret() >= static_cast<int>(s.size())) return eaNone;
        E.SetSel(E.Caret(), NextPos(s, E.Caret()));
      }
      return E.ReplaceSel(u"", true, false) ? eaChanged : eaNone;
    case VK_INSERT:
      if (ctrl) return ZvEditCopy(E);
      if (shift) return ZvEditPaste(E);
      return eaNone;
    default:
      return eaNone;
  }
}

TZvEditAction ZvEditChar(TZvEditCore& E, char16_t AChar) {
  switch (AChar) {
    case 1:  // Ctrl+A
      E.SetSel(0, -1);
      return eaCaret;
    case 3: return ZvEditCopy(E);
    case 0x16: return ZvEditPaste(E);
    case 0x18: return ZvEditCut(E);
    case 0x1A:
      if (E.ReadOnly) return eaNone;
      return E.Undo() ? eaChanged : eaNone;
    case VK_BACK:
      if (E.ReadOnly) return eaNone;
      if (E.SelStart() == E.SelEnd()) {
        if (E.Caret() == 0) return eaNone;
        E.SetSel(PrevPos(E.Text(), E.Caret()), E.Caret());
      }
      return E.ReplaceSel(u"", true, false) ? eaChanged : eaNone;
    case u'\r':
      if (!E.Multiline || E.ReadOnly) return eaNone;
      return E.ReplaceSel(u"\r\n", true, true, true) ? eaChanged : eaNone;
    case u'\t':
      if (!E.Multiline || E.ReadOnly) return eaNone;
      break;
    default:
      if (AChar < 0x20 || E.ReadOnly) return eaNone;
  }
  char16_t one[1] = {AChar};
  return E.ReplaceSel(StringView(one, 1), true, true, true) ? eaChanged : eaNone;
}

TZvEditAction ZvEditCopy(TZvEditCore& E) {
  if (E.SelStart() == E.SelEnd()) return eaNone;
  try {
    Clipboard()->SetAsText(E.SelText());
  } catch (const EClipboardException&) {
  }
  return eaNone;
}

TZvEditAction ZvEditCut(TZvEditCore& E) {
  if (E.ReadOnly || E.SelStart() == E.SelEnd()) return eaNone;
  try {
    Clipboard()->SetAsText(E.SelText());
  } catch (const EClipboardException&) {
    return eaNone;
  }
  return E.ReplaceSel(u"", true, false) ? eaChanged : eaNone;
}

TZvEditAction ZvEditPaste(TZvEditCore& E) {
  if (E.ReadOnly) return eaNone;
  UnicodeString text;
  try {
    if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return eaNone;
    text = Clipboard()->AsText();
  } catch (const EClipboardException&) {
    return eaNone;
  }
  if (E.Multiline) {
    text = NormalizeBreaks(text);
  } else {
    size_t br = text.find_first_of(u"\r\n");
    if (br != UnicodeString::npos) text.resize(br);
  }
  return E.ReplaceSel(text, true, true) ? eaChanged : eaNone;
}

TZvEditAction ZvEditClear(TZvEditCore& E) {
  if (E.ReadOnly || E.SelStart() == E.SelEnd()) return eaNone;
  return E.ReplaceSel(u"", true, false) ? eaChanged : eaNone;
}

// ---------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 121;
  fHeight = 21;
  fTabStop = true;
  fParentColor = false;
  fColor = clWindow;
  fControlStyle.Include(csClickEvents);
  fControlStyle.Include(csDoubleClicks);
  fCursor = crIBeam;
}

void TCustomEdit::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"EDIT";
  AParams.Caption = fEdit.Text();
  if (!fEdit.Multiline) AParams.Style |= ES_AUTOHSCROLL;
  if (fEdit.ReadOnly) AParams.Style |= ES_READONLY;
  if (fPasswordChar) AParams.Style |= ES_PASSWORD;
  if (fCharCase == ecUpperCase) AParams.Style |= ES_UPPERCASE;
  if (fCharCase == ecLowerCase) AParams.Style |= ES_LOWERCASE;
  if (fBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::SetText(const UnicodeString& AValue) {
  if (AValue == fEdit.Text() && AValue == fText) return;
  fEdit.SetText(fEdit.Multiline ? NormalizeBreaks(AValue) : AValue);
  TWinControl::SetText(fEdit.Text());
  NotifyChange();
}

void TCustomEdit::SetMaxLength(int AValue) { Perform(EM_LIMITTEXT, static_cast<WPARAM>(std::max(AValue, 0))); }

void TCustomEdit::SetReadOnly(bool AValue) { Perform(EM_SETREADONLY, AValue ? 1 : 0); }

int TCustomEdit::SelStart() { return fEdit.SelStart(); }

void TCustomEdit::SetSelStart(int AValue) { Perform(EM_SETSEL, static_cast<WPARAM>(AValue), AValue); }

int TCustomEdit::SelLength() { return fEdit.SelEnd() - fEdit.SelStart(); }

void TCustomEdit::SetSelLength(int AValue) {
  int s = fEdit.SelStart();
  Perform(EM_SETSEL, static_cast<WPARAM>(s), s + std::max(AValue, 0));
}

void TCustomEdit::SetSelText(const UnicodeString& AValue) {
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomEdit::SetTextHint(const UnicodeString& AValue) {
  fTextHintValue = AValue;
  DoSetTextHint(AValue);
}

void TCustomEdit::DoSetTextHint(const UnicodeString& AValue) {
  Perform(EM_SETCUEBANNER, 1, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomEdit::UpdateEditMargins() {
  Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MakeLong(fLeftMargin, fRightMargin));
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateEditMargins();
  if (!fTextHintValue.empty()) DoSetTextHint(fTextHintValue);
}

void TCustomEdit::SetPasswordChar(char16_t AValue) { Perform(EM_SETPASSWORDCHAR, AValue); }

void TCustomEdit::SetBorderStyle(TBorderStyle AValue) {
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  RecreateWnd();
  Invalidate();
}

void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

UnicodeString TCustomEdit::DisplayText() const {
  if (fPasswordChar && !fEdit.Multiline) return UnicodeString(fEdit.Text().size(), fPasswordChar);
  return fEdit.Text();
}

void TCustomEdit::NotifyChange() {
  fText = fEdit.Text();
  if (fHandle) SetWindowTextW(fHandle, fText);
  Invalidate();
  UpdateCaret();
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  WPARAM code = static_cast<WPARAM>(EN_CHANGE) << 16;
  if (parent)
    SendMessageW(parent, WM_COMMAND, code, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, code, 0);
}

void TCustomEdit::UpdateCaret() {
  if (!fHandle || GetFocus() != fHandle) return;
  int x = kEditInset + fLeftMargin, y = kEditInset;
  UnicodeString shown = DisplayText();
  int caret = fEdit.Caret();
  if (fEdit.Multiline) {
    int start = LineStart(shown, caret);
    int line = 0;
    for (int i = 0; i < start; ++i)
      if (shown[i] == u'\n') ++line;
    y += line * ZvFixedTextHeight(fFont);
    x += ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, caret - start));
  } else {
    x += ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(0, caret));
  }
  SetCaretPos(x, y);
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HiWord(Message.WParam) == EN_CHANGE) Change();
      return;
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (fWantReturns) Message.Result |= DLGC_WANTALLKEYS;
      if (fWantTabs) Message.Result |= DLGC_WANTTAB;
      return;
    case CM_ENTER:
      if (fAutoSelect && !fEdit.Multiline && !fControlState.Contains(csLButtonDown)) SelectAll();
      break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      // The native press puts the caret at the character under the mouse
      // (Shift extends); moving with the button down extends.
      bool down = Message.Msg == WM_LBUTTONDOWN;
      if (!down && !(Message.WParam & MK_LBUTTON)) break;
      if (down) fControlState.Include(csLButtonDown);
      if (down && CanFocus() && !Focused()) SetFocus();
      fEdit.MoveCaret(CharFromPos(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)),
                      !down || (Message.WParam & MK_SHIFT) != 0);
      Invalidate();
      UpdateCaret();
      break;
    }
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}

int TCustomEdit::CharFromPos(int X, int Y) {
  UnicodeString shown = DisplayText();
  int start = 0, end = static_cast<int>(shown.size());
  if (fEdit.Multiline) {
    int line = std::max(0, (Y - kEditInset) / std::max(ZvFixedTextHeight(fFont), 1));
    for (int i = 0; i < line && start < end; ++i) {
      int br = LineEnd(shown, start);
      if (br >= end) break;
      start = NextPos(shown, br);
    }
    end = LineEnd(shown, start);
  }
  int x = X - kEditInset - fLeftMargin;
  // The nearest boundary between characters.
  for (int i = start; i < end; ++i) {
    int left = ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, i - start));
    int right = ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, i + 1 - start));
    if (x < (left + right + 1) / 2) return i;
  }
  return end;
}

bool ZvEditMessage(TZvEditCore& E, TMessage& Message, TZvEditAction& AAction) {
  AAction = eaNone;
  switch (Message.Msg) {
    case EM_GETSEL:
      if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(E.SelStart());
      if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(E.SelEnd());
      Message.Result = MakeLong(E.SelStart(), E.SelEnd());
      return true;
    case EM_SETSEL:
      E.SetSel(SignedParam(Message.WParam), SignedParam(static_cast<uintptr_t>(Message.LParam)));
      AAction = eaCaret;
      return true;
    case EM_REPLACESEL:
      if (E.ReplaceSel(WindowTextParam(Message.LParam), Message.WParam != 0, true)) AAction = eaChanged;
      return true;
    case EM_GETMODIFY: Message.Result = E.Modified ? 1 : 0; return true;
    case EM_SETMODIFY: E.Modified = Message.WParam != 0; return true;
    case EM_CANUNDO: Message.Result = E.CanUndo() ? 1 : 0; return true;
    case EM_UNDO:
    case WM_UNDO:
      if (!E.ReadOnly && E.Undo()) AAction = eaChanged;
      Message.Result = AAction == eaChanged ? 1 : 0;
      return true;
    case EM_EMPTYUNDOBUFFER: E.EmptyUndo(); return true;
    case EM_LIMITTEXT: E.MaxLength = static_cast<int>(Message.WParam); return true;
    case EM_GETLIMITTEXT: Message.Result = E.MaxLength > 0 ? E.MaxLength : 0x7FFFFFFE; return true;
    case WM_GETTEXT:
      Message.Result =
          CopyToBuffer(E.Text(), reinterpret_cast<char16_t*>(Message.LParam), static_cast<size_t>(Message.WParam));
      return true;
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(E.Text().size()); return true;
    case WM_CHAR: AAction = ZvEditChar(E, static_cast<char16_t>(Message.WParam)); return true;
    case WM_KEYDOWN:
      AAction = ZvEditKeyDown(E, static_cast<uint16_t>(Message.WParam),
                              KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)));
      return true;
    case WM_CUT: AAction = ZvEditCut(E); return true;
    case WM_COPY: ZvEditCopy(E); return true;
    case WM_PASTE: AAction = ZvEditPaste(E); return true;
    case WM_CLEAR: AAction = ZvEditClear(E); return true;
    default: return false;
  }
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
  TZvEditAction act = eaNone;
  switch (Message.Msg) {
    case EM_SETREADONLY:
      fEdit.ReadOnly = Message.WParam != 0;
      if (fHandle) {
        intptr_t style = GetWindowLongPtrW(fHandle, GWL_STYLE);
        SetWindowLongPtrW(fHandle, GWL_STYLE, fEdit.ReadOnly ? style | ES_READONLY : style & ~intptr_t(ES_READONLY));
      }
      Invalidate();
      Message.Result = 1;
      return;
    case EM_SETMARGINS:
      if (Message.WParam == EC_USEFONTINFO) {
        fLeftMargin = fRightMargin = 0;
      } else {
        if (Message.WParam & EC_LEFTMARGIN) fLeftMargin = EditLoWord(static_cast<uintptr_t>(Message.LParam));
        if (Message.WParam & EC_RIGHTMARGIN) fRightMargin = HiWord(static_cast<uintptr_t>(Message.LParam));
      }
      Invalidate();
      UpdateCaret();
      return;
    case EM_GETMARGINS: Message.Result = MakeLong(fLeftMargin, fRightMargin); return;
    case EM_SETCUEBANNER:
      fTextHint = WindowTextParam(Message.LParam);
      Invalidate();
      Message.Result = 1;
      return;
    case EM_GETCUEBANNER:
      CopyToBuffer(fTextHint, reinterpret_cast<char16_t*>(Message.WParam), static_cast<size_t>(Message.LParam));
      Message.Result = 1;
      return;
    case EM_SETPASSWORDCHAR:
      fPasswordChar = static_cast<char16_t>(Message.WParam);
      Invalidate();
      return;
    case EM_GETPASSWORDCHAR: Message.Result = fPasswordChar; return;
    case EM_POSFROMCHAR: {
      int p = std::clamp(static_cast<int>(Message.WParam), 0, static_cast<int>(fEdit.Text().size()));
      UnicodeString shown = DisplayText();
      int start = fEdit.Multiline ? LineStart(shown, p) : 0;
      int x = kEditInset + fLeftMargin + ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, p - start));
      Message.Result = MakeLong(x, kEditInset);
      return;
    }
    case EM_GETLINECOUNT: Message.Result = 1; return;
    case WM_SETTEXT:
      SetText(WindowTextParam(Message.LParam));
      Message.Result = 1;
      return;
    case WM_CHAR: {
      char16_t ch = static_cast<char16_t>(Message.WParam);
      if (fPasswordChar && (ch == 3 || ch == 0x18)) return;  // a password is never copied
      if (fCharCase == ecUpperCase) ch = AnsiUpperCase(UnicodeString(1, ch))[0];
      if (fCharCase == ecLowerCase) ch = AnsiLowerCase(UnicodeString(1, ch))[0];
      act = ZvEditChar(fEdit, ch);
      break;
    }
    case WM_CUT:
    case WM_COPY:
      if (fPasswordChar) return;
      ZvEditMessage(fEdit, Message, act);
      break;
    case WM_SETFOCUS:
      if (fHandle) {
        CreateCaret(fHandle, 1, ZvFixedTextHeight(fFont));
        UpdateCaret();
      }
      Invalidate();
      TWinControl::DefaultHandler(Message);
      return;
    case WM_KILLFOCUS:
      DestroyCaret();
      Invalidate();
      TWinControl::DefaultHandler(Message);
      return;
    default:
      if (!ZvEditMessage(fEdit, Message, act)) {
        TWinControl::DefaultHandler(Message);
        return;
      }
  }
  if (act == eaChanged) {
    NotifyChange();
  } else if (act == eaCaret) {
    Invalidate();
    UpdateCaret();
  }
}

void TCustomEdit::PaintWindow(HDC ADC) { PaintTo(ADC); }

namespace {

// The frame and fill of an edit in the style mode; answers the text colour.
TColor PaintEditFrame(TZvCanvas* C, TRect& R, bool AEnabled, bool AReadOnly, bool AFocused, bool ABorder,
                      TColor AColor, TColor AFontColor) {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    C->SetBrushColor(ColorToRGB(AEnabled ? AColor : clBtnFace));
    C->FillRect(R);
    if (ABorder) DrawEdge(C, R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    return ColorToRGB(AEnabled ? AFontColor : clGrayText);
  }
  TThemedEdit state = !AEnabled ? teEditTextDisabled
                      : AReadOnly ? teEditTextReadOnly
                      : AFocused  ? teEditTextFocused
                                  : teEditTextNormal;
  style->DrawElement(C, ZvEditElementDetails(state), R);
  return AEnabled ? style->GetStyleFontColor(sfEditBoxTextNormal) : style->GetSystemColor(clGrayText);
}

}  // namespace

void TCustomEdit::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool focused = fHandle && GetFocus() == fHandle;
  TRect r = Rect(0, 0, fWidth, fHeight);
  TColor text = PaintEditFrame(c, r, fEnabled, fEdit.ReadOnly, focused, fBorderStyle == TFormBorderStyle::bsSingle,
                               fColor, fFont.Color);
  TRect area = Rect(kEditInset + fLeftMargin, 0, fWidth - kEditInset - fRightMargin, fHeight);
  UnicodeString shown = DisplayText();
  const uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (shown.empty()) {
    if (!fTextHint.empty() && !focused) {
      c->SetTextColor(ColorToRGB(clGrayText));
      c->DrawText(fTextHint, area, flags);
    }
    return;
  }
  c->SetTextColor(text);
  c->DrawText(shown, area, flags);
  if (focused && fEdit.SelEnd() > fEdit.SelStart()) {
    int x0 = area.Left + ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(0, fEdit.SelStart()));
    UnicodeString part = shown.substr(fEdit.SelStart(), fEdit.SelEnd() - fEdit.SelStart());
    TRect sel = Rect(x0, kEditInset, x0 + ZvTextMetrics().TextWidth(fFont, part), fHeight - kEditInset);
    c->SetBrushColor(ColorToRGB(clHighlight));
    c->FillRect(sel);
    c->SetTextColor(ColorToRGB(clHighlightText));
    c->DrawText(part, sel, flags);
  }
}

// ---------------------------------------------------------------------------
// TCustomMemo

// The memo's lines over its text.
class TZvMemoStrings : public TStrings {
 public:
  explicit TZvMemoStrings(TCustomMemo* AMemo) : fMemo(AMemo) {}
  int Count() const override { return static_cast<int>(SplitLines(fMemo->Text()).size()); }
  UnicodeString Get(int I) const override {
    auto lines = SplitLines(fMemo->Text());
    if (I < 0 || I >= static_cast<int>(lines.size())) Error(u"List index out of bounds (%d)", I);
    return lines[I];
  }
  void Put(int I, const UnicodeString& S) override {
    auto lines = SplitLines(fMemo->Text());
    if (I < 0 || I >= static_cast<int>(lines.size())) Error(u"List index out of bounds (%d)", I);
    lines[I] = S;
    fMemo->SetText(JoinLines(lines));
  }
  void Clear() override { fMemo->SetText(u""); }
  void Delete(int I) override {
    auto lines = SplitLines(fMemo->Text());
    if (I < 0 || I >= static_cast<int>(lines.size())) Error(u"List index out of bounds (%d)", I);
    lines.erase(lines.begin() + I);
    fMemo->SetText(JoinLines(lines));
  }
  void Insert(int I, const UnicodeString& S) override {
    auto lines = SplitLines(fMemo->Text());
    if (I < 0 || I > static_cast<int>(lines.size())) Error(u"List index out of bounds (%d)", I);
    lines.insert(lines.begin() + I, S);
    fMemo->SetText(JoinLines(lines));
  }
  void SetText(const UnicodeString& AText) override {
    UnicodeString t = NormalizeBreaks(AText);
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, u"\r\n") == 0) t.resize(t.size() - 2);
    fMemo->SetText(t);
  }

 private:
  TCustomMemo* fMemo;
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), fLines(new TZvMemoStrings(this)) {
  fWidth = 185;
  fHeight = 89;
  fEdit.Multiline = true;
  fWantReturns = true;
  fWordWrap = true;
  fAutoSelect = false;
}

TCustomMemo::~TCustomMemo() { delete fLines; }

void TCustomMemo::CreateParams(TCreateParams& AParams) {
  TCustomEdit::CreateParams(AParams);
  AParams.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (fWantReturns) AParams.Style |= ES_WANTRETURN;
  if (!fWordWrap) AParams.Style |= ES_AUTOHSCROLL;
  if (fScrollBars == ssVertical || fScrollBars == ssBoth) AParams.Style |= WS_VSCROLL;
  if (fScrollBars == ssHorizontal || fScrollBars == ssBoth) AParams.Style |= WS_HSCROLL;
}

void TCustomMemo::SetWordWrap(bool AValue) {
  if (fWordWrap == AValue) return;
  fWordWrap = AValue;
  RecreateWnd();
  Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle AValue) {
  if (fScrollBars == AValue) return;
  fScrollBars = AValue;
  RecreateWnd();
}

std::vector<UnicodeString> TCustomMemo::DisplayLines() {
  std::vector<UnicodeString> lines = SplitLines(fEdit.Text()), shown;
  if (fEdit.Text().size() >= 2 && fEdit.Text().compare(fEdit.Text().size() - 2, 2, u"\r\n") == 0)
    lines.emplace_back();
  if (lines.empty()) lines.emplace_back();
  int width = fWidth - 2 * kEditInset - fLeftMargin - fRightMargin;
  for (const UnicodeString& line : lines) {
    if (!fWordWrap || ZvTextMetrics().TextWidth(fFont, line) <= width) {
      shown.push_back(line);
      continue;
    }
    // Whole words per line; a word wider than the line stands alone.
    UnicodeString current;
    size_t start = 0;
    while (start <= line.size()) {
      size_t blank = line.find(u' ', start);
      UnicodeString word = line.substr(start, blank == UnicodeString::npos ? UnicodeString::npos : blank - start);
      UnicodeString joined = current.empty() ? word : current + u" " + word;
      if (!current.empty() && ZvTextMetrics().TextWidth(fFont, joined) > width) {
        shown.push_back(current);
        current = word;
      } else {
        current = joined;
      }
      if (blank == UnicodeString::npos) break;
      start = blank + 1;
    }
    shown.push_back(current);
  }
  return shown;
}

TPoint TCustomMemo::CaretPos() {
  const UnicodeString& s = fEdit.Text();
  int line = 0;
  for (int i = 0; i < fEdit.Caret(); ++i)
    if (s[i] == u'\n') ++line;
  return TPoint{fEdit.Caret() - LineStart(s, fEdit.Caret()), line};
}

void TCustomMemo::DefaultHandler(TMessage& Message) {
  const UnicodeString& s = fEdit.Text();
  switch (Message.Msg) {
    case EM_GETLINECOUNT: Message.Result = static_cast<LRESULT>(DisplayLines().size()); return;
    case EM_LINEFROMCHAR: {
      int p = SignedParam(Message.WParam) < 0 ? fEdit.Caret() : std::min<int>(SignedParam(Message.WParam), s.size());
      int line = 0;
      for (int i = 0; i < p; ++i)
        if (s[i] == u'\n') ++line;
      Message.Result = line;
      return;
    }
    case EM_LINEINDEX: {
      int want = SignedParam(Message.WParam);
      if (want < 0) {
        Message.Result = LineStart(s, fEdit.Caret());
        return;
      }
      int line = 0, i = 0, n = static_cast<int>(s.size());
      for (; i < n && line < want; ++i)
        if (s[i] == u'\n') ++line;
      Message.Result = line == want ? i : -1;
      return;
    }
    case EM_LINELENGTH: {
      int p = SignedParam(Message.WParam) < 0 ? fEdit.Caret() : std::min<int>(SignedParam(Message.WParam), s.size());
      Message.Result = LineEnd(s, p) - LineStart(s, p);
      return;
    }
    case WM_CHAR:
      if ((Message.WParam == u'\r' && !fWantReturns) || (Message.WParam == u'\t' && !fWantTabs)) return;
      break;
    case WM_KEYDOWN:
      if (Message.WParam == VK_UP || Message.WParam == VK_DOWN) {
        // The same column of the line above or below, as far as it reaches.
        int lineStart = LineStart(s, fEdit.Caret()), column = fEdit.Caret() - lineStart;
        int target = -1;
        if (Message.WParam == VK_UP && lineStart > 0) {
          int prev = LineStart(s, PrevPos(s, lineStart));
          target = std::min(prev + column, LineEnd(s, prev));
        } else if (Message.WParam == VK_DOWN) {
          int end = LineEnd(s, fEdit.Caret());
          if (end < static_cast<int>(s.size())) {
            int next = NextPos(s, end);
            target = std::min(next + column, LineEnd(s, next));
          }
        }
        if (target >= 0) {
          fEdit.MoveCaret(target, (KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)) & 1) != 0);
          Invalidate();
          UpdateCaret();
        }
        return;
      }
      break;
    default: break;
  }
  TCustomEdit::DefaultHandler(Message);
}

void TCustomMemo::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool focused = fHandle && GetFocus() == fHandle;
  TRect r = Rect(0, 0, fWidth, fHeight);
  TColor text = PaintEditFrame(c, r, fEnabled, fEdit.ReadOnly, focused, fBorderStyle == TFormBorderStyle::bsSingle,
                               fColor, fFont.Color);
  int lineHeight = ZvFixedTextHeight(fFont);
  int y = kEditInset;
  if (fEdit.Text().empty()) {
    if (!fTextHint.empty() && !focused) {
      c->SetTextColor(ColorToRGB(clGrayText));
      TRect area = Rect(kEditInset + fLeftMargin, y, fWidth - kEditInset - fRightMargin, y + lineHeight);
      c->DrawText(fTextHint, area, DT_SINGLELINE | DT_NOPREFIX);
    }
    return;
  }
  c->SetTextColor(text);
  for (const UnicodeString& line : DisplayLines()) {
    if (y >= fHeight) break;
    TRect area = Rect(kEditInset + fLeftMargin, y, fWidth - kEditInset - fRightMargin, y + lineHeight);
    if (!line.empty()) c->DrawText(line, area, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    y += lineHeight;
  }
}

// ---------------------------------------------------------------------------
// TCustomComboBox

// The combo's items with their objects; they live in the control, so a new
// window finds them again.
class TZvComboItems : public TStrings {
 public:
  explicit TZvComboItems(TCustomComboBox* ACombo) : fCombo(ACombo) {}
  int Count() const override { return static_cast<int>(fItems.size()); }
  UnicodeString Get(int I) const override { return fItems.at(Check(I)).first; }
  void Put(int I, const UnicodeString& S) override {
    fItems[Check(I)].first = S;
    if (I == fCombo->fItemIndex) fCombo->SetItemIndex(I);
    fCombo->Invalidate();
  }
  TObject* GetObject(int I) const override { return fItems.at(Check(I)).second; }
  void PutObject(int I, TObject* O) override { fItems[Check(I)].second = O; }
  void Clear() override {
    fItems.clear();
    fCombo->fItemIndex = -1;
    fCombo->Invalidate();
  }
  void Delete(int I) override {
    fItems.erase(fItems.begin() + Check(I));
    if (I == fCombo->fItemIndex)
      fCombo->fItemIndex = -1;
    else if (I < fCombo->fItemIndex)
      --fCombo->fItemIndex;
    fCombo->Invalidate();
  }
  void Insert(int I, const UnicodeString& S) override { InsertObject(I, S, nullptr); }
  void InsertObject(int I, const UnicodeString& S, TObject* O) override {
    if (I < 0 || I > Count()) Error(u"List index out of bounds (%d)", I);
    fItems.insert(fItems.begin() + I, {S, O});
    if (I <= fCombo->fItemIndex) ++fCombo->fItemIndex;
    fCombo->Invalidate();
  }
  // Ignoring case, as the combo compares.
  int IndexOf(const UnicodeString& S) const override {
    for (int i = 0; i < Count(); ++i)
      if (AnsiSameText(fItems[i].first, S)) return i;
    return -1;
  }

 private:
  int Check(int I) const {
    if (I < 0 || I >= Count()) Error(u"List index out of bounds (%d)", I);
    return I;
  }
  TCustomComboBox* fCombo;
  std::vector<std::pair<UnicodeString, TObject*>> fItems;
};

namespace {

constexpr int kComboButtonWidth = 17;

bool StartsTextIgnoringCase(StringView APrefix, StringView AText) {
  return APrefix.size() <= AText.size() && AnsiSameText(AText.substr(0, APrefix.size()), APrefix);
}

// The first item after AStart (wrapping; -1 starts at the first) that
// starts with (or, exactly, equals) the text ignoring case.
int FindItem(const TStrings& AItems, int AStart, StringView AText, bool AExact) {
  int n = AItems.Count();
  if (n == 0) return -1;
  int from = AStart < 0 || AStart >= n ? 0 : AStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    UnicodeString item = AItems.Get(i);
    if (AExact ? AnsiSameText(item, AText) : StartsTextIgnoringCase(AText, item)) return i;
  }
  return -1;
}

TCustomComboBox* ComboOf(HWND h) { return reinterpret_cast<TCustomComboBox*>(GetWindowLongPtrW(h, GWL_USERDATA)); }

// The procedures of the inner windows: both belong to the combo that made
// them (its address travels as the creation parameter).
LRESULT InnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool AList) {
  if (msg == WM_NCCREATE) SetWindowLongPtrW(h, GWL_USERDATA, lp);
  TCustomComboBox* combo = ComboOf(h);
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(h, GWL_USERDATA, 0);
  if (!combo || msg == WM_NCCREATE || msg == WM_NCDESTROY) return msg == WM_NCCREATE ? 1 : DefWindowProcW(h, msg, wp, lp);
  TMessage m{msg, wp, lp, 0};
  if (AList)
    combo->ListWndProc(m);
  else
    combo->EditWndProc(m);
  return m.Result;
}
LRESULT ComboEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return InnerProc(h, msg, wp, lp, false); }
LRESULT ComboListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return InnerProc(h, msg, wp, lp, true); }

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), fItems(new TZvComboItems(this)) {
  fWidth = 145;
  fHeight = 21;
  fTabStop = true;
  fParentColor = false;
  fColor = clWindow;
  fControlStyle.Include(csClickEvents);
}

TCustomComboBox::~TCustomComboBox() {
  // The inner windows go while this class still answers for them.
  DestroyHandle();
  delete fItems;
}

void TCustomComboBox::SetItems(const TStrings& AValue) { fItems->Assign(AValue); }

bool TCustomComboBox::HasEdit() const { return fStyle == csDropDown || fStyle == csSimple; }

void TCustomComboBox::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"COMBOBOX";
  static const uint32_t styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                    CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  AParams.Style |= styles[fStyle] | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
}

void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  if (!IsClassRegistered(u"Edit")) RegisterClassW(u"Edit", &ComboEditProc);
  if (!IsClassRegistered(u"ComboLBox")) RegisterClassW(u"ComboLBox", &ComboListProc);
  LPARAM self = reinterpret_cast<LPARAM>(this);
  if (HasEdit())
    fEditHandle = CreateWindowExW(0, u"Edit", fEdit.Text(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                  std::max(fWidth - kComboButtonWidth - 6, 0), std::max(fHeight - 6, 0), fHandle, self);
  TRect r = DroppedRect();
  fListHandle = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"", WS_POPUP | WS_BORDER, r.Left,
                                r.Top, r.Width(), r.Height(), fHandle, self);
  fDroppedDown = false;
}

void TCustomComboBox::DestroyWnd() {
  if (fListHandle) DestroyWindow(fListHandle);
  if (fEditHandle) DestroyWindow(fEditHandle);
  fListHandle = fEditHandle = 0;
  fDroppedDown = false;
  TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  RecreateWnd();
  Invalidate();
}

void TCustomComboBox::SetItemHeight(int AValue) { Perform(CB_SETITEMHEIGHT, 0, AValue); }

void TCustomComboBox::SetItemIndex(int AValue) { Perform(CB_SETCURSEL, static_cast<WPARAM>(AValue)); }

void TCustomComboBox::SetDroppedDown(bool AValue) { Perform(CB_SHOWDROPDOWN, AValue ? 1 : 0); }

int TCustomComboBox::IndexOf(const UnicodeString& AText) const { return fItems->IndexOf(AText); }

void TCustomComboBox::Clear() {
  fItems->Clear();
  SetText(u"");
}

void TCustomComboBox::SelectAll() { fEdit.SetSel(0, -1); }

TRect TCustomComboBox::DroppedRect() const {
  int width = std::max(fDroppedWidth, fWidth);
  int rows = std::max(1, std::min(fDropDownCount, std::max(fItems->Count(), 1)));
  return Rect(0, fHeight, width, fHeight + rows * fItemHeight + 2);
}

void TCustomComboBox::SetText(const UnicodeString& AValue) {
  if (!HasEdit()) {
    // Without an edit the text is an item's.
    SetItemIndex(IndexOf(AValue));
    return;
  }
  if (AValue == fEdit.Text() && AValue == fText) return;
  fEdit.SetText(AValue);
  SyncText();
}

void TCustomComboBox::SyncText() {
  fText = fEdit.Text();
  if (fHandle) SetWindowTextW(fHandle, fText);
  if (fEditHandle) SetWindowTextW(fEditHandle, fText);
  Invalidate();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Notify(UINT ACode) {
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  WPARAM code = static_cast<WPARAM>(ACode) << 16;
  if (parent)
    SendMessageW(parent, WM_COMMAND, code, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, code, 0);
}

void TCustomComboBox::SelectByUser(int AIndex) {
  if (AIndex < 0 || AIndex >= fItems->Count() || AIndex == fItemIndex) return;
  Perform(CB_SETCURSEL, static_cast<WPARAM>(AIndex));
  fEdit.SetSel(0, -1);
  Notify(CBN_SELCHANGE);
}

int TCustomComboBox::TypeAheadIndex(char16_t AChar) {
  uint64_t now = PlatformTickCount64();
  if (!fAutoComplete || now - fLastKeyTime > fAutoCompleteDelay) fSearch.clear();
  fLastKeyTime = now;
  UnicodeString one(1, AChar);
  if (fSearch.size() == 1 && AnsiSameText(fSearch, one)) {
    // The same letter again: the next item starting with it.
    return FindItem(*fItems, fItemIndex, one, false);
  }
  fSearch += AChar;
  return FindItem(*fItems, -1, fSearch, false);
}

void TCustomComboBox::EditChanged(TZvEditAction AAction, bool ACompletes) {
  if (AAction == eaCaret) {
    Invalidate();
    return;
  }
  if (AAction != eaChanged) return;
  if (ACompletes && fAutoDropDown && !fDroppedDown) SetDroppedDown(true);
  UnicodeString typed = fEdit.Text();
  bool completed = false, whole = false;
  if (ACompletes && fAutoComplete && !typed.empty() && fEdit.Caret() == static_cast<int>(typed.size())) {
    // The first item starting with the typed text completes it; the
    // completed part is selected so the next key replaces it.
    int found = FindItem(*fItems, -1, typed, false);
    if (found >= 0) {
      int len = static_cast<int>(typed.size());
      UnicodeString item = fItems->Get(found);
      whole = AnsiSameText(item, typed);
      fEdit.SetSel(0, -1);
      fEdit.ReplaceSel(item, false, false);
      fEdit.SetSel(len, -1);
      fItemIndex = found;
      completed = true;
    }
  }
  // A text that is no longer the selected item's leaves no selection.
  if (!completed && fItemIndex >= 0 && (fItemIndex >= fItems->Count() || fEdit.Text() != fItems->Get(fItemIndex)))
    fItemIndex = -1;
  SyncText();
  Notify(CBN_EDITCHANGE);
  if (whole && fAutoCloseUp && fDroppedDown) SetDroppedDown(false);
}

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      switch (HiWord(Message.WParam)) {
        case CBN_SELCHANGE:
          Click();
          Select();
          break;
        case CBN_EDITCHANGE: Change(); break;
        case CBN_DROPDOWN: DropDown(); break;
        case CBN_CLOSEUP: CloseUp(); break;
        default: break;
      }
      return;
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (fDroppedDown ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_LBUTTONDOWN:
      if (fEnabled && (!HasEdit() || ZvLParamX(Message.LParam) >= fWidth - kComboButtonWidth)) {
        if (CanFocus() && !Focused()) SetFocus();
        SetDroppedDown(!fDroppedDown);
      }
      break;
    case WM_KILLFOCUS:
      if (fDroppedDown) SetDroppedDown(false);
      break;
    default: break;
  }
  TWinControl::Dispatch(Message);
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
  int n = fItems->Count();
  switch (Message.Msg) {
    case CB_ADDSTRING: Message.Result = fItems->Add(WindowTextParam(Message.LParam)); return;
    case CB_INSERTSTRING: {
      int at = SignedParam(Message.WParam);
      if (at < 0) at = n;
      if (at > n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->Insert(at, WindowTextParam(Message.LParam));
      Message.Result = at;
      return;
    }
    case CB_DELETESTRING: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->Delete(at);
      Message.Result = fItems->Count();
      return;
    }
    case CB_RESETCONTENT: fItems->Clear(); return;
    case CB_GETCOUNT: Message.Result = n; return;
    case CB_GETCURSEL: Message.Result = fItemIndex; return;
    case CB_SETCURSEL: {
      int at = SignedParam(Message.WParam);
      bool valid = at >= 0 && at < n;
      fItemIndex = valid ? at : -1;
      fEdit.SetText(valid ? fItems->Get(at) : UnicodeString());
      SyncText();
      Message.Result = valid ? at : CB_ERR;
      return;
    }
    case CB_GETLBTEXTLEN: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < n ? static_cast<LRESULT>(fItems->Get(at).size()) : CB_ERR;
      return;
    }
    case CB_GETLBTEXT: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      UnicodeString item = fItems->Get(at);
      if (auto* buf = reinterpret_cast<char16_t*>(Message.LParam)) {
        std::copy(item.begin(), item.end(), buf);
        buf[item.size()] = 0;
      }
      Message.Result = static_cast<LRESULT>(item.size());
      return;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      Message.Result = FindItem(*fItems, SignedParam(Message.WParam), WindowTextParam(Message.LParam),
                                Message.Msg == CB_FINDSTRINGEXACT);
      return;
    case CB_SELECTSTRING: {
      int found = FindItem(*fItems, SignedParam(Message.WParam), WindowTextParam(Message.LParam), false);
      if (found >= 0) Perform(CB_SETCURSEL, static_cast<WPARAM>(found));
      Message.Result = found;
      return;
    }
    case CB_GETITEMDATA: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < n ? reinterpret_cast<LRESULT>(fItems->Objects(at)) : CB_ERR;
      return;
    }
    case CB_SETITEMDATA: {
      int at = SignedParam(Message.WParam);
      if (at < 0 || at >= n) {
        Message.Result = CB_ERR;
        return;
      }
      fItems->SetObjects(at, reinterpret_cast<TObject*>(Message.LParam));
      return;
    }
    case CB_SETITEMHEIGHT:
      if (Message.LParam <= 0) {
        Message.Result = CB_ERR;
        return;
      }
      fItemHeight = static_cast<int>(Message.LParam);
      Invalidate();
      return;
    case CB_GETITEMHEIGHT: Message.Result = fItemHeight; return;
    case CB_SETDROPPEDWIDTH:
      fDroppedWidth = SignedParam(Message.WParam);
      Message.Result = std::max(fDroppedWidth, fWidth);
      return;
    case CB_GETDROPPEDWIDTH: Message.Result = std::max(fDroppedWidth, fWidth); return;
    case CB_GETDROPPEDSTATE: Message.Result = fDroppedDown ? 1 : 0; return;
    case CB_SHOWDROPDOWN: {
      bool show = Message.WParam != 0;
      Message.Result = 1;
      if (show == fDroppedDown) return;
      if (show) {
        Notify(CBN_DROPDOWN);
        fDroppedDown = true;
        if (fListHandle) {
          TRect r = DroppedRect();
          TPoint at = ClientToScreen(TPoint{r.Left, r.Top});
          SetWindowPos(fListHandle, HWND_TOPMOST, at.X, at.Y, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
      } else {
        fDroppedDown = false;
        if (fListHandle) ShowWindow(fListHandle, SW_HIDE);
        Notify(CBN_CLOSEUP);
      }
      Invalidate();
      return;
    }
    case CB_LIMITTEXT: fEdit.MaxLength = static_cast<int>(Message.WParam); Message.Result = 1; return;
    case CB_GETEDITSEL: {
      TMessage m{EM_GETSEL, Message.WParam, Message.LParam, 0};
      TZvEditAction act;
      ZvEditMessage(fEdit, m, act);
      Message.Result = m.Result;
      return;
    }
    case CB_SETEDITSEL:
      fEdit.SetSel(static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF));
      Invalidate();
      Message.Result = 1;
      return;
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_DOWN || Message.WParam == VK_UP) {
        SetDroppedDown(!fDroppedDown);
        return;
      }
      break;
    case WM_KEYDOWN: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      if (key == VK_F4) {
        SetDroppedDown(!fDroppedDown);
        return;
      }
      if (fDroppedDown && (key == VK_RETURN || key == VK_ESCAPE)) {
        SetDroppedDown(false);
        return;
      }
      int target = -2;
      if (key == VK_DOWN) target = std::min(fItemIndex + 1, n - 1);
      if (key == VK_UP) target = fItemIndex < 0 ? 0 : std::max(fItemIndex - 1, 0);
      if (!HasEdit() && key == VK_HOME) target = 0;
      if (!HasEdit() && key == VK_END) target = n - 1;
      if (target != -2) {
        SelectByUser(target);
        return;
      }
      if (HasEdit()) {
        TZvEditAction act;
        ZvEditMessage(fEdit, Message, act);
        EditChanged(act, false);
        return;
      }
      break;
    }
    case WM_CHAR: {
      char16_t ch = static_cast<char16_t>(Message.WParam);
      if (!HasEdit()) {
        if (ch < 0x20) return;
        if (fAutoDropDown && !fDroppedDown) SetDroppedDown(true);
        SelectByUser(TypeAheadIndex(ch));
        return;
      }
      if (ch == u'\r' || ch == 0x1B) return;
      TZvEditAction act;
      ZvEditMessage(fEdit, Message, act);
      EditChanged(act, ch >= 0x20);
      return;
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      if (HasEdit()) {
        TZvEditAction act;
        ZvEditMessage(fEdit, Message, act);
        EditChanged(act, false);
      }
      return;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      TZvEditAction act;
      ZvEditMessage(fEdit, Message, act);
      return;
    }
    default: break;
  }
  TWinControl::DefaultHandler(Message);
}

void TCustomComboBox::EditWndProc(TMessage& Message) { ComboWndProc(Message, fEditHandle); }

void TCustomComboBox::ListWndProc(TMessage& Message) { ComboWndProc(Message, fListHandle); }

void TCustomComboBox::ComboWndProc(TMessage& Message, HWND AComboWnd) {
  if (AComboWnd == fListHandle && fListHandle) {
    ListMessage(Message);
    return;
  }
  switch (Message.Msg) {
    // Keys that reach the inner edit go through the combo's own handling.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
      Message.Result = Perform(Message.Msg, Message.WParam, Message.LParam);
      return;
    case WM_SETTEXT:
      SetText(WindowTextParam(Message.LParam));
      Message.Result = 1;
      return;
    case EM_SETREADONLY:
      fEdit.ReadOnly = Message.WParam != 0;
      if (AComboWnd) {
        intptr_t style = GetWindowLongPtrW(AComboWnd, GWL_STYLE);
        SetWindowLongPtrW(AComboWnd, GWL_STYLE, fEdit.ReadOnly ? style | ES_READONLY : style & ~intptr_t(ES_READONLY));
      }
      Message.Result = 1;
      return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; return;
    default: break;
  }
  TZvEditAction act;
  if (ZvEditMessage(fEdit, Message, act)) {
    EditChanged(act, false);
    return;
  }
  Message.Result = AComboWnd ? DefWindowProcW(AComboWnd, Message.Msg, Message.WParam, Message.LParam) : 0;
}

void TCustomComboBox::ListMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONUP: {
      int at = ZvLParamY(Message.LParam) / std::max(fItemHeight, 1);
      if (at >= 0 && at < fItems->Count()) SelectByUser(at);
      SetDroppedDown(false);
      return;
    }
    case WM_MOUSEACTIVATE: Message.Result = 3; return;  // no activation
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(fListHandle, ps);
      TZvCanvas* target = ZvPaintTarget();
      TRect wr;
      if (target && GetWindowRect(fListHandle, wr)) {
        TPoint base = ZvPaintTargetOrigin(), saved = target->Origin();
        target->SetOrigin(wr.Left - base.X, wr.Top - base.Y);
        try {
          PaintList(target, wr.Width(), wr.Height());
        } catch (...) {
          target->SetOrigin(saved.X, saved.Y);
          EndPaint(fListHandle, ps);
          throw;
        }
        target->SetOrigin(saved.X, saved.Y);
      }
      EndPaint(fListHandle, ps);
      return;
    }
    default: break;
  }
  Message.Result = DefWindowProcW(fListHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomComboBox::PaintList(HDC ACanvas, int AWidth, int AHeight) {
  bool custom = TStyleManager::IsCustomStyleActive();
  TCustomStyleServices* style = StyleServices();
  ACanvas->SetBrushColor(custom ? style->GetStyleColor(scListBox) : ColorToRGB(clWindow));
  ACanvas->FillRect(Rect(0, 0, AWidth, AHeight));
  ACanvas->SetPenColor(custom ? style->GetStyleColor(scBorder) : ColorToRGB(clWindowFrame));
  ACanvas->Polyline({{0, 0}, {AWidth - 1, 0}, {AWidth - 1, AHeight - 1}, {0, AHeight - 1}, {0, 0}});
  TColor text = custom ? style->GetStyleFontColor(sfWindowTextNormal) : ColorToRGB(fFont.Color);
  for (int i = 0, y = 1; i < fItems->Count() && y < AHeight - 1; ++i, y += fItemHeight) {
    TRect row = Rect(1, y, AWidth - 1, y + fItemHeight);
    if (i == fItemIndex) {
      ACanvas->SetBrushColor(style->GetSystemColor(clHighlight));
      ACanvas->FillRect(row);
      ACanvas->SetTextColor(style->GetSystemColor(clHighlightText));
    } else {
      ACanvas->SetTextColor(text);
    }
    row.Left += 2;
    ACanvas->DrawText(fItems->Get(i), row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void TCustomComboBox::PaintWindow(HDC ADC) { PaintTo(ADC); }

void TCustomComboBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool focused = fHandle && GetFocus() == fHandle;
  TRect r = Rect(0, 0, fWidth, fHeight);
  TRect button = fStyle == csSimple ? Rect(fWidth - 2, 2, fWidth - 2, fHeight - 2)
                                    : Rect(fWidth - kComboButtonWidth - 2, 2, fWidth - 2, fHeight - 2);
  TColor text = PaintEditFrame(c, r, fEnabled, false, focused, true, fColor, fFont.Color);
  TCustomStyleServices* style = StyleServices();
  if (fStyle == csSimple) {
    // No button: the list is the simple combo's own.
  } else if (!style->Enabled())
    DrawFrameControl(c, button, DFC_SCROLL, DFCS_SCROLLDOWN | (fEnabled ? 0 : DFCS_INACTIVE) | (fDroppedDown ? DFCS_PUSHED : 0));
  else
    style->DrawElement(c, style->GetElementDetails(!fEnabled ? tcDropDownButtonDisabled
                                                   : fDroppedDown ? tcDropDownButtonPressed
                                                                  : tcDropDownButtonNormal),
                       button);
  TRect area = Rect(kEditInset + 1, 0, button.Left - 1, fHeight);
  bool selected = focused && !HasEdit() && !fDroppedDown;
  if (selected) {
    c->SetBrushColor(ColorToRGB(clHighlight));
    c->FillRect(Rect(area.Left, 3, area.Right, fHeight - 3));
    text = ColorToRGB(clHighlightText);
  }
  c->SetTextColor(text);
  if (!fEdit.Text().empty()) c->DrawText(fEdit.Text(), area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
