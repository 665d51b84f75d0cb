/*
 * Keeps the totals of one scope at one grouping level, along with a collection of the scopes
 * called from it. Single calls arrive through AddCall and AddChildCall, finished entries are
 * merged through AddStatistics and AddChildStatistics, and both child paths find or create their
 * entry in ChildFor. New children come from the owning output, so none can be added after Dispose
 * has dropped the owner.
 */
#include "uProfilerMethodStatistics.h"

#include "iZRLFloats.h"
#include "iZRLObjects.h"
#include "uHelperTStream.h"
#include "uProfilerACe.h"
#include "uProfilerMethods.h"

TZvMethodStatistics::TZvMethodStatistics(const IRef<IZvProfilerOutput>& AOwner,
                                         const IRef<IZvProfilerMathodCallData>& AMathodCallData,
                                         TZvOutputGroupBy AGroupBy)
    : fOwner(Supports<IZvProfilerOutputExport>(AOwner)), fHashedData(AMathodCallData), fGroupBy(AGroupBy) {
  ZRL_ASSERT(AOwner);
  ZRL_ASSERT(AMathodCallData);
  fChildrenCalls = MakeObj<TZvMethodsCollection>(AOwner, true);
}

TZvMethodStatistics::~TZvMethodStatistics() {
  // A destructor is noexcept by default, so an exception leaving it would end the program.
  try {
    Dispose();
  } catch (...) {
  }
}

void TZvMethodStatistics::Dispose() {
  fOwner = nullptr;
  // The member is emptied before the children are disposed, so a call back into this entry or a
  // second Dispose, such as the destructor's, finds none left.
  IRef<IZvMethodsList> children = std::move(fChildrenCalls);
  fChildrenCalls = nullptr;
  if (IRef<IZvDisposable> d = Supports<IZvDisposable>(children)) d->Dispose();
}

UnicodeString TZvMethodStatistics::SecondsText(double ATicks, int64_t ADivisor) {
  int64_t frequency = fOwner ? fOwner->GetPerformanceFrequency() : 0;
  // Gives 0 instead of dividing by zero when the owner is gone, the frequency is unknown or there
  // were no calls. 3,000,000,000 ticks at 1,000,000,000 per second over 2 calls give 1.5 seconds.
  double seconds = frequency > 0 && ADivisor > 0 ? ATicks / static_cast<double>(frequency) / static_cast<double>(ADivisor) : 0.0;
  return ZRLFloat::FormatFloat(u"#,##0.000000", seconds);
}

UnicodeString TZvMethodStatistics::GetNumberOfCallsText() {
  return ZRLFloat::FormatFloat(u"#,##0", static_cast<double>(fNumberOfCalls));
}

UnicodeString TZvMethodStatistics::GetAvgCallText() {
  return SecondsText(static_cast<double>(fSpendTime), fNumberOfCalls);
}

void TZvMethodStatistics::AddCall(int64_t ATime, const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) {
  ++fNumberOfCalls;
  fSpendTime += ATime;
  // -1 stands for "no call yet", so the first span is taken whatever its size; spans of 50, 30 and
  // 70 leave 30. The enter and exit data are replaced together with the time, so they describe
  // that same call.
  if (fMinCall == -1 || (fMinCall >= 0 && ATime < fMinCall)) {
    fMinCall = ATime;
    fMinCallEnterMD = AEnterMD;
    fMinCallExitMD = AExitMD;
  }
  // Of several equally long calls the first keeps its data, because only a longer one replaces it.
  if (ATime > fMaxCall) {
    fMaxCall = ATime;
    fMaxCallEnterMD = AEnterMD;
    fMaxCallExitMD = AExitMD;
  }
}

void TZvMethodStatistics::AddStatistics(const IRef<IZvMethodStatistics>& AOther) {
  ZRL_ASSERT(AOther);
  // Merging 2 calls (shortest 10, longest 40) with 3 calls (5 and 20) gives 5 calls, 5 and 40. The
  // average needs no merging, as it is computed from the sums when asked for.
  fNumberOfCalls += AOther->GetNumberOfCalls();
  fSpendTime += AOther->GetSpendTime();
  int64_t mn = AOther->GetMinCall(), mx = AOther->GetMaxCall();
  // An entry without calls has no shortest call to offer.
  if (mn >= 0 && (fMinCall == -1 || mn < fMinCall)) fMinCall = mn;
  if (mx > fMaxCall) fMaxCall = mx;
}

