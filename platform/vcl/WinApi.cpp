// The window manager: the window table and its windows (classes, styles,
// parent and owner, z-order, geometry, activation, focus, capture and the
// cursor), the message queues of the threads with sent and posted
// messages, update regions and painting, window timers, the caret,
// message boxes, the logs tests read, and subclassing. The scroll bars
// stand in WinApiScrollBars.cpp, the common controls' native windows (the
// tab window and its arrows) in WinApiCommonControls.cpp.
#include "WinApi.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "Clock.h"
#include <optional>

#include "Controls.h"
#include "Styles.h"
#include "VclGraphics.h"
#include "ZvScreenBackend.h"
#include "ZvWindowFrame.h"
#include <utility>

namespace {

// One entry of the window table. The fields are read and written with gLock held, and a TWnd
// pointer must not be used after the lock is let go, since DestroyWindow may free the record.
struct TWnd {
  HWND Handle = 0;
  UnicodeString ClassName;
  TWndProc Proc = nullptr;
  uint32_t Style = 0, ExStyle = 0;
  // CreateWindowExW fills at most one of the two: Parent for a WS_CHILD window, Owner for a
  // top-level one.
  HWND Parent = 0, Owner = 0;
  // The creating thread, whose queue takes the window's messages; SendMessageW compares it with
  // the caller to choose between a direct call and the queue.
  DWORD Thread = 0;
  TRect Bounds;  // relative to the parent's client area
  UnicodeString Text;
  intptr_t UserData = 0;
  std::vector<HWND> Children;  // topmost first
  // Update counts only while HasUpdate is set; validating clears the flag and leaves the old
  // rectangle behind. FrameUpdate alone is enough to make a WM_PAINT due.
  bool HasUpdate = false, Erase = false, FrameUpdate = false;
  // One bounding rectangle, not a list of pieces: (0,0,10,10) and (50,50,60,60) become
  // (0,0,60,60).
  TRect Update;
  // Set once WM_DESTROY has been handled. Find then hides the window, while the record stays in
  // gWindows until WM_NCDESTROY has been delivered.
  bool Destroying = false;
  // The system menu's item states by command (MF_GRAYED, MF_DISABLED).
  std::map<UINT, UINT> SystemMenu;
  // The non-client thicknesses: taken from the styles when the window is
  // made and when its frame is changed (SWP_FRAMECHANGED), as the platform
  // computes the frame; the desktop's frame once a window manager told it.
  TRect Frame;
  bool DesktopFrame = false;
};

// A message on its way to another thread, held jointly by the waiting sender and the receiver's
// queue. Result and Done are written under gLock, and the sender reads Result only after it sees
// Done.
struct TSent {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result = 0;
  bool Done = false;
  DWORD Sender;
};

// Due is a point on the PlatformTickCount64 clock, Elapse the distance to the following one. The
// pair of Wnd and Id identifies a timer within its queue.
struct TTimerRec {
  HWND Wnd;
  uintptr_t Id;
  UINT Elapse;
  uint64_t Due;
};

// What one thread has waiting, with its timers and its caret. QueueOf makes the entry on first use
// and nothing takes it out of gQueues again, so a reference to it outlives an unlock.
struct TThreadQueue {
  std::deque<MSG> Posted;
  std::deque<std::shared_ptr<TSent>> Sent;
  // Waited on together with gLock, both by a thread idle in TakeMessage and by one waiting in
  // SendMessageW for its answer.
  std::condition_variable Cv;
  // Quitting is a flag and not an entry in Posted, which lets the messages already posted come out
  // before WM_QUIT.
  bool Quit = false;
  int QuitCode = 0;
  std::vector<TTimerRec> Timers;
  HWND CaretWnd = 0;
  TPoint Caret;
  int CaretWidth = 0, CaretHeight = 0;
  // Shows less hides, as the system counts them; shown above zero.
  int CaretShown = 0;
};

// Guards the window table, the queues, the classes and the activation, focus and capture handles.
// It is not recursive: a function that takes it must not be called with it held, and window
// procedures run without it.
std::mutex gLock;
std::map<HWND, std::unique_ptr<TWnd>> gWindows;
std::map<DWORD, std::unique_ptr<TThreadQueue>> gQueues;
// A registered class: its procedure and its class style (CS_*).
struct TWndClass {
  TWndProc Proc = nullptr;
  uint32_t Style = 0;
};
// A window copies its procedure from here when it is made, so registering a class again changes
// later windows only; the class style is looked up afresh at each query.
std::map<UnicodeString, TWndClass> gClasses;
// The procedure the next window of this thread gets in place of its class's.
thread_local TWndProc tNextProc = nullptr;
std::vector<HWND> gTop;  // top-level windows, topmost first
// Handles only count up, and a reset does not turn them back, so an old handle does not come to
// mean a new window. Starting at 0x100 keeps them apart from kDesktop.
HWND gNext = 0x100;
HWND gFocus = 0, gActive = 0, gCapture = 0;
// The desktop has a handle but no record, so Find gives null for it; the code that takes a parent
// or an owner treats it as none.
const HWND kDesktop = 0x10;

// The inner lock of the two: WmLog takes it while gLock is often held, so gLock must not be taken
// with this one held.
std::mutex gLogLock;
std::vector<std::string> gWmLog;
bool gMsgLogOn = false;
std::vector<TZvMessageLogEntry> gMsgLog;
// How deep the thread is in nested procedure calls. It is counted while logging is off too, so
// logging switched on inside a call still records the right depth.
thread_local int tDepth = 0;

// The desktop backend, when one runs, and the thread its windows belong to.
std::atomic<TZvWindowBackend*> gBackend{nullptr};
std::atomic<DWORD> gBackendThread{0};

// A queue got something: its thread's waits end. A backend's thread may be
// waiting on the display rather than on the queue, so it is woken too.
void NotifyQueue(DWORD thread, TThreadQueue& q) {
  // Callers hold gLock, and so Wake below runs under it as well: a backend's Wake must not call
  // back into functions that take the lock.
  q.Cv.notify_all();
  if (TZvWindowBackend* b = gBackend.load(); b && thread == gBackendThread.load() && thread != GetCurrentThreadId())
    b->Wake();
}

// The backend of the window's thread, for a top-level window.
TZvWindowBackend* BackendFor(const TWnd& w) {
  TZvWindowBackend* b = gBackend.load();
  return b && !(w.Style & WS_CHILD) && w.Thread == gBackendThread.load() ? b : nullptr;
}

// Needs gLock. Gives null for zero, for an unknown handle and for a window past its WM_DESTROY, so
// one null check covers all three.
TWnd* Find(HWND h) {
  auto it = gWindows.find(h);
  return it == gWindows.end() || it->second->Destroying ? nullptr : it->second.get();
}

// The top-level window a window lies in.
HWND RootOf(HWND h) {
  // Takes the lock itself, so it is for callers that do not hold it. A child whose parent can no
  // longer be found counts as its own root.
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(h);
  while (w && (w->Style & WS_CHILD) && w->Parent && Find(w->Parent)) w = Find(w->Parent);
  return w ? w->Handle : 0;
}

// Needs gLock. The queue may be made by another thread before its own thread has asked for a
// message, so nothing posted early is lost.
TThreadQueue& QueueOf(DWORD thread) {
  auto& q = gQueues[thread];
  if (!q) q = std::make_unique<TThreadQueue>();
  return *q;
}

// The z-order list the window stands in, chosen by its present Parent. Callers that change Parent
// have to take the window out of the old list first.
std::vector<HWND>& SiblingsOf(TWnd& w) {
  if (w.Parent) {
    if (TWnd* p = Find(w.Parent)) return p->Children;
  }
  return gTop;
}

void Unlink(TWnd& w) {
  auto& s = SiblingsOf(w);
  s.erase(std::remove(s.begin(), s.end(), w.Handle), s.end());
}

// Needs WS_VISIBLE on the window and on each parent up to the first window that is not a child. A
// hidden owner does not matter, and a child whose parent is gone counts as invisible.
bool VisibleChain(HWND h) {
  for (TWnd* w = Find(h); w; w = w->Parent ? Find(w->Parent) : nullptr) {
    if (!(w->Style & WS_VISIBLE)) return false;
    if (!(w->Style & WS_CHILD)) return true;
  }
  return false;
}

std::string Hex(uint64_t v) {
  char buf[32];
  snprintf(buf, sizeof buf, "$%llX", static_cast<unsigned long long>(v));
  return buf;
}

// The log keeps the recent lines only: a long session must not grow it
// without end.
constexpr size_t kWmLogKeep = 10000;

void WmLog(const std::string& ALine) {
  std::lock_guard<std::mutex> g(gLogLock);
  // Trimming waits for 20000 lines and then drops the oldest 10000, so the costly shift of the
  // vector happens once in 10000 lines and not on each new one.
  if (gWmLog.size() >= 2 * kWmLogKeep) gWmLog.erase(gWmLog.begin(), gWmLog.begin() + kWmLogKeep);
  gWmLog.push_back(ALine);
}

// Calls the window's procedure on the calling thread (the window's own).
LRESULT CallProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The procedure is copied out under the lock and called without it, so it may call the functions
  // here, replace itself or destroy its own window.
  TWndProc proc;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(h);
    if (!w) {
      // WM_NCDESTROY and the last WM_DESTROY still reach a window being destroyed.
      auto it = gWindows.find(h);
      // Other messages to a missing window end here with 0, among them messages posted before it
      // was destroyed and dispatched afterwards.
      if (it == gWindows.end() || (msg != WM_DESTROY && msg != WM_NCDESTROY)) return 0;
      w = it->second.get();
    }
    proc = w->Proc;
  }
  // Made before the call, so the entry stands ahead of those of the messages the procedure sends;
  // its destructor lowers the depth again even when the procedure throws.
  ZvMessageLogScope log(h, msg, wp, lp);
  // On a desktop a paint goes into the backing image of the window's
  // top-level window, unless someone paints into a picture of their own.
  TZvWindowBackend* backend = gBackend.load();
  TZvCanvas* surface = nullptr;
  HWND root = 0;
  // A WM_PAINT sent from inside another paint finds a target already set and draws into that one,
  // leaving its clearing and the Painted call to the outer paint.
  if (msg == WM_PAINT && backend && !ZvPaintTarget() && (root = RootOf(h)) != 0 &&
      (surface = backend->PaintSurface(root)) != nullptr) {
    // The backing image is the client area: the frame is the desktop's.
    ZvSetPaintTarget(surface, ZvClientOrigin(root));
  }
  LRESULT r;
  try {
    r = proc ? proc(h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
  } catch (...) {
    // The target has to go before the exception leaves: if it stayed, the next paint would take it
    // for a picture of someone's own and skip the backing image.
    if (surface) ZvSetPaintTarget(nullptr), backend->Painted(root);
    throw;
  }
  if (surface) ZvSetPaintTarget(nullptr), backend->Painted(root);
  // Not reached when the procedure throws, in which case the logged result stays 0.
  log.Done(r);
  return r;
}

