/*
 * Puts the SOAP clients of the insolvency, VAT number and VAT payer registers through whole calls
 * without a network. A test hands a canned body to the fixture's transport, gets a port that uses
 * it, makes a call, and then checks both the request document the transport caught and the object
 * read from the reply. Reply text and caught request are fixture state that the next call
 * overwrites, so a request has to be inspected before another is sent. Some tests leave out the
 * port and use SoapReadResponse, SoapRequestEnvelope or SoapWrite directly. The two plain tests
 * use no fixture and look at the registry and the Czech vocabularies, which is why the start-up
 * registration has to be back in place after a fixture test.
 */
#include "CRPDPH_v1.h"
#include "DateUtils.h"
#include "TestSupport.h"
#include "iInsolvencyCheck.h"
#include "iUnreliableFirmObj.h"
#include "iVIESCheckVAT.h"
#include "iZRLXmlFunc.h"
#include "uIsirWsCuzkService.h"
#include "uVIESCheckVATService.h"
#include "uXML.h"

namespace {

// The endings matter because the namespace of the message types is joined on: "types/" goes
// straight after the slash here, while the kViesNs types take ":types". The canned bodies below
// spell out the joined names.
const UnicodeString kIsirNs = u"urn:test:isir/";
const UnicodeString kViesNs = u"urn:test:vies";
const UnicodeString kCrpNs = u"urn:test:crpdph/";

// Registers the services under the tests' own namespaces for one test and
// puts the start-up registration back afterwards.
class Registers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Host names under .invalid never resolve, so a call that went round the test transport could
    // not reach a real service.
    TZvIsirWsCuzkService::Register(kIsirNs, u"https://isir.invalid/");
    TZvVIESCheckVATService::Register(kViesNs, u"https://vies.invalid/");
    TZvCRPDPHService::Register(kCrpNs, u"https://crpdph.invalid/");
  }
  // Without arguments Register goes back to its defaults, which RegisteredAtStartUpWithTheirNames
  // compares with, whatever order the tests run in.
  void TearDown() override {
    TZvIsirWsCuzkService::Register();
    TZvVIESCheckVATService::Register();
    TZvCRPDPHService::Register();
  }

  // A transport that keeps what it was given and answers `reply`.
  TZvSoapTransport Transport(const std::string& body) {
    // The envelope declares the soap and xsi prefixes, so a body may use soap:Fault or xsi:nil
    // without declaring them itself.
    reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" +
            body + "</soap:Body></soap:Envelope>";
    // The lambda holds the fixture, not a copy of the reply: a port answers with what `reply`
    // contains at the moment of the call. A second Transport call therefore changes the answer of
    // ports made earlier, and no port may be used after its fixture is gone.
    return [this](const UnicodeString& endpoint, const UnicodeString& action, const TBytes& request) {
      sentEndpoint = endpoint;
      sentAction = action;
      // Each request gets a new document and the previous one is let go, so nodes taken from
      // SentBody have to be fetched again after another call.
      sent = ZRLXmlFunc::NewXmlDocument(u"");
      sent->LoadFromBytes(request.data(), request.size());
      return TBytes(reply.begin(), reply.end());
    };
  }

  // The body element of the request sent.
  TZRLXmlNode* SentBody() {
    // Counts on Body being the envelope's first child, so a header written before it would show up
    // here. The EXPECT records the failure and goes on; it does not stop the calling test.
    TZRLXmlNode* body = sent->GetDocumentElement()->Child(0);
    EXPECT_EQ(S8(body->LocalName()), "Body");
    return body->Child(0);
  }

  // Lists the element children in document order, without prefixes. Text nodes are skipped, and
  // repeated elements stay repeated, so the callers check order and number as well as names.
  static std::vector<std::string> ChildNames(const TZRLXmlNode* n) {
    std::vector<std::string> r;
    for (const TZRLXmlNode* c : n->ChildNodes())
      if (c->NodeType() == ntElement) r.push_back(S8(c->LocalName()));
    return r;
  }
  static std::string Attr(const TZRLXmlNode* n, const char16_t* name) {
    const TZRLXmlNode* a = n->FindAttribute(name);
    return a ? S8(a->NodeValue()) : "<none>";
  }

  std::string reply;
  UnicodeString sentEndpoint, sentAction;
  IRef<IZRLXMLDocument> sent;
};

}  // namespace

