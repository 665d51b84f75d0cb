// The desktop backend on a virtual X display, driven as a user drives it:
// the real keyboard and mouse through xdotool, the picture read from the
// display's frame buffer. A form shows as a window at its place and looks
// as its headless picture; typed keys reach the time and date edits; a
// popup menu opens at the mouse and a click runs its item; a combo's
// drop-down opens below it and closes on Escape; the focus going to
// another program deactivates the form and tells the application, the
// focus moving between our windows does not; an idle modal dialog sleeps
// until another thread ends it; an event sent to a window already gone
// ends nothing; Ctrl chords go through the desktop's clipboard, the space
// bar groups a number's digits and a date mask takes "5.3.2024".
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "AppEvnts.h"
#include "Canvas.h"
#include "DateUtils.h"
#include "ExtCtrls.h"
#include "Dialogs.h"
#include "Forms.h"
#include "HintWindow.h"
#include "Menus.h"
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "VirtualDisplay.h"
#include "ZvInteractive.h"
#include "ZvScreenBackend.h"
#include "ZvSdl.h"
#include "ZvWindowFrame.h"
#include "iFormatSettings.h"
#include "Mask.h"
#include "iDateTime.h"
#include "uZCLDateEdit.h"
#include "iZCLMessageBox.h"
#include "uZCLMessageBoxForm.h"
#include "uZCLNumEdit.h"
#include "uZCLTimeEdit.h"

