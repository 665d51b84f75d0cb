// The area profiler every layer holds, and the data store that records what
// the area profilers report: a registry of scopes and a recording stream
// (a temporary file behind a write buffer, or memory), replayed into an
// output on export and emptied. Rules: docs/contracts/profiler.md.
#pragma once

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "iDisposable.h"
#include "iProfilerACe.h"
#include "iProfilerOutput.h"
#include "ThreadSafety.h"

class TZvProfiler : public TInterfacedObject, public virtual IZvProfilerInternals, public virtual IZvProfiler {
 public:
  TZvProfiler(UnicodeString AArea, const IRef<IZvProfilerACeController>& AOwner)
      : fArea(std::move(AArea)), fOwner(AOwner), fEnabledCount(AOwner ? AOwner->EnabledCount() : nullptr) {
    // An owner with a count adds its starts to the process-wide counter.
    if (fEnabledCount) KeepsOwnCount();
  }
  ~TZvProfiler() override {
    if (fEnabledCount) CountsAgain();
  }

  // "Owner není přiřazen." when the controller is gone.
  IRef<IZvProfilerACeController> GetController() override;
  // The check of a stopped profiler stays in the call itself; the rest is
  // out of line, so that the call needs no frame of its own.
  void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>& AMD) override {
    if (!Stopped()) Report(true, AClass, AMethod, AMD);
  }
  void EnterProc(const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD) override {
    if (!Stopped()) Report(true, AClass, AMethod, AMD);
  }
  void ExitProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>& AMD) override {
    if (!Stopped()) Report(false, AClass, AMethod, AMD);
  }
  void ExitProc(const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD) override {
    if (!Stopped()) Report(false, AClass, AMethod, AMD);
  }
  bool GetEnabled() override;
  UnicodeString GetArea() override { return fArea; }
  IRef<IZvMethodData> NewMethodData(const std::vector<UnicodeString>& ANames,
                                    const std::vector<TVarRec>& AParams) override;
  IRef<IZvProfilerOwner> GetOwner() override;

 private:
  IZvProfilerACeController& Owner();
  void Report(bool AEnter, const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>& AMD);
  void Report(bool AEnter, const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD);
  // Nothing is recorded while the owner's count is 0 or less: the pair of
  // a stopped profiler returns here, without a call to the owner.
  bool Stopped() const {
    if (gZvProfilersMayRecord.load(std::memory_order_acquire) <= 0) return true;
    return fEnabledCount && fEnabledCount->load(std::memory_order_acquire) <= 0;
  }
  const UnicodeString fArea;
  const IRef<IZvProfilerACeController> fOwner;
  const std::atomic<int32_t>* const fEnabledCount;
};

