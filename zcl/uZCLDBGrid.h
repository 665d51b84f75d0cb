// The component layer's data-aware grid: every colour a named style colour
// of the style manager, the current and the marked rows painted by seven
// focus/mark/current states, multi-selection switched by its own property
// (the base never sees dgMultiSelect), Ctrl+click marking, the wheel
// moving the current row, cell colours from events, and every window
// message traced into the window-message log while that log is active.
#pragma once

#include <memory>

#include "uDBGridColors.h"
#include "uLogs.h"
#include "uVclDBGrids.h"

struct IZvKvorStyleManagerACe;

enum TSortMarker { smNone, smDown, smUp, smNA };

using TGetBtnParamsEvent = TZvEvent<void(TObject* ASender, TField* AField, TFont* AFont, TColor& ABackground,
                                         TSortMarker& ASortMarker, bool AIsDown)>;
using TGetCellPropsEvent = TZvEvent<void(TObject* Sender, TField* Field, TFont* AFont, TColor& Background)>;
using TGetCellParamsEvent =
    TZvEvent<void(TObject* Sender, TField* Field, TFont* AFont, TColor& Background, bool Highlight)>;

class TZCLCustDBGrid : public TZVclDBGrid {
 public:
  using TZVclDBGrid::TZVclDBGrid;
};

class TZCLDBGridColumns : public TDBGridColumns {
 public:
  using TDBGridColumns::TDBGridColumns;

 protected:
  // A change of the whole collection rebuilds the grid's layout.
  void Update(TCollectionItem* Item) override;
};

class TZCLDBGrid : public TZCLCustDBGrid {
 public:
  // The painting helper of one grid: its state colours, read from the
  // style manager the first time a row is highlighted and again after each
  // style change of the framework.
  class TZCLCell : public TObject {
   public:
    explicit TZCLCell(TZCLDBGrid* AGrid);
    ~TZCLCell() override;
    // Sets the canvas brush, pen and font colours of a row; always false.
    bool Highlight(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState State);
    TColor GetHighlightBackgroundColor(bool mRowIsActual, bool mRowIsSelected);
    TColor GetHighlightFontColor(bool mRowIsActual, bool mRowIsSelected);
    void DoGetBtnParams(TField* AField, TColor& ABackground, TSortMarker& ASortMarker, bool AIsDown);
    void GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground, TSortMarker& ASortMarker, bool AIsDown);
    bool GridFocused();
    TCanvas* Canvas();
    TGridDataLink* DataLink();
    int FixedCols();
    int FixedRows();
    int Row();
    bool TitleButtons();
    int TitleOffset();
    bool GreyIfReadOnly();
    bool ReadOnly();
    void InitColors();
    bool IsRowSelected(int ADataRow);
    bool DataRowSelected(int ADataRow);
    // The colours are read again at the next highlight.
    void ResetColors() { fColorsInitialized = false; }
    bool ColorsInitialized() const { return fColorsInitialized; }

