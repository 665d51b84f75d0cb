// The multi-line grid: the control, its layouts, geometry and life cycle.
#include "uZvMultiGrid.h"

#include <algorithm>

#include "Menus.h"
#include "Themes.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "fConfirm.h"
#include "iAppContext.h"
#include "iDPIScaling.h"
#include "iProfilerACe.h"
#include "iZCLMessages.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLScope.h"
#include "uCtlFunc.h"
#include "uHelperTWinControl.h"
#include "uVisualEffects.h"
#include "uZCLHookRegistry.h"
#include "uZvInfoGridPanel.h"
#include "uZvPopupMenu.h"

namespace {

int gMultiGridUnitStarts = 0;
constexpr const char16_t* kScrollingHookClass = u"TZCLScrollingStyleHook";
constexpr const char16_t* kInplaceEditHookClass = u"TZvInplaceEditStyleHook";

// Switches on the options from goHeaders through goAllowEdit; one with a value beyond goAllowEdit
// starts switched off.
TZvMultiGridOptions DefaultOptions() {
  TZvMultiGridOptions r;
  for (int o = goHeaders; o <= goAllowEdit; ++o) r.Include(static_cast<TZvMultiGridOption>(o));
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists and the column order

IRef<TZvMultiGrid::IZvColumnList> TZvMultiGrid::TZvColumnList::New() {
  return CFxCollectionsFactory<TZvMultiGridCustomColumn*>::NewList();
}
IRef<TZvMultiGrid::IZvLayoutList> TZvMultiGrid::TZvLayoutList::New() {
  return CFxCollectionsFactory<IRef<IZvColumnList>>::NewList();
}
IRef<TZvMultiGrid::IZvSinkList> TZvMultiGrid::TZvSinkList::New() {
  return CFxCollectionsFactory<TZvGridEventCustomSink*>::NewList();
}

int TZvMultiGrid::TZvColumnComparer::Compare(TZvMultiGridCustomColumn* A, TZvMultiGridCustomColumn* B) {
  if (A->Layout() != B->Layout()) return A->Layout() - B->Layout();
  if (A->Line() != B->Line()) return A->Line() - B->Line();
  return A->Order() - B->Order();
}

// ---------------------------------------------------------------------------
// The link

TZvGridLink::TZvGridLink(TZvMultiGrid* AGrid) : FGrid(AGrid) {
  OnActiveChanged = [this](TObject*) { FGrid->ActiveChanged(); };
  OnDataSetChanged = [this](TObject*) { FGrid->DataSetChanged(); };
  OnFocusControl = [this](TField** Field) { FGrid->FocusControl(Field); };
  OnEditingChanged = [this](TObject*) { FGrid->EditingChanged(); };
  OnRecordChanged = [this](TField* Field) { FGrid->RecordChanged(Field); };
  OnUpdateData = [this](TObject*) {
    // The flag covers the time of the write and is taken back by the scope guard even when
    // UpdateData throws. FModified is cleared after a write that returned, so a failed one leaves
    // the edit marked as pending.
    FInUpdateData = true;
    TZvScopeExit atEnd([&] { FInUpdateData = false; });
    if (FModified) FGrid->UpdateData();
    FModified = false;
  };
}

void TZvGridLink::DataSetScrolled(int Distance) {
  if (GetEnabled()) FGrid->DataSetScrolled(Distance);
}

// With an unwritten change the grid is told to take the record again and the data set's own edit
// is not cancelled here; without one the data set's edit is cancelled.
void TZvGridLink::Reset() {
  if (FModified)
    FGrid->RecordChanged(nullptr);
  else if (DataSet())
    DataSet()->Cancel();
}

// ---------------------------------------------------------------------------
// Construction and destruction

TZvMultiGrid::TZvMultiGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  fSinks = TZvSinkList::New();
  FCanEditModify = true;
  FRowHeight = DefaultRowHeight();
  FGapSize = DefaultGapSize;
  FInplaceCol = -1;
  FInplaceRow = -1;
  FGridLink = std::make_unique<TZvGridLink>(this);
  FColumns = TZvColumnList::New();
  FOptions = DefaultOptions();
  FLayouts = TZvLayoutList::New();
  FActiveRows = std::make_unique<TZvActiveRows>(this);
  FActiveRows->SetHeight(FRowHeight);
  // One row more than the data rows, for the header; SetDataRowCount keeps the same rule.
  FActiveRows->SetCount(FDataRowCount + 1);
  FBorderStyle = TFormBorderStyle::bsNone;
  TControlStyle& style = ControlStyle();
  for (TControlStyleItem s : {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable})
    style.Include(s);
  SetBounds(Left(), Top(), 100, 100);
  SetParentColor(false);
  SetColor(clWindow);
  // FRowCount is still 0 here, so the link gets the minimum buffer of one record.
  UpdateBufferCount();
  SetTabStop(true);
  fImageChangeLink = std::make_unique<TChangeLink>();
  fImageChangeLink->OnChange = [this](TObject* S) { ImagesChanged(S); };
  FBookmarks = std::make_unique<TZvBookmarkList>(this);
  fHiddenColumns = TZvColumnList::New();
  fVisibleLine = -1;
  fVisibleLinePopupMenu = new TZvPopupMenu(this);
  fHideLinesAfterEdit = -1;
  fEnableCalculateRowCount = true;
  fVisibleLineClick = false;
  // Layout 0 exists from the start, empty.
  LayoutChanged();
}

TZvMultiGrid::~TZvMultiGrid() {
  delete fVisibleLinePopupMenu;
  fVisibleLinePopupMenu = nullptr;
  // ToArray gives a copy to walk over, because freeing a column can reach Notification, which
  // removes it from the list.
  for (TZvMultiGridCustomColumn* c : fHiddenColumns->ToArray()) delete c;
  fHiddenColumns->Clear();
  if (fImages) fImages->UnRegisterChanges(fImageChangeLink.get());
  fImageChangeLink.reset();
  fSinks->Clear();
  // Sets the destroying state before the rows and columns go. LayoutChanged then returns at once
  // when a column leaves, instead of working on the active rows that are already freed.
  Destroying();
  ReleaseRowCache();
  FActiveRows.reset();
  FCanvas.reset();
  ClearColums();
  ClearLayouts();
  // These handlers call into the grid, so they are emptied before the link goes and cannot run on
  // a half-destroyed grid.
  FGridLink->OnActiveChanged = nullptr;
  FGridLink->OnDataSetChanged = nullptr;
  FGridLink->OnEditingChanged = nullptr;
  FGridLink->OnRecordChanged = nullptr;
  FGridLink.reset();
  FBookmarks.reset();
}

// The grid's own data link interface is tried first, then those of the base.
HRESULT TZvMultiGrid::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvDataLinkControl>(this, iid, obj);
  return r == S_OK ? r : TCustomControl::QueryInterface(iid, obj);
}

