// The roll combo edit, single choice: typed text found exactly, the empty
// text, a failed look-up, the request it sends, data protection, the
// cached roll, the connected control and the alert.
#include "Clipbrd.h"
#include "Menus.h"
#include "RollComboFixture.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "uError.h"
#include "iDBComboDialog.h"
#include "iZCLDialogs.h"
#include "uZvObjects.h"
#include "uInteractiveACe.h"
#include "uObjectHandles.h"

namespace {

TEST_F(RollComboTest, TypedCodeAndEnterGiveTheRecordsIdentifierAndOneAdmission) {
  edit->SetConnectedControl(label);
  edit->SetConnectedControlField(u"Name");
  edit->SetComplete(false);
  ZvSimulateText(u"abc01");
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(edit->DataText(), u"0000000001");
  EXPECT_EQ(edit->EditText(), u"ABC01") << "the record's own text";
  EXPECT_EQ(admits, std::vector<bool>{true});
  EXPECT_EQ(label->Caption(), u"Alfa");
  EXPECT_EQ(Roll().Requests, (std::vector<std::string>{"FindExact abc01", "LookUp 0000000001 Name"}));
  // Leaving without a further change admits nothing more.
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(admits.size(), 1u);
}

TEST_F(RollComboTest, ASingleChoiceEditNeverCompletesInPlace) {
  ASSERT_TRUE(edit->Complete());
  ZvSimulateText(u"AB");
  EXPECT_EQ(edit->EditText(), u"AB") << "its completion is the type-ahead list's";
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_TRUE(Roll().Requests.empty());
}

TEST_F(RollComboTest, AnEmptyTextClearsWithoutAskingTheRoll) {
  edit->SetDataText(u"0000000002");
  Roll().Requests.clear();
  edit->SelectAll();
  ZvSimulateKey(VK_DELETE);
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(edit->DataText(), u"0000000000");
  EXPECT_TRUE(edit->IsEmpty());
  EXPECT_TRUE(Roll().Requests.empty());
}

TEST_F(RollComboTest, AFailedLookUpEmptiesTriesExactlyAndClears) {
  edit->SetText(u"stale");
  EXPECT_FALSE(edit->AssignDataText(u"0000000009", false));
  EXPECT_EQ(Roll().Requests, (std::vector<std::string>{"LookUp 0000000009 Code", "FindExact "}))
      << "the retry carries the emptied text";
  EXPECT_EQ(edit->EditText(), u"");
  EXPECT_EQ(edit->DataText(), u"0000000000");
  // The current value again, not forced: nothing is asked.
  EXPECT_TRUE(edit->AssignDataText(u"0000000001", false));
  Roll().Requests.clear();
  EXPECT_FALSE(edit->AssignDataText(u"0000000001", false));
  EXPECT_TRUE(Roll().Requests.empty());
}

TEST_F(RollComboTest, WithoutAClassTheEditRefusesToWork) {
  edit->SetClassGUID(TGUID{});
  try {
    edit->AssignDataText(u"0000000001", false);
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2500);
    EXPECT_EQ(e.Message(), u"Nesprávná třída číselníku (Control=edRoll)");
  }
  TEdit captionless(form);
  captionless.SetName(u"x");
  try {
    edit->SetConnectedControl(&captionless);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Prvek TEdit.x nelze použít, protože nemá zveřejněnou vlastnost Caption");
  }
  EXPECT_EQ(edit->ConnectedControl(), nullptr);
}

TEST_F(RollComboTest, ARequestCarriesItsParametersAndTheRectangle) {
  edit->Parameters()->Add(u"Filter=1");
  int before = 0;
  edit->OnBeforeValidate = [&](TObject*, bool&, TZvParameters*, TZvValidate) { ++before; };
  edit->SetText(u"ABD02");
  EXPECT_TRUE(edit->RollValidate(vkFindExact));
  EXPECT_EQ(Roll().LastNames, (std::vector<UnicodeString>{u"_ID", u"_Text", u"_ForcedField", u"_MultiChoice", u"_Rect",
                                                           u"_TextField", u"Filter", u"_RollOwn"}));
  EXPECT_EQ(before, 1);
  ASSERT_EQ(Roll().LastRect.size(), 16u);
  int32_t rect[4];
  std::memcpy(rect, Roll().LastRect.data(), 16);
  const TPoint origin = edit->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(rect[0], origin.X);
  EXPECT_EQ(rect[3], origin.Y + 21);
  EXPECT_FALSE(Roll().LastHadAsyncObject) << "not on a site form";

  TRollTestSiteForm site(nullptr);
  site.SetBounds(0, 0, 300, 100);
  auto* onSite = new TZvRollComboEdit(&site);
  onSite->SetParent(&site);
  onSite->OnGetContext = edit->OnGetContext;
  onSite->SetClassGUID(kRollTestClass);
  onSite->SetText(u"ABC01");
  EXPECT_TRUE(onSite->RollValidate(vkFindExact));
  EXPECT_TRUE(Roll().LastHadAsyncObject);
}

