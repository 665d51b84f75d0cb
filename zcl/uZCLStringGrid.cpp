/*
 * Keeps per-column options for a string grid and uses them to sort its rows, fit its column widths
 * and paint its cells. A header click runs through MouseUp, which makes the column the only sort
 * key, then SortByOptions, which settles automatic types, and SortRows, which rewrites the rows in
 * order. Painting starts in DrawCell, which picks a header, fixed or body routine, and takes its
 * colours from the application's style manager through KvorColor. The option list is shared by
 * sorting, resizing and painting, and it gains an entry whenever a column is first asked for.
 */
#include "uZCLStringGrid.h"

#include <algorithm>
#include <cmath>

#include "iZRLScope.h"
#include "uZCLHookRegistry.h"
#include "Canvas.h"
#include "FloatFormat.h"
#include "Forms.h"
#include "Styles.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iAppContext.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iKVORStylesACe.h"
#include "iZCLFunc.h"
#include "uVclDBGrids.h"

namespace {

constexpr const char16_t* kStringGridHookClass = u"TZCLScrollingStyleHook";
// Start calls not yet matched by a finalization; the first one registers and the last one
// unregisters.
int gStringGridUnitStarts = 0;
constexpr int kMarkerRoom = 10;

// A marker painter or title box put in by a test in place of the grid's
// own (the data-aware grid's painter and title box).
TZCLSortMarkerPainter& SgMarkerPainter() {
  // An empty function here means that the grid's own fPainter draws the marker.
  static TZCLSortMarkerPainter p;
  return p;
}

TRect SgDefaultTitleTextRect(TCanvas* ACanvas, const TRect& ACell, TGridDrawState AState, const UnicodeString& AText,
                             TAlignment AAlignment) {
  // Without a canvas the text cannot be measured, so it counts as zero width, 3 pixels in from the
  // cell's left.
  if (!ACanvas) return Rect(ACell.Left + 3, ACell.Top, ACell.Left + 3, ACell.Bottom);
  return CalcTitleTextRect(*ACanvas, ACell, AState, AText, AAlignment);
}

// A bitmap of the module's resources, transparent; empty when it cannot be
// read (the grid then draws without it).
std::unique_ptr<TBitmap> SgResourceBitmap(const char16_t* AName) {
  auto b = std::make_unique<TBitmap>();
  try {
    b->LoadFromResourceName(HInstance(), AName);
    b->SetTransparent(true);
  } catch (const Exception&) {
  }
  return b;
}

TZCLTitleTextRectFunc& SgTitleTextRect() {
  // Starts with the default, and ZCLSetTitleTextRect replaces an empty function by it, so
  // DrawSortableHeader can call the result without a check.
  static TZCLTitleTextRectFunc f = SgDefaultTitleTextRect;
  return f;
}

// The framework's thousand separator removed.
UnicodeString SgWithoutThousands(const UnicodeString& S, const TFormatSettings& AFs) {
  UnicodeString r;
  r.reserve(S.size());
  // The separator is dropped wherever it stands: with a comma as separator "1,234" gives "1234",
  // and "1,2" gives "12".
  for (char16_t c : S)
    if (c != AFs.ThousandSeparator) r.push_back(c);
  return r;
}

bool SgTryNumber(const UnicodeString& S, const TFormatSettings& AFs, double& AValue) {
  return TryStrToFloat(SgWithoutThousands(S, AFs), AValue, AFs);
}

template <class T>
int SgSign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The lines of a row entry, upper-cased in A to Z.
void SgSplitUpper(const UnicodeString& S, std::vector<UnicodeString>& ALines) {
  // "a\r\nb\n" gives "A" and "B": a break at the end adds no empty line, while an empty line in
  // the middle is kept so that later columns hold their index.
  ALines.clear();
  UnicodeString upper = UpperCase(S);
  size_t start = 0;
  while (start < upper.size()) {
    size_t nl = upper.find(u'\n', start);
    if (nl == UnicodeString::npos) nl = upper.size();
    size_t end = nl;
    // The test against start keeps an empty line from looking at the character before it.
    if (end > start && upper[end - 1] == u'\r') --end;
    ALines.push_back(upper.substr(start, end - start));
    start = nl + 1;
  }
}

}  // namespace

void ZCLSetSortMarkerPainter(TZCLSortMarkerPainter APainter) { SgMarkerPainter() = std::move(APainter); }
void ZCLSetTitleTextRect(TZCLTitleTextRectFunc AFunc) {
  SgTitleTextRect() = AFunc ? std::move(AFunc) : TZCLTitleTextRectFunc(SgDefaultTitleTextRect);
}

// ---------------------------------------------------------------------------
// Column options

