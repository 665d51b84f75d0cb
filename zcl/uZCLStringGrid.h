// The component layer's string grid: per-column options, sorting of the
// rows by one or more columns as text, numbers or dates (chosen per column
// or detected from the column), sorting by a click on a header cell, row
// insertion and deletion, proportional column resizing, and its own cell
// drawing (sortable headers with markers, indented body cells, a row
// cursor, the framework style's row colours).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "uHelperTZVclCustomGrid.h"
#include "uVclGrids.h"

class TBitmap;
class TFont;
class TZvDBGridPainter;
class TZCLCustStringGrid;

enum TZCLStringGridSortType { gsAutomatic, gsString, gsNumeric, gsDateTime };
enum TZCLSortDirection { sdAscending, sdDescending };

struct TZCLCellOptions {
  TZVclAlignVert AlignVert = avMiddle;
  TZVclAlignHoriz AlignHoriz = ahLeft;
  TFont* Font = nullptr;
  TColor BackgroundColor = clWindow;
  // Left indent in pixels of the column's cell texts.
  int32_t Level = 0;
};

struct TZCLSortedListEntry {
  UnicodeString s;  // the row's cells, each followed by a line break
  int32_t RowNum = 0;
};

using TZCLOnAlignHoriz = std::function<TZVclAlignHoriz(TObject* Sender, int ACol, int ARow)>;
using TZCLClickSortEvent = TZvEvent<void(TObject* Sender, int ACol, int ARow)>;

class TZCLListColumnOptions;

class TZCLColumnOptions {
 public:
  explicit TZCLColumnOptions(TZCLListColumnOptions* AOwner) : fOwner(AOwner) {}
  int32_t Column() const { return fColumn; }
  void SetColumn(int32_t Value) { fColumn = Value; }
  bool EnableSort() const { return fEnableSort; }
  void SetEnableSort(bool Value) { fEnableSort = Value; }
  int32_t OrderSorted() const { return fOrderSorted; }
  void SetOrderSorted(int32_t Value) { fOrderSorted = Value; }
  TZCLSortDirection SortDirection() const { return fSortDirection; }
  void SetSortDirection(TZCLSortDirection Value) { fSortDirection = Value; }
  TZCLStringGridSortType SortType() const { return fSortType; }
  void SetSortType(TZCLStringGridSortType Value) { fSortType = Value; }
  // Kept for the caller: comparisons always ignore the case of A to Z.
  bool SortCaseSensitive() const { return fSortCaseSensitive; }
  void SetSortCaseSensitive(bool Value) { fSortCaseSensitive = Value; }
  const UnicodeString& Caption() const { return fCaption; }
  // Also written into the grid's cell (Column, 0) once Column is set.
  void SetCaption(const UnicodeString& Value);
  TZCLCellOptions& GetHeaderOptions() { return fHeaderOptions; }
  TZCLCellOptions& GetColOptions() { return fColOptions; }
  bool EnableResize() const { return fEnableResize; }
  void SetEnableResize(bool Value) { fEnableResize = Value; }
  int32_t MinResize() const { return fMinResize; }
  void SetMinResize(int32_t Value) { fMinResize = Value; }

 private:
  TZCLListColumnOptions* fOwner;
  int32_t fColumn = -1;
  bool fEnableSort = false;
  int32_t fOrderSorted = -1;
  TZCLSortDirection fSortDirection = sdAscending;
  TZCLStringGridSortType fSortType = gsAutomatic;
  bool fSortCaseSensitive = false;
  UnicodeString fCaption;
  TZCLCellOptions fHeaderOptions, fColOptions;
  bool fEnableResize = false;
  int32_t fMinResize = 0;
};

// The options of a grid's columns, owned; created on demand.
class TZCLListColumnOptions {
 public:
  explicit TZCLListColumnOptions(TZCLCustStringGrid* AOwner) : fOwner(AOwner) {}
  TZCLCustStringGrid* Owner() const { return fOwner; }
  int Count() const { return static_cast<int>(fItems.size()); }
  TZCLColumnOptions* Items(int Index) const { return fItems[static_cast<size_t>(Index)].get(); }
  // The options of column ACol, appended when there are none yet.
  TZCLColumnOptions* GetColumnOptions(int ACol);
  // The first options whose OrderSorted is AOrder; nullptr for none.
  TZCLColumnOptions* GetColumnOptionsSort(int AOrder) const;
  void ClearOrderSort();
  void DeleteColumnOptions(int ACol);

 private:
  TZCLCustStringGrid* fOwner;
  std::vector<std::unique_ptr<TZCLColumnOptions>> fItems;
};

using TZCLSortedList = std::vector<TZCLSortedListEntry>;

// The comparers: -1, 0 or 1. Numbers drop the framework's thousand
// separator and read its decimal separator; a text that is no number (no
// date) compares equal to everything.
int ZCLStringCompare(const UnicodeString& a, const UnicodeString& b);
int ZCLNumericCompare(const UnicodeString& a, const UnicodeString& b);
int ZCLDateTimeCompare(const UnicodeString& a, const UnicodeString& b);
// Scratch lines of one comparison, owned by the caller so that sorts do
// not share state.
struct TZCLCompareBuffers {
  std::vector<UnicodeString> A, B;
};
// Two rows by the sort keys of AOptions (rank 0 first).
int ZCLCompare(const TZCLSortedListEntry& A, const TZCLSortedListEntry& B, const TZCLListColumnOptions& AOptions,
               TZCLCompareBuffers& ABuffers);