TEST_F(RollComboTest, AProtectedRecordShowsStarsAndCountsAsFound) {
  edit->SetText(u"ABC01");
  Roll().Protected = true;
  EXPECT_TRUE(edit->RollValidate(vkFindExact));
  EXPECT_EQ(edit->EditText(), u"*****");
  Roll().Protected = false;
}

TEST_F(RollComboTest, TheRollIsKeptUntilItsClassOrMaskChanges) {
  edit->GetRoll();
  edit->GetRoll();
  EXPECT_EQ(context->RollsMade, 1);
  edit->SetSecurityMask(0);
  edit->GetRoll();
  EXPECT_EQ(context->RollsMade, 1) << "the same mask";
  edit->SetSecurityMask(4);
  edit->GetRoll();
  EXPECT_EQ(context->RollsMade, 2);
  edit->SetClassID(edit->ClassID());
  edit->GetRoll();
  EXPECT_EQ(context->RollsMade, 2) << "the same class";
  EXPECT_EQ(edit->ClassID().size(), 26u);
  // A form file sets the class by its packed text and the read-only state
  // through the edit's own rule.
  const TZvPropInfo* classID = ZvClassInfoOf(edit)->FindProp(u"ClassID");
  ASSERT_NE(classID, nullptr);
  EXPECT_EQ(classID->GetValue(edit).AsString(), edit->ClassID());
  const TZvPropInfo* readOnly = ZvClassInfoOf(edit)->FindProp(u"ReadOnly");
  ASSERT_NE(readOnly, nullptr);
  edit->SetDataSource(source);
  edit->SetDataField(u"Secret");
  readOnly->SetValue(edit, Variant(false));
  EXPECT_TRUE(edit->ReadOnly()) << "the protected field wins";
  edit->SetDataSource(nullptr);
}

TEST_F(RollComboTest, AnEmptyRequiredItemAlertsAndTakesTheFocusBack) {
  ZvHeadlessDialogs().Reset();
  other->SetFocus();
  ZvPump();
  edit->SetText(u"nic");
  // The framework's box answered as the headless service answers boxes.
  const auto savedHook = ZvModalHook();
  ZvSetModalHook(&ZvScriptedModalHook);
  EXPECT_FALSE(edit->ValidateWithAlert(u"Firma"));
  ZvSetModalHook(savedHook);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Nevyplněný údaj");
  EXPECT_EQ(boxes[0].Info.Text, u"Je nutné vyplnit údaj Firma.");
  EXPECT_EQ(boxes[0].Info.Type, mdWarning);
  ZvPump();
  EXPECT_TRUE(edit->Focused());
}

// Bound to a field that holds the identifier: the record's code shows,
// an answer goes into the field being edited, leaving writes it.
TEST_F(RollComboTest, ABoundEditShowsTheFieldsRecordAndWritesItsChoice) {
  edit->SetConnectedControl(label);
  edit->SetConnectedControlField(u"Name");
  TRxMemoryData* firms = BindToTable(u"Firm", 10, u"0000000002");
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(label->Caption(), u"Beta");
  EXPECT_TRUE(admits.empty()) << "showing the field is no change of the user's";

  edit->SetComplete(false);
  edit->SelectAll();
  ZvSimulateText(u"abc01");
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(firms->State(), dsEdit);
  EXPECT_EQ(firms->FieldByName(u"Firm")->AsString(), u"0000000001");
  EXPECT_EQ(label->Caption(), u"Alfa");
  EXPECT_EQ(admits, std::vector<bool>{true});
  firms->Post();
  // Moving to another record shows its value.
  firms->AppendRecord({Variant(u"0000000002")});
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(edit->DataText(), u"0000000002");
  edit->SetDataSource(nullptr);
}

