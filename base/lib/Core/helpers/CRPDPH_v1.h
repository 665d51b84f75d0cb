// Messages of the tax administration's register of VAT payers: whether
// payers are unreliable and which bank accounts they have published. Most
// values travel as attributes; every element stands in the service
// namespace, and the SOAP action of an operation is the service namespace
// followed by the operation's name.
#pragma once

#include "uZvSoapRuntime.h"

// Declared in the order of the texts in its enum info: NE is 0, ANO 1, NENALEZEN 2. A new value
// needs the same place in both.
enum class NespolehlivyPlatceType { NE, ANO, NENALEZEN };
enum class BezVypisuUctuType { ANO2 };  // written "ANO"
const TSoapEnumInfo& SoapEnumInfo(NespolehlivyPlatceType);
const TSoapEnumInfo& SoapEnumInfo(BezVypisuUctuType);
using DICType = UnicodeString;
using dic = UnicodeString;

// An account number in parts; of the three only predcisli may be missing from a message.
class StandardniUcetType : public TRemotable {
 public:
  ZV_SOAP_CLASS(StandardniUcetType)
  TSoapOptional<UnicodeString> predcisli;
  UnicodeString cislo;
  UnicodeString kodBanky;

  // Hands each field with its wire name and flags to the visitor v; a field left out here is not
  // seen by any visitor. The other message classes follow the same pattern.
  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"predcisli", predcisli, pfAttribute | pfOptional), v.Prop(u"cislo", cislo, pfAttribute);
    v.Prop(u"kodBanky", kodBanky, pfAttribute);
  }
};

class NestandardniUcetType : public TRemotable {
 public:
  ZV_SOAP_CLASS(NestandardniUcetType)
  UnicodeString cislo;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"cislo", cislo, pfAttribute);
  }
};

// One published account. The dates are attributes, while the account itself is a child element in
// a standard or non-standard form. Both forms are optional and nothing here checks that one is
// present, so a reader has to test each.
class ZverejnenyUcetType : public TRemotable {
 public:
  ZV_SOAP_CLASS(ZverejnenyUcetType)
  std::unique_ptr<TXSDate> datumZverejneni;
  TSoapOptional<std::unique_ptr<TXSDate>> datumZverejneniUkonceni;
  TSoapOptional<std::unique_ptr<StandardniUcetType>> standardniUcet;
  TSoapOptional<std::unique_ptr<NestandardniUcetType>> nestandardniUcet;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"datumZverejneni", datumZverejneni, pfAttribute);
    v.Prop(u"datumZverejneniUkonceni", datumZverejneniUkonceni, pfAttribute | pfOptional);
    v.Prop(u"standardniUcet", standardniUcet, pfOptional);
    v.Prop(u"nestandardniUcet", nestandardniUcet, pfOptional);
  }
};

// The name under which the items of the published-account list travel.
class ucet : public ZverejnenyUcetType {
 public:
  // Adds no fields: SoapProps comes from the base class, and only the type name differs.
  ZV_SOAP_CLASS(ucet)
};
using SeznamZverejnenychUctuType = std::vector<std::unique_ptr<ucet>>;

class InformaceOPlatciType : public TRemotable {
 public:
  ZV_SOAP_CLASS(InformaceOPlatciType)
  DICType dic;
  // A new object already holds NE, so this value alone does not prove that an answer was read.
  NespolehlivyPlatceType nespolehlivyPlatce = NespolehlivyPlatceType::NE;
  TSoapOptional<std::unique_ptr<TXSDate>> datumZverejneniNespolehlivosti;
  TSoapOptional<UnicodeString> cisloFu;
  TSoapOptional<SeznamZverejnenychUctuType> zverejneneUcty;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"dic", dic, pfAttribute), v.Prop(u"nespolehlivyPlatce", nespolehlivyPlatce, pfAttribute);
    v.Prop(u"datumZverejneniNespolehlivosti", datumZverejneniNespolehlivosti, pfAttribute | pfOptional);
    v.Prop(u"cisloFu", cisloFu, pfAttribute | pfOptional);
    // The one field here without pfAttribute: the accounts travel as child elements.
    v.Prop(u"zverejneneUcty", zverejneneUcty, pfOptional);
  }
};
using Array_Of_InformaceOPlatciType = std::vector<std::unique_ptr<InformaceOPlatciType>>;

