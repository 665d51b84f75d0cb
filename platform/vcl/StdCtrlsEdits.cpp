// The edit controls: the edit core (text, selection, one-level undo,
// limit), the native editing of keys and clipboard messages every edit
// window shares, the single-line edit and the memo with its lines.
#include "StdCtrls.h"
#include "StdCtrlsInternal.h"

#include "Styles.h"
#include "Forms.h"
#include "Clipbrd.h"

#include <algorithm>

namespace {

inline uint16_t EditLoWord(uintptr_t W) { return static_cast<uint16_t>(W & 0xFFFF); }
// Each half keeps 16 bits, so a position of 70000 comes out as 4464. EM_GETSEL also writes the
// full values through its pointers.
inline LRESULT MakeLong(int ALow, int AHigh) {
  return static_cast<LRESULT>((static_cast<uint32_t>(AHigh & 0xFFFF) << 16) | static_cast<uint32_t>(ALow & 0xFFFF));
}

inline bool IsHighHalf(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool IsLowHalf(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// One position back or on, a CR LF and the two halves of a character
// beyond the basic plane (an emoji) counting as one step: a caret between
// the halves would let Backspace, Delete or typing leave half a character.
int PrevPos(const UnicodeString& S, int P) {
  // In "ab", CR, LF, position 4 steps back to 2, not to 3 between CR and LF. The P >= 2 tests keep
  // the look two units back inside the text.
  if (P <= 0) return 0;
  if (P >= 2 && S[P - 2] == u'\r' && S[P - 1] == u'\n') return P - 2;
  if (P >= 2 && IsHighHalf(S[P - 2]) && IsLowHalf(S[P - 1])) return P - 2;
  return P - 1;
}
int NextPos(const UnicodeString& S, int P) {
  int n = static_cast<int>(S.size());
  if (P >= n) return n;
  if (P + 1 < n && S[P] == u'\r' && S[P + 1] == u'\n') return P + 2;
  if (P + 1 < n && IsHighHalf(S[P]) && IsLowHalf(S[P + 1])) return P + 2;
  return P + 1;
}
int LineStart(const UnicodeString& S, int P) {
  while (P > 0 && S[P - 1] != u'\n') --P;
  // Only LF is looked for, while LineEnd stops at CR or LF. For "ab", CR, LF, "cd" the second line
  // therefore starts at 4 and the first ends at 2, before its break.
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
  // "a", break, break, "b" gives three lines, the middle one empty; "a" and a break gives one; an
  // empty text gives none. Only the CR LF pair separates lines, which is why memo text passes
  // through NormalizeBreaks first.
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
  // Text that already has CR LF breaks comes out unchanged, so running this twice on the way into
  // a memo does no harm.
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

// Copies a text into a caller's buffer of ASize units (zero included).
LRESULT CopyToBuffer(const UnicodeString& S, char16_t* ABuffer, size_t ASize) {
  // With a buffer of 4 units, "hello" is stored as "hel" and a zero, and 3 is returned. A null
  // buffer or a size of 0 is left untouched.
  if (!ABuffer || ASize == 0) return 0;
  size_t n = std::min(S.size(), ASize - 1);
  std::copy_n(S.data(), n, ABuffer);
  ABuffer[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace

TThemedElementDetails ZvEditElementDetails(TThemedEdit D) {
  // The values from teEditTextNormal on become part 1 with states counted from 1; anything before
  // them gets part 0 and state 0.
  if (D >= teEditTextNormal) return {teEdit, 1, D - teEditTextNormal + 1};
  return {teEdit, 0, 0};
}

// ---------------------------------------------------------------------------
// TZvEditCore

void TZvEditCore::SetText(const UnicodeString& AText) {
  fText = AText;
  // Old positions could lie beyond the new text, so caret, anchor and selection all go to 0. A
  // text set as a whole also drops the undo step and counts as unmodified.
  fSelStart = fSelEnd = fCaret = fAnchor = 0;
  EmptyUndo();
  Modified = false;
}

void TZvEditCore::SetSel(int AStart, int AEnd) {
  int n = static_cast<int>(fText.size());
  // Ends the run of typing, so that the next typed character starts an undo step of its own.
  fTyping = false;
  // A start of -1 drops the selection and leaves the caret where it is.
  if (AStart == -1) {
    fSelStart = fSelEnd = fAnchor = fCaret;
    return;
  }
  // A negative end, or one past the text, means the end of the text, so 0 and -1 select
  // everything.
  if (AEnd < 0 || AEnd > n) AEnd = n;
  AStart = std::clamp(AStart, 0, n);
  fSelStart = std::min(AStart, AEnd);
  fSelEnd = std::max(AStart, AEnd);
  // The anchor and caret keep the order they were given in, while fSelStart and fSelEnd are
  // sorted. A call with 5 and 2 selects 2 to 5 with the caret at 2.
  fAnchor = AStart;
  fCaret = AEnd;
}

void TZvEditCore::MoveCaret(int APos, bool AExtend) {
  APos = std::clamp(APos, 0, static_cast<int>(fText.size()));
  fTyping = false;
  // When extending, the anchor stays and the selection spans from it to the caret. With the anchor
  // at 5, a caret at 2 selects 2 to 5, and moving on to 7 selects 5 to 7.
  if (!AExtend) fAnchor = APos;
  fCaret = APos;
  fSelStart = std::min(fAnchor, fCaret);
  fSelEnd = std::max(fAnchor, fCaret);
}

bool TZvEditCore::ReplaceSel(StringView AText, bool AKeepUndo, bool ALimit, bool ATyping) {
  // Typing, deleting, cutting and pasting all change the text through here. The result tells
  // whether anything changed, and callers turn it into eaChanged or eaNone.
  UnicodeString ins(AText);
  if (ALimit && MaxLength > 0) {
    // The selected text is about to go, so its places count as free: with a limit of 10, 8 units
    // of text and 3 of them selected, 5 may come in.
    int room = MaxLength - (static_cast<int>(fText.size()) - (fSelEnd - fSelStart));
    // SetText doesn't apply the limit, so the text may already be longer than it.
    if (room < 0) room = 0;
    if (static_cast<int>(ins.size()) > room) ins.resize(room);
    // The limit never keeps half a character: a typed character beyond
    // the basic plane comes as two messages, and a first half that fills
    // the last place would be stored without its second.
    const bool given = !ins.empty();
    if (!ins.empty() && static_cast<int>(ins.size()) == room && IsHighHalf(ins.back())) ins.pop_back();
    // Nor half a line break: a lone CR in a memo's text is no line of it.
    if (!ins.empty() && ins.size() < AText.size() && ins.back() == u'\r' && AText[ins.size()] == u'\n') ins.pop_back();
    // A second half is accepted only directly after a waiting first half. If the first was refused
    // for lack of room, the second is dropped here too.
    const bool pairsBefore = fSelStart > 0 && IsHighHalf(fText[fSelStart - 1]);
    if (!ins.empty() && IsLowHalf(ins.front()) && !pairsBefore) ins.erase(0, 1);
    // A character refused whole leaves the selection it was typed over.
    if (given && ins.empty()) return false;
  }
  // Putting nothing in place of nothing is no change: it takes no undo snapshot and doesn't set
  // Modified.
  if (ins.empty() && fSelStart == fSelEnd) return false;
  // A run of typed characters shares the snapshot taken before its first one, so after typing
  // "abc" one Undo removes all three. Moving the caret, an edit that is not typing, or Undo ends
  // the run.
  if (AKeepUndo && !(ATyping && fTyping && fCanUndo)) {
    fUndoText = fText;
    fUndoSelStart = fSelStart;
    fUndoSelEnd = fSelEnd;
    fCanUndo = true;
  }
  fText.replace(fSelStart, fSelEnd - fSelStart, ins);
  // fSelStart is read for the sum before the chain writes it, so the caret lands just after the
  // inserted text.
  fSelStart = fSelEnd = fCaret = fAnchor = fSelStart + static_cast<int>(ins.size());
  fTyping = ATyping;
  Modified = true;
  return true;
}

bool TZvEditCore::Undo() {
  if (!fCanUndo) return false;
  // Text and selection trade places with the snapshot and fCanUndo stays set, so a second Undo
  // brings the undone change back. There is one level, not a history.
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
  // Bit 1 of the shift state is Shift and bit 4 is Ctrl.
  bool shift = (AShift & 1) != 0, ctrl = (AShift & 4) != 0;
  bool sel = E.SelStart() != E.SelEnd();
  switch (AKey) {
    case VK_LEFT:
      // With a selection and no Shift, the arrow doesn't step but goes to the selection's edge:
      // for 2 to 5, Left puts the caret at 2 and Right at 5.
      E.MoveCaret(sel && !shift ? E.SelStart() : PrevPos(s, E.Caret()), shift);
      return eaCaret;
    case VK_RIGHT:
      E.MoveCaret(sel && !shift ? E.SelEnd() : NextPos(s, E.Caret()), shift);
      return eaCaret;
    case VK_HOME:
      // Home and End stay within the line in a multiline text without Ctrl; otherwise they go to
      // the ends of the whole text.
      E.MoveCaret(E.Multiline && !ctrl ? LineStart(s, E.Caret()) : 0, shift);
      return eaCaret;
    case VK_END:
      E.MoveCaret(E.Multiline && !ctrl ? LineEnd(s, E.Caret()) : static_cast<int>(s.size()), shift);
      return eaCaret;
    case VK_DELETE:
      // Shift+Delete is a cut. It comes before the read-only test because ZvEditCut makes that
      // test itself.
      if (shift) return ZvEditCut(E);
      if (E.ReadOnly) return eaNone;
      if (!sel) {
        if (E.Caret() >= static_cast<int>(s.size())) return eaNone;
        // The next character is selected first and then replaced by nothing, so a line break or a
        // surrogate pair goes as a whole. The snapshot keeps that selection, and Undo shows the
        // character selected again.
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
  // Ctrl chords arrive as control characters, numbered by letter: 3 for Ctrl+C, 0x16 for Ctrl+V,
  // 0x18 for Ctrl+X and 0x1A for Ctrl+Z.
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
      // Enter inserts both units of the break as typing. If the limit leaves room for just one,
      // ReplaceSel refuses the break as a whole.
      return E.ReplaceSel(u"\r\n", true, true, true) ? eaChanged : eaNone;
    case u'\t':
      if (!E.Multiline || E.ReadOnly) return eaNone;
      // In a multiline text a tab leaves the switch and is inserted below like a printable
      // character.
      break;
    default:
      // Control characters without a case above are dropped. Surrogate halves are above 0x20 and
      // go through one at a time; ReplaceSel looks after the pairing.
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
  // Copying changes neither text nor caret, so there is nothing for the caller to update, whether
  // or not the clipboard took the text.
  return eaNone;
}

TZvEditAction ZvEditCut(TZvEditCore& E) {
  if (E.ReadOnly || E.SelStart() == E.SelEnd()) return eaNone;
  try {
    Clipboard()->SetAsText(E.SelText());
  } catch (const EClipboardException&) {
    // If the clipboard refuses the text, leave before the deletion; otherwise the selection would
    // be lost from both places.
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
    // A single-line edit takes what stands before the first break: "one", CR, LF, "two" pastes
    // "one".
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
  // The core owns the text, so the window is created with the core's copy.
  AParams.Caption = fEdit.Text();
  // A memo adds this style itself, depending on its word wrap.
  if (!fEdit.Multiline) AParams.Style |= ES_AUTOHSCROLL;
  if (fEdit.ReadOnly) AParams.Style |= ES_READONLY;
  if (fPasswordChar) AParams.Style |= ES_PASSWORD;
  if (fCharCase == ecUpperCase) AParams.Style |= ES_UPPERCASE;
  if (fCharCase == ecLowerCase) AParams.Style |= ES_LOWERCASE;
  if (fBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::SetText(const UnicodeString& AValue) {
  // The text is held twice, in the core and in fText, and only when both match is there nothing to
  // do. Setting the same text again thus keeps caret and undo and sends no change.
  if (AValue == fEdit.Text() && AValue == fText) return;
  fEdit.SetText(fEdit.Multiline ? NormalizeBreaks(AValue) : AValue);
  TWinControl::SetText(fEdit.Text());
  NotifyChange();
}

// A negative limit becomes 0, which ReplaceSel takes as no limit. Like the setters below, this
// sends the edit message, so property and message end in the same handling.
void TCustomEdit::SetMaxLength(int AValue) { Perform(EM_LIMITTEXT, static_cast<WPARAM>(std::max(AValue, 0))); }

void TCustomEdit::SetReadOnly(bool AValue) { Perform(EM_SETREADONLY, AValue ? 1 : 0); }

int TCustomEdit::SelStart() { return fEdit.SelStart(); }

// Start and end are the same, so setting the start also drops the selection.
void TCustomEdit::SetSelStart(int AValue) { Perform(EM_SETSEL, static_cast<WPARAM>(AValue), AValue); }

int TCustomEdit::SelLength() { return fEdit.SelEnd() - fEdit.SelStart(); }

void TCustomEdit::SetSelLength(int AValue) {
  int s = fEdit.SelStart();
  // The start stays and only the end moves; SetSel cuts an end beyond the text back to the text's
  // length.
  Perform(EM_SETSEL, static_cast<WPARAM>(s), s + std::max(AValue, 0));
}

void TCustomEdit::SetSelText(const UnicodeString& AValue) {
  // The zero asks for no undo snapshot. The length limit still applies.
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomEdit::SetTextHint(const UnicodeString& AValue) {
  // This keeps the hint as it was set, so that CreateWnd can send it again; fTextHint, set by
  // EM_SETCUEBANNER, is what the painting uses.
  fTextHintValue = AValue;
  DoSetTextHint(AValue);
}

void TCustomEdit::DoSetTextHint(const UnicodeString& AValue) {
  Perform(EM_SETCUEBANNER, 1, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomEdit::UpdateEditMargins() {
  // The left margin travels in the low word and the right one in the high word, as the
  // EM_SETMARGINS case unpacks them.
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
  // The border is an extended style given at creation, so the window has to be made anew.
  RecreateWnd();
  Invalidate();
}

void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

UnicodeString TCustomEdit::DisplayText() const {
  // The mask has as many units as the text, so caret and selection positions fit both: "abc" shows
  // as three mask characters. Multiline text is shown as it is.
  if (fPasswordChar && !fEdit.Multiline) return UnicodeString(fEdit.Text().size(), fPasswordChar);
  return fEdit.Text();
}

void TCustomEdit::NotifyChange() {
  // fText is brought up to date before the window text is set, so a WM_SETTEXT coming back finds
  // both copies equal and SetText stops at its first test. The change notice goes last, so
  // OnChange sees the new text.
  fText = fEdit.Text();
  if (fHandle) SetWindowTextW(fHandle, fText);
  Invalidate();
  UpdateCaret();
  HWND parent = fHandle ? GetParent(fHandle) : 0;
  // The notification code sits in the high word, where the CN_COMMAND case looks for it. Without a
  // parent to send it to, the control gets the notice directly.
  WPARAM code = static_cast<WPARAM>(EN_CHANGE) << 16;
  if (parent)
    SendMessageW(parent, WM_COMMAND, code, static_cast<LPARAM>(fHandle));
  else
    Perform(CN_COMMAND, code, 0);
}

void TCustomEdit::SetAlignment(TAlignment AValue) {
  if (AValue == fAlignment) return;
  fAlignment = AValue;
  Invalidate();
  UpdateCaret();
}

int TCustomEdit::TextLeft(const UnicodeString& AShown) const {
  const int left = kEditInset + fLeftMargin;
  if (fEdit.Multiline || fAlignment == taLeftJustify) return left;
  // A text wider than the room starts at the left edge, as a left one does.
  const int room = fWidth - 2 * kEditInset - fLeftMargin - fRightMargin;
  const int free = room - ZvTextMetrics().TextWidth(fFont, AShown);
  if (free <= 0) return left;
  // With a room of 100 and a text 60 wide, 40 are free: right alignment shifts the text by 40,
  // centring by 20.
  return left + (fAlignment == taRightJustify ? free : free / 2);
}

void TCustomEdit::UpdateCaret() {
  // The system's caret is shared by the windows of a thread, so only the focused edit may place
  // it.
  if (!fHandle || GetFocus() != fHandle) return;
  UnicodeString shown = DisplayText();
  int x = TextLeft(shown), y = kEditInset;
  int caret = fEdit.Caret();
  if (fEdit.Multiline) {
    int start = LineStart(shown, caret);
    int line = 0;
    for (int i = 0; i < start; ++i)
      if (shown[i] == u'\n') ++line;
    y += line * ZvTextMetrics().TextHeight(fFont);
    // The horizontal place is the width of the line's text before the caret, measured from the
    // start of that line.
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
      // DLGC_WANTALLKEYS keeps Enter from going to the dialog's default button.
      if (fWantReturns) Message.Result |= DLGC_WANTALLKEYS;
      if (fWantTabs) Message.Result |= DLGC_WANTTAB;
      return;
    case CM_ENTER:
      // Entering by keyboard selects the whole text. Entering by a mouse press doesn't, because
      // the press is to place the caret.
      if (fAutoSelect && !fEdit.Multiline && !fControlState.Contains(csLButtonDown)) SelectAll();
      break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      // The native press puts the caret at the character under the mouse
      // (Shift extends); moving with the button down extends.
      bool down = Message.Msg == WM_LBUTTONDOWN;
      // Moving the mouse without the left button held goes straight to the base class.
      if (!down && !(Message.WParam & MK_LBUTTON)) break;
      // This must be set before SetFocus, since the CM_ENTER that follows the focus reads it.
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
      // A point below the last line stays on the last line.
      if (br >= end) break;
      start = NextPos(shown, br);
    }
    end = LineEnd(shown, start);
  }
  int x = X - TextLeft(shown);
  // The nearest boundary between characters.
  for (int i = start; i < end; ++i) {
    int left = ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, i - start));
    int right = ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, i + 1 - start));
    // Each character is split at its middle. For one reaching from 10 to 17 the border is 14: an x
    // of 13 gives the position before it, and 14 goes on to the next.
    if (x < (left + right + 1) / 2) return i;
  }
  return end;
}

bool ZvEditMessage(TZvEditCore& E, TMessage& Message, TZvEditAction& AAction) {
  // The return value says whether the message was handled, and AAction what it did to the core.
  // Repainting and notifying are left to the calling control, so this needs no window.
  AAction = eaNone;
  switch (Message.Msg) {
    case EM_GETSEL:
      // Either pointer may be null, in which case only the packed result is given.
      if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = static_cast<DWORD>(E.SelStart());
      if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = static_cast<DWORD>(E.SelEnd());
      Message.Result = MakeLong(E.SelStart(), E.SelEnd());
      return true;
    case EM_SETSEL:
      // The parameters are read as signed so that -1 keeps its special meaning in SetSel.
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
    // No limit is reported as a very large number instead of 0.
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
  // Cases that return have done their own repainting. Those that break leave their outcome in act,
  // which the end of the method turns into a notice or a repaint.
  TZvEditAction act = eaNone;
  switch (Message.Msg) {
    case EM_SETREADONLY:
      fEdit.ReadOnly = Message.WParam != 0;
      if (fHandle) {
        // The window's style bit follows the field, so code that reads the style sees the same
        // state.
        intptr_t style = GetWindowLongPtrW(fHandle, GWL_STYLE);
        SetWindowLongPtrW(fHandle, GWL_STYLE, fEdit.ReadOnly ? style | ES_READONLY : style & ~intptr_t(ES_READONLY));
      }
      Invalidate();
      Message.Result = 1;
      return;
    case EM_SETMARGINS:
      // This value has to be tested first, because it contains both margin bits and would
      // otherwise pass as a request to set both margins.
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
      // A position beyond the text is taken as the one after its last character.
      int p = std::clamp(static_cast<int>(Message.WParam), 0, static_cast<int>(fEdit.Text().size()));
      UnicodeString shown = DisplayText();
      int start = fEdit.Multiline ? LineStart(shown, p) : 0;
      int x = TextLeft(shown) + ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(start, p - start));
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
      // The clipboard and undo chords go through their messages, as the
      // system's edit sends them, so a descendant's handling of the
      // messages (its checks, its owner's copy of the text) runs for typed
      // chords too.
      if (ch == 3 || ch == 0x16 || ch == 0x18 || ch == 0x1A) {
        Perform(ch == 3 ? WM_COPY : ch == 0x16 ? WM_PASTE : ch == 0x18 ? WM_CUT : WM_UNDO);
        return;
      }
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
        // The caret must exist before it can be placed, so this follows CreateCaret. It lives only
        // while the edit has the focus and is destroyed in WM_KILLFOCUS.
        UpdateCaret();
      }
      // The selection shows only with the focus and the hint only without it, so both focus
      // changes repaint.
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
    // NotifyChange also repaints and moves the caret. A mere caret move does just those two things
    // and sends no change notice.
    NotifyChange();
  } else if (act == eaCaret) {
    Invalidate();
    UpdateCaret();
  }
}

void TCustomEdit::PaintWindow(HDC ADC) { PaintTo(ADC); }

void TCustomEdit::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  bool focused = fHandle && GetFocus() == fHandle;
  TRect r = Rect(0, 0, fWidth, fHeight);
  // The frame comes first, and the helper returns the colour for the text.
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
  area.Left = TextLeft(shown);
  c->DrawText(shown, area, flags);
  if (focused && fEdit.SelEnd() > fEdit.SelStart()) {
    // The offsets are measured on the displayed text, so the highlight fits the mask of a password
    // too.
    int x0 = area.Left + ZvTextMetrics().TextWidth(fFont, StringView(shown).substr(0, fEdit.SelStart()));
    UnicodeString part = shown.substr(fEdit.SelStart(), fEdit.SelEnd() - fEdit.SelStart());
    TRect sel = Rect(x0, kEditInset, x0 + ZvTextMetrics().TextWidth(fFont, part), fHeight - kEditInset);
    c->SetBrushColor(ColorToRGB(clHighlight));
    c->FillRect(sel);
    c->SetTextColor(ColorToRGB(clHighlightText));
    // The selected part is drawn a second time, over its highlight, on top of the text already
    // drawn.
    c->DrawText(part, sel, flags);
  }
}

// ---------------------------------------------------------------------------
// TCustomMemo

// The memo's lines over its text.
class TZvMemoStrings : public TStrings {
 public:
  // No list of lines is kept: a read splits the memo's text afresh, and a change writes the whole
  // text back through SetText, which resets caret and undo and sends a change notice. In a loop,
  // each access therefore costs a pass over the text. The memo isn't owned here.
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
    // One break at the end closes the last line and is dropped: "a", break, "b", break is stored
    // as "a", break, "b".
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, u"\r\n") == 0) t.resize(t.size() - 2);
    fMemo->SetText(t);
  }

 private:
  TCustomMemo* fMemo;
};

// The memo is still under construction when it is passed here, which works because the constructor
// of the lines just stores the pointer.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), fLines(new TZvMemoStrings(this)) {
  fWidth = 185;
  fHeight = 89;
  // This switch in the core turns on line breaks, tabs and line-wise Home and End, and makes
  // SetText normalize breaks.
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
  // The wrap is expressed through a creation style, so the window is made anew, as it is for the
  // scroll bars.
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
  // SplitLines opens no line after a final break, but the caret can stand there, so the display
  // adds an empty one.
  if (fEdit.Text().size() >= 2 && fEdit.Text().compare(fEdit.Text().size() - 2, 2, u"\r\n") == 0)
    lines.emplace_back();
  // An empty text still shows one line, so EM_GETLINECOUNT never answers less than 1.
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
    // The <= matters for a line ending in a blank: the last pass finds an empty word, and the
    // blank is kept in the result.
    while (start <= line.size()) {
      size_t blank = line.find(u' ', start);
      UnicodeString word = line.substr(start, blank == UnicodeString::npos ? UnicodeString::npos : blank - start);
      UnicodeString joined = current.empty() ? word : current + u" " + word;
      // With room for ten characters of equal width, "one two three" gives "one two" and "three";
      // the blank at the turn is dropped. An empty current takes a word without a width test, so
      // no empty row is produced before a wide word.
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
      // A negative position stands for the caret, and one beyond the text is cut to its end.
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
      // The parameter is a character position, not a line number: in the text above, position 5
      // gives 6 - 4 = 2, the break not counted.
      Message.Result = LineEnd(s, p) - LineStart(s, p);
      return;
    }
    case WM_CHAR:
      // Enter and Tab are swallowed here unless the memo wants them, so they never reach the text.
      if ((Message.WParam == u'\r' && !fWantReturns) || (Message.WParam == u'\t' && !fWantTabs)) return;
      break;
    case WM_KEYDOWN:
      if (Message.WParam == VK_UP || Message.WParam == VK_DOWN) {
        // The same column of the line above or below, as far as it reaches.
        int lineStart = LineStart(s, fEdit.Caret()), column = fEdit.Caret() - lineStart;
        int target = -1;
        if (Message.WParam == VK_UP && lineStart > 0) {
          // PrevPos steps over the break to the end of the line above, and LineStart goes on to
          // its start.
          int prev = LineStart(s, PrevPos(s, lineStart));
          // From column 5, a line of 3 characters puts the caret at its end. The column is taken
          // from the caret at each key press, so it stays at 3 on the next line.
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
        // Up on the first line and Down on the last find no target; the key is used up without
        // effect.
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
    // The request carries the canvas itself, so the brush for this fill and the text colour read
    // next are what the answering handler left on it.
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
    // Rows that would start below the control are not drawn.
    if (y >= fHeight) break;
    TRect area = Rect(kEditInset + fLeftMargin, y, fWidth - kEditInset - fRightMargin, y + lineHeight);
    if (!line.empty()) c->DrawText(line, area, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    // An empty line draws nothing but still takes up its row.
    y += lineHeight;
  }
}
