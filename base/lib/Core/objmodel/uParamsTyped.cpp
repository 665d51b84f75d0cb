// The typed parameter classes: conversions, byte images, stream forms and
// hashes of each value type.
#include <cmath>
#include <map>
#include <mutex>

#include "FloatFormat.h"
#include "iDateTime.h"
#include "iZRLBuffers.h"
#include "iZRLEncodings.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uObjectHandles.h"
#include "uParams.h"
#include "WholeFile.h"

namespace {

// Copies the smaller of the value's length and the caller's buffer size, so a short buffer gets a
// truncated image and the part of a longer one past the value is left untouched. With have 8 and
// size 4, four bytes are written; a negative size counts as 0. The n test keeps memcpy from seeing
// a null pointer when there is nothing to copy.
void CopyOut(const void* src, size_t have, void* dst, int32_t size) {
  size_t n = std::min(have, static_cast<size_t>(size > 0 ? size : 0));
  if (n) std::memcpy(dst, src, n);
}

// min(have, size) bytes of the image in; the rest of the value stays 0.
void CopyIn(void* dst, size_t have, const void* src, int32_t size) {
  std::memset(dst, 0, have);
  size_t n = std::min(have, static_cast<size_t>(size > 0 ? size : 0));
  if (n) std::memcpy(dst, src, n);
}

// The running hash is passed back in as the seed, so successive calls chain and their order is
// part of the result.
void Hash(uint32_t& h, const void* p, size_t n) { h = ZvHashLittle(p, n, h); }

// The fraction is dropped before the range test, so 2147483647.9 still converts, to 2147483647,
// while 2147483648.0 throws.
int32_t TruncToInt32(double v) {
  double t = std::trunc(v);
  // Written as a negated range test because every comparison with NaN is false: NaN therefore
  // throws here instead of reaching the cast, which would be undefined for it.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) throw EIntOverflow(u"Integer overflow");
  return static_cast<int32_t>(t);
}

// The whole units of an amount, truncated toward zero, refused like a float's
// when they do not fit: they were cut to their low 32 bits, so 300 000 000 000
// read as an integer -647 710 720.
int32_t WholeUnitsToInt32(Currency v) {
  // Scaled counts ten-thousandths, and integer division rounds toward zero: 129999 (12.9999) gives
  // 12 and -129999 gives -12. The range test stays in 64 bits, ahead of the narrowing cast.
  const int64_t units = v.Scaled / 10000;
  if (units < INT32_MIN || units > INT32_MAX) throw EIntOverflow(u"Integer overflow");
  return static_cast<int32_t>(units);
}

// Locale-independent number text: the decimal point whatever the locale.
UnicodeString FloatToIB(double v) { return FloatToStr(v, TFormatSettings::Invariant()); }
// Never rejects text: blank or unreadable input yields 0. The invariant form is tried first, so
// text that both formats accept is read the way FloatToIB writes it; the current locale is only
// the fallback.
double IBToFloat(const UnicodeString& s) {
  if (ZRLString::IsBlank(s)) return 0;
  double v;
  if (TryStrToFloat(s, v, TFormatSettings::Invariant())) return v;
  if (TryStrToFloat(s, v)) return v;
  return 0;
}

// Raw data as text goes through the framework's ANSI encoding (1250).
UnicodeString AnsiBytesToText(const TBytes& b) { return b.empty() ? UnicodeString() : ZRLEncoding::ZvAnsi().GetString(b); }
TBytes TextToAnsiBytes(StringView s) { return s.empty() ? TBytes() : ZRLEncoding::ZvAnsi().GetBytes(s); }

}  // namespace

// ---------------------------------------------------------------------------
// String

