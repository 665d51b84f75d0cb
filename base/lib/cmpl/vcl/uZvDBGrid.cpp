// The framework data grid itself: construction, context and evaluator,
// the columns manager, identification, the info panel, painting switches
// and the window messages.
#include "uZvDBGrid.h"

#include <algorithm>
#include <utility>

#include "Forms.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "fConfirm.h"
#include "iAppContext.h"
#include "iObjectSpaces.h"
#include "iOrderByDialog.h"
#include "iProfilerACe.h"
#include "iZCLMessages.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZvPagingDataSet.h"
#include "oDummyGridColumnsManager.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uError.h"
#include "uEvalObj.h"
#include "uRepChnl.h"
#include "uZCLHookRegistry.h"
#include "uZvInfoGridPanel.h"
#include "uZvMemoryData.h"
#include "uCustomObjectDataSet.h"

// The sort-arrow images' part of the unit's start and end.
void uZvDBGridCellInitialization();
void uZvDBGridCellFinalization();

namespace {
// Starts not yet matched by an end. Only the step from 0 to 1 registers and only the step from 1
// to 0 unregisters, so two starts need two ends.
int gZvDBGridUnitStarts = 0;
constexpr const char16_t* kZvDBGridHookClass = u"TZCLScrollingStyleHook";
}  // namespace

// While the base constructor runs, virtual calls reach the base's own CreateColumns and
// CreateDataLink, so both are called again here to get this class's kinds. ZvColumns casts without
// a check and relies on that.
TZvDBGrid::TZvDBGrid(TComponent* AOwner) : TZCLDBGrid(AOwner) {
  // The framework's columns and link replace the component grid's, made
  // before any column or data source exists.
  FColumns.reset(CreateColumns());
  FDataLink.reset(CreateDataLink());
  fPainter = std::make_unique<TZvDBGridPainter>();
  // The cell that decides the sort markers.
  RecreateCell();
  fImageChangeLink = std::make_unique<TChangeLink>();
  fImageChangeLink->OnChange = [this](TObject*) { UpdateGridImageColumn(); };
  // Saved before it is replaced: SelectedRowsChanged calls this handler first, and the destructor
  // puts it back. In the other order the grid would save its own handler and call itself without
  // end.
  fOldOnSelectedRowsChange = SelectedRows()->OnChange;
  SelectedRows()->OnChange = [this](TObject* Sender) { SelectedRowsChanged(Sender); };
  fBeginEndSelectedRowsChangeCounter = 0;
  fSelectedRowsChangeCounter = 0;
  ZvOptions = TZvDBGridOptions{ngoAllowDelete};
  NoAutoColumnRestore = false;
  fDeleteAutoConfirmation = std::make_unique<TZvAutoConfirmationMaster>(true);
  fDisconnectedFromAppServer = false;
  fSuppressSelectedCountRefresh = false;
  ShowMemorySortingMenu = true;
  // Row 0 is the title row, so "no cell" has to be -1, not 0.
  fMouseCell = TGridCoord{-1, -1};
}

TZvDBGrid::~TZvDBGrid() {
  fPainter.reset();
  fSortedSelectedRows.reset();
  // Init gave the manager a reference to this grid, and the grid's reference counting is a no-op,
  // so that reference does not keep the grid alive. The manager is therefore disposed while the
  // grid is still whole.
  if (fColumnsMgr) {
    if (auto disposable = Supports<IZvDisposable>(fColumnsMgr)) disposable->Dispose();
    fColumnsMgr = nullptr;
  }
  // Has to come before the evaluator goes: the channel's name is kept only there, and without an
  // evaluator DropChannel returns at once.
  DropChannel();
  fEvaluator.reset();
  // The field is emptied before the column is deleted, so code that runs during the deletion finds
  // no image column instead of a dying one.
  delete std::exchange(fImageColumn, nullptr);
  // The link leaves a list that is still there.
  fImageChangeLink.reset();
  // The list of marks outlives this body, and the grid's handler captures the grid; a later change
  // must not reach members that are already gone.
  SelectedRows()->OnChange = fOldOnSelectedRowsChange;
  fDeleteAutoConfirmation.reset();
}