namespace {

class ScreenDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvResetHeadless();
    Display = std::make_unique<TZvVirtualDisplay>();
    OLVAR_REQUIRE_DISPLAY(*Display);
    User.emplace();
  }
  void TearDown() override {
    Form.reset();
    ZvStopScreen();
    User.reset();
    Display.reset();
    ZvResetHeadless();
  }
  // Handles the desktop's events until APred holds (at most five seconds).
  bool PumpUntil(const std::function<bool()>& APred) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      if (APred()) return true;
      if (!Application()->ProcessOne() && !ZvScreenWait(Form->Handle())) return APred();
    }
    return APred();
  }
  // Lets the events an input tool sent arrive and be handled.
  void Settle() {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
      if (!Application()->ProcessOne()) ZvScreenWait(Form->Handle());
  }
  void ShowForm() {
    Form->Show();
    ZvPump();
    ASSERT_TRUE(ZvScreenRunning());
    ASSERT_NE(ZvScreenWindowId(Form->Handle()), 0u);
    // No window manager gives the new window the keyboard: the user's
    // click would, the tool does it here.
    Display->Xdotool(
        {"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern(U8(Form->Caption())), "windowfocus"});
    Settle();
  }
  // The form to show at its place, and a control of it.
  void NewForm(const char16_t* ACaption, int X, int Y, int W, int H) {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(X, Y, W, H);
    Form->SetCaption(ACaption);
  }
  template <class T>
  T* Put(int X, int Y, int W, int H) {
    auto* c = new T(Form.get());
    c->SetParent(Form.get());
    c->SetBounds(X, Y, W, H);
    return c;
  }
  // xdotool at a point of a control.
  void ClickAt(TControl* AControl, int X, int Y, int AButton = 1) {
    TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    Display->Xdotool({"mousemove", std::to_string(p.X), std::to_string(p.Y)});
    Display->Xdotool({"click", std::to_string(AButton)});
    Settle();
  }

  // A click into the control, a key (Home, say) and text typed key by key.
  void TypeInto(TControl* AControl, const char* AKey, const char* AText) {
    ClickAt(AControl, 3, 10);
    Display->Xdotool({"key", AKey});
    Display->Xdotool({"type", "--delay", "30", AText});
  }

  // A form titled "Obrazovka" at 200,150 with an edit and a button.
  TEdit* MakeEditAndButtonForm() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(200, 150, 300, 140);
    Form->SetCaption(u"Obrazovka");
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetBounds(12, 12, 180, 21);
    edit->SetText(u"Účet 123");
    auto* button = new TButton(Form.get());
    button->SetParent(Form.get());
    button->SetBounds(12, 60, 90, 25);
    button->SetCaption(u"OK");
    return edit;
  }
  // How many pixels of the display at the form's client area differ from
  // the picture the pictures' tests would take of the form (waits until
  // the form's white edit shows there).
  int DifferingFromPicture() { return DifferingFromPicture(Form->Handle()); }
  // The same for any window: its client area on the display against its
  // headless picture.
  int DifferingFromPicture(HWND AWnd) {
    TRect client;
    GetClientRect(AWnd, client);
    const int w = client.Width(), h = client.Height();
    const TPoint at = ZvClientOrigin(AWnd);
    TZvCanvas picture(w, h, clWhite);
    ZvSetPaintTarget(&picture, at);
    RedrawWindow(AWnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ZvSetPaintTarget(nullptr);
    // The picture took the window's paint: the desktop's image paints anew.
    RedrawWindow(AWnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    std::vector<uint32_t> shot;
    int differ = -1;
    PumpUntil([&] {
      shot = Display->Screenshot(at.X, at.Y, w, h);
      if (shot.empty()) return false;
      differ = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t s = shot[size_t(y * w + x)];
          TColor c = picture.GetPixel(x, y) & 0xFFFFFF;
          TColor fromShot = ((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF);
          if (c != fromShot) ++differ;
        }
      return differ == 0;
    });
    return differ;
  }

  std::unique_ptr<TZvVirtualDisplay> Display;
  std::optional<TZvInteractiveScope> User;
  std::unique_ptr<TForm> Form;
};

}  // namespace

TEST_F(ScreenDisplayTest, AFormShowsAtItsPlaceAsItsHeadlessPicture) {
  MakeEditAndButtonForm();
  ShowForm();
  EXPECT_EQ(Display->Xdotool({"search", "--onlyvisible", "--name", "^Obrazovka$"}), 0);
  EXPECT_EQ(DifferingFromPicture(), 0);
}

// The user moves the window (the window manager would do the same when it
// places a new window): every control stays drawn at the new place.
TEST_F(ScreenDisplayTest, AMovedWindowKeepsItsWholePicture) {
  MakeEditAndButtonForm();
  ShowForm();
  ASSERT_EQ(DifferingFromPicture(), 0);
  Display->Xdotool({"search", "--onlyvisible", "--name", "^Obrazovka$", "windowmove", "300", "100"});
  ASSERT_TRUE(PumpUntil([&] { return Form->ClientOrigin() == TPoint{300, 100}; }));
  Settle();
  EXPECT_EQ(DifferingFromPicture(), 0);
}

// Hiding or showing a windowed control, on the form or on a tab sheet,
// repaints its place at once; a label's new caption erases no control
// beside it.
TEST_F(ScreenDisplayTest, HiddenAndShownControlsAndNewCaptionsShowAtOnce) {
  TEdit* edit = MakeEditAndButtonForm();
  Form->SetHeight(260);
  auto* pages = new TPageControl(Form.get());
  pages->SetParent(Form.get());
  pages->SetBounds(110, 50, 180, 120);
  auto* sheet = new TTabSheet(Form.get());
  sheet->SetCaption(u"Obecné");
  sheet->SetPageControl(pages);
  auto* box = new TCheckBox(Form.get());
  box->SetParent(sheet);
  box->SetBounds(8, 8, 120, 20);
  box->SetCaption(u"MT940_SEPA");
  auto* label = new TLabel(Form.get());
  label->SetParent(Form.get());
  label->SetAutoSize(false);
  label->SetBounds(12, 180, 200, 40);
  label->SetCaption(u"Banka");
  auto* below = new TEdit(Form.get());
  below->SetParent(Form.get());
  below->SetBounds(12, 195, 180, 21);
  below->SetText(u"Předčíslí");
  ShowForm();
  ASSERT_EQ(DifferingFromPicture(), 0);
  const struct {
    const char* What;
    std::function<void()> Do;
  } steps[] = {
      {"the edit hidden", [&] { edit->SetVisible(false); }},
      {"the edit shown", [&] { edit->SetVisible(true); }},
      {"the box on the sheet hidden", [&] { box->SetVisible(false); }},
      {"the box on the sheet shown", [&] { box->SetVisible(true); }},
      {"the label's caption changed", [&] { label->SetCaption(u"Komerční banka"); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do();
    Settle();
    EXPECT_EQ(DifferingFromPicture(), 0);
  }
}

// The window's names as window lists read them (the Latin-1 hint where the
// title fits it, UTF-8 where it does not, the UTF-8 one always)
// and the application's icon on the window.
TEST_F(ScreenDisplayTest, AWindowCarriesItsTitleAndTheApplicationIcon) {
  const struct {
    const char16_t* Title;
    const char* Utf8;
    const char* NameType;
    std::string Name;
  } cases[] = {
      {u"nastavení", "nastavení", "STRING", "nastaven\xED"},
      {u"Předčíslí účtu", "Předčíslí účtu", "UTF8_STRING", "Předčíslí účtu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Utf8);
    MakeEditAndButtonForm();
    Form->SetCaption(c.Title);
    ShowForm();
    std::vector<unsigned long> ids = Display->WindowsNamed(TZvVirtualDisplay::TitlePattern(c.Utf8));
    ASSERT_EQ(ids.size(), 1u);
    auto net = Display->Property(ids[0], "_NET_WM_NAME");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->Type, "UTF8_STRING");
    EXPECT_EQ(std::string(net->Bytes.begin(), net->Bytes.end()), c.Utf8);
    auto name = Display->Property(ids[0], "WM_NAME");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Type, c.NameType);
    EXPECT_EQ(std::string(name->Bytes.begin(), name->Bytes.end()), c.Name);
    auto icon = Display->Property(ids[0], "_NET_WM_ICON");
    ASSERT_TRUE(icon);
    ASSERT_GE(icon->Items.size(), 2u);
    const TZvIconImage* app = Application()->Icon().Image();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(icon->Items[0], app->Width);
    EXPECT_EQ(icon->Items[1], app->Height);
    ASSERT_EQ(icon->Items.size(), 2u + size_t(app->Width) * size_t(app->Height));
    // The icon's middle pixel as the application's icon has it, opaque.
    const size_t middle = size_t(app->Height / 2) * size_t(app->Width) + size_t(app->Width / 2);
    EXPECT_EQ(static_cast<uint32_t>(icon->Items[2 + middle]), 0xFF000000u | (app->Pixels[middle] & 0xFFFFFF));
    Form.reset();
    ZvPump();
  }
}

// A hot-tracking page control highlights the tab under the mouse and
// shows it plain again once the mouse leaves the window.
TEST_F(ScreenDisplayTest, AHotTabIsPlainAgainOnceTheMouseLeavesTheWindow) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(200, 150, 300, 140);
  Form->SetCaption(u"Obrazovka");
  auto* pages = new TPageControl(Form.get());
  pages->SetParent(Form.get());
  pages->SetBounds(10, 10, 280, 120);
  pages->SetHotTrack(true);
  for (const char16_t* caption : {u"Obecné", u"Výpisy"}) {
    auto* sheet = new TTabSheet(Form.get());
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  ShowForm();
  const TRect tab = pages->TabRect(1);
  const TPoint at = pages->ClientToScreen(TPoint{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
  auto moveTo = [&](int X, int Y) {
    Display->Xdotool({"mousemove", std::to_string(X), std::to_string(Y)});
    Settle();
  };
  moveTo(100, 400);
  ASSERT_EQ(DifferingFromPicture(), 0);
  const TPoint origin = Form->ClientToScreen(TPoint{0, 0});
  std::vector<uint32_t> plain = Display->Screenshot(origin.X, origin.Y, 300, 40);
  moveTo(at.X, at.Y);
  EXPECT_NE(Display->Screenshot(origin.X, origin.Y, 300, 40), plain) << "the tab under the mouse is not hot";
  moveTo(100, 400);
  EXPECT_EQ(Display->Screenshot(origin.X, origin.Y, 300, 40), plain) << "the tab stays hot";
}

// Without a window manager the display gives the keyboard back to nobody
// when a window that had it goes: a hint shown and gone under the mouse
// leaves the keyboard with the form, and typing goes on into the edit.
TEST_F(ScreenDisplayTest, TypingGoesOnAfterAHintWindowCameAndWent) {
  TEdit* edit = MakeEditAndButtonForm();
  edit->SetText(u"");
  Application()->HintPause = 100;
  Application()->HintHidePause = 400;
  auto* button = dynamic_cast<TButton*>(Form->Controls(1));
  ASSERT_NE(button, nullptr);
  button->SetHint(u"Uloží nastavení");
  button->SetShowHint(true);
  ShowForm();
  edit->SetFocus();
  Display->Xdotool({"type", "--delay", "30", "ab"});
  Settle();
  ASSERT_EQ(U8(edit->Text()), "ab");
  // The mouse rests on the button until its hint shows, then goes.
  const TPoint p = button->ClientToScreen(TPoint{10, 10});
  Display->Xdotool({"mousemove", std::to_string(p.X), std::to_string(p.Y)});
  bool hintShown = PumpUntil([] {
    for (HWND h : ZvTopLevelWindows())
      if (IsWindowVisible(h) && dynamic_cast<THintWindow*>(TWinControl::FindControl(h))) return true;
    return false;
  });
  EXPECT_TRUE(hintShown);
  Display->Xdotool({"mousemove", "20", "20"});
  PumpUntil([] {
    for (HWND h : ZvTopLevelWindows())
      if (IsWindowVisible(h) && dynamic_cast<THintWindow*>(TWinControl::FindControl(h))) return false;
    return true;
  });
  Settle();
  Display->Xdotool({"type", "--delay", "30", "cd"});
  Settle();
  EXPECT_EQ(U8(edit->Text()), "abcd");
}

// Keys typed ahead, faster than the form takes them, reach the edit in the
// order typed: the character a key makes of itself (Backspace, a Ctrl
// chord) comes before the text typed after it.
TEST_F(ScreenDisplayTest, KeysTypedAheadKeepTheirOrder) {
  TEdit* edit = MakeEditAndButtonForm();
  ShowForm();
  edit->SetFocus();
  Display->Xdotool({"key", "--delay", "0", "ctrl+a", "x", "y", "BackSpace", "z", "Return", "w"});
  PumpUntil([&] { return edit->Text() == u"xzw"; });
  EXPECT_EQ(U8(edit->Text()), "xzw");
}

// A form whose designer chose no control to focus gives the keys typed at
// once to its first control in tab order; one that chose a control, to it.
TEST_F(ScreenDisplayTest, KeysTypedAtOnceReachTheFirstControlOrTheChosenOne) {
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    NewForm(u"Příkaz", 100, 100, 300, 140);
    auto* first = Put<TEdit>(10, 10, 120, 21);
    auto* second = Put<TEdit>(10, 50, 120, 21);
    second->SetTabOrder(0);
    if (chosen) Form->SetActiveControl(first);
    ShowForm();
    Display->Xdotool({"type", "--delay", "30", "ab"});
    TEdit* const typedInto = chosen ? first : second;
    PumpUntil([&] { return typedInto->Text() == u"ab"; });
    EXPECT_EQ(U8(typedInto->Text()), "ab");
    EXPECT_EQ(U8((chosen ? second : first)->Text()), "");
    Form.reset();
    ZvStopScreen();
  }
}

// On a Czech keyboard Alt with the key of "ř" (the key of "5") is the
// accelerator of "&Řádek", Alt with the key of "ů" that of "&Ůčet"; ASCII
// letters stay with their keys, and with Shift the key's digit is typed.
TEST_F(ScreenDisplayTest, AltWithACzechLetterOfTheLayoutIsItsAccelerator) {
  if (Display->Program({"setxkbmap", "cz"}) != 0) GTEST_SKIP() << "no Czech layout for the display";
  NewForm(u"Řádky", 100, 100, 300, 200);
  Put<TEdit>(10, 10, 120, 21);
  std::string clicks;
  int top = 40;
  for (const char16_t* caption : {u"&Řádek", u"&Ůčet", u"&Save", u"&5"}) {
    auto* button = Put<TButton>(10, top, 90, 23);
    top += 25;
    button->SetCaption(caption);
    button->OnClick = [&clicks, caption](TObject*) { clicks += U8(caption) + " "; };
  }
  ShowForm();
  for (const char* key : {"alt+rcaron", "alt+uring", "alt+s", "alt+shift+5"}) {
    Display->Xdotool({"key", key});
    Settle();
  }
  EXPECT_EQ(clicks, "&Řádek &Ůčet &Save &5 ");
}

// A form without an owner window (a popup, a progress window) that took the
// keys gives them back to the window it came over when it closes, hidden
// or freed by its own button: before, no window was active afterwards and
// what the user typed next reached no control.
TEST_F(ScreenDisplayTest, KeysGoBackToTheFormAnOwnerlessFormCameOverWhenItCloses) {
  for (TCloseAction closing : {caHide, caFree}) {
    SCOPED_TRACE(closing == caFree ? "freed" : "hidden");
    TEdit* edit = MakeEditAndButtonForm();
    edit->SetText(u"");
    ShowForm();
    edit->SetFocus();
    Display->Xdotool({"type", "--delay", "30", "ab"});
    PumpUntil([&] { return edit->Text() == u"ab"; });
    ASSERT_EQ(U8(edit->Text()), "ab");
    auto* popup = new TForm(nullptr);
    popup->SetBounds(260, 200, 160, 80);
    popup->SetCaption(u"Výběr");
    auto* ok = new TButton(popup);
    ok->SetParent(popup);
    ok->SetBounds(10, 10, 90, 25);
    ok->SetCaption(u"OK");
    int clicks = 0;
    ok->OnClick = [&clicks, popup](TObject*) {
      ++clicks;
      popup->Close();
    };
    popup->OnClose = [closing](TObject*, TCloseAction& AAction) { AAction = closing; };
    popup->Show();
    Settle();
    ASSERT_EQ(GetActiveWindow(), popup->Handle());
    ASSERT_TRUE(ok->Focused());
    const HWND popupHandle = popup->Handle();
    Display->Xdotool({"key", "Return"});
    PumpUntil([&] { return closing == caFree ? !IsWindow(popupHandle) : !popup->Visible(); });
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetActiveWindow(), Form->Handle());
    Display->Xdotool({"type", "--delay", "30", "cd"});
    PumpUntil([&] { return edit->Text() == u"abcd"; });
    EXPECT_EQ(U8(edit->Text()), "abcd");
    // Enter again presses the button of the hidden form no more.
    Display->Xdotool({"key", "Return"});
    Settle();
    EXPECT_EQ(clicks, 1);
    if (closing == caHide) delete popup;
    Form.reset();
    ZvStopScreen();
  }
}

// The keys typed after a modal box closed by the keyboard reach the edit
// that had them before the box came.
TEST_F(ScreenDisplayTest, KeysTypedAfterAModalBoxClosedReachTheEditThatHadThem) {
  TEdit* edit = MakeEditAndButtonForm();
  edit->SetText(u"");
  ShowForm();
  edit->SetFocus();
  const std::string title = TZvVirtualDisplay::TitlePattern("Dotaz");
  std::atomic<bool> shown{false};
  Display->ActWhenShown(title, [&] {
    shown = Display->Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"}) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Display->Xdotool({"key", "n"});
  });
  const int answer = ZCLMessageBox::Show(u"Dotaz", u"Uložit změny?", mdConfirm, mdbYesNo, 0, 0, false, nullptr, 0);
  Display->Join();
  Settle();
  EXPECT_TRUE(shown.load());
  EXPECT_EQ(answer, mrNo);
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  Display->Xdotool({"type", "--delay", "30", "cd"});
  PumpUntil([&] { return edit->Text() == u"cd"; });
  EXPECT_EQ(U8(edit->Text()), "cd");
}

// Keys typed after the focused edit, or the panel holding it, was hidden
// reach no control (before, the hidden edit took them); Tab then goes on
// to the edit left.
TEST_F(ScreenDisplayTest, KeysTypedAfterTheFocusedEditIsHiddenReachNoControl) {
  for (bool panelHidden : {false, true}) {
    SCOPED_TRACE(panelHidden);
    NewForm(u"Příkaz", 100, 100, 300, 160);
    auto* panel = Put<TPanel>(5, 5, 200, 60);
    auto* first = new TEdit(Form.get());
    first->SetParent(panel);
    first->SetBounds(5, 5, 120, 21);
    auto* second = Put<TEdit>(10, 90, 120, 21);
    ShowForm();
    ASSERT_TRUE(first->Focused());
    (panelHidden ? static_cast<TWinControl*>(panel) : first)->SetVisible(false);
    Display->Xdotool({"type", "--delay", "30", "ab"});
    Settle();
    EXPECT_EQ(U8(first->Text()), "");
    EXPECT_EQ(U8(second->Text()), "");
    // Tab then goes to the edit left, skipping the hidden one.
    Display->Xdotool({"key", "Tab"});
    Settle();
    Display->Xdotool({"type", "--delay", "30", "cd"});
    PumpUntil([&] { return second->Text() == u"cd"; });
    EXPECT_EQ(U8(second->Text()), "cd");
    EXPECT_EQ(U8(first->Text()), "");
    Form.reset();
    ZvStopScreen();
  }
}

// The folder browser over many folders opens scrolled to its start folder;
// the wheel scrolls the tree and the arrow keys move the selection, the
// tree following it.
TEST_F(ScreenDisplayTest, TheFolderTreeShowsItsStartAndFollowsTheWheelAndTheKeys) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("olvar-folder-tree-" + std::to_string(::getpid()));
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "slozka%02d", i);
    std::filesystem::create_directories(root / name);
  }
  auto* browser = new TZvBrowseFolderForm(nullptr, u"Vyberte složku", U16((root / "slozka35").string()), 0,
                                          U16(root.string()));
  Form.reset(browser);
  Form->SetLeft(200);
  Form->SetTop(100);
  ShowForm();
  TTreeView* tree = browser->Tree();
  auto row = [&](TTreeNode* ANode) {
    std::vector<TTreeNode*> rows = tree->VisibleNodes();
    return int(std::find(rows.begin(), rows.end(), ANode) - rows.begin());
  };
  const int page = tree->ClientRect().Height() / 16;
  ASSERT_NE(tree->Selected(), nullptr);
  EXPECT_EQ(U8(tree->Selected()->Text()), "slozka35");
  const int start = row(tree->Selected());
  EXPECT_GE(start, tree->TopIndex());
  EXPECT_LT(start, tree->TopIndex() + page) << "the start folder is scrolled out of view";
  // The wheel up over the tree, three notches.
  const TPoint mid = tree->ClientToScreen(TPoint{tree->Width() / 2, tree->Height() / 2});
  Display->Xdotool({"mousemove", std::to_string(mid.X), std::to_string(mid.Y)});
  const int before = tree->TopIndex();
  Display->Xdotool({"click", "--repeat", "3", "4"});
  Settle();
  EXPECT_LT(tree->TopIndex(), before) << "the wheel did not scroll the tree";
  // The keys: the tree has the focus; Down moves on, and the tree follows.
  tree->SetFocus();
  Settle();
  Display->Xdotool({"key", "Down", "Down"});
  Settle();
  ASSERT_NE(tree->Selected(), nullptr);
  EXPECT_EQ(U8(tree->Selected()->Text()), "slozka37");
  const int now = row(tree->Selected());
  EXPECT_GE(now, tree->TopIndex());
  EXPECT_LT(now, tree->TopIndex() + page) << "the selection went out of view";
  Form.reset();
  std::filesystem::remove_all(root);
}

