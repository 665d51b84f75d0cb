// Validation of a business object: the checking steps in their order with
// the object's own transaction, the soft validation and soft delete, the
// delete check, invalidation, and the value checks of single fields.
// Validation never raises for invalid data: every check adds its error
// line and answers false.
#include "uBusObj.h"

#include "Backend.Run.h"
#include "Lists.h"
#include "iAppContext.h"
#include "iZRLEncodings.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "iZRLFloats.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uFunc.h"
#include "uHelperTEncoding.h"
#include "uLogs.h"
#include "uRegex.h"

namespace {

// A number outside its field's bounds: the value is read past data
// protection, but the message goes to the user, so a user who may not read
// the field sees the mask in the value's place. Answers false.
bool AddBoundError(TZvCustomBusinessObject& AObject, const TZvBusinessFieldDescRecord& ADesc, const char16_t* AText,
                   double AValue, double ABound) {
  // The text holds two "%.*n" places, and each consumes a precision and a number, so five
  // arguments are passed in the order label, precision, value, precision, bound.
  if (AObject.Accessible(ADesc.Code)) {
    AObject.AddValidateErrorFmt(ADesc.Code, AText,
                                {ADesc.GetDisplayLabel(), ADesc.Precision, AValue, ADesc.Precision, ABound});
  } else {
    // Putting the mask over the first "%.*n" (4 characters) removes the place that would take the
    // value. The arguments must shrink with it: only label, precision and bound are left, and
    // passing the value's pair as well would shift the bound out of its place.
    UnicodeString text(AText);
    const size_t at = text.find(u"%.*n");
    if (at != UnicodeString::npos) text.replace(at, 4, SZvProtectedValueMask);
    AObject.AddValidateErrorFmt(ADesc.Code, text, {ADesc.GetDisplayLabel(), ADesc.Precision, ABound});
  }
  // The constant answer lets a bound check report and leave in one statement, as in "return
  // fail(less, limit)".
  return false;
}

// A collection row's lines behind "Name[index]." (the row's own field
// names follow).
void AddPrefixedLines(TZvCustomBusinessObject& AOwner, const UnicodeString& APrefix,
                      const IRef<IZvBusinessObject>& ARow) {
  TStringList lines;
  ARow->GetValidateErrors(&lines);
  AOwner.AddValidateErrorStrings(APrefix, &lines);
}

}  // namespace

