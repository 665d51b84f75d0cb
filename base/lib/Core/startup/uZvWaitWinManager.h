// The wait-window manager: per thread, a stack of wait items (caption,
// text, progress maximum and position, suspension count) shown on a board.
//
// There is no window here: the board is an interface the visual layer
// plugs in (SetBoard); without one the manager keeps its state only, so
// code that reports progress runs unchanged in a run without a user.
// Delayed shows and hides, and the debounced board update of StepIt, wait
// for Tick, which the visual layer's timer calls.
#pragma once

#include <cstdint>
#include <vector>

#include "iZvWinTaskBarACe.h"

struct TZvWaitItem {
  UnicodeString Caption;
  UnicodeString Text;
  int32_t Max = 0;
  int32_t Position = 0;
  int32_t Suspended = 0;
};

// The visible side of the wait window.
struct IZvWaitBoard : public virtual IInterface {
  virtual void ShowBoard(const TZvWaitItem& AItem) = 0;
  virtual void UpdateBoard(const TZvWaitItem& AItem) = 0;
  virtual void HideBoard() = 0;
  virtual void RestoreDefaultCursor() = 0;
};

class TZvWaitWinManager {
 public:
  // Where managers read their milliseconds: the monotonic clock unless a
  // layer above sets its own (the window layer sets its platform clock, so
  // its timers and the manager agree); nullptr goes back to the default.
  using TTickSource = uint64_t (*)();
  static void SetTickSource(TTickSource ASource);
  static uint64_t Now();
  // A refresh of the board by StepIt comes at most once per this many
  // milliseconds (counted from the manager's creation or its last one).
  static constexpr uint64_t kStepRefreshMs = 1000;

  TZvWaitWinManager() : fLastStepRefresh(Now()) {}

  // Pushes an item; shows at once when ATimeout is 0 or the window is shown
  // already, else after ATimeout milliseconds.
  void Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax, uint32_t ATimeout);
  // Pops the top item; refreshes the board while items remain, else hides
  // (after ATimeout when it is not 0). With no item only restores the
  // default cursor.
  void Stop(uint32_t ATimeout = 0);
  // Hides and drops every item.
  void StopAll();
  // One suspension on the top item, the window hidden; with no item while a
  // delayed show or hide is pending, StopAll.
  void Break();
  // One suspension less; shown again when none remains.
  void UnBreak();
  void SetText(const UnicodeString& AText);
  // Lowers the position to the new maximum when it is larger.
  void SetMax(int32_t AMax);
  // One step while below the maximum (none for a negative maximum); false
  // with no item or when it did not advance. Either way the board is
  // refreshed when kStepRefreshMs passed since the last such refresh, else
  // by the first Tick after that.
  bool StepIt();
  void Reset();
  // Runs what is due: a delayed show or hide, a pending board update.
  void Tick(uint64_t ANowMs);
  void Tick();

  int Count() const { return static_cast<int>(fItems.size()); }
  // The top item; nullptr with none.
  const TZvWaitItem* Top() const { return fItems.empty() ? nullptr : &fItems.back(); }
  bool Shown() const { return fShown; }
  bool ShowPending() const { return fShowDue != 0; }
  bool HidePending() const { return fHideDue != 0; }

  bool ProcessFormMessages = false;
  IRef<IZvWinTaskBarACe> TaskBar;
  // The explicit board (a dialog that shows the waiting state itself sets
  // it while it is up) and the default board used while there is none.
  void SetBoard(const IRef<IZvWaitBoard>& ABoard) { fBoard = ABoard; }
  const IRef<IZvWaitBoard>& Board() const { return fBoard; }
  void SetDefaultWaitWinBoard(const IRef<IZvWaitBoard>& ABoard) { fDefaultBoard = ABoard; }
  const IRef<IZvWaitBoard>& DefaultWaitWinBoard() const { return fDefaultBoard; }
  IZvWaitBoard* ActiveBoard() const { return fBoard ? fBoard.get() : fDefaultBoard.get(); }

 private:
  void Show();
  void Hide();
  std::vector<TZvWaitItem> fItems;
  bool fShown = false;
  bool fUpdatePending = false;
  void StepRefresh(uint64_t ANowMs);
  uint64_t fShowDue = 0, fHideDue = 0;
  uint64_t fLastStepRefresh = 0;
  IRef<IZvWaitBoard> fBoard;
  IRef<IZvWaitBoard> fDefaultBoard;
};

// The calling thread's manager, made on first use and freed when the
// thread ends.
TZvWaitWinManager& ZvWaitWinManager();
