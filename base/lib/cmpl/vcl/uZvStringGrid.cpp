/*
 * Supplies a grid's default heights and its vertical-line setting from the process-wide options.
 * These are read again on each call, so nothing is cached in the grid.
 */
#include "uZvStringGrid.h"

#include "TypInfo.h"
#include "uVisualEffects.h"

namespace {
int gZvStringGridUnitStarts = 0;
}

TZvStringGrid::TZvStringGrid(TComponent* AOwner) : TZCLStringGrid(AOwner) {}

bool TZvStringGrid::HeightsForDisplay(uint8_t AOption, int& ARow, int& AHeader) {
  switch (AOption) {
    case 0: ARow = 25, AHeader = 30; return true;
    case 1: ARow = 20, AHeader = 25; return true;
    default: return false;
  }
}

int TZvStringGrid::GetDefaultRowHeight() {
  int row = 0, header = 0;
  // For option 1 this gives 20. For option 2 HeightsForDisplay returns false, the two zeros are
  // ignored and the base grid decides.
  return HeightsForDisplay(ZvGetGridRowHeightDisplay(), row, header) ? row : TZCLStringGrid::GetDefaultRowHeight();
}

int TZvStringGrid::GetDefaultHeaderHeight() {
  int row = 0, header = 0;
  return HeightsForDisplay(ZvGetGridRowHeightDisplay(), row, header) ? header
                                                                     : TZCLStringGrid::GetDefaultHeaderHeight();
}

bool TZvStringGrid::DrawVerticalLines() { return ZvGetShowVerticalLineOnGrid(); }

void uZvStringGridInitialization() {
  // Later starts only raise the count, so the class is registered once.
  if (gZvStringGridUnitStarts++ > 0) return;
  TZvClassBuilder<TZvStringGrid>(u"TZvStringGrid", ZvClassInfo<TZCLStringGrid>()).Owned();
}

void uZvStringGridFinalization() {
  if (gZvStringGridUnitStarts > 0) --gZvStringGridUnitStarts;
}
