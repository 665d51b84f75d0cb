// Dynamic SQL's stored side and its full-text conditions: the stream of a
// large query definition both ways, the mark check over a long dataset SQL,
// and a long full-text expression through the word parser and the
// condition builder.
#include <benchmark/benchmark.h>

#include "StringList.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "uDynamicSQLConditionFullTextSQL.h"
#include "uDynamicSQLDescriptors.h"
#include "uWordParser.h"

namespace {

// Times the stream, the mark check and the full-text path on inputs built in memory.
// LargeDefinition feeds both stream benchmarks and LongExpression both full-text ones, so the two
// of a pair work on equal input. InitializeUnits hangs on a static initializer here: it runs on
// the first call and is skipped on later ones, so a benchmark may call this function without
// knowing whether another has run before.
void DynSqlUnitsUp() {
  static const bool up = (InitializeUnits(), true);
  (void)up;
}

// 5 datasets of 300 fields, 400 conditions with two kinds each, 200 keys.
std::unique_ptr<TZvDynamicSQLDescriptor> LargeDefinition() {
  // Comes before the first use of AppContext() in this function; the write and read benchmarks
  // rely on this call and have none of their own.
  DynSqlUnitsUp();
  auto d = std::make_unique<TZvDynamicSQLDescriptor>(AppContext());
  d->Name = u"Přehled dokladů";
  for (int s = 0; s < 5; ++s) {
    TZvDynamicSQLDatasetDesc* ds = d->NewDataSet();
    ds->SQL = u"SELECT {LIMIT} {FIELDS} FROM Documents A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}";
    ds->Master = s ? u"MAIN" : u"";
    ds->DisplayLabel = u"Doklady";
    TZvDynamicSQLAliasDesc* a = ds->NewAlias();
    a->Alias = u"A";
    a->CLSID = u"0400000L24L240C20G20E1KB10";
    a->JoinSQL = u"LEFT JOIN Firms F ON F.ID = A.Firm_ID";
    for (int f = 0; f < 300; ++f) {
      TZvDynamicSQLFieldDesc* fd = ds->NewField();
      fd->Expression = u"A.Field" + IntToStr(f);
      fd->FieldName = u"Field" + IntToStr(f);
      fd->DisplayLabel = u"Pole " + IntToStr(f);
      fd->FieldSize = 40;
      fd->DataType = dtString;
    }
  }
  for (int c = 0; c < 400; ++c) {
    TZvDynamicSQLConditionDesc* cd = d->NewCondition();
    cd->ID = u"Cond" + IntToStr(c);
    cd->Caption = u"Podmínka " + IntToStr(c);
    cd->Params()->SetText(u"Hidden=False\r\nNames=Code");
    cd->Alias = u"A";
    // The remainder keeps the column within the 300 fields of a dataset: condition 350 filters on
    // A.Field50.
    cd->NewKindParams(ckSingle)->SQL()->SetText(u"{ALIAS}.Field" + IntToStr(c % 300) + u" = {:VALUE}");
    cd->NewKindParams(ckList)->SQL()->SetText(u"{ALIAS}.Field" + IntToStr(c % 300) + u" IN ({:LIST})");
  }
  for (int k = 0; k < 200; ++k) {
    TZvDynamicSQLKeyDesc* kd = d->NewKey();
    kd->ID = u"Key" + IntToStr(k);
    kd->SQL = u"A.Field" + IntToStr(k);
    kd->DisplayLabel = u"Klíč " + IntToStr(k);
  }
  return d;
}

void BM_DynSqlDefinitionWrite(benchmark::State& st) {
  auto d = LargeDefinition();
  size_t bytes = 0;
  for (auto _ : st) {
    TBytes b = d->SaveToBytes();
    // The definition does not change between passes, so the size of the last stream holds for all
    // of them and is multiplied by the pass count below.
    bytes = b.size();
    benchmark::DoNotOptimize(b.data());
  }
  st.SetItemsProcessed(st.iterations());
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes));
  st.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DynSqlDefinitionWrite)->Unit(benchmark::kMillisecond);

