// The scripting switch, the helpers of script packages and the contract of
// a scripting engine. No engine is implemented in this module: the user's
// session context hands one out.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "iGenericsCollections.h"
#include "Variants.h"

enum TZvScriptKind : uint8_t { skLibrary, skBusinessObject, skSite, skRoll, skImportManager, skService, skShell };
// A set of script kinds: bit n stands for the kind of ordinal n.
using TZvScriptKinds = uint8_t;
constexpr TZvScriptKinds ZvScriptKinds(std::initializer_list<TZvScriptKind> AKinds) {
  TZvScriptKinds r = 0;
  for (TZvScriptKind k : AKinds) r = static_cast<TZvScriptKinds>(r | (1u << k));
  return r;
}
constexpr bool ZvHasScriptKind(TZvScriptKinds ASet, TZvScriptKind AKind) { return (ASet >> AKind) & 1u; }

// A function of a script package: package, library and function names.
struct TScriptFunction {
  UnicodeString Pkg;
  UnicodeString Lib;
  UnicodeString Fun;
  static TScriptFunction Create(const UnicodeString& APkg, const UnicodeString& ALib, const UnicodeString& AFun) {
    return TScriptFunction{APkg, ALib, AFun};
  }
  bool operator==(const TScriptFunction& o) const { return Pkg == o.Pkg && Lib == o.Lib && Fun == o.Fun; }
};

class TObject;
class TZvClassInfo;

// One argument of a script call, tagged by its kind. Objects, interfaces,
// untyped pointers and class references reach the script as handles of the
// handle table (uObjectHandles), never as addresses; C text pointers are
// taken as texts.
class TZvScriptArg {
 public:
  enum TKind {
    akInteger, akBoolean, akAnsiChar, akExtended, akPointer, akObject, akClass, akWideChar, akAnsiString,
    akCurrency, akVariant, akInterface, akInt64, akUnicodeString
  };
  TZvScriptArg(int32_t v) : FKind(akInteger), FValue(v) {}
  TZvScriptArg(bool v) : FKind(akBoolean), FValue(v) {}
  TZvScriptArg(char v);  // a character of code page 1250
  TZvScriptArg(double v) : FKind(akExtended), FValue(v) {}
  TZvScriptArg(const void* v) : FKind(akPointer), FPtr(v) {}
  TZvScriptArg(const TObject* v) : FKind(akObject), FObj(v) {}
  TZvScriptArg(const TZvClassInfo* v) : FKind(akClass), FPtr(v) {}
  TZvScriptArg(char16_t v) : FKind(akWideChar), FValue(UnicodeString(1, v)) {}
  TZvScriptArg(const char* v);  // an ASCII text
  TZvScriptArg(const AnsiString& v);  // bytes of code page 1250
  TZvScriptArg(Currency v) : FKind(akCurrency), FValue(v) {}
  TZvScriptArg(const Variant& v) : FKind(akVariant), FValue(v) {}
  TZvScriptArg(const IRef<IInterface>& v) : FKind(akInterface), FIntf(v) {}
  TZvScriptArg(int64_t v) : FKind(akInt64), FValue(v) {}
  TZvScriptArg(const UnicodeString& v) : FKind(akUnicodeString), FValue(v) {}
  TZvScriptArg(const char16_t* v) : FKind(akUnicodeString), FValue(UnicodeString(v ? v : u"")) {}

  TKind Kind() const { return FKind; }
  // The element of the argument array.
  Variant ToElement() const;

 private:
  TKind FKind;
  Variant FValue;
  const void* FPtr = nullptr;
  const TObject* FObj = nullptr;
  IRef<IInterface> FIntf;
};

struct IZvScriptingEngine : public virtual IInterface {
  static constexpr TGUID IID{0x14609267, 0x8219, 0x4868, {0x85, 0xC1, 0x2F, 0x7A, 0x83, 0xC2, 0x76, 0x56}};
  virtual bool IsAvailableScript(TZvScriptKind AScriptKind, const UnicodeString& AScriptID) = 0;
  virtual Variant Run(TZvScriptKind AScriptKind, const UnicodeString& AScriptID, const UnicodeString& AHookName,
                      Variant& AParams) = 0;
  // AParams in and out: afterwards it holds what the script left in its
  // var parameters, in the same positions.
  virtual Variant Run1(TZvScriptKind AScriptKind, const UnicodeString& AScriptID, const UnicodeString& AHookName,
                       Variant& AParams) = 0;
  virtual bool HasScript(TZvScriptKind AScriptKind, const UnicodeString& AScriptID,
                         const UnicodeString& AHookName) = 0;
  virtual Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) = 0;
  virtual void ClearCache(TZvScriptKind AScriptKind) = 0;
  virtual UnicodeString ScriptSignature(TZvScriptKind AScriptKind, const UnicodeString& AScriptID,
                                        const UnicodeString& AHookName) = 0;
  virtual IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds AKinds,
                                                        std::function<bool(const TScriptFunction&)> AFilter) = 0;
};

// The process-wide scripting switch, off at load. Whatever runs scripts asks
// IsEnabled first; with the switch off no script runs.
class CFxScripting {
 public:
  CFxScripting() = delete;
  static bool IsEnabled();
  static void SetOn();
  static void Stop();
};

class TComponent;
class TZALScript;

class CFxScriptPackagesFunc {
 public:
  CFxScriptPackagesFunc() = delete;
  // A new master script owned by AOwner (which frees it).
  static TZALScript* CreateMasterScript(TComponent* AOwner);
  // A variant array with bounds 0 to the last argument, each argument
  // converted by its kind (an empty list gives bounds 0 to -1).
  static Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs);
  static Variant CreateScriptingArgs(const std::vector<TZvScriptArg>& AArgs);
  // "Knihovna" .. "Okno agend" by the kind's ordinal; "Neznámý typ" outside.
  static UnicodeString GetScriptKindText(int32_t AScriptKind);
  // The usage states of a script package; "Neznámý stav" outside.
  static UnicodeString GetUsageStateText(int32_t AUsageState);
  static UnicodeString GetUsageStateTestConnectionText(int32_t AUsageState);
};
