// Barcode symbols of the report engine: encoding alone, and encoding with
// drawing into a cairo image with the pinned fonts (symbols per second),
// for EAN-13, Code 128 of 40 characters, GS1-128 of 30 and a QR symbol of
// 100 characters.
#include <benchmark/benchmark.h>

#include <memory>

#include "Barcode.h"
#include "PictureFonts.h"
#include "VclGraphics.h"
#include "uQuricol.h"

namespace {

// Times barcode work in two pairs: linear symbols taken from a shared table and set up by one
// helper, and a QR text turned into a bitmap. In each pair the first benchmark stops at the built
// result and the second also draws on a canvas. Canvases and barcode objects are made before the
// timed loop, so their construction is not measured.
struct TBenchSymbol {
  TBarcodeType Typ;
  const char16_t* Text;
};
// The benchmarks use their argument as an index here, so a new row needs both DenseRange calls
// widened from 0..2. The EAN-13 text ends in its check digit: 26 + 3 * 22 = 92, and 8 makes 100.
const TBenchSymbol kBenchSymbols[] = {
    {bcCodeEAN13, u"1234567890128"},
    {bcCode128B, u"Olvar report 128 B, forty characters ok!"},
    {bcCodeGS1_128, u"[01]95012345678903[10]AB123456"},
};

void BarcodeSetUp(TAsBarcode& b, const TBenchSymbol& s) {
  b.SetTyp(s.Typ);
  b.SetText(s.Text);
  b.SetLeft(10);
  b.SetTop(30);
  b.SetWidth(600);
  b.SetHeight(120);
  b.SetShowText(bcoBoth);
  b.SetModul(2);
}

void BM_BarcodeEncode(benchmark::State& state) {
  TAsBarcode b(nullptr);
  BarcodeSetUp(b, kBenchSymbols[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(b.BuildModuleString());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(U8(b.GetTypeName()));
}
BENCHMARK(BM_BarcodeEncode)->DenseRange(0, 2);

void BM_BarcodeDraw(benchmark::State& state) {
  TZvPictureFonts fonts;
  TZvCanvas image(640, 180, clWhite);
  TCanvas c(&image);
  TAsBarcode b(nullptr);
  BarcodeSetUp(b, kBenchSymbols[state.range(0)]);
  for (auto _ : state) b.DrawBarcode(c);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(U8(b.GetTypeName()));
}
BENCHMARK(BM_BarcodeDraw)->DenseRange(0, 2);

const UnicodeString kBenchQRText =
    u"https://olvar.example/payments/2026/12/16/order?id=85&amount=1234.56&currency=CZK&account=1234567890";

void BM_QRBitmap(benchmark::State& state) {
  for (auto _ : state) {
    // The bitmap is owned here and freed at the end of each round, so its release is part of the
    // measured time.
    std::unique_ptr<TBitmap> b(CFxQuricol::GetBitmapImage(kBenchQRText, 0, 10, QualityLow));
    benchmark::DoNotOptimize(b->Width());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QRBitmap);

void BM_QRDraw(benchmark::State& state) {
  TZvCanvas image(400, 400, clWhite);
  TCanvas c(&image);
  for (auto _ : state) {
    std::unique_ptr<TBitmap> b(CFxQuricol::GetBitmapImage(kBenchQRText, 0, 10, QualityLow));
    c.Draw(0, 0, *b);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QRDraw);

}  // namespace
