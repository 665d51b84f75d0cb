// The number, date and time edits as they look, against reviewed
// pictures, styles off and under the framework's style: a number edit
// with its calculator open, a time edit with its spin button, the spin
// button alone, a combined date-time edit.
#include "NumDateFixture.h"
#include "PictureCompare.h"
#include "StdCtrls.h"
#include "TestStyle.h"
#include "VclGraphics.h"
#include "iZRLStyle.h"
#include "uImageListACe.h"
#include "uKvorStylesACe.h"
#include "uVclSpin.h"
#include "uZCLDateTimeEdit.h"
#include "uZCLNumEdit.h"

namespace {

// The edits' picture style with the faces of the forms in its grey.
class TNumDatePictureStyle : public TEditPictureStyle {
 public:
  TNumDatePictureStyle() { StyleName = u"NumDatePictures"; }
  // Only the button face is replaced; other colours resolve as they would without a style.
  TColor GetSystemColor(TColor AColor) const override { return AColor == clBtnFace ? 0xF4F4F4 : ColorToRGB(AColor); }
};

// Each test lays out a form, paints it into a canvas and compares that with a stored picture.
// Whatever could vary between runs, such as clock, colours and fonts, is pinned first.
class NumDatePicturesTest : public NumDateTest {
 protected:
  void SetUp() override {
    NumDateTest::SetUp();
    // The units' start-up routines are called by hand; TearDown runs their counterparts in the
    // opposite order.
    uImageListACeInitialization();
    uZCLNumEditInitialization();
    uZCLDateTimeEditInitialization();
    // 14 March 2024, 09:36, so nothing that depends on the current time can alter a picture.
    SetFixedClock(EncodeDate(2024, 3, 14) + 0.4);
    styles = TEditTestStyles::Register({{u"acl_EditFocusFrame", 0xC06000},
                                        {u"acl_EditFrameDisabled", 0xA0A0A0},
                                        {u"acl_EditButtonHot", 0xF0D8B0},
                                        {u"acl_EditBackDisabled", 0xE8E8E8},
                                        {u"acl_EditBackEnabled", 0xFFFFFF},
                                        {u"acl_EditBackFocused", 0xF0D8B0},
                                        {u"acl_GlyphFaceEnabled", 0x404040},
                                        {u"acl_GlyphFaceDisabled", 0xA0A0A0},
                                        {u"acl_ControlSecondaryColorMedium", 0xC06000},
                                        {u"acl_PanelColorDefault", 0xF4F4F4},
                                        {u"acl_EditBack", 0xFFFFFF},
                                        {u"acl_BlankColor", 0xFFFFFF}},
                                       0x707070);
    // The panels of the calculator ask the style slot for their colours.
    CurrentStyle() = Supports<IZvStyle>(AppContext());
    // A system colour rather than a fixed one, so the form's face follows the style: under the
    // test style it becomes 0xF4F4F4.
    form->SetColor(clBtnFace);
    // The spare control of the base fixture would otherwise appear in the pictures.
    other->SetVisible(false);
  }
  void TearDown() override {
    // The style slots are emptied before the styles behind them are unregistered and released. The
    // units are finalized only after the base has torn down the form and its edits.
    CurrentStyle() = nullptr;
    TStyleManager::SetStyle(nullptr);
    TEditTestStyles::Unregister();
    styles.reset();
    ResetClock();
    NumDateTest::TearDown();
    uZCLDateTimeEditFinalization();
    uZCLNumEditFinalization();
    uImageListACeFinalization();
  }
  void Style(bool AStyled) {
    // Static because the style manager is handed its address and goes on using it after this
    // function returns.
    static TNumDatePictureStyle style;
    TStyleManager::SetStyle(AStyled ? &style : nullptr);
  }
  static const char* Name(const char* AStem, bool AStyled) {
    // Static so that the returned pointer outlives the call. The next call overwrites it, so use
    // one result before asking for another. "spin" with true gives
    // tests/zcl_numdate/data/spin-styled.png.
    static std::string name;
    name = std::string("tests/zcl_numdate/data/") + AStem + (AStyled ? "-styled.png" : "-plain.png");
    return name.c_str();
  }
  // Without a popup only the form is painted.
  void Paint(TZvCanvas& AImage, TZCLPopupWindow* APopup = nullptr) { EditPaintWithPopup(form, AImage, APopup); }
  // A number edit with "12+3" typed into its open calculator, against the picture.
  void ExpectCalculator(const char* AReference) {
    form->SetBounds(50, 50, 200, 175);
    form->SetClientSize(200, 175);
    // Freed at the end of the helper, also when the ASSERT below returns early, so the next call
    // starts with a form that holds no old edit.
    auto e = std::make_unique<TZCLNumEdit>(form);
    e->SetBounds(10, 10, 121, 21);
    e->SetParent(form);
    e->SetHasButton(true);
    // Focus first, with its messages handled, so that the calculator opens from a focused edit.
    e->SetFocus();
    ZvPump();
    e->SetValue(1234.5);
    e->DropDown(false);
    // Leaves only this helper; the caller's loop still goes on to the next style.
    ASSERT_TRUE(e->PopupVisible());
    // The keys go to the edit, not to the popup, so the picture also shows that the edit passes
    // them to its calculator. No equals sign is typed, so the sum is still pending.
    TypeText(e.get(), u"12+3");
    TZvCanvas image(200, 175, clWhite);
    Paint(image, e->GetPopup());
    EXPECT_TRUE(ZvPictureMatches(image, AReference));
  }
  IRef<TEditTestStyles> styles;
};

TEST_F(NumDatePicturesTest, NumberEditWithItsCalculatorOpen) {
  TZvPictureFonts fonts;
  // 0 is the plain pass and 1 the styled one, each with its own picture.
  for (int styled = 0; styled < 2; ++styled) {
    Style(styled);
    ExpectCalculator(Name("calculator", styled));
  }
}

// The same calculator under the shipped style itself: its style file and
// its colour lists in place of the test's flat look.
TEST_F(NumDatePicturesTest, NumberEditWithItsCalculatorUnderTheShippedStyle) {
  TZvPictureFonts fonts;
  // Removes the flat test colours that SetUp registered, leaving the shipped style to supply them.
  // TearDown calls this a second time, so Unregister has to allow repeats.
  TEditTestStyles::Unregister();
  // Set before the manager is created and started, so the folder is known by the time the style is
  // loaded.
  TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
  auto shipped = MakeObj<TZvKvorStyleManagerACe>();
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(shipped.get()));
  // Taken through the context, which starts the extension.
  ZvGetExtension<IZvKvorStyleManagerACe>(AppContext())->SetKvorStyle();
  TStyleManager::SetStyle(shipped->KvorStyle());
  ExpectCalculator("tests/zcl_numdate/data/calculator-shipped.png");
  // Deselected while the local reference still keeps the manager and its style alive.
  TStyleManager::SetStyle(nullptr);
  TZvKvorStyleManagerACe::SetStylesFolder(u"");
}

