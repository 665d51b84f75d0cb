// The style manager: style choice, colour lists and the colour table.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "FileSupport.h"
#include "Forms.h"
#include "Registry.h"
#include "ZRLMessageBox.h"
#include "TestSupport.h"
#include "iZRLStyle.h"
#include "iZCLFunc.h"
#include "uKvorStylesACe.h"
#include "uLogs.h"
#include "uZvImageListACe.h"

namespace {

const std::string kShipped = OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/";

// A style manager whose log lines are kept.
class TLoggedStyleManager : public TZvKvorStyleManagerACe {
 public:
  class TLog : public TZvCustomLog {
   public:
    TLog() : TZvCustomLog(u"StylesTest", false) { InitInternalLog(); }
    std::vector<std::string> Lines;

   protected:
    void WriteText(const UnicodeString& ALine) override {
      std::string s = S8(ALine);
      size_t p = s.find("(StylesTest) ");
      Lines.push_back(p == std::string::npos ? s : s.substr(p + 13));
      while (!Lines.back().empty() && (Lines.back().back() == '\n' || Lines.back().back() == '\r'))
        Lines.back().pop_back();
    }
  };
  TLog Log;
  TZvCustomLog* GetLog() override { return &Log; }
};

// A context with the image list and a style manager over a styles folder
// of the test's own: the shipped style file, an empty default list and a
// style list the test writes.
struct StyleManager : ::testing::Test {
  TTempFolder Folder{"olvar-styles"};
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvHeadlessImageListACe> Images = MakeObj<TZvHeadlessImageListACe>();
  IRef<TLoggedStyleManager> Impl = MakeObj<TLoggedStyleManager>();
  IRef<IZvKvorStyleManagerACe> Styles;

  StyleManager() {
    std::filesystem::copy_file(kShipped + "KVOR_Brix.vsf", Folder.Path() + "KVOR_Brix.vsf");
    Write("default.acl", "[colors]\n");
    Write("KVOR_Brix.acl", "[colors]\n");
    TZvKvorStyleManagerACe::SetStylesFolder(U16(Folder.Path()));
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvImageListACeBase::IID, Images);
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    Styles = ZvGetExtension<IZvKvorStyleManagerACe>(Context);
  }
  ~StyleManager() override {
    Styles = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
  }
  void Write(const std::string& AName, const std::string& AText) {
    std::ofstream(Folder.Path() + AName, std::ios::binary) << AText;
  }
  UnicodeString Path(const std::string& AName) { return U16(Folder.Path() + AName); }
  TColor Color(const char16_t* AName) { return Styles->GetKVORColor(AName); }
};

TEST_F(StyleManager, ColourValuesAndTheColorsHeader) {
  Write("KVOR_Brix.acl",
        "early = #010101\n"
        "[COLORS]   // any letter case\n"
        "Red = #ff0000\n"
        "Short = #ff00\n"
        "Decimal = 255, 0, 0\n"
        "Green = 0, 255\n"
        "Skipped = 1, x, 2   // a part that is no number keeps its byte\n"
        "Mixed.Case = #000001\n"
        "= #000002\n"
        "noequals\n"
        "sys = systemcolor:clBtnFace\n"
        "sty = stylecolor:Panel\n"
        "ref = @red extra\n"
        "red = #00ff00 // later lines win\n");
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"red"), 0x00FF00);
  EXPECT_EQ(Color(u"ref"), 255);
  EXPECT_EQ(Color(u"short"), 0);
  EXPECT_EQ(Color(u"decimal"), 255);
  EXPECT_EQ(Color(u"green"), 65280);
  EXPECT_EQ(Color(u"skipped"), 1 + 2 * 256);
  EXPECT_EQ(Color(u"MIXED.case"), 0x010000);
  EXPECT_EQ(Color(u"sys"), 0xF0F0F0);  // the style file's clBtnFace
  EXPECT_EQ(Color(u"sty"), 0xF3F3F3);
  EXPECT_THROW(Color(u"early"), EZvKVORColorNotDefined);
}

