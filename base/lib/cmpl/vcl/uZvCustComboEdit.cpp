/*
 * Completes typed text in a combo edit from a search that descendants supply, and tracks whether
 * the user changed the text. A key passes through KeyDown, which notes that a key is down, then
 * Change, which starts AutoComplete when the text has grown, then KeyUp, which marks a user change
 * if the text differs from the remembered one. BeforeExitUpdate reads these marks and applies the
 * typed text. SearchText finds nothing at this level, so completion needs a descendant that
 * overrides it.
 */
#include "uZvCustComboEdit.h"

#include <algorithm>

#include "TypInfo.h"
#include "iZRLScope.h"
#include "uZvEdit.h"

namespace {
constexpr TShiftState kComboShiftAlt = 2, kComboShiftCtrl = 4;
constexpr uint16_t kComboVkBack = 0x08, kComboVkTab = 0x09, kComboVkReturn = 0x0D, kComboVkDelete = 0x2E;
int gCustComboEditStarts = 0;
}  // namespace

// ---------------------------------------------------------------------------
// Comma-separated texts

UnicodeString GetToken(UnicodeString& AText, const UnicodeString& ASeparators) {
  const size_t at = AText.find_first_of(ASeparators);
  UnicodeString token;
  if (at == UnicodeString::npos) {
    token = AText;
    AText.clear();
  } else {
    token = AText.substr(0, at);
    // Both "a," and "a" give "a" and leave an empty rest, so a caller cannot tell a trailing
    // separator from none.
    AText.erase(0, at + 1);
  }
  return token;
}

UnicodeString GetPartOfTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength) {
  AStart = 1;
  if (APos >= 1 && APos <= static_cast<int>(AText.size()) && AText[APos - 1] == u',') {
    ALength = 0;
    return {};
  }
  UnicodeString rest = AText;
  UnicodeString token = GetToken(rest, u",");
  int pos = APos;
  // For "ab,cde" and APos 5 the first token is too short: pos becomes 5 - 3 = 2 and AStart 4, the
  // next token is "cde", and the answer is "cd" with ALength 3.
  while (static_cast<int>(token.size()) < pos && !rest.empty()) {
    pos -= static_cast<int>(token.size()) + 1;
    AStart += static_cast<int>(token.size()) + 1;
    token = GetToken(rest, u",");
  }
  ALength = static_cast<int>(token.size());
  // The clamp covers positions outside the text: 0 gives an empty part, one past the end gives the
  // whole last token.
  return token.substr(0, static_cast<size_t>(std::clamp(pos, 0, ALength)));
}

// ---------------------------------------------------------------------------
// The framework combo edit

TZvCustComboEdit::TZvCustComboEdit(TComponent* AOwner) : TZCLCustComboEdit(AOwner) {}

bool TZvCustComboEdit::SearchText(const UnicodeString&) {
  fTextFirst.clear();
  return false;
}

IRef<IZvContext> TZvCustComboEdit::GetContext() { return CFxCmplZelvo::FindContext(OnGetContext, {this, DataSource()}); }

void TZvCustComboEdit::SetText(const UnicodeString& AValue) {
  if (EditText() == AValue) return;
  const UnicodeString value = AValue;  // may be the previous text itself
  fPreviousText = EditText();
  TZCLCustComboEdit::SetText(value);
}

bool TZvCustComboEdit::AssignDataText(const UnicodeString&, bool) { return false; }

bool TZvCustComboEdit::ApplyCompletion(const UnicodeString&, bool) { return false; }

UnicodeString TZvCustComboEdit::GetTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength,
                                              bool& AFound) {
  // False makes AutoComplete run SearchText; an override that has already searched answers true.
  AFound = false;
  return GetPartOfTokenAtPos(AText, APos, AStart, ALength);
}

void TZvCustComboEdit::AutoComplete() {
  if (IsWhispererMode()) {
    UpdateWhispererWindow();
    return;
  }
  const int caret = SelStart();
  const UnicodeString text = EditText();
  int start = 1, length = 0;
  bool found = false;
  const UnicodeString part = GetTokenAtPos(text, caret, start, length, found);
  if (part.empty()) return;
  // No completion of the completion's own writes.
  fComplete = false;
  TZvScopeExit atEnd([&] { fComplete = true; });
  if (found || SearchText(part)) {
    if (fAutoLookUp) ApplyCompletion(fIDFirst, false);
    fDisableWhispererWindowUpdate = true;
    try {
      // With "Pra" typed and "Praha" found, the last 3 characters give way to the whole found
      // text. The selection then runs from 5 back to 3, so the caret end lies where the user
      // stopped.
      SetText(text.substr(0, text.size() - std::min<size_t>(static_cast<size_t>(length), text.size())) + fTextFirst);
    } catch (...) {
      fDisableWhispererWindowUpdate = false;
      throw;
    }
    fDisableWhispererWindowUpdate = false;
    // The completed part selected, the caret where the user typed.
    Perform(EM_SETSEL, static_cast<WPARAM>(start + static_cast<int>(fTextFirst.size()) - 1),
            static_cast<LPARAM>(caret));
  }
}

