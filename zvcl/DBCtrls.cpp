/*
 * Mirrors a lookup data set in a list box: ReadRows copies the shown field of each row into the
 * items and the key field into FKeys, index for index. The data link and the setters for the
 * source and the field names lead to ReadRows, while KeyValue and SetKeyValue translate between
 * item index and key through FKeys.
 */
#include "DBCtrls.h"
#include "iZRLScope.h"

// Reads the rows again whenever the lookup data set opens, closes or its
// data change.
class TDBLookupListBox::TListLink : public TDataLink {
 public:
  explicit TListLink(TDBLookupListBox* AList) : FList(AList) {}

 protected:
  void ActiveChanged() override { FList->ReadRows(); }
  void DataSetChanged() override { FList->ReadRows(); }

 private:
  TDBLookupListBox* FList;
};

TDBLookupListBox::TDBLookupListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), FListLink(std::make_unique<TListLink>(this)) {
  SetRowCount(FRowCount);
}

// FKeys is declared after FListLink and so dies before it; detaching in the body lets a last
// notification still find the members alive.
TDBLookupListBox::~TDBLookupListBox() { FListLink->SetDataSource(nullptr); }

void TDBLookupListBox::CreateParams(TCreateParams& AParams) {
  TCustomListBox::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

TDataSource* TDBLookupListBox::ListSource() const { return FListLink->DataSource(); }

void TDBLookupListBox::SetListSource(TDataSource* Value) {
  FListLink->SetDataSource(Value);
  ReadRows();
}

void TDBLookupListBox::SetKeyField(const UnicodeString& Value) {
  FKeyField = Value;
  ReadRows();
}

void TDBLookupListBox::SetListField(const UnicodeString& Value) {
  FListField = Value;
  ReadRows();
}

void TDBLookupListBox::SetRowCount(int Value) {
  FRowCount = Value > 0 ? Value : 1;
  // Seven rows of 16 pixels each give a height of 116, the frame included.
  SetHeight(FRowCount * ItemHeight() + 4);
}

Variant TDBLookupListBox::KeyValue() {
  const int i = ItemIndex();
  return i >= 0 && i < static_cast<int>(FKeys.size()) ? FKeys[static_cast<size_t>(i)] : Variant::Null();
}

void TDBLookupListBox::SetKeyValue(const Variant& Value) {
  int found = -1;
  if (!Value.IsNull())
    for (size_t i = 0; i < FKeys.size() && found < 0; ++i)
      if (FKeys[i] == Value) found = static_cast<int>(i);
  // Selects the first row with an equal key; -1 clears the selection when there is none.
  SetItemIndex(found);
}

void TDBLookupListBox::ReadRows() {
  // The walk's own notifications (the controls enabled again) read nothing.
  if (FReading) return;
  FReading = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FReading};
  // Kept by key, not by index, since the same row may stand elsewhere after the new reading.
  const Variant chosen = KeyValue();
  Items()->Clear();
  FKeys.clear();
  TDataSet* ds = FListLink->Active() ? FListLink->DataSet() : nullptr;
  TField* key = ds && !FKeyField.empty() ? ds->FindField(FKeyField) : nullptr;
  // Without a list field the key itself is shown; a list field the data set doesn't have leaves
  // the list empty.
  TField* shown = ds && !FListField.empty() ? ds->FindField(FListField) : key;
  if (key && shown) {
    // Walks the rows without moving the data set's controls, and comes
    // back to the row it stood on.
    const TBookmark mark = ds->Bookmark();
    ds->DisableControls();
    // Runs when this block ends, so after the bookmark is restored, and also when the walk throws.
    TZvScopeExit atEnd([&] { ds->EnableControls(); });
    for (ds->First(); !ds->Eof(); ds->Next()) {
      FKeys.push_back(key->Value());
      Items()->Add(shown->DisplayText());
    }
    if (!mark.Bytes().empty()) ds->SetBookmark(mark);
  }
  SetKeyValue(chosen);
}
