// Objects that write their published properties to XML, one element per
// property, and read them back through the cursor document.
//
// A descendant registers its class and published properties with the class
// information registry (TZvClassBuilder) and, for the kinds the serializer
// adds (date values, byte arrays, arrays of strings or of wrapper objects),
// with TZvXMLPropBuilder. Nested wrapper classes are found by their class
// name in KnownClasses(). Objects are made with TZvXMLWrapper::New<T>, so
// that the nested objects of object properties exist from the start.
//
// Ownership: a wrapper owns every object it creates itself (nested objects
// and array items) and frees them when it goes; property setters of a
// descendant therefore store plain pointers.
//
// Every complete write or read (the file, stream and bytes forms) runs
// under one process-wide lock; the document forms take none and are what
// nested objects use.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "FloatFormat.h"
#include "StringList.h"
#include "Variants.h"
#include "iAppContext.h"
#include "iBinary.h"
#include "iRtti.h"
#include "uXML.h"

class TZvXMLWrapper;

using TZvDateTimeConvertorFromXML = std::function<TDateTime(const UnicodeString&)>;
using TZvDateTimeConvertorToXML = std::function<UnicodeString(TDateTime)>;

struct TZvXMLWrapperOptions {
  UnicodeString BooleanTrueSequence = u"1";
  UnicodeString BooleanFalseSequence = u"0";
  TFormatSettings LocalFormatSettings;
  TZvDateTimeConvertorFromXML DateTimeConvertorFromXML;
  TZvDateTimeConvertorToXML DateTimeConvertorToXML;
  int OutputCodePage = 65001;
  bool Standalone = true;
};

// Scoped: the visual class library's edit controls name their letter cases
// alike, and a unit may see both.
enum class TZvEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The code of an event property: called with the document and true when
// writing, false when reading; Data of the method is its first argument.
using TZvXMLEventProc = void (*)(void* AData, const IRef<IZvXMLDOMDocument>& AXML, bool AWriting);

class TZvAttribute : public TObject {
 public:
  UnicodeString FAttributeName;
  Variant FAttributeValue;

  UnicodeString AsString() const;
  int64_t AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  void SetAsString(const UnicodeString& v) { FAttributeValue = Variant(v); }
  void SetAsInteger(int64_t v) { FAttributeValue = Variant(v); }
  void SetAsFloat(double v) { FAttributeValue = Variant(v); }
  // Stored as text: the date alone when there is no time part.
  void SetAsDateTime(TDateTime v);
};

class TZvAttributeList : public TObject {
 public:
  std::vector<std::unique_ptr<TZvAttribute>> FAttributes;
  UnicodeString FPropName;
  int FIndexInArray = -1;

  TZvAttribute* AddAtributeFromValue(const UnicodeString& AAttributeName, const Variant& AAttributeValue);
  // The first of that name (any case); created with an empty text when
  // allowed, else nullptr.
  TZvAttribute* AttributeByName(StringView AAttributesName, bool ACanCreate);
  TZvAttribute* AddAttribute(const TZvAttribute& AAttribute);
  int Count() const { return static_cast<int>(FAttributes.size()); }
  TZvAttribute* operator[](StringView AName) { return AttributeByName(AName, false); }
};

class TZvAllAttributesInObject : public TObject {
 public:
  std::vector<std::unique_ptr<TZvAttributeList>> FAttributesInObject;

  TZvAttributeList* AttributesListByName(StringView AAttributesName, int AindexInArray, bool ACanCreate);
  TZvAttributeList* AddAttributes(const TZvAttributeList& AList);
  int Count() const { return static_cast<int>(FAttributesInObject.size()); }
  TZvAttributeList* operator[](StringView AName) { return AttributesListByName(AName, -1, false); }
};

class TZvArrayIdentify : public TObject {
 public:
  UnicodeString FArrayName;
  UnicodeString FArrayItemName;
  UnicodeString FPropertyName;
};

class TZvArrayIdentifyControler : public TObject {
 public:
  std::vector<std::unique_ptr<TZvArrayIdentify>> FArraysIdentify;
  TZvArrayIdentify* ArrayIdentifyByName(StringView APropName, bool ACanCreate);
};

// A class reference of a wrapper class: its name and its constructor.
struct TZvXMLWrapperClass {
  UnicodeString ClassName;
  TZvXMLWrapper* (*Create)(const IRef<IZvApplicationContext>& AAppContext) = nullptr;
};

