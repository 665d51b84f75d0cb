/*
 * Converts a settings blob between its byte stream and a tree of TParam. Read runs one TReader
 * over the bytes: its position At moves forward past each item, and input that breaks the format
 * raises TBadBlob. Values are only measured on the way in and kept as raw bytes, tag included, so
 * the tag is decoded later, when TParam::Text is called. Write lays the fields out in the order
 * the reader takes them, which makes TReader::Param and PutParam a pair to be changed together.
 * Names in the tree are UTF-8, whatever form the stream held them in.
 */
#include "Blob.h"

#include <iconv.h>

#include <cstring>

namespace hbdblob {
namespace {
// The value tags of the stream.
enum : uint8_t {
  vaNull = 0, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7, vaFalse = 8,
  vaTrue = 9, vaBinary = 10, vaLString = 12, vaNil = 13, vaSingle = 15, vaCurrency = 16, vaDate = 17,
  vaWString = 18, vaInt64 = 19, vaUTF8String = 20, vaDouble = 21,
};
// Parameters whose value is a byte count and the bytes, untagged.
bool IsRaw(int32_t AClass) { return AClass == 27 || AClass == 28 || AClass == 29 || (AClass >= 32 && AClass <= 34); }
// Parameters without a value of their own.
bool IsBare(int32_t AClass) { return AClass == kList || AClass == 61469; }

// Bounds the recursion of TReader::Param, so deep nesting ends in TBadBlob rather than an
// exhausted stack. The root is depth 0; depth 64 still reads, 65 raises.
constexpr int kMaxDepth = 64;

// Keeps a reference to the bytes, so the vector must outlive the reader. At never passes B.size(),
// which keeps the subtraction B.size() - At from wrapping.
class TReader {
 public:
  explicit TReader(const std::vector<uint8_t>& ABytes) : B(ABytes) {}
  const std::vector<uint8_t>& B;
  size_t At = 0;

