/*
 * Edits a value's history as grid rows, each with a value and the date it starts to apply.
 * LoadRows turns the parameter list into rows of the memory table dtMain and SaveRows turns them
 * back; end dates are not stored but derived from the following row's start. The table's events do
 * the work in between: before an edit or insert the neighbours' starts are remembered, before a
 * post the row is checked against them, and after a post or delete the previous row's end is
 * adjusted. fInternalState tells these handlers whether the user or the dialog's own code is
 * changing the table.
 */
#include "fHistoryEditDialog.h"

#include "DB.h"
#include "FloatFormat.h"
#include "Forms.h"
#include "StringList.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvHistoryFieldParameters.h"
#include "uZvMemoryData.h"
#include "uZvMultiGrid.h"

namespace {

constexpr const char16_t* kCannotInsert = u"Nelze vložit záznam před záznam s nevyplněným datem od.";
constexpr const char16_t* kValidFromMissing = u"Položka <Platí od> musí být vyplněna!";
constexpr const char16_t* kBelowPrevious = u"Položka <Platí od> nesmí být nižší než předcházející <Platí od>!";
constexpr const char16_t* kAboveNext = u"Položka <Platí od> nesmí být vyšší než následující <Platí od>!";
constexpr const char16_t* kBelowMinimal = u"Položka <Platí od> nesmí být nižší než %s!";

bool IsNull(TDateTime ADate) { return CFxDate::IsNullDate(ADate); }

// The state for a scope, the former one back also on failure.
class TStateScope {
 public:
  // fOld takes the state before the body overwrites it. Nested scopes therefore unwind correctly,
  // as when AfterPost sets hesSaving during hesLoading.
  TStateScope(TZvHistoryEditState& AState, TZvHistoryEditState ANew) : fState(AState), fOld(AState) { fState = ANew; }
  ~TStateScope() { fState = fOld; }

 private:
  TZvHistoryEditState& fState;
  TZvHistoryEditState fOld;
};

// The cursor back on the row it stood on, also on failure.
class TKeepPosition {
 public:
  explicit TKeepPosition(TDataSet* ADataSet) : fDataSet(ADataSet) {
    // An empty table has no row to mark, so the bookmark stays empty and the destructor leaves the
    // cursor alone.
    if (!fDataSet->IsEmpty()) fBookmark = fDataSet->Bookmark();
  }
  ~TKeepPosition() {
    // The marked row may have been deleted in the meantime, hence the validity test.
    if (!fBookmark.Empty() && fDataSet->BookmarkValid(fBookmark)) fDataSet->GotoBookmark(fBookmark);
  }

 private:
  TDataSet* fDataSet;
  TBookmark fBookmark;
};

// A missing date becomes 0, which the comparisons below treat as earlier than any real start.
TDateTime DateOf(TField* AField) { return AField->IsNull() ? 0 : AField->AsDateTime(); }

// These names serve twice: as fields of dtMain, where they must match the definitions in the
// constructor, and as names of the value entries written by SaveRows. A type without a name has no
// value column and no stored value.
const char16_t* ValueNameOf(TZvDataType AType) {
  switch (AType) {
    case dtString: return u"StringValue";
    case dtInteger: return u"IntegerValue";
    case dtBoolean: return u"BooleanValue";
    case dtFloat: return u"FloatValue";
    case dtDateTime: return u"DateValue";
    default: return nullptr;
  }
}

}  // namespace

