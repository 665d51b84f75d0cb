// The combo buttons, the control box with its popup and the page controls
// as they look, against reviewed pictures.
#include "Clock.h"
#include "ExtCtrls.h"
#include "PagesFixture.h"
#include "uVclButtonStyleHook.h"

namespace {

class PagesPicturesTest : public PagesTest {
 protected:
  // A bare panel without bevel or caption, so that a picture of it shows nothing but the controls
  // placed on it.
  TPanel* Board(int W, int H) {
    auto* p = Place<TPanel>(0, 0, W, H);
    p->SetBevelOuter(bvNone);
    p->SetCaption(u"");
    return p;
  }
};

TEST_F(PagesPicturesTest, ComboButtonsInTheThreeModes) {
  // The hot look fades in under the framework's style: the picture is
  // taken once it is whole.
  TManualClock clock;
  for (const std::string mode : {"off", "system", "custom"}) {
    SwitchMode(mode);
    TPanel* board = Board(200, 130);
    auto combo = [&](int Y, std::initializer_list<const char16_t*> AItems) {
      auto* b = Place<TZvComboButton>(10, Y, 130, 25, board);
      b->SetCaption(u"Tisk");
      for (const char16_t* i : AItems) b->Items()->Add(i);
      return b;
    };
    combo(4, {u"Náhled"});
    combo(34, {u"Náhled", u"Soubor"});
    // Kept by name because the mouse is moved over this one; the last row shows the disabled look
    // for comparison.
    TZvComboButton* hot = combo(64, {u"Náhled", u"Soubor"});
    combo(94, {u"Náhled", u"Soubor"})->SetEnabled(false);
    ZvPump();
    // Aims 6 pixels from the right edge, at x 124 of 130, and halfway down the height of 25.
    const TPoint p = hot->ClientToScreen(TPoint{hot->Width() - 6, 12});
    ZvSimulateMouseMove(p.X, p.Y);
    // The clock is advanced by hand through the whole fade, so the picture does not depend on how
    // fast the test runs.
    clock.Advance(TVclButtonStyleHook::FadeDuration);
    ZvPump();
    ZvExpectPicture(board, "combo-buttons-" + mode);
    // The mouse leaves the button before the board is deleted, so the next mode starts with no
    // button hot.
    ZvSimulateMouseMove(0, 0);
    delete board;
  }
}

TEST_F(PagesPicturesTest, AControlBoxWithItsMoreButtonAndPopup) {
  SwitchMode("custom");
  auto* box = Place<TZvControlBox>(0, 0, 90, 130);
  box->SetMoreButtonShow(true);
  box->SetMoreButtonCaption(u"Další");
  for (int i = 0; i < 5; ++i) {
    auto* b = Place<TZCLButton>(0, 200 + i, 60, 25, box);
    b->SetCaption(u"Akce " + IntToStr(i + 1));
  }
  box->Realign();
  ZvPump();
  ZvExpectPicture(box, "control-box");
  // MoreForm is read only after this click, which opens the popup.
  box->MoreBtnClick(box->MoreButton());
  ZvPump();
  ZvExpectPicture(box->MoreForm(), "control-box-popup");
}

TEST_F(PagesPicturesTest, StyledPageControlsAndTheOwnPainter) {
  SwitchMode("custom");
  auto* pc = Place<TZvPageControl>(0, 0, 360, 200);
  // PageCount is read before the new sheet is attached, which numbers the names from 0: ts0, ts1,
  // ts2.
  for (const char16_t* n : {u"Obecné", u"Účty", u"Připojení"}) Sheet<TZvTabSheet>(pc, u"ts" + IntToStr(pc->PageCount()), n);
  pc->SetActivePageIndex(1);
  // Placed on the active sheet, so one picture shows both the top-level and the nested look.
  auto* inner = Place<TZvPageControl>(0, 0, 300, 120, pc->Pages(1));
  inner->SetAlign(alClient);
  for (const char16_t* n : {u"Banka", u"Formát"}) Sheet<TZvTabSheet>(inner, u"tsIn" + IntToStr(inner->PageCount()), n);
  inner->SetActivePageIndex(0);
  pc->SetFocus();
  ZvPump();
  ZvExpectPicture(pc, "pages-top-focused");
  SwitchMode("off");
  // Starts at 210, below the first control's height of 200, so the two do not overlap.
  auto* side = Place<TZvPageControl>(0, 210, 300, 140);
  for (const char16_t* n : {u"Obecné", u"Účty"}) Sheet<TZvTabSheet>(side, u"tsS" + IntToStr(side->PageCount()), n);
  side->SetTabPosition(tpLeft);
  side->SetOwnerDrawTabs();
  side->SetActivePageIndex(0);
  ZvPump();
  ZvExpectPicture(side, "pages-left-own-painter");
}

}  // namespace
