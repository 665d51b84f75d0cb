// The grid's columns: values either assigned (recorded in AssignedValues)
// or derived on every read from the bound field or the grid, default
// columns that write their changes through to the field, nested columns
// of object fields, and the collection with its streaming.
#include <algorithm>

#include "Filer.h"
#include "Menus.h"
#include "StringList.h"
#include "TypInfo.h"
#include "WholeFile.h"
#include "uVclDBGrids.h"

namespace {

// A column's grid through its collection (nil for another collection).
TZVclCustomDBGrid* GridOf(TCollection* C) {
  // The cast yields nil for a nil collection too, so a column that has left its collection has no
  // grid and its defaults take their gridless branch.
  auto* cols = dynamic_cast<TDBGridColumns*>(C);
  return cols ? cols->Grid() : nullptr;
}

bool IsObjectFieldType(TFieldType T) { return T == ftADT || T == ftArray; }

// Assigns a column value: nothing when it is assigned and equal already;
// else the value is stored, marked assigned and the column told.
template <class T>
void AssignColumnValue(TColumn* AColumn, TColumnValues& AAssigned, TColumnValue AWhich, T& AField, const T& AValue) {
  // Equality alone is not enough to stop. An unassigned field may happen to hold the same value,
  // and the call must still mark it assigned. Setting the colour a column already shows by default
  // therefore pins it against later changes of the grid.
  if (AAssigned.Contains(AWhich) && AField == AValue) return;
  AField = AValue;
  AAssigned.Include(AWhich);
  AColumn->Notify(false);
}

}  // namespace

// ---------------------------------------------------------------------------
// TColumnTitle

TColumnTitle::TColumnTitle(TColumn* Column) : FColumn(Column) {
  // The font is copied before the handler is bound. In the other order this first copy would reach
  // FontChanged and mark the title font as assigned.
  FFont.Assign(&DefaultFont());
  FFont.OnChange = TNotifyEventMethod::Bind<TColumnTitle, &TColumnTitle::FontChanged>(this);
}

TColumnTitle::~TColumnTitle() = default;

// Runs when the title's font is edited in place through the reference Font() returns, which turns
// a derived font into an assigned one. Internal copies go through CopyDetached so that they do not
// end up here.
void TColumnTitle::FontChanged(TObject*) {
  FColumn->FAssignedValues.Include(cvTitleFont);
  FColumn->Notify(true);
}

void TColumnTitle::Assign(TPersistent* Source) {
  auto* t = dynamic_cast<TColumnTitle*>(Source);
  if (!t) {
    TPersistent::Assign(Source);
    return;
  }
  // Title flags live in the column's set, shared with the column's own values. What the source has
  // not assigned is left as it is here; TColumn::Assign clears this title beforehand through
  // RestoreDefaults.
  const TColumnValues a = t->FColumn->AssignedValues();
  if (a.Contains(cvTitleAlignment)) SetAlignment(t->Alignment());
  if (a.Contains(cvTitleColor)) SetColor(t->Color());
  if (a.Contains(cvTitleCaption)) SetCaption(t->Caption());
  if (a.Contains(cvTitleFont)) SetFont(t->Font());
}

TColor TColumnTitle::DefaultColor() const {
  TZVclCustomDBGrid* g = FColumn->Grid();
  return g ? g->FixedColor() : clBtnFace;
}

// Without a grid the title follows its column's font, so the column's font must be ready before
// the title is created.
TFont& TColumnTitle::DefaultFont() const {
  TZVclCustomDBGrid* g = FColumn->Grid();
  return g ? g->TitleFont() : FColumn->Font();
}

UnicodeString TColumnTitle::DefaultCaption() const {
  TField* f = FColumn->Field();
  return f ? f->DisplayName() : FColumn->FieldName();
}

TAlignment TColumnTitle::Alignment() const {
  return FColumn->FAssignedValues.Contains(cvTitleAlignment) ? FAlignment : DefaultAlignment();
}

void TColumnTitle::SetAlignment(TAlignment Value) {
  AssignColumnValue(FColumn, FColumn->FAssignedValues, cvTitleAlignment, FAlignment, Value);
}

UnicodeString TColumnTitle::Caption() const {
  return FColumn->FAssignedValues.Contains(cvTitleCaption) ? FCaption : DefaultCaption();
}

void TColumnTitle::SetCaption(const UnicodeString& Value) {
  // A default column keeps no caption of its own. The text goes to the field's display label and
  // is read back through DefaultCaption. Without an active link or a field the value is dropped.
  if (!FColumn->Stored()) {
    TZVclCustomDBGrid* g = FColumn->Grid();
    if (g && g->DataLink()->Active() && FColumn->Field()) FColumn->Field()->SetDisplayLabel(Value);
    return;
  }
  AssignColumnValue(FColumn, FColumn->FAssignedValues, cvTitleCaption, FCaption, Value);
}

