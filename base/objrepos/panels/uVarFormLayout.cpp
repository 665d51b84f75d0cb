#include "uVarFormLayout.h"

#include "uControlAutoResize.h"
#include "uMovablePanels2.h"
#include "uObjects.h"
#include "uZvPageControl.h"

void CFxVarFormLayout::Stretch(TZvDefinablePanel* AStartFrom) {
  if (!AStartFrom) return;
  // The panel starts from the designed grid whatever grid the form is on.
  TZvAutoResize::Resize(AStartFrom);
  TZvVarFormLayout layout(AStartFrom, kZvAutoLayoutBaseGrid, ZvSettings().AutoLayoutNeighborGap,
                          ZvSettings().AutoLayoutSameRowDiff);
  AStartFrom->Realign();
  layout.ResizeCell(CFxAutoLayout::StretchedCellWidth(ZvSettings().AutoLayoutStretchPerc),
                    kZvAutoLayoutBaseGrid.CellHeight);
}

bool TZvVarFormLayout::IsLayoutContainer(TControl* AControl) {
  // Inside a definable panel every tab sheet holds items to spread.
  if (dynamic_cast<TZvTabSheet*>(AControl)) return true;
  return TZvAutoLayout::IsLayoutContainer(AControl);
}

void TZvVarFormLayout::LayoutContainer(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid) {
  LayoutRows(AContainer, ANewGrid);
}
