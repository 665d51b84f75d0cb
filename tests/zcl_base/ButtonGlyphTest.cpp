// The framework's button under its style: the glyph of its image list by
// the button's state, placed beside the caption, and the cross-fade of the
// mouse's coming and going on the clock the test moves.
#include "Clock.h"
#include "PictureCompare.h"
#include "ZclBaseFixture.h"
#include "uZCLButton.h"

namespace {

// Discs of 16 x 16 in the colours, masked outside.
void AddDiscs(TImageList& AList, std::initializer_list<TColor> AColours) {
  AList.SetSize(16, 16);
  for (TColor colour : AColours) {
    TBitmap b(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        int dx = 2 * x - 15, dy = 2 * y - 15;
        b.SetPixel(x, y, dx * dx + dy * dy <= 15 * 15 ? colour : clFuchsia);
      }
    AList.AddMasked(b, clFuchsia);
  }
}

enum : int { kNormal, kHot, kPressed, kDisabled, kSelected };

class ZclButtonGlyph : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    SwitchMode("custom");
    AddDiscs(Images, {clRed, clLime, clBlue, clYellow, clAqua});
    Form = ZclMakeForm(300, 170);
  }
  void TearDown() override {
    Form.reset();
    ZclBaseTest::TearDown();
  }
  TZCLButton* NewButton(int L, int T, int W, int H, const char16_t* ACaption) {
    auto* b = new TZCLButton(Form.get());
    b->SetBounds(L, T, W, H);
    b->SetCaption(ACaption);
    b->SetImages(&Images);
    b->SetParent(Form.get());
    return b;
  }
  // The colour at the button's point, as it paints now.
  static TColor ShownAt(TWinControl* AControl, int X, int Y) {
    TZvCanvas canvas(AControl->Width(), AControl->Height(), clWhite);
    ZvPaintControl(AControl, canvas);
    return canvas.GetPixel(X, Y);
  }
  static TPoint ScreenPoint(TControl* AControl, int X, int Y) { return AControl->ClientToScreen(TPoint{X, Y}); }
  static TZCLButtonStyleHook* Hook(TControl* AControl) {
    return dynamic_cast<TZCLButtonStyleHook*>(TStyleEngine::FindHook(AControl));
  }

  TImageList Images{nullptr};
  std::unique_ptr<TForm> Form;
};

// The glyph's centre in a 120 x 30 button: three pixels right of the
// one-pixel transparent border, centred in the rest of the height.
constexpr int kGlyphX = 1 + 3 + 8, kGlyphY = 1 + (28 - 16) / 2 + 8;

TEST_F(ZclButtonGlyph, TheStateChoosesTheImageAndFallsBackToImageIndex) {
  TManualClock clock;
  TZCLButton* b = NewButton(10, 10, 120, 30, u"Uložit");
  NewButton(10, 60, 120, 30, u"Other");
  ZvPump();
  auto settle = [&] {
    clock.Advance(TVclButtonStyleHook::FadeDuration);
    ZvPump();
  };
  b->SetImageIndex(kNormal);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clRed);
  // The mouse over it, then held down on it, then released off it.
  TPoint over = ScreenPoint(b, 60, 15);
  ZvSimulateMouseMove(over.X, over.Y);
  settle();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clRed) << "no hot image: the normal one";
  b->SetHotImageIndex(kHot);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clLime);
  ZvSimulateMouseDown(mbLeft, over.X, over.Y);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clRed) << "no pressed image";
  b->SetPressedImageIndex(kPressed);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clBlue);
  TPoint away = ScreenPoint(b, 60, 80);
  ZvSimulateMouseMove(away.X, away.Y);
  ZvSimulateMouseUp(mbLeft, away.X, away.Y);
  settle();
  // The press took the focus.
  ASSERT_TRUE(b->Focused());
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clRed) << "focused, no selected image";
  b->SetSelectedImageIndex(kSelected);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clAqua);

  b->SetEnabled(false);
  ZvPump();
  TColor grey = ShownAt(b, kGlyphX, kGlyphY);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey)) << "no disabled image: the normal one greyed";
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  b->SetDisabledImageIndex(kDisabled);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clYellow);

  b->SetImages(nullptr);
  EXPECT_NE(ShownAt(b, kGlyphX, kGlyphY), clYellow) << "no list, no glyph";
}

TEST_F(ZclButtonGlyph, GlyphsBesideTheirCaptions) {
  TZCLButton* left = NewButton(10, 10, 130, 30, u"&Uložit");
  left->SetImageIndex(kHot);
  left->SetCaptionAlignment(taLeftJustify);
  TZCLButton* centred = NewButton(150, 10, 130, 30, u"Výchozí");
  centred->SetImageIndex(kPressed);
  centred->SetDefault(true);
  TZCLButton* disabled = NewButton(10, 50, 130, 30, u"Zakázané");
  disabled->SetImageIndex(kNormal);
  disabled->SetEnabled(false);
  TZCLButton* none = NewButton(150, 50, 130, 30, u"Bez obrázku");
  none->SetImageIndex(-1);
  TZCLButton* command = NewButton(10, 90, 270, 70, u"Pokračovat");
  command->SetStyle(bsCommandLink);
  command->SetCommandLinkHint(u"Obrázek místo šipky");
  command->SetImageIndex(kSelected);
  ZvPump();
  ZvExpectPicture(Form.get(), "button-glyphs-custom");
}

