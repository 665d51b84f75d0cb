// The framework's grid base: a rectangular array of cells with fixed
// (title) columns and rows, per-column widths and per-row heights (-1
// hides one), grid lines, a current cell with a selection, keyboard and
// mouse navigation, sizing and moving of columns and rows, an in-place
// editor with ellipsis and pick-list buttons, and scrolling on a 0..127
// scroll-bar scale. Descendants reserve margins ("edges") round the cells,
// paint their cells and backgrounds through the virtual hooks, and the
// draw grid and the string grid (sparse cells) are ready to use. The rules
// stand in docs/contracts/grids.md.
//
// The sources are split by concern: uVclGrids.cpp (model and geometry),
// uVclGridsPaint.cpp, uVclGridsInput.cpp (selection, keys, mouse, focus),
// uVclGridsEditor.cpp, uVclGridsScroll.cpp and uVclGridsStrings.cpp (draw
// grid, string grid, sparse containers).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "StringList.h"

class TCanvas;
class TReader;
class TWriter;

ZRL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

inline constexpr const char16_t* SGridIndexOutOfRange = u"Grid index out of range";
inline constexpr const char16_t* STooManyDeleted = u"Too many rows or columns deleted";
inline constexpr const char16_t* SGridTooLarge = u"Grid too large for operation";
inline constexpr const char16_t* SFixedColTooBig = u"Fixed column count must be less than column count";
inline constexpr const char16_t* SFixedRowTooBig = u"Fixed row count must be less than row count";
inline constexpr const char16_t* SInsertLineError = u"Cannot insert or delete rows from grid";
// The largest column or row count (and the largest cell index + 1).
inline constexpr int kMaxGridSize = 134217725;

struct TGridCoord {
  int X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  TGridCoord TopLeft() const { return {Left, Top}; }
  TGridCoord BottomRight() const { return {Right, Bottom}; }
  bool operator==(const TGridRect&) const = default;
  // "(%d, %d)(%d, %d)" of Left, Top, Right, Bottom.
  UnicodeString ToString() const;
};
inline TGridRect GridRect(int L, int T, int R, int B) { return TGridRect{L, T, R, B}; }

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
  goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking,
  goFixedColClick, goFixedRowClick, goFixedHotTrack, goFixedColDefAlign, goFixedRowDefAlign
};
using TGridOptions = TSet<TGridOption>;
inline constexpr TGridOptions kDefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                  goRangeSelect, goFixedRowDefAlign};

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdRowSelected, gdHotTrack, gdPressed, gdSortMarker };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TZvSortStateItem { sstZvNone, sstZvUp, sstZvDown };
using TZvSortState = TSet<TZvSortStateItem>;

enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
enum TEditStyle { esSimple, esEllipsis, esPickList };

// The cell range under the mouse in the title area ((-1,-1,-1,-1): none).
struct THotTrackCellInfo {
  bool Pressed = false;
  TMouseButton Button = mbLeft;
  TGridRect Rect{-1, -1, -1, -1};
};

class TZVclCustomGrid;
using TGetExtentsFunc = int (TZVclCustomGrid::*)(int Index) const;

// The metrics of one axis in client pixels (Horz: columns, Vert: rows).
struct TGridAxisDrawInfo {
  int GridBegin = 0;           // where the cells start (the edge)
  int EffectiveLineWidth = 0;  // 0 when the lines of the axis are off
  int FixedBoundary = 0;       // end of the fixed cells with their lines
  int GridBoundary = 0;        // end of the last shown scrollable cell
  int GridExtent = 0;          // end of the usable area
  int LastFullVisibleCell = 0;
  int FullVisBoundary = 0;
  int FixedCellCount = 0;
  int FirstGridCell = 0;
  int GridCellCount = 0;
  TGetExtentsFunc GetExtent = nullptr;
};
struct TGridDrawInfo {
  TGridAxisDrawInfo Horz, Vert;
};

using TSelectCellEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TFixedCellClickEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow)>;
using TGetEditEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow, UnicodeString& Value)>;
using TSetEditEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow, const UnicodeString& Value)>;
using TMovedEvent = TZvEvent<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TOnGetPickListItems = TZvEvent<void(int ACol, int ARow, TStrings* Items)>;

// An extent table: empty, or element 0 the count N and elements 1..N the
// values of indices 0..N-1. Empty means every entry has the default.
using TGridExtents = std::vector<int32_t>;
void ModifyExtents(TGridExtents& AExtents, int Index, int Amount, int Default);
void UpdateExtents(TGridExtents& AExtents, int NewSize, int Default);
// Positions counted with the count element (index + 1).
void MoveExtent(TGridExtents& AExtents, int FromIndex, int ToIndex);
bool CompareExtents(const TGridExtents& A, const TGridExtents& B);

// Direction flags of automatic scrolling.
enum : int { sdLeft = 1, sdRight = 2, sdUp = 4, sdDown = 8 };

class TZVclInplaceEdit;
class TZvUpdateScrollRange;

class TZVclCustomGrid : public TCustomControl {
 public:
  explicit TZVclCustomGrid(TComponent* AOwner);
  ~TZVclCustomGrid() override;

  // Size and layout.
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  TAlignment DefaultColAlignment() const { return FDefaultColAlignment; }
  void SetDefaultColAlignment(TAlignment Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
  TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TGridDrawingStyle Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor Value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor Value);
  bool IsGradientEndColorStored() const;
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int VisibleColCount();
  int VisibleRowCount();
  bool GreyIfReadOnly() const { return FGreyIfReadOnly; }
  void SetGreyIfReadOnly(bool Value) { FGreyIfReadOnly = Value; }
  bool VirtualView = false;
  TGridOptions DesignOptionsBoost{goRowSizing, goColSizing};

