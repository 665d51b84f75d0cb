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
#include <utility>

namespace {

struct TWnd {
  HWND Handle = 0;
  UnicodeString ClassName;
  TWndProc Proc = nullptr;
  uint32_t Style = 0, ExStyle = 0;
  HWND Parent = 0, Owner = 0;
  DWORD Thread = 0;
  TRect Bounds;  // relative to the parent's client area
  UnicodeString Text;
  intptr_t UserData = 0;
  std::vector<HWND> Children;  // topmost first
  bool HasUpdate = false, Erase = false, FrameUpdate = false;
  TRect Update;
  bool Destroying = false;
  // The system menu's item states by command (MF_GRAYED, MF_DISABLED).
  std::map<UINT, UINT> SystemMenu;
};

struct TSent {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result = 0;
  bool Done = false;
  DWORD Sender;
};

struct TTimerRec {
  HWND Wnd;
  uintptr_t Id;
  UINT Elapse;
  uint64_t Due;
};

struct TThreadQueue {
  std::deque<MSG> Posted;
  std::deque<std::shared_ptr<TSent>> Sent;
  std::condition_variable Cv;
  bool Quit = false;
  int QuitCode = 0;
  std::vector<TTimerRec> Timers;
  HWND CaretWnd = 0;
  TPoint Caret;
};

std::mutex gLock;
std::map<HWND, std::unique_ptr<TWnd>> gWindows;
std::map<DWORD, std::unique_ptr<TThreadQueue>> gQueues;
std::map<UnicodeString, TWndProc> gClasses;
// The procedure the next window of this thread gets in place of its class's.
thread_local TWndProc tNextProc = nullptr;
std::vector<HWND> gTop;  // top-level windows, topmost first
HWND gNext = 0x100;
HWND gFocus = 0, gActive = 0, gCapture = 0;
const HWND kDesktop = 0x10;

std::mutex gLogLock;
std::vector<std::string> gWmLog;
bool gMsgLogOn = false;
std::vector<TZvMessageLogEntry> gMsgLog;
thread_local int tDepth = 0;

// The desktop backend, when one runs, and the thread its windows belong to.
std::atomic<TZvWindowBackend*> gBackend{nullptr};
std::atomic<DWORD> gBackendThread{0};

// A queue got something: its thread's waits end. A backend's thread may be
// waiting on the display rather than on the queue, so it is woken too.
void NotifyQueue(DWORD thread, TThreadQueue& q) {
  q.Cv.notify_all();
  if (TZvWindowBackend* b = gBackend.load(); b && thread == gBackendThread.load() && thread != GetCurrentThreadId())
    b->Wake();
}

// The backend of the window's thread, for a top-level window.
TZvWindowBackend* BackendFor(const TWnd& w) {
  TZvWindowBackend* b = gBackend.load();
  return b && !(w.Style & WS_CHILD) && w.Thread == gBackendThread.load() ? b : nullptr;
}

TWnd* Find(HWND h) {
  auto it = gWindows.find(h);
  return it == gWindows.end() || it->second->Destroying ? nullptr : it->second.get();
}

// The top-level window a window lies in.
HWND RootOf(HWND h) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(h);
  while (w && (w->Style & WS_CHILD) && w->Parent && Find(w->Parent)) w = Find(w->Parent);
  return w ? w->Handle : 0;
}

TThreadQueue& QueueOf(DWORD thread) {
  auto& q = gQueues[thread];
  if (!q) q = std::make_unique<TThreadQueue>();
  return *q;
}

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
  if (gWmLog.size() >= 2 * kWmLogKeep) gWmLog.erase(gWmLog.begin(), gWmLog.begin() + kWmLogKeep);
  gWmLog.push_back(ALine);
}

// Calls the window's procedure on the calling thread (the window's own).
LRESULT CallProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TWndProc proc;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(h);
    if (!w) {
      // WM_NCDESTROY and the last WM_DESTROY still reach a window being destroyed.
      auto it = gWindows.find(h);
      if (it == gWindows.end() || (msg != WM_DESTROY && msg != WM_NCDESTROY)) return 0;
      w = it->second.get();
    }
    proc = w->Proc;
  }
  ZvMessageLogScope log(h, msg, wp, lp);
  // On a desktop a paint goes into the backing image of the window's
  // top-level window, unless someone paints into a picture of their own.
  TZvWindowBackend* backend = gBackend.load();
  TZvCanvas* surface = nullptr;
  HWND root = 0;
  if (msg == WM_PAINT && backend && !ZvPaintTarget() && (root = RootOf(h)) != 0 &&
      (surface = backend->PaintSurface(root)) != nullptr) {
    TRect at;
    GetWindowRect(root, at);
    ZvSetPaintTarget(surface, TPoint{at.Left, at.Top});
  }
  LRESULT r;
  try {
    r = proc ? proc(h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
  } catch (...) {
    if (surface) ZvSetPaintTarget(nullptr), backend->Painted(root);
    throw;
  }
  if (surface) ZvSetPaintTarget(nullptr), backend->Painted(root);
  log.Done(r);
  return r;
}

// Handles one message another thread sent; the lock is held on entry and exit.
void ServeOneSent(std::unique_lock<std::mutex>& l, TThreadQueue& q) {
  auto s = q.Sent.front();
  q.Sent.pop_front();
  l.unlock();
  LRESULT r = 0;
  try {
    r = CallProc(s->Wnd, s->Msg, s->WParam, s->LParam);
  } catch (...) {
    r = 0;
  }
  l.lock();
  s->Result = r;
  s->Done = true;
  QueueOf(s->Sender).Cv.notify_all();
}

