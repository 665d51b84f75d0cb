/*
 * Converts the contents of bank files between code pages and picks the page from the settings.
 * Conversions pass through UTF-16 text: Decode reads the source bytes, Encode writes the
 * destination bytes, and ConvertBytes joins the two. The payment-order and bank-statement methods
 * first settle on an encoding, then convert from or to UTF-16, and hand the bytes back untouched
 * when that encoding is UTF-16 itself. No state outlives a call; each iconv descriptor belongs to
 * one conversion.
 */
#include "uHBDEncoding.h"

#include <iconv.h>

#include <cerrno>

#include "StringList.h"

// Indexed by the ordinal of TZvHBDEncoding, as is kMemberNames, so both tables must keep the order
// of the enumeration. Page 895 has no name in IconvName, so converting non-empty content from or
// to it raises EEncodingError.
const int HBDEncodingCodePages[HBDEncodingCount] = {1250, 65001, 28592, 852, 895, 1200};

namespace {

const char16_t* const kMemberNames[HBDEncodingCount] = {u"hbdWINDOWS_1250", u"hbdUTF_8", u"hbdISO_8859_2",
                                                        u"hbdCP_852",       u"hbdCP_895", u"hbdUTF_16"};

const char* IconvName(int codePage) {
  switch (codePage) {
    case 1250: return "WINDOWS-1250";
    case 65001: return "UTF-8";
    case 28592: return "ISO-8859-2";
    case 852: return "CP852";
    case 1200: return "UTF-16LE";
    default: return nullptr;
  }
}

[[noreturn]] void RaiseNoEncoding(int codePage, const char* why) {
  throw EEncodingError(
      Format(u"Není možné vytvořit třídu pro kódovou stránku %d. [%s]", {codePage, AsciiToString(why)}));
}

// Owns one iconv descriptor and closes it on every way out, exceptions included. Copying is
// deleted because two owners would close the same descriptor twice.
class TIconv {
 public:
  TIconv(const char* to, const char* from, int codePage) : FCd(iconv_open(to, from)) {
    // iconv_open reports failure as (iconv_t)-1, not as null. Throwing here also means the
    // destructor does not run, so the invalid value is never closed.
    if (FCd == reinterpret_cast<iconv_t>(-1)) RaiseNoEncoding(codePage, std::strerror(errno));
  }
  ~TIconv() { iconv_close(FCd); }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  iconv_t Get() const { return FCd; }

 private:
  iconv_t FCd;
};

// Text of bytes in a code page; invalid sequences become U+FFFD.
UnicodeString Decode(const TBytes& b, int codePage) {
  // UTF-16LE is put together by hand, low byte first: 41 01 gives U+0141. An odd last byte becomes
  // one U+FFFD, so 5 bytes give 3 characters.
  if (codePage == 1200) {
    UnicodeString r(b.size() / 2, 0);
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<Char>(b[2 * i] | (b[2 * i + 1] << 8));
    if (b.size() % 2) r.push_back(u'\uFFFD');
    return r;
  }
  const char* name = IconvName(codePage);
  if (!name) RaiseNoEncoding(codePage, "unsupported code page");
  TIconv cd("UTF-16LE", name, codePage);
  UnicodeString r;
  r.reserve(b.size());
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(b.data()));
  size_t inLeft = b.size();
  char16_t buf[512];
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof(buf);
    size_t rc = iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
    // Append what was produced before looking at the error: iconv may have converted good
    // characters ahead of the bad one. E2BIG only means that buf is full, and the loop goes on
    // with an empty one.
    r.append(buf, (sizeof(buf) - outLeft) / 2);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid or truncated sequence: one replacement per bad byte.
      r.push_back(u'\uFFFD');
      ++in;
      --inLeft;
      // Puts the descriptor back in its initial state, so the bad byte does not affect how the
      // next one is read.
      iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return r;
}

// Bytes of a text in a code page; characters the page lacks become "?".
TBytes Encode(const UnicodeString& s, int codePage) {
  if (codePage == 1200) return UnicodeToBytes(s);
  const char* name = IconvName(codePage);
  if (!name) RaiseNoEncoding(codePage, "unsupported code page");
  TIconv cd(name, "UTF-16LE", codePage);
  TBytes r;
  r.reserve(s.size());
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(s.data()));
  // iconv counts bytes, hence two for each UTF-16 unit.
  size_t inLeft = s.size() * 2;
  char buf[1024];
  while (inLeft > 0) {
    char* out = buf;
    size_t outLeft = sizeof(buf);
    size_t rc = iconv(cd.Get(), &in, &inLeft, &out, &outLeft);
    r.insert(r.end(), buf, buf + (sizeof(buf) - outLeft));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip the whole character (a surrogate pair counts as one).
      size_t unit = 2;
      if (inLeft >= 4) {
        Char hi = static_cast<Char>(static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8));
        Char lo = static_cast<Char>(static_cast<uint8_t>(in[2]) | (static_cast<uint8_t>(in[3]) << 8));
        // A high surrogate followed by a low one is skipped as 4 bytes and yields a single "?"; a
        // lone surrogate takes 2.
        if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000) unit = 4;
      }
      if (unit > inLeft) unit = inLeft;
      r.push_back('?');
      in += unit;
      inLeft -= unit;
      iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return r;
}

}  // namespace

