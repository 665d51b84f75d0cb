// The code edit on a shown form: the part edits of a new code laid out from
// the formula, typing a prefix key by key, the one edit of a bound record,
// the box of Ctrl+Shift+P, and how both modes look.
#include "../controls/ControlsFixture.h"
#include "CodesFixture.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "RxMemDS.h"
#include "ZRLMessageBox.h"
#include "iDatasetDataProtection.h"
#include "uZCLEdit.h"
#include "uZCLLabel.h"
#include "uObjectDataSet.h"
#include "uZCLMessageBoxForm.h"
#include "uZvCodeEdit.h"
#include "uZvEdit.h"

namespace {

// A table of records whose "Name" the user may not see when Deny is set.
class TCodeEditTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  using TRxMemoryData::TRxMemoryData;
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override {
    return !(Deny && SameText(AFieldName, u"Name"));
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  bool Deny = false;
};

// Records of the person class, whose surname the user may not see.
class TPersonRows : public TZvObjectDataSet {
 public:
  using TZvObjectDataSet::TZvObjectDataSet;
  TGUID GetBusinessObjectCLSID() override { return ZvCodeEditPersonClass; }
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override {
    return !SameText(AFieldName, u"Surname");
  }
};

class CodeEdit : public ControlsTest, public CardsRig {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    run.Start();
    uZCLEditInitialization();
    uZvEditInitialization();
    // The framework's box is a modal form: its caption and text are noted
    // and it is closed with OK.
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
        Boxes.push_back(box->Caption() + u" | " + box->MessageLabel()->Caption());
        box->SetModalResult(mrOk);
      }
    });
    form = new TForm(nullptr);
    form->SetBounds(50, 50, 400, 200);
    form->Show();
    table = new TCodeEditTable(form);
    table->FieldDefs().Add(u"Code", ftWideString, 20);
    table->Open();
    table->AppendRecord({Variant(u"FA00003")});
    source = new TDataSource(form);
    source->SetDataSet(table);
    edit = new TZvCodeEdit(form);
    edit->SetBounds(10, 10, 300, 25);
    edit->SetParent(form);
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ZvHeadlessDialogs().Reset();
    uZvEditFinalization();
    uZCLEditFinalization();
    run.Stop();
    ControlsTest::TearDown();
  }
  // The edit's generator copied from one over the cards class with AFormula.
  void UseFormula(const UnicodeString& AFormula) {
    space->Card->Formula = AFormula;
    TZvGenCodeManager gen;
    gen.Initialize(kCardClass, IRef<IZvObjectSpace>(space), nullptr);
    edit->SetGenCodeManager(&gen);
    ZvPump();
  }
  static void Click(TControl* AControl) {
    const TPoint p = AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
  }
  std::vector<UnicodeString> BoxTexts() { return Boxes; }
  std::vector<UnicodeString> Boxes;

  TModalRun run;
  TForm* form = nullptr;
  TCodeEditTable* table = nullptr;
  TDataSource* source = nullptr;
  TZvCodeEdit* edit = nullptr;
};

TEST_F(CodeEdit, ANewCodeShowsItsPartsBesideEachOther) {
  UseFormula(u"FA;2;N;5;;0;N;N;A");
  ASSERT_TRUE(edit->PrefixEdit());
  ASSERT_TRUE(edit->BodyEdit());
  EXPECT_FALSE(edit->SuffixEdit());
  EXPECT_FALSE(edit->CodeEdit());
  EXPECT_EQ(edit->BodyEdit()->Left(), edit->PrefixEdit()->Left() + edit->PrefixEdit()->Width() + 3);
  EXPECT_EQ(edit->Width(), edit->PrefixEdit()->Width() + 3 + edit->BodyEdit()->Width());
  EXPECT_EQ(edit->Height(), edit->BodyEdit()->Height() + 2);
  EXPECT_EQ(edit->BodyEdit()->MaxLength(), 5);
  // A prefix the user may not change is not where the focus goes.
  EXPECT_FALSE(edit->PrefixEdit()->Enabled());
  edit->SetFocus();
  ZvPump();
  EXPECT_TRUE(edit->BodyEdit()->Focused());

  Cards(u"('1', 'FA00041')");
  edit->GenerateCode();
  EXPECT_EQ(edit->PrefixEdit()->Text(), u"FA");
  EXPECT_EQ(edit->BodyEdit()->Text(), u"00042");
  EXPECT_EQ(edit->Code(), u"FA00042");
  // The body typed shorter is filled with zeros in the code.
  edit->BodyEdit()->SetText(u"7");
  EXPECT_EQ(edit->Code(), u"FA00007");
}

TEST_F(CodeEdit, TypingAPrefixFetchesTheBodyOfItsSeries) {
  Cards(u"('1', 'FA00007'), ('2', 'FB00003')");
  UseFormula(u"FA;2;A;5;;0;N;N;A");
  edit->GenerateCode();
  ASSERT_EQ(edit->Code(), u"FA00008");
  std::vector<UnicodeString> changes;
  edit->OnChangeAnyEdit = [&](TObject* ASender) { changes.push_back(ASender == edit->PrefixEdit() ? u"prefix" : u"other"); };

  // The first click into the prefix selects it, so typing replaces it.
  Click(edit->PrefixEdit());
  ASSERT_TRUE(edit->PrefixEdit()->Focused());
  ZvSimulateText(u"FB");
  ZvPump();
  EXPECT_EQ(edit->PrefixEdit()->Text(), u"FB");
  EXPECT_EQ(edit->BodyEdit()->Text(), u"00004");
  EXPECT_EQ(edit->Code(), u"FB00004");
  EXPECT_EQ(edit->GenCodeManager()->PrefixStr(), u"FB");
  EXPECT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), u"prefix");

  // The edit's copy of the generator took no series store along.
  EXPECT_TRUE(space->Card->Store->Writes.empty());
}