TEST_F(ZclButtonGlyph, TheMouseComingAndGoingCrossFades) {
  TManualClock clock;
  TZCLButton* b = NewButton(10, 10, 120, 30, u"Fade");
  b->SetImageIndex(kNormal);
  b->SetHotImageIndex(kHot);
  ZvPump();
  TZCLButtonStyleHook* hook = Hook(b);
  ASSERT_NE(hook, nullptr);
  const uint32_t half = TVclButtonStyleHook::FadeDuration / 2;
  TPoint over = ScreenPoint(b, 60, 15), away = ScreenPoint(b, 60, 80);

  ZvSimulateMouseMove(over.X, over.Y);
  ZvPump();
  EXPECT_TRUE(hook->Fading());
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clRed) << "the start: the picture shown before";
  clock.Advance(half);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), RGB(127, 127, 0)) << "half way: half of each";
  clock.Advance(half);
  ZvPump();
  EXPECT_FALSE(hook->Fading()) << "the timer ends the fade";
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clLime);

  // Leaving fades back; coming again half way starts from what is shown.
  ZvSimulateMouseMove(away.X, away.Y);
  clock.Advance(half);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), RGB(127, 127, 0));
  ZvSimulateMouseMove(over.X, over.Y);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), RGB(127, 127, 0));
  clock.Advance(half);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), RGB(63, 191, 0));

  // A press shows at once.
  ZvSimulateMouseDown(mbLeft, over.X, over.Y);
  ZvPump();
  EXPECT_FALSE(hook->Fading());
  b->SetPressedImageIndex(kPressed);
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clBlue);
  ZvSimulateMouseUp(mbLeft, over.X, over.Y);
  ZvPump();
  EXPECT_EQ(ShownAt(b, kGlyphX, kGlyphY), clLime);
}

// How many of the rectangle's pixels are of the colour.
int CountColour(TWinControl* AControl, const TRect& ARect, TColor AColour) {
  TZvCanvas canvas(AControl->Width(), AControl->Height(), clWhite);
  ZvPaintControl(AControl, canvas);
  int n = 0;
  for (int y = ARect.Top; y < ARect.Bottom; ++y)
    for (int x = ARect.Left; x < ARect.Right; ++x) n += canvas.GetPixel(x, y) == AColour;
  return n;
}

// Under the framework's style a plain push button's face is framed in the
// state's border colour, and a command link without an image shows the
// arrow in the state's colour (the style file's button parts 1 and 7).
TEST_F(ZclButtonGlyph, PlainFramesAndCommandLinkArrowsFollowTheState) {
  TManualClock clock;
  TZCLButton* plain = NewButton(10, 10, 120, 30, u"Plain");
  plain->SetImages(nullptr);
  TZCLButton* command = NewButton(10, 60, 270, 60, u"Command");
  command->SetImages(nullptr);
  command->SetStyle(bsCommandLink);
  ZvPump();
  struct {
    const char* State;
    TColor Fill, Border, Arrow;
  } states[] = {
      {"normal", RGB(0xF0, 0xF0, 0xF0), RGB(0xAD, 0xAD, 0xAD), RGB(0x2F, 0x6F, 0xB3)},
      {"hot", RGB(0xDD, 0xEB, 0xF7), RGB(0x7E, 0xB4, 0xEA), RGB(0x3F, 0x86, 0xD0)},
      // The press takes the focus: the focus frame covers the border.
      {"pressed", RGB(0xC4, 0xDC, 0xF0), Named(u"acl_ControlSecondaryColorFull"), RGB(0x1F, 0x4F, 0x86)},
      {"disabled", RGB(0xE6, 0xE6, 0xE6), RGB(0xC8, 0xC8, 0xC8), RGB(0xA6, 0xA6, 0xA6)},
  };
  for (auto& s : states) {
    SCOPED_TRACE(s.State);
    for (TZCLButton* b : {plain, command}) {
      TPoint over = ScreenPoint(b, 100, 20), away = ScreenPoint(Form.get(), 295, 165);
      std::string state = s.State;
      if (state == "disabled") b->SetEnabled(false);
      if (state != "normal" && state != "disabled") ZvSimulateMouseMove(over.X, over.Y);
      if (state == "pressed") ZvSimulateMouseDown(mbLeft, over.X, over.Y);
      clock.Advance(TVclButtonStyleHook::FadeDuration);
      ZvPump();
      if (b == plain) {
        // One pixel of the transparent border, then the frame, then the face.
        EXPECT_EQ(ShownAt(b, 1, 15), s.Border);
        EXPECT_EQ(ShownAt(b, 60, 1), s.Border);
        EXPECT_EQ(ShownAt(b, 6, 4), s.Fill);
      } else {
        EXPECT_GT(CountColour(b, Rect(3, 10, 35, 42), s.Arrow), 40) << "the arrow in the state's colour";
      }
      if (state == "pressed") ZvSimulateMouseUp(mbLeft, away.X, away.Y);
      ZvSimulateMouseMove(away.X, away.Y);
      b->SetEnabled(true);
      Form->SetFocus();
      clock.Advance(TVclButtonStyleHook::FadeDuration);
      ZvPump();
    }
  }
}

// Without the framework's style nothing fades: the system style paints
// the state at once.
TEST_F(ZclButtonGlyph, OnlyTheFrameworkStyleFades) {
  TManualClock clock;
  for (const char* mode : {"system", "off"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZCLButton* b = NewButton(10, 10, 120, 30, u"Fade");
    ZvPump();
    TPoint over = ScreenPoint(b, 60, 15), away = ScreenPoint(b, 60, 80);
    ZvSimulateMouseMove(over.X, over.Y);
    ZvPump();
    auto* hook = Hook(b);
    EXPECT_TRUE(hook == nullptr || !hook->Fading());
    ZvSimulateMouseMove(away.X, away.Y);
    ZvPump();
    delete b;
  }
}

}  // namespace
