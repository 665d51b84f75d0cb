// The data-aware grid's model: construction, options, the update and
// layout brackets with the deferred layout, the layout rebuilt from the
// columns and the data set, row counts, the reactions to the data link,
// scrolling by records, notifications, streaming of the columns and
// scaling.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Filer.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "uVclDBGrids.h"

#include "Imm.h"

namespace {

constexpr UINT kDBScrollInvalidate = 2;

// 18 is the value ZvGridPrimaryLanguage gives for a locale that starts with "ko".
bool KoreanLocale() { return ZvGridPrimaryLanguage() == 18; }

// SetOptions runs a layout only when one of these options changes, so an option that affects row
// or column geometry or the permanent editor has to be listed here.
const TDBGridOptions kLayoutOptions{dgEditing,   dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                    dgColLines,  dgRowLines,         dgRowSelect, dgAlwaysShowSelection};

// Makes sure the shared indicator images exist before the grid base is built.
TComponent* PrepareIndicatorImages(TComponent* AOwner) {
  InitImageCollection();
  return AOwner;
}

}  // namespace

int& ZvGridPrimaryLanguage() {
  static int language = [] {
    // The first variable that is set and not empty decides alone: LC_ALL=cs_CZ with LANG=ko_KR
    // gives 0. The environment is read once; later changes come only through the returned
    // reference.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(var); v && *v) return std::strncmp(v, "ko", 2) == 0 ? 18 : 0;
    return 0;
  }();
  return language;
}

TDBGridOptions DefaultDBGridOptions() {
  TDBGridOptions o{dgEditing,  dgTitles,        dgIndicator,     dgColumnResize, dgColLines,     dgRowLines,
                   dgTabs,     dgConfirmDelete, dgCancelOnExit,  dgTitleClick,   dgTitleHotTrack};
  if (KoreanLocale()) o.Include(dgAlwaysShowEditor);
  return o;
}

TZVclCustomDBGrid::TZVclCustomDBGrid(TComponent* AOwner) : TZVclCustomGrid(PrepareIndicatorImages(AOwner)) {
  TZVclCustomGrid::SetDefaultDrawing(false);
  FAcquireFocus = true;
  FIndicators = std::make_unique<TVirtualImageList>(nullptr);
  FIndicators->SetSize(13, 13);
  FIndicators->SetImageCollection(ZvIndicatorImages());
  FIndicators->SetAutoFill(true);
  FTitleOffset = 1;
  FIndicatorOffset = 1;
  FIndicatorWidth = 17;
  FUpdateFields = true;
  FOptions = DefaultDBGridOptions();
  DesignOptionsBoost = TGridOptions{goColSizing};
  VirtualView = true;
  UsesBitmap();
  SetScrollBars(ssHorizontal);
  TGridOptions base{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                    goColMoving,     goEditing,       goTabs,     goFixedRowClick, goFixedHotTrack};
  if (FOptions.Contains(dgAlwaysShowEditor)) base.Include(goAlwaysShowEditor);
  TZVclCustomGrid::SetOptions(base);
  FColumns.reset(CreateColumns());
  // One title row and one data row, one indicator column and one data column, in step with the two
  // offsets of 1 set above.
  SetRowCount(2);
  SetColCount(2);
  FDataLink.reset(CreateDataLink());
  SetColor(clWindow);
  SetParentColor(false);
  FTitleFont.Assign(&Font());
  // Bound after the copy, so that taking over the grid's font doesn't count as a change of the
  // title font, which would switch off the parent font.
  FTitleFont.OnChange = TNotifyEventMethod::Bind<TZVclCustomDBGrid, &TZVclCustomDBGrid::TitleFontChanged>(this);
  SetSaveCellExtents(false);
  FDrawDefault = true;
  FBookmarks = std::make_unique<TBookmarkList>(this);
  HideEditor();
  FVerticalRowPadding = 7;
}

TZVclCustomDBGrid::~TZVclCustomDBGrid() {
  // Stops InternalLayout, which detaching the data source below could otherwise reach while the
  // grid is being taken apart.
  FDestroying = true;
  if (FFloatHost) {
    // The float's form goes with the grid, which leaves it first.
    SetParent(nullptr);
    FFloatHost.reset();
  }
  // Detached while the columns still exist, because the reactions to the link walk through
  // FColumns.
  FDataLink->SetDataSource(nullptr);
  FColumns.reset();
  // The vector holds plain pointers to the columns just freed.
  FVisibleColumns.clear();
  FDataLink.reset();
  FIndicators.reset();
  FBookmarks.reset();
  ReleaseBitmap();
}

// ---------------------------------------------------------------------------
// Brackets

void TZVclCustomDBGrid::BeginLayout() {
  // Brackets nest. Each one opens an update bracket of the grid, but only the outermost holds back
  // the column collection as well.
  BeginUpdate();
  if (FLayoutLock == 0) FColumns->BeginUpdate();
  ++FLayoutLock;
}

void TZVclCustomDBGrid::EndLayout() {
  if (FLayoutLock == 0) return;
  // Closing in a destructor keeps the counters balanced when InternalLayout throws. It also keeps
  // the lock at 1 while the layout runs, so a LayoutChanged raised from inside can't start a
  // second one.
  struct TClose {
    TZVclCustomDBGrid* G;
    ~TClose() {
      if (G->FLayoutLock == 1) G->FColumns->EndUpdate();
      --G->FLayoutLock;
      G->EndUpdate();
    }
  } close{this};
  if (FLayoutLock == 1) InternalLayout();
}

