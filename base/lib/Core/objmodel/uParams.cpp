/*
 * Implements a tree of typed parameters: each node has a name, a kind, a value kept by its
 * concrete class and an owned list of members. Class information set up by uParamsInitialization
 * lets Clone and the row loader create the right class, so that must run first. Copying and
 * comparing move values as raw bytes through GetDataSize, GetData and SetData, while the typed
 * accessors raise an error in the base. Trees are stored whole, or as runs of like rows that state
 * their columns once; SaveToSuperStream chooses and records the choice in a leading byte.
 */
#include "uParams.h"

#include <unordered_map>

#include "FloatFormat.h"
#include "StringList.h"

namespace {

// Indexed directly by TZvDataType, so the entries must keep the order of the enumeration up to
// dtInt64, in this table and in the next. Captions repeat (three integer types share one), so a
// caption can't be turned back into a type; the names below are unique.
const char16_t* const kDataTypeCaptions[] = {
    u"Neznámý", u"Znaky",   u"Celé číslo", u"Celé číslo", u"Celé číslo", u"Ano/Ne",   u"Číslo",
    u"Peníze",  u"BCD",     u"Datum",      u"Čas",        u"Datum",      u"Bytes",    u"VarBytes",
    u"AutoInc", u"Data",    u"Poznámka",   u"Grafika",    u"Poznámka",   u"Data",     u"Cursor",
    u"GUID",    u"Seznam",  u"Objekt",     u"Interface",  u"Celé číslo 64 bitové"};
const char16_t* const kDataTypeNames[] = {
    u"dtUnknown", u"dtString", u"dtSmallint", u"dtInteger",     u"dtWord",   u"dtBoolean", u"dtFloat",
    u"dtCurrency", u"dtBCD",   u"dtDate",     u"dtTime",        u"dtDateTime", u"dtBytes", u"dtVarBytes",
    u"dtAutoInc", u"dtBlob",   u"dtMemo",     u"dtGraphic",     u"dtFmtMemo", u"dtTypedBinary", u"dtCursor",
    u"dtGuid",    u"dtList",   u"dtObject",   u"dtInterface",   u"dtInt64"};
// Both kind tables are indexed by TZvParamKind and end at pkResult; a new kind needs an entry in
// each, and the bound in the two functions that read them moved along.
const char16_t* const kKindNames[] = {u"pkUnknown", u"pkInput", u"pkOutput", u"pkInputOutput", u"pkResult"};
const char16_t* const kKindLabels[] = {u"Unknown", u"Input", u"Output", u"Input/Output", u"Result"};

// A function-local static: built at the first call and kept until the program ends, which matters
// because uParamsInitialization hands its address to the property information.
TZvEnumInfo& DataTypeEnum() {
  static TZvEnumInfo e{u"TZvDataType", {std::begin(kDataTypeNames), std::end(kDataTypeNames)}};
  return e;
}
TZvEnumInfo& ParamKindEnum() {
  static TZvEnumInfo e{u"TZvParamKind", {std::begin(kKindNames), std::end(kKindNames)}};
  return e;
}

// The cast is unchecked. The inherited list accepts any TZvHierarchicalPersistent, so whoever adds
// to a parameter must add parameters only.
TZvParameter* AsParam(TZvHierarchicalPersistent* p) { return static_cast<TZvParameter*>(p); }

const UnicodeString kCRLF = u"\r\n";

}  // namespace

// The bound keeps the index inside the table; a value above dtInt64 gives an empty text instead of
// an error.
UnicodeString ZvDataTypeCaption(TZvDataType t) { return t <= dtInt64 ? kDataTypeCaptions[t] : u""; }
UnicodeString ZvDataTypeName(TZvDataType t) { return t <= dtInt64 ? kDataTypeNames[t] : u""; }
// ReadData and LoadRowsFromStream turn a raw byte into a kind, so a value above pkResult can turn
// up here; it yields an empty text.
UnicodeString ZvParamKindName(TZvParamKind k) { return k <= pkResult ? kKindNames[k] : u""; }
UnicodeString ZvParamKindLabel(TZvParamKind k) { return k <= pkResult ? kKindLabels[k] : u""; }

// ---------------------------------------------------------------------------
// lookup3

