// The framework's own data sets share this base: one record-buffer layout
// (packed data area, calculated area with presence bytes, blob cache, record
// information, bookmark), field values stored and read in it with the
// framework's date rules, whole rows moved to and from parameter lists,
// master-detail through a master link, filtering by event, the form that
// hosts a data set (for message boxes), profiling and the "DataSet" log.
//
// Record buffers are plain bytes: every copy into or out of one is checked
// against the buffer's size, and a blob-cache slot holds an index into the
// data set's own table of streams, never an address.
//
// The window layer is not linked here: the form that hosts a component is
// found by a resolver the component layer registers, and the controls that
// follow a data set's read-only state are walked and set by a service it
// registers. Without them there is no form and nothing is walked.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "iDataSet.h"
#include "iProfiler.h"
#include "uDbUtil.h"
#include "uDataCollectionNavigators.h"
#include "uBuckets.h"
#include "uDataSetEventHandlers.h"
#include "uLogs.h"
#include "uVariantARC.h"

class TCustomForm;  // the visual layer's form
class TForm;
class TControl;     // and control
class TZvParameter;
class TZvParameters;
class TZvCustomDataSet;
class TZRLMemoryStream;
class TZvRowBufferStructure;
class TStrings;
class TZvDataItem;
struct IZvCustomDataCollection;
struct IZvDataCollectionNavigator;
struct IZvDataSetNotifyEventHandler;
struct IZvDataSetNotifyEventHandlers;
struct IZvFieldsStructure;
struct IZvKeysDefinition;
struct IZvListOfMonikers;
enum TZvDataType : uint8_t;
enum TZvDataSetNotifyEventType : uint8_t;

// ---------------------------------------------------------------------------
// Texts

inline constexpr const char16_t* SZvRowSizeExceeded =
    u"Byla překročena max. velikost alokované paměti pro řádek datasetu.\r\n"
    u"K této situaci může dojít, pokud select dotaz vrací víc sloupců s text. výrazy.\r\n"
    u"Pokud byla použita konstrukce pro vrácení všech sloupců (select * from ...), je vhodné vrátit jen "
    u"sloupce, které jsou skutečně potřeba.\r\n"
    u"Pokud se vracejí jen sloupce, které jsou potřeba, přetypujte sloupce pomocí CAST funkce na text. typ s "
    u"určenou délkou.";
inline constexpr const char16_t* SZvFieldToParamError = u"Chyba při převodu pole do parametrů";
inline constexpr const char16_t* SZvUnsupportedFtString = u"Unsuported data type ftString.";
inline constexpr const char16_t* SZvUnknownGetFieldDataState = u"Neznámý stav datasetu při volání GetFieldData";

// ---------------------------------------------------------------------------
// Errors

class EZvDatabaseError : public EDatabaseError {
 public:
  EZvDatabaseError(const UnicodeString& AMessage, int32_t AErrorCode)
      : EDatabaseError(AMessage), fErrorCode(AErrorCode) {}
  int32_t ErrorCode() const { return fErrorCode; }

 private:
  int32_t fErrorCode;
};

// ---------------------------------------------------------------------------
// Seams to the window layer

// The form a component stands for: a form itself (a docked form's host
// form), a frame's form through its owner or parent; nil for anything else.
using TZvParentFormResolver = std::function<TCustomForm*(TComponent* AComponent)>;
// The form as the message boxes take it (the visual layer's cast).
using TZvMessageParentResolver = std::function<TForm*(TCustomForm* AForm)>;
// Registered by the component layer's initialization; empty functions
// unregister (FindParentForm then finds nothing).
void ZvSetDataSetParentFormResolver(TZvParentFormResolver AResolver, TZvMessageParentResolver AAsForm = nullptr);
TCustomForm* ZvResolveParentForm(TComponent* AComponent);
TForm* ZvDataSetMessageParent(TCustomForm* AForm);

// What the object data sets need of data-aware controls to make them follow
// the rights on the current object: the control's "DataField" property, the
// controls a walk goes into, and setting read-only.
struct IZvReadOnlyControlsService : public virtual IInterface {
  static constexpr TGUID IID{0x5B0D8E2A, 0x3C41, 0x4F7E, {0x9A, 0x16, 0x2E, 0x7C, 0x44, 0xD1, 0x08, 0xB3}};
  // False when the control has no published "DataField" property.
  virtual bool GetDataField(TControl* AControl, UnicodeString& ADataField) = 0;
  // The controls a recursive walk visits under AControl (the pages of a
  // framework page control, the children of a windowed control) and
  // whether AControl itself is updated (not for a page control).
  virtual void GetWalkChildren(TControl* AControl, std::vector<TControl*>& AChildren, bool& AUpdateSelf) = 0;
  virtual void SetReadOnly(TControl* AControl, bool AReadOnly) = 0;
};
void ZvSetReadOnlyControlsService(IRef<IZvReadOnlyControlsService> AService);
IRef<IZvReadOnlyControlsService> ZvReadOnlyControlsService();

