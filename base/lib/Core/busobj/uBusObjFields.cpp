// Field values by code: codes, descriptions and names, where each kind of
// value lives (system codes, extensions, user-defined values, the business
// class), the read and the write protocol with their data-protection
// checks and script hooks, references and the bulk update of loading.
#include "uBusObj.h"

#include "Lists.h"
#include "iDateTime.h"
#include "iRc.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uMixFunc.h"

namespace {

// A null descriptor answers false, so a lookup's result can be passed without a check of its own.
bool IsLink(const TZvBusinessFieldDescRecord* D) { return D && ZvHasFieldKind(D->Kind, fkObjectLink); }

}  // namespace

// Always throws and never returns. Callers lean on this: GetFieldDesc would otherwise hand out a
// null descriptor after a failed lookup.
void TZvCustomBusinessObject::RaiseUnknownField(const UnicodeString& AText) {
  EnterProfilerScope(u"RaiseUnknownField");
  ExitProfilerScope(u"RaiseUnknownField");
  throw ZvError::CreateFmt(1511, u"Neznámá položka %s.%s", esFatal, {ClassName(), AText});
}

// Gives 0 for a name it cannot resolve instead of raising. The name is reduced to its pure form
// and upper-cased, and one leading @ is dropped, so a bare "@" ends as empty and gives 0. A user
// field name is looked up in the user-defined structure alone, with no second try in the class
// structure.
int32_t TZvCustomBusinessObject::GetFieldCode(const UnicodeString& AName) {
  UnicodeString n = UpperCase(GetPureFldName(AName));
  if (!n.empty() && n[0] == u'@') n.erase(0, 1);
  if (n.empty()) return 0;
  int32_t code = 0;
  if (IsUserFieldName(n)) {
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    return u && u->FindCode(n, code) ? code : 0;
  }
  return fFStructure && fFStructure->FindCode(n, code) ? code : 0;
}

// Raises on an unknown code, so the result may be dereferenced at once. Use FindFieldDesc where an
// unknown code is an expected case.
PZvBusinessFieldDescRecord TZvCustomBusinessObject::GetFieldDesc(int32_t ACode) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(ACode, d)) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  return d;
}

// Never raises for an unknown code, which lets error messages use it: code 5 without a descriptor
// reads "Neznámá položka (5)".
UnicodeString TZvCustomBusinessObject::GetFieldName(int32_t ACode) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (FindFieldDesc(ACode, d)) return d->Name;
  return Format(u"Neznámá položka (%0:d)", {ACode});
}

// Counts the class structure only, and so bounds the indexes passed to fFStructure->GetDesc.
// User-defined fields have their own count.
int32_t TZvCustomBusinessObject::GetCount() { return fFStructure ? fFStructure->GetCount() : 0; }

int32_t TZvCustomBusinessObject::GetUserFieldCount() {
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  return u ? u->GetCount() : 0;
}

void TZvCustomBusinessObject::GetFieldNames(TStrings* AList) {
  if (fFStructure) fFStructure->FillNames(AList, false);
}

// Without support for user fields the list stays as the caller passed it, even when AAdditive is
// false.
void TZvCustomBusinessObject::GetUserFieldNames(TStrings* AList, bool AAdditive) {
  if (SupportsUserFields()) GetUserFieldsStructure()->FillNames(AList, AAdditive);
}

// Makes one parameter for each persistent field but reads no values. User-defined fields follow
// those of the class.
void TZvCustomBusinessObject::PrepareFieldParameters(TZvParameters* AParams) {
  AParams->Clear();
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (ZvHasFieldKind(d->Kind, fkPersistent)) AParams->NewFromDataType(d->DataType, d->Name);
  }
  if (!SupportsUserFields()) return;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  if (!u || u->IsEmpty()) return;
  for (int32_t i = 0; i < u->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = u->GetDesc(i);
    // Only codes 800000 to 999999 get a parameter here. ResolveReference looks for codes from
    // 1000000 up in a different store, fUserFieldValues, so 999999 is taken and 1000000 is not.
    if (ZvHasFieldKind(d->Kind, fkPersistent) && d->Code >= 800000 && d->Code < 1000000)
      AParams->NewFromDataType(d->DataType, d->Name);
  }
}

