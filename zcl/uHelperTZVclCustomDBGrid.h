// Two members of the data-aware grid base that the component layer needs:
// the layout rebuild and the number of title rows before the first data
// row.
#pragma once

#include "uVclDBGrids.h"

class TZVclCustomDBGridHelper {
 public:
  TZVclCustomDBGridHelper() = delete;
  static void LayoutChanged(TZVclCustomDBGrid* AGrid) { AGrid->LayoutChanged(); }
  static int GetTitleOffset(const TZVclCustomDBGrid* AGrid) { return AGrid->TitleOffset(); }
};
