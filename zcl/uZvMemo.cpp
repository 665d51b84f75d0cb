#include "uZvMemo.h"

#include <algorithm>

#include "TypInfo.h"
#include "uDataSetLinks.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvMemoUnitStarts = 0;
}

void TZvMemo::PasteText(const UnicodeString& AText) {
  // A bound memo takes the text only into its loaded value and a record
  // that takes the change: otherwise it would show what is never stored.
  if (IsBound() && (!MemoLoaded() || !DataLink()->Edit())) return;
  const int at = SelStart();
  const UnicodeString text = Lines()->Text();
  const size_t head = std::min(static_cast<size_t>(std::max(at, 0)), text.size());
  const size_t tail = std::min(static_cast<size_t>(std::max(at + SelLength(), 0)), text.size());
  Lines()->SetText(text.substr(0, head) + AText + text.substr(tail));
  SetSelStart(at + static_cast<int>(AText.size()));
  SetSelLength(0);
}

void uZvMemoInitialization() {
  if (gZvMemoUnitStarts++ > 0) return;
  uZCLMemoInitialization();
  TZvClassBuilder<TZvMemo>(u"TZvMemo", ZvClassInfo<TZCLMemo>()).Owned();
  ZvRegisterControlHook(u"TZvMemo", u"TZCLCustMemoStyleHook");
}

void uZvMemoFinalization() {
  if (gZvMemoUnitStarts == 0 || --gZvMemoUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvMemo", u"TZCLCustMemoStyleHook");
  uZCLMemoFinalization();
}
