// The exact filter of a statement's main data set: the rows whose SQL
// expression equals the value the caller puts in place of "@{LookUpData}".
#pragma once

#include "uDynamicSQLConditionLinkRuntimeFilter.h"

inline constexpr const char16_t* SZvExactFilterCaption = u"Interní vyhledávací filtr";

class TZvDynamicSQLConditionLinkRuntimeExactFilter : public TZvRuntimeFilterConditionLink,
                                                     public virtual IZvDynamicSQLConditionLinkRuntimeExactFilter {
 public:
  TZvDynamicSQLConditionLinkRuntimeExactFilter();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // Text, number and date types; any other fails an assertion.
  void BuildSQLFragment(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void DoSetDefaultValues() override { fSQL.clear(); }
};
