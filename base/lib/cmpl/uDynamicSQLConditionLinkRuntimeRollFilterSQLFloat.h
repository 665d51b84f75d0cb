// The floating-point builder of the roll filter: numbers read and written with
// "." whatever the locale; a single value compares by the set operator, a
// list always by IN. A single value, once set, wins over any list.
#pragma once

#include <vector>

#include "uDynamicSQLConditionLinkRuntimeRollFilterSQL.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterSQL,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // A piece that does not convert ends the call with the conversion error;
  // the values before it stay, the list's flag keeps its state.
  void SetSemicolonValues(const UnicodeString& AValue) override;
  void SetComparison(const UnicodeString& AValue) override { fComparison = AValue; }
  void SetValue(double AValue) override {
    fValue = AValue;
    fIsSetValue = true;
  }

 protected:
  UnicodeString BuildCondition() override;

 private:
  bool fIsSetValue = false;
  double fValue = 0;
  bool fIsSetValues = false;
  std::vector<double> fValues;
  UnicodeString fComparison = u"=";
};
