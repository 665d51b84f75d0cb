// The application context and the base class of its extensions.
//
// An extension's service interface derives (virtually) from
// IZvApplicationContextExtension; the extension class derives from
// TZvApplicationContextExtension and the service interface, and calls
// Expose<IService>() in its constructor so that lookups answer it.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "iAppContext.h"
#include "iZRLStyle.h"
#include "ThreadSafety.h"

class TStrings;

class TZvApplicationContext : public TInterfacedObject,
                              public virtual IZvStyle,
                              public virtual IZvDisposable,
                              public virtual IZvApplicationContextInternals,
                              public virtual IZvApplicationContext {
 public:
  explicit TZvApplicationContext(const IRef<IZvApplicationContext>& AParent);
  ~TZvApplicationContext() override;

  // The context's own interfaces first, then the extension lookup.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void GetExtension(const TGUID& IID, void** Obj) override;
  bool TryGetExtension(const TGUID& IID, void** Obj) override;
  HRESULT QueryExtension(const TGUID& IID, void** Obj) override;

  void RegisterExtension(const TGUID& IID, const IRef<IZvApplicationContextExtension>& AExtension) override;
  void UnregisterExtension(const TGUID& IID, bool ADispose) override;
  IRef<IZvApplicationContext> CreateChildContext() override;
  void CheckNotRegistered(const TGUID& IID) override;

  // Initialized extensions in reverse order of initialization, then every
  // registered one in reverse order of registration; failures swallowed.
  void Dispose() override;

 private:
  static void DisposeEntry(const IRef<IInterface>& AEntry);
  // Takes fLock for a lookup; false, without it, once another thread is
  // disposing the context.
  bool LockForLookup() ZV_TRY_ACQUIRE(true, fLock);
  // Guards fExtensions, fIIDs and fInitOrder, and every extension's initialization: any thread may look an extension
  // up (and so initialize it) while another registers or disposes. Recursive: an extension's initialization looks
  // up other extensions.
  TZvRecursiveMutex fLock;
  std::vector<IRef<IZvApplicationContextExtension>> fExtensions ZV_GUARDED_BY(fLock);
  std::map<TGUID, int> fIIDs ZV_GUARDED_BY(fLock);
  IRef<IZvApplicationContext> fParent;
  IRef<IZvApplicationContextInternals> fParentInternals;
  std::vector<IRef<IZvApplicationContextExtensionInternals>> fInitOrder ZV_GUARDED_BY(fLock);
  // Read by registrations on any thread without the lock, set once by Dispose.
  std::atomic<bool> fDisposed{false};
};

class TZvApplicationContextExtension : public TInterfacedObject,
                                       public virtual IZvDisposable,
                                       public virtual IZvApplicationContextExtensionInternals,
                                       public virtual IZvApplicationContextExtension {
 public:
  TZvApplicationContextExtension() = default;

  // Answers the base interfaces and every interface made known by Expose.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  bool GetInitialized() override { return fIntialized; }
  bool Init(const IRef<IZvApplicationContext>& AAppContext) override;
  void Dispose() override;
  void Lock() override { fLock.lock(); }
  void Unlock() override { fLock.unlock(); }

 protected:
  virtual void DoInit() {}
  virtual void DoDispose() {}
  // Braced GUID texts of the extensions needed before DoInit.
  virtual void GetDependencies(TStrings& AList) {}
  IRef<IZvApplicationContext> GetAppContext() const { return fAppContext; }
  void CheckDependencies();
  // A service interface this extension answers in QueryInterface.
  template <class I>
  void Expose(const TGUID& AIID = I::IID) {
    fExposed.push_back({AIID, [this]() -> void* {
                          I* p = dynamic_cast<I*>(this);
                          if (p) p->_AddRef();
                          return p;
                        }});
  }

 private:
  struct TExposed {
    TGUID IID;
    std::function<void*()> Get;
  };
  // Set by Init, which the context calls under its own lock: the first look-up on any thread initializes the
  // extension once.
  bool fIntialized = false;
  bool fInitializing = false;
  IRef<IZvApplicationContext> fAppContext;
  // The extension's own lock for its state, taken through Lock and Unlock (the subclasses' scope objects);
  // recursive, as a locked extension may look itself up again.
  std::recursive_mutex fLock;
  std::vector<TExposed> fExposed;
};
