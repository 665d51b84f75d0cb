/*
 * Describes quantity fields to their business objects and checks quantities and total prices when
 * a field is validated. Field infos are collected in one extension per object, which CFxBOExt
 * obtains or creates when an info is added and merely looks up when one is read. Two further
 * validation extensions work on the row itself: one tests quantities against an indivisible step,
 * the other recomputes the total price. Infos and validators hold their object as a plain pointer
 * without a count, so they must not be used after the object is gone. Validators return true for
 * fields that are not theirs and add an error message to the object before returning false.
 */
#include "uBOFieldInfo.h"

#include <cmath>

#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uMixFunc.h"

// ---------------------------------------------------------------------------
// TZvFieldInfoExtension

bool TZvFieldInfoExtension::FieldValidate(int32_t ACode) {
  // Names are unique but codes need not be, so the search goes on past a matching info that
  // validates. A code with no info at all is valid.
  for (const IRef<IZvFieldInfo>& f : fFields)
    if (f->GetCode() == ACode && !f->Validate()) return false;
  return true;
}

// Names are compared in upper case, so "Qty" and "QTY" count as duplicates. The map stores
// positions in fFields, so removing or reordering entries there would make names point to the
// wrong info.
void TZvFieldInfoExtension::AddField(const IRef<IZvFieldInfo>& AField) {
  ZRL_ASSERT(AField);
  UnicodeString name = AField->GetName();
  ZRL_ASSERT_MSG(!FindField(name), Format(u"Field info \"%s\" already registered", {name}));
  fFields.push_back(AField);
  fNames[AnsiUpperCase(name)] = fFields.size() - 1;
}

// An unknown name gives null; GetField is the variant that asserts instead.
IRef<IZvFieldInfo> TZvFieldInfoExtension::FindField(const UnicodeString& AName) {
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
// A null AObj also ends in the exception, since the cast of a null pointer yields null. The result
// carries no count and is good only while the object lives.
template <class I>
I* ObjectAs(TObject* AObj) {
  I* p = dynamic_cast<I*>(AObj);
  if (!p) throw EIntfCastError(u"Interface not supported");
  return p;
}

PZvBusinessFieldDescRecord FieldDesc(TObject* AObj, const UnicodeString& AName) {
  PZvBusinessFieldDescRecord d = ObjectAs<IZvBusinessData>(AObj)->GetFieldDesc(AName);
  ZRL_ASSERT(d);
  return d;
}
}  // namespace

// Code, size and both precisions are copied here once, so later changes to the field descriptions
// are not seen. Both named fields must exist, or FieldDesc asserts.
TZvUnitQuantityFieldInfo::TZvUnitQuantityFieldInfo(const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName,
                                                   const UnicodeString& AUnitRateField,
                                                   const UnicodeString& AQuantityField)
    : fObj(dynamic_cast<TObject*>(AObj.get())), fName(AName), fUnitRateField(AUnitRateField),
      fQuantityField(AQuantityField) {
  ZRL_ASSERT(fObj);
  PZvBusinessFieldDescRecord d = FieldDesc(fObj, AName);
  fCode = d->Code;
  fSize = d->Size;
  fPrecision = d->Precision;
  fQuantityPrecision = FieldDesc(fObj, AQuantityField)->Precision;
}

// The field stands in as its own quantity field, so the base constructor finds a description and
// the divisibility test reads this same field. The precision taken from it is then replaced by a
// fixed 6.
TZvUnitQuantityWithoutQuantityFieldInfo::TZvUnitQuantityWithoutQuantityFieldInfo(
    const IRef<IZvBusinessObject>& AObj, const UnicodeString& AName, const UnicodeString& AUnitRateField)
    : TZvUnitQuantityFieldInfo(AObj, AName, AUnitRateField, AName) {
  fQuantityPrecision = 6;
}

// The label is fetched on first use and kept; while it is empty, each call looks it up again.
UnicodeString TZvUnitQuantityFieldInfo::GetDisplayLabel() {
  if (fDisplayLabel.empty()) fDisplayLabel = FieldDesc(fObj, fName)->fDisplayLabel;
  return fDisplayLabel;
}

// Decimals used by the unit rate are taken off those of the quantity: with a quantity precision of
// 6 and a rate counted as 3 places, 3 remain. The result follows the current rate of the row and
// is not clamped at zero.
int32_t TZvUnitQuantityFieldInfo::GetPrecision() {
  double rate = ObjectAs<IZvBusinessObject>(fObj)->GetFieldValueAsFloat(fUnitRateField);
  return fQuantityPrecision - ZRLFloat::DecimalPlacesCount(rate);
}

