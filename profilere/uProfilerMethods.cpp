#include "uProfilerMethods.h"

#include <algorithm>
#include <atomic>

#include "Classes.h"
#include "iGenericsCollectionsFactory.h"
#include "uHelperTStream.h"
#include "uProfilerMathodCallData.h"

namespace {

std::atomic<TZvProfilerBusyCursor> gProfilerBusyCursor{nullptr};

// The smallest form a methods-list entry takes (version, empty call data,
// the numbers, an empty children list, the grouping).
constexpr int64_t kMethodsEntryMinBytes = 60;
// Lists with entries nest at most this deep in a stream: the top list and
// 32 levels of children.
constexpr int kMethodsMaxDepth = 33;
thread_local int tMethodsLoadDepth = 0;

int MethodsCompareNumbers(int64_t A, int64_t B) { return A < B ? -1 : A > B ? 1 : 0; }

double MethodsAverage(const IRef<IZvMethodStatistics>& E) {
  int32_t n = E->GetNumberOfCalls();
  return n > 0 ? static_cast<double>(E->GetSpendTime()) / n : 0.0;
}

}  // namespace

void ZvSetProfilerBusyCursor(TZvProfilerBusyCursor AProc) { gProfilerBusyCursor.store(AProc); }

TZvMethodsCollection::TZvMethodsCollection(const IRef<IZvProfilerOutput>& AOwner, bool ACanDisposeMethods)
    : fOwner(Supports<IZvProfilerOutputExport>(AOwner)), fCanDisposeMethods(ACanDisposeMethods) {
  fKeys.push_back({SZvAllThreadKey, {}});
  fKeyPlaces.emplace(UpperCase(SZvAllThreadKey), 0);
}

TZvMethodsCollection::~TZvMethodsCollection() {
  try {
    Dispose();
  } catch (...) {
  }
}

TZvMethodsCollection::TExactKey TZvMethodsCollection::ExactKey(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                               TZvOutputGroupBy AGroupBy) {
  UnicodeString cls = AGroupBy == ogbAreaClassMethod ? ACallData->GetClass() : UnicodeString();
  UnicodeString method = AGroupBy == ogbArea ? UnicodeString() : ACallData->GetMethod();
  return {ACallData->GetThreadID(), static_cast<uint8_t>(AGroupBy), ACallData->GetArea(), std::move(cls),
          std::move(method)};
}

void TZvMethodsCollection::AddToKey(const UnicodeString& AName, int32_t AIndex) {
  // A new key goes to the end and takes its place by name when the keys
  // are next read: put in place one by one, a file of many threads moved
  // the whole list once per thread and held the window for minutes.
  const auto [place, added] = fKeyPlaces.emplace(UpperCase(AName), fKeys.size());
  if (added) {
    fKeys.push_back(TKey{AName, {}});
    fKeysUnsorted = true;
  }
  fKeys[place->second].Indexes.push_back(AIndex);
}

void TZvMethodsCollection::SortKeys() {
  if (!fKeysUnsorted) return;
  fKeysUnsorted = false;
  const bool selected = fSelectKeys >= 0 && fSelectKeys < static_cast<int32_t>(fKeys.size());
  const UnicodeString selectedName = selected ? fKeys[static_cast<size_t>(fSelectKeys)].Name : UnicodeString();
  std::stable_sort(fKeys.begin(), fKeys.end(),
                   [](const TKey& L, const TKey& R) { return CompareText(L.Name, R.Name) < 0; });
  for (size_t i = 0; i < fKeys.size(); ++i) {
    fKeyPlaces[UpperCase(fKeys[i].Name)] = i;
    if (selected && fKeys[i].Name == selectedName) fSelectKeys = static_cast<int32_t>(i);
  }
}

