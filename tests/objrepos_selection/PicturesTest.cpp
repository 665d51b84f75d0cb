// The file selection dialog with three files as the user sees it under the
// framework's style and with the registry of named image lists (the
// navigator's glyphs), as the module's start sets them, against a reviewed
// picture.
#include <fstream>
#include <vector>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "FileSupport.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "fFileSelectionDialog.h"
#include "uZvDBNavigator.h"
#include "uZvMemoryData.h"

namespace {

class SelectionPictures : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    Run.Start();
  }
  void TearDown() override {
    Run.Stop();
    ZclBoxesTest::TearDown();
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
    // The move group at 24 each, in the order the navigator lays it out,
    // each with its glyph (a few glyphs are too small a share of the
    // picture for its tolerance to miss them).
    std::vector<int> lefts;
    for (TZvNavigateBtn b : {zvnbPrior, zvnbNext, zvnbFirst, zvnbLast, zvnbFind}) {
      lefts.push_back(d->dbNavigator->GetButton(b)->Left());
      EXPECT_FALSE(d->dbNavigator->GetButton(b)->Glyph()->Empty()) << b;
    }
    EXPECT_EQ(lefts, (std::vector<int>{0, 24, 48, 72, 96}));
    ZvExpectPicture(d, name);
    seen = true;
    d->SetModalResult(mrCancel);
  });
  ZvGetFileFromDirectory(nullptr, u"Vyberte prosím soubor výpisu", U16(folder.Path()), u"*.sta", &SizeText, u"",
                         nullptr);
  EXPECT_TRUE(seen);
}

}  // namespace