TColor TColumnTitle::Color() const {
  return FColumn->FAssignedValues.Contains(cvTitleColor) ? FColor : DefaultColor();
}

void TColumnTitle::SetColor(TColor Value) {
  AssignColumnValue(FColumn, FColumn->FAssignedValues, cvTitleColor, FColor, Value);
}

// An unassigned font is a cached copy of the default, brought up to date on reading when handle or
// colour differ. The result is a live reference: changing it fires FontChanged and makes the font
// assigned.
TFont& TColumnTitle::Font() {
  TFont& def = DefaultFont();
  if (!FColumn->FAssignedValues.Contains(cvTitleFont) && &def != &FFont &&
      (FFont.Handle() != def.Handle() || FFont.Color() != def.Color()))
    TColumn::CopyDetached(FFont, def, FFont.OnChange);
  return FFont;
}

// Unlike Font(), this copies without comparing first. FIsFontScaled ends up true for a font that
// follows the default and false for an assigned one.
void TColumnTitle::RefreshDefaultFont() {
  FIsFontScaled = false;
  if (FColumn->FAssignedValues.Contains(cvTitleFont)) return;
  TFont& def = DefaultFont();
  if (&def != &FFont) TColumn::CopyDetached(FFont, def, FFont.OnChange);
  FIsFontScaled = true;
}

void TColumnTitle::RestoreDefaults() {
  // Read before the flags are cleared, because Notify below needs to know whether an assigned font
  // was dropped. The flags in turn must go before RefreshDefaultFont, which leaves an assigned
  // font alone.
  const bool fontAssigned = FColumn->FAssignedValues.Contains(cvTitleFont);
  FColumn->FAssignedValues.Exclude(cvTitleColor).Exclude(cvTitleCaption).Exclude(cvTitleAlignment).Exclude(
      cvTitleFont);
  FCaption.clear();
  RefreshDefaultFont();
  FColumn->Notify(fontAssigned);
}

// An assigned value that equals the current default is not streamed. A title set to taCenter over
// a centred field is left out and will follow the field once read back. The font has no such
// comparison and is stored whenever assigned.
bool TColumnTitle::IsAlignmentStored() const {
  return FColumn->FAssignedValues.Contains(cvTitleAlignment) && FAlignment != DefaultAlignment();
}
bool TColumnTitle::IsCaptionStored() const {
  return FColumn->FAssignedValues.Contains(cvTitleCaption) && FCaption != DefaultCaption();
}
bool TColumnTitle::IsColorStored() const {
  return FColumn->FAssignedValues.Contains(cvTitleColor) && FColor != DefaultColor();
}
bool TColumnTitle::IsFontStored() const { return FColumn->FAssignedValues.Contains(cvTitleFont); }

// ---------------------------------------------------------------------------
// TColumn

TColumn::TColumn(TCollection* Collection) : TCollectionItem(nullptr) {
  // The base class gets nil so that joining the collection happens in this body, inside the layout
  // bracket. TClose ends the bracket on an exception as well.
  TZVclCustomDBGrid* g = GridOf(Collection);
  if (g) g->BeginLayout();
  struct TClose {
    TZVclCustomDBGrid* G;
    ~TClose() {
      if (G) G->EndLayout();
    }
  } close{g};
  // Joining makes the collection call Update while title and fonts are still missing. The flag
  // makes TDBGridColumns::Update skip this item until construction is done.
  FInCreate = true;
  SetCollection(Collection);
  FDropDownRows = 7;
  FButtonStyle = cbsAuto;
  FFont.Assign(&DefaultFont());
  FFont.OnChange = TNotifyEventMethod::Bind<TColumn, &TColumn::FontChanged>(this);
  FImeMode = imDontCare;
  // The title's constructor asks this column for its grid and, without one, for its font, so it
  // comes after SetCollection and the font copy.
  FTitle.reset(CreateTitle());
  // A column starts as a stored one; InternalAdd switches that off for default columns.
  FVisible = FExpanded = FStored = true;
  FInCreate = false;
}

TColumn::~TColumn() {
  // Leave the collection first: its update runs with this column gone.
  if (Collection()) SetCollection(nullptr);
}

// Copies a font without the change counting as an assignment. The handler is passed by value
// because callers hand in the target's own OnChange, which is cleared on the first line. TRestore
// puts it back even if Assign throws.
void TColumn::CopyDetached(TFont& ATarget, const TFont& ASource, TNotifyEventMethod AHandler) {
  ATarget.OnChange = {};
  struct TRestore {
    TFont& F;
    TNotifyEventMethod H;
    ~TRestore() { F.OnChange = H; }
  } restore{ATarget, AHandler};
  ATarget.Assign(const_cast<TFont*>(&ASource));
}

TZVclCustomDBGrid* TColumn::Grid() const { return GridOf(Collection()); }

