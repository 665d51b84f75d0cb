/*
 * Builds a mail message and hands it to the desktop's mail program or to Outlook's automation.
 * Constructing TZvMapiEmail reads the machine's clients and, from the setting passed in, decides
 * which of the two routes will be used. The caller then fills in the recipients, texts and
 * attachments, and Send follows the chosen route. Failures on the desktop route come back as
 * exceptions, so a returned true means the message was handed over, not that it was delivered. The
 * probe and the runner are shared by the whole process, and replacing them changes what later
 * reads and sends use.
 */
#include "uMapiEmail.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "Forms.h"
#include "WinApi.h"
#include "iKvorHelpdesk.h"
#include "iZRLFileUtils.h"
#include "iZRLSystem.h"
#include "iZelvoCfg.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uZvAutomation.h"

namespace {

// Guards gProbe and gRunner. Users copy the function out under the lock and call it after release,
// so a slow call blocks nobody and a probe may itself call the setters without locking this mutex
// twice.
std::mutex gLock;
TZvEmail::TMailClientsProbe gProbe;
TZvEmail::TMailRunner gRunner;

TZvCustomLog* EmailLog() { return ZvLogByName(u"Email"); }

UnicodeString ZvBareFileName(const UnicodeString& APath) {
  // Cuts at the last separator of either style, so "/tmp/a.zip" and "C:\tmp\a.zip" both give
  // "a.zip". A path without a separator comes back whole.
  const size_t slash = APath.find_last_of(u"/\\");
  return slash == UnicodeString::npos ? APath : APath.substr(slash + 1);
}

// The desktop's mail program: "xdg-email" when it is on the path.
TZvEmail::TMailClients DesktopMailClients() {
  TZvEmail::TMailClients clients;
  const UnicodeString path = ZRLSystem::GetEnvironmentVariable(u"PATH");
  size_t start = 0;
  // The bound is inclusive so that an empty last piece still ends the loop normally: for "/bin"
  // the piece ends at 4, start becomes 5 and the loop stops. Empty pieces, as in "/usr/bin::/bin",
  // are skipped.
  while (start <= path.size()) {
    size_t end = path.find(u':', start);
    if (end == UnicodeString::npos) end = path.size();
    const UnicodeString dir = path.substr(start, end - start);
    if (!dir.empty() && ZRLFile::Exists(dir + u"/xdg-email")) {
      clients.Names.push_back(u"xdg-email");
      // Set together with the name. When nothing is found the index stays -1, which TZvMapiEmail
      // reads as no default client.
      clients.DefaultIndex = 0;
      clients.Library = dir + u"/xdg-email";
      break;
    }
    start = end + 1;
  }
  return clients;
}

// Starts the desktop's mail program and watches it for a while: it hands
// the message to the user's mail client and ends, and its exit code says
// whether the client took it. One still running after the watch (a client
// it waits on) is taken as started and reaped later.
void StartMailProgram(const std::vector<UnicodeString>& AArgv) {
  ZRLSystem::TProcessInformation info;
  if (!ZRLSystem::ExecFileArgv(AArgv, false, &info, false))
    throw Exception(u"Poštovního klienta se nepodařilo spustit.");
  const pid_t pid = static_cast<pid_t>(info.hProcess);
  int status = 0;
  // Asks every 20 ms without blocking. With StartWatchMs at 2000 that is about 100 pauses before
  // the program counts as started. An interrupted wait just goes round again.
  for (int waited = 0;; waited += 20) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return;  // reaped elsewhere: nothing to tell
    if (waited >= TZvEmail::StartWatchMs) {
      ZRLSystem::CloseProcessHandle(info);
      return;
    }
    ::usleep(20000);
  }
  // A program ended by a signal has no exit code, so it becomes -1 and gets the general reason
  // below.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 0) return;
  // The mail program's own exit codes.
  static const char16_t* const kReasons[] = {u"", u"chybné parametry", u"příloha neexistuje",
                                             u"poštovní program nebyl nalezen", u"předání zprávy selhalo",
                                             u"přílohu nelze číst"};
  // The table is indexed by the code, and the range check keeps -1 and codes above 5 out of it: 4
  // gives its own text, 127 the general one. A new reason needs both a table entry and a higher
  // bound.
  const UnicodeString reason =
      code > 0 && code < 6 ? UnicodeString(kReasons[code]) : UnicodeString(u"program skončil s chybou");
  throw Exception(Format(u"Poštovní klient zprávu nepřevzal: %s (kód %d).", {reason, code}));
}

