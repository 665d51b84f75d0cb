// The report printer's settings: the paper sizes with their driver codes,
// dimensions and display texts, the bridge between a report job and the
// printer driver's device mode (TPrinterSettings reads the driver's
// capabilities and defaults and writes the report's choices back), the
// report's stored copy of its printing choices (TQRPrinterSettings), the
// default-printer check and ResetDriver. Rules: docs/contracts/printing.md.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Classes.h"
#include "Metafile.h"
#include "Printers.h"
#include "SyncObjs.h"
#include "ThreadSafety.h"
#include "uZCLScrollBox.h"

class TThreadPrinter;

enum class TQRPaperSize : uint8_t {
  Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4, A4Small, A5, B4, B5, Folio,
  Quarto, qr10X14, qr11X17, Note, Env9, Env10, Env11, Env12, Env14, CSheet, DSheet, ESheet, EnvDL, EnvC5, EnvC3,
  EnvC4, EnvC6, EnvC65, EnvB4, EnvB5, EnvB6, EnvItaly, EnvMonarch, EnvPersonal, FanfoldUSStd, FanfoldGerStd,
  FanfoldGerLegal, B4ISO, PostcardJap, qr9X11, qr10X11, qr15X11, EnvInvite, Reserved1, Reserved2, LetterExtra,
  LegalExtra, TabloidExtra, A4Extra, LetterTrans, A4Trans, LetterExtraTrans, SuperASuperAA4, SuperBSuperBA3,
  LetterPlus, A4Plus, A5Trans, B5Trans, A3Extra, A5Extra, B5Extra, A2, A3Trans, A3ExtraTrans, Custom
};
constexpr int QRPaperSizeCount = 70;

struct TQRPaperInfo {
  int16_t Code;      // dmPaperSize
  double Width;      // millimetres, portrait (0: from the settings)
  double Length;
  const char16_t* Text;
};
const TQRPaperInfo& QRPaperInfo(TQRPaperSize ASize);
// The display text of a paper size.
UnicodeString QRPaperSizeText(TQRPaperSize ASize);

enum class TQRBin : uint8_t {
  First, Upper, Lower, Middle, Manual, Envelope, EnvManual, Auto, Tractor, SmallFormat, LargeFormat, LargeCapacity,
  Cassette, Last
};

// One flag for each size from Letter to Custom.
using TPaperSizesSupported = std::array<bool, 69>;

// Sender, Cancel, DevMode (the locked DEVMODEW).
using TQRPrinterSettingsEvent = std::function<void(TObject*, bool&, void*)>;

constexpr int QRDefaultMemoryLimit = 50331648;

class TPrinterSettings : public TObject {
 public:
  TPrinterSettings() = default;
  TPrinterSettings(const TPrinterSettings&) = delete;
  TPrinterSettings& operator=(const TPrinterSettings&) = delete;

  // Binds the printer and reads its driver (ZvError "Nepodařilo se načíst
  // nastavení tiskárny, ..." with the reason when that fails).
  void SetPrinter(TThreadPrinter* AValue);
  TThreadPrinter* Printer() const { return FPrinter; }
  // Reads the driver's device mode into the settings (five attempts).
  void GetPrinterSettings();
  // Writes the settings into the device mode and hands it to the printer.
  void ApplySettings();
  HDC GetPrinterHandle();

  bool Supported(uint32_t AField);
  void SetField(uint32_t AField);
  // The device mode held between GetPrinterSettings and the end of
  // ApplySettings (nil otherwise, or when its block is gone).
  DEVMODEW* DevMode();

  bool PaperSizeSupported(TQRPaperSize ASize) const;
  int GetPaperWidth() const;
  int GetPaperLength() const;

  const UnicodeString& Device() const { return FDevice; }
  const UnicodeString& Driver() const { return FDriver; }
  const UnicodeString& Port() const { return FPort; }
  int LeftOffset() const { return FLeftOffset; }
  int TopOffset() const { return FTopOffset; }
  int PixelsPerX() const { return FPixelsPerX; }
  int PixelsPerY() const { return FPixelsPerY; }
  TQRPrinterSettingsEvent OnGetPrinterSettings, OnApplyPrinterSettings;

