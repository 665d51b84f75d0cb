// Forms built in code for the automatic layouts: the fixed text metrics of
// the headless layer (7 pixels a character), an application context whose
// user-interface services say whether controls must be adjusted, and the
// configuration file the layout's settings come from.
#pragma once

#include <fstream>

#include "../zcl_base/ZclBaseFixture.h"
#include "FileSupport.h"
#include "TestBackend.h"
#include "uGUIProject.h"
#include "uLayout.h"
#include "uObjects.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

// The user-interface services of a context whose language asks (or does
// not ask) for adjusted controls.
class TLayoutGuiServices : public TZvApplicationContextExtension, public virtual IZvGUIServicesACe {
 public:
  TLayoutGuiServices() { Expose<IZvGUIServicesACe>(); }
  IRef<IZvDialogServices> GetDialogServices() override { return nullptr; }
  void SetDialogServices(const IRef<IZvDialogServices>&) override {}
  bool AdjustControlsNeeded() override { return TZvGUIServicesACe::AdjustControlsNeededFor(Language); }
  UnicodeString Language = u"en";
};

class LayoutTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    App = std::make_unique<TTestAppContext>();
    App->Register(IZvGUIServicesACe::IID, IRef<IZvApplicationContextExtension>(Gui));
    Form = ZclMakeForm(800, 500);
    Site = new TZvPanel(Form.get());
    Site->SetName(u"pnSite");
    Site->SetBounds(0, 0, 780, 480);
    Site->SetParent(Form.get());
  }
  void TearDown() override {
    Form.reset();
    App.reset();
    if (Configured) Configure("");
    ZclBaseTest::TearDown();
  }
  // The settings' lines of section "Client" ("" for the defaults).
  void Configure(const std::string& AClientLines) {
    TTempFolder dir("olvar-layout");
    std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\n" << AClientLines << "[Server]\nPort=8090\n";
    LoadConfiguration(U16(dir.Path()));
    Configured = true;
  }
  template <class T>
  T* Put(TWinControl* AParent, const char16_t* AName, int ALeft, int ATop, int AWidth, int AHeight = 21) {
    auto* c = new T(Form.get());
    c->SetName(AName);
    c->SetBounds(ALeft, ATop, AWidth, AHeight);
    c->SetParent(AParent);
    return c;
  }
  TZvEdit* Edit(TWinControl* AParent, const char16_t* AName, int ALeft, int ATop, int AWidth = 50) {
    return Put<TZvEdit>(AParent, AName, ALeft, ATop, AWidth);
  }
  void Stretch() { CFxAutoLayout::Stretch(Site, App->Context()); }

  IRef<TLayoutGuiServices> Gui = MakeObj<TLayoutGuiServices>();
  std::unique_ptr<TTestAppContext> App;
  std::unique_ptr<TForm> Form;
  TZvPanel* Site = nullptr;
  bool Configured = false;
};
