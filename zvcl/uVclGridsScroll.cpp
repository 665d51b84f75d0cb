// Scrolling: the left column and top row, pixel scrolling of the bands on
// a move, bringing a cell into view, the scroll-bar codes on the 0..127
// scale (pixels for a grid of one column), thumb positions and the ranges
// with the horizontal range calculator.
#include <algorithm>

#include "VclGraphics.h"
#include "uVclGrids.h"

namespace {

inline constexpr int kScrollScale = 127;
// The window scroll's flags: the uncovered area invalidated, and erased.
inline constexpr UINT kScrollInvalidate = 0x2, kScrollErase = 0x4;

}  // namespace

void TZVclCustomGrid::SetLeftCol(int Value) {
  if (Value != FTopLeft.X) MoveTopLeftTo(Value, FTopLeft.Y);
}

void TZVclCustomGrid::SetTopRow(int Value) {
  if (Value != FTopLeft.Y) MoveTopLeftTo(FTopLeft.X, Value);
}

void TZVclCustomGrid::MoveTopLeftTo(int ALeft, int ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  // Paints what is still pending while the old position holds. The shift that follows moves pixels
  // on the screen, and stale ones would be moved along with the rest.
  Update();
  TGridCoord old = FTopLeft;
  FTopLeft = {ALeft, ATop};
  TopLeftShifted(old);
}

// An open editor is a control of its own and does not move with the painted cells, so it is placed
// again on the current cell.
void TZVclCustomGrid::TopLeftChanged() {
  if (FEditorMode && FInplaceEdit) FInplaceEdit->UpdateLoc(CellRect(Col(), Row()));
}

// Expects FTopLeft to hold the new position already and Old the one before. It moves the existing
// pixels when the distance is small enough and repaints the whole grid when it is not.
void TZVclCustomGrid::TopLeftShifted(TGridCoord Old) {
  UpdateScrollPositions();
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // Adds up the pixels between two first cells. Going from row 2 to row 4 with rows of 20 and
  // lines of 1 gives 42, returned as -42 because the content moves up. Hidden cells add nothing.
  auto delta = [&](const TGridAxisDrawInfo& A, int AFrom, int ATo, int& ADelta) {
    ADelta = 0;
    if (AFrom == ATo) return true;
    int lo = std::min(AFrom, ATo), hi = std::max(AFrom, ATo), amount = 0;
    for (int i = lo; i < hi; ++i) {
      int e = (this->*A.GetExtent)(i);
      if (e >= 0) amount += e + A.EffectiveLineWidth;
      // Once the distance exceeds the scrolling area no old pixel is of use. Stopping here also
      // keeps a jump over very many rows short.
      if (amount > A.GridBoundary - A.FixedBoundary) return false;
    }
    ADelta = ATo > AFrom ? -amount : amount;
    return true;
  };
  int dx, dy;
  // dy is set just when the horizontal distance was usable; the branch that reads it is reached
  // under the same condition.
  bool scrollX = delta(info.Horz, Old.X, FTopLeft.X, dx), scrollY = scrollX && delta(info.Vert, Old.Y, FTopLeft.Y, dy);
  if (!scrollX || !scrollY) {
    if (HandleAllocated()) Invalidate();
  } else if (dx != 0 || dy != 0) {
    ScrollDataArea(dx, dy, info);
  }
  TopLeftChanged();
}

void TZVclCustomGrid::ScrollCells(int DX, int DY) {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  ScrollDataArea(DX, DY, info);
}