TEST_F(Registers, InsolvencyRequestCarriesOnlyAssignedProperties) {
  auto port = TZvIsirWsCuzkService::GetPort(Transport(
      "<ns2:getIsirWsCuzkDataResponse xmlns:ns2=\"urn:test:isir/types/\"><stav><pocetVysledku>0</pocetVysledku>"
      "</stav></ns2:getIsirWsCuzkDataResponse>"));
  getIsirWsCuzkDataRequest req;
  req.ic.Set(u"12345678");
  auto resp = port->getIsirWsCuzkData(req);
  TZRLXmlNode* body = SentBody();
  EXPECT_EQ(S8(body->LocalName()), "getIsirWsCuzkDataRequest");
  EXPECT_EQ(S8(body->NamespaceURI()), "urn:test:isir/types/");
  // Set marks a property as specified, and the unspecified ones leave no element behind, not even
  // an empty one.
  EXPECT_EQ(ChildNames(body), std::vector<std::string>{"ic"});
  EXPECT_EQ(S8(body->Child(0)->NamespaceURI()), "");  // unqualified
  EXPECT_EQ(S8(sentEndpoint), "https://isir.invalid/");
  EXPECT_EQ(S8(sentAction), "");
  // No proceedings: no data, the status read.
  EXPECT_TRUE(resp->data.empty());
  ASSERT_TRUE(resp->stav);
  // The count is 0 and still specified: the flag follows the element's presence in the reply, not
  // its value.
  EXPECT_TRUE(resp->stav->pocetVysledku.Specified);
  EXPECT_FALSE(resp->stav->kodChyby.Specified);

  getIsirWsCuzkDataRequest relevance;
  relevance.maxRelevanceVysledku.Set(relevanceType::_3);
  relevance.datumNarozeni.Set(std::make_unique<TXSDate>(EncodeDate(1970, 1, 2)));
  port->getIsirWsCuzkData(relevance);
  body = SentBody();
  // The two were set in the opposite order, so the element order comes from the type and not from
  // the order of assignment.
  EXPECT_EQ(ChildNames(body), (std::vector<std::string>{"datumNarozeni", "maxRelevanceVysledku"}));
  EXPECT_EQ(S8(ZvXMLNodeText(body->Child(0))), "1970-01-02");
  // The enumerator _3 goes out as its external name "3".
  EXPECT_EQ(S8(ZvXMLNodeText(body->Child(1))), "3");
}

