// The project-extension list and base: phase order, failures ending a
// phase, the flag handed along, and the registration refusals.
#include "StartupSupport.h"

namespace {

// A project for phase calls: a capturing log, nothing else.
class TPhaseProject : public TTestProject {
 public:
  // The base's Lines and the capturing log both refer to the caller's journal, so it must outlive
  // the project.
  explicit TPhaseProject(TJournal& ALines) {
    Lines = &ALines;
    fLog.reset(new TCaptureLog(u"Phases", ALines));
  }
  void Log(TZvFineLogLevel ALevel, const UnicodeString& AText) override { CFxLog::Log(fLog.get(), ALevel, AText); }

 private:
  std::unique_ptr<TZvCustomLog> fLog;
};

// Two records are kept apart: journal holds the calls the members received, lines what was logged
// through the project.
struct Phases : FreshContext {
  // Declared before project, which keeps the address of lines: members are built in this order and
  // destroyed in reverse.
  TJournal journal, lines;
  IRef<TZvProjectExtensions> list = MakeObj<TZvProjectExtensions>();
  IRef<IZvProject> project = IRef<IZvProject>(MakeObj<TPhaseProject>(lines).get());
  std::vector<IRef<TRecordingExtension>> members;
  // Each pair is a member's name and the phase in which it fails, empty for none. The list is
  // connected to the context first, because it refuses registrations without one; Add({}) does
  // only that.
  void Add(std::initializer_list<std::pair<const char*, const char*>> AMembers) {
    list->ConnectToAppContext(AppContext());
    for (const auto& [name, failIn] : AMembers) {
      members.push_back(MakeObj<TRecordingExtension>(journal, name, failIn));
      list->RegisterExtension(members.back());
    }
  }
};

TEST_F(Phases, MembersInRegistrationOrderAndTheFirstFailureEndsThePhase) {
  Add({{"a", ""}, {"b", "RunPreparation"}, {"c", ""}});
  list->RegisterAplicationContextExtensions(project, AppContext());
  // b fails after a has run, and c is never called in this phase although it was registered. The
  // exception reaches the caller unchanged.
  EXPECT_RAISES(list->RunPreparation(project), EConvertError, u"boom");
  EXPECT_EQ(journal, (TJournal{"a:Register", "b:Register", "c:Register", "a:RunPreparation", "b:RunPreparation"}));
  EXPECT_EQ(NonBlank(lines), (TJournal{"RegisterAplicationContextExtensions()", "-->", "<--"}));
}

TEST_F(Phases, ContextPhaseLeaveLineOnlyWhenAllMembersReturned) {
  // The failure in a stops the phase before b, and the closing "<--" stays unwritten.
  Add({{"a", "Register"}, {"b", ""}});
  EXPECT_THROW(list->RegisterAplicationContextExtensions(project, AppContext()), EConvertError);
  EXPECT_EQ(NonBlank(lines), (TJournal{"RegisterAplicationContextExtensions()", "-->"}));
  EXPECT_EQ(journal, (TJournal{"a:Register"}));
}

TEST_F(Phases, EachMemberSeesTheFlagThePreviousLeft) {
  Add({{"a", ""}, {"b", ""}, {"c", ""}});
  // The flag is turned over by each member in turn: false becomes true, false, then true. With an
  // even number of members the starting value would come back.
  bool flag = false;
  list->DisconnectedFromServer(project, flag);
  EXPECT_TRUE(flag);
  flag = true;
  list->DisconnectedFromServer(project, flag);
  EXPECT_FALSE(flag);
}

TEST_F(Phases, RegistrationRefusals) {
  // This has to come before Add, since the list has no context yet and that is the refusal wanted
  // here.
  auto early = MakeObj<TRecordingExtension>(journal, "early");
  EXPECT_RAISES(list->RegisterExtension(early), EProjectException, u"Aplikační kontext není k dispozici!");
  Add({});
  EXPECT_RAISES(list->RegisterExtension(nullptr), ECannotRegisterNil, u"Cannot register nil extension!");
  list->RunPreparation(project);
  EXPECT_TRUE(journal.empty());  // the refused one was not appended

  // Never registered or connected, so its own checks are met directly, and GetAppContext has
  // nothing to return.
  auto ext = MakeObj<TRecordingExtension>(journal, "x");
  EXPECT_RAISES(ext->RunPreparation(nullptr), EProjectException, u"Project cannot be nil!");
  EXPECT_RAISES(ext->RegisterAplicationContextExtensions(nullptr, AppContext()), EProjectException,
                u"Project cannot be nil!");
  EXPECT_RAISES(ext->RegisterAplicationContextExtensions(project, nullptr), EProjectExceptionNilTopAppContext,
                u"TopAppContext cannot be nil!");
  EXPECT_RAISES(ext->GetAppContext(), EProjectException, u"Aplikační kontext není k dispozici!");
  EXPECT_RAISES(ext->ConnectToAppContext(nullptr), EProjectException, u"Aplikační kontext není k dispozici!");
  EXPECT_TRUE(journal.empty());
}

TEST_F(Phases, DisposingTheListTwiceDisposesEachMemberOnce) {
  Add({{"a", ""}, {"b", ""}});
  list->Dispose();
  // The second call finds the list already emptied, so each member's count stays at 1.
  list->Dispose();
  EXPECT_EQ(members[0]->Disposals, 1);
  EXPECT_EQ(members[1]->Disposals, 1);
  list->RunPreparation(project);  // no members any more
  EXPECT_EQ(journal, (TJournal{"a:Dispose", "b:Dispose"}));
}

}  // namespace
