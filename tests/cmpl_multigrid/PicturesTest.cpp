// The multi-line grid painted with the pinned fonts against its reviewed
// pictures: two layouts (one line and two lines) over eight records, the
// header, a marked row and the focused current row, in each look; and the
// one-line view of the same grid.
#include "MultiGridSupport.h"
#include "PictureCompare.h"
#include "PictureFonts.h"

namespace {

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
    AddColumn(g, u"Cislo2", u"ID", 40, 1, 0, 0)->SetCaption(u"Číslo");
    AddColumn<TZvMultiGridDateColumn>(g, u"Den", u"Day", 90, 1, 0, 1)->SetCaption(u"Den");
    AddColumn(g, u"Nazev2", u"Name", 130, 1, 1, 0)->SetCaption(u"Název");
    AddColumn<TZvMultiGridBooleanColumn>(g, u"Priznak", u"Flag", 50, 1, 1, 1)->SetCaption(u"Ano/Ne");
    g->EndLayout();
    // Records of kind 0 show the two-line layout.
    g->OnLayoutIndexNeeded = [this](TObject*, int& L) { L = fTable->FieldByName(u"Kind")->AsInteger() == 0 ? 1 : 0; };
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