  int Col() const { return FCurrent.X; }
  void SetCol(int Value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int Value);
  int LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int Value);
  int TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int Value);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  int GetColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int GetRowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  bool GetTabStops(int Index) const;
  void SetTabStops(int Index, bool Value);
  TAlignment GetColAlignments(int Index) const;
  void SetColAlignments(int Index, TAlignment Value);
  TAlignment GetCellAlignments(int ACol, int ARow) const;
  int GridWidth();
  int GridHeight();

  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  TZVclInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  TGridState GridState() const { return FGridState; }
  TGridCoord Anchor() const { return FAnchor; }
  const THotTrackCellInfo& HotTrackCell() const { return FHotTrackCell; }

  // The update bracket: no redraws and no scroll-range updates inside.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }

  TRect CellRect(int ACol, int ARow);
  TGridCoord MouseCoord(int X, int Y);
  void MouseToCell(int X, int Y, int& ACol, int& ARow);
  // The canvas while the grid paints (nullptr outside).
  TCanvas* GridCanvas() const { return FGridCanvas; }

  void DeleteColumnAt(int ACol) { DeleteColumn(ACol); }
  void DeleteRowAt(int ARow) { DeleteRow(ARow); }
  void MoveColumn(int FromIndex, int ToIndex) { RelocateColumn(FromIndex, ToIndex); }
  void MoveRow(int FromIndex, int ToIndex);

  TFixedCellClickEvent OnFixedCellClick;

  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void ChangeScale(int M, int D) override;
  // Streams "ColWidths", "RowHeights" and "ColAligments".
  void DefineProperties(TFiler* Filer) override;
  bool SaveCellExtents() const { return FSaveCellExtents; }
  void SetSaveCellExtents(bool Value) { FSaveCellExtents = Value; }

  // Text width of the column for a number of "0" characters (and at least
  // the caption).
  int TextWidthToColWidth(int ATextLength, const UnicodeString& ACaption, TObject* AColumnObj);

  // The metrics for the current client size, and for a given size.
  void ComputeDrawInfo(TGridDrawInfo& DrawInfo);
  void ComputeDrawInfoForSize(TGridDrawInfo& DrawInfo, int AWidth, int AHeight);
  void ComputeFixedInfo(TGridDrawInfo& DrawInfo);
  TGridCoord CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DrawInfo);
  TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom);
  TGridCoord ComputeMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo);
  int CalcMaxCell(const TGridAxisDrawInfo& Axis, int Start) const { return MaxCellFrom(Axis, Start, false, nullptr); }

  // Editing.
  void ShowEditor();
  void HideEditor();
  void ShowEditorChar(char16_t Ch);
  void InvalidateEditor();
  void UpdateInplaceEditor();
  void HideInplaceEditor();
  void StoreEditorText();
  // Scrolling.
  void MoveTopLeftTo(int ALeft, int ATop);
  void ScrollCellIntoView(TGridCoord Cell);
  void ModifyScrollPosition(int ScrollBar, int ScrollCode, int Pos, bool UseRightToLeft);
  void UpdateScrollPositions();
  void UpdateScrollRanges();
  void ScrollCells(int DX, int DY);
  int ColOffset() const { return FColOffset; }

  // Current cell and selection.
  void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) { MoveCurrentCell(ACol, ARow, MoveAnchor, Show); }
  void FocusCellAt(int ACol, int ARow, bool MoveAnchor);
  void MoveCurrentCell(int ACol, int ARow, bool MoveAnchor, bool Show);
  void MoveAnchorTo(TGridCoord Cell);
  bool IsGridActive();
  bool IsOverSizingBoundary(int X, int Y);

  void InvalidateCell(int ACol, int ARow);
  void InvalidateColumn(int ACol);
  void InvalidateRow(int ARow);
  void InvalidateGridRect(const TGridRect& ARect);
  void InvalidateAll() { Invalidate(); }
  void InvalidateRowsRect(const TGridRect& ARect, const TGridDrawInfo& DrawInfo);

  // Hooks (overridable; the virtual operations of the grid in their order).
  virtual void DoEraseBackground(TMessage& Message) {}
  virtual void ComputeSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo);
  virtual int CharCountToColWidth(int ATextLength, const UnicodeString& ACaption, TObject* AColumnObj);
  virtual TZVclInplaceEdit* CreateInplaceEditor();
  virtual TGridRect CoordToGridRect(TGridCoord ACoord) { return {ACoord.X, ACoord.Y, ACoord.X, ACoord.Y}; }
  virtual bool CanEditShow();
  virtual void InvalidateSelectionDelta(const TGridRect& OldSel);
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  virtual void DrawCellContent(int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                               TZvSortState ASortState) {}
  virtual void PaintCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow,
                                   TZvSortState ASortState);
  virtual void PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow);
  virtual bool SelectCell(int ACol, int ARow) { return true; }
  virtual void DeleteColumn(int ACol);
  virtual void DeleteRow(int ARow);
  virtual TColor GetInternalColor() { return FInternalColor; }
  virtual bool IsSystemStyleDrawing();
  virtual void FocusChanged(bool AFocused);
  virtual int GetEdgeHorizontal() { return 0; }
  virtual int GetEdgeVertical() { return 0; }
  virtual void DrawRowBackground(const TRect& ARect, int ARow, bool ALeftEdge, int ALineWidth) {}
  virtual bool ShowRowFrame() { return false; }
  virtual TColor GetRowFrameColor() { return 0; }
  virtual TColor GetSelectionColor();
  virtual TColor GetThemedCellBorderColor();
  virtual TColor GetThemedCellFillColor();
  virtual TColor GetThemedFixedCellBorderColor();
  virtual TColor GetThemedFixedCellFillColor();
  virtual bool ShowFocusRect() { return true; }
  // Whether the data cells' vertical lines are drawn (with goVertLine).
  virtual bool DrawVerticalLines() { return true; }

  // Further hooks.
  virtual bool CanEditAcceptKey(char16_t Key) { return true; }
  virtual bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) { return true; }
  virtual bool CanEditModify() { return FCanEditModify; }
  virtual void DoFixedCellClick(int ACol, int ARow) { OnFixedCellClick(this, ACol, ARow); }
  virtual UnicodeString GetEditText(int ACol, int ARow) { return u""; }
  virtual void SetEditText(int ACol, int ARow, const UnicodeString& Value) {}
  virtual int GetEditLimit() { return 0; }
  virtual UnicodeString GetEditMask(int ACol, int ARow) { return u""; }
  virtual TEditStyle GetEditStyle(int ACol, int ARow) { return esSimple; }
  virtual void ColumnMoved(int FromIndex, int ToIndex) {}
  virtual void RowMoved(int FromIndex, int ToIndex) {}
  virtual void SizeChanged(int OldColCount, int OldRowCount) {}
  virtual void TopLeftChanged();
  virtual void ScrollInDirection(int Flags);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual bool BeginColumnDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }
  virtual bool BeginRowDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }
  virtual bool CheckColumnDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }
  virtual bool CheckRowDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }
  virtual bool EndColumnDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }
  virtual bool EndRowDrag(int& Origin, int& Destination, TPoint MousePt) { return true; }

 protected:
  friend class TZVclInplaceEdit;
  friend class TZvUpdateScrollRange;
  // The largest first cell that still shows Start: walks back from Start
  // over cells of extent >= 0 (> 0 with APositiveOnly); AStopped tells
  // whether the walk ran out of room before the fixed cells.
  int MaxCellFrom(const TGridAxisDrawInfo& Axis, int Start, bool APositiveOnly, bool* AStopped) const;
  void Initialize();
  // A width or height: the table made on first use, the change told.
  void SetSize(TGridExtents& ATable, int ACount, int ADefault, int Index, int Value,
               void (TZVclCustomGrid::*AChanged)());
  void ChangeGridSize(int NewColCount, int NewRowCount);
  void RelocateColumn(int FromIndex, int ToIndex);
  void GridRectToClientRect(TGridRect AGridRect, TRect& ScreenRect, bool IncludeLine);
  int ActualGridLineWidth() const { return FGridLineWidth; }
  void TopLeftShifted(TGridCoord OldTopLeft);
  void ScrollDataArea(int DX, int DY, const TGridDrawInfo& DrawInfo);
  void InternalDrawingStyle();
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  void DoExit() override;
  void CancelGridMode();
  void PaintGridEdges(const TGridDrawInfo& DrawInfo);
  void PaintRowEdges(const TGridDrawInfo& DrawInfo);
  void PaintRowFrame(const TGridDrawInfo& DrawInfo);
  TRect RowFrameRect(const TGridDrawInfo& DrawInfo);
  TRect FullRowRect(TRect ARect, const TGridDrawInfo& DrawInfo);
  // A client rectangle in the coordinates the grid paints in, and back:
  // mirrored across the client width when the grid runs right to left.
  TRect MirroredClientRect(const TRect& ARect);
  // Paint's canvas mirrored over the client width (right to left) or back
  // to the plain mapping.
  void SetMirroredCanvas(bool AMirrored);
  void InvalidateRowEdges(int ARow);
  void PaintSizingLine(const TGridDrawInfo& DrawInfo);
  void PaintMoveLine();
  void MoveAndScrollTo(int Pos, int Hit, TGridDrawInfo& DrawInfo, TGridAxisDrawInfo& Axis, bool AHorizontal,
                       TPoint APoint);
  void TimerTick();
  void WMEraseBkgnd(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void ColumnResized() {
    if (!AlignDisabled()) Invalidate();
  }

  TGridCoord FAnchor;
  TBorderStyle FBorderStyle = TFormBorderStyle::bsSingle;
  bool FCanEditModify = true;
  int FColCount = 5;
  TGridCoord FCurrent{1, 1};
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  TGridDrawingStyle FDrawingStyle = gdsThemed;
  int FFixedCols = 1, FFixedRows = 1;
  TColor FFixedColor = clBtnFace;
  TColor FGradientEndColor;
  TColor FGradientStartColor = clWhite;
  int FGridLineWidth = 1;
  TGridOptions FOptions = kDefaultGridOptions;
  TPoint FPanPoint;
  int FRowCount = 5;
  TScrollStyle FScrollBars = ssBoth;
  TGridCoord FTopLeft{1, 1};
  int FSizingIndex = 0, FSizingPos = 0, FSizingOfs = 0;
  int FMoveIndex = 0, FMovePos = 0;
  TPoint FHitTest;
  TZVclInplaceEdit* FInplaceEdit = nullptr;
  int FInplaceCol = -1, FInplaceRow = -1;
  int FColOffset = 0;
  bool FDefaultDrawing = true;
  bool FEditorMode = false;
  TGridExtents FColWidths, FRowHeights, FTabStops, FColAlignments;
  int FUpdateCount = 0;
  TAlignment FDefaultColAlignment = taLeftJustify;
  bool FEditorModeBeforeMoving = false;
  bool FGreyIfReadOnly = false;
  TGridState FGridState = gsNormal;
  bool FSaveCellExtents = true;
  TColor FInternalColor = clNone;
  TGridDrawingStyle FInternalDrawingStyle = gdsThemed;
  THotTrackCellInfo FHotTrackCell;
  TCanvas* FGridCanvas = nullptr;
  // A row-sizing or column-sizing line or a move line is shown.
  bool FTimerActive = false;
};

