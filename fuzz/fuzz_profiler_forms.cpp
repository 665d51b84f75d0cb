// The profiler's versioned forms and its recording as outside bytes: the
// first byte picks the method-data form, the call-data form or a recording
// replayed by a data store (three scopes registered, so some method IDs
// resolve). Errors must come as the profiler's or the stream's exceptions;
// nothing may crash, hang or allocate beyond the input.
#include <cstddef>
#include <cstdint>

#include "../tests/support/ProfilerSupport.h"
#include "uProfilerMathodCallData.h"

namespace {

class TFuzzCountingOutput : public TInterfacedObject, public virtual IZvProfilerOutputExport {
 public:
  void Init(int64_t) override {}
  int64_t GetPerformanceFrequency() override { return 1; }
  void EnterProc(const IRef<IZvProfilerMathodCallData>& C, int64_t, const IRef<IZvMethodData>& M) override {
    if (M) (void)M->GetText();
    (void)C->GetHash(ogbArea);
  }
  void ExitProc(const IRef<IZvProfilerMathodCallData>&, int64_t, const IRef<IZvMethodData>&, uint32_t) override {}
  void Finish() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TBytes rest(data + 1, data + size);
  try {
    switch (data[0] % 3) {
      case 0: {
        TMemoryStream s(rest);
        MakeObj<TZvProfilerDataStore::TZvMethodData>()->LoadFromStream(s);
        break;
      }
      case 1: {
        TMemoryStream s(rest);
        MakeObj<TZvProfilerMathodCallData>()->LoadFromStream(s);
        break;
      }
      default: {
        auto store = MakeObj<TProfilerMemoryStore>();
        store->Init();
        store->PrepareStream();
        store->GetMethodID(u"BO", u"X", u"Y", 1);
        store->GetMethodID(u"PA", u"X", u"Y", 2);
        store->GetMethodID(u"E", u"Exception", u"HookedRaiseException", 3);
        store->Stream->WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
        store->ExportStatistics(MakeObj<TFuzzCountingOutput>(), ogbAreaClassMethod);
        store->Dispose();
        break;
      }
    }
  } catch (const EProfiler&) {
  } catch (const EReadError&) {
  }
  return 0;
}