// Fields are defined before FormCreate runs and looked up by name after it, and the events are
// bound last. One field exists for each supported value type, but a given history uses just the
// one chosen by ValueField.
TZvHistoryEditDialog::TZvHistoryEditDialog(TComponent* AOwner)
    : TZvMemoryMultiGridDialog(AOwner),
      fData(std::make_unique<TZvParameters>()),
      fFieldParameters(std::make_unique<TZvHistoryFieldParameters>()) {
  SetName(u"ZvHistoryEditDialog");
  SetCaption(u"Historie");
  TFieldDefs& defs = dtMain->FieldDefs();
  defs.Add(u"ValidFrom", ftDateTime);
  defs.Add(u"ValidTo", ftDateTime);
  defs.Add(u"DateValue", ftDateTime);
  defs.Add(u"IntegerValue", ftInteger);
  defs.Add(u"FloatValue", ftFloat);
  defs.Add(u"StringValue", ftWideString, 50);
  defs.Add(u"BooleanValue", ftBoolean);
  FormCreate(this);
  dtMainValidFrom = dtMain->FieldByName(u"ValidFrom");
  dtMainValidTo = dtMain->FieldByName(u"ValidTo");
  dtMainDateValue = dtMain->FieldByName(u"DateValue");
  dtMainIntegerValue = dtMain->FieldByName(u"IntegerValue");
  dtMainFloatValue = dtMain->FieldByName(u"FloatValue");
  dtMainStringValue = dtMain->FieldByName(u"StringValue");
  dtMainBooleanValue = dtMain->FieldByName(u"BooleanValue");
  dtMainValidFrom->SetDisplayLabel(u"Platí od");
  dtMainValidFrom->SetTag(1);
  dtMainValidTo->SetDisplayLabel(u"Platí do");
  dtMainValidTo->SetTag(1);

  using D = TZvHistoryEditDialog;
  mgrList->OnLayoutIndexNeeded = [this](TObject* S, int& L) { mgrListLayoutIndexNeeded(S, L); };
  mgrList->OnEnter = TZvNotifyEvent::Bind<D, &D::mgrListEnter>(this);
  nvgMain->BeforeAction = [this](TObject* S, TZvNavigateBtn B, bool& A) { nvgMainBeforeAction(S, B, A); };
  dtMain->BeforeInsert = [this](TDataSet* D) { dtMainBeforeInsert(D); };
  dtMain->BeforeEdit = [this](TDataSet* D) { dtMainBeforeEdit(D); };
  dtMain->BeforePost = [this](TDataSet* D) { dtMainBeforePost(D); };
  dtMain->AfterPost = [this](TDataSet* D) { dtMainAfterPost(D); };
  dtMain->BeforeDelete = [this](TDataSet* D) { dtMainBeforeDelete(D); };
  dtMain->AfterDelete = [this](TDataSet* D) { dtMainAfterDelete(D); };
  dtMain->AfterScroll = [this](TDataSet* D) { dtMainAfterScroll(D); };
  // Remembers which buffer holds the new row, so that mgrListLayoutIndexNeeded can tell it from
  // the other rows the grid asks about during an insert.
  dtMain->AfterInsert = [this](TDataSet*) { fInsertBuffer = dtMain->ActiveBuffer(); };
  OnShow = TZvNotifyEvent::Bind<D, &D::HistoryFormShow>(this);
}

// The lambdas hold a plain pointer to this dialog, so an event left bound would call into a
// destroyed object.
TZvHistoryEditDialog::~TZvHistoryEditDialog() {
  // The events of the data set, grid and navigator name this dialog: none
  // after it is gone (they are freed later, with the form's components).
  mgrList->OnLayoutIndexNeeded = nullptr;
  mgrList->OnEnter = nullptr;
  nvgMain->BeforeAction = nullptr;
  dtMain->BeforeInsert = nullptr;
  dtMain->BeforeEdit = nullptr;
  dtMain->BeforePost = nullptr;
  dtMain->AfterPost = nullptr;
  dtMain->BeforeDelete = nullptr;
  dtMain->AfterDelete = nullptr;
  dtMain->AfterScroll = nullptr;
  dtMain->AfterInsert = nullptr;
}

// Null leaves an empty history.
void TZvHistoryEditDialog::SetData(TZvParameters* AValue) {
  fData->Clear();
  if (AValue) fData->Assign(AValue);
}

void TZvHistoryEditDialog::SetFieldParameters(TZvHistoryFieldParameters* AValue) {
  if (AValue)
    fFieldParameters->Assign(AValue);
  else
    fFieldParameters->Clear();
}

