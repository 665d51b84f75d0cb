// The framework's data-aware grid base over the grid base: one column
// object per grid column bound to a data-set field by name, a data link
// that maps the columns to the fields and forwards every notification of
// the data set, an in-place editor with pick lists, the marked rows as a
// set of bookmarks, the indicator column and the layout rebuilt from the
// columns and the data set. The rules stand in docs/contracts/db-grids.md.
//
// The sources are split by concern: uVclDBGridsColumns.cpp (columns and
// their collection), uVclDBGridsLink.cpp (data link and in-place editor),
// uVclDBGridsBookmarks.cpp, uVclDBGridsWriter.cpp (cell text, shared
// bitmap, indicator images, title text rectangles and sort markers),
// uVclDBGrids.cpp (model, layout, link reactions) and uVclDBGridsPaint.cpp.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "UITypes.h"
#include "DB.h"
#include "iGenericsCollections.h"
#include "uVclGrids.h"

class TZVclCustomDBGrid;
class TDBGridColumns;
class TColumn;
class TBookmarkList;
class TImageCollection;
class TVirtualImageList;
class TBitmap;

inline constexpr const char16_t* STooManyColumns = u"Grid requested to display more than 256 columns";
inline constexpr const char16_t* SListIndexOutOfBounds = u"List index out of bounds (%d)";
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetUnidirectional = u"Operation not allowed on a unidirectional dataset";
// The map's largest number of entries.
inline constexpr int kMaxMapSize = 268435455;
// The deferred-layout message a grid posts to itself.
inline constexpr UINT WM_ZV_DEFERLAYOUT = WM_USER + 100;

[[noreturn]] void RaiseGridError(const UnicodeString& S);

// ---------------------------------------------------------------------------
// Columns

enum TColumnValue {
  cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly, cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont,
  cvImeMode, cvImeName
};
using TColumnValues = TSet<TColumnValue>;
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
enum TDBGridColumnsState { csDefault, csCustomized };
// The input-method modes a column may ask for (kept, applied by nothing
// headless).
enum TImeMode { imDisable, imClose, imOpen, imDontCare };

class TColumnTitle : public TPersistent {
 public:
  explicit TColumnTitle(TColumn* Column);
  ~TColumnTitle() override;
  TColumn* Column() const { return FColumn; }
  void Assign(TPersistent* Source) override;
  virtual void SetCaption(const UnicodeString& Value);
  virtual void RestoreDefaults();

  TAlignment Alignment() const;
  void SetAlignment(TAlignment Value);
  UnicodeString Caption() const;
  TColor Color() const;
  void SetColor(TColor Value);
  TFont& Font();
  void SetFont(const TFont& Value) { FFont.Assign(const_cast<TFont*>(&Value)); }
  TAlignment DefaultAlignment() const { return taLeftJustify; }
  TColor DefaultColor() const;
  TFont& DefaultFont() const;
  UnicodeString DefaultCaption() const;
  void RefreshDefaultFont();
  bool IsFontScaled() const { return FIsFontScaled; }
  void SetFontScaled(bool v) { FIsFontScaled = v; }
  void ScaleFontHeight(int M, int D);
  // Stored tests of the published properties.
  bool IsAlignmentStored() const;
  bool IsCaptionStored() const;
  bool IsColorStored() const;
  bool IsFontStored() const;

 private:
  void FontChanged(TObject*);
  TColumn* FColumn;
  UnicodeString FCaption;
  TFont FFont;
  TColor FColor = clBtnFace;
  TAlignment FAlignment = taLeftJustify;
  bool FIsFontScaled = false;
};

class TColumn : public TCollectionItem {
 public:
  explicit TColumn(TCollection* Collection);
  ~TColumn() override;
  static TCollectionItem* NewItem(TCollection* C) { return new TColumn(C); }

  void Assign(TPersistent* Source) override;
  UnicodeString GetDisplayName() override;
  void SetIndex(int Value) override;
  virtual void SetAlignment(TAlignment Value);
  virtual void SetField(TField* Value);
  virtual void SetImeMode(TImeMode Value);
  virtual void SetImeName(const UnicodeString& Value);
  virtual void SetReadOnly(bool Value);
  virtual void SetWidth(int Value);
  virtual TColumnTitle* CreateTitle() { return new TColumnTitle(this); }
  virtual void RestoreDefaults();
  void DefineProperties(TFiler* Filer) override;

