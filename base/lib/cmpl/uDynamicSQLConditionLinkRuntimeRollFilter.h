// The roll filter of a statement's main data set: the filter data a roll
// hands in (through the convertor, over the business keys of the main
// class) and the roll's specific filters become one WHERE fragment; the
// joins and tweak texts the filters add go to the preparation through
// Provide. Hidden, unused until the fragment is not blank.
#pragma once

#include "Roll.Interfaces.h"
#include "iDynamicSQLInternals.h"
#include "uDynamicSQLConditionLinkRuntimeFilter.h"

inline constexpr const char16_t* SZvRollFilterCaption = u"Interní filtr číselníku";

class TZvDynamicSQLConditionLinkRuntimeRollFilter : public TZvRuntimeFilterConditionLink,
                                                    public virtual IZvDynamicSQLConditionLinkRuntimeRollFilter {
 public:
  static constexpr const char16_t* kConvertor = u"{7CE804EE-DC27-4D29-9424-BE940CF62A96}";
  static constexpr const char16_t* kParamKeys = u"{B8B8F540-29B0-4C7F-8F04-A990F265E6AE}";
  static IZvSimpleIOC* Registry();

  TZvDynamicSQLConditionLinkRuntimeRollFilter();
  ~TZvDynamicSQLConditionLinkRuntimeRollFilter() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Rebuilds the fragment and the SQL parts from scratch: the statement's
  // specific-filter tweak entries go first.
  // The fragment is built here, when the roll sets its filter data, so its
  // user values are wrapped as they are pasted and stay wrapped in the
  // stored text: a preparation gets them wrapped, anyone else plain.
  void PrepareSQLFragment(TZvParameters* AFilterData) override;
  void InsertSpecifictFilter(const IRef<IZvSpecificFiltersList>& AParams) override;
  // Drops the callback as well.
  void ClearSpecificFilters() override;
  void SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) override {
    fAlterSpecificFiltersCallBackEvent = AValue;
  }

  // The joins and tweak texts; never where conditions.
  void Provide(TZvRollDynamicSQL* ADSQL) override;
  void DoDispose() override;

  TZvRollDynamicSQL& DSQL() { return fDSQL; }

 private:
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> ParamKeys();
  void RunSpecificFilters(TZvParameters* AFilterData);
  void RunFilter(const IRef<IZvRollSpecificFilter>& AFilter, TZvParameter* AParam, TZvParameters* AFilterData,
                 TZvParameters* AOptions);

  TZvRollDynamicSQL fDSQL;
  TZvAlterSpecificFiltersCallBackEvent fAlterSpecificFiltersCallBackEvent;
  IRef<IZvSpecificFiltersList> fSpecificFilters;
};
