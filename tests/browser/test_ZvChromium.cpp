// The framework's browser control: network error texts, languages, the
// code page, the find dialog and the load-error log.
#include <gtest/gtest.h>

#include "BrowserSupport.h"
#include "TestSupport.h"
#include "iZALChromiumErrorMsg.h"
#include "Classes.h"
#include "Variants.h"
#include "uLogs.h"
#include "uMonitor.h"
#include "uPersistent.h"
#include "uZvChromium.h"
#include "uZvBrowserFindDialog.h"
#include "FileSupport.h"
#include "iScriptEngine.h"
#include "iZelvo.h"
#include "iZvObjects.h"
#include "uObjectHandles.h"

#include <sys/stat.h>

#include <algorithm>

// Exercises both ways a text is found: a listed code gives its own name, any other falls back to
// the group its number lies in. A name wins over the group, as -809 shows next to -807, which gets
// the resolver group. The group goes by magnitude, so the positive 250 still lands among the
// certificate errors. INT32_MIN is there because its magnitude does not fit in an int32_t, so
// negating it would overflow; the expected answer is the unknown text.
TEST(ChromiumErrors, KnownCodesByNameOthersByGroup) {
  struct {
    int code;
    const char16_t* text;
  } cases[] = {
      {-105, u"Chyba -105\r\n(Name Not Resolved)"},
      {-1, u"Chyba -1\r\n(Io Pending)"},
      {-31, u"Chyba -31\r\n(H/2 or QUIC required)"},
      {-809, u"Chyba -809\r\n(DNS Name HTTPS Only)"},
      {-550, u"Chyba -550\r\n(Unknown error)"},
      {-399, u"Chyba -399\r\n(Chyby HTTP)"},
      {0, u"Chyba 0\r\n(Systémové chyby)"},
      {-99, u"Chyba -99\r\n(Systémové chyby)"},
      {-128, u"Chyba -128\r\n(Chyby související s připojením)"},
      {250, u"Chyba 250\r\n(Chyby certifikátu)"},
      {-499, u"Chyba -499\r\n(Chyby mezipaměti)"},
      {-600, u"Chyba -600\r\n(Chyby FTP)"},
      {-799, u"Chyba -799\r\n(Chyby správce certifikátů)"},
      {-807, u"Chyba -807\r\n(Chyby resolveru DNS)"},
      {-900, u"Chyba -900\r\n(Unknown error)"},
      {INT32_MIN, u"Chyba -2147483648\r\n(Unknown error)"},
  };
  for (auto& c : cases) EXPECT_EQ(ZALChromiumErrorMsg::GetErrorText(c.code), c.text) << c.code;
  // Two codes that share one text. Cutting at the bracket drops the line with the number, which
  // has to differ, and leaves the texts to compare.
  const UnicodeString a = ZALChromiumErrorMsg::GetErrorText(-177), b = ZALChromiumErrorMsg::GetErrorText(-1478);
  EXPECT_EQ(a.substr(a.find(u'(')), u"(SSL Client Auth No Common Algorithms)");
  EXPECT_EQ(a.substr(a.find(u'(')), b.substr(b.find(u'(')));
}

// The language is matched without regard to case, and the header comes out in lower case: "SK"
// gives "sk, cs;q=0.9, en;q=0.8". Czech and Slovak are each other's near fallback at 0.9, English
// and German rank both at 0.1, and an unlisted or empty language gets plain "en".
TEST(ZvChromium, AcceptLanguageByUserLanguage) {
  struct {
    const char16_t* lang;
    const char16_t* header;
  } cases[] = {
      {u"cs", u"cs, sk;q=0.9, en;q=0.8"}, {u"SK", u"sk, cs;q=0.9, en;q=0.8"}, {u"en", u"en, cs;q=0.1, sk;q=0.1"},
      {u"de", u"de, cs;q=0.1, sk;q=0.1"}, {u"fr", u"en"},                     {u"", u"en"},
  };
  for (auto& c : cases) EXPECT_EQ(ZvChromiumAcceptLanguage(c.lang), c.header) << U8(c.lang);
  TZvChromium c;
  EXPECT_EQ(c.GetAcceptLanguage(), u"cs, sk;q=0.9, en;q=0.8");
  EXPECT_EQ(c.GetCodePage(), 1250);
  // The dialog comes back as its base type, so the cast proves the control made its own kind. It
  // is declared after the control and therefore destroyed before its owner.
  auto d = c.CreateFindDialog();
  EXPECT_NE(dynamic_cast<TZvChromiumFindDialog*>(d.get()), nullptr);
  EXPECT_EQ(d->Owner(), &c);
}