// Handles one message another thread sent; the lock is held on entry and exit.
void ServeOneSent(std::unique_lock<std::mutex>& l, TThreadQueue& q) {
  auto s = q.Sent.front();
  // Taken out before the lock is released: the procedure may fetch messages itself and would
  // otherwise be handed the same one again.
  q.Sent.pop_front();
  l.unlock();
  LRESULT r = 0;
  try {
    // An exception stops here and counts as result 0. The sender is blocked until Done is set, so
    // this function has to get past the call whatever happens.
    r = CallProc(s->Wnd, s->Msg, s->WParam, s->LParam);
  } catch (...) {
    r = 0;
  }
  l.lock();
  s->Result = r;
  s->Done = true;
  // The sender sleeps on its own queue's condition, not on the receiver's, so that one is
  // signalled.
  QueueOf(s->Sender).Cv.notify_all();
}

// Both limits zero means no filter; otherwise both ends belong to the range, so 0 and 5 admit
// messages 0 to 5.
bool InFilter(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// A filter names exactly one window; its children's messages do not pass it.
bool WndMatches(HWND filter, HWND h) { return filter == 0 || filter == h; }

// Whether the window lies in a top-level window of the desktop backend's
// thread; the lock is held.
bool OnDesktop(const TWnd& w) {
  if (!gBackend.load()) return false;
  const TWnd* t = &w;
  while (t && (t->Style & WS_CHILD)) t = t->Parent ? Find(t->Parent) : nullptr;
  return t && BackendFor(*t);
}

// Adds to the window's update rectangle under gLock; a null r means the whole window. The area is
// clipped first: in a window of 100 by 50, (90,40,200,60) becomes (90,40,100,50).
void InvalidateLocked(TWnd& w, const TRect* r, bool erase) {
  // A hidden window collects no update. Nothing is lost by that, as ShowWindow invalidates the
  // whole tree when the window appears.
  if (!VisibleChain(w.Handle)) return;
  TRect all = Rect(0, 0, w.Bounds.Width(), w.Bounds.Height());
  TRect add = r ? *r : all;
  add.Left = std::max(add.Left, 0);
  add.Top = std::max(add.Top, 0);
  add.Right = std::min(add.Right, all.Right);
  add.Bottom = std::min(add.Bottom, all.Bottom);
  if (add.IsEmpty()) return;
  if (!w.HasUpdate) {
    w.Update = add;
    w.HasUpdate = true;
  } else {
    w.Update = Rect(std::min(w.Update.Left, add.Left), std::min(w.Update.Top, add.Top),
                    std::max(w.Update.Right, add.Right), std::max(w.Update.Bottom, add.Bottom));
  }
  // A request to erase sticks: a later invalidation without erase does not cancel it before the
  // paint.
  w.Erase = w.Erase || erase;
  // WM_PAINT is not put in the queue but found by TakeMessage, so a thread asleep there has to be
  // woken to look again.
  NotifyQueue(w.Thread, QueueOf(w.Thread));
  // On a desktop the window's picture stays in its top-level window's
  // backing image, and a parent paints its whole update region, under its
  // child windows too: each child it paints over paints itself again, or
  // it would vanish from the screen until something else repaints it.
  if (!OnDesktop(w)) return;
  for (HWND c : w.Children)
    if (TWnd* cw = Find(c); cw && (cw->Style & WS_VISIBLE) && add.Left < cw->Bounds.Right &&
                            cw->Bounds.Left < add.Right && add.Top < cw->Bounds.Bottom && cw->Bounds.Top < add.Bottom) {
      // The overlap in the child's own coordinates: an area (10,10,50,50) over a child at
      // (30,20,80,40) gives (0,0,20,20).
      TRect part = Rect(std::max(add.Left, cw->Bounds.Left) - cw->Bounds.Left,
                        std::max(add.Top, cw->Bounds.Top) - cw->Bounds.Top,
                        std::min(add.Right, cw->Bounds.Right) - cw->Bounds.Left,
                        std::min(add.Bottom, cw->Bounds.Bottom) - cw->Bounds.Top);
      // The call repeats the step for the child's own children, so the repaint reaches as deep as
      // the overlap does.
      InvalidateLocked(*cw, &part, true);
    }
}

// The rectangle r applies to the first window only; its descendants are invalidated whole, because
// r is in coordinates that mean nothing to them.
void InvalidateTree(TWnd& w, const TRect* r, bool erase, bool frame, bool children) {
  InvalidateLocked(w, r, erase);
  if (frame && VisibleChain(w.Handle)) w.FrameUpdate = true;
  if (!children) return;
  for (HWND c : w.Children)
    if (TWnd* cw = Find(c)) InvalidateTree(*cw, nullptr, erase, frame, true);
}

// Forgets pending paint and frame updates, whether or not the windows are visible, so ShowWindow
// can call it after clearing WS_VISIBLE.
void ValidateTree(TWnd& w, bool children) {
  w.HasUpdate = w.Erase = w.FrameUpdate = false;
  if (!children) return;
  for (HWND c : w.Children)
    if (TWnd* cw = Find(c)) ValidateTree(*cw, true);
}

// The first window of the thread waiting for WM_PAINT, parents first.
HWND PaintCandidate(DWORD thread, HWND filter) {
  // The map runs by rising handle, which is the order of creation, so a parent made before its
  // children is found before them.
  for (auto& [h, w] : gWindows)
    if (!w->Destroying && w->Thread == thread && (w->HasUpdate || w->FrameUpdate) && WndMatches(filter, h) &&
        VisibleChain(h))
      return h;
  return 0;
}

// Looks for the next message in a fixed order: sent, posted, quit, paint, timer. The lock is held
// on entry and on return, and false comes back only when wait is false.
bool TakeMessage(std::unique_lock<std::mutex>& l, MSG& m, HWND hWnd, UINT lo, UINT hi, bool remove, bool wait) {
  DWORD me = GetCurrentThreadId();
  for (;;) {
    TThreadQueue& q = QueueOf(me);
    // Sent messages are answered whatever the filter says, and by a mere peek too, since their
    // senders are blocked. The search then starts over, because the procedure ran unlocked and may
    // have changed the queue.
    if (!q.Sent.empty()) {
      ServeOneSent(l, q);
      continue;
    }
    for (auto it = q.Posted.begin(); it != q.Posted.end(); ++it) {
      // A message posted to the thread itself has no window and passes any window filter.
      if ((it->hwnd == 0 || WndMatches(hWnd, it->hwnd)) && InFilter(it->message, lo, hi)) {
        m = *it;
        if (remove) q.Posted.erase(it);
        return true;
      }
    }
    if (q.Quit && InFilter(WM_QUIT, lo, hi)) {
      m = MSG{0, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0, PlatformTickCount64()};
      if (remove) q.Quit = false;
      return true;
    }
    if (InFilter(WM_PAINT, lo, hi)) {
      // The message is built from the update flags and these are left alone, even with remove set.
      // The same WM_PAINT comes back until BeginPaint or a validation clears them.
      if (HWND p = PaintCandidate(me, hWnd)) {
        m = MSG{p, WM_PAINT, 0, 0, PlatformTickCount64()};
        return true;
      }
    }
    uint64_t now = PlatformTickCount64();
    if (InFilter(WM_TIMER, lo, hi)) {
      for (auto& t : q.Timers) {
        if (t.Due <= now && WndMatches(hWnd, t.Wnd)) {
          m = MSG{t.Wnd, WM_TIMER, t.Id, 0, now};
          // Counted from now and not from the old Due, so missed ticks merge into one: a 100 ms
          // timer due at 1000 and taken at 1350 is next due at 1450. A peek without removal leaves
          // it due.
          if (remove) t.Due = now + t.Elapse;
          return true;
        }
      }
    }
    if (!wait) return false;
    // The clock may be a manual one: timers are looked at again shortly.
    if (q.Timers.empty())
      q.Cv.wait(l);
    else
      q.Cv.wait_for(l, std::chrono::milliseconds(5));
  }
}

}  // namespace

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
// On Linux the first thread's id equals the process id, so this compares directly with
// GetCurrentThreadId.
DWORD MainThreadID() { return static_cast<DWORD>(::getpid()); }

