// Revisions of a business object: frozen copies kept as rows of the
// class's own table, marked with the revised object, a description, the
// date, the author and a number; and the object's description and links
// for the cross-links tab of site forms.
#include "DateUtils.h"
#include "Backend.Db.h"
#include "Lists.h"
#include "SysUtils.h"
#include "iZRLScope.h"
#include "iZelvo.h"
#include "uBusObj.h"
#include "uError.h"
#include "iPersistActions.h"
#include "uRevisionsData.h"

namespace {

// The largest int32_t value marks the live record. Saved copies count up from 1 instead, because
// CreateRevision takes GetLastRevision() + 1.
constexpr int32_t kLiveRevision = 2147483647;

// One clock is shared by every object in the process. It is a function-local static, so it exists
// from the first call on, whichever code asks first. The default yields today's date with no time
// part.
std::function<TDateTime()>& RevisionClock() {
  static std::function<TDateTime()> clock = [] { return Date(); };
  return clock;
}

// A moniker that does not offer the internal services interface is left bound as it was, without
// an error.
void Rebind(const IRef<IZvBusinessMoniker>& AMoniker, const UnicodeString& AOID) {
  if (IRef<IZvBusinessMonikerInternalServices> s = Supports<IZvBusinessMonikerInternalServices>(AMoniker))
    s->BindToIdentity(AOID);
}

}  // namespace

// An empty function restores the default clock, so the stored clock can be called without a check.
void TZvCustomBusinessObject::SetRevisionClock(std::function<TDateTime()> AClock) {
  RevisionClock() = AClock ? std::move(AClock) : [] { return Date(); };
}

// The link to the revised object decides this, not the revision number. CreateRevision relies on
// it to refuse a copy of a copy.
bool TZvCustomBusinessObject::IsRevisionData() {
  return fClass->ClassSupportsRevisions() && fRevided_ID && !fRevided_ID->GetIsNull();
}

// ---------------------------------------------------------------------------
// The revision fields of the live record

void TZvCustomBusinessObject::AddRevisionParameters(TZvParameters* AParams) {
  // The values below describe a live record: no revised object, no author and the live number.
  // They must agree with ResetRevisionProperties, and the names with those that
  // SetRevisionFieldValue recognises and CreateRevision overwrites.
  if (!fClass->ClassSupportsRevisions()) return;
  AParams->GetOrCreateParam(dtString, u"Revided_ID")->SetAsString(u"0000000000");
  AParams->GetOrCreateParam(dtString, u"RevisionDescription")->SetAsString(UnicodeString());
  AParams->GetOrCreateParam(dtDateTime, u"RevisionDate$DATE")->SetAsDateTime(0);
  AParams->GetOrCreateParam(dtString, u"RevisionAuthor_ID")->SetAsString(u"0000000000");
  AParams->GetOrCreateParam(dtInteger, u"Revision")->SetAsInteger(kLiveRevision);
}

// Puts the loaded fields back to the same live state that AddRevisionParameters writes as
// parameters. The two links are rebound in place, so the moniker objects themselves stay the same.
void TZvCustomBusinessObject::ResetRevisionProperties() {
  for (const IRef<IZvBusinessMoniker>& m : {fRevided_ID, fRevisionAuthor_ID}) Rebind(m, u"0000000000");
  fRevisionDescription.clear();
  fRevisionDate = 0;
  fRevision = kLiveRevision;
}

// Returns true only when the parameter was one of the five revision fields and has been taken
// over. False means that the class has no revisions or that the name is a different one. Names are
// compared without regard to case.
bool TZvCustomBusinessObject::SetRevisionFieldValue(TZvParameter* AParam) {
  if (!fClass->ClassSupportsRevisions()) return false;
  const UnicodeString& n = AParam->Name();
  if (SameText(n, u"Revided_ID"))
    Rebind(fRevided_ID, AParam->GetAsString());
  else if (SameText(n, u"RevisionDescription"))
    fRevisionDescription = AParam->GetAsString();
  else if (SameText(n, u"RevisionDate$DATE"))
    fRevisionDate = AParam->GetAsDateTime();
  else if (SameText(n, u"RevisionAuthor_ID"))
    Rebind(fRevisionAuthor_ID, AParam->GetAsString());
  else if (SameText(n, u"Revision"))
    fRevision = AParam->GetAsInteger();
  else
    return false;
  return true;
}

