// Process-wide values that the business structure reads from the
// configuration file "ZELVO.CFG" once at start-up: the HTTP proxy of
// section "HttpProxy".
#pragma once

#include "iZelvoCfg.h"

struct TZvHttpProxyConfig {
  UnicodeString ProxyServer;
  int ProxyPort = 0;
  UnicodeString ProxyUser;
  UnicodeString ProxyPassword;  // never logged
  bool AllowUseIndividualProxy = true;
};

// The values read at start-up (empty server, user and password and port 0
// when the file lacks either of the sections "Client" and "Server").
const TZvHttpProxyConfig& ZvHttpProxyConfig();
// The values as a reader gives them, by the rules above.
TZvHttpProxyConfig ZvReadHttpProxyConfig(const TZvMemIniFile& AReader);
// Reads the file of CFxZelvoCfg::Folder() again (start-up; tests).
void ZvLoadHttpProxyConfig();

void uObjectsInitialization();
void uObjectsFinalization();
