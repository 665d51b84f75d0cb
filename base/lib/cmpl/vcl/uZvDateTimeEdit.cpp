#include "uZvDateTimeEdit.h"

#include "Styles.h"
#include "uZvDateEdit.h"
#include "uZvTimeEdit.h"

namespace {
TZCLDateEdit* NewZvDateEdit(TComponent* AOwner) { return new TZvDateEdit(AOwner); }
TZCLTimeEdit* NewZvTimeEdit(TComponent* AOwner) { return new TZvTimeEdit(AOwner); }
}  // namespace

TZvDateTimeEdit::TZvDateTimeEdit(TComponent* AOwner) : TZCLDateTimeEdit(AOwner, &NewZvDateEdit, &NewZvTimeEdit) {}
TZvDateEditClass TZvDateTimeEdit::GetDateEditClass() { return &NewZvDateEdit; }
TZvTimeEditClass TZvDateTimeEdit::GetTimeEditClass() { return &NewZvTimeEdit; }

namespace {
int gZvDateTimeEditStarts = 0;
constexpr const char16_t* kZvDateTimeEditHook = u"TZCLCustEditStyleHook";
}  // namespace

void uZvDateTimeEditInitialization() {
  uZCLDateTimeEditInitialization();
  if (gZvDateTimeEditStarts++ > 0) return;
  if (!TStyleEngine::IsStyleHookRegistered(u"TZvDateTimeEdit", kZvDateTimeEditHook)) TStyleEngine::RegisterStyleHook(u"TZvDateTimeEdit", kZvDateTimeEditHook);
}

void uZvDateTimeEditFinalization() {
  if (gZvDateTimeEditStarts > 0 && --gZvDateTimeEditStarts == 0 && TStyleEngine::IsStyleHookRegistered(u"TZvDateTimeEdit", kZvDateTimeEditHook))
    TStyleEngine::UnRegisterStyleHook(u"TZvDateTimeEdit", kZvDateTimeEditHook);
  uZCLDateTimeEditFinalization();
}
