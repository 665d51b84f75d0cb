/*
 * Runs a backend command in the calling thread: a service object is taken from the pool or
 * created, executes the command under an optional profiler scope, and goes to the pool afterwards.
 * The object space overload only unpacks the application context and session connection and passes
 * them on. Pool and profiler are cached per thread until the registered finalizer clears them.
 * Replies come back unchecked; callers test them with CheckReply or BatchItems.
 */
#include "Backend.Run.h"

#include "Backend.Connection.h"
#include "Thread.Vars.h"
#include "iObjectSpaces.h"
#include "iProfilerACe.h"
#include "uZvObjects.h"

namespace {
// Both empty when a thread starts; cleared by the thread finalizer list.
thread_local IRef<IServicePool> tServicePool;
thread_local IRef<IZvProfiler> tBackendProfiler;

// For extensions the run cannot do without: a missing one raises here, whereas ThreadProfiler
// treats its extension as optional.
template <class I>
IRef<I> ExtensionAs(const IRef<IZvApplicationContext>& AAppContext) {
  IRef<I> r = ZvQueryExtension<I>(AAppContext);
  if (!r) throw EIntfCastError(SIntfNotSupported);
  return r;
}

// The first context a thread passes decides its pool; later calls ignore AAppContext until the
// thread variables are cleared.
IRef<IServicePool> ThreadPool(const IRef<IZvApplicationContext>& AAppContext) {
  if (!tServicePool) {
    IRef<IServicePool> pool = ExtensionAs<IZvServicePoolACe>(AAppContext)->GetPool();
    ZRL_ASSERT(pool != nullptr);
    tServicePool = pool;
  }
  return tServicePool;
}

// The thread's backend profiler; a context without the profiler extension
// is asked again on the next call.
IRef<IZvProfiler> ThreadProfiler(const IRef<IZvApplicationContext>& AAppContext) {
  if (!tBackendProfiler) {
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(AAppContext))
      tBackendProfiler = ace->GetBackendProfiler();
  }
  return tBackendProfiler;
}

// The call inside the scope "Run" / the command's class name, closed also
// when the call raises.
// The class name is asked only while there is a running profiler to tell.
template <class F>
IRef<IMsg> Profiled(const IRef<IZvApplicationContext>& AAppContext, ICmd& ACmd, F&& ACall) {
  static const UnicodeString RunScope = u"Run";
  IRef<IZvProfiler> profiler = TZvProfilerScope::IfEnabled(ThreadProfiler(AAppContext));
  if (!profiler) return ACall();
  TZvProfilerScope scope(profiler, RunScope, ACmd.GetClassName());
  return ACall();
}

// Holds the service by reference, so it also returns one created after the guard was built. If
// creation raises, the reference is still empty and nothing is released.
class TGiveBack {
 public:
  TGiveBack(IServicePool& APool, IRef<IService>& AService) : fPool(APool), fService(AService) {}
  // Destructors are noexcept by default; without noexcept(false) a raising Release would terminate
  // the program.
  ~TGiveBack() noexcept(false) {
    if (!fService) return;
    // A failing release must not replace an exception already on its way.
    if (std::uncaught_exceptions() > fUncaught) {
      try {
        fPool.Release(fService);
      } catch (...) {
      }
    } else {
      fPool.Release(fService);
    }
  }
  TGiveBack(const TGiveBack&) = delete;
  TGiveBack& operator=(const TGiveBack&) = delete;

 private:
  IServicePool& fPool;
  IRef<IService>& fService;
  // Compared with the count at destruction, not with zero: a guard built during unwinding starts
  // at 1, and only a count of 2 means its own scope is failing.
  int fUncaught = std::uncaught_exceptions();
};
}  // namespace

IRef<IMsg> Run::Cmd(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<ICmd>& ACmd) {
  IRef<IZvApplicationContext> context;
  TMaybe<TSessionConnectionItem> connection;
  FromObjectSpace(AObjectSpace, context, connection);
  return Cmd(context, connection, ACmd);
}

IRef<IMsg> Run::Cmd(const IRef<IZvApplicationContext>& AAppContext, const TMaybe<TSessionConnectionItem>& AConnection,
                    const IRef<ICmd>& ACmd) {
  // A null command yields a null reply without touching the pool; CheckReply would assert on it.
  if (!ACmd) return nullptr;
  IRef<IServicePool> pool = ThreadPool(AAppContext);
  IRef<IService> service = pool->Acquire();
  // Declared after pool and service, so it is destroyed before both.
  TGiveBack giveBack(*pool, service);
  if (!service)
    service = IntfCast<IService>(ExtensionAs<IZvObjectFactoryACe>(AAppContext)->CreateObject(CLSID_BackendService));
  ZRL_ASSERT(service != nullptr);
  return Profiled(AAppContext, *ACmd, [&] { return service->Execute(ACmd, AConnection); });
}

void Run::FromObjectSpace(const IRef<IZvObjectSpace>& AObjectSpace, IRef<IZvApplicationContext>& AAppContext,
                          TMaybe<TSessionConnectionItem>& AConnection) {
  ZRL_ASSERT(AObjectSpace != nullptr);
  IRef<IConnectionItem> item = AObjectSpace->GetConnection();
  ZRL_ASSERT(item != nullptr);
  AAppContext = AObjectSpace->GetAppContext();
  AConnection = Maybe::Just(item->GetSessionItem());
}

void Run::CheckReply(const IRef<IMsg>& AReply) { ZRL_ASSERT(AReply != nullptr); }

TVec<IRef<IMsg>> Run::BatchItems(const IRef<IMsg>& AReply, int ACount) {
  CheckReply(AReply);
  TVec<IRef<IMsg>> items = IntfCast<IBatchMsg>(AReply)->Items();
  // More items than asked for are accepted, but the null check covers the extra ones too.
  ZRL_ASSERT(items.GetCount() >= ACount);
  for (const IRef<IMsg>& item : items) CheckReply(item);
  return items;
}

void ZvBackendRunClearThreadVars() {
  tServicePool = nullptr;
  tBackendProfiler = nullptr;
}

void BackendRunInitialization() { RegisterFinalizeProc(ZvBackendRunClearThreadVars); }
void BackendRunFinalization() { UnregisterFinalizeProc(ZvBackendRunClearThreadVars); }