// The title is refreshed before the change is announced, since a title without a grid takes its
// font from this column.
void TColumn::FontChanged(TObject*) {
  FAssignedValues.Include(cvFont);
  FTitle->RefreshDefaultFont();
  Changed(false);
}

UnicodeString TColumn::GetDisplayName() {
  UnicodeString s = FTitle->Caption();
  if (s.empty()) s = FFieldName;
  return s.empty() ? TCollectionItem::GetDisplayName() : s;
}

TAlignment TColumn::DefaultAlignment() const {
  // The const_cast is needed because Field() looks the field up on first use and caches it, even
  // when called for a plain read.
  TField* f = const_cast<TColumn*>(this)->Field();
  return f ? f->Alignment() : taLeftJustify;
}

TColor TColumn::DefaultColor() const {
  TZVclCustomDBGrid* g = Grid();
  if (!g) return clWindow;
  // clNone stands for no internal colour, in which case the grid's ordinary colour applies.
  TColor c = g->GetInternalColor();
  return c == clNone ? g->Color() : c;
}

// Without a grid this returns the column's own font. Callers compare addresses before copying, so
// that a font is not copied onto itself.
TFont& TColumn::DefaultFont() const {
  TZVclCustomDBGrid* g = Grid();
  return g ? g->Font() : const_cast<TFont&>(FFont);
}

TImeMode TColumn::DefaultImeMode() const {
  TZVclCustomDBGrid* g = Grid();
  return g ? g->ImeMode() : FImeMode;
}

UnicodeString TColumn::DefaultImeName() const {
  TZVclCustomDBGrid* g = Grid();
  return g ? g->ImeName() : FImeName;
}

// A read-only grid wins over a writable field. This applies to unassigned columns; an assigned
// value is returned by ReadOnly() without asking the grid.
bool TColumn::DefaultReadOnly() const {
  TZVclCustomDBGrid* g = Grid();
  if (g && g->ReadOnly()) return true;
  TField* f = const_cast<TColumn*>(this)->Field();
  return f && f->ReadOnly();
}

// Falls back in steps: 64 without a grid, the grid's default width without a field, else the
// field's display width in characters converted by the grid.
int TColumn::DefaultWidth() const {
  TZVclCustomDBGrid* g = Grid();
  if (!g) return 64;
  TField* f = const_cast<TColumn*>(this)->Field();
  if (!f) return g->DefaultColWidth();
  return g->TextWidthToColWidth(f->DisplayWidth(), u"", const_cast<TColumn*>(this));
}

TAlignment TColumn::Alignment() const {
  return FAssignedValues.Contains(cvAlignment) ? FAlignment : DefaultAlignment();
}

void TColumn::SetAlignment(TAlignment Value) {
  // For a default column the alignment belongs to the field, so cvAlignment stays clear and the
  // value comes back through DefaultAlignment. With no active link or no field the call does
  // nothing.
  if (!FStored) {
    TZVclCustomDBGrid* g = Grid();
    if (g && g->DataLink()->Active() && Field()) Field()->SetAlignment(Value);
    return;
  }
  AssignColumnValue(this, FAssignedValues, cvAlignment, FAlignment, Value);
}

TColor TColumn::Color() const { return FAssignedValues.Contains(cvColor) ? FColor : DefaultColor(); }

void TColumn::SetColor(TColor Value) {
  AssignColumnValue(this, FAssignedValues, cvColor, FColor, Value);
}

TFont& TColumn::Font() {
  TFont& def = DefaultFont();
  if (!FAssignedValues.Contains(cvFont) && &def != &FFont && FFont.Handle() != def.Handle())
    CopyDetached(FFont, def, FFont.OnChange);
  return FFont;
}

void TColumn::RefreshDefaultFont() {
  FIsFontScaled = false;
  if (!FAssignedValues.Contains(cvFont)) {
    TFont& def = DefaultFont();
    if (&def != &FFont) CopyDetached(FFont, def, FFont.OnChange);
    FIsFontScaled = true;
  }
  FTitle->RefreshDefaultFont();
}

TImeMode TColumn::ImeMode() const { return FAssignedValues.Contains(cvImeMode) ? FImeMode : DefaultImeMode(); }

void TColumn::SetImeMode(TImeMode Value) {
  // Differs from AssignColumnValue: a value equal to the default leaves an unassigned column
  // unassigned, so it keeps following the grid. Once assigned, any value is taken, the default
  // included.
  if (FAssignedValues.Contains(cvImeMode) || Value != DefaultImeMode()) {
    FImeMode = Value;
    FAssignedValues.Include(cvImeMode);
  }
  Changed(false);
}

UnicodeString TColumn::ImeName() const { return FAssignedValues.Contains(cvImeName) ? FImeName : DefaultImeName(); }

void TColumn::SetImeName(const UnicodeString& Value) {
  if (FAssignedValues.Contains(cvImeName) || Value != DefaultImeName()) {
    FImeName = Value;
    FAssignedValues.Include(cvImeName);
  }
  Changed(false);
}

