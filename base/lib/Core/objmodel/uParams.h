// Parameters: named, typed values that may also hold member parameters.
// They carry the bank driver's settings (one streamed TZvParameters is the
// settings blob the host keeps), SQL parameters, messages between layers and
// stored definitions.
//
// Class tree: TZvParameter -> TZvParameters (the list) -> every typed class.
// A parameter owns its members; the list (or any parameter) frees them.
// Object and interface parameters hold their value but cannot be streamed.
#pragma once

#include <memory>
#include <vector>

#include "Variants.h"
#include "uHelperTObject.h"
#include "uHierarchicalPersistent.h"

// The position of each value is also its bit in TZvDataTypes: dtString is 1 and gives mask 2,
// dtInt64 is 25 and gives 1 << 25. Inserting a value in the middle shifts the bits of those after
// it, and the 32-bit set has room for positions up to 31. Not every value has a class declared
// below: none reports dtBCD, dtAutoInc or dtBlob.
enum TZvDataType : uint8_t {
  dtUnknown,
  dtString,
  dtSmallint,
  dtInteger,
  dtWord,
  dtBoolean,
  dtFloat,
  dtCurrency,
  dtBCD,
  dtDate,
  dtTime,
  dtDateTime,
  dtBytes,
  dtVarBytes,
  dtAutoInc,
  dtBlob,
  dtMemo,
  dtGraphic,
  dtFmtMemo,
  dtTypedBinary,
  dtCursor,
  dtGuid,
  dtList,
  dtObject,
  dtInterface,
  dtInt64,
};
using TZvDataTypes = uint32_t;  // a set: bit (1 << TZvDataType)

enum TZvParamKind : uint8_t { pkUnknown, pkInput, pkOutput, pkInputOutput, pkResult };
// Chosen by the caller of a comparison and handed to IsSame, IsSameMembers and IsSameData, so a
// class with its own IsSameData receives the same kind as the outer call.
enum TZvCompareKind : uint8_t { ckBasic, ckAnsi, ckNormalized, ckStructure };

// Czech caption of a data type ("Znaky"), its member name ("dtString"),
// and the kind's name ("pkInput") and label ("Input").
UnicodeString ZvDataTypeCaption(TZvDataType t);
UnicodeString ZvDataTypeName(TZvDataType t);
UnicodeString ZvParamKindName(TZvParamKind k);
UnicodeString ZvParamKindLabel(TZvParamKind k);

// Declared inline constexpr so that each source file including the header shares one definition
// instead of clashing at link time.
inline constexpr const char16_t* SZvNotSupported = u"Funkce není podporována";
inline constexpr const char16_t* SZvUnsupportedDataType = u"Nepodporovaný typ dat parametru";
inline constexpr const char16_t* SZvParamAssignError = u"Chyba v přiřazení parametru";
inline constexpr const char16_t* SNotValidParameter = u"NotValidParameter";

class TZvParameters;
// Declared ahead because GetEnumerator returns it by value; the type must be complete wherever
// that method is defined or called, not where it is declared.
class TZvParametersEnumerator;
using TZvParameterClass = TZvClassRef;

// Joins three roles: a named and kinded item, a typed value reached through the virtual accessors,
// and a node whose members are parameters too. The value part is left to the derived classes: here
// the type is dtUnknown, the size is 0 and the stream and byte hooks do nothing. Member storage
// comes from TZvHierarchicalPersistent.
class TZvParameter : public TZvHierarchicalPersistent {
 public:
  TZvParameter() = default;
  // Stores the name as given, including a caption part if it has one; the kind stays pkUnknown
  // until SetKind is called.
  explicit TZvParameter(const UnicodeString& AName) : FName(AName) {}
  ~TZvParameter() override = default;

  // Creates an instance of a registered parameter class with a name (the
  // virtual constructor), unowned.
  static TZvParameter* CreateParam(TZvParameterClass AClass, const UnicodeString& AName);
  // The class of a data type (ZvError 1300 for one without a class).
  static TZvParameter* CreateFromDataType(TZvDataType ADataType, const UnicodeString& AName);

  // --- persistent contract
  void Assign(TZvPersistent* Source) override;
  void ReadData(TZvReader& Reader) override;
  // ReadData and WriteData form a pair: a change to what one puts into the stream, or to its
  // order, needs the same change in the other, or every value after that point is read from the
  // wrong position.
  void WriteData(TZvWriter& Writer) override;

