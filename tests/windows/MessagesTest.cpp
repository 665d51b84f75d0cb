// Delivery order of sent, posted, paint and timer messages, sends across
// threads, and the end of the message loop.
#include <atomic>
#include <thread>

#include "Clock.h"
#include "ExtCtrls.h"
#include "ThreadSync.h"
#include "iZRLTypeCasts.h"
#include "WindowsFixture.h"

namespace {

// Handlers of the test window class, by message.
std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> gHandlers;
// TestProc appends here on whichever thread owns the window, so entries from a worker's window mix
// with the main thread's in order of arrival.
std::vector<std::pair<HWND, UINT>> gSeen;
std::mutex gSeenLock;

// Records the message before handling it, so a message sent from inside a handler is listed after
// the one being handled. gHandlers is read without a lock: fill it before starting a thread that
// makes windows or sends.
LRESULT TestProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  {
    // The lock ends with this block, before the handler runs. A handler that sends to its own
    // thread's window re-enters TestProc, and std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> g(gSeenLock);
    gSeen.push_back({h, msg});
  }
  auto it = gHandlers.find(msg);
  // A registered handler replaces the default processing altogether, so a WM_PAINT handler has to
  // call BeginPaint and EndPaint itself.
  if (it != gHandlers.end()) return it->second(h, wp, lp);
  return DefWindowProcW(h, msg, wp, lp);
}

// Gives each test the window class "TestWnd", whose behaviour a test sets by filling gHandlers and
// whose traffic it reads back from gSeen.
class MessagesTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // The map outlives a test, and its lambdas often capture that test's locals by reference; one
    // left over would write to variables that are gone.
    gHandlers.clear();
    gSeen.clear();
    RegisterClassW(u"TestWnd", &TestProc);
  }
  // A shown window whose first paint is done.
  HWND MakeWindow() {
    HWND h = CreateWindowExW(0, u"TestWnd", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0);
    ZvPump();
    std::lock_guard<std::mutex> g(gSeenLock);
    // Creation and the first paint have been recorded by now. Dropping them lets a test compare
    // the whole record with the messages it caused itself.
    gSeen.clear();
    return h;
  }
  // Leaves out system messages such as WM_DESTROY, which lie below WM_USER. WM_PAINT and WM_TIMER
  // lie there too and are let through by name.
  std::vector<UINT> SeenUser() {
    std::lock_guard<std::mutex> g(gSeenLock);
    std::vector<UINT> r;
    for (auto& [h, m] : gSeen)
      if (m >= WM_USER || m == WM_PAINT || m == WM_TIMER) r.push_back(m);
    return r;
  }
};

TEST_F(MessagesTest, SendInsideHandlerIsAnsweredBeforeAPostedMessage) {
  HWND w = MakeWindow();
  ZvPump();
  gHandlers[WM_USER + 1] = [&](HWND h, WPARAM, LPARAM) {
    // Posted before the send below, yet handled after it: the post waits for the next turn of the
    // pump, while the send calls the window procedure at once.
    PostMessageW(h, WM_USER + 2, 0, 0);
    EXPECT_EQ(SendMessageW(h, WM_USER + 3, 0, 0), 33);
    return LRESULT{0};
  };
  gHandlers[WM_USER + 3] = [](HWND, WPARAM, LPARAM) { return LRESULT{33}; };
  // Switched on only after the window's own messages have been pumped, so that the log holds
  // exactly the three entries checked below.
  ZvSetMessageLogging(true);
  PostMessageW(w, WM_USER + 1, 0, 0);
  ZvPump();
  EXPECT_EQ(SeenUser(), (std::vector<UINT>{WM_USER + 1, WM_USER + 3, WM_USER + 2}));
  auto log = ZvMessageLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].Msg, WM_USER + 3u);
  // The send runs inside the handler of WM_USER + 1, hence depth 1. The posted message starts from
  // the pump after that handler has returned, hence depth 0.
  EXPECT_EQ(log[1].Depth, 1);
  EXPECT_EQ(log[1].Result, 33);
  EXPECT_EQ(log[2].Depth, 0);
}

