// Encodings of the framework: creation by code page or name (code page 895
// included), conversions between them, byte-order marks and removal of
// diacritics.
#pragma once

#include <memory>

#include "Classes.h"
#include "Encoding.h"

ZRL_DECLARE_EXCEPTION(EZRLEncoding, Exception);

inline constexpr const char16_t* SZRLEncodingCannotCreate = u"Není možné vytvořit třídu pro kódovou stránku %d. [%s]";
inline constexpr const char16_t* SZRLEncodingCannotCreateName = u"Není možné vytvořit třídu pro kódování \"%s\". [%s]";
inline constexpr const char16_t* SZRLEncodingNoStream = u"Nelze zapsat preamble do nevytvořeného streamu.";
inline constexpr const char16_t* SZRLEncodingNotAtStart = u"Pro zápis preamble musí být stream nastaven na pozici 0.";

struct ZRLEncoding {
  // New objects owned by the caller; a code page or name the system does not
  // support raises EZRLEncoding.
  static std::unique_ptr<TEncoding> NewEncoding(int codePage);
  static std::unique_ptr<TEncoding> NewEncoding(StringView encodingName);

  static TBytes Convert(const TBytes& bytes, const TEncoding& source, const TEncoding& destination);
  static TBytes Convert(const TBytes& bytes, int sourceCodePage, int destinationCodePage);
  // The text in code page destinationCodePage (1200: its UTF-16LE bytes).
  static TBytes Convert(StringView s, int destinationCodePage);
  static TBytes Convert(StringView s, const TEncoding& encoding);
  // As above; `replaced` reports a character written as "?".
  static TBytes Convert(StringView s, int destinationCodePage, bool& replaced);
  static TBytes Convert(StringView s, const TEncoding& encoding, bool& replaced);

  // Writes the byte-order mark of the code page at the start of the stream.
  static void WritePreamble(TStream* stream, int codePage);
  // The code page console programs write (65001 on a UTF-8 system), -1 when unknown.
  static int ConsoleCodePage();
  // "Žluťoučký kůň" -> "Zlutoucky kun"; letters without a decomposition stay.
  static UnicodeString RemoveDiacritics(StringView s);
  // The same appended to out, for a text of Latin letters only (no
  // character from U+0250 on), whose characters map one for one.
  static void AppendLatinWithoutDiacritics(UnicodeString& out, StringView s);
  // Whether every character of s is one AppendLatinWithoutDiacritics takes.
  static bool IsLatin(StringView s);
  // The text as code page 1250 can hold it ("?" for what it cannot).
  static UnicodeString CorrectToAnsiCharacters(StringView s);

  // Shared encodings, never freed by callers.
  static TEncoding& ZvAnsi();
  static TEncoding& ASCII() { return TEncoding::ASCII(); }
  static TEncoding& Unicode() { return TEncoding::Unicode(); }
  static TEncoding& UTF8() { return TEncoding::UTF8(); }
};

// The code page of the framework's default encoding (1250).
extern int ZvAnsiCodePage;

void iZRLEncodings_Initialize();
void iZRLEncodings_Finalize();
