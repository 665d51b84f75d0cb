/*
 * Checks URL decoding on its own, then runs the HTTP client, the SOAP service port and the proxy
 * settings over real sockets on 127.0.0.1. A test first sets how a TTestHttpServer answers a path,
 * then sends a request, and compares the result or the exception's text, often also with what
 * Requests() recorded. That server takes one connection at a time on its own thread, so a path set
 * silent holds up the others on the same server. The SOAP tests register a service address and the
 * configuration test loads a proxy configuration, both shared static state that is set again
 * afterwards.
 */
#include <fstream>

#include "FileSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "iHttpProxy.h"
#include "iZRLHttp.h"
#include "iZRLStrings.h"
#include "iZRLXmlFunc.h"
#include "uIsirWsCuzkService.h"
#include "uXML.h"
#include "uObjects.h"

// Decoding works on bytes, then reads them as UTF-8: the two escapes %C3 and %A1 give the single
// letter á, in either letter case. A plus becomes a blank, a doubled percent sign stands for one,
// and a letter already outside ASCII passes through unchanged.
TEST(HttpDecode, EscapesBlanksAndUtf8) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a%20b", u"a b"}, {u"a+b", u"a b"},      {u"100%%", u"100%"},  {u"%C3%A1", u"á"},
      {u"\"x\"", u"\"x\""}, {u"%c3%a1+č", u"á č"}, {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZRLHTTPDecode(c.in), c.out) << S8(c.in);
  // The position reported is that of the percent sign, counted from 0: in "ab%" it is 2, in "a%4"
  // it is 1. An escape cut short and one with wrong digits have different messages.
  EXPECT_RAISES(ZRLHTTPDecode(u"ab%"), EConvertError, u"Error decoding URL style (%XX) encoded string at position 2");
  EXPECT_RAISES(ZRLHTTPDecode(u"a%4"), EConvertError, u"Error decoding URL style (%XX) encoded string at position 1");
  EXPECT_RAISES(ZRLHTTPDecode(u"a%zz"), EConvertError, u"Invalid URL encoded character (%zz) at position 1");
}

TEST(HttpClient, HeadRaisesForErrorCodesUnlessTolerated) {
  TTestHttpServer server;
  server.SetCode("/missing", 404);
  TZALIdHTTP http;
  http.Head(U16(server.Url("/ok")));
  EXPECT_EQ(http.ResponseCode(), 200);
  try {
    http.Head(U16(server.Url("/missing")));
    FAIL() << "404 must raise";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ErrorCode(), 404);
  }
  // The second argument lists the codes to accept for this call; the 404 then does not raise but
  // can still be read from ResponseCode.
  http.Head(U16(server.Url("/missing")), {403, 404});
  EXPECT_EQ(http.ResponseCode(), 404);
  auto requests = server.Requests();
  // The request that raised counts too: one for /ok and two for /missing.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].line, "HEAD /ok HTTP/1.1");
}

TEST(HttpClient, FollowsOnlyHttpAndHttpsAndGivesUpInTime) {
  TTestHttpServer server;
  server.SetRedirect("/moved", 302, server.Url("/target"));
  server.SetRedirect("/to-file", 302, "file:///etc/passwd");
  server.SetSilent("/silent", 3000);
  TZALIdHTTP http;
  http.Head(U16(server.Url("/moved")));
  EXPECT_EQ(http.ResponseCode(), 200);
  // The last request recorded is the redirect's target, which proves the client went there and did
  // not merely report the 302 as a success.
  EXPECT_EQ(server.Requests().back().line, "HEAD /target HTTP/1.1");
  EXPECT_THROW(http.Head(U16(server.Url("/to-file"))), EIdSocketError);
  EXPECT_THROW(http.Head(u"file:///etc/passwd"), EIdSocketError);
  EXPECT_THROW(http.Head(u"ftp://127.0.0.1:1/"), EIdSocketError);
  // The client gives up after 200 ms while the path would stay silent for 3000. The server's
  // destructor sets its stop flag, which ends that wait early, so the test does not last the full
  // three seconds.
  http.ReadTimeout = 200;
  EXPECT_THROW(http.Head(U16(server.Url("/silent"))), EIdSocketError);
}