  // --- value contract; the base raises ZvError 9 for every accessor
  virtual int32_t GetDataSize() const { return 0; }
  virtual TZvDataType GetDataType() const { return dtUnknown; }
  // A typed class overrides just the conversions that make sense for it and leaves the rest
  // raising. TZvGuidParameter, for example, has no GetAsInteger, so asking it for an integer is an
  // error and not a silent 0.
  virtual bool GetAsBoolean() const;
  virtual Currency GetAsCurrency() const;
  virtual TDateTime GetAsDateTime() const;
  virtual double GetAsFloat() const;
  virtual TGUID GetAsGuid() const;
  virtual int32_t GetAsInteger() const;
  virtual int64_t GetAsInt64() const;
  virtual UnicodeString GetAsString() const;
  virtual Variant GetAsVariant() const;
  // Overridden by the raw byte classes alone, as is GetAsBytes; on a number or a text parameter
  // both raise.
  virtual UnicodeString GetAsHex() const;
  virtual TObject* GetAsObject() const;
  virtual IRef<IInterface> GetAsInterface() const;
  // Matches GetAsString in the string, integer, boolean and guid classes. Float, date-time and
  // currency parameters supply a separate form, and raw ones use hex, so text taken from here
  // should go back through SetAsNormalizedString and not through SetAsString.
  virtual UnicodeString GetAsNormalizedString() const;
  virtual TBytes GetAsBytes() const;
  virtual void SetAsBoolean(bool Value);
  virtual void SetAsCurrency(Currency Value);
  virtual void SetAsDateTime(TDateTime Value);
  virtual void SetAsFloat(double Value);
  virtual void SetAsGuid(const TGUID& Value);
  virtual void SetAsInteger(int32_t Value);
  virtual void SetAsInt64(int64_t Value);
  virtual void SetAsString(const UnicodeString& Value);
  virtual void SetAsVariant(const Variant& Value);
  virtual void SetAsHex(const UnicodeString& Value);
  virtual void SetAsObject(TObject* Value);
  virtual void SetAsInterface(const IRef<IInterface>& Value);
  virtual void SetAsNormalizedString(const UnicodeString& Value);
  virtual void SetAsBytes(const TBytes& Value);

  // Compares values, not names or members. The string, float, object and interface classes replace
  // it; the last two have to, because their GetData raises and no byte image can be compared.
  virtual bool IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const;
  // The value alone in the stream (after name, kind and members).
  virtual void ReadDataOnly(TZvReader& Reader) {}
  // Empty here and in TZvParameters, so a plain list has no value part in the stream. A class that
  // holds a value must override both hooks with matching formats.
  virtual void WriteDataOnly(TZvWriter& Writer) {}
  // The value's byte image (Assign between classes, comparison).
  virtual void GetData(void* AData, int32_t ASize) const {}
  // GetDataSize tells how long the image is and GetData fills it, so the two must agree in each
  // class. The default SetData ignores its input: a class that does not override it keeps its old
  // value without any error.
  virtual void SetData(const void* AData, int32_t ASize) {}
  // Running Bob Jenkins lookup3 hash: name, kind, then the value.
  virtual void UpdateHash(uint32_t& Hash) const;

  // --- naming: a name may carry a caption after the first "="
  const UnicodeString& Name() const { return FName; }
  // Replaces the whole stored string, caption part included, and does not check for a member of
  // the same name in the owner. With duplicates, IndexOfName finds the first one. An index made
  // earlier by FastFind is not told of the new name.
  void SetName(const UnicodeString& Value) { FName = Value; }
  TZvParamKind Kind() const { return FKind; }
  void SetKind(TZvParamKind Value) { FKind = Value; }
  UnicodeString GetParamNameCap() const;
  void SetParamNameCap(const UnicodeString& Value);
  UnicodeString GetCaption() const;
  void SetCaption(const UnicodeString& Value);

  // --- copying, comparing, text
  TZvParameter* Clone() const;  // owned by the caller
  bool IsSame(TZvParameter* AParam, TZvCompareKind ACompareKind) const;
  bool IsSameMembers(TZvParameter* AParam, TZvCompareKind ACompareKind) const;
  UnicodeString GetAsSQLString() const;
  void SaveToFile(const UnicodeString& AName);
  void LoadFromFile(const UnicodeString& AName);

  // --- members (Add takes ownership)
  int32_t Add(TZvParameter* AParam) { return AddMember(AParam); }
  // Unlike CreateParam, whose result has no owner, the new parameter becomes a member of this one.
  // The returned pointer is borrowed and dies with the list.
  TZvParameter* New(TZvParameterClass AClass, const UnicodeString& AName);
  template <class T>
  T* New(const UnicodeString& AName) {
    // The cast is unchecked; it holds because the class reference passed on is that of T itself,
    // so the created object is a T. T therefore has to be a class that CreateParam can create.
    return static_cast<T*>(New(ZvClassInfo<T>(), AName));
  }
  TZvParameter* NewFromDataType(TZvDataType ADataType, const UnicodeString& AName);
  TZvParameter* GetOrCreateParam(TZvDataType ADataType, const UnicodeString& AName);
  // Names compare ASCII case-insensitively (only A-Z fold); first match.
  int32_t IndexOfName(StringView AParamName) const;
  int32_t IndexOf(const TZvParameter* AParameter) const;
  TZvParameter* ParamByName(StringView AName) const;
  TZvParameter* ParamByNameCap(StringView AName) const;
  // Tests for the member, not for its value: a string member holding empty text still exists. Code
  // that needs the member afterwards saves a second search by calling ParamByName once and testing
  // the pointer for null.
  bool ParamExist(StringView AName) const { return ParamByName(AName) != nullptr; }
  // nil when the list never had members; a bad index raises.
  TZvParameter* GetParam(int32_t Index) const;
  // Takes a position only and follows the rules of GetParam, so the result can be null for a list
  // that never had members.
  TZvParameter* operator[](int32_t Index) const { return GetParam(Index); }
  TZvParameter* FindParamRecursive(StringView AName, int32_t AOrder) const;

