// The fast-search links of a statement: one hidden full-text link for the
// fast-search definition of the main alias's class and one under every row
// link whose class has a definition, all put in front of the other links;
// a definition that has its link already gets no second one.
#pragma once

#include <vector>

#include "iDynamicSQL.h"
#include "iDynamicSQLInternals.h"
#include "uZvObjects.h"

class TZvDynamicSQLFastSearchConditionLinksMaker : public TZvInterfacedObject,
                                                   public virtual IZvDynamicSQLResolverInjection,
                                                   public virtual IZvDynamicSQLFastSearchConditionLinksMaker {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void SetDynamicSQLResolver(const IRef<IZvDynamicSQLResolver>& AValue) override { fDynaminSQLRecolver = AValue; }
  bool Make() override;

 private:
  // The link of the class's definition; nil when the class has none, the
  // definition cannot be used or has its link already (among the
  // resolver's links or AMade).
  IRef<IZvConditionLink> MakeLink(const UnicodeString& APackedCLSID, const UnicodeString& AAlias,
                                  const IRef<IZvConditionLink>& AParent,
                                  const std::vector<IRef<IZvConditionLink>>& AMade);

  IRef<IZvDynamicSQLResolver> fDynaminSQLRecolver;
};
