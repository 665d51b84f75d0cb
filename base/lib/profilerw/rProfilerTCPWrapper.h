// The profiling area of TCP messages: the class caption is the name of the
// class or persist class the message was for, the method caption the call
// with its command's name.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;
class TZvPersistSQLClassDescriptor;
struct IZvTCPMethodDecoder;

ZV_PROFILER_AREA_FORM(TZvProfilerTCPAreaForm);

class TZvProfilerAreaTCP : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaTCP();
  ~TZvProfilerAreaTCP() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TColor DoGetColor() override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
  std::unique_ptr<TZvPersistSQLClassDescriptor> fPersistClassDesc;
  IRef<IZvTCPMethodDecoder> fMethodDecoder;
};
