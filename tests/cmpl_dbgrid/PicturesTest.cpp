// The framework grid over a memory data set with its info panel below and
// two marked rows, in each style mode, checked by pixels against its
// reviewed references.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "StyleModes.h"
#include "TestExtender.h"
#include "VclGraphics.h"
#include "uZvDBGrid.h"
#include "uZvInfoGridPanel.h"
#include "uZvMemoryData.h"

namespace {

// Both tests run every style mode in one body, making the form, data and grid anew in each pass
// and dropping the form at its end. The members hold that state, so that TearDown can free what a
// pass leaves, whichever pass it was. Painting goes into a canvas in memory and the picture helper
// compares it with a file named after the mode.
class ZvDBGridPictures : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    uZvDBGridInitialization();
    // Only a starting form: both tests replace it once the mode is switched, so the controls that
    // get painted are created under that mode.
    fForm = ZclMakeForm(380, 240, clWhite);
  }
  // Users go before what they use: the form owns the grid, the grid refers to the source, and the
  // source refers to the data set.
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
    auto* g = fGrid = new TZvDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, 360, 190);
    g->SetDataSource(fSource.get());
    g->SetMultiSelect(true);
    // A bookmark is taken from the current record, so the cursor has to visit each row to be
    // marked. Row 5 is First and then four steps on.
    for (int r : {2, 5}) {
      fData->First();
      fData->MoveBy(r - 1);
      g->SelectedRows()->AddBookmark(fData->Bookmark().Bytes());
    }
    auto* panel = new TZvInfoGridPanel(fForm.get());
    panel->SetParent(fForm.get());
    panel->SetTop(200);
    g->SetInfoGridPanel(panel);
    // The loop above left the cursor on row 5. Three steps from the first row make row 4 current,
    // which is neither of the marked rows.
    fData->First();
    fData->MoveBy(3);
    g->SetFocus();
    fForm->SetActiveControl(g);
    // Titles: Name sorted ascending, ID sortable; the mouse over ID's.
    TDBGridOptions o = g->Options();
    o.Include(dgTitleClick);
    o.Include(dgTitleHotTrack);
    g->SetOptions(o);
    g->SetTitleButtons(true);
    // The handler only supplies the marker to draw. The records are not sorted and stay in the
    // order they were appended.
    g->OnGetBtnParams = [](TObject*, TField* F, TFont*, TColor&, TSortMarker& M, bool) {
      M = F->FieldName() == u"Name" ? smUp : smNone;
    };
    ZvPump();
    const TRect title = g->GridCellRect(1, 0);
    g->Perform(WM_MOUSEMOVE, 0, MakeLParam((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
    g->Invalidate();
    ZvPump();
  }
  TZvPictureFonts fFonts;
  TZvStyleModes fModes;
  std::unique_ptr<TForm> fForm;
  TZvDBGrid* fGrid = nullptr;  // owned by the form
  std::unique_ptr<TZvMemoryDataset> fData;
  std::unique_ptr<TDataSource> fSource;
};

TEST_F(ZvDBGridPictures, TheGridWithItsPanelInEachStyleMode) {
  for (auto& m : fModes.Modes()) {
    SCOPED_TRACE(m.Name);
    // Each mode starts from the reset state and not from what the previous mode left behind.
    ZvResetStyles();
    m.Switch();
    fForm = ZclMakeForm(380, 240, clWhite);
    Build();
    TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clBlack);
    ZvPaintControl(fForm.get(), image);
    // The mode's name completes the file name, so the mode "off" is compared with zvgrid-off.png.
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/cmpl_dbgrid/pictures/zvgrid-") + m.Name + ".png"));
    // The hot look is pale enough to pass the pictures' tolerance, so it is
    // checked by itself: it goes when the mouse moves on to a data row (and
    // with styles off there is none to go).
    TZvDBGrid* g = fGrid;
    const TRect title = g->GridCellRect(1, 0), data = g->GridCellRect(1, 2);
    // The cell rectangle is in the grid's coordinates but the picture covers the form's client
    // area, so the point is converted by way of the screen.
    const TPoint at = fForm->ScreenToClient(g->ClientToScreen(TPoint{title.Left + 4, title.Top + 4}));
    // The mask drops the top byte, so that only the three colour bytes are compared. The value is
    // kept before the mouse moves on.
    const uint32_t hot = image.PixelRow(at.Y)[at.X] & 0xFFFFFF;
    g->Perform(WM_MOUSEMOVE, 0, MakeLParam((data.Left + data.Right) / 2, (data.Top + data.Bottom) / 2));
    ZvPump();
    // A second canvas of the same size lets the same point be read again after the move.
    TZvCanvas after(fForm->ClientWidth(), fForm->ClientHeight(), clBlack);
    ZvPaintControl(fForm.get(), after);
    const uint32_t plain = after.PixelRow(at.Y)[at.X] & 0xFFFFFF;
    if (std::string(m.Name) == "off")
      EXPECT_EQ(hot, plain);
    else
      EXPECT_NE(hot, plain);
    // The grid has to go before the next Build replaces the source and data set it is linked to.
    fForm.reset();
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so the styles are reset even
  // after a picture differs.
  ZvResetStyles();
}

// A grid with an image column, a sorted and a plain title, a two-field
// column and computed columns: check boxes (checked, unchecked, protected),
// percentage bars (0.5, 1.0, 1.2), differences, a conditional colour and a
// back-fill rectangle; rows 1 to 3 hold the cases.
TEST_F(ZvDBGridPictures, ComputedColumnsInEachStyleMode) {
  for (auto& m : fModes.Modes()) {
    SCOPED_TRACE(m.Name);
    ZvResetStyles();
    m.Switch();
    fForm = ZclMakeForm(660, 150, clWhite);
    fData = std::make_unique<TZvMemoryDataset>(nullptr);
    fData->FieldDefs().Add(u"ID", ftInteger);
    fData->FieldDefs().Add(u"Name", ftWideString, 12);
    fData->FieldDefs().Add(u"Img", ftInteger);
    fData->Open();
    // Img gets 0, 1 and 2 while the list below receives two images, so row 3 names an index past
    // its end.
    for (int i = 1; i <= 3; ++i) fData->AppendRecord({Variant(i), Variant(u"Firma " + IntToStr(i)), Variant(i - 1)});
    fData->First();
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fData.get());
    auto* g = new TZvDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, 650, 140);
    g->SetDataSource(fSource.get());
    g->Columns()->Clear();
    auto plain = [&](const char16_t* AField, const char16_t* ACaption, int AWidth) {
      TColumn* c = g->Columns()->Add();
      c->SetFieldName(AField);
      c->Title()->SetCaption(ACaption);
      c->SetWidth(AWidth);
    };
    plain(u"Name", u"Název", 80);
    plain(u"ID", u"Číslo", 50);
    plain(u"$Name$ID", u"Obojí", 140);
    // RecNo counts from 1, so the value tables below are read at row - 1 and cover just these
    // three rows.
    auto row = [](TDataSet* ds) { return ds->RecNo(); };
    TTestColumn* check = AddComputed(g, u"Ano", uddtCheck, 40);
    check->Ext()->Value = [row](TDataSet* ds) {
      // Row 1 is checked and row 2 is not; row 3 is unchecked too, but carries the protection
      // mark.
      TZvEvalDisplayResult r = Shown(u"", 0, row(ds) == 1);
      if (row(ds) == 3) r.ExceptionType = ZvEvETDataProtection;
      return r;
    };
    TTestColumn* pct = AddComputed(g, u"Plnění", uddtPercent, 70);
    pct->Ext()->SetDisplayPercent(true);
    pct->Ext()->Value = [row](TDataSet* ds) {
      static const double v[] = {0.5, 1.0, 1.2};
      // The text and the number are given separately: row 3 shows "120%" and passes 1.2, which is
      // over the full bar.
      return Shown(IntToStr(static_cast<int>(v[row(ds) - 1] * 100)) + u"%", v[row(ds) - 1]);
    };
    TTestColumn* diff = AddComputed(g, u"Rozdíl", uddtDifferenceInQuantity, 60);
    diff->SetAlignment(taRightJustify);
    diff->Ext()->Value = [row](TDataSet* ds) {
      // Shown leaves the number at 0 here, so the minus, plus and zero cases differ in their text
      // alone.
      static const char16_t* v[] = {u"-12", u"12", u"0,00"};
      return Shown(v[row(ds) - 1]);
    };
    TTestColumn* cond = AddComputed(g, u"Stav", uddtDefault, 60);
    cond->Ext()->Value = [row](TDataSet* ds) { return Shown(row(ds) == 2 ? u"pozor" : u"v pořádku"); };
    cond->Ext()->SetConditionalFormat(true);
    cond->Ext()->SetIsCondBackColor(true);
    cond->Ext()->SetCondBackColor(0x80C0FF);
    cond->Ext()->SetCondBold(true);
    // The condition is handed no data set, so it asks the fixture's for its current record. It
    // holds for row 2, the row whose text is "pozor".
    cond->Ext()->Condition = [this] { return fData->RecNo() == 2; };
    TTestColumn* fill = AddComputed(g, u"Barva", uddtDefault, 60);
    fill->Ext()->Value = [](TDataSet*) { return Shown(u"text"); };
    fill->Ext()->SetBackFillRectangle(true);
    // The expression's text does not decide the colour: the test extender answers its evaluation
    // with BackColor, set next.
    fill->Ext()->SetExpressionBackColor(u"Barva");
    fill->Ext()->BackColor = 0x90EE90;
    auto* images = new TImageList(fForm.get());
    images->SetSize(16, 16);
    for (TColor colour : {TColor(0x2060E0), TColor(0x30A030)}) {
      TBitmap b(16, 16);
      // The whole bitmap is filled with the mask colour first, so AddMasked leaves only the
      // ellipse visible.
      b.Canvas().Brush.SetColor(clFuchsia);
      b.Canvas().FillRect(Rect(0, 0, 16, 16));
      b.Canvas().Brush.SetColor(colour);
      b.Canvas().Pen.SetColor(colour);
      b.Canvas().Ellipse(Rect(2, 2, 14, 14));
      images->AddMasked(b, clFuchsia);
    }
    g->SetImageFieldName(u"Img");
    g->SetImages(images);
    g->SetTitleButtons(true);
    g->OnGetBtnParams = [](TObject*, TField* F, TFont*, TColor&, TSortMarker& M, bool) {
      M = F->FieldName() == u"Name" ? smDown : smNone;
    };
    fData->First();
    ZvPump();
    g->Invalidate();
    ZvPump();
    TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clBlack);
    ZvPaintControl(fForm.get(), image);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/cmpl_dbgrid/pictures/zvgrid-computed-") + m.Name + ".png"));
    fForm.reset();
  }
  ZvResetStyles();
}

}  // namespace
