// The framework's generic collections, as interfaces. Callers obtain them
// from the factories (iGenericsCollectionsFactory.h) and hold them only
// through these interfaces; an object lives as long as references to it
// exist. Element types: values as they are (int32_t, UnicodeString, TGUID,
// TBytes, records), objects as pointers (TFoo*), interfaces as IRef<IFoo>.
//
// Every enumerator and every for-in loop holds a reference to what it walks,
// so a collection cannot die under its own loop. Loop over a collection held
// in a variable: in `for (x : *f())` the reference f() answers is gone
// before the loop starts.
#pragma once

#include <functional>

#include "GenericsDefaults.h"
#include "StringList.h"

class TZRLStringList;
struct IComparerString;

// The collections' own failures (the locked collections' duplicate rule).
ZRL_DECLARE_EXCEPTION(EZRLGenericsCollectionsException, Exception);

// ---------------------------------------------------------------------------
// Generic list

template <class T>
struct IZvList : virtual IEnumerable<T> {
  static constexpr TGUID IID{0xCBE541FE, 0x5F31, 0x49DD, {0x99, 0x7F, 0x7C, 0x17, 0x60, 0xA4, 0xB8, 0x66}};

  // Appends; answers the new index. Notifies cnAdded.
  virtual int Add(const T& Value) = 0;
  // Appends the items List held when the call began (so a list may add itself).
  virtual void AddList(const IRef<IZvList<T>>& List) = 0;
  virtual void AddRange(const std::vector<T>& Values) = 0;
  void AddRange(std::initializer_list<T> Values) { AddRange(std::vector<T>(Values)); }
  virtual void AddRange(const IRef<IEnumerable<T>>& Collection) = 0;
  // 0 <= Index <= count, else "Argument out of range".
  virtual void Insert(int Index, const T& Value) = 0;
  virtual void InsertRange(int Index, const std::vector<T>& Values) = 0;
  void InsertRange(int Index, std::initializer_list<T> Values) { InsertRange(Index, std::vector<T>(Values)); }
  virtual void InsertRange(int Index, const IRef<IEnumerable<T>>& Collection) = 0;
  // Removes the first equal item; its former index or -1.
  virtual int Remove(const T& Value) = 0;
  virtual void Delete(int Index) = 0;
  virtual void DeleteRange(int AIndex, int ACount) = 0;
  // Removes the first equal item and hands it over (cnExtracted); the
  // default value when none is equal.
  virtual T Extract(const T& Value) = 0;
  virtual void Exchange(int Index1, int Index2) = 0;
  virtual void Move(int CurIndex, int NewIndex) = 0;
  virtual T First() = 0;
  virtual T Last() = 0;
  // Removes every item (cnRemoved each) and releases the storage.
  virtual void Clear() = 0;
  virtual bool Contains(const T& Value) = 0;
  virtual int IndexOf(const T& Value) = 0;
  virtual int LastIndexOf(const T& Value) = 0;
  virtual void Reverse() = 0;
  virtual void Sort() = 0;
  virtual void Sort(const IRef<IComparer<T>>& AComparer) = 0;
  // On a sorted list: true and the lowest index of an equal item, or false
  // and the insertion point.
  virtual bool BinarySearch(const T& Item, int& Index) = 0;
  virtual bool BinarySearch(const T& Item, int& Index, const IRef<IComparer<T>>& AComparer) = 0;
  virtual void TrimExcess() = 0;
  virtual std::vector<T> ToArray() = 0;
  virtual int GetCapacity() = 0;
  virtual void SetCapacity(int AValue) = 0;
  virtual int GetCount() = 0;
  virtual void SetCount(int AValue) = 0;
  virtual T GetItem(int AIndex) = 0;
  virtual void SetItem(int AIndex, const T& AValue) = 0;
  // GetEnumerator (IEnumerable<T>): a live walk in index order.
};

// A list of objects (T is a pointer type) that frees what leaves it while it
// owns its items.
template <class T>
struct IZvObjectList : virtual IZvList<T> {
  static constexpr TGUID IID{0x426838EE, 0xDBDB, 0x4C18, {0x8F, 0x3E, 0x51, 0x91, 0xC0, 0x28, 0x54, 0x81}};
  virtual bool GetOwnsObjects() = 0;
  virtual void SetOwnsObjects(bool AValue) = 0;
  // Deletes the nil items.
  virtual void Pack() = 0;
};

