// Personal-data protection: immutable sets of field names and maps from
// business classes to such sets, the contracts between a protection engine,
// the protected objects and the protection logic, and the feature's
// exceptions.
#pragma once

#include <vector>

#include "iBusinessObjects.h"
#include "iGenericsCollections.h"

class TZvParameters;
struct IZvDataProtectionObject;

// What a user who may not read a protected field sees in its place.
inline constexpr const char16_t* SZvProtectedValueMask = u"*****";

// A set of field names: sorted, each name once, compared ignoring case.
// Every Add answers a new set and leaves the receiver as it was.
struct IZvDataProtectionFields : public virtual IInterface {
  static constexpr TGUID IID{0x197AD35C, 0xCE30, 0x4C71, {0x84, 0xEE, 0x09, 0x54, 0x08, 0xD2, 0xA2, 0x22}};
  virtual bool IsEmpty() = 0;
  virtual bool Contains(const UnicodeString& AValue) = 0;
  virtual IRef<IEnumerator<UnicodeString>> GetEnumerator() = 0;
  virtual IRef<IZvDataProtectionFields> Add(const UnicodeString& AItem) = 0;
  virtual IRef<IZvDataProtectionFields> Add(const std::vector<UnicodeString>& AItems) = 0;
  virtual IRef<IZvDataProtectionFields> Add(const IRef<IZvDataProtectionFields>& AItems) = 0;
  virtual IRef<IZvList<UnicodeString>> ToList() = 0;
};

using IZvDataProtectionFieldsDictionary = IZvDictionary<TGUID, IRef<IZvDataProtectionFields>>;

// Business class to the set of its protected fields; immutable like the sets.
struct IZvDataProtectionFieldsMap : public virtual IInterface {
  // The class's set; the shared empty set for a class the map does not hold.
  virtual IRef<IZvDataProtectionFields> GetItem(const TGUID& ACLSID) = 0;
  virtual IRef<IZvDataProtectionFieldsMap> Add(const TGUID& ACLSID, const IRef<IZvDataProtectionFields>& AFields) = 0;
  virtual IRef<IZvDataProtectionFieldsMap> Add(const TGUID& ACLSID, const std::vector<UnicodeString>& AFields) = 0;
  virtual IRef<IZvDataProtectionFieldsMap> Add(const IRef<IZvDataProtectionFieldsDictionary>& AItems) = 0;
  virtual IRef<IZvDataProtectionFieldsMap> Add(const IRef<IZvDataProtectionFieldsMap>& AMap) = 0;
  // A copy of the map's dictionary.
  virtual IRef<IZvDataProtectionFieldsDictionary> ToDictionary() = 0;
};

// What a protected object tells about one of its fields.
// What completing a list of values does with a value that was not
// accessible: leave it, clear it, or put a neutral value of its type.
enum TZvDataProtectionDisabledFieldsFillMode : uint8_t { dpfmIgnore, dpfmClear, dpfmAnonymize };

struct TZvDataProtectionField {
  TGUID CLSID{};
  UnicodeString Name;
  // Described through another object: CLSID is then that object's class and
  // Name a dotted path through it.
  bool IsReferenced = false;
};

enum TZvDataProtectionSubjectType : uint8_t { dpsFirm, dpsPerson };
enum TZvDataProtectionRuleType : uint8_t {
  dprtGenerating,
  dprtOnNewFirm,
  dprtOnNewPerson,
  dprtOnNewPhysicalPersonFirm,
  dprtOnNewEmployeePerson,
  dprtAdrPerson,
  dprtAdrFirm
};

ZRL_DECLARE_EXCEPTION(EDataProtection, Exception);
ZRL_DECLARE_EXCEPTION(EDataProtection_CannotRead, EDataProtection);
ZRL_DECLARE_EXCEPTION(EDataProtection_CannotWrite, EDataProtection);
ZRL_DECLARE_EXCEPTION(EDataProtection_InvalidState, EDataProtection);
ZRL_DECLARE_EXCEPTION(EDataProtectionUnavailableDataProtection, EDataProtection);

