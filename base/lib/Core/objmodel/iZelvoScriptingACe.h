// Switches of the scripting environment.
#pragma once

#include "Interfaces.h"

// Three read-only switches on the plain base interface; an implementing object must itself add the
// extension interface before a context can register it.
struct IZvZelvoScriptingACe : public virtual IInterface {
  static constexpr TGUID IID{0x661979DB, 0xC38D, 0x4348, {0xA6, 0x17, 0x59, 0xDD, 0x28, 0xD3, 0x32, 0x7B}};
  virtual bool GetHideDeprecated() = 0;
  virtual bool GetHideMalfunction() = 0;
  virtual bool GetHideExperimental() = 0;
};
