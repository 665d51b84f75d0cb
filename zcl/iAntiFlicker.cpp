#include "iAntiFlicker.h"

#include <unordered_set>

#include "iControls.h"
#include "uHelperTWinControl.h"
#include "uObjects.h"

namespace {

// The controls under treatment. Per thread: controls belong to the thread
// that made them, so runs on different threads never share an entry.
// tTreated points at this thread's set while it exists: the module's
// finalization may run at process exit, after the thread's own objects are
// destroyed, and must not touch the set then.
thread_local std::unordered_set<TWinControl*>* tTreated = nullptr;
struct TTreatedSet {
  std::unordered_set<TWinControl*> Set;
  TTreatedSet() { tTreated = &Set; }
  ~TTreatedSet() { tTreated = nullptr; }
};
std::unordered_set<TWinControl*>& Treated() {
  thread_local TTreatedSet set;
  return set.Set;
}

void SwitchRedraw(TWinControl* AControl, bool AOn) {
  if (!ZvSettings().AntiFlickerRedrawWindow) return;
  HWND h = AControl->Handle();
  if (SendMessageW(h, WM_SETREDRAW, AOn ? 1 : 0, 0) != 0) throw EZCLSetRedraw(SZCLSetRedrawNotSupported);
  if (AOn)
    RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOINTERNALPAINT | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace

void CFxAntiFlicker::Run(TWinControl* AControl, const std::function<void()>& AProc, bool AWithDisableRedraw,
                         bool AWithDisableAlign) {
  if (!AControl) {
    AProc();
    return;
  }
  bool redraw = AWithDisableRedraw && TWinControlHelper::IsOnVisiblePage(AControl);
  if (!Treated().insert(AControl).second) {
    AProc();
    return;
  }
  auto* overrideAlign = dynamic_cast<IZCLControlOverrideAlign*>(AControl);
  bool redrawOff = false, alignOff = false, overrideBegun = false;
  auto finish = [&] {
    if (alignOff) AControl->EnableAlign();
    if (overrideBegun) overrideAlign->EndDisableAlign();
    Treated().erase(AControl);
    if (redrawOff) SwitchRedraw(AControl, true);
  };
  try {
    if (redraw) {
      SwitchRedraw(AControl, false);
      redrawOff = true;
    }
    if (AWithDisableAlign) {
      if (overrideAlign) {
        overrideAlign->BeginDisableAlign();
        overrideBegun = true;
      }
      AControl->DisableAlign();
      alignOff = true;
    }
    AProc();
  } catch (...) {
    try {
      finish();
    } catch (...) {
    }
    throw;
  }
  finish();
}

bool CFxAntiFlicker::Active() { return !Treated().empty(); }

void iAntiFlickerInitialization() {}
void iAntiFlickerFinalization() {
  if (tTreated) tTreated->clear();
}