void TZCLColumnOptions::SetCaption(const UnicodeString& Value) {
  fCaption = Value;
  // A new entry has column -1, so a caption set before its column is only stored; UpdateOptions
  // writes it into the grid later.
  if (fColumn < 0 || !fOwner || !fOwner->Owner()) return;
  try {
    fOwner->Owner()->SetCells(fColumn, 0, Value);
  } catch (const Exception&) {
  }
}

// Entries are found by their Column value and not by position, so the list may be in any order. A
// returned pointer stays valid while the list grows, because the entries are allocated one by one,
// but not after DeleteColumnOptions removes that column.
TZCLColumnOptions* TZCLListColumnOptions::GetColumnOptions(int ACol) {
  for (auto& o : fItems)
    if (o->Column() == ACol) return o.get();
  fItems.push_back(std::make_unique<TZCLColumnOptions>(this));
  fItems.back()->SetColumn(ACol);
  return fItems.back().get();
}

// Unlike GetColumnOptions this never adds an entry, so it can be used on a const list during a
// sort.
TZCLColumnOptions* TZCLListColumnOptions::GetColumnOptionsSort(int AOrder) const {
  for (auto& o : fItems)
    if (o->OrderSorted() == AOrder) return o.get();
  return nullptr;
}

void TZCLListColumnOptions::ClearOrderSort() {
  // A rank of -1 means that the column takes no part in the sort.
  for (auto& o : fItems) o->SetOrderSorted(-1);
}

void TZCLListColumnOptions::DeleteColumnOptions(int ACol) {
  // Entries of later columns keep their column numbers; nothing is shifted down to close the gap.
  fItems.erase(std::remove_if(fItems.begin(), fItems.end(), [&](auto& o) { return o->Column() == ACol; }),
               fItems.end());
}

// ---------------------------------------------------------------------------
// Comparers

int ZCLStringCompare(const UnicodeString& a, const UnicodeString& b) { return SgSign(a.compare(b), 0); }

