// What the site form does with the multi-line grids under its panel: the
// info panels over them, the row-type columns of older layouts, and the
// assistant's test of the grid's class.
#include "fSite.h"

#include "StringList.h"
#include "iGenericsCollections.h"
#include "uZvInfoGridPanel.h"
#include "uZvMultiGrid.h"
#include "uZvPanel.h"

bool ZvSiteIsMultiGrid(TControl* AControl) { return dynamic_cast<TZvMultiGrid*>(AControl) != nullptr; }

namespace {

template <class F>
void EachMultiGrid(TWinControl* AParent, const F& AEach) {
  if (auto* grid = dynamic_cast<TZvMultiGrid*>(AParent)) {
    AEach(grid);
    return;
  }
  // The children are collected first: handling a grid adds or frees panels
  // among its parent's children.
  std::vector<TWinControl*> children;
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(AParent->Controls(i));
    if (!child) continue;
    const UnicodeString prefix = SZvInfoPanelPrefix;
    if (dynamic_cast<TZvPanel*>(child) && SameText(child->Name().substr(0, prefix.size()), prefix)) continue;
    children.push_back(child);
  }
  for (TWinControl* child : children) EachMultiGrid(child, AEach);
}

}  // namespace

void ZvSiteNarrowRowTypeColumns(TWinControl* AParent) {
  EachMultiGrid(AParent, [](TZvMultiGrid* AGrid) {
    IRef<TZvMultiGrid::IZvColumnList> columns = AGrid->Columns();
    for (int i = 0; i < columns->GetCount(); ++i) {
      TZvMultiGridCustomColumn* column = columns->GetItem(i);
      if (SameText(column->FieldName(), u"RowType") && column->Width() == 30) column->SetWidth(29);
    }
  });
}

void TSiteForm::ApplyMultiGridInfoPanels(bool AOn) {
  EachMultiGrid(pnSite, [this, AOn](TZvMultiGrid* AGrid) {
    if (!AcceptsInfoPanel(AGrid)) return;
    const UnicodeString name = SZvInfoPanelPrefix + AGrid->Name();
    TComponent* existing = FindComponent(name);
    if (AOn) {
      if (existing) return;
      auto* panel = new TZvPanel(this);
      panel->SetName(name);
      panel->SetCaption(u"");
      panel->SetAlign(alTop);
      panel->SetBevelInner(bvLowered);
      panel->SetBevelOuter(bvNone);
      panel->SetHeight(35);
      panel->SetTop(AGrid->Top() - 1);
      panel->SetParent(AGrid->Parent());
      panel->SetPanelColor(TZCLPanel::pcTabSheetGray);
      auto* info = new TZvInfoGridPanel(this);
      info->SetParent(panel);
      info->SetAlign(alClient);
      info->SetHint(SZvInfoPanelHint);
      info->SetBevelOuter(bvNone);
      info->SetShowHint(true);
      info->SetPanelColor(TZCLPanel::pcTransparent);
      AGrid->SetInfoGridPanel(info);
    } else {
      AGrid->SetInfoGridPanel(nullptr);
      delete existing;
    }
  });
}
