// The HTML helpers on a mail-sized page (2,000 paragraphs, about 180 KB):
// plain text, and URL-decoding of every link; and on 1 MB of tags and
// remarks that never end, which must take linear time like any page.
#include <benchmark/benchmark.h>

#include <string>

#include "uHtml.h"

namespace {

const UnicodeString& Page() {
  static UnicodeString page = [] {
    UnicodeString s = u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                      u"<title>Výpis</title></head><body>";
    for (int i = 0; i < 2000; ++i)
      s += u"<p class=\"row\">Platba &ndash; faktura <b>2024/" + IntToStr(i) +
           u"</b> <a href=\"https://example.invalid/a%20b?id=" + IntToStr(i) + u"\">detail</a></p>\r\n";
    return s + u"</body></html>";
  }();
  return page;
}

void BM_HTML2Text(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CFxHTML::HTML2Text(Page()).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Page().size() * 2));
}
BENCHMARK(BM_HTML2Text)->Unit(benchmark::kMillisecond);

void BM_HTTPDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CFxHTML::HTTPDecode(Page()).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Page().size() * 2));
}
BENCHMARK(BM_HTTPDecode)->Unit(benchmark::kMillisecond);

// About a million characters: "<a " without ">", then an unterminated
// remark and script.
const UnicodeString& Unterminated() {
  static UnicodeString text = [] {
    UnicodeString s;
    for (int i = 0; i < 300000; ++i) s += u"<a ";
    s += u"<script x ";
    for (int i = 0; i < 20000; ++i) s += u"<!-- x ";
    return s + u"<!--" + UnicodeString(10000, u'x');
  }();
  return text;
}

// One helper over the unterminated text.
template <UnicodeString (*F)(const UnicodeString&)>
void BM_Unterminated(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(F(Unterminated()).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Unterminated().size() * 2));
}
BENCHMARK(BM_Unterminated<CFxHTML::HTML2Text>)->Name("BM_HTML2TextUnterminated")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unterminated<CFxHTML::GetMetaCharset>)->Name("BM_GetMetaCharsetUnterminated")->Unit(benchmark::kMillisecond);

}  // namespace
