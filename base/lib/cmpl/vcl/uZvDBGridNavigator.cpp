// The data grid's face for the data navigator: finding, deleting and the
// marks, reached through IZvNavigatorGrid.
#include "uZvDBGrid.h"
#include "uZvDBNavigator.h"

#include "uParams.h"

namespace {

// Owned by its grid as a component, so it goes with the grid.
class TZvDBGridNavigatorFace : public TComponent, public virtual IZvNavigatorGrid {
 public:
  explicit TZvDBGridNavigatorFace(TZvDBGrid* AGrid) : TComponent(AGrid), fGrid(AGrid) {}
  TComponent* GetNavigatorGridComponent() override { return fGrid; }
  void FindValueInGrid() override { fGrid->FindValueInGrid(); }
  void DoDelete() override { fGrid->DoDelete(); }
  int GetMarkedCount() override { return fGrid->SelectedRows()->Count(); }
  void FillStringsFromSelectedRows(TStrings* AList) override { fGrid->FillStringsFromSelectedRows(AList); }
  // No identifiers mark nothing (the grid's own empty list would mark
  // every row).
  void SelectRows(TZvParameters* AIDs) override {
    TStringList ids;
    for (int i = 0; i < AIDs->Count(); ++i) ids.Add(AIDs->GetParam(i)->GetAsString());
    if (ids.Count() == 0)
      fGrid->UnselectAll();
    else
      fGrid->SelectRows(&ids);
  }

 private:
  TZvDBGrid* fGrid;
};

}  // namespace

IZvNavigatorGrid* TZvDBGrid::NavigatorFace() {
  if (!fNavigatorFace) fNavigatorFace = new TZvDBGridNavigatorFace(this);
  return fNavigatorFace;
}

IZvNavigatorGrid* ZvNavigatorGridOf(TZvDBGrid* AGrid) { return AGrid ? AGrid->NavigatorFace() : nullptr; }
