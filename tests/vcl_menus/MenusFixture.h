// A shown form with one focusable control, a clean window layer and style
// engine for each test, and small helpers for menu trees.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../controls/ControlsFixture.h"
#include "../windows/WindowsFixture.h"
#include "ActnList.h"
#include "Menus.h"
#include "StdCtrls.h"

class MenusTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    form = new TForm(nullptr);
    form->SetName(u"F");
    form->SetBounds(100, 100, 400, 300);
    box = new TCheckBox(form);
    box->SetName(u"Box");
    box->SetBounds(10, 10, 120, 20);
    box->SetParent(form);
    form->Show();
    box->SetFocus();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ControlsTest::TearDown();
  }
  // A new item under AParent (owned by the form).
  TMenuItem* Item(TMenuItem* AParent, const UnicodeString& ACaption) {
    auto* i = new TMenuItem(form);
    i->SetCaption(ACaption);
    AParent->Add(i);
    return i;
  }
  // The captions of AParent's items in order, "|" between.
  static std::string Captions(TMenuItem* AParent) {
    std::string r;
    for (int i = 0; i < AParent->Count(); ++i) r += (i ? "|" : "") + U8(AParent->Items(i)->Caption());
    return r;
  }
  TForm* form = nullptr;
  TCheckBox* box = nullptr;
};
