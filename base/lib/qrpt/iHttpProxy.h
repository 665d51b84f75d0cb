// Puts proxy settings on an HTTP client.
#pragma once

#include "uZALIdHTTP.h"

class CFxHttpProxy {
 public:
  CFxHttpProxy() = delete;
  // Server and port as given; with a blank user no credentials and no
  // basic authentication, otherwise basic authentication with the user
  // and the password.
  static void HttpProxyEx(TZALIdHTTP* AHttp, const UnicodeString& AProxyServer, int AProxyPort,
                          const UnicodeString& AProxyUser, const UnicodeString& AProxyPassword);
  // The same with the proxy configured for the process.
  static void HttpProxyEx(TZALIdHTTP* AHttp);
};
