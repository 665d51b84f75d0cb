#include "uDBGridColors.h"

#include "iKVORStylesACe.h"

void TZvDBGridColors::Fill(IZvKvorStyleManagerACe* AStyleManager, const char16_t* ASuffix) {
  const bool font = UnicodeString(ASuffix) == u"Font";
  // Without a style manager: the platform's selection colours for the
  // current and the marked rows, the window's for the others.
  auto get = [&](const char16_t* AState) -> TColor {
    if (AStyleManager) return AStyleManager->GetKVORColor(UnicodeString(u"acl_") + AState + ASuffix);
    const bool marked = UnicodeString(AState).find(u"Active") == 0 || UnicodeString(AState).find(u"Selected") != UnicodeString::npos;
    if (marked) return font ? clHighlightText : clHighlight;
    return font ? clWindowText : clWindow;
  };
  fActiveSelectedRecordHavingFocus = get(u"ActiveSelectedRecordHavingFocus");
  fInactiveSelectedRecordHavingFocus = get(u"InactiveSelectedRecordHavingFocus");
  fActiveRecordHavingFocus = get(u"ActiveRecordHavingFocus");
  fInactiveSelectedRecordWithoutFocus = get(u"InactiveSelectedRecordWithoutFocus");
  fInactiveRecordHavingFocus = get(u"InactiveRecordHavingFocus");
  fActiveSelectedRecordWithoutFocus = get(u"ActiveSelectedRecordWithoutFocus");
  fActiveRecordWithoutFocus = get(u"ActiveRecordWithoutFocus");
}
