// How the data-aware grid paints its cells: the indicator column, titles
// over one or several rows (spanning titles of expanded object columns,
// the expand button, the room for a sort marker), data cells read by
// moving the link's active record, highlights and the focus rectangle, and
// the repaints on focus changes and scrolling.
#include <algorithm>

#include "Forms.h"
#include "ImgList.h"
#include "Styles.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "uVclDBGrids.h"

namespace {

bool DbCustomStyle() { return TStyleManager::IsCustomStyleActive(); }

// The grid takes every style element (font and client colours) of a style.
constexpr bool kStyleFont = true, kStyleClient = true;

// A negative D shrinks the rectangle: (10, 10, 50, 30) with D = -1 becomes (11, 11, 49, 29). The
// painting code shrinks and later grows by the same step to get back to the cell's outer edge.
TRect Inflated(TRect R, int D) { return Rect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); }

// Restores the link's active record when it leaves scope.
struct TActiveRecordKeeper {
  TGridDataLink* Link;
  int Saved;
  // Reads the position at once, so the keeper must be built before the first SetActiveRecord. The
  // link is only borrowed and has to outlive the keeper.
  explicit TActiveRecordKeeper(TGridDataLink* L) : Link(L), Saved(L->ActiveRecord()) {}
  // Runs on exceptions too, so a failing field or draw handler cannot leave the link standing on
  // the row being painted.
  ~TActiveRecordKeeper() { Link->SetActiveRecord(Saved); }
};

// The characters run from code 33 upwards, and DrawIndicator subtracts 33 again to get the image
// index: kind 3 gives '$' (36) and so image 3. Kind 0 and the unset kind -1 both fall to the
// default, image 0.
char16_t IndicatorGlyph(int AKind) {
  switch (AKind) {
    case 1: return u'"';
    case 2: return u'#';
    case 3: return u'$';
    case 4: return u'%';
    default: return u'!';
  }
}

void RaisedInnerEdges(TCanvas& C, TRect R) {
  DrawEdge(C.Target(), R, BDR_RAISEDINNER, BF_BOTTOM | BF_RIGHT);
  DrawEdge(C.Target(), R, BDR_RAISEDINNER, BF_TOP | BF_LEFT);
}

}  // namespace

// Does no range check: DataCol must be a valid data column, which the callers here test
// beforehand.
TAlignment TZVclCustomDBGrid::ColumnAlignment(int DataCol) { return FColumns->Items(DataCol)->Alignment(); }

void TZVclCustomDBGrid::DrawStyleCellText(TCanvas& ACanvas, const TRect& ARect, const UnicodeString& AText,
                                          bool AIsTitle, uint32_t AFormat) {
  TRect r = ARect;
  ACanvas.DrawText(AText, r, AFormat);
}

// ARow counts grid rows from the top, titles included, while ADataCol counts data columns without
// the indicator. For a data row the text comes from the link's active record, not from ARow, so
// the caller must have moved the link to that row first.
UnicodeString TZVclCustomDBGrid::GetCellText(int ARow, int ADataCol) {
  if (ADataCol < 0 || ADataCol >= FColumns->Count()) return u"";
  TColumn* c = FColumns->Items(ADataCol);
  if (ARow < FixedRows()) return c->Title()->Caption();
  return c->Field() ? FieldDisplayText(c->Field()) : UnicodeString();
}

UnicodeString TZVclCustomDBGrid::GetFieldDisplayText(TField* AField) { return AField->DisplayText(); }

// A field that fails to give its text shows the exception's message in its cell, and the painting
// of the other cells goes on.
UnicodeString TZVclCustomDBGrid::FieldDisplayText(TField* AField) {
  try {
    return GetFieldDisplayText(AField);
  } catch (const Exception& E) {
    return E.Message();
  }
}

bool TZVclCustomDBGrid::UseRightToLeftAlignmentForField(TField* AField, TAlignment Alignment) {
  // Any alignment of a field may be mirrored.
  return UseRightToLeftAlignment() && AField;
}

// Expects the link's active record to stand on DataRow, because the bookmark looked up is that of
// the current record. A marked row is highlighted whatever the focus. The selected cell needs the
// focus or dgAlwaysShowSelection, and during an update lock it is highlighted only with
// dgRowSelect.
bool TZVclCustomDBGrid::HighlightCell(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState AState) {
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active() && FBookmarks->Find(FDataLink->DataSet()->Bookmark().Bytes()))
    return true;
  return AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
         (FUpdateLock == 0 || FOptions.Contains(dgRowSelect));
}

