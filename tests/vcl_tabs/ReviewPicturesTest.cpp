// Pictures for review: a form with every control of the gallery in each
// style mode, written into the build folder ("review/"). They are never
// compared; the test only makes sure each picture is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "../controls/ControlsFixture.h"
#include "ControlGallery.h"
#include "uKvorStylesACe.h"

TEST_F(ControlsTest, GalleryPicturesInEachStyleMode) {
  std::filesystem::path folder = std::filesystem::path(OLVAR_BINARY_DIR) / "review";
  std::filesystem::create_directories(folder);
  TZvKvorStyle kvor;
  kvor.LoadFromFile(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/KVOR_Brix.vsf");
  struct {
    const char* Mode;
    std::function<void()> Switch;
  } modes[] = {
      {"off", [] { TStyleManager::SetStyle(nullptr); }},
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }},
      {"custom", [&] { TStyleManager::SetStyle(&kvor); }},
  };
  for (auto& m : modes) {
    SCOPED_TRACE(m.Mode);
    m.Switch();
    std::unique_ptr<TForm> form = ZvMakeGalleryForm(3);
    std::filesystem::path file = folder / (std::string("gallery-") + m.Mode + ".png");
    ZvRenderToPng(form.get(), U16(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
  }
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&kvor);
}
