/*
 * Adds the tab and its refresh action to a site form. CreateFrame needs the page control, data
 * source, site form and supported flag set beforehand, as it passes them on at once; the action
 * then finds its way back to the frame through the tab.
 */
#include "uDataProtectionFrameFormIntegration.h"

#include "uFrameFormIntegrationTab.h"

void TZvDataProtectionFrameFormIntegration::CreateFrame(TZvActionList* AActionList) {
  // Cleared first, so that an unsupported form ends with no tab and RefreshExecute has nothing to
  // do.
  fPage = nullptr;
  if (!GetIsSupported()) return;
  fPage = ZvNewIntegrationTab(
      GetPageControl(), SZvDataProtectionTabName, SZvDataProtectionTabCaption, nullptr, CLSID_ZvDataProtectionFrame,
      {IRef<IInterface>(fSiteForm.get()), IRef<IInterface>(static_cast<IZvDataProtectionFrameFormIntegration*>(this))},
      fDataSet, TGUID{});
  auto* act = new TZvAction(AActionList);
  act->SetActionList(AActionList);
  act->SetCategory(SZvDataProtectionTabName);
  act->SetCaption(SZvDataProtectionRefreshCaption);
  act->SetHint(SZvDataProtectionRefreshHint);
  act->SetName(SZvDataProtectionRefreshName);
  act->SetShortCut(ZvDataProtectionRefreshShortCut);
  act->OnExecute = TZvNotifyEvent::Bind<TZvDataProtectionFrameFormIntegration,
                                        &TZvDataProtectionFrameFormIntegration::RefreshExecute>(this);
  fRefreshAction = act;
}

void TZvDataProtectionFrameFormIntegration::RefreshExecute(TObject*) {
  if (!fPage) return;
  IRef<IZvFrameController> controller = fPage->GetFrameController();
  if (!controller) return;
  // The frame was registered under the tab's name, so that name finds it again; no frame pointer
  // is kept here.
  if (IRef<IZvFrame> frame = controller->FindFrame(fPage->Name())) frame->Refresh();
}
