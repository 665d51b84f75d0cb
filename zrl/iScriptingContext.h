// The calling thread's scripting context: a bounded stack of script frames
// (which routine runs, from which source) and a stack of deferred
// call-stack entries describing the native methods scripts call. The depth
// limit turns runaway recursion of user scripts into a clean exception.
#pragma once

#include <functional>
#include <vector>

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EScriptingStackOverflow, Exception);

inline constexpr const char16_t* SScriptingStackOverflow = u"Scripting callstack overflow(max %:0d)";

class TScriptingContext {
 public:
  using TCallstackInfo = std::function<UnicodeString()>;
  struct TFrame {
    UnicodeString Source, Pos, Func;
    static TFrame New(const UnicodeString& ASource, const UnicodeString& APos, const UnicodeString& AFunc) {
      return {ASource, APos, AFunc};
    }
  };
  struct TCallstack {
    TCallstackInfo CallstackInfo;
    int32_t FrameIndex = -1;
    static TCallstack New(TCallstackInfo AInfo, int32_t AFrameIndex) { return {std::move(AInfo), AFrameIndex}; }
    static TCallstack Empty() { return {}; }
  };

  explicit TScriptingContext(int32_t AScriptingStackCount);

  // Raises EScriptingStackOverflow, pushing nothing, beyond limit + 1 frames.
  void PushFrame(const UnicodeString& ASource, const UnicodeString& APos, const UnicodeString& AFunc);
  void PopFrame();
  void PushCallstack(TCallstackInfo AInfo);
  void PopCallstack();
  // The entries newest first, each on a line of its own that begins with
  // CR LF; an entry whose text raises shows "Exception: <message>".
  UnicodeString Callstack() const;

  int32_t ScriptingStackCount() const { return fScriptingStackCount; }
  int32_t FrameStackTop() const { return fFrameStackTop; }
  int32_t CallstackTop() const { return fCallstackTop; }
  // The scripting type most recently created on this thread.
  UnicodeString fLastNewType;

 private:
  UnicodeString FrameText(int32_t AIndex) const;

  int32_t fScriptingStackCount;
  int32_t fCallstackTop = -1;
  std::vector<TCallstack> fCallstack;
  std::vector<TFrame> fFrameStack;
  int32_t fFrameStackTop = -1;
};

// The calling thread's context, created at the first call with the limit of
// the client configuration ("ScriptingStackCount"; the source raises when
// there is none, and then no context is made).
TScriptingContext& ScriptingContext();

// The layer that holds the client configuration installs the limit's
// source; without one the limit is 1000.
using TScriptingStackCountSource = int32_t (*)();
void SetScriptingStackCountSource(TScriptingStackCountSource ASource);

void iScriptingContext_Initialize();
void iScriptingContext_Finalize();
