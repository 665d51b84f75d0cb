// Payment-order XML from the host through the module's whole send on every
// road a large order may take, against the plain one (the rows read in one
// pass, the pain.001 text written in one block on this thread): the rows
// read in parts of one, two or five rows on several threads, the payments
// written in blocks of one, two or three rows, or growing from one to
// eight, on several threads, the
// text written in one pass going out to its file as it is made, after every
// row or every few hundred bytes. Each road
// writes into the same emptied folder and must answer as the plain road
// did: the same result, the same message, the same files with the same
// bytes (the creation time of a pain.001 message aside, which a clock tick
// may move). The first byte chooses the bank, the MultiCash version, the
// SEPA mode and the localization; the rest is the order. The first
// difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "FuzzOrderInput.h"
#include "FuzzSupport.h"
#include "UnitInit.h"
#include "iHBD.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDFiles.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uSEPADriverServices.h"

namespace {

// What a send left: its result and message, and every file of the folder.
struct TSent {
  int32_t Result = 0;
  std::string Message;
  std::map<std::string, std::string> Files;
  bool operator==(const TSent&) const = default;
};

std::string Masked(std::string AText) {
  static const std::regex created("<CreDtTm>[^<]*</CreDtTm>");
  return std::regex_replace(AText, created, "<CreDtTm/>");
}

TSent Send(TZvMultiCashDriver& ADriver, TMemoryStream& ABlob, const std::string& ADir, const uint8_t* AOrder,
           size_t ASize, size_t ARowBlock, size_t APartRows, size_t ADrainBytes) {
  FuzzEmptyDir(ADir);
  CFxSEPADriverServices::SetRowBlock(ARowBlock);
  CFxSEPADriverServices::SetDrainBytes(ADrainBytes);
  TZvHBDPaymentOrder::SetPartRows(APartRows);
  TSent r;
  CFxHBDExports::InitDriverProperties(&ADriver, ABlob.Memory(), int32_t(ABlob.Size()));
  r.Result = CFxHBDExports::SendPaymentOrder(&ADriver, AOrder, int32_t(ASize));
  r.Message = StringToUTF8(HBDParamStr(ADriver.Params(), HBDKey::ErrorMessage_NV, u""));
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ADir, ec)) {
    std::ifstream f(e.path(), std::ios::binary);
    r.Files[e.path().filename().string()] = Masked(std::string(std::istreambuf_iterator<char>(f), {}));
  }
  CFxSEPADriverServices::SetRowBlock(0);
  CFxSEPADriverServices::SetDrainBytes(0);
  TZvHBDPaymentOrder::SetPartRows(0);
  return r;
}

void Differs(const char* ARoad, const TSent& APlain, const TSent& AOther) {
  std::fprintf(stderr, "road %s differs from the plain road\nresult %d / %d\nmessage: %.300s\n         %.300s\nfiles %zu / %zu\n",
               ARoad, APlain.Result, AOther.Result, APlain.Message.c_str(), AOther.Message.c_str(), APlain.Files.size(),
               AOther.Files.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  const std::string& dir = FuzzScratchDir("send_roads");
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  TZvMultiCashDriver* driver = &FuzzOrderDriver();
  THBDParamsPtr settings = FuzzOrderSettings(pick, dir);
  TMemoryStream blob;
  HBDSaveParams(*settings, blob);
  // Identifiers the roads can share: every road numbers its messages alike.
  int next = 0;
  CFxSEPADriverServices::SetIdentifierSource([&next] { return u"ID" + IntToStr(++next); });
  const TSent plain = Send(*driver, blob, dir, data + 1, size - 1, 0, SIZE_MAX, SIZE_MAX);
  const struct {
    const char* Name;
    size_t RowBlock, PartRows, DrainBytes;
  } roads[] = {{"rows in parts of one", 0, 1, 0},
               {"rows in parts of two, payments in blocks of one", 1, 2, 0},
               {"payments in blocks of two", 2, SIZE_MAX, 0},
               {"rows in parts of one, payments in blocks of three", 3, 1, 0},
               {"payments in blocks growing from one row to eight", 8, SIZE_MAX, 0},
               {"the file out after every row", 0, SIZE_MAX, 1},
               {"rows in parts of two, the file out every 700 bytes", 0, 2, 700},
               {"rows in parts of five, payments in blocks of two", 2, 5, 0}};
  // The roads that write the file ahead flush it behind every write.
  HBDSetFlushStep(1);
  for (const auto& road : roads) {
    next = 0;
    const TSent other =
        Send(*driver, blob, dir, data + 1, size - 1, road.RowBlock, road.PartRows, road.DrainBytes);
    if (!(other == plain)) Differs(road.Name, plain, other);
  }
  HBDSetFlushStep(0);
  CFxSEPADriverServices::SetIdentifierSource({});
  FuzzEmptyDir(dir);
  return 0;
}
