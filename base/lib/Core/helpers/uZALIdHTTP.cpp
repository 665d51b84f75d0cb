#include "uZALIdHTTP.h"

#include <curl/curl.h>
#include <strings.h>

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

void Check(CURLcode rc) {
  if (rc != CURLE_OK) throw EIdSocketError(UTF8ToString(curl_easy_strerror(rc)));
}

}  // namespace

void TZALIdHTTP::Head(const UnicodeString& AURL) { DoRequest(true, AURL, nullptr, {}); }

void TZALIdHTTP::Head(const UnicodeString& AURL, std::initializer_list<int16_t> AIgnoreReplies) {
  DoRequest(true, AURL, nullptr, AIgnoreReplies);
}

void TZALIdHTTP::Get(const UnicodeString& AURL, TStream& AResponse) { DoRequest(false, AURL, &AResponse, {}); }

void TZALIdHTTP::Get(const UnicodeString& AURL, TStream& AResponse, std::initializer_list<int16_t> AIgnoreReplies) {
  DoRequest(false, AURL, &AResponse, AIgnoreReplies);
}

void TZALIdHTTP::DoRequest(bool AHead, const UnicodeString& AURL, TStream* AResponse,
                           std::initializer_list<int16_t> AIgnoreReplies) {
  GlobalInit();
  fResponseCode = 0;
  fResponseText.clear();
  fResponseContentType.clear();
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) throw EIdSocketError(u"HTTP client could not be created");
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
    if (fProxyParams.ProxyPort > 0) Check(curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(fProxyParams.ProxyPort)));
    if (fProxyParams.BasicAuthentication) {
      Check(curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)));
      Check(curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, user.c_str()));
      Check(curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, password.c_str()));
    }
  }

  const CURLcode rc = curl_easy_perform(c);
  if (t.tooLarge)
    throw EIdSocketError(u"The response is larger than " + IntToStr(static_cast<int64_t>(MaxResponseSize)) + u" bytes");
  Check(rc);
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  const char* type = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) fResponseContentType = UTF8ToString(type);
  fResponseCode = static_cast<int>(code);
  fResponseText = UTF8ToString(t.statusLine);
  if (fResponseCode >= 400 &&
      std::find(AIgnoreReplies.begin(), AIgnoreReplies.end(), static_cast<int16_t>(fResponseCode)) == AIgnoreReplies.end())
    throw EIdHTTPProtocolException(fResponseCode, fResponseText);
}
