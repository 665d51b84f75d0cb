/*
 * Implements variants that share ownership of an object through a counted record. A value carries
 * the instance address in its first data slot and the record in its second. Copying and clearing
 * values moves the count, and the clear that brings the deciding count to zero runs Drop, which
 * disposes of the instance and then the record. For a component, a guard listens for its free
 * notification and tells the record when somebody else destroys it. Records can be chained into
 * groups, where the count of the last one decides. Without uVariantARC_Initialize callers get
 * plain object handles instead.
 */
#include "uVariantARC.h"

#include <atomic>
#include <memory>

#include "iScriptingContext.h"
#include "iZRLSystem.h"
#include "uLogs.h"
#include "uObjectHandles.h"

namespace {

// Read once for each new record in TARCInfo::New; being atomic, it can be installed while script
// threads create records.
std::atomic<TARCLogCallstackSource> gLogCallstackSource{nullptr};

TZvCustomLog* ARCLog() { return ZvLogByName(u"ARCScripting"); }

// Texts built only when the log takes them.
void LogLine(TZvFineLogLevel ALevel, const std::function<UnicodeString()>& AText) {
  // Logging also runs inside destructors and free notifications, where an escaping exception would
  // break the teardown, so failures end here.
  try {
    CFxLog::Log(ARCLog(), ALevel, AText);
  } catch (...) {
  }
}

UnicodeString AddressText(NativeInt AAddress) { return IntToHex(static_cast<uint64_t>(AAddress), 8); }

// A plain object is deleted; an interfaced one already being destroyed is
// past any freeing, and any other lives by its count (see TARCData::New).
void DefaultFree(TObject* AInstance) {
  // An interfaced object with a count of zero has no holder left to release it, so it falls
  // through to the delete.
  if (auto* intf = dynamic_cast<TInterfacedObject*>(AInstance))
    if (intf->Destroying() || intf->RefCount() != 0) return;
  delete AInstance;
}

class TARCDataVariantType : public TCustomVariantType {
 public:
  void Copy(Variant& Dest, const Variant& Source) override {
    // Both values now point at the same record; the increment also reaches the records of its
    // group.
    SetData(Dest, Data1(Source), Data2(Source));
    InfoOf(Source)->IncRefCounter();
  }

  void Clear(Variant& V) override {
    // The record is read before the variant is emptied, and the variant is emptied before anything
    // is freed, so a free procedure or observer that reaches this value again finds it already
    // cleared.
    PARCInfo info = InfoOf(V);
    SimplisticClear(V);
    if (!info) return;
    try {
      info->DecRefCounter();
      // Example: a member with its own count 1 in a group counted 3 goes to 0 and 2. The group
      // lives on, so only the member's record is dropped and its object is not freed.
      if (info->RefCount() == 0)
        TARCInfo::Drop(info);
      else if (info->fRefCounter == 0 && info->fGroupInfo)
        TARCInfo::DropInfo(info);
    } catch (...) {
      // Clearing a value never fails; the free procedure's and observers'
      // failures are already swallowed where they run.
    }
  }

  void CastTo(Variant& Dest, const Variant& Source, TVarType AVarType) override {
    if (Source.VarType() != VarType()) RaiseCastError(Source, AVarType);
    // An instance freed by somebody else raises here, before a handle is requested for its dead
    // address.
    TARCData::CheckValid(Source);
    if (AVarType != varInt64) throw EVariantARCUnsupportedCastTo(Format(SVariantARCUnsupportedCastTo, {AVarType}));
    Dest = Variant(TZvObjectHandles::HandleOf(InfoOf(Source)->Instance()));
  }

  bool CompareOp(const Variant& Left, const Variant& Right, TVarOp Operator) override {
    // Operands are compared for identity, so ordering and arithmetic raise.
    if (Operator != opCmpEQ && Operator != opCmpNE) RaiseInvalidOp();
    const bool equal = Operand(Left) == Operand(Right);
    return Operator == opCmpEQ ? equal : !equal;
  }

  bool LeftPromotion(const Variant& V, TVarOp, TVarType& RequiredVarType) override { return Takes(V, RequiredVarType); }
  bool RightPromotion(const Variant& V, TVarOp, TVarType& RequiredVarType) override {
    return Takes(V, RequiredVarType);
  }