  int Copies() const { return FCopies; }
  void SetCopies(int AValue) { FCopies = AValue; }
  bool Duplex() const { return FDuplex; }
  void SetDuplex(bool AValue);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation AValue);
  bool PrintMetafile() const { return FPrintMetafile; }
  void SetPrintMetafile(bool AValue) { FPrintMetafile = AValue; }
  bool UseStandardprinter() const { return FUseStandardPrinter; }
  void SetUseStandardprinter(bool AValue) { FUseStandardPrinter = AValue; }
  bool UseExtendedDuplex() const { return FUseExtendedDuplex; }
  void SetUseExtendedDuplex(bool AValue) { FUseExtendedDuplex = AValue; }
  bool UseCustomPaperCode() const { return FUseCustomPaperCode; }
  void SetUseCustomPaperCode(bool AValue) { FUseCustomPaperCode = AValue; }
  int ExtendedDuplex() const { return FExtendedDuplex; }
  void SetExtendedDuplex(int AValue) { FExtendedDuplex = AValue; }
  int CustomPaperCode() const { return FCustomPaperCode; }
  void SetCustomPaperCode(int AValue) { FCustomPaperCode = AValue; }
  int PaperLength() const { return FPaperLength; }
  void SetPaperLength(int AValue) { FPaperLength = AValue; }
  int PaperWidth() const { return FPaperWidth; }
  void SetPaperWidth(int AValue) { FPaperWidth = AValue; }
  TQRPaperSize PaperSize() const { return FPaperSize; }
  void SetPaperSize(TQRPaperSize AValue);
  int MemoryLimit() const { return FmemoryLimit; }
  void SetMemoryLimit(int AValue) { FmemoryLimit = AValue; }
  int PrintQuality() const { return FPrintQuality; }
  void SetPrintQuality(int AValue) { FPrintQuality = AValue; }
  int Collate() const { return FCollate; }
  void SetCollate(int AValue) { FCollate = AValue; }
  int ColorOption() const { return FColorOption; }
  void SetColorOption(int AValue) { FColorOption = AValue; }
  const UnicodeString& Title() const { return FTitle; }
  void SetTitle(const UnicodeString& AValue) { FTitle = AValue; }
  uint16_t PaperSource() const { return fPaperSource; }
  void SetPaperSource(uint16_t AValue);

 private:
  bool GPrinter();
  void GPixelsPer();
  void GCopies();
  void GBin();
  void GDuplex();
  void GOffset();
  void GPaperSize();
  void GPaperDim();
  void GPaperSizes();
  void ReadNames();
  int ToTenths(int APixels, int APerInch) const;

  UnicodeString FDevice, FDriver, FPort;
  HGLOBAL DeviceMode = 0;
  bool fHeld = false;
  int FCopies = 1;
  bool FDuplex = false;
  bool FPrintMetafile = false;
  bool FUseStandardPrinter = false;
  bool FUseExtendedDuplex = false;
  int FExtendedDuplex = 0;
  int FPrintQuality = 0;
  int FCollate = 0;
  int FColorOption = 0;
  int FmemoryLimit = QRDefaultMemoryLimit;
  bool FUseCustomPaperCode = false;
  int FCustomPaperCode = 0;
  TPrinterOrientation FOrientation = poPortrait;
  TQRPaperSize FPaperSize = TQRPaperSize::A4;
  TPaperSizesSupported FPaperSizes{};
  int FPaperWidth = 0, FPaperLength = 0;
  int FPixelsPerX = 0, FPixelsPerY = 0;
  int FTopOffset = 0, FLeftOffset = 0;
  TThreadPrinter* FPrinter = nullptr;
  UnicodeString FTitle;
  uint16_t fPaperSource = 0;
  DWORD fLastError = 0;
};

class TQRPrinterSettings : public TPersistent {
 public:
  TQRPrinterSettings();
  int Copies = 1;
  bool Duplex = false;
  TPrinterOrientation Orientation = poPortrait;
  TQRBin OutputBin = TQRBin::Auto;
  TQRPaperSize PaperSize = TQRPaperSize::A4;
  int PrinterIndex = -1;
  UnicodeString Title;
  int FirstPage = 0, LastPage = 0;
  bool PrintMetafile = false;
  bool UseStandardprinter = false;
  bool UseExtendedDuplex = false;
  int ExtendedDuplex = 0;
  int MemoryLimit = QRDefaultMemoryLimit;
  int PrintQuality = 0;
  int Collate = 0;
  int ColorOption = 0;
  bool UseCustomBinCode = false;
  int CustomBinCode = 0;
  bool UseCustomPaperCode = false;
  int CustomPaperCode = 0;
  uint16_t PaperSource() const { return fPaperSource; }

 private:
  uint16_t fPaperSource = 7;
};

// The system's default printer must be one of the printer's: ZvError
// (code 0, severity 2) otherwise.
void iZvCheckDefaultPrinter(TPrinter* APrinter);
// The check with its three texts: no default set, the default not found
// ("%s": the name in quotes, "%s": the search method), no printer at all.
struct TZvDefaultPrinterTexts {
  const char16_t* NoDefault;
  const char16_t* NotFound;
  const char16_t* NoPrinter;
  const char16_t* LogName;
};
void ZvCheckDefaultPrinterOf(TPrinter* APrinter, const TZvDefaultPrinterTexts& ATexts);
// Selects the printer's device again without a device mode, so it takes
// the driver's defaults when it next needs one.
void ResetDriver(TThreadPrinter* APrinter);

// ---------------------------------------------------------------------------
// The report printer, its page stream and saved-report file, the export
// filter base and the page outline. Rules: docs/contracts/printing.md,
// "The report printer" and "The saved-report file".

class TFont;
class TMetafile;
class TMetafileCanvas;
class TControl;
class TWinControl;
class TCustomForm;
class TZvComponentHolder;
class TZvReportErrorLogList;
class TZCLTreeView;
class TTreeNode;
class TQRPrinter;
class TQRExportFilter;
class TCanvas;

