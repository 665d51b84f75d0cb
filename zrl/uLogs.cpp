/*
 * Creates the process's named logs, reads their settings from a settings file and writes filtered
 * lines to a file, to memory and to debug output. A line passes the level check in WriteEvent, is
 * composed by WriteLine and FormatLine, and WriteText hands it to the chosen targets, with
 * AppendLine doing the file and its rotation. Logs enter the registry in their constructor, and
 * ZvApplyLogConfiguration walks that registry to hand out new settings. FileLock guards the file
 * and its settings, TextSettingsLock the patterns and filters, RegistryLock the registry.
 * uLogs_Initialize creates the logs, reads the settings and may start the refresh timer;
 * uLogs_Finalize ends the timer.
 */
#include "uLogs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "DateUtils.h"
#include "aRunConsts.h"
#include "iKvorSystem.h"
#include "iPerformance.h"
#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoCfg.h"
#include "uError.h"
#include "uMonitor.h"
#include "uTimer.h"

#include <cstdlib>
#include <mutex>

namespace {

// Guards the log file and the file settings below. It must be recursive: AppendLine holds it while
// calling ZvLogFilePath, which takes it again and calls ZvGetFileName, which takes it a third
// time.
std::recursive_mutex& FileLock() {
  static std::recursive_mutex m;
  return m;
}
// Text settings of the logs (formats, filters): written by configuration
// reads, read by any thread that writes a line.
std::shared_mutex& TextSettingsLock() {
  // Not recursive, so a method must let go of it before it calls one that takes it again, as
  // FormatLine does.
  static std::shared_mutex m;
  return m;
}
// This and the variables down to the file name patterns are read and written under FileLock.
TZvLogFileSettings gSettings;
int32_t gRefreshInterval = 60;
TDateTime gCutTime = 0;
bool gCutSet = false;
UnicodeString gFileNameFormat = u"%s %s %s %s %s.log", gFileNameStamp = u"yy-mm-dd hh-nn-ss-zzz";
// Atomic because WriteText and ZvLogsFolderReachable read it without FileLock. False stops file
// output until settings are applied again.
std::atomic<bool> gFolderReachable{true};

// Fixes the time at its first use. The default stamp goes down to milliseconds, so taking the
// current time at each call would put nearly every line into a file of its own. Callers hold
// FileLock.
TDateTime CutTime() {
  if (!gCutSet) {
    gCutTime = Now();
    gCutSet = true;
  }
  return gCutTime;
}

// Recursive because ZvForEachLog holds it while its callback runs, and a callback that looks up a
// log takes it again.
std::recursive_mutex& RegistryLock() {
  static std::recursive_mutex m;
  return m;
}
// The pointers are not owned here: a log adds itself in its constructor and removes itself in its
// destructor.
std::vector<TZvCustomLog*>& Registry() {
  static std::vector<TZvCustomLog*> list;
  return list;
}

// Searches the registry and not Logs(), because it runs while the ProcessLogs constructor is still
// at work, and calling Logs() there would re-enter the initialisation of its own static. Letter
// case is ignored; an unknown name gives null.
TZvCustomLog* RegisteredLog(StringView name) {
  std::lock_guard<std::recursive_mutex> g(RegistryLock());
  for (TZvCustomLog* l : Registry())
    if (SameText(l->Name(), name)) return l;
  return nullptr;
}

// A name part from the environment or the program cannot reach another folder.
UnicodeString SafePart(UnicodeString s) {
  std::replace(s.begin(), s.end(), u'/', u'_');
  return s;
}

// Drops the folder and the last extension: "/opt/x/olvar.exe" gives "olvar" and "a.b.exe" gives
// "a.b". A name whose only dot comes first, such as ".tool", is kept whole.
UnicodeString ProgramName() {
  const auto& ps = ZvCmdLineParams();
  UnicodeString p = ps.empty() ? UnicodeString(u"olvar") : ps[0];
  size_t slash = p.rfind(u'/');
  if (slash != UnicodeString::npos) p.erase(0, slash + 1);
  size_t dot = p.rfind(u'.');
  return SafePart(dot == UnicodeString::npos || dot == 0 ? p : p.substr(0, dot));
}

// Creates the folder owner-only; refuses one that is a link or not ours.
bool EnsureOwnFolder(const std::string& dir) {
  // The result is ignored because mkdir also fails when the folder is already there, the usual
  // case; the check below decides. It uses lstat, since stat would follow a link and report the
  // folder behind it.
  mkdir(dir.c_str(), 0700);
  struct stat st;
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// The folder exists, or can be made in a parent that does.
bool FolderUsable(const std::string& dir) {
  struct stat st;
  // Makes nothing, it only looks. One missing level is accepted, because EnsureOwnFolder creates a
  // single level: for "/var/x/logs" it is enough that "/var/x" exists.
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  std::string parent = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
  // For a folder directly under the root, such as "/logs", the parent comes out empty and stands
  // for "/".
  return stat(parent.empty() ? "/" : parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

UnicodeString CurrentFolder() {
  return gSettings.Folder.empty() ? ZvDefaultLogsFolder() : gSettings.Folder;
}

std::string FolderPath(const UnicodeString& folder) {
  std::string dir = StringToUTF8(folder);
  // The slash has to go before EnsureOwnFolder uses the path: with a slash at the end lstat would
  // follow a link and the link would pass for a folder.
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

// The numbers of the parts of path that lie in the folder, up to last,
// highest first. Read from the folder rather than asked of each number in
// turn: the parts allowed may be millions, the parts there are a few.
std::vector<int> ExistingParts(const std::string& path, int last) {
  std::vector<int> numbers;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  // The dot belongs to the prefix, so for "a.log" the name "a.log.2" counts as a part and "a.log2"
  // does not.
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return numbers;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    // At most ten digits, so std::stoll cannot overflow. A leading zero is refused because Rotate
    // builds the name again from the number, and "a.log.01" would turn into "a.log.1".
    if (digits.size() > 10 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    long long n = std::stoll(digits);
    // The comparison comes before the cast, as ten digits can exceed the range of int.
    if (n <= last) numbers.push_back(static_cast<int>(n));
  }
  closedir(dir);
  // Sorting through reverse iterators gives descending order, which Rotate relies on: part 2 must
  // have moved to 3 before part 1 moves to 2, or it would be overwritten.
  std::sort(numbers.rbegin(), numbers.rend());
  return numbers;
}

void Rotate(const std::string& path, int parts) {
  // With parts = 3 and parts 1 to 3 present, 3 is deleted, 2 becomes 3, 1 becomes 2, and the
  // current file then becomes part 1. The lower bound of 1 lets an existing part 1 be found even
  // when no parts are allowed.
  for (int n : ExistingParts(path, std::max(parts, 1))) {
    std::string p = path + "." + std::to_string(n);
    // A part in the way of the shift is replaced: rotation never waits on it.
    if (n >= parts) std::remove(p.c_str());
    else std::rename(p.c_str(), (path + "." + std::to_string(n + 1)).c_str());
  }
  std::string first = path + ".1";
  if (parts < 1) std::remove(first.c_str());
  // Happens even with parts = 0, so the file just filled stays behind as part 1 until the next
  // rotation. The next AppendLine creates a new current file.
  std::rename(path.c_str(), first.c_str());
}

// Appends under the file lock; false when the file cannot be written.
bool AppendLine(const UnicodeString& line) {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  TZvLogFileSettings s = gSettings;
  if (!EnsureOwnFolder(FolderPath(CurrentFolder()))) return false;
  std::string path = StringToUTF8(ZvLogFilePath());
  // Opened anew for each line, so a rotation needs no handle replaced. O_APPEND puts each write at
  // the current end of the file, O_NOFOLLOW refuses a link in the file's place, and O_CLOEXEC
  // keeps the descriptor from programs the process starts.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st;
  // The size is taken before the write, so the file rotates after the first line that finds it
  // over the limit. With a limit of 100, a file of 90 takes a line of 20 and stays; the next line
  // is added to the 110 and then the file rotates.
  off_t before = fstat(fd, &st) == 0 ? st.st_size : 0;
  std::string bytes = StringToUTF8(line);
  // A write cut short counts as a failure.
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (ok && before > s.MaxLogSize) Rotate(path, s.MaxLogFileParts);
  return ok;
}

// A format that cannot be applied keeps its pattern, marked.
UnicodeString FormatOrMark(StringView fmt, TVarRecs params) {
  // Logging must not throw because of a pattern that does not suit its parameters: "%d rows" given
  // a text is logged as "%d rows (FmtError!)".
  try {
    return Format(fmt, params);
  } catch (...) {
    return UnicodeString(fmt) + u" (FmtError!)";
  }
}

bool EndsWith(StringView s, StringView tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// The value is the index into the table, so the entries must keep the order in which
// TZvFineLogLevel declares its values. A value added there without an entry here would read past
// the end.
TZvLogLevel ZvFineToLevel(TZvFineLogLevel l) {
  static const TZvLogLevel map[] = {logSystem, logCritical, logError,  logWarning, logNotice,
                                    logNotice, logNotice,   logInfo,   logDebug};
  return map[l];
}

// Returns a copy, so the caller has one consistent set without holding the lock.
TZvLogFileSettings ZvLogFileSettings() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  return gSettings;
}

void ZvSetLogFileSettings(const TZvLogFileSettings& s) {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  gSettings = s;
  // ZvLogFilePath joins folder and name without a separator, so the slash has to be here. An empty
  // folder stays empty, which CurrentFolder reads as the default folder.
  if (!gSettings.Folder.empty() && gSettings.Folder.back() != u'/') gSettings.Folder += u'/';
  gSettings.FileName = SafePart(gSettings.FileName);
  // Gives file output another chance after WriteText had stopped it.
  gFolderReachable = true;
}

bool ZvLogsFolderReachable() { return gFolderReachable; }

UnicodeString ZvDefaultLogsFolder() {
  // The user's number keeps users who share a temporary folder apart; EnsureOwnFolder would refuse
  // a folder that belongs to someone else.
  return ZRLSystem::GetTempDir() + u"olvar-logs-" + IntToStr(getuid()) + u"/";
}

UnicodeString ZvLogFilePath() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  UnicodeString name = gSettings.FileName;
  // No name set means one built from the pattern. It is built again for each line and stays the
  // same as long as the cut time and the pattern do.
  if (name.empty()) name = ZvGetFileName();
  return CurrentFolder() + name;
}

UnicodeString ZvGetFileName() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  // The fallback below has four fields and leaves out the system identification, so it also serves
  // when asking for that is what failed.
  try {
    return SafePart(Format(gFileNameFormat, {FormatDateTime(gFileNameStamp, CutTime()), ProgramName(),
                                             IntToStr(ZRLSystem::GetCurrentProcessId()), ZRLSystem::GetMachineName(),
                                             ZRLKvorSystem::SystemIdentification()}));
  } catch (const Exception&) {
    // an unusable pattern falls back to the built-in one
    return SafePart(Format(u"%s %s %s %s.log", {FormatDateTime(u"yy-mm-dd hh-nn-ss-zzz", CutTime()), ProgramName(),
                                                 IntToStr(ZRLSystem::GetCurrentProcessId()),
                                                 ZRLSystem::GetMachineName()}));
  }
}

void ZvCutLogs() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  // A new time gives a new generated name, so the next line starts another file. A FileName set
  // explicitly does not change.
  gCutTime = Now();
  gCutSet = true;
}

UnicodeString ZvFormatLogText(StringView s, bool indent) {
  UnicodeString r;
  if (indent) r = u"  ";
  for (size_t i = 0; i < s.size(); ++i) {
    r += s[i];
    // Indents what follows a line break: "a\r\nb" becomes "a\r\n  b\r\n". The "\r" was appended
    // just above, so here come the "\n" and the two blanks, and the extra step skips the original
    // "\n". A lone "\r" or "\n" passes unchanged.
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
      r += u"\n  ";
      ++i;
    }
  }
  return r + u"\r\n";
}

// ---------------------------------------------------------------------------
// TZvCustomLog

TZvCustomLog::TZvCustomLog(UnicodeString name, bool canReadConfiguration, TZvCustomLog* superiorLog)
    : fName(std::move(name)), fCanReadConfiguration(canReadConfiguration), fSuperiorLog(superiorLog) {
  // Dots and colons separate the parts of the section names that OwnSections builds, such as
  // "Log.SQL" or "machine:SQL", so a log name must not contain them.
  ZRL_ASSERT_MSG(!fName.empty() && fName.find_first_of(u".:") == UnicodeString::npos,
                 u"Invalid log name '" + fName + u"'");
  {
    // Registration has to precede the refresh below, which reaches the log through the registry.
    std::lock_guard<std::recursive_mutex> g(RegistryLock());
    Registry().push_back(this);
  }
  // A log made after the start gets its settings at once, not at the next
  // refresh. A settings file that cannot be read leaves the defaults.
  try {
    // In this constructor the derived part does not exist yet, so only the base settings are read
    // here. The keys that a derived class adds come with a later refresh.
    ZvRefreshLogConfiguration(fName);
  } catch (...) {
  }
}

TZvCustomLog::~TZvCustomLog() {
  // Under the lock, so a walk in ZvForEachLog on another thread does not see the list while it
  // changes.
  std::lock_guard<std::recursive_mutex> g(RegistryLock());
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// "file;memory" sets both bits. Unknown names are passed over, so a text such as "none" gives 0
// and the log writes nowhere, while a blank text keeps the fallback.
TZvLogTargets ZvParseLogTargets(StringView text, TZvLogTargets fallback) {
  if (ZRLString::IsBlank(text)) return fallback;
  TZvLogTargets t = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(u",;", pos);
    if (end == StringView::npos) end = text.size();
    StringView tok = text.substr(pos, end - pos);
    if (SameText(tok, u"file")) t |= ltFile;
    else if (SameText(tok, u"memory")) t |= ltMemory;
    else if (SameText(tok, u"debugstring")) t |= ltDebugString;
    pos = end + 1;
  }
  return t;
}

// The order runs from general to specific. Readers let a later section override an earlier one, so
// "machine:Log.X" wins over "Log.X".
std::vector<UnicodeString> TZvCustomLog::OwnSections() const {
  UnicodeString m = ZRLSystem::GetMachineName();
  return {u"Log." + fName, m + u":Logs", m + u":" + fName, m + u":Log." + fName};
}

void TZvCustomLog::ReadConfiguration(const TZvMemIniFile& ini) {
  std::vector<UnicodeString> sections = OwnSections();
  // The common section goes first, so it is the weakest one.
  sections.insert(sections.begin(), u"Logs");
  int32_t level = DefaultLevel();
  UnicodeString apps = u"*", stamp = u"dd.mm.yyyy hh:nn:ss.zzz", lineFormat = u"%s [%s] %s (%s)";
  bool canFormat = true;
  TZvLogTargets targets = DefaultTargets();
  int32_t memoryCount = DefaultMemoryMaxLogCount();
  bool first = true;
  // Each key is read with the value found so far as its default, so a section without the key
  // passes the value on. Level=2 in "Logs" and Level=5 in "Log.SQL" give 5 for the log SQL.
  for (const auto& sec : sections) {
    // In the first section the default depends on the superior: a log that has one starts enabled,
    // another starts disabled. Later sections default to what was read before them.
    SetEnabled(ini.ReadBool(sec, u"Enabled", first ? fSuperiorLog != nullptr : GetEnabled()));
    level = ini.ReadInteger(sec, u"Level", level);
    stamp = ini.ReadString(sec, u"StampFormat", stamp);
    lineFormat = ini.ReadString(sec, u"LineFormat", lineFormat);
    apps = ini.ReadString(sec, u"AllowedApps", apps);
    canFormat = ini.ReadBool(sec, u"CanFormatText", canFormat);
    targets = ZvParseLogTargets(ini.ReadString(sec, u"Target", u""), targets);
    memoryCount = ini.ReadInteger(sec, u"MemoryMaxLogCount", memoryCount);
    first = false;
  }
  {
    // Both patterns change under one lock, so FormatLine cannot combine a new one with an old one.
    std::unique_lock<std::shared_mutex> g(TextSettingsLock());
    fStampFormat = stamp;
    fLineFormat = lineFormat;
  }
  SetCanFormatText(canFormat);
  SetTargets(targets);
  fMemoryMaxLogCount = memoryCount;
  // A level outside the range goes to the nearer end: -1 becomes 0 and a number too large becomes
  // logDebug.
  SetLevel(static_cast<TZvLogLevel>(std::clamp<int32_t>(level, 0, logDebug)));
  // Anything but "*" is a list of program names split by semicolons. The log is switched off and
  // comes back on only when ProgramName, without folder and extension, is in the list. A log
  // already disabled is not switched on here.
  if (GetEnabled() && apps != u"*") {
    SetEnabled(false);
    UnicodeString prog = ProgramName();
    size_t pos = 0;
    while (pos <= apps.size() && !GetEnabled()) {
      size_t end = apps.find(u';', pos);
      if (end == UnicodeString::npos) end = apps.size();
      if (SameText(StringView(apps).substr(pos, end - pos), prog)) SetEnabled(true);
      pos = end + 1;
    }
  }
  ZvMonitorList().SetMaxLogCount(fMemoryMaxLogCount);
}

void TZvCustomLog::ReadConfigurationIfAllowed(const TZvMemIniFile* ini) {
  ZRL_ASSERT(ini != nullptr);
  // A log created without this permission is passed over and keeps the settings its owner gave it.
  if (fCanReadConfiguration) ReadConfiguration(*ini);
}

int32_t ZvLogRefreshInterval() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  return gRefreshInterval;
}