// Read-only mode takes away the buttons that add or remove rows, locks the grid and hides OK.
// SaveRows checks the flag too, so the data stays as it was even if Finalize is called.
void TZvHistoryEditDialog::SetReadOnly(bool AValue) {
  fReadOnly = AValue;
  TZvButtonSet buttons = nvgMain->VisibleButtons();
  for (TZvNavigateBtn b : {zvnbInsert, zvnbAppend, zvnbDelete}) {
    if (AValue)
      buttons.Exclude(b);
    else
      buttons.Include(b);
  }
  nvgMain->SetVisibleButtons(buttons);
  ZvSetReadOnly({mgrList}, AValue);
  ZvSetVisible({btnOK}, !AValue);
}

// The field parameters and the data have to be set before this call, since LoadRows reads both.
void TZvHistoryEditDialog::Initialize() {
  TZvMemoryMultiGridDialog::Initialize();
  LoadRows();
}

void TZvHistoryEditDialog::Finalize() {
  TZvMemoryMultiGridDialog::Finalize();
  SaveRows();
}

// Returns null for a data type without a value field; callers test for it, except where a value
// column has already proved the type.
TField* TZvHistoryEditDialog::ValueField() {
  const char16_t* name = ValueNameOf(fFieldParameters->DataType());
  return name ? dtMain->FieldByName(name) : nullptr;
}

// Builds the columns twice: layout 0 can be edited, layout 1 is locked for rows that start before
// the minimum date. ValidTo is read-only in both, because its content is calculated from the
// neighbouring row. The guard ends the grid's layout update even if a column throws.
void TZvHistoryEditDialog::CreateColumns(TStrings*) {
  mgrList->BeginLayout();
  struct TEnd {
    TZvMultiGrid* G;
    ~TEnd() { G->EndLayout(); }
  } end{mgrList};
  auto place = [&](TZvMultiGridCustomColumn* C, const UnicodeString& AName, const UnicodeString& AField,
                   const UnicodeString& ACaption, int ALayout, int AOrder, int AWidth, bool AReadOnly) {
    // Both layouts share one owner, so the layout number keeps the component names apart, as in
    // ValidFrom0 and ValidFrom1.
    C->SetName(AName + IntToStr(ALayout));
    C->SetLayout(ALayout);
    C->SetLine(0);
    C->SetOrder(AOrder);
    C->SetWidth(AWidth);
    C->SetFieldName(AField);
    C->SetCaption(ACaption);
    // The saved state keeps it read-only whatever the grid's own state.
    if (AReadOnly) {
      C->SetReadOnlyBackup();
      C->SetReadOnly(true);
    }
    mgrList->AddColumn(C);
  };
  TZvHistoryFieldParameters& p = *fFieldParameters;
  for (int layout = 0; layout <= 1; ++layout) {
    const bool locked = layout == 1;
    place(new TZvMultiGridDateColumn(this), u"ValidFrom", u"ValidFrom", u"Platí od", layout, 1, 80, locked);
    place(new TZvMultiGridDateColumn(this), u"ValidTo", u"ValidTo", u"Platí do", layout, 2, 80, true);
    TZvMultiGridCustomColumn* value = nullptr;
    switch (p.DataType()) {
      case dtString:
        if (p.IsObjectLink()) {
          auto* roll = new TZvMultiGridRollColumn(this);
          roll->SetClassID(ZRLGuid::Pack(p.CLSID()));
          roll->SetSecurityMask(p.RollMask());
          roll->SetForcedField(p.ForcedField());
          roll->SetTextField(p.TextField());
          roll->SetParameters(p.ValidPars());
          value = roll;
        } else {
          value = new TZvMultiGridColumn(this);
        }
        break;
      case dtInteger:
        if (p.Items()->Count() > 0) {
          auto* lookup = new TZvMultiGridLookupColumn(this);
          TStringList values;
          // Items "Low" and "High" with values "1" and "2" give "Low=1" and "High=2". If there are
          // fewer values than items, none is used and the lines hold the item texts alone.
          for (int i = 0; i < p.Items()->Count(); ++i)
            values.Add(p.Values()->Count() < p.Items()->Count() ? p.Items()->Strings(i)
                                                                : p.Items()->Strings(i) + u"=" + p.Values()->Strings(i));
          lookup->SetValues(&values);
          value = lookup;
        } else {
          value = new TZvMultiGridColumn(this);
        }
        break;
      case dtBoolean: value = new TZvMultiGridBooleanColumn(this); break;
      case dtFloat: value = new TZvMultiGridColumn(this); break;
      case dtDateTime: {
        auto* date = new TZvMultiGridDateColumn(this);
        // fShowTime is read while the column is built, so SetShowTime has to come earlier.
        date->SetShowTime(fShowTime);
        value = date;
        break;
      }
      default: break;
    }
    // A column exists for just those types that ValueNameOf knows, so ValueField cannot return
    // null here. Order 0 puts the value in front of both dates.
    if (value) place(value, ValueField()->FieldName(), ValueField()->FieldName(), u"Hodnota", layout, 0, 150, locked);
  }
}

