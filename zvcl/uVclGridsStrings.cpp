// The ready grids: the draw grid, whose hooks are events, and the string
// grid, which keeps a text and an object per cell in sparse storage and
// offers each row and column as a string list; with the sparse containers.
#include <algorithm>

#include "Filer.h"
#include "VclGraphics.h"
#include "iZRLScope.h"
#include "uVclGrids.h"

// ---------------------------------------------------------------------------
// Draw grid

void TZVclCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // A grid without a handler simply draws nothing here.
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// The answer starts as true, so a handler that leaves it untouched lets the cell be selected.
bool TZVclCustomDrawGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  OnSelectCell(this, ACol, ARow, can);
  return can;
}

UnicodeString TZVclCustomDrawGrid::GetEditMask(int ACol, int ARow) {
  UnicodeString v;
  OnGetEditMask(this, ACol, ARow, v);
  return v;
}

// The text starts empty because this grid stores no cells; whatever the handler puts in is the
// result.
UnicodeString TZVclCustomDrawGrid::GetEditText(int ACol, int ARow) {
  UnicodeString v;
  OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TZVclCustomDrawGrid::SetEditText(int ACol, int ARow, const UnicodeString& Value) {
  OnSetEditText(this, ACol, ARow, Value);
}

// The base class does its own work first, so the handler runs after the grid has dealt with the
// scroll.
void TZVclCustomDrawGrid::TopLeftChanged() {
  TZVclCustomGrid::TopLeftChanged();
  OnTopLeftChanged(this);
}

// ---------------------------------------------------------------------------
// Sparse pointer array

TSparsePointerArray::TSparsePointerArray(TSPAQuantum AQuantum)
    : indexMask(AQuantum == SPALarge ? 255 : 15),
      secShift(AQuantum == SPALarge ? 8 : 4),
      FSectionSize(AQuantum == SPALarge ? 256 : 16) {}

// Frees the sections only. The stored pointers belong to whoever put them in.
TSparsePointerArray::~TSparsePointerArray() {
  for (void** s : secDir) delete[] s;
}

// Remembers the last lookup, so repeated reads of one index skip the section search. An index that
// was never written gives null and allocates nothing.
void* TSparsePointerArray::GetAt(int Index) {
  if (Index == cachedIndex) return cachedValue;
  void* v = nullptr;
  size_t sec = static_cast<size_t>(Index) >> secShift;
  // The high bits pick the section and the low bits the slot: with sections of 16, index 37 is
  // section 2 (37 >> 4), slot 5 (37 & 15).
  if (Index >= 0 && sec < secDir.size() && secDir[sec]) v = secDir[sec][Index & indexMask];
  cachedIndex = Index;
  cachedValue = v;
  return v;
}

// Returns a reference to the slot, creating its section on demand. Growing the directory moves
// only the section pointers, never the sections, so slots stay where they are.
void*& TSparsePointerArray::MakeAt(int Index) {
  size_t sec = static_cast<size_t>(Index) >> secShift;
  if (sec >= secDir.size()) secDir.resize(sec + 1, nullptr);
  // The trailing parentheses zero the section; without them unused slots would hold garbage that
  // reads as items.
  if (!secDir[sec]) secDir[sec] = new void*[FSectionSize]();
  if (Index > FHighBound) FHighBound = Index;
  // The caller is about to write through the reference, so the remembered value would go stale.
  cachedIndex = -1;
  return secDir[sec][Index & indexMask];
}

void TSparsePointerArray::PutAt(int Index, void* Item) {
  // Clearing a slot that is already empty must not allocate a section for it.
  if (!Item && !GetAt(Index)) return;
  MakeAt(Index) = Item;
  // The cleared slot may have been the highest one in use, and MakeAt only ever raises the bound.
  if (!Item) RecomputeHighBound();
}

// Searches backwards for the last item. With items at 3 and 37, clearing 37 makes the bound 3; an
// array with no items gets -1.
void TSparsePointerArray::RecomputeHighBound() {
  for (int sec = static_cast<int>(secDir.size()) - 1; sec >= 0; --sec) {
    if (!secDir[sec]) continue;
    for (int i = FSectionSize - 1; i >= 0; --i)
      if (secDir[sec][i]) {
        FHighBound = (sec << secShift) + i;
        return;
      }
  }
  FHighBound = -1;
}

// Visits the non-null items in ascending index order. A non-zero result from the callback stops
// the walk and is returned, so callbacks that want every item return 0.
int TSparsePointerArray::ForAll(const std::function<int(int, void*)>& F) const {
  for (size_t sec = 0; sec < secDir.size(); ++sec) {
    if (!secDir[sec]) continue;
    for (int i = 0; i < FSectionSize; ++i)
      if (void* p = secDir[sec][i])
        if (int r = F(static_cast<int>(sec << secShift) + i, p)) return r;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Sparse list

namespace {

void CheckListIndex(int Index) {
  if (Index < 0) throw EListError(Format(SListIndexError, {Index}));
}

}  // namespace

// The quantum is kept because Clear builds a fresh array with it.
TSparseList::TSparseList(TSPAQuantum AQuantum)
    : FList(std::make_unique<TSparsePointerArray>(AQuantum)), FQuantum(AQuantum) {}

// Only a negative index is an error; one past the end reads as null.
void* TSparseList::Get(int Index) {
  CheckListIndex(Index);
  return FList->GetAt(Index);
}

void TSparseList::Put(int Index, void* Item) {
  CheckListIndex(Index);
  FList->PutAt(Index, Item);
  // The count follows the highest item in use: with items at 2 and 9 it is 10, and putting null at
  // 9 brings it down to 3.
  FCount = FList->HighBound() + 1;
}

void TSparseList::Insert(int Index, void* Item) {
  CheckListIndex(Index);
  // Runs from the end downwards so that no item is overwritten before it has been copied up.
  for (int i = FCount - 1; i >= Index; --i) FList->PutAt(i + 1, FList->GetAt(i));
  FList->PutAt(Index, Item);
  // Inserting past the end leaves a gap: index 7 in a list of 3 gives a count of 8.
  if (FCount < Index) FCount = Index;
  ++FCount;
}

// Closes the gap by moving later items down. The removed item is not freed, so an owner must do
// that first; an index out of range is ignored.
void TSparseList::Delete(int Index) {
  if (Index < 0 || Index >= FCount) return;
  for (int i = Index; i < FCount - 1; ++i) FList->PutAt(i, FList->GetAt(i + 1));
  // The last item now also sits one place lower, so its old slot has to be emptied.
  FList->PutAt(FCount - 1, nullptr);
  --FCount;
}

// Both items are read before either slot is written.
void TSparseList::Exchange(int Index1, int Index2) {
  void* a = Get(Index1);
  void* b = Get(Index2);
  Put(Index1, b);
  Put(Index2, a);
}

// NewIndex is the place after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
void TSparseList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  void* item = Get(CurIndex);
  Delete(CurIndex);
  Insert(NewIndex, item);
}

// Drops the slots, not the items they point to.
void TSparseList::Clear() {
  FList = std::make_unique<TSparsePointerArray>(FQuantum);
  FCount = 0;
}

// ---------------------------------------------------------------------------
// Sparse string list

TStringSparseList::TStringSparseList(TSPAQuantum AQuantum) : FList(AQuantum) {}

TStringSparseList::~TStringSparseList() {
  // Clear ends by reporting a change, and no handler should hear from a list that is being
  // destroyed.
  OnChange = nullptr;
  Clear();
}

// Null stands for a cell with neither text nor object; callers have to check for it.
TStringSparseList::TStrItem* TStringSparseList::Item(int Index) const { return static_cast<TStrItem*>(FList.Get(Index)); }

UnicodeString TStringSparseList::Get(int Index) const {
  TStrItem* p = Item(Index);
  return p ? p->FString : UnicodeString();
}

TObject* TStringSparseList::GetObject(int Index) const {
  TStrItem* p = Item(Index);
  return p ? p->FObject : nullptr;
}

// Replaces the text and keeps the object. An item exists only while there is something to hold, so
// an empty text without an object empties the slot.
void TStringSparseList::Put(int Index, const UnicodeString& S) {
  TStrItem* old = Item(Index);
  TObject* obj = old ? old->FObject : nullptr;
  TStrItem* item = !S.empty() || obj ? new TStrItem{obj, S} : nullptr;
  FList.Put(Index, item);
  // Deleted last: the new item has copied S by now, and the slot no longer points to the old one.
  delete old;
  Changed();
}

// Setting null on an existing item keeps the item, even when its text is empty; a later Put of an
// empty text removes it.
void TStringSparseList::PutObject(int Index, TObject* AObject) {
  if (TStrItem* p = Item(Index)) p->FObject = AObject;
  else if (AObject) FList.Put(Index, new TStrItem{AObject, UnicodeString()});
  Changed();
}

// Unlike Put, this stores an item even for an empty text.
void TStringSparseList::Insert(int Index, const UnicodeString& S) {
  FList.Insert(Index, new TStrItem{nullptr, S});
  Changed();
}

void TStringSparseList::Delete(int Index) {
  if (Index < 0 || Index >= FList.Count()) return;
  // The sparse list does not own its items, so this one must be freed while the slot still leads
  // to it.
  delete Item(Index);
  FList.Delete(Index);
  Changed();
}

void TStringSparseList::Exchange(int Index1, int Index2) { FList.Exchange(Index1, Index2); }

void TStringSparseList::Clear() {
  // The slots dangle after this walk until FList.Clear drops them, so nothing may read the list in
  // between.
  FList.ForAll([](int, void* p) {
    delete static_cast<TStrItem*>(p);
    return 0;
  });
  FList.Clear();
  Changed();
}

void TStringSparseList::ForAllItems(const std::function<void(int)>& F) const {
  FList.ForAll([&F](int i, void*) {
    F(i);
    return 0;
  });
}

// Counts stored items, not places: items at 2 and 9 give 2, while the list's count is 10.
int TStringSparseList::PresentCount() const {
  int n = 0;
  FList.ForAll([&n](int, void*) {
    ++n;
    return 0;
  });
  return n;
}

// Writes the number of items, then an index and a text for each. "a" at 2 and "b" at 9 become 2,
// 2, "a", 9, "b". Objects are not written.
void TStringSparseList::WriteData(TWriter& Writer) const {
  Writer.WriteInteger(PresentCount());
  FList.ForAll([&Writer](int i, void* p) {
    Writer.WriteInteger(i);
    Writer.WriteString(static_cast<TStrItem*>(p)->FString);
    return 0;
  });
}

void TStringSparseList::ReadData(TReader& Reader) {
  const int64_t n = Reader.ReadInteger();
  for (int64_t k = 0; k < n; ++k) {
    int64_t i = Reader.ReadInteger();
    // Checked as 64 bits, before the narrowing cast below; the clamp only makes the bad value fit
    // the message.
    if (i < 0 || i > kMaxGridSize) throw EListError(Format(SListIndexError, {static_cast<int>(std::clamp<int64_t>(i, INT32_MIN, INT32_MAX))}));
    // Insert shifts later items up, so items land at their written indexes only when the list
    // starts empty and the indexes ascend, as WriteData emits them.
    Insert(static_cast<int>(i), Reader.ReadString());
  }
}

void TStringSparseList::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      u"List", [this](TReader& R) { ReadData(R); }, [this](TWriter& W) { WriteData(W); }, PresentCount() > 0);
}

