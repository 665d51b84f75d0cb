#include "uProfilerOutput.h"

#include <algorithm>

#include "Classes.h"
#include "iGenericsCollections.h"
#include "uHelperTStream.h"
#include "uProfilerFile.h"
#include "uProfilerMethodStatistics.h"

inline constexpr const char16_t* SProfilerConsistencyError = u"Profiling data consistency error.";
inline constexpr const char16_t* SProfilerOutputNotInitialized = u"ProfilerOutput not initialized";

void ZvDisposeProfilerOutput(IRef<IZvProfilerOutput>& AData) {
  IRef<IZvProfilerOutput> d = std::move(AData);
  AData = nullptr;
  if (IRef<IZvDisposable> disposable = Supports<IZvDisposable>(d)) disposable->Dispose();
}

void TZvCustomProfilerOutput::Init(int64_t APerformanceFrequency) {
  ZRL_ASSERT(APerformanceFrequency > 0);
  fPerformanceFrequency = APerformanceFrequency;
}

// ---------------------------------------------------------------------------
// Stacks

void TZvThreadStack::Push(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                          const IRef<IZvMethodData>& AMD) {
  fStack.push_back(MakeObj<TZvStackRecord>(ACallData, APerfCntr, AMD));
}

IRef<IZvStackRecord> TZvThreadStack::Pop(IRef<IZvStackRecord>& ACaller) {
  ACaller = nullptr;
  if (fStack.empty()) return nullptr;
  IRef<IZvStackRecord> top = std::move(fStack.back());
  fStack.pop_back();
  if (!fStack.empty()) ACaller = fStack.back();
  return top;
}

TZvThreadStack& TZvStack::GetThreadStack(uint32_t AThreadID) {
  auto it = fHash.find(AThreadID);
  if (it != fHash.end()) return fThreads[it->second];
  fHash.emplace(AThreadID, fThreads.size());
  fThreads.emplace_back();
  return fThreads.back();
}

void TZvStack::Push(uint32_t AThreadID, const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                    const IRef<IZvMethodData>& AMD) {
  GetThreadStack(AThreadID).Push(ACallData, APerfCntr, AMD);
}

IRef<IZvStackRecord> TZvStack::Pop(uint32_t AThreadID, IRef<IZvStackRecord>& ACaller) {
  return GetThreadStack(AThreadID).Pop(ACaller);
}

IRef<IZvStackRecord> TZvStack::PopAny(IRef<IZvStackRecord>& ACaller) {
  for (TZvThreadStack& s : fThreads)
    if (IRef<IZvStackRecord> r = s.Pop(ACaller)) return r;
  ACaller = nullptr;
  return nullptr;
}

void TZvStack::Clear() {
  fHash.clear();
  fThreads.clear();
}

// ---------------------------------------------------------------------------
// The call-stack output

void TZvProfilerOutputStack::Seen(int64_t APerfCntr) {
  if (APerfCntr > fStopPerfCntr) fStopPerfCntr = APerfCntr;
}

void TZvProfilerOutputStack::EnterProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                                       const IRef<IZvMethodData>& AMD) {
  ZRL_ASSERT(ACallData);
  MethodEntered(ACallData);
  fStack.Push(ACallData->GetThreadID(), ACallData, APerfCntr, AMD);
  if (fStartPerfCntr == 0) fStartPerfCntr = APerfCntr;
  Seen(APerfCntr);
}

void TZvProfilerOutputStack::ExitProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                                      const IRef<IZvMethodData>& AMD, uint32_t) {
  ZRL_ASSERT(ACallData);
  IRef<IZvStackRecord> caller;
  IRef<IZvStackRecord> closed = fStack.Pop(ACallData->GetThreadID(), caller);
  if (!closed) {
    RegisterCallOf(ACallData, ogbAreaClassMethod);
    closed = MakeObj<TZvStackRecord>(ACallData, fStartPerfCntr, nullptr);
  }
  Seen(APerfCntr);
  CallFinished(closed->GetMethodCallData(), caller, APerfCntr - closed->GetPerfCntr(), closed->GetMethodData(), AMD);
}

void TZvProfilerOutputStack::Finish() {
  IRef<IZvStackRecord> caller;
  while (IRef<IZvStackRecord> r = fStack.PopAny(caller))
    CallFinished(r->GetMethodCallData(), caller, fStopPerfCntr - r->GetPerfCntr(), nullptr, nullptr);
}

void TZvProfilerOutputStack::Dispose() {
  fStack.Clear();
  TZvCustomProfilerOutput::Dispose();
}

