#include "iScriptEngine.h"

#include <atomic>

#include "iAnsiStrings.h"
#include "iZALScript.h"
#include "uObjectHandles.h"

namespace {

std::atomic<bool> gScriptingOn{false};

const char16_t* const kScriptKindTexts[] = {u"Knihovna",          u"Business objekt", u"Agenda",    u"Číselník",
                                            u"Importovací manager", u"Aplikační modul", u"Okno agend"};
const char16_t* const kUsageStateTexts[] = {u"Nepoužívat", u"Ladit", u"Používat", u"Stejný jako v produkci"};
constexpr const char16_t* SUnknownScriptKind = u"Neznámý typ";
constexpr const char16_t* SUnknownUsageState = u"Neznámý stav";

UnicodeString TextAt(const char16_t* const* ATexts, int32_t ACount, int32_t AIndex, const char16_t* AOutside) {
  return AIndex >= 0 && AIndex < ACount ? UnicodeString(ATexts[AIndex]) : UnicodeString(AOutside);
}

Variant ArgsArray(const TZvScriptArg* AArgs, size_t ACount) {
  Variant r = VarArrayCreate(0, static_cast<int>(ACount) - 1, varVariant);
  for (size_t i = 0; i < ACount; ++i) r.SetElement(static_cast<int>(i), AArgs[i].ToElement());
  return r;
}

}  // namespace

TZvScriptArg::TZvScriptArg(char v) : FKind(akAnsiChar), FValue(ZvAnsiToString(std::string(1, v))) {}
TZvScriptArg::TZvScriptArg(const char* v) : FKind(akAnsiString), FValue(AsciiToString(v ? v : "")) {}
TZvScriptArg::TZvScriptArg(const AnsiString& v) : FKind(akAnsiString), FValue(ZvAnsiToString(v)) {}

Variant TZvScriptArg::ToElement() const {
  switch (FKind) {
    case akObject:
      return Variant(TZvObjectHandles::HandleOf(FObj));
    case akInterface:
      return Variant(TZvObjectHandles::HandleOf(dynamic_cast<TObject*>(FIntf.get())));
    case akPointer:
    case akClass:
      return Variant(TZvObjectHandles::HandleOfAddress(FPtr));
    default:
      return FValue;
  }
}

bool CFxScripting::IsEnabled() { return gScriptingOn.load(std::memory_order_acquire); }
void CFxScripting::SetOn() { gScriptingOn.store(true, std::memory_order_release); }
void CFxScripting::Stop() { gScriptingOn.store(false, std::memory_order_release); }

TZALScript* CFxScriptPackagesFunc::CreateMasterScript(TComponent* AOwner) { return new TZALScript(AOwner); }

Variant CFxScriptPackagesFunc::CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) {
  return ArgsArray(AArgs.begin(), AArgs.size());
}
Variant CFxScriptPackagesFunc::CreateScriptingArgs(const std::vector<TZvScriptArg>& AArgs) {
  return ArgsArray(AArgs.data(), AArgs.size());
}

UnicodeString CFxScriptPackagesFunc::GetScriptKindText(int32_t AScriptKind) {
  return TextAt(kScriptKindTexts, 7, AScriptKind, SUnknownScriptKind);
}
UnicodeString CFxScriptPackagesFunc::GetUsageStateText(int32_t AUsageState) {
  return TextAt(kUsageStateTexts, 3, AUsageState, SUnknownUsageState);
}
UnicodeString CFxScriptPackagesFunc::GetUsageStateTestConnectionText(int32_t AUsageState) {
  return TextAt(kUsageStateTexts, 4, AUsageState, SUnknownUsageState);
}
