// The kind of a roll-filter parameter by its name (exact, case-sensitive):
// "@…" a key expression, "@@…" a key name, "@$…" several key names, the
// "_Excluded…" and "_Allowed…" lists, "_SecurityAccess" and "_AndWhere".
#pragma once

#include "Roll.Interfaces.h"
#include "iSimpleIOC.h"
#include "uZvObjects.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamFactory : public TZvInterfacedObject,
                                                               public virtual IZvRollFilterParamFactory {
 public:
  static constexpr const char16_t* kKeyExpression = u"{9D1B2434-010B-4C4D-8637-588BEB68D9E3}";
  static constexpr const char16_t* kKeyName = u"{F557E4A0-296F-4643-AFF6-B2C42DB8DE90}";
  static constexpr const char16_t* kMultipleKey = u"{BD91140A-9F82-4484-BCA0-7E83AA12211B}";
  static constexpr const char16_t* kExcluded = u"{7C20C7B6-AF28-4863-83F2-FDC98329B71D}";
  static constexpr const char16_t* kAllowed = u"{8A07606E-5DF0-4F3A-A50B-2367CF2CF801}";
  static constexpr const char16_t* kSecurityAccess = u"{3D798436-E8CD-4B9A-87F4-CEF9B6BC7D3D}";
  static constexpr const char16_t* kAndWhere = u"{C5C016D2-877B-4DD8-9A29-9CA6B66D0AEA}";
  static IZvSimpleIOC* Registry();

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // Nil for a name of no kind.
  IRef<IZvRollFilterParam> CreateRollParam(const UnicodeString& AParamName) override;
};
