// hbd-host: loads Olvar.hbd with dlopen, as the host application does, and
// drives it only through its thirteen exports. The settings blob lives in a
// file, as the host keeps it; the tool can create or change it from
// KEY=VALUE pairs through the framework's parameter list.
//
// The result keys (Result_State, ErrorMessage_NV) belong to one call: they
// are reset before each call, as a host does, and never stored.
//
//   hbd-host [--module M] info
//   hbd-host [--module M] [--settings F] set KEY=VALUE...
//   hbd-host [--module M] [--settings F] [--prop NAME=VALUE]... send ORDER.xml
//   hbd-host [--module M] [--settings F] [--prop NAME=VALUE]... receive OUT.xml [--utf8]
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes.h"
#include "UnitInit.h"
#include "olvar/hbd.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

namespace {
// The exports, typed by the module's public header.
struct TExports {
  decltype(&::GetDriverName) GetDriverName;
  decltype(&::GetDriverID) GetDriverID;
  decltype(&::GetBankInfo) GetBankInfo;
  decltype(&::GetSupportedStructureID) GetSupportedStructureID;
  decltype(&::InitDriverProperties) InitDriverProperties;
  decltype(&::EditProperties) EditProperties;
  decltype(&::GetPropertiesSize) GetPropertiesSize;
  decltype(&::GetPropertiesData) GetPropertiesData;
  decltype(&::SendPaymentOrder) SendPaymentOrder;
  decltype(&::ReceiveBankStatement) ReceiveBankStatement;
  decltype(&::GetReceivedData) GetReceivedData;
  decltype(&::GetWhoIsWho) GetWhoIsWho;
  decltype(&::SetExtraProperty) SetExtraProperty;
};

struct TFail : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class F>
void Bind(void* h, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(h, name));
  if (!f) throw TFail(std::string("the module does not export ") + name);
}

TExports Load(void* h) {
  TExports e{};
  Bind(h, "GetDriverName", e.GetDriverName);
  Bind(h, "GetDriverID", e.GetDriverID);
  Bind(h, "GetBankInfo", e.GetBankInfo);
  Bind(h, "GetSupportedStructureID", e.GetSupportedStructureID);
  Bind(h, "InitDriverProperties", e.InitDriverProperties);
  Bind(h, "EditProperties", e.EditProperties);
  Bind(h, "GetPropertiesSize", e.GetPropertiesSize);
  Bind(h, "GetPropertiesData", e.GetPropertiesData);
  Bind(h, "SendPaymentOrder", e.SendPaymentOrder);
  Bind(h, "ReceiveBankStatement", e.ReceiveBankStatement);
  Bind(h, "GetReceivedData", e.GetReceivedData);
  Bind(h, "GetWhoIsWho", e.GetWhoIsWho);
  Bind(h, "SetExtraProperty", e.SetExtraProperty);
  return e;
}

TBytes ReadFile(const std::string& name, bool mustExist) {
  std::ifstream f(name, std::ios::binary);
  if (!f) {
    if (mustExist) throw TFail("cannot read " + name);
    return {};
  }
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string s = ss.str();
  return TBytes(s.begin(), s.end());
}

// Written whole: a temporary file beside the target, then a rename.
void WriteFile(const std::string& name, const TBytes& data) {
  const std::string tmp = name + ".tmp-hbd-host";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw TFail("cannot write " + name);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!f) throw TFail("cannot write " + name);
  }
  if (std::rename(tmp.c_str(), name.c_str()) != 0) {
    std::remove(tmp.c_str());
    throw TFail("cannot write " + name);
  }
}

std::string GuidText(const OlvarGUID& g) {
  char b[40];
  std::snprintf(b, sizeof b, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1), g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return b;
}

std::pair<UnicodeString, UnicodeString> SplitPair(const std::string& kv) {
  const size_t p = kv.find('=');
  if (p == std::string::npos || p == 0) throw TFail("expected NAME=VALUE, got '" + kv + "'");
  return {U16(kv.substr(0, p)), U16(kv.substr(p + 1))};
}

