// The like filter of a statement's main data set: text columns by a LIKE
// pattern, number and date columns by equality, against the value the
// caller puts in place of "@{LookUpData}".
#pragma once

#include "uDynamicSQLConditionLinkRuntimeFilter.h"

inline constexpr const char16_t* SZvLikeFilterCaption = u"Interní vyhledávací filtr";

class TZvDynamicSQLConditionLinkRuntimeLikeFilter : public TZvRuntimeFilterConditionLink,
                                                    public virtual IZvDynamicSQLConditionLinkRuntimeLikeFilter {
 public:
  TZvDynamicSQLConditionLinkRuntimeLikeFilter();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // A type without a form leaves the comparison empty; the link is used
  // in every case.
  void BuildSQLFragment(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void DoSetDefaultValues() override { fSQL.clear(); }
};