// The fake browsers have to exist before the control navigates, because the test raises the event
// through the browser that Last() then returns.
TEST(ZvChromium, LoadErrorIsLoggedWithoutQueryAndFragment) {
  TFakeBrowsers browsers;
  TZvCustomLog* http = ZvLogByName(u"HTTP");
  ASSERT_NE(http, nullptr);
  // The log is sent to memory at debug level and the monitor is emptied before the control exists,
  // so the summary read below holds what this control logged and nothing left by an earlier test.
  http->InitInternalLog();
  http->SetTargets(ltMemory);
  http->SetLevel(logDebug);
  ZvMonitorList().SetMaxLogCount(100);
  ZvMonitorList().Get().Clear();
  TZvChromium c;
  c.Navigate(u"https://x/p?t=1");
  browsers.Last().Events->doOnLoadError(true, -105, u"ERR_NAME_NOT_RESOLVED", u"https://x/p?t=1#frag");
  const std::string logged = S8(ZvMonitorList().Get().Summary());
  EXPECT_NE(logged.find("ERR_NAME_NOT_RESOLVED (code: -105) error occurred while loading https://x/p page"),
            std::string::npos)
      << logged;
  // Searches the whole summary, so an entry written by Navigate with the full address would fail
  // here too.
  EXPECT_EQ(logged.find("t=1"), std::string::npos) << logged;
  // Credentials in front of the host stay out of the log as well.
  ZvMonitorList().Get().Clear();
  // The address holds two @ signs. The first ends the credentials, the second belongs to the path,
  // so a cut at the last one would lose the host. The port and "/p@q" must survive.
  browsers.Last().Events->doOnLoadError(true, -102, u"ERR_CONNECTION_REFUSED", u"https://jan:tajn%C3%A9@x:8443/p@q");
  const std::string second = S8(ZvMonitorList().Get().Summary());
  EXPECT_NE(second.find("error occurred while loading https://x:8443/p@q page"), std::string::npos) << second;
  EXPECT_EQ(second.find("tajn"), std::string::npos) << second;
}

// The split is at the last dot, so "a.b.c" gives "a.b" and "c". Trailing dots are dropped first,
// which turns "Tools." into a bare function name, and a run of dots counts as one separator. A
// blank is kept as a function name here; the caller has to refuse it.
TEST(ZvChromiumScripts, ReferenceSplitsIntoScriptAndFunction) {
  struct {
    const char16_t* ref;
    const char16_t* script;
    const char16_t* function;
  } cases[] = {
      {u"Tools.Sum", u"Tools", u"Sum"}, {u"Sum", u"", u"Sum"},         {u"Tools.", u"", u"Tools"},
      {u"Tools. ", u"Tools", u" "},     {u"a.b.c", u"a.b", u"c"},      {u"Tools..Sum..", u"Tools", u"Sum"},
      {u"", u"", u""},                  {u"...", u"", u""},
  };
  for (auto& c : cases) {
    // Both outputs start as "?", so a row expecting an empty string fails if the function leaves
    // an output untouched.
    UnicodeString s = u"?", f = u"?";
    ZvSplitScriptReference(c.ref, s, f);
    EXPECT_EQ(s, c.script) << U8(c.ref);
    EXPECT_EQ(f, c.function) << U8(c.ref);
  }
}