// A field is returned only when its kind holds both A and B. The records come in structure order,
// which sets the order in which links and collections are checked and their errors reported.
std::vector<PZvBusinessFieldDescRecord> TZvCustomBusinessObject::FieldsOfKinds(TZvBusinessFieldKind A,
                                                                                TZvBusinessFieldKind B) {
  std::vector<PZvBusinessFieldDescRecord> result;
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (ZvHasFieldKind(d->Kind, A) && ZvHasFieldKind(d->Kind, B)) result.push_back(d);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Validate

bool TZvCustomBusinessObject::Validate() { return Validate(false); }

// With AValidateAll false the checks stop at the first failure; with true they go on and gather
// the errors of later steps too. The leave line is logged from a scope exit, so it is paired with
// the enter line even when a check throws.
bool TZvCustomBusinessObject::Validate(bool AValidateAll) {
  bool result = false;
  RunProfiled(u"Validate", [&] {
    TZvCustomLog* log = ZvLogByName(u"BOOperation");
    CFxLog::Log(log, llEnter, u"%s.%s", {ClassName(), UnicodeString(u"Validate")});
    TZvScopeExit atEnd([&] { CFxLog::Log(log, llLeave, u"%s.%s", {ClassName(), UnicodeString(u"Validate")}); });
    result = InternalRunValidate(AValidateAll);
  });
  return result;
}

// Only success is remembered. A repeated call on a valid object returns at once and leaves the
// error list alone, while a failed object clears its list and runs through all the steps again. An
// object that needs no validation is recorded as valid without being checked.
bool TZvCustomBusinessObject::InternalRunValidate(bool AValidateAll) {
  if (!NeedValidate()) fValidated = true;
  if (fValidated) return true;
  ClearValidateErrors();
  // A marked object fails before any transaction, hook or check, with the stored message as its
  // only error. The mark is not cleared here, so later calls that get this far fail the same way.
  if (fMarkedAsInvalid) {
    AddValidateError(0, fMarkedAsInvalidMsg);
    return false;
  }
  IRef<IZvObjectSpace> os = GetObjectSpace();
  // A transaction is opened only when an object space exists and none is running in it. Otherwise
  // the surrounding transaction is used, and committing or rolling it back stays with whoever
  // started it.
  bool own = os && !os->GetInTransaction();
  if (own) os->StartTransaction(taReadCommited);
  bool result = true;
  try {
    if (ObjectHasHistory()) ActualizeHistoryFromFields();
    RunProfiled(u"Validate_BeforeValidate", [&] {
      CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeValidate_PreHook, u"_BeforeValidate_PreHook");
      DoBeforeValidate();
      CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeValidate_PostHook, u"_BeforeValidate_PostHook");
    });
    // Runs one check and folds its answer into result, which can go from true to false but not
    // back. If ValidateFields fails with AValidateAll false, the linked objects, InternalValidate,
    // the collections and the script hook are all skipped.
    auto step = [&](const char16_t* AScope, bool AAlways, const std::function<bool()>& ACheck) {
      if (!AAlways && !result && !AValidateAll) return;
      bool ok = true;
      RunProfiled(AScope, [&] { ok = ACheck(); });
      result = result && ok;
    };
    try {
      step(u"Validate_Ops", true, [&] { return ValidateOps(); });
      step(u"Validate_Fields", false, [&] { return ValidateFields(fFStructure, AValidateAll); });
      step(u"Validate_UserDefFields", false,
           [&] { return !SupportsUserFields() || ValidateFields(GetUserFieldsStructure(), AValidateAll); });
      step(u"ValidateObjects", false, [&] { return ValidateObjects(AValidateAll); });
      step(u"InternalValidate", false, [&] { return InternalValidate(AValidateAll); });
      step(u"Validate_Collections", false, [&] { return ValidateCollections(AValidateAll); });
      step(u"Validate_Validate_Hook", false, [&] {
        if (!HookCache(&IZvBusinessObjectHasScriptCache::HasValidate_Hook)) return true;
        Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), true});
        RunHookVar(u"Validate_Hook", args);
        return args.GetElement(0).AsBoolean();
      });
    } catch (...) {
      // The after step is owed even when a check throws, as the before step has already run. The
      // rethrow then reaches the outer handler, which rolls back the object's own transaction.
      AfterValidateStep(result);
      throw;
    }
    AfterValidateStep(result);
    // Invalid data is an ordinary outcome, so the transaction is committed for result false as
    // well; only an exception leads to a rollback.
    if (own) os->Commit();
  } catch (...) {
    if (own) os->RollBack();
    throw;
  }
  // A failed run leaves both flags as they are, so fSecurityObjectsValidationDisabled stays in
  // force over repeated attempts until one succeeds.
  if (result) {
    fValidated = true;
    fSecurityObjectsValidationDisabled = false;
  }
  return result;
}

// The answer is threaded through the step: the pre hook may change r, DoAfterValidate receives the
// changed value, and the post hook starts from what is left in r. The parameter is taken by value
// and nothing is returned, so Validate's own result is not touched.
void TZvCustomBusinessObject::AfterValidateStep(bool AResult) {
  // What the after-validate step answers stays inside it.
  RunProfiled(u"Validate_AfterValidate", [&] {
    bool r = AResult;
    auto varHook = [&](bool (IZvBusinessObjectHasScriptCache::*AQuery)(const IRef<IZvBusinessObjectHasScript>&),
                       const char16_t* AName) {
      if (!HookCache(AQuery)) return;
      Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), r});
      RunHookVar(AName, args);
      r = args.GetElement(0).AsBoolean();
    };
    varHook(&IZvBusinessObjectHasScriptCache::Has_AfterValidate_PreHook, u"_AfterValidate_PreHook");
    DoAfterValidate(r);
    varHook(&IZvBusinessObjectHasScriptCache::Has_AfterValidate_PostHook, u"_AfterValidate_PostHook");
  });
}

// With no operations the object space is not even asked for. Otherwise one false answer among the
// operations is enough to fail the step.
bool TZvCustomBusinessObject::ValidateOps() {
  TVec<TOp<bool>> ops = GetValidateOps();
  if (ops.GetCount() == 0) return true;
  return Vec::All(Run::Ops<bool>(GetObjectSpace(), ops));
}

