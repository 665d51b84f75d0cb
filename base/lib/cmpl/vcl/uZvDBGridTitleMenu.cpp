// The data grid's title menu and its sorter manager.
#include "uZvDBGrid.h"

#include "iZRLDataSetSorter.h"
#include "iZelvo.h"
#include "uError.h"

// ---------------------------------------------------------------------------
// Sorter manager

UnicodeString TZvDBGrid::TZvSorterManager::GetFieldFromColumn(TColumn* AColumn) {
  if (!AColumn) return u"";
  if (!AColumn->FieldName().empty()) return AColumn->FieldName();
  if (auto* column = dynamic_cast<TZvColumn*>(AColumn))
    if (column->ColExtender()->GetActive()) return column->ColExtender()->GetProperDBMeaning();
  return u"";
}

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
  fGrid = dynamic_cast<TZvDBGrid*>(AOwner);
  if (!fGrid) throw EInvalidCast(u"Invalid class typecast");
}

TZvDBGrid::TZvTitleMenu::~TZvTitleMenu() = default;

void TZvDBGrid::TZvTitleMenu::InitContext(const IRef<IZvContext>& AContext) { fContext = AContext; }

IRef<IZRLDataSetSort> TZvDBGrid::TZvTitleMenu::GetDataSetSort() { return fGrid->GetSorterManager()->GetSorter(); }

void TZvDBGrid::TZvTitleMenu::Show(int AX, int AY, bool AColIsFixed) {
  RebuildMenus(AColIsFixed);
  Popup(AX, AY);
}

void TZvDBGrid::TZvTitleMenu::RebuildMenus(bool) { Items()->Clear(); }

void TZvDBGrid::TZvTitleMenu::Popup(int X, int Y) {
  if (fGrid->AfterRebuildTitleMenu) fGrid->AfterRebuildTitleMenu(this, fCurrentCol);
  if (Items()->Count() > 0) TZvPopupMenu::Popup(X, Y);
}

TZvDBGrid::TZvTitleMenu* TZvDBGrid::GetTitleMenu() {
  if (!fTitleMenu) {
    fTitleMenu = new TZvTitleMenu(this);
    fTitleMenu->InitContext(ZvGetContext(IRef<IInterface>(GetObjectSpace())));
  }
  return fTitleMenu;
}
