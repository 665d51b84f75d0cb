// The business keys of a roll's class, copied once per preparation for the
// key parameters; looked up in key order, the first match winning.
#pragma once

#include <vector>

#include "iBusinessKeys.h"
#include "iDynamicSQLInternals.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys
    : public TZvInterfacedObject,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Fill(const IRef<IZvKeysStructure>& AKeys, const UnicodeString& AClassName) override;
  TZvBusinessKeyDescRecord FindByExpression(const UnicodeString& AExpression) override;
  TZvBusinessKeyDescRecord FindByName(const UnicodeString& AName) override;
  UnicodeString GetClassName() override { return mBOClassName; }

 private:
  std::vector<TZvBusinessKeyDescRecord> Items;
  UnicodeString mBOClassName;
};
