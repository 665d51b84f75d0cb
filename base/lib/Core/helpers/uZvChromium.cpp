#include "uZvChromium.h"

#include "iLocalization.h"
#include "iScriptEngine.h"
#include "iZelvo.h"
#include "iZvObjects.h"
#include "uObjectHandles.h"
#include "iZRLProperties.h"
#include "Variants.h"
#include "uLogs.h"
#include "uPersistent.h"
#include "uZALIdHTTP.h"
#include "uZvBrowserFindDialog.h"

UnicodeString ZvChromiumAcceptLanguage(const UnicodeString& ALanguage) {
  static const std::pair<const char16_t*, const char16_t*> table[] = {
      {u"cs", u"cs, sk;q=0.9, en;q=0.8"},
      {u"sk", u"sk, cs;q=0.9, en;q=0.8"},
      {u"en", u"en, cs;q=0.1, sk;q=0.1"},
      {u"de", u"de, cs;q=0.1, sk;q=0.1"},
  };
  for (auto& [lang, header] : table)
    if (CompareText(ALanguage, lang) == 0) return header;
  return u"en";
}

std::unique_ptr<TZvBrowserFindDialog> TZvChromium::CreateFindDialog() { return std::make_unique<TZvChromiumFindDialog>(this); }

int TZvChromium::GetCodePage() { return CFxLocalization::AnsiCodePage(); }

UnicodeString TZvChromium::GetAcceptLanguage() { return ZvChromiumAcceptLanguage(CFxUserLang::UserLanguage()); }

void TZvChromium::DoLoadError(int AErrorCode, const UnicodeString& AFailedUrl, const UnicodeString& AErrorText) {
  UnicodeString url = AFailedUrl;
  const size_t cut = url.find_first_of(u"?#");
  if (cut != UnicodeString::npos) url.resize(cut);
  url = ZvURLWithoutCredentials(url);
  if (TZvCustomLog* log = ZvLogByName(u"HTTP"))
    log->WriteEventFmt(logWarning, u"%2:s (code: %1:d) error occurred while loading %0:s page",
                       {url, AErrorCode, AErrorText});
  TZALChromium::DoLoadError(AErrorCode, AFailedUrl, AErrorText);
}

void ZvSplitScriptReference(const UnicodeString& AReference, UnicodeString& AScript, UnicodeString& AFunction) {
  UnicodeString ref = AReference;
  while (!ref.empty() && ref.back() == u'.') ref.pop_back();
  const size_t dot = ref.rfind(u'.');
  if (dot == UnicodeString::npos) {
    AScript.clear();
    AFunction = ref;
    return;
  }
  AFunction = ref.substr(dot + 1);
  AScript = ref.substr(0, dot);
  while (!AScript.empty() && AScript.back() == u'.') AScript.pop_back();
}

void ZvWriteBridgeValue(TZvWriter& AWriter, const Variant& AValue) {
  if (AValue.IsArray()) throw EWriteError(u"Stream write error");
  switch (AValue.VarType()) {
    case varEmpty:
      AWriter.WriteValue(vaNil);
      return;
    case varNull:
      AWriter.WriteValue(vaNull);
      return;
    case varBoolean:
      AWriter.WriteBoolean(AValue.AsBoolean());
      return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      AWriter.WriteInteger(AValue.AsInt64());
      return;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      AWriter.WriteFloat(AValue.AsDouble());
      return;
    default:
      if (AValue.IsString()) {
        AWriter.WriteString(AValue.AsString());
        return;
      }
      throw EWriteError(u"Stream write error");
  }
}

Variant ZvBridgeScriptParams(int64_t AContextHandle, const TZALValueList& AArgs) {
  const int extra = AArgs.size() > 2 ? static_cast<int>(AArgs.size()) - 2 : 0;
  Variant params = VarArrayCreate(0, extra, varVariant);
  params.SetElement(0, Variant(AContextHandle));
  for (int i = 0; i < extra; ++i) {
    const TZALValue& a = AArgs[static_cast<size_t>(i) + 2];
    switch (a.Kind) {
      case TZALValue::vkBool: params.SetElement(i + 1, Variant(a.Bool)); break;
      case TZALValue::vkInt: params.SetElement(i + 1, Variant(a.Int)); break;
      case TZALValue::vkDouble: params.SetElement(i + 1, Variant(a.Double)); break;
      case TZALValue::vkString: params.SetElement(i + 1, Variant(a.String)); break;
      default: break;
    }
  }
  return params;
}

namespace {

bool IsAllSpaces(const UnicodeString& s) { return s.find_first_not_of(u' ') == UnicodeString::npos; }

IRef<IZvContext> ScriptContext(TZvChromium& AControl) {
  IRef<IZvContext> context;
  if (AControl.OnGetContext) context = AControl.OnGetContext(&AControl);
  if (!context && AControl.GetParentForm)
    if (auto holder = Supports<IZvContextualObject>(AControl.GetParentForm())) context = holder->GetContext();
  return context;
}

}  // namespace

void TZvChromium::DoScriptCall(const TZALValueList& AArgs, TZvWriter& AWriter, const UnicodeString& /*AName*/) {
  Variant answer(UnicodeString(SZALExceptionMarker) + u"Unknown error!");
  auto fail = [&answer](const char16_t* AReason) { answer = Variant(UnicodeString(SZALExceptionMarker) + AReason); };
  try {
    if (!CFxScripting::IsEnabled()) {
      fail(u"Scripting is not supported!");
    } else if (IRef<IZvContext> context = ScriptContext(*this); !context) {
      fail(u"Failed get Context!");
    } else {
      UnicodeString script, function;
      if (AArgs.size() > 1 && AArgs[1].Kind == TZALValue::vkString)
        ZvSplitScriptReference(AArgs[1].String, script, function);
      IRef<IZvCentralCache> central = context->GetCentralCache();
      IRef<IZvScriptingEngine> engine = central ? central->GetScriptEngine() : nullptr;
      if (IsAllSpaces(script)) {
        fail(u"Script name is empty!");
      } else if (IsAllSpaces(function)) {
        fail(u"Script function name is empty!");
      } else if (!engine || !engine->IsAvailableScript(skLibrary, script)) {
        fail(u"Script package not exists!");
      } else {
        // The context reaches the script as its handle, never an address.
        TObject* instance = nullptr;
        if (auto inst = Supports<IZvInstance>(context)) instance = inst->GetInstance();
        if (!instance) instance = dynamic_cast<TObject*>(context.get());
        Variant params = ZvBridgeScriptParams(TZvObjectHandles::HandleOf(instance), AArgs);
        answer = engine->Run(skLibrary, script, function, params);
      }
    }
  } catch (...) {
    // The bridge drops this and answers the failure itself.
    try {
      ZvWriteBridgeValue(AWriter, answer);
    } catch (...) {
    }
    throw;
  }
  ZvWriteBridgeValue(AWriter, answer);
}
