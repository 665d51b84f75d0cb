// Script hooks: the engine of the object's class script, the per-class
// cache of which hooks the script defines, the argument arrays and the
// callers of single hooks. A hook runs only when the script defines it;
// what a script raises is not caught.
#include "uBusObj.h"

#include "uBOFieldRollParams.h"

#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uParams.h"

using THookQuery = bool (IZvBusinessObjectHasScriptCache::*)(const IRef<IZvBusinessObjectHasScript>&);

IRef<IZvBusinessObjectHasScript> TZvCustomBusinessObject::SelfHasScript() {
  return IRef<IZvBusinessObjectHasScript>(static_cast<IZvBusinessObjectHasScript*>(this));
}

IRef<IZvBusinessObjectHasScriptCache> TZvCustomBusinessObject::GetHasScriptCache() {
  if (fScriptingEngine && !fHasScriptCache) {
    if (IRef<IZvObjectSpace> os = GetObjectSpace()) {
      fHasScriptCache = os->GetHasScriptCache(GetCOMCLSID());
      AssertCondition(static_cast<bool>(fHasScriptCache));
    } else {
      fHasScriptCache =
          ZvBusinessObjectServices()->NewAs<IZvBusinessObjectHasScriptCache>(u"BusinessObjectHasScriptCache");
    }
  }
  return fScriptingEngine ? fHasScriptCache : nullptr;
}

bool TZvCustomBusinessObject::HookCache(THookQuery AQuery) {
  if (!fScriptingEngine) return false;
  IRef<IZvBusinessObjectHasScriptCache> cache = GetHasScriptCache();
  return cache && ((*cache).*AQuery)(SelfHasScript());
}

bool TZvCustomBusinessObject::HasScript(const UnicodeString& AHookName) {
  return fScriptingEngine && fScriptingEngine->HasScript(skBusinessObject, fPackedClsid, AHookName);
}

Variant TZvCustomBusinessObject::CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) {
  if (!fScriptingEngine) return Variant(0);
  return fScriptingEngine->CreateScriptingArgs(AArgs);
}

Variant TZvCustomBusinessObject::RunHook(const UnicodeString& AHookName, Variant AArgs) {
  return fScriptingEngine->Run(skBusinessObject, fPackedClsid, AHookName, AArgs);
}

void TZvCustomBusinessObject::RunHookVar(const UnicodeString& AHookName, Variant& AArgs) {
  fScriptingEngine->Run1(skBusinessObject, fPackedClsid, AHookName, AArgs);
  AArgs = CFxVariant::DeleteFirstFromArray(AArgs);
}

void TZvCustomBusinessObject::RunHookSelf(const UnicodeString& AHookName) {
  RunHook(AHookName, CreateScriptingArgs({static_cast<const TObject*>(this)}));
}

bool TZvCustomBusinessObject::HasScript__AfterSetFieldValue() {
  return HookCache(&IZvBusinessObjectHasScriptCache::Has_AfterSetFieldValue_Hook);
}

bool TZvCustomBusinessObject::HasScript_AfterSetFieldValue() {
  if (ZvHasState(FInternalState, osLoading) || ZvHasState(FInternalState, osReplicating)) return false;
  return HookCache(&IZvBusinessObjectHasScriptCache::HasAfterSetFieldValue_Hook);
}

bool TZvCustomBusinessObject::Run_GetFieldRollInfo_Hook(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask,
                                                        bool AResult) {
  if (!HookCache(&IZvBusinessObjectHasScriptCache::Has_GetFieldRollInfo_Hook)) return AResult;
  Variant args = CreateScriptingArgs(
      {static_cast<const TObject*>(this), AFieldCode, ZRLGuid::Pack(ARollCLSID), ARollMask, AResult});
  RunHookVar(u"_GetFieldRollInfo_Hook", args);
  ARollCLSID = ZRLGuid::Unpack(args.GetElement(1).AsString());
  ARollMask = args.GetElement(2).AsInteger();
  return args.GetElement(3).AsBoolean();
}

namespace {

// A hook of (field code, AResult) whose result comes back as element 1.
bool FieldAnswer(TZvCustomBusinessObject& O, bool AAsk, const char16_t* AHook, int32_t ACode, bool AResult) {
  if (!AAsk) return AResult;
  Variant args = O.CreateScriptingArgs({static_cast<const TObject*>(&O), ACode, AResult});
  O.RunHookVar(AHook, args);
  return args.GetElement(1).AsBoolean();
}

}  // namespace

