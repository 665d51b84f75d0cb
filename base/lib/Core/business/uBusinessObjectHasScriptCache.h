// The script-hook cache of one business class: one byte per hook, 0 not
// known yet, 1 the hook exists, 2 it does not. The first question of a
// hook asks the business object (which asks its scripting engine) and
// stores the answer; later ones read the byte. Nothing is locked: two
// first questions at once may both ask and both store, each store the
// same answer, and the bytes are atomic so that is no data race.
#pragma once

#include <atomic>

#include "iBusinessObjectHasScriptCache.h"
#include "iScriptEngine.h"

class TZvBusinessObjectHasScriptCache : public TInterfacedObject, public virtual IZvBusinessObjectHasScriptCache {
 public:
  static IRef<IZvBusinessObjectHasScriptCache> New() {
    return IRef<IZvBusinessObjectHasScriptCache>(MakeObj<TZvBusinessObjectHasScriptCache>());
  }

#define ZV_OVERRIDE_HOOK_QUERY(slot, query, name) \
  bool query(const IRef<IZvBusinessObjectHasScript>& AObject) override { return Ask(slot, AObject); }
  ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_OVERRIDE_HOOK_QUERY)
#undef ZV_OVERRIDE_HOOK_QUERY

 private:
  bool Ask(int ASlot, const IRef<IZvBusinessObjectHasScript>& AObject);
  std::atomic<uint8_t> fHooks[ZvBusinessObjectScriptHookCount] = {};
};

// A business object's answer for its class's hook: the scripting engine's
// answer for a business-object script of the packed class GUID; false
// without an engine.
bool ZvBusinessObjectScriptHasHook(const IRef<IZvScriptingEngine>& AEngine, const UnicodeString& APackedClsid,
                                   const UnicodeString& AHookName);