// A request begun on https never continues on http: the redirect is
// refused before anything reaches the plain server.
TEST(HttpClient, AnHttpsRequestStaysOnHttps) {
  TTestHttpServer plain;
  TTestHttpServer secure(TTestHttpServer::Tls);
  secure.SetRedirect("/down", 302, plain.Url("/target"));
  secure.SetRedirect("/along", 301, secure.Url("/target"));
  secure.SetBody("/target", "text/plain", "over https");
  TZALIdHTTP http;
  // The server signs its own certificate, so the same file serves as the authority that vouches
  // for it. Both https hops below depend on this setting.
  http.CertificateAuthorityFile = U16(secure.CertificateFile());
  TMemoryStream body;
  http.Get(U16(secure.Url("/along")), body);
  EXPECT_EQ(http.ResponseCode(), 200);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.Memory()), static_cast<size_t>(body.Size())), "over https");
  EXPECT_THROW(http.Head(U16(secure.Url("/down"))), EIdSocketError);
  // This must stand before the /up request further down, which does reach the plain server and
  // would fill its list.
  EXPECT_TRUE(plain.Requests().empty());
  // Without the server's authority its certificate is refused.
  TZALIdHTTP strict;
  EXPECT_THROW(strict.Head(U16(secure.Url("/target"))), EIdSocketError);
  // A plain request may still go over to https.
  plain.SetRedirect("/up", 302, secure.Url("/target"));
  // The same client still holds the authority file, so the second hop, to https, passes the
  // certificate check.
  http.Head(U16(plain.Url("/up")));
  EXPECT_EQ(http.ResponseCode(), 200);
}

// A body is bounded by default; the bound is the caller's to change.
TEST(HttpClient, AnswersAreBoundedInSize) {
  TTestHttpServer server;
  server.SetBody("/big", "application/octet-stream", std::string(4096, 'x'));
  TZALIdHTTP http;
  EXPECT_EQ(http.MaxResponseSize, TZALIdHTTP::DefaultMaxResponseSize);
  EXPECT_GT(http.MaxResponseSize, 0);
  http.MaxResponseSize = 1000;
  TMemoryStream body;
  EXPECT_THROW(http.Get(U16(server.Url("/big")), body), EIdSocketError);
  // Zero lifts the bound altogether: the same 4096 bytes that were refused at 1000 now arrive
  // whole. They go to a fresh stream, so nothing of the refused transfer can count towards the
  // size.
  http.MaxResponseSize = 0;
  TMemoryStream whole;
  http.Get(U16(server.Url("/big")), whole);
  EXPECT_EQ(whole.Size(), 4096);
}