// Has to be called on the thread that serves the backend's windows, because the calling thread is
// recorded as theirs.
void ZvSetWindowBackend(TZvWindowBackend* ABackend) {
  // Stored ahead of the backend pointer, so a thread that sees the new backend also finds its
  // thread.
  gBackendThread.store(ABackend ? GetCurrentThreadId() : 0);
  gBackend.store(ABackend);
}

TZvWindowBackend* ZvWindowBackend() { return gBackend.load(); }

// Rounds halves away from zero and gives -1 for a zero denominator: 5*1/2 gives 3 and -5*1/2 gives
// -3. The product is formed in 64 bits, so it may pass the int range before the division.
int MulDiv(int ANumber, int ANumerator, int ADenominator) {
  if (ADenominator == 0) return -1;
  int64_t p = static_cast<int64_t>(ANumber) * ANumerator;
  int64_t d = ADenominator;
  // The sign is set aside and put back at the end: integer division truncates towards zero, and
  // adding half the divisor rounds correctly only for positive values.
  bool neg = (p < 0) != (d < 0);
  p = p < 0 ? -p : p;
  d = d < 0 ? -d : d;
  int64_t r = (p + d / 2) / d;
  return static_cast<int>(neg ? -r : r);
}

// An empty name is refused; a name already known has its procedure and style replaced.
bool RegisterClassW(const UnicodeString& AClassName, TWndProc AProc, uint32_t AClassStyle) {
  if (AClassName.empty()) return false;
  std::lock_guard<std::mutex> g(gLock);
  gClasses[AClassName] = {AProc, AClassStyle};
  return true;
}

uint32_t GetClassLongW(HWND hWnd, int AIndex) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w || AIndex != GCL_STYLE) return 0;
  auto c = gClasses.find(w->ClassName);
  return c == gClasses.end() ? 0 : c->second.Style;
}

bool IsClassRegistered(const UnicodeString& AClassName) {
  std::lock_guard<std::mutex> g(gLock);
  return gClasses.count(AClassName) != 0;
}

// Puts the window in the table first and only then sends its creation messages, so the procedure
// can already use the handle. Returns 0 for an unknown class, a missing parent, or a window that
// refuses or does not survive its creation.
HWND CreateWindowExW(uint32_t AExStyle, const UnicodeString& AClassName, const UnicodeString& AText,
                     uint32_t AStyle, int X, int Y, int W, int H, HWND hWndParent, LPARAM ACreateParam) {
  HWND h;
  {
    std::lock_guard<std::mutex> g(gLock);
    auto c = gClasses.find(AClassName);
    if (c == gClasses.end()) return 0;
    if ((AStyle & WS_CHILD) && !Find(hWndParent)) return 0;
    auto w = std::make_unique<TWnd>();
    h = w->Handle = gNext++;
    w->ClassName = AClassName;
    // The exchange uses the override up, so it serves one window and the next gets its class's
    // procedure again.
    w->Proc = tNextProc ? std::exchange(tNextProc, nullptr) : c->second.Proc;
    // WS_VISIBLE is held back for the ShowWindow call at the end. With the bit already set that
    // call would return at once, without WM_SHOWWINDOW or a first invalidation.
    w->Style = AStyle & ~WS_VISIBLE;
    w->ExStyle = AExStyle;
    w->Frame = ZvFrameInsets(w->Style, w->ExStyle);
    w->Thread = GetCurrentThreadId();
    w->Bounds = Rect(X, Y, X + std::max(W, 0), Y + std::max(H, 0));
    w->Text = AText;
    if (AStyle & WS_CHILD) {
      w->Parent = hWndParent;
      // The front of the list is the top of the z-order, so a new child lies above its older
      // siblings.
      Find(hWndParent)->Children.insert(Find(hWndParent)->Children.begin(), h);
    } else {
      // For a window that is not a child the parent argument names its owner.
      w->Owner = hWndParent == kDesktop ? 0 : hWndParent;
      gTop.insert(gTop.begin(), h);
    }
    gWindows[h] = std::move(w);
  }
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1; after a refused WM_NCCREATE the second
  // message is not sent. The creation parameter travels as lParam itself.
  if (CallProc(h, WM_NCCREATE, 0, ACreateParam) == 0 || CallProc(h, WM_CREATE, 0, ACreateParam) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (AStyle & WS_VISIBLE) ShowWindow(h, SW_SHOWNA);
  // The handlers of the messages above may have destroyed the window already.
  return IsWindow(h) ? h : 0;
}

// Works in three stages: the owned windows go first, then WM_DESTROY runs from the window down to
// its descendants, then WM_NCDESTROY runs back up and each record is removed after it.
bool DestroyWindow(HWND hWnd) {
  std::vector<HWND> owned, order;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    // Collected now and destroyed after the lock is released, since the recursive call takes the
    // lock and erases from this very map.
    for (auto& [h, o] : gWindows)
      if (!o->Destroying && o->Owner == hWnd) owned.push_back(h);
  }
  for (HWND o : owned) DestroyWindow(o);
  // The window and its descendants, parents before children.
  {
    std::lock_guard<std::mutex> g(gLock);
    // Looked up again, because a procedure of an owned window may have destroyed this one in the
    // meantime.
    if (!Find(hWnd)) return false;
    // Children are pushed in reverse, so the topmost is popped first: a window with children A and
    // B gives the order window, A with all below it, B.
    std::vector<HWND> stack{hWnd};
    while (!stack.empty()) {
      HWND h = stack.back();
      stack.pop_back();
      order.push_back(h);
      if (TWnd* w = Find(h))
        for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) stack.push_back(*it);
    }
    WmLog("DestroyWindow " + std::to_string(hWnd));
  }
  // The backend hears of it while the record still exists, ahead of WM_DESTROY, and without the
  // lock so that it may query the window.
  if (TZvWindowBackend* backend = gBackend.load()) backend->WindowDestroyed(hWnd);
  for (HWND h : order) {
    CallProc(h, WM_DESTROY, 0, 0);
    std::lock_guard<std::mutex> g(gLock);
    // Only after WM_DESTROY, so during that message the window still answers queries normally.
    if (TWnd* w = Find(h)) w->Destroying = true;
    // These handles are dropped silently: a dying window gets no WM_KILLFOCUS, WM_ACTIVATE or
    // WM_CAPTURECHANGED from here.
    if (gFocus == h) gFocus = 0;
    if (gActive == h) gActive = 0;
    if (gCapture == h) gCapture = 0;
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CallProc(*it, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> g(gLock);
    // Searched in the map directly, as Find no longer shows a window marked Destroying.
    auto f = gWindows.find(*it);
    if (f == gWindows.end()) continue;
    TWnd& w = *f->second;
    std::vector<HWND>* sib = &gTop;
    if (w.Parent) {
      // The parent may be marked Destroying too. SiblingsOf would then fall back to gTop and the
      // handle would stay in the parent's list.
      auto p = gWindows.find(w.Parent);
      if (p != gWindows.end()) sib = &p->second->Children;
    }
    sib->erase(std::remove(sib->begin(), sib->end(), w.Handle), sib->end());
    // Timers have to go with the window, or its thread would go on receiving WM_TIMER for a handle
    // that no longer exists.
    for (auto& [t, q] : gQueues)
      q->Timers.erase(std::remove_if(q->Timers.begin(), q->Timers.end(), [&](auto& r) { return r.Wnd == *it; }),
                      q->Timers.end());
    gWindows.erase(f);
  }
  return true;
}

bool IsWindow(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  return Find(hWnd) != nullptr;
}

bool IsWindowVisible(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  return VisibleChain(hWnd);
}

// The menu handle is the window's own handle, which the menu functions turn back into the window.
// Reverting forgets the changed item states and returns 0.
HMENU GetSystemMenu(HWND hWnd, bool ARevert) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  if (ARevert) {
    w->SystemMenu.clear();
    return 0;
  }
  return static_cast<HMENU>(hWnd);
}

// Returns the item's former state, MF_ENABLED if it was not set before, or -1 without a window. Of
// the flags only MF_GRAYED and MF_DISABLED are kept.
int EnableMenuItem(HMENU hMenu, UINT AIDEnableItem, UINT AEnable) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(static_cast<HWND>(hMenu));
  if (!w) return -1;
  const UINT id = AIDEnableItem, kState = MF_GRAYED | MF_DISABLED;
  auto it = w->SystemMenu.find(id);
  int was = it == w->SystemMenu.end() ? static_cast<int>(MF_ENABLED) : static_cast<int>(it->second);
  w->SystemMenu[id] = AEnable & kState;
  return was;
}

