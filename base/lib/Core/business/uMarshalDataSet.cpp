#include "uMarshalDataSet.h"

TZvMarshalFieldDef TZvMarshalDataSetAdapter::GetFieldDef(int AIndex) {
  TFieldDef* d = fDataSet.FieldDefs()[AIndex];
  return {d->Name(), static_cast<int32_t>(d->DataType()), d->Size(), d->Required()};
}

void TZvMarshalDataSetAdapter::AddFieldDef(const TZvMarshalFieldDef& ADef) {
  fDataSet.FieldDefs().Add(ADef.Name, static_cast<TFieldType>(ADef.DataType), ADef.Size, ADef.Required);
}

void TZvMarshalDataSetAdapter::GotoBookmark(const TBookmark& ABookmark) {
  if (ABookmark.Empty() || !fDataSet.BookmarkValid(ABookmark)) return;
  fDataSet.GotoBookmark(ABookmark);
}

void TZvMarshalDataSetAdapter::Edit() {
  if (fDataSet.IsEmpty()) return;
  fDataSet.Edit();
}

void TZvMarshalDataSetAdapter::Post() {
  if (fDataSet.State() == dsEdit || fDataSet.State() == dsInsert) fDataSet.Post();
}

void TZvMarshalDataSetAdapter::Cancel() {
  if (fDataSet.State() == dsEdit || fDataSet.State() == dsInsert) fDataSet.Cancel();
}

void TZvMarshalDataSetAdapter::Delete() {
  Cancel();
  fDataSet.Delete();
}

void TZvMarshalDataSetAdapter::SetAsBytes(int AField, const TBytes& AValue) {
  TField* f = Field(AField);
  if (auto* blob = dynamic_cast<TBlobField*>(f))
    blob->SetAsBytes(AValue);
  else
    f->SetAsVariant(VarArrayFromBytes(AValue));
}