ZRL_DECLARE_EXCEPTION(EQRError, Exception);

// Writes the file whole through AWrite: beside its place, then renamed over
// it. A failure leaves the file that was there and nothing beside it, and
// raises EQRError of AFailure followed by the system's reason in Czech.
void QRWriteWholeFile(const UnicodeString& AFileName, const UnicodeString& AFailure,
                      const std::function<void(TStream&)>& AWrite);

// Messages between the report printer and its windows.
enum : uint32_t {
  WM_QR_PROGRESS = 1024,       // posted to the client; wParam the percent
  WM_QR_PAGEAVAILABLE = 1025,  // posted to the client; wParam the finished pages
  WM_QR_PRINT = 1026,          // posted to the master
  WM_QR_CLOSEPREVIEW = 1028,   // sent to the master; lParam the printer
};

// The nearest integer, a tie going to the even one (report geometry).
int QRRound(double AValue);

// Pixels per inch of report fonts; the export factor is this / 254.
extern int QRFontPixelsPerInch;

// The client's setting that pages are made without a printer.
bool QRPreviewWithoutPrinter();

// The calling thread's mark that the pages to print come from a saved
// report (Load sets it; the report engine reads and clears it).
void SetPrintMetafileFromPreview(bool AValue);
bool GetPrintMetafileFromPreview();

enum class TQRUnit : uint8_t { MM, Inches, Pixels, Characters, Native };

// What the printer reads of the report it serves.
class IQRPrinterReport {
 public:
  virtual ~IQRPrinterReport() = default;
  virtual bool QRExporting() const = 0;
  virtual bool QRUseStandardprinter() const = 0;
  virtual int QRMemoryLimit() const = 0;
  // The report page's units and its width and length in them.
  virtual TQRUnit QRPageUnits() const = 0;
  virtual void SetQRPageUnits(TQRUnit AUnits) = 0;
  virtual double QRPageWidth() const = 0;
  virtual double QRPageLength() const = 0;
};

// A stream that keeps its content in memory up to a limit and then in a
// temporary file of its own; every operation holds its lock.
class TQRStream : public TStream {
 public:
  explicit TQRStream(int pMemoryLimit);
  // Over an existing file, read only; the file is never deleted.
  static TQRStream* CreateFromFile(const UnicodeString& AFilename);
  ~TQRStream() override;
  TQRStream(const TQRStream&) = delete;
  TQRStream& operator=(const TQRStream&) = delete;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override;
  void LockStream();
  void UnlockStream();
  // The whole content from position 0, in chunks of 10,240 bytes.
  void SaveToStream(TStream& AStream);
  bool InMemory() const;
  // The temporary file once the content moved there.
  UnicodeString Filename() const;

 private:
  TQRStream() = default;
  // Guards the position and content of both streams and the move to the temporary file: the printing thread writes
  // pages while a preview reads them; LockStream holds it across a caller's seek-and-read.
  TCriticalSection* FLock = nullptr;
  TStream* MemoryStream ZV_GUARDED_BY(FLock) = nullptr;
  UnicodeString FFilename ZV_GUARDED_BY(FLock);
  TStream* FileStream ZV_GUARDED_BY(FLock) = nullptr;
  bool FInMemory ZV_GUARDED_BY(FLock) = true;
  int FMemoryLimit = 0;
};

// A new file "QRP..." made exclusively (mode 0600) in the user's own
// folder (mode 0700) under the temporary folder; EQRError when it cannot be.
UnicodeString QRTempFilename();

// The adaptive splay-tree code of one page: bytes in, bits out (the first
// bit of a byte is its lowest).
class TQRCompress : public TObject {
 public:
  TQRCompress(TStream* aStream, bool CompressData);
  // Compressing: writes what is left (Finish); expanding: gives back to
  // the stream what was read ahead.
  ~TQRCompress() override;
  TQRCompress(const TQRCompress&) = delete;
  TQRCompress& operator=(const TQRCompress&) = delete;
  void Compress(uint8_t Plain);
  // False when the stream ends before the byte's code.
  bool Expand(uint8_t& Expanded);
  // Writes the partly filled last byte and everything held back (raises
  // what the stream raises); the destructor does it otherwise.
  void Finish();

 private:
  void Splay(int APlain);
  // Bytes pass through a small buffer, not one stream call each.
  static constexpr int kBufferSize = 4096;
  uint8_t fBuffer[kBufferSize];
  int fBufLen = 0, fBufPos = 0;
  bool fFinished = false;
  uint8_t BitPos = 0;
  bool CompressFlag;
  uint16_t InByte = 0;
  uint16_t Left[256];
  uint16_t Right[256];
  uint16_t OutByte = 0;
  TStream* Stream;
  uint8_t Up[513];
};

class TQROutlineTreeNodes;

// One outline entry.
struct TQROutlineNode {
  UnicodeString Caption;
  int Level = 0;
  TRect Rect;
  int Page = 0;
  TTreeNode* TreeNode = nullptr;
  void SaveToStream(TStream& AStream) const;
};