bool TZvStringParameter::GetAsBoolean() const { return SameText(FValue, u"A"); }
// The numeric and date getters of this class use the Def conversions, so malformed text reads as
// zero. The typed classes are stricter when text is stored in them: StrToInt and StrToFloat raise
// on the same input.
Currency TZvStringParameter::GetAsCurrency() const {
  return FValue.empty() ? Currency{} : ZRLString::StrToCurrDef(FValue, Currency{});
}
TDateTime TZvStringParameter::GetAsDateTime() const {
  return FValue.empty() ? 0 : CFxDateTime::StrToDateTimeDef(FValue, 0);
}
double TZvStringParameter::GetAsFloat() const { return FValue.empty() ? 0 : StrToFloatDef(FValue, 0); }
TGUID TZvStringParameter::GetAsGuid() const { return ZRLGuid::Unpack(FValue); }
int32_t TZvStringParameter::GetAsInteger() const { return FValue.empty() ? 0 : StrToIntDef(FValue, 0); }
int64_t TZvStringParameter::GetAsInt64() const { return FValue.empty() ? 0 : StrToInt64Def(FValue, 0); }
void TZvStringParameter::SetAsBoolean(bool Value) { FValue = Value ? u"A" : u"N"; }
void TZvStringParameter::SetAsCurrency(Currency Value) { FValue = ZRLString::CurrToStr(Value); }
void TZvStringParameter::SetAsDateTime(TDateTime Value) {
  // Zero is the empty date and is stored as empty text, which GetAsDateTime turns back into 0.
  FValue = Value == 0 ? UnicodeString() : CFxDateTime::DateTimeToStr(Value);
}
void TZvStringParameter::SetAsFloat(double Value) { FValue = FloatToStr(Value); }
void TZvStringParameter::SetAsGuid(const TGUID& Value) { FValue = ZRLGuid::Pack(Value); }
void TZvStringParameter::SetAsInteger(int32_t Value) { FValue = IntToStr(Value); }

// ckAnsi compares the text forms of both parameters without regard to case, whatever the type of
// AParam, which must not be null here. The other kinds are left to the base class.
bool TZvStringParameter::IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const {
  if (ACompareKind == ckAnsi) return AnsiSameText(GetAsString(), AParam->GetAsString());
  return TZvParameter::IsSameData(AParam, ACompareKind);
}

void TZvStringParameter::GetData(void* AData, int32_t ASize) const {
  // The size is in bytes, two for each UTF-16 unit, and no terminator is added: "AB" gives four
  // bytes.
  CopyOut(FValue.data(), 2 * FValue.size(), AData, ASize);
}
void TZvStringParameter::SetData(const void* AData, int32_t ASize) {
  // Bytes are counted in whole UTF-16 units, so an odd last byte is ignored: ASize 7 stores three
  // characters. Zero or a negative size stores an empty string.
  size_t n = ASize > 0 ? static_cast<size_t>(ASize) / 2 : 0;
  FValue.assign(n, u'\0');
  if (n) std::memcpy(FValue.data(), AData, 2 * n);
}
void TZvStringParameter::UpdateHash(uint32_t& H) const {
  // The inherited part goes into H first and the value's own bytes after it. Every UpdateHash here
  // keeps that order; swapping the two would change the hashes.
  TZvParameters::UpdateHash(H);
  Hash(H, FValue.data(), 2 * FValue.size());
}

void TZvCustomMemoParameter::LoadDataFromStream(TStream& AStream) {
  // Reads the whole stream from its start, wherever the caller left the position. The content is
  // taken as raw UTF-16 units with no length prefix, so the stream's size alone determines the
  // text length.
  AStream.SetPosition(0);
  int64_t n = AStream.Size() / 2;
  FValue.assign(static_cast<size_t>(n), u'\0');
  if (n) AStream.ReadBuffer(FValue.data(), 2 * n);
}
void TZvCustomMemoParameter::SaveDataToStream(TStream& AStream) {
  AStream.SetPosition(0);
  AStream.WriteBuffer(FValue.data(), static_cast<int64_t>(2 * FValue.size()));
  // Cuts the stream to what was just written; without this, the tail of longer earlier content
  // would remain and LoadDataFromStream would read it as text.
  AStream.SetSize(static_cast<int64_t>(2 * FValue.size()));
}
void TZvCustomMemoParameter::LoadDataFromFile(const UnicodeString& AFileName) {
  // Other readers may have the file open during the load, but writers are shut out, so the size
  // taken from the stream stays true while it is read.
  TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadDataFromStream(f);
}
void TZvCustomMemoParameter::SaveDataToFile(const UnicodeString& AFileName) {
  TWholeFileStream f(AFileName);
  SaveDataToStream(f);
  // Commit comes last, so an exception while saving leaves this method before the file is
  // committed.
  f.Commit();
}

