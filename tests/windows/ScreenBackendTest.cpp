// The desktop backend over the library's offscreen display: forms become
// desktop windows painted exactly as the headless layer paints them, the
// desktop's key, text, mouse and window events arrive as the layer's
// messages through the input path the simulation uses, the user moving,
// sizing and closing a window reaches the form, text goes through the
// desktop's clipboard, and the backend is chosen only
// for runs with a user and a display.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <string>
#include <thread>

#include "Canvas.h"
#include "Clipbrd.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "ZvScreenBackend.h"
#include "ZvSdl.h"

namespace {

class ScreenBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvResetHeadless();
    std::string why;
    if (!ZvStartScreen("offscreen", &why)) GTEST_SKIP() << "no desktop library: " << why;
    S = ZvSdl();
  }
  void TearDown() override {
    Form.reset();
    ZvStopScreen();
    ZvResetClipboard();
    ZvResetHeadless();
  }
  // A form with an edit and a button, shown and pumped.
  void ShowForm() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(120, 80, 320, 160);
    Form->SetCaption(u"Platba");
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    Button = new TButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 50, 90, 25);
    Button->SetCaption(u"Odeslat");
    Button->OnClick = [this](TObject*) { ++Clicks; };
    Form->Show();
    Edit->SetFocus();
    ZvPump();
  }
  uint32_t Id() const { return ZvScreenWindowId(Form->Handle()); }
  void Push(SDL_Event E) {
    S->SDL_PushEvent(&E);
    ZvPump();
  }
  void Key(SDL_Keycode AKey, bool ADown) {
    SDL_Event e{};
    e.type = ADown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = Id();
    e.key.state = ADown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = AKey;
    Push(e);
  }
  void Text(const char* AUtf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = Id();
    std::snprintf(e.text.text, sizeof e.text.text, "%s", AUtf8);
    Push(e);
  }
  void Mouse(Uint32 AType, int X, int Y) {
    SDL_Event e{};
    e.type = AType;
    if (AType == SDL_MOUSEMOTION) {
      e.motion.windowID = Id(), e.motion.x = X, e.motion.y = Y;
    } else {
      e.button.windowID = Id(), e.button.button = SDL_BUTTON_LEFT, e.button.x = X, e.button.y = Y;
      e.button.state = AType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    Push(e);
  }
  void WindowEvent(Uint8 AEvent, int A = 0, int B = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = Id(), e.window.event = AEvent, e.window.data1 = A, e.window.data2 = B;
    Push(e);
  }

  const TZvSdl* S = nullptr;
  std::unique_ptr<TForm> Form;
  TEdit* Edit = nullptr;
  TButton* Button = nullptr;
  int Clicks = 0;
};

}  // namespace

TEST(ScreenKeysTest, DesktopKeysBecomeTheLayersVirtualKeys) {
  struct {
    SDL_Keycode Key;
    SDL_Scancode Scan;
    uint16_t Vk;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},  // a German or Czech layout: the letter, not the place
      {SDLK_7, SDL_SCANCODE_7, '7'},
      {SDLK_F4, SDL_SCANCODE_F4, VK_F4},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0xBE},
      {0x11B, SDL_SCANCODE_2, '2'},   // "ě" of the Czech number row: the key's place
      {0x161, SDL_SCANCODE_3, '3'},   // "š"
      {0xFA, SDL_SCANCODE_LEFTBRACKET, 0xDB},  // "ú"
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (auto& c : cases) EXPECT_EQ(ZvScreenVirtualKey(c.Key, c.Scan), c.Vk) << "key " << c.Key;
  EXPECT_EQ(ZvScreenSystemCursor(crIBeam), SDL_SYSTEM_CURSOR_IBEAM);
  EXPECT_EQ(ZvScreenSystemCursor(crHSplit), SDL_SYSTEM_CURSOR_SIZEWE);
  EXPECT_EQ(ZvScreenSystemCursor(crDefault), SDL_SYSTEM_CURSOR_ARROW);
}

