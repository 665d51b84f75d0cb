/*
 * Converts text between UTF-16 strings and the bytes of a code page. A number or name is looked up
 * in one constant table, and the row's kind decides which converter class is built: plain code for
 * UTF-8 and UTF-16, lookup tables for single-byte pages, the system's iconv for the rest. The
 * public conversion calls end in two virtual methods, DoGetBytes and DoGetChars, which append to
 * the output they are given. Tables and shared encodings are cached under separate mutexes, and an
 * atomic number holds the default code page for ANSI text.
 */
#include "Encoding.h"

#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Create picks the converter class by this value. kMulti also serves UTF-32 and 1255, because in
// effect it means "leave it to iconv on each call".
enum TKindOfCodePage { kSingle, kMulti, kUTF8, kUTF16LE, kUTF16BE };

// Rows live in a constant array for the whole run, so encodings keep plain references to them. A
// name is found through Iconv, MIME or Aliases, but only Iconv goes to the converter and only MIME
// is reported to callers.
struct TCodePageInfo {
  int CodePage;
  const char* Iconv;    // the converter's name
  const char* MIME;     // the name in XML declarations
  const char* Aliases;  // further names, "|"-separated
  TKindOfCodePage Kind;
};

// The code pages the platform knows. Single-byte ones are converted through
// tables built once per process from the system converter.
const TCodePageInfo kCodePages[] = {
    {1200, "UTF-16LE", "utf-16", "utf-16le|unicode|ucs-2", kUTF16LE},
    {1201, "UTF-16BE", "unicodeFFFE", "utf-16be", kUTF16BE},
    {65001, "UTF-8", "utf-8", "utf8", kUTF8},
    {12000, "UTF-32LE", "utf-32", "utf-32le", kMulti},
    {12001, "UTF-32BE", "utf-32BE", "", kMulti},
    {20127, "ASCII", "us-ascii", "ascii|ansi_x3.4-1968|iso646-us", kSingle},
    {437, "CP437", "IBM437", "cp437|437", kSingle},
    {850, "CP850", "ibm850", "cp850|850", kSingle},
    {852, "CP852", "ibm852", "cp852|852", kSingle},
    {866, "CP866", "cp866", "ibm866", kSingle},
    {874, "CP874", "windows-874", "cp874", kSingle},
    {932, "CP932", "shift_jis", "cp932|sjis", kMulti},
    {936, "CP936", "gb2312", "gbk|cp936", kMulti},
    {949, "CP949", "ks_c_5601-1987", "cp949", kMulti},
    {950, "CP950", "big5", "cp950", kMulti},
    {1250, "CP1250", "windows-1250", "cp1250|x-cp1250", kSingle},
    {1251, "CP1251", "windows-1251", "cp1251|x-cp1251", kSingle},
    {1252, "CP1252", "windows-1252", "cp1252|x-ansi", kSingle},
    {1253, "CP1253", "windows-1253", "cp1253", kSingle},
    {1254, "CP1254", "windows-1254", "cp1254", kSingle},
    {1255, "CP1255", "windows-1255", "cp1255", kMulti},
    {1256, "CP1256", "windows-1256", "cp1256", kSingle},
    {1257, "CP1257", "windows-1257", "cp1257", kSingle},
    {1258, "CP1258", "windows-1258", "cp1258", kMulti},
    {10029, "MAC-CENTRALEUROPE", "x-mac-ce", "", kSingle},
    {20866, "KOI8-R", "koi8-r", "", kSingle},
    {21866, "KOI8-U", "koi8-u", "", kSingle},
    {28591, "ISO-8859-1", "iso-8859-1", "latin1|l1", kSingle},
    {28592, "ISO-8859-2", "iso-8859-2", "latin2|l2", kSingle},
    {28593, "ISO-8859-3", "iso-8859-3", "", kSingle},
    {28594, "ISO-8859-4", "iso-8859-4", "", kSingle},
    {28595, "ISO-8859-5", "iso-8859-5", "", kSingle},
    {28596, "ISO-8859-6", "iso-8859-6", "", kSingle},
    {28597, "ISO-8859-7", "iso-8859-7", "", kSingle},
    {28598, "ISO-8859-8", "iso-8859-8", "", kSingle},
    {28599, "ISO-8859-9", "iso-8859-9", "latin5", kSingle},
    {28603, "ISO-8859-13", "iso-8859-13", "", kSingle},
    {28605, "ISO-8859-15", "iso-8859-15", "latin9", kSingle},
};

