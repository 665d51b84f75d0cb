#include "iZRLEncodings.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "iLocalization.h"
#include "uEncodingCP895.h"
#include "uHelperTEncoding.h"

int ZvAnsiCodePage = 1250;

// The ANSI encoding is made at its first use between the unit's
// initialization and its finalization, not at the initialization: building
// a code page's tables is most of what the unit's start cost, and a load
// that only sends or receives in other encodings never asks for it.
static std::unique_ptr<TEncoding> gZvAnsi;
static std::atomic<TEncoding*> gZvAnsiMade{nullptr};
static std::atomic<bool> gZvAnsiOpen{false};
static std::mutex gZvAnsiLock;

std::unique_ptr<TEncoding> ZRLEncoding::NewEncoding(int codePage) {
  if (codePage == 895) return std::make_unique<TZvEncodingCP895>();
  try {
    return TEncoding::GetEncoding(codePage);
  } catch (const Exception& e) {
    throw EZRLEncoding(Format(SZRLEncodingCannotCreate, {codePage, e.Message()}));
  }
}

std::unique_ptr<TEncoding> ZRLEncoding::NewEncoding(StringView encodingName) {
  if (encodingName == StringView(SEncodingNameCP895)) return NewEncoding(895);
  try {
    return TEncoding::GetEncoding(encodingName);
  } catch (const Exception& e) {
    throw EZRLEncoding(Format(SZRLEncodingCannotCreateName, {encodingName, e.Message()}));
  }
}

TBytes ZRLEncoding::Convert(const TBytes& bytes, const TEncoding& source, const TEncoding& destination) {
  return TEncoding::Convert(source, destination, bytes);
}

TBytes ZRLEncoding::Convert(const TBytes& bytes, int sourceCodePage, int destinationCodePage) {
  auto src = NewEncoding(sourceCodePage);
  auto dst = NewEncoding(destinationCodePage);
  return Convert(bytes, *src, *dst);
}

TBytes ZRLEncoding::Convert(StringView s, int destinationCodePage) {
  bool replaced;
  return Convert(s, destinationCodePage, replaced);
}

TBytes ZRLEncoding::Convert(StringView s, int destinationCodePage, bool& replaced) {
  replaced = false;
  if (destinationCodePage == 1200) return UnicodeToBytes(s);
  ZRL_ASSERT(destinationCodePage != -1);
  // Straight from the text: the same result as going through its UTF-16LE
  // bytes, without the copy.
  auto dst = NewEncoding(destinationCodePage);
  return dst->GetBytes(s, replaced);
}

TBytes ZRLEncoding::Convert(StringView s, const TEncoding& encoding) { return encoding.GetBytes(s); }

TBytes ZRLEncoding::Convert(StringView s, const TEncoding& encoding, bool& replaced) {
  return encoding.GetBytes(s, replaced);
}

void ZRLEncoding::WritePreamble(TStream* stream, int codePage) {
  if (!stream) throw EZRLEncoding(SZRLEncodingNoStream);
  if (stream->Position() != 0) throw EZRLEncoding(SZRLEncodingNotAtStart);
  TBytes pre = NewEncoding(codePage)->GetPreamble();
  if (!pre.empty()) stream->WriteBuffer(pre.data(), static_cast<int64_t>(pre.size()));
}

int ZRLEncoding::ConsoleCodePage() {
  // There is no console code page setting on Linux; console programs write
  // the character set of the locale, which is UTF-8 on every current system.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    for (auto& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (s.find("UTF-8") != std::string::npos || s.find("UTF8") != std::string::npos) return 65001;
    if (s == "C" || s == "POSIX") return 20127;
    return -1;
  }
  return -1;
}