// ---------------------------------------------------------------------------
// Creating a revision

UnicodeString TZvCustomBusinessObject::CreateRevision(const UnicodeString& ADescription,
                                                      TZvParameters* AChangedValues) {
  // Checked before a transaction is opened, so a refusal leaves nothing to roll back.
  if (IsRevisionData()) throw ZvError::Create(1548, u"Nelze ukládat objekt načtený z dat revize.", esSerious);
  IRef<IZvObjectSpace> os = GetObjectSpace();
  // A transaction that is already running is joined, and its owner commits or rolls back. This
  // matters for the nested calls made for owned objects and rows: a nested call that finds the
  // transaction open must not commit its part of the copy early.
  const bool own = !os->GetInTransaction();
  if (own) os->StartTransaction(taReadCommited);
  UnicodeString id;
  try {
    // The ID is needed before the row is written, because owned objects and collection rows are
    // pointed at it.
    id = CreateOID();
    std::unique_ptr<TZvParameters> values = std::make_unique<TZvParameters>();
    PrepareFieldParameters(values.get());
    // The copy starts from the object's current field values. The assignments that follow replace
    // what must differ: its own identity, the version and the revision fields.
    GetFieldValues(values.get(), false);
    values->GetOrCreateParam(dtString, u"ID")->SetAsString(id);
    values->GetOrCreateParam(dtInteger, u"ObjVersion")->SetAsInteger(0);
    values->GetOrCreateParam(dtString, u"Revided_ID")->SetAsString(GetOID());
    values->GetOrCreateParam(dtString, u"RevisionDescription")->SetAsString(ADescription);
    // The cast to an integer cuts off the time of day, whatever clock is installed: 45000.75 is
    // stored as 45000.
    values->GetOrCreateParam(dtDateTime, u"RevisionDate$DATE")->SetAsDateTime(static_cast<double>(static_cast<int64_t>(RevisionClock()())));
    IRef<IZvCompanyCache> cc = CompanyCache();
    values->GetOrCreateParam(dtString, u"RevisionAuthor_ID")->SetAsString(cc ? cc->GetUserID() : u"0000000000");
    // With no earlier revision GetLastRevision returns 0 and this copy becomes 1; after revision 4
    // it becomes 5.
    values->GetOrCreateParam(dtInteger, u"Revision")->SetAsInteger(GetLastRevision() + 1);
    BeforeInsertRevision(values.get());
    // Applied after BeforeInsertRevision, so the caller's values are laid over both the copied
    // ones and those set there. ReviseOwned depends on this to replace the owner link.
    if (AChangedValues) values->ChangeValues(AChangedValues);
    // Must run before the insert, since it may put the IDs of owned objects' revisions into the
    // values about to be written.
    CreateRevisionsForOwnedObjects(id, values.get());
    Run::Op(os, Op::InsertEntity(GetPersistCLSID(), id, values.get()));
    ZvForgetQueryResults(*os);
    // Collection rows refer to this revision by ID and change nothing in its values, so they are
    // copied once its row has been inserted.
    CreateRevisionsForOwnedCollections(id);
    if (own) os->Commit();
  } catch (...) {
    // Only the transaction started here is rolled back. In a joined one the exception goes on to
    // the caller, who decides about the whole.
    if (own) ZvRollBackKeepingFailure([&] { os->RollBack(); });
    throw;
  }
  return id;
}

// An object without the revision interface answers false rather than failing.
bool TZvCustomBusinessObject::DoCanCreateRevisionForOwnedObject(const IRef<IZvBusinessObject>& AObject) {
  IRef<IZvBusinessRevisionServices> r = Supports<IZvBusinessRevisionServices>(AObject);
  return r && r->SupportsRevisions();
}

