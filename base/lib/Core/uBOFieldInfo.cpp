/*
 * Describes how quantity fields of a business object are shown, and tests or rounds quantities to
 * whole multiples of an indivisible amount. The field informations sit in an extension of the
 * object, as a list searched by code and an index searched by name. One for a unit quantity reads
 * its sizes from the structure at construction but takes the unit rate from the object at each
 * call, so its precision follows the row. The multiple arithmetic keeps no state.
 */
#include "uBOFieldInfo.h"

#include <cmath>

#include "iZRLStrings.h"

// ---------------------------------------------------------------------------
// TZvFieldInfoExtension

bool TZvFieldInfoExtension::FieldValidate(int32_t ACode) {
  // A code without an entry passes. AddField keeps names unique but not codes, so an entry that
  // passes doesn't end the scan.
  for (const IRef<IZvFieldInfo>& f : fFields)
    if (f->GetCode() == ACode && !f->Validate()) return false;
  return true;
}

void TZvFieldInfoExtension::AddField(const IRef<IZvFieldInfo>& AField) {
  ZRL_ASSERT(AField);
  UnicodeString name = AField->GetName();
  ZRL_ASSERT_MSG(!FindField(name), Format(u"Field info \"%s\" already registered", {name}));
  fFields.push_back(AField);
  // The index holds positions (the first entry gets 0), so it stays right only while fFields is
  // appended to and never reordered.
  fNames[AnsiUpperCase(name)] = fFields.size() - 1;
}

IRef<IZvFieldInfo> TZvFieldInfoExtension::FindField(const UnicodeString& AName) {
  // Upper-casing here and in AddField makes names match regardless of case.
  auto it = fNames.find(AnsiUpperCase(AName));
  return it == fNames.end() ? nullptr : fFields[it->second];
}

IRef<IZvFieldInfo> TZvFieldInfoExtension::GetField(const UnicodeString& AName) {
  IRef<IZvFieldInfo> f = FindField(AName);
  ZRL_ASSERT(f);
  return f;
}

// ---------------------------------------------------------------------------
// Quantity in units

namespace {
template <class I>
I* ObjectAs(TObject* AObj) {
  I* p = dynamic_cast<I*>(AObj);
  // Throwing here lets callers use the result without a null check.
  if (!p) throw EIntfCastError(u"Interface not supported");
  return p;
}

PZvBusinessFieldDescRecord FieldDesc(TObject* AObj, const UnicodeString& AName) {
  PZvBusinessFieldDescRecord d = ObjectAs<IZvBusinessData>(AObj)->GetFieldDesc(AName);
  ZRL_ASSERT(d);
  return d;
}
}  // namespace

TZvUnitQuantityFieldInfo::TZvUnitQuantityFieldInfo(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                                                   const UnicodeString& AUnitRateField,
                                                   const UnicodeString& AQuantityField)
    : fObj(dynamic_cast<TObject*>(AObj.get())), fName(AName), fUnitRateField(AUnitRateField),
      fQuantityField(AQuantityField) {
  // Null for an empty reference and also for an object that doesn't derive from TObject.
  ZRL_ASSERT(fObj);
  PZvBusinessFieldDescRecord d = FieldDesc(fObj, AName);
  fCode = d->Code;
  fSize = d->Size;
  fPrecision = d->Precision;
  fQuantityPrecision = FieldDesc(fObj, AQuantityField)->Precision;
}

TZvUnitQuantityWithoutQuantityFieldInfo::TZvUnitQuantityWithoutQuantityFieldInfo(
    const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName, const UnicodeString& AUnitRateField)
    : TZvUnitQuantityFieldInfo(AObj, AName, AUnitRateField, AName) {
  // AName was also passed as the quantity field, so the indivisible test reads the field's own
  // value. The base constructor has stored that field's declared precision, which this line must
  // replace afterwards.
  fQuantityPrecision = 6;
}

UnicodeString TZvUnitQuantityFieldInfo::GetDisplayLabel() {
  if (fDisplayLabel.empty()) fDisplayLabel = FieldDesc(fObj, fName)->fDisplayLabel;
  return fDisplayLabel;
}

int32_t TZvUnitQuantityFieldInfo::GetPrecision() {
  double rate = ObjectAs<IZvBusinessObject>(fObj)->GetFieldValueAsFloat(fUnitRateField);
  // With a quantity of 6 places, a unit rate of 12.5 has one place and leaves 5, while a rate of
  // 12 leaves 6.
  return fQuantityPrecision - ZRLFloat::DecimalPlacesCount(rate);
}

UnicodeString TZvUnitQuantityFieldInfo::GetDisplayFormat() {
  // Built from the two stored precisions, so unlike GetPrecision the format doesn't change with
  // the unit rate.
  return ZvCreateDisplayFormatEx(GetSize(), fQuantityPrecision, fPrecision, true);
}