void ZvApplyLogConfiguration(const TZvMemIniFile& ini) { ZvApplyLogConfiguration(ini, {}); }

// An empty name addresses the whole registry. The file settings are shared, so they are replaced
// whichever log is named.
void ZvApplyLogConfiguration(const TZvMemIniFile& ini, StringView name) {
  UnicodeString ms = ZRLSystem::GetMachineName() + u":Logs";
  // Sizes are in bytes, so the default limit is 1 GiB. A negative indent turns the padding in
  // FormatLine off.
  int32_t interval = 60, maxSize = 1073741824, parts = 5, indent = -1;
  UnicodeString folder = ZvDefaultLogsFolder(), fmt = u"%s %s %s %s %s.log", stamp = u"yy-mm-dd hh-nn-ss-zzz";
  // The machine's own section comes second and overrides the common one key by key.
  for (const UnicodeString& sec : {UnicodeString(u"Logs"), ms}) {
    interval = ini.ReadInteger(sec, u"RefreshConfigurationInterval", interval);
    folder = ini.ReadString(sec, u"LogsDirectory", folder);
    fmt = ini.ReadString(sec, u"FileNameFormat", fmt);
    stamp = ini.ReadString(sec, u"FileNameStamp", stamp);
    maxSize = ini.ReadInteger(sec, u"MaxLogSize", maxSize);
    parts = ini.ReadInteger(sec, u"MaxLogFileParts", parts);
    indent = ini.ReadInteger(sec, u"TextIndent", indent);
  }
  // FileName is not among the keys read and keeps the struct's default.
  TZvLogFileSettings s;
  s.Folder = folder;
  s.MaxLogSize = maxSize;
  s.MaxLogFileParts = parts;
  s.TextIndent = indent;
  {
    // One lock around the whole change, so no line is written with the new folder and the old name
    // pattern.
    std::lock_guard<std::recursive_mutex> g(FileLock());
    gFileNameFormat = fmt;
    gFileNameStamp = stamp;
    gRefreshInterval = interval;
    ZvSetLogFileSettings(s);
    // Must follow ZvSetLogFileSettings, which sets the flag to true without looking at the folder.
    gFolderReachable = FolderUsable(FolderPath(CurrentFolder()));
  }
  // FileLock has been released by now, so the registry lock taken here is not nested in it.
  ZvForEachLog([&](TZvCustomLog& log) {
    if (name.empty() || SameText(log.Name(), name)) log.ReadConfigurationIfAllowed(&ini);
  });
}

