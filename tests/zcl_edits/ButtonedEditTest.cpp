// The buttoned edit: its button's layout, margins, images and states, the
// click key and the click, the read-only glyph and the style switch; the
// plain edit's character check; the edit style hook's frame keys.
#include "EditFixture.h"
#include "PictureCompare.h"
#include "ProfilerSupport.h"
#include "VclGraphics.h"
#include "iZvValidationCharObject.h"
#include "uZvEdit.h"

namespace {

// Six images, image i filled with the colour i * 0x202020 + 0x10.
TImageList* ButtonTestImages(TComponent* AOwner) {
  auto* list = new TImageList(AOwner);
  list->SetSize(16, 16);
  // One strip of 96 by 16 pixels holds the six images side by side.
  TBitmap strip(16 * 6, 16);
  for (int i = 0; i < 6; ++i) {
    // Image 0 becomes 0x000010, image 1 0x202030 and image 5 0xA0A0B0.
    strip.Canvas().Brush.SetColor(i * 0x202020 + 0x10);
    strip.Canvas().FillRect(Rect(i * 16, 0, i * 16 + 16, 16));
  }
  // The list cuts the strip into pieces of its own image width. None of the fills is fuchsia, so
  // the mask leaves no pixel transparent.
  list->AddMasked(strip, clFuchsia);
  return list;
}

// The image source is a plain function pointer and cannot capture anything, so the list it returns
// has to be reachable from a global.
TImageList* gButtonTestList = nullptr;
TImageList* ButtonTestSource() { return gButtonTestList; }

// A table whose "Name" refuses digits.
class TButtonTestCheckedTable : public TRxMemoryData, public virtual IZvValidationCharObject {
 public:
  using TRxMemoryData::TRxMemoryData;
  bool IsValidChar(const UnicodeString& AFieldName, char16_t AChar) override {
    // SameText ignores case, so "name" is refused digits too. Other fields and other characters
    // pass.
    return !(SameText(AFieldName, u"Name") && AChar >= u'0' && AChar <= u'9');
  }
};

// The tests add edits to the base fixture's form. The style manager is optional: styles stays
// empty until a test calls UseStyleManager, and TearDown unregisters it only in that case.
class ButtonedEditTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    uZvEditInitialization();
  }
  void TearDown() override {
    if (styles) {
      TEditTestStyles::Unregister();
      styles.reset();
    }
    // The source and the list pointer are global, while the list belongs to a form of one test.
    // Both are cleared before the base TearDown, so that no later edit fetches a list that is
    // gone.
    ZvSetComponentImagesSource(nullptr);
    gButtonTestList = nullptr;
    EditTest::TearDown();
    uZvEditFinalization();
  }
  // Each edit gets the same place, so a later one covers an earlier one, and a test that reads
  // pixels first brings its edit to the front. With focus asked for, the pump lets the focus
  // messages run before the caller goes on.
  TZvEdit* AddButtoned(bool AFocus = true) {
    auto* e = new TZvEdit(form);
    e->SetBounds(10, 40, 121, 21);
    e->SetParent(form);
    if (AFocus) {
      e->SetFocus();
      ZvPump();
    }
    return e;
  }
  void UseStyleManager() {
    // Names outside the list answer with the last argument, 0x00A000; the test of the construction
    // colours relies on this.
    styles = TEditTestStyles::Register({{u"acl_EditFocusFrame", 0x0000C0}, {u"acl_EditFrameDisabled", 0x808080}},
                                       0x00A000);
  }
  IRef<TEditTestStyles> styles;
};