bool InFilter(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

bool WndMatches(HWND filter, HWND h) { return filter == 0 || filter == h; }

void InvalidateLocked(TWnd& w, const TRect* r, bool erase) {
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
  w.Erase = w.Erase || erase;
  NotifyQueue(w.Thread, QueueOf(w.Thread));
}

void InvalidateTree(TWnd& w, const TRect* r, bool erase, bool frame, bool children) {
  InvalidateLocked(w, r, erase);
  if (frame && VisibleChain(w.Handle)) w.FrameUpdate = true;
  if (!children) return;
  for (HWND c : w.Children)
    if (TWnd* cw = Find(c)) InvalidateTree(*cw, nullptr, erase, frame, true);
}

void ValidateTree(TWnd& w, bool children) {
  w.HasUpdate = w.Erase = w.FrameUpdate = false;
  if (!children) return;
  for (HWND c : w.Children)
    if (TWnd* cw = Find(c)) ValidateTree(*cw, true);
}

// The first window of the thread waiting for WM_PAINT, parents first.
HWND PaintCandidate(DWORD thread, HWND filter) {
  for (auto& [h, w] : gWindows)
    if (!w->Destroying && w->Thread == thread && (w->HasUpdate || w->FrameUpdate) && WndMatches(filter, h) &&
        VisibleChain(h))
      return h;
  return 0;
}

bool TakeMessage(std::unique_lock<std::mutex>& l, MSG& m, HWND hWnd, UINT lo, UINT hi, bool remove, bool wait) {
  DWORD me = GetCurrentThreadId();
  for (;;) {
    TThreadQueue& q = QueueOf(me);
    if (!q.Sent.empty()) {
      ServeOneSent(l, q);
      continue;
    }
    for (auto it = q.Posted.begin(); it != q.Posted.end(); ++it) {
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
DWORD MainThreadID() { return static_cast<DWORD>(::getpid()); }

void ZvSetWindowBackend(TZvWindowBackend* ABackend) {
  gBackendThread.store(ABackend ? GetCurrentThreadId() : 0);
  gBackend.store(ABackend);
}

TZvWindowBackend* ZvWindowBackend() { return gBackend.load(); }

int MulDiv(int ANumber, int ANumerator, int ADenominator) {
  if (ADenominator == 0) return -1;
  int64_t p = static_cast<int64_t>(ANumber) * ANumerator;
  int64_t d = ADenominator;
  bool neg = (p < 0) != (d < 0);
  p = p < 0 ? -p : p;
  d = d < 0 ? -d : d;
  int64_t r = (p + d / 2) / d;
  return static_cast<int>(neg ? -r : r);
}

bool RegisterClassW(const UnicodeString& AClassName, TWndProc AProc) {
  if (AClassName.empty()) return false;
  std::lock_guard<std::mutex> g(gLock);
  gClasses[AClassName] = AProc;
  return true;
}

bool IsClassRegistered(const UnicodeString& AClassName) {
  std::lock_guard<std::mutex> g(gLock);
  return gClasses.count(AClassName) != 0;
}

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
    w->Proc = tNextProc ? std::exchange(tNextProc, nullptr) : c->second;
    w->Style = AStyle & ~WS_VISIBLE;
    w->ExStyle = AExStyle;
    w->Thread = GetCurrentThreadId();
    w->Bounds = Rect(X, Y, X + std::max(W, 0), Y + std::max(H, 0));
    w->Text = AText;
    if (AStyle & WS_CHILD) {
      w->Parent = hWndParent;
      Find(hWndParent)->Children.insert(Find(hWndParent)->Children.begin(), h);
    } else {
      w->Owner = hWndParent == kDesktop ? 0 : hWndParent;
      gTop.insert(gTop.begin(), h);
    }
    gWindows[h] = std::move(w);
  }
  if (CallProc(h, WM_NCCREATE, 0, ACreateParam) == 0 || CallProc(h, WM_CREATE, 0, ACreateParam) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (AStyle & WS_VISIBLE) ShowWindow(h, SW_SHOWNA);
  return IsWindow(h) ? h : 0;
}

bool DestroyWindow(HWND hWnd) {
  std::vector<HWND> owned, order;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return false;
    for (auto& [h, o] : gWindows)
      if (!o->Destroying && o->Owner == hWnd) owned.push_back(h);
  }
  for (HWND o : owned) DestroyWindow(o);
  // The window and its descendants, parents before children.
  {
    std::lock_guard<std::mutex> g(gLock);
    if (!Find(hWnd)) return false;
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
  if (TZvWindowBackend* backend = gBackend.load()) backend->WindowDestroyed(hWnd);
  for (HWND h : order) {
    CallProc(h, WM_DESTROY, 0, 0);
    std::lock_guard<std::mutex> g(gLock);
    if (TWnd* w = Find(h)) w->Destroying = true;
    if (gFocus == h) gFocus = 0;
    if (gActive == h) gActive = 0;
    if (gCapture == h) gCapture = 0;
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    CallProc(*it, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> g(gLock);
    auto f = gWindows.find(*it);
    if (f == gWindows.end()) continue;
    TWnd& w = *f->second;
    std::vector<HWND>* sib = &gTop;
    if (w.Parent) {
      auto p = gWindows.find(w.Parent);
      if (p != gWindows.end()) sib = &p->second->Children;
    }
    sib->erase(std::remove(sib->begin(), sib->end(), w.Handle), sib->end());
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

bool IsWindowEnabled(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w && !(w->Style & WS_DISABLED);
}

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
    if (!AEnable && gFocus == hWnd) gFocus = 0;
  }
  SendMessageW(hWnd, WM_ENABLE, AEnable ? 1 : 0, 0);
  return !was;
}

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
  SendMessageW(hWnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  TZvWindowBackend* backend;
  {
    std::lock_guard<std::mutex> g(gLock);
    TWnd* w = Find(hWnd);
    if (!w) return was;
    if (show) {
      w->Style |= WS_VISIBLE;
      InvalidateTree(*w, nullptr, true, true, true);
    } else {
      w->Style &= ~WS_VISIBLE;
      ValidateTree(*w, true);
    }
    WmLog(std::string(show ? "Show " : "Hide ") + std::to_string(hWnd));
    backend = BackendFor(*w);
  }
  if (backend) backend->WindowShown(hWnd, show);
  return was;
}

HWND GetParent(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? (w->Parent ? w->Parent : w->Owner) : 0;
}

HWND SetParent(HWND hWnd, HWND hWndNewParent) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return 0;
  HWND old = w->Parent;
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
    if (!(AFlags & SWP_NOMOVE)) b = Rect(X, Y, X + b.Width(), Y + b.Height());
    if (!(AFlags & SWP_NOSIZE)) b.Right = b.Left + std::max(W, 0), b.Bottom = b.Top + std::max(H, 0);
    moved = b.Left != w->Bounds.Left || b.Top != w->Bounds.Top;
    sized = b.Width() != w->Bounds.Width() || b.Height() != w->Bounds.Height();
    w->Bounds = b;
    if (!(AFlags & SWP_NOZORDER)) {
      auto& s = SiblingsOf(*w);
      s.erase(std::remove(s.begin(), s.end(), hWnd), s.end());
      if (hWndInsertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
      if (hWndInsertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
      auto pos = s.begin();
      if (hWndInsertAfter == HWND_BOTTOM)
        pos = s.end();
      else if (hWndInsertAfter > HWND_BOTTOM && hWndInsertAfter < HWND_NOTOPMOST) {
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
  if (!(AFlags & SWP_NOACTIVATE) && !(AFlags & SWP_HIDEWINDOW) && !(GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
    SetActiveWindow(hWnd);
  if (sized) {
    TRect r;
    GetClientRect(hWnd, r);
    SendMessageW(hWnd, WM_SIZE, 0, MakeLParam(r.Right, r.Bottom));
  }
  if (moved) SendMessageW(hWnd, WM_MOVE, 0, 0);
  return true;
}

bool MoveWindow(HWND hWnd, int X, int Y, int W, int H, bool ARepaint) {
  return SetWindowPos(hWnd, 0, X, Y, W, H, SWP_NOZORDER | SWP_NOACTIVATE | (ARepaint ? 0u : UINT(SWP_NOREDRAW)));
}

bool GetWindowRect(HWND hWnd, TRect& ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  ARect = w->Bounds;
  for (TWnd* p = w->Parent ? Find(w->Parent) : nullptr; p; p = p->Parent ? Find(p->Parent) : nullptr) {
    ARect.Left += p->Bounds.Left, ARect.Right += p->Bounds.Left;
    ARect.Top += p->Bounds.Top, ARect.Bottom += p->Bounds.Top;
  }
  return true;
}

bool GetClientRect(HWND hWnd, TRect& ARect) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return false;
  ARect = Rect(0, 0, w->Bounds.Width(), w->Bounds.Height());
  // The window bars lie in the non-client area.
  if ((w->Style & (WS_VSCROLL | WS_HSCROLL)) && ZvWindowBarsManaged(hWnd)) {
    if (w->Style & WS_VSCROLL) ARect.Right = std::max(ARect.Right - GetSystemMetrics(SM_CXVSCROLL), 0);
    if (w->Style & WS_HSCROLL) ARect.Bottom = std::max(ARect.Bottom - GetSystemMetrics(SM_CYHSCROLL), 0);
  }
  return true;
}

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
  if (old) SendMessageW(old, WM_ACTIVATE, 0, static_cast<LPARAM>(hWnd));
  SendMessageW(hWnd, WM_ACTIVATE, 1, static_cast<LPARAM>(old));
  return old;
}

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

HWND SetFocus(HWND hWnd) {
  HWND old;
  {
    std::lock_guard<std::mutex> g(gLock);
    if (hWnd && !Find(hWnd)) return 0;
    old = gFocus;
    if (old == hWnd) return old;
  }
  if (HWND cap = GetCapture(); cap && cap != hWnd) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  if (hWnd) {
    HWND top = hWnd;
    for (HWND p = GetParent(top); p && (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD); p = GetParent(top)) top = p;
    if (GetActiveWindow() != top) SetActiveWindow(top);
  }
  {
    std::lock_guard<std::mutex> g(gLock);
    gFocus = hWnd;
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, hWnd, 0);
  if (hWnd && GetFocus() == hWnd) SendMessageW(hWnd, WM_SETFOCUS, old, 0);
  return old;
}

namespace {
TPoint gCursorPos;
std::atomic<int> gShownCursor{-2};

HWND ChildFromPoint(HWND AParent, TPoint P) {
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
    gCapture = Find(hWnd) ? hWnd : 0;
  }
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
    if (s->Done) return s->Result;
    TThreadQueue& own = QueueOf(me);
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
  q.Quit = true;
  q.QuitCode = AExitCode;
  q.Cv.notify_all();
}

bool GetMessageW(MSG& AMsg, HWND hWnd, UINT AMin, UINT AMax) {
  std::unique_lock<std::mutex> l(gLock);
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
  return !q.Posted.empty() || !q.Sent.empty() || q.Quit;
}

bool TranslateMessage(const MSG& AMsg) {
  if (AMsg.message != WM_KEYDOWN && AMsg.message != WM_SYSKEYDOWN) return false;
  uint16_t vk = static_cast<uint16_t>(AMsg.wParam);
  char16_t c = 0;
  // A keyboard whose text arrives as text input of its own (the desktop's
  // layouts and input methods) leaves plain letters, digits and the space to
  // it; with Ctrl or Alt no text comes, so those keys still make characters.
  if ((AMsg.lParam & KF_ZV_TEXTAPART_BIT) && AMsg.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 &&
      ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE))
    return false;
  if (vk >= 'A' && vk <= 'Z')
    c = static_cast<char16_t>(vk - 'A' + (GetKeyState(VK_SHIFT) < 0 ? u'A' : u'a'));  // a capital with Shift
  else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB ||
           vk == VK_BACK)
    c = static_cast<char16_t>(vk);
  if (!c) return false;
  PostMessageW(AMsg.hwnd, AMsg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, AMsg.lParam);
  return true;
}

LRESULT DispatchMessageW(const MSG& AMsg) {
  if (AMsg.hwnd == 0) return 0;
  return CallProc(AMsg.hwnd, AMsg.message, AMsg.wParam, AMsg.lParam);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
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
      if (ZvDefScrollBarProc(hWnd, Msg, wParam, lParam, r)) return r;
      return Msg == WM_NCHITTEST ? HTCLIENT : 0;
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCHAR: {
      HWND top = hWnd;
      while (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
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
      if (wParam) {
        w->Style |= WS_VISIBLE;
      } else {
        w->Style &= ~WS_VISIBLE;
        ValidateTree(*w, true);
      }
      return 0;
    }
    case WM_PAINT: {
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
  return w && (w->Style & WS_VISIBLE);
}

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
    w->Update.Left += dx, w->Update.Right += dx, w->Update.Top += dy, w->Update.Bottom += dy;
  }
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
    w->HasUpdate = w->Erase = w->FrameUpdate = false;
  }
  if (frame) SendMessageW(hWnd, WM_NCPAINT, 1, 0);
  APs.fErase = erase;
  if (erase && !APs.rcPaint.IsEmpty()) APs.fErase = SendMessageW(hWnd, WM_ERASEBKGND, 0, 0) == 0;
}

void EndPaint(HWND, const PAINTSTRUCT&) {}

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
      t.Elapse = AElapse, t.Due = due;
      return AId;
    }
  if (!hWnd && AId == 0) {
    AId = 1;
    for (auto& t : q.Timers) AId = std::max(AId, t.Id + 1);
  }
  q.Timers.push_back({hWnd, AId, AElapse, due});
  q.Cv.notify_all();
  return AId;
}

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
  for (auto& [t, q] : gQueues) {
    auto it = std::find_if(q->Timers.begin(), q->Timers.end(), [&](auto& r) { return r.Wnd == hWnd && r.Id == AId; });
    if (it != q->Timers.end()) {
      q->Timers.erase(it);
      return true;
    }
  }
  return false;
}

bool CreateCaret(HWND hWnd, int, int) {
  std::lock_guard<std::mutex> g(gLock);
  QueueOf(GetCurrentThreadId()).CaretWnd = hWnd;
  return true;
}

bool DestroyCaret() {
  std::lock_guard<std::mutex> g(gLock);
  QueueOf(GetCurrentThreadId()).CaretWnd = 0;
  return true;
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
  APoint = q.Caret;
  return q.CaretWnd != 0;
}

namespace {
std::function<int(const TZvMessageBoxRecord&)> gBoxAnswer;
std::vector<TZvMessageBoxRecord> gBoxes;
thread_local std::vector<std::pair<int, UnicodeString>> tRelabel;
}  // namespace

void ZvRelabelNextMessageBox(std::vector<std::pair<int, UnicodeString>> ACaptions) {
  tRelabel = std::move(ACaptions);
}

int MessageBoxW(HWND hWnd, const UnicodeString& AText, const UnicodeString& ACaption, uint32_t AFlags) {
  TZvMessageBoxRecord r{hWnd, AText, ACaption, AFlags, 0, std::move(tRelabel)};
  tRelabel.clear();
  std::function<int(const TZvMessageBoxRecord&)> answer;
  {
    std::lock_guard<std::mutex> g(gLogLock);
    answer = gBoxAnswer;
  }
  static const int kFirst[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
  uint32_t set = AFlags & 0xF;
  r.Result = answer ? answer(r) : (set < 6 ? kFirst[set] : IDOK);
  {
    std::lock_guard<std::mutex> g(gLogLock);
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
  if (fIndex < gMsgLog.size()) gMsgLog[fIndex].Result = AResult;
}

void ZvSetMessageLogging(bool AOn) {
  std::lock_guard<std::mutex> g(gLogLock);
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

void ZvResetWindowManager() {
  for (;;) {
    HWND h = 0;
    {
      std::lock_guard<std::mutex> g(gLock);
      if (gTop.empty()) break;
      h = gTop.back();
    }
    if (!DestroyWindow(h)) {
      std::lock_guard<std::mutex> g(gLock);
      gTop.erase(std::remove(gTop.begin(), gTop.end(), h), gTop.end());
    }
  }
  std::lock_guard<std::mutex> g(gLock);
  gWindows.clear();
  for (auto& [t, q] : gQueues) {
    q->Posted.clear();
    q->Timers.clear();
    q->Quit = false;
  }
  gFocus = gActive = gCapture = 0;
  gCursorPos = TPoint{};
  gShownCursor.store(-2);
}

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

namespace {

constexpr int kBarSize = 17, kMinThumb = 8;

struct TBarRec {
  int Min = 0, Max = 0;
  UINT Page = 0;
  int Pos = 0, TrackPos = 0;
  bool Tracking = false;
  UINT Disabled = 0;          // ESB_ flags
  bool AutoDisabled = false;  // disabled for want of a range: enabled again by one
};

// The mouse on a bar: the part pressed (1 the first arrow, 2 the page
// before the thumb, 3 the thumb, 4 the page after it, 5 the second arrow).
struct TScrollRec {
  TBarRec Bars[3];
  int TrackBar = -1, TrackPart = 0, Grab = 0;
  TPoint Press;  // where a held arrow or page press lies
};

// A held arrow or page repeats its request: first after the delay, then
// at the rate (ms of the platform clock).
constexpr uintptr_t kRepeatTimer = 0xFFFE5C01;
constexpr UINT kRepeatDelay = 400, kRepeatRate = 50;

std::mutex gScrollLock;
std::map<HWND, TScrollRec> gScroll;

// The record of a window (made on demand; records of windows gone are
// dropped now and then: handles are never reused).
TScrollRec& ScrollRecLocked(HWND h) {
  auto it = gScroll.find(h);
  if (it != gScroll.end()) return it->second;
  return gScroll[h];
}

void PurgeScrollRecs() {
  std::vector<HWND> keys;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    if (gScroll.size() < 256) return;
    for (auto& [h, r] : gScroll) keys.push_back(h);
  }
  std::vector<HWND> gone;
  for (HWND h : keys)
    if (!IsWindow(h)) gone.push_back(h);
  std::lock_guard<std::mutex> g(gScrollLock);
  for (HWND h : gone) gScroll.erase(h);
}

void TouchScrollRec(HWND h) {
  std::lock_guard<std::mutex> g(gScrollLock);
  ScrollRecLocked(h);
}

TBarRec BarOf(HWND h, int ABar) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  return it == gScroll.end() ? TBarRec{} : it->second.Bars[ABar];
}

int64_t RangeOf(const TBarRec& B) { return static_cast<int64_t>(B.Max) - B.Min + 1; }
int MaxPosOf(const TBarRec& B) {
  int64_t m = static_cast<int64_t>(B.Max) - (B.Page > 0 ? static_cast<int64_t>(B.Page) - 1 : 0);
  return static_cast<int>(std::max<int64_t>(m, B.Min));
}
bool Scrollable(const TBarRec& B) { return B.Page > 0 ? RangeOf(B) > B.Page : B.Max > B.Min; }

void ClampLocked(TBarRec& B) {
  if (B.Max < B.Min) B.Max = B.Min;
  if (B.Page > RangeOf(B)) B.Page = static_cast<UINT>(std::min<int64_t>(RangeOf(B), UINT32_MAX));
  B.Pos = std::clamp(B.Pos, B.Min, MaxPosOf(B));
  B.TrackPos = std::clamp(B.TrackPos, B.Min, MaxPosOf(B));
}

bool IsWindowBar(int ABar) { return ABar == SB_HORZ || ABar == SB_VERT; }

uint32_t StyleOf(HWND h) { return static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE)); }

void RedrawBar(HWND h, int ABar) {
  if (IsWindowBar(ABar))
    RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_FRAME);
  else
    InvalidateRect(h, nullptr, true);
}

