/*
 * Implements COM objects, their class factories and the list that holds the factories, with
 * registry entries kept in an in-process map. A factory enters the list in its constructor and
 * leaves it in its destructor; CreateInstance has it build an object, whose references go to an
 * outer controller if there is one and otherwise to its own count. Failures travel as an HRESULT
 * plus an error record kept per thread. uComObjFinalization raises a shutdown flag, after which
 * destructors leave servers and the factory list alone.
 */
#include "uComObj.h"

#include <mutex>

#include "GuidUtils.h"
#include "uError.h"

namespace {

// Raised by uComObjFinalization; the destructors of objects and factories test it before they
// reach for a server or the manager, which may be gone by then.
std::atomic<bool> gShuttingDown{false};
std::atomic<bool> gPerUserRegistration{false};
std::atomic<int32_t> gNextRegisterCookie{0};

// A function-local static is built on first use, so registration also works while other units
// still run their static initialisers.
std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}

// A flag of its own, since a record with all fields empty is still a valid error.
thread_local bool tErrorInfoSet = false;
thread_local TComErrorInfo tErrorInfo;

// Indexed by TThreadingModel, so the order must follow that enumeration.
const char16_t* const kThreadingModels[] = {u"", u"Apartment", u"Free", u"Both", u"Neutral"};

// All keys share one map, and only the per-user root gets a prefix: Software\Classes\X becomes
// HKEY_CURRENT_USER\Software\Classes\X, while keys of any other root are stored as given.
UnicodeString RootedKey(const UnicodeString& Key, HKEY RootKey) {
  return RootKey == HKEY_CURRENT_USER ? u"HKEY_CURRENT_USER\\" + Key : Key;
}

}  // namespace

void SetComErrorInfo(const TComErrorInfo& Info) {
  tErrorInfo = Info;
  tErrorInfoSet = true;
}

// Hands the record out once: a second call on the same thread returns false until a new error is
// set. The record is reset by assignment because a moved-from one has unspecified content.
bool GetComErrorInfo(TComErrorInfo& Info) {
  if (!tErrorInfoSet) return false;
  Info = std::move(tErrorInfo);
  tErrorInfo = TComErrorInfo{};
  tErrorInfoSet = false;
  return true;
}

// ---------------------------------------------------------------------------
// Errors

EOleSysError::EOleSysError(const UnicodeString& Message, HRESULT ErrorCode, int HelpContext)
    : EOleError(Message.empty() ? Format(SOleError, {static_cast<int>(ErrorCode)}) : Message, HelpContext),
      FErrorCode(ErrorCode) {}

// The empty message makes the constructor format SOleError with the code.
void OleError(HRESULT ErrorCode) { throw EOleSysError(UnicodeString(), ErrorCode, 0); }

// Only negative codes are failures; S_FALSE, which is 1, passes through to the caller.
HRESULT OleCheck(HRESULT Result) {
  if (Result < 0) OleError(Result);
  return Result;
}

UnicodeString uComObj::GUIDToString(const TGUID& ClassID) { return ::GUIDToString(ClassID); }

TGUID uComObj::StringToGUID(StringView S) {
  TGUID g;
  if (!TryStringToGUID(S, g)) OleError(CO_E_CLASSSTRING);
  return g;
}

// ---------------------------------------------------------------------------
// Registry

std::map<UnicodeString, UnicodeString>& ComRegistry() {
  static std::map<UnicodeString, UnicodeString> r;
  return r;
}

void CreateRegKey(const UnicodeString& Key, const UnicodeString& ValueName, const UnicodeString& Value,
                  HKEY RootKey) {
  if (Key.empty()) throw EOleRegistrationError(SCreateRegKeyError, 0, 0);
  std::lock_guard<std::mutex> g(RegistryLock());
  UnicodeString key = RootedKey(Key, RootKey);
  // The default value is stored under the key itself and a named one below it behind an @: for key
  // K, the value ThreadingModel lands at K\@ThreadingModel.
  ComRegistry()[ValueName.empty() ? key : key + u"\\@" + ValueName] = Value;
}

