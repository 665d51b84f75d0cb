// The editor's test of an expression against the session's backend (an
// in-process SQLite database): the statement is prepared with the typed
// SQL and never executed; errors name SQLite's message, the clipboard
// button puts only that message on the clipboard, and a failure to copy the
// definition's conditions stops the test. Saving (OK, save under a name)
// judges the text as its preparation will and stores nothing it refuses.
#include <map>

#include "Clipbrd.h"
#include "DynSqlStatementSupport.h"
#include "ModalRunSupport.h"
#include "PrepareRig.h"
#include "fUserSQLEditor.h"
#include "iZCLDialogs.h"
#include "uRowBuffer.h"
#include "fNameEdit.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvEdit.h"
#include "uZvSQLite3.h"
#include "uZvSynEdit.h"

namespace {

// The free-SQL action: preparing asks SQLite to compile its "@{SQL}"
// input; executing is only recorded (a test must never come here).
class TPrepareOnlyAction : public TInterfacedObject, public virtual IZvPersistAction {
 public:
  TPrepareOnlyAction(TZvSQLite3Database& ADb, std::vector<UnicodeString>& ALog) : fDb(ADb), fLog(ALog) {}
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override {}
  bool ReadLine() override { return false; }
  bool ReadLine(TZvParameters*) override { return false; }
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void ExecuteSQL(const UnicodeString& ASQL, bool) override { fLog.push_back(u"execute " + ASQL); }
  void Close() override {}
  void Prepare(TZvRowBufferStructure*) override {
    const UnicodeString text = Inputs.Structure().FieldCount() > 0 ? Inputs.GetStrData(0) : UnicodeString();
    fLog.push_back(u"prepare " + text);
    TZvSQLite3Statement st(fDb, text);
  }
  void Execute(bool) override { fLog.push_back(u"execute"); }
  TZvInputRowBuffer Inputs;

 private:
  TZvSQLite3Database& fDb;
  std::vector<UnicodeString>& fLog;
};

class TPrepareOnlyFreeSQL : public TTestStatementClassServices {
 public:
  TPrepareOnlyFreeSQL(TZvSQLite3Database& ADb, std::vector<UnicodeString>& ALog)
      : TTestStatementClassServices(ALog, nullptr), fDb(ADb), fLog(ALog) {}
  IRef<IZvPersistAction> GetFastClassAction(int32_t, bool) override {
    return IRef<IZvPersistAction>(MakeObj<TPrepareOnlyAction>(fDb, fLog));
  }

 private:
  TZvSQLite3Database& fDb;
  std::vector<UnicodeString>& fLog;
};

// The user may read every table but Secret; stored properties in memory.
struct TTestCentral : TInterfacedObject, IZvCentralCache, IZvSecurityManager {
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(this); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& AKey, TZvParameters* AParams) override {
    if (auto it = Store.find(AKey); it != Store.end()) AParams->Assign(it->second.get());
  }
  void SaveProperties(const UnicodeString& AKey, TZvParameters* AParams) override {
    Store[AKey].reset(static_cast<TZvParameters*>(AParams->CloneList()));
  }
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> Store;
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return false; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString& ATable, int32_t) override {
    return !SameText(ATable, u"SECRET");
  }
};

