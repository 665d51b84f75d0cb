// Methods collections and statistics entries: keys, sorting, identity,
// figures and texts, children and callers, display texts, stream forms.
#include "FileSupport.h"
#include "ProfilerSupport.h"
#include "iFormatSettings.h"
#include "iGenericsCollections.h"
#include "uHelperTStream.h"
#include "uProfilerMethodStatistics.h"
#include "uProfilerMethods.h"
#include "uProfilerOutput.h"

namespace {

// Decimal ",", thousands " " on this thread; a statistics output with
// frequency 1000 to own the entries.
struct StatsEntries : ::testing::Test {
  IRef<TZvProfilerOutputStatistics> out = MakeObj<TZvProfilerOutputStatistics>();
  StatsEntries() {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u' ';
    ZRLFormatSettings::SetThreadSettings(fs);
    out->Init(1000);
  }
  ~StatsEntries() override {
    out->Dispose();
    ZRLFormatSettings::ResetThread();
  }
  IRef<IZvMethodStatistics> Entry(uint32_t AThread, const char16_t* AMethod, TZvOutputGroupBy AGroupBy = ogbAreaClassMethod) {
    return out->NewMethodStatistics(MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", AMethod, AThread), AGroupBy);
  }
  static void Calls(const IRef<IZvMethodStatistics>& E, std::vector<int64_t> ATimes) {
    for (int64_t t : ATimes) Supports<IZvMethodStatisticsInternals>(E)->AddCall(t, nullptr, nullptr);
  }
  static std::vector<std::string> Keys(IZvMethodsList& L) {
    std::vector<std::string> r;
    IRef<IZvStrings<int32_t>> k = L.GetKeys();
    for (int i = 0; i < k->GetCount(); ++i) r.push_back(S8(k->GetString(i)) + "=" + std::to_string(k->GetDataValue(i)));
    return r;
  }
  static std::vector<std::string> Methods(IZvMethodsList& L) {
    std::vector<std::string> r;
    for (int i = 0; i < L.GetCount(); ++i) r.push_back(S8(L.GetItem(i)->GetMethodCallData()->GetMethod()));
    return r;
  }
};

TEST_F(StatsEntries, CollectionKeysSortAndFind) {
  auto list = MakeObj<TZvMethodsCollection>(out, true);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelectKey(), 0);
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"All thread=0"}));
  struct {
    uint32_t Thread;
    const char16_t* Method;
    std::vector<int64_t> Times;
  } rows[] = {{7, u"B", {5}}, {1234, u"C", {1, 1, 1}}, {7, u"A", {2, 2}}};
  for (const auto& r : rows) {
    auto e = Entry(r.Thread, r.Method);
    Calls(e, r.Times);
    list->Add(e);
  }
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"All thread=0", "Thread_1234=1", "Thread_7=2"}));
  list->SortBy(sfNumberOfCalls);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"C", "A", "B"}));
  list->SortBy(sfNumberOfCalls);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"B", "A", "C"}));
  list->SortBy(sfMethod);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"A", "B", "C"}));
  list->SetSelectKey(2);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"A", "B"}));
  // A thread whose key sorts before the selected one moves the selection
  // with its key.
  list->Add(Entry(5, u"D"));
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"All thread=0", "Thread_1234=1", "Thread_5=2", "Thread_7=3"}));
  EXPECT_EQ(list->GetSelectKey(), 3);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"A", "B"}));
  list->SortBy(sfMaxCall);
  list->SortBy(sfMaxCall);
  EXPECT_EQ(list->GetSort(), 0x0106);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"A", "B"}));
  IRef<IZvMethodStatistics> c = list->Find(Entry(1234, u"C")->GetHash());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetNumberOfCalls(), 3);
  EXPECT_FALSE(list->Find(Entry(8, u"C")->GetHash()));
  // A second entry with an existing key is refused, nothing changes.
  EXPECT_THROW(list->Add(Entry(7, u"A")), EStringListError);
  list->SetSelectKey(0);
  EXPECT_EQ(list->GetCount(), 4);
  list->Dispose();
  EXPECT_EQ(list->GetSelectKey(), -1);
  EXPECT_EQ(Keys(*list), std::vector<std::string>{});
}

TEST_F(StatsEntries, AverageSortsByValue) {
  auto list = MakeObj<TZvMethodsCollection>(out, true);
  const std::pair<const char16_t*, int64_t> rows[] = {{u"two", 2000}, {u"nine", 9000}, {u"ten", 10000}};
  for (auto [m, t] : rows) {
    auto e = Entry(1, m);
    Calls(e, {t});
    list->Add(e);
  }
  list->SortBy(sfAvgCall);
  EXPECT_EQ(Methods(*list), (std::vector<std::string>{"ten", "nine", "two"}));
}

