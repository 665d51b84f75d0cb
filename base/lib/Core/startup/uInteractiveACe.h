// The interactive-mode, deferred-timer and shutdown extensions. Their flags
// are atomic: a worker may read them while the user-interface thread
// changes them.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "iInteractiveACe.h"
#include "uAppContextExt.h"

class TZvInteractiveACe : public TZvApplicationContextExtension, public virtual IZvInteractiveACe {
 public:
  TZvInteractiveACe() { Expose<IZvInteractiveACe>(); }
  bool GetIsInteractive() override { return fIsInteractive; }
  void SetToNonInteractive() override { fIsInteractive = false; }
  bool GetSuppressMessages() override { return fSuppressMessages; }
  void SetSuppressMessages(bool AValue) override { fSuppressMessages = AValue; }
  void CheckCanShowWindow(const UnicodeString& AWindowInfo, const IRef<IZvCannotShowFormErrorMessage>& AForm) override;

 protected:
  // A process whose context is up has a user until told otherwise.
  void DoInit() override { fIsInteractive = true; }

 private:
  std::atomic<bool> fIsInteractive{false};
  std::atomic<bool> fSuppressMessages{false};
};

class TZvFreeTimerLaterACe : public TZvApplicationContextExtension, public virtual IZvFreeTimerLaterACe {
 public:
  TZvFreeTimerLaterACe();
  ~TZvFreeTimerLaterACe() override;
  void Add(TZvTimer* ATimer) override;

 protected:
  void DoInit() override;
  void DoDispose() override;

 private:
  std::unique_ptr<std::vector<std::unique_ptr<TZvTimer>>> fTimers;
};

class TZvProjectShutdownACe : public TZvACeWithLogSupport, public virtual IZvProjectShutdownACe {
 public:
  TZvProjectShutdownACe() { Expose<IZvProjectShutdownACe>(); }
  void Terminate() override { fTerminated = true; }
  bool Terminated() override { return fTerminated; }

 private:
  std::atomic<bool> fTerminated{false};
};
