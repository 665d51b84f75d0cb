// The edits as they look, against reviewed pictures: the popup calendar
// open under a date-like edit, a plain edit focused and read-only with
// styles off and under the framework's style, a buttoned edit normal and
// hot.
#include "EditFixture.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "uZvEdit.h"

namespace {

// A date-like edit: a buttoned edit with the popup calendar.
class TPictureDateEdit : public TZvEdit {
 public:
  using TZvEdit::TZvEdit;
  TZCLPopupWindow* CreatePopup() override { return CreatePopupCalendar(this); }
};

// Builds one 96 by 16 strip of six images; the fuchsia ground becomes transparent through
// AddMasked, so an arrow must never use that colour. The list belongs to AOwner, which frees it.
TImageList* PictureButtonImages(TComponent* AOwner) {
  auto* list = new TImageList(AOwner);
  list->SetSize(16, 16);
  TBitmap strip(16 * 6, 16);
  strip.Canvas().Brush.SetColor(clFuchsia);
  strip.Canvas().FillRect(Rect(0, 0, 96, 16));
  for (int i = 0; i < 6; ++i) {
    // A small down arrow, darker for the hot images.
    TColor c = i >= 4 ? 0x000000 : i == 0 ? 0xA0A0A0 : 0x505050;
    // Each row loses a pixel at both ends: row 0 covers x 4 to 11, row 3 only x 7 and 8, at
    // heights 6 to 9 of the image.
    for (int row = 0; row < 4; ++row)
      for (int x = 4 + row; x < 12 - row; ++x) strip.SetPixel(i * 16 + x, 6 + row, c);
  }
  list->AddMasked(strip, clFuchsia);
  return list;
}

class EditPicturesTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    uZvEditInitialization();
    // A fixed moment, 14 March 2024 at 09:36 (0.4 of a day), keeps whatever is drawn from the
    // clock the same on every run.
    SetFixedClock(EncodeDate(2024, 3, 14) + 0.4);
    // The framework's frame and button colours of the pictures.
    styles = TEditTestStyles::Register({{u"acl_EditFocusFrame", 0xC06000},
                                        {u"acl_EditFrameDisabled", 0xA0A0A0},
                                        {u"acl_EditButtonHot", 0xF0D8B0},
                                        {u"acl_EditBackDisabled", 0xE8E8E8},
                                        {u"acl_EditBackEnabled", 0xFFFFFF}},
                                       0x707070);
    form->SetColor(clBtnFace);
    // The fixture's second edit stands at (10, 100), inside the 240 by 230 calendar picture, so it
    // would show up there.
    other->SetVisible(false);
  }
  // The style is taken off here because the styled pass leaves it set, and a failed assertion may
  // end a test early. The form with its edits goes in EditTest::TearDown, before the edit unit is
  // finalized.
  void TearDown() override {
    TStyleManager::SetStyle(nullptr);
    TEditTestStyles::Unregister();
    styles.reset();
    ResetClock();
    EditTest::TearDown();
    uZvEditFinalization();
  }
  // The form owns the new edit and deletes it at the latest in TearDown; a test may delete it
  // sooner.
  template <class T>
  T* Place(int ALeft, int ATop, const UnicodeString& AText) {
    auto* e = new T(form);
    e->SetBounds(ALeft, ATop, 121, 21);
    e->SetParent(form);
    e->SetText(AText);
    return e;
  }
  // The form's part at (0, 0, AWidth, AHeight), popups included.
  void Paint(TZvCanvas& AImage, TZCLPopupWindow* APopup = nullptr) { EditPaintWithPopup(form, AImage, APopup); }
  IRef<TEditTestStyles> styles;
};

TEST_F(EditPicturesTest, PopupCalendarUnderADateEdit) {
  TZvPictureFonts fonts;
  form->SetBounds(50, 50, 240, 230);
  auto* e = Place<TPictureDateEdit>(10, 10, u"14.3.2024");
  e->SetImages(PictureButtonImages(form));
  e->SetDefaultButtonImages();
  e->Button()->SetVisible(true);
  e->SetFocus();
  ZvPump();
  e->DropDown(false);
  ASSERT_TRUE(e->PopupVisible());
  // The cast holds only because TPictureDateEdit::CreatePopup makes its popup with
  // CreatePopupCalendar.
  auto* calendar = static_cast<TZCLPopupCalendar*>(e->GetPopup());
  calendar->Calendar()->SetDate(EncodeDate(2024, 3, 14));
  TZvCanvas image(240, 230, clWhite);
  Paint(image, calendar);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/zcl_edits/data/popup-calendar.png"));
}

TEST_F(EditPicturesTest, PlainEditsFocusedAndReadOnly) {
  TZvPictureFonts fonts;
  form->SetBounds(50, 50, 280, 70);
  for (int styled = 0; styled < 2; ++styled) {
    if (styled) {
      // Static, because the style manager is handed its address and still refers to it after this
      // block, until TearDown resets the style.
      static TEditPictureStyle style;
      TStyleManager::SetStyle(&style);
    }
    auto* focused = Place<TZvEdit>(10, 10, u"Účet 123");
    auto* readOnly = Place<TZvEdit>(145, 10, u"jen ke čtení");
    readOnly->SetReadOnly(true);
    focused->SetFocus();
    ZvPump();
    TZvCanvas image(280, 45, clWhite);
    Paint(image);
    EXPECT_TRUE(ZvPictureMatches(image, styled ? "tests/zcl_edits/data/edits-styled.png"
                                               : "tests/zcl_edits/data/edits-plain.png"));
    // Both passes use the same two places, so the plain edits must be gone before the styled ones
    // are created.
    delete focused;
    delete readOnly;
  }
}

TEST_F(EditPicturesTest, ButtonedEditNormalAndHot) {
  TZvPictureFonts fonts;
  form->SetBounds(50, 50, 280, 70);
  TImageList* images = PictureButtonImages(form);
  auto* normal = Place<TZvEdit>(10, 10, u"C:\\data");
  auto* hot = Place<TZvEdit>(145, 10, u"*.sta");
  for (TZvEdit* e : {normal, hot}) {
    e->SetImages(images);
    e->SetDefaultButtonImages();
    e->Button()->SetVisible(true);
  }
  // The message goes straight to the glyph of one button, so the hot look depends on no real
  // pointer position and the other edit stays normal.
  hot->Button()->Glyph()->Perform(CM_MOUSEENTER);
  TZvCanvas image(280, 45, clWhite);
  Paint(image);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/zcl_edits/data/buttoned-edits.png"));
}

}  // namespace