// The nodes of a tree view as the outline fills them.
class TQROutlineTreeNodes {
 public:
  virtual ~TQROutlineTreeNodes() = default;
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual int Count() const = 0;
  // In tree order.
  virtual TTreeNode* Item(int AIndex) const = 0;
  virtual int Level(TTreeNode* ANode) const = 0;
  // At the end of ASibling's level (nil: of the top level).
  virtual TTreeNode* Add(TTreeNode* ASibling, const UnicodeString& ACaption) = 0;
  virtual TTreeNode* AddChild(TTreeNode* AParent, const UnicodeString& ACaption) = 0;
};

class TQROutline : public TObject {
 public:
  static constexpr int MaxLevel = 31;
  TQROutline() = default;
  ~TQROutline() override { Clear(); }
  void Clear();
  // Levels outside 0 .. 31 are taken as the nearest of them.
  void AddNode(const UnicodeString& ACaption, int ALevel, const TRect& ARect, int APage);
  void SetTreeNodes(TQROutlineTreeNodes* Value);
  TQROutlineTreeNodes* TreeNodes() const { return FTreeNodes; }
  void FindPosition(TTreeNode* ATreeNode, TRect& ARect, int& APage) const;
  void SaveToStream(TStream& AStream) const;
  // EQRError "Invalid outline" for a form that does not fit its bytes.
  void LoadFromStream(TStream& AStream);
  int Count() const { return static_cast<int>(NodeList.size()); }
  const TQROutlineNode& Node(int AIndex) const { return NodeList[AIndex]; }

 private:
  void UpdateTreeNodes();
  std::vector<TQROutlineNode> NodeList;
  TQROutlineTreeNodes* FTreeNodes = nullptr;
};

// How the outline of a printer reaches a tree view's nodes (the tree view
// unit installs it; without it SetOutline only keeps the view).
using TQROutlineNodesOf = TQROutlineTreeNodes* (*)(TZCLTreeView*);
void QRSetOutlineNodesOf(TQROutlineNodesOf AFunc);
TQROutlineNodesOf QROutlineNodesOf();

// A page metafile; with fine printing it replays text with the spacing of
// the target's font, kerning pairs included.
class TZvMetaFile : public TMetafile {
 public:
  TZvMetaFile() = default;
  // One enhanced metafile as long as its header says (EQRError "Invalid
  // report file" when that is not there).
  void LoadFromStream(TStream& AStream) override;
  void Draw(TCanvas& ACanvas, const TRect& ARect);
  bool FinePrinting() const { return fFinePrinting; }
  void SetFinePrinting(bool AValue) { fFinePrinting = AValue; }
  // The records with every text's spacing corrected.
  std::vector<uint8_t> FineBytes() const;

 private:
  bool fFinePrinting = false;
};

// True when more than 108 bytes remain and they start an enhanced
// metafile header; the position is kept.
bool TestEMF_Correct(TStream& AStream);
// The spacing of the text in the font: each character but the last gets
// its own width plus the kerning of its pair with the next one. Nothing
// changes for a font without pairs.
void CorrectPDY(const TFont& AFont, StringView AText, int32_t* Dx);
// A text record's spacing corrected for the font selected when it plays;
// other records and text records whose arrays do not fit stay as they are.
void ZvEnhMetaFileProc(uint8_t* ARecord, uint32_t ASize, const TFont& AFont);

// 124 or 128.
int QRPHeaderSize(TStream* AStream);
int GetFileHeaderSize(TStream* AStream);
// Turns a 124-byte header into the 128-byte layout.
void FixupFileHeader(TStream* AStream, uint8_t* AHeader);

// The stored pages of a job: a header and chained page records.
class TQRPageList : public TObject {
 public:
  TQRPageList();
  ~TQRPageList() override;
  TQRPageList(const TQRPageList&) = delete;
  TQRPageList& operator=(const TQRPageList&) = delete;

  void AddPage(TMetafile* aMetafile);
  // A new page the caller owns; nil outside 1 .. PageCount.
  TMetafile* GetPage(int PageNumber);
  void AddOutline(int Level, const UnicodeString& Caption, const TRect& Target, int PageNumber);
  void Finish(TQRPrinter* AQRPrinter);
  // EQRError "Uložené stránky sestavy jsou poškozené." for a damaged file,
  // "Soubor sestavy nelze otevřít: " and the reason for one that cannot be
  // read (the list then holds no stream and no pages).
  void LoadFromFile(const UnicodeString& Filename, TQRPrinter* AQRPrinter);
  void SaveToFile(const UnicodeString& Filename);
  void Clear() { FPageCount = 0; }
  void LockList();
  void UnlockList();

  bool Compression() const { return FCompression; }
  void SetCompression(bool AValue) { FCompression = AValue; }
  int PageCount() const { return FPageCount; }
  TQRStream* Stream() const { return FStream; }
  // The list frees a stream it still holds when it goes or opens a file.
  void SetStream(TQRStream* AValue) { FStream = AValue; }
  TQROutline* QROutline() const { return FQROutline; }
  void WriteFileHeader(TQRPrinter* AQRPrinter);
  void ReadFileHeader(TQRPrinter* AQRPrinter);

