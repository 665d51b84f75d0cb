// The profiling area of data sets: a recorded packed class identifier whose
// class is found shows that class's name, even an empty one.
#pragma once

#include "rProfilerRollWrapper.h"

ZV_PROFILER_AREA_FORM(TZvProfilerDataSetWrapperForm);

class TZvProfilerAreaDataSet : public TZvProfilerFoundClassAreaFrame {
 public:
  TZvProfilerAreaDataSet();

 protected:
  TZvClassRef GetFormClass() override;
};
