// The multi-line grid's painting: rows rendered into the cached row images
// and copied onto the window, the gap and image columns, the lines, the
// focus frame, and the drawing of cells, header cells and row colours.
#include <algorithm>

#include "Themes.h"
#include "iImageListACe.h"
#include "iKVORStylesACe.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"
#include "uError.h"
#include "uVisualEffects.h"
#include "uZCLImageList.h"
#include "uZvMultiGrid.h"

namespace {

// Edges are half-open, so rectangles that merely touch do not meet: one ending at x 10 and one
// starting at x 10 give false. An empty rectangle lying inside the other still counts as meeting
// it.
bool Meets(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

bool Themed() { return StyleServices()->Enabled(); }

// LineTo leaves out its end point, so callers pass an end one past the last pixel they want drawn.
void Line(TCanvas& C, int X1, int Y1, int X2, int Y2) {
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

// A raised inner edge of one side: light on top and left, shadow on the
// bottom and right.
void RaisedEdges(TCanvas& C, const TRect& R, bool AHorizontal, bool AVertical) {
  // The pen colour is borrowed and given back, so a caller may go on drawing with its own. The pen
  // width is taken as it stands.
  const TColor keep = C.Pen.Color();
  if (AVertical) {
    C.Pen.SetColor(clBtnHighlight);
    Line(C, R.Left, R.Top, R.Left, R.Bottom);
    C.Pen.SetColor(clBtnShadow);
    // Right is exclusive in a rectangle, so the last column inside is Right - 1. The bottom edge
    // below follows the same rule.
    Line(C, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
  }
  if (AHorizontal) {
    C.Pen.SetColor(clBtnHighlight);
    Line(C, R.Left, R.Top, R.Right, R.Top);
    C.Pen.SetColor(clBtnShadow);
    Line(C, R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
  }
  C.Pen.SetColor(keep);
}

// What the indicator column can show for a record row. DrawIndicatorCell picks one from the data
// set's state, the current row and the mark.
enum TGlyph { glNone, glArrow, glEdit, glInsert, glMultiDot, glMultiArrow };

}  // namespace

// ---------------------------------------------------------------------------
// Invalidation

void TZvMultiGrid::InvalidateRow(int Index) {
  if (!HandleAllocated()) return;
  TRect r = FullRowRect(Index);
  InvalidateRect(Handle(), &r, false);
  // The header is drawn from the current row's layout, so a change in a row can change the header
  // as well and both are invalidated together.
  if (FOptions.Contains(goHeaders)) {
    TRect h = RowRect(0);
    InvalidateRect(Handle(), &h, false);
  }
}

void TZvMultiGrid::InvalidateDataRow(int ARow) {
  // Two things are needed for a row to look different: the dirty flag, without which PaintRow
  // copies the cached image again, and the invalidated window area. The cache is indexed by data
  // row, the window by display row, which is one more when there is a header.
  if (ARow >= 0 && FActiveRows->GetExists(ARow)) FActiveRows->GetRows(ARow)->SetDirty(true);
  InvalidateRow(DisplayRow(ARow));
}

// Unlike InvalidateDataRow this concerns the whole row cache. It ends in the grid's own
// Invalidate, so the counts of the info panel are brought up to date as well.
void TZvMultiGrid::RepaintGrid() {
  FActiveRows->Refresh();
  Invalidate();
}

// Hooking the panel update here keeps its record number and mark count in step with the grid
// without separate calls after a move or a marking. UpdateInfoGridPanel returns at once when there
// is no panel or the grid is being destroyed.
void TZvMultiGrid::Invalidate() {
  TCustomControl::Invalidate();
  UpdateInfoGridPanel();
}

void TZvMultiGrid::RepaintCurrentRow() { InvalidateDataRow(FRowIndex); }

void TZvMultiGrid::RepaintSelectedRows() {
  // Marks mean something only with multiple selection and at least one record; otherwise there is
  // nothing to ask IsRowSelected about. The loop then covers the rows of the window, not the whole
  // list of marks.
  if (!MultiSelect() || !FGridLink->DataSet() || FGridLink->RecordCount() <= 0) return;
  for (int i = 0; i < FDataRowCount; ++i)
    if (IsRowSelected(i)) InvalidateDataRow(i);
}

void TZvMultiGrid::ReleaseRowCache() {
  // May be called when there is no row cache; nothing is done then.
  if (!FActiveRows) return;
  FActiveRows->ReleaseWorkDC();
  FActiveRows->Clear();
}

TColor TZvMultiGrid::FocusedRowFrameColor() { return TZvMultiGridColors::GetFocusedRowFrameColor(IsGridFocused()); }

TColor TZvMultiGrid::HeaderFontColor(bool AHot) { return TZvMultiGridColors::GetHeaderFontColor(IsGridFocused(), AHot); }

// The button sits in the header's gap cell, so it needs a header, and it needs a layout of several
// lines to switch between. The designer never shows it.
bool TZvMultiGrid::HasVisibleLineButton() {
  return FOptions.Contains(goHeaders) && HasSeveralLines() && !IsDesigning();
}

bool TZvMultiGrid::IsCustomStyled() { return Themed() && TStyleManager::IsCustomStyleActive(); }

// ---------------------------------------------------------------------------
// The paint

void TZvMultiGrid::PaintWindow(HDC ADC) {
  if (!ADC) return;
  // Entered after the null check, so the early return leaves no open entry. Both ways out further
  // down, the normal one and the exception, close it.
  ProfilerEnter(u"PaintWindow");
  // A paint that did not come through WM_PAINT paints what the context clips.
  if (FPaintRect.Width() <= 0 && FPaintRect.Height() <= 0) {
    const TRect clip = ADC->ClipRect();
    FPaintRect = Rect(EdgeLeft, clip.Top, clip.Right - (EdgeLeft + EdgeRight), clip.Bottom);
  }
  // The canvas lives for this one paint. PaintGapCell, PaintImageCell, DrawFixedCell,
  // DrawIndicatorCell, PaintRowEdges and PaintFocusFrame use it without a check, so they may be
  // called only between here and the reset at the end.
  FCanvas = std::make_unique<TCanvas>(ADC);
  FCanvas->Font = Font();
  const bool headers = FOptions.Contains(goHeaders), rowLines = FOptions.Contains(goRowLines);
  try {
    const int keep = GetActiveRecord();
    {
      // Painting moves the link's active record from row to row. It is put back when this block
      // ends, also after an exception, so that what follows again sees the record the grid stood
      // on.
      TZvScopeExit atEnd([&] { SetActiveRecord(keep); });
      for (int i = 0; i < FDataRowCount; ++i) {
        SetActiveRecord(i);
        // A row outside the paint rectangle is neither rendered nor copied. Its dirty flag stays
        // set, so it is rendered when it does come into a paint.
        if (Meets(RowRect(DisplayRow(i)), FPaintRect)) PaintRow(ADC, i);
      }
    }
    // Comes after the rows because PaintHeader releases the work image and selects another one.
    // The current row is passed since its layout decides which header cells are shown.
    if (headers) PaintHeader(ADC, FRowIndex);
    // The gap and image cells must follow the rows: a copied row image starts at x 0 and covers
    // these columns too, so painting them earlier would have them overwritten.
    if (FOptions.Contains(goGap)) {
      if (headers) PaintGapCell(0);
      for (int i = 0; i < FDataRowCount; ++i) PaintGapCell(DisplayRow(i));
    }
    if (ShowsImages()) {
      if (headers) PaintImageCell(0);
      for (int i = 0; i < FDataRowCount; ++i) PaintImageCell(DisplayRow(i));
    }
    TCanvas& c = *FCanvas;
    const TColor lineColour = TZvMultiGridColors::GetColorForHorizontalLineRow(true);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(lineColour);
    const int rowRight = EdgeLeft + RowWidth();
    if (headers && (rowLines || FOptions.Contains(goFixRowLines))) {
      // With row lines the line runs just under the data rectangle, without them on its last pixel
      // row. For a bottom of 20 that is y 20 or y 19.
      const int y = DataRect(0).Bottom - (rowLines ? 0 : 1);
      Line(c, EdgeLeft, y, rowRight, y);
      PaintRowEdges(RowRect(0), FRowIndex, true);
    }
    if (rowLines)
      for (int i = 0; i < FDataRowCount; ++i) {
        const TRect d = DataRect(DisplayRow(i));
        c.Pen.SetColor(lineColour);
        Line(c, Themed() ? EdgeLeft : d.Left, d.Bottom, rowRight, d.Bottom);
        PaintRowEdges(RowRect(DisplayRow(i)), i, false);
      }
    if (headers && FOptions.Contains(goFixRowLines) && !fCtl3D) {
      c.Pen.SetColor(IsCustomStyled() ? (FReadOnly ? cl3DLight : clWindow) : lineColour);
      const TRect h = RowRect(0);
      Line(c, h.Left, h.Bottom - 1, h.Right, h.Bottom - 1);
    }
    PaintFocusFrame();
    // Below the rows.
    const int top = RowRect(DisplayRow(FDataRowCount)).Top;
    const TRect below = Rect(0, top, ClientWidth(), ClientHeight() + (rowLines ? 1 : 0));
    // Only the vertical extent of the paint rectangle is compared, against the full client width,
    // because its sides may have been drawn in by the grid's edges while the area below the rows
    // reaches from side to side.
    if (below.Height() > 0 && Meets(below, Rect(0, FPaintRect.Top, ClientWidth(), FPaintRect.Bottom))) {
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(TZvMultiGridColors::Named(u"acl_InactiveRecordWithoutFocusBack", clWindow));
      c.FillRect(below);
    }
  } catch (...) {
    // The same clearing as on the normal way out. A canvas or rectangle left behind would be taken
    // over by the next paint.
    FCanvas.reset();
    FPaintRect = TRect();
    ProfilerExit(u"PaintWindow");
    throw;
  }
  FCanvas.reset();
  // An empty rectangle makes the next paint fall back on the context's clip unless it is given a
  // rectangle of its own.
  FPaintRect = TRect();
  // Runs after the canvas and the paint rectangle are given up, so a repaint caused by changed
  // widths does not meet the state of this one. It is skipped in the designer and after an
  // exception.
  if (!IsDesigning()) ApplyAutoSizeWidths();
  ProfilerExit(u"PaintWindow");
}

void TZvMultiGrid::CopyWorkImage(HDC ADC, int ADisplayRow) {
  TZvCanvas* src = FActiveRows->GetWorkDC();
  if (!src || !ADC) return;
  const TRect row = RowRect(ADisplayRow);
  // The copy is limited to the smaller of window and image in width, and of row height and image
  // height, so no pixel is read past the image.
  const TRect dest = Rect(0, row.Top, std::min(ClientWidth(), src->Width()), row.Top + std::min(FRowHeight, src->Height()));
  // A recording canvas notes the call in its list; the pixels are copied all the same.
  if (auto* rec = dynamic_cast<TZvRecordingCanvas*>(ADC))
    rec->Calls.push_back("CopyRect " + RectText(dest) + " from 0,0," + std::to_string(dest.Width()) + "," +
                         std::to_string(dest.Height()));
  // A plain copy of the image's rows into the context's clip.
  const TPoint o = ADC->Origin();
  const TRect clip = ADC->SurfaceClip();
  // The destination is moved by the context's origin and cut to its clip. With a destination of 0
  // to 300, an origin of 10 and a clip of 50 to 200, x0 is 50 and x1 is 200, and the source is
  // read from column 40 up to 190.
  const int x0 = std::max(dest.Left + o.X, clip.Left), x1 = std::min(dest.Right + o.X, clip.Right);
  if (x1 <= x0) return;
  for (int y = dest.Top; y < dest.Bottom; ++y) {
    const int sy = y + o.Y;
    if (sy < clip.Top || sy >= clip.Bottom) continue;
    uint32_t* to = ADC->PixelRow(sy);
    const uint32_t* from = src->PixelRow(y - dest.Top);
    if (!to || !from) continue;
    std::copy(from + (x0 - o.X - dest.Left), from + (x1 - o.X - dest.Left), to + x0);
  }
  // Writing through PixelRow goes around the drawing calls, so the context has to be told that its
  // pixels changed.
  ADC->MarkDirty();
}

void TZvMultiGrid::PaintRow(HDC ADC, int ARow) {
  // Selects the image that RenderRow draws into and CopyWorkImage reads from, so it has to come
  // before both.
  FActiveRows->SetWorkBitmapIndex(ARow);
  TZvActiveRow* row = FActiveRows->GetRows(ARow);
  // The current row is rendered at every paint, whatever its flag says; other rows are rendered
  // only when dirty and otherwise come from the cached image.
  if (ARow == FRowIndex || row->Dirty()) RenderRow(ARow, false, ARow == FRowIndex);
  CopyWorkImage(ADC, DisplayRow(ARow));
}

void TZvMultiGrid::PaintHeader(HDC ADC, int ARow) {
  // The header image is made anew at every paint.
  FActiveRows->ReleaseWorkDC();
  // Index -1 stands for the header, which is no data row. RenderRow and CopyWorkImage then work on
  // that image.
  FActiveRows->SetWorkBitmapIndex(-1);
  RenderRow(ARow, true, false);
  CopyWorkImage(ADC, 0);
}

void TZvMultiGrid::RenderRow(int ARow, bool AIsHeader, bool AIsCurrent) {
  TCanvas* cv = FActiveRows->Canvas();
  if (!cv) return;
  TCanvas& c = *cv;
  c.Font = Font();
  // The image has its own coordinates: the row's top is 0 whatever its place in the window, while
  // x is the same in both.
  TRect data = Rect(EdgeLeft, 0, EdgeLeft + RowWidth(), FRowHeight);
  if (FOptions.Contains(goGap)) data.Left += FGapSize;
  // The image width plus 3 must agree with PaintImageCell, or the cells would slide under the
  // image column. With a gap of 12 and images 16 wide the data starts 31 pixels right of the edge.
  if (ShowsImages()) data.Left += fImages->Width() + 3;
  c.Brush.SetStyle(bsSolid);
  TColor brush = clWindow, pen = clBlack, font = clWindowText;
  GetRowColors(ARow, AIsHeader, brush, pen, font, false, false);
  c.Brush.SetColor(brush);
  c.Pen.SetColor(pen);
  c.Font.SetColor(font);
  c.FillRect(data);
  TZvActiveRow* entry = FActiveRows->GetRows(ARow);
  const int layoutIndex = entry->Layout();
  if (auto layout = GetLayouts(layoutIndex)) {
    bool marked = false;
    if (MultiSelect() && FGridLink->DataSet() && FGridLink->RecordCount() > 0) marked = IsRowSelected(ARow);
    const TRect window = AIsHeader ? DataRect(0) : DataRect(DisplayRow(ARow));
    // The first visible column lets DrawHeaderCell fill the whole data area. A fill asked for by a
    // later column would wipe the cells already drawn.
    bool first = true;
    for (TZvMultiGridCustomColumn* col : layout->ToArray()) {
      if (!col->Visible()) continue;
      const TRect cell = Rect(data.Left + col->Left(), col->Top(), data.Left + col->Left() + col->Width(),
                              col->Top() + col->Height());
      TRect inWindow = cell;
      // The paint rectangle is in window coordinates, the cell in image coordinates, so the cell
      // is moved down by the row's top before the test: a cell from 0 to 18 in a row at 40 is
      // tested as 40 to 58.
      inWindow.Top += window.Top, inWindow.Bottom += window.Top;
      if (!Meets(inWindow, FPaintRect)) {
        first = false;
        continue;
      }
      // A data cell gets its text from the active record, so that record is set to this row around
      // the drawing. Header cells need just the column.
      if (AIsHeader)
        DrawHeaderCell(&c, col, first, data, cell);
      else
        WithActiveRecord(ARow, [&] { DrawDataCell(&c, col, ARow, marked, cell, AIsCurrent); });
      first = false;
    }
  }
  // The cells have changed the brush, so it is set again. The strips beside the data are filled
  // after the cells, which also covers anything a cell drew one pixel beyond the data area.
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(AIsHeader ? TZvMultiGridColors::GetBackgroundColor() : brush);
  const int width = FActiveRows->Width();
  c.FillRect(Rect(EdgeLeft, 0, data.Left, FRowHeight));
  c.FillRect(Rect(0, 0, EdgeLeft, FRowHeight));
  c.FillRect(Rect(data.Right, 0, std::max(width, data.Right + EdgeRight), FRowHeight));
  // Under a custom style the indicator becomes part of the row image, and PaintGapCell leaves the
  // gap alone. It has to follow the fills above, which cover the gap.
  if (!AIsHeader && IsCustomStyled() && FOptions.Contains(goGap)) {
    bool marked = false;
    TDataSet* ds = FGridLink->DataSet();
    if (MultiSelect() && ds && FGridLink->RecordCount() > 0) marked = IsRowSelected(ARow);
    DrawStyledIndicator(c, Rect(EdgeLeft, 0, EdgeLeft + FGapSize, FRowHeight), ds && ds->State() == dsInsert,
                        ARow == FRowIndex, marked, IsGridFocused());
  }
  if (AIsHeader && IsCustomStyled() && HasVisibleLineButton()) DrawVisibleLineButton(VisibleLineGlyphRect(), c);
  entry->SetDirty(false);
}

// ---------------------------------------------------------------------------
// The gap and image columns

void TZvMultiGrid::PaintGapCell(int ADisplayRow) {
  const bool headers = FOptions.Contains(goHeaders);
  // Display row 0 is the header when there is one and the first record when there is none. Marks
  // are looked up for record rows only.
  const bool recordRow = ADisplayRow > 0 || !headers;
  bool marked = false;
  if (MultiSelect() && recordRow && FGridLink->DataSet() && FGridLink->Active())
    WithActiveRecord(headers ? ADisplayRow - 1 : ADisplayRow, [&] { marked = IsCurrentRowSelected(); });
  TRect cell = RowRect(ADisplayRow);
  cell.Right = cell.Left + FGapSize;
  if (ADisplayRow > 0) cell.Left -= 1;
  // The styled indicator and the button are already in the row image; drawing here would cover
  // them.
  if (IsCustomStyled()) return;
  DrawIndicatorCell(cell, ADisplayRow, marked);
  if (headers && ADisplayRow == 0 && HasVisibleLineButton()) DrawVisibleLineGlyph(cell);
}

void TZvMultiGrid::PaintImageCell(int ADisplayRow) {
  TRect cell = RowRect(ADisplayRow);
  if (FOptions.Contains(goGap)) cell.Left += FGapSize;
  cell.Right = cell.Left + fImages->Width() + 3;
  // One pixel wider to the left and upwards, and downwards with row lines, so that the cell
  // overlaps the lines of its neighbours. The right side is worked out before the left one moves,
  // so the image's place does not shift.
  cell.Left -= 1;
  cell.Top -= 1;
  if (FOptions.Contains(goRowLines)) cell.Bottom += 1;
  DrawFixedCell(cell, ADisplayRow);
  const bool headers = FOptions.Contains(goHeaders);
  if (headers && ADisplayRow == 0) return;
  if (!FGridLink->Active()) return;
  const int row = headers ? ADisplayRow - 1 : ADisplayRow;
  const int n = FActiveRows->GetRows(row)->ImageIndex();
  if (n <= 0 || fImages->Count() == 0) return;
  // Image numbers of rows count from 1, and 0 or less means no image. A number past the end shows
  // the last image: in a list of 4, number 1 gives index 0 and number 9 gives index 3.
  const int index = std::min(n - 1, fImages->Count() - 1);
  fImages->Draw(*FCanvas, cell.Right - fImages->Width(), (cell.Top + cell.Bottom - fImages->Height()) / 2, index, true);
}

void TZvMultiGrid::DrawFixedCell(TRect ACell, int ADisplayRow) {
  TCanvas& c = *FCanvas;
  const bool fixRows = FOptions.Contains(goFixRowLines), fixCols = FOptions.Contains(goFixColLines);
  const bool headers = FOptions.Contains(goHeaders);
  const bool header = headers && ADisplayRow == 0;
  c.Brush.SetStyle(bsSolid);
  if (fixRows) {
    if (!fixCols) ACell.Right += 1;
    // Without themes a black frame is made by filling the whole cell black and then its inside,
    // one pixel smaller on each side, with the button colour.
    if (!Themed()) {
      c.Brush.SetColor(clBlack);
      c.FillRect(ACell);
      c.Brush.SetColor(clBtnFace);
      c.FillRect(Rect(ACell.Left + 1, ACell.Top + 1, ACell.Right - 1, ACell.Bottom - 1));
    } else if (!header) {
      TColor brush = clBtnFace, pen = clBlack, font = clWindowText;
      // Asked for with the gap flag set, so the colour table can give this column other colours
      // than the row's cells.
      GetRowColors(headers ? ADisplayRow - 1 : ADisplayRow, false, brush, pen, font, false, true);
      c.Brush.SetColor(brush);
      c.FillRect(ACell);
    } else {
      StyleServices()->DrawElement(c.Target(), StyleServices()->GetElementDetails(thHeaderItemNormal), ACell);
    }
  } else {
    c.Brush.SetColor(clBtnFace);
    c.FillRect(ACell);
  }
  if (fCtl3D && !Themed()) {
    if (fixCols) {
      // With fixed row lines the raised edge goes round the whole cell; without them it shrinks to
      // the last two pixels on the right, which leaves a mere separator.
      TRect strip = fixRows ? ACell : Rect(ACell.Right - 2, ACell.Top, ACell.Right, ACell.Bottom);
      RaisedEdges(c, strip, false, true);
    }
    if (fixRows) RaisedEdges(c, ACell, true, false);
    return;
  }
  // Flat look without themes: plain lines in place of the raised edges. With themes no lines are
  // added here.
  if (!Themed()) {
    const TColor keep = c.Pen.Color();
    c.Pen.SetColor(TZvMultiGridColors::GetColorForHorizontalLineRow(true));
    if (fixRows && ADisplayRow > 0) Line(c, ACell.Left, ACell.Top, ACell.Right, ACell.Top);
    if (fixCols) Line(c, ACell.Right - 1, ACell.Top, ACell.Right - 1, ACell.Bottom);
    c.Pen.SetColor(keep);
  }
}

void TZvMultiGrid::DrawIndicatorCell(TRect ACell, int ADisplayRow, bool AMarked) {
  TCanvas& c = *FCanvas;
  if (Themed()) {
    // The cell is a copy, so growing it does not touch the caller's rectangle, but the glyph below
    // is centred in the grown cell.
    ACell.Bottom += 2;
    TColor fill = clBtnFace;
    const TThemedElementDetails d = StyleServices()->GetElementDetails(thHeaderItemNormal);
    ZvGetElementColor(nullptr, d, ecFillColor, fill);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(fill);
    c.FillRect(ACell);
    StyleServices()->DrawElement(c.Target(), d, ACell);
  } else {
    if (FOptions.Contains(goRowLines)) ACell.Bottom += 1;
    ACell.Top -= 1;
    DrawFixedCell(ACell, ADisplayRow);
  }
  TDataSet* ds = FGridLink->DataSet();
  if (!ds) return;
  TGlyph glyph = glNone;
  // Only the current row shows the data set's state; another row can show no more than its mark.
  const bool current = FGridLink->Active() && ADisplayRow == DisplayRow(FRowIndex);
  if (current) {
    switch (ds->State()) {
      case dsBrowse: glyph = glArrow; break;
      case dsEdit: glyph = glEdit; break;
      case dsInsert: glyph = glInsert; break;
      default: break;
    }
  }
  // A mark changes the arrow or an empty cell but never the edit and insert glyphs, so a marked
  // row being edited still shows that it is edited.
  if (AMarked && (glyph == glNone || glyph == glArrow)) glyph = current ? glMultiArrow : glMultiDot;
  if (glyph == glNone) return;
  // The glyph, centred, in straight lines without their end points.
  const TColor keepPen = c.Pen.Color();
  const TBrushStyle keepBrush = c.Brush.Style();
  try {
    c.Brush.SetStyle(bsSolid);
    c.Pen.SetStyle(psSolid);
    c.Pen.SetMode(pmCopy);
    c.Pen.SetColor(clBtnText);
    const int X = ACell.Left + ACell.Width() / 2 + 1, Y = ACell.Top + ACell.Height() / 2 + 1;
    // Takes offsets from the centre. Calls of LineTo that follow it carry on from where it ended
    // and take whole coordinates, hence the X and Y in them.
    auto L = [&](int x1, int y1, int x2, int y2) { Line(c, X + x1, Y + y1, X + x2, Y + y2); };
    switch (glyph) {
      case glArrow:
        // Five upright strokes of 9, 7, 5, 3 and 1 pixels, from left to right, make a triangle
        // pointing right. The first runs from -5 to 4 with the end left out.
        for (int i = 0; i <= 4; ++i) L(i - 2, i - 5, i - 2, 4 - i);
        break;
      case glEdit:
        L(-4, -5, -2, -5), L(-4, 3, -2, 3), L(-1, -5, 1, -5), L(-1, 3, 1, 3), L(-2, -4, -2, 3);
        break;
      case glInsert:
        L(-5, -1, 2, -1), L(-2, -4, -2, 3), L(-4, -3, 1, 2), L(-4, 1, 1, -4);
        break;
      case glMultiDot:
        L(-3, -3, -1, -3), L(-4, -2, 0, -2), L(-5, -1, 1, -1), L(-5, 0, 1, 0), L(-4, 1, 0, 1), L(-3, 2, -1, 2);
        break;
      case glMultiArrow:
        L(-3, -5, 2, 0), c.LineTo(X - 4, Y + 6);
        L(-3, -2, -5, 0), c.LineTo(X - 1, Y), c.LineTo(X - 4, Y + 3);
        L(-4, -1, -1, -1), L(-4, 1, -1, 1);
        break;
      default: break;
    }
  } catch (...) {
    c.Pen.SetColor(keepPen);
    c.Brush.SetStyle(keepBrush);
    throw;
  }
  c.Pen.SetColor(keepPen);
  c.Brush.SetStyle(keepBrush);
}

void TZvMultiGrid::DrawVisibleLineGlyph(const TRect& ACell) {
  TCanvas& c = *FCanvas;
  const TColor keepColour = c.Pen.Color();
  const int keepWidth = c.Pen.Width();
  c.Pen.SetColor(IsCustomStyled() ? c.Font.Color() : clBlack);
  c.Pen.SetWidth(keepWidth + 1);
  const int x = ACell.Width() / 2 - 1 + (Themed() ? 0 : 2);
  // The tip is at y2 and the ends are at y1. As y grows downwards, 5 and 2 give a chevron pointing
  // up, 2 and 5 one pointing down.
  auto chevron = [&](int y1, int y2) { c.Polyline({TPoint{x - 3, y1}, TPoint{x, y2}, TPoint{x + 3, y1}}); };
  if (fVisibleLine < 0) {
    chevron(5, 2);
    chevron(9, 6);
  } else {
    chevron(2, 5);
    chevron(6, 9);
  }
  c.Pen.SetWidth(keepWidth);
  c.Pen.SetColor(keepColour);
}

void TZvMultiGrid::DrawStyledIndicator(TCanvas& ACanvas, const TRect& ACell, bool AInserting, bool ACurrent,
                                       bool AMarked, bool AFocused) {
  const int index = StyledIndicatorIndex(AInserting, ACurrent, AMarked, AFocused);
  // A negative index means there is no image for this state, and nothing is drawn.
  if (index >= 0) DrawResourceImage(ACanvas, u"GridIndicators", index, ACell);
}

int TZvMultiGrid::StyledIndicatorIndex(bool AInserting, bool ACurrent, bool AMarked, bool AFocused) {
  // Inserting is looked at before the mark, so a marked current row that is being inserted shows
  // the insert image: 5 with focus, 7 without. A row that is neither inserting nor marked gets -1
  // even when it is current.
  if (AInserting) return ACurrent ? (AFocused ? 5 : 7) : -1;
  if (AMarked) return ACurrent ? (AFocused ? 0 : 2) : (AFocused ? 1 : 3);
  return -1;
}

void TZvMultiGrid::DrawVisibleLineButton(const TRect& ACell, TCanvas& ACanvas) {
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(TZvMultiGridColors::GetBackgroundColor());
  ACanvas.FillRect(ACell);
  TZCLImageList* list = ZvImageListACe()->GetImageList(u"GridsImages2020");
  // The test on fVisibleLine is the one DrawVisibleLineGlyph makes, so both looks of the button
  // must change together.
  list->Draw(ACanvas, ACell.Left, ACell.Top, fVisibleLine < 0 ? 0 : 1, true);
}

void TZvMultiGrid::DrawResourceImage(TCanvas& ACanvas, const UnicodeString& AListName, int AIndex, const TRect& ARect) {
  TZCLImageList* list = ZvImageListACe()->GetImageList(AListName);
  ACanvas.Target()->SaveDC();
  // -1 restores the state saved last, here the one from the line above, also when the drawing
  // throws.
  TZvScopeExit atEnd([&] { ACanvas.Target()->RestoreDC(-1); });
  list->Draw(ACanvas, ARect.Left + (ARect.Width() - list->Width()) / 2,
             ARect.Top + (ARect.Height() - list->Height()) / 2, AIndex, true);
}

// ---------------------------------------------------------------------------
// Cells

void TZvMultiGrid::GetRowColors(int ARow, bool AIsHeader, TColor& ABrush, TColor& APen, TColor& AFont, bool AForcedRO,
                                bool AIsGap) {
  bool selected = false;
  if (MultiSelect() && FGridLink->DataSet() && FGridLink->RecordCount() > 0) selected = IsRowSelected(ARow);
  TZvMultiGridColors::GetColorsForRow(FReadOnly, IsGridFocused(), ARow == FRowIndex, selected, AForcedRO, AIsGap,
                                      ABrush, APen, AFont);
  // The colours of the row are fetched for a header too, because its pen and font are kept; just
  // the background is replaced.
  if (AIsHeader) ABrush = TZvMultiGridColors::GetBackgroundColor();
}

void TZvMultiGrid::DrawDataCell(TCanvas* ACanvas, TZvMultiGridCustomColumn* AColumn, int AIndex, bool AMultiSelect,
                                const TRect& ARect, bool ASelectedActiveRow) {
  ZRL_ASSERT(ACanvas && AColumn);
  TCanvas& c = *ACanvas;
  // The fill may be widened, while the text goes on using the rectangle passed in.
  TRect work = ARect;
  TColor brush = clWindow, pen = clBlack, font = clWindowText;
  GetRowColors(AIndex, false, brush, pen, font, AColumn->ReadOnly(), false);
  c.Brush.SetColor(brush);
  c.Pen.SetColor(pen);
  c.Font.SetColor(font);
  const bool vertical = ZvGetShowVerticalLineOnGrid();
  // Without vertical lines the fill takes the pixel column where the line would have been, so no
  // stripe remains between cells.
  if (!vertical) work.Right += 1;
  if (OnGetBackgroundCellColor) {
    TColor b = c.Brush.Color();
    OnGetBackgroundCellColor(this, AColumn, AIndex, AMultiSelect, ASelectedActiveRow, b);
    c.Brush.SetColor(b);
  }
  c.FillRect(work);
  if (vertical) {
    const TColor keep = c.Pen.Color();
    c.Pen.SetColor(TZvMultiGridColors::GetColorForHorizontalLineRow(false));
    c.MoveTo(work.Left, work.Bottom);
    c.LineTo(work.Right, work.Bottom);
    // Ends one above the top because the end point is not drawn; the pixel at the top is thus
    // still part of the line.
    c.LineTo(work.Right, work.Top - 1);
    c.Pen.SetColor(keep);
  }
  // Called after the fill, so a colour set here reaches the text output but no longer the cell's
  // background, which OnGetBackgroundCellColor decides.
  if (OnGetBackgroundColor) {
    TColor b = c.Brush.Color();
    OnGetBackgroundColor(this, AColumn, AIndex, AMultiSelect, ASelectedActiveRow, b);
    c.Brush.SetColor(b);
  }
  int x = 2;
  bool use = false;
  TAlignment alignment = taLeftJustify;
  TZvMultiGridCustomColumn* col = AColumn;
  // The font is set before anything is measured, since the widths and heights below depend on it.
  if (OnGetCellFontProps) OnGetCellFontProps(this, col, c.Font);
  if (OnGetCellAlignment) OnGetCellAlignment(this, col, alignment, use);
  // An alignment chosen by the event wins over the column's. A column with no field and no choice
  // by the event keeps the fixed offset of 2.
  if (!use && AColumn->Field()) {
    alignment = AColumn->Alignment();
    use = true;
  }
  UnicodeString text;
  // A failure to get one cell's text is shown in that cell, and the rest of the row is still
  // painted.
  try {
    text = AColumn->DisplayText();
  } catch (const std::exception&) {
    text = SMultiGridCellError;
  }
  int y = (ARect.Height() - c.TextHeight(u"W")) / 2;
  if (use) {
    switch (alignment) {
      case taLeftJustify: x = c.TextWidth(u" "); break;
      // The text ends one blank before the right side: width 100, text 40 and blank 3 give x 57.
      // Text wider than the cell gives a negative x and loses its start.
      case taRightJustify: x = ARect.Width() - c.TextWidth(text) - c.TextWidth(u" "); break;
      case taCenter: x = (ARect.Width() - c.TextWidth(text)) / 2; break;
    }
  }
  c.TextRect(ARect, ARect.Left + x, ARect.Top + y, text);
  // A style set by the font event, such as bold, must not carry over to the next cell on the same
  // canvas.
  c.Font.SetStyle(Font().Style());
}

void TZvMultiGrid::DrawHeaderCell(TCanvas* ACanvas, TZvMultiGridCustomColumn* AColumn, bool AFill,
                                  const TRect& AFillRect, TRect ARect) {
  ZRL_ASSERT(ACanvas != nullptr);
  TCanvas& c = *ACanvas;
  // A missing column is allowed and gives an empty, left-aligned header cell.
  const UnicodeString caption = AColumn ? AColumn->Caption() : UnicodeString();
  const bool edited = FEditMode && AColumn && AColumn == FSelectedColumn;
  const TAlignment alignment = AColumn ? AColumn->Alignment() : taLeftJustify;
  if (Themed()) {
    const TThemedElementDetails d = StyleServices()->GetElementDetails(edited ? thHeaderItemHot : thHeaderItemNormal);
    TColor fontColour = HeaderFontColor(edited);
    // The element is drawn one pixel larger to the right and below; the lines at the end are then
    // laid over just that extra pixel, along the rectangle as it was passed.
    const TRect passed = ARect;
    ARect.Right += 1, ARect.Bottom += 1;
    StyleServices()->DrawElement(c.Target(), d, ARect);
    TRect content = ARect;
    if (!StyleServices()->GetElementContentRect(c.Target(), d, ARect, content)) content = ARect;
    const int blank = c.TextWidth(u" ");
    uint32_t format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    if (alignment == taRightJustify) {
      format |= DT_RIGHT;
      content.Right -= blank;
    } else if (alignment == taCenter) {
      format |= DT_CENTER;
      content.Left += blank / 2, content.Right -= blank / 2;
    } else {
      content.Left += blank;
    }
    const TFontStyles keepStyle = c.Font.Style();
    TFontStyles plain = keepStyle;
    plain.Exclude(fsBold);
    c.Font.SetStyle(plain);
    // Values above 0xFFFFFF are no plain RGB colours and are replaced. The comparison is signed,
    // so system colours, which have the top bit set and turn negative, pass through unchanged.
    if (static_cast<int32_t>(fontColour) > 0xFFFFFF)
      fontColour = TZvMultiGridColors::Named(u"acl_StyleFontColor", clWindowText);
    c.Font.SetColor(fontColour);
    // With a clear brush the caption does not paint a box over the element.
    c.Brush.SetStyle(bsClear);
    CFxCanvas::TextRectCondens(&c, content, caption, format);
    c.Brush.SetStyle(bsSolid);
    c.Font.SetStyle(keepStyle);
    const TColor keep = c.Pen.Color();
    c.Pen.SetWidth(1);
    c.Pen.SetColor(TZvMultiGridColors::GetColorForHorizontalLineRow(false));
    Line(c, passed.Left, passed.Bottom, passed.Right + 1, passed.Bottom);
    Line(c, passed.Right, passed.Top, passed.Right, passed.Bottom + 1);
    c.Pen.SetColor(keep);
    return;
  }
  c.Brush.SetStyle(bsSolid);
  if (AFill) {
    c.Brush.SetColor(clBtnFace);
    c.FillRect(AFillRect);
  }
  c.Brush.SetColor(clBtnFace);
  const bool fixRows = FOptions.Contains(goFixRowLines), fixCols = FOptions.Contains(goFixColLines);
  const bool rowLines = FOptions.Contains(goRowLines);
  if (fixCols && FOptions.Contains(goColLines)) ARect.Right += 1;
  if (!rowLines) ARect.Bottom -= 1;
  if (edited) {
    c.Brush.SetColor(clHighlight);
    c.Font.SetColor(clHighlightText);
  } else {
    c.Font.SetColor(clWindowText);
  }
  c.FillRect(ARect);
  const TColor lineColour = TZvMultiGridColors::GetColorForHorizontalLineRow(true);
  const TColor keepPen = c.Pen.Color();
  if (!fCtl3D || IsCustomStyled()) {
    c.Pen.SetColor(lineColour);
    if (fixRows) {
      const int y = ARect.Bottom - (rowLines ? 0 : 1);
      Line(c, ARect.Left, y, ARect.Right, y);
      // Each line drawn takes its pixels off the rectangle, so the caption, clipped to what is
      // left, cannot run over it.
      ARect.Bottom -= 1;
    }
    if (fixCols) {
      ARect.Right -= 1;
      Line(c, ARect.Right, ARect.Top, ARect.Right, ARect.Bottom + 1);
      ARect.Right -= 1;
    }
  } else {
    // The raised look is built from outside in: a black line at the bottom and right, then the
    // light and shadow edges, then the space left for the caption.
    c.Pen.SetColor(clBlack);
    if (fixRows) {
      const int y = ARect.Bottom - (rowLines ? 0 : 1);
      Line(c, ARect.Left, y, ARect.Right, y);
    }
    if (fixCols) {
      ARect.Right -= 1;
      Line(c, ARect.Right, ARect.Top, ARect.Right, ARect.Bottom);
      RaisedEdges(c, ARect, false, true);
      ARect.Left += 1, ARect.Right -= 1;
    }
    if (fixRows) {
      RaisedEdges(c, ARect, true, false);
      ARect.Top += 1, ARect.Bottom -= 1;
    }
  }
  c.Pen.SetColor(keepPen);
  c.Font.SetStyle(TFontStyles());
  const int dy = rowLines ? 2 : fixRows ? 1 : 2;
  c.TextRect(ARect, ARect.Left + c.TextWidth(u" "), ARect.Top + dy, caption);
}

void TZvMultiGrid::PaintRowEdges(const TRect& ARect, int ARow, bool AIsHeader) {
  TCanvas& c = *FCanvas;
  TColor brush = clWindow, pen = clBlack, font = clWindowText;
  // Asked for as a data row even when painting the header's edges, so the strips take the colours
  // of the row passed, not the header background.
  GetRowColors(ARow, false, brush, pen, font, false, false);
  const TColor keep = c.Pen.Color();
  c.Pen.SetColor(brush);
  const int right = EdgeLeft + RowWidth(), width = ClientWidth();
  // A data row also covers the pixel row above it, where the line of its neighbour runs; the
  // header has no row above.
  if (!AIsHeader) {
    Line(c, 0, ARect.Top - 1, EdgeLeft, ARect.Top - 1);
    Line(c, right, ARect.Top - 1, width, ARect.Top - 1);
  }
  Line(c, 0, ARect.Bottom, EdgeLeft, ARect.Bottom);
  Line(c, right, ARect.Bottom, width, ARect.Bottom);
  c.Pen.SetColor(keep);
}

void TZvMultiGrid::PaintFocusFrame() {
  TCanvas& c = *FCanvas;
  // A clear brush keeps the frame from filling the row it surrounds. It is drawn after the rows
  // and lines, which would otherwise cover it.
  c.Brush.SetStyle(bsClear);
  c.Pen.SetColor(FocusedRowFrameColor());
  c.Pen.SetWidth(1);
  c.RoundRect(FullRowRect(DisplayRow(FRowIndex)), 2, 2);
  c.Brush.SetStyle(bsSolid);
}
