/*
 * Steps from an interface to the object behind it, then narrows that to the framework's COM object
 * class.
 */
#include "iZvObjectsFunc.h"

TZvCOMObject* CFxCOMObjects::Interface2Instance(const IRef<IInterface>& AInterface) {
  if (!AInterface) return nullptr;
  IRef<IZvInstance> inst = ZvQueryInterface<IZvInstance>(AInterface);
  // A second way of asking, tried before giving up.
  if (!inst) inst = Supports<IZvInstance>(AInterface);
  if (!inst) throw EInvalidCast(u"Invalid class typecast");
  auto* obj = dynamic_cast<TZvCOMObject*>(inst->GetInstance());
  if (!obj) throw EInvalidCast(u"Invalid class typecast");
  return obj;
}
