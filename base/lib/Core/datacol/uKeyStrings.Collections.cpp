/*
 * Orders a list of key texts by the type of the key and searches it by halving. CompareStrings is
 * the one definition of order and equality: sorting, exact search and prefix search must agree
 * with it, or the searches miss entries. For collated texts Sort compares prepared sort keys
 * instead, which give the same order faster. FindEx takes one of two ways, a scan between two
 * bounds for prefixes of collated texts and a single binary search for the rest.
 */
#include "uKeyStrings.Collections.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "FloatFormat.h"
#include "iZRLSortKeys.h"
#include "iZRLStrings.h"

namespace {

int KeyStringsOrder(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Empty or unconvertible numbers count as the largest value, so they
// gather at the end of an ascending index.
int32_t KeyStringsAsInteger(const UnicodeString& s) {
  int32_t v;
  // An empty text and "x" both become 2147483647, so they are equal keys to each other and to that
  // number itself.
  return !s.empty() && TryStrToInt(s, v) ? v : std::numeric_limits<int32_t>::max();
}

double KeyStringsAsFloat(const UnicodeString& s) {
  double v;
  return !s.empty() && TryStrToFloat(s, v, GlobalFormatSettings()) ? v : std::numeric_limits<double>::max();
}

bool KeyStringsNumeric(TZvKeyDataType k) {
  return k == ktInteger || k == ktFloat || k == ktCurrency || k == ktDateTime;
}

}  // namespace

TZvKeyStringList::TZvKeyStringList() { SetDuplicates(dupAccept); }

void TZvKeyStringList::SetKeyDataType(TZvKeyDataType AValue) {
  ZRL_ASSERT(AValue != ktUnknown && AValue != ktCurrency);
  if (fKeyDataType == AValue) return;
  fKeyDataType = AValue;
  // The binary searches rely on the order of the current type, so a sorted list is put in the new
  // order at once.
  if (Sorted()) Sort();
}

int TZvKeyStringList::CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const {
  switch (fKeyDataType) {
    case ktASCIIString:
      return CaseSensitive() ? CompareStr(s1, s2) : CompareText(s1, s2);
    case ktInteger: {
      int32_t a = KeyStringsAsInteger(s1), b = KeyStringsAsInteger(s2);
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ktFloat:
    case ktDateTime:
      return KeyStringsOrder(KeyStringsAsFloat(s1), KeyStringsAsFloat(s2));
    default:
      return CaseSensitive() ? ZRLString::CompareStrWithStringSort(s1, s2, true)
                             : ZRLString::CompareTextWithStringSort(s1, s2, true);
  }
}

bool TZvKeyStringList::Find(const UnicodeString& s, int& index) const {
  ZRL_ASSERT(Sorted());
  return BinarySearch([&](int i) { return CompareStrings(GetRef(i), s); }, index);
}

void TZvKeyStringList::Sort() {
  // Where duplicates are not accepted, equal keys need no order among themselves and the comparer
  // is left out.
  IZvKeyStringsDataComparer* data = Duplicates() == dupAccept ? fDataComparer : nullptr;
  if (fKeyDataType == ktString && Count() > 1) {
    // One collation per key instead of one per comparison: the sort keys'
    // byte order is the collation's order.
    std::vector<std::string> keys(Count());
    for (int i = 0, n = Count(); i < n; ++i) keys[i] = ZvStringSortKey(GetRef(i), CaseSensitive(), true);
    // Both keys and the data comparer are addressed by the positions entries had before the sort,
    // so this relies on CustomSort passing those positions and moving nothing while it compares.
    CustomSort([&keys, data](TStringList&, int a, int b) {
      int c = keys[a].compare(keys[b]);
      if (c == 0 && data) return data->Compare(a, b);
      return c;
    });
    return;
  }
  CustomSort([data](TStringList& l, int a, int b) {
    int c = l.CompareStrings(l.GetRef(a), l.GetRef(b));
    if (c == 0 && data) c = data->Compare(a, b);
    return c;
  });
}

UnicodeString ZvPrefixUpperBound(const UnicodeString& APrefix) { return APrefix + u'\uFFFF'; }

// For "d" in "a", "c", "e" the range 0..3 shrinks to 2..3 and then to 2..2, giving index 2. The
// result is Count() when every entry is smaller, so test it before using it as an index.
int TZvKeyStringList::LowerBound(const UnicodeString& AStr) const {
  int l = 0, h = Count();
  while (l < h) {
    const int i = (l + h) / 2;
    if (CompareStrings(GetRef(i), AStr) < 0)
      l = i + 1;
    else
      h = i;
  }
  return l;
}

bool TZvKeyStringList::PrefixMatches(const UnicodeString& AKey, const UnicodeString& APrefix) const {
  return CompareStrings(AKey.size() > APrefix.size() ? AKey.substr(0, APrefix.size()) : AKey, APrefix) == 0;
}

bool TZvKeyStringList::FindEx(const UnicodeString& AStr, int& AIndex, TZvSeekFlags AFlags) const {
  ZRL_ASSERT(Sorted());
  // Numbers are ordered by value, and cutting their digits would break that order, so sfPartial is
  // ignored for them.
  const bool partial = (AFlags & ZvSeekFlag(sfPartial)) && !KeyStringsNumeric(fKeyDataType);
  const bool approx = AFlags & ZvSeekFlag(sfApprox);
  if (partial && fKeyDataType == ktString) {
    // Collated, the keys that begin with AStr need not stand together (the
    // accents weigh after the letters of the whole key: "Émil" sorts before
    // "Eva"), so no search over the cut keys finds them all. They all stand
    // between AStr and AStr followed by U+FFFF, the greatest letter weight.
    try {
      const int from = LowerBound(AStr), to = LowerBound(ZvPrefixUpperBound(AStr));
      for (int i = from; i < to; ++i)
        if (PrefixMatches(GetRef(i), AStr)) {
          AIndex = i;
          return true;
        }
      // Without a match an approximate search settles for the first entry not before AStr, if
      // there is one.
      AIndex = approx && from < Count() ? from : -1;
    } catch (const std::exception&) {
      AIndex = -1;
    }
    return AIndex >= 0;
  }
  const size_t len = AStr.size();
  bool found = false;
  int l = 0;
  try {
    int h = Count() - 1;
    while (l <= h) {
      int i = (l + h) / 2;
      const UnicodeString& key = GetRef(i);
      int c = partial && key.size() > len ? CompareStrings(key.substr(0, len), AStr) : CompareStrings(key, AStr);
      if (c < 0) {
        l = i + 1;
      } else {
        // A match does not stop the search; it goes on to the left so that l ends on the first of
        // several equal keys. Seeking 20 in 10, 20, 20, 30 hits index 1, then tries index 0 and
        // ends with l = 1.
        h = i - 1;
        if (c == 0) found = true;
      }
    }
  } catch (const std::exception&) {
    AIndex = -1;
    return false;
  }
  // The position alone cannot tell a match from a place to insert, hence the found flag. Seeking
  // 40 in 10, 20, 30 ends with l = 3, past the last entry, which is a failure even for sfApprox.
  if (!found && !approx) l = -1;
  if (l >= Count()) l = -1;
  AIndex = l;
  return l >= 0;
}

template class TZvKeyStrings<NativeInt>;
