// The profiling area of code lists: a recorded packed class identifier whose
// class is found shows that class's name, even an empty one.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;

ZV_PROFILER_AREA_FORM(TZvProfilerRollAreaForm);

class TZvProfilerAreaRoll : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaRoll();
  ~TZvProfilerAreaRoll() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TColor DoGetColor() override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
};

// The class caption of the code-list and data-set areas.
UnicodeString ZvProfilerFoundClassName(TZvClassDescriptor& ADesc, const UnicodeString& AClass);
