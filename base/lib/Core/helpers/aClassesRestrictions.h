// The host's classes of stored restriction definitions as this module sees
// them: the definition, its class services, the users' stored properties,
// the usage counter, and the per-user display properties of the definition
// lists with their rows. The host implements every one of them and this
// module reaches them through the session's object space by the class
// identifiers of aClasses.h; the declarations keep the identifiers and the
// order of the operations.
#pragma once

#include "aClasses.h"
#include "iBusinessClasses.h"
#include "iBusinessObjects.h"
#include "iDataRowsHeader.h"
#include "uParams.h"

class TStrings;
class TZRLMemoryStream;

struct IZvRestrictionDefinition : public virtual IZvDataRowsHeader, public virtual IZvBusinessObject {
  static constexpr TGUID IID{0xA1586D63, 0x8970, 0x4682, {0x88, 0xE2, 0x25, 0x23, 0x5F, 0x28, 0x43, 0xD5}};
  virtual UnicodeString GetName() = 0;
  // A packed GUID text, unique among the stored definitions.
  virtual UnicodeString GetUniqueID() = 0;
  virtual TZvResDefKind GetKind() = 0;
  // The program point as a packed GUID text.
  virtual UnicodeString GetProgramPoint() = 0;
  // A null moniker: a definition of no user (a global one).
  virtual IRef<IZvBusinessMoniker> GetUser_ID() = 0;
  // The definition's own stream of the dynamic SQL's data.
  virtual TZRLMemoryStream* GetDSQLValues() = 0;
  virtual UnicodeString GetKindText() = 0;
  virtual UnicodeString GetColDefName() = 0;
  virtual bool GetColDefIsGlobal() = 0;
  virtual TZvResDefVisibilityKind GetVisibilityKind() = 0;
  virtual UnicodeString GetNote() = 0;
  virtual UnicodeString GetConditionsProps() = 0;
  virtual IRef<IZvBusinessMoniker> GetCreatedBy_ID() = 0;
  virtual IRef<IZvBusinessMoniker> GetCorrectedBy_ID() = 0;
  virtual TDateTime GetLastChangeDate() = 0;
  virtual IRef<IZvBusinessMonikerCollection> GetRestrictionSharings() = 0;
  virtual TZvParameters* GetOriginalDefinition() = 0;
  virtual void SetName(const UnicodeString& AValue) = 0;
  virtual void SetUniqueID(const UnicodeString& AValue) = 0;
  virtual void SetKind(TZvResDefKind AValue) = 0;
  virtual void SetProgramPoint(const UnicodeString& AValue) = 0;
  virtual void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  // Takes over the whole content of AValue from its start, whatever its
  // position; the caller frees AValue right afterwards.
  virtual void SetDSQLValues(TZRLMemoryStream* AValue) = 0;
  virtual void SetColDefName(const UnicodeString& AValue) = 0;
  virtual void SetColDefIsGlobal(bool AValue) = 0;
  virtual void SetVisibilityKind(TZvResDefVisibilityKind AValue) = 0;
  virtual void SetNote(const UnicodeString& AValue) = 0;
  virtual void SetConditionsProps(const UnicodeString& AValue) = 0;
  virtual void SetCreatedBy_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  virtual void SetCorrectedBy_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  virtual void SetLastChangeDate(TDateTime AValue) = 0;
  virtual void SetOriginalDefinition(TZvParameters* AValue) = 0;
  virtual bool CompareWithOriginalDefinition(TZvParameters* AParams, bool ATalk) = 0;
  virtual void FillDefinitionFromParameters(TZvParameters* ACondParams) = 0;
};

// The class services of the definitions.
struct IZvRestrictionDefinitionClass : public virtual IInterface {
  static constexpr TGUID IID{0x92DC5DEF, 0xA438, 0x4A16, {0xAA, 0x1F, 0x4B, 0x77, 0x93, 0x4A, 0x5D, 0xFD}};
  // Appends one record per definition of the program point and kind that
  // the user may use: "ID", "Name", "User_ID" (empty identifier for a
  // global one), "ColDefName", "ColDefIsGlobal" ("A"/"N"), "UniqueID".
  virtual void ListDefinitions(const TGUID& AProgramPoint, TZvResDefKind AKind, const UnicodeString& AUserID,
                               TZvParametersList& ARecords) = 0;
  // The object identifiers of the user's own definitions, one a line.
  virtual void ListUserDefinitionIDs(const UnicodeString& AUserID, TStrings* AIDs) = 0;
  virtual void ListUserDefinitionIDsAt(const UnicodeString& AUserID, const TGUID& AProgramPoint, TStrings* AIDs) = 0;
  // True, and the identifier, when the user owns a definition of that name
  // at that program point and of that kind.
  virtual bool FindUserDefinition(const UnicodeString& AName, const UnicodeString& AUserID,
                                  const TGUID& AProgramPoint, TZvResDefKind AKind, UnicodeString& AOID) = 0;
  // The stored definition with that unique identifier; an empty identifier
  // when none.
  virtual UnicodeString FindByUniqueID(const UnicodeString& AUniqueID) = 0;
};

