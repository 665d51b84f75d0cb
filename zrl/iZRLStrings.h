// The framework's string toolbox: static helper groups for searching,
// cutting, padding, trimming, quoting, testing and converting text, for
// tokens, for Base64 and for raw wide-character buffers.
//
// Positions are 1-based (0 = not found); lengths count UTF-16 code units.
// Case mapping never changes a text's length, so a text and its upper-cased
// copy can be searched in parallel.
#pragma once

#include <bitset>

#include "StringList.h"

class Variant;
struct Currency;

enum TZRLSROption : uint8_t { srWord = 1, srCase = 2, srAll = 4 };
// A set of TZRLSROption bits.
using TZRLSROptions = uint8_t;

// A set of 8-bit characters; a character above U+00FF is never in it.
using TZvCharPattern = std::bitset<256>;
TZvCharPattern ZvCharPattern(StringView chars);

template <class T>
class IRef;
template <class T>
struct IZvList;
template <class T>
struct IZvHashSet;
struct IZvListString;

class ZRLString {
 public:
  ZRLString() = delete;

  // --- over the generic collections (iZRLStringsCollections.cpp)
  // The pieces of Split in a new string list.
  static IRef<IZvListString> Split(StringView AText, StringView ADelimiter);
  // The delimiter goes before an item only when the text so far is not
  // blank; with AAddApostrophe every item is written as 'item'.
  static UnicodeString Join(const IRef<IZvList<UnicodeString>>& AList, StringView ADelimiter, bool AAddApostrophe);
  // The set's items in its order, each through AModifyValue when assigned.
  static UnicodeString Join(const IRef<IZvHashSet<UnicodeString>>& AList, StringView ADelimiter,
                            const std::function<UnicodeString(const UnicodeString&)>& AModifyValue);

  // --- conversions and platform forms (numbers in the framework's
  // per-thread format settings)
  static UnicodeString LineBreak();
  static UnicodeString LineBreak(int ACount);
  static Cardinal StrLen(const char* Str);
  static Cardinal StrLen(const Char* Str);
  static UnicodeString DupeString(StringView AText, int ACount);
  static UnicodeString StringOfChar(Char Ch, int Count);
  static UnicodeString Replicate(Char Ch, int Len);
  static UnicodeString AnsiUpperCase(StringView S);
  static UnicodeString AnsiLowerCase(StringView S);
  static int PosEx(StringView SubStr, StringView S, int Offset = 1);
  static bool TryStrToInt(StringView S, int& Value);
  static int StrToIntDef(StringView S, int Default);
  static int StrToInt(StringView S);
  static int64_t StrToInt64(StringView S);
  static int64_t StrToInt64Def(StringView S, int64_t Default);
  static UnicodeString IntToStr(int64_t Value);
  static Currency StrToCurr(StringView S);
  static Currency StrToCurrDef(StringView S, Currency Default);
  static UnicodeString CurrToStr(Currency Value);
  static bool StrToBool(StringView S);
  static UnicodeString VarToStr(const Variant& V);
  static void SetLength(UnicodeString& S, int NewLength);
  static void SetLength(AnsiString& S, int NewLength);
  static int ByteLength(const UnicodeString& AText);
  static int ByteLength(const RawByteString& AText);
  static TBytes BytesOf(StringView AString);
  static TBytes AnsiBytesOf(const AnsiString& AString);
  static UnicodeString UnicodeStringOf(const TBytes& ABytes);
  static UnicodeString StringOf(const TBytes& ABytes);
  // The system's ANSI code page and the process default are both 1250, so
  // the bytes stay as they are.
  static AnsiString AnsiStringOf(const TBytes& ABytes);
  // Bytes read as code page 1250 and kept as 1250 text: the same bytes.
  static AnsiString ZvAnsiStringOf(const TBytes& ABytes);
  // Len characters from "0".."9", "A".."Z".
  static UnicodeString Random(int Len);

  // --- comparisons, positions and tests
  // Ordinal; without case sensitivity only A-Z/a-z are folded.
  static bool Same(StringView AText1, StringView AText2, bool ACaseSensitive = false);
  // Collation with punctuation significant: -1, 0, 1 (-2 on failure);
  // locale Czech when AUseLocale, else the invariant order.
  static int CompareStrWithStringSort(StringView S1, StringView S2, bool AUseLocale = true);
  static int CompareTextWithStringSort(StringView S1, StringView S2, bool AUseLocale = true);
  static int Pos(StringView SubStr, StringView Str);
  static int PosAtR(StringView SubStr, StringView Str);
  static int CharPos(StringView Chars, StringView Str);
  static int CharPosR(StringView Chars, StringView Str);
  static int CharPosInv(StringView Chars, StringView Str);
  static int CharPosInvR(StringView Chars, StringView Str);
  static int CharCount(Char ACh, StringView AStr);
  static int DigitCount(StringView AStr);
  static int CapsLetterCount(StringView AStr);
  static int LowLetterCount(StringView AStr);
  static int SpecCharCount(StringView AStr);
  static bool IsBlank(StringView Str);
  static bool IsBlankEx(StringView Str);
  static bool IsNumeric(StringView Str);
  static bool IsInteger(StringView Str);
  static bool IsHexString(StringView AStr);
  static bool IsWideHexString(StringView AStr);
  static bool ValidateThruPattern(StringView AText, const TZvCharPattern& APattern);
  // Position of the first accepted match within the part of Str from
  // FirstSearchChar, 0 when none (srCase and srWord as in SearchReplace).
  static int Search(StringView Str, StringView SearchStr, TZRLSROptions Options, int FirstSearchChar = 1);
  static bool IsWordBreak(Char C);

