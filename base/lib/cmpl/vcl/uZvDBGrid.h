// The framework's data grid: the component grid that knows the framework's
// data sets, object space, application context, profiler and evaluator;
// its columns own computed-column extenders; a linked info panel shows the
// total, current and marked rows; a columns manager keeps the layouts per
// grid identification. Its columns, column collection and data link stand
// here too.
#pragma once

#include <memory>

#include "aClasses.h"
#include "iCmplZelvo.h"
#include "iProfiler.h"
#include "iZRLObjects.h"
#include "iZvGridComponents.h"
#include "uZCLDBGrid.h"
#include "uZvPopupMenu.h"

class TZvInfoGridPanel;
class TZvAutoConfirmationMaster;
class TZvQREvaluator;
class TZvDBGrid;
class TZvColumn;
struct IZRLDataSetSort;
enum TZRLDatasetSorting : uint8_t;
class TZvDataDataSet;
struct IZvContext;
struct IZvNavigatorGrid;

enum TZvDBGridOption { ngoAllowDelete };
using TZvDBGridOptions = TSet<TZvDBGridOption>;

using TZvDbGridAfterSelectionChangedEvent = TZvEvent<void(TObject* Sender, TStrings* List)>;
using TZvOnAcceptKeyEvent = TZvEvent<void(uint16_t Key, TShiftState Shift, bool& AResult)>;
using TDBGridOnCanVisibleColumnEvent = std::function<bool(TColumn* Column)>;
using TZvOnShowCellHint = TZvEvent<void(UnicodeString& ACellHintText, int X, int Y)>;
using TZvGetAdditionalFieldsForFindDialog = TZvEvent<void(TObject* Sender, UnicodeString& AFieldNames)>;

// The framework's message that clicks a column's title (WParam: the column).
inline constexpr UINT WM_ZV_TITLECLICK = 0x443B;

inline constexpr const char16_t* SZvMarkingRecordsCaption = u"Označování záznamů";
inline constexpr const char16_t* SZvMarkingRecordsText = u"Označování záznamů v gridu";
inline constexpr const char16_t* SZvMarkingRecordsCount = u"Označování záznamů v gridu: %s";
inline constexpr const char16_t* SZvNotOnPagingDataSet = u"Method %0:s is not supported on PagingDataSet";
inline constexpr const char16_t* SZvDataItemNotOnPagingDataSet = u"GetSelectedDataItem not implemented on PagingDataSet";

// How a walk over the rows marks them.
enum TZvHowSelect { hsAll, hsInverse };

class TZvDataItem;
struct IZvDataItemList;

inline constexpr const char16_t* SZvSequencedNeedsDataSet =
    u"Checking if dataset is sequenced requires DataSource and DataSource.DataSet to be assigned.";

// ---------------------------------------------------------------------------
// Column extender: the definition of a computed or conditionally formatted
// column, streamed as the column's "ColExtender". It has no cache yet, so
// clearing one does nothing.

class TZvColExtender : public TPersistent, public virtual IZvColExtender, public virtual IZvColExtenderExt {
 public:
  explicit TZvColExtender(IZvColumnToColExtenderConnector* AColumn);
  ~TZvColExtender() override;
  // Owned by its column: interface references never free it.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Assign(TPersistent* Source) override;

