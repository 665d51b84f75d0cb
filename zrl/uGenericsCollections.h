// Implementations of the generic collections. Callers use the interfaces of
// iGenericsCollections.h and create collections through the factories
// (iGenericsCollectionsFactory.h); this header is for the factories and for
// classes that derive a named list of their own.
//
// Everything that does not depend on the element type (errors, the key list
// of the string-keyed list, the lock of the locked collections) is compiled
// once in uGenericsCollections.cpp; the common element types are
// instantiated there too.
#pragma once

#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "SyncObjs.h"
#include "iGenericsCollections.h"
#include "iZRLScope.h"

// Messages of the platform's list errors.
inline constexpr const char16_t* SGenericItemNotFound = u"Item not found";
inline constexpr const char16_t* SGenericDuplicateItem = u"Duplicates not allowed";
inline constexpr const char16_t* SNotImplemented = u"not implemented";
inline constexpr const char16_t* SCollectionChanged = u"Collection was changed during enumeration";
inline constexpr const char16_t* SZvDuplicateItem = u"Pokus o p\u0159id\u00E1n\u00ED duplicitn\u00ED polo\u017Eky do %s<%s> seznamu.";
extern const char16_t* const SZvChangeWhileIterating;

// Raisers shared by every instance.
[[noreturn]] void ZvErrorArgumentOutOfRange();
[[noreturn]] void ZvErrorListError(const char16_t* msg);
[[noreturn]] void ZvErrorNotImplemented();
[[noreturn]] void ZvErrorCollectionChanged();
[[noreturn]] void ZvErrorChangeWhileIterating(int line);
[[noreturn]] void ZvErrorAssertion(int line);

// The element type's name as the type information gives it, without scope:
// "Integer", "string", "TZvCustomLog" (for TZvCustomLog*), "IZvValue" (for
// IRef<IZvValue>).
UnicodeString ZvTypeNameOf(const std::type_info& ti);
template <class T>
struct TZvTypeName {
  static UnicodeString Get() { return ZvTypeNameOf(typeid(T)); }
};
template <class I>
struct TZvTypeName<IRef<I>> {
  static UnicodeString Get() { return ZvTypeNameOf(typeid(I*)); }
};

// One stored item. The box keeps std::vector<bool> out of the way and gives
// every element type the same storage.
template <class T>
struct TZvItemBox {
  T V;
};

// The platform's quicksort (middle pivot, not stable), guarded so that an
// inconsistent comparer cannot run past either end. The smaller part is
// sorted by recursion, the larger one by iteration.
template <class T, class Cmp>
void ZvQuickSort(std::vector<TZvItemBox<T>>& a, int L, int R, const Cmp& cmp) {
  while (L < R) {
    int I = L, J = R;
    T P = a[L + (R - L) / 2].V;
    while (I <= J) {
      while (I < R && cmp(a[I].V, P) < 0) ++I;
      while (J > L && cmp(a[J].V, P) > 0) --J;
      if (I <= J) {
        if (I != J) std::swap(a[I], a[J]);
        ++I;
        --J;
      }
    }
    if (J - L < R - I) {
      if (L < J) ZvQuickSort(a, L, J, cmp);
      L = I;
    } else {
      if (I < R) ZvQuickSort(a, I, R, cmp);
      R = J;
    }
  }
}

// ---------------------------------------------------------------------------
// Generic list

template <class T>
class TZvList : public TInterfacedObject, public virtual IZvList<T> {
 public:
  TZvList() = default;

