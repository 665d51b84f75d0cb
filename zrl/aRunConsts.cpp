#include "aRunConsts.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

#include "iZRLStrings.h"

namespace {

std::mutex gParamsLock;
std::vector<UnicodeString> gParams;
bool gParamsRead = false;

std::vector<UnicodeString> ReadProcCmdLine() {
  std::vector<UnicodeString> result;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    result.push_back(UTF8ToString(all.substr(start, end - start)));
    start = end + 1;
  }
  return result;
}

// The switch's name part, or false when the parameter is no switch. A "/"
// starts a switch only where no further "/" comes before its value: a path
// ("/home/x/secrets/a.txt") is an argument, not a switch.
bool SwitchText(const UnicodeString& p, UnicodeString& name) {
  if (p.size() < 2) return false;
  if (p[0] == u'-' && p[1] == u'-') {
    name = p.substr(2);
    return true;
  }
  if (p[0] == u'/') {
    const size_t sep = p.find_first_of(u":=");
    if (p.find(u'/', 1) < sep) return false;
  }
  if (p[0] == u'-' || p[0] == u'/') {
    name = p.substr(1);
    return true;
  }
  return false;
}

// The words that mark a name as a secret's, from the longest where one
// holds another.
constexpr const char16_t* kFrameworkSecretWords[] = {u"password", u"passphrase", u"pwd", u"secret", u"token"};
constexpr const char16_t* kArgumentSecretWords[] = {u"password", u"passphrase", u"passwd", u"credential",
                                                    u"apikey",   u"secret",     u"token",  u"heslo",
                                                    u"pass",     u"auth",       u"pwd",    u"key",
                                                    u"pin"};
// The framework's own secret switches, which it also reads with the value
// written straight after the name ("-passwordVALUE").
constexpr const char16_t* kGluedSecretSwitches[] = {u"connectionpassphrase", u"password"};

// The end of the first secret word in the name (lower case), or npos.
template <size_t N>
size_t SecretWordEnd(const UnicodeString& ALow, const char16_t* const (&AWords)[N]) {
  size_t best = UnicodeString::npos, end = UnicodeString::npos;
  for (const char16_t* w : AWords) {
    const size_t at = ALow.find(w);
    if (at != UnicodeString::npos && (best == UnicodeString::npos || at < best ||
                                      (at == best && at + std::char_traits<char16_t>::length(w) > end))) {
      best = at;
      end = at + std::char_traits<char16_t>::length(w);
    }
  }
  return end;
}

// Arguments are masked by more words than the framework's names: an
// argument is only logged, so a needless mask costs nothing.
size_t ArgumentSecretEnd(const UnicodeString& AName) { return SecretWordEnd(LowerCase(AName), kArgumentSecretWords); }
bool IsSecretArgumentName(const UnicodeString& AName) { return ArgumentSecretEnd(AName) != UnicodeString::npos; }

const UnicodeString kHidden = SZvSecretMask;

bool IsAlphaNumeric(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }
bool IsQueryNameChar(Char c) { return IsAlphaNumeric(c) || c == u'_' || c == u'-' || c == u'.'; }

std::vector<UnicodeString> MaskArguments(const std::vector<UnicodeString>& AArgs);

// A word as the splitter reads it back: quoted where it holds a blank or a
// quote, a quote inside doubled.
UnicodeString QuotedWord(const UnicodeString& AWord) {
  if (!AWord.empty() && AWord.find_first_of(u" \t\r\n\"") == UnicodeString::npos) return AWord;
  UnicodeString r = u"\"";
  for (Char c : AWord) {
    if (c == u'"') r.push_back(u'"');
    r.push_back(c);
  }
  r.push_back(u'"');
  return r;
}

// A value that is not itself secret may carry a command line of its own
// ("RunAfterExport=curl -H \"Authorization: Bearer V\""): it is split into
// words as the program that runs it splits it, so a quoted stretch is one
// word, and its words are masked as arguments. A value none of whose words
// needs a mask is logged as it stands.
UnicodeString MaskValue(const UnicodeString& AValue) {
  if (AValue.find_first_of(u" \t\r\n\"") == UnicodeString::npos) return AValue;
  const std::vector<UnicodeString> words = ZvSplitCommandLine(AValue);
  const std::vector<UnicodeString> masked = MaskArguments(words);
  if (masked == words) return AValue;
  UnicodeString r;
  for (const UnicodeString& w : masked) r.append(QuotedWord(w)).push_back(u' ');
  if (!r.empty()) r.pop_back();
  return r;
}

