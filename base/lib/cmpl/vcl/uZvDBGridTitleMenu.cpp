// The data grid's title menu and its sorter manager.
#include "uZvDBGrid.h"

#include "StdCtrls.h"
#include "iDynamicSQL.h"
#include "iOrderByDialog.h"
#include "iZRLStrings.h"
#include "iZRLDataSetSorter.h"
#include "iZelvo.h"
#include "uDynamicSQLDataSetCompact.h"
#include "uError.h"
#include "uZRLDataSetSorter.h"
#include "uZvMemoryData.h"

namespace {
// WithoutDots cuts exactly three characters, the length of this text, so the two must change
// together.
constexpr const char16_t* kDots = u" ..";

// A layout's name in a caption: an "&" the user gave it is doubled, so
// that the menu shows it instead of taking it for a hot-key mark and the
// name read back from the caption at the click is the layout's own.
UnicodeString CaptionName(const IRef<IZvGridLayout>& ALayout) {
  // A layout named "Q&A" gets the caption "Q&&A". The click handlers find the layout by name, so
  // the doubling has to be undone by ZvCaptionShown before the lookup.
  return StringReplace(ALayout->GetName(), u"&", u"&&", rfReplaceAll);
}

// A layout item's caption: the name and " ..".
UnicodeString LayoutCaption(const IRef<IZvGridLayout>& ALayout) { return CaptionName(ALayout) + kDots; }

// Name and global flag together identify a layout, since a global and a non-global one may share a
// name. A null A matches nothing, so no item is checked when there is no active layout.
bool SameLayout(const IRef<IZvGridLayout>& A, const UnicodeString& AName, bool AGlobal) {
  return A && A->GetName() == AName && A->GetGlobal() == AGlobal;
}

UnicodeString TrimmedRight(UnicodeString AText) {
  while (!AText.empty() && AText.back() == u' ') AText.pop_back();
  return AText;
}

// A caption as shown, without its trailing " ..". Only the very end is
// cut, so a layout whose name itself holds " .." is still found.
UnicodeString WithoutDots(const UnicodeString& ACaption) {
  UnicodeString text = ZvCaptionShown(ACaption);
  // The size test comes first because the unsigned subtraction would wrap on a shorter text.
  // "Sales .." has 8 characters: the compare starts at 5, matches, and the resize to 5 leaves
  // "Sales".
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, kDots) == 0) text.resize(text.size() - 3);
  return text;
}

