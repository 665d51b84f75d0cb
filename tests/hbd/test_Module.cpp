// The built module, loaded as the host loads it, and the host tool.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include <olvar/hbd.h>

#include "ChildProcess.h"
#include "FileSupport.h"
#include "HBDTestDriver.h"
#include "TestSupport.h"
#include "VirtualDisplay.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uZipFile.h"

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

std::string RunShell(const std::string& cmd, int& rc) {
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  rc = WEXITSTATUS(pclose(p));
  return out;
}

std::string RunHost(const std::string& args, int& rc) {
  return RunShell(OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd " + args + " 2>&1", rc);
}

// Closes each error box ("Chyba") of the run with Enter as it is shown;
// ABoxed tells whether there was one.
void CloseErrorBoxesWithEnter(TZvVirtualDisplay& ADisplay, bool& ABoxed) {
  ADisplay.ActWhenShown("^Chyba$", [&ADisplay, &ABoxed] {
    for (int i = 0; i < 5; ++i) {
      if (ADisplay.Xdotool({"search", "--onlyvisible", "--name", "^Chyba$", "windowfocus"}) != 0) break;
      ABoxed = true;
      ADisplay.Xdotool({"key", "--delay", "200", "Return"});
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
  });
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
  // Called through its own declared type: a sanitizer checks the type of
  // every call through a pointer.
  Fn<decltype(&::GetDriverID)>("GetDriverID")(reinterpret_cast<OlvarGUID*>(&g));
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
  // The XML parser's reason in the module's language, never its English.
  EXPECT_EQ(S8(HBDParamStr(*after, HBDKey::ErrorMessage_NV, u"")),
            "Při exportu platebního příkazu došlo k chybě:\r\nChyba XML na řádku 1, sloupec 8: dokument je prázdný "
            "nebo nečekaně končí.");
  EXPECT_EQ(S8(HBDParamStr(*after, HBDKey::Result_State, u"")), "N");

  // The settings dialog opens in the module and, with nobody to confirm
  // it, leaves the settings byte for byte.
  const int32_t edited = Fn<int32_t (*)()>("EditProperties")();
  TBytes again(static_cast<size_t>(size()));
  data(again.data(), int32_t(again.size()));
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(again, blob);
}

// A host whose user-interface thread is not the first thread of its
// process: the settings dialog and the boxes of a visible run are answered
// on the thread that called, as where nobody sees them. Handed to the
// first thread, which runs no loop of the module's while the host waits,
// every one of them waited for ever.
TEST_F(HBDModule, AnswersOnAHostThreadOtherThanTheFirst) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the thread checker starts no thread in a child forked from a process with threads";
#endif
  auto init = Fn<int32_t (*)(const uint8_t*, int32_t)>("InitDriverProperties");
  auto size = Fn<int32_t (*)()>("GetPropertiesSize");
  auto data = Fn<int32_t (*)(uint8_t*, int32_t)>("GetPropertiesData");
  auto edit = Fn<int32_t (*)()>("EditProperties");
  auto extra = Fn<int32_t (*)(const char16_t*, const char16_t*)>("SetExtraProperty");
  auto send = Fn<int32_t (*)(const uint8_t*, int32_t)>("SendPaymentOrder");
  auto receive = Fn<int32_t (*)()>("ReceiveBankStatement");
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::Bank, 35);
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  const auto blob = [&] {
    TBytes b(static_cast<size_t>(size()));
    data(b.data(), int32_t(b.size()));
    return b;
  };
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int status = ZvRunInChildProcess([&] {
    std::string said;
    std::promise<void> done;
    std::future<void> answered = done.get_future();
    std::thread host([&] {
      said += "init " + std::to_string(init(ms.Memory(), int32_t(ms.Size())));
      const TBytes before = blob();
      said += ", edit " + std::to_string(edit()) + (blob() == before ? " kept" : " changed");
      extra(u"RunVisual", u"A");
      const std::string order = "<x/>";
      said += ", send " + std::to_string(send(reinterpret_cast<const uint8_t*>(order.data()), int32_t(order.size())));
      const TBytes after = blob();
      THBDParamsPtr back = HBDNewParams();
      TMemoryStream in(after);
      HBDLoadParams(*back, in);
      said += ": " + S8(HBDParamStr(*back, HBDKey::ErrorMessage_NV, u"")) + " [" +
              S8(HBDParamStr(*back, HBDKey::Result_State, u"")) + "]";
      said += ", receive " + std::to_string(receive());
      done.set_value();
    });
    if (answered.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      said += " ... no answer";
      [[maybe_unused]] const ssize_t n = write(fds[1], said.data(), said.size());
      _exit(2);
    }
    host.join();
    return write(fds[1], said.data(), said.size()) == ssize_t(said.size());
  });
  close(fds[1]);
  std::string said;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) said.append(buf, size_t(n));
  close(fds[0]);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said,
            "init 1, edit 1 kept, send 0: Dokument platebního příkazu má kořenový element \"x\" bez prvku Rows, "
            "očekává se PaymentOrder.\r\nPlatební příkaz nelze vyexportovat. [N], receive 0");
}