class TKnownClassesHandler : public TObject {
 public:
  void RegisterNewClass(const TZvXMLWrapperClass& AClass);
  template <class T>
  void RegisterNewClass();
  void UnRegisterClass(StringView AClassName);
  // nullptr when no class of that name is registered.
  const TZvXMLWrapperClass* ClassByName(StringView AClassName) const;

 private:
  std::vector<TZvXMLWrapperClass> FRegisteredClasses;
};

// The process-wide registry of wrapper classes.
TKnownClassesHandler& KnownClasses();

class TZvXMLWrapper : public TObject {
 public:
  explicit TZvXMLWrapper(IRef<IZvApplicationContext> AAppContext);
  ~TZvXMLWrapper() override;
  TZvXMLWrapper(const TZvXMLWrapper&) = delete;
  TZvXMLWrapper& operator=(const TZvXMLWrapper&) = delete;

  // Makes a wrapper of class T and creates the nested objects of its object
  // properties (each registered under the property's declared class name).
  template <class T>
  static std::unique_ptr<T> New(const IRef<IZvApplicationContext>& AAppContext) {
    auto p = std::make_unique<T>(AAppContext);
    p->CreateNestedObjects();
    return p;
  }
  void CreateNestedObjects();

  void ParseToXML(const UnicodeString& AXMLFile, StringView ARootElementName);
  void ParseToXML(TBytes& AXMLBytes, StringView ARootElementName);
  void ParseToXML(TStream& AXMLStream, StringView ARootElementName);
  void ParseToXML(const IRef<IZvXMLDOMDocument>& AXML);
  void ParseFromXML(const UnicodeString& AXMLFile);
  void ParseFromXML(TStream& AXMLStream);
  void ParseFromXML(const TBytes& AXMLBytes);
  void ParseFromXML(const IRef<IZvXMLDOMDocument>& AXML);

  TStringList* AllowedTags() { return &FAllowedTags; }
  TZvXMLWrapperOptions Options;
  TZvEditCharCase ElementCharCase() const { return FElementCharCase; }
  void SetElementCharCase(TZvEditCharCase v) { FElementCharCase = v; }
  TZvAllAttributesInObject& AllAttributes() { return FAllAtributes; }
  TZvArrayIdentifyControler& ArrayIdentifications() { return FArrayIdentifications; }
  const IRef<IZvApplicationContext>& AppContext() const { return fAppContext; }

  virtual void AdjustEnumValue(const UnicodeString& APropName, UnicodeString& AValue) {}
  virtual void NeedAllowedTags() {}
  virtual void BeforeRead(const IRef<IZvXMLDOMDocument>& AXML) {}
  virtual void AfterRead(const IRef<IZvXMLDOMDocument>& AXML) {}
  virtual void BeforeWrite(const IRef<IZvXMLDOMDocument>& AXML) {}
  virtual void AfterWrite(const IRef<IZvXMLDOMDocument>& AXML) {}
  virtual void AfterSetOptions() {}

 private:
  struct TProp {
    const TZvClassInfo* Owner;
    const TZvPropInfo* Info;
  };
  std::vector<TProp> AllProps() const;
  std::vector<TProp> Considered();
  UnicodeString CaseRule(StringView AName) const;
  void WriteAttributes(const IRef<IZvXMLDOMDocument>& AXML, StringView AName, int AIndex);
  void RecordAttributes(const IRef<IZvXMLDOMDocument>& AXML, StringView AName, int AIndex);
  TZvXMLWrapper* NewNested(StringView AClassName);
  void HandOptions(TZvXMLWrapper* ANested);
  void WriteProp(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P);
  void ReadProp(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P);
  void WriteArray(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P);
  void ReadArray(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P);
  void SaveOuter(const IRef<IZvXMLDOMDocument>& doc, StringView ARootElementName);

  TZvAllAttributesInObject FAllAtributes;
  TZvEditCharCase FElementCharCase = TZvEditCharCase::ecNormal;
  TZvArrayIdentifyControler FArrayIdentifications;
  IRef<IZvApplicationContext> fAppContext;
  TStringList FAllowedTags;
  std::vector<std::unique_ptr<TObject>> FOwned;
};

template <class T>
void TKnownClassesHandler::RegisterNewClass() {
  TZvXMLWrapperClass c;
  c.ClassName = ZvClassInfo<T>()->ClassName;
  c.Create = [](const IRef<IZvApplicationContext>& ctx) -> TZvXMLWrapper* { return new T(ctx); };
  RegisterNewClass(c);
}