bool TZvMultiGrid::GetDataLinkEnabled() { return FGridLink->GetEnabled(); }
void TZvMultiGrid::SetDataLinkEnabled(bool AValue) { FGridLink->SetEnabled(AValue); }

void TZvMultiGrid::Loaded() {
  TCustomControl::Loaded();
  // LayoutChanged does nothing while the form loads, so the columns read from it are sorted and
  // placed here.
  LayoutChanged();
  SetEditMode(FOptions.Contains(goAlwaysShowEditor));
  InvalidateEditor();
  if (FOptions.Contains(goAlwaysShowEditor)) SetEditMode(true);
  // Taken after the layout is done, so the saved defaults are those of the loaded form before a
  // user's changes.
  if (!IsDesigning()) fDefaultSetting = ZvGetMultiGridProperties(this);
}

void TZvMultiGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // A hidden column freed by its owner is no longer the grid's to free.
  if (auto* col = dynamic_cast<TZvMultiGridCustomColumn*>(AComponent); col && fHiddenColumns)
    fHiddenColumns->Remove(col);
  // Objects the grid points to but does not own are let go here, so no pointer to a freed one is
  // left behind.
  if (AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent && fInfoGridPanel && AComponent == static_cast<TComponent*>(fInfoGridPanel)) fInfoGridPanel = nullptr;
  if (AComponent && fImages && AComponent == fImages) SetImages(nullptr);
}

// Row count and widths depend on the parent, so they are worked out when one is set; SetBounds
// skips the same work until then. Removing the parent needs none of it.
void TZvMultiGrid::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  if (!AParent) return;
  UpdateRowCount();
  FActiveRows->SetWidth(Width());
  CalcColumnPositions();
  if (FOptions.Contains(goAlwaysShowEditor)) {
    if (FEditMode)
      ShowEditor();
    else
      SetEditMode(true);
  }
}

void TZvMultiGrid::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  ZvSelfPaintedListParams(AParams, FBorderStyle, fCtl3D);
}

void TZvMultiGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  ZvStartVertScrollRange(this);
  UpdateScrollBar();
  // The bar takes its width from the rows.
  CalcColumnPositions();
  FActiveRows->SetWidth(Width());
}

// Asks Windows for the real client area, which leaves out the scroll bar and border, and falls
// back to the base's answer without a window.
TRect TZvMultiGrid::ClientRect() {
  TRect r;
  if (HandleAllocated() && GetClientRect(Handle(), r)) return r;
  return TCustomControl::ClientRect();
}

void TZvMultiGrid::DestroyWnd() {
  TCustomControl::DestroyWnd();
  // The row images belong to the old window.
  ReleaseRowCache();
}

