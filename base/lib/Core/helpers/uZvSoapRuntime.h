// A small SOAP 1.1 document/literal runtime for the message types of the
// public-register services: remotable message classes, the xs:date and
// xs:dateTime objects, one registry of types and ports filled at start-up,
// and the mapping of a request to its envelope and of a response envelope
// back to objects.
//
// A message class lists its properties once, in order, in a template
// SoapProps(V&); the writer and the reader both walk that list. Marks:
// optional (written only once assigned: TSoapOptional, whose Set marks it
// specified; reading sets the flag for what is present), unqualified (the
// element carries no namespace), nillable, unbounded (one element per item,
// each with the property's name) and attribute. A message object owns its
// nested objects, dates and array items (unique_ptr), so freeing a response
// frees all of it.
//
// Responses are read with the framework's XML parser (no DTD is loaded, no
// entity is declared). Nothing here sends anything: a caller hands the port
// objects a transport. A transport must verify server certificates and
// bound the time and size of what it receives.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Interfaces.h"
#include "uZRLXml.h"

ZRL_DECLARE_EXCEPTION(ESOAPDomConvertError, Exception);
// A SOAP fault in a response: the fault code and text.
class ERemotableException : public Exception {
 public:
  ERemotableException(UnicodeString AMessage, UnicodeString AFaultCode)
      : Exception(std::move(AMessage)), FFaultCode(std::move(AFaultCode)) {}
  const UnicodeString& FaultCode() const { return FFaultCode; }

 private:
  UnicodeString FFaultCode;
};

inline constexpr const char16_t* SSoapEnvelopeNamespace = u"http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char16_t* SXMLSchemaInstanceNamespace = u"http://www.w3.org/2001/XMLSchema-instance";

enum TSoapPropFlag : unsigned {
  pfNone = 0,
  pfOptional = 1,
  pfUnqualified = 2,
  pfNillable = 4,
  pfUnbounded = 8,
  pfAttribute = 16,
};

template <class T>
struct TSoapOptional {
  T Value{};
  bool Specified = false;
  void Set(T v) {
    Value = std::move(v);
    Specified = true;
  }
  const T& Get() const { return Value; }
};

// xs:date: the date and, when the text had one, its zone suffix as written
// ("Z", "+01:00").
class TXSDate {
 public:
  TXSDate() = default;
  explicit TXSDate(TDateTime ADate) { SetAsDate(ADate); }
  int Year = 1899, Month = 12, Day = 30;
  UnicodeString Zone;
  TDateTime AsDate() const;
  void SetAsDate(TDateTime ADate);
  UnicodeString NativeToXS() const;
  // ESOAPDomConvertError for a text that is no date.
  void XSToNative(StringView AText);
};

// xs:dateTime: date, time to the millisecond and the zone suffix.
class TXSDateTime {
 public:
  TXSDateTime() = default;
  explicit TXSDateTime(TDateTime AValue) { SetAsDateTime(AValue); }
  TXSDate Date;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  TDateTime AsDateTime() const;  // as written, the zone not applied
  void SetAsDateTime(TDateTime AValue);
  UnicodeString NativeToXS() const;
  void XSToNative(StringView AText);
};

// The XML forms of an enumeration's values, by ordinal.
struct TSoapEnumInfo {
  const char16_t* TypeName;
  std::vector<const char16_t*> Names;      // as declared (`_1`, `ANO2`)
  std::vector<const char16_t*> External;  // as written ("1", "ANO")
};

class TSoapWriter;
class TSoapReader;

class TRemotable : public TObject {
 public:
  // The registered class name, which is also its XML type name.
  virtual const char16_t* SoapClassName() const = 0;
  virtual void SoapWrite(TSoapWriter& AWriter) const = 0;
  virtual void SoapRead(TSoapReader& AReader) = 0;
};

