// A shown form over an in-memory table with a text field "Checks" and a
// protected one "Secret", the style manager of the edit tests, and the
// units of the lists and containers started.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../zcl_edits/EditFixture.h"
#include "Canvas.h"
#include "PictureCompare.h"
#include "TestStyle.h"
#include "uCtlFunc.h"
#include "uVisualEffects.h"
#include "uZCLCheckListBox.h"
#include "uZCLGroupBox.h"
#include "uZCLListBox.h"
#include "uZCLScrollBox.h"
#include "uZCLStringGrid.h"
#include "uZvCheckListBox.h"
#include "uZvGroupBox.h"
#include "uZvListBox.h"
#include "uZvScrollBox.h"
#include "uZvStringGrid.h"

// The selection and style colours the lists read.
inline std::map<UnicodeString, TColor> ListTestColors() {
  // Except for 0xFFFFFF, which serves both the focused font and the blank colour, no value occurs
  // twice, so a pixel tells which name was read. The bytes run blue, green, red: 0x0000C0 is a
  // red.
  return {{u"acl_ActiveRecordHavingFocusBack", 0x0000C0},
          {u"acl_ActiveRecordHavingFocusFont", 0xFFFFFF},
          {u"acl_ActiveSelectedRecordWithoutFocusBack", 0xC0C000},
          {u"acl_InactiveSelectedRecordHavingFocusFont", 0x101010},
          {u"acl_InactiveSelectedRecordHavingFocusBack", 0x00C0C0},
          {u"acl_ActiveEditedComponentBackgroundColor", 0x80FFFF},
          {u"acl_ActiveRecordWithoutFocusBack", 0x808080},
          {u"acl_ActiveRecordWithoutFocusFont", 0x202020},
          {u"acl_InactiveRecordHavingFocusBack", 0xF0F0F0},
          {u"acl_InactiveRecordWithoutFocusBack", 0xFAFAFA},
          {u"acl_StyleFontColor", 0x303030},
          {u"acl_GlyphFaceEnabled", 0x909090},
          {u"acl_BlankColor", 0xFFFFFF},
          {u"acl_SortingColumnTitleFont", 0x800000},
          {u"acl_SortingColumnTitleBack", 0xFFE0E0},
          {u"acl_ScrollBoxBackColor", 0xE0F0E0}};
}

// Base of the list and effect tests. SetUp starts the units before it creates the form, and
// TearDown deletes the form before it finishes them, so the controls live entirely while their
// units are running. The form owns the table, the data source and the controls, and deleting it
// frees them all.
class ListsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    uZCLListBoxInitialization();
    uZCLCheckListBoxInitialization();
    uZCLGroupBoxInitialization();
    uZCLScrollBoxInitialization();
    uZCLStringGridInitialization();
    uZvListBoxInitialization();
    uZvCheckListBoxInitialization();
    uZvScrollBoxInitialization();
    uVisualEffectsInitialization();
    form = new TEditTestForm(nullptr);
    form->SetBounds(50, 50, 400, 300);
    // Sets the area inside the frame to 400 by 300, whatever the frame takes from the bounds
    // above.
    form->SetClientSize(400, 300);
    form->Show();
    table = new TEditTestTable(form);
    table->FieldDefs().Add(u"Checks", ftWideString, 20);
    table->FieldDefs().Add(u"Secret", ftWideString, 20);
    table->Open();
    // One record, so a bound control has a row to show: an empty "Checks" and a filled "Secret".
    table->AppendRecord({Variant(u""), Variant(u"111")});
    source = new TDataSource(form);
    source->SetDataSet(table);
    // A second place for the focus: tests move it here to make another control lose it.
    other = new TEdit(form);
    other->SetBounds(10, 250, 100, 21);
    other->SetParent(form);
    ZvPump();
  }
  void TearDown() override {
    delete form;
    // Styles are registered on demand, so a test that did not ask for them has nothing to
    // unregister.
    if (fStyles) TEditTestStyles::Unregister();
    uVisualEffectsFinalization();
    uZvScrollBoxFinalization();
    uZvCheckListBoxFinalization();
    uZvListBoxFinalization();
    uZCLStringGridFinalization();
    uZCLScrollBoxFinalization();
    uZCLGroupBoxFinalization();
    uZCLCheckListBoxFinalization();
    uZCLListBoxFinalization();
    ControlsTest::TearDown();
  }
  TEditTestStyles* Styles() {
    // Registers once for each test; later calls return the same object, so what it has recorded is
    // kept.
    if (!fStyles) fStyles = TEditTestStyles::Register(ListTestColors(), 0x00FF00);
    return fStyles.get();
  }
  // The form becomes owner and parent, so the caller must not free the control unless the test is
  // about that.
  template <class T>
  T* Place(int L, int T_, int W, int H) {
    auto* c = new T(form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(form);
    return c;
  }
  // Paints the control onto a recording canvas and returns the drawing calls as text, for tests
  // that care about calls rather than pixels.
  static std::vector<std::string> Calls(TWinControl* AControl) {
    TZvRecordingCanvas c(AControl->Width(), AControl->Height());
    ZvPaintControl(AControl, c);
    return c.Calls;
  }
  static bool Has(const std::vector<std::string>& ACalls, const std::string& APrefix) {
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    for (auto& c : ACalls)
      if (c.rfind(APrefix, 0) == 0) return true;
    return false;
  }
  TEditTestForm* form = nullptr;
  TEditTestTable* table = nullptr;
  TDataSource* source = nullptr;
  TEdit* other = nullptr;
  IRef<TEditTestStyles> fStyles;
};
