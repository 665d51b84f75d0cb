// The settings dialog and the boxes of a visible run on a virtual X
// display, answered by the real mouse and keyboard (xdotool) while the
// module's modal loop waits for them: the dialog is a window titled as the
// dialog, a bank chosen with the keys and OK change the stored bank, Cancel
// leaves the settings byte for byte, Ctrl+V in a setting pastes what
// another program holds and Ctrl+A types no letter, and a visible send that cannot write
// shows its reason in a box that Enter closes. The dialog on the screen
// is the picture its headless test reviewed, with the focus on its first
// field (the page control, its tab framed), pixel for pixel within the
// pictures' tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "../zcl_base/ZclBaseFixture.h"
#include "Canvas.h"
#include "Forms.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "VirtualDisplay.h"
#include "ZvScreenBackend.h"
#include "fMultiCashProperties.h"
#include "uHBDBanks.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvComboBox.h"
#include "uZvPageControl.h"

namespace {

using TSettingsDialog = TZvMultiCashPropertiesDialog;

// Screen points of the shown dialog's parts, taken on the main thread when
// it becomes active, read by the input thread.
struct TPlaces {
  std::mutex Lock;
  bool Known = false;
  TPoint GeneralTab, Bank, Ok, Cancel, ShortAccount, Default;
  TRect Dialog, OkButton, GeneralTabRect, Prefix;
  std::string Caption, BoxText, BoxCaption;
};

std::string ReadWhole(const std::string& AFile) {
  std::ifstream f(AFile, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TPoint Middle(TControl* AControl) { return AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2}); }

const char* kCaption = "MultiCash - nastavení parametrů";
const std::string kTitle = TZvVirtualDisplay::TitlePattern(kCaption);

class ScreenDialogsTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Display = std::make_unique<TZvVirtualDisplay>(DisplaySize.cx, DisplaySize.cy);
    OLVAR_REQUIRE_DISPLAY(*Display);
    Run.Start();
    D = std::make_unique<TZvMultiCashDriver>();
    D->AfterConstruction();
    Screen()->OnActiveFormChange = [this](TObject*) {
      std::lock_guard<std::mutex> g(Places.Lock);
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(Screen()->ActiveForm())) {
        Places.BoxText = U8(box->ScriptInfo.Text);
        Places.BoxCaption = U8(box->Caption());
      }
      auto* d = dynamic_cast<TSettingsDialog*>(Screen()->ActiveForm());
      if (!d) return;
      // As the headless picture shows it.
      if (OpenOnGeneralPage && !Places.Known) d->pgcMain->SetActivePage(d->TabGeneral);
      if (OpenOnExportPage && !Places.Known) d->pgcMain->SetActivePage(d->tabExport);
      TRect tab = d->pgcMain->TabRect(d->TabGeneral->TabIndex());
      Places.GeneralTab = d->pgcMain->ClientToScreen(TPoint{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
      // The bank's page is not the one shown yet: its place on the page
      // shown now (every page has the same bounds).
      Places.Bank = d->pgcMain->ActivePage()->ClientToScreen(
          TPoint{d->cbBank->Left() + d->cbBank->Width() / 2, d->cbBank->Top() + d->cbBank->Height() / 2});
      Places.ShortAccount = Middle(d->edShortAccountName);
      Places.Ok = Middle(d->btnOK);
      const TPoint okAt = d->btnOK->ClientToScreen(TPoint{0, 0});
      Places.OkButton = Rect(okAt.X, okAt.Y, okAt.X + d->btnOK->Width(), okAt.Y + d->btnOK->Height());
      Places.GeneralTabRect = tab;
      const TPoint prefixAt = d->edForeignAccountPrefix->ClientToScreen(TPoint{0, 0});
      Places.Prefix = Rect(prefixAt.X, prefixAt.Y, prefixAt.X + d->edForeignAccountPrefix->Width(),
                           prefixAt.Y + d->edForeignAccountPrefix->Height());
      Places.Cancel = Middle(d->btnCancel);
      Places.Default = Middle(d->btnDefault);
      if (FailDefault) d->btnDefault->OnClick = [this](TObject*) { FailDefault(); };
      Places.Caption = U8(d->Caption());
      // The desktop shows the dialog's client area, inside its frame.
      const TPoint clientAt = d->ClientOrigin();
      Places.Dialog = Rect(clientAt.X, clientAt.Y, clientAt.X + d->ClientWidth(), clientAt.Y + d->ClientHeight());
      Places.Known = true;
    };
  }
  void TearDown() override {
    if (Display && Display->Started()) {
      Display->Join();
      Screen()->OnActiveFormChange = nullptr;
      D.reset();
      ZvStopScreen();
      Run.Stop();
    }
    Display.reset();
    ZclBaseTest::TearDown();
  }
  void Settings(std::initializer_list<std::pair<const char16_t*, UnicodeString>> kv) {
    THBDParamsPtr p = HBDNewParams();
    for (auto& [k, v] : kv) HBDSetParamStr(*p, k, v);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(D.get(), ms.Memory(), int32_t(ms.Size())), 1);
  }
  std::vector<uint8_t> Blob() {
    std::vector<uint8_t> b(CFxHBDExports::GetPropertiesSize(D.get()));
    CFxHBDExports::GetPropertiesData(D.get(), b.data(), int32_t(b.size()));
    return b;
  }
  // The settings the host reads back from the blob the exports give.
  THBDParamsPtr BlobSettings() {
    std::vector<uint8_t> b = Blob();
    TMemoryStream ms;
    ms.WriteBuffer(b.data(), int64_t(b.size()));
    ms.SetPosition(0);
    THBDParamsPtr p = HBDNewParams();
    HBDLoadParams(*p, ms);
    return p;
  }
  int BlobBank() { return HBDParamInt(*BlobSettings(), HBDKey::Bank, -1); }
  void Click(TPoint P) {
    Display->Xdotool({"mousemove", std::to_string(P.X), std::to_string(P.Y)});
    Display->Xdotool({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // True once no shown window's title matches APattern (at most three
  // seconds): the input closed it, not the fallback below.
  bool GoneSoon(const std::string& APattern) {
    for (int i = 0; i < 30; ++i) {
      if (Display->Xdotool({"search", "--onlyvisible", "--name", APattern}) != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // A run that went wrong must fail, not wait for ever: whatever still
  // shows after the input is closed as the window manager would.
  static void CloseWhatStillShows() {
    for (int i = 0; i < 50; ++i) {
      bool any = false;
      for (HWND h : ZvTopLevelWindows()) any = any || (IsWindowVisible(h) && GetWindowTextW(h).size() > 0);
      if (!any) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (HWND h : ZvTopLevelWindows())
      if (IsWindowVisible(h)) PostMessageW(h, WM_CLOSE, 0, 0);
  }
  TPlaces& Known() {
    // The places are taken when the dialog activates, just after it shows.
    for (int i = 0; i < 50; ++i) {
      {
        std::lock_guard<std::mutex> g(Places.Lock);
        if (Places.Known) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Places;
  }

  std::unique_ptr<TZvVirtualDisplay> Display;
  TModalRun Run;
  std::unique_ptr<TZvMultiCashDriver> D;
  TPlaces Places;
  bool OpenOnGeneralPage = false, OpenOnExportPage = false;
  // What the dialog's "Výchozí" runs instead of its own handler.
  std::function<void()> FailDefault;
  TSize DisplaySize{1280, 1024};
  // Shows the dialog, takes the screen's picture of it once it stops
  // changing, cancels it and checks the picture against the reference
  // "pictures/<AName>.png" (with OLVAR_UPDATE_PICTURES=1 the picture
  // becomes the reference, for review).
  void ExpectDialogPicture(const std::string& AName) {
    std::vector<uint32_t> shot;
    TRect at;
    Display->ActWhenShown(kTitle, [&] {
      TPlaces& p = Known();
      {
        std::lock_guard<std::mutex> g(p.Lock);
        at = p.Dialog;
      }
      // The server draws the mouse pointer into its frame buffer: it goes
      // where the dialog is not.
      Display->Xdotool({"mousemove", std::to_string(at.Right + 20), std::to_string(at.Bottom + 20)});
      if (at.Right + 20 >= DisplaySize.cx || at.Bottom + 20 >= DisplaySize.cy)
        Display->Xdotool({"mousemove", std::to_string(at.Left - 20 > 0 ? at.Left - 20 : 0), "0"});
      // The frame buffer once it stops changing: the dialog painted whole.
      std::vector<uint32_t> last;
      for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        shot = Display->Screenshot(at.Left, at.Top, at.Width(), at.Height());
        if (!shot.empty() && shot == last) break;
        last = shot;
      }
      Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
      Click(p.Cancel);
      CloseWhatStillShows();
    });
    EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
    Display->Join();
    ASSERT_EQ(shot.size(), size_t(at.Width()) * size_t(at.Height())) << "the dialog's place on the screen";
    TZvCanvas picture(at.Width(), at.Height(), clWhite);
    for (int y = 0; y < at.Height(); ++y) {
      uint32_t* row = picture.PixelRow(y);
      for (int x = 0; x < at.Width(); ++x) row[x] = 0xFF000000u | shot[size_t(y) * size_t(at.Width()) + size_t(x)];
    }
    picture.MarkDirty();
    const std::string reference = "tests/hbd_dialogs/pictures/" + AName + ".png";
    if (const char* update = std::getenv("OLVAR_UPDATE_PICTURES"); update && std::string(update) == "1") {
      TPicture p;
      p.Bitmap().SetSize(at.Width(), at.Height());
      for (int y = 0; y < at.Height(); ++y) std::copy_n(picture.PixelRow(y), at.Width(), p.Bitmap().ScanLine(y));
      p.SaveToFile(U16(std::string(OLVAR_SOURCE_DIR) + "/" + reference));
      return;
    }
    EXPECT_TRUE(ZvPictureMatches(picture, reference, TZvPictureTolerance{24}));
  }
  // The settings of the dialog's reviewed pictures.
  void SettingsOfThePicture() {
    Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)},
              {HBDKey::Version, u"2"},
              {HBDKey::ImportPath, u"/data/vypisy"},
              {HBDKey::ExportPath, u"/data/prikazy"},
              {HBDKey::StatementFileAfterProcess, u"1"},
              {HBDKey::StatementFileMoveToDirectory, u"/data/hotovo"}});
  }
  // Shows the dialog, takes its places and cancels it.
  TPlaces& ShowAndCancel() {
    Display->ActWhenShown(kTitle, [&] {
      TPlaces& p = Known();
      Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
      Click(p.Cancel);
      CloseWhatStillShows();
    });
    EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
    Display->Join();
    return Places;
  }
};


// A screen of 1024 by 768 pixels, and one of 2048 by 1536.
class SmallScreenDialogsTest : public ScreenDialogsTest {
 protected:
  SmallScreenDialogsTest() { DisplaySize = TSize{1024, 768}; }
};
class LargeScreenDialogsTest : public ScreenDialogsTest {
 protected:
  LargeScreenDialogsTest() { DisplaySize = TSize{2048, 1536}; }
};

}  // namespace

TEST_F(ScreenDialogsTest, TheUserChoosesABankWithTheKeysAndConfirmsWithTheMouse) {
  Settings({{HBDKey::Bank, IntToStr(hbbCSOB_SK)}});
  ASSERT_EQ(BlobBank(), int(hbbCSOB_SK));
  std::atomic<bool> titled{false};
  Display->ActWhenShown(kTitle, [&] {
    // The desktop's window carries the dialog's caption as its title.
    titled = Display->Xdotool({"search", "--onlyvisible", "--name", kTitle}) == 0;
    TPlaces& p = Known();
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.GeneralTab);
    // The bank list drops down at the click; the arrow and Enter take the
    // next bank.
    Click(p.Bank);
    Display->Xdotool({"key", "--delay", "150", "Down", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Click(p.Ok);
    CloseWhatStillShows();
  });
  int32_t answer;
  {
    TZvInteractiveScope user;  // as the module's export makes it
    answer = CFxHBDExports::EditProperties(D.get());
  }
  Display->Join();
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(titled) << "no desktop window titled " << kCaption;
  EXPECT_EQ(Places.Caption, kCaption);
  const int bank = BlobBank();
  EXPECT_NE(bank, int(hbbCSOB_SK)) << "another bank stored";
  EXPECT_NE(bank, -1) << "a bank in the blob";
  EXPECT_FALSE(ZvScreenRunning()) << "the display is let go with the last window";
}

TEST_F(ScreenDialogsTest, CtrlChordsInASettingPasteFromTheDesktopAndTypeNoLetter) {
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, u"2"}, {HBDKey::ShortAccountName, u"sta2"}});
  // Another program holds the desktop's clipboard.
  const std::string held = "board";
  if (Display->Program({"xclip", "-selection", "clipboard", "-i"}, &held) != 0) GTEST_SKIP() << "no xclip";
  OpenOnExportPage = true;
  Display->ActWhenShown(kTitle, [&] {
    TPlaces& p = Known();
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.ShortAccount);
    Display->Xdotool({"key", "End"});
    // Ctrl held over the letters as a hand holds it.
    for (const char* letter : {"v", "a"}) {
      Display->Xdotool({"keydown", "ctrl"});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      Display->Xdotool({"key", letter});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      Display->Xdotool({"keyup", "ctrl"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Click(p.Ok);
    CloseWhatStillShows();
  });
  int32_t answer;
  {
    TZvInteractiveScope user;
    answer = CFxHBDExports::EditProperties(D.get());
  }
  Display->Join();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(U8(HBDParamStr(*BlobSettings(), HBDKey::ShortAccountName, u"")), "sta2board") << Places.BoxText;
}

// On the tab "Obecné" another bank chosen by the keys hides the foreign
// account prefix of ČSOB: its place shows the page at once, not the edit.
TEST_F(ScreenDialogsTest, ABankChosenByTheKeysHidesThePrefixEditAtOnce) {
  Settings({{HBDKey::Bank, IntToStr(hbbCSOB_SK)}});
  OpenOnGeneralPage = true;
  std::vector<uint32_t> before, after;
  Display->ActWhenShown(kTitle, [&] {
    TPlaces& p = Known();
    TRect prefix;
    {
      std::lock_guard<std::mutex> g(p.Lock);
      prefix = p.Prefix;
    }
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    before = Display->Screenshot(prefix.Left, prefix.Top, prefix.Width(), prefix.Height());
    Click(p.Bank);
    Display->Xdotool({"key", "--delay", "150", "Down", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    after = Display->Screenshot(prefix.Left, prefix.Top, prefix.Width(), prefix.Height());
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.Cancel);
    CloseWhatStillShows();
  });
  EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
  Display->Join();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(after.size(), before.size());
  auto oneColour = [](const std::vector<uint32_t>& AShot) {
    return std::all_of(AShot.begin(), AShot.end(), [&](uint32_t p) { return p == AShot.front(); });
  };
  EXPECT_FALSE(oneColour(before)) << "the prefix edit shows for ČSOB";
  EXPECT_TRUE(oneColour(after)) << "the hidden prefix edit stays on the screen";
}

TEST_F(ScreenDialogsTest, CancelOnTheScreenLeavesTheSettingsByteForByte) {
  Settings({{HBDKey::Bank, IntToStr(hbbCSOB_SK)}, {HBDKey::ShortAccountName, u"Ucet"}});
  const std::vector<uint8_t> before = Blob();
  std::atomic<bool> closed{false};
  Display->ActWhenShown(kTitle, [&] {
    TPlaces& p = Known();
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.GeneralTab);
    Click(p.Bank);
    Display->Xdotool({"key", "--delay", "150", "Down", "Return"});
    Click(p.Cancel);
    closed = GoneSoon(kTitle);
    CloseWhatStillShows();
  });
  EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
  Display->Join();
  EXPECT_TRUE(closed) << "Storno did not close the dialog";
  EXPECT_EQ(Blob(), before);
}

TEST_F(ScreenDialogsTest, AVisibleSendShowsWhyItFailedAndEnterClosesTheBox) {
  const UnicodeString missing = u"/nonexistent-olvar-export-folder/";
  Settings({{HBDKey::Bank, u"35"}, {HBDKey::Version, u"2"}, {HBDKey::SEPAOrderMode, u"0"},
            {HBDKey::ExportPath, missing}});
  ASSERT_EQ(CFxHBDExports::SetExtraProperty(D.get(), HBDKey::RunVisual, HBDRunVisualYes), 1);
  std::atomic<bool> shown{false}, closedByKey{false};
  // The box, once it is up: Enter on its window.
  Display->ActWhenShown(".+", [&] {
    std::string caption;
    for (int i = 0; i < 100 && caption.empty(); ++i) {
      {
        std::lock_guard<std::mutex> g(Places.Lock);
        caption = Places.BoxCaption;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    shown = !caption.empty() &&
            Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern(caption),
                              "windowfocus"}) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Display->Xdotool({"key", "Return"});
    // Closed by the key, not by the fallback below.
    for (int i = 0; i < 30 && !closedByKey; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      closedByKey =
          Display->Xdotool({"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern(caption)}) != 0;
    }
    CloseWhatStillShows();
  });
  const std::string order = ReadWhole(OLVAR_SOURCE_DIR "/examples/order.xml");
  int32_t answer = CFxHBDExports::SendPaymentOrder(D.get(), reinterpret_cast<const uint8_t*>(order.data()),
                                                   int32_t(order.size()));
  Display->Join();
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(shown) << Places.BoxCaption;
  EXPECT_TRUE(closedByKey) << "Enter did not close the box";
  EXPECT_NE(Places.BoxText.find("nonexistent-olvar-export-folder"), std::string::npos) << Places.BoxText;
  // The box was a window of the screen, not an answer of the script.
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// A click in the settings dialog whose handler fails (defaults that cannot
// be read, say) tells the user why in a stop box over the dialog; Enter
// closes the box, the dialog stays for the user, and Storno then leaves the
// settings byte for byte.
TEST_F(ScreenDialogsTest, AFailingClickInTheDialogShowsWhyAndTheDialogStays) {
  Settings({{HBDKey::Bank, IntToStr(hbbCSOB_SK)}, {HBDKey::ShortAccountName, u"Ucet"}});
  const std::vector<uint8_t> before = Blob();
  FailDefault = [] { throw EInOutError(u"Výchozí nastavení nelze načíst."); };
  const std::string box = TZvVirtualDisplay::TitlePattern("Chyba");
  std::atomic<bool> boxShown{false}, boxClosed{false}, dialogClosed{false};
  Display->ActWhenShown(kTitle, [&] {
    TPlaces& p = Known();
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.Default);
    for (int i = 0; i < 50 && !boxShown; ++i) {
      boxShown = Display->Xdotool({"search", "--onlyvisible", "--name", box}) == 0;
      if (!boxShown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (boxShown) {
      Display->Xdotool({"search", "--onlyvisible", "--name", box, "windowfocus"});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Display->Xdotool({"key", "Return"});
      boxClosed = GoneSoon(box);
    }
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.Cancel);
    dialogClosed = GoneSoon(kTitle);
    CloseWhatStillShows();
  });
  EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
  Display->Join();
  EXPECT_TRUE(boxShown) << "no box on the screen";
  EXPECT_TRUE(boxClosed) << "Enter did not close the box";
  EXPECT_TRUE(dialogClosed) << "Storno did not close the dialog after the box";
  EXPECT_EQ(Places.BoxCaption, "Chyba");
  EXPECT_EQ(Places.BoxText, "Výchozí nastavení nelze načíst.");
  EXPECT_EQ(Blob(), before);
  // The box was a window of the screen, not an answer of the script.
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// A visible receive shows the statement dialog over the import folder and
// waits for the user: Enter takes the chosen file and the statement is
// received; Escape ends the receive without a word (no box, no message).
TEST_F(ScreenDialogsTest, AVisibleReceiveWaitsForTheUserInTheStatementDialog) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("olvar-visible-receive-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(OLVAR_SOURCE_DIR "/examples/statement-tatra.sta", folder / "vypis.sta",
                             std::filesystem::copy_options::overwrite_existing);
  const struct {
    const char* Key;
    bool Received;
  } answers[] = {{"Return", true}, {"Escape", false}};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.Key);
    Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)},
              {HBDKey::Version, u"2"},
              {HBDKey::ImportPath, U16(folder.string() + "/")},
              {HBDKey::ImportFileExt, u"STA"}});
    ASSERT_EQ(CFxHBDExports::SetExtraProperty(D.get(), HBDKey::RunVisual, HBDRunVisualYes), 1);
    const std::string title = TZvVirtualDisplay::TitlePattern("Vyberte soubor výpisu.");
    std::atomic<bool> shown{false};
    Display->ActWhenShown(title, [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      shown = Display->Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"}) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      Display->Xdotool({"key", answer.Key});
      GoneSoon(title);
      CloseWhatStillShows();
    });
    const int32_t size = CFxHBDExports::ReceiveBankStatement(D.get());
    Display->Join();
    EXPECT_TRUE(shown) << "the statement dialog never showed on the screen";
    EXPECT_EQ(size > 0, answer.Received) << size;
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
    if (!answer.Received) {
      EXPECT_EQ(Places.BoxText, "");
    }
  }
  std::filesystem::remove_all(folder);
}

