// The SQL tokenizer over generated statements, as every dynamic-SQL
// preparation runs it, and the select-list names of each statement; the
// databases' own reading (the lexer of the checks) over the same text, and
// the checks of a user's condition and of one SELECT.
#include <benchmark/benchmark.h>

#include "StringList.h"
#include "iZelvo.h"
#include "uMixFunc.h"
#include "uSql.h"

namespace {

// Builds about a megabyte of varied SELECT text and times the tokenizer, the lexer and the
// select-list reading on it; the condition checks use a fixed text of their own. Statements keeps
// the generated list in a static, so the first benchmark to ask for it pays before its timed loop
// and the others share it read-only. The megabyte runs join all statements into one string, while
// the per-statement runs cycle through the list and so include the cost of starting on each text.
UnicodeString Statement(int i) {
  UnicodeString n = IntToStr(i);
  return u"SELECT F.ID, F.Name AS FirmName, /* firm */ COUNT(*) cnt, SUM(D.Amount" + n +
         u") FROM Firms F\r\n  LEFT JOIN Documents D ON D.Firm_ID = F.ID AND D.DocDate >= :DateFrom\r\n"
         u"WHERE F.Hidden = 'N' AND F.Code <> 'it''s " + n + u"' -- filter\r\n  AND {$RightsFilter} "
         u"GROUP BY F.ID, F.Name ORDER BY 2\r\n";
}

const std::vector<UnicodeString>& Statements() {
  static std::vector<UnicodeString> s = [] {
    std::vector<UnicodeString> r;
    size_t size = 0;
    // size counts UTF-16 units of two bytes, so the limit is 524,288 units; the last statement may
    // run past it.
    for (int i = 0; size < 512 * 1024; ++i) {  // 1 MB of UTF-16
      r.push_back(Statement(i));
      size += r.back().size();
    }
    return r;
  }();
  return s;
}

void BM_SqlTokenizeMegabyte(benchmark::State& st) {
  UnicodeString text;
  for (const UnicodeString& s : Statements()) text += s;
  int64_t tokens = 0;
  // tokens grows over all iterations, as SetItemsProcessed wants the total and not the count of
  // one pass.
  for (auto _ : st) {
    for (IRef<IZvSqlTokenizer> t = TZvSqlTokenizer::New(text); !t->Eof(); t->Next()) ++tokens;
  }
  st.SetItemsProcessed(tokens);
  st.SetBytesProcessed(st.iterations() * text.size() * 2);
}
BENCHMARK(BM_SqlTokenizeMegabyte)->Unit(benchmark::kMillisecond);

void BM_SqlTokenizePerStatement(benchmark::State& st) {
  const auto& all = Statements();
  int64_t tokens = 0;
  size_t i = 0;
  for (auto _ : st) {
    for (IRef<IZvSqlTokenizer> t = TZvSqlTokenizer::New(all[i++ % all.size()]); !t->Eof(); t->Next()) ++tokens;
  }
  st.SetItemsProcessed(tokens);
}
BENCHMARK(BM_SqlTokenizePerStatement);

void BM_SqlLexMegabyte(benchmark::State& st) {
  UnicodeString text;
  // The lexer gets plain SQL, so the macro becomes a real condition. This shortens each statement
  // by 10 units, and the byte count below uses the changed text.
  for (const UnicodeString& s : Statements()) text += StringReplace(s, u"{$RightsFilter}", u"1 = 1", rfReplaceAll);
  int64_t tokens = 0;
  for (auto _ : st) {
    TZvSqlLexer lex(text);
    for (TZvSqlLexToken t; lex.Next(t);) ++tokens;
  }
  st.SetItemsProcessed(tokens);
  st.SetBytesProcessed(st.iterations() * text.size() * 2);
}
BENCHMARK(BM_SqlLexMegabyte)->Unit(benchmark::kMillisecond);

void BM_SqlConditionChecks(benchmark::State& st) {
  const UnicodeString condition =
      u"A.Num % 2 = 1 AND A.ID IN (SELECT D.Firm_ID FROM Documents D WHERE D.Code <> 'it''s' AND [Cena s DPH] > 10) "
      u"AND A.Name LIKE N'Nov%' ESCAPE '~'";
  const UnicodeString select = u"SELECT " + condition.substr(0, 40) + u" AS V FROM Firms A WHERE " + condition;
  for (auto _ : st) {
    benchmark::DoNotOptimize(ZvReadOnlyConditionCheck(condition, nullptr));
    benchmark::DoNotOptimize(ZvOneSelectCheck(select));
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SqlConditionChecks);

void BM_SqlGetSelectFields(benchmark::State& st) {
  const auto& all = Statements();
  size_t i = 0;
  for (auto _ : st) {
    // A fresh list per iteration keeps the names of earlier statements out of the count.
    TStringList fields;
    CFxSql::GetSelectFields(all[i++ % all.size()], &fields);
    benchmark::DoNotOptimize(fields.Count());
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SqlGetSelectFields);

}  // namespace
