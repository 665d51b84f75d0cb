// The base of the roll-filter parameters that compare business keys of the
// roll's class: they need the class's keys before they write a condition.
#pragma once

#include "Roll.Interfaces.h"
#include "iDynamicSQLInternals.h"
#include "iSimpleIOC.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys
    : public TZvRollFilterServices,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys,
      public virtual IZvRollFilterParam {
 public:
  // The fragment builders of the key parameters, by data kind.
  static constexpr const char16_t* kStringSQL = u"{155742F4-104C-409B-B7CE-22E2D0D2D80E}";
  static constexpr const char16_t* kIntegerSQL = u"{0FD903A8-4D6F-4721-8279-BC2B7747CC25}";
  static constexpr const char16_t* kFloatSQL = u"{394C2900-D025-428F-B4B3-4DBD26898199}";
  static IZvSimpleIOC* Registry();

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void SetKeys(const IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>& AKeys) override { fKeys = AKeys; }
  // Without keys: the "keys must be set" error.
  UnicodeString GetSQLFragment(TZvParameter* AParams) override;

 protected:
  virtual UnicodeString DoGetSQLFragment(TZvParameter* AParams) = 0;
  // The column a key compares: its join SQL, else its SQL.
  static UnicodeString KeyFragment(const TZvBusinessKeyDescRecord& AKey);

  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> fKeys;
};