TEST_F(StyleManager, ConditionalLinesFollowTheSelector) {
  Write("KVOR_Brix.acl", "[colors]\n0|sel = #000001\n1|sel = #000002\n");
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"sel"), 0x010000);
  EXPECT_EQ(Images->ReloadCount(), 1);
  Styles->ReloadColorForKvorStyle(1);
  EXPECT_EQ(Color(u"sel"), 0x020000);
  EXPECT_EQ(Images->ColorForACL(), 1);
  EXPECT_EQ(Images->ReloadCount(), 1);  // colours only
  Styles->ReloadColorForKvorStyle(1);   // the same selector: nothing
  Styles->ReloadColorAndBitmapsForKvorStyle(0);
  EXPECT_EQ(Color(u"sel"), 0x010000);
  EXPECT_EQ(Images->ColorForACL(), 0);
  EXPECT_EQ(Images->ReloadCount(), 2);
}

TEST_F(StyleManager, UnknownNamesAndForwardReferences) {
  EXPECT_EQ(Color(u"x"), 16777215);  // before any style
  Write("KVOR_Brix.acl", "[colors]\nfwd = @later\nlater = #000003\n");
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"fwd"), 16777215);
  EXPECT_RAISES(Color(u"x"), EZvKVORColorNotDefined,
                u"Nebyla nalezena žádná definice barvy x ve stylovém ACL souboru ani v souboru výchozích barev "
                u"(default.acl).");
  EXPECT_THROW(Styles->SetKvorStyle(), EZvKVORColorNotDefined);
}

TEST_F(StyleManager, StyleChoice) {
  Styles->SetStyleFromRegistry(ssSystem);
  EXPECT_EQ(Styles->GetSelectedStyle(), ssKvor);
  EXPECT_EQ(StyleServices(), Impl->KvorStyle());
  EXPECT_EQ(StyleServices()->Name(), u"KVOR_Brix");
  // No system look here: the system choice takes the framework's look.
  Styles->SetSelectedStyle(static_cast<TSelectedStyle>(7), ssSystem);
  EXPECT_EQ(Styles->GetSelectedStyle(), ssSystemForcedKvor);
  EXPECT_EQ(StyleServices(), Impl->KvorStyle());
  Styles->SetSelectedStyle(ssSystemForcedKvor, ssKvor);
  EXPECT_EQ(Styles->GetSelectedStyle(), ssSystemForcedKvor);
}

TEST_F(StyleManager, MissingFilesRaiseWithTheirNames) {
  std::filesystem::remove(Folder.Path() + "KVOR_Brix.acl");
  EXPECT_RAISES(Styles->SetKvorStyle(), ECannotLoadACL, u"Nemohu nahrát ACL soubor " + Path("KVOR_Brix.acl"));
  std::filesystem::remove(Folder.Path() + "default.acl");
  EXPECT_RAISES(Styles->ReloadColorAndBitmapsForKvorStyle(3), ECannotLoadACL,
                u"Nemohu nahrát ACL soubor " + Path("default.acl"));
  std::filesystem::remove(Folder.Path() + "KVOR_Brix.vsf");
  EXPECT_RAISES(Styles->SetKvorStyle(), ECannotLoadVSF, u"Nemohu nahrát VSF soubor " + Path("KVOR_Brix.vsf"));
}

TEST_F(StyleManager, UnreadableStyleFileShowsAMessageAndAborts) {
  Write("KVOR_Brix.vsf", "[Nonsense]\n");
  ZvHeadlessDialogs().Reset();
  EXPECT_THROW(Styles->SetKvorStyle(), EAbort);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Text), S8(u"Při načítání stylu " + Path("KVOR_Brix.vsf") +
                                        u" došlo k chybě.\r\nNeplatný soubor stylu (řádek 1): neznámá sekce Nonsense"));
  ZvHeadlessDialogs().Reset();
}