void TZvMethodsCollection::Add(const IRef<IZvMethodStatistics>& AStatistics) {
  ZRL_ASSERT(AStatistics);
  IRef<IZvProfilerMathodCallData> call = AStatistics->GetMethodCallData();
  TExactKey key = ExactKey(call, AStatistics->GetGroupBy());
  if (fExact.count(key)) throw EStringListError(SDuplicateString);
  int32_t n = static_cast<int32_t>(fMethods.size());
  fMethods.push_back(AStatistics);
  fExact.emplace(std::move(key), n);
  fHashList.emplace(AStatistics->GetHash(), n);
  AddToKey(SZvAllThreadKey, n);
  AddToKey(Format(u"Thread_%d", {static_cast<long long>(call->GetThreadID())}), n);
}

IRef<IZvMethodStatistics> TZvMethodsCollection::Find(uint32_t AHash) {
  auto it = fHashList.find(AHash);
  return it == fHashList.end() ? nullptr : fMethods[static_cast<size_t>(it->second)];
}

IRef<IZvMethodStatistics> TZvMethodsCollection::FindExact(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                          TZvOutputGroupBy AGroupBy) {
  auto it = fExact.find(ExactKey(ACallData, AGroupBy));
  return it == fExact.end() ? nullptr : fMethods[static_cast<size_t>(it->second)];
}

int32_t TZvMethodsCollection::GetCount() {
  SortKeys();
  if (fSelectKeys < 0 || fSelectKeys >= static_cast<int32_t>(fKeys.size())) return 0;
  return static_cast<int32_t>(fKeys[static_cast<size_t>(fSelectKeys)].Indexes.size());
}

IRef<IZvMethodStatistics> TZvMethodsCollection::GetItem(int32_t Index) {
  SortKeys();
  ZRL_ASSERT(Index >= 0 && Index < GetCount());
  return fMethods[static_cast<size_t>(fKeys[static_cast<size_t>(fSelectKeys)].Indexes[static_cast<size_t>(Index)])];
}

void TZvMethodsCollection::SortBy(TZvSortField AField) {
  if (AField == fSortField) {
    fSortOrder = fSortOrder == soAscending ? soDescending : soAscending;
  } else {
    fSortOrder = soAscending;
    fSortField = AField;
  }
  Sort();
}

void TZvMethodsCollection::SetSort(uint16_t AValue) {
  fSortField = static_cast<TZvSortField>(AValue & 0xFF);
  fSortOrder = static_cast<TZvSortOrder>((AValue >> 8) & 0xFF);
  Sort();
}

void TZvMethodsCollection::SetSelectKey(int32_t AIndex) {
  SortKeys();
  ZRL_ASSERT(AIndex >= 0 && AIndex < static_cast<int32_t>(fKeys.size()));
  fSelectKeys = AIndex;
  Sort();
}

IRef<IZvStrings<int32_t>> TZvMethodsCollection::GetKeys() {
  SortKeys();
  IRef<IZvStrings<int32_t>> keys = CFxCollectionsFactory<int32_t>::NewStrings();
  for (size_t i = 0; i < fKeys.size(); ++i) keys->AddData(fKeys[i].Name, static_cast<int32_t>(i));
  return keys;
}

int TZvMethodsCollection::Compare(int32_t ALeft, int32_t ARight) {
  const IRef<IZvMethodStatistics>& l = fMethods[static_cast<size_t>(ALeft)];
  const IRef<IZvMethodStatistics>& r = fMethods[static_cast<size_t>(ARight)];
  int c = 0;
  switch (fSortField) {
    case sfMethod:
      c = CompareText(l->GetDisplayMethod(), r->GetDisplayMethod());
      break;
    case sfWithChildren:
      c = -MethodsCompareNumbers(l->GetSpendTime(), r->GetSpendTime());
      break;
    case sfWithoutChildren:
      c = -MethodsCompareNumbers(l->GetOwnSpendTime(), r->GetOwnSpendTime());
      break;
    case sfNumberOfCalls:
      c = -MethodsCompareNumbers(l->GetNumberOfCalls(), r->GetNumberOfCalls());
      break;
    case sfMinCall:
      c = -MethodsCompareNumbers(l->GetMinCall(), r->GetMinCall());
      break;
    case sfMaxCall:
      c = -MethodsCompareNumbers(l->GetMaxCall(), r->GetMaxCall());
      break;
    case sfAvgCall: {
      // By the average's value, not its formatted text.
      double a = MethodsAverage(l), b = MethodsAverage(r);
      c = a < b ? 1 : a > b ? -1 : 0;
      break;
    }
    case sfThread:
      c = -MethodsCompareNumbers(l->GetMethodCallData()->GetThreadID(), r->GetMethodCallData()->GetThreadID());
      break;
    default:
      return 0;
  }
  return fSortOrder == soDescending ? -c : c;
}

