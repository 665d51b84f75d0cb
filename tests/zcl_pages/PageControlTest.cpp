// The component layer's page control and its styled tab painter.
#include <algorithm>
#include <cstdio>

#include "PagesFixture.h"
#include "WinApi.h"
#include "iZCLMessages.h"

namespace {

// A colour as the recording canvas writes it.
std::string Hex(TColor AColor) {
  // ColorToRGB resolves system colours, and the mask drops the top byte, leaving six digits in
  // TColor's own byte order: 0x123456 becomes "123456". That is the text the tests look for in the
  // canvas log.
  return U8(IntToHex(static_cast<uint32_t>(ColorToRGB(AColor)) & 0xFFFFFF, 6));
}

// Counts RefreshTabs.
class TCountingPages : public TZCLPageControl {
 public:
  using TZCLPageControl::TZCLPageControl;
  // Counts the calls made through the virtual method. A test sets it back to zero once its pages
  // are built, so that set-up calls are not mixed with those under test.
  int Refreshes = 0;
  // Counts first and then forwards, so the control still refreshes as usual and the tests see its
  // normal behaviour.
  void RefreshTabs() override {
    ++Refreshes;
    TZCLPageControl::RefreshTabs();
  }
};

// Shared ground for the page control tests. The first of the three sheets has a hidden tab, so tab
// numbers and page indexes differ by one: tab 0 is page 1 (b) and tab 1 is page 2 (c).
// Expectations that take a tab number depend on this shift.
class ZclPageControlTest : public PagesTest {
 protected:
  // Pages A (tab hidden), B, C; B active.
  template <class TPages = TZCLPageControl>
  TPages* ThreePages(TWinControl* AParent = nullptr) {
    // The size of 400 by 250 is part of the expected rectangles further down, such as the band
    // 0,0,400,45 and the bottom band starting at 250 - 45 = 205.
    auto* pc = Place<TPages>(10, 10, 400, 250, AParent);
    pc->SetName(u"pcMain");
    // Each call overwrites a, b and c, so they refer to the sheets of the control built last.
    a = Sheet<TZCLTabSheet>(pc, u"tsA");
    b = Sheet<TZCLTabSheet>(pc, u"tsB");
    c = Sheet<TZCLTabSheet>(pc, u"tsC");
    a->SetTabVisible(false);
    pc->SetActivePage(b);
    return pc;
  }
  // Keeps the recorded calls that begin with APrefix, in painting order. The order matters to
  // callers that take the last entry as the one drawn last. Searching backwards from position 0
  // can match only at the very start, so a prefix occurring later in an entry does not count.
  std::vector<std::string> Lines(const std::vector<std::string>& ACalls, const std::string& APrefix) {
    std::vector<std::string> r;
    for (const auto& s : ACalls)
      if (s.rfind(APrefix, 0) == 0) r.push_back(s);
    return r;
  }
  // The form owns the sheets, so they live until TearDown deletes it. They stay null until
  // ThreePages has run.
  TZCLTabSheet *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ZclPageControlTest, TabsCountOnlyShownSheetsAndStopAtTheLastOne) {
  auto* pc = ThreePages();
  struct {
    // With one of three tabs hidden, the valid tab numbers are 0 and 1. Tab 2 would be a valid
    // page index but is already past the last shown tab, so it gives -1, as does a negative
    // number.
    int Tab, Page;
  } cases[] = {{0, 1}, {1, 2}, {2, -1}, {5, -1}, {-1, -1}};
  for (auto k : cases) EXPECT_EQ(pc->TabIndexToPageIndex(k.Tab), k.Page) << k.Tab;
  // A tab number past the shown tabs selects no page (and raises nothing).
  EXPECT_NO_THROW(pc->SetTabIndex(2));
  EXPECT_EQ(pc->ActivePage(), b);
  // Tab 1 is the second shown tab, hence page 2, which is c.
  pc->SetTabIndex(1);
  EXPECT_EQ(pc->ActivePage(), c);
}

TEST_F(ZclPageControlTest, ActivationByRequestAsksOnChangingOnce) {
  auto* pc = ThreePages();
  bool allow = true;
  // The handler answers with the current value of allow, captured by reference, so the test can
  // switch between refusing and accepting without setting a new handler.
  pc->OnChanging = [&](TObject*, bool& AAllow) {
    log.push_back("changing");
    AAllow = allow;
  };
  pc->OnChange = [&](TObject*) { log.push_back("change"); };
  // Asking for the page that is already active succeeds without raising either event.
  EXPECT_TRUE(pc->ZvSetActivePage(b));
  EXPECT_TRUE(log.empty());
  allow = false;
  // A refusal returns false and keeps b active. It leaves one "changing" in the log and no
  // "change".
  EXPECT_FALSE(pc->ZvSetActivePage(c));
  EXPECT_EQ(pc->ActivePage(), b);
  allow = true;
  // The same request through the interface, which takes a more general sheet type and has to cast
  // it.
  IZCLPageControl* intf = pc;
  EXPECT_TRUE(intf->ZvSetActivePage(c));
  EXPECT_EQ(pc->ActivePage(), c);
  // The first "changing" comes from the refused request, the second with its "change" from the
  // accepted one. A control that asked twice for one request would add another entry here.
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "changing", "change"}));
  // Through the interface a sheet of another kind is an invalid cast.
  auto* foreign = new TZvclTabSheet(form);
  // The foreign sheet does belong to this control, so the exception below comes from its class and
  // not from a missing parent.
  foreign->SetPageControl(pc);
  EXPECT_THROW(intf->ZvSetActivePage(foreign), EInvalidCast);
}