// A tab the mouse hovers is highlighted, and no longer once the mouse
// leaves it for the page below or out of the window.
TEST_F(ScreenDialogsTest, AHoveredTabIsPlainAgainOnceTheMouseLeaves) {
  SwitchMode("custom");
  TZvPictureFonts fonts;
  SettingsOfThePicture();
  std::vector<uint32_t> plain, hovered, left, outside;
  Display->ActWhenShown(kTitle, [&] {
    TPlaces& p = Known();
    TRect at;
    TPoint tab;
    {
      std::lock_guard<std::mutex> g(p.Lock);
      at = p.Dialog;
      tab = p.GeneralTab;
    }
    // The strip of the tabs, which the pointer never covers below.
    auto strip = [&] {
      std::vector<uint32_t> shot, last;
      for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        shot = Display->Screenshot(at.Left, at.Top, at.Width(), tab.Y - at.Top + 12);
        if (!shot.empty() && shot == last) break;
        last = shot;
      }
      return shot;
    };
    const std::string body = std::to_string((at.Left + at.Right) / 2), bodyY = std::to_string(tab.Y + 200);
    Display->Xdotool({"mousemove", body, bodyY});
    plain = strip();
    Display->Xdotool({"mousemove", std::to_string(tab.X), std::to_string(tab.Y)});
    hovered = strip();
    Display->Xdotool({"mousemove", body, bodyY});
    left = strip();
    // Out of the window beside the tab (the pointer, which the server draws
    // into its frame buffer, clear of the dialog).
    Display->Xdotool({"mousemove", std::to_string(tab.X), std::to_string(tab.Y)});
    strip();
    Display->Xdotool({"mousemove", std::to_string(at.Left - 40), std::to_string(tab.Y)});
    outside = strip();
    Display->Xdotool({"search", "--onlyvisible", "--name", kTitle, "windowfocus"});
    Click(p.Cancel);
    CloseWhatStillShows();
  });
  EXPECT_EQ(CFxHBDExports::EditProperties(D.get()), 1);
  Display->Join();
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(hovered, plain) << "the hovered tab is not highlighted";
  EXPECT_EQ(left, plain) << "the tab stays highlighted after the mouse left it for the page";
  EXPECT_EQ(outside, plain) << "the tab stays highlighted after the mouse left the window";
}

