// The framework's splitter (the component layer's, as forms place it).
#pragma once

#include "uZCLSplitter.h"

class TZvSplitter : public TZCLSplitter {
 public:
  using TZCLSplitter::TZCLSplitter;
};

void uZvSplitterInitialization();
void uZvSplitterFinalization();
