// Stand-in for the platform's data-access classes: data sets with their
// ring of record buffers, states and data events, fields in the platform's
// class tree and native value forms, field definitions, data sources and
// data links. Concrete data sets (the in-memory table, the framework's own)
// derive from TDataSet and implement the record-buffer protocol.
//
// The ring: Buffers(0 .. RecordCount-1) hold the filled records, the one
// after them (TempBuffer) is where the next record is fetched; BufferCount
// is the largest BufferCount of the links. ActiveRecord indexes the filled
// records; CurrentRecord is the one the cursor of the concrete data set
// stands on (-1: unknown). docs/contracts/data-sets.md gives the rules.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Bookmark.h"
#include "Classes.h"
#include "DBConsts.h"
#include "DateUtils.h"
#include "UITypes.h"
#include "Variants.h"

// ---------------------------------------------------------------------------
// Enumerations, in the platform's order (code counts on their ranges)

class TObjectField;

enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
  ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
  ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
  ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
  ftStream, ftTimeStampOffset, ftObject, ftSingle
};
UnicodeString FieldTypeName(TFieldType t);  // "String", "Integer", ...
// The whole-number kinds, signed and unsigned, of every width.
inline bool IsIntegerFieldType(TFieldType t) {
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte: return true;
    default: return false;
  }
}

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
  dsBlockRead, dsInternalCalc, dsOpening
};
inline bool IsEditMode(TDataSetState s) { return s == dsEdit || s == dsInsert || s == dsSetKey; }

enum TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord, deUpdateState,
  deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl, deParentScroll, deConnectChange,
  deReconcileError, deDisabledStateChange
};

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };
enum TResyncModeItem { rmExact, rmCenter };
using TResyncMode = TSet<TResyncModeItem>;
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
// Fields a data set makes itself when it opens are automatic; fields made by
// their owner are persistent.
enum TFieldLifeCycle { lcAutomatic, lcPersistent };
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;
enum TDataAction { daFail, daAbort, daRetry };
enum TFieldAttribute { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using TFieldAttributes = TSet<TFieldAttribute>;

using TRecordBuffer = uint8_t*;

ZRL_DECLARE_EXCEPTION(EDatabaseError, Exception);

// The platform's database errors: "Name: message" when the component has
// a name.
[[noreturn]] void DatabaseError(const UnicodeString& Message, TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(StringView Message, TVarRecs Args, TComponent* Component = nullptr);

class TDataSet;
class TField;
class TFields;
class TFieldDefs;
class TDataSource;
class TDataLink;

// Native value forms (the platform's): dates count days with 1 January of
// year 1 as day 1; times are milliseconds of the day; date-times are that
// day number times 86,400,000 plus the milliseconds, as a double.
constexpr int32_t DateDelta = 693594;  // days from 1.1.0001 to 30.12.1899
struct TTimeStamp {
  int32_t Time = 0;
  int32_t Date = 0;
};
TTimeStamp DateTimeToTimeStamp(TDateTime v);
TDateTime TimeStampToDateTime(const TTimeStamp& ts);

// ---------------------------------------------------------------------------
// Field definitions

class TFieldDef : public TCollectionItem {
 public:
  explicit TFieldDef(TCollection* Owner);
  ~TFieldDef() override;
  const UnicodeString& Name() const { return FName; }
  void SetName(const UnicodeString& v) { FName = v; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType v) { FDataType = v; }
  int Size() const { return FSize; }
  void SetSize(int v) { FSize = v; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int v) { FPrecision = v; }
  bool Required() const { return FAttributes.Contains(faRequired); }
  void SetRequired(bool v) { v ? FAttributes.Include(faRequired) : FAttributes.Exclude(faRequired); }
  TFieldAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TFieldAttributes v) { FAttributes = v; }
  int FieldNo() const { return FFieldNo; }
  void SetFieldNo(int v) { FFieldNo = v; }
  bool InternalCalcField() const { return FInternalCalcField; }
  void SetInternalCalcField(bool v) { FInternalCalcField = v; }
  bool HasChildDefs() const;
  TFieldDefs* ChildDefs();
  TFieldDef* ParentDef() const;
  // The field class of the type makes the field, named by the definition
  // (or the given name), owned by Owner, in the definition's data set or,
  // given a parent, as a sub-field of that object field. An object field
  // gets the sub-fields of the child definitions with it.
  TField* CreateField(TComponent* Owner, TObjectField* ParentField = nullptr,
                      const UnicodeString& FieldName = UnicodeString());
  void Assign(TPersistent* Source) override;
  UnicodeString GetDisplayName() override { return FName; }

 private:
  UnicodeString FName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  int FPrecision = 0;
  int FFieldNo = 0;
  bool FInternalCalcField = false;
  TFieldAttributes FAttributes;
  std::unique_ptr<TFieldDefs> FChildDefs;
};

class TFieldDefs : public TOwnedCollection {
 public:
  // Owner: the data set, or the parent definition of child definitions.
  TFieldDefs(TPersistent* AOwner, TDataSet* ADataSet);
  TFieldDef* Add(const UnicodeString& Name, TFieldType DataType, int Size = 0, bool Required = false);
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  TFieldDef* Items(int Index) const { return static_cast<TFieldDef*>(TCollection::Items(Index)); }
  TFieldDef* operator[](int Index) const { return Items(Index); }
  int IndexOf(StringView Name) const;
  TFieldDef* Find(StringView Name) const;  // "Field '%s' not found"
  // Reads the definitions from the data set (information-only open).
  void Update();
  bool Updated() const { return FUpdated; }
  void SetUpdated(bool v) { FUpdated = v; }
  TDataSet* DataSet() const { return FDataSet; }
  TFieldDef* ParentDef() const { return FParentDef; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  friend class TFieldDef;
  TDataSet* FDataSet;
  TFieldDef* FParentDef = nullptr;
  bool FUpdated = false;
};

// The flat list of every definition, children after their parent, named
// by full name ("Parent.Child").
struct TFieldDefListEntry {
  UnicodeString Name;
  TFieldDef* Def;
};
using TFieldDefList = std::vector<TFieldDefListEntry>;

// ---------------------------------------------------------------------------
// Fields

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, UnicodeString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const UnicodeString& Text)>;

class TField : public TComponent {
 public:
  explicit TField(TComponent* AOwner);
  ~TField() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  const UnicodeString& FieldName() const { return FFieldName; }
  void SetFieldName(const UnicodeString& v);
  // A sub-field of an object field is named after its parent ("Addr.City");
  // an element of an array field carries its index in its own name
  // ("Scores[1]") and takes the array's place in the path.
  UnicodeString FullName() const;
  TObjectField* ParentField() const { return FParentField; }
  // Makes the field a sub-field of an object field (nil: a field of the
  // data set itself); the object field owns it from then on. Only while
  // the data set is closed.
  void SetParentField(TObjectField* Value);
  int FieldNo() const { return FFieldNo; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind v);
  TFieldLifeCycle LifeCycle() const { return FLifeCycle; }
  void SetLifeCycle(TFieldLifeCycle v) { FLifeCycle = v; }
  bool Calculated() const { return FFieldKind == fkCalculated; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  int Offset() const { return FOffset; }
  int Size() const { return FSize; }
  virtual void SetSize(int v);
  TFieldType DataType() const { return FDataType; }
  // Bytes of the native value form.
  virtual int GetDataSize() const { return 0; }
  int DataSize() const { return GetDataSize(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Required() const { return FRequired; }
  void SetRequired(bool v) { FRequired = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  UnicodeString DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const UnicodeString& v) { FDisplayLabel = v; }
  UnicodeString DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
  void SetDisplayWidth(int v) { FDisplayWidth = v; }
  int Index() const;
  void SetIndex(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { FAlignment = v; }
  const UnicodeString& EditMask() const { return FEditMask; }
  void SetEditMask(const UnicodeString& v) { FEditMask = v; }
  bool IsBlob() const { return GetIsBlob(); }
  virtual bool CanModify() const;
  bool IsIndexField() const;

  // Lookup properties (FieldKind fkLookup).
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* v);
  const UnicodeString& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const UnicodeString& v) { FKeyFields = v; }
  const UnicodeString& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const UnicodeString& v) { FLookupKeyFields = v; }
  const UnicodeString& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const UnicodeString& v) { FLookupResultField = v; }

