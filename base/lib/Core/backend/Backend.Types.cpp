/*
 * Turns commands and messages into wire data and back, and runs the composite commands. The writer
 * puts an object's class name before its fields; the reader looks that name up in a registry,
 * creates an empty object and lets it read its own fields, so both sides must handle fields in the
 * same order. Composites repeat this for their parts, with a per-thread depth count limiting
 * recursion on reading. Running follows the same tree: a composite runs its parts in the given
 * context or one derived from it, and wraps their replies in a matching message.
 * BackendTypesInitialization must fill the registries before the first read, and after
 * BackendTypesFinalization lookups fail.
 */
#include "Backend.Types.h"

#include <memory>

#include "DateUtils.h"
#include "iComServerLock.h"
#include "iZRLGuids.h"

namespace {
// Case-insensitive ordinal order of class names.
struct TNameLess {
  // Names that differ only in case are one key, so "TEmptyCmd" and "TEMPTYCMD" find the same class
  // and cannot both be registered.
  bool operator()(const UnicodeString& a, const UnicodeString& b) const { return CompareText(a, b) < 0; }
};

template <class Base>
using TEntityTypeRegistry = std::map<UnicodeString, TBackendClass<Base>, TNameLess>;

// The pointer is nil until the first Register and again after FreeRegistry, so readers must test
// it before searching the map. The map has no lock of its own: registering and freeing must not
// overlap with reading on other threads.
std::unique_ptr<TEntityTypeRegistry<TCmd>>& CmdRegistry() {
  static std::unique_ptr<TEntityTypeRegistry<TCmd>> r;
  return r;
}
std::unique_ptr<TEntityTypeRegistry<TMsg>>& MsgRegistry() {
  static std::unique_ptr<TEntityTypeRegistry<TMsg>> r;
  return r;
}

// Creates the map on demand, so units may register in any order, and also again after the registry
// was freed.
template <class Base>
void RegisterInto(std::unique_ptr<TEntityTypeRegistry<Base>>& ARegistry, std::initializer_list<TBackendClass<Base>> AClasses) {
  if (!ARegistry) ARegistry = std::make_unique<TEntityTypeRegistry<Base>>();
  for (auto& c : AClasses) ARegistry->emplace(c.Name, c);  // an existing name keeps its class
}

// Depth of the composites being read on this thread.
thread_local int gReadDepth = 0;

// Counts one composite level for as long as its Deserialize runs. Siblings do not add up: a batch
// holding three empty batches reaches depth 2, not 4. Commands and messages share the count.
class TNestGuard {
 public:
  TNestGuard() {
    if (++gReadDepth > BackendMaxNesting) {
      // A constructor that throws gets no destructor call, so the increment is taken back here.
      // With the limit at 64, the 65th level raises the count to 65, restores 64 and throws; the
      // 64 outer guards then bring it back to 0 as the stack unwinds, and the thread can read
      // again.
      --gReadDepth;
      throw ETCPError(Format(SBackendNestedTooDeep, {BackendMaxNesting}));
    }
  }
  ~TNestGuard() { --gReadDepth; }
  TNestGuard(const TNestGuard&) = delete;
  TNestGuard& operator=(const TNestGuard&) = delete;
};

// IMsg, unlike ICmd, has no method for its class name, so the name comes from the object behind
// the interface. A message that is not a TObject fails the assertion.
template <class I, class Base>
UnicodeString ClassNameOfIntf(const IRef<I>& AObj) {
  auto* obj = dynamic_cast<TObject*>(AObj.get());
  ZRL_ASSERT(obj != nullptr);
  return obj->ClassName();
}

// A composite's parts are read back with the composite counted.
IRef<ICmd> ReadCmd(const IRef<IZvTCPReader>& AReader) { return TCmd::DeserializeFrom(AReader); }
IRef<IMsg> ReadMsg(const IRef<IZvTCPReader>& AReader) { return TMsg::DeserializeFrom(AReader); }
}  // namespace


// ---------------------------------------------------------------------------
// Registries and framing

IRef<IMsg> TCmd::Run(const IRef<IContext>&) { throw EAbstractError(u"Abstract Error"); }

void TCmd::Register(std::initializer_list<TCmdClass> AClasses) { RegisterInto(CmdRegistry(), AClasses); }
void TMsg::Register(std::initializer_list<TMsgClass> AClasses) { RegisterInto(MsgRegistry(), AClasses); }
// Drops the whole map. A later read fails as for an unregistered class until Register builds a new
// one.
void TCmd::FreeRegistry() { CmdRegistry().reset(); }
void TMsg::FreeRegistry() { MsgRegistry().reset(); }

