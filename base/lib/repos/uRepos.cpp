/*
 * Gives typed access to a hierarchical key and value store through a storage object taken from a
 * pool or a factory. The constructor obtains and opens the storage; the destructor closes it and
 * hands a local one to the pool. The current root and path are mirrored here to spare storage
 * calls, so each method that moves the storage must keep that mirror right: "\" means the root and
 * an empty path means unknown. Text export walks the keys recursively on top of these methods, and
 * two helpers convert between streams and variants.
 */
#include "uRepos.h"

#include <memory>

#include "StringList.h"
#include "iZRLBuffers.h"
#include "iZRLEncodings.h"
#include "iZRLSystem.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uPersistent.h"
#include "uZvObjects.h"

namespace {

UnicodeString TrimTrailingDelims(UnicodeString s) {
  while (!s.empty() && s.back() == u'\\') s.pop_back();
  return s;
}

}  // namespace

// Not getting a storage is no error here; the object exists without one, and the first method that
// calls Storage() asserts.
TZvRepository::TZvRepository(const IRef<IZvApplicationContext>& AAppContext, bool AUseLocalStorage)
    : fAppContext(AAppContext), fUseLocalStorage(AUseLocalStorage) {
  ZRL_ASSERT(fAppContext);
  fStorage = CreateStorage();
  if (fStorage) fStorage->Open(ZRLSystem::GetMachineName(), ZRLSystem::GetUserName());
}

// Nothing may leave a destructor, so failures of closing and of returning are both swallowed. The
// storage is closed before it goes to the pool, matching the constructor, which opens whatever it
// is given.
TZvRepository::~TZvRepository() {
  if (!fStorage) return;
  try {
    fStorage->Close();
  } catch (...) {
    // A storage that fails to close is given back all the same.
  }
  if (fUseLocalStorage) {
    // Every local storage goes to the pool, the ones the factory made too:
    // so the pool fills.
    if (auto pool = ZvQueryExtension<IZvLocalStoragePool>(fAppContext)) {
      try {
        pool->ReturnStorage(fStorage);
      } catch (...) {
      }
    }
  }
  // Drops this object's own reference only after the pool has had the chance to take one.
  fStorage = nullptr;
}

// Local storages come from the pool first, then from the factory; server storages always come from
// the factory. Null when the context offers no factory.
IRef<IZvComStorage> TZvRepository::CreateStorage() {
  if (fUseLocalStorage) {
    if (auto pool = ZvQueryExtension<IZvLocalStoragePool>(fAppContext)) {
      // A pool with nothing to give falls through to the factory.
      if (auto s = pool->TakeStorage()) return s;
    }
    auto factory = ZvQueryExtension<IZvObjectFactoryACe>(fAppContext);
    if (!factory) return nullptr;
    return Supports<IZvComStorage>(factory->CreateObject(CLSID_ZvLocalStorage));
  }
  auto factory = ZvQueryExtension<IZvObjectFactoryACe>(fAppContext);
  if (!factory) return nullptr;
  auto server = ZvQueryInterface<IInterface>(factory->CreateObject(CLSID_ZvServerStorage), IID_ZvServerStorage);
  return Supports<IZvComStorage>(server);
}

// The common gate to the storage: methods call it before acting, so a missing storage ends in an
// assertion and not in a null access.
IZvComStorage& TZvRepository::Storage() {
  ZRL_ASSERT(fStorage);
  return *fStorage;
}

UnicodeString TZvRepository::FileName() { return Storage().Get_FileName(); }
UnicodeString TZvRepository::CurrentUser() { return Storage().Get_CurrentUser(); }
UnicodeString TZvRepository::CurrentMachine() { return Storage().Get_CurrentMachine(); }

UnicodeString TZvRepository::CurrentPath() {
  // Asks the storage only while the path is unknown, and the answer is kept for later calls.
  if (fCachedKey.empty()) fCachedKey = Storage().Get_CurrentPath();
  return fCachedKey;
}

TZvRootKey TZvRepository::GetRootKey() const {
  ZRL_ASSERT(fStorage);
  // Answers from the mirror; the storage is not asked.
  return fCachedRoot;
}

