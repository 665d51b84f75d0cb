// The user's settings store reads back every value as it was written,
// whatever its name and text hold: the characters that mark a key line, end
// a name or break a line.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Registry.h"
#include "TestSupport.h"

TEST(Registry, EveryStoredValueReadsBackAsWritten) {
  char tmpl[] = "/tmp/olvar-registry-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  TRegistry::SetFolder(UTF8ToString(dir + "/settings"));
  const std::pair<const char16_t*, const char16_t*> values[] = {
      {u"[a", u"b]"},          {u"[K]", u""},           {u"a=b", u"c=d"},   {u"=", u"="},
      {u"back\\slash\\", u"\\"}, {u"line\nbreak\r", u"x\r\ny"}, {u"", u"empty name"}, {u"after", u"the others"},
  };
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Olvar\\K", true));
    for (const auto& [name, value] : values) reg.WriteString(name, value);
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Olvar\\Other", true));
    reg.WriteString(u"x", u"1");
  }
  // A fresh reader takes the file as stored.
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Olvar\\K", false));
  for (const auto& [name, value] : values) {
    EXPECT_TRUE(reg.ValueExists(name)) << S8(name);
    EXPECT_EQ(S8(reg.ReadString(name)), S8(value)) << S8(name);
  }
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Olvar\\K\\a=b"));
  EXPECT_FALSE(reg.KeyExists(u"[a=b]"));
  ASSERT_TRUE(reg.OpenKey(u"\\Software\\Olvar\\Other", false));
  EXPECT_EQ(S8(reg.ReadString(u"x")), "1");
  TRegistry::SetFolder(u"");
  std::filesystem::remove_all(dir);
}
