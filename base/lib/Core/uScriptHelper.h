// Script support of the object model: hands the runtime library's
// scripting context its depth limit from the client configuration.
#pragma once

void uScriptHelper_Initialize();
void uScriptHelper_Finalize();
