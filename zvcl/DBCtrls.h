// The popup data list: a list box showing one field of every row of a
// lookup data set, whose key value is the key field of the chosen row.
// It lives on the grid layer because it is the first layer on both the
// window library and the data sets.
#pragma once

#include <memory>
#include <vector>

#include "DB.h"
#include "StdCtrls.h"

class TDBLookupListBox : public TCustomListBox {
 public:
  explicit TDBLookupListBox(TComponent* AOwner);
  ~TDBLookupListBox() override;

  // The rows come from the source's data set; setting it (or the field
  // names) reads them again, nil empties the list.
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* Value);
  const UnicodeString& KeyField() const { return FKeyField; }
  void SetKeyField(const UnicodeString& Value);
  const UnicodeString& ListField() const { return FListField; }
  void SetListField(const UnicodeString& Value);
  // The chosen row's key; Null when no row is chosen. Setting a key no row
  // holds (or Null) chooses none.
  Variant KeyValue();
  void SetKeyValue(const Variant& Value);
  // The visible rows: the list is as high as that many items and its frame.
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);

 protected:
  // A popup list: framed, a tool window above the others.
  void CreateParams(TCreateParams& AParams) override;

 private:
  class TListLink;
  void ReadRows();
  std::unique_ptr<TListLink> FListLink;
  UnicodeString FKeyField, FListField;
  std::vector<Variant> FKeys;
  int FRowCount = 7;
  bool FReading = false;
};
