// The platform's frame: made by class reference with an owner and no
// parent, its designed components loaded before it is constructed, scaled
// by the screen font height once, its children free to move elsewhere.
#include "ContainersFixture.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// Calls in the order they happened, shared by all objects of the test classes below. SetUp empties
// it, so a test sees just its own entries.
std::vector<std::string> gFrameLog;

class TLoggedPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // The entry is written before the inherited call, so the log shows the order in which the Loaded
  // methods were entered.
  void Loaded() override {
    gFrameLog.push_back("Loaded " + U8(Name()));
    TPanel::Loaded();
  }
};

class TDesignedFrame : public TFrame {
 public:
  explicit TDesignedFrame(TComponent* AOwner) : TFrame(AOwner) {
    SetBounds(0, 0, 115, 26);
    // The frame is both owner and parent of the panel. The test relies on the two being separate
    // links: changing the parent later leaves the owner as it was.
    Inner = new TLoggedPanel(this);
    Inner->SetName(u"Inner");
    Inner->SetParent(this);
    Inner->SetBounds(10, 4, 40, 20);
  }
  void AfterConstruction() override {
    // The suffix would appear if the frame were still loading at this point. The expected log has
    // none, which proves that loading was finished first.
    gFrameLog.push_back(std::string("AfterConstruction") + (ComponentState().Contains(csLoading) ? " loading" : ""));
  }
  void Loaded() override {
    gFrameLog.push_back("Loaded frame");
    TFrame::Loaded();
  }
  TLoggedPanel* Inner;
};

class FramesTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    ZvRegisterControlClasses();
    // SetUp runs before each test but the class information outlives a test, so the class is
    // registered only when it is not yet known.
    if (!ZvClassInfo<TDesignedFrame>())
      TZvClassBuilder<TDesignedFrame>(u"TDesignedFrame", ZvClassInfo<TFrame>()).Owned();
    gFrameLog.clear();
  }
  void TearDown() override {
    // The screen object outlives the test. Without this, the 192 set by the scaling test would
    // carry over into later tests.
    Screen()->SetPixelsPerInch(96);
    ContainersTest::TearDown();
  }
};

TEST_F(FramesTest, AFrameMadeByClassIsOwnedLoadedAndThenConstructed) {
  auto* frame = dynamic_cast<TDesignedFrame*>(TCustomFrame::New(ZvClassInfo<TDesignedFrame>(), Form.get()));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Owner(), Form.get());
  EXPECT_EQ(frame->Parent(), nullptr);
  EXPECT_EQ(frame->BoundsRect(), Rect(0, 0, 115, 26));
  EXPECT_EQ(gFrameLog, (std::vector<std::string>{"Loaded frame", "Loaded Inner", "AfterConstruction"}));
  EXPECT_EQ(frame->Inner->BoundsRect(), Rect(10, 4, 50, 24));

  // Its children may stand on another control and still belong to it.
  frame->Inner->SetParent(Form.get());
  EXPECT_EQ(frame->Inner->Parent(), Form.get());
  EXPECT_EQ(frame->Inner->Owner(), frame);
  // No class gives no frame, whereas a class that is not a frame is an error.
  EXPECT_EQ(TCustomFrame::New(nullptr, Form.get()), nullptr);
  EXPECT_THROW(TCustomFrame::New(ZvClassInfo<TPanel>(), Form.get()), EInvalidOperation);
  EXPECT_TRUE(ZvClassInfo<TFrame>()->InheritsFrom(ZvClassInfo<TScrollingWinControl>()));
}

TEST_F(FramesTest, LoadingScalesByTheScreenFontHeightOnce) {
  Screen()->SetPixelsPerInch(192);
  auto* frame = dynamic_cast<TDesignedFrame*>(TCustomFrame::New(ZvClassInfo<TDesignedFrame>(), Form.get()));
  ASSERT_NE(frame, nullptr);
  // 192 against 96 doubles everything: left 10, top 4, width 40 and height 20 become 20, 8, 80 and
  // 40, so the right edge is 100 and the bottom 48.
  EXPECT_EQ(frame->Inner->BoundsRect(), Rect(20, 8, 100, 48));
  // A second round of loading on the same frame. Scaling again would give a left edge of 40
  // instead of 20.
  TComponentLoading again(frame);
  again.Finish();
  EXPECT_EQ(frame->Inner->BoundsRect(), Rect(20, 8, 100, 48));
}

}  // namespace