TEST_F(Registers, InsolvencyResponseWithThreeProceedings) {
  std::string items;
  // Gives the items distinct values by position: item i has bcVec 100 + i and the date 1980-05-0i,
  // so index 2 must read 103 and index 0 the first of May.
  for (int i = 1; i <= 3; ++i)
    items += "<data><cisloSenatu>" + std::to_string(i) + "</cisloSenatu><druhVec>INS</druhVec><bcVec>" +
             std::to_string(100 + i) + "</bcVec><rocnik>2024</rocnik><datumNarozeni>1980-05-0" + std::to_string(i) +
             "</datumNarozeni><druhStavKonkursu>ÚPADEK</druhStavKonkursu><dalsiDluznikVRizeni>F"
             "</dalsiDluznikVRizeni></data>";
  auto port = TZvIsirWsCuzkService::GetPort(Transport(
      "<ns2:getIsirWsCuzkDataResponse xmlns:ns2=\"urn:test:isir/types/\">" + items +
      "<stav><pocetVysledku>3</pocetVysledku><relevanceVysledku>1</relevanceVysledku>"
      "<casSynchronizace>2024-03-15T10:20:30.5+01:00</casSynchronizace></stav></ns2:getIsirWsCuzkDataResponse>"));
  // An empty request will do, since the transport answers the same whatever it is sent.
  auto resp = port->getIsirWsCuzkData(getIsirWsCuzkDataRequest{});
  ASSERT_EQ(resp->data.size(), 3u);
  EXPECT_EQ(resp->data[2]->bcVec, 103);
  EXPECT_EQ(resp->data[0]->datumNarozeni.Get()->NativeToXS(), u"1980-05-01");
  EXPECT_FALSE(resp->data[0]->ic.Specified);
  // The reply's code text is kept as a string and turned into a state by the vocabulary, so this
  // also checks that the accented capital survives the UTF-8 reading.
  EXPECT_EQ(ZvInsolvencyProceedingStateOfCode(resp->data[1]->druhStavKonkursu.Get()), ipsInsolvency);
  EXPECT_EQ(resp->data[1]->dalsiDluznikVRizeni.Get(), priznakType::F);
  EXPECT_EQ(resp->stav->relevanceVysledku.Get(), relevanceType::_1);
  // The fraction .5 comes back as three digits, .500, and the offset stays as received instead of
  // being converted to another zone.
  EXPECT_EQ(resp->stav->casSynchronizace.Get()->NativeToXS(), u"2024-03-15T10:20:30.500+01:00");

  // Written back, the items stand as three sibling elements before stav.
  TZvIsirWsCuzkService::Register(kIsirNs, u"");
  IRef<IZRLXMLDocument> doc = ZRLXmlFunc::NewXmlDocument(u"");
  // The envelope writer takes a response type as readily as a request, which allows the object
  // just read to be written out again.
  TBytes bytes = SoapRequestEnvelope(*resp);
  doc->LoadFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(ChildNames(doc->GetDocumentElement()->Child(0)->Child(0)),
            (std::vector<std::string>{"data", "data", "data", "stav"}));
  resp.reset();  // frees the items, the status and their dates (checked by AddressSanitizer)
}

TEST_F(Registers, MalformedAndFaultResponsesRaise) {
  getIsirWsCuzkDataRequest req;
  // Sends one request per body and lets the exception out. The port is a temporary, and Transport
  // sets `reply` anew each time.
  auto call = [&](const std::string& body) { TZvIsirWsCuzkService::GetPort(Transport(body))->getIsirWsCuzkData(req); };
  // A fault is a well-formed answer in which the service refuses, so it has its own exception
  // type, apart from the conversion error expected for the bodies below.
  EXPECT_THROW(call("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>WS1</faultstring></soap:Fault>"),
               ERemotableException);
  // One defect each: a wrong message element, text for a number, a hexadecimal number that a
  // lenient conversion would take as 16, a code outside the enumeration, and month 13.
  const char* malformed[] = {
      "<other/>",
      "<getIsirWsCuzkDataResponse><stav><pocetVysledku>x</pocetVysledku></stav></getIsirWsCuzkDataResponse>",
      "<getIsirWsCuzkDataResponse><stav><pocetVysledku>0x10</pocetVysledku></stav></getIsirWsCuzkDataResponse>",
      "<getIsirWsCuzkDataResponse><stav><kodChyby>WS9</kodChyby></stav></getIsirWsCuzkDataResponse>",
      ("<getIsirWsCuzkDataResponse><stav><casSynchronizace>2024-13-01T00:00:00</casSynchronizace></stav>"
       "</getIsirWsCuzkDataResponse>"),
  };
  for (const char* body : malformed) EXPECT_THROW(call(body), ESOAPDomConvertError) << body;
  // Entities are never declared or expanded in a response.
  reply = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\">]><x>&e;</x>";
  // The bytes go straight to the reader because a DOCTYPE has to stand before the root element,
  // and Transport would wrap an envelope round it. The check asks only that reading fails.
  getIsirWsCuzkDataResponse resp;
  EXPECT_THROW(SoapReadResponse(TBytes(reply.begin(), reply.end()), resp), Exception);
}

