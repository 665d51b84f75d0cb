// Backend commands and messages: every data request of a client session
// travels as a command (its class name, then its fields) and is answered
// by a message. Receivers recreate the classes through two registries
// filled at unit initialization (names compare without case).
//
// Also here: the environments that resolve names in replies, the operation
// record, the small records of the repository commands, the session record
// that names a command's backend session, and IService, the backend client
// service that runs commands.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Backend.Env.h"
#include "Core.Types.h"
#include "GenericsDefaults.h"
#include "iGenericsCollections.h"
#include "iTCPComm.h"
#include "iZelvoBase.h"
#include "uRowBuffer.h"

struct IZvServerLockParameters;

// The backend layer's exception (repository commands, connection lookup).
ZRL_DECLARE_EXCEPTION(TError, Exception);

inline constexpr const char16_t* SBackendClassNotRegistered = u"Backend class name %s not registered.";
inline constexpr const char16_t* SBackendMsgNotRegistered = u"\"%s\" not register on backend messages.";
inline constexpr const char16_t* SBackendNilReply = u"The return value of class \"%s\" is Nil, it must be a child of IMsg.";
inline constexpr const char16_t* SBackendNestedTooDeep = u"Příkazy backendu jsou vnořené hlouběji než %d úrovní.";

inline constexpr const char16_t* SIntfNotSupported = u"Interface not supported";

// The platform's interface cast: AObj as I, EIntfCastError when it is not
// one (nil stays nil).
template <class I, class T>
IRef<I> IntfCast(const IRef<T>& AObj) {
  if (!AObj) return nullptr;
  IRef<I> r = Supports<I>(AObj);
  if (!r) throw EIntfCastError(SIntfNotSupported);
  return r;
}

// Composite commands and messages read from the wire nest at most this deep.
constexpr int BackendMaxNesting = 64;

// ---------------------------------------------------------------------------
// Interfaces

struct IContext;

struct IMsg : public virtual IZvTCPSerialization {
  static constexpr TGUID IID{0x0611C1A6, 0x0999, 0x4158, {0x8A, 0x27, 0x42, 0x81, 0x38, 0x4C, 0xFD, 0xE8}};
  virtual IRef<IEnv> NewEnv() = 0;
};

struct ICmd : public virtual IZvTCPSerialization {
  static constexpr TGUID IID{0x313EE02A, 0xA973, 0x467E, {0x89, 0x09, 0x6B, 0x5C, 0x5F, 0xF8, 0x31, 0xF7}};
  virtual IRef<IMsg> Run(const IRef<IContext>& AContext) = 0;
  virtual UnicodeString GetClassName() = 0;
  virtual bool GetTriggeredByUser() = 0;
};

// What a session knows of its client.
struct TZvBackendClientInfo {
  UnicodeString UserName;
  UnicodeString MachineName;
  UnicodeString LoginUserName;
  uint64_t ClientPID = 0;
};

// The server's table of named locks shared by all sessions; Lock/Unlock
// guard it, held only while an entry is looked up, added or removed.
struct IZvNamedLockTable : public virtual IInterface {
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual int32_t IndexOf(const UnicodeString& AName) = 0;
  virtual int32_t Add(const UnicodeString& AName, const IRef<IZvServerLockParameters>& AParameters) = 0;
  virtual IRef<IZvServerLockParameters> GetItem(int32_t AIndex) = 0;
  virtual void Delete(int32_t AIndex) = 0;
};

struct IZvBackendServer : public virtual IInterface {
  virtual IRef<IZvNamedLockTable> GetLockTable() = 0;
};

struct IZvProfiler;
struct THoldSQLCommand;
class TZvPersistSQLClassDescriptor;
class TZvBOExtraFieldsDescriptor;
template <class T>
struct IRc;

// The database connection of a backend session.
struct IZvBackendDBConnection : public virtual IInterface {
  virtual void StartTransaction(TZvTransactionType ATransactionType) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() = 0;
  virtual void SetClientIdentifier(const UnicodeString& AClientIdentifier) = 0;
  virtual UnicodeString GetDBVersion() = 0;
};

// The repository storage of a backend session: the storage operations and
// the replacement of its change marker.
struct IZvBackendRepository : public virtual IZvComStorage {
  virtual void SetTimestamp(const TGUID& ATimestamp) = 0;
};