void TZvMethodsCollection::Sort() {
  SortKeys();
  if (fSortField == sfUnknown || fSelectKeys < 0 || fSelectKeys >= static_cast<int32_t>(fKeys.size())) return;
  TZvProfilerBusyCursor busy = gProfilerBusyCursor.load();
  struct TBusy {
    TZvProfilerBusyCursor Proc;
    TBusy(TZvProfilerBusyCursor P) : Proc(P) {
      if (Proc) Proc(true);
    }
    ~TBusy() {
      if (Proc) Proc(false);
    }
  } cursor(busy);
  std::vector<int32_t>& list = fKeys[static_cast<size_t>(fSelectKeys)].Indexes;
  // Equal entries keep their insertion order.
  std::stable_sort(list.begin(), list.end(), [this](int32_t a, int32_t b) { return Compare(a, b) < 0; });
}

void TZvMethodsCollection::SaveToStream(TStream& AStream) {
  TStreamHelper::WriteU8(AStream, kZvMethodsListVersion);
  TStreamHelper::WriteI32(AStream, static_cast<int32_t>(fMethods.size()));
  for (const auto& m : fMethods) Supports<IZvProfilerStream>(m)->SaveToStream(AStream);
}

void TZvMethodsCollection::LoadFromStream(TStream& AStream) {
  CFxProfilerFunc::CheckDataVersion(TStreamHelper::ReadU8(AStream), kZvMethodsListVersion);
  int32_t n = TStreamHelper::ReadI32(AStream);
  if (n < 0 || int64_t{n} * kMethodsEntryMinBytes > TStreamHelper::Remaining(AStream))
    throw EProfiler(SProfilerDataInconsistent);
  if (n > 0 && tMethodsLoadDepth >= kMethodsMaxDepth) throw EProfiler(SProfilerDataInconsistent);
  struct TDepth {
    TDepth() { ++tMethodsLoadDepth; }
    ~TDepth() { --tMethodsLoadDepth; }
  } depth;
  IRef<IZvProfilerOutputExportStatistics> owner = Supports<IZvProfilerOutputExportStatistics>(fOwner);
  ZRL_ASSERT_MSG(owner, u"ProfilerOutput not initialized");
  for (int32_t i = 0; i < n; ++i) {
    IRef<IZvMethodStatistics> entry =
        owner->NewMethodStatistics(MakeObj<TZvProfilerMathodCallData>(u"", u"", u"", 0), ogbAreaClassMethod);
    try {
      Supports<IZvProfilerStream>(entry)->LoadFromStream(AStream);
      Add(entry);
    } catch (...) {
      if (IRef<IZvDisposable> d = Supports<IZvDisposable>(entry)) d->Dispose();
      throw;
    }
  }
}

void TZvMethodsCollection::Dispose() {
  std::vector<IRef<IZvMethodStatistics>> methods = std::move(fMethods);
  fMethods.clear();
  if (fCanDisposeMethods)
    for (const auto& m : methods)
      if (IRef<IZvDisposable> d = Supports<IZvDisposable>(m)) d->Dispose();
  fSelectKeys = -1;
  fKeys.clear();
  fKeyPlaces.clear();
  fKeysUnsorted = false;
  fHashList.clear();
  fExact.clear();
  fOwner = nullptr;
}
