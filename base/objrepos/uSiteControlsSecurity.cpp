#include "uSiteControlsSecurity.h"

#include "TypInfo.h"
#include "iZRLGuids.h"

UnicodeString TZvSiteControlsSecurityItem::SecurityPointText() const { return ZRLGuid::ToString(FSecurityPoint); }
UnicodeString TZvSiteControlsSecurityItem::OperationText() const { return ZRLGuid::ToString(FOperation); }

void uSiteControlsSecurityInitialization() {
  using I = TZvSiteControlsSecurityItem;
  TZvClassBuilder<I>(u"TZvSiteControlsSecurityItem", ZvSiteHelperObjectInfo())
      .Constructor<const TGUID&, const TGUID&>()
      .Prop(u"SecurityPoint", &I::SecurityPointText)
      .Prop(u"Operation", &I::OperationText);
}

void uSiteControlsSecurityFinalization() {}