TEST_F(MessagesTest, TwoInvalidationsGiveOnePaintOverTheirUnion) {
  HWND w = MakeWindow();
  ZvPump();
  std::vector<TRect> painted;
  gHandlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    BeginPaint(h, ps);
    painted.push_back(ps.rcPaint);
    EndPaint(h, ps);
    return LRESULT{0};
  };
  TRect a = Rect(0, 0, 10, 10), b = Rect(20, 30, 40, 50);
  InvalidateRect(w, &a, false);
  InvalidateRect(w, &b, false);
  PostMessageW(w, WM_USER, 0, 0);
  ZvPump();
  ASSERT_EQ(painted.size(), 1u);
  // The box round both rectangles: left and top are the smaller 0 and 0, right is max(10, 40) = 40
  // and bottom max(10, 50) = 50. The gap between them is painted too.
  EXPECT_EQ(painted[0], Rect(0, 0, 40, 50));
  // Painting waits for the posted message.
  EXPECT_EQ(SeenUser(), (std::vector<UINT>{WM_USER, WM_PAINT}));
  // Parts outside the window are clipped.
  TRect c = Rect(90, 90, 500, 500);
  InvalidateRect(w, &c, false);
  ZvPump();
  ASSERT_EQ(painted.size(), 2u);
  // The window is 100 x 100, so the right and bottom edges of 500 are cut to 100.
  EXPECT_EQ(painted[1], Rect(90, 90, 100, 100));
}