// Moving the focus to the control of a field named by a validation asks the
// window layer to highlight the screen's active control: its visual effects
// register how (and heed their option whether to); nothing without them.
void ZvSetActiveControlHighlighter(std::function<void()> AHighlighter);

// The log "DataSet" all data sets share (nil outside the unit's life).
TZvCustomLog* ZvDataSetLog();

// ---------------------------------------------------------------------------
// Field values and parameters

// Caller owns the results; nil when the field type has no parameter type.
TZvParameter* ZvCreateParamFromFieldType(TFieldType AFieldType, const UnicodeString& AName);
TZvParameter* ZvCreateParamFromField(TField* AField);
// Native field value (DataSize bytes at ABuffer) to the parameter; a blob
// field is read through the field itself and ABuffer is not used.
void ZvFieldBufferToParam(TZvParameter* AParam, TField* AField, const void* ABuffer);
// The parameter's value to DataSize native bytes at ABuffer.
void ZvParamToFieldBuffer(TZvParameter* AParam, TField* AField, void* ABuffer);
// The field type that a parameter data type shows as (ftUnknown: none),
// and whether a field definition of the type takes no size.
TFieldType ZvFieldTypeFromDataType(TZvDataType ADataType);
bool ZvIsFixedSizeFieldType(TFieldType AFieldType);
// Posts a data set in an edit state; with ANoSoftValidate the soft
// validations of a data-collection data set are skipped for that post.
void ZvCheckBrowseMode(TDataSet* ADataSet, TCustomForm* AParentForm, bool ANoSoftValidate);

// ---------------------------------------------------------------------------
// The master link

class TZvMasterDataLink : public TDataLink {
 public:
  explicit TZvMasterDataLink(TZvCustomDataSet* ADataSet);
  ~TZvMasterDataLink() override;
  // The master's current values of the detail's master fields.
  void GetMasterValues(TZvParameters* AParams);
  TZvParameters* MasterValues() const { return fMasterFields.get(); }

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void RecordChanged(TField* Field) override;

 private:
  TZvCustomDataSet* fDataSet;
  std::unique_ptr<TZvParameters> fMasterFields;
};

// ---------------------------------------------------------------------------
// The base

class TZvCustomDataSet : public TZvCommonDataSet, public virtual IZvProfilerProperty {
 public:
  explicit TZvCustomDataSet(TComponent* AOwner);
  ~TZvCustomDataSet() override;

  std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
  bool GetFieldData(TField* Field, void* Buffer) override;
  bool GetFieldData(TField* Field, TBytes& Buffer) override;
  using TDataSet::SetFieldData;
  void SetFieldData(TField* Field, const void* Buffer) override;

  // Properties.
  TDataSource* MasterSource() const { return fMasterLink ? fMasterLink->DataSource() : nullptr; }
  const UnicodeString& MasterFields() const { return fMasterFields; }
  void SetMasterFields(const UnicodeString& Value);
  TObject* DataPointer() const { return fDataPointer; }
  void SetDataPointer(TObject* Value) { fDataPointer = Value; }
  TZvParameters* Row() { return GetRow(); }
  TZvParameters* DataParams() const { return fDataParams.get(); }
  bool DirectFieldReading() const { return fDirectFieldReading; }
  void SetDirectFieldReading(bool Value) { fDirectFieldReading = Value; }
  TZvMasterDataLink* MasterLink() const { return fMasterLink.get(); }

  // Virtual operations of the framework's data sets, in slot order.
  virtual TZvParameters* GetRow() = 0;
  virtual bool GetActiveRecordBuffer(TRecordBuffer& ABuffer);
  virtual void StoreFieldData(TField* AField, TRecordBuffer ABuffer) {}
  virtual void SetMasterSource(TDataSource* Value);
  virtual void SetDataParams(TZvParameters* Value);
  virtual bool FilterRecord(TRecordBuffer ABuffer);
  virtual void PrepareFieldData(TField* AField, void* AData);
  virtual TCustomForm* FindParentForm();
  virtual void CalcRecBufSize();