// Serves the object's own fields and the user-defined ones alike. A missing structure counts as
// valid. Without AValidateAll the loop ends at the first bad field, so at most one field is
// reported.
bool TZvCustomBusinessObject::ValidateFields(const IRef<IZvBOFieldsStructure>& AStructure, bool AValidateAll) {
  bool result = true;
  if (!AStructure) return result;
  for (int32_t i = 0; i < AStructure->GetCount(); ++i) {
    if (!InternalFieldValidate(*AStructure->GetDesc(i))) {
      result = false;
      if (!AValidateAll) break;
    }
  }
  return result;
}

// GetBinded is asked before GetBusinessObject, so validation and invalidation touch only objects
// that are already bound. Callers take null as "nothing to do", not as an error.
IRef<IZvBusinessObject> TZvCustomBusinessObject::BoundLinkedObject(int32_t ACode) {
  IRef<IZvBusinessMoniker> moniker = ResolveReference(ACode);
  if (!moniker || moniker->GetIsNull() || !moniker->GetBinded()) return nullptr;
  return moniker->GetBusinessObject();
}

// Shared by full and soft validation, which differ only in ACheck and in whether to stop early. A
// failing object leaves two traces here: its error lines under the field's name, and a record in
// fValidations that nests its own validations.
bool TZvCustomBusinessObject::CheckLinkedObjects(const std::function<bool(IZvBusinessObject&)>& ACheck,
                                                 bool AStopAtFirst) {
  bool result = true;
  for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectLink, fkObjectValidate)) {
    // A null link or one whose object was never loaded is not checked.
    IRef<IZvBusinessObject> linked = BoundLinkedObject(d->Code);
    if (!linked || ACheck(*linked)) continue;
    ZvAddValidateErrorStrings(d->Name, linked, IRef<IInterface>(static_cast<IZvBusinessObject*>(this)));
    fValidations.push_back(TValidationRec::NewCollectionField(d->Name, linked->GetValidations()));
    result = false;
    if (AStopAtFirst) break;
  }
  return result;
}

// AValidateAll plays two parts: it is passed down into each linked object, and its negation
// decides whether the loop over the links ends at the first failure.
bool TZvCustomBusinessObject::ValidateObjects(bool AValidateAll) {
  return CheckLinkedObjects([&](IZvBusinessObject& AObject) { return AObject.Validate(AValidateAll); },
                            !AValidateAll);
}

bool TZvCustomBusinessObject::InternalValidate(bool AValidateAll) {
  bool result = true;
  if (fExtensions) {
    for (int32_t i = 0; i < fExtensions->Count(); ++i) {
      IRef<IZvBOValidationExtension> x = Supports<IZvBOValidationExtension>(fExtensions->Get(i));
      if (!x) continue;
      // The call stands on the left of && so that the extension runs even after an earlier one has
      // failed. Swapping the operands would skip the remaining extensions under AValidateAll.
      result = x->Validate() && result;
      if (!result && !AValidateAll) break;
    }
  }
  // The edit lock is checked only when every extension has passed, even under AValidateAll.
  if (result) result = InternalValidateEditLock();
  return result;
}

bool TZvCustomBusinessObject::ValidateCollections(bool AValidateAll) {
  bool result = true;
  for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectCollection, fkObjectValidate)) {
    // A collection is passed over only when it neither demands validation nor is loaded.
    // IsCollectionLoaded is asked only if NeedValidateCollection says no.
    if (!NeedValidateCollection(d->Code) && !IsCollectionLoaded(d->Code)) continue;
    IRef<IZvBusinessMonikerCollection> c = ResolveLoadedCollectionReference(d->Code);
    if (!c) continue;
    TStringList errors;
    int32_t index = 0;
    TVec<TValidationRec> records;
    // ValidateAll hands back the error lines, an index and the records. The one index goes into
    // the prefix of all the lines: index 2 in "Rows" makes each of them start with "Rows[2].".
    if (c->ValidateAll(AValidateAll, &errors, index, records)) continue;
    UnicodeString prefix = d->Name + u"[" + IntToStr(index) + u"].";
    AddValidateErrorStrings(prefix, &errors);
    fValidations.push_back(TValidationRec::NewCollectionField(d->Name, records));
    result = false;
    if (!AValidateAll) break;
  }
  return result;
}

