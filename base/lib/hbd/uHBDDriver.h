// The base class of home-banking drivers: settings, run-time properties,
// the received statement, and the send and receive flows with their checks,
// file picking, reporting and external programs. A concrete driver only
// writes order files (ExportPaymentOrder) and parses statements
// (ParseBankStatement).
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "Interfaces.h"
#include "uHBDServices.h"

class TZvParameters;
class TForm;
class TZRLStringList;
struct IZvXMLDOMDocument;
class TZvHBDPaymentOrder;
class TZvHBDPaymentOrderRow;
class TZvHBDBankStatement;
class TZvHBDStatementAnswer;

// A signing failure in visible mode.
class EZvHBDDriverSign : public Exception {
 public:
  using Exception::Exception;
};

// What the exports need of a driver's settings dialog: it loads itself
// from the settings, is shown modally as its form (modal result 1 for OK)
// and saves itself into the settings. The dialog itself is a form of the
// driver's layer; freeing the seam frees it.
class TZvHBDPropertiesDialogSeam {
 public:
  virtual ~TZvHBDPropertiesDialogSeam() = default;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual TForm* DialogForm() = 0;
};

// Appends the text to the string parameter (created when missing),
// separated from a non-blank value by CR LF. Nothing for a null list.
void ZvAddStringToParam(TZvParameters* AParams, const UnicodeString& AText, const UnicodeString& AParamName);
void ZvAddStringToErrParam(TZvParameters* AParams, const UnicodeString& AText);

// Box types of the driver's messages.
enum TZvHBDBoxType { hbdBoxError, hbdBoxInformation, hbdBoxExclamation };

class TZvHBDDriver : public TObject {
 public:
  TZvHBDDriver();
  ~TZvHBDDriver() override;
  TZvHBDDriver(const TZvHBDDriver&) = delete;
  TZvHBDDriver& operator=(const TZvHBDDriver&) = delete;

  // Runs FillSupportedUserFields of the concrete class; the factory calls
  // it right after construction (a constructor cannot reach the overrides).
  void AfterConstruction();

  // --- public operations (the exports call these)
  virtual UnicodeString GetDriverName() = 0;
  virtual TGUID GetDriverID() = 0;
  virtual int32_t GetBankInfo() = 0;
  // Null where the driver has no dialog.
  virtual std::unique_ptr<TZvHBDPropertiesDialogSeam> CreatePropertiesDialogForm() = 0;
  virtual int32_t GetSupportedStructureID() { return 1; }
  virtual int32_t GetWhoIsWho() { return 37004; }
  // A name set again replaces its value, so every call sees what the host
  // gave for it last.
  virtual void SetExtraProperty(const UnicodeString& AName, const UnicodeString& AData);
  virtual bool SendPaymentOrder(const IRef<IZvXMLDOMDocument>& AXML);
  // The same of the host's bytes (kept by the caller during the call).
  bool SendPaymentOrder(const uint8_t* ABytes, size_t ACount);
  virtual bool ReceiveBankStatement(const IRef<IZvXMLDOMDocument>& AXML);
  // The receive flow up to the parsed statement: false when it failed (and
  // was reported); AStatement stays null when the statement file is empty,
  // so the answer holds no statement elements at all.
  virtual bool ReadBankStatement(std::unique_ptr<TZvHBDBankStatement>& AStatement);

  TZvParameters& Params() { return *fParams; }
  TZvParameters& ExtraParameters() { return *fExtraParameters; }
  // The answer of the last receive that succeeded; null before the first.
  const TZvHBDStatementAnswer* ReceivedData() const { return fReceivedData.get(); }
  void SetReceivedData(std::unique_ptr<TZvHBDStatementAnswer> AAnswer);
  TZRLStringList& PaymentOrderSupportedUFs() { return *fPaymentOrderSupportedUFs; }
  int32_t ExportFileCount() const { return fExportFileCount; }
  // The camt statement the archive step of this receive unpacked (empty
  // when none): the camt reader reads it instead of the archive.
  const UnicodeString& ArchiveCamtFile() const { return fArchiveCamtFile; }
  // The extension of camt statement files (default "xml").
  UnicodeString CamtFileExt();
  // A file written by other means than WriteOrderFile (the SEPA output).
  void IncExportFileCount() { ++fExportFileCount; }
  // The number of files the running send is to write: it succeeds only
  // when every one of them was written.
  void ExpectExportFiles(int32_t ACount) { fExpectedFileCount = ACount; }
  // A file the running send created by other means than WriteOrderFile
  // (the SEPA output): taken back when the send fails after all, so that
  // a failed send leaves no file of its order behind.
  void FilePublished(const UnicodeString& AFileName);
  // What a send says of a file it wrote (a box in visible mode, else a
  // line of ErrorMessage_NV), and what is to run after it: during a send
  // both wait until every file of the order is written, and are dropped
  // when the send fails. Outside a send they happen at once.
  void NoteFileWritten(const UnicodeString& ACaption, const UnicodeString& AText);
  void AfterAllWritten(std::function<void()> AAction);