namespace {

int SgNumericCompare(const UnicodeString& a, const UnicodeString& b, const TFormatSettings& AFs) {
  double x = 0, y = 0;
  if (!SgTryNumber(a, AFs, x) || !SgTryNumber(b, AFs, y)) return 0;
  return SgSign(x, y);
}

// A row's numbers of its numeric sort keys (by rank), read once a sort.
struct TSgNumber {
  double Value = 0;
  // Stays false for a text that is no number, a column beyond the row's cells or a key of another
  // type. A numeric key with an invalid side counts as a tie, and the next rank decides.
  bool Valid = false;
};

// Two rows as their upper-cased lines, by the sort keys (rank 0 first);
// numeric keys from the numbers read before when given.
int SgCompareLines(const std::vector<UnicodeString>& A, const std::vector<UnicodeString>& B,
                   const TZCLListColumnOptions& AOptions, const TFormatSettings& AFs,
                   const std::vector<TSgNumber>* ANumA = nullptr, const std::vector<TSgNumber>* ANumB = nullptr) {
  // Static, because the lambda returns a reference to it when a row has fewer lines than the
  // column asks for.
  static const UnicodeString kNone;
  auto line = [](const std::vector<UnicodeString>& L, int I) -> const UnicodeString& {
    return I >= 0 && I < static_cast<int>(L.size()) ? L[static_cast<size_t>(I)] : kNone;
  };
  for (int order = 0; order < AOptions.Count(); ++order) {
    const TZCLColumnOptions* o = AOptions.GetColumnOptionsSort(order);
    // Ranks must run from 0 without a gap: with ranks 0 and 2 set, only rank 0 is compared.
    if (!o) break;
    const UnicodeString& a = line(A, o->Column());
    const UnicodeString& b = line(B, o->Column());
    int r = 0;
    switch (o->SortType()) {
      case gsNumeric:
        if (ANumA && ANumB) {
          const TSgNumber& x = (*ANumA)[static_cast<size_t>(order)];
          const TSgNumber& y = (*ANumB)[static_cast<size_t>(order)];
          r = x.Valid && y.Valid ? SgSign(x.Value, y.Value) : 0;
        } else {
          r = SgNumericCompare(a, b, AFs);
        }
        break;
      case gsDateTime: r = ZCLDateTimeCompare(a, b); break;
      default: r = ZCLStringCompare(a, b); break;
    }
    // The comparers return -1, 0 or 1, so negating swaps the order and leaves a tie at 0 for the
    // next key. For "A" against "B" descending, -1 becomes 1 and "B" comes first.
    if (o->SortDirection() == sdDescending) r = -r;
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

int ZCLNumericCompare(const UnicodeString& a, const UnicodeString& b) {
  return SgNumericCompare(a, b, ZRLFormatSettings::New());
}

int ZCLDateTimeCompare(const UnicodeString& a, const UnicodeString& b) {
  TDateTime x = 0, y = 0;
  if (!CFxDateTime::TryStrToDateTime(a, x) || !CFxDateTime::TryStrToDateTime(b, y)) return 0;
  return SgSign(x, y);
}

// Takes line number N of the entry text as the cell of column N, which relies on the text being
// joined as in SortRows, with a break after each cell. A key whose type is still gsAutomatic is
// compared as text.
int ZCLCompare(const TZCLSortedListEntry& A, const TZCLSortedListEntry& B, const TZCLListColumnOptions& AOptions,
               TZCLCompareBuffers& ABuffers) {
  SgSplitUpper(A.s, ABuffers.A);
  SgSplitUpper(B.s, ABuffers.B);
  return SgCompareLines(ABuffers.A, ABuffers.B, AOptions, ZRLFormatSettings::New());
}

// ---------------------------------------------------------------------------
// The grid

TZCLCustStringGrid::TZCLCustStringGrid(TComponent* AOwner)
    : TZVclStringGrid(AOwner), fColumnsOptions(std::make_unique<TZCLListColumnOptions>(this)) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetDefaultRowHeight(25);
  fPainter = std::make_unique<TZvDBGridPainter>();
  // Only the cursor is drawn; the sort markers come from the painter.
  fBtmSort = SgResourceBitmap(u"ADVSG_SORT");
  fBtmSortUp = SgResourceBitmap(u"ADVSG_SORT_UP");
  fBtmSortDown = SgResourceBitmap(u"ADVSG_SORT_DOWN");
  fBtmCursor = SgResourceBitmap(u"ADVSG_CURSOR");
}

TZCLCustStringGrid::~TZCLCustStringGrid() = default;

void TZCLCustStringGrid::Loaded() {
  TZVclStringGrid::Loaded();
  UpdateOptions();
  // The constructor's 25 and the header's initial 30 serve as marks for "not set": any other value
  // is kept, and these two are replaced by what the virtual getters return. Asking the getters
  // here, not in the constructor, lets a derived class's override answer.
  if (DefaultRowHeight() == 25) SetDefaultRowHeight(GetDefaultRowHeight());
  if (fDefaultHeaderHeight == 30) fDefaultHeaderHeight = GetDefaultHeaderHeight();
}

void TZCLCustStringGrid::UpdateOptions() {
  // Without a fixed row, row 0 holds data, which the captions would overwrite.
  if (FixedRows() < 1) return;
  try {
    for (int i = 0; i < fColumnsOptions->Count(); ++i) {
      TZCLColumnOptions* o = fColumnsOptions->Items(i);
      SetCells(o->Column(), 0, o->Caption());
    }
  } catch (const Exception&) {
  }
}

void TZCLCustStringGrid::SetClickSort(bool Value) {
  fClickSort = Value;
  // The flag decides in DrawCell whether row 0 is drawn as sortable headers, so that row must be
  // repainted.
  if (FixedRows() > 0) InvalidateRow(0);
}

void TZCLCustStringGrid::SetVisibleCursor(bool Value) {
  fVisibleCursor = Value;
  if (Visible() && Row() < RowCount()) InvalidateRow(Row());
}

void TZCLCustStringGrid::MoveTo(int ACol, int ARow) {
  // Fixed cells cannot become current, so the target is moved to the first free column and row.
  // SelectCell may still refuse it, and then the current cell stays where it is.
  ACol = std::max(ACol, FixedCols());
  ARow = std::max(ARow, FixedRows());
  if (!SelectCell(ACol, ARow)) return;
  MoveColRow(ACol, ARow, true, true);
}

void TZCLCustStringGrid::DeleteRow(int AIndex) {
  if (AIndex < 0 || AIndex >= RowCount()) return;
  // Goes from top to bottom so that each row is read before it is overwritten. Deleting row 2 of 5
  // copies row 3 into 2 and row 4 into 3, and then the last row is dropped.
  for (int r = AIndex + 1; r < RowCount(); ++r) Rows(r - 1)->Assign(*Rows(r));
  SetRowCount(RowCount() - 1);
}

void TZCLCustStringGrid::InsertRow(int AIndex, const TStrings* AStrings) {
  // The count grows before the index is checked, so with 5 rows an index of 5 is valid and
  // appends. A negative or larger index also means the new last row. The shift runs from the
  // bottom up, so that no row is lost before it has been copied.
  SetRowCount(RowCount() + 1);
  if (AIndex < 0 || AIndex >= RowCount()) AIndex = RowCount() - 1;
  else
    for (int r = RowCount() - 1; r > AIndex; --r) Rows(r)->Assign(*Rows(r - 1));
  // Without strings the row must be cleared, since after the shift it still holds the text of the
  // row that moved down.
  if (AStrings) Rows(AIndex)->Assign(*AStrings);
  else Rows(AIndex)->Clear();
}

TZCLStringGridSortType TZCLCustStringGrid::DetectSortType(int ACol) {
  const TFormatSettings fs = ZRLFormatSettings::New();
  // Both types hold until a cell disproves them, and the loop ends early once both are out.
  // Numbers win when each cell reads as both, and a column without data rows comes out as numeric.
  bool numeric = true, date = true;
  for (int r = FixedRows(); r < RowCount() && (numeric || date); ++r) {
    const UnicodeString s = Cells(ACol, r);
    double d = 0;
    TDateTime t = 0;
    if (numeric && !SgTryNumber(s, fs, d)) numeric = false;
    if (date && !CFxDateTime::TryStrToDateTime(s, t)) date = false;
  }
  return numeric ? gsNumeric : (date ? gsDateTime : gsString);
}

void TZCLCustStringGrid::SortByOptions() {
  // With an open editor or fewer than two data rows nothing is sorted, and automatic types stay
  // unresolved.
  if (EditorMode() || RowCount() - FixedRows() < 2) return;
  bool any = false;
  for (int i = 0; i < fColumnsOptions->Count(); ++i) {
    TZCLColumnOptions* o = fColumnsOptions->Items(i);
    if (o->OrderSorted() < 0) continue;
    any = true;
    // The detected type is stored in the options, so later sorts reuse it until gsAutomatic is set
    // again, even if the cells have changed since.
    if (o->SortType() == gsAutomatic) o->SetSortType(DetectSortType(o->Column()));
  }
  if (any) SortRows();
}

// Reads the keys of all data rows, sorts a list of indexes, then writes copies of the rows back in
// the new order and lets the current row follow its data. Fixed rows are not touched.
void TZCLCustStringGrid::SortRows() {
  fSortedList.clear();
  const int fixed = FixedRows();
  for (int r = fixed; r < RowCount(); ++r) {
    TZCLSortedListEntry e;
    TStrings* row = Rows(r);
    for (int c = 0; c < row->Count(); ++c) {
      e.s += row->Get(c);
      e.s += u'\n';
    }
    e.RowNum = r;
    fSortedList.push_back(std::move(e));
  }
  // The options and the split lines belong to this sort only: a handler
  // may sort another grid meanwhile. Each row is split once.
  const TZCLListColumnOptions& options = *fColumnsOptions;
  const TFormatSettings fs = ZRLFormatSettings::New();
  std::vector<std::vector<UnicodeString>> lines(fSortedList.size());
  std::vector<std::vector<TSgNumber>> numbers(fSortedList.size());
  for (size_t k = 0; k < fSortedList.size(); ++k) {
    // The keys come from the cells themselves: split from the joined row
    // text, a cell holding a line break would shift every later column.
    const TStrings* row = Rows(fSortedList[k].RowNum);
    for (int c = 0; c < row->Count(); ++c) lines[k].push_back(UpperCase(row->Get(c)));
    // One slot for each possible rank, addressed by rank and not by column; slots that no numeric
    // key fills stay invalid.
    numbers[k].resize(static_cast<size_t>(options.Count()));
    for (int rank = 0; rank < options.Count(); ++rank) {
      const TZCLColumnOptions* o = options.GetColumnOptionsSort(rank);
      if (!o) break;
      const int c = o->Column();
      TSgNumber& n = numbers[k][static_cast<size_t>(rank)];
      if (o->SortType() == gsNumeric && c >= 0 && c < static_cast<int>(lines[k].size()))
        n.Valid = SgTryNumber(lines[k][static_cast<size_t>(c)], fs, n.Value);
    }
  }
  // Indexes are sorted in place of the entries, so lines and numbers stay put and can be addressed
  // by the original position. The stable sort leaves rows with equal keys in their present order.
  std::vector<size_t> order(fSortedList.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return SgCompareLines(lines[a], lines[b], options, fs, &numbers[a], &numbers[b]) < 0;
  });
  TZCLSortedList sorted;
  sorted.reserve(order.size());
  for (size_t k : order) sorted.push_back(std::move(fSortedList[k]));
  fSortedList = std::move(sorted);
  // All rows are copied before any is written. If row 3 moves to row 1, writing it straight away
  // would destroy the old row 1 before that reached its own new place.
  std::vector<std::unique_ptr<TStringList>> copies;
  copies.reserve(fSortedList.size());
  for (const auto& e : fSortedList) {
    auto copy = std::make_unique<TStringList>();
    copy->Assign(*Rows(e.RowNum));
    copies.push_back(std::move(copy));
  }
  BeginUpdate();
  {
    // EndUpdate runs even when an Assign throws, so the grid does not stay locked in its update.
    TZvScopeExit atEnd([&] { EndUpdate(); });
    for (size_t k = 0; k < copies.size(); ++k) Rows(fixed + static_cast<int>(k))->Assign(*copies[k]);
  }
  // RowNum is the row's number before the sort, so this finds where the current row's data went.
  // With one fixed row, a current row 4 that sorted to position 0 makes row 1 current.
  const int current = Row();
  for (size_t k = 0; k < fSortedList.size(); ++k)
    if (fSortedList[k].RowNum == current) {
      MoveTo(Col(), fixed + static_cast<int>(k));
      break;
    }
  Invalidate();
}

void TZCLCustStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // GridState is read before the inherited handler runs at the end, so letting go of the button
  // after another grid action, such as sizing a column, does not sort.
  if (fClickSort && Focused() && GridState() == gsNormal && FixedRows() > 0 && (Shift & 7) == 0) {
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= 0 && cell.Y >= 0) {
      TZCLColumnOptions* o = fColumnsOptions->GetColumnOptions(cell.X);
      if (o->EnableSort() && cell.Y < FixedRows()) {
        // Must be tested before the ranks are cleared. The direction flips only when the column
        // already leads the sort: a first click on a new column sorts ascending, a second one
        // descending. Coming back from another column reuses the stored direction.
        if (o->OrderSorted() == 0)
          o->SetSortDirection(o->SortDirection() == sdAscending ? sdDescending : sdAscending);
        fColumnsOptions->ClearOrderSort();
        o->SetOrderSorted(0);
        // Called with the new rank and direction set but the rows not yet sorted, so a handler can
        // still adjust the options, for example by adding further ranks.
        OnClickSort(this, cell.X, cell.Y);
        const int saved = Screen()->Cursor();
        Screen()->SetCursor(crHourGlass);
        // Restores the cursor and repaints the header even when the sort throws. The repaint is
        // also needed when SortByOptions returns early, because rank and direction have already
        // changed.
        TZvScopeExit atEnd([&] {
          Screen()->SetCursor(saved);
          InvalidateRow(0);
        });
        SortByOptions();
      }
    }
  }
  TZVclStringGrid::MouseUp(Button, Shift, X, Y);
}

