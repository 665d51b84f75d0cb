// Arbitrary bytes as backend frames: into every row-buffer class, through
// the command and message registries, and as action items and results.
// Every outcome is a loaded buffer or object, or one of the framework's
// errors; never a crash, a read out of bounds or an allocation the frame
// cannot back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Backend.Db.Types.h"
#include "Backend.Types.h"
#include "UnitInit.h"
#include "uTCPFrames.h"

namespace {
template <class B>
void Load(const uint8_t* data, size_t size) {
  auto r = TZvMemoryTCPReader::FromBytes(data, size);
  B b;
  try {
    r->BeginRead();
    b.NetLoad(*r);
    // What was loaded reads and writes again.
    auto pipe = TZvMemoryPipe::New();
    pipe.Writer->BeginWrite();
    b.NetSaveS(*pipe.Writer);
    (void)b.Text(false);
  } catch (const Exception&) {
  }
}
// Reads a record from the frame and writes it again.
template <class R>
void RoundTrip(const uint8_t* data, size_t size) {
  try {
    auto r = TZvMemoryTCPReader::FromBytes(data, size);
    r->BeginRead();
    R record;
    record.Deserialize(IRef<IZvTCPReader>(r));
    auto pipe = TZvMemoryPipe::New();
    pipe.Writer->BeginWrite();
    record.Serialize(pipe.Writer);
  } catch (const Exception&) {
  }
}
// A filled multi-row buffer that the frame is loaded into: a failed load
// must leave its structure and rows exactly as they were.
void LoadIntoFilled(const uint8_t* data, size_t size) {
  TZvMultiRowsBuffer b;
  auto& s = b.Structure();
  s.BeginUpdate();
  s.AddNewField()->Init(u"N", dtInteger, 0);
  s.AddNewField()->Init(u"B", dtVarBytes, 0);
  s.CalculateRecordSize();
  s.EndUpdate();
  for (int i = 0; i < 3; ++i) {
    b.NewRow();
    b.SetIntData(0, i);
    b.SetBlobData(1, TBytes(static_cast<size_t>(i), static_cast<uint8_t>(i)));
  }
  auto all = [&] {
    UnicodeString t = b.Structure().Text();
    b.Each([&](TZvCustomRowBuffer& r) { t += u"|" + r.Text(false); });
    return t;
  };
  const UnicodeString before = all();
  const int32_t rows = b.RowCount();
  try {
    auto r = TZvMemoryTCPReader::FromBytes(data, size);
    r->BeginRead();
    b.NetLoad(*r);
  } catch (const Exception&) {
    if (b.RowCount() != rows || all() != before) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  Load<TZvRowBuffer>(data, size);
  Load<TZvInputRowBuffer>(data, size);
  Load<TZvMultiRowsBuffer>(data, size);
  LoadIntoFilled(data, size);
  Load<TZvBatchRowsBuffer>(data, size);
  try {
    auto r = TZvMemoryTCPReader::FromBytes(data, size);
    r->BeginRead();
    IRef<ICmd> c = TCmd::DeserializeFrom(IRef<IZvTCPReader>(r));
    auto pipe = TZvMemoryPipe::New();
    pipe.Writer->BeginWrite();
    TCmd::SerializeTo(pipe.Writer, c);
  } catch (const Exception&) {
  }
  try {
    auto r = TZvMemoryTCPReader::FromBytes(data, size);
    r->BeginRead();
    IRef<IMsg> m = TMsg::DeserializeFrom(IRef<IZvTCPReader>(r));
    (void)m->NewEnv()->Apply(u"Value");
  } catch (const Exception&) {
  }
  // Action items and results as the action commands and replies carry them.
  RoundTrip<TActionItem>(data, size);
  RoundTrip<TActionResult>(data, size);
  return 0;
}
