// The framework's string lists: descendants of the platform's string list
// that keep all of its behaviour and add a binary search in the order of a
// caller's comparer.
#pragma once

#include "Interfaces.h"
#include "StringList.h"

// A comparer of strings: below 0, 0 or above 0.
struct IComparerString : public virtual IInterface {
  static constexpr TGUID IID{0x85182EDE, 0x23E5, 0x4F7F, {0xBF, 0x32, 0xFB, 0xF9, 0x64, 0x24, 0x8A, 0x15}};
  virtual int Compare(const UnicodeString& left, const UnicodeString& right) = 0;
};

// A comparer over a function (for callers that have a lambda at hand).
IRef<IComparerString> MakeStringComparer(std::function<int(const UnicodeString&, const UnicodeString&)> f);

class TZRLStringListBase : public TStringList {
 public:
  using TStringList::TStringList;
};

class TZRLStringList : public TZRLStringListBase {
 public:
  using TZRLStringListBase::TZRLStringListBase;

  // Binary search of a list sorted in the comparer's order. Found: true and
  // index of the item (the first of equal ones when duplicates are
  // accepted); else false and the insertion point. The list's own sorted
  // flag and case setting play no part.
  bool FindComparer(const UnicodeString& s, int& index, IComparerString* comparer) const;
  bool FindComparer(const UnicodeString& s, int& index, const IRef<IComparerString>& comparer) const {
    return FindComparer(s, index, comparer.get());
  }
};