void TZvRepository::SetRootKey(TZvRootKey Value) {
  // The storage goes first: if it raises, the mirrored root and path still describe the old state.
  // A new root starts at its top, hence "\".
  Storage().Set_RootKey(Value);
  fCachedRoot = Value;
  fCachedKey = u"\\";
}

// Follows a successful open. At "\A", opening "B" gives "\A\B", while opening "\C" replaces the
// path with "\C".
void TZvRepository::CacheOpened(const UnicodeString& Key) {
  if (!Key.empty() && Key[0] == u'\\') {
    fCachedKey = Key;
    return;
  }
  // A relative key continues the known path; an unknown one stays unknown.
  if (fCachedKey.empty()) return;
  UnicodeString base = fCachedKey;
  if (base.back() != u'\\') base += u'\\';
  fCachedKey = base + Key;
}

void TZvRepository::CloseKey() {
  IZvComStorage& s = Storage();
  // Already at the root, so the storage call is saved. An unknown path is empty, not "\", and does
  // reach the storage.
  if (fCachedKey == u"\\") return;
  s.CloseKey();
  fCachedKey = u"\\";
}

// Goes up one level, where CloseKey returns to the root.
bool TZvRepository::CloseStorage() {
  IZvComStorage& s = Storage();
  if (fCachedKey == u"\\") return true;
  bool r = s.CloseStorage();
  if (fCachedKey.empty()) return r;  // unknown stays unknown
  // Trailing delimiters must go first, or the cut would find the last one and not the parent.
  // "\A\B\" is trimmed to "\A\B", cut at 2 and becomes "\A\"; "\A" is cut at 0 and becomes "\".
  UnicodeString k = TrimTrailingDelims(fCachedKey);
  size_t cut = k.rfind(u'\\');
  if (cut == UnicodeString::npos || cut == 0) {
    fCachedKey = u"\\";
  } else {
    fCachedKey = TrimTrailingDelims(k.substr(0, cut)) + u"\\";
    if (fCachedKey == u"\\\\") fCachedKey = u"\\";
  }
  return r;
}

bool TZvRepository::CreateKey(const UnicodeString& Key) { return Storage().CreateKey(Key); }

bool TZvRepository::DeleteKey(const UnicodeString& Key) {
  IZvComStorage& s = Storage();
  // The deleted key may be the current one or lie above it, so the path is forgotten. Doing it
  // before the call covers a call that raises as well.
  fCachedKey.clear();
  return s.DeleteKey(Key);
}

bool TZvRepository::DeleteValue(const UnicodeString& Name) { return Storage().DeleteValue(Name); }

bool TZvRepository::GetDataInfo(const UnicodeString& ValueName, TZvDataInfo& Value) {
  Variant v;
  if (!Storage().GetDataInfo(ValueName, v)) return false;
  // The storage answers with an array of two: the data type, then the size. On false, Value is
  // left as it was.
  Value.DataType = static_cast<TZvStorageDataType>(v.GetElement(v.ArrayLowBound()).AsInteger());
  Value.DataSize = v.GetElement(v.ArrayLowBound() + 1).AsInteger();
  return true;
}

int32_t TZvRepository::GetDataSize(const UnicodeString& ValueName) { return Storage().GetDataSize(ValueName); }
TZvStorageDataType TZvRepository::GetDataType(const UnicodeString& ValueName) {
  return Storage().GetDataType(ValueName);
}

bool TZvRepository::GetKeyInfo(TZvKeyInfo& Value) {
  Variant v;
  if (!Storage().GetKeyInfo(v)) return false;
  int lo = v.ArrayLowBound();
  // The order is the contract with the storage's array: element lo + 0 is NumSubKeys and lo + 4 is
  // MaxDataLen. Reordering the list would swap the figures silently.
  int32_t* fields[] = {&Value.NumSubKeys, &Value.MaxSubKeyLen, &Value.NumValues, &Value.MaxValueLen,
                       &Value.MaxDataLen};
  for (int i = 0; i < 5; ++i) *fields[i] = v.GetElement(lo + i).AsInteger();
  return true;
}

