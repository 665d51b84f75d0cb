// The profiler's context extension: the 29 area getters, the controller
// behind every area profiler, the handler the profiling window drives, the
// profiling areas and the one table of area codes.
#pragma once

#include <atomic>

#include "iAppContext.h"
#include "iProfilerMethodCallData.h"

// The colour type of the drawing vocabulary (Graphics.h), without its names.
using TColor = int32_t;

// One profiling area: its code, full name, texts and colours.
struct IZvProfilerArea : public virtual IInterface {
  static constexpr TGUID IID{0x6C3B555E, 0x82C0, 0x4DF4, {0x82, 0xFE, 0xE3, 0x7F, 0x80, 0x48, 0xC8, 0xB2}};
  virtual UnicodeString GetArea() = 0;
  virtual UnicodeString DecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) = 0;
  virtual UnicodeString DecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) = 0;
  virtual UnicodeString GetFullAreaName() = 0;
  // One-time preparation before first use.
  virtual void Initialize() = 0;
  virtual TColor GetFontColor() = 0;
  virtual TColor GetColor() = 0;
};

struct IZvProfilerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xE242E6ED, 0xA734, 0x40A8, {0x86, 0x5A, 0xAF, 0xD2, 0xDE, 0xFF, 0x55, 0xAF}};
  virtual IRef<IZvProfiler> GetBOProfiler() = 0;
  virtual IRef<IZvProfiler> GetPSAProfiler() = 0;
  virtual IRef<IZvProfiler> GetSCRProfiler() = 0;
  virtual IRef<IZvProfiler> GetTCPProfiler() = 0;
  virtual IRef<IZvProfiler> GetRollProfiler() = 0;
  virtual IRef<IZvProfiler> GetPCHProfiler() = 0;
  virtual IRef<IZvProfiler> GetSRVProfiler() = 0;
  virtual IRef<IZvProfiler> GetALAProfiler() = 0;
  virtual IRef<IZvProfiler> GetSITEProfiler() = 0;
  virtual IRef<IZvProfiler> GetSGProfiler() = 0;
  virtual IRef<IZvProfiler> GetEProfiler() = 0;
  virtual IRef<IZvProfiler> GetUFProfiler() = 0;
  virtual IRef<IZvProfiler> GetStoreClosingProfiler() = 0;
  virtual IRef<IZvProfiler> GetRestoreConnectionProfiler() = 0;
  virtual IRef<IZvProfiler> GetUpdateConnectionProfiler() = 0;
  virtual IRef<IZvProfiler> GetFrameProfiler() = 0;
  virtual IRef<IZvProfiler> GetShellProfiler() = 0;
  virtual IRef<IZvProfiler> GetCRPProfiler() = 0;
  virtual IRef<IZvProfiler> GetSCMProfiler() = 0;
  virtual IRef<IZvProfiler> GetUserInteractionProfiler() = 0;
  virtual IRef<IZvProfiler> GetAutoServerTaskProfiler() = 0;
  virtual IRef<IZvProfiler> GetServiceManagerProfiler() = 0;
  virtual IRef<IZvProfiler> GetCPNTProfiler() = 0;
  virtual IRef<IZvProfiler> GetDataSetProfiler() = 0;
  virtual IRef<IZvProfiler> GetDataProtectionProfiler() = 0;
  virtual IRef<IZvProfiler> GetDynamicSQLProfiler() = 0;
  virtual IRef<IZvProfiler> GetCacheProfiler() = 0;
  virtual IRef<IZvProfiler> GetWebAPIProfiler() = 0;
  virtual IRef<IZvProfiler> GetBackendProfiler() = 0;
};

struct IZvProfilerACeController : public virtual IInterface {
  static constexpr TGUID IID{0xB29219B0, 0x09C8, 0x402B, {0x85, 0xD2, 0x80, 0xFC, 0x69, 0x04, 0x69, 0x0C}};
  virtual IRef<IZvProfilerDataStore> GetDataStore() = 0;
  virtual void SetDataStore(const IRef<IZvProfilerDataStore>& ADataStore) = 0;
  virtual bool GetEnabled() = 0;
  virtual void RegisterArea(const IRef<IZvProfilerArea>& AInstance) = 0;
  virtual IRef<IZvProfilerArea> FindArea(const UnicodeString& AArea) = 0;
  virtual int64_t GetFrequency() = 0;
  virtual void SetFrequency(int64_t AValue) = 0;
  virtual int64_t GetPerformanceCounter() = 0;
  // An APerfCntr of -1 reads the counter at the call.
  virtual void EnterProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                         const IRef<IZvMethodData>& AMD, int64_t APerfCntr) = 0;
  virtual void ExitProc(const UnicodeString& AArea, const UnicodeString& AClass, const UnicodeString& AMethod,
                        const IRef<IZvMethodData>& AMD, int64_t APerfCntr) = 0;
  // The count of running starts (recording while above 0), read by the area
  // profilers before each report so that a pair costs no call while
  // profiling is stopped; null where a controller keeps none (then every
  // report goes to EnterProc and ExitProc). It lives as long as the
  // controller.
  virtual const std::atomic<int32_t>* EnabledCount() { return nullptr; }
};

struct IZvProfilerInternals : public virtual IInterface {
  static constexpr TGUID IID{0xDF66BA30, 0xB98F, 0x47BF, {0xB4, 0x57, 0x27, 0xF8, 0xD0, 0x50, 0xB7, 0x81}};
  virtual IRef<IZvProfilerACeController> GetController() = 0;
};

// What the profiling window drives.
struct IZvProfilingHandler : public virtual IInterface {
  static constexpr TGUID IID{0x65FEFD73, 0x1671, 0x41C8, {0xA1, 0xAC, 0x23, 0xAB, 0xE0, 0x78, 0xAE, 0x0B}};
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void AddEnabledThread(uint32_t AThreadID) = 0;
  virtual void InitOutput(const IRef<IZvProfilerOutput>& AOutput) = 0;
  virtual bool GetEnabled() = 0;
  virtual void ShowForm() = 0;
};

// The profiler of area "E" for code without an application context at
// hand (the exception hooks): nil until a data store is set, refreshed by
// every SetDataStore, cleared when the extension is disposed.
IRef<IZvProfiler> ZvExceptionProfiler();
void ZvSetExceptionProfiler(const IRef<IZvProfiler>& AValue);

// The area codes, in registration order, with their getters. What the
// profiling window shows of an area (its caption, colour and detail form)
// stands in the window side's table of areas (iProfilerAreas.cpp); "STCL"
// has no row there, so the fallback area names it by its code.
struct TZvProfilerAreaInfo {
  const char16_t* Code;
  IRef<IZvProfiler> (IZvProfilerACe::*Getter)();
};
inline constexpr int kZvProfilerAreaCount = 29;
extern const TZvProfilerAreaInfo ZvProfilerAreas[kZvProfilerAreaCount];