TEST_F(ZclPageControlTest, TheActivePageIndexRefreshesOnlyWhenItChanges) {
  auto* pc = ThreePages<TCountingPages>();
  // Adding the sheets and activating b may already have refreshed the tabs, so counting starts
  // here.
  pc->Refreshes = 0;
  // Page 1 is b, already active, so nothing changes and no refresh is due.
  pc->SetActivePageIndex(1);
  EXPECT_EQ(pc->Refreshes, 0);
  // With three pages, index 7 is out of range. It clears the active page instead of raising, and
  // counts as a change.
  pc->SetActivePageIndex(7);
  EXPECT_EQ(pc->ActivePage(), nullptr);
  EXPECT_EQ(pc->Refreshes, 1);
  // Going from no page to c is a change again, which makes two refreshes in all.
  pc->SetActivePageIndex(2);
  EXPECT_EQ(pc->ActivePage(), c);
  EXPECT_EQ(pc->Refreshes, 2);
}

TEST_F(ZclPageControlTest, ShownSheetsGetMarginsUnlessNestedOrTabHidden) {
  auto* outer = ThreePages();
  EXPECT_FALSE(outer->IsNested());
  EXPECT_TRUE(outer->Uppermost());
  EXPECT_TRUE(b->AlignWithMargins());
  // The sheet keeps 6 pixels free on three sides. The top is 0 because the tabs are there.
  TMargins m = b->Margins();
  EXPECT_EQ(std::vector<int>({m.Left, m.Top, m.Right, m.Bottom}), std::vector<int>({6, 0, 6, 6}));
  EXPECT_EQ(outer->GetBackgroundColor(), Named(u"acl_UnfocusedControlHighlightLight"));
  // Bottom tabs keep the bottom edge free.
  outer->SetTabPosition(tpBottom);
  // c is activated after the tabs have moved, so its margins are those for bottom tabs.
  outer->SetActivePage(c);
  m = c->Margins();
  EXPECT_EQ(std::vector<int>({m.Left, m.Top, m.Right, m.Bottom}), std::vector<int>({6, 6, 6, 0}));
  // A page control on a sheet is nested: no margins, the blank colour.
  auto* inner = Place<TZCLPageControl>(0, 0, 200, 120, c);
  auto* x = Sheet<TZCLTabSheet>(inner, u"tsX");
  auto* y = Sheet<TZCLTabSheet>(inner, u"tsY");
  // Going through y first makes the activation of x a real change of page, whichever sheet was
  // active after the two were added.
  inner->SetActivePage(y);
  inner->SetActivePage(x);
  EXPECT_TRUE(inner->IsNested());
  // The outer control was Uppermost at the start of the test and no longer is once another page
  // control sits on its active sheet.
  EXPECT_FALSE(outer->Uppermost());
  EXPECT_FALSE(x->AlignWithMargins());
  EXPECT_EQ(inner->GetBackgroundColor(), Named(u"acl_BlankColor"));
  EXPECT_EQ(x->GetBackgroundColor(), Named(u"acl_BlankColor"));
  // A shown sheet whose tab is hidden gets none either.
  outer->SetActivePage(a);
  EXPECT_FALSE(a->AlignWithMargins());
  // A special colour takes precedence over the named colours that GetBackgroundColor returned
  // above.
  outer->SetTabSpecialColor(0x123456);
  EXPECT_EQ(outer->GetBackgroundColor(), TColor(0x123456));
}

