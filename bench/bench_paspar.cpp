// The script parser: reading a generated unit of 10,000 lines (300
// routines, 50 classes; lines/s), the completion query over a tree of some
// 20,000 entities with an empty filter and with "Ab" (calls/s), and the
// parameter hint asked again on the same line (answered from the last query);
// units of 50,000 and 500,000 sibling declarations.
#include <benchmark/benchmark.h>

#include "StringList.h"
#include "uISParser.h"

namespace {

// 50 classes of 10 members, 300 routines of 3 parameters and 60 locals, and
// plain variables, constants and types up to 10,000 lines.
void GeneratedUnit(TStringList& AOut) {
  AOut.Add(u"unit Generated;");
  AOut.Add(u"interface");
  AOut.Add(u"uses Classes, SysUtils;");
  AOut.Add(u"type");
  for (int c = 0; c < 50; ++c) {
    AOut.Add(u"  TClass" + IntToStr(c) + u" = class(TClass" + IntToStr(c + 1) + u")");
    for (int m = 0; m < 5; ++m) AOut.Add(u"    procedure Method" + IntToStr(m) + u"(A, B: Integer; const S: string);");
    for (int m = 0; m < 5; ++m) AOut.Add(u"    property Prop" + IntToStr(m) + u": Integer read FProp write FProp;");
    AOut.Add(u"  end;");
  }
  AOut.Add(u"implementation");
  for (int r = 0; r < 300; ++r) {
    AOut.Add(u"function Routine" + IntToStr(r) + u"(Abc, Bcd: Integer; const Txt: string): Boolean;");
    AOut.Add(u"var");
    for (int l = 0; l < 20; ++l)
      AOut.Add(u"  Local" + IntToStr(l) + u", AbLocal" + IntToStr(l) + u", CdLocal" + IntToStr(l) + u": Integer;");
    AOut.Add(u"begin");
    AOut.Add(u"  if Abc > Bcd then begin Result := True; end else Result := False;");
    AOut.Add(u"  case Abc of 1: Local0 := 2; end;");
    AOut.Add(u"end;");
  }
  for (int v = 0; AOut.Count() < 9999; ++v) AOut.Add(u"var AbVar" + IntToStr(v) + u": TClass" + IntToStr(v % 50) + u";");
  AOut.Add(u"end.");
}

void BM_ParseUnit(benchmark::State& state) {
  TStringList unit;
  GeneratedUnit(unit);
  for (auto _ : state) {
    TQxPasPar parser;
    parser.Parse(&unit, u"-loc-", true);
    benchmark::DoNotOptimize(parser.RootEntity()->ChildCount());
  }
  state.SetItemsProcessed(state.iterations() * unit.Count());
  state.SetLabel("lines/s");
}
BENCHMARK(BM_ParseUnit)->Unit(benchmark::kMillisecond);

// A unit of 500,000 sibling declarations ("var V<n>: Integer;"), each
// looked for among its siblings by name as it is declared (lines/s).
void BM_ParseSiblings(benchmark::State& state) {
  TStringList unit;
  unit.Add(u"unit Siblings;");
  unit.Add(u"interface");
  for (int v = 0; v < state.range(0); ++v) unit.Add(u"var V" + IntToStr(v) + u": Integer;");
  unit.Add(u"implementation");
  unit.Add(u"end.");
  for (auto _ : state) {
    TQxPasPar parser;
    parser.Parse(&unit, u"-loc-", true);
    benchmark::DoNotOptimize(parser.RootEntity()->ChildCount());
  }
  state.SetItemsProcessed(state.iterations() * unit.Count());
}
BENCHMARK(BM_ParseSiblings)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TBigTree {
  TBigTree() {
    GeneratedUnit(Unit);
    Parser.Parse(&Unit, u"-loc-", true);
    int n = 0;
    std::function<void(TQxParEntity*)> count = [&](TQxParEntity* e) {
      n += e->ChildCount();
      for (int i = 0; i < e->ChildCount(); ++i) count(e->Child(i));
    };
    count(Parser.RootEntity());
    Entities = n;
  }
  TStringList Unit;
  TQxPasPar Parser;
  int Entities = 0;
};

TBigTree& BigTree() {
  static TBigTree tree;
  return tree;
}

void BM_Completion(benchmark::State& state, const char16_t* AFilter) {
  TBigTree& t = BigTree();
  TStringList list;
  for (auto _ : state) {
    t.Parser.CorrrectCompletion(AFilter, {}, {}, u"-loc-", 5000, true, &list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["entities"] = t.Entities;
  state.counters["listed"] = list.Count();
}
BENCHMARK_CAPTURE(BM_Completion, EmptyFilter, u"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Completion, FilterAb, u"Ab")->Unit(benchmark::kMillisecond);

void BM_CompletionOfMembers(benchmark::State& state) {
  TBigTree& t = BigTree();
  TStringList list;
  for (auto _ : state) {
    t.Parser.CorrrectCompletion({}, u"AbVar7", {}, u"-loc-", 9000, true, &list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["listed"] = list.Count();
}
BENCHMARK(BM_CompletionOfMembers)->Unit(benchmark::kMillisecond);

void BM_ParameterHintRepeated(benchmark::State& state) {
  TBigTree& t = BigTree();
  for (auto _ : state) benchmark::DoNotOptimize(t.Parser.GetParameters(u"Routine250", 9000));
}
BENCHMARK(BM_ParameterHintRepeated);

}  // namespace
