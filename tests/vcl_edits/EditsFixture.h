// A shown form for the edit-control tests, a clean clipboard and style
// engine, and a parent that records the notifications its children send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Clipbrd.h"
#include "StdCtrls.h"

// A form recording the notification codes of WM_COMMAND (high word).
class TNotifyForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<UINT> Codes;
  std::vector<HWND> Senders;
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_COMMAND) {
      Codes.push_back(static_cast<UINT>((M.WParam >> 16) & 0xFFFF));
      Senders.push_back(static_cast<HWND>(M.LParam));
    }
    TForm::Dispatch(M);
  }
};

class EditsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ZvResetClipboard();
    form = new TNotifyForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ZvResetClipboard();
    ControlsTest::TearDown();
  }
  // A control of the form, placed, shown and (with AFocus) focused.
  template <class T>
  T* Add(int ALeft, int ATop, int AWidth, int AHeight, bool AFocus = true) {
    T* c = new T(form);
    c->SetBounds(ALeft, ATop, AWidth, AHeight);
    c->SetParent(form);
    if (AFocus) {
      c->SetFocus();
      ZvPump();
    }
    form->Codes.clear();
    form->Senders.clear();
    return c;
  }
  static std::pair<int, int> Sel(TControl* C) {
    DWORD s = 0, e = 0;
    C->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {static_cast<int>(s), static_cast<int>(e)};
  }
  TNotifyForm* form = nullptr;
};
