// The user-SQL condition: the editor with its saved expressions per
// restriction definition (in the central cache's stored properties), the
// name it hands back, saving, deleting, its messages and its size, the
// name form and the condition frame, over real condition links.
#include <map>

#include "../objrepos_condlist/CondListFixture.h"
#include "Clipbrd.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "fNameEdit.h"
#include "fUserSQLEditor.h"
#include "iZCLDialogs.h"
#include "rDynUserSQLEdit.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvSynEdit.h"

namespace {

using TStore = std::map<UnicodeString, std::unique_ptr<TZvParameters>>;

// A key that was never saved leaves AParams as the caller filled it, so the caller's own defaults
// stand. A stored list is copied in by Assign and stays owned by the store.
void StoreLoad(TStore& AStore, const UnicodeString& AKey, TZvParameters* AParams) {
  auto it = AStore.find(AKey);
  if (it != AStore.end()) AParams->Assign(it->second.get());
}
// The store owns the clone, not the caller's list. Saving under a key already in use frees the
// list held there, so a raw pointer taken from the store earlier must be fetched again after a
// save.
void StoreSave(TStore& AStore, const UnicodeString& AKey, TZvParameters* AParams) {
  AStore[AKey].reset(static_cast<TZvParameters*>(AParams->CloneList()));
}

// The session's central cache: stored properties in memory.
class TSessionCentral : public TInterfacedObject, public virtual IZvCentralCache {
 public:
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return {}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& AKey, TZvParameters* AParams) override { StoreLoad(Store, AKey, AParams); }
  void SaveProperties(const UnicodeString& AKey, TZvParameters* AParams) override { StoreSave(Store, AKey, AParams); }
  TStore Store;
};

class TSessionCompany;

// Hands out the three references it was built with and does nothing on connecting or logging on. A
// clone is built from the same three, so it reaches the same stored properties as its origin.
class TSessionContext : public TInterfacedObject, public virtual IZvContext {
 public:
  TSessionContext(IRef<IZvCentralCache> ACentral, IRef<IZvCompanyCache> ACompany, IRef<IInterface> ASpace)
      : Central(std::move(ACentral)), Company(std::move(ACompany)), Space(std::move(ASpace)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return Central; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Company; }
  IRef<IInterface> GetObjectSpace() override { return Space; }
  IRef<IZvContext> Clone(bool) override { return MakeObj<TSessionContext>(Central, Company, Space); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvCentralCache> Central;
  IRef<IZvCompanyCache> Company;
  IRef<IInterface> Space;
};

// The company: the user's stored properties (the form's size) in memory,
// and the session's context.
class TSessionCompany : public TTestCompanyCache {
 public:
  // Each call makes a new context, but all of them share this company's one Central, so an
  // expression saved through one context is found through the next. The object space is left null.
  IRef<IZvContext> CreateContext() override {
    return MakeObj<TSessionContext>(Central, IRef<IZvCompanyCache>(this), nullptr);
  }
  void LoadProperties(const UnicodeString& AKey, TZvParameters* AParams) override { StoreLoad(Store, AKey, AParams); }
  void SaveProperties(const UnicodeString& AKey, TZvParameters* AParams) override { StoreSave(Store, AKey, AParams); }
  IRef<TSessionCentral> Central = MakeObj<TSessionCentral>();
  TStore Store;
};

// A second definition: its own statement.
class TOtherStatement : public TCndStatement {
 public:
  // An identifier of its own gives this statement a history key of its own, because the key is
  // built from the packed GetID.
  TGUID GetID() override { return {0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}}; }
};

