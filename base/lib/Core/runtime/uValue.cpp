#include "uValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uCoreFunc.h"
#include "uDataTree.h"
#include "uXMLTree.h"

namespace {

const char16_t* const kTypeNames[] = {u"Integer", u"Float", u"Boolean", u"String", u"GUID",
                                      u"TextData", u"BinaryData", u"List"};

int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  double t = std::trunc(v);
  if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(t);
}

UnicodeString BoolText(bool v) { return v ? u"True" : u"False"; }

void ReadExact(TStream* s, void* buf, int32_t n) {
  if (n > 0 && s->Read(buf, n) != n) throw EReadError(u"Stream read error");
}

int64_t StreamSize(TStream* s) { return s->GetSize(); }

class TZvWeakRef : public TInterfacedObject, public IZvWeakRef {
 public:
  explicit TZvWeakRef(IInterface* obj) : fObj(obj) {}
  IInterface* GetObj() override { return fObj; }
  void SetObj(IInterface* Value) override { fObj = Value; }

 private:
  IInterface* fObj;
};

class TZvValueEvent : public TInterfacedObject, public IZvValueEvent {
 public:
  TZvValueEvent(IRef<IZvValue> v, int code) : fValue(std::move(v)), fCode(code) {}
  IRef<IZvValue> GetValue() override { return fValue; }
  int GetCode() override { return fCode; }

 private:
  IRef<IZvValue> fValue;
  int fCode;
};

class TZvAbstractValue : public TInterfacedObject, public IZvValue {
 public:
  void LoadFromXML(TZvXMLTree* AXML) override {
    ZRL_ASSERT(AXML);
    SetAsString(Trim(AXML->GetElementText()));
  }
  void SaveToXML(TZvXMLTree* AXML) override {
    ZRL_ASSERT(AXML);
    AXML->SetElementText(GetAsString());
  }
  void LoadFromTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    SetAsString(AData->GetAsString());
  }
  void SaveToTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    AData->SetAsString(GetAsString());
  }
  void AddListener(const IRef<IZvValueEventListener>& AListener) override {
    ZRL_ASSERT(AListener);
    std::lock_guard<std::mutex> l(fLock);
    fListeners.push_back(ZvWeakRef(static_cast<IInterface*>(AListener.get())));
  }
  void RemoveListener(const IRef<IZvValueEventListener>& AListener) override {
    std::lock_guard<std::mutex> l(fLock);
    IInterface* target = static_cast<IInterface*>(AListener.get());
    for (size_t i = fListeners.size(); i-- > 0;)
      if (fListeners[i]->GetObj() == target) fListeners.erase(fListeners.begin() + i);
  }

 protected:
  // Each listener, in the order added, gets its own event object.
  void Changed() {
    size_t count;
    {
      std::lock_guard<std::mutex> l(fLock);
      count = fListeners.size();
    }
    IRef<IZvValue> self(static_cast<IZvValue*>(this));
    for (size_t i = 0; i < count; ++i) {
      IRef<IZvWeakRef> ref;
      {
        std::lock_guard<std::mutex> l(fLock);
        if (i >= fListeners.size()) break;
        ref = fListeners[i];
      }
      auto* listener = dynamic_cast<IZvValueEventListener*>(ref->GetObj());
      if (!listener) continue;
      IRef<IZvValueEventListener> keep(listener);
      keep->Receive(MakeObj<TZvValueEvent>(self, 1));
    }
  }
  // A new list holding one value of this type set to this value.
  IRef<IZvValueList> OneItemList() {
    auto l = ZvCreateValueList();
    auto v = ZvCreateValue(GetDataType());
    CopyInto(v);
    l->Add(v);
    return l;
  }
  virtual void CopyInto(const IRef<IZvValue>& v) = 0;

 private:
  std::mutex fLock;
  std::vector<IRef<IZvWeakRef>> fListeners;
};

// The one field of a typed value, its change-telling store and its clone.
template <class T, class D>
class TZvHeldValue : public TZvAbstractValue {
 public:
  IRef<IZvValue> Clone() override {
    IRef<D> c = static_cast<D*>(this)->NewEmpty();
    c->fValue = fValue;
    return c;
  }
  IRef<D> NewEmpty() { return MakeObj<D>(); }

