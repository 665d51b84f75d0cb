// The history-aware controls: the button's and the inner control's places,
// the switch that hides the button, Alt+Up in the inner control, the click
// that does nothing without a record, the picture of an edit with its
// button, the classes' published properties reaching the inner controls,
// and the read-only rules by class name.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Classes.h"
#include "DB.h"
#include "Filer.h"
#include "PictureCompare.h"
#include "StringList.h"
#include "TypInfo.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uZvCheckListBox.h"
#include "uZvDateTimeEdit.h"
#include "uZvNumEdit.h"
#include "Forms.h"
#include "RxMemDS.h"
#include "uZvEdit.h"
#include "uZvHistoryControls.h"

namespace {

class HistoryControls : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
    table = std::make_unique<TRxMemoryData>(nullptr);
    table->FieldDefs().Add(u"Name", ftWideString, 20);
    table->Open();
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(table.get());
    edit = new TZvHistoryDBEdit(form.get());
    edit->SetParent(form.get());
    edit->SetDataSource(source.get());
    edit->SetDataField(u"Name");
    edit->HistoryButton()->OnClick = [this](TObject*) { ++opened; };
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    form.reset();
    source.reset();
    table.reset();
    ZclBoxesTest::TearDown();
  }
  std::unique_ptr<TForm> form;
  std::unique_ptr<TRxMemoryData> table;
  std::unique_ptr<TDataSource> source;
  TZvHistoryDBEdit* edit = nullptr;
  int opened = 0;
};

TEST_F(HistoryControls, TheButtonSitsLeftOfTheInnerControl) {
  edit->SetBounds(10, 10, 200, 25);
  ZvPump();
  const TRect b = edit->HistoryButton()->BoundsRect();
  EXPECT_EQ((std::vector<int>{b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top}), (std::vector<int>{0, 0, 14, 21}));
  const TRect e = edit->HistoryControl()->BoundsRect();
  EXPECT_EQ((std::vector<int>{e.Left, e.Top, e.Right - e.Left, e.Bottom - e.Top}), (std::vector<int>{14, 0, 186, 25}));
  EXPECT_TRUE(edit->HistoryButton()->Visible());
  // Without history: no button, the edit fills the control.
  edit->SetWithHistory(false);
  edit->SetBounds(10, 10, 200, 26);
  ZvPump();
  EXPECT_FALSE(edit->HistoryButton()->Visible());
  EXPECT_EQ(edit->HistoryButton()->Width(), 0);
  EXPECT_EQ(edit->HistoryControl()->Left(), 0);
  EXPECT_EQ(edit->HistoryControl()->Width(), 200);
}

TEST_F(HistoryControls, AltUpInTheEditOpensTheHistory) {
  table->AppendRecord({Variant(u"Alfa")});
  edit->SetBounds(10, 10, 200, 25);
  edit->SetFocus();
  ZvPump();
  ASSERT_TRUE(edit->Edit()->Focused()) << "the focus goes on to the inner edit";
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(opened, 0) << "Up alone";
  ZvSimulateKey(VK_UP, ssAlt);
  EXPECT_EQ(opened, 1);
  edit->SetWithHistory(false);
  ZvSimulateKey(VK_UP, ssAlt);
  EXPECT_EQ(opened, 1) << "nothing without history";
}

TEST_F(HistoryControls, WithoutARecordTheButtonDoesNothing) {
  edit->HistoryButton()->Click();
  EXPECT_EQ(opened, 0);
  table->Append();
  edit->HistoryButton()->Click();
  EXPECT_EQ(opened, 1) << "a record being inserted has a history to open";
}

TEST_F(HistoryControls, ThePictureOfAnEditWithItsButton) {
  table->AppendRecord({Variant(u"Platná hodnota")});
  edit->SetBounds(10, 10, 200, 25);
  ZvPump();
  ZvExpectPicture(edit, "history_edit");
}