  TZVclCustomDBGrid* Grid() const;
  TColumnValues AssignedValues() const { return FAssignedValues; }
  bool Stored() const { return FStored; }
  void SetStored(bool v) { FStored = v; }
  TField* Field();
  const UnicodeString& FieldName() const { return FFieldName; }
  void SetFieldName(const UnicodeString& Value);
  TAlignment Alignment() const;
  TColor Color() const;
  void SetColor(TColor Value);
  TFont& Font();
  void SetFont(const TFont& Value) { FFont.Assign(const_cast<TFont*>(&Value)); }
  TImeMode ImeMode() const;
  UnicodeString ImeName() const;
  bool ReadOnly() const;
  int Width() const;
  int RealWidth() const;
  TColumnTitle* Title() const { return FTitle.get(); }
  void SetTitle(TColumnTitle* Value) { FTitle->Assign(Value); }
  TStrings* PickList();
  void SetPickList(TStrings* Value);
  bool HasPickList() const { return FPickList && FPickList->Count() > 0; }
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  unsigned DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(unsigned v) { FDropDownRows = v; }
  TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TColumnButtonStyle Value);
  bool Visible() const;
  void SetVisible(bool Value);
  bool Expanded() const;
  void SetExpanded(bool Value);
  bool Expandable() const;
  TColumn* ParentColumn() const;
  int Depth() const;
  bool Showing() const;

  TAlignment DefaultAlignment() const;
  TColor DefaultColor() const;
  TFont& DefaultFont() const;
  TImeMode DefaultImeMode() const;
  UnicodeString DefaultImeName() const;
  bool DefaultReadOnly() const;
  int DefaultWidth() const;
  void RefreshDefaultFont();
  bool IsFontScaled() const { return FIsFontScaled; }
  void SetFontScaled(bool v) { FIsFontScaled = v; }
  // Scales an assigned font's height without counting as an assignment.
  void ScaleFontHeight(int M, int D);
  // The stored width, without the default (the grid scales it).
  int StoredWidth() const { return FWidth; }
  void SetStoredWidth(int v) { FWidth = v; }
  // Stored tests of the published properties.
  bool IsAlignmentStored() const;
  bool IsColorStored() const;
  bool IsFontStored() const { return FAssignedValues.Contains(cvFont); }
  bool IsReadOnlyStored() const;
  bool IsWidthStored() const;
  bool IsImeModeStored() const;
  bool IsImeNameStored() const;
  // The raw flags, as Assign copies them.
  bool RawVisible() const { return FVisible; }
  bool RawExpanded() const { return FExpanded; }
  void Notify(bool AllItems) { Changed(AllItems); }

 protected:
  friend class TColumnTitle;
  friend class TDBGridColumns;
  void FontChanged(TObject*);
  // Copies the source into the font with its change handler detached.
  friend class TZVclCustomDBGrid;
 public:
  static void CopyDetached(TFont& ATarget, const TFont& ASource, TNotifyEventMethod AHandler);

 protected:
  TField* FField = nullptr;
  UnicodeString FFieldName;
  TColor FColor = clWindow;
  int FWidth = 0;
  std::unique_ptr<TColumnTitle> FTitle;
  TFont FFont;
  TImeMode FImeMode = imDontCare;
  UnicodeString FImeName;
  std::unique_ptr<TStringList> FPickList;
  TPopupMenu* FPopupMenu = nullptr;
  unsigned FDropDownRows = 7;
  TColumnButtonStyle FButtonStyle = cbsAuto;
  TAlignment FAlignment = taLeftJustify;
  bool FReadonly = false;
  TColumnValues FAssignedValues;
  bool FVisible = true;
  bool FExpanded = true;
  bool FStored = true;
  bool FIsFontScaled = false;
  bool FInCreate = false;
};

