// A framework data set of plain test items: an "ID" (text) and a "Name"
// (text) per row, the IDs "R1".."RN"; and a set of such items that can be
// deleted, some failing, some asking first.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "BusinessObjectStubs.h"
#include "Forms.h"
#include "ZRLMessageBox.h"
#include "fConfirm.h"
#include "iZCLDialogs.h"
#include "uZCLLabel.h"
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

// An item whose deletion the data set must confirm ("soft").
class TDeletableItem : public TTestItem {
 public:
  TDeletableItem(int N, bool ASoft) : TTestItem(N), fSoft(ASoft) {}
  bool ValidateDelete(UnicodeString& Msg, bool& ACanDelete) override {
    if (!fSoft) return TTestItem::ValidateDelete(Msg, ACanDelete);
    Msg = u"Záznam je použit.";
    ACanDelete = true;
    return false;
  }

 private:
  bool fSoft;
};

// Items that can be deleted; the failing IDs raise, the soft rows ask.
class TDeletableSet : public TTestItemsSet {
 public:
  explicit TDeletableSet(int ARows, std::set<int> ASoft = {}) : TTestItemsSet(ARows), fRows(ARows), fSoft(ASoft) {}
  void DoOpen() override {
    for (int i = 1; i <= fRows; ++i) AddItem(new TDeletableItem(i, fSoft.count(i) > 0), true);
  }
  void DeleteItem(TZvDataItem* AItem) override {
    if (Failing.count(AItem->GetID())) throw Exception(u"Nelze smazat " + AItem->GetID());
    Deleted.push_back(AItem->GetID());
    // A row that goes with this one.
    auto with = Together.find(AItem->GetID());
    if (with == Together.end()) return;
    IRef<IZvDataItemList> items = Collection()->GetAllItems();
    for (int i = 0; i < items->GetCount(); ++i)
      if (items->GetItem(i)->GetID() == with->second) {
        Collection()->Remove(items->GetItem(i));
        break;
      }
  }
  std::set<UnicodeString> Failing;
  std::map<UnicodeString, UnicodeString> Together;
  std::vector<UnicodeString> Deleted;

 private:
  int fRows;
  std::set<int> fSoft;
};

// The modal hook of the batch tests: boxes answer from the script; the
// batch's result form is read (caption, result text) into AResults, then
// closed.
inline TZvModalHook ZvResultFormHook(std::vector<std::pair<UnicodeString, UnicodeString>>& AResults) {
  return [&AResults](TCustomForm* f) {
    if (auto* result = dynamic_cast<TZvConfirmationResultMessageForm*>(f)) {
      AResults.push_back({f->Caption(), result->ResultLabel()->Caption()});
      f->SetModalResult(mrOk);
      return;
    }
    ZvScriptedModalHook(f);
  };
}
