// Extensions of business objects: small objects attached to one business
// object that carry extra fields (structure extensions), checks
// (validation extensions), assign functions, or that a business class uses
// to register a field and attach it to each of its objects (factory
// extensions); and the business-object services they call.
#pragma once

#include <type_traits>
#include <vector>

#include "iBusinessFields.h"
#include "iBusinessObjects.h"
#include "iDataProtection.h"
#include "iObjectSpaces.h"

class TStream;
class TZvCOMObject;

struct IZvBOStructureExtension : public virtual IInterface {
  static constexpr TGUID IID{0x41A68085, 0x493E, 0x4DCB, {0x80, 0xBA, 0x5D, 0x29, 0x05, 0x0A, 0x5B, 0xA1}};
  virtual void Initialize() = 0;
  virtual void InitNewIdentity() = 0;
  virtual void AfterConnect() = 0;
  virtual void BeforeSaveBlock() = 0;
  virtual bool AllowDateValidate(int32_t ACode, bool& AValue) = 0;
  virtual bool GetFieldValue(int32_t ACode, TZvParameter* AValue) = 0;
  virtual bool SetFieldValue(int32_t ACode, TZvParameter* AValue) = 0;
  virtual bool HasField(int32_t ACode) = 0;
  virtual IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) = 0;
  virtual bool GetFieldRollInfo(int32_t ACode, TGUID& ARollClassID, int32_t& ARollMask) = 0;
};

struct IZvBOValidationExtension : public virtual IInterface {
  static constexpr TGUID IID{0x9F0B2B7E, 0x14F5, 0x44E1, {0x96, 0x19, 0xF2, 0x3D, 0xEB, 0x72, 0x01, 0x3F}};
  virtual bool Validate() = 0;
  virtual bool FieldValidate(int32_t ACode) = 0;
};

struct IZvBOFactoryExtension : public virtual IInterface {
  static constexpr TGUID IID{0xE69FF5D7, 0x4099, 0x4328, {0x93, 0x0F, 0x7C, 0x4E, 0xC1, 0x03, 0x75, 0xFC}};
  // AObj is the business object (a framework COM object).
  virtual void InitObject(TObject* AObj) = 0;
  virtual void RegisterStructure(const TGUID& AClassID) = 0;
};

// Implemented by business classes; the caption, the description and the
// switch (second, third and fifth) are theirs to use.
struct IZvBOAssignFunc : public virtual IInterface {
  static constexpr TGUID IID{0x6895D413, 0x1981, 0x482A, {0xB5, 0x39, 0xE2, 0x61, 0x34, 0x6E, 0xFF, 0x88}};
  virtual TGUID GetID() = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual UnicodeString GetDescription() = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool AValue) = 0;
  virtual void AssignFromObject(const IRef<IZvBusinessObject>& ASource) = 0;
  virtual void AssignFromFunc(const IRef<IZvBOAssignFunc>& ASourceFunc) = 0;
  virtual void SaveRelatedObjects() = 0;
};

struct IZvBOAssignExtension : public virtual IInterface {
  static constexpr TGUID IID{0x0EC2BEB3, 0x1493, 0x428F, {0x8A, 0xBC, 0xFA, 0x19, 0x82, 0x9B, 0x53, 0xC3}};
  virtual void AddAssignFunc(const IRef<IZvBOAssignFunc>& AAssignFunc) = 0;
  virtual void Assign(const IRef<IZvBusinessObject>& ASource) = 0;
  virtual void SaveRelatedObjectsFromAssign() = 0;
  virtual IRef<IZvBOAssignFunc> GetAssignFunc(int32_t AIndex) = 0;
  virtual int32_t GetCount() = 0;
  virtual IRef<IZvBOAssignFunc> FindAssignFunc(const TGUID& AID) = 0;
};

// The business object's ordered list of extensions.
struct IZvBusinessObjectExtensions : public virtual IInterface {
  static constexpr TGUID IID{0x91C37461, 0x6F65, 0x421F, {0x8A, 0x7B, 0xD3, 0x5C, 0x22, 0xB7, 0x99, 0xB6}};
  // The first extension, in list order, that answers IID (the extension
  // object itself; callers take the typed interface with Supports).
  virtual bool FindExtension(const TGUID& IID, IRef<IInterface>& AExtension) = 0;
};

