// The splitter: its defaults and stored sizes, the colours of its kinds,
// the centre line that thickens under the mouse, and the pictures.
#include "DialogControlsFixture.h"
#include "uZvSplitter.h"

namespace {

// Each test starts with a form from the base fixture and six style colours that all differ, so a
// pixel read back tells which style name painted it. Place builds the panel and splitter, Across
// paints the form and reads the splitter's cross-section, and styles keeps a record of the names
// asked for.
class Splitters : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    uZvSplitterInitialization();
    styles = UseStyles({{u"acl_SplitterBackColor", 0x101010},
                        {u"acl_SplitterLineColor", 0x202020},
                        {u"acl_SplitterLineColorOver", 0x303030},
                        {u"acl_SplitterPaperBackColor", 0x404040},
                        {u"acl_SplitterPaperLineColor", 0x505050},
                        {u"acl_SplitterPaperLineColorOver", 0x606060}});
  }
  void TearDown() override {
    DialogControlsTest::TearDown();
    uZvSplitterFinalization();
  }
  // A 5-wide splitter right of a 40-wide panel aligned left (or a 5-high
  // one under a panel aligned top).
  TZvSplitter* Place(TAlign AAlign, TZCLSplitterColor AKind) {
    // The client area holds the 40-pixel panel, the 5-pixel splitter and the sample point 10
    // pixels along it, in both directions.
    form->SetClientSize(120, 80);
    auto* p = new TPanel(form.get());
    p->SetParent(form.get());
    p->SetBounds(0, 0, 40, 40);
    p->SetAlign(AAlign);
    auto* s = new TZvSplitter(form.get());
    s->SetAlign(AAlign);
    s->SetSplitterColor(AKind);
    s->SetParent(form.get());
    // Controls with the same side alignment are laid out in the order of their positions, so the
    // splitter is moved to the panel's far edge to land after it and not before it.
    if (AAlign == alLeft) s->SetLeft(40);
    else s->SetTop(40);
    return s;
  }
  // The colours across the splitter (x for a vertical one, y for a horizontal one).
  std::vector<TColor> Across(TZvSplitter* S) {
    // The whole form is painted, so the canvas uses the form's client coordinates. Left and Top of
    // the splitter fit these because it is a direct child of the form.
    TZvCanvas c(form->ClientWidth(), form->ClientHeight());
    ZvPaintControl(form.get(), c);
    std::vector<TColor> r;
    // Only alLeft counts as vertical here; any other alignment is sampled downwards.
    bool vertical = S->Align() == alLeft;
    int n = vertical ? S->Width() : S->Height();
    // With the splitter at 40 and 5 wide, a vertical one yields the pixels (40,10) to (44,10).
    for (int i = 0; i < n; ++i)
      r.push_back(vertical ? c.GetPixel(S->Left() + i, S->Top() + 10) : c.GetPixel(S->Left() + 10, S->Top() + i));
    return r;
  }
  IRef<TEditTestStyles> styles;
};

TEST_F(Splitters, DefaultsAndStoredSizes) {
  auto* s = new TZvSplitter(form.get());
  EXPECT_FALSE(s->AutoSnap());
  EXPECT_EQ(s->MinSize(), 30);
  EXPECT_EQ(s->Width(), 5);
  EXPECT_EQ(s->Height(), 5);
  EXPECT_EQ(s->SplitterColor(), scPaper);
  EXPECT_EQ(s->Color(), clBtnFace);
  EXPECT_FALSE(s->ParentColor());
  // The plain TZCLCustSplitter stays 3 high, so the height of 5 above is a default of TZvSplitter.
  TZCLCustSplitter plain(nullptr);
  EXPECT_EQ(plain.Height(), 3);
  // IsStored tells whether the property would be written with the form. At the default of 5 it is
  // not; after a width of 7 Width is stored while Height, judged by itself, still is not.
  auto stored = [s](const char16_t* AName) { return ZvClassInfoOf(s)->FindProp(AName)->IsStored(s); };
  EXPECT_FALSE(stored(u"Width"));
  EXPECT_FALSE(stored(u"Height"));
  s->SetWidth(7);
  EXPECT_TRUE(stored(u"Width"));
  EXPECT_FALSE(stored(u"Height"));
}

