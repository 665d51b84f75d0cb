// History data of a business object: dated values of its history fields,
// the actual date whose values the fields show, the date of change under
// which changes are recorded, and the history operations callers use.
// Entry names are valid-from dates written with the framework's number
// format: they are the stored keys of the host's history class.
#include "DateUtils.h"
#include "FloatFormat.h"
#include "Lists.h"
#include "SysUtils.h"
#include "iZelvo.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

// The same code appears as a plain number in DoGetFieldValue and DoSetFieldValue, so the three
// must change together.
constexpr int32_t kDateOfChangeCode = 19997;

// Positions of an entry's members.
constexpr int32_t kValue = 0;
// Entries are read by position, not by member name. NewEntry must therefore add value, valid-from
// and status in exactly this order.
constexpr int32_t kValidFrom = 1;
constexpr int32_t kStatus = 2;

// An entry too short to hold a date counts as valid from 0.
TDateTime ValidFrom(TZvParameter* AEntry) {
  return AEntry->Count() > kValidFrom ? AEntry->GetParam(kValidFrom)->GetAsDateTime() : 0;
}

// An entry without a status member counts as not affected.
int32_t Status(TZvParameter* AEntry) {
  return AEntry->Count() > kStatus ? AEntry->GetParam(kStatus)->GetAsInteger() : usNotAffected;
}

// The status of an entry that took a caller's entry: a caller's entry
// (the history editor's) may come without a status member; without one the
// save would take the entry for unchanged and never write it.
void MarkEntry(TZvParameter* AEntry, int32_t AStatus) {
  // New members go to the end, so the status lands at position 2 only if value and valid-from are
  // already there. A shorter entry gets no status, since it would take another member's place.
  if (AEntry->Count() == kStatus) AEntry->NewFromDataType(dtInteger, u"Status");
  if (AEntry->Count() > kStatus) AEntry->GetParam(kStatus)->SetAsInteger(AStatus);
}

// SetFieldsFromDeletedLastHistory takes the last entry by position, so code that adds entries
// sorts the list afterwards.
void SortByDate(TZvParameter* AEntries) {
  TZvHistoryByDateComparer byDate;
  AEntries->SortMembers(byDate);
}

// The value member of a new entry, by the field's kind of value.
void PutValue(TZvParameter* AEntry, TZvDataType AType, const TZvParameter* AValue) {
  // Dates are copied as dates and other types as normalized strings, the form in which
  // ActualizeHistoryFromField compares values.
  TZvParameter* v = AEntry->NewFromDataType(AType, u"Value");
  if (AType == dtDateTime)
    v->SetAsDateTime(AValue->GetAsDateTime());
  else
    v->SetAsNormalizedString(AValue->GetAsNormalizedString());
}

// The name is the lookup key: an entry valid from day 45000 is named "45000". Neither duplicates
// nor sort order are looked after here; callers search for an existing entry first where that
// matters and sort when done.
TZvParameter* NewEntry(TZvParameter* AEntries, TDateTime AValidFrom, TZvDataType AType, const TZvParameter* AValue) {
  TZvParameter* e = AEntries->NewFromDataType(dtList, FloatToStr(AValidFrom));
  PutValue(e, AType, AValue);
  e->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(AValidFrom);
  e->NewFromDataType(dtInteger, u"Status")->SetAsInteger(usInserted);
  return e;
}