struct IZvBORegisterExtension : public virtual IInterface {
  static constexpr TGUID IID{0x4CBBA8EB, 0x74AC, 0x447B, {0x8F, 0x9D, 0xCD, 0x58, 0xA8, 0x74, 0xAC, 0x03}};
  // A nil extension fails an assertion.
  virtual void RegisterExtension(const IRef<IInterface>& AExtension) = 0;
};

struct IZvCreatedAt : public virtual IInterface {
  static constexpr TGUID IID{0x7CEB91D9, 0x80B6, 0x4D9B, {0x8C, 0xEC, 0xB9, 0xD4, 0x43, 0xF4, 0x32, 0xBE}};
  virtual TDateTime GetValue() = 0;
  virtual void SetValue(TDateTime AValue) = 0;
};

// The data a business class chooses to fingerprint (its "Hash" field):
// a stream owned by the object.
struct IZvBusinessObjectHashData : public virtual IInterface {
  static constexpr TGUID IID{0xF88E73CC, 0x8621, 0x4496, {0x9A, 0xA7, 0xD0, 0x3B, 0x83, 0x1C, 0x46, 0x45}};
  virtual TStream* GetHashData() = 0;
};

enum TZvFieldsSource : uint8_t { fsFixed, fsUser, fsBoth };
class TStrings;
class TStream;
struct IZvXMLDOMDocument;
template <class T>
struct IRc;

