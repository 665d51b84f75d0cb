// An object data set whose rows are the given test firms (of kTestFirmClass)
// bound through monikers, with string fields of the given names (size 20).
#pragma once

#include <vector>

#include "BusObjSupport.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uMonikerStandaloneData.h"

template <class TFirm>
class TTestFirmRows : public TZvCustomObjectDataSet {
 public:
  TTestFirmRows(IRef<IZvObjectSpace> ASpace, std::vector<IRef<TFirm>> AFirms, std::vector<UnicodeString> AFields)
      : TZvCustomObjectDataSet(nullptr), Space(std::move(ASpace)), Firms(std::move(AFirms)) {
    SetOnGetObjectSpace([this](TObject*) { return Space; });
    for (const UnicodeString& name : AFields) {
      auto* f = new TWideStringField(this);
      f->SetFieldName(name);
      f->SetSize(20);
      f->SetDataSet(this);
    }
  }
  ~TTestFirmRows() override {
    Destroying();
    Close();
  }
  TGUID GetBusinessObjectCLSID() override { return kTestFirmClass; }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  TZvDataItem* CreateDataItem() override { return new TZvMonikerStandaloneData(Moniker(NewObject())); }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  void DoOpen() override {
    for (const IRef<TFirm>& f : Firms)
      AddItem(new TZvMonikerStandaloneData(Moniker(IRef<IZvBusinessObject>(f))), true);
    TZvCustomObjectDataSet::DoOpen();
  }
  static IRef<IZvBusinessMoniker> Moniker(const IRef<IZvBusinessObject>& AObject) {
    return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, AObject));
  }
  IRef<IZvObjectSpace> Space;
  std::vector<IRef<TFirm>> Firms;
};
