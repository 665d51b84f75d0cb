// The framework's progress bar and the wait-window boards of the
// component layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "ControlsFixture.h"
#include "Filer.h"
#include "uWaitWin.h"
#include "uZCLProgressBar.h"

// Drives real control objects without a screen and reads back their properties, streams, style
// draw logs and click events. The wait-window checks go two ways: one hands a board to a manager
// of its own and reads the label and bar it writes, the other calls the free routines, which share
// one manager, and reads a board that logs its calls. That shared manager and the style registry
// outlive a test, so the tests put the null board back and take their local style out before they
// end.
TEST_F(ControlsTest, FrameworkProgressBarIs17HighAndDoesNotStoreIt) {
  TZCLProgressBar coded(nullptr);
  EXPECT_EQ(coded.Height(), 17);
  auto stream = [](TZCLProgressBar& ABar) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(&ABar);
    return m.Bytes();
  };
  // Named before the first stream, so both streams carry the name and their sizes differ by the
  // height alone.
  coded.SetName(u"Bar");
  TBytes plain = stream(coded);
  coded.SetHeight(30);
  TBytes tall = stream(coded);
  EXPECT_GT(tall.size(), plain.size()) << "a height other than 17 is stored";

  // Reads the shorter stream back. It holds no height, so the 17 found below can come only from
  // the constructor of the object the reader makes.
  TMemoryStream in(plain);
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* bar = dynamic_cast<TZCLProgressBar*>(read.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Height(), 17) << "a stream without a height";
}

TEST_F(ControlsTest, ProgressBarRangeAndNativeMessages) {
  TProgressBar bar(nullptr);
  bar.SetMax(50);
  bar.SetPosition(70);
  // A position past the maximum is clamped: 70 becomes 50.
  EXPECT_EQ(bar.Position(), 50);
  // The message returns the position it replaces, 50, and then stores 20.
  EXPECT_EQ(bar.Perform(PBM_SETPOS, 20), 50);
  EXPECT_EQ(bar.Perform(PBM_GETPOS), 20);
  bar.SetStep(40);
  bar.StepIt();
  // The wrap counts both ends of the range: 20 + 40 = 60 is past 50, and 0..50 holds 51 positions,
  // so 60 - 51 = 9.
  EXPECT_EQ(bar.Position(), 9) << "past the maximum it starts again at the minimum";
  // With a maximum below the minimum, the maximum is raised to 10, and the old position 9 is
  // pulled up into the new range.
  bar.Perform(PBM_SETRANGE32, 10, 5);
  EXPECT_EQ(bar.Min(), 10);
  EXPECT_EQ(bar.Max(), 10);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetStyle(pbstMarquee);
  EXPECT_TRUE(bar.BarRect().IsEmpty());
}

TEST_F(ControlsTest, ProgressBarPaintsTheStyleBarAndChunk) {
  TProgressBar bar(nullptr);
  bar.SetPosition(50);
  TZvRecordingCanvas canvas(150, 16);
  bar.PaintTo(&canvas);
  EXPECT_TRUE(ZvStyleDrawLog().empty()) << "styles off: classic drawing";
  TTestStyle custom;
  TStyleManager::SetStyle(&custom);
  ZvClearStyleDrawLog();
  bar.PaintTo(&canvas);
  // The trough fills the whole control. The chunk lies one pixel inside it, so the full run is 148
  // wide; half of that is 74, which puts its right edge at 1 + 74 = 75.
  EXPECT_EQ(ZvStyleDrawLog(), (std::vector<std::string>{"DrawElement Test Progress 1 1 0,0,150,16",
                                                         "DrawElement Test Progress 3 1 1,1,75,15"}));
  // The style is a local object: it is made inactive first and then unregistered, before it goes
  // out of scope.
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&custom);
}

