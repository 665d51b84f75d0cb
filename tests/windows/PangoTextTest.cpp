// Text shaped by pango over the pinned fonts: the family mapping, the
// provider seam, and shaping that fixed metrics cannot show.
#include <gtest/gtest.h>

#include "PangoText.h"
#include "VclGraphics.h"

namespace {

TZvPangoTextMetrics& Pango() {
  static TZvPangoTextMetrics p(ZvProjectFontConfigFile());
  return p;
}

TFont Font(const UnicodeString& AName, int AHeight = -11) {
  TFont f;
  f.SetName(AName);
  f.SetHeight(AHeight);
  return f;
}

TEST(PangoText, FamiliesMapOntoThePinnedFonts) {
  struct {
    const char16_t* Name;
    const char16_t* Family;
  } cases[] = {{u"Tahoma", u"Liberation Sans"},      {u"MS Shell Dlg 2", u"Liberation Sans"},
               {u"MS Sans Serif", u"Liberation Sans"}, {u"Small Fonts", u"Liberation Sans"},
               {u"Courier New", u"Liberation Mono"},   {u"Terminal", u"Liberation Mono"},
               {u"Consolas", u"Liberation Mono"},
               {u"Arial", u"DejaVu Sans"},             {u"No Such Font", u"DejaVu Sans"}};
  for (auto& c : cases) EXPECT_EQ(U8(Pango().ResolvedFamily(Font(c.Name))), U8(c.Family)) << U8(c.Name);
}

TEST(PangoText, ShapesProportionalAndMonospacedText) {
  // Liberation Sans is proportional, Liberation Mono is not.
  EXPECT_LT(Pango().TextWidth(Font(u"Tahoma"), u"iiii"), Pango().TextWidth(Font(u"Tahoma"), u"WWWW"));
  EXPECT_EQ(Pango().TextWidth(Font(u"Courier New"), u"iiii"), Pango().TextWidth(Font(u"Courier New"), u"WWWW"));
  // A base letter with a combining accent shapes to one cluster as wide as
  // the precomposed letter.
  EXPECT_EQ(Pango().TextWidth(Font(u"Tahoma"), u"e\u0301"), Pango().TextWidth(Font(u"Tahoma"), u"\u00e9"));
  // Bold is wider, a larger height gives a wider text and a taller line.
  TFont bold = Font(u"Tahoma");
  bold.SetStyle(bold.Style() + TFontStyles{fsBold});
  EXPECT_GT(Pango().TextWidth(bold, u"Abcdef"), Pango().TextWidth(Font(u"Tahoma"), u"Abcdef"));
  EXPECT_GT(Pango().TextWidth(Font(u"Tahoma", -22), u"Abc"), Pango().TextWidth(Font(u"Tahoma"), u"Abc"));
  EXPECT_GT(Pango().TextHeight(Font(u"Tahoma", -22)), Pango().TextHeight(Font(u"Tahoma")));
  EXPECT_EQ(Pango().TextWidth(Font(u"Tahoma"), u""), 0);
}

TEST(PangoText, CanvasTakesTheInstalledProviderAndFallsBackToFixed) {
  TZvRecordingCanvas target(200, 50);
  TCanvas c(&target);
  TZvTextMetrics* old = ZvSetTextMetrics(&Pango());
  int shaped = c.TextWidth(u"iiii");
  ZvSetTextMetrics(old);
  EXPECT_EQ(shaped, Pango().TextWidth(c.Font, u"iiii"));
  EXPECT_NE(shaped, 28);
  EXPECT_EQ(c.TextWidth(u"iiii"), 28);  // the fixed metrics again
}

TEST(PangoText, AnUnreadableConfigurationIsAnError) {
  EXPECT_THROW(TZvPangoTextMetrics("/nonexistent/fonts.conf"), EZvFontConfig);
}

}  // namespace
