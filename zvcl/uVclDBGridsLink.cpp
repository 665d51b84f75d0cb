// The grid's data link (the map from data columns to fields, the data
// set's notifications forwarded to the grid) and the in-place editor with
// the column's pick list.
#include <algorithm>

#include "StringList.h"
#include "WinApi.h"
#include "DBCtrls.h"
#include "uVclDBGrids.h"

// Throws and does not return, so callers need no exit of their own after it.
void RaiseGridError(const UnicodeString& S) { throw EInvalidGridOperation(S); }

namespace {

// The field of the data set's field list whose full name matches.
TField* FindByFullName(TDataSet* DS, StringView Name) {
  // The comparison ignores case, and the first match wins.
  TFieldList& l = DS->FieldList();
  for (int i = 0; i < l.Count(); ++i)
    if (SameText(l[i]->FullName(), Name)) return l[i];
  return nullptr;
}

}  // namespace

TGridDataLink::TGridDataLink(TZVclCustomDBGrid* AGrid) : FGrid(AGrid) {}

TGridDataLink::~TGridDataLink() { ClearMapping(); }

// Appends one data column to the map. The vector's size is the capacity, while FFieldCount tells
// how many entries are in use. A name without a field gets -1 if the map is sparse or there is no
// data set. The result is true unless an error is thrown.
bool TGridDataLink::AddMapping(const UnicodeString& FieldName) {
  if (FFieldCount >= kMaxMapSize) RaiseGridError(STooManyColumns);
  TDataSet* ds = DataSet();
  TField* field = nullptr;
  if (ds) {
    field = FindByFullName(ds, FieldName);
    if (!field && !FSparseMap) ds->FieldByName(FieldName);  // raises the data set's own error
  }
  if (FFieldCount == static_cast<int>(FFieldMap.size())) {
    // Capacity doubles from 8: a full map of 8 grows to 16. The limit check at the top ensures
    // that the cap at kMaxMapSize still leaves room for this entry.
    int64_t cap = FFieldMap.empty() ? 8 : static_cast<int64_t>(FFieldMap.size()) * 2;
    cap = std::max<int64_t>(cap, FFieldCount + 1);
    cap = std::min<int64_t>(cap, kMaxMapSize);
    FFieldMap.resize(static_cast<size_t>(cap));
  }
  if (field) {
    // The map holds the field's position in the field list, not a pointer, so Fields looks the
    // field up anew on each call.
    FFieldMap[static_cast<size_t>(FFieldCount)] = ds->FieldList().IndexOf(field);
    field->FreeNotification(FGrid);
  } else {
    FFieldMap[static_cast<size_t>(FFieldCount)] = -1;
  }
  ++FFieldCount;
  return true;
}

void TGridDataLink::ClearMapping() {
  FFieldMap.clear();
  FFieldCount = 0;
}

// Null covers a column outside the map, an unmapped column, a missing data set and a position
// beyond the current field list, so callers must check the result.
TField* TGridDataLink::Fields(int I) const {
  if (I < 0 || I >= FFieldCount) return nullptr;
  const int m = FFieldMap[static_cast<size_t>(I)];
  TDataSet* ds = DataSet();
  if (m < 0 || !ds || m >= ds->FieldList().Count()) return nullptr;
  return ds->FieldList()[m];
}

// Here -1 stands both for a column outside the map and for one without a field.
int TGridDataLink::GetMappedIndex(int ColIndex) const {
  if (ColIndex < 0 || ColIndex >= FFieldCount) return -1;
  return FFieldMap[static_cast<size_t>(ColIndex)];
}

// One automatically created field is enough for true, as is a missing data set. In a sparse map,
// any column without a field turns the answer to false.
bool TGridDataLink::DefaultFields() const {
  TDataSet* ds = DataSet();
  bool result = !ds;
  if (ds)
    for (int i = 0; i < ds->FieldList().Count() && !result; ++i)
      result = ds->FieldList()[i]->LifeCycle() == lcAutomatic;
  if (FSparseMap)
    for (int i = 0; i < FFieldCount; ++i)
      if (FFieldMap[static_cast<size_t>(i)] < 0) return false;
  return result;
}

// Pending cell text is dropped by showing the record again; the null field keeps RecordChanged
// from storing that text first. Only without pending text is the data set's edit cancelled.
void TGridDataLink::Reset() {
  if (FModified)
    RecordChanged(nullptr);
  else if (DataSet())
    DataSet()->Cancel();
}