  // Whole rows.
  void RecordToParams(TZvParameters* AParams, TRecordBuffer ABuffer, bool AWithBlobs);
  void ParamsToRecord(TZvParameters* AParams, TRecordBuffer ABuffer, bool AWithBlobs, bool AWithChangeFields);
  // The stream cached for the blob field in the buffer (made on first use,
  // owned by the data set until the buffer is re-initialised or freed).
  TStream* GetBlobStream(TField* AField, TRecordBuffer ABuffer);
  void FreeBlobCache(TRecordBuffer ABuffer);
  // OnFilterRecord asked directly (no state change, no record buffer).
  bool IsRecordAccepted();
  // A modified blob stream ends: the object data sets write the value into
  // their current object; nothing here.
  virtual void WriteBlobToObject(TBlobField* AField) {}
  // The object data sets answer their refresh-current-item mode (a master
  // in that mode refreshes its details on every scroll).
  virtual bool GetRefreshCurrentItemMode() { return false; }
  // Switches the skipping of soft validations on (true: it was off and is
  // on now) or back off; the data-collection data sets have them.
  virtual bool SwitchNoSoftValidate(bool AOn) { return false; }

  // IZvProfilerProperty
  IRef<IZvProfiler> GetProfiler() override;
  void SetProfiler(const IRef<IZvProfiler>& AValue) override { fProfiler = AValue; }
  void ProfilerEnter(const UnicodeString& AMethod);
  void ProfilerExit(const UnicodeString& AMethod);
  // The class's name as the profiler records it, kept: a scope wraps every
  // record read, and the name costs a demangling.
  const UnicodeString& ProfilerClassName();
  void LogOperation(TZvFineLogLevel ALevel, const UnicodeString& AMethod, const UnicodeString& AText);
  [[noreturn]] void RaiseDatabaseError(const UnicodeString& AMsg, TComponent* AComponent, int32_t AErrorCode);

  // Closes from a destructor: never raises (a failure goes to the error
  // log) and, with the component destroying, applies nothing.
  void CloseWhileDestroying() noexcept;

  // Layout, as the descendants and tests see it.
  uint16_t RecordSize() const { return FRecordSize; }
  uint32_t RecBufSize() const { return FRecBufSize; }
  uint16_t BlobCacheOfs() const { return FBlobCacheOfs; }
  uint16_t RecInfoOfs() const { return FRecInfoOfs; }
  uint32_t BookmarkOfs() const { return FBookmarkOfs; }
  int32_t FieldOffset(TField* AField) const;
  int BlobStreamCount() const;

 protected:
  // Builds the layout (after the fields are bound) or drops it.
  void InitRecordLayout(bool AInit);
  // The calculated field's saved area (presence byte and value) differs
  // from the new value (nil: null).
  virtual bool IsCalcFieldDataChage(TField* AField, const uint8_t* AOldArea, const void* ANewValue);
  // Checked access to a buffer's bytes.
  uint8_t* BufferSpan(TRecordBuffer ABuffer, size_t AOffset, size_t ASize) const;

  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& Buffer) override;
  int GetRecordSize() override { return FRecordSize; }
  void InitRecord(TRecordBuffer Buffer) override;
  void InternalInitRecord(TRecordBuffer Buffer) override;
  void ClearCalcFields(TRecordBuffer Buffer) override;
  void GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) override;
  void SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) override;
  void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
  void InternalSetToRecord(TRecordBuffer Buffer) override;
  void InternalAddRecord(TRecordBuffer Buffer, bool Append) override {}
  void InternalRefresh() override;
  void InternalHandleException() override;
  TDataSource* GetDataSource() override { return MasterSource(); }
  void CloseBlob(TField* Field) override {}

  // The areas start at 16-bit offsets; the fixed tail after the record
  // information (16 bytes and the bookmark) may end beyond them.
  uint16_t FRecordSize = 0;
  uint32_t FBookmarkOfs = 0;
  uint16_t FRecInfoOfs = 0;
  uint16_t FBlobCacheOfs = 0;
  uint32_t FRecBufSize = 0;
  std::vector<int32_t> fOffsets;
  TRecordBuffer fFilterBuffer = nullptr;

 private:
  friend class TZvBlobStream;
  void AddFieldSize(int ADataSize);

  std::unique_ptr<TZvMasterDataLink> fMasterLink;
  UnicodeString fMasterFields;
  TObject* fDataPointer = nullptr;
  std::unique_ptr<TZvParameters> fDataParams;
  bool fDirectFieldReading = false;
  std::vector<uint8_t> fOldCalcFieldsBuffer;
  int32_t fRecursionCnt = 0;
  bool fWithChangeFields = false;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerLookedUp = false;
  // The class the kept name is of (a base's while it is made or goes).
  const std::type_info* fProfilerClassType = nullptr;
  UnicodeString fProfilerClassName;
  // The blob cache's streams; a slot in a buffer holds index + 1 (0: none).
  std::vector<std::unique_ptr<TZRLMemoryStream>> fBlobStreams;
  std::vector<uint32_t> fFreeBlobStreams;
};

