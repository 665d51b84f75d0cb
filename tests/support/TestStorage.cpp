/*
 * Keeps a tree of named keys and values in memory and serves it through the calls of a storage
 * interface. A TTestStorage is a cursor, a root plus a path, over the tree held in
 * TTestStorageData. Its operations start by taking the data's mutex, counting the call and failing
 * if a test has asked for that. The path is kept as text and resolved again when needed, so a key
 * may vanish under a cursor without leaving a dangling pointer. Saving and loading pass a subtree
 * through a binary stream whose writer and reader must agree step by step.
 */
#include "TestStorage.h"

#include "StringList.h"
#include "uPersistent.h"
#include "uZRLMemoryStream.h"

namespace {

// The non-empty parts of a text between delimiters.
std::vector<UnicodeString> Split(StringView AText, Char ADelimiter) {
  std::vector<UnicodeString> parts;
  UnicodeString cur;
  for (Char c : AText) {
    if (c == ADelimiter) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::vector<UnicodeString> SplitPath(StringView APath) { return Split(APath, u'\\'); }
std::vector<UnicodeString> SplitNames(StringView ANames) { return Split(ANames, u';'); }

UnicodeString JoinPath(const std::vector<UnicodeString>& AParts) {
  // Joining what SplitPath gave yields the one normal form of a path: a leading backslash, none at
  // the end, and a single backslash for the root. Paths are compared as text, so they must have
  // this form.
  if (AParts.empty()) return u"\\";
  UnicodeString r;
  for (const auto& p : AParts) r += u"\\" + p;
  return r;
}

void WriteVariant(TZvWriter& w, const Variant& v) {
  // The type goes first because ReadVariant picks its branch by it. A change to the layout here
  // needs the same change there.
  w.WriteInteger(static_cast<int32_t>(v.VarType()));
  // Byte arrays are handled ahead of the switch, as their type is a combination of varArray and
  // varByte. The length comes before the bytes, and an empty array is just a zero.
  if (const TBytes* b = v.ByteArray()) {
    w.WriteInteger(static_cast<int32_t>(b->size()));
    if (!b->empty()) w.Write(b->data(), static_cast<int32_t>(b->size()));
    return;
  }
  switch (v.VarType()) {
    case varEmpty:
    case varNull: break;
    case varBoolean: w.WriteBoolean(v.AsBoolean()); break;
    case varDouble:
    case varSingle:
    case varDate: {
      double d = v.AsDouble();
      w.Write(&d, 8);
      break;
    }
    // The scaled integer is stored, not a floating value, so no digit of the amount is rounded.
    case varCurrency: w.WriteInteger(v.AsCurrency().Scaled); break;
    default:
      if (v.IsString()) {
        w.WriteString(v.AsString());
      } else {
        w.WriteInteger(v.AsInt64());
      }
  }
}

Variant ReadVariant(TZvReader& r) {
  TVarType t = static_cast<TVarType>(r.ReadInteger());
  // Tests for the same combined type that WriteVariant stores for a byte array.
  if (t == (varArray | varByte)) {
    int32_t n = r.ReadInteger();
    TBytes b(n);
    if (n) r.Read(b.data(), n);
    return VarArrayFromBytes(b);
  }
  switch (t) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varBoolean: return Variant(r.ReadBoolean());
    case varDouble:
    case varSingle:
    case varDate: {
      double d;
      r.Read(&d, 8);
      // A date is a double in the stream, so its type has to be put back here.
      return t == varDate ? Variant::FromDate(d) : Variant(d);
    }
    case varCurrency: return Variant(Currency{r.ReadInt64()});
    // The three string types are restored separately, because TestStorageTypeOf reports varString
    // differently from the other two.
    case varString: return Variant::FromAnsiText(r.ReadString());
    case varOleStr: return Variant::FromOleStr(r.ReadString());
    case varUString: return Variant(r.ReadString());
    // Integers of any width were written in one form; the stored type narrows them again, so a
    // varByte of 200 returns as a varByte of 200.
    default: return Variant(r.ReadInt64()).AsType(t);
  }
}

void WriteNode(TZvWriter& w, const TTestStorageData::Node& n) {
  // The layout is the value count, the names with their values, the key count, then each key's
  // name and subtree. The starting node's own name is not written, so its content can be loaded
  // under a different key.
  w.WriteInteger(static_cast<int32_t>(n.Values.size()));
  for (const auto& [name, v] : n.Values) {
    w.WriteString(name);
    WriteVariant(w, v);
  }
  w.WriteInteger(static_cast<int32_t>(n.Keys.size()));
  for (const auto& k : n.Keys) {
    w.WriteString(k->Name);
    WriteNode(w, *k);
  }
}

// Merges the stream into the node instead of replacing it. With A=1 and B=2 present, a stream
// holding B=3 and C=4 leaves A=1, B=3 and C=4.
void ReadNode(TZvReader& r, TTestStorageData::Node& n) {
  for (int32_t i = r.ReadInteger(); i > 0; --i) {
    UnicodeString name = r.ReadString();
    Variant v = ReadVariant(r);
    if (Variant* old = n.Value(name)) {
      *old = v;
    } else {
      n.Values.emplace_back(name, v);
    }
  }
  for (int32_t i = r.ReadInteger(); i > 0; --i) {
    UnicodeString name = r.ReadString();
    TTestStorageData::Node* k = n.Find(name);
    // An existing key is merged in depth; a missing one is added first.
    ReadNode(r, k ? *k : *n.Add(name));
  }
}

// A node owns its children through unique pointers and so cannot be copied directly; the copy is
// built level by level and shares no node with the source.
std::unique_ptr<TTestStorageData::Node> CloneNode(const TTestStorageData::Node& n) {
  auto c = std::make_unique<TTestStorageData::Node>();
  c->Name = n.Name;
  c->Values = n.Values;
  for (const auto& k : n.Keys) c->Keys.push_back(CloneNode(*k));
  return c;
}

}  // namespace

TZvStorageDataType TestStorageTypeOf(const Variant& v) {
  // Arrays are sorted out first, since the switch knows simple types only.
  if (v.IsArray()) return zvBinary;
  switch (v.VarType()) {
    case varCurrency: return zvCurrency;
    case varBoolean: return zvBoolean;
    case varDate: return zvDateTime;
    case varDouble:
    case varSingle: return zvFloat;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return zvInteger;
    case varString: return zvAnsiString;
    case varOleStr:
    case varUString: return zvString;
    // Empty and null values end here, so they look the same as a missing value in GetDataType.
    default: return zvUnknown;
  }
}

// ---------------------------------------------------------------------------
// The shared tree

TTestStorageData::Node* TTestStorageData::Node::Find(StringView AName) const {
  // Names match without regard to case. The node found stays in place when more keys are added,
  // because the list holds pointers, but goes when its key is deleted.
  for (const auto& k : Keys)
    if (AnsiSameText(k->Name, AName)) return k.get();
  return nullptr;
}

TTestStorageData::Node* TTestStorageData::Node::Add(const UnicodeString& AName) {
  // Makes no check for a key of that name; callers look with Find first, which keeps names unique.
  Keys.push_back(std::make_unique<Node>());
  Keys.back()->Name = AName;
  return Keys.back().get();
}

Variant* TTestStorageData::Node::Value(StringView AName) {
  // The pointer leads into the list of values itself, so it must not be used after a value has
  // been added or removed.
  for (auto& [n, v] : Values)
    if (AnsiSameText(n, AName)) return &v;
  return nullptr;
}

TTestStorageData::TTestStorageData() {
  for (auto& r : fRoots) r.Name = u"\\";
}

int TTestStorageData::Calls(const std::string& AOperation) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  // Looks up without inserting, so asking about an operation that was never called leaves the
  // counts as they are.
  auto it = fCalls.find(AOperation);
  return it == fCalls.end() ? 0 : it->second;
}