TEST_F(ZclPageControlTest, TheStyledMetricsHoldOnlyUnderACustomStyle) {
  auto* pc = ThreePages();
  // The height set here is the one used under the system style. Under the custom style the fixed
  // 45 replaces it, although the property still holds 28.
  pc->SetTabHeight(28);
  SwitchMode("system");
  EXPECT_EQ(pc->DetermineTabHeight(), 28);
  EXPECT_EQ(pc->DetermineTabPadding(), 30);
  SwitchMode("custom");
  EXPECT_EQ(pc->DetermineTabHeight(), 45);
  // The styled padding is a separate property, read while the custom style is on. The 30 seen
  // above is the padding under the system style.
  pc->SetStyledTabPadding(12);
  EXPECT_EQ(pc->DetermineTabPadding(), 12);
  EXPECT_EQ(pc->TabBandRect(), Rect(0, 0, 400, 45));
}

// A tab is as wide as its caption where it is drawn plus the padding:
// under the custom look captions are drawn at the styled point size, not
// at the control's own.
TEST_F(ZclPageControlTest, EachTabIsItsDrawnCaptionPlusThePadding) {
  struct {
    // CaptionSize is the point size at which the caption is measured. A Padding of 0 is no
    // expected width but means that the control is asked for its own padding.
    const char* Mode;
    int CaptionSize, Padding;
  } cases[] = {{"system", 8, 12}, {"custom", 10, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    SwitchMode(c.Mode);
    auto* pc = Place<TZCLPageControl>(10, 10, 400, 200);
    TFont small = pc->Font();
    // Both modes give the control an 8 point font. In the custom row the expected width is still
    // measured at 10 points, so a control measuring with its own font would fail there.
    small.SetSize(8, Screen()->PixelsPerInch());
    pc->SetFont(small);
    // The form owns the sheets of both rounds and component names must be unique within an owner,
    // so the mode goes into the name: "system0", "system1", then "custom0", "custom1". PageCount
    // is read before the new sheet is attached.
    for (const char16_t* n : {u"Existující omezení", u"Vlastní definice"}) Sheet<TZCLTabSheet>(pc, U16(c.Mode) + IntToStr(pc->PageCount()), n);
    pc->SetActivePageIndex(0);
    ZvPump();
    TFont drawn = pc->Font();
    drawn.SetSize(c.CaptionSize, Screen()->PixelsPerInch());
    const int padding = c.Padding ? c.Padding : pc->DetermineTabPadding();
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(pc->TabRect(i).Width(), ZvTextMetrics().TextWidth(drawn, pc->Pages(i)->Caption()) + padding) << "tab " << i;
    // The control stays alive on the form, so it is hidden before the next round places another at
    // the same spot.
    pc->SetVisible(false);
  }
}

TEST_F(ZclPageControlTest, TheWheelScrollsOnlyAnOverflowingSingleRow) {
  auto* pc = Place<TZCLPageControl>(10, 10, 300, 200);
  // Twelve tabs do not fit into 300 pixels, which gives the row something to scroll.
  for (int i = 0; i < 12; ++i) Sheet<TZCLTabSheet>(pc, u"ts" + IntToStr(i), u"Stránka " + IntToStr(i));
  pc->SetActivePageIndex(0);
  ZvPump();
  const TPoint band = pc->ClientToScreen(TPoint{100, 10});
  // The left edge of the first tab serves as the measure of scrolling: it moves left as the row
  // advances.
  const int before = pc->TabRect(0).Left;
  pc->SetFocus();
  // The cursor is moved as well as passing its position with the wheel message, so both agree on
  // where the mouse is.
  ZvSetCursorPos(band);
  ZvSimulateMouseWheel(-1, band.X, band.Y);
  EXPECT_LT(pc->TabRect(0).Left, before);
  // Below the band nothing scrolls back.
  const int scrolled = pc->TabRect(0).Left;
  // A height of 150 lies within the 200 pixel control but under its tabs. The wheel turns the
  // other way here, so a control that took it would move the first tab back to the right.
  const TPoint below = pc->ClientToScreen(TPoint{100, 150});
  ZvSetCursorPos(below);
  ZvSimulateMouseWheel(1, below.X, below.Y);
  EXPECT_EQ(pc->TabRect(0).Left, scrolled);
  // A multi-line strip never scrolls.
  pc->SetMultiLine(true);
  ZvPump();
  // Measured anew after the pump, because changing to several rows may itself move the first tab.
  const int multi = pc->TabRect(0).Left;
  ZvSetCursorPos(band);
  ZvSimulateMouseWheel(-1, band.X, band.Y);
  EXPECT_EQ(pc->TabRect(0).Left, multi);
  // A fitting row does nothing.
  auto* small = Place<TZCLPageControl>(10, 220, 300, 100);
  // Two short tabs fit into 300 pixels, so there is no hidden part to scroll to.
  Sheet<TZCLTabSheet>(small, u"tsOne");
  Sheet<TZCLTabSheet>(small, u"tsTwo");
  small->SetActivePageIndex(0);
  small->SetFocus();
  const TPoint sb = small->ClientToScreen(TPoint{20, 5});
  const int fit = small->TabRect(0).Left;
  ZvSetCursorPos(sb);
  ZvSimulateMouseWheel(-1, sb.X, sb.Y);
  EXPECT_EQ(small->TabRect(0).Left, fit);
}

TEST_F(ZclPageControlTest, TheMarkerIsTheCaptionWidenedAndCentred) {
  struct {
    int Start, Length, Caption, Pct, MS, ML;
  } cases[] = {
      {10, 202, 100, 20, 51, 120},  // 20 per cent wider, centred: R.Left + 41
      {0, 200, 300, 20, 0, 200},    // never wider than the tab
      {5, 100, 50, 0, 30, 50},      // no overlap
  };
  for (auto k : cases) {
    // The caption's width grows by Pct per cent, is cut to the tab's length and is then centred.
    // In the second row 300 grows to 360 and is cut to 200, so the marker starts where the tab
    // does. In the third 50 stays 50, (100 - 50) / 2 = 25 is left on each side, and 5 + 25 gives
    // 30.
    TZCLTabMarker m = ZCLTabMarker(k.Start, k.Length, k.Caption, k.Pct);
    EXPECT_EQ(m.Start, k.MS) << k.Caption;
    EXPECT_EQ(m.Length, k.ML) << k.Caption;
  }
}

TEST_F(ZclPageControlTest, TheSelectedTabIsDrawnLastWithItsMarkerAndFocusFrame) {
  SwitchMode("custom");
  auto* pc = ThreePages();
  ZvPump();
  auto* hook = dynamic_cast<TZCLPageControlStyleHook*>(TStyleEngine::FindHook(pc));
  // The hook supplies the tab rectangles below, so the test stops here if the control has none of
  // this class.
  ASSERT_NE(hook, nullptr);
  const TRect r = hook->TabRect(0);  // B, the selected tab
  const int bottom = r.Bottom;
  const std::string marker = Hex(Named(u"acl_PageControlMarker"));
  std::vector<std::string> calls = Calls(pc);
  std::vector<std::string> lines = Lines(calls, "LineTo");
  // The marker is the only thing drawn with LineTo: three lines, one pixel apart, 10 to 12 pixels
  // above the tab's bottom edge.
  ASSERT_EQ(lines.size(), 3u);
  for (int u = 10; u <= 12; ++u) {
    const std::string y = std::to_string(bottom - u);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& s) {
                             // The comma and the dash enclose the number, so a y of 33 is not
                             // found inside 133 or 330. The colour has to be in the same entry.
                             return s.find("," + y + "-") != std::string::npos && s.find(marker) != std::string::npos;
                           }),
              lines.end())
        << y;
  }
  // The focus frame only while the control has the focus.
  EXPECT_TRUE(Lines(calls, "RoundRect").empty());
  // Calls paints the control afresh each time, so the log has to be taken again after the focus
  // has moved.
  pc->SetFocus();
  calls = Calls(pc);
  ASSERT_EQ(Lines(calls, "RoundRect").size(), 1u);
  // The selected tab's caption comes after the other one's, centred in
  // the band from 33 pixels above the tab's bottom edge.
  std::vector<std::string> texts = Lines(calls, "Text ");
  // back() below needs at least one entry.
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("'tsB'"), std::string::npos);
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(texts.back().c_str(), "Text %d,%d", &x, &y), 2);
  TFont font;
  font.SetSize(10, 96);
  const int h = ZvFixedTextHeight(font), top = bottom - 33;
  // Compares the space above the text with the space below it. They may differ by one because an
  // odd remainder cannot be halved: a text 16 high in the 33 pixel band leaves 17, split into 8
  // and 9.
  EXPECT_LE(std::abs((y - top) - (bottom - (y + h))), 1) << texts.back();
  // The other tab's caption in the normal tab colour.
  const std::string normal = Hex(Named(u"acl_TabControlFontColorNormal"));
  EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                         [&](const std::string& s) {
                           // Caption and colour must stand in the same entry; the colour alone
                           // could belong to another text.
                           return s.find("'tsC'") != std::string::npos && s.find(normal) != std::string::npos;
                         }),
            texts.end());
}

