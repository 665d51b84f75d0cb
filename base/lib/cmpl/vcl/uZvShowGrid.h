// The definable-data panel: a small grid beside a record list whose cells a
// user-defined layout (TZvShowGridDefinition) fills with constant texts,
// fields of the current record, expressions over the current business
// object and aggregates over the selected records. Every refresh is a run
// of framework tasks on the thread pool; the tasks never touch the grid
// object and reach it only through synchronous messages to its window
// (WM_ZV_SHOWGRIDNOTIFY, WM_ZV_SHOWGRIDREQUEST and the two cross-thread
// links), so all grid-side effects happen on the user-interface thread.
//
// Sources: uZvShowGrid.cpp (control, storage, requests), uZvShowGridPaint.cpp
// (cells and the busy overlay), uZvShowGridMenu.cpp (menu, editor, copy),
// uZvShowGridTasks.cpp (the run and its sub-tasks), uZvShowGridAggregates.cpp
// (the aggregate manager and the SQL expression).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ExtCtrls.h"
#include "System.Threading.zv.h"
#include "ThreadSafety.h"
#include "iCmplZelvo.h"
#include "iSiteServices.h"
#include "uEvalObjResultTypes.h"
#include "uVclGrids.h"
#include "uZvShowGridDefinition.h"

class TBitmap;
class TDataSet;
class TDataSource;
class TMenuItem;
class TStrings;
class TZvDispacherDataLink;
class TZvPopupMenu;
class TZvShowGridAggregateManager;
struct IZvBusinessObject;
struct IZvDataSetToEvaluator;
struct IZvObjectSpace;
struct IZvProfiler;
struct IZvValueCrossCache;

enum TZvActualizeDataKind : uint8_t { adkAll, adkClearAggregate, adkUpdateAggregateOnly };
enum TZvShowGridEditStyle : uint8_t { sgesShowValues, sgesShowDefinition };
enum TZvThreadProcessState : uint8_t { tpsNone, tpsStarted, tpsInProcess, tpsComplete };
enum TZvEvaluateConditionsTaskType : uint8_t { evttRow, evttCol };

// Texts of the unit.
inline constexpr const char16_t* SZvShowGridUnknownValue = u"???";
inline constexpr const char16_t* SZvShowGridProtected = u"*****";
inline constexpr const char16_t* SZvShowGridFieldDef = u"Tabulka(%s)";
inline constexpr const char16_t* SZvShowGridExprDef = u"Výraz(%s)";
inline constexpr const char16_t* SZvShowGridBusy = u"Přepočítávám panel definovatelných údajů...";
inline constexpr const char16_t* SZvShowGridNoDefinition = u"Žádná definice";
inline constexpr const char16_t* SZvShowGridEditor = u"Editor definic";
inline constexpr const char16_t* SZvShowGridCopy = u"Kopírovat do schránky";
inline constexpr const char16_t* SZvShowGridEditorNeedsData = u"Editor definic lze spustit pouze po získání záznamů.";
inline constexpr const char16_t* SZvShowGridWarning = u"Upozornění";
inline constexpr const char16_t* SZvShowGridNotSupportKind = u"Not support kind type";
inline constexpr const char16_t* SZvShowGridBadName =
    u"Název definice \"%s\" nesmí obsahovat znak \"\\\".";
inline constexpr const char16_t* SZvShowGridKeyPrefix = u"SiteDetailDefinitions\\";
// The blank display format of an expression cell.
inline constexpr const char16_t* SZvShowGridDefaultMask = u"0.00,";
// The editor's access check.
inline constexpr TGUID ZvShowGridEditorSecuredPoint{0xD0305A86, 0x0353, 0x4D63, {0xAD, 0xC5, 0xB7, 0xA6, 0x39, 0x14, 0x2C, 0x04}};
inline constexpr TGUID ZvShowGridEditorOperation{0x291D8680, 0xF10B, 0x4776, {0x88, 0x8E, 0x4F, 0x4F, 0x74, 0x75, 0x70, 0xF9}};