namespace {
// The settings file as read in the open scopes (none: nothing is kept).
struct TLogSettingsRead {
  // Guards the three fields below.
  std::mutex Lock;
  int Scopes = 0;
  // Needed beside Ini, because a null Ini is also a valid kept answer: the file was looked for and
  // was not there.
  bool Kept = false;
  std::shared_ptr<const TZvMemIniFile> Ini;  // null: there was no file
};
TLogSettingsRead& LogSettingsRead() {
  // Not destroyed, so a scope or a log that ends late in the process's exit still finds it.
  static TLogSettingsRead* read = new TLogSettingsRead();
  return *read;
}

// Inside a scope the file is also looked for once: where the settings
// folder is (the package's folder, found by looking for the package file
// beside the module and above it) is worked out by the first read and kept
// with it.
std::shared_ptr<const TZvMemIniFile> LogSettingsFile() {
  TLogSettingsRead& r = LogSettingsRead();
  {
    std::lock_guard<std::mutex> g(r.Lock);
    // Outside a scope this is not met, and the file is read afresh at each call.
    if (r.Scopes > 0 && r.Kept) return r.Ini;
  }
  const UnicodeString path = CFxZelvoCfg::Folder() + SZvZelvoCfgFileName;
  // Read without the lock: a file that cannot be read raises, as ever, and
  // nothing is kept.
  std::shared_ptr<const TZvMemIniFile> ini;
  if (ZRLFile::Exists(path)) ini = std::make_shared<const TZvMemIniFile>(path);
  std::lock_guard<std::mutex> g(r.Lock);
  // Asked again because the last scope may have closed during the read. Keeping the file then
  // would hand an old state to the next scope.
  if (r.Scopes > 0) {
    r.Kept = true;
    r.Ini = ini;
  }
  return ini;
}
}  // namespace

TZvLogSettingsReadScope::TZvLogSettingsReadScope() {
  TLogSettingsRead& r = LogSettingsRead();
  std::lock_guard<std::mutex> g(r.Lock);
  // Scopes may be nested or open in several threads; they share one count and one kept file.
  ++r.Scopes;
}

TZvLogSettingsReadScope::~TZvLogSettingsReadScope() {
  TLogSettingsRead& r = LogSettingsRead();
  // Declared before the lock guard and so destroyed after it: the settings are released once the
  // lock is free.
  std::shared_ptr<const TZvMemIniFile> gone;
  std::lock_guard<std::mutex> g(r.Lock);
  // An inner scope only lowers the count; the last one to close drops the file, and the next scope
  // reads it again.
  if (--r.Scopes > 0) return;
  r.Kept = false;
  gone = std::move(r.Ini);
}

bool ZvRefreshLogConfiguration(StringView name) {
  bool applied = false;
  if (std::shared_ptr<const TZvMemIniFile> ini = LogSettingsFile()) {
    // A file that lacks one of these two sections changes nothing and the result is false. The
    // settings in force stay.
    if (ini->SectionExists(u"Client") && ini->SectionExists(u"Server")) {
      ZvApplyLogConfiguration(*ini, name);
      applied = true;
    }
  }
  // A full refresh alone adjusts the timer. Log constructors pass their name, so creating a log
  // does not create the manager.
  if (name.empty()) ZvLogsManager().UpdateInterval();
  return applied;
}

void ZvForEachLog(const std::function<void(TZvCustomLog&)>& proc) {
  // The lock is held for the whole walk. The callback must not create or destroy a log: the
  // recursive lock would let it, and the change to the vector would break the loop's iterators.
  std::lock_guard<std::recursive_mutex> g(RegistryLock());
  for (TZvCustomLog* log : Registry()) proc(*log);
}

// Goes up the chain, so switching a group off silences its members whatever their own setting.
bool TZvCustomLog::GetActive() const { return GetEnabled() && (!fSuperiorLog || fSuperiorLog->GetActive()); }

TZvLogLevel TZvCustomLog::GetLevel() const {
  // An active superior decides the level for its members; the log's own level counts when it has
  // no superior or an inactive one.
  return fSuperiorLog && fSuperiorLog->GetActive() ? fSuperiorLog->GetLevel() : TZvMonitorLog::GetLevel();
}

TZvCustomLog* TZvCustomLog::FallbackLog() const { return &ZvSysLog(); }

UnicodeString TZvCustomLog::FormatLine(TDateTime when, TZvLogLevel level, uint64_t threadID, StringView text) const {
  UnicodeString stamp, lineFormat;
  {
    // The patterns are copied and the lock released before formatting starts.
    std::shared_lock<std::shared_mutex> g(TextSettingsLock());
    stamp = fStampFormat;
    lineFormat = fLineFormat;
  }
  // The default pattern takes the first four values: time, level, thread and log name. The memory
  // use comes fifth, for patterns that have one more field.
  UnicodeString head = Format(lineFormat, {FormatDateTime(stamp, when), IntToStr(level),
                                           ZRLSystem::ThreadIDToHex(threadID, 4), fName,
                                           ZRLSystem::WorkingSetSizeHuman()});
  int indent = ZvLogFileSettings().TextIndent;
  if (indent < 0) return head + u" " + UnicodeString(text);
  // Dots fill the head so that the texts line up. With an indent of 40 and a head of 30 characters
  // there are 9 dots, and with the two blanks around them the text starts after 41 characters. A
  // longer head gets no dots, just the two blanks.
  int dots = indent - static_cast<int>(head.size()) - 1;
  return head + u" " + UnicodeString(dots > 0 ? dots : 0, u'.') + u" " + UnicodeString(text);
}

void TZvCustomLog::WriteLine(TZvLogLevel level, StringView text) {
  try {
    UnicodeString line = FormatLine(Now(), level, ZRLSystem::GetCurrentThreadId(), text);
    // ZvFormatLogText also adds the line end. With formatting off the line goes out as composed,
    // with no line end added.
    WriteText(CanFormatText() ? ZvFormatLogText(line, false) : line);
  } catch (const Exception& e) {
    // a line that cannot be written is lost, never the caller's work
    HandleWriteError(e);
  }
}

void TZvCustomLog::WriteEvent(TZvLogLevel level, StringView text) {
  // A higher number means a less important event, so an event above the log's level is dropped.
  if (GetLevel() < level) return;
  WriteLine(level, text);
}

void TZvCustomLog::WriteEventFmt(TZvLogLevel level, StringView fmt, TVarRecs params) {
  // Tested before the text is composed, so a dropped event costs no formatting. WriteEvent tests
  // again, which does no harm.
  if (GetLevel() < level) return;
  WriteEvent(level, FormatOrMark(fmt, params));
}

void TZvCustomLog::WriteEventAndData(TZvLogLevel level, StringView text, const char16_t* data, int32_t size) {
  if (GetLevel() < level) return;
  // The event line and its block stay together in the file.
  std::lock_guard<std::recursive_mutex> g(FileLock());
  // WriteText takes the same lock inside, which works because the mutex is recursive.
  WriteLine(level, text);
  // The event line has been written by now, so an event without data still appears.
  if (size <= 0 || !data) return;
  try {
    // The size counts characters, not bytes, and the block is copied, so the caller's data need
    // not end with a zero.
    UnicodeString block(data, static_cast<size_t>(size));
    // Makes the next event start on a line of its own.
    if (!EndsWith(block, u"\r\n")) block += u"\r\n";
    WriteText(block);
  } catch (const Exception& e) {
    HandleWriteError(e);
  }
}