  // Native value access through the data set; false means null.
  bool GetData(void* Buffer, bool NativeFormat = true);
  void SetData(const void* Buffer, bool NativeFormat = true);
  bool IsNull();
  void Clear() { SetData(nullptr); }

  UnicodeString AsString() { return GetAsString(); }
  void SetAsString(const UnicodeString& v) { SetAsStringValue(v); }
  int32_t AsInteger() { return GetAsInteger(); }
  void SetAsInteger(int32_t v) { SetAsIntegerValue(v); }
  int64_t AsLargeInt() { return GetAsLargeInt(); }
  void SetAsLargeInt(int64_t v) { SetAsLargeIntValue(v); }
  double AsFloat() { return GetAsFloat(); }
  void SetAsFloat(double v) { SetAsFloatValue(v); }
  double AsCurrency() { return GetAsFloat(); }
  bool AsBoolean() { return GetAsBoolean(); }
  void SetAsBoolean(bool v) { SetAsBooleanValue(v); }
  TDateTime AsDateTime() { return GetAsDateTime(); }
  void SetAsDateTime(TDateTime v) { SetAsDateTimeValue(v); }
  Variant AsVariant() { return GetAsVariant(); }
  void SetAsVariant(const Variant& v);
  Variant Value() { return AsVariant(); }
  void SetValue(const Variant& v) { SetAsVariant(v); }
  virtual TBytes AsBytes();

  // Text for editing and DisplayText for showing, through OnGetText when
  // assigned; Text writes through OnSetText when assigned.
  UnicodeString Text();
  UnicodeString DisplayText();
  void SetText(const UnicodeString& v);

  // Runs OnValidate with the value about to be written (GetData reads it
  // there); data sets call it before they store the value.
  void Validate(const void* Buffer);
  // Runs OnChange (after a value was written).
  void Change();
  void FocusControl();
  virtual bool IsValidChar(Char InputChar) const { return true; }
  // The value of the lookup's result for the current key fields.
  void CalcLookupValue();
  // After a post or cancel: drops what the field cached of the record.
  virtual void FreeBuffers() {}