// The aggregate function's name in SQL ("AVG" .. "ROWNUMBER").
UnicodeString ZvShowGridAggregateName(TZvAggregateFunction AFunction);

// The cells whose constant text is shown, by column, then row.
using TZvCellShowInfo = std::vector<std::vector<bool>>;

// The records of WM_ZV_SHOWGRIDREQUEST (the request kind in LParam).
struct TZvActualDataStateRec {
  TZvEvaluateConditionsTaskType Kind = evttRow;
  int32_t Index = 0;
  TZvEvaluationConditionResult State = ZvECRFalse;
};
struct TZvGridSizeInfoRec {
  int32_t FixedCols = 0, ColCount = 0, FixedRows = 0, RowCount = 0;
};
struct TZvCorrectSize {
  TZvCellShowInfo CellShow;
};
struct TWMZvSetDataRec {
  int Row = 0, Col = 0;
  TZvEvaluationConditionResult State = ZvECRTrue;
  UnicodeString Value;
};
struct TZvCalculateCellTaskGet {
  UnicodeString DataS1, DataS2, DataS3, Result;
  void ClearResult() { Result.clear(); }
};
enum TZvShowGridRequestKind : uint8_t {
  sgrSetState = 0, sgrGetState = 1, sgrAggregateText = 2, sgrSizeInfo = 3, sgrCorrectSize = 4, sgrSetCell = 5
};

// A request as a task sends it: the message carries the id of a live call
// record naming the request kind and its record, never an address, so a
// late or mismatched message reaches nothing. The answer: 1 handled, 0
// refused, failed or no such window.
LRESULT ZvSendShowGridRequest(HWND AGrid, TZvShowGridRequestKind AKind, void* ARecord);

using TZvShowGridGetCurrentObjectEvent = std::function<IRef<IZvBusinessObject>()>;
using TOnShowGridMenuClick = TZvEvent<void(TObject* Sender, bool AShow)>;
using TOnShowGridApplyDynSQLDefaultParams = TZvEvent<void(TObject* Sender, TZvParameters* AParams)>;

class TZvDBShowGrid : public TZVclCustomGrid {
 public:
  enum TPainting : uint8_t { pNotInitialized, pNormal, pBlendTiming, pBlend, pBlendet };

  struct TZvDBShowGridData {
    std::vector<std::vector<UnicodeString>> Cells;
    std::vector<std::vector<TZvEvaluationConditionResult>> State;
    std::vector<TZvEvaluationConditionResult> RowState;
    std::vector<TZvEvaluationConditionResult> ColState;
    void Resize(int ARows, int ACols);
  };

  class TZvActualizeDataTask;
  class TZvEvalSQLExprTask;
  class TZvEvaluateConditionTask;
  class TZvCorrectGridSizeTask;
  class TZvCalculateCellTask;
  class TZvSQLExpr;

  explicit TZvDBShowGrid(TComponent* AOwner);
  TZvDBShowGrid(TComponent* AOwner, bool AWithPopup);
  // A new grid owned by AOwner; with AWithPopup it carries its own popup
  // menu of definitions, filled right away.
  static TZvDBShowGrid* CreateWithParams(TComponent* AOwner, bool AWithPopup);
  ~TZvDBShowGrid() override;

  virtual IRef<IZvContext> GetContext();
  const UnicodeString& GetIdentificationToThread() const { return fIdentificationToThread; }
  TDataSet* GetDataSet() const;
  IRef<IZvBusinessObject> BusinessObject();
  TGUID ObjectClassID();
  void SetObjectClassID(const TGUID& ACLSID) { fObjectClassID = ACLSID; }
  void ApplyDynSQLDefaultParams(TZvParameters* AParams);