void TZvCustomLog::WriteEventAndData(TZvLogLevel level, StringView text, StringView data) {
  if (GetLevel() < level) return;
  // The block's first line is indented as well, which sets the data apart from the event line
  // above it.
  UnicodeString block = CanFormatText() ? ZvFormatLogText(data, true) : UnicodeString(data);
  WriteEventAndData(level, text, block.data(), static_cast<int32_t>(block.size()));
}

void TZvCustomLog::WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, const char16_t* data,
                                        int32_t size) {
  if (GetLevel() < level) return;
  WriteEventAndData(level, FormatOrMark(fmt, params), data, size);
}

void TZvCustomLog::WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, StringView data) {
  if (GetLevel() < level) return;
  WriteEventAndData(level, FormatOrMark(fmt, params), data);
}

void TZvCustomLog::WriteException(StringView text, const std::exception& e, TZvLogLevel level) {
  UnicodeString msg;
  try {
    // Reading the class name or message may itself throw, and this runs while an error is being
    // handled, so a fixed text takes its place.
    msg = Format(u"Error in %s (%s):\r\n%s", {UnicodeString(text), ExceptionClassName(e), ExceptionMessage(e)});
  } catch (...) {
    msg = u"WriteException Internal Error.";
  }
  WriteEvent(level, msg);
}

void TZvCustomLog::WriteExceptionFmt(StringView fmt, TVarRecs params, const std::exception& e, TZvLogLevel level) {
  WriteException(FormatOrMark(fmt, params), e, level);
}

void TZvCustomLog::WriteWndMessage(StringView text, const TZvWndMessage& msg, TZvLogLevel level) {
  UnicodeString line;
  try {
    // The message number appears twice, in hexadecimal and in decimal: 15 gives "M-$F(15)".
    line = Format(u"%s M-$%x(%d) LP-%d WP-%d Res-%d",
                  {UnicodeString(text), static_cast<int64_t>(msg.Msg), static_cast<int64_t>(msg.Msg),
                   static_cast<int64_t>(msg.LParam), static_cast<int64_t>(msg.WParam),
                   static_cast<int64_t>(msg.Result)});
  } catch (...) {
    line = u"WriteException Internal Error.";
  }
  WriteEvent(level, line);
}

void TZvCustomLog::WriteWndMessageFmt(StringView fmt, TVarRecs params, const TZvWndMessage& msg, TZvLogLevel level) {
  WriteWndMessage(FormatOrMark(fmt, params), msg, level);
}

void TZvCustomLog::EnterSection(StringView text, TZvLogLevel level) {
  WriteEvent(level, text);
  WriteEvent(level, u"-->");
}

void TZvCustomLog::EnterSection(StringView fmt, TVarRecs params, TZvLogLevel level) {
  EnterSection(FormatOrMark(fmt, params), level);
}

void TZvCustomLog::LeaveSection(StringView text, TZvLogLevel level) {
  // With the text "Save" the line is "<-- (Save)", with an empty one just "<--".
  WriteEvent(level, text.empty() ? UnicodeString(u"<--") : u"<-- (" + UnicodeString(text) + u")");
}

void TZvCustomLog::LeaveSection(StringView fmt, TVarRecs params, TZvLogLevel level) {
  LeaveSection(FormatOrMark(fmt, params), level);
}

// Picks the log that takes the message. An inactive log passes messages of logError or more
// important ones to the fallback, provided that is active and a different log, so errors show even
// when their own log is off. Null means the message is dropped.
TZvCustomLog* TZvCustomLog::FineWriter(TZvLogLevel level, TZvCustomLog* fallback) {
  if (GetActive()) return this;
  if (fallback && fallback != this && fallback->GetActive() && level <= logError) return fallback;
  return nullptr;
}

void TZvCustomLog::WriteFine(TZvCustomLog* w, TZvFineLogLevel kind, TZvLogLevel level, StringView text) {
  // Null is the usual answer of FineWriter for a message nobody takes.
  if (!w) return;
  if (kind == llEnter) {
    w->WriteEvent(level, u"");
    // Entering "Save" writes an empty line, "Save()" and "-->". A text that already ends with "()"
    // is not given a second pair.
    w->WriteEvent(level, EndsWith(text, u"()") ? UnicodeString(text) : UnicodeString(text) + u"()");
    w->WriteEvent(level, u"-->");
  } else if (kind == llLeave) {
    if (text.empty()) w->WriteEvent(level, u"<--");
    else w->WriteEventFmt(level, u"<-- (%s)", {UnicodeString(text)});
    w->WriteEvent(level, u"");
  } else {
    w->WriteEvent(level, text);
  }
}

void TZvCustomLog::WriteFineFmt(TZvCustomLog* w, TZvFineLogLevel kind, TZvLogLevel level, StringView fmt,
                                TVarRecs params) {
  if (!w) return;
  if (kind == llEnter) {
    // A formatted section marker is written as given: no "()" after it,
    // and the leave line names nothing.
    w->WriteEvent(level, u"");
    w->WriteEventFmt(level, fmt, params);
    w->WriteEvent(level, u"-->");
  } else if (kind == llLeave) {
    w->WriteEvent(level, u"<--");
    w->WriteEvent(level, u"");
  } else {
    w->WriteEventFmt(level, fmt, params);
  }
}

void TZvCustomLog::WriteFineEvent(TZvFineLogLevel kind, StringView text) {
  TZvLogLevel level = ZvFineToLevel(kind);
  // The fallback makes an error sent to a disabled log end up in the system log, unless
  // FallbackLog is overridden.
  WriteFine(FineWriter(level, FallbackLog()), kind, level, text);
}

void TZvCustomLog::WriteFineEventFmt(TZvFineLogLevel kind, StringView fmt, TVarRecs params) {
  TZvLogLevel level = ZvFineToLevel(kind);
  WriteFineFmt(FineWriter(level, FallbackLog()), kind, level, fmt, params);
}

void TZvCustomLog::WriteText(const UnicodeString& line) {
  TZvLogTargets targets = Targets();
  // Memory and debug output do not depend on the folder; they get the line even while file output
  // is stopped.
  if ((targets & ltMemory) != 0) ZvMonitorList().Get().LogIt(line);
  if ((targets & ltFile) != 0 && !line.empty() && gFolderReachable) {
    std::lock_guard<std::recursive_mutex> g(FileLock());
    // One retry; a second failure stops file output until a configuration
    // read finds the folder again.
    if (!AppendLine(line) && !AppendLine(line)) gFolderReachable = false;
  }
  if ((targets & ltDebugString) != 0) ZRLSystem::ODS(line);
}

// ---------------------------------------------------------------------------
// Log classes

void TZvDebuggerLog::ReadConfiguration(const TZvMemIniFile& ini) {
  // The common keys come first; the loop below then reads the extra ones. It uses OwnSections, so
  // the extra keys are not looked for in "Logs".
  TZvCustomLog::ReadConfiguration(ini);
  UnicodeString sections, lineFormat = u"%s {%s} %s";
  for (const auto& sec : OwnSections()) {
    sections = ini.ReadString(sec, u"Sections", sections);
    lineFormat = ini.ReadString(sec, u"DebuggerLineFormat", lineFormat);
  }
  // Held to the end of the method, because the list is emptied, filled and sorted below and a
  // reader must not see it in between.
  std::unique_lock<std::shared_mutex> g(TextSettingsLock());
  fDebuggerLineFormat = lineFormat;
  // An empty value keeps the sections read before.
  if (sections.empty()) return;
  fAllSectionsEnabled = false;
  fSections.clear();
  if (sections == u"*") {
    fAllSectionsEnabled = true;
    return;
  }
  size_t pos = 0;
  while (pos <= sections.size()) {
    size_t end = sections.find(u';', pos);
    if (end == UnicodeString::npos) end = sections.size();
    // Stored in upper case and sorted at the end, since IsDebuggerEnabled looks up the upper-cased
    // name with a binary search.
    UnicodeString id = UpperCase(StringView(sections).substr(pos, end - pos));
    if (!id.empty()) fSections.push_back(id);
    pos = end + 1;
  }
  std::sort(fSections.begin(), fSections.end());
}

bool TZvDebuggerLog::IsDebuggerEnabled(StringView debuggerID) const {
  std::shared_lock<std::shared_mutex> g(TextSettingsLock());
  return fAllSectionsEnabled || std::binary_search(fSections.begin(), fSections.end(), UpperCase(debuggerID));
}

void TZvDebuggerLog::WriteDebuggerEvent(StringView debuggerID, StringView msgType, StringView text,
                                        const char16_t* data, int32_t size) {
  UnicodeString lineFormat;
  {
    // Released before the event is written, because FormatLine takes the same lock and one thread
    // must not lock a shared_mutex twice.
    std::shared_lock<std::shared_mutex> g(TextSettingsLock());
    lineFormat = fDebuggerLineFormat;
  }
  WriteEventAndData(logDebug,
                    FormatOrMark(lineFormat, {UnicodeString(msgType), UnicodeString(debuggerID), UnicodeString(text)}),
                    data, size);
}