UINT GetMenuState(HMENU hMenu, UINT AId, UINT) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(static_cast<HWND>(hMenu));
  if (!w) return static_cast<UINT>(-1);
  auto it = w->SystemMenu.find(AId);
  return it == w->SystemMenu.end() ? MF_ENABLED : it->second;
}

// Looks at the window's own style only; a disabled parent does not make its children report
// disabled.
bool IsWindowEnabled(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w && !(w->Style & WS_DISABLED);
}

// Returns whether the window was disabled before the call: enabling a disabled window gives true.
// Without a change of state no message is sent.
bool EnableWindow(HWND hWnd, bool AEnable) {
  bool was;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    was = !(w->Style & WS_DISABLED);
    if (was == AEnable) return !was;
    if (AEnable)
      w->Style &= ~WS_DISABLED;
    else
      w->Style |= WS_DISABLED;
    // A disabled window takes no keys, nor does a child inside a disabled
    // child window (a panel, a group box): the focus goes from both. A
    // top-level window keeps its focus, which the modal form it waits for
    // takes with the usual messages.
    if (!AEnable && gFocus) {
      bool inside = gFocus == hWnd;
      // Climbs from the focused window through its parents, so focus is found at any depth inside
      // a disabled child window.
      if (!inside && (w->Style & WS_CHILD))
        for (TWnd* c = Find(gFocus); c && c->Parent && !inside; c = Find(c->Parent)) inside = c->Parent == hWnd;
      // The handle is cleared without WM_KILLFOCUS.
      if (inside) gFocus = 0;
    }
  }
  // Sent after the style has changed and the lock is free, so the handler sees the new state and
  // may call back.
  SendMessageW(hWnd, WM_ENABLE, AEnable ? 1 : 0, 0);
  return !was;
}

// Any command but SW_HIDE shows the window. The result is the window's own former WS_VISIBLE,
// regardless of hidden parents; asking for the present state does nothing.
bool ShowWindow(HWND hWnd, int ACmdShow) {
  bool show = ACmdShow != SW_HIDE;
  bool was;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    was = (w->Style & WS_VISIBLE) != 0;
    if (was == show) return was;
  }
  // Sent before the style changes: while handling it the window still has its old visibility.
  SendMessageW(hWnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  TZvWindowBackend* backend;
  {
    std::lock_guard<std::mutex> g(gLock);
    // The handler of WM_SHOWWINDOW may have destroyed the window, so the pointer from before the
    // message cannot be kept.
    TWnd* w = Find(hWnd);
    if (!w) return was;
    if (show) {
      w->Style |= WS_VISIBLE;
      // The style bit has to be set first, because invalidation skips windows that are not
      // visible.
      InvalidateTree(*w, nullptr, true, true, true);
    } else {
      w->Style &= ~WS_VISIBLE;
      ValidateTree(*w, true);
      // What lay under a hidden child shows again (the parent repaints
      // the place, and the siblings it overlapped repaint themselves).
      if (TWnd* parent = (w->Style & WS_CHILD) && w->Parent ? Find(w->Parent) : nullptr)
        InvalidateLocked(*parent, &w->Bounds, true);
    }
    WmLog(std::string(show ? "Show " : "Hide ") + std::to_string(hWnd));
    backend = BackendFor(*w);
  }
  if (backend) backend->WindowShown(hWnd, show);
  return was;
}

// A top-level window answers with its owner. Code that climbs to the top-level window therefore
// has to test WS_CHILD too, or it would run on into the owner.
HWND GetParent(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? (w->Parent ? w->Parent : w->Owner) : 0;
}

// Moves the window between z-order lists and keeps WS_CHILD in step with them. Zero, the desktop
// or an unknown parent makes it top-level. The numbers in Bounds stay and now count from the new
// parent's client area.
HWND SetParent(HWND hWnd, HWND hWndNewParent) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  HWND old = w->Parent;
  // Must come before Parent changes, since Unlink finds the old list through it.
  Unlink(*w);
  if (hWndNewParent && hWndNewParent != kDesktop && Find(hWndNewParent)) {
    w->Parent = hWndNewParent;
    w->Style |= WS_CHILD;
    Find(hWndNewParent)->Children.insert(Find(hWndNewParent)->Children.begin(), hWnd);
  } else {
    w->Parent = 0;
    w->Style &= ~WS_CHILD;
    gTop.insert(gTop.begin(), hWnd);
  }
  WmLog("SetParent " + std::to_string(hWnd) + " " + std::to_string(hWndNewParent));
  return old;
}

HWND GetWindow(HWND hWnd, UINT ACmd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  if (ACmd == GW_OWNER) return w->Owner;
  if (ACmd == GW_CHILD) return w->Children.empty() ? 0 : w->Children.front();
  // Lists run from the top down, so GW_HWNDNEXT is the window just below and GW_HWNDPREV the one
  // just above; both give 0 at the ends.
  auto& s = SiblingsOf(*w);
  auto it = std::find(s.begin(), s.end(), hWnd);
  if (it == s.end()) return 0;
  switch (ACmd) {
    case GW_HWNDFIRST: return s.front();
    case GW_HWNDLAST: return s.back();
    case GW_HWNDNEXT: return it + 1 == s.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == s.begin() ? 0 : *(it - 1);
  }
  return 0;
}

HWND GetDesktopWindow() { return kDesktop; }

DWORD GetWindowThreadProcessId(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->Thread : 0;
}

intptr_t GetWindowLongPtrW(HWND hWnd, int AIndex) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  switch (AIndex) {
    case GWL_STYLE: return w->Style;
    case GWL_EXSTYLE: return w->ExStyle;
    // This index reads the owner; the parent of a child window comes from GetParent.
    case GWL_HWNDPARENT: return static_cast<intptr_t>(w->Owner);
    case GWL_USERDATA: return w->UserData;
  }
  return 0;
}

intptr_t SetWindowLongPtrW(HWND hWnd, int AIndex, intptr_t AValue) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  intptr_t old = 0;
  switch (AIndex) {
    case GWL_STYLE:
      old = w->Style;
      // Only the bits change. The frame follows at the next SWP_FRAMECHANGED, and WS_CHILD set or
      // cleared here does not move the window to another list as SetParent does.
      w->Style = static_cast<uint32_t>(AValue);
      WmLog("SetStyle " + std::to_string(hWnd) + " " + Hex(w->Style));
      break;
    case GWL_EXSTYLE:
      old = w->ExStyle;
      w->ExStyle = static_cast<uint32_t>(AValue);
      WmLog("SetExStyle " + std::to_string(hWnd) + " " + Hex(w->ExStyle));
      break;
    case GWL_HWNDPARENT:
      old = static_cast<intptr_t>(w->Owner);
      w->Owner = static_cast<HWND>(AValue) == kDesktop ? 0 : static_cast<HWND>(AValue);
      WmLog("SetOwner " + std::to_string(hWnd) + " " + std::to_string(w->Owner));
      break;
    case GWL_USERDATA:
      old = w->UserData;
      w->UserData = AValue;
      break;
  }
  return old;
}

UnicodeString GetClassNameW(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->ClassName : UnicodeString();
}

bool SetWindowTextW(HWND hWnd, const UnicodeString& AText) {
  TZvWindowBackend* backend;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    // An unchanged text ends the call here, sparing the backend a needless update.
    if (w->Text == AText) return true;
    w->Text = AText;
    backend = BackendFor(*w);
  }
  if (backend) backend->WindowTextChanged(hWnd);
  return true;
}

UnicodeString GetWindowTextW(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->Text : UnicodeString();
}