// The sort-marker painter and the title-text rectangle are the data-aware
// grid's; a test may put its own in (nullptr puts the grid's back).
using TZCLSortMarkerPainter = std::function<void(int AKind, const TRect& ARect, TCanvas* ACanvas)>;
void ZCLSetSortMarkerPainter(TZCLSortMarkerPainter APainter);
using TZCLTitleTextRectFunc =
    std::function<TRect(TCanvas* ACanvas, const TRect& ACell, TGridDrawState AState, const UnicodeString& AText,
                        TAlignment AAlignment)>;
void ZCLSetTitleTextRect(TZCLTitleTextRectFunc AFunc);

class TZCLCustStringGrid : public TZVclStringGrid {
 public:
  explicit TZCLCustStringGrid(TComponent* AOwner);
  ~TZCLCustStringGrid() override;

  bool ResizeCol() const { return fResizeCol; }
  void SetResizeCol(bool Value) { fResizeCol = Value; }
  int32_t ResizeSpace() const { return fResizeSpace; }
  void SetResizeSpace(int32_t Value) { fResizeSpace = Value; }
  TZCLOnAlignHoriz OnAlignHoriz;
  TZCLClickSortEvent OnClickSort;
  bool ClickSort() const { return fClickSort; }
  void SetClickSort(bool Value);
  bool VisibleCursor() const { return fVisibleCursor; }
  void SetVisibleCursor(bool Value);
  int32_t DefaultHeaderHeight() const { return fDefaultHeaderHeight; }
  void SetDefaultHeaderHeight(int32_t Value) { fDefaultHeaderHeight = Value; }
  TZCLListColumnOptions& ColumnsOptions() { return *fColumnsOptions; }
  TGridCoord MouseCell() const { return fMouseCell; }

  void Loaded() override;
  void UpdateOptions();
  virtual void SortRows();
  virtual int GetDefaultRowHeight() { return 25; }
  virtual int GetDefaultHeaderHeight() { return 30; }
  virtual void MoveTo(int ACol, int ARow);
  virtual void SortByOptions();
  // The detected sort type of a column's non-fixed cells.
  TZCLStringGridSortType DetectSortType(int ACol);
  TStrings* SelRow() { return Rows(Row()); }
  void DeleteRow(int AIndex) override;
  void InsertRow(int AIndex, const TStrings* AStrings);

  void DrawStandartText(const TRect& ARect, const UnicodeString& AText, TZVclAlignHoriz AAlign = ahLeft);
  void DrawStandartHeaderText(const TRect& ARect, TAlignment AAlignment, const UnicodeString& AText);
  void DrawStandartHeaderText(const TRect& ARect, const UnicodeString& AText) {
    DrawStandartHeaderText(ARect, taLeftJustify, AText);
  }

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  int GetEdgeHorizontal() override { return 10; }
  bool ShowRowFrame() override { return true; }
  TColor GetRowFrameColor() override;
  TColor GetSelectionColor() override { return RowBackColor(true); }
  TColor GetThemedCellBorderColor() override;
  TColor GetThemedCellFillColor() override;
  TColor GetThemedFixedCellBorderColor() override;
  TColor GetThemedFixedCellFillColor() override;
  bool ShowFocusRect() override;
  void PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) override;
  void DrawRowBackground(const TRect& ARect, int ARow, bool ALeftEdge, int ALineWidth) override;
  bool SelectCell(int ACol, int ARow) override;
  void TopLeftChanged() override;
  void SizeChanged(int OldColCount, int OldRowCount) override;
  void Resize() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;

  TColor RowBackColor(bool AActive);
  void InvalidateRowStyled(int ARow, bool AForce);
  void InvalidateMarkerStrip(TGridCoord ACell);

 private:
  void DrawSortableHeader(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  void DrawFixedCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState, TAlignment AAlign, int AMarker);
  void DrawBodyCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  void DrawRowCursor(const TRect& ARect);
  bool StyledGrid() const;
  TColor KvorColor(const char16_t* AName, TColor AFallback) const;

  bool fResizeCol = false;
  int32_t fResizeSpace = 4;
  std::unique_ptr<TZCLListColumnOptions> fColumnsOptions;
  TZCLSortedList fSortedList;
  bool fClickSort = false;
  std::unique_ptr<TZvDBGridPainter> fPainter;
  std::unique_ptr<TBitmap> fBtmSort, fBtmSortUp, fBtmSortDown, fBtmCursor;
  bool fVisibleCursor = false;
  TGridCoord fMouseCell{-1, -1};
  bool fMouseCellPainted = false;
  int32_t fDefaultHeaderHeight = 30;
};

class TZCLStringGrid : public TZCLCustStringGrid {
 public:
  using TZCLCustStringGrid::TZCLCustStringGrid;
};

// Registers the scrolling hook for TZCLStringGrid (counted).
void uZCLStringGridInitialization();
void uZCLStringGridFinalization();
