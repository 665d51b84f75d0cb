// Raise tracking, the exception-hook log and the operating-system project
// extension that switches them on.
#include <algorithm>
#include <thread>

#include "TestSupport.h"
#include "iZelvoCfg.h"
#include "uError.h"
#include "uExceptionHookLog.h"
#include "uWindowsProject.h"

namespace {

using TLines = std::vector<std::string>;

// A hook log that keeps the text of its lines.
class TCaptureHookLog : public TZvExceptionHookLog {
 public:
  // The level is set in code because most tests read no configuration into this log.
  explicit TCaptureHookLog(const UnicodeString& AName) : TZvExceptionHookLog(AName, false) {
    InitInternalLog();
    SetLevel(logError);
    SetCanFormatText(false);
  }
  TLines Lines;

 protected:
  // Drops trailing line breaks and everything up to and including the "(HookTest) " tag, so that
  // tests compare the bare text. Breaks inside a line survive, as in "Message:\r\nboom", and a
  // line without the tag is kept whole.
  void WriteText(const UnicodeString& ALine) override {
    std::string s = S8(ALine), tag = "(" + S8(Name()) + ") ";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    size_t p = s.find(tag);
    Lines.push_back(p == std::string::npos ? s : s.substr(p + tag.size()));
  }
};

// Tracking on with the log as notifier for the fixture's lifetime.
struct Tracking : ::testing::Test {
  TCaptureHookLog Log{u"HookTest"};
  // Hook returns false when tracking is already on, so this also checks that the preceding test
  // left it off.
  Tracking() {
    EXPECT_TRUE(CFxExceptionProvider::Hook());
    EXPECT_TRUE(CFxExceptionProvider::AddNotifier(Log.GetExceptNotifier()));
  }
  // The notifier belongs to Log, which is destroyed after this body, so it has to be removed here
  // while Log still exists.
  ~Tracking() override {
    CFxExceptionProvider::RemoveNotifier(Log.GetExceptNotifier());
    CFxExceptionProvider::Unhook();
  }
  // The type parameter keeps the concrete class: a parameter of type Exception would slice the
  // object and the log would lose names such as EConvertError. E has to derive from Exception, or
  // the throw would leave this method.
  template <class E>
  static void Raise(E AError) {
    try {
      throw AError;
    } catch (const Exception&) {
    }
  }
  // Reading also resets the counter, so each call gives the raises since the previous one.
  uint64_t Count() {
    uint64_t n;
    Log.AtomicGetAndClear(n);
    return n;
  }
};

TEST_F(Tracking, FrameworkErrorIsWrittenWithCodeAndStack) {
  Raise(ZvError(42, u"boom", esSerious));
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(Log.Lines.size(), 7u);
  EXPECT_EQ(Log.Lines[0], "ZvError exception");
  EXPECT_EQ(Log.Lines[1], "-----");
  EXPECT_EQ(Log.Lines[2], "Message:\r\nboom");
  EXPECT_EQ(Log.Lines[3], "Code: 42");
  // Only the beginning is compared, since the frames that follow differ between builds.
  EXPECT_EQ(Log.Lines[4].rfind("CallStack:\r\n[", 0), 0u) << Log.Lines[4];
  EXPECT_EQ(Log.Lines[5], "-----");
  EXPECT_EQ(Log.Lines[6], "");
  EXPECT_EQ(Log.Lines.size(), 7u);
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(Count(), 0u);  // taken and cleared
}

TEST_F(Tracking, WhatIsCountedAndWhatIsWritten) {
  // Other classes of the tree are seen with their own names, no code line.
  Raise(EConvertError(u"bad"));
  ASSERT_FALSE(Log.Lines.empty());
  EXPECT_EQ(Log.Lines[0], "EConvertError exception");
  EXPECT_EQ(std::count(Log.Lines.begin(), Log.Lines.end(), "Code: 0"), 0);
  Log.Lines.clear();

  // The silent abort is excluded by default: counted, not written.
  Raise(EAbort(u""));
  EXPECT_TRUE(Log.Lines.empty());

  // Exceptions outside the framework's tree pass unseen.
  try {
    throw std::runtime_error("other");
  } catch (...) {
  }
  // The two are EConvertError and EAbort; std::runtime_error adds nothing.
  EXPECT_EQ(Count(), 2u);

  // A disabled log counts and writes nothing.
  Log.SetEnabled(false);
  Raise(ZvError(42, u"boom", esSerious));
  EXPECT_TRUE(Log.Lines.empty());
  // Disabling stops only the writing: the raise is still counted.
  EXPECT_EQ(Count(), 1u);
}

TEST_F(Tracking, RaisesOnOtherThreadsAreCountedThere) {
  // The join makes sure the raise is over before the count is read. The counter is shared, so the
  // main thread sees a raise made on another one.
  std::thread([] { Raise(EConvertError(u"t")); }).join();
  EXPECT_EQ(Count(), 1u);
}

TEST_F(Tracking, ExcludedCodeFromTheLogsOwnSection) {
  TZvMemIniFile ini;
  // The section name is "Log." followed by the name of the log. Code 42 is excluded from writing
  // but not from counting, so the two raises below give a count of 2 and lines for 43 only.
  ini.SetText(u"[Log.HookTest]\nEnabled=1\nLevel=3\nExcludedZvErrorCodes=42\nCallStack=0\n");
  Log.ReadConfiguration(ini);
  EXPECT_FALSE(Log.CallStack());
  Raise(ZvError(42, u"boom", esSerious));
  EXPECT_TRUE(Log.Lines.empty());
  Raise(ZvError(43, u"other", esSerious));
  EXPECT_FALSE(Log.Lines.empty());
  EXPECT_EQ(Count(), 2u);
}

TEST(ExceptionHookLog, EmptyStackTextGivesNoCallStackLine) {
  // Tracking has to be off, or the error could carry a stack. LogException is called directly
  // here, and the result is the usual seven lines without the one for the stack.
  ASSERT_FALSE(CFxExceptionProvider::IsHooked());
  TCaptureHookLog log(u"HookTest");
  log.LogException(ZvError(7, u"x", esSerious));
  EXPECT_EQ(std::count_if(log.Lines.begin(), log.Lines.end(),
                          [](const std::string& l) { return l.rfind("CallStack:", 0) == 0; }),
            0);
  EXPECT_EQ(log.Lines.size(), 6u);
  EXPECT_EQ(log.DefaultLevel(), logError);
}

TEST(ExceptionHookLog, ProcessInstanceAndProviderBasics) {
  ASSERT_NE(ZvExceptionHookLog(), nullptr);
  EXPECT_EQ(ZvExceptionHookLog()->Name(), u"ExceptionHook");
  EXPECT_FALSE(CFxExceptionProvider::Unhook());  // never hooked
  EXPECT_TRUE(CFxExceptionProvider::Hook());
  // Hooking does not nest: the second call is refused, and a single Unhook is enough to switch
  // tracking off.
  EXPECT_FALSE(CFxExceptionProvider::Hook());
  EXPECT_TRUE(CFxExceptionProvider::IsHooked());
  EXPECT_TRUE(CFxExceptionProvider::Unhook());
  EXPECT_FALSE(CFxExceptionProvider::IsHooked());
  EXPECT_EQ(EConvertError(u"x").StackTrace(), u"");
  TZvExceptNotifyMethod n = ZvExceptionHookLog()->GetExceptNotifier();
  // Notifiers can be added and removed while tracking is off. Each is registered at most once:
  // removing an absent one or adding it twice returns false.
  EXPECT_FALSE(CFxExceptionProvider::RemoveNotifier(n));
  EXPECT_TRUE(CFxExceptionProvider::AddNotifier(n));
  EXPECT_FALSE(CFxExceptionProvider::AddNotifier(n));
  EXPECT_TRUE(CFxExceptionProvider::RemoveNotifier(n));
}

// A project whose log lines are kept.
class TLogProject : public TZRLInterfacedObject, public virtual IZvProject {
 public:
  // Collects the text from both Log and LogFmt; the level is dropped.
  TLines Lines;
  void SetErrorExitCode() override {}
  void Log(TZvFineLogLevel, const UnicodeString& AText) override { Lines.push_back(S8(AText)); }
  void LogFmt(TZvFineLogLevel, StringView AText, TVarRecs AParams) override { Lines.push_back(S8(Format(AText, AParams))); }
  UnicodeString ApplicationTitle() override { return u"t"; }
  int32_t GetExitCode() override { return 0; }
  IRef<IZvApplication> GetApplication() override { return nullptr; }
};

TEST(WindowsProject, PreparationHooksAndDisposeUnhooks) {
  auto project = MakeObj<TLogProject>();
  {
    auto ext = MakeObj<TZvWindowsProject>();
    ext->Dispose();  // nothing hooked: nothing to undo
    EXPECT_FALSE(CFxExceptionProvider::IsHooked());
    ext->RunPreparation(IRef<IZvProject>(project.get()));
    EXPECT_TRUE(CFxExceptionProvider::IsHooked());
    // The process-wide log is the notifier now.
    uint64_t before;
    // The process-wide log may hold counts from earlier raises, so they are cleared before the one
    // raise that is measured.
    ZvExceptionHookLog()->AtomicGetAndClear(before);
    try {
      throw EConvertError(u"seen");
    } catch (...) {
    }
    uint64_t n;
    ZvExceptionHookLog()->AtomicGetAndClear(n);
    EXPECT_EQ(n, 1u);
    // Already hooked: the second preparation only says so.
    auto second = MakeObj<TZvWindowsProject>();
    second->RunPreparation(IRef<IZvProject>(project.get()));
    // The exact comparison also shows that the first, successful preparation logged nothing.
    EXPECT_EQ(project->Lines, TLines{"Run-time exception system is NOT hooked"});
    ext->Dispose();
    EXPECT_FALSE(CFxExceptionProvider::IsHooked());
    // Dispose has already removed the notifier as well as the hook, so there is nothing left to
    // remove.
    EXPECT_FALSE(CFxExceptionProvider::RemoveNotifier(ZvExceptionHookLog()->GetExceptNotifier()));
  }
}

}  // namespace
