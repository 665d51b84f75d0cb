// The code editor: painting a 5,000-line SQL text at 1920 x 1080 (the first
// screen and one scrolled to the middle), one SQL line of 200,000
// characters (at its start and scrolled to its middle), typing 100 characters into it
// with the bracket pair highlighted at every paint, and the completion
// list's request plus the drawing of its rows over 20,000 entities.
#include <benchmark/benchmark.h>

#include "Canvas.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "fISCodeCompletionForm.h"
#include "uZvListBox.h"
#include "uZvSynEdit.h"

namespace {

UnicodeString BenchSqlText(int ALines) {
  UnicodeString text;
  for (int i = 0; i < ALines; ++i) {
    if (i % 10 == 0) text += u"/* block " + IntToStr(i) + u"\r\n   goes on */\r\n";
    text += u"select A.ID, count(*), max(A.NAME) from TABLE_" + IntToStr(i) +
            u" A where (A.ID > 10 and A.NAME = 'x(y)') -- line\r\n";
  }
  return text;
}

struct TBenchEditor {
  TBenchEditor() {
    editor.SetBounds(0, 0, 1920, 1080);
    editor.SetHighlighter(&sql);
    editor.Gutter().SetShowLineNumbers(true);
    sql.SetSQLDialect(sqlInterbase6);
    editor.SetText(BenchSqlText(5000));
  }
  void Paint() {
    TCanvas c(&canvas);
    editor.PaintText(c, Rect(0, 0, 1920, 1080));
  }
  TZvSynSQLSyn sql{nullptr};
  TZvSynEdit editor{nullptr};
  TZvCanvas canvas{1920, 1080};
};

void BM_PaintFirstScreen(benchmark::State& state) {
  TBenchEditor b;
  for (auto _ : state) b.Paint();
}
BENCHMARK(BM_PaintFirstScreen)->Unit(benchmark::kMillisecond);

void BM_PaintScrolled(benchmark::State& state) {
  TBenchEditor b;
  b.editor.SetTopLine(2700);
  b.Paint();
  for (auto _ : state) b.Paint();
}
BENCHMARK(BM_PaintScrolled)->Unit(benchmark::kMillisecond);

// One generated statement on a single line: the tokens come all the way
// along it, the screen shows a window of them.
void BM_PaintLongLine(benchmark::State& state) {
  TZvSynSQLSyn sql{nullptr};
  sql.SetSQLDialect(sqlInterbase6);
  TZvSynEdit editor{nullptr};
  editor.SetBounds(0, 0, 1920, 1080);
  editor.SetHighlighter(&sql);
  UnicodeString line = u"select ";
  while (line.size() < 200000) line += u"A.NAME_" + IntToStr(static_cast<int>(line.size())) + u" || 'x(y)', ";
  editor.SetText(line);
  if (state.range(0)) editor.SetLeftChar(100000);
  TZvCanvas canvas{1920, 1080};
  for (auto _ : state) {
    TCanvas c(&canvas);
    editor.PaintText(c, Rect(0, 0, 1920, 1080));
  }
  state.counters["characters"] = static_cast<double>(line.size());
}
BENCHMARK(BM_PaintLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Type100WithBrackets(benchmark::State& state) {
  TBenchEditor b;
  const UnicodeString typed = u"and (B.X = 1) or [c] ";
  for (auto _ : state) {
    state.PauseTiming();
    b.editor.SetCaretXY(BufferCoord(30, 2500));
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) {
      b.editor.ExecuteCommand(ecChar, typed[static_cast<size_t>(i) % typed.size()], nullptr);
      b.Paint();
    }
    state.PauseTiming();
    for (int i = 0; i < 100; ++i) b.editor.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Type100WithBrackets)->Unit(benchmark::kMillisecond);

void BM_CompletionOver20000(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 800, 600);
  form.Show();
  TZvSynEdit editor(&form);
  editor.SetParent(&form);
  TZvCodeComplForm* complete = editor.CodeCompletionForm();
  TStringList lines;
  for (int i = 0; i < 20000; ++i) lines.Add(u"var Value" + IntToStr(i) + u": Integer;");
  complete->ParseSS(&lines, false, u"", true, false);
  complete->Show();
  TZvCanvas canvas(complete->ListBox()->Width(), complete->ListBox()->Height());
  for (auto _ : state) {
    complete->CorrrectCompletion(u"value1", u"", u"-loc-", 1);
    ZvPaintControl(complete->ListBox(), canvas);
  }
  state.counters["rows"] = complete->ListBox()->Count();
  complete->Hide();
}
BENCHMARK(BM_CompletionOver20000)->Unit(benchmark::kMillisecond);

}  // namespace
