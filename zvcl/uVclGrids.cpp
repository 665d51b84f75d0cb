// The grid's model and geometry: options and fields, the extent tables,
// the drawing metrics of both axes, cells to client pixels and back,
// count changes with their rollback, moving and deleting columns and rows,
// scaling, widths from text, the update bracket, persistence and window
// creation.
#include "uVclGrids.h"

#include <algorithm>

#include "Filer.h"
#include "Forms.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "iZRLScope.h"

UnicodeString TGridRect::ToString() const {
  return Format(u"(%d, %d)(%d, %d)", {Left, Top, Right, Bottom});
}

namespace {

// Does not return, so the checks that call it need no else branch.
[[noreturn]] void GridError(const char16_t* AMessage) { throw EInvalidGridOperation(AMessage); }

// Slot 0 of an extent table holds the number of entries, and the entry for Index is in slot Index
// + 1: in {3, 64, 20, 64} index 1 gives 20. An empty table, or an index outside it, gives the
// default.
int ExtentAt(const TGridExtents& AExtents, int Index, int Default) {
  if (AExtents.empty() || Index < 0 || Index >= AExtents[0]) return Default;
  return AExtents[Index + 1];
}

void SetExtentAt(TGridExtents& AExtents, int Count, int Index, int Value, int Default) {
  if (Index < 0 || Index >= Count) GridError(SGridIndexOutOfRange);
  // The table is created with default entries on the first write; until then an empty table stands
  // for defaults throughout.
  if (AExtents.empty()) UpdateExtents(AExtents, Count, Default);
  AExtents[Index + 1] = Value;
}

}  // namespace

void ModifyExtents(TGridExtents& AExtents, int Index, int Amount, int Default) {
  if (Amount == 0) return;
  int oldSize = AExtents.empty() ? 0 : AExtents[0];
  if (Index < 0 || Index > oldSize) GridError(SGridIndexOutOfRange);
  // Added in 64 bits, so a large Amount cannot overflow before the limits are checked.
  int64_t newSize = static_cast<int64_t>(oldSize) + Amount;
  if (newSize < 0) GridError(STooManyDeleted);
  if (newSize > kMaxGridSize) GridError(SGridTooLarge);
  if (newSize == 0) {
    // The swap also gives the memory back, and the table returns to its empty meaning, all
    // defaults.
    TGridExtents().swap(AExtents);
    return;
  }
  AExtents.resize(static_cast<size_t>(newSize) + 1);
  // Only slots beyond the old size receive the default; existing entries keep their values. {2,
  // 50, 60} grown by one becomes {3, 50, 60, Default}.
  for (int64_t i = Index + 1; i <= newSize; ++i)
    if (i > oldSize) AExtents[i] = Default;
  AExtents[0] = static_cast<int32_t>(newSize);
}

// Grows or cuts at the end, as the change is applied at the old size. An equal size leaves the
// table alone.
void UpdateExtents(TGridExtents& AExtents, int NewSize, int Default) {
  int oldSize = AExtents.empty() ? 0 : AExtents[0];
  ModifyExtents(AExtents, oldSize, NewSize - oldSize, Default);
}

// Both indexes are slots and therefore start at 1, so callers pass the column or row plus one.
// Moving 1 to 3 turns {3, 10, 20, 30} into {3, 20, 30, 10}. Indexes outside the table are ignored
// without an error.
void MoveExtent(TGridExtents& AExtents, int FromIndex, int ToIndex) {
  if (AExtents.empty() || FromIndex == ToIndex) return;
  int n = AExtents[0];
  if (FromIndex < 1 || FromIndex > n || ToIndex < 1 || ToIndex > n) return;
  int32_t v = AExtents[FromIndex];
  AExtents.erase(AExtents.begin() + FromIndex);
  AExtents.insert(AExtents.begin() + ToIndex, v);
}

bool CompareExtents(const TGridExtents& A, const TGridExtents& B) {
  // An empty table equals only another empty one, even if the other holds nothing but defaults.
  if (A.empty() || B.empty()) return A.empty() == B.empty();
  return A == B;
}

TZVclCustomGrid::TZVclCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  FGradientEndColor = GetShadowColor(0xF0F0F0, -25);
  fControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csNeedsBorderPaint, csPannable,
                                csGestures};
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  // The first size follows from the default counts and extents, so the whole grid fits without its
  // borders.
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  Initialize();
}

TZVclCustomGrid::~TZVclCustomGrid() {
  delete FInplaceEdit;
  // The base destructors still run after this, and code that tests the pointer must find no
  // editor.
  FInplaceEdit = nullptr;
}