void TZvGroupLog::WriteText(const UnicodeString&) {
  // A group serves as the superior of other logs, giving them its state and level; a line sent to
  // it is a programming error.
  ZRL_ASSERT_MSG(false, u"A group log writes no lines: " + Name());
}

void TZvProfilingLog::ReadConfiguration(const TZvMemIniFile& ini) {
  TZvCustomLog::ReadConfiguration(ini);
  int32_t threshold = 60000, length = 20;
  for (const auto& sec : OwnSections()) {
    threshold = ini.ReadInteger(sec, u"Threshold", threshold);
    length = ini.ReadInteger(sec, u"SQLOutputLength", length);
  }
  // Relaxed order is enough, because the two numbers are read independently of each other.
  fThreshold.store(static_cast<uint32_t>(threshold), std::memory_order_relaxed);
  fSQLOutputLength.store(length, std::memory_order_relaxed);
}

void TZvProfilingLog::WriteProfileEvent(TZvLogLevel level, StringView text, uint32_t time, const TGUID& cls,
                                        int32_t actionCode, bool isObjectAction) {
  UnicodeString t(text);
  int32_t length = SQLOutputLength();
  // The cut comes before the line breaks are joined, so the length counts the original characters.
  // Zero or a negative length means no cut.
  if (length > 0 && t.size() > static_cast<size_t>(length)) t.resize(static_cast<size_t>(length));
  UnicodeString flat;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
      flat += u' ';
      ++i;
    } else {
      flat += t[i];
    }
  }
  UnicodeString stamp = IntToStr(static_cast<int64_t>(time));
  // Pads the time to ten digits, the most a 32-bit number can have: 1234 becomes "0000001234".
  // Lines sorted as text are thus sorted by time.
  stamp.insert(0, stamp.size() < 10 ? 10 - stamp.size() : 0, u'0');
  UnicodeString packed = ZRLGuid::Pack(cls);
  // An action code of -1 means there is none and the field is left out. Otherwise a letter and a
  // two-place number follow the class: object action 5 gives "O 5", another action 12 gives "C12".
  UnicodeString line =
      actionCode == -1
          ? Format(u"%s %s %s", {stamp, packed, flat})
          : Format(u"%s %s %s%2d %s", {stamp, packed, UnicodeString(isObjectAction ? u"O" : u"C"), actionCode, flat});
  WriteEvent(level, line);
}

TZvErrorLog::TZvErrorLog(UnicodeString name, bool canReadConfiguration)
    : TZvCustomLog(std::move(name), canReadConfiguration) {
  SetLevel(logDebug);
  // The same lists serve as the defaults in ReadConfiguration, so a change here has to be made
  // there too. Until that method has run, these are in force.
  SetExcluded(
      u"EAbort;ZvHiddenError;EIdSocketError;EIdConnectTimeout;EIdNotASocket;EIdReadTimeout;"
      u"EDataProtection_CannotRead;EDataProtection_CannotWrite;EZvLinkBusinessObject",
      u"1511, 1107");
}

void TZvErrorLog::ReadConfiguration(const TZvMemIniFile& ini) {
  TZvCustomLog::ReadConfiguration(ini);
  UnicodeString classes =
      u"EAbort;ZvHiddenError;EIdSocketError;EIdConnectTimeout;EIdNotASocket;EIdReadTimeout;"
      u"EDataProtection_CannotRead;EDataProtection_CannotWrite;EZvLinkBusinessObject";
  UnicodeString codes = u"1511, 1107";
  for (const auto& sec : OwnSections()) {
    classes = ini.ReadString(sec, u"ExcludedExceptionClasses", classes);
    codes = ini.ReadString(sec, u"ExcludedZvErrorCodes", codes);
  }
  // Called even when the file has neither key, which brings the built-in lists back after a key
  // was removed.
  SetExcluded(classes, codes);
}

void TZvErrorLog::SetExcluded(StringView classes, StringView codes) {
  std::vector<int> parsed;
  UnicodeString c(codes);
  // Commas and semicolons both separate codes. Blanks around a code are trimmed and entries that
  // are not numbers are passed over.
  for (char16_t& ch : c)
    if (ch == u';') ch = u',';
  size_t pos = 0;
  while (pos <= c.size()) {
    size_t end = c.find(u',', pos);
    if (end == UnicodeString::npos) end = c.size();
    UnicodeString t = Trim(StringView(c).substr(pos, end - pos));
    int v;
    if (!t.empty() && TryStrToInt(t, v)) parsed.push_back(v);
    pos = end + 1;
  }
  std::unique_lock<std::shared_mutex> g(TextSettingsLock());
  // The semicolons at both ends let Excluded search for ";NAME;", which also finds the first and
  // the last name and does not take part of a longer name for a match.
  fExcludedClasses = u";" + UpperCase(classes) + u";";
  fExcludedCodes = std::move(parsed);
}

bool TZvErrorLog::Excluded(const std::exception& e) const {
  // Whole names and whole codes only: excluding 1511 never hides code 1 or 15.
  UnicodeString cls = UpperCase(ExceptionClassName(e));
  std::shared_lock<std::shared_mutex> g(TextSettingsLock());
  if (fExcludedClasses.find(u";" + cls + u";") != UnicodeString::npos) return true;
  auto* zv = dynamic_cast<const ZvError*>(&e);
  // The codes apply to ZvError itself. A class derived from it passes the cast but not the
  // comparison of names, and can be excluded by its class name.
  return zv && SameText(ExceptionClassName(e), u"ZvError") &&
         std::find(fExcludedCodes.begin(), fExcludedCodes.end(), zv->ErrorCode()) != fExcludedCodes.end();
}

void TZvErrorLog::LogException(const std::exception& e) {
  // An excluded exception leaves no trace at all, not even the separators.
  if (Excluded(e)) return;
  WriteEventFmt(logError, u"%s exception", {ExceptionClassName(e)});
  WriteEvent(logError, u"-----");
  WriteEventFmt(logError, u"Message:\r\n%s", {ExceptionMessage(e)});
  if (auto* zv = dynamic_cast<const ZvError*>(&e); zv && SameText(ExceptionClassName(e), u"ZvError"))
    WriteEventFmt(logError, u"Code: %d", {zv->ErrorCode()});
  WriteExceptionDetails(e);
  WriteEvent(logError, u"-----");
  WriteEvent(logError, u"");
}

void TZvWinMsgLog::ReadConfiguration(const TZvMemIniFile& ini) {
  TZvCustomLog::ReadConfiguration(ini);
  UnicodeString source;
  int32_t lo = 0, hi = 0;
  for (const auto& sec : OwnSections()) {
    source = ini.ReadString(sec, u"SourceContain", source);
    lo = ini.ReadInteger(sec, u"MinWinMsg", lo);
    hi = ini.ReadInteger(sec, u"MaxWinMsg", hi);
  }
  std::unique_lock<std::shared_mutex> g(TextSettingsLock());
  fSourceContain = source;
  fMsgMin = lo;
  fMsgMax = hi;
}

void TZvWinMsgLog::WriteWndMessage(StringView text, const TZvWndMessage& msg, TZvLogLevel level) {
  {
    std::shared_lock<std::shared_mutex> g(TextSettingsLock());
    int64_t n = msg.Msg;
    // Zero means no limit on that side and the limits themselves pass: with a minimum of 512 and a
    // maximum of 0, messages from 512 up are logged.
    if (fMsgMin != 0 && n < fMsgMin) return;
    if (fMsgMax != 0 && n > fMsgMax) return;
    // A plain search that respects letter case; an empty filter lets any text pass.
    if (!fSourceContain.empty() && text.find(fSourceContain) == StringView::npos) return;
  }
  // The block above ends before this call because the base method comes to FormatLine, which takes
  // the same lock.
  TZvCustomLog::WriteWndMessage(text, msg, level);
}

void TZvObjectTrackingLog::WriteObject(TZvLogLevel level, const char16_t* what, const TObject* object,
                                       const TObject* owner) {
  if (!object) return;
  UnicodeString text = what;
  if (owner) text += owner->ClassName() + u".";
  // Gives a line such as "create TOwner.TItem @" with the address after it, so a create and its
  // destroy can be paired.
  text += object->ClassName() + Format(u" @%p", {static_cast<const void*>(object)});
  WriteEvent(level, text);
}

void TZvObjectTrackingLog::WriteCreate(TZvLogLevel level, const TObject* object, const TObject* owner) {
  WriteObject(level, u"create ", object, owner);
}

void TZvObjectTrackingLog::WriteDestroy(TZvLogLevel level, const TObject* object, const TObject* owner) {
  WriteObject(level, u"destroy ", object, owner);
}

void TZvStopWatchLog::AfterUnitInitialization() {
  if (!GetEnabled()) return;
  // The starting point for BeforeConnectonDialog and BeforeLoginDialog, so this has to run before
  // them. MakeLog calls it as soon as the log is created.
  fStartVq = CFxPerformance::GetTickCount();
  WriteEvent(logDebug, u"Start - Connect/Login");
}

