#include "StdCtrls.h"

#include "Styles.h"
#include "Forms.h"
#include "Clipbrd.h"
#include "Clock.h"

#include <algorithm>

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

void TCustomLabel::SetText(const UnicodeString& AValue) {
  if (AValue == fText) return;
  TGraphicControl::SetText(AValue);
  AdjustBounds();
  Invalidate();
}

uint32_t TCustomLabel::TextFlags() const {
  uint32_t f = fWordWrap ? uint32_t(DT_WORDBREAK) : 0u;
  if (fAlignment == taRightJustify) f |= DT_RIGHT;
  if (fAlignment == taCenter) f |= DT_CENTER;
  if (!fShowAccelChar) f |= DT_NOPREFIX;
  if (fEllipsis) f |= DT_END_ELLIPSIS;
  return f;
}

void TCustomLabel::AdjustBounds() {
  if (!fAutoSize || (fControlState.Contains(csReadingState))) return;
  // Measured as the paint lays it out.
  UnicodeString shown = fText.empty() ? UnicodeString(u" ") : fText;
  TRect calc = Rect(0, 0, fWordWrap ? fWidth : 0, 0);
  TZvTextLayout layout = ZvLayoutText(fFont, shown, calc, (TextFlags() & ~DT_END_ELLIPSIS) | DT_CALCRECT);
  int w = fWordWrap ? fWidth : layout.Bounds.Width();
  int h = layout.Bounds.Height();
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
  TColor text = fEnabled ? fFont.Color() : clGrayText;
  if (TStyleManager::IsCustomStyleActive()) text = StyleServices()->GetStyleFontColor(fEnabled ? sfTextLabelNormal : sfButtonTextDisabled);
  c->SetTextColor(ColorToRGB(text));
  uint32_t flags = TextFlags();
  if (fLayout != tlTop) {
    TRect calc = r;
    c->DrawText(fText, calc, flags | DT_CALCRECT);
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
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 97;
  fHeight = 17;
  fTabStop = true;
  fParentColor = true;
}

uint32_t TCustomCheckBox::ButtonStyleBits() const { return fAllowGrayed ? BS_3STATE : BS_CHECKBOX; }

void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (fState == AValue) return;
  fState = AValue;
  Invalidate();
  // A state read from a stream is no click.
  if (!fClicksDisabled && !ComponentState().Contains(csLoading)) Click();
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
    default:
      TButtonControl::Dispatch(Message);
  }
}

void TCustomCheckBox::Paint() {
  UINT state = DFCS_BUTTONCHECK;
  if (fState == cbChecked) state |= DFCS_CHECKED;
  if (fState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  TThemedButton detail = fState == cbChecked ? (fEnabled ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled)
                                             : (fEnabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), state, detail, kBoxSize);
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
    y += line * ZvTextMetrics().TextHeight(fFont);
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
    int line = std::max(0, (Y - kEditInset) / std::max(ZvTextMetrics().TextHeight(fFont), 1));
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
        CreateCaret(fHandle, 1, ZvTextMetrics().TextHeight(fFont));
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
                               fColor, fFont.Color());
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
                               fColor, fFont.Color());
  // Under a style the memo asks for its colours, as an edit window asks its
  // parent; an answer (a style hook's) paints the area and the text.
  if (StyleServices()->Enabled() && Perform(CN_CTLCOLOREDIT, reinterpret_cast<WPARAM>(c), static_cast<LPARAM>(fHandle))) {
    c->FillRect(Rect(0, 0, fWidth, fHeight));
    text = c->TextColor();
  }
  int lineHeight = ZvTextMetrics().TextHeight(fFont);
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

void TCustomListControl::MoveSelection(TCustomListControl* ADestination) {
  CopySelection(ADestination);
  DeleteSelected();
}

void TCustomCombo::CopySelection(TCustomListControl* ADestination) {
  int i = GetItemIndex();
  if (i >= 0 && ADestination) ADestination->AddItem(Items()->Get(i), Items()->GetObject(i));
}

void TCustomCombo::DeleteSelected() {
  if (int i = GetItemIndex(); i >= 0) Items()->Delete(i);
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomCombo(AOwner), fItems(new TZvComboItems(this)) {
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
  fTopIndex = 0;
  // The inner windows are announced to the combo window, the list first.
  for (HWND child : {fListHandle, fEditHandle})
    if (child) SendMessageW(fHandle, WM_PARENTNOTIFY, WM_CREATE, static_cast<LPARAM>(child));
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
      // The typed part stays as typed; the rest of the item follows.
      fEdit.SetSel(0, -1);
      fEdit.ReplaceSel(typed + item.substr(static_cast<size_t>(len)), false, false);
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
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (fDroppedDown ? UINT(DLGC_WANTALLKEYS) : 0u);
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
    case WM_SIZE:
      // The inner edit keeps to the combo's new size.
      if (fEditHandle) {
        int w = ZvLParamX(Message.LParam), h = ZvLParamY(Message.LParam);
        SetWindowPos(fEditHandle, 0, 3, 3, std::max(w - kComboButtonWidth - 6, 0), std::max(h - 6, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case WM_DESTROY:
      // The drop-down window is owned, not a child: it would outlive this
      // window (a parent's RecreateWnd) and call a freed combo later.
      if (fListHandle) {
        HWND list = fListHandle;
        fListHandle = 0;
        fDroppedDown = false;
        DestroyWindow(list);
      }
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
      Message.Result = valid ? LRESULT(at) : LRESULT(CB_ERR);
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
        {
          int rows = std::max(1, std::min(fDropDownCount, n));
          if (fItemIndex >= 0 && (fItemIndex < fTopIndex || fItemIndex >= fTopIndex + rows))
            fTopIndex = std::clamp(fItemIndex, 0, std::max(n - rows, 0));
        }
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
    case WM_DRAWITEM:
      // Sent to the combo itself: its own item, as the reflected message.
      Message.Result = Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
      return;
    case CN_DRAWITEM:
      if (auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam); dis && dis->hDC) {
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState, dis->hDC);
        Message.Result = 1;
      }
      return;
    default: break;
  }
  TWinControl::DefaultHandler(Message);
}

void TCustomComboBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState, HDC ACanvas) {
  if (AState & ODS_SELECTED) {
    ACanvas->SetBrushColor(StyleServices()->GetSystemColor(clHighlight));
    ACanvas->SetTextColor(StyleServices()->GetSystemColor(clHighlightText));
  }
  ACanvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= fItems->Count()) return;
  TRect text = ARect;
  text.Left += 2;
  ACanvas->DrawText(fItems->Get(AIndex), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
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
    case LB_GETCOUNT: Message.Result = fItems->Count(); return;
    case LB_GETTOPINDEX: Message.Result = fTopIndex; return;
    case LB_SETTOPINDEX: {
      int rows = std::max(1, std::min(fDropDownCount, fItems->Count()));
      fTopIndex = std::clamp(SignedParam(Message.WParam), 0, std::max(fItems->Count() - rows, 0));
      Message.Result = 0;
      return;
    }
    case LB_GETITEMDATA: {
      int at = SignedParam(Message.WParam);
      Message.Result = at >= 0 && at < fItems->Count() ? reinterpret_cast<LRESULT>(fItems->Objects(at)) : CB_ERR;
      return;
    }
    case WM_LBUTTONUP: {
      int at = fTopIndex + ZvLParamY(Message.LParam) / std::max(fItemHeight, 1);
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
  TColor text = custom ? style->GetStyleFontColor(sfWindowTextNormal) : ColorToRGB(fFont.Color());
  for (int i = fTopIndex, y = 1; i < fItems->Count() && y < AHeight - 1; ++i, y += fItemHeight) {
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
  TColor text = PaintEditFrame(c, r, fEnabled, false, focused, true, fColor, fFont.Color());
  TCustomStyleServices* style = StyleServices();
  if (fStyle == csSimple) {
    // No button: the list is the simple combo's own.
  } else if (!style->Enabled())
    DrawFrameControl(c, button, DFC_SCROLL, DFCS_SCROLLDOWN | (fEnabled ? 0u : UINT(DFCS_INACTIVE)) | (fDroppedDown ? UINT(DFCS_PUSHED) : 0u));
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

namespace {

bool PointInside(TControl* C, LPARAM L) {
  int x = ZvLParamX(L), y = ZvLParamY(L);
  return x >= 0 && y >= 0 && x < C->Width() && y < C->Height();
}

// The flag when the condition holds, else nothing.
template <class T>
uint32_t FlagIf(bool ACondition, T AFlag) {
  return ACondition ? static_cast<uint32_t>(AFlag) : 0u;
}

bool IsDefaultType(uint32_t AType) {
  return AType == BS_DEFPUSHBUTTON || AType == BS_DEFSPLITBUTTON || AType == BS_DEFCOMMANDLINK;
}

}  // namespace

// ---------------------------------------------------------------------------
// TButtonControl

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  fTabStop = true;
  // The native part tells clicks (BN_CLICKED), not the mouse handling.
  fControlStyle.Exclude(csClickEvents);
  ZvRegisterStyleHookClasses();
}

void TButtonControl::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"BUTTON";
  AParams.Style |= ButtonStyleBits() | FlagIf(fWordWrap, BS_MULTILINE);
}

void TButtonControl::SetWordWrap(bool AValue) {
  if (fWordWrap == AValue) return;
  fWordWrap = AValue;
  RecreateWnd();
  Invalidate();
}

void TButtonControl::SetPressed(bool AValue) {
  if (fPressed == AValue) return;
  fPressed = AValue;
  Invalidate();
}

void TButtonControl::NotifyClick() {
  WPARAM w = static_cast<WPARAM>(BN_CLICKED) << 16;
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  if (parent && FindControl(parent))
    SendMessageW(parent, WM_COMMAND, w, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, w, static_cast<LPARAM>(fHandle));
}

void TButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_BUTTON; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        fMouseDown = true;
        SetPressed(true);
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
      }
      break;
    case WM_MOUSEMOVE:
      if (fMouseDown) SetPressed(PointInside(this, Message.LParam));
      break;
    case WM_LBUTTONUP: {
      bool click = fMouseDown && PointInside(this, Message.LParam);
      fMouseDown = false;
      SetPressed(false);
      TCustomControl::Dispatch(Message);
      if (click && fEnabled) NotifyClick();
      return;
    }
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
      fMouseDown = false;
      SetPressed(false);
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      fMouseInside = Message.Msg == CM_MOUSEENTER;
      Invalidate();
      break;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == BN_CLICKED && fEnabled) ButtonClick();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<uint16_t>(Message.WParam), fText) && CanFocus()) {
        AccelClick();
        Message.Result = 1;
        return;
      }
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TButtonControl::AccelClick() {
  SetFocus();
  // A radio button the focus checked is checked already (no second click).
  if (Focused()) ButtonClick();
}

void TButtonControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        if (fEnabled) SetPressed(true);
        return;
      }
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) {
        if (fPressed && !fMouseDown) {
          SetPressed(false);
          if (fEnabled) NotifyClick();
        }
        return;
      }
      break;
    case WM_CHAR:
      if (Message.WParam == u' ') return;
      break;
    case BM_CLICK:
      if (fEnabled) NotifyClick();
      return;
    case BM_GETSTATE:
      Message.Result = FlagIf(fPressed, BST_PUSHED) | FlagIf(Focused(), BST_FOCUS);
      return;
    case BM_SETSTATE: SetPressed(Message.WParam != 0); return;
  }
  TCustomControl::DefaultHandler(Message);
}

UnicodeString ZvCaptionShown(const UnicodeString& ACaption) { return StripAccel(ACaption); }

void ZvDrawFocusRect(TZvCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || R.Width() < 2 || R.Height() < 2) return;
  TColor pen = ACanvas->PenColor();
  ACanvas->SetPenColor(ACanvas->TextColor());
  ACanvas->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                     {R.Left, R.Top}});
  ACanvas->SetPenColor(pen);
}

void ZvDrawDottedFocusRect(TZvCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || R.Width() < 2 || R.Height() < 2) return;
  // Every other pixel round the rectangle, in the text's colour.
  TColor color = ACanvas->TextColor();
  for (int x = R.Left; x < R.Right; x += 2) {
    ACanvas->SetPixel(x, R.Top, color);
    ACanvas->SetPixel(x, R.Bottom - 1, color);
  }
  for (int y = R.Top; y < R.Bottom; y += 2) {
    ACanvas->SetPixel(R.Left, y, color);
    ACanvas->SetPixel(R.Right - 1, y, color);
  }
}

void ZvDrawButtonMark(TZvCanvas* ACanvas, const TRect& ABox, UINT AFrameState, TThemedButton ADetail, bool AEnabled) {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled())
    DrawFrameControl(ACanvas, ABox, DFC_BUTTON, AFrameState | FlagIf(!AEnabled, DFCS_INACTIVE));
  else
    style->DrawElement(ACanvas, style->GetElementDetails(ADetail), ABox);
}

void ZvPaintButtonMark(TButtonControl* AControl, TZvCanvas* ACanvas, UINT AFrameState, TThemedButton ADetail,
                       int ABoxSize) {
  if (!ACanvas) return;
  int top = (AControl->Height() - ABoxSize) / 2;
  TRect box = Rect(0, top, ABoxSize, top + ABoxSize);
  bool enabled = AControl->Enabled();
  // The normal element of a state, hot under the mouse, pressed while held.
  if (enabled && AControl->Pressed())
    ADetail = static_cast<TThemedButton>(ADetail + 2);
  else if (enabled && AControl->MouseInside())
    ADetail = static_cast<TThemedButton>(ADetail + 1);
  ZvDrawButtonMark(ACanvas, box, AFrameState | FlagIf(enabled && AControl->Pressed(), DFCS_PUSHED), ADetail, enabled);
  if (TStyleManager::StylesOff())
    ACanvas->SetTextColor(ColorToRGB(enabled ? AControl->Font().Color() : clGrayText));
  else
    ACanvas->SetTextColor(StyleServices()->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
  TRect text = Rect(ABoxSize + 4, 0, AControl->Width(), AControl->Height());
  ACanvas->DrawText(StripAccel(AControl->Caption()), text,
                    DT_NOPREFIX | (AControl->WordWrap() ? DT_WORDBREAK | DT_VCENTER : DT_SINGLELINE | DT_VCENTER));
}

// ---------------------------------------------------------------------------
// TCustomButton

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 75;
  fHeight = 25;
}

uint32_t TCustomButton::ButtonStyleBits() const {
  uint32_t type = fStyle == bsCommandLink ? BS_COMMANDLINK : fStyle == bsSplitButton ? BS_SPLITBUTTON : BS_PUSHBUTTON;
  return fActive ? type | 1 : type;
}

void TCustomButton::SetActive(bool AValue) {
  bool changed = fActive != AValue;
  fActive = AValue;
  // The native window shows the default look through its button type.
  uint32_t type = ButtonStyleBits();
  if (type != fNativeType || changed) Perform(BM_SETSTYLE, type, 1);
}

void TCustomButton::SetDefault(bool AValue) {
  fDefault = AValue;
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  SetActive(dynamic_cast<TCustomButton*>(focused) ? focused == this : fDefault);
}

void TCustomButton::SetStyle(TButtonStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  Perform(BM_SETSTYLE, ButtonStyleBits(), 1);
}

