/*
 * Runs a named hook of the system event script, if scripting is enabled and the script is
 * available.
 */
#include "uSysEventHook.h"

#include "iScriptEngine.h"
#include "iZRLGuids.h"
#include "iZvObjects.h"
#include "uError.h"
#include "uObjectHandles.h"
#include "uParams.h"

int64_t ZvObjectAsIntForScript(const TObject* AObject) { return TZvObjectHandles::HandleOf(AObject); }

void ZvRunSystemEventHook(const IRef<IZvContext>& AContext, const UnicodeString& AHookName, Variant& AParams) {
  ZRL_ASSERT(AContext);
  if (!CFxScripting::IsEnabled()) return;
  IRef<IZvCentralCache> central = AContext->GetCentralCache();
  IRef<IZvScriptingEngine> engine = central ? central->GetScriptEngine() : nullptr;
  IRef<IZvInstance> instance = Supports<IZvInstance>(AContext);
  const TObject* contextObject = instance ? instance->GetInstance() : nullptr;
  // The hook gets the context object's handle ahead of the caller's parameters: two parameters
  // become three.
  Variant params = CFxVariant::InsertIntoArray(AParams, Variant(ZvObjectAsIntForScript(contextObject)));
  const UnicodeString scriptID = ZRLGuid::Pack(ZvSystemEventScriptID);
  if (engine && engine->IsAvailableScript(skService, scriptID)) engine->Run(skService, scriptID, AHookName, params);
  // Takes the handle off again, also when no script ran, so the caller does not find it in
  // AParams.
  AParams = CFxVariant::DeleteFirstFromArray(params);
}