// In a message class: its name and the two walks over SoapProps.
#define ZV_SOAP_CLASS(Name)                                                                   \
  const char16_t* SoapClassName() const override { return u## #Name; }                       \
  void SoapWrite(TSoapWriter& AWriter) const override { const_cast<Name*>(this)->SoapProps(AWriter); } \
  void SoapRead(TSoapReader& AReader) override { SoapProps(AReader); }

// ---------------------------------------------------------------------------
// Writing

class TSoapWriter {
 public:
  // Qualified elements go into ANamespace with the prefix APrefix.
  TSoapWriter(TZRLXmlNode* ANode, UnicodeString ANamespace, UnicodeString APrefix)
      : fNode(ANode), fNamespace(std::move(ANamespace)), fPrefix(std::move(APrefix)) {}

  void Prop(const char16_t* AName, UnicodeString& AValue, unsigned AFlags) { Simple(AName, AValue, AFlags); }
  void Prop(const char16_t* AName, int& AValue, unsigned AFlags) { Simple(AName, IntToStr(AValue), AFlags); }
  void Prop(const char16_t* AName, bool& AValue, unsigned AFlags) {
    Simple(AName, AValue ? u"true" : u"false", AFlags);
  }
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  void Prop(const char16_t* AName, E& AValue, unsigned AFlags) {
    Simple(AName, EnumText(SoapEnumInfo(AValue), static_cast<int>(AValue)), AFlags);
  }
  void Prop(const char16_t* AName, std::unique_ptr<TXSDate>& AValue, unsigned AFlags);
  void Prop(const char16_t* AName, std::unique_ptr<TXSDateTime>& AValue, unsigned AFlags);
  template <class T, std::enable_if_t<std::is_base_of_v<TRemotable, T>, int> = 0>
  void Prop(const char16_t* AName, std::unique_ptr<T>& AValue, unsigned AFlags) {
    if (!AValue) {
      if (AFlags & pfNillable) Nil(AName, AFlags);
      return;
    }
    TSoapWriter child(Element(AName, AFlags), fNamespace, fPrefix);
    AValue->SoapWrite(child);
  }
  // Unbounded: one element per item; otherwise one element holding an
  // element per item, named by the item's class.
  template <class T>
  void Prop(const char16_t* AName, std::vector<T>& AItems, unsigned AFlags) {
    if (AFlags & pfUnbounded) {
      for (auto& item : AItems) Prop(AName, item, AFlags & ~pfOptional);
      return;
    }
    if constexpr (!std::is_same_v<T, UnicodeString>) {
      TSoapWriter list(Element(AName, AFlags), fNamespace, fPrefix);
      for (auto& item : AItems) list.Prop(item->SoapClassName(), item, AFlags & ~pfOptional);
    }
  }
  template <class T>
  void Prop(const char16_t* AName, TSoapOptional<T>& AValue, unsigned AFlags) {
    if (AValue.Specified) Prop(AName, AValue.Value, AFlags | pfOptional);
  }

  TZRLXmlNode* Node() const { return fNode; }
  static UnicodeString EnumText(const TSoapEnumInfo& AInfo, int AOrdinal);

 private:
  TZRLXmlNode* Element(const char16_t* AName, unsigned AFlags);
  void Simple(const char16_t* AName, StringView AText, unsigned AFlags);
  void Nil(const char16_t* AName, unsigned AFlags);

  TZRLXmlNode* fNode;
  UnicodeString fNamespace;
  UnicodeString fPrefix;
};

// ---------------------------------------------------------------------------
// Reading: elements and attributes are found by local name.

class TSoapReader {
 public:
  explicit TSoapReader(const TZRLXmlNode* ANode) : fNode(ANode) {}

  void Prop(const char16_t* AName, UnicodeString& AValue, unsigned AFlags) { Text(AName, AFlags, AValue); }
  void Prop(const char16_t* AName, int& AValue, unsigned AFlags);
  void Prop(const char16_t* AName, bool& AValue, unsigned AFlags);
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  void Prop(const char16_t* AName, E& AValue, unsigned AFlags) {
    UnicodeString t;
    if (Text(AName, AFlags, t)) AValue = static_cast<E>(EnumOrdinal(SoapEnumInfo(AValue), t));
  }
  void Prop(const char16_t* AName, std::unique_ptr<TXSDate>& AValue, unsigned AFlags);
  void Prop(const char16_t* AName, std::unique_ptr<TXSDateTime>& AValue, unsigned AFlags);
  template <class T, std::enable_if_t<std::is_base_of_v<TRemotable, T>, int> = 0>
  void Prop(const char16_t* AName, std::unique_ptr<T>& AValue, unsigned AFlags) {
    const TZRLXmlNode* e = Child(AName);
    if (!e || IsNil(e)) return;
    ReadObject(e, AValue);
  }
  template <class T>
  void Prop(const char16_t* AName, std::vector<T>& AItems, unsigned AFlags) {
    AItems.clear();
    if (AFlags & pfUnbounded) {
      for (const TZRLXmlNode* e : Children(fNode, AName)) ReadItem(e, AItems);
      return;
    }
    const TZRLXmlNode* list = Child(AName);
    if (!list) return;
    for (const TZRLXmlNode* e : list->ChildNodes())
      if (e->NodeType() == ntElement) ReadItem(e, AItems);
  }
  template <class T>
  void Prop(const char16_t* AName, TSoapOptional<T>& AValue, unsigned AFlags) {
    AValue = {};
    if (!Present(AName, AFlags)) return;
    Prop(AName, AValue.Value, AFlags);
    AValue.Specified = true;
  }

  static int EnumOrdinal(const TSoapEnumInfo& AInfo, StringView AText);
  static std::vector<const TZRLXmlNode*> Children(const TZRLXmlNode* ANode, StringView ALocalName);

 private:
  template <class T>
  static void ReadObject(const TZRLXmlNode* e, std::unique_ptr<T>& AValue) {
    AValue = std::make_unique<T>();
    TSoapReader r(e);
    AValue->SoapRead(r);
  }
  template <class T>
  static void ReadItem(const TZRLXmlNode* e, std::vector<std::unique_ptr<T>>& AItems) {
    if (IsNil(e)) return;
    ReadObject(e, AItems.emplace_back());
  }
  static void ReadItem(const TZRLXmlNode* e, std::vector<UnicodeString>& AItems);
  const TZRLXmlNode* Child(StringView ALocalName) const;
  // Present: an attribute, or an element that is not nil.
  bool Present(const char16_t* AName, unsigned AFlags) const;
  bool Text(const char16_t* AName, unsigned AFlags, UnicodeString& AText) const;
  static bool IsNil(const TZRLXmlNode* e);

  const TZRLXmlNode* fNode;
};

// ---------------------------------------------------------------------------
// The registry

enum TSoapTypeKind { stkClass, stkEnum, stkSimple, stkArray };

struct TZvSoapTypeInfo {
  UnicodeString Name;  // the class or type name, also the XML type name
  UnicodeString Namespace;
  TSoapTypeKind Kind = stkClass;
  bool LiteralParam = false;  // the class itself is the body element
  // Property name -> XML element name where they differ (`name_` -> "name").
  std::vector<std::pair<UnicodeString, UnicodeString>> ExternalPropNames;
  const TSoapEnumInfo* Enum = nullptr;  // stkEnum: its names and XML forms
};

struct TZvSoapOperationInfo {
  UnicodeString Name;
  UnicodeString RequestType;
  UnicodeString ResponseType;
  UnicodeString ParamExternalName = u"parameters";
};

struct TZvSoapPortInfo {
  UnicodeString Name;
  TGUID IID{};
  UnicodeString Namespace;
  UnicodeString Encoding = u"UTF-8";
  // "%operationName%" stands for the operation's name.
  UnicodeString DefaultSoapAction;
  bool Document = true;
  bool Literal = true;
  std::vector<TZvSoapOperationInfo> Operations;
  UnicodeString Endpoint;
};

class TZvSoapRegistry {
 public:
  static TZvSoapRegistry& Instance();
  void RegisterPort(TZvSoapPortInfo APort);
  void RegisterType(TZvSoapTypeInfo AType);
  // Nullptr when not registered.
  const TZvSoapPortInfo* Port(StringView AName) const;
  const TZvSoapTypeInfo* Type(StringView AName) const;
  std::vector<UnicodeString> TypeNames() const;  // in registration order
  // The port's default action with the operation's name put in.
  UnicodeString SoapAction(StringView APort, StringView AOperation) const;
  void UnregisterPort(StringView AName);
  void UnregisterType(StringView AName);

 private:
  std::vector<TZvSoapPortInfo> fPorts;
  std::vector<TZvSoapTypeInfo> fTypes;
};

// One row of a service's type table.
struct TZvSoapTypeRow {
  const char16_t* Name;
  TSoapTypeKind Kind;
  bool LiteralParam;
  const TSoapEnumInfo* Enum = nullptr;
  const char16_t* ExternalProp = nullptr;  // property -> element name, when they differ
  const char16_t* ExternalName = nullptr;
};
// Registers a port and, in ATypesNamespace, its types in the order given;
// a second call replaces what the first registered.
void ZvSoapRegisterService(TZvSoapPortInfo APort, StringView ATypesNamespace, const std::vector<TZvSoapTypeRow>& ATypes);
void ZvSoapUnregisterService(StringView APort, const std::vector<TZvSoapTypeRow>& ATypes);

// ---------------------------------------------------------------------------
// Envelopes

// The SOAP 1.1 envelope (UTF-8) whose body is the request object, its
// element named by the registered name in the registered namespace.
TBytes SoapRequestEnvelope(const TRemotable& ARequest);
// Reads the body element of a response envelope into AResponse; a SOAP
// fault raises ERemotableException, a body element of another name
// ESOAPDomConvertError.
void SoapReadResponse(const TBytes& AEnvelope, TRemotable& AResponse);

// Sends a request and answers the response envelope: endpoint, SOAP action
// and the request's bytes in, the reply's bytes out.
using TZvSoapTransport =
    std::function<TBytes(const UnicodeString& AEndpoint, const UnicodeString& ASoapAction, const TBytes& ARequest)>;

class TZALIdHTTP;
// The transport over HTTP: the envelope is POSTed to the endpoint as
// "text/xml; charset=utf-8" with the SOAP action in its header; the reply's
// body is the answer, also with the code 500 when it is XML (a SOAP fault
// comes so). Any other error code, a reply that is no XML, and every failure
// of the connection raise, each told in Czech. AConfigure sets the client
// up for each call (proxy, time bounds); the client's defaults otherwise.
TZvSoapTransport ZvSoapHttpTransport(std::function<void(TZALIdHTTP&)> AConfigure = nullptr);

// One call of an operation through a transport.
template <class TResponse>
std::unique_ptr<TResponse> SoapInvoke(const TZvSoapTransport& ATransport, StringView APort, StringView AOperation,
                                      const TRemotable& ARequest) {
  const TZvSoapPortInfo* port = TZvSoapRegistry::Instance().Port(APort);
  if (!port) throw ESOAPDomConvertError(Format(u"Služba %s není registrována.", {UnicodeString(APort)}));
  TBytes reply = ATransport(port->Endpoint, TZvSoapRegistry::Instance().SoapAction(APort, AOperation),
                            SoapRequestEnvelope(ARequest));
  auto response = std::make_unique<TResponse>();
  SoapReadResponse(reply, *response);
  return response;
}

// An invokable port interface.
struct IInvokable : public virtual IInterface {};