// A typed folder that does not exist is refused with a line of text below
// the edit: the tree, the edit and the buttons stay drawn.
TEST_F(ScreenDisplayTest, ARefusedFolderLeavesTheFolderBrowserWhole) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("olvar-folder-refused-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "vypisy");
  auto* browser = new TZvBrowseFolderForm(nullptr, u"Vyberte složku", U16(root.string()), BIF_EDITBOX | BIF_VALIDATE,
                                          U16(root.string()));
  Form.reset(browser);
  Form->SetLeft(200);
  Form->SetTop(100);
  ShowForm();
  ASSERT_EQ(DifferingFromPicture(), 0);
  browser->PathEdit()->SetText(U16((root / "neni").string()));
  browser->Confirm();
  Settle();
  EXPECT_EQ(browser->ModalResult(), mrNone) << "the missing folder was taken";
  EXPECT_EQ(DifferingFromPicture(), 0);
  Form.reset();
  std::filesystem::remove_all(root);
}

TEST_F(ScreenDisplayTest, TheKeyboardTypesIntoTimeAndDateEdits) {
  TFormatSettings fs = ZRLFormatSettings::New();
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.ShortTimeFormat = u"hh:nn";
  fs.LongTimeFormat = u"hh:nn:ss";
  ZRLFormatSettings::SetThreadSettings(fs);
  NewForm(u"Termín", 100, 100, 300, 120);
  auto* time = Put<TZCLTimeEdit>(10, 10, 100, 21);
  auto* date = Put<TZCLDateEdit>(10, 50, 120, 21);
  ShowForm();
  TypeInto(time, "Home", "14:30");
  Settle();
  TypeInto(date, "Home", "05.03.2024");
  EXPECT_TRUE(PumpUntil([&] { return date->EditText() == u"05.03.2024"; })) << U8(date->EditText());
  EXPECT_EQ(time->EditText(), u"14:30");
  EXPECT_NEAR(time->Time(), 14.5 / 24, 1e-9);
  EXPECT_EQ(date->Date(), EncodeDate(2024, 3, 5));
  ZRLFormatSettings::ResetThread();
}

