#include "uDBGridColors.h"

#include "iKVORStylesACe.h"

void TZvDBGridColors::Fill(IZvKvorStyleManagerACe* AStyleManager, const char16_t* ASuffix) {
  if (!AStyleManager) return;
  auto get = [&](const char16_t* AState) {
    return AStyleManager->GetKVORColor(UnicodeString(u"acl_") + AState + ASuffix);
  };
  fActiveSelectedRecordHavingFocus = get(u"ActiveSelectedRecordHavingFocus");
  fInactiveSelectedRecordHavingFocus = get(u"InactiveSelectedRecordHavingFocus");
  fActiveRecordHavingFocus = get(u"ActiveRecordHavingFocus");
  fInactiveSelectedRecordWithoutFocus = get(u"InactiveSelectedRecordWithoutFocus");
  fInactiveRecordHavingFocus = get(u"InactiveRecordHavingFocus");
  fActiveSelectedRecordWithoutFocus = get(u"ActiveSelectedRecordWithoutFocus");
  fActiveRecordWithoutFocus = get(u"ActiveRecordWithoutFocus");
}