// Chooses the locked layout for a row that starts before the minimum date. A row being inserted
// has no date yet and would count as 0, hence locked; comparing buffers exempts that row while its
// neighbours are still judged by their dates.
void TZvHistoryEditDialog::mgrListLayoutIndexNeeded(TObject*, int& Layout) {
  const bool inserting = dtMain->State() == dsInsert && dtMain->ActiveBuffer() == fInsertBuffer;
  Layout = !inserting && DateOf(dtMainValidFrom) < fFieldParameters->MinDate() ? 1 : 0;
}

// Entering the grid opens the current row for editing at once, which also runs dtMainBeforeEdit
// and so records the neighbours.
void TZvHistoryEditDialog::mgrListEnter(TObject*) {
  if (mgrList->ReadOnly() || !mgrList->DataSource() || !mgrList->DataSource()->DataSet()) return;
  if (mgrList->DataSource()->DataSet()->CanModify() && !mgrList->DataSource()->DataSet()->IsEmpty())
    mgrList->DataSource()->DataSet()->Edit();
}

// dtMainBeforeInsert and dtMainBeforePost need to know which button was pressed, because the
// table's own events do not distinguish inserting before a row from appending.
void TZvHistoryEditDialog::nvgMainBeforeAction(TObject*, TZvNavigateBtn Button, bool&) { fLastAction = Button; }

void TZvHistoryEditDialog::HistoryFormShow(TObject* Sender) {
  TZvCustomModalDialog::FormShow(Sender);
  TZvMultiGridOptions o = mgrList->Options();
  o.Include(goAllowEdit);
  mgrList->SetOptions(o);
  // The scrolling during LoadRows was ignored because of its state, so the button states are
  // worked out here for the row first shown.
  dtMainAfterScroll(dtMain);
}

// An entry holds the value at index 0 and the start date at index 1, the order in which SaveRows
// writes them. The end date is absent from it and is filled in by dtMainAfterPost.
void TZvHistoryEditDialog::FillDatasetRow(TZvParameter* AEntry) {
  if (AEntry->Count() > 1) {
    const TDateTime from = (*AEntry)[1]->GetAsDateTime();
    if (IsNull(from))
      dtMainValidFrom->Clear();
    else
      dtMainValidFrom->SetAsDateTime(from);
  }
  TField* value = ValueField();
  if (!value || AEntry->Count() == 0) return;
  TZvParameter* v = (*AEntry)[0];
  switch (fFieldParameters->DataType()) {
    case dtString: value->SetAsString(v->GetAsString()); break;
    case dtInteger: value->SetAsInteger(v->GetAsInteger()); break;
    case dtBoolean: value->SetAsBoolean(v->GetAsBoolean()); break;
    case dtFloat: value->SetAsFloat(v->GetAsFloat()); break;
    case dtDateTime: value->SetAsDateTime(v->GetAsDateTime()); break;
    default: break;
  }
}