  UnicodeString GetProperDBMeaning() override;
  TZvEvalDisplayResult GetDisplayValue(TDataSet* ADataset) override;
  TZvEvalDisplayResult Evaluate(const UnicodeString& AExpression, const int ASubKey, TDataSet* ADataset) override;
  void Draw(TRect ARect, TGridDrawState AState) override {}
  UnicodeString GetDisplayValueAsString(TDataSet* ADataset) override { return u""; }
  void ClearCache() override {}
  void ClearCacheOnCurrentRow() override {}
  TPersistent* GetInstance() override { return this; }

#define ZV_COLEXT_PLAIN(T, N)                            \
  T Get##N() override { return f##N; }                   \
  void Set##N(const T& AValue) override { f##N = AValue; }
  ZV_COLEXT_PLAIN(TZvUserDefColType, ColumnType)
  ZV_COLEXT_PLAIN(TZvUserDefColDisplayType, DisplayType)
  ZV_COLEXT_PLAIN(UnicodeString, FieldName)
  ZV_COLEXT_PLAIN(UnicodeString, DisplayLinkedField)
  ZV_COLEXT_PLAIN(UnicodeString, DisplayMask)
  ZV_COLEXT_PLAIN(UnicodeString, ColumnID)
  ZV_COLEXT_PLAIN(bool, IsSystem)
  ZV_COLEXT_PLAIN(bool, IsDesign)
  ZV_COLEXT_PLAIN(bool, ConditionalFormat)
  ZV_COLEXT_PLAIN(UnicodeString, Condition)
  ZV_COLEXT_PLAIN(bool, IsCondForeColor)
  ZV_COLEXT_PLAIN(int, CondForeColor)
  ZV_COLEXT_PLAIN(bool, IsCondBackColor)
  ZV_COLEXT_PLAIN(int, CondBackColor)
  ZV_COLEXT_PLAIN(UnicodeString, ExpressionBackColor)
  ZV_COLEXT_PLAIN(bool, BackFillRectangle)
  ZV_COLEXT_PLAIN(bool, CondBold)
  ZV_COLEXT_PLAIN(bool, CondItalic)
  ZV_COLEXT_PLAIN(bool, IsForeColor)
  ZV_COLEXT_PLAIN(int, ForeColor)
  ZV_COLEXT_PLAIN(bool, IsBackColor)
  ZV_COLEXT_PLAIN(int, BackColor)
  ZV_COLEXT_PLAIN(bool, Bold)
  ZV_COLEXT_PLAIN(bool, Italic)
  ZV_COLEXT_PLAIN(bool, DisplayPercent)
  ZV_COLEXT_PLAIN(bool, IsOver100Color)
  ZV_COLEXT_PLAIN(int, Over100Color)
  ZV_COLEXT_PLAIN(UnicodeString, BusinessObjectCLSID)
#undef ZV_COLEXT_PLAIN
  UnicodeString GetExpression() override { return fExpression; }
  // A changed expression forgets the enumeration texts read for it.
  void SetExpression(const UnicodeString& AValue) override;
  bool GetActive() override { return fActive; }
  // Activating makes the column a user-defined one: the column's own field
  // name goes, and a column defined in the designer gets its identifier.
  void SetActive(const bool& AValue) override;
  bool ActiveOnSystem() const { return fActiveOnSystem; }
  // Taken only while the extender is not active.
  void SetActiveOnSystem(bool AValue);

  IRef<IZvColumnToColExtenderConnector> GetColumn() override { return IRef<IZvColumnToColExtenderConnector>(fColumn); }
  void SetColumn(const IRef<IZvColumnToColExtenderConnector>& AValue) override { fColumn = AValue.get(); }
  void SetColumnConnector(IZvColumnToColExtenderConnector* AColumn) { fColumn = AColumn; }

 private:
  IZvColumnToColExtenderConnector* fColumn;
  std::unique_ptr<TStringList> fHiddenList;
  int fHiddenState = 0;
  int fHiddenStartValue = 1;
  bool fActive = false, fActiveOnSystem = false, fIsSystem = false, fIsDesign = false;
  UnicodeString fColumnID;
  TZvUserDefColType fColumnType = udtLinked;
  TZvUserDefColDisplayType fDisplayType = uddtDefault;
  UnicodeString fFieldName, fExpression, fDisplayLinkedField;
  bool fConditionalFormat = false;
  UnicodeString fCondition;
  bool fIsCondForeColor = false;
  int fCondForeColor = 0;
  bool fIsCondBackColor = false;
  int fCondBackColor = 0;
  UnicodeString fExpressionBackColor;
  bool fBackFillRectangle = false, fCondBold = false, fCondItalic = false;
  bool fIsForeColor = false;
  int fForeColor = 0;
  bool fIsBackColor = false;
  int fBackColor = 0;
  bool fBold = false, fItalic = false;
  UnicodeString fDisplayMask;
  bool fDisplayPercent = false;
  bool fIsOver100Color = false;
  int fOver100Color = 0;
  UnicodeString fBusinessObjectCLSID;
};