TEST_F(Registers, VatCheckRequestsAndResponses) {
  auto port = TZvVIESCheckVATService::GetPort(Transport(
      "<checkVatResponse xmlns=\"urn:test:vies:types\"><countryCode>CZ</countryCode><vatNumber>1</vatNumber>"
      "<requestDate>2024-03-15+01:00</requestDate><valid>true</valid><name>ACME s.r.o.</name></checkVatResponse>"));
  checkVat empty;
  auto resp = port->checkVat(empty);
  TZRLXmlNode* body = SentBody();
  // Nothing was assigned, yet both elements are sent: they are required fields without a Specified
  // flag, unlike the optional ones of the insolvency request.
  EXPECT_EQ(ChildNames(body), (std::vector<std::string>{"countryCode", "vatNumber"}));
  EXPECT_EQ(S8(body->Child(0)->NamespaceURI()), "urn:test:vies:types");  // qualified
  EXPECT_TRUE(resp->valid);
  // The member name_ is filled from the element "name"; the registry's external property names
  // carry that mapping.
  EXPECT_EQ(resp->name_.Get(), u"ACME s.r.o.");
  EXPECT_TRUE(resp->name_.Specified);
  EXPECT_FALSE(resp->address.Specified);
  // A date may carry a zone offset, and it is kept.
  EXPECT_EQ(resp->requestDate->NativeToXS(), u"2024-03-15+01:00");

  port = TZvVIESCheckVATService::GetPort(Transport(
      "<checkVatApproxResponse xmlns=\"urn:test:vies:types\"><countryCode>CZ</countryCode><vatNumber>1</vatNumber>"
      "<requestDate>2024-03-15</requestDate><valid>false</valid><traderName xsi:nil=\"true\"/>"
      "<traderStreetMatch>2</traderStreetMatch><requestIdentifier>WAPI</requestIdentifier>"
      "</checkVatApproxResponse>"));
  checkVatApprox approx;
  approx.traderCity.Set(u"Praha");
  auto approxResp = port->checkVatApprox(approx);
  EXPECT_EQ(ChildNames(SentBody()), (std::vector<std::string>{"countryCode", "vatNumber", "traderCity"}));
  EXPECT_EQ(approxResp->traderStreetMatch.Get(), matchCode::_2);
  // An element marked xsi:nil counts as not specified, the same as traderCityMatch, which is
  // absent from the reply altogether.
  EXPECT_FALSE(approxResp->traderName.Specified);
  EXPECT_FALSE(approxResp->traderCityMatch.Specified);
  EXPECT_EQ(approxResp->requestIdentifier, u"WAPI");
  EXPECT_EQ(ZvVIESCheckVATResultCaption(vcrValid), u"Platné");
}

