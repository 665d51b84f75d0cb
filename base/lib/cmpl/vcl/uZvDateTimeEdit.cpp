/*
 * Gives the base date-time edit factories that build its parts as TZvDateEdit and TZvTimeEdit, and
 * registers the class after the units it depends on.
 */
#include "uZvDateTimeEdit.h"

#include "TypInfo.h"
#include "uZvDateEdit.h"
#include "uZvTimeEdit.h"

namespace {
TZCLDateEdit* NewZvDateEdit(TComponent* AOwner) { return new TZvDateEdit(AOwner); }
TZCLTimeEdit* NewZvTimeEdit(TComponent* AOwner) { return new TZvTimeEdit(AOwner); }
}  // namespace

// The factories go in as arguments because a virtual call from the base constructor would not
// reach the overrides below.
TZvDateTimeEdit::TZvDateTimeEdit(TComponent* AOwner) : TZCLDateTimeEdit(AOwner, &NewZvDateEdit, &NewZvTimeEdit) {}
TZvDateEditClass TZvDateTimeEdit::GetDateEditClass() { return &NewZvDateEdit; }
TZvTimeEditClass TZvDateTimeEdit::GetTimeEditClass() { return &NewZvTimeEdit; }

void uZvDateTimeEditInitialization() {
  uZvDateEditInitialization();
  uZvTimeEditInitialization();
  uZCLDateTimeEditInitialization();
  // The existing class information serves as the "already registered" mark, so no start counter is
  // needed.
  if (!ZvClassInfo<TZvDateTimeEdit>())
    TZvClassBuilder<TZvDateTimeEdit>(u"TZvDateTimeEdit", ZvClassInfo<TZCLDateTimeEdit>()).Owned();
}

void uZvDateTimeEditFinalization() {
  uZCLDateTimeEditFinalization();
  uZvTimeEditFinalization();
  uZvDateEditFinalization();
}