void TCmd::SerializeTo(const IRef<IZvTCPWriter>& AWriter, const IRef<ICmd>& ACmd) {
  ZRL_ASSERT(ACmd != nullptr);
  // The name must be one the receiver has registered, since it is all the receiver has to choose
  // the class by.
  AWriter->WriteString(ACmd->GetClassName());
  ACmd->Serialize(AWriter);
}

IRef<ICmd> TCmd::DeserializeFrom(const IRef<IZvTCPReader>& AReader) {
  UnicodeString name = AReader->ReadString();
  auto& r = CmdRegistry();
  // Without a registry this is an empty iterator that must not be compared; the check below tests
  // r first and so never reaches the comparison.
  auto it = r ? r->find(name) : decltype(r->end()){};
  ZRL_ASSERT_MSG(r && it != r->end(), Format(SBackendClassNotRegistered, {name}));
  IRef<TCmd> cmd = it->second.Create();
  // No length is written around an object's fields, so a Deserialize that reads more or less than
  // its Serialize wrote shifts everything that follows in the frame.
  cmd->Deserialize(AReader);
  return IRef<ICmd>(cmd);
}

void TMsg::SerializeTo(const IRef<IZvTCPWriter>& AWriter, const IRef<IMsg>& AMsg) {
  ZRL_ASSERT(AMsg != nullptr);
  AWriter->WriteString(ClassNameOfIntf<IMsg, TMsg>(AMsg));
  AMsg->Serialize(AWriter);
}

IRef<IMsg> TMsg::DeserializeFrom(const IRef<IZvTCPReader>& AReader) {
  UnicodeString name = AReader->ReadString();
  auto& r = MsgRegistry();
  auto it = r ? r->find(name) : decltype(r->end()){};
  ZRL_ASSERT_MSG(r && it != r->end(), Format(SBackendMsgNotRegistered, {name}));
  IRef<TMsg> msg = it->second.Create();
  msg->Deserialize(AReader);
  return IRef<IMsg>(msg);
}

// ---------------------------------------------------------------------------
// Commands

IRef<IMsg> TEmptyCmd::Run(const IRef<IContext>&) { return TEmptyMsg::New(); }

IRef<IBatchCmd> TBatchCmd::New(const std::vector<IRef<ICmd>>& AItems) {
  auto c = MakeObj<TBatchCmd>();
  // The list is copied, so later changes to the caller's vector do not reach the batch; the
  // commands themselves are shared, not cloned.
  c->fItems = TVec<IRef<ICmd>>(std::make_shared<std::vector<IRef<ICmd>>>(AItems));
  return c;
}

// Runs the items one after another in the same context and keeps one reply per item, in order,
// which lets the caller match replies to commands by index. An exception from an item ends the
// batch: later items do not run and the replies gathered so far are dropped.
IRef<IMsg> TBatchCmd::Run(const IRef<IContext>& AContext) {
  std::vector<IRef<IMsg>> replies;
  replies.reserve(static_cast<size_t>(fItems.GetCount()));
  for (const IRef<ICmd>& item : fItems) {
    IRef<IMsg> reply = item->Run(AContext);
    // A nil reply is stopped here, where the failing item's class can still be named;
    // TMsg::SerializeTo would reject it later without that name.
    ZRL_ASSERT_MSG(reply != nullptr, Format(SBackendNilReply, {item->GetClassName()}));
    replies.push_back(reply);
  }
  return TBatchMsg::New(replies);
}

void TBatchCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TCmd::Serialize(AWriter);
  AWriter->WriteInteger(fItems.GetCount());
  for (const IRef<ICmd>& item : fItems) TCmd::SerializeTo(AWriter, item);
}

void TBatchCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  // Taken before any part is read, so each nested ReadCmd below runs with this level already
  // counted.
  TNestGuard guard;
  TCmd::Deserialize(AReader);
  // Each item takes at least its class name's count.
  auto items = TArrayHelper::Deserialize<IRef<ICmd>>(AReader, ReadCmd, 4);
  fItems = TVec<IRef<ICmd>>(std::make_shared<std::vector<IRef<ICmd>>>(std::move(items)));
}

IRef<INestedCmd> TNestedCmd::New(const UnicodeString& AVariable, const IRef<ICmd>& AParent,
                                 const IRef<ICmd>& AChild) {
  auto c = MakeObj<TNestedCmd>();
  c->fVariable = AVariable;
  c->fParent = AParent;
  c->fChild = AChild;
  return c;
}

