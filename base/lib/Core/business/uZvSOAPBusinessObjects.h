// Business objects as they travel through web services: plain trees of a
// business object, its fields, and collections of business objects. Each
// tree owns everything below it. The published properties, in the order a
// web-service layer writes and reads them, are listed per class
// (SoapProperties); registering the classes with a SOAP type registry is
// that layer's job.
#pragma once

#include <vector>

#include "Interfaces.h"
#include "uParams.h"

class TZvSOAPBusinessObject;
class TZvSOAPBusinessObjectCollection;
class TZvSOAPBusinessObjectField;

using TZvSOAPBusinessObjectFields = std::vector<TZvSOAPBusinessObjectField*>;
using TZvSOAPBusinessObjects = std::vector<TZvSOAPBusinessObject*>;

// adkData: a plain value; adkBusinesObject: a referenced business object;
// adkCollection: a collection.
enum TKWSDataKind : uint8_t { adkData = 0, adkBusinesObject = 1, adkCollection = 2 };

class TZvSOAPBusinessObject : public TObject {
 public:
  TZvSOAPBusinessObject() = default;
  ~TZvSOAPBusinessObject() override;
  TZvSOAPBusinessObject(const TZvSOAPBusinessObject&) = delete;
  TZvSOAPBusinessObject& operator=(const TZvSOAPBusinessObject&) = delete;

  int Count() const { return static_cast<int>(Fields.size()); }
  // Frees the fields cut off, or creates empty ones in the new slots.
  void SetCount(int Value);
  // Only the length: new slots stay nil, cut-off fields are not freed.
  void OnlySetCount(int ACount);
  // The first field of that name (case ignored), else nil.
  TZvSOAPBusinessObjectField* GetFieldByName(StringView Index) const;
  // The text of the field "ID", empty without one.
  UnicodeString ID() const;
  // The packed GUID of the field "CLASSID", failing that "CLSID" (where
  // reference stubs carry the class); the null GUID without either.
  TGUID ClassID() const;

  // The stub of a business object that is not carried whole: the text
  // fields "DisplayName", "ID" and "CLSID" (packed); nil for an empty
  // object identifier ("0000000000" or "__________").
  static TZvSOAPBusinessObject* NewReference(const UnicodeString& ADisplayName, const UnicodeString& AID,
                                             const TGUID& AClassID);

  static constexpr const char16_t* SoapProperties[] = {u"Fields"};

  TZvSOAPBusinessObjectFields Fields;  // owned
};

class TZvSOAPBusinessObjectCollection : public TObject {
 public:
  TZvSOAPBusinessObjectCollection() = default;
  ~TZvSOAPBusinessObjectCollection() override;
  TZvSOAPBusinessObjectCollection(const TZvSOAPBusinessObjectCollection&) = delete;
  TZvSOAPBusinessObjectCollection& operator=(const TZvSOAPBusinessObjectCollection&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  void SetCount(int Value);
  void OnlySetCount(int ACount);

  static constexpr const char16_t* SoapProperties[] = {u"Items"};

  TZvSOAPBusinessObjects Items;  // owned; nil where a member carries no object
};

class TZvSOAPBusinessObjectField : public TObject {
 public:
  TZvSOAPBusinessObjectField() = default;
  ~TZvSOAPBusinessObjectField() override;
  TZvSOAPBusinessObjectField(const TZvSOAPBusinessObjectField&) = delete;
  TZvSOAPBusinessObjectField& operator=(const TZvSOAPBusinessObjectField&) = delete;

  static constexpr const char16_t* SoapProperties[] = {
      u"FieldName",           u"FieldDataType",        u"FieldDataKind",       u"FieldValueAsString",
      u"FieldValueAsInteger", u"FieldValueAsFloat",    u"FieldValueAsDateTime", u"FieldValueAsBoolean",
      u"BusinessObject",      u"Collection"};

  UnicodeString FieldName;
  TZvDataType FieldDataType = dtUnknown;
  TKWSDataKind FieldDataKind = adkData;
  UnicodeString FieldValueAsString;
  int32_t FieldValueAsInteger = 0;
  double FieldValueAsFloat = 0;
  TDateTime FieldValueAsDateTime = 0;
  bool FieldValueAsBoolean = false;
  TZvSOAPBusinessObject* BusinessObject = nullptr;        // owned
  TZvSOAPBusinessObjectCollection* Collection = nullptr;  // owned
};

// Implemented by business objects.
struct IZvSOAPBusinessObject : virtual IInterface {
  // {1FC6A2E7-6257-4E5F-888D-CA03800A3E6F}
  static constexpr TGUID IID{0x1FC6A2E7, 0x6257, 0x4E5F, {0x88, 0x8D, 0xCA, 0x03, 0x80, 0x0A, 0x3E, 0x6F}};
  // A new tree the caller owns.
  virtual TZvSOAPBusinessObject* GetSOAPBusinessObject() = 0;
  virtual void LoadFromSOAPBusinessObject(TZvSOAPBusinessObject* ASOAPBusinessObject) = 0;
};

// The web-service layer's type vocabulary: type names and their captions.
inline constexpr int kZvSOAPTypeCount = 14;
extern const char16_t* const ZvSOAPTypeNames[kZvSOAPTypeCount];
extern const char16_t* const ZvSOAPTypeCaptions[kZvSOAPTypeCount];