class TDBGridColumns : public TCollection {
 public:
  TDBGridColumns(TZVclCustomDBGrid* Grid, TCollectionItemClass ColumnClass);
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TColumn* Items(int Index) const { return static_cast<TColumn*>(TCollection::Items(Index)); }
  TColumn* operator[](int Index) const { return Items(Index); }
  void SetColumn(int Index, TColumn* Value) { Items(Index)->Assign(Value); }
  // A column that is not stored (a default column).
  TColumn* InternalAdd();
  void LoadFromFile(const UnicodeString& Filename);
  void LoadFromStream(TStream& S);
  void SaveToFile(const UnicodeString& Filename);
  void SaveToStream(TStream& S);
  void RestoreDefaults();
  void RebuildColumns();
  TDBGridColumnsState State() const;
  void SetState(TDBGridColumnsState Value);
  TZVclCustomDBGrid* Grid() const { return FGrid; }

 protected:
  void Update(TCollectionItem* Item) override;
  TPersistent* GetOwner() override;

 private:
  TZVclCustomDBGrid* FGrid;
};

// Carries a column collection through the component streams.
class TColumnsWrapper : public TComponent {
 public:
  explicit TColumnsWrapper(TComponent* AOwner) : TComponent(AOwner) {}
  TDBGridColumns* Columns() const { return FColumns; }
  void SetColumns(TDBGridColumns* Value) { FColumns = Value; }

 private:
  TDBGridColumns* FColumns = nullptr;
};

TBiDiMode GetColumnBiDiMode(TColumn* Column);
// Registers the streamed properties of columns and titles (once; again
// after the class registry was emptied), so that column classes of a layer
// above can register theirs on top.
void ZvEnsureColumnClasses();

// ---------------------------------------------------------------------------
// Data link and in-place editor

class TGridDataLink : public TDataLink {
 public:
  explicit TGridDataLink(TZVclCustomDBGrid* AGrid);
  ~TGridDataLink() override;
  bool AddMapping(const UnicodeString& FieldName);
  void ClearMapping();
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  void Reset();
  TField* Fields(int I) const;
  int GetMappedIndex(int ColIndex) const;
  int FieldCount() const { return FFieldCount; }
  int Capacity() const { return static_cast<int>(FFieldMap.size()); }
  bool SparseMap() const { return FSparseMap; }
  void SetSparseMap(bool v) { FSparseMap = v; }
  TZVclCustomDBGrid* Grid() const { return FGrid; }
  bool DefaultFields() const;
  virtual bool IsAggRow(int Value) { return false; }
  void SetBufferCount(int Value);
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void EditingChanged() override;
  void FocusControl(TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;
  void CallUpdateData() { UpdateData(); }

 protected:
  TZVclCustomDBGrid* FGrid;
  int FFieldCount = 0;
  std::vector<int32_t> FFieldMap;
  bool FModified = false;
  bool FInUpdateData = false;
  bool FSparseMap = false;
};

class TDBLookupListBox;

class TDBGridInplaceEdit : public TZVclInplaceEditList {
 public:
  explicit TDBGridInplaceEdit(TComponent* Owner);
  void RefreshContents() override;
  void DropDown() override;
  void CloseUp(bool Accept) override;
  void DoEditButtonClick() override;
  bool UseDataList() const { return FUseDataList; }
  void SetUseDataList(bool v) { FUseDataList = v; }
  // The lookup list, made on first need; nil before.
  TDBLookupListBox* DataList() const { return FDataList; }
  TZVclCustomDBGrid* DBGrid() const;

