// Painting checked in pixels: every paint clipped to its control, the
// background erased in the control's colour, each control's own font,
// and the one text engine measuring alike on every canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../controls/ControlsFixture.h"
#include "PictureCompare.h"
#include "StdCtrls.h"
#include "VclGraphics.h"

namespace {

// Fills far more than its own bounds.
template <class Base>
class TFlooding : public Base {
 public:
  explicit TFlooding(TComponent* AOwner, TRect AFill = Rect(0, 0, 200, 200)) : Base(AOwner), fFill(AFill) {}
  void Paint() override {
    this->Canvas()->SetBrushColor(clRed);
    this->Canvas()->FillRect(fFill);
  }

 private:
  TRect fFill;
};

int CountColour(TZvCanvas& C, const TRect& R, TColor AColor) {
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += C.GetPixel(x, y) == AColor;
  return n;
}

class PaintingTest : public ControlsTest {
 protected:
  TForm* NewForm(int W, int H, TColor AColor) {
    auto* f = new TForm(nullptr);
    fForms.emplace_back(f);
    f->SetClientSize(W, H);
    f->SetColor(AColor);
    f->Show();
    return f;
  }
  std::vector<std::unique_ptr<TForm>> fForms;
};

TEST_F(PaintingTest, EveryPaintStaysInsideItsControl) {
  struct {
    const char* Kind;
    std::function<TControl*(TComponent*)> Make;
  } kinds[] = {
      {"windowed", [](TComponent* o) -> TControl* { return new TFlooding<TCustomControl>(o); }},
      {"graphic", [](TComponent* o) -> TControl* { return new TFlooding<TGraphicControl>(o); }},
  };
  for (auto& k : kinds) {
    SCOPED_TRACE(k.Kind);
    TForm* form = NewForm(200, 200, clWhite);
    TControl* child = k.Make(form);
    child->SetBounds(20, 20, 30, 30);
    child->SetParent(form);
    TZvCanvas image(200, 200, clBlack);
    ZvPaintControl(form, image);
    EXPECT_EQ(CountColour(image, Rect(0, 0, 200, 200), clRed), 30 * 30);
    EXPECT_EQ(CountColour(image, Rect(20, 20, 50, 50), clRed), 30 * 30);
    EXPECT_EQ(image.GetPixel(100, 100), clWhite);
  }
}

TEST_F(PaintingTest, AGridLikeControlNeverTouchesTheButtonBelow) {
  TForm* form = NewForm(200, 200, clBtnFace);
  auto* grid = new TFlooding<TCustomControl>(form, Rect(0, 0, 180, 400));
  grid->SetBounds(10, 10, 180, 100);
  grid->SetParent(form);
  auto* ok = new TButton(form);
  ok->SetCaption(u"OK");
  ok->SetBounds(10, 120, 75, 25);
  ok->SetParent(form);
  TZvCanvas image(200, 200, clBlack);
  ZvPaintControl(form, image);
  EXPECT_EQ(CountColour(image, Rect(10, 10, 190, 110), clRed), 180 * 100);
  EXPECT_EQ(CountColour(image, Rect(0, 110, 200, 200), clRed), 0);
  // A part of the grid repainted alone still keeps to the grid.
  grid->Invalidate();
  ZvSetPaintTarget(&image, form->ClientToScreen(TPoint{0, 0}));
  grid->Update();
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(CountColour(image, Rect(0, 110, 200, 200), clRed), 0);
}

TEST_F(PaintingTest, TheBackgroundIsErasedInTheControlsColour) {
  struct {
    TColor Color;
    TColor Expected;
  } cases[] = {{clRed, clRed}, {clBtnFace, ColorToRGB(clBtnFace)}, {clNavy, clNavy}};
  for (auto& c : cases) {
    TForm* form = NewForm(60, 40, c.Color);
    TZvCanvas image(60, 40, clWhite);
    ZvPaintControl(form, image);
    EXPECT_EQ(image.GetPixel(10, 10), c.Expected);
    EXPECT_EQ(image.GetPixel(59, 39), c.Expected);
  }
}

TEST_F(PaintingTest, ClipRectAnswersTheClipOfThePaint) {
  TRect seen;
  class TSeeing : public TCustomControl {
   public:
    TSeeing(TComponent* o, TRect* s) : TCustomControl(o), fSeen(s) {}
    void Paint() override { *fSeen = Canvas()->ClipRect(); }
    TRect* fSeen;
  };
  TForm* form = NewForm(100, 100, clWhite);
  auto* c = new TSeeing(form, &seen);
  c->SetBounds(80, 80, 40, 40);  // half outside the form
  c->SetParent(form);
  TZvCanvas image(100, 100);
  ZvPaintControl(form, image);
  EXPECT_EQ(seen, Rect(0, 0, 20, 20));
}

// Glyph rows and the widest run of the colour in a row of the picture.
struct TGlyphBox {
  int Top = -1, Bottom = -1, Stem = 0;
};
TGlyphBox MeasureGlyph(TZvCanvas& C, const TRect& R) {
  TGlyphBox b;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) {
      TColor p = C.GetPixel(x, y);
      if (GetRValue(p) > 160 && GetGValue(p) < 120 && GetBValue(p) < 120) {
        if (b.Top < 0) b.Top = y;
        b.Bottom = y;
      }
    }
  int mid = (b.Top + b.Bottom) / 4 + b.Top / 2;  // in the upper half, above the bar of the H
  int run = 0;
  for (int x = R.Left; x < R.Right; ++x) {
    TColor p = C.GetPixel(x, mid);
    bool ink = GetRValue(p) > 160 && GetGValue(p) < 160;
    run = ink ? run + 1 : 0;
    b.Stem = std::max(b.Stem, run);
  }
  return b;
}