 protected:
  template <class, class>
  friend class TZvHeldValue;
  void Set(const T& v) {
    fValue = v;
    Changed();
  }
  T fValue{};
};

class TZvIntegerValue : public TZvHeldValue<int32_t, TZvIntegerValue> {
 public:
  TZvValueType GetDataType() override { return valInteger; }
  int32_t GetAsInteger() override { return fValue; }
  double GetAsFloat() override { return fValue; }
  bool GetAsBoolean() override { return fValue != 0; }
  UnicodeString GetAsString() override { return IntToStr(fValue); }
  TGUID GetAsGUID() override { return TGUID{}; }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return {}; }
  void SetAsInteger(int32_t v) override { Set(v); }
  void SetAsFloat(double v) override { Set(TruncToInt(v)); }
  void SetAsBoolean(bool v) override { Set(v ? 1 : 0); }
  void SetAsString(const UnicodeString& v) override { Set(StrToIntDef(v, 0)); }
  void SetAsGUID(const TGUID&) override { Set(0); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsInteger() : 0);
  }
  void SetAsBinary(const TBytes&) override { Set(0); }
  int CompareWith(const IRef<IZvValue>& AItem) override {
    int32_t o = AItem->GetAsInteger();
    return fValue < o ? -1 : fValue > o ? 1 : 0;
  }
  void ResetToDefaultValue() override { fValue = 0; }
  bool HasDefaultValue() override { return fValue == 0; }
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b[4];
    ReadExact(s, b, 4);
    fValue = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint32_t u = uint32_t(fValue);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    s->Write(b, 4);
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsInteger(fValue); }

};

class TZvFloatValue : public TZvHeldValue<double, TZvFloatValue> {
 public:
  TZvValueType GetDataType() override { return valFloat; }
  int32_t GetAsInteger() override { return TruncToInt(fValue); }
  double GetAsFloat() override { return fValue; }
  bool GetAsBoolean() override { return !ZRLFloat::IsZero6(fValue); }
  UnicodeString GetAsString() override { return ZvFloatToIBStr(fValue); }
  TGUID GetAsGUID() override { return TGUID{}; }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return {}; }
  void SetAsInteger(int32_t v) override { Set(v); }
  void SetAsFloat(double v) override { Set(v); }
  void SetAsBoolean(bool v) override { Set(v ? 1.0 : 0.0); }
  void SetAsString(const UnicodeString& v) override { Set(ZvIBStrToFloat(v)); }
  void SetAsGUID(const TGUID&) override { Set(0.0); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsFloat() : 0.0);
  }
  void SetAsBinary(const TBytes&) override { Set(0.0); }
  int CompareWith(const IRef<IZvValue>& AItem) override { return ZRLFloat::Compare6(fValue, AItem->GetAsFloat()); }
  void ResetToDefaultValue() override { fValue = 0.0; }
  bool HasDefaultValue() override { return fValue == 0.0; }
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b[8];
    ReadExact(s, b, 8);
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    std::memcpy(&fValue, &u, 8);
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint64_t u;
    std::memcpy(&u, &fValue, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(u >> (8 * i));
    s->Write(b, 8);
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsFloat(fValue); }

};

class TZvBooleanValue : public TZvHeldValue<bool, TZvBooleanValue> {
 public:
  TZvValueType GetDataType() override { return valBoolean; }
  int32_t GetAsInteger() override { return fValue ? 1 : 0; }
  double GetAsFloat() override { return fValue ? 1.0 : 0.0; }
  bool GetAsBoolean() override { return fValue; }
  UnicodeString GetAsString() override { return BoolText(fValue); }
  TGUID GetAsGUID() override { return TGUID{}; }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return {}; }
  void SetAsInteger(int32_t v) override { Set(v != 0); }
  void SetAsFloat(double v) override { Set(!ZRLFloat::IsZero6(v)); }
  void SetAsBoolean(bool v) override { Set(v); }
  void SetAsString(const UnicodeString& v) override { Set(ZvStringToBool(v)); }
  void SetAsGUID(const TGUID&) override { Set(false); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsBoolean() : false);
  }
  void SetAsBinary(const TBytes&) override { Set(false); }
  int CompareWith(const IRef<IZvValue>& AItem) override { return int(fValue) - int(AItem->GetAsBoolean()); }
  void ResetToDefaultValue() override { fValue = false; }
  bool HasDefaultValue() override { return !fValue; }
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b;
    ReadExact(s, &b, 1);
    fValue = b != 0;
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b = fValue ? 1 : 0;
    s->Write(&b, 1);
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsBoolean(fValue); }

};

