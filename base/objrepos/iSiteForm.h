// What a site form offers beside IZvSiteForm (zcl/iControls.h): the opening
// done notice, the refresh of its function bar, the multi-change hooks, the
// menu look-up of the user-defined frames, the script hooks its frames
// raise, and the fast search a site may carry.
#pragma once

#include "Menus.h"
#include "iControls.h"
#include "uParams.h"

class TDataSet;
class TDataSource;
class TZvCustomBusinessObject;
struct IZvBusinessObject;

// The site object tells the form that its opening is complete.
struct IZvSiteFormOpen : public virtual IInterface {
  static constexpr TGUID IID{0x2E5B7C31, 0x8A4D, 0x4F60, {0x9B, 0x12, 0x6C, 0x3E, 0xA0, 0x71, 0x5D, 0x28}};
  virtual void OpenDone() = 0;
};

// The support menu of a site form rebuilds its function bar.
struct IZvSFCKvorGUI : public virtual IInterface {
  static constexpr TGUID IID{0x7A14D2E6, 0x3F58, 0x4B9C, {0x81, 0x6D, 0x02, 0xC7, 0x9E, 0x43, 0xB5, 0x1A}};
  virtual void RefreshActions() = 0;
};

// Called round a change of several fields at once (the multi-change dialog).
struct IZvFieldsMultiChangeSite : public virtual IInterface {
  static constexpr TGUID IID{0x4C8E1F90, 0x6B27, 0x4D3A, {0xA5, 0x5E, 0x93, 0x0D, 0x71, 0xC6, 0x28, 0xB4}};
  virtual void FieldsMultiChangeHookA() = 0;
  virtual void FieldsMultiChangeHookB() = 0;
};

// The site form's side of the user-defined frames: its menu items by
// component name (nil when the form has no such item).
struct IZvUserDefinedFrameFormIntegrationContext : public virtual IInterface {
  static constexpr TGUID IID{0x6E1B2F40, 0x93C7, 0x4D15, {0xA2, 0x8E, 0x4F, 0x07, 0xB6, 0x3D, 0x91, 0xC5}};
  virtual TMenuItem* MenuItemByName(const UnicodeString& AName) = 0;
};

// Script hooks the documents frame of a site raises through its form.
struct IZvFCDocumentsSiteScriptingHooks : public virtual IInterface {
  static constexpr TGUID IID{0x91B3E6A2, 0x2D4F, 0x4C17, {0x8E, 0x60, 0x5A, 0xF1, 0x07, 0xC9, 0x3B, 0x84}};
  virtual void DoDocuments_ContentActivated_Hook(TZvCustomBusinessObject* AContent) = 0;
  virtual void DoDocuments_ContentSaved_Hook(TZvCustomBusinessObject* AContent) = 0;
  virtual void DoDocuments_BeforeChange_Hook(const IRef<IZvBusinessObject>& ASourceObject, int32_t AOperation) = 0;
};

// Script hooks the user-defined frames of a site raise through its form.
struct IZvFCUserDefinedFrameFormSiteScriptingHooks : public virtual IInterface {
  static constexpr TGUID IID{0x3F7A0C58, 0xE1B6, 0x4A92, {0xB4, 0x2D, 0x81, 0x6E, 0xF5, 0x20, 0x9C, 0x37}};
  virtual void Do_AfterUpdateUserDataset_Hook(TDataSet* AUserDataset) = 0;
  virtual void Do_AfterChangeUDF_Hook(const UnicodeString& AUDFCLSID, NativeInt AUDFForm) = 0;
  virtual void Do_UserDefForm_AfterActualizeForm_Hook(TDataSource* ADataSource) = 0;
};

// The fast search of a site: its settings travel with the site's stored
// properties, and it shows its menu item on the site's first showing.
struct IZvSiteFastSearch : public virtual IInterface {
  static constexpr TGUID IID{0xD05C93E7, 0x4A61, 0x4E2B, {0x9F, 0x38, 0x17, 0xB2, 0x6D, 0x8A, 0xE4, 0x05}};
  virtual void SavingProperties(TZvParameters* AParams) = 0;
  virtual void LoadingProperties(TZvParameters* AParams) = 0;
  virtual void SetDefaultProperties() = 0;
  // ASiteForm: the form (its IZvSiteForm).
  virtual void ShowMenuItem(const IRef<IZvSiteForm>& ASiteForm) = 0;
  // Shows or hides the search line (the view menu's switch).
  virtual void SwitchVisual(bool AVisible) {}
};
