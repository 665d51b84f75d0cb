// The panel grid's painting: cells from the evaluated store, texts running
// over into empty neighbours, the design headers, and the busy overlay
// (the last picture dimmed with a caption) while a run takes long.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "Themes.h"
#include "VclGraphics.h"
#include "iThreadPoolACe.h"
#include "iZRLSystem.h"
#include "uImageFilters.h"
#include "uZvShowGrid.h"

// Asks the pool for tasks of this context and this grid that are not cancelled. Only ptMain is
// counted, the pool type in which the actualization run itself is created; its sub-tasks use
// ptExecuting. A missing provider or pool, or an exception, counts as not busy, so painting goes
// on.
bool TZvDBShowGrid::IsBusy() {
  try {
    IRef<IZvContext> context = GetContext();
    auto info = Supports<IZvContextSupportingInfoProvider>(context);
    if (!info) return false;
    auto pool = ZvQueryExtension<IZvThreadPoolACe>(OwnerAppContext());
    return pool && pool->GetNotCanceledTasksCount(info->GetCrossIdentification(), fIdentificationToThread,
                                                  ZvPoolTypes({ptMain})) > 0;
  } catch (const Exception&) {
    return false;
  }
}

// Fills the strips recorded after a size change and then resets them, so each is filled once. A
// Right or Bottom of zero means that no strip is pending. The brush colour must already be set,
// which Paint does just before the call.
void TZvDBShowGrid::CorrectBkPaintNewSize() {
  TCanvas* c = GridCanvas();
  if (!c) return;
  if (fDifferenceSizeAfterSet.Right > 0) {
    c->FillRect(TRect{fDifferenceSizeAfterSet.Left, 0, fDifferenceSizeAfterSet.Right, Height()});
    fDifferenceSizeAfterSet.Left = fDifferenceSizeAfterSet.Right = 0;
  }
  if (fDifferenceSizeAfterSet.Bottom > 0) {
    c->FillRect(TRect{0, fDifferenceSizeAfterSet.Top, Width(), fDifferenceSizeAfterSet.Bottom});
    fDifferenceSizeAfterSet.Top = fDifferenceSizeAfterSet.Bottom = 0;
  }
}

void TZvDBShowGrid::WriteText() {
  TCanvas* c = GridCanvas();
  if (!c) return;
  const bool styled = StylesEnabled();
  TFontStyles bold;
  bold.Include(fsBold);
  // The font is set before the caption is measured, because TextWidth and TextHeight depend on it.
  c->Font.SetStyle(bold);
  c->Font.SetName(u"MS Shell Dlg 2");
  c->Font.SetSize(8, 96);
  c->Font.SetColor(styled ? StyleColor(u"acl_DefPanelActualizeDataFontColor", clBlack) : clBlack);
  c->Brush.SetStyle(bsSolid);
  c->Brush.SetColor(styled ? StyleColor(u"acl_DefPanelActualizeDataBackColor", clWindow) : clWindow);
  const UnicodeString caption = SZvShowGridBusy;
  const int w = c->TextWidth(caption), h = c->TextHeight(caption);
  // Centres the caption: with a width of 300 and a text 100 wide, x is 100 and the filled box runs
  // from 90 to 210.
  int x = (Width() - w) / 2, y = (Height() - h) / 2;
  // A caption wider than the control would get a negative x and lose its beginning. With a width
  // of 80 and a text of 120, x would be -20 and becomes 0.
  if (Width() - w < 2) x = 0;
  if (Height() - h < 2) y = 0;
  c->TextRect(TRect{x - 10, y - 10, x + w + 10, y + h + 10}, x, y, caption);
}