void TZVclCustomGrid::ScrollDataArea(int DX, int DY, const TGridDrawInfo& info) {
  if (!HandleAllocated()) return;
  // With default drawing the cells fill their own background, so erasing first would add nothing
  // but flicker.
  const UINT flags = kScrollInvalidate | (FDefaultDrawing ? 0 : kScrollErase);
  const int e = GetEdgeHorizontal();
  auto scroll = [&](int ADX, int ADY, const TRect& R) { ScrollWindowEx(Handle(), ADX, ADY, &R, flags); };
  // Moving both ways needs three pieces: fixed rows go sideways, fixed columns go up or down, data
  // cells do both. The fixed corner stays where it is.
  if (DY != 0 && DX != 0) {
    scroll(DX, 0, Rect(info.Horz.FixedBoundary, 0, e + info.Horz.GridExtent, info.Vert.FixedBoundary));
    scroll(0, DY, Rect(0, info.Vert.FixedBoundary, info.Horz.FixedBoundary, info.Vert.GridExtent));
    scroll(DX, DY, Rect(info.Horz.FixedBoundary, info.Vert.FixedBoundary, e + info.Horz.GridExtent, info.Vert.GridExtent));
  } else if (DY != 0) {
    scroll(0, DY, Rect(0, info.Vert.FixedBoundary, e + info.Horz.GridExtent, info.Vert.GridExtent));
  } else if (UseRightToLeftAlignment()) {
    // Right to left, the columns lie mirrored in the window, so both the area and the direction
    // are turned round.
    scroll(-DX, 0, Rect(ClientWidth() - info.Horz.GridExtent, 0, ClientWidth() - info.Horz.FixedBoundary, info.Vert.GridExtent));
  } else {
    // The trailing columns that reach into the right edge are painted
    // again: the scroll does not bring them.
    if (e > 0) {
      int sum = 0, last = 0;
      for (int c = FColCount - 1; c >= 0; --c) {
        // Walks back from the last column until the widths exceed the edge. With an edge of 30 and
        // last widths of 25 and 20, the sum goes 20, 45, so the last two columns are repainted. If
        // it never exceeds the edge, last stays 0.
        sum += std::max(GetColWidths(c), 0);
        if (sum > e) {
          last = c;
          break;
        }
      }
      InvalidateGridRect(GridRect(last, 0, FColCount - 1, FRowCount));
      for (int r = TopRow(); r <= std::min(FRowCount - 1, info.Vert.LastFullVisibleCell + 1); ++r) InvalidateRowEdges(r);
    }
    scroll(DX, 0, Rect(info.Horz.FixedBoundary, 0, info.Horz.GridExtent, info.Vert.GridExtent));
  }
  if (FOptions.Contains(goRowSelect)) {
    // In row selection the current column follows the first visible one, so a later move does not
    // scroll back to a column out of view.
    if (DX != 0) FCurrent.X = FTopLeft.X;
    if (ShowRowFrame()) InvalidateRowsRect(Selection(), info);
    else InvalidateGridRect(Selection());
  }
}

void TZVclCustomGrid::ScrollCellIntoView(TGridCoord Cell) {
  if (!HandleAllocated()) return;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // Nothing moves if the cell is fully visible. A cell before the view becomes the first one, a
  // cell after it the last: with ten equal rows showing from row 5, row 3 gives a top row of 3,
  // row 20 gives 11.
  if (Cell.X > info.Horz.LastFullVisibleCell || Cell.Y > info.Vert.LastFullVisibleCell || Cell.X < LeftCol() ||
      Cell.Y < TopRow()) {
    TGridCoord max = ComputeMaxTopLeft(Cell, info);
    Update();
    TGridCoord old = FTopLeft;
    if (Cell.X < LeftCol()) FTopLeft.X = Cell.X;
    else if (Cell.X > info.Horz.LastFullVisibleCell) FTopLeft.X = max.X;
    if (Cell.Y < TopRow()) FTopLeft.Y = Cell.Y;
    else if (Cell.Y > info.Vert.LastFullVisibleCell) FTopLeft.Y = max.Y;
    if (!(old == FTopLeft)) TopLeftShifted(old);
  }
}

