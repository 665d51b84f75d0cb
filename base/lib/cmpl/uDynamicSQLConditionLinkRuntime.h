// The generated condition link: a condition link whose SQL comes from the
// metadata of the field it restricts instead of a stored condition kind.
// The descendant gives the comparison, the wrapping that reaches the
// field's storage, the completion by rows without a value and the field's
// metadata; this class applies case handling, the values, negation and the
// completion in a fixed order.
#pragma once

#include "iBusinessObjects.h"
#include "uDynamicSQLConditionLink.h"


class TZvGeneratedConditionLink : public TZvConditionLink {
 public:
  UnicodeString GetFinalSQL() override;
  UnicodeString GetIdentToHash() override;

  virtual UnicodeString GetConditionFragment() = 0;
  virtual UnicodeString WrapConditionForStorage(const UnicodeString& ACondition) = 0;
  virtual UnicodeString CompleteWithMissingValue(const UnicodeString& ACondition) = 0;
  virtual TZvEditMethod GetEditMethod() = 0;
  virtual bool IsColumnStored() = 0;
  virtual TZvDataType GetFieldDataType() = 0;
  virtual TZvUFDDataType GetFieldDBType() = 0;
  // The field code is above 999999.
  virtual bool HasHighFieldCode();

  UnicodeString GetFakeUDFAlias() { return GetParamValue(u"FakeUDFAlias"); }

 protected:
  // The integer of a definition parameter; empty raises
  // EZvEmptyParameterValue, a text that is no integer the conversion error.
  int32_t IntParam(const UnicodeString& AName);
  // A user field's value is compared cast to ten decimals.
  bool ExactDateBounds() override { return false; }
};