// Field data of a business object: counts, names and descriptions, values
// singly and as lists, references and collections.
struct IZvBusinessData : public virtual IInterface {
  static constexpr TGUID IID{0x4ADA26F7, 0xACF9, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual int32_t GetCount() = 0;
  virtual int32_t GetUserFieldCount() = 0;
  virtual void GetFieldNames(TStrings* AList) = 0;
  virtual void GetUserFieldNames(TStrings* AList, bool AAdditive) = 0;
  virtual TZvBusinessFieldDescRecord GetFieldDescription(const UnicodeString& AFldName) = 0;
  virtual IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* AFldNames, TZvFieldsSource AKind) = 0;
  // Owned by the caller.
  virtual TZvParameter* CreateFieldParamRec(const UnicodeString& AFieldName) = 0;
  virtual void GetFieldValueRec(TZvParameter* AParam, TZvDataTypes AForbiddenTypes, bool AIgnoreDataProtection) = 0;
  virtual void SetFieldValueRec(TZvParameter* AParam, TZvDataTypes AForbiddenTypes) = 0;
  virtual void GetFields(TStrings* AList, TZvParameters* AData) = 0;
  virtual void GetFieldValues(TZvParameters* AParams, bool AIgnoreDataProtection) = 0;
  virtual void GetFieldEnumerationValues(int32_t ACode, TStrings* ANames, TStrings* AValues) = 0;
  virtual void SetFieldValues(TZvParameters* AParams) = 0;
  // Writes the values as of a date: history fields get a dated entry,
  // other fields their value.
  virtual void SetHistoryFieldValuesToDate(TDateTime ADate, TZvParameters* AParams) = 0;
  virtual TGUID GetFieldClassID(const UnicodeString& AFieldName) = 0;
  virtual IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) = 0;
  virtual IRef<IZvBusinessMonikerCollection> ResolveCollectionReference(int32_t ACode) = 0;
  virtual IRef<IZvBusinessMonikerCollection> ResolveLoadedCollectionReference(int32_t ACode) = 0;
  // 0 for an unknown name.
  virtual int32_t GetFieldCode(const UnicodeString& AName) = 0;
  // What a save (AOperation boInsert or boUpdate) or a delete (boDelete)
  // changes, appended to AParams as a nested list in display form.
  virtual void SaveChangesToParameters(TZvParameters* AParams, int32_t AOperation) = 0;
  // The object with the objects it owns as XML: an element named by the
  // class under the document's current element (the caller's cursor stays),
  // or a whole document with the root "KVOR-VQ-Data" in UTF-8. The loads
  // read nothing.
  virtual void SaveToXMLDocument(const IRef<IZvXMLDOMDocument>& ADocument) = 0;
  virtual void LoadFromXMLDocument(const IRef<IZvXMLDOMDocument>& ADocument) = 0;
  virtual void SaveToXMLStream(TStream* AStream) = 0;
  virtual void LoadFromXMLStream(TStream* AStream) = 0;
  virtual void SaveToXMLFile(const UnicodeString& AFileName) = 0;
  virtual void LoadFromXMLFile(const UnicodeString& AFileName) = 0;
  // Whether a collection field's collection is in memory, and changed
  // since it was loaded: classes with collection fields answer for them.
  virtual bool IsCollectionLoaded(int32_t ACode) = 0;
  virtual bool IsCollectionUpdated(int32_t ACode) = 0;
  virtual PZvBusinessFieldDescRecord GetFieldDesc(int32_t ACode) = 0;
  virtual PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString& AFldName) = 0;
  virtual bool FindFieldDesc(int32_t AFldCode, PZvBusinessFieldDescRecord& ADesc) = 0;
  virtual bool FindFieldDesc(const UnicodeString& AFldName, PZvBusinessFieldDescRecord& ADesc) = 0;
  virtual UnicodeString GetFieldAsString(TZvParameter* AParam, int32_t ACode) = 0;
  virtual void SetFieldsFromTemplate(TZvParameters* AParams) = 0;
  // The class whose records carry the extra fields, the class whose
  // generator gives new identifiers, and whether the first is another
  // class than the object's own.
  virtual TGUID GetExtraFieldsCLSID() = 0;
  virtual TGUID GetGeneratorCLSID() = 0;
  virtual bool IsDifferentExtraFieldsCLSID() = 0;
  // The fields a dialog may set on many records at once, copied into
  // AFields (which offers the structure's clone services).
  virtual void GetMultiChangeableFields(const IRef<IZvFieldsStructure>& AFields, bool ANormalFields,
                                        bool AUserFields) = 0;
  // How an editor presents the field; AEnumeration (may be nil) gets the
  // choices of a user-defined one.
  virtual TZvEditMethod GetFieldEditMethod(int32_t ACode, TStrings* AEnumeration) = 0;
  // Texts longer than their fields are cut: the named fields, or all.
  virtual void CorrectFields(TStrings* AList) = 0;
  // The collection of a collection field, loaded.
  virtual IRef<IZvBusinessMonikerCollection> GetLoadedCollectionMonikerForFieldCode(int32_t ACode) = 0;
  // Nil and false when no field is removed.
  virtual bool ExcludeDisabledFields(TZvParameters* AParamsAll, IRef<IRc<TZvParameters>>& AParamsEnabled, bool AWrite,
                                     bool AIgnoreDataProtection) = 0;
  // Completes AParamsAll from the accessible values of AParamsEnabled; the
  // others are left, cleared or masked by the mode.
  virtual void FillValuesFromEnabledFields(TZvParameters* AParamsAll, TZvParameters* AParamsEnabled,
                                           TZvDataProtectionDisabledFieldsFillMode AMode) = 0;
  // The codes of the fields to refresh when this one changes.
  virtual TVec<int32_t> FieldDependsOn(int32_t AFldCode) = 0;
};

struct IZvBusinessDataDataProtectionInternals : public virtual IInterface {
  static constexpr TGUID IID{0x978983EE, 0xA77E, 0x486D, {0x8F, 0x3B, 0x3E, 0x4E, 0x7F, 0xED, 0xFB, 0xE3}};
  virtual void GetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) = 0;
  virtual void SetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) = 0;
};

// What extensions ask of the object that carries them.
struct IZvBusinessObjectExtensionInternals : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0xBF7A4E3E, 0xD470, 0x4501, {0x9D, 0x44, 0xDD, 0xA2, 0xCC, 0x00, 0xCB, 0x1F}};
  virtual IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                            const UnicodeString& AName) = 0;
  virtual void SetUpdated() = 0;
};

// The business object's interface query: its own interfaces first, then
// those of its extensions in list order.
template <class I, class T>
IRef<I> ZvBusinessObjectSupports(const IRef<T>& AObject) {
  if (IRef<I> own = Supports<I>(AObject)) return own;
  IRef<IInterface> ext;
  if (IRef<IZvBusinessObjectExtensions> exts = Supports<IZvBusinessObjectExtensions>(AObject))
    if (exts->FindExtension(I::IID, ext)) return Supports<I>(ext);
  return nullptr;
}
