// A condition the filter's author writes in SQL ("_AndWhere"). It must stand
// as one closed piece: a text that would break out of its place in the WHERE
// part (an unbalanced parenthesis, a ";" or a comment) would switch off the
// conditions beside it, and is refused.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamList.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere
    : public TZvRollFilterServices,
      public virtual IZvRollFilterParam,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void dummy() override {}
  UnicodeString GetSQLFragment(TZvParameter* AParams) override;
};
