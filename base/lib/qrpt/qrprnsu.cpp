/*
 * Runs a modal print form over a printer's settings and, on OK, writes the choice back to that
 * printer and to the dialog's properties. Execute gathers a copy of the device mode, the device
 * names and the properties into one record; ZvRunPrintForm fills the form from it and changes it
 * only after OK. SetPrinter then applies the record's blocks before the properties are read back.
 * The blocks change hands on this path, so who frees them depends on how the run ends. Printer has
 * to be set before Execute.
 */
#include "qrprnsu.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ExtCtrls.h"
#include "Printers.h"
#include "StdCtrls.h"
#include "Thread.Printers.h"
#include "WinApi.h"
#include "uFunc.h"
#include "uPrinterIndexFix.h"
#include "uQRControls.h"

namespace {

// The dialog being started (one at a time) and its 3-D flag.
TQRCommonDialog* gCreatingDialog = nullptr;
bool gCreatingCtl3D = true;

// Offset and length count 16-bit characters, not bytes. An offset at or past the end gives empty
// text, and a name without a terminator stops at the block's end.
UnicodeString BlockText(const WCHAR* ABase, size_t AChars, WORD AOffset) {
  if (AOffset >= AChars) return UnicodeString();
  const WCHAR* p = ABase + AOffset;
  size_t n = 0;
  while (AOffset + n < AChars && p[n]) ++n;
  return UnicodeString(p, n);
}

// A movable device-names block of the three names (offsets in characters).
HGLOBAL NewDeviceNames(const UnicodeString& ADevice, const UnicodeString& ADriver, const UnicodeString& APort) {
  // The 14 extra bytes are the four 16-bit header fields (8) and three terminators (6). GHND
  // zeroes the block, so the terminators need no writing.
  HGLOBAL block = GlobalAlloc(GHND, (ADevice.size() + ADriver.size() + APort.size()) * 2 + 14);
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  auto* chars = reinterpret_cast<WCHAR*>(names);
  names->wDriverOffset = 4;
  std::copy(ADriver.begin(), ADriver.end(), chars + names->wDriverOffset);
  // With a driver name of 8 characters and a device name of 5, the driver starts at 4, the device
  // at 4 + 8 + 1 = 13 and the port at 13 + 5 + 1 = 19.
  names->wDeviceOffset = static_cast<WORD>(names->wDriverOffset + ADriver.size() + 1);
  std::copy(ADevice.begin(), ADevice.end(), chars + names->wDeviceOffset);
  names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + ADevice.size() + 1);
  std::copy(APort.begin(), APort.end(), chars + names->wOutputOffset);
  names->wDefault = 0;
  GlobalUnlock(block);
  // The caller owns the block and has to free it or pass it to SetPrinter, which does.
  return block;
}


}  // namespace

UINT ZvCommonDialogHelpMessage() {
  // Registered messages stand above 0xC000; this one is registered once.
  static const UINT message = 0xC000 + 0x0101;
  return message;
}

// ---------------------------------------------------------------------------
// TQRCommonDialog

TQRCommonDialog::TQRCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TQRCommonDialog::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_INITDIALOG:
      DoShow();
      AMessage.Result = 0;
      break;
    case WM_DESTROY:
      DoClose();
      break;
    case WM_NCDESTROY:
      // Cleared only now, so an OnClose handler run by WM_DESTROY can still use Handle().
      FHandle = 0;
      break;
    default:
      break;
  }
}

bool TQRCommonDialog::MessageHook(TMessage& AMessage) {
  if (AMessage.Msg != ZvCommonDialogHelpMessage() || HelpContext == 0) return false;
  HelpRequests.push_back(HelpContext);
  return true;
}

bool TQRCommonDialog::TaskModalDialog(const std::function<bool(TZvPrintDlgRecord&)>& ADialogFunc,
                                      TZvPrintDlgRecord& AData) {
  HWND active = GetActiveWindow();
  std::vector<HWND> disabled;
  for (int i = 0; i < Screen()->FormCount(); ++i) {
    TCustomForm* f = Screen()->Forms(i);
    // Only windows enabled at this moment are noted, so a form already disabled by an outer modal
    // dialog stays disabled afterwards.
    if (f->HandleAllocated() && IsWindowEnabled(f->Handle())) {
      EnableWindow(f->Handle(), false);
      disabled.push_back(f->Handle());
    }
  }
  gCreatingDialog = this;
  gCreatingCtl3D = Ctl3D;
  struct TAfter {
    std::vector<HWND>& Disabled;
    HWND Active;
    ~TAfter() {
      gCreatingDialog = nullptr;
      for (HWND h : Disabled)
        if (IsWindow(h)) EnableWindow(h, true);
      // Comes after the enabling, because the window to activate may be one of those disabled
      // above. IsWindow covers a window destroyed while the dialog ran.
      if (Active && IsWindow(Active)) SetActiveWindow(Active);
    }
  } after{disabled, active};
  return ADialogFunc(AData);
}