  PARCInfo InfoOf(const Variant& V) const { return static_cast<PARCInfo>(Data2(V)); }
  // A value over the record, which holds its one reference.
  Variant Make(PARCInfo AInfo) const {
    // TARCInfo::New starts the count at 1, and that one belongs to this value, so nothing is
    // incremented here.
    Variant v;
    SetData(v, AInfo->fInstance, AInfo);
    return v;
  }

 private:
  bool Takes(const Variant& V, TVarType& ARequired) const {
    if (V.VarType() != VarType() && V.VarType() != varByte) return false;
    // The operand's own type is requested, so an ARC value or a byte reaches Operand unconverted.
    ARequired = V.VarType();
    return true;
  }
  // An ARC value compares by its instance's address, a byte by its value
  // (so a comparison with 0 asks whether there is an instance).
  int64_t Operand(const Variant& V) const {
    if (V.VarType() == VarType()) return static_cast<int64_t>(Data1(V));
    if (V.VarType() == varByte) return V.AsInt64();
    RaiseInvalidOp();
  }
};

// Created by uVariantARC_Initialize; null means there is no ARC kind, and TARCData tests for that
// before using it.
TARCDataVariantType* gVariantType = nullptr;

// ---------------------------------------------------------------------------
// Component guard

UnicodeString ComponentText(const TComponent* AComponent) {
  if (!AComponent) return u"nil";
  return Format(u"instance %0:s of type %1:s",
                {AddressText(reinterpret_cast<NativeInt>(AComponent)), AComponent->ClassName()});
}

void GuardLog(const std::function<UnicodeString()>& AText) { LogLine(llSeriousText, AText); }

bool ARCGuardIsOwned(const TARCGuardComponent* AGuard) { return AGuard->IsOwned(); }

// Null for an instance that is not a component, so users of fARCGuard must test it.
TARCGuardComponent* ARCGuardFor(TObject* AInstance, PARCInfo AInfo) {
  auto* component = dynamic_cast<TComponent*>(AInstance);
  return component ? new TARCGuardComponent(component, AInfo) : nullptr;
}

void ARCGuardFree(TARCGuardComponent* AGuard) { AGuard->Free(); }

bool ARCIsCollectionItem(TObject* AInstance) { return dynamic_cast<TCollectionItem*>(AInstance) != nullptr; }

}  // namespace

TARCGuardComponent::TARCGuardComponent(TComponent* AGuardedComponent, PARCInfo ARCInfo)
    : TComponent(nullptr), fARCInfo(nullptr), fGuardedComponent(AGuardedComponent) {
  // Registers for the component's opRemove notification. The guard is created without an owner, so
  // until that notification the record is responsible for freeing it.
  fGuardedComponent->FreeNotification(this);
  fARCInfo = ARCInfo;
  GuardLog([this] { return Format(u"create guard for %0:s", {ComponentText(fGuardedComponent)}); });
}

TARCGuardComponent::~TARCGuardComponent() {
  GuardLog([this] { return Format(u"guard destroyed %0:s", {ComponentText(this)}); });
}

bool TARCGuardComponent::IsOwned() const {
  if (fGuardedComponent->Owner()) return true;
  return fGuardedComponent->HasParent() && fGuardedComponent->GetParentComponent() != nullptr;
}

void TARCGuardComponent::Notification(TComponent* AComponent, TOperation Operation) {
  GuardLog([&] {
    return Format(u"guard notification for %0:s, operation %1:s",
                  {ComponentText(AComponent), UnicodeString(Operation == opInsert ? u"opInsert" : u"opRemove")});
  });
  TComponent::Notification(AComponent, Operation);
  // Only the removal of the watched component matters, and only while a record is attached.
  // FreeInstance detaches the record first, so ARC's own free is not taken for somebody else's.
  if (Operation != opRemove || AComponent != fGuardedComponent || !fARCInfo) return;
  PARCInfo info = fARCInfo;
  // Cut before the call, because ReleasedByARCGuard may delete the record.
  fARCInfo = nullptr;
  TARCInfo::ReleasedByARCGuard(info, AComponent);
  // Freed together with the dying component.
  AComponent->InsertComponent(this);
  GuardLog([&] { return Format(u"guard notified of freeing %0:s", {ComponentText(AComponent)}); });
}

