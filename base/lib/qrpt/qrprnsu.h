// The report's print dialog for the calling thread's printer object (not
// the application's global printer), so a report printed on a worker
// thread is set up on its own: a common-dialog base (show and close
// events, the help message, the modal run), a base that converts between
// the printer and the device-mode and device-names blocks, and the print
// dialog over our own print form (TQRPrintForm: printer, copies, collate,
// range, print to file), placed centred and a third down the screen.
#pragma once

#include <functional>

#include "Classes.h"
#include "Forms.h"
#include "Messages.h"
#include "WinSpool.h"

class TThreadPrinter;
class TComboBox;
class TEdit;
class TCheckBox;
class TRadioButton;
class TButton;

// The print dialog's record (our counterpart of the system's): flags,
// the two blocks, pages and copies.
enum : DWORD {
  PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8,
  PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_NOWARNING = 0x80, PD_SHOWHELP = 0x800,
  PD_ENABLEPRINTHOOK = 0x1000, PD_ENABLESETUPHOOK = 0x2000, PD_DISABLEPRINTTOFILE = 0x80000,
  PD_HIDEPRINTTOFILE = 0x100000
};
struct TZvPrintDlgRecord {
  DWORD Flags = 0;
  HGLOBAL hDevMode = 0;
  HGLOBAL hDevNames = 0;
  WORD nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
  HWND hwndOwner = 0;
};

// The registered message of dialog help ("commdlg_help").
UINT ZvCommonDialogHelpMessage();

class TQRCommonDialog : public TComponent {
 public:
  explicit TQRCommonDialog(TComponent* AOwner);
  bool Ctl3D = true;
  int HelpContext = 0;
  HWND Handle() const { return FHandle; }
  TZvNotifyEvent OnClose, OnShow;
  // The dialog window's messages: WM_INITDIALOG shows, WM_DESTROY closes,
  // WM_NCDESTROY forgets the window.
  virtual void WndProc(TMessage& AMessage);
  // The help message with a help context: handled (the help the
  // application has for the context is asked for).
  virtual bool MessageHook(TMessage& AMessage);
  // Runs the dialog function with the application's other windows
  // disabled; afterwards (also on failure) they are enabled again and the
  // window active before is active again.
  virtual bool TaskModalDialog(const std::function<bool(TZvPrintDlgRecord&)>& ADialogFunc, TZvPrintDlgRecord& AData);
  virtual bool Execute(TCustomForm* AParentForm) = 0;
  // The help contexts asked for (there is no help viewer here).
  std::vector<int> HelpRequests;

 protected:
  void DoShow() { OnShow(this); }
  void DoClose() { OnClose(this); }
  HWND FHandle = 0;

 private:
  friend class TQRPrintForm;
  friend bool ZvRunPrintForm(TQRCommonDialog*, TZvPrintDlgRecord&);
};

class TQRBasePrintDialog : public TQRCommonDialog {
 public:
  using TQRCommonDialog::TQRCommonDialog;
  TThreadPrinter* Printer = nullptr;
  // The printer's device mode and a new device-names block of its names
  // (0 without a device mode).
  void GetPrinter(HGLOBAL& ADeviceMode, HGLOBAL& ADeviceNames);
  // Selects the names of the block with the device mode on the printer;
  // the block is freed (also when the printer refuses).
  void SetPrinter(HGLOBAL ADeviceMode, HGLOBAL ADeviceNames);
  // A new block with a copy of the bytes; 0 for 0.
  static HGLOBAL CopyData(HGLOBAL AHandle);
};

enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
using TPrintDialogOptions = TSet<TPrintDialogOption>;
enum TPrintRange { prAllPages, prSelection, prPageNums };

class TQRPrintDialog : public TQRBasePrintDialog {
 public:
  using TQRBasePrintDialog::TQRBasePrintDialog;
  // Published in this order (the component streaming order).
  static const std::vector<const char*>& PublishedOrder();
  bool Duplex = false;
  int DuplexCode = 0;
  int OutputBin = 0;
  int PaperSize = 0;
  double Paperwidth = 0, Paperlength = 0;
  int Collate = 0;
  int Copies() const { return FCopies; }
  // Also the printer's number of copies.
  void SetCopies(int AValue);
  int FromPage = 0;
  int PrintQuality = 0;
  int ColorOption = 0;
  int MinPage = 0, MaxPage = 0;
  TPrintDialogOptions Options;
  bool PrintToFile = false;
  TPrintRange PrintRange = prAllPages;
  int ToPage = 0;
  int16_t Orientation = 1;
  DWORD dmFields() const { return FdmFields; }
  // Shows the print form; true after OK with the choice applied.
  bool Execute(TCustomForm* AParentForm) override;

 private:
  int FCopies = 1;
  DWORD FdmFields = 0;
};

// Our print form: the printers, copies, collate, the range (all, pages
// with from and to, selection) and print to file; the record's flags
// decide which of them show.
class TQRPrintForm : public TForm {
 public:
  explicit TQRPrintForm(TComponent* AOwner);
  TComboBox* cbPrinters;
  TEdit* edCopies;
  TCheckBox* chCollate;
  TRadioButton* rbAll;
  TRadioButton* rbPages;
  TRadioButton* rbSelection;
  TEdit* edFrom;
  TEdit* edTo;
  TCheckBox* chPrintToFile;
  TButton* btnOK;
  TButton* btnCancel;
  TButton* btnHelp;
  // The pages a range may name (the record's minimum and maximum page).
  int MinPage = 0, MaxPage = 0;

 private:
  // OK takes only numbers it can print: a refused choice is said and
  // focused, and the form stays.
  void CloseQueryChoices(TObject* Sender, bool& CanClose);
};
