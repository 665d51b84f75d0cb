// The string grid of the framework's leaf layer: its row and header
// heights and its vertical lines follow the process-wide grid options.
#pragma once

#include "uZCLStringGrid.h"

class TZvStringGrid : public TZCLStringGrid {
 public:
  explicit TZvStringGrid(TComponent* AOwner);
  int GetDefaultRowHeight() override;
  int GetDefaultHeaderHeight() override;
  // The row and header heights a display option picks (0: 25 and 30, 1: 20
  // and 25); false for another option, which keeps the grid's own.
  static bool HeightsForDisplay(uint8_t AOption, int& ARow, int& AHeader);

 protected:
  bool DrawVerticalLines() override;
};

void uZvStringGridInitialization();
void uZvStringGridFinalization();
