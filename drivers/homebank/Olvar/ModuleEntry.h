// Between the module entry and the exports.
#pragma once

#include "uDLLProject.h"

// The main block: hands the module's project to the library project.
void OlvarMainBlock(TDLLProc& ADllProc);
// True between a successful attach and the detach; the exports answer
// their failure result otherwise.
bool OlvarModuleReady();
