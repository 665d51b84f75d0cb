// Buckets: one typed value of any of the eighteen open-array element kinds,
// converted on demand; containers that own buckets and hear their events;
// and the basic collection, an indexed, keyed list of buckets. A bucket
// knows its container, so moving it into another one takes it out of the
// first, and freeing it takes it out of its container's list.
#pragma once

#include <functional>
#include <memory>

#include "GenericsDefaults.h"
#include "StringList.h"
#include "Variants.h"
#include "iGenericsCollections.h"
#include "iRtti.h"

// Kinds of a tagged value (the platform's open-array element tags).
enum TZvVarType : uint8_t {
  zvtInteger = 0,
  zvtBoolean = 1,
  zvtChar = 2,
  zvtExtended = 3,
  zvtString = 4,  // short string: at most 255 one-byte characters
  zvtPointer = 5,
  zvtPChar = 6,
  zvtObject = 7,
  zvtClass = 8,
  zvtWideChar = 9,
  zvtPWideChar = 10,
  zvtAnsiString = 11,
  zvtCurrency = 12,
  zvtVariant = 13,
  zvtInterface = 14,
  zvtWideString = 15,
  zvtInt64 = 16,
  zvtUnicodeString = 17,
};

// A tagged value. Kinds held by value own their copy (texts, the float,
// currency, 64-bit integer, variant) or a reference (the interface); the
// pointer kinds (Pointer, PChar, Object, PWideChar) are not owned.
struct TZvVarData {
  TZvVarType VType = zvtInteger;
  int64_t VInt = 0;  // Integer, Boolean, Char, WideChar, Int64, Currency (scaled)
  double VFloat = 0;
  const void* VPtr = nullptr;  // Pointer, PChar, Object, Class, PWideChar
  AnsiString VAnsi;            // short string, AnsiString (code page 1250)
  UnicodeString VText;         // WideString, UnicodeString
  Variant VVariant;
  IRef<IInterface> VIntf;

  static TZvVarData Integer(int32_t v);
  static TZvVarData Boolean(bool v);
  static TZvVarData Char(char v);
  static TZvVarData Extended(double v);
  static TZvVarData ShortString(const AnsiString& v);  // cut to 255 characters
  static TZvVarData Pointer(void* v);
  static TZvVarData PChar(const char* v);
  static TZvVarData Object(TObject* v);
  static TZvVarData Class(TZvClassRef v);
  static TZvVarData WideChar(char16_t v);
  static TZvVarData PWideChar(const char16_t* v);
  static TZvVarData AnsiStr(const AnsiString& v);
  static TZvVarData CurrencyOf(::Currency v);
  static TZvVarData VariantOf(const Variant& v);
  static TZvVarData Interface(const IRef<IInterface>& v);
  static TZvVarData WideString(const UnicodeString& v);
  static TZvVarData Int64(int64_t v);
  static TZvVarData UnicodeStr(const UnicodeString& v);
};

enum TZvBucketEventType { beInsert, beRemove, beChangeData, beChangeState };

class TZvBucket;
class TZvContainer;

using TZvBucketNotifyEvent = std::function<void(TObject* Sender, int EventCode)>;
using TZvContainerNotifyEvent = std::function<void(TZvBucket* Bucket, TZvBucketEventType Event)>;
// A class reference of the bucket family: its virtual constructor.
using TZvBucketClass = TZvBucket* (*)(const TZvVarData& AData);

template <class T>
TZvBucketClass ZvBucketClassOf() {
  return [](const TZvVarData& AData) -> TZvBucket* { return new T(AData); };
}

class TZvBucket : public TObject {
 public:
  explicit TZvBucket(const TZvVarData& AData);
  // The key is not kept by the base class.
  TZvBucket(const UnicodeString& AKey, const TZvVarData& AData) : TZvBucket(AData) {}
  ~TZvBucket() override;
  TZvBucket(const TZvBucket&) = delete;
  TZvBucket& operator=(const TZvBucket&) = delete;

  // A descendant answers its own class, so clones are of that class.
  virtual TZvBucketClass GetClass() const { return ZvBucketClassOf<TZvBucket>(); }

  TZvContainer* Owner() const { return fOwner; }
  virtual void SetOwner(TZvContainer* Value);
  TZvVarType DataType() const { return fData.VType; }
  const TZvVarData& Data() const { return fData; }

  virtual int32_t GetAsInteger();
  virtual bool GetAsBoolean();
  virtual char GetAsChar();
  virtual double GetAsExtended();
  virtual UnicodeString GetAsString();
  virtual void* GetAsPointer();
  virtual void* GetAsPChar();
  virtual TObject* GetAsObject();
  virtual TZvClassRef GetAsClass();
  virtual char16_t GetAsWideChar();
  virtual UnicodeString GetAsWideString();
  virtual ::Currency GetAsCurrency();
  virtual Variant GetAsVariant();
  virtual IRef<IInterface> GetAsInterface();
  virtual UnicodeString GetKey() { return GetAsString(); }
  virtual void SetKey(const UnicodeString& AValue) {}
  // A new bucket of this bucket's class from its own value.
  virtual TZvBucket* Clone();
  virtual void Notify(TObject* Sender, int EventCode);
  void NotifyContainer(TZvBucketEventType Event);

