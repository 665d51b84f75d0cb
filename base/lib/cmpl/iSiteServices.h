// Small services the site forms and the data grids call: the customer
// portal's send wizard and the sum-fields editor (both implemented by
// other modules, found through the application context's class-object
// factory), the picture identifiers of a site record and the site form's
// list of watchdog-request helpers.
#pragma once

#include <initializer_list>

#include "Site.Interfaces.h"
#include "iDynamicSQL.h"
#include "iGenericsCollections.h"
#include "iZelvo.h"

class TCustomForm;
class TDataSource;
class TObjectList;
struct IZvBusinessObject;

struct TZvSystemInfoData {
  UnicodeString ErrorMessage;
  UnicodeString ErrorCallStack;
  IRef<IZvRunEnvironment> RunEnv;
};

struct TZvCustomerPortalSendWizardData {
  bool ErrorMode = false;
  TZvSystemInfoData SystemInfoData;
};

struct TZvLastDefinition {
  UnicodeString Name;
  bool Global = false;
  bool Default = false;
};

using TGetCurrentObjectEvent = TZvEvent<IRef<IZvBusinessObject>()>;

struct TZvSumFieldsEditorData {
  IRef<IZvDynamicSQL> DynSQL;
  TDataSource* DataSource = nullptr;
  UnicodeString ID;
  // The grid's show-grid definitions (not owned).
  TObjectList* DefaultDefinitionsList = nullptr;
  TZvLastDefinition LastDefinition;
  TGUID ObjectClassID{};
  std::function<IRef<IZvBusinessObject>()> OnGetCurrentObject;
};

inline constexpr TGUID ZvCustomerPortalSendWizardCLSID{0x7D92F468, 0x5D20, 0x4F15, {0xBB, 0xB5, 0x24, 0xD4, 0x30, 0x28, 0x26, 0x22}};
inline constexpr TGUID ZvSumFieldsEditorCLSID{0x37C1CD66, 0x16D5, 0x4684, {0xB9, 0x15, 0x01, 0xF5, 0x55, 0x17, 0xB7, 0x93}};

// What the wizard's module registers for its class.
struct IZvCustomerPortalSendWizard : public virtual IInterface {
  static constexpr TGUID IID{0xDF7AAE4D, 0x014E, 0x41E2, {0xB7, 0x6F, 0x74, 0x0E, 0x49, 0x79, 0x69, 0xEF}};
  virtual void Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext,
                       const TZvCustomerPortalSendWizardData& AData) = 0;
};

// What the editor's module registers for its class.
struct IZvSumFieldsEditor : public virtual IInterface {
  static constexpr TGUID IID{0xF850BEC6, 0xC444, 0x4E65, {0x9B, 0x9D, 0xA2, 0xD2, 0xD2, 0x59, 0xF2, 0xA0}};
  virtual void Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext, const TZvSumFieldsEditorData& AData) = 0;
};

class CFxCustomerPortalSendWizard {
 public:
  CFxCustomerPortalSendWizard() = delete;
  // A class the factory does not know raises "Třída %s nebyla
  // registrována!"; an object without the wizard's interface the platform's
  // interface-cast error.
  static void Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext,
                      const TZvCustomerPortalSendWizardData& AData);
};

class CFxSumFieldsEditor {
 public:
  CFxSumFieldsEditor() = delete;
  static void Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext, const TZvSumFieldsEditorData& AData);
};

// Both entries null, then the GUIDs from the large picture on; at most two.
TZvBitmapIds ZvCreateBitmapIds(std::initializer_list<TGUID> AIds);

// A watchdog-request helper; the site form names what it asks of one.
// The operations keep their order: the site form asks the eighth and the
// ninth.
struct IZvWDRHelper : public virtual IInterface {
  static constexpr TGUID IID{0x4431188A, 0x9556, 0x480D, {0xB5, 0xE4, 0xE0, 0x28, 0x22, 0xE0, 0x8B, 0xE2}};
  virtual UnicodeString GetCaption() { return {}; }
  virtual UnicodeString GetHint() { return {}; }
  virtual int32_t GetItemCount() { return 0; }
  virtual UnicodeString GetItemCaption(int32_t AIndex) { return {}; }
  virtual void ExecuteItem(int32_t AIndex) {}
  virtual bool GetEnabled() { return true; }
  virtual void Refresh() {}
  // The packed identifier of the one stored definition the helper stands
  // for (the null packed GUID for none) ...
  virtual UnicodeString GetOwnDefinitionID() = 0;
  // ... and whether it offers that definition only (then the site leaves it out).
  virtual bool IsOwnDefinitionOnly() = 0;
};

struct IZvWDRHelperInit : public virtual IInterface {
  static constexpr TGUID IID{0x70BAD35D, 0x4284, 0x485B, {0xB5, 0xE4, 0xD9, 0x00, 0xB5, 0x3D, 0x69, 0xFC}};
  // The site form the helper works for.
  virtual void InitHelper(TCustomForm* ASiteForm) {}
  // The stored definition a helper of one definition offers.
  virtual void SetDefinition(const UnicodeString& AName, const UnicodeString& AValue) {}
};

// The site form's helpers, created through the class-object factory and
// released with the list.
class TZvWDRHelperList : public TObject {
 public:
  TZvWDRHelperList();
  // The new helper; a class the factory does not know or an object without
  // IZvWDRHelperInit raises (nothing is added).
  IRef<IZvWDRHelperInit> Add(const TGUID& AWDRCLSID);
  // A helper made elsewhere, kept as it is.
  void Append(const IRef<IInterface>& AHelper) { fWDRHelperList->Add(AHelper); }
  int GetCount() { return fWDRHelperList->GetCount(); }
  // Nil when the helper at the index is no IZvWDRHelper.
  IRef<IZvWDRHelper> GetItem(int AIndex);

 private:
  IRef<IZvList<IRef<IInterface>>> fWDRHelperList;
};

// The object the application context's class-object factory makes for the
// class; "Třída %s nebyla registrována!" when it makes none.
IRef<IInterface> ZvCreateClassObject(const TGUID& AClassID);
