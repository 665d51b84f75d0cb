// Method texts of recorded calls, as a loaded profiler file brings them,
// shown by the detail forms of the persist-action, application-server and
// TCP areas on a shown form. The first byte picks the form (its low bits)
// and whether the rest is UTF-8 or raw UTF-16 units (FuzzTextAfterFirstByte);
// the class text names no stored class. A text either shows or raises the
// hexadecimal conversion's error; the dump has a row for every 24 bytes and
// is hidden for none.
#include <cstddef>
#include <cstdint>

#include "FuzzForms.h"
#include "FuzzSupport.h"
#include "iAppContext.h"
#include "iProfilerMethodStatistics.h"
#include "iProfilerOutput.h"
#include "iZRLBuffers.h"
#include "rProfilerPSAWrapper.h"
#include "rProfilerSRVWrapper.h"
#include "rProfilerTCPWrapper.h"
#include "uAppContext.h"
#include "uProfilerACe.h"
#include "uProfilerDataDecoder.h"
#include "uProfilerMathodCallData.h"
#include "uProfilerOutput.h"
#include "uZvPanel.h"
#include "uZvStringGrid.h"

namespace {

struct TFuzzDetails {
  TForm* Host = FuzzShownForm(612, 223);
  IRef<IZvApplicationContext> Context = MakeObj<TZvApplicationContext>(nullptr);
  IRef<TZvProfilerACe> Ace = MakeObj<TZvProfilerACe>();
  IRef<IZvProfilerOutput> Output;
  TZvProfilerAreaForm* Forms[3] = {};
  const UnicodeString Codes[3] = {u"PA", u"SRV", u"TCP"};

  TFuzzDetails() {
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(IZvProfilerACe::IID, Ace);
    ZvQueryExtension<IZvProfilerACe>(Context);
    Output = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(Ace));
    Output->Init(1000);
    IRef<IZvProfilerAreaFrame> areas[3] = {MakeObj<TZvProfilerAreaPSA>(), MakeObj<TZvProfilerAreaAppServer>(),
                                           MakeObj<TZvProfilerAreaTCP>()};
    for (int i = 0; i < 3; ++i) {
      Forms[i] = dynamic_cast<TZvProfilerAreaForm*>(areas[i]->CreateForm(Host));
      Forms[i]->SetDockTo(Host);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  static TFuzzDetails* fuzz = new TFuzzDetails();
  const int which = (data[0] & 0x7F) % 3;
  const UnicodeString method = FuzzTextAfterFirstByte(data, size);
  IRef<IZvMethodStatistics> stats = Supports<IZvProfilerOutputExportStatistics>(fuzz->Output)->NewMethodStatistics(
      MakeObj<TZvProfilerMathodCallData>(fuzz->Codes[which], u"X", method, 1), ogbAreaClassMethod);
  bool raised = false;
  try {
    fuzz->Forms[which]->UpdateData(stats);
  } catch (const ZRLBuffer::EHexadecimalConversion&) {
    raised = true;
  }
  ZvPump();
  if (which == 2 && !raised) {
    auto* tcp = static_cast<TZvProfilerTCPAreaForm*>(fuzz->Forms[2]);
    IRef<IZvTCPMethodDecoder> decoder = MakeObj<TZvTCPMethodDecoder>();
    TBytes bytes;
    if (decoder->Decode(method)) ZRLBuffer::HexToBin(decoder->GetData(), bytes);
    const size_t n = bytes.size();
    if (tcp->pnBottom->Visible() != (n > 0)) __builtin_trap();
    if (n > 0 && static_cast<size_t>(tcp->grdData->RowCount()) != (n + 23) / 24) __builtin_trap();
  }
  return 0;
}