// Puts the view and the current cell on the first cell that is not fixed. With goRowSelect the
// anchor goes to the last column, so the selection spans the row.
void TZVclCustomGrid::Initialize() {
  FTopLeft = {FFixedCols, FFixedRows};
  FCurrent = FTopLeft;
  FAnchor = FCurrent;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

// ---------------------------------------------------------------------------
// Counts and fixed cells

void TZVclCustomGrid::SetColCount(int Value) {
  if (Value == FColCount) return;
  if (Value < 1) Value = 1;
  // At least one column has to scroll: with 3 fixed columns, a new count of 3 leaves 2 of them
  // fixed. This is settled before the size changes.
  if (FFixedCols >= Value) FFixedCols = Value - 1;
  ChangeGridSize(Value, FRowCount);
  if (FOptions.Contains(goRowSelect)) {
    // The last column has moved, and a selected row must reach it again.
    FAnchor.X = FColCount - 1;
    Invalidate();
  }
}

void TZVclCustomGrid::SetRowCount(int Value) {
  if (Value == FRowCount) return;
  if (Value < 1) Value = 1;
  if (FFixedRows >= Value) FFixedRows = Value - 1;
  ChangeGridSize(FColCount, Value);
}

void TZVclCustomGrid::SetFixedCols(int Value) {
  if (Value == FFixedCols) return;
  if (Value < 0) GridError(SGridIndexOutOfRange);
  // Fixed columns are not clipped here as they are in SetColCount; a number that leaves no
  // scrolling column raises an error.
  if (Value >= FColCount) GridError(SFixedColTooBig);
  FFixedCols = Value;
  // Scroll position, current cell and anchor start over, since the old ones might now lie in the
  // fixed part.
  Initialize();
  Invalidate();
}

void TZVclCustomGrid::SetFixedRows(int Value) {
  if (Value == FFixedRows) return;
  if (Value < 0) GridError(SGridIndexOutOfRange);
  if (Value >= FRowCount) GridError(SFixedRowTooBig);
  FFixedRows = Value;
  Initialize();
  Invalidate();
}

// Sets the new counts, then brings the tables, the current cell, the painted area and the scroll
// ranges in line with them. If any of this throws, the old counts return and the same steps run
// once more.
void TZVclCustomGrid::ChangeGridSize(int NewColCount, int NewRowCount) {
  if (NewColCount > kMaxGridSize || NewRowCount > kMaxGridSize) GridError(SGridTooLarge);
  TGridDrawInfo oldInfo;
  // Measured before the counts change; the repaint below compares it with the new layout.
  if (HandleAllocated()) ComputeDrawInfo(oldInfo);
  const int oldColCount = FColCount, oldRowCount = FRowCount;
  const bool hadInfo = HandleAllocated();
  // Reads the counts from the members and not from the parameters, so the same steps serve both
  // the change and the way back.
  auto change = [&] {
    UpdateExtents(FColWidths, FColCount, FDefaultColWidth);
    UpdateExtents(FTabStops, FColCount, 1);
    UpdateExtents(FColAlignments, FColCount, FDefaultColAlignment);
    UpdateExtents(FRowHeights, FRowCount, FDefaultRowHeight);
    TGridCoord cell = FCurrent;
    // A current cell beyond the new end moves to the last column or row.
    if (cell.X >= FColCount) cell.X = FColCount - 1;
    if (cell.Y >= FRowCount) cell.Y = FRowCount - 1;
    if (!(cell == FCurrent)) MoveCurrentCell(cell.X, cell.Y, true, true);
    if (!(FAnchor == cell)) MoveAnchorTo(cell);
    // Inside an update bracket neither repaint nor scroll ranges are touched; EndUpdate makes up
    // for both.
    if (!IsUpdating()) {
      // When the view has scrolled, or the grid is a virtual one, everything is repainted.
      // Otherwise the strips from the last column and row that were fully visible both before and
      // after are enough.
      if (VirtualView || (hadInfo && (FTopLeft.X != oldInfo.Horz.FirstGridCell ||
                                      FTopLeft.Y != oldInfo.Vert.FirstGridCell)))
        Invalidate();
      else if (HandleAllocated() && hadInfo) {
        TGridDrawInfo info;
        ComputeDrawInfo(info);
        int c = std::min(oldInfo.Horz.LastFullVisibleCell, info.Horz.LastFullVisibleCell);
        TRect r = CellRect(c, 0);
        r.Right = Width(), r.Bottom = Height();
        InvalidateRect(Handle(), &r, false);
        int rw = std::min(oldInfo.Vert.LastFullVisibleCell, info.Vert.LastFullVisibleCell);
        r = CellRect(0, rw);
        r.Right = Width(), r.Bottom = Height();
        InvalidateRect(Handle(), &r, false);
      }
      UpdateScrollRanges();
    }
    SizeChanged(oldColCount, oldRowCount);
  };
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  if (FFixedCols > NewColCount) FFixedCols = NewColCount - 1;
  if (FFixedRows > NewRowCount) FFixedRows = NewRowCount - 1;
  try {
    change();
  } catch (...) {
    // The counts must be back before change runs again, because it sizes the tables by them.
    FColCount = oldColCount;
    FRowCount = oldRowCount;
    // The old size again; a hook that fails once more does not hide the
    // first failure.
    try {
      change();
    } catch (...) {
    }
    Invalidate();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Widths, heights, tab stops and alignments

int TZVclCustomGrid::GetColWidths(int Index) const { return ExtentAt(FColWidths, Index, FDefaultColWidth); }
int TZVclCustomGrid::GetRowHeights(int Index) const { return ExtentAt(FRowHeights, Index, FDefaultRowHeight); }
bool TZVclCustomGrid::GetTabStops(int Index) const { return ExtentAt(FTabStops, Index, 1) != 0; }

TAlignment TZVclCustomGrid::GetColAlignments(int Index) const {
  return static_cast<TAlignment>(ExtentAt(FColAlignments, Index, FDefaultColAlignment));
}

void TZVclCustomGrid::SetColWidths(int Index, int Value) {
  SetSize(FColWidths, FColCount, FDefaultColWidth, Index, Value, &TZVclCustomGrid::ColWidthsChanged);
}

void TZVclCustomGrid::SetRowHeights(int Index, int Value) {
  SetSize(FRowHeights, FRowCount, FDefaultRowHeight, Index, Value, &TZVclCustomGrid::RowHeightsChanged);
}

// Serves columns and rows alike. An unchanged value triggers nothing. ColumnResized is called
// before the new value is stored, and the method given in AChanged after it.
void TZVclCustomGrid::SetSize(TGridExtents& ATable, int ACount, int ADefault, int Index, int Value,
                              void (TZVclCustomGrid::*AChanged)()) {
  if (Index < 0 || Index >= ACount) GridError(SGridIndexOutOfRange);
  if (ATable.empty()) UpdateExtents(ATable, ACount, ADefault);
  if (Value == ATable[Index + 1]) return;
  ColumnResized();
  ATable[Index + 1] = Value;
  (this->*AChanged)();
}

void TZVclCustomGrid::SetTabStops(int Index, bool Value) {
  SetExtentAt(FTabStops, FColCount, Index, Value ? 1 : 0, 1);
}

void TZVclCustomGrid::SetColAlignments(int Index, TAlignment Value) {
  SetExtentAt(FColAlignments, FColCount, Index, Value, FDefaultColAlignment);
  InvalidateColumn(Index);
}

TAlignment TZVclCustomGrid::GetCellAlignments(int ACol, int ARow) const {
  // Fixed cells can ask for the default alignment; other cells take that of their column.
  if ((ACol < FFixedCols && FOptions.Contains(goFixedColDefAlign)) ||
      (ARow < FFixedRows && FOptions.Contains(goFixedRowDefAlign)))
    return FDefaultColAlignment;
  return GetColAlignments(ACol);
}

void TZVclCustomGrid::SetDefaultColAlignment(TAlignment Value) {
  FDefaultColAlignment = Value;
  // Dropping the table discards the alignments set for single columns, so all columns follow the
  // new default.
  TGridExtents().swap(FColAlignments);
  Invalidate();
}

void TZVclCustomGrid::SetDefaultColWidth(int Value) {
  // There is no test for an equal value: setting the same default again still discards the widths
  // of single columns. SetDefaultRowHeight differs, as it returns early and keeps the single
  // heights.
  TGridExtents().swap(FColWidths);
  FDefaultColWidth = Value;
  ColWidthsChanged();
  Invalidate();
}

void TZVclCustomGrid::SetDefaultRowHeight(int Value) {
  if (Value == FDefaultRowHeight) return;
  TGridExtents().swap(FRowHeights);
  FDefaultRowHeight = Value;
  RowHeightsChanged();
  Invalidate();
}

void TZVclCustomGrid::ColWidthsChanged() {
  // While alignment is disabled, as during ChangeScale, the scroll ranges wait until the caller
  // updates them. An open editor is moved at once to stay on its cell.
  if (!AlignDisabled()) UpdateScrollRanges();
  if (FInplaceEdit && FEditorMode) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TZVclCustomGrid::RowHeightsChanged() {
  if (!AlignDisabled()) UpdateScrollRanges();
  if (FInplaceEdit && FEditorMode) FInplaceEdit->Move(CellRect(Col(), Row()));
}

void TZVclCustomGrid::SetGridLineWidth(int Value) {
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  if (!AlignDisabled()) UpdateScrollRanges();
  if (FInplaceEdit && FEditorMode) FInplaceEdit->Move(CellRect(Col(), Row()));
  Invalidate();
}

void TZVclCustomGrid::InternalDrawingStyle() {
  FInternalDrawingStyle = FDrawingStyle;
  // The themed look needs a style that draws; otherwise the classic one.
  if (FDrawingStyle == gdsThemed && !StyleServices()->Enabled()) FInternalDrawingStyle = gdsClassic;
}

void TZVclCustomGrid::SetDrawingStyle(TGridDrawingStyle Value) {
  if (Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  InternalDrawingStyle();
  Repaint();
}

void TZVclCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  Invalidate();
}

void TZVclCustomGrid::SetGradientStartColor(TColor Value) {
  if (Value == FGradientStartColor) return;
  FGradientStartColor = Value;
  if (HandleAllocated()) Repaint();
}

void TZVclCustomGrid::SetGradientEndColor(TColor Value) {
  if (Value == FGradientEndColor) return;
  FGradientEndColor = Value;
  if (HandleAllocated()) Repaint();
}

// Repeats the default that the constructor computes; the two expressions must stay the same, or an
// untouched colour would be stored.
bool TZVclCustomGrid::IsGradientEndColorStored() const { return FGradientEndColor != GetShadowColor(0xF0F0F0, -25); }

void TZVclCustomGrid::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // Border and scroll bars are window styles that CreateParams reads, so an existing window has to
  // be created again.
  if (HandleAllocated()) RecreateWnd();
}

void TZVclCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TZVclCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  // Selecting whole rows rules out an editor that is always open, so goRowSelect wins when both
  // are given.
  if (Value.Contains(goRowSelect)) Value.Exclude(goAlwaysShowEditor);
  FOptions = Value;
  if (!FEditorMode) {
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
    else HideEditor();
  }
  if (FOptions.Contains(goRowSelect)) MoveCurrentCell(Col(), Row(), true, false);
  Invalidate();
}

void TZVclCustomGrid::EndUpdate() {
  // A surplus call is ignored. With nested brackets only the outermost end updates the ranges and
  // repaints.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) {
    UpdateScrollRanges();
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Metrics

bool TZVclCustomGrid::IsSystemStyleDrawing() { return !TStyleManager::IsCustomStyleActive(); }

// Fills the part of the metrics that does not depend on the window's size; ComputeDrawInfoForSize
// builds on it. One lambda handles both axes, told apart by the extent function it stores for
// later use.
void TZVclCustomGrid::ComputeFixedInfo(TGridDrawInfo& DrawInfo) {
  auto axis = [&](TGridAxisDrawInfo& A, bool ALines, int F, int T, int C, TGetExtentsFunc AGet) {
    A.EffectiveLineWidth = ALines ? ActualGridLineWidth() : 0;
    A.FixedBoundary = A.GridBegin;
    for (int i = 0; i < F; ++i) {
      int e = (this->*AGet)(i);
      // An extent of -1 marks a hidden cell, which takes no room for its line either. One fixed
      // column of 12 with a line of 1 puts the boundary 13 pixels after GridBegin.
      if (e != -1) A.FixedBoundary += e + A.EffectiveLineWidth;
    }
    A.FixedCellCount = F;
    A.FirstGridCell = T;
    A.GridCellCount = C;
    A.GetExtent = AGet;
  };
  DrawInfo.Horz.GridBegin = GetEdgeHorizontal();
  // Vertical lines take no room while a custom style is active; horizontal lines depend on the
  // options alone.
  bool vert = IsSystemStyleDrawing() && (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine));
  axis(DrawInfo.Horz, vert, FFixedCols, LeftCol(), FColCount, &TZVclCustomGrid::GetColWidths);
  DrawInfo.Vert.GridBegin = GetEdgeVertical();
  bool horz = FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine);
  axis(DrawInfo.Vert, horz, FFixedRows, TopRow(), FRowCount, &TZVclCustomGrid::GetRowHeights);
}

void TZVclCustomGrid::ComputeDrawInfo(TGridDrawInfo& DrawInfo) {
  // GetEdgeHorizontal and GetEdgeVertical are margins on both sides, hence taken off twice.
  ComputeDrawInfoForSize(DrawInfo, ClientWidth() - 2 * GetEdgeHorizontal(), ClientHeight() - 2 * GetEdgeVertical());
}

// Adds up the scrolling cells until the room is used. With FixedBoundary 13, extent 200, cells of
// 64, lines of 1 and first cell 1, the sums are 78, 143 and 208. The third passes 201, so cell 2
// is the last full one, FullVisBoundary is 143 and GridBoundary is 200.
void TZVclCustomGrid::ComputeDrawInfoForSize(TGridDrawInfo& DrawInfo, int AWidth, int AHeight) {
  ComputeFixedInfo(DrawInfo);
  auto axis = [&](TGridAxisDrawInfo& A, int AExtent) {
    A.GridExtent = AExtent + A.GridBegin;
    A.GridBoundary = A.FullVisBoundary = A.FixedBoundary;
    A.LastFullVisibleCell = A.FirstGridCell;
    for (int i = A.FirstGridCell; i < A.GridCellCount; ++i) {
      int e = (this->*A.GetExtent)(i);
      if (e < 0) continue;
      A.GridBoundary += e + A.EffectiveLineWidth;
      // The line after the last cell may fall outside the window without making the cell count as
      // cut off.
      if (A.GridBoundary > A.GridExtent + A.EffectiveLineWidth) {
        // If not even the first scrolling cell fits, this is the cell before it, and the number of
        // visible cells becomes 0.
        A.LastFullVisibleCell = i - 1;
        A.GridBoundary = A.GridExtent;
        break;
      }
      A.LastFullVisibleCell = i;
      A.FullVisBoundary = A.GridBoundary;
    }
  };
  axis(DrawInfo.Horz, AWidth);
  axis(DrawInfo.Vert, AHeight);
}

// Walks back from Start and returns the first cell to show so that Start is still fully in view at
// the far end. With extent 200, FixedBoundary 13, cells of 64 and lines of 1, Start = 10 leaves
// 136, then 71, then 6, which is below 13, so the result is 9.
int TZVclCustomGrid::MaxCellFrom(const TGridAxisDrawInfo& A, int Start, bool APositiveOnly, bool* AStopped) const {
  int result = Start;
  if (AStopped) *AStopped = false;
  if (Start < A.FixedCellCount) return result;
  int line = A.GridExtent + A.EffectiveLineWidth;
  for (int i = Start; i >= A.FixedCellCount; --i) {
    int e = (this->*A.GetExtent)(i);
    if (APositiveOnly ? e <= 0 : e < 0) continue;
    line -= e + A.EffectiveLineWidth;
    if (line < A.FixedBoundary) {
      // When Start has no size and the first cell with a size is already too large, that cell is
      // returned instead of the invisible one.
      if (result == Start && (this->*A.GetExtent)(Start) <= 0) result = i;
      if (AStopped) *AStopped = true;
      break;
    }
    result = i;
  }
  return result;
}

TGridCoord TZVclCustomGrid::ComputeMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo) {
  return {CalcMaxCell(DrawInfo.Horz, Coord.X), CalcMaxCell(DrawInfo.Vert, Coord.Y)};
}

