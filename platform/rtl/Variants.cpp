/*
 * Holds a value whose type code FType decides at run time which field counts: FInt for integers,
 * booleans and currency scaled by 10000, FFloat for floats and dates, or FStr, FIntf, FArray and
 * FCustom. Most conversions rest on AsInt64, AsDouble and AsString; AsType builds the narrower
 * types on them with range checks, and a value that does not convert raises EVariantError through
 * CastError. Custom kinds register themselves in a global slot table, and copying, clearing,
 * casting or comparing such a value goes through the object found there. Texts use the separators
 * of GlobalFormatSettings.
 */
#include "Variants.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "FloatFormat.h"

// Storage behind an array variant. Each variant owns its block: copying a variant duplicates the
// block with all elements, moving hands the pointer over. ElemType decides which of the two
// vectors is in use; the other stays empty.
struct Variant::ArrayData {
  int Low = 0;
  TVarType ElemType = varVariant;
  std::vector<Variant> Items;  // every element type but varByte
  TBytes Bytes;                // varByte arrays
  int Count() const { return static_cast<int>(ElemType == varByte ? Bytes.size() : Items.size()); }
};

namespace {

// Booleans are left out although they live in FInt too, because true must read as -1; callers test
// varBoolean separately.
bool IsIntType(TVarType t) {
  switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(TVarType t) { return t == varSingle || t == varDouble; }

// Text to number in the process's settings; the decimal point is accepted
// too, since texts from the database and the streams carry it.
bool TextToDouble(const UnicodeString& s, double& out) {
  std::string a;
  UnicodeString t = Trim(s);
  // An empty or blank text is no number, so it fails instead of giving 0.
  if (t.empty()) return false;
  const Char dec = GlobalFormatSettings().DecimalSeparator;
  for (Char c : t) {
    if (c == dec || c == u'.')
      a.push_back('.');
    else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E')
      a.push_back(static_cast<char>(c));
    else
      return false;
  }
  char* end = nullptr;
  // The whole text must be consumed: "1.2.3" stops at the second point and fails. A value too
  // large for a double comes back infinite and is refused as well.
  out = CStrToD(a.c_str(), &end);
  return end && *end == 0 && std::isfinite(out);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Check the range with FitsInt64 first,
// because casting a double outside int64_t is undefined.
int64_t RoundHalfEven(double v) {
  return static_cast<int64_t>(std::nearbyint(v));  // default rounding mode: nearest, ties to even
}

// The upper bound is exclusive: 2^63 is exact as a double but one more than the largest int64_t.
// NaN fails both comparisons and so does not fit.
bool FitsInt64(double v) { return v >= -9223372036854775808.0 && v < 9223372036854775808.0; }

// Days since 30.12.1899 to the civil date.
void DaysToCivil(int64_t serial, int& y, int& m, int& d) {
  // Counts days from 1 March of year 0, so that a leap day is the last day of its year. Serial 0
  // gives z = 693899, era 4, yoe 299, doy 304 and mp 9, which is 30.12.1899.
  const int64_t z = serial - 25569 + 719468;  // 25569 = 1.1.1970; Hinnant's civil-from-days
  // Division truncates toward zero, so negative day counts are shifted first to get the floor; doe
  // then stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the year that began in March, so they belong to the next civil
  // year.
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

// ---------------------------------------------------------------------------

Currency Currency::FromDouble(double v) {
  // Scales to ten-thousandths and rounds to a whole number: 12.34 becomes 123400. The range is
  // checked on the rounded value before the cast; NaN and infinity raise the overflow too.
  double s = v * 10000.0;
  if (!std::isfinite(s) || !FitsInt64(std::nearbyint(s))) throw EOverflow(u"Floating point overflow");
  return Currency{RoundHalfEven(s)};
}

Variant::Variant(const Variant& o) { CopyFrom(o); }

// Gives a borrowed view: the string, interface and array pointers still belong to this variant, so
// the result must not outlive it or a change to it.
TVarData Variant::VarData() const {
  TVarData d;
  d.VType = FType;
  d.VInt64 = FInt;
  d.VDouble = FFloat;
  if (IsString()) d.VString = &FStr;
  d.VUnknown = FIntf.get();
  d.VArray = FArray;
  d.VPointer = FCustom;
  return d;
}
// Takes over the array and custom data without copying. The source must end as varEmpty with null
// pointers, or its destructor would release the same data again.
Variant::Variant(Variant&& o) noexcept
    : FType(o.FType), FStr(std::move(o.FStr)), FIntf(std::move(o.FIntf)), FArray(o.FArray), FCustom(o.FCustom) {
  FInt = o.FInt;
  o.FArray = nullptr;
  o.FCustom = nullptr;
  o.FType = varEmpty;
  o.FInt = 0;
}
Variant& Variant::operator=(const Variant& o) {
  if (this != &o) {
    // Copies first and moves after, so if the copy throws, the target still has its old value.
    Variant tmp(o);
    *this = std::move(tmp);
  }
  return *this;
}
Variant& Variant::operator=(Variant&& o) noexcept {
  if (this != &o) {
    // Must run while FType still names the old kind, since that code finds the object that knows
    // how to release FCustom.
    if (IsCustom()) ClearCustom();
    FType = o.FType;
    FInt = o.FInt;
    FCustom = o.FCustom;
    FStr = std::move(o.FStr);
    FIntf = std::move(o.FIntf);
    delete FArray;
    FArray = o.FArray;
    o.FArray = nullptr;
    o.FCustom = nullptr;
    o.FType = varEmpty;
    o.FInt = 0;
  }
  return *this;
}
Variant::~Variant() {
  if (IsCustom()) ClearCustom();
  delete FArray;
}

// Expects a target that owns no array or custom data, as in the copy constructor: it overwrites
// the fields without releasing them. Interfaces are shared, arrays are duplicated.
void Variant::CopyFrom(const Variant& o) {
  if (o.IsCustom()) {
    // Only the kind knows how to duplicate FCustom, so copying needs it to be still registered;
    // otherwise the copy raises.
    TCustomVariantType* t = FindCustomVariantType(o.FType);
    if (!t) throw EVariantError(u"Invalid variant type");
    t->Copy(*this, o);
    return;
  }
  FType = o.FType;
  FInt = o.FInt;
  FStr = o.FStr;
  FIntf = o.FIntf;
  FArray = o.FArray ? new ArrayData(*o.FArray) : nullptr;
}

// If the kind is no longer registered, the data pointer is just dropped. The fields are reset here
// as well, whatever the kind's Clear left in them.
void Variant::ClearCustom() noexcept {
  if (TCustomVariantType* t = FindCustomVariantType(FType)) t->Clear(*this);
  FType = varEmpty;
  FInt = 0;
  FCustom = nullptr;
}

// The callers ask the result for the same conversion again, so CastTo must leave a value that is
// no longer custom, or the calls would go on recursing.
Variant Variant::CustomCast(TVarType to) const {
  TCustomVariantType* t = FindCustomVariantType(FType);
  if (!t) CastError(to);
  Variant r;
  t->CastTo(r, *this, to);
  return r;
}

void Variant::Clear() {
  if (IsCustom()) ClearCustom();
  FType = varEmpty;
  FInt = 0;
  FStr.clear();
  FIntf = nullptr;
  delete FArray;
  FArray = nullptr;
}

Variant Variant::Null() {
  Variant v;
  v.FType = varNull;
  return v;
}
Variant Variant::FromDate(TDateTime d) {
  Variant v(d);
  v.FType = varDate;
  return v;
}
Variant Variant::FromAnsiText(const UnicodeString& s) {
  Variant v(s);
  v.FType = varString;
  return v;
}
Variant Variant::FromOleStr(const UnicodeString& s) {
  Variant v(s);
  v.FType = varOleStr;
  return v;
}

// Dates and booleans do not count as numeric, though both convert to numbers.
bool Variant::IsNumeric() const { return IsIntType(FType) || IsFloatType(FType) || FType == varCurrency; }
bool Variant::IsString() const {
  return FType == varString || FType == varUString || FType == varOleStr || FType == varStrArg;
}

// Always throws; the conversions rely on this and end with it instead of a return.
void Variant::CastError(TVarType to) const {
  throw EVariantError(Format(u"Could not convert variant of type (%s) into type (%s)",
                             {VarTypeAsText(FType), VarTypeAsText(to)}));
}

int64_t Variant::AsInt64() const {
  if (IsCustom()) return CustomCast(varInt64).AsInt64();
  // True reads as -1, not 1, and AsDouble does the same.
  if (IsIntType(FType) || FType == varBoolean) return FType == varBoolean ? (FInt ? -1 : 0) : FInt;
  switch (FType) {
    case varEmpty:
      return 0;
    case varSingle:
    case varDouble:
    case varDate:
      if (!FitsInt64(FFloat)) CastError(varInt64);
      return RoundHalfEven(FFloat);
    case varCurrency: {
      // Integer part rounded half to even on the scaled value.
      int64_t q = FInt / 10000, r = FInt % 10000;
      // 2.5 is stored as 25000: q = 2, r = 5000, and even q stays 2. 3.5 has q = 3 and goes up to
      // 4. The remainder has the sign of the value, so negatives need the mirrored test: -3.5
      // gives -4.
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      return q;
    }
    default:
      break;
  }
  if (IsString()) {
    int64_t i;
    // The integer parse comes first because a double cannot hold every whole number beyond 2^53.
    // Only other texts take the way over a double, so "2.5" gives 2.
    if (TryStrToInt64(FStr, i)) return i;
    double d;
    if (TextToDouble(FStr, d) && FitsInt64(d)) return RoundHalfEven(d);
  }
  CastError(varInt64);
}

int32_t Variant::AsInteger() const {
  int64_t v = AsInt64();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    // Unsigned sources keep their low 32 bits instead of failing: a LongWord of 4294967295 gives
    // -1. Other types out of range raise the cast error.
    if (FType == varLongWord || FType == varUInt64) return static_cast<int32_t>(v);
    CastError(varInteger);
  }
  return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
  if (IsCustom()) return CustomCast(varDouble).AsDouble();
  // FInt holds an unsigned 64-bit value as signed bits, so it is cast back before widening;
  // otherwise values from 2^63 up would come out negative.
  if (IsIntType(FType)) return FType == varUInt64 ? static_cast<double>(static_cast<uint64_t>(FInt)) : FInt;
  switch (FType) {
    case varEmpty:
      return 0;
    case varBoolean:
      return FInt ? -1 : 0;
    case varSingle:
    case varDouble:
    case varDate:
      return FFloat;
    case varCurrency:
      return static_cast<double>(FInt) / 10000.0;
    default:
      break;
  }
  if (IsString()) {
    double d;
    if (TextToDouble(FStr, d)) return d;
  }
  CastError(varDouble);
}

Currency Variant::AsCurrency() const {
  if (IsCustom()) return CustomCast(varCurrency).AsCurrency();
  if (FType == varCurrency) return Currency{FInt};
  if (IsIntType(FType) || FType == varBoolean) {
    int64_t v = AsInt64();
    // The largest whole amount whose product with 10000 still fits in int64_t; beyond it the
    // multiplication below would overflow.
    if (v > 922337203685477LL || v < -922337203685477LL) CastError(varCurrency);
    return Currency{v * 10000};
  }
  double d = AsDouble();
  // Turns the overflow into the variant cast error, so callers have one exception type to handle.
  try {
    return Currency::FromDouble(d);
  } catch (const EOverflow&) {
    CastError(varCurrency);
  }
}

TDateTime Variant::AsDate() const {
  if (IsString()) {
    double d;
    // The text has to be a day number such as 45000.5; a calendar form such as 1.2.2020 raises the
    // cast error.
    if (TextToDouble(FStr, d)) return d;
    CastError(varDate);
  }
  return AsDouble();
}

bool Variant::AsBoolean() const {
  if (IsCustom()) return CustomCast(varBoolean).AsBoolean();
  if (FType == varBoolean) return FInt != 0;
  if (FType == varEmpty) return false;
  if (IsString()) {
    // These words, which AsString writes for booleans, are matched without regard to case. Any
    // other text must be a number, and nonzero means true.
    if (SameText(FStr, u"True")) return true;
    if (SameText(FStr, u"False")) return false;
    double d;
    if (TextToDouble(FStr, d)) return d != 0;
    CastError(varBoolean);
  }
  if (IsNumeric() || FType == varDate) return AsDouble() != 0;
  CastError(varBoolean);
}

// Null and arrays have no text and raise here; VarToStr is the way to get an empty text for Null.
UnicodeString Variant::AsString() const {
  if (IsCustom()) return CustomCast(varUString).AsString();
  if (IsString()) return FStr;
  if (FType == varUInt64) return UIntToStr(static_cast<uint64_t>(FInt));
  if (IsIntType(FType)) return IntToStr(FInt);
  switch (FType) {
    case varEmpty:
      return UnicodeString();
    case varBoolean:
      return FInt ? u"True" : u"False";
    case varSingle:
    case varDouble:
      return VarFloatToText(FFloat);
    case varCurrency:
      return VarCurrencyToText(Currency{FInt});
    case varDate:
      return VarDateToText(FFloat);
    default:
      break;
  }
  CastError(varUString);
}

IRef<IInterface> Variant::AsInterface() const {
  if (IsCustom()) return CustomCast(varUnknown).AsInterface();
  if (FType == varUnknown || FType == varDispatch) return FIntf;
  if (FType == varEmpty) return nullptr;
  CastError(varUnknown);
}

Variant Variant::AsType(TVarType t) const {
  // Comes before all conversions, so a value already of type t, array or custom kind included, is
  // copied unchanged.
  if (t == FType) return *this;
  if (IsCustom()) return CustomCast(t);
  switch (t) {
    case varEmpty:
      return Variant();
    case varNull:
      return Null();
    case varSmallint: {
      int32_t v = AsInteger();
      // Checked before the cast, which would otherwise wrap: 40000 would turn into -25536. The
      // other narrow types follow the same pattern.
      if (v < -32768 || v > 32767) CastError(t);
      return Variant(static_cast<int16_t>(v));
    }
    case varShortInt: {
      int32_t v = AsInteger();
      if (v < -128 || v > 127) CastError(t);
      Variant r(static_cast<int32_t>(v));
      r.FType = varShortInt;
      return r;
    }
    case varByte: {
      int32_t v = AsInteger();
      if (v < 0 || v > 255) CastError(t);
      return Variant(static_cast<uint8_t>(v));
    }
    case varWord: {
      int32_t v = AsInteger();
      if (v < 0 || v > 65535) CastError(t);
      return Variant(static_cast<uint16_t>(v));
    }
    case varInteger:
      return Variant(AsInteger());
    case varLongWord: {
      int64_t v = AsInt64();
      if (v < 0 || v > 0xFFFFFFFFLL) CastError(t);
      return Variant(static_cast<uint32_t>(v));
    }
    case varInt64:
      return Variant(AsInt64());
    case varUInt64:
      return Variant(static_cast<uint64_t>(AsInt64()));
    case varSingle: {
      Variant r(AsDouble());
      // Rounds to single precision although the field stays a double, so 0.1 afterwards reads as
      // about 0.100000001490116.
      r.FFloat = static_cast<float>(r.FFloat);
      r.FType = varSingle;
      return r;
    }
    case varDouble:
      return Variant(AsDouble());
    case varCurrency:
      return Variant(AsCurrency());
    case varDate:
      return FromDate(AsDate());
    case varBoolean:
      return Variant(AsBoolean());
    case varString:
      return FromAnsiText(AsString());
    case varUString:
      return Variant(AsString());
    case varOleStr:
      return FromOleStr(AsString());
    case varVariant:
      return *this;
    default:
      CastError(t);
  }
}

// ---------------------------------------------------------------------------
// Arrays

Variant VarArrayCreate(int low, int high, TVarType elementType) {
  // high = low - 1 is allowed and makes an empty array. The 64-bit sums keep low - 1 and the
  // element count from overflowing at the ends of int.
  if (static_cast<int64_t>(high) < static_cast<int64_t>(low) - 1) throw EVariantError(u"Invalid argument");
  Variant v;
  v.FType = static_cast<TVarType>(varArray | elementType);
  v.FArray = new Variant::ArrayData();
  v.FArray->Low = low;
  v.FArray->ElemType = elementType;
  size_t n = static_cast<size_t>(static_cast<int64_t>(high) - low + 1);
  // Bytes start as 0, while elements of other types start as Empty variants whatever elementType
  // says, until SetElement stores a converted value.
  if (elementType == varByte)
    v.FArray->Bytes.assign(n, 0);
  else
    v.FArray->Items.assign(n, Variant());
  return v;
}

Variant VarArrayOf(std::initializer_list<Variant> items) {
  // An empty list gives bounds 0 to -1, an array without elements.
  Variant v = VarArrayCreate(0, static_cast<int>(items.size()) - 1, varVariant);
  int i = 0;
  for (const Variant& it : items) v.SetElement(i++, it);
  return v;
}

Variant VarArrayFromBytes(const TBytes& bytes) {
  Variant v = VarArrayCreate(0, static_cast<int>(bytes.size()) - 1, varByte);
  *v.ByteArray() = bytes;
  return v;
}

int Variant::ArrayLowBound() const {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  return FArray->Low;
}
int Variant::ArrayHighBound() const {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  // For an empty array this is one below the low bound, so a loop from low to high runs zero
  // times.
  return FArray->Low + FArray->Count() - 1;
}
TVarType Variant::ArrayElementType() const {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  return FArray->ElemType;
}

Variant Variant::GetElement(int index) const {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  // Indexes count from the array's low bound: with bounds 1 to 3, index 1 is slot 0 and index 4
  // raises.
  int i = index - FArray->Low;
  if (i < 0 || i >= FArray->Count()) throw EVariantError(u"Variant or safe array index out of bounds");
  if (FArray->ElemType == varByte) return Variant(FArray->Bytes[static_cast<size_t>(i)]);
  // The caller gets a copy; changing it leaves the array alone until SetElement writes it back.
  Variant r = FArray->Items[static_cast<size_t>(i)];
  return r;
}

void Variant::SetElement(int index, const Variant& v) {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  int i = index - FArray->Low;
  if (i < 0 || i >= FArray->Count()) throw EVariantError(u"Variant or safe array index out of bounds");
  // Values are converted to the element type before they are stored, so 300 into a byte array
  // raises the cast error and leaves the slot as it was. Variant arrays take the value as it is.
  if (FArray->ElemType == varByte)
    FArray->Bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(v.AsType(varByte).FInt);
  else if (FArray->ElemType == varVariant)
    FArray->Items[static_cast<size_t>(i)] = v;
  else
    FArray->Items[static_cast<size_t>(i)] = v.AsType(FArray->ElemType);
}

// Moves the high bound only. Elements that remain keep their values, new ones are 0 or Empty, and
// a bound one below the low bound empties the array.
void Variant::ArrayRedim(int highBound) {
  if (!FArray) throw EVariantError(u"Variant is not an array");
  if (highBound < FArray->Low - 1) throw EVariantError(u"Invalid argument");
  size_t n = static_cast<size_t>(highBound - FArray->Low + 1);
  if (FArray->ElemType == varByte)
    FArray->Bytes.resize(n, 0);
  else
    FArray->Items.resize(n);
}

// Gives direct access to the bytes, or null if this is not a byte array. Resizing the vector moves
// the high bound with it; the pointer ends with the array, for instance at Clear or assignment.
TBytes* Variant::ByteArray() { return FArray && FArray->ElemType == varByte ? &FArray->Bytes : nullptr; }
const TBytes* Variant::ByteArray() const {
  return FArray && FArray->ElemType == varByte ? &FArray->Bytes : nullptr;
}

// ---------------------------------------------------------------------------

bool Variant::operator==(const Variant& o) const {
  // Custom kinds come first, so even a comparison with Empty or Null is theirs to decide, and it
  // can raise instead of returning false.
  if (IsCustom() || o.IsCustom()) return CustomCompare(*this, o, opCmpEQ);
  // Empty and Null equal only their own type: Null equals Null, but Empty does not equal 0 or an
  // empty text.
  if (FType == varEmpty || o.FType == varEmpty || FType == varNull || o.FType == varNull) return FType == o.FType;
  if (IsArray() || o.IsArray()) {
    if (FType != o.FType || ArrayLowBound() != o.ArrayLowBound() || ArrayHighBound() != o.ArrayHighBound())
      return false;
    if (FArray->ElemType == varByte) return FArray->Bytes == o.FArray->Bytes;
    return FArray->Items == o.FArray->Items;
  }
  if (FType == varUnknown || FType == varDispatch || o.FType == varUnknown || o.FType == varDispatch)
    return FType == o.FType && FIntf.get() == o.FIntf.get();
  // Two texts compare character by character, so "1" and "1.0" differ, although each equals the
  // number 1.
  if (IsString() && o.IsString()) return FStr == o.FStr;
  try {
    // Compared as integers, because doubles would merge neighbours beyond 2^53. A true boolean
    // counts as -1 and so differs from the integer 1.
    if ((IsIntType(FType) || FType == varBoolean) && (IsIntType(o.FType) || o.FType == varBoolean))
      return AsInt64() == o.AsInt64();
    if (FType == varCurrency && o.FType == varCurrency) return FInt == o.FInt;
    if (IsString() || o.IsString()) {
      // A text against a number compares as numbers when the text converts.
      return AsDouble() == o.AsDouble();
    }
    return AsDouble() == o.AsDouble();
  } catch (const EVariantError&) {
    return false;
  }
}

bool Variant::operator!=(const Variant& o) const {
  // The kind gets the inequality as an operation of its own instead of a negated equality.
  if (IsCustom() || o.IsCustom()) return CustomCompare(*this, o, opCmpNE);
  return !(*this == o);
}

UnicodeString VarToStr(const Variant& v) { return v.IsNull() ? UnicodeString() : v.AsString(); }

UnicodeString VarTypeAsText(TVarType t) {
  UnicodeString base;
  // The flag bits are masked off for the name, and the array flag returns as a prefix: a byte
  // array gives "Array Byte". Codes without a name, custom kinds among them, show as $ and hex
  // digits.
  switch (t & varTypeMask) {
    case varEmpty: base = u"Empty"; break;
    case varNull: base = u"Null"; break;
    case varSmallint: base = u"Smallint"; break;
    case varInteger: base = u"Integer"; break;
    case varSingle: base = u"Single"; break;
    case varDouble: base = u"Double"; break;
    case varCurrency: base = u"Currency"; break;
    case varDate: base = u"Date"; break;
    case varOleStr: base = u"OleStr"; break;
    case varDispatch: base = u"Dispatch"; break;
    case varError: base = u"Error"; break;
    case varBoolean: base = u"Boolean"; break;
    case varVariant: base = u"Variant"; break;
    case varUnknown: base = u"Unknown"; break;
    case varShortInt: base = u"ShortInt"; break;
    case varByte: base = u"Byte"; break;
    case varWord: base = u"Word"; break;
    case varLongWord: base = u"LongWord"; break;
    case varInt64: base = u"Int64"; break;
    case varUInt64: base = u"UInt64"; break;
    case varStrArg: base = u"StrArg"; break;
    case varString: base = u"String"; break;
    case varAny: base = u"Any"; break;
    case varUString: base = u"UnicodeString"; break;
    default: base = u"$" + IntToHex(t & varTypeMask, 4); break;
  }
  if (t & varArray) return u"Array " + base;
  return base;
}

UnicodeString VarFloatToText(double v) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v > 0 ? u"INF" : u"-INF";
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
  CSnprintf(buf, sizeof buf, "%.15G", v);
  std::string s(buf);
  UnicodeString out;
  size_t e = s.find('E');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  const Char dec = GlobalFormatSettings().DecimalSeparator;
  for (char c : mant) out.push_back(c == '.' ? dec : static_cast<Char>(c));
  if (e != std::string::npos) {
    // "1.5E-07" -> "1,5E-7"
    out.push_back(u'E');
    // Drops the plus sign and leading zeros of the exponent but keeps its last digit: "1E+20"
    // becomes "1E20".
    size_t i = e + 1;
    if (s[i] == '-') out.push_back(u'-');
    if (s[i] == '-' || s[i] == '+') ++i;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    for (; i < s.size(); ++i) out.push_back(static_cast<Char>(s[i]));
  }
  return out;
}

UnicodeString VarCurrencyToText(Currency v) {
  int64_t s = v.Scaled;
  bool neg = s < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
  // signed counterpart.
  uint64_t a = neg ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
  UnicodeString out = UIntToStr(a / 10000);
  uint64_t frac = a % 10000;
  if (frac) {
    // The fraction is padded to four digits before trailing zeros go: 10050 leaves 50, then
    // "0050", then "005", so the text is 1.005 with the set separator.
    UnicodeString f = UIntToStr(frac);
    while (f.size() < 4) f.insert(f.begin(), u'0');
    while (!f.empty() && f.back() == u'0') f.pop_back();
    out += GlobalFormatSettings().DecimalSeparator;
    out += f;
  }
  return neg ? u"-" + out : out;
}

UnicodeString VarDateToText(TDateTime v) {
  // The day part is cut toward zero and the time counts forward from it even for negative values:
  // -1.25 is 29.12.1899 at 6:00:00.
  double days = std::trunc(v);
  double frac = std::fabs(v - days);
  int64_t ms = static_cast<int64_t>(std::llround(frac * 86400000.0));
  // Rounding can fill up the day, as with 0.9999999999; the time then becomes zero and the day
  // moves one further from zero.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += v < 0 ? -1 : 1;
  }
  int y, m, d;
  DaysToCivil(static_cast<int64_t>(days), y, m, d);
  const TFormatSettings& fs = GlobalFormatSettings();
  UnicodeString out = IntToStr(d) + fs.DateSeparator + IntToStr(m) + fs.DateSeparator + IntToStr(y);
  // Midnight prints the date alone. Hours are not padded, minutes and seconds are, and
  // milliseconds are cut off.
  if (ms != 0) {
    int64_t secs = ms / 1000;
    auto two = [](int64_t x) { return (x < 10 ? UnicodeString(u"0") : UnicodeString()) + IntToStr(x); };
    out += u' ';
    out += IntToStr(secs / 3600) + fs.TimeSeparator + two(secs / 60 % 60) + fs.TimeSeparator + two(secs % 60);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Custom kinds

namespace {

constexpr int kCustomKinds = varLastCustom - varFirstCustom + 1;
// Slot i belongs to type code varFirstCustom + i. The table does not own the objects; they enter
// and leave it in their constructor and destructor.
std::atomic<TCustomVariantType*> gCustomKinds[kCustomKinds];
std::mutex gCustomKindsLock;  // registration only; lookups read the slots

}  // namespace

TCustomVariantType* FindCustomVariantType(TVarType AVarType) {
  if (AVarType < varFirstCustom || AVarType > varLastCustom) return nullptr;
  // Pairs with the release store at registration, so a thread that sees the pointer also sees the
  // FVarType written before it.
  return gCustomKinds[AVarType - varFirstCustom].load(std::memory_order_acquire);
}

// Takes the lowest free slot, so a kind's code depends on registration order and is no fixed
// number. The slot is filled before a derived constructor runs; make values of the kind only after
// construction is complete.
TCustomVariantType::TCustomVariantType() {
  std::lock_guard<std::mutex> g(gCustomKindsLock);
  for (int i = 0; i < kCustomKinds; ++i)
    if (!gCustomKinds[i].load(std::memory_order_relaxed)) {
      FVarType = static_cast<TVarType>(varFirstCustom + i);
      gCustomKinds[i].store(this, std::memory_order_release);
      return;
    }
  throw EVariantError(u"Too many custom variant types have been registered");
}

TCustomVariantType::~TCustomVariantType() {
  std::lock_guard<std::mutex> g(gCustomKindsLock);
  // Frees the code for the next kind registered. Values of this kind should be gone by now:
  // copying one raises, and clearing one no longer reaches the kind's Clear.
  gCustomKinds[FVarType - varFirstCustom].store(nullptr, std::memory_order_release);
}

void TCustomVariantType::CastTo(Variant&, const Variant& Source, TVarType AVarType) {
  RaiseCastError(Source, AVarType);
}
bool TCustomVariantType::CompareOp(const Variant&, const Variant&, TVarOp) { RaiseInvalidOp(); }
// By default a kind accepts no partner, so comparing its values raises until a derived kind
// overrides a promotion and CompareOp.
bool TCustomVariantType::LeftPromotion(const Variant&, TVarOp, TVarType&) { return false; }
bool TCustomVariantType::RightPromotion(const Variant&, TVarOp, TVarType&) { return false; }

// Clears V first, so the data passed in must not belong to V's old value. AData2 is stored as it
// is, and releasing it is up to the kind's Clear.
void TCustomVariantType::SetData(Variant& V, int64_t AData1, void* AData2) const {
  V.Clear();
  V.FType = FVarType;
  V.FInt = AData1;
  V.FCustom = AData2;
}

// Only resets the fields and frees nothing behind FCustom; it suits kinds whose data needs no
// release.
void TCustomVariantType::SimplisticClear(Variant& V) {
  V.FType = varEmpty;
  V.FInt = 0;
  V.FCustom = nullptr;
}

void TCustomVariantType::RaiseInvalidOp() { throw EVariantInvalidOpError(u"Invalid variant operation"); }

// The custom kind on the left is asked first whether it takes the right
// operand, then the one on the right whether it takes the left.
bool Variant::CustomCompare(const Variant& l, const Variant& r, TVarOp op) {
  // Has no value until a promotion sets it, so a promotion that returns true must also name the
  // type it wants. The partner is converted to that type unless it has it already, and left and
  // right keep their places.
  TVarType req;
  if (TCustomVariantType* lt = FindCustomVariantType(l.FType))
    if (lt->RightPromotion(r, op, req)) return lt->CompareOp(l, req == r.FType ? r : r.AsType(req), op);
  if (TCustomVariantType* rt = FindCustomVariantType(r.FType))
    if (rt->LeftPromotion(l, op, req)) return rt->CompareOp(req == l.FType ? l : l.AsType(req), r, op);
  throw EVariantInvalidOpError(u"Invalid variant operation");
}
