// The selection dialog over a memory data set of its own: the caller adds
// the fields and fills the rows; the grid only shows them.
#pragma once

#include "fCustomSelectionDialog.h"

class TZvMemoryDataset;

class TZvMemorySelectionDialog : public TZvCustomSelectionDialog {
 public:
  explicit TZvMemorySelectionDialog(TComponent* AOwner);

  TZvMemoryDataset* dtMain;
};
