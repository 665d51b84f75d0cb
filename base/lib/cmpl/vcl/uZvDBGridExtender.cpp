// The column extender's evaluation: display values with their conversion
// by display type, expressions against the row's business object or the
// row's field list, conditions and back colours, the enumeration texts of
// counted user fields, and the per-row result cache.
#include "DateUtils.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "iDatasetDataProtection.h"
#include "iFormatSettings.h"
#include "iOID.h"
#include "iTCPComm.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "uCustomObjectDataSet.h"
#include "uDataset.h"
#include "uEvalObj.h"
#include "uObjects.h"
#include "uParams.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"

namespace {

// Placeholder that FieldValue leaves in place when the display type does not suit the field's data
// type, for example uddtPercent over a text field.
constexpr const char16_t* kExtNotEvaluated = u"?????";
constexpr const char16_t* kExtYes = u"Ano";
constexpr const char16_t* kExtNo = u"Ne";

bool ExtIsIntegerField(TFieldType t) {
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

bool ExtIsFloatField(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftExtended || t == ftSingle; }

bool ExtIsNumericField(TFieldType t) { return ExtIsIntegerField(t) || ExtIsFloatField(t) || t == ftBCD || t == ftFMTBcd; }

bool ExtIsDateTimeField(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

// Narrower than ExtIsNumericField: auto-increment, long word, shortint, byte, single, extended and
// FMTBcd fields are left out, so under uddtDefault and uddtRol they show their own display text
// even when a mask is set.
bool ExtIsMaskedNumberField(TFieldType t) {
  switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint: return true;
    default: return false;
  }
}

bool ExtIsTextBlob(TFieldType t) { return t == ftMemo || t == ftWideMemo || t == ftFmtMemo; }

// The text a plain field shows: an empty date stays empty; a memo shows its
// text, a binary blob its display text (never its bytes).
UnicodeString ExtGetFieldText(TField* AField) {
  const TFieldType t = AField->DataType();
  // Zero stands for "no date" here. ftTime is not tested, because zero in a time field is
  // midnight, a real value.
  if ((t == ftDate || t == ftDateTime) && AField->AsDateTime() == 0) return UnicodeString();
  if (ExtIsTextBlob(t)) return AField->AsString();
  return AField->DisplayText();
}

bool ExtIsNullClass(const UnicodeString& APacked) {
  // The blank test comes first, so UnpackEx is never handed an empty text.
  return ZvIsBlank(APacked) || ZRLGuid::IsNull(ZRLGuid::UnpackEx(Trim(APacked)));
}

// Object evaluators read a field list only over a memory data set.
IRef<IZvBusinessObject> ExtRowObject(TDataSet* ADataSet) {
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ADataSet);
  if (!objects) throw Exception(SZvCannotEvaluate);
  return objects->GetActiveObject();
}

}  // namespace

// What a row is evaluated against: the business object (with the row's
// fields as parameters) or, over a memory data set, the row's field list.
struct TZvColExtender::TRowSource {
  IRef<IZvBusinessObject> Object;
  // Starts true and is cleared only when a link value fails the length check. A row that has no
  // link to follow therefore still counts as usable.
  bool ValidOID = true;
  bool Memory = false;
  TZvFieldList Fields;
  TZvParameters Params;
};

// Gives null when there is no column, no grid or no data set, so callers have to cope with null.
TDataSet* TZvColExtender::GridDataSet() {
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  return grid ? grid->GetDataSet() : nullptr;
}

// Throws without a grid, but may return null when the grid holds no evaluator. Callers cast the
// result with dynamic_cast, which turns null into null, so their one check after the cast covers
// both a missing evaluator and one of the wrong kind.
TZvQREvaluator* TZvColExtender::GetEvaluator() {
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  if (!grid) throw Exception(SZvCannotEvaluate);
  TZvQREvaluator* evaluator = grid->GetEvaluator();
  if (evaluator && evaluator->ReportChannel().empty()) {
    // Functions, and names written without brackets, compile only through
    // a report channel: counted and linked columns get one too, where the
    // context offers channels.
    if (fColumnType == udtExpression) {
      // For an expression column a failing CreateChannel is an error and reaches the caller. The
      // branch below swallows EIntfCastError only and carries on without a channel.
      grid->CreateChannel();
    } else {
      try {
        grid->CreateChannel();
      } catch (const EIntfCastError&) {
      }
    }
    // Asked for again instead of reusing the earlier pointer, so that the caller gets whatever the
    // grid holds after the channel call.
    evaluator = grid->GetEvaluator();
  }
  return evaluator;
}

