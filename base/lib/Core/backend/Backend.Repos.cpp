/*
 * Carries out reads and writes of the backend repository as commands that can be sent over the
 * wire, and wraps them as typed operations for callers. An operation in Op builds a command, the
 * command's Run works on the repository of the session in the context, and the reply message is
 * turned back into a plain result. The path commands first position the storage through Walk,
 * which leaves the root and the open key set for the calls that follow, so every access by name
 * depends on that step. The password commands bypass Walk and open the security key themselves,
 * while the path commands refuse it. Serialize and Deserialize of a class have to handle the same
 * fields in the same order.
 */
#include "Backend.Repos.h"

#include "StringList.h"
#include "iZALCrypt.h"
#include "iZRLGuids.h"
#include "uParams.h"

namespace {

// A path element or name takes at least its string's count on the wire.
constexpr int WireStringSize = 4;

// The same string list form serves for key paths, for the requested value names and for the key
// names in a reply, so a change of this form changes all of them on the wire.
void WritePath(const IRef<IZvTCPWriter>& AWriter, const TReposPath& APath) {
  TArrayHelper::Serialize(AWriter, APath, WriteStringItem);
}

TReposPath ReadPath(const IRef<IZvTCPReader>& AReader) {
  return TArrayHelper::Deserialize<UnicodeString>(AReader, ReadStringItem, WireStringSize);
}

// The number is checked before the cast because it comes from the wire: anything outside ROOT to
// CLASSES_ROOT ends in ETCPError instead of becoming an enum value that no code expects. The check
// relies on these two being the lowest and the highest root.
TZvRootKey ReadRoot(const IRef<IZvTCPReader>& AReader) {
  int32_t root = AReader->ReadInteger();
  if (root < ROOT || root > CLASSES_ROOT) throw ETCPError(Format(STCPFrameMalformed, {u"kořen repozitoře " + IntToStr(root)}));
  return static_cast<TZvRootKey>(root);
}

// Each link from the context to the repository must be present; the callers use the result without
// testing it. The storage keeps a root and a current key between calls, so a caller must set both
// before it uses names.
IRef<IZvBackendRepository> Storage(const IRef<IContext>& AContext) {
  ZRL_ASSERT(AContext != nullptr);
  IRef<ISession> session = AContext->GetSession();
  ZRL_ASSERT(session != nullptr);
  IRef<IZvBackendRepository> storage = session->GetRepository();
  ZRL_ASSERT(storage != nullptr);
  return storage;
}

// The list method is passed as a member pointer, so key names and value names share one copy loop.
// The names are copied out before the caller moves to another key, which keeps the result
// independent of the storage's position.
std::vector<UnicodeString> ListNames(void (IZvComStorage::*AList)(TStrings*), IZvComStorage& AStorage) {
  TStringList list;
  (AStorage.*AList)(&list);
  std::vector<UnicodeString> names;
  names.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  return names;
}

// A value the key does not hold reads as an empty variant, whatever the
// storage answers for it.
Variant ReadValue(IZvComStorage& AStorage, const UnicodeString& AName) {
  return AStorage.ValueExists(AName) ? AStorage.ReadData(AName) : Variant();
}

// Equal texts in a time that does not depend on where they differ.
bool SameTextInConstantTime(const UnicodeString& A, const UnicodeString& B) {
  // The loop runs over the longer text and reads the shorter one as padded with zeros. The lengths
  // are compared beforehand because the padding alone would hide a difference: "ab" and "ab"
  // followed by a zero character give no differing bit in the loop, yet diff already starts at 1.
  size_t n = std::max(A.size(), B.size());
  volatile unsigned diff = A.size() == B.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    char16_t a = i < A.size() ? A[i] : u'\0';
    char16_t b = i < B.size() ? B[i] : u'\0';
    // Differences are gathered and the loop is not left early; an early exit would tell by its
    // duration how many leading characters match. The volatile variable keeps each of these
    // updates in place.
    diff = diff | static_cast<unsigned>(a ^ b);
  }
  return diff == 0;
}