int TTestStorageData::TotalCalls() {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  int n = 0;
  for (const auto& c : fCalls) n += c.second;
  return n;
}

void TTestStorageData::ResetCalls() {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  // Only the counts go; a failure set by FailOn stays in force.
  fCalls.clear();
}

void TTestStorageData::FailOn(const std::string& AOperation, const UnicodeString& AText) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  // One operation at a time can fail: a second call replaces the first. The failure repeats on
  // each matching call until it is replaced.
  fFailOp = AOperation;
  fFailText = AText;
}

bool TTestStorageData::Enter(const std::string& AOperation) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  // Counted before the failure is decided, so refused calls show up in the counts as well.
  ++fCalls[AOperation];
  if (AOperation != fFailOp) return true;
  // With a text the failure is an exception; without one the false result makes the ENTER macro
  // run the fallback its method gave.
  if (!fFailText.empty()) throw Exception(fFailText);
  return false;
}

// Takes no lock, so the caller must hold Mutex, also for as long as it uses the node. An empty
// path or a single backslash gives the root itself.
TTestStorageData::Node* TTestStorageData::Resolve(TZvRootKey ARoot, StringView APath, bool ACreate) {
  Node* n = Root(ARoot);
  for (const auto& part : SplitPath(APath)) {
    Node* k = n->Find(part);
    if (!k) {
      // Null is possible only without ACreate. With it, each missing step is added: resolving \A\B
      // where just A exists adds B.
      if (!ACreate) return nullptr;
      k = n->Add(part);
    }
    n = k;
  }
  return n;
}

