// How the grid paints: the colours of each drawing style, the edges, the
// lines of the four blocks (one poly-polyline each), the cells of the four
// blocks with their draw states, the background and highlight painters,
// the row edges, the focus rectangle of a row selection, the fill outside
// the cells, the row frame and the background erase.
#include <algorithm>

#include "Styles.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "uVclGrids.h"

namespace {

// A style that lacks the element's colour and one that answers clNone end the same way, in
// ADefault. Callers that pass clNone as the default can therefore test the result for clNone to
// learn that the style has no colour of its own.
TColor GridElementColor(TThemedGrid AElement, TElementColor APart, TColor ADefault) {
  TColor c = clNone;
  if (!ZvGetElementColor(StyleServices(), ZvElementDetails(AElement), APart, c) || c == clNone) return ADefault;
  return c;
}

// Both ends count as inside, so a rectangle with Left and Right both 2 holds column 2, and one
// whose Right is below its Left holds no cell.
bool GridContains(const TGridRect& R, int ACol, int ARow) {
  return ACol >= R.Left && ACol <= R.Right && ARow >= R.Top && ARow <= R.Bottom;
}

bool Styled() { return StyleServices()->Enabled(); }
bool CustomStyle() { return TStyleManager::IsCustomStyleActive(); }

}  // namespace

TColor TZVclCustomGrid::GetThemedCellBorderColor() { return GridElementColor(tgCellNormal, ecBorderColor, clSilver); }
TColor TZVclCustomGrid::GetThemedCellFillColor() { return GridElementColor(tgCellNormal, ecFillColor, Color()); }
TColor TZVclCustomGrid::GetThemedFixedCellBorderColor() {
  return GridElementColor(tgFixedCellNormal, ecBorderColor, clBlack);
}
TColor TZVclCustomGrid::GetThemedFixedCellFillColor() {
  return GridElementColor(tgFixedCellNormal, ecFillColor, FFixedColor);
}

// Follows FInternalDrawingStyle, the field the paint code also switches on, so the answer changes
// with the drawing style. Under gdsThemed a custom style supplies its scGrid colour, the same one
// PaintCellHighlight fills with there.
TColor TZVclCustomGrid::GetSelectionColor() {
  switch (FInternalDrawingStyle) {
    case gdsThemed: return CustomStyle() ? StyleServices()->GetStyleColor(scGrid) : clHighlight;
    case gdsGradient: return StyleServices()->GetSystemColor(clHighlight);
    default: return clHighlight;
  }
}

void TZVclCustomGrid::SetMirroredCanvas(bool AMirrored) {
  if (AMirrored)
    Canvas()->SetMirror(0, ClientWidth());
  else
    Canvas()->ResetMirror();
}

