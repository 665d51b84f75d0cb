#include "uZvEdit.h"

#include "TypInfo.h"
#include "iZvValidationCharObject.h"

bool TZvEdit::IsValidChar(char16_t AKey) {
  if (!TZCLEdit::IsValidChar(AKey)) return false;
  if (!IsBound()) return true;
  if (auto* check = dynamic_cast<IZvValidationCharObject*>(DataLink()->DataSet()))
    return check->IsValidChar(DataField(), AKey);
  return true;
}

namespace {
int gZvEditStarts = 0;
constexpr const char16_t* kZvEditHook = u"TZCLCustEditStyleHook";
}  // namespace

void uZvEditInitialization() {
  uZCLEditInitialization();
  if (gZvEditStarts++ > 0) return;
  TZvClassBuilder<TZvEdit>(u"TZvEdit", ZvClassInfo<TZCLEdit>()).Owned();
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvEdit", kZvEditHook))
    TStyleEngine::RegisterStyleHook(u"TZvEdit", kZvEditHook);
}

void uZvEditFinalization() {
  if (gZvEditStarts > 0 && --gZvEditStarts == 0 && TStyleEngine::IsStyleHookRegistered(u"TZvEdit", kZvEditHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvEdit", kZvEditHook);
  uZCLEditFinalization();
}