 private:
  void SeekToPage(int APage);
  void SavePreInfo(int APage, int64_t& ARecordStart, int64_t& ANextAt);
  void SavePostInfo(int64_t ARecordStart, int64_t ANextAt);
  // Reads and checks one record, the stream left at the next one.
  TMetafile* ReadPage(int PageNumber);
  // Guards the page records: pages are added by the printing thread while a preview on the main thread reads them;
  // LockList holds it across a caller's several steps. The stream is set and its header written before and after
  // the printing thread runs, and it has a lock of its own. The outline is not under it: the printing
  // thread adds its nodes straight into the preview's tree, which no lock here can make safe.
  TCriticalSection* FLock;
  TQRCompress* aCompressor = nullptr;
  bool FCompression = false;
  // Read without the lock by GetPage's range check.
  std::atomic<int> FPageCount{0};
  TQRStream* FStream = nullptr;
  TQROutline* FQROutline;
};

enum TQRPrinterDestination { qrdMetafile, qrdPrinter };
enum TQRPrinterStatus { mpReady, mpBusy, mpFinished };
// Stored settings may hold other values: those fail an assertion.
enum TZvPrintPlacementKind : uint8_t { ppkStretch, ppkPlace };
enum TZvVerticalPrintPosition : uint8_t { vppTop, vppMiddle, vppBottom };
enum TZvHorizontalPrintPosition : uint8_t { hppLeft, hppMiddle, hppRight };

class THyperlink : public TObject {
 public:
  THyperlink(const TRect& AArea, const UnicodeString& ALink) : Area(AArea), Link(ALink) {}
  TRect Area;
  UnicodeString Link;
};

using TQRAfterPrintEvent = std::function<void(TObject*)>;
using TQRAfterPreviewEvent = std::function<void(TObject*)>;
using TQRExportToFilterEvent = std::function<void(TQRExportFilter*)>;
using TQRAfterPrintSetupEvent = std::function<void(TQRPrinter*)>;
using TQRNotifyEvent = std::function<void(TObject*)>;

class TQRPrinter : public TPersistent {
 public:
  explicit TQRPrinter(TObject* AParentReport);
  ~TQRPrinter() override;
  TQRPrinter(const TQRPrinter&) = delete;
  TQRPrinter& operator=(const TQRPrinter&) = delete;
  void Cleanup();

  // Canvas units from tenths of a millimetre.
  int XPos(double Value) const;
  int YPos(double Value) const;
  int XSize(double Value) const;
  int YSize(double Value) const;
  int XPos1(double Value) const;
  int YPos1(double Value) const;
  double XFactor() const;
  double YFactor() const { return XFactor(); }
  int PaperWidthValue() const;
  int PaperLengthValue() const;
  bool ReportPageDiffers() const;

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void AbortDoc();
  void Cancel() { FCancelled = true; }
  TMetafile* GetPage(int Value);
  void SetPageNumber(int Value);
  void AddHyperlink(const TRect& ARect, const UnicodeString& AHyperlink);
  void FreeHyperlinks();
  // The links of the page being generated (nil between pages).
  const std::vector<std::unique_ptr<THyperlink>>* Hyperlinks() const { return FHyperlinks.get(); }
  // The links of a finished page of this job, kept in memory beside its
  // pages (a saved report carries none).
  std::vector<std::pair<TRect, UnicodeString>> PageHyperlinks(int APage) const;
  void AddOutline(int Level, const UnicodeString& Caption, const TRect& Target);
  void SetAvailablePages(int Value);
  void SetProgress(int Value);

  void Preview();
  void PreviewModal();
  void ExportToFilter(TQRExportFilter* aFilter);
  void SetShowingPreview(bool Value);
  void ClosePreview(TWinControl* Control);
  void SetOutline(TZCLTreeView* Value);

  void Print();
  void PrintMetafileDirect(const UnicodeString& filename, int frompage, int topage);
  void Save(const UnicodeString& Filename);
  void Load(const UnicodeString& Filename);
  void PrinterSetup(bool ASimple, bool& AExecute, TCustomForm* AParentForm);
  void UpdatePort();
  void SetPrinterIndex(int Value);
  // Where Print draws a page on the sheet, in printer pixels.
  TRect PrintTargetRect();

  TThreadPrinter* GetWinPrinter() const { return aPrinter; }
  TMetafile* GetMetafile() const { return FMetafile; }
  // The canvas of the page being generated (nil between pages).
  TMetafileCanvas* Canvas() const { return FCanvas; }
  TObject* ParentReport() const { return FParentReport; }
  TPrinterSettings* PrinterSettings() const { return aPrinterSettings; }
  TQRPageList* PageList() const { return FPageList; }
  TMetafile* Page() const { return FPage; }
  TZvReportErrorLogList* ReportErrorLogList() const { return fReportErrorLogList; }
  TZvReportErrorLogList* ReportDataProtectionErrorLogLost() const { return fReportDataProtectionErrorLogLost; }
  TWinControl* Client() const;
  void SetClient(TWinControl* AValue);
  TWinControl* Master() const { return FMaster; }
  void SetMaster(TWinControl* AValue) { FMaster = AValue; }
  TComponent* MainReport() const { return FMainReport; }
  void SetMainReport(TComponent* AValue) { FMainReport = AValue; }
  TZCLTreeView* Outline() const { return FOutlineControl; }
  TWinControl* PreviewControl() const { return FPreviewControl; }
  void SetPreviewControl(TWinControl* AValue) { FPreviewControl = AValue; }