  int32_t AsInteger() { return GetAsInteger(); }
  bool AsBoolean() { return GetAsBoolean(); }
  char AsChar() { return GetAsChar(); }
  double AsExtended() { return GetAsExtended(); }
  UnicodeString AsString() { return GetAsString(); }
  void* AsPointer() { return GetAsPointer(); }
  void* AsPChar() { return GetAsPChar(); }
  TObject* AsObject() { return GetAsObject(); }
  TZvClassRef AsClass() { return GetAsClass(); }
  char16_t AsWideChar() { return GetAsWideChar(); }
  UnicodeString AsWideString() { return GetAsWideString(); }
  ::Currency AsCurrency() { return GetAsCurrency(); }
  Variant AsVariant() { return GetAsVariant(); }
  IRef<IInterface> AsInterface() { return GetAsInterface(); }
  UnicodeString Key() { return GetKey(); }

  TZvBucketNotifyEvent OnNotify;

 private:
  friend class TZvContainer;
  TZvVarData fData;
  TZvContainer* fOwner = nullptr;
};

// A bucket of the given class from the first element of AData (the others
// are ignored).
TZvBucket* ZvConstDataEx(TZvBucketClass ABucketClass, std::initializer_list<TZvVarData> AData);

class TZvContainer : public TObject {
 public:
  TZvContainer();
  TZvContainer(const TZvContainer&) = delete;
  TZvContainer& operator=(const TZvContainer&) = delete;

  virtual int GetCount() = 0;
  virtual TZvBucket* GetBucket(int Index) = 0;
  virtual void BucketNotify(TZvBucket* ABucket, TZvBucketEventType AEvent);
  virtual void SetOnBucketNotify(TZvContainerNotifyEvent AValue) { fOnBucketNotify = std::move(AValue); }
  virtual void Changed();
  virtual void Clear() = 0;
  virtual void ImportContainer(TZvContainer* AContainer) = 0;
  virtual int IndexOf(TZvBucket* AData);
  bool IsEmpty() { return GetCount() < 1; }
  int Count() { return GetCount(); }

  TNotifyEvent OnChange;
  int Tag = 0;

 protected:
  // Sets the bucket's owner field without a further notification.
  static void SetOwnerField(TZvBucket* ABucket, TZvContainer* AOwner) { ABucket->fOwner = AOwner; }
  TZvContainerNotifyEvent fOnBucketNotify;
  TZvContainer* fBucketOwner;
};

class TZvCollection : public TZvContainer {
 public:
  virtual std::unique_ptr<TZvCollection> Clone() = 0;
  virtual int Add(TZvBucket* AData) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Exchange(int Index1, int Index2) = 0;
  virtual TZvBucket* First() = 0;
  virtual TZvBucket* Last() = 0;
  virtual void Insert(int Index, TZvBucket* AData) = 0;
  virtual void Move(int CurIndex, int NewIndex) = 0;
  virtual TZvBucket* ItemByKey(const UnicodeString& AKey) = 0;
  virtual void Pack() = 0;
  virtual int Remove(TZvBucket* AData) = 0;
};

class TZvBasicCollection : public TZvCollection {
 public:
  // Orders buckets by their keys (locale order, case-sensitive).
  class TZvBucketKeyComparer : public TInterfacedObject, public virtual IComparer<TZvBucket*> {
    struct TToken {};

   public:
    // Raises: comparers are made by New only.
    TZvBucketKeyComparer();
    explicit TZvBucketKeyComparer(TToken) {}
    static IRef<IComparer<TZvBucket*>> New() { return MakeObj<TZvBucketKeyComparer>(TToken{}); }
    int Compare(TZvBucket* const& Left, TZvBucket* const& Right) override;
  };

  TZvBasicCollection();
  ~TZvBasicCollection() override;

  int GetCount() override;
  TZvBucket* GetBucket(int Index) override;
  void BucketNotify(TZvBucket* ABucket, TZvBucketEventType AEvent) override;
  void Clear() override;
  void ImportContainer(TZvContainer* AContainer) override;
  int IndexOf(TZvBucket* AData) override;
  std::unique_ptr<TZvCollection> Clone() override;
  int Add(TZvBucket* AData) override;
  void Delete(int Index) override;
  void Exchange(int Index1, int Index2) override;
  TZvBucket* First() override;
  TZvBucket* Last() override;
  void Insert(int Index, TZvBucket* AData) override;
  void Move(int CurIndex, int NewIndex) override;
  TZvBucket* ItemByKey(const UnicodeString& AKey) override;
  void Pack() override;
  int Remove(TZvBucket* AData) override;
  virtual void Sort();

 private:
  IRef<IZvObjectList<TZvBucket*>> fItems;
};
