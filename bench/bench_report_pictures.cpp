// Pictures, rich text and charts of reports: 500 records each loading a
// PNG of about 200 KB from a blob (records/s), the refusal of picture bombs
// (ms and peak memory), 50 pages of rich text laid
// out and printed (ms a page), into the metafile destination of a virtual
// 96-dpi printer; and a chart of 5 series of 1,000 points rendered at 600
// pixels an inch.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>

#include "QRCtrls.h"
#include "ReportBench.h"
#include "StringList.h"
#include "iZCLGraphic.h"
#include "uZCLChart.h"

namespace {

// A noisy picture (so PNG cannot squeeze it much) as PNG bytes.
TBytes NoisyPng(int AWidth, int AHeight) {
  TBitmap b(AWidth, AHeight);
  uint32_t seed = 12345;
  for (int y = 0; y < AHeight; ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < AWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = (seed >> 8) & 0xFFFFFF;
    }
  }
  TMemoryStream s;
  TPicture::FindFormat(u"png")->Save(s, b);
  return s.Bytes();
}

void BM_BlobPictures(benchmark::State& state) {
  constexpr int kRecords = 500;
  TBenchReportBase report;
  report.Data->FieldDefs().Add(u"PHOTO", ftBlob);
  report.Data->Open();
  const TBytes png = NoisyPng(260, 260);  // about 200 KB
  for (int i = 0; i < kRecords; ++i) {
    report.Data->Append();
    report.Data->FieldByName(u"A")->SetAsInteger(i);
    static_cast<TBlobField*>(report.Data->FieldByName(u"PHOTO"))->SetAsBytes(png);
    report.Data->Post();
  }
  report.Rep->SetDataSet(report.Data);
  TQRBand* detail = report.Band(rbDetail, 20);
  auto* image = new TQRDBMultiFormatImage(report.Form.get());
  image->SetParent(detail);
  image->Size()->SetUnits(TQRUnit::MM);
  image->Size()->SetLeft(5);
  image->Size()->SetWidth(18);
  image->Size()->SetHeight(18);
  image->SetStretch(true);
  image->SetDataSet(report.Data);
  image->SetDataField(u"PHOTO");
  for (auto _ : state) report.Run();
  state.counters["png bytes"] = double(png.size());
  state.counters["records/s"] = benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlobPictures)->Unit(benchmark::kMillisecond);

// The refusal of a few bytes claiming 16384 x 16384 pixels (the PNG with
// one row of data, the JPEG that ends after its first blocks), and the GIF
// of 35 bytes whose 8191 x 8191 screen holds one pixel (read as that
// pixel), with the process's peak resident memory afterwards.
void BM_PictureBombs(benchmark::State& state) {
  static const char* kSeeds[] = {"png_huge_header", "jpeg_huge_header", "gif_huge_screen"};
  static const char16_t* kFormats[] = {u"png", u"jpg", nullptr};  // the GIF by the stored-picture path
  const size_t which = size_t(state.range(0));
  std::ifstream f(std::string(OLVAR_SOURCE_DIR) + "/fuzz/corpus/graphics/" + kSeeds[which], std::ios::binary);
  const TBytes bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const TZvPictureFormat* format = kFormats[which] ? TPicture::FindFormat(kFormats[which]) : nullptr;
  int defused = 0;
  for (auto _ : state) {
    TMemoryStream s(bytes);
    TBitmap b;
    try {
      if (format) {
        format->Load(s, b);
      } else {
        std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(&s, true));
        if (g) g->AssignToBitmap(b);
      }
      defused += int64_t{b.Width()} * b.Height() <= 1;
    } catch (const EInvalidGraphic&) {
      ++defused;
    }
  }
  if (defused != int(state.iterations())) state.SkipWithError("a bomb was read");
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_MB"] = double(u.ru_maxrss) / 1024;
  state.SetLabel(kSeeds[which]);
}
BENCHMARK(BM_PictureBombs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RichTextPages(benchmark::State& state) {
  TBenchReportBase report;
  report.Data->Open();
  report.Data->AppendRecord({Variant(1), Variant(u"x")});
  report.Rep->SetDataSet(report.Data);
  TQRBand* detail = report.Band(rbDetail, 10);
  auto* rich = new TQRDBRichText(report.Form.get());
  rich->SetParent(detail);
  rich->Size()->SetUnits(TQRUnit::MM);
  rich->Size()->SetLeft(5);
  rich->Size()->SetWidth(180);
  rich->Size()->SetHeight(10);
  rich->SetAutoStretch(true);
  UnicodeString rtf = u"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                      u"{\\colortbl ;\\red200\\green0\\blue0;}";
  for (int i = 0; i < 3250; ++i)
    rtf += u"\\f0\\fs20 Platba \\b " + IntToStr(i) + u"\\b0  za fakturu \\i 2026/117\\i0 , \\cf1 splatn\\'e1\\cf0  "
           u"k patn\\'e1ct\\'e9mu dni, \\f1 z\\'fa\\u269?tov\\'e1no.\\par ";
  rich->Lines()->SetText(rtf + u"}");
  int pages = 0;
  for (auto _ : state) pages = report.Run();
  state.counters["pages"] = pages;
  state.counters["ms/page"] =
      benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RichTextPages)->Unit(benchmark::kMillisecond);

void BM_ChartAt600Ppi(benchmark::State& state) {
  TBenchReportBase report;  // the units and the fonts
  TZCLChart chart(nullptr);
  chart.TitleText = u"Obraty";
  for (int s = 0; s < 5; ++s) {
    TZCLChartSeries* series = chart.AddSeries(s < 3 ? skBar : skFastLine);
    series->Title = u"Řada " + IntToStr(s);
    series->MarksVisible = false;
    for (int i = 0; i < 1000; ++i) series->Add((i * 37 + s * 11) % 100, u"", clTeeColor);
  }
  int width = 0;
  for (auto _ : state) {
    std::unique_ptr<TBitmap> b = chart.CreateBitmap(Rect(0, 0, 640, 400), 600);
    width = b->Width();
  }
  state.counters["pixels wide"] = width;
}
BENCHMARK(BM_ChartAt600Ppi)->Unit(benchmark::kMillisecond);

}  // namespace