// More identifiers than the field holds: one box, then the value keeps
// the identifiers that fit whole and the edit shows what the field holds.
TEST_F(RollComboTest, TooManyReferencesForTheFieldAreCutAfterAWholeIdentifier) {
  TRxMemoryData* firms = BindToTable(u"Firms", 15, u"0000000002");
  edit->SetMultiChoice(true);  // binding to a plain table made it single-choice
  firms->Edit();
  ZvHeadlessDialogs().Reset();
  const auto savedHook = ZvModalHook();
  ZvSetModalHook(&ZvScriptedModalHook);
  edit->AssignDataText(u"0000000001;0000000002", false);
  ZvSetModalHook(savedHook);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Příliš mnoho odkazů");
  EXPECT_EQ(boxes[0].Info.Text,
            u"Do dané položky není možné vybrat takové množství odkazů z číselníku.\r\nPřebytečné odkazy budou "
            u"odstraněny.");
  EXPECT_EQ(firms->FieldByName(u"Firms")->AsString(), u"0000000001") << "not \"0000000001;0000\"";
  EXPECT_EQ(edit->DataText(), u"0000000001");
  EXPECT_EQ(edit->EditText(), u"ABC01");
  firms->Cancel();
  edit->SetDataSource(nullptr);
}

// Ctrl+Delete: a bound editable edit writes the empty identifier into the
// field, a read-only one leaves it; unbound, the value is emptied and the
// change admitted as not found.
TEST_F(RollComboTest, CtrlDeleteClearsOnlyAnEditableValue) {
  TRxMemoryData* firms = BindToTable(u"Firm", 10, u"0000000002");
  edit->SetReadOnly(true);
  ZvSimulateKey(VK_DELETE, 4);
  EXPECT_EQ(firms->FieldByName(u"Firm")->AsString(), u"0000000002") << "read-only";
  EXPECT_EQ(firms->State(), dsBrowse);
  edit->SetReadOnly(false);
  ZvSimulateKey(VK_DELETE, 4);
  EXPECT_EQ(firms->State(), dsEdit);
  EXPECT_EQ(firms->FieldByName(u"Firm")->AsString(), u"0000000000");
  EXPECT_EQ(edit->EditText(), u"");
  firms->Cancel();
  edit->SetDataSource(nullptr);

  edit->SetDataText(u"0000000001");
  admits.clear();
  ZvSimulateKey(VK_DELETE, 4);
  EXPECT_EQ(edit->DataText(), u"0000000000");
  EXPECT_EQ(admits, std::vector<bool>{false});
}

// A paste or a replaced selection is the user's change: leaving applies it.
TEST_F(RollComboTest, APastedOrReplacedTextIsAppliedOnLeaving) {
  edit->SetComplete(false);
  edit->SelectAll();
  edit->SetSelText(u"abd02");
  EXPECT_TRUE(edit->ChangedByUser());
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(admits, std::vector<bool>{true});
}

// A field whose roll text the data set hides keeps the edit read-only
// whatever is asked; the button stays usable for the record's agenda.
TEST_F(RollComboTest, AProtectedFieldKeepsTheEditReadOnlyAndItsButton) {
  edit->SetDataSource(source);
  edit->SetDataField(u"Secret");
  edit->SetReadOnly(false);
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(edit->Button()->Enabled()) << "it opens the agenda";
  edit->SetDataField(u"Name");
  edit->CorrectDataProtectionAccessible();
  EXPECT_FALSE(edit->ReadOnly()) << "the asked state comes back";
  edit->SetReadOnly(true);
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(edit->Button()->Enabled());
  edit->SetDataSource(nullptr);
}

// A roll with editable fields gives the edit its menu, made with the roll
// (a context menu request makes it); clearing shows only while editable,
// the agenda is out of reach while the field's roll text is hidden.
TEST_F(RollComboTest, TheEditsMenuComesWithARollThatHasEditableFields) {
  edit->GetRoll();
  EXPECT_EQ(edit->PopupMenu(), nullptr) << "no editable fields";
  Roll().HasEditableFields = true;
  edit->DropRoll();
  edit->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->Handle()), -1);
  TPopupMenu* menu = edit->PopupMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items()->Count(), 8);
  std::vector<UnicodeString> captions;
  for (int i = 0; i < 8; ++i) captions.push_back(ZvCaptionShown(menu->Items()->Items(i)->Caption()));
  EXPECT_EQ(captions, (std::vector<UnicodeString>{u"Kopírovat do schránky", u"Vybrat vše", u"-", u"Nastavit zobrazení",
                                                   u"Výchozí nastavení zobrazení",
                                                   u"Otevřít agendu pro dohledání detailů", u"-", u"Vyčistit"}));
  TMenuItem* clear = menu->Items()->Items(7);
  EXPECT_EQ(clear->Tag(), 100);
  EXPECT_EQ(clear->ShortCut(), ShortCut(VK_DELETE, 4));
  edit->SetReadOnly(true);
  menu->OnPopup(menu);
  EXPECT_FALSE(clear->Visible()) << "read-only";
  edit->SetReadOnly(false);
  menu->OnPopup(menu);
  EXPECT_TRUE(clear->Visible());
  // Copy takes the shown text.
  edit->SetDataText(u"0000000002");
  menu->Items()->Items(0)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"ABD02");
  // A protected field: the agenda item is disabled, clearing hidden.
  edit->SetDataSource(source);
  edit->SetDataField(u"Secret");
  edit->SetReadOnly(false);
  menu->OnPopup(menu);
  EXPECT_FALSE(menu->Items()->Items(5)->Enabled());
  EXPECT_FALSE(clear->Visible());
  edit->SetDataSource(nullptr);
}

