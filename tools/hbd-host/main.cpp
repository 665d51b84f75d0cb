// hbd-host: loads Olvar.hbd with dlopen, as the host application does, and
// drives it only through its thirteen exports. The settings blob lives in a
// file, as the host keeps it; the tool can create or change it from
// KEY=VALUE pairs. It links nothing of the module: the blob's stream is the
// documented one (Blob.h), the keys' names and types come from a table the
// build makes from the driver's own.
//
// The result keys (Result_State, ErrorMessage_NV) belong to one call: they
// are reset before each call, as a host does, and never stored.
//
// The virtual printers the module prints on are described in a file of
// their own (--printers F, which the module is told through the variable
// OLVAR_VIRTUAL_PRINTERS); "printers" lists them, "printer" adds, changes
// or removes one. Neither loads the module.
//
//   hbd-host [--module M] info
//   hbd-host [--module M] [--settings F] set KEY=VALUE...
//   hbd-host [--module M] [--settings F] edit
//   hbd-host [--module M] [--settings F] [--prop NAME=VALUE]... send ORDER.xml
//   hbd-host [--module M] [--settings F] [--prop NAME=VALUE]... receive OUT.xml [--utf8]
//   hbd-host [--printers F] printers
//   hbd-host [--printers F] printer NAME [KEY=VALUE]... | printer NAME --remove
//   hbd-host --version
//
// "edit" shows the driver's settings dialog (on the user's desktop where
// there is one) and writes the blob when the dialog changed the settings;
// --visible runs a send or receive as a visible run (RunVisual "A"): its
// message boxes and questions are shown to the user.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Blob.h"
#include "olvar/hbd.h"

using TBytes = std::vector<uint8_t>;
using hbdblob::FromUTF8;
using hbdblob::TParam;
using hbdblob::ToUTF8;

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

// The driver's keys: name and type ('s' string, 'i' integer, 'b' A/N).
struct TKey {
  const char* Name;
  char Type;
};
const TKey kKeys[] = {
#include "hbd-host-keys.inc"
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

// A missing file reads as no bytes where that is allowed (a blob "set"
// makes); any other failure says the system's reason. Plain system calls:
// the tool starts without the C++ streams' locale set-up.
TBytes ReadFile(const std::string& name, bool mustExist) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (!mustExist && e == ENOENT) return {};
    throw TFail("cannot read " + name + ": " + std::strerror(e));
  }
  auto fail = [&](int e) {
    ::close(fd);
    throw TFail("cannot read " + name + ": " + std::strerror(e));
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);
  TBytes data;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  return data;
}

// Written whole or not at all: a side file of its own beside the target
// (made exclusively, so a link planted there is never followed and two runs
// never share one), synced, then renamed over the target. The settings may
// hold passwords: a new file is the user's alone, a replaced one keeps its
// mode. The side file's name is the one the module's own writers use, which
// its cleaners of stale files know.
void WriteFile(const std::string& name, const TBytes& data) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
  std::string tmp = (slash == std::string::npos ? std::string() : folder) + ".olvar-tmp-XXXXXX";
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) throw TFail("cannot write " + name + ": " + std::strerror(errno));
  auto fail = [&](int e) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw TFail("cannot write " + name + ": " + std::strerror(e));
  };
  for (size_t done = 0; done < data.size();) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) fail(w < 0 ? errno : EIO);
    done += size_t(w);
  }
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0) fail(errno);
  if (::fsync(fd) != 0) fail(errno);
  if (::rename(tmp.c_str(), name.c_str()) != 0) fail(errno);
  ::close(fd);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::string GuidText(const OlvarGUID& g) {
  char b[40];
  std::snprintf(b, sizeof b, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1), g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return b;
}

std::pair<std::string, std::string> SplitPair(const std::string& kv) {
  const size_t p = kv.find('=');
  if (p == std::string::npos || p == 0) throw TFail("expected NAME=VALUE, got '" + kv + "'");
  return {kv.substr(0, p), kv.substr(p + 1)};
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

const TKey* FindKey(const std::string& AName) {
  for (const TKey& k : kKeys)
    if (Lower(k.Name) == Lower(AName)) return &k;
  return nullptr;
}

// Every file of a folder with its modification time and size.
std::map<std::string, std::pair<long long, long long>> Snapshot(const std::string& folder) {
  std::map<std::string, std::pair<long long, long long>> r;
  if (folder.empty()) return r;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string full = folder + (folder.back() == '/' ? "" : "/") + e->d_name;
      struct stat st;
      if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        r[full] = {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                   static_cast<long long>(st.st_size)};
    }
    closedir(d);
  }
  return r;
}