HRESULT TZvDBGrid::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvAppContext2, IZvAppContext, IZvGridToColumnConnector, IZvGrid>(this, iid, obj) == S_OK)
    return S_OK;
  return TZCLDBGrid::QueryInterface(iid, obj);
}

void TZvDBGrid::Loaded() {
  TZCLDBGrid::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  if (fInfoGridPanel) fInfoGridPanel->SetMultiSelect(MultiSelect());
  UpdateGridImageColumn();
}

void TZvDBGrid::Notification(TComponent* AComponent, TOperation AOperation) {
  TZCLDBGrid::Notification(AComponent, AOperation);
  // FreeNotification in SetInfoGridPanel brings the panel's destruction here. Clearing the pointer
  // keeps later refreshes from touching a freed panel.
  if (AOperation == opRemove && AComponent && AComponent == fInfoGridPanel) SetInfoGridPanel(nullptr);
  if (AOperation == opRemove && AComponent && AComponent == fImages) SetImages(nullptr);
}

// ---------------------------------------------------------------------------
// Data set kinds

TDataSet* TZvDBGrid::LinkedDataSet() const {
  // Null both without a data source and with a source that has no data set; callers test for the
  // one null.
  TDataSource* source = DataSource();
  return source ? source->DataSet() : nullptr;
}

TForm* TZvDBGrid::ParentFormOfGrid() { return dynamic_cast<TForm*>(GetParentForm(this)); }

bool TZvDBGrid::IsDataSetDriven() { return LinkedDataSet() != nullptr; }

bool TZvDBGrid::IsDataDataSetDriven() { return dynamic_cast<TZvDataDataSet*>(LinkedDataSet()) != nullptr; }

// The order of the tests matters. A data set that calls itself sequenced is taken at its word,
// even with a filter handler; otherwise paging rules it out, and what remains counts as sequenced
// unless a filter handler is set. Raises without a data set, so RefreshInfoGridPanel tests for one
// first.
bool TZvDBGrid::IsDataSetSequenced() {
  TDataSet* ds = LinkedDataSet();
  if (!ds) throw ZvError(1, SZvSequencedNeedsDataSet, esSerious);
  if (ds->IsSequenced()) return true;
  if (SupportsPtr<IZvPagingDataSet>(ds)) return false;
  return !ds->OnFilterRecord();
}

// ---------------------------------------------------------------------------
// Context, object space, evaluator

IRef<IZvObjectSpace> TZvDBGrid::GetObjectSpace() {
  return CFxCmplZelvo::FindObjectSpace(OnGetObjectSpace, {this, DataSource()});
}

IRef<IZvApplicationContext> TZvDBGrid::GetAppContext() {
  // The first context found is kept: the object space's, else the application's. A later change of
  // object space is not noticed, while a null result is looked up again at the next call.
  if (!fAppContext) {
    if (IRef<IZvObjectSpace> space = GetObjectSpace()) fAppContext = space->GetAppContext();
    if (!fAppContext) fAppContext = AppContext();
  }
  return fAppContext;
}

// The data set linked at the first call decides the kind, and the evaluator then stays, even if
// another data set is linked later. With none linked it is an object evaluator.
TZvQREvaluator* TZvDBGrid::GetEvaluator() {
  if (!fEvaluator) {
    if (dynamic_cast<TZvMemoryDataset*>(LinkedDataSet()))
      fEvaluator = std::make_unique<TZvFieldListEvaluator>();
    else
      fEvaluator = std::make_unique<TZvObjectEvaluator>();
  }
  return fEvaluator.get();
}

void TZvDBGrid::CreateChannel() {
  // The evaluator holds one channel name, so the old channel is dropped before a new name
  // overwrites it. Without an object space the grid is left with no channel.
  DropChannel();
  IRef<IZvObjectSpace> space = GetObjectSpace();
  if (!space) return;
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(GetAppContext());
  if (!channels) ZvRaiseIntfCastError();
  GetEvaluator()->SetReportChannel(channels->CreateChannel(space));
}

