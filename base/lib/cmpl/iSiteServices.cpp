/*
 * Turns class identifiers into working objects through the application context's object factory.
 * The Execute methods request an object per call, run it and keep no reference, while the helper
 * list holds its objects for later access by index. A missing class and a missing interface raise
 * different exceptions.
 */
#include "iSiteServices.h"

#include "iGenericsCollectionsFactory.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uZvObjects.h"

IRef<IInterface> ZvCreateClassObject(const TGUID& AClassID) {
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  // No factory and a factory that answers nil end in the same exception, so callers never receive
  // nil.
  IRef<IInterface> object = factory ? factory->CreateObject(AClassID) : nullptr;
  if (!object) throw ESimpleIOC_HaveNotBeenRegistered(Format(SSimpleIOCHaveNotBeenRegistered, {ZRLGuid::ToString(AClassID)}));
  return object;
}

namespace {

template <class I>
IRef<I> CastClassObject(const IRef<IInterface>& AObject) {
  IRef<I> result = Supports<I>(AObject);
  if (!result) throw EIntfCastError(u"Interface not supported");
  return result;
}

}  // namespace

void CFxCustomerPortalSendWizard::Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext,
                                          const TZvCustomerPortalSendWizardData& AData) {
  CastClassObject<IZvCustomerPortalSendWizard>(ZvCreateClassObject(ZvCustomerPortalSendWizardCLSID))
      ->Execute(AParent, AContext, AData);
}

void CFxSumFieldsEditor::Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext,
                                 const TZvSumFieldsEditorData& AData) {
  CastClassObject<IZvSumFieldsEditor>(ZvCreateClassObject(ZvSumFieldsEditorCLSID))->Execute(AParent, AContext, AData);
}

TZvBitmapIds ZvCreateBitmapIds(std::initializer_list<TGUID> AIds) {
  // Slots beyond the given identifiers keep this empty value: with two identifiers, only slots 0
  // and 1 are written.
  TZvBitmapIds ids{};
  if (AIds.size() > ids.size()) throw ERangeError(u"Range check error");
  size_t i = 0;
  for (const TGUID& id : AIds) ids[i++] = id;
  return ids;
}

TZvWDRHelperList::TZvWDRHelperList() : fWDRHelperList(CFxCollectionsFactory<IRef<IInterface>>::NewList()) {}

IRef<IZvWDRHelperInit> TZvWDRHelperList::Add(const TGUID& AWDRCLSID) {
  IRef<IZvWDRHelperInit> helper = CastClassObject<IZvWDRHelperInit>(ZvCreateClassObject(AWDRCLSID));
  // Reached only after creation and cast succeed, so a failed Add leaves the list unchanged.
  fWDRHelperList->Add(IRef<IInterface>(helper));
  return helper;
}

IRef<IZvWDRHelper> TZvWDRHelperList::GetItem(int AIndex) {
  // Unlike Add, an object lacking this interface yields nil here, not an exception.
  return Supports<IZvWDRHelper>(fWDRHelperList->GetItem(AIndex));
}