TEST_F(ScreenDisplayTest, APopupMenuOpensAtTheMouseAndAClickRunsItsItem) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(100, 100, 400, 300);
  Form->SetCaption(u"Nabídka");
  auto* menu = new TPopupMenu(Form.get());
  int copied = 0;
  auto* copy = new TMenuItem(menu);
  copy->SetCaption(u"Kopírovat");
  copy->OnClick = [&](TObject*) { ++copied; };
  menu->Items()->Add(copy);
  auto* memo = new TPanel(Form.get());
  memo->SetParent(Form.get());
  memo->SetBounds(20, 20, 300, 200);
  memo->SetPopupMenu(menu);
  ShowForm();
  ClickAt(memo, 50, 40, 3);
  ASSERT_TRUE(PumpUntil([&] { return ZvActivePopupMenu() == menu; }));
  // The menu's window stands where the mouse was.
  HWND popup = 0;
  for (HWND h : ZvTopLevelWindows())
    if (GetClassNameW(h) == u"#32768" && IsWindowVisible(h)) popup = h;
  ASSERT_NE(popup, 0u);
  TRect r;
  GetWindowRect(popup, r);
  TPoint at = memo->ClientToScreen(TPoint{50, 40});
  EXPECT_EQ(r.Left, at.X);
  EXPECT_EQ(r.Top, at.Y);
  const TZvSdl* s = ZvSdl();
  int x = 0, y = 0;
  s->SDL_GetWindowPosition(s->SDL_GetWindowFromID(ZvScreenWindowId(popup)), &x, &y);
  EXPECT_EQ(x, at.X);
  EXPECT_EQ(y, at.Y);
  // A click on the item (its middle, a few pixels into the window).
  Display->Xdotool({"mousemove", std::to_string(r.Left + 20), std::to_string(r.Top + 8)});
  Display->Xdotool({"click", "1"});
  EXPECT_TRUE(PumpUntil([&] { return copied == 1; }));
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
}