void TZVclCustomGrid::ModifyScrollPosition(int ScrollBar, int ScrollCode, int Pos, bool UseRightToLeft) {
  const int direction = UseRightToLeftAlignment() && UseRightToLeft ? -1 : 1;
  if (Visible() && CanFocus() && TabStop() && !ComponentState().Contains(csDesigning) && !Focused()) SetFocus();
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // A released thumb always counts; one still being dragged counts only with goThumbTracking.
  const bool thumb = ScrollCode == SB_THUMBPOSITION || (ScrollCode == SB_THUMBTRACK && FOptions.Contains(goThumbTracking));
  // One column leaves no cell to step to, so this case scrolls by pixels. r is the part of the
  // column that does not fit, and so the largest offset.
  if (ScrollBar == SB_HORZ && FColCount == 1) {
    const int w = GetColWidths(info.Horz.FirstGridCell), s = ClientWidth() - info.Horz.FixedBoundary, r = w - s;
    int o = FColOffset;
    switch (ScrollCode) {
      case SB_LINEUP: o -= ZvTextMetrics().TextWidth(Font(), u"0") * direction; break;
      case SB_LINEDOWN: o += ZvTextMetrics().TextWidth(Font(), u"0") * direction; break;
      case SB_PAGEUP: o -= s * direction; break;
      case SB_PAGEDOWN: o += s * direction; break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        if (thumb) o = direction < 0 ? r - Pos : Pos;
        break;
      case SB_TOP: o = 0; break;
      case SB_BOTTOM: o = r; break;
    }
    // A column narrower than the window makes r negative, and std::clamp needs its lower limit not
    // above the upper one, so that case is settled first.
    o = r < 0 ? 0 : std::clamp(o, 0, r);
    if (o != FColOffset) {
      int old = FColOffset;
      // The new offset is stored before the scroll, so the uncovered area is painted at its new
      // place. From 0 to 10 the cells move by -10.
      FColOffset = o;
      ScrollCells(old - o, 0);
      InvalidateGridRect(GridRect(0, 0, 0, FFixedRows - 1));
      Update();
      UpdateScrollPositions();
    }
    return;
  }
  const bool horz = ScrollBar == SB_HORZ;
  const TGridAxisDrawInfo& axis = horz ? info.Horz : info.Vert;
  TGridCoord maxTL = ComputeMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
  const int mx = horz ? maxTL.X : maxTL.Y, mn = horz ? FFixedCols : FFixedRows;
  const int d = horz ? direction : 1;
  const int current = horz ? LeftCol() : TopRow();
  // Finds the first cell that would leave the current one last in view. With ten equal rows and a
  // top row of 20 that is 11, a step of 9. The minimum of 1 keeps a cell larger than the window
  // from blocking the move.
  auto pageUp = [&] {
    TGridCoord m = ComputeMaxTopLeft(FTopLeft, info);
    return std::max(current - (horz ? m.X : m.Y), 1);
  };
  auto pageDown = [&] { return std::max(axis.LastFullVisibleCell - current, 1); };
  int v = current;
  auto step = [&](int AFrom) {
    switch (ScrollCode) {
      case SB_LINEUP: return AFrom - d;
      case SB_LINEDOWN: return AFrom + d;
      case SB_PAGEUP: return AFrom - d * pageUp();
      case SB_PAGEDOWN: return AFrom + d * pageDown();
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        if (!thumb) return AFrom;
        // Right to left, the scale runs backwards: position 0 stands for the last column, as
        // UpdateScrollPositions sets it.
        if (horz && d < 0) return mx - MulDiv(Pos, mx - mn, kScrollScale);
        // Maps the scale onto the cells: with mn 1, mx 51 and position 64, MulDiv rounds 3200 /
        // 127 to 25, which gives cell 26.
        return mn + MulDiv(Pos, mx - mn, kScrollScale);
      case SB_TOP: return mn;
      case SB_BOTTOM: return mx;
      default: return AFrom;
    }
  };
  // Cells of no size are skipped: the code goes on from where it landed.
  for (;;) {
    int next = step(v);
    bool changed = next != v;
    v = next;
    // Goes on while the step lands on a sizeless cell between the two ends. A line down from row 3
    // with row 4 hidden ends on row 5. The ends stop it, as does a step that changes nothing.
    if (!(changed && v > mn && v < mx && (this->*axis.GetExtent)(v) < 1)) break;
    if (ScrollCode != SB_LINEUP && ScrollCode != SB_LINEDOWN && ScrollCode != SB_PAGEUP && ScrollCode != SB_PAGEDOWN)
      break;
  }
  // When all cells fit, mx may not exceed mn; the inner max keeps the limits of the clamp in
  // order.
  v = std::clamp(v, mn, std::max(mx, mn));
  if (v != current) {
    if (horz) MoveTopLeftTo(v, TopRow());
    else MoveTopLeftTo(LeftCol(), v);
  }
}