  TFieldNotifyEvent OnValidate;
  TFieldNotifyEvent OnChange;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

 protected:
  virtual UnicodeString GetAsString();
  virtual void SetAsStringValue(const UnicodeString& v);
  virtual int32_t GetAsInteger();
  virtual void SetAsIntegerValue(int32_t v);
  virtual int64_t GetAsLargeInt() { return GetAsInteger(); }
  virtual void SetAsLargeIntValue(int64_t v);
  virtual double GetAsFloat();
  virtual void SetAsFloatValue(double v);
  virtual bool GetAsBoolean();
  virtual void SetAsBooleanValue(bool v);
  virtual TDateTime GetAsDateTime();
  virtual void SetAsDateTimeValue(TDateTime v);
  virtual Variant GetAsVariant();
  virtual void SetVarValue(const Variant& v);
  virtual void GetText(UnicodeString& Text, bool DisplayText) { Text = GetAsString(); }
  virtual void SetTextValue(const UnicodeString& v) { SetAsStringValue(v); }
  virtual int GetDefaultWidth() const { return 10; }
  virtual bool GetIsBlob() const { return false; }
  [[noreturn]] void AccessError(StringView TypeName);
  void SetDataType(TFieldType t) { FDataType = t; }
  void SetFieldNo(int v) { FFieldNo = v; }
  void SetOffset(int v) { FOffset = v; }

  friend class TDataSet;
  friend class TFields;
  friend class TObjectField;
  TDataSet* FDataSet = nullptr;
  UnicodeString FFieldName;
  TFieldType FDataType = ftUnknown;
  TFieldKind FFieldKind = fkData;
  TFieldLifeCycle FLifeCycle = lcPersistent;
  int FFieldNo = 0;
  int FOffset = 0;
  int FSize = 0;
  int FDisplayWidth = 0;
  bool FReadOnly = false;
  bool FRequired = false;
  bool FVisible = true;
  UnicodeString FDisplayLabel;
  UnicodeString FEditMask;
  TAlignment FAlignment = taLeftJustify;
  TDataSet* FLookupDataSet = nullptr;
  UnicodeString FKeyFields, FLookupKeyFields, FLookupResultField;
  // Set while OnValidate runs: GetData reads the value being written.
  const void* FValueBuffer = nullptr;
  bool FValidating = false;
  TObjectField* FParentField = nullptr;
};

// 8-bit text (code page 1250) and a terminating zero.
class TStringField : public TField {
 public:
  explicit TStringField(TComponent* AOwner);
  int GetDataSize() const override { return FSize + 1; }
  bool FixedChar() const { return FFixedChar; }
  void SetFixedChar(bool v) { FFixedChar = v; }
  UnicodeString Value() { return GetAsString(); }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  int32_t GetAsInteger() override;
  void SetAsIntegerValue(int32_t v) override { SetAsStringValue(IntToStr(v)); }
  double GetAsFloat() override;
  void SetAsFloatValue(double v) override;
  bool GetAsBoolean() override;
  void SetAsBooleanValue(bool v) override { SetAsStringValue(v ? u"T" : u"F"); }
  TDateTime GetAsDateTime() override;
  void SetAsDateTimeValue(TDateTime v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsStringValue(v.AsString()); }
  void GetText(UnicodeString& Text, bool DisplayText) override;
  int GetDefaultWidth() const override { return FSize; }
  bool FFixedChar = false;
};

// UTF-16 text and a terminating zero.
class TWideStringField : public TStringField {
 public:
  explicit TWideStringField(TComponent* AOwner);
  int GetDataSize() const override { return (FSize + 1) * 2; }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" as 8-bit text and a zero.
class TGuidField : public TStringField {
 public:
  explicit TGuidField(TComponent* AOwner);
};

class TNumericField : public TField {
 public:
  explicit TNumericField(TComponent* AOwner);
  const UnicodeString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const UnicodeString& v) { FDisplayFormat = v; }
  const UnicodeString& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const UnicodeString& v) { FEditFormat = v; }
  bool IsValidChar(Char InputChar) const override;

 protected:
  UnicodeString FDisplayFormat;
  UnicodeString FEditFormat;
};

// 32-bit integers; the smaller and auto-increment kinds derive from it.
class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(TComponent* AOwner);
  int GetDataSize() const override { return 4; }
  int64_t MinValue() const { return FMinValue; }
  int64_t MaxValue() const { return FMaxValue; }
  void SetMinValue(int64_t v) { FMinValue = v; }
  void SetMaxValue(int64_t v) { FMaxValue = v; }

 protected:
  virtual bool GetValue(int64_t& v);
  virtual void PutValue(int64_t v);
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  int32_t GetAsInteger() override;
  void SetAsIntegerValue(int32_t v) override { SetAsLargeIntValue(v); }
  int64_t GetAsLargeInt() override;
  void SetAsLargeIntValue(int64_t v) override;
  double GetAsFloat() override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloatValue(double v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsLargeIntValue(v.AsInt64()); }
  void GetText(UnicodeString& Text, bool DisplayText) override;
  void CheckRange(int64_t v);
  int64_t FMinValue = 0;
  int64_t FMaxValue = 0;
  int64_t FMinRange = INT32_MIN;
  int64_t FMaxRange = INT32_MAX;
};