 private:
  void DataListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  TDBLookupListBox* FDataList = nullptr;
  bool FUseDataList = false;
  std::unique_ptr<TDataSource> FLookupSource;
};

// ---------------------------------------------------------------------------
// Marked rows

class TBookmarkList;
class TZvBookmarkSet;
struct IZvOwnGetInvalidBookmaks : virtual IInterface {
  static constexpr TGUID IID{0x96653049, 0x167E, 0x490F, {0x91, 0xD0, 0x62, 0xD2, 0xAB, 0x38, 0xA3, 0xF9}};
  virtual IRef<IZvHashSet<TBytes>> GetInvalidBookmarks(TBookmarkList* List) = 0;
};
// How a data set offers the interface (nil when it does not).
using TZvInvalidBookmarksQuery = std::function<IZvOwnGetInvalidBookmaks*(TDataSet*)>;
void ZvSetInvalidBookmarksQuery(TZvInvalidBookmarksQuery AQuery);

class TBookmarkList : public TObject {
 public:
  explicit TBookmarkList(TZVclCustomDBGrid* AGrid);
  ~TBookmarkList() override;
  void Clear();
  void Delete();
  bool Find(const TBytes& Item) { return FList->Contains(Item); }
  bool Contains(const TBytes& AValue) { return FList->Contains(AValue); }
  bool GetSelected(const TBytes& Item) { return FList->Contains(Item); }
  void SetSelected(const TBytes& Item, bool Value);
  bool CurrentRowSelected();
  void SetCurrentRowSelected(bool Value);
  int Count() { return FList->GetCount(); }
  IRef<IZvHashSet<TBytes>> List() const { return FList; }
  const std::vector<TBytes>& ToArray();
  bool FindInArray(const TBytes& Item, int& Index);
  int IndexOfInArray(const TBytes& Item);
  TBytes SomeOne();
  bool Refresh();
  void BeginUpdate() { ++fUpdates; }
  void EndUpdate();
  TZvNotifyEvent OnChange;
  // Called by the grid when its link opens or closes: empties the list.
  void LinkActive(bool Value);
  void AddBookmark(const TBytes& B);
  void RemoveBookmark(const TBytes& B);
  TZVclCustomDBGrid* Grid() const { return FGrid; }

  // The data set's order of two bookmarks; the current row's bookmark.
  int CompareBookmarks(const TBytes& A, const TBytes& B);
  TBytes CurrentRow();

 private:
  TDataSet* DataSet() const;
  void Changed();
  IRef<IZvHashSet<TBytes>> FList;
  // The same set as FList, for the answers the interface does not give
  // (whether an add or a removal changed anything).
  TZvBookmarkSet* FMarks;
  std::vector<TBytes> FTempArray;
  bool FTempValid = false;
  TZVclCustomDBGrid* FGrid;
  bool FLinkActive = false;
  int fUpdates = 0;
};

// ---------------------------------------------------------------------------
// Cell text writer, shared bitmap and indicator images

void UsesBitmap();
void ReleaseBitmap();
// The shared bitmap (nil while no grid uses it).
TBitmap* ZvGridDrawBitmap();
// The device's nearest colour for a colour: image surfaces are ARGB, so
// every colour is itself; a canvas double may answer another (dithered).
using TZvNearestColorFunc = std::function<TColor(TCanvas& ACanvas, TColor AColor)>;
void ZvSetNearestColorFunc(TZvNearestColorFunc AFunc);
void WriteText(TCanvas& ACanvas, TRect ARect, int DX, int DY, const UnicodeString& Text, TAlignment Alignment,
               bool ARightToLeft, int RightLimit);
void KillMessage(HWND Wnd, UINT Msg);

// The indicator images, by name ("DBGARROW", "DBEDIT", "DBINSERT",
// "DBMULTIDOT", "DBMULTIARROW", each with the "_20X" variant): the source
// fills the bitmap of a name and answers whether it has one. The default
// source reads the PNG pictures among the module's raw-data resources.
using TZvIndicatorImageSource = std::function<bool(const UnicodeString& AName, TBitmap& AImage)>;
void ZvSetIndicatorImageSource(TZvIndicatorImageSource ASource);
void InitImageCollection();
TImageCollection* ZvIndicatorImages();
// Counted start and end of the unit: the first start registers the
// indicator pictures as resources of the module, the last end frees the
// collection and takes them back.
void ZvVclDBGridsInit();
void ZvVclDBGridsDone();

// The rectangle of a title text of the text's width with 3-pixel margins,
// keeping 13 pixels free at the right for a sort marker.
TRect CalcTitleTextRect(TCanvas& ACanvas, const TRect& ARect, TGridDrawState AState, const UnicodeString& Text,
                        TAlignment Alignment);

// Draws the 7 x 7 sort markers, transparent on clRed: 0 a square outline
// (sortable, no key), 1 a downward and 2 an upward triangle, 3 nothing
// (not sortable); each kind's bitmap is made once and kept until Reset
// (a change of the style's colours).
class TZvDBGridPainter : public TObject {
 public:
  TZvDBGridPainter();
  ~TZvDBGridPainter() override;
  void DrawSortMarker(int AKind, const TRect& ARect, TCanvas& ACanvas);
  // Drops the kept bitmaps: the next drawing reads the colours again.
  void Reset();
  // How many marker bitmaps were made (each kind once).
  int BitmapsMade() const { return fMade; }
  // The colours: the style's font colour for the outline, the sort colour
  // for the triangles (bound to the style colour "acl_SortingColumnTitleFont").
  static std::function<TColor()> OutlineColor;
  static std::function<TColor()> SortColor;

