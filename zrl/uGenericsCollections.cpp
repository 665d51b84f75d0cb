/*
 * Holds the parts of the generic collections that do not depend on the element type: error
 * raisers, type names, the key side of the string-keyed list and the lock of the thread
 * collections. TZvStringsBase keeps strings in a TZRLStringList, whose object slots carry the
 * number of each item's value in a store owned by the derived template and reached through the
 * virtual Data methods. Each change to the keys must therefore leave every slot pointing at an
 * existing value. TZvThreadCollection pairs its lock with a reference count, so that a thread
 * holding the lock also keeps the collection alive.
 */
#include "uGenericsCollections.h"

#include "uZRLStringList.h"

// The hash set refuses changes while one of its enumerators is alive: the
// enumeration walks the live table, which a change would invalidate.
const char16_t* const SZvChangeWhileIterating =
    u"Nelze m\u011Bnit polo\u017Eky v pr\u016Fb\u011Bhu iterace.\r\n"
    u"Bylo nalezeno problematick\u00E9 m\u00EDsto v programu.\r\n"
    u"\r\n"
    u"Pros\u00EDm zavolejte na z\u00E1kaznickou podporu a sd\u011Blte j\u00ED, p\u0159i jak\u00E9 operaci do\u0161lo k t\u00E9to "
    u"chyb\u011B.\r\n"
    u"\r\n"
    u"Zobrazen\u00ED t\u00E9to chyby souvis\u00ED s \u00FApravou proveden\u00E9 v Bug (id=69133), kter\u00E1 zabezpe\u010Duje "
    u"konzistenci dat pr\u016Fb\u011Bhu iterace.";

static const char kUnit[] = "uGenericsCollections";

void ZvErrorArgumentOutOfRange() { throw EArgumentOutOfRangeException(SArgumentOutOfRange); }
void ZvErrorListError(const char16_t* msg) { throw EListError(msg); }
void ZvErrorNotImplemented() { throw ENotImplemented(SNotImplemented); }
void ZvErrorCollectionChanged() { throw EInvalidOpException(SCollectionChanged); }
// Declared [[noreturn]] in the header, so ZRLAssertFailed must not come back. The line is the
// caller's own __LINE__, whereas the unit name is fixed here.
void ZvErrorChangeWhileIterating(int line) { ZRLAssertFailed(SZvChangeWhileIterating, kUnit, line); }
void ZvErrorAssertion(int line) { ZRLAssertFailed(u"Assertion failure", kUnit, line); }

UnicodeString ZvTypeNameOf(const std::type_info& ti) {
  // Holds references because type_info cannot be copied; the objects typeid yields live until the
  // program ends. They are compared with ==, not by address, as one type may have several
  // type_info objects.
  static const struct {
    const std::type_info& Type;
    const char16_t* Name;
  } kNames[] = {
      {typeid(int32_t), u"Integer"},       {typeid(uint32_t), u"Cardinal"},   {typeid(int64_t), u"Int64"},
      {typeid(uint64_t), u"UInt64"},       {typeid(int16_t), u"SmallInt"},    {typeid(uint16_t), u"Word"},
      {typeid(int8_t), u"ShortInt"},       {typeid(uint8_t), u"Byte"},        {typeid(bool), u"Boolean"},
      {typeid(double), u"Extended"},       {typeid(float), u"Single"},        {typeid(char16_t), u"Char"},
      {typeid(UnicodeString), u"string"},  {typeid(TBytes), u"TArray<Byte>"}, {typeid(TGUID), u"TGUID"},
  };
  for (auto& n : kNames)
    if (n.Type == ti) return n.Name;
  // Types outside the table go by class name, with the pointer mark stripped: "TFoo *" becomes
  // "TFoo". The IRef specialisation in the header passes typeid(I*) and relies on this too.
  UnicodeString s = ClassNameOf(ti);
  while (!s.empty() && (s.back() == u'*' || s.back() == u' ')) s.pop_back();
  return s;
}

// ---------------------------------------------------------------------------
// String-keyed list: the part that does not depend on the data type

static TObject* SlotToObject(int k) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(k)); }
// The slot number travels as a pointer value that points at nothing, and slot 0 is a null pointer.
// A key list supplied by CreateStringList must therefore never free or dereference its objects.
static int ObjectToSlot(TObject* o) { return static_cast<int>(reinterpret_cast<intptr_t>(o)); }

TZvStringsBase::TZvStringsBase() = default;
// FItems is still null if AfterConstruction was not reached; delete accepts that.
TZvStringsBase::~TZvStringsBase() { delete FItems; }