class TZvStringValue : public TZvHeldValue<UnicodeString, TZvStringValue> {
 public:
  explicit TZvStringValue(TZvValueType ADataType) : fDataType(ADataType) {}
  IRef<TZvStringValue> NewEmpty() { return MakeObj<TZvStringValue>(fDataType); }
  TZvValueType GetDataType() override { return fDataType; }
  int32_t GetAsInteger() override { return StrToIntDef(fValue, 0); }
  double GetAsFloat() override { return ZvIBStrToFloat(fValue); }
  bool GetAsBoolean() override { return ZvStringToBool(fValue); }
  UnicodeString GetAsString() override { return fValue; }
  TGUID GetAsGUID() override { return ZRLGuid::UnpackEx(fValue); }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return {}; }
  void SetAsInteger(int32_t v) override { Set(IntToStr(v)); }
  void SetAsFloat(double v) override { Set(ZvFloatToIBStr(v)); }
  void SetAsBoolean(bool v) override { Set(BoolText(v)); }
  void SetAsString(const UnicodeString& v) override { Set(v); }
  void SetAsGUID(const TGUID& v) override { Set(ZRLGuid::Pack(v)); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsString() : UnicodeString());
  }
  void SetAsBinary(const TBytes&) override { Set(UnicodeString()); }
  int CompareWith(const IRef<IZvValue>& AItem) override { return AnsiCompareStr(fValue, AItem->GetAsString()); }
  void ResetToDefaultValue() override { fValue.clear(); }
  bool HasDefaultValue() override { return fValue.empty(); }
  // The whole stream is the text; an odd last byte is not part of it.
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    int64_t units = StreamSize(s) / 2;
    std::vector<uint8_t> b(size_t(units) * 2);
    ReadExact(s, b.data(), int32_t(b.size()));
    fValue.assign(size_t(units), u'\0');
    for (int64_t i = 0; i < units; ++i) fValue[i] = Char(b[2 * i] | b[2 * i + 1] << 8);
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    std::vector<uint8_t> b;
    b.reserve(fValue.size() * 2);
    for (Char c : fValue) {
      b.push_back(uint8_t(c & 0xFF));
      b.push_back(uint8_t(c >> 8));
    }
    if (!b.empty()) s->Write(b.data(), int32_t(b.size()));
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsString(fValue); }

 private:
  TZvValueType fDataType;
};

class TZvGUIDValue : public TZvHeldValue<TGUID, TZvGUIDValue> {
 public:
  TZvValueType GetDataType() override { return valGUID; }
  int32_t GetAsInteger() override { return 0; }
  double GetAsFloat() override { return 0.0; }
  bool GetAsBoolean() override { return !ZRLGuid::IsNull(fValue); }
  UnicodeString GetAsString() override { return ZRLGuid::Pack(fValue); }
  TGUID GetAsGUID() override { return fValue; }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return {}; }
  void SetAsInteger(int32_t) override { Set(TGUID{}); }
  void SetAsFloat(double) override { Set(TGUID{}); }
  void SetAsBoolean(bool) override { Set(TGUID{}); }
  void SetAsString(const UnicodeString& v) override { Set(ZRLGuid::UnpackEx(v)); }
  void SetAsGUID(const TGUID& v) override { Set(v); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsGUID() : TGUID{});
  }
  void SetAsBinary(const TBytes&) override { Set(TGUID{}); }
  int CompareWith(const IRef<IZvValue>& AItem) override {
    return AnsiCompareStr(ZRLGuid::Pack(fValue), AItem->GetAsString());
  }
  void ResetToDefaultValue() override { fValue = TGUID{}; }
  bool HasDefaultValue() override { return ZRLGuid::IsNull(fValue); }
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b[16];
    ReadExact(s, b, 16);
    fValue.D1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    fValue.D2 = uint16_t(b[4] | b[5] << 8);
    fValue.D3 = uint16_t(b[6] | b[7] << 8);
    std::memcpy(fValue.D4, b + 8, 8);
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    uint8_t b[16] = {uint8_t(fValue.D1), uint8_t(fValue.D1 >> 8), uint8_t(fValue.D1 >> 16), uint8_t(fValue.D1 >> 24),
                     uint8_t(fValue.D2), uint8_t(fValue.D2 >> 8), uint8_t(fValue.D3), uint8_t(fValue.D3 >> 8)};
    std::memcpy(b + 8, fValue.D4, 8);
    s->Write(b, 16);
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsGUID(fValue); }

};

