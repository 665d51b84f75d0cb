// The framework's own project extension: registers the framework's
// application-context extensions when the project asks for them.
#pragma once

#include "uProjectExtension.h"

class TZvZelvoProject : public TZvProjectExtension {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
};
