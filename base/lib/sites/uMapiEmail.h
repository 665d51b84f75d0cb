// The framework's e-mail message: recipients, subject, body, attachments,
// sent through the desktop's mail client (Simple MAPI's part on this
// platform: "xdg-email" from an argument vector, never a shell) or through
// Outlook's automation when the setting and the machine ask for it. Every
// step writes to the log "Email".
#pragma once

#include <functional>
#include <vector>

#include "System.h"
#include "iZelvoCfg.h"

enum TZvEmailRecipientKind : uint8_t { rkOriginator, rkTO, rkCC, rkBCC };
enum TZvEmailConnectionKind : uint8_t { ctAutomatic, ctDirect, ctMapi };

struct TZvEmailRecipient {
  UnicodeString Address;
  UnicodeString Name;
  TZvEmailRecipientKind Kind = rkTO;
};

// The message base: what a mail client is given.
class TZvEmail : public TObject {
 public:
  TZvEmail();
  ~TZvEmail() override = default;
  void Clear();
  std::vector<TZvEmailRecipient>& Recipients() { return fRecipients; }
  void AddRecipient(const UnicodeString& AAddress, TZvEmailRecipientKind AKind = rkTO);
  UnicodeString Subject, Body;
  bool HtmlBody = false;
  std::vector<UnicodeString> Attachments;
  TZvEmailConnectionKind ConnectionKind = ctAutomatic;

  bool AnyClientInstalled() const { return fAnyClientInstalled; }
  // The index of the default client in Clients (negative: none).
  int DefaultClientIndex() const { return fDefaultClientIndex; }
  const std::vector<UnicodeString>& Clients() const { return fClients; }
  UnicodeString ClientLibraryName() const { return fClientLibraryName; }

  bool Send(bool AShowDialog) { return InternalSendOrSave(false, AShowDialog); }
  bool Save() { return InternalSendOrSave(true, false); }

  // The machine's mail clients as the desktop reports them (tests put
  // their own answer in place): the clients, the default's index.
  struct TMailClients {
    std::vector<UnicodeString> Names;
    int DefaultIndex = -1;
    UnicodeString Library;
  };
  using TMailClientsProbe = std::function<TMailClients()>;
  static void SetMailClientsProbe(TMailClientsProbe AProbe);
  // Starts the desktop's mail program with an argument vector; tests put
  // a recorder in place (nullptr restores the real one).
  using TMailRunner = std::function<bool(const std::vector<UnicodeString>& AArgv)>;
  static void SetMailRunner(TMailRunner ARunner);
  // How long the mail program is watched for a failure it reports by its
  // exit code, in milliseconds.
  static int StartWatchMs;

 protected:
  // Reads the machine's mail settings (the clients and the default one).
  virtual void ReadMapiSettings();
  virtual bool InternalSendOrSave(bool ASave, bool AShowDialog);
  // The constructor's last step: virtual dispatch reaches descendants.
  void Initialize() { ReadMapiSettings(); }
  bool fAnyClientInstalled = false;
  int fDefaultClientIndex = -1;
  std::vector<UnicodeString> fClients;
  UnicodeString fClientLibraryName;
  std::vector<TZvEmailRecipient> fRecipients;
};

class TZvMapiEmail : public TZvEmail {
 public:
  explicit TZvMapiEmail(TZvUseOutLookWithOle AUseOutLookWithOLE);
  bool NeedOpenOutlookOLE() const { return fNeedOpenOutlookOLE; }
  TZvUseOutLookWithOle UseOutLookWithOLE() const { return fUseOutLookWithOLE; }
  // Whether Outlook's automation class is registered.
  static bool IsOutlookInstalled();
  // The mail window's wait: tries, pause and settling time (tests shorten them).
  static int WindowTries;
  static int WindowPauseMs;
  static int WindowSettleMs;

 protected:
  void ReadMapiSettings() override;
  bool InternalSendOrSave(bool ASave, bool AShowDialog) override;
  bool DoWithOutLookOle(bool ASave, bool AShowDialog);
  // Brings the mail window (caption with the subject) to the front.
  void BringMailWindowToFront();

 private:
  TZvUseOutLookWithOle fUseOutLookWithOLE;
  bool fNeedOpenOutlookOLE = false;
};

inline constexpr UINT WM_ZV_BRING_TO_FRONT = 0x441F;