void BM_DynSqlDefinitionRead(benchmark::State& st) {
  auto d = LargeDefinition();
  const TBytes b = d->SaveToBytes();
  // One descriptor takes all the loads, so from the second pass on a load starts from an object
  // that already holds the previous one.
  TZvDynamicSQLDescriptor r(AppContext());
  for (auto _ : st) {
    r.LoadFromBytes(b);
    benchmark::DoNotOptimize(r.ConditionCount());
  }
  st.SetItemsProcessed(st.iterations());
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * b.size()));
}
BENCHMARK(BM_DynSqlDefinitionRead)->Unit(benchmark::kMillisecond);

void BM_DynSqlMatchingJoinWhereMarks(benchmark::State& st) {
  TZvDynamicSQLDatasetDesc ds;
  ds.SQL = u"SELECT {FIELDS} FROM Documents A {JOIN} {WHERE}";
  // size() counts UTF-16 units, so the limit is 51,200 units or 102,400 bytes. The text ends with
  // the first branch that reaches it and may be slightly longer.
  for (int i = 0; ds.SQL.size() < 50 * 1024; ++i)  // 100 KB of UTF-16
    ds.SQL += u"\r\nUNION ALL SELECT A.ID, A.Code" + IntToStr(i) +
              u", (SELECT MAX(X.D) FROM Rows X WHERE X.A_ID = A.ID) FROM Documents A {JOIN} {WHERE} AND A.K = 'x'";
  for (auto _ : st) benchmark::DoNotOptimize(ds.MatchingJoinWhereMarks());
  // Two bytes for each UTF-16 unit, to report bytes and not characters.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * ds.SQL.size() * 2));
}
BENCHMARK(BM_DynSqlMatchingJoinWhereMarks)->Unit(benchmark::kMillisecond);

// 200 words with operators, brackets, modifiers and phrases.
UnicodeString LongExpression() {
  UnicodeString e;
  for (int i = 0; i < 50; ++i) {
    if (i) e += u" OR ";
    // Group 3 reads (faktura3 -storno +"Praha 3" && doklad). The quoted phrase contains a blank,
    // which outside quotes is a delimiter.
    e += u"(faktura" + IntToStr(i) + u" -storno +\"Praha " + IntToStr(i) + u"\" && doklad)";
  }
  return e;
}

void BM_DynSqlWordParser(benchmark::State& st) {
  const UnicodeString e = LongExpression();
  TZvWordParser p;
  for (const char16_t* w : {u"AND", u"OR", u"NOT", u"&&", u"||", u"|", u"-", u"+"}) p.AddDelimWord(w, true);
  for (const char16_t* w : {u"(", u")", u" "}) p.AddDelimWord(w, false);
  // Must match the quotes that LongExpression puts around its phrases.
  p.PhraseChar = u'"';
  int64_t tokens = 0;
  for (auto _ : st) {
    // The token loop leaves the parser at its end, so the text has to be parsed again before the
    // next walk.
    p.Parse(e);
    for (; !p.Eof(); p.Next()) {
      benchmark::DoNotOptimize(p.GetTokenText());
      ++tokens;
    }
  }
  st.SetItemsProcessed(st.iterations());
  // kIsRate divides the total by the elapsed time, so the counter shows tokens per second and not
  // the number of tokens in the expression.
  st.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DynSqlWordParser);

void BM_DynSqlFullTextProcess(benchmark::State& st) {
  DynSqlUnitsUp();
  const UnicodeString e = LongExpression();
  IRef<IZvFullTextConditionFinalSQL> p = MakeObj<TZvFullTextConditionFinalSQL>();
  UnicodeString parsed, error;
  for (auto _ : st) {
    // An expression that the builder rejects marks the run as an error, so it is not reported as a
    // valid time.
    if (!p->Process(u"A.Name LIKE {:VALUE}", e, u"", u"\"", parsed, error, true)) st.SkipWithError("bad expression");
    benchmark::DoNotOptimize(parsed.data());
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_DynSqlFullTextProcess);

}  // namespace
