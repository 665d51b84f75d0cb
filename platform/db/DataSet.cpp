// The data set's ring of record buffers, states and data events, the data
// sources and the data links (see docs/contracts/data-sets.md).
#include <algorithm>
#include <functional>

#include "DB.h"

using namespace DBConsts;

namespace {
// Limit for the rows kept in memory. SetBufferCount clamps to it and allocates one slot more, so
// at most 1025 buffers exist: 1024 rows plus the spare that the next fetch is read into.
constexpr int kMaxBufferCount = 1024;
}

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner),
      FFields(std::make_unique<TFields>(this)),
      FFieldList(std::make_unique<TFields>(this, true)),
      FFieldDefs(std::make_unique<TFieldDefs>(this, this)) {}

TDataSet::~TDataSet() {
  // Destroying comes first so that the csDestroying tests in SetActive apply, and closing releases
  // buffers while the fields still exist. An exception goes to the application handler because
  // none may leave a destructor.
  Destroying();
  try {
    Close();
  } catch (...) {
    ApplicationHandleException(this);
  }
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
  DestroyFields();
}

// ---------------------------------------------------------------------------
// Opening and closing

void TDataSet::SetActive(bool Value) {
  // While the component is being streamed in, the wish is only stored, as other properties may not
  // have been read yet. Loaded carries it out.
  if (ComponentState().Contains(csReading)) {
    FStreamedActive = Value;
    return;
  }
  if (Active() == Value) return;
  if (Value) {
    DoBeforeOpen();
    try {
      OpenCursor(false);
    } catch (...) {
      // A failed InternalOpen leaves FInternalOpenComplete false, so OpenCursorComplete takes its
      // closing branch and returns to dsInactive before the exception goes on. In state dsOpening
      // the open is still under way and is not completed here.
      if (FState != dsOpening) OpenCursorComplete();
      throw;
    }
    if (FState != dsOpening) OpenCursorComplete();
  } else {
    if (!ComponentState().Contains(csDestroying)) DoBeforeClose();
    // The state changes first so that sources and links turn inactive before CloseCursor frees the
    // buffers under them.
    SetState(dsInactive);
    CloseCursor();
    if (!ComponentState().Contains(csDestroying)) DoAfterClose();
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  try {
    if (FStreamedActive) SetActive(true);
  } catch (...) {
    if (ComponentState().Contains(csDesigning))
      InternalHandleException();
    else
      throw;
  }
}

void TDataSet::OpenCursor(bool InfoQuery) {
  if (InfoQuery)
    InternalInitFieldDefs();
  else if (FState != dsOpening)
    DoInternalOpen();
}

// FDefaultFields is taken before InternalOpen, since that call may create fields and the count
// would no longer tell whether any existed beforehand. UpdateBufferCount also fetches the first
// rows, and FBOF is set after it because ActivateBuffers clears the flag.
void TDataSet::DoInternalOpen() {
  FDefaultFields = FieldCount() == 0;
  InternalOpen();
  FInternalOpenComplete = true;
  UpdateBufferCount();
  FBOF = true;
}

void TDataSet::OpenCursorComplete() {
  if (FInternalOpenComplete) {
    SetState(dsBrowse);
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
  } else {
    SetState(dsInactive);
    CloseCursor();
  }
}

// Undoes an open, complete or not. Field buffers and the ring are released before InternalClose,
// while the descendant's cursor is still there. Handles from StoreVariant end here, as FVariants
// is emptied.
void TDataSet::CloseCursor() {
  FInternalOpenComplete = false;
  FreeFieldBuffers();
  ClearBuffers();
  SetBufListSize(0);
  InternalClose();
  FBufferCount = 0;
  FDefaultFields = false;
  FVariants.clear();
}

void TDataSet::InitFieldDefs() {
  if (IsCursorOpen()) {
    InternalInitFieldDefs();
  } else {
    try {
      OpenCursor(true);
    } catch (...) {
      CloseCursor();
      throw;
    }
    CloseCursor();
  }
  FFieldDefs->SetUpdated(true);
}

// Rebuilds the definitions from the fkData fields, numbering from 1 with parents before children.
// With A, an object field B holding X and Y, and C, the numbers are A 1, B 2, X 3, Y 4, C 5. A
// nested data set field gets no children.
void TDataSet::InitFieldDefsFromFields() {
  FFieldDefs->BeginUpdate();
  try {
    FFieldDefs->Clear();
    int no = 1;
    // Object fields give definitions with child definitions.
    std::function<void(TFieldDefs*, TField*)> add = [&](TFieldDefs* defs, TField* f) {
      if (f->FieldKind() != fkData) return;
      TFieldDef* d = defs->AddFieldDef();
      d->SetName(f->FieldName());
      d->SetDataType(f->DataType());
      d->SetSize(f->Size());
      d->SetRequired(f->Required());
      if (f->ReadOnly()) d->SetAttributes(d->Attributes() + TFieldAttributes{faReadonly});
      d->SetFieldNo(no++);
      if (auto* o = dynamic_cast<TObjectField*>(f); o && f->DataType() != ftDataSet)
        for (int i = 0; i < o->FieldCount(); ++i) add(d->ChildDefs(), o->Fields()[i]);
    };
    for (int i = 0; i < FieldCount(); ++i)
      if (!FFields->Fields(i)->ParentField()) add(FFieldDefs.get(), FFields->Fields(i));
  } catch (...) {
    FFieldDefs->EndUpdate();
    throw;
  }
  FFieldDefs->EndUpdate();
}

// Builds a flat list of full names on first use and keeps it until FFieldDefListValid is cleared,
// as deFieldListChange does. An object Addr with child City gives Addr and Addr.City; an array
// Scores gives Scores and Scores[0], since the prefix is passed on unchanged.
const TFieldDefList& TDataSet::FieldDefList() {
  if (!FFieldDefListValid) {
    FFieldDefList.clear();
    // An array's elements carry their index in their names ("Scores[0]")
    // and stand in the array's place of the path.
    std::function<void(TFieldDefs*, const UnicodeString&)> walk = [&](TFieldDefs* defs, const UnicodeString& prefix) {
      for (int i = 0; i < defs->Count(); ++i) {
        TFieldDef* d = defs->Items(i);
        UnicodeString name = prefix.empty() ? d->Name() : prefix + u"." + d->Name();
        FFieldDefList.push_back({name, d});
        if (d->HasChildDefs()) walk(d->ChildDefs(), d->DataType() == ftArray ? prefix : name);
      }
    };
    walk(FFieldDefs.get(), UnicodeString());
    // Definitions without a number are numbered in list order.
    int no = 1;
    // An unnumbered definition takes the running number, and a numbered one pushes that number
    // past its own: 0, 5, 0 becomes 1, 5, 6. BindFields copies these numbers into the fields.
    for (auto& e : FFieldDefList)
      if (e.Def->FieldNo() == 0) e.Def->SetFieldNo(no++); else no = std::max(no, e.Def->FieldNo() + 1);
    FFieldDefListValid = true;
  }
  return FFieldDefList;
}

void TDataSet::CreateFields() {
  // Object fields make their sub-fields with them.
  std::function<void(TField*)> automatic = [&](TField* f) {
    f->SetLifeCycle(lcAutomatic);
    if (auto* o = dynamic_cast<TObjectField*>(f))
      for (int i = 0; i < o->FieldCount(); ++i) automatic(o->Fields()[i]);
  };
  for (int i = 0; i < FFieldDefs->Count(); ++i) {
    TFieldDef* d = FFieldDefs->Items(i);
    if (d->DataType() == ftUnknown || d->Attributes().Contains(faHiddenCol)) continue;
    if (!DefaultFieldClass(d->DataType())) continue;
    automatic(d->CreateField(this));
  }
}

// Flattens the field tree, parent before children, whatever FObjectView says, and caches the
// result. The top loop skips sub-fields because the recursion adds them; without that test a flat
// FFields list would yield them twice.
TFieldList& TDataSet::FieldList() {
  if (!FFieldListValid) {
    FFieldList->FList.clear();
    std::function<void(TField*)> add = [&](TField* f) {
      FFieldList->FList.push_back(f);
      if (auto* o = dynamic_cast<TObjectField*>(f))
        for (TField* c : o->FFields->FList) add(c);
    };
    for (TField* f : FFields->FList)
      if (!f->ParentField()) add(f);
    FFieldListValid = true;
  }
  return *FFieldList;
}

// Reorders FFields to suit FObjectView: top-level fields alone when it is on, otherwise each
// object field followed by its descendants. Listeners hear deFieldListChange only if the order
// really changed, and never during destruction.
void TDataSet::ReshapeFields() {
  std::vector<TField*> out;
  std::function<void(TField*)> add = [&](TField* f) {
    out.push_back(f);
    if (FObjectView) return;
    if (auto* o = dynamic_cast<TObjectField*>(f))
      for (TField* c : o->FFields->FList) add(c);
  };
  for (TField* f : FFields->FList)
    if (!f->ParentField()) add(f);
  FFieldListValid = false;
  if (out == FFields->FList) return;
  FFields->FList = std::move(out);
  if (!ComponentState().Contains(csDestroying)) DataEvent(deFieldListChange, 0);
}

void TDataSet::SetObjectView(bool Value) {
  if (Value == FObjectView) return;
  CheckInactive();
  FObjectView = Value;
  ReshapeFields();
}

// Asks FFields first, then compares the full paths of sub-fields, so Addr.City is found even when
// object view keeps City out of FFields. An unknown name gives null, where FieldByName raises.
TField* TDataSet::FindField(StringView FieldName) const {
  if (TField* f = FFields->FindField(FieldName)) return f;
  for (TField* f : const_cast<TDataSet*>(this)->FieldList().FList)
    if (f->ParentField() && AnsiSameText(f->FullName(), FieldName)) return f;
  return nullptr;
}

TField* TDataSet::FieldByName(StringView FieldName) const {
  TField* f = FindField(FieldName);
  if (!f) DatabaseErrorFmt(SFieldNotFound, {UnicodeString(FieldName)}, const_cast<TDataSet*>(this));
  return f;
}

void TDataSet::DestroyFields() {
  FFields->Clear();
  FFieldListValid = false;
}

// Ties fields to the definitions by full name, or with Binding false sets their numbers to 0. The
// counters restart at 0 on both paths. A stored field without a definition of its name stops the
// binding with an error.
void TDataSet::BindFields(bool Binding) {
  FCalcFieldsSize = 0;
  FBlobFieldCount = 0;
  FInternalCalcFields = false;
  const TFieldDefList& list = FieldDefList();
  TFieldList& all = FieldList();
  for (int i = 0; i < all.Count(); ++i) {
    TField* f = all.Fields(i);
    if (!Binding) {
      f->FFieldNo = 0;
      continue;
    }
    if (f->FieldKind() == fkCalculated || f->FieldKind() == fkLookup) {
      f->FFieldNo = -1;
      // Calculated and lookup fields are laid out one after another, each taking its DataSize plus
      // one byte. Sizes 4 and 8 give offsets 0 and 5 and a total of 14.
      f->FOffset = FCalcFieldsSize;
      FCalcFieldsSize += f->DataSize() + 1;
    } else if (f->FieldKind() == fkAggregate) {
      f->FFieldNo = -1;
    } else {
      const TFieldDefListEntry* found = nullptr;
      for (const auto& e : list)
        if (AnsiSameText(e.Name, f->FullName())) found = &e;
      if (!found) DatabaseErrorFmt(SFieldNotFound, {f->DisplayName()}, this);
      if (f->FieldKind() == fkInternalCalc) FInternalCalcFields = true;
      if (found->Def->DataType() != f->DataType() &&
          !(f->DataType() == ftString && found->Def->DataType() == ftFixedChar) &&
          !(f->DataType() == ftWideString && found->Def->DataType() == ftFixedWideChar) &&
          !(f->IsBlob() && DefaultFieldClass(found->Def->DataType()) &&
            found->Def->DataType() >= ftBlob && found->Def->DataType() <= ftTypedBinary))
        DatabaseErrorFmt(SFieldTypeMismatch,
                         {f->DisplayName(), FieldTypeName(f->DataType()), FieldTypeName(found->Def->DataType())}, this);
      f->FFieldNo = found->Def->FieldNo();
      // For a blob, FOffset is its ordinal among the blob fields, counted from 0, not a byte
      // position.
      if (f->IsBlob()) f->FOffset = FBlobFieldCount++;
    }
  }
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove)
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = FFields->Fields(i);
      if (f->FLookupDataSet == AComponent) f->FLookupDataSet = nullptr;
    }
}