// This body asserts for every field code, so a class whose collections get as far as this question
// in ValidateCollections or SoftValidateCollections has to supply its own answer.
bool TZvCustomBusinessObject::IsCollectionLoaded(int32_t) {
  AssertCondition(false);
  return false;
}

bool TZvCustomBusinessObject::IsCollectionUpdated(int32_t) {
  AssertCondition(false);
  return false;
}

// ---------------------------------------------------------------------------
// Soft validation, soft delete, the delete check

bool TZvCustomBusinessObject::SoftValidate() {
  bool result = true;
  RunProfiled(u"SoftValidate", [&] {
    // An object already soft-validated answers true at once, with its error list, hooks and
    // transaction untouched.
    if (fSoftValidated) return;
    ClearValidateErrors();
    IRef<IZvObjectSpace> os = GetObjectSpace();
    bool own = os && !os->GetInTransaction();
    if (own) os->StartTransaction(taReadCommited);
    try {
      SelfHook(u"BeforeSoftValidate_Hook");
      DoBeforeSoftValidate();
      try {
        // The stop flag is false, so every bound linked object is visited. The returned answer can
        // be dropped because failures have already been copied into this object's error list.
        CheckLinkedObjects([](IZvBusinessObject& AObject) { return AObject.SoftValidate(); }, false);
        DoSoftValidate();
        SoftValidateCollections();
      } catch (...) {
        DoAfterSoftValidate();
        SelfHook(u"AfterSoftValidate_Hook");
        throw;
      }
      // The normal after step stands outside the inner try. Inside it, an exception thrown by the
      // after step would be caught there and the step would run a second time.
      DoAfterSoftValidate();
      SelfHook(u"AfterSoftValidate_Hook");
      // The answer is read from the error list, not from the single steps, so a step or hook fails
      // the object by adding a line. It is read after the after step, whose errors therefore count
      // too.
      result = !HasValidateErorrs();
      if (own) os->Commit();
    } catch (...) {
      if (own) os->RollBack();
      throw;
    }
  });
  return result;
}

bool TZvCustomBusinessObject::RevalidateAllRows() {
  // A company setting: every row of "Rows" collections is soft-validated
  // again, loaded or not.
  static constexpr TGUID kRevalidateRows{0xE7046C39, 0xA840, 0x4F93, {0xBE, 0x75, 0x91, 0x20, 0x8B, 0x36, 0x16, 0x02}};
  IRef<IInterface> os(GetObjectSpace());
  // Without an object space or a company cache the setting counts as off, as it does for any value
  // other than 1.
  if (!os) return false;
  IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(os);
  if (!cc) cc = Supports<IZvCompanyCache>(os);
  return cc && cc->GetParameterValue(kRevalidateRows) == 1;
}

void TZvCustomBusinessObject::SoftValidateCollections() {
  // Every collection and every row is visited; nothing stops at the first
  // failure.
  for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectCollection, fkObjectValidate)) {
    if (!NeedValidateCollection(d->Code) && !IsCollectionLoaded(d->Code)) continue;
    IRef<IZvBusinessMonikerCollection> c = ResolveLoadedCollectionReference(d->Code);
    if (!c) continue;
    bool forced = d->Name == u"Rows" && RevalidateAllRows();
    std::vector<TValidationRec> rows;
    int32_t number = 0;
    for (int32_t i = 0; i < c->GetCount(); ++i) {
      IRef<IZvBusinessMoniker> m = c->GetBusinessMoniker(i);
      // Normally a row that is not bound is skipped and stays so. In the forced case it is fetched
      // through its moniker and checked with the rest.
      if (!m || (!forced && !m->GetBinded())) continue;
      IRef<IZvBusinessObject> row = m->GetBusinessObject();
      if (!row) continue;
      // This must come before the test below: Invalidate clears the row's soft-validated flag,
      // without which an unchanged row would be counted and skipped instead of checked again.
      if (forced) row->Invalidate();
      if (!row->NeedSave() && row->GetSoftValidated()) {
        // The number in the error prefix is not the position i. Take four rows: the first unbound,
        // the second unchanged and already soft-validated, the third needing no validation, the
        // fourth failing. Only the second has taken a number, so the fourth is reported as
        // "Rows[1]" although i is 3.
        ++number;
        continue;
      }
      // A row that needs no validation takes no number.
      if (!row->NeedValidate()) continue;
      if (!row->SoftValidate()) {
        AddPrefixedLines(*this, d->Name + u"[" + IntToStr(number) + u"].", row);
        // The record names the row by its OID, so it does not depend on the running number used in
        // the text lines.
        rows.push_back(TValidationRec::NewObjectField(row->GetOID(), row->GetValidations()));
      }
      ++number;
    }
    // One record per collection holds all its failed rows; a collection without failures leaves
    // none.
    if (!rows.empty()) fValidations.push_back(TValidationRec::NewCollectionField(d->Name, Vec::Create(rows)));
  }
}

