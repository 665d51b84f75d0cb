// The grid's interactive side: the current cell and the anchor, the
// keyboard, mouse selection with automatic scrolling, sizing and moving
// columns and rows, hot tracking and clicks of fixed cells, focus, the
// wheel and cancelling, and the messages of all of these.
#include <algorithm>

#include "Forms.h"
#include "VclGraphics.h"
#include "uVclGrids.h"

namespace {

inline constexpr uintptr_t kGridTimer = 1;
inline constexpr UINT kGridTimerInterval = 60;
inline constexpr TShiftState kGridShift = 1, kGridAlt = 2, kGridCtrl = 4;
inline constexpr UINT kUpdateUIState = 0x0128;  // WM_UPDATEUISTATE

TGridRect NormalGridRect(TGridCoord A, TGridCoord B) {
  return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

bool RectsIntersect(const TRect& A, const TRect& B) {
  return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) && std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

}  // namespace

TGridRect TZVclCustomGrid::Selection() const { return NormalGridRect(FCurrent, FAnchor); }

void TZVclCustomGrid::SetSelection(const TGridRect& Value) {
  TGridRect old = Selection();
  FAnchor = Value.TopLeft();
  FCurrent = Value.BottomRight();
  InvalidateSelectionDelta(old);
}

void TZVclCustomGrid::SetCol(int Value) {
  if (Value != Col()) FocusCellAt(Value, Row(), true);
}

void TZVclCustomGrid::SetRow(int Value) {
  if (Value != Row()) FocusCellAt(Col(), Value, true);
}

void TZVclCustomGrid::FocusCellAt(int ACol, int ARow, bool MoveAnchor) {
  MoveCurrentCell(ACol, ARow, MoveAnchor, true);
  UpdateInplaceEditor();
  Click();
}

void TZVclCustomGrid::MoveCurrentCell(int ACol, int ARow, bool MoveAnchor, bool Show) {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) throw EInvalidGridOperation(SGridIndexOutOfRange);
  if (!SelectCell(ACol, ARow)) return;
  TGridRect oldSel = Selection();
  TGridCoord oldCurrent = FCurrent;
  FCurrent = {ACol, ARow};
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  }
  if (FOptions.Contains(goRowSelect)) FCurrent.X = FTopLeft.X;
  if (Show) ScrollCellIntoView(FCurrent);
  InvalidateSelectionDelta(oldSel);
  InvalidateCell(oldCurrent.X, oldCurrent.Y);
  InvalidateCell(ACol, ARow);
}

void TZVclCustomGrid::MoveAnchorTo(TGridCoord Cell) {
  if (FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing)) {
    TGridRect oldSel = Selection();
    FAnchor = Cell;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    ScrollCellIntoView(Cell);
    InvalidateSelectionDelta(oldSel);
  } else {
    MoveCurrentCell(Cell.X, Cell.Y, true, true);
  }
}

void TZVclCustomGrid::InvalidateSelectionDelta(const TGridRect& OldSel) {
  if (!HandleAllocated()) return;
  TRect o, n;
  GridRectToClientRect(OldSel, o, true);
  GridRectToClientRect(Selection(), n, true);
  if (o == n) return;
  if (!RectsIntersect(o, n)) {
    if (!o.IsEmpty()) InvalidateRect(Handle(), &o, false);
    if (!n.IsEmpty()) InvalidateRect(Handle(), &n, false);
    return;
  }
  // The union outside the intersection: left, top, right and bottom strips.
  TRect u = Rect(std::min(o.Left, n.Left), std::min(o.Top, n.Top), std::max(o.Right, n.Right), std::max(o.Bottom, n.Bottom));
  TRect i = Rect(std::max(o.Left, n.Left), std::max(o.Top, n.Top), std::min(o.Right, n.Right), std::min(o.Bottom, n.Bottom));
  const TRect strips[] = {Rect(u.Left, u.Top, i.Left, u.Bottom), Rect(i.Left, u.Top, i.Right, i.Top),
                          Rect(i.Right, u.Top, u.Right, u.Bottom), Rect(i.Left, i.Bottom, i.Right, u.Bottom)};
  for (const TRect& s : strips)
    if (!s.IsEmpty()) InvalidateRect(Handle(), &s, false);
}

void TZVclCustomGrid::FocusChanged(bool) {
  if (TStyleManager::IsCustomStyleActive()) Invalidate();
  else InvalidateGridRect(Selection());
}