// A host that errs and calls from two threads at once: the later call
// waits until the first has answered. Before, a run-time property set while
// a receive ran changed the file that receive read, and a receive replacing
// the answer while another thread copied it read freed memory.
TEST_F(HBDModule, CallsFromTwoThreadsAtOnceWaitForEachOther) {
  auto init = Fn<int32_t (*)(const uint8_t*, int32_t)>("InitDriverProperties");
  auto size = Fn<int32_t (*)()>("GetPropertiesSize");
  auto data = Fn<int32_t (*)(uint8_t*, int32_t)>("GetPropertiesData");
  auto extra = Fn<int32_t (*)(const char16_t*, const char16_t*)>("SetExtraProperty");
  auto receive = Fn<int32_t (*)()>("ReceiveBankStatement");
  TTempFolder dir("olvar-two-threads");
  // The program run before the import says it has started, then takes its
  // time: the receive is surely under way when the other thread calls.
  const std::string started = dir.Path() + "started", before = dir.Path() + "before.sh";
  ASSERT_TRUE(WriteFileBytes(before, "#!/bin/sh\n: > \"" + started + "\"\nsleep 2\n"));
  ASSERT_EQ(chmod(before.c_str(), 0700), 0);
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::Bank, 35);
  HBDSetParamStr(*p, HBDKey::RunBeforeImport, U16(before));
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  ASSERT_EQ(init(ms.Memory(), int32_t(ms.Size())), 1);
  const UnicodeString statement = u"" OLVAR_SOURCE_DIR "/examples/statement-tatra.sta";
  extra(u"RunVisual", u"N");
  extra(u"ImportFile", statement.c_str());
  int32_t received = -1;
  std::thread first([&] { received = receive(); });
  for (int i = 0; i < 2000 && !std::filesystem::exists(started); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(started));
  extra(u"ImportFile", U16(dir.Path() + "other.sta").c_str());
  first.join();
  EXPECT_GT(received, 0);
  TBytes blob(static_cast<size_t>(size()));
  data(blob.data(), int32_t(blob.size()));
  THBDParamsPtr back = HBDNewParams();
  TMemoryStream in(blob);
  HBDLoadParams(*back, in);
  EXPECT_EQ(HBDParamStr(*back, HBDKey::StatementFileName, u""), statement);
  EXPECT_EQ(S8(HBDParamStr(*back, HBDKey::ErrorMessage_NV, u"")), "");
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
  out = RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=2 SEPAExportFileExt=XML ExportPath=" + dir +
                    " ImportFileExt=STA",
                rc);
  ASSERT_EQ(rc, 0) << out;

  out = RunHost(settings + "--prop ExportPath=" + dir + " send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("written: "), std::string::npos) << out;
  EXPECT_NE(out.find("Byl vytvořen soubor s platebními příkazy"), std::string::npos) << out;

  out = RunHost(settings + "--prop ImportFile=" OLVAR_SOURCE_DIR "/examples/statement-tatra.sta receive " + dir +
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

#ifdef OLVAR_LAZY_BIND
// The libraries of painting, text layout, pictures, the network, zip files,
// SQLite, barcodes, cryptography and ICU are bound at their first call: loading
// the module and a driver's send and receive map none of them (the dynamic loader lists
// every object it maps). The settings dialog, which paints, is driven
// through the late bindings in ExportsThroughDlopen.
TEST(HBDHostTool, DriverCallsMapNoHeavyLibrary) {
  const std::string dir = MakeTempDir();
  const std::string settings = "--settings " + dir + "s.blob ";
  const std::string traced = "LD_DEBUG=files " OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd ";
  int rc = 0;
  std::string out = RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=2 SEPAExportFileExt=XML ExportPath=" +
                                dir + " ImportFileExt=STA",
                            rc);
  ASSERT_EQ(rc, 0) << out;
  std::string trace = RunShell(traced + "info 2>&1", rc);
  ASSERT_NE(trace.find("file=" OLVAR_BINARY_DIR "/Olvar.hbd"), std::string::npos) << trace;
  // ICU (collation, case mapping, normalization) waits for a call that
  // compares or converts texts, the expression library for a match, the
  // ANSI code page's tables (the C library's converter of code page 1250)
  // for a text in that code page: the load and the driver's name need none
  // of them (objects holding an expression are made at the start).
  for (const char* lib : {"libicuuc.so", "libicui18n.so", "libicudata.so", "libpcre2-16.so"})
    EXPECT_EQ(trace.find(std::string("file=") + lib), std::string::npos) << lib;
  EXPECT_EQ(trace.find("/gconv/CP1250.so"), std::string::npos) << trace;
  trace += RunShell(traced + settings + "send " OLVAR_SOURCE_DIR "/examples/order.xml 2>&1", rc);
  EXPECT_EQ(rc, 0) << trace;
  trace += RunShell(traced + settings + "--prop ImportFile=" OLVAR_SOURCE_DIR "/examples/statement-tatra.sta receive " +
                        dir + "st.xml 2>&1",
                    rc);
  EXPECT_EQ(rc, 0) << trace;
  for (const char* lib : {"libcairo.so", "libpango", "libfontconfig.so", "libfreetype.so", "libharfbuzz.so",
                          "libglib-2.0.so", "libpng16.so", "libjpeg.so", "libgif.so", "libcurl.so", "libzip.so",
                          "libsqlite3.so", "libzint.so", "libcrypto.so", "libnettle.so"})
    EXPECT_EQ(trace.find(std::string("file=") + lib), std::string::npos) << lib;
  RemoveTree(dir);
}
#endif

// The tool as a newcomer meets it: help, the module beside the tool, a
// failure that does not stick to later calls, a key the driver does not know.
TEST(HBDHostTool, AsAUserMeetsIt) {
  int rc = 0;
  std::string out = RunShell(OLVAR_BINARY_DIR "/hbd-host --help 2>/dev/null", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out.rfind("usage: hbd-host", 0), 0u) << out;
  for (const char* wrong : {"", "bogus", "send", "--bogus info", "info extra"}) {
    out = RunShell(std::string(OLVAR_BINARY_DIR "/hbd-host ") + wrong + " 2>&1 >/dev/null", rc);
    EXPECT_EQ(rc, 2) << wrong;
    EXPECT_NE(out.find("usage: hbd-host"), std::string::npos) << wrong << ": " << out;
  }
  // From another folder, without --module.
  out = RunShell("cd / && " OLVAR_BINARY_DIR "/hbd-host info 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("DriverName: MultiCash"), std::string::npos) << out;

  const std::string dir = MakeTempDir();
  const std::string settings = "--settings " + dir + "s.blob ";
  out = RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=2 SEPAExportFileExt=XML StatementZiped=N ExportPath=" +
                    dir,
                rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("warning: the driver knows no key 'StatementZiped'; nearest: ZvHBDStatementZipped"),
            std::string::npos)
      << out;
  // A key the driver reads only behind its gate is named with the gate.
  struct Gated {
    const char* args;
    const char* warning;  // nullptr: none
  } gated[] = {
      {"ImportEncoding=1", "warning: ImportEncoding does nothing without SupportEncoding=A"},
      {"ExportEncoding=1 SupportEncoding=N", "warning: ExportEncoding does nothing without SupportEncoding=A"},
      {"DefaultImportFileName=v.sta",
       "warning: DefaultImportFileName does nothing without SupportDefaultImportFileName=A"},
      {"SupportEncoding=A ImportEncoding=1", nullptr},
      {"ExportEncoding=1", nullptr},  // the gate stored before
  };
  for (const Gated& g : gated) {
    out = RunHost("--settings " + dir + "gated.blob set " + g.args, rc);
    EXPECT_EQ(rc, 0) << out;
    // The one warning, or none.
    EXPECT_EQ(out.find("warning"), g.warning ? out.find(g.warning) : std::string::npos) << g.args << "\n" << out;
    EXPECT_EQ(out.find(g.warning ? g.warning : "warning") != std::string::npos, g.warning != nullptr) << out;
  }
  // A failed send, then one that works: the second is not failed by the first.
  out = RunHost(settings + "--prop ExportPath=" + dir + "missing send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("ErrorMessage_NV:\n"), std::string::npos) << out;
  EXPECT_EQ(ReadText(dir + "s.blob").find("Result_State"), std::string::npos);
  out = RunHost(settings + "--prop ExportPath=" + dir + " send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("Result_State"), std::string::npos) << out;
  EXPECT_EQ(out.find("ErrorMessage_NV"), std::string::npos) << out;
  EXPECT_NE(out.find("Message:\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nByl vytvořen soubor s platebními příkazy"), std::string::npos) << out;
  RemoveTree(dir);
}

// The tool on a desktop (a virtual X display of the test's own, answered
// by the real keyboard): "edit" shows the settings dialog as a window and
// leaves the file as it was when nothing is changed; "--visible" shows a
// failed send's box, which Enter closes.
TEST(HBDHostTool, OnADesktopTheDialogAndTheBoxesAreWindows) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the desktop library and the display's client libraries are not built for the thread checker";
#endif
  TZvVirtualDisplay display;
  OLVAR_REQUIRE_DISPLAY(display);
  const std::string dir = MakeTempDir();
  const std::string settings = "--settings " + dir + "s.blob ";
  int rc = 0;
  std::string out = RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=0 ExportPath=" + dir, rc);
  ASSERT_EQ(rc, 0) << out;
  const std::string before = ReadText(dir + "s.blob");
  const std::string title = TZvVirtualDisplay::TitlePattern("MultiCash - nastavení parametrů");
  // A window the keys missed must fail the test, not hold it: the tool
  // waiting on the desktop is stopped after a minute.
  auto onDesktop = [&](const std::string& AArgs) {
    return RunShell("timeout 60 " OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd " + AArgs +
                        " 2>&1",
                    rc);
  };
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(key);
    bool shown = false;
    display.ActWhenShown(title, [&] {
      shown = display.Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"}) == 0;
      display.Xdotool({"key", "--delay", "200", key});
    });
    out = onDesktop(settings + "edit");
    display.Join();
    EXPECT_TRUE(shown) << out;
    EXPECT_EQ(rc, 0) << out;
    if (std::string(key) == "Escape") {
      // Cancelled: the file as it was, byte for byte.
      EXPECT_NE(out.find("settings unchanged"), std::string::npos) << out;
      EXPECT_EQ(ReadText(dir + "s.blob"), before);
    } else {
      // Confirmed: the dialog's whole set is written, with what it showed.
      EXPECT_NE(out.find("settings written"), std::string::npos) << out;
      const std::string after = ReadText(dir + "s.blob");
      TMemoryStream ms;
      ms.WriteBuffer(after.data(), int64_t(after.size()));
      ms.SetPosition(0);
      THBDParamsPtr p = HBDNewParams();
      HBDLoadParams(*p, ms);
      EXPECT_EQ(HBDParamInt(*p, HBDKey::Bank, -1), 35);
      EXPECT_EQ(HBDParamInt(*p, HBDKey::Version, -1), 2);
      EXPECT_EQ(S8(HBDParamStr(*p, HBDKey::ExportPath, u"")), dir);
    }
  }
  // A visible send into a folder that is not there: its reason in a box
  // ("Chyba"), closed with Enter (each box the run shows).
  bool boxed = false;
  CloseErrorBoxesWithEnter(display, boxed);
  out = onDesktop(settings + "--visible --prop ExportPath=" + dir + "missing send " OLVAR_SOURCE_DIR "/examples/order.xml");
  display.Join();
  EXPECT_TRUE(boxed) << out;
  EXPECT_EQ(rc, 1) << out;
  RemoveTree(dir);
}

// A colour list beside the module that lacks a colour the settings dialog
// paints with: "edit" on a desktop does not open the dialog, it tells the
// user why in an error box, which Enter closes, and answers false.
// A desktop named that does not open (the Wayland socket of an ended
// session, say): the settings dialog and the boxes of a visible run are
// answered as where no display is reachable. They were shown on the
// desktop library's fallback, a screen nobody sees, and waited for ever.
TEST(HBDHostTool, ADesktopThatDoesNotOpenIsNone) {
  int rc = 0;
  const std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteFileBytes(dir + "x.xml", "<x/>"));
  const std::string host = "env -u DISPLAY WAYLAND_DISPLAY=olvar-no-such-wayland-display timeout 30 " OLVAR_BINARY_DIR
                           "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd --settings " +
                           dir + "s.blob ";
  std::string out = RunShell(host + "set Bank=35 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  out = RunShell(host + "edit 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("settings unchanged"), std::string::npos) << out;
  out = RunShell(host + "--visible send " + dir + "x.xml 2>&1", rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("ErrorMessage_NV:\nDokument platebního příkazu má kořenový element \"x\" bez prvku Rows"),
            std::string::npos)
      << out;
}

