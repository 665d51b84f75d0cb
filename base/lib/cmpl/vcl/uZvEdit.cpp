/*
 * Lets the data set behind a bound edit refuse typed characters, and registers TZvEdit with its
 * style hook under a start count.
 */
#include "uZvEdit.h"

#include "TypInfo.h"
#include "iZvValidationCharObject.h"

// An unbound edit accepts every character here, as does one whose data set is null or lacks
// IZvValidationCharObject, since the cast then gives null.
bool ZvBoundDataSetAcceptsChar(TZCLCustEdit& AEdit, char16_t AKey) {
  if (!AEdit.IsBound()) return true;
  if (auto* check = dynamic_cast<IZvValidationCharObject*>(AEdit.DataLink()->DataSet()))
    return check->IsValidChar(AEdit.DataField(), AKey);
  return true;
}

bool TZvEdit::IsValidChar(char16_t AKey) { return TZCLEdit::IsValidChar(AKey) && ZvBoundDataSetAcceptsChar(*this, AKey); }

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
  // The hook is looked up only when the count drops to zero, and is removed only if still
  // registered.
  if (gZvEditStarts > 0 && --gZvEditStarts == 0 && TStyleEngine::IsStyleHookRegistered(u"TZvEdit", kZvEditHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvEdit", kZvEditHook);
  uZCLEditFinalization();
}
