// Field information of derived quantity fields (the decimal places number
// edits and grid editors show) kept on a business object through its
// extension list, and the indivisible-quantity arithmetic of document rows.
#pragma once

#include <map>
#include <vector>

#include "uBOExtensions.h"
#include "iZRLFloats.h"

struct IZvFieldInfo : public virtual IInterface {
  static constexpr TGUID IID{0x3D002346, 0xB077, 0x4BB1, {0xBB, 0x41, 0x63, 0xC7, 0xFF, 0xC9, 0x12, 0x69}};
  virtual int32_t GetCode() = 0;
  virtual UnicodeString GetName() = 0;
  virtual UnicodeString GetDisplayLabel() = 0;
  virtual int32_t GetSize() = 0;
  virtual int32_t GetPrecision() = 0;
  virtual int32_t GetDisplayPrecision() = 0;
  virtual UnicodeString GetDisplayFormat() = 0;
  virtual bool Validate() = 0;
};

struct IZvUnitQuantityFieldInfo : public virtual IZvFieldInfo {
  static constexpr TGUID IID{0x37285565, 0x0477, 0x4499, {0xAA, 0xD2, 0xFF, 0x47, 0xDC, 0x65, 0x0B, 0x63}};
  virtual bool TestForIndivisibleQuantity(double AIndivisibleQuantity) = 0;
};

struct IZvFieldInfoExtension : public virtual IInterface {
  static constexpr TGUID IID{0x05697D2C, 0xFC0F, 0x4816, {0xA9, 0x1F, 0x27, 0x81, 0x93, 0xDD, 0x3D, 0xD1}};
  // A name registered twice fails an assertion.
  virtual void AddField(const IRef<IZvFieldInfo>& AField) = 0;
  virtual IRef<IZvFieldInfo> FindField(const UnicodeString& AName) = 0;
  virtual IRef<IZvFieldInfo> GetField(const UnicodeString& AName) = 0;
};

// The field informations of one object, in the order added.
class TZvFieldInfoExtension : public TInterfacedObject,
                              public virtual IZvBOValidationExtension,
                              public virtual IZvFieldInfoExtension {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOValidationExtension, IZvFieldInfoExtension>(this, iid, obj);
  }
  // IZvBOValidationExtension
  bool Validate() override { return true; }
  // The first field information of the code that objects decides.
  bool FieldValidate(int32_t ACode) override;
  // IZvFieldInfoExtension
  void AddField(const IRef<IZvFieldInfo>& AField) override;
  IRef<IZvFieldInfo> FindField(const UnicodeString& AName) override;
  IRef<IZvFieldInfo> GetField(const UnicodeString& AName) override;

 private:
  std::vector<IRef<IZvFieldInfo>> fFields;
  std::map<UnicodeString, size_t> fNames;  // upper-case name -> index
};

// A quantity in units (quantity divided by the row's unit rate): its
// decimal places are those of the quantity less those of the unit rate.
class TZvUnitQuantityFieldInfo : public TInterfacedObject, public virtual IZvUnitQuantityFieldInfo {
 public:
  // AName, AQuantityField: fields of the object's structure (assertion).
  TZvUnitQuantityFieldInfo(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                           const UnicodeString& AUnitRateField, const UnicodeString& AQuantityField);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvFieldInfo, IZvUnitQuantityFieldInfo>(this, iid, obj);
  }
  int32_t GetCode() override { return fCode; }
  UnicodeString GetName() override { return fName; }
  // The field's caption, read once.
  UnicodeString GetDisplayLabel() override;
  int32_t GetSize() override { return fSize; }
  // Changes with the row's unit rate.
  int32_t GetPrecision() override;
  int32_t GetDisplayPrecision() override { return fPrecision; }
  UnicodeString GetDisplayFormat() override;
  bool Validate() override { return true; }
  // The object's quantity and unit rate against the indivisible quantity.
  bool TestForIndivisibleQuantity(double AIndivisibleQuantity) override;

 protected:
  TObject* fObj;  // the business object, held without a count
  int32_t fCode = 0;
  UnicodeString fName;
  UnicodeString fDisplayLabel;
  int32_t fSize = 0;
  int32_t fPrecision = 0;
  UnicodeString fUnitRateField;
  UnicodeString fQuantityField;
  int32_t fQuantityPrecision = 0;
};

