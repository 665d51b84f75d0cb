/*
 * Supplies the classes behind the specialised collection interfaces. The unnamed namespace hides
 * all of them but the string list, so other units get them through the
 * CFxSpecializedCollectionsFactory methods at the end. The control, bookmark and interface
 * variants only join a generic collection to an interface of their own. The notify-event list and
 * the integer strings add comparers, which decide equality and order.
 */
#include "uGenericsSpecializedCollections.h"

#include "iGenericsSpecializedCollectionsFactory.h"

IRef<IZvListString> TZvListString::New() { return MakeObj<TZvListString>(); }

// Two spellings meet in one entry because both become the same upper-case text: "Klíč" and "KLÍČ"
// both give "KLÍČ".
UnicodeString ZvNormalizeDictionaryKey(const UnicodeString& AKey) { return AnsiUpperCase(AKey); }

namespace {

class TZvControlList : public TZvList<TControl*>, public virtual IZvControlList {};

class TZvBookmarkList : public TZvList<TBookmark>, public virtual IZvBookmarkList {};

class TZvNotifyEventList : public TZvList<TNotifyEventMethod>, public virtual IZvNotifyEventList {
 public:
  // Code pointer first, then the object, both as signed numbers.
  class TZvComparer : public TInterfacedObject, public IComparer<TNotifyEventMethod> {
   public:
    static IRef<IComparer<TNotifyEventMethod>> New() { return MakeObj<TZvComparer>(); }
    int Compare(const TNotifyEventMethod& Left, const TNotifyEventMethod& Right) override {
      int c = Signed(reinterpret_cast<intptr_t>(Left.Code), reinterpret_cast<intptr_t>(Right.Code));
      // The object decides only between equal code pointers, so handlers of one method stand
      // together after a sort.
      return c != 0 ? c : Signed(reinterpret_cast<intptr_t>(Left.Data), reinterpret_cast<intptr_t>(Right.Data));
    }

   private:
    // Compared, not subtracted: a 64-bit difference of 0x100000000 cut to int would be 0 and make
    // two different handlers equal.
    static int Signed(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
  };

 protected:
  IRef<IComparer<TNotifyEventMethod>> GetComparer() override { return TZvComparer::New(); }
};

class TZvIntegerStrings : public TZvStrings<int32_t>, public virtual IZvIntegerStrings {
 public:
  void SortDataValues() override { CustomSort(MakeObj<TZRLIntegerComparer>()); }

 protected:
  // A platform string list that keeps integers in its objects hands them
  // over as the items' values (the low 32 bits of the reference).
  int32_t DefaultDataValue(TObject* AObject) override {
    // The cut keeps the sign bit of the 32-bit value, so a reference of 0xFFFFFFFF comes out as
    // -1.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(AObject));
  }

 private:
  class TZRLIntegerComparer : public TInterfacedObject, public IZvStringsComparer<int32_t> {
   public:
    int Compare(const UnicodeString&, const UnicodeString&, const int32_t& LeftData,
                const int32_t& RightData) override {
      // Subtracting would overflow for values far apart, such as -2147483648 and 1. The texts take
      // no part in the order.
      return LeftData > RightData ? 1 : (LeftData < RightData ? -1 : 0);
    }
  };
};

class TZvInterfaceStrings : public TZvStrings<IRef<IInterface>>, public virtual IZvInterfaceStrings {};

}  // namespace

IRef<IZvIntegerStrings> CFxSpecializedCollectionsFactory::NewIntegerStrings() {
  return MakeObj<TZvIntegerStrings>();
}
IRef<IZvControlList> CFxSpecializedCollectionsFactory::NewControlList() { return MakeObj<TZvControlList>(); }
IRef<IZvNotifyEventList> CFxSpecializedCollectionsFactory::NewNotifyEventList() {
  return MakeObj<TZvNotifyEventList>();
}
IRef<IZvInterfaceStrings> CFxSpecializedCollectionsFactory::NewInterfaceStrings() {
  return MakeObj<TZvInterfaceStrings>();
}
IRef<IZvBookmarkList> CFxSpecializedCollectionsFactory::NewBookmarkList() { return MakeObj<TZvBookmarkList>(); }
