// What a recording turns into: the call-stack output rebuilds per thread
// which call ran inside which; the statistics output keeps one entry per
// exact grouping key, accounts each finished call to its entry and to its
// caller's children, regroups its entries into another output and has a
// versioned stream form. Rules: docs/contracts/profiler.md.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "iDisposable.h"
#include "iProfilerACe.h"
#include "iProfilerMethods.h"
#include "iProfilerOutput.h"
#include "iZRLObjects.h"
#include "uProfilerMethods.h"

inline constexpr TZvProfilerDataVersion kZvOutputStatisticsVersion = 2;

class TZvCustomProfilerOutput : public TInterfacedObject,
                                public virtual IZvAppContext2,
                                public virtual IZvAppContext,
                                public virtual IZvDisposable,
                                public virtual IZvProfilerOutputExport {
 public:
  ~TZvCustomProfilerOutput() override = default;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
  // The frequency must be positive.
  void Init(int64_t APerformanceFrequency) override;
  int64_t GetPerformanceFrequency() override { return fPerformanceFrequency; }
  void SetPerformanceFrequency(int64_t AValue) { fPerformanceFrequency = AValue; }
  void Finish() override {}
  void Dispose() override { fAppContext = nullptr; }

 private:
  IRef<IZvApplicationContext> fAppContext;
  int64_t fPerformanceFrequency = 0;
};

// One open call on a thread's stack.
class TZvStackRecord : public TInterfacedObject, public virtual IZvStackRecord {
 public:
  TZvStackRecord(const IRef<IZvProfilerMathodCallData>& AMathodCallData, int64_t APerfCntr,
                 const IRef<IZvMethodData>& AMD)
      : fHashedData(AMathodCallData), fPerfCntr(APerfCntr), fMD(AMD) {}
  IRef<IZvProfilerMathodCallData> GetMethodCallData() override { return fHashedData; }
  int64_t GetPerfCntr() override { return fPerfCntr; }
  IRef<IZvMethodData> GetMethodData() override { return fMD; }

 private:
  IRef<IZvProfilerMathodCallData> fHashedData;
  int64_t fPerfCntr;
  IRef<IZvMethodData> fMD;
};

class TZvThreadStack {
 public:
  void Push(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr, const IRef<IZvMethodData>& AMD);
  // The top record (nil when empty), removed; ACaller the new top.
  IRef<IZvStackRecord> Pop(IRef<IZvStackRecord>& ACaller);

 private:
  std::vector<IRef<IZvStackRecord>> fStack;
};

// The stacks of all threads, in the order the threads first appeared.
class TZvStack {
 public:
  void Push(uint32_t AThreadID, const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
            const IRef<IZvMethodData>& AMD);
  IRef<IZvStackRecord> Pop(uint32_t AThreadID, IRef<IZvStackRecord>& ACaller);
  // Pop on each thread's stack in order until one gives a record.
  IRef<IZvStackRecord> PopAny(IRef<IZvStackRecord>& ACaller);
  void Clear();

 private:
  TZvThreadStack& GetThreadStack(uint32_t AThreadID);
  std::map<uint32_t, size_t> fHash;
  std::vector<TZvThreadStack> fThreads;
};

class TZvProfilerOutputStack : public TZvCustomProfilerOutput {
 public:
  void EnterProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                 const IRef<IZvMethodData>& AMD) override;
  // Closes the innermost open call of the thread, whatever method it names.
  void ExitProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr, const IRef<IZvMethodData>& AMD,
                uint32_t AMethodID) override;
  // Closes what is still open, up to the largest counter seen.
  void Finish() override;
  void Dispose() override;
  int64_t GetStartPerfCntr() const { return fStartPerfCntr; }
  int64_t GetStopPerfCntr() const { return fStopPerfCntr; }

 protected:
  virtual void MethodEntered(const IRef<IZvProfilerMathodCallData>& ACallData) = 0;
  virtual void CallFinished(const IRef<IZvProfilerMathodCallData>& ACallData, const IRef<IZvStackRecord>& ACaller,
                            int64_t ATime, const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) = 0;
  virtual void RegisterCallOf(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy) = 0;

 private:
  void Seen(int64_t APerfCntr);
  TZvStack fStack;
  int64_t fStartPerfCntr = 0;
  int64_t fStopPerfCntr = 0;
};

class TZvProfilerOutputStatistics : public TZvProfilerOutputStack,
                                    public virtual IZvProfilerStream,
                                    public virtual IZvMethodsListInternals,
                                    public virtual IZvMethodsListExact,
                                    public virtual IZvExportStatistics,
                                    public virtual IZvMethodsList,
                                    public virtual IZvProfilerOutputExportStatistics {
 public:
  TZvProfilerOutputStatistics();
  ~TZvProfilerOutputStatistics() override;
  void Dispose() override;

  void RegisterCall(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy) override;
  void AddCall(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy,
               const IRef<IZvStackRecord>& ACaller, int64_t ATime, const IRef<IZvMethodData>& AEnterMD,
               const IRef<IZvMethodData>& AExitMD) override;
  void AddStatistics(const IRef<IZvMethodStatistics>& AStatistics, TZvOutputGroupBy AGroupBy) override;
  IRef<IZvMethodStatistics> NewMethodStatistics(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                TZvOutputGroupBy AGroupBy) override;
  // Regroups this output's current view into ADestination.
  void ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy AGroupBy) override;

  void Add(const IRef<IZvMethodStatistics>& AStatistics) override;
  IRef<IZvMethodStatistics> Find(uint32_t AHash) override;
  IRef<IZvMethodStatistics> FindExact(const IRef<IZvProfilerMathodCallData>& ACallData,
                                      TZvOutputGroupBy AGroupBy) override;
  int32_t GetCount() override;
  IRef<IZvMethodStatistics> GetItem(int32_t Index) override;
  void SortBy(TZvSortField AField) override;
  void SetSort(uint16_t AValue) override;
  uint16_t GetSort() override;
  void SetSelectKey(int32_t AIndex) override;
  int32_t GetSelectKey() override;
  IRef<IZvStrings<int32_t>> GetKeys() override;

  // Version 2 with the frequency; version 1 keeps the output's frequency.
  void SaveToStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream) override;

 protected:
  void MethodEntered(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  void CallFinished(const IRef<IZvProfilerMathodCallData>& ACallData, const IRef<IZvStackRecord>& ACaller,
                    int64_t ATime, const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) override;
  void RegisterCallOf(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy) override {
    RegisterCall(ACallData, AGroupBy);
  }

 private:
  IRef<IZvMethodsList> Methods();
  IRef<IZvMethodsList> fMethodsCalls;
};

class CFxProfilerOutputStatistic {
 public:
  CFxProfilerOutputStatistic() = delete;
  // A statistics output prepared by the handler (frequency, context).
  static IRef<IZvProfilerOutput> New(const IRef<IZvProfilingHandler>& AProfilerACe);
  // The live recording (which is consumed) and its two regroupings as a
  // profiler data file, written whole or not at all.
  static void SaveToFile(const IRef<IZvProfilingHandler>& AProfilerHandler, const UnicodeString& AFileName);
};

// Disposes an output held in AData and leaves it nil.
void ZvDisposeProfilerOutput(IRef<IZvProfilerOutput>& AData);