// Shows or hides a window bar by its style bit; the client area changes,
// so the window hears WM_SIZE.
void SetWindowBarShown(HWND h, int ABar, bool AShow) {
  TouchScrollRec(h);
  uint32_t style = StyleOf(h);
  uint32_t bits = ABar == SB_VERT ? WS_VSCROLL : ABar == SB_HORZ ? WS_HSCROLL : WS_HSCROLL | WS_VSCROLL;
  uint32_t next = AShow ? style | bits : style & ~bits;
  if (next == style) return;
  SetWindowLongPtrW(h, GWL_STYLE, next);
  RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  TRect r;
  GetClientRect(h, r);
  SendMessageW(h, WM_SIZE, 0, MakeLParam(r.Right, r.Bottom));
}

int AlongOf(const TZvScrollBarParts& P, TPoint p) { return P.Vertical ? p.Y : p.X; }
int StartOf(const TZvScrollBarParts& P, const TRect& R) { return P.Vertical ? R.Top : R.Left; }
bool Inside(const TRect& R, TPoint p) { return p.X >= R.Left && p.X < R.Right && p.Y >= R.Top && p.Y < R.Bottom; }

// Window bars tell their own window, a scroll-bar control its parent.
void NotifyScroll(HWND h, int ABar, UINT ACode, int APos) {
  WPARAM w = (ACode & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(APos)) << 16);
  bool vertical = ABar == SB_VERT || (ABar == SB_CTL && (StyleOf(h) & SBS_VERT));
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (ABar == SB_CTL) {
    if (HWND parent = GetParent(h)) SendMessageW(parent, msg, w, static_cast<LPARAM>(h));
  } else {
    SendMessageW(h, msg, w, 0);
  }
}

bool TrackingBar(HWND h, int& ABar, int& APart, int& AGrab);

