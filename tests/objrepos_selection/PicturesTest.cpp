// The file selection dialog with three files as the user sees it under the
// framework's style, against a reviewed picture.
#include <fstream>

#include "../zcl_base/ZclBaseFixture.h"
#include "FileSupport.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "fFileSelectionDialog.h"
#include "uZvMemoryData.h"

namespace {

class SelectionPictures : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Run.Start();
  }
  void TearDown() override {
    Run.Stop();
    ZclBaseTest::TearDown();
  }
  TModalRun Run;
};

UnicodeString SizeText(const UnicodeString&, const TZCLFileInfo& AInfo) {
  return u"Velikost: " + IntToStr(AInfo.Size) + u" B";
}

TEST_F(SelectionPictures, TheFileDialogWithThreeFiles) {
  SwitchMode("custom");
  TTempFolder folder("olvar-selpic");
  for (const char* f : {"vypis_01.sta", "vypis_02.sta", "Vypis_03.STA"})
    std::ofstream(folder.Path() + f) << std::string(std::string(f).size() * 10, 'x');
  const char* name = "file-selection";
  bool seen = false;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* d = dynamic_cast<TZvFileSelectionDialog*>(f);
    if (!d) return ZvScriptedModalHook(f);
    d->dtMain->Next();
    ZvPump();
    ZvExpectPicture(d, name);
    seen = true;
    d->SetModalResult(mrCancel);
  });
  ZvGetFileFromDirectory(nullptr, u"Vyberte prosím soubor výpisu", U16(folder.Path()), u"*.sta", &SizeText, u"",
                         nullptr);
  EXPECT_TRUE(seen);
}

}  // namespace