// The osSoftDeleting state covers the whole run, hooks included, and is taken off on both the
// normal and the throwing path. Unlike SoftValidate, this method opens no transaction of its own.
bool TZvCustomBusinessObject::SoftDelete() {
  ClearValidateErrors();
  IncludeInternalState(osSoftDeleting);
  try {
    SelfHook(u"BeforeSoftDelete_Hook");
    DoBeforeSoftDelete();
    auto after = [&] {
      DoAfterSoftDelete();
      SelfHook(u"AfterSoftDelete_Hook");
    };
    try {
      DoSoftDelete();
      for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectCollection, fkOwned)) {
        if (!CanSoftDeleteCollection(d->Code)) continue;
        IRef<IZvBusinessMonikerCollection> c = ResolveLoadedCollectionReference(d->Code);
        for (int32_t j = 0; c && j < c->GetCount(); ++j) {
          IRef<IZvBusinessObject> row = c->GetBusinessObject(j);
          // The row's answer is not needed: its error lines are copied next, a clean row adds
          // none, and the final answer is read from this object's list. Here the index in the
          // prefix is the real position j.
          row->SoftDelete();
          AddPrefixedLines(*this, d->Name + u"[" + IntToStr(j) + u"].", row);
        }
      }
    } catch (...) {
      after();
      throw;
    }
    // Kept outside the inner try so that an exception from the after step does not start that step
    // again.
    after();
  } catch (...) {
    ExcludeInternalState(osSoftDeleting);
    throw;
  }
  ExcludeInternalState(osSoftDeleting);
  return !HasValidateErorrs();
}

// The answer is carried in result and not read from the error list, which is not cleared here and
// may hold older lines. Two markers overlap: osCanDeleting spans the before and after steps as
// well, fInCanDelete only the checks between them.
bool TZvCustomBusinessObject::CanDelete() {
  IncludeInternalState(osCanDeleting);
  bool result = true;
  try {
    SelfHook(u"_BeforeCanDelete_PreHook");
    DoBeforeCanDelete();
    SelfHook(u"_BeforeCanDelete_PostHook");
    fInCanDelete = true;
    try {
      // For a protected system record and a user who is no developer, DoCanDelete, the owned rows
      // and CanDelete_Hook are all skipped. The after hooks still run and are given the refusal.
      if (IsSystemRecordProtected() && ZvIsSystemOID(FOID) && !ZvIsDeveloper(GetAppContext())) {
        AddValidateError(0, u"Nelze vymazat systémový záznam!");
        result = false;
      } else {
        result = DoCanDelete();
        // Each owned collection reports its first row that refuses.
        bool askRows = result;
        for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectCollection, fkOwned)) {
          // askRows keeps DoCanDelete's answer, while result may turn false inside this loop.
          // Testing result instead would end the search at the first collection with a refusing
          // row, and later collections would go unreported.
          if (!askRows) break;
          if (!CanDeleteOwnedCollection(d->Code)) continue;
          IRef<IZvBusinessMonikerCollection> c = ResolveLoadedCollectionReference(d->Code);
          for (int32_t j = 0; c && j < c->GetCount(); ++j) {
            IRef<IZvBusinessObject> row = c->GetBusinessObject(j);
            if (row->CanDelete()) continue;
            AddPrefixedLines(*this, d->Name + u"[" + IntToStr(j) + u"].", row);
            result = false;
            break;
          }
        }
        // The script is asked only when everything before it agreed, so it can refuse a deletion
        // but cannot overturn a refusal.
        if (result && HasScript(u"CanDelete_Hook")) {
          Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), result});
          RunHookVar(u"CanDelete_Hook", args);
          result = args.GetElement(0).AsBoolean();
        }
      }
    } catch (...) {
      fInCanDelete = false;
      throw;
    }
    fInCanDelete = false;
    auto resultHook = [&](const char16_t* AName) {
      // Unlike CanDelete_Hook, these hooks are only told the result; nothing is read back from
      // their arguments.
      if (HasScript(AName)) RunHook(AName, CreateScriptingArgs({static_cast<const TObject*>(this), result}));
    };
    resultHook(u"_AfterCanDelete_PreHook");
    DoAfterCanDelete(result);
    resultHook(u"_AfterCanDelete_PostHook");
  } catch (...) {
    ExcludeInternalState(osCanDeleting);
    throw;
  }
  ExcludeInternalState(osCanDeleting);
  return result;
}

