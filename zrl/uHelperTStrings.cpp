/*
 * Keeps integers in the object slots of a platform string list and reads, finds and exports them
 * again. The slot methods convert through IntegerToObject and ObjectToInteger, so those two casts
 * must stay inverse to each other.
 */
#include "iZRLScope.h"
#include "uHelperTStrings.h"

int TStringsHelper::AddInteger(TStrings& AList, const UnicodeString& S, Integer AInteger) {
  return AList.AddObject(S, IntegerToObject(AInteger));
}

void TStringsHelper::AddStrings(TStrings& AList, const std::vector<UnicodeString>& Strings,
                                const std::vector<Integer>& Integers) {
  // Checked before the update starts, so a mismatch leaves the list untouched.
  if (Strings.size() != Integers.size()) throw EArgumentOutOfRangeException(SStringsHelperLengthMismatch);
  AList.BeginUpdate();
  // Closes the update bracket even when an add throws; the items added until then stay.
  TZvScopeExit atEnd([&] { AList.EndUpdate(); });
  for (size_t i = 0; i < Strings.size(); ++i) AddInteger(AList, Strings[i], Integers[i]);
}

int TStringsHelper::IndexOfInteger(const TStrings& AList, Integer AInteger) {
  return AList.IndexOfObject(IntegerToObject(AInteger));
}

void TStringsHelper::InsertInteger(TStrings& AList, int Index, const UnicodeString& S, Integer AInteger) {
  AList.InsertObject(Index, S, IntegerToObject(AInteger));
}

// An item without an object reads as 0, the same as a stored 0.
Integer TStringsHelper::GetIntegers(const TStrings& AList, int AIndex) { return ObjectToInteger(AList.Objects(AIndex)); }

void TStringsHelper::SetIntegers(TStrings& AList, int AIndex, Integer AInteger) {
  AList.SetObjects(AIndex, IntegerToObject(AInteger));
}

std::vector<Integer> TStringsHelper::ToIntegerArray(const TStrings& AList) {
  std::vector<Integer> r;
  r.reserve(AList.Count());
  for (int i = 0; i < AList.Count(); ++i) r.push_back(GetIntegers(AList, i));
  return r;
}

UnicodeString TStringsHelper::GetNameFromValue(const TStrings& AList, const UnicodeString& AValue) {
  for (int i = 0; i < AList.Count(); ++i)
    if (AList.ValueFromIndex(i) == AValue) return AList.Names(i);
  return {};
}

UnicodeString TStringsHelper::GetNameFromValue(const TStrings& AList, Integer AValue) {
  // The match is on text: 7 finds "a=7" but not "a=07".
  return GetNameFromValue(AList, IntToStr(AValue));
}
