// The memo item with its label above the memo, and the directory-path
// item, on the recording definable panel.
#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "StdCtrls.h"
#include "uZvDirectoryEdit.h"
#include "uZvLabel.h"
#include "uZvMemo.h"

namespace {

class PanelMemoDirTest : public PanelItemsTest {
 protected:
  template <class T>
  T* Add(const char16_t* AName) {
    auto* item = new T(Form.get());
    item->SetName(AName);
    item->SetBounds(10, 10, 300, 80);
    item->SetParent(Panel);
    return item;
  }
};

TEST_F(PanelMemoDirTest, TheMemoStandsUnderItsLabelAndFillsTheItem) {
  auto* item = new TZvMemoMovablePanel(Form.get());
  EXPECT_EQ(item->Height(), 60);
  EXPECT_TRUE(item->GetAllowHeightChange());
  TZvMemo* memo = item->InTextEdit();
  EXPECT_EQ(memo->MaxLength(), 8192);
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  EXPECT_EQ(memo->Top(), item->InLabel()->Height() + 8);
  item->SetParent(Panel);
  item->SetBounds(10, 10, 300, 80);
  const int label = item->InLabel()->Height();
  EXPECT_EQ(memo->Width(), 290);
  EXPECT_EQ(memo->Height(), std::max(25, 80 - (label + 2) - 10));
  // Hidden label: the memo at 6; shown again: label height + 5.
  item->SetHideLabel(true);
  EXPECT_EQ(memo->Top(), 6);
  EXPECT_EQ(memo->Height(), 80 - 2 - 10);
  item->SetHideLabel(false);
  EXPECT_EQ(memo->Top(), label + 5);
  // Never narrower than 40 nor lower than 25.
  item->SetBounds(10, 10, 30, 20);
  EXPECT_EQ(memo->Width(), 40);
  EXPECT_EQ(memo->Height(), 25);
  // The label stays left whatever the alignment asked.
  item->ChangeLabelAlignment(true);
  EXPECT_EQ(item->InLabel()->Alignment(), taLeftJustify);
  // Typed text goes through the memo's own change event to the item.
  int changes = 0;
  item->onInEditChange = [&](TObject*) { ++changes; };
  item->SetInTextEdit_Text(u"Poznámka");
  item->SetInTextEdit_Text(u"Poznámka");
  EXPECT_EQ(DefPanelText(memo->Text()), "Poznámka");
  EXPECT_EQ(changes, 1);
}

TEST_F(PanelMemoDirTest, TheDirectoryEditFollowsTheLabelColumnAndForwardsTheDialogsAnswer) {
  Panel->LeftDistance = 100;
  auto* item = Add<TZvDirectoryPathMovablePanel>(u"pnDir");
  TZvDirectoryEdit* edit = item->InDirEdit();
  EXPECT_EQ(edit->Height(), 20);
  item->SetInLabel_Caption(u"Složka:");
  EXPECT_EQ(item->InEdit_Left(), 100);
  EXPECT_EQ(edit->Width(), 300 - 100 - 4);
  item->SetInLabel_Caption(u"Velmi dlouhý popisek složky výpisů:");
  EXPECT_EQ(item->InEdit_Left(), item->InLabel()->Width() + 6);
  item->SetWidth(50);
  EXPECT_EQ(edit->Width(), 40);
  // The dialog's answer reaches the item's handler, which may change it.
  item->onInEditAfterDialog = [](TObject*, UnicodeString& AName, bool& AAction) {
    AName += u"/výpisy";
    AAction = true;
  };
  UnicodeString name = u"/home";
  bool action = false;
  edit->OnAfterDialog(edit, name, action);
  EXPECT_EQ(DefPanelText(name), "/home/výpisy");
  EXPECT_TRUE(action);
  // The text is the edit's, written as it comes.
  item->SetInEdit_Text(u"/tmp");
  EXPECT_EQ(DefPanelText(edit->Text()), "/tmp");
  // Leaving the edit posts the evaluation of the exit.
  int exits = 0;
  item->onInEditExit = [&](TObject*) { ++exits; };
  edit->OnExit(edit);
  EXPECT_EQ(exits, 1);
}

// The events a form file may set on the directory item fire from the
// edit: entering it, clicking into it and typing a path.
TEST_F(PanelMemoDirTest, TheDirectoryItemFiresItsEditEventsWhenUsed) {
  auto* item = Add<TZvDirectoryPathMovablePanel>(u"pnDir");
  TZvDirectoryEdit* edit = item->InDirEdit();
  std::vector<std::string> events;
  item->onInEditEnter = [&](TObject* S) { events.push_back(S == edit ? "enter" : "enter ?"); };
  item->onInEditClick = [&](TObject* S) { events.push_back(S == edit ? "click" : "click ?"); };
  item->onInEditChange = [&](TObject* S) { events.push_back(S == edit ? "change" : "change ?"); };
  edit->SetFocus();
  ZvPump();
  EXPECT_EQ(events, std::vector<std::string>{"enter"});
  events.clear();
  const TPoint at = edit->ClientToScreen(TPoint{20, 8});
  ZvSimulateClick(at.X, at.Y);
  EXPECT_EQ(events, std::vector<std::string>{"click"});
  events.clear();
  ZvSimulateText(u"/tmp");
  ZvPump();
  EXPECT_EQ(DefPanelText(edit->Text()), "/tmp");
  EXPECT_EQ(events, (std::vector<std::string>{"change", "change", "change", "change"}));
}

}  // namespace