void TZvCustomBusinessObject::MarkAsInvalid(const UnicodeString& AMsg) {
  fMarkedAsInvalid = true;
  fMarkedAsInvalidMsg = AMsg;
  // Validate returns early while fValidated is set and would not get to the mark, so the
  // remembered success has to be dropped here.
  Invalidate();
}

void TZvCustomBusinessObject::Invalidate() {
  // While fDisableInvalidate is set the call does nothing at all: the flags stay and linked
  // objects are not told.
  if (!fDisableInvalidate) DoInvalidate();
}

void TZvCustomBusinessObject::DoInvalidate() {
  fValidated = false;
  fSoftValidated = false;
  // fDoInvalidate remembers whether the structure has any validated link. Once a scan finds none,
  // later calls clear the two flags and skip the scan.
  if (!fDoInvalidate) return;
  bool anyLink = false;
  for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectLink, fkObjectValidate)) {
    // Set for the field itself, before asking whether its object is bound. A link that is empty
    // now may be bound later, and the scan must still be made then.
    anyLink = true;
    if (IRef<IZvBusinessObject> linked = BoundLinkedObject(d->Code)) linked->Invalidate();
  }
  fDoInvalidate = anyLink;
}

// ---------------------------------------------------------------------------
// Value checks of one field

bool TZvCustomBusinessObject::InternalFieldValidate(TZvBusinessFieldDescRecord& ADesc) {
  bool result = true;
  // The checks run from general to particular and stop at the first failure, so a field reports
  // one problem at a time. Type and code page checks are for persistent fields only; the required
  // check and the field's own check apply to the others too.
  if (ZvHasFieldKind(ADesc.Kind, fkPersistent)) {
    switch (ADesc.DataType) {
      case dtString:
        result = CheckStringField(ADesc);
        break;
      case dtInteger:
        result = CheckIntegerField(ADesc);
        break;
      case dtFloat:
        result = CheckFloatField(ADesc);
        break;
      case dtDateTime:
        result = !AllowDateValidate(ADesc.Code) || ValidateDateField(ADesc.Code);
        break;
      default:
        break;
    }
    if (result && (ADesc.DataType == dtString || ADesc.DataType == dtMemo)) result = CheckCodePage(ADesc);
  }
  if (result) result = CheckRequiredUserField(ADesc);
  if (!result) return false;
  // User-defined fields start at code 800000, the same border CheckRequiredUserField draws with
  // 799999. Such a field that is a link goes to RollValidate, everything else to FieldValidate.
  bool reference = SupportsUserFields() && ADesc.Code >= 800000 && ZvHasFieldKind(ADesc.Kind, fkObjectLink);
  result = reference ? RollValidate(ADesc.Code, true) : FieldValidate(ADesc.Code);
  // The dated history entries of the field pass the same check.
  if (result && ObjectHasHistory() && ZvHasFieldKind(ADesc.Kind, fkHistory)) {
    std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(dtString, ADesc.Name));
    GetFieldValue(ADesc.Code, value.get(), true);
    result = ValidateFieldHistory(ADesc.Code, reference, value.get());
  }
  return result;
}

