// One run of a report: band printing with its breaks, stretching, frames
// and child bands; the paging services (pages, columns, space, forced
// breaks, page decoration, fold marks); the run itself; invalid pages.
// Rules: docs/contracts/reports.md ("The run").
#include <climits>
#include <cmath>

#include "DB.h"
#include "aClasses.h"
#include "iAppContext.h"
#include "iGenericsCollectionsFactory.h"
#include "iBusinessObjects.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uRepChnl.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "qrexpr.h"
#include "uLogs.h"

namespace {

// Set while a break is made for a detail band or for a control that has more to print. A band
// printed meanwhile skips its own ForceNewPage, because a break is already under way. Print clears
// the flag at its end, so the first band of the new column already resets it. Being thread_local,
// it does not cross between reports run on different threads.
thread_local bool tDetailBreak = false;
thread_local bool tCompositeReportRunning = false;

// ForceNewPage and ForceNewColumn are ignored for these types. Page header and footer are printed
// from inside NewPage, so a forced break honoured there would start another page in the middle of
// the page change.
bool QRFixedBandType(TQRBandType AType) {
  return AType == rbTitle || AType == rbPageHeader || AType == rbPageFooter || AType == rbOverlay;
}

bool QRIsColumnarSubDetail(TQRCustomBand* ABand) {
  return ABand && ABand->BandType() == rbSubDetail && ABand->IsColumnar();
}

// Fills ARect with AColor on the canvas (no outline).
void QRFill(TMetafileCanvas& ACanvas, const TRect& ARect, TColor AColor) {
  // Only the pen is put back afterwards; the brush stays solid in AColor, so code that draws next
  // has to set its own brush.
  TPen savedPen = ACanvas.Pen;
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(AColor);
  ACanvas.Pen = TPen(AColor, 0, psClear);
  ACanvas.Rectangle(ARect);
  ACanvas.Pen = savedPen;
}

// Every expression control of the band that asks to be reset after a
// refused print.
void QRResetIfAsked(TControl* AControl) {
  if (auto* r = dynamic_cast<IZvQRResettable*>(AControl); r && r->ResetAfterPrint()) r->Reset();
}

}  // namespace

bool QRDetailBreak() { return tDetailBreak; }
void SetQRDetailBreak(bool AValue) { tDetailBreak = AValue; }
bool CompositeReportRunning() { return tCompositeReportRunning; }
void SetCompositeReportRunning(bool AValue) { tCompositeReportRunning = AValue; }

// ---------------------------------------------------------------------------
// Band printing

void TQRCustomBand::ExpandedHeight(double& NewHeight) {
  // Only controls of these classes can raise the band's height; any other printable is left out of
  // the measurement, however tall it is.
  static const char16_t* const kStretching[] = {u"TQRDBText", u"TQRMemo", u"TQRCustomRichText",
                                                u"TQRDBMultiFormatImage", u"TQRCustomQRCode"};
  FExpandedHeight = Size()->Length();
  double gap = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* p = dynamic_cast<TQRPrintable*>(Controls(i));
    if (!p || !p->PrintEnabled()) continue;
    bool stretching = false;
    for (const char16_t* name : kStretching) stretching = stretching || QRClassIs(p, name);
    if (!stretching) continue;
    double h = 0;
    p->GetExpandedHeight(h);
    // Dividing by 0.37795 brings control coordinates into the unit of Size()->Length(). An
    // expanded height of 90 at Top 10 gives 100 / 0.37795, about 264.6, which counts only if it
    // exceeds the height found so far.
    h = (h + p->Top()) / 0.37795;
    if (h > FExpandedHeight) {
      FExpandedHeight = h;
      // The designed distance below the control that decides the height is kept under its
      // stretched end. With band height 60, Top 10 and control height 30 it is 21 / 0.37795, about
      // 55.6. It turns negative for a control reaching over the band's edge, hence the limit at
      // zero below.
      gap = (Height() - p->Top() - p->Height() + 1) / 0.37795;
    }
  }
  NewHeight = std::max(gap, 0.0) + FExpandedHeight;
}

// CurrentY still stands at the top of the band while its controls print, so the whole band has to
// fit, not just the addition: length 100, growth so far 20 and Value 30 need 150.
bool TQRCustomBand::CanExpand(double Value) {
  return FParentReport && FParentReport->AvailableSpace() >= QRRound(Size()->Length() + Expanded + Value);
}

// Controls share the growth of the band instead of adding theirs up. If one has already stretched
// it by 20 and the next makes its first request for 10, that one is given the existing 20 and the
// band does not grow. A request that does not fit leaves both output parameters untouched.
bool TQRCustomBand::ExpandBand(double Value, double& NewExpanded, bool& HasExpanded) {
  if (!CanExpand(Value)) return false;
  if (!HasExpanded && Value < Expanded) {
    NewExpanded = Expanded;
    HasExpanded = true;
    return true;
  }
  double old = Expanded;
  Expanded = old + Value;
  NewExpanded = Expanded;
  HasExpanded = true;
  if (!FEnabled) return false;
  TCustomQuickRep* r = FParentReport;
  TQRPrinter* printer = r->QRPrinter();
  if (!printer) return false;
  double top = r->CurrentY + Size()->Length();
  // Only the strip between the old and the new growth is filled, so text already printed higher in
  // the band is not painted over. Passes other than the final one draw nothing.
  if (r->FinalPass() && !TransparentBand && printer->Canvas())
    QRFill(*printer->Canvas(),
           Rect(printer->XPos(r->CurrentX), printer->YPos(top) + printer->YPos(QRRound(old)),
                printer->XPos(r->CurrentX + Size()->Width()), printer->YPos(top) + printer->YPos(QRRound(NewExpanded))),
           Color());
  if (r->Exporting() && r->ExportFilter())
    r->ExportFilter()->AcceptRect(
        Rect(printer->XPos1(r->CurrentX), printer->YPos1(top) + printer->YPos1(QRRound(old)),
             printer->XPos1(r->CurrentX + Size()->Width()), printer->YPos1(top) + printer->YPos1(QRRound(NewExpanded))),
        Color());
  return false;
}

