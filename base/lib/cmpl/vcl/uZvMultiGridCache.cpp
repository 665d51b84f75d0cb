// The multi-line grid's marked rows, its row-image cache and its colours.
#include <algorithm>


#include "Themes.h"
#include "iAppContext.h"
#include "iGenericsCollectionsFactory.h"
#include "iKVORStylesACe.h"
#include "iZRLScope.h"
#include "iZRLStyle.h"
#include "uError.h"
#include "uZvMultiGrid.h"

// ---------------------------------------------------------------------------
// The bookmark list

TDataSet* TZvMultiGrid::TZvBookmarkList::DataSet() const { return FGrid->DataLink()->DataSet(); }

// A cached position is valid just as long as FList stays as it is, so the methods that change the
// list call this after the change. FCacheIndex -1 marks the cache as empty.
void TZvMultiGrid::TZvBookmarkList::ForgetSearch() {
  FCache.clear();
  FCacheIndex = -1;
  FCacheFind = false;
}

void TZvMultiGrid::TZvBookmarkList::Clear() {
  if (FList.empty()) return;
  FList.clear();
  ForgetSearch();
  FGrid->Invalidate();
}

// Binary search over FList, which is kept sorted in the dataset's bookmark order, or in byte order
// when there is no dataset. Index receives the item's position when it is found, otherwise the
// place where an insert keeps the order. On an empty list hi starts at -1, the loop is skipped and
// the answer is index 0, not found.
bool TZvMultiGrid::TZvBookmarkList::Find(const TBytes& Item, int& Index) {
  // The cached search is recognised by the bookmark's bytes: an address
  // can be reused by another bookmark, the bytes cannot.
  if (FCacheIndex >= 0 && FCache == Item) {
    Index = FCacheIndex;
    return FCacheFind;
  }
  TDataSet* ds = DataSet();
  const TBookmark item(Item);
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = ds ? ds->CompareBookmarks(TBookmark(FList[static_cast<size_t>(mid)]), item)
                     : (FList[static_cast<size_t>(mid)] < Item ? -1 : FList[static_cast<size_t>(mid)] == Item ? 0 : 1);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // hi is already mid - 1, so this ends the loop with lo on the match: for a match at mid 3,
        // hi is 2, lo is 3 and Index becomes 3.
        lo = mid;
      }
    }
  }
  Index = lo;
  FCache = Item;
  FCacheIndex = Index;
  FCacheFind = found;
  return found;
}

int TZvMultiGrid::TZvBookmarkList::IndexOf(const TBytes& Item) {
  int i = -1;
  return Find(Item, i) ? i : -1;
}

// Index may equal Count(), which appends. The sort order is not checked here, so the index has to
// come from a Find for the same item, or later binary searches go astray.
void TZvMultiGrid::TZvBookmarkList::InsertAt(int Index, const TBytes& Item) {
  if (Index < 0 || Index > Count()) throw EListError(Format(SMultiGridListIndex, {Index}));
  FList.insert(FList.begin() + Index, Item);
  ForgetSearch();
}

void TZvMultiGrid::TZvBookmarkList::RemoveAt(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Format(SMultiGridListIndex, {Index}));
  FList.erase(FList.begin() + Index);
  ForgetSearch();
}

// An empty or already marked item changes nothing. Neither this method nor DeleteItem repaints the
// grid; that is left to the caller.
void TZvMultiGrid::TZvBookmarkList::AddItem(const TBytes& Item) {
  if (Item.empty()) return;
  int i = 0;
  if (!Find(Item, i)) InsertAt(i, Item);
}

void TZvMultiGrid::TZvBookmarkList::DeleteItem(const TBytes& Item) {
  if (Item.empty()) return;
  int i = 0;
  if (Find(Item, i)) RemoveAt(i);
}

