#include "uHBDEncoding.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Classes.h"
#include "StringList.h"
#include "Threading.h"
#include "iZRLEncodings.h"
#include "uParams.h"
#include "uZRLXmlPlain.h"

const int HBDEncodingCodePages[HBDEncodingCount] = {1250, 65001, 28592, 852, 895, 1200};

namespace {

const char16_t* const kMemberNames[HBDEncodingCount] = {u"hbdWINDOWS_1250", u"hbdUTF_8", u"hbdISO_8859_2",
                                                        u"hbdCP_852",       u"hbdCP_895", u"hbdUTF_16"};

}  // namespace

UnicodeString CFxHBDEncoding::EncodingName(TZvHBDEncoding AEncoding) {
  StringView member = kMemberNames[FromOrdinal(AEncoding)];
  ZRL_ASSERT(member.substr(0, 3) == u"hbd");
  return UnicodeString(member.substr(3));
}

void CFxHBDEncoding::FillList(TStrings& AList) {
  for (int i = 0; i < HBDEncodingCount; ++i) AList.Add(EncodingName(static_cast<TZvHBDEncoding>(i)));
}

TZvHBDEncoding CFxHBDEncoding::FromOrdinal(int AOrdinal) {
  if (AOrdinal < 0 || AOrdinal >= HBDEncodingCount)
    throw EArgumentOutOfRangeException(Format(u"Neznámé kódování souboru (%d).", {AOrdinal}));
  return static_cast<TZvHBDEncoding>(AOrdinal);
}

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
  if (ABytes.empty()) return TBytes();
  return ZRLEncoding::Convert(ABytes, from, to);
}

TBytes CFxHBDEncoding::PaymentOrderConvertCharSet(const TBytes& AContentUTF16,
                                                  const TZvHBDEncodingSettings& ASettings) {
  TZvHBDEncoding chosen = PaymentOrderEncoding(ASettings);
  if (chosen == hbdUTF_16) return AContentUTF16;
  return ConvertBytes(AContentUTF16, hbdUTF_16, chosen);
}

TBytes CFxHBDEncoding::PaymentOrderTextToBytes(StringView AText, const TZvHBDEncodingSettings& ASettings) {
  const TZvHBDEncoding chosen = PaymentOrderEncoding(ASettings);
  if (chosen == hbdUTF_16) return UnicodeToBytes(AText);
  const int to = HBDEncodingCodePages[FromOrdinal(chosen)];
  if (AText.empty()) return TBytes();
  // Decoding UTF-16LE bytes of whole characters gives the text back as it
  // was (lone surrogates included), so this is the conversion of its bytes.
  return ZRLEncoding::NewEncoding(to)->GetBytes(AText);
}

TBytes CFxHBDEncoding::BankStatementConvertCharSet(const TBytes& AContent, const TZvHBDEncodingSettings& ASettings,
                                                   TZvHBDEncoding AHBDEncoding) {
  TZvHBDEncoding chosen = BankStatementEncoding(ASettings, AHBDEncoding);
  if (chosen == hbdUTF_16) return AContent;
  return ConvertBytes(AContent, chosen, hbdUTF_16);
}

namespace {
[[noreturn]] void RaiseNotInSet(const char16_t* ASet, size_t ALine) {
  throw EConvertError(Format(u"Text souboru výpisu není v kódování %s (neplatný znak na řádku %d): soubor je v jiném "
                             u"kódování, než určuje nastavení ImportEncoding.",
                             {UnicodeString(ASet), int(ALine)}));
}

// The line (from 1) the text's end lies on.
size_t LineAtTheEnd(StringView AText) {
  size_t line = 1;
  for (size_t i = 0; i < AText.size(); ++i)
    if (AText[i] == u'\n' || (AText[i] == u'\r' && (i + 1 == AText.size() || AText[i + 1] != u'\n'))) ++line;
  return line;
}
}  // namespace