void TDataSet::CheckActive() {
  if (FState == dsInactive) DatabaseError(SDataSetClosed, this);
}

void TDataSet::CheckInactive() {
  if (Active()) DatabaseError(SDataSetOpen, this);
}

// ---------------------------------------------------------------------------
// States and events

void TDataSet::SetState(TDataSetState Value) {
  // Clearing FModified with the state means a fresh edit starts unmodified, which CheckBrowseMode
  // relies on to choose between Post and Cancel.
  if (FState != Value) {
    FState = Value;
    FModified = false;
    DataEvent(deUpdateState, 0);
  }
}

// Switches the state without sending deUpdateState, and the raised FDisableCount holds back other
// events too. Must be paired with RestoreState, given the returned value, or notifications stay
// off.
TDataSetState TDataSet::SetTempState(TDataSetState Value) {
  TDataSetState r = FState;
  FState = Value;
  ++FDisableCount;
  return r;
}

void TDataSet::RestoreState(TDataSetState Value) {
  FState = Value;
  --FDisableCount;
}

void TDataSet::DataEvent(TDataEvent Event, NativeInt Info) {
  // Disabled controls or dsBlockRead hold back only the forwarding to sources; the bookkeeping in
  // the switch still runs.
  const bool notify = FDisableCount == 0 && FState != dsBlockRead;
  switch (Event) {
    case deFieldChange: {
      auto* f = reinterpret_cast<TField*>(Info);
      if (f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc) SetModified(true);
      UpdateCalcFields();
      break;
    }
    case deFieldListChange:
      FFieldDefListValid = false;
      FFieldListValid = false;
      break;
    case dePropertyChange: FFieldDefs->SetUpdated(false); break;
    case deLayoutChange:
      // A layout change missed while disabled replaces the plain deDataSetChange that
      // DisableControls set up, so that EnableControls makes links look up their fields again.
      if (!notify) FEnableEvent = deLayoutChange;
      break;
    default: break;
  }
  if (notify)
    for (size_t i = 0; i < FDataSources.size(); ++i) FDataSources[i]->DataEvent(Event, Info);
  // Change comes last, after calculated fields are refreshed and links have been told, so what it
  // triggers sees an up-to-date record.
  if (Event == deFieldChange) reinterpret_cast<TField*>(Info)->Change();
}

