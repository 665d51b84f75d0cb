// The tab integrations a site form calls: the getting-started guide, the
// data-protection tab and the user-defined frames. The site form makes them
// by name through its class-wide registry; the integrations layer above
// implements and registers them.
#pragma once

#include <functional>

#include "DB.h"
#include "iFrameController.h"
#include "iKVORStylesACe.h"
#include "iSiteForm.h"
#include "iZelvo.h"
#include "uParams.h"
#include "uZvActionList.h"
#include "uZvMultiAction.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"

// Asked before the guide switches pages; false keeps the page.
using TZvShowGuidePageEvent = std::function<bool(bool ASkipPage)>;

// Named ahead because IZvGuideFrameSite::GetGuide returns a reference to it, while the full
// declaration comes after that interface.
struct IZvGuideFrameFormIntegration;

// The site form's side of the guide.
struct IZvGuideFrameSite : public virtual IInterface {
  // Interface queries find the contract by this value, so it has to stay unique and be the same on
  // both sides.
  static constexpr TGUID IID{0x5C0E7A91, 0x3B2D, 0x4F86, {0x9E, 0x14, 0x27, 0xA8, 0x60, 0xD3, 0x4B, 0x1F}};
  // Whether showing and hiding the guide may proceed.
  virtual bool ProceedAllHideGuide() = 0;
  virtual IRef<IZvGuideFrameFormIntegration> GetGuide() = 0;
};

// The guide as the form drives it. With virtual inheritance, a class that implements several such
// interfaces has a single IInterface base. A static_cast cannot go down from that base, so
// reaching another interface takes a dynamic_cast or a query by IID.
struct IZvGuideFrameFormIntegration : public virtual IInterface {
  static constexpr TGUID IID{0x8D2F4B63, 0x71E0, 0x4A5C, {0xB9, 0x3E, 0x05, 0xC4, 0xD8, 0x21, 0x6F, 0xA7}};
  virtual void CreateFrame() = 0;
  // Saving and loading share one parameter type, so an implementation has to read in
  // LoadingProperties the same names it writes here.
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SetDefaultProperties() = 0;
  // The form arrives as a reference while GetGuide hands out one to the guide. If both sides keep
  // theirs, they hold each other until one lets go.
  virtual void SetIntegrationContext(const IRef<IZvSiteForm>& AValue) = 0;
  virtual void Show(bool AShow) = 0;
  virtual TZvTabSheet* GetPage() = 0;
  virtual bool GetSkipPage() = 0;
  virtual void SetSkipPage(bool AValue) = 0;
  // Returns a copy, so changing it leaves the stored handler alone. Calling an empty std::function
  // throws, so test it first.
  virtual TZvShowGuidePageEvent GetOnShowPageEvent() = 0;
  virtual void SetOnShowPageEvent(const TZvShowGuidePageEvent& AValue) = 0;
  virtual TZvMultiAction* GetActNew() = 0;
  // Actions, tabs and page controls pass as bare pointers that carry no ownership: what is set
  // must outlive its use by the guide.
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

struct IZvDataProtectionFrameFormIntegration : public virtual IInterface {
  static constexpr TGUID IID{0x2A9C6E14, 0xD05B, 0x47F3, {0x8B, 0x61, 0x3C, 0xE2, 0x97, 0x0A, 0x5D, 0x48}};
  // Unlike the guide's CreateFrame, this one needs an action list from the caller.
  virtual void CreateFrame(TZvActionList* AActionList) = 0;
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SetDefaultProperties() = 0;
  virtual void SetIntegrationContext(const IRef<IZvSiteForm>& AValue) = 0;
  virtual TZvTabSheet* GetPage() = 0;
  virtual TZvPageControl* GetPageControl() = 0;
  virtual void SetPageControl(TZvPageControl* AValue) = 0;
  // What passes here is a TDataSource, not a dataset; code that needs the dataset has to go
  // through the source.
  virtual TDataSource* GetDataSet() = 0;
  virtual void SetDataSet(TDataSource* AValue) = 0;
  virtual bool GetIsSupported() = 0;
  virtual void SetIsSupported(bool AValue) = 0;
  virtual void SetDisplayNameLabel(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetDisplayNameLabel() = 0;
  virtual void SetDisplayNameField(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetDisplayNameField() = 0;
};

struct IZvUserDefinedFrameFormIntegration : public virtual IInterface {
  static constexpr TGUID IID{0x93A4F16B, 0x0E2D, 0x4C8B, {0xA7, 0x35, 0x58, 0xD0, 0x1C, 0x9F, 0x26, 0xE4}};
  // The static type of the second argument selects the overload: a TZvPanel held as a TWinControl
  // pointer lands here, and a bare nullptr is ambiguous.
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TWinControl* AControl) = 0;
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet) = 0;
  // The form without AMandatory does not say which value it stands for; pass the flag where it
  // matters.
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvTabSheet* ATabSheet, bool AMandatory) = 0;
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* APanel) = 0;
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* APanel, bool AMandatory) = 0;
  // The style manager is a bare pointer and the frame controller a reference, so the caller keeps
  // the style manager alive as long as it is used.
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                                  IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                  const IRef<IZvFrameController>& AFrameController) = 0;
  virtual IRef<IZvWinControl> Add(TMenuItem* AShowMenuItem, TZvPanel* ADetailPanel, TForm* AOwner,
                                  IZvKvorStyleManagerACe* AKvorStyleManagerACe,
                                  const IRef<IZvFrameController>& AFrameController, bool AMandatory) = 0;
  // There is no result, so a failure can reach the caller only as an exception.
  virtual void CreateOrUpdateUserDefinedFormConditions(const TGUID& ABOClassID, const IRef<IZvContext>& AContext,
                                                       TCustomForm* ASiteAppForm) = 0;
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SetDefaultProperties() = 0;
  // Takes its own context interface, not the site form as the other two integrations do.
  virtual void SetIntegrationContext(const IRef<IZvUserDefinedFrameFormIntegrationContext>& AValue) = 0;
};
