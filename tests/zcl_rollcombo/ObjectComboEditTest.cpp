// The object combo edit over an object data set of test firms in a real
// object space: the roll's class and mask from the field of the class's
// dummy object (dotted names through links), the current object's
// validation with its filter parameters and the answers it hears, and the
// cases without a roll, an object data set or a current object.
#include "../support/FirmRowsSupport.h"
#include "Forms.h"
#include "RollComboFixture.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uError.h"
#include "uMonikerStandaloneData.h"
#include "uBOFieldRollParams.h"
#include "uZvObjectComboEdit.h"
#include "uZvRollComboEdit.h"

namespace {

// A firm whose link field Firm_ID has the test roll (mask 5); its Name has
// none. It adds its filter and a mark to every request and logs answers.
class TRollFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // Tests flip these on a firm that is already bound; the overrides read them at each call, so the
  // edit sees the change without a new binding.
  bool MultiChoice = false, Forced = false;
  // Not owned; null turns the log off. NewRollFirm points it at the fixture's list.
  std::vector<std::string>* Answers = nullptr;
  bool GetFieldRollMultiChoice(int32_t ACode) override { return ACode == 7 && MultiChoice; }
  // The user field Refs (800001) is edited as a multi-choice roll.
  TZvEditMethod GetFieldEditMethod(int32_t ACode, TStrings* ASettings) override {
    if (ACode != 800001) return TTestFirm::GetFieldEditMethod(ACode, ASettings);
    // The caller may pass no list and ask for the method alone. The _MultiChoice=A line is what
    // turns a plain roll edit multi-choice.
    if (ASettings) ASettings->SetText(u"_MultiChoice=A\r\nSecurityMask=5");
    return emRoll;
  }

 protected:
  bool DoGetFieldRollInfo(int32_t ACode, TGUID& ARoll, int32_t& AMask) override {
    // Code 7 is Firm_ID. For another code, such as 1 for Name, false leaves the edit without a
    // class.
    if (ACode != 7) return false;
    ARoll = kRollTestClass;
    AMask = 5;
    return true;
  }
  bool DoGetFieldRollForcedField(int32_t ACode) override { return ACode == 7 && Forced; }
  void DoFillRollInitParams(int32_t, TZvBOFieldRollParams& AParams) override {
    AParams.Params()->GetOrCreateParam(dtString, u"_Filter")->SetAsString(u"firm");
  }
  void DoCompleteRollValidateParams(int32_t, TZvBOFieldRollParams& AParams, TZvValidate) override {
    // The display name under _BO marks the request as one this object took part in; Asked looks
    // for it later.
    AParams.Params()->GetOrCreateParam(dtString, u"_BO")->SetAsString(GetDisplayName());
  }
  void DoAfterRollValidate(int32_t, bool AResult, TZvBOFieldRollParams& AParams, TZvValidate AType) override {
    // A line is the request type's number, the outcome and the _ID, as in "3 found 0000000001".
    // Without an identifier the line ends in a blank: "3 none ".
    if (Answers)
      Answers->push_back(std::to_string(AType) + (AResult ? " found " : " none ") +
                         U8(AParams.Params()->ParamAsString(u"_ID", u"")));
  }
};

// Rows with Firm_ID and Name, and the linked firm's Firm_ID when asked.
using TRollFirmRows = TTestFirmRows<TRollFirm>;
std::vector<UnicodeString> RollFirmFields(bool ADotted) {
  std::vector<UnicodeString> names{u"Firm_ID", u"Name"};
  if (ADotted) names.push_back(u"Firm_ID.Firm_ID");
  return names;
}

