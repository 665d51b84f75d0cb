// The framework's COM unit on Linux: reference-counted COM objects with
// aggregation, class factories and their process-wide registry, the OLE
// errors and the conversion of a failing call into an HRESULT.
//
// There is no operating-system COM here. Class objects live in the
// in-process registry (ComClassManager) only; the "system registry" the
// factories write is an in-memory key store (ComRegistry) that answers like
// an empty registry at start; the error info a failing call leaves behind
// is a per-thread record (GetComErrorInfo).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <shared_mutex>
#include <thread>

#include "Interfaces.h"
#include "ThreadSafety.h"

// ---------------------------------------------------------------------------
// Codes and identifiers

inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
// A call ended by the platform's silent abort: E_ABORT with the customer
// bit (0x20000000) set, so that callers can tell it from a plain E_ABORT.
inline constexpr HRESULT ZV_E_SILENTABORT = static_cast<HRESULT>(0xA0004004u);

using IUnknown = IInterface;
inline constexpr TGUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct ISupportErrorInfo : public virtual IInterface {
  static constexpr TGUID IID{0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
  virtual HRESULT InterfaceSupportsErrorInfo(const TGUID& iid) = 0;
};

struct IClassFactory : public virtual IInterface {
  static constexpr TGUID IID{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // Obj receives the interface IID of a new object (aggregated on UnkOuter
  // when given; then IID must be IUnknown's).
  virtual HRESULT CreateInstance(IInterface* UnkOuter, const TGUID& IID, void** Obj) = 0;
  virtual HRESULT LockServer(bool fLock) = 0;
};

// The framework's factory interface: CreateInstance as IClassFactory's.
struct IZvClassFactory : public virtual IInterface {
  static constexpr TGUID IID{0x76B19120, 0x52E3, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual HRESULT CreateInstance(IInterface* UnkOuter, const TGUID& IID, void** Obj) = 0;
};

// Asked first when a call of a COM object fails; may handle the failure and
// give the call's result.
struct IServerExceptionHandler : public virtual IInterface {
  static constexpr TGUID IID{0x3D7A9C41, 0x6B0E, 0x4F25, {0x9A, 0x3E, 0x51, 0x0C, 0x27, 0xD4, 0x8E, 0x16}};
  virtual void OnException(const UnicodeString& ServerClass, const UnicodeString& ExceptionClass,
                           const UnicodeString& ErrorMessage, void* ExceptAddr, const UnicodeString& ErrorIID,
                           const UnicodeString& ProgID, bool& Handled, HRESULT& Result) = 0;
};

// The error info of the last failed call on this thread.
struct TComErrorInfo {
  TGUID IID;
  UnicodeString Source;
  UnicodeString Description;
  UnicodeString HelpFile;
  int HelpContext = 0;
};
void SetComErrorInfo(const TComErrorInfo& Info);
// Takes the thread's error info (false when there is none) and clears it.
bool GetComErrorInfo(TComErrorInfo& Info);

// ---------------------------------------------------------------------------
// Errors

ZRL_DECLARE_EXCEPTION(EOleError, Exception);

// An OLE error with its HRESULT. An empty message becomes the system text
// of the code; there are none here, so "OLE error %.8x" with the code.
class EOleSysError : public EOleError {
 public:
  EOleSysError(const UnicodeString& Message, HRESULT ErrorCode, int HelpContext);
  HRESULT ErrorCode() const { return FErrorCode; }
  void SetErrorCode(HRESULT Value) { FErrorCode = Value; }

 private:
  HRESULT FErrorCode;
};

class EOleRegistrationError : public EOleSysError {
 public:
  using EOleSysError::EOleSysError;
};

inline constexpr const char16_t* SOleError = u"OLE error %.8x";
inline constexpr const char16_t* SNoComClassFactory = u"Object factory for class %s missing";
inline constexpr const char16_t* SCreateRegKeyError = u"Error creating system registry entry";

[[noreturn]] void OleError(HRESULT ErrorCode);
// A non-negative result is answered; a negative one raises EOleSysError.
HRESULT OleCheck(HRESULT Result);

// The COM forms of the GUID texts: the braced form; a text that is no GUID
// raises EOleSysError with CO_E_CLASSSTRING.
namespace uComObj {
UnicodeString GUIDToString(const TGUID& ClassID);
TGUID StringToGUID(StringView S);
}  // namespace uComObj

// ---------------------------------------------------------------------------
// The stand-in registry

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

// Key path (backslash separated) to its default value; a named value is
// stored as "key\@name". Keys under HKEY_CURRENT_USER carry the prefix
// "HKEY_CURRENT_USER\", those of HKEY_CLASSES_ROOT none.
std::map<UnicodeString, UnicodeString>& ComRegistry();
// Creates or opens the key and writes the value (an empty name is the
// default value); an empty key raises EOleRegistrationError "Error creating
// system registry entry".
void CreateRegKey(const UnicodeString& Key, const UnicodeString& ValueName, const UnicodeString& Value,
                  HKEY RootKey = HKEY_CLASSES_ROOT);
// Deletes the key with its values; as the system's, a key that still has
// subkeys stays, and failures are ignored.
void DeleteRegKey(const UnicodeString& Key, HKEY RootKey = HKEY_CLASSES_ROOT);

// ---------------------------------------------------------------------------
// Server, objects, factories

enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth, tmNeutral };

// Set once a factory declares a threading model other than tmSingle.
inline std::atomic<bool> IsMultiThread{false};

class TComObject;
class TComObjectFactory;

// The module that serves COM classes; whoever creates factories supplies
// one. Only the server file name has no neutral answer.
class TComServerObject : public TObject {
 public:
  virtual void CountObject(bool Created) {}
  virtual void CountFactory(bool Created) {}
  virtual UnicodeString GetHelpFileName() { return FHelpFileName; }
  virtual void SetHelpFileName(const UnicodeString& Value) { FHelpFileName = Value; }
  // Full file name of the serving module; blank when it has none.
  virtual UnicodeString GetServerFileName() = 0;
  // Name of the server's key under a class key.
  virtual UnicodeString GetServerKey() { return u"InprocServer32"; }
  // Prefix of program IDs ("server.class"); empty: classes have none.
  virtual UnicodeString GetServerName() { return UnicodeString(); }
  virtual bool GetStartSuspended() { return false; }
  // No type libraries here.
  virtual IRef<IInterface> GetTypeLib() { return nullptr; }
  // An in-process library (its class keys may carry a threading model).
  bool IsInprocServer() { return GetServerKey() == u"InprocServer32"; }

  // Per-user registration: HKEY_CURRENT_USER and "Software\Classes\";
  // otherwise (the default) HKEY_CLASSES_ROOT and no prefix.
  static void GetRegRootAndPrefix(HKEY& RootKey, UnicodeString& RootPrefix);
  static void SetPerUserRegistration(bool Value);

 private:
  UnicodeString FHelpFileName;
};

// A COM class: its name (which identifies it in the registry) and how an
// instance is made from a factory, aggregated on a controller or not.
struct TComClass {
  UnicodeString ClassName;
  std::function<TComObject*(TComObjectFactory* Factory, IInterface* Controller)> Create;
};
template <class T>
TComClass ComClassOf();

// The COM object. Its count is its own unless it is aggregated: then
// QueryInterface, _AddRef and _Release go to the controller, and the
// controller owns the object through ObjAddRef/ObjRelease.
//
// Objects are made with CreateFromFactory<T> (or Create<T> from the
// factory of T's class) and come back with a count of 0, as the factory's
// CreateInstance hands them on; the first IRef takes the first reference.
class TComObject : public TObject, public virtual IInterface, public virtual ISupportErrorInfo {
 public:
  ~TComObject() override;

  int32_t _AddRef() override;
  int32_t _Release() override;
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  HRESULT InterfaceSupportsErrorInfo(const TGUID& iid) override;

  // Runs once after construction; descendants call the inherited one first.
  virtual void Initialize() {}
  virtual int32_t ObjAddRef();
  // The object's own interfaces: IUnknown and ISupportErrorInfo here;
  // descendants add theirs and fall back to the inherited answer.
  virtual HRESULT ObjQueryInterface(const TGUID& IID, void** Obj);
  // Destroys the object when the count reaches 0.
  virtual int32_t ObjRelease();

  // The HRESULT of a failed call (ExceptObject nil for something that is no
  // exception); sets the thread's error info.
  virtual HRESULT SafeCallException(const std::exception* ExceptObject, void* ExceptAddr);
  // Runs Body as a call that never raises: S_OK, or SafeCallException.
  template <class F>
  HRESULT SafeCall(F&& Body) {
    try {
      Body();
      return S_OK;
    } catch (const std::exception& e) {
      return SafeCallException(&e, nullptr);
    } catch (...) {
      return SafeCallException(nullptr, nullptr);
    }
  }

  // Set the error info (source: the ProgID; help file: the server's) and
  // answer DISP_E_EXCEPTION or the given result.
  HRESULT Error(const UnicodeString& Msg);
  HRESULT Error(const UnicodeString& Msg, const TGUID& IID, HRESULT Res);
  static HRESULT Error(const UnicodeString& Msg, int HelpID, const UnicodeString& HelpFile, const TGUID& IID,
                       HRESULT Res);

  IInterface* Controller() const { return FController; }
  TComObjectFactory* Factory() const { return FFactory; }
  int32_t RefCount() const { return FRefCount.load(); }
  const IRef<IServerExceptionHandler>& ServerExceptionHandler() const { return FServerExceptionHandler; }
  void SetServerExceptionHandler(const IRef<IServerExceptionHandler>& Value) { FServerExceptionHandler = Value; }

  template <class T, class... A>
  static T* CreateFromFactory(TComObjectFactory* Factory, IInterface* Controller, A&&... Args) {
    T* obj = new T(std::forward<A>(Args)...);
    static_cast<TComObject*>(obj)->Construct(Factory, Controller, false);
    return obj;
  }
  // From the factory the registry holds for T's class (EOleError when
  // there is none); such an object is not counted at the server.
  template <class T, class... A>
  static T* Create(A&&... Args) {
    return CreateAggregated<T>(nullptr, std::forward<A>(Args)...);
  }
  template <class T, class... A>
  static T* CreateAggregated(IInterface* Controller, A&&... Args);

 protected:
  TComObject() = default;
  // S_OK with this object's interface I (counted), else E_NOINTERFACE.
  template <class I>
  HRESULT GetInterface(void** Obj) {
    I* p = dynamic_cast<I*>(this);
    if (!p) return E_NOINTERFACE;
    p->_AddRef();
    *Obj = p;
    return S_OK;
  }

 private:
  // The steps after the C++ constructor: count 1 while they run, factory
  // and controller stored, the object counted at the server, Initialize,
  // then the count lowered by one (to 0 unless Initialize kept references).
  void Construct(TComObjectFactory* Factory, IInterface* Controller, bool NonCounted);

  IInterface* FController = nullptr;  // not counted
  TComObjectFactory* FFactory = nullptr;
  bool FNonCountedObject = false;
  std::atomic<int32_t> FRefCount{1};
  IRef<IServerExceptionHandler> FServerExceptionHandler;
};

// A class factory. Its interface references are not counted (they count the
// server's factories); the factory lives in the registry from construction
// to destruction.
class TComObjectFactory : public TObject, public virtual IZvClassFactory, public virtual IClassFactory {
 public:
  TComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID,
                    const UnicodeString& ClassName, const UnicodeString& Description, TClassInstancing Instancing,
                    TThreadingModel ThreadingModel);
  ~TComObjectFactory() override;
  TComObjectFactory(const TComObjectFactory&) = delete;
  TComObjectFactory& operator=(const TComObjectFactory&) = delete;

  int32_t _AddRef() override;
  int32_t _Release() override;
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  // E_POINTER without Obj; CLASS_E_NOAGGREGATION for an outer object with
  // another identifier than IUnknown's; E_UNEXPECTED when creating fails;
  // else the new object's answer for IID (an object nobody holds then is
  // freed). An aggregated object keeps one reference of its own for the
  // outer object, which gives it back with ObjRelease.
  HRESULT CreateInstance(IInterface* UnkOuter, const TGUID& IID, void** Obj) override;
  HRESULT LockServer(bool fLock) override;

  // Server name + "." + class name; empty without either.
  virtual UnicodeString GetProgID();
  virtual TComObject* CreateComObject(IInterface* Controller);
  virtual void UpdateRegistry(bool Register);
  virtual void RegisterZelvoClassObject() {}
  // Classes other than internal ones get a registration cookie (there is
  // no system class table to enter).
  void RegisterClassObject();

  TComServerObject* ComServer() const { return FComServer; }
  const TComClass& ComClass() const { return FComClass; }
  const TGUID& ClassID() const { return FClassID; }
  const UnicodeString& ClassName_() const { return FClassName; }
  const UnicodeString& Description() const { return FDescription; }
  TClassInstancing Instancing() const { return FInstancing; }
  TThreadingModel ThreadingModel() const { return FThreadingModel; }
  const TGUID& ErrorIID() const { return FErrorIID; }
  void SetErrorIID(const TGUID& Value) { FErrorIID = Value; }
  int32_t RegisterCookie() const { return FRegister; }

 protected:
  TComServerObject* FComServer;
  TComClass FComClass;
  TGUID FClassID;
  UnicodeString FClassName;
  UnicodeString FDescription;
  TClassInstancing FInstancing;
  TThreadingModel FThreadingModel;
  TGUID FErrorIID = IID_IUnknown;
  int32_t FRegister = -1;

 private:
  friend class TComClassManager;
  TComObjectFactory* FNext = nullptr;
};

// The process-wide registry of live factories, newest first, under a
// multi-read exclusive-write lock that the writing thread may take again
// (a ForEachFactory procedure may remove factories or look them up).
class TComClassManager {
 public:
  TComClassManager() = default;
  TComClassManager(const TComClassManager&) = delete;
  TComClassManager& operator=(const TComClassManager&) = delete;

  void AddObjectFactory(TComObjectFactory* Factory);
  void RemoveObjectFactory(TComObjectFactory* Factory);
  // The newest factory of the class; EOleError "Object factory for class
  // %s missing" when there is none.
  TComObjectFactory* GetFactoryFromClass(const TComClass& ComClass);
  TComObjectFactory* GetFactoryFromClassID(const TGUID& ClassID);
  // Every factory of that server; the next one is read before the call.
  void ForEachFactory(TComServerObject* ComServer, const std::function<void(TComObjectFactory*)>& FactoryProc);

 private:
  class ZV_CAPABILITY("multi-read exclusive-write lock") TLock {
   public:
    void BeginRead() ZV_ACQUIRE_SHARED();
    void EndRead() ZV_RELEASE_SHARED();
    void BeginWrite() ZV_ACQUIRE();
    void EndWrite() ZV_RELEASE();
    // The write lock for a scope object (TZvLock).
    void lock() ZV_ACQUIRE() { BeginWrite(); }
    void unlock() ZV_RELEASE() { EndWrite(); }

   private:
    bool Writing() const { return FWriter.load() == std::this_thread::get_id(); }
    std::shared_mutex FMutex;
    std::atomic<std::thread::id> FWriter{};
    int FWriteDepth = 0;
  };
  // Guards FFactoryList: any thread may look a class up (read) while factories are added or removed (write); a
  // writer may read again on its own thread.
  TLock FLock;
  TComObjectFactory* FFactoryList ZV_GUARDED_BY(FLock) = nullptr;
};

// Created on first use, freed when the unit ends.
TComClassManager& ComClassManager();

// Unit initialization: ZvError.Convert recognises EOleError from now on.
void uComObjInitialization();
// Sets the shutting-down flag (objects destroyed later no longer talk to
// their server), then frees the registry.
void uComObjFinalization();

// ---------------------------------------------------------------------------

template <class T>
TComClass ComClassOf() {
  return TComClass{ClassNameOf(typeid(T)), [](TComObjectFactory* Factory, IInterface* Controller) -> TComObject* {
                     return TComObject::CreateFromFactory<T>(Factory, Controller);
                   }};
}

template <class T, class... A>
T* TComObject::CreateAggregated(IInterface* Controller, A&&... Args) {
  TComObjectFactory* factory = ComClassManager().GetFactoryFromClass(TComClass{ClassNameOf(typeid(T)), nullptr});
  T* obj = new T(std::forward<A>(Args)...);
  static_cast<TComObject*>(obj)->Construct(factory, Controller, true);
  return obj;
}