// Runs the real editor on a real condition link, with Act answering its modal forms. OnEditor,
// names and editorResult script the user. OnEditor and editorResult stay in force for every later
// Edit until a test replaces them, while names are used up one by one.
class UserSQLTest : public CondListTest {
 protected:
  void SetUp() override {
    CondListTest::SetUp();
    run.Start();
    ZvSetDialogService(MakeObj<TZCLDialogService>());
    // The tests read the saved expressions and the form's size back from this company's stores, so
    // it has to be in the space before any editor opens.
    space->Company = company;
    link = Link(u"USER", {}, ctDynUserSQL);
    ZvSetModalHook([this](TCustomForm* AForm) { Act(AForm); });
  }
  void TearDown() override {
    ZvSetDialogService(nullptr);
    run.Stop();
    ZvResetClipboard();
    CondListTest::TearDown();
  }
  // The user at each modal form: the editor form runs the test's steps,
  // the name form takes the next name, message boxes the script.
  void Act(TCustomForm* AForm) {
    // The steps run first and the result is set afterwards without condition, so editorResult
    // decides how the editor ends, whatever the steps clicked. With the default mrOk a test need
    // not press OK itself.
    if (auto* e = dynamic_cast<TZvUserSQLEditorForm*>(AForm)) {
      editorForm = e;
      if (OnEditor) OnEditor(e);
      e->SetModalResult(editorResult);
      return;
    }
    if (auto* n = dynamic_cast<TZvNameForm*>(AForm)) {
      // With no name queued the form is cancelled, as if the user had thought better of it.
      if (names.empty()) {
        n->SetModalResult(mrCancel);
        return;
      }
      n->edPrompt->SetText(names.front());
      names.erase(names.begin());
      n->btnOK->Click();
      // A name form that refuses the text on OK stays at mrNone. Cancelling it here keeps the
      // modal run from waiting for an answer that no one will give.
      if (n->ModalResult() == mrNone) n->SetModalResult(mrCancel);
      return;
    }
    ZvScriptedModalHook(AForm);
  }
  // Opens the editor on the link as its frame does.
  bool Edit(const UnicodeString& ASQL, UnicodeString& AName, TRecCndLink* ALink = nullptr) {
    // True means the editor ended with OK. AName receives the name of the saved expression that
    // matches the final text, or an empty string when none does.
    return ZvUserSQLEditor(nullptr, IRef<IZvConditionLink>(ALink ? ALink : link), TRect{}, ASQL, AName);
  }
  // The default "(none)" tells a value that was never written from one written as an empty string.
  UnicodeString Bag(const char16_t* AName, TRecCndLink* ALink = nullptr) {
    return (ALink ? ALink : link)->GetValueBag()->ParamAsString(AName, u"(none)");
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> r;
    for (const auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(U8(b.Info.Caption + u" / " + b.Info.Text));
    return r;
  }
  // Joins the box's entries in their order, so one comparison checks content, order and count: two
  // entries read "a|b", an empty box reads "".
  static std::string Names(TZvUserSQLEditorForm* AForm) {
    std::string r;
    TStrings* items = AForm->cbNames->Items();
    for (int i = 0; i < items->Count(); ++i) r += (i ? "|" : "") + U8(items->Get(i));
    return r;
  }
  // Saves AText under AName through the form's own button.
  void SaveAs(TZvUserSQLEditorForm* AForm, const UnicodeString& AText, const UnicodeString& AName) {
    // The name must be queued before the click: the button opens the name form modally, and Act
    // takes the name while Click is still running.
    AForm->mwedUserSQL->SetText(AText);
    names.push_back(AName);
    AForm->btnSave->Click();
  }
  TModalRun run;
  IRef<TSessionCompany> company = MakeObj<TSessionCompany>();
  TRecCndLink* link = nullptr;
  std::vector<UnicodeString> names;
  std::function<void(TZvUserSQLEditorForm*)> OnEditor;
  TModalResult editorResult = mrOk;
  TZvUserSQLEditorForm* editorForm = nullptr;
};

}  // namespace