  [[noreturn]] static void Bad() { throw TBadBlob("not a settings blob"); }
  // Compares with what is left instead of adding n to At, which could overflow. With 10 bytes and
  // At at 7, Need(3) passes and Need(4) raises.
  void Need(size_t n) const {
    if (B.size() - At < n) Bad();
  }
  uint8_t Byte() {
    Need(1);
    return B[At++];
  }
  // Low byte first: 34 12 reads as 0x1234. n may be at most 8, the width of the result.
  uint64_t Little(int n) {
    Need(size_t(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(B[At + size_t(i)]) << (8 * i);
    At += size_t(n);
    return v;
  }
  // The cast to the signed type of the stored width extends the sign: tag vaInt8 with the byte FF
  // gives -1.
  int64_t Integer() {
    switch (Byte()) {
      case vaInt8: return int8_t(Little(1));
      case vaInt16: return int16_t(Little(2));
      case vaInt32: return int32_t(Little(4));
      case vaInt64: return int64_t(Little(8));
      default: Bad();
    }
  }
  std::string Bytes(size_t n) {
    // Checked before the string is built, so a huge length in the stream raises instead of
    // allocating.
    Need(n);
    std::string s(reinterpret_cast<const char*>(B.data() + At), n);
    At += n;
    return s;
  }
  std::string String() {
    switch (Byte()) {
      case vaString: return Ansi(Bytes(size_t(Little(1))));
      case vaLString: return Ansi(Bytes(size_t(Little(4))));
      case vaUTF8String: return Bytes(size_t(Little(4)));
      case vaWString: {
        // This length counts UTF-16 units, not bytes as in the other forms, hence the doubling.
        const size_t n = size_t(Little(4));
        Need(2 * n);
        std::u16string s(n, u'\0');
        for (size_t i = 0; i < n; ++i) s[i] = char16_t(B[At + 2 * i] | (B[At + 2 * i + 1] << 8));
        At += 2 * n;
        return ToUTF8(s);
      }
      default: Bad();
    }
  }
  // One tagged value, skipped; the caller keeps its bytes.
  void SkipValue() {
    switch (Byte()) {
      case vaNull: case vaNil: case vaFalse: case vaTrue: return;
      case vaInt8: Little(1); return;
      case vaInt16: Little(2); return;
      case vaInt32: case vaSingle: Little(4); return;
      // Ten bytes do not fit the 64-bit result of Little, so the position is moved by hand.
      case vaExtended: Need(10); At += 10; return;
      case vaInt64: case vaCurrency: case vaDate: case vaDouble: Little(8); return;
      case vaString: case vaIdent: Bytes(size_t(Little(1))); return;
      case vaBinary: case vaLString: case vaUTF8String: Bytes(size_t(Little(4))); return;
      case vaWString: {
        const uint64_t n = Little(4);
        // Halving the rest avoids doubling n. With 7 bytes left, n = 3 passes and n = 4 raises.
        if (n > (B.size() - At) / 2) Bad();
        At += size_t(2 * n);
        return;
      }
      default: Bad();
    }
  }
  // Reads class, name, kind, member count, the members, and only then the parameter's own value.
  TParam Param(int ADepth) {
    if (ADepth > kMaxDepth) Bad();
    TParam p;
    const int64_t id = Integer();
    if (id < 0 || id > INT32_MAX) Bad();
    p.ClassID = int32_t(id);
    p.Name = String();
    p.Kind = Byte();
    const int64_t n = Integer();
    // A member takes at least one byte, so a count above the bytes left cannot be true.
    if (n < 0 || uint64_t(n) > B.size() - At) Bad();
    for (int64_t i = 0; i < n; ++i) p.Members.push_back(Param(ADepth + 1));
    // Taken after the members, so Value holds only this parameter's own bytes; for a bare class it
    // stays empty.
    const size_t from = At;
    if (IsRaw(p.ClassID)) {
      const int64_t size = Integer();
      if (size < 0) Bad();
      // Called for its bounds check and its step; the text it returns is dropped.
      Bytes(size_t(size));
    } else if (!IsBare(p.ClassID)) {
      SkipValue();
    }
    p.Value.assign(reinterpret_cast<const char*>(B.data() + from), At - from);
    return p;
  }

 private:
  // Texts of one byte a character are in windows-1250.
  static std::string Ansi(const std::string& AText) {
    // ASCII is the same in both encodings, so such text needs no conversion.
    bool ascii = true;
    for (char c : AText) ascii = ascii && uint8_t(c) < 0x80;
    if (ascii) return AText;
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == iconv_t(-1)) return AText;
    // A windows-1250 character takes at most three bytes in UTF-8, as the euro sign does, so the
    // output cannot run out of room.
    std::string out(AText.size() * 3, '\0');
    char* in = const_cast<char*>(AText.data());
    size_t inLeft = AText.size(), outLeft = out.size();
    char* o = out.data();
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1)) Bad();
    // outLeft is the unused room: the single byte E1 gets 3 bytes, uses 2, and the text is cut to
    // 2.
    out.resize(out.size() - outLeft);
    return out;
  }
};

void PutLittle(std::string& AOut, uint64_t AValue, int ABytes) {
  for (int i = 0; i < ABytes; ++i) AOut += char(uint8_t(AValue >> (8 * i)));
}

// The smallest of the three forms, as the module writes integers.
void PutInteger(std::string& AOut, int32_t AValue) {
  // 127 is written as 02 7F, while 128 needs the next form and becomes 03 80 00.
  if (AValue >= -128 && AValue <= 127) {
    AOut += char(vaInt8);
    PutLittle(AOut, uint64_t(uint8_t(int8_t(AValue))), 1);
  } else if (AValue >= -32768 && AValue <= 32767) {
    AOut += char(vaInt16);
    PutLittle(AOut, uint64_t(uint16_t(int16_t(AValue))), 2);
  } else {
    AOut += char(vaInt32);
    PutLittle(AOut, uint64_t(uint32_t(AValue)), 4);
  }
}

// As the module writes a text: one byte of length for a short ASCII text,
// four for a longer one or one in UTF-8; UTF-16 where UTF-8 would not be
// shorter (and for the empty text).
void PutString(std::string& AOut, const std::string& AUTF8) {
  // "Kód" has 3 units and 4 bytes; 4 < 6, so it goes out as UTF-8. "á" alone has 1 unit and 2
  // bytes, which is not shorter, so it goes out as UTF-16.
  const std::u16string units = FromUTF8(AUTF8);
  const size_t c = units.size(), b = AUTF8.size();
  if (c > 0 && b < 2 * c) {
    bool high = false;
    for (char ch : AUTF8) high = high || uint8_t(ch) > 0x7F;
    if (high || b > 255) {
      AOut += char(high ? vaUTF8String : vaLString);
      PutLittle(AOut, b, 4);
    } else {
      AOut += char(vaString);
      PutLittle(AOut, b, 1);
    }
    AOut += AUTF8;
    return;
  }
  AOut += char(vaWString);
  PutLittle(AOut, c, 4);
  for (char16_t u : units) PutLittle(AOut, u, 2);
}

// Value is appended untouched, so it must already carry its tag, or its byte count for a raw
// class.
void PutParam(std::string& AOut, const TParam& AParam) {
  PutInteger(AOut, AParam.ClassID);
  PutString(AOut, AParam.Name);
  AOut += char(AParam.Kind);
  PutInteger(AOut, int32_t(AParam.Members.size()));
  for (const TParam& m : AParam.Members) PutParam(AOut, m);
  AOut += AParam.Value;
}

// Folds only A to Z, independent of the locale; bytes of non-ASCII letters must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

bool TParam::Text(std::string& AText) const {
  // A list has no value bytes, and bytes[0] below needs at least one.
  if (Value.empty()) return false;
  const std::vector<uint8_t> bytes(Value.begin(), Value.end());
  TReader r(bytes);
  // Reading a blob only measured the value, so its characters are first decoded here and can still
  // fail. AText is then left unchanged.
  try {
    switch (bytes[0]) {
      case vaFalse: AText = "N"; return true;
      case vaTrue: AText = "A"; return true;
      case vaInt8: case vaInt16: case vaInt32: case vaInt64: AText = std::to_string(r.Integer()); return true;
      case vaString: case vaLString: case vaUTF8String: case vaWString: AText = r.String(); return true;
      default: return false;
    }
  } catch (const TBadBlob&) {
    return false;
  }
}

namespace {
TParam Made(int32_t AClass, const std::string& AName, std::string AValue) {
  TParam p;
  p.ClassID = AClass;
  p.Name = AName;
  p.Value = std::move(AValue);
  return p;
}
}  // namespace

TParam TParam::OfString(const std::string& AName, const std::string& AText) {
  std::string v;
  PutString(v, AText);
  return Made(kString, AName, std::move(v));
}

TParam TParam::OfInteger(const std::string& AName, int32_t AValue) {
  std::string v;
  PutInteger(v, AValue);
  return Made(kInteger, AName, std::move(v));
}

TParam TParam::OfBoolean(const std::string& AName, bool AValue) {
  // A Boolean is its tag alone, with no payload.
  return Made(kBoolean, AName, std::string(1, char(AValue ? vaTrue : vaFalse)));
}

// The default TParam is an empty list, so a new blob can be filled with Put straight away.
TParam Read(const std::vector<uint8_t>& ABytes) {
  // Fewer than two bytes are no settings at all, as the module reads them.
  if (ABytes.size() < 2) return TParam{};
  TReader r(ABytes);
  TParam root = r.Param(0);
  // The root must use up every byte; even one trailing byte makes the blob bad.
  if (root.ClassID != kList || r.At != ABytes.size()) TReader::Bad();
  return root;
}

// Even an empty, unnamed list gives 10 bytes: 2 for the class, 5 for the name, 1 for the kind and
// 2 for the count.
std::vector<uint8_t> Write(const TParam& ARoot) {
  std::string out;
  PutParam(out, ARoot);
  return std::vector<uint8_t>(out.begin(), out.end());
}

// Looks at direct members only and returns the first match. The pointer leads into ARoot.Members,
// so a later Put or Remove can invalidate it.
const TParam* Find(const TParam& ARoot, const std::string& AName) {
  for (const TParam& m : ARoot.Members)
    if (SameName(m.Name, AName)) return &m;
  return nullptr;
}

// The whole parameter is replaced, class and kind included, but keeps its place in the order. Of
// duplicate names only the first is replaced, whereas Remove drops them all.
void Put(TParam& ARoot, TParam AParam) {
  for (TParam& m : ARoot.Members)
    if (SameName(m.Name, AParam.Name)) {
      m = std::move(AParam);
      return;
    }
  ARoot.Members.push_back(std::move(AParam));
}

void Remove(TParam& ARoot, const std::string& AName) {
  std::vector<TParam> kept;
  for (TParam& m : ARoot.Members)
    if (!SameName(m.Name, AName)) kept.push_back(std::move(m));
  ARoot.Members = std::move(kept);
}

std::u16string FromUTF8(const std::string& AText) {
  std::u16string r;
  for (size_t i = 0; i < AText.size();) {
    const uint8_t c = uint8_t(AText[i]);
    // Stands unless a branch below matches: a stray or cut-off sequence yields U+FFFD and advances
    // one byte, so the loop always ends.
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < AText.size()) {
      // C3 B3 gives (3 << 6) | 0x33 = 0xF3, the letter "ó".
      cp = ((c & 0x1Fu) << 6) | (uint8_t(AText[i + 1]) & 0x3Fu);
      n = 2;
    } else if ((c >> 4) == 14 && i + 2 < AText.size()) {
      cp = ((c & 0x0Fu) << 12) | ((uint8_t(AText[i + 1]) & 0x3Fu) << 6) | (uint8_t(AText[i + 2]) & 0x3Fu);
      n = 3;
    } else if ((c >> 3) == 30 && i + 3 < AText.size()) {
      cp = ((c & 0x07u) << 18) | ((uint8_t(AText[i + 1]) & 0x3Fu) << 12) | ((uint8_t(AText[i + 2]) & 0x3Fu) << 6) |
           (uint8_t(AText[i + 3]) & 0x3Fu);
      n = 4;
    }
    i += n;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      r += char16_t(0xD800 + (cp >> 10));
      r += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      r += char16_t(cp);
    }
  }
  return r;
}

std::string ToUTF8(const std::u16string& AText) {
  std::string r;
  for (size_t i = 0; i < AText.size(); ++i) {
    uint32_t cp = AText[i];
    // A high unit followed by a low one is joined, and the second is consumed by the ++i: D83D
    // DE00 becomes U+1F600. A surrogate without its partner becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (AText[++i] - 0xDC00);
    else if (cp >= 0xD800 && cp <= 0xDFFF)
      cp = 0xFFFD;
    if (cp < 0x80) {
      r += char(cp);
    } else if (cp < 0x800) {
      r += char(0xC0 | (cp >> 6));
      r += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      r += char(0xE0 | (cp >> 12));
      r += char(0x80 | ((cp >> 6) & 0x3F));
      r += char(0x80 | (cp & 0x3F));
    } else {
      r += char(0xF0 | (cp >> 18));
      r += char(0x80 | ((cp >> 12) & 0x3F));
      r += char(0x80 | ((cp >> 6) & 0x3F));
      r += char(0x80 | (cp & 0x3F));
    }
  }
  return r;
}

}  // namespace hbdblob