TEST_F(ZclPageControlTest, AHotTabTakesTheFocusedElementAndScrolledTabsAreSkipped) {
  SwitchMode("custom");
  auto* pc = ThreePages();
  ZvPump();
  auto* hook = dynamic_cast<TZCLPageControlStyleHook*>(TStyleEngine::FindHook(pc));
  ASSERT_NE(hook, nullptr);
  const TRect rc = hook->TabRect(1);
  // Mouse moves are simulated in screen coordinates, so the point 5 pixels inside tab 1 (sheet c)
  // is converted first.
  const TPoint at = pc->ClientToScreen(TPoint{rc.Left + 5, rc.Top + 5});
  ZvSimulateMouseMove(at.X, at.Y);
  EXPECT_EQ(hook->HotTabIndex(), 1);
  std::vector<std::string> texts = Lines(Calls(pc), "Text ");
  const std::string normal = Hex(Named(u"acl_TabControlFontColorNormal"));
  for (const auto& s : texts) {
    // Only the hot tab's caption is held to this, since other captions may still use the normal
    // colour.
    if (s.find("'tsC'") != std::string::npos) { EXPECT_EQ(s.find(normal), std::string::npos) << s; }
  }
  // A tab scrolled out to the left is not drawn.
  auto* many = Place<TZCLPageControl>(10, 270, 200, 80);
  for (int i = 0; i < 10; ++i) Sheet<TZCLTabSheet>(many, u"tsM" + IntToStr(i));
  // Page 5 is active, so tab 0 is an ordinary tab, and the selected tab, which is drawn
  // separately, does not come into it.
  many->SetActivePageIndex(5);
  ZvPump();
  many->ScrollTabs(3);
  texts = Lines(Calls(many), "Text ");
  for (const auto& s : texts) EXPECT_EQ(s.find("'tsM0'"), std::string::npos) << s;
}