  bool ParamAsBoolean(StringView AParamName, bool ADefault) const;
  double ParamAsCurrency(StringView AParamName, Currency ADefault) const;
  TDateTime ParamAsDateTime(StringView AParamName, TDateTime ADefault) const;
  double ParamAsFloat(StringView AParamName, double ADefault) const;
  TGUID ParamAsGUID(StringView AParamName, const TGUID& ADefault) const;
  int32_t ParamAsInteger(StringView AParamName, int32_t ADefault) const;
  int64_t ParamAsInt64(StringView AParamName, int32_t ADefault) const;
  UnicodeString ParamAsString(StringView AParamName, const UnicodeString& ADefault) const;
  Variant ParamAsVariant(StringView AParamName, const Variant& ADefault) const;
  TObject* ParamAsObject(StringView AParamName, TObject* ADefault) const;
  IRef<IInterface> ParamAsInterface(StringView AParamName, const IRef<IInterface>& ADefault) const;

  bool DeleteByName(StringView AName);
  void ChangeValues(TZvParameter* AValues);
  // "a=1;b=(c=2;)": no escaping of any kind.
  UnicodeString GetText() const;
  UnicodeString GetTotalText() const;
  UnicodeString ShowValues() const;
  // The enumerator points at this parameter without owning it, so it must be dropped before the
  // parameter is destroyed.
  TZvParametersEnumerator GetEnumerator() const;

 protected:
  // Marked noreturn so that an override with a result type can call it without a return statement
  // after it. Derived classes use it to refuse an operation that an inherited empty body would
  // otherwise skip silently.
  [[noreturn]] static void NotSupported();

 private:
  // Holds name and caption together as one string. It is private, so derived classes also go
  // through Name and SetName.
  UnicodeString FName;
  TZvParamKind FKind = pkUnknown;
};

// Text of a nil-able list as Text shows it ("nil" for none).
UnicodeString ZvParamText(const TZvParameter* AParams);

// Steps over members by position, MoveNext first and Current after it. It keeps an index and not a
// member pointer, so removing an earlier member during the walk moves the later ones down and
// makes it skip one: after position 1, removing member 0 puts old member 2 at position 1, and the
// next step goes to 2.
class TZvParametersEnumerator : public TObject {
 public:
  explicit TZvParametersEnumerator(const TZvParameter* AList) : fList(AList) {}
  bool MoveNext();
  // Valid only after MoveNext has returned true. Before that the index is -1, which is handed to
  // GetParam unchecked.
  TZvParameter* GetCurrent() const { return fList->GetParam(fIndex); }
  TZvParameter* Current() const { return GetCurrent(); }

  // The enumerator as scripts refer to it.
  NativeInt ToScriptingInstance() const { return TObjectHelper::ToScriptingInstance(this); }
  NativeInt ZvToNativeInt() const { return TObjectHelper::ZvToNativeInt(this); }
  void* ToPointer() const { return TObjectHelper::ToPointer(this); }
  Variant ToARCScriptingInstance() { return TObjectHelper::ToARCScriptingInstance(this); }
  // The callback arrives by value and is moved on, which avoids a second copy of whatever it
  // captures.
  Variant ToARCScriptingInstance(TARCFreeProc AARCFreeProc) {
    return TObjectHelper::ToARCScriptingInstance(this, std::move(AARCFreeProc));
  }

 private:
  // Starts one before the first member, so that the usual loop of MoveNext followed by Current
  // does not skip position 0.
  int32_t fIndex = -1;
  const TZvParameter* fList;
};

// Adds no value of its own, only list operations. Because the typed classes derive from it, a
// string or number parameter can carry members beside its value, and a class that does not
// override GetDataType reports dtList.
class TZvParameters : public TZvParameter {
 public:
  using TZvParameter::TZvParameter;

  // Name index built once over the members: names compare after the
  // locale's upper-casing, so accented letters fold too. Duplicate names
  // make the creation fail; the index must not outlive member changes.
  struct IZvFastFind : public virtual IInterface {
    // AParam is an output and should be used only when the result is true. The pointer found is
    // borrowed from the indexed list and must not be deleted.
    virtual bool Find(StringView AName, TZvParameter*& AParam) = 0;
  };

  TZvDataType GetDataType() const override { return dtList; }
  // The cast relies on Clone giving an object of the same class as this one, which is
  // TZvParameters or a descendant. The copy belongs to the caller.
  TZvParameters* CloneList() const { return static_cast<TZvParameters*>(Clone()); }
  IRef<IZvFastFind> FastFind() const;
  // Hash is both input and output: each call continues from the value left by the one before. The
  // result thus depends on the order of the calls, and the caller must set a start value first.
  void UpdateHash(uint32_t& Hash) const override;

  // Table form: rows of equally shaped member lists, one header per group.
  void SaveRowsToStream(TStream& AStream);
  // Expects bare table data with no leading flag byte, so it reads what SaveRowsToStream wrote but
  // not the output of SaveToSuperStream.
  void LoadRowsFromStream(TStream& AStream);
  // A flag byte, then the table form (1) or the persistent form (0).
  void SaveToSuperStream(TStream& AStream);
  // The stream must stand on the flag byte, since that byte decides which of the two forms is read
  // next. Output of SaveRowsToStream lacks it and cannot be loaded here.
  void LoadFromSuperStream(TStream& AStream);

