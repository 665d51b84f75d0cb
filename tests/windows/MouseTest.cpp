// Mouse input: hit test, capture, clicks and double clicks on the clock,
// enter and leave, the wheel, cancel mode and cursors.
#include <new>

#include "Clock.h"
#include "WindowsFixture.h"

namespace {

// A borderless form at the screen's origin with two windowed controls, a above b, and g, which has
// no window of its own. Points given to the simulation are screen points; a control's events
// report them less the control's position.
class MouseTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    form = new TForm(nullptr);
    // Without a frame the screen points below are the form's client points;
    // a bordered form's screen points are FormFrameTest's.
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 400, 300);
    a = new TRecordingControl(form);
    a->SetBounds(10, 10, 100, 20);
    a->SetParent(form);
    b = new TRecordingControl(form);
    b->SetBounds(10, 40, 100, 20);
    b->SetParent(form);
    g = new TGraphicControl(form);
    g->SetBounds(200, 100, 50, 20);
    g->SetParent(form);
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    // The form owns a, b and g and frees them with itself, so a test must not delete them. It goes
    // before the base class takes the window layer down.
    delete form;
    WindowsTest::TearDown();
  }
  TForm* form = nullptr;
  TRecordingControl* a = nullptr;
  TRecordingControl* b = nullptr;
  TGraphicControl* g = nullptr;
};

TEST_F(MouseTest, PressCapturesAndClickNeedsTheReleaseInside) {
  EXPECT_EQ(WindowFromPoint(TPoint{20, 15}), a->Handle());
  EXPECT_EQ(WindowFromPoint(TPoint{300, 250}), form->Handle());
  // Outside every window, so there is no handle to return.
  EXPECT_EQ(WindowFromPoint(TPoint{500, 500}), HWND{0});
  int clicks = 0;
  std::vector<std::string> events;
  a->OnClick = [&](TObject*) { ++clicks; };
  a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int x, int y) {
    events.push_back("down " + std::to_string(x) + "," + std::to_string(y) + ((s & ssLeft) ? " L" : ""));
  };
  a->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  ZvSimulateMouseDown(mbLeft, 20, 15);
  EXPECT_EQ(GetCapture(), a->Handle());
  EXPECT_TRUE(a->MouseCapture());
  ZvSimulateMouseMove(300, 250);  // outside, still to the captured control
  // Capture brings the release to a, but the point lies outside its bounds: the press ends, the
  // capture is let go and no click follows.
  ZvSimulateMouseUp(mbLeft, 300, 250);
  EXPECT_EQ(GetCapture(), HWND{0});
  EXPECT_EQ(clicks, 0);
  // Relative to a at 10,10: the press at 20,15 becomes 10,5 and the captured move to 300,250
  // becomes 290,240, well past the control's size of 100 x 20.
  EXPECT_EQ(events, (std::vector<std::string>{"down 10,5 L", "move 290,240"}));
  ZvSimulateClick(20, 15);
  EXPECT_EQ(clicks, 1);
  // A window answering HTTRANSPARENT passes the input to its parent.
  b->OnMessage = [](TMessage& M) {
    // Returning false leaves a message to the control's normal handling; true means that M.Result
    // is the answer.
    if (M.Msg != WM_NCHITTEST) return false;
    M.Result = HTTRANSPARENT;
    return true;
  };
  int formDowns = 0;
  form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formDowns; };
  ZvSimulateClick(20, 45);
  EXPECT_EQ(formDowns, 1);
  EXPECT_EQ(b->Count(WM_LBUTTONDOWN), 0);
}

TEST_F(MouseTest, GraphicControlsGetTheirParentsMouseMessages) {
  int clicks = 0, x = -1, y = -1;
  g->OnClick = [&](TObject*) { ++clicks; };
  g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) { x = X, y = Y; };
  ZvSimulateMouseDown(mbLeft, 210, 105);
  EXPECT_TRUE(g->MouseCapture());
  // Capture exists at two levels: the window that holds it is the form's, since g has none, and
  // the form passes the input on to g.
  EXPECT_EQ(GetCapture(), form->Handle());
  ZvSimulateMouseUp(mbLeft, 211, 106);
  EXPECT_EQ(clicks, 1);
  // The press at 210,105 less g's position 200,100. The release a pixel further changes neither x
  // nor y, which only OnMouseDown sets.
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  EXPECT_FALSE(g->MouseCapture());
}

TEST_F(MouseTest, EnterAndLeaveFollowTheControlUnderTheMouse) {
  std::vector<std::string> log;
  auto watch = [&](TControl* c, const std::string& n) {
    // The name is captured by value because the handlers run after watch has returned, when the
    // parameter n is gone.
    c->OnMouseEnter = [&log, n](TObject*) { log.push_back("enter " + n); };
    c->OnMouseLeave = [&log, n](TObject*) { log.push_back("leave " + n); };
  };
  watch(a, "A");
  watch(b, "B");
  watch(g, "G");
  watch(form, "F");
  ZvSimulateMouseMove(20, 15);
  ZvSimulateMouseMove(25, 16);  // same control: nothing
  ZvSimulateMouseMove(20, 45);
  ZvSimulateMouseMove(210, 105);
  ZvSimulateMouseMove(300, 250);
  // The form is entered only once the mouse is over none of its children. Crossing from one child
  // to the next gives a leave and an enter without F between them.
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B", "enter G", "leave G",
                                           "enter F"}));
}

