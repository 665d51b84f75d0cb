// Typed values and value lists.
//
// A value (IZvValue) holds one item of one of eight data types, converts
// to and from every other type, compares, clones, and saves itself to a
// stream, an XML tree and a data tree. Every setter tells the value's
// listeners (code 1), also when the stored value did not change.
//
// A value list (IZvValueList) keeps values in order, optionally sorted
// with a duplicates policy; it listens to its values, so a value changed
// in a sorted list moves to its new place.
//
// Listeners are held weakly: a value never keeps its listener alive, and a
// list unregisters from its values when they leave it, when they are
// replaced and when the list itself goes, so no event reaches a freed list.
#pragma once

#include <mutex>
#include <vector>

#include "Interfaces.h"
#include "StringList.h"
#include "SysUtils.h"

class TStream;
class TZvXMLTree;
struct IZvDataTreeNode;
struct IZvValueList;
struct IZvValue;

enum TZvValueType : uint8_t {
  valInteger, valFloat, valBoolean, valString, valGUID, valTextData, valBinaryData, valList
};

struct IZvValueEvent : virtual IInterface {
  static constexpr TGUID IID{0xCCAE3B90, 0xC943, 0x4DF9, {0xA2, 0x90, 0xAD, 0x46, 0x89, 0xD8, 0xA5, 0xA9}};
  virtual IRef<IZvValue> GetValue() = 0;
  virtual int GetCode() = 0;
};

struct IZvValueEventListener : virtual IInterface {
  static constexpr TGUID IID{0x9D035C77, 0x4335, 0x4DD5, {0xB5, 0x57, 0xAE, 0x01, 0x3A, 0x93, 0x2D, 0x2E}};
  virtual void Receive(const IRef<IZvValueEvent>& AEvent) = 0;
};

// A reference that holds no count on its target.
struct IZvWeakRef : virtual IInterface {
  static constexpr TGUID IID{0x9560373F, 0x8FF5, 0x48DE, {0x95, 0xC9, 0x86, 0xD5, 0x81, 0x29, 0x2D, 0x69}};
  virtual IInterface* GetObj() = 0;
  virtual void SetObj(IInterface* Value) = 0;
};