const TCodePageInfo* FindCodePage(int cp) {
  for (const auto& i : kCodePages)
    if (i.CodePage == cp) return &i;
  return nullptr;
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Rows are tried in table order and the first hit wins, so a name entered in two rows would give
// the upper one. For "L2" the 28592 row fails on both full names, then on "latin2", and matches on
// "l2".
const TCodePageInfo* FindName(std::string_view name) {
  for (const auto& i : kCodePages) {
    if (SameAscii(name, i.Iconv) || SameAscii(name, i.MIME)) return &i;
    std::string_view rest = i.Aliases;
    while (!rest.empty()) {
      size_t bar = rest.find('|');
      if (SameAscii(name, rest.substr(0, bar))) return &i;
      if (bar == std::string_view::npos) break;
      rest = rest.substr(bar + 1);
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------

class TNamedEncoding : public TEncoding {
 public:
  explicit TNamedEncoding(const TCodePageInfo& info) : FInfo(info) {}
  int GetCodePage() const override { return FInfo.CodePage; }
  UnicodeString GetEncodingName() const override {
    return IntToStr(FInfo.CodePage) + u"  (" + AsciiToString(FInfo.MIME) + u")";
  }
  UnicodeString GetMIMEName() const override { return AsciiToString(FInfo.MIME); }

 protected:
  const TCodePageInfo& FInfo;
};

// One class for both byte orders, told apart by FBig. Code units are copied as they are, lone
// surrogates included, so encoding never has to replace anything.
class TUTF16Encoding : public TNamedEncoding {
 public:
  explicit TUTF16Encoding(const TCodePageInfo& info) : TNamedEncoding(info) {
    FBig = info.Kind == kUTF16BE;
    FMaxCharSize = 4;
  }
  TBytes GetPreamble() const override { return FBig ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
  size_t GetByteCount(StringView s) const override { return s.size() * 2; }
  // Rounds up because a leftover odd byte still decodes to one U+FFFD: 5 bytes make 2 characters
  // and the mark, (5 + 1) / 2 = 3.
  size_t GetCharCount(const uint8_t*, size_t n) const override { return (n + 1) / 2; }
  size_t GetMaxByteCount(size_t n) const override { return (n + 1) * 2; }
  size_t GetMaxCharCount(size_t n) const override { return n / 2 + n % 2 + 1; }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUTF16Encoding>(FInfo); }

 protected:
  bool DoGetBytes(StringView s, TBytes& out) const override {
    // Writing starts behind what the caller already has in out; AppendBytes relies on this.
    size_t at = out.size();
    out.resize(at + s.size() * 2);
    uint8_t* o = out.data() + at;
    if (FBig) {
      for (Char c : s) {
        *o++ = static_cast<uint8_t>(c >> 8);
        *o++ = static_cast<uint8_t>(c & 0xFF);
      }
    } else {
      for (Char c : s) {
        *o++ = static_cast<uint8_t>(c & 0xFF);
        *o++ = static_cast<uint8_t>(c >> 8);
      }
    }
    return false;
  }
  void DoGetChars(const uint8_t* p, size_t n, UnicodeString& out) const override {
    out.reserve(out.size() + n / 2 + 1);
    for (size_t i = 0; i + 1 < n; i += 2)
      out.push_back(FBig ? static_cast<Char>(p[i] << 8 | p[i + 1]) : static_cast<Char>(p[i + 1] << 8 | p[i]));
    if (n % 2) out.push_back(0xFFFD);
  }

 private:
  bool FBig = false;
};

class TUTF8Encoding : public TNamedEncoding {
 public:
  explicit TUTF8Encoding(const TCodePageInfo& info) : TNamedEncoding(info) { FMaxCharSize = 4; }
  TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
  size_t GetMaxByteCount(size_t n) const override { return (n + 1) * 3; }
  size_t GetMaxCharCount(size_t n) const override { return n + 1; }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUTF8Encoding>(FInfo); }

 protected:
  // One pass (a whole order file goes through here): room for a byte a
  // character is made first, as ASCII text needs, and eight ASCII
  // characters are copied at a time; from the first wider character on the
  // room is made for the most the rest can take (three bytes a character)
  // and cut to what was written at the end.
  static bool AsciiOctet(const Char* p) {
    uint64_t a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + 4, sizeof b);
    // Each 16-bit lane is tested for bits above 0x7F, all eight characters in one go: U+00E9 &
    // 0xFF80 leaves 0x80, so the octet is refused.
    return ((a | b) & 0xFF80FF80FF80FF80ull) == 0;
  }
  // The exact UTF-8 length of a text, so that a long one is never given
  // room for three bytes a character (a pair of surrogates makes four, a
  // lone one U+FFFD).
  static size_t Utf8Length(const Char* p, size_t n) {
    // Must count exactly as the loop in DoGetBytes writes, since that loop stores through a bare
    // pointer with no bounds check. A change to one needs the same change in the other.
    size_t length = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = p[i];
      if (c < 0x80) {
        ++length;
      } else if (c < 0x800) {
        length += 2;
      } else if (c <= 0xDBFF && c >= 0xD800 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
        length += 4;
        ++i;
      } else {
        length += 3;
      }
    }
    return length;
  }
  bool DoGetBytes(StringView s, TBytes& out) const override {
    const size_t n = s.size();
    const Char* p = s.data();
    const size_t at = out.size();
    out.resize(at + n);
    uint8_t* o = out.data() + at;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time where the processor packs them.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    while (i + 16 <= n) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
      const __m128i wide = _mm_and_si128(_mm_or_si128(a, b), high);
      // The test must come before the packing: _mm_packus_epi16 saturates and would turn a wider
      // character into a wrong byte.
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
      o += 16;
      i += 16;
    }
#endif
    while (i + 8 <= n && AsciiOctet(p + i)) {
      for (int k = 0; k < 8; ++k) o[k] = static_cast<uint8_t>(p[i + k]);
      o += 8;
      i += 8;
    }
    while (i < n && p[i] < 0x80) *o++ = static_cast<uint8_t>(p[i++]);
    if (i == n) return false;
    const size_t written = static_cast<size_t>(o - out.data());
    // Keeps the ASCII bytes written so far and adds exact room for the rest. With out empty at
    // first, "ab" and a euro sign have 2 bytes written and 3 to come, so the size becomes 5.
    out.resize(written + Utf8Length(p + i, n - i));
    // The resize may have moved the buffer, so the old o is no longer valid.
    o = out.data() + written;
    bool replaced = false;
    for (; i < n; ++i) {
      uint32_t c = p[i];
      if (c < 0x80) {
        *o++ = static_cast<uint8_t>(c);
        continue;
      }
      if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
          // Joins the pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600, which the four-byte branch writes as F0 9F 98 80.
          c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
          ++i;
        } else {
          c = 0xFFFD;  // a lone surrogate has no UTF-8 form
          replaced = true;
        }
      }
      if (c < 0x800) {
        *o++ = static_cast<uint8_t>(0xC0 | c >> 6);
        *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        *o++ = static_cast<uint8_t>(0xE0 | c >> 12);
        *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      } else {
        *o++ = static_cast<uint8_t>(0xF0 | c >> 18);
        *o++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return replaced;
  }
  void DoGetChars(const uint8_t* p, size_t n, UnicodeString& out) const override {
    // A whole file is decoded at once: no second copy of its text.
    if (out.empty())
      out = UTF8ToString(std::string_view(reinterpret_cast<const char*>(p), n));
    else
      out += UTF8ToString(std::string_view(reinterpret_cast<const char*>(p), n));
  }
};

