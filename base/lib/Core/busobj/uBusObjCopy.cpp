// Initial values, duplicates and copies of a business object: prefill with
// the defaults of user-defined fields, clone, assign (a deep copy along
// ownership: replicated values, owned objects and owned collections row by
// row), fake assign (the copy taking over the source's identity), copies of
// single fields, and the server time that validation and stamps read.
#include "uBusObj.h"

#include "FloatFormat.h"
#include "Lists.h"
#include "iBusinessStructure.h"
#include "iDataProtection.h"
#include "iZRLScope.h"
#include "iZvObjects.h"
#include "uError.h"
#include "uLogs.h"

namespace {

// The fields of a structure having every kind of AIncluded and not every
// kind of AExcluded (none excluded when AExcluded is empty).
std::vector<PZvBusinessFieldDescRecord> FieldsForAssign(const IRef<IZvFieldsStructure>& AStructure,
                                                        TZvBusinessFieldKinds AIncluded,
                                                        TZvBusinessFieldKinds AExcluded) {
  std::vector<PZvBusinessFieldDescRecord> r;
  if (!AStructure) return r;
  for (int32_t i = 0; i < AStructure->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = AStructure->GetDesc(i);
    if ((d->Kind & AIncluded) != AIncluded) continue;
    // The zero test is needed because masking with zero gives zero for every field, which would
    // exclude them all. With two kinds excluded, a field having just one of them stays in.
    if (AExcluded != 0 && (d->Kind & AExcluded) == AExcluded) continue;
    r.push_back(d);
  }
  return r;
}

// The protection logic of a business object of this framework, if it is one.
IRef<IZvDataProtectionLogic> ShieldOfObject(const IRef<IZvBusinessObject>& AObject) {
  auto* bo = dynamic_cast<TZvCustomBusinessObject*>(AObject.get());
  // An object of another implementation yields null here, which DoAssign treats like an active
  // shield.
  return bo ? bo->GetDataProtection() : nullptr;
}

// AProc with the object's shield off, on again afterwards (also on failure).
void WithObjectShieldOff(const IRef<IZvBusinessObject>& AObject, const std::function<void()>& AProc) {
  if (auto* bo = dynamic_cast<TZvCustomBusinessObject*>(AObject.get()))
    bo->CallProcWithShieldsOff(AProc);
  else
    AProc();
}

bool RowDeletedOrMarked(TZvBusinessObjectStates AState) {
  return ZvHasState(AState, osDeleted) || ZvHasState(AState, osMarkForDelete);
}

}  // namespace

// ---------------------------------------------------------------------------
// The operation log line

TZvBOOperationLog::TZvBOOperationLog(const UnicodeString& AClassName, const char16_t* AOperation)
    : fLog(ZvLogByName(u"BOOperation")), fClass(AClassName), fOperation(AOperation) {
  CFxLog::Log(fLog, llEnter, u"%s.%s", {fClass, fOperation});
}

// Written from the destructor, the leave line also appears when the operation ends in an
// exception, so enter and leave lines stay paired.
TZvBOOperationLog::~TZvBOOperationLog() { CFxLog::Log(fLog, llLeave, u"%s.%s", {fClass, fOperation}); }

// ---------------------------------------------------------------------------
// Prefill

void TZvCustomBusinessObject::Prefill() {
  // The script hook runs after the defaults are in place, so a script can read them and put its
  // own values over them.
  TZvBOOperationLog log(ClassName(), u"Prefill");
  SelfHook(u"_Prefill_PreHook");
  DoPrefill();
  SelfHook(u"Prefill_Hook");
}

void TZvCustomBusinessObject::DoPrefill() {
  if (SupportsUserFields()) DoPrefillUserFields();
}