// ---------------------------------------------------------------------------
// Observers

TARCObserver::TARCObserver(TARCObservers* AOwner, TARCObserverNotify AOnNotify)
    : fOwner(AOwner), fOnNotify(std::move(AOnNotify)) {}

TARCObserver::~TARCObserver() = default;

void TARCObserver::Detach() {
  if (TARCObservers* owner = fOwner) owner->Detach(this);
}

TARCObservers::~TARCObservers() {
  std::vector<IRef<TARCObserver>> observers = std::move(fObservers);
  // Observers still held by callers outlive the list; with the back pointer cleared, their later
  // Detach does nothing.
  for (auto& o : observers) o->fOwner = nullptr;
}

IRef<TARCObserver> TARCObservers::New(TARCObserverNotify AOnNotify) {
  IRef<TARCObserver> o = MakeObj<TARCObserver>(nullptr, std::move(AOnNotify));
  Attach(o.get());
  return o;
}

// Attaching the same observer twice keeps one entry, so it is told once.
void TARCObservers::Attach(TARCObserver* AObserver) {
  for (auto& o : fObservers)
    if (o.get() == AObserver) return;
  AObserver->fOwner = this;
  fObservers.emplace_back(AObserver);
}

void TARCObservers::Detach(TARCObserver* AObserver) {
  for (auto it = fObservers.begin(); it != fObservers.end(); ++it)
    if (it->get() == AObserver) {
      // The list may hold the last reference; keep lets the observer survive the erase until its
      // owner pointer is cleared.
      IRef<TARCObserver> keep = std::move(*it);
      fObservers.erase(it);
      keep->fOwner = nullptr;
      return;
    }
}

void TARCObservers::Notify(TObject* AInstance) {
  // An observer may detach itself (or another) while it is told.
  std::vector<IRef<TARCObserver>> observers = fObservers;
  for (auto& o : observers) {
    // The copied list still contains observers that an earlier one has detached; their fOwner no
    // longer points here, so they are skipped.
    if (o->fOwner != this || !o->fOnNotify) continue;
    try {
      o->fOnNotify(AInstance);
    } catch (...) {
    }
  }
}

// ---------------------------------------------------------------------------
// The record

PARCInfo TARCInfo::New(NativeInt AInstance, TARCFreeProc AARCFreeProc) {
  TScriptingContext& context = ScriptingContext();
  const TARCLogCallstackSource source = gLogCallstackSource.load();
  const bool keepCallstack = source && source();
  // Held by unique_ptr until the final release, so an exception while the record is being filled
  // deletes it.
  auto info = std::make_unique<TARCInfo>();
  info->fRefCounter = 1;
  info->fARCFreeProc = std::move(AARCFreeProc);
  info->fInstance = AInstance;
  info->fScriptingCallstack = context.Callstack();
  info->fScriptingType = context.fLastNewType;
  if (keepCallstack) info->fCallstack = ZRLSystem::GetCallstack(ZRLSystem::GetCurrentThreadId());
  // A nil instance gets a record too, but no guard and no class name.
  if (TObject* instance = info->Instance()) {
    info->fARCGuard = ARCGuardFor(instance, info.get());
    // Saved now because log lines and error texts need the name after the instance has gone.
    info->fClassName = instance->ClassName();
    // A collection frees its items itself, so ARC counts such an object but does not free it.
    if (ARCIsCollectionItem(instance)) info->Expropriate();
  }
  return info.release();
}

void TARCInfo::NotifyFree(TObject* AInstance) {
  if (fFreeObservers) fFreeObservers->Notify(AInstance);
}

void TARCInfo::IncRefCounter() {
  // Example: a member at 2 in a group at 5 becomes 3, and the group 6.
  for (PARCInfo i = this; i; i = i->fGroupInfo) ++i->fRefCounter;
}

void TARCInfo::DecRefCounter() {
  for (PARCInfo i = this; i; i = i->fGroupInfo) --i->fRefCounter;
}

