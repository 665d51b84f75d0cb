/*
 * Writes an object's registered properties as child elements of an XML document and sets them
 * again from one, driven by class information instead of code per class. The overloads for a file,
 * bytes or a stream take one lock, make the document and pass its cursor to the overload that
 * walks the properties. Nested objects go through that same overload on the same cursor, so each
 * step has to leave the cursor on the element where it found it. Reading also records attributes,
 * array names and item names in the object, and a later write of that object puts them back. A
 * class must be registered before its properties are added, and known by name to the class handler
 * before it can be built as a nested object.
 */
#include "uXMLWrapper.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "DateUtils.h"
#include "iBinaryFactory.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iZRLStrings.h"

namespace {

// One lock for every complete write or read of an object; recursive, as
// an event handler may run a complete write of another object.
std::recursive_mutex& WrapperLock() {
  static std::recursive_mutex lock;
  return lock;
}

// What the property information itself does not carry: whether a float is a date, and how to
// count, grow and access the items of a dynamic array.
struct TSide {
  bool IsDate = false;
  std::shared_ptr<TZvXMLArrayAccess> Array;
};
using TSideKey = std::pair<const TZvClassInfo*, UnicodeString>;

std::map<TSideKey, TSide>& SideTable() {
  // A local static is built at the first call, so registrations that run while other units
  // initialise find the table ready.
  static std::map<TSideKey, TSide> table;
  return table;
}

// The declaring class is part of the key, so two classes can each have a property of the same
// name. Null means the property was not added through ZvXMLAddProp. The pointer outlives later
// insertions, as a std::map does not move its entries.
const TSide* SideOf(const TZvClassInfo* owner, const TZvPropInfo& prop) {
  auto& t = SideTable();
  auto it = t.find({owner, LowerCase(prop.Name)});
  return it == t.end() ? nullptr : &it->second;
}

// The number's text in the general form of fifteen digits, as it always
// was; a number those digits do not give back (0.1 + 0.2, counts of
// seventeen digits) in the shortest form that reads back to it, else the
// value read would differ from the one written.
UnicodeString FloatText(double AValue, const TFormatSettings& AFormat) {
  UnicodeString text = FloatToStr(AValue, AFormat);
  double back = 0;
  // Infinity and NaN keep the general form; NaN would fail the comparison anyway, as it is unequal
  // to itself.
  if (!std::isfinite(AValue) || (TryStrToFloat(text, back, AFormat) && back == AValue)) return text;
  char digits[40];
  // Without a precision to_chars gives the shortest digits that read back to the same double, with
  // a point in any locale; 24 characters are the longest such form. 0.1 + 0.2 comes out of
  // FloatToStr as 0.3, fails the comparison above and is written as 0.30000000000000004.
  const auto r = std::to_chars(digits, digits + sizeof digits, AValue);
  UnicodeString out;
  for (const char* c = digits; c != r.ptr; ++c) {
    if (*c == '.') {
      out += AFormat.DecimalSeparator;
    } else if (*c == 'e') {
      // The exponent is rewritten without plus sign and leading zeros: 1.2345678901234567e-07
      // becomes 1.2345678901234567E-7. The zero loop stops before the last character, so at least
      // one digit remains.
      out += u'E';
      ++c;
      if (*c == '-') out += u'-';
      if (*c == '-' || *c == '+') ++c;
      while (c + 1 != r.ptr && *c == '0') ++c;
      for (; c != r.ptr; ++c) out += static_cast<Char>(*c);
      // The inner loop has already reached the end; another step of the outer loop would pass
      // r.ptr and miss its end test.
      break;
    } else {
      out += static_cast<Char>(*c);
    }
  }
  return out;
}

}  // namespace