TEST(HBDHostTool, ADamagedColourListIsToldWhenTheSettingsAreOpened) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the desktop library and the display's client libraries are not built for the thread checker";
#endif
  TZvVirtualDisplay display;
  OLVAR_REQUIRE_DISPLAY(display);
  const std::string dir = MakeTempDir();
  std::filesystem::copy_file(OLVAR_BINARY_DIR "/Olvar.hbd", dir + "Olvar.hbd");
  for (const char* shared : {"fonts", "resources"})
    if (std::filesystem::exists(std::string(OLVAR_BINARY_DIR "/") + shared))
      std::filesystem::create_directory_symlink(std::string(OLVAR_BINARY_DIR "/") + shared, dir + shared);
  std::filesystem::create_directory(dir + "Styles");
  for (const char* name : {"KVOR_Brix.vsf", "KVOR_Brix.acl"})
    std::filesystem::copy_file(std::string(OLVAR_BINARY_DIR "/Styles/") + name, dir + "Styles/" + name);
  const std::string colours = ReadText(OLVAR_BINARY_DIR "/Styles/default.acl");
  WriteText(dir + "Styles/default.acl", colours.substr(0, colours.find("acl_EditBackEnabled")));
  WriteText(dir + "s.blob", "");
  bool boxed = false;
  CloseErrorBoxesWithEnter(display, boxed);
  int rc = 0;
  const std::string out = RunShell("timeout 60 " OLVAR_BINARY_DIR "/hbd-host --module " + dir + "Olvar.hbd --settings " +
                                       dir + "s.blob edit 2>&1",
                                   rc);
  display.Join();
  EXPECT_TRUE(boxed) << out;
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("EditProperties: false"), std::string::npos) << out;
  EXPECT_EQ(ReadText(dir + "s.blob"), "");
  RemoveTree(dir);
}