// In the hesLoading state the neighbour checks are skipped, so stored rows are accepted as they
// are, but dtMainAfterPost still runs and gives the previous row its end date. The state guard is
// declared first and thus released last, after the controls are enabled again.
void TZvHistoryEditDialog::LoadRows() {
  TStateScope state(fInternalState, hesLoading);
  dtMain->DisableControls();
  struct TEnable {
    TDataSet* D;
    ~TEnable() { D->EnableControls(); }
  } enable{dtMain};
  dtMain->EmptyTable();
  TDateTime best = 0;
  TBookmark current;
  for (int i = 0; i < fData->Count(); ++i) {
    TZvParameter* entry = (*fData)[i];
    dtMain->Append();
    FillDatasetRow(entry);
    dtMain->Post();
    const TDateTime from = DateOf(dtMainValidFrom);
    // The last entry valid at the viewed date (the later of equal ones).
    if (from <= fFieldParameters->ViewedDate() && from >= best) {
      best = from;
      current = dtMain->Bookmark();
    }
  }
  // If no row qualifies, the cursor stays on the last row loaded.
  if (!current.Empty()) dtMain->GotoBookmark(current);
}

// Rebuilds the list from the rows in table order. Each entry is named after the number of its
// start date, with an empty start giving the number 0.
void TZvHistoryEditDialog::SaveRows() {
  if (fReadOnly) return;
  dtMain->DisableControls();
  struct TEnable {
    TDataSet* D;
    ~TEnable() { D->EnableControls(); }
  } enable{dtMain};
  // Declared after the enabling guard, so the cursor is back in place before the controls are
  // switched on again.
  TKeepPosition keep(dtMain);
  fData->Clear();
  TField* value = ValueField();
  const char16_t* valueName = ValueNameOf(fFieldParameters->DataType());
  for (dtMain->First(); !dtMain->Eof(); dtMain->Next()) {
    const TDateTime from = DateOf(dtMainValidFrom);
    TZvParameter* entry = fData->NewFromDataType(dtList, FloatToStr(from));
    if (value && valueName) {
      switch (fFieldParameters->DataType()) {
        case dtString: entry->NewFromDataType(dtString, valueName)->SetAsString(value->AsString()); break;
        case dtInteger: entry->NewFromDataType(dtInteger, valueName)->SetAsInteger(value->AsInteger()); break;
        case dtBoolean: entry->NewFromDataType(dtBoolean, valueName)->SetAsBoolean(value->AsBoolean()); break;
        case dtFloat: entry->NewFromDataType(dtFloat, valueName)->SetAsFloat(value->AsFloat()); break;
        case dtDateTime: entry->NewFromDataType(dtDateTime, valueName)->SetAsDateTime(DateOf(value)); break;
        default: break;
      }
    }
    entry->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(from);
  }
}

// Records the limits ValidateRow needs: the starts of the rows on both sides, with 0 where there
// is none, and whether this is the first row.
void TZvHistoryEditDialog::NeighboursForEdit() {
  // A move that finds no row sets Bof or Eof and stays where it was.
  TKeepPosition keep(dtMain);
  const TBookmark here = dtMain->Bookmark();
  dtMain->Prior();
  fFirstRecord = dtMain->Bof();
  fPrevValidFrom = fFirstRecord ? 0 : DateOf(dtMainValidFrom);
  // Back to the edited row first; after a successful step backwards, Next would otherwise land on
  // that very row.
  dtMain->GotoBookmark(here);
  dtMain->Next();
  fNextValidFrom = dtMain->Eof() ? 0 : DateOf(dtMainValidFrom);
}

// The neighbours are read before the edit begins, since moving the cursor later would post the
// row. Edits made by the dialog itself run in hesSaving and must not replace the limits.
void TZvHistoryEditDialog::dtMainBeforeEdit(TDataSet*) {
  if (fInternalState != hesEdit) return;
  NeighboursForEdit();
}