// ---------------------------------------------------------------------------
// TQRBasePrintDialog

void TQRBasePrintDialog::GetPrinter(HGLOBAL& ADeviceMode, HGLOBAL& ADeviceNames) {
  UnicodeString device, driver, port;
  ADeviceMode = 0;
  ADeviceNames = 0;
  Printer->GetPrinter(device, driver, port, ADeviceMode);
  if (ADeviceMode) ADeviceNames = NewDeviceNames(device, driver, port);
}

void TQRBasePrintDialog::SetPrinter(HGLOBAL ADeviceMode, HGLOBAL ADeviceNames) {
  TZvCustomLog* log = ZvPrintLog();
  CFxLog::Log(log, llEnter, u"TQRBasePrintDialog.SetPrinter");
  // Set up before the first check, so the throw for an invalid block frees the names too. The
  // device mode is not freed here: it is handed to the printer, and Execute still reads it
  // afterwards.
  struct TLeave {
    TZvCustomLog* Log;
    HGLOBAL Names;
    ~TLeave() {
      GlobalFree(Names);
      CFxLog::Log(Log, llLeave, u"TQRBasePrintDialog.SetPrinter");
    }
  } leave{log, ADeviceNames};
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(ADeviceNames));
  size_t chars = GlobalSize(ADeviceNames) / sizeof(WCHAR);
  // Four characters are the size of the header, whose offsets have to be readable before BlockText
  // can use them. A zero handle ends here as well.
  if (!names || chars < 4) throw EPrinter(u"Printer selected is not valid");
  const auto* base = reinterpret_cast<const WCHAR*>(names);
  UnicodeString driver = BlockText(base, chars, names->wDriverOffset);
  UnicodeString device = BlockText(base, chars, names->wDeviceOffset);
  UnicodeString port = BlockText(base, chars, names->wOutputOffset);
  GlobalUnlock(ADeviceNames);
  CFxLog::Log(log, llDebug,
              TZvPrintLog::FormatSetPrinterInfo(device, driver, port, static_cast<intptr_t>(ADeviceMode), {}));
  Printer->SetPrinter(device, driver, port, ADeviceMode);
}

HGLOBAL TQRBasePrintDialog::CopyData(HGLOBAL AHandle) {
  if (!AHandle) return 0;
  size_t size = GlobalSize(AHandle);
  // The whole block is copied, not just a DEVMODEW, because a driver may keep private data behind
  // the structure.
  HGLOBAL copy = GlobalAlloc(GHND, size);
  const void* from = GlobalLock(AHandle);
  void* to = GlobalLock(copy);
  if (from && to) std::memcpy(to, from, size);
  GlobalUnlock(AHandle);
  GlobalUnlock(copy);
  return copy;
}

// ---------------------------------------------------------------------------
// The print form

