// The speed button: glyph strips and their state images, the copy's
// caption flags and link look, press tracking and groups, and the
// framework button's named glyph, drop-down menu and mark.
#include "ActnList.h"
#include "Menus.h"
#include "Filer.h"
#include "PictureCompare.h"
#include "ZclBoxesFixture.h"
#include "uZvSpeedButton.h"

namespace {

// Fixture for the speed button tests. Buttons are placed on one form, which owns them, and are
// judged mostly by the pixels that painting this form gives.
class ZclSpeed : public ZclBoxesTest {
 protected:
  // A button on a shown form.
  TZvSpeedButton* PutButton(int L, int T, int W, int H, const char16_t* ACaption = u"") {
    // The form is made with the first button, so a test that needs another size sets Form itself
    // beforehand.
    if (!Form) Form = ZclMakeForm(300, 120);
    auto* b = new TZvSpeedButton(Form.get());
    b->SetBounds(L, T, W, H);
    b->SetCaption(ACaption);
    b->SetParent(Form.get());
    return b;
  }
  // The form painted, its pixel at the button's point.
  TColor PixelOf(TControl* AButton, int X, int Y) {
    // The whole form is painted, background included, and the button's own coordinates are moved
    // by its position on the form. Each call paints anew, so it shows the state of the moment.
    TZvCanvas canvas(Form->Width(), Form->Height());
    ZvPaintControl(Form.get(), canvas);
    return canvas.GetPixel(AButton->Left() + X, AButton->Top() + Y);
  }
  // Returns the picture itself, for tests that compare two states or read many pixels of a single
  // painting.
  std::unique_ptr<TZvCanvas> Painted() {
    auto canvas = std::make_unique<TZvCanvas>(Form->Width(), Form->Height());
    ZvPaintControl(Form.get(), *canvas);
    return canvas;
  }
  // A strip of ACount 16 x 16 squares of the colours.
  static TBitmap Strip(std::initializer_list<TColor> AColors) {
    // Two colours give a bitmap of 32 x 16, with the first in columns 0 to 15 and the second in 16
    // to 31.
    TBitmap b(16 * static_cast<int>(AColors.size()), 16);
    int i = 0;
    for (TColor c : AColors) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b.SetPixel(i * 16 + x, y, c);
      ++i;
    }
    // In automatic mode the VCL takes the bottom left pixel's colour as transparent, and a square
    // of one colour would vanish altogether; the fixed mode prevents that.
    b.SetTransparentMode(tmFixed);
    return b;
  }
  // Owns the buttons too, so a new or reset form makes every pointer from PutButton invalid.
  std::unique_ptr<TForm> Form;
};

TEST_F(ZclSpeed, GlyphCountFollowsTheStripAndIsCappedAtFour) {
  auto* b = PutButton(0, 0, 23, 22);
  b->SetNumGlyphs(5);
  EXPECT_EQ(b->NumGlyphs(), 4);
  // The count is the width divided by the height: 80 / 16 = 5 is over the limit and falls back to
  // 1, 64 / 16 = 4 is taken, and 50 is no multiple of 16.
  TBitmap wide(80, 16), four(64, 16), odd(50, 16);
  b->SetGlyph(&wide);
  EXPECT_EQ(b->NumGlyphs(), 1) << "five images would exceed four";
  b->SetGlyph(&four);
  EXPECT_EQ(b->NumGlyphs(), 4);
  // Set after the strip of four, so that a count left alone (4) can be told from one set back to
  // 1.
  b->SetGlyph(&odd);
  EXPECT_EQ(b->NumGlyphs(), 4) << "no whole multiple: the count stays";
}