TEST_F(UserSQLTest, ASavedExpressionIsNamedUntilItsTextChanges) {
  OnEditor = [this](TZvUserSQLEditorForm* f) {
    SaveAs(f, u"A.ID = 1", u"První");
    SaveAs(f, u"A.ID = 2", u"Druhý");
  };
  UnicodeString name;
  ASSERT_TRUE(Edit(u"", name));
  // The text saved last is the one standing in the editor at OK, so its name comes back and not
  // the first one's.
  EXPECT_EQ(U8(name), "Druhý");
  // The history is stored under the definition's packed identifier.
  const UnicodeString key = u"DynSQLConditionHistory" + ZRLGuid::Pack(statement->GetID());
  // Two expressions, yet one key: they are children of a single DynUserRoot, in the order they
  // were saved. Looking up with count keeps the check from creating the entry itself.
  ASSERT_EQ(company->Central->Store.count(key), 1u);
  TZvParameter* root = company->Central->Store[key]->ParamByName(u"DynUserRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(U8(root->GetParam(0)->ParamAsString(u"DynUserName", u"")), "První");
  EXPECT_EQ(U8(root->GetParam(0)->ParamAsString(u"DynUserSQL", u"")), "A.ID = 1");

  // The name follows the text alone. "A.ID = 3" matches nothing saved and loses the name, while "
  // A.ID = 1 " still finds "První" because blanks around the text don't count in the match. The
  // link nevertheless receives the text exactly as typed, blanks included.
  struct {
    const char16_t* Typed;  // the editor's text at OK; nullptr: unchanged
    const char* Name;
  } cases[] = {{nullptr, "První"}, {u"A.ID = 3", ""}, {u"  A.ID = 1 ", "První"}};
  for (const auto& c : cases) {
    OnEditor = [&](TZvUserSQLEditorForm* f) {
      EXPECT_EQ(Names(f), "První|Druhý");
      EXPECT_EQ(U8(f->cbNames->Text()), "První");  // opened with a saved text: its name
      if (c.Typed) f->mwedUserSQL->SetText(c.Typed);
    };
    ASSERT_TRUE(Edit(u"A.ID = 1", name));
    EXPECT_EQ(U8(name), c.Name);
    EXPECT_EQ(U8(Bag(u"DYNUSERNAME")), c.Name);
    EXPECT_EQ(U8(Bag(u"DYNUSERSQL")), c.Typed ? U8(c.Typed) : "A.ID = 1");
  }
  // Cancel leaves the link alone.
  editorResult = mrCancel;
  OnEditor = [](TZvUserSQLEditorForm* f) { f->mwedUserSQL->SetText(u"zzz"); };
  EXPECT_FALSE(Edit(u"A.ID = 1", name));
  // This is still the text of the last case above; "zzz" never reached the link.
  EXPECT_EQ(U8(Bag(u"DYNUSERSQL")), "  A.ID = 1 ");
}

TEST_F(UserSQLTest, SavingReplacesInPlaceOrAppendsAndDefinitionsKeepTheirOwn) {
  OnEditor = [this](TZvUserSQLEditorForm* f) {
    SaveAs(f, u"X = 1", u"a");
    SaveAs(f, u"X = 2", u"b");
    SaveAs(f, u"X = 9", u"a");  // the same name: replaced where it stands
    EXPECT_EQ(Names(f), "a|b");
    EXPECT_EQ(f->cbNames->ItemIndex(), 0);
    EXPECT_EQ(U8(f->SQLList()->Get(0)), "X = 9");
    SaveAs(f, u"X = 3", u"A");  // names differ by case
    EXPECT_EQ(Names(f), "a|b|A");
    EXPECT_EQ(f->cbNames->ItemIndex(), 2);
    // Choosing an entry shows its text.
    f->cbNames->SetItemIndex(1);
    // The handler is called by hand after the index is set in code, standing in for the user's
    // choice from the list.
    f->cbNamesChange(f->cbNames);
    EXPECT_EQ(U8(f->mwedUserSQL->Text()), "X = 2");
  };
  UnicodeString name;
  ASSERT_TRUE(Edit(u"", name));
  // Choosing the entry put "X = 2" into the editor, so OK returns "b" although "A" was saved last.
  EXPECT_EQ(U8(name), "b");
  // Another definition's link sees none of them.
  IRef<TOtherStatement> other = MakeObj<TOtherStatement>();
  // The second statement shares the resolver, controller, application and space with the fixture's
  // own, which leaves the identifier as the difference that separates the two histories.
  other->Resolver = resolver;
  other->Controller = controller;
  other->App = app.Context();
  other->ObjectSpace = space;
  TZvDynamicSQLConditionDesc* d = DynSqlTestDesc(descs, u"USER2", u"USER2", ctDynUserSQL,
                                                 {{ckSingle, u"{:VALUE}"}}, {}, 0);
  IRef<TRecCndLink> otherLink = MakeObj<TRecCndLink>();
  otherLink->Connect(IRef<IZvDynamicSQLResolver>(resolver), d, nullptr, IRef<IZvObjectSpace>(space),
                     IRef<IZvDynamicSQLController>(controller), app.Context(), IRef<IZvDynamicSQL>(other));
  links.push_back(otherLink);
  OnEditor = [](TZvUserSQLEditorForm* f) { EXPECT_EQ(Names(f), ""); };
  // "X = 2" is the text of "b" under the first definition. Here it must find no name, and since
  // the variable still holds "b" from the call before, the empty result also shows that it was
  // overwritten.
  ASSERT_TRUE(Edit(u"X = 2", name, otherLink.get()));
  EXPECT_EQ(U8(name), "");
}

TEST_F(UserSQLTest, NamesThatDifferOnlyByCaseAreKeptApartInTheBox) {
  const UnicodeString key = u"DynSQLConditionHistory" + ZRLGuid::Pack(statement->GetID());
  // Reads the central store itself, not the form, to show that saving and deleting take effect at
  // once, before OK. Call it only after a first save: the key must already hold a list.
  auto stored = [&] {
    std::string r;
    TZvParameter* root = company->Central->Store[key]->ParamByName(u"DynUserRoot");
    for (int i = 0; root && i < root->Count(); ++i)
      r += (i ? "|" : "") + U8(root->GetParam(i)->ParamAsString(u"DynUserName", u"") + u"=" +
                               root->GetParam(i)->ParamAsString(u"DynUserSQL", u""));
    return r;
  };
  OnEditor = [&](TZvUserSQLEditorForm* f) {
    SaveAs(f, u"X = 1", u"Aktivní");
    SaveAs(f, u"X = 2", u"AKTIVNÍ");
    SaveAs(f, u"X = 4", u"AKTIVNÍ");  // replaces its own entry, not the first one of like name
    EXPECT_EQ(stored(), "Aktivní=X = 1|AKTIVNÍ=X = 4");
    EXPECT_EQ(Names(f), "Aktivní|AKTIVNÍ");
    // The chosen entry is the second one, so the box tells the two spellings apart by position as
    // well; a search ignoring case would stop at 0.
    EXPECT_EQ(f->cbNames->ItemIndex(), 1);
    EXPECT_EQ(U8(f->SQLList()->Get(0)), "X = 1");
    EXPECT_EQ(U8(f->SQLList()->Get(1)), "X = 4");
  };
  UnicodeString name;
  ASSERT_TRUE(Edit(u"", name));
  EXPECT_EQ(U8(name), "AKTIVNÍ");
  EXPECT_EQ(U8(Bag(u"DYNUSERSQL")) + " / " + U8(Bag(u"DYNUSERNAME")), "X = 4 / AKTIVNÍ");

  // Deleting the second takes it, and only it, out of the box.
  OnEditor = [&](TZvUserSQLEditorForm* f) {
    EXPECT_EQ(U8(f->cbNames->Text()), "AKTIVNÍ");
    // The answer has to be in place before the click, because the question is asked and answered
    // inside it.
    ZvHeadlessDialogs().SetAnswers({mrYes});
    f->btnDelete->Click();
    EXPECT_EQ(stored(), "Aktivní=X = 1");
    EXPECT_EQ(Names(f), "Aktivní");
    // A failed ASSERT leaves only this lambda, not the test; Act still closes the editor and the
    // checks after Edit still run. It guards the entry 0 used next.
    ASSERT_EQ(f->SQLList()->Count(), 1);
    f->cbNames->SetItemIndex(0);
    f->cbNamesChange(f->cbNames);
    EXPECT_EQ(U8(f->mwedUserSQL->Text()), "X = 1");
  };
  ASSERT_TRUE(Edit(u"X = 4", name));
  // The editor was opened with the deleted expression, but the entry chosen afterwards put "X = 1"
  // in the text, and the name is that of the final text.
  EXPECT_EQ(U8(name), "Aktivní");
}

TEST_F(UserSQLTest, DeletingAsksAndEmptiesTheEditorTheLinkChangesOnlyOnOK) {
  OnEditor = [this](TZvUserSQLEditorForm* f) { SaveAs(f, u"Y = 1", u"y"); };
  UnicodeString name;
  ASSERT_TRUE(Edit(u"", name));
  // Drops the boxes logged so far, so that the list compared below holds only those of the
  // deletions.
  ZvHeadlessDialogs().Reset();
  editorResult = mrCancel;
  OnEditor = [](TZvUserSQLEditorForm* f) {
    // Two answers serve three clicks: the third finds no expression chosen and shows a notice in
    // place of the question.
    ZvHeadlessDialogs().SetAnswers({mrNo, mrYes});
    f->btnDelete->Click();  // No: nothing happens
    EXPECT_EQ(Names(f), "y");
    f->btnDelete->Click();
    EXPECT_EQ(Names(f), "");
    EXPECT_EQ(U8(f->mwedUserSQL->Text()), "");
    // Nothing chosen any more.
    f->btnDelete->Click();
  };
  EXPECT_FALSE(Edit(u"Y = 1", name));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Otázka / Opravdu chcete výraz smazat?",
                                                  "Otázka / Opravdu chcete výraz smazat?",
                                                  "Upozornění / Není vybrán výraz pro odstranění."}));
  EXPECT_EQ(U8(Bag(u"DYNUSERSQL")), "Y = 1");  // the link kept its value: only OK writes
}