// Pairs an enter line with a leave line in the log. The leave line is written by the destructor,
// so it appears also when the step throws, and copying is forbidden so that it appears once.
class TLogSection {
 public:
  explicit TLogSection(UnicodeString AText) : fText(std::move(AText)) { CFxLog::Log(EmailLog(), llEnter, fText); }
  ~TLogSection() { CFxLog::Log(EmailLog(), llLeave, fText); }
  TLogSection(const TLogSection&) = delete;
  TLogSection& operator=(const TLogSection&) = delete;

 private:
  UnicodeString fText;
};

}  // namespace

// Reads no settings here: a virtual call from this constructor would not reach a descendant's
// override. The descendant calls Initialize from its own constructor instead.
TZvEmail::TZvEmail() = default;

// An empty probe brings back the search of the path. Messages already constructed keep the clients
// they read then.
void TZvEmail::SetMailClientsProbe(TMailClientsProbe AProbe) {
  std::lock_guard<std::mutex> l(gLock);
  gProbe = std::move(AProbe);
}

void TZvEmail::SetMailRunner(TMailRunner ARunner) {
  std::lock_guard<std::mutex> l(gLock);
  gRunner = std::move(ARunner);
}

// Resets only the message itself. ConnectionKind and the client data read at construction survive,
// and HtmlBody goes back to false, so it has to be set after this call.
void TZvEmail::Clear() {
  fRecipients.clear();
  Subject.clear();
  Body.clear();
  HtmlBody = false;
  Attachments.clear();
}

void TZvEmail::AddRecipient(const UnicodeString& AAddress, TZvEmailRecipientKind AKind) {
  fRecipients.push_back({AAddress, u"", AKind});
}

void TZvEmail::ReadMapiSettings() {
  TMailClientsProbe probe;
  {
    std::lock_guard<std::mutex> l(gLock);
    probe = gProbe;
  }
  const TMailClients clients = probe ? probe() : DesktopMailClients();
  fClients = clients.Names;
  fDefaultClientIndex = clients.DefaultIndex;
  fClientLibraryName = clients.Library;
  fAnyClientInstalled = !fClients.empty();
}

// Returns true or throws, and never returns false. AShowDialog has no effect on this route.
bool TZvEmail::InternalSendOrSave(bool ASave, bool AShowDialog) {
  if (ASave) throw Exception(u"Ukládání zpráv poštovní klient nepodporuje.");
  if (!fAnyClientInstalled) throw Exception(u"Není instalován žádný poštovní klient.");
  // The addresses stand last, where the mail program would read one that
  // begins with "-" as an option: such an address is refused, never passed
  // over in silence.
  // One that begins with "mailto:" it would take as the whole mail address
  // unencoded, so that a "?bcc=" or "&attach=" in it added recipients or
  // files: refused too.
  for (const TZvEmailRecipient& r : fRecipients) {
    // Only To addresses stand bare on the command line. Cc and Bcc addresses each follow their own
    // option as its value.
    if (r.Kind != rkTO) continue;
    if (!r.Address.empty() && r.Address[0] == u'-')
      throw Exception(Format(u"Adresa příjemce \"%s\" není platná (nesmí začínat znakem \"-\").", {r.Address}));
    if (ZvStartsText(u"mailto:", r.Address))
      throw Exception(Format(u"Adresa příjemce \"%s\" není platná (nesmí začínat \"mailto:\").", {r.Address}));
  }
  // The mail program always shows its composer: the user sends from there.
  std::vector<UnicodeString> argv{u"xdg-email", u"--utf8", u"--subject", Subject};
  if (!Body.empty()) {
    argv.push_back(u"--body");
    argv.push_back(Body);
  }
  // The option is repeated for each file. Subject "S" with no body and one file gives: xdg-email
  // --utf8 --subject S --attach file, then the To addresses.
  for (const UnicodeString& file : Attachments) {
    argv.push_back(u"--attach");
    argv.push_back(file);
  }
  for (const TZvEmailRecipient& r : fRecipients) {
    if (r.Kind == rkCC || r.Kind == rkBCC) {
      argv.push_back(r.Kind == rkCC ? u"--cc" : u"--bcc");
      argv.push_back(r.Address);
    }
  }
  for (const TZvEmailRecipient& r : fRecipients)
    if (r.Kind == rkTO && !r.Address.empty()) argv.push_back(r.Address);
  TMailRunner runner;
  {
    std::lock_guard<std::mutex> l(gLock);
    runner = gRunner;
  }
  // The real start throws by itself with a reason. A replaced runner only answers true or false,
  // so its false is turned into an exception below.
  if (!runner) {
    StartMailProgram(argv);
    return true;
  }
  if (!runner(argv)) throw Exception(u"Poštovního klienta se nepodařilo spustit.");
  return true;
}