TEST_F(ZclPageControlTest, ANestedControlPaintsItsBandTheTopLevelOneTheBlankStrip) {
  SwitchMode("custom");
  auto* outer = ThreePages();
  auto* inner = Place<TZCLPageControl>(0, 0, 300, 150, c);
  Sheet<TZCLTabSheet>(inner, u"tsX");
  inner->SetActivePageIndex(0);
  // The inner control sits on c, which is not active after ThreePages. Activating c brings both
  // controls on show before they are painted.
  outer->SetActivePage(c);
  ZvPump();
  const std::string F = Hex(Named(u"acl_BlankColor")),
                    B = Hex(Named(u"acl_UnfocusedControlHighlightLight"));
  auto fills = [&](TWinControl* AControl) { return Lines(Calls(AControl), "FillRect"); };
  std::vector<std::string> nested = fills(inner);
  // The nested control fills its band across its full width of 300 and the styled height of 45.
  EXPECT_NE(std::find(nested.begin(), nested.end(), "FillRect 0,0,300,45 #" + B), nested.end());
  EXPECT_NE(std::find_if(nested.begin(), nested.end(), [&](const std::string& s) { return s.find(F) != std::string::npos; }),
            nested.end());
  std::vector<std::string> top = fills(outer);
  // The 6-pixel strip under the band, inset by 4 and the sheet's margin.
  EXPECT_NE(std::find(top.begin(), top.end(), "FillRect 10,45,390,51 #" + F), top.end());
}

}  // namespace