// Decides whether the band starts a new column before it prints. The room asked for is
// LinkedHeight(true), not just the band's own length. While PageNumber() is 0 a column is started
// in any case, which opens the first page.
void TQRCustomBand::EnsureSpace() {
  TCustomQuickRep* r = FParentReport;
  TQRPage* page = r->Page();
  // A row-by-row page of several columns checks the space too: without it
  // its bands ran past the bottom edge and were lost.
  int need = QRRound(LinkedHeight(true));
  auto startColumn = [&] {
    SetQRDetailBreak(FQRBandType == rbDetail);
    r->NewColumn();
  };
  if (FQRBandType != rbPageFooter && r->AvailableSpace() < need) {
    double empty = page->Native(TQRPage::ixLength) -
                   (page->Native(TQRPage::ixTopMargin) + page->Native(TQRPage::ixBottomMargin));
    // A band taller than an empty page is printed where it stands, as no new column could hold it
    // either. With page length 2970 and margins of 100 and 100 an empty page offers 2770, so a
    // need of 3000 stays put.
    if (empty < need && r->PageNumber() != 0) {
      if (FQRBandType == rbDetail) SetQRDetailBreak(false);
      return;
    }
    startColumn();
    return;
  }
  if (r->PageNumber() != 0) {
    if (FQRBandType == rbDetail) SetQRDetailBreak(false);
    return;
  }
  startColumn();
}

void TQRCustomBand::AdvanceCursor() {
  TCustomQuickRep* r = FParentReport;
  TQRPage* page = r->Page();
  // Columnar bands leave the cursor on their row and move it right by their width. Other bands
  // move it down by length plus growth and back to the left edge of the column: in column 2, with
  // width 900, column space 50 and left margin 100, CurrentX becomes 950 + 100 = 1050.
  if (r->CanAdvancePaper(this)) {
    r->CurrentY += QRRound(Size()->Length() + Expanded);
    r->CurrentX = (r->CurrentColumn() - 1) * (QRRound(Size()->Width()) + QRRound(page->Native(TQRPage::ixColumnSpace))) +
                  QRRound(page->Native(TQRPage::ixLeftMargin));
  } else {
    r->CurrentX += QRRound(Size()->Width());
  }
}

void TQRCustomBand::ResetExpressions() {
  for (int i = 0; i < ControlCount(); ++i) QRResetIfAsked(Controls(i));
}

bool QRRepetitionCount(double AWhole, int& ACount, UnicodeString& AError) {
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined behaviour. NaN fails both comparisons and is refused as well, as is 3000000000.
  // Negative values pass and make the caller's loop print nothing.
  if (AWhole >= static_cast<double>(INT_MIN) && AWhole <= static_cast<double>(INT_MAX)) {
    ACount = static_cast<int>(AWhole);
    return true;
  }
  AError = Format(u"Počet opakování %s je mimo rozsah celých čísel.", {FloatToStr(AWhole)});
  return false;
}

void TQRCustomBand::PrintChildBand() {
  TQRCustomBand* child = ChildBand();
  if (!child) return;
  // As a page footer the child is exempt from the space check in EnsureSpace; otherwise it could
  // start a new page while the current one is being closed. The type is passed down a chain of
  // children the same way, and becomes rbChild again after printing.
  if (FQRBandType == rbPageFooter) child->SetBandType(rbPageFooter);
  int count = 1;
  {
    TQREvaluator ev;
    // The band's channel; a band that was never given one evaluates in
    // its report's.
    UnicodeString channel = Evaluator()->ReportChannel();
    if (channel.empty() && FParentReport->Evaluator()) channel = FParentReport->Evaluator()->ReportChannel();
    ev.SetReportChannel(channel);
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    FParentReport->FillAllDataSetsList(sets);
    ev.SetDataSetsList(sets);
    ev.SetEnvironment(FParentReport->Functions());
    // The evaluator needs its channel, data sets and environment set before it calculates. It
    // lives only in this block and is gone before the child is printed.
    const UnicodeString expression = child->CountConditionPrepared()->GetExpression();
    try {
      TQREvResult v = ev.Calculate(expression);
      UnicodeString error;
      bool refused = false;
      // Doubles are truncated before the range check, so 2.9 prints twice and 2147483647.5 still
      // passes as 2147483647. Text that is not a number counts as 1, and a result of another kind
      // keeps the initial 1.
      switch (v.Kind) {
        case resInt: refused = !QRRepetitionCount(static_cast<double>(v.intResult), count, error); break;
        case resDouble: refused = !QRRepetitionCount(std::trunc(v.dblResult), count, error); break;
        case resString: count = StrToIntDef(Trim(v.strResult), 1); break;
        default: break;
      }
      // A count no int holds prints the child not at all, and the report
      // says why.
      if (refused) {
        count = 0;
        if (TQRPrinter* p = FParentReport->QRPrinter(); p && p->ReportErrorLogList())
          p->ReportErrorLogList()->CreateNewLog(u"Chyba ve výrazu pro počet opakování (" +
                                                GetComponentDescription(child) + u"):\r\n" + expression +
                                                u"\r\n" + error);
      }
    } catch (const Exception&) {
      // An expression that cannot be evaluated does not stop the report: the child is printed
      // once.
      count = 1;
    }
  }
  // The count is fixed before the first copy prints. Each copy goes through PrintBand, so it makes
  // its own space check and prints its own child bands.
  for (int i = 0; i < count; ++i) FParentReport->PrintBand(child);
  child->SetBandType(rbChild);
}

