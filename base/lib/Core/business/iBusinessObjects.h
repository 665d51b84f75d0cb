// The interfaces through which every layer works with business objects,
// their monikers (lazy references to objects) and their moniker
// collections. The business-object layer implements them; the
// declarations keep the identifiers and the order of the operations.
//
// Where two operations differ only in a type that is the same in C++
// (Extended and TDateTime are both double) the C++ name tells them apart:
// GetOriginalValue(name, TDateTime&) is GetOriginalDateTimeValue.
#pragma once

#include <functional>
#include <vector>

#include "Backend.Db.Types.h"
#include "iBusinessObjectValidations.h"
#include "iBusinessStructure.h"
#include "iComServerLock.h"
#include "iGenericsCollections.h"
#include "iKeysDefinition.h"
#include "uGenericsCollections.h"
#include "uParams.h"
#include "ujwt.h"

// These types appear below only in pointers, references and template arguments, so the names are
// enough here. Code that calls into one of them has to include its full declaration itself.
class TStrings;
class TStringList;
class TInterfaceList;
class TZvCOMObject;
class TZvCustomRowBuffer;
struct IZvObjectSpace;
struct IZvPersistAction;
struct IZvBusinessMoniker;
struct IZvBusinessMonikerEnumerator;
struct IZvDataRow;
struct IZvInterfaceList;

// The ordinals are bit positions in TZvBusinessObjectStates: osUpdated and osMarkForDelete
// together make 0x02 | 0x10 = 0x12. Reordering the names changes the meaning of every set, and the
// one-byte set has room for eight states, of which five are used.
enum TZvBusinessObjectState : uint8_t { osNew, osUpdated, osInvalid, osDeleted, osMarkForDelete };
// How an editor presents a user-defined field.
enum TZvEditMethod : int32_t { emDefault, emCombo, emVertical, emHorizontal, emRoll, emDirectory, emCheckListBox };
// How a user-defined field is stored in the database.
enum TZvUFDDataType : uint8_t {
  // Zero, so a value-initialised variable reads as unknown instead of as a real storage type.
  udtUnknown,
  udtIdentifier,
  udtInteger,
  udtNumeric,
  udtDateTime,
  udtBoolean,
  udtMemo,
  udtString
};
// A set of states: bit N for the state of ordinal N.
using TZvBusinessObjectStates = uint8_t;
// A second numbering, for the operation in progress. 0x04 means osDeleting here but osInvalid in
// TZvBusinessObjectStates, and since both set types are plain uint8_t the compiler does not notice
// when they are mixed up.
enum TZvBusinessObjectInternalState : uint8_t {
  osLoading,
  osSaving,
  osDeleting,
  osInit,
  osReplicating,
  osSoftDeleting,
  osCanDeleting,
};
using TZvBusinessObjectInternalStates = uint8_t;

// The test a moniker must pass to be enumerated.
using TZvBusinessMonikerFilter = std::function<bool(const IRef<IZvBusinessMoniker>&)>;