// An event of a framework data set (opening, closing, reading a row).
using TZvCustomDataSetEvent = std::function<void(TZvCustomDataSet* ADataSet)>;

// Runs the named operation between the data set's profiler enter and exit.
// The class name is made only when the enter is reported.
class TZvDataSetProfilerScope : public TZvProfilerScope {
 public:
  TZvDataSetProfilerScope(TZvCustomDataSet* ADataSet, const char16_t* AMethod)
      : TZvProfilerScope(ADataSet->GetProfiler(), [ADataSet] { return ADataSet->ProfilerClassName(); }, AMethod) {}
};

// ---------------------------------------------------------------------------
// The blob stream

// A stream over a blob field of the record in use: reads and writes go to
// the data set's cached stream of that buffer; writes are stored through
// StoreFieldData, and a modified stream tells the data set at its end.
class TZvBlobStream : public TStream {
 public:
  TZvBlobStream(TBlobField* AField, TBlobStreamMode AMode);
  ~TZvBlobStream() override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  void SetSize(int64_t NewSize) override;
  void Truncate();

 private:
  TStream* Cached();
  TBlobField* FField;
  TZvCustomDataSet* FDataSet;
  TRecordBuffer FBuffer = nullptr;
  TBlobStreamMode FMode;
  int FFieldNo;
  bool FOpened = false;
  bool FModified = false;
  int32_t FPosition = 0;
};

// ---------------------------------------------------------------------------
// The data-collection data set

enum TZvDataDataSetOption : uint8_t {
  doNoDelete,
  doNoSave,
  doNoRefresh,
  doNoUpdate,
  doAutoSelectOnPost,
  doNoValidate,
  doNoValidateDelete,
  doNoSoftValidate,
  doNoSoftDelete
};
// A set of options: bit (1 << option), 16 bits as stored.
using TZvDataDataSetOptions = uint16_t;
constexpr TZvDataDataSetOptions ZvDataDataSetOptions(std::initializer_list<TZvDataDataSetOption> AOptions) {
  TZvDataDataSetOptions r = 0;
  for (auto o : AOptions) r = static_cast<TZvDataDataSetOptions>(r | (1u << o));
  return r;
}

inline constexpr const char16_t* SZvNotAllowedInDesignMode = u"Not allowed in design mode.";
inline constexpr const char16_t* SZvBookmarkNotFoundText = u"Bookmark not found";
inline constexpr const char16_t* SZvNoRecords = u"No Records";
inline constexpr const char16_t* SZvSaveAnywayQuestion = u"Chcete záznam přesto uložit?";
inline constexpr const char16_t* SZvDeleteAnywayQuestion = u"Chcete záznam přesto smazat?";
inline constexpr const char16_t* SZvCannotDelete = u"Záznam nelze smazat.";
inline constexpr const char16_t* SZvEditedRecordGone = u"Upravovaný záznam mezitím z dat zmizel, změnu nelze uložit.";
inline constexpr const char16_t* SZvPendingChangeDropped =
    u"Datová sada %0:s zaniká s neuloženou změnou (%1:s) záznamu %2:s, změna byla zahozena.";
inline constexpr const char16_t* SZvCannotSave = u"Záznam nelze uložit.";
inline constexpr const char16_t* SZvObjectInvalidUnknown =
    u"Objekt nesplňuje podmínky pro uložení. Konkrétní příčinu není možné v tuto chvíli specifikovat.";
inline constexpr const char16_t* SZvWarningCaption = u"Upozornění";
inline constexpr const char16_t* SZvValueChangeNotAllowed = u"Změna hodnoty některých položek není povolena.";
// The item refuses a value.
constexpr int ZvErrValueChangeNotAllowed = 1531;