// Closes one bracket like EndLayout but without a layout, even when it is the outermost.
void TZVclCustomDBGrid::CancelLayout() {
  if (FLayoutLock == 0) return;
  if (FLayoutLock == 1) FColumns->EndUpdate();
  --FLayoutLock;
  EndUpdate();
}

// Succeeds only when no update or layout bracket is open. On true a layout bracket has been
// opened, and the caller must close it with EndLayout or CancelLayout.
bool TZVclCustomDBGrid::AcquireLayoutLock() {
  if (FUpdateLock != 0 || FLayoutLock != 0) return false;
  BeginLayout();
  return true;
}

// Does nothing inside a layout bracket, whose outermost EndLayout lays out anyway; many changes in
// one bracket thus cost one layout.
void TZVclCustomDBGrid::LayoutChanged() {
  if (AcquireLayoutLock()) EndLayout();
}

void TZVclCustomDBGrid::PostDeferredLayout() {
  MSG m;
  // Looks for a waiting message without removing it, so at most one deferred layout stands in the
  // queue.
  if (HandleAllocated() && !PeekMessageW(m, Handle(), WM_ZV_DEFERLAYOUT, WM_ZV_DEFERLAYOUT, PM_NOREMOVE))
    PostMessageW(Handle(), WM_ZV_DEFERLAYOUT, 0, 0);
}

// Closes the current bracket without a layout and leaves the work to the message loop, for moments
// when the data set can't be read.
void TZVclCustomDBGrid::DeferLayout() {
  PostDeferredLayout();
  CancelLayout();
}

void TZVclCustomDBGrid::DeferredLayoutMessage() {
  if (AcquireLayoutLock())
    EndLayout();
  else
    // Another bracket is open: ask again later without closing it.
    PostDeferredLayout();
}

// ---------------------------------------------------------------------------
// Layout

void TZVclCustomDBGrid::CheckForPassthroughs() {
  // A stored column that follows a default one marks a mixed set, and then the default columns go:
  // default, stored, default leaves just the stored one. Stored columns followed by default ones
  // stay as they are.
  bool seenDefault = false;
  for (int i = 0; i < FColumns->Count(); ++i) {
    TColumn* c = FColumns->Items(i);
    if (!c->Stored()) {
      seenDefault = true;
    } else if (seenDefault) {
      // Walks backwards, because a deleted column leaves the collection and the ones behind it
      // move down.
      for (int j = FColumns->Count() - 1; j >= 0; --j)
        if (!FColumns->Items(j)->Stored()) delete FColumns->Items(j);
      return;
    }
  }
}

void TZVclCustomDBGrid::DefineFieldMap() {
  // Customised columns decide which fields the link carries and in what order; otherwise the
  // visible fields of the data set do. InternalLayout calls this only with an active link, so the
  // data set exists.
  if (FColumns->State() == csCustomized) {
    FDataLink->SetSparseMap(true);
    for (int i = 0; i < FColumns->Count(); ++i) FDataLink->AddMapping(FColumns->Items(i)->FieldName());
  } else {
    FDataLink->SetSparseMap(false);
    TDataSet* ds = FDataLink->DataSet();
    for (int i = 0; i < ds->FieldList().Count(); ++i) {
      TField* f = ds->FieldList()[i];
      if (f->Visible()) FDataLink->AddMapping(f->FullName());
    }
  }
}

bool TZVclCustomDBGrid::FieldIsMapped(TField* F) const {
  for (int i = 0; i < FDataLink->FieldCount(); ++i)
    if (FDataLink->Fields(i) == F) return true;
  return false;
}

void TZVclCustomDBGrid::ResetColumnFieldBindings() {
  // Customised columns merely lose their binding; none is added, removed or reordered.
  if (FColumns->State() == csCustomized) {
    for (int i = 0; i < FColumns->Count(); ++i) FColumns->Items(i)->SetField(nullptr);
    return;
  }
  if (!FDataLink->Active() && FDataLink->DefaultFields()) {
    FColumns->Clear();
  } else {
    // Drops columns whose field is gone or no longer mapped; the others are reused below and so
    // keep their settings.
    for (int i = FColumns->Count() - 1; i >= 0; --i) {
      TColumn* c = FColumns->Items(i);
      if (!c->Field() || !FieldIsMapped(c->Field())) delete c;
    }
  }
  int n = FDataLink->FieldCount();
  // Lets the loop run once for an empty grid, which gives it a single blank column.
  if (n == 0 && FColumns->Count() == 0) n = 1;
  for (int j = 0; j < n; ++j) {
    TField* f = FDataLink->Fields(j);
    TColumn* c = nullptr;
    if (f) {
      // Positions before j are already settled, so the search starts at j. With fields A, B, C and
      // columns C, A: A moves to 0, B is added and moved to 1, and C is then found at 2.
      for (int k = j; k < FColumns->Count() && !c; ++k)
        if (FColumns->Items(k)->Field() == f) c = FColumns->Items(k);
      if (!c) {
        c = FColumns->InternalAdd();
        c->SetField(f);
      }
    } else {
      c = FColumns->InternalAdd();
    }
    c->SetIndex(j);
  }
}

