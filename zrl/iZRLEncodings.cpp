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

// The Latin letters up to U+024F, each one's decomposition without marks,
// made once. They all combine with nothing before them, so a text of them
// decomposes letter by letter, as the whole would (the order of marks that
// canonical ordering changes is not in play: marks are dropped).
constexpr Char kLatinEnd = 0x250;
struct TLatinTable {
  UnicodeString Text[kLatinEnd];
  // Each letter's one character where every letter's text is one (they
  // are), so that a text of them is mapped in place; 0 where not.
  Char Single[kLatinEnd] = {};
  bool AllSingle = true;
  TLatinTable() {
    for (Char c = 0x80; c < kLatinEnd; ++c) {
      Text[c] = DecomposedWithoutMarks(StringView(&c, 1));
      if (Text[c].size() == 1)
        Single[c] = Text[c][0];
      else
        AllSingle = false;
    }
  }
};
}  // namespace

UnicodeString ZRLEncoding::RemoveDiacritics(StringView s) {
  // ASCII decomposes to itself and holds no marks.
  if (std::all_of(s.begin(), s.end(), [](Char c) { return c < 0x80; })) return UnicodeString(s);
  if (!std::all_of(s.begin(), s.end(), [](Char c) { return c < kLatinEnd; })) return DecomposedWithoutMarks(s);
  static const TLatinTable latin;
  if (latin.AllSingle) {
    UnicodeString out(s);
    for (Char& c : out)
      if (c >= 0x80) c = latin.Single[c];
    return out;
  }
  UnicodeString out;
  out.reserve(s.size());
  for (Char c : s) {
    if (c < 0x80)
      out.push_back(c);
    else
      out.append(latin.Text[c]);
  }
  return out;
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