bool TColumn::ReadOnly() const { return FAssignedValues.Contains(cvReadOnly) ? FReadonly : DefaultReadOnly(); }

void TColumn::SetReadOnly(bool Value) {
  TZVclCustomDBGrid* g = Grid();
  // Unlike SetAlignment, a default column that cannot write through to a field falls on to the
  // assignment below and keeps the value itself.
  if (!FStored && g && g->DataLink()->Active() && Field()) {
    Field()->SetReadOnly(Value);
    return;
  }
  AssignColumnValue(this, FAssignedValues, cvReadOnly, FReadonly, Value);
}

// Reports -1 for a column that is not showing, which is also what Update passes to the grid as its
// width. RealWidth gives the width regardless of visibility.
int TColumn::Width() const {
  if (!Showing()) return -1;
  return RealWidth();
}

int TColumn::RealWidth() const { return FAssignedValues.Contains(cvWidth) ? FWidth : DefaultWidth(); }

void TColumn::SetWidth(int Value) {
  TZVclCustomDBGrid* g = Grid();
  if (!FStored && g) {
    if (g->HandleAllocated() && Field() && g->UpdateFields()) {
      // Headless text metrics have no overhang.
      const int overhang = 0;
      const int zero = ZvTextMetrics().TextWidth(Font(), u"0") - overhang;
      // Turns pixels back into characters, with the remainder dropped: a width of 80 and a zero 7
      // wide give (80 - 0 - 4) / 7 = 10. The test above keeps a zero metric from becoming the
      // divisor.
      if (zero > 0) Field()->SetDisplayWidth((Value - overhang - 4) / zero);
    }
    // The width now lives in the field, so nothing is recorded here and the column goes on
    // deriving it. A width assigned earlier is still updated below.
    if (g->LayoutFromDataset() && !FAssignedValues.Contains(cvWidth)) return;
  }
  // -1 is what Width() reports for a hidden column and is not taken as a width. A first value
  // equal to the default is not recorded either, but Changed still runs, so the grid is given the
  // column's width again.
  if ((FAssignedValues.Contains(cvWidth) || Value != DefaultWidth()) && Value != -1) {
    FWidth = Value;
    FAssignedValues.Include(cvWidth);
  }
  Changed(false);
}

TStrings* TColumn::PickList() {
  // Created on first request. Code that must not bring an empty list into being, such as Assign,
  // reads FPickList directly instead.
  if (!FPickList) FPickList = std::make_unique<TStringList>();
  return FPickList.get();
}

void TColumn::SetPickList(TStrings* Value) {
  if (!Value) {
    FPickList.reset();
    return;
  }
  PickList()->Assign(*Value);
}

void TColumn::SetPopupMenu(TPopupMenu* Value) {
  FPopupMenu = Value;
  // The grid is registered for the notice of the menu's destruction, because a column is a
  // collection item and not a component.
  if (Value && Grid()) Value->FreeNotification(Grid());
}

void TColumn::SetButtonStyle(TColumnButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  Changed(false);
}

TField* TColumn::Field() {
  // The field is looked up by name on demand, so a column may be named before its dataset is
  // ready. The dataset must be open or have persistent fields. A successful lookup goes through
  // SetField, so a mere read can reset a default column and trigger Changed.
  if (!FField && !FFieldName.empty()) {
    TZVclCustomDBGrid* g = Grid();
    TDataSet* ds = g ? g->DataLink()->DataSet() : nullptr;
    if (ds && (ds->Active() || !ds->DefaultFields())) {
      TField* f = nullptr;
      for (int i = 0; i < ds->FieldList().Count() && !f; ++i)
        if (SameText(ds->FieldList()[i]->FullName(), FFieldName)) f = ds->FieldList()[i];
      if (f) SetField(f);
    }
  }
  return FField;
}

void TColumn::SetFieldName(const UnicodeString& Value) {
  TField* f = nullptr;
  TZVclCustomDBGrid* g = Grid();
  TDataSet* ds = g ? g->DataLink()->DataSet() : nullptr;
  // While the grid is loading, or without a dataset, just the name is kept and Field() resolves it
  // later.
  if (ds && !g->ComponentState().Contains(csLoading) && !Value.empty())
    for (int i = 0; i < ds->FieldList().Count() && !f; ++i)
      if (SameText(ds->FieldList()[i]->FullName(), Value)) f = ds->FieldList()[i];
  FFieldName = Value;
  SetField(f);
  Changed(false);
}