// Reads for the test itself, past Enter, so it neither counts as a call nor meets a set failure. A
// missing key and a missing value both give an empty variant.
Variant TTestStorageData::Get(TZvRootKey ARoot, StringView AKey, StringView AName) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  Node* n = Resolve(ARoot, AKey, false);
  Variant* v = n ? n->Value(AName) : nullptr;
  return v ? *v : Variant();
}

void TTestStorageData::Put(TZvRootKey ARoot, StringView AKey, StringView AName, const Variant& AValue) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  // Missing keys on the way are created, so the node needs no null check.
  Node* n = Resolve(ARoot, AKey, true);
  if (Variant* v = n->Value(AName)) {
    *v = AValue;
  } else {
    n->Values.emplace_back(UnicodeString(AName), AValue);
  }
}

void TTestStorageData::RefuseKey(TZvRootKey ARoot, const UnicodeString& AKey) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  fRefused.emplace_back(ARoot, JoinPath(SplitPath(AKey)));
}

bool TTestStorageData::Refused(TZvRootKey ARoot, StringView AKey) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  for (const auto& [root, key] : fRefused)
    if (root == ARoot && AnsiSameText(key, AKey)) return true;
  return false;
}

bool TTestStorageData::Has(TZvRootKey ARoot, StringView AKey) {
  std::lock_guard<std::recursive_mutex> g(Mutex);
  return Resolve(ARoot, AKey, false) != nullptr;
}

// ---------------------------------------------------------------------------
// One storage object

#define ENTER(op, failed)                                  \
  std::lock_guard<std::recursive_mutex> guard(fData->Mutex); \
  if (!fData->Enter(op)) failed

namespace {
// Serves as the ENTER fallback in methods that cannot answer false. Being noreturn, it needs no
// return value after it.
[[noreturn]] void Refused() { throw Exception(u"failure"); }
}  // namespace

HRESULT TTestStorage::QueryInterface(const TGUID& iid, void** obj) {
  // Only a server storage answers to this interface; a local one falls through to the base class,
  // so callers can tell the two apart.
  if (fServer && iid == IID_ZvServerStorage) {
    IInterface* self = static_cast<IZvComStorage*>(this);
    // The caller receives a reference of its own, as the QueryInterface contract demands.
    self->_AddRef();
    *obj = self;
    return S_OK;
  }
  return TInterfacedObject::QueryInterface(iid, obj);
}

UnicodeString TTestStorage::Absolute(StringView AKey) const {
  // A leading backslash means from the root; otherwise the key is taken below the current path. At
  // \A the key B\C gives \A\B\C, and an empty key gives \A.
  if (!AKey.empty() && AKey[0] == u'\\') return JoinPath(SplitPath(AKey));
  return JoinPath(SplitPath(fPath + u"\\" + UnicodeString(AKey)));
}

TTestStorageData::Node* TTestStorage::Current() {
  // The result is never null, but the call may change fPath, and the mutex must already be held.
  TTestStorageData::Node* n = fData->Resolve(fRoot, fPath, false);
  if (!n) {
    // The key went away under this cursor: it stands on the root again.
    fPath = u"\\";
    n = fData->Root(fRoot);
  }
  return n;
}

