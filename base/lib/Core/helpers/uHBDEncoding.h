// Character sets of bank files: the six sets the driver offers, how the
// driver's parameters choose one for each direction, and the conversion of
// file content between UTF-16LE and the chosen set.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "SysUtils.h"

class TStrings;
class TZvParameter;

// Stored in settings by ordinal: keep the order.
enum TZvHBDEncoding : uint8_t {
  hbdWINDOWS_1250 = 0,
  hbdUTF_8 = 1,
  hbdISO_8859_2 = 2,
  hbdCP_852 = 3,
  hbdCP_895 = 4,
  hbdUTF_16 = 5,
};
constexpr int HBDEncodingCount = 6;

// Code page of each set (1200 = UTF-16LE, 895 = Kamenický).
extern const int HBDEncodingCodePages[HBDEncodingCount];

// Names of the driver parameters that choose the character set.
inline constexpr const char16_t* HBDParamSEPACheckEncoding = u"SEPACheckEncoding";
inline constexpr const char16_t* HBDParamSEPAOrderEncoding = u"SEPAOrderEncoding";
inline constexpr const char16_t* HBDParamSupportEncoding = u"SupportEncoding";
inline constexpr const char16_t* HBDParamExportEncoding = u"ExportEncoding";
inline constexpr const char16_t* HBDParamImportEncoding = u"ImportEncoding";
// What a statement file's reader says when the file cannot be read to its
// end (it was cut while being read, or the disk failed): the user's words,
// not the platform's stream message.
inline constexpr const char16_t* HBDStatementUnreadable =
    u"Soubor výpisu nelze přečíst celý: během čtení se zkrátil, nebo je nečitelný.";

// What the driver parameters say about character sets; an absent parameter
// is an empty optional (SEPACheckEncoding counts by presence only).
struct TZvHBDEncodingSettings {
  bool SEPACheckEncoding = false;
  std::optional<int> SEPAOrderEncoding;
  std::optional<bool> SupportEncoding;
  std::optional<int> ExportEncoding;
  std::optional<int> ImportEncoding;
};

// The decoded text of a statement file. A large file's characters are
// written once, straight into memory nothing has touched before: a string
// would be filled with zeros first, which for a file of a hundred megabytes
// is as much memory traffic again as the decoding itself.
//
// A large file in a code page of one byte a character may also be read
// later, piece by piece, where the reader wants it: its characters are then
// decoded only into the places the reader gives (which it reuses), and the
// whole text is made only where it is viewed whole.
class TZvStatementText {
 public:
  // Reads ACount bytes at an offset of the file; false when it cannot.
  using TReader = std::function<bool(size_t AOffset, uint8_t* ABuffer, size_t ACount)>;

  TZvStatementText() = default;
  explicit TZvStatementText(UnicodeString AText) : fString(std::move(AText)), fSize(fString.size()) {}
  // ASize characters, not yet written.
  static TZvStatementText ForOverwrite(size_t ASize);
  // The text of the ASize bytes ARead reads, each the character of ATable
  // (256 characters, the first 128 those of ASCII) at its value; nothing is
  // read yet.
  static TZvStatementText Deferred(size_t ASize, TReader ARead, UnicodeString ATable);

  Char* Data() { return const_cast<Char*>(View().data()); }
  // A text read later is read and decoded whole here (on several threads);
  // a read that fails raises EReadError.
  StringView View() const;
  size_t Size() const { return fSize; }
  bool Empty() const { return fSize == 0; }
  void Clear();

  // Whether the text is read later (and not yet viewed whole).
  bool IsDeferred() const { return fRead && !fChars; }
  // The ACount characters from AFrom, read and decoded into AOut: false
  // where the read fails. The same characters View() holds there.
  bool DecodeInto(size_t AFrom, size_t ACount, Char* AOut) const;

 private:
  UnicodeString fString;
  mutable std::unique_ptr<Char[]> fChars;
  size_t fSize = 0;
  TReader fRead;
  UnicodeString fTable;
};

class CFxHBDEncoding {
 public:
  CFxHBDEncoding() = delete;