TEST_F(UserSQLTest, MessagesOfEmptyInput) {
  OnEditor = [this](TZvUserSQLEditorForm* f) {
    // The name prompt itself lets an empty text through; it is the saving that refuses it, with a
    // message and without touching the store.
    SaveAs(f, u"Z = 1", u"");
    SaveAs(f, u"Z = 1", u"   ");  // blanks name nothing either
    f->mwedUserSQL->SetText(u"   ");
    f->btnTest->Click();
  };
  UnicodeString name;
  Edit(u"", name);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Upozornění / Název výrazu pro uložení musí být vyplněn.\r\nVýraz nebyl uložen.",
                                      "Upozornění / Název výrazu pro uložení musí být vyplněn.\r\nVýraz nebyl uložen.",
                                      "Informační sdělení / Není zadán žádný výraz pro testování."}));
  const UnicodeString key = u"DynSQLConditionHistory" + ZRLGuid::Pack(statement->GetID());
  // Counting leaves the map as it is, whereas indexing would add the very key whose absence is
  // checked.
  EXPECT_EQ(company->Central->Store.count(key), 0u);  // nothing stored
}

TEST_F(UserSQLTest, TheFormKeepsItsSizeAndIgnoresImpossibleOnes) {
  OnEditor = [](TZvUserSQLEditorForm* f) { f->SetBounds(f->Left(), f->Top(), 600, 500); };
  UnicodeString name;
  Edit(u"", name);
  // Indexing adds a null entry when the size was not saved, which the next check catches before
  // the pointer is used.
  TZvParameters* size = company->Store[u"UserSQLDlg\\FormSize\\"].get();
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->ParamAsInteger(u"FW", 0), 600);
  EXPECT_EQ(size->ParamAsInteger(u"FH", 0), 500);
  int width = 0, height = 0;
  OnEditor = [&](TZvUserSQLEditorForm* f) {
    width = f->Width();
    height = f->Height();
  };
  Edit(u"", name);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 500);
  // 0 and sizes beyond the screen are left out.
  size = company->Store[u"UserSQLDlg\\FormSize\\"].get();
  size->ParamByName(u"FH")->SetAsInteger(0);
  size->ParamByName(u"FW")->SetAsInteger(5000);
  // A form that never went through Edit has its designed size, which is what the editor must fall
  // back to when both stored numbers are unusable.
  TZvUserSQLEditorForm design(nullptr);
  Edit(u"", name);
  EXPECT_EQ(width, design.Width());
  EXPECT_EQ(height, design.Height());
}

