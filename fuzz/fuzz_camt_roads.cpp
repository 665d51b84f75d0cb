// camt.053 statement files read on every road a long statement may take,
// against the plain one: the whole document through expat on one thread.
// The same bytes are read again in parts of one and of two entries, with
// the parts' own reading (the entries straight from their bytes where they
// can be, without expat where a part is plain), the same with every entry
// read by a tree, with the
// parser on a second thread handing the entries over, and in parts on one
// processor, where the file comes through a window of a page a chunk; the
// answer is also taken as the host takes it, written in place from the rows
// the parts packed. Each road must answer the plain road's answer to the byte, or refuse with the
// plain road's class and text; the first difference stops the run. The
// first byte chooses the bank and the encoding setting (and its top bit
// whether leading zeros are trimmed from the symbols); the rest is the
// file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzCamtInput.h"
#include "FuzzSupport.h"
#include "OneProcessor.h"
#include "UnitInit.h"
#include "iHBD.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uSEPAStatementImport.h"

namespace {

// How one road read the file: the host's answer, or what was raised. With
// AInPlace the answer is the host's form of it, counted from the rows as
// the parts packed them and written in place in blocks on several threads.
std::string ReadOnce(const THBDParamsPtr& ASettings, const THBDParamsPtr& AExtra, bool AInPlace = false) {
  try {
    auto statement = std::make_unique<TZvHBDBankStatement>();
    if (!CFxSEPAStatementImport::ReceiveBankStatement(*statement, *ASettings, *AExtra)) return "refused";
    if (AInPlace) {
      const TZvHBDStatementAnswer answer(std::move(statement), TZvHBDAnswerBlocking{4096, 0});
      std::string bytes(answer.Size(), '\0');
      bytes.resize(answer.CopyTo(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
      return "answer:" + bytes;
    }
    TBytes answer;
    HBDWriteStatementAnswer(statement.get(), answer);
    return "answer:" + std::string(answer.begin(), answer.end());
  } catch (const Exception& e) {
    return "raised " + StringToUTF8(e.ClassName() + u": " + e.Message());
  } catch (const std::exception& e) {
    return std::string("raised ") + e.what();
  }
}

// The road's settings, the previous ones given back on every way out.
struct TRoad {
  TRoad(uint64_t AThreadedFrom, size_t APartEntries)
      : ThreadedFrom(CFxSEPAStatementImport::SetThreadedFrom(AThreadedFrom)),
        PartEntries(CFxSEPAStatementImport::SetPartEntries(APartEntries)) {}
  ~TRoad() {
    CFxSEPAStatementImport::SetThreadedFrom(ThreadedFrom);
    CFxSEPAStatementImport::SetPartEntries(PartEntries);
  }
  TRoad(const TRoad&) = delete;
  TRoad& operator=(const TRoad&) = delete;
  uint64_t ThreadedFrom;
  size_t PartEntries;
};

void Differs(const char* ARoad, const std::string& APlain, const std::string& AOther) {
  std::fprintf(stderr, "road %s differs from the plain road\nplain: %.400s\n%s: %.400s\n", ARoad, APlain.c_str(), ARoad,
               AOther.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size == 0) return 0;
  const TFuzzCamtInput input("camt_roads", data, size);
  const THBDParamsPtr &settings = input.Settings, &extra = input.Extra;
  HBDSetParamBool(*settings, HBDKey::TrimZeros, (data[0] & 0x80) != 0);

  std::string plain;
  {
    const TRoad road(UINT64_MAX, SIZE_MAX);
    plain = ReadOnce(settings, extra);
  }
  for (const size_t entries : {size_t(1), size_t(2)}) {
    const TRoad road(0, entries);
    const std::string parts = ReadOnce(settings, extra);
    if (parts != plain) Differs(entries == 1 ? "parts of one entry" : "parts of two entries", plain, parts);
  }
  {
    // The parts' tree road, where the bytes road would take the entries.
    const TRoad road(0, 2);
    const bool fromBytes = CFxSEPAStatementImport::SetEntriesFromBytes(false);
    const std::string trees = ReadOnce(settings, extra);
    CFxSEPAStatementImport::SetEntriesFromBytes(fromBytes);
    if (trees != plain) Differs("parts of two entries, each read by a tree", plain, trees);
  }
  {
    const TRoad road(0, 1);
    const std::string inPlace = ReadOnce(settings, extra, true);
    if (inPlace != plain) Differs("parts of one entry answered in place", plain, inPlace);
  }
  {
    const TRoad road(0, SIZE_MAX);
    const std::string handed = ReadOnce(settings, extra);
    if (handed != plain) Differs("parser on a second thread", plain, handed);
  }
  // On one processor the parts' file comes through a window of a page a
  // chunk, the look reading the parts itself two pages ahead.
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  std::string windowed;
  bool bound;
  {
    const TZvOnOneProcessor one;
    bound = one.Bound();
    if (bound) {
      const auto window = CFxSEPAStatementImport::SetPartsWindow(page, 2 * page);
      {
        const TRoad road(0, 1);
        windowed = ReadOnce(settings, extra);
      }
      CFxSEPAStatementImport::SetPartsWindow(window.first, window.second);
    }
  }
  if (bound && windowed != plain) Differs("parts through a window on one processor", plain, windowed);
  return 0;
}