// Works in layers: colours first, then edges and lines, cells, row edges, focus rectangle, outer
// fill and the row frame. Later layers draw over earlier ones, so the order matters. The painters
// called from here draw through FGridCanvas, which is set for the length of this call and null
// afterwards; they do not test it.
void TZVclCustomGrid::Paint() {
  if (!Canvas()) return;
  TCanvas canvas(Canvas());
  FGridCanvas = &canvas;
  // Right to left, the grid paints its cells as from the left onto a
  // canvas mirrored over the client width: the first column lands at the
  // right, texts and pictures upright, and each cell where its client
  // rectangle (CellRect, the hit tests) lies.
  struct TReset {
    TCanvas*& Ref;
    TZvCanvas* Target;
    int Saved;
    // Runs on every way out, an exception from a cell's drawing included. It is declared after the
    // canvas and so is destroyed before it, which means FGridCanvas never points to a dead canvas.
    ~TReset() {
      Ref = nullptr;
      if (Saved) Target->RestoreDC(Saved);
    }
  } reset{FGridCanvas, Canvas(), UseRightToLeftAlignment() ? Canvas()->SaveDC() : 0};
  if (reset.Saved) SetMirroredCanvas(true);
  InternalDrawingStyle();
  // Starting value for the data cells' fill; the themed and styled branches below replace it.
  // PaintGridEdges and PaintCellHighlight read the field as well, so it must be settled before
  // they run.
  FInternalColor = Color();
  const bool styled = Styled();
  TColor lineColor, fixedLineColor, fixedColor;
  switch (FInternalDrawingStyle) {
    case gdsThemed:
      lineColor = GetThemedCellBorderColor();
      FInternalColor = GetThemedCellFillColor();
      fixedLineColor = GetThemedFixedCellBorderColor();
      fixedColor = GetThemedFixedCellFillColor();
      break;
    case gdsGradient:
      lineColor = 0xF0F0F0;
      // Lines in the grid's own colour would vanish, so a darker shade is taken. ColorToRGB comes
      // first because Color may be a system colour index, not an RGB value.
      if (ColorToRGB(Color()) == lineColor) lineColor = GetShadowColor(0xF0F0F0, -45);
      fixedColor = Color();
      fixedLineColor = GetShadowColor(0xF0F0F0, -45);
      if (styled) {
        lineColor = GridElementColor(tgGradientCellNormal, ecBorderColor, lineColor);
        FInternalColor = GridElementColor(tgGradientCellNormal, ecFillColor, FInternalColor);
        fixedLineColor = GridElementColor(tgGradientFixedCellNormal, ecBorderColor, fixedLineColor);
        fixedColor = GridElementColor(tgGradientFixedCellNormal, ecFillColor, fixedColor);
      }
      break;
    default:
      lineColor = clSilver;
      if (ColorToRGB(Color()) == clSilver) lineColor = GetShadowColor(clSilver, -45);
      fixedColor = FFixedColor;
      fixedLineColor = clBlack;
      // The colours worked out above serve as fallbacks, so a style that defines just some of the
      // elements still gives a complete set.
      if (styled) {
        lineColor = GridElementColor(tgClassicCellNormal, ecBorderColor, lineColor);
        FInternalColor = GridElementColor(tgClassicCellNormal, ecFillColor, FInternalColor);
        fixedLineColor = GridElementColor(tgClassicFixedCellNormal, ecBorderColor, clBlack);
        fixedColor = GridElementColor(tgClassicFixedCellNormal, ecFillColor, fixedColor);
      }
      break;
  }

  TGridDrawInfo info;
  ComputeDrawInfo(info);
  PaintGridEdges(info);
  const bool systemDrawing = IsSystemStyleDrawing();

  // Lines.
  if (info.Horz.EffectiveLineWidth > 0 || info.Vert.EffectiveLineWidth > 0) {
    // An upper bound for the lines of one pass, used to reserve the vectors and to end the loop.
    // The larger axis counts because both share the vectors: with TopRow 5, last full row 14 and
    // one fixed row, the rows give 14 - 5 + 1 + 3 = 13.
    const int maxStroke = std::max(info.Vert.LastFullVisibleCell - TopRow() + FFixedRows,
                                   info.Horz.LastFullVisibleCell - LeftCol() + FFixedCols) +
                          3;
    std::vector<TPoint> points;
    points.reserve(static_cast<size_t>(maxStroke) * 2);
    std::vector<int> counts;
    counts.reserve(maxStroke);
    // Silver lines would not show on a silver fill. This comes after the style's colours and
    // overrides them too.
    if (ColorToRGB(FInternalColor) == clSilver) lineColor = clGray;
    // Lines across one axis: AVertical draws the lines between columns.
    auto axisLines = [&](bool AVertical, const TGridAxisDrawInfo& A, int ACell, const int* ABounds, TColor AColor) {
      const int lw = A.EffectiveLineWidth;
      if (lw <= 0) return;
      canvas.Pen = TPen(AColor, lw);
      points.clear();
      counts.clear();
      const int start = AVertical ? ABounds[0] : ABounds[1], end = AVertical ? ABounds[2] : ABounds[3];
      const int from = AVertical ? ABounds[1] : ABounds[0], to = AVertical ? ABounds[3] : ABounds[2];
      // Set so that adding a cell's size and the line width lands on the middle of the gap after
      // the cell. With start 0, width 64 and a line of 3, pos goes from -2 to 65, the centre of
      // pixels 64 to 66; with a line of 1 it goes from -1 to 64.
      int pos = start + lw / 2 - lw;
      // Cells whose size cancels the line width, such as -1 with a line of 1, are passed over and
      // get no line. A cell of size 0 still gets one, just as the cell painter still advances by
      // the line width for it.
      for (int c = ACell; static_cast<int>(counts.size()) < maxStroke; ++c) {
        while (c < A.GridCellCount && (this->*A.GetExtent)(c) + lw <= 0) ++c;
        if (c >= A.GridCellCount || c > A.LastFullVisibleCell) break;
        pos += (this->*A.GetExtent)(c) + lw;
        if (pos > end + lw) break;
        if (AVertical) points.push_back({pos, from}), points.push_back({pos, to});
        else points.push_back({from, pos}), points.push_back({to, pos});
        // Each line is a separate polyline of two points, so counts grows in step with points; one
        // call then draws the whole set.
        counts.push_back(2);
      }
      if (!counts.empty()) canvas.PolyPolyline(points, counts);
    };
    // An option that is off does not skip the horizontal lines: they are drawn in the block's fill
    // colour AOff, so the gaps between rows match the cells.
    auto block = [&](TGridOption AHorzOption, bool AVertOn, int ACol, int ARow, int L, int T, int R, int B,
                     TColor AOn, TColor AOff) {
      if (R <= L || B <= T) return;
      const int bounds[4] = {L, T, R, B};
      const bool horzOn = FOptions.Contains(AHorzOption);
      auto vertical = [&] {
        if (systemDrawing) axisLines(true, info.Horz, ACol, bounds, AVertOn ? AOn : AOff);
      };
      auto horizontal = [&] { axisLines(false, info.Vert, ARow, bounds, horzOn ? AOn : AOff); };
      // The direction drawn last owns the crossings. Horizontal lines go last when they are on;
      // when they are off and in the fill colour they go first, or they would cut gaps into the
      // vertical lines.
      if (horzOn) vertical(), horizontal();
      else horizontal(), vertical();
    };
    const bool fixedVert = FOptions.Contains(goFixedVertLine), dataVert = FOptions.Contains(goVertLine) && DrawVerticalLines() && systemDrawing;
    block(goFixedHorzLine, fixedVert, 0, 0, info.Horz.GridBegin, info.Vert.GridBegin, info.Horz.FixedBoundary,
          info.Vert.FixedBoundary, fixedLineColor, fixedColor);
    block(goFixedHorzLine, fixedVert, LeftCol(), 0, info.Horz.FixedBoundary, info.Vert.GridBegin,
          info.Horz.GridBoundary, info.Vert.FixedBoundary, lineColor, FInternalColor);
    block(goHorzLine, dataVert, LeftCol(), TopRow(), info.Horz.FixedBoundary, info.Vert.FixedBoundary,
          info.Horz.GridBoundary, info.Vert.GridBoundary, lineColor, FInternalColor);
    block(goFixedHorzLine, fixedVert, 0, TopRow(), info.Horz.GridBegin, info.Vert.FixedBoundary,
          info.Horz.FixedBoundary, info.Vert.GridBoundary, fixedLineColor, fixedColor);
  }

  // Cells.
  const TGridRect sel = Selection();
  const bool active = IsGridActive();
  // While the editor is visible the focused cell is not painted at all, since the editor stands in
  // its place.
  const bool editorShown = FOptions.Contains(goEditing) && FEditorMode && FInplaceEdit && FInplaceEdit->EditorVisible();
  const int hlw = info.Horz.EffectiveLineWidth, vlw = info.Vert.EffectiveLineWidth;
  // The raised frame of classic fixed cells is drawn in two passes, right and bottom, then left
  // and top. A pair of sides takes part if its fixed line option is on; with both off, frameFirst
  // is 0 and no frame is drawn.
  uint32_t frameFirst = 0, frameSecond = 0;
  if (FOptions.Contains(goFixedVertLine)) frameFirst |= BF_RIGHT, frameSecond |= BF_LEFT;
  if (FOptions.Contains(goFixedHorzLine)) frameFirst |= BF_BOTTOM, frameSecond |= BF_TOP;
  // Paints one block, starting at the given cell and pixel. The stop test looks at where a cell
  // begins, so the last cell may be cut off by the boundary and is still painted.
  auto cells = [&](int ACol, int ARow, int AStartX, int AStartY, int AStopX, int AStopY, TColor AColor,
                   TGridDrawState AIncluded) {
    int y = AStartY;
    for (int row = ARow; y < AStopY && row < FRowCount; ++row) {
      const int h = GetRowHeights(row);
      // A negative size marks a hidden row: it takes no space, not even the line after it.
      // PaintRowEdges skips rows the same way, so both walks keep the same y.
      if (h < 0) continue;
      int x = AStartX;
      for (int col = ACol; x < AStopX && col < FColCount; ++col) {
        const int w = GetColWidths(col);
        if (w < 0) continue;
        TRect where = Rect(x, y, x + w, y + h);
        // Cells outside the clip region are skipped, which spares DrawCell calls when a small part
        // is repainted.
        if (!where.IsEmpty() && RectVisible(Canvas(), where)) {
          TGridDrawState state = AIncluded;
          if (GridContains(FHotTrackCell.Rect, col, row)) {
            if (FOptions.Contains(goFixedHotTrack)) state.Include(gdHotTrack);
            if (FHotTrackCell.Pressed) state.Include(gdPressed);
          }
          const bool focused = active && col == Col() && row == Row();
          if (focused) {
            // The cell's rectangle is in canvas coordinates, but the caret wants client ones.
            // Right to left, the two differ by the mirror, so the rectangle is turned round first.
            SetCaretPos(MirroredClientRect(where).Left, where.Top);
            state.Include(gdFocused);
          }
          if (GridContains(sel, col, row)) state.Include(gdSelected);
          if (!(focused && editorShown)) {
            if (FDefaultDrawing) {
              // Set again for each cell, because the painters below change the font's colour.
              // Without this, a highlighted cell's text colour would carry over to the next one.
              canvas.Font = Font();
              // In a range selection the focused cell keeps the plain background, so it stands out
              // from the rest. goDrawFocusSelected or goRowSelect has it highlighted with the
              // others.
              if (state.Contains(gdSelected) && (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                                                 FOptions.Contains(goRowSelect)))
                PaintCellHighlight(where, state, col, row);
              else
                PaintCellBackground(where, AColor, state, col, row, TZvSortState{sstZvNone});
            }
            TRect content = where;
            // Moves the content of a pressed cell one pixel right and down without changing its
            // size, so it seems to sink.
            if (state.Contains(gdPressed)) content = Rect(where.Left + 1, where.Top + 1, where.Right + 1, where.Bottom + 1);
            DrawCell(col, row, content, state);
            if (FDefaultDrawing && state.Contains(gdFixed) && frameFirst && FInternalDrawingStyle == gdsClassic &&
                !state.Contains(gdPressed)) {
              TRect edge = where;
              // With one of the two lines switched off, the frame is stretched over the gap that
              // line leaves, so neighbouring cells join up.
              if (!(frameFirst & BF_RIGHT)) edge.Right += hlw;
              else if (!(frameFirst & BF_BOTTOM)) edge.Bottom += vlw;
              if (!CustomStyle()) {
                DrawEdge(Canvas(), edge, BDR_RAISEDINNER, frameFirst);
                DrawEdge(Canvas(), edge, BDR_RAISEDINNER, frameSecond);
              }
            }
            // Row selection is left out here because one rectangle round the whole row is drawn
            // after the cells. With an editor that is always shown no rectangle is needed.
            if (FDefaultDrawing && state.Contains(gdFocused) &&
                !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) &&
                !FOptions.Contains(goRowSelect) && !(CustomStyle() && FOptions.Contains(goDrawFocusSelected))) {
              TRect f = where;
              if (FInternalDrawingStyle == gdsThemed && !CustomStyle()) f = Rect(f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1);
              // The style gets the first try; the canvas draws the rectangle when the style
              // reports that it did not.
              if (!StyleServices()->DrawFocusRect(Canvas(), f)) canvas.DrawFocusRect(f);
            }
          }
        }
        x += w + hlw;
      }
      y += h + vlw;
    }
  };
  cells(0, 0, info.Horz.GridBegin, info.Vert.GridBegin, info.Horz.FixedBoundary, info.Vert.FixedBoundary, fixedColor,
        TGridDrawState{gdFixed});
  // FColOffset is the pixel scroll of a grid of one column. Starting that far to the left shows
  // the column's inner part: with a boundary of 0 and an offset of 30, the cell begins at -30.
  cells(LeftCol(), 0, info.Horz.FixedBoundary - FColOffset, info.Vert.GridBegin, info.Horz.GridBoundary,
        info.Vert.FixedBoundary, fixedColor, TGridDrawState{gdFixed});
  cells(0, TopRow(), info.Horz.GridBegin, info.Vert.FixedBoundary, info.Horz.FixedBoundary, info.Vert.GridBoundary,
        fixedColor, TGridDrawState{gdFixed});
  cells(LeftCol(), TopRow(), info.Horz.FixedBoundary - FColOffset, info.Vert.FixedBoundary, info.Horz.GridBoundary,
        info.Vert.GridBoundary, FInternalColor, TGridDrawState{});
  PaintRowEdges(info);

  // The focus rectangle of a row selection.
  if (FOptions.Contains(goRowSelect) && FDefaultDrawing && Focused() && ShowFocusRect()) {
    TRect r;
    GridRectToClientRect(sel, r, false);
    // The canvas is already mirrored, so the client rectangle is turned back into canvas
    // coordinates; otherwise the row would be flipped twice.
    r = MirroredClientRect(r);
    canvas.Brush.SetStyle(bsSolid);
    if (FInternalDrawingStyle == gdsThemed && !CustomStyle()) r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    if (!r.IsEmpty() && !StyleServices()->DrawFocusRect(Canvas(), r)) canvas.DrawFocusRect(r);
  }
  // The area outside the cells.
  const int edge = GetEdgeHorizontal();
  auto outsideBrush = [&] {
    canvas.Brush.SetStyle(bsSolid);
    canvas.Brush.SetColor(FInternalDrawingStyle == gdsThemed ? GetThemedCellFillColor() : GetInternalColor());
  };
  if (info.Horz.GridBoundary < info.Horz.GridExtent) {
    outsideBrush();
    // Starts a full edge past the last column, to spare the strip PaintRowEdges has just drawn
    // beside the data rows. With an edge of 8 and GridBoundary 300 the fill begins at 308. The
    // next two fills cover both sides of the fixed rows, where PaintRowEdges draws nothing.
    canvas.FillRect(Rect(edge + info.Horz.GridBoundary, 0, edge + info.Horz.GridExtent, ClientHeight()));
    canvas.FillRect(Rect(0, 0, info.Horz.GridBegin, info.Vert.FixedBoundary));
    canvas.FillRect(Rect(info.Horz.GridBoundary, 0, ClientWidth(), info.Vert.FixedBoundary));
  }
  if (info.Vert.GridBoundary < info.Vert.GridExtent) {
    outsideBrush();
    canvas.FillRect(Rect(0, info.Vert.GridBoundary, ClientWidth(), ClientHeight()));
  }
  // Comes last, as the frame runs over lines, row edges and cells that would otherwise cover it.
  if (ShowRowFrame()) PaintRowFrame(info);
}

