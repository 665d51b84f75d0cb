// The integer builder of the roll filter: a column compared with whole numbers.
// A single value, once set, wins over any list.
#pragma once

#include <vector>

#include "uDynamicSQLConditionLinkRuntimeRollFilterSQL.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterSQL,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // A piece that does not convert ends the call with the conversion error;
  // the values before it stay, the list's flag keeps its state.
  void SetSemicolonValues(const UnicodeString& AValue) override;
  void SetValue(int32_t AValue) override {
    fValue = AValue;
    fIsSetValue = true;
  }

 protected:
  UnicodeString BuildCondition() override;

 private:
  bool fIsSetValue = false;
  int32_t fValue = 0;
  bool fIsSetValues = false;
  std::vector<int32_t> fValues;
};
