// User data and user-defined fields of a business object: the user-data
// values read from the host's user-data class at first use, their marks
// since then ("STATE" 1 changed, 2 new), the save and delete with the
// object, access by name, comparison between objects, the direct save of
// user-defined fields of a stored object, and the object's language
// translations and user parameters.
#include <algorithm>

#include "Lists.h"
#include "SysUtils.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uBusObj.h"
#include "uError.h"
#include "iPersistActions.h"
#include "uRepObj.h"

namespace {

// The system class's action that runs a given SQL statement.
constexpr int32_t kRunStatementAction = 2;
// Shared by all errors raised through RaiseUserData; only the text tells them apart.
constexpr int32_t kUserDataError = 1555;

[[noreturn]] void RaiseUserData(const UnicodeString& AFormat, TVarRecs AArgs) {
  throw ZvError::CreateFmt(kUserDataError, AFormat, esSerious, AArgs);
}

// A name pasted into the statement: only plain SQL identifiers pass.
void CheckSQLName(const UnicodeString& AName) {
  if (!CFxStructure::ValidateNameForSQL(AName))
    RaiseUserData(u"Neplatný název \"%s\" v příkazu uživatelských položek", {AName});
}

// STATE is the value's first member, which is why it is read by position. A new value stays new
// however often it changes: 2 remains 2 when 1 is asked for. A value without members gets the
// given state at once.
void MarkState(TZvParameter* AValue, int32_t AState) {
  if (AValue->Count() == 0) {
    AValue->NewFromDataType(dtInteger, u"STATE")->SetAsInteger(AState);
    return;
  }
  TZvParameter* state = AValue->GetParam(0);
  if (state->GetAsInteger() != 2) state->SetAsInteger(AState);
}

}  // namespace

// Always throws, so callers may go on as if the class had been found.
void ZvRaiseNoHostClass(const TGUID& ACLSID) {
  throw ZvError::CreateFmt(1553, u"Třída %s není k dispozici", esSerious, {ZRLGuid::Pack(ACLSID)});
}

// ---------------------------------------------------------------------------
// The stored user data

bool TZvCustomBusinessObject::HasStoredUserFields() {
  // Extra fields are part of the total count, so a smaller extra count means that some fields are
  // kept as user data. With 5 fields, 2 of them extra, the answer is true; with 5 of 5 it is
  // false.
  if (!SupportsUserFields()) return false;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  return u && u->GetExtraFldCount() < u->GetCount();
}

bool TZvCustomBusinessObject::HasExtraUserFields() {
  IRef<IZvBOFieldsStructure> u = SupportsUserFields() ? GetUserFieldsStructure() : nullptr;
  return u && u->GetExtraFldCount() > 0;
}

// The class's table name, which the script's hook may replace.
UnicodeString TZvCustomBusinessObject::HookedTableName(const UnicodeString& AName, const char16_t* AHook) {
  // Without a script the name goes back untouched and no argument array is built.
  if (!HasScript(AHook)) return AName;
  Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), AName});
  RunHookVar(AHook, args);
  return args.GetElement(0).AsString();
}

UnicodeString TZvCustomBusinessObject::GetUserDataTableName() {
  return HookedTableName(DoGetUserDataTableName(), u"_GetUserDataTableName_Hook");
}

UnicodeString TZvCustomBusinessObject::UserDataTableName() { return GetUserDataTableName(); }

// Reads the values first when needed. The object keeps ownership of the returned set, so the
// caller must not free it.
TZvParameters* TZvCustomBusinessObject::UserFieldValues() {
  FillUserData();
  return fUserFieldValues.get();
}

void TZvCustomBusinessObject::FillUserData() {
  if (!SupportsUserFields() || !HasStoredUserFields() || fUserFieldValuesLoaded) return;
  // A new object has no stored values to read, unless fForcedFillUserData asks for it. Without a
  // read the loaded flag stays false, so later calls on a new object come through here again and
  // repeat the correction and the copying.
  if (!ZvHasState(FState, osNew) || fForcedFillUserData) {
    fUserFieldValues->Clear();
    ZvHostBusinessClass<IZvUserDataClass>(fBusinessClasses, CLSID_ZvUserData)
        ->FillUserData(GetUserDataTableName(), fPackedClsid, GetOID(), fUserFieldValues.get(),
                       GetUserFieldsStructure());
    // Set only after the read has returned. If the read throws, the flag stays false and the next
    // access tries again.
    fUserFieldValuesLoaded = true;
  }
  CorrectUserData(fUserFieldValues.get());
  CopyUserFieldsToOriginals();
}