// Builds the text of a SQL command; ADependsOnParams tells that the text
// depends on the parameter values (so it is not kept for the key).
using TZvSQLTextBuilder = std::function<UnicodeString(bool& ADependsOnParams)>;
using TZvSQLCommandPair = TPair<bool, IRef<IZvSQLCommand>>;

// The backend session of a connection (implemented by the backend service
// only; the commands use these operations).
struct ISession : public virtual IInterface {
  static constexpr TGUID IID{0x7A13934A, 0x0CC2, 0x4559, {0xA2, 0x9A, 0x94, 0x69, 0xCD, 0x2F, 0x9C, 0xEA}};
  // The session's profiler; nil when none.
  virtual IRef<IZvProfiler> GetProfiler() = 0;
  // The session's database connection, obtained on first request.
  virtual IRef<IZvBackendDBConnection> GetConnection() = 0;
  virtual IRef<IRc<TZvPersistSQLClassDescriptor>> GetPersistDescriptor(const TGUID& APersistClassId) = 0;
  virtual IRef<IRc<TZvBOExtraFieldsDescriptor>> GetExtraFieldsDescriptor(const TGUID& APersistClassId) = 0;
  // The prepared command of AKey, made with ABuilder when there is none.
  virtual TZvSQLCommandPair GetSQLCommand(const UnicodeString& AKey, const TZvSQLTextBuilder& ABuilder) = 0;
  // Keeps the pair's command open for the next-data request; the hold id.
  virtual UnicodeString HoldSQLCommand(const UnicodeString& AKey, const TGUID& APersistClassId, int32_t ACode,
                                       const TMaybe<UnicodeString>& AObjId, const TZvSQLCommandPair& ACommand) = 0;
  virtual THoldSQLCommand GetHoldSQLCommand(const UnicodeString& AHoldId) = 0;
  virtual void ReleaseHoldSQLCommand(const UnicodeString& AHoldId) = 0;
  virtual UnicodeString CreateOID(const TGUID& AClassId) = 0;
  virtual void CreateDatabase(const TGUID& AConnectionId) = 0;
  virtual void DropDatabase(const TGUID& AConnectionId) = 0;
  virtual bool TestsStarted() = 0;
  virtual void SetRunningTests(bool ARunning) = 0;
  virtual UnicodeString TestConnection(const UnicodeString& AConnectionParams) = 0;
  virtual IRef<IZvBackendRepository> GetRepository() = 0;
  // False when the session has no client information.
  virtual bool GetClientInfo(TZvBackendClientInfo& AInfo) = 0;
  virtual IRef<IZvBackendServer> GetServer() = 0;
};

// The backend's execution context handed to Run (implemented by the
// backend service only).
struct IContext : public virtual IInterface {
  static constexpr TGUID IID{0x51E8756C, 0xA655, 0x4700, {0x8A, 0x8A, 0xDC, 0xC6, 0x66, 0x27, 0xED, 0x67}};
  // The environment command arguments are resolved in.
  virtual IRef<IEnv> GetEnv() = 0;
  // A context whose environment is this one's extended by AEnv.
  virtual IRef<IContext> WithEnv(const IRef<IEnv>& AEnv) = 0;
  // The keys of the entities already delivered to the client with caching.
  virtual IRef<IZvHashSet<UnicodeString>> GetSentEntityKeys() = 0;
  virtual IRef<ISession> GetSession() = 0;
  virtual void ReleaseSession() = 0;
};

struct IEmptyCmd : public virtual ICmd {};
struct INopeCmd : public virtual ICmd {};
struct IReleaseSessionCmd : public virtual ICmd {};
struct IBatchCmd : public virtual ICmd {
  virtual TVec<IRef<ICmd>> Items() = 0;
};
struct INestedCmd : public virtual ICmd {
  virtual UnicodeString Variable() = 0;
  virtual IRef<ICmd> Parent() = 0;
  virtual IRef<ICmd> Child() = 0;
};
struct IWithLockCmd : public virtual ICmd {
  virtual UnicodeString LockId() = 0;
  virtual IRef<ICmd> Cmd() = 0;
};

