// The data-protection tab of a site form: "Ochrana dat", the personal-data
// protection view of the current record, a frame made through the tab's
// frame controller over the site's data source, with a refresh action on
// F11.
#pragma once

#include "DB.h"
#include "iControls.h"
#include "iSiteFormIntegrations.h"
#include "uParams.h"
#include "uZvAction.h"
#include "uZvActionList.h"
#include "uZvObjects.h"
#include "uZvPageControl.h"

inline constexpr TGUID CLSID_ZvDataProtectionFrame{
    0xBC95953C, 0x535D, 0x49CF, {0x9F, 0x54, 0x53, 0x5D, 0x02, 0x90, 0xBE, 0x02}};
inline constexpr const char16_t* SZvDataProtectionTabName = u"tabDataProtection";
inline constexpr const char16_t* SZvDataProtectionTabCaption = u"Ochrana dat";
inline constexpr const char16_t* SZvDataProtectionRefreshName = u"actRefreshDataProtection";
inline constexpr const char16_t* SZvDataProtectionRefreshCaption = u"Občerstvit";
inline constexpr const char16_t* SZvDataProtectionRefreshHint = u"Občerstvení";
inline constexpr TShortCut ZvDataProtectionRefreshShortCut = 122;  // F11


class TZvDataProtectionFrameFormIntegration : public TZvInterfacedObject,
                                              public virtual IZvDataProtectionFrameFormIntegration {
 public:
  TZvDataProtectionFrameFormIntegration() = default;

  void CreateFrame(TZvActionList* AActionList) override;
  // The tab keeps no settings of its own.
  void SavingProperties(TZvParameters*) override {}
  void LoadingProperties(TZvParameters*) override {}
  void SetDefaultProperties() override {}
  void SetIntegrationContext(const IRef<IZvSiteForm>& AValue) override { fSiteForm = AValue; }
  TZvTabSheet* GetPage() override { return fPage; }
  TZvPageControl* GetPageControl() override { return fPageControl; }
  void SetPageControl(TZvPageControl* AValue) override { fPageControl = AValue; }
  TDataSource* GetDataSet() override { return fDataSet; }
  void SetDataSet(TDataSource* AValue) override { fDataSet = AValue; }
  bool GetIsSupported() override { return fIsSupported; }
  void SetIsSupported(bool AValue) override { fIsSupported = AValue; }
  void SetDisplayNameLabel(const UnicodeString& AValue) override { fDisplayNameLabel = AValue; }
  UnicodeString GetDisplayNameLabel() override { return fDisplayNameLabel; }
  void SetDisplayNameField(const UnicodeString& AValue) override { fDisplayNameField = AValue; }
  UnicodeString GetDisplayNameField() override { return fDisplayNameField; }

  // The refresh action made by CreateFrame (owned by its action list).
  TZvAction* RefreshAction() const { return fRefreshAction; }

 private:
  void RefreshExecute(TObject* Sender);

  IRef<IZvSiteForm> fSiteForm;
  TZvTabSheet* fPage = nullptr;
  TZvPageControl* fPageControl = nullptr;
  TDataSource* fDataSet = nullptr;
  bool fIsSupported = false;
  UnicodeString fDisplayNameLabel;
  UnicodeString fDisplayNameField;
  TZvAction* fRefreshAction = nullptr;
};
