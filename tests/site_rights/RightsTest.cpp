// The site form's operation rights as a user meets them: the refusal with
// its message (or silently), the script that lifts a refusal (and the audit
// line it leaves), a failing rights service, the security attributes, the
// secured items checked once, the lookups and the rights listing shown in
// the editor.
#include "../site_form/SiteFormRig.h"
#include "SecurityFakes.h"
#include "fChoice.h"
#include "uZvRadioGroup.h"
#include "uEditorMaster.h"
#include "uHelperTStrings.h"
#include "uScriptHelper.h"
#include "uSecurityFunc.h"
#include "uZvSecurity.h"

using namespace siteform;
using namespace secfakes;

namespace {

// Made with series 3, so it equals none of the class, site or lookup GUIDs used here, which take
// series 1, 2 and 4. SetUp registers it under the name Tisk, the word that returns at the end of
// the refusal, in the log line and in the rights listing.
const TGUID kOperation = Id(3, 0);

// Puts a fake rights service and the site's own security point under the form before each case.
// Nothing is in Rights->Allowed at the start, so an operation is refused until a case inserts its
// key or a script grants it.
class SiteRights : public SiteFormRig {
 protected:
  void SetUp() override {
    SiteFormRig::SetUp();
    // The context gets a reference to the same object the fixture keeps in Rights, so a case can
    // change Allowed or Raise while a form is already open.
    App.Register(IZvOperationRightsACe::IID, IRef<IZvApplicationContextExtension>(Rights));
    ZvRegisterOperation(kOperation, u"Tisk");
    // The site's own point names the operation in the refusal.
    auto definitions = MakeObj<TDefinitions>();
    // The point's ID is the packed site CLSID, because GetPoint finds points by that text. Group,
    // name and operation supply the three parts of "Fakturace->Faktury->Tisk".
    definitions->Points = {MakeObj<TSecClass>(kSiteCLSID, u"Faktury", std::vector<TGUID>{kOperation}, u"Fakturace")};
    Context->Shared().Central->Definitions = IRef<IZvSecurityDefinitionManager>(definitions);
  }
  void TearDown() override {
    // The registration takes no context, so it is not tied to this fixture; an empty name replaces
    // Tisk before the next case.
    ZvRegisterOperation(kOperation, u"");
    Context->Shared().Central->Definitions = nullptr;
    SiteFormRig::TearDown();
  }
  // Site first, then operation, both packed, with a bar between. This must match what the fake
  // writes into Asked and looks up in Allowed; in another order an inserted right would never
  // match.
  std::string Key(const TGUID& ASite) const { return S8(ZRLGuid::Pack(ASite)) + "|" + S8(ZRLGuid::Pack(kOperation)); }
  IRef<TFakeOperationRights> Rights = MakeObj<TFakeOperationRights>();
};

TEST_F(SiteRights, ARefusalShowsTheSystemsMessageAndAbortsBeforeAnythingRuns) {
  TTestSiteForm* form = Open();
  bool ran = false;
  // Stands for a user's command: the check comes first and the work after it, so ran stays false
  // only if the check leaves by an exception.
  auto command = [&] {
    form->CheckOperation(kOperation, u"", nullptr);
    ran = true;
  };
  EXPECT_THROW(command(), EAbort);
  EXPECT_FALSE(ran);
  // An empty site GUID asks for the form's own packed CLSID.
  EXPECT_EQ(Rights->Asked, std::vector<std::string>{Key(kSiteCLSID)});
  const auto boxes = ZvHeadlessDialogs().Boxes();
  // An ASSERT, since boxes[0] is read below and must exist.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Neoprávněný přístup");
  const UnicodeString text = boxes[0].Info.Text;
  // Only the first line of the message is compared. Without a line break find gives npos, and
  // substr then returns the whole text.
  EXPECT_EQ(S8(text.substr(0, text.find(u"\r\n"))), "Nemáte oprávnění Fakturace->Faktury->Tisk");
  EXPECT_EQ(boxes[0].Info.Type, mdInformation);

  // The same lambda is run again with the right granted, so the only difference between the two
  // runs is this key.
  Rights->Allowed.insert(Key(kSiteCLSID));
  EXPECT_NO_THROW(command());
  EXPECT_TRUE(ran);
  // Still the one box of the first refusal: a granted operation adds none.
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  // Another site's GUID is asked as given.
  const TGUID other = Id(2, 7);
  // CanPerformOperation answers with false where CheckOperation raises. The right granted above
  // belongs to the form's own site and does not carry over to this one.
  EXPECT_FALSE(form->CanPerformOperation(kOperation, ZRLGuid::Pack(other)));
  EXPECT_EQ(Rights->Asked.back(), Key(other));
}

TEST_F(SiteRights, AFailingRightsServiceRefuses) {
  TTestSiteForm* form = Open();
  // The right is granted on purpose, so that the failure of the service is the only possible cause
  // of the refusal.
  Rights->Allowed.insert(Key(kSiteCLSID));
  Rights->Raise = true;
  // The service's exception does not reach the caller: here it becomes false, and in
  // CheckOperation the same EAbort as an ordinary refusal.
  EXPECT_FALSE(form->CanPerformOperation(kOperation, u""));
  EXPECT_THROW(form->CheckOperation(kOperation, u"", nullptr), EAbort);
}

TEST_F(SiteRights, EveryRoadToANewMessageNeedsTheCreateMessageRight) {
  TTestSiteForm* form = Open();
  // Built by hand because Key() always ends in kOperation, while this question is about the
  // message site and its create operation.
  const std::string key = S8(ZRLGuid::Pack(CLSID_ZvMessageSite)) + "|" + S8(ZRLGuid::Pack(ZvCreateMsgOperation));
  struct Road {
    const char* Name;
    std::function<void()> Run;
  };
  // The action itself and both items of its drop-down menu.
  const Road roads[] = {{"action", [&] { form->actCreateMsgExecute(nullptr); }},
                        {"item 0", [&] { form->actCreateMsgExecuteItem(nullptr, 0); }},
                        {"item 1", [&] { form->actCreateMsgExecuteItem(nullptr, 1); }}};
  for (const Road& road : roads) {
    // Asked and the boxes are emptied for each road. Otherwise the second road would see two
    // questions and two boxes, and the exact comparisons below would fail.
    Rights->Asked.clear();
    ZvHeadlessDialogs().Reset();
    EXPECT_THROW(road.Run(), EAbort) << road.Name;
    EXPECT_EQ(Rights->Asked, std::vector<std::string>{key}) << road.Name;
    EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u) << road.Name;
  }
}

