// The report's output modes: the printer each mode makes and hands back,
// the modes themselves, the messages the printer and its preview send the
// report, and the report's printer settings pushed into its printer and
// taken back from a printer set-up.
#include <memory>

#include "RxMemDS.h"
#include "DB.h"
#include "QRPrgres.h"
#include "QuickRpt.h"
#include "iZRLScope.h"
#include "uPrinterIndexFix.h"
#include "uRepFunc.h"

namespace {

// The progress form of a print or export run: owned by the application,
// freed with the run.
std::unique_ptr<TQRProgressForm> QRMakeProgressForm(TQRPrinter* APrinter, bool AShow) {
  std::unique_ptr<TQRProgressForm> form(new TQRProgressForm(Application()));
  form->SetQRPrinter(APrinter);
  if (AShow) form->Show();
  return form;
}

}  // namespace

bool TCustomQuickRep::PrepareQRPrinter() {
  if (RunInProgress()) return false;
  TQRPrinter* old = QRPrinter();
  TWinControl* client = old ? old->Client() : nullptr;
  // A preview window of an earlier run may still show the old printer.
  RetireQRPrinter();
  auto* printer = new TQRPrinter(this);
  SetQRPrinter(printer);
  printer->SetMainReport(this);
  printer->SetClient(client);
  printer->AfterPreview = [this](TObject*) {
    if (AfterPreview) AfterPreview(this);
  };
  printer->AfterPrint = [this](TObject*) {
    if (AfterPrintEvent) AfterPrintEvent(this);
  };
  return true;
}