// ---------------------------------------------------------------------------

int TZvEmail::StartWatchMs = 2000;
// Together with the pause this bounds the search for the window: 15 tries of 100 ms give up after
// about 1.5 seconds.
int TZvMapiEmail::WindowTries = 15;
int TZvMapiEmail::WindowPauseMs = 100;
int TZvMapiEmail::WindowSettleMs = 1500;

// The setting must be stored before Initialize runs, because ReadMapiSettings switches on it.
TZvMapiEmail::TZvMapiEmail(TZvUseOutLookWithOle AUseOutLookWithOLE) : fUseOutLookWithOLE(AUseOutLookWithOLE) {
  Initialize();
}

bool TZvMapiEmail::IsOutlookInstalled() { return ZvAutomationClassExists(u"Outlook.Application"); }

// Settles two answers: which route a send takes, and whether that route has a client. The base
// reading comes first, since its result is kept as the answer for the desktop route.
void TZvMapiEmail::ReadMapiSettings() {
  TZvEmail::ReadMapiSettings();
  const bool inherited = fAnyClientInstalled;
  TLogSection log(u"TZvMapiEmail.ReadMapiSettings");
  const bool outlook = IsOutlookInstalled();
  CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%d", {u"UseOutLookWithOLE", static_cast<int>(fUseOutLookWithOLE)});
  CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%d", {u"AnySimpleMAPIClientInstalled", static_cast<int>(inherited)});
  CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%d", {u"IsOutlookInstalled", static_cast<int>(outlook)});
  switch (fUseOutLookWithOLE) {
    case owoWhenSMapiDefault:
      fNeedOpenOutlookOLE = false;
      fAnyClientInstalled = false;
      // Without a default client Outlook is used if it is registered. With one, the name decides:
      // "Microsoft Outlook" in any letter case chooses automation, while "xdg-email" chooses the
      // desktop program. An index past the end of the list gives an empty name and leaves
      // automation off.
      if (fDefaultClientIndex < 0) {
        fNeedOpenOutlookOLE = outlook;
      } else {
        const UnicodeString name = fDefaultClientIndex < static_cast<int>(fClients.size())
                                       ? fClients[static_cast<size_t>(fDefaultClientIndex)]
                                       : UnicodeString();
        CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%s", {u"DefaultMAPIClient", name});
        if (!name.empty()) fNeedOpenOutlookOLE = SameText(name, u"Microsoft Outlook");
      }
      // Availability follows the chosen route, so a registered Outlook does not count when the
      // desktop program is to be used.
      fAnyClientInstalled = fNeedOpenOutlookOLE ? outlook : inherited;
      break;
    // Other clients do not count here: without a registered Outlook the message reports no client
    // at all.
    case owoAlways:
      fNeedOpenOutlookOLE = true;
      fAnyClientInstalled = outlook;
      break;
    case owoNever:
      fNeedOpenOutlookOLE = false;
      fAnyClientInstalled = inherited;
      break;
  }
  CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%d", {u"NeedOpenOutlookOLE", static_cast<int>(fNeedOpenOutlookOLE)});
  CFxLog::LogFmt(EmailLog(), llDebug, u"%s=%d", {u"AnyClientInstalled", static_cast<int>(fAnyClientInstalled)});
}