class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(TComponent* AOwner);
  int GetDataSize() const override { return 2; }

 protected:
  bool GetValue(int64_t& v) override;
  void PutValue(int64_t v) override;
};

class TWordField : public TIntegerField {
 public:
  explicit TWordField(TComponent* AOwner);
  int GetDataSize() const override { return 2; }

 protected:
  bool GetValue(int64_t& v) override;
  void PutValue(int64_t v) override;
};

class TAutoIncField : public TIntegerField {
 public:
  explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TIntegerField {
 public:
  explicit TLargeintField(TComponent* AOwner);
  int GetDataSize() const override { return 8; }

 protected:
  bool GetValue(int64_t& v) override;
  void PutValue(int64_t v) override;
};

class TFloatField : public TNumericField {
 public:
  explicit TFloatField(TComponent* AOwner);
  int GetDataSize() const override { return 8; }
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool v) { FCurrency = v; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int v) { FPrecision = v; }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMinValue(double v) { FMinValue = v; }
  void SetMaxValue(double v) { FMaxValue = v; }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  int32_t GetAsInteger() override { return static_cast<int32_t>(GetAsFloat()); }
  void SetAsIntegerValue(int32_t v) override { SetAsFloatValue(v); }
  void SetAsLargeIntValue(int64_t v) override { SetAsFloatValue(static_cast<double>(v)); }
  double GetAsFloat() override;
  void SetAsFloatValue(double v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsFloatValue(v.AsDouble()); }
  void GetText(UnicodeString& Text, bool DisplayText) override;
  bool FCurrency = false;
  int FPrecision = 15;
  double FMinValue = 0;
  double FMaxValue = 0;
};

class TCurrencyField : public TFloatField {
 public:
  explicit TCurrencyField(TComponent* AOwner);
};

// 34 native bytes as the platform reserves; the value is held as a double
// in the first eight.
class TBCDField : public TNumericField {
 public:
  explicit TBCDField(TComponent* AOwner);
  int GetDataSize() const override { return 34; }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  int32_t GetAsInteger() override { return static_cast<int32_t>(GetAsFloat()); }
  void SetAsIntegerValue(int32_t v) override { SetAsFloatValue(v); }
  double GetAsFloat() override;
  void SetAsFloatValue(double v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsFloatValue(v.AsDouble()); }
};

// Two bytes, non-zero is true. DisplayValues "True;False" name both texts.
class TBooleanField : public TField {
 public:
  explicit TBooleanField(TComponent* AOwner);
  int GetDataSize() const override { return 2; }
  const UnicodeString& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const UnicodeString& v);

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  bool GetAsBoolean() override;
  void SetAsBooleanValue(bool v) override;
  int32_t GetAsInteger() override { return GetAsBoolean() ? 1 : 0; }
  void SetAsIntegerValue(int32_t v) override { SetAsBooleanValue(v != 0); }
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsBooleanValue(v.AsBoolean()); }
  UnicodeString FDisplayValues;
  UnicodeString FTrueText = u"True", FFalseText = u"False";
};

class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(TComponent* AOwner);
  int GetDataSize() const override { return 8; }
  const UnicodeString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const UnicodeString& v) { FDisplayFormat = v; }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  double GetAsFloat() override { return GetAsDateTime(); }
  void SetAsFloatValue(double v) override { SetAsDateTimeValue(v); }
  TDateTime GetAsDateTime() override;
  void SetAsDateTimeValue(TDateTime v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override { SetAsDateTimeValue(v.AsDate()); }
  void GetText(UnicodeString& Text, bool DisplayText) override;
  virtual UnicodeString DefaultFormat(const TFormatSettings& fs) const;
  virtual TDateTime Parse(const UnicodeString& v) const;
  UnicodeString FDisplayFormat;
};

class TDateField : public TDateTimeField {
 public:
  explicit TDateField(TComponent* AOwner);
  int GetDataSize() const override { return 4; }

 protected:
  UnicodeString DefaultFormat(const TFormatSettings& fs) const override { return fs.ShortDateFormat; }
  TDateTime Parse(const UnicodeString& v) const override;
};

class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(TComponent* AOwner);
  int GetDataSize() const override { return 4; }

 protected:
  UnicodeString DefaultFormat(const TFormatSettings& fs) const override { return fs.LongTimeFormat; }
  TDateTime Parse(const UnicodeString& v) const override;
};

// Fixed bytes (ftBytes) and bytes with a 16-bit length (ftVarBytes).
class TBinaryField : public TField {
 public:
  explicit TBinaryField(TComponent* AOwner);
  TBytes AsBytes() override;

 protected:
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override;
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
};

class TBytesField : public TBinaryField {
 public:
  explicit TBytesField(TComponent* AOwner);
  int GetDataSize() const override { return FSize; }
};

class TVarBytesField : public TBinaryField {
 public:
  explicit TVarBytesField(TComponent* AOwner);
  int GetDataSize() const override { return FSize + 2; }
};

// Blob values go through the data set's blob streams.
class TBlobField : public TField {
 public:
  explicit TBlobField(TComponent* AOwner);
  TBytes AsBytes() override;
  void SetAsBytes(const TBytes& v);
  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s);
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }
  // A modified blob is closed on its data set and counts as unmodified.
  void FreeBuffers() override;

 protected:
  bool GetIsBlob() const override { return true; }
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override;
  void GetText(UnicodeString& Text, bool DisplayText) override;
  bool FModified = false;
};