// Pins the bytes for each kind of value: a tag byte, then the data. The reader at the other end
// depends on this layout, so a changed byte here is a changed protocol.
TEST(ZvChromiumScripts, AnswerValuesInTheValueEncoding) {
  auto bytes = [](const Variant& v) {
    TMemoryStream m;
    {
      // The inner scope ends the writer before the stream is read, so bytes it still buffers have
      // reached the stream by then.
      TZvWriter w(m, 4096);
      ZvWriteBridgeValue(w, v);
    }
    return std::string(m.Bytes().begin(), m.Bytes().end());
  };
  EXPECT_EQ(bytes(Variant(u"ok")), std::string("\x06\x02ok"));
  EXPECT_EQ(bytes(Variant(int32_t(5))), std::string("\x02\x05"));
  // An int64_t that fits in 32 bits takes the four-byte form: 70000 is 0x11170, written low byte
  // first as 70 11 01 00 after the tag 04. The explicit length 5 keeps the final zero byte, at
  // which the literal would otherwise end.
  EXPECT_EQ(bytes(Variant(int64_t(70000))), std::string("\x04\x70\x11\x01\x00", 5));
  EXPECT_EQ(bytes(Variant(true)), std::string("\x09"));
  EXPECT_EQ(bytes(Variant(false)), std::string("\x08"));
  // Empty and Null are different values with different tags, 0x0d and 0x00.
  EXPECT_EQ(bytes(Variant()), std::string("\x0d"));
  EXPECT_EQ(bytes(Variant::Null()), std::string(1, '\0'));
  EXPECT_EQ(bytes(Variant(2.5)).substr(0, 1), "\x05");
  // Written as try and catch because the message matters as well as the type: it is the text a
  // script call sends back when its result cannot be encoded.
  try {
    bytes(VarArrayOf({Variant(1)}));
    ADD_FAILURE() << "an array was written";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), u"Stream write error");
  }
}

// The first two arguments, pipe name and script reference, are for the bridge and are not passed
// on. Slot 0 takes the context handle instead, so seven arguments give indexes 0 to 5.
TEST(ZvChromiumScripts, ParamsStartWithTheContextHandle) {
  TZALValueList args{TZALValue::FromString(u"pipe"), TZALValue::FromString(u"Tools.Sum"), TZALValue::FromInt(1),
                     TZALValue::FromDouble(2.5), TZALValue::FromString(u"x"), TZALValue::FromBool(true),
                     TZALValue{TZALValue::vkList, false, 0, 0, {}}};
  Variant p = ZvBridgeScriptParams(0x1234567890, args);
  ASSERT_EQ(p.ArrayLowBound(), 0);
  ASSERT_EQ(p.ArrayHighBound(), 5);
  // The handle needs more than 32 bits, so it has to travel as a 64-bit value; a narrower type
  // would cut it.
  EXPECT_EQ(p.GetElement(0).VarType(), varInt64);
  EXPECT_EQ(p.GetElement(0).AsInt64(), 0x1234567890);
  EXPECT_EQ(p.GetElement(1).VarType(), varInteger);
  EXPECT_EQ(p.GetElement(1).AsInteger(), 1);
  EXPECT_EQ(p.GetElement(2).AsDouble(), 2.5);
  EXPECT_EQ(p.GetElement(3).AsString(), u"x");
  EXPECT_TRUE(p.GetElement(4).AsBoolean());
  // A list argument has no counterpart in the script and arrives as an empty value, keeping its
  // position.
  EXPECT_TRUE(p.GetElement(5).IsEmpty());
  // Fewer than two arguments is not an error: the array then holds the handle alone.
  EXPECT_EQ(ZvBridgeScriptParams(7, {}).ArrayHighBound(), 0);
}

// ---------------------------------------------------------------------------
// Script calls through the bridge, with a fake scripting engine behind a
// fake session context

