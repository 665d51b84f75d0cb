// The combo boxes and memos as they look, against reviewed pictures.
#include <cstdlib>

#include "ExtCtrls.h"
#include "TextCtrlsFixture.h"

namespace {

class TextPicturesTest : public TextCtrlsTest {
 protected:
  // The form gets a fixed colour and the fixture's other control is hidden, so that it cannot
  // appear on a board.
  void SetUp() override {
    TextCtrlsTest::SetUp();
    form->SetColor(clBtnFace);
    other->SetVisible(false);
  }
  // A panel without bevel or caption, so that a picture shows nothing but the controls placed on
  // it.
  TPanel* Board(int W, int H) {
    auto* p = Place<TPanel>(0, 0, W, H);
    p->SetBevelOuter(bvNone);
    p->SetCaption(u"");
    return p;
  }
  TZvComboBox* Combo(TWinControl* ABoard, int L, int T, TComboBoxStyle AStyle) {
    auto* c = Place<TZvComboBox>(L, T, 130, 21, ABoard);
    c->SetStyle(AStyle);
    for (auto* s : {u"Praha", u"Plzeň", u"Brno"}) c->Items()->Add(s);
    return c;
  }
  // One picture covers five states: editable, list with a choice, disabled, focused and hovered.
  // The name selects the picture to compare with, so the same board serves both style modes.
  void CombosBoard(const std::string& AName) {
    auto* board = Board(300, 115);
    Combo(board, 10, 10, csDropDown)->SetText(u"Praha");
    Combo(board, 160, 10, csDropDownList)->SetItemIndex(1);
    auto* disabled = Combo(board, 10, 45, csDropDownList);
    disabled->SetItemIndex(2);
    disabled->SetEnabled(false);
    auto* focused = Combo(board, 160, 45, csDropDown);
    focused->SetText(u"Brno");
    auto* hovered = Combo(board, 10, 80, csDropDownList);
    // Focus and mouse come last, after all the combos exist, and the queue is emptied before the
    // picture is taken.
    focused->SetFocus();
    ZvPump();
    // 120 of the 130 pixels of width, so the mouse rests at the button's end of the combo.
    const TPoint p = hovered->ClientToScreen(TPoint{120, 10});
    ZvSimulateMouseMove(p.X, p.Y);
    ZvPump();
    ZvExpectPicture(board, AName);
  }
  void MemosBoard(const std::string& AName) {
    auto* board = Board(330, 90);
    auto* focused = Place<TZvMemo>(10, 10, 100, 70, board);
    focused->SetText(u"Úhrada\r\nfaktury 12");
    auto* ro = Place<TZvMemo>(120, 10, 100, 70, board);
    ro->SetText(u"Jen ke čtení");
    ro->SetReadOnly(true);
    auto* label = Place<TZvMemo>(230, 10, 90, 70, board);
    // Turned off before binding, so that the memo shows the field's label and not the blob.
    label->SetAutoDisplay(false);
    Bind(label, u"Note");
    focused->SetFocus();
    ZvPump();
    ZvExpectPicture(board, AName);
  }
  TZvPictureFonts fonts;
};

TEST_F(TextPicturesTest, CombosUnderTheFrameworkStyle) {
  SwitchMode("custom");
  CombosBoard("combos-custom");
}

// Without SwitchMode the board is drawn in the mode the fixture starts with.
TEST_F(TextPicturesTest, CombosWithStylesOff) { CombosBoard("combos-off"); }

TEST_F(TextPicturesTest, MemosUnderTheFrameworkStyle) {
  SwitchMode("custom");
  MemosBoard("memos-custom");
}

TEST_F(TextPicturesTest, MemosWithStylesOff) { MemosBoard("memos-off"); }

TEST_F(TextPicturesTest, TheDroppedListWithItsStyledBar) {
  SwitchMode("custom");
  auto* board = Board(160, 140);
  auto* c = Combo(board, 10, 10, csDropDownList);
  // With the three items from Combo this makes ten, more than the six lines shown, so the list
  // needs its scroll bar.
  for (auto* s : {u"Ostrava", u"Olomouc", u"Liberec", u"Zlín", u"Kladno", u"Most", u"Opava"}) c->Items()->Add(s);
  c->SetDropDownCount(6);
  c->SetItemIndex(1);
  c->SetDroppedDown(true);
  ZvPump();
  // The cast keeps -120 in 16 bits as the message's high word: one notch down, which moves the bar
  // off its top position.
  SendMessageW(c->ListHandle(), WM_MOUSEWHEEL, MakeLParam(0, static_cast<uint16_t>(-120)), 0);
  // The board and the dropped list (a popup, no child of the board) on one
  // canvas at the board's place.
  TZvCanvas image(board->Width(), board->Height(), clWhite);
  // The origin is the board's place on the screen, so the list, a window of its own, lands below
  // its combo in the image.
  ZvSetPaintTarget(&image, board->ClientToScreen(TPoint{0, 0}));
  RedrawWindow(board->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Drawn after the board so that the list lies on top. RDW_UPDATENOW makes both paint at once,
  // while the target is still set.
  RedrawWindow(c->ListHandle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  // Taken back before comparing, so no later painting goes into the local image.
  ZvSetPaintTarget(nullptr);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/zcl_textctrls/pictures/combo-list-custom.png",
                               TZvPictureTolerance{24}));
}

}  // namespace
