// The framework's style class: its element details, content rectangles,
// the sort arrow and where texts are drawn; the style file reader.
#include "TestSupport.h"
#include "uKvorStylesACe.h"

namespace {

// Load fills the %d with the text object's alignment. Edit is the one element with a margin, and
// neither Tab nor Header is listed, so the tests that draw or measure those see what the style
// does for an element it lacks.
const char16_t* const kFixture =
    u"[Style]\nName=Fixture\n"
    u"[Fonts]\nHeaderSectionTextNormal=#102030\nToolItemTextNormal=#EEEEEE\nToolItemTextSelected=#111111\n"
    u"WindowTextNormal=#202020\n"
    u"[Elements]\nEdit.1.1=#FFFFFF margin=2\nButton.1.1=#F0F0F0\nWindow.1.1=#2F6FB3\n"
    u"[Object Button]\nType=Text\nAlignment=%d\n";

struct KvorStyle : ::testing::Test {
  TZvKvorStyle Style;
  // Until this runs, the source holds no style. It may be called again within a test, and the new
  // alignment then replaces the earlier one. The default 4 is the middle cell of the 3 x 3 grid,
  // so the text is centred both ways.
  void Load(int AAlignment = 4) { Style.GetSource()->LoadFromText(Format(kFixture, {AAlignment})); }
};

// No Load here, as the details come from the enumeration value alone. Explorer bar values answer
// as button part 1 with state 0, and start panel values as panel 0, 0.
TEST_F(KvorStyle, ElementDetails) {
  struct {
    TThemedElementDetails Got, Want;
  } cases[] = {
      {Style.GetElementDetails(tbPushButtonDefaulted), {teButton, 1, 2}},
      {Style.GetElementDetails(tbPushButtonNormal), {teButton, 1, 1}},
      {Style.GetElementDetails(tbPushButtonDisabled), {teButton, 1, 4}},
      {Style.GetElementDetails(tebHeaderPinHot), {teButton, 1, 0}},
      {Style.GetElementDetails(tebExplorerBarRoot), {teButton, 1, 0}},
      {Style.GetElementDetails(tspMoreProgramsArrowHot), {tePanel, 0, 0}},
      {Style.GetElementDetails(tspStartPanelRoot), {tePanel, 0, 0}},
      {Style.GetElementDetails(tcDropDownButtonDisabled), {teComboBox, 1, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Got.Element, c.Want.Element);
    EXPECT_EQ(c.Got.Part, c.Want.Part);
    EXPECT_EQ(c.Got.State, c.Want.State);
  }
}

TEST_F(KvorStyle, ContentRectangleCollapsedToAPointIsTheBoundingRectangle) {
  Load();
  TZvCanvas c(4, 4);
  TRect content;
  EXPECT_TRUE(Style.GetElementContentRect(&c, {teEdit, 1, 1}, Rect(10, 10, 14, 14), content));
  // The margin of 2 takes 10..14 down to 12..12 both ways, which leaves a point, so the bounding
  // rectangle comes back instead.
  EXPECT_EQ(content, Rect(10, 10, 14, 14));
  // Empty in one direction only: what the style gave.
  EXPECT_TRUE(Style.GetElementContentRect(&c, {teEdit, 1, 1}, Rect(10, 10, 14, 20), content));
  // Across, 10..14 shrinks to 12..12, but down, 10..20 leaves 12..18, so the zero-width result
  // stands.
  EXPECT_EQ(content, Rect(12, 12, 12, 18));
  // An element the style does not know: the inherited answer.
  EXPECT_FALSE(Style.GetElementContentRect(&c, {teTab, 1, 1}, Rect(0, 0, 10, 20), content));
  // The content rectangle is filled in even though the answer is false.
  EXPECT_EQ(content, Rect(0, 0, 10, 20));
  EXPECT_TRUE(Style.GetElementContentRect(&c, {teTab, 1, 1}, Rect(3, 3, 3, 3), content));
}

TEST_F(KvorStyle, SortArrowInTheHeaderTextColour) {
  Load();  // the fixture has no header element
  // This is the fixture's HeaderSectionTextNormal, #102030. A TColor keeps red in its low byte, so
  // the value is 0x302010.
  const TColor color = RGB(0x10, 0x20, 0x30);
  struct {
    int State;
    // One pixel inside the arrow and one beside it on the same column. Together they tell the two
    // directions apart, which a filled pixel alone would not.
    TPoint Filled, Untouched;
  } cases[] = {{0, {8, 9}, {8, 6}}, {1, {8, 8}, {8, 12}}};
  for (const auto& c : cases) {
    TZvCanvas canvas(20, 20);
    // Red differs from the arrow's colour, so a pen left behind by the drawing would show in the
    // last check of the loop.
    canvas.SetPenColor(clRed);
    EXPECT_TRUE(Style.DrawElement(&canvas, {teHeader, 16, c.State}, Rect(0, 0, 16, 16)));
    EXPECT_EQ(canvas.GetPixel(c.Filled.X, c.Filled.Y), color) << c.State;
    EXPECT_EQ(canvas.GetPixel(c.Untouched.X, c.Untouched.Y), clWhite) << c.State;
    EXPECT_EQ(canvas.PenColor(), clRed);  // the canvas's own pen comes back
  }
  // Moved with the rectangle; other states draw nothing but answer true.
  TZvCanvas canvas(40, 40);
  EXPECT_TRUE(Style.DrawElement(&canvas, {teHeader, 16, 0}, Rect(20, 10, 36, 26)));
  // The rectangle starts at 20,10, so the filled pixel 8,9 of state 0 moves to 28,19.
  EXPECT_EQ(canvas.GetPixel(28, 19), color);
  TZvRecordingCanvas rec(20, 20);
  EXPECT_TRUE(Style.DrawElement(&rec, {teHeader, 16, 5}, Rect(0, 0, 16, 16)));
  EXPECT_TRUE(rec.Calls.empty());
}

TEST_F(KvorStyle, FailuresOfDrawingAreSwallowedOnlyForWindows) {
  Load();
  EXPECT_FALSE(Style.DrawElement(nullptr, {teWindow, 1, 1}, Rect(0, 0, 4, 4)));
  // The same null canvas gives false for a window but lets the exception out for a button.
  EXPECT_THROW(Style.DrawElement(nullptr, {teButton, 1, 1}, Rect(0, 0, 4, 4)), EInvalidOperation);
  TZvCanvas canvas(4, 4);
  EXPECT_TRUE(Style.DrawElement(&canvas, {teButton, 1, 1}, Rect(0, 0, 4, 4)));
  EXPECT_EQ(canvas.GetPixel(1, 1), 0xF0F0F0);
}

TEST_F(KvorStyle, TextLabelsInOtherColoursGoToTheSystemCall) {
  Load();
  TStyleTextOptions options;
  options.TextColor = clRed;
  TZvRecordingCanvas c(100, 20);
  TRect r = Rect(0, 0, 100, 20);
  EXPECT_TRUE(Style.DrawText(&c, {teTextLabel, 0, 0}, u"abc", r, tfLeft, options));
  // The recording canvas writes a colour as the hex digits of its TColor, blue first, so clRed
  // reads #0000FF.
  EXPECT_EQ(c.Calls, (std::vector<std::string>{"SetTextColor #0000FF", "DrawText 'abc' flags 0 #0000FF"}));

  c.Calls.clear();
  options.TextColor = clWindowText;
  options.Flags = stfTextColor;
  EXPECT_TRUE(Style.DrawText(&c, {teTextLabel, 0, 0}, u"abc", r, tfLeft, options));
  // The style's own text call: its colour for the text, then the context's back.
  ASSERT_EQ(c.Calls.size(), 3u);
  // rfind with position 0 is a starts-with test. The colour at the end of the call is left open.
  EXPECT_EQ(c.Calls[1].rfind("DrawText 'abc' flags 0", 0), 0u) << c.Calls[1];
}

TEST_F(KvorStyle, PushButtonTexts) {
  Load();
  TStyleTextOptions options;
  options.TextColor = RGB(1, 2, 3);
  TZvRecordingCanvas c(100, 40);
  // Measuring goes to the inherited call.
  TRect r = Rect(10, 10, 60, 40);
  EXPECT_TRUE(Style.DrawText(&c, {teButton, 1, 1}, u"OK", r, tfCenter | tfWordBreak | tfCalcRect, options));
  EXPECT_TRUE(c.Calls.empty());
  // "OK" measures 14 x 13 here, so 10,10 grows to 24,23. Measuring overwrites the rectangle, which
  // is why it is set again before the drawing call.
  EXPECT_EQ(r, Rect(10, 10, 24, 23));
  // Drawn through the source, centred by the text object, in the options' colour.
  r = Rect(10, 10, 60, 40);
  EXPECT_TRUE(Style.DrawText(&c, {teButton, 1, 1}, u"OK", r, tfCenter | tfWordBreak, options));
  // Across, 10 + (50 - 14) / 2 = 28; down, 10 + (30 - 13) / 2 = 18, with the half pixel dropped.
  // RGB(1, 2, 3) is written blue first.
  EXPECT_EQ(c.Calls, (std::vector<std::string>{"TextOut 28,18 'OK' #030201"}));
  EXPECT_EQ(c.Font().Color, clWindowText);  // the context's font comes back
}

TEST_F(KvorStyle, ButtonTextAlignmentTable) {
  // Row-by-row alignment of the text object -> where the text lands in a
  // 50 x 30 rectangle for a 14 x 13 text.
  struct {
    // Alignment counts the grid by rows and Position counts it by columns, so row and column
    // change places: 5 is row 1, column 2, and becomes 2 * 3 + 1 = 7. The free space is 50 - 14 =
    // 36 across and 30 - 13 = 17 down, which gives offsets 0, 18, 36 and 0, 8, 17.
    int Alignment, Position;
    const char* Call;
  } cases[] = {{0, 0, "TextOut 0,0"},   {1, 3, "TextOut 18,0"},  {2, 6, "TextOut 36,0"},
               {3, 1, "TextOut 0,8"},   {4, 4, "TextOut 18,8"},  {5, 7, "TextOut 36,8"},
               {6, 2, "TextOut 0,17"},  {7, 5, "TextOut 18,17"}, {8, 8, "TextOut 36,17"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TZvKvorStyle::ButtonTextPosition(c.Alignment), c.Position);
    Load(c.Alignment);
    TZvRecordingCanvas canvas(60, 40);
    TRect r = Rect(0, 0, 50, 30);
    // tfCenter is passed for each alignment, yet the text lands where the text object says, so the
    // object's alignment outweighs the flag.
    EXPECT_TRUE(Style.DrawText(&canvas, {teButton, 1, 1}, u"OK", r, tfCenter | tfWordBreak, {}));
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].rfind(c.Call, 0), 0u) << c.Alignment << ": " << canvas.Calls[0];
  }
  // Right-to-left reading moves the left column to the right one.
  Load(3);
  TZvRecordingCanvas canvas(60, 40);
  TRect r = Rect(0, 0, 50, 30);
  Style.DrawText(&canvas, {teButton, 1, 1}, u"OK", r, tfCenter | tfWordBreak | tfRtlReading, {});
  // Alignment 3 alone starts at 0,8. Only the column is mirrored, so y stays 8.
  EXPECT_EQ(canvas.Calls.at(0).rfind("TextOut 36,8", 0), 0u);
}