// The in-place editor: a borderless masked edit laid over the current cell.
class TZVclInplaceEdit : public TCustomMaskEdit {
 public:
  explicit TZVclInplaceEdit(TComponent* AOwner);
  TZVclCustomGrid* Grid() const { return FGrid; }
  void SetGrid(TZVclCustomGrid* AGrid) { FGrid = AGrid; }
  int64_t ClickTime() const { return FClickTime; }
  void SetClickTime(int64_t AValue) { FClickTime = AValue; }

  virtual void BoundsChanged();
  virtual void RefreshContents();
  void Deselect();
  void InvalidateEditor();
  void HideEditor();
  void Move(const TRect& ARect) { PlaceEditor(ARect, true); }
  void UpdateLoc(const TRect& ARect) { PlaceEditor(ARect, false); }
  bool PosEqual(const TRect& ARect);
  bool EditorVisible() const;
  void SetEditorFocus();
  bool EditCanModify() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  // The formatting rectangle of the text (client coordinates).
  TRect TextRect() const { return FTextRect; }

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void PlaceEditor(const TRect& ARect, bool Redraw);
  // Sends the key to the grid's KeyDown and clears it.
  void SendToParent(uint16_t& Key, TShiftState Shift);
  TZVclCustomGrid* FGrid = nullptr;
  int64_t FClickTime = 0;
  TRect FTextRect;
};