// A click whose handler fails tells the user why on the screen: a stop box
// titled "Chyba" with the failure's text, which Enter closes, and the
// failure is recorded as handled; an abort (EAbort) has said what it had
// to and shows no box.
TEST_F(ScreenDisplayTest, AFailingClickShowsWhyInABoxAndAnAbortShowsNone) {
  NewForm(u"Uložení", 200, 150, 300, 140);
  auto* button = Put<TButton>(12, 60, 90, 25);
  button->SetCaption(u"Uložit");
  std::function<void()> fail;
  button->OnClick = [&](TObject*) { fail(); };
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> boxes;
  Screen()->OnActiveFormChange = [&](TObject*) {
    if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(Screen()->ActiveForm())) {
      std::lock_guard<std::mutex> g(lock);
      boxes.push_back({U8(box->Caption()), U8(box->ScriptInfo.Text)});
    }
  };
  ShowForm();
  const std::string title = TZvVirtualDisplay::TitlePattern("Chyba");
  const struct {
    const char* What;
    std::function<void()> Fail;
    const char16_t* Handled;
    bool Box;
  } cases[] = {
      {"a failure", [] { throw EInOutError(u"Soubor nastavení nelze uložit."); },
       u"EInOutError: Soubor nastavení nelze uložit.", true},
      {"an abort", [] { throw EAbort(u"Operation aborted"); }, u"EAbort: Operation aborted", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fail = c.Fail;
    Application()->HandledExceptions.clear();
    {
      std::lock_guard<std::mutex> g(lock);
      boxes.clear();
    }
    std::atomic<bool> shown{false}, closedByKey{false};
    // The box, once it is up: Enter on its window (a box where none should
    // be is closed all the same, so that the test ends).
    Display->ActWhenShown(title, [&] {
      shown = Display->Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"}) == 0;
      if (!shown) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Display->Xdotool({"key", "Return"});
      for (int i = 0; i < 30 && !closedByKey; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        closedByKey = Display->Xdotool({"search", "--onlyvisible", "--name", title}) != 0;
      }
    }, c.Box ? 10000 : 1500);
    ClickAt(button, 20, 12);
    Display->Join();
    Settle();
    EXPECT_EQ(shown.load(), c.Box);
    ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
    EXPECT_EQ(Application()->HandledExceptions[0], c.Handled);
    std::lock_guard<std::mutex> g(lock);
    if (!c.Box) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    EXPECT_TRUE(closedByKey) << "Enter did not close the box";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Chyba");
    EXPECT_EQ(boxes[0].second, "Soubor nastavení nelze uložit.");
  }
  Screen()->OnActiveFormChange = nullptr;
}

