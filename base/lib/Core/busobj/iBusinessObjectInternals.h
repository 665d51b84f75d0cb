// Interfaces a business object answers to the framework's own parts: the
// state setter without notification, and the notifications it receives as
// the client of the monikers and moniker collections it owns.
#pragma once

#include "Core.Types.h"
#include "iBusinessObjects.h"

class TObject;

struct IZvBusinessObjectSetterState : public virtual IInterface {
  static constexpr TGUID IID{0x767163FB, 0xF709, 0x4A6E, {0x96, 0xD4, 0x4C, 0x31, 0x9F, 0xB3, 0xA2, 0xD0}};
  virtual void SetStateWithoutNotification(TZvBusinessObjectStates AState) = 0;
};

// What an owned collection or moniker tells its owner. The sender is the
// collection (or moniker) itself; a bound or unbound item is the one at the
// collection's last-sender index. Change codes 1 to 3 mark the owner
// changed; others are not the owner's concern.
struct IZvBusinessMonikerClient : public virtual IInterface {
  static constexpr TGUID IID{0x53671243, 0x3AAE, 0x4A88, {0xA7, 0xA4, 0xEB, 0xB8, 0x89, 0xAB, 0x1A, 0x13}};
  virtual void CollectionItemBound(TObject* ASender) = 0;
  virtual void CollectionItemUnbound(TObject* ASender) = 0;
  virtual void MonikerChanged(TObject* ASender, int32_t ACode) = 0;
  virtual void MonikerClientHookA(TObject* ASender, int32_t ACode) = 0;
  virtual void MonikerClientHookB(TObject* ASender, int32_t ACode) = 0;
};

// Adds the class's default fast-search fields to a fast-search definition
// (the definition asked for its add-field service).
struct IZvFastSearchSupport : public virtual IInterface {
  static constexpr TGUID IID{0x86F0E46C, 0x4E83, 0x454A, {0xB1, 0xF5, 0x11, 0xEC, 0x61, 0x68, 0xFC, 0xAC}};
  virtual void AddFastSearchFields(const IRef<IInterface>& ADefinition) = 0;
};