// The data type a history value is read in.
TZvDataType ValueType(TZvDataType AFieldType) {
  // Types not listed, such as dtCurrency or dtDate, are read as strings.
  switch (AFieldType) {
    case dtInteger:
    case dtBoolean:
    case dtFloat:
    case dtDateTime:
      return AFieldType;
    default:
      return dtString;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Whether the class has history

bool TZvCustomBusinessObject::ObjectHasHistory() {
  // The answer is cached, and the first yes also creates the history list, resets both dates and
  // registers the DateOfChange field. Code that touches history data therefore asks here first.
  if (fObjectHasHistory.IsJust()) return fObjectHasHistory.Value();
  TMaybe<bool> user;
  // The user-defined structure is asked for only if it is already present or an object space
  // exists. Otherwise its answer stays unknown, which is not the same as no.
  if (SupportsUserFields() && (fFUDFStructure || GetObjectSpace())) {
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    if (u) user = TMaybe<bool>(false, u->GetHasHistoryField());
  }
  bool result = (user.IsJust() && user.Value()) || (fFStructure && fFStructure->GetHasHistoryField());
  // The user-defined structure may still come: nothing is cached yet.
  if (!result && user.IsNothing()) return false;
  // A yes is final even while the user-defined structure is unknown, but a no is cached only once
  // that structure has answered. A class without user fields thus works out its no on each call.
  fObjectHasHistory = TMaybe<bool>(false, result);
  if (result) {
    InitHistoryData();
    RegisterDateOfChangeField();
  }
  return result;
}

// Existing entries are kept and only the dates are reset. A null actual date means no history is
// applied to the fields, and a null date of change means none has been chosen.
void TZvCustomBusinessObject::InitHistoryData() {
  if (!fHistoryFieldValues) fHistoryFieldValues = std::make_unique<TZvParameters>();
  fActualDate = CFxDate::NullDate();
  fDateOfChange = CFxDate::NullDate();
}

void TZvCustomBusinessObject::RegisterDateOfChangeField() {
  PZvBusinessFieldDescRecord d = nullptr;
  // The field is registered with the class, not with this instance, so a later object may find it
  // already there.
  if (fFStructure && fFStructure->FindDesc(kDateOfChangeCode, d)) return;
  TZvBusinessFieldDescRecord r;
  CFxStructure::ClearFieldStructure(r);
  r.Code = kDateOfChangeCode;
  r.Name = u"DateOfChange";
  // The kind does not include fkPersistent, so PrepareFieldParameters makes no parameter for the
  // date.
  r.Kind = ZvFieldKinds({fkNotUserEdit});
  r.DataType = dtDateTime;
  r.SetDisplayLabel(u"Datum změny");
  r.SetDisplayHint(u"Datum změny historických položek");
  fClass->RegisterFieldStructure(GetCOMCLSID(), r);
}

// ---------------------------------------------------------------------------
// Reading, writing and deleting the history data

TZvParameters* TZvCustomBusinessObject::GetHistoryFieldValues() {
  // Loads on first use. The result is null if the history list was never created, which callers
  // check before searching it.
  if (ObjectHasHistory() && !fHistoryFieldValuesLoaded) FillHistoryData();
  return fHistoryFieldValues.get();
}

UnicodeString TZvCustomBusinessObject::GetHistoryDataTableName() {
  // Loading, saving and deleting all take the table name from here, so a name changed by the hook
  // applies to all three alike.
  return HookedTableName(DoGetHistoryDataTableName(), u"_GetHistoryDataTableName_Hook");
}

UnicodeString TZvCustomBusinessObject::HistoryDataTableName() { return GetHistoryDataTableName(); }

void TZvCustomBusinessObject::ClearHistoryData() {
  if (fHistoryFieldValues) fHistoryFieldValues->Clear();
  // Dropping the flag makes the next GetHistoryFieldValues load the entries again.
  fHistoryFieldValuesLoaded = false;
}

// Starts from an empty list, so entries changed but not yet saved are lost when this runs.
void TZvCustomBusinessObject::FillHistoryData() {
  if (!fHistoryFieldValues) fHistoryFieldValues = std::make_unique<TZvParameters>();
  fHistoryFieldValues->Clear();
  IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
  // Returns before the loaded flag is set, so the next access tries again once field descriptions
  // exist.
  if (!fields || fields->GetCount() == 0) return;
  ZvHostBusinessClass<IZvHistoryDataClass>(fBusinessClasses, CLSID_ZvHistoryData)
      ->FillHistoryData(GetHistoryDataTableName(), GetCOMCLSID(), GetOID(), fHistoryFieldValues.get(), fields);
  // Set only after the host class has returned, so a failed first load is not mistaken for an
  // empty history.
  fHistoryFieldValuesLoaded = true;
}

void TZvCustomBusinessObject::SaveHistoryData() {
  if (!ObjectHasHistory()) return;
  // If nothing was loaded yet, this loads the entries first. The whole list is handed over, and
  // the statuses tell the save which entries changed.
  TZvParameters* values = GetHistoryFieldValues();
  ZvHostBusinessClass<IZvHistoryDataClass>(fBusinessClasses, CLSID_ZvHistoryData)
      ->SaveHistoryData(GetHistoryDataTableName(), GetCOMCLSID(), GetOID(), values);
}

// Works by class and OID alone, so nothing has to be loaded first. The entries held in memory are
// left as they are; ClearHistoryData drops those.
void TZvCustomBusinessObject::DeleteHistoryData() {
  ZvHostBusinessClass<IZvHistoryDataClass>(fBusinessClasses, CLSID_ZvHistoryData)
      ->DeleteHistoryData(GetHistoryDataTableName(), GetCOMCLSID(), GetOID());
}

// ---------------------------------------------------------------------------
// Dates

// The entry with the latest valid-from not after ADate (the later one on a
// tie); deleted entries and those before the null date are never found.
TZvParameter* TZvCustomBusinessObject::FindHistoryEntry(TZvParameter* AEntries, TDateTime ADate) {
  TZvParameter* found = nullptr;
  TDateTime best = CFxDate::NullDate();
  for (int32_t i = 0; i < AEntries->Count(); ++i) {
    TZvParameter* e = AEntries->GetParam(i);
    // A deleted entry is skipped, so an older one can take its place. With entries from 100, 200
    // and 300, date 250 finds 200; if 200 is deleted it finds 100; date 50 finds nothing.
    if (Status(e) == usDeleted) continue;
    TDateTime v = ValidFrom(e);
    if (v <= ADate && v >= best) {
      best = v;
      found = e;
    }
  }
  return found;
}

// The null date stands for no minimum of its own, in which case PrepareDateOfChange falls back to
// today.
TDateTime TZvCustomBusinessObject::GetMinDateOfChange() { return CFxDate::NullDate(); }

TDateTime TZvCustomBusinessObject::GetHistoryMinDate() { return GetMinDateOfChange(); }

// A date below the minimum is raised to it: with minimum 45000, the value 44990 is stored as
// 45000. Setting the date already held does not mark the object as updated.
void TZvCustomBusinessObject::SetDateOfChange(TDateTime AValue) {
  if (AValue == fDateOfChange) return;
  TDateTime minimum = GetMinDateOfChange();
  fDateOfChange = AValue < minimum ? minimum : AValue;
  SetUpdated();
}

// Keeps a date already chosen, otherwise takes the minimum, and today if there is none. It assigns
// the member directly, so filling in this default does not mark the object as updated.
void TZvCustomBusinessObject::PrepareDateOfChange() {
  if (!CFxDate::IsNullDate(fDateOfChange)) return;
  fDateOfChange = GetMinDateOfChange();
  if (CFxDate::IsNullDate(fDateOfChange)) fDateOfChange = Date();
}

void TZvCustomBusinessObject::SetActualDate(TDateTime AValue) {
  // Ignored while loading, which also covers calls made while ApplyHistoryAtActualDate writes the
  // fields, because that method sets osLoading itself.
  if (AValue == fActualDate || ZvHasState(FInternalState, osLoading)) return;
  // Stored before the fields are filled, since ApplyHistoryAtActualDate takes the date from this
  // member.
  fActualDate = AValue;
  ApplyHistoryAtActualDate();
}

// The viewed date belongs to the company cache, not to this object, so a change made here can be
// seen by others that use the cache. Without a cache it reads as the null date, and setting it
// does nothing.
TDateTime TZvCustomBusinessObject::GetViewedDate() {
  IRef<IZvCompanyCache> cc = CompanyCache();
  return cc ? cc->GetViewedDate() : CFxDate::NullDate();
}

void TZvCustomBusinessObject::SetViewedDate(TDateTime AValue) {
  if (IRef<IZvCompanyCache> cc = CompanyCache()) cc->SetViewedDate(AValue);
}

// Brings the fields in line with the viewed date; when the dates already agree nothing is
// rewritten.
void TZvCustomBusinessObject::ActualizeActualDate() {
  TDateTime viewed = GetViewedDate();
  if (viewed != fActualDate) SetActualDate(viewed);
}

void TZvCustomBusinessObject::ApplyHistoryAtActualDate() {
  if (CFxDate::IsNullDate(fActualDate)) return;
  const bool ownLoading = !ZvHasState(FInternalState, osLoading);
  // The loading state makes InternalSetFieldValue treat these writes as loaded values and skip
  // AfterSetFieldValue_PreHook. It is taken off at the end only if it was set here, so an outer
  // load stays in force.
  if (ownLoading) IncludeInternalState(osLoading);
  BeginUpdate();
  // Runs after success and after an exception alike. EndUpdate comes before the loading state is
  // lifted, so whatever it triggers still sees the object as loading.
  auto finish = [&] {
    FInternalUpdate = false;
    EndUpdate(true);
    if (ownLoading) ExcludeInternalState(osLoading);
  };
  try {
    TZvParameters* history = GetHistoryFieldValues();
    IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
    for (int32_t i = 0; history && i < fields->GetCount(); ++i) {
      PZvBusinessFieldDescRecord d = fields->GetDesc(i);
      if (!ZvHasFieldKind(d->Kind, fkHistory)) continue;
      TZvParameter* entries = history->ParamByName(IntToStr(d->Code));
      // A field without any history list keeps its present value. A field whose list has no entry
      // for the date is emptied below.
      if (!entries) continue;
      std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(d->DataType, d->Name));
      TZvParameter* e = FindHistoryEntry(entries, fActualDate);
      if (e && e->Count() > kValue)
        value->Assign(e->GetParam(kValue));
      else if (d->DataType == dtDateTime)
        value->SetAsDateTime(CFxDate::NullDate());
      else
        value->SetAsString(UnicodeString());
      // Protection is bypassed because the value comes from the object's own history and is not a
      // user's edit.
      InternalSetFieldValue(d->Code, value.get(), true);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---------------------------------------------------------------------------
// Recording changes

void TZvCustomBusinessObject::ActualizeHistoryFromField(const TZvBusinessFieldDescRecord& ADesc) {
  // Compares the field with the entry valid at the actual date, the one the field shows, but
  // records a difference at the date of change. Say an entry from 100 holds A, the actual date is
  // 150 and the field now holds B. Date of change 100 overwrites that entry; 120 adds a new one
  // from 120.
  if (!ZvHasFieldKind(ADesc.Kind, fkHistory)) return;
  RunProfiled(u"ActualizeHistoryFromField", [&] {
    std::unique_ptr<TZvParameter> x(TZvParameter::CreateFromDataType(ValueType(ADesc.DataType), u"Value"));
    GetFieldValue(ADesc.Code, x.get(), true);
    TZvParameters* history = GetHistoryFieldValues();
    TZvParameter* entries = history ? history->ParamByName(IntToStr(ADesc.Code)) : nullptr;
    // 0 means nothing to record, 1 overwrites the entry that starts on the date of change, and 2
    // adds a new entry.
    int32_t what = 0;
    TZvParameter* atChange = nullptr;
    if (entries) {
      TZvParameter* e = FindHistoryEntry(entries, fActualDate);
      // If no entry applies at the actual date, only a value other than the type's default counts
      // as a change. Untouched empty fields therefore create no history.
      bool differs = e ? (e->Count() == 0 || x->GetAsNormalizedString() != e->GetParam(kValue)->GetAsNormalizedString())
                       : !ZvParamHasDefaultValue(x.get());
      if (differs) {
        atChange = FindHistoryEntry(entries, fDateOfChange);
        what = atChange && ValidFrom(atChange) == fDateOfChange ? 1 : 2;
      }
    } else if (!ZvParamHasDefaultValue(x.get())) {
      what = 2;
    }
    if (what == 0) return;
    // Access is checked only once a change is found, so comparing a protected field that did not
    // change raises nothing.
    if (UseOfDataProtection() && !Accessible(ADesc.Name))
      throw EDataProtection_CannotWrite(
          Format(SZvDataProtectionCannotAccess, {ADesc.Name, GetDisplayTypeName(), GetOID()}));
    // Set before the null check, because a change without a date is the very case DoFieldValidate
    // has to report. The change itself stays unrecorded until a date is given.
    fNeedDateOfChange = true;
    if (CFxDate::IsNullDate(fDateOfChange)) return;
    if (what == 1) {
      TZvParameter* v = atChange->GetParam(kValue);
      if (v->GetDataType() == dtDateTime)
        v->SetAsDateTime(x->GetAsDateTime());
      else
        v->SetAsNormalizedString(x->GetAsNormalizedString());
      // An inserted entry stays inserted when its value changes again; only an unaffected one
      // turns into an updated one.
      if (Status(atChange) == usNotAffected) atChange->GetParam(kStatus)->SetAsInteger(usUpdated);
    } else {
      if (!entries) entries = history->NewFromDataType(dtList, IntToStr(ADesc.Code));
      NewEntry(entries, fDateOfChange, ADesc.DataType, x.get());
    }
    SortByDate(entries);
  });
}

void TZvCustomBusinessObject::ActualizeHistoryFromFields() {
  RunProfiled(u"ActualizeHistoryFromFields", [&] {
    // Cleared once before the loop and set again by a changed field, so afterwards it tells
    // whether any field needs a date of change.
    fNeedDateOfChange = false;
    IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
    for (int32_t i = 0; i < fields->GetCount(); ++i) ActualizeHistoryFromField(*fields->GetDesc(i));
  });
}

// Where the last entry of a field is marked deleted, the field is given that entry's value. This
// relies on the list being sorted and on deleted entries staying in it. These writes do respect
// data protection.
void TZvCustomBusinessObject::SetFieldsFromDeletedLastHistory() {
  TZvParameters* history = GetHistoryFieldValues();
  if (!history) return;
  IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
  for (int32_t i = 0; i < fields->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fields->GetDesc(i);
    if (!ZvHasFieldKind(d->Kind, fkHistory)) continue;
    TZvParameter* entries = history->ParamByName(IntToStr(d->Code));
    if (!entries || entries->Count() == 0) continue;
    TZvParameter* last = entries->GetParam(entries->Count() - 1);
    if (Status(last) != usDeleted || last->Count() <= kValue) continue;
    std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(d->DataType, d->Name));
    value->Assign(last->GetParam(kValue));
    InternalSetFieldValue(d->Code, value.get(), false);
  }
}

// ---------------------------------------------------------------------------
// Validation

bool TZvCustomBusinessObject::DoFieldValidate(int32_t AFieldCode) {
  // Other fields pass without a check. The date of change fails only if a recorded need for it
  // exists and it is still null.
  if (AFieldCode != kDateOfChangeCode || !ObjectHasHistory() || !fNeedDateOfChange ||
      !CFxDate::IsNullDate(fDateOfChange))
    return true;
  // Dropping the flag means the error is added once, until ActualizeHistoryFromField finds another
  // undated change.
  fNeedDateOfChange = false;
  AddValidateError(kDateOfChangeCode, u"Není vyplněno datum změny historických položek.");
  return false;
}

// Validates the field as of each new or updated entry by moving the viewed date there, which fills
// the fields with that day's values. With 100 unaffected, 200 updated and 300 inserted, the checks
// run at 200 and 300.
bool TZvCustomBusinessObject::ValidateFieldHistory(int32_t AFieldCode, bool AUseRollValidate, TZvParameter* AValue) {
  TZvParameters* history = GetHistoryFieldValues();
  TZvParameter* entries = history ? history->ParamByName(IntToStr(AFieldCode)) : nullptr;
  if (!entries) return true;
  const TDateTime kept = GetViewedDate();
  // The entries are checked at their own dates; the viewed date comes back
  // however the check ends.
  struct TRestore {
    TZvCustomBusinessObject* Self;
    TDateTime Date;
    bool Changed = false;
    // Covers the case of an exception leaving a check. Errors from the restore are swallowed,
    // because an exception escaping a destructor would end the program.
    ~TRestore() {
      if (!Changed) return;
      try {
        Self->SetViewedDate(Date);
        Self->ActualizeActualDate();
      } catch (...) {
      }
    }
  } restore{this, kept};
  // The entries may be re-sorted by the checks: the dates come first.
  std::vector<TDateTime> dates;
  for (int32_t i = 0; i < entries->Count(); ++i) {
    TZvParameter* e = entries->GetParam(i);
    int32_t s = Status(e);
    if (s != usUpdated && s != usInserted) continue;
    // An entry whose value equals AValue is left out of the checks.
    if (AValue && e->Count() > kValue && e->GetParam(kValue)->GetAsString() == AValue->GetAsString()) continue;
    dates.push_back(ValidFrom(e));
  }
  bool result = true;
  for (TDateTime d : dates) {
    // Set before the date is moved, so a failure halfway through the move is also undone.
    restore.Changed = true;
    SetViewedDate(d);
    ActualizeActualDate();
    result = AUseRollValidate ? RollValidate(AFieldCode, true) : FieldValidate(AFieldCode);
    if (!result) break;
  }
  if (restore.Changed) {
    // Cleared first so the destructor does not restore a second time. Done here in the open, a
    // failing restore reaches the caller.
    restore.Changed = false;
    SetViewedDate(kept);
    ActualizeActualDate();
  }
  return result;
}

// ---------------------------------------------------------------------------
// History lists for callers

bool TZvCustomBusinessObject::FieldHistoryList(int32_t AFieldCode, TZvParameters* AHistory, bool AWithDeleted) {
  // Returns false with an empty list for an unknown field, one without history, or one that has no
  // entries yet.
  AHistory->Clear();
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(AFieldCode, d) || !ZvHasFieldKind(d->Kind, fkHistory)) return false;
  // A pending edit of the field is recorded first, so the list includes it. This can also raise a
  // write protection error from what looks like a plain read.
  ActualizeHistoryFromField(*d);
  TZvParameters* history = GetHistoryFieldValues();
  TZvParameter* entries = history ? history->ParamByName(IntToStr(AFieldCode)) : nullptr;
  if (!entries) return false;
  AHistory->Clear();
  TZvUserFieldValueStatusSet wanted = CFxUserFieldValueStatus::GetUserFieldValueStatusSet(
      AWithDeleted ? TZvUserFieldValueStatusSet(0) : ZvMakeSet<TZvUserFieldValueStatusSet>({usDeleted}));
  for (int32_t i = 0; i < entries->Count(); ++i) {
    TZvParameter* e = entries->GetParam(i);
    if (!ZvHasState(wanted, Status(e))) continue;
    // Callers get copies, so editing the list changes nothing until it is passed to
    // SetFieldHistory.
    TZvParameter* copy = AHistory->NewFromDataType(dtList, FloatToStr(ValidFrom(e)));
    copy->Assign(e);
    // The name is set again after Assign, so the key stays the valid-from date whatever Assign did
    // with it.
    copy->SetName(FloatToStr(ValidFrom(e)));
  }
  return true;
}

bool TZvCustomBusinessObject::GetFieldHistoryWithDeleted(int32_t AFieldCode, TZvParameters* AHistory) {
  return FieldHistoryList(AFieldCode, AHistory, true);
}

bool TZvCustomBusinessObject::GetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) {
  return FieldHistoryList(AFieldCode, AHistory, false);
}

// AHistory is the complete wanted state, not a set of additions. With 100=A and 200=B stored,
// passing 100=A and 300=C leaves 100 alone, marks 200 deleted and inserts 300. The result tells
// whether the field already had a history list; false does not mean failure.
bool TZvCustomBusinessObject::SetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) {
  TZvParameters* history = GetHistoryFieldValues();
  // Without history in the class there is no list to write to, so callers must make sure the class
  // has one.
  AssertCondition(history != nullptr);
  UnicodeString code = IntToStr(AFieldCode);
  TZvParameter* entries = history->ParamByName(code);
  if (entries) {
    bool changed = false;
    for (int32_t i = 0; i < entries->Count(); ++i) {
      TZvParameter* e = entries->GetParam(i);
      if (!AHistory->ParamByName(FloatToStr(ValidFrom(e))) && Status(e) != usDeleted) {
        // Entries are marked, not removed, so the save still gets to see them.
        e->GetParam(kStatus)->SetAsInteger(usDeleted);
        changed = true;
      }
    }
    for (int32_t i = 0; i < AHistory->Count(); ++i) {
      TZvParameter* n = AHistory->GetParam(i);
      UnicodeString key = FloatToStr(ValidFrom(n));
      TZvParameter* e = entries->ParamByName(key);
      if (e) {
        UnicodeString before = e->Count() > kValue ? e->GetParam(kValue)->GetAsString() : UnicodeString();
        UnicodeString after = n->Count() > kValue ? n->GetParam(kValue)->GetAsString() : UnicodeString();
        if (before == after) continue;
        // An entry not yet saved must remain an insert after its value changes. The status is read
        // before Assign, which may overwrite it.
        const bool inserted = Status(e) == usInserted;
        e->Assign(n);
        e->SetName(key);
        MarkEntry(e, inserted ? usInserted : usUpdated);
      } else {
        e = entries->NewFromDataType(dtList, key);
        e->Assign(n);
        e->SetName(key);
        MarkEntry(e, usInserted);
      }
      changed = true;
    }
    SortByDate(entries);
    // The fields are filled again even if no entry changed, while the update mark and the
    // notification below need a real change.
    ApplyHistoryAtActualDate();
    if (changed) {
      SetUpdated();
      UserFieldHistoryChanged(AFieldCode);
    }
    return true;
  }
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(AFieldCode, d)) RaiseUnknownField(u"Code=" + code);
  for (int32_t i = 0; i < AHistory->Count(); ++i) {
    TZvParameter* n = AHistory->GetParam(i);
    TDateTime from = ValidFrom(n);
    // An entry without a valid-from date or without a value is skipped, and the list is created
    // only when the first usable entry turns up.
    if (CFxDate::IsNullDate(from) || n->Count() <= kValue) continue;
    if (!entries) entries = history->NewFromDataType(dtList, code);
    NewEntry(entries, from, d->DataType, n->GetParam(kValue));
  }
  // If no entry was usable, nothing is created and the object is not marked as updated.
  if (entries) {
    SortByDate(entries);
    ApplyHistoryAtActualDate();
    SetUpdated();
    UserFieldHistoryChanged(AFieldCode);
  }
  return false;
}