TColor TZVclCustomDBGrid::GetInternalColor() {
  if (GreyIfReadOnly() && FReadOnly) return ColorToRGB(cl3DLight);
  return TZVclCustomGrid::GetInternalColor();
}

void TZVclCustomDBGrid::PaintCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol,
                                            int ARow, TZvSortState ASortState) {
  TCanvas& c = *GridCanvas();
  // Fills with the brush as the caller left it, not with AColor, so the brush colour has to be set
  // before the call.
  c.FillRect(ARect);
  TRect r = ARect;
  // The inherited painter gets a rectangle one pixel wider on each side, and outside the column
  // next to the data also one pixel higher at top and bottom. A cell (10, 20, 50, 40) is passed on
  // as (9, 19, 51, 41).
  --r.Left, ++r.Right;
  if (ACol != -1) --r.Top, ++r.Bottom;
  // Takes data coordinates and adds the offsets back, since the inherited painter counts the
  // indicator column and the title rows.
  TZVclCustomGrid::PaintCellBackground(r, AColor, AState, ACol + FIndicatorOffset, ARow + FTitleOffset, ASortState);
}

void TZVclCustomDBGrid::PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) {
  // AState is a copy, so the added gdRowSelected reaches the inherited painter but not the
  // caller's later steps.
  if (FOptions.Contains(dgMultiSelect) && FDataLink->Active() && FInternalDrawingStyle != gdsClassic)
    AState.Include(gdRowSelected);
  TZVclCustomGrid::PaintCellHighlight(ARect, AState, ACol + FIndicatorOffset, ARow + FTitleOffset);
}

// Moves the link to DataRow just for the test; the keeper puts it back before the result is used.
// An inactive link has no selected rows.
bool TZVclCustomDBGrid::DataRowSelected(int DataRow) {
  if (!FDataLink->Active()) return false;
  TActiveRecordKeeper keep(FDataLink.get());
  FDataLink->SetActiveRecord(DataRow);
  return ActiveRowSelected();
}

void TZVclCustomDBGrid::DrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle, char16_t AGlyph,
                                      TColor APenColor, int X) {
  // With an enabled style other than the system's, nothing is drawn here.
  if (AStyle && AStyle->Enabled() && !AStyle->IsSystemStyle()) return;
  const int index = AGlyph - 33;
  // The picture is centred between top and bottom: in a row from 0 to 20 a picture 12 high starts
  // at 4.
  FIndicators->Draw(*GridCanvas(), X, (ARect.Top + ARect.Bottom - FIndicators->Height()) / 2, index, true);
}

void TZVclCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
  PaintColumnCell(Rect, DataCol, Column, State);
  // The handler runs after PaintColumnCell, so what it draws lies on top.
  OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TZVclCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
  TCanvas& c = *GridCanvas();
  const UnicodeString text = Field ? Field->DisplayText() : UnicodeString();
  const TAlignment a = Field ? Field->Alignment() : taLeftJustify;
  WriteText(c, Rect, c.TextWidth(u" ") + 2, 2, text, a, UseRightToLeftAlignmentForField(Field, a),
            ClientWidth() - GetEdgeHorizontal());
}

void TZVclCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
  TCanvas& c = *GridCanvas();
  const UnicodeString text = Column->Field() ? FieldDisplayText(Column->Field()) : UnicodeString();
  // Centres the line of text: a cell 20 high with text 13 high gives dy = 3. Text taller than the
  // cell gives a negative dy and is cut at the cell's edge.
  const int dy = (Rect.Height() - c.TextHeight(text)) / 2;
  const bool rtl = GetColumnBiDiMode(Column) == bdRightToLeft &&
                   UseRightToLeftAlignmentForField(Column->Field(), Column->Alignment());
  WriteText(c, Rect, c.TextWidth(u" ") + 2, dy, text, Column->Alignment(), rtl, ClientWidth() - GetEdgeHorizontal());
}