// Converter handle closed on every path.
struct TIconv {
  iconv_t cd;
  TIconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~TIconv() {
    if (ok()) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
  // A copy would close the same handle twice.
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
};

// Decode and encode tables of a single-byte code page.
struct TSingleByteTable {
  Char Decode[256];
  // Indexed by the whole range of Char, so lookups need no bounds check. At two bytes an entry
  // this takes 128 KB, so the encodings of one page share a table through TableOf.
  uint16_t Encode[65536];  // 0xFFFF: not representable
  bool AsciiAsItself = false;  // bytes below 0x80 decode to themselves
};

// Asks iconv about each byte alone and derives the reverse table from the answers. Null means the
// system has no converter under this name.
std::shared_ptr<const TSingleByteTable> BuildTable(const TCodePageInfo& info) {
  TIconv cv("UTF-16LE", info.Iconv);
  if (!cv.ok()) return nullptr;
  auto t = std::make_shared<TSingleByteTable>();
  for (auto& e : t->Encode) e = 0xFFFF;
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char outb[8];
    char* ip = &in;
    char* op = outb;
    size_t il = 1, ol = sizeof outb;
    // Puts the converter back to its initial state, so a byte that failed or was held back does
    // not affect the next.
    iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    // An undefined byte of the C1 range keeps its value (a control
    // character, so it round-trips); above it, it would read as a letter.
    Char c = b < 0xA0 ? static_cast<Char>(b) : Char(0xFFFD);
    if (iconv(cv.cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && op - outb == 2)
      c = static_cast<Char>(static_cast<uint8_t>(outb[0]) | static_cast<uint8_t>(outb[1]) << 8);
    t->Decode[b] = c;
  }
  // When two bytes decode to the same character the lower byte wins, because only a free entry is
  // filled. U+FFFD gets no entry, so it encodes as "?".
  for (int b = 0; b < 256; ++b)
    if (t->Decode[b] != 0xFFFD && t->Encode[t->Decode[b]] == 0xFFFF) t->Encode[t->Decode[b]] = static_cast<uint16_t>(b);
  t->AsciiAsItself = true;
  // DoGetChars may widen bytes without the table only if this holds for all 128 of them.
  for (int b = 0; b < 0x80; ++b)
    if (t->Decode[b] != b) t->AsciiAsItself = false;
  return t;
}

std::shared_ptr<const TSingleByteTable> TableOf(const TCodePageInfo& info) {
  static std::mutex lock;
  static std::map<int, std::shared_ptr<const TSingleByteTable>> tables;
  // The lock stays held while the table is built, so two threads never build the same one. A
  // failed build leaves the slot null and the next call tries again.
  std::lock_guard<std::mutex> g(lock);
  auto& slot = tables[info.CodePage];
  if (!slot) slot = BuildTable(info);
  return slot;
}

// One byte stands for one UTF-16 unit in both directions, so the counts need no conversion. A
// surrogate pair therefore becomes two question marks.
class TSingleByteEncoding : public TNamedEncoding {
 public:
  TSingleByteEncoding(const TCodePageInfo& info, std::shared_ptr<const TSingleByteTable> t)
      : TNamedEncoding(info), FTable(std::move(t)) {
    FIsSingleByte = true;
  }
  size_t GetByteCount(StringView s) const override { return s.size(); }
  size_t GetCharCount(const uint8_t*, size_t n) const override { return n; }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TSingleByteEncoding>(FInfo, FTable); }