void TZvStopWatchLog::BeforeConnectonDialog() {
  if (!GetEnabled()) return;
  WriteEventFmt(logDebug, u"Start - Connect: %d (mS)", {static_cast<int64_t>(CFxPerformance::GetTickCount() - fStartVq)});
}

void TZvStopWatchLog::BeforeLoginDialog() {
  if (!GetEnabled()) return;
  WriteEventFmt(logDebug, u"Start - Login: %d (mS)", {static_cast<int64_t>(CFxPerformance::GetTickCount() - fStartVq)});
}

void TZvStopWatchLog::AfterShellClick(StringView caption) {
  if (!GetEnabled()) return;
  // AfterShowSite measures from here, so a click has to be reported before the site it opens.
  fStartSite = CFxPerformance::GetTickCount();
  WriteEventFmt(logDebug, u"ShellClick - SiteUp: %s", {UnicodeString(caption)});
}

void TZvStopWatchLog::AfterShowSite(StringView className) {
  if (!GetEnabled()) return;
  WriteEventFmt(logDebug, u"ShellClick - SiteUp %s: %d (mS)",
                {UnicodeString(className), static_cast<int64_t>(CFxPerformance::GetTickCount() - fStartSite)});
}

UnicodeString TZvSCMLog::Elapsed(uint32_t ms) {
  auto two = [](uint32_t v) { return Format(u"%.2d", {static_cast<int64_t>(v)}); };
  // 3723004 ms is one hour, two minutes, three seconds and four thousandths, written as "
  // 1:02:03.004". Hours are not limited to a day.
  return Format(u"%4d:%s:%s.%s", {static_cast<int64_t>(ms / 3600000), two(ms / 60000 % 60), two(ms / 1000 % 60),
                                  Format(u"%.3d", {static_cast<int64_t>(ms % 1000)})});
}

void TZvSCMLog::StartWatch(TZvLogWatchRec& watch) {
  // The times are kept in the caller's record and not in the log, so several watches can run side
  // by side.
  watch.Start = watch.Last = CFxPerformance::GetTickCount();
  TextEvent(u" >> " + Elapsed(0) + u" || ");
}

void TZvSCMLog::MeanTime(TZvLogWatchRec& watch, StringView text) {
  watch.Last = CFxPerformance::GetTickCount();
  // Start is left alone, so each intermediate time counts from the beginning and not from the
  // previous one.
  TextEvent(u" || " + Elapsed(watch.Last - watch.Start) + u" || " + UnicodeString(text));
}

void TZvSCMLog::StopWatch(TZvLogWatchRec& watch) {
  watch.Last = CFxPerformance::GetTickCount();
  TextEvent(u" || " + Elapsed(watch.Last - watch.Start) + u" << ");
}

namespace {
// An empty remark adds nothing, not even empty brackets.
UnicodeString Remark(StringView remark) { return remark.empty() ? UnicodeString() : u"(" + UnicodeString(remark) + u")"; }
}  // namespace

UnicodeString TZvPrintLog::FormatPrinterIndexIn(int index, StringView remark) {
  return Format(u"nastavuji printer index %d", {index}) + Remark(remark);
}

UnicodeString TZvPrintLog::FormatPrinterIndexOut(const IZvLogPrinter& printer) {
  return Format(u"nastaven printer index %d", {printer.PrinterIndex()});
}

UnicodeString TZvPrintLog::FormatSetPrinterInfo(StringView device, StringView driver, StringView port,
                                                intptr_t deviceMode, StringView remark) {
  return Format(u"SetPrinter parameters: Device: \"%s\" Driver: \"%s\" Port: \"%s\" DeviceMode: \"%d\"",
                {UnicodeString(device), UnicodeString(driver), UnicodeString(port), static_cast<int64_t>(deviceMode)}) +
         Remark(remark);
}

UnicodeString TZvPrintLog::GetPrinterInfo(const IZvLogPrinter& printer) {
  UnicodeString r;
  try {
    int index = printer.PrinterIndex();
    r = Format(u"PrinterIndex = %d%s", {index, UnicodeString(u"\r\n")});
    int count = printer.PrinterCount();
    // The printer is asked for its details only when the index is valid; with -1 or an index past
    // the end, the text gives the number of printers instead.
    if (index >= 0 && index < count) {
      UnicodeString device, driver, port;
      intptr_t mode = 0;
      printer.GetPrinter(device, driver, port, mode);
      r += Format(u"DeviceMode = %d%s", {static_cast<int64_t>(mode), UnicodeString(u"\r\n")});
      r += Format(u"Driver = %s%s", {driver, UnicodeString(u"\r\n")});
      r += Format(u"Device = %s%s", {device, UnicodeString(u"\r\n")});
      r += Format(u"Port   = %s%s", {port, UnicodeString(u"\r\n")});
    } else {
      r += Format(u"PrinterIndex je mimo rozsah, Printers.Count = %d%s", {count, UnicodeString(u"\r\n")});
    }
  } catch (const Exception& e) {
    // A failure is added to what has been gathered, so the part already read is still returned.
    r += u"Vyjímka během GetPrinterInfo: " + e.Message();
  }
  return r;
}

TZvGroupMemberLog::TZvGroupMemberLog(UnicodeString name, StringView group, bool canReadConfiguration)
    : TZvCustomLog(std::move(name), canReadConfiguration, dynamic_cast<TZvGroupLog*>(RegisteredLog(group))) {}

TZvWindowsInfoLog::TZvWindowsInfoLog(UnicodeString name, bool canReadConfiguration)
    : TZvCustomLog(std::move(name), canReadConfiguration) {
  // The base constructor has already read the settings, but without a superior, and the default of
  // Enabled depends on having one. That is why the settings are read again after this line.
  SetSuperiorLog(dynamic_cast<TZvGroupLog*>(RegisteredLog(u"WindowsInfo~TaskGroup")));
  ZvRefreshLogConfiguration(Name());
}

void TZvWebAPIMonitoringProfilingLog::ReadConfiguration(const TZvMemIniFile& ini) {
  TZvWebAPIMonitoringLog::ReadConfiguration(ini);
  int32_t threshold = 0;
  for (const auto& sec : OwnSections()) threshold = ini.ReadInteger(sec, u"Threshold", threshold);
  fThreshold = threshold;
}

void TZvWebAPISecurityLog::FilterSecurityObjects(TZvLogLevel level, StringView name, StringView description,
                                                 const IRef<IZvList<UnicodeString>>& oids) {
  if (GetLevel() < level) return;
  UnicodeString ids;
  // A missing list is treated like an empty one, and both give the marked warning text instead of
  // identifiers.
  int n = oids ? oids->GetCount() : 0;
  for (int i = 0; i < n; ++i) ids += (i ? u"," : u"") + oids->GetItem(i);
  if (n == 0) ids = u"!!! empty can cause to show no records !!!";
  WriteEventFmt(level, u"Security condition: Field %0:s(%1:s), Allowed IDs: %2:s",
                {UnicodeString(name), UnicodeString(description), ids});
}

namespace {
std::atomic<TZvGdiObjectCounter> gGdiCounter{nullptr};
uint32_t GdiObjects() {
  // Loaded once into a local, so a change of the counter between the test and the call cannot lead
  // to a call through null. Without a counter the result is 0, and LogDifference then sees no
  // change.
  TZvGdiObjectCounter c = gGdiCounter;
  return c ? c() : 0;
}
}  // namespace

void ZvSetGdiObjectCounter(TZvGdiObjectCounter counter) { gGdiCounter = counter; }

void TZvGDIHandlesLog::LogDifference(const std::function<void()>& proc, StringView info) {
  if (!GetActive()) {
    proc();
    return;
  }
  uint32_t before = GdiObjects();
  auto report = [&] {
    uint32_t after = GdiObjects();
    if (after == before) return;
    // Signed arithmetic: from 10 handles to 7 gives -3, where unsigned numbers would wrap to a
    // huge value. The plus sign has to be added by hand.
    int64_t diff = static_cast<int64_t>(after) - static_cast<int64_t>(before);
    UnicodeString d = (diff > 0 ? u"+" : u"") + IntToStr(diff);
    if (!info.empty())
      WriteFineEventFmt(llWarning, u"%3:s - number of gdi handles changed from %0:d to %1:d (%2:s)",
                        {static_cast<int64_t>(before), static_cast<int64_t>(after), d, UnicodeString(info)});
    else
      WriteFineEventFmt(llWarning, u"Number of gdi handles changed from %0:d to %1:d (%2:s)",
                        {static_cast<int64_t>(before), static_cast<int64_t>(after), d});
  };
  // The report runs also when the procedure throws, before the exception goes on to the caller.
  TZvScopeExit atEnd([&] { report(); });
  proc();
}

// ---------------------------------------------------------------------------
// The process's logs