// Removes the key with its named values, but returns without a change if a subkey exists:
// K\@ThreadingModel does not stand in the way of deleting K, K\ProgID does. Callers therefore
// delete from the innermost key outwards. The map is sorted, so entries with a common prefix are
// neighbours and each scan can stop at the first mismatch.
void DeleteRegKey(const UnicodeString& Key, HKEY RootKey) {
  if (Key.empty()) return;
  std::lock_guard<std::mutex> g(RegistryLock());
  auto& reg = ComRegistry();
  const UnicodeString key = RootedKey(Key, RootKey);
  const UnicodeString below = key + u"\\";
  const UnicodeString values = key + u"\\@";
  // A key with subkeys cannot be deleted.
  for (auto it = reg.lower_bound(below); it != reg.end() && it->first.compare(0, below.size(), below) == 0; ++it)
    if (it->first.compare(0, values.size(), values) != 0) return;
  reg.erase(key);
  for (auto it = reg.lower_bound(values); it != reg.end() && it->first.compare(0, values.size(), values) == 0;)
    it = reg.erase(it);
}

void TComServerObject::GetRegRootAndPrefix(HKEY& RootKey, UnicodeString& RootPrefix) {
  if (gPerUserRegistration.load()) {
    RootKey = HKEY_CURRENT_USER;
    RootPrefix = u"Software\\Classes\\";
  } else {
    RootKey = HKEY_CLASSES_ROOT;
    RootPrefix.clear();
  }
}

void TComServerObject::SetPerUserRegistration(bool Value) { gPerUserRegistration.store(Value); }

// ---------------------------------------------------------------------------
// TComObject

void TComObject::Construct(TComObjectFactory* Factory, IInterface* Controller, bool NonCounted) {
  FFactory = Factory;
  FController = Controller;
  FNonCountedObject = NonCounted;
  // Counted before Initialize, so that the decrement in the destructor has its match even when
  // Initialize throws.
  if (!FNonCountedObject && FFactory && FFactory->ComServer()) FFactory->ComServer()->CountObject(true);
  try {
    Initialize();
  } catch (...) {
    // The object is gone after this, so whoever catches the exception must neither use nor delete
    // it.
    delete this;
    throw;
  }
  // Drops the hold that covers construction, without the delete that ObjRelease would do: a new
  // object leaves here with no reference, and CreateInstance takes the first one.
  --FRefCount;
}

TComObject::~TComObject() {
  if (gShuttingDown.load()) return;
  if (FFactory && !FNonCountedObject && FFactory->ComServer()) FFactory->ComServer()->CountObject(false);
  // References that remain would be disconnected from remote clients;
  // there are none here.
}

// An aggregated object passes its reference calls and queries to the controller, so that clients
// see a single identity; the Obj variants work on the object itself.
int32_t TComObject::_AddRef() { return FController ? FController->_AddRef() : ObjAddRef(); }

int32_t TComObject::_Release() { return FController ? FController->_Release() : ObjRelease(); }

HRESULT TComObject::QueryInterface(const TGUID& IID, void** Obj) {
  return FController ? FController->QueryInterface(IID, Obj) : ObjQueryInterface(IID, Obj);
}

int32_t TComObject::ObjAddRef() { return ++FRefCount; }

int32_t TComObject::ObjRelease() {
  // Kept in a local, because FRefCount must not be read once the object is deleted.
  int32_t r = --FRefCount;
  if (r == 0) delete this;
  return r;
}

HRESULT TComObject::ObjQueryInterface(const TGUID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  if (IID == IID_IUnknown) return GetInterface<IInterface>(Obj);
  if (IID == ISupportErrorInfo::IID) return GetInterface<ISupportErrorInfo>(Obj);
  return E_NOINTERFACE;
}

HRESULT TComObject::InterfaceSupportsErrorInfo(const TGUID& iid) {
  void* p = nullptr;
  if (ObjQueryInterface(iid, &p) != S_OK) return S_FALSE;
  // The answer holds one reference of this object (or of its controller);
  // every interface shares that count, so this one gives it back.
  _Release();
  return S_OK;
}