std::string TextOf(const TParam& ARoot, const char* AKey) {
  std::string t;
  const TParam* p = hbdblob::Find(ARoot, AKey);
  return p && p->Text(t) ? t : std::string();
}

// Edit distance of two names, ignoring case.
size_t Distance(const std::string& a, const std::string& b) {
  const std::string x = Lower(a), y = Lower(b);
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
std::string NearestKeys(const std::string& AName) {
  std::vector<std::pair<size_t, std::string>> all;
  for (const TKey& k : kKeys) {
    const std::string n = k.Name;
    const std::string bare = n.compare(0, 5, "ZvHBD") == 0 ? n.substr(5) : n;
    all.push_back({std::min(Distance(AName, n), Distance(AName, bare)), n});
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::string r;
  for (size_t i = 0; i < all.size() && i < 3; ++i) r += (i ? ", " : "") + all[i].second;
  return r;
}

// ---------------------------------------------------------------------------
// The virtual printers' file: "[device]" sections of KEY=VALUE lines, as
// the module reads them (printing.md, "The virtual printers' file").

struct TPrinterEntry {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Keys;
  std::string Get(const std::string& AKey) const {
    for (const auto& [k, v] : Keys)
      if (Lower(k) == Lower(AKey)) return v;
    return std::string();
  }
  void Put(const std::string& AKey, const std::string& AValue) {
    for (auto& [k, v] : Keys)
      if (Lower(k) == Lower(AKey)) {
        v = AValue;
        return;
      }
    Keys.emplace_back(AKey, AValue);
  }
};

std::vector<TPrinterEntry> ReadPrinters(const std::string& AFile) {
  const TBytes b = ReadFile(AFile, false);
  std::vector<TPrinterEntry> r;
  std::string text(b.begin(), b.end());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']' && line.size() > 2) r.push_back({line.substr(1, line.size() - 2), {}});
    else if (!r.empty() && line.find('=') != std::string::npos && line.find('=') > 0)
      r.back().Keys.push_back(SplitPair(line));
  }
  return r;
}

void WritePrinters(const std::string& AFile, const std::vector<TPrinterEntry>& APrinters) {
  std::string text;
  for (const TPrinterEntry& p : APrinters) {
    text += (text.empty() ? "[" : "\n[") + p.Name + "]\n";
    for (const auto& [k, v] : p.Keys) text += k + "=" + v + "\n";
  }
  WriteFile(AFile, TBytes(text.begin(), text.end()));
}

// The keys a printer takes, with the range of the numbers.
struct TPrinterKey {
  const char* Name;
  long Low, High;  // High 0: text
};
const TPrinterKey kPrinterKeys[] = {{"Driver", 0, 0},       {"Port", 0, 0},         {"Default", 0, 1},
                                    {"Dpi", 1, 4800},       {"Width", 1, 200000},   {"Height", 1, 200000},
                                    {"OffsetX", 0, 200000}, {"OffsetY", 0, 200000}, {"Folder", 0, 0}};

