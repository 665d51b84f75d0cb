// The profiling area of application-server calls: persist operations show
// the persist class ("PA." before it) and the action's name.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvPersistSQLClassDescriptor;
struct IZvSRVMethodDecoder;
class TZvSynEdit;

// The detail of an application-server call: the SQL command of the persist
// class that the server operation runs.
class TZvProfilerAppServerAreaForm : public TZvProfilerAreaForm {
 public:
  explicit TZvProfilerAppServerAreaForm(TComponent* AOwner);
  ~TZvProfilerAppServerAreaForm() override;

  void InitializeForm() override;
  TWinControl* GetFocusControl() override;

  TZvSynEdit* synText = nullptr;

 protected:
  void DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvSRVMethodDecoder> fMethodDecoder;
};

class TZvProfilerAreaAppServer : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaAppServer();
  ~TZvProfilerAreaAppServer() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvSRVMethodDecoder> fMethodDecoder;
};
