/*
 * Turns message objects into SOAP envelopes and reply envelopes back into objects, and carries
 * them over HTTP. A service's port and types go into the shared registry first, since both
 * envelope functions look up the message's class name there and raise when it is missing. The
 * writer and the reader then walk the message's own property list, calling the overload that fits
 * each property; the date classes do their own text conversion. A transport checks the kind of
 * reply and settles its charset before the parser sees it. Bad content found here raises with a
 * Czech message for the user.
 */
#include "uZvSoapRuntime.h"

#include <algorithm>
#include <memory>

#include "DateUtils.h"
#include "Encoding.h"
#include "iZRLXmlFunc.h"
#include "uZALIdHTTP.h"
#include "uXML.h"

namespace {

// Digits at [pos, pos + n) of t; -1 when they are not all digits.
int Digits(StringView t, size_t pos, size_t n) {
  // A range past the end answers -1 instead of reading beyond the text. Callers lean on this: once
  // their last group of digits is accepted, the text is known to be long enough to index the
  // separators before it.
  if (pos + n > t.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (t[i] < u'0' || t[i] > u'9') return -1;
    v = v * 10 + (t[i] - u'0');
  }
  return v;
}

// Pads with leading zeros, so Pad(7, 2) is "07"; a number already wider than asked is left whole.
UnicodeString Pad(int v, int width) {
  UnicodeString s = IntToStr(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), u'0');
  return s;
}

// Marked noreturn because callers go straight on to use the value they have just checked, and
// EnumOrdinal ends with this call instead of a return.
[[noreturn]] void BadValue(StringView kind, StringView text) {
  throw ESOAPDomConvertError(Format(u"Odpověď služby obsahuje neplatnou hodnotu typu %s: '%s'.", {UnicodeString(kind), UnicodeString(text)}));
}

// Takes no zone at all, "Z", or a sign with two digits, a colon and two digits, such as "+01:00".
// The size test comes before the indexing.
bool ValidZone(StringView z) {
  if (z.empty() || z == u"Z") return true;
  return z.size() == 6 && (z[0] == u'+' || z[0] == u'-') && Digits(z, 1, 2) >= 0 && z[3] == u':' &&
         Digits(z, 4, 2) >= 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dates

TDateTime TXSDate::AsDate() const { return EncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day)); }

void TXSDate::SetAsDate(TDateTime ADate) {
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  Year = y, Month = m, Day = d;
  // A TDateTime carries no zone, so a suffix left from an earlier text would be wrong for the new
  // date.
  Zone.clear();
}

UnicodeString TXSDate::NativeToXS() const { return Pad(Year, 4) + u"-" + Pad(Month, 2) + u"-" + Pad(Day, 2) + Zone; }

void TXSDate::XSToNative(StringView AText) {
  StringView t = AText;
  int y = Digits(t, 0, 4), m = Digits(t, 5, 2), d = Digits(t, 8, 2);
  // The order matters: a day of at least 1 proves ten characters or more, which makes t[4], t[7]
  // and substr(10) valid. "2024-02-30" passes the digit checks and fails in IsValidDate.
  if (y < 1 || m < 1 || d < 1 || t[4] != u'-' || t[7] != u'-' || !IsValidDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d)) ||
      !ValidZone(t.substr(10)))
    BadValue(u"date", AText);
  // Assigned only after every check, so a refused text leaves the object as it was.
  Year = y, Month = m, Day = d;
  Zone = UnicodeString(t.substr(10));
}

TDateTime TXSDateTime::AsDateTime() const {
  return Date.AsDate() + EncodeTime(static_cast<Word>(Hour), static_cast<Word>(Minute), static_cast<Word>(Second),
                                    static_cast<Word>(Millisecond));
}

