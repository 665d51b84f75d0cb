/*
 * Holds one process-wide set of proxy settings, filled from the configuration file at
 * initialization and reset to defaults at finalization. ZvHttpProxyConfig returns a reference to
 * that set, so a later load changes what its holders see.
 */
#include "uObjects.h"

#include <sys/stat.h>

namespace {

TZvHttpProxyConfig& Config() {
  // Built at the first call, so it does not depend on the order in which static objects are set
  // up.
  static TZvHttpProxyConfig config;
  return config;
}

}  // namespace

const TZvHttpProxyConfig& ZvHttpProxyConfig() { return Config(); }

TZvHttpProxyConfig ZvReadHttpProxyConfig(const TZvMemIniFile& AReader) {
  TZvHttpProxyConfig c;
  if (!AReader.SectionExists(u"Client") || !AReader.SectionExists(u"Server")) return c;
  static constexpr StringView section = u"HttpProxy";
  c.ProxyServer = AReader.ReadString(section, u"ProxyServer", u"");
  c.ProxyPort = AReader.ReadInteger(section, u"ProxyPort", 0);
  c.ProxyUser = AReader.ReadString(section, u"ProxyUser", u"");
  // A scrambled password ("ProxyPasswordType" 1) needs the settings'
  // descrambler; until it is there such a password reads as empty.
  if (AReader.ReadInteger(section, u"ProxyPasswordType", 0) != 1)
    c.ProxyPassword = AReader.ReadString(section, u"ProxyPassword", u"");
  c.AllowUseIndividualProxy = AReader.ReadBool(section, u"AllowUseIndividualProxy", true);
  return c;
}

void ZvLoadHttpProxyConfig() {
  UnicodeString path = CFxZelvoCfg::Folder() + SZvZelvoCfgFileName;
  struct stat st {};
  if (path.empty() || stat(StringToUTF8(path).c_str(), &st) != 0) {
    // A missing file resets the set, so values of an earlier load do not linger.
    Config() = {};
    return;
  }
  // The file is read completely before the assignment; if reading throws, the previous values
  // stay.
  Config() = ZvReadHttpProxyConfig(TZvMemIniFile(path));
}

void uObjectsInitialization() { ZvLoadHttpProxyConfig(); }
void uObjectsFinalization() { Config() = {}; }