// A press at the point (window coordinates for window bars, client ones
// for the control).
void BeginTrack(HWND h, int ABar, TPoint p) {
  TZvScrollBarParts P = ZvScrollBarParts(h, ABar);
  if (!P.Visible || !P.Enabled || !Inside(P.Bar, p)) return;
  int part = 0;
  UINT code = SB_ENDSCROLL;
  if (Inside(P.Arrow1, p)) {
    if (P.DisabledArrows & ESB_DISABLE_LTUP) return;
    part = 1, code = SB_LINEUP;
  } else if (Inside(P.Arrow2, p)) {
    if (P.DisabledArrows & ESB_DISABLE_RTDN) return;
    part = 5, code = SB_LINEDOWN;
  } else if (P.Thumb.IsEmpty()) {
    return;
  } else if (Inside(P.Thumb, p)) {
    part = 3;
  } else {
    part = AlongOf(P, p) < StartOf(P, P.Thumb) ? 2 : 4;
    code = part == 2 ? SB_PAGEUP : SB_PAGEDOWN;
  }
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TScrollRec& r = ScrollRecLocked(h);
    r.TrackBar = ABar, r.TrackPart = part;
    r.Grab = AlongOf(P, p) - StartOf(P, P.Thumb);
    r.Press = p;
    if (part == 3) {
      r.Bars[ABar].Tracking = true;
      r.Bars[ABar].TrackPos = r.Bars[ABar].Pos;
    }
  }
  SetCapture(h);
  RedrawBar(h, ABar);
  if (part != 3) {
    NotifyScroll(h, ABar, code, 0);
    SetTimer(h, kRepeatTimer, kRepeatDelay);
  }
}

// The held press once more: arrows always, a page while the thumb has not
// reached the point pressed.
void RepeatPress(HWND h) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab) || part == 3) {
    KillTimer(h, kRepeatTimer);
    return;
  }
  SetTimer(h, kRepeatTimer, kRepeatRate);
  TPoint p;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    p = ScrollRecLocked(h).Press;
  }
  TZvScrollBarParts P = ZvScrollBarParts(h, bar);
  if (part == 2 && (P.Thumb.IsEmpty() || AlongOf(P, p) >= StartOf(P, P.Thumb))) return;
  if (part == 4 && (P.Thumb.IsEmpty() || AlongOf(P, p) < StartOf(P, P.Thumb) + (P.Vertical ? P.Thumb.Height() : P.Thumb.Width())))
    return;
  static const UINT kCodes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
  NotifyScroll(h, bar, kCodes[part], 0);
}

bool TrackingBar(HWND h, int& ABar, int& APart, int& AGrab) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  if (it == gScroll.end() || it->second.TrackBar < 0) return false;
  ABar = it->second.TrackBar, APart = it->second.TrackPart, AGrab = it->second.Grab;
  return true;
}

void MoveTrack(HWND h, TPoint p) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab) || part != 3) return;
  TZvScrollBarParts P = ZvScrollBarParts(h, bar);
  int pos = ZvScrollPosFromThumb(h, bar, AlongOf(P, p) - grab);
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(h).Bars[bar];
    if (b.TrackPos == pos) return;
    b.TrackPos = pos;
  }
  RedrawBar(h, bar);
  NotifyScroll(h, bar, SB_THUMBTRACK, pos);
}

void EndTrack(HWND h) {
  int bar, part, grab;
  if (!TrackingBar(h, bar, part, grab)) return;
  int pos = 0;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TScrollRec& r = ScrollRecLocked(h);
    r.TrackBar = -1, r.TrackPart = 0;
    pos = r.Bars[bar].TrackPos;
  }
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  if (part == 3) NotifyScroll(h, bar, SB_THUMBPOSITION, pos);
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    ScrollRecLocked(h).Bars[bar].Tracking = false;
  }
  NotifyScroll(h, bar, SB_ENDSCROLL, 0);
  RedrawBar(h, bar);
}

TPoint ScreenToWindow(HWND h, LPARAM l) {
  TRect r;
  GetWindowRect(h, r);
  return TPoint{ZvLParamX(l) - r.Left, ZvLParamY(l) - r.Top};
}

// One bar the way the style mode draws it; APressed: the part pressed.
void PaintBar(HDC DC, const TZvScrollBarParts& P, int APressed) {
  if (!P.Visible) return;
  TCustomStyleServices* style = StyleServices();
  bool v = P.Vertical;
  bool off1 = !P.Enabled || (P.DisabledArrows & ESB_DISABLE_LTUP);
  bool off2 = !P.Enabled || (P.DisabledArrows & ESB_DISABLE_RTDN);
  if (!style->Enabled()) {
    DC->SetBrushColor(ColorToRGB(cl3DLight));
    DC->FillRect(P.Track);
    auto arrow = [&](const TRect& R, UINT kind, bool off, bool pressed) {
      DrawFrameControl(DC, R, DFC_SCROLL, kind | (off ? UINT{DFCS_INACTIVE} : 0u) | (pressed ? UINT{DFCS_PUSHED} : 0u));
    };
    arrow(P.Arrow1, v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, off1, APressed == 1);
    arrow(P.Arrow2, v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, off2, APressed == 5);
    if (!P.Thumb.IsEmpty()) DrawFrameControl(DC, P.Thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
    return;
  }
  auto state = [](bool off, bool pressed) { return off ? 3 : pressed ? 2 : 0; };
  style->DrawElement(DC, style->GetElementDetails(v ? tsUpperTrackVertNormal : tsUpperTrackHorzNormal), P.Track);
  auto a1 = static_cast<TThemedScrollBar>((v ? tsArrowBtnUpNormal : tsArrowBtnLeftNormal) + state(off1, APressed == 1));
  auto a2 =
      static_cast<TThemedScrollBar>((v ? tsArrowBtnDownNormal : tsArrowBtnRightNormal) + state(off2, APressed == 5));
  style->DrawElement(DC, style->GetElementDetails(a1), P.Arrow1);
  style->DrawElement(DC, style->GetElementDetails(a2), P.Arrow2);
  if (!P.Thumb.IsEmpty()) {
    auto t = static_cast<TThemedScrollBar>((v ? tsThumbBtnVertNormal : tsThumbBtnHorzNormal) + (APressed == 3 ? 2 : 0));
    style->DrawElement(DC, style->GetElementDetails(t), P.Thumb);
  }
}

int PressedPart(HWND h, int ABar) {
  std::lock_guard<std::mutex> g(gScrollLock);
  auto it = gScroll.find(h);
  return it != gScroll.end() && it->second.TrackBar == ABar ? it->second.TrackPart : 0;
}


}  // namespace