bool TZvUnitQuantityFieldInfo::TestForIndivisibleQuantity(double AIndivisibleQuantity) {
  IZvBusinessObject* obj = ObjectAs<IZvBusinessObject>(fObj);
  return CFxIndivisibleQuantity::TestForIndivisibleQuantity(obj->GetFieldValueAsFloat(fQuantityField),
                                                            AIndivisibleQuantity,
                                                            obj->GetFieldValueAsFloat(fUnitRateField));
}

// ---------------------------------------------------------------------------
// CFxIndivisibleQuantity

namespace {
constexpr double kScale = 1e6;

int64_t Millionths(double AValue) {
  // Rounded before the cast because a product can land just under the whole number, and truncation
  // alone would then lose a millionth. Values must stay below about 9.2e12 to fit 64 bits after
  // scaling.
  return static_cast<int64_t>(std::trunc(ZRLFloat::RoundArithmetic(AValue * kScale, 0)));
}
}  // namespace

bool CFxIndivisibleQuantity::TestForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity,
                                                        double AUnitRate) {
  if (ZRLFloat::IsZero3(AIndivisibleQuantity) || ZRLFloat::IsZero3(AUnitRate)) return true;
  int64_t q = Millionths(AQuantity);
  int64_t d = Millionths(AIndivisibleQuantity * AUnitRate);
  if (d == 0) return true;  // below half a millionth: no constraint
  // An indivisible quantity of 0.5 at rate 12 gives d = 6,000,000: quantity 18 leaves 0 and
  // passes, 20 leaves 2,000,000 and fails. A negative multiple also leaves 0.
  return q % d == 0;
}

double CFxIndivisibleQuantity::RoundForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity,
                                                           double AUnitRate, TZvRoundTypes AType) {
  // Returned as given, without even the final rounding to six places.
  if (AType == ctNone) return AQuantity;
  if (ZRLFloat::IsZero3(AIndivisibleQuantity) || ZRLFloat::IsZero3(AUnitRate)) return AQuantity;
  int64_t q = static_cast<int64_t>(
      std::trunc(ZRLFloat::RoundDown(ZRLFloat::RoundArithmetic(AQuantity * kScale, 0), 0)));
  int64_t d = static_cast<int64_t>(std::trunc(
      ZRLFloat::RoundDown(ZRLFloat::RoundArithmetic(AIndivisibleQuantity * AUnitRate, 6) * kScale, 0)));
  if (d == 0) return AQuantity;
  // The remainder takes the sign of q: -20,000,000 by 6,000,000 gives -2,000,000.
  int64_t r = q % d;
  if (r <= 0) return AQuantity;  // exact multiples and negative quantities
  bool up = false;
  switch (AType) {
    case ctArithmetic:
      // Half goes up. The division is done on doubles so that an odd d keeps its half: with d = 5,
      // 2 goes down and 3 goes up.
      up = ZRLFloat::GreaterOrEqual(static_cast<double>(r), static_cast<double>(d) / 2, 1);
      break;
    case ctUp:
      up = true;
      break;
    case ctDown:
      up = false;
      break;
    default:
      ZRL_ASSERT(false);
  }
  // For quantity 20 with d = 6,000,000, r is 2,000,000: up adds 4 and gives 24, down takes off 2
  // and gives 18.
  double result = up ? AQuantity + static_cast<double>(d - r) / kScale : AQuantity - static_cast<double>(r) / kScale;
  return ZRLFloat::RoundArithmetic(result, 6);
}

// ---------------------------------------------------------------------------
// CFxBOExt

IRef<IZvFieldInfo> CFxBOExt::UnitQuantityField(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                                               const UnicodeString& AUnitRateField,
                                               const UnicodeString& AQuantityField) {
  return IRef<IZvFieldInfo>(MakeObj<TZvUnitQuantityFieldInfo>(AObj, AName, AUnitRateField, AQuantityField));
}

IRef<IZvFieldInfo> CFxBOExt::UnitQuantityWithOutQuantityField(const IRef<IZvBusinessObject>& AObj,
                                                              const UnicodeString& AName,
                                                              const UnicodeString& AUnitRateField) {
  return IRef<IZvFieldInfo>(MakeObj<TZvUnitQuantityWithoutQuantityFieldInfo>(AObj, AName, AUnitRateField));
}

void CFxBOExt::AddFieldInfo(const IRef<IZvBusinessObject>& AObject, const IRef<IZvFieldInfo>& AField) {
  ZRL_ASSERT(AObject);
  ZvObtainExtension<IZvFieldInfoExtension, TZvFieldInfoExtension>(AObject)->AddField(AField);
}

IRef<IZvFieldInfo> CFxBOExt::FindFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName) {
  IRef<IZvFieldInfoExtension> ext = ZvBusinessObjectSupports<IZvFieldInfoExtension>(AObject);
  // Unlike AddFieldInfo, a lookup doesn't create the extension.
  return ext ? ext->FindField(AFieldName) : nullptr;
}

IRef<IZvFieldInfo> CFxBOExt::GetFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName) {
  IRef<IZvFieldInfo> f = FindFieldInfo(AObject, AFieldName);
  ZRL_ASSERT_MSG(f, Format(u"Field info \"%s\" not found", {AFieldName}));
  return f;
}