void TZVclCustomDBGrid::InternalLayout() {
  // While loading, the columns are still incomplete; Loaded asks for the layout afterwards.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) || FDestroying) return;
  ++FInternalLayouts;
  // This layout does what a waiting deferred message would ask for, so the message is taken out of
  // the queue.
  if (HandleAllocated()) KillMessage(Handle(), WM_ZV_DEFERLAYOUT);
  // The set of columns must be settled before the field map is built from it, and the map before
  // the columns are bound to fields.
  CheckForPassthroughs();
  FIndicatorOffset = FOptions.Contains(dgIndicator) ? 1 : 0;
  FDataLink->ClearMapping();
  if (FDataLink->Active()) DefineFieldMap();
  TDataSet* ds = FDataLink->DataSet();
  fDoubleBuffered = !UseRightToLeftAlignment() && ds && ds->ObjectView();
  ResetColumnFieldBindings();
  FVisibleColumns.clear();
  for (int i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->Showing()) FVisibleColumns.push_back(FColumns->Items(i));
  SetColCount(FColumns->Count() + FIndicatorOffset);
  SetFixedCols(GetFixedColCount());
  FTitleOffset = 0;
  if (FOptions.Contains(dgTitles)) {
    FTitleOffset = 1;
    if (ds && ds->ObjectView())
      for (TColumn* c : FVisibleColumns) FTitleOffset = std::max(FTitleOffset, c->Depth() + 1);
  }
  // Rows first, since the title heights are set only for rows that exist; the active row comes
  // last, when the offsets and counts it relies on are final.
  UpdateRowCount();
  MeasureTitleHeights();
  SetColumnAttributes();
  UpdateActive();
  Invalidate();
}

// Scales a system metric from 96 dots per inch to the grid's own resolution: 17 pixels become 26
// at 144.
int TZVclCustomDBGrid::ScaledMetric(int AIndex) const { return MulDiv(GetSystemMetrics(AIndex), FCurrentPPI, 96); }

void TZVclCustomDBGrid::MeasureTitleHeights() {
  TZvTextMetrics& tm = ZvTextMetrics();
  int h = tm.TextHeight(Font()) + FVerticalRowPadding;
  if (FOptions.Contains(dgRowLines)) h += ActualGridLineWidth();
  SetDefaultRowHeight(h);
  if (DefaultRowHeight() < GetMinRowHeight()) SetDefaultRowHeight(GetMinRowHeight());
  const int b = ScaledMetric(SM_CYHSCROLL);
  if (!FOptions.Contains(dgTitles)) return;
  // One entry per title row and a spare one. With FTitleOffset 2, entries 0 and 1 become row
  // heights, while entry 2 only takes in columns one level deeper. Still deeper columns, which
  // must be hidden ones, are skipped.
  std::vector<int> heights(static_cast<size_t>(FTitleOffset) + 1, 0);
  for (int i = 0; i < FColumns->Count(); ++i) {
    TColumn* c = FColumns->Items(i);
    const int d = c->Depth();
    if (d >= static_cast<int>(heights.size())) continue;
    int k = tm.TextHeight(c->Title()->Font()) + FVerticalRowPadding + 1;
    // An expandable title must have room for its button, sized like the scaled horizontal scroll
    // bar.
    if (c->Expandable()) k = std::max(k, b);
    heights[static_cast<size_t>(d)] = std::max(heights[static_cast<size_t>(d)], k);
  }
  // No column lies at the top level, as in a grid without columns, so the grid's title font gives
  // the height.
  if (heights[0] == 0) heights[0] = tm.TextHeight(FTitleFont) + FVerticalRowPadding + 1;
  heights[0] = std::max(heights[0], GetMinTitleHeight());
  for (size_t i = 0; i + 1 < heights.size(); ++i)
    if (static_cast<int>(i) < RowCount()) SetRowHeights(static_cast<int>(i), heights[i]);
}

void TZVclCustomDBGrid::UpdateRowCount() {
  const int old = RowCount();
  // The row count has to exceed the number of fixed rows before that number is set.
  if (RowCount() <= FTitleOffset) SetRowCount(FTitleOffset + 1);
  SetFixedRows(FTitleOffset);
  if (FDataLink->Active() && FDataLink->RecordCount() != 0 && HandleAllocated()) {
    // A temporary count large enough to fill the window, so that VisibleRowCount measures the
    // window's room and not the present number of rows.
    SetRowCount(1000);
    const int v = VisibleRowCount();
    FDataLink->SetBufferCount(v > 0 ? v : 1);
    // The count follows the records the link holds after its buffer was resized: 5 records and one
    // title row make 6 rows.
    SetRowCount(FDataLink->RecordCount() + FTitleOffset);
    if (FOptions.Contains(dgRowSelect)) SetTopRow(FixedRows());
    UpdateActive();
  } else {
    // Without records or a window handle, one blank row stays below the titles.
    SetRowCount(FTitleOffset + 1);
  }
  if (RowCount() != old) Invalidate();
}

bool TZVclCustomDBGrid::ReadOnlyField(TField* Field) {
  if (Field->ReadOnly()) return true;
  if (Field->FieldKind() != fkLookup) return false;
  TDataSet* ds = Field->DataSet();
  TField* key = ds ? ds->FindField(Field->KeyFields()) : nullptr;
  // A lookup field is edited through its key field, so it is as read-only as that key; a key that
  // can't be found counts as read-only.
  return !key || key->ReadOnly();
}

void TZVclCustomDBGrid::SetColumnAttributes() {
  for (int i = 0; i < FColumns->Count(); ++i) {
    TColumn* c = FColumns->Items(i);
    TField* f = c->Field();
    const int raw = i + FIndicatorOffset;
    if (raw >= ColCount()) break;
    // Tab stops only on columns whose value the user can change here; calculated fields and fields
    // without a binding are passed over.
    SetTabStops(raw, c->Showing() && !c->ReadOnly() && FDataLink->Active() && f && f->FieldKind() != fkCalculated &&
                         !ReadOnlyField(f));
    // Inside a layout bracket ColWidthsChanged can't take the layout lock, so widths set here
    // aren't written back to the columns.
    SetColWidths(raw, c->Width());
  }
  if (FOptions.Contains(dgIndicator) && ColCount() > 0) SetColWidths(0, FIndicatorWidth);
}