namespace {
// k has to lie between 1 and 31: with 0 or 32 one of the two shifts would be by the full width of
// the type, which C++ leaves undefined.
inline uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

// Bytes are put together one at a time, so the result depends neither on the alignment of AData
// nor on the byte order of the machine. AInitVal takes the result of an earlier call, which is how
// UpdateHash chains several pieces into one value; the order of the pieces therefore matters.
uint32_t ZvHashLittle(const void* AData, size_t ALength, uint32_t AInitVal) {
  const auto* k = static_cast<const uint8_t*>(AData);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeef + static_cast<uint32_t>(ALength) + AInitVal;
  size_t length = ALength;
  // Strictly more than 12, so the last 1 to 12 bytes are left to the switch and get the final
  // mixing. 24 bytes make one round here and leave 12; 25 bytes make two rounds and leave 1.
  while (length > 12) {
    // The cast comes before the shift because a uint8_t is promoted to int, where a byte of 0x80
    // or more shifted by 24 would not fit.
    a += k[0] + (static_cast<uint32_t>(k[1]) << 8) + (static_cast<uint32_t>(k[2]) << 16) +
         (static_cast<uint32_t>(k[3]) << 24);
    b += k[4] + (static_cast<uint32_t>(k[5]) << 8) + (static_cast<uint32_t>(k[6]) << 16) +
         (static_cast<uint32_t>(k[7]) << 24);
    c += k[8] + (static_cast<uint32_t>(k[9]) << 8) + (static_cast<uint32_t>(k[10]) << 16) +
         (static_cast<uint32_t>(k[11]) << 24);
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
    length -= 12;
    k += 12;
  }
  // Enters at the number of bytes left and falls through to case 1, so with 6 left k[5] and k[4]
  // go into b and k[3] to k[0] into a. Case 0 is reached only for empty input and returns without
  // the final mixing: with AInitVal 0 the result is 0xdeadbeef.
  switch (length) {
    case 12: c += static_cast<uint32_t>(k[11]) << 24; [[fallthrough]];
    case 11: c += static_cast<uint32_t>(k[10]) << 16; [[fallthrough]];
    case 10: c += static_cast<uint32_t>(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += static_cast<uint32_t>(k[7]) << 24; [[fallthrough]];
    case 7: b += static_cast<uint32_t>(k[6]) << 16; [[fallthrough]];
    case 6: b += static_cast<uint32_t>(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += static_cast<uint32_t>(k[3]) << 24; [[fallthrough]];
    case 3: a += static_cast<uint32_t>(k[2]) << 16; [[fallthrough]];
    case 2: a += static_cast<uint32_t>(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    case 0: return c;
  }
  // Final mixing, which spreads the tail bytes over all of c; its steps and rotation counts are
  // part of the hash value, so changing one changes every hash of non-empty data.
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
  return c;
}

// ---------------------------------------------------------------------------
// TZvParameter: creation, accessors of the base

void TZvParameter::NotSupported() { throw ZvError(9, SZvNotSupported, esFatal); }

// The class's Create takes no arguments, so name and kind are filled in afterwards. An object that
// turns out not to be a parameter is freed before the exception leaves. The caller owns the result
// until it is added to a parent.
TZvParameter* TZvParameter::CreateParam(TZvParameterClass AClass, const UnicodeString& AName) {
  ZRL_ASSERT(AClass != nullptr && AClass->Create);
  TObject* o = AClass->Create();
  auto* p = dynamic_cast<TZvParameter*>(o);
  if (!p) {
    delete o;
    throw EInvalidCast(u"Invalid class typecast");
  }
  p->FName = AName;
  p->FKind = pkUnknown;
  return p;
}

// The counterpart of CreateParam for callers that know a data type but no class. The mapping is
// not one to one: dtVarBytes and dtBlob both create a TZvVarBytesParameter, so the type asked for
// can't be told from the class.
TZvParameter* TZvParameter::CreateFromDataType(TZvDataType ADataType, const UnicodeString& AName) {
  TZvParameter* p = nullptr;
  switch (ADataType) {
    case dtString: p = new TZvStringParameter(AName); break;
    case dtSmallint: p = new TZvSmallIntParameter(AName); break;
    case dtInteger: p = new TZvIntegerParameter(AName); break;
    case dtWord: p = new TZvWordParameter(AName); break;
    case dtBoolean: p = new TZvBooleanParameter(AName); break;
    case dtFloat: p = new TZvFloatParameter(AName); break;
    case dtCurrency: p = new TZvCurrencyParameter(AName); break;
    case dtDate: p = new TZvDateParameter(AName); break;
    case dtTime: p = new TZvTimeParameter(AName); break;
    case dtDateTime: p = new TZvDateTimeParameter(AName); break;
    case dtBytes: p = new TZvBytesParameter(AName); break;
    case dtVarBytes:
    case dtBlob: p = new TZvVarBytesParameter(AName); break;
    case dtMemo: p = new TZvMemoParameter(AName); break;
    case dtGraphic: p = new TZvGraphicParameter(AName); break;
    case dtFmtMemo: p = new TZvFmtMemoParameter(AName); break;
    case dtTypedBinary: p = new TZvTypedBinaryParameter(AName); break;
    case dtCursor: p = new TZvCursorParameter(AName); break;
    case dtGuid: p = new TZvGuidParameter(AName); break;
    case dtList: p = new TZvParameters(AName); break;
    case dtObject: p = new TZvObjectParameter(AName); break;
    case dtInterface: p = new TZvInterfaceParameter(AName); break;
    case dtInt64: p = new TZvInt64Parameter(AName); break;
    // Reached by dtUnknown, dtBCD and dtAutoInc, which have names and captions but no class here,
    // and by values outside the enumeration.
    default: throw ZvError(1300, SZvUnsupportedDataType, esFatal);
  }
  return p;
}

// The base holds no value, so each typed getter and setter down to SetAsBytes raises error 9 until
// a class overrides it. NotSupported always throws, which is why the getters need no return
// statement.
bool TZvParameter::GetAsBoolean() const { NotSupported(); }
Currency TZvParameter::GetAsCurrency() const { NotSupported(); }
TDateTime TZvParameter::GetAsDateTime() const { NotSupported(); }
double TZvParameter::GetAsFloat() const { NotSupported(); }
TGUID TZvParameter::GetAsGuid() const { NotSupported(); }
int32_t TZvParameter::GetAsInteger() const { NotSupported(); }
int64_t TZvParameter::GetAsInt64() const { NotSupported(); }
UnicodeString TZvParameter::GetAsString() const { NotSupported(); }
Variant TZvParameter::GetAsVariant() const { NotSupported(); }
UnicodeString TZvParameter::GetAsHex() const { NotSupported(); }
TObject* TZvParameter::GetAsObject() const { NotSupported(); }
IRef<IInterface> TZvParameter::GetAsInterface() const { NotSupported(); }
UnicodeString TZvParameter::GetAsNormalizedString() const { NotSupported(); }
TBytes TZvParameter::GetAsBytes() const { NotSupported(); }
void TZvParameter::SetAsBoolean(bool) { NotSupported(); }
void TZvParameter::SetAsCurrency(Currency) { NotSupported(); }
void TZvParameter::SetAsDateTime(TDateTime) { NotSupported(); }
void TZvParameter::SetAsFloat(double) { NotSupported(); }
void TZvParameter::SetAsGuid(const TGUID&) { NotSupported(); }
void TZvParameter::SetAsInteger(int32_t) { NotSupported(); }
void TZvParameter::SetAsInt64(int64_t) { NotSupported(); }
void TZvParameter::SetAsString(const UnicodeString&) { NotSupported(); }
void TZvParameter::SetAsVariant(const Variant&) { NotSupported(); }
void TZvParameter::SetAsHex(const UnicodeString&) { NotSupported(); }
void TZvParameter::SetAsObject(TObject*) { NotSupported(); }
void TZvParameter::SetAsInterface(const IRef<IInterface>&) { NotSupported(); }
void TZvParameter::SetAsNormalizedString(const UnicodeString&) { NotSupported(); }
void TZvParameter::SetAsBytes(const TBytes&) { NotSupported(); }

// ---------------------------------------------------------------------------
// Naming

UnicodeString TZvParameter::GetParamNameCap() const {
  // A name may carry a caption after its first equals sign. In "Qty=Amount" this part is "Qty"; a
  // name without the sign is returned whole, here and by GetCaption.
  size_t p = FName.find(u'=');
  return p == UnicodeString::npos ? FName : FName.substr(0, p);
}

UnicodeString TZvParameter::GetCaption() const {
  size_t p = FName.find(u'=');
  return p == UnicodeString::npos ? FName : FName.substr(p + 1);
}

// Replaces what follows the first equals sign, or adds the sign and the caption: Value "Count"
// turns both "Qty=Amount" and "Qty" into "Qty=Count". The caption may contain further equals
// signs, as only the first one separates.
void TZvParameter::SetCaption(const UnicodeString& Value) {
  size_t p = FName.find(u'=');
  if (p == UnicodeString::npos)
    FName += u"=" + Value;
  else
    FName = FName.substr(0, p + 1) + Value;
}

// Keeps the sign and the caption: "Qty=Amount" with Value "Pcs" becomes "Pcs=Amount". Value should
// hold no equals sign itself, since the first one in the result is where the caption begins.
void TZvParameter::SetParamNameCap(const UnicodeString& Value) {
  size_t p = FName.find(u'=');
  if (p == UnicodeString::npos)
    FName = Value;
  else
    FName = Value + FName.substr(p);
}

// ---------------------------------------------------------------------------
// Copying and comparing

TZvParameter* TZvParameter::Clone() const {
  // Goes by the registered class information, so the copy gets the class of this object. Without
  // creatable class information a plain TZvParameter is made instead, and it then depends on
  // Assign whether the value can be taken over.
  TZvClassRef ci = ZvClassInfoOf(this);
  TZvParameter* p = ci && ci->Create ? CreateParam(ci, FName) : new TZvParameter(FName);
  try {
    // The cast is needed only because Assign takes a non-const source. If Assign throws, the
    // half-filled copy belongs to nobody yet and is freed below.
    p->Assign(const_cast<TZvParameter*>(this));
  } catch (...) {
    delete p;
    throw;
  }
  return p;
}

// Takes over value, members, kind and name, in that order. A null source clears the value alone:
// members, kind and name stay as they are.
void TZvParameter::Assign(TZvPersistent* Source) {
  if (!Source) {
    ClearData();
    return;
  }
  auto* src = dynamic_cast<TZvParameter*>(Source);
  if (!src) throw ZvError(1301, SZvParamAssignError, esFatal);
  auto* srcInt = dynamic_cast<TZvIntegerParameter*>(src);
  // An integer parameter that reports a full 64-bit value goes through its own accessors instead
  // of the byte buffer, and the target then has to be an integer parameter as well; any other
  // target raises error 1301.
  if (srcInt && srcInt->IsFullInt64()) {
    auto* me = dynamic_cast<TZvIntegerParameter*>(this);
    if (!me) throw ZvError(1301, SZvParamAssignError, esFatal);
    me->SetAsFullInt64(srcInt->GetAsFullInt64());
  } else {
    // The value travels as raw bytes. The two data types are not compared at this point, so
    // callers that may meet different types, such as ChangeValues and ZvCopyParameters, test them
    // first.
    const int32_t n = src->GetDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(n > 0 ? n : 0));
    src->GetData(buf.data(), n);
    SetData(buf.data(), n);
  }
  // When a parameter is assigned to itself the members must be left alone, since ClearMembers
  // would free the very objects to be cloned.
  if (src != this) {
    ClearMembers();
    for (int32_t i = 0; i < src->Count(); ++i) Add(AsParam(src->Member(i))->Clone());
  }
  FKind = src->FKind;
  FName = src->FName;
}

bool TZvParameter::IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const {
  // A list has no value of its own to compare; its content is settled by IsSameMembers.
  if (GetDataType() == dtList) return true;
  // A structure comparison looks at the name instead of the value, and here case counts, unlike in
  // ParamByName.
  if (ACompareKind == ckStructure) return FName == AParam->FName;
  const int32_t n = GetDataSize();
  // Different sizes settle the question before any buffer is filled, and from here on both buffers
  // have the same length.
  if (n != AParam->GetDataSize()) return false;
  std::vector<uint8_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  GetData(a.data(), n);
  AParam->GetData(b.data(), n);
  return a == b;
}

// Compares type, then value or name, then members, and descends through IsSameMembers, which calls
// this method for each pair. Only ckNormalized lets the data types differ. A null AParam is never
// the same.
bool TZvParameter::IsSame(TZvParameter* AParam, TZvCompareKind ACompareKind) const {
  if (!AParam) return false;
  if (ACompareKind != ckNormalized && GetDataType() != AParam->GetDataType()) return false;
  if (!IsSameData(AParam, ACompareKind)) return false;
  return IsSameMembers(AParam, ACompareKind);
}

bool TZvParameter::IsSameMembers(TZvParameter* AParam, TZvCompareKind ACompareKind) const {
  if (Count() != AParam->Count()) return false;
  for (int32_t i = 0; i < Count(); ++i) {
    TZvParameter* m = GetParam(i);
    // Structure pairs members by position, the other kinds by name. Lists with integers A=1, B=2
    // and B=2, A=1 are therefore the same under ckBasic but differ under ckStructure, where A
    // meets B. Equal counts are checked first, so an additional member on either side is noticed.
    TZvParameter* other = ACompareKind == ckStructure ? AParam->GetParam(i) : AParam->ParamByName(m->FName);
    if (!other || !m->IsSame(other, ACompareKind)) return false;
  }
  return true;
}

// Feeds the running hash with the name, two bytes per UTF-16 character, and then the kind byte.
// Case counts, so "Qty" and "QTY" hash differently although ParamByName treats them as one name.
// The value is not part of the hash at this level.
void TZvParameter::UpdateHash(uint32_t& Hash) const {
  Hash = ZvHashLittle(FName.data(), 2 * FName.size(), Hash);
  uint8_t k = FKind;
  Hash = ZvHashLittle(&k, 1, Hash);
}

// ---------------------------------------------------------------------------
// Stream layout: name, kind byte, members, value

void TZvParameter::WriteData(TZvWriter& Writer) {
  // ReadData must mirror every change of this order. WriteDataOnly stands apart so that
  // SaveRowsToStream can write bare values after stating names and kinds once.
  Writer.WriteString(FName);
  uint8_t k = FKind;
  Writer.Write(&k, 1);
  WriteMembers(Writer);
  WriteDataOnly(Writer);
}

void TZvParameter::ReadData(TZvReader& Reader) {
  FName = Reader.ReadString();
  uint8_t k;
  Reader.Read(&k, 1);
  FKind = static_cast<TZvParamKind>(k);
  // ReadMembers frees the present members before it reads new ones, so loading replaces the
  // content instead of adding to it.
  ReadMembers(Reader);
  ReadDataOnly(Reader);
}

void TZvParameter::SaveToFile(const UnicodeString& AName) {
  TZvVariantStream s;
  SaveToStream(s);
  s.SaveToFile(AName);
}

void TZvParameter::LoadFromFile(const UnicodeString& AName) {
  TZvVariantStream s;
  s.LoadFromFile(AName);
  // Reading has to start at the first byte, whatever position the stream is left in after the file
  // has been loaded into it.
  s.SetPosition(0);
  LoadFromStream(s);
}

// Text, Boolean and GUID values go out quoted, integers as their plain text and the rest of the
// listed types as floating-point numbers. A type without a case gives an empty text, not an error,
// so the caller has to check for it when building a statement.
UnicodeString TZvParameter::GetAsSQLString() const {
  switch (GetDataType()) {
    case dtString:
    case dtBoolean:
    case dtGuid:
      return QuotedStr(GetAsString());
    case dtSmallint:
    case dtInteger:
    case dtWord:
      return GetAsString();
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtTime:
    case dtDateTime:
      // Dates and times are written as the TDateTime number, in days: noon adds 0.5. The invariant
      // settings keep the decimal point whatever the user's locale; a decimal comma would read as
      // a separator in SQL.
      return FloatToStr(GetAsFloat(), TFormatSettings::Invariant());
    default:
      return UnicodeString();
  }
}

// ---------------------------------------------------------------------------
// Members

TZvParameter* TZvParameter::New(TZvParameterClass AClass, const UnicodeString& AName) {
  // The new parameter is owned by this one as soon as Add has taken it; the pointer returned is
  // borrowed and must not be deleted by the caller unless the member is meant to leave the list.
  // Names are not checked for duplicates.
  TZvParameter* p = CreateParam(AClass, AName);
  Add(p);
  return p;
}

TZvParameter* TZvParameter::NewFromDataType(TZvDataType ADataType, const UnicodeString& AName) {
  TZvParameter* p = CreateFromDataType(ADataType, AName);
  ZRL_ASSERT(p != nullptr);
  Add(p);
  return p;
}

// A member fits only if both name and type agree. With an integer "X" present, a request for a
// string "x" appends a second member, and ParamByName("x") goes on returning the integer because
// it comes first.
TZvParameter* TZvParameter::GetOrCreateParam(TZvDataType ADataType, const UnicodeString& AName) {
  for (int32_t i = 0; i < Count(); ++i) {
    TZvParameter* m = GetParam(i);
    if (SameText(m->FName, AName) && m->GetDataType() == ADataType) return m;
  }
  return NewFromDataType(ADataType, AName);
}

// Compares the whole stored name, caption part included, without regard to case. "Qty" does not
// find "Qty=Amount"; ParamByNameCap does. The first of several equal names wins, and -1 means
// none.
int32_t TZvParameter::IndexOfName(StringView AParamName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (SameText(GetParam(i)->FName, AParamName)) return i;
  return -1;
}

// Looks for the object itself, not for an equal one; a clone of a member is not found.
int32_t TZvParameter::IndexOf(const TZvParameter* AParameter) const {
  if (!AParameter) return -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (GetParam(i) == AParameter) return i;
  return -1;
}

TZvParameter* TZvParameter::ParamByName(StringView AName) const {
  int32_t i = IndexOfName(AName);
  return i < 0 ? nullptr : GetParam(i);
}

TZvParameter* TZvParameter::ParamByNameCap(StringView AName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (SameText(GetParam(i)->GetParamNameCap(), AName)) return GetParam(i);
  return nullptr;
}

// There are two outcomes for a bad index. Before a first member is added, or after ClearMembers,
// there is no list and the answer is nullptr; once a list exists, even one emptied by Delete, an
// index outside it raises EArgumentOutOfRangeException.
TZvParameter* TZvParameter::GetParam(int32_t Index) const {
  if (!Members()) return nullptr;
  return AsParam(Member(Index));
}

// Searches depth first and compares names exactly, case included, unlike ParamByName. With AOrder
// 0 the first match in that order is returned, so one nested inside the first member comes before
// a second member of the same name.
TZvParameter* TZvParameter::FindParamRecursive(StringView AName, int32_t AOrder) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TZvParameter* m = GetParam(i);
    if (m->FName == AName) {
      if (AOrder == 0) return m;
      --AOrder;
    } else if (TZvParameter* found = m->FindParamRecursive(AName, AOrder)) {
      return found;
    }
  }
  return nullptr;
}

// Here and in the accessors that follow, the default stands in only for a missing name. A member
// that exists but whose class doesn't support the conversion still raises the error of its getter.
bool TZvParameter::ParamAsBoolean(StringView AParamName, bool ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsBoolean() : ADefault;
}
// Value and default are both Currency, and the conversion to double happens once at the end;
// callers that need exact decimals should read GetAsCurrency from the member instead.
double TZvParameter::ParamAsCurrency(StringView AParamName, Currency ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return (p ? p->GetAsCurrency() : ADefault).ToDouble();
}
TDateTime TZvParameter::ParamAsDateTime(StringView AParamName, TDateTime ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsDateTime() : ADefault;
}
double TZvParameter::ParamAsFloat(StringView AParamName, double ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsFloat() : ADefault;
}
TGUID TZvParameter::ParamAsGUID(StringView AParamName, const TGUID& ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsGuid() : ADefault;
}
int32_t TZvParameter::ParamAsInteger(StringView AParamName, int32_t ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsInteger() : ADefault;
}
int64_t TZvParameter::ParamAsInt64(StringView AParamName, int32_t ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsInt64() : ADefault;
}
UnicodeString TZvParameter::ParamAsString(StringView AParamName, const UnicodeString& ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsString() : ADefault;
}
Variant TZvParameter::ParamAsVariant(StringView AParamName, const Variant& ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsVariant() : ADefault;
}
TObject* TZvParameter::ParamAsObject(StringView AParamName, TObject* ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsObject() : ADefault;
}
IRef<IInterface> TZvParameter::ParamAsInterface(StringView AParamName, const IRef<IInterface>& ADefault) const {
  TZvParameter* p = ParamByName(AParamName);
  return p ? p->GetAsInterface() : ADefault;
}

// Removes and frees only the first member of that name; any pointer to it becomes invalid. The
// destructor started by Delete is what takes the member out of the list. A further member of the
// same name becomes the one found next.
bool TZvParameter::DeleteByName(StringView AName) {
  int32_t i = IndexOfName(AName);
  if (i < 0) return false;
  Delete(i);
  return true;
}

// Updates members that exist here under the same name and with the same type. Values without such
// a partner are skipped, and nothing is added or converted; ZvCopyParameters does both.
void TZvParameter::ChangeValues(TZvParameter* AValues) {
  if (!AValues) return;
  for (int32_t i = 0; i < AValues->Count(); ++i) {
    TZvParameter* v = AValues->GetParam(i);
    TZvParameter* own = ParamByName(v->FName);
    // Assign copies more than the value: the member also takes over kind, members and the spelling
    // of the name, so "qty" becomes "Qty" if AValues spells it that way.
    if (own && own->GetDataType() == v->GetDataType()) own->Assign(v);
  }
}

// Lists are written in parentheses and get no semicolon of their own: an integer A=1 followed by a
// list L holding B=2 gives "A=1;L=(B=2;)". Members that are not lists must support GetAsString,
// otherwise its error ends the whole text.
UnicodeString TZvParameter::GetText() const {
  UnicodeString out;
  for (int32_t i = 0; i < Count(); ++i) {
    TZvParameter* m = GetParam(i);
    if (m->GetDataType() == dtList)
      out += m->FName + u"=(" + m->GetText() + u")";
    else
      out += m->FName + u"=" + m->GetAsString() + u";";
  }
  return out;
}

UnicodeString ZvParamText(const TZvParameter* AParams) { return AParams ? AParams->GetText() : u"nil"; }

// Differs from GetText in asking GetAsString of every member, lists included, and in adding nested
// members of any type after the value. Each entry ends with a line break, and a nested block
// follows on the next line in parentheses.
UnicodeString TZvParameter::GetTotalText() const {
  UnicodeString out;
  for (int32_t i = 0; i < Count(); ++i) {
    TZvParameter* m = GetParam(i);
    out += m->FName + u"=" + m->GetAsString() + u";" + kCRLF;
    if (m->Count() > 0) out += u" (" + m->GetTotalText() + u")";
  }
  return out;
}

UnicodeString TZvParameter::ShowValues() const {
  UnicodeString text;
  // The cast only satisfies the helper's signature; it reads the tree and changes nothing but the
  // text.
  ZvShowParameterValues(const_cast<TZvParameter*>(this), text, UnicodeString());
  return text;
}

TZvParametersEnumerator TZvParameter::GetEnumerator() const { return TZvParametersEnumerator(this); }

bool TZvParametersEnumerator::MoveNext() {
  // Count is signed, so an empty list compares with -1 and the loop ends at once. It is read again
  // on each step, which means members appended during a loop are visited too.
  if (fIndex < fList->Count() - 1) {
    ++fIndex;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TZvParameters

namespace {

// A hash index over the members as they are when it is built. It keeps plain pointers and does not
// follow later changes: after a member is added, renamed or freed a new index has to be made.
// Names are stored in upper case, and Find converts its argument the same way, so case is ignored
// as in ParamByName.
class TZvFastFindImpl : public TInterfacedObject, public TZvParameters::IZvFastFind {
 public:
  explicit TZvFastFindImpl(const TZvParameter& AParams) {
    for (int32_t i = 0; i < AParams.Count(); ++i) {
      TZvParameter* m = AParams.GetParam(i);
      // Unlike a linear search, which takes the first of two equal names, the index refuses them:
      // "Qty" and "QTY" in one list make the constructor throw.
      if (!fSortedParams.emplace(AnsiUpperCase(m->Name()), m).second) throw EListError(u"Duplicates not allowed");
    }
  }
  bool Find(StringView AName, TZvParameter*& AParam) override {
    auto it = fSortedParams.find(AnsiUpperCase(AName));
    // A miss leaves AParam untouched, so the caller has to go by the result.
    if (it == fSortedParams.end()) return false;
    AParam = it->second;
    return true;
  }

 private:
  std::unordered_map<UnicodeString, TZvParameter*> fSortedParams;
};

}  // namespace

IRef<TZvParameters::IZvFastFind> TZvParameters::FastFind() const {
  return IRef<IZvFastFind>(MakeObj<TZvFastFindImpl>(*this));
}

// Adds the members in list order after name and kind, so the same members in another order give
// another hash.
void TZvParameters::UpdateHash(uint32_t& Hash) const {
  TZvParameter::UpdateHash(Hash);
  for (int32_t i = 0; i < Count(); ++i) GetParam(i)->UpdateHash(Hash);
}

// Writes the members as rows, grouped into runs with the same columns. Each run states its column
// count and the class identifier, name and kind of each column, then holds bare values per row.
// Three rows with A, B followed by one with C make two runs. The names and kinds of the rows
// themselves are not written.
void TZvParameters::SaveRowsToStream(TStream& AStream) {
  TZvWriter w(AStream, 4096);
  w.WriteValue(vaList);
  int32_t i = 0;
  while (i < Count()) {
    TZvParameter* header = GetParam(i);
    w.WriteInteger(header->Count());
    for (int32_t j = 0; j < header->Count(); ++j) {
      TZvParameter* m = header->GetParam(j);
      w.WriteInteger(ZvGetPersistentID(ZvClassInfoOf(m)));
      w.WriteString(m->Name());
      uint8_t k = m->Kind();
      w.Write(&k, 1);
    }
    // The first row of a run describes the columns and is also written as data, so the body runs
    // at least once. A true marker precedes each row and a false one closes the run, which spares
    // the writer from counting rows ahead.
    do {
      w.WriteBoolean(true);
      TZvParameter* row = GetParam(i);
      for (int32_t j = 0; j < row->Count(); ++j) row->GetParam(j)->WriteDataOnly(w);
      ++i;
    } while (i < Count() && ZvCompareParametersStructure(header, GetParam(i), false));
    w.WriteBoolean(false);
  }
  // Ends the list of runs; the loader's EndOfList loop stops here and its last CheckValue takes
  // the mark.
  w.WriteValue(vaNull);
  w.FlushBuffer();
}

// Replaces the content with the rows of the stream. A template row is built from each run's column
// description, and every row is a clone of it filled with values. Rows therefore come back with
// the template's name and kind.
void TZvParameters::LoadRowsFromStream(TStream& AStream) {
  Clear();
  TZvReader r(AStream, 4096);
  TZvParameters templ;
  r.CheckValue(vaList);
  while (!r.EndOfList()) {
    // The template is reused, so the columns of the previous run have to go before the next
    // description is read.
    templ.Clear();
    const int32_t n = r.ReadInteger();
    for (int32_t j = 0; j < n; ++j) {
      int32_t id = r.ReadInteger();
      UnicodeString name = r.ReadString();
      uint8_t k;
      r.Read(&k, 1);
      templ.New(ZvGetPersistentClass(id), name)->SetKind(static_cast<TZvParamKind>(k));
    }
    while (r.ReadBoolean()) {
      // The smart pointer holds the row while its values are read, so a damaged stream that throws
      // midway doesn't leak it; release passes ownership to the list.
      std::unique_ptr<TZvParameter> row(templ.Clone());
      for (int32_t j = 0; j < row->Count(); ++j) row->GetParam(j)->ReadDataOnly(r);
      Add(row.release());
    }
  }
  r.CheckValue(vaNull);
}

void TZvParameters::SaveToSuperStream(TStream& AStream) {
  // The row form is taken for two or more rows whose first has a column. A single row, or rows
  // without members, goes out as a normal object stream with flag 0. LoadFromSuperStream relies on
  // this byte alone to choose the reader.
  uint8_t flag = (Count() >= 2 && GetParam(0)->Count() >= 1) ? 1 : 0;
  AStream.WriteBuffer(&flag, 1);
  if (flag)
    SaveRowsToStream(AStream);
  else
    SaveToStream(AStream);
}

void TZvParameters::LoadFromSuperStream(TStream& AStream) {
  uint8_t flag;
  AStream.ReadBuffer(&flag, 1);
  if (flag)
    LoadRowsFromStream(AStream);
  else
    LoadFromStream(AStream);
}

// ---------------------------------------------------------------------------
// Comparers

int TZvParametersComparer::Compare(TZvHierarchicalPersistent* Left, TZvHierarchicalPersistent* Right) {
  // SortMembers hands over base pointers. A member that is not a TZvParameters stops the sort with
  // an exception rather than being given some arbitrary place.
  auto* l = dynamic_cast<TZvParameters*>(Left);
  auto* r = dynamic_cast<TZvParameters*>(Right);
  if (!l || !r) throw EInvalidCast(u"Invalid class typecast");
  return DoCompare(l, r);
}

// Orders rows by the date in their second member, oldest first. Rows with fewer than two members
// come before all others and count as equal among themselves; as SortMembers is stable, they keep
// their order.
int TZvHistoryByDateComparer::DoCompare(TZvParameters* Left, TZvParameters* Right) {
  if (Left->Count() < 2) return Right->Count() < 2 ? 0 : -1;
  if (Right->Count() < 2) return 1;
  TDateTime a = Left->GetParam(1)->GetAsDateTime(), b = Right->GetParam(1)->GetAsDateTime();
  if (a == b) return 0;
  return a > b ? 1 : -1;
}

// ---------------------------------------------------------------------------
// Free helpers

UnicodeString ZvParamToString(const UnicodeString& AName, const UnicodeString& AValue) { return AName + u"=" + AValue; }

// The strings follow member order and replace what the list held. Each member has to support
// GetAsString; an error partway leaves the list partly filled.
void ZvParametersValuesToStrings(TZvParameter* AParams, TStrings* AList) {
  ZRL_ASSERT(AParams != nullptr);
  ZRL_ASSERT(AList != nullptr);
  AList->Clear();
  for (int32_t i = 0; i < AParams->Count(); ++i) AList->Add(AParams->GetParam(i)->GetAsString());
}

// Appends one string parameter per usable line and keeps the members already in AParams.
void ZvStringsToParameters(TStrings* AStrings, TZvParameter* AParams) {
  ZRL_ASSERT(AStrings != nullptr);
  ZRL_ASSERT(AParams != nullptr);
  for (int i = 0; i < AStrings->Count(); ++i) {
    UnicodeString line = AStrings->Get(i);
    size_t eq = line.find(u'=');
    // Lines without an equals sign, or with nothing before it, name no parameter and are skipped.
    if (eq == UnicodeString::npos || eq == 0) continue;
    UnicodeString name = line.substr(0, eq);
    // The value of the first line of that name, as a name=value list does.
    UnicodeString value;
    // Searches from the top for each line, so a repeated name gets the first value again: "a=1"
    // and "A=2" produce two parameters, "a" and "A", both with the value "1".
    for (int j = 0; j < AStrings->Count(); ++j) {
      UnicodeString l = AStrings->Get(j);
      size_t e = l.find(u'=');
      if (e != UnicodeString::npos && SameText(l.substr(0, e), name)) {
        value = l.substr(e + 1);
        break;
      }
    }
    AParams->NewFromDataType(dtString, name)->SetAsString(value);
  }
}

// Splits at CR, LF or the pair of them. The loop runs one step past the last character so that a
// final line without a line break is closed as well.
void ZvStringToParameters(const UnicodeString& AText, TZvParameter* AParams) {
  TStringList lines;
  size_t start = 0;
  for (size_t i = 0; i <= AText.size(); ++i) {
    if (i == AText.size() || AText[i] == u'\r' || AText[i] == u'\n') {
      // An empty line between two breaks is kept, though it is later skipped for want of an equals
      // sign; an empty rest after the last break is not added. "a=1" followed by CR LF gives
      // exactly one line.
      if (i < AText.size() || start < i) lines.Add(AText.substr(start, i - start));
      if (i + 1 < AText.size() && AText[i] == u'\r' && AText[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  ZvStringsToParameters(&lines, AParams);
}

// A null on either side gives false, even when both are null: A is tested here and B by IsSame.
bool ZvCompareParameters(TZvParameter* A, TZvParameter* B) { return A && A->IsSame(B, ckBasic); }
bool ZvNormalizedCompareParameters(TZvParameter* A, TZvParameter* B) { return A && A->IsSame(B, ckNormalized); }

// Looks at one level only: count, names and types of the direct members, not the members below
// them. SaveRowsToStream uses the positional form, because its bare values can only be matched to
// columns by place.
bool ZvCompareParametersStructure(TZvParameter* A, TZvParameter* B, bool AByName) {
  if (!A || !B || A->Count() != B->Count()) return false;
  for (int32_t i = 0; i < A->Count(); ++i) {
    TZvParameter* m = A->GetParam(i);
    TZvParameter* o = AByName ? B->ParamByName(m->Name()) : B->GetParam(i);
    // By position the names must agree too, ignoring case; by name the lookup has already seen to
    // that.
    if (!o || (!AByName && !SameText(o->Name(), m->Name())) || o->GetDataType() != m->GetDataType()) return false;
  }
  return true;
}

// A member of the same type is overwritten whole by Assign, with its name, kind and members. One
// of another type keeps its own type, name and kind and gets the value through the normalized
// string, so that conversion has to be supported on both sides. Missing members are added as
// clones on request; extra ones in the destination stay.
void ZvCopyParameters(TZvParameter* ASource, TZvParameter* ADest, bool AAddMissing) {
  if (!ASource || !ADest) return;
  for (int32_t i = 0; i < ASource->Count(); ++i) {
    TZvParameter* s = ASource->GetParam(i);
    TZvParameter* d = ADest->ParamByName(s->Name());
    if (d) {
      if (d->GetDataType() == s->GetDataType())
        d->Assign(s);
      else
        d->SetAsNormalizedString(s->GetAsNormalizedString());
    } else if (AAddMissing) {
      ADest->Add(s->Clone());
    }
  }
}

// Appends to AText rather than replacing it, and calls itself for the members. Each level adds two
// spaces and the member's index to the indent, so the first member of the third member starts with
// "  2:   0: ".
void ZvShowParameterValues(TZvParameter* AParam, UnicodeString& AText, const UnicodeString& AIndent) {
  if (!AParam) {
    AText += u"[nil]   - value: nothing" + kCRLF;
    return;
  }
  AText += AIndent + u"Name: " + AParam->Name() + u" ";
  // A lambda, so that GetAsFloat is called only in the cases that need it; for a type that doesn't
  // support it the call would throw.
  auto fl = [&] { return FloatToStr(AParam->GetAsFloat()); };
  switch (AParam->GetDataType()) {
    case dtUnknown: AText += u"[dtUnknown]"; break;
    case dtString: AText += u"[dtString]   - value: " + AParam->GetAsString(); break;
    case dtSmallint: AText += u"[dtSmallint] - value: " + IntToStr(AParam->GetAsInteger()); break;
    case dtInteger: AText += u"[dtInteger]  - value: " + IntToStr(AParam->GetAsInteger()); break;
    case dtWord: AText += u"[dtWord]     - value: " + AParam->GetAsString(); break;
    case dtBoolean: AText += UnicodeString(u"[dtBoolean]  - value: ") + (AParam->GetAsBoolean() ? u"True" : u"False"); break;
    case dtFloat: AText += u"[dtFloat]    - value: " + fl(); break;
    case dtCurrency: AText += u"[dtCurrency] - value: " + fl(); break;
    case dtDate: AText += u"[dtDate]     - value: " + fl(); break;
    case dtTime: AText += u"[dtTime]     - value: " + fl(); break;
    case dtDateTime: AText += u"[dtDateTime] - value: " + fl(); break;
    case dtBytes: AText += u"[dtBytes]"; break;
    case dtVarBytes: AText += u"[dtVarBytes]"; break;
    case dtBlob:
    case dtMemo:
    case dtFmtMemo: AText += u"[blob/memo]  - value: " + AParam->GetAsString(); break;
    case dtGraphic: AText += u"[dtGraphics]"; break;
    case dtGuid: AText += u"[dtGuid]     - value: " + AParam->GetAsString(); break;
    case dtList: AText += u"[dtLIST] "; break;
    default: AText += u"[other type]"; break;
  }
  if (AParam->Count() > 0) {
    AText += u" count = " + IntToStr(AParam->Count()) + kCRLF;
    for (int32_t k = 0; k < AParam->Count(); ++k)
      ZvShowParameterValues(AParam->GetParam(k), AText, AIndent + u"  " + IntToStr(k) + u": ");
  } else {
    AText += kCRLF;
  }
}

// ---------------------------------------------------------------------------
// Unit

namespace {

// Registers a class as creatable below its parent. An id of 0 means the class gets no persistent
// identifier and can only be created through its class information.
template <class T>
TZvClassBuilder<T> Reg(const char16_t* name, TZvClassRef parent, int32_t id) {
  TZvClassBuilder<T> b(name, parent);
  b.Creatable();
  if (id) ZvRegisterPersistentClass(id, b.Info());
  return b;
}

}  // namespace

// Has to run before parameters are cloned or row streams read. The identifiers are written into
// streams by SaveRowsToStream, so an existing number must keep its class, or stored data would be
// read as another type.
void uParamsInitialization() {
  // Class information first (the parents must exist), published properties
  // of the root; the persistent identifiers in their customary order.
  TZvClassBuilder<TZvPersistent> persistent(u"TZvPersistent", nullptr);
  TZvClassBuilder<TZvHierarchicalPersistent> hier(u"TZvHierarchicalPersistent", persistent.Info());
  hier.Prop(u"Count", &TZvHierarchicalPersistent::Count);
  TZvClassBuilder<TZvParameter> root(u"TZvParameter", hier.Info());
  // Creatable is what allows CreateParam and Clone to make a plain TZvParameter through its class
  // information. Properties given without a setter are read-only.
  root.Creatable()
      .Prop(u"AsBoolean", &TZvParameter::GetAsBoolean, &TZvParameter::SetAsBoolean)
      .Prop(u"AsDateTime", &TZvParameter::GetAsDateTime, &TZvParameter::SetAsDateTime)
      .Prop(u"AsFloat", &TZvParameter::GetAsFloat, &TZvParameter::SetAsFloat)
      .Prop(u"AsInteger", &TZvParameter::GetAsInteger, &TZvParameter::SetAsInteger)
      .Prop(u"AsInt64", &TZvParameter::GetAsInt64, &TZvParameter::SetAsInt64)
      .Prop(u"AsString", &TZvParameter::GetAsString, &TZvParameter::SetAsString)
      .Prop(u"AsVariant", &TZvParameter::GetAsVariant, &TZvParameter::SetAsVariant)
      .Prop(u"AsNormalizedString", &TZvParameter::GetAsNormalizedString, &TZvParameter::SetAsNormalizedString)
      .Prop(u"AsHex", &TZvParameter::GetAsHex, &TZvParameter::SetAsHex)
      .Prop(u"DataSize", &TZvParameter::GetDataSize)
      .EnumProp(u"DataType", &DataTypeEnum(), &TZvParameter::GetDataType)
      .EnumProp(u"Kind", &ParamKindEnum(), &TZvParameter::Kind, &TZvParameter::SetKind)
      .Prop(u"Name", &TZvParameter::Name, &TZvParameter::SetName)
      .Prop(u"Caption", &TZvParameter::GetCaption, &TZvParameter::SetCaption)
      .Prop(u"ParamNameCap", &TZvParameter::GetParamNameCap, &TZvParameter::SetParamNameCap)
      .Prop(u"Text", &TZvParameter::GetText)
      .Prop(u"TotalText", &TZvParameter::GetTotalText);

  // The value classes below name this class as their parent, directly or through another one, so
  // it has to be registered before them.
  TZvClassRef list = Reg<TZvParameters>(u"TZvParameters", root.Info(), 1).Info();
  TZvClassRef str = Reg<TZvStringParameter>(u"TZvStringParameter", list, 2).Info();
  Reg<TZvBooleanParameter>(u"TZvBooleanParameter", list, 3);
  TZvClassRef integer = Reg<TZvIntegerParameter>(u"TZvIntegerParameter", list, 4).Info();
  Reg<TZvFloatParameter>(u"TZvFloatParameter", list, 5);
  Reg<TZvCurrencyParameter>(u"TZvCurrencyParameter", list, 6);
  TZvClassRef dt = Reg<TZvDateTimeParameter>(u"TZvDateTimeParameter", list, 7).Info();
  Reg<TZvGuidParameter>(u"TZvGuidParameter", list, 26);
  TZvClassRef raw = Reg<TZvRawParameter>(u"TZvRawParameter", list, 27).Info();
  TZvClassRef bytes = Reg<TZvBytesParameter>(u"TZvBytesParameter", raw, 28).Info();
  TZvClassRef varBytes = Reg<TZvVarBytesParameter>(u"TZvVarBytesParameter", raw, 29).Info();
  // Registered without an identifier, as the common parent of the two memo classes that follow.
  TZvClassRef memo = Reg<TZvCustomMemoParameter>(u"TZvCustomMemoParameter", str, 0).Info();
  Reg<TZvMemoParameter>(u"TZvMemoParameter", memo, 30);
  Reg<TZvFmtMemoParameter>(u"TZvFmtMemoParameter", memo, 31);
  Reg<TZvGraphicParameter>(u"TZvGraphicParameter", varBytes, 32);
  Reg<TZvTypedBinaryParameter>(u"TZvTypedBinaryParameter", bytes, 33);
  Reg<TZvCursorParameter>(u"TZvCursorParameter", varBytes, 34);
  Reg<TZvWordParameter>(u"TZvWordParameter", integer, 66);
  Reg<TZvSmallIntParameter>(u"TZvSmallIntParameter", integer, 67);
  Reg<TZvDateParameter>(u"TZvDateParameter", dt, 68);
  Reg<TZvTimeParameter>(u"TZvTimeParameter", dt, 69);
  // The root gets its identifier by hand, since it was built above with its properties and not
  // through Reg.
  ZvRegisterPersistentClass(61469, root.Info());
  Reg<TZvInt64Parameter>(u"TZvInt64Parameter", list, 61470);
  Reg<TZvObjectParameter>(u"TZvObjectParameter", list, 0);
  Reg<TZvInterfaceParameter>(u"TZvInterfaceParameter", list, 0);
}

void uParamsFinalization() {}
