// What a replay calls on an output, the statistics output's accumulation
// side, one open call of a per-thread stack and the area's detail frame.
#pragma once

#include "iProfilerMethodStatistics.h"

class TComponent;
class TForm;

struct IZvProfilerOutputExport : public virtual IZvProfilerOutput {
  static constexpr TGUID IID{0x59730025, 0x8DB9, 0x4840, {0x89, 0x28, 0x8E, 0x1C, 0xCA, 0xD7, 0xCF, 0xFE}};
  virtual void EnterProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                         const IRef<IZvMethodData>& AMD) = 0;
  virtual void ExitProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                        const IRef<IZvMethodData>& AMD, uint32_t AMethodID) = 0;
  // The end of the replay.
  virtual void Finish() = 0;
};

struct IZvStackRecord : public virtual IInterface {
  static constexpr TGUID IID{0x1A3CBED5, 0x871E, 0x46DF, {0xB8, 0x51, 0x91, 0x24, 0x51, 0x6C, 0x29, 0x55}};
  virtual IRef<IZvProfilerMathodCallData> GetMethodCallData() = 0;
  virtual int64_t GetPerfCntr() = 0;
  virtual IRef<IZvMethodData> GetMethodData() = 0;
};

struct IZvProfilerOutputExportStatistics : public virtual IZvProfilerOutputExport {
  static constexpr TGUID IID{0x55524A40, 0x75B8, 0x4F8F, {0x95, 0x07, 0x85, 0x35, 0xE1, 0xCB, 0x0A, 0x8F}};
  virtual void RegisterCall(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy) = 0;
  virtual void AddCall(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy,
                       const IRef<IZvStackRecord>& ACaller, int64_t ATime, const IRef<IZvMethodData>& AEnterMD,
                       const IRef<IZvMethodData>& AExitMD) = 0;
  virtual void AddStatistics(const IRef<IZvMethodStatistics>& AStatistics, TZvOutputGroupBy AGroupBy) = 0;
  virtual IRef<IZvMethodStatistics> NewMethodStatistics(const IRef<IZvProfilerMathodCallData>& ACallData,
                                                        TZvOutputGroupBy AGroupBy) = 0;
};

struct IZvProfilerAreaFrame : public virtual IInterface {
  static constexpr TGUID IID{0x3015C73B, 0x2C28, 0x4F9A, {0x82, 0x61, 0x6A, 0xE9, 0x42, 0x50, 0x0D, 0xED}};
  // A new detail form of the area, owned (and freed) by AOwner.
  virtual TForm* CreateForm(TComponent* AOwner) = 0;
};