 protected:
  bool DoGetBytes(StringView s, TBytes& out) const override {
    bool replaced = false;
    size_t at = out.size();
    out.resize(at + s.size());
    uint8_t* o = out.data() + at;
    const uint16_t* enc = FTable->Encode;
    for (Char c : s) {
      uint16_t b = enc[c];
      if (b == 0xFFFF) {
        b = '?';
        replaced = true;
      }
      *o++ = static_cast<uint8_t>(b);
    }
    return replaced;
  }
  void DoGetChars(const uint8_t* p, size_t n, UnicodeString& out) const override {
    size_t at = out.size();
    out.resize(at + n);
    Char* o = out.data() + at;
    const Char* decode = FTable->Decode;
    size_t i = 0;
    // Most text is plain ASCII: such runs of sixteen bytes are widened as
    // they are, without the table.
    if (FTable->AsciiAsItself)
      for (; i + 16 <= n; i += 16) {
        uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, p + i + 8, 8);
        if (((a | b) & 0x8080808080808080ull) != 0) {
          // A mixed block goes through the table, and the loop then tries the fast way again with
          // the next sixteen.
          for (size_t k = i; k < i + 16; ++k) o[k] = decode[p[k]];
          continue;
        }
        Char wide[16];
        for (size_t k = 0; k < 16; ++k) wide[k] = p[i + k];
        std::memcpy(o + i, wide, sizeof wide);
      }
    for (; i < n; ++i) o[i] = decode[p[i]];
  }

 private:
  std::shared_ptr<const TSingleByteTable> FTable;
};