// ---------------------------------------------------------------------------
// Rows and columns as string lists

int TStringGridStrings::Count() const {
  // The sign of FIndex tells the kind of line: row r is r + 1 and column c is -c - 1, so 3 is row
  // 2 and -3 is column 2. Zero is neither and acts as an empty list.
  if (FIndex > 0) return FGrid->ColCount();
  if (FIndex < 0) return FGrid->RowCount();
  return 0;
}

UnicodeString TStringGridStrings::Get(int Index) const {
  // Along a row Index is the column; along a column it is the row.
  if (FIndex > 0) return FGrid->Cells(Index, FIndex - 1);
  if (FIndex < 0) return FGrid->Cells(-FIndex - 1, Index);
  return UnicodeString();
}

TObject* TStringGridStrings::GetObject(int Index) const {
  if (FIndex > 0) return FGrid->Objects(Index, FIndex - 1);
  if (FIndex < 0) return FGrid->Objects(-FIndex - 1, Index);
  return nullptr;
}

void TStringGridStrings::Put(int Index, const UnicodeString& S) {
  if (FIndex > 0) FGrid->SetCells(Index, FIndex - 1, S);
  else if (FIndex < 0) FGrid->SetCells(-FIndex - 1, Index, S);
}

void TStringGridStrings::PutObject(int Index, TObject* AObject) {
  if (FIndex > 0) FGrid->SetObjects(Index, FIndex - 1, AObject);
  else if (FIndex < 0) FGrid->SetObjects(-FIndex - 1, Index, AObject);
}

