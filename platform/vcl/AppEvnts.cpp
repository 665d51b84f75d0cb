/*
 * Keeps a list of the live event components, entered by their constructors and left by their
 * destructors, and offers each application event to them in turn. Shortcuts and actions stop at
 * the first component that sets Handled, while the deactivation has no such stop.
 */
#include "AppEvnts.h"

#include <algorithm>
#include <vector>

namespace {

// The living components in the order they were made (user-interface thread).
std::vector<TApplicationEvents*>& LivingAppEvents() {
  static std::vector<TApplicationEvents*> list;
  return list;
}

}  // namespace

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) { LivingAppEvents().push_back(this); }

TApplicationEvents::~TApplicationEvents() {
  auto& list = LivingAppEvents();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool ZvApplicationEventsShortCut(TWMKey& AMsg) {
  // A copy: a handler may free a component (its own included).
  std::vector<TApplicationEvents*> now = LivingAppEvents();
  for (TApplicationEvents* e : now) {
    auto& list = LivingAppEvents();
    // An earlier handler may have freed e, so it is looked up in the live list before it is
    // touched; the search compares pointers without following them. A component made during the
    // walk is first asked at the next event.
    if (std::find(list.begin(), list.end(), e) == list.end() || !e->OnShortCut) continue;
    bool handled = false;
    e->OnShortCut(AMsg, handled);
    if (handled) return true;
  }
  return false;
}

bool ZvApplicationEventsAction(TBasicAction* AAction, bool AExecute) {
  std::vector<TApplicationEvents*> now = LivingAppEvents();
  for (TApplicationEvents* e : now) {
    auto& list = LivingAppEvents();
    if (std::find(list.begin(), list.end(), e) == list.end()) continue;
    auto& handler = AExecute ? e->OnActionExecute : e->OnActionUpdate;
    if (!handler) continue;
    bool handled = false;
    handler(AAction, handled);
    if (handled) return true;
  }
  return false;
}

void ZvApplicationEventsDeactivate() {
  std::vector<TApplicationEvents*> now = LivingAppEvents();
  for (TApplicationEvents* e : now) {
    auto& list = LivingAppEvents();
    if (std::find(list.begin(), list.end(), e) != list.end() && e->OnDeactivate) e->OnDeactivate(e);
  }
}