TEST_F(ZclSpeed, ADisabledButtonShowsTheSecondImageOrTheFirstUnchanged) {
  auto* one = PutButton(10, 10, 23, 22);
  TBitmap red = Strip({clRed});
  one->SetGlyph(&red);
  auto* two = PutButton(50, 10, 23, 22);
  TBitmap redBlue = Strip({clRed, clBlue});
  two->SetGlyph(&redBlue);
  EXPECT_EQ(two->NumGlyphs(), 2);
  // A 16 x 16 image centred in 23 x 22 starts about 3 pixels in, so the point 11, 11 lies well
  // inside it.
  EXPECT_EQ(PixelOf(one, 11, 11), clRed);
  EXPECT_EQ(PixelOf(two, 11, 11), clRed);
  one->SetEnabled(false);
  two->SetEnabled(false);
  // The VCL's own button would make a greyed image from a single one; this button keeps the first
  // image as it is and changes only when the strip brings a second.
  EXPECT_EQ(PixelOf(one, 11, 11), clRed) << "no greyed image is made";
  EXPECT_EQ(PixelOf(two, 11, 11), clBlue);
  EXPECT_EQ(two->State(), bsDisabled);
}

TEST_F(ZclSpeed, TheLinkLookUnderlinesInTheLinkColoursWithoutAFace) {
  SwitchMode("system");
  auto* b = PutButton(10, 10, 80, 22, u"Odkaz");
  b->SetDrawAsLinkEnabledColor(clRed);
  b->SetDrawAsLinkDisabledColor(clLime);
  b->SetDrawAsLink(true);
  EXPECT_EQ(b->Cursor(), crHandPoint);
  // Cleared right before painting, so that the log holds this painting alone; a link must not draw
  // any themed element, the button's face included.
  ZvClearStyleDrawLog();
  auto canvas = Painted();
  for (const std::string& line : ZvStyleDrawLog()) EXPECT_EQ(line.find("DrawElement"), std::string::npos) << line;
  // Text is smoothed: a pixel counts when it is near the colour.
  auto near = [](TColor A, TColor B) {
    // Each of the three channels may differ by less than 60, which takes in the smoothed edges of
    // letters close to the colour.
    return std::abs(GetRValue(A) - GetRValue(B)) < 60 && std::abs(GetGValue(A) - GetGValue(B)) < 60 &&
           std::abs(GetBValue(A) - GetBValue(B)) < 60;
  };
  auto count = [&](TZvCanvas& c, TColor colour) {
    int n = 0;
    for (int y = b->Top(); y < b->Top() + b->Height(); ++y)
      for (int x = b->Left(); x < b->Left() + b->Width(); ++x) n += near(c.GetPixel(x, y), colour);
    return n;
  };
  int red = count(*canvas, clRed);
  EXPECT_GT(red, 20) << "the caption in the enabled link colour";
  // The underline: one row of reddish pixels (it may be smoothed over two
  // rows) wider than any letter.
  int widest = 0;
  // Looks for the longest unbroken run of reddish pixels in any row. A letter's strokes are short
  // and the gaps between letters end a run, so only the underline gets past 20.
  for (int y = b->Top(); y < b->Top() + b->Height(); ++y) {
    int run = 0;
    for (int x = b->Left(); x < b->Left() + b->Width(); ++x) {
      TColor p = canvas->GetPixel(x, y);
      // Reddish means red more than 50 above green; any other pixel sets the run back to zero.
      run = GetRValue(p) > GetGValue(p) + 50 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  EXPECT_GT(widest, 20);
  b->SetEnabled(false);
  auto disabled = Painted();
  EXPECT_GT(count(*disabled, clLime), 20);
  // Not one pixel near the enabled colour may be left, so caption and underline must both change.
  EXPECT_EQ(count(*disabled, clRed), 0);
}

TEST_F(ZclSpeed, RightAlignedCaptionFlagsStillCentreOnTheThemedPath) {
  SwitchMode("system");
  auto* b = PutButton(10, 10, 120, 22, u"Text");
  auto plain = Painted();
  b->SetDrawTextFlags(DT_RIGHT);
  // Asks for a repaint, so that the second picture is drawn with the new flag.
  b->Invalidate();
  auto right = Painted();
  // The two pictures must agree in every pixel, which shows that DT_RIGHT has no effect here.
  // ASSERT stops at the first difference instead of reporting thousands.
  for (int y = 0; y < Form->Height(); ++y)
    for (int x = 0; x < Form->Width(); ++x) ASSERT_EQ(plain->GetPixel(x, y), right->GetPixel(x, y)) << x << "," << y;
}

TEST_F(ZclSpeed, PressingTracksTheMouseAndGroupsKeepOneButtonDown) {
  auto* b = PutButton(10, 10, 23, 22);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  b->MouseDownHook(mbLeft, ssLeft, 5, 5);
  EXPECT_EQ(b->State(), bsDown);
  // Column 40 is outside the 23 pixel wide button, so it pops up while the mouse button is still
  // held.
  b->MouseMoveHook(ssLeft, 40, 5);
  EXPECT_EQ(b->State(), bsUp) << "moved out";
  b->MouseUpHook(mbLeft, 0, 40, 5);
  EXPECT_EQ(clicks, 0) << "released outside";
  b->MouseDownHook(mbLeft, ssLeft, 5, 5);
  b->MouseUpHook(mbLeft, 0, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->State(), bsUp);

  auto* first = PutButton(50, 10, 23, 22);
  auto* second = PutButton(80, 10, 23, 22);
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  // In a group a click leaves the button down, in the state bsExclusive, where the ungrouped
  // button above went back to bsUp.
  first->MouseDownHook(mbLeft, ssLeft, 5, 5);
  first->MouseUpHook(mbLeft, 0, 5, 5);
  EXPECT_TRUE(first->Down());
  EXPECT_EQ(first->State(), bsExclusive);
  second->SetDown(true);
  EXPECT_FALSE(first->Down()) << "the group's other button pops up";
  EXPECT_EQ(first->State(), bsUp);
  // Popping up the group's last pressed button is ignored, so the group keeps its choice; another
  // button has to be pressed to change it.
  second->SetDown(false);
  EXPECT_TRUE(second->Down()) << "without AllowAllUp one button stays down";
}

TEST_F(ZclSpeed, TheGlyphComesFromANamedImageList) {
  auto* b = PutButton(10, 10, 25, 25);
  // An index without a list name is only remembered; the glyph is loaded when the name arrives in
  // the next step.
  b->SetImageIndex(27);
  EXPECT_TRUE(b->Glyph()->Empty()) << "no list named yet";
  b->SetImageListName(u"ButtonImages");
  EXPECT_EQ(b->Glyph()->Width(), 40);
  EXPECT_EQ(b->Glyph()->Height(), 20);
  // The image of the list is itself a strip: 40 / 20 = 2 glyphs.
  EXPECT_EQ(b->NumGlyphs(), 2);
  // A glyph that comes from a list is not written to a form stream, as name and index are enough
  // to load it again.
  EXPECT_FALSE(b->IsGlyphStored());
  TBitmap before;
  // A copy of the pixels, since the button's own bitmap is what the next call might change.
  before.Assign(b->Glyph());
  // A negative index is ignored: both the old index and its image stay.
  b->SetImageIndex(-1);
  EXPECT_EQ(b->ImageIndex(), 27);
  EXPECT_EQ(b->Glyph()->Pixel(5, 5), before.Pixel(5, 5));
  EXPECT_THROW(b->SetImageListName(u"Nope"), EImageListACe);
}

TEST_F(ZclSpeed, TheMenuOpensBelowTheButtonOnEveryPressOrOnlyWhenForced) {
  auto* b = PutButton(20, 30, 40, 22);
  TPopupMenu menu(Form.get());
  auto* item = new TMenuItem(&menu);
  item->SetCaption(u"Jedna");
  menu.Items()->Add(item);
  // With AutoPopup off a press leaves the menu closed, and only the direct call to
  // CheckBtnMenuDropDown opens it. A window handle other than zero is the sign of an open menu.
  menu.SetAutoPopup(false);
  b->SetDropDownMenu(&menu);
  b->MouseDownHook(mbLeft, ssLeft, 5, 5);
  b->MouseUpHook(mbLeft, 0, 5, 5);
  EXPECT_EQ(menu.WindowHandle(), 0u) << "AutoPopup off: a press does not open it";
  EXPECT_TRUE(b->CheckBtnMenuDropDown());
  EXPECT_NE(menu.WindowHandle(), 0u);
  EXPECT_EQ(menu.PopupComponent(), b);
  // Closed here, so that the handle checked after the next press can only come from that press.
  menu.CloseMenu();

  menu.SetAutoPopup(true);
  b->MouseDownHook(mbRight, 0, 30, 2);
  EXPECT_NE(menu.WindowHandle(), 0u) << "any button, anywhere";
  // The menu's corner lies one pixel left of the button and at its lower edge, 22 being the
  // height, wherever the press was.
  TPoint expected = b->ClientToScreen(TPoint{-1, 22});
  EXPECT_EQ(menu.PopupPoint().X, expected.X);
  EXPECT_EQ(menu.PopupPoint().Y, expected.Y);
  EXPECT_EQ(b->State(), bsUp) << "the button does not stay pressed";
  menu.CloseMenu();
  menu.SetAlignment(paRight);
  // The point follows the menu's alignment: right gives the width and one pixel, 40 + 1, and
  // centre gives half the width, 20.
  EXPECT_EQ(b->DropDownPoint().X, 41);
  menu.SetAlignment(paCenter);
  EXPECT_EQ(b->DropDownPoint().X, 20);
}

// Dropping the menu tells the form's active control that the button takes
// over (it closes its own list), then shows the menu.
TEST_F(ZclSpeed, DroppingTheMenuSendsTheFormsCancelModeFirst) {
  // An edit that notes who sent each cancel message and whether the menu had a window at that
  // moment, which is how the test sees the order of the two steps.
  struct TCancelRecorder : TEdit {
    using TEdit::TEdit;
    std::vector<TObject*> Senders;
    TPopupMenu* Menu = nullptr;
    bool MenuShownFirst = false;
    void WndProc(TMessage& M) override {
      if (M.Msg == CM_CANCELMODE) {
        // The message carries the sender as a TControl pointer, so it is cast back to that type
        // first and only then kept as a TObject.
        Senders.push_back(reinterpret_cast<TControl*>(M.LParam));
        MenuShownFirst = Menu && Menu->WindowHandle() != 0;
      }
      // Passed on in every case, so the edit goes on working as an ordinary one.
      TEdit::WndProc(M);
    }
  };
  auto* b = PutButton(20, 30, 40, 22);
  auto* edit = new TCancelRecorder(Form.get());
  edit->SetParent(Form.get());
  edit->SetBounds(100, 30, 80, 21);
  // The form sends the message to its active control, so the recorder has to be that control.
  Form->SetActiveControl(edit);
  TPopupMenu menu(Form.get());
  auto* item = new TMenuItem(&menu);
  item->SetCaption(u"Jedna");
  menu.Items()->Add(item);
  edit->Menu = &menu;
  b->SetDropDownMenu(&menu);
  EXPECT_TRUE(b->CheckBtnMenuDropDown());
  // Exactly one message, and it names the button as the sender.
  EXPECT_EQ(edit->Senders, std::vector<TObject*>{b});
  EXPECT_FALSE(edit->MenuShownFirst);
  menu.CloseMenu();
  Form->SendCancelMode(nullptr);
  // Called directly and without a sender, the form still reaches the active control, which brings
  // the count to two.
  EXPECT_EQ(edit->Senders.size(), 2u);
}

TEST_F(ZclSpeed, TheDropDownMarkIsSetPixelByPixel) {
  auto* b = PutButton(10, 10, 40, 22);
  TPopupMenu menu(Form.get());
  b->SetDropDownMenu(&menu);
  // The mark's left edge is 11 pixels from the right side, at column 29, and Y is half of the
  // height of 22. The menu has no items, yet the mark is drawn.
  const int X = 40 - 11, Y = 11;
  auto canvas = Painted();
  auto at = [&](TZvCanvas& c, int x, int y) { return c.GetPixel(b->Left() + x, b->Top() + y); };
  const TColor text = ColorToRGB(clBtnText), light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  // A triangle pointing down, with rows of 7, 5, 3 and 1 pixels: columns 29 to 35 in row 10, down
  // to column 32 alone in row 13.
  struct {
    int Row, From, To;
  } const rows[] = {{Y - 1, X, X + 6}, {Y, X + 1, X + 5}, {Y + 1, X + 2, X + 4}, {Y + 2, X + 3, X + 3}};
  for (auto& r : rows) {
    for (int x = r.From; x <= r.To; ++x) EXPECT_EQ(at(*canvas, x, r.Row), text) << x << "," << r.Row;
    // The pixels just outside each end must not have the text colour, so a row that is too long
    // fails as well.
    EXPECT_NE(at(*canvas, r.From - 1, r.Row), text);
    EXPECT_NE(at(*canvas, r.To + 1, r.Row), text);
  }
  b->SetEnabled(false);
  auto off = Painted();
  for (auto& r : rows)
    for (int x = r.From; x <= r.To; ++x) EXPECT_EQ(at(*off, x, r.Row), shadow) << x << "," << r.Row;
  // The disabled mark is drawn twice, in the highlight colour one pixel right and down and in the
  // shadow colour over it. The highlight shows where the shadow does not cover it: the top row's
  // end, X + 6, Y - 1, moves to X + 7, Y.
  EXPECT_EQ(at(*off, X + 7, Y), light) << "the highlight one pixel right and down";
  // The tip at X + 3, Y + 2 moves to this point in the same way.
  EXPECT_EQ(at(*off, X + 4, Y + 3), light);
  b->SetMarkDropDown(false);
  auto none = Painted();
  EXPECT_NE(at(*none, X + 3, Y), text);
}

TEST_F(ZclSpeed, SpeedButtonsInPictures) {
  for (const char* mode : {"off", "system", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    // A new form for every mode, made after the switch, so that no button carries anything over
    // from the mode before.
    Form = ZclMakeForm(300, 40);
    auto* plain = PutButton(5, 8, 60, 24, u"Plain");
    plain->SetImageListName(u"ButtonImages");
    plain->SetImageIndex(27);
    auto* flat = PutButton(70, 8, 50, 24, u"Flat");
    flat->SetFlat(true);
    auto* down = PutButton(125, 8, 40, 24, u"Down");
    // The group comes before Down, as a VCL speed button outside a group cannot stay down.
    down->SetGroupIndex(3);
    down->SetDown(true);
    auto* link = PutButton(170, 8, 40, 24, u"Link");
    link->SetDrawAsLinkEnabledColor(clBlue);
    link->SetDrawAsLink(true);
    auto* menuButton = PutButton(215, 8, 40, 24, u"Menu");
    menuButton->SetDropDownMenu(new TPopupMenu(Form.get()));
    auto* off = PutButton(260, 8, 35, 24, u"Off");
    off->SetEnabled(false);
    ZvPump();
    ZvExpectPicture(Form.get(), std::string("speed-buttons-") + mode);
    // Frees the form and its buttons before the next pass switches the mode.
    Form.reset();
  }
}

}  // namespace

TEST_F(ZclSpeed, RightToLeftSwapsTheCaptionSideAndAddsTheReadingOrder) {
  auto* b = PutButton(0, 0, 60, 24);
  // In is what the button asks for and Out what is left after the reading direction: bdRightToLeft
  // swaps left (zero) and right, centred text stays centred, and the other two right-to-left modes
  // add only the reading order.
  struct {
    TBiDiMode Mode;
    uint32_t In, Out;
  } const cases[] = {
      {bdLeftToRight, 0, 0},
      {bdLeftToRight, DT_RIGHT, DT_RIGHT},
      {bdRightToLeft, 0, DT_RIGHT | DT_RTLREADING},
      {bdRightToLeft, DT_RIGHT, DT_RTLREADING},
      {bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING},
      {bdRightToLeftNoAlign, 0, DT_RTLREADING},
      {bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | DT_RTLREADING},
  };
  for (auto& c : cases) {
    b->SetBiDiMode(c.Mode);
    EXPECT_EQ(b->DrawTextBiDiModeFlags(c.In), c.Out) << c.Mode << " " << c.In;
  }
  EXPECT_FALSE(b->ParentBiDiMode()) << "a mode set is the button's own";
  // Following the parent again drops the button's own mode: it reads left to right at first, then
  // changes when the form does, without a call on the button.
  b->SetParentBiDiMode(true);
  EXPECT_EQ(b->BiDiMode(), bdLeftToRight);
  Form->SetRightToLeft(true);
  EXPECT_EQ(b->BiDiMode(), bdRightToLeft) << "from the right-to-left parent";
  Form->SetRightToLeft(false);

  // The glyph changes sides with the caption.
  TBitmap red = Strip({clRed});
  b->SetGlyph(&red);
  b->SetCaption(u"Ab");
  // With a margin of 2 the glyph covers columns 2 to 17 of 60, or 42 to 57 when mirrored, so
  // columns 8 and 52 each lie inside it in one direction only.
  b->SetMargin(2);
  // The button must stop following the form before the two directions are set on it by hand.
  b->SetParentBiDiMode(false);
  b->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(PixelOf(b, 8, 12), clRed);
  EXPECT_NE(PixelOf(b, 60 - 8, 12), clRed);
  b->SetBiDiMode(bdRightToLeft);
  EXPECT_NE(PixelOf(b, 8, 12), clRed);
  EXPECT_EQ(PixelOf(b, 60 - 8, 12), clRed);
}

TEST_F(ZclSpeed, AFreedGlyphSlotIsTakenAgain) {
  TBitmap red = Strip({clRed}), green = Strip({clLime}), blue = Strip({clBlue});
  auto* first = PutButton(0, 0, 23, 22);
  auto* second = PutButton(30, 0, 23, 22);
  first->SetGlyph(&red);
  second->SetGlyph(&green);
  // Puts the image into the list shared by glyphs and returns its place there, which the third
  // button is expected to get again.
  int freed = first->GlyphPainter()->CreateButtonGlyph(bsUp);
  second->GlyphPainter()->CreateButtonGlyph(bsUp);
  // Taken from the second button, which stays alive: the list is still read after the first is
  // deleted.
  TImageList* list = second->GlyphPainter()->GlyphList();
  ASSERT_NE(list, nullptr);
  const int images = list->Count();
  // Deleted directly although the form owns it; a VCL component signs off from its owner when
  // destroyed, so the form does not free it twice.
  delete first;
  auto* third = PutButton(60, 0, 23, 22);
  third->SetGlyph(&blue);
  // Same place and same count together show reuse: an appended image would raise the count by one.
  EXPECT_EQ(third->GlyphPainter()->CreateButtonGlyph(bsUp), freed);
  EXPECT_EQ(list->Count(), images) << "the list did not grow";
  EXPECT_EQ(PixelOf(third, 11, 11), clBlue) << "the slot holds the new image";
  // The neighbour's image must come through the exchange unchanged.
  EXPECT_EQ(PixelOf(second, 11, 11), clLime);
}

TEST_F(ZclSpeed, PublishedPropertiesTravelThroughAFormStream) {
  Form = ZclMakeForm(200, 60);
  // The names matter: the stream writes references such as the menu by name, and the copies are
  // found by name below.
  Form->SetName(u"BoxForm");
  auto* menu = new TPopupMenu(Form.get());
  menu->SetName(u"Menu1");
  auto* b = PutButton(4, 5, 60, 24, u"Cap");
  b->SetName(u"Named");
  b->SetFlat(true);
  b->SetGroupIndex(2);
  b->SetAllowAllUp(true);
  b->SetDown(true);
  b->SetLayout(blGlyphTop);
  b->SetMargin(3);
  b->SetSpacing(7);
  b->SetTransparent(false);
  b->SetBiDiMode(bdRightToLeft);
  b->ImageName = u"copy";
  b->SetDropDownMenu(menu);
  b->SetMarkDropDown(false);
  b->SetImageListName(u"ButtonImages");
  b->SetImageIndex(27);
  auto* own = PutButton(70, 5, 23, 22);
  own->SetName(u"OwnGlyph");
  TBitmap strip = Strip({clRed, clLime});
  own->SetGlyph(&strip);
  // The layout, menu, action, image list and style of a third button; the
  // action and the image list live in a module of their own.
  TComponent module(nullptr);
  auto* actions = new TActionList(&module);
  auto* action = new TAction(&module);
  action->SetName(u"actSave");
  action->SetCaption(u"Uložit");
  action->SetActionList(actions);
  auto* images = new TImageList(&module);
  images->SetName(u"ilTools");
  auto* laid = PutButton(100, 5, 23, 22);
  laid->SetName(u"Laid");
  laid->SetAction(action);
  laid->SetAnchors(TAnchors{akTop, akRight});
  laid->SetConstraints({10, 12, 80, 40});
  laid->SetAlign(alRight);
  laid->SetPopupMenu(menu);
  laid->SetImages(images);
  laid->SetStyleElements(TStyleElements{seClient});
  laid->SetStyleName(u"Windows");

  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(Form.get());
  const TBytes bytes = m.Bytes();
  // Counts how often a name occurs in the raw bytes of the stream. The search goes on one byte
  // after each match, so it finds each place once and ends at the end of the data.
  auto count = [&](const std::string& s) {
    int n = 0;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), s.begin(), s.end())) != bytes.end(); ++it) ++n;
    return n;
  };
  // Three buttons are written, but one glyph comes from a list and one is empty, which leaves the
  // bitmap of OwnGlyph.
  EXPECT_EQ(count("Glyph.Data"), 1) << "only the glyph not taken from a named list";
  EXPECT_EQ(count("Spacing"), 1) << "defaults stay out";

  EXPECT_EQ(count("Align"), 1) << "the other buttons keep the default";
  EXPECT_EQ(count("StyleName"), 1);

  TForm copy(nullptr);
  TMemoryStream in(bytes);
  TReader r(in);
  // The action and the image list are not on the form, so the reader needs the module to resolve
  // their names, and has to know it before reading starts.
  r.ReferenceScope = &module;
  r.ReadRootComponent(&copy);
  auto* laid2 = dynamic_cast<TZvSpeedButton*>(copy.FindComponent(u"Laid"));
  ASSERT_NE(laid2, nullptr);
  // The very same action object, as it was found in the module, whereas the menu checked further
  // down is the copy's own and not the original form's.
  EXPECT_EQ(laid2->Action(), action);
  EXPECT_EQ(laid2->Caption(), u"Uložit");
  EXPECT_EQ(laid2->Align(), alRight);
  EXPECT_EQ(laid2->Anchors(), (TAnchors{akTop, akRight}));
  const TSizeConstraints limits = laid2->Constraints();
  EXPECT_EQ(std::vector<int>({limits.MinWidth, limits.MinHeight, limits.MaxWidth, limits.MaxHeight}),
            std::vector<int>({10, 12, 80, 40}));
  EXPECT_EQ(laid2->PopupMenu(), copy.FindComponent(u"Menu1"));
  EXPECT_EQ(laid2->Images(), images);
  EXPECT_EQ(laid2->StyleElements(), TStyleElements{seClient});
  EXPECT_EQ(laid2->StyleName(), u"Windows");
  auto* b2 = dynamic_cast<TZvSpeedButton*>(copy.FindComponent(u"Named"));
  auto* own2 = dynamic_cast<TZvSpeedButton*>(copy.FindComponent(u"OwnGlyph"));
  ASSERT_TRUE(b2 && own2);
  EXPECT_EQ(b2->Caption(), u"Cap");
  EXPECT_TRUE(b2->Flat());
  EXPECT_EQ(b2->GroupIndex(), 2);
  EXPECT_TRUE(b2->AllowAllUp());
  EXPECT_TRUE(b2->Down());
  EXPECT_EQ(b2->Layout(), blGlyphTop);
  EXPECT_EQ(b2->Margin(), 3);
  EXPECT_EQ(b2->Spacing(), 7);
  EXPECT_FALSE(b2->Transparent());
  EXPECT_EQ(b2->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(b2->ImageName, u"copy");
  EXPECT_EQ(b2->DropDownMenu(), copy.FindComponent(u"Menu1"));
  EXPECT_FALSE(b2->MarkDropDown());
  EXPECT_EQ(b2->ImageListName(), u"ButtonImages");
  EXPECT_EQ(b2->ImageIndex(), 27);
  // The stream has no bitmap for this button, so an equal width means that list name and index
  // loaded it again.
  EXPECT_EQ(b2->Glyph()->Width(), b->Glyph()->Width()) << "loaded from the list again";
  EXPECT_EQ(own2->NumGlyphs(), 2);
  ASSERT_EQ(own2->Glyph()->Width(), 32);
  // Column 20 lies in the second square, columns 16 to 31, so the strip came back whole and in its
  // order.
  EXPECT_EQ(own2->Glyph()->Pixel(20, 3), clLime);
}