void TZvRepository::GetKeyNames(TStrings* Strings) { Storage().GetKeyNames(Strings); }
void TZvRepository::GetValueNames(TStrings* Strings) { Storage().GetValueNames(Strings); }
bool TZvRepository::HasSubKeys() { return Storage().HasSubKeys(); }
bool TZvRepository::KeyExists(const UnicodeString& Key) { return Storage().KeyExists(Key); }
bool TZvRepository::ValueExists(const UnicodeString& Name) { return Storage().ValueExists(Name); }
bool TZvRepository::LoadKey(const UnicodeString& FileName) { return Storage().LoadKey(FileName); }
bool TZvRepository::SaveKey(const UnicodeString& FileName) { return Storage().SaveKey(FileName); }
bool TZvRepository::LockKey(bool& WasUnLocked) { return Storage().LockKey(WasUnLocked); }
bool TZvRepository::UnLockKey() { return Storage().UnLockKey(); }

bool TZvRepository::MoveKey(const UnicodeString& OldName, const UnicodeString& NewName, bool Delete) {
  IZvComStorage& s = Storage();
  // A move can take the current key away, so the path is unknown from here on, whatever the
  // result.
  fCachedKey.clear();
  return s.MoveKey(OldName, NewName, Delete);
}

bool TZvRepository::OpenKey(const UnicodeString& Key, bool CanCreate) {
  IZvComStorage& s = Storage();
  // Opening the very path that is known to be open costs nothing. The texts are compared exactly,
  // so at "\A" the relative key "A" still goes to the storage and means "\A\A". The empty test
  // keeps an unknown path from matching an empty key.
  if (!fCachedKey.empty() && Key == fCachedKey) return true;
  bool ok = false;
  try {
    ok = s.OpenKey(Key, CanCreate);
  } catch (...) {
    // After a failure the storage's position is not certain, so the next CurrentPath has to ask
    // it.
    fCachedKey.clear();
    throw;
  }
  if (ok) {
    CacheOpened(Key);
  } else {
    fCachedKey.clear();
  }
  return ok;
}

bool TZvRepository::RenameKey(const UnicodeString& OldName, const UnicodeString& NewName) {
  return Storage().RenameStorage(OldName, NewName);
}

bool TZvRepository::RenameValue(const UnicodeString& OldName, const UnicodeString& NewName) {
  return Storage().RenameValue(OldName, NewName);
}

// Returns the byte count, 0 when the value is not an array. Buffer must come in empty, or error
// 1800 is raised before anything is read.
int32_t TZvRepository::ReadBinaryData(const UnicodeString& Name, TBytes& Buffer) {
  IZvComStorage& s = Storage();
  if (!Buffer.empty()) throw ZvError(1800, SZvRepositoryPointerMustBeNil, esFatal);
  Variant v = s.ReadData(Name);
  if (!v.IsArray()) return 0;
  // Bounds 0..3 give 4 bytes; an empty array, with high bound -1, gives 0.
  int count = std::max(0, v.ArrayHighBound() + 1);
  Buffer.resize(count);
  if (const TBytes* b = v.ByteArray()) {
    std::copy(b->begin(), b->begin() + std::min<size_t>(b->size(), count), Buffer.begin());
  } else {
    // Arrays of other element types are converted one by one. Places below the low bound keep the
    // zero that resize gave them.
    int lo = v.ArrayLowBound();
    for (int i = lo; i <= v.ArrayHighBound() && i < count; ++i)
      Buffer[i] = static_cast<uint8_t>(v.GetElement(i).AsInteger());
  }
  return count;
}

bool TZvRepository::ReadBool(const UnicodeString& Name) { return Storage().ReadData(Name).AsBoolean(); }
Currency TZvRepository::ReadCurrency(const UnicodeString& Name) { return Storage().ReadData(Name).AsCurrency(); }
// The same full value as ReadDateTime and ReadTime: no date or time part is cut off.
TDateTime TZvRepository::ReadDate(const UnicodeString& Name) { return Storage().ReadData(Name).AsDouble(); }
TDateTime TZvRepository::ReadDateTime(const UnicodeString& Name) { return Storage().ReadData(Name).AsDouble(); }
double TZvRepository::ReadFloat(const UnicodeString& Name) { return Storage().ReadData(Name).AsDouble(); }
int32_t TZvRepository::ReadInteger(const UnicodeString& Name) { return Storage().ReadData(Name).AsInteger(); }
TDateTime TZvRepository::ReadTime(const UnicodeString& Name) { return Storage().ReadData(Name).AsDouble(); }