// The leading backslash makes the path absolute, so it opens from the top whatever key is current.
// InSecurityKey strips it before comparing.
constexpr const char16_t* SecurityKey = u"\\SECURITY";
constexpr const char16_t* SecurityValue = u"DATA";

// Whether a key path, read as the storage reads it (an element starting with
// "\\" from the top again, empty parts skipped), lies in the security key.
// Only the password commands may touch that key: it holds the repository
// password in a reversible form.
bool InSecurityKey(TZvRootKey ARoot, const std::vector<UnicodeString>& AElements) {
  // The security key exists for this check under ROOT alone; the same name under another root is
  // an ordinary key.
  if (ARoot != ROOT) return false;
  UnicodeString first;
  for (const UnicodeString& element : AElements) {
    // Finds the first non-empty part of the effective path. For {"A", "\SECURITY\X"} the first
    // element gives "A", the second clears it, the empty part before its backslash is skipped, and
    // "SECURITY" remains, so the answer is true. For {"A", "SECURITY"} the result stays "A" and
    // the answer is false.
    if (!element.empty() && element[0] == u'\\') first.clear();
    size_t start = 0;
    while (first.empty() && start <= element.size()) {
      size_t end = element.find(u'\\', start);
      if (end == UnicodeString::npos) end = element.size();
      first = element.substr(start, end - start);
      // Steps past the separator. When no separator was left, end is the element's size and start
      // becomes size + 1, which ends the loop even for an empty element.
      start = end + 1;
    }
  }
  return SameText(first, StringView(SecurityKey).substr(1));
}

}  // namespace

// ---------------------------------------------------------------------------
// Path commands

void TReposPathCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TCmd::Serialize(AWriter);
  AWriter->WriteInteger(static_cast<int32_t>(fRoot));
  WritePath(AWriter, fPath);
}

// The base part is read first, then root and path, in the order Serialize writes them; derived
// commands append their own fields after these.
void TReposPathCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TCmd::Deserialize(AReader);
  fRoot = ReadRoot(AReader);
  fPath = ReadPath(AReader);
}

// Opens the path one element at a time and leaves the storage in the last key. AWalked receives
// the elements joined by backslashes up to and including the one that failed, for error texts: if
// "B" cannot be opened in {"A", "B", "C"}, it holds "A\B". With an empty path it stays empty and
// the top key is open. A false result means a key could not be opened, while the security key
// raises an error.
bool TReposPathCmd::Walk(IZvComStorage& AStorage, bool ACreate, UnicodeString& AWalked) {
  AWalked.clear();
  // Tested before the storage is touched, so that with ACreate set nothing is opened or created
  // inside the security key on the way to the refusal.
  if (InSecurityKey(fRoot, fPath)) {
    for (const UnicodeString& element : fPath) AWalked += (AWalked.empty() ? u"" : u"\\") + element;
    throw TError(Format(SReposCannotOpenKey, {AWalked}));
  }
  AStorage.Set_RootKey(fRoot);
  // Goes back to the top first; otherwise the first relative element would be looked up under
  // whatever key an earlier command left open.
  if (!AStorage.OpenKey(u"\\", ACreate)) {
    AWalked = u"\\";
    return false;
  }
  for (const UnicodeString& element : fPath) {
    if (!AWalked.empty()) AWalked += u"\\";
    AWalked += element;
    if (!AStorage.OpenKey(element, ACreate)) return false;
  }
  // The storage may reach the key by another spelling of the path.
  if (InSecurityKey(fRoot, {AStorage.Get_CurrentPath()})) throw TError(Format(SReposCannotOpenKey, {AWalked}));
  return true;
}

// Judges a child name against the key now open, so Walk must have succeeded first. At the top, "\"
// and "SECURITY" give "SECURITY" and the answer is true; in "\A" the same name yields "A" and the
// answer is false.
bool TReposPathCmd::IsSecuritySubkey(IZvComStorage& AStorage, const UnicodeString& AName) {
  return InSecurityKey(fRoot, {AStorage.Get_CurrentPath(), AName});
}

void TReposNamedCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TReposPathCmd::Serialize(AWriter);
  AWriter->WriteString(fName);
}

void TReposNamedCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TReposPathCmd::Deserialize(AReader);
  fName = AReader->ReadString();
}

// New of the commands of a root, a path and a name.
#define REPOS_NAMED_NEW(T, I)                                                               \
  IRef<I> T::New(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName) { \
    auto c = MakeObj<T>();                                                                  \
    c->fRoot = ARoot;                                                                       \
    c->fPath = APath;                                                                       \
    c->fName = AName;                                                                       \
    return c;                                                                               \
  }

// The macro is undefined right after these uses; a command with further fields, such as
// TWriteReposValueCmd, needs its own New.
REPOS_NAMED_NEW(TDeleteReposKeyCmd, IDeleteReposKeyCmd)
REPOS_NAMED_NEW(TReposValueExistsCmd, IReposValueExistsCmd)
REPOS_NAMED_NEW(TReadReposValueCmd, IReadReposValueCmd)
REPOS_NAMED_NEW(TDeleteReposValueCmd, IDeleteReposValueCmd)
#undef REPOS_NAMED_NEW

IRef<IGetReposKeysCmd> TGetReposKeysCmd::New(TZvRootKey ARoot, const TReposPath& APath, bool AWithValues,
                                             const TReposPath& ANames) {
  auto c = MakeObj<TGetReposKeysCmd>();
  c->fRoot = ARoot;
  c->fPath = APath;
  c->fWithValues = AWithValues;
  c->fNames = ANames;
  return c;
}

void TGetReposKeysCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TReposPathCmd::Serialize(AWriter);
  AWriter->WriteBoolean(fWithValues);
  WritePath(AWriter, fNames);
}

void TGetReposKeysCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TReposPathCmd::Deserialize(AReader);
  fWithValues = AReader->ReadBoolean();
  fNames = ReadPath(AReader);
}

// Lists the subkeys of the path, optionally with their values. The reply class follows fWithValues
// even when the path does not exist, because the operation that sent the command casts the reply
// to the matching interface.
IRef<IMsg> TGetReposKeysCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  if (!Walk(*storage, false, walked)) {
    if (fWithValues) return TReposKeysWithValuesMsg::New({});
    return TReposKeysMsg::New({});
  }
  std::vector<UnicodeString> keys = ListNames(&IZvComStorage::GetKeyNames, *storage);
  if (!fWithValues) return TReposKeysMsg::New(std::move(keys));
  // Remembered because the loop descends into each child and has to return here before it can open
  // the next one by its relative name.
  UnicodeString here = storage->Get_CurrentPath();
  std::vector<TReposKeyItem> items;
  items.reserve(keys.size());
  for (const UnicodeString& key : keys) {
    if (IsSecuritySubkey(*storage, key)) continue;  // its values are not for this command
    // The name was listed just before, so failing to open it is reported as an error and not
    // passed over as a missing key.
    if (!storage->OpenKey(key, false))
      throw TError(Format(SReposCannotOpenKey, {walked + u"\\" + key}));
    // An empty fNames asks for all values of the key. Otherwise each requested name appears in the
    // item, with an empty variant where the key lacks it, so items from different keys have the
    // same names in the same order.
    std::vector<UnicodeString> names = fNames.empty() ? ListNames(&IZvComStorage::GetValueNames, *storage) : fNames;
    std::vector<TReposValueItem> values;
    values.reserve(names.size());
    for (const UnicodeString& name : names) values.push_back(TReposValueItem::Create(name, ReadValue(*storage, name)));
    items.push_back(TReposKeyItem::Create(key, std::move(values)));
    // Without this return the next child would be searched for inside the current one, and
    // IsSecuritySubkey would judge it against the wrong path.
    ZRL_ASSERT(storage->OpenKey(here, false));
  }
  return TReposKeysWithValuesMsg::New(std::move(items));
}

