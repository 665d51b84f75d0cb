// What the e-mail address search dialog of the host hands back: the
// addresses chosen, each with its name and its recipient kind.
#pragma once

#include <vector>

#include "uMapiEmail.h"

struct TZvEmailSearchResult {
  std::vector<TZvEmailRecipient> Recipients;
  bool Accepted = false;
};
