// What a business class answers about its user-defined data (whether it
// takes user-defined fields, whether fields may be changed on many objects
// at once, the deletion of its stored user data), the direct save of
// user-defined fields, and the host's classes that keep user data,
// language translations and user parameters. The host supplies those
// classes by class identifier through the object space; the business
// object only calls them.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"
#include "iBusinessStructure.h"
#include "iRc.h"

class TZvParameters;

struct IZvUserDataHelper : public virtual IInterface {
  static constexpr TGUID IID{0x47C0D6F8, 0x3ACA, 0x4B2C, {0xA4, 0x92, 0x43, 0xBF, 0xF5, 0x5F, 0x9E, 0xD1}};
  virtual bool GetHasUserFields() = 0;
  virtual bool GetHasNormalMultiChangeableFields() = 0;
  virtual bool GetHasUserMultiChangeableFields() = 0;
  virtual void DeleteUserData() = 0;
  // Deletes the user data of the rows of every owned collection, nested
  // ones first; AHasOwnedCollections becomes true when there is one.
  virtual void DeleteUserDataOnCollections(bool& AHasOwnedCollections) = 0;
};

// The flags of user-defined fields: one nested list per flag, named by it,
// with its 1-based "FlagPosition" in name order.
struct IZvUserFieldFlags : public virtual IInterface {
  static constexpr TGUID IID{0x24CE2F77, 0xF69A, 0x44F8, {0xA7, 0xA3, 0x05, 0x84, 0xE6, 0xF1, 0xAF, 0x13}};
  virtual bool GetUserFieldFlags(TZvParameters* AFlags) = 0;
  virtual bool GetUserFieldFlag(const UnicodeString& AFlagName, int32_t AFieldCode) = 0;
};

// Writes given user-defined field values of a stored, unchanged object
// without saving the whole object.
struct IZvBusinessObjectInternalUserData : public virtual IInterface {
  static constexpr TGUID IID{0x5E0AF40D, 0x48A3, 0x4061, {0xAF, 0xC4, 0xAA, 0x86, 0x52, 0x80, 0xDB, 0xE9}};
  virtual void DirectSaveUserFields(TZvParameters* AValues) = 0;
};

// The host's class of user data: the values of an object's user-data
// fields, one parameter per field named by its code, each with its nested
// "STATE" mark (1 changed, 2 new) since it was read.
inline constexpr TGUID CLSID_ZvUserData{0x1F23A0C0, 0x2C76, 0x11D6, {0xBF, 0xB8, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
struct IZvUserDataClass : public virtual IInterface {
  static constexpr TGUID IID{0x96758D78, 0x03DF, 0x45F9, {0x8D, 0x18, 0xAF, 0x08, 0x2F, 0xDD, 0x27, 0x91}};
  virtual void SaveUserData(const UnicodeString& ATableName, const UnicodeString& APackedClsid,
                            const UnicodeString& AOID, TZvParameters* AValues) = 0;
  virtual void FillUserData(const UnicodeString& ATableName, const UnicodeString& APackedClsid,
                            const UnicodeString& AOID, TZvParameters* AValues,
                            const IRef<IZvBOFieldsStructure>& AStructure) = 0;
  virtual void DeleteUserData(const UnicodeString& ATableName, const UnicodeString& APackedClsid,
                              const UnicodeString& AOID) = 0;
};

// The host's class of language translations of objects.
inline constexpr TGUID CLSID_ZvLanguageTranslation{
    0xAC9B8680, 0x1367, 0x41B3, {0xA2, 0x8E, 0xC5, 0xE4, 0x0A, 0xBC, 0xB9, 0x9D}};
struct IZvLanguageTranslationClass : public virtual IInterface {
  static constexpr TGUID IID{0x1B769FB3, 0x88F6, 0x400B, {0x97, 0xBF, 0x8C, 0x50, 0x71, 0x75, 0xF9, 0x5D}};
  virtual void DeleteTranslations(const TGUID& AClassID, const UnicodeString& AOID) = 0;
};

// The host's class of user parameters of objects, grouped per class.
inline constexpr TGUID CLSID_ZvUserParam{0xE6012B3D, 0xA816, 0x4631, {0xA2, 0xE1, 0xFC, 0x50, 0xA5, 0xB0, 0xAB, 0x98}};
struct IZvUserParamClass : public virtual IInterface {
  static constexpr TGUID IID{0x0CD39CCD, 0xD11B, 0x4F03, {0xAE, 0x32, 0x85, 0xEF, 0x79, 0x99, 0xEE, 0xBA}};
  virtual void DeleteUserParameters(const TGUID& AClassID, const UnicodeString& AOID) = 0;
  virtual IRef<IRc<TZvParameters>> GetUserParamGroupsListWithParamsAndValues(const TGUID& AClassID,
                                                                          const UnicodeString& AOID) = 0;
  virtual void ClearCacheUserParamGroupsListWithParamsAndValues(const TGUID& AClassID,
                                                               const UnicodeString& AOID) = 0;
};