void TColumn::SetField(TField* Value) {
  if (FField == Value) return;
  TZVclCustomDBGrid* g = Grid();
  if (FField && g) FField->RemoveFreeNotification(g);
  // A field already being destroyed counts as nil, so the column neither keeps a pointer to it nor
  // registers for its notice.
  if (Value && Value->ComponentState().Contains(csDestroying)) Value = nullptr;
  // Set before the calls below, which can come back into Field(); with the pointer in place that
  // call returns at once instead of searching again.
  FField = Value;
  if (Value) {
    if (g) Value->FreeNotification(g);
    FFieldName = Value->FullName();
  }
  // A default column is nothing but a view of its field: a new field discards what was set for the
  // old one, and losing the field clears the name as well. A stored column keeps its name and
  // values and can bind again.
  if (!FStored) {
    if (!Value) FFieldName.clear();
    RestoreDefaults();
  }
  Changed(false);
}

void TColumn::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed(true);
}

// Hiding an object column hides its whole subtree, while the children's own FVisible stays
// untouched and counts again when the parent returns.
bool TColumn::Visible() const {
  TColumn* p = ParentColumn();
  return FVisible && (!p || p->Visible());
}

bool TColumn::Expandable() const {
  TField* f = const_cast<TColumn*>(this)->Field();
  return f && IsObjectFieldType(f->DataType());
}

// FExpanded starts out true for plain columns too and has an effect only on an object field.
bool TColumn::Expanded() const { return FExpanded && Expandable(); }

void TColumn::SetExpanded(bool Value) {
  if (Value == FExpanded) return;
  TZVclCustomDBGrid* g = Grid();
  if (!g || g->SelectedIndex() < 0) return;
  TColumn* sel = g->SelectedIndex() < g->Columns()->Count() ? g->Columns()->Items(g->SelectedIndex()) : nullptr;
  // Taken before the change, to be compared with the state after it. Expanding the selected column
  // makes it stop showing, so the cell moves right to its children; collapsing the parent of a
  // selected child moves it left towards the parent.
  const bool wasShowing = sel && sel->Showing();
  // A new count of title rows puts the grid base's current cell back to
  // the first column; the move starts from where the user stood.
  const int col = g->Col();
  FExpanded = Value;
  Changed(true);
  if (wasShowing && !sel->Showing())
    g->MoveCol(col, Value ? 1 : -1);
  else if (g->Col() != col)
    g->MoveCol(col, 0);
}

TColumn* TColumn::ParentColumn() const {
  TField* f = const_cast<TColumn*>(this)->Field();
  if (!f || !f->ParentField() || !Collection()) return nullptr;
  // Searches backwards because a parent stands before its children. The nearest earlier column on
  // the parent field is taken, so the column order decides the nesting.
  for (int i = Index() - 1; i >= 0; --i) {
    auto* c = static_cast<TColumn*>(Collection()->Items(i));
    if (c->Field() == f->ParentField()) return c;
  }
  return nullptr;
}

int TColumn::Depth() const {
  int d = 0;
  for (TColumn* p = ParentColumn(); p; p = p->ParentColumn()) ++d;
  return d;
}

bool TColumn::Showing() const {
  // An expanded object column gives its place to its children. With an object column P over
  // children c1 and c2, expanded P is not showing and c1 and c2 are; collapsed, P shows and they
  // do not. One collapsed ancestor at any level is enough to hide a column.
  if (Expanded() || !Visible()) return false;
  for (TColumn* p = ParentColumn(); p; p = p->ParentColumn())
    if (!p->Expanded()) return false;
  return true;
}

void TColumn::SetIndex(int Value) {
  TZVclCustomDBGrid* g = Grid();
  if (FStored) {
    if (g) g->BeginLayout();
    struct TClose {
      TZVclCustomDBGrid* G;
      ~TClose() {
        if (G) G->EndLayout();
      }
    } close{g};
    // The run of children that follows this column moves with it.
    std::vector<TColumn*> children;
    // The children are collected before anything moves, since ParentColumn depends on the order
    // about to change. The first column that does not descend from this one ends the run.
    for (int i = Index() + 1; i < Collection()->Count(); ++i) {
      auto* c = static_cast<TColumn*>(Collection()->Items(i));
      TColumn* p = c->ParentColumn();
      bool mine = false;
      for (; p; p = p->ParentColumn())
        if (p == this) mine = true;
      if (!mine) break;
      children.push_back(c);
    }
    // Moving left inserts at Value in reverse, the column last: in A P c1 c2, moving P to 0 places
    // c2, then c1, then P, giving P c1 c2 A. Moving right puts the column first: in P c1 c2 A,
    // moving P to 3 gives A P c1 c2. The qualified calls bypass this override, which would
    // otherwise gather children again.
    if (Value <= Index()) {
      for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->TCollectionItem::SetIndex(Value);
      TCollectionItem::SetIndex(Value);
    } else {
      TCollectionItem::SetIndex(Value);
      for (TColumn* c : children) c->TCollectionItem::SetIndex(Value);
    }
    return;
  }
  // The order of default columns comes from the dataset, so the field is moved as well. The target
  // is first mapped to a column at this one's depth, so that a nested field is placed by a
  // neighbour of its own level. EndLayout pairs with the successful AcquireLayoutLock.
  if (g && g->DataLink()->Active() && Value >= 0 && Value < Collection()->Count() && g->AcquireLayoutLock()) {
    struct TClose {
      TZVclCustomDBGrid* G;
      ~TClose() { G->EndLayout(); }
    } close{g};
    TColumn* c = g->ColumnAtDepth(static_cast<TColumn*>(Collection()->Items(Value)), Depth());
    if (c && c->Field() && Field()) Field()->SetIndex(c->Field()->Index());
  }
  TCollectionItem::SetIndex(Value);
}