UnicodeString CFxHBDEncoding::BankStatementToText(const TBytes& AContent, const TZvHBDEncodingSettings& ASettings,
                                                  TZvHBDEncoding AHBDEncoding) {
  const TZvHBDEncoding chosen = BankStatementEncoding(ASettings, AHBDEncoding);
  if (chosen == hbdUTF_16) {
    UnicodeString text = BytesToUnicode(AContent.data(), AContent.size() & ~size_t(1));
    // A file cut in the middle of a character is damaged: its last byte,
    // half a character, is no text to leave out unsaid.
    if (AContent.size() % 2 != 0) RaiseNotInSet(u"UTF-16", LineAtTheEnd(text));
    return text;
  }
  if (AContent.empty()) return UnicodeString();
  return ZRLEncoding::NewEncoding(HBDEncodingCodePages[FromOrdinal(chosen)])->GetString(AContent);
}

namespace {
// The characters a code page of one byte a character gives each byte
// value; empty for any other encoding.
UnicodeString SingleByteTableText(const TEncoding& AEncoding) {
  if (!AEncoding.IsSingleByte()) return UnicodeString();
  uint8_t all[256];
  for (size_t b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
  UnicodeString table = AEncoding.GetString(all, sizeof all);
  if (table.size() != 256) table.clear();
  return table;
}
}  // namespace

namespace {
// Whether a table leaves ASCII as it is (statements are mostly ASCII, which
// every such set but a rare one leaves so).
bool AsciiAsItIs(const UnicodeString& ATable) {
  for (size_t c = 0; c < 0x80; ++c)
    if (ATable[c] != static_cast<Char>(c)) return false;
  return true;
}

// ACount bytes decoded through the table into AOut; sixteen ASCII bytes are
// widened at once where the table leaves ASCII as it is. The bytes may lie
// in the second half of AOut's own place: the character written at i never
// reaches the bytes after i.
void DecodeBytes(const uint8_t* ABytes, size_t ACount, Char* AOut, const UnicodeString& ATable, bool AAsciiAsItIs) {
  size_t i = 0;
#if defined(__SSE2__)
  // Two registers a block; a block is loaded before its characters are
  // stored, so bytes in AOut's own place are read in time.
  if (AAsciiAsItIs) {
    const __m128i zero = _mm_setzero_si128();
    // A block of sixteen: widened, or through the table where a byte is
    // past ASCII.
    const auto block = [&](size_t AAt, __m128i AChunk) __attribute__((always_inline)) {
      if (_mm_movemask_epi8(AChunk) != 0) {
        alignas(16) uint8_t bytes[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), AChunk);
        for (size_t k = 0; k < 16; ++k) AOut[AAt + k] = ATable[bytes[k]];
        return;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + AAt), _mm_unpacklo_epi8(AChunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + AAt + 8), _mm_unpackhi_epi8(AChunk, zero));
    };
    // Two blocks at a time, both loaded first and tested at once.
    for (; i + 32 <= ACount; i += 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABytes + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABytes + i + 16));
      if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) {
        block(i, a);
        block(i + 16, b);
        continue;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i), _mm_unpacklo_epi8(a, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i + 8), _mm_unpackhi_epi8(a, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i + 16), _mm_unpacklo_epi8(b, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i + 24), _mm_unpackhi_epi8(b, zero));
    }
    for (; i + 16 <= ACount; i += 16) block(i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABytes + i)));
  }
#else
  if (AAsciiAsItIs)
    for (; i + 16 <= ACount; i += 16) {
      uint8_t chunk[16];
      std::memcpy(chunk, ABytes + i, sizeof chunk);
      uint8_t high = 0;
      for (uint8_t c : chunk) high |= c;
      if (high & 0x80)
        for (size_t k = 0; k < 16; ++k) AOut[i + k] = ATable[chunk[k]];
      else
        for (size_t k = 0; k < 16; ++k) AOut[i + k] = chunk[k];
    }
#endif
  for (; i < ACount; ++i) AOut[i] = ATable[ABytes[i]];
}