TEST_F(ButtonedEditTest, TheButtonStartsHiddenAndKeepsClearOfBorderAndBevels) {
  auto* e = AddButtoned();
  EXPECT_FALSE(e->Button()->Visible());
  EXPECT_EQ(e->Button()->Width(), 0);
  EXPECT_EQ(e->RightMargin(), 0);
  EXPECT_EQ(e->ClickKey(), 0x8028);
  e->Button()->SetVisible(true);
  // The 16-pixel button and one pixel of space make the margin of 17.
  EXPECT_EQ(e->RightMargin(), 17);
  auto* g = e->Button()->Glyph();
  // The 121 by 21 edit loses two pixels of border on each side, leaving 117 by 17. The button
  // fills the right end: 117 - 16 = 101.
  EXPECT_EQ(g->BoundsRect(), Rect(101, 0, 117, 17));
  EXPECT_EQ(e->Button()->Width(), 16);
  e->SetBevelKind(bkTile);
  e->SetBevelInner(bvRaised);
  e->SetBevelOuter(bvRaised);
  e->SetBevelWidth(1);
  // Two bevels of one pixel take two pixels from each side: the left edge moves from 101 to 99 and
  // the height drops from 17 to 13.
  EXPECT_EQ(g->Left(), 99);
  EXPECT_EQ(g->Height(), 13);
  // A resized edit lays the button out again.
  e->SetBevelKind(bkNone);
  e->SetWidth(150);
  // The edit grew by 150 - 121 = 29 pixels, and the button follows its right edge: 101 + 29 = 130.
  EXPECT_EQ(g->Left(), 130);
}

TEST_F(ButtonedEditTest, ImagesFollowTheGlyphState) {
  auto* e = AddButtoned();
  TImageList* list = ButtonTestImages(form);
  e->SetImages(list);
  e->SetDefaultButtonImages();
  e->Button()->SetVisible(true);
  auto* g = e->Button()->Glyph();
  EXPECT_EQ(g->GetImageIndex(), 3);
  g->Perform(CM_MOUSEENTER);
  EXPECT_EQ(g->GetImageIndex(), 5);
  // The mouse leaves before the press, so image 5 after the press comes from the pushed state and
  // not from a mouse state left behind.
  g->Perform(CM_MOUSELEAVE);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(g->State(), TZCLEditButton::bsPushed);
  EXPECT_EQ(g->GetImageIndex(), 5);
  g->Perform(WM_LBUTTONUP, 0, 0);
  // The read-only state arrives here as the window message, without the property setter. The
  // button must follow it as well, disabled with image 0, and come back when the message clears
  // the state.
  e->Perform(EM_SETREADONLY, 1, 0);
  EXPECT_FALSE(e->Button()->Enabled());
  EXPECT_EQ(g->GetImageIndex(), 0);
  e->Perform(EM_SETREADONLY, 0, 0);
  EXPECT_TRUE(e->Button()->Enabled());
  // Left at -1: image 0 on an enabled button.
  auto* plain = AddButtoned(false);
  plain->SetImages(list);
  plain->Button()->SetVisible(true);
  EXPECT_EQ(plain->Button()->Glyph()->GetImageIndex(), 0);
  // An index past the list paints a red glyph (the edit brought above the
  // later one that stands on the same place).
  e->Button()->SetImageIndex(10);
  e->BringToFront();
  TZvCanvas image(form->Width(), form->Height(), clWhite);
  ZvPaintControl(form, image);
  // Both points are taken to screen coordinates; their difference is the middle of the glyph as
  // seen from the form's client origin.
  TPoint at = g->ClientToScreen(TPoint{8, 8}), base = form->ClientToScreen(TPoint{0, 0});
  // A TColor holds red in its lowest byte, so 0x0000FF is pure red.
  EXPECT_EQ(image.GetPixel(at.X - base.X, at.Y - base.Y), static_cast<TColor>(0x0000FF));
  EXPECT_EQ(g->BitmapIndexLoaded(), 11);
}

