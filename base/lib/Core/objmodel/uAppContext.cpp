/*
 * Keeps the tree of application contexts and the extensions registered in them by interface
 * identifier. A lookup searches its own context first and then the parents; the first lookup of an
 * extension initializes it, which first looks up, and so initializes, its dependencies. The order
 * in which initializations finish is recorded, and disposal runs backwards through it, so an
 * extension ends before those it depends on. Registration, lookup and disposal share one lock per
 * context. The process-wide root context and the style slot are created and cleared by the
 * functions at the end.
 */
#include "uAppContext.h"

#include <chrono>
#include <thread>

#include "StringList.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uError.h"

namespace {

template <class I>
bool AnswerAs(I* self, const TGUID& iid, void** obj) {
  if (iid != I::IID) return false;
  // With a null obj this is a mere test and adds no reference.
  if (obj) {
    self->_AddRef();
    *obj = self;
  }
  return true;
}

UnicodeString GuidText(const TGUID& g) { return ZRLGuid::ToString(g); }

IRef<IZvApplicationContext>& RootContext() {
  // Allocated and not deleted, so no static destructor runs for the slot; DisposeAppContext
  // empties it instead.
  static IRef<IZvApplicationContext>* root = new IRef<IZvApplicationContext>();
  return *root;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvApplicationContext

TZvApplicationContext::TZvApplicationContext(const IRef<IZvApplicationContext>& AParent) : fParent(AParent) {
  if (AParent) {
    // The parent is held through both interfaces, which keeps it alive as long as the child is not
    // disposed.
    fParentInternals = IRef<IZvApplicationContextInternals>(dynamic_cast<IZvApplicationContextInternals*>(AParent.get()));
    if (!fParentInternals) throw EInvalidCast(u"Interface not supported");
  }
}

TZvApplicationContext::~TZvApplicationContext() { Dispose(); }

HRESULT TZvApplicationContext::QueryInterface(const TGUID& iid, void** obj) {
  if (AnswerAs<IZvApplicationContext>(this, iid, obj) || AnswerAs<IZvApplicationContextInternals>(this, iid, obj) ||
      AnswerAs<IZvDisposable>(this, iid, obj) || AnswerAs<IZvStyle>(this, iid, obj))
    return S_OK;
  // Identifiers that the context does not answer itself are looked up as extensions, so a plain
  // interface query can initialize one.
  return QueryExtension(iid, obj);
}

// The disposal holds the lock while the extensions end, and an ending
// extension may wait for another thread (the thread pool waits for its
// workers): a lookup from that thread must not wait for the lock then, or
// both wait until the pool gives up on its workers. It finds nothing, as
// after the disposal. The lock is
// polled, not taken with a time limit: the thread sanitizer does not see the
// C library's timed locking, and the lock is seldom held for long.
bool TZvApplicationContext::LockForLookup() {
  for (int round = 0;; ++round) {
    if (fLock.try_lock()) return true;
    if (fDisposed.load()) return false;
    if (round < 64)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

HRESULT TZvApplicationContext::QueryExtension(const TGUID& IID, void** Obj) {
  HRESULT result = E_NOINTERFACE;
  if (Obj) *Obj = nullptr;
  {
    if (!LockForLookup()) return result;
    // LockForLookup has already taken the lock; the guard only releases it.
    TZvLock g(fLock, std::adopt_lock);
    auto it = fIIDs.find(IID);
    if (it != fIIDs.end()) {
      IRef<IZvApplicationContextExtension> ext = fExtensions[static_cast<size_t>(it->second)];
      auto* internals = dynamic_cast<IZvApplicationContextExtensionInternals*>(ext.get());
      if (!internals) throw EInvalidCast(u"Interface not supported");
      IRef<IZvApplicationContextExtensionInternals> ref(internals);
      // Init runs under the lock and its dependency check comes back into this method, so the lock
      // must let the same thread enter again. Init is true only when it did the work now. If A
      // needs B, B is added during A's Init and A after it, giving B, A; disposal then takes A, B.
      if (ref->Init(IRef<IZvApplicationContext>(this))) fInitOrder.push_back(ref);
      void* p = nullptr;
      result = ext->QueryInterface(IID, &p);
      if (result == S_OK && p) {
        if (Obj)
          *Obj = p;
        else
          ext->_Release();  // the same object: one count for all its interfaces
      }
      // An identifier registered here is settled here: even if the extension does not answer it,
      // the parent is not asked.
      return result;
    }
  }
  // Asked after the own lock is released. An extension found there is initialized with the context
  // that registered it, not with this child.
  if (fParent) result = fParent->QueryExtension(IID, Obj);
  return result;
}

bool TZvApplicationContext::TryGetExtension(const TGUID& IID, void** Obj) { return QueryExtension(IID, Obj) == S_OK; }

void TZvApplicationContext::GetExtension(const TGUID& IID, void** Obj) {
  if (QueryExtension(IID, Obj) != S_OK) throw EApplicationContext(Format(SZvAppCtxNotRegistered, {GuidText(IID)}));
}

void TZvApplicationContext::RegisterExtension(const TGUID& IID, const IRef<IZvApplicationContextExtension>& AExtension) {
  if (fDisposed) throw EApplicationContext(SZvAppCtxDisposed);
  // Checks the whole chain of parents, so that a child does not hide an extension already
  // registered above it.
  if (fParentInternals) fParentInternals->CheckNotRegistered(IID);
  TZvLock g(fLock);
  if (fIIDs.count(IID)) throw EApplicationContext(Format(SZvAppCtxAlreadyRegistered, {GuidText(IID)}));
  fExtensions.push_back(AExtension);
  // The map holds the position in the list: the first extension gets 0, the second 1.
  fIIDs[IID] = static_cast<int>(fExtensions.size()) - 1;
}

void TZvApplicationContext::CheckNotRegistered(const TGUID& IID) {
  if (fParentInternals) fParentInternals->CheckNotRegistered(IID);
  TZvLock g(fLock);
  if (fIIDs.count(IID)) throw EApplicationContext(Format(SZvAppCtxInParent, {GuidText(IID)}));
}

void TZvApplicationContext::UnregisterExtension(const TGUID& IID, bool ADispose) {
  if (fDisposed) throw EApplicationContext(SZvAppCtxDisposed);
  IRef<IZvApplicationContextExtension> ext;
  {
    TZvLock g(fLock);
    auto it = fIIDs.find(IID);
    if (it == fIIDs.end()) return;
    size_t idx = static_cast<size_t>(it->second);
    fIIDs.erase(it);
    ext = fExtensions[idx];
    // The slot is emptied but not removed, because the map stores positions: taking out position 1
    // of three must leave the third at 2.
    fExtensions[idx] = nullptr;
    auto* internals = dynamic_cast<IZvApplicationContextExtensionInternals*>(ext.get());
    for (auto i = fInitOrder.begin(); i != fInitOrder.end(); ++i)
      if (i->get() == internals) {
        fInitOrder.erase(i);
        break;
      }
  }
  // Disposal runs outside the lock, with the local reference keeping the extension alive. An
  // exception from it reaches the caller, unlike in DisposeEntry.
  if (ADispose && ext)
    if (auto* d = dynamic_cast<IZvDisposable*>(ext.get())) d->Dispose();
}

IRef<IZvApplicationContext> TZvApplicationContext::CreateChildContext() {
  return IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(IRef<IZvApplicationContext>(this)));
}

void TZvApplicationContext::DisposeEntry(const IRef<IInterface>& AEntry) {
  // Slots emptied by UnregisterExtension are null.
  if (!AEntry) return;
  try {
    if (!dynamic_cast<IZvApplicationContextExtensionInternals*>(AEntry.get())) return;
    if (auto* d = dynamic_cast<IZvDisposable*>(AEntry.get())) d->Dispose();
  } catch (...) {
    // One failing extension must not keep the others from their disposal.
  }
}

void TZvApplicationContext::Dispose() {
  // Set before the lock is taken, so that waiting lookups give up and new registrations are
  // refused while the extensions end.
  fDisposed = true;
  std::vector<IRef<IZvApplicationContextExtensionInternals>> initOrder;
  std::vector<IRef<IZvApplicationContextExtension>> extensions;
  {
    TZvLock g(fLock);
    for (auto it = fInitOrder.rbegin(); it != fInitOrder.rend(); ++it) DisposeEntry(IRef<IInterface>(it->get()));
    // Cleared only after the initialized extensions have ended, so on this thread they can still
    // find one another while they do.
    fIIDs.clear();
    initOrder.swap(fInitOrder);
    // Reaches the extensions that were never initialized as well. Initialized ones get Dispose a
    // second time here, so their DoDispose must bear repetition.
    for (auto it = fExtensions.rbegin(); it != fExtensions.rend(); ++it) DisposeEntry(IRef<IInterface>(it->get()));
    extensions.swap(fExtensions);
  }
  // The references go outside the lock: an extension's destructor may look
  // things up again.
  initOrder.clear();
  extensions.clear();
  // The parent goes last: the destructors run just above can still find its extensions.
  fParentInternals = nullptr;
  fParent = nullptr;
}

// ---------------------------------------------------------------------------
// TZvApplicationContextExtension

HRESULT TZvApplicationContextExtension::QueryInterface(const TGUID& iid, void** obj) {
  if (AnswerAs<IZvApplicationContextExtension>(this, iid, obj) ||
      AnswerAs<IZvApplicationContextExtensionInternals>(this, iid, obj) || AnswerAs<IZvDisposable>(this, iid, obj))
    return S_OK;
  for (const TExposed& e : fExposed)
    if (e.IID == iid) {
      // Get hands over a counted reference, which is why it is released when the caller passed no
      // obj. Null means the interface is not available now.
      void* p = e.Get();
      if (!p) break;
      if (obj)
        *obj = p;
      else
        _Release();
      return S_OK;
    }
  if (obj) *obj = nullptr;
  return E_NOINTERFACE;
}

bool TZvApplicationContextExtension::Init(const IRef<IZvApplicationContext>& AAppContext) {
  if (GetInitialized()) return false;
  // A dependency cycle reaches this extension again before it is marked
  // initialized: that ends here instead of recursing without bound.
  if (fInitializing) throw ZvError(0, Format(SZvAppCtxCycle, {ClassName()}), esFatal);
  // Set before the checks, since CheckDependencies fetches the context through GetAppContext.
  fAppContext = AAppContext;
  fInitializing = true;
  {
    // Also runs when a step throws. The extension then stays uninitialized, and a later lookup
    // tries again.
    TZvScopeExit atEnd([&] { fInitializing = false; });
    CheckDependencies();
    DoInit();
  }
  fIntialized = true;
  return true;
}

void TZvApplicationContextExtension::CheckDependencies() {
  TStringList list;
  GetDependencies(list);
  IRef<IZvApplicationContext> ctx = GetAppContext();
  for (int i = 0; i < list.Count(); ++i) {
    TGUID g = ZRLGuid::ToGuid(list.Get(i));
    // With a null target the lookup initializes the dependency but hands out no reference.
    if (!ctx || !ctx->TryGetExtension(g, nullptr))
      throw EApplicationContextDependenceNotFound(Format(SZvAppCtxDependence, {GuidText(g)}));
  }
}

void TZvApplicationContextExtension::Dispose() {
  DoDispose();
  fAppContext = nullptr;
}

// ---------------------------------------------------------------------------
// Root context and style slot

IRef<IZvApplicationContext> AppContext() { return RootContext(); }

void CreateAppContext() {
  RootContext() = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(IRef<IZvApplicationContext>()));
}

void DisposeAppContext() {
  // The local reference keeps the root alive during its disposal, while AppContext still returns
  // it; the slot is emptied afterwards.
  IRef<IZvApplicationContext> root = RootContext();
  if (root)
    if (auto* d = dynamic_cast<IZvDisposable*>(root.get())) d->Dispose();
  RootContext() = nullptr;
}

void iAppContextInitialization() { CreateAppContext(); }
void iAppContextFinalization() { DisposeAppContext(); }

IRef<IZvStyle>& CurrentStyle() {
  static IRef<IZvStyle>* slot = new IRef<IZvStyle>();
  return *slot;
}

void iZRLStyleFinalization() { CurrentStyle() = nullptr; }