void TZvCustomBusinessObject::DoPrefillUserFields() {
  RunProfiled(u"DoPrefillUserFields", [&] {
    IRef<IZvBOFieldsStructure> user = GetUserFieldsStructure();
    if (!user) return;
    for (int32_t i = 0; i < user->GetCount(); ++i) {
      PZvBusinessFieldDescRecord d = user->GetDesc(i);
      IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(d->UserFieldDef2);
      AssertCondition(static_cast<bool>(def));
      // Automatically read-only fields take no default. An empty default text means that none is
      // defined, and the field keeps the value it has.
      if (!def || ZvHasFieldKind(d->Kind, fkAutoRO)) continue;
      const UnicodeString text = def->GetDefaultValue();
      if (text.empty()) continue;
      std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(d->DataType, d->Name));
      // A date default is the text of a day count whose fraction is the time of day, so a half
      // stands for noon. Other types are read from the normalized form.
      try {
        // Day counts are read in the installation's own number format.
        if (d->DataType == dtDateTime)
          value->SetAsDateTime(StrToFloat(text));
        else
          value->SetAsNormalizedString(text);
      } catch (const EConvertError&) {
        // A default the field's type cannot take is the definition's
        // mistake: whoever makes a record must learn which field it is.
        throw EConvertError(Format(u"Výchozí hodnotu \"%0:s\" uživatelské položky \"%1:s\" nelze převést na "
                                   u"typ položky.",
                                   {text, d->Name}));
      }
      // A field the user has no access to is passed over silently. The conversion has already
      // happened by then, so a faulty default is reported even for such a field.
      if (Accessible(d->Code)) InternalSetFieldValue(d->Code, value.get(), false);
    }
  });
}

// ---------------------------------------------------------------------------
// Clone and assign

IRef<IZvBusinessObject> TZvCustomBusinessObject::Clone() {
  // The clone is made in the same object space and initialized by New before it takes the values.
  // Unlike FakeAssign, this path does not hand over the source's identity or version.
  IRef<IZvObjectSpace> space = GetObjectSpace();
  AssertCondition(static_cast<bool>(space));
  IRef<IZvBusinessObject> clone = space->CreateObject(GetCOMCLSID());
  clone->New();
  clone->Assign(IRef<IZvBusinessObject>(this));
  return clone;
}

void TZvCustomBusinessObject::Assign(const IRef<IZvBusinessObject>& ASource) {
  RunProfiled(u"Assign", [&] {
    IRef<IZvCOMObject> source = Supports<IZvCOMObject>(ASource);
    // The classes must be identical, not merely related, because fields are then matched by name
    // on the assumption of one structure.
    if (!source || source->GetCOMCLSID() != GetCOMCLSID())
      throw ZvError::Create(1524, u"Objekt nelze použít pro přiřazení", esFatal);
    // This check comes before the update block is opened, so a refusal here leaves nothing to
    // undo.
    CheckNotInTransition();
    BeginUpdate();
    // The replicating state covers the copying and the script hook, and both ways out of the block
    // below take it off again.
    IncludeInternalState(osReplicating);
    try {
      // The copying runs with this object's shields off, and inside the space's caches when there
      // is a space. Without one the same work is done directly.
      auto copy = [&] { CallProcWithShieldsOff([&] { DoAssign(ASource); }); };
      if (IRef<IZvObjectSpace> space = GetObjectSpace())
        space->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>(
                            {oscPersistActionExecute, oscBussinesObjectLoadData, oscInstanceLoadedBusinessObject}),
                        copy);
      else
        copy();
      // The script sees the finished copy, but still within the update block and the replicating
      // state. The shields switched off for the copying are back by then.
      if (HasScript(u"AfterAssign_Hook")) {
        IRef<IZvInstance> instance = Supports<IZvInstance>(ASource);
        RunHook(u"AfterAssign_Hook", CreateScriptingArgs({static_cast<const TObject*>(this),
                                                          static_cast<const TObject*>(instance ? instance->GetInstance() : nullptr)}));
      }
    } catch (...) {
      // A failure skips DoAfterAssign but must still clear the state and close the update block,
      // or the object would stay in both. The exception then goes on to the caller.
      ExcludeInternalState(osReplicating);
      EndUpdate(true);
      throw;
    }
    ExcludeInternalState(osReplicating);
    // The state has just been cleared, so it is passed as an argument. The call stands before
    // EndUpdate to keep its changes in the same update block.
    DoAfterAssign(osReplicating);
    EndUpdate(true);
  });
}

void TZvCustomBusinessObject::PropagateExtensionsTo(const IRef<IZvBusinessObject>& ATarget) {
  if (!fExtensions || !ATarget) return;
  IRef<IZvBusinessObjectExtensions> has = Supports<IZvBusinessObjectExtensions>(ATarget);
  IRef<IInterface> existing;
  // One propagating extension already on the target is enough to leave it as it is. This keeps
  // repeated assigns from registering the same extensions again.
  if (has && has->FindExtension(IZvBOPropagatingExtension::IID, existing)) return;
  IRef<IZvBORegisterExtension> reg = Supports<IZvBORegisterExtension>(ATarget);
  if (!reg) return;
  // Extensions of other kinds stay with this object. The target is handed the extension held here,
  // not a copy made for it.
  for (int i = 0; i < fExtensions->Count(); ++i)
    if (Supports<IZvBOPropagatingExtension>(fExtensions->Get(i))) reg->RegisterExtension(fExtensions->Get(i));
}