  // C++ range-for over the members.
  struct iterator {
    // Borrowed from the list being walked; the iterator must not outlive it.
    const TZvParameter* list;
    int32_t i;
    TZvParameter* operator*() const { return list->GetParam(i); }
    iterator& operator++() {
      ++i;
      return *this;
    }
    // Compares positions only, so both iterators must come from the same list; position 2 of one
    // list counts as equal to position 2 of another.
    bool operator!=(const iterator& o) const { return i != o.i; }
  };
  // For an empty list begin and end are both at 0, so the loop body is not entered and GetParam is
  // not called.
  iterator begin() const { return {this, 0}; }
  // A range-for takes the end once, before the first pass, so the member count must not change
  // inside the loop. With 3 members the end is 3; if one is deleted on the way, the walk still
  // reaches position 2, where GetParam raises. Members added during the loop are not visited.
  iterator end() const { return {this, Count()}; }
};

// Keeps the text as it is and converts on demand: setting stores text, and the numeric, date and
// guid getters work from that text each time. Setting succeeds whatever the text says; whether it
// suits a type shows only when that type is asked for.
class TZvStringParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtString; }
  // Size in bytes, not characters, without a terminator: "abc" gives 6. A buffer for GetData has
  // to be measured with this value.
  int32_t GetDataSize() const override { return static_cast<int32_t>(2 * FValue.size()); }
  bool GetAsBoolean() const override;
  Currency GetAsCurrency() const override;
  TDateTime GetAsDateTime() const override;
  double GetAsFloat() const override;
  TGUID GetAsGuid() const override;
  int32_t GetAsInteger() const override;
  int64_t GetAsInt64() const override;
  UnicodeString GetAsString() const override { return FValue; }
  UnicodeString GetAsNormalizedString() const override { return FValue; }
  Variant GetAsVariant() const override { return Variant(FValue); }
  void SetAsBoolean(bool Value) override;
  void SetAsCurrency(Currency Value) override;
  void SetAsDateTime(TDateTime Value) override;
  void SetAsFloat(double Value) override;
  void SetAsGuid(const TGUID& Value) override;
  void SetAsInteger(int32_t Value) override;
  void SetAsString(const UnicodeString& Value) override { FValue = Value; }
  void SetAsNormalizedString(const UnicodeString& Value) override { FValue = Value; }
  void SetAsVariant(const Variant& Value) override { FValue = VarToStr(Value); }
  bool IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const override;
  void ReadDataOnly(TZvReader& Reader) override { FValue = Reader.ReadString(); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.WriteString(FValue); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  // Empties the text only; name, kind and members are not touched here.
  void ClearData() override { FValue.clear(); }
  void UpdateHash(uint32_t& Hash) const override;

 protected:
  // Protected and not private, so that the memo classes can load and save the text directly.
  UnicodeString FValue;
};

// Shared base of the two memo types, adding stream and file transfer of the bare text. It still
// reports dtString; the descendants differ from it only in the type they report. The transfer form
// holds no name, kind or members, unlike WriteData.
class TZvCustomMemoParameter : public TZvStringParameter {
 public:
  using TZvStringParameter::TZvStringParameter;
  // The whole stream as UTF-16LE text; saving truncates the stream to it.
  void LoadDataFromStream(TStream& AStream);
  // Because the stream is cut to the text, this cannot append to a stream that already holds other
  // data which must survive.
  void SaveDataToStream(TStream& AStream);
  void LoadDataFromFile(const UnicodeString& AFileName);
  void SaveDataToFile(const UnicodeString& AFileName);
};
class TZvMemoParameter : public TZvCustomMemoParameter {
 public:
  using TZvCustomMemoParameter::TZvCustomMemoParameter;
  TZvDataType GetDataType() const override { return dtMemo; }
};
class TZvFmtMemoParameter : public TZvCustomMemoParameter {
 public:
  using TZvCustomMemoParameter::TZvCustomMemoParameter;
  TZvDataType GetDataType() const override { return dtFmtMemo; }
};