// Every file of a folder with its modification time and size.
std::map<std::string, std::pair<long long, long long>> Snapshot(const std::string& folder) {
  std::map<std::string, std::pair<long long, long long>> r;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string full = folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + e->d_name;
      struct stat st;
      if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        r[full] = {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                   static_cast<long long>(st.st_size)};
    }
    closedir(d);
  }
  return r;
}

// The blob without the keys that report one call's outcome.
TBytes WithoutResults(const TBytes& ABlob) {
  if (ABlob.empty()) return ABlob;
  THBDParamsPtr p = HBDNewParams();
  TMemoryStream in(ABlob);
  HBDLoadParams(*p, in);
  if (!HBDParamExists(*p, HBDKey::Result_State) && !HBDParamExists(*p, HBDKey::ErrorMessage_NV)) return ABlob;
  TMemoryStream out;
  HBDRemoveParam(*p, HBDKey::Result_State);
  HBDRemoveParam(*p, HBDKey::ErrorMessage_NV);
  HBDSaveParams(*p, out);
  return out.Bytes();
}

// Edit distance of two names, ignoring case.
size_t Distance(const UnicodeString& a, const UnicodeString& b) {
  const UnicodeString x = LowerCase(a), y = LowerCase(b);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[y.size()];
}

// The three known keys nearest to the name, a "ZvHBD" prefix not counted.
std::string NearestKeys(const UnicodeString& AName) {
  std::vector<std::pair<size_t, UnicodeString>> all;
  for (int i = 0; i < CFxHBDSettingKeys::Count(); ++i) {
    const UnicodeString n = CFxHBDSettingKeys::Item(i).Name;
    const UnicodeString bare = n.compare(0, 5, u"ZvHBD") == 0 ? n.substr(5) : n;
    all.push_back({std::min(Distance(AName, n), Distance(AName, bare)), n});
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::string r;
  for (size_t i = 0; i < all.size() && i < 3; ++i) r += (i ? ", " : "") + U8(all[i].second);
  return r;
}

class THost {
 public:
  TExports E{};
  std::string SettingsFile;
  std::vector<std::pair<UnicodeString, UnicodeString>> Props;

  // The host hands its stored blob over before every call, without the
  // results of an earlier one.
  void HandOverSettings() {
    const TBytes blob = WithoutResults(SettingsFile.empty() ? TBytes() : ReadFile(SettingsFile, false));
    if (!E.InitDriverProperties(blob.data(), static_cast<int32_t>(blob.size())))
      throw TFail("the driver refused the settings in " + SettingsFile);
    for (const auto& p : Props)
      if (!E.SetExtraProperty(p.first.c_str(), p.second.c_str()))
        throw TFail("SetExtraProperty failed for " + U8(p.first));
  }

  TBytes FetchSettings() {
    const int32_t n = E.GetPropertiesSize();
    TBytes b(static_cast<size_t>(n > 0 ? n : 0));
    const int32_t got = n > 0 ? E.GetPropertiesData(b.data(), n) : 0;
    b.resize(static_cast<size_t>(got));
    return b;
  }

  // And stores what the driver gives back, but for this call's results.
  THBDParamsPtr StoreSettings() {
    const TBytes b = FetchSettings();
    if (!SettingsFile.empty()) WriteFile(SettingsFile, WithoutResults(b));
    THBDParamsPtr p = HBDNewParams();
    TMemoryStream ms(b);
    HBDLoadParams(*p, ms);
    return p;
  }

  UnicodeString Prop(const UnicodeString& name) {
    for (auto it = Props.rbegin(); it != Props.rend(); ++it)
      if (SameText(it->first, name)) return it->second;
    return UnicodeString();
  }

  // The driver's text: under ErrorMessage_NV after a failure, as the
  // message it is after a success.
  int Report(TZvParameters& p) {
    const UnicodeString msg = HBDParamStr(p, HBDKey::ErrorMessage_NV, u"");
    const UnicodeString state = HBDParamStr(p, HBDKey::Result_State, u"");
    const bool failed = state == HBDResultFailed;
    if (!msg.empty())
      std::printf("%s\n%s\n", failed ? "ErrorMessage_NV:" : "Message:",
                  U8(StringReplace(msg, u"\r\n", u"\n", rfReplaceAll)).c_str());
    if (!state.empty()) std::printf("Result_State: %s\n", U8(state).c_str());
    return failed ? 1 : 0;
  }

  int Info() {
    HandOverSettings();
    char16_t name[64];
    const int32_t n = E.GetDriverName(name, sizeof name);
    OlvarGUID id{};
    E.GetDriverID(&id);
    std::printf("DriverName: %s\nDriverID: %s\nBankInfo: %d\nSupportedStructureID: %d\nWhoIsWho: %d\n",
                U8(UnicodeString(name, static_cast<size_t>(n))).c_str(), GuidText(id).c_str(), E.GetBankInfo(),
                E.GetSupportedStructureID(), E.GetWhoIsWho());
    return n > 0 ? 0 : 1;
  }

  int Set(const std::vector<std::string>& pairs) {
    if (SettingsFile.empty()) throw TFail("set needs --settings FILE");
    THBDParamsPtr p = HBDNewParams();
    const TBytes old = ReadFile(SettingsFile, false);
    if (!old.empty()) {
      TMemoryStream ms(old);
      HBDLoadParams(*p, ms);
    }
    for (const std::string& kv : pairs) {
      const auto [k, v] = SplitPair(kv);
      const TZvHBDKeyInfo* info = CFxHBDSettingKeys::Find(k);
      if (!info) {
        const UnicodeString prefixed = u"ZvHBD" + k;
        info = CFxHBDSettingKeys::Find(prefixed);
        if (!info) std::fprintf(stderr, "warning: the driver knows no key '%s'; nearest: %s\n", U8(k).c_str(),
                                NearestKeys(k).c_str());
      }
      const TZvHBDKeyType t = info ? info->Type : hktString;
      if (t == hktInteger) {
        int32_t i = 0;
        if (!TryStrToInt(v, i)) throw TFail("'" + U8(k) + "' takes an integer, got '" + U8(v) + "'");
        HBDSetParamInt(*p, info->Name, i);
      } else if (t == hktBoolean) {
        if (v != u"A" && v != u"N") throw TFail("'" + U8(k) + "' takes A or N, got '" + U8(v) + "'");
        HBDSetParamBool(*p, info->Name, v == u"A");
      } else {
        HBDSetParamStr(*p, info ? UnicodeString(info->Name) : k, v);
      }
    }
    TMemoryStream out;
    HBDSaveParams(*p, out);
    WriteFile(SettingsFile, out.Bytes());
    std::printf("settings written to %s (%lld bytes)\n", SettingsFile.c_str(), static_cast<long long>(out.Size()));
    return 0;
  }

  int Send(const std::string& orderFile) {
    const TBytes order = ReadFile(orderFile, true);
    HandOverSettings();
    UnicodeString folder = Prop(HBDKey::ExportPath);
    const auto before = Snapshot(U8(folder));
    const int32_t ok = E.SendPaymentOrder(order.data(), static_cast<int32_t>(order.size()));
    THBDParamsPtr p = StoreSettings();
    if (folder.empty()) folder = HBDParamStr(*p, HBDKey::ExportPath, u"");
    for (const auto& [f, stamp] : Snapshot(U8(folder))) {
      auto it = before.find(f);
      if (f == SettingsFile) continue;
      if (it == before.end() || it->second != stamp) std::printf("written: %s\n", f.c_str());
    }
    const int rc = Report(*p);
    std::printf("SendPaymentOrder: %s\n", ok ? "true" : "false");
    return ok && rc == 0 ? 0 : 1;
  }

  int Receive(const std::string& outFile, bool utf8) {
    HandOverSettings();
    const int32_t n = E.ReceiveBankStatement();
    THBDParamsPtr p = StoreSettings();
    const int rc = Report(*p);
    if (n <= 0) {
      std::printf("ReceiveBankStatement: no statement\n");
      return 1;
    }
    TBytes data(static_cast<size_t>(n));
    data.resize(static_cast<size_t>(E.GetReceivedData(data.data(), n)));
    if (utf8) {
      size_t skip = data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE ? 2 : 0;
      UnicodeString text = BytesToUnicode(data.data() + skip, (data.size() - skip) & ~size_t(1));
      text = StringReplace(text, u"encoding=\"UTF-16LE\"", u"encoding=\"UTF-8\"", 0);
      const std::string u8 = U8(text);
      data.assign(u8.begin(), u8.end());
    }
    WriteFile(outFile, data);
    std::printf("statement: %s (%zu bytes, %s)\n", outFile.c_str(), data.size(), utf8 ? "UTF-8" : "UTF-16LE");
    const UnicodeString sf = HBDParamStr(*p, HBDKey::StatementFileName, u"");
    if (!sf.empty()) std::printf("StatementFileName: %s\n", U8(sf).c_str());
    return rc;
  }
};

int Usage(FILE* AOut = stderr) {
  std::fprintf(AOut,
               "usage: hbd-host [--module FILE] [--settings FILE] [--prop NAME=VALUE]... COMMAND\n"
               "  info                   driver name, identifier, bank and structure\n"
               "  set KEY=VALUE...       create or change the settings blob\n"
               "  send ORDER.xml         send a payment order\n"
               "  receive OUT.xml [--utf8]  receive a statement\n"
               "The module is FILE, else Olvar.hbd beside this program, else ../lib/olvar/Olvar.hbd.\n");
  return AOut == stderr ? 2 : 0;
}

// Olvar.hbd in the folder of this program's own binary (the build
// folder), else where an installation puts it: lib/olvar beside bin.
std::string DefaultModule() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "./Olvar.hbd";
  const std::string path(self, size_t(n));
  const std::string dir = path.substr(0, path.find_last_of('/') + 1);
  struct stat st;
  if (stat((dir + "Olvar.hbd").c_str(), &st) == 0) return dir + "Olvar.hbd";
  return dir + "../lib/olvar/Olvar.hbd";
}

