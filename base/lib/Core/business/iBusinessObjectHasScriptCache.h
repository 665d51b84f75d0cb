// Whether a business class's script defines a hook: the business object
// asks its scripting engine, the cache keeps the answer per class.
#pragma once

#include "Interfaces.h"

// Declared ahead because the two interfaces refer to each other: the object hands out the cache,
// and each query of the cache takes an object.
struct IZvBusinessObjectHasScriptCache;

// The answering side of the pair. A query of the cache receives an object through this interface
// and, while it has no answer yet, asks HasScript for the slot's hook name. Since the answer is
// kept for the class, HasScript must depend on the class alone: a reply that differed between two
// objects of one class would be frozen at whatever the first one said.
struct IZvBusinessObjectHasScript : public virtual IInterface {
  // The identifier by which QueryInterface finds this interface; an object that does not answer to
  // it cannot be asked about hooks.
  static constexpr TGUID IID{0x68E91237, 0xE156, 0x437E, {0xB1, 0x90, 0x98, 0x6C, 0x5C, 0xF3, 0xC6, 0x99}};
  // Whether the object's class script defines the hook of that name.
  virtual bool HasScript(const UnicodeString& AHookName) = 0;
  // A caller takes the cache from here and then passes the object itself to one of its queries, so
  // the object is both the way to the cache and the source of a first answer.
  virtual IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache() = 0;
};

// The hooks in the cache's slot order: slot, query, the hook's name.
#define ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(X) \
  X(0, HasAfterGetFieldValue_Hook, u"AfterGetFieldValue_Hook") \
  X(1, Has_AfterSetFieldValue_Hook, u"_AfterSetFieldValue_Hook") \
  X(2, HasAfterSetFieldValue_PreHook, u"AfterSetFieldValue_PreHook") \
  X(3, Has_AfterSetFieldValue_PreHook, u"_AfterSetFieldValue_PreHook") \
  X(4, Has_FieldValidate_PostHook, u"_FieldValidate_PostHook") \
  X(5, HasCompleteRollValidateParams_Hook, u"CompleteRollValidateParams_Hook") \
  X(6, Has_FillRollInitParams_Hook, u"_FillRollInitParams_Hook") \
  X(7, Has_GetFieldRollInfo_Hook, u"_GetFieldRollInfo_Hook") \
  X(8, Has_LoadChildren_PostHook, u"_LoadChildren_PostHook") \
  X(9, HasAfterRollValidate_Hook, u"AfterRollValidate_Hook") \
  X(10, HasAfterConnectToObjectSpace_Hook, u"AfterConnectToObjectSpace_Hook") \
  X(11, Has_GetFieldRollForcedField_Hook, u"_GetFieldRollForcedField_Hook") \
  X(12, HasCreate_Hook, u"Create_Hook") \
  X(13, Has_CanModifyField_Hook, u"_CanModifyField_Hook") \
  X(14, Has_BeforeDataChange_PreHook, u"_BeforeDataChange_PreHook") \
  X(15, Has_LoadChildren_PreHook, u"_LoadChildren_PreHook") \
  X(16, HasAfterSetFieldValue_Hook, u"AfterSetFieldValue_Hook") \
  X(17, HasBeforeLoad_Hook, u"BeforeLoad_Hook") \
  X(18, Has_BeforeDataChange_PostHook, u"_BeforeDataChange_PostHook") \
  X(19, Has_AfterDataChange_PreHook, u"_AfterDataChange_PreHook") \
  X(20, Has_AfterDataChange_PostHook, u"_AfterDataChange_PostHook") \
  X(21, Has_BeforeLoad_PreHook, u"_BeforeLoad_PreHook") \
  X(22, Has_BeforeLoad_PostHook, u"_BeforeLoad_PostHook") \
  X(23, HasAfterLoad_Hook, u"AfterLoad_Hook") \
  X(24, HasBeforeSave_Hook, u"BeforeSave_Hook") \
  X(25, Has_BeforeSave_PreHook, u"_BeforeSave_PreHook") \
  X(26, Has_BeforeSave_PostHook, u"_BeforeSave_PostHook") \
  X(27, HasAfterSave_Hook, u"AfterSave_Hook") \
  X(28, Has_BeforeSaveBlock_PreHook, u"_BeforeSaveBlock_PreHook") \
  X(29, Has_BeforeSaveBlock_PostHook, u"_BeforeSaveBlock_PostHook") \
  X(30, Has_FinalizeSave_PreHook, u"_FinalizeSave_PreHook") \
  X(31, Has_NewWithoutIdentity_PreHook, u"_NewWithoutIdentity_PreHook") \
  X(32, Has_NewWithoutIdentity_PostHook, u"_NewWithoutIdentity_PostHook") \
  X(33, HasNew_Hook, u"New_Hook") \
  X(34, Has_SaveChildren_PreHook, u"_SaveChildren_PreHook") \
  X(35, Has_SaveChildren_PostHook, u"_SaveChildren_PostHook") \
  X(36, Has_AfterValidate_PreHook, u"_AfterValidate_PreHook") \
  X(37, Has_AfterValidate_PostHook, u"_AfterValidate_PostHook") \
  X(38, HasValidate_Hook, u"Validate_Hook") \
  X(39, Has_Prefill_PreHook, u"_Prefill_PreHook") \
  X(40, HasPrefill_Hook, u"Prefill_Hook") \
  X(41, Has_New_PreHook, u"_New_PreHook") \
  X(42, Has_AfterConfirmation_Hook, u"_AfterConfirmation_Hook") \
  X(43, Has_BeforeValidate_PreHook, u"_BeforeValidate_PreHook") \
  X(44, Has_BeforeValidate_PostHook, u"_BeforeValidate_PostHook") \
  X(45, Has_InternalNew_PreHook, u"_InternalNew_PreHook") \
  X(46, Has_InitNewIdentity_PreHook, u"_InitNewIdentity_PreHook") \
  X(47, Has_InitNewIdentity_PostHook, u"_InitNewIdentity_PostHook") \
  X(48, Has_FieldCorrect_PostHook, u"_FieldCorrect_PostHook") \
  X(49, Has_InternalNew_PostHook, u"_InternalNew_PostHook") \
  X(50, Has_AllowDateValidate_PostHook, u"_AllowDateValidate_PostHook") \
  X(51, Has_AfterClearCollection_PreHook, u"_AfterClearCollection_PreHook") \
  X(52, Has_AfterClearCollection_PostHook, u"_AfterClearCollection_PostHook") \
  X(53, Has_BeforeClearCollection_PreHook, u"_BeforeClearCollection_PreHook") \
  X(54, Has_BeforeClearCollection_PostHook, u"_BeforeClearCollection_PostHook") \
  X(55, Has_AfterLoadCollection_PreHook, u"_AfterLoadCollection_PreHook") \
  X(56, Has_AfterLoadCollection_PostHook, u"_AfterLoadCollection_PostHook") \
  X(57, HasAddIndividualDiscount_Hook, u"AddIndividualDiscount_Hook") \
  X(58, HasCanRecalculateVATRates_Hook, u"CanRecalculateVATRates_Hook") \