  int Add(const T& Value) override {
    FItems.push_back({Value});
    Notify(Value, cnAdded);
    return Count() - 1;
  }
  void AddList(const IRef<IZvList<T>>& List) override {
    if (!List) ZvErrorAssertion(__LINE__);
    int n = List->GetCount();
    for (int i = 0; i < n; ++i) {
      T v = List->GetItem(i);
      FItems.push_back({v});
      Notify(v, cnAdded);
    }
  }
  void AddRange(const std::vector<T>& Values) override { InsertRange(Count(), Values); }
  void AddRange(const IRef<IEnumerable<T>>& Collection) override { InsertRange(Count(), Snapshot(Collection)); }
  void Insert(int Index, const T& Value) override {
    if (Index < 0 || Index > Count()) ZvErrorArgumentOutOfRange();
    FItems.insert(FItems.begin() + Index, TZvItemBox<T>{Value});
    Notify(Value, cnAdded);
  }
  void InsertRange(int Index, const std::vector<T>& Values) override {
    if (Index < 0 || Index > Count()) ZvErrorArgumentOutOfRange();
    // Values may be a copy of this very list; it is a separate vector.
    std::vector<TZvItemBox<T>> add;
    add.reserve(Values.size());
    for (const T& v : Values) add.push_back({v});
    FItems.insert(FItems.begin() + Index, add.begin(), add.end());
    for (const T& v : Values) Notify(v, cnAdded);
  }
  void InsertRange(int Index, const IRef<IEnumerable<T>>& Collection) override {
    if (Index < 0 || Index > Count()) ZvErrorArgumentOutOfRange();
    InsertRange(Index, Snapshot(Collection));
  }
  int Remove(const T& Value) override {
    int i = IndexOf(Value);
    if (i >= 0) Delete(i);
    return i;
  }
  void Delete(int Index) override {
    CheckIndex(Index);
    T v = std::move(FItems[Index].V);
    FItems.erase(FItems.begin() + Index);
    Notify(v, cnRemoved);
  }
  void DeleteRange(int AIndex, int ACount) override {
    if (AIndex < 0 || ACount < 0 || int64_t(AIndex) + ACount > Count()) ZvErrorArgumentOutOfRange();
    if (ACount == 0) return;
    std::vector<TZvItemBox<T>> gone(std::make_move_iterator(FItems.begin() + AIndex),
                                    std::make_move_iterator(FItems.begin() + AIndex + ACount));
    FItems.erase(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    for (auto& b : gone) Notify(b.V, cnRemoved);
  }
  T Extract(const T& Value) override {
    int i = IndexOf(Value);
    if (i < 0) return T{};
    T v = std::move(FItems[i].V);
    FItems.erase(FItems.begin() + i);
    Notify(v, cnExtracted);
    return v;
  }
  void Exchange(int Index1, int Index2) override {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
  }
  void Move(int CurIndex, int NewIndex) override {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TZvItemBox<T> v = std::move(FItems[CurIndex]);
    if (CurIndex < NewIndex)
      for (int i = CurIndex; i < NewIndex; ++i) FItems[i] = std::move(FItems[i + 1]);
    else
      for (int i = CurIndex; i > NewIndex; --i) FItems[i] = std::move(FItems[i - 1]);
    FItems[NewIndex] = std::move(v);
  }
  T First() override {
    if (FItems.empty()) ZvErrorArgumentOutOfRange();
    return FItems.front().V;
  }
  T Last() override {
    if (FItems.empty()) ZvErrorArgumentOutOfRange();
    return FItems.back().V;
  }
  void Clear() override {
    std::vector<TZvItemBox<T>> gone;
    gone.swap(FItems);
    for (auto& b : gone) Notify(b.V, cnRemoved);
  }
  bool Contains(const T& Value) override { return IndexOf(Value) >= 0; }
  int IndexOf(const T& Value) override {
    for (int i = 0, n = Count(); i < n; ++i)
      if (Same(FItems[i].V, Value)) return i;
    return -1;
  }
  // Linear search with a comparer (the list's item is the left argument).
  int IndexOf(const T& Value, const IRef<IComparer<T>>& AComparer) {
    for (int i = 0, n = Count(); i < n; ++i)
      if (AComparer->Compare(FItems[i].V, Value) == 0) return i;
    return -1;
  }
  int LastIndexOf(const T& Value) override {
    for (int i = Count() - 1; i >= 0; --i)
      if (Same(FItems[i].V, Value)) return i;
    return -1;
  }
  void Reverse() override {
    for (int i = 0, j = Count() - 1; i < j; ++i, --j) std::swap(FItems[i], FItems[j]);
  }
  void Sort() override { Sort(FComparer); }
  void Sort(const IRef<IComparer<T>>& AComparer) override {
    if (Count() < 2) return;
    if (AComparer)
      ZvQuickSort(FItems, 0, Count() - 1, [&](const T& a, const T& b) { return AComparer->Compare(a, b); });
    else
      ZvQuickSort(FItems, 0, Count() - 1, [](const T& a, const T& b) { return DefaultCompare(a, b); });
  }
  bool BinarySearch(const T& Item, int& Index) override { return BinarySearch(Item, Index, FComparer); }
  bool BinarySearch(const T& Item, int& Index, const IRef<IComparer<T>>& AComparer) override {
    int L = 0, H = Count() - 1;
    bool found = false;
    while (L <= H) {
      int mid = L + (H - L) / 2;
      int c = AComparer ? AComparer->Compare(FItems[mid].V, Item) : DefaultCompare(FItems[mid].V, Item);
      if (c < 0) {
        L = mid + 1;
      } else {
        H = mid - 1;
        if (c == 0) found = true;
      }
    }
    Index = L;
    return found;
  }
  void TrimExcess() override { SetCapacity(Count()); }
  std::vector<T> ToArray() override {
    std::vector<T> r;
    r.reserve(FItems.size());
    for (auto& b : FItems) r.push_back(b.V);
    return r;
  }
  int GetCapacity() override { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int AValue) override {
    if (AValue < 0) ZvErrorArgumentOutOfRange();
    if (AValue < Count()) SetCount(AValue);
    if (AValue == GetCapacity()) return;
    std::vector<TZvItemBox<T>> n;
    n.reserve(AValue);
    for (auto& b : FItems) n.push_back(std::move(b));
    FItems.swap(n);
  }
  int GetCount() override { return Count(); }
  void SetCount(int AValue) override {
    if (AValue < 0) ZvErrorArgumentOutOfRange();
    if (AValue > Count()) {
      if (GetCapacity() < AValue) FItems.reserve(AValue);
      FItems.resize(AValue);
    } else if (AValue < Count()) {
      DeleteRange(AValue, Count() - AValue);
    }
  }
  T GetItem(int AIndex) override {
    CheckIndex(AIndex);
    return FItems[AIndex].V;
  }
  void SetItem(int AIndex, const T& AValue) override {
    CheckIndex(AIndex);
    T old = std::move(FItems[AIndex].V);
    FItems[AIndex].V = AValue;
    Notify(old, cnRemoved);
    Notify(AValue, cnAdded);
  }
  IRef<IEnumerator<T>> GetEnumerator() override { return MakeObj<TEnumerator>(IRef<TZvList<T>>(this)); }

  // Class-side properties.
  int Count() const { return static_cast<int>(FItems.size()); }

  void AfterConstruction() override {
    TInterfacedObject::AfterConstruction();
    FComparer = GetComparer();
  }
  // The items leave with cnRemoved each, in index order, while the object
  // is still whole (so overrides of Notify run).
  void BeforeDestruction() override {
    Clear();
    TInterfacedObject::BeforeDestruction();
  }

 protected:
  // Called once for every item added, extracted or removed, after the change.
  virtual void Notify(const T& Value, TCollectionNotification Action) {}
  // The list comparer, asked once when the list is made; nil selects the
  // defaults of the element kind.
  virtual IRef<IComparer<T>> GetComparer() { return nullptr; }

 private:
  class TEnumerator : public TInterfacedObject, public IEnumerator<T> {
   public:
    explicit TEnumerator(IRef<TZvList<T>> list) : FList(std::move(list)) {}
    bool MoveNext() override {
      if (FIndex >= FList->Count()) return false;
      ++FIndex;
      return FIndex < FList->Count();
    }
    T GetCurrent() override { return FList->GetItem(FIndex); }
    void Reset() override { FIndex = -1; }

   private:
    IRef<TZvList<T>> FList;
    int FIndex = -1;
  };

  void CheckIndex(int i) const {
    if (i < 0 || i >= Count()) ZvErrorArgumentOutOfRange();
  }
  bool Same(const T& a, const T& b) { return FComparer ? FComparer->Compare(a, b) == 0 : DefaultEquals(a, b); }
  static std::vector<T> Snapshot(const IRef<IEnumerable<T>>& c) {
    if (!c) ZvErrorAssertion(__LINE__);
    std::vector<T> r;
    auto e = c->GetEnumerator();
    while (e->MoveNext()) r.push_back(e->GetCurrent());
    return r;
  }

  std::vector<TZvItemBox<T>> FItems;
  IRef<IComparer<T>> FComparer;
};

// ---------------------------------------------------------------------------
// Object list

template <class T>
class TZvObjectList : public TZvList<T>, public virtual IZvObjectList<T> {
  static_assert(std::is_pointer_v<T>, "an object list holds object pointers");

