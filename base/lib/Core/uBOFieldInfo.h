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
  // Creates and registers the object's field-info extension on first use.
  static void AddFieldInfo(const IRef<IZvBusinessObject>& AObject, const IRef<IZvFieldInfo>& AField);
  // Nil when the object has none of that name.
  static IRef<IZvFieldInfo> FindFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName);
  // An unknown name fails an assertion.
  static IRef<IZvFieldInfo> GetFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName);
};