bool TZvCustomBusinessObject::CanCreateRevisionForOwnedObject(const IRef<IZvBusinessObject>& AObject) {
  bool result = DoCanCreateRevisionForOwnedObject(AObject);
  // The script is asked only after the built-in check has agreed, so it can forbid a revision but
  // cannot allow one the check refused.
  if (result && HasScript(u"_CanCreateRevisionForOwnedObject_Hook")) {
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this),
                                        dynamic_cast<const TObject*>(AObject.get()), result});
    RunHookVar(u"_CanCreateRevisionForOwnedObject_Hook", args);
    result = args.GetElement(0).AsBoolean();
  }
  return result;
}

// Works like the check for owned objects, but for a whole collection, named by its field code. The
// script is again consulted only after a positive answer.
bool TZvCustomBusinessObject::CanCreateRevisionForOwnedCollection(int32_t AFieldCode) {
  bool result = DoCanCreateRevisionForOwnedCollection(AFieldCode);
  if (result && HasScript(u"_CanCreateRevisionForOwnedCollection_Hook")) {
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), AFieldCode, result});
    RunHookVar(u"_CanCreateRevisionForOwnedCollection_Hook", args);
    result = args.GetElement(0).AsBoolean();
  }
  return result;
}

// Requires exactly one owner field. None, several, or an object that gives no field descriptions
// all end in the assertion, because a copied row could not be tied to its owner's revision
// unambiguously.
TZvBusinessFieldDescRecord TZvCustomBusinessObject::GetOwnerFieldDesc(const IRef<IZvBusinessObject>& AObject) {
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(AObject);
  IRef<IZvFieldsStructure> fields = data ? data->GetFieldDescriptions(nullptr, fsBoth) : nullptr;
  TZvBusinessFieldDescRecord owner;
  int found = 0;
  for (int32_t i = 0; fields && i < fields->GetCount(); ++i)
    if (ZvHasFieldKind(fields->GetDesc(i)->Kind, fkOwner)) {
      owner = *fields->GetDesc(i);
      ++found;
    }
  if (found != 1) ZRLAssertFailed(u"Owner field hasn't been found.", "base/lib/Core/uBusObj", __LINE__);
  return owner;
}

namespace {

// A revision of an owned object or row pointing to its owner's revision.
UnicodeString ReviseOwned(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AOwnerField,
                          const UnicodeString& ARevisionID) {
  // The single override swaps the owner link. If row R belongs to object A and A's revision is A1,
  // the copy of R gets A1 in its owner field, while R itself keeps pointing to A.
  TZvParameters changed;
  changed.NewFromDataType(dtString, AOwnerField)->SetAsString(ARevisionID);
  return Supports<IZvBusinessRevisionServices>(AObject)->CreateRevision(UnicodeString(), &changed);
}

}  // namespace

void TZvCustomBusinessObject::CreateRevisionsForOwnedObjects(const UnicodeString& ARevisionID, TZvParameters* AValues) {
  for (int32_t i = 0; fFStructure && i < fFStructure->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    // Links to objects that are not owned are passed over, so the copy keeps referring to the same
    // object as the live record.
    if (!ZvHasFieldKind(d->Kind, fkObjectLink) || !ZvHasFieldKind(d->Kind, fkOwned)) continue;
    IRef<IZvBusinessMoniker> m = ResolveReference(d->Code);
    if (!m || m->GetIsNull()) continue;
    IRef<IZvBusinessObject> owned = m->GetBusinessObject();
    if (!owned || !CanCreateRevisionForOwnedObject(owned)) continue;
    // The side that stores the link decides the method. A persistent link is a value of this
    // object's row, so the owned object is copied first and the new ID is placed in AValues.
    // Otherwise the owned object points back through its owner field, and its copy must receive
    // ARevisionID there.
    if (ZvHasFieldKind(d->Kind, fkPersistent)) {
      UnicodeString revision = Supports<IZvBusinessRevisionServices>(owned)->CreateRevision(UnicodeString(), nullptr);
      AValues->GetOrCreateParam(dtString, d->Name)->SetAsString(revision);
    } else {
      ReviseOwned(owned, GetOwnerFieldDesc(owned).Name, ARevisionID);
    }
  }
}