// Paints either the cells or the overlay. While a run is busy, fPainting goes from pNormal to
// pBlendTiming, by the timer to pBlend, and after dimming to pBlendet. DrawCell sets it back to
// pNormal once a cell is really drawn.
void TZvDBShowGrid::Paint() {
  if (ComponentState().Contains(csDesigning)) {
    TZVclCustomGrid::Paint();
    return;
  }
  const bool busy = IsBusy();
  // Kept for DrawCell, so the pool is asked once per paint and not once per cell, and all cells of
  // one paint follow the same answer.
  fPaintBusy = busy;
  // The very first paint takes the lower path even when nothing runs, because fPainting is still
  // pNotInitialized. It moves on to pBlendTiming there, so the next idle paint draws the cells.
  if (!busy && fPainting != pNotInitialized) {
    fBlentTimer->SetEnabled(false);
    TZVclCustomGrid::Paint();
    // The cells covered the whole control: no strip is left to fill, and
    // the next busy paint keeps this picture.
    fDifferenceSizeAfterSet = TRect{};
    return;
  }
  if (Width() <= 0 || Height() <= 0 || !Canvas()) return;
  TCanvas canvas(Canvas());
  struct TScope {
    TZVclCustomGrid* Grid;
    TCanvas*& Ref;
    // The canvas is a local object, so the pointer to it is cleared on each way out. The scope is
    // declared after the canvas and ends before it.
    ~TScope() { Ref = nullptr; }
  } scope{this, FGridCanvas};
  FGridCanvas = &canvas;
  canvas.Brush.SetColor(FImplicitBackColor);
  CorrectBkPaintNewSize();
  const TRect whole{0, 0, Width(), Height()};
  switch (fPainting) {
    case pNotInitialized:
    case pNormal:
      // The previous picture stays until the overlay is due.
      fPainting = pBlendTiming;
      fBlentTimer->SetEnabled(true);
      return;
    case pBlend: {
      fBlentTimer->SetEnabled(false);
      // The state moves on before the dimming, so later paints reuse the picture. Blending again
      // would dim an already dimmed image.
      fPainting = pBlendet;
      const bool styled = StylesEnabled();
      const TColor color = styled ? StyleColor(u"acl_DefPanelBlendColor", 0xFFFFFF) : TColor(0xFFFFFF);
      // The strength is looked up like a style colour but used as a plain number, with 50 as the
      // default.
      const int strength = styled ? int(StyleColor(u"acl_DefPanelBlendValue", 50)) : 50;
      const auto start = std::chrono::steady_clock::now();
      ImageBlend(canvas, whole, color, strength);
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      ZRLSystem::ODSD(u"Process overlay on %d ms", {int(ms.count())});
      // The dimmed picture is saved before the caption is written. The pBlendet branch can then
      // draw it and write the caption anew for the current size.
      fBlendedImage = std::make_unique<TBitmap>(Width(), Height());
      fBlendedImage->Canvas().CopyRect(whole, canvas, whole);
      WriteText();
      return;
    }
    case pBlendet:
      if (fBlendedImage) {
        canvas.Draw(0, 0, *fBlendedImage);
        WriteText();
      }
      return;
    case pBlendTiming: return;
  }
}

void TZvDBShowGrid::BlendTimerTick(TObject*) {
  fBlentTimer->SetEnabled(false);
  // The timer fires once per start. If DrawCell has reset the state meanwhile, the tick changes
  // nothing and no overlay appears.
  if (fPainting == pBlendTiming) {
    fPainting = pBlend;
    Invalidate();
  }
}

void TZvDBShowGrid::PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) {
  if (TCanvas* c = GridCanvas()) {
    // The current cell gets the ordinary background, so it does not stand out from the others.
    c->Brush.SetColor(FImplicitBackColor);
    c->FillRect(ARect);
  }
}

void TZvDBShowGrid::WriteCellText(const TRect& ARect, int AX, const UnicodeString& AText) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  // Centres the line in a standard row: with a row height of 20 and a text height of 13,
  // textHeight is 16 and the text starts 4 below the top.
  const int textHeight = c->TextHeight(u"W") + 3;
  c->TextRect(ARect, AX, ARect.Top + (StandardRowHeight() - textHeight) / 2 + 2, AText);
}

bool TZvDBShowGrid::DataCellExists(int ARow, int ACol) {
  // The range checks come first, so GetCellExist is asked only for indexes within the definition.
  return ARow >= 0 && ACol >= 0 && ARow < fDefinition->GetRowCount() && ACol < fDefinition->GetColCount() &&
         fDefinition->GetCellExist(ARow, ACol);
}