// ---------------------------------------------------------------------------
// String-keyed list

// The platform's adapter hook of string lists, kept and handed back.
struct IStringsAdapter : virtual IInterface {};

template <class T>
struct IZvStringsPair : virtual IInterface {
  static constexpr TGUID IID{0x63F67397, 0x9CFD, 0x43C4, {0x92, 0xA5, 0x4B, 0x92, 0x39, 0x26, 0x1F, 0x8A}};
  virtual UnicodeString GetStr() = 0;
  virtual T GetData() = 0;
  virtual void SetStr(const UnicodeString& AStr) = 0;
  virtual void SetData(const T& AData) = 0;
};

template <class T>
struct IZvStringsPairEnumerator : virtual IInterface {
  static constexpr TGUID IID{0xFBBE6962, 0x7B0B, 0x4EAA, {0x82, 0x3C, 0x80, 0x72, 0xD8, 0x80, 0x35, 0x95}};
  virtual IRef<IZvStringsPair<T>> GetCurrent() = 0;
  virtual bool MoveNext() = 0;
};

template <class T>
struct IZvStringsComparer : virtual IInterface {
  static constexpr TGUID IID{0xE37927F1, 0xC9AD, 0x4F31, {0x94, 0x28, 0x39, 0x5B, 0x1B, 0x29, 0xC5, 0x04}};
  virtual int Compare(const UnicodeString& LeftString, const UnicodeString& RightString, const T& LeftData,
                      const T& RightData) = 0;
};

// The part of the string-keyed list that does not depend on the data type:
// the key list's settings, texts, searches, loading and saving.
struct IZvStringsBase : virtual IInterface {
  virtual UnicodeString GetString(int AIndex) = 0;
  virtual void SetString(int AIndex, const UnicodeString& Value) = 0;
  virtual int GetCount() = 0;
  virtual TDuplicates GetDuplicates() = 0;
  virtual void SetDuplicates(TDuplicates AValue) = 0;
  virtual bool GetSorted() = 0;
  virtual void SetSorted(bool AValue) = 0;
  virtual bool GetCaseSensitive() = 0;
  virtual void SetCaseSensitive(bool AValue) = 0;
  virtual int GetCapacity() = 0;
  virtual void SetCapacity(int AValue) = 0;
  virtual UnicodeString GetCommaText() = 0;
  virtual void SetCommaText(const UnicodeString& AValue) = 0;
  virtual TStringsEncoding GetDefaultEncoding() = 0;
  virtual void SetDefaultEncoding(TStringsEncoding AValue) = 0;
  virtual Char GetDelimiter() = 0;
  virtual void SetDelimiter(Char AValue) = 0;
  virtual UnicodeString GetDelimitedText() = 0;
  virtual void SetDelimitedText(const UnicodeString& AValue) = 0;
  virtual TStringsEncoding GetEncoding() = 0;
  virtual UnicodeString GetLineBreak() = 0;
  virtual void SetLineBreak(const UnicodeString& AValue) = 0;
  virtual Char GetQuoteChar() = 0;
  virtual void SetQuoteChar(Char AValue) = 0;
  virtual UnicodeString GetValue(const UnicodeString& AName) = 0;
  // Sets name=value (adding an item when absent); an empty value deletes it.
  virtual void SetValue(const UnicodeString& AName, const UnicodeString& AValue) = 0;
  virtual UnicodeString GetName(int AIndex) = 0;
  virtual UnicodeString GetValueFromIndex(int AIndex) = 0;
  virtual void SetValueFromIndex(int AIndex, const UnicodeString& AValue) = 0;
  virtual Char GetNameValueSeparator() = 0;
  virtual void SetNameValueSeparator(Char AValue) = 0;
  virtual bool GetStrictDelimiter() = 0;
  virtual void SetStrictDelimiter(bool AValue) = 0;
  virtual UnicodeString GetTextStr() = 0;
  virtual void SetTextStr(const UnicodeString& AValue) = 0;
  virtual IRef<IStringsAdapter> GetStringAdapter() = 0;
  virtual void SetStringsAdapter(const IRef<IStringsAdapter>& AValue) = 0;
  virtual bool GetWriteBOM() = 0;
  virtual void SetWriteBOM(bool AValue) = 0;
  // The key list's events; their sender is the key list object.
  virtual TNotifyEvent GetOnChange() = 0;
  virtual TNotifyEvent GetOnChanging() = 0;
  virtual void SetOnChange(const TNotifyEvent& AValue) = 0;
  virtual void SetOnChanging(const TNotifyEvent& AValue) = 0;
  virtual void Clear() = 0;
  virtual void Delete(int AIndex) = 0;
  virtual void Exchange(int AIndex1, int AIndex2) = 0;
  virtual bool Find(const UnicodeString& S, int& Index) = 0;
  virtual bool Find(const UnicodeString& S, int& Index, const IRef<IComparerString>& AComparer) = 0;
  virtual int IndexOf(const UnicodeString& AStr) = 0;
  virtual int IndexOfName(const UnicodeString& AName) = 0;
  virtual void Sort() = 0;
  // Loading replaces the items; every loaded item carries the default value.
  virtual void LoadFromFile(const UnicodeString& AFileName) = 0;
  virtual void LoadFromFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) = 0;
  virtual void LoadFromStream(TStream& AStream) = 0;
  virtual void LoadFromStream(TStream& AStream, TStringsEncoding AEncoding) = 0;
  virtual void Move(int ACurIndex, int ANewIndex) = 0;
  // Saving writes the strings only.
  virtual void SaveToFile(const UnicodeString& AFileName) = 0;
  virtual void SaveToFile(const UnicodeString& AFileName, TStringsEncoding AEncoding) = 0;
  virtual void SaveToStream(TStream& AStream) = 0;
  virtual void SaveToStream(TStream& AStream, TStringsEncoding AEncoding) = 0;
  virtual std::vector<UnicodeString> ToStringArray() = 0;
};