TEST_F(SiteRights, AScriptMaySilenceARefusalOrLiftItWhichIsWrittenDown) {
  auto engine = UseScripts();
  engine->Add(skSite, Packed(), "_CanPerformOperation_Hook");
  TTestSiteForm* form = Open();
  // The hook clears the warning: a silent refusal.
  engine->WriteBack = {{3, Variant(false)}};
  EXPECT_THROW(form->CheckOperation(kOperation, u"", nullptr), EAbort);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  // The hook grants: the command goes on, and the log says who lifted it.
  TLogToMemory memory(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  // The assignment replaces the earlier pair, so the warning is no longer cleared. Position 2
  // holds the verdict, and as Allowed is still empty only the hook can have granted it.
  engine->WriteBack = {{2, Variant(true)}};
  EXPECT_NO_THROW(form->CheckOperation(kOperation, u"", nullptr));
  const std::string log = memory.Text();
  // The audit line has to name the hook, the operation's full path and the packed site; the log
  // text is printed when one is missing.
  EXPECT_NE(log.find("_CanPerformOperation_Hook"), std::string::npos) << log;
  EXPECT_NE(log.find("Fakturace->Faktury->Tisk"), std::string::npos) << log;
  EXPECT_NE(log.find(S8(Packed())), std::string::npos) << log;
}

TEST_F(SiteRights, TheSecurityAttributesNameTheGroupAndTheMessageOperationOnce) {
  class TStoreClass : public TSiteFormClass {
   public:
    void GetSiteFormInfo(TZvSiteInfoRec& AInfo, const TGUID& ASite) const override {
      TSiteFormClass::GetSiteFormInfo(AInfo, ASite);
      AInfo.Caption = u"Příjemky";
      // The group comes from the part before the bar with the accelerator mark removed:
      // "&Sklad|Příjem" gives "Sklad".
      AInfo.DefaultPage = u"&Sklad|Příjem";
    }
  };
  static const TStoreClass cls;
  UnicodeString name, group;
  TStringList operations;
  cls.GetSecurityAttributes(name, group, &operations, kSiteCLSID);
  // Called again with the same list: the operation must not be added twice, hence the count of 1
  // below.
  cls.GetSecurityAttributes(name, group, &operations, kSiteCLSID);
  EXPECT_EQ(S8(name), "Příjemky");
  EXPECT_EQ(S8(group), "Sklad");
  ASSERT_EQ(operations.Count(), 1);
  EXPECT_EQ(operations.Strings(0),
            ZRLGuid::Pack(TGUID{0x2141A86D, 0x8185, 0x4330, {0x8C, 0x49, 0xFE, 0x04, 0x06, 0xB4, 0x19, 0x96}}));
  EXPECT_EQ(TStringsHelper::GetIntegers(operations, 0), 20010101);
}

TEST_F(SiteRights, SecuredItemsAreCheckedOnceAndNotAtAllWithoutSecuredOperations) {
  class TUnsecuredClass : public TSiteFormClass {
   public:
    // Leaves the operations list empty, which is what makes the form skip its secured items.
    void GetSecurityAttributes(UnicodeString&, UnicodeString&, TStrings*, const TGUID&) const override {}
  };
  static const TUnsecuredClass unsecured;
  TTestSiteForm* form = Open(nullptr, &unsecured);
  form->FormShow(form);
  form->FormShow(form);
  EXPECT_EQ(form->SecurityItemCount(), 0);
  // The first site is given up and a new one made, so that the next form is opened without the
  // unsecured class and starts with a count of its own.
  Site->Release();
  Site = MakeObj<TTestSiteObject>(Trace, IRef<IZvContext>(Context));
  form = Open();
  // Three shows and a count of 1: the first show does the check and the later ones do not repeat
  // it.
  for (int i = 0; i < 3; ++i) form->FormShow(form);
  EXPECT_EQ(form->SecurityItemCount(), 1);
  // The definitions do not know the default item's point: nothing denied.
  EXPECT_TRUE(form->Denied.empty());
}

TEST_F(SiteRights, LookupsComeFromTheContextAndNeedOne) {
  // Built directly, without a site and so without a context to ask for lookups. The rig does not
  // hold it, so the case deletes it itself.
  TTestSiteForm* bare = new TTestSiteForm(nullptr, Trace);
  const TGUID rollClass = Id(4, 1);
  try {
    // A plain try block instead of EXPECT_THROW, because the code and the message are checked too.
    // ADD_FAILURE is reached only when nothing was raised.
    bare->GetRoll(rollClass, 5);
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 12100);
    EXPECT_EQ(S8(e.Message()), "Není možné vrátit číselník " + S8(ZRLGuid::ToString(rollClass)) + ".");
  }
  delete bare;
  TCallLog calls;
  auto roll = MakeObj<TFakeRoll>(calls);
  Context->Shared().Rolls[rollClass] = IRef<IZvRoll>(roll);
  TTestSiteForm* form = Open();
  EXPECT_EQ(form->GetRoll(rollClass, 5).get(), static_cast<IZvRoll*>(roll.get()));
  // With a context present, an unknown lookup class gives null and not the error above.
  EXPECT_EQ(form->GetRoll(Id(4, 2), 5), nullptr);
}