// Sorts the new items and merges them with FList in one pass, which avoids a search and a shift of
// the list for each item. The vector is taken by value because it is filtered and sorted in place.
void TZvMultiGrid::TZvBookmarkList::AddItems(std::vector<TBytes> AItems) {
  TDataSet* ds = DataSet();
  auto less = [ds](const TBytes& A, const TBytes& B) {
    // This must be the same order that Find uses, as Find searches the merged list.
    return ds ? ds->CompareBookmarks(TBookmark(A), TBookmark(B)) < 0 : A < B;
  };
  AItems.erase(std::remove_if(AItems.begin(), AItems.end(), [](const TBytes& b) { return b.empty(); }), AItems.end());
  if (AItems.empty()) return;
  std::stable_sort(AItems.begin(), AItems.end(), less);
  std::vector<TBytes> merged;
  merged.reserve(FList.size() + AItems.size());
  size_t i = 0, j = 0;
  while (i < FList.size() || j < AItems.size()) {
    const TBytes* next;
    // On a tie the entry of FList goes first and the test below drops the new one. FList {2, 5}
    // with new items {5, 3, 3}, sorted to {3, 3, 5}, merges to {2, 3, 5}.
    if (j == AItems.size() || (i < FList.size() && !less(AItems[j], FList[i]))) next = &FList[i++];
    else next = &AItems[j++];
    // Equal bookmarks are one mark.
    if (merged.empty() || less(merged.back(), *next)) merged.push_back(*next);
  }
  FList = std::move(merged);
  ForgetSearch();
}

void TZvMultiGrid::TZvBookmarkList::DeleteItems(const std::vector<TBytes>& AItems) {
  // The first pass just sets flags, because FList must not move while Find still returns positions
  // in it. An item given twice sets the same flag twice.
  std::vector<bool> gone(FList.size(), false);
  bool any = false;
  for (const TBytes& item : AItems) {
    int i = 0;
    if (!item.empty() && Find(item, i)) gone[static_cast<size_t>(i)] = any = true;
  }
  if (!any) return;
  size_t kept = 0;
  for (size_t i = 0; i < FList.size(); ++i) {
    if (gone[i]) continue;
    // The survivors slide down over the gaps in their old order, so the list stays sorted. The
    // test avoids moving an element onto itself.
    if (kept != i) FList[kept] = std::move(FList[i]);
    ++kept;
  }
  FList.resize(kept);
  ForgetSearch();
}

void TZvMultiGrid::TZvBookmarkList::InvertItem(const TBytes& Item) {
  if (Item.empty()) return;
  int i = 0;
  if (Find(Item, i))
    RemoveAt(i);
  else
    InsertAt(i, Item);
}

TBytes TZvMultiGrid::TZvBookmarkList::CurrentBookmark() {
  if (!FLinkActive) throw ZvError(5401, SMultiGridDatasetClosed, esSerious);
  return DataSet()->GetBookmark().Bytes();
}

bool TZvMultiGrid::TZvBookmarkList::CurrentRowSelected() {
  const TBytes b = CurrentBookmark();
  int i = 0;
  return !b.empty() && Find(b, i);
}

void TZvMultiGrid::TZvBookmarkList::SetCurrentRowSelected(bool Value) {
  const TBytes b = CurrentBookmark();
  if (b.empty()) return;
  int i = 0;
  const bool present = Find(b, i);
  // When the mark already has the wanted state, nothing is changed or repainted. Otherwise the
  // index from Find fits both cases: the insert position of a missing mark and the place of a
  // present one.
  if (present == Value) return;
  if (Value)
    InsertAt(i, b);
  else
    RemoveAt(i);
  FGrid->InvalidateRow(FGrid->DisplayRow(FGrid->RowIndex()));
}