TEST_F(NumDatePicturesTest, AlignedTextsStandWhereTheirAlignmentPutsThem) {
  TZvPictureFonts fonts;
  Style(false);
  form->SetBounds(50, 50, 200, 100);
  form->SetClientSize(200, 100);
  auto* number = new TZCLNumEdit(form);
  number->SetBounds(10, 10, 121, 21);
  number->SetParent(form);
  number->SetValue(1234.5);
  // The edits belong to the form, so the caller does not free the returned pointer.
  auto add = [&](int ATop, TAlignment AAlignment, const char16_t* AText) {
    auto* e = new TEdit(form);
    e->SetBounds(10, ATop, 121, 21);
    e->SetParent(form);
    e->SetAlignment(AAlignment);
    e->SetText(AText);
    return e;
  };
  add(40, taCenter, u"střed");
  TEdit* right = add(70, taRightJustify, u"vpravo");
  ZvPump();
  // Reads the text through the base class, as displayed: the fixture's space and comma, and two
  // decimals.
  ASSERT_EQ(number->TCustomEdit::Text(), u"1 234,50");
  // Painted before the clicks below, which move focus and caret and would change the picture.
  TZvCanvas image(200, 100, clWhite);
  Paint(image);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/zcl_numdate/data/aligned-edits.png"));
  // The mouse meets the text where it is drawn: left of it is its start,
  // right of its last letter its end.
  const TPoint blank = right->ClientToScreen(TPoint{20, 10});
  ZvSimulateClick(blank.X, blank.Y);
  EXPECT_EQ(right->SelStart(), 0);
  // Three pixels inside the right edge, x = 118, past the last letter; the caret lands after all 6
  // letters.
  const TPoint last = right->ClientToScreen(TPoint{right->Width() - 3, 10});
  ZvSimulateClick(last.X, last.Y);
  EXPECT_EQ(right->SelStart(), 6);
}

