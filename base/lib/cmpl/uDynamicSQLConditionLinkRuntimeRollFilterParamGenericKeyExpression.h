// A condition on the business key whose expression follows the prefix "@".
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName.h"

// Supplies the three points where the base's parsing differs between key expressions and key
// names: lookup, prefix length and the word used in errors.
class TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Dummy() override {}

 protected:
  TZvBusinessKeyDescRecord FindKey(const UnicodeString& AText) override;
  // The prefix is one character, so "@!Code" leaves "!Code".
  int32_t GetKeyStart() override { return 2; }
  UnicodeString GetKeyKind() override { return SZvRollFilterKindExpression; }
};
