// Base objects of the business layer: reference-counted objects that can
// hold themselves alive and hand out the object behind their interfaces.
#pragma once

#include <memory>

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

class TZvInterfacedObject : public TInterfacedObject, public IZvHeldObject, public IZvInstance, protected TZvHoldSupport {
 public:
  void Hold() override { DoHold(this); }
  void Unhold() override { DoUnhold(); }
  TObject* GetInstance() override { return this; }
  bool Held() const { return IsHeld(); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return ZvQueryBaseInterfaces(this, iid, obj); }
};

// A business object: answers the class ID of its COM class as well.
class TZvCOMObject : public TZvInterfacedObject, public IZvCOMObject {
 public:
  explicit TZvCOMObject(const TGUID& classID = TGUID{}) : fClassID(classID) {}
  TGUID GetCOMCLSID() override { return fClassID; }

 private:
  TGUID fClassID;
};
