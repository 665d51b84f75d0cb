// Numbered actions of a business object's persist class: object and class
// actions as backend operations that a caller may batch, the loads of owned
// collections (the columns built from the row class's keys), and persist
// actions read at once into a text, a list of texts or a list of rows.
#include "uBusObj.h"

#include "Backend.Db.h"
#include "Backend.Op.h"
#include "Lists.h"
#include "iKeysDefinition.h"
#include "iPersistActions.h"
#include "uKeysDefinition.h"
#include "uRowBuffer.h"

namespace {

// The caller's procedure of a result, as a procedure of the entity that is
// to receive it. Only values are captured: the result and the procedure.
TEntityProcRef ActionResultToEntityProc(const TActionResult& AResult, const TZvActionResultProc& AProc) {
  return [AResult, AProc](const IRef<IEntity>& AEntity) { AProc(AResult, AEntity); };
}

// The action's input columns: one per parameter, then "@{FIELDS}".
void PutCollectionLoadParams(TZvInputRowBuffer& ABuffer, TZvParameters* AParams, const UnicodeString& AFields) {
  ABuffer.NewFromParams(AParams);
  ABuffer.NewStrData(u"@{FIELDS}", AFields);
}

// Releases a persist action on every way out of a reader.
struct TPersistActionRelease {
  IRef<IZvPersistAction> Action;
  ~TPersistActionRelease() {
    if (Action) Action->ReleaseAction();
  }
};

}  // namespace

TOp<TEntityProcRef> TZvCustomBusinessObject::CreateObjectActionOp(int32_t ACode, const TZvActionResultProc& AProc) {
  return CreateObjectActionOp(ACode, nullptr, AProc);
}

TOp<TEntityProcRef> TZvCustomBusinessObject::CreateObjectActionOp(
    int32_t ACode, const std::function<void(TZvInputRowBuffer&)>& ASetParams, const TZvActionResultProc& AProc) {
  TActionItem item = TActionItem::Create(GetPersistCLSID(), ACode, true);
  if (ASetParams) item.WithParams(ASetParams);
  item.ObjId = Maybe::Just(GetOID());
  const TZvActionResultProc proc = AProc;
  return Op::Map(Op::ExecuteAction(item),
                 [proc](const TActionResult& R) { return ActionResultToEntityProc(R, proc); });
}

TOp<TActionResult> TZvCustomBusinessObject::CreateLoadCollectionOp(const UnicodeString& AObjId, int32_t AFieldCode) {
  std::unique_ptr<TZvParameters> params = std::make_unique<TZvParameters>();
  FillCollectionLoadParams(AFieldCode, params.get());
  const int32_t base = GetCollectionFillActionCode(AFieldCode);
  PZvBusinessFieldDescRecord d = GetFieldDesc(AFieldCode);
  AssertCondition(d && ZvHasFieldKind(d->Kind, fkObjectCollection) && ZvHasFieldKind(d->Kind, fkOwned));
  IRef<IZvKeysDefinition> keys = CfxKeysDefinitionFactory::New(d->CLSID, nullptr, GetObjectSpace());
  int32_t action = 0;
  UnicodeString fields;
  BuildCollectionKeyFields(keys, base, action, fields);
  TActionItem item = TActionItem::Create(GetPersistCLSID(), action, true);
  item.WithParams([&](TZvInputRowBuffer& B) { PutCollectionLoadParams(B, params.get(), fields); });
  item.ObjId = Maybe::Just(AObjId);
  return Op::ExecuteAction(item);
}

TOp<TEntityProcRef> TZvCustomBusinessObject::CreateLoadCollectionOp(const UnicodeString& AObjId, int32_t AFieldCode,
                                                                    const TZvActionResultProc& AProc) {
  const TZvActionResultProc proc = AProc;
  return Op::Map(CreateLoadCollectionOp(AObjId, AFieldCode),
                 [proc](const TActionResult& R) { return ActionResultToEntityProc(R, proc); });
}

IRef<IZvPersistAction> TZvCustomBusinessObject::LoadCollectionMonikerPsa(
    int32_t AFldCode, const IRef<IZvBusinessMonikerCollection>& ACollection) {
  AssertCondition(static_cast<bool>(ACollection));
  std::unique_ptr<TZvParameters> params = std::make_unique<TZvParameters>();
  FillCollectionLoadParams(AFldCode, params.get());
  const int32_t base = GetCollectionFillActionCode(AFldCode);
  int32_t action = 0;
  UnicodeString fields;
  BuildCollectionKeyFields(ACollection->GetKeysDefinition(), base, action, fields);
  IRef<IZvPersistAction> a = GetClassServices()->GetFastObjectAction(action, GetOID(), true);
  PutCollectionLoadParams(*a->GetInputParams(), params.get(), fields);
  return a;
}

// ---------------------------------------------------------------------------
// Readers

bool TZvCustomBusinessObject::ReadAction(bool AObjectAction, int32_t AAction, TZvParameters* AParams,
                                         const std::function<bool(TZvCustomRowBuffer&)>& ARow) {
  TPersistActionRelease held;
  held.Action = AObjectAction ? GetClassServices()->GetFastObjectAction(AAction, GetOID(), true)
                              : GetClassServices()->GetFastClassAction(AAction, true);
  if (AParams) held.Action->GetInputParams()->NewFromParams(AParams);
  held.Action->Execute(true);
  bool any = false;
  while (held.Action->ReadLine()) {
    any = true;
    if (!ARow(*held.Action->GetReadBuffer())) break;
  }
  return any;
}

bool TZvCustomBusinessObject::GetStringFromObjectAction(int32_t AAction, TZvParameters* AParams,
                                                        UnicodeString& AString) {
  AString.clear();
  return ReadAction(true, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    AString = B.GetDataAsString(0);
    return false;
  });
}

bool TZvCustomBusinessObject::GetStringFromClassAction(int32_t AAction, TZvParameters* AParams,
                                                       UnicodeString& AString) {
  AString.clear();
  return ReadAction(false, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    AString = B.GetDataAsString(0);
    return false;
  });
}

bool TZvCustomBusinessObject::LoadStringsFromObjectAction(int32_t AAction, TZvParameters* AParams,
                                                          TStrings* AStrings) {
  AStrings->Clear();
  return ReadAction(true, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    AStrings->Add(B.GetDataAsString(0));
    return true;
  });
}

bool TZvCustomBusinessObject::LoadStringsFromObjectAction(int32_t AAction, TZvParameters* AParams,
                                                          const IRef<IZvStrings<TVoid>>& AStrings) {
  AStrings->Clear();
  return ReadAction(true, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    AStrings->Add(B.GetDataAsString(0));
    return true;
  });
}

bool TZvCustomBusinessObject::LoadStringsFromClassAction(int32_t AAction, TZvParameters* AParams,
                                                         TStrings* AStrings) {
  AStrings->Clear();
  return ReadAction(false, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    AStrings->Add(B.GetDataAsString(0));
    return true;
  });
}

bool TZvCustomBusinessObject::LoadParamsListFromObjectAction(TZvParameters* AParamsList, int32_t AAction,
                                                             TZvParameters* AParams) {
  AParamsList->Clear();
  return ReadAction(true, AAction, AParams, [&](TZvCustomRowBuffer& B) {
    std::unique_ptr<TZvParameters> row = std::make_unique<TZvParameters>();
    CFxBufferFunc::CreateParametersFromRowBuffer(&B, row.get());
    AParamsList->Add(row.release());
    return true;
  });
}