 public:
  explicit TZvObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  bool GetOwnsObjects() override { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) override { FOwnsObjects = AValue; }
  void Pack() override {
    for (int i = this->Count() - 1; i >= 0; --i)
      if (this->GetItem(i) == nullptr) this->Delete(i);
  }

 protected:
  void Notify(const T& Value, TCollectionNotification Action) override {
    TZvList<T>::Notify(Value, Action);
    if (FOwnsObjects && Action == cnRemoved) delete Value;
  }

 private:
  bool FOwnsObjects;
};

// ---------------------------------------------------------------------------
// String-keyed list. The strings live in a key list (TZRLStringList); each
// item's object slot there holds the number of the item's value in a
// separate data store, so sorting and moving never touch the values.

class TZvStringsBase : public TInterfacedObject, public virtual IZvStringsBase {
 public:
  TZvStringsBase();
  ~TZvStringsBase() override;
  void AfterConstruction() override;

  UnicodeString GetString(int AIndex) override;
  void SetString(int AIndex, const UnicodeString& Value) override;
  int GetCount() override;
  TDuplicates GetDuplicates() override;
  void SetDuplicates(TDuplicates AValue) override;
  bool GetSorted() override;
  void SetSorted(bool AValue) override;
  bool GetCaseSensitive() override;
  void SetCaseSensitive(bool AValue) override;
  int GetCapacity() override;
  void SetCapacity(int AValue) override;
  UnicodeString GetCommaText() override;
  void SetCommaText(const UnicodeString& AValue) override;
  TStringsEncoding GetDefaultEncoding() override;
  void SetDefaultEncoding(TStringsEncoding AValue) override;
  Char GetDelimiter() override;
  void SetDelimiter(Char AValue) override;
  UnicodeString GetDelimitedText() override;
  void SetDelimitedText(const UnicodeString& AValue) override;
  TStringsEncoding GetEncoding() override;
  UnicodeString GetLineBreak() override;
  void SetLineBreak(const UnicodeString& AValue) override;
  Char GetQuoteChar() override;
  void SetQuoteChar(Char AValue) override;
  UnicodeString GetValue(const UnicodeString& AName) override;
  void SetValue(const UnicodeString& AName, const UnicodeString& AValue) override;
  UnicodeString GetName(int AIndex) override;
  UnicodeString GetValueFromIndex(int AIndex) override;
  void SetValueFromIndex(int AIndex, const UnicodeString& AValue) override;
  Char GetNameValueSeparator() override;
  void SetNameValueSeparator(Char AValue) override;
  bool GetStrictDelimiter() override;
  void SetStrictDelimiter(bool AValue) override;
  UnicodeString GetTextStr() override;
  void SetTextStr(const UnicodeString& AValue) override;
  IRef<IStringsAdapter> GetStringAdapter() override;
  void SetStringsAdapter(const IRef<IStringsAdapter>& AValue) override;
  bool GetWriteBOM() override;
  void SetWriteBOM(bool AValue) override;
  TNotifyEvent GetOnChange() override;
  TNotifyEvent GetOnChanging() override;
  void SetOnChange(const TNotifyEvent& AValue) override;
  void SetOnChanging(const TNotifyEvent& AValue) override;
  void Clear() override;
  void Delete(int AIndex) override;
  void Exchange(int AIndex1, int AIndex2) override;
  bool Find(const UnicodeString& S, int& Index) override;
  bool Find(const UnicodeString& S, int& Index, const IRef<IComparerString>& AComparer) override;
  int IndexOf(const UnicodeString& AStr) override;
  int IndexOfName(const UnicodeString& AName) override;
  void Sort() override;
  void LoadFromFile(const UnicodeString& AFileName) override;
  void LoadFromFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) override;
  void LoadFromStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream, TStringsEncoding AEncoding) override;
  void Move(int ACurIndex, int ANewIndex) override;
  void SaveToFile(const UnicodeString& AFileName) override;
  void SaveToFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) override;
  void SaveToStream(TStream& AStream) override;
  void SaveToStream(TStream& AStream, TStringsEncoding AEncoding) override;
  std::vector<UnicodeString> ToStringArray() override;

 protected:
  // The key list; a descendant may supply another class.
  virtual TZRLStringList* CreateStringList();

  // The typed data store.
  virtual int DataCount() = 0;
  virtual void DataDelete(int ASlot) = 0;
  virtual void DataClear() = 0;
  virtual void DataAppendDefault() = 0;
  virtual void DataDropLast() = 0;
  virtual int AddDefaultItem(const UnicodeString& S) = 0;

  // The slot of item AIndex (the key list checks the index) and its update.
  int GetDataIndex(int AIndex);
  void SetDataIndex(int AIndex, int ASlot);
  // Adds S with ASlot to the key list; false in Added when the key list
  // ignored it as a duplicate. The slot is dropped again when the string
  // was refused or ignored, so no orphan value stays in the store.
  int AddKey(const UnicodeString& S, int ASlot);
  void InsertKey(int AIndex, const UnicodeString& S, int ASlot);
  // Every item gets a default value in slot = its position.
  void RebuildDataValues();
  void BeginUpdate();
  void EndUpdate();
  TZRLStringList& Keys() { return *FItems; }

 private:
  TZRLStringList* FItems = nullptr;
  IRef<IStringsAdapter> FAdapter;
};

