// The multi-line grid painted with the pinned fonts against its reviewed
// pictures: two layouts (one line and two lines) over eight records, the
// header, a marked row and the focused current row, in each look; and the
// one-line view of the same grid.
#include "MultiGridSupport.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "DateUtils.h"
#include "WinApi.h"
#include "uZCLPopupWindow.h"

namespace {

// Builds one grid with two layouts over eight records and compares its painting with a stored
// picture for each look, and once more for the single-line view. Build returns the grid focused
// and with its messages pumped, so a test can take the picture at once. The layout handler reads
// the record through the fixture's table, and each test detaches it after its last picture.
class Pictures : public MultiGridTest {
 protected:
  TZvMultiGrid* Build() {
    TZvMultiGrid* g = NewGrid(8, 360, 250);
    TZvMultiGridOptions o = g->Options();
    o.Include(goMultiSelect);
    g->SetOptions(o);
    g->BeginLayout();
    AddColumn(g, u"Cislo", u"ID", 40)->SetCaption(u"Číslo");
    AddColumn(g, u"Nazev", u"Name", 120, 0, 0, 1)->SetCaption(u"Název");
    auto* amount = AddColumn(g, u"Castka", u"Amount", 80, 0, 0, 2);
    amount->SetCaption(u"Částka");
    amount->SetElastic(true);
    // The numbers after the width are layout, line and place in the line: 1, 0, 0 opens the first
    // line of the second layout and 1, 1, 0 its second line.
    AddColumn(g, u"Cislo2", u"ID", 40, 1, 0, 0)->SetCaption(u"Číslo");
    AddColumn<TZvMultiGridDateColumn>(g, u"Den", u"Day", 90, 1, 0, 1)->SetCaption(u"Den");
    AddColumn(g, u"Nazev2", u"Name", 130, 1, 1, 0)->SetCaption(u"Název");
    AddColumn<TZvMultiGridBooleanColumn>(g, u"Priznak", u"Flag", 50, 1, 1, 1)->SetCaption(u"Ano/Ne");
    g->EndLayout();
    // Records of kind 0 show the two-line layout.
    g->OnLayoutIndexNeeded = [this](TObject*, int& L) { L = fTable->FieldByName(u"Kind")->AsInteger() == 0 ? 1 : 0; };
    // The marked record and the current one differ, so both looks appear in one picture.
    g->SelectedRows()->AddItem(fTable->Mark(2));
    fTable->RecNoTo(4);
    g->SetFocus();
    fForm->SetActiveControl(g);
    g->RepaintGrid();
    ZvPump();
    return g;
  }
  TZvPictureFonts fFonts;
};

TEST_F(Pictures, TwoLayoutsInEachLook) {
  for (const char* mode : {"off", "system", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZvMultiGrid* g = Build();
    ZvExpectPicture(g, std::string("multigrid-") + mode);
    g->OnLayoutIndexNeeded = nullptr;
    // The new form replaces the one that held this look's grid, so g must not be used past this
    // point.
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Pictures, TheOneLineView) {
  TZvMultiGrid* g = Build();
  g->SetVisibleLine(0);
  ZvPump();
  ZvExpectPicture(g, "multigrid-line0");
  g->OnLayoutIndexNeeded = nullptr;
}

}  // namespace

namespace {

// Photographs the cell editor in three states: with a popup calendar, after a resize, and with a
// dropped list. Build stops before editing starts; each test opens the editor with F2.
class EditorPictures : public MultiGridTest {
 protected:
  TTestMultiGrid* Build() {
    TTestMultiGrid* g = NewGrid(8, 360, 250);
    g->BeginLayout();
    fName = AddColumn(g, u"Nazev", u"Name", 130);
    fName->SetCaption(u"Název");
    AddColumn(g, u"Castka", u"Amount", 70, 0, 0, 1)->SetCaption(u"Částka");
    fDay = AddColumn<TZvMultiGridDateColumn>(g, u"Den", u"Day", 100, 0, 0, 2);
    fDay->SetCaption(u"Den");
    g->EndLayout();
    fTable->RecNoTo(2);
    fForm->SetActiveControl(g);
    g->SetFocus();
    ZvPump();
    return g;
  }
  // As a fixture member it exists before SetUp runs and outlasts TearDown, so no grid here is
  // measured without the pinned fonts.
  TZvPictureFonts fFonts;
  TZvMultiGridCustomColumn *fName = nullptr, *fDay = nullptr;
};

TEST_F(EditorPictures, TheEditorOnADateColumnWithItsCalendar) {
  // The calendar names today: a fixed one.
  SetFixedClock(TDateTime(45300.5));
  TTestMultiGrid* g = Build();
  ZvSimulateKey(VK_F2);
  // Two Tabs lead from Nazev over Castka to Den.
  ZvSimulateKey(VK_TAB);
  ZvSimulateKey(VK_TAB);
  ASSERT_EQ(g->GetSelectedColumn(), fDay);
  ZvSimulateKey(VK_RETURN, ssCtrl);
  auto* day = static_cast<TZvMultiGridDateColumn*>(fDay);
  ASSERT_TRUE(day->PopupVisible());
  ZvPump();
  // The form, then the calendar over it (a window of the screen, painted
  // on its own).
  TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clWhite);
  ZvPaintControl(fForm.get(), image);
  TZvCanvas* old = ZvPaintTarget();
  const TPoint oldOrigin = ZvPaintTargetOrigin();
  // The origin is the form's client corner on the screen, so screen positions become image
  // positions: with the corner at 100,50 a popup at 140,90 lands at 40,40.
  ZvSetPaintTarget(&image, fForm->ClientToScreen(TPoint{0, 0}));
  RedrawWindow(day->PopupWindow()->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The image is a local, so the global paint target must stop pointing at it before the test
  // returns.
  ZvSetPaintTarget(old, oldOrigin);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/cmpl_multigrid/pictures/multigrid-edit-date.png"));
  ResetClock();
}

TEST_F(EditorPictures, TheEditorWithItsTypedTextAfterTheWindowGotLower) {
  TTestMultiGrid* g = Build();
  g->SetAlign(alClient);
  fTable->RecNoTo(6);
  ZvPump();
  ZvSimulateKey(VK_F2);
  ZvSimulateText(u"Žluťoučký kůň");
  // The grid fills the form, so it shrinks to 120 pixels while the sixth record is being edited;
  // the editor must stay open and keep its unsaved text.
  fForm->SetClientSize(360, 120);
  ZvPump();
  ASSERT_TRUE(g->EditMode());
  ZvExpectPicture(g, "multigrid-edit-after-resize");
}

TEST_F(EditorPictures, TheEditorWithADroppedPickList) {
  TTestMultiGrid* g = Build();
  fName->SetKind(ckCombo);
  for (const char16_t* s : {u"Položka 1", u"Položka 2", u"Položka 3", u"Jiná položka"}) fName->PickList()->Add(s);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_DOWN, ssAlt);
  ASSERT_TRUE(g->GetInplaceEdit()->ListVisible());
  ZvPump();
  ZvExpectPicture(g, "multigrid-edit-picklist");
}

}  // namespace