void TZvMultiGrid::WndProc(TMessage& Message) {
  // Editor and keyboard messages are offered first; one that is handled does not reach the cases
  // below or the base.
  if (EditMessage(Message) || KeyMessage(Message)) return;
  switch (Message.Msg) {
    case ZV_WM_SETREADONLY:
      SetReadOnly(Message.WParam != 0);
      Message.Result = 1;
      return;
    case ZV_WM_PARENTRESTORED:
      ReleaseRowCache();
      return;
    case WM_ERASEBKGND:
      // A nonzero result tells Windows the background is done, so it is not filled before the grid
      // paints itself, which would flicker.
      Message.Result = 1;
      return;
    case WM_PAINT: {
      // The part being painted, inside the rows' horizontal extent.
      TRect r;
      // Must be asked before the base handles the message, because beginning the paint empties the
      // window's update region.
      if (!HandleAllocated() || !GetUpdateRect(Handle(), r)) r = ClientRect();
      FPaintRect = Rect(EdgeLeft, r.Top, r.Right - (EdgeLeft + EdgeRight), r.Bottom);
      TCustomControl::WndProc(Message);
      UpdateScrollBar();
      return;
    }
    case CM_FONTCHANGED:
      TCustomControl::WndProc(Message);
      // Zero means not measured, so the next DefaultTextHeight measures with the new font.
      fDefaultTextHeightByFont = 0;
      return;
    case WM_ZV_VISUALSTYLECHANGED:
      TCustomControl::WndProc(Message);
      if (HandleAllocated()) RecreateWnd();
      return;
    case WM_MOUSEMOVE:
      HeaderHint(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam));
      break;
    case WM_NCHITTEST:
      TCustomControl::WndProc(Message);
      // WM_SETCURSOR carries no position, so the point of the hit test that comes before it is
      // kept here in client coordinates.
      fHitTest = ScreenToClient(TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)});
      return;
    case WM_SETCURSOR:
      if ((Message.LParam & 0xFFFF) == HTCLIENT) {
        TZvGridState state = fGridState;
        TZvMultiGridCustomColumn* col = nullptr;
        int pos = 0, width = 0;
        // While a column is being sized the state is already gsColSizing, so the cursor stays even
        // when the mouse leaves the border.
        if (state == gsNormal) SizingHitTest(fHitTest.X, fHitTest.Y, state, col, pos, width);
        if (state == gsColSizing) {
          ZvSetShownCursor(crHSplit);
          Message.Result = 1;
          return;
        }
      }
      break;
    case CM_DESIGNHITTEST: {
      TZvGridState state = gsNormal;
      TZvMultiGridCustomColumn* col = nullptr;
      int pos = 0, width = 0;
      // A nonzero answer lets the grid take the mouse itself in the form designer, so column
      // borders can be dragged there.
      Message.Result =
          SizingHitTest(ZvLParamX(Message.LParam), ZvLParamY(Message.LParam), state, col, pos, width) ? -1 : 0;
      return;
    }
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Properties

void TZvMultiGrid::SetDataSource(TDataSource* AValue) {
  if (AValue == DataSource()) return;
  // The bookmarks mark rows of the old data set and mean nothing in another one.
  FBookmarks->Clear();
  FGridLink->SetDataSource(AValue);
  if (AValue) AValue->FreeNotification(this);
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) c->UpdateDataLink();
  ClearMaxTextWidths();
}

// Compares the old and new sets option by option and does just the work that the changed ones
// need. An option missing from the visual list is stored without a repaint.
void TZvMultiGrid::SetOptions(TZvMultiGridOptions Value) {
  const TZvMultiGridOptions old = FOptions;
  auto changed = [&](TZvMultiGridOption o) { return old.Contains(o) != Value.Contains(o); };
  bool any = false;
  for (int o = goHeaders; o <= goClearHighlightRowOnLostFocus; ++o) any = any || changed(static_cast<TZvMultiGridOption>(o));
  if (!any) return;
  // Stored before the steps below, because the methods they call read FOptions.
  FOptions = Value;
  bool visual = false;
  for (TZvMultiGridOption o : {goHeaders, goGap, goFixRowLines, goFixColLines, goRowLines, goColLines,
                               goAlwaysShowEditor, goAlwaysShowSelection, goMultiSelect})
    visual = visual || changed(o);
  if (visual) {
    if (changed(goMultiSelect)) FBookmarks->Clear();
    if (changed(goGap) || changed(goRowLines) || changed(goColLines)) CalcColumnPositions();
    // The header takes one display row and the row lines add a pixel to each row, so both change
    // how many rows fit.
    if (changed(goHeaders) || changed(goRowLines)) UpdateRowCount();
    if (changed(goHeaders) && DataSource()) DataSetChanged();
    if (changed(goAlwaysShowEditor)) {
      if (!FOptions.Contains(goAlwaysShowEditor) || FEditMode)
        HideEditor();
      else
        SetEditMode(true);
      InvalidateEditor();
    }
    RepaintGrid();
  }
  if (changed(goAlwaysShowEditor) && FOptions.Contains(goAlwaysShowEditor) && !IsLoading()) SetEditMode(true);
}

void TZvMultiGrid::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border goes into the window through CreateParams, so an existing window has to be made
  // again. Without one the value waits for the first creation.
  if (HandleAllocated()) RecreateWnd();
}

void TZvMultiGrid::SetCtl3D(bool Value) {
  if (fCtl3D == Value) return;
  fCtl3D = Value;
  if (HandleAllocated()) RecreateWnd();
  CalcColumnPositions();
  RepaintGrid();
}

void TZvMultiGrid::SetGapSize(int Value) {
  if (FGapSize == Value) return;
  FGapSize = Value;
  CalcColumnPositions();
  RepaintGrid();
}

// Read-only closes the editor. Leaving it opens the editor again just where it is always shown;
// elsewhere the user starts the edit.
void TZvMultiGrid::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  if (Value)
    SetEditMode(false);
  else if (FOptions.Contains(goAlwaysShowEditor))
    SetEditMode(true);
  RepaintGrid();
}

void TZvMultiGrid::SetDefaultLayout(int Value) {
  if (FDefaultLayout == Value) return;
  FDefaultLayout = Value;
  RepaintGrid();
}