TEST_F(UserSQLTest, HelpIsCtrlF1InTheEditor) {
  Application()->HelpLog.clear();
  // A start value that the log cannot plausibly reach: if the editor's steps never ran, the
  // comparison with 0 below would fail.
  size_t afterF1 = 99;
  OnEditor = [&](TZvUserSQLEditorForm* f) {
    f->SetHelpContext(42);
    f->mwedUserSQL->SetFocus();
    ZvPump();
    // Plain F1 comes first and must leave the log empty; only the second key press may add an
    // entry, carrying the form's own context 42.
    ZvSimulateKey(VK_F1);
    afterF1 = Application()->HelpLog.size();
    ZvSimulateKey(VK_F1, 4);
  };
  UnicodeString name;
  Edit(u"", name);
  EXPECT_EQ(afterF1, 0u);
  EXPECT_EQ(Application()->HelpLog, (std::vector<std::pair<UINT, NativeInt>>{{HELP_CONTEXT, 42}}));
  // The log belongs to the application, not to the fixture, so it is emptied for the tests that
  // follow.
  Application()->HelpLog.clear();
}

TEST_F(UserSQLTest, TheNameForm) {
  // ZvInputQuery takes an empty text.
  names = {u""};
  // Starting from "old" shows that the empty answer really replaces the value.
  UnicodeString value = u"old";
  EXPECT_TRUE(ZvInputQuery(nullptr, u"Uložení výrazu", u"Uložit výraz pod názvem:", value));
  EXPECT_EQ(U8(value), "");
  // The form's own OK refuses a blank name.
  TZvNameForm form(nullptr);
  EXPECT_EQ(U8(form.Caption()), "Uložení definice");
  EXPECT_EQ(form.ClientWidth(), 331);
  EXPECT_EQ(U8(form.lblPrompt->Caption()), "Uložit definici omezení pod názvem:");
  form.edPrompt->SetText(u"  ");
  // The handler is called directly on a form that isn't running modally, so Act plays no part and
  // the result stays as the handler left it.
  form.btnOKClick(&form);
  EXPECT_EQ(form.ModalResult(), mrNone);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Nezadaný název / Název definice musí být vyplněn."});
  // Typed in, 181 characters keep 180.
  form.Show();
  form.edPrompt->SetFocus();
  ZvPump();
  form.edPrompt->SetText(u"");
  for (int i = 0; i < 181; ++i) ZvSimulateKey(u'A');
  EXPECT_EQ(form.edPrompt->Text().size(), 180u);
  form.btnOKClick(&form);
  EXPECT_EQ(form.ModalResult(), mrOk);
  // An item carrying 1 is a global definition.
  form.cbItems->Items()->AddObject(u"mine", nullptr);
  // The 1 is a mark kept in the object slot, not an object; it must never be dereferenced or
  // freed.
  form.cbItems->Items()->AddObject(u"shared", reinterpret_cast<TObject*>(1));
  form.cbItems->SetItemIndex(1);
  form.cbItemsChange(form.cbItems);
  EXPECT_TRUE(form.chkGlobal->Checked());
  form.cbItems->SetItemIndex(0);
  form.cbItemsChange(form.cbItems);
  EXPECT_FALSE(form.chkGlobal->Checked());
  form.Hide();
}