// Deleting is repeatable: a missing path or a missing key counts as done and gives the empty
// reply. An error is raised only when the name leads to the security key or when an existing key
// could not be deleted.
IRef<IMsg> TDeleteReposKeyCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  if (!Walk(*storage, false, walked)) return TEmptyMsg::New();
  if (IsSecuritySubkey(*storage, fName) || (storage->KeyExists(fName) && !storage->DeleteKey(fName)))
    throw TError(Format(SReposCannotDeleteKey, {walked, fName}));
  return TEmptyMsg::New();
}

IRef<IMsg> TReposValueExistsCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  // The short circuit matters: after a failed Walk the storage stands in some other key, where a
  // value of the same name could give a wrong yes.
  return TValueMsg::New(Variant(Walk(*storage, false, walked) && storage->ValueExists(fName)));
}

IRef<IGetReposValueNamesCmd> TGetReposValueNamesCmd::New(TZvRootKey ARoot, const TReposPath& APath) {
  auto c = MakeObj<TGetReposValueNamesCmd>();
  c->fRoot = ARoot;
  c->fPath = APath;
  return c;
}

IRef<IMsg> TGetReposValueNamesCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  // The names travel in the message used for key names, so a missing path and a key without values
  // both come back as an empty list.
  if (!Walk(*storage, false, walked)) return TReposKeysMsg::New({});
  return TReposKeysMsg::New(ListNames(&IZvComStorage::GetValueNames, *storage));
}

IRef<IGetReposValuesCmd> TGetReposValuesCmd::New(TZvRootKey ARoot, const TReposPath& APath) {
  auto c = MakeObj<TGetReposValuesCmd>();
  c->fRoot = ARoot;
  c->fPath = APath;
  return c;
}

IRef<IMsg> TGetReposValuesCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  if (!Walk(*storage, false, walked)) return TReposValuesMsg::New({});
  std::vector<TReposValueItem> values;
  // The names have just been listed from this same key, so the values are read directly, without
  // the existence test that requested names need.
  for (const UnicodeString& name : ListNames(&IZvComStorage::GetValueNames, *storage))
    values.push_back(TReposValueItem::Create(name, storage->ReadData(name)));
  return TReposValuesMsg::New(std::move(values));
}

IRef<IMsg> TReadReposValueCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  // A missing path answers with an empty variant and raises no error; GetConnection and GetBanner
  // turn that into Nothing.
  if (!Walk(*storage, false, walked)) return TValueMsg::New(Variant());
  return TValueMsg::New(storage->ReadData(fName));
}

IRef<IWriteReposValueCmd> TWriteReposValueCmd::New(TZvRootKey ARoot, const TReposPath& APath,
                                                   const UnicodeString& AName, const Variant& AValue) {
  auto c = MakeObj<TWriteReposValueCmd>();
  c->fRoot = ARoot;
  c->fPath = APath;
  c->fName = AName;
  c->fValue = AValue;
  return c;
}

void TWriteReposValueCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TReposNamedCmd::Serialize(AWriter);
  AWriter->WriteOleVariant(fValue);
}

void TWriteReposValueCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TReposNamedCmd::Deserialize(AReader);
  fValue = AReader->ReadOleVariant();
}

IRef<IMsg> TWriteReposValueCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  // Here Walk creates missing keys, so a value can be written below a path that does not exist
  // yet. A false result therefore means that a key could be neither opened nor created, which is
  // an error, unlike in the reading commands.
  if (!Walk(*storage, true, walked)) throw TError(Format(SReposCannotOpenKey, {walked}));
  storage->WriteData(fName, fValue);
  return TEmptyMsg::New();
}

IRef<IMsg> TDeleteReposValueCmd::Run(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  UnicodeString walked;
  // A missing path is not an error, as there is nothing left to delete, and the result of
  // DeleteValue is not examined either.
  if (Walk(*storage, false, walked)) storage->DeleteValue(fName);
  return TEmptyMsg::New();
}