// The main contract of a business object: its life cycle, validation, transfer between objects and
// access to fields by code or by name. Narrower services live in separate interfaces below, which
// a holder reaches by querying for their identifiers. A class becomes usable only once every
// function here is defined, so an addition affects each implementer, and a change of order affects
// every compiled caller.
struct IZvBusinessObject : public virtual IEntity {
  static constexpr TGUID IID{0xCA2D6CE2, 0xA9E3, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  // Returns a set, not one state, so test a bit as in (s >> osDeleted) & 1u. Comparing the result
  // with an enumerator goes wrong: osNew is 0, while a set holding osNew is 0x01.
  virtual TZvBusinessObjectStates GetState() = 0;
  virtual UnicodeString GetOID() = 0;
  virtual int32_t GetVersion() = 0;
  virtual UnicodeString GetDisplayName() = 0;
  virtual UnicodeString GetDisplayTypeName() = 0;
  virtual UnicodeString GetDisplayNameForSort() = 0;
  virtual bool GetValidated() = 0;
  virtual bool GetSoftValidated() = 0;
  virtual bool GetIsCorrected() = 0;
  virtual bool IsFieldChange(int32_t ACode) = 0;
  virtual bool IsFieldChange(const UnicodeString& AFieldName) = 0;
  virtual bool IsFieldChange(const std::vector<int32_t>& ACodes) = 0;
  virtual bool IsFieldChange(const std::vector<UnicodeString>& AFieldNames) = 0;
  virtual void GetValidateErrors(TStrings* AStrings) = 0;
  virtual UnicodeString GetValidateTextErrors() = 0;
  // Errors of child objects and rows are not at the top level: a reader has to descend through
  // fItems until it meets vkField records, whose details are in fInfo.
  virtual TVec<TValidationRec> GetValidations() = 0;
  virtual void ClearValidateErrors() = 0;
  // Gives two results, the return value and ErrorFld; the latter is a non-const reference and
  // needs a variable of the caller's.
  virtual UnicodeString GetErrorMsg(UnicodeString& ErrorFld) = 0;
  virtual bool GetExplicitTransaction() = 0;
  virtual void SetExplicitTransaction(bool Value) = 0;
  virtual void New() = 0;
  virtual void NewWithoutIdentity() = 0;
  virtual void Save() = 0;
  virtual void Delete() = 0;
  virtual void MarkForDelete() = 0;
  virtual void Refresh() = 0;
  // AData is const, so loading cannot change the caller's parameters through it, and being a
  // pointer it can also be null.
  virtual void Load(const UnicodeString& AOID, const TZvParameters* AData) = 0;
  virtual bool Test(const UnicodeString& AOID) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate(bool ACallSetUpdateOnFinalEnd) = 0;
  virtual bool Validate() = 0;
  // A separate virtual function, not a default argument of the one above: an implementer defines
  // both, and a derived class that redeclares only one hides the other from calls made through
  // that class.
  virtual bool Validate(bool AValidateAll) = 0;
  virtual bool SoftValidate() = 0;
  virtual void Correct() = 0;
  virtual bool SoftDelete() = 0;
  virtual bool CanDelete() = 0;
  virtual IRef<IZvBusinessMoniker> CreateMoniker() = 0;
  virtual void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) = 0;
  // The master comes as a raw pointer, so passing it takes no counted reference, unlike the IRef
  // arguments around it.
  virtual void BindToMaster(TZvCOMObject* AObject) = 0;
  virtual void UnbindFromMaster(TZvCOMObject* AObject) = 0;
  virtual void Assign(const IRef<IZvBusinessObject>& ASource) = 0;
  virtual void FakeAssign(const IRef<IZvBusinessObject>& ASource) = 0;
  virtual void Prefill() = 0;
  virtual IRef<IZvBusinessObject> Clone() = 0;
  virtual TGUID GetSecurityID() = 0;
  virtual TGUID GetDefaultDynSourceID() = 0;
  virtual bool CanModifyField(int32_t AFieldCode) = 0;
  virtual bool CanModifyField(const UnicodeString& AFieldName) = 0;
  virtual bool CanUpdateField(int32_t AFieldCode) = 0;
  virtual bool CanUpdateField(const UnicodeString& AFieldName) = 0;
  virtual void BeginModifyFields() = 0;
  virtual void EndModifyFields() = 0;
  virtual void DwarfSave(int32_t ADwarfCode) = 0;
  virtual void Invalidate() = 0;
  virtual bool NeedSave() = 0;
  virtual bool NeedValidate() = 0;
  // The value travels in a parameter object supplied by the caller, in both directions, so one
  // pair of functions serves fields of different types.
  virtual void SetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) = 0;
  virtual void GetUserFieldByName(const UnicodeString& AName, TZvParameter* AValue) = 0;
  virtual bool CanGetUserDefinedFields() = 0;
  virtual UnicodeString UserDataTableName() = 0;
  virtual UnicodeString HistoryDataTableName() = 0;
  virtual bool DifferentFromOriginal(int32_t AFieldCode) = 0;
  virtual bool DifferentFromOriginal(const UnicodeString& AFieldName) = 0;
  virtual bool CanAssignRow() = 0;
  // The type of the caller's variable chooses the overload. A non-const reference allows no
  // conversion, so for instance an int64_t or float variable does not compile.
  virtual void GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) = 0;
  virtual void GetOriginalValue(const UnicodeString& AFieldName, double& AResult) = 0;
  virtual void GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) = 0;
  virtual void GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) = 0;
  virtual void GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) = 0;
  virtual void GetOriginalValues(TStrings* AFields, TZvParameters* AValues) = 0;
  virtual void CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource, const UnicodeString& AFieldName) = 0;
  virtual void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames,
                                   bool AOnlyModifiable) = 0;
  virtual void CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, const std::vector<UnicodeString>& AFieldNames,
                                   bool AOnlyModifiable) = 0;
  virtual void CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, bool AOnlyReplicateable,
                                       bool AOnlyImportable) = 0;
  virtual bool IsSameUserFieldValues(const IRef<IZvBusinessObject>& ACompare) = 0;
  virtual UnicodeString GetFieldValueAsString(const UnicodeString& AFieldName) = 0;
  virtual int32_t GetFieldValueAsInteger(const UnicodeString& AFieldName) = 0;
  virtual double GetFieldValueAsFloat(const UnicodeString& AFieldName) = 0;
  virtual TDateTime GetFieldValueAsDateTime(const UnicodeString& AFieldName) = 0;
  // The only typed getter that also accepts a field code; the others go by name alone.
  virtual TDateTime GetFieldValueAsDateTime(int32_t AFieldCode) = 0;
  virtual bool GetFieldValueAsBoolean(const UnicodeString& AFieldName) = 0;
  virtual TBytes GetFieldValueAsBytes(const UnicodeString& AFieldName) = 0;
  virtual void SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) = 0;
  virtual void SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) = 0;
  virtual void SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) = 0;
  virtual void SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) = 0;
  virtual void SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) = 0;
  virtual void SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) = 0;
  virtual bool HasField(const UnicodeString& AFieldName) = 0;
  virtual bool UsingField(const UnicodeString& AFieldName) = 0;
  virtual void MarkAsInvalid(const UnicodeString& AMsg) = 0;
  virtual bool SupportsHidden() = 0;
};

