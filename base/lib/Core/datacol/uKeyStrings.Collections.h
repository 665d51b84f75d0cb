// The key store of in-memory indexes: a string-keyed list whose entries
// pair a key text with a value and whose order is the order of the key's
// data type (texts by the user's collation, ASCII texts ordinally, numbers
// and dates numerically). Binary searches find keys, key prefixes and the
// position a key would take.
#pragma once

#include "iBusinessKeys.h"
#include "iZRLScope.h"
#include "uClasses.h"
#include "uGenericsCollections.h"
#include "uZRLStringList.h"

// The text just after every text that begins with APrefix in a collated
// order: APrefix followed by U+FFFF, which weighs more than any letter.
UnicodeString ZvPrefixUpperBound(const UnicodeString& APrefix);

// Compares the values of the entries at two indexes: the tie-break of
// equal keys while the store sorts itself.
struct IZvKeyStringsDataComparer : public virtual IInterface {
  static constexpr TGUID IID{0x5B0E4C31, 0x7A2D, 0x4E55, {0x9C, 0x61, 0x2F, 0x84, 0x0D, 0x13, 0xB7, 0x4A}};
  virtual int Compare(int AIndex1, int AIndex2) = 0;
};

template <class T>
struct IZvKeyStrings : public virtual IZvStrings<T> {
  static constexpr TGUID IID{0x8E4D2F90, 0x1C6B, 0x4A07, {0xB2, 0x3E, 0x55, 0x90, 0xA1, 0x7C, 0x3D, 0x28}};
  virtual TZvKeyDataType GetKeyDataType() = 0;
  // ktUnknown and ktCurrency have no order here: an assertion failure.
  virtual void SetKeyDataType(TZvKeyDataType AValue) = 0;
  // Below 0, 0 or above 0 in the store's order.
  virtual int KeyCompare(const UnicodeString& AKey1, const UnicodeString& AKey2) = 0;
  // Binary search; sfPartial compares the stored keys cut to the length of
  // AStr (text keys only), sfApprox accepts the position AStr would take.
  // Not found (or a position past the end): false and -1.
  virtual bool FindEx(const UnicodeString& AStr, int& AIndex, TZvSeekFlags AFlags) = 0;
};

// The key list of the store: its comparison is the key comparison, its
// sort breaks ties of equal keys by the store's data comparer while
// duplicates are accepted.
class TZvKeyStringList : public TZRLStringList {
 public:
  TZvKeyStringList();
  int CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const override;
  bool Find(const UnicodeString& s, int& index) const override;
  void Sort() override;

  TZvKeyDataType KeyDataType() const { return fKeyDataType; }
  void SetKeyDataType(TZvKeyDataType AValue);
  bool FindEx(const UnicodeString& AStr, int& AIndex, TZvSeekFlags AFlags) const;
  // The first entry not before AStr.
  int LowerBound(const UnicodeString& AStr) const;
  // AKey cut to the length of APrefix compares equal to it.
  bool PrefixMatches(const UnicodeString& AKey, const UnicodeString& APrefix) const;
  void SetDataComparer(IZvKeyStringsDataComparer* AComparer) { fDataComparer = AComparer; }

 private:
  TZvKeyDataType fKeyDataType = ktString;
  IZvKeyStringsDataComparer* fDataComparer = nullptr;
};

template <class T>
class TZvKeyStrings : public TZvStrings<T>, public virtual IZvKeyStrings<T> {
 public:
  static IRef<IZvKeyStrings<T>> New() { return MakeObj<TZvKeyStrings<T>>(); }

  TZvKeyDataType GetKeyDataType() override { return KeyList().KeyDataType(); }
  void SetKeyDataType(TZvKeyDataType AValue) override { KeyList().SetKeyDataType(AValue); }
  int KeyCompare(const UnicodeString& AKey1, const UnicodeString& AKey2) override {
    return KeyList().CompareStrings(AKey1, AKey2);
  }
  bool FindEx(const UnicodeString& AStr, int& AIndex, TZvSeekFlags AFlags) override {
    return KeyList().FindEx(AStr, AIndex, AFlags);
  }
  // Switching to sorted sorts by key, equal keys by the data comparer.
  void SetSorted(bool AValue) override {
    if (!AValue || this->GetSorted()) {
      TZvStrings<T>::SetSorted(AValue);
      return;
    }
    IRef<IZvKeyStringsDataComparer> c = CreateDataComparer();
    KeyList().SetDataComparer(c.get());
    TZvScopeExit atEnd([&] { KeyList().SetDataComparer(nullptr); });
    TZvStrings<T>::SetSorted(true);
  }

 protected:
  // The tie-break of equal keys; none here.
  virtual IRef<IZvKeyStringsDataComparer> CreateDataComparer() { return nullptr; }
  TZRLStringList* CreateStringList() override { return new TZvKeyStringList(); }
  TZvKeyStringList& KeyList() { return static_cast<TZvKeyStringList&>(this->Keys()); }
};

extern template class TZvKeyStrings<NativeInt>;