IRef<IMsg> TUpdateReposTimestampCmd::Run(const IRef<IContext>& AContext) {
  // The timestamp is a fresh GUID and not a time, so it can be compared for equality but says
  // nothing about which of two states is newer.
  Storage(AContext)->SetTimestamp(ZRLGuid::CreateNew());
  return TEmptyMsg::New();
}

// ---------------------------------------------------------------------------
// Password

IRef<IVerifyPasswordCmd> TVerifyPasswordCmd::New(const UnicodeString& APassword) {
  auto c = MakeObj<TVerifyPasswordCmd>();
  c->fPassword = APassword;
  return c;
}

IRef<IMsg> TVerifyPasswordCmd::Run(const IRef<IContext>& AContext) {
  // The comparison happens where the repository is, so the caller learns just yes or no and the
  // stored password is not part of the reply.
  return TValueMsg::New(Variant(SameTextInConstantTime(fPassword, ReadRepositoryPassword(AContext))));
}

IRef<ISetPasswordCmd> TSetPasswordCmd::New(const UnicodeString& AOldPassword, const UnicodeString& ANewPassword) {
  auto c = MakeObj<TSetPasswordCmd>();
  c->fOldPassword = AOldPassword;
  c->fNewPassword = ANewPassword;
  return c;
}

void TSetPasswordCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteString(fOldPassword);
  AWriter->WriteString(fNewPassword);
}

void TSetPasswordCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fOldPassword = AReader->ReadString();
  fNewPassword = AReader->ReadString();
}

IRef<IMsg> TSetPasswordCmd::Run(const IRef<IContext>& AContext) {
  // A wrong old password is a normal answer of false and not an error; nothing is written in that
  // case.
  if (!SameTextInConstantTime(fOldPassword, ReadRepositoryPassword(AContext))) return TValueMsg::New(Variant(false));
  WriteRepositoryPassword(AContext, fNewPassword);
  return TValueMsg::New(Variant(true));
}

// Returns an empty text when the key or the value is missing, which callers cannot tell apart from
// a stored empty password. Reading is not free of side effects: a value in the binary layout is
// rewritten in the scrambled text layout first, and then both layouts are read by the same last
// statement.
UnicodeString ReadRepositoryPassword(const IRef<IContext>& AContext) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  storage->Set_RootKey(ROOT);
  if (!storage->OpenKey(SecurityKey, false) || !storage->ValueExists(SecurityValue)) return UnicodeString();
  if (storage->GetDataType(SecurityValue) == zvBinary) {
    // The older layout: a streamed string parameter holding the password.
    // Written over in place: a failed write leaves the old value, never none.
    TZvStringParameter old;
    old.LoadFromVariant(storage->ReadData(SecurityValue));
    WriteRepositoryPassword(AContext, old.GetAsString());
    // WriteRepositoryPassword closes the key when it is done, so it has to be opened again before
    // the final read.
    ZRL_ASSERT(storage->OpenKey(SecurityKey, false));
  }
  return ZALPassword::Unscramble(VarToStr(storage->ReadData(SecurityValue)));
}

// Stores the password without asking for the old one; TSetPasswordCmd::Run makes that comparison
// before calling. The key is created if it is missing, and it is closed at the end, so a caller
// that goes on reading has to open it again.
void WriteRepositoryPassword(const IRef<IContext>& AContext, const UnicodeString& APassword) {
  IRef<IZvBackendRepository> storage = Storage(AContext);
  storage->Set_RootKey(ROOT);
  ZRL_ASSERT(storage->OpenKey(SecurityKey, true));
  storage->WriteData(SecurityValue, Variant(ZALPassword::Scramble(APassword)));
  storage->CloseKey();
}

// ---------------------------------------------------------------------------
// Messages

IRef<IReposKeysMsg> TReposKeysMsg::New(std::vector<UnicodeString> AKeys) {
  auto m = MakeObj<TReposKeysMsg>();
  m->fKeys = std::move(AKeys);
  return m;
}