TEST_F(UserSQLTest, TheFrameNamesTheExpression) {
  // The form is passed as the owner and frees the frame, so the test doesn't delete it.
  auto* frame = new TZvDynUserSQLEditFrame(form.get());
  frame->SetParent(form.get());
  frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "Žádný");
  // The button opens the editor; OK with a changed text: typed by the user.
  OnEditor = [this](TZvUserSQLEditorForm* f) { SaveAs(f, u"Q = 1", u"q"); };
  frame->Button()->Click();
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "q");
  OnEditor = [](TZvUserSQLEditorForm* f) { f->mwedUserSQL->SetText(u"Q = 2"); };
  frame->Button()->Click();
  // "Q = 2" matches no saved expression, so there is a text but no name, and the label says so
  // instead of going back to "Žádný".
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "Vyplněno uživatelem");
  EXPECT_EQ(U8(frame->UserSQL()), "Q = 2");
}

TEST_F(UserSQLTest, PicturesOfTheEditorTheNameFormAndTheFrame) {
  // Declared before the forms so that it stays alive until the last picture is taken.
  TZvPictureFonts fonts;
  TZvUserSQLEditorForm editor(nullptr);
  // The box is filled by hand, since this editor is shown directly and has neither a link nor a
  // saved history behind it.
  editor.cbNames->Items()->Add(u"Aktivní firmy");
  editor.cbNames->SetItemIndex(0);
  editor.mwedUserSQL->SetText(u"-- jen aktivní\r\nA.STAV = 'A' and (A.ID > 10)\r\n  and A.NAZEV like 'Ž%'");
  editor.Show();
  ZvPump();
  ZvExpectPicture(&editor, "user-sql-editor");
  editor.Hide();

  TZvNameForm name(nullptr);
  name.edPrompt->SetText(u"Moje omezení");
  name.Show();
  ZvPump();
  ZvExpectPicture(&name, "name-form");
  name.Hide();

  auto* frame = new TZvDynUserSQLEditFrame(form.get());
  frame->SetParent(form.get());
  frame->SetBounds(0, 0, 300, 40);
  // The text goes into the link's bag before the frame loads it, without a name beside it.
  link->GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERSQL")->SetAsString(u"A.ID = 1");
  frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
  ZvPump();
  ZvExpectPicture(frame, "user-sql-frame");
}