void TZvMultiGrid::SetImages(TImageList* Value) {
  if (fImages == Value) return;
  // The old list must drop the change link before the new one takes it, or its changes would go on
  // repainting this grid.
  if (fImages) fImages->UnRegisterChanges(fImageChangeLink.get());
  fImages = Value;
  if (fImages) {
    fImages->RegisterChanges(fImageChangeLink.get());
    fImages->FreeNotification(this);
  }
  RepaintGrid();
}

void TZvMultiGrid::ImagesChanged(TObject*) { RepaintGrid(); }

void TZvMultiGrid::SetImageFieldName(const UnicodeString& Value) {
  if (fImageFieldName == Value) return;
  fImageFieldName = Value;
  RepaintGrid();
}

void TZvMultiGrid::SetDataRowCount(int Value) {
  if (FDataRowCount == Value) return;
  FDataRowCount = Value;
  FActiveRows->SetCount(Value + 1);
  Invalidate();
}

int TZvMultiGrid::RowWidth() {
  // Inside a form the client area counts, else the whole width.
  const bool inForm = Parent() && GetParentForm(this);
  // Columns share this width and RowRect uses it too, so the elastic column ends at the row's
  // edge. A client area of 300 with edges adding up to 2 gives 298.
  return (inForm ? ClientWidth() : Width()) - (EdgeLeft + EdgeRight);
}

int TZvMultiGrid::DefaultRowHeight() { return ZvGetGridRowHeightDisplay() == 1 ? 17 : 22; }

int TZvMultiGrid::ScaledDefaultRowHeight() {
  int h = DefaultRowHeight();
  if (CFxDPIScaling::ScaleUI(AppContext())) h = CFxDPIScaling::ScaleByFontHeight(h);
  return h;
}

int TZvMultiGrid::DefaultTextHeight() {
  if (fDefaultTextHeightByFont == 0) fDefaultTextHeightByFont = ZvTextMetrics().TextHeight(Font()) + 4;
  return fDefaultTextHeightByFont;
}

void TZvMultiGrid::SetRowHeight(int Value) {
  if (Value == FRowHeight) return;
  // The height never falls below the scaled default: with a default of 22, a value of 10 stores
  // 22.
  FRowHeight = std::max(Value, ScaledDefaultRowHeight());
  FActiveRows->SetHeight(FRowHeight);
  // A higher row means fewer rows in the window, so the count and the link's buffer follow.
  UpdateRowCount();
}

void TZvMultiGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int oldW = Width(), oldH = Height();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!Parent()) return;
  // The height decides how many rows fit and the width how the columns are placed, so each is
  // worked out just when it changed.
  if (Height() != oldH) UpdateRowCount();
  if (Width() != oldW) {
    CalcColumnPositions();
    FActiveRows->SetWidth(Width());
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Columns and layouts

void TZvMultiGrid::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) Proc(c);
}

void TZvMultiGrid::BeginLayout() { ++FLayoutSupressCount; }

void TZvMultiGrid::EndLayout() {
  // Calls may be nested. After two BeginLayout calls the first EndLayout does nothing and the
  // second lays out once; an EndLayout too many is ignored.
  if (FLayoutSupressCount <= 0) return;
  if (--FLayoutSupressCount == 0) LayoutChanged();
}

// With fVisibleLine at -1 all lines show. Otherwise a column of another line is kept aside in
// fHiddenColumns, once, because the destructor frees what is in that list.
void TZvMultiGrid::AddColumn(TZvMultiGridCustomColumn* AColumn) {
  if (!AColumn) return;
  if (fVisibleLine < 0 || AColumn->Line() == fVisibleLine)
    AttachColumn(AColumn);
  else if (!fHiddenColumns->Contains(AColumn))
    fHiddenColumns->Add(AColumn), AColumn->FreeNotification(this);
}

void TZvMultiGrid::ClearColums() {
  FLastSelectedColumn = nullptr;
  FSelectedColumn = nullptr;
  // Each column leaves the list as it goes.
  while (FColumns->GetCount() > 0) {
    TZvMultiGridCustomColumn* c = FColumns->Last();
    delete c;
    // A column that did not take itself out is removed here; left in the list it would be freed a
    // second time.
    if (FColumns->GetCount() > 0 && FColumns->Last() == c) FColumns->Delete(FColumns->GetCount() - 1);
  }
  if (!ComponentState().Contains(csDestroying)) LayoutChanged();
}

void TZvMultiGrid::RelocateColumns(const std::vector<TZvMultiGridCustomColumn*>& AColumns, int ANewLine,
                                   int ANewOrder, int ANewWidth, bool ANewReadonly, bool ANewElastic) {
  for (TZvMultiGridCustomColumn* c : AColumns) {
    if (!c) continue;
    c->SetLine(ANewLine);
    c->SetOrder(ANewOrder);
    c->SetElastic(ANewElastic);
    // A width of 3 or less means that the columns keep their own: passing 0 changes the line, the
    // order and the flags but no width.
    if (ANewWidth > 3) c->SetWidth(ANewWidth);
    c->SetReadOnly(ANewReadonly);
  }
}

void TZvMultiGrid::AddSink(TZvGridEventCustomSink* ASink) {
  if (ASink) fSinks->Add(ASink);
}

