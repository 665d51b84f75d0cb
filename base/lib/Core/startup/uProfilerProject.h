// The method profiler's project extension and the least of the profiler
// the start-up needs: a context extension without a backend profiler, a
// data store without content, and the start switch "ProfilingAutoStart".
#pragma once

#include "uAppContext.h"
#include "uProjectExtension.h"

struct IZvMethodData : public virtual IInterface {
  static constexpr TGUID IID{0xDC88263E, 0xC21D, 0x4A81, {0xA9, 0x5E, 0xA9, 0x94, 0xBD, 0xC3, 0xFF, 0x73}};
};

struct IZvProfiler : public virtual IInterface {
  static constexpr TGUID IID{0xC489E5B9, 0xEAE5, 0x40B1, {0xBF, 0x6B, 0x9A, 0xF7, 0x6C, 0xFF, 0x77, 0x9B}};
  virtual void EnterProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                         const IRef<IZvMethodData>& AData) = 0;
  virtual void ExitProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                        const IRef<IZvMethodData>& AData) = 0;
  // Callers skip their scopes while it answers false.
  virtual bool GetEnabled() { return true; }
};

// One profiler scope: entered when made, left when it goes (on a raise too).
// Nothing without a profiler. A profiler that fails to leave is written to
// the error log: the failure never leaves the destructor, where it would
// end the process while a raise unwinds.
class TZvProfilerScope {
 public:
  TZvProfilerScope(IRef<IZvProfiler> AProfiler, UnicodeString AClass, UnicodeString AMethod);
  ~TZvProfilerScope();
  TZvProfilerScope(const TZvProfilerScope&) = delete;
  TZvProfilerScope& operator=(const TZvProfilerScope&) = delete;
  // The profiler while it is enabled, else nil: for the callers that skip
  // their scopes while it is off.
  static IRef<IZvProfiler> IfEnabled(const IRef<IZvProfiler>& AProfiler) {
    return AProfiler && AProfiler->GetEnabled() ? AProfiler : nullptr;
  }

 private:
  IRef<IZvProfiler> fProfiler;
  UnicodeString fClass, fMethod;
};

struct IZvProfilerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xE242E6ED, 0xA734, 0x40A8, {0x86, 0x5A, 0xAF, 0xD2, 0xDE, 0xFF, 0x55, 0xAF}};
  // The profiler of the backend area; nil while none is configured.
  virtual IRef<IZvProfiler> GetBackendProfiler() = 0;
  // The profilers of the component and the action areas; nil while none is configured.
  virtual IRef<IZvProfiler> GetCPNTProfiler() = 0;
  virtual IRef<IZvProfiler> GetALAProfiler() = 0;
  virtual void StartProfiling() = 0;
  // The profilers of the object space and of the persist actions; nil
  // while none is configured.
  virtual IRef<IZvProfiler> GetPCHProfiler() { return nullptr; }
  virtual IRef<IZvProfiler> GetPSAProfiler() { return nullptr; }
  // The profiler of business objects; nil while none is configured.
  virtual IRef<IZvProfiler> GetBOProfiler() { return nullptr; }
  virtual bool GetProfiling() = 0;
};

class TZvProfilerACe : public TZvApplicationContextExtension, public virtual IZvProfilerACe {
 public:
  TZvProfilerACe() { Expose<IZvProfilerACe>(); }
  IRef<IZvProfiler> GetBackendProfiler() override { return nullptr; }
  IRef<IZvProfiler> GetCPNTProfiler() override { return nullptr; }
  IRef<IZvProfiler> GetALAProfiler() override { return nullptr; }
  void StartProfiling() override { fProfiling = true; }
  bool GetProfiling() override { return fProfiling; }

 private:
  std::atomic<bool> fProfiling{false};
};

// The store the profile is kept in; it holds nothing yet.
class TZvProfilerDataStore {
 public:
  void InitStore() { fInitialized = true; }
  void Dispose() { fInitialized = false; }
  bool Initialized() const { return fInitialized; }

 private:
  bool fInitialized = false;
};

class TZvProfilerProject : public TZvProjectExtension {
 public:
  ~TZvProfilerProject() override;

 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                               const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DoDispose() override;

 private:
  TZvProfilerDataStore* fDataStore = nullptr;
};