// The two side strips end at the fixed rows' lower boundary, because PaintRowEdges takes the sides
// of the data rows. Without edges most rectangles are empty and are skipped.
void TZVclCustomGrid::PaintGridEdges(const TGridDrawInfo& info) {
  TCanvas& c = *FGridCanvas;
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(FInternalColor);
  const TRect rects[] = {Rect(0, 0, info.Horz.GridBegin, info.Vert.FixedBoundary),
                         Rect(info.Horz.GridExtent, 0, ClientWidth(), info.Vert.FixedBoundary),
                         Rect(0, 0, ClientWidth(), info.Vert.GridBegin),
                         Rect(0, info.Vert.GridExtent, ClientWidth(), ClientHeight())};
  for (const TRect& r : rects)
    if (!r.IsEmpty()) c.FillRect(r);
}

// Gives the strips left and right of the data rows each row's own background. Its steps in y must
// match those of the cell loop in Paint, or the strips would drift away from their rows.
void TZVclCustomGrid::PaintRowEdges(const TGridDrawInfo& info) {
  const int edge = GetEdgeHorizontal();
  if (edge <= 0) return;
  int y = info.Vert.FixedBoundary;
  for (int row = TopRow(); y < info.Vert.GridBoundary && row < FRowCount; ++row) {
    int h = GetRowHeights(row);
    if (h < 0) continue;
    TRect left = Rect(0, y, edge, y + h), right = Rect(info.Horz.GridBoundary, y, info.Horz.GridBoundary + edge, y + h);
    if (!left.IsEmpty() && RectVisible(Canvas(), left)) DrawRowBackground(left, row, true, info.Vert.EffectiveLineWidth);
    if (!right.IsEmpty() && RectVisible(Canvas(), right))
      DrawRowBackground(right, row, false, info.Vert.EffectiveLineWidth);
    y += h + info.Vert.EffectiveLineWidth;
  }
}