void TZCLCustStringGrid::Resize() {
  TZVclStringGrid::Resize();
  if (!fResizeCol) return;
  // Shares the width left over by the other columns in proportion to the present widths. With a
  // client width of 404, four columns, one of them not resizable and 96 wide, and a space of 4,
  // 300 pixels remain. Resizable widths of 50, 50 and 100 have the sum 200, so the factor is 1.5
  // and they become 75, 75 and 150.
  int w = ClientWidth() - ColCount();
  int sum = 0;
  for (int c = 0; c < ColCount(); ++c) {
    TZCLColumnOptions* o = fColumnsOptions->GetColumnOptions(c);
    if (o->EnableResize()) sum += GetColWidths(o->Column());
    else w -= GetColWidths(c);
  }
  // With no resizable column, or with all of them at zero width, there is nothing to scale and the
  // division must not happen.
  if (sum == 0) return;
  const double factor = static_cast<double>(w - fResizeSpace) / sum;
  for (int c = 0; c < ColCount(); ++c) {
    TZCLColumnOptions* o = fColumnsOptions->GetColumnOptions(c);
    if (!o->EnableResize()) continue;
    // Halves round to even.
    const int width = static_cast<int>(std::nearbyint(factor * GetColWidths(o->Column())));
    // The minimum also catches a negative result, when the other columns need more than the client
    // width. Columns held at their minimum can make the total wider than the grid.
    SetColWidths(o->Column(), std::max(width, o->MinResize()));
  }
  TopLeftChanged();
}