// Stands for an object by class (GetCLSID) and identifier (GetOID), and GetBusinessObject leads to
// the object itself. A holder that may meet an empty reference asks GetIsNull first. The interface
// offers Unbind but no way to bind; that is kept in IZvBusinessMonikerInternalServices.
struct IZvBusinessMoniker : public virtual IInterface {
  static constexpr TGUID IID{0xC8AE0621, 0xB1B5, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual bool GetConnected() = 0;
  // Typed as bare IInterface, so the compiler accepts any interface here; the implementation has
  // to query it for what it needs.
  virtual void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) = 0;
  virtual bool GetBinded() = 0;
  virtual UnicodeString GetOID() = 0;
  // The returned IRef holds its own counted reference, so the object lives at least as long as the
  // caller keeps it, whatever happens to the moniker.
  virtual IRef<IZvBusinessObject> GetBusinessObject() = 0;
  virtual TGUID GetCLSID() = 0;
  // No object referred.
  virtual bool GetIsNull() = 0;
  virtual UnicodeString GetDisplayName() = 0;
  virtual TZvBusinessObjectStates GetState() = 0;
  virtual UnicodeString GetName() = 0;
  virtual void SetName(const UnicodeString& AValue) = 0;
  virtual void Unbind() = 0;
  virtual void Save() = 0;
  virtual IRef<IEntityValues> GetEntityValues() = 0;
  virtual void SetEntityValues(const IRef<IEntityValues>& AValues) = 0;
  virtual bool IsLoaded() = 0;
};

// The generic list of monikers that answers its own identifier as well.
struct IZvListOfMonikers : public virtual IZvList<IRef<IZvBusinessMoniker>> {
  // Hides the IID inherited from the generic list. Queries by either identifier are legitimate,
  // which is why TZvListOfMonikers tests for both.
  static constexpr TGUID IID{0x192FE827, 0x0F19, 0x4608, {0x8D, 0x9F, 0xDB, 0x3D, 0x90, 0x43, 0xF2, 0x6F}};
};

// TZvList supplies the list operations and IZvListOfMonikers only adds an identifier. Both share
// one virtual IZvList base, so calls through the moniker interface reach the functions written in
// TZvList; without virtual inheritance they would remain abstract.
class TZvListOfMonikers : public TZvList<IRef<IZvBusinessMoniker>>, public virtual IZvListOfMonikers {
 public:
  // Hands the list out only as a counted interface reference, so its lifetime follows the
  // references and callers never delete it.
  static IRef<IZvListOfMonikers> New() { return IRef<IZvListOfMonikers>(MakeObj<TZvListOfMonikers>()); }
  // Needed because the generic list does not know the moniker list's identifier; requests not
  // handled here go on to it.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
};