  // Definitions.
  TZvShowGridDefinition* Definition() const { return fDefinition.get(); }
  void SetDefinition(TZvShowGridDefinition* Value);
  bool DefinitionIsActive() const { return fDefinitionIsActive; }
  void LoadDefinition(const UnicodeString& AName, bool AGlobal, bool ADefault);
  void SaveDefinition(const UnicodeString& AName, bool AGlobal);
  void DeleteDefinition(const UnicodeString& AName, bool AGlobal);
  void ClearDefinition();
  void GetDefinitionNames(bool AGlobal, TStrings* ANames);
  UnicodeString GetBasicKeyForDefinition() const;
  // Nil releases the list; otherwise the list takes clones of the given
  // definitions (owned by the caller's list).
  void SetDefaultDefinitionsList(const std::vector<TZvShowGridDefinition*>* AGridDefinitions);
  // Clones of the grid's defaults, appended to the cleared list (the
  // caller owns them).
  void FillDefaultDefinitionsList(std::vector<std::unique_ptr<TZvShowGridDefinition>>* AGridDefinitions);
  TZvShowGridDefinition* DefaultDefinitionByIndex(int AIndex) const;
  int DefaultDefinitionCount() const { return fDefaultDefinitionsList ? int(fDefaultDefinitionsList->size()) : 0; }
  bool HasDefaultDefinitionsList() const { return static_cast<bool>(fDefaultDefinitionsList); }
  const UnicodeString& LastDefinitionName() const { return fLastDefinition.Name; }
  bool LastDefinitionGlobal() const { return fLastDefinition.Global; }
  bool LastDefinitionDefault() const { return fLastDefinition.Default; }

  // Refresh.
  void ActualizeData(TZvActualizeDataKind AKind, bool AJustActualize);
  void RestartTimer();
  int Timeout() const;
  void SetTimeout(int AValue);
  bool AutoRecalculate() const { return fAutoRecalculate; }
  void SetAutoRecalculate(bool AValue) { fAutoRecalculate = AValue; }
  bool HasAggregateCells();
  UnicodeString GetUsedAggregateFields(std::vector<UnicodeString>* AFieldList, const UnicodeString& AUsedFields);
  UnicodeString GetAggregateText(const UnicodeString& AData, const UnicodeString& ADisplayFormat,
                                 const UnicodeString& AFunctionName);
  // The value formatted for an aggregate cell; a value the format cannot
  // take gives the conversion error's message.
  static UnicodeString FormatAggregateValue(const UnicodeString& AFormat, const UnicodeString& AValue);
  TZvThreadProcessState ThreadProcessState() const { return fIsThreadInProcess; }

  // Data and display (grid positions).
  UnicodeString CellText(int ARow, int ACol);
  UnicodeString CellDefinition(int ARow, int ACol);
  int GetDefaultGridHeight();
  int StandardRowHeight();
  void SetCellValue(int ARow, int ACol, TZvEvaluationConditionResult AState, const UnicodeString& AText, bool ALock);
  // What the store holds (data indexes), read under the lock.
  UnicodeString StoredText(int ARow, int ACol);
  TZvEvaluationConditionResult StoredState(int ARow, int ACol);
  TZvEvaluationConditionResult StoredRowState(int ARow);
  TZvEvaluationConditionResult StoredColState(int ACol);

  void SetRowCount(int Value);
  void SetColCount(int Value);