IRef<IMsg> TNestedCmd::Run(const IRef<IContext>& AContext) {
  IRef<IMsg> parent = fParent->Run(AContext);
  // An empty or cached parent reply brings no data for the child to work on. The child is skipped
  // and the parent's reply is returned bare, so callers must expect a reply that is not an
  // INestedMsg.
  if (Supports<IEmptyMsg>(parent) || Supports<ICachedMsg>(parent)) return parent;
  // The child runs in a derived context in which the parent's reply is reachable through
  // fVariable; AContext itself is still the one passed by the caller.
  IRef<IContext> inner = AContext->WithEnv(New::Nested(fVariable, parent->NewEnv()));
  IRef<IMsg> child = fChild->Run(inner);
  return TNestedMsg::New(parent, child);
}

void TNestedCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TCmd::Serialize(AWriter);
  AWriter->WriteString(fVariable);
  // Both parts must be set, as a nil one fails the assertion in TCmd::SerializeTo. Parent goes
  // before child because nothing on the wire tells them apart.
  TCmd::SerializeTo(AWriter, fParent);
  TCmd::SerializeTo(AWriter, fChild);
}

void TNestedCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TNestGuard guard;
  TCmd::Deserialize(AReader);
  fVariable = AReader->ReadString();
  fParent = ReadCmd(AReader);
  fChild = ReadCmd(AReader);
}

IRef<IWithLockCmd> TWithLockCmd::New(const UnicodeString& ALockId, const IRef<ICmd>& ACmd) {
  auto c = MakeObj<TWithLockCmd>();
  c->fLockId = ALockId;
  c->fCmd = ACmd;
  return c;
}

namespace {
// Holds the table's guard for one scope and frees it on every way out, exceptions included.
class TTableLock {
 public:
  explicit TTableLock(IZvNamedLockTable& ATable) : fTable(ATable) { fTable.Lock(); }
  ~TTableLock() { fTable.Unlock(); }
  TTableLock(const TTableLock&) = delete;
  TTableLock& operator=(const TTableLock&) = delete;

 private:
  IZvNamedLockTable& fTable;
};
}  // namespace

// Tries the named lock once and does not wait. If the name is already in the table, the command is
// not run and an empty optional message is returned; otherwise the entry stays in the table for
// the whole run of the command.
IRef<IMsg> TWithLockCmd::Run(const IRef<IContext>& AContext) {
  TZvLockInfo info;
  info.Init();
  // This fresh identifier is the mark by which the cleanup below recognises this run's own entry.
  info.GUID = ZRLGuid::CreateNew();
  info.CreatedAt = Now();
  IRef<ISession> session = AContext->GetSession();
  ZRL_ASSERT(session != nullptr);
  TZvBackendClientInfo client;
  // Client details only describe the holder; without them the lock is taken just the same.
  if (session->GetClientInfo(client)) {
    info.UserName = client.UserName;
    info.MachineName = client.MachineName;
    info.KvorLoginUserName = client.LoginUserName;
    info.ClientPID = client.ClientPID;
  }
  IRef<IZvBackendServer> server = session->GetServer();
  ZRL_ASSERT(server != nullptr);
  IRef<IZvNamedLockTable> table = server->GetLockTable();
  ZRL_ASSERT(table != nullptr);
  bool taken = false;
  {
    // The search and the Add must share one hold, or two sessions could both find the name missing
    // and both take the lock. The guard is released before the command runs, so a long command
    // does not block the users of other names.
    TTableLock hold(*table);
    if (table->IndexOf(fLockId) < 0) {
      table->Add(fLockId, MakeObj<TZvServerLockParameters>(info, nullptr));
      taken = true;
    }
  }
  if (!taken) return TOptionalMsg::New(nullptr);
  // The entry goes also when the command raises; it is found again by name
  // and this run's mark, since other removals move it.
  struct TRemove {
    IZvNamedLockTable& table;
    const UnicodeString& id;
    TGUID mark;
    ~TRemove() {
      // This destructor may run while an exception from the command is on its way out; a second
      // one leaving it would end the process, so failures of the cleanup are swallowed.
      try {
        TTableLock hold(table);
        int32_t i = table.IndexOf(id);
        if (i >= 0) {
          IRef<IZvServerLockParameters> p = table.GetItem(i);
          // An entry under the same name with another mark belongs to another run and is left in
          // place.
          if (p && p->GetLockInfo().GUID == mark) table.Delete(i);
        }
      } catch (...) {
      }
    }
  } remove{*table, fLockId, info.GUID};
  // The reply is built before the local remove is destroyed, so the entry is in the table until
  // the command has finished.
  return TOptionalMsg::New(fCmd->Run(AContext));
}

void TWithLockCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TCmd::Serialize(AWriter);
  AWriter->WriteString(fLockId);
  TCmd::SerializeTo(AWriter, fCmd);
}

void TWithLockCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TNestGuard guard;
  TCmd::Deserialize(AReader);
  fLockId = AReader->ReadString();
  fCmd = ReadCmd(AReader);
}

IRef<IMsg> TNopeCmd::Run(const IRef<IContext>& AContext) {
  IRef<ISession> session = AContext->GetSession();
  ZRL_ASSERT(session != nullptr);
  // The result is dropped on purpose: the call matters because the session obtains its database
  // connection on first request.
  session->GetConnection();
  return TEmptyMsg::New();
}

IRef<IMsg> TReleaseSessionCmd::Run(const IRef<IContext>& AContext) {
  // Items that follow in the same batch get this same context, so they run after the release.
  AContext->ReleaseSession();
  return TEmptyMsg::New();
}

// ---------------------------------------------------------------------------
// Messages

IRef<IBatchMsg> TBatchMsg::New(const std::vector<IRef<IMsg>>& AItems) {
  auto m = MakeObj<TBatchMsg>();
  m->fItems = TVec<IRef<IMsg>>(std::make_shared<std::vector<IRef<IMsg>>>(AItems));
  return m;
}

IRef<IEnv> TBatchMsg::NewEnv() {
  IRef<IEnv> env = New::Empty();
  // Each item is laid over the ones before it. Items A and B give Extend(B, Extend(A, Empty)), so
  // a name found in both comes from B.
  for (const IRef<IMsg>& item : fItems) env = New::Extend(item->NewEnv(), env);
  return env;
}

void TBatchMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  AWriter->WriteInteger(fItems.GetCount());
  for (const IRef<IMsg>& item : fItems) TMsg::SerializeTo(AWriter, item);
}

void TBatchMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TNestGuard guard;
  TMsg::Deserialize(AReader);
  // The minimum of 4 bytes is the same as for batch commands: with 40 bytes left in the frame, a
  // count above 10 is refused before memory is reserved.
  auto items = TArrayHelper::Deserialize<IRef<IMsg>>(AReader, ReadMsg, 4);
  fItems = TVec<IRef<IMsg>>(std::make_shared<std::vector<IRef<IMsg>>>(std::move(items)));
}

IRef<INestedMsg> TNestedMsg::New(const IRef<IMsg>& AParent, const IRef<IMsg>& AChild) {
  auto m = MakeObj<TNestedMsg>();
  m->fParent = AParent;
  m->fChild = AChild;
  return m;
}

IRef<IEnv> TNestedMsg::NewEnv() { return New::Extend(fParent ? fParent->NewEnv() : New::Empty(), New::Empty()); }

// Parent and child must both be set here, although NewEnv accepts a nil parent.
void TNestedMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  TMsg::SerializeTo(AWriter, fParent);
  TMsg::SerializeTo(AWriter, fChild);
}

void TNestedMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TNestGuard guard;
  TMsg::Deserialize(AReader);
  fParent = ReadMsg(AReader);
  fChild = ReadMsg(AReader);
}

IRef<IOptionalMsg> TOptionalMsg::New(const IRef<IMsg>& AMsg) {
  auto m = MakeObj<TOptionalMsg>();
  m->fMsg = AMsg;
  return m;
}

IRef<IEnv> TOptionalMsg::NewEnv() { return fMsg ? fMsg->NewEnv() : New::Empty(); }

void TOptionalMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  // The flag is needed because TMsg::SerializeTo does not accept nil; an empty message is the flag
  // alone.
  AWriter->WriteBoolean(fMsg != nullptr);
  if (fMsg) TMsg::SerializeTo(AWriter, fMsg);
}

void TOptionalMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  // A level is counted even when the flag turns out false and nothing is nested.
  TNestGuard guard;
  TMsg::Deserialize(AReader);
  if (AReader->ReadBoolean()) fMsg = ReadMsg(AReader);
}

IRef<ICachedMsg> TCachedMsg::New(const UnicodeString& AKey) {
  auto m = MakeObj<TCachedMsg>();
  m->fKey = AKey;
  return m;
}

IRef<IValueMsg> TValueMsg::New(const Variant& AValue) {
  auto m = MakeObj<TValueMsg>();
  m->fValue = AValue;
  return m;
}