class ObjectComboTest : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    // Firms made through the factory are roll firms too, so an object made without any row, such
    // as the class's dummy, also knows the roll of field 7. Other classes go on to OtherClass.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass) return IRef<IInterface>(static_cast<IZvBusinessObject*>(NewRollFirm().get()));
      return OtherClass(ACLSID);
    };
    uZvObjectComboEditInitialization();
    form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(300, 100);
    edit = new TZvObjectComboEdit(form.get());
    edit->SetName(u"edFirm");
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 121, 21);
    edit->OnGetContext = [this](TObject*) { return IRef<IZvContext>(context.get()); };
    // Shown and pumped so that the edit has its window before a test binds it.
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    // The order follows the references: the form frees the edit that uses the source, then the
    // source that uses the rows goes, then the rows.
    form.reset();
    source.reset();
    rows.reset();
    uZvObjectComboEditFinalization();
    BusObjFixture::TearDown();
  }
  IRef<TRollFirm> NewRollFirm() {
    auto f = MakeObj<TRollFirm>(app.Context());
    f->Answers = &answers;
    return f;
  }
  // A firm linked to the roll record AID through Firm_ID.
  IRef<TRollFirm> Firm(const UnicodeString& AName, const UnicodeString& AID) {
    IRef<TRollFirm> f = NewRollFirm();
    for (auto [code, value] : {std::pair{1, AName}, std::pair{7, AID}}) {
      std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"v"));
      p->SetAsString(value);
      // The map takes the parameter over; code 1 is the name and 7 the link.
      f->Values[code] = std::move(p);
      f->Own.insert(code);
    }
    f->SetStateForTest(0);
    return f;
  }
  // The rows are opened before the edit is linked, unless AOpen is false. As rows and source are
  // members, TearDown still frees them when the linking throws, as it does for Name.
  void Bind(const UnicodeString& AField, std::vector<IRef<TRollFirm>> AFirms, bool AOpen = true) {
    rows = std::make_unique<TRollFirmRows>(IRef<IZvObjectSpace>(space), std::move(AFirms),
                                           RollFirmFields(AField.find(u'.') != UnicodeString::npos));
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(rows.get());
    if (AOpen) rows->Open();
    edit->SetDataSource(source.get());
    edit->SetDataField(AField);
  }
  TRollTestRoll& Roll() { return *context->Roll; }
  // Searches the parameter names the test roll kept in LastNames, so call it after the request in
  // question.
  bool Asked(const char16_t* AName) {
    return std::find(Roll().LastNames.begin(), Roll().LastNames.end(), UnicodeString(AName)) != Roll().LastNames.end();
  }
  IRef<TRollTestContext> context = MakeObj<TRollTestContext>();
  std::unique_ptr<TForm> form;
  std::unique_ptr<TRollFirmRows> rows;
  std::unique_ptr<TDataSource> source;
  TZvObjectComboEdit* edit = nullptr;
  std::vector<std::string> answers;
};

TEST_F(ObjectComboTest, TheRollComesFromTheFieldAndTheObjectJoinsEveryRequest) {
  Bind(u"Firm_ID", {Firm(u"Alfa a.s.", u"0000000002")});
  EXPECT_EQ(edit->ClassGUID(), kRollTestClass);
  EXPECT_EQ(edit->SecurityMask(), 5);
  EXPECT_EQ(edit->EditText(), u"ABD02") << "the field's record looked up";
  EXPECT_EQ(edit->GetPrefilling(), TZvPrefillingMethod::pmOnlyIfOne);
  EXPECT_TRUE(Asked(u"_Filter")) << "the field's roll filter";
  EXPECT_TRUE(Asked(u"_BO")) << "the object's request parameters";
  EXPECT_TRUE(Asked(u"_RollOwn")) << "and the roll's own";
  // Binding has already looked the record up; clearing leaves only the two searches below in the
  // log.
  answers.clear();
  EXPECT_TRUE(edit->SearchText(u"ABC"));
  EXPECT_FALSE(edit->SearchText(u"nic"));
  EXPECT_EQ(answers, (std::vector<std::string>{"3 found 0000000001", "3 none "})) << "every answer is heard";
  // Forced and multi-choice follow the field; a form's "_MultiChoice=A" wins.
  auto* firm = rows->Firms[0].get();
  EXPECT_FALSE(edit->GetForcedField());
  EXPECT_FALSE(edit->GetMultiChoice());
  firm->Forced = firm->MultiChoice = true;
  EXPECT_TRUE(edit->GetForcedField());
  EXPECT_TRUE(edit->GetMultiChoice());
  // The field now says no, so a true below can come only from the edit's own line. With N both say
  // no.
  firm->MultiChoice = false;
  for (auto [line, multi] : {std::pair{u"_MultiChoice=A", true}, std::pair{u"_MultiChoice=a", true},
                             std::pair{u"_MultiChoice=N", false}}) {
    edit->Parameters()->Clear();
    edit->Parameters()->Add(line);
    EXPECT_EQ(edit->GetMultiChoice(), multi) << U8(line);
  }
}