// Form files and the framework's property helpers reach the inner
// controls through the published names of each class.
TEST_F(HistoryControls, PublishedPropertiesReachTheInnerControls) {
  for (const char16_t* name : {u"TZvDBHistoryEditButton", u"TZvCustomHistoryDBControl", u"TZvHistoryCustomMaskEdit",
                               u"TZvHistoryDBEdit", u"TZvHistoryDBNumEdit", u"TZvHistoryDBDateEdit",
                               u"TZvHistoryCustomDBComboEdit", u"TZvHistoryDBCheckListBox"})
    EXPECT_NE(ZvFindClassInfoByName(name), nullptr) << U8(name);
  EXPECT_EQ(ZvClassInfoOf(edit)->ClassName, u"TZvHistoryDBEdit");

  ZvSetOrdProp(edit, u"MaxLength", 12);
  EXPECT_EQ(edit->Edit()->MaxLength(), 12);
  ZvSetBooleanProp(edit, u"AutoSelect", false);
  EXPECT_FALSE(edit->Edit()->AutoSelect());
  EXPECT_EQ(ZvGetStrProp(edit, u"DataField"), u"Name");
  ZvSetBooleanProp(edit, u"TabStop", false);
  EXPECT_FALSE(edit->Edit()->TabStop());
  ZvSetBooleanProp(edit, u"WithHistory", false);
  edit->SetBounds(10, 10, 200, 25);
  EXPECT_FALSE(edit->HistoryButton()->Visible());

  auto* num = new TZvHistoryDBNumEdit(form.get());
  num->SetParent(form.get());
  EXPECT_TRUE(num->NumEdit()->HasButton()) << "a number edit with history has its button";
  ZvSetOrdProp(num, u"DecimalPlaces", 3);
  EXPECT_EQ(num->NumEdit()->DecimalPlaces(), 3u);
  ZvSetBooleanProp(num, u"ThousandSepar", false);
  EXPECT_FALSE(num->NumEdit()->ThousandSepar());
  CFxRTTI::SetPropValue(num, u"PopupAlign", Variant(u"epaLeft"));
  EXPECT_EQ(num->PopupAlign(), TZvHistoryDBNumEdit::epaRight) << "kept for stored forms, never changed";

  auto* date = new TZvHistoryDBDateEdit(form.get());
  date->SetParent(form.get());
  EXPECT_EQ(date->DateTimeEdit()->Kind(), dtekDate);
  CFxRTTI::SetPropValue(date, u"Kind", Variant(u"dtekDateTime"));
  EXPECT_EQ(date->DateTimeEdit()->Kind(), dtekDateTime);
  date->SetAllowTimeMoreThan24(true);
  EXPECT_TRUE(date->DateTimeEdit()->AllowTimeMoreThan24());

  auto* list = new TZvHistoryDBCheckListBox(form.get());
  list->SetParent(form.get());
  TStringList items;
  items.Add(u"Alfa");
  items.Add(u"Beta");
  ZvSetObjectProp(list, u"Enumeration", &items);
  EXPECT_EQ(list->CheckListBox()->Items()->Text(), u"Alfa\r\nBeta\r\n");
  EXPECT_EQ(list->HistoryButton()->Enumeration()->Count(), 2);
  ZvSetOrdProp(list, u"Columns", 2);
  EXPECT_EQ(list->CheckListBox()->Columns(), 2);
}

// A stored form brings a history control back with its settings and
// with one button and one inner control, made by the control itself.
TEST_F(HistoryControls, AStreamBringsTheControlBackWithItsSettings) {
  TZvHistoryDBNumEdit num(nullptr);
  num.SetName(u"edPrice");
  num.SetDecimalPlaces(3);
  num.SetHasButton(false);
  num.SetWithHistory(false);
  num.SetMaxLength(9);
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(&num);
  TMemoryStream in(m.Bytes());
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* back = dynamic_cast<TZvHistoryDBNumEdit*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->DecimalPlaces(), 3u);
  EXPECT_FALSE(back->HasButton());
  EXPECT_FALSE(back->WithHistory());
  EXPECT_EQ(back->MaxLength(), 9);
  EXPECT_EQ(back->ControlCount(), 2) << "no second button or edit from the stream";
}

// A form switched to read-only keeps the history open to read: the button
// takes the read-only state (it is not disabled, so it still opens the
// history, read-only) and the inner edit is read-only.
TEST_F(HistoryControls, AReadOnlyFormLeavesTheHistoryToRead) {
  table->AppendRecord({Variant(u"Alfa")});
  ZvPump();
  ZvSetReadOnlyRecursive(form.get(), true);
  EXPECT_TRUE(edit->HistoryButton()->Enabled());
  EXPECT_TRUE(edit->HistoryButton()->ReadOnly());
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(ZvGetReadOnly(edit->Edit()));
  ZvSetReadOnlyRecursive(form.get(), false);
  EXPECT_FALSE(edit->HistoryButton()->ReadOnly());
  EXPECT_FALSE(ZvGetReadOnly(edit->Edit()));
}

}  // namespace