struct IEmptyMsg : public virtual IMsg {};
struct IBatchMsg : public virtual IMsg {
  static constexpr TGUID IID{0xB5F2405F, 0xEF3E, 0x4D87, {0xAA, 0x5D, 0xA1, 0xD3, 0x62, 0xFD, 0xE4, 0xCC}};
  virtual TVec<IRef<IMsg>> Items() = 0;
};
struct INestedMsg : public virtual IMsg {
  virtual IRef<IMsg> Parent() = 0;
  virtual IRef<IMsg> Child() = 0;
};
struct IOptionalMsg : public virtual IMsg {
  virtual IRef<IMsg> Msg() = 0;
};
struct ICachedMsg : public virtual IMsg {
  virtual UnicodeString Key() = 0;
};
struct IValueMsg : public virtual IMsg {
  static constexpr TGUID IID{0xA7CFA722, 0xED60, 0x4ABC, {0xA8, 0x7F, 0xFB, 0x8A, 0x0D, 0x63, 0xBD, 0xC5}};
  virtual Variant Value() = 0;
};

// ---------------------------------------------------------------------------
// Base classes and registries

class TCmd;
class TMsg;

// A class reference: the registered name and the virtual constructor.
template <class Base>
struct TBackendClass {
  UnicodeString Name;
  IRef<Base> (*Create)() = nullptr;
  template <class T>
  static TBackendClass Of() {
    return {ClassNameOf(typeid(T)), []() -> IRef<Base> { return IRef<Base>(MakeObj<T>()); }};
  }
};
using TCmdClass = TBackendClass<TCmd>;
using TMsgClass = TBackendClass<TMsg>;

class TCmd : public TInterfacedObject, public virtual ICmd {
 public:
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;  // abstract: raises
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override {}
  void Deserialize(const IRef<IZvTCPReader>& AReader) override {}
  UnicodeString GetClassName() override { return ClassName(); }
  bool GetTriggeredByUser() override { return true; }
  // Answers ICmd by its identifier.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The first class of a name stays.
  static void Register(std::initializer_list<TCmdClass> AClasses);
  static void SerializeTo(const IRef<IZvTCPWriter>& AWriter, const IRef<ICmd>& ACmd);
  static IRef<ICmd> DeserializeFrom(const IRef<IZvTCPReader>& AReader);
  static void FreeRegistry();
};

class TMsg : public TInterfacedObject, public virtual IMsg {
 public:
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override {}
  void Deserialize(const IRef<IZvTCPReader>& AReader) override {}
  IRef<IEnv> NewEnv() override { return New::Empty(); }
  // Answers IMsg, and IBatchMsg or IValueMsg where the reply is one, by
  // their identifiers.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  static void Register(std::initializer_list<TMsgClass> AClasses);
  static void SerializeTo(const IRef<IZvTCPWriter>& AWriter, const IRef<IMsg>& AMsg);
  static IRef<IMsg> DeserializeFrom(const IRef<IZvTCPReader>& AReader);
  static void FreeRegistry();
};

// ---------------------------------------------------------------------------
// Commands

