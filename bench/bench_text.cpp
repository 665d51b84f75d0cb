// The text toolbox on the paths the driver and the collections use most:
// search-and-replace, the sorted string list, regular expressions on
// statement lines and Base64.
#include <benchmark/benchmark.h>

#include "iZRLStrings.h"
#include "uRegex.h"
#include "uZRLStringList.h"

namespace {

// Times four text helpers on generated input: replacing in a text of numbered Czech words, filling
// and searching a sorted list, matching one line and a Base64 round trip. Each benchmark prepares
// its input before the loop, so that work stays out of the figure. Words numbers its parts as it
// cycles through them: n = 3 yields "účet0 platba1 Převod2 ".
UnicodeString Words(int n) {
  static const char16_t* parts[] = {u"účet", u"platba", u"Převod", u"karta", u"inkaso", u"čtvrtletí", u"Žádost"};
  UnicodeString r;
  for (int i = 0; i < n; ++i) {
    r += parts[i % 7];
    r += IntToStr(i);
    r += u' ';
  }
  return r;
}

void BM_SearchReplaceWords(benchmark::State& st) {
  UnicodeString text = Words(2000);
  for (auto _ : st) {
    int n;
    benchmark::DoNotOptimize(ZRLString::SearchReplace(text, u"PLATBA", u"X", srAll | srWord, n));
  }
  st.SetBytesProcessed(st.iterations() * text.size() * 2);
}
BENCHMARK(BM_SearchReplaceWords);

void BM_SortedListAddFind(benchmark::State& st) {
  std::vector<UnicodeString> keys;
  // 7919 shares no factor with 100,000, so the keys are distinct for the counts used and arrive
  // out of order: i = 13 gives 102,947 and so 2947.
  for (int i = 0; i < st.range(0); ++i) keys.push_back(u"Položka " + IntToStr((i * 7919) % 100000));
  for (auto _ : st) {
    TZRLStringList l;
    l.SetSorted(true);
    for (const auto& k : keys) l.Add(k);
    int idx, found = 0;
    for (const auto& k : keys) found += l.Find(k, idx);
    benchmark::DoNotOptimize(found);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_SortedListAddFind)->Arg(1000)->Arg(10000);

void BM_RegexStatementLine(benchmark::State& st) {
  TZvRegEx re;
  // In the subject below the groups take 241215, 1215, D, 1234,56, TRF and the rest from NONREF
  // on; the optional letter after D matches nothing.
  re.SetRegEx(u"^:61:(\\d{6})(\\d{4})?(C|D|RC|RD)[A-Z]?(\\d+,\\d*)N([A-Z0-9]{3})(.*)$");
  re.SetSubject(u":61:2412151215D1234,56NTRFNONREF//Platba za fakturu 2024/17");
  for (auto _ : st) benchmark::DoNotOptimize(re.Match());
}
BENCHMARK(BM_RegexStatementLine);

void BM_Base64RoundTrip(benchmark::State& st) {
  TBytes data(64 * 1024);
  // 31 is odd, so the bytes run through all 256 values before repeating.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31);
  for (auto _ : st) benchmark::DoNotOptimize(ZRLBase64::DecodeBase64(ZRLBase64::EncodeBase64(data)));
  st.SetBytesProcessed(st.iterations() * data.size());
}
BENCHMARK(BM_Base64RoundTrip);

}  // namespace
