#include "uHBDDriver.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "DateUtils.h"
#include "Threading.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"

#include "uHBDFiles.h"
#include "uHBDFunc.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMixFuncHBD.h"
#include "uXML.h"
#include "uZRLXml.h"
#include "uZRLStringList.h"
#include "ZRLMessageBox.h"

namespace {
// What a send no longer needs, let go on kept threads while the caller
// goes on: ten thousand rows of a dozen texts each, or the twelve megabytes
// of a file once written, take a millisecond or two that the host need not
// wait for. Nothing reads them any more; the next send, the end of a driver
// and the module's unload wait for the work.
class TLetGoLater {
 public:
  TLetGoLater() {
    // A fork waits until no thread is in the middle of a wait or a hand
    // over, so that the child never holds a lock a thread it lacks took.
    pthread_atfork([] { Self().fLock.lock(); }, [] { Self().fLock.unlock(); },
                   [] {
                     Self().ForgetInChild();
                     Self().fLock.unlock();
                   });
  }
  static TLetGoLater& Self() {
    // Kept to the end: the driver's end at the process's exit, which comes
    // after the statics made later are gone, still waits on it. The work
    // left is done before the exit goes on.
    static TLetGoLater* letGo = new TLetGoLater();
    static const struct TAtExit {
      ~TAtExit() { letGo->Wait(); }
    } atExit;
    return *letGo;
  }
  // Never raises: it is called as a send's holders go.
  void Later(std::function<void()> AWork) noexcept {
    std::lock_guard<std::mutex> hold(fLock);
    if (fHolding > 0 && AWork && HBDCanLetGoLater()) {
      try {
        fPending.push_back(std::move(AWork));
        return;
      } catch (const std::bad_alloc&) {
      }
    }
    Hand(std::move(AWork));
  }
  // While a send is open what it lets go waits for its end: the system's
  // unmapping of a large file's pieces, started beside the send's last
  // steps, holds up what the send still asks of the system (a thread's
  // hand-over alone took up to 5 ms so). At the end all of it goes to one
  // thread at once.
  void Hold() {
    std::lock_guard<std::mutex> hold(fLock);
    ++fHolding;
  }
  void Release() noexcept {
    std::lock_guard<std::mutex> hold(fLock);
    if (fHolding > 0 && --fHolding > 0) return;
    if (fPending.empty()) return;
    // One thread's hand-over before any of the work starts.
    std::function<void()> all;
    try {
      auto pending = std::make_shared<std::vector<std::function<void()>>>();
      pending->swap(fPending);
      all = [pending] {
        for (auto& work : *pending) {
          work();
          work = nullptr;
        }
      };
    } catch (const std::bad_alloc&) {
      RunPending();
      return;
    }
    Hand(std::move(all));
  }
  void Wait() {
    std::lock_guard<std::mutex> hold(fLock);
    for (const auto& job : fJobs) Finish(*job);
    fJobs.clear();
    RunPending();
  }