TEST_F(Registers, UnreliablePayerStatusAndAccounts) {
  auto port = TZvCRPDPHService::GetPort(Transport(
      "<StatusNespolehlivyPlatceResponse xmlns=\"urn:test:crpdph/\">"
      "<status odpovedGenerovana=\"2024-03-15\" statusCode=\"0\" statusText=\"OK\" bezVypisuUctu=\"ANO\"/>"
      "<statusPlatceDPH dic=\"12345678\" nespolehlivyPlatce=\"NE\" cisloFu=\"451\"><zverejneneUcty>"
      "<ucet datumZverejneni=\"2020-01-01\"><standardniUcet predcisli=\"19\" cislo=\"2000145399\" kodBanky=\"0800\"/>"
      "</ucet><ucet datumZverejneni=\"2021-02-03\" datumZverejneniUkonceni=\"2022-01-01\">"
      "<nestandardniUcet cislo=\"CZ6508000000192000145399\"/></ucet></zverejneneUcty></statusPlatceDPH>"
      "<statusPlatceDPH dic=\"87654321\" nespolehlivyPlatce=\"NENALEZEN\"/>"
      "</StatusNespolehlivyPlatceResponse>"));
  StatusNespolehlivyPlatceRequest req;
  // The vector becomes one sibling "dic" element per entry, in the order given, with no element
  // around the list.
  req.dic = {u"12345678", u"87654321"};
  auto resp = port->getStatusNespolehlivyPlatce(req);
  TZRLXmlNode* body = SentBody();
  EXPECT_EQ(S8(body->LocalName()), "StatusNespolehlivyPlatceRequest");
  EXPECT_EQ(ChildNames(body), (std::vector<std::string>{"dic", "dic"}));
  EXPECT_EQ(S8(ZvXMLNodeText(body->Child(1))), "87654321");
  // Here the action is the namespace followed by the operation name, whereas the insolvency
  // service sends an empty one.
  EXPECT_EQ(S8(sentAction), "urn:test:crpdph/getStatusNespolehlivyPlatce");

  // The text ANO in the reply is read into the enumerator ANO2, so the two names do not match
  // letter for letter.
  EXPECT_EQ(resp->status->bezVypisuUctu.Get(), BezVypisuUctuType::ANO2);
  EXPECT_EQ(resp->status->odpovedGenerovana->NativeToXS(), u"2024-03-15");
  ASSERT_EQ(resp->statusPlatceDPH.size(), 2u);
  const auto& payer = *resp->statusPlatceDPH[0];
  EXPECT_EQ(payer.cisloFu.Get(), u"451");
  ASSERT_EQ(payer.zverejneneUcty.Get().size(), 2u);
  const auto& acc = *payer.zverejneneUcty.Get()[0];
  EXPECT_EQ(acc.standardniUcet.Get()->predcisli.Get(), u"19");
  EXPECT_EQ(acc.standardniUcet.Get()->kodBanky, u"0800");
  // The first account has no end date and is a standardniUcet; the second has one and is a
  // nestandardniUcet. Check Specified before using either.
  EXPECT_FALSE(acc.datumZverejneniUkonceni.Specified);
  EXPECT_TRUE(payer.zverejneneUcty.Get()[1]->nestandardniUcet.Specified);
  // A payer that was not found still gets an entry, so the results stay as many as the numbers
  // asked for, but its optional parts are all unspecified.
  const auto& missing = *resp->statusPlatceDPH[1];
  EXPECT_EQ(missing.nespolehlivyPlatce, NespolehlivyPlatceType::NENALEZEN);
  EXPECT_FALSE(missing.zverejneneUcty.Specified);
  EXPECT_FALSE(missing.cisloFu.Specified);
  EXPECT_FALSE(missing.datumZverejneniNespolehlivosti.Specified);

  // A published account with a prefix, written: a "ucet" element with its
  // date attribute and a standardniUcet child carrying the three attributes.
  InformaceOPlatciType info;
  info.dic = u"1";
  auto u = std::make_unique<ucet>();
  u->datumZverejneni = std::make_unique<TXSDate>(EncodeDate(2020, 1, 1));
  auto std_ = std::make_unique<StandardniUcetType>();
  std_->predcisli.Set(u"19");
  std_->cislo = u"2000145399";
  std_->kodBanky = u"0800";
  u->standardniUcet.Set(std::move(std_));
  // Adding to Value goes past Set, so the flag has to be raised by hand on the next line for the
  // list to count as present.
  info.zverejneneUcty.Value.push_back(std::move(u));
  info.zverejneneUcty.Specified = true;
  IRef<IZRLXMLDocument> doc = ZRLXmlFunc::NewXmlDocument(u"");
  // SoapWrite fills an element that already exists, so the test makes the root itself and gives
  // the writer the same namespace and prefix.
  TZRLXmlNode* root = doc->CreateElement(u"ns1:statusPlatceDPH", kCrpNs);
  doc->SetDocumentElement(root);
  TSoapWriter w(root, kCrpNs, u"ns1");
  info.SoapWrite(w);
  // Never assigned, so "NE" is the default of a required attribute; the optional cisloFu is left
  // out instead.
  EXPECT_EQ(Attr(root, u"nespolehlivyPlatce"), "NE");
  EXPECT_EQ(Attr(root, u"cisloFu"), "<none>");
  // The first step goes to the zverejneneUcty wrapper, the second to the ucet inside it.
  TZRLXmlNode* ucetNode = root->Child(0)->Child(0);
  EXPECT_EQ(S8(ucetNode->LocalName()), "ucet");
  EXPECT_EQ(Attr(ucetNode, u"datumZverejneni"), "2020-01-01");
  EXPECT_EQ(ChildNames(ucetNode), std::vector<std::string>{"standardniUcet"});
  TZRLXmlNode* su = ucetNode->Child(0);
  EXPECT_EQ(Attr(su, u"predcisli") + "/" + Attr(su, u"cislo") + "/" + Attr(su, u"kodBanky"), "19/2000145399/0800");
}