// Deletes the marked records from the dataset, last mark first, so RemoveAt leaves the indexes
// still to come unchanged. A mark goes only after its record is deleted: if the dataset throws,
// that mark and the ones before it stay, and the controls are enabled again.
void TZvMultiGrid::TZvBookmarkList::Delete() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  ds->DisableControls();
  TZvScopeExit atEnd([&] { ds->EnableControls(); });
  for (int i = Count() - 1; i >= 0; --i) {
    ds->GotoBookmark(TBookmark(FList[static_cast<size_t>(i)]));
    ds->Delete();
    RemoveAt(i);
  }
}

bool TZvMultiGrid::TZvBookmarkList::Refresh() {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  bool removed = false;
  ds->CheckBrowseMode();
  {
    // Runs on the way out even if a check throws, so marks removed up to then still get their
    // repaint.
    TZvScopeExit atEnd([&] {
      ds->UpdateCursorPos();
      if (removed) FGrid->Invalidate();
    });
    for (int i = Count() - 1; i >= 0; --i)
      if (!ds->BookmarkValid(TBookmark(FList[static_cast<size_t>(i)]))) {
        RemoveAt(i);
        removed = true;
      }
  }
  return removed;
}

void TZvMultiGrid::TZvBookmarkList::SetLinkActive(bool Value) {
  if (Value == FLinkActive) return;
  // Bookmarks have no meaning across the opening or closing of the link, so the marks are dropped
  // in both directions.
  Clear();
  FLinkActive = Value;
}

// ---------------------------------------------------------------------------
// The row-image cache

namespace {
bool gRecordingImages = false;
}

// The switch is shared by all grids and affects the images made from now on; existing ones keep
// their canvas type.
void TZvActiveRows::SetRecordingImages(bool AValue) { gRecordingImages = AValue; }

// The caller owns the returned canvas. Zero or negative sizes become 1, so the image has at least
// one pixel.
TZvCanvas* TZvActiveRows::NewImage(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 1), AHeight = std::max(AHeight, 1);
  if (gRecordingImages) return new TZvRecordingCanvas(AWidth, AHeight);
  return new TZvCanvas(AWidth, AHeight);
}

IRef<TZvActiveRows::IZvActiveRowList> TZvActiveRows::TZvActiveRowList::New() {
  return CFxCollectionsFactory<TZvActiveRow*>::NewList();
}

// A row enters its owner's list by itself: a negative index appends, another inserts there. The
// destructor takes it out again, so deleting FRows->Last() both frees the row and shortens the
// list, which is what ends the loops in SetCount and Clear.
TZvActiveRow::TZvActiveRow(TZvActiveRows* AOwner, int AIndex) : FActiveRows(AOwner) {
  if (AIndex < 0)
    AOwner->FRows->Add(this);
  else
    AOwner->FRows->Insert(AIndex, this);
}

TZvActiveRow::~TZvActiveRow() {
  FBitmap.reset();
  FActiveRows->FRows->Remove(this);
}

// Marking dirty also forgets the layout and image index, which are then worked out anew on demand.
// The bitmap is kept, so it can be drawn over without a new allocation.
void TZvActiveRow::SetDirty(bool Value) {
  FDirty = Value;
  if (Value) {
    FLayout = -1;
    fImageIndex = -1;
  }
}

TZvCanvas* TZvActiveRow::Bitmap() {
  if (!FBitmap) CreateBitmap(FActiveRows->Height(), FActiveRows->Width());
  return FBitmap.get();
}

void TZvActiveRow::CreateBitmap(int AHeight, int AWidth) {
  // The work canvas may be drawing on the bitmap about to be freed. Releasing it first keeps
  // FCanvas and FDC from pointing at a dead image.
  if (FActiveRows->FDC && FActiveRows->FDC == FBitmap.get()) FActiveRows->ReleaseWorkDC();
  FBitmap.reset(TZvActiveRows::NewImage(AWidth, AHeight));
  FDirty = true;
}

void TZvActiveRow::DropBitmap() {
  if (FActiveRows->FDC && FActiveRows->FDC == FBitmap.get()) FActiveRows->ReleaseWorkDC();
  FBitmap.reset();
}