void TCustomButton::SetCommandLinkHint(const UnicodeString& AValue) {
  // The note lives in the native window (a command link shows it).
  Perform(BCM_SETNOTE, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomButton::Click() {
  if (fModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(fModalResult);
  TButtonControl::Click();
}

void TCustomButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = static_cast<UINT>(DLGC_BUTTON) | (fActive ? static_cast<UINT>(DLGC_DEFPUSHBUTTON) : static_cast<UINT>(DLGC_UNDEFPUSHBUTTON));
      return;
    case CM_DIALOGKEY: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      // Only the plain key: Shift, Ctrl or Alt with it is some other command.
      bool plain = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)) == 0;
      if (plain && ((key == VK_RETURN && fActive) || (key == VK_ESCAPE && fCancel)) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    }
    case CM_FOCUSCHANGED: {
      auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
      SetActive(dynamic_cast<TCustomButton*>(sender) ? sender == this : fDefault);
      return;
    }
    case WM_LBUTTONUP:
      // A release on the split part drops the menu instead of clicking.
      if (fStyle == bsSplitButton && fMouseDown && PointInside(this, Message.LParam) &&
          ZvLParamX(Message.LParam) >= fWidth - kSplitWidth) {
        fMouseDown = false;
        SetPressed(false);
        TCustomControl::Dispatch(Message);
        NMHDR hdr{fHandle, 0, BCN_DROPDOWN};
        HWND parent = fHandle ? GetParent(fHandle) : 0;
        if (parent && FindControl(parent))
          SendMessageW(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
        else
          Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
        return;
      }
      break;
    case CN_NOTIFY:
      if (Message.LParam && reinterpret_cast<const NMHDR*>(Message.LParam)->code == BCN_DROPDOWN && OnDropDownClick)
        OnDropDownClick(this);
      return;
  }
  TButtonControl::Dispatch(Message);
}

void TCustomButton::DefaultHandler(TMessage& Message) {
  bool commandLink = fNativeType == BS_COMMANDLINK || fNativeType == BS_DEFCOMMANDLINK;
  switch (Message.Msg) {
    case BCM_SETNOTE:
      fCommandLinkHint = Message.LParam ? UnicodeString(reinterpret_cast<const char16_t*>(Message.LParam)) : u"";
      Invalidate();
      Message.Result = commandLink ? 1 : 0;
      return;
    case BCM_GETNOTELENGTH: Message.Result = static_cast<LRESULT>(fCommandLinkHint.size()); return;
    case BCM_GETNOTE: {
      auto* size = reinterpret_cast<uint32_t*>(Message.WParam);
      auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (!size || !buffer || *size <= fCommandLinkHint.size()) {
        // Too small: the size needed (with the closing zero).
        if (size) *size = static_cast<uint32_t>(fCommandLinkHint.size() + 1);
        Message.Result = 0;
        return;
      }
      std::copy(fCommandLinkHint.begin(), fCommandLinkHint.end(), buffer);
      buffer[fCommandLinkHint.size()] = 0;
      Message.Result = 1;
      return;
    }
    case BCM_SETDROPDOWNSTATE:
      fDropDownOpen = Message.WParam != 0;
      Invalidate();
      Message.Result = fNativeType == BS_SPLITBUTTON || fNativeType == BS_DEFSPLITBUTTON ? 1 : 0;
      return;
  }
  if (Message.Msg == BM_SETSTYLE) {
    fNativeType = static_cast<uint32_t>(Message.WParam) & BS_TYPEMASK;
    if (fHandle) {
      intptr_t style = GetWindowLongPtrW(fHandle, GWL_STYLE);
      SetWindowLongPtrW(fHandle, GWL_STYLE, (style & ~static_cast<intptr_t>(BS_TYPEMASK)) | fNativeType);
    }
    if (Message.LParam) Invalidate();
    return;
  }
  TButtonControl::DefaultHandler(Message);
}