  int AvailablePages() const { return FAvailablePages; }
  bool Cancelled() const { return FCancelled; }
  TQRPrinterDestination Destination() const { return FDestination; }
  void SetDestination(TQRPrinterDestination AValue) { FDestination = AValue; }
  int FirstPage() const { return FFirstPage; }
  void SetFirstPage(int AValue) { FFirstPage = AValue; }
  int LastPage() const { return FLastpage; }
  void SetLastPage(int AValue) { FLastpage = AValue; }
  int LeftWaste() const;
  int TopWaste() const;
  int PageCount() const { return FPageCount; }
  int PageNumber() const { return FPageNumber; }
  bool PrinterOK() const { return FPrinterOK; }
  int Progress() const { return FProgress; }
  int MasterProgressStart() const { return FMasterProgressStart; }
  void SetMasterProgressStart(int AValue) { FMasterProgressStart = AValue; }
  int MasterProgressEnd() const { return FMasterProgressEnd; }
  void SetMasterProgressEnd(int AValue) { FMasterProgressEnd = AValue; }
  bool ShowingPreview() const { return FShowingPreview; }
  TQRPrinterStatus Status() const { return FStatus; }
  const UnicodeString& Title() const { return FTitle; }
  void SetTitle(const UnicodeString& AValue) { FTitle = AValue; }
  bool ReportLoaded() const { return FReportLoaded; }
  void SetReportLoaded(bool AValue) { FReportLoaded = AValue; }
  bool AllowProcessMessages = true;
  bool EmulateCopies = false;
  TZvPrintPlacementKind PrintPlacementKind = ppkStretch;
  TZvVerticalPrintPosition VerticalPrintPosition = vppTop;
  TZvHorizontalPrintPosition HorizontalPrintPosition = hppLeft;
  bool JustPrintWithError = false;
  bool Compression() const;
  void SetCompression(bool AValue);
  int PrinterIndex() const;
  HDC PrinterHandle() const;
  // Under the printing lock.
  std::vector<UnicodeString> Printers() const;

  // Forwarded to the printer settings.
  int Copies() const { return aPrinterSettings->Copies(); }
  void SetCopies(int AValue) { aPrinterSettings->SetCopies(AValue); }
  bool Duplex() const { return aPrinterSettings->Duplex(); }
  void SetDuplex(bool AValue) { aPrinterSettings->SetDuplex(AValue); }
  TPrinterOrientation Orientation() const { return aPrinterSettings->Orientation(); }
  void SetOrientation(TPrinterOrientation AValue) { aPrinterSettings->SetOrientation(AValue); }
  int PaperLength() const { return aPrinterSettings->PaperLength(); }
  void SetPaperLength(int AValue) { aPrinterSettings->SetPaperLength(AValue); }
  int PaperWidth() const { return aPrinterSettings->PaperWidth(); }
  void SetPaperWidth(int AValue) { aPrinterSettings->SetPaperWidth(AValue); }
  TQRPaperSize PaperSize() const { return aPrinterSettings->PaperSize(); }
  void SetPaperSize(TQRPaperSize AValue) { aPrinterSettings->SetPaperSize(AValue); }
  bool PrintMetafile() const { return aPrinterSettings->PrintMetafile(); }
  void SetPrintMetafile(bool AValue) { aPrinterSettings->SetPrintMetafile(AValue); }
  bool UseStandardPrinter() const { return aPrinterSettings->UseStandardprinter(); }
  void SetUseStandardPrinter(bool AValue) { aPrinterSettings->SetUseStandardprinter(AValue); }
  bool UseExtendedDuplex() const { return aPrinterSettings->UseExtendedDuplex(); }
  void SetUseExtendedDuplex(bool AValue) { aPrinterSettings->SetUseExtendedDuplex(AValue); }
  bool UseCustomPaperCode() const { return aPrinterSettings->UseCustomPaperCode(); }
  void SetUseCustomPaperCode(bool AValue) { aPrinterSettings->SetUseCustomPaperCode(AValue); }
  int ExtendedDuplex() const { return aPrinterSettings->ExtendedDuplex(); }
  void SetExtendedDuplex(int AValue) { aPrinterSettings->SetExtendedDuplex(AValue); }
  int CustomPaperCode() const { return aPrinterSettings->CustomPaperCode(); }
  void SetCustomPaperCode(int AValue) { aPrinterSettings->SetCustomPaperCode(AValue); }
  int PrintQuality() const { return aPrinterSettings->PrintQuality(); }
  void SetPrintQuality(int AValue) { aPrinterSettings->SetPrintQuality(AValue); }
  int Collate() const { return aPrinterSettings->Collate(); }
  void SetCollate(int AValue) { aPrinterSettings->SetCollate(AValue); }
  int ColorOption() const { return aPrinterSettings->ColorOption(); }
  void SetColorOption(int AValue) { aPrinterSettings->SetColorOption(AValue); }
  uint16_t PaperSource() const { return aPrinterSettings->PaperSource(); }
  void SetPaperSource(uint16_t AValue) { aPrinterSettings->SetPaperSource(AValue); }
  TQRPrinterSettingsEvent& OnGetPrinterSettings() { return aPrinterSettings->OnGetPrinterSettings; }
  TQRPrinterSettingsEvent& OnApplyPrinterSettings() { return aPrinterSettings->OnApplyPrinterSettings; }

