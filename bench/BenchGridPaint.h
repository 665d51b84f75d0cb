// The full-paint measurement the grid benchmarks share: one 1920 x 1080
// client painted whole per iteration, into the recording canvas (argument 0)
// or a cairo image (argument 1).
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "PictureFonts.h"

inline void ZvBenchFullPaint(benchmark::State& state, TWinControl* AGrid) {
  TZvPictureFonts fonts;
  std::unique_ptr<TZvCanvas> canvas =
      state.range(0) ? std::make_unique<TZvCanvas>(1920, 1080) : std::make_unique<TZvRecordingCanvas>(1920, 1080);
  ZvSetPaintTarget(canvas.get(), AGrid->ClientToScreen(TPoint{0, 0}));
  for (auto _ : state) {
    if (auto* r = dynamic_cast<TZvRecordingCanvas*>(canvas.get())) r->Calls.clear();
    AGrid->Invalidate();
    AGrid->Update();
  }
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