// Multi-byte code pages through the system converter, opened per call so
// that one object may be used from several threads.
class TIconvEncoding : public TNamedEncoding {
 public:
  explicit TIconvEncoding(const TCodePageInfo& info) : TNamedEncoding(info) { FMaxCharSize = 4; }
  size_t GetMaxByteCount(size_t n) const override { return (n + 1) * 4; }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TIconvEncoding>(FInfo); }

 protected:
  bool DoGetBytes(StringView s, TBytes& out) const override {
    TIconv cv(FInfo.Iconv, "UTF-16LE");
    if (!cv.ok()) throw EEncodingError(u"Code page " + IntToStr(FInfo.CodePage) + u" is not supported");
    bool replaced = false;
    TBytes question;
    {
      // The replacement is itself converted, because its bytes depend on the target: in UTF-32LE
      // the "?" is 3F 00 00 00. Should that fail, question stays empty and a bad character is
      // dropped, though replaced is still set.
      char q[2] = {'?', 0};
      char* ip = q;
      size_t il = 2;
      char ob[16];
      char* op = ob;
      size_t ol = sizeof ob;
      if (iconv(cv.cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1)) question.assign(ob, op);
      iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    // The string's memory is handed over as UTF-16LE, which holds on a little-endian machine. The
    // const_cast serves only iconv's signature; the input is not written to.
    const char* base = reinterpret_cast<const char*>(s.data());
    char* ip = const_cast<char*>(base);
    size_t il = s.size() * 2;
    std::vector<char> buf(s.size() * 4 + 16);
    while (true) {
      char* op = buf.data();
      size_t ol = buf.size();
      size_t r = il ? iconv(cv.cd, &ip, &il, &op, &ol) : iconv(cv.cd, nullptr, nullptr, &op, &ol);
      // Output is taken over before the result is looked at, because iconv may convert a good part
      // of the text and only then stop with an error.
      out.insert(out.end(), buf.data(), op);
      if (r != static_cast<size_t>(-1)) {
        // The end needs one more turn: with no input left, iconv is called to write out what it
        // still holds, and the null ip marks that this turn has been arranged.
        if (il == 0 && ip != nullptr) {
          ip = nullptr;  // flush the shift state
          continue;
        }
        if (il == 0) break;
      } else if (errno == E2BIG) {
        continue;
      } else {
        // Not representable (or a lone surrogate): one "?" for the character.
        size_t skip = 2;
        // A valid pair is one character and is skipped whole, giving one "?"; skipping 2 bytes
        // would leave its low half to fail again and give a second.
        if (il >= 4) {
          Char c = *reinterpret_cast<const Char*>(ip);
          Char d = *reinterpret_cast<const Char*>(ip + 2);
          if (c >= 0xD800 && c <= 0xDBFF && d >= 0xDC00 && d <= 0xDFFF) skip = 4;
        }
        if (skip > il) skip = il;
        ip += skip;
        il -= skip;
        out.insert(out.end(), question.begin(), question.end());
        replaced = true;
        if (il == 0) {
          ip = nullptr;
          char* fp = buf.data();
          size_t fl = buf.size();
          iconv(cv.cd, nullptr, nullptr, &fp, &fl);
          out.insert(out.end(), buf.data(), fp);
          break;
        }
      }
    }
    return replaced;
  }
  void DoGetChars(const uint8_t* p, size_t n, UnicodeString& out) const override {
    TIconv cv("UTF-16LE", FInfo.Iconv);
    if (!cv.ok()) throw EEncodingError(u"Code page " + IntToStr(FInfo.CodePage) + u" is not supported");
    char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
    size_t il = n;
    std::vector<Char> buf(n + 16);
    while (il > 0) {
      char* op = reinterpret_cast<char*>(buf.data());
      size_t ol = buf.size() * 2;
      size_t r = iconv(cv.cd, &ip, &il, &op, &ol);
      out.append(buf.data(), (op - reinterpret_cast<char*>(buf.data())) / 2);
      // Decoding resumes one byte further on, with the state reset, so a damaged sequence may
      // yield several U+FFFD before good text is found again. A character cut off at the end of
      // the input comes here too.
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        out.push_back(0xFFFD);  // a byte that starts no character of the code page
        ++ip;
        --il;
        iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
  }
};

std::unique_ptr<TEncoding> Create(const TCodePageInfo& info) {
  switch (info.Kind) {
    case kUTF8:
      return std::make_unique<TUTF8Encoding>(info);
    case kUTF16LE:
    case kUTF16BE:
      return std::make_unique<TUTF16Encoding>(info);
    case kSingle:
      if (auto t = TableOf(info)) return std::make_unique<TSingleByteEncoding>(info, std::move(t));
      break;
    case kMulti: {
      TIconv probe(info.Iconv, "UTF-16LE");
      if (probe.ok()) return std::make_unique<TIconvEncoding>(info);
      break;
    }
  }
  return nullptr;
}

std::atomic<int> gDefaultCodePage{1250};

}  // namespace