TEST_F(NumDatePicturesTest, TimeAndDateEdits) {
  TZvPictureFonts fonts;
  for (int styled = 0; styled < 2; ++styled) {
    Style(styled);
    form->SetBounds(50, 50, 200, 45);
    form->SetClientSize(200, 45);
    auto* time = new TZCLTimeEdit(form);
    // Only the position is set, so the picture also covers the size the edit gives itself.
    time->SetLeft(10);
    time->SetTop(10);
    time->SetParent(form);
    time->SetTimeFormat(tfHHmmss);
    time->SetValue(EncodeTime(14, 30, 5, 0));
    auto* date = new TZCLDateEdit(form);
    date->SetLeft(100);
    date->SetTop(10);
    date->SetParent(form);
    date->SetValue(EncodeDate(2024, 12, 31));
    ZvPump();
    TZvCanvas image(200, 45, clWhite);
    Paint(image);
    EXPECT_TRUE(ZvPictureMatches(image, Name("time-edits", styled)));
    // Deleted in each pass, or the styled picture would be painted over the edits of the plain
    // one.
    delete time;
    delete date;
  }
}

TEST_F(NumDatePicturesTest, CombinedDateTimeEdit) {
  TZvPictureFonts fonts;
  for (int styled = 0; styled < 2; ++styled) {
    Style(styled);
    form->SetBounds(50, 50, 160, 45);
    form->SetClientSize(160, 45);
    auto* both = new TZCLDateTimeEdit(form);
    both->SetLeft(10);
    both->SetTop(10);
    both->SetParent(form);
    // Shows both parts, so the picture covers the date together with its time: 8.25 / 24 is 08:15.
    both->SetKind(dtekDateTime);
    both->SetDateTime(EncodeDate(2024, 3, 5) + 8.25 / 24);
    ZvPump();
    TZvCanvas image(160, 45, clWhite);
    Paint(image);
    EXPECT_TRUE(ZvPictureMatches(image, Name("datetime-edit", styled)));
    delete both;
  }
}

TEST_F(NumDatePicturesTest, SpinButtons) {
  TZvPictureFonts fonts;
  for (int styled = 0; styled < 2; ++styled) {
    Style(styled);
    form->SetBounds(50, 50, 100, 45);
    form->SetClientSize(100, 45);
    auto* normal = new TVCLSpinButton(form);
    normal->SetBounds(10, 10, 17, 25);
    normal->SetParent(form);
    auto* disabled = new TVCLSpinButton(form);
    disabled->SetBounds(40, 10, 17, 25);
    disabled->SetParent(form);
    disabled->SetEnabled(false);
    // Both buttons get the same colours, so the difference between them in the picture comes from
    // their state alone.
    for (TVCLSpinButton* s : {normal, disabled}) {
      s->SetButtonBackColorEnabled(0xFFFFFF);
      s->SetButtonBackColorDisabled(0xE8E8E8);
      s->SetButtonBackColorHot(0xF0D8B0);
      s->SetButtonBackColorFocused(0xC06000);
      s->SetButtonFrontColorEnabled(0x404040);
      s->SetButtonFrontColorDisabled(0xA0A0A0);
      s->SetButtonFrontColorHot(0x000000);
    }
    // The up button held down.
    TPoint up = normal->ClientToScreen(TPoint{8, 5});
    // Held across the painting to catch the pressed look, and released before the button is
    // deleted.
    ZvSimulateMouseDown(mbLeft, up.X, up.Y);
    TZvCanvas image(100, 45, clWhite);
    Paint(image);
    ZvSimulateMouseUp(mbLeft, up.X, up.Y);
    EXPECT_TRUE(ZvPictureMatches(image, Name("spin", styled)));
    delete normal;
    delete disabled;
  }
}

}  // namespace