class TZvBinaryValue : public TZvHeldValue<TBytes, TZvBinaryValue> {
 public:
  TZvValueType GetDataType() override { return valBinaryData; }
  int32_t GetAsInteger() override { return 0; }
  double GetAsFloat() override { return 0.0; }
  bool GetAsBoolean() override { return false; }
  UnicodeString GetAsString() override { return UnicodeString(); }
  TGUID GetAsGUID() override { return TGUID{}; }
  IRef<IZvValueList> GetAsList() override { return OneItemList(); }
  TBytes GetAsBinary() override { return fValue; }
  void SetAsInteger(int32_t) override { Set({}); }
  void SetAsFloat(double) override { Set({}); }
  void SetAsBoolean(bool) override { Set({}); }
  void SetAsString(const UnicodeString&) override { Set({}); }
  void SetAsGUID(const TGUID&) override { Set({}); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    ZRL_ASSERT(L);
    Set(L->GetCount() ? L->GetItem(0)->GetAsBinary() : TBytes());
  }
  void SetAsBinary(const TBytes& v) override { Set(v); }
  // No order, only equal (0) or different (1).
  int CompareWith(const IRef<IZvValue>& AItem) override { return AItem->GetAsBinary() == fValue ? 0 : 1; }
  void ResetToDefaultValue() override { fValue.clear(); }
  bool HasDefaultValue() override { return fValue.empty(); }
  void LoadFromStream(TStream* s) override {
    ZRL_ASSERT(s);
    TBytes b(size_t(StreamSize(s)));
    ReadExact(s, b.data(), int32_t(b.size()));
    fValue = std::move(b);
  }
  void SaveToStream(TStream* s) override {
    ZRL_ASSERT(s);
    if (!fValue.empty()) s->Write(fValue.data(), int32_t(fValue.size()));
  }
  void LoadFromTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    SetAsBinary(AData->GetAsData());
  }
  void SaveToTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    AData->SetAsData(fValue);
  }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsBinary(fValue); }

};

class TZvListValue : public TZvAbstractValue {
 public:
  TZvListValue() : fValue(ZvCreateValueList()) {}
  TZvValueType GetDataType() override { return valList; }
  int32_t GetAsInteger() override { return fValue->GetCount() ? fValue->GetItem(0)->GetAsInteger() : 0; }
  double GetAsFloat() override { return fValue->GetCount() ? fValue->GetItem(0)->GetAsFloat() : 0.0; }
  bool GetAsBoolean() override { return fValue->GetCount() ? fValue->GetItem(0)->GetAsBoolean() : false; }
  UnicodeString GetAsString() override {
    return fValue->GetCount() ? fValue->GetItem(0)->GetAsString() : UnicodeString();
  }
  TGUID GetAsGUID() override { return fValue->GetCount() ? fValue->GetItem(0)->GetAsGUID() : TGUID{}; }
  IRef<IZvValueList> GetAsList() override { return fValue; }
  TBytes GetAsBinary() override { return fValue->GetCount() ? fValue->GetItem(0)->GetAsBinary() : TBytes(); }
  void SetAsInteger(int32_t v) override { One(valInteger)->SetAsInteger(v), Changed(); }
  void SetAsFloat(double v) override { One(valFloat)->SetAsFloat(v), Changed(); }
  void SetAsBoolean(bool v) override { One(valBoolean)->SetAsBoolean(v), Changed(); }
  void SetAsString(const UnicodeString& v) override { One(valString)->SetAsString(v), Changed(); }
  void SetAsGUID(const TGUID& v) override { One(valGUID)->SetAsGUID(v), Changed(); }
  void SetAsBinary(const TBytes& v) override { One(valBinaryData)->SetAsBinary(v), Changed(); }
  void SetAsList(const IRef<IZvValueList>& L) override {
    if (L)
      fValue = L;
    else
      fValue->Clear();
    Changed();
  }
  int CompareWith(const IRef<IZvValue>& AItem) override {
    return fValue->GetCount() - AItem->GetAsList()->GetCount();
  }
  void ResetToDefaultValue() override { fValue->Clear(); }
  bool HasDefaultValue() override { return fValue->GetCount() == 0; }
  IRef<IZvValue> Clone() override {
    auto c = MakeObj<TZvListValue>();
    c->fValue = fValue->Clone();
    return c;
  }
  void LoadFromStream(TStream* s) override { ZRL_ASSERT(s); }
  void SaveToStream(TStream* s) override { ZRL_ASSERT(s); }
  void LoadFromXML(TZvXMLTree* AXML) override { fValue->LoadFromXML(AXML); }
  void SaveToXML(TZvXMLTree* AXML) override { fValue->SaveToXML(AXML); }
  void LoadFromTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    fValue->LoadFromTree(AData);
  }
  void SaveToTree(const IRef<IZvDataTreeNode>& AData) override { fValue->SaveToTree(AData); }

 protected:
  void CopyInto(const IRef<IZvValue>& v) override { v->SetAsList(fValue); }

 private:
  IRef<IZvValue> One(TZvValueType t) {
    fValue->Clear();
    return fValue->Add(t);
  }
  IRef<IZvValueList> fValue;
};

