#include "uHBDExports.h"

#include <limits>
#include <mutex>
#include <optional>

#include "iZRLPCharBuffers.h"
#include "iZRLStrings.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uHBDDriver.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uHBDObj.h"
#include "uParams.h"
#include "uXML.h"
#include "ZRLMessageBox.h"
#include "ThreadSync.h"
#include "ZvInteractive.h"

namespace {
const char16_t* const SHBDNoSettingsBlob =
    u"Nastavení ovladače nelze načíst: předaná data (InitDriverProperties) nejsou uloženým nastavením nebo jsou "
    u"poškozená. Platí dosavadní nastavení.";
// A host that names a length but hands no bytes: its call is wrong, not the
// module, and the host's people read which call it was.
const char16_t* const SHBDNoBytes =
    u"Funkce %s dostala místo dat prázdný ukazatel (délka %d bajtů): data nelze přečíst, nic nebylo provedeno.";

// The protected frame of every export: anything raised, of any kind,
// becomes the failure result.
// The logs a call makes share one read of the settings file.
// The host calls on its user-interface thread, whichever thread of its
// process that is: there the module's boxes and dialogs are shown (or
// answered where nobody sees them), never handed to the process's first
// thread, which runs no loop of the module's while the host waits for the
// call.
// One call at a time, also where a host calls from two threads at once:
// the module has one driver object, and a receive replacing the answer
// while another thread copied it read freed memory. A call may come again
// on its own thread (a box's loop), so the lock is recursive.
std::recursive_mutex& OneCallAtATime() {
  static auto* lock = new std::recursive_mutex();
  return *lock;
}

template <class F, class R>
R Protected(R AFailure, F&& ABody) noexcept {
  try {
    std::lock_guard<std::recursive_mutex> oneCall(OneCallAtATime());
    TThread::TMainThreadStandIn hostThread;
    TZvLogSettingsReadScope settingsRead;
    return ABody();
  } catch (...) {
    return AFailure;
  }
}

// A visible run's boxes that no screen showed were answered unseen (the
// window layer stays headless where no display is reachable): the reasons
// of the failure go to the result keys as well, so that a host without a
// display still learns why the call failed. Questions are left out.
class TUnseenBoxes {
 public:
  explicit TUnseenBoxes(TZvHBDDriver& ADriver) : fDriver(ADriver), fFrom(ZvHeadlessDialogs().Boxes().size()) {}
  int32_t Failed() {
    const auto boxes = ZvHeadlessDialogs().Boxes();
    bool any = false;
    for (size_t i = fFrom; i < boxes.size(); ++i) {
      const TZvMessageBoxInfo& box = boxes[i].Info;
      if ((box.Type != mdError && box.Type != mdExclamation) || box.Buttons != mdbOk) continue;
      ZvAddStringToErrParam(&fDriver.Params(), box.Text);
      any = true;
    }
    if (any) fDriver.SetResultFailed();
    return 0;
  }

 private:
  TZvHBDDriver& fDriver;
  size_t fFrom;
};

TZvHBDDriver& Need(TZvHBDDriver* ADriver) {
  ZRL_ASSERT(ADriver != nullptr);
  return *ADriver;
}

int32_t ReadInto(TStream& AStream, uint8_t* ABuffer, int32_t ACapacity) {
  AStream.SetPosition(0);
  // No buffer to fill is the host's mistake: nothing is copied.
  if (ACapacity <= 0 || !ABuffer) return 0;
  return AStream.Read(ABuffer, ACapacity);
}
}  // namespace

int32_t CFxHBDExports::GetDriverName(TZvHBDDriver* ADriver, char16_t* ABuffer, int32_t ASize) noexcept {
  // An odd size cannot hold whole UTF-16 characters; the caller got the
  // buffer wrong, and nothing may cross the boundary, so it answers 0.
  if (ASize % 2 != 0 || (ASize > 0 && !ABuffer)) return 0;
  return Protected<>(0, [&]() -> int32_t {
    return ZRLPCharStringBuff::CopyStringToBuffer(Need(ADriver).GetDriverName(), ABuffer, ASize / 2);
  });
}

void CFxHBDExports::GetDriverID(TZvHBDDriver* ADriver, TGUID* AID) noexcept {
  if (!AID) return;
  TGUID id;
  const bool ok = Protected<>(false, [&]() -> bool {
    id = Need(ADriver).GetDriverID();
    return true;
  });
  *AID = ok ? id : TGUID{};
}

int32_t CFxHBDExports::GetBankInfo(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t { return Need(ADriver).GetBankInfo(); });
}

int32_t CFxHBDExports::GetSupportedStructureID(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t { return Need(ADriver).GetSupportedStructureID(); });
}

