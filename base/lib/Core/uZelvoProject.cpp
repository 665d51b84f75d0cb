/*
 * Joins application-context registration by passing the call on to TZvProjectExtension, adding
 * nothing of its own.
 */
#include "uZelvoProject.h"

void TZvZelvoProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                            const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvProjectExtension::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
}