struct IZvValue : virtual IInterface {
  static constexpr TGUID IID{0x886101ED, 0x3F53, 0x405D, {0x88, 0xB7, 0x7A, 0x79, 0xD4, 0xFE, 0xC2, 0x56}};
  virtual TZvValueType GetDataType() = 0;
  virtual int32_t GetAsInteger() = 0;
  virtual double GetAsFloat() = 0;
  virtual bool GetAsBoolean() = 0;
  virtual UnicodeString GetAsString() = 0;
  virtual TGUID GetAsGUID() = 0;
  virtual IRef<IZvValueList> GetAsList() = 0;
  virtual TBytes GetAsBinary() = 0;
  virtual void SetAsInteger(int32_t Value) = 0;
  virtual void SetAsFloat(double Value) = 0;
  virtual void SetAsBoolean(bool Value) = 0;
  virtual void SetAsString(const UnicodeString& Value) = 0;
  virtual void SetAsGUID(const TGUID& Value) = 0;
  virtual void SetAsList(const IRef<IZvValueList>& Value) = 0;
  virtual void SetAsBinary(const TBytes& Value) = 0;
  virtual int CompareWith(const IRef<IZvValue>& AItem) = 0;
  virtual void ResetToDefaultValue() = 0;
  virtual bool HasDefaultValue() = 0;
  virtual IRef<IZvValue> Clone() = 0;
  virtual void LoadFromStream(TStream* AStream) = 0;
  virtual void SaveToStream(TStream* AStream) = 0;
  virtual void LoadFromXML(TZvXMLTree* AXML) = 0;
  virtual void SaveToXML(TZvXMLTree* AXML) = 0;
  virtual void LoadFromTree(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void SaveToTree(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void AddListener(const IRef<IZvValueEventListener>& AListener) = 0;
  virtual void RemoveListener(const IRef<IZvValueEventListener>& AListener) = 0;
};

struct IZvValueList : virtual IInterface {
  static constexpr TGUID IID{0xA60A4DAF, 0x17BA, 0x433E, {0x83, 0x43, 0x70, 0x68, 0x23, 0x3F, 0x3D, 0x57}};
  virtual int GetCount() = 0;
  virtual IRef<IZvValue> GetItem(int AIndex) = 0;
  virtual bool GetSorted() = 0;
  virtual TDuplicates GetDuplicates() = 0;
  virtual void SetItem(int AIndex, const IRef<IZvValue>& AValue) = 0;
  virtual void SetSorted(bool Value) = 0;
  virtual void SetDuplicates(TDuplicates Value) = 0;
  virtual IRef<IZvValue> Add(TZvValueType ADataType) = 0;
  virtual void Add(const IRef<IZvValue>& AItem) = 0;
  virtual void Add(int32_t AValue) = 0;
  virtual void Add(double AValue) = 0;
  virtual void Add(bool AValue) = 0;
  virtual void Add(const UnicodeString& AValue) = 0;
  virtual void Add(const TGUID& AValue) = 0;
  virtual void Add(const IRef<IZvValueList>& AValue) = 0;
  // A text literal is a text, not a Boolean.
  void Add(const char16_t* AValue) { Add(UnicodeString(AValue)); }
  virtual IRef<IZvValue> Insert(TZvValueType ADataType, int AIndex) = 0;
  virtual void Insert(const IRef<IZvValue>& AItem, int AIndex) = 0;
  virtual void Insert(int32_t AValue, int AIndex) = 0;
  virtual void Insert(double AValue, int AIndex) = 0;
  virtual void Insert(bool AValue, int AIndex) = 0;
  virtual void Insert(const UnicodeString& AValue, int AIndex) = 0;
  virtual void Insert(const TGUID& AValue, int AIndex) = 0;
  virtual void Insert(const IRef<IZvValueList>& AValue, int AIndex) = 0;
  void Insert(const char16_t* AValue, int AIndex) { Insert(UnicodeString(AValue), AIndex); }
  virtual IRef<IZvValue> Remove(int AIndex) = 0;
  virtual void Clear() = 0;
  virtual void Sort() = 0;
  virtual int IndexOf(const IRef<IZvValue>& AValue) = 0;
  virtual int BinarySearch(const IRef<IZvValue>& AValue, bool& AFound) = 0;
  virtual void Exchange(int AIndex1, int AIndex2) = 0;
  virtual void LoadFromStrings(TStrings* AStrings) = 0;
  virtual void SaveToStrings(TStrings* AStrings) = 0;
  virtual void LoadFromXML(TZvXMLTree* AXML) = 0;
  virtual void SaveToXML(TZvXMLTree* AXML) = 0;
  virtual void LoadFromTree(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual void SaveToTree(const IRef<IZvDataTreeNode>& AData) = 0;
  virtual IRef<IZvValueList> Clone() = 0;
  virtual void Assign(const IRef<IZvValueList>& AList) = 0;
  virtual UnicodeString AsString(StringView ADelimiter) = 0;
};

IRef<IZvValue> ZvCreateValue(TZvValueType ADataType);
IRef<IZvValue> ZvValueOf(int32_t AValue);
IRef<IZvValue> ZvValueOf(double AValue);
IRef<IZvValue> ZvValueOf(bool AValue);
IRef<IZvValue> ZvValueOf(const UnicodeString& AValue);
IRef<IZvValue> ZvValueOf(const char16_t* AValue);
IRef<IZvValue> ZvValueOf(const TGUID& AValue);
IRef<IZvValue> ZvValueOf(const IRef<IZvValueList>& AValue);
IRef<IZvValueList> ZvCreateValueList();
UnicodeString ZvValueTypeToStr(TZvValueType AType);
TZvValueType ZvStrToValueType(StringView AText);
IRef<IZvWeakRef> ZvWeakRef(IInterface* AObj);

inline constexpr const char16_t* SZvValueDuplicate = u"Duplicitní hodnota \"%s\" v seznamu";