TEST_F(ButtonedEditTest, ClickKeyAndClicks) {
  auto* e = AddButtoned();
  e->SetText(u"abc");
  // Hidden button: Alt+Down is the edit's own key.
  uint16_t key = VK_DOWN;
  e->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(e->PopupVisible());
  // Without OnButtonClick and without popup nothing opens; a popup edit
  // alternates open and close.
  class TPopupEdit : public TZvEdit {
   public:
    using TZvEdit::TZvEdit;
    // Supplying a popup window here is all that makes this edit a popup edit.
    TZCLPopupWindow* CreatePopup() override { return new TEditTestPopup(this); }
  };
  auto* p = new TPopupEdit(form);
  p->SetBounds(10, 70, 121, 21);
  p->SetParent(form);
  p->SetFocus();
  ZvPump();
  p->Button()->SetVisible(true);
  // The same call opens the popup when it is closed and closes it when it is open.
  p->Button()->Click();
  EXPECT_TRUE(p->PopupVisible());
  // The qualified call reads the read-only state of TCustomEdit itself: set while the popup is
  // open, clear again after closing.
  EXPECT_TRUE(p->TCustomEdit::ReadOnly());  // locked while open
  p->Button()->Click();
  EXPECT_FALSE(p->PopupVisible());
  EXPECT_FALSE(p->TCustomEdit::ReadOnly());
  // The click key with a visible button clicks; the key is left as it was.
  key = VK_DOWN;
  // KeyDown takes the key by reference, so the test can see that the click does not zero it.
  p->KeyDown(key, 2);
  EXPECT_TRUE(p->PopupVisible());
  EXPECT_EQ(key, VK_DOWN);
  // Closed by hand, so the popup check after the next two clicks starts from a closed popup.
  p->CloseUp(false);
  // OnButtonClick replaces the popup.
  int clicks = 0;
  p->OnButtonClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, p);
    ++clicks;
  };
  p->Button()->Click();
  p->Button()->Click();
  // Two clicks give two calls: with a handler there is no alternation between open and close.
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(p->PopupVisible());
  // A raising handler passes on.
  p->OnButtonClick = [](TObject*) { throw Exception(u"refused"); };
  EXPECT_THROW(p->Button()->Click(), Exception);
}

TEST_F(ButtonedEditTest, AStyleSwitchDropsTheFetchedList) {
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  gButtonTestList = ButtonTestImages(form);
  ZvSetComponentImagesSource(&ButtonTestSource);
  // The edit is created after the style and the source are in place, so it finds the list without
  // a call to SetImages.
  auto* e = AddButtoned();
  EXPECT_EQ(e->Images(), gButtonTestList);
  EXPECT_EQ(e->Button()->ImageIndex(), 2);
  // The style changes first and the message follows, so the edit sees the system style when it
  // handles CM_STYLECHANGED. The source could still supply the list at that point, yet the edit
  // must give it up.
  TStyleManager::SetStyle(nullptr);  // the system style
  e->Perform(CM_STYLECHANGED);
  EXPECT_EQ(e->Images(), nullptr);
  EXPECT_EQ(e->Button()->Glyph()->GetImageIndex(), -1);
}