// The key list is made here and not in the constructor, where the virtual call would not reach a
// descendant's CreateStringList. The other methods dereference FItems unchecked, so none may run
// earlier.
void TZvStringsBase::AfterConstruction() {
  TInterfacedObject::AfterConstruction();
  FItems = CreateStringList();
}

TZRLStringList* TZvStringsBase::CreateStringList() { return new TZRLStringList(); }

int TZvStringsBase::GetDataIndex(int AIndex) { return ObjectToSlot(FItems->GetObject(AIndex)); }
void TZvStringsBase::SetDataIndex(int AIndex, int ASlot) { FItems->PutObject(AIndex, SlotToObject(ASlot)); }

// The caller must have just appended the value, with ASlot as its last position, because undoing
// means dropping the last value. In a sorted list position and slot differ: adding "b" and then
// "a" puts "a" at position 0 with slot 1.
int TZvStringsBase::AddKey(const UnicodeString& S, int ASlot) {
  int before = FItems->Count();
  int pos;
  try {
    pos = FItems->AddObject(S, SlotToObject(ASlot));
  } catch (...) {
    DataDropLast();
    throw;
  }
  // A sorted list with dupIgnore answers the existing item without adding.
  if (FItems->Count() == before) DataDropLast();
  return pos;
}

// Has the same precondition as AddKey but no count check, so it relies on InsertObject either
// inserting or throwing.
void TZvStringsBase::InsertKey(int AIndex, const UnicodeString& S, int ASlot) {
  try {
    FItems->InsertObject(AIndex, S, SlotToObject(ASlot));
  } catch (...) {
    DataDropLast();
    throw;
  }
}

// Needed after the keys were replaced as a whole, since the new items have no valid slots. The
// former values are lost, not matched up by string.
void TZvStringsBase::RebuildDataValues() {
  // Emptying the store first is what makes the value appended in round i land in slot i.
  DataClear();
  for (int i = 0, n = FItems->Count(); i < n; ++i) {
    DataAppendDefault();
    SetDataIndex(i, i);
  }
}

void TZvStringsBase::BeginUpdate() { FItems->BeginUpdate(); }
void TZvStringsBase::EndUpdate() { FItems->EndUpdate(); }

// The plain forwards need no work on the store: the slot stays with its item when the text changes
// or the item moves.
UnicodeString TZvStringsBase::GetString(int AIndex) { return FItems->Get(AIndex); }
void TZvStringsBase::SetString(int AIndex, const UnicodeString& Value) { FItems->Put(AIndex, Value); }
int TZvStringsBase::GetCount() { return FItems->Count(); }
TDuplicates TZvStringsBase::GetDuplicates() { return FItems->Duplicates(); }
void TZvStringsBase::SetDuplicates(TDuplicates AValue) { FItems->SetDuplicates(AValue); }
bool TZvStringsBase::GetSorted() { return FItems->Sorted(); }
void TZvStringsBase::SetSorted(bool AValue) { FItems->SetSorted(AValue); }
bool TZvStringsBase::GetCaseSensitive() { return FItems->CaseSensitive(); }
void TZvStringsBase::SetCaseSensitive(bool AValue) { FItems->SetCaseSensitive(AValue); }
int TZvStringsBase::GetCapacity() { return FItems->Capacity(); }
void TZvStringsBase::SetCapacity(int AValue) { FItems->SetCapacity(AValue); }
UnicodeString TZvStringsBase::GetCommaText() { return FItems->CommaText(); }
// Replaces all items, so the typed values start again at their defaults, as in the other methods
// that take in whole text.
void TZvStringsBase::SetCommaText(const UnicodeString& AValue) {
  FItems->SetCommaText(AValue);
  RebuildDataValues();
}
TStringsEncoding TZvStringsBase::GetDefaultEncoding() { return FItems->DefaultEncoding(); }
void TZvStringsBase::SetDefaultEncoding(TStringsEncoding AValue) { FItems->SetDefaultEncoding(AValue); }
Char TZvStringsBase::GetDelimiter() { return FItems->Delimiter(); }
void TZvStringsBase::SetDelimiter(Char AValue) { FItems->SetDelimiter(AValue); }
UnicodeString TZvStringsBase::GetDelimitedText() { return FItems->DelimitedText(); }
void TZvStringsBase::SetDelimitedText(const UnicodeString& AValue) {
  FItems->SetDelimitedText(AValue);
  RebuildDataValues();
}
TStringsEncoding TZvStringsBase::GetEncoding() { return FItems->Encoding(); }
UnicodeString TZvStringsBase::GetLineBreak() { return FItems->LineBreak(); }
void TZvStringsBase::SetLineBreak(const UnicodeString& AValue) { FItems->SetLineBreak(AValue); }
Char TZvStringsBase::GetQuoteChar() { return FItems->QuoteChar(); }
void TZvStringsBase::SetQuoteChar(Char AValue) { FItems->SetQuoteChar(AValue); }
// Value here means the text behind the separator within the string, such as "1" in "a=1", not the
// typed data of the item.
UnicodeString TZvStringsBase::GetValue(const UnicodeString& AName) { return FItems->Values(AName); }

