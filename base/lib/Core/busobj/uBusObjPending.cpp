// Operations of the business object whose bodies come with its
// persistence (new, load, save, delete), validation, original values,
// user data, copying and the data-protection queries. Until then they
// raise ENotImplemented naming the operation.
#include "uBusObj.h"

#include "Lists.h"






TGUID TZvCustomBusinessObject::GetDefaultDynSourceID() { throw ENotImplemented(u"GetDefaultDynSourceID"); }

void TZvCustomBusinessObject::SetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"SetUserFieldByName"); }

void TZvCustomBusinessObject::GetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"GetUserFieldByName"); }

UnicodeString TZvCustomBusinessObject::UserDataTableName() { throw ENotImplemented(u"UserDataTableName"); }

UnicodeString TZvCustomBusinessObject::HistoryDataTableName() { throw ENotImplemented(u"HistoryDataTableName"); }


void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, UnicodeString&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, double&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, int32_t&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString&, bool&) { throw ENotImplemented(u"GetOriginalValue"); }

void TZvCustomBusinessObject::GetOriginalDateTimeValue(const UnicodeString&, TDateTime&) { throw ENotImplemented(u"GetOriginalDateTimeValue"); }

void TZvCustomBusinessObject::GetOriginalValues(TStrings*, TZvParameters*) { throw ENotImplemented(u"GetOriginalValues"); }





bool TZvCustomBusinessObject::IsSameUserFieldValues(const IRef<IZvBusinessObject>&) { throw ENotImplemented(u"IsSameUserFieldValues"); }

bool TZvCustomBusinessObject::UsingField(const UnicodeString&) { throw ENotImplemented(u"UsingField"); }

void TZvCustomBusinessObject::AccessParams(const IRef<IZvDataProtectionDriverProvider>&, TZvParameters*) { throw ENotImplemented(u"AccessParams"); }

TZvDataProtectionField TZvCustomBusinessObject::FieldProperties(const UnicodeString&) { throw ENotImplemented(u"FieldProperties"); }

void TZvCustomBusinessObject::AccessSubjectPerson(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectPerson"); }

void TZvCustomBusinessObject::AccessSubjectFirm(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectFirm"); }

UnicodeString TZvCustomBusinessObject::GetSubjectFieldName(TZvDataProtectionSubjectType) { throw ENotImplemented(u"GetSubjectFieldName"); }