  // --- helpers of the flows and of descendants
  bool IsRunVisual();
  UnicodeString ExtraProperty(const UnicodeString& AName);
  static UnicodeString ExtractFolder(const UnicodeString& AFileName);
  UnicodeString GetImportPath();
  UnicodeString GetExportPath();
  UnicodeString GetImportFileExt();
  UnicodeString GetRunBeforeImport();
  UnicodeString GetRunAfterExport();
  bool GetTrimZeros();
  bool CheckImportFolder(const UnicodeString& APath);
  bool CheckImportFile(const UnicodeString& AFileName);
  TZvStatementText LoadStatementFile(const UnicodeString& AFileName);
  bool ConfirmOverwrite(const UnicodeString& AFileName);
  TBytes EncodeOrderContent(const UnicodeString& AContent);
  // Whole or not at all; an existing file is replaced only with AReplace
  // (the user agreed), otherwise EZvHBDFileExists (uHBDFiles) is raised.
  void WriteBytesToFile(const UnicodeString& AFileName, const TBytes& ABytes, bool AReplace = false);
  void SaveOrderContent(const UnicodeString& AFileName, const UnicodeString& AContent, bool AReplace = false);
  // The one entry through which a concrete driver writes an order file.
  void WriteOrderFile(const UnicodeString& AFileName, const UnicodeString& AContent);
  // The same for a name chosen from a sequence: when another run takes the
  // name before the file is published, ANextName is asked again and the
  // content made anew for the name it gives.
  using TNameSource = std::function<UnicodeString()>;
  using TContentOf = std::function<UnicodeString(const UnicodeString& AFileName)>;
  void WriteOrderFile(const TNameSource& ANextName, const TContentOf& AContentOf);
  // A file written by other means than WriteOrderFile under a name the
  // running send chose free (the day's next number), which another run
  // may take before the file is published: the source gives the next free
  // name then, or none where no number is left. Without a source (a name
  // the host or the user gave) no other name serves.
  void SetFreeNameSource(TNameSource ASource) { fFreeNameSource = std::move(ASource); }
  UnicodeString NextFreeName() { return fFreeNameSource ? fFreeNameSource() : UnicodeString(); }

  // Reporting: a box in visible mode (caption: the driver's name), else the
  // text goes to ErrorMessage_NV and Result_State becomes "N".
  void Report(const UnicodeString& AText, TZvHBDBoxType AType);
  void SetResultFailed();

  // The file picking of the visible mode: caption, folder, mask (masks
  // separated by ";"), the text of each listed file's second column (may
  // be empty: no such column) and the settings list in which the dialog
  // keeps its place; answers the chosen file's path or empty for cancel.
  // The module's user-interface start installs the file selection dialog;
  // without a picker the visible mode has no dialog to offer.
  using TFileDescription = std::function<UnicodeString(const UnicodeString& AFileName)>;
  using TFilePicker = std::function<UnicodeString(const UnicodeString& ACaption, const UnicodeString& AFolder,
                                                  const UnicodeString& AMask, const TFileDescription& ADescribe,
                                                  TZvParameters* ASettings)>;
  static void SetFilePicker(TFilePicker APicker);
  static const TFilePicker& FilePicker();
  // The second column of the file list: "Ze dne: " and the file's date
  // (empty for a file that cannot be read).
  static UnicodeString GetFileDescription(const UnicodeString& AFileName);

