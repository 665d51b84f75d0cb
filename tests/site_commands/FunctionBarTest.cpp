// The function bar's common functions: user functions from run-after
// points, the time stamp, automatic messages, the record of functions run,
// and the handlers concrete sites attach to their controls.
#include <fstream>

#include "CommandsRig.h"
#include "RxMemDS.h"
#include "UpDown.h"
#include "uZvNumEdit.h"
#include "FileSupport.h"
#include "iSiteServices.h"
#include "uRunAfterController.h"
#include "uZvMemo.h"
#include "uZvMultiAction.h"
#include "uZvObjects.h"

using namespace sitecommands;

namespace {

const TGUID kDocumentClass{0x5A1E0145, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x45}};

class TFactory : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  TFactory() { Expose<IZvObjectFactoryACe>(); }
  std::map<TGUID, std::function<IRef<IInterface>()>> Classes;
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    auto it = Classes.find(AClassID);
    return it == Classes.end() ? nullptr : it->second();
  }
};

class THelper : public TInterfacedObject, public virtual IZvWDRHelperInit, public virtual IZvWDRHelper {
 public:
  UnicodeString OwnDefinition = ZRLGuid::NullPacked();
  bool OnlyOwn = false;
  TCustomForm* Form = nullptr;
  UnicodeString Definition;
  void InitHelper(TCustomForm* AForm) override { Form = AForm; }
  void SetDefinition(const UnicodeString& AName, const UnicodeString& AValue) override {
    Definition = AName + u"=" + AValue;
  }
  UnicodeString GetOwnDefinitionID() override { return OwnDefinition; }
  bool IsOwnDefinitionOnly() override { return OnlyOwn; }
};

class TBusinessClassBase : public TInterfacedObject, public virtual IZvBusinessClass {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
};

class TDefinitions : public TBusinessClassBase, public virtual IZvWDRDefinitions {
 public:
  std::vector<UnicodeString> Pairs;
  void ListDefinitions(const TGUID&, TStrings* APairs) override {
    for (const UnicodeString& p : Pairs) APairs->Add(p);
  }
};

class TExecutionLog : public TBusinessClassBase, public virtual IZvActionExecutionLog {
 public:
  std::vector<std::string> Records;
  void LogActionExecution(const TGUID&, const UnicodeString& AName, const UnicodeString& ACaption,
                          const UnicodeString& APackage) override {
    Records.push_back(S8(AName) + "|" + S8(ACaption) + "|" + S8(APackage));
  }
};

// A site of a real business class.
class TDocumentSiteForm : public TTestSiteForm {
 public:
  using TTestSiteForm::TTestSiteForm;
  TGUID GetBusinessObjectCLSID() override { return kDocumentClass; }
  bool SupportsPasteTimeStamp() override { return true; }
  IRef<IZvBusinessObject> Object;
  IRef<IZvBusinessObject> GetUserActionObject() override { return Object; }
};

class FunctionBar : public CommandsRig {
 protected:
  void SetUp() override {
    CommandsRig::SetUp();
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    Factory->Classes[CLSID_ZvWDRDefaultHelper] = [this] {
      auto h = MakeObj<THelper>();
      h->OwnDefinition = DefaultOwnDefinition;
      h->OnlyOwn = DefaultOnlyOwn;
      Helpers.push_back(h);
      return IRef<IInterface>(static_cast<IZvWDRHelperInit*>(h.get()));
    };
    Factory->Classes[CLSID_ZvWDRDefinitionHelper] = [this] {
      auto h = MakeObj<THelper>();
      Helpers.push_back(h);
      return IRef<IInterface>(static_cast<IZvWDRHelperInit*>(h.get()));
    };
    Site->MakeForm = [](TTrace& T, const TSiteFormClass* C) { return new TDocumentSiteForm(nullptr, T, C); };
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, true);
    TZvRunAfterPoints::SetFolder(u"");
    CommandsRig::TearDown();
  }
  TDocumentSiteForm* OpenDocument() { return static_cast<TDocumentSiteForm*>(OpenInContainer()); }
  IRef<TFactory> Factory = MakeObj<TFactory>();
  std::vector<IRef<THelper>> Helpers;
  UnicodeString DefaultOwnDefinition = ZRLGuid::NullPacked();
  bool DefaultOnlyOwn = false;
};

TEST_F(FunctionBar, ThePasteTimeStampWritesTheTimeAndTheLoginIntoTheActiveMemo) {
  SetFixedClock(EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 0, 0));
  TDocumentSiteForm* form = OpenDocument();
  auto* memo = new TZvMemo(form);
  memo->SetParent(form->pnSite);
  auto* panel = new TZvPanel(form);
  panel->SetParent(form->pnSite);
  Container->Active = panel;
  form->actPasteTimeStamp->Update();
  EXPECT_FALSE(form->actPasteTimeStamp->Enabled());
  Container->Active = memo;
  form->actPasteTimeStamp->Update();
  EXPECT_TRUE(form->actPasteTimeStamp->Enabled());
  memo->SetText(u"Poznámka ");
  memo->SetSelStart(9);
  form->actPasteTimeStamp->Execute();
  EXPECT_EQ(S8(memo->Text()), "Poznámka 15.03.2024, 10:20 jnovak:");
}