// Each way a server can fail the client is told in Czech, never in the
// transfer library's English.
TEST(HttpClient, FailuresAreToldInCzech) {
  TTestHttpServer server;
  TTestHttpServer secure(TTestHttpServer::Tls);
  TTestHttpServer silent;  // serves one at a time: its wait holds no other case up
  server.SetCode("/missing", 404);
  server.SetRedirect("/to-file", 302, "file:///etc/passwd");
  // The path redirects to itself, so only the client's own limit, RedirectMaximum = 3 below, ends
  // the chase.
  server.SetRedirect("/loop", 302, server.Url("/loop"));
  silent.SetSilent("/silent", 3000);
  server.SetBody("/big", "text/xml", std::string(4096, 'x'));
  // The header promises 1000 bytes, but only three follow before the connection closes. 1000
  // equals MaxResponseSize and does not exceed it, so the answer is reported as incomplete and not
  // as too large.
  server.SetRaw("/cut", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<a>");
  // An empty raw answer still counts as set: the server reads the request and closes without
  // sending a byte, unlike an unset path, which gets a 200.
  server.SetRaw("/nothing", "");
  server.SetRaw("/garbage", "SSH-2.0-OpenSSH_9.2\r\n\r\n\r\n");
  // A port nobody listens on: one a server had and gave back.
  int closedPort = 0;
  {
    // The inner block ends the server's life, and its destructor closes the listening socket, so a
    // later connection to the port is refused.
    TTestHttpServer gone;
    closedPort = gone.Port();
  }
  // Only the silent server's case waits for the timeout; the others get time
  // enough for a TLS handshake on a loaded machine under the sanitizers.
  struct Case {
    std::string url;
    const char* message;
    int timeout = 10000;
  } cases[] = {
      {server.Url("/missing"), "Server odpověděl chybou HTTP 404."},
      {server.Url("/to-file"),
       "Adresa nepoužívá povolený protokol (http nebo https; přesměrování z https jen na https)."},
      {server.Url("/loop"), "Server přesměroval požadavek příliš mnohokrát."},
      {silent.Url("/silent"), "Server neodpověděl včas.", 300},
      {server.Url("/big"), "Odpověď serveru je větší než 1000 bajtů."},
      {server.Url("/cut"), "Odpověď serveru je neúplná."},
      {server.Url("/nothing"), "Server neposlal žádnou odpověď."},
      {server.Url("/garbage"), "Odpověď serveru není odpovědí HTTP."},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Spojení se serverem se nepodařilo navázat."},
      {secure.Url("/"), "Certifikát serveru se nepodařilo ověřit."},
      {"http://[::1/", "Adresa není platná."},
      // A line break in an address from report data starts no header of its own.
      {server.Url("/a\r\nX-Injected: 1"), "Adresa není platná."},
  };
  for (const Case& c : cases) {
    // Each case gets a new client, so no connection or setting carries over from the one before.
    TZALIdHTTP http;
    http.ReadTimeout = c.timeout;
    http.RedirectMaximum = 3;
    http.MaxResponseSize = 1000;
    TMemoryStream body;
    try {
      http.Get(U16(c.url), body);
      // ADD_FAILURE records the fault and lets the loop go on, where FAIL would leave the test and
      // hide the remaining cases.
      ADD_FAILURE() << "no failure: " << c.url;
    } catch (const Exception& e) {
      EXPECT_EQ(S8(e.Message()), c.message) << c.url;
    }
  }
}

// A register service over HTTP as its server meets it: the request it
// receives, and every odd kind of answer it can give, told in Czech.
class SoapOverHttp : public ::testing::Test {
 protected:
  // The registration is static and outlives the fixture; without this the next test would find the
  // address of a server that is already gone.
  void TearDown() override { TZvIsirWsCuzkService::Register(); }
  // Registers the address anew for the path, then takes a port and calls it. The function given to
  // the transport sets up the HTTP client, here with a timeout long enough for a slow machine.
  std::unique_ptr<getIsirWsCuzkDataResponse> Call(const std::string& APath, const getIsirWsCuzkDataRequest& ARequest) {
    TZvIsirWsCuzkService::Register(u"urn:test:isir/", U16(server.Url(APath)));
    return TZvIsirWsCuzkService::GetPort(ZvSoapHttpTransport([](TZALIdHTTP& AHttp) { AHttp.ReadTimeout = 10000; }))
        ->getIsirWsCuzkData(ARequest);
  }
  static std::string Envelope(const std::string& ABody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           ABody + "</soap:Body></soap:Envelope>";
  }
  // The test framework builds a new fixture for each test, so the server starts with no paths set
  // and an empty request list.
  TTestHttpServer server;
};

TEST_F(SoapOverHttp, TheServerReceivesTheUsersTextsWholeAndTheAnswerIsRead) {
  server.SetBody("/isir", "text/xml; charset=utf-8",
                 Envelope("<getIsirWsCuzkDataResponse><stav><pocetVysledku>0</pocetVysledku></stav>"
                          "</getIsirWsCuzkDataResponse>"));
  server.SetRedirect("/moved", 301, server.Url("/isir"));
  getIsirWsCuzkDataRequest req;
  // The blanks around and inside the number must arrive as typed; the name below carries the
  // characters XML has to escape, together with Czech letters.
  req.ic.Set(u" 123 456 ");
  req.nazevOsoby.Set(u"Novák & \"Syn\" <s.r.o.> 'Žluťoučký'");
  for (const char* path : {"/isir", "/moved"}) {
    auto resp = Call(path, req);
    ASSERT_TRUE(resp->stav) << path;
    EXPECT_EQ(resp->stav->pocetVysledku.Get(), 0);
  }
  const auto requests = server.Requests();
  // /isir takes one request and /moved two, the redirect and its target. The third must still be a
  // POST with its body, although many clients turn a POST into a GET after a 301.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].line, "POST /isir HTTP/1.1") << "the POST follows a moved service";
  for (const auto& r : requests) {
    EXPECT_EQ(r.line.rfind("POST ", 0), 0u) << r.line;
    EXPECT_EQ(r.headers.at("content-type"), "text/xml; charset=utf-8");
    EXPECT_EQ(r.headers.at("soapaction"), "\"\"");
    // The test server never sends an interim "100 Continue", so a client that announced Expect
    // would hold its body back and wait.
    EXPECT_EQ(r.headers.count("expect"), 0u);
    IRef<IZRLXMLDocument> doc = ZRLXmlFunc::NewXmlDocument(u"");
    doc->LoadFromBytes(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size());
    // The path runs from the envelope to its first child, the body, and on to the request. A SOAP
    // header placed before the body would break it.
    const TZRLXmlNode* body = doc->GetDocumentElement()->Child(0)->Child(0);
    EXPECT_EQ(S8(body->LocalName()), "getIsirWsCuzkDataRequest");
    EXPECT_EQ(S8(ZvXMLNodeText(body->Child(0))), " 123 456 ");
    EXPECT_EQ(S8(ZvXMLNodeText(body->Child(1))), "Novák & \"Syn\" <s.r.o.> 'Žluťoučký'");
  }
}

// A reply whose only word on its encoding is the charset of its content
// type is read in that charset; a declaration in the document still rules.
TEST_F(SoapOverHttp, CzechTextInTheCharsetTheReplyNames) {
  // The at sign marks where the text goes. The declaration is exactly 38 characters long, so a
  // change to it in Envelope needs a change of this number.
  const std::string inner = Envelope("<getIsirWsCuzkDataResponse><stav><textChyby>@</textChyby></stav>"
                                     "</getIsirWsCuzkDataResponse>")
                                .substr(38);  // without its declaration
  // Works on a copy of inner, which stays as it was for the next call. The return type is deduced
  // as a plain string, so the reference that replace gives to the local r does not escape.
  auto with = [&](const std::string& AText) {
    std::string r = inner;
    return r.replace(r.find('@'), 1, AText);
  };
  // The literal is split after \xC8 because the letter e is a hex digit and would be taken into
  // the escape. Š tells the two charsets apart: it is 8A in windows-1250 and A9 in ISO-8859-2,
  // while the other letters have the same bytes in both.
  server.SetBody("/cp1250", "text/xml; charset=windows-1250", with("\xC8" "e\xF2kov\xE1 \x8A\xE1rka"));
  server.SetBody("/latin2", "text/xml;charset=\"ISO-8859-2\"", with("\xC8" "e\xF2kov\xE1 \xA9\xE1rka"));
  // The bytes are UTF-8 and the document says so, while the header names windows-1250; reading by
  // the header would garble the name.
  server.SetBody("/declared", "text/xml; charset=windows-1250",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + with("\xC4\x8C" "e\xC5\x88kov\xC3\xA1 \xC5\xA0\xC3\xA1rka"));
  for (const char* path : {"/cp1250", "/latin2", "/declared"}) {
    auto resp = Call(path, getIsirWsCuzkDataRequest{});
    ASSERT_TRUE(resp->stav) << path;
    EXPECT_EQ(S8(resp->stav->textChyby.Get()), "Čeňková Šárka") << path;
  }
  server.SetBody("/klingon", "text/xml; charset=x-klingon", with("x"));
  EXPECT_RAISES(Call("/klingon", getIsirWsCuzkDataRequest{}), ESOAPDomConvertError,
                u"Odpověď služby je ve znakové sadě x-klingon, kterou nelze přečíst.");
}

TEST_F(SoapOverHttp, EveryOddAnswerIsToldInCzech) {
  // An error code alone does not decide the message: with a SOAP fault in the body the fault's own
  // text is told, while /crash, with an HTML body, gets the HTTP code.
  server.SetCode("/fault", 500);
  server.SetBody("/fault", "text/xml",
                 Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Neplatné IČ</faultstring>"
                          "</soap:Fault>"));
  server.SetCode("/crash", 500);
  server.SetBody("/crash", "text/html", "<html><body>Internal Server Error</body></html>");
  server.SetCode("/missing", 404);
  server.SetBody("/page", "text/html; charset=iso-8859-2", "<html><body>P\xF8ihl\xE1\xB9" "en\xED</body></html>");
  server.SetBody("/json", "application/json", "{\"stav\": {}}");
  // The closing tag of the body meets an element still open. 152 characters come before that tag,
  // all on one line, so the expected column 155 is the first letter of its name after the bracket
  // and slash.
  server.SetBody("/broken", "text/xml", Envelope("<getIsirWsCuzkDataResponse><stav>"));
  server.SetRaw("/cut", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5000\r\n\r\n<soap:Envelope");
  server.SetBody("/empty", "", "");
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"/fault", "Neplatné IČ"},
      {"/crash", "Server odpověděl chybou HTTP 500."},
      {"/missing", "Server odpověděl chybou HTTP 404."},
      {"/page", "Služba neodpověděla dokumentem XML, ale obsahem typu text/html."},
      {"/json", "Služba neodpověděla dokumentem XML, ale obsahem typu application/json."},
      {"/broken", "Odpověď služby není platný dokument XML (řádek 1, sloupec 155)."},
      {"/cut", "Odpověď serveru je neúplná."},
      {"/empty", "Odpověď služby není platný dokument XML (řádek 1, sloupec 1)."},
  };
  for (const Case& c : cases) {
    try {
      Call(c.path, getIsirWsCuzkDataRequest{});
      ADD_FAILURE() << "answered: " << c.path;
    } catch (const Exception& e) {
      EXPECT_EQ(S8(e.Message()), c.message) << c.path;
    }
  }
  TTestHttpServer silent;
  silent.SetSilent("/isir", 3000);
  TZvIsirWsCuzkService::Register(u"urn:test:isir/", U16(silent.Url("/isir")));
  auto port = TZvIsirWsCuzkService::GetPort(ZvSoapHttpTransport([](TZALIdHTTP& AHttp) { AHttp.ReadTimeout = 200; }));
  EXPECT_RAISES(port->getIsirWsCuzkData(getIsirWsCuzkDataRequest{}), EIdSocketError, u"Server neodpověděl včas.");
  // The port was taken before this registration and still reports the new address, so it looks the
  // address up at the call. A lone blank counts as no address.
  TZvIsirWsCuzkService::Register(u"urn:test:isir/", u" ");
  EXPECT_RAISES(port->getIsirWsCuzkData(getIsirWsCuzkDataRequest{}), ESOAPDomConvertError,
                u"Adresa služby není nastavena.");
}