// Uses fEvaluator and fAppContext directly: GetEvaluator would create an evaluator just to clean
// it up, and GetAppContext could start a search for the object space while the grid is being
// destroyed. The name is cleared after the drop, so a second call does nothing.
void TZvDBGrid::DropChannel() {
  if (!fEvaluator || fEvaluator->ReportChannel().empty()) return;
  IRef<IZvApplicationContext> context = fAppContext ? fAppContext : AppContext();
  if (auto channels = ZvQueryExtension<IZvRepChnlACe>(context)) {
    channels->DropChannel(fEvaluator->ReportChannel());
    fEvaluator->SetReportChannel(u"");
  }
}

// ---------------------------------------------------------------------------
// Columns and their manager

TColumn* TZvDBGrid::GetColumnByFieldName(const UnicodeString& AFieldName) {
  // Ignores case and takes the first match. A missing column is a failed assertion, not a null
  // answer to test for.
  for (int i = 0; i < Columns()->Count(); ++i)
    if (SameText(Columns()->Items(i)->FieldName(), AFieldName)) return Columns()->Items(i);
  ZRLAssertFailed(u"Column " + AFieldName + u" not found in grid " + Name(), __FILE__, __LINE__);
}

bool TZvDBGrid::GetIsColumnFixed(int AColumnIndex) { return TZCLDBGrid::GetIsColumnFixed(AColumnIndex); }

// While the manager is a dummy, each run-time call asks for the object space again, and the first
// call that finds one swaps in the service's manager. Callers should therefore ask here each time
// and not keep the answer.
IRef<IZvGridManager> TZvDBGrid::GetColumnsMgr() {
  if (ComponentState().Contains(csDesigning)) {
    if (!fColumnsMgr) fColumnsMgr = MakeObj<TZvDummyGridColumnsManager>();
    return fColumnsMgr;
  }
  auto fromService = [this] {
    // Stored before Init, so that a call back into GetColumnsMgr from there finds this manager.
    fColumnsMgr = ZvCreateServiceAs<IZvGridManager>(CLSID_ZvGridManager);
    fColumnsMgr->Init(IRef<IZvGrid>(static_cast<IZvGrid*>(this)));
  };
  if (!fColumnsMgr) {
    if (GetObjectSpace()) {
      fromService();
    } else {
      fColumnsMgr = MakeObj<TZvDummyGridColumnsManager>();
      fColumnsMgr->Init(IRef<IZvGrid>(static_cast<IZvGrid*>(this)));
    }
  } else if (fColumnsMgr->IsDummy() && GetObjectSpace()) {
    fromService();
  }
  return fColumnsMgr;
}

// Pairs with DisableCheckColumnsDefinition and nests. Unlike EnablePaint it does not catch up: a
// check skipped meanwhile is not run here.
void TZvDBGrid::EnableCheckColumnsDefinition() {
  --fDisableCheckColumnsDefinitionCounter;
  ZRL_ASSERT(fDisableCheckColumnsDefinitionCounter >= 0);
}

void TZvDBGrid::ColumnsDefinitionCheck() {
  if (fDisableCheckColumnsDefinitionCounter > 0) return;
  GetColumnsMgr()->ColumnsChanged();
  TComponent* owner = Owner();
  // While the owner is still loading, width changes come from reading the form, so the manager
  // hears of them but the event stays silent.
  if (!(owner && owner->ComponentState().Contains(csLoading))) OnChangeColumnsDefinition(this);
}

void TZvDBGrid::ColWidthsChanged() {
  TZCLDBGrid::ColWidthsChanged();
  ColumnsDefinitionCheck();
}

void TZvDBGrid::LayoutChanged() {
  TZCLDBGrid::LayoutChanged();
  // Computed values are cached per column; a new layout drops them so that they are evaluated
  // afresh.
  if (Columns()) ZvColumns()->ClearCacheOnColumns();
}

// ---------------------------------------------------------------------------
// Identification

UnicodeString TZvDBGrid::GridID() { return GUIDToString(fGridIdentification.GridID); }

UnicodeString TZvDBGrid::GridIDPacked() { return ZRLGuid::Pack(fGridIdentification.GridID); }

