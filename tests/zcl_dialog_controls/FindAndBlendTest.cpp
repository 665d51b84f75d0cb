// The find dialog (parent form, the guard while it is destroyed, the
// profiler scope, finding) and the image blend (the channel formula, the
// alpha's low byte, empty rectangles, one bitmap drawn).
#include "DialogControlsFixture.h"
#include "ProfilerSupport.h"
#include "uImageFilters.h"
#include "uZvFindDialog.h"

namespace {

using FindDialogs = DialogControlsTest;

// Execute returns while the dialog is still visible, so its form can be examined. A second Execute
// without a parent must clear all that the first one set: the modal parent, the popup parent and
// the owner window.
TEST_F(FindDialogs, TheParentFormIsTakenAndCleared) {
  TZvFindDialog dialog(nullptr);
  EXPECT_TRUE(dialog.Execute(form.get()));
  ASSERT_NE(dialog.Form(), nullptr);
  EXPECT_EQ(dialog.ModalParentForm(), form.get());
  EXPECT_EQ(dialog.OwnerWnd(), form->Handle());
  EXPECT_EQ(dialog.Form()->PopupParent(), form.get());
  EXPECT_TRUE(dialog.Form()->Visible());
  // The cast selects the overload that takes a form; it is given none.
  EXPECT_TRUE(dialog.Execute(static_cast<TCustomForm*>(nullptr)));
  EXPECT_EQ(dialog.ModalParentForm(), nullptr);
  EXPECT_EQ(dialog.Form()->PopupParent(), nullptr);
  EXPECT_EQ(dialog.OwnerWnd(), HWND(0));
}

TEST_F(FindDialogs, FindNextReportsTextAndOptions) {
  TZvFindDialog dialog(nullptr);
  dialog.SetFindText(u"Novák");
  dialog.Execute(form.get());
  UnicodeString found;
  TFindOptions options;
  // The text and options are copied at the moment the event fires, so the checks below see what a
  // handler would see.
  dialog.OnFind = [&](TObject*) { found = dialog.FindText(), options = dialog.Options(); };
  // Changes the text in the dialog's own edit after Execute, so the event must report this one and
  // not the "Novák" set beforehand.
  dialog.Form()->FindEdit()->SetText(u"Nováková");
  dialog.Form()->MatchCase()->SetChecked(true);
  dialog.Form()->FindNextButton()->Click();
  EXPECT_EQ(found, u"Nováková");
  EXPECT_TRUE(options.Contains(frMatchCase));
  EXPECT_TRUE(options.Contains(frDown));
  EXPECT_TRUE(options.Contains(frFindNext));
  EXPECT_FALSE(options.Contains(frWholeWord));
}

TEST_F(FindDialogs, AMessageDuringDestructionIsSwallowed) {
  TMessage m{WM_USER + 1, 0, 0, 0};
  // Declared outside the block because the dialog's destructor still writes to it through OnClose.
  std::vector<bool> handled;
  {
    TZvFindDialog dialog(nullptr);
    dialog.Execute(form.get());
    EXPECT_FALSE(dialog.MessageHook(m));
    EXPECT_FALSE(dialog.Destroying());
    // Closing while it is destroyed: the hook answers handled.
    TZvFindDialog* d = &dialog;
    // The destructor closes the dialog and so runs this handler while destruction is under way.
    // The single true expected at the end also shows that OnClose fired exactly once.
    dialog.OnClose = [&, d](TObject*) { handled.push_back(d->MessageHook(m)); };
  }
  EXPECT_EQ(handled, std::vector<bool>{true});
}

TEST_F(FindDialogs, EveryExecuteIsAProfilerScope) {
  TProfilerSeams seams;
  TProfilerRig rig;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  // The profiler extension has to be registered before the dialogs run, and it is taken out again
  // at the end because the application context outlives this test.
  internals->RegisterExtension(IZvProfilerACe::IID, rig.Ace);
  rig.Ace->Start();
  {
    TZvFindDialog dialog(nullptr);
    // Execute without a parent must be counted like the one with a parent, which makes two.
    dialog.Execute();
    dialog.Execute(form.get());
  }
  rig.Ace->Stop();
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  EXPECT_EQ(rig.ScopeCounts("ZCLCustFindDialog/Execute"), std::make_pair(2, 2));
}

TEST_F(FindDialogs, ThePictureOfTheDialog) {
  TZvPictureFonts fonts;
  TZvFindDialog dialog(nullptr);
  dialog.SetFindText(u"Platební příkaz");
  dialog.SetOptions({frDown, frWholeWord});
  dialog.Execute();
  ZvExpectPicture(dialog.Form(), "find-dialog");
}

// Each channel is (picture * alpha + colour * (255 - alpha) + 127) / 255, so alpha weighs the
// picture and not the colour, and the 127 rounds to nearest. In the last row the middle channel is
// (0x20 * 100 + 0x50 * 155 + 127) / 255 = 15727 / 255 = 61 = 0x3D.
TEST(ImageBlend, TheChannelsMixByAlpha) {
  struct Case {
    TColor Picture, Colour;
    int Alpha;
    TColor Result;
  } cases[] = {
      {clWhite, clBlack, 128, 0x808080},         // (255 * 128 + 127) / 255 = 128
      {0x336699, clRed, 255, 0x336699},          // alpha 255 keeps the picture
      {0x336699, 0x0A141E, 0, 0x0A141E},         // alpha 0 paints the colour
      {clWhite, clBlack, 384, 0x808080},         // only the low byte: 384 acts as 128
      {0x000000, 0xFFFFFF, 1, 0xFEFEFE},         // (0 + 255 * 254 + 127) / 255 = 254
      {0x102030, 0x605040, 100, 0x413D3A},        // (0x10 * 100 + 0x60 * 155 + 127) / 255 = 0x41, ...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Alpha);
    TZvCanvas surface(10, 10, c.Picture);
    TCanvas canvas(&surface);
    ImageBlend(canvas, Rect(2, 3, 7, 8), c.Colour, c.Alpha);
    // The rectangle covers x 2 to 6 and y 3 to 7, so these two pixels are its first and last
    // corners. The next two lie just outside it on the right and on the left.
    EXPECT_EQ(surface.GetPixel(2, 3), c.Result);
    EXPECT_EQ(surface.GetPixel(6, 7), c.Result);
    EXPECT_EQ(surface.GetPixel(7, 7), c.Picture) << "right edge excluded";
    EXPECT_EQ(surface.GetPixel(1, 3), c.Picture);
  }
}

TEST(ImageBlend, EmptyRectanglesLeaveTheCanvasAndOneBitmapIsDrawn) {
  // Zero width, zero height, right before left, and bottom above top.
  for (TRect r : {Rect(2, 2, 2, 8), Rect(2, 2, 8, 2), Rect(8, 2, 2, 8), Rect(2, 8, 8, 2)}) {
    TZvRecordingCanvas surface(10, 10, clWhite);
    TCanvas canvas(&surface);
    // Alpha 0 would paint solid black, so any drawing at all would show in the white pixel checked
    // below.
    ImageBlend(canvas, r, clBlack, 0);
    EXPECT_TRUE(surface.Calls.empty());
    EXPECT_EQ(surface.GetPixel(4, 4), clWhite);
  }
  TZvRecordingCanvas surface(10, 10, clWhite);
  TCanvas canvas(&surface);
  ImageBlend(canvas, Rect(1, 1, 9, 5), clBlack, 128);
  // The size is 9 - 1 = 8 by 5 - 1 = 4. A single entry means the area is blended in memory and
  // drawn once, not pixel by pixel.
  EXPECT_EQ(surface.Calls, std::vector<std::string>{"Draw 1,1 8x4"});
}

TEST(ImageBlend, ThePictureOfABlendedArea) {
  TZvCanvas surface(120, 60, clWhite);
  TCanvas canvas(&surface);
  canvas.Brush.SetColor(0x2F6FB3);
  canvas.FillRect(Rect(0, 0, 60, 60));
  canvas.Brush.SetColor(0x3FA34D);
  canvas.FillRect(Rect(60, 0, 120, 30));
  // The rectangle overlaps both filled areas and the bare white one. At alpha 96 a channel of 0x2F
  // becomes (47 * 96 + 255 * 159 + 127) / 255 = 177.
  ImageBlend(canvas, Rect(20, 10, 100, 50), clWhite, 96);
  EXPECT_TRUE(ZvPictureMatches(surface, "tests/zcl_dialog_controls/pictures/image-blend.png"));
}

}  // namespace
