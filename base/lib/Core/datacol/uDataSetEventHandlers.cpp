/*
 * Forwards a data set's notifications to the registered handlers of the matching type. The list
 * walks its handlers and calls the active ones, and each passes the data set to its stored event.
 * A handler given a target component also owns a watch on it: when the component is freed, the
 * watch disposes the handler, which drops the event.
 */
#include "uDataSetEventHandlers.h"

#include "iZRLObjects.h"

// Watches the handler's target component and disposes the handler when the
// component goes.
class TZvDataSetNotifyEventHandler::TZvHandlerTargetWatch : public TComponent {
 public:
  TZvHandlerTargetWatch(TZvDataSetNotifyEventHandler* AHandler, TComponent* ATarget)
      : TComponent(nullptr), fHandler(AHandler), fTarget(ATarget) {
    fTarget->FreeNotification(this);
  }
  ~TZvHandlerTargetWatch() override {
    if (fTarget) fTarget->RemoveFreeNotification(this);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == fTarget) {
      // Cleared first, so that the destructor does not call into a component that is already gone.
      fTarget = nullptr;
      fHandler->Dispose();
    }
  }

 private:
  TZvDataSetNotifyEventHandler* fHandler;
  TComponent* fTarget;
};

TZvDataSetNotifyEventHandler::TZvDataSetNotifyEventHandler(TZvDataSetNotifyEventType AType, bool AActive,
                                                           TDataSetNotifyEvent AEvent, TComponent* ATarget)
    : TZvEventHandler(AType, AActive), Event(std::move(AEvent)) {
  if (ATarget) fWatch = new TZvHandlerTargetWatch(this, ATarget);
}

// The watch keeps a plain pointer to this handler, so it must not outlive it.
TZvDataSetNotifyEventHandler::~TZvDataSetNotifyEventHandler() { delete fWatch; }

HRESULT TZvDataSetNotifyEventHandler::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvDataSetNotifyEventHandler, IZvEventHandler<TZvDataSetNotifyEventType>, IZvDisposable>(
          this, iid, obj))
    return S_OK;
  return TZvEventHandler::QueryInterface(iid, obj);
}

void TZvDataSetNotifyEventHandler::Invoke(TDataSet* ADataSet) {
  if (Event) Event(ADataSet);
}

void TZvDataSetNotifyEventHandler::Dispose() {
  TZvEventHandler::Dispose();
  // Invoke does nothing from here on, even if a list still holds the handler. The watch stays
  // until the destructor, as this call may come from inside its Notification.
  Event = nullptr;
}

HRESULT TZvDataSetNotifyEventHandlers::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvDataSetNotifyEventHandlers, IZvEventHandlers<TZvDataSetNotifyEventType>, IZvDisposable>(
          this, iid, obj))
    return S_OK;
  return TZvEventHandlers::QueryInterface(iid, obj);
}

void TZvDataSetNotifyEventHandlers::Invoke(TZvDataSetNotifyEventType AType, TDataSet* ADataSet) {
  if (!EventHandlers) return;
  // A snapshot: handlers that a handler adds or removes do not disturb the walk.
  std::vector<IRef<IZvEventHandler<TZvDataSetNotifyEventType>>> handlers = EventHandlers->ToArray();
  for (const auto& h : handlers) {
    // Read at each handler's turn, so one deactivated earlier in the same walk is skipped.
    if (!h->GetActive() || h->EventType() != AType) continue;
    if (IRef<IZvDataSetNotifyEventHandler> d = Supports<IZvDataSetNotifyEventHandler>(h)) d->Invoke(ADataSet);
  }
}