TRect ZvVisibleScreenRect(HWND hWnd, bool AClient) {
  TRect r;
  if (!GetWindowRect(hWnd, r)) return TRect{};
  if (AClient) {
    TRect c;
    GetClientRect(hWnd, c);
    r.Right = r.Left + c.Right, r.Bottom = r.Top + c.Bottom;
  }
  for (;;) {
    HWND parent;
    {
      std::lock_guard<std::mutex> g(gLock);
      TWnd* w = Find(hWnd);
      parent = w ? w->Parent : 0;
    }
    if (!parent) break;
    TRect p, c;
    GetWindowRect(parent, p);
    GetClientRect(parent, c);
    r = Rect(std::max(r.Left, p.Left), std::max(r.Top, p.Top), std::min(r.Right, p.Left + c.Right),
             std::min(r.Bottom, p.Top + c.Bottom));
    hWnd = parent;
  }
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void ZvOnWindowCanvas(HWND h, const std::function<void(TZvCanvas*)>& APaint) {
  TZvCanvas* target = ZvPaintTarget();
  std::optional<TZvRecordingCanvas> scratch;
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  int saved = canvas->SaveDC();
  TRect screen;
  GetWindowRect(h, screen);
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

bool ZvWindowBarsManaged(HWND hWnd) {
  std::lock_guard<std::mutex> g(gScrollLock);
  return gScroll.count(hWnd) != 0;
}

int GetSystemMetrics(int AIndex) {
  switch (AIndex) {
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB: case SM_CYVSCROLL: case SM_CXHSCROLL:
      return kBarSize;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER:
      return 1;
  }
  return 0;
}

TZvScrollBarParts ZvScrollBarParts(HWND hWnd, int ABar) {
  TZvScrollBarParts P;
  TRect wr;
  if (!GetWindowRect(hWnd, wr) || ABar < SB_HORZ || ABar > SB_CTL) return P;
  int W = wr.Width(), H = wr.Height();
  uint32_t style = StyleOf(hWnd);
  bool vs = style & WS_VSCROLL, hs = style & WS_HSCROLL;
  if (IsWindowBar(ABar) && !ZvWindowBarsManaged(hWnd)) return P;
  if (ABar == SB_VERT) {
    if (!vs) return P;
    P.Vertical = true;
    P.Bar = Rect(std::max(W - kBarSize, 0), 0, W, std::max(H - (hs ? kBarSize : 0), 0));
  } else if (ABar == SB_HORZ) {
    if (!hs) return P;
    P.Bar = Rect(0, std::max(H - kBarSize, 0), std::max(W - (vs ? kBarSize : 0), 0), H);
  } else {
    P.Vertical = style & SBS_VERT;
    P.Bar = Rect(0, 0, W, H);
    P.Enabled = IsWindowEnabled(hWnd);
  }
  P.Visible = true;
  TBarRec b = BarOf(hWnd, ABar);
  P.DisabledArrows = b.Disabled;
  if (b.Disabled == ESB_DISABLE_BOTH) P.Enabled = false;
  int len = P.Vertical ? P.Bar.Height() : P.Bar.Width();
  int a = std::min(kBarSize, len / 2);
  auto span = [&](int from, int to) {
    return P.Vertical ? Rect(P.Bar.Left, P.Bar.Top + from, P.Bar.Right, P.Bar.Top + to)
                      : Rect(P.Bar.Left + from, P.Bar.Top, P.Bar.Left + to, P.Bar.Bottom);
  };
  P.Arrow1 = span(0, a);
  P.Arrow2 = span(len - a, len);
  P.Track = span(a, len - a);
  int track = len - 2 * a;
  int64_t thumb = b.Page > 0 ? std::max<int64_t>(static_cast<int64_t>(track) * b.Page / RangeOf(b), kMinThumb)
                             : kBarSize;
  if (Scrollable(b) && P.Enabled && thumb < track) {
    int pos = b.Tracking ? b.TrackPos : b.Pos;
    int64_t room = track - thumb, spanPos = static_cast<int64_t>(MaxPosOf(b)) - b.Min;
    int off = a + static_cast<int>(spanPos > 0 ? (room * (static_cast<int64_t>(pos) - b.Min) + spanPos / 2) / spanPos : 0);
    P.Thumb = span(off, off + static_cast<int>(thumb));
  }
  return P;
}

int ZvScrollPosFromThumb(HWND hWnd, int ABar, int AThumbStart) {
  TZvScrollBarParts P = ZvScrollBarParts(hWnd, ABar);
  TBarRec b = BarOf(hWnd, ABar);
  if (P.Thumb.IsEmpty()) return b.Pos;
  int thumb = P.Vertical ? P.Thumb.Height() : P.Thumb.Width();
  int room = (P.Vertical ? P.Track.Height() : P.Track.Width()) - thumb;
  int64_t spanPos = static_cast<int64_t>(MaxPosOf(b)) - b.Min;
  int64_t at = std::clamp<int64_t>(AThumbStart - StartOf(P, P.Track), 0, room);
  int64_t pos = b.Min + (room > 0 ? (at * spanPos + room / 2) / room : 0);
  return static_cast<int>(std::clamp<int64_t>(pos, b.Min, MaxPosOf(b)));
}

int SetScrollInfo(HWND hWnd, int ABar, const SCROLLINFO& AInfo, bool ARedraw) {
  if (!IsWindow(hWnd) || ABar < SB_HORZ || ABar > SB_CTL) return 0;
  PurgeScrollRecs();
  bool needed;
  int pos;
  {
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(hWnd).Bars[ABar];
    if (AInfo.fMask & SIF_RANGE) b.Min = AInfo.nMin, b.Max = AInfo.nMax;
    if (AInfo.fMask & SIF_PAGE) b.Page = AInfo.nPage;
    if (AInfo.fMask & SIF_POS) b.Pos = AInfo.nPos;
    ClampLocked(b);
    needed = Scrollable(b);
    if ((AInfo.fMask & (SIF_RANGE | SIF_PAGE)) && IsWindowBar(ABar)) {
      if (needed && b.AutoDisabled) b.Disabled = 0, b.AutoDisabled = false;
      if (!needed && (AInfo.fMask & SIF_DISABLENOSCROLL)) b.Disabled = ESB_DISABLE_BOTH, b.AutoDisabled = true;
    }
    pos = b.Pos;
  }
  if ((AInfo.fMask & (SIF_RANGE | SIF_PAGE)) && IsWindowBar(ABar))
    SetWindowBarShown(hWnd, ABar, needed || (AInfo.fMask & SIF_DISABLENOSCROLL));
  if (ARedraw) RedrawBar(hWnd, ABar);
  return pos;
}

bool GetScrollInfo(HWND hWnd, int ABar, SCROLLINFO& AInfo) {
  if (!IsWindow(hWnd) || ABar < SB_HORZ || ABar > SB_CTL) return false;
  TBarRec b = BarOf(hWnd, ABar);
  if (AInfo.fMask & SIF_RANGE) AInfo.nMin = b.Min, AInfo.nMax = b.Max;
  if (AInfo.fMask & SIF_PAGE) AInfo.nPage = b.Page;
  if (AInfo.fMask & SIF_POS) AInfo.nPos = b.Pos;
  if (AInfo.fMask & SIF_TRACKPOS) AInfo.nTrackPos = b.Tracking ? b.TrackPos : b.Pos;
  return true;
}

int SetScrollPos(HWND hWnd, int ABar, int APos, bool ARedraw) {
  int old = GetScrollPos(hWnd, ABar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = APos;
  SetScrollInfo(hWnd, ABar, si, ARedraw);
  return old;
}

int GetScrollPos(HWND hWnd, int ABar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  return GetScrollInfo(hWnd, ABar, si) ? si.nPos : 0;
}

bool SetScrollRange(HWND hWnd, int ABar, int AMin, int AMax, bool ARedraw) {
  if (!IsWindow(hWnd)) return false;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = AMin, si.nMax = AMax;
  SetScrollInfo(hWnd, ABar, si, ARedraw);
  return true;
}

bool GetScrollRange(HWND hWnd, int ABar, int& AMin, int& AMax) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hWnd, ABar, si)) return false;
  AMin = si.nMin, AMax = si.nMax;
  return true;
}

bool ShowScrollBar(HWND hWnd, int ABar, bool AShow) {
  if (!IsWindow(hWnd)) return false;
  if (ABar == SB_CTL) {
    ShowWindow(hWnd, AShow ? SW_SHOWNA : SW_HIDE);
    return true;
  }
  SetWindowBarShown(hWnd, ABar, AShow);
  return true;
}

bool EnableScrollBar(HWND hWnd, UINT ABar, UINT AArrows) {
  if (!IsWindow(hWnd)) return false;
  std::vector<int> bars = ABar == SB_BOTH ? std::vector<int>{SB_HORZ, SB_VERT} : std::vector<int>{static_cast<int>(ABar)};
  bool changed = false;
  for (int bar : bars) {
    if (bar < SB_HORZ || bar > SB_CTL) return false;
    std::lock_guard<std::mutex> g(gScrollLock);
    TBarRec& b = ScrollRecLocked(hWnd).Bars[bar];
    changed = changed || b.Disabled != (AArrows & ESB_DISABLE_BOTH);
    b.Disabled = AArrows & ESB_DISABLE_BOTH;
    b.AutoDisabled = false;
  }
  for (int bar : bars) RedrawBar(hWnd, bar);
  return changed;
}

bool GetScrollBarInfo(HWND hWnd, int32_t AObject, SCROLLBARINFO& AInfo) {
  int bar = AObject == OBJID_VSCROLL ? SB_VERT : AObject == OBJID_HSCROLL ? SB_HORZ : AObject == OBJID_CLIENT ? SB_CTL : -1;
  TRect wr;
  if (bar < 0 || !GetWindowRect(hWnd, wr)) return false;
  if (bar == SB_CTL && GetClassNameW(hWnd) != u"SCROLLBAR") return false;
  TZvScrollBarParts P = ZvScrollBarParts(hWnd, bar);
  AInfo = SCROLLBARINFO{};
  AInfo.rcScrollBar = Rect(wr.Left + P.Bar.Left, wr.Top + P.Bar.Top, wr.Left + P.Bar.Right, wr.Top + P.Bar.Bottom);
  if (!P.Visible) {
    AInfo.rgstate[0] = STATE_SYSTEM_INVISIBLE;
    return true;
  }
  AInfo.dxyLineButton = P.Vertical ? P.Arrow1.Height() : P.Arrow1.Width();
  if (!P.Thumb.IsEmpty()) {
    AInfo.xyThumbTop = StartOf(P, P.Thumb) - StartOf(P, P.Bar);
    AInfo.xyThumbBottom = AInfo.xyThumbTop + (P.Vertical ? P.Thumb.Height() : P.Thumb.Width());
  }
  if (!P.Enabled) AInfo.rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  if (P.DisabledArrows & ESB_DISABLE_LTUP) AInfo.rgstate[1] = STATE_SYSTEM_UNAVAILABLE;
  if (P.DisabledArrows & ESB_DISABLE_RTDN) AInfo.rgstate[5] = STATE_SYSTEM_UNAVAILABLE;
  if (P.Thumb.IsEmpty()) AInfo.rgstate[3] = STATE_SYSTEM_INVISIBLE;
  if (int pressed = PressedPart(hWnd, bar)) AInfo.rgstate[pressed] |= STATE_SYSTEM_PRESSED;
  return true;
}

int ZvScrollTrackingHit(HWND hWnd) {
  int bar, part, grab;
  if (!TrackingBar(hWnd, bar, part, grab) || !IsWindowBar(bar)) return HTCLIENT;
  return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
}