IRef<IEnv> TReposKeysMsg::NewEnv() {
  // The bounds are inclusive: three keys give 0 to 2, and no keys give 0 to -1, an array without
  // elements.
  Variant keys = VarArrayCreate(0, static_cast<int>(fKeys.size()) - 1, varVariant);
  for (size_t i = 0; i < fKeys.size(); ++i) keys.SetElement(static_cast<int>(i), Variant(fKeys[i]));
  return New::Value(u"Keys", keys);
}

void TReposKeysMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  WritePath(AWriter, fKeys);
}

void TReposKeysMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TMsg::Deserialize(AReader);
  fKeys = ReadPath(AReader);
}

IRef<IReposKeysWithValuesMsg> TReposKeysWithValuesMsg::New(std::vector<TReposKeyItem> AKeys) {
  auto m = MakeObj<TReposKeysWithValuesMsg>();
  m->fKeys = std::move(AKeys);
  return m;
}

void TReposKeysWithValuesMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  TArrayHelper::Serialize(AWriter, fKeys, TReposKeyItem::SerializeTo);
}

void TReposKeysWithValuesMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TMsg::Deserialize(AReader);
  // A key item takes at least its name's count and its values' count.
  fKeys = TArrayHelper::Deserialize<TReposKeyItem>(AReader, TReposKeyItem::DeserializeFrom, 2 * WireStringSize);
}

IRef<IReposValuesMsg> TReposValuesMsg::New(std::vector<TReposValueItem> AValues) {
  auto m = MakeObj<TReposValuesMsg>();
  m->fValues = std::move(AValues);
  return m;
}

IRef<IEnv> TReposValuesMsg::NewEnv() {
  // Starts from the empty environment and wraps it once per value, so a reply without values
  // yields the empty environment itself.
  IRef<IEnv> env = New::Empty();
  for (const TReposValueItem& item : fValues) env = New::Extend(New::Value(item.Name, item.Value), env);
  return env;
}

void TReposValuesMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TMsg::Serialize(AWriter);
  TArrayHelper::Serialize(AWriter, fValues, TReposValueItem::SerializeTo);
}

void TReposValuesMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TMsg::Deserialize(AReader);
  // A value item takes its name's count and a type code.
  fValues = TArrayHelper::Deserialize<TReposValueItem>(AReader, TReposValueItem::DeserializeFrom, 6);
}

// ---------------------------------------------------------------------------
// Operations

namespace {
const TReposPath ConnectionsPath{u"PERSISTENCE", u"CONNECTIONS"};
const TReposPath BannerPath{u"BANNER"};
constexpr const char16_t* DataValue = u"Data";

template <class I>
IRef<I> Reply(const IRef<IMsg>& AReply) {
  // A missing reply is caught here, before the cast, so the lambdas of the operations can use the
  // result directly.
  ZRL_ASSERT(AReply != nullptr);
  return IntfCast<I>(AReply);
}

bool BooleanReply(const IRef<IMsg>& AReply) { return Reply<IValueMsg>(AReply)->Value().AsBoolean(); }

// A connection lives in its own key, named by its packed id, below ConnectionsPath. The first two
// elements have to stay the same as there, or the listing and the access to single records would
// part ways.
TReposPath ConnectionPath(const TGUID& AId) { return {u"PERSISTENCE", u"CONNECTIONS", ZRLGuid::Pack(AId)}; }
}  // namespace