// The originals take the user-data values under the fields' names; a code
// the structure does not know keeps its number.
void TZvCustomBusinessObject::CopyUserFieldsToOriginals() {
  // The same test that lets FillUserData run also ensures that the structure used below is not
  // null.
  if (!SupportsUserFields() || !HasStoredUserFields()) return;
  if (!fOldUserFields) fOldUserFields = std::make_unique<TZvParameters>();
  fOldUserFields->Assign(fUserFieldValues.get());
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  for (int32_t i = 0; i < fOldUserFields->Count(); ++i) {
    TZvParameter* p = fOldUserFields->GetParam(i);
    PZvBusinessFieldDescRecord d = nullptr;
    // A name that is not a number becomes 0 and is left as it is, so the lookup runs only for
    // positive codes.
    int32_t code = StrToIntDef(p->Name(), 0);
    if (code > 0 && u->FindDesc(code, d)) p->SetName(d->Name);
  }
}

void TZvCustomBusinessObject::SaveUserData() {
  if (!SupportsUserFields() || !HasStoredUserFields()) return;
  // Going through UserFieldValues makes sure that the stored values were read before the save.
  // Saving the bare member could pass on an empty set for an object whose user data nobody had
  // touched.
  TZvParameters* values = UserFieldValues();
  ZvHostBusinessClass<IZvUserDataClass>(fBusinessClasses, CLSID_ZvUserData)
      ->SaveUserData(GetUserDataTableName(), fPackedClsid, GetOID(), values);
}

// Makes no test of its own; DeleteChildren calls it only for classes with stored user fields.
void TZvCustomBusinessObject::DeleteUserData() {
  ZvHostBusinessClass<IZvUserDataClass>(fBusinessClasses, CLSID_ZvUserData)
      ->DeleteUserData(GetUserDataTableName(), fPackedClsid, GetOID());
}

// User data and history are guarded here, while translations and user parameters check for
// themselves whether the class has any.
void TZvCustomBusinessObject::DeleteChildren() {
  if (SupportsUserFields() && HasStoredUserFields()) DeleteUserData();
  if (ObjectHasHistory()) DeleteHistoryData();
  DeleteLanguageTranslations();
  DeleteUserParameters();
}

// ---------------------------------------------------------------------------
// One user-defined value

void TZvCustomBusinessObject::UserFieldGet(int32_t ACode, TZvParameter* AValue) {
  if (ObjectHasHistory()) ActualizeActualDate();
  // Codes below 1000000 are extra fields held in fExtraFieldValues; the others are user data, and
  // asking for them may trigger the first read. Both sets name their parameters by the code as
  // text.
  TZvParameters* store = ACode < 1000000 ? fExtraFieldValues.get() : UserFieldValues();
  if (TZvParameter* v = store ? store->ParamByName(IntToStr(ACode)) : nullptr) {
    // Dates are copied as dates. Other types travel as normalized text, so the target may have a
    // different type from the stored value.
    if (AValue->GetDataType() == dtDateTime)
      AValue->SetAsDateTime(v->GetAsDateTime());
    else
      AValue->SetAsNormalizedString(v->GetAsNormalizedString());
    return;
  }
  // A field may be known and yet have no value in the set. An unknown code raises an error; a
  // known one reads as the empty value of its kind, a date as 0. The description is used right
  // after the test, which therefore relies on RaiseUnknownField not returning.
  PZvBusinessFieldDescRecord d = nullptr;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  if (!u || !u->FindDesc(ACode, d)) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  if (AValue->GetDataType() == dtDateTime)
    AValue->SetAsDateTime(0);
  else if (ZvHasFieldKind(d->Kind, fkObjectLink))
    AValue->SetAsString(u"0000000000");
  else
    AValue->SetAsString(UnicodeString());
}