int32_t TARCInfo::RefCount() const {
  const TARCInfo* i = this;
  while (i->fGroupInfo) i = i->fGroupInfo;
  return i->fRefCounter;
}

void TARCInfo::Drop(PARCInfo AInfo) {
  if (AInfo->fGroupInfo) {
    // The group goes first, then the member's record, without freeing the member's own object. The
    // recursion ends at the last record of the chain, the one whose count reached zero.
    Drop(AInfo->fGroupInfo);
    DropInfo(AInfo);
    return;
  }
  // An owned component stays with its owner; the guard disposes of the
  // record when the owner frees it.
  if (AInfo->fARCGuard && ARCGuardIsOwned(AInfo->fARCGuard)) return;
  // A value over nil has nothing to free; only its record goes.
  if (AInfo->fInstance != 0) AInfo->FreeInstance();
  DropInfo(AInfo);
}

void TARCInfo::DropInfo(PARCInfo AInfo) {
  AInfo->fClassName.clear();
  // Deleting the list also detaches its observers, so those that callers still hold do not point
  // at freed memory.
  delete AInfo->fFreeObservers;
  AInfo->fFreeObservers = nullptr;
  if (TARCGuardComponent* guard = AInfo->fARCGuard) {
    AInfo->fARCGuard = nullptr;
    ARCGuardFree(guard);
  }
  delete AInfo;
}

void TARCInfo::ReleasedByARCGuard(PARCInfo AInfo, TObject* AInstance) {
  // Keeps DropInfo from freeing the guard, which is still running its Notification and is handed
  // to the dying component afterwards.
  AInfo->fARCGuard = nullptr;
  AInfo->NotifyFree(AInstance);
  if (AInfo->RefCount() != 0)
    AInfo->MarkAsReleased();  // values remain: their next use raises
  else
    DropInfo(AInfo);
}

void TARCInfo::FreeInstance() {
  // Reached when values outlived an instance destroyed by its owner: the count still falls to zero
  // later, but only the record is left to dispose of.
  if (fInstanceIsReleased) {
    LogLine(llText, [this] { return Format(u"instance of type %0:s already released", {fClassName}); });
    return;
  }
  if (fExpropriated) {
    LogLine(llText, [this] { return Format(u"instance of type %0:s is expropriated from freeing by ARC", {fClassName}); });
    return;
  }
  TObject* instance = Instance();
  // Observers are told before the free procedure runs, while the instance can still be used.
  NotifyFree(instance);
  // The component's coming free notification must find no record.
  if (fARCGuard) fARCGuard->fARCInfo = nullptr;
  LogLine(llText, [this] { return Format(u"arc free instance %0:s: %1:s", {AddressText(fInstance), fClassName}); });
  try {
    if (fARCFreeProc) fARCFreeProc(instance);
  } catch (...) {
  }
}

UnicodeString TARCInfo::ScriptingInfo() const {
  return Format(u"Scripting type: %0:s", {fScriptingType}) + u"\r\nScripting callstack when created:\r\n" +
         fScriptingCallstack;
}

UnicodeString TARCInfo::DebugInfo() const {
  const bool owned = fARCGuard && ARCGuardIsOwned(fARCGuard);
  // The rc shown is this record's own counter, not the group's count that RefCount returns.
  UnicodeString s = Format(u"ARC: class: %0:s, rc: %1:d, owned: %2:s",
                           {fClassName, fRefCounter, UnicodeString(owned ? u"True" : u"False")});
  if (fExpropriated) s += u", ownership expropriated";
  if (fInstanceIsReleased) s += u", already released !!!";
  if (!fCallstack.empty()) s += u"\r\ncallstack when created:\r\n" + fCallstack;
  return s;
}

// ---------------------------------------------------------------------------
// Values

bool& ARCVariantsOn() {
  static bool on = true;
  return on;
}

void SetARCLogCallstackWhenCreatedSource(TARCLogCallstackSource ASource) { gLogCallstackSource.store(ASource); }