// FromOrdinal checks the range before the table is indexed. The name is the member without its
// prefix: hbdUTF_8 gives "UTF_8".
UnicodeString CFxHBDEncoding::EncodingName(TZvHBDEncoding AEncoding) {
  StringView member = kMemberNames[FromOrdinal(AEncoding)];
  ZRL_ASSERT(member.substr(0, 3) == u"hbd");
  return UnicodeString(member.substr(3));
}

void CFxHBDEncoding::FillList(TStrings& AList) {
  for (int i = 0; i < HBDEncodingCount; ++i) AList.Add(EncodingName(static_cast<TZvHBDEncoding>(i)));
}

// The gate for ordinals that come from settings or casts: a value outside 0 to HBDEncodingCount -
// 1 raises instead of reading past the tables.
TZvHBDEncoding CFxHBDEncoding::FromOrdinal(int AOrdinal) {
  if (AOrdinal < 0 || AOrdinal >= HBDEncodingCount)
    throw EArgumentOutOfRangeException(Format(u"Neznámé kódování souboru (%d).", {AOrdinal}));
  return static_cast<TZvHBDEncoding>(AOrdinal);
}

// Starts from Windows-1250. SEPACheckEncoding moves the default to UTF-8, and a set
// SEPAOrderEncoding replaces that and shuts out ExportEncoding. Otherwise ExportEncoding counts
// only while SupportEncoding is true.
TZvHBDEncoding CFxHBDEncoding::PaymentOrderEncoding(const TZvHBDEncodingSettings& ASettings) {
  TZvHBDEncoding chosen = hbdWINDOWS_1250;
  bool fixed = false;
  if (ASettings.SEPACheckEncoding) {
    chosen = hbdUTF_8;
    if (ASettings.SEPAOrderEncoding) {
      chosen = FromOrdinal(*ASettings.SEPAOrderEncoding);
      fixed = true;
    }
  }
  // The user's choice wins over the SEPA default unless the SEPA set is fixed.
  if (!fixed && ASettings.SupportEncoding.value_or(false) && ASettings.ExportEncoding)
    chosen = FromOrdinal(*ASettings.ExportEncoding);
  return chosen;
}

TZvHBDEncoding CFxHBDEncoding::BankStatementEncoding(const TZvHBDEncodingSettings& ASettings,
                                                     TZvHBDEncoding ADefault) {
  if (ASettings.SupportEncoding.value_or(false) && ASettings.ImportEncoding)
    return FromOrdinal(*ASettings.ImportEncoding);
  return ADefault;
}

TBytes CFxHBDEncoding::ConvertBytes(const TBytes& ABytes, TZvHBDEncoding ASource, TZvHBDEncoding ADestination) {
  const int from = HBDEncodingCodePages[FromOrdinal(ASource)];
  const int to = HBDEncodingCodePages[FromOrdinal(ADestination)];
  // Both ordinals are checked before this exit, so a wrong encoding raises even for empty content.
  if (ABytes.empty()) return TBytes();
  return Encode(Decode(ABytes, from), to);
}

TBytes CFxHBDEncoding::PaymentOrderConvertCharSet(const TBytes& AContentUTF16,
                                                  const TZvHBDEncodingSettings& ASettings) {
  TZvHBDEncoding chosen = PaymentOrderEncoding(ASettings);
  if (chosen == hbdUTF_16) return AContentUTF16;
  return ConvertBytes(AContentUTF16, hbdUTF_16, chosen);
}

TBytes CFxHBDEncoding::BankStatementConvertCharSet(const TBytes& AContent, const TZvHBDEncodingSettings& ASettings,
                                                   TZvHBDEncoding AHBDEncoding) {
  TZvHBDEncoding chosen = BankStatementEncoding(ASettings, AHBDEncoding);
  if (chosen == hbdUTF_16) return AContent;
  return ConvertBytes(AContent, chosen, hbdUTF_16);
}