// A host that keeps a link to the module in a folder of its own (here one
// named in Czech): the module reads its styles and its pinned font set-up
// beside its real file, so the box of a failed visible send is painted with
// the fonts it ships, and nothing is missing for the font library to name.
TEST(HBDHostTool, LoadedThroughALinkReadsBesideItsRealFile) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the desktop library and the display's client libraries are not built for the thread checker";
#endif
  TZvVirtualDisplay display;
  OLVAR_REQUIRE_DISPLAY(display);
  const std::string dir = MakeTempDir(), linked = dir + "ovladač banky/";
  std::filesystem::create_directory(linked);
  ASSERT_EQ(symlink(OLVAR_BINARY_DIR "/Olvar.hbd", (linked + "Olvar.hbd").c_str()), 0);
  bool boxed = false;
  CloseErrorBoxesWithEnter(display, boxed);
  int rc = 0;
  const std::string out =
      RunShell("timeout 60 " OLVAR_BINARY_DIR "/hbd-host --module '" + linked + "Olvar.hbd' --visible --prop ExportPath=" +
                   dir + "missing send " OLVAR_SOURCE_DIR "/examples/order.xml 2>&1",
               rc);
  display.Join();
  EXPECT_TRUE(boxed) << out;
  EXPECT_EQ(rc, 1) << out;
  EXPECT_EQ(out.find("Fontconfig"), std::string::npos) << out;
  EXPECT_EQ(out.find("fonts.conf"), std::string::npos) << out;
  RemoveTree(dir);
}

