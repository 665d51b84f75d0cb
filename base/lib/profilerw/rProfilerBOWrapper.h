// The profiling area of business objects: the class caption is the name of
// the class the recorded packed identifier stands for.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;

ZV_PROFILER_AREA_FORM(TZvProfilerBOAreaForm);

class TZvProfilerAreaBO : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaBO();
  ~TZvProfilerAreaBO() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
};
