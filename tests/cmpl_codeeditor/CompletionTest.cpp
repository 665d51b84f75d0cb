// The completion list over the script parser: what it lists for a
// filter, how its rows are drawn, where it opens, how a row is picked,
// the script engine's objects and the reserved words; and the editor's
// use of it: the list after a pause in typing, the qualifier chain, the
// parameter hint and the inserted text.
#include <map>

#include "Canvas.h"
#include "CodeEditorFixture.h"
#include "fISCodeCompletionForm.h"
#include "iISScriptItems.h"
#include "iZelvo.h"
#include "uParams.h"
#include "uZvListBox.h"
#include "uZvMemo.h"

namespace {

const char16_t* kScript =
    u"var Abc: Integer;\n"                                         // 1
    u"var xAbc: string;\n"                                         // 2
    u"function Foo(A: Integer; B: string; C: Integer): Integer;\n"  // 3
    u"begin\n"                                                     // 4
    u"end;\n";                                                     // 5

// The company's stored options the completion list reads.
class TOptionCache : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  UnicodeString GetLoginID() override { return u"user"; }
  UnicodeString GetUserID() override { return u"user"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    if (OnLoad) OnLoad();
    if (ASubKey == u"FilterEx" && FilterEx) {
      auto* p = new TZvBooleanParameter(u"FilterEx");
      p->SetAsBoolean(true);
      AParams->Add(p);
    }
  }
  bool FilterEx = false;
  std::function<void()> OnLoad;
};

class TOptionContext : public TInterfacedObject, public virtual IZvContext {
 public:
  explicit TOptionContext(IRef<IZvCompanyCache> ACache) : Cache(std::move(ACache)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Cache; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvCompanyCache> Cache;
};

class CompletionTest : public CodeEditorTest {
 protected:
  void SetUp() override {
    CodeEditorTest::SetUp();
    complete = editor->CodeCompletionForm();
    Parse(kScript);
    cache = MakeObj<TOptionCache>();
    complete->SetSiteContext(MakeObj<TOptionContext>(IRef<IZvCompanyCache>(cache)));
  }
  void Parse(const UnicodeString& AText, bool AAppend = false) {
    TStringList lines;
    lines.SetText(AText);
    complete->ParseSS(&lines, AAppend, u"", true, false);
  }
  std::string Rows() {
    std::string s;
    TStrings* items = complete->ListBox()->Items();
    for (int i = 0; i < items->Count(); ++i) s += (i ? "|" : "") + U8(items->Get(i));
    return s;
  }
  // The list's painting as drawing calls.
  std::vector<std::string> DrawLog() {
    TZvRecordingCanvas canvas(complete->ListBox()->Width(), complete->ListBox()->Height());
    ZvPaintControl(complete->ListBox(), canvas);
    return canvas.Calls;
  }
  static bool Has(const std::vector<std::string>& ALog, const std::string& APart) {
    for (const auto& l : ALog)
      if (l.find(APart) != std::string::npos) return true;
    return false;
  }
  // A text drawn in a colour (the log's colour value as the canvas holds it).
  static bool Drawn(const std::vector<std::string>& ALog, const std::string& AText, TColor AColor) {
    char hex[16];
    snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(AColor));
    for (const auto& l : ALog)
      if (l.rfind("Text ", 0) == 0 && l.find("'" + AText + "' ") != std::string::npos &&
          l.size() >= 7 && l.compare(l.size() - 7, 7, hex) == 0)
        return true;
    return false;
  }
  static int CountReserved(TQxPasPar* AParser) {
    int n = 0;
    for (int i = 0; i < AParser->RootEntity()->ChildCount(); ++i)
      n += AParser->RootEntity()->Child(i)->StatementKind() == stReserved;
    return n;
  }
  TZvCodeComplForm* complete = nullptr;
  IRef<TOptionCache> cache;
};

}  // namespace