// The main job leaves what it wrote in the folder it names, the order due
// next week rather than on a date a bank would refuse.
TEST(HBDHostTool, MainJobKeepsItsFilesAndDatesAhead) {
  int rc = 0;
  const std::string out = RunShell("bash " OLVAR_SOURCE_DIR "/examples/roundtrip.sh " OLVAR_BINARY_DIR " 2>&1", rc);
  ASSERT_EQ(rc, 0) << out;
  const std::string tag = "== files of this run (order, settings, export, import, statement XML): ";
  const size_t at = out.rfind(tag);
  ASSERT_NE(at, std::string::npos) << out;
  std::string dir = out.substr(at + tag.size());
  dir = dir.substr(0, dir.find('\n')) + "/";
  const std::vector<std::string> files = [&] {
    std::vector<std::string> r;
    for (const char* f : {"export", "import", "order.xml", "settings.blob", "statement-utf8.xml"})
      if (Exists(dir + f)) r.push_back(f);
    return r;
  }();
  EXPECT_EQ(files.size(), 5u) << dir;
  char due[16];
  const time_t week = time(nullptr) + 7 * 86400;
  strftime(due, sizeof due, "%Y%m%d", localtime(&week));
  EXPECT_NE(ReadText(dir + "order.xml").find(std::string("<DueDate>") + due + "</DueDate>"), std::string::npos);
  RemoveTree(dir);
}