template <class T>
class TZvStringsPair : public TInterfacedObject, public IZvStringsPair<T> {
 public:
  TZvStringsPair(UnicodeString AStr, T AData) : fStr(std::move(AStr)), fData(std::move(AData)) {}
  UnicodeString GetStr() override { return fStr; }
  T GetData() override { return fData; }
  void SetStr(const UnicodeString& AStr) override { fStr = AStr; }
  void SetData(const T& AData) override { fData = AData; }

 private:
  UnicodeString fStr;
  T fData;
};

template <class T>
class TZvStrings : public TZvStringsBase, public virtual IZvStrings<T> {
 public:
  static IRef<IZvStrings<T>> New() { return MakeObj<TZvStrings<T>>(); }

  T GetDataValue(int AIndex) override { return Slot(GetDataIndex(AIndex)).V; }
  void SetDataValue(int AIndex, const T& Value) override { Slot(GetDataIndex(AIndex)).V = Value; }
  int Add(const UnicodeString& AStr) override { return AddData(AStr, T{}); }
  int AddData(const UnicodeString& AStr, const T& AData) override {
    FData.push_back({AData});
    return AddKey(AStr, static_cast<int>(FData.size()) - 1);
  }
  void Append(const UnicodeString& AStr) override { Add(AStr); }
  void AddGenericStrings(const IRef<IZvStrings<T>>& ACollection) override {
    if (!ACollection) ZvErrorAssertion(__LINE__);
    BeginUpdate();
    TZvScopeExit atEnd([&] { EndUpdate(); });
    if (ACollection.get() == static_cast<IZvStrings<T>*>(this)) {
      // Adding a list to itself copies what it held at the start.
      auto s = ToStringArray();
      auto d = ToDataValuesArray();
      for (size_t i = 0; i < s.size(); ++i) AddData(s[i], d[i]);
    } else {
      auto e = ACollection->GetEnumerator();
      while (e->MoveNext()) {
        auto p = e->GetCurrent();
        AddData(p->GetStr(), p->GetData());
      }
    }
  }
  void AddStrings(const TStrings& AStrings) override {
    BeginUpdate();
    TZvScopeExit atEnd([&] { EndUpdate(); });
    int n = AStrings.Count();
    for (int i = 0; i < n; ++i) AddData(AStrings.Get(i), DefaultDataValue(AStrings.GetObject(i)));
  }
  void Assign(const IRef<IZvStrings<T>>& ASource) override {
    IRef<IZvStrings<T>> keep = ASource;
    if (!keep) ZvErrorAssertion(__LINE__);
    if (keep.get() == static_cast<IZvStrings<T>*>(this)) {
      // Assigning a list to itself keeps what it holds.
      auto s = ToStringArray();
      auto d = ToDataValuesArray();
      Clear();
      BeginUpdate();
      {
        TZvScopeExit atEnd([&] { EndUpdate(); });
        for (size_t i = 0; i < s.size(); ++i) AddData(s[i], d[i]);
      }
      return;
    }
    Clear();
    AddGenericStrings(keep);
  }
  bool Equals(const IRef<IZvStrings<T>>& ACollection) override {
    return Equals(ACollection, TEqualityComparer<T>::Default());
  }
  bool Equals(const IRef<IZvStrings<T>>& ACollection, const IRef<IEqualityComparer<T>>& AComparer) override {
    if (!ACollection) return false;
    int n = GetCount();
    if (n != ACollection->GetCount()) return false;
    for (int i = 0; i < n; ++i) {
      if (GetString(i) != ACollection->GetString(i)) return false;
      if (!AComparer->Equals(GetDataValue(i), ACollection->GetDataValue(i))) return false;
    }
    return true;
  }
  IRef<IZvStringsPairEnumerator<T>> GetEnumerator() override {
    return MakeObj<TZvStringsPairEnumerator>(IRef<TZvStrings<T>>(this));
  }
  bool TryGetValue(const UnicodeString& S, T& Value) override {
    int i = IndexOf(S);
    if (i < 0) {
      // Counted values (strings, interfaces) come back empty; others unchanged.
      if constexpr (!std::is_trivially_copyable_v<T>) Value = T{};
      return false;
    }
    Value = GetDataValue(i);
    return true;
  }
  int IndexOfData(const T& AValue) override {
    int k = -1;
    for (int s = 0, n = static_cast<int>(FData.size()); s < n; ++s)
      if (DefaultEquals(FData[s].V, AValue)) {
        k = s;
        break;
      }
    if (k < 0) return -1;
    for (int i = 0, n = GetCount(); i < n; ++i)
      if (GetDataIndex(i) == k) return i;
    return -1;
  }
  void Insert(int AIndex, const UnicodeString& AStr) override { InsertData(AIndex, AStr, T{}); }
  void InsertData(int AIndex, const UnicodeString& AStr, const T& AData) override {
    FData.push_back({AData});
    InsertKey(AIndex, AStr, static_cast<int>(FData.size()) - 1);
  }
  void CustomSort(const IRef<IZvStringsComparer<T>>& AComparer) override {
    if (GetCount() > 1) QuickSort(0, GetCount() - 1, *AComparer);
  }
  std::vector<T> ToDataValuesArray() override {
    std::vector<T> r;
    int n = GetCount();
    r.reserve(n);
    for (int i = 0; i < n; ++i) r.push_back(Slot(GetDataIndex(i)).V);
    return r;
  }

