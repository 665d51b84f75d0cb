// Run-time state of the process kept in the application context: whether
// windows may be shown to a user, deferred release of timers, and the
// shutdown request.
#pragma once

#include "ZRLMessageBox.h"
#include "iAppContext.h"

class TZvTimer;

// A window that words its own refusal in a run without a user.
struct IZvCannotShowFormErrorMessage : public virtual IInterface {
  static constexpr TGUID IID{0x28ADDD9D, 0x3280, 0x4337, {0xA1, 0x8B, 0x14, 0xE6, 0x7C, 0x30, 0x85, 0x70}};
  virtual UnicodeString GetErrorMessage() = 0;
};

struct IZvInteractiveACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x3B3C9C24, 0x0E23, 0x44ED, {0x84, 0x66, 0x30, 0x24, 0xDF, 0x24, 0x01, 0x1F}};
  virtual bool GetIsInteractive() = 0;
  // One way: nothing sets the process interactive again.
  virtual void SetToNonInteractive() = 0;
  virtual bool GetSuppressMessages() = 0;
  virtual void SetSuppressMessages(bool AValue) = 0;
  // Raises ECannotShowWindow in a run without a user.
  virtual void CheckCanShowWindow(const UnicodeString& AWindowInfo, const IRef<IZvCannotShowFormErrorMessage>& AForm) = 0;
};

struct IZvFreeTimerLaterACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x02591FA7, 0x202B, 0x4D63, {0xBE, 0xC7, 0x63, 0x6B, 0x00, 0xBA, 0x1A, 0x8C}};
  // Takes the timer over; it is freed when the context ends.
  virtual void Add(TZvTimer* ATimer) = 0;
};

struct IZvProjectShutdownACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x992E6C58, 0x0617, 0x4E95, {0x8C, 0x96, 0xCA, 0x09, 0xD0, 0xDE, 0x66, 0xA1}};
  virtual void Terminate() = 0;
  virtual bool Terminated() = 0;
};

ZRL_DECLARE_EXCEPTION(EFreeTimerLater, Exception);
ZRL_DECLARE_EXCEPTION(ETimerNotAssigned, EFreeTimerLater);