// Changes geometry, frame and z-order under one lock, then reports without it: backend, show or
// hide, activation, WM_SIZE, WM_MOVE. Handlers of the earlier steps may already have changed the
// window again.
bool SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int W, int H, UINT AFlags) {
  bool moved = false, sized = false;
  TZvWindowBackend* backend;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    backend = BackendFor(*w);
    WmLog("SetWindowPos " + std::to_string(hWnd) + " flags=" + Hex(AFlags));
    TRect b = w->Bounds;
    // The position is settled first, because the size on the next line is measured from the new
    // left and top edges; a negative size becomes 0.
    if (!(AFlags & SWP_NOMOVE)) b = Rect(X, Y, X + b.Width(), Y + b.Height());
    if (!(AFlags & SWP_NOSIZE)) b.Right = b.Left + std::max(W, 0), b.Bottom = b.Top + std::max(H, 0);
    // Both flags compare old and new values, so a call that changes nothing sends neither WM_MOVE
    // nor WM_SIZE.
    moved = b.Left != w->Bounds.Left || b.Top != w->Bounds.Top;
    sized = b.Width() != w->Bounds.Width() || b.Height() != w->Bounds.Height();
    w->Bounds = b;
    if (AFlags & SWP_FRAMECHANGED) {
      // The styles may have changed: the frame follows them; a window
      // manager's frame stays while the window keeps a caption.
      const TRect f = ZvFrameInsets(w->Style, w->ExStyle);
      // A frame told by the desktop gives way only when the styles call for no frame at all; a
      // frame taken from the styles follows each difference.
      if ((!w->DesktopFrame || f == TRect{}) && f != w->Frame) {
        w->DesktopFrame = false, w->Frame = f;
        sized = true;  // the client area changed
      }
    }
    if (!(AFlags & SWP_NOZORDER)) {
      auto& s = SiblingsOf(*w);
      // Taken out before a position is chosen, as erasing from a vector invalidates the iterators
      // behind it.
      s.erase(std::remove(s.begin(), s.end(), hWnd), s.end());
      if (hWndInsertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
      if (hWndInsertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
      // The front serves for all values not handled below, the topmost and not-topmost ones
      // included; those two differ only in the style bit they leave.
      auto pos = s.begin();
      if (hWndInsertAfter == HWND_BOTTOM)
        pos = s.end();
      else if (hWndInsertAfter > HWND_BOTTOM && hWndInsertAfter < HWND_NOTOPMOST) {
        // The window goes directly below the one named: in A, B, C, placing C after A gives A, C,
        // B. A name not among the siblings means the front.
        auto a = std::find(s.begin(), s.end(), hWndInsertAfter);
        pos = a == s.end() ? s.begin() : a + 1;
      }
      s.insert(pos, hWnd);
      WmLog("ZOrder " + std::to_string(hWnd) + " after " + std::to_string(hWndInsertAfter));
    }
    if ((sized || (AFlags & SWP_FRAMECHANGED)) && !(AFlags & SWP_NOREDRAW))
      InvalidateTree(*w, nullptr, true, true, false);
  }
  if (backend && (moved || sized)) backend->WindowBoundsChanged(hWnd);
  if (AFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOWNA);
  if (AFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  // Read through the handle again, since the lock was released and the window may be gone.
  // Children are left out because activating one would raise its top-level window.
  if (!(AFlags & SWP_NOACTIVATE) && !(AFlags & SWP_HIDEWINDOW) && !(GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
    SetActiveWindow(hWnd);
  if (sized) {
    // WM_SIZE carries the client size: a 200 by 100 window with insets of 4, 24, 4 and 4 (left,
    // top, right, bottom) reports 192 by 72.
    TRect r;
    GetClientRect(hWnd, r);
    SendMessageW(hWnd, WM_SIZE, 0, MakeLParam(r.Width(), r.Height()));
  }
  if (moved) SendMessageW(hWnd, WM_MOVE, 0, 0);
  return true;
}

bool MoveWindow(HWND hWnd, int X, int Y, int W, int H, bool ARepaint) {
  return SetWindowPos(hWnd, 0, X, Y, W, H, SWP_NOZORDER | SWP_NOACTIVATE | (ARepaint ? 0u : UINT(SWP_NOREDRAW)));
}

// Gives screen coordinates by adding up the way to the top: a child at (10,10) in a top-level
// parent at (100,50) with insets of 4 left and 24 top stands at (114,84).
bool GetWindowRect(HWND hWnd, TRect& ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  ARect = w->Bounds;
  // A child stands in its parent's client area, inside the parent's frame.
  for (TWnd* p = w->Parent ? Find(w->Parent) : nullptr; p; p = p->Parent ? Find(p->Parent) : nullptr) {
    const TRect f = p->Frame;
    const int dx = p->Bounds.Left + f.Left, dy = p->Bounds.Top + f.Top;
    ARect.Left += dx, ARect.Right += dx;
    ARect.Top += dy, ARect.Bottom += dy;
  }
  return true;
}

TRect ZvWindowFrame(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->Frame : TRect{};
}

// Null insets hand the frame back to the styles. No message goes out and nothing is invalidated
// here.
void ZvSetWindowFrame(HWND hWnd, const TRect* AInsets) {
  std::lock_guard<std::mutex> g(gLock);
  if (TWnd* w = Find(hWnd)) {
    w->DesktopFrame = AInsets != nullptr;
    w->Frame = AInsets ? *AInsets : ZvFrameInsets(w->Style, w->ExStyle);
  }
}

// The corner inside the frame, in screen coordinates; (0,0) for a missing window. Space taken by a
// scroll bar at the left is not in it but in the Left of GetClientRect, so callers add both.
TPoint ZvClientOrigin(HWND hWnd) {
  TRect r;
  if (!GetWindowRect(hWnd, r)) return TPoint{};
  const TRect f = ZvWindowFrame(hWnd);
  return TPoint{r.Left + f.Left, r.Top + f.Top};
}

bool GetClientRect(HWND hWnd, TRect& ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  const TRect f = w->Frame;
  // A frame larger than the window leaves an empty client area instead of a negative one.
  ARect = Rect(0, 0, std::max(w->Bounds.Width() - f.Left - f.Right, 0), std::max(w->Bounds.Height() - f.Top - f.Bottom, 0));
  // The window bars lie in the non-client area beside the client; a
  // vertical bar at the left (WS_EX_LEFTSCROLLBAR) moves the client's left
  // edge, the client's points staying those of the frame's inside.
  if ((w->Style & (WS_VSCROLL | WS_HSCROLL)) && ZvWindowBarsManaged(hWnd)) {
    // With a left bar the client does not start at 0: for a 16 wide bar Left is 16.
    // ZvWindowBarsManaged and GetSystemMetrics are called under gLock here, so neither may take
    // it.
    if ((w->Style & WS_VSCROLL) && (w->ExStyle & WS_EX_LEFTSCROLLBAR))
      ARect.Left = std::min(GetSystemMetrics(SM_CXVSCROLL), ARect.Right);
    else if (w->Style & WS_VSCROLL)
      ARect.Right = std::max(ARect.Right - GetSystemMetrics(SM_CXVSCROLL), 0);
    if (w->Style & WS_HSCROLL) ARect.Bottom = std::max(ARect.Bottom - GetSystemMetrics(SM_CYHSCROLL), 0);
  }
  return true;
}

// A copy, so the caller can walk it while windows come and go; a handle in it may be dead by the
// time it is used.
std::vector<HWND> ZvChildWindows(HWND hWndParent) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWndParent);
  return w ? w->Children : std::vector<HWND>{};
}

std::vector<HWND> ZvTopLevelWindows() {
  std::lock_guard<std::mutex> g(gLock);
  return gTop;
}

HWND GetActiveWindow() {
  std::lock_guard<std::mutex> g(gLock);
  return gActive;
}

// Activates the top-level window that hWnd lies in, raises it in gTop and returns the one active
// before. If it is active already, neither the order changes nor a message goes out.
HWND SetActiveWindow(HWND hWnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return 0;
    while (w->Parent && Find(w->Parent)) w = Find(w->Parent);
    hWnd = w->Handle;
    old = gActive;
    if (old == hWnd) return old;
    gActive = hWnd;
    gTop.erase(std::remove(gTop.begin(), gTop.end(), hWnd), gTop.end());
    gTop.insert(gTop.begin(), hWnd);
    WmLog("Activate " + std::to_string(hWnd));
  }
  // The old window learns of the loss before the new one learns of its activation; each message
  // names the other window in lParam.
  if (old) SendMessageW(old, WM_ACTIVATE, 0, static_cast<LPARAM>(hWnd));
  SendMessageW(hWnd, WM_ACTIVATE, 1, static_cast<LPARAM>(old));
  return old;
}

// Leaves no window active, without choosing a successor; gFocus is not touched here.
void ZvDeactivateActiveWindow() {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    old = gActive;
    if (!old) return;
    gActive = 0;
    WmLog("Deactivate " + std::to_string(old));
  }
  SendMessageW(old, WM_ACTIVATE, 0, 0);
}

HWND GetFocus() {
  std::lock_guard<std::mutex> g(gLock);
  return gFocus;
}

// Returns the former focus. Zero takes the focus away altogether, while an unknown handle changes
// nothing.
HWND SetFocus(HWND hWnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    if (hWnd && !Find(hWnd)) return 0;
    old = gFocus;
    if (old == hWnd) return old;
  }
  // A drag or similar holding the mouse elsewhere is told to stop before the focus moves.
  if (HWND cap = GetCapture(); cap && cap != hWnd) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  if (hWnd) {
    HWND top = hWnd;
    // Stops at the first window without WS_CHILD, so the climb ends at the top-level window and
    // does not go on to its owner.
    for (HWND p = GetParent(top); p && (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD); p = GetParent(top)) top = p;
    if (GetActiveWindow() != top) SetActiveWindow(top);
  }
  {
    std::lock_guard<std::mutex> g(gLock);
    // Written after the activation, so a focus that a WM_ACTIVATE handler set on its own gives way
    // to the window asked for.
    gFocus = hWnd;
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, hWnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus on; a window that no longer has it must not
  // be told it got it.
  if (hWnd && GetFocus() == hWnd) SendMessageW(hWnd, WM_SETFOCUS, old, 0);
  return old;
}

namespace {
TPoint gCursorPos;
std::atomic<int> gShownCursor{-2};

// Finds the deepest visible window at a screen point. Children come topmost first, so the first
// hit covers the others, and the search goes on inside it.
HWND ChildFromPoint(HWND AParent, TPoint P) {
  // Children lie in the client area: a point on the frame is the window's own.
  TRect client;
  GetClientRect(AParent, client);
  const TPoint o = ZvClientOrigin(AParent);
  // A vertical bar at the left starts the client past it.
  if (P.X < o.X + client.Left || P.Y < o.Y + client.Top || P.X >= o.X + client.Right || P.Y >= o.Y + client.Bottom)
    return AParent;
  for (HWND c : ZvChildWindows(AParent)) {
    TRect r;
    if (!IsWindowVisible(c) || !GetWindowRect(c, r)) continue;
    if (P.X >= r.Left && P.X < r.Right && P.Y >= r.Top && P.Y < r.Bottom) return ChildFromPoint(c, P);
  }
  return AParent;
}
}  // namespace