// The stamp in a note of a browsed record puts the record into edit, so
// that a post stores it; a note that cannot be changed takes none.
TEST_F(FunctionBar, ThePasteTimeStampInABoundMemoIsStoredWithTheRecord) {
  SetFixedClock(EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 0, 0));
  struct Case {
    bool ReadOnlyField;
    const char* Shown;
    const char* Stored;
  };
  const Case cases[] = {{false, "Poznámka 15.03.2024, 10:20 jnovak:", "Poznámka 15.03.2024, 10:20 jnovak:"},
                        {true, "Poznámka ", "Poznámka "}};
  TDocumentSiteForm* form = OpenDocument();
  form->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ReadOnlyField ? "read-only field" : "field");
    TRxMemoryData data(nullptr);
    data.FieldDefs().Add(u"Note", ftWideMemo);
    data.Open();
    data.AppendRecord({Variant(u"Poznámka ")});
    data.FieldByName(u"Note")->SetReadOnly(c.ReadOnlyField);
    TDataSource source(nullptr);
    source.SetDataSet(&data);
    auto* memo = new TZvMemo(form);
    memo->SetParent(form->pnSite);
    memo->SetDataSource(&source);
    memo->SetDataField(u"Note");
    memo->SetFocus();
    memo->SetSelStart(9);
    Container->Active = memo;
    form->actPasteTimeStamp->Execute();
    EXPECT_EQ(S8(memo->Text()), c.Shown);
    EXPECT_EQ(data.State(), c.ReadOnlyField ? dsBrowse : dsEdit);
    if (data.State() == dsEdit) data.Post();
    EXPECT_EQ(S8(data.FieldByName(u"Note")->AsString()), c.Stored);
    Container->Active = nullptr;
    delete memo;
  }
  form->Hide();
}

TEST_F(FunctionBar, UserFunctionsComeFromTheRunAfterPointsOfTheSite) {
  TTempFolder temp("olvar-usercmd");
  TZvRunAfterPoints::SetFolder(UTF8ToString(temp.Path()));
  const std::string site = S8(ZRLGuid::Pack(kSiteCLSID));
  std::ofstream(temp.Path() + "Actions.cfg", std::ios::binary)
      << "[" << site << ".UserAction]\nAction=PRINT\nHint=Tisk\n[" << site << ".UserAction.B]\nAction=PRINT\n["
      << site << ".UserAction.C]\nAction=PRINT\n";
  TDocumentSiteForm* form = OpenDocument();
  Site->SetContainer(IRef<IZvSiteContainer>(Container));
  form->AfterContainerLink();
  TZvMultiAction* action = form->UserAction();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->Name(), u"UserAction");
  EXPECT_EQ(action->ShortCut(), TextToShortCut(u"Alt+Q"));
  EXPECT_EQ(action->Items()->Count(), 3);
  EXPECT_EQ(action->ActionList(), form->aclFunc);
  // Without an object the user is told.
  ZvHeadlessDialogs().Reset();
  action->ExecuteItem(1, true);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Informační sdělení");
  EXPECT_EQ(S8(boxes[0].Info.Text), "Není možné vyvolat uživatelskou funkci.");
}

TEST_F(FunctionBar, AutomaticMessagesShowOnlyWithMoreThanOneHelper) {
  // The default helper alone.
  TDocumentSiteForm* form = OpenDocument();
  ASSERT_EQ(Helpers.size(), 1u);
  EXPECT_EQ(Helpers[0]->Form, form);
  EXPECT_EQ(form->WDRHelpers()->GetCount(), 1);
  EXPECT_FALSE(form->actWDRHelpers->Visible());
  Site->Release();
  Site = MakeObj<TTestSiteObject>(Trace, IRef<IZvContext>(Context));
  Site->MakeForm = [](TTrace& T, const TSiteFormClass* C) { return new TDocumentSiteForm(nullptr, T, C); };
  // With one stored definition: two helpers.
  auto definitions = MakeObj<TDefinitions>();
  definitions->Pairs = {u"Zpráva=7"};
  Space->Classes[CLSID_ZvWDRDefinitions] = IRef<IZvBusinessClass>(definitions);
  Helpers.clear();
  form = OpenDocument();
  EXPECT_EQ(form->WDRHelpers()->GetCount(), 2);
  ASSERT_EQ(Helpers.size(), 2u);
  EXPECT_EQ(S8(Helpers[1]->Definition), "Zpráva=7");
  EXPECT_TRUE(form->actWDRHelpers->Visible());
  EXPECT_TRUE(form->actWDRHelpers->Enabled());
}

