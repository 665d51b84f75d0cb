// Where an item's colours come from, how they are applied, the edit tint
// and the background a style erases with.
#include "Canvas.h"
#include "PanelItemsFixture.h"
#include "Themes.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uVclPageControl.h"
#include "uError.h"

namespace {

using PanelColorsTest = PanelItemsTest;

// Source 0 means the panel's heading colours, 1 its component colours and 2 the item's own. The
// background goes to the item and to its label, the text colour to the label's font.
TEST_F(PanelColorsTest, EachSourceGivesItsColoursToTheLabelAndTheBackground) {
  auto* item = AddItem(u"pnA", 10, 10);
  // A TColor holds blue, green and red from the high byte down, so 0x112233 is red 0x33, green
  // 0x22 and blue 0x11.
  item->SetOwnForColor(TColor(0x112233));
  item->SetOwnBckColor(TColor(0xCCDDEE));
  struct TCase {
    int Source;
    TColor Fore, Back;
  };
  for (const TCase& c : {TCase{0, Panel->HeadingFor, Panel->HeadingBck}, TCase{1, Panel->ComponentFor, Panel->ComponentBck},
                         TCase{2, TColor(0x112233), TColor(0xCCDDEE)}}) {
    // An item starts with source 1, and the loop begins with 0, so each round is a real change of
    // source.
    item->SetColorSourceType(c.Source);
    EXPECT_EQ(item->InLabel()->Font().Color(), c.Fore) << c.Source;
    EXPECT_EQ(item->Color(), c.Back) << c.Source;
    EXPECT_EQ(item->InLabel()->Color(), c.Back) << c.Source;
    // The starting values differ from the expected ones, so an output that GetColors leaves
    // untouched fails the checks. The kind is 1 for this item whatever its source.
    TColor fore = clNone, back = clNone;
    int kind = -1;
    EXPECT_TRUE(item->GetColors(fore, back, kind));
    EXPECT_EQ(fore, c.Fore);
    EXPECT_EQ(back, c.Back);
    EXPECT_EQ(kind, 1);
  }
  // An own colour changed while the heading colours are shown: stored,
  // nothing visible changes.
  item->SetColorSourceType(0);
  item->SetOwnBckColor(TColor(0x00FF00));
  EXPECT_EQ(item->OwnBckColor(), TColor(0x00FF00));
  EXPECT_EQ(item->Color(), Panel->HeadingBck);
  // The same source again does not redraw.
  item->SetColor(TColor(0x123456));
  item->SetColorSourceType(0);
  EXPECT_EQ(item->Color(), TColor(0x123456));
}

TEST_F(PanelColorsTest, TheDefaultComponentBackgroundFollowsTheStyle) {
  auto* item = AddItem(u"pnA", 10, 10);
  // With this flag the background is no longer ComponentBck but comes from the surroundings: the
  // panel's own colour, a style's panel colour or a tab sheet's face.
  Panel->ComponentDefault = true;
  item->RedrawColors(0);
  EXPECT_EQ(item->Color(), Panel->Color()) << "without styles";
  for (const char* mode : {"system", "custom"}) {
    // The colour is resolved on a redraw, so each change of mode is followed by one.
    SwitchMode(mode);
    item->RedrawColors(0);
    EXPECT_EQ(item->Color(), StyleServices()->GetStyleColor(scPanel)) << mode;
  }
  // On a framework tab sheet under a style: the sheet's themed face.
  auto* pages = new TZVclPageControl(Form.get());
  pages->SetBounds(0, 0, 600, 400);
  pages->SetParent(Form.get());
  auto* sheet = new TZvclTabSheet(Form.get());
  sheet->SetPageControl(pages);
  // The custom mode of the last round is still on. Only the panel is moved, so the item has to
  // find the sheet through its parents.
  Panel->SetParent(sheet);
  item->RedrawColors(0);
  EXPECT_EQ(item->Color(), CFxTheme::GetTabSheetColor());
  // The designer shows the panel colour.
  item->SetDesignState(true);
  item->RedrawColors(0);
  EXPECT_EQ(item->Color(), StyleServices()->GetStyleColor(scPanel));
  item->SetDesignState(false);
}

TEST_F(PanelColorsTest, TheEditTintShiftsTowardsBlueWithinTheChannels) {
  auto* item = AddItem(u"pnA", 10, 10);
  struct TCase {
    TColor From, To;
  };
  for (const TCase& c : {TCase{RGB(255, 255, 255), RGB(247, 247, 255)}, TCase{RGB(0, 0, 0), RGB(0, 0, 8)},
                         TCase{RGB(5, 250, 250), RGB(0, 242, 255)}}) {
    // Red and green lose 8, blue gains 8, each kept within 0 to 255. RGB(5, 250, 250) would become
    // -3, 242, 258 and ends as 0, 242, 255.
    item->SetEditColorForBackGroundPanel(c.From);
    EXPECT_EQ(item->Color(), c.To) << std::hex << c.From;
  }
  // In edit mode the shared colours arrive tinted; the label keeps them.
  Panel->EditMode = true;
  item->RedrawColors(0);
  // The shared background is F0, F0, D0, so the item shows E8, E8, D8.
  EXPECT_EQ(item->Color(), RGB(0xF0 - 8, 0xF0 - 8, 0xD0 + 8));
  EXPECT_EQ(item->InLabel()->Color(), Panel->ComponentBck);
}

TEST_F(PanelColorsTest, AnInvalidSourceRaisesOnADefinablePanelAndChangesNothing) {
  auto* item = AddItem(u"pnA", 10, 10);
  // Taken before the attempt, to show that the refused value left the colours alone.
  const TColor back = item->Color(), fore = item->InLabel()->Font().Color();
  try {
    item->SetColorSourceType(3);
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(DefPanelText(e.Message()), "Invalid ColorSourceType");
  }
  // Still the source the item started with: the value is refused before it replaces the old one.
  EXPECT_EQ(item->GetColorSourceType(), 1);
  EXPECT_EQ(item->Color(), back);
  EXPECT_EQ(item->InLabel()->Font().Color(), fore);
  // Off a definable panel nothing is resolved, so nothing raises.
  auto* alone = AddItem(u"pnB", 10, 10, Form.get());
  // Another marker colour: it survives the calls below because the item has no definable panel to
  // take colours from.
  alone->SetColor(TColor(0x445566));
  EXPECT_NO_THROW(alone->SetColorSourceType(3));
  EXPECT_NO_THROW(alone->RedrawColors(0));
  EXPECT_EQ(alone->Color(), TColor(0x445566));
}

TEST_F(PanelColorsTest, TheDesignedColoursComeBackAndEachWhichTouchesOnlyItsPart) {
  auto* alone = AddItem(u"pnB", 10, 10, Form.get());
  alone->SetOriginalForColor(TColor(0x0000AA));
  alone->SetOriginalBackColor(TColor(0xAAFFFF));
  // -1 asks for the designed colours, which needs no definable panel; 0 resolves them from the
  // current source.
  alone->RedrawColors(-1);
  EXPECT_EQ(alone->InLabel()->Font().Color(), TColor(0x0000AA));
  EXPECT_EQ(alone->Color(), TColor(0xAAFFFF));

  auto* item = AddItem(u"pnA", 10, 10);
  const TColor back = item->Color(), fore = item->InLabel()->Font().Color();
  // The last argument selects the part: 1 is the text colour alone, 2 the background alone. Each
  // call also passes a new value for the other part, which must be ignored.
  item->SetColors(TColor(0x0000FF), TColor(0x00FF00), 1);
  EXPECT_EQ(item->Color(), back);
  EXPECT_EQ(item->InLabel()->Color(), back);
  EXPECT_EQ(item->InLabel()->Font().Color(), TColor(0x0000FF));
  item->SetColors(fore, TColor(0x00FF00), 2);
  EXPECT_EQ(item->InLabel()->Font().Color(), TColor(0x0000FF));
  EXPECT_EQ(item->Color(), TColor(0x00FF00));
}

TEST_F(PanelColorsTest, UnderACustomStyleTheBackgroundIsErasedInTheListLineColour) {
  auto* item = AddItem(u"pnA", 10, 10);
  TZvCanvas canvas(item->Width(), item->Height());
  // The message carries the canvas in its WParam. Without a style the item records no erase
  // colour.
  item->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&canvas), 0);
  EXPECT_EQ(item->LastEraseColor(), clNone);
  SwitchMode("custom");
  // By the rule of WM_ERASEBKGND a nonzero result says that the background has been erased. The
  // pixel below confirms that it was painted and not just reported.
  EXPECT_EQ(item->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&canvas), 0), 1);
  EXPECT_EQ(item->LastEraseColor(), Named(u"acl_CndListLineColor"));
  EXPECT_EQ(canvas.GetPixel(3, 3), Named(u"acl_CndListLineColor"));
  // A name giving clNone would let the LastEraseColor check above hold even with nothing erased.
  for (const char16_t* name : {u"acl_MovablePanelHeadingBackColor", u"acl_MovablePanelHeadingForColor",
                               u"acl_MovablePanelHeadingUnderline", u"acl_CndListLineColor"})
    EXPECT_NE(Named(name), clNone) << DefPanelText(name);
}

// Three separate triggers redraw the colours. The shared background gets a new value before each,
// so no step can pass on the colour left by the one before.
TEST_F(PanelColorsTest, AStyleChangeAndANewParentRedrawTheColours) {
  auto* item = AddItem(u"pnA", 10, 10);
  Panel->ComponentBck = TColor(0x0A0B0C);
  item->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_EQ(item->Color(), TColor(0x0A0B0C));
  Panel->ComponentBck = TColor(0x0D0E0F);
  // Detached first, so that the next line is a real change of parent.
  item->SetParent(nullptr);
  item->SetParent(Panel);
  EXPECT_EQ(item->Color(), TColor(0x0D0E0F));
  Panel->ComponentBck = TColor(0x101112);
  item->AfterSetContext();
  EXPECT_EQ(item->Color(), TColor(0x101112));
}

}  // namespace
