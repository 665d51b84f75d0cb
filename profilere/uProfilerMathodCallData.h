// One profiled scope on one thread: area code, class, method and thread.
#pragma once

#include "iProfilerMethodCallData.h"

inline constexpr TZvProfilerDataVersion kZvCallDataVersion = 2;

class TZvProfilerMathodCallData : public TInterfacedObject,
                                  public virtual IZvProfilerStream,
                                  public virtual IZvProfilerMathodCallData {
 public:
  TZvProfilerMathodCallData() = default;
  TZvProfilerMathodCallData(UnicodeString AArea, UnicodeString AClass, UnicodeString AMethod, uint32_t AThreadID)
      : fArea(std::move(AArea)), fClass(std::move(AClass)), fMethod(std::move(AMethod)), fThreadID(AThreadID) {}

  UnicodeString GetArea() override { return fArea; }
  UnicodeString GetClass() override { return fClass; }
  UnicodeString GetMethod() override { return fMethod; }
  uint32_t GetThreadID() override { return fThreadID; }
  uint32_t GetHash(TZvOutputGroupBy AGroupBy) override;

  // Version 2; version 1 has no thread field and leaves the thread 0.
  void SaveToStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream) override;

  // The CRC-32 of the key text (the thread in decimal, then the parts) as
  // UTF-16LE bytes with seed 0.
  static uint32_t KeyHash(uint32_t AThreadID, StringView AArea, StringView AClass, StringView AMethod);

 private:
  UnicodeString fArea, fClass, fMethod;
  uint32_t fThreadID = 0;
};
