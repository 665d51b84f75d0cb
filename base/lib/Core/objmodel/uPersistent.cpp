#include "uPersistent.h"

#include "iZRLEncodings.h"


#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr int kMaxObjectDepth = 512;

std::vector<std::pair<int32_t, TZvPersistentClass>>& Classes() {
  static std::vector<std::pair<int32_t, TZvPersistentClass>> table;
  return table;
}

[[noreturn]] void RaiseNotRegistered() { throw ZvError(1750, SZvPersistentNotRegistered, esFatal); }
[[noreturn]] void RaiseReadError() { throw EReadError(SReadError); }
[[noreturn]] void RaisePropValue() { throw EReadError(SInvalidPropertyValue); }

// 8-bit texts of the stream are in the system's ANSI code page (1250).
UnicodeString DecodeAnsi(const std::string& bytes) {
  UnicodeString out(bytes.size(), u'\0');
  bool ascii = true;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    out[i] = c;
  }
  if (ascii) return out;
  return ZRLEncoding::ZvAnsi().GetString(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool HasLoneSurrogate(StringView s) {
  for (size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return true;
  }
  return false;
}

int Clz64(uint64_t v) { return v ? __builtin_clzll(v) : 64; }

}  // namespace

// ---------------------------------------------------------------------------
// Extended floats

void ZvDoubleToExtended(double value, uint8_t out[10]) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  const uint16_t sign = static_cast<uint16_t>((bits >> 63) << 15);
  const int exp = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t frac = bits & ((1ULL << 52) - 1);
  uint64_t mant = 0;
  uint16_t se = sign;
  if (exp == 0x7FF) {
    if (frac == 0) {
      se |= 0x7FFF;
      mant = 1ULL << 63;
    } else {
      se = 0xFFFF;  // every NaN: sign set, quiet, no payload
      mant = 0xC000000000000000ULL;
    }
  } else if (exp == 0) {
    if (frac != 0) {
      uint64_t m = frac << 11;
      int n = Clz64(m);
      mant = m << n;
      se |= static_cast<uint16_t>(-1022 - n + 16383);
    }
  } else {
    mant = (1ULL << 63) | (frac << 11);
    se |= static_cast<uint16_t>(exp - 1023 + 16383);
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mant >> (8 * i));
  out[8] = static_cast<uint8_t>(se);
  out[9] = static_cast<uint8_t>(se >> 8);
}