 protected:
  // The value of a string taken over from a platform string list with its
  // object; the default value here.
  virtual T DefaultDataValue(TObject* AObject) { return T{}; }

  int DataCount() override { return static_cast<int>(FData.size()); }
  void DataDelete(int ASlot) override { FData.erase(FData.begin() + ASlot); }
  void DataClear() override { std::vector<TZvItemBox<T>>().swap(FData); }
  void DataAppendDefault() override { FData.push_back({T{}}); }
  void DataDropLast() override { FData.pop_back(); }
  int AddDefaultItem(const UnicodeString& S) override { return Add(S); }

 private:
  class TZvStringsPairEnumerator : public TInterfacedObject, public IZvStringsPairEnumerator<T> {
   public:
    explicit TZvStringsPairEnumerator(IRef<TZvStrings<T>> AList) : FList(std::move(AList)) {}
    bool MoveNext() override {
      if (FIndex < FList->GetCount() - 1) {
        ++FIndex;
        return true;
      }
      return false;
    }
    IRef<IZvStringsPair<T>> GetCurrent() override {
      return MakeObj<TZvStringsPair<T>>(FList->GetString(FIndex), FList->GetDataValue(FIndex));
    }

   private:
    IRef<TZvStrings<T>> FList;
    int FIndex = -1;
  };

  TZvItemBox<T>& Slot(int k) {
    if (k < 0 || k >= static_cast<int>(FData.size())) ZvErrorArgumentOutOfRange();
    return FData[k];
  }
  // Quicksort over item positions; the pivot position follows the pivot
  // item as items are exchanged. Strings and values are fetched afresh for
  // every comparison.
  void QuickSort(int L, int R, IZvStringsComparer<T>& c) {
    auto cmp = [&](int x, int p) { return c.Compare(GetString(x), GetString(p), GetDataValue(x), GetDataValue(p)); };
    for (;;) {
      int I = L, J = R;
      int P = static_cast<int>((static_cast<unsigned>(L) + static_cast<unsigned>(R)) >> 1);
      do {
        while (cmp(I, P) < 0) ++I;
        while (cmp(J, P) > 0) --J;
        if (I <= J) {
          if (I != J) Exchange(I, J);
          if (P == I)
            P = J;
          else if (P == J)
            P = I;
          ++I;
          --J;
        }
      } while (I <= J);
      if (L < J) QuickSort(L, J, c);
      L = I;
      if (I >= R) break;
    }
  }

  std::vector<TZvItemBox<T>> FData;
};

// ---------------------------------------------------------------------------
// Locked collections