TEST_F(PaintingTest, ALabelDrawsInItsOwnFont) {
  TZvPictureFonts fonts;
  TForm* form = NewForm(120, 80, clWhite);
  TGlyphBox boxes[2];
  for (int bold = 0; bold < 2; ++bold) {
    auto* l = new TLabel(form);
    TFont f;
    f.SetHeight(-20);
    f.SetColor(clRed);
    if (bold) f.SetStyle(f.Style() + TFontStyles{fsBold});
    l->SetFont(f);
    l->SetCaption(u"H");
    l->SetLeft(10 + bold * 50);
    l->SetTop(10);
    l->SetParent(form);
  }
  TZvCanvas image(120, 80, clWhite);
  ZvPaintControl(form, image);
  boxes[0] = MeasureGlyph(image, Rect(0, 0, 55, 80));
  boxes[1] = MeasureGlyph(image, Rect(55, 0, 120, 80));
  for (auto& b : boxes) {
    // A capital of a 20-pixel font, not of the 11-pixel default.
    EXPECT_GE(b.Bottom - b.Top + 1, 13);
    EXPECT_LE(b.Bottom - b.Top + 1, 16);
  }
  EXPECT_GT(boxes[1].Stem, boxes[0].Stem) << "bold strokes are wider";
  EXPECT_GE(boxes[1].Stem, 3);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/pictures/data/label-fonts.png"));
}

TEST_F(PaintingTest, AWrappedLabelDrawsThreeLinesWithItsAcceleratorUnderlined) {
  TZvPictureFonts fonts;
  TForm* form = NewForm(100, 80, clWhite);
  auto* l = new TLabel(form);
  l->SetAutoSize(false);
  l->SetWordWrap(true);
  l->SetBounds(10, 10, 80, 60);
  l->SetCaption(u"&Wrapped label text over three lines");
  l->SetParent(form);
  TZvCanvas image(100, 80, clWhite);
  ZvPaintControl(form, image);
  // Three bands of ink, each a line of the label's line height.
  int line = ZvTextMetrics().TextHeight(l->Font());
  for (int i = 0; i < 4; ++i) {
    int dark = 0;
    for (int y = 10 + i * line; y < 10 + (i + 1) * line && y < 70; ++y)
      for (int x = 10; x < 90; ++x) dark += GetRValue(image.GetPixel(x, y)) < 128;
    if (i < 3) {
      EXPECT_GT(dark, 20) << "line " << i;
    }
    else EXPECT_EQ(dark, 0) << "a fourth line";
  }
  EXPECT_TRUE(ZvPictureMatches(image, "tests/pictures/data/label-wrapped.png"));
}

// The measure of DT_CALCRECT is one on the recording canvas, the picture
// canvas and TCanvas, with either metrics.
TEST_F(PaintingTest, CalcRectIsTheSameOnEveryCanvas) {
  for (bool pango : {false, true}) {
    SCOPED_TRACE(pango ? "pango" : "fixed");
    std::unique_ptr<TZvPictureFonts> fonts;
    if (pango) fonts = std::make_unique<TZvPictureFonts>();
    TFont font;
    const char16_t* text = u"&Wrapped label text over three lines";
    const uint32_t flags = DT_WORDBREAK | DT_CALCRECT;
    TZvRecordingCanvas recording(100, 100);
    TZvCanvas picture(100, 100);
    recording.SetFont(ZvCanvasFont(font));
    picture.SetFont(ZvCanvasFont(font));
    TCanvas canvas(&picture);
    canvas.Font = font;
    TRect a = Rect(0, 0, 80, 0), b = a, c = a;
    recording.DrawText(text, a, flags);
    picture.DrawText(text, b, flags);
    canvas.DrawText(text, c, flags);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    EXPECT_LE(a.Width(), 80);
    EXPECT_GE(a.Height(), 3 * ZvTextMetrics().TextHeight(font));
  }
}

// The check of a control's picture lets only a fixed few pixels differ,
// however large the picture: a letter's underline, a small block or a line
// fails in a small picture and in a large one.
TEST_F(PaintingTest, APictureCheckCatchesASmallMissingBlock) {
  const std::filesystem::path folder = std::filesystem::path(OLVAR_BINARY_DIR) / "pictures" / "check";
  const struct {
    int Width, Height;
    TRect Block;
    bool Matches;
  } cases[] = {
      {220, 90, Rect(100, 40, 102, 42), true},    // 4 pixels: within the few allowed
      {220, 90, Rect(100, 40, 105, 41), false},   // 5 pixels
      {220, 90, Rect(10, 80, 18, 81), false},     // an accelerator's underline of 8 pixels
      {1000, 700, Rect(10, 80, 18, 81), false},   // the same in a large picture
      {1000, 700, Rect(500, 300, 601, 301), false},  // a list item's text of 101 pixels
      {40, 20, Rect(5, 5, 6, 6), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    TForm* form = NewForm(c.Width, c.Height, clWhite);
    ZvPump();
    const std::string reference = (folder / "reference.png").string();
    setenv("OLVAR_UPDATE_PICTURES", "1", 1);
    EXPECT_TRUE(ZvControlMatchesPicture(form, reference, folder.string()));
    unsetenv("OLVAR_UPDATE_PICTURES");
    auto* block = new TFlooding<TGraphicControl>(form, Rect(0, 0, c.Block.Width(), c.Block.Height()));
    block->SetBounds(c.Block.Left, c.Block.Top, c.Block.Width(), c.Block.Height());
    block->SetParent(form);
    EXPECT_EQ(static_cast<bool>(ZvControlMatchesPicture(form, reference, folder.string())), c.Matches);
  }
}

}  // namespace
