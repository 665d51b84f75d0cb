// One grouped method with its calls: counts, totals with and without the
// calls made from it, the shortest and longest call, the entries it called
// and the entries that called it, figures as ticks and as seconds.
#pragma once

#include "iDisposable.h"
#include "iProfilerACe.h"
#include "iProfilerOutput.h"

inline constexpr TZvProfilerDataVersion kZvMethodStatisticsVersion = 1;

class TZvMethodStatistics : public TInterfacedObject,
                            public virtual IZvDisposable,
                            public virtual IZvProfilerStream,
                            public virtual IZvMethodStatisticsInternals,
                            public virtual IZvMethodStatistics {
 public:
  TZvMethodStatistics(const IRef<IZvProfilerOutput>& AOwner, const IRef<IZvProfilerMathodCallData>& AMathodCallData,
                      TZvOutputGroupBy AGroupBy);
  ~TZvMethodStatistics() override;

  void Dispose() override;
  // The statistics form; method data, display text and owner are not kept.
  void SaveToStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream) override;

  void AddChildCall(const IRef<IZvMethodStatistics>& AChild, int64_t ATime) override;
  void AddChildStatistics(const IRef<IZvMethodStatistics>& AChild, TZvOutputGroupBy AGroupBy) override;
  void AddCall(int64_t ATime, const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) override;
  void AddStatistics(const IRef<IZvMethodStatistics>& AOther) override;
  void AddChildrenOf(const IRef<IZvMethodStatistics>& AOther, TZvOutputGroupBy AGroupBy) override;

  uint32_t GetHash() override { return fHashedData->GetHash(fGroupBy); }
  // Built once; a failure while building becomes the text.
  UnicodeString GetDisplayMethod() override;
  int32_t GetNumberOfCalls() override { return fNumberOfCalls; }
  UnicodeString GetNumberOfCallsText() override;
  int64_t GetSpendTime() override { return fSpendTime; }
  UnicodeString GetSpendTimeText() override { return SecondsText(static_cast<double>(fSpendTime)); }
  int64_t GetOwnSpendTime() override { return fSpendTime - fChildrenSpendTime; }
  UnicodeString GetOwnSpendTimeText() override { return SecondsText(static_cast<double>(GetOwnSpendTime())); }
  int64_t GetMinCall() override { return fMinCall; }
  UnicodeString GetMinCallText() override { return SecondsText(static_cast<double>(fMinCall)); }
  int64_t GetMaxCall() override { return fMaxCall; }
  UnicodeString GetMaxCallText() override { return SecondsText(static_cast<double>(fMaxCall)); }
  // The text of 0 for an entry without calls.
  UnicodeString GetAvgCallText() override;
  IRef<IZvMethodsList> GetChildrenCalls() override { return fChildrenCalls; }
  // A new list, not owning, of the owner's current view's entries that
  // called this one.
  IRef<IZvMethodsList> GetParentCalls() override;
  IRef<IZvProfilerMathodCallData> GetMethodCallData() override { return fHashedData; }
  // The profiler extension's area of the code; a fresh null area without
  // context or extension.
  IRef<IZvProfilerArea> GetArea() override;
  TZvOutputGroupBy GetGroupBy() override { return fGroupBy; }

  IRef<IZvMethodData> GetMinCallEnterMD() const { return fMinCallEnterMD; }
  IRef<IZvMethodData> GetMaxCallExitMD() const { return fMaxCallExitMD; }

 private:
  // Ticks as seconds, "#,##0.000000"; 0 while the frequency is not positive.
  UnicodeString SecondsText(double ATicks, int64_t ADivisor = 1);
  UnicodeString BuildDisplayMethod();
  IRef<IZvMethodStatistics> ChildFor(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy);

  IRef<IZvProfilerOutputExport> fOwner;
  IRef<IZvProfilerMathodCallData> fHashedData;
  int32_t fNumberOfCalls = 0;
  int64_t fSpendTime = 0;
  int64_t fMinCall = -1;
  IRef<IZvMethodData> fMinCallEnterMD, fMinCallExitMD;
  int64_t fMaxCall = 0;
  IRef<IZvMethodData> fMaxCallEnterMD, fMaxCallExitMD;
  IRef<IZvMethodsList> fChildrenCalls;
  int64_t fChildrenSpendTime = 0;
  TZvOutputGroupBy fGroupBy;
  UnicodeString fDisplayMethod;
};
