// The operating-system project extension: switches raise tracking on and
// installs the exception-hook log as its notifier during run preparation,
// and undoes both when disposed.
#pragma once

#include "uProjectExtension.h"

class TZvWindowsProject : public TZvProjectExtension {
 protected:
  void DoDispose() override;
  void DoRunPreparation(const IRef<IZvProject>& AProject) override;
};