// A bordered form's desktop window is its client area, inside the frame
// the layer counts: a control's screen point is where the display shows the
// control and where a click lands on it, before and after the user moves
// the window; a drop-down of a control on it shows right under the control.
TEST_F(ScreenDisplayTest, ABorderedFormShowsItsControlsAtTheirScreenPointsAlsoWhenMoved) {
  NewForm(u"Rámeček", 200, 150, 340, 220);
  auto* panel = Put<TPanel>(40, 30, 120, 50);
  panel->SetBevelOuter(bvNone);
  panel->SetParentBackground(false);
  panel->SetColor(clRed);
  std::vector<TPoint> downs;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back(TPoint{x, y}); };
  auto* combo = Put<TComboBox>(20, 120, 200, 21);
  combo->SetStyle(csDropDownList);
  for (const char16_t* b : {u"Česká spořitelna", u"Komerční banka", u"ČSOB"}) combo->Items()->Add(b);
  ShowForm();
  // The frame and the caption of the sizeable form lie round the client.
  ASSERT_EQ(Form->ClientOrigin(), (TPoint{208, 181}));
  const TZvSdl* s = ZvSdl();
  SDL_Window* win = s->SDL_GetWindowFromID(ZvScreenWindowId(Form->Handle()));
  ASSERT_NE(win, nullptr);
  auto shownAt = [&](TPoint P) {
    std::vector<uint32_t> px = Display->Screenshot(P.X, P.Y, 1, 1);
    return px.empty() ? 0xFFFFFFFFu : px[0];
  };
  const struct {
    const char* What;
    int X, Y;  // where the user drags the desktop window; 0,0: where it is
  } places[] = {{"shown", 0, 0}, {"moved", 420, 310}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.What);
    if (place.X) {
      Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Rámeček"), "windowmove",
                        std::to_string(place.X), std::to_string(place.Y)});
      ASSERT_TRUE(PumpUntil([&] { return Form->ClientOrigin() == TPoint{place.X, place.Y}; }));
      // The outer bounds moved with it: the frame stays round the client.
      EXPECT_EQ(Form->Left(), place.X - 8);
      EXPECT_EQ(Form->Top(), place.Y - 31);
      EXPECT_EQ(Form->Width(), 340);
      Settle();
    }
    int x = 0, y = 0;
    s->SDL_GetWindowPosition(win, &x, &y);
    EXPECT_EQ((TPoint{x, y}), Form->ClientOrigin());
    // The server draws the pointer into its frame buffer: away with it.
    Display->Xdotool({"mousemove", "0", "0"});
    EXPECT_EQ(DifferingFromPicture(), 0);
    // The panel's corners at their screen points, the form just outside.
    const TPoint first = panel->ClientToScreen(TPoint{0, 0}), last = panel->ClientToScreen(TPoint{119, 49});
    EXPECT_EQ(shownAt(first), 0xFF0000u);
    EXPECT_EQ(shownAt(last), 0xFF0000u);
    EXPECT_NE(shownAt(TPoint{first.X - 1, first.Y}), 0xFF0000u);
    EXPECT_NE(shownAt(TPoint{last.X + 1, last.Y + 1}), 0xFF0000u);
    // The pointer placed at a mapped point presses the panel there.
    downs.clear();
    ClickAt(panel, 7, 5);
    EXPECT_EQ(downs, (std::vector<TPoint>{TPoint{7, 5}}));
    // The drop-down shows under the combo, as its headless picture.
    combo->SetFocus();
    ZvPump();
    Display->Xdotool({"key", "F4"});
    ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
    HWND list = combo->ListHandle();
    const TPoint below = combo->ClientToScreen(TPoint{0, combo->Height()});
    s->SDL_GetWindowPosition(s->SDL_GetWindowFromID(ZvScreenWindowId(list)), &x, &y);
    EXPECT_EQ((TPoint{x, y}), below);
    EXPECT_EQ(ZvClientOrigin(list), below);
    EXPECT_EQ(DifferingFromPicture(list), 0);
    Display->Xdotool({"key", "Escape"});
    ASSERT_TRUE(PumpUntil([&] { return !combo->DroppedDown(); }));
  }
}

// A window manager that frames the window tells its frame (the extents
// property on the window): the form's bounds become that frame round the
// client, which stays where the desktop shows it.
TEST_F(ScreenDisplayTest, AWindowManagersFrameBecomesTheFormsFrame) {
  NewForm(u"Rámeček", 200, 150, 340, 220);
  auto* panel = Put<TPanel>(40, 30, 120, 50);
  ShowForm();
  const TPoint client = Form->ClientOrigin();
  const int clientWidth = Form->ClientWidth(), clientHeight = Form->ClientHeight();
  std::vector<unsigned long> ids = Display->WindowsNamed(TZvVirtualDisplay::TitlePattern("Rámeček"));
  ASSERT_EQ(ids.size(), 1u);
  // Left, right, top (the manager's title bar) and bottom.
  ASSERT_EQ(Display->Program({"xprop", "-id", std::to_string(ids[0]), "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                              "_NET_FRAME_EXTENTS", "2, 2, 28, 4"}),
            0);
  ASSERT_TRUE(PumpUntil([&] { return Form->Left() == client.X - 2; }));
  EXPECT_EQ(ZvWindowFrame(Form->Handle()), Rect(2, 28, 2, 4));
  EXPECT_EQ(Form->BoundsRect(), Rect(client.X - 2, client.Y - 28, client.X + clientWidth + 2, client.Y + clientHeight + 4));
  EXPECT_EQ(Form->ClientOrigin(), client);
  EXPECT_EQ(Form->ClientWidth(), clientWidth);
  EXPECT_EQ(Form->ClientHeight(), clientHeight);
  // Moved by the user, the frame goes along; a click lands on the panel.
  Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Rámeček"), "windowmove",
                    "500", "400"});
  ASSERT_TRUE(PumpUntil([&] { return Form->ClientOrigin() == TPoint{500, 400}; }));
  EXPECT_EQ(Form->Left(), 498);
  EXPECT_EQ(Form->Top(), 372);
  // The server draws the pointer into its frame buffer: away with it.
  Display->Xdotool({"mousemove", "0", "0"});
  EXPECT_EQ(DifferingFromPicture(), 0);
  int downs = 0;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs += x == 7 && y == 5; };
  ClickAt(panel, 7, 5);
  EXPECT_EQ(downs, 1);
}

