// The statement's notifications fanned out to its listeners (the owner's
// controller, condition list controls): each message goes to every
// listener in the order they were added, through the listener's own
// message dispatch.
#pragma once

#include <vector>

#include "Interfaces.h"
#include "Messages.h"

// Message numbers sent through a statement's dispatcher (WParam, LParam):
// a condition link changed (0, the link), its data changed (0, the link),
// the statement was loaded (0, 0), a condition list control's forwarded
// notification (the value it received, the control).
inline constexpr UINT ZvMsgDynSqlLinkChanged = 2024;
inline constexpr UINT ZvMsgDynSqlLinkDataChanged = 2025;
inline constexpr UINT ZvMsgDynSqlLoaded = 2026;
inline constexpr UINT ZvMsgDynSqlConditionListNotify = 17412;

class TZvEventDispatcher : public TObject {
 public:
  TZvEventDispatcher() = default;
  // Frees the list, not the listeners.
  ~TZvEventDispatcher() override = default;
  // Appends the object unless it is listed already.
  void AddListener(TObject* AListener);
  // The object behind the interface, added as above.
  void AddListener(const IRef<IInterface>& AListener);
  // Removes its first occurrence.
  void RemoveListener(TObject* AListener);
  // The object behind the interface, removed as above.
  void RemoveListener(const IRef<IInterface>& AListener);
  // A copy of the message to each listener in list order.
  void DispatchEvent(const TMessage& AEvent);
  int ListenerCount() const { return static_cast<int>(FListeners.size()); }

 private:
  std::vector<TObject*> FListeners;
};