// ---------------------------------------------------------------------------
// Display value

TZvEvalDisplayResult TZvColExtender::GetDisplayValue(TDataSet* ADataset) {
  TZvEvalDisplayResult result;
  result.Data = kExtNotEvaluated;
  TDataSet* ds = ADataset ? ADataset : GridDataSet();
  const UnicodeString source = GetProperDBMeaning();
  // Only a linked column whose source names an existing field is read straight from the data set.
  // Every other case, including a linked source that is not a field, is evaluated as an expression
  // under sub key 0.
  TField* field = fColumnType == udtLinked && ds ? ds->FindField(source) : nullptr;
  if (!field) {
    result = Evaluate(source, 0, ds);
  } else {
    // The early return skips FinishDisplayResult on purpose: for a check column that step would
    // replace the mask with the yes or no text.
    if (auto* protection = SupportsPtr<IZvDatasetDataProtection>(ds);
        protection && !protection->Accessible(field->FieldName(), u"")) {
      result.Data = SZvMaskedValue;
      return result;
    }
    result = FieldValue(field);
  }
  FinishDisplayResult(result);
  return result;
}

TZvEvalDisplayResult TZvColExtender::FieldValue(TField* AField) {
  TZvEvalDisplayResult r;
  r.Data = kExtNotEvaluated;
  const TFieldType t = AField->DataType();
  switch (fDisplayType) {
    case uddtDefault:
    case uddtRol:
      // The mask applies only to the number types accepted by ExtIsMaskedNumberField; without a
      // mask, or for other types, the field's own text is used.
      if (!fDisplayMask.empty() && ExtIsMaskedNumberField(t))
        r.Data = ZRLFloat::FormatFloat(fDisplayMask, AField->AsFloat());
      else
        r.Data = ExtGetFieldText(AField);
      break;
    case uddtCheck:
      r.Data = kExtNo;
      if (t == ftBoolean)
        r.DataBool = AField->AsBoolean();
      else if (ExtIsIntegerField(t))
        r.DataBool = AField->AsLargeInt() != 0;
      if (r.DataBool) r.Data = kExtYes;
      break;
    case uddtPercent:
      if (ExtIsNumericField(t)) {
        r.DataExt = AField->AsFloat();
        // DataExt keeps the raw fraction and only the text is scaled: 0.25 gives 25, is padded to
        // ten characters by the format, and is trimmed to "25%".
        r.Data = Trim(Format(u"%10.0f%%", {r.DataExt * 100}));
      }
      break;
    case uddtDateTime:
      if (ExtIsDateTimeField(t)) {
        r.DataExt = AField->AsDateTime();
        r.Data = FormatDateTime(fDisplayMask, r.DataExt, ZRLFormatSettings::New());
      }
      break;
    case uddtDifferenceInQuantity:
      if (ExtIsFloatField(t)) {
        r.DataExt = AField->AsFloat();
        r.Data = AField->DisplayText();
      }
      break;
  }
  return r;
}

// Last step for both field values and evaluated ones. Protection is tested first so that the mask
// wins over the check text and the enumeration lookup. For a check column the text is rebuilt from
// DataBool, so whatever Data held before is dropped.
void TZvColExtender::FinishDisplayResult(TZvEvalDisplayResult& AResult) {
  if (AResult.ExceptionType == ZvEvETDataProtection)
    AResult.Data = SZvMaskedValue;
  else if (fDisplayType == uddtCheck)
    AResult.Data = AResult.DataBool ? kExtYes : kExtNo;
  else
    AResult.Data = TranslateEnumValue(AResult.Data);
}

UnicodeString TZvColExtender::GetDisplayValueAsString(TDataSet* ADataset) { return GetDisplayValue(ADataset).Data; }

// ---------------------------------------------------------------------------
// Evaluation

bool TZvColExtender::PrepareRowSource(TDataSet* ADataSet, TRowSource& ASource) {
  // Chooses one of three sources. Counted and linked columns need the active object of an object
  // data set and throw over anything else; expression columns use the field list over a memory
  // data set, and otherwise parameters plus an optional linked object.
  if (fColumnType != udtExpression) {
    ASource.Object = ExtRowObject(ADataSet);
  } else if (dynamic_cast<TZvMemoryDataset*>(ADataSet)) {
    ASource.Memory = true;
    FillFieldList(ADataSet, &ASource.Fields);
  } else {
    LoadLinkedObject(ADataSet, &ASource.Params, ASource.Object, ASource.ValidOID);
  }
  // An expression column may go on without an object, on its parameters or field list alone, as
  // long as the link value was not rejected. Other columns need the object.
  return ASource.Object || (fColumnType == udtExpression && ASource.ValidOID);
}

