// Messages of the insolvency register's web service: one operation that
// answers the insolvency proceedings recorded for a company number, a
// birth number or a person's name. Requests and responses map to SOAP 1.1
// document/literal XML (uZvSoapRuntime); every property element here is
// unqualified, the body element stands in the types namespace (the service
// namespace followed by "types/").
#pragma once

#include "uZvSoapRuntime.h"

// A new enumerator also needs its entry in both lists of the matching SoapEnumInfo table.
enum class kodChybyType { WS1, WS2, WS3, WS4, SQL1, SERVER1 };
enum class relevanceType { _1, _2, _3, _4, _5, _6, _7 };
enum class priznakType { T, F };
// The argument only selects the overload and its value is not read, so callers can pass
// kodChybyType{}.
const TSoapEnumInfo& SoapEnumInfo(kodChybyType);
const TSoapEnumInfo& SoapEnumInfo(relevanceType);
const TSoapEnumInfo& SoapEnumInfo(priznakType);

// One proceeding of one debtor.
class isirWsCuzkData : public TRemotable {
 public:
  ZV_SOAP_CLASS(isirWsCuzkData)
  TSoapOptional<UnicodeString> ic;
  TSoapOptional<UnicodeString> rc;
  // The plain fields, here and below, are the elements registered without pfOptional. They hold
  // zero or empty text until they are filled, so their value alone does not tell whether anything
  // was read.
  int cisloSenatu = 0;
  UnicodeString druhVec;
  int bcVec = 0;
  int rocnik = 0;
  TSoapOptional<UnicodeString> nazevOrganizace;
  // The record owns the date object; a set optional and a non-null pointer are two separate
  // conditions.
  TSoapOptional<std::unique_ptr<TXSDate>> datumNarozeni;
  TSoapOptional<UnicodeString> titulPred;
  TSoapOptional<UnicodeString> titulZa;
  TSoapOptional<UnicodeString> jmeno;
  TSoapOptional<UnicodeString> nazevOsoby;
  TSoapOptional<UnicodeString> druhAdresy;
  TSoapOptional<UnicodeString> mesto;
  TSoapOptional<UnicodeString> ulice;
  TSoapOptional<UnicodeString> cisloPopisne;
  TSoapOptional<UnicodeString> okres;
  TSoapOptional<UnicodeString> zeme;
  TSoapOptional<UnicodeString> psc;
  TSoapOptional<UnicodeString> druhStavKonkursu;  // a state code of iInsolvencyCheck
  TSoapOptional<UnicodeString> urlDetailRizeni;
  TSoapOptional<priznakType> dalsiDluznikVRizeni;

  // One list of elements serves whatever visitor V the runtime brings. The visitor meets the
  // fields in the order of these calls, and the text given here, not the C++ field name, is what
  // it receives as the element name.
  template <class V>
  void SoapProps(V& v) {
    // The flags follow the field types: o goes with the TSoapOptional fields, r with the plain
    // ones. A field that changes from one sort to the other needs its flag changed too.
    const unsigned o = pfOptional | pfUnqualified, r = pfUnqualified;
    v.Prop(u"ic", ic, o), v.Prop(u"rc", rc, o), v.Prop(u"cisloSenatu", cisloSenatu, r);
    v.Prop(u"druhVec", druhVec, r), v.Prop(u"bcVec", bcVec, r), v.Prop(u"rocnik", rocnik, r);
    v.Prop(u"nazevOrganizace", nazevOrganizace, o), v.Prop(u"datumNarozeni", datumNarozeni, o);
    v.Prop(u"titulPred", titulPred, o), v.Prop(u"titulZa", titulZa, o), v.Prop(u"jmeno", jmeno, o);
    v.Prop(u"nazevOsoby", nazevOsoby, o), v.Prop(u"druhAdresy", druhAdresy, o), v.Prop(u"mesto", mesto, o);
    v.Prop(u"ulice", ulice, o), v.Prop(u"cisloPopisne", cisloPopisne, o), v.Prop(u"okres", okres, o);
    v.Prop(u"zeme", zeme, o), v.Prop(u"psc", psc, o), v.Prop(u"druhStavKonkursu", druhStavKonkursu, o);
    v.Prop(u"urlDetailRizeni", urlDetailRizeni, o), v.Prop(u"dalsiDluznikVRizeni", dalsiDluznikVRizeni, o);
  }
};
using Array_Of_isirWsCuzkData = std::vector<std::unique_ptr<isirWsCuzkData>>;

// Every field here is optional, so a reader tests for presence before using a value. The error
// fields are separate from the result count and can be set independently of it.
class isirWsCuzkStatus : public TRemotable {
 public:
  ZV_SOAP_CLASS(isirWsCuzkStatus)
  TSoapOptional<int> pocetVysledku;
  TSoapOptional<relevanceType> relevanceVysledku;
  TSoapOptional<std::unique_ptr<TXSDateTime>> casSynchronizace;
  TSoapOptional<kodChybyType> kodChyby;
  TSoapOptional<UnicodeString> textChyby;
  TSoapOptional<UnicodeString> popisChyby;