// Text blobs: 8-bit (code page 1250) for ftMemo, UTF-16 for ftWideMemo.
class TMemoField : public TBlobField {
 public:
  explicit TMemoField(TComponent* AOwner);

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
  Variant GetAsVariant() override { return GetAsString(); }
  void SetVarValue(const Variant& v) override { SetAsStringValue(v.AsString()); }
};

class TWideMemoField : public TMemoField {
 public:
  explicit TWideMemoField(TComponent* AOwner);

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override;
};

class TGraphicField : public TBlobField {
 public:
  explicit TGraphicField(TComponent* AOwner);
};

// 24 native bytes holding a handle into the data set's store of variant
// values (0: none); never a variant object in raw bytes.
class TVariantField : public TField {
 public:
  explicit TVariantField(TComponent* AOwner);
  int GetDataSize() const override { return 24; }

 protected:
  UnicodeString GetAsString() override;
  void SetAsStringValue(const UnicodeString& v) override { SetVarValue(v); }
  int32_t GetAsInteger() override { return GetAsVariant().AsInteger(); }
  void SetAsIntegerValue(int32_t v) override { SetVarValue(v); }
  double GetAsFloat() override { return GetAsVariant().AsDouble(); }
  void SetAsFloatValue(double v) override { SetVarValue(v); }
  bool GetAsBoolean() override { return GetAsVariant().AsBoolean(); }
  void SetAsBooleanValue(bool v) override { SetVarValue(v); }
  TDateTime GetAsDateTime() override { return GetAsVariant().AsDate(); }
  void SetAsDateTimeValue(TDateTime v) override { SetVarValue(Variant::FromDate(v)); }
  Variant GetAsVariant() override;
  void SetVarValue(const Variant& v) override;
};

// The field class that a field definition of the type creates (nullptr:
// no class).
using TFieldFactory = TField* (*)(TComponent* Owner);
TFieldFactory DefaultFieldClass(TFieldType t);

// A data set's field list owns its fields (it frees them, sub-fields
// excepted: their object field frees them) and tells the data set of
// changes; a view (the flat field list, an object field's sub-fields)
// only lists them.
class TFields : public TObject {
 public:
  explicit TFields(TDataSet* ADataSet, bool AView = false) : FDataSet(ADataSet), FView(AView) {}
  ~TFields() override;
  int Count() const { return static_cast<int>(FList.size()); }
  TField* operator[](int Index) const { return Fields(Index); }
  TField* Fields(int Index) const;
  void Add(TField* Field);
  void Remove(TField* Field);
  // Frees every field (last first).
  void Clear();
  int IndexOf(TField* Field) const;
  TField* FindField(StringView FieldName) const;
  TField* FieldByName(StringView FieldName) const;  // "Field '%s' not found"
  TField* FieldByNumber(int FieldNo) const;
  void SetFieldIndex(TField* Field, int Value);
  TDataSet* DataSet() const { return FDataSet; }

 private:
  friend class TDataSet;
  friend class TField;
  friend class TObjectField;
  TDataSet* FDataSet;
  bool FView;
  std::vector<TField*> FList;
};
// The flat list of every field, each object field followed by its
// sub-fields (depth first).
using TFieldList = TFields;

// A field made of sub-fields (Fields). It holds no value of its own: its
// text lists the sub-fields' display texts.
class TObjectField : public TField {
 public:
  explicit TObjectField(TComponent* AOwner);
  ~TObjectField() override;
  TFields& Fields() { return *FFields; }
  int FieldCount() const { return FFields->Count(); }

 protected:
  UnicodeString GetAsString() override;
  void GetText(UnicodeString& Text, bool DisplayText) override;
  friend class TField;
  friend class TDataSet;
  std::unique_ptr<TFields> FFields;
};

// A structured value: named sub-fields.
class TADTField : public TObjectField {
 public:
  explicit TADTField(TComponent* AOwner);
};

// A fixed number of elements of one type, named "Name[0]", "Name[1]", ...
class TArrayField : public TObjectField {
 public:
  explicit TArrayField(TComponent* AOwner);
};

// A column holding a data set of its own (NestedDataSet, not owned; the
// data set offering the field provides it).
class TDataSetField : public TObjectField {
 public:
  explicit TDataSetField(TComponent* AOwner);
  TDataSet* NestedDataSet() const { return FNestedDataSet; }
  void SetNestedDataSet(TDataSet* Value);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  UnicodeString GetAsString() override;
  void GetText(UnicodeString& Text, bool) override { Text = GetAsString(); }
  TDataSet* FNestedDataSet = nullptr;
};

// ---------------------------------------------------------------------------
// The data set

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;