void TXSDateTime::SetAsDateTime(TDateTime AValue) {
  // This also clears the zone, which is kept in Date.Zone for the whole value.
  Date.SetAsDate(AValue);
  Word h, mi, s, ms;
  DecodeTime(AValue, h, mi, s, ms);
  Hour = h, Minute = mi, Second = s, Millisecond = ms;
}

UnicodeString TXSDateTime::NativeToXS() const {
  // The zone must follow the time, so the date part is built here by hand; Date.NativeToXS would
  // put the suffix before the "T".
  UnicodeString zone = Date.Zone;
  UnicodeString t = Pad(Date.Year, 4) + u"-" + Pad(Date.Month, 2) + u"-" + Pad(Date.Day, 2) + u"T" + Pad(Hour, 2) +
                    u":" + Pad(Minute, 2) + u":" + Pad(Second, 2);
  // The fraction is left out when zero and otherwise has three digits: 50 milliseconds become
  // ".050", as ".50" would mean 500.
  if (Millisecond) t += u"." + Pad(Millisecond, 3);
  return t + zone;
}

void TXSDateTime::XSToNative(StringView AText) {
  size_t tpos = AText.find(u'T');
  // The "T" must stand right after a ten-character date. A missing "T" gives npos and fails the
  // same test, so the two substr calls below stay in range.
  if (tpos != 10) BadValue(u"dateTime", AText);
  TXSDate d;
  d.XSToNative(AText.substr(0, 10));
  StringView t = AText.substr(11);
  int h = Digits(t, 0, 2), mi = Digits(t, 3, 2), s = Digits(t, 6, 2);
  // Seconds of 0 or more prove that t has at least eight characters, so t[2] and t[5] exist and
  // the scan can start at position 8.
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || t[2] != u':' || t[5] != u':')
    BadValue(u"dateTime", AText);
  size_t pos = 8;
  int ms = 0;
  if (pos < t.size() && t[pos] == u'.') {
    size_t start = ++pos;
    while (pos < t.size() && t[pos] >= u'0' && t[pos] <= u'9') ++pos;
    // A point with no digit after it is refused.
    if (pos == start) BadValue(u"dateTime", AText);
    // Fractions beyond the millisecond are cut.
    int scale = 100;
    // The first digit counts hundreds of milliseconds, the next tens, then ones: ".5" gives 500
    // and ".0456" gives 0 + 40 + 5 = 45.
    for (size_t i = start; i < pos && i < start + 3; ++i, scale /= 10) ms += (t[i] - u'0') * scale;
  }
  // Whatever follows the seconds or the fraction must be a zone, so stray trailing characters are
  // refused here.
  if (!ValidZone(t.substr(pos))) BadValue(u"dateTime", AText);
  // The object changes only from here on, after the last check. The parsed date has no zone of its
  // own, because only its ten characters were passed on, so the suffix is set separately.
  Date = d;
  Date.Zone = UnicodeString(t.substr(pos));
  Hour = h, Minute = mi, Second = s, Millisecond = ms;
}

// ---------------------------------------------------------------------------
// Writer

UnicodeString TSoapWriter::EnumText(const TSoapEnumInfo& AInfo, int AOrdinal) {
  // An enum variable can hold a number outside its table, so the ordinal is checked before it is
  // used as an index.
  if (AOrdinal < 0 || static_cast<size_t>(AOrdinal) >= AInfo.External.size())
    throw ESOAPDomConvertError(Format(u"Neplatná hodnota výčtu %s.", {UnicodeString(AInfo.TypeName)}));
  return AInfo.External[static_cast<size_t>(AOrdinal)];
}

TZRLXmlNode* TSoapWriter::Element(const char16_t* AName, unsigned AFlags) {
  // The empty namespace is given explicitly; qualified elements get the writer's prefix and
  // namespace instead, for example "ns1:Name".
  if (AFlags & pfUnqualified) return fNode->AddChild(AName, u"");
  return fNode->AddChild(fPrefix + u":" + AName, fNamespace);
}

