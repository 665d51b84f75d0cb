// A host's numeric locale for the duration of a test: the process's
// LC_NUMERIC set to Czech, which writes and reads "1,5", as a host that lets
// its desktop toolkit take the user's language has it. The locale is built
// from the system's sources into a folder of its own (this machine need not
// have it generated); where it cannot be built the test is skipped, saying so.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileSupport.h"

class TCzechNumericLocale {
 public:
  TCzechNumericLocale() {
    static const std::string folder = Build();
    if (folder.empty()) return;
    ::setenv("LOCPATH", folder.c_str(), 1);
    FActive = std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
  }
  ~TCzechNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  TCzechNumericLocale(const TCzechNumericLocale&) = delete;
  TCzechNumericLocale& operator=(const TCzechNumericLocale&) = delete;
  // The locale holds and the C library really writes a decimal comma.
  bool Active() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    return FActive && std::string(buf) == "1,5";
  }

 private:
  static std::string Build() {
    static TTempFolder dir("olvar-locale");
    const std::string out = dir.Path() + "cs_CZ.UTF-8";
    const std::string cmd = "localedef -i cs_CZ -f UTF-8 '" + out + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? dir.Path() : std::string();
  }
  bool FActive = false;
};

#define SKIP_UNLESS_CZECH_NUMBERS(l) \
  if (!(l).Active()) GTEST_SKIP() << "no Czech locale could be built here (localedef, package locales)"