Variant TARCData::New(TObject* AInstance) {
  auto* counted = dynamic_cast<TInterfacedObject*>(AInstance);
  // An object already being destroyed must not be held by a new reference; it goes with
  // DefaultFree, which leaves it alone.
  if (!counted || counted->Destroying() || !ARCVariantsOn() || !gVariantType)
    return CreateVariant(AInstance, DefaultFree);
  // A reference-counted object: the record holds one reference while values
  // exist (another holder's release cannot free it under them), and the last
  // clear drops it, which frees the object when nobody else holds one. An
  // object made by plain new hands its first reference to the record.
  IRef<IInterface> reference = counted->TakeReference();
  // The captured reference is what holds the object. The free procedure ignores its argument and
  // just lets that reference go.
  return CreateVariant(AInstance, [reference](TObject*) mutable { reference = nullptr; });
}

Variant TARCData::CreateVariant(TObject* AInstance, TARCFreeProc AARCFreeProc) {
  // A plain handle owns nothing, so the free procedure is discarded without being called.
  if (!ARCVariantsOn() || !gVariantType) return Variant(TZvObjectHandles::HandleOf(AInstance));
  return gVariantType->Make(TARCInfo::New(reinterpret_cast<NativeInt>(AInstance), std::move(AARCFreeProc)));
}

TVarType TARCData::VarType() { return gVariantType ? gVariantType->VarType() : TVarType(varEmpty); }

bool TARCData::IsARCData(const Variant& V) { return gVariantType && V.VarType() == gVariantType->VarType(); }

// Null for any other kind of variant. The methods below rely on this: the queries return nil or 0,
// while AddFreeObserver and JoinGroup raise.
PARCInfo TARCData::Info(const Variant& V) { return IsARCData(V) ? gVariantType->InfoOf(V) : nullptr; }

TObject* TARCData::Instance(const Variant& V) {
  PARCInfo info = Info(V);
  return info ? info->Instance() : nullptr;
}

void TARCData::Expropriate(const Variant& V) {
  if (PARCInfo info = Info(V)) info->Expropriate();
}

int32_t TARCData::RefCount(const Variant& V) {
  PARCInfo info = Info(V);
  return info ? info->RefCount() : 0;
}

IRef<TARCObserver> TARCData::AddFreeObserver(const Variant& V, TARCObserverNotify AOnNotify) {
  PARCInfo info = Info(V);
  if (!info) throw EVariantARCInvalidUse(u"Not an ARC value");
  if (!info->fFreeObservers) info->fFreeObservers = new TARCObservers;
  return info->fFreeObservers->New(std::move(AOnNotify));
}

void TARCData::JoinGroup(const Variant& V, const Variant& AGroup) {
  PARCInfo info = Info(V), group = Info(AGroup);
  if (!info || !group) throw EVariantARCInvalidUse(u"Not an ARC value");
  if (info->fGroupInfo) throw EVariantARCInvalidUse(u"The ARC value already belongs to a group");
  // Walks up from the group. If B already belongs to A, letting A join B would close a ring, and
  // the loops that follow fGroupInfo would never end.
  for (PARCInfo i = group; i; i = i->fGroupInfo)
    if (i == info) throw EVariantARCInvalidUse(u"The ARC value cannot join its own group");
  info->fGroupInfo = group;
  // The group takes over the copies that already exist: with 2 values of the member and 1 of the
  // group, the group's counter becomes 3 and the member's stays 2. Later copies and clears then
  // change both equally.
  for (PARCInfo i = group; i; i = i->fGroupInfo) i->fRefCounter += info->fRefCounter;
}

void TARCData::CheckValid(const Variant& V) {
  PARCInfo info = Info(V);
  // Passes quietly for other kinds of variant and for instances not marked as released.
  if (!info || !info->fInstanceIsReleased) return;
  throw EVariantARCUseAfterInstanceRelease(UnicodeString(SVariantARCUseAfterInstanceRelease) + u"\r\n\r\n" +
                                           info->ScriptingInfo() + u"\r\n\r\n" + info->DebugInfo());
}

void uVariantARC_Initialize() {
  // A repeated call keeps the existing type, so its type code does not change under values already
  // made.
  if (!gVariantType) gVariantType = new TARCDataVariantType;
}

void uVariantARC_Finalize() {
  delete gVariantType;
  // From here on TARCData hands out plain handles again, and a second call deletes nothing.
  gVariantType = nullptr;
}
