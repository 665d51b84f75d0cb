// The service registry: a map from a service name to a factory that creates
// the service as an interface. Units that want replaceable collaborators
// register their defaults under fixed names at start-up and create the
// services by name; a factory may be exchanged and all exchanges undone.
#pragma once

#include <functional>

#include "Interfaces.h"
#include "SysUtils.h"

// A factory without arguments returning a new service instance.
using TIOCFunc = std::function<IRef<IInterface>()>;

struct IZvSimpleIOC : public virtual IInterface {
  static constexpr TGUID IID{0x8B2DF6C4, 0xA307, 0x403F, {0xA3, 0xB2, 0x27, 0xE6, 0x62, 0xB9, 0x55, 0x1B}};
  virtual void RegisterType(const UnicodeString& AName, const TIOCFunc& AProc) = 0;
  virtual IRef<IInterface> New(const UnicodeString& AName) = 0;
  virtual void Exchange(const UnicodeString& AName, const TIOCFunc& AProc) = 0;
  virtual void RestoreAll() = 0;

  // The created service as the interface the caller expects (nil when it
  // does not answer it).
  template <class I>
  IRef<I> NewAs(const UnicodeString& AName) {
    return Supports<I>(New(AName));
  }
};

ZRL_DECLARE_EXCEPTION(ESimpleIOC, Exception);
ZRL_DECLARE_EXCEPTION(ESimpleIOC_EmptyTypeName, ESimpleIOC);
ZRL_DECLARE_EXCEPTION(ESimpleIOC_NilProc, ESimpleIOC);
ZRL_DECLARE_EXCEPTION(ESimpleIOC_AlreadyRegistered, ESimpleIOC);
ZRL_DECLARE_EXCEPTION(ESimpleIOC_HaveNotBeenRegistered, ESimpleIOC);
inline constexpr const char16_t* SSimpleIOCHaveNotBeenRegistered = u"Třída %s nebyla registrována!";