// ---------------------------------------------------------------------------
// Columns, collection and data link

// The extender comes before the platform column, whose construction
// already lays the grid out (and so asks the columns' extenders).
struct TZvColumnExtenderHolder {
  TZvColumnExtenderHolder() : fColExtender(std::make_unique<TZvColExtender>(nullptr)) {}
  std::unique_ptr<TZvColExtender> fColExtender;
};

class TZvColumn : private TZvColumnExtenderHolder,
                  public TColumn,
                  public virtual IZvColumnToColExtenderConnector,
                  public virtual IZvGridColumn {
 public:
  explicit TZvColumn(TCollection* Collection);
  ~TZvColumn() override;
  static TCollectionItem* NewItem(TCollection* C) { return new TZvColumn(C); }
  // Owned by the collection: interface references never free a column.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // A framework column also brings its extender's definition.
  void Assign(TPersistent* Source) override;

  TZvColExtender* ColExtender() const { return fColExtender.get(); }
  // Copies into the owned extender; the extender object stays.
  void SetColExtender(TZvColExtender* AValue) { fColExtender->Assign(AValue); }
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& AValue) { fHint = AValue; }
  // The extender's IsSystem while it is active; a plain column is a
  // system column.
  bool IsSystem() { return fColExtender->GetActive() ? fColExtender->GetIsSystem() : true; }
  bool IsFixed();

  // IZvColumnToColExtenderConnector
  IRef<IZvGridToColumnConnector> GetGrid() override;
  UnicodeString GetFieldName() override { return FieldName(); }
  void SetFieldName(const UnicodeString& AValue) override { TColumn::SetFieldName(AValue); }
  TAlignment GetAlignment() override { return Alignment(); }
  void SetAlignment(TAlignment Value) override { TColumn::SetAlignment(Value); }
  int GetIndex() override { return Index(); }
  void SetIndex(int Value) override { TColumn::SetIndex(Value); }
  TColumn* GetInstance() override { return this; }

  // IZvGridColumn
  // The extender's source name while active, else the field name.
  UnicodeString CookFieldName() override;
  // Stable across layouts: the extender's ColumnID while active, else the
  // field name, else "^" and the title caption with each "=" as "^".
  UnicodeString GetIdentificator() override;
  bool GetVisible() override { return Visible(); }
  int GetRealWidth() override;
  UnicodeString GetCaption() override;
  bool GetIsFixed() override { return IsFixed(); }
  bool GetColExtActive() override { return fColExtender->GetActive(); }
  bool GetColExtActiveOnSystem() override { return fColExtender->ActiveOnSystem(); }
  bool GetColExtIsSystem() override { return fColExtender->GetIsSystem(); }
  bool GetColExtIsDesign() override { return fColExtender->GetIsDesign(); }
  TZvUserDefColType GetColExtColumnType() override { return fColExtender->GetColumnType(); }
  TZvUserDefColDisplayType GetColExtDisplayType() override { return fColExtender->GetDisplayType(); }
  UnicodeString GetColExtFieldName() override { return fColExtender->GetFieldName(); }
  UnicodeString GetColExtExpression() override { return fColExtender->GetExpression(); }
  UnicodeString GetColExtDisplayLinkedField() override { return fColExtender->GetDisplayLinkedField(); }
  bool GetColExtConditionalFormat() override { return fColExtender->GetConditionalFormat(); }
  UnicodeString GetColExtCondition() override { return fColExtender->GetCondition(); }
  bool GetColExtIsCondForeColor() override { return fColExtender->GetIsCondForeColor(); }
  int GetColExtCondForeColor() override { return fColExtender->GetCondForeColor(); }
  bool GetColExtIsCondBackColor() override { return fColExtender->GetIsCondBackColor(); }
  int GetColExtCondBackColor() override { return fColExtender->GetCondBackColor(); }
  UnicodeString GetColExtExpressionBackColor() override { return fColExtender->GetExpressionBackColor(); }
  bool GetColExtBackFillRectangle() override { return fColExtender->GetBackFillRectangle(); }
  bool GetColExtCondBold() override { return fColExtender->GetCondBold(); }
  bool GetColExtCondItalic() override { return fColExtender->GetCondItalic(); }
  bool GetColExtIsForeColor() override { return fColExtender->GetIsForeColor(); }
  int GetColExtForeColor() override { return fColExtender->GetForeColor(); }
  bool GetColExtIsBackColor() override { return fColExtender->GetIsBackColor(); }
  int GetColExtBackColor() override { return fColExtender->GetBackColor(); }
  bool GetColExtBold() override { return fColExtender->GetBold(); }
  bool GetColExtItalic() override { return fColExtender->GetItalic(); }
  UnicodeString GetColExtDisplayMask() override { return fColExtender->GetDisplayMask(); }
  bool GetColExtDisplayPercent() override { return fColExtender->GetDisplayPercent(); }
  bool GetColExtIsOver100Color() override { return fColExtender->GetIsOver100Color(); }
  int GetColExtOver100Color() override { return fColExtender->GetOver100Color(); }
  UnicodeString GetColExtBusinessObjectCLSID() override { return fColExtender->GetBusinessObjectCLSID(); }

 private:
  UnicodeString fHint;
};