TEST_F(StyleManager, SetKvorStyleLogsAndSamplesTheDropDownButton) {
  Styles->SetKvorStyle();
  std::vector<std::string> expected = {"Setting the KVOR style.", "Setting the KVOR_Brix style."};
  ASSERT_GE(Impl->Log.Lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(Impl->Log.Lines.begin(), Impl->Log.Lines.begin() + 2), expected);
  EXPECT_EQ(Images->ReloadCount(), 1);
  EXPECT_TRUE(Impl->StyleLoaded());
  TZvStyleSource* source = Impl->KvorStyle()->GetSource();
  const std::pair<const char16_t*, int> kStates[] = {
      {u"acl_EditButtonNormal", 1}, {u"acl_EditButtonHot", 2}, {u"acl_EditButtonDisabled", 4}};
  for (const auto& [name, state] : kStates) {
    const TZvStyleElement* e = source->FindElement({teComboBox, 1, state});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Color(name), e->Fill) << S8(name);
  }
  // The real class writes to the process log "Styles".
  EXPECT_EQ(TZvKvorStyleManagerACe().GetLog(), ZvLogByName(u"Styles"));
}

// The edit buttons' colours are drawn when first asked for, not when the
// style is set; what they answer is what drawing them at once gave: a list
// naming one wins, and a list's reference to one is the drawn colour even
// where a later line names it.
TEST_F(StyleManager, EditButtonColoursDrawnAtTheirFirstUseAsAtTheLoad) {
  Write("KVOR_Brix.acl", "[colors]\nacl_EditButtonHot=1,2,3\nacl_Mine=@acl_EditButtonNormal\n"
                        "acl_Frame = @acl_EditButtonDisabled\nacl_EditButtonDisabled=4,5,6\n");
  Styles->SetKvorStyle();
  TZvStyleSource* source = Impl->KvorStyle()->GetSource();
  const TZvStyleElement* normal = source->FindElement({teComboBox, 1, 1});
  const TZvStyleElement* disabled = source->FindElement({teComboBox, 1, 4});
  ASSERT_TRUE(normal && disabled);
  EXPECT_EQ(Color(u"acl_EditButtonHot"), TColor(1 + 2 * 256 + 3 * 65536));
  EXPECT_EQ(Color(u"acl_Frame"), disabled->Fill);
  EXPECT_EQ(Color(u"acl_EditButtonDisabled"), TColor(4 + 5 * 256 + 6 * 65536));
  EXPECT_EQ(Color(u"acl_Mine"), normal->Fill);
  EXPECT_EQ(Color(u"ACL_EDITBUTTONNORMAL"), normal->Fill);
  // Loaded anew, the list's colour is gone and the drawn one answers.
  Write("KVOR_Brix.acl", "[colors]\n");
  Impl->ReloadColors(Path("KVOR_Brix.acl"), 0);
  EXPECT_EQ(Color(u"acl_EditButtonHot"), source->FindElement({teComboBox, 1, 2})->Fill);
  EXPECT_EQ(Color(u"acl_EditButtonDisabled"), disabled->Fill);
}

// The look applied again (the project's start applies it twice) answers as
// the first application did, logs the same lines and reloads the images;
// a list or style file written in between, of the same size and at once,
// is read again.
TEST_F(StyleManager, TheLookAppliedAgainReadsWhatChanged) {
  Write("KVOR_Brix.acl", "[colors]\nsel = #000001\n");
  Write("default.acl", "[colors]\nbase = #0000a0\nsel = #000009\n");
  Styles->SetKvorStyle();
  const std::vector<std::string> first = Impl->Log.Lines;
  Impl->Log.Lines.clear();
  Styles->SetKvorStyle();
  EXPECT_EQ(Impl->Log.Lines, first);
  EXPECT_EQ(Images->ReloadCount(), 2);
  EXPECT_EQ(StyleServices(), Impl->KvorStyle());
  EXPECT_EQ(Color(u"sel"), 0x010000);
  EXPECT_EQ(Color(u"base"), 0xA00000);
  Write("KVOR_Brix.acl", "[colors]\nsel = #000002\n");
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"sel"), 0x020000);
  Write("default.acl", "[colors]\nbase = #0000b0\nsel = #000009\n");
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"base"), 0xB00000);
  Styles->ReloadColorForKvorStyle(1);
  Styles->SetKvorStyle();
  EXPECT_EQ(Color(u"sel"), 0x020000);
  ZvHeadlessDialogs().Reset();
  Write("KVOR_Brix.vsf", "[Nonsense]\n");
  EXPECT_THROW(Styles->SetKvorStyle(), EAbort);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  ZvHeadlessDialogs().Reset();
}