// The value of every query parameter named by a secret word ("?token=V",
// "&api_key=V"), wherever it stands in the text.
UnicodeString MaskQueryParameters(UnicodeString AText) {
  for (size_t from = 0, at; (at = AText.find_first_of(u"?&", from)) != UnicodeString::npos;) {
    const size_t nameStart = at + 1;
    size_t eq = nameStart;
    while (eq < AText.size() && IsQueryNameChar(AText[eq])) ++eq;
    from = nameStart;
    if (eq == nameStart || eq >= AText.size() || AText[eq] != u'=' ||
        !IsSecretArgumentName(AText.substr(nameStart, eq - nameStart)))
      continue;
    size_t end = eq + 1;
    while (end < AText.size() && std::char_traits<char16_t>::find(u"&#; \t\"'", 7, AText[end]) == nullptr) ++end;
    AText.replace(eq + 1, end - eq - 1, kHidden);
    from = eq + 1 + kHidden.size();
  }
  return AText;
}

// The user information of every URL in the text ("https://user:V@host"):
// the part after the user's name hidden, or all of it where it is one word
// (a token as the user).
UnicodeString MaskUrlUserInfo(UnicodeString AText) {
  for (size_t from = 0, at; (at = AText.find(u"://", from)) != UnicodeString::npos;) {
    const size_t start = at + 3;
    size_t end = start;
    while (end < AText.size() && AText[end] != u'/' && AText[end] != u'?' && AText[end] != u'#' &&
           AText[end] != u' ' && AText[end] != u'"' && AText[end] != u'\'')
      ++end;
    const size_t mark = AText.rfind(u'@', end == 0 ? 0 : end - 1);
    if (mark != UnicodeString::npos && mark >= start && mark < end) {
      const size_t colon = AText.find(u':', start);
      const size_t hideFrom = colon != UnicodeString::npos && colon < mark ? colon + 1 : start;
      AText.replace(hideFrom, mark - hideFrom, kHidden);
      end = hideFrom + kHidden.size() + (end - mark);
    }
    from = end;
  }
  return AText;
}

// A user with a secret as the user switches take it: "user:secret" (curl's
// -u), "user,secret" (lftp's -u), "user%secret" (smbclient's -U); the part
// after the first separator hidden.
constexpr const char16_t* kUserSecretSeparators = u":,%";
UnicodeString MaskUserColonSecret(const UnicodeString& AValue) {
  const size_t sep = AValue.find_first_of(kUserSecretSeparators);
  return sep == UnicodeString::npos ? AValue : AValue.substr(0, sep + 1) + kHidden;
}

bool IsUserSwitch(const UnicodeString& AName) {
  return AName == u"u" || AName == u"U" || LowerCase(AName) == u"user";
}

// "-uuser:secret", the user switch with its value glued on (one dash).
bool IsGluedUserSwitch(size_t APrefix, const UnicodeString& AName) {
  return APrefix == 1 && AName.size() > 2 && (AName[0] == u'u' || AName[0] == u'U') &&
         AName.find_first_of(kUserSecretSeparators, 2) != UnicodeString::npos;
}

// "KEY=VALUE" (as after --prop) or "KEY:VALUE" with a secret key: the value
// hidden.
UnicodeString MaskAssignment(const UnicodeString& p) {
  const size_t eq = p.find(u'=');
  const size_t colon = p.find(u':');
  if (colon != UnicodeString::npos && colon > 0 && colon < eq && colon < p.find(u' ') &&
      IsSecretArgumentName(p.substr(0, colon)))
    return p.substr(0, colon + 1) + kHidden;
  if (eq == UnicodeString::npos || eq == 0) return MaskValue(p);
  if (IsSecretArgumentName(p.substr(0, eq))) return p.substr(0, eq + 1) + kHidden;
  return p.substr(0, eq + 1) + MaskValue(p.substr(eq + 1));
}