TEST(HttpProxy, CredentialsReachTheProxyOnlyWithAUser) {
  TTestHttpServer proxy;
  const UnicodeString target = u"http://127.0.0.1:1/picture.png";  // never contacted: the proxy answers
  TZALIdHTTP http;
  CFxHttpProxy::HttpProxyEx(&http, u"127.0.0.1", proxy.Port(), u"u", u"p");
  EXPECT_TRUE(http.ProxyParams().BasicAuthentication);
  http.Head(target);
  // A user of blanks only means no user. The same client is used again on purpose: the name and
  // password set before must be cleared, not just left unsent.
  CFxHttpProxy::HttpProxyEx(&http, u"127.0.0.1", proxy.Port(), u"  ", u"p");
  EXPECT_FALSE(http.ProxyParams().BasicAuthentication);
  EXPECT_EQ(http.ProxyParams().ProxyPassword, u"");
  http.Head(target);
  auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].line, "HEAD http://127.0.0.1:1/picture.png HTTP/1.1");
  EXPECT_EQ(requests[0].headers["proxy-authorization"], "Basic " + S8(ZRLBase64::EncodeBase64(TBytes{'u', ':', 'p'})));
  EXPECT_EQ(requests[1].headers.count("proxy-authorization"), 0u);
  EXPECT_THROW(CFxHttpProxy::HttpProxyEx(nullptr), EAssertionFailed);
}

