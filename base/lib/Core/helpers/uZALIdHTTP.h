// The framework's HTTP client over libcurl.
//
// Only http and https are spoken, on redirects too (any other scheme,
// "file:" among them, is refused), and a request begun on https is
// redirected only to https; server certificates are verified on https;
// connecting and the whole transfer are bounded in time, the body in size. The proxy
// comes only from ProxyParams (never from the environment): an empty
// server means a direct connection. Credentials never go into messages.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "Classes.h"

// The address without a user name and password written in front of its
// host, for a log or a message.
UnicodeString ZvURLWithoutCredentials(const UnicodeString& AURL);

// A reply with an error code (400 and above) that the caller did not list.
class EIdHTTPProtocolException : public Exception {
 public:
  EIdHTTPProtocolException(int AErrorCode, UnicodeString AMessage)
      : Exception(std::move(AMessage)), FErrorCode(AErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};
// No reply at all: the connection failed, timed out or the URL was refused,
// or a proxy would not open the tunnel to an https server (its code said).
ZRL_DECLARE_EXCEPTION(EIdSocketError, Exception);

struct TIdProxyConnectionInfo {
  UnicodeString ProxyServer;  // empty: no proxy
  int ProxyPort = 0;
  bool BasicAuthentication = false;
  UnicodeString ProxyUsername;
  UnicodeString ProxyPassword;
};

class TZALIdHTTP : public TObject {
 public:
  TZALIdHTTP() = default;
  TZALIdHTTP(const TZALIdHTTP&) = delete;
  TZALIdHTTP& operator=(const TZALIdHTTP&) = delete;

  TIdProxyConnectionInfo& ProxyParams() { return fProxyParams; }
  const TIdProxyConnectionInfo& ProxyParams() const { return fProxyParams; }
  // Milliseconds.
  int ConnectTimeout = 30000;
  int ReadTimeout = 120000;
  // Redirects are followed (http and https only) up to this many.
  int RedirectMaximum = 10;
  // A body larger than this many bytes ends the transfer with
  // EIdSocketError; 0: no bound (a caller's explicit choice).
  static constexpr int64_t DefaultMaxResponseSize = 64ll << 20;
  int64_t MaxResponseSize = DefaultMaxResponseSize;
  // The certificates of the authorities a server's certificate must lead
  // to (a PEM file), in place of the system's; empty: the system's.
  UnicodeString CertificateAuthorityFile;

  // A HEAD request; a reply code of 400 or above raises
  // EIdHTTPProtocolException unless it is one of AIgnoreReplies.
  void Head(const UnicodeString& AURL);
  void Head(const UnicodeString& AURL, std::initializer_list<int16_t> AIgnoreReplies);
  // A GET request; the body goes to AResponse.
  void Get(const UnicodeString& AURL, TStream& AResponse);
  void Get(const UnicodeString& AURL, TStream& AResponse, std::initializer_list<int16_t> AIgnoreReplies);

  // A POST request of ABody with its content type and further headers
  // (name and value; a value holding a line break is refused); the reply's
  // body goes to AResponse. A redirect by 301 or 302 repeats the POST.
  using THeaders = std::vector<std::pair<UnicodeString, UnicodeString>>;
  void Post(const UnicodeString& AURL, const TBytes& ABody, const UnicodeString& AContentType, const THeaders& AHeaders,
            TStream& AResponse, std::initializer_list<int16_t> AIgnoreReplies);

  // Of the last request.
  int ResponseCode() const { return fResponseCode; }
  const UnicodeString& ResponseText() const { return fResponseText; }
  // The reply's Content-Type header as sent (empty without one).
  const UnicodeString& ResponseContentType() const { return fResponseContentType; }

 private:
  struct TPost {
    const TBytes* Body;
    const UnicodeString* ContentType;
    const THeaders* Headers;
  };
  void DoRequest(bool AHead, const UnicodeString& AURL, TStream* AResponse,
                 std::initializer_list<int16_t> AIgnoreReplies, const TPost* APost = nullptr);

  TIdProxyConnectionInfo fProxyParams;
  int fResponseCode = 0;
  UnicodeString fResponseText;
  UnicodeString fResponseContentType;
};
