// The built module, loaded as the host loads it, and the host tool.
#include <dlfcn.h>

#include <cstdio>

#include "HBDTestDriver.h"
#include "TestSupport.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

namespace {
class HBDModule : public ::testing::Test {
 protected:
  void* H = nullptr;
  template <class F>
  F Fn(const char* name) {
    F f = reinterpret_cast<F>(dlsym(H, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void SetUp() override {
    H = dlopen(OLVAR_BINARY_DIR "/Olvar.hbd", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(H, nullptr) << dlerror();
  }
  void TearDown() override {
    if (H) dlclose(H);
  }
};

std::string RunHost(const std::string& args, int& rc) {
  const std::string cmd = OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  rc = WEXITSTATUS(pclose(p));
  return out;
}
}  // namespace

TEST_F(HBDModule, ExportsThroughDlopen) {
  auto name = Fn<int32_t (*)(char16_t*, int32_t)>("GetDriverName");
  char16_t buf[10];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(name(buf, 18), 9);
  EXPECT_EQ(UnicodeString(buf, 9), u"MultiCash");
  EXPECT_EQ(buf[9], u'#');
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(name(buf, 16), 0);
  EXPECT_EQ(buf[0], u'#');

  TGUID g;
  Fn<void (*)(TGUID*)>("GetDriverID")(&g);
  EXPECT_EQ(g, (TGUID{0x0D1750A6, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}}));
  EXPECT_EQ(Fn<int32_t (*)()>("GetWhoIsWho")(), 37004);
  EXPECT_EQ(Fn<int32_t (*)()>("GetSupportedStructureID")(), 1);
  EXPECT_EQ(dlsym(H, "InitializeUnits"), nullptr);
  EXPECT_EQ(dlsym(H, "ZvHBDDriver"), nullptr);

  auto init = Fn<int32_t (*)(const uint8_t*, int32_t)>("InitDriverProperties");
  auto size = Fn<int32_t (*)()>("GetPropertiesSize");
  auto data = Fn<int32_t (*)(uint8_t*, int32_t)>("GetPropertiesData");
  EXPECT_EQ(init(nullptr, 0), 1);
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::SupportNonVisualExecution, 5);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  EXPECT_EQ(init(ms.Memory(), int32_t(ms.Size())), 1);
  const int32_t n = size();
  TBytes blob(static_cast<size_t>(n));
  EXPECT_EQ(data(blob.data(), n), n);
  EXPECT_EQ(data(blob.data(), n - 1), n - 1);
  THBDParamsPtr back = HBDNewParams();
  TMemoryStream in(blob);
  HBDLoadParams(*back, in);
  EXPECT_EQ(HBDParamInt(*back, HBDKey::SupportNonVisualExecution, 0), 11);

  const std::string bad = "<Order>";
  EXPECT_EQ(Fn<int32_t (*)(const uint8_t*, int32_t)>("SendPaymentOrder")(
                reinterpret_cast<const uint8_t*>(bad.data()), int32_t(bad.size())),
            0);
  blob.resize(size_t(size()));
  data(blob.data(), int32_t(blob.size()));
  THBDParamsPtr after = HBDNewParams();
  TMemoryStream in2(blob);
  HBDLoadParams(*after, in2);
  EXPECT_EQ(S8(HBDParamStr(*after, HBDKey::ErrorMessage_NV, u"")).rfind("Při exportu platebního příkazu došlo k chybě:\r\n", 0), 0u);
  EXPECT_EQ(S8(HBDParamStr(*after, HBDKey::Result_State, u"")), "N");
}

TEST(HBDHostTool, InfoSendReceive) {
  int rc = 0;
  std::string out = RunHost("info", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("DriverName: MultiCash"), std::string::npos) << out;
  EXPECT_NE(out.find("{0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}"), std::string::npos);
  EXPECT_NE(out.find("WhoIsWho: 37004"), std::string::npos);

  const std::string dir = MakeTempDir();
  const std::string settings = "--settings " + dir + "s.blob ";
  out = RunHost(settings + "set ExportPath=" + dir + " ImportFileExt=STA Version=x", rc);
  EXPECT_NE(rc, 0) << out;
  out = RunHost(settings + "set Bank=9 Version=2 ExportPath=" + dir + " ImportFileExt=STA", rc);
  ASSERT_EQ(rc, 0) << out;

  out = RunHost(settings + "--prop ExportPath=" + dir + " send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("written: "), std::string::npos) << out;
  EXPECT_NE(out.find("Byl vytvořen soubor s platebními příkazy"), std::string::npos) << out;

  out = RunHost(settings + "--prop ImportFile=" OLVAR_SOURCE_DIR "/examples/statement.sta receive " + dir +
                    "st.xml --utf8",
                rc);
  EXPECT_EQ(rc, 0) << out;
  const std::string xml = ReadText(dir + "st.xml");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("<Amount>1234.57</Amount>"), std::string::npos) << xml;

  out = RunHost(settings + "receive " + dir + "none.xml", rc);
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(Exists(dir + "none.xml"));
  out = RunHost("send /no/such/order.xml", rc);
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find("hbd-host: cannot read"), std::string::npos) << out;
  RemoveTree(dir);
}