void TColumn::Assign(TPersistent* Source) {
  auto* c = dynamic_cast<TColumn*>(Source);
  if (!c) {
    TCollectionItem::Assign(Source);
    return;
  }
  if (Collection()) Collection()->BeginUpdate();
  struct TClose {
    TCollection* C;
    ~TClose() {
      if (C) C->EndUpdate();
    }
  } close{Collection()};
  // Clearing first makes values the source has not assigned end up unassigned here. The field name
  // comes next, because binding a default column resets it and would wipe values set earlier.
  RestoreDefaults();
  SetFieldName(c->FieldName());
  const TColumnValues a = c->AssignedValues();
  if (a.Contains(cvColor)) SetColor(c->Color());
  // RealWidth, since Width() would give -1 for a hidden source and SetWidth ignores that.
  if (a.Contains(cvWidth)) SetWidth(c->RealWidth());
  if (a.Contains(cvFont)) SetFont(c->Font());
  if (a.Contains(cvImeMode)) SetImeMode(c->ImeMode());
  if (a.Contains(cvImeName)) SetImeName(c->ImeName());
  if (a.Contains(cvAlignment)) SetAlignment(c->Alignment());
  if (a.Contains(cvReadOnly)) SetReadOnly(c->ReadOnly());
  SetTitle(c->Title());
  FDropDownRows = c->DropDownRows();
  SetButtonStyle(c->ButtonStyle());
  // Passes the raw pointer: a source without a list clears this one, and no list is created in the
  // source.
  SetPickList(c->FPickList.get());
  SetPopupMenu(c->PopupMenu());
  // Written past the setters, as SetExpanded would move the grid's selection. The raw flags are
  // used because Visible() and Expanded() mix in the parents and the field type. The closing
  // EndUpdate reports the change.
  FVisible = c->RawVisible();
  FExpanded = c->RawExpanded();
}

// Title and column flags share one set, so both are unassigned afterwards. The set must be empty
// before RefreshDefaultFont, which skips an assigned font. Field, visibility, expansion and
// drop-down rows are kept.
void TColumn::RestoreDefaults() {
  const bool fontAssigned = FAssignedValues.Contains(cvFont);
  FTitle->RestoreDefaults();
  FAssignedValues = {};
  RefreshDefaultFont();
  FPickList.reset();
  FButtonStyle = cbsAuto;
  // Dropping an assigned font asks for a new layout of the whole grid; otherwise updating this one
  // column is enough.
  Changed(fontAssigned);
}

bool TColumn::IsAlignmentStored() const {
  return FAssignedValues.Contains(cvAlignment) && FAlignment != DefaultAlignment();
}
bool TColumn::IsColorStored() const { return FAssignedValues.Contains(cvColor) && FColor != DefaultColor(); }
bool TColumn::IsReadOnlyStored() const {
  return FAssignedValues.Contains(cvReadOnly) && FReadonly != DefaultReadOnly();
}
bool TColumn::IsWidthStored() const { return FAssignedValues.Contains(cvWidth) && FWidth != DefaultWidth(); }
bool TColumn::IsImeModeStored() const {
  return FAssignedValues.Contains(cvImeMode) && FImeMode != DefaultImeMode();
}
bool TColumn::IsImeNameStored() const {
  return FAssignedValues.Contains(cvImeName) && FImeName != DefaultImeName();
}

// ---------------------------------------------------------------------------
// TDBGridColumns

TDBGridColumns::TDBGridColumns(TZVclCustomDBGrid* Grid, TCollectionItemClass ColumnClass)
    : TCollection(ColumnClass), FGrid(Grid) {}

TPersistent* TDBGridColumns::GetOwner() { return FGrid; }

TColumn* TDBGridColumns::InternalAdd() {
  TColumn* c = Add();
  c->SetStored(false);
  return c;
}

void TDBGridColumns::Update(TCollectionItem* Item) {
  if (!FGrid || FGrid->ComponentState().Contains(csLoading)) return;
  // An item means one column changed, so just that grid column is repainted and resized. Nil means
  // the collection as a whole changed and the layout is computed anew.
  if (Item) {
    auto* c = static_cast<TColumn*>(Item);
    if (c->FInCreate) return;
    const int raw = FGrid->DataToRawColumn(Item->Index());
    // The collection can be ahead of the grid's column count until the next layout, so a column
    // the grid does not have yet is passed over.
    if (raw < FGrid->ColCount()) {
      FGrid->InvalidateColumn(raw);
      FGrid->SetColWidths(raw, c->Width());
    }
  } else {
    FGrid->LayoutChanged();
  }
}