TEST_F(CompletionTest, TheFilterMatchesByTheBeginningUnlessTheCompanySaysAnywhere) {
  complete->Show();
  complete->CorrrectCompletion(u"ab", u"", u"-loc-", 1);
  EXPECT_EQ(Rows(), "Abc");
  EXPECT_TRUE(complete->FindFromBegin());
  cache->FilterEx = true;
  complete->CorrrectCompletion(u"ab", u"", u"-loc-", 1);
  EXPECT_EQ(Rows(), "Abc|xAbc");
  EXPECT_FALSE(complete->FindFromBegin());
  const auto log = DrawLog();
  // In xAbc the typed part is red, what stands before and after it is not.
  EXPECT_TRUE(Drawn(log, "x", clBlack)) << ::testing::PrintToString(log);
  EXPECT_TRUE(Drawn(log, "Ab", clRed));
  EXPECT_TRUE(Drawn(log, "c", clBlack));
  // Without a site context the option takes its default.
  complete->SetSiteContext(nullptr);
  complete->CorrrectCompletion(u"ab", u"", u"-loc-", 1);
  EXPECT_EQ(Rows(), "Abc");
}

TEST_F(CompletionTest, RowsShowKindNameParametersAndModule) {
  auto script = MakeObj<TZvScriptItems>();
  auto round = MakeObj<TZvScriptItem>(sikMethod, u"Round");
  round->fSyntax = u"function Round(X: Extended): Integer";
  script->fItems.push_back(IRef<IZvScriptItem>(round));
  complete->ReadFromScript(script.get());
  complete->AddReserved();
  complete->Show();
  complete->CorrrectCompletion(u"", u"", u"-loc-", 4);
  const auto log = DrawLog();
  // A row of the edited text names its module; the engine's and the
  // reserved words' rows do not.
  EXPECT_TRUE(Drawn(log, " (-loc-)", clGray)) << ::testing::PrintToString(log);
  EXPECT_TRUE(Drawn(log, "var", clBlue));
  EXPECT_TRUE(Drawn(log, "function", clGreen));
  EXPECT_TRUE(Drawn(log, "reserved", clBlack));
  EXPECT_TRUE(Drawn(log, "Round", clWindowText) || Drawn(log, "Round", clBlack));
  EXPECT_FALSE(Has(log, "(-sys-)"));
  EXPECT_FALSE(Has(log, "(-reserved-)"));
  // An empty filter draws every name whole and bold.
  for (const char* n : {"'Abc' ", "'xAbc' ", "'Foo' ", "'Round' ", "'begin' "}) {
    bool bold = false;
    for (const auto& l : log)
      if (l.rfind("Text ", 0) == 0 && l.find(n) != std::string::npos) bold = l.find(" bold ") != std::string::npos;
    EXPECT_TRUE(bold) << n;
  }
  // An empty filter marks nothing in red.
  for (const auto& l : log) EXPECT_EQ(l.find("#0000FF"), std::string::npos) << l;
}

TEST_F(CompletionTest, ReservedWordsAndTheirClearing) {
  TStrings* words = complete->ReservedMemo()->Lines();
  ASSERT_EQ(words->Count(), 41);
  EXPECT_EQ(U8(words->Get(0)), "and");
  EXPECT_EQ(U8(words->Get(40)), "Result");
  complete->AddReserved();
  EXPECT_EQ(CountReserved(complete->Parser()), 41);
  complete->AddReserved();
  EXPECT_EQ(CountReserved(complete->Parser()), 82);
  // Parsing anew without appending takes them away too.
  Parse(kScript);
  EXPECT_EQ(CountReserved(complete->Parser()), 0);
}