// Turns an exception into an HRESULT and a per-thread error record. The server's exception handler
// is asked first; if it reports the error handled, its result is returned and no record is set.
HRESULT TComObject::SafeCallException(const std::exception* ExceptObject, void* ExceptAddr) {
  const TGUID errorIID = FFactory ? FFactory->ErrorIID() : IID_IUnknown;
  const UnicodeString progID = FFactory ? FFactory->GetProgID() : UnicodeString();
  if (FServerExceptionHandler) {
    bool handled = false;
    HRESULT result = E_UNEXPECTED;
    FServerExceptionHandler->OnException(ClassName(), ExceptObject ? ExceptionClassName(*ExceptObject) : u"",
                                         ExceptObject ? ExceptionMessage(*ExceptObject) : u"", ExceptAddr,
                                         ::GUIDToString(errorIID), progID, handled, result);
    if (handled) return result;
  }
  TComErrorInfo info;
  info.IID = errorIID;
  info.Source = progID;
  if (FFactory && FFactory->ComServer()) info.HelpFile = FFactory->ComServer()->GetHelpFileName();
  HRESULT result = E_UNEXPECTED;
  if (ExceptObject) {
    info.Description = ExceptionMessage(*ExceptObject);
    if (auto* e = dynamic_cast<const Exception*>(ExceptObject)) info.HelpContext = e->HelpContext();
    // A code that isn't negative would look like success to the caller: an EOleSysError with
    // E_POINTER returns E_POINTER, one with code 1 returns E_UNEXPECTED.
    if (auto* ole = dynamic_cast<const EOleSysError*>(ExceptObject); ole && ole->ErrorCode() < 0)
      result = ole->ErrorCode();
    else if (dynamic_cast<const EAbort*>(ExceptObject))
      result = ZV_E_SILENTABORT;
  } else {
    info.HelpContext = -1;
  }
  SetComErrorInfo(info);
  return result;
}

HRESULT TComObject::Error(const UnicodeString& Msg) { return Error(Msg, IID_IUnknown, DISP_E_EXCEPTION); }

// Returns Res unchanged, so a method can set the record and fail in a single return statement.
HRESULT TComObject::Error(const UnicodeString& Msg, const TGUID& IID, HRESULT Res) {
  UnicodeString helpFile;
  if (FFactory && FFactory->ComServer()) helpFile = FFactory->ComServer()->GetHelpFileName();
  TComErrorInfo info{IID, FFactory ? FFactory->GetProgID() : UnicodeString(), Msg, helpFile, 0};
  SetComErrorInfo(info);
  return Res;
}

// Here the caller supplies the help file, and the source stays empty instead of naming the ProgID.
HRESULT TComObject::Error(const UnicodeString& Msg, int HelpID, const UnicodeString& HelpFile, const TGUID& IID,
                          HRESULT Res) {
  SetComErrorInfo(TComErrorInfo{IID, UnicodeString(), Msg, HelpFile, HelpID});
  return Res;
}

// ---------------------------------------------------------------------------
// TComObjectFactory

TComObjectFactory::TComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID,
                                     const UnicodeString& ClassName, const UnicodeString& Description,
                                     TClassInstancing Instancing, TThreadingModel ThreadingModel)
    : FComServer(ComServer),
      FComClass(ComClass),
      FClassID(ClassID),
      FClassName(ClassName),
      FDescription(Description),
      FInstancing(Instancing),
      FThreadingModel(ThreadingModel) {
  if (ThreadingModel != tmSingle) IsMultiThread.store(true);
  // Last step, since other threads can find the factory as soon as it is listed.
  ComClassManager().AddObjectFactory(this);
}

TComObjectFactory::~TComObjectFactory() {
  FRegister = -1;  // revoked
  // During shutdown this is skipped, because ComClassManager() would build a new manager if the
  // old one was already deleted.
  if (!gShuttingDown.load()) ComClassManager().RemoveObjectFactory(this);
}

// Factories are not freed by reference counting: the constant 1 says nothing about users, and only
// the server's factory count moves.
int32_t TComObjectFactory::_AddRef() {
  if (FComServer) FComServer->CountFactory(true);
  return 1;
}

int32_t TComObjectFactory::_Release() {
  if (FComServer) FComServer->CountFactory(false);
  return 1;
}

HRESULT TComObjectFactory::QueryInterface(const TGUID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  void* p = nullptr;
  if (IID == IID_IUnknown)
    p = static_cast<IInterface*>(static_cast<IZvClassFactory*>(this));
  else if (IID == IClassFactory::IID)
    p = static_cast<IClassFactory*>(this);
  else if (IID == IZvClassFactory::IID)
    p = static_cast<IZvClassFactory*>(this);
  else
    return E_NOINTERFACE;
  // The caller receives a counted reference and has to pair it with _Release.
  _AddRef();
  *Obj = p;
  return S_OK;
}

