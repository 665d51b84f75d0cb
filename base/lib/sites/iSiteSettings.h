// Settings of the site services that the product ships with: the hotline
// numbers, the support e-mail addresses, the help-desk portal and the help
// site, and the privilege that allows sending exported script packages.
// Tests put their own values in place.
#pragma once

#include <vector>

#include "System.h"

struct TZvSiteSettings {
  // Main (Czech) hotline, the second hotline (other editions; Slovak edition 10)
  // and the Slovak hotline.
  UnicodeString HotlineMain = u"+420 544 100 100";
  UnicodeString HotlineSecond = u"+420 544 100 200";
  UnicodeString HotlineSlovak = u"+421 2 5010 0100";
  // Where scripting inventories go: Czech and Slovak, Swiss.
  UnicodeString SupportEmail = u"skripty@podpora.kvor.example";
  UnicodeString SupportEmailSwiss = u"scripting@support.kvor.example";
  // The help-desk portal's base address (https only) and the hosts it may
  // be on: "CustomerPortalURLSubstitution" must name one of them.
  UnicodeString PortalBaseURL = u"https://podpora.kvor.example/portal";
  std::vector<UnicodeString> PortalHosts = {u"podpora.kvor.example"};
  // The help site's base address (ends with "/").
  UnicodeString HelpSiteBaseURL = u"https://napoveda.kvor.example/";
  // The privilege that allows sending exported script packages (packed GUID).
  UnicodeString SendScriptPackagesPrivilege = u"{5E0B7D21-8C4A-4F3E-9A61-2D7C40B8E913}";
};

// The settings in force; a test changes them and puts them back.
TZvSiteSettings& ZvSiteSettings();
