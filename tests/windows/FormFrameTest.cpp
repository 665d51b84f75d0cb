// A bordered form's frame and caption on the headless backend: the form's
// bounds are its outer rectangle, its client lies inside the frame and
// under the caption, and every screen point of the form and of its
// controls counts them; the mouse at a mapped point reaches the control
// there, on the caption or the frame the form's own non-client area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "ZvWindowFrame.h"

namespace {

class FormFrameTest : public WindowsTest {};

struct TFrameCase {
  const char* Name;
  TFormBorderStyle Style;
  int Left, Top, Right, Bottom;  // the frame's thickness on each side, the caption in Top
};

// The platform's metrics: a caption of 23 pixels (17 for a tool window), a
// sizing frame of 8 with its padding, a fixed one of 3.
const TFrameCase kCases[] = {
    {"bsNone", TFormBorderStyle::bsNone, 0, 0, 0, 0},
    {"bsSingle", bsSingle, 3, 26, 3, 3},
    {"bsSizeable", bsSizeable, 8, 31, 8, 8},
    {"bsDialog", bsDialog, 3, 26, 3, 3},
    {"bsToolWindow", bsToolWindow, 3, 20, 3, 3},
    {"bsSizeToolWin", bsSizeToolWin, 8, 25, 8, 8},
};

TEST_F(FormFrameTest, ScreenPointsOfAFormAndItsControlsCountTheFrameOfEveryBorderStyle) {
  for (const TFrameCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    ZvResetHeadless();
    TForm form(nullptr);
    form.SetBorderStyle(c.Style);
    form.SetBounds(100, 50, 400, 300);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 20, 200, 100);
    auto* button = new TButton(&form);
    button->SetParent(panel);
    button->SetBounds(5, 6, 80, 25);
    auto* fill = new TPanel(&form);
    fill->SetParent(&form);
    fill->SetAlign(alBottom);
    fill->SetHeight(40);
    // Before the window is made the border style already gives the frame.
    EXPECT_EQ(form.ClientOrigin(), (TPoint{100 + c.Left, 50 + c.Top}));
    form.Show();
    ZvPump();

    // The bounds stay the outer rectangle, the client is the inside.
    EXPECT_EQ(form.Left(), 100);
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.ClientWidth(), 400 - c.Left - c.Right);
    EXPECT_EQ(form.ClientHeight(), 300 - c.Top - c.Bottom);
    TRect wr, cr;
    ASSERT_TRUE(GetWindowRect(form.Handle(), wr));
    ASSERT_TRUE(GetClientRect(form.Handle(), cr));
    EXPECT_EQ(wr, Rect(100, 50, 500, 350));
    EXPECT_EQ(cr, Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
    // Aligned children fill the client; children keep their client places.
    EXPECT_EQ(fill->BoundsRect(), Rect(0, form.ClientHeight() - 40, form.ClientWidth(), form.ClientHeight()));
    EXPECT_EQ(panel->Left(), 10);

    const TPoint origin{100 + c.Left, 50 + c.Top};
    EXPECT_EQ(form.ClientOrigin(), origin);
    EXPECT_EQ(form.ClientToScreen(TPoint{7, 9}), (TPoint{origin.X + 7, origin.Y + 9}));
    EXPECT_EQ(form.ScreenToClient(origin), (TPoint{0, 0}));
    const TPoint at = button->ClientToScreen(TPoint{4, 3});
    EXPECT_EQ(at, (TPoint{origin.X + 10 + 5 + 4, origin.Y + 20 + 6 + 3}));
    EXPECT_EQ(button->ScreenToClient(at), (TPoint{4, 3}));
    ASSERT_TRUE(GetWindowRect(button->Handle(), wr));
    EXPECT_EQ(wr, Rect(origin.X + 15, origin.Y + 26, origin.X + 95, origin.Y + 51));

    // The mouse at the mapped point reaches the button at its own point.
    EXPECT_EQ(WindowFromPoint(at), button->Handle());
    std::vector<std::string> downs;
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
      downs.push_back("button " + std::to_string(x) + "," + std::to_string(y));
    };
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
      downs.push_back("form " + std::to_string(x) + "," + std::to_string(y));
    };
    ZvSimulateClick(at.X, at.Y);
    ZvSimulateClick(origin.X + 300, origin.Y + 5);
    EXPECT_EQ(downs, (std::vector<std::string>{"button 4,3", "form 300,5"}));
    // The caption and the frame are the form's and its non-client area: a
    // press there reaches no control's mouse handler.
    const LPARAM caption = ZvPointToLParam(300, 50 + c.Top / 2), edge = ZvPointToLParam(100, 348);
    if (c.Top == 0) {
      EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, caption), HTCLIENT);
      continue;
    }
    EXPECT_EQ(WindowFromPoint(TPoint{300, 50 + c.Top / 2}), form.Handle());
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, caption), HTCAPTION);
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NCHITTEST, 0, edge),
              c.Left == 8 ? LRESULT{HTBOTTOMLEFT} : LRESULT{HTBORDER});
    downs.clear();
    ZvSimulateClick(300, 50 + c.Top / 2);
    ZvSimulateClick(101, 200);
    EXPECT_TRUE(downs.empty());
  }
}