TEST_F(Splitters, TheKindsPaintTheirColours) {
  const TColor b = 0x101010, l = 0x202020, lo = 0x303030, pb = 0x404040, pl = 0x505050, plo = 0x606060;
  // scPaper has the same colour for both line states, so there the mouse shows only in the line's
  // thickness. scInvisible shares the paper colours but rests on the paler key.
  struct Case {
    TZCLSplitterColor Kind;
    TColor Back, Line, LineOver;
  } cases[] = {{scDivider, b, l, lo}, {scPaper, pb, plo, plo}, {scInvisible, pb, pl, plo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    // A fresh form for each kind keeps the panel and splitter of the round before out of the
    // alignment.
    form = ZclMakeForm(120, 80);
    auto* s = Place(alLeft, c.Kind);
    EXPECT_EQ(Across(s), (std::vector<TColor>{c.Back, c.Back, c.Line, c.Back, c.Back}));
    // The message stands in for a real mouse. The line grows from the middle pixel (index 2) to
    // indexes 1 to 3.
    s->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(s->MouseOn());
    EXPECT_EQ(Across(s), (std::vector<TColor>{c.Back, c.LineOver, c.LineOver, c.LineOver, c.Back}));
    // A splitter that cannot resize keeps its thin line under the mouse, yet still takes the
    // colour for the mouse.
    s->SetResizeStyle(rsNone);
    EXPECT_EQ(Across(s), (std::vector<TColor>{c.Back, c.Back, c.LineOver, c.Back, c.Back}));
    s->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(s->MouseOn());
  }
  // A colour splitter paints only its Color and asks the style nothing.
  form = ZclMakeForm(120, 80);
  auto* s = Place(alTop, scColor);
  s->SetColor(0x00AA55);
  // Emptied after the splitter is built, so the check at the end covers just the two paintings and
  // the mouse message between them.
  styles->Asked.clear();
  EXPECT_EQ(Across(s), std::vector<TColor>(5, 0x00AA55));
  s->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(Across(s), std::vector<TColor>(5, 0x00AA55));
  EXPECT_TRUE(styles->Asked.empty());
}

TEST_F(Splitters, AHorizontalLineAndOnPaint) {
  auto* s = Place(alTop, scDivider);
  int paints = 0;
  s->OnPaint = [&](TObject*) { ++paints; };
  EXPECT_EQ(Across(s), (std::vector<TColor>{0x101010, 0x101010, 0x202020, 0x101010, 0x101010}));
  // A lower bound, since the test does not fix how often one painting of the form calls the
  // handler.
  EXPECT_GE(paints, 1);
}

TEST_F(Splitters, WithoutTheStyleManagerTheColourServes) {
  // The style manager goes away before the splitter exists, so neither its construction nor its
  // painting can get a style colour. All five pixels then show Color, although the kind is
  // scDivider.
  TEditTestStyles::Unregister();
  StylesRegistered = false;
  auto* s = Place(alLeft, scDivider);
  s->SetColor(0x334455);
  EXPECT_EQ(Across(s), std::vector<TColor>(5, 0x334455));
}

TEST_F(Splitters, ThePictureOfTheFourKindsAndOneUnderTheMouse) {
  // The shipped colours of the framework's list.
  styles->Colors = {{u"acl_SplitterBackColor", 0xE2DCD8},      {u"acl_SplitterLineColor", 0xAEA39A},
                    {u"acl_SplitterLineColorOver", 0xB36F2F},  {u"acl_SplitterPaperBackColor", 0xF3F3F3},
                    {u"acl_SplitterPaperLineColor", 0xE0E0E0}, {u"acl_SplitterPaperLineColorOver", 0xB36F2F}};
  form->SetClientSize(200, 60);
  form->SetColor(clWhite);
  TZCLSplitterColor kinds[] = {scDivider, scPaper, scColor, scInvisible, scDivider};
  for (int i = 0; i < 5; ++i) {
    auto* s = new TZvSplitter(form.get());
    // Without alignment the bounds set below stay as given.
    s->SetAlign(alNone);
    s->SetSplitterColor(kinds[i]);
    s->SetColor(0x6080A0);
    s->SetParent(form.get());
    // The splitters start at x = 10, 50, 90, 130 and 170, each 9 wide, so the last one ends at 179
    // inside the 200-pixel form.
    s->SetBounds(10 + i * 40, 5, 9, 50);
    // The fifth repeats the first kind, so the picture shows scDivider both at rest and under the
    // mouse.
    if (i == 4) s->Perform(CM_MOUSEENTER, 0, 0);
  }
  ZvExpectPicture(form.get(), "splitters");
}

}  // namespace

namespace {

// The shipped colour list holds every name these controls ask for.
TEST_F(DialogControlsTest, TheShippedListNamesTheControlsColours) {
  // An unknown name has to throw, or the checks for no exception below would prove nothing.
  EXPECT_ANY_THROW(Named(u"acl_NoSuchColourAnywhere"));
  for (const char16_t* name :
       {u"acl_SplitterBackColor", u"acl_SplitterLineColor", u"acl_SplitterLineColorOver", u"acl_SplitterPaperBackColor",
        u"acl_SplitterPaperLineColor", u"acl_SplitterPaperLineColorOver", u"acl_EditButtonHot", u"acl_EditBackEnabled",
        u"acl_EditBackDisabled", u"acl_EditBackFocused"})
    EXPECT_NO_THROW(Named(name)) << U8(name);
  // Two values are pinned besides the names; they equal those that the picture test sets by hand.
  EXPECT_EQ(Named(u"acl_SplitterPaperBackColor"), static_cast<TColor>(0xF3F3F3));
  EXPECT_EQ(Named(u"acl_SplitterLineColorOver"), static_cast<TColor>(0xB36F2F));
}

}  // namespace