  TQRAfterPrintEvent AfterPrint;
  TQRAfterPreviewEvent AfterPreview;
  TQRExportToFilterEvent OnExportToFilter;
  TQRNotifyEvent OnPreview;
  TQRAfterPrintSetupEvent OnAfterPrintSetup;

 private:
  IQRPrinterReport* Report() const;
  bool Exporting() const;
  void CreateMetafileCanvas();
  bool PageInRange() const;
  void StartPrinterPage();
  void EndPrinterPage();
  // Draws the open printer page onto the printer's canvas.
  void FlushPrinterPage();
  void FreeCanvas();
  void FreeMetafile();
  void FinishMetafilePage(bool AKeep);
  void PrintPages();
  // The paper and orientation that the first stored page measures.
  void GuessPaper();

  TThreadPrinter* aPrinter = nullptr;
  TObject* FParentReport = nullptr;
  TQRStream* aStream = nullptr;
  int FAvailablePages = 0;
  // Set from the window thread while a background creation reads it.
  std::atomic<bool> FCancelled{false};
  TMetafileCanvas* FCanvas = nullptr;
  TQRPrinterDestination FDestination = qrdMetafile;
  int FFirstPage = 0, FLastpage = 0;
  int FLeftWaste = 0;
  std::unique_ptr<std::vector<std::unique_ptr<THyperlink>>> FHyperlinks;
  // Read by a preview while the job may still run on another thread.
  mutable TZvMutex FPageLinksLock;
  std::map<int, std::vector<std::pair<TRect, UnicodeString>>> FPageLinks ZV_GUARDED_BY(FPageLinksLock);
  TZvComponentHolder* FClientHolder = nullptr;
  TWinControl* FMaster = nullptr;
  TMetafile* FMetafile = nullptr;
  bool fPrinterPageOpen = false;
  TZCLTreeView* FOutlineControl = nullptr;
  TMetafile* FPage = nullptr;
  int FPageCount = 0;
  int FPageNumber = 0;
  bool FPrinterOK = false;
  int FProgress = 0;
  int FMasterProgressStart = 0, FMasterProgressEnd = 0;
  UnicodeString FTitle;
  TComponent* FMainReport = nullptr;
  TZvReportErrorLogList* fReportErrorLogList = nullptr;
  TZvReportErrorLogList* fReportDataProtectionErrorLogLost = nullptr;
  int FTopWaste = 0;
  bool FShowingPreview = false;
  TQRPrinterStatus FStatus = mpReady;
  TQRPageList* FPageList = nullptr;
  TWinControl* FPreviewControl = nullptr;
  bool FReportLoaded = false;
  TPrinterSettings* aPrinterSettings = nullptr;
};

enum TTextExportEncoding { teeUTF8, teeANSI };

// The base of export filters: it only knows whether an export runs.
class TQRExportFilter : public TObject {
 public:
  explicit TQRExportFilter(const UnicodeString& Filename);
  virtual UnicodeString GetDescription();
  virtual UnicodeString GetFileExtension();
  virtual UnicodeString GetName();
  virtual UnicodeString GetVendor();
  virtual bool GetStreaming();
  virtual void Start(int PaperWidth, int PaperHeight, TFont* Font);
  virtual void SetEncoding(TTextExportEncoding ATextExportEncoding);
  virtual void EndPage();
  virtual void Finish();
  virtual void NewPage();
  virtual void AcceptGraphic(double Xoff, double Yoff, TControl* GControl);
  virtual void AcceptFrame(const TRect& ARect, TPersistent* AFrame);
  virtual void AcceptRect(const TRect& ARect, TColor AColor);
  virtual void AcceptBand(TControl* aBand, double Xoff, double Yoff, double Expanded);
  virtual void TextOut(double X, double Y, TFont* Font, TColor BGColor, TAlignment Alignment, const UnicodeString& Text,
                       TControl* AControl);

  UnicodeString Description() { return GetDescription(); }
  UnicodeString FileExtension() { return GetFileExtension(); }
  UnicodeString Name() { return GetName(); }
  UnicodeString Vendor() { return GetVendor(); }
  bool Streaming() { return GetStreaming(); }
  bool Active() const { return FActive; }
  const UnicodeString& Filename() const { return FFilename; }
  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* AValue) { FOwner = AValue; }
  TQRPrinter* OriginalQRPrinter() const { return FOriginalQRPrinter; }
  void SetOriginalQRPrinter(TQRPrinter* AValue) { FOriginalQRPrinter = AValue; }
  TTextExportEncoding TextExportEncoding() const { return FTextExportEncoding; }

 protected:
  TQRPrinter* FOriginalQRPrinter = nullptr;
  bool FActive = false;
  UnicodeString FFilename;
  TComponent* FOwner = nullptr;
  TTextExportEncoding FTextExportEncoding = teeUTF8;
};