// The state is kept by the grid, so an update begun on one line holds back repainting for cells of
// all lines.
void TStringGridStrings::SetUpdateState(bool Updating) { FGrid->SetCellUpdateState(Updating); }

// The length of a line is set by the grid's column or row count, so a single line cannot grow or
// shrink.
void TStringGridStrings::Insert(int, const UnicodeString&) { throw EInvalidGridOperation(SInsertLineError); }
void TStringGridStrings::Delete(int) { throw EInvalidGridOperation(SInsertLineError); }

// Fills the first cell with an empty text and returns its index, or -1 when the line is full. An
// object already in that cell stays.
int TStringGridStrings::Add(const UnicodeString& S) {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Get(i).empty()) {
      // An empty text is stored as a space; otherwise the next Add would take the same cell again.
      Put(i, S.empty() ? UnicodeString(u" ") : S);
      return i;
    }
  return -1;
}

void TStringGridStrings::Clear() {
  if (FIndex > 0) {
    // Every present item of the row; the row's list itself stays.
    std::vector<int> present;
    // The indexes are collected first because clearing cells changes the very list being walked.
    // This also reaches cells beyond the current column count.
    if (auto* row = static_cast<TStringSparseList*>(FGrid->FData->Get(FIndex - 1)))
      row->ForAllItems([&present](int i) { present.push_back(i); });
    for (int i : present) {
      // The object goes first: Put keeps an item that still has one, so the other order would
      // leave an empty item behind.
      PutObject(i, nullptr);
      Put(i, UnicodeString());
    }
  } else if (FIndex < 0) {
    // Each write goes through the grid, which creates a row list for any row that has none yet.
    for (int i = Count() - 1; i >= 0; --i) {
      PutObject(i, nullptr);
      Put(i, UnicodeString());
    }
  }
}

