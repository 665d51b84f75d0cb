// The profiler's shared declarations: the area profiler every layer holds,
// the recorder behind it, method data, outputs, the versioned stream form
// and the profiler's exceptions. Byte layouts: docs/contracts/profiler.md.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "SysUtils.h"

class TStream;

// The version byte that heads every streamed profiler record.
using TZvProfilerDataVersion = uint8_t;

// Which parts of a call make up its key in statistics; the thread is
// always part of it.
enum TZvOutputGroupBy : uint8_t { ogbAreaClassMethod = 0, ogbAreaMethod = 1, ogbArea = 2 };

ZRL_DECLARE_EXCEPTION(EProfiler, Exception);
ZRL_DECLARE_EXCEPTION(EProfilerDataVersion, EProfiler);

inline constexpr const char16_t* SProfilerDataInconsistent = u"Data nejsou konzistentní.";

class CFxProfilerFunc {
 public:
  CFxProfilerFunc() = delete;
  // Returns when AReadDataVersion is 1 .. ACurrentDataVersion, else raises
  // EProfilerDataVersion "Data nejsou konzistentní.".
  static void CheckDataVersion(TZvProfilerDataVersion AReadDataVersion, TZvProfilerDataVersion ACurrentDataVersion);
};

// Marks the object that owns area profilers (the profiler extension).
struct IZvProfilerOwner : public virtual IInterface {
  static constexpr TGUID IID{0x2025BC01, 0x3782, 0x4372, {0xA9, 0x11, 0x32, 0xCD, 0x4D, 0x71, 0xD4, 0xD1}};
};

// Named parameter values recorded with one enter or exit.
struct IZvMethodData : public virtual IInterface {
  static constexpr TGUID IID{0xDC88263E, 0xC21D, 0x4A81, {0xA9, 0x5E, 0xA9, 0x94, 0xBD, 0xC3, 0xFF, 0x73}};
  // All pairs, one "name=value" line each.
  virtual UnicodeString GetText() = 0;
  virtual int32_t GetCount() = 0;
  virtual UnicodeString GetName(int32_t Index) = 0;
  virtual UnicodeString GetValue(int32_t Index) = 0;
};

// How many reports could be recorded anywhere in the process: the starts of
// every profiler extension not yet stopped, and every area profiler whose
// owner keeps no count of its own (such an owner decides each report
// itself). While it is 0, the normal state of a running system, the usual
// pair returns in the caller's own code on one load of this counter,
// without a call through the profiler's object.
inline std::atomic<int32_t> gZvProfilersMayRecord{0};

// The area profiler every layer calls. The number overloads record the
// method as its decimal text; the defaults let small test doubles
// implement only the text forms.
struct IZvProfiler : public virtual IInterface {
  static constexpr TGUID IID{0xC489E5B9, 0xEAE5, 0x40B1, {0xBF, 0x6B, 0x9A, 0xF7, 0x6C, 0xFF, 0x77, 0x9B}};
  // Every profiler counts as one that may record, so that a double or an
  // outside profiler is always called; one that never records, or whose
  // owner counts for it, takes itself out (`KeepsOwnCount`).
  IZvProfiler() { gZvProfilersMayRecord.fetch_add(1, std::memory_order_acq_rel); }
  IZvProfiler(const IZvProfiler&) : IZvProfiler() {}
  IZvProfiler& operator=(const IZvProfiler&) { return *this; }
  ~IZvProfiler() override { gZvProfilersMayRecord.fetch_sub(1, std::memory_order_acq_rel); }
  virtual void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod,
                         const IRef<IZvMethodData>& AMD) = 0;
  virtual void EnterProc(const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD) {
    EnterProc(AClass, IntToStr(AMethod), AMD);
  }
  virtual void ExitProc(const UnicodeString& AClass, const UnicodeString& AMethod,
                        const IRef<IZvMethodData>& AMD) = 0;
  virtual void ExitProc(const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD) {
    ExitProc(AClass, IntToStr(AMethod), AMD);
  }
  // The usual call names no values: it passes one shared nil, so that the
  // call builds and drops no reference of its own, and it is not made at all
  // while nothing anywhere may record (the pair of a stopped profiler is a
  // load and a test in the caller).
  void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod, std::nullptr_t) {
    if (MayRecord()) EnterProc(AClass, AMethod, fNoMethodData);
  }
  void EnterProc(const UnicodeString& AClass, int32_t AMethod, std::nullptr_t) {
    if (MayRecord()) EnterProc(AClass, AMethod, fNoMethodData);
  }
  void ExitProc(const UnicodeString& AClass, const UnicodeString& AMethod, std::nullptr_t) {
    if (MayRecord()) ExitProc(AClass, AMethod, fNoMethodData);
  }
  void ExitProc(const UnicodeString& AClass, int32_t AMethod, std::nullptr_t) {
    if (MayRecord()) ExitProc(AClass, AMethod, fNoMethodData);
  }
  static bool MayRecord() { return gZvProfilersMayRecord.load(std::memory_order_acquire) > 0; }
  // Whether profiling is running; callers may skip their scopes while not.
  virtual bool GetEnabled() { return true; }
  virtual UnicodeString GetArea() { return {}; }
  // Each name paired with the value at its position; nil without names.
  virtual IRef<IZvMethodData> NewMethodData(const std::vector<UnicodeString>& ANames,
                                            const std::vector<TVarRec>& AParams) {
    return nullptr;
  }
  virtual IRef<IZvProfilerOwner> GetOwner() { return nullptr; }

 protected:
  // For the constructor of a profiler that never records, or whose owner's
  // count is part of the counter; `CountsAgain` for its destructor.
  static void KeepsOwnCount() { gZvProfilersMayRecord.fetch_sub(1, std::memory_order_acq_rel); }
  static void CountsAgain() { gZvProfilersMayRecord.fetch_add(1, std::memory_order_acq_rel); }

 private:
  // Set at load, before any code runs: reading it checks no guard.
  static constinit inline const IRef<IZvMethodData> fNoMethodData{};
};