TEST_F(SiteRights, TheRightsCommandShowsTheChosenListingInTheEditor) {
  // The company's definitions and rights.
  auto definitions = MakeObj<TDefinitions>();
  definitions->Classes = {MakeObj<TSecClass>(Id(1, 1), u"Faktury", std::vector<TGUID>{kOperation})};
  auto space = MakeObj<TSecurityObjectSpace>();
  space->Users->Objects[secfakes::Packed(Id(1, 1))] = {u"0000000001|Faktura 1"};
  // Filed under the class and the user's ID. The same digits are also the ID of Faktura 1 in the
  // line above, where they stand before the bar.
  space->Users->ObjectRights[{secfakes::Packed(Id(1, 1)), u"0000000001"}] = {u"0000000001;1"};
  Context->Shared().Company->Definitions = IRef<IZvSecurityDefinitionManager>(definitions);
  Context->Shared().Company->CompanyObjectSpace = IRef<IInterface>(static_cast<IZvObjectSpace*>(space.get()));
  // The editor site, docked by the shell.
  TCallLog calls;
  auto editor = MakeObj<TRecordingSite>(calls, "editor");
  // The factory hands out this one editor each time, so the case can read afterwards what request
  // it received.
  Context->RegisterClass(ZvEditorSiteCLSID, [editor] { return IRef<IInterface>(editor); });
  auto shell = MakeObj<TFakeShell>(calls);
  Context->SetService(ZvShellServiceID, IRef<IInterface>(shell));
  TTestSiteForm* form = Open();
  std::vector<std::string> offered;
  // Set before the click, because the modal dialog has to be answered while the command is still
  // running. Forms other than the choice dialog go on to the usual scripted hook.
  ZvSetModalHook([&](TCustomForm* f) {
    if (auto* d = dynamic_cast<TChoiceDialogForm*>(f)) {
      offered.push_back(S8(d->Caption()));
      for (int i = 0; i < d->rgChoices->ButtonCount(); ++i) offered.push_back(S8(d->rgChoices->Items()->Strings(i)));
      // Recorded before the selection changes, so it shows the default the user would see.
      offered.push_back("selected " + std::to_string(d->rgChoices->ItemIndex()));
      // Index 1 is "Práva k objektům", the choice that leads to the listing of object rights
      // checked below.
      d->rgChoices->SetItemIndex(1);
      d->btnOK->Click();
      return;
    }
    ZvScriptedModalHook(f);
  });
  form->miShowSecurityRights->Click();
  ZvPump();
  EXPECT_EQ(offered, (std::vector<std::string>{"Práva - náhled", "Privilegia", "Práva k objektům", "Práva ke všem funkcím",
                                               "Práva k funkcím aktuální agendy", "selected 0"}));
  IRef<IZvEditorRequest> request = Supports<IZvEditorRequest>(editor->Request);
  ASSERT_TRUE(request);
  TStream* stream = request->GetStream();
  // Size() counts bytes and the text is UTF-16, two bytes to a unit: 20 bytes make 10 characters.
  UnicodeString text(static_cast<size_t>(stream->Size() / 2), u'\0');
  // Reading begins at the current position, so the stream is wound back to its start first.
  stream->SetPosition(0);
  stream->ReadBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
  EXPECT_EQ(S8(text), "Efektivní práva k objektům pro uživatele: Novák\r\n\r\nFaktury\r\n  Faktura 1\r\n    Tisk - Povoleno\r\n");
  // These references are dropped by hand so that the shared company and the fakes no longer hold
  // the case's objects when the fixture is torn down.
  Context->Shared().Company->CompanyObjectSpace = nullptr;
  editor->Request = nullptr;
  editor->Container = nullptr;
  shell->Container = nullptr;
}

}  // namespace
