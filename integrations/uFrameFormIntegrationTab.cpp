/*
 * Builds a tab in a fixed order: name and page control first, then the caller's placement, then
 * the frame controller and last the frame, which docks in the finished tab.
 */
#include "uFrameFormIntegrationTab.h"

TZvTabSheet* ZvNewIntegrationTab(TZvPageControl* APageControl, const UnicodeString& AName,
                                 const UnicodeString& ACaption, const std::function<void(TZvTabSheet*)>& APlace,
                                 const TGUID& AFrameCLSID, const std::vector<IRef<IInterface>>& AContexts,
                                 TDataSource* ADataSource, const TGUID& AConverterCLSID) {
  auto* tab = new TZvTabSheet(APageControl);
  tab->SetName(AName);
  tab->SetPageControl(APageControl);
  tab->SetCaption(ACaption);
  if (APlace) APlace(tab);
  // The name must be set by now, as it names both the controller and the frame. APageControl must
  // already have a frame controller to make the child from.
  tab->SetFrameController(APageControl->GetFrameController()->New(tab->Name()));
  IRef<IZvFrameControllerKeeper> keeper(static_cast<IZvFrameControllerKeeper*>(tab));
  keeper->GetFrameController()->Add(tab->Name(), IRef<IZvWinControl>(static_cast<IZvWinControl*>(tab)), AFrameCLSID,
                                    AContexts, ADataSource, AConverterCLSID, nullptr);
  return tab;
}
