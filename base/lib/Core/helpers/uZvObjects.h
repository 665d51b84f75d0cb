// Base objects of the business layer: reference-counted objects that can
// hold themselves alive and hand out the object behind their interfaces.
#pragma once

#include <memory>

#include "iAppContext.h"
#include "iZvObjects.h"

// Keeps one interface reference alive for as long as the holder exists.
class TZvInterfaceHolder : public TObject {
 public:
  explicit TZvInterfaceHolder(IRef<IInterface> AInterface) : fInterface(std::move(AInterface)) {}
  const IRef<IInterface>& GetInterface() const { return fInterface; }

 private:
  IRef<IInterface> fInterface;
};

// The hold shared by the three base objects. Hold puts a new holder in
// place before the old one goes, so holding twice still adds exactly one
// reference; Unhold empties the field before it frees the holder, since
// freeing it may destroy the object.
class TZvHoldSupport {
 protected:
  void DoHold(IZvHeldObject* self) {
    auto fresh = std::make_unique<TZvInterfaceHolder>(IRef<IInterface>(self));
    std::unique_ptr<TZvInterfaceHolder> previous = std::move(fHolder);
    fHolder = std::move(fresh);
    previous.reset();
  }
  void DoUnhold() {
    std::unique_ptr<TZvInterfaceHolder> h = std::move(fHolder);
    h.reset();  // may destroy the object; nothing touches it afterwards
  }
  bool IsHeld() const { return fHolder != nullptr; }

 private:
  std::unique_ptr<TZvInterfaceHolder> fHolder;
};

// Answers the identity queries of IZvHeldObject and IZvInstance (and of
// IZvCOMObject where the object has it).
HRESULT ZvQueryBaseInterfaces(TObject* self, const TGUID& iid, void** obj);

class TZvInterfacedObject : public TZRLInterfacedObject,
                            public virtual IZvHeldObject,
                            public virtual IZvInstance,
                            protected TZvHoldSupport {
 public:
  void Hold() override { DoHold(this); }
  void Unhold() override { DoUnhold(); }
  TObject* GetInstance() override { return this; }
  bool Held() const { return IsHeld(); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return ZvQueryBaseInterfaces(this, iid, obj); }
};

// The same over the base object that is connected to an application context.
class TZvInterfacedObject2 : public TZRLInterfacedObject2,
                             public virtual IZvHeldObject,
                             public virtual IZvInstance,
                             protected TZvHoldSupport {
 public:
  void Hold() override { DoHold(this); }
  void Unhold() override { DoUnhold(); }
  TObject* GetInstance() override { return this; }
  bool Held() const { return IsHeld(); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    HRESULT r = ZvQueryBaseInterfaces(this, iid, obj);
    return r == S_OK ? r : TZRLInterfacedObject2::QueryInterface(iid, obj);
  }
};

// A business object: answers the class ID of its COM class as well.
class TZvCOMObject : public TZvInterfacedObject, public virtual IZvCOMObject {
 public:
  explicit TZvCOMObject(const TGUID& classID = TGUID{}) : fClassID(classID) {}
  TGUID GetCOMCLSID() override { return fClassID; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return ObjQueryInterface(iid, obj); }
  void AfterConstruction() override {
    TZvInterfacedObject::AfterConstruction();
    Initialize();
  }

  // Runs once right after construction; descendants call the inherited
  // one first.
  virtual void Initialize() {}
  // The object's own interfaces (IUnknown's identifier included);
  // descendants add theirs and fall back to the inherited answer.
  virtual HRESULT ObjQueryInterface(const TGUID& iid, void** obj);

 private:
  TGUID fClassID;
};

// ---------------------------------------------------------------------------
// COM class factories of business-object classes

#include "uComObj.h"

// The application context's object factory and class-object service (no
// implementation in this module): registers a class by ID and remote mode,
// answering a registration number, and takes that number back to complete
// it; creates a new object of a class ID (nil when it knows none).
struct IZvObjectFactoryACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x87AC64E0, 0x87FF, 0x4CA5, {0xB8, 0x1C, 0xAD, 0x49, 0x49, 0x42, 0x70, 0x3D}};
  virtual int32_t RegisterClassObject(const TGUID& AClassID, TZvComObjectRemote ARemote) = 0;
  virtual void ActivateClassObject(int32_t ARegistration) = 0;
  // Services that only register classes answer nil.
  virtual IRef<IInterface> CreateObject(const TGUID& AClassID) { return nullptr; }
};

class TZvRemotableComObjectFactory : public TComObjectFactory {
 public:
  // Internal class, empty description, local.
  TZvRemotableComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID);
  TZvRemotableComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID,
                               const UnicodeString& ClassName, const UnicodeString& Description,
                               TClassInstancing Instancing, TZvComObjectRemote ARemote);
  TZvComObjectRemote Remote() const { return fRemote; }
  // Registers the class with the application context's class-object
  // service; any failure becomes the framework error 1714.
  void RegisterZelvoClassObject() override;

 private:
  TZvComObjectRemote fRemote;
};

class TZvComObjectFactory : public TZvRemotableComObjectFactory {
 public:
  using TZvRemotableComObjectFactory::TZvRemotableComObjectFactory;
  // The standard entries (not for internal classes), then the framework's
  // class descriptor (for every class).
  void UpdateRegistry(bool Register) override;
  virtual void UpdateRepository(bool Register);
};