UnicodeString TZvRepository::ReadString(const UnicodeString& Name) {
  Variant v = Storage().ReadData(Name);
  // An empty variant, as opposed to an empty text, is answered with an empty string without
  // conversion.
  return v.IsEmpty() ? UnicodeString() : v.AsString();
}

void TZvRepository::ReadValues(const UnicodeString& Names, Variant& Values) { Storage().ReadValues(Names, Values); }

bool TZvRepository::ReadValuesEx(const UnicodeString& Key, bool CanCreate, bool StayIn, const UnicodeString& Names,
                                 Variant& Values) {
  bool ok = Storage().ReadValuesEx(Key, CanCreate, StayIn, Names, Values);
  // Only a call that stays in the key moves the mirrored path; otherwise the current key counts as
  // unchanged.
  if (ok && StayIn) CacheOpened(Key);
  return ok;
}

void TZvRepository::WriteBinaryData(const UnicodeString& Name, const void* Value, int32_t Size) {
  IZvComStorage& s = Storage();
  TBytes bytes;
  // With a Size of 0 or less, Value is not touched and an empty array is written.
  if (Size > 0) bytes.assign(static_cast<const uint8_t*>(Value), static_cast<const uint8_t*>(Value) + Size);
  // The bounds come from the size while bytes is still filled; the move below empties it. Size 4
  // gives 0..3, and an empty value 0..-1, which ReadBinaryData reads back as 0 bytes.
  Variant v = VarArrayCreate(0, static_cast<int>(bytes.size()) - 1, varByte);
  *v.ByteArray() = std::move(bytes);
  s.WriteData(Name, v);
}

void TZvRepository::WriteBool(const UnicodeString& Name, bool Value) { Storage().WriteData(Name, Variant(Value)); }
void TZvRepository::WriteCurrency(const UnicodeString& Name, Currency Value) {
  Storage().WriteData(Name, Variant(Value));
}
// Goes over as a date variant, unlike the plain number of WriteFloat, and with its time part
// included.
void TZvRepository::WriteDate(const UnicodeString& Name, TDateTime Value) {
  Storage().WriteData(Name, Variant::FromDate(Value));
}
void TZvRepository::WriteDateTime(const UnicodeString& Name, TDateTime Value) {
  Storage().WriteData(Name, Variant::FromDate(Value));
}
void TZvRepository::WriteFloat(const UnicodeString& Name, double Value) { Storage().WriteData(Name, Variant(Value)); }
void TZvRepository::WriteInteger(const UnicodeString& Name, int32_t Value) {
  Storage().WriteData(Name, Variant(Value));
}
void TZvRepository::WriteString(const UnicodeString& Name, const UnicodeString& Value) {
  Storage().WriteData(Name, Variant::FromOleStr(Value));
}
void TZvRepository::WriteTime(const UnicodeString& Name, TDateTime Value) {
  Storage().WriteData(Name, Variant::FromDate(Value));
}
void TZvRepository::WriteValues(const UnicodeString& Names, const Variant& Values) {
  Storage().WriteValues(Names, Values);
}

bool TZvRepository::WriteValuesEx(const UnicodeString& Key, bool CanCreate, bool StayIn, const UnicodeString& Names,
                                  const Variant& Values) {
  bool ok = Storage().WriteValuesEx(Key, CanCreate, StayIn, Names, Values);
  // Same rule as in ReadValuesEx: the path follows only when the storage stays in the key.
  if (ok && StayIn) CacheOpened(Key);
  return ok;
}

// ---------------------------------------------------------------------------
// Text export

