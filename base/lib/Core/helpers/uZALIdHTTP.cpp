#include "uZALIdHTTP.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstring>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct TTransfer {
  TStream* body = nullptr;
  int64_t limit = 0;  // 0: none
  int64_t received = 0;
  bool tooLarge = false;
  std::string statusLine;  // of the last reply (redirects overwrite it)
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  size_t n = size * count;
  t->received += static_cast<int64_t>(n);
  if (t->limit > 0 && t->received > t->limit) {
    t->tooLarge = true;
    return 0;
  }
  if (t->body && n) {
    try {
      t->body->WriteBuffer(data, static_cast<int64_t>(n));
    } catch (...) {
      return 0;  // ends the transfer with a write error
    }
  }
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    t->statusLine = line;
  }
  return n;
}

// What the user reads of a failed transfer: the library's own text is
// English, so each failure the user can act on is told in Czech, the rest
// by its number.
UnicodeString FailureText(CURLcode rc, const char* ADetail = "", bool AViaProxy = false) {
  switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      // A reply without a status line is refused under this same code.
      if (std::strstr(ADetail, "HTTP/0.9")) return u"Odpověď serveru není odpovědí HTTP.";
      return u"Adresa nepoužívá povolený protokol (http nebo https; přesměrování z https jen na https).";
    case CURLE_URL_MALFORMAT: return u"Adresa není platná.";
    case CURLE_COULDNT_RESOLVE_PROXY: return u"Název proxy serveru se nepodařilo přeložit.";
    case CURLE_COULDNT_RESOLVE_HOST: return u"Název serveru se nepodařilo přeložit.";
    // Through a proxy every connection is made to the proxy alone.
    case CURLE_COULDNT_CONNECT:
      return AViaProxy ? u"Spojení s proxy serverem se nepodařilo navázat." : u"Spojení se serverem se nepodařilo navázat.";
    case CURLE_OPERATION_TIMEDOUT: return u"Server neodpověděl včas.";
    case CURLE_TOO_MANY_REDIRECTS: return u"Server přesměroval požadavek příliš mnohokrát.";
    case CURLE_GOT_NOTHING: return u"Server neposlal žádnou odpověď.";
    case CURLE_PARTIAL_FILE: return u"Odpověď serveru je neúplná.";
    case CURLE_WEIRD_SERVER_REPLY: return u"Odpověď serveru není odpovědí HTTP.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return u"Spojení se serverem bylo přerušeno.";
    case CURLE_WRITE_ERROR: return u"Odpověď serveru se nepodařilo uložit.";
    case CURLE_SSL_CONNECT_ERROR: return u"Zabezpečené spojení se serverem se nepodařilo navázat.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return u"Certifikát serveru se nepodařilo ověřit.";
    case CURLE_BAD_CONTENT_ENCODING: return u"Kódování odpovědi serveru není známé.";
    case CURLE_OUT_OF_MEMORY: return u"Pro odpověď serveru není dost paměti.";
    default: return Format(u"Požadavek HTTP se nezdařil (chyba %d).", {static_cast<int>(rc)});
  }
}

void Check(CURLcode rc) {
  if (rc != CURLE_OK) throw EIdSocketError(FailureText(rc));
}

}  // namespace

UnicodeString ZvURLWithoutCredentials(const UnicodeString& AURL) {
  UnicodeString url = AURL;
  const size_t host = url.find(u"://");
  if (host == UnicodeString::npos) return url;
  const size_t end = url.find_first_of(u"/?#", host + 3);
  const size_t at = url.rfind(u'@', end);
  if (at != UnicodeString::npos && at > host) url.erase(host + 3, at - host - 2);
  return url;
}

void TZALIdHTTP::Head(const UnicodeString& AURL) { DoRequest(true, AURL, nullptr, {}); }

void TZALIdHTTP::Head(const UnicodeString& AURL, std::initializer_list<int16_t> AIgnoreReplies) {
  DoRequest(true, AURL, nullptr, AIgnoreReplies);
}

void TZALIdHTTP::Get(const UnicodeString& AURL, TStream& AResponse) { DoRequest(false, AURL, &AResponse, {}); }

void TZALIdHTTP::Get(const UnicodeString& AURL, TStream& AResponse, std::initializer_list<int16_t> AIgnoreReplies) {
  DoRequest(false, AURL, &AResponse, AIgnoreReplies);
}

void TZALIdHTTP::Post(const UnicodeString& AURL, const TBytes& ABody, const UnicodeString& AContentType,
                      const THeaders& AHeaders, TStream& AResponse, std::initializer_list<int16_t> AIgnoreReplies) {
  const TPost post{&ABody, &AContentType, &AHeaders};
  DoRequest(false, AURL, &AResponse, AIgnoreReplies, &post);
}