void TSoapWriter::Simple(const char16_t* AName, StringView AText, unsigned AFlags) {
  if (AFlags & pfAttribute)
    fNode->SetAttribute(AName, AText);
  else
    Element(AName, AFlags)->SetText(AText);
}

void TSoapWriter::Nil(const char16_t* AName, unsigned AFlags) {
  TZRLXmlNode* e = Element(AName, AFlags);
  // The xsi prefix is declared on the nil element itself, since SoapRequestEnvelope declares none
  // further out.
  e->SetAttribute(u"xmlns:xsi", SXMLSchemaInstanceNamespace);
  e->SetAttribute(u"xsi:nil", u"true");
}

// A null date is written as a nil element only when the property is nillable; otherwise nothing is
// written. An attribute has no nil form, so a null one is left out even if marked nillable.
void TSoapWriter::Prop(const char16_t* AName, std::unique_ptr<TXSDate>& AValue, unsigned AFlags) {
  if (AValue)
    Simple(AName, AValue->NativeToXS(), AFlags);
  else if ((AFlags & pfNillable) && !(AFlags & pfAttribute))
    Nil(AName, AFlags);
}

void TSoapWriter::Prop(const char16_t* AName, std::unique_ptr<TXSDateTime>& AValue, unsigned AFlags) {
  if (AValue)
    Simple(AName, AValue->NativeToXS(), AFlags);
  else if ((AFlags & pfNillable) && !(AFlags & pfAttribute))
    Nil(AName, AFlags);
}

// ---------------------------------------------------------------------------
// Reader

std::vector<const TZRLXmlNode*> TSoapReader::Children(const TZRLXmlNode* ANode, StringView ALocalName) {
  // Looks at direct children only and ignores their namespace, so a reply may use any prefix. The
  // pointers belong to the document and last no longer than it does.
  std::vector<const TZRLXmlNode*> r;
  for (const TZRLXmlNode* c : ANode->ChildNodes())
    if (c->NodeType() == ntElement && c->LocalName() == ALocalName) r.push_back(c);
  return r;
}

const TZRLXmlNode* TSoapReader::Child(StringView ALocalName) const {
  for (const TZRLXmlNode* c : fNode->ChildNodes())
    if (c->NodeType() == ntElement && c->LocalName() == ALocalName) return c;
  return nullptr;
}

// The attribute is matched by namespace, not by prefix, so a "nil" attribute outside the
// schema-instance namespace does not count.
bool TSoapReader::IsNil(const TZRLXmlNode* e) {
  for (const TZRLXmlNode* a : e->AttributeNodes())
    if (a->LocalName() == u"nil" && a->NamespaceURI() == SXMLSchemaInstanceNamespace)
      return a->NodeValue() == u"true" || a->NodeValue() == u"1";
  return false;
}

// Decides whether TSoapOptional is marked specified: a nil element counts as absent, while an
// empty element counts as present.
bool TSoapReader::Present(const char16_t* AName, unsigned AFlags) const {
  if (AFlags & pfAttribute) return fNode->FindAttribute(AName) != nullptr;
  const TZRLXmlNode* e = Child(AName);
  return e && !IsNil(e);
}

// False means absent or nil, and AText is then untouched, so a property keeps the value it had
// before reading. An empty element answers true with its empty text.
bool TSoapReader::Text(const char16_t* AName, unsigned AFlags, UnicodeString& AText) const {
  if (AFlags & pfAttribute) {
    const TZRLXmlNode* a = fNode->FindAttribute(AName);
    if (!a) return false;
    AText = a->NodeValue();
    return true;
  }
  const TZRLXmlNode* e = Child(AName);
  if (!e || IsNil(e)) return false;
  AText = ZvXMLNodeText(e);
  return true;
}