// Only GridID is compared: a value with the same GridID but other differing members is ignored as
// a whole. The new value is stored before Reset, so the manager can already read the new
// identification from the grid.
void TZvDBGrid::SetGridIdentification(const TZvGridIdentification& AValue) {
  if (AValue.GridID == fGridIdentification.GridID) return;
  fGridIdentification = AValue;
  GetColumnsMgr()->Reset();
}

void TZvDBGrid::SetColDefsAreSiteIndependent(bool AValue) {
  if (AValue == fColDefsAreSiteIndependent) return;
  fColDefsAreSiteIndependent = AValue;
  GetColumnsMgr()->Reset();
}

// ---------------------------------------------------------------------------
// Info panel

void TZvDBGrid::SetInfoGridPanel(TZvInfoGridPanel* Value) {
  fInfoGridPanel = Value;
  if (Value) {
    Value->SetMultiSelect(MultiSelect());
    Value->FreeNotification(this);
    // The three callbacks look up the data set when they are called, so they follow a change of
    // data source without being set again.
    Value->OnIsPagingDataSet = [this] { return SupportsPtr<IZvPagingDataSet>(LinkedDataSet()) != nullptr; };
    Value->OnRecordCount = [this] {
      TDataSet* ds = LinkedDataSet();
      if (!ds) return 0;
      // A paging data set that offers its own counts answers with them; one without falls through
      // to the ordinary RecordCount.
      if (SupportsPtr<IZvPagingDataSet>(ds))
        if (auto* counts = SupportsPtr<IZvPagingRecordCount>(ds)) return counts->GetRecordCount();
      return ds->RecordCount();
    };
    Value->OnRecordPosition = [this] {
      TDataSet* ds = LinkedDataSet();
      if (!ds) return 0;
      if (SupportsPtr<IZvPagingDataSet>(ds))
        if (auto* counts = SupportsPtr<IZvPagingRecordCount>(ds)) return counts->GetRecordPosition();
      return ds->RecNo();
    };
  }
  // Also fills the new panel, since Invalidate ends in RefreshInfoGridPanel; with painting
  // disabled this waits for the last EnablePaint.
  Invalidate();
}

void TZvDBGrid::RefreshInfoGridPanel() {
  if (ComponentState().Contains(csDestroying) || !fInfoGridPanel) return;
  TZvInfoGridPanel* panel = fInfoGridPanel;
  if (TDataSet* ds = LinkedDataSet()) {
    const bool filtered = static_cast<bool>(ds->OnFilterRecord());
    // With 120 records, the 7th current and no filter handler, the panel gets 120 and 7. With a
    // filter handler the total is set to 0 and the position is left alone.
    if (IsDataSetSequenced()) {
      panel->SetFiltered(filtered);
      if (filtered) {
        panel->SetAllCount(0);
      } else if (ds->Active()) {
        // This runs at every Invalidate and Scroll, so the setters are called only for a number
        // that changed.
        if (panel->AllCount() != ds->RecordCount()) panel->SetAllCount(ds->RecordCount());
        if (panel->Actual() != ds->RecNo()) panel->SetActual(ds->RecNo());
      } else {
        if (panel->AllCount() != 0) panel->SetAllCount(0);
        if (panel->Actual() != 0) panel->SetActual(0);
      }
    } else {
      // No count is read from the data set here; the panel can get one through OnRecordCount.
      panel->SetFiltered(filtered);
      panel->SetAllCount(0);
      panel->InitRecordCountButtonCaption();
    }
  }
  // Done without a data set too. The suppress flag keeps the shown count still; clearing the flag
  // does not refresh by itself, the next refresh does.
  if (!fSuppressSelectedCountRefresh && panel->SelectedCount() != SelectedRows()->Count())
    panel->SetSelectedCount(SelectedRows()->Count());
}

void TZvDBGrid::SetMultiSelect(bool Value) {
  TZCLDBGrid::SetMultiSelect(Value);
  if (fInfoGridPanel) fInfoGridPanel->SetMultiSelect(Value);
  if (!Value && ComponentState().Contains(csDesigning)) {
    fMultiSelectButtonCaption.clear();
    fMultiSelectButtonHint.clear();
  }
}

