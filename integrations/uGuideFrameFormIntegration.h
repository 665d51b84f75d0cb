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
#include "uParams.h"
#include "uZvMultiAction.h"
#include "uZvObjects.h"
#include "uZvPageControl.h"

// Asked before the guide switches pages; false keeps the page.
using TZvShowGuidePageEvent = std::function<bool(bool ASkipPage)>;

inline constexpr TGUID CLSID_ZvGuideFrame{0xF9CDEC2B, 0x25BB, 0x4103, {0x96, 0xC8, 0x49, 0xA4, 0xC7, 0x32, 0x7D, 0x34}};
inline constexpr TGUID CLSID_ZvGuideFrameConverter{
    0xCE993BA2, 0x4025, 0x4C83, {0x86, 0x21, 0xE7, 0x11, 0x1A, 0x75, 0x06, 0x84}};
inline constexpr const char16_t* SZvGuideFileName = u"guide.txt";
inline constexpr const char16_t* SZvGuideTabName = u"tabGuide";
inline constexpr const char16_t* SZvGuideTabCaption = u"Začínáme&...";
inline constexpr const char16_t* SZvGuideSkipKey = u"GuideSkip";

struct IZvGuideFrameFormIntegration;

// The site form's side of the guide.
struct IZvGuideFrameSite : public virtual IInterface {
  static constexpr TGUID IID{0x5C0E7A91, 0x3B2D, 0x4F86, {0x9E, 0x14, 0x27, 0xA8, 0x60, 0xD3, 0x4B, 0x1F}};
  // Whether showing and hiding the guide may proceed.
  virtual bool ProceedAllHideGuide() = 0;
  virtual IRef<IZvGuideFrameFormIntegration> GetGuide() = 0;
};

struct IZvGuideFrameFormIntegration : public virtual IInterface {
  static constexpr TGUID IID{0x8D2F4B63, 0x71E0, 0x4A5C, {0xB9, 0x3E, 0x05, 0xC4, 0xD8, 0x21, 0x6F, 0xA7}};
  virtual void CreateFrame() = 0;
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SetDefaultProperties() = 0;
  virtual void SetIntegrationContext(const IRef<IZvSiteForm>& AValue) = 0;
  virtual void Show(bool AShow) = 0;
  virtual TZvTabSheet* GetPage() = 0;
  virtual bool GetSkipPage() = 0;
  virtual void SetSkipPage(bool AValue) = 0;
  virtual TZvShowGuidePageEvent GetOnShowPageEvent() = 0;
  virtual void SetOnShowPageEvent(const TZvShowGuidePageEvent& AValue) = 0;
  virtual TZvMultiAction* GetActNew() = 0;
  virtual void SetActNew(TZvMultiAction* AValue) = 0;
  virtual TZvTabSheet* GetFirstTab() = 0;
  virtual void SetFirstTab(TZvTabSheet* AValue) = 0;
  virtual TZvTabSheet* GetSkipTab() = 0;
  virtual void SetSkipTab(TZvTabSheet* AValue) = 0;
  virtual TZvPageControl* GetPageControl() = 0;
  virtual void SetPageControl(TZvPageControl* AValue) = 0;
  virtual bool GetCanShow() = 0;
  virtual void SetCanShow(bool AValue) = 0;
  virtual bool GetCanProcessPage() = 0;
  virtual void SetCanProcessPage(bool AValue) = 0;
  virtual bool GetIsSupported() = 0;
  virtual void SetIsSupported(bool AValue) = 0;
  virtual bool GetShowSkipCheckBox() = 0;
  virtual void SetShowSkipCheckBox(bool AValue) = 0;
  virtual bool ExistsFile() = 0;
};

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