void TZvActiveRow::ResetLayout() {
  DropBitmap();
  FLayout = -1;
}

int TZvActiveRow::Position() { return FActiveRows->FRows->IndexOf(this); }

int TZvActiveRow::Layout() {
  if (FLayout >= 0) return FLayout;
  TZvMultiGrid* grid = FActiveRows->FGrid;
  // A negative layout counts as not known, so a result left at -1 is asked for again at the next
  // call.
  FLayout = grid->DefaultLayout() < grid->LayoutCount() ? grid->DefaultLayout() : -1;
  TZvGridLink* link = grid->DataLink();
  const bool active = link->Active();
  const int keep = active ? link->ActiveRecord() : 0;
  // The row's place in FRows serves as its record number in the link. The record is made active
  // for the call, and the former one is put back on the normal and the failing path alike.
  if (active) grid->SetActiveRecord(Position());
  try {
    int layout = FLayout;
    grid->DoLayoutIndexNeeded(layout);
    FLayout = layout;
  } catch (...) {
    // After a failure layout 0 is kept, so the next call returns it at once instead of raising the
    // error again.
    FLayout = 0;
    if (active) grid->SetActiveRecord(keep);
    throw;
  }
  if (active) grid->SetActiveRecord(keep);
  return FLayout;
}

int TZvActiveRow::ImageIndex() {
  if (fImageIndex >= 0) return fImageIndex;
  TZvMultiGrid* grid = FActiveRows->FGrid;
  TZvGridLink* link = grid->DataLink();
  if (!link->Active()) return -1;
  const int keep = link->ActiveRecord();
  grid->SetActiveRecord(Position());
  {
    // Puts the former record back even when the field is missing or cannot be read as a number.
    TZvScopeExit atEnd([&] { grid->SetActiveRecord(keep); });
    fImageIndex = link->DataSet()->FieldByName(grid->ImageFieldName())->AsInteger();
  }
  return fImageIndex;
}

TZvActiveRows::TZvActiveRows(TZvMultiGrid* AGrid) : FGrid(AGrid), FRows(TZvActiveRowList::New()) {}

TZvActiveRows::~TZvActiveRows() {
  ReleaseWorkDC();
  FCanvas.reset();
  // Rows take themselves out of FRows as they die, so the list has to outlive them.
  Clear();
  FRows = nullptr;
}

// Row images have the size of the cache, so a new width discards the rows; they are made again at
// the new size when next asked for.
void TZvActiveRows::SetWidth(int Value) {
  if (Value == FWidth) return;
  Clear();
  FWidth = Value;
}

void TZvActiveRows::SetHeight(int Value) {
  if (Value == FHeight) return;
  Clear();
  FHeight = Value;
}

void TZvActiveRows::SetCount(int Value) {
  Value = std::max(Value, 0);
  if (Value == FCount) return;
  FCount = Value;
  // Rows from FCount on are about to be deleted. Going from 10 rows to 6 releases the work canvas
  // when it is on row 7 and keeps it when it is on row 3.
  if (FWorkBitmapIndex >= FCount) ReleaseWorkDC();
  while (FRows->GetCount() > FCount) delete FRows->Last();
}

// Rows are made on first request, so FRows may hold fewer than FCount. The cache keeps ownership
// of the returned row.
TZvActiveRow* TZvActiveRows::GetRows(int Index) {
  while (FRows->GetCount() <= Index) new TZvActiveRow(this, -1);
  return FRows->GetItem(Index);
}

void TZvActiveRows::ReleaseWorkDC() {
  FCanvas.reset();
  FDC = nullptr;
  // -2 stands for no target. It differs from -1, so asking for the header with -1 after a release
  // is not mistaken for a repeated call.
  FWorkBitmapIndex = -2;
}

