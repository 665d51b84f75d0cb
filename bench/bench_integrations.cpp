// The search panel's binary search over 1,000,000 sorted items (µs per
// search, and the item texts it asked for: at most log2 n + a few), and a
// section file of about 1 MB loaded and saved whole (ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "Forms.h"
#include "uZvSearchPanel.h"
#include "uZvSectionFile.h"

namespace {

// Times a panel that pulls its item texts through callbacks, and a section file that is loaded,
// changed and saved in a temporary folder. Both build their input before the timed loop. ItemText
// pads to seven digits so that text order equals index order for the million items, as a binary
// search needs: 42 gives k0000042, which sorts before k0000100.
UnicodeString ItemText(int I) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "k%07d", I);
  return U16(buf);
}

void BM_SearchPanelMillionItems(benchmark::State& state) {
  const int n = 1000000;
  std::vector<UnicodeString> items;
  items.reserve(n);
  for (int i = 0; i < n; ++i) items.push_back(ItemText(i));
  TForm form(nullptr);
  auto* panel = new TZvSearchPanel(&form);
  panel->SetParent(&form);
  int64_t asked = 0;
  panel->OnGetItemsCount = [&](TObject*, int& R) { R = n; };
  panel->OnGetItemData = [&](TObject*, int I, UnicodeString& R) {
    ++asked;
    R = items[static_cast<size_t>(I)];
  };
  int target = 0, searches = 0;
  for (auto _ : state) {
    // The step 102947 shares no factor with 1000000, so the targets visit every index once before
    // any repeats: 102947, 205894 and so on.
    target = (target + 7919 * 13) % n;
    panel->ClearBuffer();
    panel->SetActualBuffer(items[static_cast<size_t>(target)]);
    panel->SearchBuffer();
    if (panel->ActiveItem() != target) state.SkipWithError("wrong item");
    ++searches;
  }
  state.counters["asked_per_search"] = static_cast<double>(asked) / std::max(searches, 1);
}
BENCHMARK(BM_SearchPanelMillionItems)->Unit(benchmark::kMicrosecond);

void BM_SectionFileOneMegabyte(benchmark::State& state) {
  TTempFolder dir("bench-sections");
  std::string name = dir.Path() + "big.txt";
  {
    // The inner block destroys the writing object before the file is measured and opened again.
    TZvSectionFile f(U16(name));
    for (int s = 0; s < 1000; ++s) {
      TStringList lines;
      for (int k = 0; k < 40; ++k) lines.Add(u"key" + IntToStr(k) + u"=value of the line " + IntToStr(s * 40 + k));
      f.WriteSection(u"section" + IntToStr(s), lines);
    }
    f.UpdateFile();
  }
  state.counters["bytes"] = static_cast<double>(ReadFile(name).size());
  for (auto _ : state) {
    TZvSectionFile f(U16(name));
    // From the second iteration on the key already holds this value.
    f.WriteValue(u"section999", u"key0", u"changed");
    f.UpdateFile();
  }
}
BENCHMARK(BM_SectionFileOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
