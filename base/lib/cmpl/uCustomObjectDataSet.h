// The data set whose rows are business objects of one class in one object
// space: new rows get a created and prefilled object, field changes can go
// straight into the object, saving recovers from failures, rows that other
// users changed are refreshed, calculated fields follow object links, and
// reads and writes honour the protection of personal data.
//
// The concrete data sets (over a free set of monikers, over a package)
// give the collection, the class identifier and the items of new rows.
#pragma once

#include "iBOExtensions.h"
#include "iDataSet.h"
#include "iDatasetDataProtection.h"
#include "iObjectSpaces.h"
#include "iZelvo.h"
#include "uDataset.h"

struct IZvBusinessObject;
template <class T>
struct IZvHashSet;

// ---------------------------------------------------------------------------
// Texts

inline constexpr const char16_t* SZvObjectSpaceNotAssigned = u"ObjectSpace is not Assigned.";
inline constexpr const char16_t* SZvInsertNotSupported = u"DataSet doesn't support inserting data.";
inline constexpr const char16_t* SZvProtectedFieldFmt =
    u"Nemáte oprávnění k hodnotě chráněné položky \"%0:s\" z třídy \"%1:s\" záznamu \"%2:s\"!";
inline constexpr const char16_t* SZvFieldChangeNotAllowedFmt =
    u"Změna hodnoty \"%s\" není povolena nebo není povolena změna jiné hodnoty, která se změní po změně položky "
    u"\"%s\".\r\n%s";
inline constexpr const char16_t* SZvRefreshFailedFmt =
    u"Data nebylo možné občerstvit. Záznam byl pravděpodobně smazán jiným uživatelem. Doporučujeme vám ukončete "
    u"editaci a občerstvit agendu.\r\n%s";
inline constexpr const char16_t* SZvRecoveredSuffix =
    u"\r\nPřípadné vámi provedené změny nebylo možno uložit. Záznam byl znovu načten (obnoven dle aktuálního stavu "
    u"v databázi), tudíž vámi provedené změny byly zapomenuty. Nyní můžete v editaci pokračovat, požadované změny "
    u"zadat znovu a pokusit se záznam znovu uložit anebo celou editaci zrušit.";
inline constexpr const char16_t* SZvSavingReportFmt = u"%s\r\n\r\nHlášení získané během ukládání:\r\n%s";
inline constexpr const char16_t* SZvInformationCaption = u"Informační sdělení";
inline constexpr const char16_t* SZvChangedByOtherUser =
    u"Editovaný záznam byl změněn jiným uživatelem a již není platný.\r\n\r\nZáznam bude před editací občerstven.";
inline constexpr const char16_t* SZvErrorCaption = u"Chyba";
inline constexpr const char16_t* SZvRecordNotFound =
    u"Záznam nenalezen. Je možné, že jej smazal jiný uživatel.\r\nDoporučujeme občerstvit agendu.";

// The classes whose links, once written, change what the object may show.
inline constexpr TGUID ZvProtectionRelevantLinkClasses[] = {
    {0xC8AE0624, 0xB1B5, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0x6817F487, 0xE1E5, 0x40CA, {0x97, 0x24, 0x8F, 0x7C, 0x59, 0x44, 0xF2, 0xF1}},
    {0x5B0190E2, 0xBCCA, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}},
    {0xC78C0122, 0x2625, 0x4298, {0x94, 0xC3, 0xE7, 0x89, 0xE6, 0x11, 0x6C, 0xFC}},
};

// The scripting engine's service that is told when a data set becomes a
// working copy of another (class name, source, target).
inline constexpr TGUID ZvScriptingDatasetAssignIID{
    0x822CD4CD, 0x9DF9, 0x40B2, {0x89, 0xE9, 0x4C, 0x9A, 0xDD, 0xEC, 0x16, 0xF7}};
struct IZvScriptingDatasetAssign : public virtual IInterface {
  static constexpr TGUID IID = ZvScriptingDatasetAssignIID;
  virtual void DatasetAssigned(const UnicodeString& AClassName, TDataSet* ASource, TDataSet* ATarget) = 0;
};