TZvQREvResultCache* TZvColExtender::RowCache(TDataSet* ADataSet, const TRowSource& ASource, int ASubKey,
                                             UnicodeString& AOID, int32_t& AVersion) {
  // Entries are keyed by the object's OID and version, so a row without an object has no key.
  // Memory rows and rows with parameters only are evaluated anew each time.
  TZvQREvResultCache* cache = ASource.Object ? GetCache() : nullptr;
  if (!cache) return nullptr;
  AOID = ASource.Object->GetOID();
  AVersion = ASource.Object->GetVersion();
  // The cell being edited shows what is typed, not what was cached.
  if (ADataSet && IsEditMode(ADataSet->State()) && fGridDrawState.Contains(gdSelected))
    cache->SetIsValid(AOID, AVersion, ASubKey, false);
  return cache;
}

TZvEvalDisplayResult TZvColExtender::EvaluateExpression(const UnicodeString& AExpression, const TRowSource& ASource) {
  TZvQREvaluator* evaluator = GetEvaluator();
  TZvEvalDisplayResult raw, r;
  if (ASource.Memory) {
    auto* e = dynamic_cast<TZvFieldListEvaluator*>(evaluator);
    if (!e) throw Exception(SZvCannotEvaluate);
    // The evaluator takes a non-const pointer. Casting const away is legal because both sources
    // passed in are plain local variables of Evaluate; a truly const TRowSource must not be
    // passed.
    auto* fields = const_cast<TZvFieldList*>(&ASource.Fields);
    // The default and Rol types hand the mask to the evaluator. The others evaluate with an empty
    // mask, and percent and date formatting follow in the switch below.
    raw = fDisplayType == uddtDefault || fDisplayType == uddtRol
              ? e->EvalDisplayWithDateTimeOption(fields, AExpression, fDisplayMask)
              : e->EvalDisplay(fields, AExpression, u"");
  } else {
    auto* e = dynamic_cast<TZvObjectEvaluator*>(evaluator);
    if (!e) throw Exception(SZvCannotEvaluate);
    auto* params = const_cast<TZvParameters*>(&ASource.Params);
    raw = fDisplayType == uddtDefault || fDisplayType == uddtRol
              ? e->EvalDisplayWithDateTimeOption(ASource.Object, params, AExpression, fDisplayMask)
              : e->EvalDisplay(ASource.Object, params, AExpression, u"");
  }
  switch (fDisplayType) {
    case uddtPercent: raw.ResultPercent(r); break;
    case uddtDateTime: raw.ResultDateTime(r, fDisplayMask); break;
    default: raw.Result(r); break;
  }
  return r;
}

// Tries the cache, evaluates on a miss and stores the outcome. ASubKey keeps results of the same
// row apart: 0 for the display value, 2 for the back colour, while conditions pass 1 to RowCache.
// A new kind of result needs its own number.
TZvEvalDisplayResult TZvColExtender::Evaluate(const UnicodeString& AExpression, const int ASubKey,
                                              TDataSet* ADataset) {
  TZvEvalDisplayResult result;
  try {
    TDataSet* ds = ADataset ? ADataset : GridDataSet();
    TRowSource source;
    // An unusable row gives a default-constructed result, not an error text, and nothing is
    // cached.
    if (!PrepareRowSource(ds, source)) return result;
    UnicodeString oid;
    int32_t version = 0;
    TQREvResultCacheFoundState found = cfsNotFound;
    TZvQREvResultCache* cache = RowCache(ds, source, ASubKey, oid, version);
    if (cache) {
      TZvEvalDisplayResult cached = cache->ValueResultOf(oid, version, ASubKey, found);
      if (found == cfsValid) return cached;
    }
    result = EvaluateExpression(AExpression, source);
    if (cache) {
      // A stale entry is replaced in place and a missing one is added. After
      // ClearCacheOnCurrentRow marks a row's entry, the next evaluation takes the first branch; a
      // row seen for the first time takes the second.
      if (found == cfsNotValid)
        cache->ChangeValueResult(oid, version, ASubKey, result);
      else
        cache->AddResult(oid, version, ASubKey, result);
    }
  } catch (const ETCPDisconnected&) {
    // This handler has to stand before the general one, otherwise a lost connection would end up
    // as text in a cell instead of reaching the caller.
    throw;
  } catch (const Exception& e) {
    // The failure becomes the cell's text. The throw has skipped the storing step above, so a
    // failed evaluation is not cached and is tried again next time.
    result.Data = Format(SZvEvaluationFailed, {UnicodeString(e.Message())});
  }
  return result;
}

