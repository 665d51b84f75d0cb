// The editor's test of an expression against the session's backend (an
// in-process SQLite database): the statement is prepared with the typed
// SQL and never executed; errors name SQLite's message, the clipboard
// button puts only that message on the clipboard, and a failure to copy the
// definition's conditions stops the test.
#include <map>

#include "Clipbrd.h"
#include "ModalRunSupport.h"
#include "PrepareRig.h"
#include "fUserSQLEditor.h"
#include "iZCLDialogs.h"
#include "uRowBuffer.h"
#include "uZvButton.h"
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

// The user may read every table but Secret.
struct TTestCentral : TInterfacedObject, IZvCentralCache, IZvSecurityManager {
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(this); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString&, TZvParameters*) override {}
  void SaveProperties(const UnicodeString&, TZvParameters*) override {}
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return false; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString& ATable, int32_t) override {
    return !SameText(ATable, u"SECRET");
  }
};

class TTestContext : public TInterfacedObject, public virtual IZvContext {
 public:
  TTestContext(IRef<IZvCompanyCache> ACompany, IRef<IInterface> ASpace)
      : Company(std::move(ACompany)), Space(std::move(ASpace)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(MakeObj<TTestCentral>()); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Company; }
  IRef<IInterface> GetObjectSpace() override { return Space; }
  IRef<IZvContext> Clone(bool) override { return MakeObj<TTestContext>(Company, Space); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvCompanyCache> Company;
  IRef<IInterface> Space;
};

class TTestCompany : public TTestCompanyCache {
 public:
  IRef<IZvContext> CreateContext() override { return MakeObj<TTestContext>(IRef<IZvCompanyCache>(this), Space); }
  void LoadProperties(const UnicodeString&, TZvParameters*) override {}
  void SaveProperties(const UnicodeString&, TZvParameters*) override {}
  IRef<IInterface> Space;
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
        e->SetModalResult(mrCancel);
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
    ZvHeadlessDialogs().Reset();
    space->Log.clear();
    OnEditor = [&](TZvUserSQLEditorForm* f) {
      f->mwedUserSQL->SetText(AExpression);
      (AToClipboard ? f->btnTestToClip : f->btnTest)->Click();
    };
    UnicodeString name;
    ZvUserSQLEditor(nullptr, link, TRect{}, u"", name);
    std::vector<std::string> r;
    for (const auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(U8(b.Info.Caption + u" / " + b.Info.Text));
    return r;
  }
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
};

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
