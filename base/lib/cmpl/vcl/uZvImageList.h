// The framework's image list.
#pragma once

#include "uZCLImageList.h"

class TZvImageList : public TZCLImageList {
 public:
  using TZCLImageList::TZCLImageList;
};