  // Design mode and looks.
  bool CanEdit() const { return fCanEdit; }
  void SetCanEdit(bool AValue);
  bool GetTabStop() const { return TabStop() && fCanEdit; }
  void SetTabStopAndEdit(bool AValue);
  bool Plastic() const;
  void SetPlastic(bool AValue);
  TZvShowGridEditStyle EditStyle() const { return fEditStyle; }
  void SetEditStyle(TZvShowGridEditStyle AValue);
  bool Ctl3D() const { return fCtl3D; }
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue) { fReadOnly = AValue; }

  // Links.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  TDataSource* DataSourceForEditor() const { return fDataSourceForEditor; }
  // Watched for its freeing: the editor item must not reach a source gone.
  void SetDataSourceForEditor(TDataSource* AValue);
  TZvShowGridAggregateManager* GridAggregateManager() const { return FGridAggregateManager; }
  void SetGridAggregateManager(TZvShowGridAggregateManager* AValue);
  const UnicodeString& ID() const { return fID; }
  void SetID(const UnicodeString& AValue) { fID = AValue; }

  // Menu (uZvShowGridMenu.cpp).
  void FillMenuItem(TMenuItem* AItem, bool AWithCopyFunction, bool AWithDefinitionsItems);
  TZvPopupMenu* OwnPopupMenu() const { return fPopupMenu; }
  void NoDefinitionMenuItemClick(TObject* Sender);
  void DefaultDefinitionMenuItemClick(TObject* Sender);
  void GlobalDefinitionMenuItemClick(TObject* Sender);
  void UserDefinitionMenuItemClick(TObject* Sender);
  void EditorMenuItemClick(TObject* Sender);
  void CopyMenuItemClick(TObject* Sender);

  TZvOnGetContextEvent OnGetContext;
  TZvShowGridGetCurrentObjectEvent OnGetCurrentObject;
  TSelectCellEvent OnSelectCell;
  TOnShowGridMenuClick OnBeforeMenuClick, OnAfterMenuClick;
  TOnShowGridApplyDynSQLDefaultParams OnShowGridApplyDynSQLDefaultParams;

  TColor ImplicitBackColor() const { return FImplicitBackColor; }
  TColor ImplicitFontColor() const { return FImplicitFontColor; }
  TPainting Painting() const { return fPainting; }
  TTimer* RefreshTimer() const { return fTimer; }
  TTimer* BlendTimer() const { return fBlentTimer; }

  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Paint() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  // The panel shows no selection: a selected cell is painted as any other.
  void PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) override;
  int GetEdgeHorizontal() override { return 10; }
  void DrawRowBackground(const TRect& ARect, int ARow, bool ALeftEdge, int ALineWidth) override;
  TColor GetThemedCellBorderColor() override;
  TColor GetThemedCellFillColor() override;
  TColor GetThemedFixedCellBorderColor() override;
  TColor GetThemedFixedCellFillColor() override;
  void ColWidthsChanged() override;
  void VisibleChanging() override;
  void DoEraseBackground(TMessage& Message) override;

 protected:
  void CreateHandle() override;
  void DestroyWnd() override;

 private:
  friend class TZvShowGridAggregateManager;
  void Init();
  void DoBeforeMenuClick(bool AShow) { OnBeforeMenuClick(this, AShow); }
  void DoAfterMenuClick(bool AShow) { OnAfterMenuClick(this, AShow); }
  void ChooseDefinition(TObject* Sender, bool AShow, const std::function<void()>& AAction);
  void TimerTick(TObject* Sender);
  void BlendTimerTick(TObject* Sender);
  void HandleNotify(TMessage& Message);
  void HandleRequest(TMessage& Message);
  void StyleChanged();
  void ActualizeGridHeight();
  void CorrectColWidth(const TZvCellShowInfo& ACellShow);
  void CorrectCanvasFont();
  bool IsBusy();
  bool StylesEnabled() const;
  // The name as stored: trailing blanks and line ends cut; a name holding
  // a backslash is refused.
  UnicodeString StorageName(const UnicodeString& AName) const;
  IRef<IZvCompanyCache> CompanyCache();
  IRef<IZvApplicationContext> OwnerAppContext();
  void FetchProfiler();
  void ApplyBorderStyle();
  TColor StyleColor(const char16_t* AName, TColor ADefault) const;
  // Paint helpers (uZvShowGridPaint.cpp).
  void WriteCellText(const TRect& ARect, int AX, const UnicodeString& AText);
  TZvEvaluationConditionResult iPrepare(int ARow, int ACol, const TRect& ARect, UnicodeString& AText, int& AX,
                                        int& AW, TColor& ABack, TColor& AFont);
  void iOutputTextPart(const TRect& ARect, int ARow, int ACol);
  void WriteText();
  void CorrectBkPaintNewSize();
  bool DataCellExists(int ARow, int ACol);
  void ClickDefinition(TMenuItem* AItem, bool AGlobal);

  std::unique_ptr<TZvDispacherDataLink> FDataLink;
  std::unique_ptr<TZvShowGridDefinition> fDefinition;
  bool fDefinitionIsActive = false;
  std::unique_ptr<std::vector<std::unique_ptr<TZvShowGridDefinition>>> fDefaultDefinitionsList;
  UnicodeString fID;
  bool fCanEdit = false;
  bool fDoNotActualizeDefinition = false;
  TZvPopupMenu* fPopupMenu = nullptr;
  bool fReadOnly = false;
  TZvLastDefinition fLastDefinition;
  TTimer* fTimer = nullptr;
  bool fPlastic = false;
  bool fCtl3D = false;
  // Counts the menu rebuilds: an item clicked is checked only while the
  // menu it belongs to still stands.
  int fMenuGeneration = 0;
  // Whether a run was alive when the current paint began (asked once per
  // paint, not per cell).
  bool fPaintBusy = false;
  TZvDBShowGridData fActualData;
  TDataSource* fDataSourceForEditor = nullptr;
  bool fWithPopup = false;
  TZvShowGridEditStyle fEditStyle = sgesShowValues;
  TGUID fObjectClassID{};
  TZvShowGridAggregateManager* FGridAggregateManager = nullptr;
  TColor FImplicitBackColor = clBtnFace;
  TColor FImplicitFontColor = clWindowText;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerFetched = false;
  bool fAutoRecalculate = true;
  // Guards the cells and states of fActualData: they are stored and resized under it, and painting only tries it
  // (a cell held elsewhere is painted later). It is taken on condition (SetCellValue's ALock, painting's try),
  // which the thread-safety analysis cannot follow, so it stays a plain mutex the analysis does not see.
  std::recursive_timed_mutex fDataLock;
  TRect fDifferenceSizeAfterSet{};
  TTimer* fBlentTimer = nullptr;
  TZvThreadProcessState fIsThreadInProcess = tpsNone;
  TPainting fPainting = pNotInitialized;
  std::unique_ptr<TBitmap> fBlendedImage;
  UnicodeString fIdentificationToThread;
};