void TZvCustomBusinessObject::AddOIDParameter(TZvParameters* AParams) {
  AParams->NewFromDataType(dtString, u"ID")->SetAsString(GetOID());
}

// A null ANames asks for every field of both structures, while an empty list yields no parameters.
// With names given, the parameters keep the order of the names. The branch without names creates
// typed parameters and reads no values into them.
void TZvCustomBusinessObject::GetFields(TStrings* ANames, TZvParameters* AParams) {
  AParams->Clear();
  if (ANames) {
    for (int i = 0; i < ANames->Count(); ++i) AParams->Add(CreateFieldParamRec(ANames->Get(i)));
    return;
  }
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    AParams->NewFromDataType(d->DataType, d->Name);
  }
  if (!SupportsUserFields()) return;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  for (int32_t i = 0; u && i < u->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = u->GetDesc(i);
    AParams->NewFromDataType(d->DataType, d->Name);
  }
}

// The value is read in the field's own type and converted only at the end. Data protection is not
// bypassed, so an inaccessible field raises here.
TDateTime TZvCustomBusinessObject::GetFieldValueAsDateTime(int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = GetFieldDesc(AFieldCode);
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(d->DataType, d->Name));
  GetFieldValue(AFieldCode, p.get(), false);
  return p->GetAsDateTime();
}

// Formats the value the caller brings and does not read the field. The code only selects the data
// type and display format, so AValue must already hold that field's value.
UnicodeString TZvCustomBusinessObject::GetFieldAsString(TZvParameter* AValue, int32_t ACode) {
  PZvBusinessFieldDescRecord d = GetFieldDesc(ACode);
  switch (d->DataType) {
    case dtBoolean:
      return ZvBoolToLanguage(AValue->GetAsBoolean());
    case dtFloat:
    case dtCurrency:
    case dtBCD:
      return ZRLFloat::FormatFloat(d->fDisplayFormat, AValue->GetAsFloat());
    case dtDate:
    case dtTime:
    case dtDateTime:
      return CFxDateTime::FormatDateTime(d->fDisplayFormat, AValue->GetAsDateTime());
    default:
      return AValue->GetAsString();
  }
}

// Leaves both lists untouched: there are no enumeration values at this level, and only a negative
// code is refused.
void TZvCustomBusinessObject::GetFieldEnumerationValues(int32_t ACode, TStrings*, TStrings*) {
  if (ACode < 0) RaiseUnknownField(u"Code=" + IntToStr(ACode));
}

// ---------------------------------------------------------------------------
// Data protection

bool TZvCustomBusinessObject::UseOfDataProtection() {
  // An object space that does not offer the protection interface counts as protection switched
  // off.
  IRef<IZvObjectSpaceDataProtection> dp = Supports<IZvObjectSpaceDataProtection>(GetObjectSpace());
  return dp && dp->UseOfDataProtection();
}


// Always throws. Reads and writes share one message, so the exception class is what tells a caller
// which of them was refused.
void TZvCustomBusinessObject::RaiseProtected(bool AWrite, const UnicodeString& AField, const UnicodeString& ATypeName,
                                             const UnicodeString& AOID) {
  UnicodeString msg = Format(SZvDataProtectionCannotAccess, {AField, ATypeName, AOID});
  if (AWrite) throw EDataProtection_CannotWrite(msg);
  throw EDataProtection_CannotRead(msg);
}