TEST_F(StatsEntries, CollectionStreamForm) {
  auto list = MakeObj<TZvMethodsCollection>(out, true);
  const std::pair<uint32_t, const char16_t*> rows[] = {{9u, u"Z"}, {1u, u"A"}, {9u, u"M"}};
  for (auto [thread, m] : rows) {
    auto e = Entry(thread, m);
    Calls(e, {4, 6});
    list->Add(e);
  }
  list->SortBy(sfMethod);
  TMemoryStream s;
  list->SaveToStream(s);
  auto back = MakeObj<TZvMethodsCollection>(out, true);
  s.SetPosition(0);
  back->LoadFromStream(s);
  EXPECT_EQ(Methods(*back), (std::vector<std::string>{"Z", "A", "M"}));
  EXPECT_EQ(back->GetItem(1)->GetMethodCallData()->GetThreadID(), 1u);
  EXPECT_EQ(back->GetItem(2)->GetSpendTime(), 10);
  s.SetPosition(0);
  EXPECT_THROW(back->LoadFromStream(s), EStringListError);
  EXPECT_EQ(back->GetCount(), 3);
  back->Dispose();
  list->Dispose();
}

TEST_F(StatsEntries, FiguresAndTexts) {
  auto e = Entry(1, u"M");
  EXPECT_EQ(e->GetNumberOfCalls(), 0);
  EXPECT_EQ(e->GetMinCall(), -1);
  EXPECT_EQ(e->GetMaxCall(), 0);
  EXPECT_EQ(S8(e->GetAvgCallText()), "0,000000");
  EXPECT_EQ(e->GetChildrenCalls()->GetCount(), 0);
  Calls(e, {5, 3, 8});
  EXPECT_EQ(S8(e->GetNumberOfCallsText()), "3");
  EXPECT_EQ(S8(e->GetSpendTimeText()), "0,016000");
  EXPECT_EQ(S8(e->GetMinCallText()), "0,003000");
  EXPECT_EQ(S8(e->GetMaxCallText()), "0,008000");
  EXPECT_EQ(S8(e->GetAvgCallText()), "0,005333");
  auto zero = Entry(1, u"Z");
  Calls(zero, {0});
  EXPECT_EQ(zero->GetMinCall(), 0);
  EXPECT_EQ(zero->GetMaxCall(), 0);
  auto many = Entry(1, u"N");
  for (int i = 0; i < 1234567; ++i) Supports<IZvMethodStatisticsInternals>(many)->AddCall(i == 0 ? 1234500 : 0, nullptr, nullptr);
  EXPECT_EQ(S8(many->GetNumberOfCallsText()), "1 234 567");
  EXPECT_EQ(S8(many->GetSpendTimeText()), "1 234,500000");
  // Of two equally short calls the first keeps its method data.
  auto md = MakeObj<TZvProfilerDataStore::TZvMethodData>();
  auto first = Entry(1, u"F");
  Supports<IZvMethodStatisticsInternals>(first)->AddCall(2, md, nullptr);
  Supports<IZvMethodStatisticsInternals>(first)->AddCall(2, nullptr, nullptr);
  EXPECT_EQ(dynamic_cast<TZvMethodStatistics*>(first.get())->GetMinCallEnterMD().get(),
            static_cast<IZvMethodData*>(md.get()));
  // Without a frequency every seconds text is the text of 0.
  auto bare = MakeObj<TZvProfilerOutputStatistics>();
  auto loose = bare->NewMethodStatistics(MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 1), ogbArea);
  Calls(loose, {5});
  EXPECT_EQ(S8(loose->GetSpendTimeText()), "0,000000");
  bare->Dispose();
}