bool TZVclCustomGrid::IsGridActive() {
  if (!HandleAllocated()) return false;
  TCustomForm* form = GetParentForm(this);
  if (form) return form->ActiveControl() == this && Screen()->ActiveForm() == form;
  for (HWND h = GetFocus(); h; h = GetParent(h))
    if (h == Handle()) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Keyboard

void TZVclCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!CanGridAcceptKey(Key, Shift)) Key = 0;
  if (!Key) return;
  const int rtl = UseRightToLeftAlignment() ? -1 : 1;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  TGridCoord newCurrent = FCurrent, newTopLeft = FTopLeft;
  const int pageWidth = std::max(info.Horz.LastFullVisibleCell - LeftCol(), 1);
  const int pageHeight = std::max(info.Vert.LastFullVisibleCell - TopRow(), 1);
  const bool rowSelect = FOptions.Contains(goRowSelect);
  bool invalidateAll = false;
  if (Shift & kGridCtrl) {
    switch (Key) {
      case VK_UP: --newTopLeft.Y; break;
      case VK_DOWN: ++newTopLeft.Y; break;
      case VK_LEFT:
        if (!rowSelect) newCurrent.X -= pageWidth * rtl, newTopLeft.X -= pageWidth * rtl;
        break;
      case VK_RIGHT:
        if (!rowSelect) newCurrent.X += pageWidth * rtl, newTopLeft.X += pageWidth * rtl;
        break;
      case VK_PRIOR: newCurrent.Y = TopRow(); break;
      case VK_NEXT: newCurrent.Y = info.Vert.LastFullVisibleCell; break;
      case VK_HOME:
        newCurrent = {FFixedCols, FFixedRows};
        invalidateAll = UseRightToLeftAlignment();
        break;
      case VK_END:
        newCurrent = {FColCount - 1, FRowCount - 1};
        invalidateAll = UseRightToLeftAlignment();
        break;
    }
  } else {
    switch (Key) {
      case VK_UP: --newCurrent.Y; break;
      case VK_DOWN: ++newCurrent.Y; break;
      case VK_LEFT:
        if (rowSelect) newCurrent.Y -= rtl;
        else newCurrent.X -= rtl;
        break;
      case VK_RIGHT:
        if (rowSelect) newCurrent.Y += rtl;
        else newCurrent.X += rtl;
        break;
      case VK_NEXT: newCurrent.Y += pageHeight, newTopLeft.Y += pageHeight; break;
      case VK_PRIOR: newCurrent.Y -= pageHeight, newTopLeft.Y -= pageHeight; break;
      case VK_HOME:
        if (rowSelect) newCurrent.Y = FFixedRows;
        else newCurrent.X = FFixedCols;
        break;
      case VK_END:
        if (rowSelect) newCurrent.Y = FRowCount - 1;
        else newCurrent.X = FColCount - 1;
        break;
      case VK_TAB:
        if (!(Shift & kGridAlt)) {
          // Backwards with Shift all the way; Shift then no longer keeps
          // the anchor.
          const bool back = Shift & kGridShift;
          do {
            if (back) {
              --newCurrent.X;
              if (newCurrent.X < FFixedCols) {
                newCurrent.X = FColCount - 1;
                --newCurrent.Y;
                if (newCurrent.Y < FFixedRows) newCurrent.Y = FRowCount - 1;
              }
              Shift &= ~kGridShift;
            } else {
              ++newCurrent.X;
              if (newCurrent.X >= FColCount) {
                newCurrent.X = FFixedCols;
                ++newCurrent.Y;
                if (newCurrent.Y >= FRowCount) newCurrent.Y = FFixedRows;
              }
            }
          } while (!GetTabStops(newCurrent.X) && newCurrent.X != FCurrent.X);
          // No tab stop anywhere: the walk came back to the current column.
          if (!GetTabStops(newCurrent.X)) newCurrent = FCurrent;
        }
        break;
      case VK_F2: SetEditorMode(true); break;
    }
  }
  TGridCoord maxTopLeft = ComputeMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
  newTopLeft.X = std::clamp(newTopLeft.X, FFixedCols, std::max(maxTopLeft.X, FFixedCols));
  newTopLeft.Y = std::clamp(newTopLeft.Y, FFixedRows, std::max(maxTopLeft.Y, FFixedRows));
  if (!(newTopLeft == FTopLeft)) MoveTopLeftTo(newTopLeft.X, newTopLeft.Y);
  newCurrent.X = std::clamp(newCurrent.X, FFixedCols, FColCount - 1);
  newCurrent.Y = std::clamp(newCurrent.Y, FFixedRows, FRowCount - 1);
  if (!(newCurrent == FCurrent)) FocusCellAt(newCurrent.X, newCurrent.Y, !(Shift & kGridShift));
  if (invalidateAll) Invalidate();
}

