#include "uDllHooks.h"

#include <dlfcn.h>

#include "iGenericsCollectionsFactory.h"
#include "uLogs.h"

namespace {
IRef<IZvStrings<uintptr_t>> gHookLibraries;
}

IRef<IZvStrings<uintptr_t>> HookLibraries() { return gHookLibraries; }

void CFxDllHooks::FreeHookLibraries() {
  if (!gHookLibraries) return;
  for (int i = 0; i < gHookLibraries->GetCount(); ++i) {
    const uintptr_t handle = gHookLibraries->GetDataValue(i);
    if (handle == 0) continue;
    const int answer = dlclose(reinterpret_cast<void*>(handle));
    CFxLog::Log(ZvLogByName(u"SiteOperation"), llDebug, u"dlclose %s: %d", {gHookLibraries->GetString(i), answer});
  }
  gHookLibraries->Clear();
}

void uDllHooksInitialization() { gHookLibraries = CFxCollectionsFactory<uintptr_t>::NewStrings(); }

void uDllHooksFinalization() { gHookLibraries = nullptr; }