// The display settings item runs the registered settings dialog on the
// edit with the edit's context; what the dialog applies is what the edit
// shows.
class TEditComboDialogDouble : public TInterfacedObject, public virtual IZvEditComboDialog {
 public:
  void Execute(const IRef<IZvContext>& AContext, TZvCustRollComboEdit* AEdit) override {
    Contexts.push_back(AContext.get());
    AEdit->SetExtraProperties({u"Name", u"", 200, 0, 0});
  }
  std::vector<IZvContext*> Contexts;
};

class TEditComboDialogFactory : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  TEditComboDialogFactory() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID != CLSID_ZvEditComboDialog || !Dialog) return nullptr;
    return IRef<IInterface>(static_cast<IZvEditComboDialog*>(Dialog.get()));
  }
  IRef<TEditComboDialogDouble> Dialog = MakeObj<TEditComboDialogDouble>();
};

TEST_F(RollComboTest, TheDisplaySettingsItemRunsTheRegisteredDialogOnTheEdit) {
  Roll().HasEditableFields = true;
  edit->GetRoll();
  edit->DropRoll();
  edit->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->Handle()), -1);
  ASSERT_NE(edit->PopupMenu(), nullptr);
  TMenuItem* settings = edit->PopupMenu()->Items()->Items(3);
  ASSERT_EQ(ZvCaptionShown(settings->Caption()), u"Nastavit zobrazení");

  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  auto factory = MakeObj<TEditComboDialogFactory>();
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory.get()));
  settings->Click();
  EXPECT_EQ(factory->Dialog->Contexts, std::vector<IZvContext*>{context.get()});
  EXPECT_EQ(edit->Width(), 200);
  EXPECT_EQ(edit->GetPackedExtraProperties(), u"Name;;200;0;0");

  // No dialog offered: the user is told so in a box, and nothing changes.
  factory->Dialog = nullptr;
  ExpectOneBox([&] { settings->Click(); }, u"Informační sdělení", u"Nastavení zobrazení zde není k dispozici.",
               mdInformation);
  EXPECT_EQ(edit->Width(), 200);
  EXPECT_EQ(edit->GetPackedExtraProperties(), u"Name;;200;0;0");
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
}

class RollFormTest : public RollComboTest {
 protected:
  void SetUp() override {
    RollComboTest::SetUp();
    ZvSetShowRollService(IRef<IZvShowRoll>(rollForm.get()));
    ZvHeadlessDialogs().Reset();
    savedHook = ZvModalHook();
    ZvSetModalHook(&ZvScriptedModalHook);
  }
  void TearDown() override {
    ZvSetModalHook(savedHook);
    ZvSetShowRollService(nullptr);
    RollComboTest::TearDown();
  }
  IRef<TRollTestShowRoll> rollForm = MakeObj<TRollTestShowRoll>();
  decltype(ZvModalHook()) savedHook = nullptr;
};

TEST_F(RollFormTest, TheChosenRecordIsAppliedAndAdmittedNothingChosenAborts) {
  edit->SetDataText(u"0000000001");
  rollForm->Choose = u"0000000002";
  edit->DoButtonClick();
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(admits, std::vector<bool>{true});
  EXPECT_EQ(rollForm->AskedIDs.back(), u"0000000001") << "the shown record's identifier";
  rollForm->Choose.clear();
  EXPECT_THROW(edit->DoButtonClick(), EAbort);
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "a silent end";
}

TEST_F(RollFormTest, AnOpenAsynchronousRequestRefusesASecondClick) {
  rollForm->Choose = u"async";
  edit->DoButtonClick();
  EXPECT_TRUE(edit->InAsyncRequest());
  edit->DoButtonClick();
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Chyba");
  EXPECT_EQ(boxes[0].Info.Text, u"Validate is in async request");
  EXPECT_EQ(boxes[0].Info.Type, mdExclamation);
  EXPECT_EQ(rollForm->Commands.size(), 1u);
}