double ZvExtendedToDouble(const uint8_t in[10]) {
  uint64_t m = 0;
  for (int i = 0; i < 8; ++i) m |= static_cast<uint64_t>(in[i]) << (8 * i);
  const uint16_t se = static_cast<uint16_t>(in[8] | (in[9] << 8));
  const uint64_t sign = static_cast<uint64_t>(se >> 15) << 63;
  const int e = se & 0x7FFF;
  uint64_t bits;
  if (e == 0x7FFF) {
    if ((m & 0x7FFFFFFFFFFFFFFFULL) == 0)
      bits = sign | 0x7FF0000000000000ULL;
    else
      bits = sign | 0x7FF8000000000000ULL;
  } else if (m == 0) {
    bits = sign;
  } else {
    int E = (e == 0 ? 1 : e) - 16383;
    int n = Clz64(m);
    m <<= n;
    E -= n;
    if (E > 1023) {
      bits = sign | 0x7FF0000000000000ULL;
    } else {
      int s = 11;
      uint64_t biased = static_cast<uint64_t>(E + 1023);
      if (E < -1022) {
        s = 11 + (-1022 - E);
        biased = 0;
      }
      uint64_t mant, rem, half;
      if (s > 64) {
        mant = 0;
        rem = 0;
        half = 1;  // anything below half: rounds to zero
      } else if (s == 64) {
        mant = 0;
        rem = m;
        half = 1ULL << 63;
      } else {
        mant = m >> s;
        rem = m & ((1ULL << s) - 1);
        half = 1ULL << (s - 1);
      }
      if (rem > half || (rem == half && (mant & 1))) ++mant;
      if (biased == 0) {
        bits = sign | mant;  // a carry into bit 52 is the smallest normal
      } else {
        if (mant == (1ULL << 53)) {
          mant >>= 1;
          ++biased;
        }
        if (biased >= 0x7FF)
          bits = sign | 0x7FF0000000000000ULL;
        else
          bits = sign | (biased << 52) | (mant & ((1ULL << 52) - 1));
      }
    }
  }
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// ---------------------------------------------------------------------------
// Registry

void ZvRegisterPersistentClass(int32_t AClassID, TZvPersistentClass AClass) {
  Classes().emplace_back(AClassID, AClass);
}

void ZvUnRegisterAllPersistentClass() {
  Classes().clear();
  Classes().shrink_to_fit();
}

TZvPersistentClass ZvGetPersistentClass(int32_t AClassID) {
  for (auto& [id, cls] : Classes())
    if (id == AClassID) return cls;
  RaiseNotRegistered();
}

int32_t ZvGetPersistentID(TZvPersistentClass AClass) {
  if (AClass)
    for (auto& [id, cls] : Classes())
      if (cls == AClass) return id;
  RaiseNotRegistered();
}

// ---------------------------------------------------------------------------
// Writer

TZvWriterBase::TZvWriterBase(TStream& Stream, int BufSize)
    : fStream(Stream), fBuffer(static_cast<size_t>(BufSize > 0 ? BufSize : 4096)) {}

TZvWriterBase::~TZvWriterBase() {
  try {
    FlushBuffer();
  } catch (...) {
    // Only reached when the writer goes while an error unwinds; the error
    // in flight is the one worth reporting.
  }
}

void TZvWriterBase::FlushBuffer() {
  if (fPos) {
    size_t n = fPos;
    fPos = 0;
    fStream.WriteBuffer(fBuffer.data(), static_cast<int64_t>(n));
  }
}

void TZvWriterBase::Write(const void* Buffer, int32_t Count) {
  auto* p = static_cast<const uint8_t*>(Buffer);
  size_t left = Count > 0 ? static_cast<size_t>(Count) : 0;
  while (left) {
    if (fPos == fBuffer.size()) FlushBuffer();
    size_t n = std::min(left, fBuffer.size() - fPos);
    std::memcpy(fBuffer.data() + fPos, p, n);
    fPos += n;
    p += n;
    left -= n;
  }
}

void TZvWriterBase::WriteValue(TValueType Value) {
  uint8_t b = Value;
  Write(&b, 1);
}

void TZvWriterBase::WriteInteger(int32_t Value) {
  uint8_t buf[5];
  int n;
  if (Value >= -128 && Value <= 127) {
    buf[0] = vaInt8;
    buf[1] = static_cast<uint8_t>(Value);
    n = 2;
  } else if (Value >= -32768 && Value <= 32767) {
    buf[0] = vaInt16;
    buf[1] = static_cast<uint8_t>(Value);
    buf[2] = static_cast<uint8_t>(Value >> 8);
    n = 3;
  } else {
    buf[0] = vaInt32;
    for (int i = 0; i < 4; ++i) buf[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(Value) >> (8 * i));
    n = 5;
  }
  Write(buf, n);
}

void TZvWriterBase::WriteInteger(int64_t Value) {
  if (Value >= INT32_MIN && Value <= INT32_MAX) {
    WriteInteger(static_cast<int32_t>(Value));
    return;
  }
  uint8_t buf[9];
  buf[0] = vaInt64;
  for (int i = 0; i < 8; ++i) buf[1 + i] = static_cast<uint8_t>(static_cast<uint64_t>(Value) >> (8 * i));
  Write(buf, 9);
}

void TZvWriterBase::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TZvWriterBase::WriteFloat(double Value) {
  uint8_t buf[11];
  buf[0] = vaExtended;
  ZvDoubleToExtended(Value, buf + 1);
  Write(buf, 11);
}

void TZvWriterBase::WriteString(StringView Value) {
  const uint32_t C = static_cast<uint32_t>(Value.size());
  // A text with an unpaired surrogate has no exact UTF-8 form; it goes out
  // as UTF-16 so that it reads back as it was.
  if (C > 0 && !HasLoneSurrogate(Value)) {
    std::string u8 = StringToUTF8(Value);
    const uint32_t B = static_cast<uint32_t>(u8.size());
    if (B < 2 * C) {
      bool high = false;
      for (char ch : u8)
        if (static_cast<unsigned char>(ch) > 0x7F) {
          high = true;
          break;
        }
      if (high || B > 255) {
        WriteValue(high ? vaUTF8String : vaLString);
        uint8_t len[4];
        for (int i = 0; i < 4; ++i) len[i] = static_cast<uint8_t>(B >> (8 * i));
        Write(len, 4);
      } else {
        WriteValue(vaString);
        uint8_t len = static_cast<uint8_t>(B);
        Write(&len, 1);
      }
      Write(u8.data(), static_cast<int32_t>(B));
      return;
    }
  }
  WriteValue(vaWString);
  uint8_t len[4];
  for (int i = 0; i < 4; ++i) len[i] = static_cast<uint8_t>(C >> (8 * i));
  Write(len, 4);
  for (Char ch : Value) {
    uint8_t b[2] = {static_cast<uint8_t>(ch), static_cast<uint8_t>(ch >> 8)};
    Write(b, 2);
  }
}

void TZvWriter::WriteObject(TZvPersistent& Obj) {
  WriteInteger(ZvGetPersistentID(ZvClassInfoOf(&Obj)));
  Obj.WriteData(*this);
}

// ---------------------------------------------------------------------------
// Reader

TZvReaderBase::TZvReaderBase(TStream& Stream, int BufSize)
    : fStream(Stream), fBuffer(static_cast<size_t>(BufSize > 0 ? BufSize : 4096)) {}

TZvReaderBase::~TZvReaderBase() {
  if (fEnd > fPos) {
    try {
      fStream.Seek(-static_cast<int64_t>(fEnd - fPos), soCurrent);
    } catch (...) {
      // Repositioning is a courtesy to the caller; a stream that cannot
      // seek has already failed the read that matters.
    }
  }
}

void TZvReaderBase::Fill() {
  int32_t got = fStream.Read(fBuffer.data(), static_cast<int32_t>(fBuffer.size()));
  if (got <= 0) RaiseReadError();
  fPos = 0;
  fEnd = static_cast<size_t>(got);
}

void TZvReaderBase::Read(void* Buffer, int32_t Count) {
  auto* p = static_cast<uint8_t*>(Buffer);
  size_t left = Count > 0 ? static_cast<size_t>(Count) : 0;
  while (left) {
    if (fPos == fEnd) Fill();
    size_t n = std::min(left, fEnd - fPos);
    std::memcpy(p, fBuffer.data() + fPos, n);
    fPos += n;
    p += n;
    left -= n;
  }
}

int64_t TZvReaderBase::BytesLeft() {
  try {
    int64_t rest = fStream.Size() - fStream.Position();
    return static_cast<int64_t>(fEnd - fPos) + (rest > 0 ? rest : 0);
  } catch (const std::exception&) {
    return INT64_MAX;
  }
}

TValueType TZvReaderBase::ReadValue() {
  if (fPos == fEnd) Fill();
  return static_cast<TValueType>(fBuffer[fPos++]);
}

TValueType TZvReaderBase::NextValue() {
  if (fPos == fEnd) Fill();
  return static_cast<TValueType>(fBuffer[fPos]);
}

void TZvReaderBase::UnreadValue() {
  if (fPos > 0) --fPos;
}

void TZvReaderBase::SkipValue(TValueType Value) {
  auto skip = [this](int64_t n) {
    uint8_t tmp[256];
    while (n > 0) {
      int32_t k = static_cast<int32_t>(std::min<int64_t>(n, sizeof tmp));
      Read(tmp, k);
      n -= k;
    }
  };
  auto len32 = [this]() {
    uint32_t v = 0;
    uint8_t b[4];
    Read(b, 4);
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
    return static_cast<int64_t>(v);
  };
  switch (Value) {
    case vaInt8: skip(1); break;
    case vaInt16: skip(2); break;
    case vaInt32:
    case vaSingle: skip(4); break;
    case vaExtended: skip(10); break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble: skip(8); break;
    case vaString:
    case vaIdent: {
      uint8_t n;
      Read(&n, 1);
      skip(n);
      break;
    }
    case vaBinary:
    case vaLString:
    case vaUTF8String: skip(len32()); break;
    case vaWString: skip(2 * len32()); break;
    default:
      // Values without payload, and compound values that are not taken
      // apart here (the caller raises in any case).
      break;
  }
}

void TZvReaderBase::CheckValue(TValueType Value) {
  TValueType t = ReadValue();
  if (t != Value) {
    UnreadValue();
    SkipValue(ReadValue());
    RaisePropValue();
  }
}

int32_t TZvReaderBase::ReadIntegerOf(TValueType t) {
  uint8_t b[4];
  switch (t) {
    case vaInt8:
      Read(b, 1);
      return static_cast<int8_t>(b[0]);
    case vaInt16:
      Read(b, 2);
      return static_cast<int16_t>(b[0] | (b[1] << 8));
    case vaInt32:
      Read(b, 4);
      return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                  (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    default:
      RaisePropValue();
  }
}

int32_t TZvReaderBase::ReadInteger() { return ReadIntegerOf(ReadValue()); }

int64_t TZvReaderBase::ReadInt64() {
  TValueType t = ReadValue();
  if (t != vaInt64) return ReadIntegerOf(t);
  uint8_t b[8];
  Read(b, 8);
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
  return static_cast<int64_t>(v);
}

bool TZvReaderBase::ReadBoolean() {
  TValueType t = ReadValue();
  if (t == vaTrue) return true;
  if (t == vaFalse) return false;
  RaisePropValue();
}

double TZvReaderBase::ReadFloat() {
  TValueType t = ReadValue();
  if (t == vaExtended) {
    uint8_t b[10];
    Read(b, 10);
    return ZvExtendedToDouble(b);
  }
  if (t == vaDouble) {
    double d;
    Read(&d, 8);
    return d;
  }
  UnreadValue();
  return static_cast<double>(ReadInt64());
}

UnicodeString TZvReaderBase::ReadString() {
  auto len32 = [this]() {
    uint8_t b[4];
    Read(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  };
  // Long lengths come from outside: the bytes are taken in slices so that a
  // forged length fails at the stream's end instead of allocating it.
  auto readBytes = [this](uint64_t n) {
    if (n > static_cast<uint64_t>(BytesLeft())) RaiseReadError();
    std::string s;
    while (n > 0) {
      size_t k = static_cast<size_t>(std::min<uint64_t>(n, 65536));
      size_t at = s.size();
      s.resize(at + k);
      Read(s.data() + at, static_cast<int32_t>(k));
      n -= k;
    }
    return s;
  };
  switch (ReadValue()) {
    case vaString: {
      uint8_t n;
      Read(&n, 1);
      return DecodeAnsi(readBytes(n));
    }
    case vaLString:
      return DecodeAnsi(readBytes(len32()));
    case vaUTF8String:
      return UTF8ToString(readBytes(len32()));
    case vaWString: {
      std::string raw = readBytes(2ULL * len32());
      return BytesToUnicode(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    }
    default:
      RaisePropValue();
  }
}

TZvPersistent* TZvReader::ReadRootObject(TZvPersistent* Obj) {
  fLoaded.clear();
  TZvPersistent* result = ReadObject(Obj);
  std::vector<TZvPersistent*> loaded;
  loaded.swap(fLoaded);
  for (TZvPersistent* p : loaded) p->Loaded();
  return result;
}

TZvPersistent* TZvReader::ReadObject(TZvPersistent* Obj) {
  // Nesting comes from outside; a forged deep stream must not exhaust the
  // call stack.
  struct TDepth {
    int& d;
    explicit TDepth(int& x) : d(x) {
      if (++d > kMaxObjectDepth) {
        --d;
        throw EReadError(SInvalidPropertyValue);
      }
    }
    ~TDepth() { --d; }
  };
  static thread_local int depth = 0;
  TDepth guard(depth);

  const int32_t classID = ReadInteger();
  TZvPersistentClass C = ZvGetPersistentClass(classID);
  AcceptClass(classID, C);
  bool created = false;
  if (!Obj) {
    if (!C || !C->Create) RaiseNotRegistered();
    TObject* o = C->Create();
    Obj = dynamic_cast<TZvPersistent*>(o);
    if (!Obj) {
      delete o;
      throw EInvalidCast(u"Invalid class typecast");
    }
    created = true;
  } else if (ZvClassInfoOf(Obj) != C) {
    TZvClassRef own = ZvClassInfoOf(Obj);
    throw ZvError(1751, SZvPersistentWrongClass, esFatal, {own ? own->ClassName : Obj->ClassName(), C->ClassName});
  }
  size_t mark = fLoaded.size();
  fLoaded.push_back(Obj);
  Obj->fState |= Loading;
  try {
    Obj->ReadData(*this);
  } catch (...) {
    if (created) {
      // A half-read object nobody holds yet: it goes, with every object
      // read into it.
      fLoaded.resize(mark);
      delete Obj;
    }
    throw;
  }
  return Obj;
}

// ---------------------------------------------------------------------------
// TZvPersistent

void TZvPersistent::Assign(TZvPersistent*) { throw ZvError(1752, SZvPersistentAssignNotImpl, esFatal); }

void TZvPersistent::Loaded() { fState &= static_cast<TZvPersistentState>(~Loading); }

void TZvPersistent::SaveToStream(TStream& AStream) {
  TZvWriter w(AStream, 4096);
  w.WriteObject(*this);
  w.FlushBuffer();
}

void TZvPersistent::LoadFromStream(TStream& AStream) {
  if (AStream.Position() >= AStream.Size() - 1) return;
  TZvReader r(AStream, 4096);
  r.ReadRootObject(this);
}

TBytes TZvPersistent::SaveToBytes() {
  TMemoryStream ms;
  SaveToStream(ms);
  return std::move(ms.Bytes());
}

void TZvPersistent::LoadFromBytes(const TBytes& ABytes) {
  TPointerStream ps(ABytes.data(), ABytes.size());
  LoadFromStream(ps);
}

int32_t ZvReadByteCount(TZvReaderBase& AReader) {
  int32_t n = AReader.ReadInteger();
  if (n < 0 || n > AReader.BytesLeft()) RaiseReadError();
  return n;
}

void ZvWriteDate(TZvWriterBase& AWriter, TDateTime AValue) {
  AWriter.WriteValue(vaDate);
  double v = AValue;
  AWriter.Write(&v, 8);
}

TDateTime ZvReadDate(TZvReaderBase& AReader) {
  TValueType t = AReader.ReadValue();
  if (t == vaDate) {
    double d;
    AReader.Read(&d, 8);
    return d;
  }
  AReader.UnreadValue();
  return AReader.ReadFloat();
}

Variant TZvPersistent::SaveToVariant() {
  TZvVariantStream s;
  s.WriteObject(*this);
  Variant v;
  s.WriteToVariant(v);
  return v;
}

void TZvPersistent::LoadFromVariant(const Variant& AValue) {
  TZvVariantStream s;
  if (s.ReadFromVariant(AValue) > 0) s.ReadObject(this);
}

// ---------------------------------------------------------------------------
// TZvVariantStream

int32_t TZvVariantStream::ReadFromVariant(const Variant& Value) {
  int32_t count = 0;
  if (Value.IsArray()) count = std::max(0, Value.ArrayHighBound() + 1);
  SetSize(count);
  SetPosition(0);
  if (count > 0) {
    uint8_t* mem = Memory();
    if (const TBytes* b = Value.ByteArray()) {
      size_t n = std::min(static_cast<size_t>(count), b->size());
      std::memcpy(mem, b->data(), n);
    } else {
      int lo = Value.ArrayLowBound(), hi = Value.ArrayHighBound();
      for (int i = lo; i <= hi && i - lo < count; ++i)
        mem[static_cast<size_t>(i - lo)] = static_cast<uint8_t>(Value.GetElement(i).AsInteger());
    }
    SetPosition(0);
  }
  return count;
}

void TZvVariantStream::WriteToVariant(Variant& Value) {
  const int64_t size = Size();
  if (size == 0) {
    Value.Clear();
  } else {
    TVarType elem = Value.IsArray() ? Value.ArrayElementType() : static_cast<TVarType>(varByte);
    Value = VarArrayCreate(0, static_cast<int>(size) - 1, elem);
    const uint8_t* mem = Memory();
    if (TBytes* b = Value.ByteArray())
      b->assign(mem, mem + size);
    else
      for (int i = 0; i < static_cast<int>(size); ++i) Value.SetElement(i, Variant(mem[i]));
  }
  SetPosition(0);
}

TZvPersistent* TZvVariantStream::ReadObject(TZvPersistent* Obj) {
  TZvReader r(*this, 4096);
  return r.ReadRootObject(Obj);
}

void TZvVariantStream::WriteObject(TZvPersistent& Obj) {
  TZvWriter w(*this, 4096);
  w.WriteObject(Obj);
  w.FlushBuffer();
}

void TZvVariantStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  std::vector<uint8_t> buf(1 << 20);
  for (;;) {
    int32_t got = Stream.Read(buf.data(), static_cast<int32_t>(buf.size()));
    if (got <= 0) break;
    WriteBuffer(buf.data(), got);
  }
}

void TZvVariantStream::SaveToStream(TStream& Stream) {
  const uint8_t* mem = Memory();
  const int64_t size = Size();
  int64_t at = 0;
  while (at < size) {
    int64_t n = std::min<int64_t>(size - at, 1 << 20);
    Stream.WriteBuffer(mem + at, n);
    at += n;
  }
}

void TZvVariantStream::LoadFromFile(const UnicodeString& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TZvVariantStream::SaveToFile(const UnicodeString& FileName) {
  // Written whole or not at all (the memory stream writes beside the file
  // and renames it into place).
  TZRLMemoryStream::SaveToFile(FileName);
}

void uPersistentInitialization() {}
void uPersistentFinalization() { ZvUnRegisterAllPersistentClass(); }
