#include "iBusinessObjectHasScriptCache.h"

#define ZV_HOOK_QUERY(slot, query, name) &IZvBusinessObjectHasScriptCache::query,
const TZvHasScriptQuery ZvHasScriptQueries[ZvBusinessObjectScriptHookCount] = {
    ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_HOOK_QUERY)};
#undef ZV_HOOK_QUERY

#define ZV_HOOK_NAME(slot, query, name) name,
const char16_t* const ZvScriptHookNames[ZvBusinessObjectScriptHookCount] = {
    ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_HOOK_NAME)};
#undef ZV_HOOK_NAME