TEST_F(CompletionTest, AConstructorOfTheEngineBecomesOne) {
  auto script = MakeObj<TZvScriptItems>();
  auto cls = MakeObj<TZvScriptItem>(sikClass, u"TFoo", u"TFoo");
  cls->fAncestor = u"TObject";
  auto create = MakeObj<TZvScriptItem>(sikMethod, u"Create");
  create->fSyntax = u"function Create(AOwner: TComponent): Constructor";
  auto run = MakeObj<TZvScriptItem>(sikMethod, u"Run");
  run->fSyntax = u"procedure Run";
  cls->fMembers = {IRef<IZvScriptItem>(create), IRef<IZvScriptItem>(run)};
  auto macro = MakeObj<TZvScriptItem>(sikMacro, u"DEBUG");
  auto parent = MakeObj<TZvScriptItems>();
  parent->fItems.push_back(IRef<IZvScriptItem>(MakeObj<TZvScriptItem>(sikVariable, u"Session", u"TSession")));
  script->fItems = {IRef<IZvScriptItem>(cls), IRef<IZvScriptItem>(macro)};
  script->fParent = parent;
  complete->ReadFromScript(script.get());
  TQxParEntity* foo = complete->FindEntityByName(nullptr, u"TFoo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->StatementKind(), stClass);
  EXPECT_EQ(U8(foo->TypeEnt), "TObject");
  EXPECT_EQ(U8(foo->ModuleName), "-sys-");
  TQxParEntity* c = complete->FindEntityByName(foo, u"Create");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->StatementKind(), stConstructor);
  EXPECT_EQ(U8(c->Param), "constructor Create(AOwner: TComponent)");
  EXPECT_EQ(U8(c->TypeEnt), "");
  EXPECT_EQ(complete->FindEntityByName(foo, u"Run")->StatementKind(), stProcedure);
  EXPECT_EQ(complete->FindEntityByName(nullptr, u"DEBUG"), nullptr);  // macros are skipped
  ASSERT_NE(complete->FindEntityByName(nullptr, u"Session"), nullptr);  // the parent script's items
  EXPECT_EQ(complete->FindEntityByName(nullptr, u"Session")->StatementKind(), stVar);
}

TEST_F(CompletionTest, ALongRowWidensTheFormUpToItsCapAndItNeverShrinks) {
  Parse(u"var " + UnicodeString(300, u'L') + u": Integer;\nvar Short: Integer;\n");
  complete->Show();
  complete->CorrrectCompletion(u"L", u"", u"-loc-", 1);
  DrawLog();
  EXPECT_EQ(complete->Width(), 1000);
  EXPECT_EQ(complete->RequiredWidth(), 1000);
  complete->CorrrectCompletion(u"S", u"", u"-loc-", 1);
  DrawLog();
  EXPECT_EQ(complete->Width(), 1000);
}

// The list is a bordered pop-up whose class asks for the bits under it to
// be saved, and a click on it leaves the editor's window active.
TEST_F(CompletionTest, TheListIsABorderedPopupThatSavesTheBitsUnderItAndIsNotActivated) {
  const HWND h = complete->Handle();
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE)) & ~WS_VISIBLE,
            WS_POPUP | WS_BORDER | WS_CLIPCHILDREN);
  EXPECT_EQ(GetClassNameW(h), u"TZvCodeComplForm");
  EXPECT_TRUE(GetClassLongW(h, GCL_STYLE) & CS_SAVEBITS);
  EXPECT_EQ(GetClassLongW(form->Handle(), GCL_STYLE) & CS_SAVEBITS, 0u) << "the editor's form keeps its own class";
  EXPECT_EQ(SendMessageW(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form->Handle()), 0), 3) << "MA_NOACTIVATE";
}

TEST_F(CompletionTest, ItOpensBelowTheCaretAndStepsAwayFromTheScreenEdges) {
  const int sw = Screen()->Width(), sh = Screen()->Height();
  const TPoint origin = form->ClientToScreen(TPoint{editor->Left(), editor->Top() + 18});
  complete->SetPosition(editor, TPoint{10, 20});
  EXPECT_EQ(complete->Left(), origin.X + 10);
  EXPECT_EQ(complete->Top(), origin.Y + 20);
  // 100 pixels from the right edge: 320 further left; within 240 of the
  // bottom: 256 higher.
  const TPoint nearEdge{sw - 100 - origin.X, sh - 100 - origin.Y};
  complete->SetPosition(editor, nearEdge);
  EXPECT_EQ(complete->Left(), sw - 100 - 320);
  EXPECT_EQ(complete->Top(), sh - 100 - 256);
}