void TSoapReader::Prop(const char16_t* AName, int& AValue, unsigned AFlags) {
  UnicodeString t;
  if (!Text(AName, AFlags, t)) return;
  int32_t v;
  // Surrounding white space is allowed, so " 12 " reads as 12. An element that is present but
  // empty raises, whereas an absent one returned above.
  UnicodeString trimmed = Trim(t);
  // xs:int is decimal only: the platform's hexadecimal forms are refused.
  if (trimmed.empty() || trimmed.find_first_of(u"$xX") != UnicodeString::npos || !TryStrToInt(trimmed, v))
    BadValue(u"int", t);
  AValue = v;
}

void TSoapReader::Prop(const char16_t* AName, bool& AValue, unsigned AFlags) {
  UnicodeString t;
  if (!Text(AName, AFlags, t)) return;
  // Only these four lower-case spellings are accepted after trimming; "True" raises.
  t = Trim(t);
  if (t == u"true" || t == u"1")
    AValue = true;
  else if (t == u"false" || t == u"0")
    AValue = false;
  else
    BadValue(u"boolean", t);
}

void TSoapReader::Prop(const char16_t* AName, std::unique_ptr<TXSDate>& AValue, unsigned AFlags) {
  UnicodeString t;
  if (!Text(AName, AFlags, t)) return;
  // Parsed into a new object first, so a text that raises leaves the former date in place.
  auto d = std::make_unique<TXSDate>();
  d->XSToNative(Trim(t));
  AValue = std::move(d);
}

void TSoapReader::Prop(const char16_t* AName, std::unique_ptr<TXSDateTime>& AValue, unsigned AFlags) {
  UnicodeString t;
  if (!Text(AName, AFlags, t)) return;
  auto d = std::make_unique<TXSDateTime>();
  d->XSToNative(Trim(t));
  AValue = std::move(d);
}

void TSoapReader::ReadItem(const TZRLXmlNode* e, std::vector<UnicodeString>& AItems) {
  // Each element adds an item, even an empty one. The overload for objects in the header differs:
  // it skips nil elements.
  AItems.push_back(ZvXMLNodeText(e));
}

int TSoapReader::EnumOrdinal(const TSoapEnumInfo& AInfo, StringView AText) {
  // The position in External is the ordinal that the header casts to the enum, so the table must
  // follow the enum's values from 0 upwards. The comparison is exact, without trimming or case
  // folding.
  for (size_t i = 0; i < AInfo.External.size(); ++i)
    if (AText == AInfo.External[i]) return static_cast<int>(i);
  BadValue(AInfo.TypeName, AText);
}

// ---------------------------------------------------------------------------
// Registry

TZvSoapRegistry& TZvSoapRegistry::Instance() {
  // Created on the first call, so code that registers during static initialization finds it ready
  // whatever the order of the units.
  static TZvSoapRegistry registry;
  return registry;
}

void TZvSoapRegistry::RegisterPort(TZvSoapPortInfo APort) {
  // Must come before the move, which may empty APort.Name. A port registered again therefore goes
  // to the end of the list.
  UnregisterPort(APort.Name);
  fPorts.push_back(std::move(APort));
}

void TZvSoapRegistry::RegisterType(TZvSoapTypeInfo AType) {
  for (auto& t : fTypes)
    if (t.Name == AType.Name) {
      // Replaced in place, so the type keeps its position in TypeNames.
      t = std::move(AType);
      return;
    }
  fTypes.push_back(std::move(AType));
}

// The pointer leads into the vector, so it must not be kept across a registration or removal of
// ports; the same holds for Type.
const TZvSoapPortInfo* TZvSoapRegistry::Port(StringView AName) const {
  for (const auto& p : fPorts)
    if (p.Name == AName) return &p;
  return nullptr;
}

const TZvSoapTypeInfo* TZvSoapRegistry::Type(StringView AName) const {
  for (const auto& t : fTypes)
    if (t.Name == AName) return &t;
  return nullptr;
}