// Reflects a rectangle across the client width: at a width of 200, 10 to 50 becomes 150 to 190.
// Left and right swap roles so the result stays well ordered, and a second call gives the first
// rectangle back.
TRect TZVclCustomGrid::MirroredClientRect(const TRect& R) {
  if (!UseRightToLeftAlignment()) return R;
  return Rect(ClientWidth() - R.Right, R.Top, ClientWidth() - R.Left, R.Bottom);
}

// Takes in the lines above and below the row and the edges on both sides. GridBegin is the width
// of the left edge, and adding it to GridBoundary covers the right edge as well. R is a copy, so
// the caller's rectangle is untouched.
TRect TZVclCustomGrid::FullRowRect(TRect R, const TGridDrawInfo& info) {
  R.Top -= info.Vert.EffectiveLineWidth;
  R.Bottom += info.Vert.EffectiveLineWidth;
  R.Left = 0;
  R.Right = info.Horz.GridBoundary + info.Horz.GridBegin;
  return R;
}

TRect TZVclCustomGrid::RowFrameRect(const TGridDrawInfo& info) {
  TGridRect sel = Selection();
  // Without row selection the frame still spans the full row, so the copied selection is widened
  // to all columns; the grid's own selection does not change.
  if (!FOptions.Contains(goRowSelect)) sel.Left = 0, sel.Right = FColCount - 1;
  TRect r;
  GridRectToClientRect(sel, r, false);
  return FullRowRect(r, info);
}