TGridCoord TZVclCustomGrid::CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo) {
  auto find = [&](const TGridAxisDrawInfo& A, int P) {
    int line, first, last;
    // A pixel before FixedBoundary is searched among the fixed cells, any other among the
    // scrolling ones from the first in view. Cells scrolled out behind the fixed part are thus
    // never hit.
    if (P < A.FixedBoundary) line = A.GridBegin, first = 0, last = A.FixedCellCount - 1;
    else line = A.FixedBoundary, first = A.FirstGridCell, last = A.GridCellCount - 1;
    for (int i = first; i <= last; ++i) {
      int e = (this->*A.GetExtent)(i);
      if (e < 0) continue;
      line += e + A.EffectiveLineWidth;
      // The grid line counts as part of the cell before it: a cell of 12 with a line of 1 at
      // position 0 owns the pixels 0 to 12.
      if (P < line) return i;
    }
    return -1;
  };
  // The pixel X of a mirrored grid shows the pixel ClientWidth - 1 - X of
  // the unmirrored one.
  int x = UseRightToLeftAlignment() ? ClientWidth() - 1 - X : X;
  return {find(DrawInfo.Horz, x), find(DrawInfo.Vert, Y)};
}

void TZVclCustomGrid::GridRectToClientRect(TGridRect AGridRect, TRect& R, bool IncludeLine) {
  // The result is empty on each early return, and callers use that to see that nothing is in view.
  R = TRect{};
  if (AGridRect.Left > AGridRect.Right || AGridRect.Top > AGridRect.Bottom) return;
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // One cell past the last full one can still be partly visible, so only ranges starting after
  // that are dropped.
  if (AGridRect.Left > info.Horz.LastFullVisibleCell + 1 || AGridRect.Top > info.Vert.LastFullVisibleCell + 1)
    return;
  auto linePos = [&](const TGridAxisDrawInfo& A, int N) {
    int start, pos;
    // Start of cell N in pixels. A cell scrolled out behind the fixed ones, or starting beyond the
    // window, gives GridBegin.
    if (N < A.FixedCellCount) start = 0, pos = A.GridBegin;
    else if (N >= A.FirstGridCell) start = A.FirstGridCell, pos = A.FixedBoundary;
    else return A.GridBegin;
    for (int i = start; i < N; ++i) {
      int e = (this->*A.GetExtent)(i);
      if (e == -1) continue;
      pos += e + A.EffectiveLineWidth;
      if (pos > A.GridExtent) return A.GridBegin;
    }
    return pos;
  };
  auto calc = [&](const TGridAxisDrawInfo& A, int Min, int Max, int& AStart, int& AEnd) {
    // A range that starts among the cells scrolled out of view is cut to begin at the first
    // visible one; if it ends there too, nothing is left to show.
    if (Min >= A.FixedCellCount && Min < A.FirstGridCell) {
      if (Max < A.FirstGridCell) return false;
      Min = A.FirstGridCell;
    }
    // The end is cut to the last full cell plus the one that may be partly visible.
    if (Max > A.LastFullVisibleCell) {
      Max = A.LastFullVisibleCell;
      if (Max < A.GridCellCount - 1) ++Max;
      if (linePos(A, Max) == 0) --Max;
    }
    AStart = linePos(A, Min);
    int e = (this->*A.GetExtent)(Max);
    AEnd = std::min(std::max(linePos(A, Max), AStart) + std::max(e, 0), A.GridBegin + A.GridExtent);
    // Repainting wants the line as well; cell rectangles for drawing leave it out.
    if (IncludeLine) AEnd += A.EffectiveLineWidth;
    return true;
  };
  TRect r;
  if (!calc(info.Horz, AGridRect.Left, AGridRect.Right, r.Left, r.Right)) return;
  if (!calc(info.Vert, AGridRect.Top, AGridRect.Bottom, r.Top, r.Bottom)) return;
  if (UseRightToLeftAlignment()) {
    // Mirrors the two edges and swaps them: in a client width of 300 the span 10..74 becomes
    // 226..290.
    int l = ClientWidth() - r.Right, rr = ClientWidth() - r.Left;
    r.Left = l, r.Right = rr;
  }
  R = r;
}