// A string list in which every item carries a value of T.
template <class T>
struct IZvStrings : virtual IZvStringsBase {
  static constexpr TGUID IID{0x9CAFFDE3, 0x9AA7, 0x443C, {0x98, 0x49, 0x8C, 0x1E, 0xC8, 0x77, 0xA2, 0xAC}};

  virtual T GetDataValue(int AIndex) = 0;
  virtual void SetDataValue(int AIndex, const T& Value) = 0;
  virtual int Add(const UnicodeString& AStr) = 0;
  virtual int AddData(const UnicodeString& AStr, const T& AData) = 0;
  virtual void Append(const UnicodeString& AStr) = 0;
  virtual void AddGenericStrings(const IRef<IZvStrings<T>>& ACollection) = 0;
  virtual void AddStrings(const TStrings& AStrings) = 0;
  virtual void Assign(const IRef<IZvStrings<T>>& ASource) = 0;
  virtual bool Equals(const IRef<IZvStrings<T>>& ACollection) = 0;
  virtual bool Equals(const IRef<IZvStrings<T>>& ACollection, const IRef<IEqualityComparer<T>>& AComparer) = 0;
  virtual IRef<IZvStringsPairEnumerator<T>> GetEnumerator() = 0;
  virtual bool TryGetValue(const UnicodeString& S, T& Value) = 0;
  virtual int IndexOfData(const T& AValue) = 0;
  virtual void Insert(int AIndex, const UnicodeString& AStr) = 0;
  virtual void InsertData(int AIndex, const UnicodeString& AStr, const T& AData) = 0;
  virtual void CustomSort(const IRef<IZvStringsComparer<T>>& AComparer) = 0;
  virtual std::vector<T> ToDataValuesArray() = 0;

  // for (auto pair : *list): one new pair per item, in item order.
  TEnumeratorIterator<IZvStringsPairEnumerator<T>> begin() {
    return TEnumeratorIterator<IZvStringsPairEnumerator<T>>(GetEnumerator());
  }
  TEnumeratorIterator<IZvStringsPairEnumerator<T>> end() { return {}; }
};

// ---------------------------------------------------------------------------
// Locked collections: every operation runs under the collection's
// re-entrant lock; LockList hands out the inner collection until the
// matching UnlockList on the same thread.