// The order of the steps matters: the break is settled before the record is counted, the
// background is painted before the controls, and the cursor moves on only when the final growth is
// known. The child band and AfterPrint also follow a band that was refused.
void TQRCustomBand::Print() {
  TCustomQuickRep* r = FParentReport;
  if (!r) return;
  TQRPage* page = r->Page();
  TQRPrinter* printer = r->QRPrinter();
  const double lm = page->Native(TQRPage::ixLeftMargin);
  const double space = page->Native(TQRPage::ixColumnSpace);
  const int columns = std::max(1, page->Columns());
  const double w = (page->Native(TQRPage::ixWidth) - QRRound(lm + page->Native(TQRPage::ixRightMargin))) / columns;
  auto origin = [&](int k) { return QRRound(lm) + QRRound(w + space) * (k - 1); };
  const bool designing = r->ComponentState().Contains(csDesigning);

  // 1.
  const int x0 = r->CurrentX, y0 = r->CurrentY;
  // A disabled band starts out refused and its BeforePrint is not called, so a handler can veto an
  // enabled band but cannot bring a disabled one back.
  bool printBand = FEnabled;
  // 2. A footer ending at the right edge of its column.
  if (FQRBandType == rbGroupFooter && AlignFooterBandRight)
    r->CurrentX = QRRound(lm) + QRRound(w - space) * (r->CurrentColumn() - 1) + QRRound(w - space - Size()->Width());
  // 3. Side-by-side records wrap before the room left for the footer.
  if (QRIsColumnarSubDetail(this)) {
    double fw = FooterBandOf() ? FooterBandOf()->Size()->Width() : 0;
    double hw = HeaderBandOf() ? HeaderBandOf()->Size()->Width() : 0;
    auto* sub = dynamic_cast<TQRSubDetail*>(this);
    // The room on the right is kept for the footer band. With the column origin at 100, w 1900 and
    // a footer 300 wide the limit is 1700: a record 400 wide still prints at 1300, but at 1700 it
    // would end at 2100 and wraps. The new row starts to the right of the header band's width.
    if (r->CurrentX + Size()->Width() > origin(r->CurrentColumn()) + QRRound(w - fw) && sub &&
        sub->WrapColumnarSubDetail) {
      if (r->AvailableSpace() < QRRound(Size()->Length() + Expanded)) r->ForceNewColumn();
      else r->CurrentY += QRRound(Size()->Length() + Expanded);
      r->CurrentX = origin(r->CurrentColumn()) + QRRound(hw);
    }
  }
  // 4.
  if (FEnabled && BeforePrint && !designing) BeforePrint(this, printBand);
  if (!printBand) {
    // 5.
    ResetExpressions();
    // A disabled band still notifies its clients, whereas one refused by its BeforePrint does not,
    // so only the latter keeps its record out of what the clients compute.
    if (NotifyController && !FEnabled) NotifyController->NotifyClients(0);
  } else {
    // 6. Breaks.
    if (ForceNewPage && !QRDetailBreak() && !QRFixedBandType(FQRBandType) && r->PageNumber() > 0) {
      r->ForceNewPage();
      SetQRDetailBreak(false);
    } else if (ForceNewColumn && !QRFixedBandType(FQRBandType) && r->CurrentColumn() > 0) {
      r->ForceNewColumn();
    } else {
      EnsureSpace();
      if (AlignToBottom) {
        int b = QRRound(r->PaperLengthForPage() - page->Native(TQRPage::ixBottomMargin) - Size()->Length() -
                        r->PageFooterSize());
        // The cursor is only ever moved down, never back over printed bands. With paper 2970,
        // bottom margin 100, band length 200 and footer 150 the band goes to 2520, but from a
        // cursor already at 2600 it stays there.
        r->CurrentY = std::max(r->CurrentY, b);
      }
    }
    printer = r->QRPrinter();
    // 8. A band kept on one page moves before its record is counted: the
    // totals of the page it leaves (its footer) and those carried onto the
    // next (its header) are made without it.
    if (KeepOnOnePage) {
      // EnsureSpace worked with the linked height; here the stretched height is measured. The move
      // is made once and not repeated, so a band too tall for any column still prints there and
      // continues through the loop below.
      double h = 0;
      ExpandedHeight(h);
      if (h > r->AvailableSpace()) r->NewColumn();
    }
    // 7.
    if (NotifyController) NotifyController->NotifyClients(0);
    // 9. Background.
    if (!TransparentBand && FEnabled && printer) {
      double h = Size()->Length();
      if (PreCaluculateBandHeight) ExpandedHeight(h);
      double saved = Size()->Length();
      // The length is changed for a moment so that the frame rectangle and the exported shape
      // cover the stretched height. It has to be put back afterwards, because the later steps add
      // Expanded to the designed length.
      Size()->SetLength(h);
      BandFrameRect = Rect(printer->XPos(r->CurrentX), printer->YPos(r->CurrentY),
                           printer->XPos(r->CurrentX + Size()->Width()), printer->YPos(r->CurrentY + Size()->Length()));
      if (r->Exporting() && r->ExportFilter()) {
        // The shape is destroyed at the end of this block, so an export filter must not keep the
        // pointer it is given.
        std::unique_ptr<TQRShape> shape(new TQRShape(nullptr));
        shape->Brush().SetStyle(bsSolid);
        shape->Brush().SetColor(Color());
        shape->Pen().SetStyle(psClear);
        shape->SetBounds(BandFrameRect.Left, BandFrameRect.Top, BandFrameRect.Width(), BandFrameRect.Height());
        shape->Frame()->Assign(FFrame);
        r->ExportFilter()->AcceptGraphic(shape->Left(), shape->Top(), shape.get());
      }
      Size()->SetLength(saved);
    }
    // 10.
    if (Height() != 0 && FEnabled && printer) {
      TQRCustomBand* master = dynamic_cast<TQRCustomBand*>(MasterOfBand(this));
      // A columnar sub-detail does not move the cursor down, so the first different band after it
      // has to leave its row first. The group footer of such a sub-detail is excepted and stays on
      // the row beside the records, for which room was kept when wrapping.
      if (!(FQRBandType == rbGroupFooter && QRIsColumnarSubDetail(master))) {
        TQRCustomBand* prev = r->PreviousBand;
        if (QRIsColumnarSubDetail(prev) && prev != this && this != r->Bands()->PageHeaderBand()) {
          r->CurrentY += QRRound(prev->Size()->Length());
          r->CurrentX = origin(r->CurrentColumn());
        }
      }
      r->PreviousBand = this;
      if (auto* sub = dynamic_cast<TQRSubDetail*>(this);
          sub && sub->ColumnarSubDetail() && sub->WrapColumnarSubDetail && sub->HeaderBand())
        r->CurrentX = std::max(r->CurrentX, QRRound(origin(r->CurrentColumn()) + QRRound(sub->HeaderBand()->Size()->Width())));
      if (r->FinalPass() && !TransparentBand && printer->Canvas()) QRFill(*printer->Canvas(), BandFrameRect, Color());
      if (r->Exporting() && r->ExportFilter())
        r->ExportFilter()->AcceptRect(Rect(printer->XPos1(r->CurrentX), printer->YPos1(r->CurrentY),
                                           printer->XPos1(r->CurrentX + Size()->Width()),
                                           printer->YPos1(r->CurrentY + Size()->Length())),
                                      Color());
      // Growth left over from the previous print must not count here, since CanExpand and
      // ExpandBand build on this value.
      Expanded = 0;
      const double L = Size()->Length();
      // The first pass prints every enabled control; later passes print only those whose
      // FPrintFinished is still false, each time in a new column. The loop ends when nothing is
      // left over. The component's before-print event fires in every pass, even for controls
      // already finished.
      for (bool firstPass = true;; firstPass = false) {
        bool allFinished = true;
        for (int i = 0; i < ControlCount(); ++i) {
          auto* p = dynamic_cast<TQRPrintable*>(Controls(i));
          if (!p) continue;
          bool printIt = true;
          if (p->OnBeforePrintComponentEvent) p->OnBeforePrintComponentEvent(p, printIt);
          if (p->IsEnabledForPrint() && p->PrintEnabled() && printIt) {
            if (!firstPass && p->FPrintFinished) continue;
            p->Size()->SetLeft(QRRound(p->Size()->Left()));
            p->Size()->SetWidth(QRRound(p->Size()->Width()));
            const int x = r->CurrentX, y = r->CurrentY;
            QRLogGdiDifference(u"Printing " + p->ClassName(), [&] { p->Print(x, y); });
            allFinished = allFinished && p->FPrintFinished;
          } else {
            QRResetIfAsked(p);
          }
        }
        printer = r->QRPrinter();
        BandFrameRect = Rect(printer->XPos(r->CurrentX), printer->YPos(r->CurrentY),
                             printer->XPos(r->CurrentX + Size()->Width()),
                             printer->YPos(r->CurrentY + Size()->Length() + Expanded));
        // The frame is drawn after the controls, when Expanded is known. A band split over several
        // columns gets a frame around each of its parts.
        FFrame->PrintIt(r, printer->Canvas(), BandFrameRect, printer->XFactor(), printer->YFactor());
        if (allFinished) break;
        // A control continues on the next column or page.
        SetQRDetailBreak(true);
        r->NewColumn();
        SetQRDetailBreak(false);
        // The next part starts again from the designed height; growth made in the previous column
        // would otherwise take up room in the new one.
        Size()->SetLength(L);
        Expanded = 0;
      }
      AdvanceCursor();
      Size()->SetLength(L);
    } else {
      ResetExpressions();
    }
    // 11.
    if (r->Exporting() && r->ExportFilter() && printer)
      r->ExportFilter()->AcceptBand(this, x0 / printer->XFactor(), y0 / printer->YFactor(), Expanded);
  }
  // 12.
  if (AfterPrint && !designing) AfterPrint(this, printBand);
  // 13.
  PrintChildBand();
  // 14.
  SetQRDetailBreak(false);
}