enum TZvDataUpdateOperation : uint8_t { uoNew, uoUpdate, uoDelete };
// A set of operations: bit (1 << operation).
using TZvDataUpdateOperations = uint8_t;
constexpr TZvDataUpdateOperations ZvUpdateOp(TZvDataUpdateOperation AOp) {
  return static_cast<TZvDataUpdateOperations>(1u << AOp);
}

class TZvDataDataSet;
using TZvDataDataSetValidateEvent = std::function<void(TZvDataDataSet* ADataSet, const UnicodeString& AMsg, bool& APerform)>;
using TZvDataDataSetFakeFieldsEvent = std::function<void(TZvDataDataSet* ADataSet, TZvParameters* AFakeFields)>;
using TZvDataDatasetFocusControlEvent =
    std::function<void(TObject* ASender, const UnicodeString& AFieldName, bool& AFocused)>;
using TZvDataDataSetCorrectFieldEvent = std::function<void(TObject* ASender, TField* AField)>;
using TZvDataDataParentFormEvent = std::function<TCustomForm*()>;

class TZvDataUpdateCollection;

// One pending cached update: the item (an object value) and its operations.
class TZvDataUpdateBucket : public TZvBucket {
 public:
  explicit TZvDataUpdateBucket(const TZvVarData& AData) : TZvBucket(AData) {}
  TZvBucketClass GetClass() const override { return ZvBucketClassOf<TZvDataUpdateBucket>(); }
  TZvDataItem* GetDataItem();
  TZvDataDataSet* GetDataSet();
  TZvDataUpdateOperations State() const { return fState; }
  void SetState(TZvDataUpdateOperations AValue) { fState = AValue; }
  // Both end by removing (and freeing) the bucket.
  void Apply();
  void Cancel();

 private:
  TZvDataUpdateOperations fState = 0;
};

// The pending cached updates of one data set, in the order they were made.
class TZvDataUpdateCollection : public TZvBasicCollection {
 public:
  explicit TZvDataUpdateCollection(TZvDataDataSet* ADataSet) : fDataSet(ADataSet) {}
  TZvDataDataSet* DataSet() const { return fDataSet; }
  TZvDataUpdateBucket* Bucket(int AIndex) { return static_cast<TZvDataUpdateBucket*>(GetBucket(AIndex)); }

 private:
  TZvDataDataSet* fDataSet;
};

// The text handler of a duration in seconds: for display only, a float with
// its precision, another number whole.
void ZvDurationFieldGetText(TField* Sender, UnicodeString& Text, bool DisplayText);

// Whether a data field is a fake one: its name starts with "FAKE_" in any
// case; its value comes from OnGetFakeFields, not from the items.
bool ZvIsFakeFieldName(const UnicodeString& AName);

// Rows are the items of one data collection walked by a navigator; the
// bookmark of a row is its item's 8-byte data bookmark. Descendants give
// the collection, the field descriptions, the row structure and new items.
class TZvDataDataSet : public TZvCustomDataSet, public virtual IZvDatasetEvents {
 public:
  explicit TZvDataDataSet(TComponent* AOwner);
  ~TZvDataDataSet() override;

