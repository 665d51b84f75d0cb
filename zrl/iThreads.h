// The runtime library's thread helper: a function run on the main thread,
// the calling thread waiting for its answer (or its exception).
#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "ThreadSync.h"
#include "iZRLSystem.h"

class ZRLThreadHelper {
 public:
  ZRLThreadHelper() = delete;
  // Where the hand-over's debug text goes besides the debugger output (a
  // test's listener; nothing by default).
  using TDebugSink = void (*)(StringView AText);
  static void SetDebugSink(TDebugSink ASink) { Sink().store(ASink); }
  static void DebugText(StringView AText) {
    ZRLSystem::ODSD(AText);
    if (TDebugSink sink = Sink().load()) sink(AText);
  }
  template <class T>
  static T CallOnMainThread(const std::function<T()>& AFunc) {
    if (ZRLSystem::IsMainThread()) return AFunc();
    DebugText(u"Call function on main thread...");
    std::optional<T> result;
    TThread::Synchronize([&] { result.emplace(AFunc()); });
    return std::move(*result);
  }
  // The same for a function of values passed by reference: a worker's
  // values travel in a hand-over record and come back with the answer.
  static bool CallOnMainThread(const std::function<bool(UnicodeString&)>& AFunc, UnicodeString& AValue) {
    if (ZRLSystem::IsMainThread()) return AFunc(AValue);
    struct {
      UnicodeString Value;
      bool Result = false;
    } handOver{AValue};
    DebugText(u"Call function on main thread...");
    TThread::Synchronize([&] { handOver.Result = AFunc(handOver.Value); });
    AValue = handOver.Value;
    return handOver.Result;
  }
  static bool CallOnMainThread(const std::function<bool(UnicodeString&, int&)>& AFunc, UnicodeString& AValue,
                               int& AInt) {
    if (ZRLSystem::IsMainThread()) return AFunc(AValue, AInt);
    struct {
      UnicodeString Value;
      int Int;
      bool Result = false;
    } handOver{AValue, AInt};
    DebugText(u"Call function on main thread...");
    TThread::Synchronize([&] { handOver.Result = AFunc(handOver.Value, handOver.Int); });
    AValue = handOver.Value;
    AInt = handOver.Int;
    return handOver.Result;
  }

 private:
  static std::atomic<TDebugSink>& Sink() {
    static std::atomic<TDebugSink> sink{nullptr};
    return sink;
  }
};