// ---------------------------------------------------------------------------
// Paging

double TCustomQuickRep::PaperLengthForPage() {
  TQRPrinter* printer = QRPrinter();
  // In landscape the sheet's width is the length of the page: paper of 2100 by 2970 gives 2100.
  // Custom paper is taken as it stands, without exchanging the sides.
  bool landscape = FPage->Orientation() == poLandscape && FPage->PaperSize() != TQRPaperSize::Custom;
  double paper = printer ? (landscape ? printer->PaperWidth() : printer->PaperLength()) : 0;
  // A printer that knows no paper measures the report's own page.
  return paper > 0 ? paper : FPage->Native(TQRPage::ixLength);
}

int TCustomQuickRep::AvailableSpace() {
  // A cursor of -1 means that no page is open yet. The zero returned here makes EnsureSpace start
  // a column for the first band with a height, and that opens page 1.
  if (FAvailable || CurrentY == -1) return 0;
  // While streaming, the full paper length is always reported, whatever the cursor says, so a page
  // does not fill up as bands are added.
  if (FExporting && FExportFilter && FExportFilter->Streaming()) {
    TQRPrinter* printer = QRPrinter();
    return QRRound(printer ? printer->PaperLength() : FPage->Native(TQRPage::ixLength));
  }
  // The footer's room is reserved in advance: paper 2970, bottom margin 100, footer 150 and cursor
  // 2000 leave 720. The result may be negative once the cursor is past that limit.
  return QRRound(PaperLengthForPage() - FPage->Native(TQRPage::ixBottomMargin) - FPageFooterSize - CurrentY);
}

bool TCustomQuickRep::IfNoSpaceThenMove(double ARequiredSpace) {
  double length = FPage->Native(TQRPage::ixLength);
  if (ARequiredSpace > length - CurrentY - FPageFooterSize - FPage->Native(TQRPage::ixBottomMargin)) {
    // Moving the cursor this far uses up the column, so the next band has to break. With length
    // 2970 and footer 150 it lands on 2820, and on paper of that length with a bottom margin of
    // 100 AvailableSpace gives -100.
    CurrentY = QRRound(length - FPageFooterSize);
    return true;
  }
  return false;
}

bool TCustomQuickRep::MoveCursorAboveFooter(double AValue) {
  // The bottom margin bounds the page here (the top one was subtracted
  // before, which put the cursor into the footer or past the page).
  int d = QRRound(FPage->Native(TQRPage::ixLength) - AValue - FPageFooterSize -
                  FPage->Native(TQRPage::ixBottomMargin));
  // The cursor moves only downwards. With length 2970, AValue 300, footer 150 and bottom margin
  // 100 the target is 2420; a cursor at or below it stays and the result is false.
  if (CurrentY < d) {
    CurrentY = d;
    return true;
  }
  return false;
}