  // Slot order of the framework's data-collection data sets.
  virtual IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* AFieldNames) = 0;
  virtual void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) = 0;
  virtual TZvDataItem* CreateDataItem() = 0;
  virtual UnicodeString GetSaveAnywayQuestion() { return SZvSaveAnywayQuestion; }
  virtual void RefreshItem(TZvDataItem* AItem);
  virtual void ItemToRecord(TZvDataItem* AItem, TRecordBuffer ABuffer);
  virtual void RecordToItem(TZvDataItem* AItem, TRecordBuffer ABuffer);
  virtual void ValidateItem(TZvDataItem* AItem);
  virtual void ValidateDeleteItem(TZvDataItem* AItem);
  virtual void SaveItem(TZvDataItem* AItem);
  virtual void DeleteItem(TZvDataItem* AItem);
  virtual void RemoveItem(TZvDataItem* AItem) { DeleteItem(AItem); }
  virtual void DiscardNewItem(TZvDataItem* AItem) {}
  virtual void ApplyItemUpdate(TZvDataItem* AItem, TZvDataUpdateOperation AOperation);
  virtual void DoOpen() {}
  virtual void DoClose() {}
  virtual IRef<IZvKeysDefinition> GetKeysDefinition();
  virtual void SetKeysDefinition(const IRef<IZvKeysDefinition>& Value);
  virtual UnicodeString GetItemDisplayName(TZvDataItem* AItem);
  virtual void GetFakeFields(TRecordBuffer ABuffer);
  virtual void SetFakeFields(TRecordBuffer ABuffer, TField* AField);
  [[noreturn]] virtual void SoftValidateAbort();
  virtual void LinkedDatasetChanged(TZvDataDataSet* ASender, int ACode) {}
  virtual IRef<IZvCustomDataCollection> CreateCollection() = 0;
  virtual IRef<IZvDataCollectionNavigator> CreateNavigator();
  virtual void AddItem(TZvDataItem* AItem, bool AAppend) = 0;
  virtual void UpdateRecNo(TGetResult AResult, bool ADoCheck, int& ARecNo);
  virtual void InitRecordBookmark(TRecordBuffer ABuffer);
  virtual void InitBookmarkSize() { SetBookmarkSize(8); }
  virtual TBookmark ItemToBookmark(TZvDataItem* AItem);
  virtual IRef<IZvListOfMonikers> CollectMonikers();
  virtual bool SeekID(const UnicodeString& AID);
  virtual void BeginGroupUpdate();
  virtual void EndGroupUpdate();
  virtual void AppendWithCarry() { Append(); }
  virtual bool ValidateNow();
  virtual void FillAllIDToParam(TZvParameter* AParam);
  // The listed bookmarks in the data set's order.
  virtual std::vector<TBytes> SortBookmarkList(const std::vector<TBytes>& ABookmarks);

  // The listed bookmarks whose items are not in the collection.
  std::vector<TBytes> GetInvalidBookmarks(const std::vector<TBytes>& ABookmarks);
  // Cached updates.
  void ApplyUpdates();
  void CancelUpdates();
  bool CachedUpdates() const { return fCachedUpdates; }
  void SetCachedUpdates(bool Value);
  TZvDataUpdateCollection* Updates() const { return fUpdates.get(); }
  IRef<IZvCustomDataCollection> Deleted() const { return fDeleted; }
  // A new row saved with the item's own initial values.
  void AppendRecordWithoutData();
  void InsertRecordWithoutData();
  // Moves the focus to the control of the field; false when nothing took it.
  bool FocusControl(const UnicodeString& AFieldName);
  bool IsValidChar(const UnicodeString& AFieldName, Char AKey);
  // Clones of the row's (or the fake fields') parameters of the writable
  // data fields; with AField only that field.
  void CollectWritableValues(TZvParameters* AParams, TField* AField, bool AFromFakeFields);
  void CacheItemUpdate(TZvDataItem* AItem, TZvDataUpdateOperation AOperation);

  void AddEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) override;
  void RemoveEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) override;
  void PerfectFields();
  void CreateDefaultFields();
  bool Seek(const UnicodeString& AKey, TZvSeekFlags AFlags);
  void FindInSort(const UnicodeString& ASortValue);
  void OpenWithSeek(const UnicodeString& AID, bool ADoResync);
  void SortedSoftly();
  void AssignLinks(TZvDataDataSet* ASource);
  void SetChanged(const UnicodeString& AId);
  IRef<IZvListOfMonikers> GetAllMonikers() { return CollectMonikers(); }
  void AddLinkedDataSet(TZvDataDataSet* ADataSet);
  void RemoveLinkedDataSet(TZvDataDataSet* ADataSet);
  void NotifyLinkedDataSets(int ACode);
  TZvDataItem* GetCurrentItem();
  TZvDataItem* GetActiveItem();
  void SetNavigatorBookmark(const TBytes& ABookmark);

  bool BookmarkValid(const TBookmark& Bookmark) override;
  int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) override;
  using TZvCustomDataSet::GetFieldData;
  bool GetFieldData(TField* Field, void* Buffer) override;
  bool IsSequenced() override;
  bool Locate(const UnicodeString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
  void SetRecNo(int Value) override;
  TZvParameters* GetRow() override { return fRow.get(); }
  bool GetActiveRecordBuffer(TRecordBuffer& ABuffer) override;
  TCustomForm* FindParentForm() override;
  bool SwitchNoSoftValidate(bool AOn) override;

  // Properties.
  IRef<IZvCustomDataCollection> Collection() const { return fCollection; }
  IRef<IZvDataCollectionNavigator> Navigator() const { return fNavigator; }
  TZvDataItem* DataBookmark();
  void SetDataBookmark(TZvDataItem* AItem);
  TZvDataItem* CurrentItem() { return GetCurrentItem(); }
  TZvDataItem* ActiveItem() { return GetActiveItem(); }
  TZvDataDataSetOptions Options() const { return fOptions; }
  void SetOptions(TZvDataDataSetOptions Value) { fOptions = Value; }
  bool HasOption(TZvDataDataSetOption AOption) const { return (fOptions & (1u << AOption)) != 0; }
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool Value);
  const UnicodeString& GroupFieldName() const { return fGroupFieldName; }
  void SetGroupFieldName(const UnicodeString& Value);
  const UnicodeString& SelectFieldName() const { return fSelectFieldName; }
  void SetSelectFieldName(const UnicodeString& Value);
  UnicodeString GroupKeyName();
  void SetGroupKeyName(const UnicodeString& Value);
  bool Grouped();
  void SetGrouped(bool Value);
  UnicodeString KeyTitle();
  void SetKeyTitle(const UnicodeString& Value);
  bool CheckBeforeSort();
  void SetCheckBeforeSort(bool Value);
  bool InteractiveErrorMessages() const { return fInteractiveErrorMessages; }
  void SetInteractiveErrorMessages(bool Value) { fInteractiveErrorMessages = Value; }
  TZvParameters* FakeFields() const { return fFakeFields.get(); }

  std::function<void(TObject* Sender)> OnChangeOrder;
  TZvDataDataSetValidateEvent OnValidate;
  TZvDataDataSetValidateEvent OnValidateDelete;
  TZvDataDataSetValidateEvent OnItemValidateCannotDeleteMessage;
  TZvDataDataSetFakeFieldsEvent OnGetFakeFields;
  TZvDataDataSetFakeFieldsEvent OnSetFakeFields;
  TZvDataDatasetFocusControlEvent OnFocusControl;
  TZvDataDatasetFocusControlEvent OnBeforeFocusControl;
  TZvDataDataSetCorrectFieldEvent OnCorrectField;
  TDataSetNotifyEvent OnSoftValidateAbort;
  TZvDataDataParentFormEvent OnParentForm;

 protected:
  void InternalOpen() override;
  void InternalInitFieldDefs() override;
  void InternalClose() override;
  bool IsCursorOpen() override { return fIsOpen; }
  void InternalFirst() override;
  void InternalLast() override;
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
  void InternalGotoBookmark(const uint8_t* Bookmark) override;
  // Goes to the record of an item a search found; false, the data set staying
  // where it was, when the filter hides that record.
  bool GotoFoundBookmark(const TBytes& ABookmark);
  bool GetCanModify() override;
  int GetRecordCount() override;
  int GetRecNo() override;
  void PrepareFieldData(TField* AField, void* AData) override;
  void DoOnCalcFields() override;
  void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
  void InternalPost() override;
  void InternalDelete() override;
  void NotifyEventHandlers(TZvDataSetNotifyEventType AType);

  void DoBeforeOpen() override;
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  void DoAfterClose() override;
  // Logs each pending change of the cache and drops it.
  void DropPendingUpdates();
  void DoBeforeInsert() override;
  void DoAfterInsert() override;
  void DoBeforeEdit() override;
  void DoAfterEdit() override;
  void DoBeforePost() override;
  void DoAfterPost() override;
  void DoBeforeCancel() override;
  void DoAfterCancel() override;
  void DoBeforeDelete() override;
  void DoAfterDelete() override;
  void DoBeforeScroll() override;
  void DoAfterScroll() override;

  // The collection is made by the descendant's CreateCollection, which is
  // not reachable from the base's constructor: the first use makes it.
  void EnsureCollection();

  bool fIsOpen = false;
  int fRecNo = -1;
  bool fCachedUpdates = false;
  std::unique_ptr<TZvDataUpdateCollection> fUpdates;
  bool fAppendRecordWithoutData = false;
  std::unique_ptr<TZvParameters> fRow;
  IRef<IZvCustomDataCollection> fCollection;
  IRef<IZvDataCollectionNavigator> fNavigator;
  IRef<IZvCustomDataCollection> fDeleted;
  bool fReadOnly = false;
  UnicodeString fGroupFieldName;
  UnicodeString fSelectFieldName;
  TZvDataDataSetOptions fOptions = 0;
  std::unique_ptr<TZvParameters> fFakeFields;
  TRecordBuffer fFakeFieldsBuffer = nullptr;
  std::vector<TZvDataDataSet*> fLinkedDatasetList;
  bool fAfterInsertCalcFields = false;
  bool fInteractiveErrorMessages = true;
  UnicodeString fIDForOpen;
  IRef<IZvDataSetNotifyEventHandlers> fEventHandlers;

 private:
  [[noreturn]] void RaisePostError(const std::exception& E);
  // A new item placed for posting or validating, and its removal again.
  TZvDataItem* PlaceNewItem(bool& AAtEof);
  void DropNewItem(TZvDataItem* AItem, bool AAtEof);
  bool CompareRecord(const std::vector<TField*>& AFields, const Variant& AKeyValues, TLocateOptions AOptions);
  bool CompareField(TField* AField, const Variant& AValue, TLocateOptions AOptions);
  // The collection changed: what the records show is read again unless the
  // change is this data set's own, which re-reads them itself.
  void CollectionChanged(TObject* ASender);
  TNotifyEventMethod CollectionLink() {
    return TNotifyEventMethod::Bind<TZvDataDataSet, &TZvDataDataSet::CollectionChanged>(this);
  }
  int fOwnCollectionChanges = 0;
  bool fCollectionChangedInEdit = false;
};