void TZvMultiGrid::RemoveSink(TZvGridEventCustomSink* ASink) { fSinks->Remove(ASink); }

bool TZvMultiGrid::IsGridFocused() {
  if (!HandleAllocated()) return false;
  // The in-place editor's focus counts as the grid's once the editor exists.
  HWND f = GetFocus();
  return f && f == Handle();
}

// A new record in which nothing was entered is cancelled rather than written. In other cases the
// link is asked to pass pending changes to the data set.
void TZvMultiGrid::FinalizeColumns() {
  if (!FGridLink->Active()) return;
  TDataSet* ds = FGridLink->DataSet();
  if (ds && ds->State() == dsInsert && !ds->Modified() && !FGridLink->IsModified()) {
    ds->Cancel();
    return;
  }
  FGridLink->UpdateRecord();
}

// An index out of range gives null, so the caller has to test the result.
IRef<TZvMultiGrid::IZvColumnList> TZvMultiGrid::GetLayouts(int Index) {
  if (Index < 0 || Index >= FLayouts->GetCount()) return nullptr;
  return FLayouts->GetItem(Index);
}

void TZvMultiGrid::RegisterColumn(TZvMultiGridCustomColumn* AColumn) {
  if (!FColumns->Contains(AColumn)) FColumns->Add(AColumn);
  LayoutChanged();
}

// Clears the grid's pointers to the column before it leaves, and ends a sizing in progress, since
// no column would be left to size.
void TZvMultiGrid::UnregisterColumn(TZvMultiGridCustomColumn* AColumn) {
  if (FSelectedColumn == AColumn) FSelectedColumn = nullptr;
  if (FLastSelectedColumn == AColumn) FLastSelectedColumn = nullptr;
  if (fHintColumn == AColumn) fHintColumn = nullptr;
  if (fSizingColumn == AColumn) fSizingColumn = nullptr, fGridState = gsNormal;
  FColumns->Remove(AColumn);
  LayoutChanged();
}

void TZvMultiGrid::ColumnChanged(TZvMultiGridCustomColumn*) {
  if (!IsLoading()) LayoutChanged();
}

void TZvMultiGrid::ClearLayouts() {
  // Called before the lists are emptied, so a handler still sees the old layouts; OnLayoutsChanged
  // follows when the new ones are ready.
  if (OnLayoutsChange) OnLayoutsChange(this);
  FLayouts->Clear();
  LeaveColumn(true);
}

// Rebuilds everything that depends on the columns: sorts them, splits them into layouts, places
// them and then tells the listeners. While loading, destroying or between BeginLayout and
// EndLayout it does nothing; Loaded and the last EndLayout make up for it.
void TZvMultiGrid::LayoutChanged() {
  if (IsLoading() || ComponentState().Contains(csDestroying) || FLayoutSupressCount > 0) return;
  ProfilerEnter(u"LayoutChanged");
  // A stable sort: columns equal in layout, line and order keep the order
  // they were registered in.
  std::vector<TZvMultiGridCustomColumn*> cols = FColumns->ToArray();
  std::stable_sort(cols.begin(), cols.end(), [](TZvMultiGridCustomColumn* a, TZvMultiGridCustomColumn* b) {
    return TZvColumnComparer::Compare(a, b) < 0;
  });
  FColumns->Clear();
  FColumns->AddRange(cols);
  ClearLayouts();
  // Layout 0 exists even without columns. A gap is filled with empty lists, so columns in layouts
  // 0 and 2 give three lists and the index stays the layout's number.
  FLayouts->Add(TZvColumnList::New());
  for (TZvMultiGridCustomColumn* c : cols) {
    // A negative layout number counts as layout 0.
    const int layout = std::max(0, c->Layout());
    while (FLayouts->GetCount() <= layout) FLayouts->Add(TZvColumnList::New());
    FLayouts->GetItem(layout)->Add(c);
  }
  CalcColumnPositions();
  if (OnLayoutsChanged) OnLayoutsChanged(this);
  // The copy lets a sink remove itself while it is being told.
  for (TZvGridEventCustomSink* s : fSinks->ToArray()) s->ColumnLayoutChanged();
  RepaintGrid();
  ProfilerExit(u"LayoutChanged");
}