void TZVclCustomGrid::UpdateScrollPositions() {
  if (!HandleAllocated() || FScrollBars == ssNone) return;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  TGridCoord maxTL = ComputeMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
  const bool rtl = UseRightToLeftAlignment();
  auto setPos = [&](int ABar, int AValue) {
    // Sets the position just when it differs, which avoids needless redraws of the bar.
    if (GetScrollPos(Handle(), ABar) != AValue) SetScrollPos(Handle(), ABar, AValue, true);
  };
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    if (FColCount == 1) {
      const int w = GetColWidths(0), s = ClientWidth() - info.Horz.FixedBoundary;
      // The window has outgrown what is left of the column. Left to right with a width of 300, an
      // offset of 100 and a window of 250, 50 pixels would stay blank, so the offset goes to 50.
      // The call comes back here once more, and then the test fails.
      if (FColOffset > 0 && s > w - FColOffset) {
        ModifyScrollPosition(SB_HORZ, SB_THUMBPOSITION, w - s, true);
      } else {
        setPos(SB_HORZ, rtl ? (w - s) - FColOffset : FColOffset);
      }
    } else {
      int den = maxTL.X - FFixedCols;
      // A den of 0 or less means there is nothing to scroll, and the thumb rests at the start.
      int pos = den > 0 ? MulDiv(LeftCol() - FFixedCols, kScrollScale, den) : 0;
      setPos(SB_HORZ, rtl ? kScrollScale - pos : pos);
    }
  }
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
    int den = maxTL.Y - FFixedRows;
    setPos(SB_VERT, den > 0 ? MulDiv(TopRow() - FFixedRows, kScrollScale, den) : 0);
  }
}

void TZVclCustomGrid::UpdateScrollRanges() {
  if (FScrollBars == ssNone || !HandleAllocated() || !Showing() || IsUpdating()) return;
  TGridDrawInfo work;
  work.Horz.GridBegin = GetEdgeHorizontal();
  work.Vert.GridBegin = GetEdgeVertical();
  work.Horz.GridExtent = ClientWidth() - GetEdgeHorizontal();
  work.Vert.GridExtent = ClientHeight() - GetEdgeVertical();
  const TScrollStyle bars = FScrollBars;
  auto shows = [&](int ABar) {
    int lo = 0, hi = 0;
    GetScrollRange(Handle(), ABar, lo, hi);
    return lo != hi;
  };
  const bool horzAllowed = bars == ssHorizontal || bars == ssBoth, vertAllowed = bars == ssVertical || bars == ssBoth;
  // The bars' own room is left out of the first calculation.
  if (horzAllowed && shows(SB_HORZ)) work.Vert.GridExtent += GetSystemMetrics(SM_CYHSCROLL);
  if (vertAllowed && shows(SB_VERT)) work.Horz.GridExtent += GetSystemMetrics(SM_CXVSCROLL);
  const TGridCoord old = FTopLeft;
  // Setting a range can show or hide a bar and so resize the window. With ssNone in place, a
  // nested call to this method or to UpdateScrollPositions returns at once. The guard below puts
  // the value back even after an exception.
  FScrollBars = ssNone;
  struct TRestore {
    TScrollStyle& Ref;
    TScrollStyle Value;
    ~TRestore() { Ref = Value; }
  } restore{FScrollBars, bars};
  bool updated = false;
  auto horizontal = [&] {
    if (!horzAllowed) return;
    if (FColCount == 1) {
      // An empty range of 0 to 0 hides the bar, so a column that fits shows none.
      SetScrollRange(Handle(), SB_HORZ, 0, std::max(0, GetColWidths(0) - ClientWidth()), true);
      return;
    }
    TZvUpdateScrollRange range(this);
    range.SetAxisRange(work, updated);
  };
  horizontal();
  work.Vert.GridBegin = GetEdgeVertical();
  // Read again because the horizontal bar may just have come or gone and changed the client
  // height.
  work.Vert.GridExtent = ClientHeight() - GetEdgeVertical();
  if (vertAllowed) {
    TGridDrawInfo info;
    ComputeDrawInfoForSize(info, work.Horz.GridExtent, work.Vert.GridExtent);
    TGridCoord maxTL = ComputeMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    SetScrollRange(Handle(), SB_VERT, 0, FFixedRows < maxTL.Y ? kScrollScale : 0, true);
    // Fewer rows or a taller window can leave the top row beyond the last useful one. It is pulled
    // back here, and the pixels follow in TopLeftShifted at the end.
    if (maxTL.Y < FTopLeft.Y) {
      if (!updated) Update(), updated = true;
      FTopLeft.Y = maxTL.Y;
    }
  }
  // The vertical bar may have changed the client width since the first pass, so the columns are
  // measured once more.
  if (work.Horz.GridExtent != ClientWidth()) {
    work.Horz.GridExtent = ClientWidth() - GetEdgeHorizontal();
    work.Horz.GridBegin = GetEdgeHorizontal();
    horizontal();
  }
  // Must come before the next call, which does nothing while the field is ssNone; the guard would
  // restore it too late.
  FScrollBars = bars;
  UpdateScrollPositions();
  if (!(old == FTopLeft)) TopLeftShifted(old);
}