// Gives -1 for an empty list. The names must be dates written by FloatToStr, since they are parsed
// back into numbers: "200", "100", "300" gives index 1. On a tie the first one wins.
int32_t TZvCustomBusinessObject::GetOldestHistoryIndex(TZvParameters* AHistory) {
  if (AHistory->Count() == 0) return -1;
  int32_t index = 0;
  // The start value lies far above everyday day numbers. Were every name at or above it, index 0
  // would be returned.
  double oldest = 999999;
  for (int32_t i = 0; i < AHistory->Count(); ++i) {
    double v = StrToFloat(AHistory->GetParam(i)->Name(), GlobalFormatSettings());
    if (v < oldest) {
      oldest = v;
      index = i;
    }
  }
  return index;
}

void TZvCustomBusinessObject::SetFieldHistoryValueAtDate(int32_t ACode, TDateTime ADate, TZvParameter* AValue) {
  TZvParameters list;
  // The whole list is fetched although one entry changes, because SetFieldHistory marks as deleted
  // whatever is missing from it. For a field without entries the list is empty and the new entry
  // becomes its first.
  GetFieldHistory(ACode, &list);
  UnicodeString key = FloatToStr(ADate);
  PZvBusinessFieldDescRecord d = GetFieldDesc(ACode);
  if (TZvParameter* e = list.ParamByName(key)) {
    TZvParameter* v = e->GetParam(kValue);
    if (v->GetDataType() == dtDateTime)
      v->SetAsDateTime(AValue->GetAsDateTime());
    else
      v->SetAsNormalizedString(AValue->GetAsNormalizedString());
    // This status is not final: SetFieldHistory keeps a stored insert as an insert when it takes
    // the entry over.
    e->GetParam(kStatus)->SetAsInteger(usUpdated);
  } else {
    NewEntry(&list, ADate, d->DataType, AValue);
  }
  SetFieldHistory(ACode, &list);
}