void TZVclCustomDBGrid::UpdateActive() {
  if (!FDataLink->Active() || !HandleAllocated() || ComponentState().Contains(csLoading)) return;
  // Record 3 of the link's buffer stands in grid row 4 when there is one title row.
  const int newRow = FDataLink->ActiveRecord() + FTitleOffset;
  if (newRow != Row()) {
    if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
    MoveColRow(Col(), newRow, false, false);
    InvalidateEditor();
  }
  if (!SuppressEditorRefresh()) {
    TField* f = SelectedField();
    // FEditText is the text the editor last received or gave back; a field that now reads
    // differently needs the editor refreshed.
    if (f && f->Text() != FEditText) InvalidateEditor();
  }
}

// ---------------------------------------------------------------------------
// Reactions to the data link

void TZVclCustomDBGrid::LinkActive(bool Value) {
  // The editor goes first, because the layout below may remove the column it stands on.
  if (!Value) HideEditor();
  FBookmarks->LinkActive(Value);
  {
    // The destructor does its work after the layout, and also when the layout throws.
    struct TAfter {
      TZVclCustomDBGrid* G;
      ~TAfter() {
        G->FreeDockedPopups();
        G->UpdateScrollBar();
      }
    } after{this};
    LayoutChanged();
  }
  if (Value && FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
}

void TZVclCustomDBGrid::FreeDockedPopups() {
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    // Deleting one grid may take other components with it, so the index is checked against the
    // current count.
    if (i >= ComponentCount()) continue;
    auto* g = dynamic_cast<TZVclCustomDBGrid*>(Components(i));
    if (g && g->DragKind() == dkDock) delete g;
  }
}