void TZvCustomBusinessObject::UserFieldSet(int32_t ACode, TZvParameter* AValue) {
  // While the object is being initialized or loaded, values come in without the check whether the
  // user may modify the field.
  const bool quiet = ZvHasState(FInternalState, osInit) || ZvHasState(FInternalState, osLoading);
  TZvParameters* store;
  if (ACode < 1000000) {
    if (ZvHasState(FInternalState, osLoading)) CorrectRollUserData(ACode, AValue);
    store = fExtraFieldValues.get();
  } else {
    store = UserFieldValues();
  }
  if (!store) return;
  // Done before the values are compared, so the entry kept under this code is dropped even when
  // the same value is set again.
  fUserFieldMOnikers.erase(ACode);
  UnicodeString name = IntToStr(ACode);
  UnicodeString value = AValue->GetAsNormalizedString();
  if (TZvParameter* v = store->ParamByName(name)) {
    // An equal value ends the call before the permission check, so writing back the current value
    // to a locked field raises nothing and does not mark the object as changed.
    if (v->GetAsNormalizedString() == value) return;
    if (!quiet) CheckCanModifyField(ACode);
    v->SetAsNormalizedString(value);
    SetUpdated();
    UserFieldHistoryChanged(ACode);
    MarkState(v, 1);
    return;
  }
  PZvBusinessFieldDescRecord d = nullptr;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  if (!u || !u->FindDesc(ACode, d)) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  if (!quiet) CheckCanModifyField(ACode);
  UserFieldHistoryChanged(ACode);
  // Setting an empty value where none is stored creates no parameter and does not mark the object
  // as updated. The unknown-code test, the permission check and the history notice have already
  // run by then.
  std::unique_ptr<TZvParameter> empty(TZvParameter::CreateFromDataType(AValue->GetDataType(), name));
  if (value == empty->GetAsNormalizedString()) return;
  TZvParameter* v = store->NewFromDataType(AValue->GetDataType(), name);
  v->ClearMembers();
  // The members are cleared first so that STATE is the first one, where MarkState looks for it.
  v->NewFromDataType(dtInteger, u"STATE")->SetAsInteger(2);
  v->SetAsNormalizedString(value);
  SetUpdated();
}

void TZvCustomBusinessObject::GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) {
  GetFieldValue(GetFieldCode(AName), AValue, false);
}

void TZvCustomBusinessObject::SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) {
  InternalSetFieldValue(GetFieldCode(AName), AValue, false);
}

