// The component layer's base controls under test: a clean window layer and
// style engine, and the shipped style manager (the framework's style with
// the shipped colour lists) in the process's style slot.
#pragma once

#include <gtest/gtest.h>

#include "../controls/ControlsFixture.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uKvorStylesACe.h"
#include "uZvImageListACe.h"

class ZclBaseTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvImageListACeBase::IID, ImageListExtension());
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    Styles = ZvGetExtension<IZvKvorStyleManagerACe>(Context);
    CurrentStyle() = Supports<IZvStyle>(Context);
    // The framework's look: its style file and colour lists.
    Styles->SetKvorStyle();
    TStyleManager::SetStyle(nullptr);
  }
  void TearDown() override {
    CurrentStyle() = nullptr;
    Styles = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
    ControlsTest::TearDown();
  }
  // The three style modes by name: "off", "system", "custom".
  void SwitchMode(const std::string& AMode) {
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(AMode == "system");
    if (AMode == "custom") TStyleManager::SetStyle(Impl->KvorStyle());
  }
  TColor Named(const char16_t* AName) { return Styles->GetKVORColor(AName); }
  // The image-list extension registered: the headless stand-in here.
  virtual IRef<IZvApplicationContextExtension> ImageListExtension() { return Images; }

  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvHeadlessImageListACe> Images = MakeObj<TZvHeadlessImageListACe>();
  IRef<TZvKvorStyleManagerACe> Impl = MakeObj<TZvKvorStyleManagerACe>();
  IRef<IZvKvorStyleManagerACe> Styles;
};

// A shown form whose client area has the size, freed with the test.
inline std::unique_ptr<TForm> ZclMakeForm(int W, int H, TColor AColor = clBtnFace) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize(W, H);
  form->SetColor(AColor);
  form->Show();
  return form;
}

// A control that keeps the parameters of every AMsg it receives.
template <UINT AMsg>
class TZclMessageRecorder : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<WPARAM> WParams;
  std::vector<LPARAM> LParams;
  void WndProc(TMessage& M) override {
    if (M.Msg == AMsg) WParams.push_back(M.WParam), LParams.push_back(M.LParam);
    TCustomControl::WndProc(M);
  }
};