// Uses the precisions stored at construction, not GetPrecision, so the format does not change with
// the row's unit rate.
UnicodeString TZvUnitQuantityFieldInfo::GetDisplayFormat() {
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

// Rounding comes before the cast because the cast cuts off: a product of 289999.9999999 would
// otherwise become 289999 instead of 290000.
int64_t Millionths(double AValue) {
  return static_cast<int64_t>(std::trunc(ZRLFloat::RoundArithmetic(AValue * kScale, 0)));
}
}  // namespace

// The step is the indivisible quantity times the unit rate. With 2.5 and a rate of 1, a quantity
// of 7.5 gives 7500000 % 2500000 = 0 and passes, while 7 leaves 2000000 and fails. A zero step or
// rate means no constraint.
bool CFxIndivisibleQuantity::TestForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity,
                                                        double AUnitRate) {
  if (ZRLFloat::IsZero3(AIndivisibleQuantity) || ZRLFloat::IsZero3(AUnitRate)) return true;
  int64_t q = Millionths(AQuantity);
  int64_t d = Millionths(AIndivisibleQuantity * AUnitRate);
  // Two nonzero factors can still have a product that rounds to 0, and a remainder by zero is
  // undefined.
  if (d == 0) return true;  // below half a millionth: no constraint
  return q % d == 0;
}