TEST(RegisterTypes, RegisteredAtStartUpWithTheirNames) {
  auto& reg = TZvSoapRegistry::Instance();
  const TZvSoapPortInfo* isir = reg.Port(u"IsirWsCuzkPortType");
  ASSERT_TRUE(isir);
  EXPECT_EQ(isir->Encoding, u"UTF-8");
  EXPECT_TRUE(isir->Document && isir->Literal);
  EXPECT_EQ(isir->IID, IsirWsCuzkPortType::IID);
  ASSERT_TRUE(reg.Port(u"rozhraniCRPDPH"));
  EXPECT_EQ(reg.Port(u"rozhraniCRPDPH")->Operations[0].ParamExternalName, u"parameters");
  ASSERT_TRUE(reg.Type(u"relevanceType") && reg.Type(u"relevanceType")->Enum);
  // The external names are indexed from zero, so index 6 holds the seventh one, "7".
  EXPECT_EQ(UnicodeString(reg.Type(u"relevanceType")->Enum->External[6]), u"7");
  EXPECT_TRUE(reg.Type(u"getIsirWsCuzkDataRequest")->LiteralParam);
  EXPECT_EQ(reg.Type(u"checkVatResponse")->ExternalPropNames.at(0).second, u"name");
  // The VAT check types live in a namespace derived from the service's, while "ucet" below is in
  // the service's own.
  EXPECT_EQ(reg.Type(u"checkVat")->Namespace, UnicodeString(TZvVIESCheckVATService::DefaultNamespace) + u":types");
  EXPECT_EQ(reg.Type(u"ucet")->Namespace, TZvCRPDPHService::DefaultNamespace);
}

TEST(RegisterVocabularies, CzechCaptionsAndCodes) {
  EXPECT_EQ(ZvInsolvencyCheckResultCaption(icrRunning), u"insolvenční řízení běží");
  EXPECT_EQ(ZvInsolvencyCheckResultShortCaption(icrNotChecked), u"Neověřováno");
  EXPECT_EQ(ZvInsolvencyProceedingStateCode(ipsBankruptcyAfterCancellation), u"K-PO ZRUŠ.");
  EXPECT_EQ(ZvInsolvencyProceedingStateCaption(ipsReferred), u"Postoupeno jinému ins.soudu");
  EXPECT_EQ(ZvInsolvencyProceedingStateOfCode(u"MYLNÝ ZÁP."), ipsMistakenEntry);
  // A code outside the vocabulary gives ipsUnknown and does not raise, so a new state in the
  // register cannot stop a reply from being shown.
  EXPECT_EQ(ZvInsolvencyProceedingStateOfCode(u"něco jiného"), ipsUnknown);
  EXPECT_EQ(ZvUnreliableFirmStateShortCaption(ufsReliable), u"Spolehlivá");
  EXPECT_EQ(ZvUnreliableFirmStateListCaption(ufsNotFound),
            u"Firma nebyla v seznamu plátců DPH s důvodem na zrušení registrace nalezena.");
  EXPECT_EQ(ZvBankAccountPublicationStateShortCaption(bapsPublicationEnded), u"Zveřejnění ukončeno");
}