// Assign calls this with the shields off. Plain values go first, owned objects and rows second and
// extensions last, so an extension finds the copied content already in place.
void TZvCustomBusinessObject::DoAssign(const IRef<IZvBusinessObject>& ASource) {
  IRef<IZvBusinessData> source = Supports<IZvBusinessData>(ASource);
  AssertCondition(static_cast<bool>(source));
  if (!source) return;
  // 1. The plain replicated fields with the replicated user fields.
  TStringList names;
  // Owned fields are left out here because the second step copies their content. Taking them as
  // plain values would carry over the link rather than the object behind it.
  for (PZvBusinessFieldDescRecord d :
       FieldsForAssign(fFStructure, ZvFieldKinds({fkReplicatable}), ZvFieldKinds({fkOwned})))
    names.Add(d->Name);
  if (SupportsUserFields())
    for (PZvBusinessFieldDescRecord d : FieldsForAssign(GetUserFieldsStructure(), ZvFieldKinds({fkReplicatable}), 0))
      names.Add(d->Name);
  if (names.Count() > 0) {
    std::unique_ptr<TZvParameters> all = std::make_unique<TZvParameters>();
    // This only prepares parameters for the names; the values are read further down. Disabled
    // fields can thus be dropped before anything is read from them.
    source->GetFields(&names, all.get());
    TZvParameters* values = all.get();
    IRef<IZvDataProtectionLogic> sourceShield = ShieldOfObject(ASource);
    const bool sourceActive = !sourceShield || sourceShield->GetActive();
    // These two hold the filtered lists alive, as the raw pointer used below may point into
    // either. They must not go out of scope before UpdateFields.
    IRef<IRc<TZvParameters>> bySource, byTarget;
    // The second filter works on what the first one left. If the source excludes B from A, B and C
    // and the target excludes C, only A is read and written.
    if (source->ExcludeDisabledFields(values, bySource, true, !sourceActive) && bySource) values = bySource->Get();
    if (ExcludeDisabledFields(values, byTarget, true, !sourceActive) && byTarget) values = byTarget->Get();
    source->GetFieldValues(values, false);
    // This is the last point at which the values can be adjusted before they are written to this
    // object.
    DoBeforeAssignValues(values, ASource);
    UpdateFields(values, false, false);
  }
  // 2. The owned fields: owned objects are assigned, collections matched.
  for (PZvBusinessFieldDescRecord d :
       FieldsForAssign(fFStructure, ZvFieldKinds({fkReplicatable, fkOwned}), 0)) {
    // The source's code is looked up by name, and each side is then addressed by its own code.
    const int32_t sourceCode = source->GetFieldCode(d->Name);
    if (ZvHasFieldKind(d->Kind, fkObjectLink)) {
      IRef<IZvBusinessMoniker> from = source->ResolveReference(sourceCode);
      IRef<IZvBusinessMoniker> to = ResolveReference(d->Code);
      // An owned object is copied only when both sides have one. A link that is empty on either
      // side is skipped, so nothing is created or cleared here.
      if (!from || !to || from->GetIsNull() || to->GetIsNull()) continue;
      IRef<IZvBusinessObject> fromObject = from->GetBusinessObject();
      IRef<IZvBusinessObject> toObject = to->GetBusinessObject();
      if (!fromObject || !toObject) continue;
      WithObjectShieldOff(fromObject, [&] {
        // The extensions must be on the owned object before its own Assign, which runs them at its
        // end and passes them on to the objects it owns.
        PropagateExtensionsTo(toObject);
        toObject->Assign(fromObject);
      });
    } else if (ZvHasFieldKind(d->Kind, fkObjectCollection) && !fFakeAssign) {
      // A fake assign leaves this object's collections alone. The flag belongs to this object
      // only, so owned objects assigned above still copy theirs.
      AssignCollection(ASource, sourceCode);
    }
  }
  // 3. The assign extensions.
  if (!fExtensions) return;
  // An extension may offer both services, and then both are called, Assign first. Only Propagate
  // is also given the target.
  for (int i = 0; i < fExtensions->Count(); ++i) {
    IRef<IInterface> e = fExtensions->Get(i);
    if (IRef<IZvBOAssignExtension> a = Supports<IZvBOAssignExtension>(e)) a->Assign(ASource);
    if (IRef<IZvBOPropagatingExtension> p = Supports<IZvBOPropagatingExtension>(e))
      p->Propagate(ASource, IRef<IZvBusinessObject>(this));
  }
}

