// Keys of a business object: the fixed keys of its class and the keys of
// its user-defined fields, their names and descriptions, empty parameter
// lists for them and their values for this object (a field's value, or an
// expression over the object evaluated with the data-protection shield
// off), and the key texts of a keys definition.
#include "uBusObj.h"

#include "FloatFormat.h"
#include "Lists.h"
#include "iBusinessKeys.h"
#include "iBusinessStructure.h"
#include "iKeysDefinition.h"
#include "iZRLScope.h"
#include "uBusinessStructure.h"
#include "uKeyDescriptions.h"

namespace {

[[noreturn]] void RaiseUnknownKey() { throw ZvError::Create(1522, u"Neznámý klíč", esFatal); }

// The key's value for the parameter, by the result's kind.
void PutKeyResult(const TZvKeyValueResult& AResult, const UnicodeString& AExpression, TZvParameter* AParam) {
  switch (AResult.Kind) {
    case TZvKeyValueResult::resInt:
      if (AParam->GetDataType() == dtInt64)
        AParam->SetAsInt64(AResult.IntValue);
      else
        AParam->SetAsInteger(static_cast<int32_t>(AResult.IntValue));
      return;
    case TZvKeyValueResult::resDouble:
      AParam->SetAsFloat(AResult.DblValue);
      return;
    case TZvKeyValueResult::resString:
      AParam->SetAsString(AResult.StrValue);
      return;
    case TZvKeyValueResult::resBool:
      AParam->SetAsBoolean(AResult.BoolValue);
      return;
    case TZvKeyValueResult::resError:
      break;
  }
  throw ZvError::Create(
      1537, Format(u"Chyba ve vyhodnocování výrazu klíče:\r\n\"%s\"", {AExpression}) + u"\r\n" + AResult.StrValue,
      esFatal);
}

}  // namespace

int32_t TZvCustomBusinessObject::GetKeysCount() {
  int32_t n = fKStructure ? fKStructure->GetKeyCount() : 0;
  if (IRef<IZvKeysStructure> user = GetUserKeysStructure()) n += user->GetKeyCount();
  return n;
}

void TZvCustomBusinessObject::GetKeyNames(TStrings* AList) {
  if (fKStructure)
    fKStructure->FillKeyNames(AList, false);
  else
    AList->Clear();
  if (SupportsUserFields())
    if (IRef<IZvKeysStructure> user = GetUserKeysStructure()) user->FillKeyNames(AList, true);
}

PZvBusinessKeyDescRecord TZvCustomBusinessObject::FindKeyDesc(const UnicodeString& AName) {
  PZvBusinessKeyDescRecord d = nullptr;
  if (fKStructure && fKStructure->FindKeyDesc(AName, d)) return d;
  if (SupportsUserFields())
    if (IRef<IZvKeysStructure> user = GetUserKeysStructure())
      if (user->FindKeyDesc(AName, d)) return d;
  RaiseUnknownKey();
}

IRef<IZvKeysStructure> TZvCustomBusinessObject::GetKeyDescriptions(TStrings* AKeyNames) {
  IRef<IZvKeysStructureCloneServices> r;
  StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(r); });
  IRef<IZvKeysStructure> user = GetUserKeysStructure();
  if (AKeyNames && AKeyNames->Count() > 0) {
    for (int i = 0; i < AKeyNames->Count(); ++i) {
      const UnicodeString name = AKeyNames->Get(i);
      // A name that neither structure knows is left out.
      if (!(fKStructure && r->AddKeyByName(fKStructure, name)) && user) r->AddKeyByName(user, name);
    }
  } else {
    if (fKStructure) r->AddKeys(fKStructure);
    if (user) r->AddKeys(user);
  }
  return Supports<IZvKeysStructure>(r);
}

void TZvCustomBusinessObject::GetKeys(TStrings* AList, TZvParameters* AData) {
  AData->Clear();
  if (AList) {
    for (int i = 0; i < AList->Count(); ++i) AData->NewFromDataType(dtString, FindKeyDesc(AList->Get(i))->GetName());
    return;
  }
  for (const IRef<IZvKeysStructure>& s : {fKStructure, GetUserKeysStructure()}) {
    if (!s) continue;
    for (int i = 0; i < s->GetKeyCount(); ++i) AData->NewFromDataType(dtString, s->GetKeyDesc(i)->GetName());
  }
}

void TZvCustomBusinessObject::GetKeyValues(TZvParameters* AParams) {
  RunProfiled(u"GetKeyValues", [&] {
    for (int i = 0; i < AParams->Count(); ++i) {
      TZvParameter* p = AParams->GetParam(i);
      PZvBusinessKeyDescRecord key = FindKeyDesc(p->Name());
      if (key->fExpressionFieldCode != 0) {
        PZvBusinessFieldDescRecord field = GetFieldDesc(key->fExpressionFieldCode);
        if (field && (field->DataType == dtDate || field->DataType == dtDateTime)) {
          // The day count as a number in the installation's own format, so
          // key texts agree on every machine.
          std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(field->DataType, p->Name()));
          GetFieldValue(key->fExpressionFieldCode, value.get(), false);
          p->SetAsString(FloatToStr(value->GetAsDateTime()));
        } else {
          GetFieldValue(key->fExpressionFieldCode, p, false);
        }
        continue;
      }
      TZvKeyValueEvaluator* e = ZvGetKeyValueEvaluator();
      if (!e) throw ZvError::Create(1537, Format(u"Chyba ve vyhodnocování výrazu klíče:\r\n\"%s\"", {key->fExpression}),
                                    esFatal);
      e->OpenReportChannel(GetAppContext(), GetObjectSpace());
      TZvKeyValueResult r;
      {
        TZvScopeExit atEnd([&] { e->DropReportChannel(); });
        CallProcWithShieldsOff([&] { r = e->EvalObject(IRef<IZvBusinessObject>(this), key->fExpression); });
      }
      PutKeyResult(r, key->fExpression, p);
    }
  });
}

void TZvCustomBusinessObject::PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) {
  TZvKeyDescriptions* defs = ADefinition->GetKeyDescriptions();
  std::unique_ptr<TZvParameters> values = std::make_unique<TZvParameters>();
  for (int i = 0; i < defs->Count(); ++i) {
    const TZvBusinessKeyDescRecord d = defs->GetItem(i);
    if (!ZvHasKeyFlag(d.Flags, kfImmutable)) values->NewFromDataType(dtString, d.GetName());
  }
  GetKeyValues(values.get());
  for (int i = 0; i < defs->Count(); ++i) {
    while (AKeys->Count() < i + 1) AKeys->Add(UnicodeString());
    if (TZvParameter* p = values->ParamByName(defs->GetItem(i).GetName())) AKeys->Put(i, p->GetAsString());
  }
}