bool TZvCustomBusinessObject::CheckFloatField(const TZvBusinessFieldDescRecord& ADesc) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtFloat, ADesc.Name));
  GetFieldValue(ADesc.Code, p.get(), true);
  double v = p->GetAsFloat();
  // A size below 1 sets no limit of digits; bounds hold unless both are 0.
  const bool digits = ADesc.Size > 0;
  // The limit follows from the digits before the decimal point. Size 5 and Precision 2 give 10^3 =
  // 1000, so 999.99 passes, while 1000 and -1000 fail.
  double limit = digits ? ZRLFloat::IntPower(10, ADesc.Size - ADesc.Precision) : 0;
  bool bounds = ADesc.MinValueFloat != 0 || ADesc.MaxValueFloat != 0;
  const char16_t* less = u"Hodnota proměnné \"%s\" \"%.*n\" musí být menší než \"%.*n\".";
  const char16_t* more = u"Hodnota proměnné \"%s\" \"%.*n\" musí být větší než \"%.*n\".";
  auto fail = [&](const char16_t* AText, double ABound) { return AddBoundError(*this, ADesc, AText, v, ABound); };
  if (digits && v >= limit) return fail(less, limit);
  // The field's own bounds are inclusive, unlike the digit limit: with 0 to 50, the value 50
  // passes and 50.01 fails. Once one end is set, a 0 at the other is a real bound, so a minimum of
  // 5 with the maximum left at 0 lets no value through.
  if (bounds && v > ADesc.MaxValueFloat) return fail(less, ADesc.MaxValueFloat);
  if (digits && v <= -limit) return fail(more, -limit);
  if (bounds && v < ADesc.MinValueFloat) return fail(more, ADesc.MinValueFloat);
  return true;
}

bool TZvCustomBusinessObject::CheckIntegerField(const TZvBusinessFieldDescRecord& ADesc) {
  // No bounds only when both ends are 0: a range 0..100 holds its 0.
  if (ADesc.MinValueInteger == 0 && ADesc.MaxValueInteger == 0) return true;
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtInteger, ADesc.Name));
  GetFieldValue(ADesc.Code, p.get(), true);
  // Held as a double because AddBoundError formats integer and float values through the same
  // parameters.
  double v = p->GetAsInteger();
  auto fail = [&](const char16_t* AText, double ABound) { return AddBoundError(*this, ADesc, AText, v, ABound); };
  // Both ends belong to the range: with -5 to 10, the value 10 passes and 11 fails, -5 passes and
  // -6 fails.
  if (v > ADesc.MaxValueInteger)
    return fail(u"Hodnota proměnné \"%s\" \"%.*n\" musí být menší nebo rovna \"%.*n\".", ADesc.MaxValueInteger);
  if (v < ADesc.MinValueInteger)
    return fail(u"Hodnota proměnné \"%s\" \"%.*n\" musí být větší nebo rovna \"%.*n\".", ADesc.MinValueInteger);
  return true;
}

bool TZvCustomBusinessObject::CheckStringField(const TZvBusinessFieldDescRecord& ADesc) {
  // The length holds for every changed text value: a longer one would be
  // stored cut. A size below 1 sets no limit. Links hold identifiers.
  const bool chars = !ADesc.ValidChars.empty() && ADesc.ValidChars != u".";
  const bool plain = !ZvHasFieldKind(ADesc.Kind, fkObjectLink) && !ZvHasFieldKind(ADesc.Kind, fkObjectCollection) &&
                     !ZvHasFieldKind(ADesc.Kind, fkOwner);
  // The field is left alone when neither a character pattern nor a length limit applies, or when
  // its value has not changed. An overlong text that was already there therefore does not block
  // saving other changes.
  if ((!chars && (!plain || ADesc.Size <= 0)) || !DifferentFromOriginal(ADesc.Code)) return true;
  UnicodeString value = GetFieldValueAsText(ADesc);
  // The length counts UTF-16 units, line breaks included: "ab", CR, LF, "cd" makes 6, and a
  // surrogate pair counts as 2.
  if (ADesc.Size > 0 && static_cast<int32_t>(value.size()) > ADesc.Size) {
    AddValidateErrorFmt(ADesc.Code, u"Délka řetězce v proměnné \"%s\" překračuje povolenou délku \"%d\".",
                        {ADesc.GetDisplayLabel(), ADesc.Size});
    return false;
  }
  if (!chars || !NeedValidateChars(ADesc.Code) || ZvIsBlank(ADesc.ValidChars)) return true;
  UnicodeString rest;
  // Line breaks are dropped before matching, so a pattern need not list them for multi-line text
  // to pass.
  for (Char c : value)
    if (c != u'\r' && c != u'\n') rest += c;
  if (rest.empty()) return true;
  TZvRegEx regex;
  // The pattern describes one allowed character, not the whole value, because each character is
  // matched alone. With "[0-9]" and "12a4", "1" and "2" match, "a" is reported and "4" is not
  // looked at.
  regex.SetRegEx(ADesc.ValidChars);
  for (size_t i = 0; i < rest.size(); ++i) {
    // A surrogate pair is one character and is named whole.
    size_t n = (rest[i] >= 0xD800 && rest[i] <= 0xDBFF && i + 1 < rest.size()) ? 2 : 1;
    UnicodeString one = rest.substr(i, n);
    regex.SetSubject(one);
    if (!regex.Match()) {
      AddValidateErrorFmt(ADesc.Code, u"Řetězec v proměnné \"%0:s\" obsahuje neplatné znaky \"%1:s\"",
                          {ADesc.GetDisplayLabel(), Accessible(ADesc.Code) ? one : UnicodeString(SZvProtectedValueMask)});
      return false;
    }
    // The loop itself adds 1, so only the second half of a pair is added here: n = 2 moves i on by
    // 2 in all.
    i += n - 1;
  }
  return true;
}