void TZCLCustStringGrid::TopLeftChanged() {
  TZVclStringGrid::TopLeftChanged();
  // The options end as they began; the effect lies in the two SetOptions calls, which take row
  // selection off and put it back.
  if (Options().Contains(goRowSelect)) {
    TGridOptions o = Options();
    o.Exclude(goRowSelect);
    SetOptions(o);
    o.Include(goRowSelect);
    SetOptions(o);
  }
}

void TZCLCustStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  TZVclStringGrid::SizeChanged(OldColCount, OldRowCount);
  // SetDefaultHeaderHeight only stores its value, and it reaches row 0 here, when the row or
  // column count changes.
  if (RowCount() > 0 && GetRowHeights(0) != fDefaultHeaderHeight) SetRowHeights(0, fDefaultHeaderHeight);
  if (TStyleManager::IsCustomStyleActive() && fVisibleCursor && ColCount() > 0 && GetColWidths(0) != 0)
    SetColWidths(0, 0);
}

// ---------------------------------------------------------------------------
// Drawing

bool TZCLCustStringGrid::StyledGrid() const {
  return StyleServices()->Enabled() && TStyleManager::IsCustomStyleActive();
}

TColor TZCLCustStringGrid::KvorColor(const char16_t* AName, TColor AFallback) const {
  // Asked anew on each call, so no colour is held here that would outlive a change of style.
  // Without a style manager the caller's fallback is used.
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  return styles ? styles->GetKVORColor(AName) : AFallback;
}