template <class T>
struct IZvThreadList : virtual IInterface {
  static constexpr TGUID IID{0x1CE6184E, 0x9947, 0x45BA, {0x82, 0x14, 0x83, 0xCB, 0xFF, 0xFF, 0x9B, 0x70}};
  virtual int Add(const T& Value) = 0;
  virtual void Clear() = 0;
  virtual int Remove(const T& Value) = 0;
  virtual IRef<IZvList<T>> LockList() = 0;
  virtual void UnlockList() = 0;
};

template <class T>
struct IZvThreadStrings : virtual IInterface {
  static constexpr TGUID IID{0x1CE6184E, 0x9947, 0x45BA, {0x82, 0x14, 0x83, 0xCB, 0xFF, 0xFF, 0x9B, 0x70}};
  virtual int Add(const UnicodeString& S) = 0;
  virtual int AddData(const UnicodeString& S, const T& Value) = 0;
  virtual void Clear() = 0;
  // Deletes the item IndexOf(S) finds; an absent string fails with the
  // inner list's index error.
  virtual int Remove(const UnicodeString& S) = 0;
  virtual IRef<IZvStrings<T>> LockList() = 0;
  virtual void UnlockList() = 0;
  virtual bool GetSorted() = 0;
  virtual void SetSorted(bool Value) = 0;
};

template <class T>
struct IZvThreadObjectList : virtual IInterface {
  static constexpr TGUID IID{0x639744E2, 0xED10, 0x4F8E, {0x84, 0x95, 0xBF, 0x0E, 0x4B, 0x5B, 0xD3, 0x47}};
  virtual int Add(const T& Value) = 0;
  virtual void Clear() = 0;
  virtual int Remove(const T& Value) = 0;
  virtual IRef<IZvObjectList<T>> LockList() = 0;
  virtual void UnlockList() = 0;
};

// ---------------------------------------------------------------------------
// Hash set: distinct values with hash lookup. While an enumerator of the
// set is alive, Add, Remove and Clear fail; Each, the conditional Remove and
// ToArray work over a snapshot.

template <class T>
struct IZvHashSet : virtual IEnumerable<T> {
  static constexpr TGUID IID{0xDB8CE26C, 0x49E1, 0x46CC, {0x8E, 0x37, 0xFA, 0xDD, 0x5C, 0x79, 0xD1, 0x39}};
  virtual void Add(const T& AValue) = 0;
  virtual void Remove(const T& AValue) = 0;
  virtual void Remove(const std::function<bool(const T&)>& AWhen) = 0;
  virtual void Each(const std::function<void(const T&)>& AProc) = 0;
  virtual bool Contains(const T& AValue) = 0;
  // How many values of AValues are in this set.
  virtual int Contains(const IRef<IZvHashSet<T>>& AValues) = 0;
  virtual void Clear() = 0;
  virtual int GetCount() = 0;
  virtual std::vector<T> ToArray() = 0;
};

// ---------------------------------------------------------------------------
// Dictionary. Failures: EListError "Duplicates not allowed" (Add of a present
// key) and "Item not found" (GetItem/SetItem of an absent key). No order of
// enumeration is promised.

template <class K, class V>
struct IZvDictionary : virtual IEnumerable<TPair<K, V>> {
  static constexpr TGUID IID{0x159D94F0, 0xE6BE, 0x4CF6, {0x8A, 0xB9, 0xF7, 0x2C, 0x57, 0x52, 0x9D, 0xD9}};
  virtual void Add(const K& Key, const V& Value) = 0;
  virtual void Remove(const K& Key) = 0;
  virtual TPair<K, V> ExtractPair(const K& Key) = 0;
  virtual void Clear() = 0;
  virtual void TrimExcess() = 0;
  virtual bool TryGetValue(const K& Key, V& Value) = 0;
  virtual void AddOrSetValue(const K& Key, const V& Value) = 0;
  virtual bool ContainsKey(const K& Key) = 0;
  virtual bool ContainsValue(const V& Value) = 0;
  virtual V GetItem(const K& Key) = 0;
  virtual void SetItem(const K& Key, const V& Value) = 0;
  virtual int GetCount() = 0;
  // Live views; each enumerator of them holds the dictionary.
  virtual IRef<IEnumerable<K>> GetKeys() = 0;
  virtual IRef<IEnumerable<V>> GetValues() = 0;
};
