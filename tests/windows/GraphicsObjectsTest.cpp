// Fonts, pens, brushes and pictures as objects: their change events, what
// the canvas and the controls do on a change, shared font handles and the
// picture's graphic.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "VclGraphics.h"
#include "WindowsFixture.h"

namespace {

// Counts the OnChange calls of the objects it listens to.
struct TChangeCounter {
  int Count = 0;
  TObject* Last = nullptr;
  void Changed(TObject* Sender) {
    ++Count;
    Last = Sender;
  }
  TNotifyEventMethod Handler() { return TNotifyEventMethod::Bind<TChangeCounter, &TChangeCounter::Changed>(this); }
};

TEST(GraphicsObjects, EveryPropertyChangeOfAFontIsTold) {
  struct TCase {
    const char* Name;
    std::function<void(TFont&)> Change;
    int Told;
  };
  const TCase cases[] = {
      {"name", [](TFont& f) { f.SetName(u"Verdana"); }, 1},
      {"height", [](TFont& f) { f.SetHeight(-20); }, 1},
      {"colour", [](TFont& f) { f.SetColor(clRed); }, 1},
      {"style", [](TFont& f) { f.SetStyle(TFontStyles{fsBold, fsUnderline}); }, 1},
      {"orientation", [](TFont& f) { f.SetOrientation(900); }, 1},
      {"size", [](TFont& f) { f.SetSize(12, 96); }, 1},
      {"same height", [](TFont& f) { f.SetHeight(-11); }, 0},
      {"copy of an equal font", [](TFont& f) { f = TFont(); }, 0},
      {"copy of another font", [](TFont& f) {
         TFont big;
         big.SetHeight(-30);
         f = big;
       }, 1},
      {"assign, even of an equal font", [](TFont& f) {
         TFont same;
         f.Assign(&same);
       }, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFont f;
    TChangeCounter n;
    f.OnChange = n.Handler();
    c.Change(f);
    EXPECT_EQ(n.Count, c.Told);
    if (c.Told) { EXPECT_EQ(n.Last, &f); }
  }
  // A copy takes the look, not the listener.
  TFont f;
  TChangeCounter n;
  f.OnChange = n.Handler();
  TFont copy = f;
  copy.SetHeight(-40);
  EXPECT_EQ(n.Count, 0);
  EXPECT_EQ(f.Height(), -11);
}

TEST(GraphicsObjects, PensAndBrushesTellTheirChanges) {
  TPen p;
  TBrush b;
  TChangeCounter n;
  p.OnChange = n.Handler();
  b.OnChange = n.Handler();
  p.SetColor(clRed), p.SetWidth(3), p.SetStyle(psDot), p.SetMode(pmXor);
  EXPECT_EQ(n.Count, 4);
  p.SetColor(clRed);
  EXPECT_EQ(n.Count, 4);
  b.SetColor(clBlue), b.SetStyle(bsClear);
  EXPECT_EQ(n.Count, 6);
  TBrush other;
  b.Assign(&other);
  EXPECT_EQ(n.Count, 7);
  EXPECT_EQ(b.Color(), clWhite);
  EXPECT_THROW(b.Assign(&p), EConvertError);
}

TEST(GraphicsObjects, EqualFontsShareOneHandle) {
  const int before = ZvFontHandleCount();
  {
    TFont a, b, c;
    b.SetColor(clRed);  // the colour is no part of the handle
    c.SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(a.Handle(), b.Handle());
    EXPECT_NE(a.Handle(), c.Handle());
    EXPECT_EQ(ZvFontHandleCount(), before + 2);
    // A change lets go of the old handle; equal again, shared again.
    c.SetStyle(TFontStyles{});
    EXPECT_EQ(c.Handle(), a.Handle());
    EXPECT_EQ(ZvFontHandleCount(), before + 1);
    TFont d = c;
    EXPECT_EQ(d.Handle(), a.Handle());
  }
  EXPECT_EQ(ZvFontHandleCount(), before);
}

TEST(GraphicsObjects, TheCanvasSelectsWhatChanges) {
  TZvCanvas target(40, 40);
  TCanvas c(&target);
  c.Font.SetHeight(-20);
  c.Font.SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(target.Font().Height, 20);
  EXPECT_TRUE(target.Font().Style.Contains(fsBold));
  c.Pen.SetColor(clRed);
  EXPECT_EQ(target.PenColor(), clRed);
  c.Brush.SetColor(clBlue);
  EXPECT_EQ(target.BrushColor(), clBlue);
  // The target's own drawing follows the canvas's brush.
  target.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(target.GetPixel(5, 5), clBlue);
  // Measured again in the changed font.
  TFont big;
  big.SetHeight(-20);
  big.SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(c.TextWidth(u"Abc"), ZvTextMetrics().TextWidth(big, u"Abc"));
}

class FontEventsTest : public WindowsTest {};

TEST_F(FontEventsTest, AFontChangeRemeasuresRepaintsAndReachesTheChildren) {
  TForm f(nullptr);
  f.SetBounds(0, 0, 300, 200);
  auto* label = new TLabel(&f);
  label->SetParent(&f);
  label->SetCaption(u"Abc");
  auto* own = new TLabel(&f);
  own->SetParent(&f);
  own->SetCaption(u"Abc");
  own->Font().SetColor(clRed);
  EXPECT_FALSE(own->ParentFont());
  EXPECT_TRUE(label->ParentFont());
  const int width = label->Width();
  f.Show();
  ZvPump();
  // The form's font grows: the label that follows it is measured again.
  f.Font().SetHeight(-22);
  EXPECT_EQ(label->Font().Height(), -22);
  EXPECT_TRUE(label->ParentFont());
  EXPECT_EQ(label->Width(), ZvTextMetrics().TextWidth(label->Font(), u"Abc"));
  EXPECT_GT(label->Width(), width);
  EXPECT_EQ(own->Font().Height(), -11);  // has a font of its own
  // A change of the label's own font: measured again, and repainted.
  ZvPump();
  TRect update;
  EXPECT_FALSE(GetUpdateRect(f.Handle(), update));
  label->Font().SetStyle(TFontStyles{fsBold});
  EXPECT_FALSE(label->ParentFont());
  EXPECT_EQ(label->Width(), ZvTextMetrics().TextWidth(label->Font(), u"Abc"));
  EXPECT_TRUE(GetUpdateRect(f.Handle(), update));
}

TEST_F(FontEventsTest, ThePictureTellsItsImage) {
  TForm f(nullptr);
  auto* image = new TImage(&f);
  image->SetParent(&f);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Picture().Graphic(), nullptr);
  // Resizing the picture's bitmap sizes the image.
  image->Picture().Bitmap().SetSize(7, 5);
  EXPECT_EQ(image->Width(), 7);
  EXPECT_EQ(image->Height(), 5);
  ASSERT_NE(image->Picture().Graphic(), nullptr);
  EXPECT_EQ(image->Picture().Width(), 7);
  // A graphic of its own is copied in.
  TBitmap b(12, 9);
  b.SetPixel(1, 1, clRed);
  image->Picture().SetGraphic(&b);
  EXPECT_EQ(image->Width(), 12);
  EXPECT_EQ(image->Picture().Bitmap().Pixel(1, 1), clRed);
  b.SetPixel(1, 1, clBlue);
  EXPECT_EQ(image->Picture().Bitmap().Pixel(1, 1), clRed);
  // Another picture, then nothing.
  TPicture p;
  p.Bitmap().SetSize(3, 4);
  image->SetPicture(p);
  EXPECT_EQ(image->Height(), 4);
  image->Picture().SetGraphic(nullptr);
  EXPECT_EQ(image->Picture().Graphic(), nullptr);
  EXPECT_EQ(image->Picture().Height(), 0);
}

TEST(GraphicsObjects, APictureThatCannotBeReadStaysAsItWas) {
  const auto dir = std::filesystem::temp_directory_path() / ("olvar_picture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto bad = dir / "broken.png";
  {
    TFileStream s(U16(bad.string()), fmCreate);
    s.WriteBuffer("not a png", 9);
  }
  TPicture p;
  p.Bitmap().SetSize(2, 2);
  TChangeCounter n;
  p.OnChange = n.Handler();
  EXPECT_THROW(p.LoadFromFile(U16(bad.string())), EInvalidGraphic);
  EXPECT_EQ(p.Width(), 2);
  EXPECT_EQ(n.Count, 0);
  const auto good = dir / "good.bmp";
  p.SaveToFile(U16(good.string()));
  TPicture q;
  q.OnChange = n.Handler();
  q.LoadFromFile(U16(good.string()));
  EXPECT_EQ(q.Height(), 2);
  EXPECT_EQ(n.Count, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