TEST_F(ButtonedEditTest, ColoursAreTakenAtConstruction) {
  // Three edits are built in three settings: without a style manager, with one, and with one under
  // a custom style. Each set of colours shows what the constructor found at that moment.
  auto* plain = AddButtoned(false);
  EXPECT_EQ(plain->EditButtonHotColor(), clFuchsia);
  EXPECT_EQ(plain->EditButtonNormalColor(), clFuchsia);
  UseStyleManager();
  auto* hot = AddButtoned(false);
  EXPECT_EQ(hot->EditButtonHotColor(), static_cast<TColor>(0x00A000));
  EXPECT_EQ(hot->EditButtonNormalColor(), clFuchsia);
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  auto* styled = AddButtoned(false);
  EXPECT_EQ(styled->EditButtonDisabledColor(), static_cast<TColor>(0x00A000));
  // The last name asked while the styled edit is built is the one for the disabled background.
  EXPECT_EQ(styles->Asked.back(), u"acl_EditBackDisabled");
  // SetStyle was given the address of a local object, so the style is withdrawn before that object
  // goes out of scope.
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ButtonedEditTest, TheHookChoosesTheFrameKeyByState) {
  UseStyleManager();
  auto* focused = AddButtoned();
  auto* readOnly = AddButtoned(false);
  readOnly->SetReadOnly(true);
  // The same focused edit appears twice, so the first two rows differ only in ShowFrameOnFocus.
  // The read-only edit gets the disabled key even with that flag set.
  struct Case {
    TControl* Control;
    bool ShowFrame;
    const char16_t* Key;
  } cases[] = {{focused, true, u"acl_EditFocusFrame"},
               {focused, false, u"acl_EditFrameUnfocused"},
               {readOnly, true, u"acl_EditFrameDisabled"},
               {other, true, u"acl_EditFrameUnfocused"}};
  for (const Case& c : cases) {
    // The cast lets the table hold controls of other classes, which have no such flag to set.
    if (auto* z = dynamic_cast<TZCLCustEdit*>(c.Control)) z->SetShowFrameOnFocus(c.ShowFrame);
    EXPECT_EQ(TZCLCustEditStyleHook::FrameColorKey(c.Control), c.Key);
  }
  // Under the framework's style the painted frame asks the style manager.
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  // The loop left this edit with the flag off from its second row, so it is turned on again before
  // painting.
  focused->SetShowFrameOnFocus(true);
  // The read-only edit was added later at the same place and would cover the pixel read below.
  focused->BringToFront();
  TZvCanvas image(form->Width(), form->Height(), clWhite);
  ZvPaintControl(form, image);
  EXPECT_TRUE(styles->WasAsked(u"acl_EditFocusFrame"));
  EXPECT_TRUE(styles->WasAsked(u"acl_EditFrameDisabled"));
  TPoint at = focused->ClientToScreen(TPoint{1, 10}), base = form->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(image.GetPixel(at.X - base.X, at.Y - base.Y), static_cast<TColor>(0x0000C0));
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ButtonedEditTest, ThePlainEditAsksTheDataSetForCharacters) {
  auto* checked = new TButtonTestCheckedTable(form);
  checked->FieldDefs().Add(u"Name", ftWideString, 20);
  checked->Open();
  checked->AppendRecord({Variant(u"x")});
  auto* ds = new TDataSource(form);
  ds->SetDataSet(checked);
  auto* e = AddButtoned();
  e->SetDataSource(ds);
  e->SetDataField(u"Name");
  // The edit passes the question to its data set along with the name of its own field.
  EXPECT_FALSE(e->IsValidChar(u'7'));
  EXPECT_TRUE(e->IsValidChar(u'a'));
  // The beep count runs on across calls, so the test compares the difference and not the total.
  int beeps = ZvEditBeepCount();
  e->SetFocus();
  ZvPump();
  // With all text selected, an accepted character replaces it: "b" and not "xb". The refused digit
  // must leave both the text and the selection alone.
  e->SelectAll();
  Type(e, u'7');
  EXPECT_EQ(e->Text(), u"x");
  EXPECT_EQ(ZvEditBeepCount(), beeps + 1);
  Type(e, u'b');
  EXPECT_EQ(e->Text(), u"b");
}

TEST_F(ButtonedEditTest, TheProfiledClickScopeClosesOnFailure) {
  TProfilerSeams seams;
  TProfilerRig rig;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvProfilerACe::IID, rig.Ace);
  rig.Ace->Start();
  auto* e = AddButtoned();
  // The component name becomes part of the profiler entry that the loop below searches for.
  e->SetName(u"edPath");
  e->Button()->SetVisible(true);
  e->OnButtonClick = [](TObject*) { throw Exception(u"refused"); };
  EXPECT_THROW(e->Button()->Click(), Exception);
  rig.Ace->Stop();
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  int enters = 0, exits = 0;
  for (const std::string& line : rig.Export()) {
    if (line.find("edPath/OnGlyphButtonClick") == std::string::npos) continue;
    // rfind with position 0 is a test for the start of the line; its result adds 0 or 1 to the
    // count.
    enters += line.rfind("Enter", 0) == 0;
    exits += line.rfind("Exit", 0) == 0;
  }
  EXPECT_EQ(enters, 1);
  // The handler threw, so a single Exit shows that the scope was closed while the exception passed
  // through.
  EXPECT_EQ(exits, 1);
}

}  // namespace