class TZvDBGridColumns : public TZCLDBGridColumns {
 public:
  using TZCLDBGridColumns::TZCLDBGridColumns;
  TZvColumn* Items(int Index) const { return static_cast<TZvColumn*>(TZCLDBGridColumns::Items(Index)); }
  TZvColumn* GetColumn(int Index) const { return Items(Index); }
  void SetColumn(int Index, TColumn* Value) { Items(Index)->Assign(Value); }
  // The first column by index whose identifier is exactly that; nil.
  TZvColumn* GetColumnByIdentificator(const UnicodeString& AIdentificator) const;
  void ClearCacheOnColumns();
  void ClearCacheOnCurrentRow();
};

class TZvDBGridDataLink : public TGridDataLink {
 public:
  using TGridDataLink::TGridDataLink;
  bool GetModified() const { return IsModified(); }
  // A change of the data drops marks of rows the data set no longer has,
  // without reporting the drop as a change of the selection.
  void DataSetChanged() override;
  // The computed values of a row posted or cancelled are evaluated anew.
  void EditingChanged() override;
  // Only while the editor holds a change.
  void FocusControl(TField** Field) override;
};

// ---------------------------------------------------------------------------
// The grid

class TZvDBGrid : public TZCLDBGrid,
                  public virtual IZvAppContext2,
                  public virtual IZvAppContext,
                  public virtual IZvGridToColumnConnector,
                  public virtual IZvGrid {
 public:
  explicit TZvDBGrid(TComponent* AOwner);
  ~TZvDBGrid() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // Data set kinds.
  bool IsDataSetDriven();
  bool IsDataDataSetDrivenForMark() { return IsDataSetDriven(); }
  bool IsDataDataSetDriven();
  // Whether the data set's order of rows can be walked by record number:
  // its own answer, else not while it pages or filters by a handler.
  bool IsDataSetSequenced();

  // Context, object space, evaluator and its report channel.
  IRef<IZvObjectSpace> GetObjectSpace() override;
  IRef<IZvApplicationContext> GetAppContext() override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  // A field-list evaluator over a memory data set, else an object
  // evaluator; made once.
  TZvQREvaluator* GetEvaluator() override;
  void CreateChannel() override;
  void DropChannel();

  // Columns.
  TZvDBGridColumns* ZvColumns() const { return static_cast<TZvDBGridColumns*>(Columns()); }
  void SetColumns(TDBGridColumns* Value) { Columns()->Assign(Value); }
  TColumn* GetColumnByFieldName(const UnicodeString& AFieldName);
  bool CanVisibleColumn(TColumn* AColumn) { return OnCanVisibleColumn ? OnCanVisibleColumn(AColumn) : true; }
  TRect GridCellRect(int ACol, int ARow) { return CellRect(ACol, ARow); }
  // A dummy while designed; at run time the service's manager once an
  // object space is there, a dummy before (replaced later).
  virtual IRef<IZvGridManager> GetColumnsMgr();
  void DisableCheckColumnsDefinition() { ++fDisableCheckColumnsDefinitionCounter; }
  void EnableCheckColumnsDefinition();

  // Identification.
  // The braced text (38 characters) and the packed text (26).
  UnicodeString GridID();
  UnicodeString GridIDPacked();
  const TZvGridIdentification& GetGridIdentification() const { return fGridIdentification; }
  // Only another GridID is taken; it resets the layouts.
  void SetGridIdentification(const TZvGridIdentification& AValue);
  bool ColDefsAreSiteIndependent() const { return fColDefsAreSiteIndependent; }
  void SetColDefsAreSiteIndependent(bool AValue);

  // Info panel and marking button.
  TZvInfoGridPanel* InfoGridPanel() const { return fInfoGridPanel; }
  void SetInfoGridPanel(TZvInfoGridPanel* Value);
  void RefreshInfoGridPanel();
  void SetMultiSelect(bool Value) override;
  const UnicodeString& MultiSelectButtonCaption() const { return fMultiSelectButtonCaption; }
  void SetMultiSelectButtonCaption(const UnicodeString& Value);
  const UnicodeString& MultiSelectButtonHint() const { return fMultiSelectButtonHint; }
  void SetMultiSelectButtonHint(const UnicodeString& Value);
  void SetSuppressSelectedCountRefresh(bool v) { fSuppressSelectedCountRefresh = v; }

  // Painting switches: nested; painting stops for good once the server
  // connection is lost.
  void DisablePaint() { ++fPaintCounter; }
  void EnablePaint();
  bool PaintDisabled() const { return fPaintCounter > 0; }
  bool DisconnectedFromAppServer() const { return fDisconnectedFromAppServer; }
  void Invalidate() override;
  void Paint() override;

  bool GetScrollBarVerticalIsVisible();

  // Marking. The answers are the marked count afterwards. Row IDs are
  // used only over a framework data set; an empty list means every row.
  int SelectRows(const UnicodeString& ARows);
  int SelectRows(TStrings* ARows);
  void SelectAll();
  // Every mark goes; answers the count that remains (0) over a framework
  // data set, else the number removed.
  int UnselectAll();
  void InvertSelectedRows();
  int SelectRowsInCommonDataSet(TZvHowSelect AHow, TStrings* AList);
  // The item and the ID of a marked row's bookmark; nil (empty) for a
  // bookmark the data set no longer holds or of another data set kind.
  TZvDataItem* DataItem(const TBytes& ABookmark);
  UnicodeString GetID(const TBytes& ABookmark);
  bool CheckSelectedRows() { return SelectedRows()->Count() > 0; }
  // Handing the marks out (over a framework data set; AUseRowSelect: with
  // no marks, the current row instead). The item forms check first that
  // the data set does not page.
  void FillListFromCurrentRow(const IRef<IZvDataItemList>& AList);
  void FillListFromCurrentRow(TStrings* AList);
  // In the marks' own order.
  void FillListFromSelectedRows(const IRef<IZvDataItemList>& AList, bool AUseRowSelect);
  void FillListFromSelectedRows(TStrings* AList, bool AUseRowSelect);
  // In data order: the collection is walked until every mark was met or
  // the collection ends (so stale marks end the walk at its end); with no
  // marks the current item.
  void FillSortedListFromSelectedRows(const IRef<IZvDataItemList>& AList);
  void FillSortedListFromSelectedRows(TStrings* AList);
  // The IDs of FillListFromSelectedRows joined by ";", no trailing ";".
  void FillStringFromSelectedRows(UnicodeString& AString, bool AUseRowSelect);
  void FillStringsFromSelectedRows(TStrings* AList) { FillListFromSelectedRows(AList, true); }
  // To the next (previous) marked row in data order; false (staying)
  // when there is none.
  bool GotoNextBookmark();
  bool GotoPrevBookmark();

  // Selection bracket: changes inside are reported once at its end.
  void BeginSelectedRowsChange() { ++fBeginEndSelectedRowsChangeCounter; }
  void EndSelectedRowsChange();
  int SelectedRowsChangeCount() const { return fSelectedRowsChangeCounter; }
  // The marked rows in data-set order (the data set must be a framework
  // data set); kept until the marks change.
  const std::vector<TBytes>& GetSortedSelectedRows();
  bool AddActualBookmarkToSortedSelectedRows() const { return fAddActualBookmartToSortedSelectedRows; }
  void SetAddActualBookmarkToSortedSelectedRows(bool v) { fAddActualBookmartToSortedSelectedRows = v; }
  void DropSortedSelectedRows() { fSortedSelectedRows.reset(); }

  // The sorter of the grid's data set and the field a column sorts by.
  class TZvSorterManager {
   public:
    explicit TZvSorterManager(TZvDBGrid* AGrid) : fGrid(AGrid) {}
    // The column's field name, else an active extender's source name,
    // else empty.
    static UnicodeString GetFieldFromColumn(TColumn* AColumn);
    // The grid's data set as a sorter; nil when it offers none.
    IRef<IZRLDataSetSort> GetSorter();

   private:
    TZvDBGrid* fGrid;
  };
  // Created on first use.
  TZvSorterManager* GetSorterManager();

  // The popup menu of a column's title: sorting, the sorting dialogs,
  // hiding the column and choosing a column layout.
  class TZvTitleMenu : public TZvPopupMenu {
   public:
    // The owner must be a framework data grid.
    explicit TZvTitleMenu(TComponent* AOwner);
    ~TZvTitleMenu() override;
    void InitContext(const IRef<IZvContext>& AContext);
    // Screen coordinates; AColIsFixed for the indicator column.
    void Show(int AX, int AY, bool AColIsFixed);
    void RebuildMenus(bool AColIsFixed);
    void Popup(int X, int Y) override;
    virtual IRef<IZRLDataSetSort> GetDataSetSort();
    TZvColumn* CurrentCol() const { return fCurrentCol; }

   private:
    TZvDBGrid* fGrid;
    TZvColumn* fCurrentCol = nullptr;
    IRef<IZvContext> fContext;
  };
  // Created on first use, with the context of the grid's object space.
  TZvTitleMenu* GetTitleMenu();
  // Runs after the title menu was filled, before it shows.
  TZvEvent<void(TZvTitleMenu* AMenu, TZvColumn* AColumn)> AfterRebuildTitleMenu;

  // A profiled scope of the grid: opened by the constructor, closed by the
  // destructor (so also when the operation raises); nothing without a
  // profiler.
  class TProfilerScope {
   public:
    TProfilerScope(TZvDBGrid* AGrid, const UnicodeString& AName);
    ~TProfilerScope();
    TProfilerScope(const TProfilerScope&) = delete;
    TProfilerScope& operator=(const TProfilerScope&) = delete;

   private:
    IRef<IZvProfiler> fProfiler;
    UnicodeString fClass, fName;
  };
  IRef<IZvProfiler> Profiler();

  // ---- Keys, mouse, title sorting, deleting, finding, columns by name.
  // Keys: OnKeyDown, then the grid's key table; what the table passes on
  // goes to the base grid.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override { TZCLDBGrid::KeyUp(Key, Shift); }
  // The key table of each variant; true: the key goes on to the base grid.
  bool KeyDownSequenced(uint16_t& AKey, TShiftState AShift);
  bool KeyDownNotSequenced(uint16_t& AKey, TShiftState AShift);
  // The base's answer, then OnAcceptKey's.
  bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Whether the title of column ACol (an index of Columns) is a sort button.
  void CheckTitleButton(int ACol, int ARow, bool& Enabled);
  // The sort marker of a title: the sorter's direction for the column's
  // field, smNone for another sortable column.
  void GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground, TSortMarker& ASortMarker,
                    bool AIsDown) override;
  // Repaints the marker strip (the right 10 pixels) of a cell.
  void InvalidateSortMarker(TGridCoord ACoord);
  // The title cell under the mouse is painted hot.
  bool MouseCellPainted() const { return fMouseCellPainted; }
  TZvColumn* CurrentGridCol() const { return fCurrentGridCol; }
  int PressedColIndex() const { return fPressedColIndex; }
  // Deletes the marked rows (asking once, collecting failures, showing the
  // count) or the current row; nothing while read-only or when deleting
  // is not allowed.
  void DoDelete();
  // The data set's question about a record that cannot simply go, asked
  // through the delete master during a bulk delete; Cancel stops it.
  void ValidateDeleteForSelected(TZvDataDataSet* ADataSet, const UnicodeString& AMsg, bool& APerform);
  // The find dialog over this grid.
  void FindValueInGrid();
  // By field name or the extender's field name, exact comparison.
  void HideColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames);
  void DeleteColumnsByFieldNames(const std::vector<UnicodeString>& AFieldNames);
  // The first column of that field name, any case; nothing without one.
  void DeleteColumnByFieldName(const UnicodeString& AFieldName);
  void DropColumn(const UnicodeString& AColumnFieldName);
  // ---- end of keys, mouse, titles and deleting.

  // ---- The data navigator's face of the grid (find, delete, the marks),
  // made on first use and owned by the grid as a component
  // (uZvDBGridNavigator.cpp).
  IZvNavigatorGrid* NavigatorFace();
  // ---- end of the navigator's face.

  // IZvGridToColumnConnector
  void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) override {
    TZCLDBGrid::DefaultDrawColumnCell(Rect, DataCol, Column, State);
  }
  bool ActiveRowSelected() override { return TZCLDBGrid::ActiveRowSelected(); }
  bool Focused() override { return TZCLDBGrid::Focused(); }
  bool GetIsColumnFixed(int AColumnIndex) override;
  TGridDataLink* GetDataLink() override { return DataLink(); }
  TColor GetColor() override { return Color(); }
  TCanvas* GetCanvas() override { return GridCanvas(); }
  TComponentState GetComponentState() override { return ComponentState(); }
  int GetRow() override { return Row(); }
  TObject* GetInstance() override { return this; }
  int GetActiveRecord() override { return DataLink()->ActiveRecord(); }
  TDataSet* GetDataSet() override { return DataLink()->DataSet(); }
  // IZvGrid
  TDBGridColumns* GetColumns() override { return Columns(); }
  TGUID GetGridID() override { return fGridIdentification.GridID; }
  bool GetColDefsAreSiteIndependent() override { return fColDefsAreSiteIndependent; }

  // Properties kept as plain fields.
  TZvDBGridOptions ZvOptions;
  bool ShowCellHint = false;
  bool ShowMemorySortingMenu = true;
  bool NoAutoColumnRestore = false;
  bool SuppressTitleColumnsSeparators = false;
  TPoint MouseCoordinates{};
  TZvDbGridAfterSelectionChangedEvent AfterSelectionChanged;
  TZvOnAcceptKeyEvent OnAcceptKey;
  TDBGridOnCanVisibleColumnEvent OnCanVisibleColumn;
  TZvNotifyEvent OnChangeColumnsDefinition;
  TZvOnShowCellHint OnShowCellHint;
  TZvGetAdditionalFieldsForFindDialog OnGetAdditionalFieldsForFindDialog;
  TZvOnGetObjectSpaceEvent OnGetObjectSpace;

  TZvDBGridPainter* Painter() const { return fPainter.get(); }
  TZvAutoConfirmationMaster* DeleteAutoConfirmation() const { return fDeleteAutoConfirmation.get(); }
  TObject* HintColumn() const { return fHintColumn; }
  TGridCoord MouseCell() const { return fMouseCell; }

 protected:
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void ColWidthsChanged() override;
  void LayoutChanged() override;
  TDBGridColumns* CreateColumns() override { return new TZvDBGridColumns(this, &TZvColumn::NewItem); }
  TGridDataLink* CreateDataLink() override { return new TZvDBGridDataLink(this); }
  TZVclCustomDBGrid* NewGridOfThisKind(TComponent* AOwner) override { return new TZvDBGrid(AOwner); }
  // A click on a column's title; the sorting of titles builds on it.
  void TitleClick(TColumn* Column) override;

  IRef<IZvProfiler> fProfiler;
  bool fProfilerAsked = false;
  bool fAddActualBookmartToSortedSelectedRows = false;
  std::unique_ptr<std::vector<TBytes>> fSortedSelectedRows;

 private:
  void SelectedRowsChanged(TObject* Sender);
  int SelectRowsSequenced(TStrings* ARows);
  void CheckNotPaging(const char16_t* AOperation);
  std::vector<TBytes> MarksInDataOrder();
  bool GotoBookmarkBeside(bool ANext);
  void DoSelectedRowsChange();
  void ColumnsDefinitionCheck();
  void MouseMoveHints(TMessage& Message);
  void NcCalcSize();
  TDataSet* LinkedDataSet() const;

  TZvInfoGridPanel* fInfoGridPanel = nullptr;
  TZvNotifyEvent fOldOnSelectedRowsChange;
  int fBeginEndSelectedRowsChangeCounter = 0;
  int fSelectedRowsChangeCounter = 0;
  TGridCoord fMouseCell{-1, -1};
  int fPaintCounter = 0;
  std::unique_ptr<TZvQREvaluator> fEvaluator;
  TZvGridIdentification fGridIdentification;
  bool fColDefsAreSiteIndependent = false;
  TObject* fHintColumn = nullptr;
  std::unique_ptr<TZvAutoConfirmationMaster> fDeleteAutoConfirmation;
  UnicodeString fMultiSelectButtonCaption, fMultiSelectButtonHint;
  IRef<IZvGridManager> fColumnsMgr;
  int fDisableCheckColumnsDefinitionCounter = 0;
  bool fDisconnectedFromAppServer = false;
  bool fSuppressSelectedCountRefresh = false;
  std::unique_ptr<TZvDBGridPainter> fPainter;
  IRef<IZvApplicationContext> fAppContext;
  std::unique_ptr<TZvSorterManager> fSorterManager;
  TZvTitleMenu* fTitleMenu = nullptr;  // owned by the grid as a component

  // ---- Keys, mouse, titles and the Shift selection.
  bool KeyDownVariant(uint16_t& AKey, TShiftState AShift, bool ASequenced);
  void MoveUp(TShiftState AShift);
  void MoveDown(TShiftState AShift);
  bool IsSortingField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
  bool IsBusinessKeyField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
  TZRLDatasetSorting GetNextSortingType(TColumn* AColumn);
  void CMMouseLeave();
  void WMTitleClick(int AIndex);
  bool RowSelect();
  // Plain moves: AKind 0 by ACount rows, 1 to the first, 2 to the last.
  void MoveRows(int ACount, int AKind);
  void SetSelectionAnchor(TShiftState AShift, int ADelta);
  void MarkRowsWhileMoving(int ADelta, int AMode);
  // AMode 0 moves only, 1 toggles the rows passed, 2 extends or shrinks
  // the Shift selection from its anchor.
  void MoveAndMarkRows(int ADelta, int AMode, TShiftState AShift);
  void MoveAndMarkRowsSequenced(bool ASelect, int ADelta, int AMode, bool ARange, TShiftState AShift);
  void MarkSequencedRow(const TBytes& ABookmark, bool ABeyond, int AMode);
  void EndMoveUpdate();

  int fAnchorRecNo = 0;
  TBytes fAnchorBookmark;
  bool fLastSelection = false;
  int fLastSelectionDirection = 0;
  TBytes fLastSelectionBookmark;
  TShiftState fLastShift = 0;
  bool fMouseCellPainted = false;
  int fPressedColIndex = -1;
  TZvColumn* fCurrentGridCol = nullptr;
  UnicodeString fActualConfirmationObjectName;
  bool fCancelDeleteSelected = false;
  // ---- end of keys, mouse, titles.

  // ---- The navigator's face.
  IZvNavigatorGrid* fNavigatorFace = nullptr;
  // ---- end of the navigator's face.
};

// Widens every column to its title caption (and the room of a sort button);
// never narrows one.
void ZvEnlargeDBGridColumns(TZvDBGrid* AGrid);

void uZvDBGridInitialization();
void uZvDBGridFinalization();