TEST_F(StyleManager, StyleChoiceIsSavedInTheUsersRegistry) {
  TRegistry::SetFolder(U16(Folder.Path() + "registry"));
  Styles->SaveStyleToRegistry(ssSystemForcedKvor);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"Software\\Kvor Software\\Zelvo\\SelectedStyle", false));
  EXPECT_EQ(reg.ReadString(u"SelectedStyleIndex"), u"1");
  Styles->SetKvorStyle();
  Styles->SaveSelectedStyleToRegistry();
  EXPECT_EQ(reg.ReadString(u"SelectedStyleIndex"), u"2");
  TRegistry::SetFolder(u"");
}

TEST_F(StyleManager, DisposeLeavesNoStyleOfItsOwnActive) {
  Styles->SetKvorStyle();
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TForm", u"TZCLFormStyleHook"));
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TRadioButton", u"TZCLCustRadioButtonStyleHook"));
  int users = TStyleManager::StyleAPIUsers();
  Styles = nullptr;
  if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
  EXPECT_TRUE(StyleServices()->IsSystemStyle());
  EXPECT_EQ(TStyleManager::StyleAPIUsers(), users - 1);
}

TEST(StyleColors, NamesOfTheStyleColours) {
  EXPECT_EQ(CFxColor::StringToStyleColor(u"BORDER"), scBorder);
  EXPECT_EQ(CFxColor::StringToStyleColor(u"buttondisabled"), scButtonDisabled);
  EXPECT_EQ(CFxColor::StringToStyleColor(u"window"), scWindow);
  EXPECT_EQ(CFxColor::StringToStyleColor(u"nosuch"), scEdit);
  EXPECT_EQ(StringToColor(u"clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor(u"$FF"), 255);
  EXPECT_THROW(StringToColor(u"nosuch"), EConvertError);
}

}  // namespace

namespace {
// A form that counts the framework's style-changed message and notes
// whether the new colours were already in place when it arrived.
class TStyleChangedForm : public TForm {
 public:
  using TForm::TForm;
  int Count = 0;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_USER + 0x4024) ++Count;
    TForm::WndProc(M);
  }
};
}  // namespace

TEST_F(StyleManager, EveryStyleChangeEndsWithTheStyleChangedMessage) {
  ZvResetHeadless();
  TStyleChangedForm form(nullptr);
  Styles->SetKvorStyle();
  EXPECT_EQ(form.Count, 1);
  Styles->ReloadColorForKvorStyle(1);
  EXPECT_EQ(form.Count, 2);
  Styles->ReloadColorForKvorStyle(1);
  EXPECT_EQ(form.Count, 2) << "nothing changed";
  Styles->SetSystemStyle(false);
  EXPECT_EQ(form.Count, 3);
}

// Every colour name the code asks for by its literal name is in the shipped
// lists: a missing one raises under the framework's style, and a control
// that asks for it cannot paint at all.
TEST_F(StyleManager, ShippedListsNameEveryColourTheCodeAsksFor) {
  for (const char* list : {"default.acl", "KVOR_Brix.acl"})
    std::filesystem::copy_file(kShipped + list, Folder.Path() + list, std::filesystem::copy_options::overwrite_existing);
  Styles->SetKvorStyle();
  const std::regex name(R"(u"(acl_[A-Za-z0-9_]+)\")");
  std::set<std::string> asked;
  for (const char* dir : {"base", "zcl", "zvcl", "adopted", "platform", "drivers"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(OLVAR_SOURCE_DIR "/") + dir)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m) asked.insert((*m)[1].str());
    }
  }
  EXPECT_GT(asked.size(), 40u);
  for (const std::string& n : asked) EXPECT_NO_THROW(Color(U16(n).c_str())) << n;
}
