// The profiling area of code lists: a recorded packed class identifier whose
// class is found shows that class's name, even an empty one.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;

// The class caption of the code-list and data-set areas.
UnicodeString ZvProfilerFoundClassName(TZvClassDescriptor& ADesc, const UnicodeString& AClass);

// An area whose records name classes by packed identifier: the caption is the
// found class's name, else the recorded text.
class TZvProfilerFoundClassAreaFrame : public TZvProfilerAreaFrame {
 public:
  // The area of the table's row ACode.
  explicit TZvProfilerFoundClassAreaFrame(const char16_t* ACode);
  ~TZvProfilerFoundClassAreaFrame() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
};

ZV_PROFILER_AREA_FORM(TZvProfilerRollAreaForm);

class TZvProfilerAreaRoll : public TZvProfilerFoundClassAreaFrame {
 public:
  TZvProfilerAreaRoll();

 protected:
  TZvClassRef GetFormClass() override;
};