 private:
  std::unique_ptr<TBitmap> fCache[4];
  int fMade = 0;
};

// ---------------------------------------------------------------------------
// The data-aware grid

enum TDBGridOption {
  dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
  dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect, dgTitleClick,
  dgTitleHotTrack, dgDisableColumnEditing, dgDisableSorting
};
using TDBGridOptions = TSet<TDBGridOption>;
// The default options (with dgAlwaysShowEditor under a Korean locale).
TDBGridOptions DefaultDBGridOptions();
// The process locale's primary language identifier (18: Korean; 0 for
// any other), read at first use; tests set it.
int& ZvGridPrimaryLanguage();

// How the grid is dragged: a docked grid (the nested-data pop-ups) is
// dragged into and out of dock sites.
enum TDragKind { dkDrag, dkDock };

using TDrawDataCellEvent = TZvEvent<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent =
    TZvEvent<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;
using TDBGridClickEvent = TZvEvent<void(TColumn* Column)>;
using TMouseWheelUpDownEvent = TZvEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// The delete confirmations.
inline constexpr const char16_t* SDeleteRecordQuestion = u"Delete record?";
inline constexpr const char16_t* SDeleteMultipleRecordsQuestion = u"Delete all selected records?";
// The question's caption is the user's: the framework's confirmations are
// all captioned so.
inline constexpr const char16_t* SDeleteQuestionCaption = u"Potvrzení";

class TZVclCustomDBGrid : public TZVclCustomGrid {
 public:
  explicit TZVclCustomDBGrid(TComponent* AOwner);
  ~TZVclCustomDBGrid() override;