// ---------------------------------------------------------------------------
// The statistics output

TZvProfilerOutputStatistics::TZvProfilerOutputStatistics() = default;

TZvProfilerOutputStatistics::~TZvProfilerOutputStatistics() {
  try {
    Dispose();
  } catch (...) {
  }
}

IRef<IZvMethodsList> TZvProfilerOutputStatistics::Methods() {
  // Made on first use: the collection holds this output, which a
  // constructor cannot hand out yet.
  if (!fMethodsCalls) fMethodsCalls = MakeObj<TZvMethodsCollection>(IRef<IZvProfilerOutput>(this), true);
  return fMethodsCalls;
}

void TZvProfilerOutputStatistics::Dispose() {
  TZvProfilerOutputStack::Dispose();
  IRef<IZvMethodsList> methods = std::move(fMethodsCalls);
  fMethodsCalls = nullptr;
  if (IRef<IZvDisposable> d = Supports<IZvDisposable>(methods)) d->Dispose();
}

void TZvProfilerOutputStatistics::MethodEntered(const IRef<IZvProfilerMathodCallData>& ACallData) {
  RegisterCall(ACallData, ogbAreaClassMethod);
}

void TZvProfilerOutputStatistics::CallFinished(const IRef<IZvProfilerMathodCallData>& ACallData,
                                               const IRef<IZvStackRecord>& ACaller, int64_t ATime,
                                               const IRef<IZvMethodData>& AEnterMD,
                                               const IRef<IZvMethodData>& AExitMD) {
  AddCall(ACallData, ogbAreaClassMethod, ACaller, ATime, AEnterMD, AExitMD);
}

void TZvProfilerOutputStatistics::RegisterCall(const IRef<IZvProfilerMathodCallData>& ACallData,
                                               TZvOutputGroupBy AGroupBy) {
  ZRL_ASSERT_MSG(GetPerformanceFrequency() > 0, SProfilerOutputNotInitialized);
  if (!FindExact(ACallData, AGroupBy)) Add(NewMethodStatistics(ACallData, AGroupBy));
}

void TZvProfilerOutputStatistics::AddCall(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy,
                                          const IRef<IZvStackRecord>& ACaller, int64_t ATime,
                                          const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) {
  IRef<IZvMethodStatistics> entry = FindExact(ACallData, AGroupBy);
  if (!entry) throw EProfiler(SProfilerConsistencyError);
  Supports<IZvMethodStatisticsInternals>(entry)->AddCall(ATime, AEnterMD, AExitMD);
  if (ACaller) {
    IRef<IZvMethodStatistics> caller = FindExact(ACaller->GetMethodCallData(), AGroupBy);
    ZRL_ASSERT(caller);
    Supports<IZvMethodStatisticsInternals>(caller)->AddChildCall(entry, ATime);
  }
}

void TZvProfilerOutputStatistics::AddStatistics(const IRef<IZvMethodStatistics>& AStatistics,
                                                TZvOutputGroupBy AGroupBy) {
  ZRL_ASSERT(AStatistics);
  IRef<IZvMethodStatistics> own = FindExact(AStatistics->GetMethodCallData(), AGroupBy);
  if (!own) throw EProfiler(SProfilerConsistencyError);
  Supports<IZvMethodStatisticsInternals>(own)->AddStatistics(AStatistics);
}

IRef<IZvMethodStatistics> TZvProfilerOutputStatistics::NewMethodStatistics(
    const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy) {
  return MakeObj<TZvMethodStatistics>(IRef<IZvProfilerOutput>(this), ACallData, AGroupBy);
}

void TZvProfilerOutputStatistics::ExportStatistics(const IRef<IZvProfilerOutput>& ADestination,
                                                   TZvOutputGroupBy AGroupBy) {
  IRef<IZvProfilerOutputExportStatistics> dest = Supports<IZvProfilerOutputExportStatistics>(ADestination);
  IRef<IZvMethodsListExact> destList = Supports<IZvMethodsListExact>(ADestination);
  ZRL_ASSERT(dest && destList);
  int32_t n = GetCount();
  for (int32_t i = 0; i < n; ++i) {
    IRef<IZvMethodStatistics> e = GetItem(i);
    dest->RegisterCall(e->GetMethodCallData(), AGroupBy);
    dest->AddStatistics(e, AGroupBy);
  }
  for (int32_t i = 0; i < n; ++i) {
    IRef<IZvMethodStatistics> e = GetItem(i);
    IRef<IZvMethodStatistics> target = destList->FindExact(e->GetMethodCallData(), AGroupBy);
    ZRL_ASSERT(target);
    Supports<IZvMethodStatisticsInternals>(target)->AddChildrenOf(e, AGroupBy);
  }
}