namespace {

// One recorded call of the engine, kept so that a test can check what reached it.
struct TRun {
  TZvScriptKind Kind;
  UnicodeString Script, Function;
  Variant Params;
};

// Stands in for the script engine: it knows the names in Libraries, records each Run and answers
// with Result. Tests steer it through its public fields; the remaining overrides return empty
// values so that the class can be instantiated.
class TFakeScripting : public TInterfacedObject, public virtual IZvScriptingEngine {
 public:
  std::vector<UnicodeString> Libraries{u"Tools"};
  std::vector<TRun> Runs;
  Variant Result = Variant(u"done");
  bool Raise = false;
  bool IsAvailableScript(TZvScriptKind k, const UnicodeString& id) override {
    // Any kind other than a library is unavailable, so a bridge asking for the wrong kind would be
    // refused.
    return k == skLibrary && std::find(Libraries.begin(), Libraries.end(), id) != Libraries.end();
  }
  Variant Run(TZvScriptKind k, const UnicodeString& id, const UnicodeString& hook, Variant& params) override {
    // Recorded before the throw, so a run that fails is counted as well.
    Runs.push_back({k, id, hook, params});
    if (Raise) throw Exception(u"script failed");
    return Result;
  }
  Variant Run1(TZvScriptKind, const UnicodeString&, const UnicodeString&, Variant&) override { return {}; }
  bool HasScript(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return false; }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg>) override { return {}; }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
};

class TFakeCentral : public TInterfacedObject, public virtual IZvCentralCache {
 public:
  IRef<IZvScriptingEngine> Engine;
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return {}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvScriptingEngine> GetScriptEngine() override { return Engine; }
};

// It also implements IZvInstance, which yields the object behind the interface. The handle in slot
// 0 of the parameters is checked against that same TObject.
class TFakeContext : public TInterfacedObject, public virtual IZvContext, public virtual IZvInstance {
 public:
  IRef<IZvCentralCache> Central;
  IRef<IZvCentralCache> GetCentralCache() override { return Central; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return nullptr; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  TObject* GetInstance() override { return this; }
};

class TFakeForm : public TInterfacedObject, public virtual IZvContextualObject {
 public:
  IRef<IZvContext> Context;
  IRef<IZvContext> GetContext() override { return Context; }
};

// Wires a control to the fake engine by way of context and central cache, then plays the page's
// part: Call raises the process message and reads the answer from a pipe in a temporary folder.
class TScriptCallFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Temp.Path() + "bridge";
    ::mkdir(Folder.c_str(), 0700);
    TZALChromium::SetBridgeFolder(U16(Folder));
    Engine = MakeObj<TFakeScripting>();
    auto central = MakeObj<TFakeCentral>();
    central->Engine = IRef<IZvScriptingEngine>(Engine);
    Context = MakeObj<TFakeContext>();
    Context->Central = IRef<IZvCentralCache>(central);
    // Reads the Context member at each call, so a test can replace the context or the whole
    // handler later.
    Control.OnGetContext = [this](TObject*) { return IRef<IZvContext>(Context); };
    Control.Navigate(u"https://app.example/");
    // The scripting switch is shared by the whole process, so its earlier state is kept and
    // TearDown turns it off again if it was off before.
    WasOn = CFxScripting::IsEnabled();
    CFxScripting::SetOn();
  }
  void TearDown() override {
    if (!WasOn) CFxScripting::Stop();
    TZALChromium::SetBridgeFolder(u"");
  }
  // The answer of one script call with these arguments after the pipe's name.
  std::string Call(std::initializer_list<TZALValue> AArgs) {
    // The pipe must exist before the event is raised, under the name that goes in as the first
    // argument, or the answer would have nowhere to go.
    TPipe pipe(Folder, "s1");
    TZALValueList args{TZALValue::FromString(u"s1")};
    args.insert(args.end(), AArgs);
    EXPECT_TRUE(Browsers.Last().Events->doOnProcessMessageReceived(u"ZvScript", args));
    return pipe.Take();
  }
  // Builds the expected failure answer: an ordinary string value whose text starts with the
  // marker, then the closing zero byte. The marker takes 17 characters, so "script failed" with
  // its 13 gives the length byte 30. One length byte limits the message to 238 characters.
  static std::string Marked(const std::string& AText) {
    const std::string t = "\x01$$ZvException$$\x02" + AText;
    return "\x06" + std::string(1, char(t.size())) + t + std::string(1, '\0');
  }

  // The order matters: members are destroyed in reverse, so the control goes first, while the
  // context its handler refers to, the folder and the fake browsers still exist.
  TFakeBrowsers Browsers;
  TTempFolder Temp{"olvar-scripts"};
  std::string Folder;
  IRef<TFakeScripting> Engine;
  IRef<TFakeContext> Context;
  TZvChromium Control;
  bool WasOn = false;
};

}  // namespace