// ---------------------------------------------------------------------------
// Data links and helpers

// The header step of a data set whose rows follow a header data source (the
// not-positioned rows data sets implement it).
struct IZvHeaderRowsDataSet : public virtual IInterface {
  static constexpr TGUID IID{0x3E8F5C21, 0x7A4B, 0x4C9D, {0x8E, 0x12, 0x5D, 0x6A, 0x90, 0xB4, 0xC3, 0x7F}};
  virtual void HeaderActiveChanged() = 0;
};

struct IZvHeaderDataLink : public virtual IInterface {
  static constexpr TGUID IID{0xDC5A49AC, 0x0045, 0x4903, {0xA9, 0x30, 0x72, 0x8B, 0xF5, 0x83, 0xE6, 0x0A}};
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* AValue) = 0;
  virtual bool Active() = 0;
  virtual TDataSet* GetDataSet() = 0;
  virtual void SetRowsDataSet(IZvHeaderRowsDataSet* ADataSet) = 0;
};

// Counts its own references: it frees itself at the last release.
class TZvHeaderDataLink : public TDataLink, public virtual IZvHeaderDataLink {
 public:
  TZvHeaderDataLink() = default;
  int32_t _AddRef() override;
  int32_t _Release() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  TDataSource* GetDataSource() override { return DataSource(); }
  void SetDataSource(TDataSource* AValue) override { TDataLink::SetDataSource(AValue); }
  bool Active() override { return TDataLink::Active(); }
  TDataSet* GetDataSet() override { return DataSet(); }
  void SetRowsDataSet(IZvHeaderRowsDataSet* ADataSet) override { fRowsDataSet = ADataSet; }