bool TZvCustomBusinessObject::Run_CanModifyField_Hook(int32_t AFieldCode) {
  return FieldAnswer(*this, HookCache(&IZvBusinessObjectHasScriptCache::Has_CanModifyField_Hook),
                     u"_CanModifyField_Hook", AFieldCode, true);
}

bool TZvCustomBusinessObject::Run_CanUpdateField_Hook(int32_t AFieldCode) {
  return FieldAnswer(*this, HasScript(u"_CanUpdateField_Hook"), u"_CanUpdateField_Hook", AFieldCode, true);
}

bool TZvCustomBusinessObject::Run_CanShowField_Hook(int32_t AFieldCode) {
  return FieldAnswer(*this, HasScript(u"_CanShowField_Hook"), u"_CanShowField_Hook", AFieldCode, true);
}

bool TZvCustomBusinessObject::Run_GetFieldRollForcedField_Hook(int32_t AFieldCode) {
  return FieldAnswer(*this, HookCache(&IZvBusinessObjectHasScriptCache::Has_GetFieldRollForcedField_Hook),
                     u"_GetFieldRollForcedField_Hook", AFieldCode, false);
}

void TZvCustomBusinessObject::Run_FillRollInitParams_Hook(int32_t AFieldCode, TZvBOFieldRollParams& AParams) {
  if (!HookCache(&IZvBusinessObjectHasScriptCache::Has_FillRollInitParams_Hook)) return;
  AParams.SetRelatedFilter();
  RunHook(u"_FillRollInitParams_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), AFieldCode,
                                                            static_cast<const TObject*>(AParams.Params())}));
}

void TZvCustomBusinessObject::RunCompleteRollValidateParams_Hook(int32_t AFieldCode, TZvBOFieldRollParams& AParams) {
  if (!HookCache(&IZvBusinessObjectHasScriptCache::HasCompleteRollValidateParams_Hook)) return;
  AParams.SetRelatedFilter();
  RunHook(u"CompleteRollValidateParams_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), AFieldCode,
                                                                   static_cast<const TObject*>(AParams.Params())}));
}

bool TZvCustomBusinessObject::Run_AllowDateValidate_PostHook(int32_t AFieldCode, bool AResult) {
  return FieldAnswer(*this, HookCache(&IZvBusinessObjectHasScriptCache::Has_AllowDateValidate_PostHook),
                     u"_AllowDateValidate_PostHook", AFieldCode, AResult);
}

bool TZvCustomBusinessObject::Run_FieldValidate_PostHook(int32_t AFieldCode, bool AResult) {
  return FieldAnswer(*this, HookCache(&IZvBusinessObjectHasScriptCache::Has_FieldValidate_PostHook),
                     u"_FieldValidate_PostHook", AFieldCode, AResult);
}

void TZvCustomBusinessObject::RunAfterRollValidate_Hook(int32_t AFieldCode, bool AResult, TZvParameters* AParams,
                                                        int32_t AType) {
  if (!HookCache(&IZvBusinessObjectHasScriptCache::HasAfterRollValidate_Hook)) return;
  RunHook(u"AfterRollValidate_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), AFieldCode, AResult,
                                                          static_cast<const TObject*>(AParams), AType}));
}

void TZvCustomBusinessObject::RunAfterConnectToObjectSpace_Hook() {
  if (HookCache(&IZvBusinessObjectHasScriptCache::HasAfterConnectToObjectSpace_Hook))
    RunHookSelf(u"AfterConnectToObjectSpace_Hook");
}

void TZvCustomBusinessObject::RunCreate_Hook() {
  if (HookCache(&IZvBusinessObjectHasScriptCache::HasCreate_Hook)) RunHookSelf(u"Create_Hook");
}

void TZvCustomBusinessObject::DoAfterSave() {
  RunProfiled(u"AfterSave", [&] { AfterSave(); });
  if (HookCache(&IZvBusinessObjectHasScriptCache::HasAfterSave_Hook)) RunHookSelf(u"AfterSave_Hook");
}

void TZvCustomBusinessObject::DoAfterDelete() {
  RunProfiled(u"AfterDelete", [&] { AfterDelete(); });
  if (HasScript(u"AfterDelete_Hook")) RunHookSelf(u"AfterDelete_Hook");
}

void TZvCustomBusinessObject::AfterSave() {
  if (IRef<IZvObjectSpace> os = GetObjectSpace())
    if (IRef<IZvObjectSpaceCache> c = os->GetCache()) c->NotifyBOChange(IRef<IZvBusinessObject>(this));
}

void TZvCustomBusinessObject::AfterDelete() { AfterSave(); }
