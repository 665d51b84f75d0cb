// A definable panel under test: the framework's style manager, a shown form
// holding the panel, a run with a user for its messages and dialogs, the
// host of its variants in memory, and helpers to place items and give it a
// main data source.
#pragma once

#include <memory>

#include "../zcl_base/ZclBaseFixture.h"
#include "DefPanelSupport.h"
#include "Lists.h"
#include "ModalRunSupport.h"
#include "uZvMemoryData.h"

class DefPanelTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Run.Start();
    // Message boxes answered from the script and recorded.
    ZvSetModalHook(&ZvScriptedModalHook);
    Host = std::make_unique<defpanelhost::TFakeHost>();
    Form = ZclMakeForm(700, 460);
    Form->SetName(u"frmDef");
    Panel = MakePanel(Form.get());
    Panel->SetName(u"pnDef");
    Panel->SetBounds(0, 0, 640, 400);
    Panel->SetParent(Form.get());
  }
  void TearDown() override {
    Form.reset();
    Host.reset();
    Screen()->SetPixelsPerInch(96);
    Run.Stop();
    ZclBaseTest::TearDown();
  }
  TTestItem* AddItem(const char16_t* AName, int ALeft, int ATop, const char16_t* ACaption = u"Popis:",
                     int AWidth = 240) {
    auto* item = new TTestItem(Form.get());
    item->SetName(AName);
    item->SetBounds(ALeft, ATop, AWidth, 23);
    item->SetInLabel_Caption(ACaption);
    item->SetParent(Panel);
    return item;
  }
  // A memory data set with "Name", open, one row, as the main data source.
  TDataSource* GiveData(const char16_t* ASourceName = u"dsMain") {
    auto* d = new TZvMemoryDataset(Form.get());
    d->SetName(u"mdMain");
    d->FieldDefs().Add(u"Name", ftWideString, 40);
    d->Open();
    d->AppendRecord({Variant(UnicodeString(u"Novák"))});
    auto* s = new TDataSource(Form.get());
    s->SetName(ASourceName);
    s->SetDataSet(d);
    Panel->SetDataSource(s);
    return s;
  }
  void Init() { Panel->Init(Host->Ctx(), u"SITE"); }
  virtual TZvDefinablePanel* MakePanel(TComponent* AOwner) { return new TZvDefinablePanel(AOwner); }
  TMenuItem* NonEdit(const char16_t* ACaption) { return TZvDefinablePanel::FindMenuItem(Panel->PopupNonEdit(), ACaption); }
  TMenuItem* Edit(const char16_t* ACaption) { return TZvDefinablePanel::FindMenuItem(Panel->PopupEdit(), ACaption); }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> r;
    for (auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(DefPanelText(b.Info.Text));
    return r;
  }

  TModalRun Run;
  std::unique_ptr<defpanelhost::TFakeHost> Host;
  std::unique_ptr<TForm> Form;
  TZvDefinablePanel* Panel = nullptr;
};
