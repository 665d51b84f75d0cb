// A roll's filter data turned into one condition: every parameter of a known
// kind gives its condition, joined by " AND " without parentheses; the
// first error ends the whole.
#pragma once

#include "iDynamicSQLInternals.h"
#include "iSimpleIOC.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor
    : public TZvRollFilterServices,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor {
 public:
  static constexpr const char16_t* kParamFactory = u"{9C9A7FAD-D3BA-4E25-8CBB-6F4C0259460F}";
  static IZvSimpleIOC* Registry();

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  UnicodeString GetSQLFragment(const TZvParameters* AFilters,
                               const IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>& AParamKeys) override;
};