void ZvXMLAddProp(const std::type_info& type, TZvPropInfo prop, bool isDate, std::shared_ptr<TZvXMLArrayAccess> array) {
  TZvClassRef known = ZvFindClassInfo(type);
  if (!known) throw EInvalidOperation(u"Class not registered: " + ClassNameOf(type));
  TZvClassInfo& info = ZvRegisterClassInfo(type, known->ClassName, known->Parent);
  // Has to come before the push_back, which moves the name out of prop. The address of the class
  // information is half of the key, so SideOf finds the entry when AllProps reports the same
  // address as Owner.
  SideTable()[{&info, LowerCase(prop.Name)}] = TSide{isDate, std::move(array)};
  info.Props.push_back(std::move(prop));
}

// ---------------------------------------------------------------------------
// Attributes

UnicodeString TZvAttribute::AsString() const {
  // Values of other kinds give an empty string rather than a conversion.
  TVarType t = FAttributeValue.VarType();
  return (t == varUString || t == varString || t == varOleStr) ? FAttributeValue.AsString() : UnicodeString();
}

static bool IsIntegerVar(TVarType t) {
  return t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
         t == varLongWord || t == varInt64 || t == varUInt64;
}

// Converts nothing: an attribute that holds the string "12" gives 0, not 12.
int64_t TZvAttribute::AsInteger() const {
  return IsIntegerVar(FAttributeValue.VarType()) ? FAttributeValue.AsInt64() : 0;
}

double TZvAttribute::AsFloat() const {
  TVarType t = FAttributeValue.VarType();
  return IsIntegerVar(t) || t == varSingle || t == varDouble || t == varCurrency ? FAttributeValue.AsDouble() : 0;
}

TDateTime TZvAttribute::AsDateTime() const {
  TVarType t = FAttributeValue.VarType();
  if (t == varUString || t == varString || t == varOleStr) return CFxDateTime::StrToDateTime(FAttributeValue.AsString());
  return FAttributeValue.AsDate();
}

void TZvAttribute::SetAsDateTime(TDateTime v) {
  // Stored as text, so AsDateTime later takes its string branch. A value of 45000.0 has no time
  // part and is stored as a date alone, 45000.5 with its time.
  FAttributeValue = Variant(TimeOf(v) == 0 ? DateToStr(v) : CFxDateTime::DateTimeToStr(v));
}

// Adds without looking for the name, so a repeated name is kept twice and AttributeByName finds
// the earlier one. The returned pointer stays valid while the list grows, because the vector holds
// pointers and not the attributes themselves.
TZvAttribute* TZvAttributeList::AddAtributeFromValue(const UnicodeString& AAttributeName, const Variant& AAttributeValue) {
  auto a = std::make_unique<TZvAttribute>();
  a->FAttributeName = AAttributeName;
  a->FAttributeValue = AAttributeValue;
  FAttributes.push_back(std::move(a));
  return FAttributes.back().get();
}

TZvAttribute* TZvAttributeList::AttributeByName(StringView AAttributesName, bool ACanCreate) {
  for (auto& a : FAttributes)
    if (SameText(a->FAttributeName, AAttributesName)) return a.get();
  return ACanCreate ? AddAtributeFromValue(UnicodeString(AAttributesName), Variant(UnicodeString())) : nullptr;
}

TZvAttribute* TZvAttributeList::AddAttribute(const TZvAttribute& AAttribute) {
  return AddAtributeFromValue(AAttribute.FAttributeName, AAttribute.FAttributeValue);
}

TZvAttributeList* TZvAllAttributesInObject::AttributesListByName(StringView AAttributesName, int AindexInArray,
                                                                 bool ACanCreate) {
  // A list stored with index -1 answers for any index asked, while one stored with index 2 answers
  // for 2 alone. The first match in order of insertion wins.
  for (auto& l : FAttributesInObject)
    if (SameText(l->FPropName, AAttributesName) && (l->FIndexInArray == -1 || l->FIndexInArray == AindexInArray))
      return l.get();
  if (!ACanCreate) return nullptr;
  auto l = std::make_unique<TZvAttributeList>();
  l->FPropName = UnicodeString(AAttributesName);
  l->FIndexInArray = AindexInArray;
  FAttributesInObject.push_back(std::move(l));
  return FAttributesInObject.back().get();
}

