// A statement file from the bank through the module's whole receive, as the
// host drives it: settings blob, the file named by ImportFile, the receive
// export and the fetch of its answer. The driver reads the file itself (the
// encoding, the code page, the size cap), and with an archive the archive
// step opens it by name, unpacks it flat and picks the MT940 or camt entry.
//   byte 0: the bank
//   byte 1: bits 0-1 the statement mode (3: mode 0 taking an entry of any
//           extension), bits 2-4 the import encoding, bits 5-6 the
//           localization, bit 7 SupportEncoding A (without it the import
//           encoding is not read)
//   byte 2: 0 a plain file, 1 the rest packed into an archive (mode 2:
//           split at "<?xml" into the MT940 and the camt entry), otherwise
//           the rest is the archive itself
// A failed receive always says why, and leaves the import folder as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "iHBD.h"
#include "iLocalization.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uZipFile.h"

namespace {
void WriteFile(const std::string& APath, std::string_view ABytes) {
  std::ofstream(APath, std::ios::binary).write(ABytes.data(), std::streamsize(ABytes.size()));
}

std::set<std::string> Listing(const std::string& ADir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ADir, ec)) names.insert(e.path().filename().string());
  return names;
}

void Pack(const std::string& AArchive, const std::vector<std::pair<UnicodeString, std::string_view>>& AEntries) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(UTF8ToString(AArchive), zfomWrite);
  for (const auto& [name, bytes] : AEntries) {
    TMemoryStream s(TBytes(bytes.begin(), bytes.end()));
    zip->Add(s, name);
  }
  zip->Close();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 3) return 0;
  const std::string& dir = FuzzScratchDir("receive");
  static TZvMultiCashDriver* driver = [] {
    auto* d = new TZvMultiCashDriver;
    d->AfterConstruction();
    return d;
  }();
  const int bank = data[0] % HBDBankCount;
  const int modeBits = data[1] & 3, mode = modeBits == 3 ? 0 : modeBits;
  const int encoding = ((data[1] >> 2) & 7) % 6;
  const int kind = ((data[1] >> 5) & 3) % 3;
  const bool supportEncoding = (data[1] & 0x80) != 0;
  const int packing = data[2] > 2 ? 2 : data[2];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);

  std::string file;
  try {
    if (packing == 0) {
      file = dir + (mode == 1 ? "c.xml" : "s.sta");
      WriteFile(file, rest);
    } else if (packing == 1) {
      file = dir + "v.zip";
      if (mode == 2) {
        const size_t split = std::min(rest.find("<?xml"), rest.size());
        Pack(file, {{u"s.sta", rest.substr(0, split)}, {u"c.xml", rest.substr(split)}});
      } else {
        Pack(file, {{mode == 1 ? u"c.xml" : u"s.sta", rest}});
      }
    } else {
      file = dir + "v.zip";
      WriteFile(file, rest);
    }
  } catch (const std::exception&) {
    FuzzEmptyDir(dir);
    return 0;
  }
  const std::set<std::string> before = Listing(dir);

  CFxLocalization::SetKind(CFxLocalization::TKind(kind));
  THBDParamsPtr settings = HBDNewParams();
  HBDSetParamInt(*settings, HBDKey::Bank, bank);
  HBDSetParamInt(*settings, HBDKey::SEPAStatementMode, mode);
  HBDSetParamBool(*settings, HBDKey::StatementZipped, packing != 0);
  HBDSetParamStr(*settings, HBDKey::ImportFileExt, modeBits == 3 ? u"" : u"sta");
  HBDSetParamStr(*settings, HBDKey::SEPAImportFileExt, u"xml");
  HBDSetParamStr(*settings, HBDKey::ImportPath, UTF8ToString(dir));
  HBDSetParamStr(*settings, HBDKey::SEPAImportPath, UTF8ToString(dir));
  HBDSetParamInt(*settings, HBDKey::ImportEncoding, encoding);
  HBDSetParamBool(*settings, HBDKey::SupportEncoding, supportEncoding);
  TMemoryStream blob;
  HBDSaveParams(*settings, blob);
  CFxHBDExports::InitDriverProperties(driver, blob.Memory(), int32_t(blob.Size()));
  const UnicodeString importFile = UTF8ToString(file);
  CFxHBDExports::SetExtraProperty(driver, HBDKey::ImportFile, importFile.c_str());

  const int32_t n = CFxHBDExports::ReceiveBankStatement(driver);
  if (n > 0) {
    TBytes answer(static_cast<size_t>(n));
    if (CFxHBDExports::GetReceivedData(driver, answer.data(), n) != n) __builtin_trap();
  } else {
    const UnicodeString why = HBDParamStr(driver->Params(), HBDKey::ErrorMessage_NV, u"");
    if (Trim(why).empty() || !FuzzSaysWhyInItsOwnWords(why)) __builtin_trap();
    if (Listing(dir) != before) __builtin_trap();
  }
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  FuzzEmptyDir(dir);
  return 0;
}