void ZvPaintWindowScrollBars(HWND hWnd, TZvCanvas* ACanvas) {
  TZvScrollBarParts v = ZvScrollBarParts(hWnd, SB_VERT), h = ZvScrollBarParts(hWnd, SB_HORZ);
  PaintBar(ACanvas, v, PressedPart(hWnd, SB_VERT));
  PaintBar(ACanvas, h, PressedPart(hWnd, SB_HORZ));
  if (v.Visible && h.Visible) {
    TRect corner = Rect(v.Bar.Left, h.Bar.Top, v.Bar.Right, h.Bar.Bottom);
    TCustomStyleServices* style = StyleServices();
    if (style->Enabled()) {
      style->DrawElement(ACanvas, style->GetElementDetails(tsSizeBoxRightAlign), corner);
    } else {
      ACanvas->SetBrushColor(ColorToRGB(clBtnFace));
      ACanvas->FillRect(corner);
    }
  }
}

bool ZvDefScrollBarProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, LRESULT& AResult) {
  AResult = 0;
  switch (Msg) {
    case WM_NCHITTEST: {
      TPoint p = ScreenToWindow(hWnd, lParam);
      if (Inside(ZvScrollBarParts(hWnd, SB_VERT).Bar, p)) AResult = HTVSCROLL;
      else if (Inside(ZvScrollBarParts(hWnd, SB_HORZ).Bar, p)) AResult = HTHSCROLL;
      else return false;
      return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam != HTVSCROLL && wParam != HTHSCROLL) return false;
      BeginTrack(hWnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, ScreenToWindow(hWnd, lParam));
      return true;
    case WM_NCMOUSEMOVE:
      MoveTrack(hWnd, ScreenToWindow(hWnd, lParam));
      return true;
    case WM_NCLBUTTONUP:
      EndTrack(hWnd);
      return true;
    case WM_CANCELMODE:
      EndTrack(hWnd);
      return false;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere: the press ends.
      if (static_cast<HWND>(lParam) != hWnd) EndTrack(hWnd);
      return false;
    case WM_TIMER:
      if (wParam != kRepeatTimer) return false;
      RepeatPress(hWnd);
      return true;
    case WM_NCPAINT:
      if (!(StyleOf(hWnd) & (WS_HSCROLL | WS_VSCROLL))) return false;
      ZvOnWindowCanvas(hWnd, [&](TZvCanvas* c) { ZvPaintWindowScrollBars(hWnd, c); });
      return true;
  }
  return false;
}

void ZvRegisterScrollBarClass() {
  if (ZvClassWindowProc(u"SCROLLBAR") != &ZvScrollBarControlProc) RegisterClassW(u"SCROLLBAR", &ZvScrollBarControlProc);
}

LRESULT ZvScrollBarControlProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case SBM_SETPOS: return SetScrollPos(hWnd, SB_CTL, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return GetScrollPos(hWnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = GetScrollPos(hWnd, SB_CTL);
      SetScrollRange(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), Msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam && lParam) GetScrollRange(hWnd, SB_CTL, *reinterpret_cast<int*>(wParam), *reinterpret_cast<int*>(lParam));
      return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(hWnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return lParam ? SetScrollInfo(hWnd, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0) : 0;
    case SBM_GETSCROLLINFO:
      return lParam && GetScrollInfo(hWnd, SB_CTL, *reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_GETSCROLLBARINFO:
      return lParam && GetScrollBarInfo(hWnd, OBJID_CLIENT, *reinterpret_cast<SCROLLBARINFO*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: BeginTrack(hWnd, SB_CTL, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}); return 0;
    case WM_MOUSEMOVE: MoveTrack(hWnd, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndTrack(hWnd); return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) RepeatPress(hWnd);
      return 0;
    case WM_ENABLE: InvalidateRect(hWnd, nullptr, true); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      UINT code;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      if (!IsWindowEnabled(hWnd)) return 0;
      NotifyScroll(hWnd, SB_CTL, code, 0);
      NotifyScroll(hWnd, SB_CTL, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, ps);
      ZvOnWindowCanvas(hWnd, [&](TZvCanvas* c) { PaintBar(c, ZvScrollBarParts(hWnd, SB_CTL), PressedPart(hWnd, SB_CTL)); });
      EndPaint(hWnd, ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (wParam) PaintBar(reinterpret_cast<TZvCanvas*>(wParam), ZvScrollBarParts(hWnd, SB_CTL), PressedPart(hWnd, SB_CTL));
      return 0;
  }
  return DefWindowProcW(hWnd, Msg, wParam, lParam);
}

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

TWndProc ZvGetWindowProc(HWND hWnd) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  return w ? w->Proc : nullptr;
}

TWndProc ZvSetWindowProc(HWND hWnd, TWndProc AProc) {
  std::lock_guard<std::mutex> g(gLock);
  TWnd* w = Find(hWnd);
  if (!w) return nullptr;
  return std::exchange(w->Proc, AProc);
}

TWndProc ZvClassWindowProc(const UnicodeString& AClassName) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gClasses.find(AClassName);
  return it == gClasses.end() ? nullptr : it->second;
}

void ZvSetNextWindowProc(TWndProc AProc) { tNextProc = AProc; }

LRESULT CallWindowProcW(TWndProc AProc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return AProc ? AProc(hWnd, Msg, wParam, lParam) : DefWindowProcW(hWnd, Msg, wParam, lParam);
}