// The code passed in is the source's; the target's collection is found by the field's name. If
// either collection cannot be resolved, nothing is copied.
void TZvCustomBusinessObject::AssignCollection(const IRef<IZvBusinessObject>& ASource, int32_t ACode) {
  IRef<IZvBusinessData> source = Supports<IZvBusinessData>(ASource);
  PZvBusinessFieldDescRecord sourceDesc = source ? source->GetFieldDesc(ACode) : nullptr;
  AssertCondition(sourceDesc != nullptr);
  if (!sourceDesc) return;
  IRef<IZvBusinessMonikerCollection> from = source->ResolveLoadedCollectionReference(ACode);
  IRef<IZvBusinessMonikerCollection> to = ResolveLoadedCollectionReference(GetFieldCode(sourceDesc->Name));
  if (!from || !to) return;
  const int32_t sourceCount = from->GetCount();
  const int32_t targetCount = to->GetCount();
  // One cursor serves the pairing loop, the search and the final loop. With source rows A, deleted
  // B, C and D and target rows X and Y, A goes to X, C goes to Y and D is added as a new row.
  int32_t i = 0;
  // A source row that refuses (deleted or marked for deletion) has no
  // counterpart: the next source row that takes part pairs with the target
  // row, so the target ends up with the source's rows and no others.
  auto nextSourceRow = [&]() -> IRef<IZvBusinessObject> {
    // The search moves the cursor past refused rows but leaves it on the row it returns. The
    // caller advances it once that row is used.
    for (; i < sourceCount; ++i) {
      IRef<IZvBusinessObject> row = from->GetBusinessObject(i);
      if (row && row->CanAssignRow()) return row;
    }
    return nullptr;
  };
  for (int32_t t = 0; t < targetCount; ++t) {
    IRef<IZvBusinessObject> target = to->GetBusinessObject(t);
    if (!target) continue;
    if (IRef<IZvBusinessObject> row = nextSourceRow()) {
      // A target row on its way out takes no source row. The cursor stays put, so the same source
      // row is offered to the next target row.
      if (RowDeletedOrMarked(target->GetState())) continue;
      PropagateExtensionsTo(target);
      target->Assign(row);
      ++i;
    } else {
      // The usable source rows have run out, so the surplus target row is marked for deletion
      // rather than taken out of the collection here.
      target->MarkForDelete();
    }
  }
  // The source rows still left are appended. The refusal test is repeated because this loop does
  // not go through the search above.
  for (; i < sourceCount; ++i) {
    IRef<IZvBusinessObject> row = from->GetBusinessObject(i);
    if (!row || !row->CanAssignRow()) continue;
    IRef<IZvBusinessObject> added = to->AddNewObject();
    PropagateExtensionsTo(added);
    WithObjectShieldOff(row, [&] { added->Assign(row); });
  }
}

bool TZvCustomBusinessObject::CanAssignRow() { return !RowDeletedOrMarked(FState); }

void TZvCustomBusinessObject::FakeAssign(const IRef<IZvBusinessObject>& ASource) {
  fFakeAssign = true;
  {
    // The flag is dropped even when the assign fails, so a later ordinary Assign copies
    // collections again. After a failure the identity lines below are not reached.
    TZvScopeExit atEnd([&] { fFakeAssign = false; });
    Assign(ASource);
  }
  FOID = ASource->GetOID();
  // The stored object's version goes with its identity: an update carries
  // it, and with another one the record reads as changed by another user.
  FVersion = ASource->GetVersion();
  // The state is set last, so that it replaces whatever the assign's own update block left behind.
  SetState(ASource->GetState());
}

// ---------------------------------------------------------------------------
// Copies of single fields