namespace {

enum LogKind : uint8_t {
  kPlain, kSys, kClient, kServer, kDebugger, kGroup, kProfiling, kLogsManager, kRestore, kOracle, kUpdate,
  kWinMsg, kObjectTracking, kStopWatch, kSCM, kFailed, kPrint, kWindowsInfo, kKvorBI, kUnused, kNPS,
  kDataProtection, kRoll, kWAMonitoring, kWAProfiling, kWASecurity, kGDI
};
struct LogRow {
  const char16_t* name;
  LogKind kind;
  // Names a row that stands earlier in the table; a group not yet created would not be found and
  // the log would have no superior.
  const char16_t* group;  // joined after construction
};

// The order carries meaning. "SysLog" must stay first because ZvSysLog takes the first log, and a
// group must precede its members, including those whose constructor looks the group up by name, as
// "WindowsInfo" does.
const LogRow kLogRows[] = {
    {u"SysLog", kSys, nullptr}, {u"Proxy", kClient, nullptr}, {u"Debugger", kDebugger, nullptr},
    {u"GenOID", kServer, nullptr}, {u"PersistChannel", kServer, nullptr}, {u"ServerSocket", kServer, nullptr},
    {u"TCP", kPlain, nullptr}, {u"PersistActionChannel", kPlain, nullptr}, {u"DynSqlPstAct", kPlain, nullptr},
    {u"SQL", kGroup, nullptr}, {u"PersistLoad", kPlain, u"SQL"}, {u"PersistCount", kPlain, u"SQL"},
    {u"PersistTest", kPlain, u"SQL"}, {u"PersistInsert", kPlain, u"SQL"}, {u"PersistUpdate", kPlain, u"SQL"},
    {u"PersistDelete", kPlain, u"SQL"}, {u"PersistActionRead", kPlain, u"SQL"}, {u"PersistActionWrite", kPlain, u"SQL"},
    {u"ProfilingSQL", kProfiling, nullptr}, {u"NonNativeClients", kPlain, nullptr},
    {u"PVSCommunications", kPlain, nullptr}, {u"AS~TaskGroup", kGroup, nullptr},
    {u"LogsManager", kLogsManager, nullptr}, {u"RestoreData", kRestore, nullptr}, {u"Oracle", kOracle, nullptr},
    {u"Scripting", kPlain, nullptr}, {u"ARCScripting", kPlain, nullptr}, {u"UpdateData", kUpdate, nullptr},
    {u"WinMsg", kWinMsg, nullptr}, {u"ObjectTracking", kObjectTracking, nullptr},
    {u"ModalWindows", kPlain, nullptr}, {u"StopWatch", kStopWatch, nullptr}, {u"BOOperation", kPlain, nullptr},
    {u"SCM", kSCM, nullptr}, {u"Email", kPlain, nullptr}, {u"AccPreset", kPlain, nullptr},
    {u"DigSec", kPlain, nullptr}, {u"FastSearch", kPlain, nullptr}, {u"Authentication", kPlain, nullptr},
    {u"FailedQueries", kFailed, nullptr}, {u"Print", kPrint, nullptr}, {u"PhoneDrivers", kPlain, nullptr},
    {u"Styles", kPlain, nullptr}, {u"GridPaintMsg", kPlain, nullptr}, {u"SiteOperation", kPlain, nullptr},
    {u"AfterSave", kPlain, nullptr}, {u"PLMValuation", kPlain, nullptr}, {u"WindowsInfo~TaskGroup", kGroup, nullptr},
    {u"WindowsInfo", kWindowsInfo, nullptr}, {u"ZOrderInfo", kWindowsInfo, nullptr},
    {u"AppServer", kGroup, nullptr}, {u"KvorHelp", kPlain, nullptr}, {u"HTTP", kPlain, nullptr},
    {u"HTTPProxy", kPlain, nullptr}, {u"KvorBI~Group", kGroup, nullptr}, {u"KvorBI", kKvorBI, nullptr},
    {u"UnusedNumbers", kGroup, nullptr}, {u"UnusedNumbers/Cleaner", kUnused, nullptr},
    {u"UnusedNumbers/Cleaner/Threads", kUnused, nullptr}, {u"UnusedNumbers/Server", kUnused, nullptr},
    {u"UnusedNumbers/Client", kUnused, nullptr}, {u"NPS~Group", kGroup, nullptr}, {u"NPS", kNPS, nullptr},
    {u"DataProtection~Group", kGroup, nullptr}, {u"DataProtectionReportExport", kDataProtection, nullptr},
    {u"BlobBusinessObject", kPlain, nullptr}, {u"CRPPlan", kPlain, nullptr}, {u"Production", kPlain, nullptr},
    {u"Rolls~Group", kGroup, nullptr}, {u"RollOperation", kRoll, nullptr}, {u"DataSets~Group", kGroup, nullptr},
    {u"WA~Group", kGroup, nullptr}, {u"WA~Monitoring", kGroup, nullptr},
    {u"WA/RESTApplication/Memory", kWAMonitoring, nullptr},
    {u"WA/RESTApplication/ProfilingRequest", kWAProfiling, nullptr},
    {u"WA/RESTApplication/Pool", kWAMonitoring, nullptr}, {u"WA/RESTApplication/Security", kWASecurity, nullptr},
    {u"ExceptionHooked", kPlain, nullptr}, {u"ObjectSpace", kPlain, nullptr}, {u"StoreDoc", kPlain, nullptr},
    {u"WageCalculator", kPlain, nullptr}, {u"EDI", kPlain, nullptr}, {u"GDIHandles", kGDI, nullptr},
    {u"HeaderAndRowsAmounts", kPlain, nullptr},
    // The condition list's own: frames it cannot make, rows without values.
    {u"ConditionList", kPlain, nullptr},
};

std::unique_ptr<TZvCustomLog> MakeLog(const LogRow& r) {
  UnicodeString n = r.name;
  switch (r.kind) {
    case kSys: return std::make_unique<TZvSysLog>(n);
    case kClient: return std::make_unique<TZvClientLog>(n);
    case kServer: return std::make_unique<TZvServerLog>(n);
    case kDebugger: return std::make_unique<TZvDebuggerLog>(n);
    case kGroup: return std::make_unique<TZvGroupLog>(n);
    case kProfiling: return std::make_unique<TZvProfilingLog>(n);
    case kLogsManager: return std::make_unique<TZvLogsManagerLog>(n);
    case kRestore: return std::make_unique<TZvRestoreDataLog>(n);
    case kOracle: return std::make_unique<TZvOracleLog>(n);
    case kUpdate: return std::make_unique<TZvUpdateDataLog>(n);
    case kWinMsg: return std::make_unique<TZvWinMsgLog>(n);
    case kObjectTracking: return std::make_unique<TZvObjectTrackingLog>(n);
    case kStopWatch: {
      auto log = std::make_unique<TZvStopWatchLog>(n);
      log->AfterUnitInitialization();
      return log;
    }
    case kSCM: return std::make_unique<TZvSCMLog>(n);
    case kFailed: return std::make_unique<TZvFailedQueriesLog>(n);
    case kPrint: return std::make_unique<TZvPrintLog>(n);
    case kWindowsInfo: return std::make_unique<TZvWindowsInfoLog>(n);
    case kKvorBI: return std::make_unique<TZvKvorBILog>(n);
    case kUnused: return std::make_unique<TZvUnusedNumbersLog>(n);
    case kNPS: return std::make_unique<TZvNPSLog>(n);
    case kDataProtection: return std::make_unique<TZvKvorDataProtectionReportExportErrorLog>(n);
    case kRoll: return std::make_unique<TZvBusinessRollLog>(n);
    case kWAMonitoring: return std::make_unique<TZvWebAPIMonitoringLog>(n);
    case kWAProfiling: return std::make_unique<TZvWebAPIMonitoringProfilingLog>(n);
    case kWASecurity: return std::make_unique<TZvWebAPISecurityLog>(n);
    case kGDI: return std::make_unique<TZvGDIHandlesLog>(n);
    // A new kind needs a case above; without one its rows get the plain class created below.
    case kPlain: break;
  }
  return std::make_unique<TZvCustomLog>(n);
}

struct ProcessLogs {
  std::vector<std::unique_ptr<TZvCustomLog>> logs;
  ProcessLogs() {
    for (const LogRow& r : kLogRows) {
      std::unique_ptr<TZvCustomLog> log = MakeLog(r);
      // The log read its settings before it had this superior, so its default of Enabled is that
      // of a log without one until the refresh in uLogs_Initialize.
      if (r.group) log->SetSuperiorLog(RegisteredLog(r.group));
      logs.push_back(std::move(log));
    }
  }
  // Members go before their groups, so no log is left pointing at a superior that has been
  // destroyed.
  ~ProcessLogs() {
    while (!logs.empty()) logs.pop_back();  // reverse order of creation
  }
};

ProcessLogs& Logs() {
  // Made at the first call; other threads wait until the constructor is done. Code that the
  // constructor runs must not call this function.
  static ProcessLogs logs;
  return logs;
}

// Guards the pointer below, not the manager's own work.
std::mutex gManagerLock;
std::unique_ptr<TZvLogsManager> gManager;

}  // namespace

// Searches the process's own logs and not the registry, so a log created elsewhere is not found.
// The first call creates the logs.
TZvCustomLog* ZvLogByName(StringView name) {
  for (auto& l : Logs().logs)
    if (SameText(l->Name(), name)) return l.get();
  return nullptr;
}