void TGridDataLink::ActiveChanged() {
  // The grid moves backwards as well as forwards, which a unidirectional data set cannot do, so it
  // is refused before the grid reacts.
  if (Active() && DataSet() && DataSet()->IsUniDirectional()) DatabaseError(SDataSetUnidirectional);
  FGrid->LinkActive(Active());
  FModified = false;
}

void TGridDataLink::DataSetChanged() {
  FGrid->DataChanged();
  FModified = false;
}

void TGridDataLink::DataSetScrolled(int Distance) { FGrid->Scroll(Distance); }

void TGridDataLink::EditingChanged() { FGrid->EditingChanged(); }

// Setting the caller's pointer to null reports the request as taken. That happens only if the grid
// really selected the field and got the focus; otherwise the pointer is left for others.
void TGridDataLink::FocusControl(TField** Field) {
  if (!Field || !*Field) return;
  FGrid->SetSelectedField(*Field);
  if (FGrid->SelectedField() == *Field && FGrid->AcquireFocus()) {
    *Field = nullptr;
    FGrid->ShowEditor();
  }
}

void TGridDataLink::LayoutChanged() {
  {
    // The flag tells the grid that the layout change comes from the data set. The inner block
    // restores the earlier value, even on an exception, before the base class is notified.
    const bool saved = FGrid->LayoutFromDataset();
    FGrid->SetLayoutFromDataset(true);
    struct TRestore {
      TZVclCustomDBGrid* G;
      bool V;
      ~TRestore() { G->SetLayoutFromDataset(V); }
    } restore{FGrid, saved};
    FGrid->LayoutChanged();
  }
  TDataLink::LayoutChanged();
}

void TGridDataLink::RecordChanged(TField* Field) {
  // If another data field changes while a cell has pending text, the text is stored first, because
  // the refresh below clears FModified. FInUpdateData stops this from re-entering while UpdateData
  // is itself writing.
  if (FModified && Field && Field->FieldKind() == fkData && Field != FGrid->SelectedField() && !FInUpdateData)
    UpdateData();
  FGrid->RecordChanged(Field);
  FModified = false;
}

// If the grid's UpdateData throws, FInUpdateData is still reset but FModified stays true, so the
// pending text is not forgotten.
void TGridDataLink::UpdateData() {
  FInUpdateData = true;
  struct TRestore {
    bool& F;
    ~TRestore() { F = false; }
  } restore{FInUpdateData};
  if (FModified) FGrid->UpdateData();
  FModified = false;
}

void TGridDataLink::SetBufferCount(int Value) {
  TDataLink::SetBufferCount(Value);
  TDataSet* ds = DataSet();
  // A smaller buffer can leave the active record outside it: index 9 with 5 records is beyond 4,
  // so the data set rebuilds the buffer around the current record.
  if (ds && ds->Active() && ActiveRecord() > RecordCount() - 1) ds->Resync(TResyncMode{rmCenter});
}

// ---------------------------------------------------------------------------
// TDBGridInplaceEdit

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* Owner)
    : TZVclInplaceEditList(Owner), FLookupSource(std::make_unique<TDataSource>(nullptr)) {}

// Null if the editor sits in a grid of another kind, which is why the callers test the result.
TZVclCustomDBGrid* TDBGridInplaceEdit::DBGrid() const { return dynamic_cast<TZVclCustomDBGrid*>(Grid()); }

namespace {
// The field of the grid's current column; nil outside the columns.
TField* CurrentColumnField(TZVclCustomDBGrid* AGrid) {
  const int i = AGrid ? AGrid->SelectedIndex() : -1;
  return i >= 0 && i < AGrid->Columns()->Count() ? AGrid->Columns()->Items(i)->Field() : nullptr;
}
// The key field of a lookup field, in the field's own data set.
TField* LookupKeyField(TField* AField) {
  TDataSet* ds = AField ? AField->DataSet() : nullptr;
  return ds ? ds->FieldByName(AField->KeyFields()) : nullptr;
}
}  // namespace