void TCustomButton::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  bool isDefault = IsDefaultType(fNativeType);
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    TRect face = r;
    if (isDefault) {
      // The default look: a dark frame round the face.
      c->SetPenColor(ColorToRGB(clWindowFrame));
      c->Polyline({{0, 0}, {fWidth - 1, 0}, {fWidth - 1, fHeight - 1}, {0, fHeight - 1}, {0, 0}});
      face = Rect(1, 1, fWidth - 1, fHeight - 1);
    }
    UINT state = DFCS_BUTTONPUSH | FlagIf(fPressed, DFCS_PUSHED) | FlagIf(!fEnabled, DFCS_INACTIVE);
    DrawFrameControl(c, face, DFC_BUTTON, state);
    c->SetTextColor(ColorToRGB(fEnabled ? clBtnText : clGrayText));
  } else {
    TThemedButton d = !fEnabled      ? tbPushButtonDisabled
                      : fPressed     ? tbPushButtonPressed
                      : fMouseInside ? tbPushButtonHot
                      : isDefault    ? tbPushButtonDefaulted
                                     : tbPushButtonNormal;
    style->DrawElement(c, style->GetElementDetails(d), r);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  bool focused = fHandle && GetFocus() == fHandle;
  if (fStyle == bsCommandLink) {
    // The arrow at the left, the caption beside it, the hint under it.
    TThemedElementDetails glyph{teButton, 7, !fEnabled ? 4 : fPressed ? 3 : fMouseInside ? 2 : 1};
    TColor text = c->TextColor();
    if (style->Enabled())
      style->DrawElement(c, glyph, Rect(0, 0, 28, std::min(fHeight, 28)));
    else
      TSystemStyle::DrawTableElement(c, glyph, Rect(0, 0, 28, std::min(fHeight, 28)));
    c->SetTextColor(text);
    if (focused) ZvDrawDottedFocusRect(c, Rect(2, 2, fWidth - 2, fHeight - 2));
    TRect top = Rect(28, 4, fWidth - 4, fHeight / 2);
    c->DrawText(StripAccel(fText), top, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    TRect bottom = Rect(28, fHeight / 2, fWidth - 4, fHeight - 4);
    c->DrawText(fCommandLinkHint, bottom, DT_WORDBREAK | DT_NOPREFIX);
    return;
  }
  TRect text = Rect(4, 0, fStyle == bsSplitButton ? fWidth - kSplitWidth : fWidth - 4, fHeight);
  if (fStyle == bsSplitButton) {
    TRect part = Rect(fWidth - kSplitWidth, 0, fWidth, fHeight);
    if (fDropDownOpen) {
      if (TStyleManager::StylesOff())
        DrawFrameControl(c, part, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
      else
        StyleServices()->DrawElement(c, StyleServices()->GetElementDetails(tbPushButtonPressed), part);
    }
    c->SetPenColor(ColorToRGB(clBtnShadow));
    c->Polyline({{part.Left, 4}, {part.Left, fHeight - 4}});
  }
  c->DrawText(StripAccel(fText), text,
              DT_NOPREFIX | (fWordWrap ? DT_CENTER | DT_VCENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  if (focused) ZvDrawDottedFocusRect(c, Rect(3, 3, fWidth - 3, fHeight - 3));
}

// ---------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  fWidth = 113;
  fHeight = 17;
  fTabStop = false;
  fParentColor = true;
}

void TRadioButton::SetChecked(bool AValue) {
  if (fChecked == AValue) return;
  fChecked = AValue;
  fTabStop = AValue;
  Invalidate();
  if (!AValue) return;
  if (fParent)
    for (int i = 0; i < fParent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(fParent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  if (!fClicksDisabled) Click();
}

void TRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case BM_GETCHECK: Message.Result = fChecked ? BST_CHECKED : BST_UNCHECKED; return;
    case BM_SETCHECK: {
      bool old = fClicksDisabled;
      fClicksDisabled = true;
      try {
        SetChecked(Message.WParam == BST_CHECKED);
      } catch (...) {
        fClicksDisabled = old;
        throw;
      }
      fClicksDisabled = old;
      return;
    }
    case WM_GETDLGCODE: Message.Result = static_cast<UINT>(DLGC_BUTTON) | DLGC_RADIOBUTTON; return;
  }
  TButtonControl::Dispatch(Message);
}

void TRadioButton::DefaultHandler(TMessage& Message) {
  TButtonControl::DefaultHandler(Message);
  if (Message.Msg == WM_SETFOCUS && !fChecked && !fMouseDown && fEnabled) NotifyClick();
}

void TRadioButton::Paint() {
  TThemedButton detail = fChecked ? (fEnabled ? tbRadioButtonCheckedNormal : tbRadioButtonCheckedDisabled)
                                  : (fEnabled ? tbRadioButtonUncheckedNormal : tbRadioButtonUncheckedDisabled);
  ZvPaintButtonMark(this, Canvas(), DFCS_BUTTONRADIO | FlagIf(fChecked, DFCS_CHECKED), detail,
                    TCustomCheckBox::kBoxSize);
}
// ---------------------------------------------------------------------------
// TListBoxStrings: every call through the box's native messages.

namespace {

[[noreturn]] void ListIndexError(int AIndex) { throw EListError(Format(SListIndexError, {AIndex})); }

bool StartsWithIgnoringCase(const UnicodeString& S, const UnicodeString& APrefix) {
  return S.size() >= APrefix.size() && CompareText(S.substr(0, APrefix.size()), APrefix) == 0;
}

}  // namespace

int TListBoxStrings::Count() const { return static_cast<int>(fBox->Perform(LB_GETCOUNT)); }

UnicodeString TListBoxStrings::Get(int AIndex) const {
  LRESULT len = fBox->Perform(LB_GETTEXTLEN, static_cast<WPARAM>(AIndex));
  if (len == LB_ERR) ListIndexError(AIndex);
  UnicodeString s(static_cast<size_t>(len), u'\0');
  fBox->Perform(LB_GETTEXT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(s.data()));
  return s;
}

void TListBoxStrings::Put(int AIndex, const UnicodeString& S) {
  if (!fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  if (!fBox->fSorted) {
    fBox->fList[AIndex].Text = S;
    fBox->Invalidate();
    return;
  }
  // A sorted box takes the item out and back at its new place, whole.
  TCustomListBox::TItem item = fBox->fList[AIndex];
  int caret = fBox->fCaret;
  Delete(AIndex);
  int at = fBox->NativeInsert(-1, S);
  item.Text = S;
  item.Height = fBox->fList[at].Height;
  fBox->fList[at] = item;
  if (caret == AIndex) fBox->fCaret = at;
}

TObject* TListBoxStrings::GetObject(int AIndex) const {
  LRESULT r = fBox->Perform(LB_GETITEMDATA, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR && !fBox->ValidIndex(AIndex)) ListIndexError(AIndex);
  return reinterpret_cast<TObject*>(r);
}

void TListBoxStrings::PutObject(int AIndex, TObject* AObject) {
  if (fBox->Perform(LB_SETITEMDATA, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(AObject)) == LB_ERR)
    ListIndexError(AIndex);
}

void TListBoxStrings::Clear() { fBox->Perform(LB_RESETCONTENT); }

void TListBoxStrings::Delete(int AIndex) {
  if (fBox->Perform(LB_DELETESTRING, static_cast<WPARAM>(AIndex)) == LB_ERR) ListIndexError(AIndex);
}

void TListBoxStrings::Insert(int AIndex, const UnicodeString& S) {
  if (fBox->fSorted) throw EListError(u"Operation not allowed on sorted list");
  if (fBox->Perform(LB_INSERTSTRING, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(S.c_str())) < 0)
    ListIndexError(AIndex);
}

int TListBoxStrings::Add(const UnicodeString& S) {
  return static_cast<int>(fBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::Exchange(int AIndex1, int AIndex2) {
  if (!fBox->ValidIndex(AIndex1)) ListIndexError(AIndex1);
  if (!fBox->ValidIndex(AIndex2)) ListIndexError(AIndex2);
  std::swap(fBox->fList[AIndex1], fBox->fList[AIndex2]);
  fBox->Invalidate();
}

void TListBoxStrings::Move(int ACurIndex, int ANewIndex) {
  if (!fBox->ValidIndex(ACurIndex)) ListIndexError(ACurIndex);
  if (!fBox->ValidIndex(ANewIndex)) ListIndexError(ANewIndex);
  TCustomListBox::TItem item = fBox->fList[ACurIndex];
  fBox->fList.erase(fBox->fList.begin() + ACurIndex);
  fBox->fList.insert(fBox->fList.begin() + ANewIndex, item);
  fBox->Invalidate();
}

int TListBoxStrings::IndexOf(const UnicodeString& S) const {
  return static_cast<int>(fBox->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

void TListBoxStrings::SetUpdateState(bool AUpdating) {
  if (fBox->HandleAllocated()) SendMessageW(fBox->Handle(), WM_SETREDRAW, AUpdating ? 0 : 1, 0);
  if (!AUpdating) fBox->Invalidate();
}

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomMultiSelectListControl(AOwner), fItems(std::make_unique<TListBoxStrings>(this)) {
  fWidth = 121;
  fHeight = 97;
  fTabStop = true;
  fColor = clWindow;
  // Clicks come from the native selection notification.
  fControlStyle.Exclude(csClickEvents);
  fControlStyle.Include(csOpaque);
  ZvRegisterStyleHookClasses();
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.WinClassName = u"LISTBOX";
  AParams.Style |= ListStyleBits();
  AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (Count() == 0) return true;
  int notches = WheelDelta / WHEEL_DELTA;
  int step = fColumns > 0 ? RowsPerColumn() : 3;
  SetTopIndex(std::clamp(fTopIndex - notches * step, 0, Count() - 1));
  return true;
}

bool TCustomListBox::OwnerDraw() const {
  if (fHandle) return (GetWindowLongPtrW(fHandle, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  // Without a window: what the window would be made with.
  return (ListStyleBits() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

uint32_t TCustomListBox::ListStyleBits() const {
  uint32_t bits = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  if (fSorted) bits |= LBS_SORT;
  if (fMultiSelect) bits |= fExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (fStyle == lbOwnerDrawFixed) bits |= LBS_OWNERDRAWFIXED;
  if (fStyle == lbOwnerDrawVariable) bits |= LBS_OWNERDRAWVARIABLE;
  if (fColumns > 0) bits |= LBS_MULTICOLUMN;
  return bits;
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  if (fControlState.Contains(csRecreating) && fMultiSelect)
    for (auto& item : fList) item.Selected = false;
  std::fill(std::begin(fBarState), std::end(fBarState), -1);
  UpdateScrollBar();
}

TRect TCustomListBox::ClientRect() {
  TRect r;
  if (fHandle && GetClientRect(fHandle, r)) return r;
  return TCustomControl::ClientRect();
}

int TCustomListBox::VisibleRows() {
  int height = ClientHeight();
  if (fStyle != lbOwnerDrawVariable) return std::max(height / std::max(NativeItemHeight(), 1), 1);
  int rows = 0;
  for (int i = fTopIndex, y = 0; i < Count() && (y += fList[i].Height) <= height; ++i) ++rows;
  return std::max(rows, 1);
}

int TCustomListBox::VisibleColumns() { return std::max(ClientWidth() / std::max(ColumnWidth(), 1), 1); }

void TCustomListBox::UpdateScrollBar() {
  if (!fHandle || fUpdatingBar) return;
  int rows = RowsPerColumn();
  int state[4];
  if (fColumns > 0)
    state[0] = SB_HORZ, state[1] = std::max((Count() + rows - 1) / rows - 1, 0), state[2] = VisibleColumns(),
    state[3] = fTopIndex / rows;
  else
    state[0] = SB_VERT, state[1] = std::max(Count() - 1, 0), state[2] = VisibleRows(), state[3] = fTopIndex;
  if (std::equal(std::begin(state), std::end(state), std::begin(fBarState))) return;
  fUpdatingBar = true;
  try {
    // The other bar goes when the columns come or go.
    if (fBarState[0] >= 0 && fBarState[0] != state[0]) ShowScrollBar(fHandle, fBarState[0], false);
    std::copy(std::begin(state), std::end(state), std::begin(fBarState));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0, si.nMax = state[1], si.nPage = static_cast<UINT>(state[2]), si.nPos = state[3];
    SetScrollInfo(fHandle, state[0], si, true);
  } catch (...) {
    fUpdatingBar = false;
    throw;
  }
  fUpdatingBar = false;
}

void TCustomListBox::Scroll(UINT ACode) {
  bool columns = fColumns > 0;
  int unit = columns ? RowsPerColumn() : 1;
  int units = columns ? (Count() + unit - 1) / unit : Count();
  int page = columns ? VisibleColumns() : VisibleRows();
  int pos = fTopIndex / unit, last = std::max(units - page, 0);
  switch (ACode) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = last; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(fHandle, columns ? SB_HORZ : SB_VERT, si)) pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  int top = std::clamp(pos, 0, last) * unit;
  if (top == fTopIndex) return;
  fTopIndex = top;
  Invalidate();
}

LRESULT TCustomListBox::NotifyParent(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  if (parent && FindControl(parent)) return SendMessageW(parent, AMsg, AWParam, ALParam);
  return Perform(CN_BASE + AMsg, AWParam, ALParam);
}

void TCustomListBox::NotifySelChange() {
  NotifyParent(WM_COMMAND, static_cast<WPARAM>(LBN_SELCHANGE) << 16, static_cast<LPARAM>(fHandle));
}

int TCustomListBox::ItemIndex() {
  return static_cast<int>(Perform(fMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL));
}

void TCustomListBox::SetItemIndex(int AValue) {
  if (ItemIndex() == AValue) return;
  if (fMultiSelect)
    Perform(LB_SETCARETINDEX, static_cast<WPARAM>(AValue));
  else
    Perform(LB_SETCURSEL, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (fStyle == AValue) return;
  fStyle = AValue;
  if (fStyle == lbOwnerDrawVariable)
    for (int i = 0; i < Count(); ++i) {
      int h = fItemHeight;
      MeasureItem(i, h);
      fList[i].Height = h;
    }
  RecreateWnd();
  Invalidate();
}

int TCustomListBox::ItemHeight() { return fStyle == lbStandard ? NativeItemHeight() : fItemHeight; }

void TCustomListBox::SetItemHeight(int AValue) {
  if (AValue <= 0) return;
  fItemHeight = AValue;
  Perform(LB_SETITEMHEIGHT, 0, AValue);
}

int TCustomListBox::NativeItemHeight() const {
  if (fNativeItemHeight > 0) return fNativeItemHeight;
  return fStyle == lbStandard ? ZvTextMetrics().TextHeight(fFont) : fItemHeight;
}

int TCustomListBox::RowsPerColumn() {
  return std::max(ClientHeight() / std::max(NativeItemHeight(), 1), 1);
}

int TCustomListBox::FirstVisible() {
  // Whole columns scroll: the top item's column shows from its start.
  return fColumns > 0 ? (fTopIndex / RowsPerColumn()) * RowsPerColumn() : fTopIndex;
}

int TCustomListBox::ColumnWidth() { return fColumnWidth > 0 ? fColumnWidth : ClientWidth(); }

bool TCustomListBox::NativeItemRect(int AIndex, TRect& ARect) {
  if (!ValidIndex(AIndex)) return false;
  int width = ClientWidth();
  if (fColumns > 0) {
    int rows = RowsPerColumn(), h = NativeItemHeight(), cw = ColumnWidth();
    // Whole columns scroll: the top item starts its column.
    int first = (fTopIndex / rows) * rows;
    int k = AIndex - first;
    int col = k >= 0 ? k / rows : -((-k + rows - 1) / rows);
    int row = k - col * rows;
    ARect = Rect(col * cw, row * h, (col + 1) * cw, (row + 1) * h);
    return true;
  }
  if (fStyle != lbOwnerDrawVariable) {
    int h = NativeItemHeight(), y = (AIndex - fTopIndex) * h;
    ARect = Rect(0, y, width, y + h);
    return true;
  }
  int y = 0;
  auto heightOf = [&](int i) { return fList[i].Height; };
  if (AIndex >= fTopIndex)
    for (int i = fTopIndex; i < AIndex; ++i) y += heightOf(i);
  else
    for (int i = AIndex; i < fTopIndex; ++i) y -= heightOf(i);
  ARect = Rect(0, y, width, y + heightOf(AIndex));
  return true;
}

int TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) {
  TRect client = ClientRect();
  if (APos.X >= client.Left && APos.X < client.Right && APos.Y >= client.Top && APos.Y < client.Bottom) {
    for (int i = FirstVisible(); i < Count(); ++i) {
      TRect r;
      Perform(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      if (APos.X >= r.Left && APos.X < r.Right && APos.Y >= r.Top && APos.Y < r.Bottom) return i;
      // The items after one past the client area lie past it too.
      if (r.Left >= client.Right || r.Top >= client.Bottom) break;
    }
    if (!AExisting) return Count();
  }
  return -1;
}

TRect TCustomListBox::ItemRect(int AIndex) {
  TRect r;
  if (Perform(LB_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
    // Past the last item: where the next one would stand.
    if (AIndex == Count() && AIndex > 0 && NativeItemRect(AIndex - 1, r)) {
      int h = r.Height();
      r.Top += h, r.Bottom += h;
      return r;
    }
    return TRect{};
  }
  return r;
}

int TCustomListBox::TopIndex() { return static_cast<int>(Perform(LB_GETTOPINDEX)); }
void TCustomListBox::SetTopIndex(int AValue) {
  if (TopIndex() != AValue) Perform(LB_SETTOPINDEX, static_cast<WPARAM>(AValue));
}

void TCustomListBox::SetMultiSelect(bool AValue) {
  if (fMultiSelect == AValue) return;
  fMultiSelect = AValue;
  if (!AValue) {
    // A single selection keeps the caret item only.
    for (int i = 0; i < Count(); ++i) fList[i].Selected = false;
    if (ValidIndex(fCaret)) fList[fCaret].Selected = true;
  }
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool AValue) {
  if (fExtendedSelect == AValue) return;
  fExtendedSelect = AValue;
  RecreateWnd();
}

bool TCustomListBox::Selected(int AIndex) {
  LRESULT r = Perform(LB_GETSEL, static_cast<WPARAM>(AIndex));
  if (r == LB_ERR) ListIndexError(AIndex);
  return r != 0;
}

void TCustomListBox::SetSelected(int AIndex, bool AValue) {
  if (fMultiSelect) {
    if (Perform(LB_SETSEL, AValue ? 1 : 0, AIndex) == LB_ERR) ListIndexError(AIndex);
  } else if (!ValidIndex(AIndex)) {
    ListIndexError(AIndex);
  } else if (AValue) {
    SetItemIndex(AIndex);
  } else if (ItemIndex() == AIndex) {
    SetItemIndex(-1);
  }
}

int TCustomListBox::SelCount() { return static_cast<int>(Perform(LB_GETSELCOUNT)); }

void TCustomListBox::ClearSelection() {
  if (fMultiSelect)
    Perform(LB_SETSEL, 0, -1);
  else
    SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
  if (fMultiSelect) Perform(LB_SETSEL, 1, -1);
}

void TCustomListBox::CopySelection(TCustomListControl* ADestination) {
  if (!ADestination) return;
  if (!fMultiSelect) {
    if (int i = ItemIndex(); i >= 0) ADestination->AddItem(fItems->Get(i), fItems->GetObject(i));
    return;
  }
  for (int i = 0; i < Count(); ++i)
    if (fList[i].Selected) ADestination->AddItem(fItems->Get(i), fItems->GetObject(i));
}

void TCustomListBox::DeleteSelected() {
  if (!fMultiSelect) {
    if (int i = ItemIndex(); i >= 0) fItems->Delete(i);
    return;
  }
  fItems->BeginUpdate();
  for (int i = Count() - 1; i >= 0; --i)
    if (fList[i].Selected) fItems->Delete(i);
  fItems->EndUpdate();
}

void TCustomListBox::SetColumns(int AValue) {
  AValue = std::max(AValue, 0);
  if (fColumns == AValue) return;
  bool multi = (fColumns == 0) != (AValue == 0);
  fColumns = AValue;
  if (multi) RecreateWnd();
  Perform(LB_SETCOLUMNWIDTH, fColumns > 0 ? std::max((fWidth + fColumns - 3) / fColumns, 1) : 0);
  Invalidate();
}

void TCustomListBox::SetSorted(bool AValue) {
  if (fSorted == AValue) return;
  fSorted = AValue;
  if (fSorted)
    std::stable_sort(fList.begin(), fList.end(),
                     [](const TItem& a, const TItem& b) { return CompareText(a.Text, b.Text) < 0; });
  RecreateWnd();
  Invalidate();
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool resized = AWidth != fWidth;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized && fColumns > 0) Perform(LB_SETCOLUMNWIDTH, std::max((fWidth + fColumns - 3) / fColumns, 1));
}

void TCustomListBox::MeasureItem(int AIndex, int& AHeight) {
  if (OnMeasureItem) OnMeasureItem(this, AIndex, AHeight);
}

void TCustomListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (OnDrawItem) {
    OnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  TZvCanvas* c = Canvas();
  if (!c) return;
  c->FillRect(ARect);
  if (!ValidIndex(AIndex)) return;
  TRect text = ARect;
  text.Left += 2;
  c->DrawText(fList[AIndex].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int TCustomListBox::FindString(int AStart, const UnicodeString& S, bool AExact) const {
  int n = Count();
  if (n == 0) return static_cast<int>(LB_ERR);
  int from = AStart < 0 || AStart >= n ? 0 : AStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const UnicodeString& t = fList[i].Text;
    if (AExact ? CompareText(t, S) == 0 : StartsWithIgnoringCase(t, S)) return i;
  }
  return static_cast<int>(LB_ERR);
}

int TCustomListBox::NativeInsert(int AIndex, const UnicodeString& S) {
  if (AIndex < 0 || AIndex > Count()) {
    AIndex = Count();
    if (fSorted)
      for (AIndex = 0; AIndex < Count() && CompareText(fList[AIndex].Text, S) <= 0; ++AIndex) {
      }
  }
  TItem item;
  item.Text = S;
  fList.insert(fList.begin() + AIndex, item);
  if (fCaret >= AIndex) ++fCaret;
  if (fAnchor >= AIndex) ++fAnchor;
  if (fStyle == lbOwnerDrawVariable) {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, 0, static_cast<UINT>(AIndex), static_cast<UINT>(ClientWidth()),
                          static_cast<UINT>(fItemHeight), 0, fHandle};
    NotifyParent(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    fList[AIndex].Height = static_cast<int>(mis.itemHeight);
  }
  Invalidate();
  return AIndex;
}

void TCustomListBox::SelectRange(int AFrom, int ATo, bool AValue) {
  if (AFrom > ATo) std::swap(AFrom, ATo);
  for (int i = std::max(AFrom, 0); i <= ATo && i < Count(); ++i) fList[i].Selected = AValue;
}

void TCustomListBox::EnsureVisible(int AIndex) {
  if (!ValidIndex(AIndex)) return;
  if (AIndex < fTopIndex) {
    fTopIndex = AIndex;
    return;
  }
  if (fColumns > 0) {
    int rows = RowsPerColumn(), cols = std::max(ClientWidth() / std::max(ColumnWidth(), 1), 1);
    int firstCol = fTopIndex / rows, col = AIndex / rows;
    if (col >= firstCol + cols) fTopIndex = (col - cols + 1) * rows;
    return;
  }
  TRect r;
  while (fTopIndex < AIndex && NativeItemRect(AIndex, r) && r.Bottom > ClientHeight()) ++fTopIndex;
}

void TCustomListBox::MoveCaret(int AIndex, WPARAM AKeys) {
  if (Count() == 0) return;
  AIndex = std::clamp(AIndex, 0, Count() - 1);
  bool shift = AKeys & MK_SHIFT, ctrl = AKeys & MK_CONTROL;
  if (!fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[AIndex].Selected = true;
    fAnchor = AIndex;
  } else if (fExtendedSelect) {
    if (shift && ValidIndex(fAnchor)) {
      if (!ctrl)
        for (auto& it : fList) it.Selected = false;
      SelectRange(fAnchor, AIndex, true);
    } else if (!ctrl) {
      for (auto& it : fList) it.Selected = false;
      fList[AIndex].Selected = true;
      fAnchor = AIndex;
    }
  }
  fCaret = AIndex;
  EnsureVisible(AIndex);
  Invalidate();
}

void TCustomListBox::ItemPressed(int AIndex, WPARAM AKeys) {
  if (!ValidIndex(AIndex)) return;
  if (fMultiSelect && (!fExtendedSelect || (AKeys & MK_CONTROL))) {
    if (fExtendedSelect && (AKeys & MK_SHIFT)) {
      MoveCaret(AIndex, AKeys);
    } else {
      // Toggled, and the start of the next range.
      fList[AIndex].Selected = !fList[AIndex].Selected;
      fCaret = fAnchor = AIndex;
      Invalidate();
    }
  } else {
    MoveCaret(AIndex, AKeys);
  }
  NotifySelChange();
}

void TCustomListBox::TypeAhead(char16_t AChar) {
  uint64_t now = PlatformTickCount64();
  if (now - fLastKeyTime >= kTypeAheadDelay) fFilter.clear();
  fLastKeyTime = now;
  if (AChar == VK_BACK) {
    if (!fFilter.empty()) fFilter.pop_back();
  } else {
    fFilter += AChar;
  }
  int found = fFilter.empty() ? (Count() > 0 ? 0 : -1) : FindString(-1, fFilter, false);
  if (found < 0) return;
  if (fMultiSelect) {
    for (auto& it : fList) it.Selected = false;
    fList[found].Selected = true;
    fAnchor = found;
  }
  MoveCaret(found, 0);
  NotifySelChange();
}

void TCustomListBox::Dispatch(TMessage& Message) {
  DispatchList(Message);
  UpdateScrollBar();
}

void TCustomListBox::DispatchList(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (fEnabled) {
        if (GetParentForm(this) && CanFocus() && !Focused()) SetFocus();
        TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
        ItemPressed(ItemAtPos(p, true), Message.WParam);
      }
      break;
    case CN_COMMAND:
      if (HiWord(Message.WParam) == LBN_SELCHANGE) Click();
      if (HiWord(Message.WParam) == LBN_DBLCLK) DblClick();
      return;
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      int h = fItemHeight;
      if (fStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(mis->itemID), h);
      mis->itemHeight = static_cast<UINT>(std::max(h, 0));
      Message.Result = 1;
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      fCanvas = dis->hDC;
      try {
        if (dis->itemState & ODS_SELECTED) {
          TCustomStyleServices* style = StyleServices();
          fCanvas->SetBrushColor(style->GetSystemColor(clHighlight));
          fCanvas->SetTextColor(style->GetSystemColor(clHighlightText));
        }
        DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
        if ((dis->itemState & ODS_FOCUS) && !(dis->itemState & ODS_NOFOCUSRECT)) ZvDrawFocusRect(fCanvas, dis->rcItem);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case CN_CTLCOLORLISTBOX: {
      // The box's own colours, as the style shows them.
      auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam);
      TCustomStyleServices* style = StyleServices();
      dc->SetBrushColor(style->GetSystemColor(fColor));
      dc->SetTextColor(style->GetSystemColor(fFont.Color()));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
  int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
  auto text = [&] {
    auto* p = reinterpret_cast<const char16_t*>(Message.LParam);
    return p ? UnicodeString(p) : UnicodeString();
  };
  LRESULT& r = Message.Result;
  switch (Message.Msg) {
    case LB_ADDSTRING: r = NativeInsert(-1, text()); return;
    case LB_INSERTSTRING:
      if (index < -1 || index > Count()) {
        r = LB_ERR;
        return;
      }
      r = NativeInsert(index < 0 ? Count() : index, text());
      return;
    case LB_DELETESTRING:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList.erase(fList.begin() + index);
      if (fCaret > index || fCaret >= Count()) --fCaret;
      if (fAnchor > index || fAnchor >= Count()) --fAnchor;
      fTopIndex = std::clamp(fTopIndex, 0, std::max(Count() - 1, 0));
      Invalidate();
      r = Count();
      return;
    case LB_RESETCONTENT:
      fList.clear();
      fCaret = fAnchor = -1;
      fTopIndex = 0;
      Invalidate();
      return;
    case LB_GETCOUNT: r = Count(); return;
    case LB_GETTEXTLEN: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Text.size()) : LB_ERR; return;
    case LB_GETTEXT:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      if (auto* out = reinterpret_cast<char16_t*>(Message.LParam)) {
        // The text and its closing zero (the caller sized it by LB_GETTEXTLEN).
        std::copy(fList[index].Text.begin(), fList[index].Text.end(), out);
        out[fList[index].Text.size()] = 0;
      }
      r = static_cast<LRESULT>(fList[index].Text.size());
      return;
    case LB_GETITEMDATA: r = ValidIndex(index) ? static_cast<LRESULT>(fList[index].Data) : LB_ERR; return;
    case LB_SETITEMDATA:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fList[index].Data = static_cast<uintptr_t>(Message.LParam);
      r = 1;
      return;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: r = FindString(index, text(), Message.Msg == LB_FINDSTRINGEXACT); return;
    case LB_SELECTSTRING: {
      int found = FindString(index, text(), false);
      if (fMultiSelect || found < 0) {
        r = LB_ERR;
        return;
      }
      MoveCaret(found, 0);
      r = found;
      return;
    }
    case LB_SETCURSEL:
      if (fMultiSelect) {
        r = LB_ERR;
        return;
      }
      for (auto& it : fList) it.Selected = false;
      if (!ValidIndex(index)) {
        fCaret = -1;
        Invalidate();
        r = LB_ERR;
        return;
      }
      MoveCaret(index, 0);
      r = index;
      return;
    case LB_GETCURSEL:
      if (fMultiSelect) {
        r = fCaret;
        return;
      }
      r = LB_ERR;
      for (int i = 0; i < Count(); ++i)
        if (fList[i].Selected) r = i;
      return;
    case LB_SETSEL: {
      int at = static_cast<int>(Message.LParam);
      if (!fMultiSelect || (at != -1 && !ValidIndex(at))) {
        r = LB_ERR;
        return;
      }
      if (at == -1)
        SelectRange(0, Count() - 1, Message.WParam != 0);
      else
        fList[at].Selected = Message.WParam != 0;
      Invalidate();
      return;
    }
    case LB_SELITEMRANGE:
      if (!fMultiSelect) {
        r = LB_ERR;
        return;
      }
      SelectRange(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam), Message.WParam != 0);
      Invalidate();
      return;
    case LB_GETSEL: r = ValidIndex(index) ? (fList[index].Selected ? 1 : 0) : LB_ERR; return;
    case LB_GETSELCOUNT:
      r = fMultiSelect ? std::count_if(fList.begin(), fList.end(), [](const TItem& i) { return i.Selected; }) : LB_ERR;
      return;
    case LB_GETSELITEMS: {
      // Up to wParam indexes of selected items, ascending, into lParam.
      if (!fMultiSelect) {
        r = LB_ERR;
        return;
      }
      auto* out = reinterpret_cast<int*>(Message.LParam);
      int n = 0;
      for (int i = 0; i < Count() && n < static_cast<int>(Message.WParam); ++i)
        if (fList[i].Selected && out) out[n++] = i;
      r = n;
      return;
    }
    case LB_SETCARETINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fCaret = index;
      EnsureVisible(index);
      Invalidate();
      return;
    case LB_GETCARETINDEX: r = fCaret; return;
    case LB_SETANCHORINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fAnchor = index;
      return;
    case LB_GETANCHORINDEX: r = fAnchor; return;
    case LB_SETTOPINDEX:
      if (!ValidIndex(index)) {
        r = LB_ERR;
        return;
      }
      fTopIndex = index;
      Invalidate();
      return;
    case LB_GETTOPINDEX: r = fTopIndex; return;
    case LB_SETITEMHEIGHT:
      if (Message.LParam <= 0 || Message.LParam > 255) {
        r = LB_ERR;
        return;
      }
      if (fStyle == lbOwnerDrawVariable && ValidIndex(index))
        fList[index].Height = static_cast<int>(Message.LParam);
      else
        fNativeItemHeight = static_cast<int>(Message.LParam);
      Invalidate();
      return;
    case LB_GETITEMHEIGHT:
      r = fStyle == lbOwnerDrawVariable ? (ValidIndex(index) ? fList[index].Height : LB_ERR) : NativeItemHeight();
      return;
    case LB_GETITEMRECT: {
      TRect rect;
      if (!NativeItemRect(index, rect)) {
        r = LB_ERR;
        return;
      }
      *reinterpret_cast<TRect*>(Message.LParam) = rect;
      r = 1;
      return;
    }
    case LB_ITEMFROMPOINT: {
      TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      int i = ItemAtPos(p, true);
      bool outside = i < 0;
      if (outside) i = std::max(Count() - 1, 0);
      r = MakeLParam(i, outside ? 1 : 0);
      return;
    }
    case LB_SETCOLUMNWIDTH:
      fColumnWidth = index;
      Invalidate();
      return;
    case WM_KEYDOWN: {
      if (Count() == 0) break;
      WPARAM keys = FlagIf(GetKeyState(VK_SHIFT) < 0, MK_SHIFT) | FlagIf(GetKeyState(VK_CONTROL) < 0, MK_CONTROL);
      int cur = std::max(fCaret, 0), page = std::max(RowsPerColumn() - 1, 1), to = -1;
      switch (Message.WParam) {
        case VK_UP: to = cur - 1; break;
        case VK_DOWN: to = fCaret < 0 ? 0 : cur + 1; break;
        case VK_LEFT: to = fColumns > 0 ? cur - RowsPerColumn() : cur - 1; break;
        case VK_RIGHT: to = fColumns > 0 ? cur + RowsPerColumn() : cur + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = Count() - 1; break;
        case VK_PRIOR: to = cur - page; break;
        case VK_NEXT: to = cur + page; break;
        case VK_SPACE:
          if (fMultiSelect && ValidIndex(fCaret)) {
            ItemPressed(fCaret, MK_CONTROL);
            return;
          }
          break;
      }
      if (to < 0 && Message.WParam != VK_UP && Message.WParam != VK_LEFT && Message.WParam != VK_PRIOR) break;
      // Plain moves in a multiple (not extended) box move the caret only.
      if (fMultiSelect && !fExtendedSelect) {
        fCaret = std::clamp(to, 0, Count() - 1);
        EnsureVisible(fCaret);
        Invalidate();
      } else {
        MoveCaret(to, keys);
      }
      NotifySelChange();
      return;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The window's own bar (lParam 0): vertical over items, horizontal
      // over columns.
      if (Message.LParam == 0 && (Message.Msg == WM_HSCROLL) == (fColumns > 0)) {
        Scroll(static_cast<UINT>(Message.WParam & 0xFFFF));
        return;
      }
      break;
    case WM_CHAR:
      if (fAutoComplete && (Message.WParam >= u' ' || Message.WParam == VK_BACK)) {
        TypeAhead(static_cast<char16_t>(Message.WParam));
        return;
      }
      break;
  }
  TCustomControl::DefaultHandler(Message);
}

void TCustomListBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // The parent (or a style hook) picks the colours first.
  c->SetBrushColor(ColorToRGB(fColor));
  c->SetTextColor(ColorToRGB(fFont.Color()));
  NotifyParent(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(c), static_cast<LPARAM>(fHandle));
  TColor back = c->BrushColor(), fore = c->TextColor();
  c->FillRect(ClientRect());
  int bottom = ClientHeight(), right = ClientWidth();
  bool focused = Focused();
  for (int i = FirstVisible(); i < Count(); ++i) {
    TRect r;
    NativeItemRect(i, r);
    if (r.Top >= bottom || r.Left >= right) break;
    TOwnerDrawState state = FlagIf(fList[i].Selected, ODS_SELECTED) | FlagIf(focused && i == fCaret, ODS_FOCUS) |
                            FlagIf(!fEnabled, ODS_DISABLED);
    c->SetBrushColor(back);
    c->SetTextColor(fore);
    if (OwnerDraw()) {
      DRAWITEMSTRUCT dis{ODT_LISTBOX, 0, static_cast<UINT>(i), ODA_DRAWENTIRE, state, fHandle, c, r,
                         fList[i].Data};
      NotifyParent(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (fList[i].Selected) {
      TCustomStyleServices* style = StyleServices();
      c->SetBrushColor(style->GetSystemColor(clHighlight));
      c->SetTextColor(style->GetSystemColor(clHighlightText));
    }
    c->FillRect(r);
    TRect text = r;
    text.Left += 2;
    c->DrawText(fList[i].Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (state & ODS_FOCUS) ZvDrawFocusRect(c, r);
  }
  // An empty focused box shows the frame on its first row.
  if (focused && Count() == 0) ZvDrawFocusRect(c, Rect(0, 0, right, NativeItemHeight()));
}

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// ---------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 121;
  fHeight = GetSystemMetrics(SM_CYHSCROLL);
  fTabStop = true;
  // The native window tracks the mouse itself.
  fControlStyle.Exclude(csCaptureMouse);
  fControlStyle.Exclude(csDoubleClicks);
}

void TScrollBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  ZvRegisterScrollBarClass();
  AParams.WinClassName = u"SCROLLBAR";
  AParams.Style |= fKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  SendToWindow();
}

void TScrollBar::SendToWindow() {
  if (!HandleAllocated()) return;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = fMin, si.nMax = fMax, si.nPage = static_cast<UINT>(fPageSize), si.nPos = fPosition;
  SetScrollInfo(fHandle, SB_CTL, si, true);
}

void TScrollBar::SetKind(TScrollBarKind AValue) {
  if (fKind == AValue) return;
  fKind = AValue;
  // The bar turns: width and height swap.
  SetBounds(fLeft, fTop, fHeight, fWidth);
  RecreateWnd();
}

void TScrollBar::SetPageSize(int AValue) {
  if (AValue == fPageSize) return;
  if (AValue < 0 || AValue > fMax - fMin + 1) throw EInvalidOperation(SScrollBarRange);
  fPageSize = AValue;
  SetParams(fPosition, fMin, fMax);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin || AMax - AMin + 1 < fPageSize) throw EInvalidOperation(SScrollBarRange);
  int last = fPageSize > 0 ? AMax - fPageSize + 1 : AMax;
  APosition = std::clamp(APosition, AMin, std::max(last, AMin));
  bool moved = APosition != fPosition;
  fMin = AMin, fMax = AMax, fPosition = APosition;
  SendToWindow();
  if (moved) Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode AScrollCode, int& AScrollPos) {
  if (OnScroll) OnScroll(this, AScrollCode, AScrollPos);
}

void TScrollBar::DoScroll(UINT ACode, int AWordPos) {
  int pos = fPosition;
  TScrollCode code = scEndScroll;
  switch (ACode) {
    case SB_LINEUP: code = scLineUp, pos -= fSmallChange; break;
    case SB_LINEDOWN: code = scLineDown, pos += fSmallChange; break;
    case SB_PAGEUP: code = scPageUp, pos -= fLargeChange; break;
    case SB_PAGEDOWN: code = scPageDown, pos += fLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The full track position (the message's word holds 16 bits only).
      code = ACode == SB_THUMBTRACK ? scTrack : scPosition;
      pos = AWordPos;
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS;
      if (HandleAllocated() && GetScrollInfo(fHandle, SB_CTL, si) && si.nTrackPos != si.nPos) pos = si.nTrackPos;
      break;
    }
    case SB_TOP: code = scTop, pos = fMin; break;
    case SB_BOTTOM: code = scBottom, pos = fMax; break;
    default: break;
  }
  int last = fPageSize > 0 ? fMax - fPageSize + 1 : fMax;
  pos = std::clamp(pos, fMin, std::max(last, fMin));
  Scroll(code, pos);
  SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
      DoScroll(Message.WParamLo(), Message.WParamHi());
      Message.Result = 0;
      return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // The control's events, then the native tracking.
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      return;
    case WM_CANCELMODE:
      DefaultHandler(Message);
      break;
  }
  TWinControl::Dispatch(Message);
}

void TScrollBar::PaintWindow(HDC ADC) {
  // The native window paints the bar.
  if (fHandle && ADC) {
    TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), 0, 0};
    DefaultHandler(m);
  }
}

// ---------------------------------------------------------------------------
// The label's ellipsis

namespace {

UnicodeString EndEllipsis(const TFont& F, UnicodeString S, int W, bool AWord) {
  TZvTextMetrics& m = ZvTextMetrics();
  const UnicodeString dots = u"...";
  while (!S.empty() && m.TextWidth(F, S + dots) > W) {
    if (AWord) {
      size_t blank = S.find_last_of(u' ');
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
  if (cut == UnicodeString::npos || cut == 0) return EndEllipsis(AFont, AText, AWidth, false);
  UnicodeString head = AText.substr(0, cut), tail = AText.substr(cut);
  while (!head.empty() && m.TextWidth(AFont, head + u"..." + tail) > AWidth) head.pop_back();
  if (head.empty()) return EndEllipsis(AFont, u"..." + tail, AWidth, false);
  return head + u"..." + tail;
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition AValue) {
  fEllipsisPosition = AValue;
  fEllipsis = AValue == epEndEllipsis;
  Invalidate();
}

UnicodeString TCustomLabel::DisplayText() const {
  if (fWordWrap) return fText;
  return ZvEllipsisText(fFont, fText, fWidth, fEllipsisPosition);
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

namespace {
constexpr uint32_t kGroupBoxStyle = 0x7;  // BS_GROUPBOX
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 185;
  fHeight = 105;
  fParentColor = true;
  fControlStyle.Include(csAcceptsControls);
  fControlStyle.Include(csParentBackground);
}

void TCustomGroupBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style |= kGroupBoxStyle;
  AParams.WinClassName = u"BUTTON";
}

void TCustomGroupBox::SetParentBackground(bool v) {
  fParentBackground = v;
  Invalidate();
}

void TCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  ARect.Top += ZvTextMetrics().TextHeight(fFont);
  ARect = Rect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
}

void TCustomGroupBox::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  if (auto* hook = dynamic_cast<TGroupBoxStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->PaintControl(c);
    return;
  }
  TCustomStyleServices* style = StyleServices();
  int th = ZvTextMetrics().TextHeight(fFont);
  UnicodeString shown = StripAccel(fText);
  TRect frame = Rect(0, th / 2, fWidth, fHeight);
  TRect caption = Rect(8, 0, 8 + ZvTextMetrics().TextWidth(fFont, shown) + (shown.empty() ? 0 : 4), th);
  bool custom = TStyleManager::IsCustomStyleActive();
  if (!style->Enabled() || !fParentBackground) {
    c->SetBrushColor(custom ? style->GetStyleColor(scPanel) : ColorToRGB(fColor));
    c->FillRect(Rect(0, 0, fWidth, fHeight));
  }
  if (!style->Enabled()) {
    TRect r = frame;
    DrawEdge(c, r, EDGE_ETCHED, BF_RECT);
  } else {
    style->DrawElement(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), frame);
  }
  if (shown.empty()) return;
  // The caption cuts the frame's top line.
  c->SetBrushColor(custom ? style->GetStyleColor(scPanel) : ColorToRGB(fColor));
  c->FillRect(caption);
  TRect text = Rect(caption.Left + 2, 0, caption.Right, th);
  if (style->Enabled()) {
    TStyleTextOptions o;
    o.Flags = stfTextColor;
    o.TextColor = custom ? style->GetStyleFontColor(fEnabled ? sfWindowTextNormal : sfButtonTextDisabled)
                         : ColorToRGB(fEnabled ? fFont.Color() : clGrayText);
    style->DrawText(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), fText, text,
                    tfSingleLine | tfLeft, o);
  } else {
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color() : clGrayText));
    c->DrawText(fText, text, DT_SINGLELINE);
  }
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && fEnabled && IsAccel(static_cast<uint16_t>(Message.WParam), fText) && CanFocus()) {
    SelectFirst();
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) Realign();
  TCustomControl::Dispatch(Message);
}
