// A condition on one business key of the roll's class. After the prefix the
// name may start with up to two modifiers: "!" negates, "#" reads the value
// as a list, "^" asks for a regular expression (refused), "[op]" names the
// comparison of a number key (one of = <> < <= > >=, or empty).
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys {
 protected:
  UnicodeString DoGetSQLFragment(TZvParameter* AParams) override;
  virtual TZvBusinessKeyDescRecord FindKey(const UnicodeString& AText) = 0;
  // Where the text after the name's prefix begins, counted from 1.
  virtual int32_t GetKeyStart() = 0;
  virtual UnicodeString GetKeyKind() = 0;
};
