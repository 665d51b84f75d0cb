// System events: points where the framework lets the system-event service
// script inspect and change the values it is about to use. One script
// serves every event; the hook name selects its routine.
#pragma once

#include "iZelvo.h"
#include "Variants.h"

// The system-event script: a service script under this GUID's packed form.
inline constexpr TGUID ZvSystemEventScriptID{0x8B2397C0, 0xC192, 0x4934, {0xB8, 0xEC, 0xFE, 0xD1, 0xCF, 0x7A, 0xAB, 0xF4}};

// Raises the event AHookName. With scripting on, the script's routine gets
// the context (as a handle) in front of AParams' elements; on return AParams
// holds the caller's elements as the script left them. With scripting off
// AParams is not touched. Failures of the engine or the script reach the
// caller.
void ZvRunSystemEventHook(const IRef<IZvContext>& AContext, const UnicodeString& AHookName, Variant& AParams);

// The integer a script takes for an object: its handle in the one table of
// object handles (0 for nil), which the framework resolves back.
int64_t ZvObjectAsIntForScript(const TObject* AObject);