TEST_F(StatsEntries, ChildrenCallersAndStreamForm) {
  ProfilerReplay(*out, {{1, true, "BO/X/A", 100},
                        {1, true, "BO/X/B", 101},
                        {1, false, "BO/X/B", 103},
                        {1, true, "BO/X/B", 104},
                        {1, false, "BO/X/B", 108},
                        {1, false, "BO/X/A", 110},
                        {2, true, "BO/X/A", 100},
                        {2, true, "BO/X/B", 101},
                        {2, false, "BO/X/B", 102},
                        {2, false, "BO/X/A", 103}});
  IRef<IZvMethodStatistics> a = out->FindExact(MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"A", 1), ogbAreaClassMethod);
  IRef<IZvMethodStatistics> b = out->FindExact(MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"B", 1), ogbAreaClassMethod);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetSpendTime(), 10);
  EXPECT_EQ(a->GetOwnSpendTime(), 4);
  ASSERT_EQ(a->GetChildrenCalls()->GetCount(), 1);
  EXPECT_EQ(a->GetChildrenCalls()->GetItem(0)->GetNumberOfCalls(), 2);
  EXPECT_EQ(a->GetChildrenCalls()->GetItem(0)->GetSpendTime(), 6);
  EXPECT_EQ(a->GetParentCalls()->GetCount(), 0);
  EXPECT_EQ(b->GetParentCalls()->GetCount(), 1);
  // With the key of thread 2 selected, thread 1's callers are not listed.
  out->SetSelectKey(2);
  EXPECT_EQ(S8(out->GetKeys()->GetString(2)), "Thread_2");
  EXPECT_EQ(b->GetParentCalls()->GetCount(), 0);
  out->SetSelectKey(0);
  TMemoryStream s;
  Supports<IZvProfilerStream>(a)->SaveToStream(s);
  s.SetPosition(0);
  auto back = Entry(0, u"");
  Supports<IZvProfilerStream>(back)->LoadFromStream(s);
  EXPECT_EQ(back->GetNumberOfCalls(), 1);
  EXPECT_EQ(back->GetSpendTime(), 10);
  EXPECT_EQ(back->GetMinCall(), 10);
  EXPECT_EQ(back->GetMaxCall(), 10);
  EXPECT_EQ(back->GetOwnSpendTime(), 4);
  EXPECT_EQ(back->GetMethodCallData()->GetThreadID(), 1u);
  EXPECT_EQ(back->GetChildrenCalls()->GetItem(0)->GetSpendTime(), 6);
  EXPECT_EQ(back->GetGroupBy(), ogbAreaClassMethod);
  Supports<IZvDisposable>(back)->Dispose();
}

class TStatsBoomArea : public TZvProfilerArea {
 public:
  TStatsBoomArea() : TZvProfilerArea(u"BOOM", u"Boom") {}

 protected:
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>&) override { throw EConvertError(u"boom"); }
};

TEST_F(StatsEntries, DisplayTexts) {
  auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 12);
  const char* expected[] = {"BO.X.Y", "BO.BO.Y", "BO.BO"};
  for (int g = 0; g < 3; ++g)
    EXPECT_EQ(S8(out->NewMethodStatistics(call, static_cast<TZvOutputGroupBy>(g))->GetDisplayMethod()), expected[g]);
  // Through the context's profiler extension.
  IRef<IZvApplicationContext> ctx = MakeObj<TZvApplicationContext>(nullptr);
  auto ace = MakeObj<TZvProfilerACe>();
  Supports<IZvApplicationContextInternals>(ctx)->RegisterExtension(IZvProfilerACe::IID, ace);
  ZvQueryExtension<IZvProfilerACe>(ctx);
  ace->RegisterArea(MakeObj<TStatsBoomArea>());
  IRef<IZvProfilerOutput> o = CFxProfilerOutputStatistic::New(ace);
  auto boom = Supports<IZvProfilerOutputExportStatistics>(o)->NewMethodStatistics(
      MakeObj<TZvProfilerMathodCallData>(u"BOOM", u"X", u"Y", 1), ogbAreaClassMethod);
  EXPECT_EQ(S8(boom->GetDisplayMethod()), "boom");
  EXPECT_EQ(S8(boom->GetDisplayMethod()), "boom");
  EXPECT_EQ(S8(boom->GetArea()->GetFullAreaName()), "Boom");
  ZvDisposeProfilerOutput(o);
  Supports<IZvDisposable>(ctx)->Dispose();
}

TEST_F(StatsEntries, SharedCrcStaysTwoEntries) {
  ProfilerReplay(*out, {{7, true, "BO/X/cDLBqp", 1},
                        {7, false, "BO/X/cDLBqp", 2},
                        {7, true, "BO/X/DmbnaVd", 3},
                        {7, false, "BO/X/DmbnaVd", 5}});
  EXPECT_EQ(out->GetCount(), 2);
  auto by = MakeObj<TZvProfilerOutputStatistics>();
  by->Init(1000);
  out->ExportStatistics(by, ogbAreaMethod);
  EXPECT_EQ(by->GetCount(), 2);
  by->Dispose();
}

}  // namespace