bool TCustomQuickRep::CanAdvancePaper(TQRCustomBand* ABand) {
  if (QRIsColumnarSubDetail(ABand)) return false;
  if (ABand && ABand->BandType() == rbGroupHeader) {
    auto* master = dynamic_cast<TQRCustomBand*>(MasterOfBand(ABand));
    // Only the sub-detail's own header band shares the row with its records. Another group header
    // under the same master moves the paper on as usual.
    if (QRIsColumnarSubDetail(master) && master->HeaderBandOf() == ABand) return false;
  }
  return true;
}

void TCustomQuickRep::ForceNewColumn() {
  if (FAvailable) return;
  // In column 1 the first request only sets NewColumnForced and does not break; requests after it
  // do. CreateReport clears the flag for each run.
  if (NewColumnForced || FCurrentColumn != 1) NewColumn();
  else NewColumnForced = true;
}

void TCustomQuickRep::ForceNewPage() {
  if (FAvailable) return;
  // NoForceNewPage swallows exactly one forced page and then clears itself.
  if (NoForceNewPage) {
    NoForceNewPage = false;
    return;
  }
  // A page is reached by going through the remaining columns, each with its header: from column 2
  // of 3 the loop opens column 3 and then column 1 of the next page. Cancelling the run ends the
  // loop early.
  do {
    NewColumn();
  } while (FCurrentColumn != 1 && !FCancelled);
}

void TCustomQuickRep::ResetPageFooterSize() {
  FPageFooterSize = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* b = dynamic_cast<TQRCustomBand*>(Controls(i));
    if (!b || b->BandType() != rbPageFooter || !b->BandEnabled()) continue;
    FPageFooterSize += b->Size()->NativeLength();
    // The children of a footer band take room at the bottom too, so they are added to the reserve.
    // The test against b stops a chain that leads back to its own start.
    for (TQRCustomBand* c = b->ChildBand(); c && c != b; c = c->ChildBand()) FPageFooterSize += c->Size()->NativeLength();
  }
}

void TCustomQuickRep::PrintBand(TQRCustomBand* ABand) {
  // Absent bands are accepted as null, so callers can pass the report's optional bands without
  // checking them.
  if (!ABand) return;
  if (ABand->AlignToBottom) {
    // Without LastPageFooter the last page prints no footer, so the summary may use its room.
    if (ABand->BandType() == rbSummary && !Options.Contains(LastPageFooter)) FPageFooterSize = 0;
    int e = QRRound(ABand->Size()->Length() + FPage->Native(TQRPage::ixBottomMargin) + FPageFooterSize);
    int paper = QRRound(PaperLengthForPage());
    // The band is moved only if it fits; otherwise the cursor stays and Print decides on the
    // break. With paper 2970, cursor 2000, length 300, margin 100 and footer 150, the 970 left
    // cover the 550 needed and the band goes to 2420.
    if (paper - CurrentY >= e)
      CurrentY = paper - QRRound(ABand->Size()->Length()) - QRRound(FPage->Native(TQRPage::ixBottomMargin) + FPageFooterSize);
  }
  ABand->Print();
}

std::vector<int> TCustomQuickRep::FoldMarkRows() {
  TQRPrinter* printer = QRPrinter();
  std::vector<int> ys;
  if (!printer) return ys;
  const int length = printer->YSize(printer->PaperLengthValue());
  if (PrintPageCentre) ys.push_back(length / 2);
  if (PrintPageThirds) {
    // Integer division comes first, so a length of 1000 gives rows 333 and 666.
    ys.push_back(length / 3);
    ys.push_back(length / 3 * 2);
  }
  return ys;
}

void TCustomQuickRep::PrintFoldMarks() {
  TQRPrinter* printer = QRPrinter();
  if (!printer || !printer->Canvas()) return;
  const std::vector<int> ys = FoldMarkRows();
  if (ys.empty()) return;
  TMetafileCanvas& c = *printer->Canvas();
  const int x0 = printer->XPos(printer->PrinterSettings()->LeftOffset());
  // The mark ends at least 10 device units before the left margin, so it stays out of the printed
  // area. Three adjacent lines give it its thickness.
  const int x1 = std::min(x0 + printer->XSize(40), printer->XPos(FPage->Native(TQRPage::ixLeftMargin)) - 10);
  for (int y : ys)
    for (int dy = -1; dy <= 1; ++dy) {
      c.MoveTo(x0, y + dy);
      c.LineTo(x1, y + dy);
    }
}

void TCustomQuickRep::NewPage() {
  // The old page has to be closed while FPageCount still holds its number; at 0 there is no page,
  // and no footer or frame is printed.
  EndPage();
  const bool streaming = FExporting && FExportFilter && FExportFilter->Streaming();
  if (FExporting && FExportFilter) FExportFilter->NewPage();
  ++FPageCount;
  TQRPrinter* printer = QRPrinter();
  // A pass that is not final opens only the first printer page; later pages are merely counted.
  if (printer && (FFinalPass || FPageCount == 1)) printer->NewPage();
  CurrentY = QRRound(FPage->Native(TQRPage::ixTopMargin));
  // The page number follows every page opened, not only the first.
  if (EvPageNumber) TQREvEnvironment::SetIntegerConstant(EvPageNumber, FPageCount);
  if (OnStartPage && !ComponentState().Contains(csDesigning)) OnStartPage(this);
  // The background picture comes with the image control; until it stands
  // no control qualifies.
  if (FPageCount > 1 || Options.Contains(FirstPageHeader)) PrintBand(FBands->PageHeaderBand());
  // Later columns of this page start below the page header. On page 1 the title is still to be
  // printed, so its length is added in advance; otherwise column 2 would begin beside the title.
  ColumnTopPosition = CurrentY;
  if (FPageCount == 1 && FBands->TitleBand()) ColumnTopPosition += QRRound(FBands->TitleBand()->Size()->Length());
  // While streaming, the count falls back to 1 after each further page. This comes after the
  // header, which needs the raised count to be printed without FirstPageHeader.
  if (FPageCount > 1 && streaming) --FPageCount;
  PrintFoldMarks();
  // The verdict is made when the page opens and used by EndPage, so it reflects the data as they
  // stood at the top of the page.
  EvaluateInvalidPage();
}

