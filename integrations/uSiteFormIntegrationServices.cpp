#include "uSiteFormIntegrationServices.h"

#include "fSite.h"
#include "uDataProtectionFrameFormIntegration.h"
#include "uGuideFrameFormIntegration.h"
#include "uUserDefinedFrameFormIntegration.h"
#include "uZvDBRollTreeView.h"

void uSiteFormIntegrationServicesInitialization() {
  // The assistant names the roll tree view, a control of this layer.
  ZvSiteFormSeams().IsDBRollTreeView = [](TControl* AControl) {
    return dynamic_cast<TZvDBRollTreeView*>(AControl) != nullptr;
  };
  IRef<IZvSimpleIOC> registry = ZvSiteFormRegistry();
  if (!registry) return;
  registry->RegisterType(u"UserDefinedFrameFormIntegration", [] {
    return IRef<IInterface>(
        static_cast<IZvUserDefinedFrameFormIntegration*>(MakeObj<TZvUserDefinedFrameFormIntegration>().get()));
  });
  registry->RegisterType(u"GuideFrameFormIntegration", [] {
    return IRef<IInterface>(static_cast<IZvGuideFrameFormIntegration*>(MakeObj<TZvGuideFrameFormIntegration>().get()));
  });
  registry->RegisterType(u"DataProtectionFrameFormIntegration", [] {
    return IRef<IInterface>(
        static_cast<IZvDataProtectionFrameFormIntegration*>(MakeObj<TZvDataProtectionFrameFormIntegration>().get()));
  });
}

// The registry goes with the site form's unit, which ends after this one.
void uSiteFormIntegrationServicesFinalization() { ZvSiteFormSeams().IsDBRollTreeView = nullptr; }