void TZVclCustomGrid::PaintRowFrame(const TGridDrawInfo& info) {
  TCanvas& c = *FGridCanvas;
  TRect r = RowFrameRect(info);
  // A clear brush keeps RoundRect from filling the row it surrounds. The solid style is set again
  // at the end.
  c.Brush.SetStyle(bsClear);
  c.Pen = TPen(GetRowFrameColor(), 1);
  c.RoundRect(r, 2, 2);
  c.Brush.SetStyle(bsSolid);
}

void TZVclCustomGrid::InvalidateRowsRect(const TGridRect& ARect, const TGridDrawInfo& info) {
  if (!HandleAllocated()) return;
  TRect r;
  GridRectToClientRect(ARect, r, true);
  r = FullRowRect(r, info);
  // The whole client width is marked, whichever side the columns start from, so the frame's ends
  // are repainted too.
  r.Left = 0, r.Right = ClientWidth();
  InvalidateRect(Handle(), &r, false);
}

void TZVclCustomGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  DrawCellContent(ACol, ARow, ARect, AState, TZvSortState{sstZvNone});
}

// Has three paths: themed fixed cells, gradient fixed cells, and a plain fill for everything else.
// Besides filling, it may set the font's colour for the text DrawCell puts on top, so it must run
// before DrawCell.
void TZVclCustomGrid::PaintCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol,
                                          int ARow, TZvSortState ASortState) {
  TCanvas& c = *FGridCanvas;
  TRect r = ARect;
  const bool fixed = AState.Contains(gdFixed), hot = AState.Contains(gdHotTrack),
             pressed = AState.Contains(gdPressed), styled = Styled(), custom = CustomStyle();
  if (FInternalDrawingStyle == gdsThemed && fixed) {
    if (!custom) --r.Top, ++r.Bottom;
    if (r.Left <= 0) r.Left = 0;
    ++r.Right;
    if (ARow != 0) {
      if (ACol == 0) {
        int w = 0;
        // The first fixed column is filled across all fixed columns; the others are painted over
        // it later. Widths of 30 and 20 give 50, and hidden columns with a negative width count as
        // 0.
        for (int i = 0; i < FFixedCols; ++i) w += std::max(GetColWidths(i), 0);
        // The fixed columns' whole width; a custom style draws no column
        // lines, so there the fill also covers the line right of the cell
        // (which a grid with edges leaves further in).
        r.Right = custom ? std::max(r.Right, r.Left + w) : r.Left + w;
      }
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(AColor);
      c.FillRect(r);
      c.Brush.SetStyle(bsClear);
    } else {
      if (custom) ++r.Bottom;
      TThemedHeader element = thHeaderItemNormal;
      // A sorted column looks pressed, and this wins over the hot look.
      if (ASortState.Contains(sstZvUp) || ASortState.Contains(sstZvDown) || pressed) element = thHeaderItemPressed;
      else if (hot) element = thHeaderItemHot;
      TThemedElementDetails d = StyleServices()->GetElementDetails(element);
      // The style draws on the device directly; saving and restoring keeps whatever it changes
      // there from reaching the next cells.
      int saved = Canvas()->SaveDC();
      StyleServices()->DrawElement(Canvas(), d, r, &r);
      Canvas()->RestoreDC(saved);
      TColor text = clNone;
      if (ZvGetElementColor(StyleServices(), d, ecTextColor, text) && text != clNone) c.Font.SetColor(text);
    }
    return;
  }
  if (FInternalDrawingStyle == gdsGradient && fixed) {
    // When a fixed line is off, the gradient also covers the one pixel it would have taken.
    if (!FOptions.Contains(goFixedVertLine)) ++r.Right;
    if (!FOptions.Contains(goFixedHorzLine)) ++r.Bottom;
    TColor start = FGradientStartColor, end = FGradientEndColor;
    // Pressed turns the gradient upside down and is tested before hot, which lightens both ends
    // instead.
    if (pressed) std::swap(start, end);
    else if (hot) start = GetHighLightColor(start, 19), end = GetHighLightColor(end, 19);
    if (styled) {
      TThemedGrid e = pressed ? tgGradientFixedCellPressed : hot ? tgGradientFixedCellHot : tgGradientFixedCellNormal;
      start = GridElementColor(e, ecGradientColor1, start);
      end = GridElementColor(e, ecGradientColor2, end);
      TColor text = GridElementColor(e, ecTextColor, clNone);
      if (text != clNone) c.Font.SetColor(text);
    }
    ZvGradientFillVertical(c, r, start, end);
    c.Brush.SetStyle(bsClear);
    return;
  }
  TColor color = AColor;
  TThemedGrid element = tgClassicCellNormal;
  if (styled) {
    switch (FInternalDrawingStyle) {
      case gdsThemed:
        element = AState.Contains(gdSelected) && FOptions.Contains(goDrawFocusSelected) ? tgCellSelected : tgCellNormal;
        break;
      case gdsGradient: element = AState.Contains(gdSelected) ? tgGradientCellSelected : tgGradientCellNormal; break;
      default:
        if (fixed) element = pressed ? tgClassicFixedCellPressed : hot ? tgClassicFixedCellHot : tgClassicFixedCellNormal;
        else element = AState.Contains(gdSelected) ? tgClassicCellSelected : tgClassicCellNormal;
        break;
    }
    color = GridElementColor(element, ecFillColor, color);
  }
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(color);
  c.FillRect(r);
  // Draws a sunken frame inside the cell after the fill. r is a local copy, so pulling in its
  // right and bottom does not affect the caller.
  if (pressed && !custom) {
    --r.Right, --r.Bottom;
    DrawEdge(Canvas(), r, BDR_SUNKENINNER, BF_TOP | BF_LEFT);
    DrawEdge(Canvas(), r, BDR_SUNKENINNER, BF_BOTTOM | BF_RIGHT);
    c.Brush.SetStyle(bsClear);
  }
  if (styled) {
    TColor text = GridElementColor(element, ecTextColor, clNone);
    if (text != clNone) c.Font.SetColor(text);
  }
}

