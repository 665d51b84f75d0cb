// The in-memory table the grid benchmarks share: ARows rows of ACols
// integer columns "F0" .. , each cell its row * ACols + column.
#pragma once

#include <vector>

#include "RxMemDS.h"

class TZvBenchGridTable : public TRxMemoryData {
 public:
  TZvBenchGridTable(int ARows, int ACols) : TRxMemoryData(nullptr) {
    for (int c = 0; c < ACols; ++c) FieldDefs().Add(u"F" + IntToStr(c), ftInteger);
    Open();
    DisableControls();
    std::vector<Variant> row(static_cast<size_t>(ACols));
    for (int r = 0; r < ARows; ++r) {
      for (int c = 0; c < ACols; ++c) row[static_cast<size_t>(c)] = Variant(r * ACols + c);
      AppendRecord(row);
    }
    First();
    EnableControls();
  }
};
