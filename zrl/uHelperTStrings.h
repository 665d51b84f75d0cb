// Integers in the object slots of a string list's items. Such a list must
// not own its objects.
#pragma once

#include "StringList.h"

inline constexpr const char16_t* SStringsHelperLengthMismatch = u"Length of Strings and Integers arrays must be equal";

class TStringsHelper {
 public:
  TStringsHelper() = delete;
  static int AddInteger(TStrings& AList, const UnicodeString& S, Integer AInteger);
  // Arrays of equal length, added in one update bracket.
  static void AddStrings(TStrings& AList, const std::vector<UnicodeString>& Strings,
                         const std::vector<Integer>& Integers);
  static int IndexOfInteger(const TStrings& AList, Integer AInteger);
  static void InsertInteger(TStrings& AList, int Index, const UnicodeString& S, Integer AInteger);
  static Integer GetIntegers(const TStrings& AList, int AIndex);
  static void SetIntegers(TStrings& AList, int AIndex, Integer AInteger);
  static std::vector<Integer> ToIntegerArray(const TStrings& AList);
  // The name of the first item whose value equals AValue exactly.
  static UnicodeString GetNameFromValue(const TStrings& AList, const UnicodeString& AValue);
  static UnicodeString GetNameFromValue(const TStrings& AList, Integer AValue);

  static TObject* IntegerToObject(Integer V) { return reinterpret_cast<TObject*>(static_cast<NativeInt>(V)); }
  static Integer ObjectToInteger(const TObject* O) {
    return static_cast<Integer>(static_cast<uint32_t>(reinterpret_cast<NativeUInt>(O)));
  }
};