// Returns true only if at least one field was dropped, and AEnabled then holds the reduced copy.
// On false AEnabled is null and AAll applies as it stands. With A, B and C where B is not
// accessible, AEnabled gets A and C and AAll keeps all three.
bool TZvCustomBusinessObject::ExcludeDisabledFields(TZvParameters* AAll, IRef<IRc<TZvParameters>>& AEnabled, bool,
                                                    bool AIgnoreDataProtection) {
  AEnabled = nullptr;
  if (AIgnoreDataProtection || !UseOfDataProtection()) return false;
  TZvParameters* clone = nullptr;
  for (int32_t i = 0; i < AAll->Count(); ++i) {
    UnicodeString name = AAll->GetParam(i)->Name();
    if (Accessible(name)) continue;
    // The copy is made at the first refused field, so a fully accessible list costs no cloning.
    // The loop walks AAll while deletions go to the copy, hence the indexes do not shift.
    if (!clone) {
      clone = AAll->CloneList();
      AEnabled = TRc<TZvParameters>::New(clone);
    }
    clone->DeleteByName(name);
  }
  return clone != nullptr;
}

// ---------------------------------------------------------------------------
// Reading and writing by code

void TZvCustomBusinessObject::GetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) {
  // The access check comes before the read, so a refused value never reaches AValue or the script.
  // It needs both an object space that uses protection and a protection object on this instance.
  if (!AIgnoreDataProtection && UseOfDataProtection() && fDataProtection &&
      !fDataProtection->Accessible(ACode, IRef<IZvDataProtectionObject>(this)))
    RaiseProtected(false, GetFieldName(ACode), GetDisplayTypeName(), GetOID());
  DoGetFieldValue(ACode, AValue);
  // The hook runs after AValue is filled and gets the same parameter object the caller will look
  // at.
  if (HookCache(&IZvBusinessObjectHasScriptCache::HasAfterGetFieldValue_Hook))
    RunHook(u"AfterGetFieldValue_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), ACode,
                                                             static_cast<const TObject*>(AValue)}));
}

// Asks in a fixed order: system codes, structure extensions, then user-defined fields. The system
// cases return at once, so an extension cannot replace them.
void TZvCustomBusinessObject::DoGetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode < 0) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  switch (ACode) {
    case 19000: AValue->SetAsInteger(FVersion); return;
    case 19991: AValue->SetAsInteger(fRevision); return;
    // A missing reference is reported as the OID of ten zeros, not as an empty string. Code 19995
    // does the same.
    case 19992: AValue->SetAsString(fRevisionAuthor_ID ? fRevisionAuthor_ID->GetOID() : u"0000000000"); return;
    case 19993: AValue->SetAsDateTime(fRevisionDate); return;
    case 19994: AValue->SetAsString(fRevisionDescription); return;
    case 19995: AValue->SetAsString(fRevided_ID ? fRevided_ID->GetOID() : u"0000000000"); return;
    case 19996: AValue->SetAsString(ZRLGuid::Pack(GetCOMCLSID())); return;
    case 19997: AValue->SetAsDateTime(GetDateOfChange()); return;
    case 19998: AValue->SetAsString(GetOID()); return;
    case 19999: AValue->SetAsString(GetDisplayName()); return;
    default: break;
  }
  for (const IRef<IZvBOStructureExtension>& e : StructureExtensions())
    if (e->GetFieldValue(ACode, AValue)) return;
  // Nobody has claimed the code by now. Below the user field range, or in a class without user
  // fields, it is therefore unknown.
  if (!SupportsUserFields() || ACode < ZvFirstUserFieldCode) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  UserFieldGet(ACode, AValue);
}

// Of the system codes only the date of change is written here; version and revision values arrive
// through UpdateFields. Unlike the read, a non-negative code that nobody takes is passed over
// without an error.
void TZvCustomBusinessObject::DoSetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode < 0) RaiseUnknownField(u"Code=" + IntToStr(ACode));
  if (ACode == 19997) {
    SetDateOfChange(AValue->GetAsDateTime());
    return;
  }
  for (const IRef<IZvBOStructureExtension>& e : StructureExtensions())
    if (e->SetFieldValue(ACode, AValue)) return;
  if (SupportsUserFields() && ACode > 799999) UserFieldSet(ACode, AValue);
}

