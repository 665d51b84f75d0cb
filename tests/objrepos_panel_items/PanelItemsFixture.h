// The item panels of a definable panel under test: the framework's style
// manager, a shown form holding the recording definable panel, a run with a
// user for the properties dialog, and helpers to place items.
#pragma once

#include <memory>

#include "../zcl_base/ZclBaseFixture.h"
#include "DefPanelSupport.h"
#include "Filer.h"
#include "Forms.h"
#include "ModalRunSupport.h"
#include "TypInfo.h"
#include "uCtlFunc.h"

class PanelItemsTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Run.Start();
    Form = ZclMakeForm(700, 460);
    Form->SetName(u"frmItems");
    Panel = new TDefPanelDouble(Form.get());
    Panel->SetName(u"pnDef");
    Panel->SetParent(Form.get());
  }
  void TearDown() override {
    Form.reset();
    Run.Stop();
    ZclBaseTest::TearDown();
  }
  // A test item on AParent (the definable panel unless given).
  TTestItem* AddItem(const char16_t* AName, int ALeft, int ATop, TWinControl* AParent = nullptr,
                     const char16_t* ACaption = u"Popis:") {
    auto* item = new TTestItem(Form.get());
    item->SetName(AName);
    item->SetBounds(ALeft, ATop, 240, 23);
    item->SetInLabel_Caption(ACaption);
    item->SetParent(AParent ? AParent : Panel);
    return item;
  }
  // Typed as a user types: the control takes the focus, each character
  // goes through the message pump.
  static void Type(TWinControl* AControl, const char16_t* AText) {
    if (!AControl->Focused()) {
      AControl->SetFocus();
      ZvPump();
    }
    for (const char16_t* c = AText; *c; ++c) {
      ZvSimulateText(StringView(c, 1));
      ZvPump();
    }
  }
  // The definable panel's evaluations of its conditions, in order.
  std::vector<std::string> Evaluations() {
    std::vector<std::string> r;
    for (auto& l : Panel->Log)
      if (l.rfind("EvaluateConditionsAndSetActual", 0) == 0) r.push_back(l);
    return r;
  }
  // A component written to a form file and read back (the caller owns the
  // answer).
  static std::unique_ptr<TComponent> RoundTrip(TComponent& ARoot) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(&ARoot);
    TMemoryStream in(m.Bytes());
    TReader r(in);
    return std::unique_ptr<TComponent>(r.ReadRootComponent(nullptr));
  }
  // A control's read-only state as the framework reads it.
  static bool ReadOnlyOf(TControl* AControl) { return ZvGetReadOnly(AControl); }
  // A memory data set with a text field "Name" and one row.
  template <class T = TZvMemoryDataset>
  T* NewData(const char16_t* AValue = u"Novák") {
    auto* d = new T(Form.get());
    d->FieldDefs().Add(u"Name", ftWideString, 40);
    d->FieldDefs().Add(u"Note", ftWideString, 40);
    d->Open();
    d->AppendRecord({Variant(UnicodeString(AValue)), Variant(UnicodeString(u"pozn."))});
    auto* s = new TDataSource(Form.get());
    s->SetDataSet(d);
    Sources.push_back(s);
    return d;
  }
  TDataSource* SourceOf(TDataSet* AData) {
    for (auto* s : Sources)
      if (s->DataSet() == AData) return s;
    return nullptr;
  }

  TModalRun Run;
  std::unique_ptr<TForm> Form;
  TDefPanelDouble* Panel = nullptr;
  std::vector<TDataSource*> Sources;
};