void TDBGridInplaceEdit::RefreshContents() {
  TZVclInplaceEditList::RefreshContents();
  if (FUseDataList) {
    // The list is created at the first need and reused afterwards; this editor is its owner.
    if (!FDataList) {
      // Like the pick list: hidden, laid over the grid's cells, closed by
      // a left-button release (accepted inside the list).
      FDataList = new TDBLookupListBox(this);
      FDataList->SetVisible(false);
      FDataList->SetParent(Grid() ? static_cast<TWinControl*>(Grid()) : this);
      FDataList->SetItemHeight(11);
      FDataList->OnMouseUp = TMouseEvent::Bind<TDBGridInplaceEdit, &TDBGridInplaceEdit::DataListMouseUp>(this);
    }
    SetActiveList(FDataList);
  }
  TZVclCustomDBGrid* g = DBGrid();
  if (!g) return;
  const int i = g->SelectedIndex();
  if (i < 0 || i >= g->Columns()->Count()) return;
  TColumn* c = g->Columns()->Items(i);
  // These settings belong to the column, so they are taken over anew at each refresh as the one
  // editor serves different columns.
  SetReadOnly(c->ReadOnly());
  Font().Assign(&c->Font());
}

void TDBGridInplaceEdit::DataListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || !FDataList) return;
  // A release outside the list closes it without accepting the value.
  CloseUp(X >= 0 && X < FDataList->ClientWidth() && Y >= 0 && Y < FDataList->ClientHeight());
}

// Fills the active list just before it opens, so it reflects the column's current settings. A
// lookup list gets its source here and loses it again in CloseUp.
void TDBGridInplaceEdit::DropDown() {
  if (ListVisible()) return;
  TZVclCustomDBGrid* g = DBGrid();
  const int i = g ? g->SelectedIndex() : -1;
  TColumn* c = i >= 0 && i < g->Columns()->Count() ? g->Columns()->Items(i) : nullptr;
  if (c && FDataList && ActiveList() == FDataList) {
    TField* f = c->Field();
    FDataList->SetColor(Color());
    FDataList->SetFont(Font());
    FDataList->SetRowCount(static_cast<int>(c->DropDownRows()));
    if (f) {
      FLookupSource->SetDataSet(f->LookupDataSet());
      FDataList->SetKeyField(f->LookupKeyFields());
      FDataList->SetListField(f->LookupResultField());
      // The old key is cleared before the source is attached, and the record's key is set last,
      // when the list has data to find it in. Without a key field the list opens with no row
      // chosen.
      FDataList->SetKeyValue(Variant::Null());
      FDataList->SetListSource(FLookupSource.get());
      if (TField* key = LookupKeyField(f)) FDataList->SetKeyValue(key->Value());
    }
  } else if (c && ActiveList() == PickList()) {
    PickList()->Items()->Assign(*c->PickList());
    SetDropDownRows(static_cast<int>(c->DropDownRows()));
  }
  TZVclInplaceEditList::DropDown();
}

// Reads the choice, closes the list and then stores the value. The order matters: detaching the
// source below takes away the lookup list's data, so its key must be read before that.
void TDBGridInplaceEdit::CloseUp(bool Accept) {
  if (!ListVisible()) return;
  TZVclCustomDBGrid* g = DBGrid();
  if (HWND cap = GetCapture()) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  const bool data = FDataList && ActiveList() == FDataList;
  // Without a chosen row or item the value stays unassigned: the empty
  // text, which is not Null.
  Variant value;
  if (data) {
    value = FDataList->KeyValue();
  } else if (auto* list = dynamic_cast<TCustomListBox*>(ActiveList()); list && list->ItemIndex() != -1) {
    value = Variant(list->Items()->Get(list->ItemIndex()));
  }
  const bool pick = ActiveList() == PickList();
  // The base class is told not to accept, since storing the value is done below.
  TZVclInplaceEditList::CloseUp(false);
  if (data) {
    FDataList->SetListSource(nullptr);
    FLookupSource->SetDataSet(nullptr);
  }
  if (!Accept || !g) return;
  if (data) {
    TField* key = LookupKeyField(CurrentColumnField(g));
    // A lookup choice is written to the key field, not to the lookup field shown in the column,
    // and only if the grid allows that field to be edited.
    if (key && g->CanEditModifyField(key)) key->SetValue(value);
  } else if (pick && !value.IsNull() && EditCanModify()) {
    const UnicodeString text = value.IsEmpty() ? UnicodeString() : value.AsString();
    // The text goes to the editor, the grid and the field, so that all three agree before the
    // editor is redrawn.
    TCustomMaskEdit::SetText(text);
    g->SetEditText(g->Col(), g->Row(), text);
    if (TField* f = CurrentColumnField(g)) f->SetText(text);
    g->InvalidateEditor();
  }
}

void TDBGridInplaceEdit::DoEditButtonClick() {
  if (TZVclCustomDBGrid* g = DBGrid()) g->EditButtonClick();
}