// ---------------------------------------------------------------------------
// The horizontal range calculator

int TZvUpdateScrollRange::CalcMaxCell(const TGridAxisDrawInfo& A, int Start) {
  return fGrid->MaxCellFrom(A, Start, true, nullptr);
}

int TZvUpdateScrollRange::CalcMaxCellX(const TGridAxisDrawInfo& A, int Start) {
  // A start inside the fixed columns means there is no column to scroll, so the first place after
  // them is the answer.
  if (Start < A.FixedCellCount) return A.FixedCellCount;
  bool stopped = false;
  int result = fGrid->MaxCellFrom(A, Start, true, &stopped);
  // The walk reached the first scrollable column without running out of
  // room and that column has no width: nothing to scroll.
  if (!stopped && (fGrid->*A.GetExtent)(A.FixedCellCount) <= 0) return A.FixedCellCount;
  return result;
}

TGridCoord TZvUpdateScrollRange::ComputeMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo) {
  return {CalcMaxCellX(DrawInfo.Horz, Coord.X), CalcMaxCell(DrawInfo.Vert, Coord.Y)};
}

void TZvUpdateScrollRange::ComputeSizeInfo(TGridDrawInfo& DrawInfo, TGridCoord& MaxTopLeft, const TGridDrawInfo& Work) {
  ComputeDrawInfo(DrawInfo, Work.Horz.GridExtent, Work.Vert.GridExtent);
  MaxTopLeft = ComputeMaxTopLeft({GetColCount() - 1, GetRowCount() - 1}, DrawInfo);
}

// Updated is shared across the whole range update, so pending painting is flushed once at most,
// and before FTopLeft first changes.
void TZvUpdateScrollRange::UpdateOnce(bool& Updated) {
  if (Updated) return;
  Update();
  Updated = true;
}

void TZvUpdateScrollRange::SetAxisRange(const TGridDrawInfo& Work, bool& Updated) {
  TGridDrawInfo info;
  TGridCoord maxTL;
  ComputeSizeInfo(info, maxTL, Work);
  const int fixeds = fGrid->FixedCols();
  SetScrollRange(GetHandle(), SB_HORZ, 0, fixeds < maxTL.X ? kScrollScale : 0, true);
  // Changes the field directly, without scrolling. UpdateScrollRanges compares it with the old
  // position when both axes are done and shifts the cells once.
  if (maxTL.X < fGrid->FTopLeft.X) {
    UpdateOnce(Updated);
    fGrid->FTopLeft.X = maxTL.X;
  }
}
