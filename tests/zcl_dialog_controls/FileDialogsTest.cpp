// The file and folder dialogs over the script: the filter table, the
// refusal of a run without a user inside the profiler scope, the class
// functions (names, filter index, cancel, parent, owner window), the
// hand-over from a worker thread, and the folder browser's start folder
// and refused typed folders; the open dialog as typed into on the screen.
#include <thread>

#include "DesktopRun.h"
#include "DialogControlsFixture.h"
#include "ProfilerSupport.h"
#include "iInteractiveACe.h"
#include "iShowWindowsACe.h"
#include "iThreads.h"
#include "iZCLSystemDialogs.h"
#include "uBluring.h"
#include "uInteractiveACe.h"
#include "uZCLFileDialogs.h"

namespace {

DWORD Bits(TOpenOptions AOptions) { return ZvOpenOptionBits(AOptions); }

bool Veiled(TWinControl* AControl) {
  for (int i = 0; i < AControl->ControlCount(); ++i)
    if (AControl->Controls(i)->Name() == SZvBlurerName) return true;
  return false;
}

int FieldCount(const UnicodeString& AFilter) {
  return static_cast<int>(std::count(AFilter.begin(), AFilter.end(), u'|')) + 1;
}

TEST(FileDialogFilters, EveryKindYieldsCaptionAndPatternPairs) {
  struct Case {
    TZCLFileDialogFilterKind Kind;
    int Fields;
    const char16_t* Text;  // the whole text when given
  } cases[] = {
      {fdfAll, 2, u"Všechny soubory (*.*)|*.*"},
      {fdfRTFEditor, 4, u"Rich Text Format (rtf)|*.rtf|Textový soubor (txt)|*.txt"},
      {fdfExecutable, 2, u"Spustitelné soubory (exe, cmd, bat)|*.exe;*.cmd;*.bat"},
      {fdfSaveReportToFile, 18, nullptr},
      {fdfDataImport, 6, u"Pakovaný formát (zvr)|*.zvr|Streamovaný formát (str)|*.str|XML formát (xml)|*.xml"},
      {fdfKRS, 2, u"KRS - Kvor Restriction (definice omezení) (krs)|*.krs"},
      {fdfXLS_XLSM, 2, u"Excel 97-2003 a Excel 2007 s makry (xls, xlsm)|*.xls;*.xlsm"},
      {fdfCSV, 2, u"Textový soubor s oddělovači (csv)|*.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    UnicodeString f = ZCLDialogFilterKindToString(c.Kind);
    EXPECT_EQ(FieldCount(f), c.Fields);
    if (c.Text) { EXPECT_EQ(f, c.Text); }
  }
  EXPECT_EQ(ZCLDialogFilterKindToString(fdfSaveReportToFile).substr(0, 36), u"Portable Data Format (pdf)|*.pdf|Por");
  // Every kind: pairs of a caption with its extensions and a pattern.
  for (int k = 0; k < kZCLFileDialogFilterKinds; ++k) {
    SCOPED_TRACE(k);
    UnicodeString f = ZCLDialogFilterKindToString(static_cast<TZCLFileDialogFilterKind>(k));
    std::vector<UnicodeString> fields;
    size_t start = 0;
    for (size_t p; (p = f.find(u'|', start)) != UnicodeString::npos; start = p + 1) fields.push_back(f.substr(start, p - start));
    fields.push_back(f.substr(start));
    ASSERT_EQ(fields.size() % 2, 0u);
    for (size_t i = 0; i < fields.size(); i += 2) {
      EXPECT_NE(fields[i].find(u" ("), UnicodeString::npos) << U8(fields[i]);
      EXPECT_EQ(fields[i + 1][0], u'*') << U8(fields[i + 1]);
    }
  }
  try {
    ZCLDialogFilterKindToString(static_cast<TZCLFileDialogFilterKind>(33));
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(U8(e.Message()).find("iZCLFileDialogs"), std::string::npos) << U8(e.Message());
  }
}

TEST(SystemDialogs, AnOwnerWindowOtherThanZeroReachesTheRecord) {
  OPENFILENAMEW data;
  ZCLSystemDialogs::SetDialogDataParentWnd(0x1234, data);
  EXPECT_EQ(data.hwndOwner, HWND(0x1234));
  ZCLSystemDialogs::SetDialogDataParentWnd(0, data);
  EXPECT_EQ(data.hwndOwner, HWND(0x1234));
}

using FileDialogs = DialogControlsTest;

TEST_F(FileDialogs, ARunWithoutAUserRefusesInsideTheScopeAndRecordsNothing) {
  TProfilerSeams seams;
  TProfilerRig rig;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvProfilerACe::IID, rig.Ace);
  internals->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  rig.Ace->Start();
  ZvFileDialogScript::PushName(u"a.txt");
  {
    TZCLOpenDialog dialog(nullptr);
    try {
      dialog.Execute();
      ADD_FAILURE() << "shown";
    } catch (const ECannotShowWindow& e) {
      EXPECT_EQ(e.Message(), u"Okno TZCLOpenDialog nelze modálně zobrazit");
    }
    TZCLSaveDialog save(nullptr);
    EXPECT_THROW(save.Execute(form.get()), ECannotShowWindow);
  }
  // The class functions unveil the parent and free the dialog first.
  UnicodeString name = u"x.txt";
  EXPECT_THROW(TZCLOpenDialog::ExecuteSimpleDialog(fdfAll, Folder, u"T", name, form.get()), ECannotShowWindow);
  EXPECT_FALSE(Veiled(form.get()));
  EXPECT_EQ(form->ComponentCount(), 2);  // the table and the source
  EXPECT_EQ(name, u"x.txt");
  rig.Ace->Stop();
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  // One export holds both scopes.
  int open = 0, save = 0;
  for (const std::string& line : rig.Export()) {
    open += line.find("ZCLOpenDialog/Execute") != std::string::npos;
    save += line.find("ZCLSaveDialog/Execute") != std::string::npos;
  }
  EXPECT_EQ(open, 4);  // two entries, two exits
  EXPECT_EQ(save, 2);
  EXPECT_TRUE(ZvFileDialogScript::Calls().empty());
  DisposeAppContext();
  CreateAppContext();
}

TEST_F(FileDialogs, TheOpenClassFunctionOpensWithoutANameAndAnswersTheChosenOne) {
  bool veiled = false;
  ZvSetModalHook([&](TCustomForm* f) {
    veiled = Veiled(form.get());
    ZvScriptedModalHook(f);
  });
  ZvFileDialogScript::PushName(u"a.txt");
  UnicodeString name = u"x.txt";
  EXPECT_TRUE(TZCLOpenDialog::ExecuteSimpleDialog(fdfAll, Folder, u"Otevřít soubor", name, form.get()));
  EXPECT_EQ(name, Folder + u"a.txt");
  EXPECT_TRUE(veiled);
  EXPECT_FALSE(Veiled(form.get()));
  auto call = LastCall();
  EXPECT_EQ(call.ClassName, u"TZCLOpenDialog");
  EXPECT_EQ(call.Title, u"Otevřít soubor");
  EXPECT_EQ(call.Filter, ZCLDialogFilterKindToString(fdfAll));
  EXPECT_EQ(call.FilterIndex, 1);
  EXPECT_EQ(call.Folder, Folder);
  EXPECT_EQ(call.FileName, u"");
  EXPECT_EQ(call.Options, Bits({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
  EXPECT_EQ(call.Owner, form->Handle());
  // A file that must exist and does not: refused, the dialog stays open
  // for the next answer.
  ZvFileDialogScript::PushName(u"missing.txt");
  ZvFileDialogScript::PushName(u"sub/c.txt");
  EXPECT_TRUE(TZCLOpenDialog::ExecuteSimpleDialog(fdfAll, Folder, u"T", name, nullptr));
  EXPECT_EQ(name, Folder + u"sub/c.txt");
  ASSERT_EQ(LastCall().Refusals.size(), 1u);
  EXPECT_EQ(LastCall().Owner, HWND(0));
}

TEST_F(FileDialogs, TheSaveClassFunctionsProposeTheNameAndAnswerTheFilter) {
  ZvFileDialogScript::PushName(u"y", 2);
  UnicodeString name = u"x.txt";
  int index = 1;
  EXPECT_TRUE(TZCLSaveDialog::ExecuteSimpleDialog(fdfRTFEditor, Folder, u"rtf", u"Uložit", index, name, form.get()));
  EXPECT_EQ(name, Folder + u"y.rtf");  // the default extension joins a bare name
  EXPECT_EQ(index, 2);
  auto call = LastCall();
  EXPECT_EQ(call.ClassName, u"TZCLSaveDialog");
  EXPECT_EQ(call.FileName, u"x.txt");
  EXPECT_EQ(call.Options, Bits({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing}));
  // The variant without an index starts on the first filter.
  ZvFileDialogScript::PushName(u"z.txt", 2);
  EXPECT_TRUE(TZCLSaveDialog::ExecuteSimpleDialog(fdfRTFEditor, Folder, u"", u"Uložit", name, nullptr));
  EXPECT_EQ(LastCall().FilterIndex, 1);
  EXPECT_EQ(name, Folder + u"z.txt");
  // An existing file is taken only when confirmed again.
  ZvFileDialogScript::PushName(u"a.txt");
  ZvFileDialogScript::PushName(u"a.txt");
  EXPECT_TRUE(TZCLSaveDialog::ExecuteSimpleDialog(fdfAll, Folder, u"", u"", name, nullptr));
  EXPECT_EQ(LastCall().Refusals.size(), 1u);
  EXPECT_EQ(name, Folder + u"a.txt");
  // A name with wildcards filters the list and saves nothing: the next name is taken.
  ZvFileDialogScript::PushName(u"*.rtf");
  ZvFileDialogScript::PushName(u"nový");
  EXPECT_TRUE(TZCLSaveDialog::ExecuteSimpleDialog(fdfAll, Folder, u"txt", u"", name, nullptr));
  EXPECT_EQ(name, Folder + u"nový.txt");
  EXPECT_TRUE(LastCall().Refusals.empty());
  // The filter takes letters of either case alike, beyond ASCII too.
  std::ofstream(Dir + "/Výpis.rtf") << "x";
  OPENFILENAMEW data;
  data.lpstrInitialDir = Folder;
  TZvFileDialogForm dialog(nullptr, data);
  dialog.NameEdit()->SetText(u"vÝPIS*");
  dialog.Confirm();
  ASSERT_EQ(dialog.Entries()->Items()->Count(), 3);  // "../", "sub/" and the file
  EXPECT_EQ(dialog.Entries()->Items()->Strings(2), u"Výpis.rtf");
  EXPECT_EQ(dialog.ModalResult(), mrNone);
}

TEST_F(FileDialogs, CancelAndNoAnswerLeaveTheArgumentsAlone) {
  for (bool scripted : {true, false}) {
    SCOPED_TRACE(scripted);
    if (scripted) ZvFileDialogScript::PushCancel();
    UnicodeString name = u"x.txt";
    int index = 2;
    EXPECT_FALSE(TZCLSaveDialog::ExecuteSimpleDialog(fdfRTFEditor, Folder, u"", u"", index, name, form.get()));
    EXPECT_EQ(name, u"x.txt");
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(Veiled(form.get()));
    UnicodeString folder = Folder;
    if (scripted) ZvFileDialogScript::PushCancel();
    EXPECT_FALSE(ZCLBrowseFolderDialog(u"Složka", folder, form.get()));
    EXPECT_EQ(folder, Folder);
  }
}

TEST_F(FileDialogs, TheNoParentMarkersMeanNoOwnerAndNoVeil) {
  for (TCustomForm* marker : {static_cast<TCustomForm*>(ZvParentFormTopMost),
                              reinterpret_cast<TCustomForm*>(static_cast<uintptr_t>(0xDFFFFFFF))}) {
    ZvFileDialogScript::PushName(u"a.txt");
    UnicodeString name;
    EXPECT_TRUE(TZCLOpenDialog::ExecuteSimpleDialog(u"*|*.*", Folder, u"", name, marker));
    EXPECT_EQ(LastCall().Owner, HWND(0));
  }
}

TEST_F(FileDialogs, AnInstanceKeepsItsOwnerWindowAndParentForm) {
  TZCLOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Folder);
  dialog.SetFileName(u"a.txt");
  ZvFileDialogScript::PushName(u"b.rtf");
  EXPECT_TRUE(dialog.Execute(HWND(0x1234)));
  EXPECT_EQ(LastCall().Owner, HWND(0x1234));
  EXPECT_EQ(LastCall().FileName, u"a.txt");  // the window form keeps the name
  EXPECT_EQ(dialog.ParentWnd(), HWND(0x1234));
  EXPECT_EQ(dialog.FileName(), Folder + u"b.rtf");
  // The parameterless form clears the name and takes the parent form's window.
  EXPECT_FALSE(dialog.Execute(form.get()));
  EXPECT_EQ(LastCall().FileName, u"");
  EXPECT_EQ(LastCall().Owner, form->Handle());
  EXPECT_EQ(dialog.ModalParentForm(), form.get());
  EXPECT_FALSE(dialog.Execute(static_cast<TCustomForm*>(nullptr)));
  EXPECT_EQ(LastCall().Owner, HWND(0));
}

std::vector<std::string>& DebugTexts() {
  static std::vector<std::string> texts;
  return texts;
}

TEST_F(FileDialogs, AWorkersCallShowsOnTheMainThreadAndReturnsTheName) {
  DebugTexts().clear();
  ZRLThreadHelper::SetDebugSink([](StringView s) { DebugTexts().push_back(U8(s)); });
  std::thread::id shownOn;
  ZvSetModalHook([&](TCustomForm* f) {
    shownOn = std::this_thread::get_id();
    ZvScriptedModalHook(f);
  });
  ZvFileDialogScript::PushName(u"a.txt");
  UnicodeString name = u"x.txt";
  std::atomic<bool> done{false};
  bool result = false;
  std::thread worker([&] {
    result = TZCLOpenDialog::ExecuteSimpleDialog(fdfAll, Folder, u"", name, nullptr);
    done = true;
  });
  while (!done) ZvPump();
  worker.join();
  ZRLThreadHelper::SetDebugSink(nullptr);
  EXPECT_TRUE(result);
  EXPECT_EQ(name, Folder + u"a.txt");
  EXPECT_EQ(shownOn, std::this_thread::get_id());
  EXPECT_EQ(DebugTexts(), std::vector<std::string>{"Call function on main thread..."});
}

TEST_F(FileDialogs, TheBrowserSelectsAnExistingStartFolderOnly) {
  struct Case {
    UnicodeString Start;
    UnicodeString Selected;
  } cases[] = {{Folder + u"sub", Folder + u"sub"}, {Folder + u"sub/", Folder + u"sub"}, {u"/nope/gone", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.Start));
    UnicodeString selected = u"?", shown;
    ZvSetModalHook([&](TCustomForm* f) {
      auto* b = dynamic_cast<TZvBrowseFolderForm*>(f);
      ASSERT_NE(b, nullptr);
      selected = b->SelectedFolder();
      shown = b->PathEdit()->Text();
      b->SetModalResult(mrCancel);
    });
    UnicodeString folder = c.Start;
    EXPECT_FALSE(ZCLBrowseFolderDialog(u"Vyberte", folder, nullptr));
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(shown, c.Selected);
    EXPECT_EQ(folder, c.Start);
  }
  auto call = LastCall();
  EXPECT_EQ(call.ClassName, u"ZvBrowseForFolder");
  EXPECT_EQ(call.Title, u"Vyberte");
  EXPECT_EQ(call.Options,
            DWORD(BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE | BIF_NONEWFOLDERBUTTON));
}

TEST_F(FileDialogs, TheBrowserRefusesATypedFolderThatDoesNotExistAndStaysOpen) {
  UnicodeString refusal;
  bool stillOpen = false;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* b = dynamic_cast<TZvBrowseFolderForm*>(f);
    b->PathEdit()->SetText(u"/nope");
    b->Confirm();
    refusal = b->Refusal();
    stillOpen = b->ModalResult() == mrNone;
    b->PathEdit()->SetText(Folder + u"sub");
    b->Confirm();
  });
  UnicodeString folder = Folder;
  EXPECT_TRUE(ZCLBrowseFolderDialog(u"Vyberte", folder, form.get()));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(refusal, u"Zadaná cesta není platná složka: /nope");
  EXPECT_EQ(folder, Folder + u"sub");
  // The same through the script: the refusal recorded, the next answer taken.
  ZvSetModalHook(&ZvScriptedModalHook);
  ZvFileDialogScript::PushFolder(u"/nope");
  ZvFileDialogScript::PushFolder(Folder);
  EXPECT_TRUE(ZCLBrowseFolderDialog(u"Vyberte", folder, form.get()));
  EXPECT_EQ(folder, U16(Dir));
  EXPECT_EQ(LastCall().Refusals, std::vector<UnicodeString>{u"Zadaná cesta není platná složka: /nope"});
}

