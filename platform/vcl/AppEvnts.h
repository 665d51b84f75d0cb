// Application events as a component: a form or an extension drops one in to
// hear the application's events; several may live at once and each hears
// them, in the order they were made.
#pragma once

#include <functional>

#include "Classes.h"
#include "Messages.h"
#include "NotifyMethod.h"

using TAppShortCutEvent = TZvEvent<void(TWMKey& Msg, bool& Handled)>;
class TBasicAction;
using TAppActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TApplicationEvents : public TComponent {
 public:
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  // Every key-down the application handles, before the focused form's own
  // shortcuts; setting Handled keeps the key from the rest.
  TAppShortCutEvent OnShortCut;
  // Every action about to run, before the application's own handler;
  // setting Handled keeps it from running.
  TAppActionEvent OnActionExecute, OnActionUpdate;
  // The application lost the focus to another program.
  TZvNotifyEvent OnDeactivate;
};

// Asks the living application-event components about a key-down, in the
// order they were made, until one sets Handled; true when one did.
bool ZvApplicationEventsShortCut(TWMKey& AMsg);
// The same for an action to run (AExecute) or to update; true when one set
// Handled.
bool ZvApplicationEventsAction(TBasicAction* AAction, bool AExecute);
// Tells every living component that the application lost the focus.
void ZvApplicationEventsDeactivate();