void TZVclCustomGrid::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  if (!FOptions.Contains(goAlwaysShowEditor) && Key == VK_RETURN) {
    if (FEditorMode) HideEditor();
    else ShowEditor();
    Key = 0;
  }
}

// ---------------------------------------------------------------------------
// Mouse

void TZVclCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  bool moveLineDrawn = false;
  StoreEditorText();
  HideInplaceEditor();
  if (CanFocus() || !GetParentForm(this)) {
    SetFocus();
    if (!IsGridActive()) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Button == mbLeft && (Shift & ssDouble)) {
    // The double click itself was told by the platform's handling.
  } else if (Button == mbLeft) {
    TGridDrawInfo info;
    ComputeDrawInfo(info);
    ComputeSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, info);
    if (FGridState != gsNormal) {
      if (FGridState == gsColSizing && UseRightToLeftAlignment()) FSizingPos = ClientWidth() - FSizingPos;
      PaintSizingLine(info);
      return;
    }
    TGridCoord cell = CalcCoordFromPoint(X, Y, info);
    if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
      if (FOptions.Contains(goEditing)) {
        if (cell.X == Col() && cell.Y == Row()) ShowEditor();
        else {
          MoveCurrentCell(cell.X, cell.Y, true, true);
          UpdateInplaceEditor();
        }
        Click();
      } else {
        FGridState = gsSelecting;
        SetTimer(Handle(), kGridTimer, kGridTimerInterval);
        if (Shift & kGridShift) MoveAnchorTo(cell);
        else MoveCurrentCell(cell.X, cell.Y, true, true);
      }
    } else {
      FEditorModeBeforeMoving = FEditorMode;
      HideEditor();
      if (FHotTrackCell.Rect.Left != -1) {
        FHotTrackCell.Pressed = true;
        FHotTrackCell.Button = Button;
        InvalidateGridRect(FHotTrackCell.Rect);
      }
      bool moving = false;
      TPoint pt{X, Y};
      if (FOptions.Contains(goRowMoving) && cell.X >= 0 && cell.X < FFixedCols && cell.Y >= FFixedRows) {
        FMoveIndex = FMovePos = cell.Y;
        if (BeginRowDrag(FMoveIndex, FMovePos, pt)) {
          FGridState = gsRowMoving;
          Update();
          PaintMoveLine();
          moveLineDrawn = moving = true;
          SetTimer(Handle(), kGridTimer, kGridTimerInterval);
        }
      } else if (FOptions.Contains(goColMoving) && cell.Y >= 0 && cell.Y < FFixedRows && cell.X >= FFixedCols) {
        FMoveIndex = FMovePos = cell.X;
        if (BeginColumnDrag(FMoveIndex, FMovePos, pt)) {
          FGridState = gsColMoving;
          Update();
          PaintMoveLine();
          moveLineDrawn = moving = true;
          SetTimer(Handle(), kGridTimer, kGridTimerInterval);
        }
      }
      if (!moving) {
        FEditorMode = FEditorModeBeforeMoving;
        UpdateInplaceEditor();
      }
    }
  }
  try {
    TCustomControl::MouseDown(Button, Shift, X, Y);
  } catch (...) {
    // A failing OnMouseDown ends here; the move line of this press goes.
    if (moveLineDrawn) {
      PaintMoveLine();
      KillTimer(Handle(), kGridTimer);
      FGridState = gsNormal;
    }
  }
}

void TZVclCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  switch (FGridState) {
    case gsRowSizing:
    case gsColSizing:
      PaintSizingLine(info);
      FSizingPos = (FGridState == gsRowSizing ? Y : X) + FSizingOfs;
      PaintSizingLine(info);
      break;
    case gsNormal: {
      TGridCoord cell = CalcCoordFromPoint(X, Y, info);
      bool inRow = cell.Y >= 0 && cell.Y < FFixedRows && FOptions.Contains(goFixedRowClick);
      bool inCol = cell.X >= 0 && cell.X < FFixedCols && FOptions.Contains(goFixedColClick);
      if ((inRow || inCol) && cell.X >= 0 && cell.Y >= 0) {
        const TGridRect& h = FHotTrackCell.Rect;
        if (h.Left != -1) InvalidateGridRect(h);
        if (!(cell.X >= h.Left && cell.X <= h.Right && cell.Y >= h.Top && cell.Y <= h.Bottom)) {
          FHotTrackCell.Rect = CoordToGridRect(cell);
          FHotTrackCell.Pressed = false;
          InvalidateGridRect(FHotTrackCell.Rect);
        }
      } else if (FHotTrackCell.Rect.Left != -1) {
        InvalidateGridRect(FHotTrackCell.Rect);
        FHotTrackCell.Rect = {-1, -1, -1, -1};
        FHotTrackCell.Pressed = false;
      }
      break;
    }
    case gsSelecting:
    case gsRowMoving:
    case gsColMoving: {
      TGridCoord cell = CalcCoordFromPoint(X, Y, info);
      if (cell.X >= FFixedCols && cell.Y >= FFixedRows && cell.X <= info.Horz.LastFullVisibleCell + 1 &&
          cell.Y <= info.Vert.LastFullVisibleCell + 1) {
        if (FGridState == gsSelecting) {
          if (!(cell == FAnchor)) MoveAnchorTo(cell);
        } else if (FGridState == gsRowMoving) {
          MoveAndScrollTo(Y, cell.Y, info, info.Vert, false, TPoint{X, Y});
        } else {
          MoveAndScrollTo(X, cell.X, info, info.Horz, true, TPoint{X, Y});
        }
      }
      break;
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TZVclCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  try {
    switch (FGridState) {
      case gsSelecting:
        MouseMove(Shift, X, Y);
        KillTimer(Handle(), kGridTimer);
        UpdateInplaceEditor();
        Click();
        break;
      case gsRowSizing:
      case gsColSizing: {
        PaintSizingLine(info);
        if (FGridState == gsColSizing && UseRightToLeftAlignment()) FSizingPos = ClientWidth() - FSizingPos;
        const TGridAxisDrawInfo& a = FGridState == gsColSizing ? info.Horz : info.Vert;
        int start = a.FixedBoundary;
        for (int i = a.FirstGridCell; i < FSizingIndex; ++i) {
          int e = (this->*a.GetExtent)(i);
          if (e >= 0) start += e + a.EffectiveLineWidth;
        }
        int size = FSizingPos - start;
        if (size > 1) {
          if (FGridState == gsColSizing) SetColWidths(FSizingIndex, size);
          else SetRowHeights(FSizingIndex, size);
        }
        break;
      }
      case gsColMoving:
      case gsRowMoving: {
        PaintMoveLine();
        KillTimer(Handle(), kGridTimer);
        TPoint pt{X, Y};
        if (FGridState == gsColMoving) {
          if (EndColumnDrag(FMoveIndex, FMovePos, pt) && FMoveIndex != FMovePos) RelocateColumn(FMoveIndex, FMovePos);
        } else if (EndRowDrag(FMoveIndex, FMovePos, pt) && FMoveIndex != FMovePos) {
          MoveRow(FMoveIndex, FMovePos);
        }
        FEditorMode = FEditorModeBeforeMoving;
        UpdateInplaceEditor();
        break;
      }
      default:
        UpdateInplaceEditor();
        if (Button == mbLeft && FHotTrackCell.Pressed && FHotTrackCell.Rect.Left != -1) {
          TGridCoord c = MouseCoord(X, Y);
          if ((c.X >= 0 && c.X < FFixedCols && FOptions.Contains(goFixedColClick)) ||
              (c.Y >= 0 && c.Y < FFixedRows && FOptions.Contains(goFixedRowClick)))
            DoFixedCellClick(c.X, c.Y);
        }
        break;
    }
  } catch (...) {
    FGridState = gsNormal;
    FHotTrackCell.Pressed = false;
    throw;
  }
  FGridState = gsNormal;
  FHotTrackCell.Pressed = false;
  if (FHotTrackCell.Rect.Left != -1) InvalidateGridRect(FHotTrackCell.Rect);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TZVclCustomGrid::TimerTick() {
  if (FGridState != gsSelecting && FGridState != gsRowMoving && FGridState != gsColMoving) return;
  TPoint p;
  GetCursorPos(p);
  p = ScreenToClient(p);
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  TGridCoord cell = CalcCoordFromPoint(p.X, p.Y, info);
  if (FGridState == gsSelecting) {
    int flags = 0;
    if (UseRightToLeftAlignment()) {
      if (p.X < ClientWidth() - info.Horz.FullVisBoundary) flags |= sdRight;
      else if (p.X > ClientWidth() - info.Horz.FixedBoundary) flags |= sdLeft;
    } else if (p.X < info.Horz.FixedBoundary) {
      flags |= sdLeft;
    } else if (p.X > info.Horz.FullVisBoundary) {
      flags |= sdRight;
    }
    if (p.Y < info.Vert.FixedBoundary) flags |= sdUp;
    else if (p.Y > info.Vert.FullVisBoundary) flags |= sdDown;
    if (flags) ScrollInDirection(flags);
  } else if (FGridState == gsRowMoving) {
    MoveAndScrollTo(p.Y, cell.Y, info, info.Vert, false, p);
  } else {
    MoveAndScrollTo(p.X, cell.X, info, info.Horz, true, p);
  }
}

void TZVclCustomGrid::ScrollInDirection(int Flags) {
  TGridCoord a = FAnchor;
  if ((Flags & sdLeft) && a.X > FFixedCols) --a.X;
  if ((Flags & sdRight) && a.X < FColCount - 1) ++a.X;
  if ((Flags & sdUp) && a.Y > FFixedRows) --a.Y;
  if ((Flags & sdDown) && a.Y < FRowCount - 1) ++a.Y;
  if (!(a == FAnchor)) MoveAnchorTo(a);
}

void TZVclCustomGrid::MoveAndScrollTo(int Pos, int Hit, TGridDrawInfo& info, TGridAxisDrawInfo& A, bool AHorizontal,
                                      TPoint APoint) {
  if (AHorizontal && UseRightToLeftAlignment()) Pos = ClientWidth() - Pos;
  if (Hit == FMovePos) return;
  if (FMovePos == A.FixedCellCount && Pos < A.FixedBoundary) return;
  if (FMovePos == A.GridCellCount - 1 && Pos > A.GridBoundary) return;
  PaintMoveLine();
  const int bar = AHorizontal ? SB_HORZ : SB_VERT;
  if (Pos < A.FixedBoundary) {
    if (FMovePos > A.FixedCellCount) {
      ModifyScrollPosition(bar, SB_LINEUP, 0, false);
      Update();
      ComputeDrawInfo(info);
    }
    Hit = A.FirstGridCell;
  } else if (Pos >= A.FullVisBoundary) {
    if (FMovePos == A.LastFullVisibleCell && FMovePos < A.GridCellCount - 1) {
      ModifyScrollPosition(bar, SB_LINEDOWN, 0, false);
      Update();
      ComputeDrawInfo(info);
    }
    Hit = A.LastFullVisibleCell;
  }
  if (Hit < 0) Hit = FMovePos;
  int origin = FMoveIndex, dest = Hit;
  if (AHorizontal ? CheckColumnDrag(origin, dest, APoint) : CheckRowDrag(origin, dest, APoint)) FMovePos = dest;
  PaintMoveLine();
}

bool TZVclCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TZVclCustomGrid::DoMouseWheelDown(TShiftState, TPoint) {
  if (Col() < 0 || Row() < 0) {
    if (TopRow() < FRowCount - 1) SetTopRow(std::max(TopRow() + 1, FFixedRows));
  } else if (Row() < FRowCount - 1) {
    SetRow(std::max(Row() + 1, FFixedRows));
  }
  return true;
}

bool TZVclCustomGrid::DoMouseWheelUp(TShiftState, TPoint) {
  if (Col() < 0 || Row() < 0) {
    if (TopRow() > FFixedRows) SetTopRow(TopRow() - 1);
  } else if (Row() > FFixedRows) {
    SetRow(Row() - 1);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Sizing and feedback lines

void TZVclCustomGrid::ComputeSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                         int& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  TGridOptions opts = FOptions;
  if (ComponentState().Contains(csDesigning)) opts = opts + DesignOptionsBoost;
  if (!opts.Contains(goRowSizing) && !opts.Contains(goColSizing)) return;
  FixedInfo.Vert.GridBegin = GetEdgeVertical();
  FixedInfo.Horz.GridBegin = GetEdgeHorizontal();
  FixedInfo.Vert.GridExtent = ClientHeight() - GetEdgeVertical();
  FixedInfo.Horz.GridExtent = ClientWidth() - GetEdgeHorizontal();
  const bool rtl = UseRightToLeftAlignment();
  auto examine = [&](const TGridAxisDrawInfo& A, int P, TGridState AState) {
    int range = A.EffectiveLineWidth, back = 0;
    if (range < 7) {
      back = (7 - A.EffectiveLineWidth) / 2;
      range = 7;
    }
    int line = A.FixedBoundary;
    for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
      line += (this->*A.GetExtent)(i);
      if (line > A.GridBoundary) break;
      if (P >= line - back && P <= line - back + range) {
        State = AState;
        SizingPos = line;
        SizingOfs = line - P;
        Index = i;
        return;
      }
      line += A.EffectiveLineWidth;
    }
    if (A.GridBoundary == A.GridExtent && P >= A.GridExtent - back && P <= A.GridExtent) {
      State = AState;
      SizingPos = A.GridExtent;
      SizingOfs = A.GridExtent - P;
      Index = std::min(A.LastFullVisibleCell + 1, A.GridCellCount - 1);
    }
  };
  const int x = rtl ? ClientWidth() - X : X;
  if (x > FixedInfo.Horz.FixedBoundary && opts.Contains(goColSizing)) {
    if (Y < FixedInfo.Vert.FixedBoundary) examine(FixedInfo.Horz, x, gsColSizing);
  } else if (Y > FixedInfo.Vert.FixedBoundary && opts.Contains(goRowSizing) && x < FixedInfo.Horz.FixedBoundary) {
    examine(FixedInfo.Vert, Y, gsRowSizing);
  }
}

bool TZVclCustomGrid::IsOverSizingBoundary(int X, int Y) {
  if (FGridState != gsNormal) return false;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  TGridState state;
  int index, pos, ofs;
  ComputeSizingState(X, Y, state, index, pos, ofs, info);
  return state != gsNormal;
}

void TZVclCustomGrid::PaintSizingLine(const TGridDrawInfo& info) {
  ZvOnWindowCanvas(Handle(), [&](TZvCanvas* ACanvas) {
    TCanvas c(ACanvas);
    c.Pen = TPen(clWhite, std::max(MulDiv(1, 96, 96), 1), psDot, pmXor);
    if (FGridState == gsRowSizing) {
      c.MoveTo(0, FSizingPos);
      c.LineTo(info.Horz.GridBoundary, FSizingPos);
    } else if (FGridState == gsColSizing) {
      c.MoveTo(FSizingPos, 0);
      c.LineTo(FSizingPos, info.Vert.GridBoundary);
    }
  });
}

void TZVclCustomGrid::PaintMoveLine() {
  ZvOnWindowCanvas(Handle(), [&](TZvCanvas* ACanvas) {
    TCanvas c(ACanvas);
    c.Pen = TPen(clWhite, 5, psDot, pmXor);
    if (FGridState == gsRowMoving) {
      TRect r = CellRect(0, FMovePos);
      int y = FMovePos > FMoveIndex ? r.Bottom : r.Top;
      c.MoveTo(0, y);
      c.LineTo(ClientWidth(), y);
    } else if (FGridState == gsColMoving) {
      TRect r = CellRect(FMovePos, 0);
      bool right = (FMovePos > FMoveIndex) != UseRightToLeftAlignment();
      int x = right ? r.Right : r.Left;
      c.MoveTo(x, 0);
      c.LineTo(x, ClientHeight());
    }
  });
}

void TZVclCustomGrid::CancelGridMode() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  switch (FGridState) {
    case gsSelecting: KillTimer(Handle(), kGridTimer); break;
    case gsRowSizing:
    case gsColSizing: PaintSizingLine(info); break;
    case gsRowMoving:
    case gsColMoving:
      PaintMoveLine();
      KillTimer(Handle(), kGridTimer);
      break;
    default: break;
  }
  FGridState = gsNormal;
}

void TZVclCustomGrid::DoExit() {
  TCustomControl::DoExit();
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

// ---------------------------------------------------------------------------
// Focus and messages

void TZVclCustomGrid::WMSetFocus(TMessage& Message) {
  CreateCaret(Handle(), 0, 0);
  if (FInplaceEdit && FInplaceEdit->HandleAllocated() && static_cast<HWND>(Message.WParam) == FInplaceEdit->Handle())
    return;
  FocusChanged(true);
  UpdateInplaceEditor();
}

void TZVclCustomGrid::WMKillFocus(TMessage& Message) {
  DestroyCaret();
  FocusChanged(false);
  HWND to = static_cast<HWND>(Message.WParam);
  if (!(FInplaceEdit && FInplaceEdit->HandleAllocated() && to == FInplaceEdit->Handle())) {
    StoreEditorText();
    HideInplaceEditor();
  }
}

void TZVclCustomGrid::WMSetCursor(TMessage& Message) {
  if (FGridState == gsNormal) {
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    TGridDrawInfo info;
    ComputeDrawInfo(info);
    TGridState state;
    int index, pos, ofs;
    ComputeSizingState(p.X, p.Y, state, index, pos, ofs, info);
    if (state == gsRowSizing || state == gsColSizing) {
      ZvSetShownCursor(state == gsRowSizing ? crVSplit : crHSplit);
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::Dispatch(Message);
}

void TZVclCustomGrid::WndProc(TMessage& Message) {
  if (Message.Msg == kUpdateUIState) {
    Message.Result = 1;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TZVclCustomGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case CM_DESIGNHITTEST: {
      // A designer passes the mouse on over sizing lines, so columns and
      // rows can be sized while designing (point: LParam's low and high
      // words, client coordinates).
      TGridDrawInfo info;
      ComputeDrawInfo(info);
      TGridState state;
      int index, pos, ofs;
      ComputeSizingState(ZvLParamX(Message.LParam),
                         ZvLParamY(Message.LParam), state, index, pos, ofs, info);
      Message.Result = state == gsColSizing || state == gsRowSizing ? 1 : 0;
      return;
    }
    case WM_GETDLGCODE: {
      LRESULT r = DLGC_WANTARROWS;
      if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs)) r |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) r |= DLGC_WANTCHARS;
      }
      Message.Result = r;
      return;
    }
    case CM_WANTSPECIALKEY:
      Message.Result = Message.WParam == VK_RETURN && FOptions.Contains(goEditing) ? 1 : 0;
      return;
    case WM_SETFOCUS:
      TCustomControl::Dispatch(Message);
      WMSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(Message);
      WMKillFocus(Message);
      return;
    case WM_LBUTTONDOWN:
      if (FInplaceEdit) FInplaceEdit->SetClickTime(static_cast<int64_t>(PlatformTickCount64()));
      break;
    case WM_SETCURSOR:
      if ((Message.LParam & 0xFFFF) == HTCLIENT) {
        WMSetCursor(Message);
        return;
      }
      break;
    case WM_TIMER:
      if (Message.WParam == kGridTimer) {
        TimerTick();
        return;
      }
      break;
    case WM_CANCELMODE:
      CancelGridMode();
      break;
    case CM_CANCELMODE:
      if (FInplaceEdit) FInplaceEdit->Perform(CM_CANCELMODE, Message.WParam, Message.LParam);
      CancelGridMode();
      break;
    case CM_MOUSELEAVE:
      TCustomControl::Dispatch(Message);
      if (FHotTrackCell.Rect.Left != -1) {
        InvalidateGridRect(FHotTrackCell.Rect);
        FHotTrackCell.Rect = {-1, -1, -1, -1};
      }
      return;
    case WM_CHAR:
      if (FOptions.Contains(goEditing) && (Message.WParam == VK_BACK || Message.WParam >= 32)) {
        // Through the key chain first, so OnKeyPress may take the character.
        char16_t ch = static_cast<char16_t>(Message.WParam);
        TCustomControl::KeyPress(ch);
        if (ch) ShowEditorChar(ch);
        return;
      }
      break;
    case WM_COMMAND:
      if (FInplaceEdit && FInplaceEdit->HandleAllocated() && static_cast<HWND>(Message.LParam) == FInplaceEdit->Handle() &&
          ((Message.WParam >> 16) & 0xFFFF) == EN_CHANGE)
        StoreEditorText();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (!Message.LParam) {
        ModifyScrollPosition(Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, Message.WParamLo(), Message.WParamHi(),
                             true);
        Message.Result = 0;
        return;
      }
      break;
    case WM_SIZE:
      TCustomControl::Dispatch(Message);
      UpdateScrollRanges();
      Invalidate();
      return;
    case CM_SHOWINGCHANGED:
      TCustomControl::Dispatch(Message);
      UpdateScrollRanges();
      return;
  }
  TCustomControl::Dispatch(Message);
}