TEST_F(RollFormTest, AReadOnlyClickOpensTheRecordsAgenda) {
  edit->SetDataText(u"0000000001");
  edit->SetReadOnly(true);
  edit->DoButtonClick();
  ZvSetKeyDown(VK_SHIFT, true);
  edit->DoButtonClick();
  ZvSetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(rollForm->Commands, (std::vector<UnicodeString>{u"DoShow;0000000001", u""}));
  EXPECT_EQ(edit->DataText(), u"0000000001");
}

TEST_F(RollFormTest, TheLaterAnswerIsTakenByItsHandleWhileTheRequestIsOpen) {
  edit->SetDataText(u"0000000001");
  auto request = MakeObj<TRollTestValidateRequest>();
  request->Params.GetOrCreateParam(dtString, u"_ID")->SetAsString(u"0000000002");
  request->Params.GetOrCreateParam(dtString, u"_Text")->SetAsString(u"ABD02");
  const int64_t handle = TZvObjectHandles::HandleOf(request.get());
  // No request open: even a live handle changes nothing.
  EXPECT_EQ(SendMessageW(edit->Handle(), ZvAsyncRollAnswer, static_cast<WPARAM>(handle), 0), 0);
  EXPECT_EQ(edit->DataText(), u"0000000001");
  rollForm->Choose = u"async";
  edit->DoButtonClick();
  ASSERT_TRUE(edit->InAsyncRequest());
  // An unknown handle, or one of an object that is no request: ignored.
  auto stranger = MakeObj<TRollTestShowRoll>();
  for (int64_t wrong : {handle + 1000, TZvObjectHandles::HandleOf(stranger.get())}) {
    EXPECT_EQ(SendMessageW(edit->Handle(), ZvAsyncRollAnswer, static_cast<WPARAM>(wrong), 0), 0);
    EXPECT_TRUE(edit->InAsyncRequest());
    EXPECT_EQ(edit->DataText(), u"0000000001");
  }
  EXPECT_TRUE(admits.empty());
  EXPECT_EQ(SendMessageW(edit->Handle(), ZvAsyncRollAnswer, static_cast<WPARAM>(handle), 0), 0);
  EXPECT_FALSE(edit->InAsyncRequest());
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(admits, std::vector<bool>{true});
  // A request answered without a choice closes the request, nothing more.
  edit->DoButtonClick();
  request->Success = false;
  SendMessageW(edit->Handle(), ZvAsyncRollAnswer, static_cast<WPARAM>(handle), 0);
  EXPECT_FALSE(edit->InAsyncRequest());
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(admits.size(), 1u);
}

}  // namespace
namespace {

// Escape over typed text gives the chosen record's text back: leaving then
// asks the roll nothing and the record stays; a second Escape goes on.
TEST_F(RollComboTest, EscapeGivesTheChosenRecordBackOverTypedText) {
  edit->SetComplete(false);
  ZvSimulateText(u"abc01");
  ZvSimulateKey(VK_RETURN);
  ASSERT_EQ(edit->DataText(), u"0000000001");
  admits.clear();
  for (const char16_t* typed : {u"zz", u"abd02"}) {
    Roll().Requests.clear();
    edit->SelectAll();
    ZvSimulateText(typed);
    ZvSimulateKey(VK_ESCAPE);
    EXPECT_EQ(edit->EditText(), u"ABC01") << U8(typed);
    EXPECT_EQ(edit->SelLength(), 5) << "the text selected, to be typed over";
    other->SetFocus();
    ZvPump();
    EXPECT_EQ(edit->DataText(), u"0000000001") << U8(typed);
    EXPECT_EQ(edit->EditText(), u"ABC01");
    EXPECT_TRUE(Roll().Requests.empty()) << Roll().Requests.front();
    edit->SetFocus();
    ZvPump();
  }
  EXPECT_TRUE(admits.empty());
  // Keys typed after Escape are applied as before.
  edit->SelectAll();
  ZvSimulateText(u"abd02");
  ZvSimulateKey(VK_ESCAPE);
  for (char16_t k : UnicodeString(u"ABD02")) ZvSimulateKey(k);
  EXPECT_EQ(UpperCase(edit->EditText()), u"ABD02");
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(edit->DataText(), u"0000000002");
  // An empty edit stays empty, and a cleared value is what Escape gives back.
  edit->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_DELETE, 4);
  ASSERT_TRUE(edit->IsEmpty());
  ZvSimulateText(u"abc01");
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(edit->EditText(), u"");
  other->SetFocus();
  ZvPump();
  EXPECT_TRUE(edit->IsEmpty());
}

}  // namespace
