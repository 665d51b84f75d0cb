/*
 * Finds a record by scanning a data set from its first row, and copies field values between data
 * sets. The scan resolves its list of key names into field pointers once, then compares row after
 * row with the key values, trying the current row before it moves at all. The copier pairs fields
 * by name or by the order of the definitions and refuses a destination that is not in an edit
 * state.
 */
#include "rxDBUtils.h"

#include "iZRLStrings.h"

using namespace DBConsts;

void DBError(const UnicodeString& Message) { DatabaseError(Message); }

void GetFieldListEx(TDataSet* DataSet, std::vector<TField*>& List, const UnicodeString& FieldNames) {
  int pos = 1;
  // Positions count from 1 and ExtractFieldName moves pos past the name it returns: for "ID;NAME"
  // pos goes 1, 4, 8, and 8 > 7 ends the loop.
  while (pos <= static_cast<int>(FieldNames.size())) {
    UnicodeString name = ExtractFieldName(FieldNames, pos);
    if (!name.empty()) List.push_back(DataSet->FieldByName(name));
  }
}

namespace {

bool CompareField(TField* Field, const Variant& Value, TLocateOptions Options) {
  if (Field->DataType() == ftString || Field->DataType() == ftWideString) {
    // A null key matches only a null field; no text is compared.
    if (Value.IsNull() || Value.IsEmpty()) return Field->IsNull();
    UnicodeString key = Value.AsString();
    UnicodeString s = Field->AsString();
    // With a partial key "Ab", a field "Abel" is cut to "Ab" and matches.
    if (Options.Contains(loPartialKey)) s = Copy(s, 1, static_cast<int>(key.size()));
    if (Field->DataType() == ftString)
      return Options.Contains(loCaseInsensitive) ? AnsiCompareText(s, key) == 0 : AnsiCompareStr(s, key) == 0;
    return Options.Contains(loCaseInsensitive) ? ZRLString::CompareTextWithStringSort(s, key) == 0
                                               : ZRLString::CompareStrWithStringSort(s, key) == 0;
  }
  return Field->AsVariant() == Value;
}

bool CompareRecord(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options) {
  // A single key field takes KeyValues itself as its value; several fields take an array, whose
  // lower bound need not be 0.
  if (Fields.size() == 1) return CompareField(Fields[0], KeyValues, Options);
  int low = KeyValues.ArrayLowBound();
  for (size_t i = 0; i < Fields.size(); ++i)
    if (!CompareField(Fields[i], KeyValues.GetElement(low + static_cast<int>(i)), Options)) return false;
  return true;
}

}  // namespace

bool DataSetLocateThrough(TDataSet* DataSet, const UnicodeString& KeyFields, const Variant& KeyValues,
                          TLocateOptions Options) {
  DataSet->CheckBrowseMode();
  if (DataSet->Bof() && DataSet->Eof()) return false;
  std::vector<TField*> fields;
  GetFieldListEx(DataSet, fields, KeyFields);
  // A match on the current row leaves the cursor there, so repeating the call does not advance to
  // a later match.
  if (CompareRecord(fields, KeyValues, Options)) return true;
  bool found = false;
  DataSet->DisableControls();
  TBookmark here = DataSet->GetBookmark();
  try {
    DataSet->First();
    while (!DataSet->Eof()) {
      if (CompareRecord(fields, KeyValues, Options)) {
        found = true;
        break;
      }
      DataSet->Next();
    }
    // Only a failed search returns to the starting row; a hit leaves the cursor on the row found.
    if (!found && !here.Empty() && DataSet->BookmarkValid(here)) DataSet->GotoBookmark(here);
  } catch (...) {
    // A failure while going back is swallowed, so that the first exception is the one rethrown and
    // the controls are enabled again.
    try {
      if (!here.Empty() && DataSet->BookmarkValid(here)) DataSet->GotoBookmark(here);
    } catch (...) {
    }
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
  return found;
}

void AssignRecord(TDataSet* Source, TDataSet* Dest, bool ByName) {
  if (!IsEditMode(Dest->State())) DatabaseError(SNotEditing, Dest);
  if (ByName) {
    for (int i = 0; i < Source->FieldCount(); ++i) {
      TField* s = Source->Fields()[i];
      if (TField* d = Dest->FindField(s->FieldName())) d->SetAsVariant(s->AsVariant());
    }
    return;
  }
  // The shorter list sets the limit: 3 and 5 definitions copy the first 3 pairs, less those where
  // either side has no field.
  int n = std::min(Source->FieldDefs().Count(), Dest->FieldDefs().Count());
  for (int i = 0; i < n; ++i) {
    TField* s = Source->FindField(Source->FieldDefs()[i]->Name());
    TField* d = Dest->FindField(Dest->FieldDefs()[i]->Name());
    if (s && d) d->SetAsVariant(s->AsVariant());
  }
}