// A folder of fixed name and entries for the pictures.
class DialogPictures : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(std::string(kFolder) + "/Výpisy");
    std::filesystem::create_directories(std::string(kFolder) + "/Archiv");
    for (const char* f : {"leden.txt", "unor.txt", "zprava.rtf"}) std::ofstream(std::string(kFolder) + "/" + f) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(kFolder);
    DialogControlsTest::TearDown();
  }
  static constexpr const char* kFolder = "/tmp/olvar-dialog-pictures";
};

TEST_F(DialogPictures, TheOpenAndSaveDialogForms) {
  TZvPictureFonts fonts;
  for (bool save : {false, true}) {
    OPENFILENAMEW data;
    data.Save = save;
    data.lpstrInitialDir = U16(kFolder);
    data.lpstrFilter = ZCLDialogFilterKindToString(fdfRTFEditor);
    data.nFilterIndex = save ? 1 : 2;
    data.lpstrFile = save ? u"zprava.rtf" : u"";
    TZvFileDialogForm dialog(nullptr, data);
    dialog.Show();
    ZvExpectPicture(&dialog, save ? "save-dialog" : "open-dialog");
  }
}

TEST_F(DialogPictures, TheFolderBrowser) {
  TZvPictureFonts fonts;
  TZvBrowseFolderForm browser(nullptr, u"Zvolte příslušný adresář:", U16(kFolder) + u"/Výpisy",
                              BIF_EDITBOX | BIF_VALIDATE, U16(kFolder));
  browser.Show();
  ZvExpectPicture(&browser, "folder-browser");
}

}  // namespace
// A folder typed into the browser's edit box without a leading "/" is taken
// within the selected folder: the answer is a whole path, never one read
// against the program's working folder.
TEST_F(FileDialogs, TheBrowserTakesATypedNameWithinTheSelectedFolder) {
  std::filesystem::create_directories(U8(Folder + u"sub/Výpisy z účtu"));
  struct {
    UnicodeString Typed;
    UnicodeString Chosen;  // empty: refused, the browser stays open
  } const cases[] = {
      {u"Výpisy z účtu", Folder + u"sub/Výpisy z účtu"},
      {u"Výpisy z účtu/", Folder + u"sub/Výpisy z účtu"},
      {u"./", Folder + u"sub"},
      {u"../sub/./Výpisy z účtu", Folder + u"sub/Výpisy z účtu"},
      {u"..", U16(Dir)},
      {u"sub", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.Typed));
    bool stayedOpen = false;
    UnicodeString refusal;
    ZvSetModalHook([&](TCustomForm* f) {
      auto* b = dynamic_cast<TZvBrowseFolderForm*>(f);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(b->SelectedFolder(), Folder + u"sub");
      b->PathEdit()->SetText(c.Typed);
      b->Confirm();
      refusal = b->Refusal();
      stayedOpen = b->ModalResult() == mrNone;
      if (stayedOpen) b->SetModalResult(mrCancel);
    });
    UnicodeString folder = Folder + u"sub";
    EXPECT_EQ(ZCLBrowseFolderDialog(u"Vyberte", folder, form.get()), !c.Chosen.empty());
    if (c.Chosen.empty()) {
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(refusal, u"Zadaná cesta není platná složka: " + Folder + u"sub/sub");
      EXPECT_EQ(folder, Folder + u"sub");
    } else {
      EXPECT_EQ(folder, c.Chosen);
    }
  }
}