void TZvActiveRows::SetWorkBitmapIndex(int Value) {
  if (Value == FWorkBitmapIndex) return;
  if (Value >= FCount) throw ZvError(6, SMultiGridBadParameter, esSerious);
  ReleaseWorkDC();
  TZvCanvas* target = nullptr;
  if (Value < 0) {
    // The header image is made anew at each switch to it, while a row's bitmap is reused if it
    // exists.
    FHeaderBitmap.reset(NewImage(FWidth, FHeight));
    target = FHeaderBitmap.get();
  } else {
    target = GetRows(Value)->Bitmap();
  }
  FDC = target;
  FWorkBitmapIndex = Value;
  FCanvas = std::make_unique<TCanvas>(FDC);
  FCanvas->Font.SetName(u"MS Shell Dlg 2");
}

void TZvActiveRows::Clear() {
  ReleaseWorkDC();
  while (FRows->GetCount() > 0) delete FRows->Last();
  FHeaderBitmap.reset();
}

void TZvActiveRows::Refresh() {
  for (TZvActiveRow* r : FRows->ToArray()) r->SetDirty(true);
}

// Shifts the cached rows along with the records. With 5 rows, a count of -2 puts two new rows on
// top, old row 0 becomes row 2 and the last two are deleted. With a count of 2 the first two go,
// and GetRows refills the end. The work canvas is released first because its index would then name
// another row.
void TZvActiveRows::Scroll(int ACount) {
  ReleaseWorkDC();
  if (ACount > 0) {
    for (int i = 0; i < ACount && FRows->GetCount() > 0; ++i) delete FRows->First();
  } else if (ACount < 0) {
    for (int i = 0; i < -ACount; ++i) new TZvActiveRow(this, 0);
    while (FRows->GetCount() > FCount) delete FRows->Last();
  }
  Refresh();
}

// ---------------------------------------------------------------------------
// Colours

namespace {

bool CustomStyled() { return StyleServices()->Enabled() && TStyleManager::IsCustomStyleActive(); }

IRef<IZvKvorStyleManagerACe> StyleManager() {
  // The current style's own context is preferred; the application's is the fallback when the style
  // offers none.
  IRef<IZvApplicationContext> context = Supports<IZvApplicationContext>(CurrentStyle());
  if (!context) context = AppContext();
  return context ? ZvQueryExtension<IZvKvorStyleManagerACe>(context) : nullptr;
}

// A name the style does not define gives the system colour of the look
// without a custom style.
TColor NamedColor(const IRef<IZvKvorStyleManagerACe>& AStyles, const UnicodeString& AName, TColor AFallback) {
  if (!AStyles) return AFallback;
  try {
    return AStyles->GetKVORColor(AName);
  } catch (const EZvKVORColorNotDefined&) {
    return AFallback;
  }
}

}  // namespace

TColor TZvMultiGrid::TZvMultiGridColors::Named(const UnicodeString& AName, TColor AFallback) {
  if (!CustomStyled()) return AFallback;
  return NamedColor(StyleManager(), AName, AFallback);
}

TColor TZvMultiGrid::TZvMultiGridColors::GetBackgroundColor() { return Named(u"acl_GridBackgroundColor", clBtnFace); }

TColor TZvMultiGrid::TZvMultiGridColors::GetColorForHorizontalLineRow(bool ARowLine) {
  if (!CustomStyled()) return clBtnShadow;
  return Named(ARowLine ? u"acl_MultiGridExtLineColor" : u"acl_GridLineColor", clBtnShadow);
}

TColor TZvMultiGrid::TZvMultiGridColors::GetFocusedRowFrameColor(bool AFocused) {
  return Named(AFocused ? u"acl_ActiveFrameAroundRecordHavingFocus" : u"acl_InactiveFrameAroundRecordHavingFocus",
               AFocused ? clHighlight : clBtnShadow);
}