// The lock and lifetime rules shared by the three locked collections. A
// thread between LockList and UnlockList holds a reference to the
// collection, so the collection (and its lock) cannot be destroyed under
// the holder: a last release by another thread leaves the collection to be
// destroyed when the holder unlocks.
class TZvThreadCollection : public TInterfacedObject {
 public:
  explicit TZvThreadCollection(const char16_t* ABaseName) : FBaseName(ABaseName) {}
  void BeforeDestruction() override;

 protected:
  void LockAndHold() ZV_ACQUIRE(FLock);
  void UnlockAndRelease() ZV_RELEASE(FLock);
  // Drops the inner collection (under the lock, at destruction).
  virtual void DropInner() = 0;
  [[noreturn]] void DuplicateError(const UnicodeString& ATypeName);

  const char16_t* FBaseName;
  // Guards the inner collection of the derived class: held between LockList and UnlockList by whichever thread
  // uses the collection.
  TCriticalSection FLock;
};

// The operations every locked collection shares, over its inner collection.
template <class TInner, class TIntf>
class TZvThreadCollectionOf : public TZvThreadCollection, public virtual TIntf {
 public:
  void Clear() override {
    TCriticalSectionGuard g(FLock);
    fInnerList->Clear();
  }
  // Returns holding the lock, which UnlockList gives back: a pair the
  // analysis cannot follow through the collection's interface.
  IRef<TInner> LockList() override ZV_NO_THREAD_SAFETY_ANALYSIS {
    LockAndHold();
    return fInnerList;
  }
  void UnlockList() override ZV_NO_THREAD_SAFETY_ANALYSIS { UnlockAndRelease(); }

 protected:
  TZvThreadCollectionOf(const char16_t* ABaseName, IRef<TInner> AInner)
      : TZvThreadCollection(ABaseName), fInnerList(std::move(AInner)) {}
  void DropInner() override { fInnerList = nullptr; }
  // Under the lock: adds unless the policy refuses an item that IndexOf
  // finds; a skipped item answers the existing position.
  template <class F>
  int AddAsAllowed(TDuplicates ADuplicates, int AFound, UnicodeString (*ATypeName)(), F AAdd) ZV_REQUIRES(FLock) {
    if (ADuplicates != dupAccept && AFound >= 0) {
      if (ADuplicates == dupError) DuplicateError(ATypeName());
      return AFound;
    }
    return AAdd();
  }

  // Set at construction and dropped at destruction; what it points to is
  // touched only under the lock (the analysis here cannot mark a smart
  // pointer's target: the functions that touch it require the lock).
  IRef<TInner> fInnerList;
};

template <class T>
class TZvThreadList : public TZvThreadCollectionOf<IZvList<T>, IZvThreadList<T>> {
  using TBase = TZvThreadCollectionOf<IZvList<T>, IZvThreadList<T>>;

 public:
  explicit TZvThreadList(TDuplicates ADuplicates)
      : TBase(u"TZvThreadList", MakeObj<TZvList<T>>()), fDuplicates(ADuplicates) {}
  int Add(const T& Value) override {
    TCriticalSectionGuard g(this->FLock);
    int found = fDuplicates == dupAccept ? -1 : this->fInnerList->IndexOf(Value);
    return this->AddAsAllowed(fDuplicates, found, &TZvTypeName<T>::Get, [&]() ZV_REQUIRES(this->FLock) { return this->fInnerList->Add(Value); });
  }
  int Remove(const T& Value) override {
    TCriticalSectionGuard g(this->FLock);
    return this->fInnerList->Remove(Value);
  }

 private:
  const TDuplicates fDuplicates;
};

template <class T>
class TZvThreadStrings : public TZvThreadCollectionOf<IZvStrings<T>, IZvThreadStrings<T>> {
  using TBase = TZvThreadCollectionOf<IZvStrings<T>, IZvThreadStrings<T>>;

 public:
  explicit TZvThreadStrings(TDuplicates ADuplicates)
      : TBase(u"TZvThreadStrings", MakeObj<TZvStrings<T>>()), fDuplicates(ADuplicates) {}
  int Add(const UnicodeString& S) override { return AddData(S, T{}); }
  // Duplicates are judged by the string alone.
  int AddData(const UnicodeString& S, const T& Value) override {
    TCriticalSectionGuard g(this->FLock);
    int found = fDuplicates == dupAccept ? -1 : this->fInnerList->IndexOf(S);
    return this->AddAsAllowed(fDuplicates, found, &TZvTypeName<T>::Get,
                              [&]() ZV_REQUIRES(this->FLock) { return this->fInnerList->AddData(S, Value); });
  }
  int Remove(const UnicodeString& S) override {
    TCriticalSectionGuard g(this->FLock);
    int i = this->fInnerList->IndexOf(S);
    this->fInnerList->Delete(i);
    return i;
  }
  // Reading the flag does not wait for the lock (a holder of LockList may
  // keep it long), so it is not checked.
  bool GetSorted() override ZV_NO_THREAD_SAFETY_ANALYSIS { return this->fInnerList->GetSorted(); }
  // Switching sorting on reorders the inner list, so it waits for the lock.
  void SetSorted(bool Value) override {
    TCriticalSectionGuard g(this->FLock);
    this->fInnerList->SetSorted(Value);
  }