TEST_F(MouseTest, DoubleClicksDependOnTimeAndDistance) {
  struct {
    uint64_t Gap;
    // The rows test both limits from either side: 500 ms and 2 pixels still make a double click,
    // 501 ms or 3 pixels do not.
    int Dx;
    int DblClicks;
  } cases[] = {{100, 0, 1}, {500, 2, 1}, {501, 0, 0}, {100, 3, 0}};
  for (auto& c : cases) {
    // Each case starts a clock at 10000 again and presses at the same point, so the last press of
    // the case before must be forgotten or it could pair with this one.
    ZvResetMouse();
    TManualClock clock(10000);
    int dbl = 0;
    TShiftState second = 0;
    a->OnDblClick = [&](TObject*) { ++dbl; };
    a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) { second = s; };
    ZvSimulateClick(20, 15);
    clock.Advance(c.Gap);
    ZvSimulateClick(20 + c.Dx, 15);
    EXPECT_EQ(dbl, c.DblClicks) << c.Gap << " " << c.Dx;
    EXPECT_EQ((second & ssDouble) != 0, c.DblClicks == 1) << c.Gap << " " << c.Dx;
    if (c.DblClicks) {  // a third press is a single one again
      clock.Advance(10);
      ZvSimulateClick(20 + c.Dx, 15);
      EXPECT_EQ(dbl, 1);
    }
    clock.Advance(10000);
  }
}

// A control freed after a press and a new one made in its memory, at the
// same place: the new one's first press is a single one.
TEST_F(MouseTest, APressOnAControlMadeWhereAPressedOneWasIsSingle) {
  ZvResetMouse();
  TManualClock clock(10000);
  // Both controls are built in this one block, which guarantees them the same address. A heap
  // allocation would reuse it only by chance.
  alignas(TRecordingControl) unsigned char room[sizeof(TRecordingControl)];
  auto make = [&] {
    // No owner: with the form as owner, the form's destructor would try to delete an object that
    // is not on the heap. The test calls the destructors itself.
    auto* c = new (room) TRecordingControl(nullptr);
    c->SetBounds(10, 70, 100, 20);
    c->SetParent(form);
    ZvPump();
    return c;
  };
  TRecordingControl* first = make();
  ZvSimulateClick(20, 75);
  first->~TRecordingControl();
  TRecordingControl* second = make();
  int dbl = 0;
  TShiftState shift = 0;
  second->OnDblClick = [&](TObject*) { ++dbl; };
  second->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) { shift = s; };
  // Well inside the double click time and at the same point, so only the change of control can
  // make the next press single.
  clock.Advance(100);
  ZvSimulateClick(20, 75);
  EXPECT_EQ(dbl, 0);
  EXPECT_FALSE(shift & ssDouble);
  clock.Advance(100);
  ZvSimulateClick(20, 75);
  EXPECT_EQ(dbl, 1);
  // Must run before room goes out of scope and before TearDown deletes the form that is still its
  // parent.
  second->~TRecordingControl();
}

TEST_F(MouseTest, WheelGoesToTheFocusThenUpTheParents) {
  a->SetFocus();
  ZvPump();
  int formDelta = 0, aCalls = 0;
  bool aHandles = false;
  // Setting h marks the wheel as handled. While a leaves it false the form gets its turn; once a
  // sets it, formDelta stays at the 0 put there before.
  form->OnMouseWheel = [&](TObject*, TShiftState, int d, TPoint, bool& h) { formDelta = d, h = true; };
  a->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& h) { ++aCalls, h = aHandles; };
  ZvSimulateMouseWheel(-WHEEL_DELTA, 20, 15);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(formDelta, -WHEEL_DELTA);
  EXPECT_EQ(a->Count(CM_MOUSEWHEEL), 1);
  formDelta = 0;
  aHandles = true;
  ZvSimulateMouseWheel(WHEEL_DELTA, 20, 15);
  EXPECT_EQ(aCalls, 2);
  EXPECT_EQ(formDelta, 0);
}

TEST_F(MouseTest, FocusMovingAwayCancelsThePress) {
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  ZvSimulateMouseDown(mbLeft, 20, 15);
  ASSERT_EQ(GetCapture(), a->Handle());
  b->SetFocus();
  ZvPump();
  // Moving the focus sends WM_CANCELMODE to the pressed control, which drops the capture and the
  // press. The release that follows lies inside a and still makes no click.
  EXPECT_EQ(a->Count(WM_CANCELMODE), 1);
  EXPECT_EQ(GetCapture(), HWND{0});
  ZvSimulateMouseUp(mbLeft, 20, 15);
  EXPECT_EQ(clicks, 0);
}