// A proxy that will not open the tunnel to an https server is named with
// its answer: the user learns that the proxy refused, not that a
// connection broke.
TEST(HttpProxy, AProxyRefusingTheTunnelIsNamed) {
  TTestHttpServer proxy;
  // A tunnel request names only host and port, so the server's code is set under that text and not
  // under a path. The first URL gives no port, and https supplies 443.
  proxy.SetCode("register.invalid:443", 407);
  proxy.SetCode("register.invalid:8443", 403);
  struct Case {
    const char16_t* url;
    const char* message;
  } cases[] = {
      {u"https://register.invalid/ws", "Proxy server odpověděl chybou HTTP 407."},
      {u"https://register.invalid:8443/ws", "Proxy server odpověděl chybou HTTP 403."},
  };
  for (const Case& c : cases) {
    TZALIdHTTP http;
    http.ReadTimeout = 10000;
    CFxHttpProxy::HttpProxyEx(&http, u"127.0.0.1", proxy.Port(), u"jan", u"tajne");
    TMemoryStream body;
    try {
      http.Get(c.url, body);
      ADD_FAILURE() << "no failure: " << S8(c.url);
    } catch (const EIdSocketError& e) {
      EXPECT_EQ(S8(e.Message()), c.message);
    }
  }
  const auto requests = proxy.Requests();
  // One request per case: the credentials go out with the first CONNECT, and a 407 does not lead
  // to a second try.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].line, "CONNECT register.invalid:443 HTTP/1.1");
  const std::string credentials = "jan:tajne";
  EXPECT_EQ(requests[0].headers.at("proxy-authorization"),
            "Basic " + S8(ZRLBase64::EncodeBase64(TBytes(credentials.begin(), credentials.end()))));
}