class TEmptyCmd : public TCmd, public virtual IEmptyCmd {
 public:
  static IRef<IEmptyCmd> New() { return MakeObj<TEmptyCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TBatchCmd : public TCmd, public virtual IBatchCmd {
 public:
  static IRef<IBatchCmd> New(const std::vector<IRef<ICmd>>& AItems);
  TVec<IRef<ICmd>> Items() override { return fItems; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TVec<IRef<ICmd>> fItems;
};

class TNestedCmd : public TCmd, public virtual INestedCmd {
 public:
  static IRef<INestedCmd> New(const UnicodeString& AVariable, const IRef<ICmd>& AParent, const IRef<ICmd>& AChild);
  UnicodeString Variable() override { return fVariable; }
  IRef<ICmd> Parent() override { return fParent; }
  IRef<ICmd> Child() override { return fChild; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  UnicodeString fVariable;
  IRef<ICmd> fParent;
  IRef<ICmd> fChild;
};

// Runs its command only while it holds the server's named lock LockId;
// replies an optional message, empty when the lock was held elsewhere.
class TWithLockCmd : public TCmd, public virtual IWithLockCmd {
 public:
  static IRef<IWithLockCmd> New(const UnicodeString& ALockId, const IRef<ICmd>& ACmd);
  UnicodeString LockId() override { return fLockId; }
  IRef<ICmd> Cmd() override { return fCmd; }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  UnicodeString fLockId;
  IRef<ICmd> fCmd;
};

class TNopeCmd : public TCmd, public virtual INopeCmd {
 public:
  static IRef<INopeCmd> New() { return MakeObj<TNopeCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

class TReleaseSessionCmd : public TCmd, public virtual IReleaseSessionCmd {
 public:
  static IRef<IReleaseSessionCmd> New() { return MakeObj<TReleaseSessionCmd>(); }
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
};

// ---------------------------------------------------------------------------
// Messages

class TEmptyMsg : public TMsg, public virtual IEmptyMsg {
 public:
  static IRef<IEmptyMsg> New() { return MakeObj<TEmptyMsg>(); }
};

class TBatchMsg : public TMsg, public virtual IBatchMsg {
 public:
  static IRef<IBatchMsg> New(const std::vector<IRef<IMsg>>& AItems);
  TVec<IRef<IMsg>> Items() override { return fItems; }
  // A name resolves in the last item first.
  IRef<IEnv> NewEnv() override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  TVec<IRef<IMsg>> fItems;
};

class TNestedMsg : public TMsg, public virtual INestedMsg {
 public:
  static IRef<INestedMsg> New(const IRef<IMsg>& AParent, const IRef<IMsg>& AChild);
  IRef<IMsg> Parent() override { return fParent; }
  IRef<IMsg> Child() override { return fChild; }
  // The parent's names only.
  IRef<IEnv> NewEnv() override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  IRef<IMsg> fParent;
  IRef<IMsg> fChild;
};

class TOptionalMsg : public TMsg, public virtual IOptionalMsg {
 public:
  // Nil for no message.
  static IRef<IOptionalMsg> New(const IRef<IMsg>& AMsg);
  IRef<IMsg> Msg() override { return fMsg; }
  IRef<IEnv> NewEnv() override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

 private:
  IRef<IMsg> fMsg;
};

// The requested entity is the one the client holds under Key.
class TCachedMsg : public TMsg, public virtual ICachedMsg {
 public:
  static IRef<ICachedMsg> New(const UnicodeString& AKey);
  UnicodeString Key() override { return fKey; }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteString(fKey); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fKey = AReader->ReadString(); }

 private:
  UnicodeString fKey;
};

class TValueMsg : public TMsg, public virtual IValueMsg {
 public:
  static IRef<IValueMsg> New(const Variant& AValue);
  Variant Value() override { return fValue; }
  // The single name "Value".
  IRef<IEnv> NewEnv() override { return New::Value(u"Value", fValue); }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { AWriter->WriteOleVariant(fValue); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { fValue = AReader->ReadOleVariant(); }

 private:
  Variant fValue;
};

// ---------------------------------------------------------------------------
// Operations and results

template <class T>
struct TOp {
  IRef<ICmd> fCmd;
  std::function<T(const IRef<IMsg>&)> fHandle;
  static TOp Create(const IRef<ICmd>& ACmd, std::function<T(const IRef<IMsg>&)> AHandle) {
    return TOp{ACmd, std::move(AHandle)};
  }
};

// Operations are built by the functions of Op (here, the combinators of
// Backend.Op and the repository operations of Backend.Repos); a namespace,
// so that each unit adds its own.
namespace Op {
// The reply is ignored.
inline TOp<TVoid> FromCmd(const IRef<ICmd>& ACmd) {
  return TOp<TVoid>::Create(ACmd, [](const IRef<IMsg>&) { return TVoid{}; });
}
}  // namespace Op

template <class P, class C>
struct TNestedResult {
  TMaybe<UnicodeString> fKey;
  TMaybe<P> fParent;
  TMaybe<C> fChild;
  static TNestedResult Create(const TMaybe<UnicodeString>& AKey, const TMaybe<P>& AParent, const TMaybe<C>& AChild) {
    return TNestedResult{AKey, AParent, AChild};
  }
};

// ---------------------------------------------------------------------------
// Serialization helpers

struct TArrayHelper {
  TArrayHelper() = delete;
  // Count, then each item; a count beyond the frame (each item taking at
  // least AMinItemSize bytes) fails before anything is read.
  template <class T, class W>
  static void Serialize(const IRef<IZvTCPWriter>& AWriter, const std::vector<T>& AItems, W&& AItemWriter) {
    AWriter->WriteInteger(static_cast<int32_t>(AItems.size()));
    for (const T& x : AItems) AItemWriter(AWriter, x);
  }
  template <class T, class R>
  static std::vector<T> Deserialize(const IRef<IZvTCPReader>& AReader, R&& AItemReader, int AMinItemSize = 1) {
    int32_t n = AReader->ReadInteger();
    ZvCheckWireCount(*AReader, n, AMinItemSize);
    std::vector<T> items;
    items.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) items.push_back(AItemReader(AReader));
    return items;
  }
};

inline void WriteStringItem(const IRef<IZvTCPWriter>& AWriter, const UnicodeString& AItem) {
  AWriter->WriteString(AItem);
}
inline UnicodeString ReadStringItem(const IRef<IZvTCPReader>& AReader) { return AReader->ReadString(); }

struct TMaybeHelper {
  TMaybeHelper() = delete;
  // Boolean true and the value, or Boolean false alone.
  template <class T, class W>
  static void Serialize(const IRef<IZvTCPWriter>& AWriter, const TMaybe<T>& AValue, W&& AItemWriter) {
    AWriter->WriteBoolean(AValue.GetIsJust());
    if (AValue.GetIsJust()) AItemWriter(AWriter, AValue.Value());
  }
  template <class T, class R>
  static TMaybe<T> Deserialize(const IRef<IZvTCPReader>& AReader, R&& AItemReader) {
    if (!AReader->ReadBoolean()) return Maybe::Nothing<T>();
    return Maybe::Just<T>(AItemReader(AReader));
  }
};

struct TReposValueItem {
  UnicodeString Name;
  Variant Value;
  static TReposValueItem Create(const UnicodeString& AName, const Variant& AValue) { return {AName, AValue}; }
  static void SerializeTo(const IRef<IZvTCPWriter>& AWriter, const TReposValueItem& AItem);
  static TReposValueItem DeserializeFrom(const IRef<IZvTCPReader>& AReader);
};

struct TReposKeyItem {
  UnicodeString Key;
  std::vector<TReposValueItem> Values;
  static TReposKeyItem Create(const UnicodeString& AKey, std::vector<TReposValueItem> AValues) {
    return {AKey, std::move(AValues)};
  }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) const;
  void Deserialize(const IRef<IZvTCPReader>& AReader);
  static void SerializeTo(const IRef<IZvTCPWriter>& AWriter, const TReposKeyItem& AItem) { AItem.Serialize(AWriter); }
  static TReposKeyItem DeserializeFrom(const IRef<IZvTCPReader>& AReader);
};

// A prepared SQL command the backend holds for further blocks (not sent).
struct THoldSQLCommand {
  TGUID PersistClassId;
  int32_t Code = 0;
  TMaybe<UnicodeString> ObjId;
  TPair<bool, IRef<IZvSQLCommand>> SQLCommand;
  static THoldSQLCommand Create(const TGUID& APersistClassId, int32_t ACode, const TMaybe<UnicodeString>& AObjId,
                                const TPair<bool, IRef<IZvSQLCommand>>& ASQLCommand) {
    return {APersistClassId, ACode, AObjId, ASQLCommand};
  }
};

// ---------------------------------------------------------------------------
// Sessions and the backend service

// Names the backend session, connection and client of a command. The pass
// phrase travels in clear (the transport's business): it is never written
// to a log, a profiler scope or a debug text.
struct TSessionConnectionItem {
  TGUID SessionID;
  TGUID ID;
  bool ServiceMode = false;
  UnicodeString Passphrase;
  UnicodeString ClientIdentifier;
  bool IsSupporting = false;

  // A new session identifier for every item.
  static TSessionConnectionItem Create(const TGUID& AID, bool AServiceMode, const UnicodeString& APassphrase,
                                       const UnicodeString& AClientIdentifier, bool AIsSupporting);
  void Serialize(const IRef<IZvTCPWriter>& AWriter) const;
  void Deserialize(const IRef<IZvTCPReader>& AReader);
  static void SerializeTo(const IRef<IZvTCPWriter>& AWriter, const TSessionConnectionItem& AItem) {
    AItem.Serialize(AWriter);
  }
  static TSessionConnectionItem DeserializeFrom(const IRef<IZvTCPReader>& AReader);
};

// The backend client service (outside this module): runs a command in the
// session the item names and answers its reply.
struct IService : public virtual IInterface {
  static constexpr TGUID IID{0x7D0172D7, 0x08D0, 0x498E, {0xAE, 0x34, 0x31, 0xE3, 0x89, 0x6A, 0x9F, 0x49}};
  virtual IRef<IMsg> Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>& AConnection) = 0;
};

void BackendTypesInitialization();
void BackendTypesFinalization();
