// A condition on the business key whose name follows the prefix "@@".
#pragma once

#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName.h"

// Differs from the key-expression parameter in its lookup, its longer prefix and the word errors
// use for the key; the modifiers work alike.
class TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpressionName,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Dummy() override {}

 protected:
  TZvBusinessKeyDescRecord FindKey(const UnicodeString& AText) override;
  // Two prefix characters are skipped, so "@@#Code" leaves "#Code".
  int32_t GetKeyStart() override { return 3; }
  UnicodeString GetKeyKind() override { return SZvRollFilterKindName; }
};
