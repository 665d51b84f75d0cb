// The getting-started guide tab of a site form.
//
// The tab "Začínáme&..." is offered when "guide.txt" lies in the folder of
// the running program and holds a non-empty section named by the packed
// class identifier of the site. Its frame (made through the tab's frame
// controller by class identifier) reads that section; the integration
// only makes the tab, shows and hides it and remembers the user's choice
// to skip it ("GuideSkip").
#pragma once

#include <functional>

#include "iControls.h"
#include "iSiteFormIntegrations.h"
#include "uParams.h"
#include "uZvMultiAction.h"
#include "uZvObjects.h"
#include "uZvPageControl.h"


inline constexpr TGUID CLSID_ZvGuideFrame{0xF9CDEC2B, 0x25BB, 0x4103, {0x96, 0xC8, 0x49, 0xA4, 0xC7, 0x32, 0x7D, 0x34}};
inline constexpr TGUID CLSID_ZvGuideFrameConverter{
    0xCE993BA2, 0x4025, 0x4C83, {0x86, 0x21, 0xE7, 0x11, 0x1A, 0x75, 0x06, 0x84}};
inline constexpr const char16_t* SZvGuideFileName = u"guide.txt";
inline constexpr const char16_t* SZvGuideTabName = u"tabGuide";
inline constexpr const char16_t* SZvGuideTabCaption = u"Začínáme&...";
inline constexpr const char16_t* SZvGuideSkipKey = u"GuideSkip";


class TZvGuideFrameFormIntegration : public TZvInterfacedObject, public virtual IZvGuideFrameFormIntegration {
 public:
  TZvGuideFrameFormIntegration() = default;

  void CreateFrame() override;
  void SavingProperties(TZvParameters* AParams) override;
  void LoadingProperties(TZvParameters* AParams) override;
  void SetDefaultProperties() override { fSkipPage = false; }
  void SetIntegrationContext(const IRef<IZvSiteForm>& AValue) override { fSiteForm = AValue; }
  void Show(bool AShow) override;
  TZvTabSheet* GetPage() override { return fPage; }
  bool GetSkipPage() override { return fSkipPage; }
  void SetSkipPage(bool AValue) override { fSkipPage = AValue; }
  TZvShowGuidePageEvent GetOnShowPageEvent() override { return fOnShowPageEvent; }
  void SetOnShowPageEvent(const TZvShowGuidePageEvent& AValue) override { fOnShowPageEvent = AValue; }
  TZvMultiAction* GetActNew() override { return fActNew; }
  void SetActNew(TZvMultiAction* AValue) override { fActNew = AValue; }
  TZvTabSheet* GetFirstTab() override { return fFirstTab; }
  void SetFirstTab(TZvTabSheet* AValue) override { fFirstTab = AValue; }
  TZvTabSheet* GetSkipTab() override { return fSkipTab; }
  void SetSkipTab(TZvTabSheet* AValue) override { fSkipTab = AValue; }
  TZvPageControl* GetPageControl() override { return fPageControl; }
  void SetPageControl(TZvPageControl* AValue) override { fPageControl = AValue; }
  bool GetCanShow() override { return fCanShow; }
  void SetCanShow(bool AValue) override { fCanShow = AValue; }
  bool GetCanProcessPage() override { return fCanProcessPage; }
  void SetCanProcessPage(bool AValue) override { fCanProcessPage = AValue; }
  bool GetIsSupported() override { return fIsSupported; }
  void SetIsSupported(bool AValue) override { fIsSupported = AValue; }
  bool GetShowSkipCheckBox() override { return fShowSkipCheckBox; }
  void SetShowSkipCheckBox(bool AValue) override { fShowSkipCheckBox = AValue; }
  bool ExistsFile() override;

  // Whether the guide file has a non-empty section for the site.
  bool HasGuideForSite();

  // The folder of the running program, with a trailing "/" (the folder of
  // /proc/self/exe). Tests may put another folder in its place; an empty
  // text returns to the program's own.
  static UnicodeString ProgramFolder();
  static void SetProgramFolder(const UnicodeString& AFolder);
  static UnicodeString GuideFileName() { return ProgramFolder() + SZvGuideFileName; }

 private:
  void ShowGuidePage();

  TZvShowGuidePageEvent fOnShowPageEvent;
  IRef<IZvGuideFrameSite> fFrameSite;
  IRef<IZvSiteForm> fSiteForm;
  TZvTabSheet* fPage = nullptr;
  bool fSkipPage = false;
  TZvPageControl* fPageControl = nullptr;
  bool fCanShow = true;
  bool fCanProcessPage = false;
  bool fIsSupported = false;
  bool fShowSkipCheckBox = true;
  TZvTabSheet* fFirstTab = nullptr;
  TZvTabSheet* fSkipTab = nullptr;
  TZvMultiAction* fActNew = nullptr;
};