// What the user reads of a reply that is not the answer: our own Czech
// words, never the parser's English or the peer's bytes.
TEST_F(Registers, ABrokenReplyIsToldInCzech) {
  // Kept on one line without an XML declaration so that error positions can be counted. The
  // cut-short case has 81 characters from here, then 27 + 6 + 9 for its three tags and 2 for "IN",
  // 125 in all, so the parser stops at column 126.
  const std::string env = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  // The unknown encoding is reported where its name begins: the declaration has 30 characters up
  // to and including the opening quote, hence column 31.
  struct Case {
    std::string reply;
    const char* message;
  } cases[] = {
      {env + "<getIsirWsCuzkDataResponse><stav><pocetVysledku>x</pocetVysledku></stav></getIsirWsCuzkDataResponse>"
             "</soap:Body></soap:Envelope>",
       "Odpověď služby obsahuje neplatnou hodnotu typu int: 'x'."},
      {env + "<getIsirWsCuzkDataResponse><stav><kodChyby>WS9</kodChyby></stav></getIsirWsCuzkDataResponse>"
             "</soap:Body></soap:Envelope>",
       "Odpověď služby obsahuje neplatnou hodnotu typu kodChybyType: 'WS9'."},
      {env + "<other/></soap:Body></soap:Envelope>", "Odpověď služby neobsahuje zprávu getIsirWsCuzkDataResponse."},
      {"<html><body>502 Bad Gateway</body></html>", "Odpověď služby není obálka SOAP."},
      {"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", "Odpověď služby nemá tělo SOAP."},
      // Cut in the middle, empty, of another format, in an unknown encoding.
      {env + "<getIsirWsCuzkDataResponse><data><druhVec>IN", "Odpověď služby není platný dokument XML (řádek 1, sloupec 126)."},
      {"", "Odpověď služby není platný dokument XML (řádek 1, sloupec 1)."},
      {"{\"stav\": 1}", "Odpověď služby není platný dokument XML (řádek 1, sloupec 1)."},
      {"<?xml version=\"1.0\" encoding=\"klingon\"?><a/>", "Odpověď služby není platný dokument XML (řádek 1, sloupec 31)."},
  };
  for (const Case& c : cases) {
    getIsirWsCuzkDataResponse resp;
    try {
      SoapReadResponse(TBytes(c.reply.begin(), c.reply.end()), resp);
      // Reached only if the broken reply was read without an exception, which is a failure too.
      ADD_FAILURE() << "read: " << c.reply;
    } catch (const ESOAPDomConvertError& e) {
      EXPECT_EQ(S8(e.Message()), c.message) << c.reply;
    }
  }
  // A fault without its text still says that the service refused, with
  // its code when it has one.
  const struct {
    std::string fault;
    const char* message;
    const char* code;
  } faults[] = {
      {"<faultcode>soap:Server</faultcode>", "Služba ohlásila chybu soap:Server.", "soap:Server"},
      {"<faultcode> </faultcode><faultstring/>", "Služba ohlásila chybu.", ""},
      {"", "Služba ohlásila chybu.", ""},
  };
  // A faultcode of blanks counts as no code: the message then leaves it out and FaultCode is
  // empty, the same as for a fault with nothing in it.
  for (const auto& f : faults) {
    const std::string fault = env + "<soap:Fault>" + f.fault + "</soap:Fault></soap:Body></soap:Envelope>";
    getIsirWsCuzkDataResponse resp;
    try {
      SoapReadResponse(TBytes(fault.begin(), fault.end()), resp);
      ADD_FAILURE() << "a fault read: " << f.fault;
    } catch (const ERemotableException& e) {
      EXPECT_EQ(S8(e.Message()), f.message) << f.fault;
      EXPECT_EQ(S8(e.FaultCode()), f.code) << f.fault;
    }
  }
}
