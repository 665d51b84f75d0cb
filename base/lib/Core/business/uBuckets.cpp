/*
 * Converts one tagged value to the type a caller asks for, and keeps the buckets that hold such
 * values in owning lists. Each factory fills the one storage field its kind uses, and the getters
 * test the kind before they read that field, throwing when there is no conversion. A bucket
 * changes hands through SetOwner, which tells the old container and then the new one by
 * BucketNotify. The collection's own Delete and Remove clear the owner field before freeing, so
 * the bucket's destructor does not call back into the list.
 */
#include "uBuckets.h"

#include <cmath>

#include "FloatFormat.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLTypeCasts.h"
#include "uError.h"

namespace {

constexpr int kBucketConvert = 1001;

// Being noreturn, it can end a getter's default branch without a return value after it.
[[noreturn]] void ConvertError() { throw ZvError(kBucketConvert, u"BucketConvert", esFatal); }

// To the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double v) { return std::nearbyint(v); }

// Rounds before the range test, so 2147483647.4 still fits while 2147483647.5 becomes 2147483648
// and throws. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToInt32(double v) {
  double r = RoundHalfEven(v);
  // The negated test also catches NaN, which fails both comparisons; casting it to an integer
  // would be undefined.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) throw EIntOverflow(u"Integer overflow");
  return static_cast<int32_t>(r);
}

UnicodeString FromAnsi(const AnsiString& s) { return ZRLTypeCast::AnsiStringToString(s); }

}  // namespace

// ---------------------------------------------------------------------------
// Tagged values

TZvVarData TZvVarData::Integer(int32_t v) { TZvVarData d; d.VType = zvtInteger; d.VInt = v; return d; }
TZvVarData TZvVarData::Boolean(bool v) { TZvVarData d; d.VType = zvtBoolean; d.VInt = v; return d; }
// Going through uint8_t keeps bytes above 127 positive: 0xE9 is stored as 233, not -23, and
// GetAsInteger returns it so.
TZvVarData TZvVarData::Char(char v) { TZvVarData d; d.VType = zvtChar; d.VInt = static_cast<uint8_t>(v); return d; }
TZvVarData TZvVarData::Extended(double v) { TZvVarData d; d.VType = zvtExtended; d.VFloat = v; return d; }
TZvVarData TZvVarData::ShortString(const AnsiString& v) {
  TZvVarData d;
  d.VType = zvtString;
  d.VAnsi = v.substr(0, 255);
  return d;
}
TZvVarData TZvVarData::Pointer(void* v) { TZvVarData d; d.VType = zvtPointer; d.VPtr = v; return d; }
// Only the address is stored, so the characters must outlive the bucket and its clones; they are
// read when a getter runs.
TZvVarData TZvVarData::PChar(const char* v) { TZvVarData d; d.VType = zvtPChar; d.VPtr = v; return d; }
TZvVarData TZvVarData::Object(TObject* v) { TZvVarData d; d.VType = zvtObject; d.VPtr = v; return d; }
TZvVarData TZvVarData::Class(TZvClassRef v) { TZvVarData d; d.VType = zvtClass; d.VPtr = v; return d; }
TZvVarData TZvVarData::WideChar(char16_t v) { TZvVarData d; d.VType = zvtWideChar; d.VInt = v; return d; }
TZvVarData TZvVarData::PWideChar(const char16_t* v) { TZvVarData d; d.VType = zvtPWideChar; d.VPtr = v; return d; }
TZvVarData TZvVarData::AnsiStr(const AnsiString& v) { TZvVarData d; d.VType = zvtAnsiString; d.VAnsi = v; return d; }
// Stores the amount in ten-thousandths, so 1.5 is kept as 15000 and the getters scale it back.
TZvVarData TZvVarData::CurrencyOf(::Currency v) { TZvVarData d; d.VType = zvtCurrency; d.VInt = v.Scaled; return d; }
TZvVarData TZvVarData::VariantOf(const Variant& v) { TZvVarData d; d.VType = zvtVariant; d.VVariant = v; return d; }
TZvVarData TZvVarData::Interface(const IRef<IInterface>& v) { TZvVarData d; d.VType = zvtInterface; d.VIntf = v; return d; }
TZvVarData TZvVarData::WideString(const UnicodeString& v) { TZvVarData d; d.VType = zvtWideString; d.VText = v; return d; }
TZvVarData TZvVarData::Int64(int64_t v) { TZvVarData d; d.VType = zvtInt64; d.VInt = v; return d; }
TZvVarData TZvVarData::UnicodeStr(const UnicodeString& v) { TZvVarData d; d.VType = zvtUnicodeString; d.VText = v; return d; }