void TZvCustomBusinessObject::CreateRevisionsForOwnedCollections(const UnicodeString& ARevisionID) {
  for (int32_t i = 0; fFStructure && i < fFStructure->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (!ZvHasFieldKind(d->Kind, fkObjectCollection) || !ZvHasFieldKind(d->Kind, fkOwned)) continue;
    if (!CanCreateRevisionForOwnedCollection(d->Code)) continue;
    IRef<IZvBusinessMonikerCollection> rows = ResolveLoadedCollectionReference(d->Code);
    if (!rows || rows->GetCount() == 0) continue;
    // Looked up once on the first row and used for all, which presumes that the rows of a
    // collection share the same owner field.
    UnicodeString ownerField = GetOwnerFieldDesc(rows->GetBusinessObject(0)).Name;
    for (int32_t r = 0; r < rows->GetCount(); ++r) {
      IRef<IZvBusinessObject> row = rows->GetBusinessObject(r);
      // Rows in the new state are skipped, so the revision covers only rows that are not freshly
      // added.
      if (row && !ZvHasState(row->GetState(), osNew)) ReviseOwned(row, ownerField, ARevisionID);
    }
  }
}

// ---------------------------------------------------------------------------
// The class's revision statements

IRef<IZvPersistAction> TZvCustomBusinessObject::RevisionAction(int32_t ACode) {
  // Each caller gives the action back with ReleaseAction when done, and does so through a scope
  // guard so that an exception cannot skip it.
  IRef<IZvObjectSpaceClassServices> services = GetClassServices();
  AssertCondition(static_cast<bool>(services));
  return services->GetFastClassAction(ACode, true);
}

// Reads the first column of the first row for this object. Without a row the result stays 0, which
// makes the first revision number 1.
int32_t TZvCustomBusinessObject::GetLastRevision() {
  IRef<IZvPersistAction> action = RevisionAction(GetLastRevisionActionCode());
  int32_t result = 0;
  {
    TZvScopeExit atEnd([&] { action->ReleaseAction(); });
    action->GetInputParams()->NewStrData(u"Revided_ID", GetOID());
    action->Execute(false);
    if (action->ReadLine()) result = action->GetReadBuffer()->GetIntData(0);
  }
  return result;
}

void TZvCustomBusinessObject::GetRevisionsData(TZvRevisionsData* AData) {
  IRef<IZvPersistAction> action = RevisionAction(GetRevisionsDataActionCode());
  TZvScopeExit atEnd([&] { action->ReleaseAction(); });
  action->GetInputParams()->NewStrData(u"Revided_ID", GetOID());
  action->Execute(false);
  // Items are appended in the order the statement returns them, and AData is not cleared first.
  // The reads depend on the column order: column 2 is read as a floating-point value, column 4 as
  // an integer and the others as text.
  while (action->ReadLine()) {
    TZvCustomRowBuffer* row = action->GetReadBuffer();
    AData->AddItem(row->GetDataAsString(0), row->GetDataAsString(1), row->GetFloatData(2),
                   row->GetDataAsString(3), row->GetIntData(4), row->GetDataAsString(5));
  }
}

