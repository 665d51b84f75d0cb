/*
 * Binds TZvHbdSAProject to the framework's RunApp, keeping its header out of the module entry.
 */
#include "ModuleEntry.h"
#include "uHbdSAProject.h"

void OlvarMainBlock(TDLLProc& ADllProc) { TZvDLLProject::RunApp<TZvHbdSAProject>(ADllProc); }