HWND WindowFromPoint(TPoint APoint) {
  for (HWND h : ZvTopLevelWindows()) {
    TRect r;
    if (!IsWindowVisible(h) || !GetWindowRect(h, r)) continue;
    // Right and Bottom lie outside: a window from 10 to 20 contains 19 but not 20, so neighbours
    // do not both claim their common edge.
    if (APoint.X >= r.Left && APoint.X < r.Right && APoint.Y >= r.Top && APoint.Y < r.Bottom)
      return ChildFromPoint(h, APoint);
  }
  return 0;
}

bool GetCursorPos(TPoint& APoint) {
  std::lock_guard<std::mutex> g(gLock);
  APoint = gCursorPos;
  return true;
}

void ZvSetCursorPos(TPoint APoint) {
  std::lock_guard<std::mutex> g(gLock);
  gCursorPos = APoint;
}

int ZvShownCursor() { return gShownCursor.load(); }
void ZvSetShownCursor(int ACursor) { gShownCursor.store(ACursor); }
UINT GetDoubleClickTime() { return 500; }

HWND GetCapture() {
  std::lock_guard<std::mutex> g(gLock);
  return gCapture;
}

HWND SetCapture(HWND hWnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    old = gCapture;
    // An unknown handle, like zero, leaves no window with the capture.
    gCapture = Find(hWnd) ? hWnd : 0;
  }
  // Sent without the lock and only if the capture really changed hands; setting it again on the
  // same window stays silent.
  if (old && old != hWnd) SendMessageW(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hWnd));
  return old;
}

bool ReleaseCapture() {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    old = gCapture;
    gCapture = 0;
  }
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DWORD me = GetCurrentThreadId();
  std::unique_lock<std::mutex> l(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  if (w->Thread == me) {
    // The lock must be free here, because CallProc takes it again.
    l.unlock();
    return CallProc(hWnd, Msg, wParam, lParam);
  }
  // Another thread's window: the message waits in that thread's queue;
  // meanwhile this thread answers what is sent to its own windows.
  auto s = std::make_shared<TSent>(TSent{hWnd, Msg, wParam, lParam, 0, false, me});
  TThreadQueue& target = QueueOf(w->Thread);
  target.Sent.push_back(s);
  NotifyQueue(w->Thread, target);
  for (;;) {
    // Checked under the lock before each wait, so an answer that arrives just before the wait is
    // not missed.
    if (s->Done) return s->Result;
    TThreadQueue& own = QueueOf(me);
    // Two threads that send to each other at once would otherwise both wait for good. Posted
    // messages are not touched here and wait for the next fetch.
    if (!own.Sent.empty()) {
      ServeOneSent(l, own);
      continue;
    }
    own.Cv.wait(l);
  }
}

bool PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> g(gLock);
  DWORD thread;
  // Without a window the message goes to the calling thread's own queue.
  if (hWnd == 0) {
    thread = GetCurrentThreadId();
  } else {
    TWnd* w = Find(hWnd);
    if (!w) return false;
    thread = w->Thread;
  }
  TThreadQueue& q = QueueOf(thread);
  q.Posted.push_back(MSG{hWnd, Msg, wParam, lParam, PlatformTickCount64()});
  NotifyQueue(thread, q);
  return true;
}

bool PostThreadMessageW(DWORD AThreadId, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(AThreadId);
  q.Posted.push_back(MSG{0, Msg, wParam, lParam, PlatformTickCount64()});
  NotifyQueue(AThreadId, q);
  return true;
}

void PostQuitMessage(int AExitCode) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  // A second call before the flag is taken merges with the first: one WM_QUIT comes out, with the
  // later code.
  q.Quit = true;
  q.QuitCode = AExitCode;
  q.Cv.notify_all();
}

bool GetMessageW(MSG& AMsg, HWND hWnd, UINT AMin, UINT AMax) {
  std::unique_lock<std::mutex> l(gLock);
  // With waiting on, the call returns only with a message in AMsg, so the test below does not read
  // an unfilled one.
  TakeMessage(l, AMsg, hWnd, AMin, AMax, true, true);
  return AMsg.message != WM_QUIT;
}

bool PeekMessageW(MSG& AMsg, HWND hWnd, UINT AMin, UINT AMax, UINT ARemove) {
  std::unique_lock<std::mutex> l(gLock);
  return TakeMessage(l, AMsg, hWnd, AMin, AMax, (ARemove & PM_REMOVE) != 0, false);
}

bool ZvQueueHasPosted() {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  // Counts sent messages and a pending quit as well as posted ones, but not due paints or timers.
  return !q.Posted.empty() || !q.Sent.empty() || q.Quit;
}

namespace {
// A character a key made, queued ahead of the input waiting behind it (as
// the system takes posted messages before input): a key typed after
// Backspace or a Ctrl chord, already waiting, must come after its
// character.
void PostKeyCharacter(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return;
  TThreadQueue& q = QueueOf(w->Thread);
  // The place is before the first waiting key or mouse message and behind whatever was posted
  // ahead of it: notice, key down becomes notice, character, key down. Without waiting input it is
  // the end.
  auto input = std::find_if(q.Posted.begin(), q.Posted.end(), [](const MSG& m) {
    return (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
           (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST);
  });
  q.Posted.insert(input, MSG{hWnd, Msg, wParam, lParam, PlatformTickCount64()});
  NotifyQueue(w->Thread, q);
}
}  // namespace

// Posts a character message for a key-down message, leaving the key message itself as it is, and
// returns true only if it posted one.
bool TranslateMessage(const MSG& AMsg) {
  if (AMsg.message != WM_KEYDOWN && AMsg.message != WM_SYSKEYDOWN) return false;
  // The input path posted the key's character itself.
  if (AMsg.lParam & KF_ZV_CHARAPART_BIT) return false;
  uint16_t vk = static_cast<uint16_t>(AMsg.wParam);
  const bool device = (AMsg.lParam & KF_ZV_TEXTAPART_BIT) != 0;
  // The Ctrl state of the key event itself; a message posted without the
  // input paths' marks reads the state now.
  const bool ctrl = (AMsg.lParam & KF_ZV_CTRLDOWN_BIT) || (!device && GetKeyState(VK_CONTROL) < 0);
  char16_t c = 0;
  // A letter with Ctrl (and no Alt) is its control character, the one the
  // edits copy, paste, cut, select all and undo on; never the letter.
  if (ctrl && AMsg.message == WM_KEYDOWN && vk >= 'A' && vk <= 'Z') {
    // The letter's place in the alphabet: Ctrl+C posts 3, Ctrl+Z posts 26. This comes ahead of the
    // text-input check below, which would otherwise not let the key through to a character.
    PostKeyCharacter(AMsg.hwnd, WM_CHAR, static_cast<char16_t>(vk - 'A' + 1), AMsg.lParam);
    return true;
  }
  // A keyboard whose text arrives as text input of its own (the desktop's
  // layouts and input methods) leaves plain letters, digits and the space to
  // it; with Ctrl or Alt no text comes, so those keys still make characters.
  if (device && AMsg.message == WM_KEYDOWN && !ctrl &&
      ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE))
    return false;
  if (vk >= 'A' && vk <= 'Z')
    c = static_cast<char16_t>(vk - 'A' + (GetKeyState(VK_SHIFT) < 0 ? u'A' : u'a'));  // a capital with Shift
  else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB ||
           vk == VK_BACK)
    c = static_cast<char16_t>(vk);
  if (!c) return false;
  // A key pressed with Alt becomes WM_SYSCHAR, which DefWindowProcW turns into a menu command
  // instead of text.
  PostKeyCharacter(AMsg.hwnd, AMsg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, AMsg.lParam);
  return true;
}

LRESULT DispatchMessageW(const MSG& AMsg) {
  // A message for the thread has no procedure to go to; the message loop has to handle it before
  // dispatching.
  if (AMsg.hwnd == 0) return 0;
  return CallProc(AMsg.hwnd, AMsg.message, AMsg.wParam, AMsg.lParam);
}

