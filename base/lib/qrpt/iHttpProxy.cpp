/*
 * Writes proxy settings straight into the client's own parameters; the short overload passes the
 * process configuration through the long one, so both treat a blank user alike.
 */
#include "iHttpProxy.h"

#include "uCoreFunc.h"
#include "uObjects.h"

void CFxHttpProxy::HttpProxyEx(TZALIdHTTP* AHttp, const UnicodeString& AProxyServer, int AProxyPort,
                               const UnicodeString& AProxyUser, const UnicodeString& AProxyPassword) {
  ZRL_ASSERT(AHttp);
  TIdProxyConnectionInfo& p = AHttp->ProxyParams();
  p.ProxyServer = AProxyServer;
  p.ProxyPort = AProxyPort;
  // Clearing the old name and password matters for a client that used a login before.
  if (ZvIsBlank(AProxyUser)) {
    p.BasicAuthentication = false;
    p.ProxyUsername.clear();
    p.ProxyPassword.clear();
  } else {
    p.BasicAuthentication = true;
    p.ProxyUsername = AProxyUser;
    p.ProxyPassword = AProxyPassword;
  }
}

void CFxHttpProxy::HttpProxyEx(TZALIdHTTP* AHttp) {
  ZRL_ASSERT(AHttp);
  const TZvHttpProxyConfig& c = ZvHttpProxyConfig();
  HttpProxyEx(AHttp, c.ProxyServer, c.ProxyPort, c.ProxyUser, c.ProxyPassword);
}
