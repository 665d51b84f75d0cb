// The framework's file iterator: the component layer's iterator under the
// framework's name, streamed with its form by the same properties.
#pragma once

#include "uZCLFileIterator.h"

class TZvFileIterator : public TZCLFileIterator {
 public:
  using TZCLFileIterator::TZCLFileIterator;
};

// Registers the class information (once; the component layer's first).
void uZvFileIteratorInitialization();
void uZvFileIteratorFinalization();