 private:
  const TDuplicates fDuplicates;
};

template <class T>
class TZvThreadObjectList : public TZvThreadCollectionOf<IZvObjectList<T>, IZvThreadObjectList<T>> {
  using TBase = TZvThreadCollectionOf<IZvObjectList<T>, IZvThreadObjectList<T>>;

 public:
  explicit TZvThreadObjectList(bool AOwnsObjects)
      : TBase(u"TZvThreadObjectList", MakeObj<TZvObjectList<T>>(AOwnsObjects)) {}
  int Add(const T& Value) override {
    TCriticalSectionGuard g(this->FLock);
    return this->fInnerList->Add(Value);
  }
  int Remove(const T& Value) override {
    TCriticalSectionGuard g(this->FLock);
    return this->fInnerList->Remove(Value);
  }
};

// ---------------------------------------------------------------------------
// Hash set

template <class T>
struct TZvDefaultHasher {
  size_t operator()(const T& v) const { return DefaultHash(v); }
};
template <class T>
struct TZvDefaultEqual {
  bool operator()(const T& a, const T& b) const { return DefaultEquals(a, b); }
};

template <class T>
class TZvHashSet : public TInterfacedObject, public virtual IZvHashSet<T> {
 public:
  explicit TZvHashSet(int ACapacity) {
    if (ACapacity < 0) ZvErrorArgumentOutOfRange();
    if (ACapacity > 0) fDict.reserve(ACapacity);
  }
  void Add(const T& AValue) override {
    Guard(__LINE__);
    fDict.insert(AValue);
  }
  void Remove(const T& AValue) override {
    Guard(__LINE__);
    fDict.erase(AValue);
  }
  void Remove(const std::function<bool(const T&)>& AWhen) override {
    for (const T& v : ToArray())
      if (AWhen(v)) Remove(v);
  }
  void Each(const std::function<void(const T&)>& AProc) override {
    for (const T& v : ToArray()) AProc(v);
  }
  bool Contains(const T& AValue) override { return fDict.find(AValue) != fDict.end(); }
  int Contains(const IRef<IZvHashSet<T>>& AValues) override {
    int n = 0;
    auto e = AValues->GetEnumerator();
    while (e->MoveNext())
      if (Contains(e->GetCurrent())) ++n;
    return n;
  }
  void Clear() override {
    Guard(__LINE__);
    fDict.clear();
  }
  int GetCount() override { return static_cast<int>(fDict.size()); }
  std::vector<T> ToArray() override { return std::vector<T>(fDict.begin(), fDict.end()); }
  IRef<IEnumerator<T>> GetEnumerator() override { return MakeObj<TEnumerator>(IRef<TZvHashSet<T>>(this)); }

 private:
  // Counts itself in the set's fLock while it lives.
  class TEnumerator : public TInterfacedObject, public IEnumerator<T> {
   public:
    explicit TEnumerator(IRef<TZvHashSet<T>> ASet) : FSet(std::move(ASet)) { ++FSet->fLock; }
    ~TEnumerator() override { --FSet->fLock; }
    bool MoveNext() override {
      if (!FStarted) {
        FIt = FSet->fDict.begin();
        FStarted = true;
      } else if (FIt != FSet->fDict.end()) {
        ++FIt;
      }
      return FIt != FSet->fDict.end();
    }
    T GetCurrent() override {
      if (!FStarted || FIt == FSet->fDict.end()) ZvErrorArgumentOutOfRange();
      return *FIt;
    }
    void Reset() override { ZvErrorNotImplemented(); }

   private:
    IRef<TZvHashSet<T>> FSet;
    typename std::unordered_set<T, TZvDefaultHasher<T>, TZvDefaultEqual<T>>::const_iterator FIt;
    bool FStarted = false;
  };

  void Guard(int line) {
    if (fLock != 0) ZvErrorChangeWhileIterating(line);
  }

  std::unordered_set<T, TZvDefaultHasher<T>, TZvDefaultEqual<T>> fDict;
  int fLock = 0;
};

// ---------------------------------------------------------------------------
// Dictionary

template <class K, class V>
class TZvDictionary : public TInterfacedObject, public virtual IZvDictionary<K, V> {
 public:
  TZvDictionary(const IRef<IEqualityComparer<K>>& AComparer, int ACapacity)
      : FComparer(AComparer), FCapacity(ACapacity) {}
  ~TZvDictionary() override { delete fInternalDictionary; }
  void AfterConstruction() override {
    TInterfacedObject::AfterConstruction();
    fInternalDictionary = CreateInternalDictionary(FComparer, FCapacity);
  }