// Moves a quantity to a multiple of the step. For 7 with a step of 2.5 the remainder is 2000000:
// ctDown gives 7 - 2 = 5, ctUp gives 7 + 0.5 = 7.5, and ctArithmetic also goes up, as 2000000 is
// at least half of 2500000.
double CFxIndivisibleQuantity::RoundForIndivisibleQuantity(double AQuantity, double AIndivisibleQuantity,
                                                           double AUnitRate, TZvRoundTypes AType) {
  if (AType == ctNone) return AQuantity;
  if (ZRLFloat::IsZero3(AIndivisibleQuantity) || ZRLFloat::IsZero3(AUnitRate)) return AQuantity;
  int64_t q = static_cast<int64_t>(
      std::trunc(ZRLFloat::RoundDown(ZRLFloat::RoundArithmetic(AQuantity * kScale, 0), 0)));
  int64_t d = static_cast<int64_t>(std::trunc(
      ZRLFloat::RoundDown(ZRLFloat::RoundArithmetic(AIndivisibleQuantity * AUnitRate, 6) * kScale, 0)));
  if (d == 0) return AQuantity;
  // The remainder takes the sign of the quantity: -7 with a step of 2.5 gives -2000000, so the
  // quantity is returned as it came.
  int64_t r = q % d;
  if (r <= 0) return AQuantity;  // exact multiples and negative quantities
  bool up = false;
  switch (AType) {
    case ctArithmetic:
      // An exact half goes up. The step is halved as a double so that an odd one keeps its half:
      // for 5 the limit is 2.5, not 2.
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
  // The correction is applied to the quantity as passed in, so digits beyond the sixth decimal
  // survive until the final rounding removes them.
  double result = up ? AQuantity + static_cast<double>(d - r) / kScale : AQuantity - static_cast<double>(r) / kScale;
  return ZRLFloat::RoundArithmetic(result, 6);
}

// ---------------------------------------------------------------------------
// Quantity and price checks

namespace {
// Unlike ObjectAs, this returns a counted reference, so the result may outlive the argument.
template <class I, class T>
IRef<I> CheckedRef(const IRef<T>& AObj) {
  IRef<I> r = Supports<I>(AObj);
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}

TObject* Instance(const IRef<IZvBusinessObject>& AObj) {
  TObject* o = dynamic_cast<TObject*>(AObj.get());
  ZRL_ASSERT(o);
  return o;
}

// The session's company cache, which the object space answers by identity.
IRef<IZvCompanyCache> SpaceCompanyCache(const IRef<IZvObjectSpace>& ASpace) {
  IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(IRef<IInterface>(ASpace));
  if (!cc) cc = Supports<IZvCompanyCache>(ASpace);
  if (!cc) throw EIntfCastError(u"Interface not supported");
  return cc;
}
}  // namespace

// A blank message selects the standard text. Only the quantity and row type codes are resolved
// here; the other fields are read by name at each check. A row type code of 0 is accepted and
// turns the row type test off.
TZvIndivisibleQuantityValidationExtension::TZvIndivisibleQuantityValidationExtension(
    const IRef<IZvBusinessObject>& AObj, const UnicodeString& AQuantityField, const UnicodeString& AStoreCardField,
    const UnicodeString& AQUnitField, const UnicodeString& AUnitRateField, const UnicodeString& ARowTypeField,
    const UnicodeString& AValidationMessage)
    : fObj(Instance(AObj)), fQuantityField(AQuantityField), fStoreCardField(AStoreCardField),
      fQUnitField(AQUnitField), fUnitRateField(AUnitRateField), fRowTypeField(ARowTypeField),
      fValidationMessage(ZRLString::IsBlank(AValidationMessage) ? UnicodeString(SZvIndivisibleQuantityError)
                                                          : AValidationMessage) {
  IZvBusinessData* data = ObjectAs<IZvBusinessData>(fObj);
  fFldQuantity = data->GetFieldCode(AQuantityField);
  fFldRowType = data->GetFieldCode(ARowTypeField);
}

// An object with its own row switch decides alone, and the company parameter is then not read.
// Otherwise the parameter switches the check off, so 0 means it is on.
bool TZvIndivisibleQuantityValidationExtension::CheckIsOn() {
  if (auto* rowSwitch = dynamic_cast<IZvIndivisibleQuantityRowSwitch*>(fObj))
    return rowSwitch->GetCheckIndivisibleQuantity();
  IRef<IZvObjectSpace> space = ObjectAs<IZvBusinessPersistence>(fObj)->GetObjectSpace();
  return SpaceCompanyCache(space)->GetParameterValue(ZvIndivisibleQuantityCheckOffParameter) == 0;
}

// Remembers the last lookup under card, unit and rate, so validating the same row again does not
// load the store card. All three must match for the stored value to be used.
double TZvIndivisibleQuantityValidationExtension::IndivisibleQuantity() {
  IZvBusinessObject* obj = ObjectAs<IZvBusinessObject>(fObj);
  UnicodeString card = obj->GetFieldValueAsString(fStoreCardField);
  UnicodeString unit = obj->GetFieldValueAsString(fQUnitField);
  double rate = obj->GetFieldValueAsFloat(fUnitRateField);
  if (card == fStoreCard_ID && unit == fQUnit && ZRLFloat::Equal(rate, fUnitRate, 3)) return fIndivisibleQuantity;
  IZvBusinessData* data = ObjectAs<IZvBusinessData>(fObj);
  IRef<IZvBusinessMoniker> ref = data->ResolveReference(data->GetFieldCode(fStoreCardField));
  ZRL_ASSERT(ref);
  // A row without a store card has no constraint; what was looked up for
  // another card must not stand for it.
  if (ref->GetIsNull()) return 0;
  fIndivisibleQuantity =
      CheckedRef<IZvStoreCardIndivisibleQuantity>(ref->GetBusinessObject())->GetIndivisibleQuantity(unit);
  // The key is written after the lookup has succeeded; if the lookup throws, the old key still
  // belongs to the old value.
  fStoreCard_ID = card;
  fQUnit = unit;
  fUnitRate = rate;
  return fIndivisibleQuantity;
}

bool TZvIndivisibleQuantityValidationExtension::FieldValidate(int32_t ACode) {
  if (ACode != fFldQuantity) return true;
  IZvBusinessObject* obj = ObjectAs<IZvBusinessObject>(fObj);
  // When there is a row type field, only rows of type 3 are checked.
  if (fFldRowType != 0 && obj->GetFieldValueAsInteger(fRowTypeField) != 3) return true;
  if (!CheckIsOn()) return true;
  double indivisible = IndivisibleQuantity();
  if (CFxIndivisibleQuantity::TestForIndivisibleQuantity(obj->GetFieldValueAsFloat(fQuantityField), indivisible,
                                                         obj->GetFieldValueAsFloat(fUnitRateField)))
    return true;
  IZvBusinessData* data = ObjectAs<IZvBusinessData>(fObj);
  IRef<IZvBusinessMoniker> card = data->ResolveReference(data->GetFieldCode(fStoreCardField));
  ZRL_ASSERT(card);
  // A null card yields an indivisible quantity of 0, which passes the test above, so a failed test
  // implies a card to name.
  ZRL_ASSERT(!card->GetIsNull());
  // A custom message receives its arguments in this order: indivisible quantity, unit, card name.
  ObjectAs<IZvBusinessObjectErrorMessages>(fObj)->AddValidateErrorFmt(
      ACode, fValidationMessage,
      {ZvFloatToStr(indivisible, 13, 2), obj->GetFieldValueAsString(fQUnitField), card->GetDisplayName()});
  return false;
}

namespace {
// The code and the precision of a field the row must have.
int32_t RequiredField(TObject* AObj, const UnicodeString& AName, int32_t* APrecision = nullptr) {
  IZvBusinessData* data = ObjectAs<IZvBusinessData>(AObj);
  int32_t code = data->GetFieldCode(AName);
  ZRL_ASSERT(code != 0);
  PZvBusinessFieldDescRecord desc = nullptr;
  // FindFieldDesc fills desc inside the assertion, so reading the precision below relies on the
  // macro evaluating its argument.
  ZRL_ASSERT(data->FindFieldDesc(code, desc) && desc);
  if (APrecision) *APrecision = desc->Precision;
  return code;
}

// The object whose header fields a row's prices follow: the header, or the
// header's own header for a nested row.
IRef<IZvBusinessObject> PriceHeader(const IRef<IZvBusinessMoniker>& AHeader) {
  IRef<IZvBusinessObject> header = AHeader->GetBusinessObject();
  // Goes up one level only: the header of a nested row is taken as it is, even if it were nested
  // too.
  if (Supports<IZvNestedDataRow>(header))
    return CheckedRef<IZvNotPositionedDataRow>(header)->GetHeader()->GetBusinessObject();
  return header;
}
}  // namespace

TZvTotalPriceValidationExtension::TZvTotalPriceValidationExtension(const IRef<IZvBusinessObject>& AObj)
    : fObj(Instance(AObj)) {
  fFldTotalPrice = RequiredField(fObj, u"TotalPrice", &fFldTotalPricePrecision);
  fFldUnitPrice = RequiredField(fObj, u"UnitPrice", &fFldUnitPricePrecision);
  fFldQuantity = RequiredField(fObj, u"Quantity", &fFldQuantityPrecision);
  fFldUnitRate = RequiredField(fObj, u"UnitRate", &fFldUnitRatePrecision);
  // Only its presence is checked, because the error message reads this field by name.
  RequiredField(fObj, u"QUnit");
}

// The state is a set of bits indexed by the state constants. An object neither new nor updated is
// skipped, and so is one where none of the four fields changed, which leaves old totals
// unchallenged.
bool TZvTotalPriceValidationExtension::CheckNeeded() {
  IZvBusinessObject* obj = ObjectAs<IZvBusinessObject>(fObj);
  TZvBusinessObjectStates state = obj->GetState();
  if (!((state >> osNew) & 1u) && !((state >> osUpdated) & 1u)) return false;
  for (int32_t code : {fFldTotalPrice, fFldUnitPrice, fFldUnitRate, fFldQuantity})
    if (obj->IsFieldChange(code)) return true;
  return false;
}

double TZvTotalPriceValidationExtension::Value(int32_t ACode) {
  TZvFloatParameter p;
  ObjectAs<IZvBusinessDataDataProtectionInternals>(fObj)->GetFieldValue(ACode, &p, false);
  return p.GetAsFloat();
}

// Returns -1 when no precision field is known. The field code is looked up once, at the first
// usable header, and reused for later headers, while the value is read anew on each call. The
// separate flag is needed because 0 is a valid outcome, meaning the header has no such field.
int32_t TZvTotalPriceValidationExtension::HeaderPricePrecision() {
  auto* row = dynamic_cast<IZvDataRow*>(fObj);
  ZRL_ASSERT(row);
  IRef<IZvBusinessMoniker> header = row->GetHeader();
  if (!fLoadedHeaderFieldCodePricePrecision && header && !header->GetIsNull()) {
    fFldHeaderPricePrecision = CheckedRef<IZvBusinessData>(PriceHeader(header))->GetFieldCode(u"PricePrecision");
    fLoadedHeaderFieldCodePricePrecision = true;
  }
  if (fFldHeaderPricePrecision == 0) return -1;
  ZRL_ASSERT(header && !header->GetIsNull());
  TZvIntegerParameter p;
  CheckedRef<IZvBusinessDataDataProtectionInternals>(PriceHeader(header))
      ->GetFieldValue(fFldHeaderPricePrecision, &p, false);
  return p.GetAsInteger();
}

// Compares the total with unit price times quantity in units. For a quantity of 30, a rate of 12
// and a price of 10, units are 2.5 and the expected total is 25. A row without a unit price
// passes.
bool TZvTotalPriceValidationExtension::FieldValidate(int32_t ACode) {
  if (ACode != fFldTotalPrice || !CheckNeeded()) return true;
  const double total = Value(fFldTotalPrice), unitPrice = Value(fFldUnitPrice), quantity = Value(fFldQuantity),
               rate = Value(fFldUnitRate);
  const bool noUnitPrice = ZRLFloat::IsZero(unitPrice, fFldUnitPricePrecision);
  // An object that supplies its own total is accepted when that total matches; otherwise the
  // normal computation still decides.
  if (!noUnitPrice && dynamic_cast<IZvOwnTotalPrice*>(fObj) &&
      ZRLFloat::Equal(ObjectAs<IZvOwnTotalPriceValue>(fObj)->GetOwnTotalPrice(), total, 2))
    return true;
  if (noUnitPrice) return true;
  // Without a unit rate there is no quantity in units to compare with.
  if (rate == 0) return true;
  const int32_t unitDecimals = fFldQuantityPrecision - ZRLFloat::DecimalPlacesCount(rate);
  // Units are rounded before the price is applied: 10 at a rate of 3 with 4 decimals gives 3.3333,
  // and a price of 3 then makes 9.9999. The comparison at the total's precision has to absorb such
  // differences.
  const double units = ZRLFloat::RoundArithmetic(quantity / rate, unitDecimals);
  double computed = unitPrice * units;
  const int32_t headerPrecision = HeaderPricePrecision();
  // -1 is the mark for no precision field, so a stored 0 still leads to rounding.
  if (headerPrecision != -1) computed = ZvRoundingPriceField(computed, headerPrecision);
  if (ZRLFloat::Equal(computed, total, fFldTotalPricePrecision)) return true;
  ObjectAs<IZvBusinessObjectErrorMessages>(fObj)->AddValidateErrorFmt(
      fFldTotalPrice, SZvTotalPriceError,
      {ZvFloatToStr(total, 15, fFldTotalPricePrecision), ZvFloatToStr(unitPrice, 15, fFldUnitPricePrecision),
       ZvFloatToStr(quantity / rate, 15, unitDecimals),
       ObjectAs<IZvBusinessObject>(fObj)->GetFieldValueAsString(u"QUnit")});
  return false;
}

// ---------------------------------------------------------------------------
// CFxBOExt

IRef<IZvBOValidationExtension> CFxBOExt::IndivisibleQuantityValidation(
    const IRef<IZvBusinessObject>& AObj, const UnicodeString& AQuantityField, const UnicodeString& AStoreCardField,
    const UnicodeString& AQUnitField, const UnicodeString& AUnitRateField, const UnicodeString& ARowTypeField,
    const UnicodeString& AValidationMessage) {
  // The extension is only created here; the caller has to register it with the object.
  return IRef<IZvBOValidationExtension>(MakeObj<TZvIndivisibleQuantityValidationExtension>(
      AObj, AQuantityField, AStoreCardField, AQUnitField, AUnitRateField, ARowTypeField, AValidationMessage));
}

// Construction asserts when the row lacks one of the price, quantity or unit fields.
IRef<IZvBOValidationExtension> CFxBOExt::TotalPriceValidation(const IRef<IZvBusinessObject>& AObj) {
  return IRef<IZvBOValidationExtension>(MakeObj<TZvTotalPriceValidationExtension>(AObj));
}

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

// Creates the extension on first use. A second info of the same name fails in AddField.
void CFxBOExt::AddFieldInfo(const IRef<IZvBusinessObject>& AObject, const IRef<IZvFieldInfo>& AField) {
  ZRL_ASSERT(AObject);
  ZvObtainExtension<IZvFieldInfoExtension, TZvFieldInfoExtension>(AObject)->AddField(AField);
}

// Never creates the extension; null means either that the object has none or that the name is
// unknown.
IRef<IZvFieldInfo> CFxBOExt::FindFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName) {
  IRef<IZvFieldInfoExtension> ext = ZvBusinessObjectSupports<IZvFieldInfoExtension>(AObject);
  return ext ? ext->FindField(AFieldName) : nullptr;
}

IRef<IZvFieldInfo> CFxBOExt::GetFieldInfo(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AFieldName) {
  IRef<IZvFieldInfo> f = FindFieldInfo(AObject, AFieldName);
  ZRL_ASSERT_MSG(f, Format(u"Field info \"%s\" not found", {AFieldName}));
  return f;
}