TColor TZvMultiGrid::TZvMultiGridColors::GetHeaderFontColor(bool AFocused, bool AHot) {
  return Named(AFocused && AHot ? u"acl_MultigridHotHeaderFont" : u"acl_MultigridStandardHeaderFont", clWindowText);
}

// With a custom style the flags choose a name, and "Font" and "Back" are added to it for the two
// colours; without one, system colours are used. AIsGap matters just for an active, focused,
// editable row, where it hides the selection.
void TZvMultiGrid::TZvMultiGridColors::GetColorsForRow(bool AReadOnly, bool AFocused, bool AIsActive, bool AIsSelect,
                                                       bool AForcedRO, bool AIsGap, TColor& ABrushColor,
                                                       TColor& APenColor, TColor& AFontColor) {
  if (CustomStyled()) {
    UnicodeString pair;
    if (!AIsActive) {
      pair = !AIsSelect ? u"InactiveRecordWithoutFocus"
                        : (AFocused ? u"InactiveSelectedRecordHavingFocus" : u"InactiveSelectedRecordWithoutFocus");
    } else if (!AFocused) {
      pair = AIsSelect ? u"ActiveSelectedRecordWithoutFocus" : u"ActiveRecordWithoutFocus";
    } else if (AReadOnly) {
      pair = AIsSelect ? u"ActiveSelectedRecordHavingFocus" : u"ActiveRecordHavingFocus";
    } else if (AIsGap) {
      pair = u"ActiveRecordHavingFocus";
    } else {
      pair = AIsSelect ? u"ActiveSelectedRecordHavingFocus" : u"ActiveRecordHavingFocus";
    }
    // This overrides the choice above: an active, focused row of an editable grid with AForcedRO
    // takes its font from acl_ActiveRecordEditReadOnlyHavingFocusFont, selected or not.
    if (AIsActive && !AReadOnly && AForcedRO)
      pair = AFocused ? u"ActiveRecordEditReadOnlyHavingFocus" : u"ActiveRecordEditReadOnlyWithoutFocus";
    IRef<IZvKvorStyleManagerACe> styles = StyleManager();
    auto get = [&](const UnicodeString& AName, TColor AFallback) { return NamedColor(styles, AName, AFallback); };
    AFontColor = get(u"acl_" + pair + u"Font", clWindowText);
    ABrushColor = get(u"acl_" + pair + u"Back", clWindow);
    APenColor = get(AReadOnly ? u"acl_ActiveRecordEditReadOnlyWithoutFocusBack" : u"acl_ActiveSelectedRecordWithoutFocusBack",
                    clBtnFace);
    return;
  }
  if (AReadOnly) {
    if (AIsActive && AFocused) {
      ABrushColor = clHighlight, AFontColor = clHighlightText;
      if (StyleServices()->Enabled()) {
        ABrushColor = StyleServices()->GetSystemColor(clHighlight);
        AFontColor = StyleServices()->GetSystemColor(clHighlightText);
      }
    } else if (AIsActive) {
      ABrushColor = cl3DLight, AFontColor = clWindowText;
    } else if (AIsSelect) {
      ABrushColor = clInactiveCaption, AFontColor = clInactiveCaptionText;
    } else {
      ABrushColor = cl3DLight, AFontColor = clWindowText;
    }
    APenColor = clBtnFace;
    return;
  }
  // From here on AFocused and AIsGap play no part. An active selected row keeps the window text
  // colour, while an inactive selected one takes the inactive caption's.
  if (AIsActive) {
    if (AForcedRO)
      ABrushColor = cl3DLight, AFontColor = clWindowText;
    else if (AIsSelect)
      ABrushColor = clInactiveCaption, AFontColor = clWindowText;
    else
      ABrushColor = clWindow, AFontColor = clWindowText;
  } else if (AIsSelect) {
    ABrushColor = clInactiveCaption, AFontColor = clInactiveCaptionText;
  } else {
    ABrushColor = clWindow, AFontColor = clWindowText;
  }
  APenColor = cl3DLight;
}
