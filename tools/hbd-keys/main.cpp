// hbd-keys: the tables of every settings key, result key and run-time
// property, made from the driver's own key table (CFxHBDSettingKeys), each
// followed by the list of what more it says of some keys (their `More`), and
// the table of the module's banks (names, codes, MultiCash versions, MT940
// reader), in the Markdown of docs/INTEGRATION.md.
//
//   hbd-keys                  prints the tables
//   hbd-keys --check FILE     exit 1 when the tables between the markers
//                             "<!-- settings-keys:begin -->" and
//                             "<!-- settings-keys:end -->" of FILE differ
//   hbd-keys --update FILE    writes the tables between those markers
//   hbd-keys --host-keys      prints the key table hbd-host is built with
//                             (names and types, one C++ initializer a line)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <algorithm>
#include <vector>

#include "UnitInit.h"
#include "WholeFile.h"
#include "uHBDBanks.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMultiCashConsts.h"

namespace {
const char* const kBegin = "<!-- settings-keys:begin -->";
const char* const kEnd = "<!-- settings-keys:end -->";

std::string Cell(const char16_t* AText) {
  std::string r = U8(UnicodeString(AText ? AText : u""));
  std::string out;
  for (char c : r) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

std::string Type(TZvHBDKeyType AType) {
  switch (AType) {
    case hktInteger: return "integer";
    case hktBoolean: return "Boolean (A/N)";
    default: return "string";
  }
}

// A default as the guide shows it: quoted text, or what a missing one means.
std::string Default(const char16_t* AValue, const char* AMissing) {
  if (!AValue) return AMissing;
  if (!*AValue) return "empty";
  return "\"" + Cell(AValue) + "\"";
}

// The banks of every country, with what the keys Bank and Version take.
std::string Banks() {
  std::ostringstream o;
  o << "\n#### Banks (the key `Bank`; the versions are the key `Version`)\n\n"
    << "| `Bank` | Country | Bank | Bank code | BIC | MultiCash versions (default first) | MT940 statements |\n"
    << "|---|---|---|---|---|---|---|\n";
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  std::vector<std::pair<TZvHBDBank, UnicodeString>> banks;
  for (const char16_t* country : {u"CZ", u"SK", u"CH"}) {
    TZvHBDBankArray list;
    CFxHBDBankCommon::BanksForCountry(country, list);
    for (TZvHBDBank b : list) banks.push_back({b, country});
  }
  std::stable_sort(banks.begin(), banks.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (const auto& [b, country] : banks) {
    std::string versions;
    const TZvMultiCashVersion def = CFxMultiCashConsts::DefaultVersion(b);
    if (def != mcvNone) versions = std::to_string(int(def)) + " " + U8(CFxMultiCashConsts::VersionText(def));
    for (int v = mcv201; v <= mcv320; ++v) {
      const auto version = static_cast<TZvMultiCashVersion>(v);
      if (version == def || !CFxMultiCashConsts::IsVersionAllowed(b, version)) continue;
      versions += (versions.empty() ? "" : ", ") + std::to_string(v) + " " + U8(CFxMultiCashConsts::VersionText(version));
    }
    const bool mt940 = ZvCreateMT940Parser(b, UnicodeString(), *settings, *extra) != nullptr;
    o << "| " << int(b) << " | " << U8(country) << " | " << Cell(CFxHBDBanks::Name(b).c_str()) << " | "
      << (CFxHBDBanks::BankCode(b).empty() ? std::string("—") : Cell(CFxHBDBanks::BankCode(b).c_str())) << " | "
      << (CFxHBDBanks::SwiftCode(b).empty() ? std::string("—") : Cell(CFxHBDBanks::SwiftCode(b).c_str())) << " | "
      << (versions.empty() ? std::string("—") : versions) << " | " << (mt940 ? "yes" : "no") << " |\n";
  }
  return o.str();
}

std::string Tables() {
  std::ostringstream o;
  struct TSection {
    TZvHBDKeyKind Kind;
    const char* Heading;
  } const sections[] = {
      {hkkSetting, "Settings (written by the settings dialog or `hbd-host set`)"},
      {hkkInternal, "Older and internal settings (read, never written by the dialog)"},
      {hkkResult, "Result keys (written into the settings during a call)"},
      {hkkExtra, "Run-time properties (set with `SetExtraProperty`, strings, kept until unload)"},
  };
  for (const TSection& s : sections) {
    o << "\n#### " << s.Heading << "\n\n";
    if (s.Kind == hkkExtra) {
      o << "| Property | Default when missing | Meaning |\n|---|---|---|\n";
    } else if (s.Kind == hkkResult) {
      o << "| Key | Type | Meaning |\n|---|---|---|\n";
    } else {
      o << "| Key | Type | Default when missing | Dialog default | Falls back to | Meaning | Banks |\n"
        << "|---|---|---|---|---|---|---|\n";
    }
    // What more the guide says of a key stands in a list below the table.
    std::string more;
    for (int i = 0; i < CFxHBDSettingKeys::Count(); ++i) {
      const TZvHBDKeyInfo& k = CFxHBDSettingKeys::Item(i);
      if (k.Kind != s.Kind) continue;
      const std::string meaning = Cell(k.Meaning) + (k.More ? "; more below" : "");
      if (k.More) more += "- `" + U8(UnicodeString(k.Name)) + "`: " + U8(UnicodeString(k.More)) + ".\n";
      o << "| `" << Cell(k.Name) << "` | ";
      if (s.Kind == hkkExtra) {
        o << Default(k.ReaderDefault, "none") << " | " << meaning << " |\n";
      } else if (s.Kind == hkkResult) {
        o << Type(k.Type) << " | " << meaning << " |\n";
      } else {
        o << Type(k.Type) << " | " << Default(k.ReaderDefault, "none (missing is told apart)") << " | "
          << Default(k.DialogDefault, "—") << " | " << (k.OldName ? "`" + Cell(k.OldName) + "`" : std::string("—"))
          << " | " << meaning << " | " << (k.Banks ? Cell(k.Banks) : std::string("all")) << " |\n";
      }
    }
    if (!more.empty()) o << "\n" << more;
  }
  o << Banks() << "\n";
  return o.str();
}

bool ReadAll(const std::string& AFile, std::string& AText) {
  std::ifstream f(AFile, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  AText = ss.str();
  return true;
}

// hbd-host drives the module through its exports only and links none of
// it: it knows the keys from this table, made at build time.
std::string HostKeys() {
  std::ostringstream o;
  o << "// Made by hbd-keys --host-keys from the driver's key table; not to be edited.\n";
  for (int i = 0; i < CFxHBDSettingKeys::Count(); ++i) {
    const TZvHBDKeyInfo& k = CFxHBDSettingKeys::Item(i);
    o << "{\"" << U8(UnicodeString(k.Name)) << "\", '"
      << (k.Type == hktInteger ? 'i' : k.Type == hktBoolean ? 'b' : 's') << "'},\n";
  }
  return o.str();
}

int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--host-keys") {
    std::fputs(HostKeys().c_str(), stdout);
    return 0;
  }
  const std::string tables = Tables();
  if (argc == 1) {
    std::fputs(tables.c_str(), stdout);
    return 0;
  }
  const std::string mode = argv[1];
  if (argc != 3 || (mode != "--check" && mode != "--update")) {
    std::fprintf(stderr, "usage: hbd-keys [--check FILE | --update FILE | --host-keys]\n");
    return 2;
  }
  const std::string file = argv[2];
  std::string text;
  if (!ReadAll(file, text)) {
    std::fprintf(stderr, "hbd-keys: cannot read %s\n", file.c_str());
    return 2;
  }
  const size_t b = text.find(kBegin), e = text.find(kEnd);
  if (b == std::string::npos || e == std::string::npos || e < b) {
    std::fprintf(stderr, "hbd-keys: %s has no %s ... %s block\n", file.c_str(), kBegin, kEnd);
    return 2;
  }
  const size_t from = b + std::string(kBegin).size() + 1;  // after the marker's line
  const std::string current = from <= e ? text.substr(from, e - from) : std::string();
  if (mode == "--check") {
    if (current == tables) return 0;
    std::fprintf(stderr,
                 "hbd-keys: the settings tables of %s differ from the driver's key table;\n"
                 "run: hbd-keys --update %s\n",
                 file.c_str(), file.c_str());
    return 1;
  }
  if (current == tables) return 0;
  // Written whole: a side file beside it, then a rename.
  const std::string updated = text.substr(0, from) + tables + text.substr(e);
  try {
    TWholeFileStream::WriteFile(UTF8ToString(file), updated.data(), updated.size());
  } catch (const Exception&) {
    std::fprintf(stderr, "hbd-keys: cannot write %s\n", file.c_str());
    return 2;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  InitializeUnits();
  const int rc = Run(argc, argv);
  FinalizeUnits();
  return rc;
}
