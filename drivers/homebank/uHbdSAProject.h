// The module's project: its name, its application object and its five
// project extensions, in the order every phase reaches them.
#pragma once

#include "uDLLProject.h"

class TZvHbdSAProject : public TZvDLLProject {
 protected:
  UnicodeString GetProjectName() override { return u"SA HBD Driver"; }
  IRef<IZvApplication> CreateApplication() override;
  void RegisterProjectExtensions(const IRef<IZvProjectExtensionsInternals>& AExtensions) override;
  void DoProcessDetach() override;
};
