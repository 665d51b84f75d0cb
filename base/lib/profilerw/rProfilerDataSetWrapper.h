// The profiling area of data sets: a recorded packed class identifier whose
// class is found shows that class's name, even an empty one.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;

ZV_PROFILER_AREA_FORM(TZvProfilerDataSetWrapperForm);

class TZvProfilerAreaDataSet : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaDataSet();
  ~TZvProfilerAreaDataSet() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TColor DoGetColor() override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
};