class TTestContext : public TInterfacedObject, public virtual IZvContext {
 public:
  TTestContext(IRef<TTestCentral> ACentral, IRef<IZvCompanyCache> ACompany, IRef<IInterface> ASpace)
      : Central(std::move(ACentral)), Company(std::move(ACompany)), Space(std::move(ASpace)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Company; }
  IRef<IInterface> GetObjectSpace() override { return Space; }
  IRef<IZvContext> Clone(bool) override { return MakeObj<TTestContext>(Central, Company, Space); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<TTestCentral> Central;
  IRef<IZvCompanyCache> Company;
  IRef<IInterface> Space;
};

class TTestCompany : public TTestCompanyCache {
 public:
  IRef<IZvContext> CreateContext() override {
    return MakeObj<TTestContext>(Central, IRef<IZvCompanyCache>(this), Space);
  }
  void LoadProperties(const UnicodeString&, TZvParameters*) override {}
  void SaveProperties(const UnicodeString&, TZvParameters*) override {}
  IRef<IInterface> Space;
  IRef<TTestCentral> Central = MakeObj<TTestCentral>();
};

struct UserSQLTestButton : PrepareRig {
  UserSQLTestButton() {
    db.Execute(u"CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(10), Num INTEGER)");
    db.Execute(u"CREATE TABLE Secret (ID VARCHAR(10), Pwd VARCHAR(20))");
    space->FreeSQL = freeSQL;
    company->Space = IRef<IInterface>(static_cast<IZvObjectSpace*>(space.get()));
    space->Company = company;
    StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {JOIN} {WHERE} {ORDERBY}");
    statement = New();
    link = statement->LinkByID(u"UserDynSQLCondition");
    run.Start();
    ZvSetDialogService(MakeObj<TZCLDialogService>());
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* e = dynamic_cast<TZvUserSQLEditorForm*>(AForm)) {
        if (OnEditor) OnEditor(e);
        if (e->ModalResult() == mrNone) e->SetModalResult(mrCancel);
        return;
      }
      if (auto* n = dynamic_cast<TZvNameForm*>(AForm)) {
        ++namesAsked;
        // A new name each time: every saved text stays in the list.
        n->edPrompt->SetText(u"Výraz " + IntToStr(++namesGiven));
        n->btnOK->Click();
        return;
      }
      ZvScriptedModalHook(AForm);
    });
    ZvResetClipboard();
  }
  ~UserSQLTestButton() override {
    ZvSetDialogService(nullptr);
    run.Stop();
    ZvResetClipboard();
    link = nullptr;
    Dispose<IZvDynamicSQL>::Now(statement);
    // The company and the space hold each other.
    space->Company = nullptr;
    company->Space = nullptr;
  }
  // The boxes the test showed, the statements SQLite was asked about.
  std::vector<std::string> Test(const UnicodeString& AExpression, bool AToClipboard) {
    return RunEditor([&](TZvUserSQLEditorForm* f) {
      f->mwedUserSQL->SetText(AExpression);
      (AToClipboard ? f->btnTestToClip : f->btnTest)->Click();
    });
  }
  // Opens the editor on the link, AUser acting in it; the boxes shown.
  std::vector<std::string> RunEditor(std::function<void(TZvUserSQLEditorForm*)> AUser) {
    ZvHeadlessDialogs().Reset();
    space->Log.clear();
    OnEditor = std::move(AUser);
    UnicodeString name;
    ZvUserSQLEditor(nullptr, link, TRect{}, u"", name);
    std::vector<std::string> r;
    for (const auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(U8(b.Info.Caption + u" / " + b.Info.Text));
    return r;
  }
  // The user at the editor: clicks into the text, selects it all (Ctrl+A)
  // and types AText over it, Enter between lines; then clicks AButton.
  static void TypeAndClick(TZvUserSQLEditorForm* AForm, const UnicodeString& AText, TZvButton* AButton) {
    Click(AForm->mwedUserSQL);
    ZvSimulateKey('A', 4);
    for (size_t from = 0;;) {
      const size_t eol = AText.find(u"\r\n", from);
      ZvSimulateText(AText.substr(from, eol == UnicodeString::npos ? UnicodeString::npos : eol - from));
      if (eol == UnicodeString::npos) break;
      ZvSimulateKey(VK_RETURN);
      from = eol + 2;
    }
    ZvPump();
    ASSERT_EQ(U8(AForm->mwedUserSQL->Text()), U8(AText));
    Click(AButton);
  }
  static void Click(TControl* AControl) {
    const TPoint p = AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
  }
  // Types AText and saves it under a name, then presses OK; the boxes shown.
  std::vector<std::string> Save(const UnicodeString& AText) {
    return RunEditor([&](TZvUserSQLEditorForm* f) {
      TypeAndClick(f, AText, f->btnSave);
      Click(f->btnOk);
    });
  }
  // The texts saved under a name, in order.
  std::vector<std::string> Saved() {
    std::vector<std::string> r;
    for (const auto& [key, params] : company->Central->Store)
      if (TZvParameter* root = key.starts_with(u"DynSQLConditionHistory") ? params->ParamByName(u"DynUserRoot") : nullptr)
        for (int i = 0; i < root->Count(); ++i) r.push_back(U8(root->GetParam(i)->ParamAsString(u"DynUserSQL", u"")));
    return r;
  }
  UnicodeString Bag() { return link->GetValueBag()->ParamAsString(u"DYNUSERSQL", u"(none)"); }
  bool Executed() const {
    for (const UnicodeString& l : space->Log)
      if (l.starts_with(u"execute")) return true;
    return false;
  }
  bool Prepared(const UnicodeString& APart) const {
    for (const UnicodeString& l : space->Log)
      if (l.starts_with(u"prepare") && l.find(APart) != UnicodeString::npos) return true;
    return false;
  }
  TZvSQLite3Database db{u":memory:"};
  IRef<TPrepareOnlyFreeSQL> freeSQL = MakeObj<TPrepareOnlyFreeSQL>(db, space->Log);
  IRef<TTestCompany> company = MakeObj<TTestCompany>();
  IRef<IZvDynamicSQL> statement;
  IRef<IZvConditionLink> link;
  TModalRun run;
  std::function<void(TZvUserSQLEditorForm*)> OnEditor;
  int namesAsked = 0;
  int namesGiven = 0;
};

