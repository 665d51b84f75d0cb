// The report-layout editor: a full paint of the design surface of a report
// with 20 bands and 300 labels at zoom 100 and 200 (ms a frame), one mouse
// move while 50 selected labels are dragged (µs a move, XOR frames drawn on
// a screen picture), and saving and loading that layout (ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "PictureCompare.h"
#include "QRCtrls.h"
#include "QREditor.h"
#include "QuickRpt.h"
#include "uZRLMemoryStream.h"

namespace {

constexpr int kBands = 20;
constexpr int kLabelsPerBand = 15;

// The design surface that the benchmarks share. Only Form is held by a smart pointer; the editor
// is created with the form as owner, the report with the editor, and the bands and labels with the
// report, so the raw pointers are not to be used once Form is gone.
struct TSurface {
  std::unique_ptr<TForm> Form;
  TCustomEditor* Editor = nullptr;
  TQuickRep* Rep = nullptr;
  std::vector<TQRLabel*> Labels;

  explicit TSurface(int AZoom = 100) {
    QREditorInitialization();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName(u"BenchForm");
    Form->SetBounds(0, 0, 1800, 2400);
    Editor = new TCustomEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 0, 1800, 2400);
    Rep = new TQuickRep(Editor);
    Rep->SetName(u"Report");
    Rep->SetParent(Editor);
    Rep->Page()->SetUnits(TQRUnit::Pixels);
    Rep->Page()->SetPaperSize(TQRPaperSize::Custom);
    Rep->Page()->SetWidth(794);
    Rep->Page()->SetLength(1123);
    Rep->SetUnits(TQRUnit::MM);
    Rep->SnapToGrid = false;
    for (int b = 0; b < kBands; ++b) {
      auto* band = new TQRBand(Rep);
      band->SetParent(Rep);
      band->SetBandType(b == 0 ? rbTitle : rbDetail);
      band->SetHeight(48);
      for (int i = 0; i < kLabelsPerBand; ++i) {
        auto* l = new TQRLabel(Rep);
        l->SetParent(band);
        l->SetAutoSize(false);
        // Labels are 44 wide at a step of 48, which leaves gaps of 4; the last starts at 4 + 14 *
        // 48 = 676 and ends at 720, inside the page width of 794.
        l->SetBounds(4 + i * 48, 6, 44, 18);
        l->SetCaption(u"Pole " + IntToStr(i));
        Labels.push_back(l);
      }
    }
    // Set after the layout, so every zoom starts from the same bounds.
    Rep->SetZoom(AZoom);
    Editor->SetMainControl(Rep);
    Editor->SetEditing(true);
    Form->Show();
  }
};

void BM_PaintDesignSurface(benchmark::State& state) {
  TZvPictureFonts fonts;
  TSurface s(static_cast<int>(state.range(0)));
  // The editor's bounds do not depend on the zoom argument, so both runs paint into a picture of
  // equal size.
  TZvCanvas canvas(s.Editor->Width(), s.Editor->Height());
  for (auto _ : state) ZvPaintControl(s.Editor, canvas);
}
BENCHMARK(BM_PaintDesignSurface)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DragFiftySelected(benchmark::State& state) {
  TZvPictureFonts fonts;
  TSurface s;
  TZvCanvas screen(s.Editor->Width(), s.Editor->Height());
  ZvPaintControl(s.Editor, screen);
  ZvSetPaintTarget(&screen, s.Editor->ClientToScreen(TPoint{0, 0}));
  // Every sixth label up to index 294 of 300 spreads the selection over all bands. The flag is
  // false only for the first, which starts the selection the others join.
  for (int i = 0; i < 50; ++i) s.Editor->Select(s.Labels[i * 6], i > 0);
  s.Editor->StartMove(TPoint{100, 100});
  int step = 0;
  for (auto _ : state) {
    ++step;
    // Consecutive positions always differ, so no move is an idle one; the path repeats after 200
    // steps.
    s.Editor->MoveTo(TPoint{100 + step % 40, 100 + step % 25});
  }
  // Ends at the point where the drag began, then detaches the paint target before screen is
  // destroyed.
  s.Editor->EndMove(TPoint{100, 100});
  ZvSetPaintTarget(nullptr);
}
BENCHMARK(BM_DragFiftySelected)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadLayout(benchmark::State& state) {
  TSurface s;
  for (auto _ : state) {
    TZRLMemoryStream m;
    s.Editor->SaveToStream(&m);
    // Loads what was just saved, so each pass saves the layout the previous pass loaded.
    s.Editor->LoadFromStream(&m);
    state.counters["bytes"] = static_cast<double>(m.Size());
  }
}
BENCHMARK(BM_SaveAndLoadLayout)->Unit(benchmark::kMillisecond);

}  // namespace