// Sets the same limits for a row that does not exist yet. With starts at days 100, 200 and 300 and
// the cursor on 200, inserting gives a lower limit of 100 and an upper limit of 200. Appending
// gives a lower limit of 300 and no upper one. The guard puts the cursor back so that the insert
// happens where the user stood.
void TZvHistoryEditDialog::dtMainBeforeInsert(TDataSet*) {
  if (fInternalState == hesLoading) return;
  if (!dtMain->IsEmpty() && IsNull(DateOf(dtMainValidFrom))) {
    ZvShowMessage(Application()->Title(), kCannotInsert, mdInformation, this, false, 0);
    // EAbort cancels the insert silently; the user has already seen the message.
    throw EAbort(u"");
  }
  TKeepPosition keep(dtMain);
  if (fLastAction == zvnbInsert) {
    fNextValidFrom = dtMain->IsEmpty() ? 0 : DateOf(dtMainValidFrom);
    if (dtMain->IsEmpty()) {
      fFirstRecord = true;
      fPrevValidFrom = 0;
      return;
    }
    dtMain->Prior();
    fFirstRecord = dtMain->Bof();
    fPrevValidFrom = fFirstRecord ? 0 : DateOf(dtMainValidFrom);
  } else {
    fNextValidFrom = 0;
    fFirstRecord = dtMain->IsEmpty();
    if (fFirstRecord) {
      fPrevValidFrom = 0;
      return;
    }
    dtMain->Last();
    fPrevValidFrom = DateOf(dtMainValidFrom);
  }
}

// Collects all violated rules and shows them in one message. With neighbours at days 100 and 200,
// days 100 and 200 themselves are refused and 101 to 199 are accepted, so two rows cannot share a
// start.
bool TZvHistoryEditDialog::ValidateRow() {
  if (dtMain->State() != dsEdit && dtMain->State() != dsInsert) return true;
  const TDateTime from = DateOf(dtMainValidFrom);
  UnicodeString text;
  auto add = [&](const UnicodeString& AMessage) { text += AMessage + u"\r\n"; };
  if (IsNull(from) && !fFirstRecord) add(kValidFromMissing);
  // The first row has no predecessor and its limit is 0; without the exemption an empty start,
  // also 0, would be refused there.
  if (from <= fPrevValidFrom && !(fFirstRecord && IsNull(fPrevValidFrom))) add(kBelowPrevious);
  if (!IsNull(fNextValidFrom) && !(from < fNextValidFrom)) add(kAboveNext);
  if (from < fFieldParameters->MinDate()) add(Format(kBelowMinimal, {CFxDate::DateToStr(fFieldParameters->MinDate())}));
  if (ZRLString::IsBlank(text)) return true;
  ShowSimpleMessage(text);
  return false;
}

void TZvHistoryEditDialog::dtMainBeforePost(TDataSet*) {
  if (fInternalState != hesEdit) return;
  // Throwing stops the post, so the row stays in edit mode with the user's input.
  if (!ValidateRow()) throw EAbort(u"");
  if (fLastAction == zvnbInsert) {
    // The button is forgotten once its row is posted, otherwise later edits would be handled as
    // inserts as well.
    fLastAction = zvnbFirst;
    if (IsNull(fNextValidFrom))
      dtMainValidTo->Clear();
    else
      dtMainValidTo->SetAsDateTime(fNextValidFrom - 1);
  }
}

// Gives the previous row its end date: posting a start of day 200 ends the row before it at day
// 199. That row is posted too, which calls this handler again; the hesSaving state makes the
// nested call return at once.
void TZvHistoryEditDialog::dtMainAfterPost(TDataSet*) {
  if (fInternalState != hesLoading && fInternalState != hesEdit) return;
  TStateScope state(fInternalState, hesSaving);
  const TBookmark posted = dtMain->Bookmark();
  const TDateTime from = DateOf(dtMainValidFrom);
  dtMain->Prior();
  // A previous row whose start is not earlier keeps its end, as may occur with loaded data, which
  // is not checked.
  if (!dtMain->Bof() && DateOf(dtMainValidFrom) < from) {
    dtMain->Edit();
    dtMainValidTo->SetAsDateTime(from - 1);
    dtMain->Post();
  }
  dtMain->GotoBookmark(posted);
}