class TZvValueList : public TInterfacedObject, public IZvValueEventListener, public IZvValueList {
 public:
  ~TZvValueList() override {
    // Values that outlive the list must not call it any more.
    for (auto& v : fItems) v->RemoveListener(Self());
  }

  int GetCount() override { return int(fItems.size()); }
  IRef<IZvValue> GetItem(int AIndex) override { return fItems.at(Checked(AIndex)); }
  bool GetSorted() override { return fSorted; }
  TDuplicates GetDuplicates() override { return fDuplicates; }
  void SetItem(int AIndex, const IRef<IZvValue>& AValue) override {
    auto& slot = fItems.at(Checked(AIndex));
    if (slot && slot != AValue) slot->RemoveListener(Self());
    slot = AValue;
  }
  void SetSorted(bool Value) override {
    if (Value == fSorted) return;
    fSorted = Value;
    if (fSorted) Sort();
  }
  void SetDuplicates(TDuplicates Value) override { fDuplicates = Value; }

  IRef<IZvValue> Add(TZvValueType ADataType) override {
    auto v = ZvCreateValue(ADataType);
    Add(v);
    return v;
  }
  void Add(const IRef<IZvValue>& AItem) override {
    ZRL_ASSERT(AItem);
    if (!fSorted) {
      fItems.push_back(AItem);
    } else {
      bool found = false;
      int idx = BinarySearch(AItem, found);
      if (found) {
        if (fDuplicates == dupIgnore) return;
        if (fDuplicates == dupError) throw Exception(Format(SZvValueDuplicate, {AItem->GetAsString()}));
      }
      fItems.insert(fItems.begin() + idx, AItem);
    }
    AItem->AddListener(Self());
  }
  void Add(int32_t AValue) override { Add(ZvValueOf(AValue)); }
  void Add(double AValue) override { Add(ZvValueOf(AValue)); }
  void Add(bool AValue) override { Add(ZvValueOf(AValue)); }
  void Add(const UnicodeString& AValue) override { Add(ZvValueOf(AValue)); }
  void Add(const TGUID& AValue) override { Add(ZvValueOf(AValue)); }
  void Add(const IRef<IZvValueList>& AValue) override { Add(ZvValueOf(AValue)); }

  IRef<IZvValue> Insert(TZvValueType ADataType, int AIndex) override {
    auto v = ZvCreateValue(ADataType);
    Insert(v, AIndex);
    return v;
  }
  void Insert(const IRef<IZvValue>& AItem, int AIndex) override {
    ZRL_ASSERT(!fSorted);
    ZRL_ASSERT(AItem);
    if (AIndex < 0 || AIndex > GetCount()) throw EArgumentOutOfRangeException(u"Argument out of range");
    fItems.insert(fItems.begin() + AIndex, AItem);
    AItem->AddListener(Self());
  }
  void Insert(int32_t AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }
  void Insert(double AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }
  void Insert(bool AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }
  void Insert(const UnicodeString& AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }
  void Insert(const TGUID& AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }
  void Insert(const IRef<IZvValueList>& AValue, int AIndex) override { Insert(ZvValueOf(AValue), AIndex); }