// The pair checked and spelled as the module reads it.
std::pair<std::string, std::string> PrinterPair(const std::string& AKv) {
  auto [k, v] = SplitPair(AKv);
  for (const TPrinterKey& key : kPrinterKeys) {
    if (Lower(key.Name) != Lower(k)) continue;
    if (key.High > 0) {
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || errno || n < key.Low || n > key.High)
        throw TFail("'" + std::string(key.Name) + "' takes a number from " + std::to_string(key.Low) + " to " +
                    std::to_string(key.High) + ", got '" + v + "'");
    } else if (v.find_first_of("\r\n") != std::string::npos) {
      throw TFail("'" + std::string(key.Name) + "' takes one line");
    }
    if (Lower(k) == "folder" && !v.empty()) {
      struct stat st;
      if (::stat(v.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw TFail("'" + v + "' is not a folder");
    }
    return {key.Name, v};
  }
  std::string known;
  for (const TPrinterKey& key : kPrinterKeys) known += (known.empty() ? "" : ", ") + std::string(key.Name);
  throw TFail("a printer knows no key '" + k + "'; the keys: " + known);
}

int ListPrinters(const std::string& AFile) {
  std::vector<TPrinterEntry> printers = AFile.empty() ? std::vector<TPrinterEntry>() : ReadPrinters(AFile);
  if (printers.empty()) {
    // The module's own when no file describes any.
    std::printf("Olvar Virtual PDF (default, built in): 96 dpi, 794 x 1123 pixels, offsets 0, 0\n");
    return 0;
  }
  for (const TPrinterEntry& p : printers) {
    const long dpi = p.Get("Dpi").empty() ? 96 : std::strtol(p.Get("Dpi").c_str(), nullptr, 10);
    const std::string w = p.Get("Width"), h = p.Get("Height");
    // A4 at the resolution when no size is given, as the module sizes it.
    const long width = w.empty() ? std::lround(210 / 25.4 * dpi) : std::strtol(w.c_str(), nullptr, 10);
    const long height = h.empty() ? std::lround(297 / 25.4 * dpi) : std::strtol(h.c_str(), nullptr, 10);
    std::printf("%s%s: %ld dpi, %ld x %ld pixels, offsets %s, %s%s%s\n", p.Name.c_str(),
                p.Get("Default") == "1" ? " (default)" : "", dpi, width, height,
                p.Get("OffsetX").empty() ? "0" : p.Get("OffsetX").c_str(),
                p.Get("OffsetY").empty() ? "0" : p.Get("OffsetY").c_str(), p.Get("Folder").empty() ? "" : ", jobs to ",
                p.Get("Folder").c_str());
  }
  return 0;
}

int ChangePrinter(const std::string& AFile, const std::vector<std::string>& AArgs) {
  if (AFile.empty()) throw TFail("printer needs --printers FILE");
  const std::string name = AArgs[0];
  if (name.empty() || name.find_first_of("[]\r\n") != std::string::npos)
    throw TFail("'" + name + "' cannot name a printer");
  std::vector<TPrinterEntry> printers = ReadPrinters(AFile);
  auto it = std::find_if(printers.begin(), printers.end(), [&](const TPrinterEntry& p) { return p.Name == name; });
  if (AArgs.size() == 2 && AArgs[1] == "--remove") {
    if (it == printers.end()) throw TFail("there is no printer '" + name + "' in " + AFile);
    printers.erase(it);
    WritePrinters(AFile, printers);
    std::printf("printer %s removed from %s\n", name.c_str(), AFile.c_str());
    return 0;
  }
  // Every pair is checked before anything is written.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 1; i < AArgs.size(); ++i) pairs.push_back(PrinterPair(AArgs[i]));
  if (it == printers.end()) {
    printers.push_back({name, {}});
    it = printers.end() - 1;
  }
  for (const auto& [k, v] : pairs) {
    it->Put(k, v);
    // One default: the one named last.
    if (k == "Default" && v == "1")
      for (TPrinterEntry& other : printers)
        if (&other != &*it && other.Get("Default") == "1") other.Put("Default", "0");
  }
  WritePrinters(AFile, printers);
  std::printf("printer %s written to %s\n", name.c_str(), AFile.c_str());
  return 0;
}

class THost {
 public:
  TExports E{};
  std::string SettingsFile;
  // Whether a missing settings file is an error (a send or a receive), or
  // the start of a new blob (set).
  bool SettingsMustExist = false;
  std::vector<std::pair<std::string, std::string>> Props;

  // The stored blob, read as settings; a file that is not a blob says so.
  TParam StoredSettings() {
    const TBytes blob = SettingsFile.empty() ? TBytes() : ReadFile(SettingsFile, SettingsMustExist);
    try {
      return hbdblob::Read(blob);
    } catch (const hbdblob::TBadBlob&) {
      throw TFail(SettingsFile + " is not a settings blob");
    }
  }

  // The host hands its stored blob over before every call, without the
  // results of an earlier one.
  TParam HandOverSettings() {
    TParam settings = StoredSettings();
    hbdblob::Remove(settings, "Result_State");
    hbdblob::Remove(settings, "ErrorMessage_NV");
    const TBytes blob = SettingsFile.empty() ? TBytes() : hbdblob::Write(settings);
    if (!E.InitDriverProperties(blob.data(), static_cast<int32_t>(blob.size())))
      throw TFail("the driver refused the settings in " + SettingsFile);
    for (const auto& [name, value] : Props) {
      const std::u16string n = FromUTF8(name), v = FromUTF8(value);
      if (!E.SetExtraProperty(reinterpret_cast<const OlvarChar16*>(n.c_str()),
                              reinterpret_cast<const OlvarChar16*>(v.c_str())))
        throw TFail("SetExtraProperty failed for " + name);
    }
    return settings;
  }

  // And stores what the driver gives back, but for this call's results.
  TParam StoreSettings() {
    const int32_t n = E.GetPropertiesSize();
    TBytes b(static_cast<size_t>(n > 0 ? n : 0));
    b.resize(static_cast<size_t>(n > 0 ? std::max(0, E.GetPropertiesData(b.data(), n)) : 0));
    TParam p;
    try {
      p = hbdblob::Read(b);
    } catch (const hbdblob::TBadBlob&) {
      throw TFail("the driver answered settings that do not read as a blob");
    }
    if (!SettingsFile.empty()) {
      TParam kept = p;
      hbdblob::Remove(kept, "Result_State");
      hbdblob::Remove(kept, "ErrorMessage_NV");
      WriteFile(SettingsFile, hbdblob::Write(kept));
    }
    return p;
  }

  std::string Prop(const std::string& name) {
    for (auto it = Props.rbegin(); it != Props.rend(); ++it)
      if (Lower(it->first) == Lower(name)) return it->second;
    return std::string();
  }

  // The driver's text: under ErrorMessage_NV after a failure, as the
  // message it is after a success.
  int Report(const TParam& p) {
    std::string msg = TextOf(p, "ErrorMessage_NV");
    const std::string state = TextOf(p, "Result_State");
    const bool failed = state == "N";
    for (size_t at; (at = msg.find("\r\n")) != std::string::npos;) msg.replace(at, 2, "\n");
    if (!msg.empty()) std::printf("%s\n%s\n", failed ? "ErrorMessage_NV:" : "Message:", msg.c_str());
    if (!state.empty()) std::printf("Result_State: %s\n", state.c_str());
    return failed ? 1 : 0;
  }

  int Info() {
    HandOverSettings();
    char16_t name[64];
    const int32_t n = E.GetDriverName(reinterpret_cast<OlvarChar16*>(name), sizeof name);
    OlvarGUID id{};
    E.GetDriverID(&id);
    std::printf("DriverName: %s\nDriverID: %s\nBankInfo: %d\nSupportedStructureID: %d\nWhoIsWho: %d\n",
                ToUTF8(std::u16string(name, static_cast<size_t>(n > 0 ? n : 0))).c_str(), GuidText(id).c_str(),
                E.GetBankInfo(), E.GetSupportedStructureID(), E.GetWhoIsWho());
    return n > 0 ? 0 : 1;
  }

  int Set(const std::vector<std::string>& pairs) {
    if (SettingsFile.empty()) throw TFail("set needs --settings FILE");
    TParam p = StoredSettings();
    for (const std::string& kv : pairs) {
      const auto [k, v] = SplitPair(kv);
      const TKey* info = FindKey(k);
      if (!info) info = FindKey("ZvHBD" + k);
      if (!info)
        std::fprintf(stderr, "warning: the driver knows no key '%s'; nearest: %s\n", k.c_str(), NearestKeys(k).c_str());
      const std::string name = info ? info->Name : k;
      const char type = info ? info->Type : 's';
      if (type == 'i') {
        char* end = nullptr;
        errno = 0;
        const long i = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end || errno || i < INT32_MIN || i > INT32_MAX)
          throw TFail("'" + k + "' takes an integer, got '" + v + "'");
        hbdblob::Put(p, TParam::OfInteger(name, int32_t(i)));
      } else if (type == 'b') {
        if (v != "A" && v != "N") throw TFail("'" + k + "' takes A or N, got '" + v + "'");
        hbdblob::Put(p, TParam::OfBoolean(name, v == "A"));
      } else {
        hbdblob::Put(p, TParam::OfString(name, v));
      }
    }
    // Keys the driver reads only behind a gate key: set without it, they
    // would do nothing, and nobody would be told.
    static const char* const kGated[][2] = {{"ImportEncoding", "SupportEncoding"},
                                             {"ExportEncoding", "SupportEncoding"},
                                             {"DefaultImportFileName", "SupportDefaultImportFileName"}};
    for (const auto& gated : kGated) {
      const char* const key = gated[0];
      const char* const gate = gated[1];
      const bool named = std::any_of(pairs.begin(), pairs.end(),
                                     [&](const std::string& kv) { return Lower(SplitPair(kv).first) == Lower(key); });
      std::string open;
      const TParam* g = hbdblob::Find(p, gate);
      if (named && !(g && g->Text(open) && open == "A"))
        std::fprintf(stderr, "warning: %s does nothing without %s=A\n", key, gate);
    }
    const TBytes out = hbdblob::Write(p);
    WriteFile(SettingsFile, out);
    std::printf("settings written to %s (%zu bytes)\n", SettingsFile.c_str(), out.size());
    return 0;
  }

  // The settings dialog; the blob is written only when the dialog changed
  // the settings (OK), a cancelled dialog leaves the file as it was.
  int Edit() {
    if (SettingsFile.empty()) throw TFail("edit needs --settings FILE");
    HandOverSettings();
    auto blob = [this] {
      const int32_t n = E.GetPropertiesSize();
      TBytes b(static_cast<size_t>(n > 0 ? n : 0));
      b.resize(static_cast<size_t>(n > 0 ? std::max(0, E.GetPropertiesData(b.data(), n)) : 0));
      return b;
    };
    const TBytes before = blob();
    if (!E.EditProperties()) {
      std::printf("EditProperties: false\n");
      return 1;
    }
    if (blob() == before) {
      std::printf("settings unchanged\n");
      return 0;
    }
    StoreSettings();
    std::printf("settings written to %s\n", SettingsFile.c_str());
    return 0;
  }

  int Send(const std::string& orderFile) {
    const TBytes order = ReadFile(orderFile, true);
    const TParam settings = HandOverSettings();
    // The folders the order's files go to, as the module chooses them.
    std::vector<std::string> folders;
    for (const std::string& f : {Prop("ExportPath"), TextOf(settings, "ExportPath"), TextOf(settings, "SEPAExportPath")})
      if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    std::vector<std::map<std::string, std::pair<long long, long long>>> before;
    for (const std::string& f : folders) before.push_back(Snapshot(f));
    const int32_t ok = E.SendPaymentOrder(order.data(), static_cast<int32_t>(order.size()));
    const TParam p = StoreSettings();
    // Only what this call wrote: new files, or files it changed.
    std::vector<std::string> written;
    for (size_t i = 0; i < folders.size(); ++i)
      for (const auto& [f, stamp] : Snapshot(folders[i])) {
        auto it = before[i].find(f);
        if (f == SettingsFile || std::find(written.begin(), written.end(), f) != written.end()) continue;
        if (it == before[i].end() || it->second != stamp) written.push_back(f);
      }
    for (const std::string& f : written) std::printf("written: %s\n", f.c_str());
    const int rc = Report(p);
    std::printf("SendPaymentOrder: %s\n", ok ? "true" : "false");
    return ok && rc == 0 ? 0 : 1;
  }

  int Receive(const std::string& outFile, bool utf8) {
    HandOverSettings();
    const int32_t n = E.ReceiveBankStatement();
    const TParam p = StoreSettings();
    const int rc = Report(p);
    if (n <= 0) {
      std::printf("ReceiveBankStatement: no statement\n");
      return 1;
    }
    TBytes data(static_cast<size_t>(n));
    data.resize(static_cast<size_t>(std::max(0, E.GetReceivedData(data.data(), n))));
    if (utf8) {
      const size_t skip = data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE ? 2 : 0;
      std::u16string text((data.size() - skip) / 2, u'\0');
      for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[skip + 2 * i] | (data[skip + 2 * i + 1] << 8));
      std::string u8 = ToUTF8(text);
      const std::string from = "encoding=\"UTF-16LE\"", to = "encoding=\"UTF-8\"";
      const size_t at = u8.find(from);
      if (at != std::string::npos) u8.replace(at, from.size(), to);
      data.assign(u8.begin(), u8.end());
    }
    WriteFile(outFile, data);
    std::printf("statement: %s (%zu bytes, %s)\n", outFile.c_str(), data.size(), utf8 ? "UTF-8" : "UTF-16LE");
    const std::string sf = TextOf(p, "StatementFileName");
    if (!sf.empty()) std::printf("StatementFileName: %s\n", sf.c_str());
    return rc;
  }
};