void TZvCustomBusinessObject::SetHistoryFieldValuesToDate(TDateTime ADate, TZvParameters* AParams) {
  RunProfiled(u"GetValidationObjectSimpleField", [&] {
    // The writes and their script hooks get parameters of the copy, so the caller's list stays as
    // it was.
    std::unique_ptr<TZvParameters> copy(AParams->CloneList());
    for (int32_t i = 0; i < copy->Count(); ++i) {
      TZvParameter* p = copy->GetParam(i);
      // Dotted names are passed over, and so are collections further down. A plain name that is
      // unknown raises, whereas UpdateFields hands it to HandleUnknownParameter.
      if (p->Name().find(u'.') != UnicodeString::npos) continue;
      PZvBusinessFieldDescRecord d = nullptr;
      if (!FindFieldDesc(p->Name(), d)) RaiseUnknownField(p->Name());
      if (ZvHasFieldKind(d->Kind, fkObjectCollection)) continue;
      // History fields get an entry dated ADate, and the field shows it only if it applies at the
      // actual date. Other fields have no dates and are overwritten directly, with protection
      // checked.
      if (ZvHasFieldKind(d->Kind, fkHistory))
        SetFieldHistoryValueAtDate(d->Code, ADate, p);
      else
        InternalSetFieldValue(d->Code, p, false);
    }
  });
}