UnicodeString TTestStorage::Get_CurrentMachine() {
  ENTER("Get_CurrentMachine", Refused());
  return OpenedMachine;
}
UnicodeString TTestStorage::Get_CurrentPath() {
  ENTER("Get_CurrentPath", Refused());
  // Called for its effect on fPath, so the path of a key that has since been deleted is not
  // reported.
  Current();
  return fPath;
}
UnicodeString TTestStorage::Get_CurrentUser() {
  ENTER("Get_CurrentUser", Refused());
  return OpenedUser;
}
UnicodeString TTestStorage::Get_FileName() {
  ENTER("Get_FileName", Refused());
  return fServer ? u"server-storage" : u"local-storage";
}
UnicodeString TTestStorage::Get_Id() {
  ENTER("Get_Id", Refused());
  return u"test";
}
TZvRootKey TTestStorage::Get_RootKey() {
  ENTER("Get_RootKey", Refused());
  return fRoot;
}
void TTestStorage::Set_RootKey(TZvRootKey ARootKey) {
  ENTER("Set_RootKey", Refused());
  fRoot = ARootKey;
  // A path belongs to its root, so changing the root starts at the top again.
  fPath = u"\\";
}
UnicodeString TTestStorage::Get_RootPath() {
  ENTER("Get_RootPath", Refused());
  return u"\\";
}
void TTestStorage::Close() {
  // Counts the call and nothing more: path, root and tree stay as they are.
  ENTER("Close", Refused());
}
void TTestStorage::CloseKey() {
  ENTER("CloseKey", Refused());
  // Goes straight to the root, whereas CloseStorage goes up one level, from \A\B to \A.
  fPath = u"\\";
}
bool TTestStorage::CloseStorage() {
  ENTER("CloseStorage", return false);
  auto parts = SplitPath(fPath);
  // At the root there is nothing to take off, and the call still succeeds.
  if (!parts.empty()) parts.pop_back();
  fPath = JoinPath(parts);
  return true;
}
bool TTestStorage::CreateKey(const UnicodeString& AKey) {
  ENTER("CreateKey", return false);
  // Creates missing parents too, and succeeds for a key that already exists. The cursor does not
  // move.
  fData->Resolve(fRoot, Absolute(AKey), true);
  return true;
}
bool TTestStorage::DeleteKey(const UnicodeString& AKey) {
  ENTER("DeleteKey", return false);
  auto parts = SplitPath(Absolute(AKey));
  // The root has no parent to be removed from, so deleting it is refused.
  if (parts.empty()) return false;
  UnicodeString last = parts.back();
  parts.pop_back();
  TTestStorageData::Node* parent = fData->Resolve(fRoot, JoinPath(parts), false);
  if (!parent) return false;
  for (auto it = parent->Keys.begin(); it != parent->Keys.end(); ++it) {
    if (AnsiSameText((*it)->Name, last)) {
      // The parent owns the key, so erasing it frees the whole subtree. The iterator is invalid
      // afterwards, which is why the method returns from inside the loop.
      parent->Keys.erase(it);
      // If the cursor stood inside the deleted part, this puts it back on the root at once.
      Current();
      return true;
    }
  }
  return false;
}
bool TTestStorage::DeleteValue(const UnicodeString& AName) {
  ENTER("DeleteValue", return false);
  auto& vals = Current()->Values;
  for (auto it = vals.begin(); it != vals.end(); ++it) {
    if (AnsiSameText(it->first, AName)) {
      vals.erase(it);
      return true;
    }
  }
  return false;
}
bool TTestStorage::GetDataInfo(const UnicodeString& AValueName, Variant& AValue) {
  ENTER("GetDataInfo", return false);
  Variant* v = Current()->Value(AValueName);
  if (!v) return false;
  int32_t size = v->ByteArray() ? static_cast<int32_t>(v->ByteArray()->size()) : 0;
  // The size is in bytes at two per character, without a terminator: abc gives 6. Byte arrays give
  // their length, and other types 0.
  if (v->IsString()) size = static_cast<int32_t>(v->AsString().size() * 2);
  AValue = VarArrayOf({Variant(static_cast<int32_t>(TestStorageTypeOf(*v))), Variant(size)});
  return true;
}
int32_t TTestStorage::GetDataSize(const UnicodeString& AValueName) {
  Variant info;
  // Runs through GetDataInfo, so the call is counted, and can be made to fail, under that name. A
  // missing value gives -1, which keeps it apart from an empty one.
  if (!GetDataInfo(AValueName, info)) return -1;
  return info.GetElement(1).AsInteger();
}
TZvStorageDataType TTestStorage::GetDataType(const UnicodeString& AValueName) {
  ENTER("GetDataType", Refused());
  Variant* v = Current()->Value(AValueName);
  return v ? TestStorageTypeOf(*v) : zvUnknown;
}
bool TTestStorage::GetKeyInfo(Variant& AValue) {
  ENTER("GetKeyInfo", return false);
  auto* n = Current();
  int32_t maxKey = 0, maxValue = 0;
  for (const auto& k : n->Keys) maxKey = std::max(maxKey, static_cast<int32_t>(k->Name.size()));
  for (const auto& v : n->Values) maxValue = std::max(maxValue, static_cast<int32_t>(v.first.size()));
  // The order is key count, longest key name, value count, longest value name, and a fixed 0. Keys
  // AB and C with one value Name give 2, 2, 1, 4, 0.
  AValue = VarArrayOf({Variant(static_cast<int32_t>(n->Keys.size())), Variant(maxKey),
                       Variant(static_cast<int32_t>(n->Values.size())), Variant(maxValue), Variant(0)});
  return true;
}
void TTestStorage::GetKeyNames(TStrings* AStrings) {
  ENTER("GetKeyNames", Refused());
  // Names are added to the list as it stands; it is not cleared first.
  for (const auto& k : Current()->Keys) AStrings->Add(k->Name);
}
UnicodeString TTestStorage::GetStringOfType(const Variant& AValue) {
  ENTER("GetStringOfType", Refused());
  return VarToStr(AValue);
}
void TTestStorage::GetValueNames(TStrings* AStrings) {
  ENTER("GetValueNames", Refused());
  for (const auto& v : Current()->Values) AStrings->Add(v.first);
}
bool TTestStorage::HasSubKeys() {
  ENTER("HasSubKeys", return false);
  return !Current()->Keys.empty();
}
bool TTestStorage::KeyExists(const UnicodeString& AKey) {
  ENTER("KeyExists", return false);
  // Does not look at the refused keys, so a key can exist here and still fail to open.
  return fData->Resolve(fRoot, Absolute(AKey), false) != nullptr;
}
bool TTestStorage::LoadKey(const UnicodeString& AFileName) {
  // Noted ahead of ENTER, so a test sees the file name even when the call is made to fail.
  fData->LastLoadKeyFile = AFileName;
  ENTER("LoadKey", return false);
  TZRLMemoryStream s;
  try {
    s.LoadFromFile(AFileName);
  } catch (const Exception&) {
    return false;
  }
  TZvReader r(s, 4096);
  // The leading text is checked before the tree is touched, so a foreign file changes nothing.
  if (r.ReadString() != u"OlvarTestStorage") return false;
  // The content is merged into the current key, and values the file does not mention stay.
  ReadNode(r, *Current());
  return true;
}
bool TTestStorage::LockKey(bool& AWasUnLocked) {
  ENTER("LockKey", return false);
  // No lock is recorded, so each successful call reports that the key was unlocked before.
  AWasUnLocked = true;
  return true;
}
bool TTestStorage::MoveKey(const UnicodeString& AnOldName, const UnicodeString& ANewName, bool ADelete) {
  {
    ENTER("MoveKey", return false);
    TTestStorageData::Node* from = fData->Resolve(fRoot, Absolute(AnOldName), false);
    if (!from) return false;
    // Copied before the target is resolved: the target may lie inside the source, and creating it
    // would then change what is being copied.
    auto copy = CloneNode(*from);
    TTestStorageData::Node* to = fData->Resolve(fRoot, Absolute(ANewName), true);
    // The target's former values and keys are replaced, not merged.
    to->Values = copy->Values;
    to->Keys = std::move(copy->Keys);
  }
  // Deleting is a call of its own, counted under DeleteKey. Its result does not affect the answer.
  if (ADelete) DeleteKey(AnOldName);
  return true;
}
void TTestStorage::Open(const UnicodeString& AMachineName, const UnicodeString& AUserName) {
  ENTER("Open", Refused());
  OpenedMachine = AMachineName;
  OpenedUser = AUserName;
}
bool TTestStorage::OpenKey(const UnicodeString& AKey, bool ACanCreate) {
  ENTER("OpenKey", return false);
  UnicodeString path = Absolute(AKey);
  // The refusal is tested first, so a refused key is not created either. The cursor moves only
  // when both tests pass.
  if (fData->Refused(fRoot, path) || !fData->Resolve(fRoot, path, ACanCreate)) return false;
  fPath = path;
  return true;
}
Variant TTestStorage::ReadData(const UnicodeString& AName) {
  ENTER("ReadData", Refused());
  Variant* v = Current()->Value(AName);
  return v ? *v : Variant();
}
void TTestStorage::ReadValues(const UnicodeString& ANames, Variant& AValues) {
  ENTER("ReadValues", Refused());
  auto names = SplitNames(ANames);
  // One element per name, from 0. A name without a value leaves its element as created, unlike
  // ReadValuesEx, which then fails as a whole.
  AValues = VarArrayCreate(0, static_cast<int>(names.size()) - 1, varVariant);
  for (size_t i = 0; i < names.size(); ++i) {
    Variant* v = Current()->Value(names[i]);
    if (v) AValues.SetElement(static_cast<int>(i), *v);
  }
}
bool TTestStorage::ReadValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                                Variant& AValues) {
  ENTER("ReadValuesEx", return false);
  UnicodeString path = Absolute(AKey);
  TTestStorageData::Node* n = fData->Resolve(fRoot, path, ACanCreate);
  if (!n) return false;
  auto names = SplitNames(ANames);
  // Collected in a local first, so a missing value leaves both AValues and the cursor untouched. A
  // key created by ACanCreate remains all the same.
  Variant values = VarArrayCreate(0, static_cast<int>(names.size()) - 1, varVariant);
  for (size_t i = 0; i < names.size(); ++i) {
    Variant* v = n->Value(names[i]);
    if (!v) return false;  // a value the storage cannot read
    values.SetElement(static_cast<int>(i), *v);
  }
  AValues = values;
  if (AStayIn) fPath = path;
  return true;
}
bool TTestStorage::RenameStorage(const UnicodeString& AnOldName, const UnicodeString& ANewName) {
  ENTER("RenameStorage", return false);
  TTestStorageData::Node* n = fData->Resolve(fRoot, Absolute(AnOldName), false);
  if (!n || n == fData->Root(fRoot)) return false;
  // ANewName is a bare name, not a path, so the key stays under its parent. A cursor whose path
  // holds the old name goes back to the root on its next use.
  n->Name = ANewName;
  return true;
}
bool TTestStorage::RenameValue(const UnicodeString& AnOldName, const UnicodeString& ANewName) {
  ENTER("RenameValue", return false);
  for (auto& v : Current()->Values) {
    if (AnsiSameText(v.first, AnOldName)) {
      // Only the name changes; the value keeps its place in the list.
      v.first = ANewName;
      return true;
    }
  }
  return false;
}
bool TTestStorage::SaveKey(const UnicodeString& AFileName) {
  ENTER("SaveKey", return false);
  TZRLMemoryStream s;
  {
    // The inner block ends the writer's life before the stream is saved to the file.
    TZvWriter w(s, 4096);
    w.WriteString(u"OlvarTestStorage");
    WriteNode(w, *Current());
  }
  s.SaveToFile(AFileName);
  return true;
}
bool TTestStorage::UnLockKey() {
  ENTER("UnLockKey", return false);
  return true;
}
bool TTestStorage::ValueExists(const UnicodeString& AName) {
  ENTER("ValueExists", return false);
  return Current()->Value(AName) != nullptr;
}
void TTestStorage::WriteData(const UnicodeString& AName, const Variant& ABuffer) {
  ENTER("WriteData", Refused());
  auto* n = Current();
  // Overwriting keeps the spelling of the first write: storing abc over ABC changes the value, and
  // the name stays ABC.
  if (Variant* v = n->Value(AName)) {
    *v = ABuffer;
  } else {
    n->Values.emplace_back(AName, ABuffer);
  }
}
void TTestStorage::WriteValues(const UnicodeString& ANames, const Variant& AValues) {
  ENTER("WriteValues", Refused());
  auto names = SplitNames(ANames);
  auto* n = Current();
  for (size_t i = 0; i < names.size(); ++i) {
    // Counted from the array's own lower bound, so an array starting at 1 gives element 1 to the
    // first name. It needs at least as many elements as there are names.
    Variant e = AValues.GetElement(AValues.ArrayLowBound() + static_cast<int>(i));
    if (Variant* v = n->Value(names[i])) {
      *v = e;
    } else {
      n->Values.emplace_back(names[i], e);
    }
  }
}
bool TTestStorage::WriteValuesEx(const UnicodeString& AKey, bool ACanCreate, bool AStayIn, const UnicodeString& ANames,
                                 const Variant& AValues) {
  ENTER("WriteValuesEx", return false);
  UnicodeString path = Absolute(AKey);
  // Writes straight to the resolved node, so the cursor need not move there first.
  TTestStorageData::Node* n = fData->Resolve(fRoot, path, ACanCreate);
  if (!n) return false;
  auto names = SplitNames(ANames);
  for (size_t i = 0; i < names.size(); ++i) {
    Variant e = AValues.GetElement(AValues.ArrayLowBound() + static_cast<int>(i));
    if (Variant* v = n->Value(names[i])) {
      *v = e;
    } else {
      n->Values.emplace_back(names[i], e);
    }
  }
  // Without AStayIn the cursor remains where it was before the call.
  if (AStayIn) fPath = path;
  return true;
}