// What the manager shares with its tasks on the pool: they may end after
// the manager is gone, and then find no window to tell.
struct TZvShowGridAggregateState {
  // Guards every member below: the pool's tasks store their results and read the handles to notify while the
  // window's thread reads the values and adds or drops grids.
  TZvRecursiveMutex Lock;
  bool IsAggregateFieldComputed ZV_GUARDED_BY(Lock) = false;
  bool WaitingForDynSQL ZV_GUARDED_BY(Lock) = false;
  std::vector<std::pair<UnicodeString, UnicodeString>> Values ZV_GUARDED_BY(Lock);
  std::vector<HWND> GridHandles ZV_GUARDED_BY(Lock);
};

// Computes, a quiet second after the selection changed, every aggregate the
// registered grids show with one dynamic-SQL statement on the pool, and
// tells the grids to redraw their aggregate cells.
class TZvShowGridAggregateManager : public TComponent {
 public:
  class TZvAggregateTask;
  explicit TZvShowGridAggregateManager(TComponent* AOwner);
  ~TZvShowGridAggregateManager() override;

  void Init(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ADynSource);
  void RegisterShowGrid(TZvDBShowGrid* AShowGrid);
  void UnregisterShowGrid(TZvDBShowGrid* AShowGrid);
  void Clear();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SelectedRecordsChanged(TStrings* AList);
  void DoAggregate();
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) { fAppContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() const;
  const UnicodeString& GetIdentificationToThread() const { return fIdentificationToThread; }
  void NotifyShowGrids(TZvActualizeDataKind AKind);
  // The registered grids' windows as the completion on the pool sends to
  // them; the grids renew it on the user-interface thread.
  void GridHandlesChanged();

  const TGUID& DynSource() const { return fDynSource; }
  const IRef<IZvObjectSpace>& ObjectSpace() const { return fObjectSpace; }
  int GridCount() const { return int(fShowGridList.size()); }
  TTimer* AggregateTimer() const { return fAggregateTimer; }
  bool WaitingForDynSQL();
  bool IsAggregateFieldComputed();
  // The value stored under the name, empty when absent.
  UnicodeString AggregateValue(const UnicodeString& AName);
  // A snapshot of the value list (NAME=VALUE lines).
  std::vector<UnicodeString> AggregateValues();
  // The statements the aggregate tasks prepared: the requested lines and
  // the selection's value list (for the host's diagnostics and tests).
  int ComputationsStarted() const { return fComputationsStarted; }
  const UnicodeString& LastUsedFields() const { return fLastUsedFields; }
  TZvParameters* LastParams() const { return fLastParams.get(); }

 private:
  friend class TZvDBShowGrid;
  bool AnyVisibleGridWithAggregates();
  void OnAggregateTimer(TObject* Sender);
  static void Completed(const std::shared_ptr<TZvShowGridAggregateState>& AState, bool AComputed);
  IRef<IZvContext> Context();

  std::vector<TZvDBShowGrid*> fShowGridList;
  TTimer* fAggregateTimer = nullptr;
  std::vector<UnicodeString> fAggregateConditions;
  TGUID fDynSource{};
  IRef<IZvObjectSpace> fObjectSpace;
  IRef<IZvProfiler> fProfiler;
  IRef<IZvApplicationContext> fAppContext;
  UnicodeString fIdentificationToThread;
  std::shared_ptr<TZvShowGridAggregateState> fState = std::make_shared<TZvShowGridAggregateState>();
  int fComputationsStarted = 0;
  UnicodeString fLastUsedFields;
  std::unique_ptr<TZvParameters> fLastParams;
};