// Works through each layout in three steps: line heights, elastic widths, then positions, which
// add up the widths just set. All rows share one height, that of the highest layout.
void TZvMultiGrid::CalcColumnPositions() {
  if (IsLoading()) return;
  const bool colLines = FOptions.Contains(goColLines), rowLines = FOptions.Contains(goRowLines);
  int rowHeight = 0;
  std::vector<TZvMultiGridCustomColumn*> cols;
  for (int li = 0; li < FLayouts->GetCount(); ++li) {
    cols = FLayouts->GetItem(li)->ToArray();
    int lastLine = 0;
    for (TZvMultiGridCustomColumn* c : cols) lastLine = std::max(lastLine, c->Line());
    std::vector<int> lineHeight(static_cast<size_t>(lastLine) + 1, 0);
    for (TZvMultiGridCustomColumn* c : cols)
      if (c->Visible() && c->Line() >= 0) lineHeight[static_cast<size_t>(c->Line())] = std::max(lineHeight[static_cast<size_t>(c->Line())], c->Height());
    int layoutHeight = 0;
    // Two lines of 19 with row lines give 19 + 1 + 19 = 39; no separator follows the last line.
    for (int k = 0; k <= lastLine; ++k) layoutHeight += lineHeight[static_cast<size_t>(k)] + (rowLines && k < lastLine ? 1 : 0);
    rowHeight = std::max(rowHeight, layoutHeight);
    if (rowHeight < 1) rowHeight = ScaledDefaultRowHeight();
    // Elastic widths.
    for (int k = 0; k <= lastLine; ++k) {
      TZvMultiGridCustomColumn* elastic = nullptr;
      int fixed = 0;
      for (TZvMultiGridCustomColumn* c : cols) {
        if (!c->Visible() || c->Line() != k) continue;
        // The first visible elastic column of a line takes the space left over. A second one loses
        // its elastic flag and counts with its width like the fixed ones.
        if (c->Elastic() && !elastic) {
          elastic = c;
        } else {
          if (c->Elastic()) c->DropElastic();
          fixed += c->Width();
        }
        if (colLines) fixed += 1;
      }
      if (!elastic) continue;
      // A row of 300 with fixed columns of 100 and 50, three column lines and a gap of 12 leaves
      // 300 - 153 - 12 = 135. The image width plus 3 is the same offset that DataRect adds.
      int w = RowWidth() - fixed - GapSize() - (ShowsImages() ? fImages->Width() + 3 : 0);
      // In a grid too narrow for its fixed columns the value can be negative, so the minimum width
      // holds and the line runs past the row's edge.
      elastic->StoreWidth(std::max(w, static_cast<int>(MinElasticWidth)));
    }
    // Positions.
    int top = 0;
    for (int l = 0; l <= lastLine; ++l) {
      int x = 0;
      for (TZvMultiGridCustomColumn* c : cols) {
        if (!c->Visible() || c->Line() != l) continue;
        // Positions count from the start of the line's data. Widths of 100 and 50 with column
        // lines put the third column at 152.
        c->SetPosition(x, top);
        x += c->Width() + (colLines ? 1 : 0);
      }
      const int h = lineHeight[static_cast<size_t>(l)];
      top += h + (h > 0 && rowLines && l < lastLine ? 1 : 0);
    }
  }
  if (FLayouts->GetCount() == 0 && rowHeight < 1) rowHeight = ScaledDefaultRowHeight();
  if (rowHeight != FRowHeight) {
    // SetRowHeight also counts the rows that fit again; with an unchanged height it is enough to
    // refresh the active rows.
    SetRowHeight(rowHeight);
  } else {
    FActiveRows->Refresh();
  }
  // Comes last, so that the editor follows its column to the new place and size.
  UpdateEdit();
}

// ---------------------------------------------------------------------------
// Rows

TRect TZvMultiGrid::RowRect(int ADisplayRow) {
  // Display rows include the header when it is shown. With a height of 22 and row lines, row 2
  // runs from 2 * 22 + 2 = 46 to 68.
  int top = ADisplayRow * FRowHeight + (FOptions.Contains(goRowLines) ? ADisplayRow : 0);
  return Rect(EdgeLeft, top, EdgeLeft + RowWidth(), top + FRowHeight);
}

TRect TZvMultiGrid::DataRect(int ADisplayRow) {
  TRect r = RowRect(ADisplayRow);
  if (FOptions.Contains(goGap)) r.Left += FGapSize;
  if (ShowsImages()) r.Left += fImages->Width() + 3;
  return r;
}

TRect TZvMultiGrid::FullRowRect(int ADisplayRow) {
  TRect r = RowRect(ADisplayRow);
  // Covers the whole client width and the pixel above and below, where the row lines lie.
  // ClientRowRect leaves those two pixels out.
  return Rect(0, r.Top - 1, ClientWidth(), r.Bottom + 1);
}

TRect TZvMultiGrid::ClientRowRect(int ADisplayRow) {
  TRect r = RowRect(ADisplayRow);
  return Rect(0, r.Top, ClientWidth(), r.Bottom);
}

int TZvMultiGrid::RowAtPoint(TPoint P) {
  // -1: the header; -2: no row.
  const int step = FRowHeight + (FOptions.Contains(goRowLines) ? 1 : 0);
  if (P.Y < 0 || step <= 0) return -2;
  // With a height of 22 and a row line, y = 50 gives 50 / 23 = 2, which under a header is data row
  // 1. The line's pixel belongs to the row above it.
  int d = P.Y / step;
  if (FOptions.Contains(goHeaders)) {
    if (d == 0) return -1;
    --d;
  }
  return d < FDataRowCount ? d : -2;
}

