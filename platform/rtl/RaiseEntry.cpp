// The throw entry of this code, in front of the C++ runtime's one (see
// RaiseTracking.h). Kept alone in its unit: the compiler declares the entry
// itself, with untyped pointers, once a unit holds a throw expression;
// this declaration must come before any header that throws.
// Hidden, so only throws compiled into this program or module come here.
extern "C" __attribute__((visibility("hidden"), noreturn)) void __cxa_throw(void* AObject, void* AType,
                                                                           void (*ADestructor)(void*));

#include <dlfcn.h>

#include <cstdlib>
#include <typeinfo>

#include "RaiseTracking.h"

namespace {

using TThrowEntry = void (*)(void*, void*, void (*)(void*));

TThrowEntry RuntimeThrow() {
  static TThrowEntry entry = reinterpret_cast<TThrowEntry>(::dlsym(RTLD_NEXT, "__cxa_throw"));
  return entry;
}

}  // namespace

extern "C" void __cxa_throw(void* AObject, void* AType, void (*ADestructor)(void*)) {
  if (ZvRaiseTracking::Active()) {
    void* adjusted = AObject;
    if (typeid(Exception).__do_catch(static_cast<const std::type_info*>(AType), &adjusted, 1))
      ZvRaiseTracking::Raised(*static_cast<const Exception*>(adjusted));
  }
  TThrowEntry entry = RuntimeThrow();
  if (!entry) std::abort();
  entry(AObject, AType, ADestructor);
  __builtin_unreachable();
}