// A descendant that allocates record buffers closes in its own destructor
// (Destroying(); Close();): the base's destructor runs after the
// descendant's part is gone and can no longer free them.
class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  // Opening and closing.
  bool Active() const { return FState != dsInactive; }
  // Opens or closes (a data set being read from a stream opens in Loaded).
  virtual void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }
  bool DefaultFields() const { return FDefaultFields; }

  // Navigation.
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves the cursor; the answer is the distance moved.
  int MoveBy(int Distance);
  bool Bof() const { return FBOF; }
  bool Eof() const { return FEOF; }
  bool IsEmpty() const { return FActiveRecord >= FRecordCount; }
  int RecNo() { return GetRecNo(); }
  virtual void SetRecNo(int Value) {}
  int RecordCount() { return GetRecordCount(); }
  void Refresh();
  virtual void Resync(TResyncMode Mode);
  void UpdateCursorPos();
  void CursorPosChanged() { FCurrentRecord = -1; }

  // Editing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void AppendRecord(const std::vector<Variant>& Values) { InsertRecordValues(Values, true); }
  void InsertRecord(const std::vector<Variant>& Values) { InsertRecordValues(Values, false); }
  void SetFields(const std::vector<Variant>& Values);
  void UpdateRecord();
  void CheckBrowseMode();
  bool CanModify() { return GetCanModify(); }
  void ClearFields();

  // Bookmarks.
  TBookmark GetBookmark();
  void GotoBookmark(const TBookmark& Bookmark);
  TBookmark Bookmark() { return GetBookmark(); }
  void SetBookmark(const TBookmark& b) { GotoBookmark(b); }
  bool BookmarkAvailable();
  virtual bool BookmarkValid(const TBookmark& Bookmark) { return false; }
  virtual int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) { return 0; }
  int BookmarkSize() const { return FBookmarkSize; }

  // Searching.
  virtual bool Locate(const UnicodeString& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  virtual Variant Lookup(const UnicodeString& KeyFields, const Variant& KeyValues, const UnicodeString& ResultFields);

  // Fields.
  // Fields: the data set's own fields; outside object view each object
  // field is followed by its sub-fields here too, in object view they are
  // only in their object field. FieldList: every field, flat.
  TFields& Fields() { return *FFields; }
  TFieldList& FieldList();
  int FieldCount() const { return FFields->Count(); }
  TFieldDefs& FieldDefs() { return *FFieldDefs; }
  const TFieldDefList& FieldDefList();
  // By name among Fields, then by full name ("Addr.City") among all.
  TField* FindField(StringView FieldName) const;
  TField* FieldByName(StringView FieldName) const;
  // The fields named in a ";" list, in order ("Field '%s' not found").
  std::vector<TField*> GetFieldList(StringView FieldNames);
  void GetFieldNames(std::vector<UnicodeString>& List);
  // One field's value, or an array of values for a ";" list.
  Variant FieldValues(StringView FieldNames);
  void SetFieldValues(StringView FieldNames, const Variant& Value);
  int CalcFieldsSize() const { return FCalcFieldsSize; }
  int BlobFieldCount() const { return FBlobFieldCount; }

  // Controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount != 0; }
  bool IsLinkedTo(TDataSource* DataSource);

  // Filtering by event (no filter text).
  bool Filtered() const { return FFiltered; }
  virtual void SetFiltered(bool Value) { FFiltered = Value; }
  const TFilterRecordEvent& OnFilterRecord() const { return FOnFilterRecord; }
  virtual void SetOnFilterRecord(TFilterRecordEvent Value) { FOnFilterRecord = std::move(Value); }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool v) { FAutoCalcFields = v; }
  bool IsUniDirectional() const { return FUniDirectional; }
  void SetUniDirectional(bool v) { FUniDirectional = v; }
  // In object view the sub-fields of object fields are reached through
  // their object field only (see Fields). Only while closed.
  bool ObjectView() const { return FObjectView; }
  void SetObjectView(bool Value);
  virtual bool IsSequenced() { return true; }
  TDataSource* DataSource() { return GetDataSource(); }

  // Field data, for the fields (value buffers in native form).
  virtual bool GetFieldData(TField* Field, void* Buffer) { return false; }
  virtual bool GetFieldData(TField* Field, TBytes& Buffer);
  virtual bool GetFieldData(TField* Field, void* Buffer, bool NativeFormat) { return GetFieldData(Field, Buffer); }
  virtual void SetFieldData(TField* Field, const void* Buffer) {}
  virtual void SetFieldData(TField* Field, const void* Buffer, bool NativeFormat) { SetFieldData(Field, Buffer); }
  virtual std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode);
  virtual void CloseBlob(TField* Field) {}
  virtual bool GetCurrentRecord(TRecordBuffer Buffer) { return false; }

  // The ring, as the links and descendants see it.
  int BufferCount() const { return FBufferCount; }
  int ActiveRecord() const { return FActiveRecord; }
  int CurrentRecord() const { return FCurrentRecord; }
  int FilledRecordCount() const { return FRecordCount; }
  TRecordBuffer ActiveBuffer() const {
    return FActiveRecord < static_cast<int>(FBuffers.size()) ? FBuffers[FActiveRecord] : nullptr;
  }
  TRecordBuffer Buffers(int Index) const { return FBuffers[static_cast<size_t>(Index)]; }
  TRecordBuffer TempBuffer() const {
    return FRecordCount < static_cast<int>(FBuffers.size()) ? FBuffers[FRecordCount] : nullptr;
  }
  TRecordBuffer CalcBuffer() const { return FCalcBuffer; }

  // Variant store of variant fields: values are kept for the life of the
  // open cursor and never change; a handle is 1-based.
  int64_t StoreVariant(const Variant& v);
  const Variant& StoredVariant(int64_t Handle) const;

  // Events.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
      AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll,
      AfterScroll, OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnEditError, OnPostError, OnDeleteError;

  // Raises with this data set's name before the message.
  [[noreturn]] void Error(const UnicodeString& Message) { DatabaseError(Message, this); }
  void CheckActive();
  void CheckInactive();

 protected:
  // Opening and closing.
  virtual void OpenCursor(bool InfoQuery = false);
  virtual void CloseCursor();
  void OpenCursorComplete();
  void DoInternalOpen();
  void InitFieldDefs();
  virtual void InitFieldDefsFromFields();
  void CreateFields();
  void DestroyFields();
  void BindFields(bool Binding);
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The record-buffer protocol.
  virtual TRecordBuffer AllocRecordBuffer() { return nullptr; }
  virtual void FreeRecordBuffer(TRecordBuffer& Buffer) { Buffer = nullptr; }
  virtual int GetRecordSize() { return 0; }
  virtual void InitRecord(TRecordBuffer Buffer);
  virtual void InternalInitRecord(TRecordBuffer Buffer) {}
  virtual void ClearCalcFields(TRecordBuffer Buffer) {}
  virtual TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) { return grError; }
  virtual void SetBufListSize(int Value);
  virtual void GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) {}
  virtual void SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) {}
  virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) { return bfCurrent; }
  virtual void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) {}
  virtual void InternalGotoBookmark(const uint8_t* Bookmark) {}
  virtual void InternalSetToRecord(TRecordBuffer Buffer) {}
  virtual void InternalFirst() {}
  virtual void InternalLast() {}
  virtual void InternalOpen() {}
  virtual void InternalInitFieldDefs() {}
  virtual void InternalClose() {}
  virtual bool IsCursorOpen() { return false; }
  virtual void InternalRefresh() {}
  virtual void InternalHandleException();
  virtual void InternalAddRecord(TRecordBuffer Buffer, bool Append) {}
  virtual void InternalPost();
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  virtual void InternalCancel() {}
  virtual void InternalDelete() {}
  virtual bool GetCanModify() { return true; }
  virtual int GetRecordCount() { return -1; }
  virtual int GetRecNo() { return -1; }
  virtual TDataSource* GetDataSource() { return nullptr; }
  virtual void DoOnCalcFields();
  virtual void DoOnNewRecord();
  virtual bool GetIsIndexField(TField* Field) { return false; }
  virtual void DataEvent(TDataEvent Event, NativeInt Info);
  virtual void CalculateFields(TRecordBuffer Buffer);
  void GetCalcFields(TRecordBuffer Buffer);

  // The sixteen triggers.
  virtual void DoBeforeOpen() { Fire(BeforeOpen); }
  virtual void DoAfterOpen() { Fire(AfterOpen); }
  virtual void DoBeforeClose() { Fire(BeforeClose); }
  virtual void DoAfterClose() { Fire(AfterClose); }
  virtual void DoBeforeInsert() { Fire(BeforeInsert); }
  virtual void DoAfterInsert() { Fire(AfterInsert); }
  virtual void DoBeforeEdit() { Fire(BeforeEdit); }
  virtual void DoAfterEdit() { Fire(AfterEdit); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeCancel() { Fire(BeforeCancel); }
  virtual void DoAfterCancel() { Fire(AfterCancel); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoAfterDelete() { Fire(AfterDelete); }
  virtual void DoBeforeScroll() { Fire(BeforeScroll); }
  virtual void DoAfterScroll() { Fire(AfterScroll); }

  // States.
  void SetState(TDataSetState Value);
  TDataSetState SetTempState(TDataSetState Value);
  void RestoreState(TDataSetState Value);
  void SetModified(bool Value) { FModified = Value; }
  void SetBookmarkSize(int v) { FBookmarkSize = v; }
  void ClearBuffers();
  void ActivateBuffers();
  void SetCurrentRecord(int Index);
  bool GetNextRecord();
  bool GetPriorRecord();
  int GetNextRecords();
  int GetPriorRecords();
  void UpdateBufferCount();
  void SetBufferCount(int Value);
  void FreeFieldBuffers();
  void CheckCanModify();
  void CheckFieldWrite(TField* Field);

  // Set when a record is being read into Buffer by GetRecord: descendants
  // call it after filling.
  bool FInternalCalcFields = false;

 private:
  friend class TField;
  friend class TFields;
  friend class TObjectField;
  friend class TFieldDefs;
  friend class TDataSource;
  friend class TDataLink;
  void Fire(const TDataSetNotifyEvent& e) {
    if (e) e(this);
  }
  void MoveBuffer(int CurIndex, int NewIndex);
  // Puts Fields in the shape object view asks (sub-fields after their
  // object field or not at all) and drops the flat list.
  void ReshapeFields();
  // First (FromStart) or Last: the ring filled again from that end.
  void Refill(bool FromStart);
  void BeginInsertAppend();
  void EndInsertAppend();
  void InsertRecordValues(const std::vector<Variant>& Values, bool Append);
  void CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent);
  void UpdateCalcFields();
  void AddDataSource(TDataSource* DataSource);
  void RemoveDataSource(TDataSource* DataSource);

  std::unique_ptr<TFields> FFields;
  std::unique_ptr<TFields> FFieldList;
  bool FFieldListValid = false;
  std::unique_ptr<TFieldDefs> FFieldDefs;
  TFieldDefList FFieldDefList;
  bool FFieldDefListValid = false;
  std::vector<TDataSource*> FDataSources;
  std::vector<TRecordBuffer> FBuffers;
  TRecordBuffer FCalcBuffer = nullptr;
  std::vector<Variant> FVariants;
  int FBufferCount = 0;
  int FRecordCount = 0;
  int FActiveRecord = 0;
  int FCurrentRecord = -1;
  int FBookmarkSize = 0;
  int FCalcFieldsSize = 0;
  int FBlobFieldCount = 0;
  int FDisableCount = 0;
  TDataSetState FState = dsInactive;
  TDataSetState FDisableState = dsInactive;
  TDataEvent FEnableEvent = deDataSetChange;
  bool FBOF = true;
  bool FEOF = true;
  bool FModified = false;
  bool FStreamedActive = false;
  bool FInternalOpenComplete = false;
  bool FDefaultFields = false;
  bool FFiltered = false;
  bool FAutoCalcFields = true;
  TFilterRecordEvent FOnFilterRecord;
  bool FUniDirectional = false;
  bool FObjectView = false;
};