namespace {
// Canonical decomposition splits a letter into its base and its marks; the
// marks are dropped.
UnicodeString DecomposedWithoutMarks(StringView s) {
  int32_t err = 0;
  const UnicodeString folded = TEncodingHelper::Normalize(s, false, err);
  if (err > 0) throw EOSError(AsciiToString(u_errorName(static_cast<UErrorCode>(err))));
  UnicodeString out;
  out.reserve(folded.size());
  const auto* text = reinterpret_cast<const UChar*>(folded.data());
  const auto length = static_cast<int32_t>(folded.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(text, i, length, c);
    if (u_charType(c) != U_NON_SPACING_MARK)
      out.append(folded, static_cast<size_t>(start), static_cast<size_t>(i - start));
  }
  return out;
}

// The Latin letters from U+0080 up to U+024F, each one's canonical
// decomposition without its marks: one character each (the letters without
// a canonical decomposition stand for themselves), from the Unicode
// character data, whose canonical decompositions never change. They all
// combine with nothing before them, so a text of them decomposes letter by
// letter, as the whole would (the order of marks that canonical ordering
// changes is not in play: marks are dropped); the runtime tests hold every
// letter against the normalizer. A table made here in place of one asked
// of the normalizer at the first text: that took the normalizer's library
// into the process and 464 normalizations, for the few letters of a name.
constexpr Char kLatinEnd = 0x250;
constexpr Char kLatinBase[kLatinEnd - 0x80] = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x00C6, 0x0043,
    0x0045, 0x0045, 0x0045, 0x0045, 0x0049, 0x0049, 0x0049, 0x0049, 0x00D0, 0x004E, 0x004F, 0x004F,
    0x004F, 0x004F, 0x004F, 0x00D7, 0x00D8, 0x0055, 0x0055, 0x0055, 0x0055, 0x0059, 0x00DE, 0x00DF,
    0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x00E6, 0x0063, 0x0065, 0x0065, 0x0065, 0x0065,
    0x0069, 0x0069, 0x0069, 0x0069, 0x00F0, 0x006E, 0x006F, 0x006F, 0x006F, 0x006F, 0x006F, 0x00F7,
    0x00F8, 0x0075, 0x0075, 0x0075, 0x0075, 0x0079, 0x00FE, 0x0079, 0x0041, 0x0061, 0x0041, 0x0061,
    0x0041, 0x0061, 0x0043, 0x0063, 0x0043, 0x0063, 0x0043, 0x0063, 0x0043, 0x0063, 0x0044, 0x0064,
    0x0110, 0x0111, 0x0045, 0x0065, 0x0045, 0x0065, 0x0045, 0x0065, 0x0045, 0x0065, 0x0045, 0x0065,
    0x0047, 0x0067, 0x0047, 0x0067, 0x0047, 0x0067, 0x0047, 0x0067, 0x0048, 0x0068, 0x0126, 0x0127,
    0x0049, 0x0069, 0x0049, 0x0069, 0x0049, 0x0069, 0x0049, 0x0069, 0x0049, 0x0131, 0x0132, 0x0133,
    0x004A, 0x006A, 0x004B, 0x006B, 0x0138, 0x004C, 0x006C, 0x004C, 0x006C, 0x004C, 0x006C, 0x013F,
    0x0140, 0x0141, 0x0142, 0x004E, 0x006E, 0x004E, 0x006E, 0x004E, 0x006E, 0x0149, 0x014A, 0x014B,
    0x004F, 0x006F, 0x004F, 0x006F, 0x004F, 0x006F, 0x0152, 0x0153, 0x0052, 0x0072, 0x0052, 0x0072,
    0x0052, 0x0072, 0x0053, 0x0073, 0x0053, 0x0073, 0x0053, 0x0073, 0x0053, 0x0073, 0x0054, 0x0074,
    0x0054, 0x0074, 0x0166, 0x0167, 0x0055, 0x0075, 0x0055, 0x0075, 0x0055, 0x0075, 0x0055, 0x0075,
    0x0055, 0x0075, 0x0055, 0x0075, 0x0057, 0x0077, 0x0059, 0x0079, 0x0059, 0x005A, 0x007A, 0x005A,
    0x007A, 0x005A, 0x007A, 0x017F, 0x0180, 0x0181, 0x0182, 0x0183, 0x0184, 0x0185, 0x0186, 0x0187,
    0x0188, 0x0189, 0x018A, 0x018B, 0x018C, 0x018D, 0x018E, 0x018F, 0x0190, 0x0191, 0x0192, 0x0193,
    0x0194, 0x0195, 0x0196, 0x0197, 0x0198, 0x0199, 0x019A, 0x019B, 0x019C, 0x019D, 0x019E, 0x019F,
    0x004F, 0x006F, 0x01A2, 0x01A3, 0x01A4, 0x01A5, 0x01A6, 0x01A7, 0x01A8, 0x01A9, 0x01AA, 0x01AB,
    0x01AC, 0x01AD, 0x01AE, 0x0055, 0x0075, 0x01B1, 0x01B2, 0x01B3, 0x01B4, 0x01B5, 0x01B6, 0x01B7,
    0x01B8, 0x01B9, 0x01BA, 0x01BB, 0x01BC, 0x01BD, 0x01BE, 0x01BF, 0x01C0, 0x01C1, 0x01C2, 0x01C3,
    0x01C4, 0x01C5, 0x01C6, 0x01C7, 0x01C8, 0x01C9, 0x01CA, 0x01CB, 0x01CC, 0x0041, 0x0061, 0x0049,
    0x0069, 0x004F, 0x006F, 0x0055, 0x0075, 0x0055, 0x0075, 0x0055, 0x0075, 0x0055, 0x0075, 0x0055,
    0x0075, 0x01DD, 0x0041, 0x0061, 0x0041, 0x0061, 0x00C6, 0x00E6, 0x01E4, 0x01E5, 0x0047, 0x0067,
    0x004B, 0x006B, 0x004F, 0x006F, 0x004F, 0x006F, 0x01B7, 0x0292, 0x006A, 0x01F1, 0x01F2, 0x01F3,
    0x0047, 0x0067, 0x01F6, 0x01F7, 0x004E, 0x006E, 0x0041, 0x0061, 0x00C6, 0x00E6, 0x00D8, 0x00F8,
    0x0041, 0x0061, 0x0041, 0x0061, 0x0045, 0x0065, 0x0045, 0x0065, 0x0049, 0x0069, 0x0049, 0x0069,
    0x004F, 0x006F, 0x004F, 0x006F, 0x0052, 0x0072, 0x0052, 0x0072, 0x0055, 0x0075, 0x0055, 0x0075,
    0x0053, 0x0073, 0x0054, 0x0074, 0x021C, 0x021D, 0x0048, 0x0068, 0x0220, 0x0221, 0x0222, 0x0223,
    0x0224, 0x0225, 0x0041, 0x0061, 0x0045, 0x0065, 0x004F, 0x006F, 0x004F, 0x006F, 0x004F, 0x006F,
    0x004F, 0x006F, 0x0059, 0x0079, 0x0234, 0x0235, 0x0236, 0x0237, 0x0238, 0x0239, 0x023A, 0x023B,
    0x023C, 0x023D, 0x023E, 0x023F, 0x0240, 0x0241, 0x0242, 0x0243, 0x0244, 0x0245, 0x0246, 0x0247,
    0x0248, 0x0249, 0x024A, 0x024B, 0x024C, 0x024D, 0x024E, 0x024F,
};
}  // namespace

