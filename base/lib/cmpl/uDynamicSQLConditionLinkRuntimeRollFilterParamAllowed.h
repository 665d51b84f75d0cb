// The only records a roll shows: A.ID in the identifiers; no identifier
// matches no record.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamList.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamList,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed)
    return TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::QueryInterface(iid, obj);
  }
  void dummy() override {}
  UnicodeString GetSQLFragment(TZvParameter* AParams) override { return Builder(AParams, u"_Allowed", false)->GetSQL(); }
};