void TZvProfilerOutputStatistics::Add(const IRef<IZvMethodStatistics>& AStatistics) {
  Supports<IZvMethodsListInternals>(Methods())->Add(AStatistics);
}
IRef<IZvMethodStatistics> TZvProfilerOutputStatistics::Find(uint32_t AHash) {
  return Supports<IZvMethodsListInternals>(Methods())->Find(AHash);
}
IRef<IZvMethodStatistics> TZvProfilerOutputStatistics::FindExact(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                                 TZvOutputGroupBy AGroupBy) {
  return Supports<IZvMethodsListExact>(Methods())->FindExact(ACallData, AGroupBy);
}
int32_t TZvProfilerOutputStatistics::GetCount() { return Methods()->GetCount(); }
IRef<IZvMethodStatistics> TZvProfilerOutputStatistics::GetItem(int32_t Index) { return Methods()->GetItem(Index); }
void TZvProfilerOutputStatistics::SortBy(TZvSortField AField) { Methods()->SortBy(AField); }
void TZvProfilerOutputStatistics::SetSort(uint16_t AValue) { Methods()->SetSort(AValue); }
uint16_t TZvProfilerOutputStatistics::GetSort() { return Methods()->GetSort(); }
void TZvProfilerOutputStatistics::SetSelectKey(int32_t AIndex) { Methods()->SetSelectKey(AIndex); }
int32_t TZvProfilerOutputStatistics::GetSelectKey() { return Methods()->GetSelectKey(); }
IRef<IZvStrings<int32_t>> TZvProfilerOutputStatistics::GetKeys() { return Methods()->GetKeys(); }

void TZvProfilerOutputStatistics::SaveToStream(TStream& AStream) {
  TStreamHelper::WriteU8(AStream, kZvOutputStatisticsVersion);
  TStreamHelper::WriteI64(AStream, GetPerformanceFrequency());
  Supports<IZvProfilerStream>(Methods())->SaveToStream(AStream);
}

void TZvProfilerOutputStatistics::LoadFromStream(TStream& AStream) {
  TZvProfilerDataVersion v = TStreamHelper::ReadU8(AStream);
  CFxProfilerFunc::CheckDataVersion(v, kZvOutputStatisticsVersion);
  if (v == 2) {
    // Every time shown is divided by the frequency: one of zero or below
    // would show every time as nothing.
    const int64_t frequency = TStreamHelper::ReadI64(AStream);
    if (frequency <= 0) throw EProfiler(SProfilerDataInconsistent);
    SetPerformanceFrequency(frequency);
  }
  Supports<IZvProfilerStream>(Methods())->LoadFromStream(AStream);
}

// ---------------------------------------------------------------------------

IRef<IZvProfilerOutput> CFxProfilerOutputStatistic::New(const IRef<IZvProfilingHandler>& AProfilerACe) {
  IRef<IZvProfilerOutput> out = MakeObj<TZvProfilerOutputStatistics>();
  AProfilerACe->InitOutput(out);
  return out;
}

void CFxProfilerOutputStatistic::SaveToFile(const IRef<IZvProfilingHandler>& AProfilerHandler,
                                            const UnicodeString& AFileName) {
  IRef<IZvProfilerOutput> outputs[3];
  struct TDisposeAll {
    IRef<IZvProfilerOutput>* Items;
    ~TDisposeAll() {
      for (int i = 2; i >= 0; --i) try {
          ZvDisposeProfilerOutput(Items[i]);
        } catch (...) {
        }
    }
  } disposeAll{outputs};
  // The file is made before the export empties the recording: a file that
  // cannot be made leaves the recording for another try.
  ZvSaveProfilerFileWhole(AFileName, [&](TStream& S) {
    outputs[0] = New(AProfilerHandler);
    Supports<IZvExportStatistics>(AProfilerHandler)->ExportStatistics(outputs[0], ogbAreaClassMethod);
    for (int i = 1; i < 3; ++i) {
      outputs[i] = New(AProfilerHandler);
      Supports<IZvExportStatistics>(outputs[0])->ExportStatistics(outputs[i], static_cast<TZvOutputGroupBy>(i));
    }
    ZvWriteProfilerStream(S, outputs[0], outputs[1], outputs[2]);
  });
}
