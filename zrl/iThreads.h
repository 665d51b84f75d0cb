// The runtime library's thread helper: a function run on the main thread,
// the calling thread waiting for its answer (or its exception).
#pragma once

#include <functional>
#include <optional>

#include "ThreadSync.h"
#include "iZRLSystem.h"

class ZRLThreadHelper {
 public:
  ZRLThreadHelper() = delete;
  template <class T>
  static T CallOnMainThread(const std::function<T()>& AFunc) {
    if (ZRLSystem::IsMainThread()) return AFunc();
    ZRLSystem::ODSD(u"Call function on main thread...");
    std::optional<T> result;
    TThread::Synchronize([&] { result.emplace(AFunc()); });
    return std::move(*result);
  }
};