// Follows the same path as Evaluate, but failure means "not met" instead of an error text: an
// unusable row, an evaluator of the wrong kind and any exception all give false.
bool TZvColExtender::EvalCondition() {
  try {
    TDataSet* ds = GridDataSet();
    TRowSource source;
    if (!PrepareRowSource(ds, source)) return false;
    UnicodeString oid;
    int32_t version = 0;
    TQREvResultCacheFoundState found = cfsNotFound;
    TZvQREvResultCache* cache = RowCache(ds, source, 1, oid, version);
    if (cache) {
      const TZvEvaluationConditionResult cached = cache->ValueConditionOf(oid, version, found);
      // Only ZvECRTrue counts as met; every other cached outcome gives false, as the final return
      // does for a fresh one.
      if (found == cfsValid) return cached == ZvECRTrue;
    }
    TZvQREvaluator* evaluator = GetEvaluator();
    TZvEvalConditionResult raw;
    if (source.Memory) {
      auto* e = dynamic_cast<TZvFieldListEvaluator*>(evaluator);
      if (!e) return false;
      raw = e->EvalCondition(&source.Fields, fCondition);
    } else {
      auto* e = dynamic_cast<TZvObjectEvaluator*>(evaluator);
      if (!e) return false;
      raw = e->EvalCondition(source.Object, &source.Params, fCondition);
    }
    TZvEvaluationConditionResult value = ZvECRFalse;
    raw.Result(value);
    if (cache) {
      if (found == cfsNotValid)
        cache->ChangeValueCondition(oid, version, value);
      else
        cache->AddCondition(oid, version, value);
    }
    return value == ZvECRTrue;
  } catch (...) {
    // A condition that cannot be evaluated is not met.
    return false;
  }
}

int TZvColExtender::EvalExpressionBackColor() {
  const TZvEvalDisplayResult r = Evaluate(fExpressionBackColor, 2, GridDataSet());
  // White stands unless ResultBackColor sets another colour.
  int32_t colour = kZvColorWhite;
  r.ResultBackColor(colour);
  return colour;
}

void TZvColExtender::LoadLinkedObject(TDataSet* ADataSet, TZvParameters* AParams, IRef<IZvBusinessObject>& AObject,
                                      bool& AValidOID) {
  AObject = nullptr;
  if (!ADataSet) throw Exception(SZvCannotEvaluate);
  TFields* fields = &ADataSet->Fields();
  // The parameters are filled before the link is looked at, because each return below still leaves
  // a row that may be evaluated with them. Fields for which no parameter can be created are
  // skipped.
  for (int i = 0; i < fields->Count(); ++i)
    if (TZvParameter* p = ZvCreateParamFromField(fields->Fields(i))) AParams->Add(p);
  if (ZvIsBlank(fFieldName)) return;
  // Without a class the row is evaluated with its parameters only.
  if (ExtIsNullClass(fBusinessObjectCLSID)) return;
  const UnicodeString oid = ADataSet->FieldByName(fFieldName)->AsString();
  // Only the length is checked. A rejected value leaves AObject null and AValidOID false, so
  // PrepareRowSource reports the row as unusable and no Load is attempted.
  AValidOID = CFxOID::IsValidLength(oid);
  if (!AValidOID) return;
  IRef<IZvGridToColumnConnector> grid = fColumn->GetGrid();
  IRef<IZvObjectSpace> space = grid ? grid->GetObjectSpace() : nullptr;
  if (!space) throw Exception(SZvCannotEvaluate);
  AObject = space->CreateObject(ZRLGuid::UnpackEx(Trim(fBusinessObjectCLSID)));
  AObject->Load(oid, nullptr);
}

