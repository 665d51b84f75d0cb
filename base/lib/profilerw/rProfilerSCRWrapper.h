// The profiling area of scripts: the method text "first?second?kind" shows
// as "first.second" with the kind of script named.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;
class TZvRegEx;

ZV_PROFILER_AREA_FORM(TZvProfilerSCRAreaForm);

class TZvProfilerAreaSCR : public TZvProfilerAreaFrame {
 public:
  static constexpr const char16_t* kMethodPattern = u"(\\S+)\\?(\\S*)\\?(-?\\d+)";
  TZvProfilerAreaSCR();
  ~TZvProfilerAreaSCR() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fClassDesc;
  std::unique_ptr<TZvRegEx> fRegEx;
};
