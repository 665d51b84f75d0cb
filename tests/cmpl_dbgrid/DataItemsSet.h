// A framework data set of plain test items: an "ID" (text) and a "Name"
// (text) per row, the IDs "R1".."RN".
#pragma once

#include "BusinessObjectStubs.h"
#include "uBusinessStructure.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uParams.h"

class TTestItem : public TZvDataItem {
 public:
  explicit TTestItem(int N) : fID(u"R" + IntToStr(N)), fName(u"Položka " + IntToStr(N)) {}
  TTestItem(UnicodeString AID, UnicodeString AName) : fID(std::move(AID)), fName(std::move(AName)) {}
  void GetFieldValues(TZvParameters* AParams) override {
    for (TZvParameter* p : *AParams) p->SetAsString(p->Name() == u"ID" ? fID : fName);
  }
  UnicodeString GetID() override { return fID; }
  UnicodeString GetKey() override { return fID; }

 private:
  UnicodeString fID, fName;
};

class TTestItemsSet : public TZvDataDataSet {
 public:
  explicit TTestItemsSet(int ARows) : TZvDataDataSet(nullptr), fRows(ARows) {}
  ~TTestItemsSet() override {
    Destroying();
    Close();
  }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* AFieldNames) override {
    IRef<TZvStructure> s = MakeObj<TZvStructure>();
    int code = 1;
    for (const char16_t* n : {u"ID", u"Name"}) {
      TZvBusinessFieldDescRecord r;
      r.Name = n;
      r.Code = ++code;
      r.DataType = dtString;
      r.Size = 20;
      r.Kind = ZvFieldKinds({fkPersistent});
      r.SetDisplayLabel(n);
      r.DisplayWidth = 10;
      s->RegisterField(r);
    }
    return IRef<IZvFieldsStructure>(s);
  }
  void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) override {
    ARow->ClearMembers();
    for (int i = 0; i < AFieldNames->Count(); ++i)
      ARow->Add(ZvCreateParamFromFieldType(FieldByName(AFieldNames->Strings(i))->DataType(), AFieldNames->Strings(i)));
  }
  TZvDataItem* CreateDataItem() override { return new TTestItem(0); }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  void DoOpen() override {
    for (int i = 1; i <= fRows; ++i) AddItem(new TTestItem(i), true);
  }
  // The bookmark of row N (1-based).
  TBytes Mark(int N) { return Collection()->GetAllItems()->GetItem(N - 1)->AsDataBookmark(); }

 private:
  int fRows;
};