void TZvCustomBusinessObject::CopyFieldValueFrom(const IRef<IZvBusinessObject>& ASource,
                                                 const UnicodeString& AFieldName) {
  IRef<IZvBusinessData> source = Supports<IZvBusinessData>(ASource);
  IRef<IZvBusinessDataDataProtectionInternals> reader = Supports<IZvBusinessDataDataProtectionInternals>(ASource);
  // Codes below 1 stand for a name that was not found, and no description is fetched for them.
  const int32_t sourceCode = source ? source->GetFieldCode(AFieldName) : 0;
  const int32_t code = GetFieldCode(AFieldName);
  PZvBusinessFieldDescRecord from = sourceCode >= 1 ? source->GetFieldDesc(sourceCode) : nullptr;
  PZvBusinessFieldDescRecord to = code >= 1 ? GetFieldDesc(code) : nullptr;
  // The types must be equal, as the value is moved without conversion. If a field is missing or
  // the types differ, the method asserts and copies nothing.
  const bool consistent = reader && from && to && from->DataType == to->DataType;
  AssertCondition(consistent);
  if (!consistent) return;
  std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(to->DataType, AFieldName));
  reader->GetFieldValue(sourceCode, value.get(), false);
  // The right to the target field is tested before the write, so a refused copy leaves the old
  // value in place.
  if (UseOfDataProtection() && !Accessible(code))
    throw EDataProtection_CannotWrite(Format(u"Nemáte oprávnění k hodnotě chráněné položky \"%0:s\" z třídy "
                                             u"\"%1:s\" záznamu \"%2:s\"!",
                                             {to->Name, GetDisplayTypeName(), GetOID()}));
  DoSetFieldValue(code, value.get());
}

// Fields are copied one at a time in list order, so an exception part way leaves the earlier ones
// already copied. With AOnlyModifiable set, fields that cannot be updated are skipped without an
// error.
void TZvCustomBusinessObject::CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource, TStrings* AFieldNames,
                                                  bool AOnlyModifiable) {
  for (int i = 0; i < AFieldNames->Count(); ++i) {
    const UnicodeString name = AFieldNames->Get(i);
    if (AOnlyModifiable && !CanUpdateField(name)) continue;
    CopyFieldValueFrom(ASource, name);
  }
}

void TZvCustomBusinessObject::CopyFieldValuesFrom(const IRef<IZvBusinessObject>& ASource,
                                                  const std::vector<UnicodeString>& AFieldNames,
                                                  bool AOnlyModifiable) {
  for (const UnicodeString& name : AFieldNames) {
    if (AOnlyModifiable && !CanUpdateField(name)) continue;
    CopyFieldValueFrom(ASource, name);
  }
}

void TZvCustomBusinessObject::CopyUserFieldValuesFrom(const IRef<IZvBusinessObject>& ASource,
                                                      bool AOnlyReplicateable, bool AOnlyImportable) {
  // The source's user field names are read through the concrete class, so a source of another
  // implementation is refused with an exception.
  IRef<IZvInstance> instance = Supports<IZvInstance>(ASource);
  auto* source = instance ? dynamic_cast<TZvCustomBusinessObject*>(instance->GetInstance()) : nullptr;
  if (!source) throw EInvalidCast(u"Invalid class typecast");
  TStringList theirs, ours;
  // Names are matched without regard to case, so "Color" on one side finds "COLOR" on the other.
  theirs.SetCaseSensitive(false);
  ours.SetCaseSensitive(false);
  source->GetUserFieldNames(&theirs, false);
  GetUserFieldNames(&ours, false);
  // With neither option set the mask stays zero and the test below lets every field through. With
  // both set, a field needs both kinds.
  TZvBusinessFieldKinds required = 0;
  if (AOnlyReplicateable) required |= ZvFieldKinds({fkReplicatable});
  if (AOnlyImportable) required |= ZvFieldKinds({fkImportable});
  for (int i = 0; i < theirs.Count(); ++i) {
    const UnicodeString name = theirs.Get(i);
    if (ours.IndexOf(name) < 0) continue;
    const int32_t sourceCode = source->GetFieldCode(name);
    const int32_t code = GetFieldCode(name);
    AssertCondition(sourceCode >= 1 && code >= 1);
    if (sourceCode < 1 || code < 1) continue;
    PZvBusinessFieldDescRecord from = source->GetFieldDesc(sourceCode);
    PZvBusinessFieldDescRecord to = GetFieldDesc(code);
    // The kinds are judged on the source's field. Fields of differing types are skipped here,
    // since CopyFieldValueFrom would assert on them.
    if (from->DataType == to->DataType && (from->Kind & required) == required) CopyFieldValueFrom(ASource, name);
  }
}

// ---------------------------------------------------------------------------
// The server time of validation

TDateTime TZvCustomBusinessObject::GetInternalValidateServerDateTime() {
  // The time is read once and then kept, so checks that follow one another compare against the
  // same moment. Zero means not read yet; without a time service it is returned as zero, and the
  // next call asks again.
  if (fInternalValidateServerDateTime == 0)
    if (IRef<IZvServerDateTime> server = ZvQueryExtension<IZvServerDateTime>(GetAppContext()))
      fInternalValidateServerDateTime = server->GetServerDateTime();
  return fInternalValidateServerDateTime;
}