TEST_F(ScreenDisplayTest, AComboDropsDownBelowItselfAndEscapeClosesIt) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(100, 100, 300, 200);
  Form->SetCaption(u"Banka");
  auto* combo = new TComboBox(Form.get());
  combo->SetParent(Form.get());
  combo->SetBounds(20, 20, 200, 21);
  combo->SetStyle(csDropDownList);
  for (const char16_t* b : {u"Česká spořitelna", u"Komerční banka", u"ČSOB"}) combo->Items()->Add(b);
  ShowForm();
  combo->SetFocus();
  ZvPump();
  Display->Xdotool({"mousemove", "250", "250"});
  Display->Xdotool({"key", "F4"});
  ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
  HWND list = combo->ListHandle();
  TRect r;
  GetWindowRect(list, r);
  TPoint below = combo->ClientToScreen(TPoint{0, combo->Height()});
  EXPECT_EQ(r.Top, below.Y);
  EXPECT_EQ(r.Left, below.X);
  const TZvSdl* s = ZvSdl();
  SDL_Window* w = s->SDL_GetWindowFromID(ZvScreenWindowId(list));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(s->SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  Display->Xdotool({"key", "Escape"});
  EXPECT_TRUE(PumpUntil([&] { return !combo->DroppedDown(); }));
  EXPECT_FALSE(s->SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_TRUE(Form->Visible());
}

TEST_F(ScreenDisplayTest, TheFocusGoingToAnotherProgramDeactivatesTheForm) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(100, 100, 300, 120);
  Form->SetCaption(u"Příkazy");
  int activated = 0, deactivated = 0, left = 0;
  Form->OnActivate = [&](TObject*) { ++activated; };
  Form->OnDeactivate = [&](TObject*) { ++deactivated; };
  TApplicationEvents events(nullptr);
  events.OnDeactivate = [&](TObject*) { ++left; };
  ShowForm();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }));
  activated = deactivated = 0;

  // Another window of ours takes the focus: the form is deactivated, the
  // application is not.
  TForm second(nullptr);
  second.SetBounds(500, 100, 200, 100);
  second.SetCaption(u"Výpisy");
  second.Show();
  Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Výpisy"), "windowfocus"});
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == second.Handle(); }));
  EXPECT_EQ(deactivated, 1);
  Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Příkazy"), "windowfocus"});
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }));
  Settle();
  EXPECT_EQ(left, 0);
  second.Hide();
  Settle();
  activated = deactivated = 0;

  // The desktop's own window (the root of a display without a window
  // manager) takes it, as another program's would.
  Display->Xdotool({"search", "--maxdepth", "0", "--name", "", "windowfocus"});
  EXPECT_TRUE(PumpUntil([&] { return left == 1; }));
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(GetActiveWindow(), 0u);
  EXPECT_FALSE(Form->Active());
  // Back to the form: active again, the application told nothing more.
  Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Příkazy"), "windowfocus"});
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }));
  EXPECT_EQ(activated, 1);
  EXPECT_TRUE(Form->Active());
  EXPECT_EQ(left, 1);
}

TEST_F(ScreenDisplayTest, AnIdleModalDialogSleepsUntilAnotherThreadEndsIt) {
  TForm dialog(nullptr);
  dialog.SetBounds(100, 100, 200, 100);
  dialog.SetBorderStyle(bsDialog);
  dialog.SetCaption(u"Dotaz");
  auto* label = new TLabel(&dialog);
  label->SetParent(&dialog);
  label->SetCaption(u"Opravdu odeslat?");
  HWND h = 0;
  dialog.OnShow = [&](TObject*) { h = dialog.Handle(); };
  // The process's processor time, in clock ticks (all its threads): the
  // user and system times of /proc/self/stat (fields 14 and 15, after the
  // command's closing parenthesis).
  auto cpu = []() -> long {
    std::ifstream f("/proc/self/stat");
    std::string line;
    std::getline(f, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  };
  std::thread closer;
  long before = 0, after = 0;
  dialog.OnActivate = [&](TObject*) {
    if (closer.joinable()) return;
    closer = std::thread([&] {
      // Shown and painted first, then two idle seconds are measured.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      before = cpu();
      std::this_thread::sleep_for(std::chrono::seconds(2));
      after = cpu();
      PostMessageW(h, WM_CLOSE, 0, 0);
    });
  };
  int result = dialog.ShowModal();
  closer.join();
  EXPECT_EQ(result, mrCancel);
  // A busy loop would spend all of them; an idle dialog wakes a few times.
  EXPECT_LE(after - before, sysconf(_SC_CLK_TCK) / 50) << "clock ticks spent waiting";
  EXPECT_FALSE(ZvScreenRunning());
}

// A connection of the test's own to the display, through the display
// library the desktop library loaded: a window made and destroyed on it,
// then a wake's kind of event sent to that window.
class TWakeToAWindowGone {
 public:
  explicit TWakeToAWindowGone(const std::string& ADisplay) {
    fX11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!fX11) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(fX11, "XOpenDisplay"));
    auto root = reinterpret_cast<TWindow (*)(void*)>(dlsym(fX11, "XDefaultRootWindow"));
    auto create = reinterpret_cast<TWindow (*)(void*, TWindow, int, int, unsigned, unsigned, unsigned, unsigned long,
                                               unsigned long)>(dlsym(fX11, "XCreateSimpleWindow"));
    auto destroy = reinterpret_cast<int (*)(void*, TWindow)>(dlsym(fX11, "XDestroyWindow"));
    auto send = reinterpret_cast<int (*)(void*, TWindow, int, long, void*)>(dlsym(fX11, "XSendEvent"));
    fSync = reinterpret_cast<int (*)(void*, int)>(dlsym(fX11, "XSync"));
    fClose = reinterpret_cast<int (*)(void*)>(dlsym(fX11, "XCloseDisplay"));
    if (!open || !root || !create || !destroy || !send || !fSync || !fClose) return;
    fDisplay = open(ADisplay.c_str());
    if (!fDisplay) return;
    TWindow gone = create(fDisplay, root(fDisplay), 0, 0, 1, 1, 0, 0, 0);
    destroy(fDisplay, gone);
    // A client message (the display's event 33) of 32-bit data, as the
    // library's wake is: the type at the start of the event, the format
    // after the serial, the send flag, the display, the window and the type
    // of the message. It stays in the connection's buffer until Answer.
    long event[24] = {};
    event[0] = 33;
    event[6] = 32;
    send(fDisplay, gone, 0, 0, event);
  }
  ~TWakeToAWindowGone() {
    if (fDisplay) fClose(fDisplay);
    if (fX11) dlclose(fX11);
  }
  bool Sent() const { return fDisplay != nullptr; }
  // Sends the event and reads the display's answer to it, an error.
  void Answer() { fSync(fDisplay, 0); }

 private:
  using TWindow = unsigned long;
  void* fX11 = nullptr;
  void* fDisplay = nullptr;
  int (*fSync)(void*, int) = nullptr;
  int (*fClose)(void*) = nullptr;
};