std::vector<UnicodeString> TZvSoapRegistry::TypeNames() const {
  std::vector<UnicodeString> r;
  for (const auto& t : fTypes) r.push_back(t.Name);
  return r;
}

UnicodeString TZvSoapRegistry::SoapAction(StringView APort, StringView AOperation) const {
  const TZvSoapPortInfo* p = Port(APort);
  if (!p) return {};
  UnicodeString a = p->DefaultSoapAction;
  static constexpr StringView token = u"%operationName%";
  // The search resumes behind the inserted name: with "a/%operationName%" and "Get" the token is
  // found at 2 and the next search starts at 5. A name that itself contained the token would thus
  // not be expanded again, and the loop ends.
  for (size_t at = a.find(token); at != UnicodeString::npos; at = a.find(token, at + AOperation.size()))
    a.replace(at, token.size(), AOperation);
  return a;
}

void TZvSoapRegistry::UnregisterPort(StringView AName) {
  // An unknown name removes nothing. AName must not view a stored entry's own name, because
  // erasing moves entries while names are still being compared.
  std::erase_if(fPorts, [&](const TZvSoapPortInfo& p) { return p.Name == AName; });
}

void TZvSoapRegistry::UnregisterType(StringView AName) {
  std::erase_if(fTypes, [&](const TZvSoapTypeInfo& t) { return t.Name == AName; });
}

void ZvSoapRegisterService(TZvSoapPortInfo APort, StringView ATypesNamespace, const std::vector<TZvSoapTypeRow>& ATypes) {
  auto& reg = TZvSoapRegistry::Instance();
  reg.RegisterPort(std::move(APort));
  for (const TZvSoapTypeRow& row : ATypes) {
    TZvSoapTypeInfo t;
    t.Name = row.Name;
    t.Namespace = UnicodeString(ATypesNamespace);
    t.Kind = row.Kind;
    t.LiteralParam = row.LiteralParam;
    // Only the pointer is stored, so the enum table must outlive the registration.
    t.Enum = row.Enum;
    // A null ExternalProp means that the names agree; when it is set, ExternalName must be set
    // too, as both become strings here.
    if (row.ExternalProp) t.ExternalPropNames.emplace_back(row.ExternalProp, row.ExternalName);
    reg.RegisterType(std::move(t));
  }
}

// Expects the same table as the registration. Types are found by name alone across all services,
// so a name belongs to one entry only.
void ZvSoapUnregisterService(StringView APort, const std::vector<TZvSoapTypeRow>& ATypes) {
  auto& reg = TZvSoapRegistry::Instance();
  reg.UnregisterPort(APort);
  for (const TZvSoapTypeRow& row : ATypes) reg.UnregisterType(row.Name);
}

// ---------------------------------------------------------------------------
// Envelopes

namespace {

// The reference points into the registry, so the type must stay registered while an envelope is
// being built or read.
const TZvSoapTypeInfo& RegisteredType(const TRemotable& AObject) {
  const TZvSoapTypeInfo* t = TZvSoapRegistry::Instance().Type(AObject.SoapClassName());
  if (!t) throw ESOAPDomConvertError(Format(u"Typ zprávy %s není registrován.", {UnicodeString(AObject.SoapClassName())}));
  return *t;
}

}  // namespace

TBytes SoapRequestEnvelope(const TRemotable& ARequest) {
  const TZvSoapTypeInfo& type = RegisteredType(ARequest);
  IRef<IZRLXMLDocument> doc = ZRLXmlFunc::NewXmlDocument(u"1.0");
  doc->SetEncoding(u"UTF-8");
  TZRLXmlNode* env = doc->CreateElement(u"soap:Envelope", SSoapEnvelopeNamespace);
  doc->SetDocumentElement(env);
  TZRLXmlNode* body = env->AddChild(u"soap:Body", SSoapEnvelopeNamespace);
  TZRLXmlNode* root = body->AddChild(u"ns1:" + type.Name, type.Namespace);
  // The prefix and namespace must match those of the root element just created; nested writers
  // inherit both.
  TSoapWriter w(root, type.Namespace, u"ns1");
  ARequest.SoapWrite(w);
  return doc->SaveToBytes();
}