void TZVclCustomDBGrid::SetBiDiMode(TBiDiMode Value) {
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  fRightToLeft = Value != bdLeftToRight;
  if (HandleAllocated()) {
    // The vertical bar changes sides with the reading order.
    const intptr_t ex = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, fRightToLeft ? ex | WS_EX_LEFTSCROLLBAR : ex & ~intptr_t(WS_EX_LEFTSCROLLBAR));
    // A changed extended style shows on an existing window only after its frame is calculated
    // again, which SWP_FRAMECHANGED asks for.
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

bool TZVclCustomDBGrid::DefaultLayoutOnly() {
  return !FDataLink || (FColumns->State() == csDefault && (FDataLink->DefaultFields() || !FDataLink->Active()));
}

void TZVclCustomDBGrid::DataChanged() {
  if (!HandleAllocated()) return;
  UpdateRowCount();
  UpdateScrollBar();
  UpdateActive();
  InvalidateEditor();
  ValidateRect(Handle(), nullptr);
  Invalidate();
}

void TZVclCustomDBGrid::EditingChanged() {
  if (FOptions.Contains(dgIndicator) && FSelRow < RowCount()) InvalidateCell(0, FSelRow);
}

void TZVclCustomDBGrid::RecordChanged(TField* Field) {
  if (!HandleAllocated()) return;
  // A null field stands for the whole record, so the entire grid is repainted; otherwise just the
  // columns showing the field are.
  if (!Field) {
    Invalidate();
  } else {
    for (int i = 0; i < FColumns->Count(); ++i)
      if (FColumns->Items(i)->Field() == Field) InvalidateColumn(DataToRawColumn(i));
  }
  if (SuppressEditorRefresh()) return;
  TField* s = SelectedField();
  // Under the Korean locale the editor is refreshed only when FIsESCKey is set.
  if ((!Field || Field == s) && s && s->Text() != FEditText && (!KoreanLocale() || FIsESCKey)) {
    InvalidateEditor();
    if (InplaceEditor()) InplaceEditor()->Deselect();
  }
}

void TZVclCustomDBGrid::UpdateData() {
  TField* f = SelectedField();
  // Writes only a text that differs, so leaving an untouched cell doesn't change the field.
  if (f && f->Text() != FEditText) f->SetText(FEditText);
}

void TZVclCustomDBGrid::ScrollDataBand(int DY, const TRect& ABand) {
  ScrollWindowEx(Handle(), 0, DY, &ABand, kDBScrollInvalidate);
}

void TZVclCustomDBGrid::Scroll(int Distance) {
  if (!HandleAllocated()) return;
  // Taken before UpdateActive moves the row; afterwards the old position couldn't be found any
  // more.
  TRect oldRect = BoxRect(0, Row(), ColCount() - 1, Row());
  // The active record lies beyond the rows the grid has, so the row count must catch up before the
  // row is moved there.
  if (FDataLink->ActiveRecord() >= RowCount() - FTitleOffset) UpdateRowCount();
  UpdateScrollBar();
  UpdateActive();
  TRect newRect = BoxRect(0, Row(), ColCount() - 1, Row());
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  oldRect = FullRowRect(oldRect, info);
  newRect = FullRowRect(newRect, info);
  ValidateRect(Handle(), &oldRect);
  InvalidateRect(Handle(), &oldRect, false);
  InvalidateRect(Handle(), &newRect, false);
  if (Distance != 0) {
    HideEditor();
    // Brings the permanent editor back on each way out, the early return for long distances
    // included.
    struct TShow {
      TZVclCustomDBGrid* G;
      ~TShow() {
        if (G->FOptions.Contains(dgAlwaysShowEditor)) G->ShowEditor();
      }
    } show{this};
    // Nothing on screen would remain after such a jump, so a repaint replaces the shift.
    if (std::abs(Distance) > VisibleRowCount()) {
      Invalidate();
      return;
    }
    int rowHeight = DefaultRowHeight();
    if (FOptions.Contains(dgRowLines)) rowHeight += ActualGridLineWidth();
    if (FOptions.Contains(dgIndicator)) {
      TRect r = BoxRect(0, FSelRow, 0, FSelRow);
      InvalidateRect(Handle(), &r, false);
    }
    // Begins below the titles, which must stay in place while the records move.
    TRect band = FullRowRect(BoxRect(0, FTitleOffset, ColCount() - 1, 1000), info);
    // Moving forward shifts the picture up: a row height of 20 plus a line of 1 and a Distance of
    // 3 give -63.
    ScrollDataBand(-rowHeight * Distance, band);
    if (FOptions.Contains(dgIndicator)) {
      TRect r = BoxRect(0, Row(), 0, Row());
      InvalidateRect(Handle(), &r, false);
    }
  }
  if (FUpdateLock == 0) Update();
}

// ---------------------------------------------------------------------------
// Properties

TField* TZVclCustomDBGrid::SelectedField() {
  const int i = SelectedIndex();
  if (i < 0 || i >= FColumns->Count()) return nullptr;
  return FColumns->Items(i)->Field();
}

void TZVclCustomDBGrid::SetSelectedField(TField* Value) {
  if (!Value) return;
  // Direction 0 takes the very column, even one of zero width, instead of stepping past it.
  for (int i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->Field() == Value) MoveCol(DataToRawColumn(i), 0);
}

void TZVclCustomDBGrid::SetDataSource(TDataSource* Value) {
  if (Value == FDataLink->DataSource()) return;
  // Refused before anything changes, so the grid keeps its present source and selection.
  if (Value && Value->DataSet() && Value->DataSet()->IsUniDirectional()) DatabaseError(SDataSetUnidirectional);
  // The selected bookmarks belong to the old data set and mean nothing in the new one.
  FBookmarks->Clear();
  FDataLink->SetDataSource(Value);
  // Has the source report its destruction, on which Notification detaches it.
  if (Value) Value->FreeNotification(this);
}

void TZVclCustomDBGrid::SetVerticalRowPadding(int Value) {
  if (Value == FVerticalRowPadding) return;
  // Smaller values are stored as 3; MeasureTitleHeights applies the padding at the next layout.
  FVerticalRowPadding = std::max(Value, 3);
}

void TZVclCustomDBGrid::SetOptions(TDBGridOptions Value) {
  if (Value == FOptions) return;
  TGridOptions base;
  if (Value.Contains(dgColLines)) base.Include(goFixedVertLine).Include(goVertLine);
  if (Value.Contains(dgRowLines)) base.Include(goFixedHorzLine).Include(goHorzLine);
  if (Value.Contains(dgColumnResize)) base.Include(goColSizing).Include(goColMoving);
  if (Value.Contains(dgTabs)) base.Include(goTabs);
  if (Value.Contains(dgRowSelect)) {
    base.Include(goRowSelect);
    // Row selection rules out cell editing. This must precede the two editing tests below, and
    // since Value itself is changed, FOptions never stores the combination through this setter.
    Value.Exclude(dgEditing).Exclude(dgAlwaysShowEditor);
  }
  if (Value.Contains(dgEditing)) base.Include(goEditing);
  if (Value.Contains(dgAlwaysShowEditor)) base.Include(goAlwaysShowEditor);
  if (Value.Contains(dgTitleClick)) base.Include(goFixedRowClick);
  if (Value.Contains(dgTitleHotTrack)) base.Include(goFixedHotTrack);
  TZVclCustomGrid::SetOptions(base);
  // Compares with the old FOptions, so it must run before the assignment; without multiple
  // selection no bookmarks may remain.
  if (FOptions.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) FBookmarks->Clear();
  const TDBGridOptions old = FOptions;
  FOptions = Value;
  if ((old * kLayoutOptions) != (Value * kLayoutOptions)) LayoutChanged();
}

void TZVclCustomDBGrid::SetTitleFont(const TFont& Value) {
  FTitleFont.Assign(const_cast<TFont*>(&Value));
  if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TZVclCustomDBGrid::TitleFontChanged(TObject*) {
  // A change from outside gives the grid a font of its own; changes the grid makes itself for its
  // parent's font must not, hence the flag.
  if (!FSelfChangingTitleFont && !ComponentState().Contains(csLoading)) SetParentFont(false);
  if (FOptions.Contains(dgTitles)) LayoutChanged();
}

TColumn* TZVclCustomDBGrid::ColumnAtDepth(TColumn* Col, int ADepth) {
  while (Col && Col->Depth() > ADepth) Col = Col->ParentColumn();
  return Col;
}

void TZVclCustomDBGrid::MoveCol(int RawCol, int Direction) {
  // The edited cell is written first: if the value is refused by an exception, the column doesn't
  // change.
  FDataLink->CallUpdateData();
  RawCol = std::max(std::min(RawCol, ColCount() - 1), FIndicatorOffset);
  if (Direction != 0) {
    while (RawCol >= FIndicatorOffset && RawCol < ColCount() && GetColWidths(RawCol) <= 0) RawCol += Direction;
    if (RawCol < FIndicatorOffset || RawCol >= ColCount()) return;
  }
  if (RawCol == Col()) return;
  // A ColExit handler may call MoveCol itself. The flag keeps that inner move from raising ColExit
  // again.
  if (!FInColExit) {
    const int old = Col();
    FInColExit = true;
    struct TReset {
      bool& F;
      ~TReset() { F = false; }
    } reset{FInColExit};
    ColExit();
    // The handler moved the column on its own, and its choice stands.
    if (Col() != old) return;
  }
  if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
  SetCol(RawCol);
  ColEnter();
}

bool TZVclCustomDBGrid::AcquireFocus() {
  if (FAcquireFocus && CanFocus() && !FDesigning) {
    SetFocus();
    // The focus may land in the inplace editor, which counts as the grid having it.
    return Focused() || (InplaceEditor() && InplaceEditor()->Focused());
  }
  return true;
}

int TZVclCustomDBGrid::CharCountToColWidth(int ATextLength, const UnicodeString& ACaption, TObject* AColumnObj) {
  int r = TZVclCustomGrid::CharCountToColWidth(ATextLength, ACaption, AColumnObj);
  auto* c = dynamic_cast<TColumn*>(AColumnObj);
  if (c && FOptions.Contains(dgTitles))
    r = std::max(r, ZvTextMetrics().TextWidth(c->Title()->Font(), c->Title()->Caption()) + 4);
  return r;
}

bool TZVclCustomDBGrid::ExecuteAction(TBasicAction* Action) {
  return FDataLink && FDataLink->ExecuteAction(Action);
}

bool TZVclCustomDBGrid::UpdateAction(TBasicAction* Action) {
  return FDataLink && FDataLink->UpdateAction(Action);
}

TZVclInplaceEdit* TZVclCustomDBGrid::CreateInplaceEditor() { return new TDBGridInplaceEdit(this); }

// ---------------------------------------------------------------------------
// Editing (the grid base's editor protocol)

UnicodeString TZVclCustomDBGrid::GetEditText(int ACol, int ARow) {
  TField* f = SelectedField();
  // Remembers the text handed to the editor; UpdateData, UpdateActive and RecordChanged compare
  // the field with it to detect a change.
  FEditText = f ? f->Text() : UnicodeString();
  return FEditText;
}

void TZVclCustomDBGrid::SetEditText(int ACol, int ARow, const UnicodeString& Value) { FEditText = Value; }

TEditStyle TZVclCustomDBGrid::GetEditStyle(int ACol, int ARow) {
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor());
  // Switched off first, so the data list stays on only if the lookup branch below turns it on.
  if (editor) editor->SetUseDataList(false);
  const int i = RawToDataColumn(ACol);
  if (i < 0 || i >= FColumns->Count()) return esSimple;
  TColumn* c = FColumns->Items(i);
  if (c->ButtonStyle() == cbsEllipsis) return esEllipsis;
  if (c->ButtonStyle() != cbsAuto) return esSimple;
  TField* f = c->Field();
  if (!f) return esSimple;
  if (f->FieldKind() == fkLookup) {
    // The lookup list edits the key field behind the lookup field.
    TField* key = f->DataSet() ? f->DataSet()->FieldByName(f->KeyFields()) : nullptr;
    if (!key || !key->CanModify() || (c->AssignedValues().Contains(cvReadOnly) && c->ReadOnly()) || f->ReadOnly() ||
        !FDataLink->Active() || FDataLink->ReadOnly())
      return esSimple;
    if (editor) editor->SetUseDataList(true);
    return esPickList;
  }
  if (c->HasPickList() && !c->ReadOnly()) return esPickList;
  if (f->DataType() == ftReference || f->DataType() == ftDataSet) return esEllipsis;
  return esSimple;
}

namespace {

// Types whose values the editor's text cannot give, unless the field
// takes its text through a handler.
bool IsNonTextType(TFieldType T) {
  switch (T) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet: return true;
    default: return false;
  }
}

}  // namespace