TQRPrintForm::TQRPrintForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"QRPrintForm");
  SetCaption(u"Tisk");
  SetBorderStyle(bsDialog);
  // Placed by the dialog hook, not centred by the modal path.
  SetPosition(poDesigned);
  SetClientSize(420, 236);
  auto* lbPrinter = ZvQRChild<TLabel>(this, this, u"lbPrinter", ZvQRBounds(12, 16, 60, 13));
  lbPrinter->SetCaption(u"Tiskárna:");
  cbPrinters = ZvQRChild<TComboBox>(this, this, u"cbPrinters", ZvQRBounds(84, 12, 324, 21));
  cbPrinters->SetStyle(csDropDownList);
  auto* gbRange = ZvQRChild<TGroupBox>(this, this, u"gbRange", ZvQRBounds(12, 44, 220, 140));
  gbRange->SetCaption(u"Rozsah tisku");
  // The three radio buttons share the group box as their parent, which makes them exclude one
  // another.
  rbAll = ZvQRChild<TRadioButton>(this, gbRange, u"rbAll", ZvQRBounds(12, 22, 190, 17));
  rbAll->SetCaption(u"Vše");
  rbPages = ZvQRChild<TRadioButton>(this, gbRange, u"rbPages", ZvQRBounds(12, 48, 80, 17));
  rbPages->SetCaption(u"Stránky");
  // Not kept in a field: ZvRunPrintForm finds this label and lbTo by name, so the names have to
  // stay.
  auto* lbFrom = ZvQRChild<TLabel>(this, gbRange, u"lbFrom", ZvQRBounds(96, 49, 20, 13));
  lbFrom->SetCaption(u"od:");
  edFrom = ZvQRChild<TEdit>(this, gbRange, u"edFrom", ZvQRBounds(120, 46, 36, 21));
  auto* lbTo = ZvQRChild<TLabel>(this, gbRange, u"lbTo", ZvQRBounds(160, 49, 20, 13));
  lbTo->SetCaption(u"do:");
  edTo = ZvQRChild<TEdit>(this, gbRange, u"edTo", ZvQRBounds(180, 46, 36, 21));
  rbSelection = ZvQRChild<TRadioButton>(this, gbRange, u"rbSelection", ZvQRBounds(12, 76, 190, 17));
  rbSelection->SetCaption(u"Výběr");
  auto* gbCopies = ZvQRChild<TGroupBox>(this, this, u"gbCopies", ZvQRBounds(244, 44, 164, 140));
  gbCopies->SetCaption(u"Kopie");
  auto* lbCopies = ZvQRChild<TLabel>(this, gbCopies, u"lbCopies", ZvQRBounds(12, 26, 80, 13));
  lbCopies->SetCaption(u"Počet kopií:");
  edCopies = ZvQRChild<TEdit>(this, gbCopies, u"edCopies", ZvQRBounds(100, 22, 48, 21));
  chCollate = ZvQRChild<TCheckBox>(this, gbCopies, u"chCollate", ZvQRBounds(12, 56, 140, 17));
  chCollate->SetCaption(u"Kompletovat");
  chPrintToFile = ZvQRChild<TCheckBox>(this, this, u"chPrintToFile", ZvQRBounds(12, 200, 140, 17));
  chPrintToFile->SetCaption(u"Tisk do souboru");
  btnOK = ZvQRChild<TButton>(this, this, u"btnOK", ZvQRBounds(172, 198, 75, 25));
  btnOK->SetCaption(u"OK");
  btnOK->SetModalResult(mrOk);
  btnOK->SetDefault(true);
  btnCancel = ZvQRChild<TButton>(this, this, u"btnCancel", ZvQRBounds(253, 198, 75, 25));
  btnCancel->SetCaption(u"Storno");
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
  btnHelp = ZvQRChild<TButton>(this, this, u"btnHelp", ZvQRBounds(334, 198, 75, 25));
  btnHelp->SetCaption(u"Nápověda");
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { CloseQueryChoices(Sender, CanClose); };
}

// Typed letters, a page past the report or a range backwards were taken as
// one copy, as the whole report or as no page at all, without a word: the
// printer then printed what nobody asked for, or nothing.
void TQRPrintForm::CloseQueryChoices(TObject*, bool& CanClose) {
  // Cancel has to close the form whatever was typed, so only OK is checked.
  if (ModalResult() != mrOk) return;
  auto refuse = [&](TEdit* AEdit, const UnicodeString& AText) {
    CanClose = false;
    ZvShowMessage(u"Tisk", AText, mdWarning, this);
    if (AEdit->CanFocus()) AEdit->SetFocus();
    AEdit->SelectAll();
  };
  // Text that is no number becomes 0, which fails the lower limit, so letters need no test of
  // their own.
  const int copies = StrToIntDef(Trim(edCopies->Text()), 0);
  if (copies < 1 || copies > 9999) return refuse(edCopies, u"Počet kopií musí být celé číslo od 1 do 9999.");
  if (!rbPages->Visible() || !rbPages->Checked()) return;
  // A record without limits (no maximum page) takes any page number.
  const int low = MaxPage > 0 ? MinPage : 0, high = MaxPage > 0 ? MaxPage : 0xFFFF;
  const UnicodeString range = Format(u"Stránky musí být čísla od %d do %d.", {low, high});
  // Unreadable text becomes -1 here, since 0 is an allowed page when the record has no limits.
  const int from = StrToIntDef(Trim(edFrom->Text()), -1), to = StrToIntDef(Trim(edTo->Text()), -1);
  if (from < low || from > high) return refuse(edFrom, range);
  if (to < low || to > high) return refuse(edTo, range);
  // With limits 1 to 12, a range from 5 to 3 passes both tests above and is caught only here.
  if (from > to) return refuse(edFrom, u"První stránka nesmí být za poslední.");
}