// ---------------------------------------------------------------------------
// TZvBucket

TZvBucket::TZvBucket(const TZvVarData& AData) : fData(AData) {}

// By now the descendant's part is gone: a listener that hears this removal reaches only the base
// class's virtual methods, such as GetKey.
TZvBucket::~TZvBucket() { NotifyContainer(beRemove); }

// Moves the bucket between containers, and null just takes it out. The old container must hear
// beRemove while fOwner still points to it, because NotifyContainer sends to the current owner.
// Setting the same owner again sends nothing.
void TZvBucket::SetOwner(TZvContainer* Value) {
  if (Value == fOwner) return;
  NotifyContainer(beRemove);
  fOwner = Value;
  NotifyContainer(beInsert);
}

void TZvBucket::NotifyContainer(TZvBucketEventType Event) {
  if (fOwner) fOwner->BucketNotify(this, Event);
}

void TZvBucket::Notify(TObject* Sender, int EventCode) {
  if (OnNotify) OnNotify(Sender, EventCode);
}

// Copies the value only: owner, OnNotify and whatever a descendant keeps outside the value are not
// passed on. For pointer kinds the clone shares the target.
TZvBucket* TZvBucket::Clone() { return GetClass()(fData); }

int32_t TZvBucket::GetAsInteger() {
  switch (fData.VType) {
    case zvtInteger: case zvtChar: return static_cast<int32_t>(fData.VInt);
    case zvtExtended: return RoundToInt32(fData.VFloat);
    case zvtVariant: return fData.VVariant.AsInteger();
    default: ConvertError();
  }
}

bool TZvBucket::GetAsBoolean() {
  switch (fData.VType) {
    case zvtBoolean: return fData.VInt != 0;
    case zvtVariant: return fData.VVariant.AsBoolean();
    default: ConvertError();
  }
}

char TZvBucket::GetAsChar() {
  if (fData.VType != zvtChar) ConvertError();
  return static_cast<char>(fData.VInt);
}

double TZvBucket::GetAsExtended() {
  switch (fData.VType) {
    case zvtInteger: return static_cast<double>(fData.VInt);
    case zvtExtended: return fData.VFloat;
    // Undoes the currency scaling: 15000 gives 1.5.
    case zvtCurrency: return static_cast<double>(fData.VInt) / 10000.0;
    case zvtVariant: return fData.VVariant.AsDouble();
    default: ConvertError();
  }
}

// Also serves as the default key, so a kind without a case here, such as an interface, throws when
// its key is read. Null pointers of the character, object and class kinds give an empty string.
UnicodeString TZvBucket::GetAsString() {
  switch (fData.VType) {
    case zvtInteger: return IntToStr(fData.VInt);
    case zvtBoolean: return fData.VInt ? u"true" : u"false";
    case zvtChar: return FromAnsi(AnsiString(1, static_cast<char>(fData.VInt)));
    case zvtExtended: return FloatToStr(fData.VFloat);
    case zvtString: case zvtAnsiString: return FromAnsi(fData.VAnsi);
    case zvtPointer: return Format(u"%p", {fData.VPtr});
    case zvtPChar: return fData.VPtr ? FromAnsi(static_cast<const char*>(fData.VPtr)) : UnicodeString();
    case zvtObject: return fData.VPtr ? static_cast<const TObject*>(fData.VPtr)->ClassName() : UnicodeString();
    case zvtClass: return fData.VPtr ? static_cast<TZvClassRef>(fData.VPtr)->ClassName : UnicodeString();
    case zvtWideChar: return UnicodeString(1, static_cast<char16_t>(fData.VInt));
    case zvtPWideChar: return fData.VPtr ? UnicodeString(static_cast<const char16_t*>(fData.VPtr)) : UnicodeString();
    case zvtCurrency: return FloatToStr(static_cast<double>(fData.VInt) / 10000.0);
    case zvtVariant: return VarToStr(fData.VVariant);
    case zvtWideString: case zvtUnicodeString: return fData.VText;
    default: ConvertError();
  }
}

// For text kinds the result points into the bucket's own storage, so it must not be used after the
// bucket is freed.
void* TZvBucket::GetAsPointer() {
  switch (fData.VType) {
    case zvtPointer: case zvtPChar: case zvtClass: case zvtPWideChar: case zvtObject:
      return const_cast<void*>(fData.VPtr);
    case zvtAnsiString: return fData.VAnsi.data();
    case zvtInterface: return fData.VIntf.get();
    case zvtWideString: case zvtUnicodeString: return fData.VText.data();
    case zvtInteger:
      throw ZvError(kBucketConvert, u"BucketConvert not possible to have pointers coded as variant integer", esFatal);
    default: ConvertError();
  }
}

