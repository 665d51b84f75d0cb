// The base of the hidden runtime links of a statement's main data set (the
// exact, scripting, like and seek-paging filters): a condition description
// of their own, an SQL text set at run time and the data set injected by
// the resolver. Also the values a caller puts in place of "@{LookUpData}".
#pragma once

#include <memory>

#include "uDynamicSQLConditionLink.h"

class TZvRuntimeFilterConditionLink : public TZvConditionLink, public virtual IZvDatasetInjection {
 public:
  ~TZvRuntimeFilterConditionLink() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SetDataset(int32_t AValue) override;
  // A filter built under a pasted-value guard keeps its values wrapped: the
  // text is handed out wrapped only while a preparation's guard is active.
  UnicodeString GetFinalSQL() override;
  // The stored form followed by the filter's text, so that the statement's
  // identity hash follows the filter (the same inside and outside a
  // preparation).
  UnicodeString GetIdentToHash() override;
  void DoDispose() override { fCondDesc.reset(); }

 protected:
  // The own description: hidden, no negation, one single-value kind, alias
  // "A", dataset -1 until injected.
  TZvRuntimeFilterConditionLink(const UnicodeString& AID, const UnicodeString& ACaption);

  std::unique_ptr<TZvDynamicSQLConditionDesc> fCondDesc;
  UnicodeString fSQL;
};

// The value of "@{LookUpData}" for the like filter: the text with its
// wildcards escaped by "~", ASuffix (an unescaped wildcard) after it, as a
// national literal.
UnicodeString ZvDynSqlLikeLookUpData(const UnicodeString& AValue, const UnicodeString& ASuffix);
// The value of "@{LookUpData}" for the exact and like filters' equality
// forms by the type they were set up with: text types as a national literal,
// number and date types only as a decimal number (anything else raises
// EDynamicSQL); other types raise as well.
UnicodeString ZvDynSqlLookUpData(const UnicodeString& AValue, TZvDataType ADataType);

// The number and date types (smallint, integer, word, float, currency,
// date, time, date-time), which compare by equality and go into SQL as
// numbers.
bool ZvDynSqlIsNumberOrDateType(TZvDataType AType);

// Whether AText is a decimal number: an optional sign, digits and at most
// one decimal separator ("." or ",").
bool ZvDynSqlIsDecimal(const UnicodeString& AText);

inline constexpr const char16_t* SZvDynSqlLookUpDataRefused = u"Hodnota %s není pro vyhledávání platné číslo.";