// ---------------------------------------------------------------------------
// Interfaces

struct IZvCustomObjectDataSet : public virtual IInterface {
  static constexpr TGUID IID{0x2C4B7E91, 0x5D3A, 0x4F60, {0xA1, 0x8E, 0x3B, 0x7D, 0x92, 0x0F, 0x46, 0xC5}};
  virtual TGUID GetBusinessObjectCLSID() = 0;
  // The same identifier in the 26-character packed form.
  virtual UnicodeString GetPackedBusinessObjectCLSID() = 0;
};

struct IZvDatasetHashOfCurrentObject : public virtual IInterface {
  static constexpr TGUID IID{0x6E1A3F54, 0x98B2, 0x4C07, {0xB5, 0x3D, 0x11, 0xE4, 0x7A, 0xC9, 0x02, 0x8D}};
  virtual uint32_t GetHashOfCurrentObject() = 0;
};

struct IZvDatasetHashOfActiveBuffer : public virtual IInterface {
  static constexpr TGUID IID{0x9A3D0C72, 0x1F4E, 0x4B8A, {0x8C, 0x65, 0xD2, 0x30, 0x5B, 0x17, 0xE9, 0x4A}};
  virtual uint32_t GetHashOfActiveBuffer() = 0;
};

// ---------------------------------------------------------------------------
// The base

class TZvCustomObjectDataSet;
using TZvObjectDataSetInsertEvent = std::function<IRef<IZvBusinessObject>(TZvCustomObjectDataSet* ADataSet)>;
using TZvObjectDataSetDeleteEvent =
    std::function<void(TZvCustomObjectDataSet* ADataSet, const IRef<IZvBusinessObject>& ABusinessObject)>;
using TZvObjectDataSetBeforePrefillEvent = TZvObjectDataSetDeleteEvent;
using TZvObjectDataSetFinalPrefillObjectEvent = TZvObjectDataSetDeleteEvent;