void TZvDBGrid::SetMultiSelectButtonCaption(const UnicodeString& Value) {
  // In the designer a text of blanks only is stored as empty; at run time it is kept as given.
  fMultiSelectButtonCaption = ComponentState().Contains(csDesigning) && ZRLString::IsBlank(Value) ? UnicodeString() : Value;
}

void TZvDBGrid::SetMultiSelectButtonHint(const UnicodeString& Value) {
  fMultiSelectButtonHint = ComponentState().Contains(csDesigning) && ZRLString::IsBlank(Value) ? UnicodeString() : Value;
}

// ---------------------------------------------------------------------------
// Painting switches

void TZvDBGrid::EnablePaint() {
  // After two DisablePaint calls the first EnablePaint only counts down to 1 and the second
  // repaints. A surplus call does not go below 0 but still invalidates.
  if (fPaintCounter > 0) --fPaintCounter;
  if (fPaintCounter == 0) Invalidate();
}

void TZvDBGrid::Invalidate() {
  if (fPaintCounter > 0) return;
  TZCLDBGrid::Invalidate();
  RefreshInfoGridPanel();
}

void TZvDBGrid::Scroll(int Distance) {
  TZCLDBGrid::Scroll(Distance);
  // As a repaint would; with painting off the last EnablePaint does it.
  if (fPaintCounter == 0) RefreshInfoGridPanel();
}

void TZvDBGrid::Paint() {
  if (fPaintCounter > 0 || fDisconnectedFromAppServer) return;
  try {
    // Only a lost connection is swallowed; other exceptions leave Paint as usual.
    TZCLDBGrid::Paint();
  } catch (const ETCPDisconnected&) {
    // A lost server connection leaves nothing to paint from; the grid
    // stays blank instead of raising at every repaint.
    fDisconnectedFromAppServer = true;
  }
}

bool TZvDBGrid::GetScrollBarVerticalIsVisible() {
  SCROLLBARINFO info;
  if (!GetScrollBarInfo(Handle(), OBJID_VSCROLL, info)) return false;
  // Element 0 describes the bar as a whole, the further ones its buttons and areas.
  if (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) return false;
  return !info.rcScrollBar.IsEmpty();
}

// ---------------------------------------------------------------------------
// Selection bracket

void TZvDBGrid::SelectedRowsChanged(TObject* Sender) {
  // The grid's own bracket makes a single change report at its end, while inside an outer bracket
  // the report waits. Three changes within one outer bracket leave the counter at 3 and raise one
  // event.
  BeginSelectedRowsChange();
  // Closes the bracket even if the old handler raises; otherwise the count would never return to 0
  // and no later change would be reported.
  TZvScopeExit atEnd([&] { EndSelectedRowsChange(); });
  fOldOnSelectedRowsChange(Sender);
  ++fSelectedRowsChangeCounter;
  fSortedSelectedRows.reset();
}

void TZvDBGrid::EndSelectedRowsChange() {
  --fBeginEndSelectedRowsChangeCounter;
  ZRL_ASSERT(fBeginEndSelectedRowsChangeCounter >= 0);
  if (fBeginEndSelectedRowsChangeCounter == 0 && fSelectedRowsChangeCounter > 0) {
    // Zeroed before the event, so marks changed by the handler count as a new change. Such a
    // handler is called again from within itself and has to stop on its own.
    fSelectedRowsChangeCounter = 0;
    DoSelectedRowsChange();
  }
}

void TZvDBGrid::DoSelectedRowsChange() {
  if (!AfterSelectionChanged) return;
  TStringList list;
  // The marked rows by ID where the data set knows IDs.
  if (dynamic_cast<TZvDataDataSet*>(LinkedDataSet()))
    for (const TBytes& b : SelectedRows()->ToArray()) list.Add(GetID(b));
  // The list is empty over other kinds of data set and lives only for this call, so a handler that
  // needs it later must copy it.
  AfterSelectionChanged(this, &list);
}