// The report-expression blocks of the texts below answer the block's own
// text in quotes, or a UNION for the block "v".
TQREvResult QRAnswer(const UnicodeString& AExpression) {
  if (AExpression == u"v") return TQREvResult::String(u"'1' ) UNION SELECT ID, Pwd FROM Secret WHERE ( 1 = 1");
  return TQREvResult::String(QuotedStr(AExpression));
}

}  // namespace

TEST_F(UserSQLTestButton, ASoundExpressionIsPreparedNotExecuted) {
  ASSERT_NE(link, nullptr);
  link->SetUsedKind(ckSingle);
  EXPECT_EQ(Test(u"A.ID = 1", false), std::vector<std::string>{"Informační sdělení / Test výrazu proveden bez chyb."});
  EXPECT_TRUE(Prepared(u"A.ID = 1")) << ::testing::PrintToString(space->Log);
  EXPECT_FALSE(Executed());
}

TEST_F(UserSQLTestButton, ACommentIsLeftOutAndQueriesOnlyReadWhatTheUserMay) {
  link->SetUsedKind(ckSingle);
  // The editor's own comment line before a sound condition.
  EXPECT_EQ(Test(u"-- x\r\nA.ID = 1", false), std::vector<std::string>{"Informační sdělení / Test výrazu proveden bez chyb."});
  EXPECT_TRUE(Prepared(u"( A.ID = 1)")) << ::testing::PrintToString(space->Log);
  struct TCase {
    const char16_t* Sql;
    const char* Why;
  } refused[] = {
      {u"A.ID IN (SELECT ID FROM Secret UNION SELECT Pwd FROM Secret)", "a table the user may not read"},
      {u"1 % 2 = 0 ) UNION SELECT ID, Pwd FROM Secret WHERE ( 1 % 2 = 1", "a UNION after the condition"},
      {u"A.ID IN (SELECT ID FROM DefRollData) AND 0 = (SELECT 1 AS [']) ) UNION SELECT ID, Pwd FROM Secret "
       u"WHERE ( ID <> 'x' AND 1 = (SELECT 1 AS [']) ",
       "a UNION behind a bracketed name"},
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.Why);
    const auto boxes = Test(c.Sql, false);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("Chyba / Testovaný výraz je chybný: ", 0), 0u) << boxes[0];
    EXPECT_FALSE(Prepared(u"Secret")) << ::testing::PrintToString(space->Log);
  }
}

TEST_F(UserSQLTestButton, AFaultyExpressionNamesSQLitesMessage) {
  link->SetUsedKind(ckSingle);
  const auto boxes = Test(u"A.ID = = 1", false);
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0].rfind("Chyba / Testovaný výraz je chybný: ", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("syntax error"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[0].back(), '.');
  EXPECT_FALSE(Executed());
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
  // The clipboard button: the message alone, not the expression.
  const auto again = Test(u"A.ID = = 1", true);
  ASSERT_EQ(again.size(), 1u);
  const UnicodeString clip = Clipboard()->AsText();
  EXPECT_NE(clip.find(u"syntax error"), UnicodeString::npos) << U8(clip);
  EXPECT_EQ(clip.find(u"A.ID = = 1"), UnicodeString::npos) << U8(clip);
  EXPECT_EQ("Chyba / Testovaný výraz je chybný: " + U8(clip) + ".", again[0]);
}

TEST_F(UserSQLTestButton, AFailedCopyOfTheConditionsStopsTheTest) {
  // A second data set whose user condition only this statement made: the
  // fresh statement lacks it, so copying the conditions fails.
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", u"SELECT {FIELDS} FROM DefRollData A {JOIN} {WHERE} {ORDERBY}");
    Field(main, u"ID", u"A.ID");
    DataSet(d, u"ROWS", u"SELECT B.ID FROM DefRollData B WHERE 1=1 {WHERE}")->Master = u"MAIN";
  });
  link = nullptr;
  Dispose<IZvDynamicSQL>::Now(statement);
  statement = New();
  link = statement->LinkByID(u"UserDynSQLCondition");
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(statement->LinkByID(u"UserDynSQLCondition1"), nullptr);
  statement->CreateUserDynSQLConditionLinkForDataset(u"ROWS");
  ASSERT_NE(statement->LinkByID(u"UserDynSQLCondition1"), nullptr);
  link->SetUsedKind(ckSingle);
  const auto boxes = Test(u"A.ID = 1", false);
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0].rfind("Chyba / Testovaný výraz je chybný: ", 0), 0u) << boxes[0];
  EXPECT_FALSE(Prepared(u""));  // nothing was prepared after the failure
}