void TCustomQuickRep::NewColumn() {
  // CreateReport starts a run in the last column, so the very first call lands here and opens page
  // 1. With two columns the sequence is page 1 column 1, column 2, then page 2 column 1.
  if (FCurrentColumn >= std::max(1, FPage->Columns())) {
    FCurrentColumn = 1;
    CurrentX = QRRound(FPage->Native(TQRPage::ixLeftMargin));
    NewPage();
  } else {
    const int columns = std::max(1, FPage->Columns());
    int width;
    // The detail band's width sets the column step. Without one the space between the margins is
    // divided: 1900 wide with two columns and 50 between them gives (1900 - 50) / 2 = 925.
    if (TQRCustomBand* detail = FBands->DetailBand()) {
      width = QRRound(detail->Size()->Width());
    } else {
      width = (QRRound(FPage->Native(TQRPage::ixWidth) - FPage->Native(TQRPage::ixLeftMargin) -
                       FPage->Native(TQRPage::ixRightMargin)) -
               QRRound(FPage->Native(TQRPage::ixColumnSpace)) * (columns - 1)) /
              columns;
    }
    CurrentX += width + QRRound(FPage->Native(TQRPage::ixColumnSpace));
    CurrentY = ColumnTopPosition;
    ++FCurrentColumn;
  }
  if (EvColumnNumber) TQREvEnvironment::SetIntegerConstant(EvColumnNumber, FCurrentColumn);
  // At the first column of page 1 the title is still to come, so neither the column header nor the
  // group headers are printed here.
  if (!(FCurrentColumn == 1 && FPageCount == 1)) {
    PrintBand(FBands->ColumnHeaderBand());
    if (FController) FController->ReprintGroupHeaders();
  }
}

void TCustomQuickRep::PrintPageFrame() {
  TQRPrinter* printer = QRPrinter();
  if (!printer) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i)); p && p != FBackgroundcontrol) p->Print(0, 0);
  TRect r = Rect(printer->XPos(FPage->Native(TQRPage::ixLeftMargin)), printer->YPos(FPage->Native(TQRPage::ixTopMargin)),
                 printer->XPos(FPage->Native(TQRPage::ixWidth) - FPage->Native(TQRPage::ixRightMargin)),
                 printer->YPos(FPage->Native(TQRPage::ixLength) - FPage->Native(TQRPage::ixBottomMargin)));
  FFrame->PrintIt(this, printer->Canvas(), r, printer->XFactor(), printer->YFactor());
}

void TCustomQuickRep::EndPage() {
  if (FPageCount > 0) {
    // The footer goes to the place reserved for it, 2970 - 100 - 150 = 2720. A streaming export
    // leaves the cursor alone, so the footer follows the last band directly.
    if (!(FExporting && FExportFilter && FExportFilter->Streaming()))
      CurrentY = QRRound(FPage->Native(TQRPage::ixLength) - FPage->Native(TQRPage::ixBottomMargin) - FPageFooterSize);
    CurrentX = QRRound(FPage->Native(TQRPage::ixLeftMargin));
    if (!FLastPage || Options.Contains(LastPageFooter)) PrintBand(FBands->PageFooterBand());
    PrintPageFrame();
    if (OnEndPage && !ComponentState().Contains(csDesigning)) OnEndPage(this);
    // The mark comes last, so it lies over the footer, the frame and whatever the OnEndPage
    // handler drew.
    if (IsTestConnection || fIsInvalidPage) DrawInvalidPageMark();
  }
  if (FExporting && FExportFilter) FExportFilter->EndPage();
}

// ---------------------------------------------------------------------------
// The run