 private:
  // Under the lock.
  void Hand(std::function<void()> AWork) noexcept {
    std::unique_ptr<TJob> job;
    try {
      if (HBDCanLetGoLater()) {
        job = std::make_unique<TJob>();
        job->Work = std::move(AWork);
        job->Crew = std::make_unique<TWorkerCrew>(1, [j = job.get()] {
          j->Work();
          j->Work = nullptr;
        });
        if (job->Crew->Asked()) {
          fJobs.push_back(std::move(job));
          return;
        }
      }
    } catch (const std::bad_alloc&) {
    }
    // On one processor, or without the memory or a thread for it, the work
    // is the send's, as it always was.
    if (job)
      Finish(*job);
    else if (AWork)
      AWork();
  }
  void RunPending() {
    std::vector<std::function<void()>> pending;
    pending.swap(fPending);
    for (auto& work : pending) work();
  }
  struct TJob {
    std::function<void()> Work;
    std::unique_ptr<TWorkerCrew> Crew;
  };
  // Once the crew is joined, work its helper never started is done here.
  static void Finish(TJob& AJob) {
    if (AJob.Crew) AJob.Crew->Join();
    AJob.Crew.reset();
    if (AJob.Work) AJob.Work();
    AJob.Work = nullptr;
  }
  // A child of fork has none of the parent's threads: what they were
  // letting go stays with the parent.
  void ForgetInChild() {
    for (auto& job : fJobs) (void)job.release();
    fJobs.clear();
    // What waited for a send of the parent's stays with the parent too.
    if (!fPending.empty()) (void)new std::vector<std::function<void()>>(std::move(fPending));
    fPending.clear();
    fHolding = 0;
  }
  std::mutex fLock;
  std::vector<std::unique_ptr<TJob>> fJobs;
  std::vector<std::function<void()>> fPending;  // waiting for the sends open
  int fHolding = 0;                              // the sends open
};

std::unique_ptr<TZvHBDDriver> gDriver;
TZvHBDDriver::TFilePicker gFilePicker;

bool DirectoryExists(const UnicodeString& APath) {
  struct stat st;
  return !APath.empty() && ::stat(StringToUTF8(APath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

UnicodeString WithDelimiter(const UnicodeString& APath) {
  UnicodeString p = Trim(APath);
  if (!p.empty() && p.back() != u'/') p += u'/';
  return p;
}
}  // namespace

void HBDLetGoLater(std::function<void()> AWork) noexcept { TLetGoLater::Self().Later(std::move(AWork)); }
void HBDWaitLetGo() { TLetGoLater::Self().Wait(); }
THBDLetGoAtEnd::THBDLetGoAtEnd() { TLetGoLater::Self().Hold(); }
THBDLetGoAtEnd::~THBDLetGoAtEnd() { TLetGoLater::Self().Release(); }
bool HBDCanLetGoLater() { return HBDOrderThreads(2) >= 2; }

TZvHBDDriver* ZvHBDDriver() { return gDriver.get(); }
void ZvSetHBDDriver(std::unique_ptr<TZvHBDDriver> ADriver) { gDriver = std::move(ADriver); }

void ZvAddStringToParam(TZvParameters* AParams, const UnicodeString& AText, const UnicodeString& AParamName) {
  if (!AParams) return;
  UnicodeString v = HBDParamStr(*AParams, AParamName, UnicodeString());
  if (!ZRLString::IsBlank(v)) v += u"\r\n";
  HBDSetParamStr(*AParams, AParamName, v + AText);
}

void ZvAddStringToErrParam(TZvParameters* AParams, const UnicodeString& AText) {
  ZvAddStringToParam(AParams, AText, HBDKey::ErrorMessage_NV);
}

// ---------------------------------------------------------------------------

TZvHBDDriver::TZvHBDDriver() {
  fParams = HBDNewParams();
  fPaymentOrderSupportedUFs = std::make_unique<TZRLStringList>();
  fExtraParameters = HBDNewParams();
}

void TZvHBDDriver::SetReceivedData(std::unique_ptr<TZvHBDStatementAnswer> AAnswer) {
  fReceivedData = std::move(AAnswer);
}

TZvHBDDriver::~TZvHBDDriver() {
  HBDWaitLetGo();
  fPaymentOrderSupportedUFs.reset();
  fParams.reset();
  fReceivedData.reset();
  fExtraParameters.reset();
}

void TZvHBDDriver::AfterConstruction() { FillSupportedUserFields(*fPaymentOrderSupportedUFs); }

void TZvHBDDriver::SetFilePicker(TFilePicker APicker) { gFilePicker = std::move(APicker); }

const TZvHBDDriver::TFilePicker& TZvHBDDriver::FilePicker() { return gFilePicker; }

UnicodeString TZvHBDDriver::GetFileDescription(const UnicodeString& AFileName) {
  struct stat st {};
  if (::stat(StringToUTF8(AFileName).c_str(), &st) != 0) return UnicodeString();
  return Format(u"Ze dne: %s", {CFxDate::DateToStr(UnixToDateTime(int64_t(st.st_mtime)))});
}

void TZvHBDDriver::SetExtraProperty(const UnicodeString& AName, const UnicodeString& AData) {
  if (fExtraParameters) HBDSetParamStr(*fExtraParameters, AName, AData);
}

UnicodeString TZvHBDDriver::ExtraProperty(const UnicodeString& AName) {
  return HBDParamStr(*fExtraParameters, AName, UnicodeString());
}

bool TZvHBDDriver::IsRunVisual() { return ExtraProperty(HBDKey::RunVisual) == HBDRunVisualYes; }

UnicodeString TZvHBDDriver::ExtractFolder(const UnicodeString& AFileName) {
  const size_t p = AFileName.find_last_of(u'/');
  return p == UnicodeString::npos ? UnicodeString() : AFileName.substr(0, p + 1);
}

UnicodeString TZvHBDDriver::GetImportPath() {
  UnicodeString p = ExtraProperty(HBDKey::ImportPath);
  if (ZRLString::IsBlank(p)) p = ExtractFolder(ExtraProperty(HBDKey::ImportFile));
  if (ZRLString::IsBlank(p)) p = HBDParamStr(*fParams, HBDKey::ImportPath, UnicodeString());
  return WithDelimiter(p);
}

UnicodeString TZvHBDDriver::GetExportPath() {
  UnicodeString p = ExtraProperty(HBDKey::ExportPath);
  if (ZRLString::IsBlank(p)) p = ExtractFolder(ExtraProperty(HBDKey::ExportFile));
  if (ZRLString::IsBlank(p)) p = HBDParamStr(*fParams, HBDKey::ExportPath, UnicodeString());
  return WithDelimiter(p);
}

UnicodeString TZvHBDDriver::GetImportFileExt() { return HBDParamStr(*fParams, HBDKey::ImportFileExt, u""); }
UnicodeString TZvHBDDriver::GetRunBeforeImport() { return HBDParamStr(*fParams, HBDKey::RunBeforeImport, u""); }
UnicodeString TZvHBDDriver::GetRunAfterExport() { return HBDParamStr(*fParams, HBDKey::RunAfterExport, u""); }
bool TZvHBDDriver::GetTrimZeros() { return HBDParamBool(*fParams, HBDKey::TrimZeros, false); }

void TZvHBDDriver::ShowBox(const UnicodeString& ACaption, const UnicodeString& AText, TZvHBDBoxType AType) {
  HBDShowMessage(ACaption, AText, AType);
}

void TZvHBDDriver::SetResultFailed() { HBDSetParamStr(*fParams, HBDKey::Result_State, HBDResultFailed); }

void TZvHBDDriver::Report(const UnicodeString& AText, TZvHBDBoxType AType) {
  if (IsRunVisual()) {
    ShowBox(GetDriverName(), AText, AType);
  } else {
    ZvAddStringToErrParam(fParams.get(), AText);
    SetResultFailed();
  }
}

bool TZvHBDDriver::CheckImportFolder(const UnicodeString& APath) {
  if (DirectoryExists(APath)) return true;
  if (ZRLString::IsBlank(APath)) {
    Report(u"Není nastaven adresář výpisů (klíč ImportPath nebo vlastnost ImportPath), v operaci nelze pokračovat.",
           hbdBoxError);
    return false;
  }
  Report(Format(u"Adresář %s neexistuje, v operaci nelze pokračovat.", {APath}), hbdBoxError);
  return false;
}

bool TZvHBDDriver::CheckImportFile(const UnicodeString& AFileName) {
  if (ZRLString::IsBlank(AFileName)) {
    // A cancelled dialog needs no word; a run without a user says why it
    // stopped, and so does a visible run that had no dialog to offer.
    if (!IsRunVisual())
      Report(u"Nebyl zadán soubor výpisu.", hbdBoxError);
    else if (!gFilePicker)
      ShowBox(GetDriverName(), u"Nebyl vybrán soubor výpisu.", hbdBoxError);
    return false;
  }
  if (CFxHBDUtil::FileExists(AFileName)) return true;
  struct stat st;
  // A folder or a pipe is never read: a pipe would block the receive.
  if (::stat(StringToUTF8(AFileName).c_str(), &st) == 0)
    Report(Format(u"Soubor %s není běžný soubor.", {AFileName}), hbdBoxError);
  else
    Report(Format(u"Soubor %s neexistuje.", {AFileName}), hbdBoxError);
  return false;
}

TZvStatementText TZvHBDDriver::LoadStatementFile(const UnicodeString& AFileName) {
  HBDCheckReadable(AFileName);
  TFileStream fs(AFileName, fmOpenRead);
  HBDCheckStatementSize(AFileName, fs.Size());
  // Its bytes are read and decoded together: a large file in blocks on
  // several threads, with no buffer of the whole file's bytes.
  return HBDReadStatementText(fs, *fParams);
}

bool TZvHBDDriver::ConfirmOverwrite(const UnicodeString& AFileName) {
  if (!CFxHBDUtil::FileExists(AFileName)) return true;
  if (IsRunVisual()) {
    const size_t before = ZvHeadlessDialogs().Boxes().size();
    if (HBDAskYesNo(GetDriverName(), Format(u"Soubor %s existuje.\r\nOpravdu jej chcete přepsat?", {AFileName})))
      return true;
    // Where no display is reachable nobody saw the question and the
    // headless service answered No for them: the run says why it wrote
    // nothing, where a user's own No needs no word.
    const std::vector<TZvHeadlessDialogService::TBoxRecord> boxes = ZvHeadlessDialogs().Boxes();
    if (boxes.size() > before && !boxes.back().Scripted)
      ShowBox(GetDriverName(),
              Format(u"Dotaz na přepsání souboru %s nelze zobrazit: není dostupná obrazovka, na které by jej uživatel "
                     u"viděl. Soubor zůstal, jak byl.",
                     {AFileName}),
              hbdBoxError);
    return false;
  }
  // Without a user to ask, an existing file is kept and the run says so.
  ZvAddStringToErrParam(fParams.get(), Format(u"Soubor %s existuje.", {AFileName}));
  SetResultFailed();
  return false;
}

TBytes TZvHBDDriver::EncodeOrderContent(const UnicodeString& AContent) { return HBDOrderTextToBytes(AContent, *fParams); }

void TZvHBDDriver::WriteBytesToFile(const UnicodeString& AFileName, const TBytes& ABytes, bool AReplace) {
  // Written whole or not at all, and never over a file another run wrote
  // in the meantime (EZvHBDFileExists then).
  HBDPublishFile(AFileName, ABytes, AReplace);
}

void TZvHBDDriver::SaveOrderContent(const UnicodeString& AFileName, const UnicodeString& AContent, bool AReplace) {
  WriteBytesToFile(AFileName, EncodeOrderContent(AContent), AReplace);
}

bool TZvHBDDriver::SignPaymentOrder(const UnicodeString&, const UnicodeString&, UnicodeString&) {
  return !HBDParamBool(*fParams, HBDKey::SupportExportSignature, false);
}

void TZvHBDDriver::SolvePaymentOrderSaveFailureWRTSignature(const UnicodeString&) {
  if (HBDParamBool(*fParams, HBDKey::SupportExportSignature, false))
    ZRLAssertFailed(u"Je třeba implementovat metodu SolvePaymentOrderSaveFailureWRTSignature", __FILE__, __LINE__);
}

void TZvHBDDriver::WriteOrderFile(const UnicodeString& AFileName, const UnicodeString& AContent) {
  WriteOrderFile([&] { return AFileName; }, [&](const UnicodeString&) { return AContent; });
}

void TZvHBDDriver::WriteOrderFile(const TNameSource& ANextName, const TContentOf& AContentOf) {
  // A name the source found free may be taken by another run before the
  // file is published; the source is then asked again and gives the next
  // free name (or the same one, which the overwrite check then refuses).
  for (int attempt = 0;; ++attempt) {
    const UnicodeString fileName = ANextName();
    const bool existed = CFxHBDUtil::FileExists(fileName);
    // A name that exists now may have been free when the source chose it:
    // another run published it in between. A source that chose it free
    // gives another name when asked again; only a name it gives again is
    // one to confirm overwriting.
    if (existed && attempt < 1000 && ANextName() != fileName) continue;
    // Only a name that existed when it was chosen is one to confirm: one
    // that another run publishes from now on is refused by the publishing
    // itself, and the source is asked again.
    if (existed && !ConfirmOverwrite(fileName)) return;
    if (!WriteOneOrderFile(fileName, AContentOf(fileName), existed, attempt < 1000)) return;
  }
}

bool TZvHBDDriver::WriteOneOrderFile(const UnicodeString& AFileName, const UnicodeString& AContent, bool AReplace,
                                     bool ARetryTaken) {
  bool signedOk = false;
  try {
    UnicodeString message;
    signedOk = SignPaymentOrder(AFileName, AContent, message);
    if (signedOk) {
      try {
        SaveOrderContent(AFileName, AContent, AReplace);
      } catch (const EZvHBDFileExists&) {
        if (ARetryTaken) return true;
        throw;
      }
      ++fExportFileCount;
      // A file put in place of one the user agreed to replace stays: the
      // one before is gone either way.
      if (!AReplace) FilePublished(AFileName);
      if (HBDParamBool(*fParams, HBDKey::SupportExportSignature, false)) message = u"\r\n\r\n" + message;
      NoteFileWritten(GetDriverName(),
                      Format(u"Byl vytvořen soubor s platebními příkazy:\r\n%s", {AFileName}) + message);
      AfterAllWritten([this, AFileName] { AfterExport(AFileName); });
    } else {
      const UnicodeString text = Format(u"Chyba při podepisování platebního příkazu. %s", {message});
      if (IsRunVisual()) throw EZvHBDDriverSign(text);
      ZvAddStringToErrParam(fParams.get(), text);
      SetResultFailed();
    }
  } catch (const EZvHBDDriverSign& e) {
    if (IsRunVisual())
      ShowBox(GetDriverName(), e.Message(), hbdBoxInformation);
    else
      ZvAddStringToErrParam(fParams.get(), e.Message());
  } catch (const std::exception& e) {
    if (signedOk) SolvePaymentOrderSaveFailureWRTSignature(AFileName);
    const UnicodeString text =
        HBDFileNotCreatedText(AFileName, HBDFailureText(e)) + u"\r\nPlatební příkaz nelze vyexportovat.";
    if (IsRunVisual()) {
      ShowBox(GetDriverName(), text, hbdBoxInformation);
    } else {
      ZvAddStringToErrParam(fParams.get(), text);
      SetResultFailed();
    }
  }
  return false;
}

bool TZvHBDDriver::IsLocalPayment(TZvHBDPaymentOrderRow& ARow) {
  bool local = false;
  if (!CFxHBDriverCommon::LocalPaymentAccordingDriver(ARow.PaymentType, local))
    return local;
  return SameText(ARow.Owner()->BankAccount.BankCountryCode, ARow.TargetBankAccount.BankCountryCode);
}

bool TZvHBDDriver::IsSEPACountryPayment(TZvHBDPaymentOrderRow& ARow) {
  return !IsLocalPayment(ARow) && HBDIsSEPACountry(ARow.TargetBankAccount.BankCountryCode);
}

bool TZvHBDDriver::IsEURPayment(TZvHBDPaymentOrderRow& ARow) { return ARow.CurrencyCode == u"EUR"; }

bool TZvHBDDriver::BeforeImport() {
  const UnicodeString cmd = GetRunBeforeImport();
  if (!ZRLString::IsBlank(cmd)) ZvRunCommand(cmd, GetImportPath(), UnicodeString());
  return true;
}

void TZvHBDDriver::AfterExport(const UnicodeString& AFileName) {
  const UnicodeString cmd = GetRunAfterExport();
  if (ZRLString::IsBlank(cmd)) return;
  const UnicodeString folder = ExtractFolder(AFileName);
  ZvRunCommand(cmd, folder, AFileName.substr(folder.size()));
}

bool TZvHBDDriver::SendPaymentOrder(const IRef<IZvXMLDOMDocument>& AXML) {
  HBDWaitLetGo();
  HBDSetParamStr(*fParams, HBDKey::ErrorMessage_NV, UnicodeString());
  if (!IsPaymentOrderDocument(AXML)) return false;
  TZvHBDPaymentOrder order;
  order.LoadFromXML(AXML);
  return SendOrder(order);
}

bool TZvHBDDriver::SendPaymentOrder(const uint8_t* ABytes, size_t ACount) {
  HBDWaitLetGo();
  // Ends after the rows are handed over below: all goes at once then.
  const THBDLetGoAtEnd atEnd;
  // The document goes with the send (it stands on the host's bytes), the
  // rows after it.
  struct TLetGo {
    std::unique_ptr<TZvHBDPaymentOrder> Order = std::make_unique<TZvHBDPaymentOrder>();
    ~TLetGo() {
      // A small order goes at once.
      if (Order->RowCount() < 1024 || !HBDCanLetGoLater()) return;
      Order->ReleaseXML();
      try {
        HBDLetGoLater([o = std::shared_ptr<TZvHBDPaymentOrder>(std::move(Order))] {});
      } catch (const std::bad_alloc&) {
        // Let go here.
      }
    }
  } letGo;
  TZvHBDPaymentOrder& order = *letGo.Order;
  // A large order's rows need not stay in its document once read.
  order.LoadFromBuffer(ABytes, ACount, !WritesFromOrderDocumentRows());
  HBDSetParamStr(*fParams, HBDKey::ErrorMessage_NV, UnicodeString());
  if (!IsPaymentOrderDocument(order.XML())) return false;
  order.LoadFromXML(order.XML());
  return SendOrder(order);
}

bool TZvHBDDriver::IsPaymentOrderDocument(const IRef<IZvXMLDOMDocument>& AXML) {
  // Another document read as an order would have no rows, and its
  // refusal would speak of a row 0. The root's name is not read otherwise
  // (hosts name it as they like): a document is an order by that name or
  // by its rows.
  IRef<IZvXMLDOMDocument> x = AXML->Clone();
  x->OpenRoot();
  const TZRLXmlNode* root = ZvXMLCurrentNode(x);
  const UnicodeString name = root ? root->NodeName() : UnicodeString();
  if (XmlSameName(name, u"PaymentOrder") || (root && ZvXMLFindChild(root, u"Rows"))) return true;
  Report(Format(u"Dokument platebního příkazu má kořenový element %s bez prvku Rows, očekává se PaymentOrder.",
                {HBDQuotedInput(name)}) +
             u"\r\nPlatební příkaz nelze vyexportovat.",
         hbdBoxError);
  return false;
}

bool TZvHBDDriver::SendOrder(TZvHBDPaymentOrder& order) {
  // The rows the order's readers judged already are not looked at again.
  for (int i = static_cast<int>(order.RowsWithoutAmountFault()); i < order.RowCount(); ++i) {
    const TZvHBDPaymentOrderRow& row = order.Rows(i);
    if (row.AmountFault == TZvHBDPaymentOrderRow::afNone) continue;
    // The host's text is quoted cut: an amount field can be of any length.
    const UnicodeString position = IntToStr(row.Position), text = HBDQuotedInput(row.UnreadableAmount);
    const UnicodeString reason =
        row.AmountFault == TZvHBDPaymentOrderRow::afMissing
            ? Format(u"Na řádku %s chybí částka.", {position})
        : row.AmountFault == TZvHBDPaymentOrderRow::afZero
            ? Format(u"Na řádku %s je částka %s po zaokrouhlení nulová.", {position, text})
        : row.AmountFault == TZvHBDPaymentOrderRow::afTooManyDecimals
            ? Format(u"Na řádku %s je částka %s s více než dvěma desetinnými místy.", {position, text})
            : Format(u"Na řádku %s nelze přečíst částku %s.", {position, text});
    Report(reason + u"\r\nPlatební příkaz nelze vyexportovat.", hbdBoxError);
    return false;
  }
  if (!CheckPaymentOrder(order)) return false;
  fExportFileCount = 0;
  fExpectedFileCount = 0;
  fSending = true;
  try {
    ExportPaymentOrder(order);
  } catch (...) {
    EndSend(false);
    throw;
  }
  const bool written = fExportFileCount > 0 && fExportFileCount >= fExpectedFileCount;
  EndSend(written);
  return written;
}

void TZvHBDDriver::FilePublished(const UnicodeString& AFileName) {
  if (fSending) fPublishedFiles.push_back(AFileName);
}

void TZvHBDDriver::NoteFileWritten(const UnicodeString& ACaption, const UnicodeString& AText) {
  if (fSending) {
    fWrittenNotes.emplace_back(ACaption, AText);
  } else if (IsRunVisual()) {
    ShowBox(ACaption, AText, hbdBoxInformation);
  } else {
    ZvAddStringToErrParam(fParams.get(), AText);
  }
}

void TZvHBDDriver::AfterAllWritten(std::function<void()> AAction) {
  if (fSending)
    fAfterAllWritten.push_back(std::move(AAction));
  else
    AAction();
}

void TZvHBDDriver::EndSend(bool ASucceeded) {
  fSending = false;
  std::vector<UnicodeString> published;
  std::vector<std::pair<UnicodeString, UnicodeString>> notes;
  std::vector<std::function<void()>> after;
  published.swap(fPublishedFiles);
  notes.swap(fWrittenNotes);
  after.swap(fAfterAllWritten);
  if (!ASucceeded) {
    // The bank would take the files a failed send left as an order, and
    // again with the next try's files: none stays.
    for (const UnicodeString& f : published) ::unlink(StringToUTF8(f).c_str());
    return;
  }
  for (const auto& [caption, text] : notes) NoteFileWritten(caption, text);
  for (const auto& action : after) action();
}

UnicodeString TZvHBDDriver::PickFile(const UnicodeString& ACaption, const UnicodeString& AFolder,
                                     const UnicodeString& AMask) {
  return gFilePicker ? gFilePicker(ACaption, AFolder, AMask, &TZvHBDDriver::GetFileDescription, fParams.get())
                     : UnicodeString();
}

// The archive step of the receive flow. On success AStatementFromArchive
// holds the one statement file found in the archive (non-visual mode) or
// stays empty (visual mode picks the statement afterwards).
bool TZvHBDDriver::ZipStep(UnicodeString& AStatementFromArchive) {
  UnicodeString archive;
  if (IsRunVisual()) {
    if (!CheckImportFolder(GetImportPath())) return false;
    archive = PickFile(u"Vyberte soubor archivu s výpisy.", GetImportPath(),
                       u"*." + HBDParamStr(*fParams, HBDKey::StatementZipExt, u"ZIP"));
  } else {
    archive = ExtraProperty(HBDKey::ImportFile);
  }
  if (!CheckImportFile(archive)) return false;
  HBDSetParamStr(*fParams, HBDKey::ZippedFileName, archive);
  const UnicodeString folder = GetImportPath();
  std::vector<UnicodeString> files, there;
  UnicodeString cause;
  try {
    files = HBDExtractArchive(archive, folder, &there);
  } catch (const std::exception& e) {
    files.clear();
    cause = HBDFailureText(e);  // which entry and why, or why the archive does not open
  }
  // A file an earlier receive unpacked stays, also when this one fails.
  for (const UnicodeString& f : files)
    if (std::find(there.begin(), there.end(), f) == there.end()) fExtractedFiles.push_back(folder + f);
  if (files.empty()) {
    // The headline that the archive holds nothing only where it holds
    // nothing: otherwise why it cannot be unpacked.
    const UnicodeString text =
        cause.empty() ? Format(u"Archiv %s neobsahuje žádné soubory nebo je porušený. Import bude ukončen.", {archive})
                      : Format(u"Archiv %s nelze rozbalit: %s", {archive, cause});
    if (IsRunVisual()) {
      ShowBox(GetDriverName(), text, hbdBoxError);
    } else {
      ZvAddStringToErrParam(fParams.get(), GetDriverName() + u": " + text);
      SetResultFailed();
    }
    return false;
  }
  if (!IsRunVisual()) {
    // The archive itself is never read as a statement: one of its files is,
    // chosen by the extension of the reader that is to read it: the
    // statement extension for MT940 (mode 0), the camt extension (mode 1),
    // either (mode 2: MT940 rows first, then the camt ones).
    const int32_t mode = HBDParamInt(*fParams, HBDKey::SEPAStatementMode, 0);
    const UnicodeString ext = Trim(GetImportFileExt()), camtExt = Trim(CamtFileExt());
    auto hasExt = [](const UnicodeString& f, const UnicodeString& e) {
      const size_t dot = f.find_last_of(u'.');
      return SameText(dot == UnicodeString::npos ? UnicodeString() : f.substr(dot + 1), e);
    };
    std::vector<UnicodeString> statements, camts;
    for (const UnicodeString& f : files) {
      const bool camt = hasExt(f, camtExt);
      if (mode != 0 && camt) camts.push_back(f);
      if (mode != 1 && !(mode == 2 && camt) && (ext.empty() || hasExt(f, ext))) statements.push_back(f);
    }
    const size_t found = statements.size() + camts.size();
    if (found == 0 || statements.size() > 1 || camts.size() > 1) {
      const UnicodeString text =
          found == 0 ? Format(u"Archiv %s neobsahuje soubor výpisu. Import bude ukončen.", {archive})
                     : Format(u"Archiv %s obsahuje více souborů výpisu. Import bude ukončen.", {archive});
      ZvAddStringToErrParam(fParams.get(), GetDriverName() + u": " + text);
      SetResultFailed();
      return false;
    }
    if (!statements.empty()) AStatementFromArchive = folder + statements[0];
    if (!camts.empty()) fArchiveCamtFile = folder + camts[0];
  }
  return true;
}

UnicodeString TZvHBDDriver::CamtFileExt() {
  UnicodeString e = HBDParamStr(*fParams, HBDKey::SEPAImportFileExt, u"");
  if (ZRLString::IsBlank(e)) e = HBDParamStr(*fParams, HBDKey::InExtesion, u"");
  return ZRLString::IsBlank(e) ? UnicodeString(u"xml") : e;
}

bool TZvHBDDriver::ReceiveBankStatement(const IRef<IZvXMLDOMDocument>& AXML) {
  std::unique_ptr<TZvHBDBankStatement> statement;
  if (!ReadBankStatement(statement)) return false;
  if (statement) statement->SaveToXML(AXML);
  return true;
}

bool TZvHBDDriver::ReadBankStatement(std::unique_ptr<TZvHBDBankStatement>& AStatement) {
  // What the archive step unpacked goes again when the receive fails, so a
  // failed run leaves the import folder as it found it.
  fExtractedFiles.clear();
  struct TCleanUp {
    std::vector<UnicodeString>& Files;
    bool Done = false;
    ~TCleanUp() {
      if (!Done)
        for (const UnicodeString& f : Files) ::unlink(StringToUTF8(f).c_str());
      Files.clear();
    }
  } cleanUp{fExtractedFiles};
  cleanUp.Done = ReadStatementFlow(AStatement);
  return cleanUp.Done;
}

bool TZvHBDDriver::ReadStatementFlow(std::unique_ptr<TZvHBDBankStatement>& AStatement) {
  AStatement.reset();
  fArchiveCamtFile.clear();
  HBDSetParamStr(*fParams, HBDKey::ErrorMessage_NV, UnicodeString());
  // A statement mode outside the three would read the MT940 file as
  // camt.053 too: it is refused before any program runs or any file is
  // unpacked.
  HBDParamChoice(*fParams, HBDKey::SEPAStatementMode, 0, 0, 2);
  // A statement file the host names without its folder is one of the
  // import folder, never one of the folder the host process runs in; the
  // host's name comes back when the receive ends.
  const UnicodeString hostFile = ExtraProperty(HBDKey::ImportFile);
  const UnicodeString given = Trim(hostFile);
  UnicodeString resolved;
  if (!IsRunVisual() && !given.empty() && given[0] != u'/') {
    const bool camtOnly = HBDParamInt(*fParams, HBDKey::SEPAStatementMode, 0) == 1;
    UnicodeString folder = camtOnly ? HBDParamStr(*fParams, HBDKey::SEPAImportPath, u"") : UnicodeString();
    if (ZRLString::IsBlank(folder) && camtOnly) folder = HBDParamStr(*fParams, HBDKey::ImportPath, u"");
    if (ZRLString::IsBlank(folder)) folder = ExtraProperty(HBDKey::ImportPath);
    if (ZRLString::IsBlank(folder)) folder = HBDParamStr(*fParams, HBDKey::ImportPath, u"");
    if (!ZRLString::IsBlank(folder)) {
      resolved = WithDelimiter(Trim(folder)) + given;
    } else if (!camtOnly) {
      // The camt reader names its own keys for a missing folder.
      Report(Format(u"Soubor výpisu %s (vlastnost ImportFile) není zadán celou cestou a adresář výpisů není "
                    u"nastaven (klíč ImportPath nebo vlastnost ImportPath), v operaci nelze pokračovat.",
                    {HBDQuotedInput(given)}),
             hbdBoxError);
      return false;
    }
  }
  if (!resolved.empty()) SetExtraProperty(HBDKey::ImportFile, resolved);
  TZvScopeExit restore([&] {
    if (!resolved.empty()) SetExtraProperty(HBDKey::ImportFile, hostFile);
  });
  if (!BeforeImport()) return false;
  UnicodeString fromArchive;
  const bool zipped = HBDParamBool(*fParams, HBDKey::StatementZipped, false);
  if (zipped)
    if (!ZipStep(fromArchive)) return false;
  const int32_t mode = HBDParamInt(*fParams, HBDKey::SEPAStatementMode, 0);
  TZvStatementText content;
  UnicodeString name;
  // An archive of mode 2 may hold the camt statement only.
  const bool noMT940File = zipped && mode == 2 && !IsRunVisual() && fromArchive.empty();
  if (mode != 1 && !noMT940File) {
    const UnicodeString folder = GetImportPath();
    if (!CheckImportFolder(folder)) return false;
    if (!CFxHBDUtil::ExistsDefaultImportFileName(*fParams, HBDKey::ImportPath, name)) {
      if (IsRunVisual())
        name = PickFile(u"Vyberte soubor výpisu.", folder, u"*." + GetImportFileExt());
      else if (!fromArchive.empty())
        name = fromArchive;
      else
        name = ExtraProperty(HBDKey::ImportFile);
    }
    if (!CheckImportFile(name)) return false;
    HBDSetParamStr(*fParams, HBDKey::StatementFileName, name);
  }
  try {
    if (!name.empty()) {
      content = LoadStatementFile(name);
      // An empty MT940 file holds no rows; with both formats at once the
      // camt.053 file is still to be read.
      if (content.Empty() && mode != 2) return true;
    }
    auto statement = std::make_unique<TZvHBDBankStatement>();
    ParseStatementText(content, *statement);
    HBDCheckStatementAmounts(*statement);
    AStatement = std::move(statement);
  } catch (const EAbort&) {
    return false;  // the parser has reported why
  } catch (const EZvHBDAnswerTooLarge& e) {
    // Said as the answer's own refusal is, before the rows were made.
    if (IsRunVisual()) {
      ShowBox(GetDriverName(), e.Message(), hbdBoxError);
    } else {
      ZvAddStringToErrParam(fParams.get(), GetDriverName() + u": " + e.Message());
      SetResultFailed();
    }
    return false;
  } catch (const std::exception& e) {
    const UnicodeString text = Format(u"Při zpracování obsahu výpisu došlo k chybě:\r\n%s", {HBDFailureText(e)});
    if (IsRunVisual()) {
      ShowBox(GetDriverName(), text, hbdBoxError);
    } else {
      ZvAddStringToErrParam(fParams.get(), GetDriverName() + u": " + text);
      SetResultFailed();
    }
    return false;
  }
  return true;
}