void SoapReadResponse(const TBytes& AEnvelope, TRemotable& AResponse) {
  const TZvSoapTypeInfo& type = RegisteredType(AResponse);
  IRef<IZRLXMLDocument> doc = ZRLXmlFunc::NewXmlDocument(u"");
  // The parser's own text is English and quotes the peer's bytes: the user
  // reads where the reply broke, in our words.
  try {
    doc->LoadFromBytes(AEnvelope.data(), AEnvelope.size());
  } catch (const EDOMParseError& E) {
    throw ESOAPDomConvertError(Format(u"Odpověď služby není platný dokument XML (řádek %d, sloupec %d).",
                                      {E.Line(), E.LinePos()}));
  } catch (const EXMLDocError&) {
    throw ESOAPDomConvertError(u"Odpověď služby není platný dokument XML.");
  }
  const TZRLXmlNode* env = doc->GetDocumentElement();
  // The namespace is compared as well, so an envelope of SOAP 1.2, which has another namespace, is
  // refused.
  if (!env || env->LocalName() != u"Envelope" || env->NamespaceURI() != SSoapEnvelopeNamespace)
    throw ESOAPDomConvertError(u"Odpověď služby není obálka SOAP.");
  auto bodies = TSoapReader::Children(env, u"Body");
  if (bodies.empty()) throw ESOAPDomConvertError(u"Odpověď služby nemá tělo SOAP.");
  const TZRLXmlNode* root = nullptr;
  // Takes the first element and passes over white space and comments between the tags.
  for (const TZRLXmlNode* c : bodies[0]->ChildNodes())
    if (c->NodeType() == ntElement) {
      root = c;
      break;
    }
  // Tested before the message name, since a fault would otherwise be reported as a missing
  // message.
  if (root && root->LocalName() == u"Fault") {
    auto code = TSoapReader::Children(root, u"faultcode");
    auto text = TSoapReader::Children(root, u"faultstring");
    const UnicodeString faultCode = code.empty() ? UnicodeString() : ZvXMLNodeText(code[0]);
    UnicodeString faultText = text.empty() ? UnicodeString() : ZvXMLNodeText(text[0]);
    // A fault without its text still tells the user that the service refused.
    if (Trim(faultText).empty())
      faultText = Trim(faultCode).empty() ? UnicodeString(u"Služba ohlásila chybu.")
                                          : Format(u"Služba ohlásila chybu %s.", {faultCode});
    throw ERemotableException(faultText, faultCode);
  }
  // Also catches an empty body, where root is still null. Only the local name is compared.
  if (!root || root->LocalName() != type.Name)
    throw ESOAPDomConvertError(Format(u"Odpověď služby neobsahuje zprávu %s.", {type.Name}));
  TSoapReader r(root);
  // Properties are read one by one, so a bad value can raise with AResponse partly filled.
  // SoapInvoke passes a new object and drops it in that case.
  AResponse.SoapRead(r);
}

// ---------------------------------------------------------------------------
// Transport