void TCustomQuickRep::CreateReport(bool CompositeReport) {
  // 1.
  if (!FAvailable) return;
  // 2.
  const bool wasVisible = Visible();
  SetPreviewPage(nullptr);
  // 3.
  if (FPage->Native(TQRPage::ixWidth) - FPage->Native(TQRPage::ixLeftMargin) - FPage->Native(TQRPage::ixRightMargin) < 0) {
    // Margins wider than the paper are both dropped: width 500 with margins of 300 and 300 would
    // leave -100. The change is made to the report's page itself and stays after the run.
    FPage->SetValue(TQRPage::ixLeftMargin, 0);
    FPage->SetValue(TQRPage::ixRightMargin, 0);
  }
  if (FPage->Native(TQRPage::ixLength) - FPage->Native(TQRPage::ixTopMargin) - FPage->Native(TQRPage::ixBottomMargin) < 0) {
    FPage->SetValue(TQRPage::ixTopMargin, 0);
    FPage->SetValue(TQRPage::ixBottomMargin, 0);
  }
  // 4.
  FAvailable = false;
  // FAvailable is false for the whole run, so a second call made meanwhile returns at once; finish
  // sets it back on every way out.
  FCancelled = false;
  FLastPage = false;
  NoForceNewPage = NewColumnForced = NewPageForced = false;
  PreviousBand = nullptr;
  FBackgroundcontrol = nullptr;
  bool begun = false;
  bool passedBefore = false;
  TQRPrinter* printer = QRPrinter();
  // Closes the document at most once, because begun is cleared before the printer is called. A
  // cancelled run aborts it, even in a composite report; otherwise a composite report leaves it to
  // its caller. A pass that is not final is aborted, as its output is not wanted.
  auto endDocument = [&] {
    if (!printer || !begun) return;
    begun = false;
    if (FCancelled) printer->AbortDoc();
    else if (!CompositeReport) FFinalPass ? printer->EndDoc() : printer->AbortDoc();
  };
  auto finish = [&] {
    if (OnReportCreated && printer && printer->PrinterOK()) OnReportCreated(this, FCancelled);
    SetVisible(wasVisible);
    FAvailable = true;
  };
  // The run calculates in native units. The flag tells the error path whether the user's units
  // have to be put back.
  TQRUnit savedUnits = Units();
  bool unitsSwitched = false;
  try {
    // 5.
    bool printReport = true;
    if (!ComponentState().Contains(csDesigning) && BeforePrint) BeforePrint(this, printReport);
    if (printReport) {
      passedBefore = true;
      // 6.
      SetUnits(TQRUnit::Native);
      unitsSwitched = true;
      // 7.
      if (!CompositeReport) {
        if (printer) {
          SetPrinterValues();
          printer->SetTitle(ReportTitle);
          printer->SetCompression(Options.Contains(Compression));
          printer->BeginDoc();
          begun = true;
        }
        // A separate report starts with no page open. A composite one keeps cursor and page count,
        // and so continues where the previous report ended.
        CurrentY = -1;
        FPageCount = 0;
      } else if (printer) {
        FPage->SetPaperSize(printer->PaperSize());
        FPage->SetOrientation(printer->Orientation());
        begun = true;
      }
      // 8.
      FCurrentColumn = std::max(1, FPage->Columns());
      // 9.
      if (FExporting && FExportFilter && !FExportFilter->Active()) {
        // A filter that is already active is not started again, so several reports can write into
        // one export.
        FExportFilter->Start(QRRound(FPage->Native(TQRPage::ixWidth)), QRRound(FPage->Native(TQRPage::ixLength)), &Font());
        FExportFilter->SetEncoding(TextExportEncoding);
      }
      // 10.
      ResetPageFooterSize();
      for (int i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TQRCustomBand*>(Controls(i))) b->SetParentReport(this);
        else if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i))) p->SetParentReport(this);
      }
      CurrentX = QRRound(FPage->Native(TQRPage::ixLeftMargin));
      // 11.
      SetControllerBands();
      FController->BuildTree();
      // The data sets have to be known before Prepare, and the constants are looked up after it.
      // They may be null, which is why each use tests them first.
      FEnvironment->SetDataSetsList(FAllDataSets);
      FEnvironment->Prepare();
      EvPageNumber = FEnvironment->GetConstant(u"PAGENUMBER");
      EvColumnNumber = FEnvironment->GetConstant(u"COLUMNNUMBER");
      EvReportTitle = FEnvironment->GetConstant(u"REPORTTITLE");
      if (EvReportTitle) TQREvEnvironment::SetStringConstant(EvReportTitle, ReportTitle);
      fEvaluator->SetEnvironment(FEnvironment);
      fEvaluator->SetDataSetsList(FAllDataSets);
      // 12.
      FController->Prepare();
      PreparePrintables();
      // 13.
      SetCompositeReportRunning(CompositeReport);
      Execute();
      // 14.
      if (!CompositeReport) {
        CurrentX = QRRound(FPage->Native(TQRPage::ixLeftMargin));
        // This must be set before EndPage, which uses it to decide whether the last page gets a
        // footer.
        FLastPage = true;
        if (!FCancelled) EndPage();
        if (FExporting && FExportFilter) FExportFilter->Finish();
      } else if (Tag() == 999) {
        // Within a composite run only a report whose Tag is 999 closes the page and the export;
        // the others leave the page open for what follows.
        FLastPage = true;
        EndPage();
        if (FExporting && FExportFilter) FExportFilter->Finish();
      }
      // 15.
      SetUnits(savedUnits);
      unitsSwitched = false;
      UnpreparePrintables();
      FController->Unprepare();
      FEnvironment->Unprepare();
      // These point into the environment, which has just been unprepared, so they must not be used
      // by a later page change.
      EvPageNumber = EvColumnNumber = EvReportTitle = nullptr;
      // 16.
      endDocument();
    }
  } catch (...) {
    if (unitsSwitched) SetUnits(savedUnits);
    // Errors during the cleanup are swallowed so that the original one is rethrown. The
    // environment may not have been prepared yet when the run failed, hence the test.
    try {
      UnpreparePrintables();
      FController->Unprepare();
      if (FEnvironment->Prepared()) FEnvironment->Unprepare();
    } catch (...) {
    }
    EvPageNumber = EvColumnNumber = EvReportTitle = nullptr;
    if (passedBefore) {
      // The run failed: its document is aborted, not left open. Aborting
      // stores the open page, which fails again where the pages could not
      // be written (a full disk): that must neither hide why the run
      // failed nor leave the report unavailable for every later run.
      try {
        // In the final pass endDocument would finish the document as if it were complete. It is
        // therefore aborted here, and begun is cleared first so that endDocument then does
        // nothing.
        if (printer && begun && !FCancelled && !CompositeReport && FFinalPass) {
          begun = false;
          printer->AbortDoc();
        }
        endDocument();
      } catch (...) {
      }
    }
    SetCompositeReportRunning(false);
    finish();
    throw;
  }
  SetCompositeReportRunning(false);
  // 17.
  finish();
}

// ---------------------------------------------------------------------------
// Invalid pages