// The fallback for what a window's procedure does not handle. It runs without gLock, so its cases
// may send messages and destroy windows.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    // CreateWindowExW reads 0 as a refusal, so the default has to be something else.
    case WM_NCCREATE: return 1;
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_NCPAINT:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_TIMER: {
      LRESULT r = 0;
      // The scroll bars see these messages first, and only what they leave is answered below.
      if (ZvDefScrollBarProc(hWnd, Msg, wParam, lParam, r)) return r;
      if (Msg != WM_NCHITTEST) return 0;
      const TRect f = ZvWindowFrame(hWnd);
      if (f == TRect{}) return HTCLIENT;
      TRect w;
      GetWindowRect(hWnd, w);
      // lParam holds a screen point, turned into one within the window: (120,60) on a window at
      // (100,50) becomes (20,10).
      return ZvFrameHitTest(f, w.Width(), w.Height(), TPoint{ZvLParamX(lParam) - w.Left, ZvLParamY(lParam) - w.Top},
                            (GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_THICKFRAME) != 0);
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its number and are masked off before
      // comparing. Closing goes through WM_CLOSE, so the window's procedure can still decline.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCHAR: {
      HWND top = hWnd;
      while (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
      // Key and command messages arrive at the focused child, but the menu belongs to its
      // top-level window; the character travels in lParam.
      SendMessageW(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) {
        HWND top = hWnd;
        while (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SETREDRAW: {
      std::lock_guard<std::mutex> g(gLock);
      TWnd* w = Find(hWnd);
      if (!w) return 0;
      // Redrawing is switched off by clearing WS_VISIBLE, so the window counts as hidden meanwhile
      // and invalidations are dropped. Switching it on invalidates nothing: the caller asks for
      // the repaint itself.
      if (wParam) {
        w->Style |= WS_VISIBLE;
      } else {
        w->Style &= ~WS_VISIBLE;
        ValidateTree(*w, true);
      }
      return 0;
    }
    case WM_PAINT: {
      // The pair is needed even with nothing to draw, since BeginPaint clears the update flags;
      // otherwise the same WM_PAINT would be found again and again.
      PAINTSTRUCT ps;
      BeginPaint(hWnd, ps);
      EndPaint(hWnd, ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(GetWindowTextW(hWnd).size());
  }
  return 0;
}

bool InvalidateRect(HWND hWnd, const TRect* ARect, bool AErase) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  InvalidateLocked(*w, ARect, AErase);
  return true;
}

bool ValidateRect(HWND hWnd, const TRect* ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  // FrameUpdate stays set, so a pending frame still brings a WM_PAINT.
  w->HasUpdate = w->Erase = false;
  return true;
}

bool GetUpdateRect(HWND hWnd, TRect& ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w || !w->HasUpdate) {
    ARect = TRect{};
    return false;
  }
  ARect = w->Update;
  return true;
}

bool ZvRedrawEnabled(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  // Tests the window's own bit, the one WM_SETREDRAW switches, and leaves hidden parents out of
  // account.
  return w && (w->Style & WS_VISIBLE);
}

// Paints before returning by sending WM_PAINT past the queue. True also comes back when nothing
// was pending or the window cannot be seen.
bool UpdateWindow(HWND hWnd) {
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    if (!(w->HasUpdate || w->FrameUpdate) || !VisibleChain(hWnd)) return true;
  }
  SendMessageW(hWnd, WM_PAINT, 0, 0);
  return true;
}

// The flags are worked through in order: invalidate, validate, then paint at once. The windows to
// paint are listed under the lock and painted after it, because their procedures need it free.
bool RedrawWindow(HWND hWnd, const TRect* ARect, UINT AFlags) {
  std::vector<HWND> tree;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    WmLog("RedrawWindow " + std::to_string(hWnd) + " flags=" + Hex(AFlags));
    bool children = (AFlags & RDW_ALLCHILDREN) != 0;
    if (AFlags & RDW_INVALIDATE)
      InvalidateTree(*w, ARect, (AFlags & RDW_ERASE) != 0, (AFlags & RDW_FRAME) != 0, children);
    if (AFlags & RDW_VALIDATE) ValidateTree(*w, children);
    if (AFlags & RDW_UPDATENOW) {
      std::vector<HWND> stack{hWnd};
      while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        tree.push_back(h);
        if (!children) break;
        // Siblings paint from the bottom of the z-order up (children are
        // kept top first), so a window above another is painted over it.
        if (TWnd* c = Find(h))
          for (auto it = c->Children.begin(); it != c->Children.end(); ++it) stack.push_back(*it);
      }
    }
  }
  for (HWND h : tree) UpdateWindow(h);
  return true;
}

bool ScrollWindowEx(HWND hWnd, int dx, int dy, const TRect* AScroll, UINT AFlags) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  TRect all = AScroll ? *AScroll : Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  if (w->HasUpdate) {
    // What was waiting to be painted moves along with the contents; left in place, the rectangle
    // would cover the wrong part.
    w->Update.Left += dx, w->Update.Right += dx, w->Update.Top += dy, w->Update.Bottom += dy;
  }
  // The band uncovered by the scroll: 100 wide, a dx of 10 leaves 0 to 10 at the left to repaint,
  // and a dx of -10 leaves 90 to 100 at the right.
  TRect strip = all;
  if (dx > 0) strip.Right = all.Left + dx;
  if (dx < 0) strip.Left = all.Right + dx;
  if (dy > 0) strip.Bottom = all.Top + dy;
  if (dy < 0) strip.Top = all.Bottom + dy;
  if (dx != 0 || dy != 0) InvalidateLocked(*w, &strip, true);
  WmLog("ScrollWindowEx " + std::to_string(hWnd) + " " + std::to_string(dx) + " " + std::to_string(dy));
  return true;
}

void BeginPaint(HWND hWnd, PAINTSTRUCT& APs) {
  bool frame, erase;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) {
      APs = PAINTSTRUCT{};
      return;
    }
    APs.rcPaint = w->HasUpdate ? w->Update : TRect{};
    frame = w->FrameUpdate;
    erase = w->Erase;
    // Cleared before any message goes out, so an area invalidated while painting is not wiped and
    // brings a further WM_PAINT.
    w->HasUpdate = w->Erase = w->FrameUpdate = false;
  }
  if (frame) SendMessageW(hWnd, WM_NCPAINT, 1, 0);
  APs.fErase = erase;
  // A result of 0 from WM_ERASEBKGND means nobody erased, and fErase passes that task on to the
  // painter. With an empty area the message is not sent.
  if (erase && !APs.rcPaint.IsEmpty()) APs.fErase = SendMessageW(hWnd, WM_ERASEBKGND, 0, 0) == 0;
}

void EndPaint(HWND, const PAINTSTRUCT&) {}

// The timer goes into the queue of the window's thread, which may not be the caller's; without a
// window it goes into the caller's own.
uintptr_t SetTimer(HWND hWnd, uintptr_t AId, UINT AElapse) {
  std::lock_guard<std::mutex> g(gLock);
  DWORD thread = GetCurrentThreadId();
  if (hWnd) {
    TWnd* w = Find(hWnd);
    if (!w) return 0;
    thread = w->Thread;
  }
  TThreadQueue& q = QueueOf(thread);
  uint64_t due = PlatformTickCount64() + AElapse;
  for (auto& t : q.Timers)
    if (t.Wnd == hWnd && t.Id == AId) {
      // An existing timer with the same window and id is restarted with the new interval instead
      // of being added twice.
      t.Elapse = AElapse, t.Due = due;
      return AId;
    }
  if (!hWnd && AId == 0) {
    // With neither window nor id a fresh id is chosen above all in the queue: 1 if there are no
    // timers, 8 if 3 and 7 are taken.
    AId = 1;
    for (auto& t : q.Timers) AId = std::max(AId, t.Id + 1);
  }
  q.Timers.push_back({hWnd, AId, AElapse, due});
  // A thread that went to sleep without timers waits with no time limit and has to wake to begin
  // watching this one.
  q.Cv.notify_all();
  return AId;
}

// Gives -1 without timers and 0 when one is overdue, so a loop can use the result as its longest
// wait.
int64_t ZvMillisecondsToNextTimer() {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  if (q.Timers.empty()) return -1;
  uint64_t now = PlatformTickCount64(), due = UINT64_MAX;
  for (auto& t : q.Timers) due = std::min(due, t.Due);
  return due <= now ? 0 : static_cast<int64_t>(due - now);
}

bool KillTimer(HWND hWnd, uintptr_t AId) {
  std::lock_guard<std::mutex> g(gLock);
  // All queues are searched, since the caller need not be on the thread whose queue holds the
  // timer.
  for (auto& [t, q] : gQueues) {
    auto it = std::find_if(q->Timers.begin(), q->Timers.end(), [&](auto& r) { return r.Wnd == hWnd && r.Id == AId; });
    if (it != q->Timers.end()) {
      q->Timers.erase(it);
      return true;
    }
  }
  return false;
}

// A thread has one caret, and a new one takes the place of the last. Caret is not reset, so the
// old position stands until SetCaretPos.
bool CreateCaret(HWND hWnd, int W, int H) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  q.CaretWnd = hWnd;
  q.CaretWidth = W;
  q.CaretHeight = H;
  q.CaretShown = 0;  // a new caret starts hidden
  return true;
}

bool DestroyCaret() {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  q.CaretWnd = 0;
  q.CaretShown = 0;
  return true;
}

bool ShowCaret(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  if (!q.CaretWnd || (hWnd && hWnd != q.CaretWnd)) return false;
  // Calls are counted: hidden once from 0 it stands at -1, and it takes two shows to reach 1 and
  // be visible. A zero hWnd means whichever window has the caret.
  ++q.CaretShown;
  return true;
}

bool HideCaret(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  if (!q.CaretWnd || (hWnd && hWnd != q.CaretWnd)) return false;
  --q.CaretShown;
  return true;
}

TZvCaretInfo ZvCaretInfo() {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  return {q.CaretWnd, q.CaretWidth, q.CaretHeight, q.CaretWnd && q.CaretShown > 0};
}

bool SetCaretPos(int X, int Y) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  if (!q.CaretWnd) return false;
  q.Caret = TPoint{X, Y};
  return true;
}

