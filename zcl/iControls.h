// What the framework's containers answer about themselves: their place
// among tabbed containers, the framework page control and tab sheet, the
// site form, and a disabled-alignment period.
#pragma once

#include "Controls.h"
#include "iZelvo.h"

class TCustomForm;
class TMenuItem;

// A framework container that answers its tabbed path itself.
struct IZvWinControl : public virtual IInterface {
  static constexpr TGUID IID{0x862EFB89, 0xFCB8, 0x415C, {0xAA, 0x17, 0x52, 0xB7, 0x44, 0xFC, 0x7C, 0x35}};
  virtual TWinControl* GetParent() = 0;
  virtual TWinControl* GetControl() = 0;
  virtual UnicodeString TabbedParentPath() = 0;
  virtual bool IsOnVisiblePage() = 0;
};

// The framework page control: its active page, and activating one (false
// when the page control refuses).
struct IZCLPageControl : public virtual IInterface {
  static constexpr TGUID IID{0xF217E5FE, 0x77CA, 0x4D16, {0x8D, 0xD8, 0x4E, 0x2D, 0xAA, 0xF0, 0x65, 0x33}};
  virtual TWinControl* GetActivePageControl() = 0;
  virtual bool ZvSetActivePage(TWinControl* APage) = 0;
};

// A framework tab sheet of a page control.
struct IZCLTabSheet : public virtual IInterface {
  static constexpr TGUID IID{0x09E563F5, 0xC024, 0x482B, {0x96, 0xB3, 0xFA, 0x47, 0x73, 0x34, 0x59, 0xFD}};
  virtual TWinControl* GetPageControl() = 0;
};

// Marks a site form.
struct IZCLSiteForm : public virtual IInterface {
  static constexpr TGUID IID{0x04CFBAA0, 0x357B, 0x4136, {0x9C, 0x54, 0x88, 0x43, 0xFD, 0x67, 0x86, 0x9E}};
};

// The site form (owner of the controls laid on it).
struct IZvSiteForm : public virtual IInterface {
  static constexpr TGUID IID{0x196D25CE, 0x7F31, 0x420C, {0xAA, 0x85, 0xBC, 0xC3, 0x0A, 0x3E, 0xD6, 0x0D}};
  // The class identifier of the site (its agenda); the null identifier
  // for a form that names no site.
  virtual TGUID GetSiteCLSID() { return TGUID{}; }
  // The rest reach the site's session through its site object; a form
  // without a site answers nil (the base object space raises instead).
  virtual IRef<IZvContext> GetSiteContext() { return nullptr; }
  virtual IRef<IZvCentralCache> GetCentralCache() { return nullptr; }
  virtual IRef<IZvCompanyCache> GetCompanyCache() { return nullptr; }
  virtual IRef<IZvRunEnvironment> GetRunEnvironment() { return nullptr; }
  // The object spaces as the context hands them out (IZvObjectSpace).
  virtual IRef<IInterface> GetCompanyObjectSpace() { return nullptr; }
  virtual IRef<IInterface> GetBaseObjectSpace() { return nullptr; }
  virtual void ExecuteCommand(const UnicodeString& ASiteCommand) {}
  virtual TMenuItem* MenuItemByName(const UnicodeString& AName) { return nullptr; }
  virtual TGUID GetBusinessObjectCLSID() { return TGUID{}; }
  virtual TCustomForm* GetSiteAppForm() { return nullptr; }
  // Packed to 26 characters.
  virtual UnicodeString GetSiteBusinessComCLSID() { return {}; }
  virtual void InitializationFastSearchDefinition() {}
};

// Whether a control sits on a site form: up the parent chain, while the
// control has both a parent and an owner, true at the first owner that is
// a site form; the top control of the chain (no parent) is never asked.
inline bool IsControlOnSiteForm(TControl* AControl) {
  for (TControl* c = AControl; c && c->Parent() && c->Owner(); c = c->Parent())
    if (dynamic_cast<IZvSiteForm*>(c->Owner())) return true;
  return false;
}

// Called round a period in which the control's alignment is disabled.
// Movable panels answer the same interface (one GUID): their labels are
// laid out by the panel, not scaled by themselves.
struct IZCLControlOverrideAlign : public virtual IInterface {
  static constexpr TGUID IID{0x4A83DAC1, 0x9F8A, 0x464B, {0x80, 0xDA, 0xC5, 0x44, 0x5B, 0x74, 0x24, 0x94}};
  virtual void BeginDisableAlign() = 0;
  virtual void EndDisableAlign() = 0;
};
using IZCLMovablePanel = IZCLControlOverrideAlign;