// The open dialog on a virtual display, typed into as a keyboard types: what
// the user types at once is the file's name (or a filter), and Enter in the
// list takes the entry the arrows stand on, a folder by opening it.
class ScreenFileDialogs : public FileDialogs {
 protected:
  void SetUp() override {
    FileDialogs::SetUp();
    std::filesystem::create_directory(Dir + "/Složka s mezerou");
    for (const char* f : {"výpis účtu.sta", "Složka s mezerou/in.sta"}) std::ofstream(Dir + "/" + f) << "x";
    // The dialog alone on the desktop: the fixture's form was shown before it started.
    form.reset();
    Run.Begin();
    OLVAR_REQUIRE_DISPLAY(Run.Display());
  }
  void TearDown() override {
    if (Run.Display().Started()) Run.Display().Join();
    Run.End();
    FileDialogs::TearDown();
  }
  TZvDesktopRun Run;
};

TEST_F(ScreenFileDialogs, TheNameTakesTheTypingAndEnterInTheListTakesItsEntry) {
  struct {
    const char* What;
    std::vector<std::vector<std::string>> Input;  // {"type", text} or keys
    UnicodeString Chosen;                         // empty: cancelled
  } const cases[] = {
      {"a name typed at once", {{"type", "výpis účtu.sta"}, {"Return"}}, Folder + u"výpis účtu.sta"},
      {"a folder typed, then a name", {{"type", "Složka s mezerou"}, {"Return"}, {"type", "in.sta"}, {"Return"}},
       Folder + u"Složka s mezerou/in.sta"},
      // Up passes over a file (the name takes it) before Home and Down stop on the folder.
      {"a folder reached in the list", {{"shift+Tab", "End", "Up", "Home", "Down", "Return", "Down", "Down", "Return"}},
       Folder + u"Složka s mezerou/in.sta"},
      {"a file reached in the list", {{"shift+Tab", "End", "Return"}}, Folder + u"výpis účtu.sta"},
      // A name with wildcards is a filter, letters of either case alike, also in a folder typed before it.
      {"a filter typed", {{"type", "*.rtf"}, {"Return"}, {"shift+Tab", "End", "Return"}}, Folder + u"b.rtf"},
      {"a filter in Czech", {{"type", "výpis*"}, {"Return"}, {"shift+Tab", "Home", "Down", "Down", "Down", "Return"}},
       Folder + u"výpis účtu.sta"},
      {"a filter in a folder", {{"type", "Složka s mezerou/*.sta"}, {"Return"}, {"shift+Tab", "End", "Return"}},
       Folder + u"Složka s mezerou/in.sta"},
      {"Escape", {{"type", "a.txt"}, {"Escape"}}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string title = TZvVirtualDisplay::TitlePattern("Otevřít výpis");
    Run.Display().ActWhenShown(title, [&] {
      // No window manager gives the new window the keyboard: the tool does.
      Run.Display().Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      for (const auto& step : c.Input) {
        std::vector<std::string> args{step[0] == "type" ? "type" : "key", "--delay", "80"};
        args.insert(args.end(), step.begin() + (step[0] == "type" ? 1 : 0), step.end());
        Run.Display().Xdotool(args);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      // A run that went wrong fails instead of waiting for ever.
      auto shows = [] {
        for (HWND h : ZvTopLevelWindows())
          if (IsWindowVisible(h)) return true;
        return false;
      };
      for (int i = 0; i < 20 && shows(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (HWND h : ZvTopLevelWindows())
        if (IsWindowVisible(h)) PostMessageW(h, WM_CLOSE, 0, 0);
    });
    UnicodeString name = u"x.txt";
    const bool ok = TZCLOpenDialog::ExecuteSimpleDialog(fdfAll, Folder, u"Otevřít výpis", name, nullptr);
    Run.Display().Join();
    EXPECT_EQ(ok, !c.Chosen.empty());
    EXPECT_EQ(name, c.Chosen.empty() ? UnicodeString(u"x.txt") : c.Chosen);
  }
}
