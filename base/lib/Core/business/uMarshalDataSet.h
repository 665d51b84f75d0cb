// The marshaller's data-set interface over any of the platform's data
// sets (the in-memory table among them). The adapter keeps the
// interface's modes: Edit on an empty data set starts nothing, Post and
// Cancel do nothing in browse mode, Delete drops a pending edit first, and
// going to a bookmark whose record is gone leaves the cursor.
#pragma once

#include "DB.h"
#include "iZvMarshalDataSet.h"

class TZvMarshalDataSetAdapter : public IZvMarshalDataSet {
 public:
  explicit TZvMarshalDataSetAdapter(TDataSet& ADataSet) : fDataSet(ADataSet) {}
  virtual ~TZvMarshalDataSetAdapter() = default;

  bool GetActive() override { return fDataSet.Active(); }
  void Open() override { fDataSet.Open(); }
  void Close() override { fDataSet.Close(); }

  int GetFieldDefCount() override { return fDataSet.FieldDefs().Count(); }
  TZvMarshalFieldDef GetFieldDef(int AIndex) override;
  void ClearFieldDefs() override { fDataSet.FieldDefs().Clear(); }
  void AddFieldDef(const TZvMarshalFieldDef& ADef) override;

  int GetFieldCount() override { return fDataSet.FieldCount(); }
  int32_t GetFieldDataType(int AIndex) override { return Field(AIndex)->DataType(); }

  bool IsEmpty() override { return fDataSet.IsEmpty(); }
  void First() override { fDataSet.First(); }
  void Next() override { fDataSet.Next(); }
  bool Eof() override { return fDataSet.Eof(); }
  TBookmark GetBookmark() override { return fDataSet.GetBookmark(); }
  void GotoBookmark(const TBookmark& ABookmark) override;

  void Append() override { fDataSet.Append(); }
  void Edit() override;
  void Post() override;
  void Cancel() override;
  void Delete() override;

  UnicodeString GetAsString(int AField) override { return Field(AField)->AsString(); }
  int32_t GetAsInteger(int AField) override { return Field(AField)->AsInteger(); }
  bool GetAsBoolean(int AField) override { return Field(AField)->AsBoolean(); }
  double GetAsFloat(int AField) override { return Field(AField)->AsFloat(); }
  int64_t GetAsLargeInt(int AField) override { return Field(AField)->AsLargeInt(); }
  TBytes GetAsBytes(int AField) override { return Field(AField)->AsBytes(); }
  void SetAsString(int AField, const UnicodeString& AValue) override { Field(AField)->SetAsString(AValue); }
  void SetAsInteger(int AField, int32_t AValue) override { Field(AField)->SetAsInteger(AValue); }
  void SetAsBoolean(int AField, bool AValue) override { Field(AField)->SetAsBoolean(AValue); }
  void SetAsFloat(int AField, double AValue) override { Field(AField)->SetAsFloat(AValue); }
  void SetAsLargeInt(int AField, int64_t AValue) override { Field(AField)->SetAsLargeInt(AValue); }
  void SetAsBytes(int AField, const TBytes& AValue) override;

  TDataSet& DataSet() const { return fDataSet; }

 private:
  TField* Field(int AIndex) { return fDataSet.Fields()[AIndex]; }
  TDataSet& fDataSet;
};