// ---------------------------------------------------------------------------

TBytes TEncoding::GetBytes(StringView s) const {
  TBytes out;
  // The replaced flag is dropped: a caller who must know about lost characters needs the overload
  // with replaced, or AppendBytes.
  DoGetBytes(s, out);
  return out;
}

bool TEncoding::AppendBytes(StringView s, TBytes& out) const { return DoGetBytes(s, out); }

TBytes TEncoding::GetBytes(StringView s, bool& replaced) const {
  TBytes out;
  replaced = DoGetBytes(s, out);
  return out;
}

UnicodeString TEncoding::GetString(const uint8_t* bytes, size_t count) const {
  UnicodeString out;
  // An empty input skips the converter, so a null pointer with count 0 is accepted.
  if (count) DoGetChars(bytes, count, out);
  return out;
}

UnicodeString TEncoding::GetString(const TBytes& bytes) const { return GetString(bytes.data(), bytes.size()); }

UnicodeString TEncoding::GetString(const TBytes& bytes, size_t index, size_t count) const {
  // Subtracting instead of adding index + count avoids overflow. With 10 bytes, index 4 and count
  // 7 throw because 7 > 6, while index 10 with count 0 is allowed and gives an empty string.
  if (index > bytes.size() || count > bytes.size() - index)
    throw EArgumentOutOfRangeException(u"Argument out of range");
  return GetString(bytes.data() + index, count);
}

// Counts by converting the whole text and throwing the bytes away; classes with a fixed ratio
// override it.
size_t TEncoding::GetByteCount(StringView s) const { return GetBytes(s).size(); }

size_t TEncoding::GetCharCount(const uint8_t* bytes, size_t count) const { return GetString(bytes, count).size(); }

std::unique_ptr<TEncoding> TEncoding::GetEncoding(int codePage) {
  const TCodePageInfo* info = FindCodePage(codePage);
  std::unique_ptr<TEncoding> e = info ? Create(*info) : nullptr;
  if (!e) throw EEncodingError(u"Code page " + IntToStr(codePage) + u" is not supported");
  return e;
}