TEST_F(ScreenBackendTest, AFormIsADesktopWindowPaintedAsTheHeadlessPicture) {
  ShowForm();
  ASSERT_NE(Id(), 0u);
  SDL_Window* win = S->SDL_GetWindowFromID(Id());
  ASSERT_NE(win, nullptr);
  EXPECT_STREQ(S->SDL_GetWindowTitle(win), "Platba");
  int x = 0, y = 0, w = 0, h = 0;
  S->SDL_GetWindowPosition(win, &x, &y);
  S->SDL_GetWindowSize(win, &w, &h);
  // The desktop window is the client area: inside the sizeable frame (8)
  // and under the caption (23) of the form at 120,80 of 320 x 160.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{128, 111, 304, 121}));
  Form->SetCaption(u"Platba 2");
  EXPECT_STREQ(S->SDL_GetWindowTitle(win), "Platba 2");

  std::vector<uint32_t> shown;
  int sw = 0, sh = 0;
  ASSERT_TRUE(ZvScreenPixels(Form->Handle(), shown, sw, sh));
  ASSERT_EQ(sw, 304);
  ASSERT_EQ(sh, 121);
  // The same form painted into a picture of its own, as the pictures do.
  TZvCanvas picture(304, 121, clWhite);
  ZvSetPaintTarget(&picture, Form->ClientToScreen(TPoint{0, 0}));
  RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  int differ = 0;
  for (int py = 0; py < sh; ++py)
    for (int px = 0; px < sw; ++px)
      if ((picture.GetPixel(px, py) & 0xFFFFFF) !=
          static_cast<TColor>(((shown[size_t(py * sw + px)] & 0xFF) << 16) | (shown[size_t(py * sw + px)] & 0xFF00) |
                              ((shown[size_t(py * sw + px)] >> 16) & 0xFF)))
        ++differ;
  EXPECT_EQ(differ, 0);
  // A change repaints and reaches the desktop at the next idle step.
  Edit->SetText(u"1234");
  ZvPump();
  std::vector<uint32_t> after;
  ASSERT_TRUE(ZvScreenPixels(Form->Handle(), after, sw, sh));
  EXPECT_NE(after, shown);
}

TEST_F(ScreenBackendTest, KeysAndTextReachTheFocusedEditOnce) {
  ShowForm();
  // A letter comes as its key and as text: one character.
  Key(SDLK_a, true);
  Text("a");
  Key(SDLK_a, false);
  // Text of an input method or a layout, and a character beyond the
  // basic plane as a surrogate pair.
  Text("ž");
  Text("\xF0\x9F\x98\x80");
  EXPECT_EQ(Edit->Text(), UnicodeString(u"až\U0001F600"));
  // Keys without text: Backspace deletes, Tab moves the focus on.
  Key(SDLK_BACKSPACE, true);
  Key(SDLK_BACKSPACE, false);
  EXPECT_EQ(Edit->Text().substr(0, 2), UnicodeString(u"až"));
  Key(SDLK_TAB, true);
  Key(SDLK_TAB, false);
  EXPECT_EQ(Screen()->ActiveControl(), Button);
  // Space on the focused button clicks it.
  Key(SDLK_SPACE, true);
  Text(" ");
  Key(SDLK_SPACE, false);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ScreenBackendTest, MouseInputHitsTheControlUnderIt) {
  ShowForm();
  Mouse(SDL_MOUSEMOTION, 40, 60);
  EXPECT_EQ(ZvMouseControl(), Button);
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 60);
  Mouse(SDL_MOUSEBUTTONUP, 40, 60);
  EXPECT_EQ(Clicks, 1);
  // A press on the button and the release outside it: no click.
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 60);
  Mouse(SDL_MOUSEMOTION, 250, 140);
  Mouse(SDL_MOUSEBUTTONUP, 250, 140);
  EXPECT_EQ(Clicks, 1);
  // The edit under the mouse shows its cursor.
  Mouse(SDL_MOUSEMOTION, 50, 20);
  EXPECT_EQ(ZvShownCursor(), crIBeam);
}

TEST_F(ScreenBackendTest, TheUserMovingSizingAndClosingReachesTheForm) {
  ShowForm();
  auto* panel = new TPanel(Form.get());
  panel->SetParent(Form.get());
  panel->SetAlign(alBottom);
  panel->SetHeight(30);
  // The desktop window is the client area: the form's bounds take the
  // frame (8) and the caption (23) round it.
  WindowEvent(SDL_WINDOWEVENT_MOVED, 300, 200);
  EXPECT_EQ(Form->Left(), 292);
  EXPECT_EQ(Form->Top(), 169);
  EXPECT_EQ(Form->ClientOrigin(), (TPoint{300, 200}));
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400);
  EXPECT_EQ(Form->Width(), 516);
  EXPECT_EQ(Form->Height(), 439);
  EXPECT_EQ(panel->Top(), 370);
  EXPECT_EQ(panel->Width(), 500);
  // The window manager's close asks the form, which may refuse.
  bool allow = false;
  Form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Form->Visible());
  allow = true;
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(Form->Visible());
  // Its last window gone, the backend lets the display go.
  EXPECT_FALSE(ZvScreenRunning());
}