std::vector<UnicodeString> ZvLogNames() {
  std::vector<UnicodeString> r;
  for (auto& l : Logs().logs) r.push_back(l->Name());
  return r;
}

bool ZvStoredIntInRange(StringView AWhere, StringView AName, StringView AText, int64_t ALo, int64_t AHi,
                        int64_t& AValue) {
  int64_t v = 0;
  // Both limits are included and blanks around the text are ignored. With limits 1 and 10, " 5 "
  // sets AValue to 5, while "11" or "x" is logged as a warning and leaves AValue as it was.
  if (TryStrToInt64(Trim(AText), v) && v >= ALo && v <= AHi) {
    AValue = v;
    return true;
  }
  CFxLog::Log(&ZvSysLog(), llWarning,
              u"%s: ulo\u017een\u00e1 hodnota %s=\"%s\" nen\u00ed cel\u00e9 \u010d\u00edslo od %d do %d, polo\u017eka "
              u"se vynech\u00e1v\u00e1.",
              {UnicodeString(AWhere), UnicodeString(AName), UnicodeString(AText), ALo, AHi});
  return false;
}

// The cast is not checked at run time; it relies on the first row of the table being of kind kSys.
TZvSysLog& ZvSysLog() { return static_cast<TZvSysLog&>(*Logs().logs.front()); }

// The result is used without a test for null, so the row "FailedQueries" must stay in the table
// with a class that derives from TZvErrorLog. The same bond ties ZvProfilingLog to its row.
TZvErrorLog& ZvErrorLog() { return static_cast<TZvErrorLog&>(*ZvLogByName(u"FailedQueries")); }

TZvProfilingLog& ZvProfilingLog() { return static_cast<TZvProfilingLog&>(*ZvLogByName(u"ProfilingSQL")); }

TZvCustomLog& ZvLogsManagerLog() { return *ZvLogByName(u"LogsManager"); }

void CFxLog::Log(TZvCustomLog* log, TZvFineLogLevel level, StringView text) {
  if (!log) return;
  TZvLogLevel l = ZvFineToLevel(level);
  TZvCustomLog::WriteFine(log->FineWriter(l, &ZvSysLog()), level, l, text);
}

void CFxLog::Log(TZvCustomLog* log, TZvFineLogLevel level, const std::function<UnicodeString()>& getText) {
  // The text is built only when this log will take it. An inactive log returns here, so this
  // overload does not pass errors on to the system log, as the one with a ready text does.
  if (!log || !log->GetActive() || log->GetLevel() < ZvFineToLevel(level)) return;
  Log(log, level, getText());
}

void CFxLog::LogFmt(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params) {
  ZRL_ASSERT(log != nullptr);
  TZvLogLevel l = ZvFineToLevel(level);
  TZvCustomLog::WriteFineFmt(log->FineWriter(l, &ZvSysLog()), level, l, fmt, params);
}

void CFxLog::Log(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params) {
  // Unlike LogFmt, this accepts a null log and drops the messages of an inactive one, errors
  // included.
  if (log && log->GetActive()) LogFmt(log, level, fmt, params);
}

void CFxLog::WithLogProc(TZvCustomLog* log, StringView methodName, const std::function<void()>& proc) {
  if (!log || !log->GetActive()) {
    proc();
    return;
  }
  Log(log, llEnter, methodName);
  // The leave line is written on an exception as well, so the enter and leave marks stay paired.
  TZvScopeExit atEnd([&] { Log(log, llLeave, methodName); });
  proc();
}

void CFxLog::ThreadProc(TZvCustomLog* log, StringView threadName, const std::function<void()>& proc) {
  if (log && log->GetActive()) Log(log, llEnter, threadName);
  // The exception stops here: one that leaves a thread's function would end the whole process. The
  // log's state is asked again at each step, since a refresh may switch it while the procedure
  // runs.
  try {
    proc();
  } catch (...) {
    if (log && log->GetActive()) LogFmt(log, llCritical, u"Thread %s has ended!", {UnicodeString(threadName)});
  }
  if (log && log->GetActive()) Log(log, llLeave, threadName);
}

void ZvLogCmdLineParams() {
  UnicodeString text = ZvCmdLineLogText();
  if (!text.empty()) CFxLog::LogFmt(&ZvSysLog(), llSystem, SZvCmdLineLogged, {text});
}

void ZvLogAdditionalInfo() {
  CFxLog::LogFmt(&ZvSysLog(), llSystem, u"%sZRLPackagePath: %sCurrent directory: %s",
                 {UnicodeString(u"\r\n"), ZRLZelvoEnv::ZRLPackagePath() + u"\r\n", ZRLSystem::GetCurrentDir() + u"\r\n"});
}

// ---------------------------------------------------------------------------
// Logs manager

TZvLogsManager::TZvLogsManager() = default;
TZvLogsManager::~TZvLogsManager() = default;

void TZvLogsManager::StartRefreshThread() {
  fTimer = std::make_unique<TZvTimer>(u"Logs");
  // Ten seconds to the first tick; the tick then calls UpdateInterval, which sets the configured
  // interval.
  fTimer->SetInterval(10000);
  fTimer->StartTimer([this](TZvTimer&) { Tick(); });
}

void TZvLogsManager::UpdateInterval() {
  // The setting is in seconds: 60 gives 60000, while 5 is raised to the minimum of 10000. Before
  // StartRefreshThread there is no timer and nothing happens.
  uint32_t ms = static_cast<uint32_t>(ZvLogRefreshInterval()) * 1000u;
  if (ms < 10000) ms = 10000;
  if (fTimer && fTimer->Interval() != ms) fTimer->SetInterval(ms);
}

uint32_t TZvLogsManager::TimerInterval() const { return fTimer ? fTimer->Interval() : 0; }

void TZvLogsManager::Tick() {
  try {
    TZvCustomLog& log = ZvLogsManagerLog();
    if (log.GetActive()) log.WriteEvent(logInfo, u"Reading configuration...");
    // Remembered before the refresh, which renews the flag; the warning below needs the state on
    // both sides of it.
    bool wasReachable = ZvLogsFolderReachable();
    ZvRefreshLogConfiguration();
    // The refresh in the line above set the interval only of the process's
    // manager; a manager of its own (tests) follows the same settings.
    UpdateInterval();
    // Asked anew, because the refresh may have just switched this log on or off.
    if (log.GetActive()) {
      log.WriteEvent(logInfo, u"Configuration was read.");
      if (!wasReachable && ZvLogsFolderReachable())
        log.WriteEventFmt(logWarning,
                          u"LogsPath %0:s was not accessible up till now, part of log could be missing",
                          {ZvLogFileSettings().Folder});
    }
  } catch (...) {
    // a failed refresh waits for the next tick
  }
}

TZvLogsManager& ZvLogsManager() {
  std::lock_guard<std::mutex> g(gManagerLock);
  // Created on demand and without a timer. A call after uLogs_Finalize therefore makes a new
  // manager that does not tick.
  if (!gManager) gManager = std::make_unique<TZvLogsManager>();
  return *gManager;
}

bool ZvWantsRefreshTimer(StringView moduleFileName) {
  UnicodeString name(moduleFileName);
  size_t slash = name.rfind(u'/');
  if (slash != UnicodeString::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind(u'.');
  // "olvar" has no extension and gets the timer, as do "olvar.exe" and "x.bpl"; "libx.so" does
  // not.
  if (dot == UnicodeString::npos || dot == 0) return true;
  StringView ext = StringView(name).substr(dot);
  return SameText(ext, u".exe") || SameText(ext, u".bpl");
}

void uLogs_Initialize() {
  try {
    // Comes first so that the generated file name bears the time of the start.
    ZvCutLogs();
    ZvLogsManager();
    ZvSysLog();  // creates the process's logs before the first read
    // The constructors have read just the base settings, some before their superior was set. This
    // full read brings the keys of the derived classes and the right defaults.
    ZvRefreshLogConfiguration();
    if (ZvWantsRefreshTimer(ZRLSystem::GetDLLName(ZRLSystem::HInstance()))) {
      ZvLogsManager().StartRefreshThread();
      // A program that ends without finalizing its units would destroy the
      // logs' static data under a running timer thread. Registered after
      // that data was made, this runs before it goes.
      static std::once_flag atExit;
      // Registered once however often this function runs.
      std::call_once(atExit, [] { std::atexit(uLogs_Finalize); });
    }
    // Written after the settings are in force, so these lines obey the configured level and
    // folder.
    ZvLogCmdLineParams();
    ZvLogAdditionalInfo();
  } catch (...) {
    // a broken settings file must not stop the process from starting
  }
}

void uLogs_Finalize() {
  // The timer thread ends before anything it reads goes away; it may be in
  // a refresh that asks for the manager, so the lock is not held meanwhile.
  std::unique_ptr<TZvLogsManager> m;
  {
    std::lock_guard<std::mutex> g(gManagerLock);
    // Leaves the global pointer empty, so a second call, such as the one at exit after an explicit
    // one, has nothing to destroy.
    m = std::move(gManager);
  }
  m.reset();
}