void TDBGridColumns::RebuildColumns() {
  TDataSet* ds = FGrid ? FGrid->DataLink()->DataSet() : nullptr;
  if (!ds) {
    Clear();
    return;
  }
  FGrid->BeginLayout();
  struct TClose {
    TZVclCustomDBGrid* G;
    ~TClose() { G->EndLayout(); }
  } close{FGrid};
  Clear();
  // Object fields are followed by their sub-fields, depth first.
  std::function<void(TField*)> add = [&](TField* F) {
    // Add creates stored columns, which is what makes State() report csCustomized afterwards.
    // Sub-fields follow their parent directly, the order ParentColumn and SetIndex rely on.
    Add()->SetFieldName(F->FullName());
    if (!IsObjectFieldType(F->DataType())) return;
    for (int i = 0; i < ds->FieldList().Count(); ++i)
      if (ds->FieldList()[i]->ParentField() == F) add(ds->FieldList()[i]);
  };
  // Starts from fields without a parent; the others are reached by the recursion, so they are not
  // added twice.
  for (int i = 0; i < ds->Fields().Count(); ++i)
    if (!ds->Fields()[i]->ParentField()) add(ds->Fields()[i]);
}

TDBGridColumnsState TDBGridColumns::State() const {
  // The state is not kept but judged by the first column, and an empty collection counts as
  // default. Hence Clear is enough to return to csDefault, and a rebuild without a dataset does
  // not become customized.
  return Count() > 0 && Items(0)->Stored() ? csCustomized : csDefault;
}

void TDBGridColumns::SetState(TDBGridColumnsState Value) {
  if (Value == State()) return;
  if (Value == csCustomized)
    RebuildColumns();
  else
    Clear();
}

void TDBGridColumns::RestoreDefaults() {
  BeginUpdate();
  struct TClose {
    TCollection* C;
    ~TClose() { C->EndUpdate(); }
  } close{this};
  for (int i = 0; i < Count(); ++i) Items(i)->RestoreDefaults();
}

