// Written files with the fields each run makes anew put to one fixed mark:
// the message and payment-block identifiers (random) and the creation time
// (the clock). A text search over a masked text cannot meet a chance match
// inside one of them, whatever it looks for.
#pragma once

#include <string>

#include "FileSupport.h"

inline std::string MaskGenerated(std::string text) {
  for (const std::string name : {"MsgId", "PmtInfId", "CreDtTm"}) {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    for (size_t p = text.find(open); p != std::string::npos; p = text.find(open, p + 1)) {
      const size_t from = p + open.size(), to = text.find(close, from);
      if (to == std::string::npos) break;
      text.replace(from, to - from, "#");
    }
  }
  return text;
}

inline std::string ReadMasked(const std::string& file) { return MaskGenerated(ReadFile(file)); }