// Determines text, position, width and colours of a data cell and returns its state; only the font
// style of the canvas is changed here. The canvas must exist, which DrawCell checks before it gets
// here directly or through iOutputTextPart.
TZvEvaluationConditionResult TZvDBShowGrid::iPrepare(int ARow, int ACol, const TRect& ARect, UnicodeString& AText,
                                                     int& AX, int& AW, TColor& ABack, TColor& AFont) {
  TCanvas* c = GridCanvas();
  // The bounds are taken from State but also guard the access to Cells, so both arrays must have
  // the same shape.
  const bool inside = ARow >= 0 && ARow < int(fActualData.State.size()) && ACol >= 0 &&
                      ACol < int(fActualData.State[ARow].size());
  const TZvEvaluationConditionResult state = inside ? fActualData.State[ARow][ACol] : ZvECRFalse;
  AText = state == ZvECRDataProtection ? UnicodeString(SZvShowGridProtected)
                                       : (inside ? fActualData.Cells[ARow][ACol] : UnicodeString());
  TFontStyles style = c->Font.Style();
  if (fDefinition->GetCellBold(ARow, ACol))
    style.Include(fsBold);
  else
    style.Exclude(fsBold);
  // The style is set before measuring, since bold text is wider and centred or right-aligned text
  // depends on AW.
  c->Font.SetStyle(style);
  AW = c->TextWidth(AText);
  AX = ARect.Left + (ACol == 0 && StylesEnabled() ? 2 : 0);
  switch (fDefinition->GetCellAlignment(ARow, ACol)) {
    // In a cell from 100 to 200 a text of 40 starts at 130 when centred and at 160 when
    // right-aligned. A centred text of 160 starts at 70, left of its cell, and so can run into the
    // neighbour.
    case 1: AX = ARect.Left + (ARect.Right - ARect.Left - AW) / 2; break;
    case 2: AX = ARect.Right - AW; break;
    default: break;
  }
  ABack = fDefinition->GetOwnCellColor(ARow, ACol) ? fDefinition->GetCellColor(ARow, ACol) : FImplicitBackColor;
  AFont = fDefinition->GetOwnCellFontColor(ARow, ACol) ? fDefinition->GetCellFontColor(ARow, ACol)
                                                        : FImplicitFontColor;
  return state;
}

// Draws the part of a neighbour's text that falls into the empty cell ARect. The position is
// computed from the neighbour's own rectangle, and the output is clipped to ARect.
void TZvDBShowGrid::iOutputTextPart(const TRect& ARect, int ARow, int ACol) {
  TCanvas* c = GridCanvas();
  UnicodeString text;
  int x = 0, w = 0;
  TColor back = 0, font = 0;
  const TRect own = MirroredClientRect(CellRect(ACol + FixedCols(), ARow + FixedRows()));
  iPrepare(ARow, ACol, own, text, x, w, back, font);
  c->Brush.SetStyle(bsClear);
  // The text starts inside ARect, ends inside it or spans it. A left-aligned text of 80 in a cell
  // from 0 to 50 ends at 80, inside the next cell from 50 to 100.
  const bool reaches = (x > ARect.Left && x < ARect.Right) || (x + w > ARect.Left && x + w < ARect.Right) ||
                       (x < ARect.Left && x + w > ARect.Right);
  if (reaches) {
    c->Brush.SetColor(back);
    c->Font.SetColor(font);
  }
  c->FillRect(ARect);
  WriteCellText(ARect, x, text);
  c->Brush.SetStyle(bsSolid);
}

void TZvDBShowGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  const bool designing = ComponentState().Contains(csDesigning);
  std::unique_lock lock(fDataLock, std::defer_lock);
  if (!designing) {
    // The painting thread never waits for the data: if the lock is taken, the cell keeps its
    // previous picture. Otherwise the lock is held until the end of the method, so the store
    // cannot change under it.
    if (fPaintBusy || !lock.try_lock()) return;
  }
  fBlentTimer->SetEnabled(false);
  // A cell drawn from the store makes the picture current, so a pending overlay is called off.
  fPainting = pNormal;
  // Data indexes without the headers; they are negative in header cells, which the range tests
  // below rely on.
  const int r = ARow - FixedRows(), col = ACol - FixedCols();
  const bool styled = StylesEnabled();
  // The condition markers of the design headers.
  if ((ACol < FixedCols() && r >= 0 && !fDefinition->GetRowCondition(r).empty()) ||
      (ARow < FixedRows() && col >= 0 && !fDefinition->GetColCondition(col).empty())) {
    const TZvEvaluationConditionResult state = ACol < FixedCols() ? StoredRowState(r) : StoredColState(col);
    if (state == ZvECRError && fCanEdit) {
      c->Brush.SetColor(clRed);
      c->Font.SetColor(clWhite);
    } else {
      c->Brush.SetColor(styled ? FImplicitBackColor : clHighlight);
      c->Font.SetColor(styled ? FImplicitFontColor : clHighlightText);
    }
    c->FillRect(ARect);
    WriteCellText(ARect, ARect.Left + 1, u"?");
  }
  // The selected cell is filled with the plain colours before its text is drawn, so the selection
  // leaves no mark.
  if (AState.Contains(gdSelected)) {
    c->Brush.SetColor(FImplicitBackColor);
    c->Font = Font();
    c->Font.SetColor(FImplicitFontColor);
    c->FillRect(ARect);
  }
  const bool inData = r >= 0 && col >= 0 && r < int(fActualData.Cells.size()) &&
                      col < int(fActualData.Cells[r].size());
  if (inData && ((DataCellExists(r, col) && !fDefinition->GetCellData(r, col).empty()) ||
                 fActualData.State[r][col] == ZvECRDataProtection)) {
    UnicodeString text;
    int x = 0, w = 0;
    TColor back = 0, font = 0;
    const TZvEvaluationConditionResult state = iPrepare(r, col, ARect, text, x, w, back, font);
    if (state == ZvECRError && fCanEdit) {
      back = clRed;
      font = clWhite;
    }
    c->Brush.SetColor(back);
    c->Font.SetColor(font);
    c->FillRect(ARect);
    WriteCellText(ARect, x, text);
  } else if (inData) {
    // A neighbour can lend its text only if it exists, has content and its column is not switched
    // off by its condition.
    auto candidate = [&](int k) {
      const int dc = k - FixedCols();
      return DataCellExists(r, dc) && StoredColState(dc) != ZvECRFalse && !fDefinition->GetCellData(r, dc).empty();
    };
    // The nearest candidate on the left is tried first, then the nearest on the right. Each search
    // stops at its first candidate, whether or not that text reaches this cell.
    for (int k = ACol - 1; k >= FixedCols(); --k)
      if (candidate(k)) {
        iOutputTextPart(ARect, r, k - FixedCols());
        break;
      }
    for (int k = ACol + 1; k < ColCount(); ++k)
      if (candidate(k)) {
        iOutputTextPart(ARect, r, k - FixedCols());
        break;
      }
  }
  if (styled) {
    if (ARow < FixedRows()) {
      c->Brush.SetStyle(bsSolid);
      TRect rect = ARect;
      rect.Bottom -= GridLineWidth();
      // The separator is drawn between data columns only: with one fixed column and five columns
      // in all, columns 1 to 3 get it and the last one does not.
      const bool inner = FixedCols() - 1 < ACol && ACol < ColCount() - 1;
      if (inner) rect.Right -= GridLineWidth();
      c->Brush.SetColor(GetThemedFixedCellFillColor());
      c->FillRect(rect);
      if (inner) {
        c->Brush.SetColor(GetThemedFixedCellBorderColor());
        c->FillRect(TRect{rect.Right, rect.Top, rect.Right + GridLineWidth(), rect.Bottom});
      }
    } else if (ACol < FixedCols()) {
      c->Brush.SetStyle(bsSolid);
      c->Brush.SetColor(GetThemedCellFillColor());
      c->FillRect(ARect);
    }
  }
}
