// The upper layer's published label.
#pragma once

#include "uZCLLabel.h"

class TZvLabel : public TZCLLabel {
 public:
  using TZCLLabel::TZCLLabel;
};