TEST_F(MouseTest, CursorsComeFromTheControlItsParentsOrTheScreen) {
  a->SetCursor(crIBeam);
  form->SetCursor(crHandPoint);
  ZvSimulateMouseMove(20, 15);
  EXPECT_EQ(ZvShownCursor(), crIBeam);
  ZvSimulateMouseMove(210, 105);  // the graphic child has none: its parent's
  EXPECT_EQ(ZvShownCursor(), crHandPoint);
  form->SetCursor(crDefault);
  ZvSimulateMouseMove(300, 250);
  // With crDefault on the form no control in the chain names a cursor, and the arrow is the last
  // resort.
  EXPECT_EQ(ZvShownCursor(), crArrow);
  Screen()->SetCursor(crHourGlass);
  // The screen's cursor overrides those of the controls and shows at once, without a mouse move.
  EXPECT_EQ(ZvShownCursor(), crHourGlass);
  ZvSimulateMouseMove(20, 15);
  EXPECT_EQ(ZvShownCursor(), crHourGlass);
  Screen()->SetCursor(crDefault);
  // Clearing the screen's cursor also works without a move: the mouse has meanwhile gone to a, so
  // a's own cursor comes back.
  EXPECT_EQ(ZvShownCursor(), crIBeam);
}

}  // namespace

namespace {

std::string DragAt(const char* AWhat, int X, int Y) { return std::string(AWhat) + " " + std::to_string(X) + "," + std::to_string(Y); }

// Any state other than enter and leave reads as "move".
const char* DragStateName(TDragState AState) {
  return AState == dsDragEnter ? "enter" : AState == dsDragLeave ? "leave" : "move";
}

TEST_F(MouseTest, DragAndDropFromOneControlToAnother) {
  EXPECT_EQ(a->ScreenToClient(a->ClientToScreen(TPoint{3, 4})), (TPoint{3, 4}));
  EXPECT_EQ(b->ScreenToClient(TPoint{20, 45}), (TPoint{10, 5}));
  std::vector<std::string> log;
  int clicks = 0;
  // In this mode the press itself prepares the drag: Dragging is true from then on, while
  // OnStartDrag waits until the mouse has passed the threshold.
  a->SetDragMode(dmAutomatic);
  a->OnClick = [&](TObject*) { ++clicks; };
  a->OnStartDrag = [&](TObject*) { log.push_back("start"); };
  a->OnEndDrag = [&](TObject*, TObject* t, int x, int y) {
    log.push_back(DragAt(t == b ? "end b" : t ? "end other" : "end none", x, y));
  };
  b->OnDragOver = [&](TObject*, TObject* src, int x, int y, TDragState st, bool& accept) {
    log.push_back(DragAt((std::string("over b ") + DragStateName(st)).c_str(), x, y));
    accept = src == a;
  };
  b->OnDragDrop = [&](TObject*, TObject* src, int x, int y) { log.push_back(DragAt(src == a ? "drop b from a" : "drop b", x, y)); };
  g->OnDragOver = [&](TObject*, TObject*, int x, int y, TDragState st, bool& accept) {
    log.push_back(DragAt((std::string("over g ") + DragStateName(st)).c_str(), x, y));
    accept = false;
  };

  ZvSimulateMouseDown(mbLeft, 20, 15);
  ZvSimulateMouseMove(22, 16);  // within the threshold: no drag yet
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a->Dragging());
  ZvSimulateMouseMove(20, 45);
  ZvSimulateMouseMove(30, 50);
  ZvSimulateMouseMove(210, 105);
  ZvSimulateMouseMove(25, 45);
  ZvSimulateMouseUp(mbLeft, 25, 45);
  // Points are relative to the control that is told, even when it is being left: the move to
  // 210,105 is 200,65 for b at 10,40, and the move to 25,45 is -175,-55 for g at 200,100. A drop
  // on an accepting control comes without a leave before it.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "over b enter 10,5", "over b move 20,10", "over b leave 200,65",
                                           "over g enter 10,5", "over g leave -175,-55", "over b enter 15,5", "drop b from a 15,5",
                                           "end b 15,5"}));
  EXPECT_EQ(clicks, 0) << "a drag is no click";
  EXPECT_FALSE(a->Dragging());
  EXPECT_EQ(GetCapture(), HWND{0});

  // Released over a control that refuses: it hears the leave, the source
  // that nothing took it.
  log.clear();
  ZvSimulateMouseDown(mbLeft, 25, 18);  // away from the last press: no double click
  ZvSimulateMouseMove(210, 105);
  ZvSimulateMouseUp(mbLeft, 210, 105);
  // The refusing g gets no drop, and the source hears of no target, with 0,0 in place of the
  // point.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "over g enter 10,5", "over g leave 10,5", "end none 0,0"}));

  // A press and release without a move is still a click; a drag begun by
  // code starts at once and is cancelled by cancel mode.
  log.clear();
  ZvSimulateClick(20, 15);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
  b->BeginDrag(true);
  EXPECT_TRUE(b->Dragging());
  b->Perform(WM_CANCELMODE);
  EXPECT_FALSE(b->Dragging());
}

}  // namespace