class TZvCustomObjectDataSet : public TZvDataDataSet,
                               public virtual IZvCustomObjectDataSet,
                               public virtual IZvObjectSpaceKeeper,
                               public virtual IZvDatasetDataProtection,
                               public virtual IZvDatasetFields,
                               public virtual IZvDatasetHashOfCurrentObject,
                               public virtual IZvDatasetHashOfActiveBuffer,
                               public virtual IZvContextualObject {
 public:
  explicit TZvCustomObjectDataSet(TComponent* AOwner);
  ~TZvCustomObjectDataSet() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Virtual operations of the object data sets, in slot order.
  virtual void SetBusinessObjectCLSID(const UnicodeString& Value);
  virtual IRef<IZvBusinessObject> DoInsertObject();
  virtual IRef<IZvObjectSpace> FindObjectSpace();
  virtual void SetOnGetObjectSpace(const TZvOnGetObjectSpaceEvent& Value) { fOnGetObjectSpace = Value; }
  virtual IRef<IZvKeysDefinition> CreateKeysDefinition();
  virtual UnicodeString DoBookmarkToID(const TBookmark& ABookmark);
  virtual void AssignSortFrom(TZvDataDataSet* ASource);
  virtual void AssignGroupingFrom(TZvDataDataSet* ASource);
  virtual void DoLastSelectedItemNotFound() {}
  virtual IRef<IZvBusinessObject> CreateBusinessObject();
  TGUID GetBusinessObjectCLSID() override = 0;
  virtual void RefreshCurrentItem();
  virtual void SetSelected(TZvDataItem* ADataItem, bool ARefresh);
  virtual void SetSelected(const UnicodeString& AID, bool ARefresh);
  virtual void SetSelected(const IRef<IZvHashSet<UnicodeString>>& AIDs, bool ARefresh);
  virtual void DataChanged(const UnicodeString& AID);
  virtual void RefreshDataItem(const UnicodeString& AID);
  virtual IRef<IZvBusinessMoniker> GetMonikerById(const UnicodeString& AID);
  // Descendants with events of their own (sorting, indexes) copy them for
  // ZvAssignDataset; false: this class does not know the name.
  virtual bool AssignEventFrom(const UnicodeString& AName, TZvCustomObjectDataSet* ASource) { return false; }
  // Whether the class identifier is a property of the data set (a working
  // copy then takes the source's); classes registered with the run-time
  // information answer by their published properties.
  virtual bool PublishesBusinessObjectCLSID();

  // The object of the current row (the new object while inserting).
  IRef<IZvBusinessObject> GetCurrentObject();
  UnicodeString GetCurrentObjectOID();
  // The object of the active record buffer.
  IRef<IZvBusinessObject> GetActiveObject();
  IRef<IZvBusinessObject> CurrentObject() { return GetCurrentObject(); }
  IRef<IZvBusinessObject> ActiveObject() { return GetActiveObject(); }
  UnicodeString CurrentObjectOID() { return GetCurrentObjectOID(); }
  IRef<IZvBusinessObject> NewObject() const { return fNewObject; }
  IRef<IZvObjectSpace> ObjectSpace() { return GetObjectSpace(); }
  bool RefreshCurrentItemMode() const { return fRefreshCurrentItemMode; }
  UnicodeString BusinessObjectCLSID() { return GetPackedBusinessObjectCLSID(); }
  const TZvOnGetObjectSpaceEvent& OnGetObjectSpace() const { return fOnGetObjectSpace; }

  // Re-reads the current object into the active record.
  void UpdateFields(bool AWithoutChilds, bool AWithChangeFields);
  void AppendWithCarry() override;
  bool RefreshAndRestoreLastSelectedItem();
  void RefreshLinkedDataSets() { NotifyLinkedDataSets(1); }
  // Deletes the row with the hide validation in place of the delete one.
  void Hide();
  UnicodeString BookmarkToID(const TBookmark& ABookmark) { return DoBookmarkToID(ABookmark); }
  // Controls bound to a field of this data set become read-only where the
  // current object refuses updates (all of them without an object).
  void UpdateReadOnlyControlsState(TControl* AControl);
  void UpdateReadOnlyControlsState(std::initializer_list<TControl*> AControls);
  void UpdateReadOnlyControlsStateRecursive(TControl* AControl);
  // This data set becomes a working copy of the source's design: fields,
  // settings, events (not OnOpen).
  void ZvAssignDataset(TZvCustomObjectDataSet* ASource);
  TStrings* Mappings() const { return fMappings.get(); }
  void SetMappings(TStrings* Value);

  // IZvCustomObjectDataSet
  UnicodeString GetPackedBusinessObjectCLSID() override;
  // IZvObjectSpaceKeeper
  IRef<IZvObjectSpace> GetObjectSpace() override { return FindObjectSpace(); }
  // IZvDatasetDataProtection
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString& AObjectLinkField) override;
  bool AccessibleByField(TField* AField) override;
  // IZvDatasetFields
  bool GetHasUnicodeData(const UnicodeString&) override { return true; }
  // IZvDatasetHashOfCurrentObject, IZvDatasetHashOfActiveBuffer
  uint32_t GetHashOfCurrentObject() override;
  uint32_t GetHashOfActiveBuffer() override;
  // IZvContextualObject
  IRef<IZvContext> GetContext() override;

  using TZvDataDataSet::GetFieldData;
  bool GetFieldData(TField* Field, void* Buffer) override;
  void SetFieldData(TField* Field, const void* Buffer) override;
  void SetFieldData(TField* Field, const void* Buffer, bool NativeFormat) override;
  void StoreFieldData(TField* AField, TRecordBuffer ABuffer) override;
  void WriteBlobToObject(TBlobField* AField) override;
  bool GetRefreshCurrentItemMode() override { return fRefreshCurrentItemMode; }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* AFieldNames) override;
  void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) override;
  void SaveItem(TZvDataItem* AItem) override;
  void RemoveItem(TZvDataItem* AItem) override;
  void DoOpen() override;
  void DoClose() override;
  [[noreturn]] void SoftValidateAbort() override;

  // Properties.
  bool ForcedFieldUpdates() const { return fForcedFieldUpdates; }
  void SetForcedFieldUpdates(bool Value) { fForcedFieldUpdates = Value; }
  bool ForcedRefresh() const { return fForcedRefresh; }
  void SetForcedRefresh(bool Value) { fForcedRefresh = Value; }
  bool RefreshBeforeEdit() const { return fRefreshBeforeEdit; }
  void SetRefreshBeforeEdit(bool Value) { fRefreshBeforeEdit = Value; }
  bool RefreshBeforeDelete() const { return fRefreshBeforeDelete; }
  void SetRefreshBeforeDelete(bool Value) { fRefreshBeforeDelete = Value; }
  TZvFieldsSource FieldsSource() const { return fFieldsSource; }
  void SetFieldsSource(TZvFieldsSource Value) { fFieldsSource = Value; }
  bool AutomaticRecover() const { return fAutomaticRecover; }
  void SetAutomaticRecover(bool Value) { fAutomaticRecover = Value; }
  bool InteractiveMode() const { return fInteractiveMode; }
  void SetInteractiveMode(bool Value) { fInteractiveMode = Value; }

  TZvCustomDataSetEvent OnOpen;
  TZvCustomDataSetEvent OnClose;
  TZvObjectDataSetInsertEvent OnInsertObject;
  TZvObjectDataSetBeforePrefillEvent OnBeforePrefillObject;
  TZvObjectDataSetFinalPrefillObjectEvent OnFinalPrefillObject;
  TZvObjectDataSetDeleteEvent OnDeleteObject;
  TZvObjectDataSetDeleteEvent OnValidateHide;
  TNotifyEvent OnAfterUpdateFields;

 protected:
  void InternalEdit() override;
  void InternalCancel() override;
  void InternalDelete() override;
  void InternalInitFieldDefs() override;
  void DoBeforeEdit() override;
  void DoBeforeDelete() override;
  void DoAfterCancel() override;
  void DoAfterPost() override;
  void DoOnNewRecord() override;
  void DoOnCalcFields() override;
  void InitExternalLoadCache() override;

  // The object's values (protection honoured) into the row.
  void ReadObjectIntoRow(const IRef<IZvBusinessObject>& AObject);
  void InternalUpdateFields(bool AWithoutChilds, bool AWithChangeFields);
  // The refresh before edit or delete: an error box and a silent abort on
  // failure.
  void RefreshBeforeChange(bool AAskFirst);
  [[noreturn]] void RaiseProtected(TField* AField, const IRef<IZvBusinessObject>& AObject);
  void CheckFieldAccess(TField* AField);
  IRef<IZvBusinessObject> ItemObject(TZvDataItem* AItem);

  IRef<IZvBusinessObject> fNewObject;
  IRef<IZvBusinessObject> fCarriedObject;
  TZvOnGetObjectSpaceEvent fOnGetObjectSpace;
  bool fForcedFieldUpdates = false;
  bool fForcedRefresh = false;
  bool fRefreshBeforeEdit = false;
  bool fRefreshBeforeDelete = true;
  bool fRefreshCurrentItemMode = false;
  TZvFieldsSource fFieldsSource = fsFixed;
  bool fDoNotNotifyChilds = false;
  bool fAutomaticRecover = true;
  bool fTemporaryDelete = false;
  bool fInteractiveMode = true;
  std::unique_ptr<TStrings> fMappings;
  TRecordBuffer fActiveBufferFromInsert = nullptr;
  UnicodeString fPackedBusinessObjectCLSID;
  // The values an edit's write-through replaced in the object, each field as
  // it was before its first write: a cancel puts them back.
  TZvParameters fWrittenThroughBefore;
  IRef<IZvBusinessObject> fWrittenThrough;
  void KeepValuesBeforeWriteThrough(const IRef<IZvBusinessObject>& AObject, TZvParameters* AValues);
  void ForgetValuesBeforeWriteThrough();
};

// The class information of the platform's data set and of the object data
// sets' base with its published settings, registered once when the unit
// starts (the concrete data sets' units register theirs under it).
void uCustomObjectDataSetInitialization();
void uCustomObjectDataSetFinalization();
