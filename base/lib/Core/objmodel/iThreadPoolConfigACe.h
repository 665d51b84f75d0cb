// Configuration of the framework's thread pools (section
// "AsynchronousTaskProcessing").
#pragma once

#include "iAppContext.h"

// Read-only numbers for sizing the thread pools and ageing their threads; the interface has no
// setters and names no unit for the age.
struct IZvThreadPoolConfigACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x5DDB8771, 0x0C7D, 0x4830, {0xBB, 0x74, 0x7B, 0x37, 0xA6, 0xCA, 0x39, 0x19}};
  virtual Cardinal GetThreadMaxAge() = 0;
  virtual int32_t GetThreadExecutingCount() = 0;
  virtual int32_t GetThreadMainCount() = 0;
};
