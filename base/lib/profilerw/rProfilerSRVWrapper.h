// The profiling area of application-server calls: persist operations show
// the persist class ("PA." before it) and the action's name.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvPersistSQLClassDescriptor;
struct IZvSRVMethodDecoder;

ZV_PROFILER_AREA_FORM(TZvProfilerAppServerAreaForm);

class TZvProfilerAreaAppServer : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaAppServer();
  ~TZvProfilerAreaAppServer() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TColor DoGetColor() override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvSRVMethodDecoder> fMethodDecoder;
};