TEST_F(KvorStyle, WithoutALoadedSourceTheSourceTextsAnswerFalse) {
  TZvRecordingCanvas c(100, 40);
  TRect r = Rect(10, 10, 60, 40);
  EXPECT_FALSE(Style.DrawText(&c, {teButton, 1, 1}, u"OK", r, tfCenter | tfWordBreak, {}));
  EXPECT_FALSE(Style.DrawText(&c, {teWindow, 1, 1}, u"Caption", r, tfLeft, {}));
  EXPECT_FALSE(Style.DrawText(&c, {teMenu, 0, 28}, u"Item", r, tfLeft, {}));
  EXPECT_TRUE(c.Calls.empty());
  // Loaded: the menu item is drawn but answers false; at the corner it is not drawn.
  Load();
  EXPECT_FALSE(Style.DrawText(&c, {teMenu, 0, 28}, u"Item", r, tfLeft, {}));
  // The menu item answers false with and without a source, so only the recorded call shows that it
  // was drawn.
  EXPECT_EQ(c.Calls.size(), 1u);
  TRect corner = Rect(0, 0, 60, 40);
  EXPECT_FALSE(Style.DrawText(&c, {teMenu, 0, 29}, u"Item", corner, tfLeft, {}));
  EXPECT_EQ(c.Calls.size(), 1u);
  EXPECT_TRUE(Style.DrawText(&c, {teWindow, 1, 1}, u"Caption", r, tfLeft, {}));
  EXPECT_EQ(c.Calls.size(), 2u);
}

