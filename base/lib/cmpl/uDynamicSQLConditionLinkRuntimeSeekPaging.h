// The seek-paging condition of a statement's main data set: the rows after
// the last row read, by its sort value and then its ID, both in the paging
// direction (keyset paging); or, in the compliant form, the rows from a
// given value on.
//
// The keyset terms take rows without a sort value into account, by where
// the ORDER BY puts NULLs (after the current row: descending on Firebird
// and Microsoft SQL Server, both directions on Oracle; before it
// otherwise). A sort parameter of type dtUnknown (one without a value)
// stands for a last row whose sort value is NULL.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeFilter.h"

inline constexpr const char16_t* SZvSeekPagingCaption = u"Interní stránkovací filtr";
inline constexpr const char16_t* SZvSeekPagingTypeNotSupported = u"Type is not supported.";
inline constexpr const char16_t* SZvSeekPagingLookUpTypeRefused =
    u"Hodnotu %s nelze vyhledat v položce %s: typ položky vyhledávání nepodporuje.";

class TZvDynamicSQLConditionLinkRuntimeSeekPaging : public TZvRuntimeFilterConditionLink,
                                                    public virtual IZvDynamicSQLConditionLinkRuntimeSeekPaging {
 public:
  TZvDynamicSQLConditionLinkRuntimeSeekPaging();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void BuildSQLFragment(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) override;
  void Deactivate() override;
  // A number or date value goes in only as a number: anything else raises
  // EDynamicSQL and leaves the condition empty and unused, as does a type
  // that is neither text, a number, a date nor a Boolean.
  void BuildSQLFragmentCompliant(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& AField,
                                 const UnicodeString& AFieldValue, TZvDataType AFieldType, bool AIsUField,
                                 bool AIsUnicode) override;

 private:
  UnicodeString ValueText(TZvParameter* AParam, TZvDataType AType, bool ANational);
  UnicodeString Term(TZvParameter* AParam, const UnicodeString& AOperator, bool ANational, TZvDataType AType);
};