TEST_F(ControlsTest, EmbeddedBoardWritesLabelAndBar) {
  TLabel label(nullptr);
  TProgressBar bar(nullptr);
  // The board is given plain pointers, so the label and the bar are declared first and outlive it.
  auto board = MakeObj<TZvEmbeddedWaitWinBoard>(&label, &bar);
  TZvWaitWinManager m;
  m.SetBoard(IRef<IZvWaitBoard>(board.get()));
  // A delay of 0 shows the item at once; the 4 steps become the bar's maximum.
  m.Start(u"C", u"Loading", 4, 0);
  EXPECT_EQ(label.Caption(), u"Loading");
  EXPECT_EQ(bar.Max(), 4);
  m.StepIt();
  m.SetText(u"Still loading");
  EXPECT_EQ(label.Caption(), u"Still loading");
  EXPECT_EQ(bar.Position(), 1);
  // Started on top of the first item, which has not been stopped. A step count of -1 means no
  // progress.
  m.Start(u"C", u"No progress", -1, 0);
  EXPECT_EQ(bar.Max(), 4) << "an item without progress leaves the bar";
  // Ends both items at once, which empties the label and returns the bar to 0.
  m.StopAll();
  EXPECT_EQ(label.Caption(), u"");
  EXPECT_EQ(bar.Position(), 0);
  // The manager still holds the board after this, so the next start does reach it.
  board->Dispose();
  m.Start(u"C", u"After", 2, 0);
  EXPECT_EQ(label.Caption(), u"") << "a disposed board touches nothing";
  m.StopAll();
}

TEST_F(ControlsTest, LabelAutoSizesByItsText) {
  TLabel label(nullptr);
  label.SetCaption(u"&Name");
  // The marker is not measured, so 28 is the width of "Name" alone. Once the marker is shown as
  // text the width grows by 7, with no call to resize in between.
  EXPECT_EQ(label.Width(), 28);
  EXPECT_EQ(label.Height(), 13);
  label.SetShowAccelChar(false);
  EXPECT_EQ(label.Width(), 35);
}

TEST_F(ControlsTest, CheckBoxClickCycleAndClicks) {
  TCheckBox box(nullptr);
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  box.SetChecked(true);
  // Setting the state from code raises the click event too, but only when the state changes.
  EXPECT_EQ(clicks, 1);
  box.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  box.SetChecked(false);
  // With the grey state allowed, a click leads from unchecked to grey, then checked, then
  // unchecked again.
  box.SetAllowGrayed(true);
  std::vector<TCheckBoxState> states;
  for (int i = 0; i < 3; ++i) {
    box.Perform(BM_CLICK);
    states.push_back(box.State());
  }
  EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  clicks = 0;
  box.Perform(BM_SETCHECK, BST_CHECKED);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(clicks, 0) << "the native state changes without a click";
}

namespace {
// Logs each show, update and hide with the item's text, so a test can compare the exact order. The
// cursor call is left out of the log.
class TCallsBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  std::vector<std::string> Calls;
  void ShowBoard(const TZvWaitItem& I) override { Calls.push_back("show " + U8(I.Text)); }
  void UpdateBoard(const TZvWaitItem& I) override { Calls.push_back("update " + U8(I.Text)); }
  void HideBoard() override { Calls.push_back("hide"); }
  void RestoreDefaultCursor() override {}
};
}  // namespace

// Short operations show nothing, and a stop followed quickly by a start
// does not flicker.
TEST_F(ControlsTest, WaitWindowDelaysThroughTheRoutines) {
  auto board = MakeObj<TCallsBoard>();
  ZvWaitWinSetBoard(IRef<IZvWaitBoard>(board.get()));
  ZvWaitWinStart(u"C", u"short", 500);
  // The stop comes before the delay of 500 has run out, so the pending show is dropped.
  ZvWaitWinStop(0);
  EXPECT_EQ(std::count(board->Calls.begin(), board->Calls.end(), "show short"), 0) << "never shown";
  board->Calls.clear();

  ZvWaitWinStart(u"C", u"first", 0);
  // The hide is put off by 100. The start that follows at once takes over the window still on show
  // and cancels that hide.
  ZvWaitWinStop(100);
  ZvWaitWinStart(u"C", u"second", 0);
  EXPECT_TRUE(ZvWaitWinManager().Shown());
  EXPECT_EQ(board->Calls, (std::vector<std::string>{"show first", "show second"})) << "no hide between";
  ZvWaitWinStop(0);
  board->Calls.clear();

  ZvWaitWinStart(u"C", u"pending", 500);
  ZvWaitWinStop(0);
  ZvWaitWinStart(u"C", u"pending", 500);
  ZvWaitWinManager().StopAll();
  ZvWaitWinStart(u"C", u"again", 500);
  ZvWaitWinStop(100);  // the show is still pending: no item, timer running
  // Must end both waits: the show of "again" and the hide that the delayed stop set up.
  ZvWaitWinBreak();
  EXPECT_FALSE(ZvWaitWinManager().ShowPending());
  EXPECT_FALSE(ZvWaitWinManager().HidePending());
  // The shared manager would otherwise keep this test's board for the tests that follow.
  ZvWaitWinSetBoard(ZvNullWaitWinBoard());
}
