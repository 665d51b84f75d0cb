#include "iScriptingContext.h"

#include <atomic>
#include <memory>

#include "Thread.Vars.h"

TScriptingContext::TScriptingContext(int32_t AScriptingStackCount)
    : fScriptingStackCount(AScriptingStackCount), fCallstack(100), fFrameStack(100) {}

void TScriptingContext::PushFrame(const UnicodeString& ASource, const UnicodeString& APos,
                                  const UnicodeString& AFunc) {
  const int32_t top = fFrameStackTop + 1;
  if (top > fScriptingStackCount) throw EScriptingStackOverflow(Format(SScriptingStackOverflow, {fScriptingStackCount}));
  if (top >= static_cast<int32_t>(fFrameStack.size())) fFrameStack.resize(fFrameStack.size() + 9);
  fFrameStack[top] = TFrame::New(ASource, APos, AFunc);
  fFrameStackTop = top;
}

void TScriptingContext::PopFrame() {
  if (fFrameStackTop >= 0) --fFrameStackTop;
}

void TScriptingContext::PushCallstack(TCallstackInfo AInfo) {
  const int32_t top = fCallstackTop + 1;
  if (top >= static_cast<int32_t>(fCallstack.size())) fCallstack.resize(fCallstack.size() + 9);
  fCallstack[top] = TCallstack::New(std::move(AInfo), fFrameStackTop);
  fCallstackTop = top;
}

void TScriptingContext::PopCallstack() {
  if (fCallstackTop < 0) return;
  fCallstack[fCallstackTop] = TCallstack::Empty();  // releases the function
  --fCallstackTop;
}

UnicodeString TScriptingContext::FrameText(int32_t AIndex) const {
  if (AIndex < 0) return {};
  const TFrame& f = fFrameStack[AIndex];
  return Format(u"%s (%s): ", {f.Func, f.Source});
}

UnicodeString TScriptingContext::Callstack() const {
  UnicodeString result;
  for (int32_t i = 0; i <= fCallstackTop; ++i) {
    const TCallstack& c = fCallstack[i];
    UnicodeString line;
    try {
      line = u"\r\n" + FrameText(c.FrameIndex) + u" " + (c.CallstackInfo ? c.CallstackInfo() : UnicodeString());
    } catch (const Exception& e) {
      line = u"\r\n" + Format(u"Exception: %s", {e.Message()});
    }
    result.insert(0, line);
  }
  return result;
}

namespace {

std::atomic<TScriptingStackCountSource> gStackCountSource{nullptr};

// Freed by the thread finalizer list; the holder's destructor covers
// threads that never run the list.
struct THolder {
  std::unique_ptr<TScriptingContext> Context;
};
thread_local THolder tHolder;

void FreeThreadContext() { tHolder.Context.reset(); }

}  // namespace

void SetScriptingStackCountSource(TScriptingStackCountSource ASource) { gStackCountSource.store(ASource); }

TScriptingContext& ScriptingContext() {
  if (!tHolder.Context) {
    TScriptingStackCountSource source = gStackCountSource.load();
    const int32_t limit = source ? source() : 1000;
    tHolder.Context = std::make_unique<TScriptingContext>(limit);
  }
  return *tHolder.Context;
}

void iScriptingContext_Initialize() { RegisterFinalizeProc(&FreeThreadContext); }
void iScriptingContext_Finalize() { UnregisterFinalizeProc(&FreeThreadContext); }