TEST_F(ScreenDialogsTest, TheDialogOnTheScreenIsItsReviewedPicture) {
  // The look, the fonts and the settings of the dialog's picture test.
  SwitchMode("custom");
  TZvPictureFonts fonts;
  SettingsOfThePicture();
  OpenOnGeneralPage = true;
  ExpectDialogPicture("settings-general-screen");
}

// On a screen of 1024 by 768 the dialog, made and centred before the
// desktop starts (for the headless screen of 1920 by 1040, as in a host),
// lies wholly on the screen, OK and Storno too.
TEST_F(SmallScreenDialogsTest, TheDialogLiesWhollyOnASmallScreen) {
  Screen()->SetMonitors({});
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, u"2"}});
  TPlaces& p = ShowAndCancel();
  ASSERT_TRUE(p.Known);
  const TRect screen = Rect(0, 0, 1024, 768);
  for (TRect r : {p.Dialog, p.OkButton}) {
    EXPECT_GE(r.Left, screen.Left);
    EXPECT_GE(r.Top, screen.Top);
    EXPECT_LE(r.Right, screen.Right);
    EXPECT_LE(r.Bottom, screen.Bottom);
  }
  EXPECT_LT(p.Cancel.X, screen.Right);
  EXPECT_LT(p.Cancel.Y, screen.Bottom);
}