TEST_F(TScriptCallFixture, CallRunsTheLibraryFunctionWithContextAndArguments) {
  // The expected literal is split before "done" because d is a hexadecimal digit and would be read
  // as part of the \x04 escape.
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum"), TZALValue::FromInt(1), TZALValue::FromDouble(2.5),
                  TZALValue::FromString(u"x")}),
            std::string("\x06\x04" "done", 6) + std::string(1, '\0'));
  ASSERT_EQ(Engine->Runs.size(), 1u);
  const TRun& r = Engine->Runs[0];
  EXPECT_EQ(r.Kind, skLibrary);
  EXPECT_EQ(r.Script, u"Tools");
  EXPECT_EQ(r.Function, u"Sum");
  // Four elements: the handle, 1, 2.5 and "x".
  ASSERT_EQ(r.Params.ArrayHighBound(), 3);
  EXPECT_EQ(TZvObjectHandles::Lookup(r.Params.GetElement(0).AsInt64()), static_cast<TObject*>(Context.get()));
  EXPECT_EQ(r.Params.GetElement(1).AsInteger(), 1);
  EXPECT_EQ(r.Params.GetElement(2).AsDouble(), 2.5);
  EXPECT_EQ(r.Params.GetElement(3).AsString(), u"x");

  // An integer result goes out with its own tag, not as text: 42 is 02 2a, then the closing zero.
  Engine->Result = Variant(int32_t(42));
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), std::string("\x02\x2a\x00", 3));
}

// Each refusal still sends an answer, so the page gets a reason. The cases follow the order of the
// checks.
TEST_F(TScriptCallFixture, RefusedCallsAnswerTheirMarker) {
  EXPECT_EQ(Call({TZALValue::FromString(u"Sum")}), Marked("Script name is empty!"));
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.")}), Marked("Script name is empty!"));
  // The split leaves a single blank as the function name, which counts as empty here.
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools. ")}), Marked("Script function name is empty!"));
  EXPECT_EQ(Call({}), Marked("Script name is empty!"));
  EXPECT_EQ(Call({TZALValue::FromString(u"Nope.Sum")}), Marked("Script package not exists!"));
  // None of the five calls above may reach the engine.
  EXPECT_TRUE(Engine->Runs.empty());

  Engine->Raise = true;
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), Marked("script failed"));
  Engine->Raise = false;
  // Here the script itself succeeds and the failure comes while its result is encoded. The marker
  // must then be the whole answer, with no bytes of the array in front.
  Engine->Result = VarArrayOf({Variant(1)});
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), Marked("Stream write error"));
  Engine->Result = Variant(u"done");

  CFxScripting::Stop();
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), Marked("Scripting is not supported!"));
  // A reference without a script name gets the same answer as a good one, which shows that the
  // switch is tested before the reference is split.
  EXPECT_EQ(Call({TZALValue::FromString(u"Sum")}), Marked("Scripting is not supported!"));
  CFxScripting::SetOn();

  // The form's context serves when the event gives none; without either
  // there is no context.
  Control.OnGetContext = [](TObject*) { return IRef<IZvContext>(); };
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), Marked("Failed get Context!"));
  auto form = MakeObj<TFakeForm>();
  form->Context = IRef<IZvContext>(Context);
  // The lambda holds its own reference to the form, so the form lives as long as the control can
  // ask for it.
  Control.GetParentForm = [form] { return IRef<IInterface>(form); };
  EXPECT_EQ(Call({TZALValue::FromString(u"Tools.Sum")}), std::string("\x06\x04" "done", 6) + std::string(1, '\0'));
}