// The whole text of ASize bytes into AText (ASize characters not yet
// written), read and decoded in blocks on AWorkers threads; false when a
// read failed.
bool DecodeInBlocks(size_t ASize, const TZvStatementText::TReader& ARead, const UnicodeString& ATable, size_t AWorkers,
                    Char* AText) {
  constexpr size_t kBlock = size_t(1) << 20;
  const size_t blocks = (ASize + kBlock - 1) / kBlock;
  // The pages are first touched on the threads, each its own share, and
  // then written once by the decoding.
  AdviseLargePages(reinterpret_cast<uint8_t*>(AText), ASize * sizeof(Char));
  const size_t share = (ASize + AWorkers - 1) / AWorkers;
  ForEachBlock(AWorkers, AWorkers, [&](size_t w) {
    const size_t from = std::min(ASize, w * share);
    PrefaultPages(reinterpret_cast<uint8_t*>(AText + from), (std::min(ASize, from + share) - from) * sizeof(Char));
  });
  const bool ascii = AsciiAsItIs(ATable);
  std::atomic<bool> read{true};
  ForEachBlock(blocks, AWorkers, [&](size_t b) {
    const size_t from = b * kBlock, count = std::min(kBlock, ASize - from);
    Char* const out = AText + from;
    // The block's bytes wait in the second half of its own place.
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(out) + count;
    if (!ARead(from, bytes, count)) {
      read = false;
      return;
    }
    DecodeBytes(bytes, count, out, ATable, ascii);
  });
  return read;
}

// Blocks of the file the decoding takes at a time, and the threads it
// takes for a file of ASize bytes.
constexpr size_t kDecodeBlock = size_t(1) << 20;
size_t DecodeWorkers(size_t ASize) { return std::min(WorkerThreads(4), (ASize + kDecodeBlock - 1) / kDecodeBlock); }

// The table a large file in a code page of one byte a character is decoded
// through, empty where it is decoded otherwise (as a whole, by the
// encoding).
UnicodeString BlockDecodingTable(size_t ASize, const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding AHBDEncoding) {
  // Settings naming no encoding there is are refused after the file is
  // read, as ever: only a valid choice takes the way in blocks.
  const bool named = ASettings.SupportEncoding.value_or(false) && ASettings.ImportEncoding;
  const bool valid = !named || (*ASettings.ImportEncoding >= 0 && *ASettings.ImportEncoding < HBDEncodingCount);
  const int chosen = valid ? int(CFxHBDEncoding::BankStatementEncoding(ASettings, AHBDEncoding)) : int(hbdUTF_16);
  return DecodeWorkers(ASize) >= 2 && chosen >= 0 && chosen < HBDEncodingCount && chosen != hbdUTF_16
             ? SingleByteTableText(*ZRLEncoding::NewEncoding(HBDEncodingCodePages[chosen]))
             : UnicodeString();
}
}  // namespace

TZvStatementText TZvStatementText::ForOverwrite(size_t ASize) {
  TZvStatementText t;
  t.fChars = std::make_unique_for_overwrite<Char[]>(ASize);
  t.fSize = ASize;
  return t;
}

TZvStatementText TZvStatementText::Deferred(size_t ASize, TReader ARead, UnicodeString ATable) {
  ZRL_ASSERT(ATable.size() == 256 && AsciiAsItIs(ATable));
  TZvStatementText t;
  t.fSize = ASize;
  t.fRead = std::move(ARead);
  t.fTable = std::move(ATable);
  return t;
}

StringView TZvStatementText::View() const {
  if (IsDeferred()) {
    auto chars = std::make_unique_for_overwrite<Char[]>(fSize);
    if (!DecodeInBlocks(fSize, fRead, fTable, std::max<size_t>(DecodeWorkers(fSize), 1), chars.get()))
      throw EReadError(HBDStatementUnreadable);
    fChars = std::move(chars);
  }
  return fChars ? StringView(fChars.get(), fSize) : StringView(fString);
}