IRef<IZvMethodStatistics> TZvMethodStatistics::ChildFor(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                        TZvOutputGroupBy AGroupBy) {
  IRef<IZvMethodsListExact> exact = Supports<IZvMethodsListExact>(fChildrenCalls);
  ZRL_ASSERT_MSG(exact && fOwner, u"ProfilerOutput not initialized");
  // Looking up first keeps one entry per scope and grouping; the child created below is added to
  // the list so that the next call finds it.
  if (IRef<IZvMethodStatistics> found = exact->FindExact(ACallData, AGroupBy)) return found;
  IRef<IZvProfilerOutputExportStatistics> owner = Supports<IZvProfilerOutputExportStatistics>(fOwner);
  ZRL_ASSERT_MSG(owner, u"ProfilerOutput not initialized");
  IRef<IZvMethodStatistics> child = owner->NewMethodStatistics(ACallData, AGroupBy);
  Supports<IZvMethodsListInternals>(fChildrenCalls)->Add(child);
  return child;
}

void TZvMethodStatistics::AddChildCall(const IRef<IZvMethodStatistics>& AChild, int64_t ATime) {
  ZRL_ASSERT(AChild);
  // AChild supplies only its key and grouping. The entry found here is this parent's own, so it
  // counts the calls reported for this parent, not all calls of that scope.
  IRef<IZvMethodStatistics> child = ChildFor(AChild->GetMethodCallData(), AChild->GetGroupBy());
  fChildrenSpendTime += ATime;
  Supports<IZvMethodStatisticsInternals>(child)->AddCall(ATime, nullptr, nullptr);
}

void TZvMethodStatistics::AddChildStatistics(const IRef<IZvMethodStatistics>& AChild, TZvOutputGroupBy AGroupBy) {
  ZRL_ASSERT(AChild);
  // The grouping comes from the caller and not from AChild, so entries can be regrouped while they
  // are merged.
  IRef<IZvMethodStatistics> child = ChildFor(AChild->GetMethodCallData(), AGroupBy);
  fChildrenSpendTime += AChild->GetSpendTime();
  Supports<IZvMethodStatisticsInternals>(child)->AddStatistics(AChild);
}

void TZvMethodStatistics::AddChildrenOf(const IRef<IZvMethodStatistics>& AOther, TZvOutputGroupBy AGroupBy) {
  ZRL_ASSERT(AOther);
  IRef<IZvMethodsList> children = AOther->GetChildrenCalls();
  if (!children) return;
  int32_t n = children->GetCount();
  for (int32_t i = 0; i < n; ++i) AddChildStatistics(children->GetItem(i), AGroupBy);
}

IRef<IZvMethodsList> TZvMethodStatistics::GetParentCalls() {
  // Parents are not stored. Each call builds a new list by searching the children of every entry
  // in the owner, so the cost grows with the whole output. A scope that has itself as a child is
  // listed as its own parent.
  auto parents = MakeObj<TZvMethodsCollection>(fOwner, false);
  IRef<IZvMethodsList> view = Supports<IZvMethodsList>(fOwner);
  if (!view) return parents;
  int32_t n = view->GetCount();
  for (int32_t i = 0; i < n; ++i) {
    IRef<IZvMethodStatistics> item = view->GetItem(i);
    IRef<IZvMethodsListExact> children = Supports<IZvMethodsListExact>(item->GetChildrenCalls());
    if (children && children->FindExact(fHashedData, fGroupBy)) parents->Add(item);
  }
  return parents;
}

IRef<IZvProfilerArea> TZvMethodStatistics::GetArea() {
  UnicodeString code = fHashedData->GetArea();
  if (IRef<IZvAppContext> c = Supports<IZvAppContext>(fOwner))
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(c->GetAppContext()))
      if (IRef<IZvProfilerACeController> controller = Supports<IZvProfilerACeController>(ace))
        return controller->FindArea(code);
  // Reached when the owner is gone or leads to no profiler extension. This area is not registered
  // anywhere and uses the code as its full name too.
  return MakeObj<TZvNullProfilerArea>(code, code);
}

