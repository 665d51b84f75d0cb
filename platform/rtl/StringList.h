// Stand-in for the platform's string lists: the abstract TStrings (names and
// values, delimited and comma texts, line texts, loading and saving with
// byte-order marks, update brackets) and TStringList (sorting by locale
// collation, duplicates policy, case sensitivity, binary search, owned
// objects, change events).
#pragma once

#include <functional>

#include "Classes.h"

class TEncoding;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Text encodings a string list reads and writes when no encoding object is
// given. Default is the process's ANSI code page (1250).
enum TStringsEncoding { seDefault, seUTF8, seUnicode, seBigEndianUnicode };

class TStrings : public TObject {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  ~TStrings() override = default;

  // --- the abstract storage
  virtual int Count() const = 0;
  virtual UnicodeString Get(int index) const = 0;
  virtual void Put(int index, const UnicodeString& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* obj);
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Insert(int index, const UnicodeString& s) = 0;
  virtual void InsertObject(int index, const UnicodeString& s, TObject* obj);
  virtual int Add(const UnicodeString& s);
  virtual int AddObject(const UnicodeString& s, TObject* obj);
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  virtual int IndexOf(const UnicodeString& s) const;
  virtual int IndexOfName(const UnicodeString& name) const;
  virtual int IndexOfObject(TObject* obj) const;
  // Copies the items and the text settings of source.
  virtual void Assign(const TStrings& source);

  bool IsEmpty() const { return Count() == 0; }
  void Append(const UnicodeString& s) { Add(s); }
  // name + NameValueSeparator + value
  int AddPair(const UnicodeString& name, const UnicodeString& value, TObject* obj = nullptr);
  void AddStrings(const TStrings& strings);
  void AddStrings(const std::vector<UnicodeString>& strings);
  bool Equals(const TStrings& other) const;  // same items in the same order (ordinal)
  std::vector<UnicodeString> ToStringArray() const;

  // --- indexed properties
  UnicodeString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const UnicodeString& s) { Put(index, s); }
  UnicodeString operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* obj) { PutObject(index, obj); }

  // --- names and values ("name=value")
  // The part before the first separator; empty when the item has none.
  UnicodeString Names(int index) const;
  // The value of the first item with that name (compared as the list
  // compares); empty when absent.
  UnicodeString Values(const UnicodeString& name) const;
  // Sets the value, adding an item when absent; an empty value deletes it.
  void SetValues(const UnicodeString& name, const UnicodeString& value);
  // The part after the first separator; empty when the item has none.
  UnicodeString ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const UnicodeString& value);
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char c) { FNameValueSeparator = c; }

  // --- delimited texts
  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char c) { FDelimiter = c; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char c) { FQuoteChar = c; }
  // Off: blanks and control characters also separate items and are
  // skipped around them; on: only the delimiter separates.
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }
  UnicodeString DelimitedText() const;
  void SetDelimitedText(const UnicodeString& value);
  // DelimitedText with "," and "\"" and without the strict delimiter.
  UnicodeString CommaText() const;
  void SetCommaText(const UnicodeString& value);

  // --- line text
  const UnicodeString& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const UnicodeString& lb) { FLineBreak = lb; }
  bool TrailingLineBreak() const { return FTrailingLineBreak; }
  void SetTrailingLineBreak(bool v) { FTrailingLineBreak = v; }
  // Every item followed by LineBreak (the last one only with
  // TrailingLineBreak).
  virtual UnicodeString Text() const;
  // Splits at CR, LF or CR LF while LineBreak is CR LF, else at LineBreak.
  virtual void SetText(const UnicodeString& text);

  // --- comparison used by IndexOf, IndexOfName and (in TStringList) sorting
  bool UseLocale() const { return FUseLocale; }
  void SetUseLocale(bool v) { FUseLocale = v; }
  virtual int CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const;

  // --- update bracket
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // --- files and streams
  // Loading detects a byte-order mark (UTF-8, UTF-16LE, UTF-16BE); without
  // one the text is read in DefaultEncoding. Encoding() then tells what was
  // read. Saving writes Encoding() (DefaultEncoding when nothing was
  // loaded), with its byte-order mark when WriteBOM is set.
  void LoadFromStream(TStream& stream);
  void LoadFromStream(TStream& stream, TStringsEncoding encoding);
  void LoadFromFile(const UnicodeString& fileName);
  void LoadFromFile(const UnicodeString& fileName, TStringsEncoding encoding);
  void SaveToStream(TStream& stream) const;
  void SaveToStream(TStream& stream, TStringsEncoding encoding) const;
  // The file is written whole or not at all (temporary file + rename).
  void SaveToFile(const UnicodeString& fileName) const;
  void SaveToFile(const UnicodeString& fileName, TStringsEncoding encoding) const;
  // The same with an encoding object (any code page); its own preamble is
  // skipped when loading and written (with WriteBOM) when saving.
  void LoadFromStream(TStream& stream, const TEncoding& encoding);
  void LoadFromFile(const UnicodeString& fileName, const TEncoding& encoding);
  void SaveToStream(TStream& stream, const TEncoding& encoding) const;
  void SaveToFile(const UnicodeString& fileName, const TEncoding& encoding) const;
  TStringsEncoding DefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(TStringsEncoding e) { FDefaultEncoding = e; }
  TStringsEncoding Encoding() const { return FEncodingSet ? FEncoding : FDefaultEncoding; }
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool v) { FWriteBOM = v; }

  // Bytes of a text in an encoding (with the mark when asked) and back.
  static TBytes EncodeText(StringView text, TStringsEncoding encoding, bool withBOM);
  // Detects and skips a byte-order mark; otherwise decodes with fallback.
  static UnicodeString DecodeText(const TBytes& bytes, TStringsEncoding fallback, TStringsEncoding* detected);

 protected:
  virtual void SetUpdateState(bool updating) {}
  // Raises EStringListError with msg formatted with data.
  [[noreturn]] static void Error(const char16_t* msg, int data);
  // Copies the text settings (delimiters, separators, encodings) of source.
  void AssignSettings(const TStrings& source);
  void SetLoadedText(const UnicodeString& text, TStringsEncoding e);
  static void WriteFileWhole(const UnicodeString& fileName, const TBytes& bytes);

 private:
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  bool FTrailingLineBreak = true;
  bool FUseLocale = true;
  bool FWriteBOM = true;
  bool FEncodingSet = false;
  UnicodeString FLineBreak = u"\r\n";
  TStringsEncoding FDefaultEncoding = seDefault;
  TStringsEncoding FEncoding = seDefault;
  int FUpdateCount = 0;
};