// The width of a character depends on the kind: an AnsiString gives one-byte characters, a
// UnicodeString 16-bit ones. Check DataType before reading through the result.
void* TZvBucket::GetAsPChar() {
  switch (fData.VType) {
    case zvtPointer: case zvtPChar: return const_cast<void*>(fData.VPtr);
    case zvtAnsiString: return fData.VAnsi.data();
    case zvtUnicodeString: return fData.VText.data();
    default: ConvertError();
  }
}

// The address is cast without a check, so a value of the Pointer kind must have been stored from a
// TObject pointer.
TObject* TZvBucket::GetAsObject() {
  if (fData.VType != zvtPointer && fData.VType != zvtObject) ConvertError();
  return static_cast<TObject*>(const_cast<void*>(fData.VPtr));
}

TZvClassRef TZvBucket::GetAsClass() {
  if (fData.VType != zvtClass) ConvertError();
  return static_cast<TZvClassRef>(fData.VPtr);
}

char16_t TZvBucket::GetAsWideChar() {
  if (fData.VType != zvtWideChar) ConvertError();
  return static_cast<char16_t>(fData.VInt);
}

UnicodeString TZvBucket::GetAsWideString() {
  switch (fData.VType) {
    case zvtWideChar: return UnicodeString(1, static_cast<char16_t>(fData.VInt));
    case zvtPWideChar: return fData.VPtr ? UnicodeString(static_cast<const char16_t*>(fData.VPtr)) : UnicodeString();
    case zvtVariant: return fData.VVariant.AsString();
    case zvtWideString: return fData.VText;
    default: ConvertError();
  }
}

::Currency TZvBucket::GetAsCurrency() {
  switch (fData.VType) {
    // The product is taken in 64 bits, so no 32-bit integer can overflow it: 12 becomes 120000,
    // which is 12.0000.
    case zvtInteger: return ::Currency::FromScaled(fData.VInt * 10000);
    case zvtExtended: return ::Currency::FromDouble(fData.VFloat);
    case zvtCurrency: return ::Currency::FromScaled(fData.VInt);
    case zvtVariant: return fData.VVariant.AsCurrency();
    default: ConvertError();
  }
}

Variant TZvBucket::GetAsVariant() {
  switch (fData.VType) {
    case zvtInteger: return Variant(static_cast<int32_t>(fData.VInt));
    case zvtBoolean: return Variant(fData.VInt != 0);
    // A one-byte character is passed on as its number, 'A' as 65, whereas a wide character below
    // becomes a one-character text.
    case zvtChar: return Variant(static_cast<uint8_t>(fData.VInt));
    case zvtExtended: return Variant(fData.VFloat);
    case zvtString: case zvtAnsiString: return Variant(FromAnsi(fData.VAnsi));
    case zvtWideChar: return Variant(UnicodeString(1, static_cast<char16_t>(fData.VInt)));
    case zvtUnicodeString: case zvtWideString: return Variant(fData.VText);
    case zvtCurrency: return Variant(::Currency::FromScaled(fData.VInt));
    case zvtVariant: return fData.VVariant;
    case zvtInterface: return Variant(fData.VIntf);
    default: ConvertError();
  }
}

IRef<IInterface> TZvBucket::GetAsInterface() {
  switch (fData.VType) {
    // The raw address has to be that of an IInterface, since nothing here can verify it.
    case zvtPointer: return IRef<IInterface>(static_cast<IInterface*>(const_cast<void*>(fData.VPtr)));
    case zvtInterface: return fData.VIntf;
    default: ConvertError();
  }
}

TZvBucket* ZvConstDataEx(TZvBucketClass ABucketClass, std::initializer_list<TZvVarData> AData) {
  // The first element is read next, so an empty list must be stopped here.
  ZRL_ASSERT(ABucketClass && AData.size() > 0);
  return ABucketClass(*AData.begin());
}

// ---------------------------------------------------------------------------
// TZvContainer

TZvContainer::TZvContainer() : fBucketOwner(this) {}

// The listener runs before the owner field changes, so on beRemove it still sees the container
// being left. On insertion the final owner is fBucketOwner, which is this container unless a
// descendant sets another.
void TZvContainer::BucketNotify(TZvBucket* ABucket, TZvBucketEventType AEvent) {
  if (fOnBucketNotify) fOnBucketNotify(ABucket, AEvent);
  if (AEvent == beInsert)
    SetOwnerField(ABucket, fBucketOwner);
  else if (AEvent == beRemove)
    SetOwnerField(ABucket, nullptr);
}

void TZvContainer::Changed() {
  if (OnChange) OnChange(this);
}