std::unique_ptr<TEncoding> TEncoding::GetEncoding(StringView name) {
  const TCodePageInfo* info = FindName(StringToUTF8(Trim(name)));
  std::unique_ptr<TEncoding> e = info ? Create(*info) : nullptr;
  if (!e) throw EEncodingError(u"Encoding \"" + UnicodeString(name) + u"\" is not supported");
  return e;
}

bool TEncoding::IsCodePageSupported(int codePage) {
  const TCodePageInfo* info = FindCodePage(codePage);
  return info && (info->Kind != kSingle || TableOf(*info));
}

// The returned reference stays valid because entries are never removed and the map holds pointers.
// GetEncoding runs under this lock and may take the one in TableOf, so TableOf must never call
// back here. A failure throws and leaves an empty slot, so a later call tries again.
TEncoding& TEncoding::Shared(int codePage) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<TEncoding>> shared;
  std::lock_guard<std::mutex> g(lock);
  auto& slot = shared[codePage];
  if (!slot) slot = GetEncoding(codePage);
  return *slot;
}

TEncoding& TEncoding::ASCII() {
  static TEncoding& e = Shared(20127);
  return e;
}
TEncoding& TEncoding::Unicode() {
  static TEncoding& e = Shared(1200);
  return e;
}
TEncoding& TEncoding::BigEndianUnicode() {
  static TEncoding& e = Shared(1201);
  return e;
}
TEncoding& TEncoding::UTF8() {
  static TEncoding& e = Shared(65001);
  return e;
}
// No static reference here, unlike the fixed ones above: the default can change while the program
// runs.
TEncoding& TEncoding::Default() { return Shared(DefaultSystemCodePage()); }

// Goes through UTF-16, and no preamble is added or removed on the way.
TBytes TEncoding::Convert(const TEncoding& source, const TEncoding& destination, const TBytes& bytes) {
  return destination.GetBytes(source.GetString(bytes));
}

TBytes TEncoding::Convert(const TEncoding& source, const TEncoding& destination, const TBytes& bytes,
                          bool& replaced) {
  // replaced speaks only of the encoding step. Where a source byte was decoded as U+FFFD, UTF-8
  // can write that and the flag stays false, while a single-byte page turns it into "?" and sets
  // the flag.
  return destination.GetBytes(source.GetString(bytes), replaced);
}

int DefaultSystemCodePage() { return gDefaultCodePage.load(std::memory_order_relaxed); }
// The number is not checked here; an unsupported one shows at the next Default(), which throws.
// References got earlier from Default() keep their old page.
void SetDefaultSystemCodePage(int codePage) { gDefaultCodePage.store(codePage, std::memory_order_relaxed); }

AnsiString UnicodeToAnsi(StringView s) {
  TBytes b = TEncoding::Default().GetBytes(s);
  return AnsiString(b.begin(), b.end());
}

namespace {
// Code pages whose first 128 bytes are ASCII: a text of only such bytes
// reads the same in each of them, without the code page's tables (which
// are built at the encoding's first use; the start reads its style and
// colour files, all ASCII, as ANSI). Not 1258: the system's converter of
// it holds a text's last letter back for a mark that may follow.
bool AsciiCompatible(int codePage) {
  // A page left out merely takes the slower way through its encoding; a page wrongly let in would
  // be misread, so add one only if its lower half is ASCII.
  return (codePage >= 1250 && codePage <= 1257) || codePage == 874 || codePage == 20127 || codePage == 65001 ||
         (codePage >= 28591 && codePage <= 28599);
}
}  // namespace

UnicodeString AnsiToUnicode(std::string_view s) {
  // An empty text passes too, as all_of is true for no elements. With all bytes below 0x80,
  // widening them one by one gives the right characters whether char is signed or not.
  if (AsciiCompatible(DefaultSystemCodePage()) &&
      std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return UnicodeString(s.begin(), s.end());
  return TEncoding::Default().GetString(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