int32_t CFxHBDExports::InitDriverProperties(TZvHBDDriver* ADriver, const uint8_t* ABytes, int32_t ACount) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TZvHBDDriver& d = Need(ADriver);
    TMemoryStream ms;
    if (ACount > 0 && !ABytes) {
      // The settings of before stay, as for bytes that are no blob.
      d.Report(Format(SHBDNoBytes, {u"InitDriverProperties", ACount}), hbdBoxError);
      return 0;
    }
    if (ACount > 0) ms.WriteBuffer(ABytes, ACount);
    if (ms.Size() == 0) {
      HBDClearParams(d.Params());
    } else {
      ms.SetPosition(0);
      // Loaded into a fresh list first, so a blob that does not load
      // leaves the settings as they were.
      THBDParamsPtr loaded = HBDNewParams();
      try {
        // The stream's loader passes over a single byte as an empty list:
        // a blob cut to its first byte would wipe every setting and answer
        // success.
        if (ms.Size() < 2) throw EReadError(u"Nastavení má jen jeden bajt.");
        HBDLoadParams(*loaded, ms);
      } catch (const std::exception& e) {
        // The loader's own words are for the log; the host reads why in
        // the settings it still has.
        CFxLog::Log(&ZvSysLog(), llException, u"Olvar.hbd: InitDriverProperties: " + ExceptionMessage(e));
        d.Report(SHBDNoSettingsBlob, hbdBoxError);
        return 0;
      }
      TMemoryStream copy;
      HBDSaveParams(*loaded, copy);
      copy.SetPosition(0);
      HBDClearParams(d.Params());
      HBDLoadParams(d.Params(), copy);
      // The result keys and the names of the files a receive used are the
      // driver's strings. One the host handed back in a type of its own
      // would be read before the call's own and could not take its text:
      // the call's reason, or the file it read, would be lost.
      for (const char16_t* key :
           {HBDKey::ErrorMessage_NV, HBDKey::Result_State, HBDKey::StatementFileName, HBDKey::ZippedFileName})
        HBDRemoveParamNotString(d.Params(), key);
      // The level is the driver's integer; one the host handed back in
      // another type would be the member a host reads first.
      HBDRemoveParamNotInteger(d.Params(), HBDKey::SupportNonVisualExecution);
      HBDSetParamInt(d.Params(), HBDKey::SupportNonVisualExecution, HBDNonVisualExecutionLevel);
    }
    return 1;
  });
}

int32_t CFxHBDExports::EditProperties(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TZvHBDDriver& d = Need(ADriver);
    // The host opens the settings for a person: the dialog goes to the
    // desktop where there is one.
    TZvInteractiveScope user;
    try {
      // Freed on every way out, also when showing it fails (a run without a
      // user cannot show it: the guard answers 0, the settings untouched).
      std::unique_ptr<TZvHBDPropertiesDialogSeam> dlg = d.CreatePropertiesDialogForm();
      if (!dlg) return 1;  // a driver without a dialog has nothing to edit
      dlg->LoadingProperties(&d.Params());
      if (ZvShowModal(dlg->DialogForm(), static_cast<TForm*>(nullptr)) == mrOk) {
        // The dialog writes the keys it shows; the others the settings held
        // (the Swiss writer's BankIID, the older names, a host's own keys)
        // would be lost with a confirmation that never showed them, and are
        // kept. What a call left in them is that call's and goes.
        std::unique_ptr<TZvParameters> before(d.Params().CloneList());
        HBDClearParams(d.Params());
        dlg->SavingProperties(&d.Params());
        for (int32_t i = 0; i < before->Count(); ++i) {
          const TZvParameter* m = before->GetParam(i);
          const TZvHBDKeyInfo* key = CFxHBDSettingKeys::Find(m->Name());
          if ((key && key->Kind == hkkResult) || d.Params().ParamExist(m->Name())) continue;
          d.Params().Add(m->Clone());
        }
      }
      return 1;
    } catch (const EAbort&) {
      return 0;  // whoever aborted has told the user
    } catch (const std::exception& e) {
      // The user opened the settings and must learn why they did not open
      // (a damaged colour list beside the module, say); the log keeps it.
      CFxLog::Log(&ZvSysLog(), llException, u"Olvar.hbd: EditProperties: " + ExceptionMessage(e));
      HBDShowMessage(u"Chyba", Format(u"Při otevírání nastavení ovladače došlo k chybě:\r\n%s", {HBDFailureText(e)}), 0);
      return 0;
    }
  });
}

int32_t CFxHBDExports::GetPropertiesSize(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TMemoryStream ms;
    HBDSaveParams(Need(ADriver).Params(), ms);
    return static_cast<int32_t>(ms.Size());
  });
}

int32_t CFxHBDExports::GetPropertiesData(TZvHBDDriver* ADriver, uint8_t* ABuffer, int32_t ACapacity) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TMemoryStream ms;
    HBDSaveParams(Need(ADriver).Params(), ms);
    return ReadInto(ms, ABuffer, ACapacity);
  });
}