bool TZvCustComboEdit::IsValidChar(char16_t AKey) {
  return TZCLCustComboEdit::IsValidChar(AKey) && ZvBoundDataSetAcceptsChar(this, AKey);
}

void TZvCustComboEdit::BeforeExitUpdate() {
  TZCLCustComboEdit::BeforeExitUpdate();
  // The second test covers leaving while the key is still down, before KeyUp could make its mark.
  if (fChangedByUser || (fWasKeyDown && EditText() != fTextBeforeKeyDown)) ApplyTypedText();
  fChangedByUser = false;
}

void TZvCustComboEdit::Change() {
  TZCLCustComboEdit::Change();
  if (ComponentState().Contains(csDesigning)) return;
  const int length = static_cast<int>(EditText().size());
  if (!fDoNotFindFirstValid && fComplete) {
    const bool whisperer = IsWhispererMode();
    // Completing after Backspace or Delete would write back what was just removed. A type-ahead
    // list has to follow a shrinking text as well.
    const bool qualifies =
        ((fKey != kComboVkBack && fKey != kComboVkDelete) || whisperer) && length >= static_cast<int>(fMinLength);
    if (qualifies && (fLastTextLength < length || whisperer)) AutoComplete();
  }
  // The length the user typed: a completion just written stays selected at
  // the end and does not count, so the next typed letter (which replaces
  // it) is seen as growth and completed again.
  const int size = static_cast<int>(EditText().size());
  // With "Praha" shown and "ha" selected this gives 3, not 5; typing "h" then makes 4 characters,
  // which counts as growth.
  fLastTextLength = SelLength() > 0 && SelStart() + SelLength() == size ? SelStart() : size;
}

void TZvCustComboEdit::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_ENTER) fTextBeforeKeyDown = EditText();
  TZCLCustComboEdit::Dispatch(Message);
}

void TZvCustComboEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  fWasKeyDown = true;
  if (Key == kComboVkReturn && !IsPopupVisible()) ApplyTypedText();
  TZCLCustComboEdit::KeyDown(Key, Shift);
  // Taken after the inherited handling, so a handler that sets Key to 0 leaves 0 for Change to
  // read.
  fKey = Key;
}

void TZvCustComboEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (!fChangedByUser && Focused() && fWasKeyDown && EditText() != fTextBeforeKeyDown && Key != kComboVkReturn &&
      (Shift & (kComboShiftAlt | kComboShiftCtrl)) == 0)
    fChangedByUser = true;
  fWasKeyDown = false;
  TZCLCustComboEdit::KeyUp(Key, Shift);
}

void TZvCustComboEdit::KeyPress(char16_t& Key) {
  if (Key == kComboVkTab) {
    Key = 0;
    return;
  }
  TZCLCustComboEdit::KeyPress(Key);
}

void uZvCustComboEditInitialization() {
  uZCLComboEditInitialization();
  // The base unit is started on each call because each finalization also ends it; only the
  // registration is limited to a start from zero.
  if (gCustComboEditStarts++ > 0) return;
  TZvClassBuilder<TZvCustComboEdit>(u"TZvCustComboEdit", ZvClassInfo<TZCLCustComboEdit>())
      .Prop(u"Complete", &TZvCustComboEdit::Complete, &TZvCustComboEdit::SetComplete)
      .Default(true)
      .Prop(u"MinLengthComplete", &TZvCustComboEdit::MinLengthComplete, &TZvCustComboEdit::SetMinLengthComplete)
      .Default(0)
      .Prop(u"AutoLookUp", &TZvCustComboEdit::AutoLookUp, &TZvCustComboEdit::SetAutoLookUp)
      .Default(false);
}

void uZvCustComboEditFinalization() {
  if (gCustComboEditStarts > 0) --gCustComboEditStarts;
  uZCLComboEditFinalization();
}
