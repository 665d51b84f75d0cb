/*
 * Wraps a plain function as a comparer object and runs the list's binary search in the order such
 * a comparer gives.
 */
#include "uZRLStringList.h"

namespace {

class TFuncStringComparer : public TInterfacedObject, public IComparerString {
 public:
  explicit TFuncStringComparer(std::function<int(const UnicodeString&, const UnicodeString&)> f) : FFunc(std::move(f)) {}
  int Compare(const UnicodeString& left, const UnicodeString& right) override { return FFunc(left, right); }

 private:
  std::function<int(const UnicodeString&, const UnicodeString&)> FFunc;
};

}  // namespace

IRef<IComparerString> MakeStringComparer(std::function<int(const UnicodeString&, const UnicodeString&)> f) {
  return MakeObj<TFuncStringComparer>(std::move(f));
}

bool TZRLStringList::FindComparer(const UnicodeString& s, int& index, IComparerString* comparer) const {
  ZRL_ASSERT(comparer != nullptr);
  // The item goes left and s right, so a negative result means that the item sorts before s;
  // swapped arguments would reverse the search.
  return BinarySearch([&](int i) { return comparer->Compare(GetRef(i), s); }, index);
}