// The layout a saved-layout item names: its caption without the default
// and global marks (the global mark makes it a global layout).
UnicodeString SavedLayoutName(const UnicodeString& ACaption, bool& AGlobal) {
  UnicodeString text = ACaption;
  // AddColumnsDisplay appends the global mark first and the default mark after it, so the caption
  // is taken apart from the end. Cutting at the default mark leaves the global mark in place for
  // the next search.
  size_t at = text.find(SZvTitleMenuDefault);
  if (at != UnicodeString::npos) text = TrimmedRight(text.substr(0, at));
  at = text.find(SZvTitleMenuGlobal);
  AGlobal = at != UnicodeString::npos;
  if (AGlobal) text = TrimmedRight(text.substr(0, at));
  // A caption without marks still has its dots here. This step also brings a doubled "&" back to
  // the single one of the layout's name.
  return WithoutDots(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sorter manager

UnicodeString TZvDBGrid::TZvSorterManager::GetFieldFromColumn(TColumn* AColumn) {
  // The column's own field name wins; only a column without one falls back on its active extender.
  // An empty result means there is nothing to sort by, and AddSortPart then adds no sort items.
  if (!AColumn) return u"";
  if (!AColumn->FieldName().empty()) return AColumn->FieldName();
  if (auto* column = dynamic_cast<TZvColumn*>(AColumn))
    if (column->ColExtender()->GetActive()) return column->ColExtender()->GetProperDBMeaning();
  return u"";
}

// The sorter is the grid's data set itself, asked for its sort interface on each call, so a
// changed data source is noticed. The result is null without a source, without a data set or when
// the data set lacks the interface; callers must test it.
IRef<IZRLDataSetSort> TZvDBGrid::TZvSorterManager::GetSorter() {
  TDataSource* source = fGrid->DataSource();
  if (!source || !source->DataSet()) return nullptr;
  return IRef<IZRLDataSetSort>(SupportsPtr<IZRLDataSetSort>(source->DataSet()));
}

TZvDBGrid::TZvSorterManager* TZvDBGrid::GetSorterManager() {
  if (!fSorterManager) fSorterManager = std::make_unique<TZvSorterManager>(this);
  return fSorterManager.get();
}

// ---------------------------------------------------------------------------
// Title menu

TZvDBGrid::TZvTitleMenu::TZvTitleMenu(TComponent* AOwner) : TZvPopupMenu(AOwner), fGrid(nullptr) {
  // The owner must be the grid. The other methods use fGrid without a null test and rely on this
  // check.
  fGrid = dynamic_cast<TZvDBGrid*>(AOwner);
  if (!fGrid) throw EInvalidCast(u"Invalid class typecast");
}

// The item handlers hold their own copies of fAlive. Clearing the flag here turns those that
// outlive the menu, such as the ones copied into another menu, into no-ops.
TZvDBGrid::TZvTitleMenu::~TZvTitleMenu() { *fAlive = false; }

void TZvDBGrid::TZvTitleMenu::InitContext(const IRef<IZvContext>& AContext) { fContext = AContext; }

IRef<IZRLDataSetSort> TZvDBGrid::TZvTitleMenu::GetDataSetSort() { return fGrid->GetSorterManager()->GetSorter(); }

// AX and AY are screen coordinates. The column under them must be settled before RebuildMenus,
// which decides from it whether the hide and sort items appear.
void TZvDBGrid::TZvTitleMenu::Show(int AX, int AY, bool AColIsFixed) {
  // A menu still shown goes before its items are rebuilt.
  if (!Windows().empty()) CloseMenu();
  // Without this reset, a click beside the titles would act on the column of the previous click.
  fCurrentCol = nullptr;
  const TPoint p = fGrid->ScreenToClient(TPoint{AX, AY});
  const TGridCoord cell = fGrid->MouseCoord(p.X, p.Y);
  // Only title cells right of the indicator choose a column; for a click elsewhere fCurrentCol
  // stays null and the menu has no items for a single column.
  if (cell.X >= fGrid->IndicatorOffset() && cell.Y >= 0 && cell.Y < fGrid->TitleOffset()) {
    const int index = fGrid->RawToDataColumn(cell.X);
    if (index < fGrid->Columns()->Count()) fCurrentCol = dynamic_cast<TZvColumn*>(fGrid->Columns()->Items(index));
  }
  RebuildMenus(AColIsFixed);
  Popup(AX, AY);
}

TZvColumn* TZvDBGrid::TZvTitleMenu::LiveCurrentCol() {
  // The column clicked last may have been freed since (a new layout).
  if (!fCurrentCol) return nullptr;
  // The stored pointer is only compared with the grid's present columns, not followed, because it
  // may point to a freed column. If it isn't found it is cleared, so later calls return null at
  // once.
  TDBGridColumns* columns = fGrid->Columns();
  for (int i = 0; i < columns->Count(); ++i)
    if (columns->Items(i) == fCurrentCol) return fCurrentCol;
  fCurrentCol = nullptr;
  return nullptr;
}

TMenuItem* TZvDBGrid::TZvTitleMenu::AddItem(TMenuItem* AParent, const UnicodeString& ACaption,
                                            TZvNotifyEvent AOnClick) {
  auto* item = new TMenuItem(this);
  item->SetCaption(ACaption);
  // Separators and submenu headings come without a handler and keep OnClick unset.
  if (AOnClick)
    item->OnClick = [alive = fAlive, onClick = std::move(AOnClick)](TObject* Sender) {
      // The flag is tested before the handler runs, because the handlers capture the menu as a
      // bare pointer.
      if (*alive) onClick(Sender);
    };
  AParent->Add(item);
  return item;
}

// AGet names the manager method that fetches the layout, so one function serves the close, unsaved
// and factory layouts. ALayout is used only for the caption and the check mark. The item is
// returned so that the caller can set more on it.
TMenuItem* TZvDBGrid::TZvTitleMenu::AddSpecialLayoutItem(TMenuItem* AParent, const IRef<IZvGridLayout>& ALayout,
                                                         IRef<IZvGridLayout> (IZvGridManager::*AGet)()) {
  // The layout is asked for again at the click: the manager may have
  // made a new one since.
  TMenuItem* item = AddItem(AParent, LayoutCaption(ALayout), [this, AGet](TObject*) {
    IRef<IZvGridManager> manager = fGrid->GetColumnsMgr();
    // The manager may have no such layout any more by the time of the click; then nothing happens.
    if (IRef<IZvGridLayout> layout = (manager.get()->*AGet)()) layout->Use();
  });
  item->SetGroupIndex(255);
  item->SetTag(255);
  IRef<IZvGridLayout> active = fGrid->GetColumnsMgr()->GetActiveLayout();
  item->SetChecked(SameLayout(active, ALayout->GetName(), ALayout->GetGlobal()));
  return item;
}

// Fills AParent with the saved layouts, the special ones, the column editor and last the volatile
// layouts. The handlers of saved and volatile layouts keep no layout reference; they find it again
// from the caption, so the caption format must agree with SavedLayoutName and WithoutDots.
void TZvDBGrid::TZvTitleMenu::AddColumnsDisplay(TMenuItem* AParent) {
  IRef<IZvGridManager> manager = fGrid->GetColumnsMgr();
  IRef<IZvGridLayout> active = manager->GetActiveLayout();
  if (IRef<IZvGridLayouts> layouts = manager->GetLayouts())
    for (int i = 0; i < layouts->GetCount(); ++i) {
      IRef<IZvGridLayout> layout = layouts->GetItem(i);
      UnicodeString caption = CaptionName(layout);
      if (layout->GetGlobal()) caption += UnicodeString(u" ") + SZvTitleMenuGlobal;
      if (layout->GetIsDefault()) caption += UnicodeString(u" ") + SZvTitleMenuDefault;
      TMenuItem* item = AddItem(AParent, caption + kDots, [this](TObject* Sender) { UseSavedLayout(Sender); });
      item->SetTag(layout->GetGlobal() ? 1 : 0);
      item->SetChecked(SameLayout(active, layout->GetName(), layout->GetGlobal()));
    }
  // A dummy manager gets no close or factory item, while the unsaved layout is asked for in either
  // case.
  const bool real = !manager->IsDummy();
  if (real)
    if (IRef<IZvGridLayout> close = manager->GetCloseLayout())
      AddSpecialLayoutItem(AParent, close, &IZvGridManager::GetCloseLayout)->SetRadioItem(true);
  // An unsaved layout without entries is still listed, but greyed.
  if (IRef<IZvGridLayout> unsaved = manager->GetUnsavedColumnsLayout())
    AddSpecialLayoutItem(AParent, unsaved, &IZvGridManager::GetUnsavedColumnsLayout)
        ->SetEnabled(unsaved->GetCount() > 0);
  if (real)
    if (IRef<IZvGridLayout> factory = manager->GetFactoryLayout())
      AddSpecialLayoutItem(AParent, factory, &IZvGridManager::GetFactoryLayout);
  AddItem(AParent, u"-");
  AddItem(AParent, SZvTitleMenuColumnEditor, [this](TObject*) { fGrid->GetColumnsMgr()->EditDialog(); });
  IRef<IZvGridLayouts> volatiles = manager->GetVolatileLayouts();
  if (volatiles && volatiles->GetCount() > 0) {
    AddItem(AParent, u"-");
    for (int i = 0; i < volatiles->GetCount(); ++i) {
      IRef<IZvGridLayout> layout = volatiles->GetItem(i);
      TMenuItem* item =
          AddItem(AParent, LayoutCaption(layout), [this](TObject* Sender) { UseVolatileLayout(Sender); });
      item->SetGroupIndex(255);
      item->SetTag(255);
      // Volatile layouts are looked up as non-global at the click, so an active global layout of
      // the same name must not check this item.
      item->SetChecked(active && active->GetName() == layout->GetName() && !active->GetGlobal());
    }
  }
}

// Builds the whole menu anew from the grid's present state. AddTitleMenuColumnItems calls it too,
// without showing the menu, so it must not depend on a fresh click.
void TZvDBGrid::TZvTitleMenu::RebuildMenus(bool AColIsFixed) {
  Items()->Clear();
  IRef<IZvGridManager> manager = fGrid->GetColumnsMgr();
  TZvColumn* column = LiveCurrentCol();
  // When columns can't be edited, the close and factory layouts go straight into the top level and
  // there is no columns submenu.
  if (!manager->GetSupportsEdit() || fGrid->Options().Contains(dgDisableColumnEditing)) {
    if (!manager->IsDummy()) {
      if (IRef<IZvGridLayout> close = manager->GetCloseLayout())
        AddSpecialLayoutItem(Items(), close, &IZvGridManager::GetCloseLayout)->SetRadioItem(true);
      if (IRef<IZvGridLayout> factory = manager->GetFactoryLayout())
        AddSpecialLayoutItem(Items(), factory, &IZvGridManager::GetFactoryLayout);
    }
  } else {
    if (!AColIsFixed && column && !column->IsFixed()) {
      int shown = 0;
      TZvDBGridColumns* columns = fGrid->ZvColumns();
      for (int i = 0; i < columns->Count(); ++i) {
        TZvColumn* c = columns->Items(i);
        // Only columns the user can really see are counted. With one fixed, one of zero width and
        // one normal column the count is 1 and the hide item is left out, so hiding can't take
        // away the last one.
        if (c->Visible() && !c->IsFixed() && c->Width() > 0) ++shown;
      }
      if (shown > 1)
        AddItem(Items(), SZvTitleMenuHideColumn, [this](TObject*) {
          // The column is checked again at the click, as the layout may have changed while the
          // menu was open.
          if (TZvColumn* c = LiveCurrentCol()) c->SetVisible(false);
        });
    }
    AddColumnsDisplay(AddItem(Items(), SZvTitleMenuColumnsDisplay));
  }
  AddItem(Items(), u"-");
  if (!AColIsFixed) AddSortPart();
}

void TZvDBGrid::TZvTitleMenu::AddSortPart() {
  IRef<IZRLDataSetSort> sorter = GetDataSetSort();
  TZvColumn* column = LiveCurrentCol();
  if (!sorter || !column || column->IsFixed() || fGrid->Options().Contains(dgDisableSorting)) return;
  const UnicodeString field = TZvSorterManager::GetFieldFromColumn(column);
  if (field.empty()) return;
  // The two direction items need a field the sorter accepts. The dialog items below depend only on
  // the kind of data set, so they can appear without them.
  if (sorter->CanSortField(field)) {
    AddItem(Items(), SZvTitleMenuSortAscending, [this](TObject*) { SortByCurrentCol(dssAscending); });
    AddItem(Items(), SZvTitleMenuSortDescending, [this](TObject*) { SortByCurrentCol(dssDescending); });
  }
  TDataSet* ds = fGrid->LinkedDataSet();
  if (dynamic_cast<TZvDynSQLCompactDataSet*>(ds)) {
    AddItem(Items(), u"-");
    AddItem(Items(), SZvTitleMenuSetSorting, [this](TObject*) { DynSQLSorting(); });
  } else if (dynamic_cast<TZvMemoryDataset*>(ds) && fGrid->ShowMemorySortingMenu) {
    AddItem(Items(), u"-");
    AddItem(Items(), SZvTitleMenuSetSorting, [this](TObject*) { MemorySorting(); });
  }
}

void TZvDBGrid::TZvTitleMenu::UseSavedLayout(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  bool global = false;
  // The layout is read from Sender's caption and not from this menu's own items, which is why the
  // handler also works for copies in another menu.
  const UnicodeString name = SavedLayoutName(item->Caption(), global);
  IRef<IZvGridLayouts> layouts = fGrid->GetColumnsMgr()->GetLayouts();
  // A list that is gone, or a layout removed since the menu was built, gives -1 and the click has
  // no effect.
  const int index = layouts ? layouts->IndexOf(name, global) : -1;
  if (index >= 0) layouts->GetItem(index)->Use();
}

void TZvDBGrid::TZvTitleMenu::UseVolatileLayout(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  IRef<IZvGridLayouts> layouts = fGrid->GetColumnsMgr()->GetVolatileLayouts();
  const int index = layouts ? layouts->IndexOf(WithoutDots(item->Caption()), false) : -1;
  if (index >= 0) layouts->GetItem(index)->Use();
}

void TZvDBGrid::TZvTitleMenu::SortByCurrentCol(TZRLDatasetSorting ASortingType) {
  TZvColumn* column = LiveCurrentCol();
  // The sort items are added only for a live column, and it must still exist at the click.
  ZRL_ASSERT(column);
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  crate->Add(TZvSorterManager::GetFieldFromColumn(column), ASortingType, u"");
  if (IRef<IZRLDataSetSort> sorter = GetDataSetSort()) sorter->SortData(crate);
}

void TZvDBGrid::TZvTitleMenu::DynSQLSorting() {
  auto* ds = dynamic_cast<TZvDynSQLCompactDataSet*>(fGrid->LinkedDataSet());
  if (!ds) return;
  // Where the program offers no order-by dialog the user is told so.
  IRef<IZvOrderByDialog> dialog = CFxOrderByDialog::Service();
  if (!dialog) {
    CFxOrderByDialog::TellUnavailable(GetParentForm(fGrid));
    return;
  }
  IRef<IZvDynamicSQL> sql = ds->GetDynSQL();
  // The dialog works on the data set's own query object. After a confirmed dialog the crate is
  // filled from that object, so the data is sorted by the order it then holds.
  if (!dialog->Execute(sql, GetParentForm(fGrid), fGrid->Parent(), nullptr, u"MAIN")) return;
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  sql->FillSortCrate(crate);
  if (IRef<IZRLDataSetSort> sorter = GetDataSetSort()) sorter->SortData(crate);
}

// The present sort order goes into the dialog as a field list and one direction, and the crate is
// built from what these hold afterwards.
void TZvDBGrid::TZvTitleMenu::MemorySorting() {
  IRef<IZRLDataSetSort> sorter = GetDataSetSort();
  if (!sorter) return;
  // The bank driver's file list offers the item, but no dialog stands
  // behind it there: the user is told so rather than nothing happening.
  IRef<IZvOrderByDialog> dialog = CFxOrderByDialog::Service();
  if (!dialog) {
    CFxOrderByDialog::TellUnavailable(GetParentForm(fGrid));
    return;
  }
  // The columns the user may choose from: "field=caption".
  TStringList columns;
  TZvDBGridColumns* gridColumns = fGrid->ZvColumns();
  // The image column shows pictures, not a value to sort by.
  for (int i = fGrid->HasImageColumn() ? 1 : 0; i < gridColumns->Count(); ++i) {
    TZvColumn* c = gridColumns->Items(i);
    if (!c->FieldName().empty() && sorter->CanSortField(c->FieldName()))
      columns.Add(c->FieldName() + u"=" + c->Title()->Caption());
  }
  UnicodeString fields;
  const int count = sorter->GetSortingItemsCount();
  for (int i = 0; i < count; ++i) {
    if (i > 0) fields += u";";
    // Sorting by CITY and then NAME gives "CITY;NAME", most significant field first. The same
    // separator is used for the split below.
    fields += sorter->GetSortingItems(i)->GetName();
  }
  // The dialog has one direction for all its fields: the one the data
  // set is sorted in by its most significant field.
  bool descending = count > 0 && sorter->GetSortingItems(0)->GetSortingType() == dssDescending;
  if (!dialog->ExecuteMemoryDialog(fContext, fields, descending, &columns, fGrid)) return;
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  TStringList names;
  ZRLString::Split(fields, u";", &names);
  // The one direction applies to every field: an order of CITY ascending and NAME descending
  // becomes ascending for both once the dialog is confirmed. Empty names are skipped.
  for (int i = 0; i < names.Count(); ++i)
    if (!names.Strings(i).empty()) crate->Add(names.Strings(i), descending ? dssDescending : dssAscending, u"");
  sorter->SortData(crate);
}

void TZvDBGrid::TZvTitleMenu::Popup(int X, int Y) {
  // The hook runs before the count is tested, so items it adds or removes decide whether the menu
  // opens. The column it receives is null when no title was clicked.
  if (fGrid->AfterRebuildTitleMenu) fGrid->AfterRebuildTitleMenu(this, fCurrentCol);
  if (Items()->Count() > 0) TZvPopupMenu::Popup(X, Y);
}

TZvDBGrid::TZvTitleMenu* TZvDBGrid::GetTitleMenu() {
  if (!fTitleMenu) {
    // Created on first use with the grid as owner. The context is set here once, before anyone can
    // open the menu, because MemorySorting passes it to its dialog.
    fTitleMenu = new TZvTitleMenu(this);
    fTitleMenu->InitContext(ZvGetContext(IRef<IInterface>(GetObjectSpace())));
  }
  return fTitleMenu;
}

void TZvDBGrid::AddTitleMenuColumnItems(TMenuItem* AParentMenu) {
  if (!AParentMenu) return;
  // Deleting from the end keeps the remaining indexes valid.
  for (int i = AParentMenu->Count() - 1; i >= 0; --i) AParentMenu->Delete(i);
  TZvTitleMenu* menu = GetTitleMenu();
  menu->RebuildMenus(false);
  // The submenu is found by its caption. It is missing when column editing is off, and AParentMenu
  // then stays empty.
  TMenuItem* display = menu->Items()->Find(SZvTitleMenuColumnsDisplay);
  if (!display) return;
  for (int i = 0; i < display->Count(); ++i) {
    TMenuItem* source = display->Items(i);
    // The title menu clears its items at each rebuild, so the other menu gets items of its own,
    // owned by its own owner.
    auto* copy = new TMenuItem(AParentMenu->Owner());
    // The caption must be taken over unchanged, since the copied click handler reads the layout's
    // name from it.
    copy->SetCaption(source->Caption());
    copy->SetHint(source->Hint());
    copy->OnClick = source->OnClick;
    copy->SetChecked(source->Checked());
    AParentMenu->Add(copy);
  }
}
