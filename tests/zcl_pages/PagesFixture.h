// The page controls, the combo button, the control box and the action-list
// controller under test: the base controls' fixture (the shipped style
// manager) with their units started, a shown form, and a frame double that
// logs what the page controls tell it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "Canvas.h"
#include "PictureCompare.h"
#include "iDisposable.h"
#include "iFrameController.h"
#include "uVclPageControl.h"
#include "uZCLAction.h"
#include "uZvActionListController.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboButton.h"
#include "uZvMultiAction.h"
#include "uZvPanel.h"
#include "uZvPageControl.h"

// A frame controller that writes "Activate A", "Deactivate A",
// "CanLeave A" and "ReadOnly A 1" into a shared log.
class TFrameDouble : public TInterfacedObject, public virtual IZvFrameController, public virtual IZvFrame,
                     public virtual IZvDisposable {
 public:
  // The log is not owned and must outlive the double. Several doubles can share one log, which
  // then shows the order of calls across frames; the name tells them apart.
  TFrameDouble(std::string AName, std::vector<std::string>* ALog) : fName(std::move(AName)), fLog(ALog) {}
  void Activate() override { fLog->push_back("Activate " + fName); }
  void Deactivate() override { fLog->push_back("Deactivate " + fName); }
  bool CanLeave() override {
    // The question is logged before it is answered, so a refused request leaves a trace too.
    fLog->push_back("CanLeave " + fName);
    return Leave;
  }
  void SetReadOnly(bool AValue) override { fLog->push_back("ReadOnly " + fName + (AValue ? " 1" : " 0")); }
  void Dispose() override { fLog->push_back("Dispose " + fName); }
  // The answer CanLeave gives. A test sets it to false to make the frame refuse.
  bool Leave = true;

  // The rest of the frame and the controller: the page controls never call it.
  bool GetActivated() override { return false; }
  void Refresh() override {}
  UnicodeString GetName() override { return U16(fName); }
  void SetName(const UnicodeString&) override {}
  void LoadProperties(TZvParameters*) override {}
  void SaveProperties(TZvParameters*) override {}
  void ResetToDefault() override {}
  bool GetReadOnly() override { return false; }
  void FocusControl(TDataSource*, const UnicodeString&, bool&) override {}
  void Resync() override {}
  void SetFirstFocus() override {}
  IRef<IZvFrameController> New() override { return nullptr; }
  IRef<IZvFrameController> New(const UnicodeString&) override { return nullptr; }
  void Remove(const IRef<IZvFrameController>&) override {}
  void Remove(const IRef<IZvFrame>&) override {}
  void Add(const IRef<IZvFrame>&) override {}
  IRef<IZvFrame> Add(const UnicodeString&, const IRef<IZvWinControl>&, const TGUID&, const std::vector<IRef<IInterface>>&,
                     TDataSource*, const TGUID&, const IRef<IZvFrameDataStamp>&) override {
    return nullptr;
  }
  bool GetIsInteractive() override { return true; }
  void SetIsInteractive(bool) override {}
  void FormShow() override {}
  IRef<IZvFrame> FindFrame(const UnicodeString&) override { return nullptr; }
  IRef<IZvFrame> FrameByName(const UnicodeString&) override { return nullptr; }

 private:
  std::string fName;
  std::vector<std::string>* fLog;
};

// Base fixture of the page tests. It starts the units before any control exists and stops them
// only after the form and its controls are gone.
class PagesTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    // The base fixture comes first here and last in TearDown, so its set-up surrounds that of the
    // units.
    ZclBaseTest::SetUp();
    uVclPageControlInitialization();
    uZCLActionInitialization();
    uZvButtonInitialization();
    uZvCheckBoxInitialization();
    uZCLControlBoxInitialization();
    uZvComboButtonInitialization();
    uZvActionListControllerInitialization();
    uZvPageControlInitialization();
    form = new TForm(nullptr);
    form->SetBounds(50, 50, 500, 360);
    // SetBounds sizes the window with its frame. Setting the client size afterwards gives the
    // controls exactly 500 by 360, however thick the frame is.
    form->SetClientSize(500, 360);
    form->SetColor(clBtnFace);
    // The form must be visible for its controls to take the focus and the simulated mouse input.
    form->Show();
  }
  void TearDown() override {
    // Deleting the form frees the controls it owns while their units are still running. The units
    // are then finalised in the exact reverse of their start.
    delete form;
    uZvPageControlFinalization();
    uZvActionListControllerFinalization();
    uZvComboButtonFinalization();
    uZCLControlBoxFinalization();
    uZvCheckBoxFinalization();
    uZvButtonFinalization();
    uZCLActionFinalization();
    uVclPageControlFinalization();
    ZclBaseTest::TearDown();
  }
  template <class T>
  T* Place(int L, int T_, int W, int H, TWinControl* AParent = nullptr) {
    // The form owns the control even when AParent is given, so tests need not delete it. The
    // parent decides only where it is shown.
    auto* c = new T(form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(AParent ? AParent : form);
    return c;
  }
  // A sheet of APages with a name and caption.
  template <class TSheet, class TPages>
  TSheet* Sheet(TPages* APages, const UnicodeString& AName, const UnicodeString& ACaption = u"") {
    // Owned by the form and not by the page control, so names must be unique across all page
    // controls of one test.
    auto* s = new TSheet(form);
    s->SetName(AName);
    s->SetPageControl(APages);
    // An empty caption falls back to the name, which lets tests find a tab by texts such as 'tsB'
    // in the recorded calls.
    s->SetCaption(ACaption.empty() ? AName : ACaption);
    return s;
  }
  static std::vector<std::string> Calls(TWinControl* AControl) {
    // The canvas has the control's current size. Each call paints once onto a new canvas, so the
    // result holds that painting alone and not earlier ones.
    TZvRecordingCanvas c(AControl->Width(), AControl->Height());
    ZvPaintControl(AControl, c);
    return c.Calls;
  }
  TForm* form = nullptr;
  // Collects what a test's event handlers and frame doubles report, in the order it happened.
  std::vector<std::string> log;
};