// A field that is its own quantity, kept to six decimal places.
class TZvUnitQuantityWithoutQuantityFieldInfo : public TZvUnitQuantityFieldInfo {
 public:
  TZvUnitQuantityWithoutQuantityFieldInfo(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                                          const UnicodeString& AUnitRateField);
};

// Quantities that must be whole multiples of a store card's indivisible
// quantity for the row's unit (indivisible quantity times unit rate),
// computed in millionths on 64-bit integers. An indivisible quantity or a
// unit rate that is zero at three places, or whose product is below half a
// millionth, sets no constraint.
class CFxIndivisibleQuantity {
 public:
  CFxIndivisibleQuantity() = delete;
  static bool TestForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity, double AUnitRate);
  // The nearest multiple by the rounding type; exact multiples and
  // negative quantities come back unchanged; ctArithmeticSK fails an
  // assertion.
  static double RoundForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity, double AUnitRate,
                                            TZvRoundTypes AType);
};

// What document rows of business classes offer the quantity and price
// checks; only the operations the checks call are declared.

// Whether the row's indivisible quantities are checked (instead of the
// company parameter).
struct IZvIndivisibleQuantityRowSwitch : public virtual IInterface {
  static constexpr TGUID IID{0xD71D4CC8, 0xBC1D, 0x459C, {0xB0, 0x6E, 0x7C, 0xF7, 0xD2, 0xE0, 0xC8, 0x0A}};
  virtual bool GetCheckIndivisibleQuantity() = 0;
};

// A store card: the indivisible quantity of one of its units.
struct IZvStoreCardIndivisibleQuantity : public virtual IInterface {
  static constexpr TGUID IID{0x275BF642, 0x297F, 0x11D3, {0x90, 0x52, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}};
  virtual double GetIndivisibleQuantity(const UnicodeString& AQUnit) = 0;
};

// A row whose total price the class computes itself; it then offers the
// total to compare with.
struct IZvOwnTotalPrice : public virtual IInterface {
  static constexpr TGUID IID{0x3CACBCF2, 0x56BD, 0x4F5F, {0xB8, 0x6E, 0x82, 0x3C, 0xAB, 0xFA, 0xB8, 0xBA}};
};
struct IZvOwnTotalPriceValue : public virtual IInterface {
  static constexpr TGUID IID{0x65D2126D, 0x9AE1, 0x4117, {0x96, 0x34, 0xAC, 0x52, 0xA2, 0x96, 0x86, 0x99}};
  virtual double GetOwnTotalPrice() = 0;
};

// A row whose header is itself a row: the price precision is its header's.
struct IZvNestedDataRow : public virtual IInterface {
  static constexpr TGUID IID{0xB32A8579, 0x5497, 0x4E87, {0xAB, 0x00, 0xF2, 0x4A, 0x74, 0x2D, 0xCE, 0x8B}};
};

// The company parameter that switches the indivisible-quantity check off
// (on while it is 0).
inline constexpr TGUID ZvIndivisibleQuantityCheckOffParameter{
    0x687E45B7, 0xF12A, 0x43A5, {0x82, 0x6D, 0x9D, 0x70, 0x14, 0xC9, 0x1B, 0x25}};

inline constexpr const char16_t* SZvIndivisibleQuantityError =
    u"Zadané množství musí respektovat nedělitelné množství %0:s pro jednotku %1:s na skladové kartě %2:s.";
inline constexpr const char16_t* SZvTotalPriceError =
    u"Nesouhlasí celková cena %0:s vůči jednotkové ceně %1:s a množství %2:s %3:s";

// A row's quantity must be a whole multiple of its store card's indivisible
// quantity for the row's unit; only rows of type 3 are checked.
class TZvIndivisibleQuantityValidationExtension : public TInterfacedObject, public virtual IZvBOValidationExtension {
 public:
  TZvIndivisibleQuantityValidationExtension(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AQuantityField,
                                            const UnicodeString& AStoreCardField, const UnicodeString& AQUnitField,
                                            const UnicodeString& AUnitRateField, const UnicodeString& ARowTypeField,
                                            const UnicodeString& AValidationMessage);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOValidationExtension>(this, iid, obj);
  }
  bool Validate() override { return true; }
  // A failing quantity gets the validation error of its field.
  bool FieldValidate(int32_t ACode) override;

 private:
  bool CheckIsOn();
  // The store card's quantity for the row's unit, looked up again only when
  // store card, unit or rate change; no store card sets no constraint.
  double IndivisibleQuantity();
  TObject* fObj;  // the business object, held without a count
  UnicodeString fQuantityField;
  int32_t fFldQuantity = 0;
  UnicodeString fStoreCardField, fQUnitField, fUnitRateField, fRowTypeField;
  int32_t fFldRowType = 0;
  UnicodeString fStoreCard_ID = u"0000000000";
  UnicodeString fQUnit;
  double fUnitRate = 0;
  double fIndivisibleQuantity = 0;
  UnicodeString fValidationMessage;
};

