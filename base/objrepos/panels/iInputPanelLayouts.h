// The host's business classes behind the variants of a definable panel: a
// variant (layout) of one panel of one site with its order, name and
// condition, its definition rows (one global, one per user), and the class
// services that list a panel's variants. The panel reaches them through the
// session's object space by class identifier.
#pragma once

#include <vector>

#include "iBusinessObjects.h"
#include "iDefinablePanel.h"

// The variant class, whose objects the panel creates.
inline constexpr TGUID CLSID_ZvInputPanelLayout{0x06339D75, 0x6FEE, 0x4581, {0xB4, 0xA1, 0xC5, 0xCD, 0x49, 0x28, 0xBB, 0x8B}};
// The class whose class services list the variants of a panel.
inline constexpr TGUID CLSID_ZvInputPanelLayoutList{0x77874E87, 0xC3E6, 0x418A, {0x82, 0xEF, 0xA3, 0x2B, 0x1B, 0xE0, 0xDE, 0xCE}};
// The users, whom an own definition row refers to.
inline constexpr TGUID CLSID_ZvUser{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};

// One definition row of a variant: whose it is (a null user for the global
// one), the placement mode it switches on and the definition text.
struct IZvInputPanelDefinition : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x49BDEA7E, 0x6BF3, 0x4963, {0xA7, 0x39, 0x06, 0xE9, 0xBA, 0x9C, 0x6B, 0x14}};
  virtual IRef<IZvBusinessMoniker> GetUser_ID() = 0;
  virtual void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  virtual TZvPanelDynamicDisplay GetDynamicDisplay() = 0;
  virtual void SetDynamicDisplay(TZvPanelDynamicDisplay AValue) = 0;
  virtual void SetFieldsDef(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetFieldsDefinitionAsString() = 0;
};

// One variant of a panel.
struct IZvInputPanelLayout : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x4E96B95E, 0x562B, 0x4538, {0xAC, 0x2F, 0xF8, 0xB7, 0xC5, 0x07, 0x65, 0x4B}};
  virtual UnicodeString GetSiteClassID() = 0;
  virtual void SetSiteClassID(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetPanelName() = 0;
  virtual void SetPanelName(const UnicodeString& AValue) = 0;
  virtual int32_t GetLayoutOrder() = 0;
  virtual void SetLayoutOrder(int32_t AValue) = 0;
  virtual UnicodeString GetLayoutName() = 0;
  virtual void SetLayoutName(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetLayoutExpression() = 0;
  virtual void SetLayoutExpression(const UnicodeString& AValue) = 0;
  // The definition rows (IZvInputPanelDefinition objects).
  virtual IRef<IZvBusinessMonikerCollection> GetRows() = 0;
  // The row of a user ("0000000000": the global one), when it exists.
  virtual bool TryGetDefinition(const UnicodeString& AUserID, IRef<IZvInputPanelDefinition>& ADefinition) = 0;
};

// The class services of CLSID_ZvInputPanelLayoutList.
struct IZvInputPanelLayoutList : public virtual IInterface {
  static constexpr TGUID IID{0x0858894C, 0x5DFF, 0x4EB3, {0x82, 0xFE, 0x50, 0x63, 0xAB, 0xD8, 0xA9, 0x6B}};
  // The variants of a panel of a site, in their order.
  virtual std::vector<IRef<IZvBusinessMoniker>> GetLayouts(const UnicodeString& ASiteClassID,
                                                           const UnicodeString& APanelName) = 0;
};