TEST_F(KvorStyle, ToolBarAccelTextsTakeTheColourForWhatLiesUnder) {
  Load();
  struct {
    TColor Under;
    const char* Colour;
  } cases[] = {{RGB(20, 20, 20), "#EEEEEE"}, {RGB(230, 230, 230), "#111111"}};
  for (const auto& c : cases) {
    // The third argument is the colour already on the canvas. Over the dark 20,20,20 the text
    // takes ToolItemTextNormal, and over the light 230,230,230 ToolItemTextSelected.
    TZvRecordingCanvas canvas(40, 20, c.Under);
    TRect r = Rect(0, 0, 40, 20);
    EXPECT_TRUE(Style.DrawText(&canvas, {teToolBar, 0, 2}, u"&File", r, tfLeft, {}));
    ASSERT_EQ(canvas.Calls.size(), 3u);
    // The middle call of the three draws the text, and the ampersand is passed on with it.
    EXPECT_EQ(canvas.Calls[1].rfind("DrawText '&File'", 0), 0u) << canvas.Calls[1];
    EXPECT_NE(canvas.Calls[1].find(c.Colour), std::string::npos) << canvas.Calls[1];
  }
}

TEST(StyleFile, ShippedFileAndBadFiles) {
  TZvKvorStyle style;
  style.LoadFromFile(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/KVOR_Brix.vsf");
  EXPECT_EQ(style.Name(), u"KVOR_Brix");
  EXPECT_NE(style.GetSource()->FindTextObject(u"button"), nullptr);
  EXPECT_EQ(style.GetStyleFontColor(sfHeaderSectionTextNormal), 0x3C3C3C);
  struct {
    const char16_t* Text;
    const char* Message;
  } bad[] = {
      // What the user reads under "Při načítání stylu … došlo k chybě.": in Czech.
      {u"[Elements]\nComboBox.1=#FFFFFF\n", "Neplatný soubor stylu (řádek 2): očekává se Prvek.Část.Stav: ComboBox.1"},
      {u"[Style]\nName=X\n[Colors]\nBorder=#FFF\n",
       "Neplatný soubor stylu (řádek 4): barva má být ve tvaru #RRGGBB: #FFF"},
      {u"[Style]\nName=X\n[Wrong]\n", "Neplatný soubor stylu (řádek 3): neznámá sekce Wrong"},
      {u"; nothing\n", "Neplatný soubor stylu (řádek 2): styl nemá jméno ([Style] Name=)"},
  };
  for (const auto& b : bad) {
    try {
      style.GetSource()->LoadFromText(b.Text);
      // Reached only when the load did not raise. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << b.Message;
    } catch (const EZvStyleFileError& e) {
      EXPECT_EQ(S8(e.Message()), b.Message);
    }
    // The same source is used for each text, starting with the shipped style still loaded, so a
    // failed load must also drop the objects that were there before.
    EXPECT_EQ(style.GetSource()->ObjectCount(), 0);
  }
}

}  // namespace