// The order matters: access check, old value, pre-hooks, the write, then the hooks that receive
// both values. The old value must be fetched before DoSetFieldValue replaces it.
void TZvCustomBusinessObject::InternalSetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) {
  RunProfiled(u"InternalSetFieldValue", [&] {
    if (!AIgnoreDataProtection && UseOfDataProtection() && fDataProtection &&
        !fDataProtection->Accessible(ACode, IRef<IZvDataProtectionObject>(this)))
      RaiseProtected(true, GetFieldName(ACode), GetDisplayTypeName(), GetOID());
    bool loading = ZvHasState(FInternalState, osLoading);
    bool history = false;
    if (ObjectHasHistory() && !loading) {
      PZvBusinessFieldDescRecord d = nullptr;
      history = FindFieldDesc(ACode, d) && ZvHasFieldKind(d->Kind, fkHistory);
    }
    // Both answers are taken once, before the write, so a hook run after it is sure to have an old
    // value parameter to pass on.
    bool underscoreHook = HasScript__AfterSetFieldValue();
    bool publicHook = HasScript_AfterSetFieldValue();
    std::unique_ptr<TZvParameter> old;
    if (history || underscoreHook || publicHook) {
      old.reset(AValue->Clone());
      // With old value rule 1 the hooks get an empty old value and the read is skipped, along with
      // the AfterGetFieldValue_Hook it could run.
      if (HasOldValueRule() && GetOldValueRule() == 1) {
        old->Clear();
      } else {
        try {
          GetFieldValue(ACode, old.get(), AIgnoreDataProtection);
        } catch (const std::exception&) {
          // An old value that cannot be read becomes empty; the failure does not stop the write.
          old->Clear();
        }
      }
    }
    const TObject* self = this;
    if (HookCache(&IZvBusinessObjectHasScriptCache::Has_AfterSetFieldValue_PreHook))
      RunHook(u"_AfterSetFieldValue_PreHook",
              CreateScriptingArgs({self, ACode, static_cast<const TObject*>(AValue)}));
    // This hook stays silent while the object is loading or replicating, whereas the underscore
    // hook above runs in those states too.
    if (!loading && !ZvHasState(FInternalState, osReplicating) &&
        HookCache(&IZvBusinessObjectHasScriptCache::HasAfterSetFieldValue_PreHook))
      RunHook(u"AfterSetFieldValue_PreHook", CreateScriptingArgs({self, ACode, static_cast<const TObject*>(AValue)}));
    DoSetFieldValue(ACode, AValue);
    if (underscoreHook)
      RunHook(u"_AfterSetFieldValue_Hook", CreateScriptingArgs({self, ACode, static_cast<const TObject*>(AValue),
                                                                static_cast<const TObject*>(old.get())}));
    if (publicHook)
      RunHook(u"AfterSetFieldValue_Hook", CreateScriptingArgs({self, ACode, static_cast<const TObject*>(AValue),
                                                               static_cast<const TObject*>(old.get())}));
  });
}

// True tells UpdateFields to skip the parameter. ID is dropped without being stored, while
// ObjVersion is taken over into FVersion as a side effect.
bool TZvCustomBusinessObject::IsSystemParameter(TZvParameter* AParam) {
  const UnicodeString& n = AParam->Name();
  if (SameText(n, u"ID")) return true;
  if (SameText(n, u"ObjVersion")) {
    FVersion = AParam->GetAsInteger();
    return true;
  }
  return false;
}

void TZvCustomBusinessObject::UpdateFields(TZvParameters* AParams, bool ARefresh, bool AIgnoreDataProtection) {
  RunProfiled(u"UpdateFields", [&] {
    BeginUpdate();
    try {
      for (int32_t i = 0; i < AParams->Count(); ++i) {
        TZvParameter* p = AParams->GetParam(i);
        if (IsSystemParameter(p) || SetRevisionFieldValue(p)) continue;
        PZvBusinessFieldDescRecord d = nullptr;
        if (FindFieldDesc(p->Name(), d)) {
          // On a refresh the link lets go of its bound object before the new value is written.
          // Links with codes in the user field range are not unbound here.
          if (ARefresh && IsLink(d) && d->Code < ZvFirstUserFieldCode) UnbindReference(d->Code);
          InternalSetFieldValue(d->Code, p, AIgnoreDataProtection);
        } else {
          HandleUnknownParameter(p, AIgnoreDataProtection);
        }
      }
    } catch (...) {
      // After an error the update count is put back by hand, so EndUpdate and what it sets off do
      // not run. Fields already written keep their new values.
      --FUpdateCount;
      throw;
    }
    EndUpdate(true);
  });
}