// One 8-byte cell read as its low 32 bits or, when a full 64-bit value was
// set, as the whole; such a value is streamed whole (64-bit form).
class TZvIntegerParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtInteger; }
  int32_t GetDataSize() const override { return 4; }
  // Takes the low 32 bits and drops the rest. After SetAsFullInt64(4294967301), which is 2^32 + 5,
  // the result is 5.
  int32_t GetAsInteger() const override { return static_cast<int32_t>(FInt); }
  // Narrows first and then widens with the sign, so it never returns more than the 32-bit value: a
  // full value of 4294967295 comes back as -1. Use GetAsFullInt64 to get the whole cell.
  int64_t GetAsInt64() const override { return static_cast<int32_t>(FInt); }
  double GetAsFloat() const override { return GetAsInteger(); }
  TDateTime GetAsDateTime() const override { return GetAsInteger(); }
  // Currency counts ten-thousandths, hence the factor 10000. The integer is widened before
  // multiplying because 300000 * 10000 = 3000000000 would already overflow 32 bits.
  Currency GetAsCurrency() const override { return Currency{static_cast<int64_t>(GetAsInteger()) * 10000}; }
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override { return GetAsString(); }
  Variant GetAsVariant() const override { return Variant(GetAsInteger()); }
  // Goes through SetCell so that a full 64-bit value set earlier loses its flag together with its
  // upper bits.
  void SetAsInteger(int32_t Value) override { SetCell(Value); }
  void SetAsInt64(int64_t Value) override;
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override { SetAsString(Value); }
  void SetAsCurrency(Currency Value) override;
  void SetAsFloat(double Value) override;
  void SetAsDateTime(TDateTime Value) override { SetAsFloat(Value); }
  // The variant is read as a 32-bit integer, so this path cannot set a full 64-bit value.
  void SetAsVariant(const Variant& Value) override { SetCell(Value.AsInteger()); }
  void ReadDataOnly(TZvReader& Reader) override;
  // The form written depends on FIsFullInt64, and ReadDataOnly has to recognise both forms. A
  // parameter with the flag set is written in the wide form even if its number would fit in 32
  // bits.
  void WriteDataOnly(TZvWriter& Writer) override;
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  void ClearData() override { SetCell(0); }
  void UpdateHash(uint32_t& Hash) const override;

  // Ask this before choosing a getter: when it is true, GetAsInteger and GetAsInt64 may show only
  // part of the value.
  bool IsFullInt64() const { return FIsFullInt64; }
  int64_t GetAsFullInt64() const { return FInt; }
  // The flag is set whatever the size of the number, so a small value such as 5 is also treated as
  // full. Any setter that goes through SetCell ends this state.
  void SetAsFullInt64(int64_t Value) {
    FInt = Value;
    FIsFullInt64 = true;
  }

 private:
  // Keeps cell and flag in step: the sign is extended into the upper half and the flag cleared, so
  // -1 fills all 64 bits and reads the same through every getter.
  void SetCell(int32_t v) {
    FInt = v;
    FIsFullInt64 = false;
  }
  int64_t FInt = 0;
  bool FIsFullInt64 = false;
};
// Differs from the integer class only in the type it reports. The inherited setters do no 16-bit
// range check, so 70000 is kept as 70000; the same holds for TZvWordParameter.
class TZvSmallIntParameter : public TZvIntegerParameter {
 public:
  using TZvIntegerParameter::TZvIntegerParameter;
  TZvDataType GetDataType() const override { return dtSmallint; }
};
class TZvWordParameter : public TZvIntegerParameter {
 public:
  using TZvIntegerParameter::TZvIntegerParameter;
  TZvDataType GetDataType() const override { return dtWord; }
};

