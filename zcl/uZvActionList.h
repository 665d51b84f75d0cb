// The action list of the framework's upper layer.
#pragma once

#include "uZCLActionList.h"

class TZvActionList : public TZCLActionList {
 public:
  using TZCLActionList::TZCLActionList;
};