// A proxy that cannot be used is named as the cause: through it every
// connection goes to the proxy alone, and its port is the configuration's.
TEST(HttpProxy, AnUnusableProxyIsNamed) {
  TTestHttpServer server;
  int closedPort = 0;
  {
    TTestHttpServer gone;
    closedPort = gone.Port();
  }
  struct Case {
    int port;
    const char* message;
  } cases[] = {
      {closedPort, "Spojení s proxy serverem se nepodařilo navázat."},
      {70000, "Port proxy serveru 70000 není platný."},
  };
  for (const Case& c : cases) {
    TZALIdHTTP http;
    http.ReadTimeout = 10000;
    CFxHttpProxy::HttpProxyEx(&http, u"127.0.0.1", c.port, u"", u"");
    TMemoryStream body;
    EXPECT_RAISES(http.Get(U16(server.Url("/x")), body), EIdSocketError, U16(c.message));
  }
  // With an unusable proxy the client must not fall back to a direct connection, though this
  // server is up and would answer.
  EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpProxy, ConfiguredProxyComesFromZelvoCfg) {
  TTempFolder dir("olvar-proxy");
  // Declared after the folder, so it is destroyed before it: the configuration is loaded again
  // from the default place while the temporary folder still exists, even if the test ends by an
  // exception.
  struct Restore {
    ~Restore() {
      CFxZelvoCfg::SetFolder(u"");
      ZvLoadHttpProxyConfig();
    }
  } restore;
  CFxZelvoCfg::SetFolder(U16(dir.Path()));
  // The third file has no Server section, and its proxy is then ignored as a whole. The fourth
  // keeps the server, gets port 0 because none is given, and ends with an empty password.
  struct Case {
    const char* file;  // nullptr: no file
    const char16_t* server;
    int port;
    const char16_t* password;
  } cases[] = {
      {nullptr, u"", 0, u""},
      {"[Client]\n[Server]\n[HttpProxy]\nProxyServer=proxy\nProxyPort=3128\nProxyPassword=pw\n", u"proxy", 3128, u"pw"},
      {"[Client]\n[HttpProxy]\nProxyServer=proxy\nProxyPort=3128\n", u"", 0, u""},
      {"[Client]\n[Server]\n[HttpProxy]\nProxyServer=proxy\nProxyPassword=x1\nProxyPasswordType=1\n", u"proxy", 0,
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // Removes the file of the case before, so that a case without a file really has none.
    std::remove((dir.Path() + "ZELVO.CFG").c_str());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load below reads it.
    if (c.file) std::ofstream(dir.Path() + "ZELVO.CFG") << c.file;
    ZvLoadHttpProxyConfig();
    TZALIdHTTP http;
    // A leftover value shows that the call overwrites the server even when the configuration has
    // none, instead of leaving the client as it was.
    http.ProxyParams().ProxyServer = u"stale";
    CFxHttpProxy::HttpProxyEx(&http);
    EXPECT_EQ(http.ProxyParams().ProxyServer, c.server);
    EXPECT_EQ(http.ProxyParams().ProxyPort, c.port);
    EXPECT_EQ(ZvHttpProxyConfig().ProxyPassword, c.password);
    EXPECT_TRUE(ZvHttpProxyConfig().AllowUseIndividualProxy);
    EXPECT_FALSE(http.ProxyParams().BasicAuthentication);
  }
}