// Gives an object the profiler it reports to, with the packed class
// identifier it reports under.
struct IZvProfilerInjection2 : public virtual IInterface {
  static constexpr TGUID IID{0xAD1D6279, 0xEBD6, 0x4E1D, {0x80, 0x43, 0x9C, 0x69, 0x42, 0x2C, 0x68, 0xE0}};
  virtual void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) = 0;
};

struct IZvProfilerProperty : public virtual IInterface {
  static constexpr TGUID IID{0x7603B6F6, 0x9026, 0x458D, {0xB7, 0x4E, 0xD8, 0x95, 0xF7, 0x41, 0x2C, 0x40}};
  virtual IRef<IZvProfiler> GetProfiler() = 0;
  virtual void SetProfiler(const IRef<IZvProfiler>& AValue) = 0;
};

// The recorder.
struct IZvProfilerDataStore : public virtual IInterface {
  static constexpr TGUID IID{0x151BD8DB, 0x9B1B, 0x4E15, {0xA5, 0x97, 0x41, 0xF5, 0x46, 0x5C, 0xAB, 0x45}};
  virtual void EnterProc(uint32_t AMethodID, uint32_t AThreadID, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) = 0;
  virtual void ExitProc(uint32_t AMethodID, uint32_t AThreadID, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) = 0;
  // The ID of the scope on that thread, registered on first sight.
  virtual uint32_t GetMethodID(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                               uint32_t AThreadID) = 0;
};

struct IZvProfilerDataStoreInternals : public virtual IInterface {
  static constexpr TGUID IID{0x34F0B7BE, 0x33B7, 0x4E14, {0xBB, 0x29, 0x8F, 0x1E, 0x3F, 0xFB, 0x8C, 0x56}};
  virtual void Init() = 0;
  virtual void PrepareStream() = 0;
  virtual void Clear() = 0;
};

struct IZvProfilerOutput : public virtual IInterface {
  static constexpr TGUID IID{0x77F3C1FD, 0x7E08, 0x432A, {0xA7, 0xFC, 0x85, 0x14, 0xB2, 0x14, 0xA9, 0x91}};
  // The counter frequency; must be positive.
  virtual void Init(int64_t APerformanceFrequency) = 0;
  virtual int64_t GetPerformanceFrequency() = 0;
};

struct IZvExportStatistics : public virtual IInterface {
  static constexpr TGUID IID{0xC80E01A0, 0xE4EE, 0x4A2D, {0xAE, 0x90, 0x59, 0xFC, 0xDE, 0x4E, 0xCF, 0xA4}};
  virtual void ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy AGroupBy) = 0;
};

// The versioned binary form of a profiler object.
struct IZvProfilerStream : public virtual IInterface {
  static constexpr TGUID IID{0x8AC5D86A, 0x6C1D, 0x4F02, {0xB6, 0x09, 0x2B, 0xC4, 0xD1, 0x2C, 0x96, 0xF8}};
  virtual void SaveToStream(TStream& AStream) = 0;
  virtual void LoadFromStream(TStream& AStream) = 0;
};

// A text a profiler scope records: one the caller holds (a literal, a
// member), viewed, or a call that makes it (a class name, a packed
// identifier).
template <class T>
concept CZvProfilerText = std::is_convertible_v<T, StringView> || std::is_invocable_r_v<UnicodeString, T>;

// One profiler scope: entered when made, left when it goes (on a raise too).
// Nothing without a profiler. While nothing anywhere may record (the normal
// state of a running system) the scope is a load and a test: its texts are
// copied, and a text given as a call is made, only when the enter is
// reported, so a stopped profiler's scope allocates nothing; a scope whose
// enter was not reported reports no exit either. A profiler that fails to
// leave is written to the error log: the failure never leaves the
// destructor, where it would end the process while a raise unwinds.
class TZvProfilerScope {
 public:
  template <class C, class M>
    requires(CZvProfilerText<C> && CZvProfilerText<M>)
  TZvProfilerScope(const IRef<IZvProfiler>& AProfiler, C&& AClass, M&& AMethod) {
    if (AProfiler && IZvProfiler::MayRecord())
      Enter(AProfiler, Text(std::forward<C>(AClass)), Text(std::forward<M>(AMethod)));
  }
  ~TZvProfilerScope() {
    if (fProfiler) Leave();
  }
  TZvProfilerScope(const TZvProfilerScope&) = delete;
  TZvProfilerScope& operator=(const TZvProfilerScope&) = delete;
  // The profiler while it is enabled, else nil: for the callers that skip
  // their scopes while it is off.
  static IRef<IZvProfiler> IfEnabled(const IRef<IZvProfiler>& AProfiler) {
    return AProfiler && IZvProfiler::MayRecord() && AProfiler->GetEnabled() ? AProfiler : nullptr;
  }

 private:
  template <class T>
  static UnicodeString Text(T&& AText) {
    if constexpr (std::is_convertible_v<T, StringView>)
      return UnicodeString(StringView(std::forward<T>(AText)));
    else
      return std::forward<T>(AText)();
  }
  void Enter(const IRef<IZvProfiler>& AProfiler, UnicodeString AClass, UnicodeString AMethod);
  void Leave() noexcept;

  IRef<IZvProfiler> fProfiler;
  UnicodeString fClass, fMethod;
};