// The corners may come in any order, as with a selection drawn backwards from its anchor.
TRect TZVclCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) {
  TRect r;
  GridRectToClientRect(GridRect(std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
                                std::max(ATop, ABottom)),
                       r, false);
  return r;
}

TRect TZVclCustomGrid::CellRect(int ACol, int ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TZVclCustomGrid::MouseCoord(int X, int Y) {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  TGridCoord c = CalcCoordFromPoint(X, Y, info);
  // A point outside the cells on one axis is outside on both, so callers get either a full
  // coordinate or (-1, -1).
  if (c.X < 0) c.Y = -1;
  else if (c.Y < 0) c.X = -1;
  return c;
}

void TZVclCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X, ARow = c.Y;
}

int TZVclCustomGrid::VisibleColCount() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // Counts scrolling cells only, and only those fully in view, so it can be 0 in a narrow window.
  return info.Horz.LastFullVisibleCell - LeftCol() + 1;
}

int TZVclCustomGrid::VisibleRowCount() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  return info.Vert.LastFullVisibleCell - TopRow() + 1;
}

int TZVclCustomGrid::GridWidth() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  return info.Horz.GridBoundary;
}

int TZVclCustomGrid::GridHeight() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  return info.Vert.GridBoundary;
}

// ---------------------------------------------------------------------------
// Invalidation