void TCustomQuickRep::Print() {
  if (ParentComposite || RunInProgress()) return;
  TQRPrinter* remembered = QRPrinter();
  HoldQRPrinter(remembered);
  std::unique_ptr<TQRProgressForm> form;
  auto restore = [&] {
    if (TQRPrinter* p = QRPrinter(); p && p != remembered) p->SetClient(nullptr);
    form.reset();
    SetQRPrinter(remembered);
    ReleaseQRPrinter(remembered);
  };
  try {
    if (PrepareQRPrinter()) {
      TQRPrinter* printer = QRPrinter();
      if (printer->PrinterOK()) {
        printer->SetDestination(qrdPrinter);
        form = QRMakeProgressForm(printer, ShowProgress);
        printer->SetClient(form.get());
        // The data sets of every level, as the run will list them.
        SetControllerBands();
        FController->BuildTree();
        if (FAllDataSets)
          for (TDataSet* ds : *FAllDataSets) {
            // A memory table keeps its rows only while it is open: reopened,
            // it would print empty and its rows would be gone, so it starts
            // again from its first row instead.
            if (ds->Active() && dynamic_cast<TRxMemoryData*>(ds)) {
              ds->First();
              continue;
            }
            if (ds->Active()) ds->Close();
            ds->Open();
          }
        CreateReport(false);
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TCustomQuickRep::PrintBackground() {
  if (!PrepareQRPrinter()) return;
  TQRPrinter* printer = QRPrinter();
  if (!printer->PrinterOK()) return;
  printer->SetDestination(qrdPrinter);
  CreateReportInBackground();
}

namespace {

// What Prepare and the previews set up on a fresh printer.
void QRSetUpMetafilePrinter(TCustomQuickRep* AReport, TQRPrinter* APrinter) {
  APrinter->SetDestination(qrdMetafile);
  APrinter->SetMaster(AReport);
  APrinter->OnAfterPrintSetup = [AReport](TQRPrinter* P) { AReport->AfterPrinterSetup(P); };
  APrinter->OnExportToFilter = [AReport](TQRExportFilter* F) { AReport->ExportToFilter(F); };
  APrinter->SetTitle(AReport->ReportTitle);
  if (AReport->OnPreview) APrinter->OnPreview = AReport->OnPreview;
}

}  // namespace

void TCustomQuickRep::Prepare() {
  if (!PrepareQRPrinter()) return;
  TQRPrinter* printer = QRPrinter();
  QRSetUpMetafilePrinter(this, printer);
  CreateReport(false);
  printer->SetReportLoaded(true);
}

void TCustomQuickRep::Preview() {
  if (!PrepareQRPrinter()) return;
  TQRPrinter* printer = QRPrinter();
  QRSetUpMetafilePrinter(this, printer);
  SetPrinterValues();
  printer->Preview();
  CreateReport(false);
  if (QRPrinter() == printer) printer->SetReportLoaded(true);
  if (Cancelled() || printer->Cancelled()) {
    if (QRPrinter() == printer) SetQRPrinter(nullptr);
    return;
  }
  // Until the preview closes. Headless, a queue that has run dry brings
  // nothing more (no user can type into it), so the loop ends there too.
  while (TQRPrinter* p = QRPrinter()) {
    if (!p->ShowingPreview() || Application()->Terminated()) break;
    if (!Application()->ProcessOne()) break;
  }
}

void TCustomQuickRep::PreviewModal() {
  if (!PrepareQRPrinter()) return;
  TQRPrinter* printer = QRPrinter();
  QRSetUpMetafilePrinter(this, printer);
  CreateReportInBackground();
  printer->PreviewModal();
}

void TCustomQuickRep::PreviewModeless() {
  if (!PrepareQRPrinter()) return;
  TQRPrinter* printer = QRPrinter();
  QRSetUpMetafilePrinter(this, printer);
  CreateReportInBackground();
  printer->Preview();
}

void TCustomQuickRep::ExportToFilter(TQRExportFilter* AFilter) {
  SetExportFilter(AFilter);
  AFilter->SetOwner(this);
  AFilter->SetOriginalQRPrinter(QRPrinter());
  FFinalPass = false;
  TQRPrinter* remembered = QRPrinter();
  HoldQRPrinter(remembered);
  TQRPrinter* exporter = nullptr;
  std::unique_ptr<TQRProgressForm> form;
  // Also on an exception: the filter and the final pass are reset too, so
  // the report is not left exporting into a filter that its caller frees.
  auto restore = [&] {
    form.reset();
    if (exporter) exporter->SetClient(nullptr);
    SetQRPrinter(remembered);
    ReleaseQRPrinter(remembered);
    SetExportFilter(nullptr);
    FFinalPass = true;
  };
  TZvScopeExit atEnd([&] { restore(); });
  exporter = new TQRPrinter(this);
  SetQRPrinter(exporter);
  exporter->AllowProcessMessages = false;
  exporter->SetMainReport(this);
  if (ShowProgress) form = QRMakeProgressForm(exporter, true);
  exporter->SetClient(form.get());
  CreateReport(false);
  if (remembered) remembered->ReportErrorLogList()->Assign(*exporter->ReportErrorLogList());
}

void TCustomQuickRep::ExportComposite(TQRExportFilter* AFilter, TQRPrinter* expQRPrinter) {
  SetExportFilter(AFilter);
  AFilter->SetOwner(this);
  FFinalPass = false;
  AFilter->SetOriginalQRPrinter(QRPrinter());
  TQRPrinter* remembered = QRPrinter();
  HoldQRPrinter(remembered);
  // The composite report's printer: used here, never freed here.
  HoldQRPrinter(expQRPrinter);
  std::unique_ptr<TQRProgressForm> form;
  auto restore = [&] {
    form.reset();
    if (expQRPrinter) expQRPrinter->SetClient(nullptr);
    FFinalPass = true;
    SetQRPrinter(remembered);
    ReleaseQRPrinter(remembered);
    ReleaseQRPrinter(expQRPrinter, false);
  };
  try {
    SetQRPrinter(expQRPrinter);
    form = QRMakeProgressForm(expQRPrinter, ShowProgress);
    if (expQRPrinter) expQRPrinter->SetClient(form.get());
    CreateReport(true);
  } catch (...) {
    // The composite run is over: its filter goes with the failure.
    restore();
    SetExportFilter(nullptr);
    throw;
  }
  restore();
}

void TCustomQuickRep::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_QR_PAGEAVAILABLE:
      if (Message.WParam == 1)
        if (TQRPrinter* p = QRPrinter()) {
          SetPreviewPage(p->GetPage(1));
          Invalidate();
        }
      return;
    case WM_QR_PRINT:
      Print();
      return;
    case WM_QR_CLOSEPREVIEW:
      if (RunInProgress()) {
        if (TQRPrinter* p = QRPrinter()) p->Cancel();
        FCancelled = true;
      } else if (TQRPrinter* p = QRPrinter()) {
        p->SetShowingPreview(false);
        SetQRPrinter(nullptr);
      }
      return;
    default:
      break;
  }
  TQRBasePanel::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Printer settings

void TCustomQuickRep::SetPrinterValues() {
  TZvPrintLogScope scope(u"TCustomQuickRep.SetPrinterValues");
  TQRPrinter* printer = QRPrinter();
  if (!printer) return;
  TQuickRepPrinterSettings* s = FPrinterSettings;
  printer->SetPrinterIndex(s->PrinterIndex);
  printer->SetPaperSize(FPage->PaperSize());
  if (printer->PaperSize() == TQRPaperSize::Custom) {
    printer->SetPaperWidth(QRRound(FPage->Width()));
    printer->SetPaperLength(QRRound(FPage->Length()));
  }
  printer->SetOrientation(FPage->Orientation());
  printer->SetCopies(s->Copies);
  printer->SetCollate(s->Collate);
  printer->SetFirstPage(s->FirstPage);
  printer->SetLastPage(s->LastPage);
  printer->SetDuplex(s->Duplex);
  printer->SetUseStandardPrinter(s->UseStandardprinter);
  printer->SetPrintMetafile(s->PrintMetaFile);
  printer->SetUseCustomPaperCode(s->UseCustomPaperCode);
  printer->SetCustomPaperCode(s->CustomPaperCode);
  printer->SetPrintQuality(s->PrintQuality);
  printer->SetCollate(s->Collate);
  printer->SetColorOption(s->ColorOption);
  printer->SetExtendedDuplex(s->ExtendedDuplex);
  printer->OnApplyPrinterSettings() = OnApplyPrinterSettings;
  printer->OnGetPrinterSettings() = OnGetPrinterSettings;
}

void TCustomQuickRep::AfterPrinterSetup(TQRPrinter* APrinter) {
  TZvPrintLogScope scope(u"TCustomQuickRep.AfterPrinterSetup");
  FPrinterSettings->Copies = APrinter->Copies();
  FPrinterSettings->Collate = APrinter->Collate();
  FPrinterSettings->PrinterIndex = APrinter->PrinterIndex();
  FPage->SetOrientation(APrinter->Orientation());
  FPrinterSettings->FirstPage = APrinter->FirstPage();
  FPrinterSettings->LastPage = APrinter->LastPage();
  SetPrinterValues();
}
