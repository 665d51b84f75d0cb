// The history-aware controls: the button's and the inner control's places,
// the switch that hides the button, Alt+Up in the inner control and the
// click that does nothing without a record.
#include "../controls/ControlsFixture.h"
#include "DB.h"
#include "Forms.h"
#include "RxMemDS.h"
#include "uZvEdit.h"
#include "uZvHistoryControls.h"

namespace {

class HistoryControls : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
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
    ControlsTest::TearDown();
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

}  // namespace