// Must equal the number of entries in the list: slots 0 to 58 make 59. A new hook takes slot 59
// and raises this to 60. If the count is too small, the name table does not compile; if it is too
// large, the table ends in null pointers, which a caller walking the slots would read as names.
constexpr int ZvBusinessObjectScriptHookCount = 59;

// One query per hook, in slot order; each answers whether the hook exists,
// asking AObject only the first time.
struct IZvBusinessObjectHasScriptCache : public virtual IInterface {
  static constexpr TGUID IID{0x2B403BE7, 0xEF25, 0x4ADF, {0x80, 0x7C, 0xC2, 0xB1, 0x7A, 0xC4, 0xE5, 0x38}};
// Uses only the query argument; slot 0, for example, becomes the pure virtual
// HasAfterGetFieldValue_Hook. Two entries with the same query name would declare one function
// twice and fail to compile.
#define ZV_DECLARE_HOOK_QUERY(slot, query, name) virtual bool query(const IRef<IZvBusinessObjectHasScript>& AObject) = 0;
  // The list order becomes the order of the virtual functions, so inserting or moving an entry
  // changes the interface's layout, and everything that implements or calls it must be rebuilt
  // together. Adding an entry also obliges every implementing class to define the new query, or it
  // stays abstract.
  ZV_BUSINESS_OBJECT_SCRIPT_HOOKS(ZV_DECLARE_HOOK_QUERY)
#undef ZV_DECLARE_HOOK_QUERY
};

// The query of a slot, for callers that walk the hooks (a bad slot fails
// an assertion).
bool ZvHasScriptHook(IZvBusinessObjectHasScriptCache& ACache, int ASlot, const IRef<IZvBusinessObjectHasScript>& AObject);
// The hook name a slot asks for.
extern const char16_t* const ZvScriptHookNames[ZvBusinessObjectScriptHookCount];