// ---------------------------------------------------------------------------
// Records

void TReposValueItem::SerializeTo(const IRef<IZvTCPWriter>& AWriter, const TReposValueItem& AItem) {
  AWriter->WriteString(AItem.Name);
  AWriter->WriteOleVariant(AItem.Value);
}

TReposValueItem TReposValueItem::DeserializeFrom(const IRef<IZvTCPReader>& AReader) {
  TReposValueItem item;
  item.Name = AReader->ReadString();
  item.Value = AReader->ReadOleVariant();
  return item;
}

void TReposKeyItem::Serialize(const IRef<IZvTCPWriter>& AWriter) const {
  AWriter->WriteString(Key);
  TArrayHelper::Serialize(AWriter, Values, TReposValueItem::SerializeTo);
}

void TReposKeyItem::Deserialize(const IRef<IZvTCPReader>& AReader) {
  Key = AReader->ReadString();
  // A value item takes its name's count and a type code.
  Values = TArrayHelper::Deserialize<TReposValueItem>(AReader, TReposValueItem::DeserializeFrom, 6);
}

TReposKeyItem TReposKeyItem::DeserializeFrom(const IRef<IZvTCPReader>& AReader) {
  TReposKeyItem item;
  item.Deserialize(AReader);
  return item;
}

TSessionConnectionItem TSessionConnectionItem::Create(const TGUID& AID, bool AServiceMode,
                                                      const UnicodeString& APassphrase,
                                                      const UnicodeString& AClientIdentifier, bool AIsSupporting) {
  TSessionConnectionItem item;
  // Each call names a new backend session. To stay in one session, keep and pass on the same item
  // rather than creating another with equal arguments.
  item.SessionID = ZRLGuid::CreateNew();
  item.ID = AID;
  item.ServiceMode = AServiceMode;
  item.Passphrase = APassphrase;
  item.ClientIdentifier = AClientIdentifier;
  item.IsSupporting = AIsSupporting;
  return item;
}

void TSessionConnectionItem::Serialize(const IRef<IZvTCPWriter>& AWriter) const {
  AWriter->WriteGuid(SessionID);
  AWriter->WriteGuid(ID);
  AWriter->WriteBoolean(ServiceMode);
  AWriter->WriteString(Passphrase);
  AWriter->WriteString(ClientIdentifier);
  AWriter->WriteBoolean(IsSupporting);
}

// Mirrors Serialize field by field. The two GUIDs stand side by side, as do the two strings, so
// swapping a pair would still read without error but give wrong values.
void TSessionConnectionItem::Deserialize(const IRef<IZvTCPReader>& AReader) {
  SessionID = AReader->ReadGuid();
  ID = AReader->ReadGuid();
  ServiceMode = AReader->ReadBoolean();
  Passphrase = AReader->ReadString();
  ClientIdentifier = AReader->ReadString();
  IsSupporting = AReader->ReadBoolean();
}

TSessionConnectionItem TSessionConnectionItem::DeserializeFrom(const IRef<IZvTCPReader>& AReader) {
  TSessionConnectionItem item;
  item.Deserialize(AReader);
  return item;
}

// ---------------------------------------------------------------------------
// Unit

void BackendTypesInitialization() {
  // A command class missing from the registry can be sent but not read back, so a new class needs
  // an entry here or a Register call from its own unit.
  TCmd::Register({TCmdClass::Of<TEmptyCmd>(), TCmdClass::Of<TBatchCmd>(), TCmdClass::Of<TNestedCmd>(),
                  TCmdClass::Of<TWithLockCmd>(), TCmdClass::Of<TNopeCmd>(), TCmdClass::Of<TReleaseSessionCmd>()});
  TMsg::Register({TMsgClass::Of<TEmptyMsg>(), TMsgClass::Of<TBatchMsg>(), TMsgClass::Of<TNestedMsg>(),
                  TMsgClass::Of<TOptionalMsg>(), TMsgClass::Of<TCachedMsg>(), TMsgClass::Of<TValueMsg>()});
}

void BackendTypesFinalization() {
  TCmd::FreeRegistry();
  TMsg::FreeRegistry();
}

HRESULT TCmd::QueryInterface(const TGUID& iid, void** obj) { return ZvQueryOwnInterfaces<ICmd>(this, iid, obj); }

// A message interface with an identifier of its own has to be in this list to be found by it.
// IEmptyMsg, INestedMsg, IOptionalMsg and ICachedMsg declare none.
HRESULT TMsg::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IMsg, IBatchMsg, IValueMsg>(this, iid, obj);
}
