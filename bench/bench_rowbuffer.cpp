// Row buffers: typed access on a 10-column row, the wire form of 100,000
// rows with a blob each through the memory channel, and a 3-item batch
// command round trip through the in-process test backend.
#include <benchmark/benchmark.h>

#include "RowBufferSupport.h"
#include "TestBackend.h"
#include "UnitInit.h"

namespace {
// Exercises row buffers at three levels: single values, whole tables sent over a memory pipe, and
// commands run by a test service. TenColumns fixes the layout, and the other functions address
// columns by their position in it, from 0 for ID to 9 for B. Reordering the list would therefore
// break every setter call below. FillRows builds the table that the save and load cases share.
void TenColumns(TZvCustomRowBuffer& b) {
  AddColumns(b, {{u"ID", dtString, 10},
                 {u"N1", dtInteger},
                 {u"N2", dtInteger},
                 {u"L", dtInt64},
                 {u"F", dtFloat},
                 {u"D", dtDateTime},
                 {u"NAME", dtString, 40},
                 {u"CODE", dtString, 8},
                 {u"N3", dtInteger},
                 {u"B", dtVarBytes}});
}

void BM_IntAccess(benchmark::State& state) {
  InitializeUnits();
  TZvRowBuffer b;
  TenColumns(b);
  int32_t i = 0;
  for (auto _ : state) {
    b.SetIntData(2, i++);
    benchmark::DoNotOptimize(b.GetIntData(2));
  }
  // A write and a read count as two items.
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_IntAccess);

void BM_StrAccess(benchmark::State& state) {
  InitializeUnits();
  TZvRowBuffer b;
  TenColumns(b);
  UnicodeString s = u"Žluťoučký kůň";
  for (auto _ : state) {
    b.SetStrData(6, s);
    benchmark::DoNotOptimize(b.GetStrData(6));
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_StrAccess);

// Adds the columns itself, so it expects a buffer that has none yet. The setters after NewRow fill
// the row just added.
void FillRows(TZvMultiRowsBuffer& m, int ARows) {
  TenColumns(m);
  m.GuessRowsCount(ARows);
  TBytes blob(64, 0xAB);
  for (int r = 0; r < ARows; ++r) {
    m.NewRow();
    m.SetStrData(0, u"0000012345");
    m.SetIntData(1, r);
    m.SetIntData(2, -r);
    // Widened before the shift: a 32-bit value would overflow from row 2048 on, as 2048 << 20 is
    // 2^31.
    m.SetIntData(3, int64_t(r) << 20);
    m.SetFloatData(4, r / 3.0);
    // The date column is set as a float: whole days, with .5 for noon.
    m.SetFloatData(5, 45000.5);
    m.SetStrData(6, u"Odběratel č. " + IntToStr(r));
    m.SetStrData(7, u"KOD");
    m.SetIntData(8, 7);
    m.SetBlobData(9, blob);
  }
}

void BM_NetSaveS(benchmark::State& state) {
  InitializeUnits();
  TZvMultiRowsBuffer m;
  FillRows(m, 100000);
  size_t bytes = 0;
  for (auto _ : state) {
    // A new pipe for each save, so GetBytesSent covers one table only; the last figure is then
    // multiplied by the iterations.
    auto pipe = TZvMemoryPipe::New();
    pipe.Writer->BeginWrite();
    m.NetSaveS(*pipe.Writer);
    pipe.Writer->Send();
    bytes = static_cast<size_t>(pipe.Writer->GetBytesSent());
  }
  state.SetItemsProcessed(100000 * state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_NetSaveS)->Unit(benchmark::kMillisecond);

void BM_NetLoad(benchmark::State& state) {
  InitializeUnits();
  TZvMultiRowsBuffer m;
  FillRows(m, 100000);
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  m.NetSaveS(*pipe.Writer);
  pipe.Writer->Send();
  TBytes wire = pipe.Wire->Bytes();
  for (auto _ : state) {
    state.PauseTiming();
    // Loading uses up the reader, so every iteration needs a new one; making it is kept out of the
    // time.
    auto r = TZvMemoryTCPReader::FromBytes(wire.data(), wire.size());
    state.ResumeTiming();
    r->BeginRead();
    // Starts empty, without a call to TenColumns; its construction and destruction fall within the
    // measured time.
    TZvMultiRowsBuffer back;
    back.NetLoad(*r);
    benchmark::DoNotOptimize(back.RowCount());
  }
  state.SetItemsProcessed(100000 * state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(wire.size()) * state.iterations());
}
BENCHMARK(BM_NetLoad)->Unit(benchmark::kMillisecond);

void BM_BatchRoundTrip(benchmark::State& state) {
  InitializeUnits();
  RegisterTestCommands();
  auto service = MakeObj<TTestBackendService>(MakeObj<TTestBackend>());
  // Made once and passed to every Execute, while the batch is rebuilt in each iteration and so is
  // part of the time.
  auto item = Maybe::Just(TSessionConnectionItem::Create(TGUID{}, false, u"", u"bench", false));
  for (auto _ : state) {
    IRef<ICmd> batch = TBatchCmd::New({TTestReplyCmd::New(u"value", Variant(1)), TNopeCmd::New(),
                                       TWithLockCmd::New(u"L", TTestReplyCmd::New(u"empty"))});
    benchmark::DoNotOptimize(service->Execute(batch, item));
  }
  // One item is a whole batch, not each of its three commands.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BatchRoundTrip);
}  // namespace