 protected:
  void ActiveChanged() override;

 private:
  IZvHeaderRowsDataSet* fRowsDataSet = nullptr;
  std::atomic<int32_t> fRefCount{0};
};

// A link that can be switched off and passes every record change to one
// event; its owner frees it (references are not counted).
class TZvDispacherDataLink : public TDataLink, public virtual IZvDataSetDataLink {
 public:
  TZvDispacherDataLink() = default;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  bool GetEnabled() override { return fEnabled; }
  void SetEnabled(bool Value) override;

  std::function<void(TObject* Sender)> OnDataChange;

 protected:
  void ActiveChanged() override;
  void RecordChanged(TField* Field) override;

 private:
  bool fEnabled = true;
};

// Helpers on any data set.
class CFxDataset {
 public:
  CFxDataset() = delete;
  // Inserts into an empty data set in browse state, else appends.
  static void Append(TDataSet* ADataset);
  static bool CanChangeDataset(TDataSet* ADataSet);
  static void PostIfInEditModes(TDataSet* ADataSet);
  // Required field definitions from the columns of a row buffer.
  static void FillDatasetDefs(TZvRowBufferStructure* AStructure, TZvCustomDataSet* ADataSet);
  // The data set as scripts refer to it: handles, never addresses.
  static NativeInt ToScriptingInstance(TDataSet* ADataSet);
  static NativeInt ZvToNativeInt(TDataSet* ADataSet);
  static void* ToPointer(TDataSet* ADataSet);
  static Variant ToARCScriptingInstance(TDataSet* ADataSet);
  // The variant's last release hands the data set to AARCFreeProc.
  static Variant ToARCScriptingInstance(TDataSet* ADataSet, TARCFreeProc AARCFreeProc);
};

void uDatasetInitialization();
void uDatasetFinalization();