// ---------------------------------------------------------------------------
// Integer

UnicodeString TZvIntegerParameter::GetAsString() const { return IntToStr(GetAsInteger()); }

void TZvIntegerParameter::SetAsInt64(int64_t Value) {
  // Both ends of the 32-bit range are accepted. The throw comes before SetCell, so a refused value
  // leaves the parameter as it was.
  if (Value < INT32_MIN || Value > INT32_MAX)
    throw ZvError(12200,
                  u"Metoda %0:s:\r\nDo parametru \"%1:s\" nelze zapsat hodnotu typu \"Int64\", která obsahuje větší "
                  u"hodnotu, než se vejde do typu Integer (%2:d).",
                  esFatal, {u"TZvIntegerParameter.SetAsInt64", Name(), static_cast<long long>(Value)});
  SetCell(static_cast<int32_t>(Value));
}

// Empty text means 0; other text that is not an integer makes StrToInt raise before the cell
// changes.
void TZvIntegerParameter::SetAsString(const UnicodeString& Value) { SetCell(Value.empty() ? 0 : StrToInt(Value)); }
void TZvIntegerParameter::SetAsFloat(double Value) { SetCell(TruncToInt32(Value)); }
void TZvIntegerParameter::SetAsCurrency(Currency Value) { SetCell(WholeUnitsToInt32(Value)); }

void TZvIntegerParameter::ReadDataOnly(TZvReader& Reader) {
  // A full 64-bit value was written in the 64-bit form; everything else is
  // the 32-bit form.
  int64_t v = Reader.ReadInt64();
  // The choice rests on the value alone: 5 000 000 000 goes to SetAsFullInt64, while 5 goes to
  // SetCell.
  if (v < INT32_MIN || v > INT32_MAX)
    SetAsFullInt64(v);
  else
    SetCell(static_cast<int32_t>(v));
}

void TZvIntegerParameter::WriteDataOnly(TZvWriter& Writer) {
  // The wide form needs both the flag and a value outside 32 bits, the same range that
  // ReadDataOnly tests. A flagged value that fits is written like an ordinary integer.
  if (FIsFullInt64 && (FInt < INT32_MIN || FInt > INT32_MAX))
    Writer.WriteInteger(FInt);
  else
    Writer.WriteInteger(GetAsInteger());
}

void TZvIntegerParameter::GetData(void* AData, int32_t ASize) const {
  // The byte image and the hash both go through GetAsInteger, so they are four bytes wide and
  // carry the 32-bit reading of the cell.
  int32_t v = GetAsInteger();
  CopyOut(&v, 4, AData, ASize);
}
void TZvIntegerParameter::SetData(const void* AData, int32_t ASize) {
  int32_t v;
  CopyIn(&v, 4, AData, ASize);
  SetCell(v);
}
void TZvIntegerParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  int32_t v = GetAsInteger();
  Hash(H, &v, 4);
}

// ---------------------------------------------------------------------------
// Int64

int32_t TZvInt64Parameter::GetAsInteger() const {
  // The value is checked before narrowing, so an oversized one is reported with the parameter's
  // name instead of losing its high bits.
  if (FValue < INT32_MIN || FValue > INT32_MAX)
    throw ZvError(12200,
                  u"Metoda %0:s:\r\nData v parametru \"%1:s\" nelze číst jako typ \"Integer\", data jsou typu "
                  u"\"Int64\" a obsahují větší hodnotu, než se vejde do typu Integer (%2:d).",
                  esFatal, {u"TZvInt64Parameter.GetAsInteger", Name(), static_cast<long long>(FValue)});
  return static_cast<int32_t>(FValue);
}
void TZvInt64Parameter::SetAsFloat(double Value) {
  double t = std::trunc(Value);
  // The upper bound is exclusive because the largest int64 has no exact double: the nearest one is
  // 2 to the 63rd, already one too large. The lower bound is exact and allowed. As in
  // TruncToInt32, the negation also catches NaN.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) throw EIntOverflow(u"Integer overflow");
  FValue = static_cast<int64_t>(t);
}
void TZvInt64Parameter::SetAsString(const UnicodeString& Value) { FValue = Value.empty() ? 0 : StrToInt64(Value); }
void TZvInt64Parameter::GetData(void* AData, int32_t ASize) const { CopyOut(&FValue, 8, AData, ASize); }
// CopyIn clears all eight bytes first, so an image shorter than the value leaves zeros in the
// remaining bytes, not parts of the previous value.
void TZvInt64Parameter::SetData(const void* AData, int32_t ASize) { CopyIn(&FValue, 8, AData, ASize); }
void TZvInt64Parameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, &FValue, 8);
}