// The dialog on the screen of 1024 by 768 is its reviewed picture; at the
// desktop's scale 2 it is the reviewed picture of that scale.
TEST_F(SmallScreenDialogsTest, TheDialogOnASmallScreenIsItsReviewedPicture) {
  Screen()->SetMonitors({});
  SwitchMode("custom");
  TZvPictureFonts fonts;
  SettingsOfThePicture();
  OpenOnGeneralPage = true;
  ExpectDialogPicture("settings-general-screen");
}

TEST_F(LargeScreenDialogsTest, AtScaleTwoTheDialogIsItsReviewedPicture) {
  SwitchMode("custom");
  TZvPictureFonts fonts;
  SettingsOfThePicture();
  OpenOnGeneralPage = true;
  Screen()->SetMonitors({});
  const char* saved = std::getenv("GDK_SCALE");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("GDK_SCALE", "2", 1);
  ExpectDialogPicture("settings-general-scale2");
  if (before)
    setenv("GDK_SCALE", before->c_str(), 1);
  else
    unsetenv("GDK_SCALE");
}

// With the desktop's scale 2 the whole dialog doubles: its size, its
// buttons and its tabs, and it still lies on the screen.
TEST_F(LargeScreenDialogsTest, AtTheDesktopsScaleTwoTheDialogDoublesAsAWhole) {
  Screen()->SetMonitors({});
  Settings({{HBDKey::Bank, IntToStr(hbbTatra_SK)}, {HBDKey::Version, u"2"}});
  const char* saved = std::getenv("GDK_SCALE");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  struct TSizes {
    TRect Dialog, Ok, Tab;
  } at[2];
  const struct {
    const char* Mode;
    int Scale;
  } runs[] = {{"off", 1}, {"off", 2}, {"custom", 1}, {"custom", 2}};
  for (const auto& [mode, scale] : runs) {
    SCOPED_TRACE(std::string(mode) + " at " + std::to_string(scale));
    SwitchMode(mode);
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    Places.Known = false;
    TPlaces& p = ShowAndCancel();
    ASSERT_TRUE(p.Known);
    at[scale - 1] = {p.Dialog, p.OkButton, p.GeneralTabRect};
    EXPECT_GE(p.Dialog.Left, 0);
    EXPECT_GE(p.Dialog.Top, 0);
    EXPECT_LE(p.Dialog.Right, 2048);
    EXPECT_LE(p.Dialog.Bottom, 1536);
    if (scale == 1) continue;
    // The tab is as wide as its caption, and a caption at twice the size
    // may be up to a pixel a letter wider than twice its width ("Obecné").
    const struct {
      const char* What;
      TRect One, Two;
      int WidthSlack;
    } parts[] = {{"the dialog", at[0].Dialog, at[1].Dialog, 2},
                 {"OK", at[0].Ok, at[1].Ok, 2},
                 {"the tab", at[0].Tab, at[1].Tab, 2 + 6}};
    for (const auto& part : parts) {
      SCOPED_TRACE(part.What);
      EXPECT_NEAR(part.Two.Width(), 2 * part.One.Width(), part.WidthSlack);
      EXPECT_NEAR(part.Two.Height(), 2 * part.One.Height(), 2);
    }
  }
  if (before)
    setenv("GDK_SCALE", before->c_str(), 1);
  else
    unsetenv("GDK_SCALE");
}
