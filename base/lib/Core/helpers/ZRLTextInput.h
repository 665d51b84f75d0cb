// The dialog service's text input: one line of text asked for by any
// layer. The unit that makes the input dialog (the framework's dialog
// forms) registers it at its start; until then, and in a process without
// the visual layers, the headless service answers: its script's modal
// result (mrOk confirms the value as it is), recorded as a dialog without
// a form; a run without a user confirms at once with the value unchanged.
#pragma once

#include <atomic>

#include "ZRLMessageBox.h"

// The input dialog's arguments: a help context of 0 or less shows no Help,
// the additions grow the designed size, a maximum length of 0 is none, a
// password character of 0 shows the text.
struct TZvTextInputInfo {
  TForm* ParentForm = nullptr;
  UnicodeString Caption;
  UnicodeString Description;
  int32_t HelpContext = 0;
  int32_t WidthAddition = 0;
  int32_t EditMaxLength = 0;
  int32_t HeightAddition = 0;
  char16_t PasswordChar = 0;
};

// True with the text in AValue when confirmed (AValue as it was in a run
// without a user); false, AValue untouched, when cancelled.
using TZvTextInputProc = bool (*)(const TZvTextInputInfo& AInfo, UnicodeString& AValue);

inline std::atomic<TZvTextInputProc>& ZvTextInputSlot() {
  static std::atomic<TZvTextInputProc> slot{nullptr};
  return slot;
}
// nullptr: none (the headless answer).
inline void ZvSetTextInputDialog(TZvTextInputProc AProc) { ZvTextInputSlot() = AProc; }
inline TZvTextInputProc ZvTextInputDialog() { return ZvTextInputSlot().load(); }

// Asks for one line of text through the registered dialog, or answers
// headless.
inline bool ZvInputText(const TZvTextInputInfo& AInfo, UnicodeString& AValue) {
  if (TZvTextInputProc dialog = ZvTextInputDialog()) return dialog(AInfo, AValue);
  try {
    return ZvHeadlessDialogs().ShowModal(nullptr, AInfo.ParentForm) == mrOk;
  } catch (const ECannotShowWindow&) {
    // Nobody to ask: the caller goes on with its value, as with the dialog.
    return true;
  }
}
