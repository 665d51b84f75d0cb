/*
 * Registers the splitter class on the first start only, while each start and finalization also
 * runs the base unit's routine.
 */
#include "uZvSplitter.h"

#include "TypInfo.h"

namespace {
int gZvSplitterStarts = 0;
}

void uZvSplitterInitialization() {
  uZCLSplitterInitialization();
  if (gZvSplitterStarts++ > 0) return;
  TZvClassBuilder<TZvSplitter>(u"TZvSplitter", ZvClassInfo<TZCLSplitter>()).Owned();
}

void uZvSplitterFinalization() {
  if (gZvSplitterStarts > 0) --gZvSplitterStarts;
  uZCLSplitterFinalization();
}