class TZVclInplaceEditList;

// The drop-down list of a pick-list editor, with type-ahead.
class TPopupListbox : public TCustomListBox {
 public:
  explicit TPopupListbox(TComponent* AOwner);
  const UnicodeString& SearchText() const { return FSearchText; }
  void KeyPress(char16_t& Key) override;
  static constexpr int kMaxSearch = 32;
  static constexpr uint64_t kSearchDelay = 2000;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  UnicodeString FSearchText;
  uint64_t FSearchTickCount = 0;
};

// The editor with a button at the cell's right edge: an ellipsis button
// that fires an event, or a drop-down button with a pick list.
class TZVclInplaceEditList : public TZVclInplaceEdit {
 public:
  explicit TZVclInplaceEditList(TComponent* AOwner);
  TEditStyle EditStyle() const { return FEditStyle; }
  void SetEditStyle(TEditStyle Value);
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int Value) { FDropDownRows = Value; }
  TCustomListBox* PickList();
  TWinControl* ActiveList() const { return FActiveList; }
  void SetActiveList(TWinControl* Value) { FActiveList = Value; }
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value) { FButtonWidth = Value; }
  bool ListVisible() const { return FListVisible; }
  bool Pressed() const { return FPressed; }
  TOnGetPickListItems OnGetPickListItems;
  TZvNotifyEvent OnEditButtonClick;

  virtual void HandleListKey(uint16_t& Key, TShiftState Shift);
  virtual void DoEditButtonClick();
  virtual void CloseUp(bool Accept);
  virtual void LoadPickListItems();
  virtual void DropDown();
  void RestoreContents();
  void RefreshContents() override;
  void BoundsChanged() override;
  TRect EditButtonRect();
  void Dispatch(TMessage& Message) override;
  void PickListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void PaintWindow(HDC ADC) override;
  void StopTracking();
  void TrackButton(int X, int Y);
  int FButtonWidth = 17;
  TPopupListbox* FPickList = nullptr;
  TWinControl* FActiveList = nullptr;
  TEditStyle FEditStyle = esSimple;
  int FDropDownRows = 8;
  bool FListVisible = false;
  bool FTracking = false;
  bool FPressed = false;
  bool FPickListLoaded = false;
  bool FMouseInControl = false;
};