// ---------------------------------------------------------------------------
// The preview control: the printer's pages one at a time at a zoom, page
// turning with the wheel, the outline in a tree view, and the pages'
// hyperlinks. Rules: docs/contracts/reports.md, "The preview".

enum TQRZoomState { qrZoomToFit, qrZoomToWidth, qrZoomOther };
enum TQRHyperlinkEventType { heCursorMoveOver, heCursorMoveAway, heGoto, heGotoNewWindow };
using TQRPageAvailableEvent = std::function<void(TObject* Sender, int PageNum)>;
using TQRProgressUpdateEvent = std::function<void(TObject* Sender, int Progress)>;
using TQRPreviewHyperlinkEvent =
    std::function<void(TObject* Sender, TQRHyperlinkEventType EventType, const UnicodeString& Link, bool& Handled)>;
using TQRHyperlinkSourceMethod = std::function<void(TObject* Sender, const UnicodeString& Parameters)>;

struct TQRHyperlinkSourceRecord {
  UnicodeString Signature;
  TQRHyperlinkSourceMethod SourceMethod;
};
// The calling thread's sources (made empty on first use, gone with the
// thread), and one more at their end.
std::vector<TQRHyperlinkSourceRecord>& QRHyperlinkSources();
void QRRegisterHyperlinkSource(const UnicodeString& ASignature, const TQRHyperlinkSourceMethod& AMethod);

// The page stretched into ARect with a white face, a black frame and a
// shadow (the frame also without a page at design time).
void PaintPageToCanvas(TMetafile* AMetafile, TCanvas& ACanvas, const TRect& ARect, bool ADesigning);
// "EXT:" links go to the desktop, "INT:" links to the sources, others to
// the sources first. The desktop gets only http, https and mailto links.
void PerformHyperlink(TQRPrinter* APrinter, const UnicodeString& ALink);

class TQRPreviewImage : public TGraphicControl {
 public:
  explicit TQRPreviewImage(TComponent* AOwner);
  ~TQRPreviewImage() override;
  TQRPrinter* QRPrinter() const { return FQRPrinter; }
  void SetQRPrinter(TQRPrinter* AValue) { FQRPrinter = AValue; }
  int PageNumber() const { return FPageNumber; }
  void SetPageNumber(int Value);
  TMetafile* Metafile() const { return FMetafile; }
  int Zoom() const { return FZoom; }
  void SetZoom(int AValue) { FZoom = AValue; }
  TQRPreviewHyperlinkEvent OnHyperlink;
  bool ImageOK() const { return FMetafile != nullptr; }
  bool HyperlinksOK() const { return FHyperlinks != nullptr; }
  bool IsLink() const { return FIsLink; }
  const UnicodeString& LastLink() const { return FLastLink; }
  // The link under the point (the image's pixels at its zoom); "" for none.
  UnicodeString HyperlinkAt(int X, int Y);
  void SetIsLink(bool Value);
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::unique_ptr<std::vector<THyperlink>> FHyperlinks;
  TQRPrinter* FQRPrinter = nullptr;
  int FPageNumber = 1;
  TMetafile* FMetafile = nullptr;
  int FZoom = 100;
  bool FIsLink = false;
  UnicodeString FLastLink;
};

class TQRPreview : public TZCLScrollBox {
 public:
  explicit TQRPreview(TComponent* AOwner);
  ~TQRPreview() override;
  TQRPageAvailableEvent OnPageAvailable;
  TQRProgressUpdateEvent OnProgressUpdate;
  TQRPreviewHyperlinkEvent& OnHyperlink() { return FPreviewImage->OnHyperlink; }
  TQRPreviewImage* PreviewImage() const { return FPreviewImage; }
  int PageNumber() const { return FPageNumber; }
  void SetPageNumber(int Value);
  TQRPrinter* QRPrinter() const { return FQRPrinter; }
  void SetQRPrinter(TQRPrinter* Value);
  int Zoom() const { return FZoom; }
  void SetZoom(int Value);
  TQRZoomState ZoomState() const { return FZoomState; }
  TZCLTreeView* Outline() const { return FOutlineControl; }
  void SetOutline(TZCLTreeView* Value);
  void UpdateImage();
  void UpdateZoom();
  void ZoomToFit();
  void ZoomToWidth();
  void PreviewResize();
  void WndProc(TMessage& Message) override;

 protected:
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 private:
  void WheelDown();
  void WheelUp();
  TQRPreviewImage* FPreviewImage = nullptr;
  int FPageNumber = 1;
  TQRPrinter* FQRPrinter = nullptr;
  int FZoom = 100;
  TQRZoomState FZoomState = qrZoomOther;
  TZCLTreeView* FOutlineControl = nullptr;
};
