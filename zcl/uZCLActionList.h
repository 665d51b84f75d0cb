// The framework's action lists: they tell whether a key is an extended
// shortcut of one of their actions (and that action acted on it).
#pragma once

#include "ActnList.h"

class TZCLCustActionList : public TActionList {
 public:
  using TActionList::TActionList;
  // The key's shortcut offered to each framework action in index order;
  // true when one took it. A key that makes no shortcut is never taken.
  bool IsExtendedShortCut(TWMKey& Message);
};

class TZCLActionList : public TZCLCustActionList {
 public:
  using TZCLCustActionList::TZCLCustActionList;
};