bool GetCaretPos(TPoint& APoint) {
  std::lock_guard<std::mutex> g(gLock);
  TThreadQueue& q = QueueOf(GetCurrentThreadId());
  // The last position is handed out even when there is no caret; the return value tells whether
  // there is one.
  APoint = q.Caret;
  return q.CaretWnd != 0;
}

namespace {
std::function<int(const TZvMessageBoxRecord&)> gBoxAnswer;
std::vector<TZvMessageBoxRecord> gBoxes;
// Button captions for the next message box of this thread, used up by that box.
thread_local std::vector<std::pair<int, UnicodeString>> tRelabel;
}  // namespace

void ZvRelabelNextMessageBox(std::vector<std::pair<int, UnicodeString>> ACaptions) {
  tRelabel = std::move(ACaptions);
}

// Opens no window: the installed answer function, or the first button of the set, decides at once,
// and the box is recorded for tests to read.
int MessageBoxW(HWND hWnd, const UnicodeString& AText, const UnicodeString& ACaption, uint32_t AFlags) {
  TZvMessageBoxRecord r{hWnd, AText, ACaption, AFlags, 0, std::move(tRelabel)};
  tRelabel.clear();
  std::function<int(const TZvMessageBoxRecord&)> answer;
  {
    std::lock_guard<std::mutex> g(gLogLock);
    // Copied so that it can be called without the lock; the answer function may itself read the
    // records or bring up another box.
    answer = gBoxAnswer;
  }
  static const int kFirst[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
  // The low four bits choose the buttons: flags of 0x24 give 4, Yes and No, and so IDYES when no
  // answer function is set.
  uint32_t set = AFlags & 0xF;
  r.Result = answer ? answer(r) : (set < 6 ? kFirst[set] : IDOK);
  {
    std::lock_guard<std::mutex> g(gLogLock);
    // Added only after the answer is known, so a box opened from within the answer function stands
    // ahead of the outer one.
    gBoxes.push_back(r);
  }
  WmLog("MessageBox owner=" + std::to_string(hWnd) + " flags=" + Hex(AFlags));
  return r.Result;
}

void ZvSetMessageBoxAnswers(std::function<int(const TZvMessageBoxRecord&)> AAnswer) {
  std::lock_guard<std::mutex> g(gLogLock);
  gBoxAnswer = std::move(AAnswer);
}

std::vector<TZvMessageBoxRecord> ZvMessageBoxRecords() {
  std::lock_guard<std::mutex> g(gLogLock);
  return gBoxes;
}

void ZvClearMessageBoxRecords() {
  std::lock_guard<std::mutex> g(gLogLock);
  gBoxes.clear();
}

std::vector<std::string> ZvWindowManagerLog() {
  std::lock_guard<std::mutex> g(gLogLock);
  return gWmLog;
}

void ZvClearWindowManagerLog() {
  std::lock_guard<std::mutex> g(gLogLock);
  gWmLog.clear();
}

void ZvWindowManagerLogLine(const std::string& ALine) { WmLog(ALine); }

ZvMessageLogScope::ZvMessageLogScope(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  std::lock_guard<std::mutex> g(gLogLock);
  if (gMsgLogOn) {
    // An index and not a pointer, because entries of nested messages may make the vector move its
    // storage.
    fIndex = gMsgLog.size();
    gMsgLog.push_back({AWnd, AMsg, AWParam, ALParam, 0, tDepth});
    fLogged = true;
  }
  ++tDepth;
}

ZvMessageLogScope::~ZvMessageLogScope() { --tDepth; }

void ZvMessageLogScope::Done(LRESULT AResult) {
  if (!fLogged) return;
  std::lock_guard<std::mutex> g(gLogLock);
  // The log may have been cleared while the message was handled, in which case the index can lie
  // past its end.
  if (fIndex < gMsgLog.size()) gMsgLog[fIndex].Result = AResult;
}

void ZvSetMessageLogging(bool AOn) {
  std::lock_guard<std::mutex> g(gLogLock);
  // Entries already recorded stay; the switch decides only about messages that start from now on.
  gMsgLogOn = AOn;
}

std::vector<TZvMessageLogEntry> ZvMessageLog() {
  std::lock_guard<std::mutex> g(gLogLock);
  return gMsgLog;
}

void ZvClearMessageLog() {
  std::lock_guard<std::mutex> g(gLogLock);
  gMsgLog.clear();
}

// Brings windows, queues and cursor back to an empty start between uses. Registered classes and
// the handle counter are kept.
void ZvResetWindowManager() {
  for (;;) {
    HWND h = 0;
    {
      std::lock_guard<std::mutex> g(gLock);
      if (gTop.empty()) break;
      // Windows go one at a time through DestroyWindow, so their procedures still get the closing
      // messages, and the list is read afresh each time because owned windows vanish along with
      // their owners.
      h = gTop.back();
    }
    if (!DestroyWindow(h)) {
      std::lock_guard<std::mutex> g(gLock);
      // A handle DestroyWindow does not accept is unlinked by hand; otherwise this loop would meet
      // it again without end.
      gTop.erase(std::remove(gTop.begin(), gTop.end(), h), gTop.end());
    }
  }
  std::lock_guard<std::mutex> g(gLock);
  gWindows.clear();
  // The queues are emptied but not removed, as a thread may be waiting on the condition in one of
  // them.
  for (auto& [t, q] : gQueues) {
    q->Posted.clear();
    q->Timers.clear();
    q->Quit = false;
  }
  gFocus = gActive = gCapture = 0;
  gCursorPos = TPoint{};
  gShownCursor.store(-2);
}

// The part of a window that its ancestors' client areas let through, in screen coordinates:
// (90,10,150,40) in a client area of (0,0,100,100) leaves (90,10,100,40). Windows lying above it
// are not taken off.
TRect ZvVisibleScreenRect(HWND hWnd, bool AClient) {
  TRect r;
  if (!GetWindowRect(hWnd, r)) return TRect{};
  if (AClient) {
    TRect c;
    GetClientRect(hWnd, c);
    const TPoint o = ZvClientOrigin(hWnd);
    r = Rect(o.X + c.Left, o.Y + c.Top, o.X + c.Right, o.Y + c.Bottom);
  }
  for (;;) {
    HWND parent;
    {
      // Held only to read the parent, since the geometry calls below take the lock themselves.
      std::lock_guard<std::mutex> g(gLock);
      TWnd* w = Find(hWnd);
      parent = w ? w->Parent : 0;
    }
    if (!parent) break;
    TRect c;
    GetClientRect(parent, c);
    const TPoint p = ZvClientOrigin(parent);
    r = Rect(std::max(r.Left, p.X + c.Left), std::max(r.Top, p.Y + c.Top), std::min(r.Right, p.X + c.Right),
             std::min(r.Bottom, p.Y + c.Bottom));
    hWnd = parent;
  }
  // A window wholly outside its parent would give a negative size; it becomes an empty rectangle
  // instead.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Runs APaint with the origin at the window's top left corner, frame included, and clipped to its
// visible part. The canvas gets its state back even if APaint throws, since others go on drawing
// with it.
void ZvOnWindowCanvas(HWND h, const std::function<void(TZvCanvas*)>& APaint) {
  TZvCanvas* target = ZvPaintTarget();
  std::optional<TZvRecordingCanvas> scratch;
  // Outside a paint there is no target, so APaint runs on a small canvas that is thrown away
  // afterwards.
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  int saved = canvas->SaveDC();
  TRect screen;
  GetWindowRect(h, screen);
  // With a target at (100,50) a window at (114,84) gets the origin (14,34). Without one the
  // window's own corner is the base and the origin is (0,0).
  TPoint base = target ? ZvPaintTargetOrigin() : TPoint{screen.Left, screen.Top};
  canvas->SetOrigin(screen.Left - base.X, screen.Top - base.Y);
  if (target) {
    TRect vis = ZvVisibleScreenRect(h, false);
    canvas->IntersectClipRect(Rect(vis.Left - screen.Left, vis.Top - screen.Top, vis.Right - screen.Left,
                                   vis.Bottom - screen.Top));
  }
  try {
    APaint(canvas);
  } catch (...) {
    canvas->RestoreDC(saved);
    throw;
  }
  canvas->RestoreDC(saved);
}

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

TWndProc ZvGetWindowProc(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->Proc : nullptr;
}

// Returns the replaced procedure, which the new one passes messages on to through CallWindowProcW.
// A call in progress finishes with the old one, as CallProc has already copied it.
TWndProc ZvSetWindowProc(HWND hWnd, TWndProc AProc) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return nullptr;
  return std::exchange(w->Proc, AProc);
}

// The procedure registered for the class, whatever an individual window of it has been given
// since.
TWndProc ZvClassWindowProc(const UnicodeString& AClassName) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gClasses.find(AClassName);
  return it == gClasses.end() ? nullptr : it->second.Proc;
}

// Holds for the calling thread only; null withdraws an override that has not been used yet.
void ZvSetNextWindowProc(TWndProc AProc) { tNextProc = AProc; }

// Calls the procedure directly, without the table lookup and the log entry of CallProc, so a
// message passed down a chain of procedures is logged once.
LRESULT CallWindowProcW(TWndProc AProc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return AProc ? AProc(hWnd, Msg, wParam, lParam) : DefWindowProcW(hWnd, Msg, wParam, lParam);
}
