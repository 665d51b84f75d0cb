// A shown form with framework edits over an in-memory table (a string
// field "Name" of size 20 and a protected field "Secret"), and an edit
// that records its hooks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Clipbrd.h"
#include "PictureCompare.h"
#include "RxMemDS.h"
#include "TestStyle.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"
#include "uAppContext.h"
#include "iDatasetDataProtection.h"
#include "uZCLEdit.h"
#include "uZCLPopupWindow.h"

// The table: "Secret" is hidden from this user.
class TEditTestTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  explicit TEditTestTable(TComponent* AOwner) : TRxMemoryData(AOwner) {}
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override {
    return !SameText(AFieldName, u"Secret");
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
};

// A style manager answering a table of colour keys (others: Default) and
// recording the keys asked; Register puts it into the application context
// until Unregister.
class TEditTestStyles : public TZvApplicationContextExtension, public virtual IZvKvorStyleManagerACe {
 public:
  TEditTestStyles() { Expose<IZvKvorStyleManagerACe>(); }
  void SetSystemStyle(bool) override {}
  void SetKvorStyle() override {}
  TColor GetKVORColor(const UnicodeString& AName) override {
    Asked.push_back(AName);
    auto it = Colors.find(AName);
    return it != Colors.end() ? it->second : Default;
  }
  TSelectedStyle GetSelectedStyle() override { return ssKvor; }
  void SetSelectedStyle(TSelectedStyle, TSelectedStyle) override {}
  void SaveSelectedStyleToRegistry() override {}
  void SaveStyleToRegistry(TSelectedStyle) override {}
  void SetStyleFromRegistry(TSelectedStyle) override {}
  void ReloadColorForKvorStyle(int32_t) override {}
  void ReloadColorAndBitmapsForKvorStyle(int32_t) override {}
  bool WasAsked(const UnicodeString& AName) const {
    return std::find(Asked.begin(), Asked.end(), AName) != Asked.end();
  }
  static IRef<TEditTestStyles> Register(std::map<UnicodeString, TColor> AColors, TColor ADefault) {
    auto styles = MakeObj<TEditTestStyles>();
    styles->Colors = std::move(AColors);
    styles->Default = ADefault;
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(styles.get()));
    return styles;
  }
  static void Unregister() {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvKvorStyleManagerACe::IID, false);
  }
  std::map<UnicodeString, TColor> Colors;
  TColor Default = 0;
  std::vector<UnicodeString> Asked;
};

// A light style of the pictures' own: edits white, disabled ones grey.
class TEditPictureStyle : public TTestStyle {
 public:
  TEditPictureStyle() { StyleName = u"Pictures"; }
  TColor GetStyleColor(TStyleColor C) const override {
    switch (C) {
      case scEdit: return 0xFFFFFF;
      case scEditDisabled: return 0xE8E8E8;
      case scBorder: return 0x909090;
      default: return 0xF4F4F4;
    }
  }
  TColor GetStyleFontColor(TStyleFont) const override { return 0x202020; }

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails&, const TRect& R, const TRect*, int) override {
    DC->SetBrushColor(0xF4F4F4);
    DC->FillRect(R);
    return true;
  }
};

// The form painted into AImage at its client origin, then the popup over
// it (a window of the screen, painted on its own).
inline void EditPaintWithPopup(TWinControl* AForm, TZvCanvas& AImage, TZCLPopupWindow* APopup) {
  ZvPaintControl(AForm, AImage);
  if (!APopup) return;
  TZvCanvas* old = ZvPaintTarget();
  TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvSetPaintTarget(&AImage, AForm->ClientToScreen(TPoint{0, 0}));
  RedrawWindow(APopup->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ZvSetPaintTarget(old, oldOrigin);
}

// A form that records the dialog keys posted to it.
class TEditTestForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<WPARAM> DialogKeys;
  void Dispatch(TMessage& M) override {
    if (M.Msg == CM_DIALOGKEY) DialogKeys.push_back(M.WParam);
    TForm::Dispatch(M);
  }
};

// A popup with a fixed size and a value the edit takes on accepting.
class TEditTestPopup : public TZCLPopupWindow {
 public:
  explicit TEditTestPopup(TComponent* AOwner) : TZCLPopupWindow(AOwner) { SetBounds(0, 0, 80, 50); }
  IRef<IInterface> GetValue() override { return IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(1)); }
  void SetValue(const IRef<IInterface>&) override {}
};

// An edit whose hooks write into a journal.
class TEditTestEdit : public TZCLCustEdit {
 public:
  using TZCLCustEdit::TZCLCustEdit;
  std::vector<std::string> Journal;
  bool ExitAllowed = true;
  bool PopupChanged = true;
  UnicodeString PopupText = u"picked";
  std::function<void()> OnAfterPaste;
  bool CanExit() override {
    Journal.push_back("CanExit");
    return ExitAllowed;
  }
  void UpdateFocusState() override { Journal.push_back("UpdateFocusState"); }
  void UnboundTextChanged() override { Journal.push_back("UnboundTextChanged"); }
  void EditErrorRestored() override { Journal.push_back("EditErrorRestored"); }
  void AfterPaste() override {
    Journal.push_back("AfterPaste");
    if (OnAfterPaste) OnAfterPaste();
  }
  TZCLPopupWindow* CreatePopup() override { return new TEditTestPopup(this); }
  bool IsPopupValueChanged() override { return PopupChanged; }
  void AcceptPopupValue() override {
    Journal.push_back("AcceptPopupValue");
    SetText(PopupText);
  }
  void DoDropDown() override { Journal.push_back("DoDropDown"); }
  void DoCloseUp() override { Journal.push_back("DoCloseUp"); }
  bool Has(const std::string& AEntry) const {
    for (auto& e : Journal)
      if (e == AEntry) return true;
    return false;
  }
};

class EditTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    uZCLEditInitialization();
    ZvResetClipboard();
    form = new TEditTestForm(nullptr);
    form->SetBounds(50, 50, 400, 300);
    form->Show();
    table = new TEditTestTable(form);
    table->FieldDefs().Add(u"Name", ftWideString, 20);
    table->FieldDefs().Add(u"Secret", ftWideString, 20);
    table->Open();
    table->AppendRecord({Variant(u"Alice"), Variant(u"hidden")});
    source = new TDataSource(form);
    source->SetDataSet(table);
    other = new TEdit(form);
    other->SetBounds(10, 100, 100, 21);
    other->SetParent(form);
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ZvResetClipboard();
    uZCLEditFinalization();
    ControlsTest::TearDown();
  }
  TEditTestEdit* AddEdit(const UnicodeString& AField = {}, bool AFocus = true) {
    auto* e = new TEditTestEdit(form);
    e->SetBounds(10, 10, 121, 21);
    e->SetParent(form);
    if (!AField.empty()) {
      e->SetDataSource(source);
      e->SetDataField(AField);
    }
    if (AFocus) {
      e->SetFocus();
      ZvPump();
    }
    e->Journal.clear();
    return e;
  }
  // A character typed into the control as a user types it: the control
  // takes the focus, the character goes through the message pump.
  static void Type(TWinControl* AControl, char16_t AChar) {
    if (!AControl->Focused()) {
      AControl->SetFocus();
      ZvPump();
    }
    ZvSimulateText(StringView(&AChar, 1));
  }
  TEditTestForm* form = nullptr;
  TEditTestTable* table = nullptr;
  TDataSource* source = nullptr;
  TEdit* other = nullptr;
};