namespace {

const char16_t* const kQRInvalidDocument = u"Dokument je neplatný";
const char16_t* const kQRNotConfirmed = u"Doklad není schválený";
const char16_t* const kQRTestConnection = u"TESTOVACÍ SPOJENÍ - dokument je neplatný";
const char16_t* const kQRInvalidPageEvalError =
    u"CHYBA - Podmínku pro zneplatnění stránky se nepodařilo správně vyhodnotit";
const char16_t* const kQRInvalidPageNotString = u"CHYBA - Podmínka pro zneplatnění stránky musí vracet řetězec";

// The company parameters that together turn the confirmation check on.
constexpr TGUID kQRConfirmationParam1{0xA6B84F57, 0x4FA3, 0x4D83, {0x8B, 0x30, 0x6C, 0xB4, 0x46, 0xC6, 0xD1, 0x56}};
constexpr TGUID kQRConfirmationParam2{0x46D12E20, 0xC791, 0x4D8F, {0x99, 0xA2, 0x25, 0x83, 0x2C, 0x3A, 0xFB, 0x02}};

// Whether the report prints a document that needs confirmation and has
// none; every step that finds nothing to check answers false.
bool QRDocumentAwaitsConfirmation(TCustomQuickRep* AReport) {
  try {
    IRef<IZvApplicationContext> context = AppContext();
    IRef<IZvRepChnlACe> channels = context ? ZvQueryExtension<IZvRepChnlACe>(context) : nullptr;
    if (!channels || !AReport->Evaluator()) return false;
    IRef<TZvReportChannel> channel = channels->ChannelByID(AReport->Evaluator()->ReportChannel());
    if (!channel) return false;
    IRef<IZvObjectSpace> space = channel->GetObjectSpace();
    if (!space) return false;
    IRef<IInterface> os(space);
    IRef<IZvCompanyCache> company = ZvQueryInterface<IZvCompanyCache>(os);
    if (!company) company = Supports<IZvCompanyCache>(os);
    // Both parameters have to be 1; with either of them different the document is not even loaded.
    if (!company || company->GetParameterValue(kQRConfirmationParam1) != 1 ||
        company->GetParameterValue(kQRConfirmationParam2) != 1)
      return false;
    UnicodeString cls = channel->ObjectManager() ? channel->ObjectManager()->GetFieldCLSID(u"MAIN.ID", false) : u"";
    if (ZRLString::IsBlank(cls)) return false;
    TDataSet* main = nullptr;
    if (IRef<IZvList<TDataSet*>> sets = AReport->AllDataSets())
      for (TDataSet* ds : *sets)
        if (ds && SameText(ds->Name(), u"MAIN")) {
          main = ds;
          break;
        }
    TField* id = main ? main->FindField(u"ID") : nullptr;
    // The ID is read from the record on which MAIN stands when the page opens, so a report over
    // several documents is judged page by page.
    UnicodeString idText = id ? id->AsString() : UnicodeString();
    if (ZRLString::IsBlank(idText)) return false;
    IRef<IZvBusinessObject> object = space->Load(ZRLGuid::Unpack(cls), idText, false, sbocEnable);
    IRef<IZvDocConfirmationSubject> subject = ZvQueryInterface<IZvDocConfirmationSubject>(IRef<IInterface>(object));
    if (!subject) subject = Supports<IZvDocConfirmationSubject>(object);
    return subject && subject->GetConfirmationApplies() && !subject->GetIsConfirmed();
  } catch (const ENotImplemented&) {
    // A company cache that keeps no parameters has nothing to check.
    return false;
  }
}

}  // namespace

void TCustomQuickRep::EvaluateInvalidPage() {
  // The previous page's result is dropped first, so one invalid page does not mark those after it.
  fIsInvalidPage = false;
  fInvalidPageText.clear();
  if (!ZRLString::IsBlank(InvalidPageExpression)) {
    TQREvResult v;
    try {
      v = fEvaluator->Calculate(InvalidPageExpression);
    } catch (const Exception&) {
      throw EQRError(kQRInvalidPageEvalError);
    }
    // A text result is itself the reason printed, and an empty one means a valid page. A boolean
    // true uses the standard text. Other kinds stop the run: an integer 1 is not taken for true.
    switch (v.Kind) {
      case resString:
        fInvalidPageText = v.strResult;
        fIsInvalidPage = !v.strResult.empty();
        break;
      case resBool:
        fIsInvalidPage = v.booResult;
        if (fIsInvalidPage) fInvalidPageText = kQRInvalidDocument;
        break;
      case resError: throw EQRError(kQRInvalidPageEvalError);
      default: throw EQRError(kQRInvalidPageNotString);
    }
  }
  // The confirmation check loads a business object, so it is made only for forms and only if the
  // expression has not already invalidated the page.
  if (!fIsInvalidPage && IsForm && QRDocumentAwaitsConfirmation(this)) {
    fIsInvalidPage = true;
    fInvalidPageText = Format(u"%s - %s", {UnicodeString(kQRNotConfirmed), UnicodeString(kQRInvalidDocument)});
  }
}

TRect TCustomQuickRep::InvalidPageMarkArea() {
  TQRPrinter* printer = QRPrinter();
  if (!printer) return TRect{};
  double w = printer->PaperWidth(), h = printer->PaperLength();
  if (w <= 0 || h <= 0) {
    w = FPage->Native(TQRPage::ixWidth);
    h = FPage->Native(TQRPage::ixLength);
  }
  if (FPage->Orientation() == poLandscape && FPage->PaperSize() != TQRPaperSize::Custom) std::swap(w, h);
  return Rect(printer->XPos(FPage->Native(TQRPage::ixLeftMargin)), printer->YPos(FPage->Native(TQRPage::ixTopMargin)),
              printer->XPos(w) - printer->XSize(FPage->Native(TQRPage::ixRightMargin)),
              printer->YPos(h) - printer->YSize(FPage->Native(TQRPage::ixBottomMargin)));
}

int TCustomQuickRep::InvalidPageFontSize() {
  TQRPrinter* printer = QRPrinter();
  // The size follows the printer's resolution: with XFactor 1.1811 and a screen of 96 pixels per
  // inch it is 11.811 / 0.37795, about 31.
  return printer ? QRRound(printer->XFactor() * 10 / (Screen()->PixelsPerInch() / 254.0)) : 0;
}

UnicodeString TCustomQuickRep::InvalidPageMarkText() const {
  // The test connection takes precedence over the page's own reason and marks valid pages too.
  if (IsTestConnection) return kQRTestConnection;
  return fIsInvalidPage ? fInvalidPageText : UnicodeString();
}

void TCustomQuickRep::DrawInvalidPageMark() {
  TQRPrinter* printer = QRPrinter();
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& c = *printer->Canvas();
  const TRect area = InvalidPageMarkArea();
  c.MoveTo(area.Left + 1, area.Bottom - 1);
  c.LineTo(area.Right, area.Top);
  TFont saved = c.Font;
  c.Font.SetName(u"Liberation Sans");
  c.Font.SetSize(InvalidPageFontSize(), Screen()->PixelsPerInch());
  c.Font.SetStyle(TFontStyles{fsItalic});
  c.Font.SetColor(clBlack);
  const UnicodeString text = InvalidPageMarkText();
  // The strip is as high as the text plus 8 units, and the text starts 4 units below its top. It
  // is drawn after the diagonal, so it covers the line's lower end and the text stays readable.
  const int d = TextHeight(c.Font, text) + QRRound(printer->YFactor() * 8);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.SetTextAlign(0);
  c.Rectangle(Rect(area.Left, area.Bottom - d, area.Right, area.Bottom));
  c.TextOut(area.Left + QRRound(printer->XFactor() * 10), area.Bottom - d + QRRound(printer->YFactor() * 4), text);
  c.Font = saved;
}
