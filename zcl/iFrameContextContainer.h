// The contexts a frame form is given: a form asks the container for the
// interface it needs (QueryInterface) and the first context that has it
// answers.
#pragma once

#include <vector>

#include "Interfaces.h"

struct IZvFrameContextContainer : public virtual IInterface {
  static constexpr TGUID IID{0xAF4FA502, 0x10AB, 0x48C6, {0x90, 0xED, 0xB4, 0xD0, 0x0F, 0x53, 0xFE, 0x03}};
  // Appends the contexts in order, nil ones and repeats included.
  virtual void Add(const std::vector<IRef<IInterface>>& AArray) = 0;
};
