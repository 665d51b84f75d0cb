// hbd-host: drives Olvar.hbd through its exports.
#include <dlfcn.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string module = argc > 2 && std::string(argv[1]) == "--module" ? argv[2] : "./Olvar.hbd";
  void* h = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    std::fprintf(stderr, "hbd-host: cannot load %s: %s\n", module.c_str(), dlerror());
    return 2;
  }
  std::printf("loaded %s\n", module.c_str());
  dlclose(h);
  return 0;
}