TEST_F(MessagesTest, TimerComesOnlyWhenDueAndTheQueueIsEmpty) {
  TManualClock clock(1000);
  HWND w = MakeWindow();
  ZvPump();
  // Set at 1000 with a period of 100, so due at 1100: the peek at 1099 finds nothing, the one at
  // 1100 does.
  SetTimer(w, 7, 100);
  MSG m;
  EXPECT_FALSE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
  clock.Advance(99);
  EXPECT_FALSE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
  clock.Advance(1);
  // The timer is due by now, but a posted message is taken first; WM_TIMER appears only at the
  // second peek.
  PostMessageW(w, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 7u);
  // The next one is due a period later.
  EXPECT_FALSE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
  clock.Advance(100);
  EXPECT_TRUE(PeekMessageW(m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(w, 7));
  // Five periods go by; a timer still alive would show up in the next peek.
  clock.Advance(500);
  EXPECT_FALSE(PeekMessageW(m, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, SendAcrossThreadsReturnsTheAnswerAndTheSenderStillAnswers) {
  HWND w = MakeWindow();
  ZvPump();
  // Written by the worker and read by the main thread in the handler below. The worker stores it
  // before it sends, so the handler never finds 0.
  std::atomic<HWND> workerWnd{0};
  gHandlers[WM_USER] = [&](HWND, WPARAM wp, LPARAM) {
    EXPECT_TRUE(TThread::IsMainThread());
    // The sender is waiting, yet answers what is sent to its own window.
    LRESULT inner = SendMessageW(workerWnd.load(), WM_USER + 5, 0, 0);
    // With 21 sent and 1000 answered by the worker's window this gives 21 * 2 + 1000 = 1042.
    return static_cast<LRESULT>(wp * 2 + inner);
  };
  // Runs on the worker, from within its own SendMessageW that is still waiting. If a waiting
  // sender did not serve its window, both threads would wait for each other.
  gHandlers[WM_USER + 5] = [](HWND, WPARAM, LPARAM) {
    EXPECT_FALSE(TThread::IsMainThread());
    return LRESULT{1000};
  };
  std::atomic<LRESULT> answer{-1};
  std::atomic<bool> done{false};
  std::thread t([&] {
    workerWnd = CreateWindowExW(0, u"TestWnd", u"", WS_POPUP, 0, 0, 1, 1, 0);
    answer = SendMessageW(w, WM_USER, 21, 0);
    // Destroyed on the thread that made it, and before done is set, because the main thread stops
    // pumping once it sees done.
    DestroyWindow(workerWnd);
    done = true;
  });
  // The main thread must keep pumping until the worker is through: joining straight away would
  // leave the worker's send unanswered and hang the test.
  while (!done) {
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_EQ(answer.load(), 1042);
}

TEST_F(MessagesTest, DestroyedWindowAnswersZeroAndRefusesPosts) {
  HWND w = MakeWindow();
  gHandlers[WM_USER] = [](HWND, WPARAM, LPARAM) { return LRESULT{5}; };
  // Shows that the handler answers 5 while the window lives, so the 0 after its destruction can
  // only mean that the handler was not reached.
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 5);
  // Posted before the window went: dropped with it.
  PostMessageW(w, WM_USER, 0, 0);
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
  // Forgets the first send and the messages of the destruction, so that the check concerns only
  // what the pump delivers now.
  gSeen.clear();
  ZvPump();
  EXPECT_TRUE(SeenUser().empty());
  // A send from another thread that arrives after the window went.
  HWND v = MakeWindow();
  std::atomic<LRESULT> answer{-1};
  std::thread t([&] { answer = SendMessageW(v, WM_USER, 0, 0); });
  // -1 stands for no answer yet; the handler gives 5 and a missing window 0, so neither can be
  // mistaken for it.
  while (answer.load() == -1) {
    // Destroying comes before pumping. The other way round the pump could hand a waiting send to
    // the handler, and the answer would be 5.
    if (IsWindow(v)) DestroyWindow(v);
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_EQ(answer.load(), 0);
}

TEST_F(MessagesTest, QuitEndsGetMessageAndFiltersHold) {
  HWND w = MakeWindow();
  ZvPump();
  PostMessageW(w, WM_USER + 9, 0, 0);
  PostMessageW(w, WM_USER + 1, 0, 0);
  PostQuitMessage(3);
  MSG m;
  // A filter takes the later message first; the other waits.
  ASSERT_TRUE(PeekMessageW(m, 0, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  // PM_NOREMOVE leaves the message in the queue, so GetMessageW below returns the same one again.
  ASSERT_TRUE(PeekMessageW(m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 9u);
  EXPECT_TRUE(GetMessageW(m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 9u);
  // GetMessageW returns false for WM_QUIT but still fills in the message, with the exit code 3 in
  // wParam. The quit was posted while two messages waited, and comes after both.
  EXPECT_FALSE(GetMessageW(m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MessagesTest, TranslateMessageMakesCharactersAndSurrogatePairsArriveAsTwo) {
  HWND w = MakeWindow();
  ZvPump();
  std::vector<WPARAM> chars;
  gHandlers[WM_CHAR] = [&](HWND, WPARAM wp, LPARAM) {
    chars.push_back(wp);
    return LRESULT{0};
  };
  // Keys and text go to the focused window, so without the focus the WM_CHAR handler would not be
  // reached.
  SetActiveWindow(w);
  SetFocus(w);
  ZvSimulateKey('A');
  ZvSimulateText(u"\U0001F600");
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0], static_cast<WPARAM>(u'a'));
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, added to 0xD800 give 0xD83D; its
  // lower ten, 0x200, added to 0xDC00 give 0xDE00.
  EXPECT_EQ(chars[1], 0xD83Du);
  EXPECT_EQ(chars[2], 0xDE00u);
}

// A point on a vertical bar at the left is the window's own, as on a bar at
// the right: a child standing under the bar does not take it.
TEST_F(MessagesTest, APointOnALeftBarIsTheWindowsNotTheChildsUnderIt) {
  HWND owner = CreateWindowExW(WS_EX_LEFTSCROLLBAR, u"TestWnd", u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100,
                               100, 0);
  SetScrollRange(owner, SB_VERT, 0, 10, false);
  // At 0,0 and 60 wide the child reaches under the bar as well as into the client area, so only
  // the bar decides which window is hit.
  HWND child = CreateWindowExW(0, u"TestWnd", u"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 60, owner);
  ZvPump();
  TRect client;
  GetClientRect(owner, client);
  ASSERT_EQ(client.Left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(WindowFromPoint(TPoint{client.Left / 2, 30}), owner);
  EXPECT_EQ(WindowFromPoint(TPoint{client.Left + 5, 30}), child);
  DestroyWindow(owner);
}

TEST_F(MessagesTest, WindowModelKeepsOwnerParentZOrderAndLogsTheManager) {
  HWND owner = MakeWindow();
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, u"TestWnd", u"p", WS_POPUP, 10, 20, 30, 40, owner);
  HWND child1 = CreateWindowExW(0, u"TestWnd", u"", WS_CHILD | WS_VISIBLE, 1, 2, 3, 4, owner);
  HWND child2 = CreateWindowExW(0, u"TestWnd", u"", WS_CHILD | WS_VISIBLE, 5, 6, 7, 8, owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(child1), owner);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), child2);  // the newest on top
  EXPECT_EQ(GetWindow(child2, GW_HWNDNEXT), child1);
  EXPECT_EQ(GetClassNameW(child1), u"TestWnd");
  EXPECT_EQ(GetWindowThreadProcessId(child1), GetCurrentThreadId());
  // A class that was not registered gives no window: the handle is 0 and nothing is thrown.
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, 0), 0u);
  // The child is visible only with its parent.
  ShowWindow(owner, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child1));
  ShowWindow(owner, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child1));
  ZvClearWindowManagerLog();
  // The flags keep position and size, so the four zeros are ignored and only the order among the
  // siblings changes.
  SetWindowPos(child1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), child1);
  SetWindowPos(popup, 0, 0, 0, 0, 0, 0xB7);
  auto log = ZvWindowManagerLog();
  // A log line holds the window handle in decimal and the flags in hexadecimal after a dollar
  // sign.
  EXPECT_NE(std::find(log.begin(), log.end(), "SetWindowPos " + std::to_string(popup) + " flags=$B7"), log.end());
  EXPECT_FALSE(IsWindowVisible(popup));
  // Owned windows and children go with the owner, children after the parent.
  std::vector<std::pair<HWND, UINT>> seen;
  gSeen.clear();
  DestroyWindow(owner);
  for (HWND h : {owner, popup, child1, child2}) EXPECT_FALSE(IsWindow(h));
  std::vector<HWND> destroyOrder;
  for (auto& [h, m] : gSeen)
    if (m == WM_DESTROY) destroyOrder.push_back(h);
  EXPECT_EQ(destroyOrder, (std::vector<HWND>{popup, owner, child1, child2}));
}

TEST_F(MessagesTest, MessageCastsReadKeyAndMouseRecords) {
  HWND w = MakeWindow();
  std::vector<std::pair<uint16_t, bool>> keys;
  gHandlers[WM_SYSKEYDOWN] = [&](HWND, WPARAM wp, LPARAM lp) {
    TMessage m{WM_SYSKEYDOWN, wp, lp, 0};
    auto* k = ZRLMessageCast::MsgToTWMKey(&m);
    keys.push_back({k->CharCode, (static_cast<uint32_t>(k->KeyData) & KF_ALTDOWN_BIT) != 0});
    // The cast gives a view of m itself, not a copy: a result written through k is the result of
    // the message.
    k->Result = 9;
    EXPECT_EQ(m.Result, 9);
    return LRESULT{0};
  };
  SetActiveWindow(w);
  SetFocus(w);
  ZvSimulateKey('Q', 2);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].first, 'Q');
  EXPECT_TRUE(keys[0].second);
  TMessage mouse{WM_LBUTTONDOWN, 1, MakeLParam(10, -5), 0};
  auto* p = ZRLMessageCast::MsgToTWMMouse(&mouse);
  EXPECT_EQ(p->Keys, 1u);
  EXPECT_EQ(p->XPos, 10);
  // The y coordinate is the upper 16 bits of the parameter, 0xFFFB for -5. It has to be read as
  // signed, or it would come out as 65531.
  EXPECT_EQ(p->YPos, -5);
}

TEST_F(MessagesTest, TimerComponentTicksOnTheClockWhileMessagesAreHandled) {
  // Declared before the timer, so the timer runs on this clock from its start and is destroyed
  // before the clock is.
  TManualClock clock(0);
  TTimer timer(nullptr);
  timer.SetInterval(50);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  ZvPump();
  EXPECT_EQ(ticks, 0);
  clock.Advance(50);
  ZvPump();
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(false);
  clock.Advance(500);
  ZvPump();
  EXPECT_EQ(ticks, 1);
  // A failing handler goes to the application's handler.
  timer.SetEnabled(true);
  // The exception does not leave ZvPump. The application keeps it as class name and message, which
  // is the text compared below.
  timer.OnTimer = [&](TObject*) { throw EConvertError(u"tick"); };
  clock.Advance(50);
  ZvPump();
  ASSERT_FALSE(Application()->HandledExceptions.empty());
  EXPECT_EQ(Application()->HandledExceptions.back(), u"EConvertError: tick");
}

}  // namespace