// Works out how many data rows fit and gives the link a buffer of that size. A height of 240 with
// rows of 22 and row lines fits 10, and the header leaves 9. An unchanged count ends here, so
// small changes of size do not touch the link.
void TZvMultiGrid::UpdateRowCount() {
  if (!fEnableCalculateRowCount) return;
  const bool inForm = Parent() && GetParentForm(this);
  const int h = inForm ? ClientHeight() : Height();
  int n = FRowHeight > 0 ? h / (FRowHeight + (FOptions.Contains(goRowLines) ? 1 : 0)) : 0;
  if (FOptions.Contains(goHeaders)) --n;
  if (n == FRowCount) return;
  FRowCount = n;
  // A new height (the window resized or moved to another screen) brings no
  // new data: the editor stays on its column, with what the user typed and
  // has not written yet still pending.
  const bool editing = FEditMode && FInplaceEdit && FSelectedColumn && FInplaceEdit->Visible();
  TZvPendingEdit typed;
  // Taken before the buffer and the active state are refreshed, as that can close the editor and
  // lose the typed text.
  const bool pending = TakePendingEdit(typed);
  const int column = FInplaceCol;
  UpdateBufferCount();
  UpdateDataRowCount();
  ActiveChanged();
  if (!editing || !FGridLink->Active()) return;
  if (!FEditMode && CanEditShow()) {
    // The column is put back first, so that ShowEditor opens where the user was.
    FInplaceCol = column;
    ShowEditor();
  }
  if (pending) RestorePendingEdit(typed);
}

void TZvMultiGrid::UpdateBufferCount() {
  // The link needs at least one record, even when the window is too low for a single row.
  const int n = std::max(FRowCount, 1);
  if (FGridLink->BufferCount() != n) FGridLink->SetBufferCount(n);
}

void TZvMultiGrid::UpdateDataRowCount() {
  // An inactive or empty data set still shows one blank row.
  int n = 1;
  if (FGridLink->Active() && FGridLink->RecordCount() > 0) n = FGridLink->RecordCount();
  SetDataRowCount(n);
}

void TZvMultiGrid::SetCurrentRow(int ARow) {
  // The old row is invalidated while FRowIndex still points to it, the new one below, so both the
  // lost and the gained highlight are painted.
  InvalidateDataRow(FRowIndex);
  FRowIndex = ARow;
  InvalidateEditor();
  FInplaceRow = FRowIndex;
  if (FOptions.Contains(goHeaders)) InvalidateRow(0);
  InvalidateRow(DisplayRow(FRowIndex));
}

int TZvMultiGrid::GetActiveRecord() { return FGridLink->Active() ? FGridLink->ActiveRecord() : 0; }

void TZvMultiGrid::SetActiveRecord(int AValue) {
  if (FGridLink->Active() && FGridLink->ActiveRecord() != AValue) FGridLink->SetActiveRecord(AValue);
}

// Runs AProc with the link moved to the record of ARow and moves it back afterwards, also when
// AProc throws. Without an active link AProc runs with no move.
void TZvMultiGrid::WithActiveRecord(int ARow, const std::function<void()>& AProc) {
  if (!FGridLink->Active()) {
    AProc();
    return;
  }
  const int keep = FGridLink->ActiveRecord();
  SetActiveRecord(ARow);
  TZvScopeExit atEnd([&] { SetActiveRecord(keep); });
  AProc();
}

void TZvMultiGrid::DoLayoutIndexNeeded(int& ALayout) {
  if (!OnLayoutIndexNeeded) return;
  try {
    OnLayoutIndexNeeded(this, ALayout);
  } catch (...) {
    // A failing handler leaves the caller with layout 0, which exists after each rebuild, and the
    // error still goes on.
    ALayout = 0;
    throw;
  }
}

bool TZvMultiGrid::IsRowSelected(int ARow) {
  // With no bookmarks the answer is known without moving the link's active record.
  if (!FGridLink->Active() || FBookmarks->Count() == 0) return false;
  bool r = false;
  WithActiveRecord(ARow, [&] { r = FBookmarks->CurrentRowSelected(); });
  return r;
}

bool TZvMultiGrid::IsCurrentRowSelected() { return FGridLink->Active() && FBookmarks->CurrentRowSelected(); }

bool TZvMultiGrid::AcquireFocus() {
  if (HandleAllocated() && GetFocus() == Handle()) return true;
  // A grid that cannot take the focus answers true, so the caller may go on. False means that the
  // focus was asked for and did not arrive, for instance because another control kept it.
  if (!TWinControlHelper::CanFocusInForm(this)) return true;
  SetFocus();
  return HandleAllocated() && GetFocus() == Handle();
}

int TZvMultiGrid::ActiveLayout() {
  // The editor's row counts before the current row. The layout is read with that row's record
  // active, as it may depend on the record's data.
  const int row = FInplaceRow >= 0 ? FInplaceRow : FRowIndex;
  if (!FActiveRows->GetExists(row) && row > FActiveRows->Count()) return -1;
  int r = -1;
  WithActiveRecord(row, [&] { r = FActiveRows->GetRows(row)->Layout(); });
  return r;
}

// ---------------------------------------------------------------------------
// The profiler of the component area

void TZvMultiGrid::ProfilerEnter(StringView AMethod) {
  if (!fProfilerAsked) {
    // Marked before asking, so a context without a profiler is asked once and not at each call.
    fProfilerAsked = true;
    if (auto ext = ZvQueryExtension<IZvProfilerACe>(AppContext())) fProfiler = ext->GetCPNTProfiler();
  }
  if (fProfiler && IZvProfiler::MayRecord()) fProfiler->EnterProc(Name(), UnicodeString(AMethod), nullptr);
}