  IRef<IZvValue> Remove(int AIndex) override {
    IRef<IZvValue> v = fItems.at(Checked(AIndex));
    v->RemoveListener(Self());
    fItems.erase(fItems.begin() + AIndex);
    return v;
  }
  void Clear() override {
    while (!fItems.empty()) {
      fItems.front()->RemoveListener(Self());
      fItems.erase(fItems.begin());
    }
  }
  void Sort() override {
    std::stable_sort(fItems.begin(), fItems.end(),
                     [](const IRef<IZvValue>& a, const IRef<IZvValue>& b) { return a->CompareWith(b) < 0; });
  }
  int IndexOf(const IRef<IZvValue>& AValue) override {
    if (!AValue) return -1;
    if (fSorted) {
      bool found = false;
      int i = BinarySearch(AValue, found);
      return found ? i : -1;
    }
    for (size_t i = 0; i < fItems.size(); ++i)
      if (AValue->CompareWith(fItems[i]) == 0) return int(i);
    return -1;
  }
  // The lowest index of an equal item, or the insertion point.
  int BinarySearch(const IRef<IZvValue>& AValue, bool& AFound) override {
    int lo = 0, hi = GetCount() - 1;
    AFound = false;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      int c = fItems[mid]->CompareWith(AValue);
      if (c < 0) {
        lo = mid + 1;
      } else {
        if (c == 0) AFound = true;
        hi = mid - 1;
      }
    }
    return lo;
  }
  void Exchange(int AIndex1, int AIndex2) override {
    ZRL_ASSERT(!fSorted);
    std::swap(fItems.at(Checked(AIndex1)), fItems.at(Checked(AIndex2)));
  }
  // A loaded value joins the list with what it holds: added first in its
  // default state, a sorted list judged it by that default, so after one
  // loaded 0 (or empty text) every further value was taken for its duplicate,
  // dropped under dupIgnore and refused under dupError.
  template <class F>
  void AddLoaded(TZvValueType AType, F ALoad) {
    IRef<IZvValue> v = ZvCreateValue(AType);
    ALoad(*v);
    Add(v);
  }
  void LoadFromStrings(TStrings* AStrings) override {
    Clear();
    if (!AStrings) return;
    for (int i = 0; i < AStrings->Count(); ++i) AddLoaded(valString, [&](IZvValue& v) { v.SetAsString(AStrings->Strings(i)); });
  }
  void SaveToStrings(TStrings* AStrings) override {
    if (!AStrings) return;
    for (auto& v : fItems) AStrings->Add(v->GetAsString());
  }
  void LoadFromXML(TZvXMLTree* AXML) override {
    ZRL_ASSERT(AXML);
    Clear();
    AXML->PushBookmark();
    TZvScopeExit atEnd([&] { AXML->PopBookmark(); });
    if (AXML->GoToFirstChildElement()) {
      do {
        AddLoaded(ZvStrToValueType(AXML->GetAttribute(u"type")), [&](IZvValue& v) { v.LoadFromXML(AXML); });
      } while (AXML->GoToNextSiblingElement());
    }
  }
  void SaveToXML(TZvXMLTree* AXML) override {
    ZRL_ASSERT(AXML);
    for (auto& v : fItems) {
      AXML->PushBookmark();
      TZvScopeExit atEnd([&] { AXML->PopBookmark(); });
      AXML->NewChildElement(u"Item");
      AXML->SetAttribute(u"type", ZvValueTypeToStr(v->GetDataType()));
      v->SaveToXML(AXML);
    }
  }
  void LoadFromTree(const IRef<IZvDataTreeNode>& AData) override {
    if (!AData) {
      Clear();
      return;
    }
    for (auto n = AData->GetFirstChild(); n; n = n->GetNext())
      AddLoaded(ZvStrToValueType(n->ReadStringAttribute(u"type", u"")), [&](IZvValue& v) { v.LoadFromTree(n); });
  }
  void SaveToTree(const IRef<IZvDataTreeNode>& AData) override {
    ZRL_ASSERT(AData);
    AData->DeleteChildren();
    for (auto& v : fItems) {
      auto n = AData->AddChild(u"Value");
      n->WriteStringAttribute(u"type", ZvValueTypeToStr(v->GetDataType()), u"");
      v->SaveToTree(n);
    }
  }
  IRef<IZvValueList> Clone() override {
    auto l = ZvCreateValueList();
    for (auto& v : fItems) l->Add(v->Clone());
    return l;
  }
  void Assign(const IRef<IZvValueList>& AList) override {
    Clear();
    if (!AList) return;
    for (int i = 0; i < AList->GetCount(); ++i) Add(AList->GetItem(i)->Clone());
  }
  UnicodeString AsString(StringView ADelimiter) override {
    UnicodeString r;
    for (size_t i = 0; i < fItems.size(); ++i) {
      if (i) r += ADelimiter;
      r += fItems[i]->GetAsString();
    }
    return r;
  }

  void Receive(const IRef<IZvValueEvent>& AEvent) override {
    ZRL_ASSERT(AEvent);
    if (AEvent->GetCode() != 1 || !fSorted) return;
    IRef<IZvValue> v = AEvent->GetValue();
    auto it = std::find(fItems.begin(), fItems.end(), v);
    if (it == fItems.end()) return;
    fItems.erase(it);
    bool found = false;
    fItems.insert(fItems.begin() + BinarySearch(v, found), v);
  }

 private:
  // The list as listener, without a counted reference (also usable while
  // the list is being destroyed).
  IRef<IZvValueEventListener> Self() { return IRef<IZvValueEventListener>(static_cast<IZvValueEventListener*>(this)); }
  int Checked(int i) {
    if (i < 0 || i >= GetCount()) throw EArgumentOutOfRangeException(u"Argument out of range");
    return i;
  }
  std::vector<IRef<IZvValue>> fItems;
  bool fSorted = false;
  TDuplicates fDuplicates = dupIgnore;
};

}  // namespace

