// What the script tooling asks of any object that publishes script hooks:
// the registration of its hooks, with their parameter heads and help
// texts, into a hook catalogue.
#pragma once

#include "Interfaces.h"

class TZvScriptHooks;

struct IZvScriptHooksHolder : public virtual IInterface {
  static constexpr TGUID IID{0xE040F0F7, 0x060D, 0x487B, {0x9F, 0xDC, 0x6B, 0xD6, 0x69, 0xEF, 0xBD, 0x47}};
  virtual void RegisterScriptHooks(TZvScriptHooks* AScriptHooks) = 0;
};
