/*
 * Loads shared libraries and checks the error text each attempt leaves behind. Two loads fail in
 * different ways, then one succeeds, and its handle serves the symbol lookups and the release.
 */
#include <unistd.h>

#include <cstdio>

#include "TestSupport.h"
#include "iZRLDllFunc.h"

namespace {

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ZRLDllFunc, LoadErrorsAndRecovery) {
  EXPECT_EQ(ZRLDllFunc::LoadLibrary(u"/nonexistent/libnothing.so"), 0u);
  std::string err = S8(ZRLDllFunc::GetLoadErrorString());
  EXPECT_TRUE(EndsWith(err, "(err.code 126)")) << err;
  EXPECT_NE(err.find("libnothing.so"), std::string::npos) << err;

  // A file that is there but is no library.
  char name[] = "/tmp/olvar_notlib_XXXXXX";
  // mkstemp writes the real name over the X's, so the array must be writable.
  int fd = mkstemp(name);
  ASSERT_GE(write(fd, "text", 4), 0);
  close(fd);
  EXPECT_EQ(ZRLDllFunc::LoadLibrary(U16(name)), 0u);
  err = S8(ZRLDllFunc::GetLoadErrorString());
  EXPECT_TRUE(EndsWith(err, "(err.code 193)")) << err;
  std::remove(name);

  HMODULE h = ZRLDllFunc::LoadLibrary(u"libpcre2-16.so.0");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(S8(ZRLDllFunc::GetLoadErrorString()), "");  // a successful load clears the text
  EXPECT_NE(ZRLDllFunc::GetProcAddress(h, u"pcre2_compile_16"), nullptr);
  EXPECT_EQ(ZRLDllFunc::GetProcAddress(h, u"no_such_export"), nullptr);
  EXPECT_TRUE(ZRLDllFunc::FreeLibrary(h));
  EXPECT_FALSE(ZRLDllFunc::FreeLibrary(0));
}

}  // namespace
