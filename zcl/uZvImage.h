// The image control of the business layer's forms (adds nothing yet).
#pragma once

#include "uZCLImage.h"

class TZvImage : public TZCLImage {
 public:
  using TZCLImage::TZCLImage;
};
