// What the identifier-list parameters share: a text builder on "A.ID" fed
// from the parameter's value text or, for a name containing "Strings", from
// its string list.
#pragma once

#include "Roll.Interfaces.h"
#include "iDynamicSQLInternals.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamList : public TZvRollFilterServices,
                                                             public virtual IZvRollFilterParam {
 public:
  static constexpr const char16_t* kStringSQL = u"{40CA6696-252D-483E-B511-467F78350939}";
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  // A text builder on "A.ID" with the services, its values taken when the
  // name starts with APrefix (every name when APrefix is empty; then always
  // from the value text).
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString> Builder(TZvParameter* AParams, const UnicodeString& APrefix,
                                                                     bool ANegation);
};