// ---------------------------------------------------------------------------
// Float

int32_t TZvFloatParameter::GetAsInteger() const { return TruncToInt32(FValue); }
Currency TZvFloatParameter::GetAsCurrency() const { return Currency::FromDouble(FValue); }
UnicodeString TZvFloatParameter::GetAsString() const {
  // A failure to format is turned into a fixed text, so reading the display form does not raise
  // for a bad value. GetAsNormalizedString has no such catch.
  try {
    return FloatToStr(FValue);
  } catch (const Exception&) {
    return SNotValidParameter;
  }
}
UnicodeString TZvFloatParameter::GetAsNormalizedString() const { return FloatToIB(FValue); }
// Follows the current locale and raises on malformed text, whereas SetAsNormalizedString goes
// through IBToFloat and turns such text into 0.
void TZvFloatParameter::SetAsString(const UnicodeString& Value) { FValue = Value.empty() ? 0 : StrToFloat(Value); }
void TZvFloatParameter::SetAsNormalizedString(const UnicodeString& Value) { FValue = IBToFloat(Value); }
bool TZvFloatParameter::IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const {
  // Normalized comparison is made on the locale-independent text, so parameters of different types
  // match when their normalized texts are equal.
  if (ACompareKind == ckNormalized) return GetAsNormalizedString() == AParam->GetAsNormalizedString();
  return TZvParameter::IsSameData(AParam, ACompareKind);
}
void TZvFloatParameter::GetData(void* AData, int32_t ASize) const { CopyOut(&FValue, 8, AData, ASize); }
void TZvFloatParameter::SetData(const void* AData, int32_t ASize) { CopyIn(&FValue, 8, AData, ASize); }
void TZvFloatParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, &FValue, 8);
}

// ---------------------------------------------------------------------------
// Date-time

int32_t TZvDateTimeParameter::GetAsInteger() const { return TruncToInt32(FValue); }
UnicodeString TZvDateTimeParameter::GetAsString() const {
  // Zero is the empty date and shows as empty text. The normalized form makes no such exception
  // and gives the number 0 as text.
  if (FValue == 0) return UnicodeString();
  try {
    return CFxDateTime::DateTimeToStr(FValue);
  } catch (const Exception&) {
    return SNotValidParameter;
  }
}
UnicodeString TZvDateTimeParameter::GetAsNormalizedString() const { return FloatToIB(FValue); }
void TZvDateTimeParameter::SetAsString(const UnicodeString& Value) { FValue = CFxDateTime::StrToDateTime(Value); }
void TZvDateTimeParameter::SetAsNormalizedString(const UnicodeString& Value) { FValue = IBToFloat(Value); }
void TZvDateTimeParameter::GetData(void* AData, int32_t ASize) const { CopyOut(&FValue, 8, AData, ASize); }
void TZvDateTimeParameter::SetData(const void* AData, int32_t ASize) { CopyIn(&FValue, 8, AData, ASize); }
void TZvDateTimeParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, &FValue, 8);
}

// ---------------------------------------------------------------------------
// Currency

