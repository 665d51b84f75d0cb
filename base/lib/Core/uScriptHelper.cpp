#include "uScriptHelper.h"

#include "iScriptingContext.h"
#include "iZelvoClientACe.h"

namespace {

// "ScriptingStackCount" of section Client; no client configuration is the
// interface-cast error, and the thread gets no context.
int32_t ConfiguredScriptingStackCount() {
  auto client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  if (!client) throw EInvalidCast(u"Interface not supported");
  return client->ScriptingStackCount();
}

}  // namespace

void uScriptHelper_Initialize() { SetScriptingStackCountSource(&ConfiguredScriptingStackCount); }
void uScriptHelper_Finalize() { SetScriptingStackCountSource(nullptr); }
