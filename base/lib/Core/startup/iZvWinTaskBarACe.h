// The task-bar extension: progress state and value of windows on the
// system's task bar. Every operation answers false when there is no task
// bar to talk to.
#pragma once

#include "iAppContext.h"

enum TZvTaskBarProgressState { tbpsNone, tbpsIndeterminate, tbpsNormal, tbpsError, tbpsPaused };

struct IZvWinTaskBarACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xDD1DA14A, 0x2BBC, 0x4FCD, {0xAA, 0xEA, 0x73, 0x53, 0x04, 0x31, 0xAD, 0x23}};
  virtual bool SetProgressState(uintptr_t AHandle, TZvTaskBarProgressState AValue) = 0;
  virtual void SetProgressStateAll(TZvTaskBarProgressState AValue) = 0;
  virtual bool SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) = 0;
  virtual void SetProgressValueAll(uint64_t ACurrent, uint64_t AMax) = 0;
  virtual bool AddTab(uintptr_t AHandle) = 0;
  virtual bool DeleteTab(uintptr_t AHandle) = 0;
  virtual bool RegisterTab(uintptr_t ATab, uintptr_t AHandle) = 0;
  virtual bool UnregisterTab(uintptr_t ATab) = 0;
};