UnicodeString TZvMethodStatistics::BuildDisplayMethod() {
  IRef<IZvProfilerArea> area = GetArea();
  switch (fGroupBy) {
    case ogbAreaClassMethod:
      // With an area that decodes nothing, area "BO", class "TOrder" and method "Save" give
      // "BO.TOrder.Save". If its full name is also "BO", the coarser groupings give "BO.BO.Save"
      // and "BO.BO".
      return area->GetArea() + u"." + area->DecodeClass(fHashedData) + u"." + area->DecodeMethod(fHashedData);
    case ogbAreaMethod:
      return area->GetArea() + u"." + area->GetFullAreaName() + u"." + area->DecodeMethod(fHashedData);
    case ogbArea:
      return area->GetArea() + u"." + area->GetFullAreaName();
  }
  ZRL_ASSERT_MSG(false, IntToStr(static_cast<int>(fGroupBy)));
  return {};
}

UnicodeString TZvMethodStatistics::GetDisplayMethod() {
  if (fDisplayMethod.empty()) {
    try {
      fDisplayMethod = BuildDisplayMethod();
    } catch (const std::exception& e) {
      // The error text takes the place of the name and is cached like one, so a failing decoder
      // does not break the display and is not asked again.
      fDisplayMethod = ExceptionMessage(e);
    }
  }
  return fDisplayMethod;
}

void TZvMethodStatistics::SaveToStream(TStream& AStream) {
  // LoadFromStream reads the fields in exactly this order, so a change here needs the same change
  // there and a new version. The enter and exit data of the shortest and longest call are not
  // stored.
  TStreamHelper::WriteU8(AStream, kZvMethodStatisticsVersion);
  Supports<IZvProfilerStream>(fHashedData)->SaveToStream(AStream);
  TStreamHelper::WriteI32(AStream, fNumberOfCalls);
  TStreamHelper::WriteI64(AStream, fSpendTime);
  TStreamHelper::WriteI64(AStream, fMinCall);
  TStreamHelper::WriteI64(AStream, fMaxCall);
  Supports<IZvProfilerStream>(fChildrenCalls)->SaveToStream(AStream);
  TStreamHelper::WriteI64(AStream, fChildrenSpendTime);
  TStreamHelper::WriteU8(AStream, fGroupBy);
}

void TZvMethodStatistics::LoadFromStream(TStream& AStream) {
  CFxProfilerFunc::CheckDataVersion(TStreamHelper::ReadU8(AStream), kZvMethodStatisticsVersion);
  // Loads into the existing call data object, so anyone else holding it sees the new scope as
  // well. A failure from here on leaves the entry partly overwritten and fit only for disposal.
  Supports<IZvProfilerStream>(fHashedData)->LoadFromStream(AStream);
  fNumberOfCalls = TStreamHelper::ReadI32(AStream);
  fSpendTime = TStreamHelper::ReadI64(AStream);
  fMinCall = TStreamHelper::ReadI64(AStream);
  fMaxCall = TStreamHelper::ReadI64(AStream);
  Supports<IZvProfilerStream>(fChildrenCalls)->LoadFromStream(AStream);
  fChildrenSpendTime = TStreamHelper::ReadI64(AStream);
  uint8_t groupBy = TStreamHelper::ReadU8(AStream);
  // Checked before the cast, since an unknown grouping would otherwise surface only later, in
  // BuildDisplayMethod's assertion.
  if (groupBy > ogbArea) throw EProfiler(SProfilerDataInconsistent);
  // A count of calls only grows. The tick spans are not checked: a call
  // that was running when the recording started may end a few ticks before
  // the first record another thread wrote, so a recording can hold a
  // span below 0.
  if (fNumberOfCalls < 0) throw EProfiler(SProfilerDataInconsistent);
  fGroupBy = static_cast<TZvOutputGroupBy>(groupBy);
  // The cached name belongs to the scope and grouping held before the load.
  fDisplayMethod.clear();
}