// ---------------------------------------------------------------------------
// Properties only the serializer knows: they join the class's published
// properties (in the order they are added) with the accessors below.

struct TZvXMLArrayAccess {
  bool Objects = false;
  TZvClassRef (*ElementClass)() = nullptr;  // object arrays
  std::function<int(TObject*)> Count;
  std::function<void(TObject*, int)> SetLength;
  std::function<UnicodeString(TObject*, int)> GetString;
  std::function<void(TObject*, int, const UnicodeString&)> SetString;
  std::function<TObject*(TObject*, int)> GetObject;
  std::function<void(TObject*, int, TObject*)> SetObject;
};

// Registration of the serializer's own property kinds on class T (T must
// already be registered with TZvClassBuilder).
void ZvXMLAddProp(const std::type_info& type, TZvPropInfo prop, bool isDate, std::shared_ptr<TZvXMLArrayAccess> array);

template <class T>
class TZvXMLPropBuilder {
 public:
  // A float property of type TDateTime.
  TZvXMLPropBuilder& DateProp(const UnicodeString& name, TDateTime (T::*get)() const, void (T::*set)(TDateTime)) {
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkFloat;
    p.GetValue = [get](TObject* o) { return Variant((static_cast<T*>(o)->*get)()); };
    p.SetValue = [set](TObject* o, const Variant& v) { (static_cast<T*>(o)->*set)(v.AsDouble()); };
    ZvXMLAddProp(typeid(T), std::move(p), true, nullptr);
    return *this;
  }
  // An interface property holding a byte-array value (or nothing).
  TZvXMLPropBuilder& BinaryProp(const UnicodeString& name, IRef<IZvBinary> T::*member) {
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkInterface;
    p.GetValue = [member](TObject* o) { return Variant(IRef<IInterface>(static_cast<T*>(o)->*member)); };
    p.SetValue = [member](TObject* o, const Variant& v) {
      static_cast<T*>(o)->*member = IRef<IZvBinary>(dynamic_cast<IZvBinary*>(v.AsInterface().get()));
    };
    ZvXMLAddProp(typeid(T), std::move(p), false, nullptr);
    return *this;
  }
  TZvXMLPropBuilder& StringArrayProp(const UnicodeString& name, std::vector<UnicodeString> T::*member) {
    auto a = std::make_shared<TZvXMLArrayAccess>();
    a->Count = [member](TObject* o) { return static_cast<int>((static_cast<T*>(o)->*member).size()); };
    a->SetLength = [member](TObject* o, int n) { (static_cast<T*>(o)->*member).resize(static_cast<size_t>(n)); };
    a->GetString = [member](TObject* o, int i) { return (static_cast<T*>(o)->*member)[static_cast<size_t>(i)]; };
    a->SetString = [member](TObject* o, int i, const UnicodeString& s) {
      (static_cast<T*>(o)->*member)[static_cast<size_t>(i)] = s;
    };
    AddArray(name, std::move(a));
    return *this;
  }
  // An array of wrapper objects of class C (items the wrapper reads are
  // owned by it).
  template <class C>
  TZvXMLPropBuilder& ObjectArrayProp(const UnicodeString& name, std::vector<C*> T::*member) {
    auto a = std::make_shared<TZvXMLArrayAccess>();
    a->Objects = true;
    a->ElementClass = &ZvClassInfo<C>;
    a->Count = [member](TObject* o) { return static_cast<int>((static_cast<T*>(o)->*member).size()); };
    a->SetLength = [member](TObject* o, int n) { (static_cast<T*>(o)->*member).resize(static_cast<size_t>(n), nullptr); };
    a->GetObject = [member](TObject* o, int i) -> TObject* { return (static_cast<T*>(o)->*member)[static_cast<size_t>(i)]; };
    a->SetObject = [member](TObject* o, int i, TObject* v) {
      (static_cast<T*>(o)->*member)[static_cast<size_t>(i)] = dynamic_cast<C*>(v);
    };
    AddArray(name, std::move(a));
    return *this;
  }

 private:
  void AddArray(const UnicodeString& name, std::shared_ptr<TZvXMLArrayAccess> a) {
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkDynArray;
    ZvXMLAddProp(typeid(T), std::move(p), false, std::move(a));
  }
};