// The command and its arguments are whole.
bool ValidCommand(const std::vector<std::string>& rest) {
  if (rest.empty()) return false;
  const std::string& cmd = rest[0];
  if (cmd == "info") return rest.size() == 1;
  if (cmd == "set") return rest.size() >= 2;
  if (cmd == "send") return rest.size() == 2;
  if (cmd == "receive") return rest.size() == 2 || (rest.size() == 3 && rest[2] == "--utf8");
  return false;
}

int Run(int argc, char** argv) {
  std::string module;
  THost host;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw TFail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") return Usage(stdout);
    if (a == "--module") module = next();
    else if (a == "--settings") host.SettingsFile = next();
    else if (a == "--prop") host.Props.push_back(SplitPair(next()));
    else if (a.size() > 1 && a[0] == '-' && a != "--utf8") {
      std::fprintf(stderr, "hbd-host: unknown option %s\n", a.c_str());
      return Usage();
    } else rest.push_back(a);
  }
  // A wrong command says so before the module is even looked for.
  if (!ValidCommand(rest)) return Usage();
  if (module.empty()) module = DefaultModule();
  void* h = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) throw TFail("cannot load " + module + ": " + dlerror());
  // Unloaded before the program ends, as the host unloads it: the module's
  // finalization then still finds this thread's variables alive.
  struct TUnload {
    void* H;
    ~TUnload() { dlclose(H); }
  } unload{h};
  host.E = Load(h);
  int rc = 2;
  const std::string cmd = rest[0];
  if (cmd == "info") rc = host.Info();
  else if (cmd == "set") rc = host.Set(std::vector<std::string>(rest.begin() + 1, rest.end()));
  else if (cmd == "send") rc = host.Send(rest[1]);
  else rc = host.Receive(rest[1], rest.size() == 3);
  return rc;
}
}  // namespace

int main(int argc, char** argv) {
  InitializeUnits();
  int rc;
  try {
    rc = Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hbd-host: %s\n", e.what());
    rc = 2;
  }
  FinalizeUnits();
  return rc;
}
