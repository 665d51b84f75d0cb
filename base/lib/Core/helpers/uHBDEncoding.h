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
class TZvStatementText {
 public:
  TZvStatementText() = default;
  explicit TZvStatementText(UnicodeString AText) : fString(std::move(AText)), fSize(fString.size()) {}
  // ASize characters, not yet written.
  static TZvStatementText ForOverwrite(size_t ASize);

  Char* Data() { return fChars ? fChars.get() : fString.data(); }
  StringView View() const { return fChars ? StringView(fChars.get(), fSize) : StringView(fString); }
  size_t Size() const { return fSize; }
  bool Empty() const { return fSize == 0; }
  void Clear();

 private:
  UnicodeString fString;
  std::unique_ptr<Char[]> fChars;
  size_t fSize = 0;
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
  // Reads ACount bytes at an offset of the file; false when it cannot.
  using TZvStatementReader = std::function<bool(size_t AOffset, uint8_t* ABuffer, size_t ACount)>;
  // The text of a statement file of ASize bytes that ARead reads, as
  // BankStatementToText decodes them; false (AText empty) when a read
  // failed. A large file in a code page of one byte a character is read
  // and decoded in blocks on several threads, each straight into its place
  // in the text.
  static bool ReadBankStatementText(size_t ASize, const TZvStatementReader& ARead,
                                    const TZvHBDEncodingSettings& ASettings, TZvHBDEncoding AHBDEncoding,
                                    TZvStatementText& AText);

  // Converts between two sets through the runtime library's encodings;
  // byte-order marks are kept as characters, and a character the
  // destination cannot hold becomes "?".
  static TBytes ConvertBytes(const TBytes& ABytes, TZvHBDEncoding ASource, TZvHBDEncoding ADestination);

  // A stored ordinal as a set; outside 0..5 raises
  // EArgumentOutOfRangeException.
  static TZvHBDEncoding FromOrdinal(int AOrdinal);
};