  // --- cutting, building and cleaning
  static UnicodeString Left(StringView AText, int ALen);
  // Where a cut of AText to at most AUnits UTF-16 units ends on a
  // character's edge: one unit earlier when the last unit kept would be the
  // first half of a character of two (or a first half standing alone), so
  // that what is stored or written of the cut is valid text.
  static size_t WholeCharEdge(StringView AText, size_t AUnits);
  static UnicodeString Right(StringView AText, int ALen);
  static UnicodeString Rest(StringView Str, int Pos);
  static UnicodeString GetDelimitedSubstr(StringView AStr, StringView ALeftDelimiter, StringView ARightDelimiter,
                                          bool AAlowOpenEnd = false);
  // Overwrites ACount characters from AIndex (>= 1) with AChar; the length stays.
  static UnicodeString FillChar(StringView AStr, int AIndex, int ACount, Char AChar);
  static UnicodeString TrapStr(UnicodeString& Str, Char Separator);
  static UnicodeString TrapStrTrim(UnicodeString& Str, Char Separator);
  static void TrapStrToStrings(StringView AStr, Char ASeparator, TStrings* AList);
  static void Split(StringView AText, StringView ADelimiter, TStrings* AList);
  static UnicodeString Join(const TStrings* AList, StringView ADelimiter);
  static UnicodeString Trim(StringView Str, StringView Chars);
  static UnicodeString TrimL(StringView Str, StringView Chars);
  static UnicodeString TrimR(StringView Str, StringView Chars);
  static UnicodeString StripNonAlphaNumeric(StringView Str);
  static UnicodeString RemoveDuplicateCharacters(StringView Str, StringView Chars);
  static UnicodeString UpperFirstCharacter(StringView AText);
  static UnicodeString SortChars(StringView AString);
  static UnicodeString PadL(StringView Str, int Len, Char Ch = u' ');
  static UnicodeString PadR(StringView Str, int Len, Char Ch = u' ');
  static UnicodeString PadC(StringView Str, int Len, Char Ch = u' ');
  static UnicodeString EnsureNoPrefix(StringView APrefix, StringView AText);
  static UnicodeString EnsureNoSuffix(StringView ASuffix, StringView AText);
  static UnicodeString RemovePrefix(StringView APrefix, StringView AText);
  static UnicodeString RemoveSufix(StringView ASufix, StringView AText);
  static UnicodeString AddSuffix(StringView ASuffix, StringView AText);
  static UnicodeString QuotedStr(StringView AValue);
  static UnicodeString DoubleQuotedStr(StringView AValue);
  static UnicodeString QuotedStrIfNeed(StringView AValue);
  static UnicodeString DeQuotedStr(StringView AValue);
  static UnicodeString SysQuotedStrWhenContainsChars(StringView AStr, StringView AChars);
  static UnicodeString EncodeNotAsciiAsHex(StringView AString, StringView AHexPrefix);
  static UnicodeString SearchReplace(StringView Str, StringView SearchStr, StringView ReplaceStr,
                                     TZRLSROptions Options);
  static UnicodeString SearchReplace(StringView Str, StringView SearchStr, StringView ReplaceStr,
                                     TZRLSROptions Options, int& ACount);
};

class ZRLAnsiString {
 public:
  ZRLAnsiString() = delete;
  // "A".."Z" to "a".."z" byte by byte.
  static AnsiString LowerCase(const AnsiString& S);
};

class ZRLToken {
 public:
  ZRLToken() = delete;
  // The tokens (separators ";,") sorted, each once, with its count when
  // above 1: "b;a,b" -> "a; b(2)" (iZRLStringsCollections.cpp).
  static UnicodeString CompactTokenedString(StringView AString);
  // Skips leading separators; never returns an empty token while text remains.
  static UnicodeString GetToken(UnicodeString& AStr, StringView ASeparators);
  static bool GetToken(UnicodeString& Str, StringView Separators, UnicodeString& Token, bool IgnoreBlank);
  static UnicodeString GetTokenR(UnicodeString& Str, StringView Separators);
  static void TokenToStrings(StringView Str, Char Separator, TStrings* List, bool IgnoreBlank);
  static void TokenToStringsX(StringView Str, StringView Separators, TStrings* List, bool AClear = true);
  static UnicodeString TokenFromStrings(Char Separator, const TStrings* List);
  static UnicodeString TokenFromStringsX(StringView Separator, const TStrings* List);
};

class ZRLBase64 {
 public:
  ZRLBase64() = delete;
  // Never fails: characters outside the alphabet are skipped.
  static TBytes DecodeBase64(StringView AText);
  static UnicodeString EncodeBase64(const TBytes& AData);
  // The whole stream from position 0; its position is restored.
  static UnicodeString EncodeBase64(TStream* AStream);
};

// Raw buffers counted in wide characters (2 bytes each).
class ZRLMem {
 public:
  ZRLMem() = delete;
  static void CharGetMem(Char*& AP, NativeInt ALength);
  static void* CharAllocMem(NativeInt ASize);
  static void CharReallocMem(Char*& AP, NativeInt ALength);
  static void CharFreeMem(Char*& AP);
  static void CharFreeMem(Char*& AP, NativeInt ALength);
};
