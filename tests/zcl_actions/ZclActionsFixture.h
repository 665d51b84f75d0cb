// The actions and choice controls under test: the base controls' fixture
// (the shipped style manager) with the units of the check box, radio
// controls, actions and buttons started, a shown form and an in-memory
// table whose field "Secret" is hidden from this user.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "../zcl_edits/EditFixture.h"
#include "Canvas.h"
#include "DB.h"
#include "Menus.h"
#include "iZCLDialogs.h"
#include "iZCLFunc.h"
#include "uDataSetLinks.h"
#include "uZCLLabel.h"
#include "PictureCompare.h"
#include "uZCLAction.h"
#include "uZCLButton.h"
#include "uZCLRadioButton.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvRadioGroup.h"

// The form owns the table, the data source and the controls the helpers create, so deleting it
// ends them all. The pointers below are plain views of objects that the form holds.
class ActionsTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    uZCLActionInitialization();
    uZvButtonInitialization();
    uZvCheckBoxInitialization();
    uZCLRadioButtonInitialization();
    uZvRadioGroupInitialization();
    form = new TForm(nullptr);
    form->SetBounds(50, 50, 400, 300);
    form->SetColor(clBtnFace);
    form->Show();
    table = new TEditTestTable(form);
    // The fields are defined before Open, and their order is the order in which Append passes its
    // values.
    table->FieldDefs().Add(u"Flag", ftWideString, 20);
    table->FieldDefs().Add(u"Num", ftInteger);
    table->FieldDefs().Add(u"Yes", ftBoolean);
    table->FieldDefs().Add(u"Secret", ftWideString, 20);
    table->Open();
    source = new TDataSource(form);
    source->SetDataSet(table);
    other = new TEdit(form);
    other->SetBounds(10, 250, 100, 21);
    other->SetParent(form);
  }
  void TearDown() override {
    // The form goes first, so its controls are destroyed while their units are still initialized.
    // The units then finish in the reverse of the order in which SetUp started them.
    delete form;
    uZvRadioGroupFinalization();
    uZCLRadioButtonFinalization();
    uZvCheckBoxFinalization();
    uZvButtonFinalization();
    uZCLActionFinalization();
    ZclBaseTest::TearDown();
  }
  // Values left out are empty variants, except Secret: Append(Variant(u"A")) stores A, empty,
  // empty, "hidden". A test of the masked field can pass its own fourth value.
  void Append(const Variant& AFlag, const Variant& ANum = Variant(), const Variant& AYes = Variant(),
              const Variant& ASecret = Variant(u"hidden")) {
    table->AppendRecord({AFlag, ANum, AYes, ASecret});
  }
  template <class T>
  T* Place(int L, int T_, int W, int H, TWinControl* AParent = nullptr) {
    // The owner is the form even when AParent is another control, so tests need not delete what
    // they place.
    auto* c = new T(form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(AParent ? AParent : form);
    return c;
  }
  template <class T>
  T* Bound(const UnicodeString& AField) {
    auto* c = Place<T>(10, 10, 120, 20);
    c->SetDataSource(source);
    c->SetDataField(AField);
    return c;
  }
  // Paints the control once, at its own size, and returns the recorded drawing calls as text. The
  // list is copied out because the canvas ends with the function.
  static std::vector<std::string> Calls(TWinControl* AControl) {
    TZvRecordingCanvas c(AControl->Width(), AControl->Height());
    ZvPaintControl(AControl, c);
    return c.Calls;
  }
  TForm* form = nullptr;
  TEditTestTable* table = nullptr;
  TDataSource* source = nullptr;
  TEdit* other = nullptr;
};