// Copies every attribute into a new list, so later changes to AList do not show here.
TZvAttributeList* TZvAllAttributesInObject::AddAttributes(const TZvAttributeList& AList) {
  auto l = std::make_unique<TZvAttributeList>();
  l->FPropName = AList.FPropName;
  l->FIndexInArray = AList.FIndexInArray;
  for (auto& a : AList.FAttributes) l->AddAttribute(*a);
  FAttributesInObject.push_back(std::move(l));
  return FAttributesInObject.back().get();
}

TZvArrayIdentify* TZvArrayIdentifyControler::ArrayIdentifyByName(StringView APropName, bool ACanCreate) {
  for (auto& a : FArraysIdentify)
    if (SameText(a->FPropertyName, APropName)) return a.get();
  if (!ACanCreate) return nullptr;
  auto a = std::make_unique<TZvArrayIdentify>();
  a->FPropertyName = UnicodeString(APropName);
  FArraysIdentify.push_back(std::move(a));
  return FArraysIdentify.back().get();
}

// ---------------------------------------------------------------------------
// Class registry

void TKnownClassesHandler::RegisterNewClass(const TZvXMLWrapperClass& AClass) {
  // Registering a name again replaces the entry in place. The name must match exactly here, while
  // ClassByName ignores case.
  for (auto& c : FRegisteredClasses)
    if (c.ClassName == AClass.ClassName) {
      c = AClass;
      return;
    }
  FRegisteredClasses.push_back(AClass);
}