UnicodeString ZRLEncoding::RemoveDiacritics(StringView s) {
  // ASCII decomposes to itself and holds no marks.
  if (std::all_of(s.begin(), s.end(), [](Char c) { return c < 0x80; })) return UnicodeString(s);
  if (!IsLatin(s)) return DecomposedWithoutMarks(s);
  UnicodeString out;
  AppendLatinWithoutDiacritics(out, s);
  return out;
}

bool ZRLEncoding::IsLatin(StringView s) {
  return std::all_of(s.begin(), s.end(), [](Char c) { return c < kLatinEnd; });
}

void ZRLEncoding::AppendLatinWithoutDiacritics(UnicodeString& out, StringView s) {
  const size_t at = out.size();
  out.resize(at + s.size());
  Char* o = out.data() + at;
  for (Char c : s) {
    ZRL_ASSERT(c < kLatinEnd);
    *o++ = c < 0x80 ? c : kLatinBase[c - 0x80];
  }
}

UnicodeString ZRLEncoding::CorrectToAnsiCharacters(StringView s) {
  return TEncodingHelper::ConvertThrough(ZvAnsi(), TEncodingHelper::NormalizeC(s));
}

TEncoding& ZRLEncoding::ZvAnsi() {
  if (TEncoding* made = gZvAnsiMade.load(std::memory_order_acquire)) return *made;
  // Before the unit is initialized (and after it is finalized) the shared
  // encoding of code page 1250 answers.
  if (!gZvAnsiOpen.load(std::memory_order_acquire)) return TEncoding::Shared(1250);
  std::lock_guard<std::mutex> guard(gZvAnsiLock);
  // Finalized meanwhile: nothing is made that no one would free.
  if (!gZvAnsiOpen.load(std::memory_order_relaxed)) return TEncoding::Shared(1250);
  if (!gZvAnsi) {
    gZvAnsi = ZRLEncoding::NewEncoding(ZvAnsiCodePage);
    gZvAnsiMade.store(gZvAnsi.get(), std::memory_order_release);
  }
  return *gZvAnsi;
}

void iZRLEncodings_Initialize() {
  ZvAnsiCodePage = CFxLocalization::AnsiCodePage();
  gZvAnsiOpen.store(true, std::memory_order_release);
}

void iZRLEncodings_Finalize() {
  std::lock_guard<std::mutex> guard(gZvAnsiLock);
  gZvAnsiOpen.store(false, std::memory_order_release);
  gZvAnsiMade.store(nullptr, std::memory_order_release);
  gZvAnsi.reset();
}