TColor TZCLCustStringGrid::RowBackColor(bool AActive) {
  const bool focused = const_cast<TZCLCustStringGrid*>(this)->Focused();
  if (AActive)
    return KvorColor(focused ? u"acl_ActiveRecordHavingFocusBack" : u"acl_ActiveRecordWithoutFocusBack", clHighlight);
  return KvorColor(focused ? u"acl_InactiveRecordHavingFocusBack" : u"acl_InactiveRecordWithoutFocusBack", clWindow);
}

TColor TZCLCustStringGrid::GetRowFrameColor() {
  return KvorColor(Focused() ? u"acl_ActiveFrameAroundRecordHavingFocus" : u"acl_InactiveFrameAroundRecordHavingFocus",
                   clWindowText);
}
TColor TZCLCustStringGrid::GetThemedCellBorderColor() {
  return KvorColor(u"acl_GridLineColor", TZVclStringGrid::GetThemedCellBorderColor());
}
TColor TZCLCustStringGrid::GetThemedCellFillColor() {
  return KvorColor(u"acl_GridBackgroundColor", TZVclStringGrid::GetThemedCellFillColor());
}
TColor TZCLCustStringGrid::GetThemedFixedCellBorderColor() {
  return KvorColor(u"acl_GridFixedBorderColor", TZVclStringGrid::GetThemedFixedCellBorderColor());
}
TColor TZCLCustStringGrid::GetThemedFixedCellFillColor() {
  return KvorColor(u"acl_GridFixedColor", TZVclStringGrid::GetThemedFixedCellFillColor());
}
bool TZCLCustStringGrid::ShowFocusRect() { return !StyledGrid(); }

void TZCLCustStringGrid::InvalidateRowStyled(int ARow, bool AForce) {
  // Without AForce a styled grid takes this path only for the current row; in other cases the
  // ordinary InvalidateRow is used.
  if (StyledGrid() && ARow >= FixedRows() && (AForce || ARow == Row())) {
    InvalidateGridRect(GridRect(0, ARow, ColCount() - 1, ARow));
    return;
  }
  InvalidateRow(ARow);
}

void TZCLCustStringGrid::InvalidateMarkerStrip(TGridCoord ACell) {
  // A column or row of -1 stands for no cell, as in the initial fMouseCell.
  if (!HandleAllocated() || ACell.X < 0 || ACell.Y < 0) return;
  // A cell from 100 to 180 gives the strip 170 to 180. The limits keep the strip inside a cell
  // narrower than 10 pixels.
  TRect box = BoxRect(ACell.X, ACell.Y, ACell.X, ACell.Y);
  // The strip at the cell's right end, its left one when mirrored.
  if (UseRightToLeftAlignment()) box.Right = std::min(box.Right, box.Left + 10);
  else box.Left = std::max(box.Left, box.Right - 10);
  InvalidateRect(Handle(), &box, false);
}

bool TZCLCustStringGrid::SelectCell(int ACol, int ARow) {
  const bool can = TZVclStringGrid::SelectCell(ACol, ARow);
  // The current row has not moved yet, so Row() below is still the old one. Both rows need
  // repainting, because their background depends on which one is current.
  InvalidateRowStyled(ARow, true);
  InvalidateRowStyled(Row(), false);
  return can;
}

void TZCLCustStringGrid::DrawStandartText(const TRect& ARect, const UnicodeString& AText, TZVclAlignHoriz AAlign) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  const int w = c->TextWidth(AText);
  // In a cell 100 wide, a text 40 wide starts at 2 when left-aligned, 58 when right-aligned and 30
  // in the middle.
  int offset = 2;
  if (AAlign == ahRight) offset = ARect.Width() - w - 2;
  else if (AAlign == ahMiddle) offset = (ARect.Width() - w) / 2;
  // The height comes from a fixed sample and not from the text itself, so that all cells in a row
  // share one vertical position.
  c->TextRect(ARect, ARect.Left + offset, ARect.Top + (ARect.Height() - c->TextHeight(u"Wy")) / 2, AText);
}

void TZCLCustStringGrid::DrawStandartHeaderText(const TRect& ARect, TAlignment AAlignment, const UnicodeString& AText) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  // Filled before the left margin is taken off, so that the margin gets the background colour too.
  c->FillRect(ARect);
  TRect r = ARect;
  uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (AAlignment == taLeftJustify) r.Left += 4;
  else if (AAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (AAlignment == taCenter) flags |= DT_CENTER;
  CFxCanvas::TextRectCondens(c, r, AText, flags);
}

void TZCLCustStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (!DefaultDrawing()) {
    TZVclStringGrid::DrawCell(ACol, ARow, ARect, AState);
    return;
  }
  // Asking for the options adds a default entry for a column that has none; its EnableSort is
  // false, so such a column gets the plain fixed cell.
  if (ARow == 0 && FixedCols() > 0 && fClickSort && fColumnsOptions->GetColumnOptions(ACol)->EnableSort())
    DrawSortableHeader(ACol, ARow, ARect, AState);
  else if (ARow < FixedRows())
    DrawFixedCell(ACol, ARow, ARect, AState, taLeftJustify, 0);
  else
    DrawBodyCell(ACol, ARow, ARect, AState);
  // Drawn last, since the cell's own fill would cover it.
  if (fVisibleCursor && ACol == 0 && ARow == Row()) DrawRowCursor(ARect);
}

void TZCLCustStringGrid::DrawSortableHeader(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TAlignment align = taLeftJustify;
  if (OnAlignHoriz) {
    const TZVclAlignHoriz a = OnAlignHoriz(this, ACol, ARow);
    if (a == ahRight) align = taRightJustify;
    else if (a == ahMiddle) align = taCenter;
  }
  const TZCLColumnOptions* o = fColumnsOptions->GetColumnOptions(ACol);
  // 0 is no marker, 1 descending and 2 ascending. Each column with a rank gets one, so a sort by
  // several keys shows several markers.
  const int marker = o->OrderSorted() < 0 ? 0 : (o->SortDirection() == sdDescending ? 1 : 2);
  // The cell comes before the marker, because its fill could cover it.
  DrawFixedCell(ACol, ARow, ARect, AState, align, marker);
  TGridDrawState state = AState;
  // Set on a copy, so only the title rectangle function learns that a marker belongs to this cell.
  state.Include(gdSortMarker);
  const TRect text = SgTitleTextRect()(GridCanvas(), ARect, state, Cells(ACol, 0), align);
  // The marker follows the text: with text.Right at 60 it spans 64 to 72, and it stays one pixel
  // inside the cell at top and bottom.
  const TRect where = Rect(text.Right + 3 + 1, ARect.Top + 1, text.Right + 13 - 1, ARect.Bottom - 1);
  if (SgMarkerPainter())
    SgMarkerPainter()(marker, where, GridCanvas());
  else if (GridCanvas())
    fPainter->DrawSortMarker(marker, where, *GridCanvas());
}

void TZCLCustStringGrid::DrawFixedCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                                       TAlignment AAlign, int AMarker) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  TRect text = ARect;
  // The last 10 pixels are left out of both the fill and the rectangle that OnDrawCell receives.
  text.Right -= kMarkerRoom;
  const bool sorted = AMarker == 1 || AMarker == 2;
  TColor font = KvorColor(sorted ? u"acl_SortingColumnTitleFont" : u"acl_StyleFontColor", clWindowText);
  const TColor back = KvorColor(sorted ? u"acl_SortingColumnTitleBack" : u"acl_BlankColor", FixedColor());
  // A plain RGB value fits in three bytes; anything above that is drawn as black.
  if (font > 0xFFFFFF) font = 0;
  // Font and brush are set before the branch, so an OnDrawCell handler starts with the same
  // colours as the default drawing.
  c->Font.SetColor(font);
  c->Brush.SetColor(back);
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, text, AState);
  else DrawStandartHeaderText(text, AAlign, Cells(ACol, ARow));
}

void TZCLCustStringGrid::DrawBodyCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  if (TStyleManager::IsCustomStyleActive()) c->Pen.SetColor(RowBackColor(false));
  TRect r = ARect;
  // Without vertical lines the fill reaches one pixel further on both sides, 100 to 180 becoming
  // 99 to 181, to cover the gaps between the cells.
  if (!(Options().Contains(goVertLine) && DrawVerticalLines())) r.Left -= 1, r.Right += 1;
  // No brush is chosen here: the fill uses the colour already on the canvas.
  c->FillRect(r);
  TRect text = r;
  // The indent is taken off after the fill, so it shows the background. It applies to OnDrawCell's
  // rectangle as well; default text with a Level of 12 starts 14 pixels in, counting its own
  // margin of 2.
  text.Left += fColumnsOptions->GetColumnOptions(ACol)->GetColOptions().Level;
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, text, AState);
  else DrawStandartText(text, Cells(ACol, ARow));
}