std::vector<UnicodeString> MaskArguments(const std::vector<UnicodeString>& AArgs) {
  std::vector<UnicodeString> out;
  out.reserve(AArgs.size());
  bool valueNext = false;  // the previous argument was a secret switch without a value
  bool userNext = false;   // the previous argument was "-u" or "--user"
  for (const UnicodeString& arg : AArgs) {
    const UnicodeString p = MaskQueryParameters(MaskUrlUserInfo(arg));
    UnicodeString name;
    const bool isSwitch = SwitchText(p, name);
    // A secret may itself begin with "-" ("--password -V"): the argument
    // after a secret switch is hidden whatever it looks like.
    if (std::exchange(valueNext, false)) {
      out.push_back(kHidden);
      continue;
    }
    if (std::exchange(userNext, false) && !isSwitch) {
      out.push_back(MaskUserColonSecret(p));
      continue;
    }
    if (!isSwitch) {
      out.push_back(MaskAssignment(p));
      continue;
    }
    const size_t prefix = p.size() - name.size();
    if (IsGluedUserSwitch(prefix, name)) {
      out.push_back(p.substr(0, prefix + 1) + MaskUserColonSecret(name.substr(1)));
      continue;
    }
    const size_t sep = name.find_first_of(u":=");
    if (sep != UnicodeString::npos) {
      // "-n=v", "-n:v"; a plain switch's value may itself be "KEY=VALUE".
      const UnicodeString head = name.substr(0, sep), value = name.substr(sep + 1);
      out.push_back(p.substr(0, prefix + sep + 1) + (IsSecretArgumentName(head) ? kHidden
                                                     : IsUserSwitch(head)        ? MaskUserColonSecret(value)
                                                                                 : MaskAssignment(value)));
      continue;
    }
    if (IsUserSwitch(name)) {
      out.push_back(p);
      userNext = true;
      continue;
    }
    if (ArgumentSecretEnd(name) == UnicodeString::npos) {
      out.push_back(p);
      continue;
    }
    // A secret switch's value is the next argument ("--secret-key V",
    // "--client-secret-id V"); the switch's name is logged whole. Only the
    // framework's own secret switches are also read with the value written
    // straight after the name ("-passwordVALUE"), which is hidden then.
    const UnicodeString low = LowerCase(name);
    size_t glued = 0;
    for (const char16_t* w : kGluedSecretSwitches) {
      const size_t n = std::char_traits<char16_t>::length(w);
      if (low.size() > n && low.compare(0, n, w) == 0 && IsAlphaNumeric(name[n])) glued = n;
    }
    out.push_back(glued ? p.substr(0, prefix + glued) + kHidden : p);
    valueNext = glued == 0;
  }
  return out;
}
}  // namespace

std::vector<UnicodeString> ZvSplitCommandLine(const UnicodeString& ACommand) {
  std::vector<UnicodeString> result;
  UnicodeString cur;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < ACommand.size(); ++i) {
    const Char c = ACommand[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < ACommand.size() && ACommand[i + 1] == u'"') {
          cur += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      if (inArg) result.push_back(cur);
      cur.clear();
      inArg = false;
    } else if (c == u'"') {
      quoted = inArg = true;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) result.push_back(cur);
  return result;
}

bool ZvIsSecretName(StringView AName) {
  return SecretWordEnd(LowerCase(UnicodeString(AName)), kFrameworkSecretWords) != UnicodeString::npos;
}

std::vector<UnicodeString> ZvMaskSecretArguments(const std::vector<UnicodeString>& AArgs) { return MaskArguments(AArgs); }

const std::vector<UnicodeString>& ZvCmdLineParams() {
  std::lock_guard<std::mutex> g(gParamsLock);
  if (!gParamsRead) {
    gParams = ReadProcCmdLine();
    gParamsRead = true;
  }
  return gParams;
}

void ZvSetCmdLineParams(std::vector<UnicodeString> params) {
  std::lock_guard<std::mutex> g(gParamsLock);
  gParams = std::move(params);
  gParamsRead = !gParams.empty();
}

bool ZvFindCmdLineSwitch(StringView ASwitch) {
  const auto& ps = ZvCmdLineParams();
  UnicodeString name;
  for (size_t i = 1; i < ps.size(); ++i)
    if (SwitchText(ps[i], name) && ZRLString::Same(name, ASwitch)) return true;
  return false;
}

UnicodeString ZvGetCmdLineSwitchValue(StringView ASwitch) {
  const auto& ps = ZvCmdLineParams();
  UnicodeString name;
  for (size_t i = 1; i < ps.size(); ++i) {
    if (!SwitchText(ps[i], name) || name.size() < ASwitch.size()) continue;
    if (!ZRLString::Same(StringView(name).substr(0, ASwitch.size()), ASwitch)) continue;
    UnicodeString value = name.substr(ASwitch.size());
    if (!value.empty() && (value[0] == u':' || value[0] == u'=')) value.erase(0, 1);
    return value;
  }
  return UnicodeString();
}