class TZvProfilerDataStore : public TInterfacedObject,
                             public virtual IZvDisposable,
                             public virtual IZvExportStatistics,
                             public virtual IZvProfilerDataStoreInternals,
                             public virtual IZvProfilerDataStore {
 public:
  struct IZvHashListInternals : public virtual IInterface {
    static constexpr TGUID IID{0x7DBFA5D5, 0x5284, 0x417F, {0xB1, 0x88, 0x77, 0xCA, 0x00, 0x07, 0x38, 0x99}};
    virtual int32_t GetCount() = 0;
    virtual IRef<IZvProfilerMathodCallData> GetItem(int32_t Index) = 0;
  };
  struct IZvHashList : public virtual IInterface {
    static constexpr TGUID IID{0x0816A66B, 0x12F6, 0x4A3B, {0xAD, 0xB5, 0x0A, 0x69, 0x71, 0x19, 0x30, 0xDB}};
    virtual uint32_t GetMethodID(StringView AArea, StringView AClass, StringView AMethod, uint32_t AThreadID) = 0;
    virtual void Clear() = 0;
    // "Cannot find method!" when no scope has the ID.
    virtual IRef<IZvProfilerMathodCallData> FindMethod(uint32_t AMethodID) = 0;
    // The ID the scope of AMethodID has now: a report that took its ID
    // before a clear is appended after it, under the scope registered again.
    // False for an ID the registry does not know (any more).
    virtual bool CurrentMethodID(uint32_t& AMethodID) = 0;
  };
  struct IZvMethodDataInternals : public virtual IInterface {
    static constexpr TGUID IID{0xC97EA520, 0x5B30, 0x4EC5, {0x83, 0x65, 0x43, 0x2D, 0xD1, 0x5F, 0x21, 0x52}};
  };
  class TZvHashList;
  class TZvMethodData;

  ~TZvProfilerDataStore() override;

  // True while this thread holds a store's lock: a report made then (the
  // exception hooks profiling a failure raised inside the store) is
  // dropped before it takes any other lock, so no lock is ever taken
  // under the store's.
  static bool HeldByThisThread();

  // IZvProfilerDataStoreInternals
  void Init() override;
  void PrepareStream() override;
  void Clear() override;
  // IZvProfilerDataStore
  void EnterProc(uint32_t AMethodID, uint32_t AThreadID, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) override;
  void ExitProc(uint32_t AMethodID, uint32_t AThreadID, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) override;
  uint32_t GetMethodID(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                       uint32_t AThreadID) override;
  // Replays the recording into ADestination (an IZvProfilerOutputExport),
  // then empties the store, also when the replay fails. AGroupBy is not used.
  void ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy AGroupBy) override;
  // Frees the recording stream and deletes the temporary file.
  void Dispose() override;

  // The temporary recording file; empty when none was made.
  UnicodeString GetTempFileName() const ZV_EXCLUDES(fCriticalSection);
  bool HasStream() const ZV_EXCLUDES(fCriticalSection);

 protected:
  // The recording stream: a temporary file behind a 10240-byte write
  // buffer, or memory when the temporary folder cannot take one. Called
  // with the recording's lock held.
  virtual TStream* CreateStream() ZV_REQUIRES(fCriticalSection);

 private:
  void Append(uint8_t ATag, uint32_t AMethodID, int64_t APerfCntr, const IRef<IZvMethodData>& AMD)
      ZV_EXCLUDES(fCriticalSection);
  void ClearLocked() ZV_REQUIRES(fCriticalSection);
  void Replay(TStream& ARecording, IZvProfilerOutputExport& AOutput);

  // Set once by Init, before any thread reports; it has its own lock.
  IRef<IZvHashList> fMethodsList;
  // Guards the recording: fStream, its temporary file, the output and the write failure, taken by every thread
  // that reports an enter or exit, by clearing and for a whole export (reports arriving meanwhile wait).
  mutable TZvMutex fCriticalSection;
  TStream* fStream ZV_GUARDED_BY(fCriticalSection) = nullptr;
  IRef<IZvProfilerOutputExport> fProfilerOutput ZV_GUARDED_BY(fCriticalSection);
  UnicodeString fTempFileName ZV_GUARDED_BY(fCriticalSection);
  // Set when a write of the recording failed: the recording is cut.
  bool fWriteFailed ZV_GUARDED_BY(fCriticalSection) = false;
  UnicodeString fWriteFailure ZV_GUARDED_BY(fCriticalSection);
};

// Named values recorded with an enter or exit, kept as pairs in insertion order.
class TZvProfilerDataStore::TZvMethodData : public TInterfacedObject,
                                            public virtual IZvProfilerStream,
                                            public virtual TZvProfilerDataStore::IZvMethodDataInternals,
                                            public virtual IZvMethodData {
 public:
  TZvMethodData() = default;
  // The pairs by position; an unsupported value kind fails an assertion
  // with the kind's number.
  TZvMethodData(const std::vector<UnicodeString>& ANames, const std::vector<TVarRec>& AParams);
  UnicodeString GetText() override;
  int32_t GetCount() override { return static_cast<int32_t>(fValues.size()); }
  UnicodeString GetName(int32_t Index) override { return fValues.at(static_cast<size_t>(Index)).first; }
  UnicodeString GetValue(int32_t Index) override { return fValues.at(static_cast<size_t>(Index)).second; }
  void SaveToStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream) override;
  void Add(UnicodeString AName, UnicodeString AValue) { fValues.emplace_back(std::move(AName), std::move(AValue)); }

 private:
  std::vector<std::pair<UnicodeString, UnicodeString>> fValues;
};

inline constexpr TZvProfilerDataVersion kZvMethodDataVersion = 1;