void TZvRepository::ExportKey(const UnicodeString& AKey, TStrings& ALines) {
  // Remembered because the recursion below opens other keys. Only a normal return restores it;
  // after an exception SaveKeyToText does so.
  UnicodeString back = CurrentPath();
  OpenKey(AKey, false);
  ALines.Add(u"[" + AKey + u"]");
  TStringList names;
  GetValueNames(&names);
  for (int i = 0; i < names.Count(); ++i) {
    UnicodeString n = names[i];
    UnicodeString line = n + u"=";
    // The stored type selects both the prefix and the typed read, so a value is read in the form
    // it was written in.
    switch (GetDataType(n)) {
      case zvUnknown:
        // The storage offers no text for a value of unknown type.
        line += u"unknown:";
        break;
      case zvCurrency:
        line += u"currency:" + VarCurrencyToText(ReadCurrency(n));
        break;
      case zvBinary: {
        // A fresh buffer for each value, since ReadBinaryData refuses one that already has
        // content.
        TBytes b;
        ReadBinaryData(n, b);
        line += u"binary:" + ZRLBuffer::BinToHex(b);
        break;
      }
      case zvBoolean:
        // The explicit UnicodeString is needed: two plain literals are pointers and cannot be
        // added.
        line += UnicodeString(u"boolean:") + (ReadBool(n) ? u"True" : u"False");
        break;
      case zvDateTime:
        line += u"datetime:" + CFxDate::DateToStr(ReadDateTime(n));
        break;
      case zvFloat:
        line += u"float:" + VarFloatToText(ReadFloat(n));
        break;
      case zvInteger:
        line += u"integer:" + IntToStr(ReadInteger(n));
        break;
      case zvAnsiString:
        line += u"ansi:\"" + ReadString(n) + u"\"";
        break;
      case zvString:
        line += u"\"" + ReadString(n) + u"\"";
        break;
    }
    ALines.Add(line);
  }
  ALines.Add(u"\r\n");
  TStringList keys;
  // The names are collected while AKey is still the open key, before the first recursive call
  // moves away.
  GetKeyNames(&keys);
  UnicodeString base = AKey;
  // Makes the children's keys absolute: "\A" and "B" give "\A\B", while the root "\" keeps its
  // single delimiter and gives "\B".
  if (base.empty() || base.back() != u'\\') base += u'\\';
  for (int i = 0; i < keys.Count(); ++i) ExportKey(base + keys[i], ALines);
  OpenKey(back, false);
}

bool TZvRepository::SaveKeyToText(const UnicodeString& FileName) {
  // Asserts the storage at once, because CurrentPath can answer from the mirrored path without it.
  Storage();
  UnicodeString back = CurrentPath();
  TStringList lines;
  // Holds the first failure, so that the current key can be restored before the caller sees it.
  std::exception_ptr failure;
  try {
    ExportKey(back, lines);
  } catch (...) {
    failure = std::current_exception();
  }
  // A step that failed leaves the file as it was: a text missing the keys
  // after the failing one would stand in for a whole export (and replace the
  // user's earlier one); the failure goes on to the caller.
  if (!failure) {
    lines.SetWriteBOM(false);
    try {
      lines.SaveToFile(FileName, ZRLEncoding::ZvAnsi());
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Runs after success and failure alike, as an export that broke off may have stopped in any
  // subkey.
  OpenKey(back, false);
  if (failure) std::rethrow_exception(failure);
  return true;
}

// ---------------------------------------------------------------------------
// Streams

void ZvLoadStreamFromVariant(TStream& Stream, const Variant& Value) {
  // A variant stream can take the value directly; every other stream gets it through a temporary
  // one.
  if (auto* vs = dynamic_cast<TZvVariantStream*>(&Stream)) {
    vs->ReadFromVariant(Value);
    return;
  }
  TZvVariantStream temp;
  temp.ReadFromVariant(Value);
  temp.SaveToStream(Stream);
}

void ZvSaveStreamToVariant(TStream& Stream, Variant& Value) {
  // The counterpart of ZvLoadStreamFromVariant, with the same shortcut and the same detour, so
  // both directions use one byte form.
  if (auto* vs = dynamic_cast<TZvVariantStream*>(&Stream)) {
    vs->WriteToVariant(Value);
    return;
  }
  TZvVariantStream temp;
  temp.LoadFromStream(Stream);
  temp.WriteToVariant(Value);
}