bool TZvMapiEmail::InternalSendOrSave(bool ASave, bool AShowDialog) {
  TLogSection log(u"TZvMapiEmail.InternalSendOrSave");
  CFxLog::LogFmt(EmailLog(), llText, u"%s=%d", {u"UseOutLookWithOLE", static_cast<int>(fUseOutLookWithOLE)});
  CFxLog::Log(EmailLog(), llText, fNeedOpenOutlookOLE ? u"UseOutlookOLE" : u"UseMapi");
  CFxLog::LogFmt(EmailLog(), llText, u"ClientLib=%s", {fClientLibraryName});
  const bool result = fNeedOpenOutlookOLE ? DoWithOutLookOle(ASave, AShowDialog)
                                          : TZvEmail::InternalSendOrSave(ASave, AShowDialog);
  // Reached only when the hand-over did not throw, so no window is searched for after a failure.
  if (AShowDialog) BringMailWindowToFront();
  return result;
}

bool TZvMapiEmail::DoWithOutLookOle(bool ASave, bool AShowDialog) {
  TLogSection log(u"DoWithOutLookOle");
  TZvAuto outlook(ZvCreateAutomationObject(u"Outlook.Application"));
  // Item type 0 is Outlook's mail item.
  TZvAuto item = outlook.Call(u"CreateItem", {Variant(0)});
  UnicodeString to, cc, bcc;
  // Joins addresses with ";" and no trailing separator: "a" and then "b" give "a;b".
  auto join = [](UnicodeString& AText, const UnicodeString& AAddress) {
    if (!AText.empty()) AText += u";";
    AText += AAddress;
  };
  for (const TZvEmailRecipient& r : fRecipients) {
    switch (r.Kind) {
      case rkTO: join(to, r.Address); break;
      case rkCC: join(cc, r.Address); break;
      case rkBCC: join(bcc, r.Address); break;
      // An originator cannot be expressed on this route, so rkOriginator ends in the assertion.
      default: ZRLAssertFailed(u"Recipient kind", __FILE__, __LINE__);
    }
  }
  item.Set(u"To", Variant(to));
  item.Set(u"CC", Variant(cc));
  item.Set(u"BCC", Variant(bcc));
  item.Set(u"Subject", Variant(Subject));
  // The format is set before the text, and the text goes into the property that matches it: 2 is
  // HTML, 1 is plain.
  if (HtmlBody) {
    item.Set(u"BodyFormat", Variant(2));
    item.Set(u"HTMLBody", Variant(Body));
  } else {
    item.Set(u"BodyFormat", Variant(1));
    item.Set(u"Body", Variant(Body));
  }
  TZvAuto attachments = item.Get(u"Attachments");
  // The arguments are the source, the type (1, a copy of the file), the position and the display
  // name, which is cut to the bare name so that the recipient does not see the local folder.
  for (const UnicodeString& file : Attachments)
    attachments.Call(u"Add", TZvAutoArgs{Variant(file), Variant(1), Variant(1), Variant(ZvBareFileName(file))});
  // Saving takes precedence over showing. Display gets false, so the window is not modal and the
  // call returns while the user is still writing.
  if (ASave)
    item.Call(u"Save");
  else if (AShowDialog)
    item.Call(u"Display", {Variant(false)});
  else
    item.Call(u"Send");
  return true;
}

// Looks for a window whose caption contains the subject and gives up quietly when none appears,
// because the message has already been handed over by then.
void TZvMapiEmail::BringMailWindowToFront() {
  for (int i = 0; i < WindowTries; ++i) {
    const NativeUInt window = CFxWindows::FindWindowContains(Subject);
    if (window) {
      // Pending messages are handled and the new window gets time to settle before the request is
      // posted. Posting does not wait: the window is raised when the application's main handle
      // processes the message.
      Application()->ProcessMessages();
      ZRLSystem::Sleep(static_cast<uint32_t>(WindowSettleMs));
      PostMessageW(Application()->Handle(), WM_ZV_BRING_TO_FRONT, static_cast<WPARAM>(window), 0);
      return;
    }
    ZRLSystem::Sleep(static_cast<uint32_t>(WindowPauseMs));
  }
}
