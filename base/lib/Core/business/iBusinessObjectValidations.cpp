/*
 * Builds the records of a validation tree. NewField makes a leaf whose details sit in a
 * TValidationInfo, while NewObjectField and NewCollectionField make inner records through Nested
 * and differ only in the kind they pass.
 */
#include "iBusinessObjectValidations.h"

#include "iZRLGuids.h"

TValidationInfo TValidationInfo::New(int32_t AFieldCode, const UnicodeString& ADescription,
                                     const UnicodeString& ADisplayLabel, const UnicodeString& ACLSID) {
  TValidationInfo r;
  r.fFieldCode = AFieldCode;
  r.fDescription = ADescription;
  r.fDisplayLabel = ADisplayLabel;
  r.fCLSID = ACLSID;
  return r;
}

TValidationRec TValidationRec::NewField(int32_t AFieldCode, const UnicodeString& AField,
                                        const UnicodeString& ADescription, const UnicodeString& ADisplayLabel,
                                        const TGUID& ACLSID) {
  TValidationRec r;
  r.fField = AField;
  r.fKind = vkField;
  // The field name goes into the record itself and the remaining details into fInfo; fItems stays
  // empty for a leaf.
  r.fInfo = TValidationInfo::New(AFieldCode, ADescription, ADisplayLabel,
                                 ZRLGuid::IsNull(ACLSID) ? UnicodeString() : ZRLGuid::Pack(ACLSID));
  return r;
}

namespace {

// Leaves fInfo at its defaults, so an inner record has field code 0 and no texts; its meaning lies
// in fKind and fItems.
TValidationRec Nested(const UnicodeString& AField, TValidationKind AKind, const TVec<TValidationRec>& AItems) {
  TValidationRec r;
  r.fField = AField;
  r.fKind = AKind;
  r.fItems = AItems;
  return r;
}

}  // namespace

TValidationRec TValidationRec::NewObjectField(const UnicodeString& AField, const TVec<TValidationRec>& AItems) {
  return Nested(AField, vkObjectField, AItems);
}

TValidationRec TValidationRec::NewCollectionField(const UnicodeString& AField, const TVec<TValidationRec>& AItems) {
  return Nested(AField, vkCollectionField, AItems);
}