void TKnownClassesHandler::UnRegisterClass(StringView AClassName) {
  for (size_t i = 0; i < FRegisteredClasses.size(); ++i)
    if (FRegisteredClasses[i].ClassName == AClassName) {
      FRegisteredClasses.erase(FRegisteredClasses.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
}

// The result points into the vector, so registering or unregistering a class can invalidate it;
// use it at once, as NewNested does.
const TZvXMLWrapperClass* TKnownClassesHandler::ClassByName(StringView AClassName) const {
  for (auto& c : FRegisteredClasses)
    if (SameText(c.ClassName, AClassName)) return &c;
  return nullptr;
}

TKnownClassesHandler& KnownClasses() {
  static TKnownClassesHandler handler;
  return handler;
}

// ---------------------------------------------------------------------------
// The wrapper

TZvXMLWrapper::TZvXMLWrapper(IRef<IZvApplicationContext> AAppContext) : fAppContext(std::move(AAppContext)) {
  Options.LocalFormatSettings = ZRLFormatSettings::New();
  AfterSetOptions();
}

TZvXMLWrapper::~TZvXMLWrapper() = default;

// An empty name, which callers pass when a property declares no class, ends in EClassNotFound
// unless a class is registered under it.
TZvXMLWrapper* TZvXMLWrapper::NewNested(StringView AClassName) {
  const TZvXMLWrapperClass* cls = KnownClasses().ClassByName(AClassName);
  if (!cls || !cls->Create)
    throw EClassNotFound(Format(u"Class %s is not registered for the XML serializer", {UnicodeString(AClassName)}));
  TZvXMLWrapper* w = cls->Create(fAppContext);
  // Recorded before its own nested objects are built, so it is already held if one of those
  // raises.
  FOwned.emplace_back(w);
  // Builds the whole tree below the new object. Settable object properties must therefore not lead
  // back to their own class, or the creation would not end.
  w->CreateNestedObjects();
  return w;
}

// The nested object gets a copy, so later changes to Options do not reach it by themselves;
// ReadProp hands them over again before each nested read.
void TZvXMLWrapper::HandOptions(TZvXMLWrapper* ANested) {
  ANested->Options = Options;
  ANested->AfterSetOptions();
}

void TZvXMLWrapper::CreateNestedObjects() {
  for (const TProp& p : AllProps()) {
    // A property without a setter or a declared class is left to the object itself to fill.
    if (p.Info->Kind != tkClass || !p.Info->ClassType || !p.Info->SetObject) continue;
    TZvClassRef declared = p.Info->ClassType();
    if (!declared) continue;
    TZvXMLWrapper* w = NewNested(declared->ClassName);
    p.Info->SetObject(this, w);
    HandOptions(w);
  }
}

std::vector<TZvXMLWrapper::TProp> TZvXMLWrapper::AllProps() const {
  std::vector<const TZvClassInfo*> chain;
  // Collected from the object's class up to its base and then walked backwards, so inherited
  // properties come first. This order is the order of the written elements and decides which
  // property SaveOuter takes as root. The results point into Props, so do not keep them while
  // properties are being added.
  for (TZvClassRef ci = ZvClassInfoOf(this); ci; ci = ci->Parent) chain.push_back(ci);
  std::vector<TProp> r;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TZvPropInfo& p : (*it)->Props) r.push_back({*it, &p});
  return r;
}

std::vector<TZvXMLWrapper::TProp> TZvXMLWrapper::Considered() {
  std::vector<TProp> all = AllProps();
  // An empty list of tags allows every property. Otherwise the result keeps the order of
  // declaration, not that of the tags, and the break below keeps a tag listed twice from yielding
  // its property twice.
  if (FAllowedTags.Count() == 0) return all;
  std::vector<UnicodeString> allowed;
  for (int i = 0; i < FAllowedTags.Count(); ++i) allowed.push_back(AnsiLowerCase(FAllowedTags.Get(i)));
  std::vector<TProp> r;
  for (const TProp& p : all) {
    UnicodeString n = AnsiLowerCase(p.Info->Name);
    for (const UnicodeString& a : allowed)
      if (a == n) {
        r.push_back(p);
        break;
      }
  }
  return r;
}

// Applied when writing; reading needs no counterpart, as the document's lookups ignore case.
UnicodeString TZvXMLWrapper::CaseRule(StringView AName) const {
  switch (FElementCharCase) {
    case TZvEditCharCase::ecUpperCase: return AnsiUpperCase(AName);
    case TZvEditCharCase::ecLowerCase: return AnsiLowerCase(AName);
    default: return UnicodeString(AName);
  }
}

// The cursor must stand on the element itself, which is why callers leave its text node first. A
// null or empty value still writes the attribute, with empty text.
void TZvXMLWrapper::WriteAttributes(const IRef<IZvXMLDOMDocument>& AXML, StringView AName, int AIndex) {
  TZvAttributeList* list = FAllAtributes.AttributesListByName(AName, AIndex, false);
  if (!list) return;
  for (auto& a : list->FAttributes) {
    const Variant& v = a->FAttributeValue;
    UnicodeString text = (v.IsNull() || v.IsEmpty()) ? UnicodeString() : v.AsString();
    AXML->SetAttributeValue(CaseRule(a->FAttributeName), text);
  }
}

void TZvXMLWrapper::RecordAttributes(const IRef<IZvXMLDOMDocument>& AXML, StringView AName, int AIndex) {
  int n = AXML->GetAttributeCount();
  // An element without attributes creates no list, so WriteAttributes later finds null and
  // returns.
  if (n == 0) return;
  TZvAttributeList* list = FAllAtributes.AttributesListByName(AName, AIndex, true);
  for (int i = 0; i < n; ++i) {
    UnicodeString name = AXML->GetAttribute(i);
    list->AddAtributeFromValue(name, Variant(AXML->GetAttributeValue(name)));
  }
}

// ---------------------------------------------------------------------------
// Writing

void TZvXMLWrapper::WriteProp(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P) {
  const TZvPropInfo& p = *P.Info;
  UnicodeString name = CaseRule(p.Name);
  // Creating the element and then its text moves the cursor down two levels. The first OpenParent
  // returns to the element for its attributes, the second to where the property started.
  auto simple = [&](const UnicodeString& text) {
    AXML->CreateChildElement(name);
    AXML->CreateChildTextNode(text);
    AXML->OpenParent();
    WriteAttributes(AXML, p.Name, -1);
    AXML->OpenParent();
  };
  switch (p.Kind) {
    case tkInteger:
    case tkInt64: simple(IntToStr(p.GetValue(this).AsInt64())); break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: simple(p.GetValue(this).AsString()); break;
    case tkEnumeration: {
      Variant v = p.GetValue(this);
      if (p.IsBoolean() || v.VarType() == varBoolean) {
        simple(v.AsBoolean() ? Options.BooleanTrueSequence : Options.BooleanFalseSequence);
      } else {
        int ord = v.AsInteger();
        // Without type information the ordinal is written as a number, which ReadProp accepts as
        // well as an identifier.
        simple(p.EnumType ? CFxRTTI::EnumName(p.EnumType, ord) : IntToStr(ord));
      }
      break;
    }
    case tkFloat: {
      Variant v = p.GetValue(this);
      const TSide* side = SideOf(P.Owner, p);
      // A property counts as a date when it was registered as one or when its getter returns a
      // date variant. With no convertor set, the date is written as its plain number.
      bool isDate = (side && side->IsDate) || v.VarType() == varDate;
      if (isDate && Options.DateTimeConvertorToXML)
        simple(Options.DateTimeConvertorToXML(v.AsDouble()));
      else
        simple(FloatText(v.AsDouble(), GlobalFormatSettings()));
      break;
    }
    case tkClass: {
      auto* w = p.GetObject ? dynamic_cast<TZvXMLWrapper*>(p.GetObject(this)) : nullptr;
      // A null object writes no element at all, and a later read then leaves that property as it
      // is.
      if (!w) break;
      AXML->CreateChildElement(name);
      w->ParseToXML(AXML);
      WriteAttributes(AXML, p.Name, -1);
      AXML->OpenParent();
      break;
    }
    case tkInterface: {
      Variant v = p.GetValue(this);
      IRef<IInterface> i = v.VarType() == varUnknown ? v.AsInterface() : nullptr;
      // The cast of a null pointer gives null, so an empty variant and an interface of another
      // kind both leave without writing an element.
      auto* bin = dynamic_cast<IZvBinary*>(i.get());
      if (!bin) break;
      simple(ZRLBase64::EncodeBase64(bin->GetData()));
      break;
    }
    case tkMethod: {
      if (!p.GetMethod) break;
      TMethod m = p.GetMethod(this);
      // The last argument tells the handler the direction: true for writing, false for reading. No
      // element is created for it here, while ReadProp calls it with the property's element open,
      // so the handler must write an element of that name to be called on reading.
      if (m.Code) reinterpret_cast<TZvXMLEventProc>(m.Code)(m.Data, AXML, true);
      break;
    }
    case tkDynArray: WriteArray(AXML, P); break;
    default: break;  // characters, variants, static arrays and records are not written
  }
}

void TZvXMLWrapper::WriteArray(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P) {
  const TSide* side = SideOf(P.Owner, *P.Info);
  // Without registered array access there is no way to reach the items, so not even the outer
  // element is written.
  if (!side || !side->Array) return;
  const TZvXMLArrayAccess& a = *side->Array;
  TZvArrayIdentify* id = FArrayIdentifications.ArrayIdentifyByName(P.Info->Name, false);
  // An array this object never read: the property's name for the array
  // and "Item" for its items.
  UnicodeString arrayName = id ? id->FArrayName : P.Info->Name;
  UnicodeString itemName = id && !id->FArrayItemName.empty() ? id->FArrayItemName : UnicodeString(u"Item");
  AXML->CreateChildElement(CaseRule(P.Info->Name));
  // Looked up under the name the element had when it was read, since ReadArray recorded the
  // attributes under that name.
  WriteAttributes(AXML, arrayName, -1);
  int n = a.Count(this);
  for (int i = 0; i < n; ++i) {
    AXML->CreateChildElement(CaseRule(itemName));
    WriteAttributes(AXML, itemName, i);
    if (a.Objects) {
      // An item that is null or no wrapper keeps its empty element, so the other items keep their
      // positions.
      if (auto* w = dynamic_cast<TZvXMLWrapper*>(a.GetObject(this, i))) w->ParseToXML(AXML);
    } else {
      AXML->CreateChildTextNode(a.GetString(this, i));
      AXML->OpenParent();
    }
    AXML->OpenParent();
  }
  AXML->OpenParent();
}

void TZvXMLWrapper::ParseToXML(const IRef<IZvXMLDOMDocument>& AXML) {
  BeforeWrite(AXML);
  NeedAllowedTags();
  // Considered looks at the allowed tags here, so changes made to them by BeforeWrite or
  // NeedAllowedTags still count.
  for (const TProp& p : Considered()) WriteProp(AXML, p);
  AfterWrite(AXML);
}

void TZvXMLWrapper::SaveOuter(const IRef<IZvXMLDOMDocument>& doc, StringView ARootElementName) {
  if (!ARootElementName.empty()) {
    doc->CreateEmpty(ARootElementName, u"");
    doc->OpenRoot();
    ParseToXML(doc);
    return;
  }
  std::vector<TProp> props = AllProps();
  // ParseToXML runs even without properties, so BeforeWrite and AfterWrite are still called.
  if (props.empty()) {
    doc->CreateEmpty(u"ROOT", u"");
    doc->OpenRoot();
    ParseToXML(doc);
    return;
  }
  // Without a root name the first property becomes the root.
  const TZvPropInfo& first = *props.front().Info;
  // No OpenRoot is needed, as the document element is current until a cursor is set. The
  // properties come from AllProps, so the allowed tags do not affect the choice of root.
  doc->CreateEmpty(first.Name, u"");
  WriteAttributes(doc, first.Name, -1);
  if (first.Kind == tkClass && first.GetObject)
    if (auto* w = dynamic_cast<TZvXMLWrapper*>(first.GetObject(this))) w->ParseToXML(doc);
}

void TZvXMLWrapper::ParseToXML(const UnicodeString& AXMLFile, StringView ARootElementName) {
  // Held until the document is saved. The overload that takes a document does not lock, so nested
  // objects and callers with their own document go through it without this step.
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  SaveOuter(doc, ARootElementName);
  doc->SaveToFile(AXMLFile, Options.OutputCodePage);
}

void TZvXMLWrapper::ParseToXML(TBytes& AXMLBytes, StringView ARootElementName) {
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  SaveOuter(doc, ARootElementName);
  // Saved without a code page, so the bytes follow the document's own encoding and not
  // Options.OutputCodePage.
  doc->SaveToBytes(AXMLBytes);
}

void TZvXMLWrapper::ParseToXML(TStream& AXMLStream, StringView ARootElementName) {
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  SaveOuter(doc, ARootElementName);
  doc->SaveToStream(AXMLStream, Options.OutputCodePage);
}

// ---------------------------------------------------------------------------
// Reading

void TZvXMLWrapper::ReadProp(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P) {
  const TZvPropInfo& p = *P.Info;
  if (p.Kind == tkDynArray) {
    ReadArray(AXML, P);
    return;
  }
  // A missing element leaves the property at its current value, and nothing is recorded for it.
  if (!AXML->OpenElement(StringView(p.Name))) return;
  UnicodeString text = AXML->GetElementText();
  switch (p.Kind) {
    case tkInteger:
      // Text that is not a number raises, and so does an empty element.
      if (p.SetValue) p.SetValue(this, Variant(StrToInt(text)));
      break;
    case tkInt64:
      if (p.SetValue) p.SetValue(this, Variant(StrToInt64(text)));
      break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
      if (p.SetValue) p.SetValue(this, Variant(text));
      break;
    case tkEnumeration:
      if (!p.SetValue) break;
      if (p.IsBoolean()) {
        // Text that matches neither sequence leaves the property unchanged.
        if (SameText(text, Options.BooleanTrueSequence))
          p.SetValue(this, Variant(true));
        else if (SameText(text, Options.BooleanFalseSequence))
          p.SetValue(this, Variant(false));
      } else {
        int32_t ord;
        // Numbers are tried before identifiers. With three names in the type, 0 to 2 are accepted
        // and 3 raises.
        if (TryStrToInt(text, ord)) {
          // An ordinal the type lacks is refused as an identifier it lacks
          // is: stored, it named no value and was written back empty.
          if (p.EnumType && (ord < 0 || static_cast<size_t>(ord) >= p.EnumType->Names.size()))
            throw EPropertyError(u"Invalid property value");
          p.SetValue(this, Variant(ord));
        } else {
          UnicodeString ident = text;
          // AdjustEnumValue can replace the identifier before the lookup. An empty element skips
          // it and is looked up as "Empty", which raises unless the type has that name.
          if (!ident.empty())
            AdjustEnumValue(p.Name, ident);
          else
            ident = u"Empty";
          int v = p.EnumType ? p.EnumType->ValueOf(ident) : -1;
          if (v < 0) throw EPropertyError(u"Invalid property value");
          p.SetValue(this, Variant(static_cast<int32_t>(v)));
        }
      }
      break;
    case tkFloat: {
      if (!p.SetValue) break;
      const TSide* side = SideOf(P.Owner, p);
      // The current value is fetched just for its variant type, the same test WriteProp uses, so
      // both directions agree on what is a date.
      bool isDate = (side && side->IsDate) || (p.GetValue && p.GetValue(this).VarType() == varDate);
      double v = isDate && Options.DateTimeConvertorFromXML ? Options.DateTimeConvertorFromXML(text)
                                                             : StrToFloat(text, Options.LocalFormatSettings);
      p.SetValue(this, Variant(v));
      break;
    }
    case tkClass: {
      auto* w = p.GetObject ? dynamic_cast<TZvXMLWrapper*>(p.GetObject(this)) : nullptr;
      // An object already in place is filled as it is; a new one is created only where there is
      // none.
      if (!w) {
        TZvClassRef declared = p.ClassType ? p.ClassType() : nullptr;
        w = NewNested(declared ? declared->ClassName : UnicodeString());
      }
      HandOptions(w);
      w->ParseFromXML(AXML);
      // Called after the nested read, so the setter receives a filled object, even when it already
      // held that one.
      if (p.SetObject) p.SetObject(this, w);
      break;
    }
    case tkInterface: {
      if (!p.GetValue || !p.SetValue) break;
      Variant cur = p.GetValue(this);
      IRef<IInterface> i = cur.VarType() == varUnknown ? cur.AsInterface() : nullptr;
      // Only a property that holds a byte-array value is read.
      if (!dynamic_cast<IZvBinary*>(i.get())) break;
      IRef<IZvBinary> bin = CFxBinaryFactory::New(ZRLBase64::DecodeBase64(text));
      p.SetValue(this, Variant(IRef<IInterface>(bin)));
      break;
    }
    case tkMethod: {
      if (!p.GetMethod) break;
      TMethod m = p.GetMethod(this);
      if (m.Code) reinterpret_cast<TZvXMLEventProc>(m.Code)(m.Data, AXML, false);
      break;
    }
    default: break;
  }
  // Needs the cursor back on the property's element, so the nested reads and handlers above must
  // return it there.
  RecordAttributes(AXML, p.Name, -1);
  AXML->OpenParent();
}

void TZvXMLWrapper::ReadArray(const IRef<IZvXMLDOMDocument>& AXML, const TProp& P) {
  const TSide* side = SideOf(P.Owner, *P.Info);
  if (!side || !side->Array) return;
  const TZvXMLArrayAccess& a = *side->Array;
  if (!AXML->OpenElement(StringView(P.Info->Name))) return;
  TZvArrayIdentify* id = FArrayIdentifications.ArrayIdentifyByName(P.Info->Name, true);
  id->FArrayName = AXML->GetElementName();
  RecordAttributes(AXML, id->FArrayName, -1);
  // Each child node counts as an item, so the line breaks of a formatted document must be skipped
  // at load, as the loading overloads below do by passing true.
  int n = AXML->GetElementCount();
  for (int i = 0; i < n; ++i) {
    // Items are appended to what the array already holds: two present and three read give five.
    // The array grows first, so that slot at exists when it is set.
    int at = a.Count(this);
    a.SetLength(this, at + 1);
    AXML->OpenElement(i);
    UnicodeString itemName = AXML->GetElementName();
    RecordAttributes(AXML, itemName, i);
    // Overwritten for each item, so WriteArray later uses the name of the last one read for all
    // items.
    id->FArrayItemName = itemName;
    if (a.Objects) {
      TZvClassRef cls = a.ElementClass ? a.ElementClass() : nullptr;
      TZvXMLWrapper* w = NewNested(cls ? cls->ClassName : UnicodeString());
      HandOptions(w);
      w->ParseFromXML(AXML);
      a.SetObject(this, at, w);
    } else {
      a.SetString(this, at, AXML->GetElementText());
    }
    AXML->OpenParent();
  }
  AXML->OpenParent();
}

void TZvXMLWrapper::ParseFromXML(const IRef<IZvXMLDOMDocument>& AXML) {
  BeforeRead(AXML);
  std::vector<TProp> props = Considered();
  // Nested objects are called with the cursor on their own element and skip this search.
  if (AXML->GetElementType() == xeRootElement) {
    // At the root: read at the first level that holds one of the
    // properties as a direct child.
    while (true) {
      bool found = false;
      // FindElement moves the cursor onto the match, so OpenParent steps back to the level that
      // holds it. With a property Id and the document
      // <Envelope><Body><Id>5</Id></Body></Envelope>, Envelope has no match, the search goes down
      // to Body, and the properties are read there.
      for (const TProp& p : props)
        if (AXML->FindElement(p.Info->Name, false, 1)) {
          AXML->OpenParent();
          found = true;
          break;
        }
      if (found) break;
      // No level held a property: the object stays unchanged and AfterRead is not called.
      if (!AXML->HasSubElements()) return;
      // Follows the first child alone, so a match below a later sibling is not found. The cursor
      // stays at the level reached.
      AXML->OpenElement(0);
    }
  }
  for (const TProp& p : props) ReadProp(AXML, p);
  AfterRead(AXML);
}

void TZvXMLWrapper::ParseFromXML(const UnicodeString& AXMLFile) {
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  doc->LoadFromFile(AXMLFile, true);
  doc->OpenRoot();
  ParseFromXML(doc);
}

void TZvXMLWrapper::ParseFromXML(TStream& AXMLStream) {
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  doc->LoadFromStream(AXMLStream, true);
  // Has to follow the load, which unsets the cursor; on the document element, ParseFromXML starts
  // its search for the right level.
  doc->OpenRoot();
  ParseFromXML(doc);
}

void TZvXMLWrapper::ParseFromXML(const TBytes& AXMLBytes) {
  std::lock_guard<std::recursive_mutex> g(WrapperLock());
  auto doc = ZvCreateXMLDOMDocument();
  doc->LoadFromBytes(AXMLBytes, true);
  doc->OpenRoot();
  ParseFromXML(doc);
}