  // Appends WINDOWS_1250 ... UTF_16 in ordinal order (the list is not cleared),
  // so an item index is the ordinal a settings dialog stores.
  static void FillList(TStrings& AList);
  // The listed name of one set ("CP_852").
  static UnicodeString EncodingName(TZvHBDEncoding AEncoding);

  // What a driver parameter list says (nil: nothing).
  static TZvHBDEncodingSettings SettingsOf(const TZvParameter* AHBDParams);

  // The set an order file is written in / a statement file is read in.
  static TZvHBDEncoding PaymentOrderEncoding(const TZvHBDEncodingSettings& ASettings);
  static TZvHBDEncoding BankStatementEncoding(const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding ADefault);

  // Order file bytes in the chosen set, from UTF-16LE content.
  static TBytes PaymentOrderConvertCharSet(const TBytes& AContentUTF16, const TZvHBDEncodingSettings& ASettings);
  static TBytes PaymentOrderConvertCharSet(const TBytes& AContentUTF16, const TZvParameter* AHBDParams);
  // The same bytes straight from the text, without its UTF-16LE copy.
  static TBytes PaymentOrderTextToBytes(StringView AText, const TZvHBDEncodingSettings& ASettings);
  // UTF-16LE content of a statement file, from its bytes in the chosen set
  // (AHBDEncoding when the parameters choose none).
  static TBytes BankStatementConvertCharSet(const TBytes& AContent, const TZvHBDEncodingSettings& ASettings,
                                            TZvHBDEncoding AHBDEncoding);
  static TBytes BankStatementConvertCharSet(const TBytes& AContent, const TZvParameter* AHBDParams,
                                            TZvHBDEncoding AHBDEncoding);
  // The same content decoded straight to text (no UTF-16LE bytes between).
  static UnicodeString BankStatementToText(const TBytes& AContent, const TZvHBDEncodingSettings& ASettings,
                                           TZvHBDEncoding AHBDEncoding);
  using TZvStatementReader = TZvStatementText::TReader;
  // The text of a statement file of ASize bytes that ARead reads, as
  // BankStatementToText decodes them; false (AText empty) when a read
  // failed. A large file in a code page of one byte a character is read
  // and decoded in blocks on several threads, each straight into its place
  // in the text. Bytes that are no UTF-8 where the text is read as UTF-8,
  // and a character of UTF-8 or UTF-16 that no document can carry, raise
  // EConvertError naming their line.
  static bool ReadBankStatementText(size_t ASize, const TZvStatementReader& ARead,
                                    const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding AHBDEncoding,
                                    TZvStatementText& AText);
  // The same text, to be read later (TZvStatementText::Deferred), where
  // ReadBankStatementText would read it in blocks, ASCII decodes as it is
  // and the file holds a megabyte or more; false (AText untouched) for any
  // other file.
  static bool DeferBankStatementText(size_t ASize, TZvStatementReader ARead, const TZvHBDEncodingSettings& ASettings,
                                     TZvHBDEncoding AHBDEncoding, TZvStatementText& AText);

  // How the search for bytes that are no UTF-8 reads a file. A statement's
  // text ends its lines at LF, CR LF or a lone CR. An XML document's lines
  // are counted at LF alone, and what its comments hold is passed over: it
  // reaches no row.
  enum class TZvUTF8Scan : uint8_t { Text, XMLOutsideComments };
  // The line (from 1) of the first byte that is no well-formed UTF-8; 0
  // when there is none.
  static size_t FirstNonUTF8Line(const TBytes& ABytes, TZvUTF8Scan AScan);

  // Converts between two sets through the runtime library's encodings;
  // byte-order marks are kept as characters, and a character the
  // destination cannot hold becomes "?".
  static TBytes ConvertBytes(const TBytes& ABytes, TZvHBDEncoding ASource, TZvHBDEncoding ADestination);

  // A stored ordinal as a set; outside 0..5 raises
  // EArgumentOutOfRangeException.
  static TZvHBDEncoding FromOrdinal(int AOrdinal);
};