// Calls nest. The outermost one remembers the state, and the matching EnableControls reports a
// state change if there was one, then sends a single refresh in place of the events held back. No
// refresh follows if the data set was or now is inactive.
void TDataSet::DisableControls() {
  if (FDisableCount == 0) {
    FDisableState = FState;
    FEnableEvent = deDataSetChange;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0) {
    if (FDisableState != FState) DataEvent(deUpdateState, 0);
    if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
  }
}

// Follows the master chain from data set to source to data set; a hit means that linking the two
// would close a circle. The counter ends the walk should the chain already loop.
bool TDataSet::IsLinkedTo(TDataSource* DataSource) {
  TDataSet* ds = this;
  int guard = 0;
  while (ds && guard++ < 1000) {
    TDataSource* src = ds->GetDataSource();
    if (!src) return false;
    if (src == DataSource) return true;
    ds = src->DataSet();
  }
  return false;
}

void TDataSet::InternalHandleException() { ApplicationHandleException(this); }

// ---------------------------------------------------------------------------
// The ring

void TDataSet::SetBufListSize(int Value) {
  int have = static_cast<int>(FBuffers.size());
  if (Value == have) return;
  if (Value < have) {
    for (int i = Value; i < have; ++i) FreeRecordBuffer(FBuffers[static_cast<size_t>(i)]);
    FBuffers.resize(static_cast<size_t>(Value));
  } else {
    // Room is reserved first so that push_back need not allocate after AllocRecordBuffer has
    // handed over a buffer, which a failure there would lose.
    FBuffers.reserve(static_cast<size_t>(Value));
    while (static_cast<int>(FBuffers.size()) < Value) FBuffers.push_back(AllocRecordBuffer());
  }
  // FCalcBuffer may point at a buffer that was just freed, so it is dropped when the list changes
  // size.
  FCalcBuffer = nullptr;
}

void TDataSet::ClearBuffers() {
  FRecordCount = 0;
  FActiveRecord = 0;
  FCurrentRecord = -1;
  FBOF = true;
  FEOF = true;
}

void TDataSet::ActivateBuffers() {
  FRecordCount = 1;
  FActiveRecord = 0;
  FBOF = false;
  FEOF = false;
}

// Moves a pointer, not record contents, and shifts those between. From 3 to 0, the order a b c d
// becomes d a b c.
void TDataSet::MoveBuffer(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  TRecordBuffer b = FBuffers[static_cast<size_t>(CurIndex)];
  FBuffers.erase(FBuffers.begin() + CurIndex);
  FBuffers.insert(FBuffers.begin() + NewIndex, b);
}

// Puts the descendant's cursor on the record of a ring slot, unless it is there already. A slot
// flagged bfBOF or bfEOF sends the cursor to that end instead; Insert into an empty set and Append
// depend on it.
void TDataSet::SetCurrentRecord(int Index) {
  if (FCurrentRecord == Index) return;
  TRecordBuffer b = FBuffers[static_cast<size_t>(Index)];
  switch (GetBookmarkFlag(b)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(b); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
  }
  FCurrentRecord = Index;
}