  // Public properties and operations.
  TField* Fields(int FieldIndex) const { return FDataLink->Fields(FieldIndex); }
  int FieldCount() const { return FDataLink->FieldCount(); }
  TField* SelectedField();
  void SetSelectedField(TField* Value);
  int SelectedIndex() { return RawToDataColumn(Col()); }
  void SetSelectedIndex(int Value) { MoveCol(DataToRawColumn(Value), 0); }
  TDataSource* DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }
  void SetDataSource(TDataSource* Value);
  int VerticalRowPadding() const { return FVerticalRowPadding; }
  void SetVerticalRowPadding(int Value);
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions Value);
  TFont& TitleFont() { return FTitleFont; }
  void SetTitleFont(const TFont& Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool DefaultDrawing() const { return FDrawDefault; }
  void SetDefaultDrawing(bool v) { FDrawDefault = v; }
  TDBGridColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDBGridColumns* Value) { FColumns->Assign(Value); }
  TBookmarkList* SelectedRows() const { return FBookmarks.get(); }
  TGridDataLink* DataLink() const { return FDataLink.get(); }
  TVirtualImageList* Indicators() const { return FIndicators.get(); }
  int IndicatorWidth() const { return FIndicatorWidth; }
  int TitleOffset() const { return FTitleOffset; }
  int IndicatorOffset() const { return FIndicatorOffset; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  // A change tells the grid (CM_BIDIMODECHANGED).
  void SetBiDiMode(TBiDiMode Value);
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind v) { FDragKind = v; }
  // Floating: the form class the grid floats in, the float itself (a
  // top-level form at the screen rectangle that parents the grid) and the
  // form it floats in (nil while it does not).
  std::function<TCustomForm*()> FloatingDockSiteClass;
  void ManualFloat(const TRect& AScreenRect);
  TCustomForm* HostDockSite() const { return FFloatHost.get(); }
  // A floating sub-grid of the column's nested data set below the current
  // cell (X and Y, when not INT_MIN, place its top-left on the screen);
  // shown again and focused when one shows that data set already.
  virtual void ShowPopupEditor(TColumn* Column, int X, int Y);
  bool UseRightToLeftAlignment() const { return FBiDiMode != bdLeftToRight; }
  TImeMode ImeMode() const { return FImeMode; }
  const UnicodeString& ImeName() const { return FImeName; }
  void SetImeMode(TImeMode v) { FImeMode = v; }
  void SetImeName(const UnicodeString& v) { FImeName = v; }
  // The input-method settings of the selected column (its own when it
  // stores them, else those the grid had when the focus came), handed to
  // the editor; UpdateIme applies them to the window.
  void SetIme();
  void UpdateIme();
  bool NeedRestoreImeName() const { return FNeedRestoreImeName; }
  bool UpdateFields() const { return FUpdateFields; }
  void SetUpdateFields(bool v) { FUpdateFields = v; }
  bool LayoutFromDataset() const { return FLayoutFromDataset; }
  void SetLayoutFromDataset(bool v) { FLayoutFromDataset = v; }
  bool AcquireFocusFlag() const { return FAcquireFocus; }
  void SetAcquireFocusFlag(bool v) { FAcquireFocus = v; }
  // The design state (no designer: tests set it).
  bool Designing() const { return FDesigning; }
  void SetDesigning(bool v) { FDesigning = v; }
  int UpdateLock() const { return FUpdateLock; }
  int LayoutLock() const { return FLayoutLock; }
  int SelRow() const { return FSelRow; }
  const TGridRect& SelectionOnKillFocus() const { return fSelectionOnKillFocus; }
  // How many layouts ran (for tests and measurements).
  int InternalLayoutCount() const { return FInternalLayouts; }
  // The pixels per inch the grid is scaled to (96 at first).
  int CurrentPPI() const { return FCurrentPPI; }
  // A system metric at the grid's scale.
  int ScaledMetric(int AIndex) const;

  TZvNotifyEvent OnColEnter, OnColExit, OnEditButtonClick;
  TDrawDataCellEvent OnDrawDataCell;
  TDrawColumnCellEvent OnDrawColumnCell;
  TMovedEvent OnColumnMoved;
  TDBGridClickEvent OnCellClick, OnTitleClick;
  TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;

  void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
  void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
  // The data link's own handling of an action.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  bool ValidFieldIndex(int FieldIndex) const { return FDataLink->GetMappedIndex(FieldIndex) >= 0; }
  bool GetIsColumnFixed(int AColumnIndex) { return DataToRawColumn(AColumnIndex) < FixedCols(); }

  // Brackets and layout.
  void BeginUpdate() { ++FUpdateLock; }
  void EndUpdate() {
    if (FUpdateLock > 0) --FUpdateLock;
  }
  void BeginLayout();
  void EndLayout();
  void CancelLayout();
  bool AcquireLayoutLock();
  void DeferLayout();
  void InternalLayout();
  int RawToDataColumn(int ACol) const { return ACol - FIndicatorOffset; }
  int DataToRawColumn(int ACol) const { return ACol + FIndicatorOffset; }
  TColumn* ColumnAtDepth(TColumn* Col, int ADepth);
  void MoveCol(int RawCol, int Direction);
  bool AcquireFocus();
  void DataChanged();
  void EditingChanged();
  void RecordChanged(TField* Field);
  void UpdateActive();
  void UpdateData();
  void UpdateRowCount();
  bool CanEditModifyField(TField* Field);

  // Hooks, in their order.
  virtual TAlignment ColumnAlignment(int DataCol);
  virtual void DrawStyleCellText(TCanvas& ACanvas, const TRect& ARect, const UnicodeString& AText, bool AIsTitle,
                                 uint32_t AFormat);
  virtual UnicodeString GetCellText(int ARow, int ADataCol);
  virtual void DefineFieldMap();
  virtual UnicodeString GetFieldDisplayText(TField* AField);
  virtual bool HighlightCell(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState AState);
  virtual void LayoutChanged();
  virtual void LinkActive(bool Value);
  virtual void Scroll(int Distance);
  virtual void SetColumnAttributes();
  // The vertical bar: the record number over sequenced data sets, five
  // positions (top, near the top, middle, near the end, end) otherwise.
  virtual void UpdateScrollBar();
  virtual int GetFixedColCount() { return FIndicatorOffset; }
  virtual bool ActiveRowSelected() { return false; }
  virtual bool DataRowSelected(int DataRow);
  virtual void GetIndicatorKind(int ARow, TRect& ARect, int& AKind) {}
  virtual void DrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle, char16_t AGlyph, TColor APenColor,
                             int X);
  virtual void AfterDrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle) {}
  virtual bool SuppressEditorRefresh() { return false; }
  virtual TColor GetStyledTitleFontColor(TColumn* AColumn) { return clNone; }
  virtual TColor GetStyledTitleColor(TColumn* AColumn) { return clBtnFace; }
  virtual int GetMinTitleHeight() { return 0; }
  virtual int GetMinRowHeight() { return DefaultRowHeight(); }

  // Overridable without slots.
  virtual void CellClick(TColumn* Column) { OnCellClick(Column); }
  virtual void TitleClick(TColumn* Column) {
    if (FOptions.Contains(dgTitleClick)) OnTitleClick(Column);
  }
  virtual void ColEnter() {
    UpdateIme();
    OnColEnter(this);
  }
  virtual void ColExit() { OnColExit(this); }
  // The handler, else the nested data set's pop-up.
  virtual void EditButtonClick();
  // A new grid of this grid's kind, owned by AOwner (the pop-ups).
  virtual TZVclCustomDBGrid* NewGridOfThisKind(TComponent* AOwner);
  virtual TDBGridColumns* CreateColumns() { return new TDBGridColumns(this, &TColumn::NewItem); }
  virtual TGridDataLink* CreateDataLink() { return new TGridDataLink(this); }
  virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    OnDrawDataCell(this, Rect, Field, State);
  }
  virtual void PaintColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {}
  // True when PaintColumnCell writes the data cell's default text itself:
  // the cell painter then leaves the text to it (writing it first would
  // only be painted over).
  virtual bool PaintsColumnCellText() const { return false; }
  virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);

  // Painting helpers.
  void CalcTitleRect(TColumn* Column, int ARow, TColumn*& MasterCol, TRect& Result);
  TRect TitleTextRect(int DataCol, const TRect& ARect, TGridDrawState AState);
  bool UseRightToLeftAlignmentForField(TField* AField, TAlignment Alignment);
  UnicodeString FieldDisplayText(TField* AField);
  void InvalidateTitles();
  // Whether the client point is on the expand button of an expandable
  // column's title; MasterCol is the column whose title it is.
  bool PtInExpandButton(int X, int Y, TColumn*& MasterCol);
  void InvalidateMarkedRows();

  // Overrides of the grid base.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void Dispatch(TMessage& Message) override;
  void ChangeScale(int M, int D) override;
  int CharCountToColWidth(int ATextLength, const UnicodeString& ACaption, TObject* AColumnObj) override;
  TZVclInplaceEdit* CreateInplaceEditor() override;
  TGridRect CoordToGridRect(TGridCoord ACoord) override;
  void DrawCellContent(int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                       TZvSortState ASortState) override;
  void PaintCellBackground(const TRect& ARect, TColor AColor, TGridDrawState AState, int ACol, int ARow,
                           TZvSortState ASortState) override;
  void PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) override;
  TColor GetInternalColor() override;
  void FocusChanged(bool AFocused) override;
  void TopLeftChanged() override;
  void ColWidthsChanged() override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  UnicodeString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const UnicodeString& Value) override;
  TEditStyle GetEditStyle(int ACol, int ARow) override;
  bool CanEditModify() override;
  // The editor opens only outside a layout bracket; it takes the keys the
  // field accepts, the field's edit mask and, for text fields, its size.
  bool CanEditShow() override;
  bool CanEditAcceptKey(char16_t Key) override;
  UnicodeString GetEditMask(int ACol, int ARow) override;
  int GetEditLimit() override;
  // Keys, the mouse and the wheel move records and mark rows.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void ComputeSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                          TGridDrawInfo& FixedInfo) override;
  // A Shift selection of rows is running.
  bool Selecting() const { return FSelecting; }
  void ScrollInDirection(int Flags) override;
  // A right-button release (its context menu) over a column with its own
  // popup menu shows that menu in place of the grid's; the answer is
  // whether it did. Client coordinates.
  bool PopupColumnMenu(int X, int Y);
  // Object view drags a spanned title's column with its sub-columns, among
  // the columns of the same parent.
  bool BeginColumnDrag(int& Origin, int& Destination, TPoint MousePt) override;
  bool CheckColumnDrag(int& Origin, int& Destination, TPoint MousePt) override;
  bool EndColumnDrag(int& Origin, int& Destination, TPoint MousePt) override;
  TColumn* DragCol() const { return FDragCol; }
  bool OldScrollBarVisible() const { return FOldScrollBarVisible; }

 protected:
  void CreateWnd() override;
  void DrawTitleCell(int ACol, int ARow, TColumn* Column, TGridDrawState& AState,
                     TZvSortState ASortState = TZvSortState{sstZvNone});
  void CheckForPassthroughs();
  void ResetColumnFieldBindings();
  void MeasureTitleHeights();
  bool ReadOnlyField(TField* Field);
  void TitleFontChanged(TObject*);
  void DeferredLayoutMessage();
  void PostDeferredLayout();
  // The columns are the data set's own and stand for nothing designed.
  bool DefaultLayoutOnly();
  // Frees the docked pop-up sub-grids this grid owns, last first.
  void FreeDockedPopups();
  // The row moves of the keys (their marking with Shift and Ctrl).
  void ClearSelection();
  void DoSelection(bool Select, int Direction, TShiftState Shift);
  void NextRow(bool Select, TShiftState Shift);
  void PriorRow(bool Select, TShiftState Shift);
  void Tab(bool GoForward);
  bool DeletePrompt();
  bool EmptyInsert();
  void WMVScroll(TMessage& Message);
  bool FieldIsMapped(TField* F) const;
  // Moves the pixels of the data rows by one window scroll.
  virtual void ScrollDataBand(int DY, const TRect& ABand);

  std::unique_ptr<TVirtualImageList> FIndicators;
  TFont FTitleFont;
  bool FReadOnly = false;
  bool FIsESCKey = false;
  bool FLayoutFromDataset = false;
  TDBGridOptions FOptions;
  int FTitleOffset = 1, FIndicatorOffset = 1;
  int FIndicatorWidth = 17;
  int FUpdateLock = 0, FLayoutLock = 0;
  bool FInColExit = false;
  bool FDrawDefault = true;
  bool FSelfChangingTitleFont = false;
  int FSelRow = 0;
  std::unique_ptr<TGridDataLink> FDataLink;
  UnicodeString FEditText;
  std::unique_ptr<TDBGridColumns> FColumns;
  std::vector<TColumn*> FVisibleColumns;
  std::unique_ptr<TBookmarkList> FBookmarks;
  TBytes FSelectionAnchor;
  bool FSelecting = false;
  bool FOldScrollBarVisible = false;
  TColumn* FDragCol = nullptr;
  uint64_t FLastScrollTime = 0;
  int FVerticalRowPadding = 7;
  bool FUpdateFields = true;
  bool FAcquireFocus = true;
  TGridRect fSelectionOnKillFocus{0, 0, -1, -1};
  TBiDiMode FBiDiMode = bdLeftToRight;
  TImeMode FImeMode = imDontCare;
  UnicodeString FImeName;
  bool FDesigning = false;
  bool FDestroying = false;
  TDragKind FDragKind = dkDrag;
  std::unique_ptr<TCustomForm> FFloatHost;
  // The input-method settings the window was made with (restored when the
  // focus leaves a column with its own).
  UnicodeString FOriginalImeName;
  TImeMode FOriginalImeMode = imDontCare;
  uintptr_t FOriginalKbLayout = 0;
  bool FNeedRestoreImeName = false;
  // The focus messages: the settings taken when the focus comes from
  // outside the grid, the layout restored when it leaves for another
  // control.
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  bool FromOwnEditor(WPARAM AWnd) const;
  int FInternalLayouts = 0;
  int FCurrentPPI = 96;
};

class TZVclDBGrid : public TZVclCustomDBGrid {
 public:
  using TZVclCustomDBGrid::TZVclCustomDBGrid;
};