namespace {

TEST_F(ZclPageControlTest, TabElementsNameTheirPartAndStateInEveryMode) {
  struct {
    TThemedTab Detail;
    // The state number follows the look and not the part: 2 for hot, 3 for selected and 5 for
    // focused, on a plain item as on its edge variants. The pane and the body have no states and
    // give 0.
    int Part, State;
  } cases[] = {{ttTabItemHot, 1, 2},          {ttTabItemSelected, 1, 3},        {ttTabItemFocused, 1, 5},
               {ttTabItemLeftEdgeHot, 2, 2},  {ttTabItemRightEdgeSelected, 3, 3}, {ttTabItemBothEdgeFocused, 4, 5},
               {ttPane, 9, 0},                {ttBody, 10, 0}};
  for (auto k : cases) {
    const TThemedElementDetails d = ZvElementDetails(k.Detail);
    EXPECT_EQ(d.Element, teTab);
    EXPECT_EQ(d.Part, k.Part) << k.Detail;
    EXPECT_EQ(d.State, k.State) << k.Detail;
  }
  for (const std::string mode : {"system", "custom"}) {
    SwitchMode(mode);
    TZvCanvas canvas(20, 20, clBlack);
    for (auto k : cases) {
      // All elements are drawn on the same canvas. Without blackening the pixel again, a colour
      // left by an earlier element would let one that draws nothing pass.
      canvas.SetPixel(5, 5, clBlack);
      EXPECT_TRUE(StyleServices()->DrawElement(&canvas, ZvElementDetails(k.Detail), Rect(0, 0, 20, 20)));
      EXPECT_NE(canvas.GetPixel(5, 5), TColor(clBlack)) << mode << " " << k.Detail;
    }
  }
}

}  // namespace

namespace {

TEST_F(ZclPageControlTest, OverlapStripsStayOffTheTabBand) {
  auto* pc = ThreePages();
  SwitchMode("custom");
  const int tabs = pc->GetTabHeight();
  ASSERT_EQ(tabs, 45);
  // The control is 400 by 250 and the band 45 deep, so a strip may begin at 45 or end at 205
  // (bottom) or 355 (right). In the third row the strip would reach down to 240 and is cut to 205.
  // In the last two rows R lies partly or wholly within the band's reach, so the strip's left edge
  // ends up past its right one, 45 to 20 and 380 to 355. The rectangle is returned like that,
  // without being put in order.
  struct {
    TTabPosition Position;
    TRect R;
    TZCLOverlappingDirection Side;
    TRect Strip;
  } cases[] = {
      {tpTop, Rect(10, 0, 50, 80), odLeft, Rect(0, 45, 10, 80)},
      {tpTop, Rect(10, 50, 50, 80), odTop, Rect(10, 45, 50, 50)},
      {tpBottom, Rect(10, 100, 50, 240), odRight, Rect(50, 100, 400, 205)},
      {tpLeft, Rect(20, 10, 60, 80), odLeft, Rect(45, 10, 20, 80)},
      {tpRight, Rect(300, 10, 380, 80), odRight, Rect(380, 10, 355, 80)},
  };
  for (auto k : cases) {
    pc->SetTabPosition(k.Position);
    EXPECT_EQ(pc->GetOverlapRect(k.R, k.Side), k.Strip) << k.Position;
  }
  // The sheet's strip keeps no band rule.
  EXPECT_EQ(b->GetOverlapRect(Rect(10, 0, 50, 80), odLeft), Rect(0, 0, 10, 80));
  // The band's screen rectangle: the client cut to the band on the tab side.
  pc->SetTabPosition(tpTop);
  // The client origin in screen coordinates is taken after the tabs are back on top, so the band
  // starts exactly there.
  const TPoint origin = pc->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(pc->ScreenTabBandRect(), Rect(origin.X, origin.Y, origin.X + pc->ClientRect().Width(), origin.Y + 45));
}

}  // namespace
