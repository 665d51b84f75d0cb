/*
 * Opens SDL2 and fills the function table on the first call, whichever thread makes it; later
 * calls get the same outcome, a failure included, without another try.
 */
#include "ZvSdl.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

struct TLoaded {
  TZvSdl Table;
  bool Ok = false;
  std::string Why;
};

TLoaded& Load() {
  static TLoaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // The library stays mapped once opened: its threads and atexit hooks
    // must not point into nothing.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib) {
      loaded.Why = "the desktop library libSDL2-2.0.so.0 is not installed";
      return;
    }
// The first name not found ends the whole load: the return leaves the lambda with Ok still false,
// so ZvSdl gives nullptr rather than a half-filled table.
#define ZV_SDL_RESOLVE(N)                                                    \
  loaded.Table.N = reinterpret_cast<decltype(&::N)>(dlsym(lib, #N));         \
  if (!loaded.Table.N) {                                                     \
    loaded.Why = "the desktop library lacks " #N;                            \
    return;                                                                  \
  }
    ZV_SDL_FUNCTIONS(ZV_SDL_RESOLVE)
#undef ZV_SDL_RESOLVE
    loaded.Ok = true;
  });
  return loaded;
}

}  // namespace

const TZvSdl* ZvSdl(const char** AWhy) {
  TLoaded& l = Load();
  // The text belongs to the static result, so the caller must not free it.
  if (AWhy) *AWhy = l.Ok ? "" : l.Why.c_str();
  return l.Ok ? &l.Table : nullptr;
}
