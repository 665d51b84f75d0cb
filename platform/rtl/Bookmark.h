// A data set's bookmark: the bytes that find a row again. Copies share one
// array, and a bookmark is the same as another only when both share it: two
// bookmarks read at different times are different items, even for one row.
// Their order compares the bytes.
#pragma once

#include <memory>

#include "System.h"

class TBookmark {
 public:
  TBookmark() = default;
  TBookmark(TBytes bytes) : fBytes(std::make_shared<const TBytes>(std::move(bytes))) {}
  const TBytes& Bytes() const {
    static const TBytes none;
    return fBytes ? *fBytes : none;
  }
  bool Empty() const { return Bytes().empty(); }
  bool operator==(const TBookmark& o) const { return fBytes == o.fBytes; }
  bool operator<(const TBookmark& o) const { return Bytes() < o.Bytes(); }
  uint32_t Hash() const {
    auto p = reinterpret_cast<uintptr_t>(fBytes.get());
    return static_cast<uint32_t>(p ^ (p >> 32));
  }

 private:
  std::shared_ptr<const TBytes> fBytes;
};