UnicodeString ZvCmdLineLogText() {
  const auto& ps = ZvCmdLineParams();
  if (ps.size() < 2) return UnicodeString();
  UnicodeString joined;
  for (const UnicodeString& p : ZvMaskSecretArguments(std::vector<UnicodeString>(ps.begin() + 1, ps.end())))
    joined += p + u" ";
  return Trim(joined);
}

const std::vector<TZvCmdLineSwitchHelp>& ZvCmdLineSwitchHelp() {
  static const std::vector<TZvCmdLineSwitchHelp> rows = {
      {u"Help", u"Zobrazí nápovědu k parametrům spuštění aplikace.", u"-help nebo -? (bez parametru)", u"-help"},
      {u"MacAddress", u"Ruční předání MAC adresy stanice, kvůli používání kasy POSu přes terminál.",
       u"-macaddress=<fyzická adresa>", u"-macaddress=00-1A-2B-3C-4D-5E"},
      {u"Connection", u"Název spojení, ke kterému se má aplikace připojit.", u"-connection=<název spojení>",
       u"-connection=Firma"},
      {u"LoginName", u"Uživatelské jméno uživatele, který se má do aplikace nalogovat.",
       u"-loginname=<uživatelské jméno>", u"-loginname=novak"},
      {u"Password", u"Heslo přihlašovaného uživatele (zpravidla se používá v kombinaci s parametrem LoginName).",
       u"-password=<heslo>", u"-loginname=novak -password=heslo"},
      {u"Run", u"Volání služeb aplikace (otevření agendy, spuštění zálohy a další).", u"-run=\"<název služby>\"",
       u"-run=\"Zaloha\""},
      {u"ShowInspector", u"Zobrazí okno informací o komponentě okna, na které se nachází kurzor myši.",
       u"-showinspector (bez parametru)", u"-showinspector"},
      {u"FirstRun", u"V přihlašovacím dialogu se zobrazí nápověda k prvnímu přihlášení do systému.",
       u"-firstrun (bez parametru)", u"-firstrun"},
      {u"NoScripting", u"Zakáže použití skriptování.", u"-noscripting (bez parametru)", u"-noscripting"},
      {u"NoSplash", u"Spuštění bez zobrazení startovací obrazovky.", u"-nosplash (bez parametru)", u"-nosplash"},
      {u"Terminate", u"Po vykonání služby se ukončí aplikace. Používá se zpravidla v kombinaci s parametrem Run.",
       u"-terminate (bez parametru)", u"-run=\"Zaloha\" -terminate"},
      {u"NoNotify", u"Spuštění bez zobrazení servisních informací.", u"-nonotify (bez parametru)", u"-nonotify"},
      {u"UpdateAll", u"Provede update všech spojení, které mají nastaven příznak \"update\".",
       u"-updateall (bez parametru)", u"-updateall"},
      {u"Quiet", u"Nebude hlásit chyby prostřednictvím dialogu.", u"-quiet (bez parametru)", u"-quiet"},
      {u"ConnectionPassphrase", u"Heslo pro spojení", u"-connectionpassphrase=<heslo>",
       u"-connectionpassphrase=heslo"},
      {u"nodebugger", u"Zakáže připojení k script debuggeru.", u"-nodebugger (bez parametru)", u"-nodebugger"},
      {u"nointeractive", u"Zabrání interakci s uživatelem.", u"-nointeractive (bez parametru)", u"-nointeractive"},
      {u"console",
       u"Určen pro dávkové zpracování. Umožní posílat informační a v případě kombinace s parametrem -nointeractive "
       u"i chybové texty do konzole (např. procesu update). Doporučené použití v kombinaci s parametry "
       u"-nointeractive a -terminate.",
       u"-console (bez parametru)", u"-console -nointeractive -terminate"},
      {u"ExportDataToOffice", u"Exportovat data do zvoleného tabulkového programu",
       u"-exportdatatooffice=<office> (office: 1=MS Excel, 2=LibreOffice/OpenOffice)", u"-exportdatatooffice=2"},
  };
  return rows;
}

UnicodeString ZvCmdLineSwitchExample(const TZvCmdLineSwitchHelp& row) {
  const auto& ps = ZvCmdLineParams();
  UnicodeString program = ps.empty() ? UnicodeString() : ps[0];
  size_t slash = program.rfind(u'/');
  if (slash != UnicodeString::npos) program.erase(0, slash + 1);
  return program + u" " + row.Sample;
}