namespace Op {

// The false flag and the cast to IReposKeysMsg belong together, since the command picks its reply
// class by that flag; GetKeysWithValues pairs true with the other interface.
TOp<std::vector<UnicodeString>> GetKeys(TZvRootKey ARoot, const TReposPath& APath) {
  return TOp<std::vector<UnicodeString>>::Create(TGetReposKeysCmd::New(ARoot, APath, false, {}),
                                                 [](const IRef<IMsg>& r) { return Reply<IReposKeysMsg>(r)->Keys(); });
}

TOp<std::vector<TReposKeyItem>> GetKeysWithValues(TZvRootKey ARoot, const TReposPath& APath,
                                                  const TReposPath& ANames) {
  return TOp<std::vector<TReposKeyItem>>::Create(
      TGetReposKeysCmd::New(ARoot, APath, true, ANames),
      [](const IRef<IMsg>& r) { return Reply<IReposKeysWithValuesMsg>(r)->Keys(); });
}

TOp<TVoid> DeleteKey(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName) {
  return FromCmd(TDeleteReposKeyCmd::New(ARoot, APath, AName));
}

TOp<bool> ValueExists(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName) {
  return TOp<bool>::Create(TReposValueExistsCmd::New(ARoot, APath, AName), BooleanReply);
}

TOp<std::vector<UnicodeString>> GetValueNames(TZvRootKey ARoot, const TReposPath& APath) {
  return TOp<std::vector<UnicodeString>>::Create(TGetReposValueNamesCmd::New(ARoot, APath),
                                                 [](const IRef<IMsg>& r) { return Reply<IReposKeysMsg>(r)->Keys(); });
}

TOp<std::vector<TReposValueItem>> GetValues(TZvRootKey ARoot, const TReposPath& APath) {
  return TOp<std::vector<TReposValueItem>>::Create(
      TGetReposValuesCmd::New(ARoot, APath), [](const IRef<IMsg>& r) { return Reply<IReposValuesMsg>(r)->Values(); });
}

TOp<Variant> ReadValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName) {
  return TOp<Variant>::Create(TReadReposValueCmd::New(ARoot, APath, AName),
                              [](const IRef<IMsg>& r) { return Reply<IValueMsg>(r)->Value(); });
}

TOp<TVoid> WriteValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName, const Variant& AValue) {
  return FromCmd(TWriteReposValueCmd::New(ARoot, APath, AName, AValue));
}

TOp<TVoid> DeleteValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AName) {
  return FromCmd(TDeleteReposValueCmd::New(ARoot, APath, AName));
}

TOp<TVoid> UpdateTimestamp() { return FromCmd(TUpdateReposTimestampCmd::New()); }

TOp<std::vector<TGUID>> GetConnectionIds() {
  return Map(GetKeys(ROOT, ConnectionsPath), [](const std::vector<UnicodeString>& AKeys) {
    std::vector<TGUID> ids;
    ids.reserve(AKeys.size());
    // Every subkey name is taken for a packed GUID, so nothing else should be stored as a key
    // directly below the connections.
    for (const UnicodeString& key : AKeys) ids.push_back(ZRLGuid::Unpack(key));
    return ids;
  });
}

// Fetches all records with one command instead of one read per connection. A key without a record
// still adds an empty connection, so the result has one entry for each item of the reply.
TOp<std::vector<TConnection>> GetConnections() {
  return Map(GetKeysWithValues(ROOT, ConnectionsPath, {DataValue}), [](const std::vector<TReposKeyItem>& AItems) {
    std::vector<TConnection> connections;
    connections.reserve(AItems.size());
    for (const TReposKeyItem& item : AItems) {
      TConnection c = Connection::Empty();
      // The backend answers a missing "Data" with the name and an empty
      // value: such a key has no record either.
      for (const TReposValueItem& value : item.Values) {
        if (value.Name != DataValue || value.Value.IsEmpty()) continue;
        c = Connection::FromVariant(value.Value);
        // The binary form gives back a null id, so the id is set from the key name after the
        // conversion; set earlier, it would be overwritten by the assignment above.
        c.Id = ZRLGuid::Unpack(item.Key);
        break;
      }
      connections.push_back(c);
    }
    return connections;
  });
}

TOp<TMaybe<TConnection>> GetConnection(const TGUID& AConnectionId) {
  // The id is captured by value because the mapping runs on the reply, when the reference passed
  // to GetConnection may no longer be valid.
  return Map(ReadValue(ROOT, ConnectionPath(AConnectionId), DataValue), [AConnectionId](const Variant& AValue) {
    if (AValue.IsEmpty()) return Maybe::Nothing<TConnection>();
    TConnection c = Connection::FromVariant(AValue);
    c.Id = AConnectionId;
    return Maybe::Just(c);
  });
}