TEST_F(ScreenBackendTest, TextGoesThroughTheDesktopsClipboard) {
  ShowForm();
  Clipboard()->SetAsText(u"CZ6508000000192000145399");
  char* t = S->SDL_GetClipboardText();
  EXPECT_STREQ(t, "CZ6508000000192000145399");
  S->SDL_free(t);
  S->SDL_SetClipboardText("Účet z jiného programu");
  EXPECT_EQ(Clipboard()->AsText(), UnicodeString(u"Účet z jiného programu"));
}

namespace {

// Sets environment variables for a test and puts them back.
class TEnv {
 public:
  void Set(const char* AName, const char* AValue) {
    const char* old = std::getenv(AName);
    fSaved.emplace_back(AName, old ? std::optional<std::string>(old) : std::nullopt);
    if (AValue)
      setenv(AName, AValue, 1);
    else
      unsetenv(AName);
  }
  ~TEnv() {
    for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it)
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> fSaved;
};

// An X server that takes each connection and closes it at once, as one that
// refuses this user does: its socket answers, and the display still does
// not open. It listens in the abstract name space, where no file is made.
class TRefusingXServer {
 public:
  TRefusingXServer() : fNumber(4000 + getpid() % 1000) {
    fFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(fNumber);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path + 1, path.c_str(), path.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    fListening = fFd >= 0 && bind(fFd, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(fFd, 8) == 0;
    if (fListening)
      fThread = std::thread([this] {
        for (;;) {
          const int c = accept(fFd, nullptr, nullptr);
          if (c < 0) return;
          close(c);
        }
      });
  }
  ~TRefusingXServer() {
    if (fFd >= 0) shutdown(fFd, SHUT_RDWR);
    if (fThread.joinable()) fThread.join();
    if (fFd >= 0) close(fFd);
  }
  bool Listening() const { return fListening; }
  std::string Display() const { return ":" + std::to_string(fNumber); }

 private:
  int fNumber;
  int fFd = -1;
  bool fListening = false;
  std::thread fThread;
};

}  // namespace

TEST(ScreenChoiceTest, OnlyARunWithAUserAndAnAnsweringDisplayGetsTheDesktop) {
  ZvResetHeadless();
  TRefusingXServer refusing;
  ASSERT_TRUE(refusing.Listening());
  const std::string refused = refusing.Display();
  struct {
    bool User;
    const char* Display;
    const char* Headless;
    const char* Wayland = nullptr;
  } cases[] = {
      {false, ":0", nullptr},         // no user: headless whatever the display
      {true, nullptr, nullptr},       // no display named
      {true, ":987", nullptr},        // a display nobody serves
      {true, "192.0.2.1:0", nullptr}, // a host that never answers: given up quickly
      {true, ":0", "1"},              // headless asked for
      // Displays named that do not open: the desktop library's fallback
      // draws on no screen, where a dialog waited for ever.
      {true, nullptr, nullptr, "olvar-no-such-wayland-display"},
      {true, refused.c_str(), nullptr},
  };
  for (auto& c : cases) {
    TEnv env;
    env.Set("DISPLAY", c.Display);
    env.Set("WAYLAND_DISPLAY", c.Wayland);
    env.Set("OLVAR_HEADLESS", c.Headless);
    std::optional<TZvInteractiveScope> user;
    if (c.User) user.emplace();
    auto start = std::chrono::steady_clock::now();
    TForm f(nullptr);
    f.SetBounds(10, 10, 100, 100);
    f.Show();
    ZvPump();
    EXPECT_FALSE(ZvScreenRunning()) << (c.Display ? c.Display : "-") << " " << (c.Wayland ? c.Wayland : "-");
    EXPECT_TRUE(f.Visible());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    f.Hide();
    ZvStopScreen();
  }
  ZvResetHeadless();
}