// Unlike TZvIntegerParameter, this one is 64-bit throughout: GetAsInt64 returns the whole value
// and the byte image is 8 bytes long. Currency access is not overridden and therefore raises.
class TZvInt64Parameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtInt64; }
  int32_t GetDataSize() const override { return 8; }
  int64_t GetAsInt64() const override { return FValue; }
  int32_t GetAsInteger() const override;
  // A double has 53 bits of precision, so large numbers lose their last digits: 9007199254740993
  // comes back as 9007199254740992.
  double GetAsFloat() const override { return static_cast<double>(FValue); }
  TDateTime GetAsDateTime() const override { return static_cast<double>(FValue); }
  UnicodeString GetAsString() const override { return IntToStr(FValue); }
  UnicodeString GetAsNormalizedString() const override { return GetAsString(); }
  Variant GetAsVariant() const override { return Variant(FValue); }
  void SetAsInt64(int64_t Value) override { FValue = Value; }
  void SetAsInteger(int32_t Value) override { FValue = Value; }
  void SetAsFloat(double Value) override;
  void SetAsDateTime(TDateTime Value) override { SetAsFloat(Value); }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override { SetAsString(Value); }
  void SetAsVariant(const Variant& Value) override { FValue = Value.AsInt64(); }
  void ReadDataOnly(TZvReader& Reader) override { FValue = Reader.ReadInt64(); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.WriteInteger(FValue); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  void ClearData() override { FValue = 0; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  int64_t FValue = 0;
};

// One double serves as number and as date-time alike; what is set through SetAsDateTime can be
// read back unchanged by GetAsFloat.
class TZvFloatParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtFloat; }
  int32_t GetDataSize() const override { return 8; }
  double GetAsFloat() const override { return FValue; }
  TDateTime GetAsDateTime() const override { return FValue; }
  int32_t GetAsInteger() const override;
  Currency GetAsCurrency() const override;
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override;
  Variant GetAsVariant() const override { return Variant(FValue); }
  void SetAsFloat(double Value) override { FValue = Value; }
  void SetAsDateTime(TDateTime Value) override { FValue = Value; }
  // Exact, since every 32-bit integer fits in a double.
  void SetAsInteger(int32_t Value) override { FValue = Value; }
  // Most decimal fractions have no exact binary form, so an amount such as 0.10 is held here as
  // the nearest double. TZvCurrencyParameter keeps it exact.
  void SetAsCurrency(Currency Value) override { FValue = Value.ToDouble(); }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override;
  void SetAsVariant(const Variant& Value) override { FValue = Value.AsDouble(); }
  bool IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const override;
  void ReadDataOnly(TZvReader& Reader) override { FValue = Reader.ReadFloat(); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.WriteFloat(FValue); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  void ClearData() override { FValue = 0; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  double FValue = 0;
};

// The value is a day number: the whole part counts days from 30 December 1899 and the fraction is
// the time of day, so 1.5 is noon on the 31st. Float access exposes that same number, and setting
// an integer gives midnight of that day.
class TZvDateTimeParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtDateTime; }
  int32_t GetDataSize() const override { return 8; }
  TDateTime GetAsDateTime() const override { return FValue; }
  double GetAsFloat() const override { return FValue; }
  int32_t GetAsInteger() const override;
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override;
  // Built as a date variant and not from the bare double, so the receiver can tell a date from a
  // number.
  Variant GetAsVariant() const override { return Variant::FromDate(FValue); }
  void SetAsDateTime(TDateTime Value) override { FValue = Value; }
  void SetAsFloat(double Value) override { FValue = Value; }
  void SetAsInteger(int32_t Value) override { FValue = Value; }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override;
  void SetAsVariant(const Variant& Value) override { FValue = Value.AsDate(); }
  // Copies the 8 bytes of the double straight into the field, so reading and writing must use the
  // same width and byte order.
  void ReadDataOnly(TZvReader& Reader) override { Reader.Read(&FValue, 8); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.Write(&FValue, 8); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  // Zero is itself a valid moment, midnight on 30 December 1899, so a cleared parameter cannot be
  // told from one set to that value.
  void ClearData() override { FValue = 0; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  TDateTime FValue = 0;
};
// Only the reported type differs: the inherited setters do not cut off the time, so 45000.75 keeps
// its .75. TZvTimeParameter likewise keeps a day part if it is given one.
class TZvDateParameter : public TZvDateTimeParameter {
 public:
  using TZvDateTimeParameter::TZvDateTimeParameter;
  TZvDataType GetDataType() const override { return dtDate; }
};
class TZvTimeParameter : public TZvDateTimeParameter {
 public:
  using TZvDateTimeParameter::TZvDateTimeParameter;
  TZvDataType GetDataType() const override { return dtTime; }
};

// Holds an amount as a 64-bit count of ten-thousandths, which keeps four decimal places exact.
// Going through the float accessors gives up that exactness.
class TZvCurrencyParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtCurrency; }
  int32_t GetDataSize() const override { return 8; }
  Currency GetAsCurrency() const override { return FValue; }
  double GetAsFloat() const override { return FValue.ToDouble(); }
  int32_t GetAsInteger() const override;
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override;
  Variant GetAsVariant() const override { return Variant(FValue); }
  void SetAsCurrency(Currency Value) override { FValue = Value; }
  void SetAsFloat(double Value) override { FValue = Currency::FromDouble(Value); }
  // Converts whole units to ten-thousandths: 12 is stored as 120000. Widening comes first, so no
  // 32-bit integer can overflow the product.
  void SetAsInteger(int32_t Value) override { FValue = Currency{static_cast<int64_t>(Value) * 10000}; }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override;
  void SetAsVariant(const Variant& Value) override { FValue = Value.AsCurrency(); }
  // Reads the scaled integer itself and not a double, so an amount passes through the stream
  // without rounding. WriteDataOnly must keep writing the same field at the same width.
  void ReadDataOnly(TZvReader& Reader) override { Reader.Read(&FValue.Scaled, 8); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.Write(&FValue.Scaled, 8); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  void ClearData() override { FValue = Currency{}; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  Currency FValue;
};

// Reads as text A for true and N for false, and has no integer or float accessors, so asking for a
// number raises instead of giving 0 or 1.
class TZvBooleanParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtBoolean; }
  int32_t GetDataSize() const override { return 1; }
  bool GetAsBoolean() const override { return FValue; }
  UnicodeString GetAsString() const override { return FValue ? u"A" : u"N"; }
  UnicodeString GetAsNormalizedString() const override { return GetAsString(); }
  Variant GetAsVariant() const override { return Variant(FValue); }
  void SetAsBoolean(bool Value) override { FValue = Value; }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override { SetAsString(Value); }
  void SetAsVariant(const Variant& Value) override { FValue = Value.AsBoolean(); }
  void ReadDataOnly(TZvReader& Reader) override { FValue = Reader.ReadBoolean(); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.WriteBoolean(FValue); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  void ClearData() override { FValue = false; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  bool FValue = false;
};

// Stored and streamed as the 16 bytes of the structure, while its variant form is text. Setting
// from a variant goes through SetAsString, so both ways in share one parser.
class TZvGuidParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtGuid; }
  int32_t GetDataSize() const override { return 16; }
  TGUID GetAsGuid() const override { return FValue; }
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override { return GetAsString(); }
  Variant GetAsVariant() const override { return Variant(GetAsString()); }
  void SetAsGuid(const TGUID& Value) override { FValue = Value; }
  void SetAsString(const UnicodeString& Value) override;
  void SetAsNormalizedString(const UnicodeString& Value) override { SetAsString(Value); }
  void SetAsVariant(const Variant& Value) override { SetAsString(VarToStr(Value)); }
  void ReadDataOnly(TZvReader& Reader) override { Reader.Read(&FValue, 16); }
  void WriteDataOnly(TZvWriter& Writer) override { Writer.Write(&FValue, 16); }
  void GetData(void* AData, int32_t ASize) const override;
  void SetData(const void* AData, int32_t ASize) override;
  // A cleared value is the guid with all zeros; no separate mark tells it from a guid set to zeros
  // on purpose.
  void ClearData() override { FValue = TGUID{}; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  TGUID FValue;
};