bool TZvCustomBusinessObject::CheckCodePage(const TZvBusinessFieldDescRecord& ADesc) {
  if (fDisableBOAnsiStringValidation || ADesc.Code == 19998) return true;
  if (!ZvHasFieldKind(ADesc.Kind, fkPersistent) || ZvHasFieldKind(ADesc.Kind, fkObjectLink) ||
      ZvHasFieldKind(ADesc.Kind, fkObjectCollection) || ZvHasFieldKind(ADesc.Kind, fkOwner))
    return true;
  UnicodeString value = GetFieldValueAsText(ADesc);
  // Only fields marked fkAnsiCaseSensitive are held to the ANSI encoding. There is no test for a
  // change here, so an old value is checked as well, unlike in CheckStringField.
  if (value.empty() || !ZvHasFieldKind(ADesc.Kind, fkAnsiCaseSensitive)) return true;
  if (!TEncodingHelper::HasUnsupportedChars(ZRLEncoding::ZvAnsi(), value)) return true;
  AddValidateErrorFmt(ADesc.Code, u"Pole \"%s\" obsahuje znaky, které nelze uložit do databáze",
                      {ADesc.GetDisplayLabel()});
  return false;
}

bool TZvCustomBusinessObject::CheckRequiredUserField(const TZvBusinessFieldDescRecord& ADesc) {
  if (!SupportsUserFields() || ADesc.Code <= 799999 || !ZvHasFieldKind(ADesc.Kind, fkForcedField) ||
      ADesc.DataType == dtBoolean || fNoCheckUserForcedFields)
    return true;
  bool filled = true;
  if (ADesc.DataType == dtDateTime) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtDateTime, ADesc.Name));
    GetFieldValue(ADesc.Code, p.get(), true);
    // A date of 0 stands for no entry.
    filled = p->GetAsDateTime() != 0;
  } else if (ADesc.DataType != dtInteger && ADesc.DataType != dtFloat) {
    filled = !GetFieldValueAsText(ADesc).empty();
  }
  if (filled) return true;
  AddValidateErrorFmt(ADesc.Code, u"Povinná definovatelná položka \"%s\" není vyplněna.", {ADesc.GetDisplayLabel()});
  return false;
}

UnicodeString TZvCustomBusinessObject::GetFieldValueAsText(const TZvBusinessFieldDescRecord& ADesc) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, ADesc.Name));
  GetFieldValue(ADesc.Code, p.get(), true);
  return p->GetAsString();
}

// ---------------------------------------------------------------------------
// Original values

bool TZvCustomBusinessObject::DifferentFromOriginal(int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = nullptr;
  // In doubt the field counts as changed: an unknown code, no stored old values or no old value
  // for this field all answer true, so checks that depend on a change are run rather than skipped.
  if (!FindFieldDesc(AFieldCode, d)) return true;
  TZvParameter* original = fOldFields ? fOldFields->ParamByName(d->Name) : nullptr;
  if (!original) return true;
  // The current value is read into a parameter of the original's data type, so that the comparison
  // is between like types.
  std::unique_ptr<TZvParameter> now(TZvParameter::CreateFromDataType(original->GetDataType(), d->Name));
  GetFieldValue(AFieldCode, now.get(), true);
  return !now->IsSameData(original, ckBasic);
}

bool TZvCustomBusinessObject::DifferentFromOriginal(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  // Code 0 means the name was not found, which counts as changed, just as an unknown code does.
  return code == 0 || DifferentFromOriginal(code);
}