IRef<IZvValue> ZvCreateValue(TZvValueType ADataType) {
  switch (ADataType) {
    case valInteger: return MakeObj<TZvIntegerValue>();
    case valFloat: return MakeObj<TZvFloatValue>();
    case valBoolean: return MakeObj<TZvBooleanValue>();
    case valString:
    case valTextData: return MakeObj<TZvStringValue>(ADataType);
    case valGUID: return MakeObj<TZvGUIDValue>();
    case valBinaryData: return MakeObj<TZvBinaryValue>();
    case valList: return MakeObj<TZvListValue>();
  }
  ZRL_ASSERT(false);
  return nullptr;
}

IRef<IZvValue> ZvValueOf(int32_t AValue) {
  auto v = ZvCreateValue(valInteger);
  v->SetAsInteger(AValue);
  return v;
}
IRef<IZvValue> ZvValueOf(double AValue) {
  auto v = ZvCreateValue(valFloat);
  v->SetAsFloat(AValue);
  return v;
}
IRef<IZvValue> ZvValueOf(bool AValue) {
  auto v = ZvCreateValue(valBoolean);
  v->SetAsBoolean(AValue);
  return v;
}
IRef<IZvValue> ZvValueOf(const UnicodeString& AValue) {
  auto v = ZvCreateValue(valString);
  v->SetAsString(AValue);
  return v;
}
IRef<IZvValue> ZvValueOf(const char16_t* AValue) { return ZvValueOf(UnicodeString(AValue)); }
IRef<IZvValue> ZvValueOf(const TGUID& AValue) {
  auto v = ZvCreateValue(valGUID);
  v->SetAsGUID(AValue);
  return v;
}
IRef<IZvValue> ZvValueOf(const IRef<IZvValueList>& AValue) {
  auto v = ZvCreateValue(valList);
  v->SetAsList(AValue);
  return v;
}

IRef<IZvValueList> ZvCreateValueList() { return MakeObj<TZvValueList>(); }

UnicodeString ZvValueTypeToStr(TZvValueType AType) {
  ZRL_ASSERT(unsigned(AType) < 8);
  return kTypeNames[AType];
}

TZvValueType ZvStrToValueType(StringView AText) {
  for (int i = 0; i < 8; ++i)
    if (AnsiSameText(kTypeNames[i], AText)) return TZvValueType(i);
  ZRL_ASSERT(false);
  return valInteger;
}

IRef<IZvWeakRef> ZvWeakRef(IInterface* AObj) { return MakeObj<TZvWeakRef>(AObj); }