void TZvColExtender::FillFieldList(TDataSet* ADataSet, TZvFieldList* AList) {
  auto* memory = dynamic_cast<TZvMemoryDataset*>(ADataSet);
  if (!memory) return;
  TFields* fields = &memory->Fields();
  std::vector<uint8_t> buffer;
  for (int i = 0; i < fields->Count(); ++i) {
    TField* f = fields->Fields(i);
    const UnicodeString fieldClass = memory->GetCLSIDForField(f->FieldName());
    TZvParameter* value;
    // The class reported by the data set for the field comes first. The extender's own class is
    // used only for the field named in fFieldName, and only when the data set gives none. All
    // remaining fields become plain typed values.
    if (!ExtIsNullClass(fieldClass)) {
      value = AList->AddObjectLink(f->FieldName(), f->DisplayName(), ZRLGuid::UnpackEx(Trim(fieldClass)));
    } else if (SameText(fFieldName, f->FieldName()) && !ExtIsNullClass(fBusinessObjectCLSID)) {
      value = AList->AddObjectLink(f->FieldName(), f->DisplayName(), ZRLGuid::UnpackEx(Trim(fBusinessObjectCLSID)));
    } else {
      // A temporary parameter, made only to map the field type to a parameter data type and freed
      // at the end of this block. A type without a mapping is added as dtUnknown.
      std::unique_ptr<TZvParameter> typed(ZvCreateParamFromFieldType(f->DataType(), f->FieldName()));
      value = AList->Add(f->FieldName(), f->DisplayName(), typed ? typed->GetDataType() : dtUnknown);
    }
    // The extra byte keeps data() usable for a field of size zero and leaves a zero after the
    // field's bytes: size 20 gives 21 bytes. Assigning also wipes the previous field's content, so
    // a blob, which is not read below, does not pass on old bytes.
    buffer.assign(static_cast<size_t>(std::max(f->DataSize(), 0)) + 1, 0);
    if (!f->IsBlob()) f->GetData(buffer.data());
    ZvFieldBufferToParam(value, f, buffer.data());
  }
}

// ---------------------------------------------------------------------------
// Enumeration texts of counted user fields

namespace {

// Tells a plain field or path from a calculation: "U_Kind" passes, "U_Kind*2" does not. Dots are
// allowed, since the caller splits the path itself.
bool ExtValidFieldName(const UnicodeString& AName) {
  if (AName.size() > 31) return false;
  return AName.find_first_of(u" +-()*/") == UnicodeString::npos;
}

// The class a path of link fields leads to from AClassID; the null class
// when any step fails.
TGUID ExtClassOfPath(const IRef<IZvObjectSpace>& ASpace, TGUID AClassID, UnicodeString APath) {
  try {
    // Each turn takes one link off the front. For "A_ID.B_ID" the first turn finds the class
    // behind A_ID, the second looks up B_ID in that class, and its class is returned. An empty
    // path returns the starting class.
    while (!APath.empty()) {
      const size_t dot = APath.find(u'.');
      const UnicodeString head = APath.substr(0, dot);
      APath = dot == UnicodeString::npos ? UnicodeString() : APath.substr(dot + 1);
      IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(ASpace->CreateObject(AClassID));
      if (!data) return ZRLGuid::Null;
      AClassID = data->GetFieldClassID(head);
    }
    return AClassID;
  } catch (...) {
    return ZRLGuid::Null;
  }
}

bool ExtIsUserFieldName(const UnicodeString& AName) {
  const UnicodeString prefix = UpperCase(AName.substr(0, 2));
  return prefix == u"S_" || prefix == u"U_" || prefix == u"X_" || prefix == u"Y_";
}

}  // namespace