// No editor appears while a layout bracket is open, since columns and rows may still change under
// it.
bool TZVclCustomDBGrid::CanEditShow() { return FLayoutLock == 0 && TZVclCustomGrid::CanEditShow(); }

bool TZVclCustomDBGrid::CanEditAcceptKey(char16_t Key) {
  TField* f = SelectedField();
  return FDataLink->Active() && f && f->IsValidChar(Key);
}

UnicodeString TZVclCustomDBGrid::GetEditMask(int ACol, int ARow) {
  const int dc = RawToDataColumn(ACol);
  if (!FDataLink->Active() || dc < 0 || dc >= FColumns->Count() || !FColumns->Items(dc)->Field()) return u"";
  return FColumns->Items(dc)->Field()->EditMask();
}

int TZVclCustomDBGrid::GetEditLimit() {
  TField* f = SelectedField();
  return f && (f->DataType() == ftString || f->DataType() == ftWideString) ? f->Size() : 0;
}

bool TZVclCustomDBGrid::CanEditModifyField(TField* Field) {
  // The refusals that need no data set action come first, because Edit below puts the data set
  // into edit state.
  if (!Field || FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly() || ReadOnlyField(Field)) return false;
  const int sel = SelectedIndex();
  if (sel >= 0 && sel < FColumns->Count() && FColumns->Items(sel)->ReadOnly()) return false;
  // A field with an OnSetText handler may still be edited, since the handler turns the text into a
  // value.
  if (IsNonTextType(Field->DataType()) && !Field->OnSetText) return false;
  // A data set that refuses to edit (its silent abort) leaves the answer
  // false; any other failure travels.
  bool editing = false;
  try {
    editing = FDataLink->Edit();
  } catch (const EAbort&) {
    return false;
  }
  if (!editing || !Field->CanModify()) return false;
  // Marks the link as changed, which the CM_EXIT case checks before it cancels a new record.
  FDataLink->Modified();
  return true;
}