class StatusType : public TRemotable {
 public:
  ZV_SOAP_CLASS(StatusType)
  std::unique_ptr<TXSDate> odpovedGenerovana;
  int statusCode = 0;
  UnicodeString statusText;
  // The enum has a single value, so what counts is whether the attribute is present.
  TSoapOptional<BezVypisuUctuType> bezVypisuUctu;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"odpovedGenerovana", odpovedGenerovana, pfAttribute), v.Prop(u"statusCode", statusCode, pfAttribute);
    v.Prop(u"statusText", statusText, pfAttribute), v.Prop(u"bezVypisuUctu", bezVypisuUctu, pfAttribute | pfOptional);
  }
};

// One "dic" element per VAT number asked for.
class StatusNespolehlivyPlatceRequest : public TRemotable {
 public:
  ZV_SOAP_CLASS(StatusNespolehlivyPlatceRequest)
  std::vector<::dic> dic;

  template <class V>
  void SoapProps(V& v) {
    // The vector's item type is written ::dic because the member of the same name hides the alias
    // inside the class.
    v.Prop(u"dic", dic, pfUnbounded);
  }
};

// The operation takes no input; the empty SoapProps still gives a visitor the member it calls.
class SeznamNespolehlivyPlatceRequest : public TRemotable {
 public:
  ZV_SOAP_CLASS(SeznamNespolehlivyPlatceRequest)
  template <class V>
  void SoapProps(V&) {}
};

class StatusNespolehlivyPlatceResponse : public TRemotable {
 public:
  ZV_SOAP_CLASS(StatusNespolehlivyPlatceResponse)
  std::unique_ptr<StatusType> status;
  Array_Of_InformaceOPlatciType statusPlatceDPH;  // one element per payer

  template <class V>
  void SoapProps(V& v) {
    // pfOptional lets an answer come without any payer, and pfUnbounded lets the element repeat.
    v.Prop(u"status", status, pfNone), v.Prop(u"statusPlatceDPH", statusPlatceDPH, pfOptional | pfUnbounded);
  }
};

// Same content as the status answer under its own type name, so code written for the base class
// can read both.
class SeznamNespolehlivyPlatceResponse : public StatusNespolehlivyPlatceResponse {
 public:
  ZV_SOAP_CLASS(SeznamNespolehlivyPlatceResponse)
};

// The caller owns each answer it gets back.
struct rozhraniCRPDPH : public IInvokable {
  static constexpr TGUID IID{0x4E883239, 0x92CC, 0xC7C4, {0xF8, 0xF8, 0xD4, 0x68, 0x2A, 0xEE, 0xCF, 0x62}};
  virtual std::unique_ptr<StatusNespolehlivyPlatceResponse> getStatusNespolehlivyPlatce(
      const StatusNespolehlivyPlatceRequest& parameters) = 0;
  virtual std::unique_ptr<SeznamNespolehlivyPlatceResponse> getSeznamNespolehlivyPlatce(
      const SeznamNespolehlivyPlatceRequest& parameters) = 0;
};

class TZvCRPDPHService {
 public:
  TZvCRPDPHService() = delete;
  // Taken from the service's published description.
  static constexpr const char16_t* DefaultNamespace = u"http://adis.mfcr.cz/rozhraniCRPDPH/";
  static constexpr const char16_t* DefaultEndpoint =
      u"https://adisrws.mfcr.cz/adistc/axis2/services/rozhraniCRPDPH.rozhraniCRPDPHSOAP";
  // To change only the endpoint, the namespace must be passed too, since default arguments can be
  // left out only from the right.
  static void Register(StringView ANamespace = DefaultNamespace, StringView AEndpoint = DefaultEndpoint);
  static void Unregister();
  static IRef<rozhraniCRPDPH> GetPort(TZvSoapTransport ATransport);
};

// Files the service with the default namespace and endpoint; the finalization takes it out again.
void CRPDPH_v1Initialization();
void CRPDPH_v1Finalization();
