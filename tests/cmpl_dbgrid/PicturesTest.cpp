// The framework grid over a memory data set with its info panel below and
// two marked rows, in each style mode, checked by pixels against its
// reviewed references.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "StyleModes.h"
#include "VclGraphics.h"
#include "uZvDBGrid.h"
#include "uZvInfoGridPanel.h"
#include "uZvMemoryData.h"

namespace {

class ZvDBGridPictures : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvDBGridInitialization();
    fForm = ZclMakeForm(380, 240, clWhite);
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fData.reset();
    uZvDBGridFinalization();
    ZclBoxesTest::TearDown();
  }
  // 12 rows, the fourth current and focused, rows 2 and 5 marked, the
  // panel linked below the grid.
  void Build() {
    fData = std::make_unique<TZvMemoryDataset>(nullptr);
    fData->FieldDefs().Add(u"ID", ftInteger);
    fData->FieldDefs().Add(u"Name", ftWideString, 20);
    fData->Open();
    for (int i = 1; i <= 12; ++i) fData->AppendRecord({Variant(i), Variant(u"Položka " + IntToStr(i))});
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fData.get());
    auto* g = new TZvDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, 360, 190);
    g->SetDataSource(fSource.get());
    g->SetMultiSelect(true);
    for (int r : {2, 5}) {
      fData->First();
      fData->MoveBy(r - 1);
      g->SelectedRows()->AddBookmark(fData->Bookmark().Bytes());
    }
    auto* panel = new TZvInfoGridPanel(fForm.get());
    panel->SetParent(fForm.get());
    panel->SetTop(200);
    g->SetInfoGridPanel(panel);
    fData->First();
    fData->MoveBy(3);
    g->SetFocus();
    fForm->SetActiveControl(g);
    g->Invalidate();
    ZvPump();
  }
  TZvPictureFonts fFonts;
  TZvStyleModes fModes;
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TZvMemoryDataset> fData;
  std::unique_ptr<TDataSource> fSource;
};

TEST_F(ZvDBGridPictures, TheGridWithItsPanelInEachStyleMode) {
  for (auto& m : fModes.Modes()) {
    SCOPED_TRACE(m.Name);
    ZvResetStyles();
    m.Switch();
    fForm = ZclMakeForm(380, 240, clWhite);
    Build();
    TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clBlack);
    ZvPaintControl(fForm.get(), image);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/cmpl_dbgrid/pictures/zvgrid-") + m.Name + ".png"));
    fForm.reset();
  }
  ZvResetStyles();
}

}  // namespace