// The id decides the key and the rest goes into the value, so writing a connection with an id
// already stored replaces that record, and a new id creates its key on the way.
TOp<TVoid> WriteConnection(const TConnection& AConnection) {
  return FromCmd(TWriteReposValueCmd::New(ROOT, ConnectionPath(AConnection.Id), DataValue,
                                          Connection::ToVariant(AConnection)));
}

// Removes the whole key with all it holds, not just its data value, so the id also disappears from
// GetConnectionIds.
TOp<TVoid> DeleteConnection(const TGUID& AConnectionId) {
  return DeleteKey(ROOT, ConnectionsPath, ZRLGuid::Pack(AConnectionId));
}

TOp<bool> BannerExists() { return ValueExists(ROOT, BannerPath, DataValue); }

TOp<TMaybe<TBanner>> GetBanner() {
  return Map(ReadValue(ROOT, BannerPath, DataValue), [](const Variant& AValue) {
    if (AValue.IsEmpty()) return Maybe::Nothing<TBanner>();
    return Maybe::Just(Banner::FromVariant(AValue));
  });
}

TOp<TVoid> WriteBanner(const TBanner& ABanner) {
  return FromCmd(TWriteReposValueCmd::New(ROOT, BannerPath, DataValue, Banner::ToVariant(ABanner)));
}

// Deletes the banner key itself from the top, which is why the path is empty and the key's name is
// passed separately. Afterwards BannerExists answers false and GetBanner gives Nothing.
TOp<TVoid> DeleteBanner() { return DeleteKey(ROOT, {}, BannerPath[0]); }

TOp<bool> VerifyPassword(const UnicodeString& APassword) {
  return TOp<bool>::Create(TVerifyPasswordCmd::New(APassword), BooleanReply);
}

TOp<bool> SetPassword(const UnicodeString& AOldPassword, const UnicodeString& ANewPassword) {
  return TOp<bool>::Create(TSetPasswordCmd::New(AOldPassword, ANewPassword), BooleanReply);
}

// Reads all values of the key and searches them on the caller's side. The first match in the order
// of the reply wins when several names hold the same text, and an empty name means that none
// matched.
TOp<UnicodeString> GetNameForValue(TZvRootKey ARoot, const TReposPath& APath, const UnicodeString& AValue) {
  return Map(GetValues(ARoot, APath), [text = Variant::FromOleStr(AValue)](const std::vector<TReposValueItem>& AItems) {
    for (const TReposValueItem& item : AItems)
      if (item.Value == text) return item.Name;
    return UnicodeString();
  });
}

}  // namespace Op

// ---------------------------------------------------------------------------
// Unit

void BackendReposInitialization() {
  // Covers the eleven commands run in this unit and its three messages; a class added here has to
  // join the matching list. TValueMsg and TEmptyMsg also serve as replies but are not registered
  // by this function.
  TCmd::Register({TCmdClass::Of<TGetReposKeysCmd>(), TCmdClass::Of<TDeleteReposKeyCmd>(),
                  TCmdClass::Of<TReposValueExistsCmd>(), TCmdClass::Of<TGetReposValueNamesCmd>(),
                  TCmdClass::Of<TGetReposValuesCmd>(), TCmdClass::Of<TReadReposValueCmd>(),
                  TCmdClass::Of<TWriteReposValueCmd>(), TCmdClass::Of<TDeleteReposValueCmd>(),
                  TCmdClass::Of<TUpdateReposTimestampCmd>(), TCmdClass::Of<TVerifyPasswordCmd>(),
                  TCmdClass::Of<TSetPasswordCmd>()});
  TMsg::Register({TMsgClass::Of<TReposKeysMsg>(), TMsgClass::Of<TReposKeysWithValuesMsg>(),
                  TMsgClass::Of<TReposValuesMsg>()});
}