// Common base of the byte-holding classes. It does not override GetDataType or SetData: by itself
// it reports dtList, and bytes given to SetData are ignored, so a descendant must supply both,
// directly or through its parent.
class TZvRawParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  int32_t GetDataSize() const override { return static_cast<int32_t>(fValue.size()); }
  // Zero and negative sizes empty the value. The test comes before the cast because -1 turned into
  // size_t would ask for a huge buffer.
  virtual void SetDataSize(int32_t ASize) { fValue.resize(ASize > 0 ? static_cast<size_t>(ASize) : 0); }
  TBytes GetAsBytes() const override { return fValue; }
  void SetAsBytes(const TBytes& Value) override { fValue = Value; }
  UnicodeString GetAsHex() const override;
  void SetAsHex(const UnicodeString& Value) override;
  UnicodeString GetAsNormalizedString() const override { return GetAsHex(); }
  void SetAsNormalizedString(const UnicodeString& Value) override { SetAsHex(Value); }
  UnicodeString GetAsString() const override;
  void SetAsString(const UnicodeString& Value) override;
  // Returns the bytes as a variant array, not as hex or text, so a receiver expecting a string has
  // to call GetAsHex or GetAsString instead.
  Variant GetAsVariant() const override { return VarArrayFromBytes(fValue); }
  void SetAsVariant(const Variant& Value) override;
  void ReadDataOnly(TZvReader& Reader) override;
  void WriteDataOnly(TZvWriter& Writer) override;
  void GetData(void* AData, int32_t ASize) const override;
  void ClearData() override { fValue.clear(); }
  void UpdateHash(uint32_t& Hash) const override;

  void LoadDataFromStream(TStream& AStream);
  void SaveDataToStream(TStream& AStream);
  void LoadDataFromFile(const UnicodeString& AFileName);
  void SaveDataToFile(const UnicodeString& AFileName);

 protected:
  // Protected because the SetData overrides of the two branches below fill it directly.
  TBytes fValue;
};
// Splits from TZvVarBytesParameter at SetData, which each of the two defines for itself. Typed
// binary inherits this version; graphic and cursor inherit the other one.
class TZvBytesParameter : public TZvRawParameter {
 public:
  using TZvRawParameter::TZvRawParameter;
  TZvDataType GetDataType() const override { return dtBytes; }
  void SetData(const void* AData, int32_t ASize) override;
};
class TZvTypedBinaryParameter : public TZvBytesParameter {
 public:
  using TZvBytesParameter::TZvBytesParameter;
  TZvDataType GetDataType() const override { return dtTypedBinary; }
};
class TZvVarBytesParameter : public TZvRawParameter {
 public:
  using TZvRawParameter::TZvRawParameter;
  TZvDataType GetDataType() const override { return dtVarBytes; }
  void SetData(const void* AData, int32_t ASize) override;
};
class TZvGraphicParameter : public TZvVarBytesParameter {
 public:
  using TZvVarBytesParameter::TZvVarBytesParameter;
  TZvDataType GetDataType() const override { return dtGraphic; }
};
class TZvCursorParameter : public TZvVarBytesParameter {
 public:
  using TZvVarBytesParameter::TZvVarBytesParameter;
  TZvDataType GetDataType() const override { return dtCursor; }
};

// Holds a reference to an object, never owning it. When the object is an
// interfaced one the reference is counted. The variant form of the value is
// an opaque handle (never the address) that the process's handle table
// turns back into the object while some parameter still holds it.
class TZvObjectParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  // Needed because the parameter may hold a counted reference and keeps its handle alive; a
  // default destructor would drop the variant alone and leave that hold behind.
  ~TZvObjectParameter() override;
  TZvDataType GetDataType() const override { return dtObject; }
  int32_t GetDataSize() const override { return 8; }
  TObject* GetAsObject() const override;
  // Ownership stays with the caller. An object that is not reference counted must be kept alive
  // until the parameter is cleared, given another object or destroyed.
  void SetAsObject(TObject* Value) override;
  UnicodeString GetAsString() const override;
  UnicodeString GetAsNormalizedString() const override { return GetAsString(); }
  // Hands out the handle, or an empty variant when no object is set. A handle kept after the last
  // parameter holding the object has let go can no longer be turned back into it.
  Variant GetAsVariant() const override { return FValue; }
  void SetAsVariant(const Variant& Value) override;
  // Overridden because copying between classes works on the byte image, and GetData and SetData
  // raise here. The interface class does the same for the same reason.
  void Assign(TZvPersistent* Source) override;
  bool IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const override;
  void ReadDataOnly(TZvReader&) override { NotSupported(); }
  // Raises instead of inheriting the empty body, which would put a parameter without its value
  // into the stream. As a result, a list with an object member cannot be streamed; take such
  // members out first.
  void WriteDataOnly(TZvWriter&) override { NotSupported(); }
  void GetData(void*, int32_t) const override { NotSupported(); }
  void SetData(const void*, int32_t) override { NotSupported(); }
  // Goes through the setter and does not just empty FValue, so that the old object is released in
  // the same way as when it is replaced.
  void ClearData() override { SetAsObject(nullptr); }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  Variant FValue;  // Empty, or the handle as a 64-bit integer
};