// A row's total price must be its unit price times its quantity in units
// (quantity divided by unit rate), rounded like the header's prices.
class TZvTotalPriceValidationExtension : public TInterfacedObject, public virtual IZvBOValidationExtension {
 public:
  // The row must have the fields "TotalPrice", "UnitPrice", "Quantity",
  // "UnitRate" and "QUnit" (assertion).
  explicit TZvTotalPriceValidationExtension(const IRef<IZvBusinessObject>& AObj);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvBOValidationExtension>(this, iid, obj);
  }
  bool Validate() override { return true; }
  bool FieldValidate(int32_t ACode) override;

 private:
  bool CheckNeeded();
  double Value(int32_t ACode);
  // The header's price precision, -1 when its class has none.
  int32_t HeaderPricePrecision();
  TObject* fObj;  // the business object, held without a count
  int32_t fFldTotalPrice = 0, fFldUnitPrice = 0, fFldQuantity = 0, fFldUnitRate = 0;
  bool fLoadedHeaderFieldCodePricePrecision = false;
  int32_t fFldHeaderPricePrecision = -1;
  int32_t fFldTotalPricePrecision = 0, fFldUnitPricePrecision = 0, fFldQuantityPrecision = 0,
          fFldUnitRatePrecision = 0;
};

// The ready-made extensions of business objects.
class CFxBOExt {
 public:
  CFxBOExt() = delete;
  // Factories of the system fields "CreatedAt$DATE", "CorrectedAt$DATE",
  // "CreatedBy_ID", "CorrectedBy_ID" and "Hash" under the caller's field
  // code.
  static IRef<IZvBOFactoryExtension> CreatedAt(int32_t AFieldCode);
  static IRef<IZvBOFactoryExtension> CorrectedAt(int32_t AFieldCode);
  static IRef<IZvBOFactoryExtension> CreatedBy(int32_t AFieldCode);
  static IRef<IZvBOFactoryExtension> CorrectedBy(int32_t AFieldCode);
  static IRef<IZvBOFactoryExtension> HashSHA1(int32_t AFieldCode);
  // Creates and registers the object's assign extension on first use.
  static void AddAssignFunc(const IRef<IZvBusinessObject>& AObj, const IRef<IZvBOAssignFunc>& AAssignFunc);
  // Field informations of quantities in units.
  static IRef<IZvFieldInfo> UnitQuantityField(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                                              const UnicodeString& AUnitRateField,
                                              const UnicodeString& AQuantityField);
  static IRef<IZvFieldInfo> UnitQuantityWithOutQuantityField(const IRef<IZvBusinessObject>& AObj,
                                                             const UnicodeString& AName,
                                                             const UnicodeString& AUnitRateField);
  // New validation extensions of the object; the caller registers them. A
  // blank message is the default text.
  static IRef<IZvBOValidationExtension> IndivisibleQuantityValidation(
      const IRef<IZvBusinessObject>& AObj, const UnicodeString& AQuantityField, const UnicodeString& AStoreCardField,
      const UnicodeString& AQUnitField, const UnicodeString& AUnitRateField, const UnicodeString& ARowTypeField,
      const UnicodeString& AValidationMessage);
  static IRef<IZvBOValidationExtension> TotalPriceValidation(const IRef<IZvBusinessObject>& AObj);
  // Creates and registers the object's field-info extension on first use.
  static void AddFieldInfo(const IRef<IZvBusinessObject>& AObject, const IRef<IZvFieldInfo>& AField);
  // Nil when the object has none of that name.
  static IRef<IZvFieldInfo> FindFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName);
  // An unknown name fails an assertion.
  static IRef<IZvFieldInfo> GetFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName);
};