// An existing item keeps its typed data when its text changes, and an empty AValue deletes the
// item with its data. With "a=1" in the list, setting "a" to "2" gives "a=2", and setting it to an
// empty string removes the item.
void TZvStringsBase::SetValue(const UnicodeString& AName, const UnicodeString& AValue) {
  int i = FItems->IndexOfName(AName);
  if (!AValue.empty()) {
    // Checked before the placeholder is added, so a refusal leaves no empty item behind. Deleting
    // through an empty value stays possible in a sorted list.
    if (FItems->Sorted()) throw EStringListError(SSortedListError);
    // Goes through the derived class, which appends a default value along with the key and so
    // keeps keys and store in step.
    if (i < 0) i = AddDefaultItem(u"");
    UnicodeString s = AName;
    s += FItems->NameValueSeparator();
    s += AValue;
    SetString(i, s);
  } else if (i >= 0) {
    Delete(i);
  }
}

UnicodeString TZvStringsBase::GetName(int AIndex) { return FItems->Names(AIndex); }
UnicodeString TZvStringsBase::GetValueFromIndex(int AIndex) { return FItems->ValueFromIndex(AIndex); }

void TZvStringsBase::SetValueFromIndex(int AIndex, const UnicodeString& AValue) {
  if (!AValue.empty()) {
    if (FItems->Sorted()) throw EStringListError(SSortedListError);
    // A negative index means a new item at the end; its name is empty, so its text is the
    // separator followed by the value.
    if (AIndex < 0) AIndex = AddDefaultItem(u"");
    UnicodeString s = GetName(AIndex);
    s += FItems->NameValueSeparator();
    s += AValue;
    SetString(AIndex, s);
  } else if (AIndex >= 0) {
    Delete(AIndex);
  }
}

Char TZvStringsBase::GetNameValueSeparator() { return FItems->NameValueSeparator(); }
void TZvStringsBase::SetNameValueSeparator(Char AValue) { FItems->SetNameValueSeparator(AValue); }
bool TZvStringsBase::GetStrictDelimiter() { return FItems->StrictDelimiter(); }
void TZvStringsBase::SetStrictDelimiter(bool AValue) { FItems->SetStrictDelimiter(AValue); }
UnicodeString TZvStringsBase::GetTextStr() { return FItems->Text(); }
void TZvStringsBase::SetTextStr(const UnicodeString& AValue) {
  FItems->SetText(AValue);
  RebuildDataValues();
}
IRef<IStringsAdapter> TZvStringsBase::GetStringAdapter() { return FAdapter; }
void TZvStringsBase::SetStringsAdapter(const IRef<IStringsAdapter>& AValue) { FAdapter = AValue; }
bool TZvStringsBase::GetWriteBOM() { return FItems->WriteBOM(); }
void TZvStringsBase::SetWriteBOM(bool AValue) { FItems->SetWriteBOM(AValue); }
TNotifyEvent TZvStringsBase::GetOnChange() { return FItems->OnChange; }
TNotifyEvent TZvStringsBase::GetOnChanging() { return FItems->OnChanging; }
// The events live in the key list. SetDataValue writes only to the store and so does not raise
// them.
void TZvStringsBase::SetOnChange(const TNotifyEvent& AValue) { FItems->OnChange = AValue; }
void TZvStringsBase::SetOnChanging(const TNotifyEvent& AValue) { FItems->OnChanging = AValue; }

void TZvStringsBase::Clear() {
  // Keys go first, so no key ever refers to a value that is already gone.
  FItems->Clear();
  DataClear();
}

// Removing a value shifts the later ones down by one, so each slot above k is lowered to match.
// With slots 2, 0, 1, deleting index 1 removes slot 0 and turns the remaining 2, 1 into 1, 0. The
// cost grows with the length of the list, even when the last item is deleted.
void TZvStringsBase::Delete(int AIndex) {
  // Read before the key goes, as the slot is stored with it. A bad index is refused here, before
  // anything has changed.
  int k = GetDataIndex(AIndex);
  FItems->Delete(AIndex);
  DataDelete(k);
  for (int i = 0, n = FItems->Count(); i < n; ++i) {
    int s = GetDataIndex(i);
    if (s > k) SetDataIndex(i, s - 1);
  }
}