// Sizing the client gives the outer bounds the frame; a form in a parent
// is a child window without one.
TEST_F(FormFrameTest, TheClientSizeSetsTheOuterBoundsAndAnEmbeddedFormHasNoFrame) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 100);
  form.SetClientSize(300, 200);
  EXPECT_EQ(form.Width(), 316);
  EXPECT_EQ(form.Height(), 239);
  form.SetBorderStyle(bsDialog);
  form.Show();
  ZvPump();
  EXPECT_EQ(form.ClientWidth(), 310);

  TForm host(nullptr);
  host.SetBorderStyle(TFormBorderStyle::bsNone);
  host.SetBounds(40, 30, 500, 400);
  TForm inner(nullptr);
  inner.SetParent(&host);
  inner.SetBounds(10, 10, 200, 100);
  host.Show();
  inner.Show();
  ZvPump();
  EXPECT_EQ(inner.ClientWidth(), 200);
  EXPECT_EQ(inner.ClientOrigin(), (TPoint{50, 40}));
  EXPECT_EQ(ZvWindowFrame(inner.Handle()), TRect{});
}

// The frame follows the styles where the platform computes it anew: a new
// border style (the client realigned inside the kept bounds), and a style
// changed by hand once the frame is told changed.
TEST_F(FormFrameTest, TheFrameFollowsANewBorderStyleAndAChangedFrame) {
  TForm form(nullptr);
  form.SetBorderStyle(bsToolWindow);
  form.SetBounds(10, 10, 300, 200);
  auto* bottom = new TPanel(&form);
  bottom->SetParent(&form);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(30);
  form.Show();
  ZvPump();
  EXPECT_EQ(form.ClientHeight(), 177);
  EXPECT_EQ(bottom->Top(), 147);
  form.SetBorderStyle(bsDialog);
  ZvPump();
  EXPECT_EQ(form.Height(), 200);
  EXPECT_EQ(form.ClientHeight(), 171);
  EXPECT_EQ(bottom->Top(), 141);

  form.SetBorderStyle(bsToolWindow);
  ZvPump();
  const HWND h = form.Handle();
  SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) & ~static_cast<intptr_t>(WS_EX_TOOLWINDOW));
  EXPECT_EQ(ZvWindowFrame(h), Rect(3, 20, 3, 3));
  SetWindowPos(h, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(ZvWindowFrame(h), Rect(3, 26, 3, 3));
  TRect client;
  GetClientRect(h, client);
  EXPECT_EQ(client, Rect(0, 0, 294, 171));
}

}  // namespace