// The reference points into the cache, which the next change of the marks frees; copy the rows
// before marking or unmarking while walking them.
const std::vector<TBytes>& TZvDBGrid::GetSortedSelectedRows() {
  if (!fSortedSelectedRows) {
    auto* data = dynamic_cast<TZvDataDataSet*>(LinkedDataSet());
    if (!data) throw EInvalidCast(u"Invalid class typecast");
    TBookmarkList* marks = SelectedRows();
    TBytes current;
    if (fAddActualBookmartToSortedSelectedRows) {
      current = data->Bookmark().Bytes();
      // An already marked current row is emptied here so that it is not listed twice.
      if (marks->Contains(current)) current.clear();
    }
    if (!data->OnFilterRecord() && data->IsSequenced() && data->Collection()) {
      // The collection's order is the data set's: one pass over its items,
      // each asked of the marks' own set, instead of a walk over the
      // records or a sort of the marks.
      const size_t wanted = static_cast<size_t>(marks->Count()) + (current.empty() ? 0 : 1);
      auto sorted = std::make_unique<std::vector<TBytes>>();
      sorted->reserve(wanted);
      IRef<IZvDataItemList> items = data->Collection()->GetAllItems();
      // Stops once all wanted rows are found: 3 marks plus an unmarked current row end the walk at
      // the fourth hit. Marks whose rows are gone are never met, so the walk then runs to the end
      // and the result is shorter.
      for (int i = 0; i < items->GetCount() && sorted->size() < wanted; ++i) {
        TBytes b = items->GetItem(i)->AsDataBookmark();
        if (marks->Contains(b) || (!current.empty() && b == current)) sorted->push_back(std::move(b));
      }
      // Stored only when complete, so an exception during the walk leaves no half-filled cache.
      fSortedSelectedRows = std::move(sorted);
    } else {
      std::vector<TBytes> all = marks->ToArray();
      if (!current.empty()) all.push_back(current);
      fSortedSelectedRows = std::make_unique<std::vector<TBytes>>(data->SortBookmarkList(all));
    }
  }
  return *fSortedSelectedRows;
}

// ---------------------------------------------------------------------------
// Profiler

IRef<IZvProfiler> TZvDBGrid::Profiler() {
  if (!fProfilerAsked) {
    // A null answer is remembered as well, so a grid without a profiler asks once; a context
    // connected later is not asked.
    fProfilerAsked = true;
    if (auto ext = ZvQueryExtension<IZvProfilerACe>(GetAppContext())) fProfiler = ext->GetUserInteractionProfiler();
  }
  return fProfiler;
}

TZvDBGrid::TProfilerScope::TProfilerScope(TZvDBGrid* AGrid, StringView AName)
    : TZvProfilerScope(AGrid->Profiler(), [AGrid] { return AGrid->ClassName(); }, AName) {}

// ---------------------------------------------------------------------------
// Window messages

void TZvDBGrid::MouseMoveHints(TMessage& Message) {
  TApplication* app = Application();
  if (!Options().Contains(dgTitles) || ComponentState().Contains(csDesigning)) {
    SetShowHint(false);
    app->CancelHint();
    fHintColumn = nullptr;
    return;
  }
  // The halves are signed: with the mouse captured, a position left of the window arrives as
  // 0xFFF6 and must become -10, not 65526.
  const int x = static_cast<int16_t>(Message.LParam & 0xFFFF);
  const int y = static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF);
  const TGridCoord cell = MouseCoord(x, y);
  // With one fixed column, cell 3 is column 2 and the fixed cell gives -1, which the range tests
  // below reject.
  const int index = cell.X - FixedCols();
  auto textOf = [](TColumn* c) {
    auto* zc = dynamic_cast<TZvColumn*>(c);
    UnicodeString hint = zc ? zc->Hint() : UnicodeString();
    return ZRLString::IsBlank(hint) ? c->Title()->Caption() : hint;
  };
  if (cell.Y != 0 || cell.X < 0) {
    SetShowHint(false);
    app->CancelHint();
    if (ShowCellHint) {
      if (index >= 0 && index < Columns()->Count()) {
        UnicodeString text = textOf(Columns()->Items(index));
        OnShowCellHint(text, index, cell.Y);
        SetHint(text);
        SetShowHint(true);
        app->HintMouseMessage(this, Message);
      }
    } else {
      // Forgotten so that returning to the same title shows its hint again.
      fHintColumn = nullptr;
    }
    return;
  }
  // Only a change of column restarts the hint; moving within one title leaves the shown hint
  // alone.
  if (index >= 0 && index < Columns()->Count() && Columns()->Items(index) != fHintColumn) {
    TColumn* column = Columns()->Items(index);
    fHintColumn = column;
    SetHint(textOf(column));
    app->CancelHint();
    SetShowHint(true);
    app->HintMouseMessage(this, Message);
  }
}

