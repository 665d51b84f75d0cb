#include "uInteractiveACe.h"

#include "uTimer.h"

void TZvInteractiveACe::CheckCanShowWindow(const UnicodeString& AWindowInfo,
                                           const IRef<IZvCannotShowFormErrorMessage>& AForm) {
  if (fIsInteractive) return;
  if (AForm) throw ECannotShowWindow(AForm->GetErrorMessage());
  throw ECannotShowWindow(Format(SCannotShowWindow, {AWindowInfo}));
}

TZvFreeTimerLaterACe::TZvFreeTimerLaterACe() { Expose<IZvFreeTimerLaterACe>(); }
TZvFreeTimerLaterACe::~TZvFreeTimerLaterACe() = default;

void TZvFreeTimerLaterACe::DoInit() {
  TZvApplicationContextExtension::DoInit();
  fTimers = std::make_unique<std::vector<std::unique_ptr<TZvTimer>>>();
}

void TZvFreeTimerLaterACe::Add(TZvTimer* ATimer) {
  if (!ATimer) throw ETimerNotAssigned(u"Timer není přiřazen!");
  if (fTimers) fTimers->emplace_back(ATimer);
}

void TZvFreeTimerLaterACe::DoDispose() {
  std::unique_ptr<std::vector<std::unique_ptr<TZvTimer>>> timers = std::move(fTimers);
  // Freed in the order they were handed over.
  if (timers)
    for (auto& t : *timers) t.reset();
  timers.reset();
  TZvApplicationContextExtension::DoDispose();
}
