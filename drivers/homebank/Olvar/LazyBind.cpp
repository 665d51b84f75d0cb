// The late binding of the module's heavy libraries (painting, text layout,
// pictures, the network, zip files, SQLite; ICU, which only a call that
// compares or converts texts needs). A driver call of the host needs few or
// none of them, and mapping and relocating them was most of the module's
// load; the module calls each through a hidden function of the same name
// (written by cmake/lazy-bind.py), whose first call lands here: the library
// is opened, the function looked up and its slot set, so every later call
// jumps straight to it. Two threads binding at once store the same address.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
extern void* OlvarLazySlots[];
extern const unsigned OlvarLazyCount;
extern const unsigned OlvarLazyLibraryCount;
extern const unsigned short OlvarLazyLibraryOf[];
extern const char* const OlvarLazyNames[];
extern const char* const OlvarLazyLibraries[];
__attribute__((visibility("hidden"))) void* OlvarLazyBind(unsigned long AIndex);
}

namespace {
// More than any link of the module binds late; the script's table is checked
// against it at the first bind.
constexpr unsigned kMaxLibraries = 64;
std::atomic<void*> gHandles[kMaxLibraries];

[[noreturn]] void Fail(const char* AWhat, const char* AName) {
  // Nothing else can report it: the caller expects the library's function
  // and there is no way back to it without one.
  const char* err = dlerror();
  const char* parts[] = {"Olvar.hbd: ", AWhat, " ", AName, ": ", err ? err : "", "\n"};
  for (const char* p : parts) {
    [[maybe_unused]] const ssize_t n = ::write(2, p, std::strlen(p));
  }
  std::abort();
}

void* Library(unsigned ALib) {
  void* h = gHandles[ALib].load(std::memory_order_acquire);
  if (h) return h;
  h = dlopen(OlvarLazyLibraries[ALib], RTLD_NOW | RTLD_LOCAL);
  if (!h) Fail("cannot load", OlvarLazyLibraries[ALib]);
  gHandles[ALib].store(h, std::memory_order_release);
  return h;
}
}  // namespace

void* OlvarLazyBind(unsigned long AIndex) {
  if (AIndex >= OlvarLazyCount || OlvarLazyLibraryCount > kMaxLibraries) Fail("bad late binding", "");
  void* f = dlsym(Library(OlvarLazyLibraryOf[AIndex]), OlvarLazyNames[AIndex]);
  if (!f) Fail("cannot find", OlvarLazyNames[AIndex]);
  __atomic_store_n(&OlvarLazySlots[AIndex], f, __ATOMIC_RELEASE);
  return f;
}
