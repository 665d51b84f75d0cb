#include "uZvObjects.h"

HRESULT ZvQueryBaseInterfaces(TObject* self, const TGUID& iid, void** obj) {
  if (!obj) return E_NOINTERFACE;
  *obj = nullptr;
  IInterface* found = nullptr;
  if (iid == IZvHeldObject::IID) {
    if (auto* p = dynamic_cast<IZvHeldObject*>(self)) found = p;
  } else if (iid == IZvInstance::IID) {
    if (auto* p = dynamic_cast<IZvInstance*>(self)) found = p;
  } else if (iid == IZvCOMObject::IID) {
    if (auto* p = dynamic_cast<IZvCOMObject*>(self)) found = p;
  }
  if (!found) return E_NOINTERFACE;
  found->_AddRef();
  // The pointer handed out is the one of the asked interface.
  if (iid == IZvHeldObject::IID)
    *obj = dynamic_cast<IZvHeldObject*>(self);
  else if (iid == IZvInstance::IID)
    *obj = dynamic_cast<IZvInstance*>(self);
  else
    *obj = dynamic_cast<IZvCOMObject*>(self);
  return S_OK;
}

HRESULT TZvCOMObject::ObjQueryInterface(const TGUID& iid, void** obj) {
  if (iid == IID_IUnknown && obj) {
    IInterface* self = this;
    self->_AddRef();
    *obj = self;
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// Factories

#include "iAppContext.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZRLZelvoEnv.h"
#include "uError.h"
#include "uRepObj.h"

TZvRemotableComObjectFactory::TZvRemotableComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass,
                                                           const TGUID& ClassID)
    : TZvRemotableComObjectFactory(ComServer, ComClass, ClassID, ComClass.ClassName, UnicodeString(), ciInternal,
                                   corLocal) {}

TZvRemotableComObjectFactory::TZvRemotableComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass,
                                                           const TGUID& ClassID, const UnicodeString& ClassName,
                                                           const UnicodeString& Description,
                                                           TClassInstancing Instancing, TZvComObjectRemote ARemote)
    : TComObjectFactory(ComServer, ComClass, ClassID, ClassName, Description, Instancing, tmSingle), fRemote(ARemote) {}

void TZvRemotableComObjectFactory::RegisterZelvoClassObject() {
  try {
    auto service = ZvGetExtension<IZvObjectFactoryACe>(AppContext());
    int32_t registration = service->RegisterClassObject(FClassID, fRemote);
    ZvGetExtension<IZvObjectFactoryACe>(AppContext())->ActivateClassObject(registration);
  } catch (const std::exception& e) {
    throw ZvError(e, 1714, Format(u"Selhala registrace třídy %s.\r\n%s", {FClassName, ExceptionMessage(e)}), esFatal);
  }
}

void TZvComObjectFactory::UpdateRegistry(bool Register) {
  TComObjectFactory::UpdateRegistry(Register);
  UpdateRepository(Register);
}

void TZvComObjectFactory::UpdateRepository(bool Register) {
  UnicodeString file = FComServer ? FComServer->GetServerFileName() : UnicodeString();
  if (ZRLString::IsBlank(file)) return;
  TZvClassDescriptor d(AppContext());
  if (Register) {
    d.BeginRepository();
    TZvScopeExit atEnd([&] { d.EndRepository(); });
    if (d.Open(FClassID, toWriteOnly)) {
      d.BeginUpdate();
      d.Name = FClassName.empty() ? FComClass.ClassName : FClassName;
      d.Description = FDescription.empty() ? d.Name : FDescription;
      d.SetRelativePath(ZRLZelvoEnv::ZRLPackagePath(), file);
      d.Remote = Remote();
      d.EndUpdate();
    }
  } else {
    d.Delete(FClassID);
  }
}