// The dialog function: our print form over the record.
bool ZvRunPrintForm(TQRCommonDialog* ADialog, TZvPrintDlgRecord& R) {
  std::unique_ptr<TQRPrintForm> form(new TQRPrintForm(nullptr));
  DWORD f = R.Flags;
  std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
  UnicodeString current;
  if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(R.hDevNames)))
    current = BlockText(reinterpret_cast<const WCHAR*>(names), GlobalSize(R.hDevNames) / 2, names->wDeviceOffset);
  // The combo box is filled in the order of the list, so after OK its ItemIndex serves as an index
  // into the same list.
  for (size_t i = 0; i < list.size(); ++i) {
    form->cbPrinters->Items()->Add(list[i].Device);
    if (list[i].Device == current) form->cbPrinters->SetItemIndex(static_cast<int>(i));
  }
  // A driver that counts copies itself keeps them in its device mode, as
  // the system's dialog does: the form shows them from there, and OK puts
  // the typed number back there with the record's one copy. The record's
  // copies alone were taken, and the device mode's then won whenever one
  // copy was typed: 1 typed over an earlier 3 printed 3.
  auto driverCopies = [&R]() -> DEVMODEW* {
    // Each call looks at the block that R holds at that moment, so after a change of printer it
    // answers for the new driver.
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(R.hDevMode));
    return mode && (mode->dmFields & DM_COPIES) ? mode : nullptr;
  };
  const DEVMODEW* shownMode = driverCopies();
  form->edCopies->SetText(IntToStr(shownMode ? std::max<int>(shownMode->dmCopies, 1) : std::max<int>(R.nCopies, 1)));
  GlobalUnlock(R.hDevMode);
  form->chCollate->SetChecked(f & PD_COLLATE);
  form->rbAll->SetChecked(!(f & (PD_SELECTION | PD_PAGENUMS)));
  form->rbPages->SetChecked(f & PD_PAGENUMS);
  form->rbSelection->SetChecked(f & PD_SELECTION);
  form->edFrom->SetText(IntToStr(R.nFromPage));
  form->edTo->SetText(IntToStr(R.nToPage));
  form->MinPage = R.nMinPage;
  form->MaxPage = R.nMaxPage;
  // Pages typed into the range choose it, as in the system's print dialog:
  // typed while "Vše" stayed chosen, they printed the whole report.
  for (TEdit* range : {form->edFrom, form->edTo})
    range->OnChange = [f = form.get()](TObject*) {
      // The handler is attached after the fields were filled above, so their starting texts do not
      // choose the page range. A hidden range is not chosen either.
      if (f->rbPages->Visible()) f->rbPages->SetChecked(true);
    };
  bool pages = !(f & PD_NOPAGENUMS);
  form->rbPages->SetVisible(pages);
  form->edFrom->SetVisible(pages);
  form->edTo->SetVisible(pages);
  dynamic_cast<TControl*>(form->FindComponent(u"lbFrom"))->SetVisible(pages);
  dynamic_cast<TControl*>(form->FindComponent(u"lbTo"))->SetVisible(pages);
  form->rbSelection->SetVisible(!(f & PD_NOSELECTION));
  form->chPrintToFile->SetVisible(!(f & PD_HIDEPRINTTOFILE));
  form->chPrintToFile->SetEnabled(!(f & PD_DISABLEPRINTTOFILE));
  form->chPrintToFile->SetChecked(f & PD_PRINTTOFILE);
  form->btnHelp->SetVisible(f & PD_SHOWHELP);
  // The button has no modal result, so asking for help leaves the form open.
  form->btnHelp->OnClick = [ADialog](TObject*) {
    TMessage m;
    m.Msg = ZvCommonDialogHelpMessage();
    ADialog->MessageHook(m);
  };
  // Centred, a third down the screen, as the dialog hook places it.
  form->SetLeft((Screen()->Width() - form->Width()) / 2);
  form->SetTop((Screen()->Height() - form->Height()) / 3);
  // The handle is set before WM_INITDIALOG is sent, so an OnShow handler can already use it.
  ADialog->FHandle = form->Handle();
  TMessage init;
  init.Msg = WM_INITDIALOG;
  ADialog->WndProc(init);
  int result = ZvShowModal(form.get(), static_cast<TForm*>(nullptr));
  // The closing messages go out while the form still exists and before the result is tested, so
  // OnClose runs after Cancel too.
  TMessage destroy;
  destroy.Msg = WM_DESTROY;
  ADialog->WndProc(destroy);
  destroy.Msg = WM_NCDESTROY;
  ADialog->WndProc(destroy);
  // Up to here the record's values have only been read, so Cancel leaves them as Execute set them.
  if (result != mrOk) return false;
  int chosen = form->cbPrinters->ItemIndex();
  // Choosing the same printer skips this block, so the settings already in its device mode
  // survive. With no item chosen the index is -1 and the old printer stays as well.
  if (chosen >= 0 && chosen < static_cast<int>(list.size()) && list[chosen].Device != current) {
    // Another printer: its driver's defaults and its names, with the
    // orientation chosen so far where its driver takes one, as the
    // system's dialog carries it over; a landscape report came out on
    // the new printer's portrait sheets.
    DEVMODEW mode = list[chosen].Defaults;
    if (const auto* old = static_cast<const DEVMODEW*>(GlobalLock(R.hDevMode)))
      if ((mode.dmFields & DM_ORIENTATION) && (old->dmFields & DM_ORIENTATION)) mode.dmOrientation = old->dmOrientation;
    // The old mode can go only now that its orientation has been read. Mode and names are replaced
    // together, because SetPrinter passes both on as one printer's.
    GlobalFree(R.hDevMode);
    R.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODEW));
    *static_cast<DEVMODEW*>(GlobalLock(R.hDevMode)) = mode;
    GlobalFree(R.hDevNames);
    R.hDevNames = NewDeviceNames(list[chosen].Device, list[chosen].Driver, list[chosen].Port);
  }
  const int copies = std::clamp(StrToIntDef(Trim(form->edCopies->Text()), 1), 1, 9999);
  // If 3 is typed, a driver with DM_COPIES gets 3 in dmCopies and the record gets 1; otherwise the
  // record gets 3. Execute reverses this split by taking dmCopies when the record says 1.
  if (DEVMODEW* mode = driverCopies()) {
    mode->dmCopies = static_cast<int16_t>(copies);
    R.nCopies = 1;
  } else {
    R.nCopies = static_cast<WORD>(copies);
  }
  // So with collation: unchecked, the device mode's earlier choice won.
  if (auto* mode = static_cast<DEVMODEW*>(GlobalLock(R.hDevMode)); mode && (mode->dmFields & DM_COLLATE))
    mode->dmCollate = form->chCollate->Checked() ? 1 : 0;
  GlobalUnlock(R.hDevMode);
  // Unless a page range was chosen, these fields went unchecked: letters become 0, and 70000
  // becomes 65535, the most a WORD holds.
  R.nFromPage = static_cast<WORD>(std::clamp(StrToIntDef(Trim(form->edFrom->Text()), 0), 0, 0xFFFF));
  R.nToPage = static_cast<WORD>(std::clamp(StrToIntDef(Trim(form->edTo->Text()), 0), 0, 0xFFFF));
  // The old choices are cleared first and then set only from visible controls. A hidden
  // print-to-file box therefore leaves PrintToFile false after OK, whatever it was before.
  R.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
  if (form->rbSelection->Visible() && form->rbSelection->Checked()) R.Flags |= PD_SELECTION;
  else if (form->rbPages->Visible() && form->rbPages->Checked()) R.Flags |= PD_PAGENUMS;
  if (form->chCollate->Checked()) R.Flags |= PD_COLLATE;
  if (form->chPrintToFile->Visible() && form->chPrintToFile->Checked()) R.Flags |= PD_PRINTTOFILE;
  return true;
}

