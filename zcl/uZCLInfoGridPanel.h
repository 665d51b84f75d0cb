// The component layer's class of the info strip under a data grid; the
// framework's panel above it holds the behaviour.
#pragma once

#include "uZCLPanel.h"

class TZCLInfoGridPanel : public TZCLPanel {
 public:
  using TZCLPanel::TZCLPanel;
};
