// Operations of the business object whose bodies come with its user data
// and the data-protection queries. Until then
// they raise ENotImplemented naming the operation.
#include "uBusObj.h"

#include "Lists.h"

void TZvCustomBusinessObject::SetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"SetUserFieldByName"); }

void TZvCustomBusinessObject::GetUserFieldByName(const UnicodeString&, TZvParameter*) { throw ENotImplemented(u"GetUserFieldByName"); }

UnicodeString TZvCustomBusinessObject::UserDataTableName() { throw ENotImplemented(u"UserDataTableName"); }

UnicodeString TZvCustomBusinessObject::HistoryDataTableName() { throw ENotImplemented(u"HistoryDataTableName"); }

bool TZvCustomBusinessObject::IsSameUserFieldValues(const IRef<IZvBusinessObject>&) { throw ENotImplemented(u"IsSameUserFieldValues"); }

bool TZvCustomBusinessObject::UsingField(const UnicodeString&) { throw ENotImplemented(u"UsingField"); }

void TZvCustomBusinessObject::AccessParams(const IRef<IZvDataProtectionDriverProvider>&, TZvParameters*) { throw ENotImplemented(u"AccessParams"); }

TZvDataProtectionField TZvCustomBusinessObject::FieldProperties(const UnicodeString&) { throw ENotImplemented(u"FieldProperties"); }

void TZvCustomBusinessObject::AccessSubjectPerson(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectPerson"); }

void TZvCustomBusinessObject::AccessSubjectFirm(TZvParameters*, const UnicodeString&) { throw ENotImplemented(u"AccessSubjectFirm"); }

UnicodeString TZvCustomBusinessObject::GetSubjectFieldName(TZvDataProtectionSubjectType) { throw ENotImplemented(u"GetSubjectFieldName"); }