// Splits into four cases: loading, the indicator column, a data row and a title row. ACol and ARow
// arrive as grid coordinates and become data coordinates below, so with one indicator column and
// one title row the corner (0, 0) turns into (-1, -1). Negative values then tell the cases apart.
void TZVclCustomDBGrid::DrawCellContent(int ACol, int ARow, const TRect& ARectIn, TGridDrawState AState,
                                        TZvSortState ASortState) {
  TCanvas& c = *GridCanvas();
  const bool custom = DbCustomStyle();
  TRect ARect = ARectIn;
  // While the form is still loading, the cell is only filled; columns and data link are not
  // touched.
  if (ComponentState().Contains(csLoading)) {
    c.Brush.SetColor(custom && kStyleClient ? StyleServices()->GetStyleColor(scGrid) : Color());
    c.FillRect(ARect);
    return;
  }
  ACol -= FIndicatorOffset;
  ARow -= FTitleOffset;
  const bool bothLines = FOptions.Contains(dgRowLines) && FOptions.Contains(dgColLines);
  // Leaves one pixel around a fixed cell for its raised edges. The last block grows the rectangle
  // by the same pixel before it draws them.
  if (AState.Contains(gdFixed) && bothLines && !custom) ARect = Inflated(ARect, -1);
  if (AState.Contains(gdFixed) && ACol < 0) {
    if (custom) {
      PaintCellBackground(ARect, c.Brush.Color(), AState, ACol, ARow, ASortState);
    } else {
      TRect r = ARect;
      if (ARow >= 0) ++r.Right;
      c.Brush.SetColor(FixedColor());
      PaintCellBackground(r, FixedColor(), AState, ACol, ARow, ASortState);
    }
    if (ARow >= 0 && FDataLink->Active()) {
      // Kind starts at -1 and GetIndicatorKind may set it. Kinds 3 and above are drawn on rows
      // other than the active one too, hence the change to isCurrent.
      bool isCurrent = FDataLink->ActiveRecord() == ARow;
      int kind = -1;
      TRect r = ARect;
      GetIndicatorKind(ARow + FTitleOffset, r, kind);
      if (kind >= 3) isCurrent = true;
      const int x = r.Right - FIndicators->Width();
      if (isCurrent) DrawIndicator(r, StyleServices(), IndicatorGlyph(kind), c.Pen.Color(), x);
      AfterDrawIndicator(r, StyleServices());
      // Asks for the active record again instead of using isCurrent, which may also be true for a
      // row that is not active.
      if (FDataLink->ActiveRecord() == ARow) FSelRow = ARow + FTitleOffset;
    }
  } else {
    if (ACol < 0 || ACol >= FColumns->Count()) return;
    TColumn* col = FColumns->Items(ACol);
    if (!col->Showing()) return;
    // Only data cells take the column's font and colour here. Title cells skip this, as
    // DrawTitleCell sets the title's own.
    if (!AState.Contains(gdFixed)) {
      c.Font.Assign(&col->Font());
      // A fixed cell's themed background leaves the brush clear.
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(col->Color());
      if (custom) {
        c.Font.SetColor(kStyleFont ? StyleServices()->GetStyleFontColor(sfWindowTextNormal)
                                                         : Font().Color());
        c.Brush.SetColor(kStyleClient ? StyleServices()->GetStyleColor(scGrid) : Color());
      }
    }
    if (ARow >= 0 && FDataLink->Active()) {
      {
        // The keeper lives in this inner block, so the link is back on its own record before the
        // focus rectangle code below looks at the form.
        TActiveRecordKeeper keep(FDataLink.get());
        FDataLink->SetActiveRecord(ARow);
        // Must come after SetActiveRecord, or each row would show the text of the same record.
        const UnicodeString text = col->Field() ? GetCellText(ARow + FTitleOffset, ACol) : UnicodeString();
        if (HighlightCell(ACol, ARow, text, AState) && FDrawDefault) PaintCellHighlight(ARect, AState, ACol, ARow);
        // Comes after the highlight, so a disabled grid shows grey text in highlighted cells as
        // well.
        if (!Enabled()) c.Font.SetColor(clGrayText);
        if (FDrawDefault && !PaintsColumnCellText()) {
          const bool rtl = GetColumnBiDiMode(col) == bdRightToLeft &&
                           UseRightToLeftAlignmentForField(col->Field(), col->Alignment());
          WriteText(c, ARect, c.TextWidth(u" ") + 2, 2, text, col->Alignment(), rtl,
                    ClientWidth() - GetEdgeHorizontal());
        }
        // The per-field drawing is called only while the columns are in their default state; the
        // per-column drawing follows in either state.
        if (FColumns->State() == csDefault) DrawDataCell(ARect, col->Field(), AState);
        DrawColumnCell(ARect, ACol, col, AState);
      }
      // A handler may have left the brush clear, and the steps after this one expect a solid one.
      c.Brush.SetStyle(bsSolid);
      TCustomForm* form = GetParentForm(this);
      // The focus rectangle marks a single cell, so it is left out with dgRowSelect. It also needs
      // this grid to be the form's active control and no update lock to be held.
      if (FDrawDefault && AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
          !FDesigning && !FOptions.Contains(dgRowSelect) && FUpdateLock == 0 && form &&
          form->ActiveControl() == this) {
        TRect r = ARect;
        if (FInternalDrawingStyle == gdsThemed) r = Inflated(r, -1);
        // A custom style without a focus rectangle of its own shows none.
        if (!StyleServices()->DrawFocusRect(c.Target(), r) && !custom) c.DrawFocusRect(r);
      }
    } else if (ARow >= 0) {
      // A data row without an active link is cleared and shows no text.
      c.FillRect(ARect);
    } else {
      // DrawTitleCell takes AState by reference and removes gdFixed. The edge block below
      // therefore skips title cells, which have already drawn their own edges.
      DrawTitleCell(ACol, ARow + FTitleOffset, col, AState, ASortState);
    }
  }
  if (AState.Contains(gdFixed) && bothLines && FInternalDrawingStyle == gdsClassic && !AState.Contains(gdPressed)) {
    ARect = Inflated(ARect, 1);
    if (!custom) RaisedInnerEdges(c, ARect);
  }
}