void TZvColExtender::PrepareHiddenList() {
  if (fHiddenState != 0) return;
  // fHiddenState is 0 before the first attempt, 1 when tried without a usable list and 2 when the
  // list is ready. Setting 1 up front means that every early return, or an exception, leaves the
  // attempt marked as done, so it is not repeated for each cell.
  fHiddenState = 1;
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  IRef<IZvObjectSpace> space = grid ? grid->GetObjectSpace() : nullptr;
  auto* objects = grid ? dynamic_cast<TZvCustomObjectDataSet*>(grid->GetDataSet()) : nullptr;
  if (!space || !objects || !ExtValidFieldName(fExpression)) return;
  UnicodeString fieldName = fExpression;
  TGUID classID = objects->GetBusinessObjectCLSID();
  // The last dot separates the field from its path: "Firm_ID.U_Kind" looks for U_Kind in the class
  // that Firm_ID links to. A path that cannot be followed gives the null class, which ends the
  // search below.
  if (const size_t dot = fExpression.rfind(u'.'); dot != UnicodeString::npos) {
    fieldName = fExpression.substr(dot + 1);
    classID = ExtClassOfPath(space, classID, fExpression.substr(0, dot));
  }
  if (!ExtIsUserFieldName(fieldName)) return;
  const UnicodeString prefix = UpperCase(fieldName.substr(0, 2));
  if (prefix == u"X_" || prefix == u"Y_") {
    // Without the host's service the fields stay in the row's own class.
    auto* gridObject = dynamic_cast<TZvDBGrid*>(grid->GetInstance());
    IRef<IZvSharedUserFieldsACe> shared =
        gridObject ? ZvQueryExtension<IZvSharedUserFieldsACe>(gridObject->GetAppContext()) : nullptr;
    if (shared && shared->FindSharedUserFields(classID)) classID = kZvSharedUserFieldsClass;
  }
  if (ZRLGuid::IsNull(classID)) return;
  IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(space->GetDummyObject(classID));
  PZvBusinessFieldDescRecord desc = nullptr;
  if (!data || !data->FindFieldDesc(fieldName, desc) || !desc) return;
  IRef<IZvUserFieldDef2> def = ZvQueryInterface<IZvUserFieldDef2>(desc->UserFieldDef2);
  ZRL_ASSERT(def);
  const int32_t method = def->GetEditMethod();
  // Only these three edit methods are treated as enumerations; for any other the stored value is
  // shown unchanged.
  if (method != emCombo && method != emVertical && method != emHorizontal) return;
  fHiddenList->Clear();
  fHiddenList->SetText(def->GetEnumeration());
  fHiddenStartValue = def->GetFirstValue();
  // An empty enumeration stays in state 1, so values are shown as they are and not reported as
  // missing items.
  if (fHiddenList->Count() > 0) fHiddenState = 2;
}

UnicodeString TZvColExtender::TranslateEnumValue(const UnicodeString& AValue) {
  if (fColumnType != udtCounted) return AValue;
  PrepareHiddenList();
  if (fHiddenState != 2 || AValue.empty()) return AValue;
  int32_t value = 0;
  if (!TryStrToInt(AValue, value)) return Format(SZvEnumItemNotFound, {AValue});
  // With a start other than 0, a zero is taken as "nothing chosen" and shown empty. With a start
  // of 0 it goes on and picks the first item.
  if (value == 0 && fHiddenStartValue != 0) return UnicodeString();
  if (value >= 1 || fHiddenStartValue >= 0) {
    // The list index is the distance from the start value: start 1 and value 3 give index 2, the
    // third text. Start 5 and value 3 give -2, which falls through to the not-found message. The
    // subtraction is done in 64 bits so that extreme values cannot overflow.
    const int64_t position = static_cast<int64_t>(value) - fHiddenStartValue;
    if (position >= 0 && position < fHiddenList->Count()) return fHiddenList->Strings(static_cast<int>(position));
  }
  return Format(SZvEnumItemNotFound, {IntToStr(value)});
}

// ---------------------------------------------------------------------------
// Cache

TZvQREvResultCache* TZvColExtender::GetCache() {
  // Created on first use. A size of zero or less turns caching off, and callers take the null as
  // "evaluate every time". Once the cache exists, a changed setting no longer affects its size.
  if (!fCache) {
    const int32_t size = ZvSettings().UserDefinedColumnsCache;
    if (size <= 0) return nullptr;
    fCache = std::make_unique<TZvQREvResultCache>(size);
  }
  return fCache.get();
}

void TZvColExtender::ClearCache() {
  if (fCache) fCache->Clear();
}

void TZvColExtender::ClearCacheOnCurrentRow() {
  if (!fCache) return;
  // Over another data set the entries are keyed by the objects the rows
  // link to, which the row's edit does not name: all of them go (raising
  // here would fail the data link's notice after every post).
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(GridDataSet());
  IRef<IZvBusinessObject> current = objects ? objects->GetCurrentObject() : nullptr;
  if (!current) {
    fCache->Clear();
    return;
  }
  const UnicodeString oid = current->GetOID();
  const int32_t version = current->GetVersion();
  // Covers the sub keys in use: 0 display value, 1 condition, 2 back colour. The upper bound must
  // grow with any new sub key, or its results would stay valid after an edit. Entries of other
  // rows are untouched.
  for (int32_t subKey = 0; subKey <= 2; ++subKey) fCache->SetIsValid(oid, version, subKey, false);
}