UnicodeString TZvCurrencyParameter::GetAsString() const {
  try {
    return ZRLString::CurrToStr(FValue);
  } catch (const Exception&) {
    return SNotValidParameter;
  }
}
// The normalized form passes through double in both directions, so it shares its text format with
// the float and date-time classes.
UnicodeString TZvCurrencyParameter::GetAsNormalizedString() const { return FloatToIB(GetAsFloat()); }
void TZvCurrencyParameter::SetAsString(const UnicodeString& Value) {
  FValue = Value.empty() ? Currency{} : ZRLString::StrToCurr(Value);
}
void TZvCurrencyParameter::SetAsNormalizedString(const UnicodeString& Value) { SetAsFloat(IBToFloat(Value)); }
int32_t TZvCurrencyParameter::GetAsInteger() const { return WholeUnitsToInt32(FValue); }
// The image is the 64-bit scaled integer, not a floating-point number: 12.34 is copied out as
// 123400. SetData expects the same scale, and the hash uses the same eight bytes.
void TZvCurrencyParameter::GetData(void* AData, int32_t ASize) const { CopyOut(&FValue.Scaled, 8, AData, ASize); }
void TZvCurrencyParameter::SetData(const void* AData, int32_t ASize) { CopyIn(&FValue.Scaled, 8, AData, ASize); }
void TZvCurrencyParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, &FValue.Scaled, 8);
}

// ---------------------------------------------------------------------------
// Boolean

void TZvBooleanParameter::SetAsString(const UnicodeString& Value) { FValue = SameText(Value, u"A"); }
void TZvBooleanParameter::GetData(void* AData, int32_t ASize) const {
  // The flag is written as exactly 0 or 1, so the image and the hash do not depend on how the
  // compiler represents bool.
  uint8_t b = FValue ? 1 : 0;
  CopyOut(&b, 1, AData, ASize);
}
void TZvBooleanParameter::SetData(const void* AData, int32_t ASize) {
  uint8_t b;
  CopyIn(&b, 1, AData, ASize);
  // Any nonzero first byte counts as true. With a size of 0, CopyIn leaves b at 0 and the result
  // is false.
  FValue = b != 0;
}
void TZvBooleanParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  uint8_t b = FValue ? 1 : 0;
  Hash(H, &b, 1);
}

// ---------------------------------------------------------------------------
// GUID

UnicodeString TZvGuidParameter::GetAsString() const { return ZRLGuid::Pack(FValue); }
void TZvGuidParameter::SetAsString(const UnicodeString& Value) { FValue = ZRLGuid::Unpack(Value); }
// The sixteen bytes are copied as they lie in memory, with no reordering of the GUID's fields;
// SetData and the hash use the same layout.
void TZvGuidParameter::GetData(void* AData, int32_t ASize) const { CopyOut(&FValue, 16, AData, ASize); }
void TZvGuidParameter::SetData(const void* AData, int32_t ASize) { CopyIn(&FValue, 16, AData, ASize); }
void TZvGuidParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, &FValue, 16);
}

// ---------------------------------------------------------------------------
// Raw data

UnicodeString TZvRawParameter::GetAsHex() const { return ZRLBuffer::BinToHex(fValue); }
void TZvRawParameter::SetAsHex(const UnicodeString& Value) { ZRLBuffer::HexToBin(Value, fValue); }
UnicodeString TZvRawParameter::GetAsString() const { return AnsiBytesToText(fValue); }
void TZvRawParameter::SetAsString(const UnicodeString& Value) { fValue = TextToAnsiBytes(Value); }

void TZvRawParameter::SetAsVariant(const Variant& Value) {
  // A variant that is not an array, a plain string or number included, empties the parameter
  // instead of being converted.
  if (!Value.IsArray()) {
    SetDataSize(0);
    return;
  }
  int32_t n = std::max(0, Value.ArrayHighBound() + 1);
  SetDataSize(n);
  TBytes bytes(static_cast<size_t>(n));
  // A byte array is copied in one block. Other arrays go element by element, shifted so that the
  // low bound lands at index 0, and each element keeps only its low 8 bits: 300 becomes 44.
  if (const TBytes* b = Value.ByteArray())
    std::memcpy(bytes.data(), b->data(), std::min(bytes.size(), b->size()));
  else
    for (int i = Value.ArrayLowBound(); i <= Value.ArrayHighBound() && i - Value.ArrayLowBound() < n; ++i)
      bytes[static_cast<size_t>(i - Value.ArrayLowBound())] = static_cast<uint8_t>(Value.GetElement(i).AsInteger());
  SetData(bytes.data(), n);
}