// Finds the column whose title stands above Column in title row ARow, and the rectangle that title
// covers. When there is none, MasterCol is null and Result stays as the caller set it.
void TZVclCustomDBGrid::CalcTitleRect(TColumn* Column, int ARow, TColumn*& MasterCol, TRect& Result) {
  MasterCol = ColumnAtDepth(Column, ARow);
  if (!MasterCol) return;
  int i = DataToRawColumn(MasterCol->Index());
  int j;
  // With 5 columns, 1 fixed column and 6 grid columns this is 5 + 1 - 6 = 0, so the first branch
  // applies and the span starts at the master's own cell, in the row of its depth.
  const int l = FColumns->Count() + FixedCols() - ColCount();
  if (i >= l) {
    j = MasterCol->Depth();
  } else {
    i = l;
    j = std::min(ARow, Column->Depth());
  }
  Result = CellRect(i, j);
  const bool inBiDi = UseRightToLeftAlignment();
  for (int k = Column->Index(); k < FColumns->Count(); ++k) {
    // The span ends at the first column that belongs to another title. Two neighbours at 12..72
    // and 73..133 under one title give a span from 12 to 133.
    if (ColumnAtDepth(FColumns->Items(k), ARow) != MasterCol) break;
    // A hidden sub-field of a collapsed column has no cell to span.
    if (GetColWidths(DataToRawColumn(k)) <= 0) continue;
    const TRect cell = CellRect(DataToRawColumn(k), ARow);
    if (!inBiDi) {
      // CellRect returns an empty rectangle for a cell that is out of view, so a right edge of 0
      // ends the walk.
      if (cell.Right == 0) break;
      Result.Right = std::max(Result.Right, cell.Right);
    } else {
      if (cell.Left >= ClientWidth()) break;
      // Right to left, later columns lie further left, so the span grows at its left edge.
      Result.Left = cell.Left;
    }
  }
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // A column with no deeper levels stretches its title down through the remaining title rows.
  if (Column->Depth() <= ARow && Column->Depth() < FixedRows() - 1)
    Result.Bottom = info.Vert.FixedBoundary - info.Vert.EffectiveLineWidth;
  Result.Bottom -= info.Vert.EffectiveLineWidth;
}