// ---------------------------------------------------------------------------
// Data sources and links

using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;
using TNotifyEventFn = std::function<void(TObject* Sender)>;

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;
  TDataSet* DataSet() const { return FDataSet; }
  // "Circular datalinks are not allowed" when the data set already reads
  // from this source.
  void SetDataSet(TDataSet* ADataSet);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool v) { FAutoEdit = v; }
  TDataSetState State() const { return FState; }
  void Edit();
  bool IsLinkedTo(TDataSet* DataSet);
  int LinkCount() const { return static_cast<int>(FDataLinks.size()); }

  TNotifyEventFn OnStateChange;
  TDataChangeEvent OnDataChange;
  TNotifyEventFn OnUpdateData;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, NativeInt Info);
  void NotifyDataLinks(TDataEvent Event, NativeInt Info);
  void UpdateState();
  void SetState(TDataSetState Value);
  void AddDataLink(TDataLink* Link);
  void RemoveDataLink(TDataLink* Link);

  TDataSet* FDataSet = nullptr;
  std::vector<TDataLink*> FDataLinks;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
};

// A window of BufferCount records of the data source's data set; the data
// set keeps as many buffers as its largest link asks.
class TDataLink : public TPersistent {
 public:
  TDataLink();
  ~TDataLink() override;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* ADataSource);
  TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  int ActiveRecord() const;
  void SetActiveRecord(int Value);
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);
  int RecordCount() const;
  int FirstRecord() const { return FFirstRecord; }
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool v) { FDataSourceFixed = v; }
  // Puts the data set into edit mode through the source (AutoEdit); the
  // answer is whether the link is editing then.
  bool Edit();
  // Asks the link's owner for its pending value (UpdateData).
  void UpdateRecord();
  int MoveBy(int Distance);
  bool ExecuteAction(TBasicAction* Action) { return false; }
  bool UpdateAction(TBasicAction* Action) { return false; }

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataEvent(TDataEvent Event, NativeInt Info);
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField** Field) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void UpdateState();
  void SetActive(bool Value);
  void SetEditing(bool Value);
  void UpdateRange();

  TDataSource* FDataSource = nullptr;
  int FFirstRecord = 0;
  int FBufferCount = 1;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FDataSourceFixed = false;
};