HRESULT TComObjectFactory::CreateInstance(IInterface* UnkOuter, const TGUID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  // COM allows an outer object to ask for IUnknown only, since it needs the part's own identity to
  // control it.
  if (UnkOuter && IID != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  TComObject* obj;
  // Exceptions must not cross the COM boundary, so any failure to build the object becomes
  // E_UNEXPECTED.
  try {
    obj = CreateComObject(UnkOuter);
  } catch (...) {
    return E_UNEXPECTED;
  }
  if (!obj) return E_UNEXPECTED;
  if (UnkOuter) obj->ObjAddRef();  // the outer object's hold on its part
  HRESULT result = obj->ObjQueryInterface(IID, Obj);
  // If the query was refused, nobody holds the object and its count is still 0, so it is deleted
  // here; after a successful query the count is 1 and the caller owns it.
  if (obj->RefCount() == 0) delete obj;
  return result;
}

HRESULT TComObjectFactory::LockServer(bool fLock) {
  // A lock counts like a living object, so each lock needs a matching unlock.
  if (FComServer) FComServer->CountObject(fLock);
  return S_OK;
}

// Server Srv and class Doc give Srv.Doc. If either name is empty there is no ProgID, and
// UpdateRegistry leaves out the keys that depend on it.
UnicodeString TComObjectFactory::GetProgID() {
  UnicodeString server = FComServer ? FComServer->GetServerName() : UnicodeString();
  if (server.empty() || FClassName.empty()) return UnicodeString();
  return server + u"." + FClassName;
}

TComObject* TComObjectFactory::CreateComObject(IInterface* Controller) {
  // Returns nullptr for a class without a creator, which CreateInstance reports as E_UNEXPECTED.
  return FComClass.Create ? FComClass.Create(this, Controller) : nullptr;
}

void TComObjectFactory::RegisterClassObject() {
  // Internal classes are never offered outside, so they get no cookie here and no registry entries
  // in UpdateRegistry.
  if (FInstancing == ciInternal) return;
  FRegister = ++gNextRegisterCookie;
}

void TComObjectFactory::UpdateRegistry(bool Register) {
  if (FInstancing == ciInternal) return;
  HKEY root;
  UnicodeString prefix;
  // Root and prefix follow the per-user setting of the moment, so unregistering finds the entries
  // only under the setting they were written with.
  TComServerObject::GetRegRootAndPrefix(root, prefix);
  const UnicodeString clsid = ::GUIDToString(FClassID);
  const UnicodeString classKey = prefix + u"CLSID\\" + clsid;
  const UnicodeString serverKey =
      classKey + u"\\" + (FComServer ? FComServer->GetServerKey() : UnicodeString(u"InprocServer32"));
  const UnicodeString progID = GetProgID();
  if (Register) {
    CreateRegKey(classKey, u"", FDescription, root);
    CreateRegKey(serverKey, u"", FComServer ? FComServer->GetServerFileName() : UnicodeString(), root);
    if (FThreadingModel != tmSingle && FComServer && FComServer->IsInprocServer())
      CreateRegKey(serverKey, u"ThreadingModel", kThreadingModels[FThreadingModel], root);
    if (!progID.empty()) {
      CreateRegKey(prefix + progID, u"", FDescription, root);
      CreateRegKey(prefix + progID + u"\\Clsid", u"", clsid, root);
      CreateRegKey(classKey + u"\\ProgID", u"", progID, root);
    }
  } else {
    // Subkeys go first, since DeleteRegKey refuses a key that still has any; classKey comes last
    // because ProgID and the server key lie below it.
    if (!progID.empty()) {
      DeleteRegKey(classKey + u"\\ProgID", root);
      DeleteRegKey(prefix + progID + u"\\Clsid", root);
      DeleteRegKey(prefix + progID, root);
    }
    DeleteRegKey(serverKey, root);
    DeleteRegKey(classKey, root);
  }
}

// ---------------------------------------------------------------------------
// TComClassManager

void TComClassManager::TLock::BeginRead() {
  // The writing thread already has exclusive access, and a shared lock on the mutex it holds would
  // deadlock. The reverse isn't supported: a thread that is reading must not call BeginWrite, as
  // it would wait for itself.
  if (!Writing()) FMutex.lock_shared();
}

void TComClassManager::TLock::EndRead() {
  if (!Writing()) FMutex.unlock_shared();
}

void TComClassManager::TLock::BeginWrite() {
  // Writes nest on one thread: a second BeginWrite raises the depth to 2, and only the EndWrite
  // that brings it back to 0 frees the mutex.
  if (Writing()) {
    ++FWriteDepth;
    return;
  }
  FMutex.lock();
  FWriter.store(std::this_thread::get_id());
  FWriteDepth = 1;
}

void TComClassManager::TLock::EndWrite() {
  if (--FWriteDepth > 0) return;
  // Cleared before the unlock; afterwards it could wipe out the id of the next writer.
  FWriter.store(std::thread::id());
  FMutex.unlock();
}

void TComClassManager::AddObjectFactory(TComObjectFactory* Factory) {
  FLock.BeginWrite();
  // New factories go to the front, so the lookups meet the latest registration first.
  Factory->FNext = FFactoryList;
  FFactoryList = Factory;
  FLock.EndWrite();
}

void TComClassManager::RemoveObjectFactory(TComObjectFactory* Factory) {
  FLock.BeginWrite();
  // Walks the links rather than the nodes, so the head of the list needs no special case. A
  // factory that isn't listed changes nothing.
  for (TComObjectFactory** link = &FFactoryList; *link; link = &(*link)->FNext) {
    if (*link == Factory) {
      *link = Factory->FNext;
      Factory->FNext = nullptr;
      break;
    }
  }
  FLock.EndWrite();
}

TComObjectFactory* TComClassManager::GetFactoryFromClass(const TComClass& ComClass) {
  TComObjectFactory* found = nullptr;
  FLock.BeginRead();
  // Classes are compared by name alone, so two that share a name yield the factory registered
  // last.
  for (TComObjectFactory* f = FFactoryList; f && !found; f = f->FNext)
    if (f->ComClass().ClassName == ComClass.ClassName) found = f;
  FLock.EndRead();
  // Thrown after EndRead, because the lock isn't released by unwinding. GetFactoryFromClassID
  // returns nullptr in the same case.
  if (!found) throw EOleError(Format(SNoComClassFactory, {ComClass.ClassName}));
  return found;
}

TComObjectFactory* TComClassManager::GetFactoryFromClassID(const TGUID& ClassID) {
  TComObjectFactory* found = nullptr;
  FLock.BeginRead();
  for (TComObjectFactory* f = FFactoryList; f && !found; f = f->FNext)
    if (f->ClassID() == ClassID) found = f;
  FLock.EndRead();
  return found;
}

void TComClassManager::ForEachFactory(TComServerObject* ComServer,
                                      const std::function<void(TComObjectFactory*)>& FactoryProc) {
  TZvLock atEnd(FLock);
  for (TComObjectFactory* f = FFactoryList; f;) {
    // Read before the call, since FactoryProc may remove the factory, which clears its FNext.
    TComObjectFactory* next = f->FNext;
    if (f->ComServer() == ComServer) FactoryProc(f);
    f = next;
  }
}

namespace {
std::mutex gManagerLock;
TComClassManager* gManager = nullptr;

// Sets helpContext only for an EOleError, so the caller must not read it after a false result.
bool IsOleError(const std::exception& e, int& helpContext) {
  auto* ole = dynamic_cast<const EOleError*>(&e);
  if (!ole) return false;
  helpContext = ole->HelpContext();
  return true;
}
}  // namespace

// Builds the manager on first use, which lets factories register in any order of static
// initialisation. The reference stays valid until uComObjFinalization deletes the manager.
TComClassManager& ComClassManager() {
  std::lock_guard<std::mutex> g(gManagerLock);
  if (!gManager) gManager = new TComClassManager();
  return *gManager;
}

void uComObjInitialization() {
  gShuttingDown.store(false);
  ZvRegisterOleErrorTest(&IsOleError);
}

void uComObjFinalization() {
  // Raised before the manager is deleted, so that factories destroyed later no longer ask for it.
  gShuttingDown.store(true);
  ZvRegisterOleErrorTest(nullptr);
  std::lock_guard<std::mutex> g(gManagerLock);
  delete gManager;
  gManager = nullptr;
}