inline constexpr const char16_t* SZvDataProtectionCannotAccess =
    u"Nemáte oprávnění k hodnotě chráněné položky \"%0:s\" z třídy \"%1:s\" záznamu \"%2:s\"!";
inline constexpr const char16_t* SZvDataProtectionInvalidState = u"Objekt již není platný";
inline constexpr const char16_t* SZvDataProtectionUnavailable = u"Ochrana dat není dostupná.";

// The engine: which fields are protected and which the user may not access.
struct IZvDataProtection : public virtual IInterface {
  static constexpr TGUID IID{0x8D93C6D7, 0x1618, 0x4773, {0x8B, 0x23, 0xE0, 0xE9, 0x7E, 0x07, 0xCB, 0x13}};
  virtual IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() = 0;
  // The fields of the object the user may not access.
  virtual IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>& AData) = 0;
};

struct IZvDataProtectionEventRules : public virtual IInterface {
  static constexpr TGUID IID{0x630C837E, 0x595E, 0x4ED3, {0xBD, 0x36, 0xF9, 0x14, 0x69, 0xD2, 0xC3, 0xFE}};
  virtual void OnNew(TZvDataProtectionRuleType AEventRuleType, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual void OnSave(TZvDataProtectionRuleType AEventRuleType, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual void OnSwitch(TZvDataProtectionRuleType AEventRuleType, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual void OnBeforeDelete(TZvDataProtectionSubjectType ASubjectType, const IRef<IZvDataProtectionObject>& AData) = 0;
};

struct IZvDataProtectionInfo : public virtual IInterface {
  static constexpr TGUID IID{0x7DD79D32, 0xC76B, 0x4BC7, {0xA5, 0x56, 0x27, 0x2F, 0x33, 0xC8, 0xF1, 0x09}};
  virtual void GetDriverInfoForField(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& ADataObject,
                                     TZvParameters* AData) = 0;
  virtual void RemoveFromCache(const IRef<IZvDataProtectionObject>& AData) = 0;
};

struct IZvDataProtectionDriverProvider : public virtual IInterface {
  static constexpr TGUID IID{0xB1A215C0, 0x1937, 0x4DD8, {0x93, 0x80, 0x6B, 0x4C, 0x98, 0xFA, 0x1D, 0xEB}};
  virtual UnicodeString GetDefinitionID() = 0;
  virtual void SetDefinitionID(const UnicodeString& AValue) = 0;
  virtual TGUID GetCLSID() = 0;
};

// The protected object (a business object).
struct IZvDataProtectionObject : public virtual IInterface {
  static constexpr TGUID IID{0xCFD09FC6, 0x35C5, 0x40C7, {0x8C, 0xB6, 0xD8, 0x33, 0x14, 0xD4, 0x74, 0x1D}};
  virtual void AccessParams(const IRef<IZvDataProtectionDriverProvider>& AProvider, TZvParameters* AResult) = 0;
  virtual TGUID GetClassID() = 0;
  virtual TZvDataProtectionField FieldProperties(const UnicodeString& AFieldName) = 0;
  virtual UnicodeString GetOID() = 0;
  virtual void AccessSubjectPerson(TZvParameters* AResult, const UnicodeString& ASubjectOID) = 0;
  virtual void AccessSubjectFirm(TZvParameters* AResult, const UnicodeString& ASubjectOID) = 0;
  virtual UnicodeString GetTableName() = 0;
  virtual UnicodeString GetSubjectFieldName(TZvDataProtectionSubjectType ASubjectType) = 0;
  virtual UnicodeString GetDisplayName() = 0;
  virtual TZvBusinessObjectStates GetState() = 0;
  virtual TGUID GetCOMCLSID() = 0;
  virtual TZvBusinessObjectInternalStates GetInternalState() = 0;
  virtual bool FindFieldDesc(int32_t AFldCode, TZvBusinessFieldDescRecord& AFldDesc) = 0;
  virtual bool FindFieldDesc(const UnicodeString& AFldName, TZvBusinessFieldDescRecord& AFldDesc) = 0;
  virtual IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) = 0;
};

struct IZvGDPRSubjectFields : public virtual IInterface {
  static constexpr TGUID IID{0xE1A7FF4F, 0xEE32, 0x4FB1, {0xB7, 0x58, 0x33, 0xCE, 0x86, 0x60, 0x89, 0x19}};
  virtual void Fill(TZvParameters* AData) = 0;
};

// The protection logic of one business object (its data-protection part).
struct IZvDataProtectionLogic : public virtual IInterface {
  static constexpr TGUID IID{0xADF083B0, 0x85E7, 0x44AE, {0xBC, 0xEE, 0x61, 0x8D, 0xB1, 0x46, 0x37, 0x06}};
  virtual bool Accessible(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool Accessible(int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool IsProtected(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual void RefreshUnaccessible(const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool GetActive() = 0;
  virtual void TurnOff() = 0;
  virtual void TurnOn() = 0;
  virtual IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtectionObject>& AData) = 0;
};

// Also how an object space offers its engine.
struct IZvDataProtectionKeeper : public virtual IInterface {
  static constexpr TGUID IID{0xBBAC1E3D, 0x960D, 0x4FC7, {0x86, 0xBB, 0xC8, 0xA5, 0x23, 0x74, 0xFB, 0xDD}};
  virtual IRef<IZvDataProtection> GetDataProtection() = 0;
};

struct IZvDataProtectionInjection : public virtual IInterface {
  static constexpr TGUID IID{0xAFD1AD32, 0xB2EF, 0x451B, {0x89, 0x0D, 0x15, 0xD7, 0x47, 0xD4, 0x1C, 0x52}};
  virtual void SetDataProtection(const IRef<IZvDataProtection>& AValue) = 0;
};

struct IZvDataProtectionBusinessObjectFieldsInjection : public virtual IInterface {
  static constexpr TGUID IID{0xF4A33C35, 0xD192, 0x46FD, {0x90, 0x44, 0xB5, 0xC0, 0x49, 0x28, 0xDE, 0xB7}};
  virtual void SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) = 0;
  virtual void SetProtected(const IRef<IZvDataProtectionFields>& AValue) = 0;
  virtual void SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) = 0;
};

struct IZvDataProtectionBusinessObjectFields : public virtual IInterface {
  static constexpr TGUID IID{0x836E1C55, 0x85A3, 0x4226, {0xB1, 0xA3, 0x40, 0x13, 0x0B, 0x35, 0x0F, 0x25}};
  virtual IRef<IZvDataProtectionFields> GetProtected() = 0;
  virtual IRef<IZvDataProtectionFields> GetUnaccessible() = 0;
  virtual IRef<IZvDataProtectionFields> GetClassProtected() = 0;
};

struct IZvDataProtectionBusinessObjectShield : public virtual IInterface {
  static constexpr TGUID IID{0x423E4226, 0xF91B, 0x4D96, {0xAE, 0x8F, 0xC7, 0x58, 0x5F, 0xBD, 0xDA, 0x28}};
  virtual bool GetActive() = 0;
  virtual void TurnOff() = 0;
  virtual void TurnOn() = 0;
  virtual void CallProcWithTurnOff(const UnicodeString& AIndexExpression, const std::function<void()>& AProc) = 0;
};

// The shared sets and maps: the empty ones exist once per thread.
class CFxDataProtectionFieldsFactory {
 public:
  CFxDataProtectionFieldsFactory() = delete;
  static IRef<IZvDataProtectionFields> Empty();
  static IRef<IZvDataProtectionFields> FromList(const IRef<IZvList<UnicodeString>>& AList);
};

class CFxDataProtectionFieldsMapFactory {
 public:
  CFxDataProtectionFieldsMapFactory() = delete;
  static IRef<IZvDataProtectionFieldsMap> Empty();
  // A map over a copy of the dictionary (which must be given).
  static IRef<IZvDataProtectionFieldsMap> FromDictionary(const IRef<IZvDataProtectionFieldsDictionary>& ADictionary);
};

// Releases the calling thread's shared empty set and map.
void iDataProtectionFinalization();