bool TZvStatementText::DecodeInto(size_t AFrom, size_t ACount, Char* AOut) const {
  ZRL_ASSERT(AFrom <= fSize && ACount <= fSize - AFrom);
  if (!IsDeferred()) {
    const StringView v = View().substr(AFrom, ACount);
    std::copy(v.begin(), v.end(), AOut);
    return true;
  }
  uint8_t* const bytes = reinterpret_cast<uint8_t*>(AOut) + ACount;
  if (ACount > 0 && !fRead(AFrom, bytes, ACount)) return false;
  DecodeBytes(bytes, ACount, AOut, fTable, true);
  return true;
}

void TZvStatementText::Clear() {
  fString.clear();
  fChars.reset();
  fSize = 0;
  fRead = nullptr;
  fTable.clear();
}

namespace {
// The high bit of the first byte of a word that is AByte, and maybe of
// later ones; none when no byte is.
uint64_t Holds(uint64_t AWord, uint8_t AByte) {
  const uint64_t x = AWord ^ (0x0101010101010101ull * AByte);
  return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// The line (from 1) of the first character of a Unicode text that no
// document can carry (a surrogate without its pair, U+FFFE, U+FFFF: a text
// of UTF-16 read with its bytes the other way round holds them); 0 when
// there is none.
size_t FirstUnwritableLine(StringView AText) {
  size_t line = 1;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (c < 0xD800) {
      if (c == u'\n' || (c == u'\r' && (i + 1 == AText.size() || AText[i + 1] != u'\n'))) ++line;
    } else if (c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c <= 0xDFFF || c >= 0xFFFE) {
      return line;
    }
  }
  return 0;
}

// The set a byte-order mark at the file's start names (UTF-8, UTF-16 of
// either byte order), none without one: no file of a code page of one byte
// a character starts with one.
std::optional<TZvHBDEncoding> MarkedEncoding(size_t ASize, const TZvStatementText::TReader& ARead) {
  uint8_t head[3] = {};
  const size_t n = std::min<size_t>(ASize, 3);
  if (n < 2 || !ARead(0, head, n)) return std::nullopt;
  if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return hbdUTF_8;
  if ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)) return hbdUTF_16;
  return std::nullopt;
}

}  // namespace

size_t CFxHBDEncoding::FirstNonUTF8Line(const TBytes& ABytes, TZvUTF8Scan AScan) {
  const bool xml = AScan == TZvUTF8Scan::XMLOutsideComments;
  const uint8_t* p = ABytes.data();
  const uint8_t* const end = p + ABytes.size();
  auto at = [&](const char* AText, size_t ASize) {
    return size_t(end - p) >= ASize && std::memcmp(p, AText, ASize) == 0;
  };
  size_t line = 1;
  bool comment = false;
  while (p < end) {
    // Eight bytes at a time up to the first that needs a look of its own:
    // outside a comment a line end, a byte beyond ASCII and, in XML, the
    // "<" that may open a comment; inside one LF and the "-" that may
    // close it.
    if (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t stop = Holds(w, '\n') | Holds(w, !xml ? '\r' : comment ? '-' : '<') |
                            (comment ? 0 : w & 0x8080808080808080ull);
      if (stop == 0) {
        p += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(stop) / 8;
    }
    if (xml) {
      if (!comment && at("<!--", 4)) {
        comment = true;
        p += 4;
        continue;
      }
      if (comment && at("-->", 3)) {
        comment = false;
        p += 3;
        continue;
      }
      if (*p < 0x80 || comment) {
        line += *p++ == '\n';
        continue;
      }
    } else if (*p < 0x80) {
      if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) ++line;
      ++p;
      continue;
    }
    if (uint32_t code; !ZRLUtf8Sequence(p, end, code)) return line;
  }
  return 0;
}