int Usage(FILE* AOut = stderr) {
  std::fprintf(AOut,
               "usage: hbd-host [--module FILE] [--settings FILE] [--prop NAME=VALUE]... [--visible] COMMAND\n"
               "  info                   driver name, identifier, bank and structure\n"
               "  set KEY=VALUE...       create or change the settings blob\n"
               "  edit                   the settings dialog; the blob written on OK\n"
               "  send ORDER.xml         send a payment order\n"
               "  receive OUT.xml [--utf8]  receive a statement\n"
               "  printers               list the virtual printers (--printers FILE)\n"
               "  printer NAME KEY=VALUE...  add or change a virtual printer; keys Driver, Port,\n"
               "                         Default (1), Dpi, Width, Height, OffsetX, OffsetY (device\n"
               "                         pixels), Folder (where its jobs are written as PDF)\n"
               "  printer NAME --remove  remove a virtual printer\n"
               "  hbd-host --version     the version of the tool and its module\n"
               "With --visible a send or receive runs visibly: its messages are shown as boxes.\n"
               "The module is FILE, else Olvar.hbd beside this program, else ../lib/olvar/Olvar.hbd.\n"
               "With --printers FILE the module prints on the virtual printers FILE describes.\n");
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

// What is wrong with the command line, empty when it is whole.
std::string CommandFault(const std::vector<std::string>& rest) {
  if (rest.empty()) return "no command given";
  const std::string& cmd = rest[0];
  size_t most = 0;
  if (cmd == "info" || cmd == "edit") most = 1;
  else if (cmd == "set") {
    if (rest.size() < 2) return "set needs KEY=VALUE";
    return std::string();
  } else if (cmd == "send") {
    if (rest.size() < 2) return "send needs ORDER.xml";
    most = 2;
  } else if (cmd == "receive") {
    if (rest.size() < 2) return "receive needs OUT.xml";
    most = rest.size() >= 3 && rest[2] == "--utf8" ? 3 : 2;
  } else if (cmd == "printers") {
    most = 1;
  } else if (cmd == "printer") {
    if (rest.size() < 2) return "printer needs NAME";
    for (size_t i = 2; i < rest.size(); ++i)
      if (rest[i] == "--remove" && (i != 2 || rest.size() != 3)) return "--remove stands alone after NAME";
    return std::string();
  } else {
    return "unknown command '" + cmd + "'";
  }
  if (rest.size() > most) return "unexpected argument '" + rest[most] + "'";
  return std::string();
}

int Run(int argc, char** argv) {
  std::string module, printers;
  THost host;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw TFail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") return Usage(stdout);
    if (a == "--version") {
      std::printf("hbd-host %s\n", OLVAR_VERSION);
      return 0;
    }
    if (a == "--module") module = next();
    else if (a == "--settings") host.SettingsFile = next();
    else if (a == "--prop") host.Props.push_back(SplitPair(next()));
    else if (a == "--printers") printers = next();
    else if (a == "--visible") host.Props.emplace_back("RunVisual", "A");
    else if (a.size() > 1 && a[0] == '-' && a != "--utf8" && a != "--remove") {
      std::fprintf(stderr, "hbd-host: unknown option %s\n", a.c_str());
      return Usage();
    } else rest.push_back(a);
  }
  // A wrong command says so before the module is even looked for.
  const std::string fault = CommandFault(rest);
  if (!fault.empty()) {
    std::fprintf(stderr, "hbd-host: %s\n", fault.c_str());
    return Usage();
  }
  const std::string cmd = rest[0];
  if (cmd == "printers") return ListPrinters(printers);
  if (cmd == "printer") return ChangePrinter(printers, std::vector<std::string>(rest.begin() + 1, rest.end()));
  if (!printers.empty()) {
    // The module reads the file when it first prints: an absolute name, so
    // a change of folder on the way does not lose it.
    char* full = realpath(printers.c_str(), nullptr);
    if (!full) throw TFail("cannot read " + printers + ": " + std::strerror(errno));
    setenv("OLVAR_VIRTUAL_PRINTERS", full, 1);
    std::free(full);
  }
  // A send or receive reads a blob made before; only set starts one.
  host.SettingsMustExist = cmd != "set";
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
  if (cmd == "info") rc = host.Info();
  else if (cmd == "set") rc = host.Set(std::vector<std::string>(rest.begin() + 1, rest.end()));
  else if (cmd == "edit") rc = host.Edit();
  else if (cmd == "send") rc = host.Send(rest[1]);
  else rc = host.Receive(rest[1], rest.size() == 3);
  return rc;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hbd-host: %s\n", e.what());
    return 2;
  }
}