   private:
    TZCLDBGrid* fGrid;
    std::unique_ptr<TZvDBGridFontColors> fFontColors;
    std::unique_ptr<TZvDBGridBackgroundColors> fBackgroundColors;
    bool fColorsInitialized = false;
  };

  explicit TZCLDBGrid(TComponent* AOwner);
  ~TZCLDBGrid() override;

  // Options: dgMultiSelect is this grid's MultiSelect, never the base's.
  TDBGridOptions Options() const;
  void SetOptions(TDBGridOptions Value);
  bool MultiSelect() const { return fMultiSelect; }
  virtual void SetMultiSelect(bool Value);
  bool TitleButtons() const { return fTitleButtons; }
  void SetTitleButtons(bool Value);
  int RowsHeight() const { return DefaultRowHeight(); }
  void SetRowsHeight(int Value);
  int SelCount();
  int FixedRowsHeight();
  int GetColWidths(int Index) const { return TZCLCustDBGrid::GetColWidths(Index); }
  int EdgeHorizontal() { return GetEdgeHorizontal(); }
  int EdgeVertical() { return GetEdgeVertical(); }
  bool IgnoreRestoreHighlightColor() const { return fIgnoreRestoreHighlightColor; }
  void SetIgnoreRestoreHighlightColor(bool v) { fIgnoreRestoreHighlightColor = v; }
  bool SuppressIndicatorColumn() const { return fSuppressIndicatorColumn; }
  void SetSuppressIndicatorColumn(bool v) { fSuppressIndicatorColumn = v; }
  bool LastFindingValueInGridSuccessful() const { return fLastFindingValueInGridSuccessful; }
  void SetLastFindingValueInGridSuccessful(bool v) { fLastFindingValueInGridSuccessful = v; }
  TZCLCell* Cell() const { return fCell.get(); }
  TColumn* PressedCol() const { return fPressedCol; }
  void SetPressedCol(TColumn* AColumn) { fPressedCol = AColumn; }
  // The cells of the current row count as highlighted while drawn.
  bool RowHighlight() const { return fRowHighlight; }
  int NumberMessage() const { return fNumberMessage; }

  // Finds the record and keeps it current while the window of visible
  // records is shifted so that it shows at APosition; false without a
  // data set.
  bool Locate(const UnicodeString& AField, const Variant& AValue, int APosition);

  TGetBtnParamsEvent OnGetBtnParams;
  TGetCellPropsEvent OnGetCellProps;
  TGetCellParamsEvent OnGetCellParams;
  TZvNotifyEvent OnTopLeftChanged;

  // Added hooks.
  virtual void GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground, TSortMarker& ASortMarker,
                            bool AIsDown) {}
  virtual TColumn* ColumnAtGridCol(int ACol);
  virtual void DoGetCellParams(TField* AField, TFont* AFont, TColor& ABackground, bool Highlight);
  virtual TZCLCell* CreateCell() { return new TZCLCell(this); }
  // The cell again of the kind CreateCell makes: a derived grid's
  // constructor calls it, since the base's ran before its override.
  void RecreateCell() { fCell.reset(CreateCell()); }
  // DrawCell's work with the sort state of a title (for a grid that
  // decides its sort markers itself).
  void DrawCellWithSortState(int ACol, int ARow, const TRect& ARect, TGridDrawState AState, TZvSortState ASortState) {
    fDrawCellRow = ARow;
    DrawCellContent(ACol, ARow, ARect, AState, ASortState);
  }

  // Overrides of the grid copy.
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  bool CanEditShow() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  TColor GetInternalColor() override;
  int GetEdgeHorizontal() override { return 5; }
  void DrawRowBackground(const TRect& ARect, int ARow, bool AFirst, int AExtra) override;
  bool ShowRowFrame() override { return false; }
  TColor GetRowFrameColor() override;
  TColor GetSelectionColor() override;
  TColor GetThemedCellBorderColor() override;
  TColor GetThemedCellFillColor() override;
  TColor GetThemedFixedCellBorderColor() override;
  TColor GetThemedFixedCellFillColor() override;
  bool HighlightCell(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState State) override;
  bool ActiveRowSelected() override;
  void DrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle, char16_t AGlyph, TColor APenColor,
                     int X) override;
  void AfterDrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle) override;
  // Marked rows show their mark: "$" (3), and "%" (4) on the current row.
  void GetIndicatorKind(int ARow, TRect& ARect, int& AKind) override;
  TColor GetStyledTitleFontColor(TColumn* AColumn) override;
  TColor GetStyledTitleColor(TColumn* AColumn) override;
  int GetMinTitleHeight() override { return 30; }
  int GetMinRowHeight() override { return 25; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void TopLeftChanged() override;
  TDBGridColumns* CreateColumns() override;
  void PaintColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override;
  // The cell's text is written once, in its colours, by PaintColumnCell.
  bool PaintsColumnCellText() const override { return true; }
  TZVclCustomDBGrid* NewGridOfThisKind(TComponent* AOwner) override { return new TZCLDBGrid(AOwner); }

  // The style colour of a name from the application context's style
  // manager; AFallback without one.
  static TColor StyleColor(const UnicodeString& AName, TColor AFallback);

 private:
  // The window-message log while it writes; nullptr otherwise.
  static TZvCustomLog* TraceLog();
  void WheelHandling(TMessage& Message);
  void TracedWndProc(TMessage& Message, TZvCustomLog* ALog);
  template <class F>
  void TracedHandler(const char16_t* AName, TMessage& Message, F ARun);
  bool SortedTitle(TColumn* AColumn);

  bool fTitleButtons = false;
  bool fRowHighlight = true;
  bool fMultiSelect = false;
  TColumn* fPressedCol = nullptr;
  bool fPressed = false;
  int fDrawCellRow = 0;
  bool fLastFindingValueInGridSuccessful = false;
  std::unique_ptr<TZCLCell> fCell;
  int fNumberMessage = 0;
  bool fIgnoreRestoreHighlightColor = false;
  bool fSuppressIndicatorColumn = false;
};

// Writes a window message into a log with the parameters of key and
// character messages masked (typed text may be secret).
void ZvWriteMaskedWndMessage(TZvCustomLog& ALog, const UnicodeString& AText, const TMessage& Message,
                             TZvLogLevel ALevel);

void uZCLDBGridInitialization();
void uZCLDBGridFinalization();