// With the actual date back at 0, the next ActualizeActualDate applies the history again for any
// viewed date other than 0.
void TZvCustomBusinessObject::AfterDataChange() {
  if (ObjectHasHistory()) fActualDate = 0;
  fImportingMode = false;
}

void TZvCustomBusinessObject::DoAfterDataChange() {
  if (HookCache(&IZvBusinessObjectHasScriptCache::Has_AfterDataChange_PreHook))
    RunHookSelf(u"_AfterDataChange_PreHook");
  RunProfiled(u"DoAfterDataChange", [&] { AfterDataChange(); });
  if (HookCache(&IZvBusinessObjectHasScriptCache::Has_AfterDataChange_PostHook))
    RunHookSelf(u"_AfterDataChange_PostHook");
}

// ---------------------------------------------------------------------------
// References

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::ResolveReference(int32_t ACode) {
  // Revision links come first, then the extension that has the field, then user-defined links.
  // Anything else, including a user-defined field that is not a link, raises error 1521.
  if (ACode == 19992) return fRevisionAuthor_ID;
  if (ACode == 19995) return fRevided_ID;
  for (const IRef<IZvBOStructureExtension>& e : StructureExtensions())
    if (e->HasField(ACode)) return e->ResolveReference(ACode);
  if (!(SupportsUserFields() && ACode > 799999 && CanGetUserDefinedFields()))
    throw ZvError::Create(1521, u"Požadována položka typu odkaz", esFatal);
  // One moniker is kept per code, so repeated calls return the same one without reading the stored
  // OID again.
  auto it = fUserFieldMOnikers.find(ACode);
  if (it != fUserFieldMOnikers.end()) return it->second;
  PZvBusinessFieldDescRecord d = GetFieldDesc(ACode);
  if (!IsLink(d)) throw ZvError::Create(1521, u"Požadována položka typu odkaz", esFatal);
  // Codes below 1000000 live in fExtraFieldValues and the rest in fUserFieldValues, both keyed by
  // the code as text, such as "800005". With no stored value the moniker is made for the OID of
  // ten zeros.
  TZvParameters* store = ACode < 1000000 ? fExtraFieldValues.get() : fUserFieldValues.get();
  UnicodeString oid = store ? store->ParamAsString(IntToStr(ACode), u"0000000000") : UnicodeString(u"0000000000");
  IRef<IZvBusinessMonikerFactory> f = ZvQueryExtension<IZvBusinessMonikerFactory>(GetAppContext());
  if (!f) throw ZvError::Create(1553, u"Aplikační kontext není k dispozici!", esFatal);
  IRef<IZvBusinessMoniker> m = f->NewMoniker(d->CLSID, oid);
  if (m && GetObjectSpace()) m->ConnectToObjectSpace(IRef<IInterface>(GetObjectSpace()));
  fUserFieldMOnikers[ACode] = m;
  return m;
}

IRef<IZvBusinessMonikerCollection> TZvCustomBusinessObject::ResolveCollectionReference(int32_t) {
  throw ZvError::Create(1521, u"Požadována položka typu odkaz", esFatal);
}

// Goes through ResolveReference, so a code that is not a link raises instead of being ignored.
void TZvCustomBusinessObject::UnbindReference(int32_t ACode) {
  if (IRef<IZvBusinessMoniker> m = ResolveReference(ACode)) m->Unbind();
}

// Support alone is not enough: at least one user-defined field must exist.
bool TZvCustomBusinessObject::CanGetUserDefinedFields() {
  if (!SupportsUserFields()) return false;
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  return u && u->GetCount() > 0;
}