// Common frame for the statements that alter one revision. AInputs fills the parameters just
// before execution. The row count is checked inside the try block, so a failed check takes the
// same rollback path as a failed statement.
void TZvCustomBusinessObject::RunRevisionStatement(int32_t ACode,
                                                   const std::function<void(TZvInputRowBuffer&)>& AInputs) {
  IRef<IZvObjectSpace> os = GetObjectSpace();
  const bool own = !os->GetInTransaction();
  if (own) os->StartTransaction(taReadCommited);
  try {
    IRef<IZvPersistAction> action = RevisionAction(ACode);
    {
      // The inner block ends the use of the action before the commit, and on failure before the
      // rollback.
      TZvScopeExit atEnd([&] { action->ReleaseAction(); });
      AInputs(*action->GetInputParams());
      action->Execute(false);
      // Exactly the one revision named is changed.
      AssertCondition(action->GetRowsAffected() == 1);
    }
    if (own) os->Commit();
  } catch (...) {
    if (own) ZvRollBackKeepingFailure([&] { os->RollBack(); });
    throw;
  }
}

void TZvCustomBusinessObject::ChangeRevisionDescription(const UnicodeString& ARevisionID,
                                                        const UnicodeString& ADescription) {
  RunRevisionStatement(ChangeRevisionDescriptionActionCode(), [&](TZvInputRowBuffer& AIn) {
    AIn.NewStrData(u"Revision_ID", ARevisionID);
    AIn.NewStrData(u"Description", ADescription);
    // The object's own ID goes along with the revision's, so the statement receives both the
    // revision and the object it belongs to.
    AIn.NewStrData(u"Revided_ID", GetOID());
  });
}

// Uses the same frame as the change of description, so deleting must also affect exactly one row,
// or the call fails.
void TZvCustomBusinessObject::RevisionDelete(const UnicodeString& ARevisionID) {
  RunRevisionStatement(RevisionDeleteActionCode(), [&](TZvInputRowBuffer& AIn) {
    AIn.NewStrData(u"Revision_ID", ARevisionID);
    AIn.NewStrData(u"Revided_ID", GetOID());
  });
}

bool TZvCustomBusinessObject::CanCompareFieldWithRevision(int32_t AFieldCode) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(AFieldCode, d)) return false;
  // The owner link is left out because a copied row points to the owner's revision instead of the
  // live owner, so it would differ every time. Owned collections are accepted below even when they
  // are not persistent fields.
  if (ZvHasFieldKind(d->Kind, fkPersistent) && !ZvHasFieldKind(d->Kind, fkOwner)) return true;
  return ZvHasFieldKind(d->Kind, fkObjectCollection) && ZvHasFieldKind(d->Kind, fkOwned);
}

// ---------------------------------------------------------------------------
// Cross-links

UnicodeString TZvCustomBusinessObject::GetLinkDescription(TObject* ASiteForm) {
  // The built-in text is the starting value, and it is returned unchanged when the object has
  // neither hook.
  UnicodeString text = DoGetLinkDescription(ASiteForm);
  const TObject* self = this;
  if (HasScript(u"GetLinkDescription_Hook")) {
    Variant args = CreateScriptingArgs({self, text});
    RunHookVar(u"GetLinkDescription_Hook", args);
    text = args.GetElement(0).AsString();
  }
  if (HasScript(u"GetLinkDescription2_Hook")) {
    Variant args = CreateScriptingArgs({self, text, static_cast<const TObject*>(ASiteForm)});
    RunHookVar(u"GetLinkDescription2_Hook", args);
    text = args.GetElement(0).AsString();
  }
  return text;
}

void TZvCustomBusinessObject::AddLinks(TStringList* AGroups, TStringList* AObjects, TObject* ASiteForm) {
  // Both lists belong to the caller and are required even when there is no script to fill them.
  AssertCondition(AGroups != nullptr && AObjects != nullptr);
  // Without the script the lists keep whatever they held; they are emptied only when the script is
  // about to fill them.
  if (!HasScript(u"AddLinks")) return;
  RunProfiled(u"AddLinks", [&] {
    AGroups->Clear();
    AObjects->Clear();
    RunHook(u"AddLinks", CreateScriptingArgs({static_cast<const TObject*>(this), static_cast<const TObject*>(AGroups),
                                              static_cast<const TObject*>(AObjects),
                                              static_cast<const TObject*>(ASiteForm)}));
  });
}
