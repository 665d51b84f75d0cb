// The small leaves: the expression label's choice of link and its
// evaluation without business objects, the file-name edit's character
// check and button, the counted style-hook registrations and the form's
// style.
#include "../zcl_base/ZclBaseFixture.h"
#include "RxMemDS.h"
#include "Themes.h"
#include "iZvValidationCharObject.h"
#include "uHelperTCustomForm.h"
#include "uZvFilenameEdit.h"
#include "uZvLabel.h"
#include "uZvRadioButton.h"

namespace {

// A table whose "Path" refuses "*" and "?".
class TLeavesTable : public TRxMemoryData, public virtual IZvValidationCharObject {
 public:
  using TRxMemoryData::TRxMemoryData;
  bool IsValidChar(const UnicodeString& AFieldName, char16_t AChar) override {
    return !(SameText(AFieldName, u"Path") && (AChar == u'*' || AChar == u'?'));
  }
};

// Counts its evaluations.
class TCountingLabel : public TZvLabel {
 public:
  using TZvLabel::TZvLabel;
  void Evaluate() override {
    ++Evaluations;
    TZvLabel::Evaluate();
  }
  int Evaluations = 0;
};

class ZclLeaves : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    form = ZclMakeForm(300, 200);
    table = new TLeavesTable(form.get());
    table->FieldDefs().Add(u"Name", ftWideString, 20);
    table->FieldDefs().Add(u"Path", ftWideString, 40);
    table->Open();
    table->AppendRecord({Variant(u"Alfa"), Variant(u"/a")});
    table->AppendRecord({Variant(u"Beta"), Variant(u"/b")});
    table->First();
    source = new TDataSource(form.get());
    source->SetDataSet(table);
  }
  void TearDown() override {
    form.reset();
    ZclBaseTest::TearDown();
  }
  TCountingLabel* NewLabel() {
    auto* l = new TCountingLabel(form.get());
    l->SetParent(form.get());
    l->SetCaption(u"Titulek");
    return l;
  }
  std::unique_ptr<TForm> form;
  TLeavesTable* table = nullptr;
  TDataSource* source = nullptr;
};

TEST_F(ZclLeaves, TheLabelSwapsItsLinkAndKeepsTheDataSource) {
  auto* l = NewLabel();
  l->SetDataSource(source);
  l->SetDataField(u"Name");
  EXPECT_EQ(l->Caption(), u"Alfa");
  EXPECT_EQ(l->ExpressionLink(), nullptr);
  // An expression replaces the field link by an expression link on the same source.
  l->SetExpression(u"Name");
  ASSERT_NE(l->ExpressionLink(), nullptr);
  EXPECT_EQ(l->DataSource(), source);
  EXPECT_EQ(l->Field(), nullptr);
  // Not an object data set: no business object, so the caption empties.
  EXPECT_EQ(l->Caption(), u"");
  // A field after an expression empties the expression and binds the field again.
  l->SetDataField(u"Path");
  EXPECT_EQ(l->Expression(), u"");
  EXPECT_EQ(l->ExpressionLink(), nullptr);
  EXPECT_EQ(l->DataSource(), source);
  ASSERT_NE(l->Field(), nullptr);
  EXPECT_EQ(l->Field()->FieldName(), u"Path");
  EXPECT_EQ(l->Caption(), u"/a");
}

TEST_F(ZclLeaves, TheLabelLeavesItsCaptionForBlankExpressionsAndWithoutASource) {
  auto* l = NewLabel();
  l->SetExpression(u"Name");
  EXPECT_EQ(l->Caption(), u"Titulek");  // no data source
  l->SetExpression(u"   ");
  l->SetDataSource(source);
  ASSERT_NE(l->ExpressionLink(), nullptr);
  EXPECT_EQ(l->Caption(), u"Titulek");
  EXPECT_EQ(l->Evaluator(), nullptr);
  // The same expression again changes nothing.
  int before = l->Evaluations;
  l->SetExpression(u"   ");
  EXPECT_EQ(l->Evaluations, before);
}

TEST_F(ZclLeaves, RecordChangesReevaluateOnlyWhenAskedForAtLinkCreation) {
  struct Case {
    bool OnRecordChange;
    bool Reevaluates;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OnRecordChange);
    auto* l = NewLabel();
    l->SetEvaluateOnRecordChange(c.OnRecordChange);
    l->SetDataSource(source);
    l->SetExpression(u"Name");
    // Changing the flag later has no effect on the link made.
    l->SetEvaluateOnRecordChange(!c.OnRecordChange);
    int before = l->Evaluations;
    table->Edit();
    table->FieldByName(u"Name")->SetAsString(u"Gama");
    EXPECT_EQ(l->Evaluations > before, c.Reevaluates);
    table->Cancel();
    // Data-set and active changes always evaluate.
    before = l->Evaluations;
    table->Close();
    EXPECT_GT(l->Evaluations, before);
    table->Open();
    delete l;
  }
}

TEST_F(ZclLeaves, TheFilenameEditAsksTheDataSetAndItsButtonRunsTheHandler) {
  uZvFilenameEditInitialization();
  auto* e = new TZvFilenameEdit(form.get());
  e->SetBounds(10, 10, 150, 21);
  e->SetParent(form.get());
  EXPECT_TRUE(e->Button()->Visible());
  EXPECT_TRUE(e->IsValidChar(u'*'));  // unbound: the edit's own rule
  e->SetDataSource(source);
  e->SetDataField(u"Path");
  EXPECT_FALSE(e->IsValidChar(u'*'));
  EXPECT_FALSE(e->IsValidChar(u'?'));
  EXPECT_TRUE(e->IsValidChar(u'x'));
  int clicks = 0;
  e->OnButtonClick = [&](TObject*) { ++clicks; };
  e->Button()->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TZvFilenameEdit", u"TZCLCustEditStyleHook"));
  uZvFilenameEditFinalization();
}

TEST_F(ZclLeaves, HookRegistrationsAreCountedPerUnitStart) {
  struct Unit {
    const char16_t* ControlClass;
    const char16_t* HookClass;
    void (*Start)();
    void (*End)();
  } units[] = {{u"TZvRadioButton", u"TZCLCustRadioButtonStyleHook", uZvRadioButtonInitialization,
                uZvRadioButtonFinalization},
               {u"TZvFilenameEdit", u"TZCLCustEditStyleHook", uZvFilenameEditInitialization,
                uZvFilenameEditFinalization}};
  for (const Unit& u : units) {
    SCOPED_TRACE(&u - units);
    bool before = TStyleEngine::IsStyleHookRegistered(u.ControlClass, u.HookClass);
    u.Start();
    u.Start();
    EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u.HookClass));
    u.End();
    EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u.HookClass));
    u.End();
    EXPECT_EQ(TStyleEngine::IsStyleHookRegistered(u.ControlClass, u.HookClass), before);
  }
}

TEST_F(ZclLeaves, TheFormHelperAnswersTheStoredStyle) {
  TForm child(nullptr);
  EXPECT_EQ(TCustomFormHelper::GetFormStyle(&child), fsNormal);
  child.SetFormStyle(fsStayOnTop);
  EXPECT_EQ(TCustomFormHelper::GetFormStyle(&child), fsStayOnTop);
}

}  // namespace
