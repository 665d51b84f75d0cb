// The records a roll leaves out: not A.ID in the identifiers; nothing when
// there are none.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamList.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamExcluded
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamList,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamExcluded {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamExcluded)
    return TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::QueryInterface(iid, obj);
  }
  void dummy() override {}
  UnicodeString GetSQLFragment(TZvParameter* AParams) override {
    auto builder = Builder(AParams, u"_Excluded", true);
    return builder->ValuesCount() != 0 ? builder->GetSQL() : UnicodeString();
  }
};