void TZVclCustomGrid::InvalidateGridRect(const TGridRect& ARect) {
  // Without a window there is nothing to repaint; this also keeps the methods below from creating
  // one.
  if (!HandleAllocated()) return;
  TRect r;
  GridRectToClientRect(ARect, r, true);
  if (!r.IsEmpty()) InvalidateRect(Handle(), &r, false);
}

void TZVclCustomGrid::InvalidateCell(int ACol, int ARow) { InvalidateGridRect(GridRect(ACol, ARow, ACol, ARow)); }

void TZVclCustomGrid::InvalidateColumn(int ACol) {
  if (!HandleAllocated()) return;
  // Reaches past the last full row, so a row cut off by the window's edge is included.
  InvalidateGridRect(GridRect(ACol, 0, ACol, TopRow() + VisibleRowCount() + 1));
}

void TZVclCustomGrid::InvalidateRowEdges(int ARow) {
  int e = GetEdgeHorizontal();
  if (e <= 0 || !HandleAllocated()) return;
  TRect r = CellRect(FFixedCols, ARow);
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  // The margins beside the cells belong to no column, so InvalidateGridRect does not reach them;
  // two strips as high as the row and its line cover them.
  TRect left = Rect(0, r.Top, e, r.Bottom + info.Vert.EffectiveLineWidth);
  TRect right = Rect(info.Horz.GridBoundary, r.Top, info.Horz.GridBoundary + e, left.Bottom);
  InvalidateRect(Handle(), &left, false);
  InvalidateRect(Handle(), &right, false);
}

