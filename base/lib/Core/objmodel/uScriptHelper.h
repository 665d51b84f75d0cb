// Script support of the object model: the catalogue of script hook points
// that business objects and site forms offer to script writers, and the
// scripting context's depth limit from the client configuration.
#pragma once

#include <memory>

#include "StringList.h"

class TZvHookData : public TObject {
 public:
  UnicodeString Name;
  UnicodeString Params;
  UnicodeString Description;
  UnicodeString Example;
};

// Hooks by name (sorted, letter case ignored); owns its records.
class TZvScriptHooks {
 public:
  TZvScriptHooks();
  ~TZvScriptHooks();
  TZvScriptHooks(const TZvScriptHooks&) = delete;
  TZvScriptHooks& operator=(const TZvScriptHooks&) = delete;

  // A name already registered keeps its first registration.
  void RegisterHook(const UnicodeString& AName, const UnicodeString& AParams, const UnicodeString& ADescription,
                    const UnicodeString& AnExample);
  void UnRegisterHook(const UnicodeString& AName);
  // The index must lie within the catalogue (an assertion otherwise).
  void UnRegisterHook(int32_t AIndex);
  void Clear();
  int32_t GetHookCount() const;
  TZvHookData* GetHook(int32_t AIndex) const;
  // Nil for a name not registered.
  TZvHookData* GetHookByName(const UnicodeString& AName) const;

 private:
  std::unique_ptr<TStringList> fHooks;
};

void uScriptHelper_Initialize();
void uScriptHelper_Finalize();