void TZALIdHTTP::DoRequest(bool AHead, const UnicodeString& AURL, TStream* AResponse,
                           std::initializer_list<int16_t> AIgnoreReplies, const TPost* APost) {
  GlobalInit();
  fResponseCode = 0;
  fResponseText.clear();
  fResponseContentType.clear();
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EIdSocketError(u"Klienta HTTP se nepodařilo vytvořit.");
  CURL* c = curl.get();
  TTransfer t;
  t.body = AResponse;
  t.limit = MaxResponseSize;
  const std::string url = StringToUTF8(AURL);
  Check(curl_easy_setopt(c, CURLOPT_URL, url.c_str()));
  Check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"));
  // A request begun over https stays on https: a redirect must not hand
  // what it carries, or what answers it, to an unprotected connection.
  const bool secure = url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
  Check(curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https"));
  Check(curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L));
  Check(curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(RedirectMaximum)));
  Check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
  Check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
  const std::string authorities = StringToUTF8(CertificateAuthorityFile);
  if (!authorities.empty()) Check(curl_easy_setopt(c, CURLOPT_CAINFO, authorities.c_str()));
  Check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout)));
  Check(curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(ReadTimeout)));
  Check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
  Check(curl_easy_setopt(c, CURLOPT_NOBODY, AHead ? 1L : 0L));
  Check(curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody));
  Check(curl_easy_setopt(c, CURLOPT_WRITEDATA, &t));
  Check(curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader));
  Check(curl_easy_setopt(c, CURLOPT_HEADERDATA, &t));

  // The proxy is ours alone: an empty text switches off the one the
  // environment might name.
  const std::string proxy = StringToUTF8(fProxyParams.ProxyServer);
  const std::string user = StringToUTF8(fProxyParams.ProxyUsername);
  const std::string password = StringToUTF8(fProxyParams.ProxyPassword);
  Check(curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str()));
  if (!proxy.empty()) {
    Check(curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP)));
    Check(curl_easy_setopt(c, CURLOPT_NOPROXY, ""));  // nor the environment's exceptions
    if (fProxyParams.ProxyPort > 65535)
      throw EIdSocketError(Format(u"Port proxy serveru %d není platný.", {fProxyParams.ProxyPort}));
    if (fProxyParams.ProxyPort > 0) Check(curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(fProxyParams.ProxyPort)));
    if (fProxyParams.BasicAuthentication) {
      Check(curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)));
      Check(curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, user.c_str()));
      Check(curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, password.c_str()));
    }
  }

  // Headers of a POST; a line break in one would start a header of its own.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (APost) {
    THeaders all{{u"Content-Type", *APost->ContentType}};
    all.insert(all.end(), APost->Headers->begin(), APost->Headers->end());
    all.emplace_back(u"Expect", u"");  // the body goes at once, without waiting for "100 Continue"
    for (const auto& [name, value] : all) {
      if ((name + value).find_first_of(u"\r\n") != UnicodeString::npos)
        throw EIdSocketError(Format(u"Hlavička požadavku %s obsahuje konec řádku.", {name}));
      // "Name:" with nothing after it takes out a header the library would send.
      const UnicodeString line = value.empty() ? name + u":" : name + u": " + value;
      curl_slist* more = curl_slist_append(headers.get(), StringToUTF8(line).c_str());
      if (!more) throw EIdSocketError(FailureText(CURLE_OUT_OF_MEMORY));
      headers.release();
      headers.reset(more);
    }
    Check(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get()));
    Check(curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(APost->Body->size())));
    Check(curl_easy_setopt(c, CURLOPT_POSTFIELDS, APost->Body->data()));
    Check(curl_easy_setopt(c, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302)));
  }
  char detail[CURL_ERROR_SIZE] = "";
  Check(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail));
  const CURLcode rc = curl_easy_perform(c);
  if (t.tooLarge)
    throw EIdSocketError(Format(u"Odpověď serveru je větší než %d bajtů.", {static_cast<int64_t>(MaxResponseSize)}));
  if (rc != CURLE_OK) {
    // A proxy that refuses the tunnel to an https server answers that
    // itself; the library then reports only a broken connection, and a user
    // whose proxy password is wrong would never learn it.
    long connectCode = 0;
    if (!proxy.empty() && curl_easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connectCode) == CURLE_OK && connectCode >= 400)
      throw EIdSocketError(Format(u"Proxy server odpověděl chybou HTTP %d.", {static_cast<int>(connectCode)}));
    throw EIdSocketError(FailureText(rc, detail, !proxy.empty()));
  }
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  const char* type = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) fResponseContentType = UTF8ToString(type);
  fResponseCode = static_cast<int>(code);
  fResponseText = UTF8ToString(t.statusLine);
  if (fResponseCode >= 400 &&
      std::find(AIgnoreReplies.begin(), AIgnoreReplies.end(), static_cast<int16_t>(fResponseCode)) == AIgnoreReplies.end())
    throw EIdHTTPProtocolException(fResponseCode, Format(u"Server odpověděl chybou HTTP %d.", {fResponseCode}));
}