// ---------------------------------------------------------------------------
// TQRPrintDialog

const std::vector<const char*>& TQRPrintDialog::PublishedOrder() {
  static const std::vector<const char*> order{
      "Ctl3D",    "HelpContext", "OnClose",  "OnShow",       "Duplex",      "DuplexCode", "OutputBin",
      "PaperSize", "Paperwidth", "Paperlength", "Collate",   "Copies",      "FromPage",   "PrintQuality",
      "ColorOption", "MinPage",  "MaxPage",  "Options",      "PrintToFile", "PrintRange", "ToPage",
      "Orientation"};
  return order;
}

void TQRPrintDialog::SetCopies(int AValue) {
  FCopies = AValue;
  if (Printer) Printer->SetCopies(AValue);
}

bool TQRPrintDialog::Execute(TCustomForm* AParentForm) {
  TZvPrintDlgRecord r;
  HGLOBAL mode = 0, names = 0;
  GetPrinter(mode, names);
  // The form works on a copy, so nothing it writes into the mode reaches the printer before
  // SetPrinter.
  r.hDevMode = CopyData(mode);
  r.hDevNames = names;
  r.Flags = (PrintRange == prSelection ? PD_SELECTION : PrintRange == prPageNums ? PD_PAGENUMS : PD_ALLPAGES) |
            PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
  if (Collate != 0) r.Flags |= PD_COLLATE;
  // The options grant a control while these flags take it away, so an empty set hides the page
  // range, the selection and print to file.
  if (!Options.Contains(poPrintToFile)) r.Flags |= PD_HIDEPRINTTOFILE;
  if (!Options.Contains(poPageNums)) r.Flags |= PD_NOPAGENUMS;
  if (!Options.Contains(poSelection)) r.Flags |= PD_NOSELECTION;
  if (Options.Contains(poDisablePrintToFile)) r.Flags |= PD_DISABLEPRINTTOFILE;
  if (PrintToFile) r.Flags |= PD_PRINTTOFILE;
  if (Options.Contains(poHelp)) r.Flags |= PD_SHOWHELP;
  if (!Options.Contains(poWarning)) r.Flags |= PD_NOWARNING;
  r.nFromPage = static_cast<WORD>(FromPage);
  r.nToPage = static_cast<WORD>(ToPage);
  r.nMinPage = static_cast<WORD>(MinPage);
  r.nMaxPage = static_cast<WORD>(MaxPage);
  r.hwndOwner = AParentForm ? AParentForm->Handle() : 0;
  // Zero or less leaves nCopies at 0, which the form shows as 1 unless the driver keeps its own
  // count.
  if (FCopies > 0) r.nCopies = static_cast<WORD>(FCopies);
  bool ok = false;
  try {
    ok = TaskModalDialog([this](TZvPrintDlgRecord& R) { return ZvRunPrintForm(this, R); }, r);
  } catch (const std::exception&) {
    // A standard exception from the form counts as Cancel.
    ok = false;
  }
  if (!ok) {
    // The handles are taken from the record, not from the locals, since the form may have replaced
    // both blocks.
    GlobalFree(r.hDevMode);
    GlobalFree(r.hDevNames);
    return false;
  }
  // Stands outside the try block, so a refusal reaches the caller, and ahead of the assignments,
  // so the properties then keep their old values. The mode block has to outlive this call, because
  // it is read just below.
  SetPrinter(r.hDevMode, r.hDevNames);
  PrintToFile = r.Flags & PD_PRINTTOFILE;
  PrintRange = r.Flags & PD_SELECTION ? prSelection : r.Flags & PD_PAGENUMS ? prPageNums : prAllPages;
  FromPage = r.nFromPage;
  ToPage = r.nToPage;
  // A block smaller than a DEVMODEW is not copied, and the values taken from m are then zeros.
  DEVMODEW m{};
  if (const auto* p = static_cast<const DEVMODEW*>(GlobalLock(r.hDevMode));
      p && GlobalSize(r.hDevMode) >= sizeof(DEVMODEW))
    m = *p;
  SetCopies(r.nCopies == 1 ? m.dmCopies : r.nCopies);
  FdmFields = m.dmFields;
  OutputBin = m.dmDefaultSource;
  PaperSize = m.dmPaperSize;
  Paperwidth = m.dmPaperWidth;
  Paperlength = m.dmPaperLength;
  Orientation = m.dmOrientation;
  PrintQuality = m.dmPrintQuality;
  ColorOption = m.dmColor;
  DuplexCode = m.dmDuplex;
  Duplex = DuplexCode != DMDUP_SIMPLEX;
  // Without the flag dmCollate is taken, which the form has set to 0 where the driver reports
  // DM_COLLATE.
  Collate = r.Flags & PD_COLLATE ? 1 : m.dmCollate;
  return true;
}
