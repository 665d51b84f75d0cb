// Our variant type: a tagged value with the platform's type codes (they show
// in texts and in the array element types other layers test for), value
// semantics for arrays, and the conversions between the simple types.
//
// Currency is a 64-bit integer holding the value times 10,000. Dates are
// doubles in the OLE form (days since 30.12.1899). The 8-bit string type
// keeps its text as UTF-16 so that no conversion through a code page can
// lose characters; only the type code tells it apart from the UTF-16 one.
#pragma once

#include <memory>

#include "Interfaces.h"

using TVarType = uint16_t;

enum : TVarType {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varUnknown = 0x000D,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varStrArg = 0x0048,
  varString = 0x0100,
  varAny = 0x0101,
  varUString = 0x0102,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  // Codes the variant system hands to custom kinds at their registration.
  varFirstCustom = 0x010F,
  varLastCustom = 0x014E,
};

ZRL_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError);  // "Invalid variant operation"
ZRL_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);

// Operators a custom kind is asked about (the comparisons).
enum TVarOp : uint8_t { opCmpEQ = 14, opCmpNE, opCmpLT, opCmpLE, opCmpGT, opCmpGE };

class Variant;
class TCustomVariantType;
// The registered custom kind of a type code, or nil.
TCustomVariantType* FindCustomVariantType(TVarType AVarType);

// Currency as the platform keeps it: value x 10,000 in 64 bits.
struct Currency {
  int64_t Scaled = 0;
  static Currency FromScaled(int64_t v) { return Currency{v}; }
  // Rounds to the nearest 1/10,000, halves to even; EOverflow out of range.
  static Currency FromDouble(double v);
  double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
  bool operator==(const Currency& o) const { return Scaled == o.Scaled; }
};

// A variant's record as it lies in memory: the type code and the raw value,
// with the pointers to what it holds (text, interface, array) taken as they
// are: no reference is added, and the record is valid only while the
// variant it was read from lives unchanged.
struct TVarData {
  TVarType VType = 0;
  int64_t VInt64 = 0;  // integer kinds, Boolean, Currency (scaled)
  double VDouble = 0;  // floating kinds and dates
  const UnicodeString* VString = nullptr;
  IInterface* VUnknown = nullptr;
  const void* VArray = nullptr;
  void* VPointer = nullptr;  // the second word of a custom kind's value
};

class Variant {
 public:
  Variant() = default;
  Variant(const Variant& o);
  Variant(Variant&& o) noexcept;
  Variant& operator=(const Variant& o);
  Variant& operator=(Variant&& o) noexcept;
  ~Variant();

  Variant(bool v) : FType(varBoolean) { FInt = v ? 1 : 0; }
  Variant(int16_t v) : FType(varSmallint) { FInt = v; }
  Variant(int32_t v) : FType(varInteger) { FInt = v; }
  Variant(uint8_t v) : FType(varByte) { FInt = v; }
  Variant(uint16_t v) : FType(varWord) { FInt = v; }
  Variant(uint32_t v) : FType(varLongWord) { FInt = v; }
  Variant(int64_t v) : FType(varInt64) { FInt = v; }
  Variant(uint64_t v) : FType(varUInt64) { FInt = static_cast<int64_t>(v); }
  Variant(double v) : FType(varDouble) { FFloat = v; }
  Variant(Currency v) : FType(varCurrency) { FInt = v.Scaled; }
  Variant(const UnicodeString& v) : FType(varUString), FStr(v) {}
  Variant(UnicodeString&& v) : FType(varUString), FStr(std::move(v)) {}
  Variant(const char16_t* v) : FType(varUString), FStr(v ? v : u"") {}
  Variant(const IRef<IInterface>& v) : FType(varUnknown), FIntf(v) {}

  static Variant Null();
  static Variant FromDate(TDateTime v);
  static Variant FromCurrencyScaled(int64_t v) { return Variant(Currency{v}); }
  // A text held under the 8-bit string type code.
  static Variant FromAnsiText(const UnicodeString& v);
  static Variant FromOleStr(const UnicodeString& v);