int TZvContainer::IndexOf(TZvBucket*) { throw ENotImplemented(u"not implemented"); }

// ---------------------------------------------------------------------------
// TZvBasicCollection

TZvBasicCollection::TZvBucketKeyComparer::TZvBucketKeyComparer() {
  // New avoids this constructor by passing the private token.
  throw Exception(u"TZvBasicCollection.TZvBucketKeyComparer cannot be created directly");
}

int TZvBasicCollection::TZvBucketKeyComparer::Compare(TZvBucket* const& Left, TZvBucket* const& Right) {
  return AnsiCompareStr(Left->GetKey(), Right->GetKey());
}

TZvBasicCollection::TZvBasicCollection() : fItems(CFxObjectCollectionsFactory<TZvBucket*>::NewObjectList(false)) {}

// The buckets are freed here while fItems still exists; OnChange fires for each one.
TZvBasicCollection::~TZvBasicCollection() { Clear(); }

int TZvBasicCollection::GetCount() { return fItems->GetCount(); }
TZvBucket* TZvBasicCollection::GetBucket(int Index) { return fItems->GetItem(Index); }

// The list drops the bucket last, so a listener can still look up its index. beInsert adds nothing
// to the list: Add and Insert do that, and a bare SetOwner call leaves a bucket owned but
// unlisted.
void TZvBasicCollection::BucketNotify(TZvBucket* ABucket, TZvBucketEventType AEvent) {
  TZvCollection::BucketNotify(ABucket, AEvent);
  if (AEvent == beRemove) fItems->Remove(ABucket);
}

void TZvBasicCollection::Clear() {
  while (GetCount() > 0) Delete(GetCount() - 1);
}

// Appends clones to what is already here; the source keeps its own buckets.
void TZvBasicCollection::ImportContainer(TZvContainer* AContainer) {
  for (int i = 0; i < AContainer->GetCount(); ++i) Add(AContainer->GetBucket(i)->Clone());
}

int TZvBasicCollection::IndexOf(TZvBucket* AData) { return fItems->IndexOf(AData); }

std::unique_ptr<TZvCollection> TZvBasicCollection::Clone() {
  auto r = std::make_unique<TZvBasicCollection>();
  for (int i = 0; i < GetCount(); ++i) r->Add(GetBucket(i)->Clone());
  return r;
}

// Takes ownership of the bucket. It is listed before SetOwner so that a listener hearing beInsert
// can already find it. If it came from another collection, that one drops it from its list without
// calling its own Changed.
int TZvBasicCollection::Add(TZvBucket* AData) {
  int i = fItems->Add(AData);
  AData->SetOwner(fBucketOwner);
  Changed();
  return i;
}

void TZvBasicCollection::Insert(int Index, TZvBucket* AData) {
  fItems->Insert(Index, AData);
  AData->SetOwner(fBucketOwner);
  Changed();
}

void TZvBasicCollection::Delete(int Index) {
  TZvBucket* b = fItems->GetItem(Index);
  fItems->Delete(Index);
  // With the owner cleared, the destructor sends no beRemove; bucket listeners hear nothing and
  // only OnChange reports the deletion.
  SetOwnerField(b, nullptr);
  delete b;
  Changed();
}

// Frees the bucket, so the caller's pointer is dead unless the result is -1, which means it was
// not listed and was left alone. To take a bucket out alive, call its SetOwner with null.
int TZvBasicCollection::Remove(TZvBucket* AData) {
  int i = fItems->Remove(AData);
  if (i < 0) return -1;
  SetOwnerField(AData, nullptr);
  delete AData;
  Changed();
  return i;
}

void TZvBasicCollection::Exchange(int Index1, int Index2) {
  fItems->Exchange(Index1, Index2);
  Changed();
}

void TZvBasicCollection::Move(int CurIndex, int NewIndex) {
  fItems->Move(CurIndex, NewIndex);
  Changed();
}

void TZvBasicCollection::Pack() {
  fItems->Pack();
  Changed();
}

TZvBucket* TZvBasicCollection::First() { return fItems->First(); }
TZvBucket* TZvBasicCollection::Last() { return fItems->Last(); }

// Scans from the start, so the list need not be sorted, and among equal keys the first in list
// order wins.
TZvBucket* TZvBasicCollection::ItemByKey(const UnicodeString& AKey) {
  for (int i = 0; i < GetCount(); ++i)
    if (AnsiCompareStr(GetBucket(i)->GetKey(), AKey) == 0) return GetBucket(i);
  return nullptr;
}

// Orders the list once; later calls to Add still append at the end.
void TZvBasicCollection::Sort() {
  fItems->Sort(TZvBucketKeyComparer::New());
  Changed();
}
