// The profiling area of persist actions: the class caption is the persist
// class's name, the method caption the action's name with the operation.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvPersistSQLClassDescriptor;
struct IZvPSAMethodDecoder;

ZV_PROFILER_AREA_FORM(TZvProfilerPSAAreaForm);

class TZvProfilerAreaPSA : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaPSA();
  ~TZvProfilerAreaPSA() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TColor DoGetColor() override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvPSAMethodDecoder> fMethodDecoder;
};

// The name of the persist class's object or class action (empty for none).
UnicodeString ZvProfilerActionName(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode);