void TZVclCustomGrid::PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) {
  TCanvas& c = *FGridCanvas;
  TRect r = ARect;
  const bool styled = Styled(), custom = CustomStyle();
  TThemedGrid element = FInternalDrawingStyle == gdsThemed     ? tgCellSelected
                        : FInternalDrawingStyle == gdsGradient ? tgGradientCellSelected
                                                               : tgClassicCellSelected;
  const bool rowSelect = FOptions.Contains(goRowSelect) || AState.Contains(gdRowSelected);
  if (styled && rowSelect) {
    const int base = element;  // the selected element; left, centre and right follow it
    // With one fixed column of five, column 1 is the left piece, 2 and 3 the centre and 4 the
    // right. The first data column is tested before the last, so a grid with a single data column
    // uses the left piece. The enum values must stay in this order.
    if (ACol >= FFixedCols + 1 && ACol < FColCount - 1) {
      element = static_cast<TThemedGrid>(base + 2);
      // Pushes the element's side borders out of the cell, where the clip to ARect cuts them off;
      // the row then reads as one unbroken bar.
      r.Left -= 4, r.Right += 4;
    } else if (ACol == FFixedCols) {
      element = static_cast<TThemedGrid>(base + 1);
      r.Right += 4;
    } else if (ACol == FColCount - 1) {
      element = static_cast<TThemedGrid>(base + 3);
      r.Left -= 4;
    }
  }
  switch (FInternalDrawingStyle) {
    case gdsThemed: {
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(custom ? StyleServices()->GetStyleColor(scGrid) : FInternalColor);
      c.FillRect(ARect);
      // A custom style gets the plain fill alone and keeps the font colour already set.
      if (custom) return;
      TThemedElementDetails d = ZvElementDetails(element);
      StyleServices()->DrawElement(Canvas(), d, r, &ARect);
      TColor text = GridElementColor(element, ecTextColor, clNone);
      c.Font.SetColor(text == clNone ? clHighlightText : text);
      c.Brush.SetStyle(bsClear);
      return;
    }
    case gdsGradient: {
      // Drops the widening made above; for the gradient just the choice of element counts.
      r = ARect;
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(StyleServices()->GetSystemColor(clHighlight));
      c.FrameRect(r);
      if (!rowSelect) r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      else {
        // In a row selection the gradient covers the frame's sides between cells, leaving them at
        // the row's two outer ends. The top and bottom lines stay on every cell.
        ++r.Top, --r.Bottom;
        if (ACol == FFixedCols) ++r.Left;
        if (ACol == FColCount - 1) --r.Right;
      }
      TColor start = GetShadowColor(clHighlight, -45), end = GetShadowColor(clHighlight, -10), text = clHighlightText;
      if (styled) {
        start = GridElementColor(element, ecGradientColor1, start);
        end = GridElementColor(element, ecGradientColor2, end);
        text = GridElementColor(element, ecTextColor, text);
      }
      ZvGradientFillVertical(c, r, start, end);
      c.Font.SetColor(text);
      c.Brush.SetStyle(bsClear);
      return;
    }
    default: {
      TColor fill = clHighlight, text = clHighlightText;
      if (styled) {
        fill = GridElementColor(element, ecFillColor, fill);
        text = GridElementColor(element, ecTextColor, text);
      }
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(fill);
      c.Font.SetColor(text);
      c.FillRect(ARect);
      return;
    }
  }
}

void TZVclCustomGrid::WMEraseBkgnd(TMessage& Message) {
  if (HandleAllocated() && Message.WParam) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
    // The square where the two scroll bars meet belongs to neither bar and lies outside the client
    // area. Right to left, the vertical bar is on the left and the square with it. For a client
    // area of 300 by 200 and bars of 17, it spans 300 to 317 and 200 to 217.
    if (FScrollBars == ssBoth) {
      TRect r = UseRightToLeftAlignment() ? Rect(0, ClientHeight(), w, ClientHeight() + h)
                                          : Rect(ClientWidth(), ClientHeight(), ClientWidth() + w, ClientHeight() + h);
      dc->SetBrushColor(ColorToRGB(Color()));
      dc->FillRect(r);
    }
  }
  DoEraseBackground(Message);
  // A result of 1 tells Windows the background is done, so it does not erase it again.
  Message.Result = 1;
}