void TZvStringsBase::Exchange(int AIndex1, int AIndex2) { FItems->Exchange(AIndex1, AIndex2); }
bool TZvStringsBase::Find(const UnicodeString& S, int& Index) { return FItems->Find(S, Index); }
bool TZvStringsBase::Find(const UnicodeString& S, int& Index, const IRef<IComparerString>& AComparer) {
  return FItems->FindComparer(S, Index, AComparer);
}
int TZvStringsBase::IndexOf(const UnicodeString& AStr) { return FItems->IndexOf(AStr); }
int TZvStringsBase::IndexOfName(const UnicodeString& AName) { return FItems->IndexOfName(AName); }
void TZvStringsBase::Sort() { FItems->Sort(); }

void TZvStringsBase::LoadFromFile(const UnicodeString& AFileName) {
  // If loading throws, the rebuild is not reached.
  FItems->LoadFromFile(AFileName);
  RebuildDataValues();
}
void TZvStringsBase::LoadFromFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) {
  FItems->LoadFromFile(AFileName, AEncoding);
  RebuildDataValues();
}
void TZvStringsBase::LoadFromStream(TStream& AStream) {
  FItems->LoadFromStream(AStream);
  RebuildDataValues();
}
void TZvStringsBase::LoadFromStream(TStream& AStream, TStringsEncoding AEncoding) {
  FItems->LoadFromStream(AStream, AEncoding);
  RebuildDataValues();
}
void TZvStringsBase::Move(int ACurIndex, int ANewIndex) { FItems->Move(ACurIndex, ANewIndex); }
void TZvStringsBase::SaveToFile(const UnicodeString& AFileName) { FItems->SaveToFile(AFileName); }
void TZvStringsBase::SaveToFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) {
  FItems->SaveToFile(AFileName, AEncoding);
}
void TZvStringsBase::SaveToStream(TStream& AStream) { FItems->SaveToStream(AStream); }
void TZvStringsBase::SaveToStream(TStream& AStream, TStringsEncoding AEncoding) {
  FItems->SaveToStream(AStream, AEncoding);
}
std::vector<UnicodeString> TZvStringsBase::ToStringArray() { return FItems->ToStringArray(); }

// ---------------------------------------------------------------------------
// Locked collections

void TZvThreadCollection::LockAndHold() {
  // The reference is taken under the lock and given back by UnlockAndRelease, so each LockList
  // needs one UnlockList from the same thread; a missing one keeps both the lock and the
  // collection.
  FLock.Enter();
  _AddRef();
}

void TZvThreadCollection::UnlockAndRelease() {
  // Giving back a lock this thread does not hold would corrupt the lock.
  if (!FLock.HeldByCurrentThread()) ZvErrorAssertion(__LINE__);
  // The lock is left before the reference is dropped: the release may destroy the object, and
  // FLock with it.
  FLock.Leave();
  _Release();  // may destroy this collection
}

void TZvThreadCollection::BeforeDestruction() {
  // Holders of the lock hold a reference, so nobody holds it now; waiting
  // covers a caller that bypassed the reference rules.
  if (!FLock.TryEnter()) FLock.Enter();
  {
    // Adopts the lock entered above and leaves it at the end of the block, so FLock is free again
    // before destruction goes on.
    TCriticalSectionGuard atEnd(FLock, std::adopt_lock);
    // Runs here because the derived part still exists; from the base destructor this virtual call
    // could no longer reach it.
    DropInner();
  }
  TInterfacedObject::BeforeDestruction();
}

// For a TZvThreadList of int32_t the two names fill the message as "TZvThreadList<Integer>".
void TZvThreadCollection::DuplicateError(const UnicodeString& ATypeName) {
  throw EZRLGenericsCollectionsException(Format(SZvDuplicateItem, {FBaseName, ATypeName}));
}

// ---------------------------------------------------------------------------
// The common instances

template class TZvList<int32_t>;
// These instantiations pair with the extern template lines in the header, which keep other units
// from generating the same code. A type listed there but not here would fail at link time.
template class TZvList<UnicodeString>;
template class TZvStrings<int32_t>;
template class TZvStrings<UnicodeString>;
template class TZvStrings<IRef<IInterface>>;
