// The memo the framework's forms use: the data-aware memo with PasteText.
#pragma once

#include "uZCLMemo.h"

class TZvMemo : public TZCLMemo {
 public:
  using TZCLMemo::TZCLMemo;
  // Puts AText in place of the selection, the caret after it, nothing
  // selected (the link is asked to edit first; a bound memo whose record
  // takes no change, or whose value is not loaded, keeps its text).
  void PasteText(const UnicodeString& AText);
};

void uZvMemoInitialization();
void uZvMemoFinalization();