bool TZvCustomBusinessObject::IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) {
  IRef<IZvBusinessData> other = Supports<IZvBusinessData>(ACompare);
  AssertCondition(static_cast<bool>(other));
  TStringList theirs, ours;
  other->GetUserFieldNames(&theirs, false);
  GetUserFieldNames(&ours, false);
  ours.SetCaseSensitive(false);
  // Each name of the other object must exist here, ignoring case. Names that only this object has
  // are not looked at.
  for (int32_t i = 0; i < theirs.Count(); ++i)
    if (ours.IndexOf(theirs[i]) < 0) return false;
  IRef<IZvBusinessDataDataProtectionInternals> reader = Supports<IZvBusinessDataDataProtectionInternals>(ACompare);
  AssertCondition(static_cast<bool>(reader));
  for (int32_t i = 0; i < theirs.Count(); ++i) {
    const UnicodeString& name = theirs[i];
    int32_t own = GetFieldCode(name);
    int32_t code = other->GetFieldCode(name);
    AssertCondition(own > 0 && code > 0);
    PZvBusinessFieldDescRecord a = GetFieldDesc(own);
    PZvBusinessFieldDescRecord b = other->GetFieldDesc(code);
    // The same name with different data types counts as a difference, without any attempt to
    // convert.
    if (a->DataType != b->DataType) return false;
    std::unique_ptr<TZvParameter> mine(TZvParameter::CreateFromDataType(a->DataType, name));
    std::unique_ptr<TZvParameter> their(TZvParameter::CreateFromDataType(b->DataType, name));
    GetFieldValue(own, mine.get(), false);
    reader->GetFieldValue(code, their.get(), false);
    // Floats are compared at the coarser of the two precisions: with 2 and 4 the comparison uses
    // 2, so digits that one side cannot hold do not count as a difference.
    if (a->DataType == dtFloat) {
      if (!ZRLFloat::Equal(mine->GetAsFloat(), their->GetAsFloat(), std::min(a->Precision, b->Precision)))
        return false;
    } else if (!mine->IsSame(their.get(), ckBasic)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The direct save

void TZvCustomBusinessObject::DirectSaveUserFields_CheckInput(TZvParameters* AValues) {
  // Runs before anything is changed. Each parameter must name a registered user field and have
  // exactly its data type; a missing structure counts as an unregistered field.
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  for (int32_t i = 0; i < AValues->Count(); ++i) {
    TZvParameter* p = AValues->GetParam(i);
    PZvBusinessFieldDescRecord d = nullptr;
    if (!u || !u->FindDescByName(p->Name(), d))
      RaiseUserData(u"Položka %s není na třídě %s zaregistrovaná", {p->Name(), ClassName()});
    if (d->DataType != p->GetDataType())
      RaiseUserData(u"Položka %s na třídě %s má datový typ %s, ale předaný parametr má datový typ %s",
                    {p->Name(), ClassName(), ZvDataTypeName(d->DataType), ZvDataTypeName(p->GetDataType())});
  }
}

void TZvCustomBusinessObject::DirectSaveUserFields(TZvParameters* AValues) {
  if (!SupportsUserFields()) RaiseUserData(u"Třída %s nemá uživatelské položky", {ClassName()});
  // The object must have no pending changes, because the refresh at the end reads it again and
  // would discard them.
  if (FState != 0)
    RaiseUserData(u"Objekt %s je změněn, není možné uložit uživatelské položky",
                  {ZvGetDisplayName(IRef<IZvBusinessObject>(this))});
  // Stands before the scope guard, so rejected input raises its error without a refresh of the
  // object.
  DirectSaveUserFields_CheckInput(AValues);
  // From here on the object may hold values that were never saved: it is
  // read again whatever happens.
  TZvScopeExit atEnd([&] {
    fLogObject = nullptr;
    Refresh();
  });
  RunInTransaction([&] {
    // Added after the input check, which would refuse ID as it is no user field.
    // DirectSaveStatement needs it for the key condition. The caller's own parameter set is
    // extended by this.
    AValues->GetOrCreateParam(dtString, u"ID")->SetAsString(GetOID());
    SetFieldValues(AValues);
    // Leaves only the errors of the following validation for the message.
    ClearValidateErrors();
    if (!ValidateFields(GetUserFieldsStructure(), false)) {
      UnicodeString field;
      RaiseUserData(u"Chyba při validaci uživatelských položek \"%s\":\r\n%s", {GetDisplayName(), GetErrorMsg(field)});
    }
    const bool history = ObjectHasHistory();
    // With history, the fields are first written into it, and the log is started before
    // SetFieldsFromDeletedLastHistory changes the fields for the statement.
    // ApplyHistoryAtActualDate then follows on both paths, after success and after an error.
    if (history) ActualizeHistoryFromFields();
    StartSaveChangesToLogObject(boUpdate);
    if (history) SetFieldsFromDeletedLastHistory();
    try {
      DirectSaveStatement(AValues);
    } catch (...) {
      if (history) ApplyHistoryAtActualDate();
      // Passed on so that RunInTransaction learns of the failure.
      throw;
    }
    if (history) ApplyHistoryAtActualDate();
    // Saves the values with codes from 1000000 up, which the UPDATE leaves out.
    SaveUserData();
    if (history) SaveHistoryData();
    FinishSaveChangesToLogObject(boUpdate);
  });
}

// The UPDATE of the extra fields given: names become part of the text, so
// each must be a plain SQL name; values travel as bound parameters.
void TZvCustomBusinessObject::DirectSaveStatement(TZvParameters* AValues) {
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(GetObjectSpace());
  AssertCondition(static_cast<bool>(services));
  UnicodeString table = TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(GetAppContext(), GetPersistCLSID());
  CheckSQLName(table);
  std::unique_ptr<TStringList> keys = std::make_unique<TStringList>();
  UnicodeString primary = GetObjectSpace()->GetPrimaryKey(table);
  // Each pass takes one name off the list, so "ID, Code" gives ID and Code; blank pieces are
  // skipped.
  while (!primary.empty()) {
    UnicodeString k = Trim(ZvToken(primary, u","));
    if (!k.empty()) keys->Add(k);
  }
  if (keys->Count() == 0) RaiseUserData(u"Tabulka pro třídu %s nemá definovaný primární klíč", {ClassName()});
  for (int32_t i = 0; i < keys->Count(); ++i) CheckSQLName((*keys)[i]);
  IRef<IZvPersistAction> action = services->GetClassServices(CLSID_ZvSystemClass)->GetFastClassAction(kRunStatementAction, true);
  try {
    UnicodeString assignments, condition;
    int32_t keyValues = 0;
    for (int32_t i = 0; i < AValues->Count(); ++i) {
      TZvParameter* p = AValues->GetParam(i);
      CheckSQLName(p->Name());
      // Each parameter is bound, including those that add nothing to the text.
      action->GetInputParams()->NewFromParam(p);
      UnicodeString term = p->Name() + u" = :" + p->Name();
      // Key columns go to the condition and are never assigned.
      if (keys->IndexOf(p->Name()) >= 0) {
        condition += condition.empty() ? term : u" and " + term;
        ++keyValues;
        continue;
      }
      int32_t code = GetFieldCode(p->Name());
      // Codes 800000 to 999999 are columns of the table and get an assignment. Codes from 1000000
      // up pass silently, since SaveUserData writes them; a lower code is no user field and stops
      // the save.
      if (code >= 800000 && code < 1000000)
        assignments += u"\r\n" + term + u",";
      else if (code < 1000000)
        RaiseUserData(u"Pokus o změnu neuživatelské položky %s.%s", {ClassName(), p->Name()});
    }
    // An incomplete key would make the condition match more rows than this object's. With the key
    // ID, Code and only ID given, 1 differs from 2 and the error lists both columns.
    if (keyValues != keys->Count()) {
      UnicodeString joined;
      for (int32_t i = 0; i < keys->Count(); ++i) joined += (i ? u", " : u"") + (*keys)[i];
      RaiseUserData(u"Pro třídu %s nebyly zadány všechny hodnoty primárního klíče (%s)", {ClassName(), joined});
    }
    // With no extra field among the values there is no UPDATE at all. Otherwise the last comma is
    // cut, so one field gives "set", a line break, then "X_Color = :X_Color where ID = :ID".
    if (!assignments.empty()) {
      assignments.pop_back();
      // Each assignment begins on a line of its own.
      action->ExecuteSQL(u"update " + table + u" set" + assignments + u" where " + condition, true);
    }
  } catch (...) {
    // The action has to be released on the error path too, before the error goes on.
    action->ReleaseAction();
    throw;
  }
  action->ReleaseAction();
}

// ---------------------------------------------------------------------------
// Translations and user parameters

IRef<IZvCompanyCache> TZvCustomBusinessObject::CompanyCache() {
  // May be null; both callers test for it.
  return ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(GetObjectSpace()));
}

// The cache is asked first, so a class without translation definitions costs no call to the
// translation class.
void TZvCustomBusinessObject::DeleteLanguageTranslations() {
  IRef<IZvCompanyCache> cc = CompanyCache();
  if (!cc || !cc->ExistsLanguageTranslationDefForCLSID(GetCOMCLSID())) return;
  ZvHostBusinessClass<IZvLanguageTranslationClass>(fBusinessClasses, CLSID_ZvLanguageTranslation)
      ->DeleteTranslations(GetCOMCLSID(), GetOID());
}

// Skipped when no parameter group exists for the class. The host class is asked for only past this
// test.
void TZvCustomBusinessObject::DeleteUserParameters() {
  IRef<IZvCompanyCache> cc = CompanyCache();
  if (!cc || !cc->ExistsUserParamGroupForCLSID(GetCOMCLSID())) return;
  ZvHostBusinessClass<IZvUserParamClass>(fBusinessClasses, CLSID_ZvUserParam)->DeleteUserParameters(GetCOMCLSID(), GetOID());
}

namespace {

IRef<IZvUserParamClass> UserParamClass(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvObjectSpaceInternalServices> s = Supports<IZvObjectSpaceInternalServices>(AObjectSpace);
  IRef<IZvUserParamClass> c =
      s ? ZvQueryInterface<IZvUserParamClass>(
              IRef<IInterface>(s->GetClassServices(CLSID_ZvUserParam)->GetCommonBusinessClass()))
        : nullptr;
  // Turns a missing class into an error, so callers can use the result without a null test.
  if (!c) ZvRaiseNoHostClass(CLSID_ZvUserParam);
  return c;
}

}  // namespace

IRef<IRc<TZvParameters>> TZvCustomBusinessObject::GetUserParamGroupsListWithParamsAndValues() {
  return UserParamClass(GetObjectSpace())->GetUserParamGroupsListWithParamsAndValues(GetCOMCLSID(), GetOID());
}

// Uses the same pair of class and object ID as the reading method above, so it clears the entry of
// this object.
void TZvCustomBusinessObject::ClearCacheUserParamGroupsListWithParamsAndValues() {
  UserParamClass(GetObjectSpace())->ClearCacheUserParamGroupsListWithParamsAndValues(GetCOMCLSID(), GetOID());
}
