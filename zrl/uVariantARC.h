// Objects handed to scripts inside variants that own them (the ARC data
// variant, a custom kind of our Variant). Every copy of such a value counts
// up a shared record of the object (TARCInfo), every clear counts down, and
// when the count reaches zero the object goes through the free procedure
// chosen when the value was made. Objects whose life belongs to somebody
// else (an owner component, a collection) are not freed, and a component
// freed by its owner while values remain is tracked, so that a later use
// raises instead of touching freed memory.
//
// Scripts get the object out of a value by casting it to Int64: what they
// get is the object's handle (uObjectHandles), never its address. With the
// switch off, a value is that handle as a plain Int64 and owns nothing.
//
// A value and its record belong to the script run of one thread.
#pragma once

#include <functional>
#include <vector>

#include "Classes.h"
#include "Variants.h"

using TARCFreeProc = std::function<void(TObject* AInstance)>;
using TARCObserverNotify = std::function<void(TObject* AInstance)>;

ZRL_DECLARE_EXCEPTION(EVariantARC, Exception);
ZRL_DECLARE_EXCEPTION(EVariantARCUnsupportedCastTo, EVariantARC);
ZRL_DECLARE_EXCEPTION(EVariantARCInvalidUse, EVariantARC);
ZRL_DECLARE_EXCEPTION(EVariantARCUseAfterInstanceRelease, EVariantARCInvalidUse);
ZRL_DECLARE_EXCEPTION(EVariantARCUseAfterScriptingFreeCall, EVariantARCInvalidUse);

inline constexpr const char16_t* SVariantARCUnsupportedCastTo =
    u"Konverze z variant ARC typu do variant typu %0:d není podporovaná";
inline constexpr const char16_t* SVariantARCUseAfterInstanceRelease = u"Objekt je použit po svém uvolnění";

class TARCObservers;
class TARCGuardComponent;
struct TARCInfo;
using PARCInfo = TARCInfo*;

// One observer of an instance's freeing. The observers list of the record
// holds one reference and the caller of AddFreeObserver another; Detach
// stops the notifications at any time, also after the record has gone.
class TARCObserver : public TInterfacedObject {
 public:
  TARCObserver(TARCObservers* AOwner, TARCObserverNotify AOnNotify);
  ~TARCObserver() override;
  void Detach();
  bool Attached() const { return fOwner != nullptr; }

 private:
  friend class TARCObservers;
  TARCObservers* fOwner;
  TARCObserverNotify fOnNotify;
};

class TARCObservers : public TObject {
 public:
  TARCObservers() = default;
  ~TARCObservers() override;
  IRef<TARCObserver> New(TARCObserverNotify AOnNotify);
  void Attach(TARCObserver* AObserver);
  void Detach(TARCObserver* AObserver);
  // Calls every observer in list order; a failing one does not stop the rest.
  void Notify(TObject* AInstance);
  int Count() const { return static_cast<int>(fObservers.size()); }

 private:
  std::vector<IRef<TARCObserver>> fObservers;
};

// Watches a component for its record: when somebody else frees the
// component, the record learns it (values still held then raise at their
// next use), and the guard goes with the component.
class TARCGuardComponent : public TComponent {
 public:
  TARCGuardComponent(TComponent* AGuardedComponent, PARCInfo ARCInfo);
  ~TARCGuardComponent() override;
  // The component has an owner, or a parent control.
  bool IsOwned() const;
  TComponent* GuardedComponent() const { return fGuardedComponent; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend struct TARCInfo;
  PARCInfo fARCInfo;
  TComponent* fGuardedComponent;
};

struct TARCInfo {
  TARCFreeProc fARCFreeProc;
  UnicodeString fClassName;
  TARCObservers* fFreeObservers = nullptr;  // made on first need
  bool fExpropriated = false;
  bool fInstanceIsReleased = false;
  bool fScriptingFreeCalled = false;
  int32_t fRefCounter = 0;
  TARCGuardComponent* fARCGuard = nullptr;
  NativeInt fInstance = 0;
  PARCInfo fGroupInfo = nullptr;  // counted together with it; nil when alone
  UnicodeString fScriptingCallstack;
  UnicodeString fScriptingType;
  UnicodeString fCallstack;

  // Count 1. Reads the thread's scripting context (whose absence raises, and
  // then nothing is made).
  static PARCInfo New(NativeInt AInstance, TARCFreeProc AARCFreeProc);
  void NotifyFree(TObject* AInstance);
  void Expropriate() { fExpropriated = true; }
  void MarkAsReleased() { fInstanceIsReleased = true; }
  void MarkAsFreeByScripting() { fScriptingFreeCalled = true; }
  // Change this counter and those of the whole group chain.
  void IncRefCounter();
  void DecRefCounter();
  // The count that decides: that of the last record of the chain.
  int32_t RefCount() const;
  static void Drop(PARCInfo AInfo);
  static void DropInfo(PARCInfo AInfo);
  static void ReleasedByARCGuard(PARCInfo AInfo, TObject* AInstance);
  UnicodeString DebugInfo() const;
  UnicodeString ScriptingInfo() const;
  TObject* Instance() const { return reinterpret_cast<TObject*>(fInstance); }

 private:
  void FreeInstance();
};

class TARCData {
 public:
  TARCData() = delete;
  // Frees the object when the last copy goes. An interfaced object is held
  // by one counted reference while copies exist instead, and goes with its
  // last reference.
  static Variant New(TObject* AInstance);
  static Variant CreateVariant(TObject* AInstance, TARCFreeProc AARCFreeProc);
  // Marks the value's object as never freed by ARC.
  static void Expropriate(const Variant& V);
  static int32_t RefCount(const Variant& V);
  static IRef<TARCObserver> AddFreeObserver(const Variant& V, TARCObserverNotify AOnNotify);
  // Counts V together with AGroup: AGroup's object stays while V lives, and
  // V's object is never freed by ARC itself.
  static void JoinGroup(const Variant& V, const Variant& AGroup);
  // The code of the ARC kind (0 before the unit's initialization).
  static TVarType VarType();
  // Raises when V's object was freed by somebody else.
  static void CheckValid(const Variant& V);

  static bool IsARCData(const Variant& V);
  // The value's record and object (nil for any other variant); for native
  // code, which never hands them to scripts.
  static PARCInfo Info(const Variant& V);
  static TObject* Instance(const Variant& V);
};

// On by default; nothing in the system turns it off.
bool& ARCVariantsOn();

// Whether a new record keeps the native call stack of its creation
// ("ScriptingARCELogCallstackWhenCreated"); the layer with the client
// configuration installs it. Without a source: no.
using TARCLogCallstackSource = bool (*)();
void SetARCLogCallstackWhenCreatedSource(TARCLogCallstackSource ASource);

void uVariantARC_Initialize();
void uVariantARC_Finalize();
