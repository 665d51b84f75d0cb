// The persist actions: a business class's SQL action with its input row,
// run against the object space's session.
#pragma once

#include "uRowBuffer.h"

struct IZvCustomPersistAction : public virtual IInterface {
  static constexpr TGUID IID{0x6A5A1D6C, 0x514D, 0x41D0, {0x9D, 0x19, 0x89, 0xBB, 0x11, 0xD1, 0x15, 0xAF}};
  virtual TZvInputRowBuffer* GetInputParams() = 0;
  virtual void ReleaseAction() = 0;
};

struct IZvPersistAction : public virtual IZvCustomPersistAction {
  static constexpr TGUID IID{0x2F913B67, 0x1B7B, 0x409B, {0x9E, 0xF4, 0x3F, 0xC2, 0x81, 0x2D, 0x48, 0x27}};
  virtual bool ReadLine(TZvParameters* AParams) = 0;
  virtual bool ReadLine() = 0;
  virtual TZvCustomRowBuffer* GetReadBuffer() = 0;
  virtual int32_t GetRowsAffected() = 0;
  virtual void Execute(bool ACanCache) = 0;
  virtual void ExecuteSQL(const UnicodeString& ASQL, bool ACanCache) = 0;
  virtual void Prepare(TZvRowBufferStructure* AStructure) = 0;
  virtual void Close() = 0;
};

// An action that runs its statement in a read-only transaction of its own
// (the statement a user or a report author wrote): a statement that tries
// to write, through a procedure or a function too, fails in the database.
// It raises EZvReadOnlyAction, and runs nothing, while the object space
// holds a transaction of its own: the statement would run in that one.
struct IZvReadOnlyPersistAction : public virtual IInterface {
  static constexpr TGUID IID{0x3C6E0B52, 0x8F1D, 0x4A7B, {0xB4, 0x2E, 0x5D, 0x91, 0x0A, 0xC7, 0x63, 0x18}};
  virtual void ExecuteReadOnly() = 0;
};

struct IZvPersistActionDontUse : public virtual IInterface {
  static constexpr TGUID IID{0x65F7DD2B, 0x2F37, 0x4D33, {0x90, 0xC1, 0x32, 0xF7, 0xAA, 0xA2, 0xAC, 0xC2}};
  virtual void MarkInputParametersUnstable() = 0;
};