void TZvRawParameter::ReadDataOnly(TZvReader& Reader) {
  int32_t n = Reader.ReadInteger();
  // Must come before the cast to size_t below, which would turn a negative length into a huge one.
  if (n < 0) throw EReadError(SInvalidPropertyValue);
  // The length comes from outside: the bytes are taken in slices so that a
  // forged length fails at the stream's end instead of allocating it.
  fValue.clear();
  size_t left = static_cast<size_t>(n);
  while (left) {
    // Memory grows only as bytes arrive: a length of 150000 is read as 65536, 65536 and 18928. If
    // Read raises, the parameter is left with a partly filled buffer, since the old content is
    // already gone.
    size_t k = std::min<size_t>(left, 65536);
    size_t at = fValue.size();
    fValue.resize(at + k);
    Reader.Read(fValue.data() + at, static_cast<int32_t>(k));
    left -= k;
  }
}

// Writes a 32-bit length followed by the bare bytes, the layout ReadDataOnly expects. Empty data
// is just the length 0.
void TZvRawParameter::WriteDataOnly(TZvWriter& Writer) {
  Writer.WriteInteger(static_cast<int32_t>(fValue.size()));
  if (!fValue.empty()) Writer.Write(fValue.data(), static_cast<int32_t>(fValue.size()));
}

void TZvRawParameter::GetData(void* AData, int32_t ASize) const { CopyOut(fValue.data(), fValue.size(), AData, ASize); }
void TZvRawParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  Hash(H, fValue.data(), fValue.size());
}

void TZvBytesParameter::SetData(const void* AData, int32_t ASize) {
  SetDataSize(ASize);
  // The copy length is the buffer's size after SetDataSize, not ASize itself, so AData must supply
  // that many bytes. The empty test lets a null AData pass when nothing is stored.
  if (!fValue.empty()) std::memcpy(fValue.data(), AData, fValue.size());
}
void TZvVarBytesParameter::SetData(const void* AData, int32_t ASize) {
  SetDataSize(ASize);
  if (!fValue.empty()) std::memcpy(fValue.data(), AData, fValue.size());
}

void TZvRawParameter::LoadDataFromStream(TStream& AStream) {
  // Loading always covers the whole stream, so the position is rewound first and the buffer is
  // sized from the stream before the read.
  AStream.SetPosition(0);
  SetDataSize(static_cast<int32_t>(AStream.Size()));
  if (!fValue.empty()) AStream.ReadBuffer(fValue.data(), static_cast<int64_t>(fValue.size()));
}
void TZvRawParameter::SaveDataToStream(TStream& AStream) {
  AStream.SetPosition(0);
  AStream.WriteBuffer(fValue.data(), static_cast<int64_t>(fValue.size()));
  // Drops whatever longer content the stream held before; otherwise the next load would take those
  // old bytes as data.
  AStream.SetSize(static_cast<int64_t>(fValue.size()));
}
void TZvRawParameter::LoadDataFromFile(const UnicodeString& AFileName) {
  TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadDataFromStream(f);
}
void TZvRawParameter::SaveDataToFile(const UnicodeString& AFileName) {
  TWholeFileStream f(AFileName);
  SaveDataToStream(f);
  f.Commit();
}

// ---------------------------------------------------------------------------
// Object: handles in place of addresses

namespace {

// Only a varInt64 variant counts as a handle. Any other content gives 0, which the methods below
// treat as no handle, so nothing is looked up or released for it.
int64_t HandleOf(const Variant& v) { return v.VarType() == varInt64 ? v.AsInt64() : 0; }

}  // namespace

TZvObjectParameter::~TZvObjectParameter() {
  // The parameter owns one hold on the handle in FValue and gives it back here. Code that replaces
  // FValue must keep that balance: one hold taken for each handle stored, one released for each
  // handle dropped.
  if (int64_t h = HandleOf(FValue)) TZvObjectHandles::Release(h);
}

TObject* TZvObjectParameter::GetAsObject() const {
  int64_t h = HandleOf(FValue);
  return h ? TZvObjectHandles::Lookup(h) : nullptr;
}

