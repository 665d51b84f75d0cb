// Check-list boxes: the user's toggles, disabled items, states kept with
// their items, and the check marks painted per item.
#include "ListsFixture.h"

namespace {

// Drives a four-item check-list box through simulated clicks and keys, code changes and recorded
// paints. The fixture shows the box and counts OnClickCheck in checks, so a test can tell a user's
// toggle from a change made by code. Click picks a row and a column, and States reads the marks of
// all items for one comparison.
class CheckListTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    box = Add<TCheckListBox>(10, 10, 121, 97);
    box->Items()->SetCommaText(u"a,b,c,d");
    box->SetItemHeight(16);
    box->OnClickCheck = [this](TObject*) { ++checks; };
    ShowForm();
  }
  std::vector<TCheckBoxState> States() {
    std::vector<TCheckBoxState> r;
    for (int i = 0; i < box->Count(); ++i) r.push_back(box->State(i));
    return r;
  }
  // The row comes from the item height of 16 set in SetUp: item 3 gives y = 3 * 16 + 5 = 53,
  // inside its row of 48 to 63. This holds only while the list is unscrolled. The clock moves on
  // first so that repeated clicks on one item stay single clicks.
  void Click(int X, int AItem) {
    clock.Advance(1000);
    ClickAt(box, X, AItem * 16 + 5);
  }
  TCheckListBox* box = nullptr;
  int checks = 0;
};

}  // namespace

TEST_F(CheckListTest, ClicksInTheCheckColumnCycleTheState) {
  box->SetAllowGrayed(true);
  Click(5, 1);
  EXPECT_EQ(box->State(1), cbGrayed);
  Click(5, 1);
  EXPECT_EQ(box->State(1), cbChecked);
  Click(5, 1);
  EXPECT_EQ(box->State(1), cbUnchecked);
  EXPECT_EQ(checks, 3);
  // Beside the column a click only selects.
  Click(40, 2);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(box->State(2), cbUnchecked);
  // A disabled item keeps its mark (the click still selects it).
  box->SetItemEnabled(3, false);
  Click(5, 3);
  EXPECT_EQ(box->State(3), cbUnchecked);
  EXPECT_EQ(box->ItemIndex(), 3);
  EXPECT_EQ(checks, 3);
  // Space toggles the current item once.
  box->SetAllowGrayed(false);
  // Selects item 2 by its text, which leaves its mark alone, so the single toggle counted next can
  // come only from Space.
  Click(40, 2);
  ZvSimulateKey(VK_SPACE);
  EXPECT_EQ(box->State(2), cbChecked);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(checks, 4);
  // Code changes fire nothing.
  box->SetChecked(0, true);
  box->SetState(1, cbGrayed);
  EXPECT_EQ(checks, 4);
  // With four items the valid indexes are 0 to 3, so 4 and -1 test both ends.
  EXPECT_THROW(box->SetChecked(4, true), EListError);
  EXPECT_THROW(box->State(-1), EListError);
}

TEST_F(CheckListTest, StatesStayWithTheirItems) {
  box->SetChecked(0, true);
  box->SetState(2, cbGrayed);
  box->SetItemEnabled(3, false);
  // The items now run b,a,c,d and the check has moved to index 1 with a. Moving c to the front and
  // deleting b then leaves c,a,d, with the disabled d at index 2.
  box->Items()->Exchange(0, 1);
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
  box->Items()->Move(2, 0);
  box->Items()->Delete(1);
  EXPECT_EQ(box->Items()->CommaText(), u"c,a,d");
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  EXPECT_FALSE(box->ItemEnabled(2));
  box->Items()->SetStrings(1, u"renamed");
  EXPECT_EQ(box->State(1), cbChecked);
  box->Items()->Insert(0, u"new");
  EXPECT_EQ(box->State(0), cbUnchecked);
  EXPECT_TRUE(box->ItemEnabled(0));
  // With both flags false, the grayed c and the disabled d keep their states; only new and renamed
  // end up checked.
  box->CheckAll(cbChecked, false, false);
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbChecked, cbUnchecked}));
  EXPECT_EQ(box->Items()->CommaText(), u"new,c,renamed,d");
}

// The mark's drawing leaves the item's own colours for its text: the
// selected item in the highlight colours, the others in the box's.
TEST_F(CheckListTest, MarksKeepTheItemColours) {
  box->SetChecked(0, true);
  box->SetItemIndex(1);
  TZvRecordingCanvas canvas(121, 97);
  box->PaintTo(&canvas);
  std::vector<std::string> fills;
  // Keeps the fills that start at x = 15, right of the marks, and the texts, so each item gives a
  // fill followed by its text.
  for (auto& call : canvas.Calls)
    if (call.rfind("FillRect 15,", 0) == 0 || call.rfind("DrawText", 0) == 0) fills.push_back(call);
  auto hex = [](TColor C) {
    char b[8];
    snprintf(b, sizeof b, "%06X", static_cast<unsigned>(ColorToRGB(C)));
    return std::string(b);
  };
  // Stops the test here if calls are lacking, since the lines below index fills up to 3.
  ASSERT_GE(fills.size(), 4u);
  EXPECT_EQ(fills[0], "FillRect 15,0,121,16 #" + hex(clWindow));
  EXPECT_EQ(fills[1], "DrawText 'a' flags 2084 #" + hex(clWindowText));
  EXPECT_EQ(fills[2], "FillRect 15,16,121,32 #" + hex(clHighlight));
  EXPECT_EQ(fills[3], "DrawText 'b' flags 2084 #" + hex(clHighlightText));
}

TEST_F(CheckListTest, EachItemPaintsItsMark) {
  box->SetChecked(1, true);
  box->SetState(2, cbGrayed);
  box->SetItemEnabled(3, false);
  TZvRecordingCanvas canvas(121, 97);
  ZvClearStyleDrawLog();
  box->PaintTo(&canvas);
  // Marks are 13 pixels square and start one pixel into their row: item 3 spans y from 3 * 16 + 1
  // = 49 to 62.
  EXPECT_EQ(ZvStyleDrawLog(), (std::vector<std::string>{"DrawFrameControl 4 0 1,1,14,14",
                                                        "DrawFrameControl 4 1024 1,17,14,30",
                                                        "DrawFrameControl 4 1032 1,33,14,46",
                                                        "DrawFrameControl 4 256 1,49,14,62"}));
  TTestStyle custom;
  TStyleManager::SetStyle(&custom);
  ZvClearStyleDrawLog();
  box->PaintTo(&canvas);
  EXPECT_EQ(ZvStyleDrawLog(), (std::vector<std::string>{"DrawElement Test Button 3 1 1,1,14,14",
                                                        "DrawElement Test Button 3 5 1,17,14,30",
                                                        "DrawElement Test Button 3 8 1,33,14,46",
                                                        "DrawElement Test Button 3 4 1,49,14,62"}));
  // The style is a local object, so it is deselected before it goes out of scope. The EXPECT
  // checks above do not end the test on a mismatch, so this line is still reached.
  TStyleManager::SetStyle(nullptr);
}