void TZVclCustomGrid::InvalidateRow(int ARow) {
  if (!HandleAllocated()) return;
  InvalidateGridRect(GridRect(0, ARow, LeftCol() + VisibleColCount() + 1, ARow));
  InvalidateRowEdges(ARow);
}

// ---------------------------------------------------------------------------
// Moving and deleting

namespace {

// An index after moving From to To: From becomes To, the ones between
// move by one towards From's old place.
void AdjustMovedIndex(int& AIndex, int FromIndex, int ToIndex) {
  // Moving 1 to 3 turns index 1 into 3, 2 into 1 and 3 into 2. Indexes outside the moved range
  // stay.
  if (AIndex == FromIndex) AIndex = ToIndex;
  else if (FromIndex < ToIndex && AIndex > FromIndex && AIndex <= ToIndex) --AIndex;
  else if (FromIndex > ToIndex && AIndex >= ToIndex && AIndex < FromIndex) ++AIndex;
}

}  // namespace

void TZVclCustomGrid::RelocateColumn(int FromIndex, int ToIndex) {
  if (FromIndex == ToIndex) return;
  if (!FColWidths.empty()) {
    // The tables count their slots from 1, hence the plus one on both indexes.
    MoveExtent(FColWidths, FromIndex + 1, ToIndex + 1);
    MoveExtent(FTabStops, FromIndex + 1, ToIndex + 1);
    MoveExtent(FColAlignments, FromIndex + 1, ToIndex + 1);
  }
  // Current cell, anchor and editor column follow their column, so the selection stays on the same
  // content after the move.
  AdjustMovedIndex(FCurrent.X, FromIndex, ToIndex);
  AdjustMovedIndex(FAnchor.X, FromIndex, ToIndex);
  AdjustMovedIndex(FInplaceCol, FromIndex, ToIndex);
  InvalidateGridRect(GridRect(std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex),
                              TopRow() + VisibleRowCount() + 1));
  // The hook runs when tables and indexes already show the new order.
  ColumnMoved(FromIndex, ToIndex);
  if (!FColWidths.empty()) ColWidthsChanged();
  UpdateInplaceEditor();
}

void TZVclCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  if (!FRowHeights.empty()) MoveExtent(FRowHeights, FromIndex + 1, ToIndex + 1);
  AdjustMovedIndex(FCurrent.Y, FromIndex, ToIndex);
  AdjustMovedIndex(FAnchor.Y, FromIndex, ToIndex);
  AdjustMovedIndex(FInplaceRow, FromIndex, ToIndex);
  InvalidateGridRect(GridRect(0, std::min(FromIndex, ToIndex), LeftCol() + VisibleColCount() + 1,
                              std::max(FromIndex, ToIndex)));
  RowMoved(FromIndex, ToIndex);
  if (!FRowHeights.empty()) RowHeightsChanged();
  UpdateInplaceEditor();
}

void TZVclCustomGrid::DeleteColumn(int ACol) {
  // Moves the column to the end first, so cutting the last one removes the right entries. Deleting
  // column 1 of 5 turns 2, 3 and 4 into 1, 2 and 3. The only column left is not removed, as
  // SetColCount keeps at least one.
  RelocateColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TZVclCustomGrid::DeleteRow(int ARow) {
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

// ---------------------------------------------------------------------------
// Scaling and widths from text

void TZVclCustomGrid::ChangeScale(int M, int D) {
  if (M == D) {
    TCustomControl::ChangeScale(M, D);
    return;
  }
  // Holds back the scroll range updates while the extents are partly scaled; they follow once at
  // the end.
  DisableAlign();
  {
    // Enables alignment again when the block ends, also after an exception, and before the final
    // UpdateScrollRanges.
    TZvScopeExit atEnd([&] { EnableAlign(); });
    FDefaultColWidth = MulDiv(FDefaultColWidth, M, D);
    // Starts at 1 because slot 0 is the count and must not be scaled. Going from 96 to 120, a
    // width of 64 becomes 80.
    if (!FColWidths.empty())
      for (size_t i = 1; i < FColWidths.size(); ++i) FColWidths[i] = MulDiv(FColWidths[i], M, D);
    FDefaultRowHeight = MulDiv(FDefaultRowHeight, M, D);
    if (!FRowHeights.empty())
      for (size_t i = 1; i < FRowHeights.size(); ++i) FRowHeights[i] = MulDiv(FRowHeights[i], M, D);
    TCustomControl::ChangeScale(M, D);
    if (FEditorMode && FInplaceEdit) FInplaceEdit->Move(CellRect(Col(), Row()));
  }
  UpdateScrollRanges();
  Invalidate();
}

int TZVclCustomGrid::CharCountToColWidth(int ATextLength, const UnicodeString& ACaption, TObject*) {
  // The headless text metrics have no overhang.
  const int overhang = 0;
  int w = ZvTextMetrics().TextWidth(Font(), u"0");
  // Ten characters of 7 pixels plus 4 of margin give 74. A caption of 80 pixels needs 84 and wins.
  int result = ATextLength * (w - overhang) + overhang + 4;
  if (!ACaption.empty()) result = std::max(result, ZvTextMetrics().TextWidth(Font(), ACaption) + 4);
  return result;
}

int TZVclCustomGrid::TextWidthToColWidth(int ATextLength, const UnicodeString& ACaption, TObject* AColumnObj) {
  return CharCountToColWidth(ATextLength, ACaption, AColumnObj);
}

// ---------------------------------------------------------------------------
// Persistence and window

void TZVclCustomGrid::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // Without this flag no extents are read or written.
  if (!FSaveCellExtents) return;
  auto define = [&](const UnicodeString& AName, TGridExtents& ATable, int ACount,
                    std::function<void(int, int)> ASet) {
    Filer->DefineProperty(
        AName,
        [ASet](TReader& R) {
          R.ReadListBegin();
          // Each value passes through the normal setter, so a list longer than the current count
          // raises the index error. The counts must therefore be loaded before these lists.
          for (int i = 0; !R.EndOfList(); ++i) ASet(i, static_cast<int>(R.ReadInteger()));
          R.ReadListEnd();
        },
        [&ATable, ACount](TWriter& W) {
          W.WriteListBegin();
          for (int i = 0; i < ACount; ++i) W.WriteInteger(ExtentAt(ATable, i, 0));
          W.WriteListEnd();
        },
        !ATable.empty());
  };
  define(u"ColWidths", FColWidths, FColCount, [this](int i, int v) { SetColWidths(i, v); });
  define(u"RowHeights", FRowHeights, FRowCount, [this](int i, int v) { SetRowHeights(i, v); });
  // This string is the key in the stored form; with another spelling, alignments already saved
  // would no longer be found.
  define(u"ColAligments", FColAlignments, FColCount,
         [this](int i, int v) { SetColAlignments(i, static_cast<TAlignment>(v)); });
}

void TZVclCustomGrid::CreateParams(TCreateParams& AParams) {
  // The inherited call fills the structure first and the flags are added to it. They count only
  // when a window is created, so later changes need RecreateWnd.
  TCustomControl::CreateParams(AParams);
  AParams.Style |= WS_TABSTOP;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) AParams.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) AParams.Style |= WS_HSCROLL;
  // Right to left, the vertical bar stands at the left, before the last
  // columns, as the mirrored cells ask.
  if (UseRightToLeftAlignment()) AParams.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (FBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TZVclCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  // Checks with each new window whether the chosen look can be drawn under the current style.
  InternalDrawingStyle();
  // A window made again (a new reading order) starts without the bars'
  // ranges.
  UpdateScrollRanges();
}