namespace {

const TZvEnumInfo& AlignmentInfo() {
  static const TZvEnumInfo info{u"TAlignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}};
  return info;
}

const TZvEnumInfo& ButtonStyleInfo() {
  static const TZvEnumInfo info{u"TColumnButtonStyle", {u"cbsAuto", u"cbsEllipsis", u"cbsNone"}};
  return info;
}

// The published properties of columns and titles, each stored only when
// assigned, so a column read back keeps following its field's defaults in
// everything it did not set. Registered on first use: the class registry
// may have been emptied since the unit started.
void EnsureColumnClasses() {
  // The wrapper is registered last, so finding it means the three classes before it were
  // registered too.
  if (ZvFindClassInfo(typeid(TColumnsWrapper))) return;
  TZvClassBuilder<TColumnTitle>(u"TColumnTitle", ZvClassInfo<TPersistent>())
      .EnumProp(u"Alignment", &AlignmentInfo(), &TColumnTitle::Alignment, &TColumnTitle::SetAlignment)
      .Stored([](TColumnTitle* t) { return t->IsAlignmentStored(); })
      .Prop(u"Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption)
      .Stored([](TColumnTitle* t) { return t->IsCaptionStored(); })
      .Prop(u"Color", &TColumnTitle::Color, &TColumnTitle::SetColor)
      .Stored([](TColumnTitle* t) { return t->IsColorStored(); })
      .ObjectProp<TFont>(u"Font", &TColumnTitle::Font)
      .Stored([](TColumnTitle* t) { return t->IsFontStored(); });
  // The defaults given here, cbsAuto, 7 and true, must match what the TColumn constructor sets. A
  // value equal to its default is not written, so on reading it comes from the constructor.
  TZvClassBuilder<TColumn>(u"TColumn", ZvClassInfo<TCollectionItem>())
      .EnumProp(u"Alignment", &AlignmentInfo(), &TColumn::Alignment, &TColumn::SetAlignment)
      .Stored([](TColumn* c) { return c->IsAlignmentStored(); })
      .EnumProp(u"ButtonStyle", &ButtonStyleInfo(), &TColumn::ButtonStyle, &TColumn::SetButtonStyle)
      .Default(static_cast<int32_t>(cbsAuto))
      .Prop(u"Color", &TColumn::Color, &TColumn::SetColor)
      .Stored([](TColumn* c) { return c->IsColorStored(); })
      .Prop(u"DropDownRows", &TColumn::DropDownRows, &TColumn::SetDropDownRows)
      .Default(7)
      .Prop(u"Expanded", &TColumn::RawExpanded, &TColumn::SetExpanded)
      .Default(true)
      .Prop(u"FieldName", &TColumn::FieldName, &TColumn::SetFieldName)
      .ObjectProp<TFont>(u"Font", &TColumn::Font)
      .Stored([](TColumn* c) { return c->IsFontStored(); })
      .Prop(u"ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly)
      .Stored([](TColumn* c) { return c->IsReadOnlyStored(); })
      .ObjectProp<TColumnTitle>(u"Title", &TColumn::Title)
      .Prop(u"Width", &TColumn::Width, &TColumn::SetWidth)
      .Stored([](TColumn* c) { return c->IsWidthStored(); })
      .Prop(u"Visible", &TColumn::RawVisible, &TColumn::SetVisible)
      .Default(true);
  TZvClassBuilder<TDBGridColumns>(u"TDBGridColumns", ZvClassInfo<TCollection>());
  TZvClassBuilder<TColumnsWrapper>(u"TColumnsWrapper", ZvClassInfo<TComponent>())
      .Owned()
      .ObjectProp<TDBGridColumns>(u"Columns", &TColumnsWrapper::Columns);
}

// A column class of a layer above (the grid's own columns) streams with the
// published properties of the columns.
void EnsureColumnClassOf(const TCollectionItem& AItem) {
  // Looks up the item's dynamic type, so a derived column class gets its own entry with TColumn as
  // its parent. TColumn itself must be registered first.
  if (!ZvFindClassInfo(typeid(AItem))) ZvRegisterClassInfo(typeid(AItem), AItem.ClassName(), ZvClassInfo<TColumn>());
}

}  // namespace

void ZvEnsureColumnClasses() { EnsureColumnClasses(); }

// The pick list travels as a list of strings beside the published
// properties.
void TColumn::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  Filer->DefineProperty(
      u"PickList",
      [this](TReader& R) {
        // Reading replaces the list and creates it if needed. The writer below may use FPickList
        // directly, because HasPickList() keeps it from running without a list.
        PickList()->Clear();
        R.ReadListBegin();
        while (!R.EndOfList()) PickList()->Add(R.ReadString());
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (int i = 0; i < FPickList->Count(); ++i) W.WriteString(FPickList->Get(i));
        W.WriteListEnd();
      },
      HasPickList());
}

void TDBGridColumns::SaveToStream(TStream& S) {
  EnsureColumnClasses();
  // Goes through the items one by one, since their classes may differ, and does so before the
  // writer needs them.
  for (int i = 0; i < Count(); ++i) EnsureColumnClassOf(*Items(i));
  TColumnsWrapper wrapper(nullptr);
  wrapper.SetColumns(this);
  TWriter(S).WriteRootComponent(&wrapper);
}

void TDBGridColumns::LoadFromStream(TStream& S) {
  EnsureColumnClasses();
  // Read into a fresh collection first, so a broken stream leaves this one.
  std::unique_ptr<TDBGridColumns> fresh(FGrid ? FGrid->CreateColumns() : new TDBGridColumns(nullptr, ItemClass()));
  // The item is added just to learn the class this collection creates and register it for the
  // reader; Clear then removes it.
  EnsureColumnClassOf(*fresh->Add());
  fresh->Clear();
  TColumnsWrapper wrapper(nullptr);
  wrapper.SetColumns(fresh.get());
  TReader(S).ReadRootComponent(&wrapper);
  // Reached only when reading did not throw.
  Assign(fresh.get());
}

void TDBGridColumns::SaveToFile(const UnicodeString& Filename) {
  TWholeFileStream f(Filename);
  SaveToStream(f);
  // Commit comes last, so an exception while streaming leaves the file uncommitted.
  f.Commit();
}

void TDBGridColumns::LoadFromFile(const UnicodeString& Filename) {
  TFileStream f(Filename, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

TBiDiMode GetColumnBiDiMode(TColumn* Column) {
  TZVclCustomDBGrid* g = Column->Grid();
  if (!g) return bdLeftToRight;
  if (!Column->Field()) return g->BiDiMode();
  // The column's alignment is passed rather than the field's, so an assigned alignment counts in
  // the decision.
  return g->UseRightToLeftAlignmentForField(Column->Field(), Column->Alignment()) ? bdRightToLeft : bdLeftToRight;
}

// Scales a copy and brings it back detached, so that scaling does not mark the font as assigned.
// With M = 144 and D = 96 a height of -12 becomes -18.
void TColumn::ScaleFontHeight(int M, int D) {
  TFont scaled(FFont);
  scaled.SetHeight(MulDiv(FFont.Height(), M, D));
  CopyDetached(FFont, scaled, FFont.OnChange);
}

void TColumnTitle::ScaleFontHeight(int M, int D) {
  TFont scaled(FFont);
  scaled.SetHeight(MulDiv(FFont.Height(), M, D));
  TColumn::CopyDetached(FFont, scaled, FFont.OnChange);
}
