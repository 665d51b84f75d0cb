#include "uZvWaitWinManager.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "iZRLSystem.h"

void TZvWaitWinManager::Show() {
  fShowDue = fHideDue = 0;
  fShown = true;
  if (ActiveBoard() && Top()) ActiveBoard()->ShowBoard(*Top());
}

void TZvWaitWinManager::Hide() {
  fShowDue = fHideDue = 0;
  if (fShown && ActiveBoard()) ActiveBoard()->HideBoard();
  fShown = false;
}

void TZvWaitWinManager::Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax,
                              uint32_t ATimeout) {
  fItems.push_back(TZvWaitItem{ACaption, AText, AMax, 0, 0});
  if (ATimeout == 0 || fShown)
    Show();
  else {
    fHideDue = 0;
    fShowDue = Now() + ATimeout;
  }
}

void TZvWaitWinManager::Stop(uint32_t ATimeout) {
  if (fItems.empty()) {
    if (ActiveBoard()) ActiveBoard()->RestoreDefaultCursor();
    return;
  }
  fItems.pop_back();
  if (!fItems.empty()) {
    // The outer item is suspended while a dialog or a message box is up:
    // it stays hidden (a pending show dropped too) until its UnBreak, rather
    // than coming back over the dialog.
    if (Top()->Suspended > 0)
      Hide();
    else if (fShown && ActiveBoard())
      ActiveBoard()->UpdateBoard(*Top());
    return;
  }
  if (ATimeout == 0 || !fShown) {
    Hide();
  } else {
    fShowDue = 0;
    fHideDue = Now() + ATimeout;
  }
}

void TZvWaitWinManager::StopAll() {
  Hide();
  fItems.clear();
  fUpdatePending = false;
}

void TZvWaitWinManager::Break() {
  if (fItems.empty()) {
    if (fShowDue || fHideDue) StopAll();
    return;
  }
  ++fItems.back().Suspended;
  Hide();
}

void TZvWaitWinManager::UnBreak() {
  // The suspension ends on the item it was put on: a dialog that started a
  // wait window of its own and closed before stopping it has that one on
  // top, and the one below must not stay suspended once it is on top again.
  auto it = std::find_if(fItems.rbegin(), fItems.rend(), [](const TZvWaitItem& AItem) { return AItem.Suspended > 0; });
  if (it == fItems.rend()) return;
  if (--it->Suspended == 0 && it == fItems.rbegin()) Show();
}

void TZvWaitWinManager::SetText(const UnicodeString& AText) {
  if (fItems.empty()) return;
  fItems.back().Text = AText;
  if (fShown && ActiveBoard()) ActiveBoard()->UpdateBoard(*Top());
}

void TZvWaitWinManager::SetMax(int32_t AMax) {
  if (fItems.empty()) return;
  TZvWaitItem& item = fItems.back();
  item.Max = AMax;
  if (item.Position > AMax) item.Position = AMax;
}

namespace {
std::atomic<TZvWaitWinManager::TTickSource> gTickSource{nullptr};
}  // namespace

void TZvWaitWinManager::SetTickSource(TTickSource ASource) { gTickSource.store(ASource); }

uint64_t TZvWaitWinManager::Now() {
  TTickSource source = gTickSource.load();
  return source ? source() : ZRLSystem::GetTickCount64();
}

bool TZvWaitWinManager::StepIt() {
  if (fItems.empty()) return false;
  TZvWaitItem& item = fItems.back();
  if (item.Max < 0) return false;
  bool stepped = item.Position < item.Max;
  if (stepped) ++item.Position;
  fUpdatePending = true;
  StepRefresh(Now());
  return stepped;
}

// The debounced refresh: a loop that steps quickly refreshes about once a
// second; the last steps show at the next tick after the interval.
void TZvWaitWinManager::StepRefresh(uint64_t ANowMs) {
  if (!fUpdatePending || ANowMs < fLastStepRefresh + kStepRefreshMs) return;
  fUpdatePending = false;
  fLastStepRefresh = ANowMs;
  if (fShown && ActiveBoard() && Top()) ActiveBoard()->UpdateBoard(*Top());
}

void TZvWaitWinManager::Reset() {
  if (!fItems.empty()) fItems.back().Position = 0;
}

void TZvWaitWinManager::Tick(uint64_t ANowMs) {
  if (fShowDue && ANowMs >= fShowDue) Show();
  if (fHideDue && ANowMs >= fHideDue) Hide();
  StepRefresh(ANowMs);
}

void TZvWaitWinManager::Tick() { Tick(Now()); }

namespace {

// The thread's manager goes with the thread's objects. Code that runs after
// them on the same thread (the unload at process exit) gets one shared
// manager that is never freed.
struct THolder {
  std::unique_ptr<TZvWaitWinManager> Manager;
  ~THolder() {
    Manager.reset();
    tGone = true;
  }
  static thread_local bool tGone;
};
thread_local bool THolder::tGone = false;
thread_local THolder tHolder;

}  // namespace

TZvWaitWinManager& ZvWaitWinManager() {
  if (THolder::tGone) {
    static TZvWaitWinManager* late = new TZvWaitWinManager();
    return *late;
  }
  if (!tHolder.Manager) tHolder.Manager = std::make_unique<TZvWaitWinManager>();
  return *tHolder.Manager;
}