class TStringList;
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  TStringList(TDuplicates dups, bool sorted, bool caseSensitive)
      : FDuplicates(dups), FSorted(sorted), FCaseSensitive(caseSensitive) {}
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FItems.size()); }
  UnicodeString Get(int index) const override;
  // Reference to the item's text without a copy.
  const UnicodeString& GetRef(int index) const;
  void Put(int index, const UnicodeString& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Clear() override;
  void Delete(int index) override;
  void Insert(int index, const UnicodeString& s) override;
  void InsertObject(int index, const UnicodeString& s, TObject* obj) override;
  int Add(const UnicodeString& s) override;
  int AddObject(const UnicodeString& s, TObject* obj) override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;
  int IndexOf(const UnicodeString& s) const override;
  void Assign(const TStrings& source) override;
  int CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const override;

  // Binary search of a sorted list: true when found; index is the match
  // (the first of equal items with dupAccept) or the insertion point.
  virtual bool Find(const UnicodeString& s, int& index) const;
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool v);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates d) { FDuplicates = d; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool v);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool v) { FOwnsObjects = v; }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int n);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(int index, const UnicodeString& s, TObject* obj);
  void CheckIndex(int index) const;
  // Binary search over the items in the order compareAt(i) tells (item i
  // against the key: below 0, 0, above 0): found or the insertion point;
  // with dupAccept the first of equal items.
  template <class F>
  bool BinarySearch(const F& compareAt, int& index) const {
    bool result = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
      int i = (l + h) / 2;
      int c = compareAt(i);
      if (c < 0) {
        l = i + 1;
      } else {
        h = i - 1;
        if (c == 0) {
          result = true;
          if (FDuplicates != dupAccept) l = i;
        }
      }
    }
    index = l;
    return result;
  }

 private:
  struct TItem {
    UnicodeString S;
    TObject* Obj = nullptr;
  };
  std::vector<TItem> FItems;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};