// Holds a counted reference, so the object behind the interface lives at least as long as the
// parameter keeps it. Unlike the object class it has no variant form: GetAsVariant and
// SetAsVariant raise.
class TZvInterfaceParameter : public TZvParameters {
 public:
  using TZvParameters::TZvParameters;
  TZvDataType GetDataType() const override { return dtInterface; }
  int32_t GetDataSize() const override { return 8; }
  IRef<IInterface> GetAsInterface() const override { return FValue; }
  void SetAsInterface(const IRef<IInterface>& Value) override { FValue = Value; }
  // Gives empty text and not an error, so code that turns a whole list into text can pass over
  // this member; the text does not tell whether a reference is set.
  UnicodeString GetAsString() const override { return UnicodeString(); }
  UnicodeString GetAsNormalizedString() const override { return UnicodeString(); }
  void Assign(TZvPersistent* Source) override;
  bool IsSameData(TZvParameter* AParam, TZvCompareKind ACompareKind) const override;
  void ReadDataOnly(TZvReader&) override { NotSupported(); }
  void WriteDataOnly(TZvWriter&) override { NotSupported(); }
  void GetData(void*, int32_t) const override { NotSupported(); }
  void SetData(const void*, int32_t) override { NotSupported(); }
  // Drops the reference, which can destroy the object if this was the last one.
  void ClearData() override { FValue = nullptr; }
  void UpdateHash(uint32_t& Hash) const override;

 private:
  IRef<IInterface> FValue;
};

// Member comparers for SortMembers.
class TZvParametersComparer : public TZvHierarchicalPersistent::TZvComparer {
 public:
  // The entry called while sorting. It receives plain hierarchy nodes, whereas DoCompare takes
  // TZvParameters, so the members being sorted must be lists; a new order is added by overriding
  // DoCompare alone.
  int Compare(TZvHierarchicalPersistent* Left, TZvHierarchicalPersistent* Right) override;
  virtual int DoCompare(TZvParameters* Left, TZvParameters* Right) = 0;
};
// Orders lists by the date-time of their member at index 1.
class TZvHistoryByDateComparer : public TZvParametersComparer {
 public:
  // Each list needs at least two members, and the one at index 1 must support GetAsDateTime. A
  // guid in that place would raise in the middle of the sort.
  int DoCompare(TZvParameters* Left, TZvParameters* Right) override;
};

// Owning list of parameter lists.
using TZvParametersList = std::vector<std::unique_ptr<TZvParameters>>;

// Free helpers over lists.
class TStrings;
UnicodeString ZvParamToString(const UnicodeString& AName, const UnicodeString& AValue);
void ZvParametersValuesToStrings(TZvParameter* AParams, TStrings* AList);
void ZvStringsToParameters(TStrings* AStrings, TZvParameter* AParams);
void ZvStringToParameters(const UnicodeString& AText, TZvParameter* AParams);
bool ZvCompareParameters(TZvParameter* A, TZvParameter* B);
bool ZvNormalizedCompareParameters(TZvParameter* A, TZvParameter* B);
bool ZvCompareParametersStructure(TZvParameter* A, TZvParameter* B, bool AByName);
void ZvCopyParameters(TZvParameter* ASource, TZvParameter* ADest, bool AAddMissing);
void ZvShowParameterValues(TZvParameter* AParam, UnicodeString& AText, const UnicodeString& AIndent);

// Variant helpers: texts into variants of a data type, display texts and
// the argument arrays passed between layers.
// The scripting-handle methods come from TObjectHelper.
class CFxVariant : public TObjectHelper {
 public:
  // The class is a set of static functions, and deleting the constructor keeps anyone from making
  // an instance.
  CFxVariant() = delete;
  // Converts AVariant to the data type's variant type (unless dtUnknown),
  // then parses AData by that type into it; false when the type takes no
  // text or a conversion fails (the error is swallowed).
  static bool StrToVar(const UnicodeString& AData, Variant& AVariant, TZvDataType ADataType);
  // "[1,,a]" for an array of variants, else the variant's text.
  static UnicodeString VariantToString(const Variant& AVariant);
  // A new array with AValue first and AParams' elements after it.
  static Variant InsertIntoArray(const Variant& AParams, const Variant& AValue);
  // AParams without its first element; Null for a non-array.
  static Variant DeleteFirstFromArray(const Variant& AParams);
};

// Bob Jenkins' lookup3 hash (little-endian form), continuing from a value.
uint32_t ZvHashLittle(const void* AData, size_t ALength, uint32_t AInitVal);

void uParamsInitialization();
void uParamsFinalization();