  TVarType VarType() const { return FType; }
  TVarData VarData() const;
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }
  bool IsNumeric() const;  // integer, float or currency types (not date)
  bool IsString() const;   // varString, varUString, varOleStr, varStrArg
  // A value of a registered custom kind.
  bool IsCustom() const { return FType >= varFirstCustom && FType <= varLastCustom; }
  void Clear();

  // Conversions; a value that does not convert raises EVariantError
  // "Could not convert variant of type (X) into type (Y)". Null raises too
  // (the platform's behaviour), Empty converts to 0, false or "".
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDate() const;
  bool AsBoolean() const;
  UnicodeString AsString() const;  // Null raises
  IRef<IInterface> AsInterface() const;

  // A copy of this value converted to another simple type (VarAsType).
  Variant AsType(TVarType t) const;

  // Arrays (one dimension; element access by index within the bounds).
  int ArrayLowBound() const;
  int ArrayHighBound() const;
  TVarType ArrayElementType() const;
  Variant GetElement(int index) const;
  void SetElement(int index, const Variant& v);
  // Changes the high bound keeping the low bound, element type and the
  // elements that stay within the bounds.
  void ArrayRedim(int highBound);
  // Byte storage of a varByte array (nullptr for anything else).
  TBytes* ByteArray();
  const TBytes* ByteArray() const;

  // Platform equality: numbers by value, texts exactly, Empty and Null only
  // to themselves; values that cannot be compared are unequal.
  bool operator==(const Variant& o) const;
  bool operator!=(const Variant& o) const;

 private:
  struct ArrayData;
  friend class TCustomVariantType;
  void CopyFrom(const Variant& o);
  void ClearCustom() noexcept;
  Variant CustomCast(TVarType to) const;
  static bool CustomCompare(const Variant& l, const Variant& r, TVarOp op);
  [[noreturn]] void CastError(TVarType to) const;

  TVarType FType = varEmpty;
  union {
    int64_t FInt = 0;
    double FFloat;
  };
  UnicodeString FStr;
  IRef<IInterface> FIntf;
  ArrayData* FArray = nullptr;  // owned; kept opaque so the header stays light
  void* FCustom = nullptr;      // custom kinds: the second word (the first is FInt)

  friend Variant VarArrayCreate(int low, int high, TVarType elementType);
};

// One-dimensional array of the element type (varVariant for mixed values,
// varByte for byte arrays), every element Empty or zero.
Variant VarArrayCreate(int low, int high, TVarType elementType);
Variant VarArrayOf(std::initializer_list<Variant> items);
// Byte array with bounds 0..n-1.
Variant VarArrayFromBytes(const TBytes& bytes);
inline bool VarIsArray(const Variant& v) { return v.IsArray(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline TVarType VarType(const Variant& v) { return v.VarType(); }
inline int VarArrayLowBound(const Variant& v, int) { return v.ArrayLowBound(); }
inline int VarArrayHighBound(const Variant& v, int) { return v.ArrayHighBound(); }
// Text of a variant; Null gives the empty text.
UnicodeString VarToStr(const Variant& v);
// Name of a type code as the platform's messages show it ("Integer").
UnicodeString VarTypeAsText(TVarType t);

// Texts of simple values as the variant conversions write them (the
// process's format settings: decimal comma, d.m.yyyy h:nn:ss).
UnicodeString VarFloatToText(double v);
UnicodeString VarCurrencyToText(Currency v);
UnicodeString VarDateToText(TDateTime v);

// A custom kind of variant value: registered once (its constructor takes
// the next free code, its destruction gives it back) and asked by every
// value of its code how to copy, clear, convert and compare it. A value of
// the kind holds two words (SetData), which only the kind understands;
// moving a value moves them as they are.
class TCustomVariantType : public TObject {
 public:
  TCustomVariantType();
  ~TCustomVariantType() override;
  TCustomVariantType(const TCustomVariantType&) = delete;
  TCustomVariantType& operator=(const TCustomVariantType&) = delete;
  TVarType VarType() const { return FVarType; }

  // Dest is empty; the kind fills it from Source (SetData).
  virtual void Copy(Variant& Dest, const Variant& Source) = 0;
  // Must leave V empty (SimplisticClear).
  virtual void Clear(Variant& V) = 0;
  // Default: the platform's cast error.
  virtual void CastTo(Variant& Dest, const Variant& Source, TVarType AVarType);
  // Default: the invalid-operation error.
  virtual bool CompareOp(const Variant& Left, const Variant& Right, TVarOp Operator);
  // Whether the kind compares with a partner of V's type (converted first
  // to RequiredVarType); the default declines.
  virtual bool LeftPromotion(const Variant& V, TVarOp Operator, TVarType& RequiredVarType);
  virtual bool RightPromotion(const Variant& V, TVarOp Operator, TVarType& RequiredVarType);

 protected:
  void SetData(Variant& V, int64_t AData1, void* AData2) const;
  static int64_t Data1(const Variant& V) { return V.FInt; }
  static void* Data2(const Variant& V) { return V.FCustom; }
  // Empties V without asking its kind.
  static void SimplisticClear(Variant& V);
  [[noreturn]] static void RaiseCastError(const Variant& V, TVarType AVarType) { V.CastError(AVarType); }
  [[noreturn]] static void RaiseInvalidOp();

 private:
  TVarType FVarType;
};
