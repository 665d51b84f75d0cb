// The upper layer's published panel.
#pragma once

#include "uZCLPanel.h"

class TZvPanel : public TZCLPanel {
 public:
  using TZCLPanel::TZCLPanel;
};