// MasterCol is cleared first, so it is null after an early exit. It can be set although the result
// is false, when the point hits the title beside the button.
bool TZVclCustomDBGrid::PtInExpandButton(int X, int Y, TColumn*& MasterCol) {
  MasterCol = nullptr;
  const TGridCoord cell = MouseCoord(X, Y);
  const int dc = RawToDataColumn(cell.X);
  if (cell.Y < 0 || cell.Y >= FTitleOffset || !FDataLink->Active() || dc < 0 || dc >= FColumns->Count())
    return false;
  TRect r;
  CalcTitleRect(FColumns->Items(dc), cell.Y, MasterCol, r);
  if (!MasterCol) return false;
  // The same metric gives DrawTitleCell the width of the drawn button; change both together, or
  // clicks and picture no longer match.
  const int b = ScaledMetric(SM_CXHSCROLL);
  if (UseRightToLeftAlignment())
    r.Right = r.Left + b;
  else
    r.Left = r.Right - b;
  return MasterCol->Expandable() && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

TRect TZVclCustomDBGrid::TitleTextRect(int DataCol, const TRect& ARect, TGridDrawState AState) {
  // Beyond the fields or columns there is no caption to measure, so the whole title rectangle is
  // returned.
  if (DataCol < FieldCount() && DataCol < FColumns->Count())
    return CalcTitleTextRect(*GridCanvas(), ARect, AState, FColumns->Items(DataCol)->Title()->Caption(),
                             ColumnAlignment(DataCol));
  return ARect;
}

// ACol is a data column but ARow a grid row. The title is drawn over its whole span each time one
// of the cells below it is painted, and gdFixed is taken out of AState on each way out.
void TZVclCustomDBGrid::DrawTitleCell(int ACol, int ARow, TColumn* Column, TGridDrawState& AState,
                                      TZvSortState ASortState) {
  TCanvas& c = *GridCanvas();
  TColumn* master = nullptr;
  TRect titleRect = CellRect(DataToRawColumn(ACol), ARow);
  const TRect cellRect = MirroredClientRect(titleRect);
  CalcTitleRect(Column, ARow, master, titleRect);
  titleRect = MirroredClientRect(titleRect);
  if (ARow > 0) c.FillRect(cellRect);
  if (!master) {
    c.FillRect(cellRect);
    AState.Exclude(gdFixed);
    return;
  }
  c.Font.Assign(&master->Title()->Font());
  c.Brush.SetColor(master->Title()->Color());
  const bool bothLines = FOptions.Contains(dgRowLines) && FOptions.Contains(dgColLines);
  if (bothLines) titleRect = Inflated(titleRect, -1);
  const int b = ScaledMetric(SM_CXHSCROLL);
  // A title no wider than the button keeps its full room for text and shows no button.
  if (titleRect.Width() > b && master->Expandable()) {
    TRect button = titleRect;
    button.Left = button.Right - b;
    // The text and background that follow get only the room left of the button.
    titleRect.Right = button.Left;
    // Saves the clip region that is narrowed below. TRestore brings it back at the end of the
    // block, also when drawing throws.
    const int saved = c.SaveDC();
    struct TRestore {
      TCanvas& C;
      int S;
      ~TRestore() { C.RestoreDC(S); }
    } restore{c, saved};
    c.FillRect(button);
    TRect clip = button;
    clip = Inflated(clip, -1);
    // Clipping one pixel inside the button cuts off the outer border of the frame control.
    c.Target()->IntersectClipRect(clip);
    UINT arrow = master->Expanded() ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
    DrawFrameControl(c.Target(), button, DFC_SCROLL, arrow | DFCS_FLAT);
  }
  PaintCellBackground(titleRect, FixedColor(), AState, ACol, ARow - FTitleOffset, ASortState);
  const int frameOffs = AState.Contains(gdPressed) ? 1 : 0;
  // Measured while the canvas still has the title's font, which sets the text width.
  const TRect textRect = TitleTextRect(ACol, titleRect, AState);
  if (StyleServices()->Enabled()) {
    TColor font = GetStyledTitleFontColor(Column);
    // The comparison is signed. A value above 0xFFFFFF is not a plain RGB colour and is replaced,
    // while system colours, with their top bit set, count as negative and pass through.
    if (static_cast<int32_t>(font) > static_cast<int32_t>(clWhite)) font = clBlack;
    TColor back = GetStyledTitleColor(Column);
    if (static_cast<int32_t>(back) > static_cast<int32_t>(clWhite)) back = clWhite;
    c.Font.SetColor(font);
    c.Brush.SetColor(back);
    // A hot title keeps the hot header the background painter drew under it
    // (a sorted or pressed title keeps its own look); only its text takes the
    // styled colour.
    const bool sorted = ASortState.Contains(sstZvUp) || ASortState.Contains(sstZvDown);
    const bool hotLook = AState.Contains(gdHotTrack) && !AState.Contains(gdPressed) && !sorted &&
                         (ARow == 0 || FInternalDrawingStyle != gdsThemed);
    if (!hotLook) {
      TRect fill = titleRect;
      fill = Inflated(fill, 1);
      // Together with the growth by one this moves the fill down a pixel: (1, 1, 99, 19) becomes
      // (0, 1, 100, 21).
      ++fill.Top, ++fill.Bottom;
      c.FillRect(fill);
    }
    uint32_t format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    switch (ColumnAlignment(ACol)) {
      case taRightJustify: format |= DT_RIGHT; break;
      case taCenter: format |= DT_CENTER; break;
      default: break;
    }
    DrawStyleCellText(c, textRect, GetCellText(ARow, ACol), true, format);
  } else {
    // The text rectangle is exactly as wide as the text, so a margin inside
    // it would cut the text's end: the writer takes the title less the
    // marker's room and places the text itself.
    TRect writeRect = titleRect;
    // The same 13 pixels that CalcTitleTextRect sets aside for the marker.
    if (AState.Contains(gdSortMarker)) writeRect.Right -= 13;
    WriteText(c, writeRect, frameOffs + c.TextWidth(u" "), frameOffs, master->Title()->Caption(),
              master->Title()->Alignment(), UseRightToLeftAlignment(), ClientWidth() - GetEdgeHorizontal());
  }
  if (bothLines && FInternalDrawingStyle == gdsClassic && !AState.Contains(gdPressed)) {
    titleRect = Inflated(titleRect, 1);
    if (!DbCustomStyle()) RaisedInnerEdges(c, titleRect);
  }
  AState.Exclude(gdFixed);
}

TGridRect TZVclCustomDBGrid::CoordToGridRect(TGridCoord ACoord) {
  if (FTitleOffset <= 1 || ACoord.Y >= FTitleOffset) return TZVclCustomGrid::CoordToGridRect(ACoord);
  // The corner above the indicator column counts as one block over all title rows.
  if (ACoord.X < FIndicatorOffset) return {0, 0, FIndicatorOffset - 1, FTitleOffset - 1};
  const int dc = RawToDataColumn(ACoord.X);
  if (dc >= FColumns->Count()) return TZVclCustomGrid::CoordToGridRect(ACoord);
  TColumn* master = nullptr;
  // Starts with the plain cell, which remains the answer when CalcTitleRect finds no title at this
  // depth.
  TRect r = CellRect(ACoord.X, ACoord.Y);
  CalcTitleRect(FColumns->Items(dc), ACoord.Y, master, r);
  const TGridCoord tl = MouseCoord(r.Left, r.Top), br = MouseCoord(r.Right, r.Bottom);
  return {tl.X, tl.Y, br.X, br.Y};
}

// ---------------------------------------------------------------------------
// Repainting

void TZVclCustomDBGrid::FocusChanged(bool AFocused) {
  TGridRect sel = Selection();
  // Widens the selection to column 0, so the indicator is repainted with it.
  sel.Left = 0;
  auto repaint = [&](const TGridRect& R) {
    // An inverted rectangle stands for no selection and is skipped.
    if (R.Right < R.Left || R.Bottom < R.Top) return;
    if (ShowRowFrame()) {
      TGridDrawInfo info;
      ComputeDrawInfo(info);
      InvalidateRowsRect(R, info);
    } else {
      InvalidateGridRect(R);
    }
  };
  if (!AFocused) fSelectionOnKillFocus = sel;
  repaint(sel);
  // The selection can have moved while the grid was without focus, so the place where it stood at
  // that time is repainted as well.
  if (AFocused) repaint(fSelectionOnKillFocus);
  InvalidateMarkedRows();
}

void TZVclCustomDBGrid::InvalidateMarkedRows() {
  const int visible = VisibleRowCount();
  if (visible < 0) return;
  // Runs one past the number of fully visible rows to reach a row that is only partly in view.
  for (int r = 0; r <= visible; ++r)
    if (DataRowSelected(r) && r + FixedRows() < RowCount()) InvalidateRow(r + FixedRows());
}

void TZVclCustomDBGrid::InvalidateTitles() {
  if (!HandleAllocated() || !FOptions.Contains(dgTitles)) return;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  const TRect r = Rect(0, 0, Width(), info.Vert.FixedBoundary);
  InvalidateRect(Handle(), &r, false);
}

void TZVclCustomDBGrid::TopLeftChanged() {
  // The extent of a spanning title depends on which columns are in view, so scrolling needs the
  // whole title strip painted again, not just the part that moved in.
  InvalidateTitles();
  TZVclCustomGrid::TopLeftChanged();
}
