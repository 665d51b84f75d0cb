// The component layer's pictures, speed buttons and boxes under test: the
// base controls' fixture with the registry of named image lists in place of
// the headless stand-in, started (all built-in lists loaded).
#pragma once

#include "../zcl_base/ZclBaseFixture.h"
#include "uImageListACe.h"
#include "uZCLImageList.h"

class ZclBoxesTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvImageListACeBase::IID, ImagesImpl);
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, StylesImpl);
    Styles = ZvGetExtension<IZvKvorStyleManagerACe>(Context);
    CurrentStyle() = Supports<IZvStyle>(Context);
    Styles->SetKvorStyle();
    TStyleManager::SetStyle(nullptr);
    Images = ZvImageListACe();
    ASSERT_TRUE(Images);
  }
  void TearDown() override {
    Images = nullptr;
    CurrentStyle() = nullptr;
    Styles = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
    ControlsTest::TearDown();
  }
  void SwitchMode(const std::string& AMode) {
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(AMode == "system");
    if (AMode == "custom") TStyleManager::SetStyle(StylesImpl->KvorStyle());
  }

  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvImageListACe> ImagesImpl = MakeObj<TZvImageListACe>();
  IRef<TZvKvorStyleManagerACe> StylesImpl = MakeObj<TZvKvorStyleManagerACe>();
  IRef<IZvKvorStyleManagerACe> Styles;
  IRef<IZvImageListACe> Images;
};

// The pixels of one image of a list, masked pixels as clNone.
inline std::vector<TColor> ZclImagePixels(TImageList& AList, int AIndex) {
  TBitmap b;
  AList.GetBitmap(AIndex, b);
  std::vector<TColor> r;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) r.push_back(b.Pixel(x, y) == clFuchsia ? clNone : b.Pixel(x, y));
  return r;
}
