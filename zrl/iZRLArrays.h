// Lengths of open arrays.
#pragma once

#include <initializer_list>
#include <vector>

#include "System.h"

class ZRLArray {
 public:
  ZRLArray() = delete;
  template <class T>
  static int Length(std::initializer_list<T> A) {
    return static_cast<int>(A.size());
  }
  template <class T>
  static int Length(const std::vector<T>& A) {
    return static_cast<int>(A.size());
  }
  template <class T, size_t N>
  static int Length(const T (&)[N]) {
    return static_cast<int>(N);
  }
};