// The horizontal scroll-range calculator: made and freed by every range
// update.
class TZvUpdateScrollRange : public TObject {
 public:
  explicit TZvUpdateScrollRange(TZVclCustomGrid* AGrid) : fGrid(AGrid) {}
  virtual void ComputeDrawInfo(TGridDrawInfo& DrawInfo, int AWidth, int AHeight) {
    fGrid->ComputeDrawInfoForSize(DrawInfo, AWidth, AHeight);
  }
  virtual int GetColCount() { return fGrid->ColCount(); }
  virtual int GetRowCount() { return fGrid->RowCount(); }
  virtual HWND GetHandle() { return fGrid->Handle(); }
  virtual void Update() { fGrid->Update(); }
  // Only extents > 0 count.
  int CalcMaxCell(const TGridAxisDrawInfo& Axis, int Start);
  int CalcMaxCellX(const TGridAxisDrawInfo& Axis, int Start);
  TGridCoord ComputeMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo);
  void ComputeSizeInfo(TGridDrawInfo& DrawInfo, TGridCoord& MaxTopLeft, const TGridDrawInfo& Work);
  void UpdateOnce(bool& Updated);
  // The column axis: range 0..127 when there is something to scroll; a
  // left column past the maximum is pulled back.
  void SetAxisRange(const TGridDrawInfo& Work, bool& Updated);

 private:
  TZVclCustomGrid* fGrid;
};

// The draw grid: the grid's hooks as events.
class TZVclCustomDrawGrid : public TZVclCustomGrid {
 public:
  using TZVclCustomGrid::TZVclCustomGrid;
  TMovedEvent OnColumnMoved;
  TDrawCellEvent OnDrawCell;
  TGetEditEvent OnGetEditMask;
  TGetEditEvent OnGetEditText;
  TMovedEvent OnRowMoved;
  TSelectCellEvent OnSelectCell;
  TSetEditEvent OnSetEditText;
  TZvNotifyEvent OnTopLeftChanged;

  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  UnicodeString GetEditMask(int ACol, int ARow) override;
  UnicodeString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const UnicodeString& Value) override;
  void ColumnMoved(int FromIndex, int ToIndex) override { OnColumnMoved(this, FromIndex, ToIndex); }
  void RowMoved(int FromIndex, int ToIndex) override { OnRowMoved(this, FromIndex, ToIndex); }
  void TopLeftChanged() override;
  bool IsSystemStyleDrawing() override { return true; }
};

class TZVclDrawGrid : public TZVclCustomDrawGrid {
 public:
  using TZVclCustomDrawGrid::TZVclCustomDrawGrid;
};

// Sparse storage: sections of 16 or 256 pointers below a directory.
enum TSPAQuantum { SPASmall, SPALarge };

class TSparsePointerArray {
 public:
  explicit TSparsePointerArray(TSPAQuantum AQuantum);
  ~TSparsePointerArray();
  TSparsePointerArray(const TSparsePointerArray&) = delete;
  TSparsePointerArray& operator=(const TSparsePointerArray&) = delete;
  void* GetAt(int Index);
  void*& MakeAt(int Index);
  void PutAt(int Index, void* Item);
  // Every non-nil slot in ascending order; stops at the first non-zero
  // answer and gives it.
  int ForAll(const std::function<int(int Index, void* Item)>& F) const;
  int HighBound() const { return FHighBound; }