// Another thread's wake is an event sent to one of the desktop library's
// windows on a connection of its own; the display may take that window's
// destruction first and answer the event with an error. The display
// library's default handler would end the process there.
TEST_F(ScreenDisplayTest, AnEventSentToAWindowAlreadyGoneEndsNothing) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(100, 100, 200, 100);
  Form->SetCaption(u"Probuzení");
  ShowForm();
  {
    TWakeToAWindowGone wake(Display->Name());
    ASSERT_TRUE(wake.Sent()) << "the desktop library talks to the display through the display library";
    wake.Answer();
  }
  // The process and its desktop go on.
  Settle();
  EXPECT_TRUE(ZvScreenRunning());
  EXPECT_NE(ZvScreenWindowId(Form->Handle()), 0u);
  EXPECT_EQ(Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern("Probuzení")}), 0);
}

// The same answer may come only while the desktop library stops: it closes
// its connections after putting back the handler it found when it started,
// and the answer to a wake still on its way is read as the connection
// closes. The backend's handler must be the one found then.
TEST_F(ScreenDisplayTest, AnEventAnsweredWhileTheDesktopStopsEndsNothing) {
  Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(100, 100, 200, 100);
  Form->SetCaption(u"Konec");
  ShowForm();
  {
    TWakeToAWindowGone wake(Display->Name());
    ASSERT_TRUE(wake.Sent());
    // The desktop stops with the wake unanswered; its answer is read after.
    ZvStopScreen();
    EXPECT_FALSE(ZvScreenRunning());
    wake.Answer();
  }
  // The process goes on, its form with it, and the desktop starts again.
  EXPECT_TRUE(Form->Visible());
  std::string why;
  EXPECT_TRUE(ZvStartScreen("x11", &why)) << why;
  EXPECT_TRUE(ZvScreenRunning());
}

TEST_F(ScreenDisplayTest, CtrlChordsOnTheKeyboardGoThroughTheDesktopClipboard) {
  NewForm(u"Schránka", 100, 100, 300, 100);
  auto* edit = Put<TEdit>(10, 10, 200, 21);
  edit->SetText(u"sta2");
  ShowForm();
  // Another program holds the desktop's clipboard.
  const std::string held = "board";
  if (Display->Program({"xclip", "-selection", "clipboard", "-i"}, &held) != 0) GTEST_SKIP() << "no xclip";
  ClickAt(edit, 3, 10);
  // Ctrl held down over the letter, as a hand presses the chord.
  auto chord = [&](const char* ALetter) {
    Display->Xdotool({"keydown", "ctrl"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Display->Xdotool({"key", ALetter});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Display->Xdotool({"keyup", "ctrl"});
  };
  Display->Xdotool({"key", "End"});
  chord("v");
  EXPECT_TRUE(PumpUntil([&] { return edit->Text() == u"sta2board"; })) << U8(edit->Text());
  chord("a");
  Settle();
  EXPECT_EQ(edit->Text(), u"sta2board") << "Ctrl+A typed no letter";
  EXPECT_EQ(edit->SelText(), u"sta2board");
  edit->Perform(EM_SETSEL, 0, 3);
  chord("c");
  Settle();
  // The other program reads what Ctrl+C copied; the loop answers it meanwhile.
  std::string read;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    Display->Program({"xclip", "-selection", "clipboard", "-o"}, nullptr, &read);
    done = true;
  });
  PumpUntil([&] { return done.load(); });
  reader.join();
  EXPECT_EQ(read, "sta");
  EXPECT_EQ(edit->Text(), u"sta2board");
}

TEST_F(ScreenDisplayTest, TheSpaceBarBetweenDigitsOfANumberIsTheGroupSeparator) {
  uZCLNumEditInitialization();
  // The Czech desktop's grouping: a no-break space no key types.
  TFormatSettings fs = ZRLFormatSettings::New();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'\u00A0';
  ZRLFormatSettings::SetThreadSettings(fs);
  NewForm(u"Částka", 100, 100, 300, 120);
  auto* number = Put<TZCLNumEdit>(10, 10, 120, 21);
  auto* other = Put<TEdit>(10, 50, 120, 21);
  ShowForm();
  TypeInto(number, "ctrl+a", "1 234,50");
  Settle();
  ClickAt(other, 3, 10);
  EXPECT_TRUE(PumpUntil([&] { return number->Value() == 1234.5; })) << U8(number->TCustomEdit::Text());
  EXPECT_EQ(number->TCustomEdit::Text(), u"1\u00A0234,50");
  // Grouped while typing, as the condition frames' edits are: a space over
  // the selected number is passed over and the digit replaces it.
  number->SetFormatOnEditing(true);
  TypeInto(number, "ctrl+a", " 7");
  Settle();
  ClickAt(other, 3, 10);
  EXPECT_TRUE(PumpUntil([&] { return number->Value() == 7; })) << U8(number->TCustomEdit::Text());
  Form.reset();
  ZRLFormatSettings::ResetThread();
  uZCLNumEditFinalization();
}

TEST_F(ScreenDisplayTest, ADateMaskShowsTheDatesSeparatorAndTakesADateTypedWithIt) {
  TFormatSettings& global = GlobalFormatSettings();
  const TFormatSettings saved = global;
  global.DateSeparator = u'.';
  NewForm(u"Datum", 100, 100, 300, 120);
  auto* date = Put<TMaskEdit>(10, 10, 120, 21);
  date->SetEditMask(CFxDateTime::DefDateMask(u' '));
  EXPECT_EQ(date->EditText(), u"  .  .    ") << "the mask's separators are the dates' ones";
  ShowForm();
  TypeInto(date, "Home", "5.3.2024");
  EXPECT_TRUE(PumpUntil([&] { return date->EditText() == u"5 .3 .2024"; })) << U8(date->EditText());
  TDateTime typed = 0;
  EXPECT_TRUE(CFxDateTime::TryStrToDateFmt(CFxDateTime::DefDateFormat(), Trim(date->Text()), typed));
  EXPECT_EQ(typed, EncodeDate(2024, 3, 5));
  Form.reset();
  global = saved;
}
