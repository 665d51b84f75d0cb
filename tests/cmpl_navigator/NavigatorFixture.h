// The data navigator under test: the component layer's fixture with the
// registry of named image lists, a shown form, a memory table of five
// numbered rows that can move its rows, the headless dialog script, and a
// grid double that records what the navigator asks of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Clock.h"
#include "DB.h"
#include "ZRLMessageBox.h"
#include "iZCLDialogs.h"
#include "uParams.h"
#include "uZALMemoryData.h"
#include "uZvDBNavigator.h"

// A grid double: counts finds and deletes, hands out its marked IDs and
// keeps the IDs it was asked to mark.
class TFakeNavGrid : public TComponent, public virtual IZvNavigatorGrid {
 public:
  using TComponent::TComponent;
  TComponent* GetNavigatorGridComponent() override { return this; }
  void FindValueInGrid() override { ++Finds; }
  void DoDelete() override { ++Deletes; }
  int GetMarkedCount() override { return static_cast<int>(Marked.size()); }
  void FillStringsFromSelectedRows(TStrings* AList) override {
    for (const UnicodeString& id : Marked) AList->Add(id);
  }
  void SelectRows(TZvParameters* AIDs) override {
    Selected.clear();
    for (int i = 0; i < AIDs->Count(); ++i) Selected.push_back(AIDs->GetParam(i)->GetAsString());
  }
  int Finds = 0, Deletes = 0;
  std::vector<UnicodeString> Marked, Selected;
};

class NavigatorTest : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvDBNavigatorInitialization();
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    Form = ZclMakeForm(500, 200);
    Table = new TZALMemoryDataset(Form.get());
    Table->FieldDefs().Add(u"ID", ftInteger);
    Table->FieldDefs().Add(u"Name", ftWideString, 20);
    Table->Open();
    for (int i = 1; i <= 5; ++i) Table->AppendRecord({Variant(int32_t(i)), Variant(u"Řádek " + IntToStr(i))});
    Table->First();
    Source = new TDataSource(Form.get());
    Source->SetDataSet(Table);
  }
  void TearDown() override {
    Form.reset();
    ZvHeadlessDialogs().Reset();
    uZvDBNavigatorFinalization();
    ZclBoxesTest::TearDown();
  }
  // A navigator on the form at (10, 10), of the width, on the table.
  TZvDBNavigator* NewNavigator(int AWidth = 241, bool ABound = true) {
    auto* n = new TZvDBNavigator(Form.get());
    n->SetParent(Form.get());
    n->SetBounds(10, 10, AWidth, 25);
    if (ABound) n->SetDataSource(Source);
    ZvPump();
    return n;
  }
  int CurrentID() { return Table->FieldByName(u"ID")->AsInteger(); }
  // The IDs in table order.
  std::vector<int> Order() {
    std::vector<int> r;
    TBookmark b = Table->GetBookmark();
    for (Table->First(); !Table->Eof(); Table->Next()) r.push_back(Table->FieldByName(u"ID")->AsInteger());
    Table->GotoBookmark(b);
    return r;
  }
  std::unique_ptr<TForm> Form;
  TZALMemoryDataset* Table = nullptr;
  TDataSource* Source = nullptr;
};