TEST_F(CodeEdit, ABoundRecordShowsOneEditAndNoCode) {
  edit->SetDataSource(source);
  edit->SetDataFieldCode(u"Code");
  UseFormula(u"FA;2;N;5;;0;N;N;A");
  EXPECT_FALSE(edit->PrefixEdit());
  EXPECT_FALSE(edit->BodyEdit());
  ASSERT_TRUE(edit->CodeEdit());
  EXPECT_EQ(edit->CodeEdit()->Text(), u"FA00003");
  EXPECT_EQ(edit->CodeEdit()->MaxLength(), 7);
  EXPECT_EQ(edit->Code(), u"");  // the code edit is never read
  edit->SetFocus();
  ZvPump();
  EXPECT_TRUE(edit->CodeEdit()->Focused());

  // A new code for the bound record goes into its field.
  Cards(u"('1', 'FA00010')");
  table->Edit();
  edit->GenerateNewCode();
  EXPECT_EQ(table->FieldByName(u"Code")->AsString(), u"FA00011");
}

TEST_F(CodeEdit, CtrlShiftPTellsTheRecordOfTheSeriesLastCode) {
  space->Services->ClassSQL =
      u"SELECT Code, ID, Name, Hidden, Predecessor FROM Cards WHERE Code LIKE :Formula ORDER BY Code DESC LIMIT 1";
  space->Db.Execute(u"INSERT INTO Cards VALUES ('0000000005', 'FA00004', 'Starý', 1, '0000000000')");
  UseFormula(u"FA;2;N;5;;0;N;N;A");

  // Without a data source the keys only end the select-on-click.
  edit->SetFocus();
  ZvPump();
  edit->SetSelectByClick(true);
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  EXPECT_FALSE(edit->SelectByClick());
  EXPECT_TRUE(BoxTexts().empty());

  edit->SetDataSource(source);
  edit->SetDataFieldCode(u"Code");
  edit->SetIsNewCode(false);
  edit->SetFocus();
  ZvPump();
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  // The name comes without asking the record, so the data set's data
  // protection decides whether it is shown.
  table->Deny = true;
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  ZvSimulateKey(u'P', ssCtrl);  // without Shift: nothing
  ZvPump();
  space->Db.Execute(u"DELETE FROM Cards");
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  edit->SetFormula(u"FA;2;N;5;;0;N;N;N");
  edit->SetFocus();
  ZvPump();
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{
                            u"Informační sdělení | Záznam s posledním kódem v řadě:\r\nKód: FA00004\r\nNázev: Starý\r\n"
                            u"Záznam je skrytý.",
                            u"Informační sdělení | Záznam s posledním kódem v řadě:\r\nKód: FA00004\r\nNázev: *****\r\n"
                            u"Záznam je skrytý.",
                            u"Informační sdělení | Záznam s posledním kódem v řadě nelze nalézt.",
                            u"Informační sdělení | Automatické generování kódu zde není zapnuto.",
                        }));
}

// The person class names its record by the surname, which the data set's
// data protection hides from this user.
TEST_F(CodeEdit, CtrlShiftPHidesADeniedSurname) {
  space->Services->ClassSQL =
      u"SELECT Code, ID, Name, Hidden, Predecessor FROM Cards WHERE Code LIKE :Formula ORDER BY Code DESC LIMIT 1";
  space->Db.Execute(u"INSERT INTO Cards VALUES ('0000000006', 'FA00007', 'Nováková', 0, '0000000000')");
  UseFormula(u"FA;2;N;5;;0;N;N;A");
  auto* people = new TPersonRows(form);
  auto* peopleSource = new TDataSource(form);
  peopleSource->SetDataSet(people);
  edit->SetDataSource(peopleSource);
  edit->SetIsNewCode(false);
  edit->SetFocus();
  ZvPump();
  ZvSimulateKey(u'P', ssCtrl | ssShift);
  ZvPump();
  EXPECT_EQ(BoxTexts(), (std::vector<UnicodeString>{
                            u"Informační sdělení | Záznam s posledním osobním číslem v řadě:\r\nOsobní číslo: FA00007\r\n"
                            u"Příjmení: *****"}));
  edit->SetDataSource(nullptr);
}

TEST_F(CodeEdit, BothModesAsTheyLook) {
  UseFormula(u"FA;2;N;5;B;1;N;N;A");
  edit->GenerateVirtualCode();
  ZvExpectPicture(edit, "code_edit_new");
  edit->SetDataSource(source);
  edit->SetDataFieldCode(u"Code");
  edit->SetIsNewCode(false);
  ZvPump();
  ZvExpectPicture(edit, "code_edit_stored");
}

}  // namespace