bool TZVclCustomDBGrid::CanEditModify() {
  const int i = SelectedIndex();
  if (i < 0 || i >= FColumns->Count() || FColumns->Items(i)->ReadOnly()) return false;
  return CanEditModifyField(FColumns->Items(i)->Field());
}

// ---------------------------------------------------------------------------
// Component and window

void TZVclCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TZVclCustomGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Removals can also be reported while the link or the columns don't exist, during construction
  // or destruction.
  if (!FDataLink || !FColumns) return;
  // A component on its way out no longer has its own class: compare addresses.
  bool wasMenu = false;
  for (int i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->PopupMenu() && static_cast<TComponent*>(FColumns->Items(i)->PopupMenu()) == AComponent) {
      FColumns->Items(i)->SetPopupMenu(nullptr);
      wasMenu = true;
    }
  if (wasMenu) return;
  if (AComponent == FDataLink->DataSource()) {
    SetDataSource(nullptr);
    return;
  }
  bool isField = false;
  for (int i = 0; i < FColumns->Count() && !isField; ++i)
    isField = static_cast<TComponent*>(FColumns->Items(i)->FField) == AComponent;
  if (isField) {
    auto* field = static_cast<TField*>(AComponent);
    BeginLayout();
    bool unbound = false;
    // Unbound is held by reference, so the destructor sees the loop's result. The layout runs at
    // once only if a column lost its field and the data set is alive with its controls enabled;
    // otherwise it is deferred.
    struct TClose {
      TZVclCustomDBGrid* G;
      bool& Unbound;
      ~TClose() {
        TDataSet* ds = G->FDataLink->DataSet();
        if (Unbound && ds && !ds->ComponentState().Contains(csDestroying) && !ds->ControlsDisabled())
          G->EndLayout();
        else
          G->DeferLayout();
      }
    } close{this, unbound};
    for (int i = 0; i < FColumns->Count(); ++i)
      if (FColumns->Items(i)->FField == field) {
        FColumns->Items(i)->SetField(nullptr);
        unbound = true;
      }
  }
}

void TZVclCustomDBGrid::Loaded() {
  TZVclCustomGrid::Loaded();
  if (FColumns->Count() > 0) SetColCount(FColumns->Count());
  // InternalLayout refuses to run while the grid is loading, so the streamed columns get their
  // layout here.
  LayoutChanged();
}

void TZVclCustomDBGrid::DefineProperties(TFiler* Filer) {
  // Replaces the grid base's extents: the columns carry the widths.
  Filer->DefineBinaryProperty(
      u"Columns",
      [this](TStream& S) {
        // Emptied first, so that the streamed columns replace the present ones instead of joining
        // them.
        FColumns->Clear();
        FColumns->LoadFromStream(S);
      },
      [this](TStream& S) { FColumns->SaveToStream(S); }, FColumns->State() == csCustomized);
}

void TZVclCustomDBGrid::CreateWnd() {
  // Keeps FUpdateLock above 0 while the window is created, so a WM_SIZE arriving then doesn't
  // recount the rows.
  BeginUpdate();
  {
    struct TClose {
      TZVclCustomDBGrid* G;
      ~TClose() { G->EndUpdate(); }
    } close{this};
    TZVclCustomGrid::CreateWnd();
  }
  // Needs the window handle: only with one can the visible rows be measured and the link's buffer
  // sized.
  UpdateRowCount();
  UpdateActive();
  UpdateScrollBar();
  FOriginalImeName = ImeName();
  FOriginalImeMode = ImeMode();
  FOriginalKbLayout = GetKeyboardLayout(0);
}

void TZVclCustomDBGrid::ColWidthsChanged() {
  TZVclCustomGrid::ColWidthsChanged();
  // The constructor sets the column count before the data link exists, so this can be reached
  // without one.
  if (ComponentState().Contains(csLoading) || !FDataLink || !FColumns) return;
  // With the lock taken, the change came from outside a layout, as when the user drags a column
  // edge, and the new widths go to the columns.
  if ((FDataLink->Active() || FColumns->State() == csCustomized) && AcquireLayoutLock()) {
    struct TClose {
      TZVclCustomDBGrid* G;
      ~TClose() { G->EndLayout(); }
    } close{this};
    for (int i = FIndicatorOffset; i < ColCount(); ++i)
      if (i - FIndicatorOffset < FColumns->Count()) FColumns->Items(i - FIndicatorOffset)->SetWidth(GetColWidths(i));
  }
}

void TZVclCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
  // Raw indexes include the indicator column: a move from 3 to 1 becomes 2 to 0 when it is shown.
  const int f = RawToDataColumn(FromIndex), t = RawToDataColumn(ToIndex);
  FColumns->Items(f)->SetIndex(t);
  OnColumnMoved(this, f, t);
}