// An indexed set of monikers. The functions taking an index, such as GetOID, GetBinded and
// GetIsNull, mirror those of IZvBusinessMoniker, so a caller can ask about a row without fetching
// its moniker first. Variants with AWithDeleted let the caller decide about rows already deleted.
struct IZvBusinessMonikerCollection : public virtual IInterface {
  static constexpr TGUID IID{0xA4CB9D40, 0x2883, 0x11D2, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  // A std::function can be empty, and calling an empty one throws std::bad_function_call, so an
  // implementation must test AFilter before using it.
  virtual IRef<IZvBusinessMonikerEnumerator> GetEnumerator(const TZvBusinessMonikerFilter& AFilter) = 0;
  virtual bool GetConnected() = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  virtual void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) = 0;
  virtual TGUID GetCLSID() = 0;
  virtual void Unbind(int32_t Index) = 0;
  virtual void UnbindAll() = 0;
  virtual void Save(int32_t Index) = 0;
  virtual void SaveAll() = 0;
  virtual void DeleteAll() = 0;
  virtual void MarkForDeleteAll() = 0;
  virtual int32_t GetCount() = 0;
  // Kept apart from GetCount because a collection can still hold deleted rows. With five rows of
  // which two are deleted this is 3, while indexes run up to 4, so it must not serve as the bound
  // of an index loop.
  virtual int32_t GetCountOfNotDeleted() = 0;
  virtual bool GetExistsNotDeleted() = 0;
  virtual int32_t AddOID(const UnicodeString& AOID) = 0;
  virtual int32_t AddObject(const IRef<IZvBusinessObject>& AObject) = 0;
  virtual int32_t AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) = 0;
  virtual IRef<IZvBusinessObject> AddNewObject() = 0;
  virtual IRef<IZvBusinessObject> AddNewObjectWithoutIdentity() = 0;
  virtual int32_t AddRecord(const TZvCustomRowBuffer* ABuffer) = 0;
  virtual int32_t AddEntityValues(const IRef<IEntityValues>& AValues) = 0;
  virtual int32_t AddParams(const TZvParameters* AParams) = 0;
  virtual int32_t AddInstance(TZvCOMObject* AInstance) = 0;
  virtual int32_t IndexOfOID(const UnicodeString& AOID) = 0;
  virtual int32_t IndexOfObject(const IRef<IZvBusinessObject>& AObject) = 0;
  virtual int32_t IndexOfMoniker(const IRef<IZvBusinessMoniker>& AMoniker) = 0;
  virtual void Remove(int32_t Index) = 0;
  virtual void RemoveAll() = 0;
  virtual int32_t GetLastSender() = 0;
  virtual IRef<IZvBusinessObject> GetBusinessObjectByOID(const UnicodeString& AOID) = 0;
  virtual IRef<IZvBusinessMoniker> GetFirstBusinessMoniker() = 0;
  virtual IRef<IZvBusinessMoniker> GetLastBusinessMoniker() = 0;
  virtual IRef<IZvBusinessObject> GetFirstBusinessObject() = 0;
  virtual IRef<IZvBusinessObject> GetLastBusinessObject() = 0;
  // The outcome is spread over four places: the result, the texts in AErrors, AErrorIndex and the
  // record tree in AValidations. The last two are references and need variables even when the
  // caller only wants the result.
  virtual bool ValidateAll(bool AValidateAll, TStrings* AErrors, int32_t& AErrorIndex,
                           TVec<TValidationRec>& AValidations) = 0;
  virtual void Clear() = 0;
  virtual void SetKeysDefinition(const IRef<IZvKeysDefinition>& AKeysDefinition) = 0;
  virtual IRef<IZvKeysDefinition> GetKeysDefinition() = 0;
  virtual bool GetHasAnyNotDeletedRow() = 0;
  virtual void DisableUnique() = 0;
  virtual void FillBusinesObjectList(const IRef<IZvInterfaceList>& AList) = 0;
  virtual void FillBusinesObjectListByPosition(TInterfaceList* AList, bool AWithDeleted) = 0;
  virtual void FillBusinesMonikerListByKey(const UnicodeString& AKey, TInterfaceList* AList, bool AWithDeleted) = 0;
  virtual IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinesMonikerList(bool AWithDeleted) = 0;
  virtual IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(bool AWithDeleted) = 0;
  // Always pass both arguments. A call with nothing but a text literal still compiles, because the
  // pointer converts to bool and selects the overload above with AWithDeleted true.
  virtual IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(const UnicodeString& AKey,
                                                                      bool AWithDeleted) = 0;
  // The elements are data rows, but IZvDataRow derives from IZvBusinessObject, so each can be used
  // as a business object without a further query.
  virtual IRef<IZvList<IRef<IZvDataRow>>> GetBusinesObjectListByPosition(bool AWithDeleted) = 0;
  virtual IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinessMonikerListByPosition(bool AWithDeleted) = 0;
  virtual IRef<IZvDataRow> GetFirstPositionedRow(bool AWithDeleted) = 0;
  virtual UnicodeString GetOID(int32_t Index) = 0;
  virtual bool GetBinded(int32_t Index) = 0;
  virtual IRef<IZvBusinessObject> GetBusinessObject(int32_t Index) = 0;
  virtual bool GetIsNull(int32_t index) = 0;
  virtual UnicodeString GetDisplayName(int32_t Index) = 0;
  virtual IRef<IZvBusinessMoniker> GetBusinessMoniker(int32_t AIndex) = 0;
  // The TMaybe around the reference makes an absent query a value of its own, which the caller has
  // to test before taking the reference out.
  virtual TMaybe<IRef<IEntityQuery>> GetEntityQuery() = 0;
  virtual void SetEntityQuery(const TMaybe<IRef<IEntityQuery>>& AValue) = 0;
  virtual bool IsChange() = 0;
  virtual bool IsAnyBinded() = 0;
};

