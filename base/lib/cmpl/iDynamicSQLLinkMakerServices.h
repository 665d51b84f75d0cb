// What the fast-search and categorization link makers ask of business
// classes that live outside dynamic SQL: the fast-search definitions and
// their look-up, the categorization of firms with its category items, and
// the firm fields the categorization keeps for itself.
#pragma once

#include "StringList.h"
#include "iZRLObjects.h"

// The categorization: its business-class object lists the category items
// and the firm fields it uses.
inline constexpr TGUID ZvCategorizationCLSID{0xC43B684E, 0x1C72, 0x4096, {0xB9, 0x40, 0x68, 0x05, 0xEE, 0x9F, 0x75, 0xCD}};
inline constexpr TGUID ZvCategoryItemCLSID{0x0032E58C, 0xC047, 0x4FAF, {0xBA, 0xC8, 0x0B, 0xA0, 0x1D, 0x5B, 0x74, 0x87}};
// The class the item links name as theirs.
inline constexpr TGUID ZvCategoryItemLinkCLSID{0x413D4B9F, 0x56DD, 0x40FB, {0xBD, 0xD3, 0x9E, 0xD0, 0x88, 0x29, 0x7F, 0x45}};
// The look-up of fast-search definitions by class, and the definitions.
inline constexpr TGUID ZvFastSearchLookupCLSID{0x9F03A491, 0x3553, 0x4A80, {0x96, 0xC6, 0x67, 0x40, 0xD7, 0x65, 0xF2, 0x6F}};
inline constexpr TGUID ZvFastSearchDefinitionCLSID{0xFEA94472, 0xB9DD, 0x422B, {0xBA, 0x1F, 0xE5, 0x3D, 0x88, 0x48, 0xD9, 0x91}};

// The business-class object of the categorization.
struct IZvCategorizationClass : public virtual IInterface {
  static constexpr TGUID IID{0x6BB992CE, 0xC88B, 0x4936, {0x9D, 0x47, 0xE6, 0x06, 0x56, 0x1E, 0x3E, 0x31}};
  // The codes (in decimal) of the firm's user fields the categorization
  // keeps for itself; they are not offered as conditions of their own.
  virtual void FillExcludedUserFieldCodes(TStrings* ACodes) = 0;
  // The firm fields category items may stand for; with ALinkedFields the
  // fixed fields that link to other classes as well.
  virtual void FillFieldNames(TStrings* ANames, bool ALinkedFields) = 0;
  // The object identifiers of all category items, in their order.
  virtual void FillCategoryItemOIDs(TStrings* AOIDs) = 0;
};

// A loaded category item. Kinds 0 and 1 stand for a firm field (a user
// field, or for 1 also a linked fixed field), 2 and 3 keep their values in
// FirmCategoriesMetadata by the category data type (0 integer, 1 number,
// 2 text, 3 Boolean, 4 date).
struct IZvCategoryItem : public virtual IInterface {
  static constexpr TGUID IID{0x7D2E4A91, 0x3C5B, 0x4F08, {0xA6, 0x1E, 0x52, 0x9B, 0x0C, 0x83, 0xD4, 0x17}};
  virtual UnicodeString GetCaption() = 0;
  virtual int32_t GetKind() = 0;
  virtual UnicodeString GetFieldName() = 0;
  virtual int32_t GetCategoryDataType() = 0;
  virtual int32_t GetPrecision() = 0;
  virtual int32_t GetScale() = 0;
};

// The business-class object of the fast-search look-up.
struct IZvFastSearchDefinitionLookup : public virtual IInterface {
  static constexpr TGUID IID{0xA87FF33C, 0x4E5F, 0x4393, {0x8A, 0x25, 0x91, 0x3F, 0xD0, 0x2B, 0xF0, 0xE7}};
  // The object identifier of the class's definition, "0000000000" for none.
  virtual UnicodeString GetDefinitionOID(const UnicodeString& APackedCLSID) = 0;
};

// The full-text index of a fast-search definition.
struct IZvFastSearchConditionIndex : public virtual IInterface {
  static constexpr TGUID IID{0x2B7C9E40, 0x8D16, 0x4A53, {0x91, 0x0F, 0x6E, 0x24, 0xB8, 0x3A, 0xC5, 0x72}};
  // The lines of the condition's SQL.
  virtual void GetConditionSQL(TStrings* ASQL) = 0;
};

// A loaded fast-search definition.
struct IZvFastSearchConditionDefinition : public virtual IInterface {
  static constexpr TGUID IID{0x5F1A8C63, 0x27D4, 0x4E9B, {0xB3, 0x58, 0x0A, 0x71, 0xE6, 0x92, 0x4D, 0x1C}};
  virtual bool GetCanBeUsed() = 0;
  virtual IRef<IZvFastSearchConditionIndex> GetIndex() = 0;
};