namespace {

// The tab window's own record: its items and what lays them out.
struct TTabItem {
  UnicodeString Text;
  int Image = -1;
  uint32_t State = 0;
  LPARAM Param = 0;
};

struct TTabWindow {
  std::vector<TTabItem> Items;
  int Cur = -1;
  int PadX = 6, PadY = 3;
  int FixedW = 0, FixedH = 0;
  int First = 0;  // the first tab shown of an overflowing row
  HIMAGELIST Images = nullptr;
  TFont Font;
  HWND Arrows = 0;
  int Hot = -1;  // the tab under the mouse (TCS_HOTTRACK)
};

std::mutex gTabLock;
std::map<HWND, TTabWindow> gTabs;

constexpr WPARAM kLineBack = 0, kLineForward = 1;  // the scroll codes the arrows send

TTabWindow* TabOf(HWND h) {
  std::lock_guard<std::mutex> g(gTabLock);
  auto it = gTabs.find(h);
  return it == gTabs.end() ? nullptr : &it->second;
}

struct TTabLayout {
  std::vector<TRect> Items;  // every item; those scrolled away lie left of the client
  int Rows = 0;
  int RowHeight = 0;
  bool Overflow = false;
  int MaxFirst = 0;
};

int TabItemWidth(const TTabWindow& T, const TTabItem& I, uint32_t AStyle) {
  if ((AStyle & TCS_FIXEDWIDTH) && T.FixedW > 0) return T.FixedW;
  int w = ZvTextMetrics().TextWidth(T.Font, I.Text) + 2 * T.PadX;
  if (T.Images && I.Image >= 0) w += T.Images->Width() + T.PadX;
  return w;
}

int TabRowHeight(const TTabWindow& T) {
  if (T.FixedH > 0) return T.FixedH;
  int h = ZvTextMetrics().TextHeight(T.Font);
  if (T.Images) h = std::max(h, T.Images->Height());
  return h + 2 * T.PadY + 2;
}

TTabLayout LayoutTabs(HWND h, const TTabWindow& T) {
  TTabLayout L;
  TRect client;
  GetClientRect(h, client);
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  bool vertical = style & TCS_VERTICAL;
  int extent = vertical ? client.Height() : client.Width();
  L.RowHeight = TabRowHeight(T);
  std::vector<int> widths;
  for (const TTabItem& I : T.Items) widths.push_back(TabItemWidth(T, I, style));
  // Positions along the strip and the row of each item.
  std::vector<int> along, row;
  if (style & TCS_MULTILINE) {
    int x = 2, r = 0;
    for (int w : widths) {
      if (x > 2 && x + w > extent - 2) {
        x = 2;
        ++r;
      }
      along.push_back(x);
      row.push_back(r);
      x += w;
    }
    L.Rows = T.Items.empty() ? 0 : r + 1;
  } else {
    int total = 2;
    for (int w : widths) total += w;
    L.Overflow = total > extent - 2 && !vertical;
    int room = extent - 4 - kTabArrowsWidth, tail = 0;
    L.MaxFirst = 0;
    for (int i = static_cast<int>(widths.size()) - 1; L.Overflow && i >= 0; --i) {
      tail += widths[i];
      if (tail > room) {
        L.MaxFirst = i + 1;
        break;
      }
    }
    if (L.Overflow && L.MaxFirst >= static_cast<int>(widths.size())) L.MaxFirst = static_cast<int>(widths.size()) - 1;
    int first = L.Overflow ? std::clamp(T.First, 0, L.MaxFirst) : 0;
    int x = 2;
    for (int i = 0; i < first; ++i) x -= widths[i];
    for (int w : widths) {
      along.push_back(x);
      row.push_back(0);
      x += w;
    }
    L.Rows = T.Items.empty() ? 0 : 1;
  }
  for (size_t i = 0; i < widths.size(); ++i) {
    int a = along[i], b = along[i] + widths[i];
    int across = 2 + row[i] * L.RowHeight;
    TRect r;
    if (!vertical) {
      int top = (style & TCS_BOTTOM) ? client.Height() - across - L.RowHeight : across;
      r = Rect(a, top, b, top + L.RowHeight);
    } else {
      int left = (style & TCS_RIGHT) ? client.Width() - across - L.RowHeight : across;
      r = Rect(left, a, left + L.RowHeight, b);
    }
    L.Items.push_back(r);
  }
  return L;
}

// How far the strip reaches into the window from its side.
int StripDepth(const TTabLayout& L) { return L.Rows == 0 ? 4 : 2 + L.Rows * L.RowHeight + 1; }

void AdjustTabRect(HWND h, const TTabLayout& L, bool ALarger, TRect& R) {
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  int l = 4, t = 4, r = 4, b = 4, depth = StripDepth(L);
  if (style & TCS_VERTICAL)
    ((style & TCS_RIGHT) ? r : l) = depth;
  else
    ((style & TCS_BOTTOM) ? b : t) = depth;
  int sign = ALarger ? -1 : 1;
  R = Rect(R.Left + sign * l, R.Top + sign * t, R.Right - sign * r, R.Bottom - sign * b);
}

// Shows the arrows while a single row overflows, hides them otherwise.
void UpdateTabArrows(HWND h) {
  TTabWindow* T = TabOf(h);
  if (!T) return;
  TTabLayout L = LayoutTabs(h, *T);
  if (T->First > L.MaxFirst) T->First = L.MaxFirst;
  if (!L.Overflow) T->First = 0;
  TRect client;
  GetClientRect(h, client);
  if (L.Overflow) {
    if (!T->Arrows || !IsWindow(T->Arrows)) {
      InitCommonControlsEx(ICC_UPDOWN_CLASS);
      HWND a = CreateWindowExW(0, UPDOWN_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0, kTabArrowsWidth,
                               kTabArrowsHeight, h);
      if ((T = TabOf(h))) T->Arrows = a;
    }
    if (T && T->Arrows) {
      SetWindowPos(T->Arrows, HWND_TOP, client.Width() - kTabArrowsWidth, 2, kTabArrowsWidth, kTabArrowsHeight,
                   SWP_NOACTIVATE);
      ShowWindow(T->Arrows, SW_SHOWNA);
    }
  } else if (T->Arrows && IsWindow(T->Arrows)) {
    HWND a = T->Arrows;
    T->Arrows = 0;
    DestroyWindow(a);
  }
}

LRESULT NotifyParent(HWND h, UINT ACode) {
  NMHDR hdr{h, static_cast<uintptr_t>(h), ACode};
  HWND parent = GetParent(h);
  return parent ? SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// A user's change of the selection, with both notifications.
void UserSelect(HWND h, int AIndex) {
  TTabWindow* T = TabOf(h);
  if (!T || AIndex < 0 || AIndex >= static_cast<int>(T->Items.size()) || AIndex == T->Cur) return;
  if (NotifyParent(h, TCN_SELCHANGING) != 0) return;
  if (!(T = TabOf(h))) return;
  T->Cur = AIndex;
  InvalidateRect(h, nullptr, true);
  NotifyParent(h, TCN_SELCHANGE);
}

int HitTab(HWND h, const TTabWindow& T, TPoint P, UINT* AFlags) {
  TTabLayout L = LayoutTabs(h, T);
  TRect client;
  GetClientRect(h, client);
  int limit = L.Overflow ? client.Width() - kTabArrowsWidth : client.Width();
  for (size_t i = 0; i < L.Items.size(); ++i) {
    const TRect& r = L.Items[i];
    if (P.X < r.Left || P.X >= r.Right || P.Y < r.Top || P.Y >= r.Bottom || P.X < 0 || P.X >= limit) continue;
    if (AFlags) {
      bool icon = T.Images && T.Items[i].Image >= 0 && P.X < r.Left + T.PadX + T.Images->Width();
      *AFlags = icon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
    }
    return static_cast<int>(i);
  }
  if (AFlags) *AFlags = TCHT_NOWHERE;
  return -1;
}

void PaintTabItems(HWND h, HDC DC, TTabWindow& AT, const TTabLayout& L, const std::vector<TTabItem>& items, int limit);

void PaintTabs(HWND h, HDC DC) {
  TTabWindow* T = TabOf(h);
  if (!T || !DC) return;
  TTabLayout L = LayoutTabs(h, *T);
  TRect client;
  GetClientRect(h, client);
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  TCustomStyleServices* services = StyleServices();
  bool styled = services->Enabled();
  bool buttons = style & TCS_BUTTONS;
  TRect pane = client;
  AdjustTabRect(h, L, false, pane);
  pane = Rect(pane.Left - 2, pane.Top - 2, pane.Right + 2, pane.Bottom + 2);
  if (buttons) {
    // Buttons stand on the window's face: no pane.
  } else if (styled) {
    services->DrawElement(DC, {teTab, 9, 0}, pane);
  } else {
    DC->SetBrushColor(ColorToRGB(clBtnFace));
    DC->FillRect(pane);
    TRect edge = pane;
    DrawEdge(DC, edge, EDGE_RAISED, BF_RECT);
  }
  int limit = L.Overflow ? client.Width() - kTabArrowsWidth : client.Width();
  std::vector<TTabItem> items = T->Items;
  // Nothing of a tab shows under the scroll arrows.
  const int saved = DC->SaveDC();
  if (L.Overflow) DC->IntersectClipRect(Rect(0, 0, limit, client.Height()));
  try {
    PaintTabItems(h, DC, *T, L, items, limit);
  } catch (...) {
    DC->RestoreDC(saved);
    throw;
  }
  DC->RestoreDC(saved);
}

void PaintTabItems(HWND h, HDC DC, TTabWindow& AT, const TTabLayout& L, const std::vector<TTabItem>& items, int limit) {
  TTabWindow* T = &AT;
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  TCustomStyleServices* services = StyleServices();
  bool styled = services->Enabled();
  bool buttons = style & TCS_BUTTONS;
  int cur = T->Cur;
  bool enabled = IsWindowEnabled(h);
  for (size_t i = 0; i < items.size(); ++i) {
    TRect r = L.Items[i];
    if (r.Right <= 0 || r.Left >= limit) continue;
    bool selected = static_cast<int>(i) == cur;
    if (style & TCS_OWNERDRAWFIXED) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_TAB;
      dis.itemID = static_cast<UINT>(i);
      dis.itemState = (selected ? UINT(ODS_SELECTED) : 0u) | (enabled ? 0u : UINT(ODS_DISABLED));
      dis.hwndItem = h;
      dis.hDC = DC;
      dis.rcItem = r;
      dis.itemData = static_cast<uintptr_t>(items[i].Param);
      if (HWND parent = GetParent(h)) SendMessageW(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (buttons) {
      bool pressed = selected || (items[i].State & TCIS_BUTTONPRESSED);
      if (styled) {
        services->DrawElement(DC, services->GetElementDetails(!enabled ? tbPushButtonDisabled
                                                              : pressed ? tbPushButtonPressed
                                                                        : tbPushButtonNormal),
                              r);
        DC->SetTextColor(services->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
      } else {
        DC->SetBrushColor(ColorToRGB(clBtnFace));
        DC->FillRect(r);
        TRect edge = r;
        if (pressed || !(style & TCS_FLATBUTTONS)) DrawEdge(DC, edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        DC->SetTextColor(ColorToRGB(enabled ? clBtnText : clGrayText));
      }
    } else if (styled) {
      bool hot = (items[i].State & TCIS_HIGHLIGHTED) || static_cast<int>(i) == T->Hot;
      int state = !enabled ? 4 : selected ? 3 : hot ? 2 : 1;
      services->DrawElement(DC, {teTab, 1, state}, r);
      DC->SetTextColor(services->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled));
    } else {
      DC->SetBrushColor(ColorToRGB((items[i].State & TCIS_HIGHLIGHTED) ? clHighlight : clBtnFace));
      DC->FillRect(r);
      TRect edge = r;
      DrawEdge(DC, edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
      DC->SetTextColor(ColorToRGB(enabled ? clBtnText : clGrayText));
    }
    TRect text = r;
    if (T->Images && items[i].Image >= 0) text.Left += T->PadX + T->Images->Width();
    DC->DrawText(items[i].Text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// A native window's WM_PAINT: its picture goes onto the paint target at
// the window's place.
void PaintIntoTarget(HWND h, void (*APaint)(HWND, HDC)) {
  PAINTSTRUCT ps;
  BeginPaint(h, ps);
  if (HDC target = ZvPaintTarget()) {
    TPoint saved = target->Origin(), base = ZvPaintTargetOrigin();
    TRect screen;
    GetWindowRect(h, screen);
    target->SetOrigin(screen.Left - base.X, screen.Top - base.Y);
    APaint(h, target);
    target->SetOrigin(saved.X, saved.Y);
  }
  EndPaint(h, ps);
}

// Brings the selection into view on an overflowing row.
void ScrollToCur(HWND h, TTabWindow& T) {
  if (T.Cur < 0) return;
  TTabLayout L = LayoutTabs(h, T);
  if (!L.Overflow) return;
  TRect client;
  GetClientRect(h, client);
  if (T.Cur < T.First) T.First = T.Cur;
  while (T.First < L.MaxFirst && LayoutTabs(h, T).Items[T.Cur].Right > client.Width() - kTabArrowsWidth) ++T.First;
}

LRESULT TabWindowProc(HWND h, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_NCCREATE) {
    std::lock_guard<std::mutex> g(gTabLock);
    gTabs[h] = TTabWindow{};
    return DefWindowProcW(h, Msg, wParam, lParam);
  }
  if (Msg == WM_NCDESTROY) {
    {
      std::lock_guard<std::mutex> g(gTabLock);
      gTabs.erase(h);
    }
    return DefWindowProcW(h, Msg, wParam, lParam);
  }
  TTabWindow* T = TabOf(h);
  if (!T) return DefWindowProcW(h, Msg, wParam, lParam);
  int count = static_cast<int>(T->Items.size());
  auto valid = [&](WPARAM i) { return static_cast<intptr_t>(i) >= 0 && static_cast<int>(i) < count; };
  auto changed = [&] {
    UpdateTabArrows(h);
    InvalidateRect(h, nullptr, true);
  };
  switch (Msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || static_cast<intptr_t>(wParam) < 0) return -1;
      int at = std::min(static_cast<int>(wParam), count);
      TTabItem n;
      if ((item->mask & TCIF_TEXT) && item->pszText) n.Text = item->pszText;
      if (item->mask & TCIF_IMAGE) n.Image = item->iImage;
      if (item->mask & TCIF_PARAM) n.Param = item->lParam;
      if (item->mask & TCIF_STATE) n.State = item->dwState & item->dwStateMask;
      T->Items.insert(T->Items.begin() + at, n);
      // The first tab of an empty window becomes the selection.
      if (T->Cur < 0 && count == 0)
        T->Cur = 0;
      else if (T->Cur >= at)
        ++T->Cur;
      changed();
      return at;
    }
    case TCM_DELETEITEM:
      if (!valid(wParam)) return 0;
      T->Items.erase(T->Items.begin() + static_cast<int>(wParam));
      if (T->Cur == static_cast<int>(wParam))
        T->Cur = -1;
      else if (T->Cur > static_cast<int>(wParam))
        --T->Cur;
      changed();
      return 1;
    case TCM_DELETEALLITEMS:
      T->Items.clear();
      T->Cur = -1;
      T->First = 0;
      changed();
      return 1;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      if (!item || !valid(wParam)) return 0;
      const TTabItem& I = T->Items[wParam];
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        size_t n = std::min(I.Text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(I.Text.data(), n, item->pszText);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_IMAGE) item->iImage = I.Image;
      if (item->mask & TCIF_PARAM) item->lParam = I.Param;
      if (item->mask & TCIF_STATE) item->dwState = I.State & item->dwStateMask;
      return 1;
    }
    case TCM_SETITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || !valid(wParam)) return 0;
      TTabItem& I = T->Items[wParam];
      if (item->mask & TCIF_TEXT) I.Text = item->pszText ? UnicodeString(item->pszText) : UnicodeString();
      if (item->mask & TCIF_IMAGE) I.Image = item->iImage;
      if (item->mask & TCIF_PARAM) I.Param = item->lParam;
      if (item->mask & TCIF_STATE) I.State = (I.State & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
      changed();
      return 1;
    }
    case TCM_GETCURSEL: return T->Cur;
    case TCM_SETCURSEL: {
      int old = T->Cur;
      // -1 takes the selection away; other indexes out of range fail.
      if (static_cast<intptr_t>(wParam) < -1 || static_cast<intptr_t>(wParam) >= count) return -1;
      T->Cur = static_cast<int>(static_cast<intptr_t>(wParam));
      ScrollToCur(h, *T);
      changed();
      return old;
    }
    case TCM_GETCURFOCUS: return T->Cur;
    case TCM_SETCURFOCUS:
      if (valid(wParam)) UserSelect(h, static_cast<int>(wParam));
      return 0;
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<TRect*>(lParam);
      if (!r || !valid(wParam)) return 0;
      *r = LayoutTabs(h, *T).Items[wParam];
      return 1;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return HitTab(h, *T, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<TRect*>(lParam);
      if (!r) return 0;
      AdjustTabRect(h, LayoutTabs(h, *T), wParam != 0, *r);
      return 1;
    }
    case TCM_SETITEMSIZE: {
      TTabLayout L = LayoutTabs(h, *T);
      int oldW = L.Items.empty() ? T->FixedW : L.Items[0].Width(), oldH = TabRowHeight(*T);
      T->FixedW = static_cast<int16_t>(lParam & 0xFFFF);
      T->FixedH = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
      changed();
      return MakeLParam(oldW, oldH);
    }
    case TCM_SETPADDING:
      T->PadX = static_cast<int16_t>(lParam & 0xFFFF);
      T->PadY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
      changed();
      return 0;
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(T->Images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = std::exchange(T->Images, reinterpret_cast<HIMAGELIST>(lParam));
      changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_HIGHLIGHTITEM:
      if (!valid(wParam)) return 0;
      if (lParam & 0xFFFF)
        T->Items[wParam].State |= TCIS_HIGHLIGHTED;
      else
        T->Items[wParam].State &= ~TCIS_HIGHLIGHTED;
      changed();
      return 1;
    case TCM_DESELECTALL:
      for (TTabItem& I : T->Items)
        if (!wParam || static_cast<int>(&I - T->Items.data()) != T->Cur) I.State &= ~TCIS_BUTTONPRESSED;
      changed();
      return 0;
    case TCM_GETROWCOUNT: return LayoutTabs(h, *T).Rows;
    case WM_SETFONT:
      if (wParam) T->Font = *reinterpret_cast<const TFont*>(wParam);
      changed();
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED: changed(); return 0;
    case WM_HSCROLL: {
      TTabLayout L = LayoutTabs(h, *T);
      if ((wParam & 0xFFFF) == kLineBack && T->First > 0) --T->First;
      if ((wParam & 0xFFFF) == kLineForward && T->First < L.MaxFirst) ++T->First;
      InvalidateRect(h, nullptr, true);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int hit = HitTab(h, *T, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}, nullptr);
      uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
      if (!(style & TCS_FOCUSNEVER)) SetFocus(h);
      // Ctrl on multi-select buttons presses or releases one more button.
      if (hit >= 0 && (wParam & MK_CONTROL) && (style & TCS_BUTTONS) && (style & TCS_MULTISELECT)) {
        T->Items[hit].State ^= TCIS_BUTTONPRESSED;
        InvalidateRect(h, nullptr, true);
        return 0;
      }
      if (hit >= 0) UserSelect(h, hit);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetWindowLongPtrW(h, GWL_STYLE) & TCS_HOTTRACK) {
        int hot = HitTab(h, *T, TPoint{ZvLParamX(lParam), ZvLParamY(lParam)}, nullptr);
        if (hot != T->Hot) {
          T->Hot = hot;
          InvalidateRect(h, nullptr, true);
        }
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        int to = T->Cur + (wParam == VK_LEFT ? -1 : 1);
        UserSelect(h, to);
        if ((T = TabOf(h))) ScrollToCur(h, *T);
        return 0;
      }
      break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PRINTCLIENT: PaintTabs(h, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_PAINT: PaintIntoTarget(h, &PaintTabs); return 0;
  }
  return DefWindowProcW(h, Msg, wParam, lParam);
}

void PaintArrows(HWND h, HDC DC) {
  if (!DC) return;
  TRect client;
  GetClientRect(h, client);
  int half = client.Width() / 2;
  TRect back = Rect(0, 0, half, client.Height()), forward = Rect(half, 0, client.Width(), client.Height());
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled()) {
    // The spin element's left and right buttons (parts 3 and 4).
    style->DrawElement(DC, {teSpin, 4, 1}, back);
    style->DrawElement(DC, {teSpin, 3, 1}, forward);
    return;
  }
  DrawFrameControl(DC, back, DFC_SCROLL, DFCS_SCROLLLEFT);
  DrawFrameControl(DC, forward, DFC_SCROLL, DFCS_SCROLLRIGHT);
}

// The arrows: a press on the left half asks the parent to scroll back, on
// the right half forward.
LRESULT UpDownWindowProc(HWND h, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_LBUTTONDOWN: {
      TRect client;
      GetClientRect(h, client);
      WPARAM code = ZvLParamX(lParam) < client.Width() / 2 ? kLineBack : kLineForward;
      if (HWND parent = GetParent(h)) SendMessageW(parent, WM_HSCROLL, code, static_cast<LPARAM>(h));
      return 0;
    }
    case WM_LBUTTONUP: return 0;
    case WM_PRINTCLIENT: PaintArrows(h, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_PAINT: PaintIntoTarget(h, &PaintArrows); return 0;
  }
  return DefWindowProcW(h, Msg, wParam, lParam);
}

}  // namespace

bool InitCommonControlsEx(uint32_t AClasses) {
  if ((AClasses & ICC_TAB_CLASSES) && ZvClassWindowProc(WC_TABCONTROL) != &TabWindowProc)
    RegisterClassW(WC_TABCONTROL, &TabWindowProc);
  if ((AClasses & (ICC_TAB_CLASSES | ICC_UPDOWN_CLASS)) && ZvClassWindowProc(UPDOWN_CLASS) != &UpDownWindowProc)
    RegisterClassW(UPDOWN_CLASS, &UpDownWindowProc);
  return true;
}
