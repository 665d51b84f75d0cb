// The code item: the code edit's inner edits on the item itself, the item
// following the label column, read-only down every inner edit, the hint.
#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "uZvCodeEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"

namespace {

// As the form designer holds it.
class TDesignedCodeItem : public TZvCodeEditMovablePanel {
 public:
  using TZvCodeEditMovablePanel::TZvCodeEditMovablePanel;
  void SetDesignState(bool AOn) { AOn ? IncludeState(csDesigning) : ExcludeState(csDesigning); }
};

class PanelCodeTest : public PanelItemsTest {
 protected:
  TDesignedCodeItem* Add(const char16_t* AName) {
    auto* item = new TDesignedCodeItem(Form.get());
    item->SetName(AName);
    item->SetLeft(10);
    item->SetTop(10);
    item->SetParent(Panel);
    return item;
  }
  // The inner edits: the code edit's children put on the item.
  static std::vector<TZvEdit*> InnerEdits(TWinControl* AItem) {
    std::vector<TZvEdit*> r;
    for (int i = 0; i < AItem->ControlCount(); ++i)
      if (auto* e = dynamic_cast<TZvEdit*>(AItem->Controls(i))) r.push_back(e);
    return r;
  }
};

TEST_F(PanelCodeTest, TheCodeEditLaysItsEditsOnTheItemFromTheLabelColumn) {
  Panel->LeftDistance = 100;
  auto* item = Add(u"pnCode");
  TZvCodeEdit* code = item->InCodeEdit();
  EXPECT_EQ(item->Height(), 24);
  EXPECT_EQ(code->ParentPanel(), item);
  EXPECT_EQ(code->Height(), 23);
  EXPECT_EQ(item->InCodeEdit_BodyLen(), 20);
  EXPECT_FALSE(InnerEdits(item).empty());
  // The label column 20 further right: the item 20 wider, at least 100.
  item->SetInLabel_Caption(u"Kód:");
  const int left = code->LeftOffset(), width = item->Width();
  Panel->LeftDistance = 120;
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(code->LeftOffset(), left + 20);
  EXPECT_EQ(item->Width(), width + 20);
  item->SetWidth(90);
  Panel->LeftDistance = 60;
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(item->Width(), 100);
  // In the designer the width stays.
  item->SetWidth(300);
  item->SetDesignState(true);
  Panel->LeftDistance = 140;
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(item->Width(), 300);
  EXPECT_EQ(code->LeftOffset(), 140);
  item->SetDesignState(false);
}

TEST_F(PanelCodeTest, ReadOnlyReachesEveryInnerEdit) {
  auto* item = Add(u"pnCode");
  ASSERT_FALSE(InnerEdits(item).empty());
  item->SetReadOnlyByProgram(true);
  EXPECT_TRUE(item->GetControlsReadOnly());
  for (TZvEdit* e : InnerEdits(item)) EXPECT_TRUE(ReadOnlyOf(e)) << DefPanelText(e->Name());
  item->SetReadOnlyByProgram(false);
  EXPECT_FALSE(item->GetControlsReadOnly());
  for (TZvEdit* e : InnerEdits(item)) EXPECT_FALSE(ReadOnlyOf(e)) << DefPanelText(e->Name());
}

TEST_F(PanelCodeTest, TheHintNamesTheFourFieldsAnEmptySuffixLeavingTwoSlashes) {
  auto* item = Add(u"pnCode");
  item->SetInCodeEdit_DataFieldPrefix(u"P");
  item->SetInCodeEdit_DataFieldBody(u"B");
  item->SetInCodeEdit_DataFieldCode(u"C");
  item->SetHint(u"");
  item->AfterSetContext();
  const std::string hint = DefPanelText(item->Hint());
  EXPECT_TRUE(hint.ends_with(" (P/B//C)")) << hint;
  EXPECT_TRUE(item->ShowHint());
}

}  // namespace
