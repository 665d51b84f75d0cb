// The one-colour bevel in its shapes and colour rules, and the combo bevel's
// label: place, font and the name it never shows.
#include "../zcl_base/ZclBaseFixture.h"
#include "PictureCompare.h"
#include "uZCLComboBevel.h"
#include "uZvBevel.h"

namespace {

class ZclBevels : public ZclBaseTest {
 protected:
  // AParent becomes the owner only; the caller still has to call SetParent, and may move the bevel
  // from 0,0 before that.
  TZvBevel* NewBevel(TWinControl* AParent, TBevelShape AShape, TBevelStyle AStyle, int W, int H) {
    auto* b = new TZvBevel(AParent);
    b->SetShape(AShape);
    b->SetStyle(AStyle);
    b->SetBounds(0, 0, W, H);
    return b;
  }
  // What one paint of the bevel drew.
  std::vector<std::string> Calls(TZvBevel* ABevel) {
    // A fresh canvas of the bevel's size for each call, so the recorded lines belong to this one
    // paint.
    TZvRecordingCanvas canvas(ABevel->Width(), ABevel->Height(), clWhite);
    ABevel->PaintTo(&canvas);
    return canvas.Calls;
  }
  static std::string Hex(TColor AColor) {
    char buf[8];
    // ColorToRGB resolves system colours first. The mask keeps the number to six digits, which
    // with the closing zero fit into the 8 bytes.
    snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(ColorToRGB(AColor)) & 0xFFFFFF);
    return buf;
  }
};

TEST_F(ZclBevels, EachShapeIsDrawnInOneColour) {
  auto form = ZclMakeForm(200, 100);
  std::string shadow = Hex(clBtnShadow);
  struct Case {
    TBevelShape Shape;
    int W, H;
    std::vector<std::string> Lines;
  } cases[] = {
      {bsBox, 40, 20, {"Polyline 0,19 0,0 39,0 39,19 0,19"}},
      {bsFrame, 40, 20, {"Polyline 1,1 39,1 39,19 1,19 1,1", "Polyline 0,0 38,0 38,18 0,18 0,0"}},
      {bsTopLine, 100, 2, {"Polyline 0,0 100,0", "Polyline 0,1 100,1"}},
      {bsBottomLine, 100, 10, {"Polyline 0,8 100,8", "Polyline 0,9 100,9"}},
      {bsLeftLine, 2, 30, {"Polyline 0,0 0,30", "Polyline 1,0 1,30"}},
      {bsRightLine, 10, 30, {"Polyline 8,0 8,30", "Polyline 9,0 9,30"}},
      {bsSpacer, 40, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Shape));
    auto* b = NewBevel(form.get(), c.Shape, bsRaised, c.W, c.H);
    b->SetParent(form.get());
    std::vector<std::string> want;
    // All the lines of a shape must have the same colour, the shadow of a raised bevel.
    for (const std::string& l : c.Lines) want.push_back(l + " #" + shadow);
    EXPECT_EQ(Calls(b), want);
    delete b;
  }
}

TEST_F(ZclBevels, TheColourFollowsTheStyleAndTheVisualStyle) {
  auto form = ZclMakeForm(200, 100);
  auto* b = NewBevel(form.get(), bsBox, bsRaised, 40, 20);
  b->SetParent(form.get());
  EXPECT_EQ(b->LineColor(), clBtnShadow);
  b->SetStyle(bsLowered);
  EXPECT_EQ(b->LineColor(), clBtnHighlight);
  SwitchMode("system");
  // The style is still lowered here; system themes keep the classic colours, and only a custom
  // style replaces them.
  EXPECT_EQ(b->LineColor(), clBtnHighlight);
  SwitchMode("custom");
  EXPECT_EQ(b->LineColor(), StyleServices()->GetStyleColor(scButtonNormal));
  b->SetStyle(bsRaised);
  EXPECT_EQ(b->LineColor(), StyleServices()->GetSystemColor(clBtnShadow));
  // From here on the colours are the named ones, and the mode must make no difference.
  b->SetVisualStyle(bvsVisibleInAllStyles);
  for (const char* mode : {"off", "custom"}) {
    SwitchMode(mode);
    b->SetStyle(bsRaised);
    EXPECT_EQ(b->LineColor(), Named(u"acl_BevelPosColorRaised")) << mode;
    b->SetStyle(bsLowered);
    EXPECT_EQ(b->LineColor(), Named(u"acl_BevelPosColorLowered")) << mode;
    // Painting must use the colour LineColor reports; the bevel was last set to lowered.
    EXPECT_EQ(Calls(b), std::vector<std::string>{"Polyline 0,19 0,0 39,0 39,19 0,19 #" +
                                                 Hex(Named(u"acl_BevelPosColorLowered"))});
  }
  // The mode is shared by all tests, so it goes back to off.
  SwitchMode("off");
}

TEST_F(ZclBevels, TheComboBevelShowsItsCaptionNeverItsName) {
  auto form = ZclMakeForm(300, 100);
  auto* cb = new TZvComboBevel(form.get());
  cb->SetParent(form.get());
  EXPECT_EQ(cb->Width(), 160);
  EXPECT_EQ(cb->Height(), 21);
  EXPECT_EQ(cb->PanelColor(), TZCLCustPanel::pcTransparent);
  TZCLLabel* l = cb->Label();
  EXPECT_EQ(l->Font().Height(), -11);
  EXPECT_EQ(l->Font().Name(), u"Tahoma");
  EXPECT_EQ(l->Font().Color(), Named(u"acl_GlyphFaceEnabled"));
  EXPECT_EQ(l->Layout(), tlCenter);
  // An ampersand in the caption is thus shown as it is, not taken as an accelerator mark.
  EXPECT_FALSE(l->ShowAccelChar());
  cb->SetBounds(10, 10, 200, 24);
  EXPECT_EQ(l->Left(), 5);
  // The label follows a resize of the panel and keeps 5 pixels free on either side.
  EXPECT_EQ(l->Left() + l->Width(), cb->ClientWidth() - 5);
  cb->SetName(u"cbFrame");
  // A control may take its name as its text when it is named; this one must stay empty.
  EXPECT_EQ(cb->Text(), u"");
  EXPECT_EQ(cb->Caption(), u"");
  cb->SetCaption(u"Údaje příkazu");
  EXPECT_EQ(l->Caption(), u"Údaje příkazu");
  // The caption goes to the label alone, and the panel's own text stays empty.
  EXPECT_EQ(cb->Text(), u"");
  cb->Clear();
  EXPECT_EQ(cb->LabelCaption(), u"");
}

TEST_F(ZclBevels, ThePicturesOfTheShapesAndACombo) {
  for (const char* mode : {"off", "custom"}) {
    SwitchMode(mode);
    // The form is made after the switch, so its controls are created under the mode they are
    // pictured in.
    auto form = ZclMakeForm(260, 120);
    int x = 10;
    for (TBevelShape s : {bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer}) {
      auto* b = NewBevel(form.get(), s, s == bsFrame ? bsLowered : bsRaised, 28, 40);
      b->SetLeft(x);
      b->SetTop(10);
      b->SetParent(form.get());
      // 28 pixels of bevel and a gap of 6; the seventh starts at 214 and ends at 242, inside the
      // 260 of the form.
      x += 34;
    }
    auto* cb = new TZvComboBevel(form.get());
    cb->SetBounds(10, 70, 200, 22);
    cb->SetParent(form.get());
    cb->SetCaption(u"Údaje příkazu");
    ZvExpectPicture(form.get(), std::string("bevels-") + mode);
  }
  SwitchMode("off");
}

}  // namespace