void TZvObjectParameter::SetAsObject(TObject* Value) {
  // The new hold is taken before the old one is released, so setting the same object again does
  // not give up its last hold in between.
  int64_t nh = Value ? TZvObjectHandles::Acquire(Value) : 0;
  if (int64_t h = HandleOf(FValue)) TZvObjectHandles::Release(h);
  // A null object is stored as a 64-bit 0, not as an empty variant, so the stored type is varInt64
  // with or without an object.
  FValue = Variant(nh);
}

UnicodeString TZvObjectParameter::GetAsString() const {
  TObject* o = GetAsObject();
  // The text form is the class name of the object, not its content; it is empty when the handle
  // resolves to no object.
  return o ? o->ClassName() : UnicodeString();
}

void TZvObjectParameter::SetAsVariant(const Variant& Value) {
  // A varInt64 value is taken to be a handle, never a plain number, and this parameter needs its
  // own hold on it before storing it.
  int64_t nh = HandleOf(Value);
  if (nh && !TZvObjectHandles::AddRef(nh)) nh = 0;  // a handle nobody holds any more names nothing
  if (int64_t h = HandleOf(FValue)) TZvObjectHandles::Release(h);
  // A 64-bit value is stored as nh, so a handle that could not be held becomes 0 and will not be
  // released later. Variants of other types are kept unchanged and carry no hold.
  FValue = nh || Value.VarType() == varInt64 ? Variant(nh) : Value;
}

void TZvObjectParameter::Assign(TZvPersistent* Source) {
  if (!Source) {
    ClearData();
    return;
  }
  auto* src = dynamic_cast<TZvObjectParameter*>(Source);
  // A source of another type is refused before anything changes, so the target keeps its value,
  // kind and name.
  if (!src) throw ZvError(1301, SZvParamAssignError, esFatal);
  // Goes through SetAsVariant, not a plain copy of FValue, so that both parameters have a hold of
  // their own; two owners sharing one hold would release it twice.
  SetAsVariant(src->FValue);
  SetKind(src->Kind());
  SetName(src->Name());
}

bool TZvObjectParameter::IsSameData(TZvParameter* AParam, TZvCompareKind) const {
  auto* o = dynamic_cast<TZvObjectParameter*>(AParam);
  // The comparison kind is ignored. Only another object parameter can match, and the stored
  // variants are compared, not the contents of the objects.
  return o ? FValue == o->FValue : false;
}

void TZvObjectParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  // Only the two-byte variant type enters the hash, padded with zeros to eight bytes; the handle
  // stays out. Parameters holding different objects therefore add the same bytes here, and a hash
  // match says nothing about which object is held. The zero initialisation keeps the padding bytes
  // constant.
  uint8_t header[8] = {};
  TVarType t = FValue.VarType();
  std::memcpy(header, &t, 2);
  Hash(H, header, 8);
}

// ---------------------------------------------------------------------------
// Interface

void TZvInterfaceParameter::Assign(TZvPersistent* Source) {
  // A null source means clear, and it leaves kind and name alone; a real source copies value, kind
  // and name.
  if (!Source) {
    ClearData();
    return;
  }
  auto* src = dynamic_cast<TZvInterfaceParameter*>(Source);
  if (!src) throw ZvError(1301, SZvParamAssignError, esFatal);
  FValue = src->FValue;
  SetKind(src->Kind());
  SetName(src->Name());
}

bool TZvInterfaceParameter::IsSameData(TZvParameter* AParam, TZvCompareKind) const {
  auto* o = dynamic_cast<TZvInterfaceParameter*>(AParam);
  // Identity, not equality: two parameters match when they hold the same interface pointer, and
  // two empty ones match as well.
  return o && o->FValue.get() == FValue.get();
}

void TZvInterfaceParameter::UpdateHash(uint32_t& H) const {
  TZvParameters::UpdateHash(H);
  // The address is widened to 64 bits so that eight bytes are hashed whatever the pointer size. As
  // it is a memory address, the hash is meaningful only within the running process and must not be
  // stored for comparison later.
  uint64_t addr = reinterpret_cast<uintptr_t>(static_cast<IInterface*>(FValue.get()));
  Hash(H, &addr, 8);
}