int32_t CFxHBDExports::SendPaymentOrder(TZvHBDDriver* ADriver, const uint8_t* ABytes, int32_t ACount) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TZvHBDDriver& d = Need(ADriver);
    // A visible run has a user who reads its boxes.
    std::optional<TZvInteractiveScope> user;
    std::optional<TUnseenBoxes> unseen;
    if (d.IsRunVisual()) user.emplace(), unseen.emplace(d);
    auto failed = [&] { return unseen ? unseen->Failed() : 0; };
    try {
      if (ACount > 0 && !ABytes) {
        // A send starts with no messages of before.
        HBDSetParamStr(d.Params(), HBDKey::ErrorMessage_NV, UnicodeString());
        d.Report(Format(SHBDNoBytes, {u"SendPaymentOrder", ACount}), hbdBoxError);
        return failed();
      }
      // Read from the host's bytes in place; the rows of a large order
      // need not stay in its document once they are read.
      const size_t count = ACount > 0 ? static_cast<size_t>(ACount) : 0;
      if (d.SendPaymentOrder(count > 0 ? ABytes : nullptr, count)) return 1;
      // A send that wrote nothing says why, also when no step had a word.
      if (!d.IsRunVisual() && ZRLString::IsBlank(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")))
        d.Report(u"Nebyl vytvořen žádný soubor s platebními příkazy.", hbdBoxError);
      return failed();
    } catch (const EAbort&) {
      return failed();
    } catch (const std::exception& e) {
      const UnicodeString text = Format(u"Při exportu platebního příkazu došlo k chybě:\r\n%s", {HBDFailureText(e)});
      if (d.IsRunVisual()) {
        HBDShowMessage(u"Chyba", text, 0);
      } else {
        ZvAddStringToErrParam(&d.Params(), text);
        d.SetResultFailed();
      }
      return failed();
    }
  });
}

int32_t CFxHBDExports::ReceiveBankStatement(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TZvHBDDriver& d = Need(ADriver);
    std::optional<TZvInteractiveScope> user;
    std::optional<TUnseenBoxes> unseen;
    if (d.IsRunVisual()) user.emplace(), unseen.emplace(d);
    auto failed = [&] { return unseen ? unseen->Failed() : 0; };
    std::unique_ptr<TZvHBDBankStatement> statement;
    bool read = false;
    try {
      read = d.ReadBankStatement(statement);
    } catch (const EAbort&) {
      // whoever aborted had its say; a silent one gets the words below
    } catch (const std::exception& e) {
      // A step before the statement's content raised (a setting stored in
      // a type its reading cannot take): the host learns why, as a send does.
      const UnicodeString text = Format(u"Při příjmu výpisu došlo k chybě:\r\n%s", {HBDFailureText(e)});
      d.Report(d.IsRunVisual() ? text : d.GetDriverName() + u": " + text, hbdBoxError);
    }
    if (!read) {
      // Every failed receive says why, also where a step had nothing to say.
      if (!d.IsRunVisual() && ZRLString::IsBlank(HBDParamStr(d.Params(), HBDKey::ErrorMessage_NV, u"")))
        d.Report(u"Výpis nebyl načten.", hbdBoxError);
      return failed();
    }
    // The answer is written as text, never as a document tree, when the
    // host fetches it; the answer of the previous receive stays until the
    // new one is counted.
    std::unique_ptr<TZvHBDStatementAnswer> answer;
    try {
      answer = std::make_unique<TZvHBDStatementAnswer>(std::move(statement));
    } catch (const std::exception& e) {
      d.Report(Format(u"Při zápisu odpovědi s výpisem došlo k chybě:\r\n%s", {HBDFailureText(e)}), hbdBoxError);
      return failed();
    }
    if (answer->Size() > size_t(std::numeric_limits<int32_t>::max())) {
      // Headed as the other failures of a receive (the box has the name as
      // its caption).
      d.Report(d.IsRunVisual() ? UnicodeString(SHBDAnswerTooLarge) : d.GetDriverName() + u": " + SHBDAnswerTooLarge,
               hbdBoxError);
      return failed();
    }
    const auto size = static_cast<int32_t>(answer->Size());
    d.SetReceivedData(std::move(answer));
    return size;
  });
}

int32_t CFxHBDExports::GetReceivedData(TZvHBDDriver* ADriver, uint8_t* ABuffer, int32_t ACapacity) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    const TZvHBDStatementAnswer* answer = Need(ADriver).ReceivedData();
    if (ACapacity <= 0 || !answer || !ABuffer) return 0;
    return static_cast<int32_t>(answer->CopyTo(ABuffer, static_cast<size_t>(ACapacity)));
  });
}

int32_t CFxHBDExports::GetWhoIsWho(TZvHBDDriver* ADriver) noexcept {
  return Protected<>(0, [&]() -> int32_t { return Need(ADriver).GetWhoIsWho(); });
}

int32_t CFxHBDExports::SetExtraProperty(TZvHBDDriver* ADriver, const char16_t* AName, const char16_t* AValue) noexcept {
  return Protected<>(0, [&]() -> int32_t {
    TZvHBDDriver& d = Need(ADriver);
    d.SetExtraProperty(ZRLPCharStringBuff::GetStringFormBuffer(AName), ZRLPCharStringBuff::GetStringFormBuffer(AValue));
    return 1;
  });
}
