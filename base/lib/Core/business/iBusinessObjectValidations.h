// Validation results of business objects: a tree of records, one per
// field error, per child object and per collection field.
#pragma once

#include "Core.Types.h"

enum TValidationKind : uint8_t { vkField, vkObjectField, vkCollectionField };

struct TValidationInfo {
  int32_t fFieldCode = 0;
  UnicodeString fDescription;
  UnicodeString fDisplayLabel;
  // The packed class GUID; empty for none.
  UnicodeString fCLSID;
  static TValidationInfo New(int32_t AFieldCode, const UnicodeString& ADescription,
                             const UnicodeString& ADisplayLabel, const UnicodeString& ACLSID);
};

struct TValidationRec {
  UnicodeString fField;
  TValidationKind fKind = vkObjectField;
  TValidationInfo fInfo;
  TVec<TValidationRec> fItems;

  // One field error; a null class GUID leaves the class text empty.
  static TValidationRec NewField(int32_t AFieldCode, const UnicodeString& AField, const UnicodeString& ADescription,
                                 const UnicodeString& ADisplayLabel, const TGUID& ACLSID);
  // One child object under the name AField with its own records.
  static TValidationRec NewObjectField(const UnicodeString& AField, const TVec<TValidationRec>& AItems);
  // A collection field with the records of its rows.
  static TValidationRec NewCollectionField(const UnicodeString& AField, const TVec<TValidationRec>& AItems);
};