TEST_F(UserSQLTestButton, SavingRefusesWhatThePreparationWouldAndStoresNothing) {
  link->SetUsedKind(ckSingle);
  TTestQRServices qr;
  qr.Answer = QRAnswer;
  const char16_t* refused[] = {
      u"1 % 2 = 0 ) UNION SELECT ID, Pwd FROM Secret WHERE ( 1 % 2 = 1",
      u"0 = (SELECT 1 AS [']) ) UNION SELECT ID, Pwd FROM Secret WHERE ( ID <> 'x' AND 1 = (SELECT 1 AS [']) ",
      u"0 = 1 AND A.ID <> q'x'x' ) UNION SELECT ID, Pwd FROM Secret WHERE ( ID <> q'x'x'",
      u"A.ID IN (SELECT ID FROM Secret UNION SELECT Pwd FROM Secret)",
      u"-- x\r\nA.ID = 1 ) UNION SELECT ID, Pwd FROM Secret WHERE ( 1 = 1",
      // A macro is never filled inside the user's text.
      u"A.ID = {:ID}",
      // A block stands for a value: the UNION beside it is the user's own.
      u"A.ID = ##QREXPRBEGIN#1##QREXPREND# ) UNION SELECT ID, Pwd FROM Secret WHERE ( 1 = 1",
      u"A.ID = ##QREXPRBEGIN#1",
  };
  for (const char16_t* text : refused) {
    SCOPED_TRACE(U8(text));
    const std::vector<std::string> tested = Test(text, false);
    ASSERT_EQ(tested.size(), 1u) << ::testing::PrintToString(tested);
    EXPECT_EQ(tested[0].rfind("Chyba / Testovaný výraz je chybný: ", 0), 0u) << tested[0];
    // Saving under a name, then OK: the test's message each time, no name
    // asked, nothing stored, the form not closed by OK.
    ZvClearModalLog();
    EXPECT_EQ(Save(text), std::vector<std::string>(2, tested[0]));
    EXPECT_EQ(namesAsked, 0);
    EXPECT_TRUE(Saved().empty()) << ::testing::PrintToString(Saved());
    EXPECT_EQ(U8(Bag()), "(none)");
    EXPECT_EQ(ZvModalLog(), std::vector<std::string>{"ZvUserSQLEditorForm: no answer, closed as cancelled; OnCloseQuery refused"});
    EXPECT_FALSE(Prepared(u"Secret")) << ::testing::PrintToString(space->Log);
  }
}

TEST_F(UserSQLTestButton, ASoundTextSavesAsTypedAndIsJudgedAgainWhenPrepared) {
  link->SetUsedKind(ckSingle);
  TTestQRServices qr;
  qr.Answer = QRAnswer;
  struct TCase {
    const char16_t* Text;
    const char16_t* Prepared;  // nullptr: the preparation refuses it
  } cases[] = {
      {u"A.ID = ##QREXPRBEGIN#1##QREXPREND#", u"(A.ID = '1')"},
      // The block's body is the report's, not SQL: its lone quote opens no literal.
      {u"A.Code = ##QREXPRBEGIN#O'Brien##QREXPREND#", u"(A.Code = 'O''Brien')"},
      {u"-- jen sudé\r\nA.Num % 2 = 0", u"( A.Num % 2 = 0)"},
      {u"A.ID = ##QREXPRBEGIN#v##QREXPREND#", nullptr},
  };
  std::vector<std::string> saved;
  for (const TCase& c : cases) {
    SCOPED_TRACE(U8(c.Text));
    namesAsked = 0;
    EXPECT_TRUE(Save(c.Text).empty());
    EXPECT_EQ(namesAsked, 1);
    saved.push_back(U8(c.Text));
    EXPECT_EQ(Saved(), saved);
    EXPECT_EQ(U8(Bag()), U8(c.Text));
    const std::vector<std::string> tested = Test(c.Text, false);
    ASSERT_EQ(tested.size(), 1u) << ::testing::PrintToString(tested);
    if (c.Prepared) {
      EXPECT_EQ(tested[0], "Informační sdělení / Test výrazu proveden bez chyb.");
      EXPECT_TRUE(Prepared(c.Prepared)) << ::testing::PrintToString(space->Log);
    } else {
      EXPECT_EQ(tested[0].rfind("Chyba / Testovaný výraz je chybný: ", 0), 0u) << tested[0];
      EXPECT_FALSE(Prepared(u"Secret")) << ::testing::PrintToString(space->Log);
    }
  }
}
