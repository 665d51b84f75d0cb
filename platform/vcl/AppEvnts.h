// Application events as a component: a form or an extension drops one in to
// hear the application's events; several may live at once and each hears
// them, in the order they were made.
#pragma once

#include "Classes.h"
#include "Messages.h"
#include "NotifyMethod.h"

using TAppShortCutEvent = TZvEvent<void(TWMKey& Msg, bool& Handled)>;

class TApplicationEvents : public TComponent {
 public:
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  // Every key-down the application handles, before the focused form's own
  // shortcuts; setting Handled keeps the key from the rest.
  TAppShortCutEvent OnShortCut;
};

// Asks the living application-event components about a key-down, in the
// order they were made, until one sets Handled; true when one did.
bool ZvApplicationEventsShortCut(TWMKey& AMsg);