// The users' stored properties, seen across users.
struct IZvUserPropertiesClass : public virtual IInterface {
  static constexpr TGUID IID{0xA3BB5C01, 0x639C, 0x11D4, {0xB4, 0xF9, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
  // One record per user with properties under AKey: "User_ID" (string) and
  // "Data" (raw: the stored parameter list in its persistent stream form).
  virtual void LoadAllUsersProperties(const UnicodeString& AKey, TZvParametersList& ARecords) = 0;
  virtual void DeleteUserProperties(const UnicodeString& AUserID, const UnicodeString& AKey) = 0;
};

struct IZvResDefUsageClass : public virtual IInterface {
  static constexpr TGUID IID{0xF24E5C9A, 0xB514, 0x4535, {0x8B, 0x9F, 0xD4, 0x85, 0x16, 0xFC, 0xF6, 0xE9}};
  virtual int32_t IncreaseUsage(const IRef<IZvRestrictionDefinition>& AResDef, const TGUID& AProgPoint,
                                TZvResDefKind AKind) = 0;
};

struct IZvRestrictionDispPropRow;

// How one user sees the definitions of a program point and kind: one row
// per definition (through GetRows of IZvDataRowsHeader).
struct IZvRestrictionDispProp : public virtual IZvDataRowsHeader, public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x05524EFF, 0x647B, 0x46E4, {0xBB, 0x76, 0x28, 0xF3, 0x77, 0xA0, 0x0D, 0x4E}};
  virtual UnicodeString GetSite() = 0;
  virtual UnicodeString GetProgramPoint() = 0;
  virtual TZvResDefKind GetKind() = 0;
  virtual IRef<IZvBusinessMoniker> GetUser_ID() = 0;
  virtual void SetSite(const UnicodeString& AValue) = 0;
  virtual void SetProgramPoint(const UnicodeString& AValue) = 0;
  virtual void SetKind(TZvResDefKind AValue) = 0;
  virtual void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  // The row of the definition with that object identifier; nil when none.
  virtual IRef<IZvRestrictionDispPropRow> FindRow(const UnicodeString& AResDefOID) = 0;
  virtual UnicodeString GetDefaultID() = 0;
  virtual void RenumberPositionsOfRows() = 0;
};

struct IZvRestrictionDispPropRow : public virtual IZvDataRow {
  static constexpr TGUID IID{0x4512486D, 0x3DCD, 0x4027, {0x97, 0x33, 0xBF, 0x2D, 0xFB, 0x12, 0x89, 0xC8}};
  virtual IRef<IZvBusinessMoniker> GetRestrictionDefinition_ID() = 0;
  virtual bool GetIsVisible() = 0;
  virtual bool GetIsFavorite() = 0;
  virtual UnicodeString GetHeadingName() = 0;
  virtual TZvRestrictionSpecialKind GetSpecialKind() = 0;
  virtual bool GetIsDefault() = 0;
  virtual bool GetIsRed() = 0;
  virtual UnicodeString GetName() = 0;
  virtual UnicodeString GetShortName() = 0;
  virtual UnicodeString GetNameExts() = 0;
  virtual bool GetIsModified() = 0;
  virtual UnicodeString GetNameForGrid() = 0;
  virtual void SetRestrictionDefinition_ID(const IRef<IZvBusinessMoniker>& AValue) = 0;
  virtual void SetIsVisible(bool AValue) = 0;
  virtual void SetIsFavorite(bool AValue) = 0;
  virtual void SetIsDefault(bool AValue) = 0;
  virtual void SetIsRed(bool AValue) = 0;
  virtual void SetIsModified(bool AValue) = 0;
  virtual void SetSpecialKind(TZvRestrictionSpecialKind AValue) = 0;
  virtual void SetHeadingName(const UnicodeString& AValue) = 0;
};

struct IZvRestrictionDispPropClass : public virtual IInterface {
  static constexpr TGUID IID{0xE071358C, 0xCC57, 0x414A, {0x8B, 0x22, 0x8F, 0x4E, 0x90, 0x39, 0xFE, 0xF9}};
  // The stored object of that program point (packed text), kind, user and
  // site; an empty identifier when none.
  virtual UnicodeString FindDispProp(const UnicodeString& AProgramPoint, TZvResDefKind AKind,
                                     const UnicodeString& AUser_ID, const UnicodeString& ASite) = 0;
};

struct IZvRestrictionDispPropRowClass : public virtual IInterface {
  static constexpr TGUID IID{0x7AB2FE8E, 0xFD8D, 0x4AE6, {0xB0, 0xF2, 0xA3, 0x3C, 0xDB, 0x12, 0xC0, 0x76}};
  // The user's rows that refer to the definition.
  virtual void ListDefinitionRows(const UnicodeString& ADefinitionID, const UnicodeString& AUser_ID,
                                  TStrings* AIDs) = 0;
  // The user's rows at a program point (a packed text).
  virtual void ListUserRows(const UnicodeString& AUser_ID, const UnicodeString& AProgramPoint, TStrings* AIDs) = 0;
};