// What a command-line user meets: which word is wrong, a settings file
// that is missing or is no blob, the system's reason, the version, and only
// this call's files listed.
TEST(HBDHostTool, SaysWhatIsWrong) {
  int rc = 0;
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"bogus", "hbd-host: unknown command 'bogus'"},
      {"info extra", "hbd-host: unexpected argument 'extra'"},
      {"receive a.xml --utf8 more", "hbd-host: unexpected argument 'more'"},
      {"send", "hbd-host: send needs ORDER.xml"},
  };
  for (const Case& c : cases) {
    const std::string out = RunShell(std::string(OLVAR_BINARY_DIR "/hbd-host ") + c.args + " 2>&1", rc);
    EXPECT_EQ(rc, 2) << c.args;
    EXPECT_EQ(out.rfind(std::string(c.says) + "\nusage: hbd-host", 0), 0u) << out;
  }
  std::string out = RunShell(OLVAR_BINARY_DIR "/hbd-host --version", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out.rfind("hbd-host ", 0), 0u) << out;

  const std::string dir = MakeTempDir();
  out = RunHost("--settings " + dir + "typo.blob send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 2);
  EXPECT_NE(out.find("hbd-host: cannot read " + dir + "typo.blob: No such file or directory"), std::string::npos) << out;
  EXPECT_FALSE(Exists(dir + "typo.blob"));
  WriteText(dir + "garbage.blob", "this is no blob");
  out = RunHost("--settings " + dir + "garbage.blob receive " + dir + "x.xml", rc);
  EXPECT_EQ(rc, 2);
  EXPECT_NE(out.find("hbd-host: " + dir + "garbage.blob is not a settings blob"), std::string::npos) << out;
  out = RunHost("send " + dir, rc);
  EXPECT_NE(out.find("hbd-host: cannot read " + dir + ": "), std::string::npos) << out;

  // A folder with an earlier run's file: only what this send wrote.
  const std::string settings = "--settings " + dir + "s.blob ";
  RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=2 SEPAExportFileExt=XML ExportPath=" + dir, rc);
  WriteText(dir + "earlier.SKI", "x");
  out = RunHost(settings + "send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("earlier.SKI"), std::string::npos) << out;
  size_t written = 0;
  for (size_t at = 0; (at = out.find("written: ", at)) != std::string::npos; ++at) ++written;
  EXPECT_EQ(written, 3u) << out;  // domestic, foreign, pain.001
  // A failed send lists nothing and answers false.
  out = RunHost(settings + "--prop FileOrderSEPA=0 send " OLVAR_SOURCE_DIR "/examples/order.xml", rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_EQ(out.find("written: "), std::string::npos) << out;
  EXPECT_NE(out.find("SendPaymentOrder: false"), std::string::npos) << out;
  RemoveTree(dir);
}

// The files hbd-host writes (the settings blob, the statement) are written
// whole through a side file of their own: a link planted under a side
// file's name beside them is never followed, nothing is left beside them,
// a new blob is the user's alone (it may hold passwords), and a replaced
// file keeps its mode.
TEST(HBDHostTool, WritesItsFilesWholeAndFollowsNoPlantedLink) {
  const std::string dir = MakeTempDir(), victim = dir + "victim.txt";
  WriteText(victim, "the victim's notes");
  for (const char* side : {"s.blob.tmp-hbd-host", "st.xml.tmp-hbd-host"})
    ASSERT_EQ(symlink(victim.c_str(), (dir + side).c_str()), 0);
  int rc = 0;
  const std::string settings = "--settings " + dir + "s.blob ";
  std::string out = RunHost(settings + "set Bank=35 Version=2 ExportPath=" + dir, rc);
  ASSERT_EQ(rc, 0) << out;
  struct stat st{};
  ASSERT_EQ(lstat((dir + "s.blob").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  chmod((dir + "s.blob").c_str(), 0640);
  out = RunHost(settings + "--prop ImportFile=" OLVAR_SOURCE_DIR "/examples/statement-tatra.sta receive " + dir +
                    "st.xml",
                rc);
  EXPECT_EQ(rc, 0) << out;
  ASSERT_EQ(lstat((dir + "s.blob").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // stored again by the receive, its mode kept
  ASSERT_EQ(lstat((dir + "st.xml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadText(victim), "the victim's notes");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"s.blob", "s.blob.tmp-hbd-host", "st.xml", "st.xml.tmp-hbd-host",
                                             "victim.txt"}));
  RemoveTree(dir);
}

// The blob hbd-host writes is the stream the module writes, byte for byte,
// and the one the guide shows in its annotated example.
TEST(HBDHostTool, WritesTheModulesStream) {
  const std::string dir = MakeTempDir();
  int rc = 0;
  const std::string out = RunHost("--settings " + dir + "s.blob set Bank=35 Version=2 ExportPath=/srv/out", rc);
  ASSERT_EQ(rc, 0) << out;
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::Bank, 35);
  HBDSetParamInt(*p, HBDKey::Version, 2);
  HBDSetParamStr(*p, HBDKey::ExportPath, u"/srv/out");
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  const std::string framework(reinterpret_cast<const char*>(ms.Memory()), size_t(ms.Size()));
  EXPECT_EQ(ReadText(dir + "s.blob"), framework);
  const unsigned char guide[] = {0x02, 0x01, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03,
                                 0x02, 0x04, 0x06, 0x04, 'B',  'a',  'n',  'k',  0x00, 0x02, 0x00, 0x02, 0x23,
                                 0x02, 0x04, 0x06, 0x07, 'V',  'e',  'r',  's',  'i',  'o',  'n',  0x00, 0x02, 0x00, 0x02, 0x02,
                                 0x02, 0x02, 0x06, 0x0A, 'E',  'x',  'p',  'o',  'r',  't',  'P',  'a',  't',  'h',  0x00, 0x02, 0x00,
                                 0x06, 0x08, '/',  's',  'r',  'v',  '/',  'o',  'u',  't'};
  EXPECT_EQ(framework, std::string(reinterpret_cast<const char*>(guide), sizeof guide));
  RemoveTree(dir);
}

// The virtual printers as the tool's user meets them: listed, added,
// changed with one default, refused when a value is wrong (the file left
// as it was), removed.
TEST(HBDHostTool, ListsAndConfiguresTheVirtualPrinters) {
  const std::string dir = ::testing::TempDir() + "olvar-printers-" + std::to_string(::getpid()) + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "jobs");
  const std::string file = dir + "printers.ini", tool = OLVAR_BINARY_DIR "/hbd-host --printers " + file + " ";
  int rc = 0;
  std::string out = RunShell(tool + "printers 2>&1", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "Olvar Virtual PDF (default, built in): 96 dpi, 794 x 1123 pixels, offsets 0, 0\n");
  out = RunShell(tool + "printer 'Štítky 300' Dpi=300 Width=1500 Height=600 Default=1 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  out = RunShell(tool + "printer Kancelář dpi=600 offsetx=50 OffsetY=50 Folder=" + dir + "jobs Default=1 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  out = RunShell(tool + "printers 2>&1", rc);
  EXPECT_EQ(out,
            "Štítky 300: 300 dpi, 1500 x 600 pixels, offsets 0, 0\n"
            "Kancelář (default): 600 dpi, 4961 x 7016 pixels, offsets 50, 50, jobs to " + dir + "jobs\n");
  const std::string written = ReadFile(file);
  struct Case {
    const char* args;
    const char* says;
  } wrong[] = {
      {"printer Kancelář Dpi=0", "hbd-host: 'Dpi' takes a number from 1 to 4800, got '0'"},
      {"printer Kancelář Width=12x", "hbd-host: 'Width' takes a number from 1 to 200000, got '12x'"},
      {"printer Kancelář Colour=1", "hbd-host: a printer knows no key 'Colour'; the keys: Driver, Port, Default, Dpi, "
                                    "Width, Height, OffsetX, OffsetY, Folder"},
      {"printer Kancelář Folder=/no/such/folder", "hbd-host: '/no/such/folder' is not a folder"},
      {"printer Nikdo --remove", ""},
  };
  for (const Case& c : wrong) {
    out = RunShell(tool + c.args + " 2>&1", rc);
    EXPECT_EQ(rc, 2) << c.args;
    if (*c.says) {
      EXPECT_EQ(out, std::string(c.says) + "\n");
    }
    EXPECT_EQ(ReadFile(file), written) << c.args;
  }
  out = RunShell(tool + "printer 'Štítky 300' --remove 2>&1", rc);
  EXPECT_EQ(rc, 0) << out;
  out = RunShell(tool + "printers 2>&1", rc);
  EXPECT_EQ(out, "Kancelář (default): 600 dpi, 4961 x 7016 pixels, offsets 50, 50, jobs to " + dir + "jobs\n");
  std::filesystem::remove_all(dir);
}

namespace {
// Runs the host tool with AFolder unwritable in a way that holds for root
// too: in a mount namespace of its own, which ends with the command, the
// folder is a read-only bind mount of itself (AFull false) or a full disk
// (AFull true); what the folder holds then is listed after "== left:".
// Without namespaces a non-root run takes the folder's mode for read-only;
// false when the fault cannot be had.
bool RunWithFaultyFolder(const std::string& AFolder, bool AFull, const std::string& AArgs, std::string& AOut,
                         int& ARc) {
  static const bool namespaces = [] {
    int rc = 0;
    RunShell("unshare -rm true 2>&1", rc);
    return rc == 0;
  }();
  const std::string host = OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd " + AArgs;
  if (namespaces) {
    const std::string fault =
        AFull ? "mount -t tmpfs -o size=16k tmpfs " + AFolder + " && (cat /dev/zero > " + AFolder + "/fill || true)"
              : "mount --bind " + AFolder + " " + AFolder + " && mount -o remount,bind,ro " + AFolder + " " + AFolder;
    AOut = RunShell("unshare -rm sh -c '" + fault + " 2>/dev/null && { " + host + "; rc=$?; echo \"== left:\"; ls -A " +
                        AFolder + "; exit $rc; }' 2>&1",
                    ARc);
    return true;
  }
  if (geteuid() == 0 || AFull) return false;
  chmod(AFolder.c_str(), 0555);
  AOut = RunShell(host + " 2>&1; rc=$?; echo \"== left:\"; ls -A " + AFolder + "; exit $rc", ARc);
  chmod(AFolder.c_str(), 0700);
  return true;
}
}  // namespace

// A mixed send whose MultiCash or SEPA folder is read-only, or whose
// MultiCash folder is full once the pain.001 file is written, leaves no
// file in either folder, says which file and why once, and claims no file
// as written; the next send, with both folders writable, starts the day's
// numbers afresh.
TEST(HBDHostTool, ASendThatCannotWriteEveryFileLeavesNone) {
  const std::string dir = MakeTempDir(), mc = dir + "mc", sepa = dir + "sepa";
  ASSERT_EQ(mkdir(mc.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(sepa.c_str(), 0700), 0);
  const std::string settings = "--settings " + dir + "s.blob ";
  int rc = 0;
  std::string out = RunHost(settings + "set Bank=35 Version=2 SEPAOrderMode=1 SEPAExportFileExt=XML ExportPath=" + mc +
                                " SEPAExportPath=" + sepa,
                            rc);
  ASSERT_EQ(rc, 0) << out;
  const std::string send = settings + "--prop RunVisual=N send " OLVAR_SOURCE_DIR "/examples/order.xml";
  auto today = [](const char* AFormat) {
    char b[32];
    const time_t now = time(nullptr);
    strftime(b, sizeof b, AFormat, localtime(&now));
    return std::string(b);
  };
  const std::string domestic = mc + "/" + today("%y_%m_%d_01.SKI"), pain = sepa + "/" + today("%y%m%d000.XML");
  struct Fault {
    const std::string& folder;
    bool full;
    std::string reason;
    std::string left;  // what the faulty folder holds afterwards
  } faults[] = {
      {mc, false, "Soubor " + domestic + " nelze vytvořit: Disk je jen pro čtení.", ""},
      {sepa, false, "Soubor " + pain + " nelze vytvořit: Disk je jen pro čtení.", ""},
      {mc, true, "Soubor " + domestic + " nelze zapsat: Na disku není volné místo.", "fill\n"},
      {sepa, true, "Soubor " + pain + " nelze zapsat: Na disku není volné místo.", "fill\n"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.folder + (f.full ? " full" : " read-only"));
    if (!RunWithFaultyFolder(f.folder, f.full, send, out, rc)) {
      std::printf("skipped: %s\n", "a read-only or full folder needs a mount namespace (root, or a full disk)");
      continue;
    }
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find(f.reason), std::string::npos) << out;
    EXPECT_EQ(out.find(" nelze "), out.rfind(" nelze ", out.find("\nPlatební příkaz nelze vyexportovat."))) << "said once\n"
                                                                                                   << out;
    EXPECT_NE(out.find(f.reason + "\nPlatební příkaz nelze vyexportovat.\nResult_State: N"), std::string::npos) << out;
    EXPECT_EQ(out.find("úspěšně vytvořen"), std::string::npos) << out;
    EXPECT_EQ(out.find("Byl vytvořen soubor"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.rfind("== left:\n") + 9), f.left) << out;
    EXPECT_TRUE(std::filesystem::is_empty(mc)) << out;
    EXPECT_TRUE(std::filesystem::is_empty(sepa)) << out;
  }
  out = RunHost(send, rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_TRUE(Exists(domestic)) << out;
  EXPECT_TRUE(Exists(pain)) << out;
  RemoveTree(dir);
}

// Two hosts receive the same fresh statement archive at once, twenty
// rounds: the one that unpacks second finds the same bytes under the
// entry's name, and both read the statement.
TEST(HBDHostTool, TwoHostsReceiveOneArchiveAtOnce) {
  const std::string dir = MakeTempDir(), in = dir + "in/";
  ASSERT_EQ(mkdir(in.c_str(), 0700), 0);
  {
    IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
    z->Open(U16(in + "vypis.zip"), zfomWrite);
    const std::string sta = ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta");
    TMemoryStream entry;
    entry.WriteBuffer(sta.data(), int64_t(sta.size()));
    entry.SetPosition(0);
    z->Add(entry, u"vypis.sta");
    z->Close();
  }
  int rc = 0;
  for (const char* host : {"a", "b"}) {
    const std::string out = RunHost("--settings " + dir + host + ".blob set Bank=35 ZvHBDStatementZipped=A ImportPath=" +
                                        in + " ImportFileExt=sta",
                                    rc);
    ASSERT_EQ(rc, 0) << out;
  }
  // Both hosts wait at one gate, then start together.
  const std::string gate = dir + "gate";
  auto receive = [&](const char* AHost) {
    return "until [ -e " + gate + " ]; do sleep 0.001; done; " OLVAR_BINARY_DIR "/hbd-host --module " OLVAR_BINARY_DIR "/Olvar.hbd --settings " + dir + AHost +
           ".blob --prop RunVisual=N --prop ImportFile=" + in + "vypis.zip receive " + dir + AHost + ".xml > " + dir +
           AHost + ".out 2>&1; echo " + AHost + "=$?";
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(in + "vypis.sta");
    std::filesystem::remove(gate);
    const std::string out =
        RunShell("{ (" + receive("a") + ") & (" + receive("b") + ") & sleep 0.05; touch " + gate + "; wait; } 2>&1", rc);
    EXPECT_NE(out.find("a=0"), std::string::npos) << out << ReadText(dir + "a.out");
    EXPECT_NE(out.find("b=0"), std::string::npos) << out << ReadText(dir + "b.out");
    EXPECT_EQ(ReadText(in + "vypis.sta"), ReadText(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(in), std::filesystem::directory_iterator()), 2);
  }
  RemoveTree(dir);
}
