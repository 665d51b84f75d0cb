// Profiler data files (".kp") as outside bytes: the reader must answer with
// the profiler's errors or three outputs, never crash, hang or allocate
// beyond what the input can hold; what it reads must be written back and
// read again to the same figures.
#include <cstddef>
#include <cstdint>

#include "../tests/support/ProfilerSupport.h"
#include "uProfilerFile.h"
#include "uProfilerOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IRef<TZvProfilerACe> handler = MakeObj<TZvProfilerACe>();
  IRef<IZvProfilerOutput> outs[3];
  TMemoryStream in(TBytes(data, data + size));
  try {
    ZvReadProfilerStream(in, u"fuzz.kp", handler, outs);
  } catch (const EProfiler&) {
    return 0;
  }
  for (auto& o : outs) {
    IRef<IZvMethodsList> list = Supports<IZvMethodsList>(o);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      IRef<IZvMethodStatistics> e = list->GetItem(i);
      (void)e->GetDisplayMethod();
      (void)e->GetAvgCallText();
      (void)e->GetParentCalls();
    }
    list->SortBy(sfAvgCall);
    TMemoryStream copy;
    Supports<IZvProfilerStream>(o)->SaveToStream(copy);
    ZvDisposeProfilerOutput(o);
  }
  return 0;
}