TEST_F(FunctionBar, AHelperOfItsOwnDefinitionOnlyIsLeftOut) {
  DefaultOwnDefinition = ZRLGuid::Pack(kDocumentClass);
  DefaultOnlyOwn = true;
  auto definitions = MakeObj<TDefinitions>();
  definitions->Pairs = {u"A=1", u"B=2"};
  Space->Classes[CLSID_ZvWDRDefinitions] = IRef<IZvBusinessClass>(definitions);
  TDocumentSiteForm* form = OpenDocument();
  EXPECT_EQ(Helpers.size(), 3u);
  EXPECT_EQ(form->WDRHelpers()->GetCount(), 2);
}

TEST_F(FunctionBar, FunctionsRunAreRecordedWithTheVariantAndNeverForANegativeIndex) {
  auto log = MakeObj<TExecutionLog>();
  Space->Classes[CLSID_ZvActionExecutionLog] = IRef<IZvBusinessClass>(log);
  TDocumentSiteForm* form = OpenDocument();
  auto* multi = new TZvMultiAction(form);
  multi->SetName(u"actNew");
  multi->SetCaption(u"Nový");
  multi->SetScriptPackageName(u"Balík");
  multi->Items()->Add(u"Faktura");
  multi->Items()->Add(u"Dobropis");
  multi->SetActionList(form->aclFunc);
  multi->OnExecuteItem = [](TObject*, int) {};
  multi->ExecuteItem(-1, false);
  EXPECT_TRUE(log->Records.empty());
  multi->ExecuteItem(5, false);
  EXPECT_TRUE(log->Records.empty());
  multi->ExecuteItem(1, false);
  EXPECT_EQ(log->Records, std::vector<std::string>{"actNew_Dobropis|Nový - Dobropis|Balík"});
}

TEST_F(FunctionBar, TheHandlersOfConcreteSites) {
  TDocumentSiteForm* form = OpenDocument();
  EXPECT_EQ(form->GetDataTextAsDocumentType(nullptr, u"FVX123"), u"FV");
  EXPECT_EQ(form->GetDataTextAsDocumentType(nullptr, u""), u"");
  Application()->HelpLog.clear();
  form->ExecuteCommand(u"OpenHelp");
  EXPECT_EQ(form->LastSiteCommand(), u"OpenHelp");
  ASSERT_EQ(Application()->HelpLog.size(), 1u);
  EXPECT_EQ(Application()->HelpLog[0].first, 1u);
  form->ExecuteCommand(u"Unknown");
  EXPECT_EQ(Application()->HelpLog.size(), 1u);
}

TEST_F(FunctionBar, AnUpDownStepStaysInItsRangeAndFocusesTheEdit) {
  TTestSiteForm* form = Open();
  form->Show();
  TRxMemoryData data(nullptr);
  data.FieldDefs().Add(u"Qty", ftInteger);
  data.Open();
  data.AppendRecord({Variant(4)});
  TDataSource source(nullptr);
  source.SetDataSet(&data);
  auto* edit = new TZvNumEdit(form);
  edit->SetParent(form);
  edit->SetDataSource(&source);
  edit->SetDataField(u"Qty");
  auto* other = new TZvMemo(form);
  other->SetParent(form);
  TUpDown upDown(nullptr);
  upDown.SetMin(0);
  upDown.SetMax(5);
  upDown.SetAssociate(edit);
  struct Case {
    TUpDownDirection Direction;
    int Expected;
  };
  // Browsing: nothing changes.
  bool allow = false;
  form->DBNumEditUpDownChangingEx(&upDown, allow, 0, updUp);
  EXPECT_TRUE(allow);
  EXPECT_EQ(data.FieldByName(u"Qty")->AsInteger(), 4);
  data.Edit();
  const Case cases[] = {{updUp, 5}, {updUp, 5}, {updDown, 4}, {updDown, 3}};
  for (const Case& c : cases) {
    other->SetFocus();
    form->DBNumEditUpDownChangingEx(&upDown, allow, 0, c.Direction);
    EXPECT_EQ(data.FieldByName(u"Qty")->AsInteger(), c.Expected);
    EXPECT_TRUE(edit->Focused());
  }
  data.Cancel();
  // A field that takes no change keeps its value.
  data.FieldByName(u"Qty")->SetReadOnly(true);
  data.Edit();
  other->SetFocus();
  EXPECT_NO_THROW(form->DBNumEditUpDownChangingEx(&upDown, allow, 0, updUp));
  EXPECT_EQ(data.FieldByName(u"Qty")->AsInteger(), 4);
  EXPECT_TRUE(edit->Focused());
  data.Cancel();
  form->Hide();
}

}  // namespace