// The SQL data of a definition: its SQL expression evaluated into a
// statement, run as the user's SELECT, its one row as parameters.
class TZvDBShowGrid::TZvSQLExpr {
 public:
  TZvSQLExpr() = delete;
  static bool EvalSQLExpr(const IRef<IZvContext>& AContext, const IRef<IZvBusinessObject>& AObject,
                          const UnicodeString& ASQLExpr, const IRef<IZvValueCrossCache>& ACache, UnicodeString& ASQL);
  static bool EvalSQLExpr(const IRef<IZvContext>& AContext, const IRef<IZvDataSetToEvaluator>& ADataSet,
                          const UnicodeString& ASQLExpr, const IRef<IZvValueCrossCache>& ACache, UnicodeString& ASQL);
  static bool Exec(const IRef<IZvBusinessObject>& AObject, const UnicodeString& ASQLExpr,
                   std::unique_ptr<TZvParameters>& ASQLData, const IRef<IZvContext>& AContext,
                   const IRef<IZvValueCrossCache>& ACache);
  static bool Exec(const IRef<IZvDataSetToEvaluator>& ADataSet, const UnicodeString& ASQLExpr,
                   std::unique_ptr<TZvParameters>& ASQLData, const IRef<IZvContext>& AContext,
                   const IRef<IZvValueCrossCache>& ACache);
  // The value of a field named by a parameter of the statement; false
  // when there is none.
  using TValueSource = std::function<bool(const UnicodeString& AName, UnicodeString& AValue)>;
  // Only one SELECT the user may run: one statement without comments or
  // macros, every table readable; anything else runs nothing (false). The
  // statement's parameters (":NAME" outside literals) are bound from
  // AValues, never pasted into the text; a parameter without a value runs
  // nothing.
  static bool ExecSQL(const UnicodeString& ASQL, std::unique_ptr<TZvParameters>& ASQLData,
                      const IRef<IZvContext>& AContext, const TValueSource& AValues = nullptr);
  // The names of the statement's parameters, in order, each once.
  static std::vector<UnicodeString> ParameterNames(const UnicodeString& ASQL);
  // Why a statement is refused, empty when it may run.
  static UnicodeString RefusalOf(const UnicodeString& ASQL, const IRef<IZvContext>& AContext);
};

// A new actualization run of the grid (created on the user-interface thread).
IRef<ITask> ZvNewShowGridRun(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AAppContext,
                             TZvDBShowGrid* AGrid, const IRef<IZvProfiler>& AProfiler);

void uZvShowGridAggregatesInitialization();
void uZvShowGridAggregatesFinalization();
void uZvShowGridInitialization();
void uZvShowGridFinalization();