// A link to one field of the data set, for data-aware controls.
class TFieldDataLink : public TDataLink {
 public:
  const UnicodeString& FieldName() const { return FFieldName; }
  void SetFieldName(const UnicodeString& v);
  TField* Field() const { return FField; }
  TComponent* Control() const { return FControl; }
  void SetControl(TComponent* v) { FControl = v; }
  bool CanModify() const;
  // Edits only a field that can take a value: a read-only or calculated
  // field, or one of a data set that cannot be modified, leaves the record
  // as it is and answers false, so its control refuses the change instead
  // of failing when the value is written.
  bool Edit();
  // The control changed its value: UpdateData will be asked.
  void Modified() { FModified = true; }
  // Whether the control changed the field's value since the link last
  // read or wrote it.
  bool IsModified() const { return FModified; }
  // The control drops its change: shows the field's value again.
  void Reset();
  bool Editing() const { return TDataLink::Editing(); }

  TNotifyEventFn OnDataChange;
  TNotifyEventFn OnEditingChange;
  TNotifyEventFn OnUpdateData;
  TNotifyEventFn OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  UnicodeString FFieldName;
  TField* FField = nullptr;
  TComponent* FControl = nullptr;
  bool FModified = false;
};

// The next name of a ";" list from Pos (1-based, moved past the separator).
UnicodeString ExtractFieldName(StringView Fields, int& Pos);

// The class information of the data source with its DataSet property, made
// once and registered by name, so that a form holding a source and its data
// set reads the link back.
void ZvRegisterDataSourceClass();