// Copies as many cells as both lists have; further cells of this line keep their contents. The
// scope guard ends the update even when a write throws.
void TStringGridStrings::Assign(const TStrings& Source) {
  BeginUpdate();
  TZvScopeExit atEnd([&] { EndUpdate(); });
  for (int i = 0, n = std::min(Source.Count(), Count()); i < n; ++i) {
    Put(i, Source.Get(i));
    PutObject(i, Source.GetObject(i));
  }
}

// ---------------------------------------------------------------------------
// String grid

TZVclStringGrid::TZVclStringGrid(TComponent* AOwner) : TZVclDrawGrid(AOwner) { InitCellStore(); }

// The sparse lists hold plain pointers, so the line views and row lists are deleted here. Objects
// attached to cells are not deleted.
TZVclStringGrid::~TZVclStringGrid() {
  auto freeViews = [](TSparseList* AList) {
    if (!AList) return;
    AList->ForAll([](int, void* p) {
      delete static_cast<TStringGridStrings*>(p);
      return 0;
    });
  };
  freeViews(FRows.get());
  freeViews(FCols.get());
  if (FData)
    FData->ForAll([](int, void* p) {
      delete static_cast<TStringSparseList*>(p);
      return 0;
    });
}

// Creates only what is missing. The section size follows the grid's size at this moment, 16 slots
// for 100 rows and 256 for 300; it affects memory use, not which indexes are allowed.
void TZVclStringGrid::InitCellStore() {
  if (!FCols) FCols = std::make_unique<TSparseList>(ColCount() > 512 ? SPALarge : SPASmall);
  if (!FRows) FRows = std::make_unique<TSparseList>(RowCount() > 256 ? SPALarge : SPASmall);
  if (!FData) FData = std::make_unique<TSparseList>(RowCount() > 256 ? SPALarge : SPASmall);
}

// The limit is the largest grid size, not the current counts, so cells outside the visible grid
// can be written and keep their contents.
void TZVclStringGrid::CheckCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0 || ACol > kMaxGridSize || ARow > kMaxGridSize)
    throw EInvalidGridOperation(SGridIndexOutOfRange);
}

// Storage is by row first, then by column. Reading an unused row does not create its list.
UnicodeString TZVclStringGrid::Cells(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  auto* row = static_cast<TStringSparseList*>(FData->Get(ARow));
  return row ? row->Get(ACol) : UnicodeString();
}

TObject* TZVclStringGrid::Objects(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  auto* row = static_cast<TStringSparseList*>(FData->Get(ARow));
  return row ? row->GetObject(ACol) : nullptr;
}

// Once created, a row list stays until the grid is destroyed, even when all its cells are emptied.
TStringSparseList* TZVclStringGrid::EnsureRowData(int ARow) {
  auto* row = static_cast<TStringSparseList*>(FData->Get(ARow));
  if (!row) {
    row = new TStringSparseList(ColCount() > 512 ? SPALarge : SPASmall);
    FData->Put(ARow, row);
  }
  return row;
}

void TZVclStringGrid::EnsureLineStrings(int ACol, int ARow) {
  if (!FCols->Get(ACol)) FCols->Put(ACol, new TStringGridStrings(this, -ACol - 1));
  if (!FRows->Get(ARow)) FRows->Put(ARow, new TStringGridStrings(this, ARow + 1));
}