  template <class V>
  void SoapProps(V& v) {
    // No flag without pfOptional is needed, as this class has no plain field.
    const unsigned o = pfOptional | pfUnqualified;
    v.Prop(u"pocetVysledku", pocetVysledku, o), v.Prop(u"relevanceVysledku", relevanceVysledku, o);
    v.Prop(u"casSynchronizace", casSynchronizace, o), v.Prop(u"kodChyby", kodChyby, o);
    v.Prop(u"textChyby", textChyby, o), v.Prop(u"popisChyby", popisChyby, o);
  }
};

// The search criteria. All are optional as far as this class is concerned: no combination is
// checked here, so a request with nothing set can be built as well.
class getIsirWsCuzkDataRequest : public TRemotable {
 public:
  ZV_SOAP_CLASS(getIsirWsCuzkDataRequest)
  TSoapOptional<UnicodeString> ic;
  TSoapOptional<UnicodeString> rc;
  TSoapOptional<UnicodeString> druhVec;
  TSoapOptional<int> bcVec;
  TSoapOptional<int> rocnik;
  TSoapOptional<UnicodeString> nazevOsoby;
  TSoapOptional<UnicodeString> jmeno;
  TSoapOptional<std::unique_ptr<TXSDate>> datumNarozeni;
  TSoapOptional<int> maxPocetVysledku;
  // The switches are the enumerators T and F of priznakType, not a C++ bool. An unset switch is a
  // third state, different from F.
  TSoapOptional<priznakType> filtrAktualniRizeni;
  TSoapOptional<priznakType> vyhledatPresnouShoduJmen;
  TSoapOptional<priznakType> vyhledatBezDiakritiky;
  TSoapOptional<relevanceType> maxRelevanceVysledku;

  template <class V>
  void SoapProps(V& v) {
    // All thirteen criteria share this flag set, because each of them may be left unset.
    const unsigned o = pfOptional | pfUnqualified;
    v.Prop(u"ic", ic, o), v.Prop(u"rc", rc, o), v.Prop(u"druhVec", druhVec, o), v.Prop(u"bcVec", bcVec, o);
    v.Prop(u"rocnik", rocnik, o), v.Prop(u"nazevOsoby", nazevOsoby, o), v.Prop(u"jmeno", jmeno, o);
    v.Prop(u"datumNarozeni", datumNarozeni, o), v.Prop(u"maxPocetVysledku", maxPocetVysledku, o);
    v.Prop(u"filtrAktualniRizeni", filtrAktualniRizeni, o);
    v.Prop(u"vyhledatPresnouShoduJmen", vyhledatPresnouShoduJmen, o);
    v.Prop(u"vyhledatBezDiakritiky", vyhledatBezDiakritiky, o);
    v.Prop(u"maxRelevanceVysledku", maxRelevanceVysledku, o);
  }
};

// The answer owns everything in it: the proceedings through the pointers in the vector and the
// status through its own pointer. Both are released with the response.
class getIsirWsCuzkDataResponse : public TRemotable {
 public:
  ZV_SOAP_CLASS(getIsirWsCuzkDataResponse)
  Array_Of_isirWsCuzkData data;  // one "data" element per proceeding
  // Null until it is filled, although the element is registered as required; test the pointer
  // before use.
  std::unique_ptr<isirWsCuzkStatus> stav;

  template <class V>
  void SoapProps(V& v) {
    // Unlike the other elements, this one may repeat, so it maps to a vector, and an entry may be
    // nil. An empty vector is a valid answer without proceedings.
    v.Prop(u"data", data, pfOptional | pfUnbounded | pfNillable | pfUnqualified);
    v.Prop(u"stav", stav, pfUnqualified);
  }
};

// The caller keeps the request, which is only read, and becomes the owner of the returned
// response.
struct IsirWsCuzkPortType : public IInvokable {
  // Register hands this identifier to the runtime together with the port name.
  static constexpr TGUID IID{0x412E1F6E, 0xB526, 0x52B9, {0x33, 0x53, 0x86, 0xC4, 0x5C, 0x86, 0x67, 0xFB}};
  virtual std::unique_ptr<getIsirWsCuzkDataResponse> getIsirWsCuzkData(const getIsirWsCuzkDataRequest& parameters) = 0;
};

// Holds no state of its own: registration lives in the SOAP runtime, and each GetPort call makes a
// new port that keeps the transport it was given.
class TZvIsirWsCuzkService {
 public:
  TZvIsirWsCuzkService() = delete;
  // Taken from the service's published description.
  static constexpr const char16_t* DefaultNamespace = u"http://isirws.cca.cz/";
  static constexpr const char16_t* DefaultEndpoint = u"https://isir.justice.cz:8443/isir_cuzk_ws/IsirWsCuzkService";
  // (Re-)registers the port and the types under these settings.
  static void Register(StringView ANamespace = DefaultNamespace, StringView AEndpoint = DefaultEndpoint);
  // Takes no settings, as the entry is named by its port and type table whatever namespace and
  // endpoint were registered.
  static void Unregister();
  // The port over a transport that sends the envelope and answers the reply.
  static IRef<IsirWsCuzkPortType> GetPort(TZvSoapTransport ATransport);
};

// Registers with the default namespace and endpoint; a program with other settings calls Register
// again afterwards.
void uIsirWsCuzkServiceInitialization();
void uIsirWsCuzkServiceFinalization();