void TZvDBGrid::WndProc(TMessage& Message) {
  // Runs before the base handles the move, so the hint's text and switch are already right by
  // then.
  if (Message.Msg == WM_MOUSEMOVE) MouseMoveHints(Message);
  TZCLDBGrid::WndProc(Message);
}

void TZvDBGrid::NcCalcSize() {
  TDataSet* ds = LinkedDataSet();
  if (!ds || !ds->Active() || !ds->IsSequenced()) return;
  if (ScrollBars() != ssNone && ScrollBars() != ssHorizontal) return;
  // Tested before Handle() is used, since asking for the handle would create the window.
  if (!HandleAllocated()) return;
  const intptr_t style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  // With 20 visible rows, 50 records set the bar's bit and 20 records clear it; the other style
  // bits stay.
  const intptr_t wanted = ds->RecordCount() > VisibleRowCount() ? (style | WS_VSCROLL) : (style & ~intptr_t(WS_VSCROLL));
  // Written only when different, because setting the style sends style-change messages to the
  // window.
  if (wanted != style) SetWindowLongPtrW(Handle(), GWL_STYLE, wanted);
}

void TZvDBGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      TZCLDBGrid::Dispatch(Message);
      // Added after the base has set its result, which would otherwise overwrite it; characters
      // then reach the grid inside a dialog.
      Message.Result |= DLGC_WANTCHARS;
      return;
    case WM_NCCALCSIZE:
      // Runs before the base handles the message, so the client area is worked out with the scroll
      // bar's style already settled.
      NcCalcSize();
      break;
    case CM_SYSCOLORCHANGE:
      TZCLDBGrid::Dispatch(Message);
      fPainter->Reset();
      // The shared sort arrows follow the new system colours.
      ReloadImages();
      return;
    case WM_ZV_STYLECHANGED:
      TZCLDBGrid::Dispatch(Message);
      fPainter->Reset();
      return;
    case WM_ZV_TITLECLICK:
      WMTitleClick(static_cast<int>(Message.WParam));
      return;
    case CM_MOUSELEAVE:
      TZCLDBGrid::Dispatch(Message);
      CMMouseLeave();
      return;
    default:
      break;
  }
  TZCLDBGrid::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Unit start and end

void uZvDBGridInitialization() {
  if (gZvDBGridUnitStarts++ > 0) return;
  // The base unit starts first because the class registered below names the base grid's class as
  // its parent.
  uZCLDBGridInitialization();
  TZvClassBuilder<TZvDBGrid>(u"TZvDBGrid", ZvClassInfo<TZCLDBGrid>())
      .Owned()
      .Prop(u"MultiSelectButtonCaption", &TZvDBGrid::MultiSelectButtonCaption, &TZvDBGrid::SetMultiSelectButtonCaption)
      .Prop(u"MultiSelectButtonHint", &TZvDBGrid::MultiSelectButtonHint, &TZvDBGrid::SetMultiSelectButtonHint);
  ZvRegisterControlHook(u"TZvDBGrid", kZvDBGridHookClass);
  uZvDBGridCellInitialization();
}

void uZvDBGridFinalization() {
  // A surplus end is ignored instead of driving the count below 0. The last end undoes the steps
  // in reverse, the base unit last.
  if (gZvDBGridUnitStarts == 0 || --gZvDBGridUnitStarts > 0) return;
  uZvDBGridCellFinalization();
  ZvUnregisterControlHook(u"TZvDBGrid", kZvDBGridHookClass);
  uZCLDBGridFinalization();
}