struct IZvBusinessKeys : public virtual IInterface {
  static constexpr TGUID IID{0xA5F0BD80, 0x262C, 0x11D2, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  // The interface's GetCount (named apart from the field count).
  virtual int32_t GetKeysCount() = 0;
  virtual void GetKeyNames(TStrings* AList) = 0;
  virtual IRef<IZvKeysStructure> GetKeyDescriptions(TStrings* AKeyNames) = 0;
  virtual void GetKeys(TStrings* AList, TZvParameters* AData) = 0;
  virtual void GetKeyValues(TZvParameters* AParams) = 0;
};

// Key values are handed over together as one list of texts and read back singly by index, in the
// type named by the method called. The caller chooses that type, so it has to know what kind of
// key stands at the index.
struct IZvBusinessMonikerKeys : public virtual IInterface {
  static constexpr TGUID IID{0x26B60680, 0xCD56, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual bool HasKeys() = 0;
  virtual IRef<IZvKeysDefinition> GetKeysDefinition() = 0;
  virtual void SetKeysDefinition(const IRef<IZvKeysDefinition>& AValue) = 0;
  virtual void SetKeyValues(TStringList* AValues) = 0;
  virtual UnicodeString KeyValue(int32_t AIndex) = 0;
  virtual TDateTime KeyValueAsDateTime(int32_t AIndex) = 0;
  virtual bool KeyValueAsBoolean(int32_t AIndex) = 0;
  virtual int32_t KeyValueAsInteger(int32_t AIndex) = 0;
  virtual double KeyValueAsFloat(int32_t AIndex) = 0;
};

// Extends the full business object, so a holder can call both sets of functions without another
// query. It declares its own IID, which hides the inherited one, and an implementation has to
// answer to both identifiers.
struct IZvBusinessObjectOLE : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x684DA388, 0x9961, 0x410E, {0xBF, 0x3D, 0xC8, 0x51, 0x55, 0x01, 0xCB, 0x13}};
  virtual void BeforeSaveFromOLE() = 0;
  virtual void BeforeValidateFromOLE() = 0;
};

// Derives from IEntity and not from IZvBusinessObject, so a holder that needs the object's own
// functions must query for them. The form is passed as TObject, which keeps form types out of this
// header.
struct IZvBusinessObjectXLinks : public virtual IEntity {
  static constexpr TGUID IID{0xD28A8636, 0x0469, 0x43E7, {0x98, 0xE6, 0xFF, 0x91, 0xE8, 0xC9, 0x93, 0x91}};
  virtual UnicodeString GetLinkDescription(TObject* ASiteForm) = 0;
  virtual void AddLinks(TStringList* AGroups, TStringList* AObjects, TObject* ASiteForm) = 0;
};