void TDataSet::UpdateCursorPos() {
  if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

// Reads into the spare slot at index FRecordCount. A ring with room grows by one; a full ring
// moves slot 0 to the end, where it becomes the next spare. With 4 of 4 rows filled, the new
// record is read into slot 4 and ends in slot 3.
bool TDataSet::GetNextRecord() {
  TGetMode mode = gmNext;
  if (FRecordCount > 0) {
    SetCurrentRecord(FRecordCount - 1);
    if (FState == dsInsert && FCurrentRecord == FActiveRecord && GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
      mode = gmCurrent;
  }
  bool ok = GetRecord(FBuffers[static_cast<size_t>(FRecordCount)], mode, true) == grOK;
  if (ok) {
    if (FRecordCount == 0)
      ActivateBuffers();
    else if (FRecordCount < FBufferCount)
      ++FRecordCount;
    else
      MoveBuffer(0, FRecordCount);
    FCurrentRecord = FRecordCount - 1;
  } else {
    CursorPosChanged();
  }
  return ok;
}

bool TDataSet::GetPriorRecord() {
  if (FRecordCount > 0) SetCurrentRecord(0);
  bool ok = GetRecord(FBuffers[static_cast<size_t>(FRecordCount)], gmPrior, true) == grOK;
  if (ok) {
    if (FRecordCount == 0) {
      ActivateBuffers();
    } else {
      // The slot just read goes to the front. While the ring grows, FActiveRecord rises along with
      // the shifted rows and stays on the same record; in a full ring the last row drops into the
      // spare slot.
      MoveBuffer(FRecordCount, 0);
      if (FRecordCount < FBufferCount) {
        ++FRecordCount;
        ++FActiveRecord;
      }
    }
    FCurrentRecord = 0;
  } else {
    CursorPosChanged();
  }
  return ok;
}

int TDataSet::GetNextRecords() {
  int n = 0;
  while (FRecordCount < FBufferCount && GetNextRecord()) ++n;
  return n;
}

int TDataSet::GetPriorRecords() {
  int n = 0;
  while (FRecordCount < FBufferCount && GetPriorRecord()) ++n;
  return n;
}

// The ring must be as large as the largest window among the attached links, and at least 1.
// Inactive links count too.
void TDataSet::UpdateBufferCount() {
  if (!IsCursorOpen()) return;
  int maxCount = 1;
  for (TDataSource* s : FDataSources)
    for (TDataLink* l : s->FDataLinks) maxCount = std::max(maxCount, l->FBufferCount);
  SetBufferCount(maxCount);
}

void TDataSet::SetBufferCount(int Value) {
  // Resizes the ring while keeping the active record and the links' windows on their rows.
  // Following records are fetched before prior ones, and the number of prior rows is added to
  // FFirstRecord, since they push the others down.
  Value = std::min(Value, kMaxBufferCount);
  if (FBufferCount == Value) return;
  auto adjustFirst = [&](int delta) {
    if (delta == 0) return;
    for (TDataSource* s : FDataSources)
      for (TDataLink* l : s->FDataLinks)
        if (l->FActive) l->FFirstRecord += delta;
  };
  if (FBufferCount > Value && FRecordCount > 0) {
    // Before shrinking, the rows in use move to the front. Going from 10 slots to 4 with active
    // row 6 and a window starting at 5 gives delta 5: slots 5 to 8 become 0 to 3, the active row
    // becomes 1 and the window starts at 0.
    int delta = FActiveRecord;
    for (TDataSource* s : FDataSources)
      for (TDataLink* l : s->FDataLinks)
        if (l->FActive && l->FFirstRecord < delta) delta = l->FFirstRecord;
    const int have = static_cast<int>(FBuffers.size());
    for (int i = 0; i < Value && i + delta < have; ++i) MoveBuffer(i + delta, i);
    FActiveRecord -= delta;
    if (FCurrentRecord != -1) FCurrentRecord -= delta;
    if (FRecordCount > Value) FRecordCount = Value;
    adjustFirst(-delta);
  }
  SetBufListSize(Value + 1);
  FBufferCount = Value;
  GetNextRecords();
  adjustFirst(GetPriorRecords());
}

// ---------------------------------------------------------------------------
// Navigation

void TDataSet::First() { Refill(true); }
void TDataSet::Last() { Refill(false); }

// Reloads the ring from one end. ClearBuffers comes before the positioning so that the first fetch
// starts from that end, not from an old ring row. The end flag is set in finish because
// ActivateBuffers clears both, and finish also runs on an error so that controls show what was
// loaded.
void TDataSet::Refill(bool FromStart) {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  auto finish = [&] {
    (FromStart ? FBOF : FEOF) = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
  };
  try {
    if (FromStart) {
      InternalFirst();
      GetNextRecord();
      GetNextRecords();
    } else {
      InternalLast();
      GetPriorRecord();
      GetPriorRecords();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Returns the distance really moved, signed, which falls short when an end is reached: 5 asked
// with 2 records left gives 2 and sets FEOF. Pending edits are settled first by CheckBrowseMode.
int TDataSet::MoveBy(int Distance) {
  CheckBrowseMode();
  int result = 0;
  DoBeforeScroll();
  if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
    FBOF = false;
    FEOF = false;
    int scrollCount = 0;
    auto finish = [&] {
      DataEvent(deDataSetScroll, scrollCount);
      DoAfterScroll();
    };
    try {
      while (Distance > 0) {
        if (FActiveRecord < FRecordCount - 1) {
          ++FActiveRecord;
        } else {
          // Tells whether a fetch will turn the ring. In a full ring of 5 with the last row
          // active, the index stays 4 while the rows move up one, so scrollCount becomes -1 and
          // links shift their windows by it.
          int i = FRecordCount < FBufferCount ? 0 : 1;
          if (GetNextRecord()) {
            scrollCount -= i;
          } else {
            FEOF = true;
            break;
          }
        }
        --Distance;
        ++result;
      }
      while (Distance < 0) {
        if (FActiveRecord > 0) {
          --FActiveRecord;
        } else {
          int i = FRecordCount < FBufferCount ? 0 : 1;
          if (GetPriorRecord()) {
            scrollCount += i;
          } else {
            FBOF = true;
            break;
          }
        }
        ++Distance;
        --result;
      }
    } catch (...) {
      finish();
      throw;
    }
    finish();
  }
  return result;
}

// Rebuilds the ring around the cursor's present record. Without rmExact a vanished record is
// replaced by the next one, else the prior one, and if neither exists the ring is left empty. With
// rmExact an error is raised instead.
void TDataSet::Resync(TResyncMode Mode) {
  TRecordBuffer temp = FBuffers[static_cast<size_t>(FRecordCount)];
  if (Mode.Contains(rmExact)) {
    CursorPosChanged();
    if (GetRecord(temp, gmCurrent, true) != grOK) DatabaseError(SRecordNotFound, this);
  } else if (GetRecord(temp, gmCurrent, false) != grOK && GetRecord(temp, gmNext, false) != grOK &&
             GetRecord(temp, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  // Rows wanted above the record: with rmCenter about half the ring, 4 for a ring of 10, otherwise
  // as many as before, so that the active row keeps its place if enough prior records exist.
  int count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
  MoveBuffer(FRecordCount, 0);
  ActivateBuffers();
  try {
    while (count > 0 && GetPriorRecord()) --count;
    GetNextRecords();
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange, 0);
    throw;
  }
  DataEvent(deDataSetChange, 0);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  UpdateCursorPos();
  InternalRefresh();
  Resync({});
}

// ---------------------------------------------------------------------------
// Editing

void TDataSet::FreeFieldBuffers() {
  TFieldList& all = FieldList();
  for (int i = 0; i < all.Count(); ++i) all.Fields(i)->FreeBuffers();
}

void TDataSet::CheckCanModify() {
  if (!GetCanModify()) DatabaseError(SDataSetReadOnly, this);
}

void TDataSet::CheckFieldWrite(TField* Field) {
  // Calculation, filter and new-value states may set values too; GetCalcFields relies on this when
  // OnCalcFields assigns results while the data set is only browsing.
  if (!IsEditMode(FState) && FState != dsCalcFields && FState != dsFilter && FState != dsNewValue &&
      FState != dsInternalCalc)
    DatabaseError(SNotEditing, this);
  if (Field->FieldKind() == fkData && Field->ReadOnly() && FState != dsSetKey && FState != dsFilter)
    DatabaseErrorFmt(SFieldReadOnly, {Field->DisplayName()}, this);
}

void TDataSet::InitRecord(TRecordBuffer Buffer) {
  InternalInitRecord(Buffer);
  ClearCalcFields(Buffer);
  SetBookmarkFlag(Buffer, bfInserted);
}

void TDataSet::InternalPost() {
  TFieldList& all = FieldList();
  for (int i = 0; i < all.Count(); ++i) {
    TField* f = all.Fields(i);
    // Read-only fields are exempt, since the user could not fill them. FocusControl runs before
    // the throw so that the offending field is pointed out along with the message.
    if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
      f->FocusControl();
      DatabaseErrorFmt(SFieldRequired, {f->DisplayName()}, this);
    }
  }
}

// Repeats the operation until it succeeds or the handler gives up. Without a handler the action
// stays daFail and the error goes on; daAbort turns it into EAbort. The cursor is placed before
// each try, since a failed attempt or the handler may have moved it.
void TDataSet::CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent) {
  for (;;) {
    try {
      UpdateCursorPos();
      (this->*Operation)();
      return;
    } catch (EDatabaseError& e) {
      TDataAction action = daFail;
      if (ErrorEvent) ErrorEvent(this, e, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort(u"Operation aborted");
    }
  }
}

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  if (FRecordCount == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  CheckOperation(&TDataSet::InternalEdit, OnEditError);
  GetCalcFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  DoAfterEdit();
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    UpdateCursorPos();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync({});
    throw;
  }
  // Defaults set in OnNewRecord do not count as changes, so a row the user then leaves untouched
  // is cancelled by CheckBrowseMode, not posted.
  FModified = false;
  DataEvent(deDataSetChange, 0);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::Insert() {
  BeginInsertAppend();
  std::vector<uint8_t> oldCurrent(static_cast<size_t>(FBookmarkSize));
  // The new row borrows the bookmark of the row it pushes down, so that SetCurrentRecord can later
  // find the place of insertion. An empty set has no such row and gets bfBOF instead.
  if (FRecordCount > 0 && FBookmarkSize > 0) GetBookmarkData(ActiveBuffer(), oldCurrent.data());
  // The spare slot moves to the active place. With 4 of 4 rows and row 1 active the order becomes
  // r0, new, r1, r2, r3, and r3 now sits in the spare slot.
  MoveBuffer(FRecordCount, FActiveRecord);
  TRecordBuffer b = ActiveBuffer();
  InitRecord(b);
  if (FRecordCount == 0)
    SetBookmarkFlag(b, bfBOF);
  else if (FBookmarkSize > 0)
    SetBookmarkData(b, oldCurrent.data());
  if (FRecordCount < FBufferCount) ++FRecordCount;
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  // The ring restarts with the new row alone, flagged bfEOF. GetPriorRecords then makes
  // SetCurrentRecord call InternalLast and fills the rows above; each one raises FActiveRecord, so
  // the new row stays active at the bottom. FEOF remains true from ClearBuffers.
  ClearBuffers();
  TRecordBuffer b = FBuffers[0];
  InitRecord(b);
  SetBookmarkFlag(b, bfEOF);
  FRecordCount = 1;
  FBOF = false;
  GetPriorRecords();
  InternalInsert();
  EndInsertAppend();
}

void TDataSet::UpdateRecord() {
  if (!IsEditMode(FState)) DatabaseError(SNotEditing, this);
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
  // Controls hand over their pending input first. The field buffers are freed and dsBrowse is set
  // only after InternalPost succeeded, so a failed post leaves the data set in its edit state.
  UpdateRecord();
  if (FState == dsEdit || FState == dsInsert) {
    DataEvent(deCheckBrowseMode, 0);
    DoBeforePost();
    CheckOperation(&TDataSet::InternalPost, OnPostError);
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync({});
    DoAfterPost();
  } else if (FState == dsSetKey) {
    SetState(dsBrowse);
  }
}

void TDataSet::Cancel() {
  if (FState == dsEdit || FState == dsInsert) {
    DataEvent(deCheckBrowseMode, 0);
    DoBeforeCancel();
    // Scroll events accompany only a cancelled insert, where the new row disappears. The answer is
    // kept because FState is already dsBrowse at the second test.
    bool scrollEvents = FState == dsInsert;
    if (scrollEvents) DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync({});
    DoAfterCancel();
    if (scrollEvents) DoAfterScroll();
  } else if (FState == dsSetKey) {
    SetState(dsBrowse);
  }
}

void TDataSet::Delete() {
  CheckActive();
  // A row not yet stored has nothing to delete, so the insert is cancelled instead; key entry is
  // ended the same way.
  if (FState == dsInsert || FState == dsSetKey) {
    Cancel();
    return;
  }
  if (FRecordCount == 0) DatabaseError(SDataSetEmpty, this);
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeDelete();
  DoBeforeScroll();
  CheckOperation(&TDataSet::InternalDelete, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync({});
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (FState) {
    case dsEdit:
    case dsInsert:
      // Pending input is pulled in before FModified is read: writing a data field sends
      // deFieldChange, which sets the flag. Testing it earlier could cancel a row the user had
      // just typed into.
      UpdateRecord();
      if (FModified)
        Post();
      else
        Cancel();
      break;
    case dsSetKey: Post(); break;
    default: break;
  }
}

void TDataSet::SetFields(const std::vector<Variant>& Values) {
  for (size_t i = 0; i < Values.size() && static_cast<int>(i) < FieldCount(); ++i)
    FFields->Fields(static_cast<int>(i))->SetAsVariant(Values[i]);
}

void TDataSet::ClearFields() {
  if (!IsEditMode(FState)) DatabaseError(SNotEditing, this);
  DataEvent(deCheckBrowseMode, 0);
  InternalInitRecord(ActiveBuffer());
  if (FState != dsSetKey) GetCalcFields(ActiveBuffer());
  DataEvent(deRecordChange, 0);
}

// Adds a filled record without a visible insert state. FState is assigned directly so that no
// deUpdateState goes out, and controls stay disabled until the ring has been resynchronised.
void TDataSet::InsertRecordValues(const std::vector<Variant>& Values, bool Append) {
  BeginInsertAppend();
  if (!Append) UpdateCursorPos();
  DisableControls();
  try {
    MoveBuffer(FRecordCount, FActiveRecord);
    try {
      TRecordBuffer b = ActiveBuffer();
      InitRecord(b);
      FState = dsInsert;
      try {
        DoOnNewRecord();
        SetFields(Values);
        DoBeforePost();
        InternalAddRecord(b, Append);
      } catch (...) {
        FreeFieldBuffers();
        FState = dsBrowse;
        FModified = false;
        throw;
      }
      FreeFieldBuffers();
      FState = dsBrowse;
      FModified = false;
    } catch (...) {
      // Returns the borrowed slot to the spare place. FRecordCount was not raised, so the rows are
      // back in their former order.
      MoveBuffer(FActiveRecord, FRecordCount);
      throw;
    }
    Resync({});
    DoAfterPost();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

void TDataSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(this);
}

// ---------------------------------------------------------------------------
// Calculated fields

void TDataSet::GetCalcFields(TRecordBuffer Buffer) {
  // State dsCalcFields does two jobs: CheckFieldWrite lets results be stored outside an edit, and
  // UpdateCalcFields ignores the field changes made meanwhile, which would otherwise start the
  // calculation again.
  if (FCalcFieldsSize > 0 || FInternalCalcFields) {
    TDataSetState save = FState;
    FState = dsCalcFields;
    try {
      CalculateFields(Buffer);
    } catch (...) {
      FState = save;
      throw;
    }
    FState = save;
  }
}

void TDataSet::CalculateFields(TRecordBuffer Buffer) {
  // The previous buffer is put back afterwards because calculations can nest. Lookup values are
  // resolved before OnCalcFields, so the handler can use them.
  TRecordBuffer saveCalc = FCalcBuffer;
  FCalcBuffer = Buffer;
  try {
    if (FState != dsInternalCalc) {
      ClearCalcFields(Buffer);
      TFieldList& all = FieldList();
      for (int i = 0; i < all.Count(); ++i) {
        TField* f = all.Fields(i);
        if (f->FieldKind() == fkLookup) f->CalcLookupValue();
      }
    }
    DoOnCalcFields();
  } catch (...) {
    FCalcBuffer = saveCalc;
    throw;
  }
  FCalcBuffer = saveCalc;
}

void TDataSet::DoOnCalcFields() {
  if (OnCalcFields) OnCalcFields(this);
}

void TDataSet::UpdateCalcFields() {
  if (FState != dsSetKey && FState != dsCalcFields && FState != dsFilter && FState != dsNewValue &&
      (FCalcFieldsSize > 0 || FInternalCalcFields) && FAutoCalcFields && ActiveBuffer())
    GetCalcFields(ActiveBuffer());
}

// ---------------------------------------------------------------------------
// Bookmarks, searching, field values

bool TDataSet::BookmarkAvailable() {
  // A row being inserted is flagged bfInserted, bfBOF or bfEOF, so it yields no bookmark even if
  // Insert gave it a copy of a neighbour's.
  return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty() && FBookmarkSize > 0 &&
         GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() {
  if (!BookmarkAvailable()) return TBookmark();
  TBytes b(static_cast<size_t>(FBookmarkSize));
  GetBookmarkData(ActiveBuffer(), b.data());
  return TBookmark(std::move(b));
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  if (Bookmark.Empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(Bookmark.Bytes().data());
  Resync({rmExact, rmCenter});
  DoAfterScroll();
}

bool TDataSet::Locate(const UnicodeString&, const Variant&, TLocateOptions) { return false; }

Variant TDataSet::Lookup(const UnicodeString& KeyFields, const Variant& KeyValues, const UnicodeString& ResultFields) {
  // A plain scan that leaves the cursor where it was.
  Variant result = Variant::Null();
  if (!Active() || IsEmpty()) return result;
  // Keys are resolved before the scan, so an unknown name raises while the position is untouched.
  // The bookmark is taken after CheckBrowseMode, which may post or cancel and so change the
  // current record.
  std::vector<TField*> keys = GetFieldList(KeyFields);
  CheckBrowseMode();
  TBookmark here = GetBookmark();
  DisableControls();
  try {
    First();
    while (!Eof()) {
      bool match = true;
      for (size_t i = 0; i < keys.size() && match; ++i) {
        Variant want = keys.size() == 1 ? KeyValues : KeyValues.GetElement(KeyValues.ArrayLowBound() + static_cast<int>(i));
        match = keys[i]->AsVariant() == want;
      }
      if (match) {
        result = FieldValues(ResultFields);
        break;
      }
      Next();
    }
    if (!here.Empty() && BookmarkValid(here)) GotoBookmark(here);
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return result;
}

std::vector<TField*> TDataSet::GetFieldList(StringView FieldNames) {
  std::vector<TField*> r;
  int pos = 1;
  while (pos <= static_cast<int>(FieldNames.size())) {
    UnicodeString name = ExtractFieldName(FieldNames, pos);
    if (!name.empty()) r.push_back(FieldByName(name));
  }
  return r;
}

void TDataSet::GetFieldNames(std::vector<UnicodeString>& List) {
  List.clear();
  if (FieldCount() > 0) {
    for (int i = 0; i < FieldCount(); ++i) List.push_back(FFields->Fields(i)->FieldName());
  } else {
    FFieldDefs->Update();
    for (const auto& e : FieldDefList()) List.push_back(e.Name);
  }
}

Variant TDataSet::FieldValues(StringView FieldNames) {
  // One name gives the plain value; names parted by semicolons give an array from 0, so "A;B"
  // yields elements 0 and 1.
  if (FieldNames.find(u';') == StringView::npos) return FieldByName(FieldNames)->AsVariant();
  std::vector<TField*> list = GetFieldList(FieldNames);
  Variant r = VarArrayCreate(0, static_cast<int>(list.size()) - 1, varVariant);
  for (size_t i = 0; i < list.size(); ++i) r.SetElement(static_cast<int>(i), list[i]->AsVariant());
  return r;
}

void TDataSet::SetFieldValues(StringView FieldNames, const Variant& Value) {
  if (FieldNames.find(u';') == StringView::npos) {
    FieldByName(FieldNames)->SetAsVariant(Value);
    return;
  }
  std::vector<TField*> list = GetFieldList(FieldNames);
  for (size_t i = 0; i < list.size(); ++i) list[i]->SetAsVariant(Value.GetElement(Value.ArrayLowBound() + static_cast<int>(i)));
}

bool TDataSet::GetFieldData(TField* Field, TBytes& Buffer) {
  if (Buffer.size() < static_cast<size_t>(Field->DataSize())) Buffer.resize(static_cast<size_t>(Field->DataSize()));
  return GetFieldData(Field, Buffer.data());
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField*, TBlobStreamMode) { return nullptr; }

// The handle is the position counted from 1, so 0 is never given out. StoredVariant answers 0 and
// other handles out of range with Null; a reference it returns must not be held past CloseCursor.
int64_t TDataSet::StoreVariant(const Variant& v) {
  FVariants.push_back(v);
  return static_cast<int64_t>(FVariants.size());
}

const Variant& TDataSet::StoredVariant(int64_t Handle) const {
  static const Variant none = Variant::Null();
  if (Handle < 1 || Handle > static_cast<int64_t>(FVariants.size())) return none;
  return FVariants[static_cast<size_t>(Handle - 1)];
}

// ---------------------------------------------------------------------------
// Data sources

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  Destroying();
  while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  // The circle test stands before any unlinking, so a refused data set leaves the old connection
  // in place.
  if (ADataSet && ADataSet->IsLinkedTo(this)) DatabaseError(SCircularDataLink, this);
  if (FDataSet) FDataSet->RemoveDataSource(this);
  if (ADataSet) ADataSet->AddDataSource(this);
}

void TDataSource::SetEnabled(bool v) {
  FEnabled = v;
  UpdateState();
}

void TDataSource::Edit() {
  // State dsBrowse implies an enabled source with a data set, since UpdateState gives dsInactive
  // otherwise; hence no null test.
  if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* DataSet) { return DataSet && DataSet->IsLinkedTo(this); }

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::UpdateState() {
  if (FEnabled && FDataSet)
    SetState(FDataSet->State());
  else
    SetState(dsInactive);
}

void TDataSource::SetState(TDataSetState Value) {
  if (FState == Value) return;
  TDataSetState prior = FState;
  FState = Value;
  NotifyDataLinks(deUpdateState, 0);
  if (!ComponentState().Contains(csDestroying)) {
    if (OnStateChange) OnStateChange(this);
    if (prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
  }
}

void TDataSource::NotifyDataLinks(TDataEvent Event, NativeInt Info) {
  // Last added first, so detail links hear before their masters' users.
  for (int i = static_cast<int>(FDataLinks.size()) - 1; i >= 0; --i)
    if (i < static_cast<int>(FDataLinks.size())) FDataLinks[static_cast<size_t>(i)]->DataEvent(Event, Info);
}

void TDataSource::DataEvent(TDataEvent Event, NativeInt Info) {
  // UpdateState also weighs FEnabled, so a disabled source stays inactive and passes on no further
  // events.
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (FState == dsInactive) return;
  NotifyDataLinks(Event, Info);
  switch (Event) {
    case deFieldChange:
      if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange) OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default: break;
  }
}

void TDataSource::AddDataLink(TDataLink* Link) {
  FDataLinks.push_back(Link);
  Link->FDataSource = this;
  // The ring is enlarged before the link turns active, since activation computes its window from
  // the data set's buffer count.
  if (FDataSet) FDataSet->UpdateBufferCount();
  Link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* Link) {
  Link->FDataSource = nullptr;
  FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), Link), FDataLinks.end());
  Link->UpdateState();
  if (FDataSet) FDataSet->UpdateBufferCount();
}

void TDataSet::AddDataSource(TDataSource* DataSource) {
  FDataSources.push_back(DataSource);
  DataSource->FDataSet = this;
  UpdateBufferCount();
  DataSource->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource* DataSource) {
  DataSource->FDataSet = nullptr;
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), DataSource), FDataSources.end());
  DataSource->UpdateState();
  UpdateBufferCount();
}

// ---------------------------------------------------------------------------
// Data links

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* ADataSource) {
  if (ADataSource == FDataSource) return;
  if (FDataSourceFixed) DatabaseError(SDataSourceChange, ADataSource);
  if (FDataSource) FDataSource->RemoveDataLink(this);
  if (ADataSource) ADataSource->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool v) {
  if (FReadOnly == v) return;
  FReadOnly = v;
  UpdateState();
}

void TDataLink::UpdateState() {
  // Activity is settled before editing, so a link hears ActiveChanged ahead of EditingChanged.
  // FReadOnly blocks editing but not activity.
  SetActive(FDataSource && FDataSource->State() != dsInactive);
  SetEditing(FDataSource && IsEditMode(FDataSource->State()) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (Value)
    UpdateRange();
  else
    FFirstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  EditingChanged();
}

// Fits the window so that the active row lies inside it. With a window of 5, a ring of 10 and
// active row 7, lo is 3 and hi is 5: a start of 0 becomes 3, while 9 is cut to 5 and the last line
// lowers it to 4.
void TDataLink::UpdateRange() {
  TDataSet* ds = DataSet();
  int lo = ds->FActiveRecord - FBufferCount + 1;
  if (lo < 0) lo = 0;
  int hi = ds->FBufferCount - FBufferCount;
  if (hi < 0) hi = 0;
  if (hi > ds->FActiveRecord) hi = ds->FActiveRecord;
  if (FFirstRecord < lo) FFirstRecord = lo;
  if (FFirstRecord > hi) FFirstRecord = hi;
  if (FFirstRecord != 0 && ds->FActiveRecord - FFirstRecord < FBufferCount - 1) --FFirstRecord;
}

int TDataLink::ActiveRecord() const {
  if (!FDataSource || !FDataSource->DataSet()) return 0;
  if (FDataSource->State() == dsSetKey) return 0;
  // Turns the ring index into a row of the link's window: active row 7 with a window starting at 3
  // gives 4.
  return FDataSource->DataSet()->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value) {
  // Moves just the ring index, with neither an event nor a cursor move. A caller that visits other
  // loaded rows this way must put the old value back.
  if (FDataSource && FDataSource->DataSet() && FDataSource->State() != dsSetKey)
    FDataSource->DataSet()->FActiveRecord = Value + FFirstRecord;
}

int TDataLink::RecordCount() const {
  if (!FDataSource || !FDataSource->DataSet()) return 0;
  if (FDataSource->State() == dsSetKey) return 1;
  return std::min(FDataSource->DataSet()->FRecordCount, FBufferCount);
}

void TDataLink::SetBufferCount(int Value) {
  if (Value < 1) Value = 1;
  if (FBufferCount == Value) return;
  FBufferCount = Value;
  if (FActive) {
    // The window is fitted first for the old ring, because the data set uses FFirstRecord when it
    // shrinks, then again once the ring has its new size.
    UpdateRange();
    DataSet()->UpdateBufferCount();
    UpdateRange();
  }
}

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  // FUpdating keeps the link from reacting to the field change its own UpdateData causes, which
  // would reload the control in mid-write. It is cleared on an exception too, or the link would
  // stay deaf to record changes.
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

int TDataLink::MoveBy(int Distance) { return DataSet()->MoveBy(Distance); }

void TDataLink::DataEvent(TDataEvent Event, NativeInt Info) {
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      int count = 0;
      if (FDataSource->State() != dsSetKey) {
        int active = DataSet()->FActiveRecord;
        // The window first follows its rows by Info, then moves just far enough to hold the active
        // row. One step down from the last row of a full ring of 5 sends -1: first is -1, last 3,
        // active 4, so count is 1 and FFirstRecord returns to 0.
        int first = FFirstRecord + static_cast<int>(Info);
        int last = first + FBufferCount - 1;
        if (active > last)
          count = active - last;
        else if (active < first)
          count = active - first;
        FFirstRecord = first + count;
      }
      if (Event == deDataSetChange)
        DataSetChanged();
      else if (Event == deDataSetScroll)
        DataSetScrolled(count);
      else
        LayoutChanged();
      break;
    }
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(reinterpret_cast<TField**>(Info)); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Field data links

void TFieldDataLink::SetFieldName(const UnicodeString& v) {
  if (FFieldName == v) return;
  FFieldName = v;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  TField* f = nullptr;
  if (Active() && !FFieldName.empty()) f = DataSet()->FindField(FFieldName);
  // OnActiveChange needs a different field, but OnDataChange follows in either case, so a control
  // can refresh or clear itself.
  if (f != FField) {
    FField = f;
    if (OnActiveChange) OnActiveChange(this);
  }
  FModified = false;
  if (OnDataChange) OnDataChange(this);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

bool TFieldDataLink::Edit() {
  if (FField && !FField->CanModify()) return false;
  return TDataLink::Edit();
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged() { UpdateField(); }
void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::FocusControl(TField** Field) {
  // Clearing the caller's pointer signals that the request is taken, so field links asked later
  // find null and leave it alone.
  if (Field && *Field && *Field == FField && FControl) *Field = nullptr;
}

void TFieldDataLink::RecordChanged(TField* Field) {
  if (!Field || Field == FField) {
    FModified = false;
    if (OnDataChange) OnDataChange(this);
  }
}

void TFieldDataLink::UpdateData() {
  // Calls back only if a change was flagged. Should OnUpdateData throw, FModified stays true and
  // the next update tries again.
  if (FModified) {
    if (FField && OnUpdateData) OnUpdateData(this);
    FModified = false;
  }
}