void TZCLCustStringGrid::DrawRowCursor(const TRect& ARect) {
  TCanvas* c = GridCanvas();
  if (!c) return;
  if (!TStyleManager::IsCustomStyleActive()) {
    c->Draw(ARect.Left, ARect.Top, *fBtmCursor);
    return;
  }
  const bool focused = Focused();
  const TColor back = KvorColor(focused ? u"acl_ActiveRecordHavingFocusBack" : u"acl_ActiveRecordWithoutFocusBack", clHighlight);
  const TColor savedPen = c->Pen.Color();
  const TBrushStyle savedBrush = c->Brush.Style();
  c->Pen.SetColor(back);
  c->Brush.SetColor(back);
  c->Brush.SetStyle(bsSolid);
  c->FillRect(ARect);
  c->Pen.SetColor(KvorColor(focused ? u"acl_ActiveRecordHavingFocusFont" : u"acl_ActiveRecordWithoutFocusFont", clHighlightText));
  c->Pen.SetStyle(psSolid);
  c->Pen.SetMode(pmCopy);
  const int cx = ARect.Left + ARect.Width() / 2, cy = ARect.Top + ARect.Height() / 2;
  // Five vertical strokes form a triangle pointing right. LineTo leaves out its end point, so the
  // strokes are 9, 7, 5, 3 and 1 pixels high, from cx - 1 to cx + 3.
  for (int i = 0; i <= 4; ++i) {
    c->MoveTo(cx + i - 1, cy - 4 + i);
    c->LineTo(cx + i - 1, cy + 5 - i);
  }
  c->Pen.SetColor(savedPen);
  c->Brush.SetStyle(savedBrush);
}

void TZCLCustStringGrid::PaintCellHighlight(const TRect& ARect, TGridDrawState AState, int ACol, int ARow) {
  if (!TStyleManager::IsCustomStyleActive()) {
    TZVclStringGrid::PaintCellHighlight(ARect, AState, ACol, ARow);
    return;
  }
  TCanvas* c = GridCanvas();
  if (!c) return;
  const bool focused = Focused();
  const TColor back = KvorColor(focused ? u"acl_ActiveRecordHavingFocusBack" : u"acl_ActiveRecordWithoutFocusBack", clHighlight);
  // These colours stay on the canvas after the fill; DrawBodyCell sets no font colour, so text
  // drawn next takes the highlight font.
  c->Pen.SetColor(back);
  c->Brush.SetColor(back);
  c->Font.SetColor(KvorColor(focused ? u"acl_ActiveRecordHavingFocusFont" : u"acl_ActiveRecordWithoutFocusFont", clHighlightText));
  TRect r = ARect;
  if (!(Options().Contains(goVertLine) && DrawVerticalLines())) r.Left -= 1, r.Right += 1;
  c->FillRect(r);
}

void TZCLCustStringGrid::DrawRowBackground(const TRect& ARect, int ARow, bool ALeftEdge, int ALineWidth) {
  TZVclStringGrid::DrawRowBackground(ARect, ARow, ALeftEdge, ALineWidth);
  TCanvas* c = GridCanvas();
  if (!c) return;
  c->Brush.SetColor(RowBackColor(ARow == Row()));
  // Extended by the line width above and below so that no line shows through: with a width of 1, a
  // row from 50 to 75 is filled from 49 to 76.
  c->FillRect(Rect(ARect.Left, ARect.Top - ALineWidth, ARect.Right, ARect.Bottom + ALineWidth));
}

void TZCLCustStringGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (StyleServices()->Enabled() && FixedRows() > 0) {
    const TGridCoord cell = MouseCoord(X, Y);
    // Kept because fMouseCell is overwritten below, and the strip of the cell being left must be
    // repainted too.
    const TGridCoord old = fMouseCell;
    if (!(cell == fMouseCell) && cell.Y >= 0 && cell.Y < FixedRows()) {
      fMouseCell = cell;
      fMouseCellPainted = true;
      InvalidateMarkerStrip(old);
      InvalidateMarkerStrip(cell);
    } else if (fMouseCellPainted && !(cell == fMouseCell)) {
      fMouseCellPainted = false;
      fMouseCell = cell;
      InvalidateMarkerStrip(old);
      InvalidateMarkerStrip(cell);
    }
  }
  TZVclStringGrid::MouseMove(Shift, X, Y);
}

void TZCLCustStringGrid::WndProc(TMessage& Message) {
  TZVclStringGrid::WndProc(Message);
  if (Message.Msg == CM_MOUSELEAVE && StyleServices()->Enabled()) {
    const TGridCoord old = fMouseCell;
    // Reset so that coming back to the same header cell counts as a change and repaints its strip.
    fMouseCell = TGridCoord{-1, -1};
    if (fMouseCellPainted) {
      fMouseCellPainted = false;
      InvalidateMarkerStrip(old);
    }
  }
}

void uZCLStringGridInitialization() {
  // Later starts are only counted.
  if (gStringGridUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustStringGrid>(u"TZCLCustStringGrid", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TZCLStringGrid>(u"TZCLStringGrid", ZvClassInfo<TZCLCustStringGrid>()).Owned();
  ZvRegisterControlHook(u"TZCLStringGrid", kStringGridHookClass);
}

void uZCLStringGridFinalization() {
  // A call without a matching start is ignored, so the count cannot fall below zero; the hook is
  // removed by the last matching call.
  if (gStringGridUnitStarts == 0 || --gStringGridUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLStringGrid", kStringGridHookClass);
}