void TZVclStringGrid::SetCells(int ACol, int ARow, const UnicodeString& Value) {
  CheckCell(ACol, ARow);
  // The value is stored before the repaint is requested.
  EnsureRowData(ARow)->Put(ACol, Value);
  EnsureLineStrings(ACol, ARow);
  CellChanged(ACol, ARow);
}

void TZVclStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  EnsureRowData(ARow)->PutObject(ACol, Value);
  EnsureLineStrings(ACol, ARow);
  CellChanged(ACol, ARow);
}

// The view is created on first use and owned by the grid, so callers must not delete it. It holds
// a line number, not data: after a row move it shows whatever row now has that number.
TStrings* TZVclStringGrid::Rows(int Index) {
  CheckCell(0, Index);
  auto* v = static_cast<TStringGridStrings*>(FRows->Get(Index));
  if (!v) {
    v = new TStringGridStrings(this, Index + 1);
    FRows->Put(Index, v);
  }
  return v;
}

TStrings* TZVclStringGrid::Cols(int Index) {
  CheckCell(Index, 0);
  auto* v = static_cast<TStringGridStrings*>(FCols->Get(Index));
  if (!v) {
    v = new TStringGridStrings(this, -Index - 1);
    FCols->Put(Index, v);
  }
  return v;
}

// During an update only the need to repaint is noted; otherwise just this cell is invalidated. The
// in-place editor is refreshed when its own cell changes, unless SetEditText is the one writing.
void TZVclStringGrid::CellChanged(int ACol, int ARow) {
  if (FUpdating || IsUpdating()) FNeedsUpdating = true;
  else InvalidateCell(ACol, ARow);
  if (ACol == Col() && ARow == Row() && FEditUpdate == 0) InvalidateEditor();
}

void TZVclStringGrid::SetCellUpdateState(bool Updating) {
  FUpdating = Updating;
  // Many changes end in one repaint of the whole grid, once both the lines' and the grid's own
  // updates are over.
  if (!Updating && !IsUpdating() && FNeedsUpdating) {
    Invalidate();
    FNeedsUpdating = false;
  }
}

// The handler starts from the stored text and may replace what the editor shows; the cell itself
// is unchanged.
UnicodeString TZVclStringGrid::GetEditText(int ACol, int ARow) {
  UnicodeString v = Cells(ACol, ARow);
  OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TZVclStringGrid::SetEditText(int ACol, int ARow, const UnicodeString& Value) {
  DisableEditUpdate();
  {
    // The text comes from the editor, so refreshing the editor while storing it would disturb the
    // typing. The inner block turns refreshing on again before the handler runs, which is called
    // even when the text is the same.
    TZvScopeExit atEnd([&] { EnableEditUpdate(); });
    if (Value != Cells(ACol, ARow)) SetCells(ACol, ARow, Value);
  }
  OnSetEditText(this, ACol, ARow, Value);
}

// Cells are stored per row, so the move is repeated in every row list; rows without a list have
// nothing to move.
void TZVclStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  FData->ForAll([FromIndex, ToIndex](int, void* p) {
    static_cast<TStringSparseList*>(p)->Move(FromIndex, ToIndex);
    return 0;
  });
  Invalidate();
  TZVclDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TZVclStringGrid::RowMoved(int FromIndex, int ToIndex) {
  // Moving the row list carries all its cells along, so no cell is touched.
  FData->Move(FromIndex, ToIndex);
  Invalidate();
  TZVclDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TZVclStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (!FDefaultDrawing) {
    TZVclDrawGrid::DrawCell(ACol, ARow, ARect, AState);
    return;
  }
  // One pixel is left free on each side. A cell too small for that draws nothing and does not
  // reach the handler below.
  TRect r = Rect(ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1);
  if (r.IsEmpty()) return;
  // A handler replaces the text drawing here, and gets the reduced rectangle rather than the full
  // one.
  if (OnDrawCell) {
    OnDrawCell(this, ACol, ARow, r, AState);
    return;
  }
  TCanvas* c = GridCanvas();
  if (!c) return;
  UnicodeString s = Cells(ACol, ARow);
  if (s.empty()) return;
  // The text keeps 5 pixels from the edge. For a width of 60 and a text of 20, x is 5 from the
  // left when left aligned, 35 when right aligned and 20 when centred.
  int w = c->TextWidth(s), x = r.Left + 5;
  switch (GetCellAlignments(ACol, ARow)) {
    case taRightJustify: x = r.Right - w - 5; break;
    case taCenter: x = r.Left + (r.Width() - w) / 2; break;
    default: break;
  }
  c->TextRect(r, x, r.Top + (r.Height() - c->TextHeight(s)) / 2, s);
}
