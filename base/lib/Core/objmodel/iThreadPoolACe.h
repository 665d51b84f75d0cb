// The thread-pool extension: per session context a list of the running
// framework tasks and up to one pool per pool type.
#pragma once

#include "System.Threading.zv.h"
#include "iAppContext.h"
#include "iZelvo.h"

enum TZvThreadPoolType : uint8_t { ptMain = 0, ptExecuting = 1 };
// A set of pool types (bit n for type n); empty means every type where the
// operations say so.
using TZvThreadPoolTypes = uint8_t;
inline constexpr TZvThreadPoolTypes ZvPoolTypes(std::initializer_list<TZvThreadPoolType> types) {
  TZvThreadPoolTypes r = 0;
  for (auto t : types) r = static_cast<TZvThreadPoolTypes>(r | (1u << t));
  return r;
}
inline constexpr bool ZvPoolTypesContain(TZvThreadPoolTypes set, TZvThreadPoolType t) { return (set >> t) & 1u; }

struct IZvThreadPoolACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xDE418562, 0x5833, 0x4D35, {0xA4, 0x70, 0x36, 0xED, 0x3A, 0x2D, 0x42, 0xD2}};
  virtual void AddAndStart(const IRef<ITask>& ATask) = 0;
  virtual void Remove(const IRef<ITask>& ATask) = 0;
  virtual int32_t GetNotCanceledTasksCount(const UnicodeString& AContextIdentification,
                                           const UnicodeString& ATaskIdentification, TZvThreadPoolTypes ATypes) = 0;
  virtual void ClearTasks(const UnicodeString& AContextIdentification, const UnicodeString& ATaskdentification,
                          TZvThreadPoolTypes ATypes) = 0;
  virtual TThreadPool* GetThreadPool(const UnicodeString& AContextIdentification, TZvThreadPoolType AType) = 0;
  virtual void ShutDown() = 0;
};

struct IZvThreadPoolTask : public virtual IInterface {
  static constexpr TGUID IID{0xC206BB18, 0x5414, 0x42EF, {0xAD, 0x8C, 0x5E, 0xEE, 0xF9, 0x79, 0x27, 0x2E}};
  virtual TZvThreadPoolType GetPoolType() = 0;
};

struct IZvInternalThreadPoolTask : public virtual IInterface {
  static constexpr TGUID IID{0x8D303FD9, 0xB0C9, 0x4376, {0x98, 0x87, 0xB4, 0x19, 0xE1, 0x43, 0x1D, 0xAD}};
  // What the task's worker needs to open its own session context.
  virtual TZvContextSupportingInfo GetContextSupportingInfo() = 0;
  // The session context the task belongs to (its cross identification).
  virtual UnicodeString GetIdentification() = 0;
  // Tasks that belong together share it.
  virtual UnicodeString GetMasterIdentification() = 0;
};