TEST_F(CompletionTest, TabEnterAndDoubleClickPickEscapeCloses) {
  struct Pick {
    TQxParEntity* Entity = nullptr;
    int Index = -1;
    int Count = 0;
  } pick;
  complete->OnCompletion = [&](TObject*, TQxParEntity* e, int i) {
    pick.Entity = e;
    pick.Index = i;
    ++pick.Count;
  };
  complete->SetBounds(100, 100, 566, 166);
  for (uint16_t key : {uint16_t(VK_TAB), uint16_t(VK_RETURN)}) {
    complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
    complete->Show();
    complete->ListBox()->SetItemIndex(1);
    PostMessageW(complete->ListBox()->Handle(), WM_KEYDOWN, key, 1);
    ZvPump();
    EXPECT_FALSE(complete->Visible());
    ASSERT_NE(pick.Entity, nullptr);
    EXPECT_EQ(pick.Index, 1);
    EXPECT_EQ(U8(pick.Entity->NameEnt()), "xAbc");
  }
  complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
  complete->Show();
  PostMessageW(complete->ListBox()->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  ZvPump();
  EXPECT_FALSE(complete->Visible());
  EXPECT_EQ(pick.Count, 2);
  // A click does not take the activation from the editor's form; a double
  // click picks the row under it.
  complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
  complete->Show();
  const TRect row = complete->ListBox()->ItemRect(0);
  const TPoint at = complete->ListBox()->ClientToScreen(TPoint{row.Left + 20, row.Top + 5});
  ZvSimulateClick(at.X, at.Y);
  EXPECT_TRUE(form->Active());
  EXPECT_FALSE(complete->Active());
  ZvSimulateClick(at.X, at.Y);
  EXPECT_EQ(pick.Count, 3);
  EXPECT_EQ(pick.Index, 0);
}

TEST_F(CompletionTest, ARequestDuringARequestIsRefused) {
  bool inner = true;
  std::string innerRows;
  cache->OnLoad = [&] {
    inner = complete->CorrrectCompletion(u"x", u"", u"-loc-", 1);
    innerRows = Rows();
  };
  complete->CorrrectCompletion(u"abc", u"", u"-loc-", 1);
  EXPECT_FALSE(inner);
  EXPECT_EQ(innerRows, "");  // the inner request left the list as it was
  EXPECT_EQ(Rows(), "Abc");
  // The flag went down again.
  cache->OnLoad = nullptr;
  complete->CorrrectCompletion(u"x", u"", u"-loc-", 1);
  EXPECT_EQ(Rows(), "xAbc");
}

TEST_F(CompletionTest, ChangingTheEntitiesHidesTheListAndEmptiesItsRows) {
  complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
  complete->Show();
  ASSERT_GT(complete->ListBox()->Count(), 0);
  Parse(u"var Other: Integer;\n");
  EXPECT_FALSE(complete->Visible());
  EXPECT_EQ(complete->ListBox()->Count(), 0);
  complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
  complete->Show();
  complete->AddReserved();
  EXPECT_EQ(complete->ListBox()->Count(), 0);
  complete->CorrrectCompletion(u"", u"", u"-loc-", 1);
  complete->ClearEntities(u"");
  EXPECT_EQ(complete->ListBox()->Count(), 0);
}

TEST_F(CompletionTest, PictureOfTheListWithAFilter) {
  TZvPictureFonts fonts;
  auto script = MakeObj<TZvScriptItems>();
  auto round = MakeObj<TZvScriptItem>(sikMethod, u"AbsRound");
  round->fSyntax = u"function AbsRound(X: Extended): Integer";
  auto cls = MakeObj<TZvScriptItem>(sikClass, u"TAbstract", u"TAbstract");
  auto color = MakeObj<TZvScriptItem>(sikEnum, u"TAbColor", u"TAbColor");
  color->fMemberNames = u"abRed, abBlue";
  auto prop = MakeObj<TZvScriptItem>(sikProperty, u"AbsValue", u"Integer");
  script->fItems = {IRef<IZvScriptItem>(round), IRef<IZvScriptItem>(cls), IRef<IZvScriptItem>(color),
                    IRef<IZvScriptItem>(prop)};
  Parse(u"var Abc: Integer;\nvar xAbc: string;\nprocedure AbProc(A: Integer);\nbegin\nend;\n");
  complete->ReadFromScript(script.get());
  complete->AddReserved();
  cache->FilterEx = true;
  complete->SetBounds(0, 0, 566, 166);
  complete->Show();
  complete->CorrrectCompletion(u"ab", u"", u"-loc-", 1);
  EXPECT_GE(complete->ListBox()->Count(), 6);
  ZvExpectPicture(complete, "completion-list");
}

// ---------------------------------------------------------------------------
// The editor's side

class EditorCompletionTest : public CompletionTest {
 protected:
  void SetUp() override {
    CompletionTest::SetUp();
    editor->SetHighlighter(nullptr);
    editor->SetCompletionEnabled(true);
    editor->SetCodeCompletion(true);
    editor->SetModuleName(u"-loc-");
  }
};

TEST_F(EditorCompletionTest, ALetterOpensTheListAfterThePauseADigitHidesIt) {
  TManualClock clock;
  int fills = 0;
  editor->OnFilliSense = [&](TZvCodeComplForm* f) {
    EXPECT_EQ(f, complete);
    ++fills;
  };
  editor->SetCaretXY(BufferCoord(1, 1));
  Type(u"a");
  EXPECT_FALSE(complete->Visible());
  clock.Advance(499);
  ZvPump();
  EXPECT_FALSE(complete->Visible());
  clock.Advance(1);
  ZvPump();
  EXPECT_TRUE(complete->Visible());
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(Rows(), "Abc");
  EXPECT_EQ(GetFocus(), editor->Handle());  // the editor keeps the focus
  Type(u"1");
  EXPECT_FALSE(complete->Visible());
  EXPECT_EQ(U8(editor->Text()), "a1");
}

TEST_F(EditorCompletionTest, TheQualifierChainLeavesTheArgumentsOut) {
  Type(u"Obj.Items(1, 2).Count.");
  Press(VK_SPACE, 4);
  EXPECT_EQ(U8(editor->Text()), "Obj.Items(1, 2).Count.");
  EXPECT_EQ(U8(editor->ParentChain()), "Obj.Items.Count");
  int start = 0;
  editor->SetText(u"a[1].b");
  editor->SetCaretXY(BufferCoord(7, 1));
  EXPECT_EQ(U8(editor->GetIdentifierAtCaret(start)), "b");
  EXPECT_EQ(start, 6);
  EXPECT_EQ(U8(editor->GetParentChain(start)), "a");
}

// Picking replaces the whole word at the caret, whose part before the
// caret was the filter; in the SQL editor a name with Czech letters is one
// word.
TEST_F(EditorCompletionTest, PickingReplacesTheWordAtTheCaret) {
  const struct {
    const char16_t* Typed;
    bool Sql;
    const char* Rows;
    const char* Text;
    int CaretX;
  } cases[] = {{u"Abx", false, "Abc", "Abc", 4}, {u"Částx", true, "Částka", "Částka", 7}};
  for (const auto& c : cases) {
    editor->SetHighlighter(c.Sql ? sql : nullptr);
    if (c.Sql) Parse(u"var Částka: Integer;\nvar Čas: Integer;\n");
    editor->SetText(u"");
    editor->SetCaretXY(BufferCoord(1, 1));
    Type(c.Typed);
    Press(VK_LEFT);
    Press(VK_SPACE, 4);
    ASSERT_TRUE(complete->Visible()) << c.Rows;
    EXPECT_EQ(Rows(), c.Rows);
    Press(VK_RETURN);
    EXPECT_FALSE(complete->Visible());
    EXPECT_EQ(U8(editor->Text()), c.Text);
    EXPECT_EQ(editor->CaretX(), c.CaretX);
  }
}

TEST_F(EditorCompletionTest, TheHintShowsTheOuterCallsParameters) {
  editor->SetText(u"Foo(a, Bar(b, c), ");
  editor->SetCaretXY(BufferCoord(19, 1));
  Press(VK_SPACE, 5);  // Ctrl+Shift+Space
  TZvSynCompletionProposal* hint = editor->ParamProposal();
  ASSERT_EQ(hint->ItemList()->Count(), 1);
  EXPECT_EQ(U8(hint->ItemList()->Get(0)), "(A:Integer; B:string; C:Integer):Integer");
  EXPECT_EQ(hint->Form()->CurrentIndex(), 2);
  EXPECT_TRUE(hint->Active());
  EXPECT_EQ(U8(ZvSynLastHintName()), "FOO");
  EXPECT_EQ(ZvSynLastHintLine(), 1);
  EXPECT_EQ(U8(editor->Text()), "Foo(a, Bar(b, c), ");
  // Typed "(" brings the hint after the proposal's own pause.
  Press(VK_ESCAPE);
  EXPECT_FALSE(hint->Active());
}