 protected:
  virtual bool IsLocalPayment(TZvHBDPaymentOrderRow& ARow);
  virtual bool IsSEPACountryPayment(TZvHBDPaymentOrderRow& ARow);
  virtual bool IsEURPayment(TZvHBDPaymentOrderRow& ARow);
  // Raises EAbort for a failure it has reported itself: the receive then
  // fails without a further message.
  virtual void ParseBankStatement(StringView AContent, TZvHBDBankStatement& AStatement) = 0;
  // The statement file's content, which may be read later
  // (TZvStatementText::IsDeferred): a parser that reads it in pieces
  // decodes each where it reads it. By default it is viewed whole.
  virtual void ParseStatementText(const TZvStatementText& AContent, TZvHBDBankStatement& AStatement) {
    ParseBankStatement(AContent.View(), AStatement);
  }
  virtual void ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) = 0;
  virtual bool BeforeImport();
  virtual void AfterExport(const UnicodeString& AFileName);
  virtual bool CheckPaymentOrder(TZvHBDPaymentOrder& AOrder) { return true; }
  // Whether the order files are written from the rows of the order's
  // document too (not only from the order's rows), which must then stay
  // in the document.
  virtual bool WritesFromOrderDocumentRows() { return true; }
  virtual void FillSupportedUserFields(TZRLStringList& AFields) {}
  virtual bool SignPaymentOrder(const UnicodeString& AFileName, const UnicodeString& AContent, UnicodeString& AMessage);
  virtual void SolvePaymentOrderSaveFailureWRTSignature(const UnicodeString& AFileName);

  void ShowBox(const UnicodeString& ACaption, const UnicodeString& AText, TZvHBDBoxType AType);

 private:
  // Whether the document's root is a payment order's; else refused with
  // the reason.
  bool IsPaymentOrderDocument(const IRef<IZvXMLDOMDocument>& AXML);
  // The send flow once the order is read.
  bool SendOrder(TZvHBDPaymentOrder& AOrder);
  // The end of a send: on success the notes and the after-export
  // programs, on failure the files it created removed again.
  void EndSend(bool ASucceeded);
  bool ZipStep(UnicodeString& AStatementFromArchive);
  // The receive flow: ReadBankStatement around it removes what the archive
  // step unpacked when it fails.
  bool ReadStatementFlow(std::unique_ptr<TZvHBDBankStatement>& AStatement);
  // One try of WriteOrderFile: true when the name was taken meanwhile and
  // the caller is to try the next one.
  bool WriteOneOrderFile(const UnicodeString& AFileName, const UnicodeString& AContent, bool AReplace,
                         bool ARetryTaken);
  UnicodeString PickFile(const UnicodeString& ACaption, const UnicodeString& AFolder, const UnicodeString& AMask);

  std::unique_ptr<TZvHBDStatementAnswer> fReceivedData;
  THBDParamsPtr fParams;
  int32_t fExportFileCount = 0;
  int32_t fExpectedFileCount = 0;
  TNameSource fFreeNameSource;
  std::unique_ptr<TZRLStringList> fPaymentOrderSupportedUFs;
  THBDParamsPtr fExtraParameters;
  UnicodeString fArchiveCamtFile;
  std::vector<UnicodeString> fExtractedFiles;  // by the running receive
  // Of the running send: the files it created, its notes and its
  // after-export actions (see NoteFileWritten).
  bool fSending = false;
  std::vector<UnicodeString> fPublishedFiles;
  std::vector<std::pair<UnicodeString, UnicodeString>> fWrittenNotes;
  std::vector<std::function<void()>> fAfterAllWritten;
};

// Runs AWork, which lets go of what a send holds and no longer needs, on a
// kept thread while the caller goes on; the next send, the end of a driver
// and the module's unload wait for it, and the last holder of what AWork
// holds lets it go there. Where the process may use one processor only, or
// no thread is to be had, it runs at once.
void HBDLetGoLater(std::function<void()> AWork) noexcept;
// Whether HBDLetGoLater may leave its work to another thread: where not, a
// send lets go of what it holds where it always did.
bool HBDCanLetGoLater();
// Waits until what HBDLetGoLater left to its threads is let go.
void HBDWaitLetGo();
// While one is alive, what HBDLetGoLater is given waits, and goes to its
// thread when the last one ends (HBDWaitLetGo lets it go at once).
class THBDLetGoAtEnd {
 public:
  THBDLetGoAtEnd();
  ~THBDLetGoAtEnd();
  THBDLetGoAtEnd(const THBDLetGoAtEnd&) = delete;
  THBDLetGoAtEnd& operator=(const THBDLetGoAtEnd&) = delete;
};

// The module's one driver object, created by the driver unit's
// initialization and freed by its finalization.
TZvHBDDriver* ZvHBDDriver();
void ZvSetHBDDriver(std::unique_ptr<TZvHBDDriver> ADriver);