 private:
  void RecomputeHighBound();
  std::vector<void**> secDir;
  int indexMask, secShift;
  int FHighBound = -1;
  int FSectionSize;
  int cachedIndex = -1;
  void* cachedValue = nullptr;
};

class TSparseList {
 public:
  explicit TSparseList(TSPAQuantum AQuantum);
  TSparseList(const TSparseList&) = delete;
  TSparseList& operator=(const TSparseList&) = delete;
  void* Get(int Index);
  void Put(int Index, void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Clear();
  int ForAll(const std::function<int(int Index, void* Item)>& F) const { return FList->ForAll(F); }
  int Count() const { return FCount; }

 private:
  std::unique_ptr<TSparsePointerArray> FList;
  int FCount = 0;
  TSPAQuantum FQuantum;
};

// Strings at sparse indices: an item exists only for a text or an object.
class TStringSparseList : public TStrings {
 public:
  explicit TStringSparseList(TSPAQuantum AQuantum);
  ~TStringSparseList() override;
  int Count() const override { return FList.Count(); }
  UnicodeString Get(int Index) const override;
  void Put(int Index, const UnicodeString& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const UnicodeString& S) override;
  void Exchange(int Index1, int Index2) override;
  void Move(int CurIndex, int NewIndex) override { FList.Move(CurIndex, NewIndex); Changed(); }
  int PresentCount() const;
  // The index of every present item, ascending.
  void ForAllItems(const std::function<void(int)>& F) const;
  // The streamed property "List": the present items' count, then index
  // and text of each in ascending order.
  void ReadData(TReader& Reader);
  void WriteData(TWriter& Writer) const;
  void DefineProperties(TFiler* Filer);
  TZvNotifyEvent OnChange;

 private:
  struct TStrItem {
    TObject* FObject = nullptr;
    UnicodeString FString;
  };
  void Changed() { OnChange(this); }
  TStrItem* Item(int Index) const;
  mutable TSparseList FList;
};

class TZVclStringGrid;

// One row or column of a string grid as a string list.
class TStringGridStrings : public TStrings {
 public:
  // AIndex: 0 no line, N > 0 row N - 1, N < 0 column -N - 1.
  TStringGridStrings(TZVclStringGrid* AGrid, int AIndex) : FGrid(AGrid), FIndex(AIndex) {}
  int Count() const override;
  UnicodeString Get(int Index) const override;
  void Put(int Index, const UnicodeString& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const UnicodeString& S) override;
  int Add(const UnicodeString& S) override;
  void Assign(const TStrings& Source) override;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  TZVclStringGrid* FGrid;
  int FIndex;
};

class TZVclStringGrid : public TZVclDrawGrid {
 public:
  explicit TZVclStringGrid(TComponent* AOwner);
  ~TZVclStringGrid() override;

  UnicodeString Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const UnicodeString& Value);
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* Value);
  TStrings* Rows(int Index);
  void SetRows(int Index, const TStrings& Value) { Rows(Index)->Assign(Value); }
  TStrings* Cols(int Index);
  void SetCols(int Index, const TStrings& Value) { Cols(Index)->Assign(Value); }

  void CellChanged(int ACol, int ARow);
  void SetCellUpdateState(bool Updating);
  void DisableEditUpdate() { ++FEditUpdate; }
  void EnableEditUpdate() { --FEditUpdate; }

  UnicodeString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const UnicodeString& Value) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;

 private:
  friend class TStringGridStrings;
  void InitCellStore();
  TStringSparseList* EnsureRowData(int ARow);
  void EnsureLineStrings(int ACol, int ARow);
  static void CheckCell(int ACol, int ARow);
  bool FUpdating = false;
  bool FNeedsUpdating = false;
  int FEditUpdate = 0;
  std::unique_ptr<TSparseList> FData, FRows, FCols;
};