void TZVclCustomDBGrid::ChangeScale(int M, int D) {
  if (M != D) {
    // MulDiv rounds to the nearest number: scaling by 144/96 turns 17 into 26 and the 13-pixel
    // images into 20.
    FIndicatorWidth = MulDiv(FIndicatorWidth, M, D);
    FIndicators->SetSize(MulDiv(FIndicators->Width(), M, D), MulDiv(FIndicators->Height(), M, D));
    FCurrentPPI = MulDiv(FCurrentPPI, M, D);
  }
  TZVclCustomGrid::ChangeScale(M, D);
  if (M == D) return;
  for (int i = 0; i < FColumns->Count(); ++i) {
    TColumn* c = FColumns->Items(i);
    // Only fonts assigned to the column itself are scaled here, and only if they haven't been
    // scaled already.
    if (c->AssignedValues().Contains(cvFont) && !c->IsFontScaled())
      c->ScaleFontHeight(M, D);
    if (c->AssignedValues().Contains(cvTitleFont) && !c->Title()->IsFontScaled())
      c->Title()->ScaleFontHeight(M, D);
    if (ComponentState().Contains(csLoading) && c->AssignedValues().Contains(cvWidth) &&
        c->StoredWidth() != DefaultColWidth())
      c->SetStoredWidth(MulDiv(c->StoredWidth(), M, D));
  }
  if (FTitleFont.Handle() != Font().Handle()) {
    TNotifyEventMethod h = FTitleFont.OnChange;
    // Without its handler the scaled font doesn't pass for a change from outside, which would
    // switch off the parent font; the destructor puts the handler back even after an exception.
    FTitleFont.OnChange = {};
    struct TRestore {
      TFont& F;
      TNotifyEventMethod H;
      ~TRestore() { F.OnChange = H; }
    } restore{FTitleFont, h};
    FTitleFont.SetHeight(MulDiv(FTitleFont.Height(), M, D));
  }
  // Called directly and not through LayoutChanged, so it also runs while a bracket is open.
  InternalLayout();
}

void TZVclCustomDBGrid::Dispatch(TMessage& Message) {
  // Cases that return have finished the message; those that break, and messages not listed, go on
  // to the grid base at the end.
  switch (Message.Msg) {
    case WM_ZV_DEFERLAYOUT: DeferredLayoutMessage(); return;
    case CM_PARENTFONTCHANGED:
      // The base goes first, so that Font already is the new one when the title font copies it.
      TZVclCustomGrid::Dispatch(Message);
      if (ParentFont()) {
        FSelfChangingTitleFont = true;
        struct TReset {
          bool& F;
          ~TReset() { F = false; }
        } reset{FSelfChangingTitleFont};
        FTitleFont.Assign(&Font());
      }
      LayoutChanged();
      return;
    case CM_FONTCHANGED: {
      TZVclCustomGrid::Dispatch(Message);
      // Refreshing the columns may ask for a layout several times; the bracket turns that into one
      // at its end.
      BeginLayout();
      struct TClose {
        TZVclCustomDBGrid* G;
        ~TClose() { G->EndLayout(); }
      } close{this};
      for (int i = 0; i < FColumns->Count(); ++i) FColumns->Items(i)->RefreshDefaultFont();
      return;
    }
    case WM_SIZE:
      TZVclCustomGrid::Dispatch(Message);
      // Skipped inside an update bracket, such as the one CreateWnd holds.
      if (FUpdateLock == 0) UpdateRowCount();
      InvalidateTitles();
      return;
    case CM_BIDIMODECHANGED:
      // The cells and titles are laid out and aligned anew; the double
      // buffering of object view depends on the direction.
      TZVclCustomGrid::Dispatch(Message);
      LayoutChanged();
      Invalidate();
      return;
    case CM_DESIGNHITTEST: {
      // Sizing lines pass the mouse on only over designed columns; the
      // expand buttons of designed object columns do as well.
      TZVclCustomGrid::Dispatch(Message);
      if (Message.Result != 0) {
        if (DefaultLayoutOnly()) Message.Result = 0;
      } else if (FDataLink && FDataLink->Active() && FColumns->State() == csCustomized) {
        TColumn* master = nullptr;
        if (PtInExpandButton(ZvLParamX(Message.LParam),
                             ZvLParamY(Message.LParam), master))
          Message.Result = 1;
      }
      return;
    }
    case WM_VSCROLL:
      WMVScroll(Message);
      return;
    case WM_SETFOCUS:
      WMSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(Message);
      return;
    case WM_IME_STARTCOMPOSITION:
      // Composed characters land in the editor.
      TZVclCustomGrid::Dispatch(Message);
      ShowEditor();
      return;
    case CM_EXIT:
      // Leaving the grid writes the cell (the record is not posted); an
      // untouched new record goes with dgCancelOnExit. A refused value
      // keeps the user on the cell.
      if (!FReadOnly && FDataLink->Active()) {
        try {
          TDataSet* ds = FDataLink->DataSet();
          if (FOptions.Contains(dgCancelOnExit) && ds->State() == dsInsert && !ds->Modified() &&
              !FDataLink->IsModified())
            ds->Cancel();
          else
            FDataLink->CallUpdateData();
        } catch (...) {
          // The focus returns to the grid before the exception travels on, so the user can correct
          // the value.
          SetFocus();
          throw;
        }
      }
      break;
    case WM_CONTEXTMENU:
      // From the mouse (a screen point; -1 from the keyboard).
      if (Message.LParam != -1) {
        const TPoint p = ScreenToClient({ZvLParamX(Message.LParam),
                                         ZvLParamY(Message.LParam)});
        // Finished only if a column menu opened; otherwise the base handles the click.
        if (PopupColumnMenu(p.X, p.Y)) {
          Message.Result = 1;
          return;
        }
      }
      break;
    case WM_SETCURSOR:
      // Default columns can't be sized in the designer, so the plain arrow is shown over them.
      if (FDesigning && DefaultLayoutOnly()) {
        ZvSetShownCursor(crArrow);
        Message.Result = 1;
        return;
      }
      break;
  }
  TZVclCustomGrid::Dispatch(Message);
}