void TZvMultiGrid::ProfilerExit(StringView AMethod) {
  // Does not look for a profiler itself; the matching ProfilerEnter has done so.
  if (fProfiler && IZvProfiler::MayRecord()) fProfiler->ExitProc(Name(), UnicodeString(AMethod), nullptr);
}

// ---------------------------------------------------------------------------
// Unit start

namespace {

// A column class with the properties every column class stores.
template <class T>
TZvClassBuilder<T> ColumnClass(const UnicodeString& AName, int AWidth) {
  // The shared properties are declared on the builder, which is returned so that the caller can
  // chain those of its own column class.
  TZvClassBuilder<T> b(AName, ZvClassInfo<TComponent>());
  b.Owned()
      .Prop(u"Caption", &T::Caption, &T::SetCaption)
      .Prop(u"Hint", &T::Hint, &T::SetHint)
      .Prop(u"Width", &T::Width, &T::SetWidth)
      .Default(AWidth)
      .Prop(u"Height", &T::StoredHeight, &T::SetHeight)
      .Default(19)
      .Prop(u"Layout", &T::Layout, &T::SetLayout)
      .Default(0)
      .Prop(u"Line", &T::Line, &T::SetLine)
      .Default(0)
      .Prop(u"Order", &T::Order, &T::SetOrder)
      .Default(0)
      .Prop(u"Elastic", &T::Elastic, &T::SetElastic)
      .Default(false)
      .Prop(u"FieldName", &T::FieldName, &T::SetFieldName)
      .Prop(u"Visible", &T::Visible, &T::SetVisible)
      .Default(true);
  return b;
}

}  // namespace

void uZvMultiGridInitialization() {
  if (gMultiGridUnitStarts++ > 0) return;
  ZvRegisterControlHook(u"TZvMultiGrid", kScrollingHookClass);
  // The hook class is made known under its name before the in-place editor is tied to that name.
  ZvRegisterHookClass<TZvInplaceEditStyleHook>(kInplaceEditHookClass);
  ZvRegisterControlHook(u"TZvInplaceEdit", kInplaceEditHookClass);
  // The highlight of a grid colours its editor.
  ZvSetMultiGridEditorResolver([](TControl* AControl, bool& AHandled) -> TControl* {
    auto* grid = dynamic_cast<TZvMultiGrid*>(AControl);
    // Tells a read-only grid, which is handled but has no editor to colour, from a control that is
    // no multi-line grid.
    AHandled = grid != nullptr;
    return grid && !grid->ReadOnly() ? grid->GetInplaceEdit() : nullptr;
  });
  TZvClassBuilder<TZvMultiGrid>(u"TZvMultiGrid", ZvClassInfo<TWinControl>()).Owned();
  ColumnClass<TZvMultiGridColumn>(u"TZvMultiGridColumn", 100)
      .Prop(u"AutoSize", &TZvMultiGridColumn::AutoSize, &TZvMultiGridColumn::SetAutoSize)
      .Default(false);
  ColumnClass<TZvMultiGridBooleanColumn>(u"TZvMultiGridBooleanColumn", 50);
  ColumnClass<TZvMultiGridLookupColumn>(u"TZvMultiGridLookupColumn", 100)
      .Prop(u"TextFromField", &TZvMultiGridLookupColumn::TextFromField, &TZvMultiGridLookupColumn::SetTextFromField)
      .Default(false);
  ColumnClass<TZvMultiGridDateColumn>(u"TZvMultiGridDateColumn", 100)
      .Prop(u"ShowTime", &TZvMultiGridDateColumn::ShowTime, &TZvMultiGridDateColumn::SetShowTime)
      .Default(false);
  ColumnClass<TZvMultiGridNumericTimeColumn>(u"TZvMultiGridNumericTimeColumn", 100)
      .Prop(u"EditMask", &TZvMultiGridNumericTimeColumn::EditMask, &TZvMultiGridNumericTimeColumn::SetEditMask);
  using R = TZvMultiGridRollColumn;
  ColumnClass<R>(u"TZvMultiGridRollColumn", 100)
      .Prop(u"ClassID", &R::ClassID, &R::SetClassID)
      .Prop(u"SecurityMask", &R::SecurityMask, &R::SetSecurityMask)
      .Default(0)
      .Prop(u"ForcedField", &R::ForcedField, &R::SetForcedField)
      .Default(false)
      .Prop(u"TextField", &R::TextField, &R::SetTextField)
      .Prop(u"CallGetTextEvent", &R::CallGetTextEvent, &R::SetCallGetTextEvent)
      .Default(false);
  using O = TZvMultiGridObjectRollColumn;
  ColumnClass<O>(u"TZvMultiGridObjectRollColumn", 100)
      .Prop(u"TextField", &O::TextField, &O::SetTextField)
      .Prop(u"CallGetTextEvent", &O::CallGetTextEvent, &O::SetCallGetTextEvent)
      .Default(false);
}

void uZvMultiGridFinalization() {
  // An end without a start is ignored, and just the last end takes the resolver and the two
  // control hooks back.
  if (gMultiGridUnitStarts <= 0 || --gMultiGridUnitStarts > 0) return;
  ZvSetMultiGridEditorResolver(nullptr);
  ZvUnregisterControlHook(u"TZvMultiGrid", kScrollingHookClass);
  ZvUnregisterControlHook(u"TZvInplaceEdit", kInplaceEditHookClass);
}
