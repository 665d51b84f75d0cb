/*
 * Keeps a sorted catalogue of script hooks, each name paired with a heap record, and connects two
 * scripting settings to the client configuration. The getters lend out pointers to the records,
 * which die when the hook is unregistered or the catalogue is cleared. uScriptHelper_Initialize
 * installs the two configuration readers and uScriptHelper_Finalize withdraws them; each read goes
 * through the application context current at that moment.
 */
#include "uScriptHelper.h"

#include "iScriptingContext.h"
#include "uClasses.h"
#include "uVariantARC.h"
#include "iZelvoClientACe.h"

namespace {

// "ScriptingStackCount" of section Client; no client configuration is the
// interface-cast error, and the thread gets no context.
int32_t ConfiguredScriptingStackCount() {
  auto client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  if (!client) throw EInvalidCast(u"Interface not supported");
  return client->ScriptingStackCount();
}

// "ScriptingARCELogCallstackWhenCreated" of section Client; no client
// configuration is the interface-cast error, and no value is made.
bool ConfiguredARCLogCallstack() {
  auto client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  if (!client) throw EInvalidCast(u"Interface not supported");
  return client->GetScriptingARCELogCallstackWhenCreated();
}

}  // namespace

TZvScriptHooks::TZvScriptHooks() : fHooks(ZvCreateTStringList()) { fHooks->SetSorted(true); }

TZvScriptHooks::~TZvScriptHooks() { Clear(); }

void TZvScriptHooks::RegisterHook(const UnicodeString& AName, const UnicodeString& AParams,
                                  const UnicodeString& ADescription, const UnicodeString& AnExample) {
  int i;
  if (fHooks->Find(AName, i)) return;
  // The unique_ptr frees the record if a copy or AddObject throws; ownership passes to the list
  // only once the entry is in.
  auto hook = std::make_unique<TZvHookData>();
  hook->Name = AName;
  hook->Params = AParams;
  hook->Description = ADescription;
  hook->Example = AnExample;
  fHooks->AddObject(AName, hook.get());
  hook.release();
}

void TZvScriptHooks::UnRegisterHook(const UnicodeString& AName) {
  int i;
  if (fHooks->Find(AName, i)) UnRegisterHook(i);
}

void TZvScriptHooks::UnRegisterHook(int32_t AIndex) {
  ZRL_ASSERT(AIndex >= 0 && AIndex < fHooks->Count());
  // Takes the record over first, so that it is freed at the end of the scope, after Delete has
  // dropped the entry pointing to it.
  std::unique_ptr<TObject> hook(fHooks->Objects(AIndex));
  fHooks->Delete(AIndex);
}

// Works from the end: with 3 hooks it removes index 2, 1, then 0, and no remaining entry has to
// move.
void TZvScriptHooks::Clear() {
  while (fHooks->Count() > 0) UnRegisterHook(fHooks->Count() - 1);
}

int32_t TZvScriptHooks::GetHookCount() const { return fHooks->Count(); }

TZvHookData* TZvScriptHooks::GetHook(int32_t AIndex) const {
  ZRL_ASSERT(AIndex >= 0 && AIndex < fHooks->Count());
  return static_cast<TZvHookData*>(fHooks->Objects(AIndex));
}

TZvHookData* TZvScriptHooks::GetHookByName(const UnicodeString& AName) const {
  int i;
  return fHooks->Find(AName, i) ? static_cast<TZvHookData*>(fHooks->Objects(i)) : nullptr;
}

void uScriptHelper_Initialize() {
  SetScriptingStackCountSource(&ConfiguredScriptingStackCount);
  SetARCLogCallstackWhenCreatedSource(&ConfiguredARCLogCallstack);
}
void uScriptHelper_Finalize() {
  SetARCLogCallstackWhenCreatedSource(nullptr);
  SetScriptingStackCountSource(nullptr);
}
