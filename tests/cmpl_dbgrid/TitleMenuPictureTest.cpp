// The title menu shown over a column's title with its layouts submenu
// open, painted over the grid and checked by pixels against its reviewed
// reference.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "TitleMenuDoubles.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "uZvMemoryData.h"

namespace {

// Sets up one form on a screen of known size, over which the test builds a small grid, opens its
// title menu and one submenu, and paints form and menu windows into one picture. The form owns the
// grid, so it is freed before the source and the data set.
class ZvTitleMenuPicture : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvDBGridInitialization();
    // One fixed monitor keeps the placing of the popup windows independent of the machine;
    // TearDown takes it away again.
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1920, 1080);
    m.Primary = true;
    Screen()->SetMonitors({m});
    fForm = ZclMakeForm(560, 300, clWhite);
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fData.reset();
    Screen()->SetMonitors({});
    uZvDBGridFinalization();
    ZclBoxesTest::TearDown();
  }
  TZvPictureFonts fFonts;
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TZvMemoryDataset> fData;
  std::unique_ptr<TDataSource> fSource;
};

TEST_F(ZvTitleMenuPicture, TheMenuWithTheLayoutsOpen) {
  fData = std::make_unique<TZvMemoryDataset>(nullptr);
  fData->FieldDefs().Add(u"ID", ftInteger);
  fData->FieldDefs().Add(u"Name", ftWideString, 20);
  fData->FieldDefs().Add(u"City", ftWideString, 20);
  fData->Open();
  for (int i = 1; i <= 8; ++i)
    fData->AppendRecord({Variant(i), Variant(u"Položka " + IntToStr(i)), Variant(u"Brno")});
  fData->First();
  fSource = std::make_unique<TDataSource>(nullptr);
  fSource->SetDataSet(fData.get());
  auto* g = new TMenuGrid(fForm.get());
  g->SetParent(fForm.get());
  g->SetBounds(0, 0, 400, 190);
  g->SetDataSource(fSource.get());
  TMenuManager& m = *g->Manager;
  m.Saved->Items = {m.Layout(u"Moje"), m.Layout(u"Účetní", true, true)};
  m.Factory = m.Layout(u"Tovární");
  m.Volatiles->Items = {m.Layout(u"Dočasné")};
  // A new object, not the one in Saved: the two agree in name and global flag.
  m.Active = m.Layout(u"Účetní", true);
  ZvPump();
  // A right click on the title of "Name", then the layouts opened.
  const TRect title = g->GridCellRect(g->IndicatorOffset() + 1, 0);
  const TPoint at = g->ClientToScreen(TPoint{title.Left + 20, title.Bottom - 4});
  TZvDBGrid::TZvTitleMenu* menu = g->GetTitleMenu();
  menu->Show(at.X, at.Y, false);
  ASSERT_EQ(menu->Windows().size(), 1u);
  TZvPopupWindow* top = menu->Windows()[0];
  // The right arrow key opens the submenu of the selected item, so the selection has to come
  // first.
  top->Select(menu->Items()->IndexOf(menu->Items()->Find(SZvTitleMenuColumnsDisplay)));
  SendMessageW(top->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_EQ(menu->Windows().size(), 2u);
  menu->Windows()[1]->Select(1);
  // The form, and each level of the menu where it shows on the screen.
  TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clBlack);
  ZvPaintControl(fForm.get(), image);
  const TPoint origin = fForm->ClientToScreen(TPoint{0, 0});
  // The windows are painted in the order they opened, so the submenu lies over its parent level.
  for (TZvPopupWindow* w : menu->Windows()) {
    const TRect b = w->BoundsRect();
    // Each window paints from its own corner. With the form's client area at 100, 50 and a window
    // at 130, 90 on the screen, the origin becomes 30, 40.
    image.SetOrigin(b.Left - origin.X, b.Top - origin.Y);
    w->Paint(&image);
  }
  image.SetOrigin(0, 0);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/cmpl_dbgrid/pictures/zvgrid-titlemenu.png"));
  menu->CloseMenu();
}

}  // namespace