namespace {

// A reply whose bytes say nothing of their encoding (no byte-order mark, no
// encoding in an XML declaration) is in the charset its content type names;
// the parser, left alone, would read such Czech text as broken UTF-8.
TBytes ReplyInItsCharset(const TBytes& ABytes, const UnicodeString& AContentType) {
  const UnicodeString lower = LowerCase(AContentType);
  const size_t at = lower.find(u"charset=");
  if (at == UnicodeString::npos) return ABytes;
  UnicodeString charset = lower.substr(at + 8);
  // Cuts at the next parameter, then removes quotes: from charset="windows-1250"; x=y remains
  // windows-1250. Without a semicolon, find gives npos and the whole rest is taken.
  charset = Trim(charset.substr(0, charset.find(u';')));
  if (charset.size() >= 2 && charset.front() == u'"' && charset.back() == u'"') charset = charset.substr(1, charset.size() - 2);
  if (charset.empty() || charset == u"utf-8" || charset == u"utf8") return ABytes;
  if (ABytes.size() >= 2 && ((ABytes[0] == 0xFF && ABytes[1] == 0xFE) || (ABytes[0] == 0xFE && ABytes[1] == 0xFF) ||
                             (ABytes[0] == 0xEF && ABytes[1] == 0xBB)))
    return ABytes;
  const std::string head(ABytes.begin(), ABytes.begin() + static_cast<ptrdiff_t>(std::min<size_t>(ABytes.size(), 200)));
  // The declaration counts only at the very start and when it closes within the first 200 bytes;
  // an encoding named in it takes precedence over the content type.
  const size_t prologEnd = head.rfind("<?xml", 0) == 0 ? head.find("?>") : std::string::npos;
  if (prologEnd != std::string::npos && head.substr(0, prologEnd).find("encoding") != std::string::npos) return ABytes;
  std::unique_ptr<TEncoding> encoding;
  try {
    encoding = TEncoding::GetEncoding(charset);
  } catch (const Exception&) {
    encoding.reset();  // told below
  }
  // Both an exception and a null encoding end here. The name comes from the reply, so the message
  // shows at most 40 characters of it.
  if (!encoding) throw ESOAPDomConvertError(Format(u"Odpověď služby je ve znakové sadě %s, kterou nelze přečíst.", {charset.substr(0, 40)}));
  // Converted to UTF-8, which an XML parser assumes when neither a mark nor a declaration says
  // otherwise.
  return TEncoding::UTF8().GetBytes(encoding->GetString(ABytes));
}

}  // namespace

TZvSoapTransport ZvSoapHttpTransport(std::function<void(TZALIdHTTP&)> AConfigure) {
  return [AConfigure = std::move(AConfigure)](const UnicodeString& AEndpoint, const UnicodeString& ASoapAction,
                                              const TBytes& ARequest) {
    if (Trim(AEndpoint).empty()) throw ESOAPDomConvertError(u"Adresa služby není nastavena.");
    // A new client for each call, so no connection or setting carries over to the next one.
    TZALIdHTTP http;
    if (AConfigure) AConfigure(http);
    TMemoryStream body;
    // Code 500 is let through because a SOAP fault arrives with it and its body must reach
    // SoapReadResponse. SOAP 1.1 wants the action in quotes, even when it is empty.
    http.Post(AEndpoint, ARequest, u"text/xml; charset=utf-8", {{u"SOAPAction", u"\"" + ASoapAction + u"\""}}, body,
              {500});
    const UnicodeString fullType = http.ResponseContentType();
    UnicodeString type = Trim(fullType.substr(0, fullType.find(u';')));
    // Searching for "xml" within the type accepts text/xml as well as application/soap+xml.
    const bool xml = LowerCase(type).find(u"xml") != UnicodeString::npos;
    // Without a content type the body itself decides; a page of another
    // kind (a proxy's or a server's error page) is no answer.
    if (http.ResponseCode() == 500 && !xml)
      throw EIdHTTPProtocolException(500, Format(u"Server odpověděl chybou HTTP %d.", {500}));
    // Comes after the test for 500, so an HTML error page with that code is reported as an HTTP
    // error and not as a wrong content type.
    if (!type.empty() && !xml) {
      if (type.size() > 60) type = type.substr(0, 60) + u"...";
      throw ESOAPDomConvertError(Format(u"Služba neodpověděla dokumentem XML, ale obsahem typu %s.", {type}));
    }
    // The full header value is passed, since the shortened type has lost its charset parameter.
    return ReplyInItsCharset(body.Bytes(), fullType);
  };
}