bool CFxHBDEncoding::ReadBankStatementText(size_t ASize, const TZvStatementReader& ARead,
                                           const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding AHBDEncoding,
                                           TZvStatementText& AText) {
  AText.Clear();
  // A file that says its set by a byte-order mark is read in that set,
  // whatever the settings say (a UTF-8 file read as Windows-1250 would
  // reach the host with every letter beyond ASCII garbled).
  TZvHBDEncodingSettings settings = ASettings;
  if (const std::optional<TZvHBDEncoding> marked = MarkedEncoding(ASize, ARead)) {
    settings.SupportEncoding = true;
    settings.ImportEncoding = int(*marked);
  }
  const UnicodeString table = BlockDecodingTable(ASize, settings, AHBDEncoding);
  if (table.empty()) {
    TBytes bytes(ASize);
    if (ASize > 0 && !ARead(0, bytes.data(), ASize)) return false;
    // The conversion would put a replacement character in place of every
    // byte that is no UTF-8, and the rows' texts would reach the host
    // damaged: such a file is in another set than the settings say.
    const TZvHBDEncoding chosen = BankStatementEncoding(settings, AHBDEncoding);
    if (chosen == hbdUTF_8)
      if (const size_t line = FirstNonUTF8Line(bytes, TZvUTF8Scan::Text)) RaiseNotInSet(u"UTF-8", line);
    // UTF-16 whose byte-order mark says the high byte comes first.
    if (chosen == hbdUTF_16 && ASize >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
      for (size_t i = 0; i + 1 < ASize; i += 2) std::swap(bytes[i], bytes[i + 1]);
    AText = TZvStatementText(BankStatementToText(bytes, settings, AHBDEncoding));
    // Nor does the answer carry what no document can.
    if (chosen == hbdUTF_8 || chosen == hbdUTF_16)
      if (const size_t line = FirstUnwritableLine(AText.View()))
        RaiseNotInSet(chosen == hbdUTF_8 ? u"UTF-8" : u"UTF-16", line);
    return true;
  }
  AText = TZvStatementText::ForOverwrite(ASize);
  if (DecodeInBlocks(ASize, ARead, table, DecodeWorkers(ASize), AText.Data())) return true;
  AText.Clear();
  return false;
}

bool CFxHBDEncoding::DeferBankStatementText(size_t ASize, TZvStatementReader ARead,
                                            const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding AHBDEncoding,
                                            TZvStatementText& AText) {
  if (ASize < kDecodeBlock || MarkedEncoding(ASize, ARead)) return false;
  UnicodeString table = BlockDecodingTable(ASize, ASettings, AHBDEncoding);
  if (table.empty() || !AsciiAsItIs(table)) return false;
  AText = TZvStatementText::Deferred(ASize, std::move(ARead), std::move(table));
  return true;
}

TZvHBDEncodingSettings CFxHBDEncoding::SettingsOf(const TZvParameter* AHBDParams) {
  TZvHBDEncodingSettings s;
  if (!AHBDParams) return s;
  s.SEPACheckEncoding = AHBDParams->ParamByName(HBDParamSEPACheckEncoding) != nullptr;
  if (auto* p = AHBDParams->ParamByName(HBDParamSEPAOrderEncoding)) s.SEPAOrderEncoding = p->GetAsInteger();
  if (auto* p = AHBDParams->ParamByName(HBDParamSupportEncoding)) s.SupportEncoding = p->GetAsBoolean();
  if (auto* p = AHBDParams->ParamByName(HBDParamExportEncoding)) s.ExportEncoding = p->GetAsInteger();
  if (auto* p = AHBDParams->ParamByName(HBDParamImportEncoding)) s.ImportEncoding = p->GetAsInteger();
  return s;
}

TBytes CFxHBDEncoding::PaymentOrderConvertCharSet(const TBytes& AContentUTF16, const TZvParameter* AHBDParams) {
  return PaymentOrderConvertCharSet(AContentUTF16, SettingsOf(AHBDParams));
}

TBytes CFxHBDEncoding::BankStatementConvertCharSet(const TBytes& AContent, const TZvParameter* AHBDParams,
                                                   TZvHBDEncoding AHBDEncoding) {
  return BankStatementConvertCharSet(AContent, SettingsOf(AHBDParams), AHBDEncoding);
}
