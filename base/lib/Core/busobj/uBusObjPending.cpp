// Operations of the business object whose bodies come with its
// persistence (new, load, save, delete), validation, original values,
// user data, copying and the data-protection queries. Until then they
// raise ENotImplemented naming the operation.
#include "uBusObj.h"

#include "Lists.h"

void TZvCustomBusinessObject::LoadEntityValues(const IRef<IEntityValues>&) { throw ENotImplemented(u"LoadEntityValues"); }

TVec<TOp<TEntityProcRef>> TZvCustomBusinessObject::AfterLoadEntityValues(const UnicodeString&) { throw ENotImplemented(u"AfterLoadEntityValues"); }

bool TZvCustomBusinessObject::CanQueryEntity() { throw ENotImplemented(u"CanQueryEntity"); }

bool TZvCustomBusinessObject::IsFieldChange(int32_t) { throw ENotImplemented(u"IsFieldChange"); }

bool TZvCustomBusinessObject::IsFieldChange(const UnicodeString&) { throw ENotImplemented(u"IsFieldChange"); }

bool TZvCustomBusinessObject::IsFieldChange(const std::vector<int32_t>&) { throw ENotImplemented(u"IsFieldChange"); }

bool TZvCustomBusinessObject::IsFieldChange(const std::vector<UnicodeString>&) { throw ENotImplemented(u"IsFieldChange"); }

void TZvCustomBusinessObject::New() { throw ENotImplemented(u"New"); }

void TZvCustomBusinessObject::NewWithoutIdentity() { throw ENotImplemented(u"NewWithoutIdentity"); }

void TZvCustomBusinessObject::Save() { throw ENotImplemented(u"Save"); }

void TZvCustomBusinessObject::Delete() { throw ENotImplemented(u"Delete"); }

void TZvCustomBusinessObject::MarkForDelete() { throw ENotImplemented(u"MarkForDelete"); }

void TZvCustomBusinessObject::Refresh() { throw ENotImplemented(u"Refresh"); }

void TZvCustomBusinessObject::Load(const UnicodeString&, const TZvParameters*) { throw ENotImplemented(u"Load"); }

bool TZvCustomBusinessObject::Test(const UnicodeString&) { throw ENotImplemented(u"Test"); }

bool TZvCustomBusinessObject::Validate() { throw ENotImplemented(u"Validate"); }

bool TZvCustomBusinessObject::Validate(bool) { throw ENotImplemented(u"Validate"); }

bool TZvCustomBusinessObject::SoftValidate() { throw ENotImplemented(u"SoftValidate"); }

void TZvCustomBusinessObject::Correct() { throw ENotImplemented(u"Correct"); }

bool TZvCustomBusinessObject::SoftDelete() { throw ENotImplemented(u"SoftDelete"); }

bool TZvCustomBusinessObject::CanDelete() { throw ENotImplemented(u"CanDelete"); }

void TZvCustomBusinessObject::PopulateKeys(TStrings*, const IRef<IZvKeysDefinition>&) { throw ENotImplemented(u"PopulateKeys"); }

void TZvCustomBusinessObject::Assign(const IRef<IZvBusinessObject>&) { throw ENotImplemented(u"Assign"); }

void TZvCustomBusinessObject::FakeAssign(const IRef<IZvBusinessObject>&) { throw ENotImplemented(u"FakeAssign"); }

void TZvCustomBusinessObject::Prefill() { throw ENotImplemented(u"Prefill"); }

IRef<IZvBusinessObject> TZvCustomBusinessObject::Clone() { throw ENotImplemented(u"Clone"); }

TGUID TZvCustomBusinessObject::GetDefaultDynSourceID() { throw ENotImplemented(u"GetDefaultDynSourceID"); }

bool TZvCustomBusinessObject::CanModifyField(int32_t) { throw ENotImplemented(u"CanModifyField"); }

bool TZvCustomBusinessObject::CanModifyField(const UnicodeString&) { throw ENotImplemented(u"CanModifyField"); }

void TZvCustomBusinessObject::DwarfSave(int32_t) { throw ENotImplemented(u"DwarfSave"); }

bool TZvCustomBusinessObject::NeedSave() { throw ENotImplemented(u"NeedSave"); }

bool TZvCustomBusinessObject::NeedValidate() { throw ENotImplemented(u"NeedValidate"); }

void TZvCustomBusinessObject::SetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"SetUserFieldByName"); }

void TZvCustomBusinessObject::GetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"GetUserFieldByName"); }

UnicodeString TZvCustomBusinessObject::UserDataTableName() { throw ENotImplemented(u"UserDataTableName"); }

UnicodeString TZvCustomBusinessObject::HistoryDataTableName() { throw ENotImplemented(u"HistoryDataTableName"); }

bool TZvCustomBusinessObject::DifferentFromOriginal(int32_t) { throw ENotImplemented(u"DifferentFromOriginal"); }

bool TZvCustomBusinessObject::DifferentFromOriginal(const UnicodeString&) { throw ENotImplemented(u"DifferentFromOriginal"); }

bool TZvCustomBusinessObject::CanAssignRow() { throw ENotImplemented(u"CanAssignRow"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, UnicodeString&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, double&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, int32_t&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, bool&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalDateTimeValue(const UnicodeString&, TDateTime&) { throw ENotImplemented(u"GetOriginalDateTimeValue"); }

void TZvCustomBusinessObject::GetOriginalValues(TStrings*, TZvParameters*) { throw ENotImplemented(u"GetOriginalValues"); }

void TZvCustomBusinessObject::CopyFieldValueFrom(const IRef<IZvBusinessObject>&, const UnicodeString&) { throw ENotImplemented(u"CopyFieldValueFrom"); }

void TZvCustomBusinessObject::CopyFieldValuesFrom(const IRef<IZvBusinessObject>&, TStrings*, bool) { throw ENotImplemented(u"CopyFieldValuesFrom"); }

void TZvCustomBusinessObject::CopyFieldValuesFrom(const IRef<IZvBusinessObject>&, const std::vector<UnicodeString>&, bool) { throw ENotImplemented(u"CopyFieldValuesFrom"); }

void TZvCustomBusinessObject::CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>&, bool, bool) { throw ENotImplemented(u"CopyUserFieldValuesFrom"); }

bool TZvCustomBusinessObject::IsSameUserFieldValues(const IRef<IZvBusinessObject>&) { throw ENotImplemented(u"IsSameUserFieldValues"); }

bool TZvCustomBusinessObject::UsingField(const UnicodeString&) { throw ENotImplemented(u"UsingField"); }

void TZvCustomBusinessObject::MarkAsInvalid(const UnicodeString&) { throw ENotImplemented(u"MarkAsInvalid"); }

void TZvCustomBusinessObject::NewWithIdentity(const UnicodeString&) { throw ENotImplemented(u"NewWithIdentity"); }

void TZvCustomBusinessObject::AccessParams(const IRef<IZvDataProtectionDriverProvider>&, TZvParameters*) { throw ENotImplemented(u"AccessParams"); }

TZvDataProtectionField TZvCustomBusinessObject::FieldProperties(const UnicodeString&) { throw ENotImplemented(u"FieldProperties"); }

void TZvCustomBusinessObject::AccessSubjectPerson(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectPerson"); }

void TZvCustomBusinessObject::AccessSubjectFirm(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectFirm"); }

UnicodeString TZvCustomBusinessObject::GetSubjectFieldName(TZvDataProtectionSubjectType) { throw ENotImplemented(u"GetSubjectFieldName"); }