// Remembers the end date of the row to be deleted and the row before it, since neither can be
// found afterwards. For the first row the bookmark stays empty and dtMainAfterDelete has nothing
// to adjust.
void TZvHistoryEditDialog::dtMainBeforeDelete(TDataSet*) {
  TStateScope state(fInternalState, hesSaving);
  fDelValidTo = DateOf(dtMainValidTo);
  const TBookmark here = dtMain->Bookmark();
  dtMain->Prior();
  fPreDelBookMark = dtMain->Bof() ? TBookmark() : dtMain->Bookmark();
  dtMain->GotoBookmark(here);
}

// Closes the gap by handing the deleted row's end to its predecessor. If rows run from 100 to 199
// and from 200 to 299, deleting the second makes the first end at 299. Deleting the last row
// leaves the predecessor without an end.
void TZvHistoryEditDialog::dtMainAfterDelete(TDataSet*) {
  TStateScope state(fInternalState, hesSaving);
  if (fPreDelBookMark.Empty() || !dtMain->BookmarkValid(fPreDelBookMark)) return;
  TKeepPosition keep(dtMain);
  dtMain->GotoBookmark(fPreDelBookMark);
  dtMain->Edit();
  if (IsNull(fDelValidTo))
    dtMainValidTo->Clear();
  else
    dtMainValidTo->SetAsDateTime(fDelValidTo);
  dtMain->Post();
  fPreDelBookMark = TBookmark();
}

// Rows that start before the minimum date can be neither deleted nor used as a place to insert. A
// row still being inserted has an empty start, so deleting is allowed for it separately.
void TZvHistoryEditDialog::dtMainAfterScroll(TDataSet*) {
  if (fInternalState != hesEdit) return;
  const bool open = DateOf(dtMainValidFrom) >= fFieldParameters->MinDate();
  if (TZvNavButton* insert = nvgMain->GetButton(zvnbInsert)) insert->SetEnabled(open);
  if (TZvNavButton* del = nvgMain->GetButton(zvnbDelete)) del->SetEnabled(open || dtMain->State() == dsInsert);
}

// A refused row arrives here as EAbort and keeps the dialog open with the row still being edited.
// Other exceptions pass through to the caller.
void TZvHistoryEditDialog::DoCloseOK(bool& AKeepOpen) {
  TZvMemoryMultiGridDialog::DoCloseOK(AKeepOpen);
  mgrList->FinalizeColumns();
  // A row still edited is posted now: its check runs against the
  // neighbours taken when its edit or insert began.
  if (dtMain->State() == dsEdit || dtMain->State() == dsInsert) {
    try {
      dtMain->Post();
    } catch (const EAbort&) {
      AKeepOpen = true;
    }
  }
}

// Everything that shapes the columns and rows is set before Initialize. ARows may be null, and it
// is changed only after OK.
int ZvEditHistory(const IRef<IZvContext>& AContext, TForm* AParentForm, TZvHistoryFieldParameters* AFieldParameters,
                  TZvParameters* ARows, bool AReadOnly, bool AShowTime) {
  std::unique_ptr<TZvHistoryEditDialog> dlg(new TZvHistoryEditDialog(nullptr));
  dlg->SetFieldParameters(AFieldParameters);
  dlg->SetData(ARows);
  dlg->SetReadOnly(AReadOnly);
  dlg->SetShowTime(AShowTime);
  dlg->Initialize();
  if (AContext) dlg->InitContext(AContext);
  int result = ZvShowModal(dlg.get(), AParentForm);
  // Read-only viewing reports mrCancel however the dialog was closed, so a caller does not take it
  // for a change.
  if (AReadOnly) result = mrCancel;
  if (result == mrOk) {
    dlg->Finalize();
    if (ARows) {
      ARows->Clear();
      ARows->Assign(dlg->Data());
    }
  }
  return result;
}