// Services kept out of IZvBusinessObject, so ordinary callers do not meet them and a user must
// query for this identifier. GetInternalState returns bits of TZvBusinessObjectInternalState, not
// those of GetState.
struct IZvBusinessObjectInternalServices : public virtual IInterface {
  static constexpr TGUID IID{0xBB1D4AA0, 0x547A, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual void NewWithIdentity(const UnicodeString& AOID) = 0;
  virtual void SetImportingMode() = 0;
  virtual bool ImportingMode() = 0;
  virtual TZvBusinessObjectInternalStates GetInternalState() = 0;
  virtual bool GetInCanDelete() = 0;
  virtual bool GetInDelete() = 0;
  virtual TDateTime GetInternalValidateServerDateTime() = 0;
  virtual bool CanShowField(int32_t AFieldCode) = 0;
  virtual bool CanShowField(const UnicodeString& AFieldName) = 0;
  // The fragment comes back through the reference ASQLFragment; there is no result that would
  // report success.
  virtual void GetPersistentFieldSQLFragment(const IRef<IZvKeysDefinition>& AKeys, UnicodeString& ASQLFragment) = 0;
};

// The client is a raw pointer in both directions and carries no counted reference, so holding the
// result does not keep the client alive.
struct IZvBusinessObjectBoundFrom : public virtual IInterface {
  static constexpr TGUID IID{0x7DBBFD9D, 0x0765, 0x4996, {0xBE, 0x95, 0x24, 0x02, 0xA8, 0x04, 0x91, 0x6A}};
  virtual TZvCOMObject* GetUpMonikerClient() = 0;
  virtual void SetUpMonikerClient(TZvCOMObject* AValue) = 0;
  virtual UnicodeString GetUpMonikerName() = 0;
  virtual void SetUpMonikerName(const UnicodeString& AValue) = 0;
};

// Ask IsOwned first: the other three functions describe an owner, and without one there is nothing
// for them to describe.
struct IZvBusinessObjectOwnershipContext : public virtual IInterface {
  static constexpr TGUID IID{0xF2B7FDF9, 0xE5E5, 0x42FC, {0xB6, 0xB1, 0xEB, 0x5F, 0x13, 0xF1, 0x83, 0x61}};
  virtual bool IsOwned() = 0;
  virtual IRef<IZvBusinessObject> Owner() = 0;
  virtual TGUID OwnerClassID() = 0;
  virtual UnicodeString MonikerName() = 0;
};

// Five ways to bind a moniker: to an object, an identifier, another moniker, an owned moniker or a
// raw instance. Keeping them out of IZvBusinessMoniker means that a plain holder cannot rebind a
// reference without querying for this interface.
struct IZvBusinessMonikerInternalServices : public virtual IInterface {
  static constexpr TGUID IID{0x5B0190E0, 0xBCCA, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual void BindToObject(const IRef<IZvBusinessObject>& AObject, bool AChangeUpMonikerClient) = 0;
  virtual void BindToIdentity(const UnicodeString& AOID) = 0;
  virtual void BindToMoniker(const IRef<IZvBusinessMoniker>& AMoniker) = 0;
  virtual void BindToOwnedMoniker(const IRef<IZvBusinessMoniker>& AMoniker) = 0;
  virtual void BindToInstance(TZvCOMObject* AInstance) = 0;
};

// The header is given as a moniker, so asking a row for it does not oblige the caller to fetch the
// header object as well.
struct IZvNotPositionedDataRow : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0xEEA9B7A0, 0x4C8F, 0x11D2, {0x99, 0x12, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  virtual IRef<IZvBusinessMoniker> GetHeader() = 0;
};

// Adds a position to the row interface above. Through the chain of bases a data row is also a full
// business object, but a query has to recognise three separate identifiers.
struct IZvDataRow : public virtual IZvNotPositionedDataRow {
  static constexpr TGUID IID{0x36982361, 0x40EE, 0x11D2, {0x97, 0x06, 0x00, 0xA0, 0x24, 0x5A, 0x45, 0x37}};
  virtual int32_t GetPosition() = 0;
  virtual int32_t GetPositionInterval() = 0;
  virtual void SetPosition(int32_t AValue) = 0;
  virtual int32_t GetHighestPosition() = 0;
  virtual TFuncRef<IRef<IZvBusinessMoniker>, bool> DecisionIgnoreRowPositionFunc() = 0;
};

// IZvBusinessObjectLoadCacheInternalServices reuses this IID, so a change here changes both, and a
// query by the identifier alone cannot tell the two interfaces apart.
struct IZvBusinessObjectLoadCache : public virtual IInterface {
  static constexpr TGUID IID{0xA17342DB, 0x042D, 0x4207, {0xB7, 0xA4, 0x26, 0x28, 0x0F, 0x21, 0x11, 0x50}};
  // The class and the identifier together name the wanted object. The result is a counted
  // reference, so it remains valid for its holder after ClearLoadedBusinessObjects.
  virtual IRef<IZvBusinessObject> LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID, bool ATest) = 0;
  virtual void ClearLoadedBusinessObjects() = 0;
};

// Answers per field name. DisplayName lacks the Get of IZvBusinessObject's GetDisplayName, so a
// class implementing both interfaces has two separate functions and can return different texts.
struct IZvDataProtectionBusinessObject : public virtual IInterface {
  static constexpr TGUID IID{0xBA56D23B, 0x141D, 0x4B2E, {0xAF, 0xDF, 0xE6, 0x2A, 0xD0, 0x86, 0xAD, 0x5F}};
  virtual bool Accessible(const UnicodeString& AFieldName) = 0;
  virtual bool IsProtected(const UnicodeString& AFieldName) = 0;
  virtual UnicodeString DisplayText(const UnicodeString& AFieldName) = 0;
  virtual UnicodeString DisplayName() = 0;
  virtual void RefreshUnaccessible() = 0;
};

enum TZvJWTSettingArea : uint8_t { jtsaAPILogin, jtsaExternalAPILogin };

// Token settings stored as a business object, so the inherited Save and Validate apply to them.
// Access and refresh tokens each have their own permission and expiration. The private key has two
// pairs of accessors, one plain and one Decrypted; a text read through one pair belongs back into
// the same pair.
struct IZvJWTSetting : public virtual IZvBusinessObject {
  static constexpr TGUID IID{0x64DFF110, 0x79BE, 0x4A1B, {0x84, 0x43, 0xDD, 0x69, 0xBF, 0x57, 0x5D, 0xB3}};
  virtual TZvJWTSettingArea GetArea() = 0;
  virtual bool GetAllowAccessToken() = 0;
  virtual UnicodeString GetPrivateKey() = 0;
  virtual UnicodeString GetPrivateKeyDecrypted() = 0;
  virtual int32_t GetAccessExpiration() = 0;
  virtual UnicodeString GetIssuer() = 0;
  virtual bool GetAllowRefreshToken() = 0;
  virtual int32_t GetRefreshExpiration() = 0;
  virtual UnicodeString GetPublicKey() = 0;
  virtual UnicodeString GetAudience() = 0;
  virtual TZALJWTAlgorithmId GetAlgoritm() = 0;
  virtual void SetArea(TZvJWTSettingArea AValue) = 0;
  virtual void SetAllowAccessToken(bool AValue) = 0;
  virtual void SetPrivateKey(const UnicodeString& AValue) = 0;
  virtual void SetPrivateKeyDecrypted(const UnicodeString& AValue) = 0;
  virtual void SetAccessExpiration(int32_t AValue) = 0;
  virtual void SetIssuer(const UnicodeString& AValue) = 0;
  virtual void SetAllowRefreshToken(bool AValue) = 0;
  virtual void SetRefreshExpiration(int32_t AValue) = 0;
  virtual void SetPublicKey(const UnicodeString& AValue) = 0;
  virtual void SetAudience(const UnicodeString& AValue) = 0;
  virtual void SetAlgoritm(TZALJWTAlgorithmId AValue) = 0;
};

struct IZvBusinessObjectCollectionInternals : public virtual IInterface {
  static constexpr TGUID IID{0x32477CA1, 0xCEF0, 0x49E5, {0x95, 0x4A, 0xA5, 0x29, 0x69, 0x8A, 0x27, 0x63}};
  // Returns an action object and not the loaded rows, so the caller receives something still to be
  // used with ACollection.
  virtual IRef<IZvPersistAction> LoadCollectionMonikerPsa(int32_t AFldCode,
                                                          const IRef<IZvBusinessMonikerCollection>& ACollection) = 0;
  virtual int32_t GetCollectionFillActionCode(int32_t ACode) = 0;
};

// The user parameter groups of the object's class with their parameters
// and current values; the object keeps them in a cache until it is cleared.
struct IZvBusinessObjectUserParams : public virtual IInterface {
  static constexpr TGUID IID{0x6D9AD95C, 0xCCDA, 0x4819, {0x81, 0xBE, 0x04, 0x6A, 0xCA, 0x09, 0x3B, 0x41}};
  // After a parameter changes, the cached list keeps giving the earlier values, so the clearing
  // function below has to be called before this one is asked again.
  virtual IRef<IRc<TZvParameters>> GetUserParamGroupsListWithParamsAndValues() = 0;
  virtual void ClearCacheUserParamGroupsListWithParamsAndValues() = 0;
};
// Services for a web-application layer: the SQL fragment of a collection
// field and named metadata values kept with the object. Both SetMetaData
// create the entry when it is missing; the text one comes first in the
// table, the integer one after it.
struct IZvWABusinessObject : public virtual IInterface {
  static constexpr TGUID IID{0x407A25FE, 0xA7D4, 0x4FF6, {0xA0, 0x12, 0xFD, 0xF3, 0xC2, 0x47, 0xC8, 0xBF}};
  virtual void GetCollectionSQLFragment(int32_t AFieldCode, const UnicodeString& AFieldName,
                                        UnicodeString& ASQLFragment) = 0;
  // TMaybe separates a missing entry from one that holds an empty text; the integer getter does
  // the same for a stored 0.
  virtual TMaybe<UnicodeString> GetMetaDataStr(const UnicodeString& AName) = 0;
  virtual TMaybe<int32_t> GetMetaDataInt(const UnicodeString& AName) = 0;
  virtual void SetMetaData(const UnicodeString& AName, const UnicodeString& AValue) = 0;
  // A bool or double argument also lands in this overload by implicit conversion, and a fraction
  // is lost: 2.7 arrives as 2.
  virtual void SetMetaData(const UnicodeString& AName, int32_t AValue) = 0;
};
// The writing side of validation; IZvBusinessObject offers the reading and clearing side with
// GetValidateErrors and ClearValidateErrors. A field is named by its code in some of the functions
// and by its name in AddValidateErrorString.
struct IZvBusinessObjectErrorMessages : public virtual IInterface {
  static constexpr TGUID IID{0xA2284DF5, 0x9307, 0x4565, {0xA8, 0x5C, 0xCD, 0xE5, 0xAD, 0x35, 0xD6, 0x62}};
  // One error of a field (code 0: of no particular field).
  virtual void AddValidateError(int32_t AFieldCode, const UnicodeString& AMessage) = 0;
  // AMessage formatted with AArgs by Format.
  virtual void AddValidateErrorFmt(int32_t AFieldCode, const UnicodeString& AMessage, TVarRecs AArgs) = 0;
  virtual void AddValidateErrorStrings(const UnicodeString& APrefix, TStrings* AStrings) = 0;
  virtual void AddValidateErrorString(const UnicodeString& AFieldName, const UnicodeString& AMessage) = 0;
  virtual bool HasValidateErorrs() = 0;
};
// Class facts: whether the class is a business class of its own (not the
// base object itself), and whether it takes part in scripting.
struct IZvBusinessObjectInfo : public virtual IInterface {
  static constexpr TGUID IID{0xD0106FEA, 0x38C6, 0x40E6, {0xBD, 0x63, 0xEB, 0x3F, 0xEB, 0x32, 0xA6, 0xD7}};
  virtual bool IsDescendantClass() = 0;
  virtual bool SupportsScripting() = 0;
};
// The record's edit lock taken without waiting (the web-application
// form of the server lock); the holder is described on failure.
struct IZvWABusinessObjectEditLock : public virtual IInterface {
  static constexpr TGUID IID{0xC654812C, 0xCAA9, 0x4B6E, {0xBE, 0xE3, 0xCC, 0x51, 0xEC, 0xB7, 0x19, 0x84}};
  // A refusal is reported only through the result, so a caller that ignores it would go on editing
  // without the lock.
  virtual bool AcquireWA(TZvLockInfo& ALockInfo) = 0;
};
// The record's edit lock, held on the application server for the pair of
// class and object identifier.
struct IZvBusinessObjectEditLock : public virtual IInterface {
  // Acquire comes first and its result decides whether editing may start; a successful one is
  // paired with Release.
  static constexpr TGUID IID{0xD576014F, 0xE98B, 0x4BBA, {0x9E, 0xBD, 0x76, 0x15, 0x1E, 0x88, 0x6A, 0x2C}};
  // False with ALockInfo describing the holder when another session holds it.
  virtual bool Acquire(TZvLockInfo& ALockInfo) = 0;
  // Answers yes or no only. To release one particular lock, take its identity from the overload
  // below and pass it to the Release that accepts a GUID.
  virtual bool IsAcquired() = 0;
  // AGUID: the holder's lock identity, the null GUID when nobody holds it.
  virtual bool IsAcquired(TGUID& AGUID) = 0;
  virtual void Release() = 0;
  // Releases the lock carrying that identity.
  virtual void Release(const TGUID& AGUID) = 0;
};
// Whether an object a cache kept no longer stands for its stored record: it
// was deleted, or it is invalid since the record changed under it. Such an
// object is loaded anew instead of being handed out again.
bool ZvIsOutdatedCachedObject(const IRef<IZvBusinessObject>& AObject);

// Declares no operations of its own, so a holder has to query the enumerator for another interface
// in order to step through the monikers.
struct IZvBusinessMonikerEnumerator : public virtual IInterface {
  static constexpr TGUID IID{0xACA79AB1, 0xDC02, 0x4EC8, {0x85, 0x06, 0x2D, 0x18, 0x9F, 0xAB, 0xC0, 0xB6}};
};
// The result is a bare IInterface and may be empty, so test it first and then query it for the
// collections interface of the class concerned.
struct IZvBusinessObjectCollections : public virtual IInterface {
  static constexpr TGUID IID{0xAE85CF1A, 0x3FE9, 0x4146, {0x90, 0x8B, 0x34, 0x6A, 0xF4, 0x93, 0x95, 0xB0}};
  // The class's own collections interface; none for the base object.
  virtual IRef<IInterface> GetCollections() = 0;
};