  V GetItem(const K& Key) override {
    auto it = Dict().find(Key);
    if (it == Dict().end()) ZvErrorListError(SGenericItemNotFound);
    return it->second;
  }
  void SetItem(const K& Key, const V& Value) override {
    auto it = Dict().find(Key);
    if (it == Dict().end()) ZvErrorListError(SGenericItemNotFound);
    it->second = Value;
  }
  void Add(const K& Key, const V& Value) override {
    if (Dict().find(Key) != Dict().end()) ZvErrorListError(SGenericDuplicateItem);
    Dict().emplace(Key, Value);
    ++FVersion;
  }
  void Remove(const K& Key) override {
    if (Dict().erase(Key)) ++FVersion;
  }
  TPair<K, V> ExtractPair(const K& Key) override {
    auto it = Dict().find(Key);
    if (it == Dict().end()) return TPair<K, V>(Key, V{});
    TPair<K, V> r(Key, std::move(it->second));
    Dict().erase(it);
    ++FVersion;
    return r;
  }
  void Clear() override {
    Dict().clear();
    ++FVersion;
  }
  void TrimExcess() override {
    Dict().rehash(0);
    ++FVersion;
  }
  bool TryGetValue(const K& Key, V& Value) override {
    auto it = Dict().find(Key);
    if (it == Dict().end()) {
      Value = V{};
      return false;
    }
    Value = it->second;
    return true;
  }
  void AddOrSetValue(const K& Key, const V& Value) override {
    auto it = Dict().find(Key);
    if (it != Dict().end()) {
      it->second = Value;
      return;
    }
    Dict().emplace(Key, Value);
    ++FVersion;
  }
  bool ContainsKey(const K& Key) override { return Dict().find(Key) != Dict().end(); }
  bool ContainsValue(const V& Value) override {
    for (auto& e : Dict())
      if (DefaultEquals(e.second, Value)) return true;
    return false;
  }
  int GetCount() override { return static_cast<int>(Dict().size()); }
  IRef<IEnumerator<TPair<K, V>>> GetEnumerator() override {
    return MakeObj<TEnum<TPair<K, V>, TPairOf>>(IRef<TZvDictionary>(this));
  }
  IRef<IEnumerable<K>> GetKeys() override { return MakeObj<TView<K, TKeyOf>>(IRef<TZvDictionary>(this)); }
  IRef<IEnumerable<V>> GetValues() override { return MakeObj<TView<V, TValueOf>>(IRef<TZvDictionary>(this)); }

 protected:
  struct THasher {
    IEqualityComparer<K>* C;
    size_t operator()(const K& k) const { return C ? C->GetHashCode(k) : DefaultHash(k); }
  };
  struct TEqual {
    IEqualityComparer<K>* C;
    bool operator()(const K& a, const K& b) const { return C ? C->Equals(a, b) : DefaultEquals(a, b); }
  };
  using TInternalDictionary = std::unordered_map<K, V, THasher, TEqual>;

  // Creates the storage; a descendant may size or seed it otherwise.
  virtual TInternalDictionary* CreateInternalDictionary(const IRef<IEqualityComparer<K>>& AComparer,
                                                        int ACapacity) {
    if (ACapacity < 0) ZvErrorArgumentOutOfRange();
    auto* d = new TInternalDictionary(0, THasher{AComparer.get()}, TEqual{AComparer.get()});
    if (ACapacity > 0) d->reserve(ACapacity);
    return d;
  }
  TInternalDictionary& Dict() { return *fInternalDictionary; }

 private:
  struct TPairOf {
    static TPair<K, V> Get(const std::pair<const K, V>& e) { return TPair<K, V>(e.first, e.second); }
  };
  struct TKeyOf {
    static K Get(const std::pair<const K, V>& e) { return e.first; }
  };
  struct TValueOf {
    static V Get(const std::pair<const K, V>& e) { return e.second; }
  };
  // Walks the entries; an entry added or removed meanwhile ends the walk
  // with an error instead of a dangling position.
  template <class R, class P>
  class TEnum : public TInterfacedObject, public IEnumerator<R> {
   public:
    explicit TEnum(IRef<TZvDictionary> d) : FDict(std::move(d)), FVersion(FDict->FVersion) {}
    bool MoveNext() override {
      Check();
      if (!FStarted) {
        FIt = FDict->Dict().begin();
        FStarted = true;
      } else if (FIt != FDict->Dict().end()) {
        ++FIt;
      }
      return FIt != FDict->Dict().end();
    }
    R GetCurrent() override {
      Check();
      if (!FStarted || FIt == FDict->Dict().end()) ZvErrorArgumentOutOfRange();
      return P::Get(*FIt);
    }
    void Reset() override {
      FStarted = false;
      FVersion = FDict->FVersion;
    }

   private:
    void Check() {
      if (FVersion != FDict->FVersion) ZvErrorCollectionChanged();
    }
    IRef<TZvDictionary> FDict;
    typename TInternalDictionary::iterator FIt;
    uint64_t FVersion;
    bool FStarted = false;
  };
  template <class R, class P>
  class TView : public TInterfacedObject, public IEnumerable<R> {
   public:
    explicit TView(IRef<TZvDictionary> d) : FDict(std::move(d)) {}
    IRef<IEnumerator<R>> GetEnumerator() override { return MakeObj<TEnum<R, P>>(FDict); }

   private:
    IRef<TZvDictionary> FDict;
  };

  IRef<IEqualityComparer<K>> FComparer;
  int FCapacity;
  TInternalDictionary* fInternalDictionary = nullptr;
  uint64_t FVersion = 0;
};

// The common instances are compiled once, in uGenericsCollections.cpp.
extern template class TZvList<int32_t>;
extern template class TZvList<UnicodeString>;
extern template class TZvStrings<int32_t>;
extern template class TZvStrings<UnicodeString>;
extern template class TZvStrings<IRef<IInterface>>;