// Showing the record asks the roll: the null class refuses at once.
TEST_F(ObjectComboTest, AUserFieldsEditMethodMakesARollEditMultiChoice) {
  ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Refs", 800001, dtString, 100);
  auto* plain = new TZvRollComboEdit(form.get());
  plain->SetParent(form.get());
  plain->OnGetContext = edit->OnGetContext;
  plain->SetClassGUID(kRollTestClass);
  rows = std::make_unique<TRollFirmRows>(IRef<IZvObjectSpace>(space), std::vector<IRef<TRollFirm>>{},
                                         std::vector<UnicodeString>{u"Name", u"Refs"});
  source = std::make_unique<TDataSource>(nullptr);
  source->SetDataSet(rows.get());
  rows->Open();
  plain->SetDataSource(source.get());
  plain->SetDataField(u"Refs");
  EXPECT_TRUE(plain->MultiChoice()) << "the user field's setting";
  plain->SetDataField(u"Name");
  EXPECT_TRUE(plain->MultiChoice()) << "a field of the system's own leaves it as it was";
  // Switched off first, so that the next true proves that the field Refs sets it and is not a
  // leftover.
  plain->SetMultiChoice(false);
  plain->SetDataField(u"Refs");
  EXPECT_TRUE(plain->MultiChoice());
  plain->SetDataSource(nullptr);
}

TEST_F(ObjectComboTest, AFieldWithoutARollLeavesTheNullClass) {
  try {
    Bind(u"Name", {Firm(u"Alfa a.s.", u"0000000002")});
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2500);
    EXPECT_EQ(e.Message(), u"Nesprávná třída číselníku (Control=edFirm)");
  }
  EXPECT_TRUE(edit->ClassGUID().IsEmpty());
  EXPECT_EQ(edit->GetRoll(), nullptr);
}

TEST_F(ObjectComboTest, NoObjectDataSetOrAnInactiveOneLeavesNoClass) {
  Bind(u"Firm_ID", {Firm(u"Alfa a.s.", u"0000000002")}, false);
  EXPECT_TRUE(edit->ClassGUID().IsEmpty()) << "inactive";
  rows->Open();
  EXPECT_EQ(edit->ClassGUID(), kRollTestClass) << "taken when the link turns active";
  auto* table = new TRxMemoryData(form.get());
  // The same field name as in the rows, so the difference that matters is the kind of data set.
  table->FieldDefs().Add(u"Firm_ID", ftWideString, 10);
  table->Open();
  auto* plain = new TDataSource(form.get());
  plain->SetDataSet(table);
  EXPECT_THROW(edit->SetDataSource(plain), ZvError) << "2500 when the value is shown";
  EXPECT_TRUE(edit->ClassGUID().IsEmpty()) << "not an object data set";
  edit->SetDataSource(nullptr);
}

TEST_F(ObjectComboTest, WithoutACurrentObjectRequestsCarryNoObjectParameters) {
  Bind(u"Firm_ID", {});
  EXPECT_EQ(edit->ClassGUID(), kRollTestClass) << "the class still comes from the dummy";
  EXPECT_EQ(edit->GetPrefilling(), TZvPrefillingMethod::pmNone);
  EXPECT_FALSE(edit->GetForcedField());
  answers.clear();
  // The roll still finds a record for AB; only the object's own additions to the request are
  // missing, and with no object there is nobody to hear the answer.
  EXPECT_TRUE(edit->SearchText(u"AB"));
  EXPECT_FALSE(Asked(u"_BO"));
  EXPECT_FALSE(Asked(u"_Filter"));
  EXPECT_TRUE(answers.empty());
}

TEST_F(ObjectComboTest, ADottedFieldWithAnEmptyLinkHasNoValidationButItsClass) {
  IRef<TRollFirm> firm = Firm(u"Alfa a.s.", u"0000000000");
  // The moniker names the linked class but carries no firm, so there is a class to make a dummy of
  // and no object to add parameters.
  auto empty = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  empty->OID = u"0000000000";
  firm->Links[7] = IRef<IZvBusinessMoniker>(empty.get());
  // The dot in the name makes Bind add the third column, Firm_ID.Firm_ID, to the rows.
  Bind(u"Firm_ID.Firm_ID", {firm});
  EXPECT_EQ(edit->ClassGUID(), kRollTestClass) << "through the dummy of the linked class";
  EXPECT_EQ(edit->GetPrefilling(), TZvPrefillingMethod::pmNone) << "the link of this record is empty";
  answers.clear();
  // The result is not checked: the test is about what the request carried and who heard the
  // answer.
  edit->SearchText(u"AB");
  EXPECT_FALSE(Asked(u"_BO"));
  EXPECT_TRUE(answers.empty());
}

}  // namespace
