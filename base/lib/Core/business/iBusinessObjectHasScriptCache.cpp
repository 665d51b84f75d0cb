/*
 * Expands the hook list twice, into a switch from slot number to query and into the table of hook
 * names.
 */
#include "iBusinessObjectHasScriptCache.h"

bool ZvHasScriptHook(IZvBusinessObjectHasScriptCache& ACache, int ASlot,
                     const IRef<IZvBusinessObjectHasScript>& AObject) {
  switch (ASlot) {
#define ZV_HOOK_QUERY(slot, query, name) \
  case slot:                             \
    return ACache.query(AObject);
    ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_HOOK_QUERY)
#undef ZV_HOOK_QUERY
  }
  ZRL_ASSERT(false);
  return false;
}

// Names land by their position in the list, not by the slot argument, so the list has to stay in
// slot order.
#define ZV_HOOK_NAME(slot, query, name) name,
const char16_t* const ZvScriptHookNames[ZvBusinessObjectScriptHookCount] = {
    ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_HOOK_NAME)};
#undef ZV_HOOK_NAME
