// The session-context helpers: user SELECT checks over a fake security
// service, operation checks and their message, context clones, code lists,
// display names and the developer flag.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Forms.h"
#include "StringList.h"
#include "FakeEnvACe.h"
#include "TestSupport.h"
#include "BusinessObjectStubs.h"
#include "iBusinessObjectsX.h"
#include "iZRLGuids.h"
#include "iZelvoEnvACe.h"
#include "uAppContext.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uZvSecurity.h"

namespace {

// ---------------------------------------------------------------------------
// A fake session: a security service that records every question and
// answers from tables.

struct TFakePoint : TInterfacedObject, IZvSecurityPoint {
  UnicodeString Name, Group;
  // An operation's index in this vector is its ID. The order given to AddPoint therefore decides
  // which mask stands for the operation.
  std::vector<TGUID> Operations;
  UnicodeString Get_Name() override { return Name; }
  UnicodeString Get_GroupName() override { return Group; }
  int32_t GetOperationID(const TGUID& AOperation) override {
    for (size_t i = 0; i < Operations.size(); ++i)
      if (Operations[i] == AOperation) return static_cast<int32_t>(i);
    // The value -1 says that the point does not define the operation. OperationChecks expects such
    // an operation to be allowed, not refused.
    return -1;
  }
};

// One object plays both security interfaces. Points and privileges are refused unless listed,
// while tables are allowed unless listed in RefusedTables, so a test names only its exceptions.
struct TFakeSecurity : TInterfacedObject, IZvSecurityManager, IZvSecurityDefinitionManager {
  // AddPoint and Grant both build their keys with ZRLGuid::Pack. A point stored under another text
  // form would not be found when the code asks for it.
  std::map<UnicodeString, IRef<IZvSecurityPoint>> Points;  // by packed GUID
  // A grant matches one exact pair of point and mask; it does not cover other masks or
  // combinations of bits.
  std::set<std::pair<UnicodeString, int32_t>> Granted;     // point, mask
  std::set<UnicodeString> Privileges;
  std::set<UnicodeString> RefusedTables;
  bool FailPoints = false;
  // Access, privilege and table questions are logged in the order asked, so tests can prove what
  // was not asked as well. GetPoint lookups leave no entry.
  std::vector<std::string> Questions;

  IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) override {
    // Simulates a service that breaks in the middle of a check, which differs from the null answer
    // for an unknown point.
    if (FailPoints) throw Exception(u"service down");
    auto it = Points.find(APointID);
    return it == Points.end() ? nullptr : it->second;
  }
  bool PointAccessCheck(const UnicodeString& ALoginID, const UnicodeString& APoint, int32_t AMask) override {
    Questions.push_back("point " + S8(ALoginID) + " " + std::to_string(AMask));
    return Granted.count({APoint, AMask}) > 0;
  }
  bool PrivilegeCheck(const UnicodeString& ALoginID, const UnicodeString& APrivilege) override {
    Questions.push_back("privilege " + S8(ALoginID) + " " + S8(APrivilege));
    return Privileges.count(APrivilege) > 0;
  }
  bool GetTableAcces(const UnicodeString& ALoginID, const UnicodeString& ATable, int32_t AAccess) override {
    Questions.push_back("table " + S8(ALoginID) + " " + S8(ATable) + " " + std::to_string(AAccess));
    return RefusedTables.count(ATable) == 0;
  }
  void AddPoint(const TGUID& APoint, const char16_t* AGroup, const char16_t* AName, std::vector<TGUID> AOperations) {
    IRef<TFakePoint> p = MakeObj<TFakePoint>();
    p->Group = AGroup;
    p->Name = AName;
    p->Operations = std::move(AOperations);
    Points[ZRLGuid::Pack(APoint)] = p;
  }
  // Takes the operation's position, not its mask: position 1 becomes mask 2. The position must
  // match the operation's place in the list given to AddPoint.
  void Grant(const TGUID& APoint, int APosition) {
    Granted.insert({ZRLGuid::Pack(APoint), static_cast<int32_t>(ZvCreateMask(APosition))});
  }
};

// TFakeCentral creates a TFakeContext, and TFakeContext holds a TFakeCentral. The forward
// declaration, with CreateContext defined after both types, breaks that circle.
struct TFakeContext;

struct TFakeCentral : TInterfacedObject, IZvCentralCache {
  IRef<TFakeSecurity> Security;
  TGUID Connection{};
  // When a test clears Security, both getters return an empty reference, which stands for a
  // session without a security service.
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(Security.get()); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Security.get());
  }
  TGUID GetConnectionGUID() override { return Connection; }
  IRef<IZvContext> CreateContext() override;
};

struct TFakeCompany : TInterfacedObject, IZvCompanyCache {
  // Null until a test sets it, so a company cache creates no context by default.
  IRef<IZvContext> Made;
  // This login reappears in the logged questions, as in "table jan FIRMS 0", and shows that the
  // checks ask for the session's own user.
  UnicodeString GetLoginID() override { return u"jan"; }
  UnicodeString GetUserID() override { return u"U1"; }
  IRef<IZvContext> CreateContext() override { return Made; }
};

// One fake plays the context, its marks and the central service thread. The last of these lets the
// same object act as the source of worker contexts.
struct TFakeContext : TInterfacedObject, IZvContext, IZvContextMarks, IZvCentralServiceThread {
  IRef<TFakeCentral> Central = MakeObj<TFakeCentral>();
  IRef<TFakeCompany> Company = MakeObj<TFakeCompany>();
  std::vector<TGUID> Marks;
  // Setup calls are logged in order, because the worker test compares the whole sequence and not
  // just which calls occurred.
  std::vector<std::string> Calls;
  bool Logged = false;
  // Both creating methods hand out this same object, so a test can keep its own pointer to it and
  // inspect it afterwards.
  IRef<IZvContext> Made;  // what CreateContext and Clone answer

  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central.get()); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(Company.get()); }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool AFull) override {
    Calls.push_back(AFull ? "clone full" : "clone");
    return Made;
  }
  void Initialize() override { Calls.push_back("init"); }
  void SetScriptDataCache(const IRef<IZvScriptDataCache>& ACache) override {
    Calls.push_back(ACache ? "cache" : "no cache");
  }
  void ConnectOn(const TGUID& AConnection, const UnicodeString& APassphrase) override {
    Calls.push_back("connect " + S8(ZRLGuid::ToString(AConnection)) + " " + S8(APassphrase));
  }
  bool IsLogged() override { return Logged; }
  void Logon(const UnicodeString& ALoginName) override { Calls.push_back("logon " + S8(ALoginName)); }
  void AddMark(const TGUID& AMark) override { Marks.push_back(AMark); }
  bool HasMark(const TGUID& AMark) override { return std::find(Marks.begin(), Marks.end(), AMark) != Marks.end(); }
  IRef<IZvContext> CreateContext() override { return Made; }
};

// Makes a fresh context on every call, unlike the company cache, which returns the prepared one.
IRef<IZvContext> TFakeCentral::CreateContext() { return MakeObj<TFakeContext>(); }

// Connects ctx to sec through the central cache and grants user SQL, so every test starts from a
// session where a plain select is allowed and then takes something away. Googletest builds a new
// fixture for each test, so the fake tables never carry over.
struct Session : ::testing::Test {
  IRef<TFakeContext> ctx = MakeObj<TFakeContext>();
  IRef<TFakeSecurity> sec = MakeObj<TFakeSecurity>();
  IRef<IZvContext> Ctx() { return IRef<IZvContext>(ctx.get()); }

  void SetUp() override {
    ctx->Central->Security = sec;
    sec->AddPoint(ZvUserSQLSecuredPoint, u"Systém", u"Uživatelské SQL", {ZvUserSQLOperation});
    // Position 0 is ZvUserSQLOperation, the sole operation of the point added just above.
    sec->Grant(ZvUserSQLSecuredPoint, 0);
    ZvHeadlessDialogs().Reset();
  }
  void TearDown() override {
    // The exempting privilege and the record of dialogs live outside the fixture and would
    // otherwise reach the next test.
    ZvSetSQLTableCheckExemptPrivilege(UnicodeString());
    ZvHeadlessDialogs().Reset();
  }
  std::vector<std::string> TableQuestions() const {
    std::vector<std::string> r;
    for (const auto& q : sec->Questions)
      if (q.rfind("table", 0) == 0) r.push_back(q);
    return r;
  }
};

std::vector<std::string> TableNames(const UnicodeString& ASql) {
  TStringList l;
  // Seeds the list with a leftover entry. GetTableNamesFromSQL must clear the list first, or
  // "stale" would turn up in every result.
  l.Add(u"stale");
  GetTableNamesFromSQL(ASql, &l);
  std::vector<std::string> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(S8(l.Strings(i)));
  return r;
}

// ---------------------------------------------------------------------------

TEST(UserSql, TableNames) {
  using V = std::vector<std::string>;
  // Expected names are upper-cased, sorted and free of duplicates, with any schema or database
  // prefix removed. For example, "insert into Stores select * from Firms" gives FIRMS before
  // STORES, and "firms, FIRMS f" gives one entry.
  struct TCase {
    const char16_t* sql;
    V names;
  } cases[] = {
      {u"select a.x from dbo.Firms a, Periods where 1=1", V{"FIRMS", "PERIODS"}},
      {u"select * from Firms F join dbo.Periods P on P.ID=F.Period_ID", V{"FIRMS", "PERIODS"}},
      {u"insert into Stores select * from Firms", V{"FIRMS", "STORES"}},
      {u"update Firms set Name = 'x'", V{"FIRMS"}},
      {u"select * from firms, FIRMS f", V{"FIRMS"}},
      // Every FROM starts a list, comments neither end nor extend one.
      {u"select (select 1 from a) from secret", V{"A", "SECRET"}},
      {u"select * from /* c */ secret", V{"SECRET"}},
      {u"select * from a --c\n, secret", V{"A", "SECRET"}},
      {u"select * from a; select * from secret", V{"A", "SECRET"}},
      {u"select x, (select y from t) c from u", V{"T", "U"}},
      {u"select * from (select * from inner_t) x", V{"INNER_T"}},
      {u"select * from a join\nsecret on 1=1", V{"A", "SECRET"}},
      {u"select * from \"secret\" s", V{"SECRET"}},
      {u"select * from a join \"Secret Data\" s on 1=1 join [dbo].[b] on 1=1", V{"A", "B", "SECRET DATA"}},
      {u"select * from \"my.schema\".\"t\"\"x\"", V{"T\"X"}},
      {u"select 1", V{}},
      // A list stays open across aliases and join conditions, APPLY joins,
      // and the part after the last dot is the table, however spaced.
      {u"select * from a as x, secret", V{"A", "SECRET"}},
      {u"select * from a left join b on a.x=b.x, secret", V{"A", "B", "SECRET"}},
      {u"select * from a cross apply secret", V{"A", "SECRET"}},
      {u"select * from a outer apply (select * from secret) s", V{"A", "SECRET"}},
      {u"select * from dbo . secret", V{"SECRET"}},
      {u"select * from dbo. secret", V{"SECRET"}},
      {u"select * from dbo /* c */ . /* d */ secret", V{"SECRET"}},
      {u"select * from a.b.secret", V{"SECRET"}},
      {u"select * from master..secret", V{"SECRET"}},
      {u"select * from (select * from a) x, secret", V{"A", "SECRET"}},
      {u"select * from (a join secret on 1=1)", V{"A", "SECRET"}},
      {u"select * from a join b on a.x in (select y from secret), c", V{"A", "B", "C", "SECRET"}},
      {u"select * from a where 'from b' = ''", V{"A"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(TableNames(c.sql), c.names) << S8(c.sql);
}

TEST(UserSql, ReferencesWithoutANameAreReported) {
  // False means that a table reference was opened but no name could be read from it, as after the
  // trailing comma in "from a, ". A query without any reference, such as "select 1", counts as
  // complete. The select check relies on this to refuse what it cannot name.
  struct TCase {
    const char16_t* sql;
    bool complete;
  } cases[] = {
      {u"select * from a, b", true},         {u"select 1", true},
      {u"select * from dbo.", false},        {u"select * from dbo. where 1=1", false},
      {u"select * from :p", false},          {u"select * from {T}", false},
      {u"select * from a, ", false},         {u"select * from a join 'x' on 1=1", false},
      {u"select * from a cross apply", false},
  };
  for (const TCase& c : cases) {
    TStringList l;
    EXPECT_EQ(GetTableNamesFromSQL(c.sql, &l), c.complete) << S8(c.sql);
  }
}

TEST_F(Session, SelectCheckResults) {
  // The order of checks shows in the results: a text that is not one plain select gives
  // zsqlNotSelect even when it also uses a rowset function, as in the openquery row followed by a
  // drop. Only a text that passes as a select can end in zsqlNoTableRight.
  struct TCase {
    const char16_t* sql;
    int result;
  } cases[] = {
      {u"  \r\n\tselect * from Firms", zsqlAllowed},
      {u"SELECT 1;  /* end */ ", zsqlAllowed},
      {u"(select 1)", zsqlNotSelect},
      {u"", zsqlNotSelect},
      {u"update Firms set x = 1", zsqlNotSelect},
      {u"select 1; delete from x", zsqlNotSelect},
      {u"select 1;select 2", zsqlNotSelect},
      // Another statement without a semicolon, SELECT ... INTO.
      {u"select 1 delete from secret", zsqlNotSelect},
      {u"select 1 insert into t values(1)", zsqlNotSelect},
      {u"select 1 update t set x = 1", zsqlNotSelect},
      {u"select 1 exec sp_x", zsqlNotSelect},
      {u"select 1 execute sp_x", zsqlNotSelect},
      {u"select 1 /* x */ Drop table t", zsqlNotSelect},
      {u"select 1 merge t using u on 1=1", zsqlNotSelect},
      {u"select 1 alter table t add x int", zsqlNotSelect},
      {u"select 1 create table t(x int)", zsqlNotSelect},
      {u"select 1 truncate table t", zsqlNotSelect},
      {u"select 1 grant select on t to u", zsqlNotSelect},
      {u"select * into copy from Firms", zsqlNotSelect},
      // Only the words of a query pass: any other reserved word starts or
      // changes something that is none.
      {u"select 1 shutdown", zsqlNotSelect},
      {u"select 1 revoke select on t from u", zsqlNotSelect},
      {u"select 1 deny select on t to u", zsqlNotSelect},
      {u"select 1 backup database x to disk='x.bak'", zsqlNotSelect},
      {u"select 1 restore database x", zsqlNotSelect},
      {u"select 1 kill 55", zsqlNotSelect},
      {u"select 1 dbcc checkdb", zsqlNotSelect},
      {u"select 1 waitfor delay '00:10:00'", zsqlNotSelect},
      {u"select 1 use master", zsqlNotSelect},
      {u"select 1 begin tran", zsqlNotSelect},
      {u"select 1 declare @x int", zsqlNotSelect},
      {u"select 1 set @x = 1", zsqlNotSelect},
      {u"select 1 reconfigure", zsqlNotSelect},
      {u"select 1 SetUser 'sa'", zsqlNotSelect},
      {u"select 1 commit", zsqlNotSelect},
      {u"select * from Firms where 1 = 1 union all select * from Firms pragma x", zsqlNotSelect},
      // ... while a query's own words do, in any case.
      {u"select distinct top 10 percent a, case when b is not null then 1 else 0 end as c from Firms f "
       u"left outer join Firms g on f.a = g.a where f.a between 1 and 5 and f.n like 'x%' escape '!' "
       u"and not exists (select 1 from Firms) group by a having count(*) > 1 order by a desc",
       zsqlAllowed},
      {u"Select Convert(int, a) As [Set], \"use\" From Firms With (nolock) Option (maxdop 1)", zsqlAllowed},
      // Rowset functions read what no table right covers.
      {u"select * from openquery(srv,'select * from secret')", zsqlNoTableRight},
      {u"select * from Firms, OpenRowSet('SQLNCLI', 'Server=x;', 'select 1') r", zsqlNoTableRight},
      {u"select * from opendatasource('SQLNCLI', 'Data Source=x').db.dbo.t", zsqlNoTableRight},
      {u"select * from openxml(@h, '/r')", zsqlNoTableRight},
      {u"select * from openquery(srv,'x') drop table t", zsqlNotSelect},
      // "%" is an operator and a bracketed name holds no quote: what follows
      // them is a second statement.
      {u"select 1 % 2 ; delete from secret -- %", zsqlNotSelect},
      {u"select 1 as [x'] ; delete from secret --']", zsqlNoTableRight},
      {u"select 1 as [a\"], (select X from SECRET) as P --\"", zsqlNoTableRight},
      {u"select a % 2 as [Zbytek po dělení] from Firms", zsqlAllowed},
      // Text the tokenizer cannot read cannot be checked.
      {u"select `a` from Firms", zsqlNoTableRight},
      {u"select 1 \u037E", zsqlNoTableRight},
      // ... but not inside strings, comments or quoted names.
      {u"select 'delete', \"drop\", [exec] from Firms -- insert into", zsqlAllowed},
      // A reference that yields no name cannot be checked.
      {u"select * from dbo. where 1=1", zsqlNoTableRight},
      {u"select * from :t", zsqlNoTableRight},
  };
  // No table is refused in this fixture, so each zsqlNoTableRight here comes from the text itself:
  // a rowset function, an unreadable character or a reference without a name.
  for (const TCase& c : cases) EXPECT_EQ(ZvCanExecuteZvSQLSelect(c.sql, Ctx()), c.result) << S8(c.sql);
  // A comment that never closes, with 100000 characters behind it, must still end in a plain
  // refusal. What the comment hides cannot be judged, so the text does not pass as one select
  // either.
  const UnicodeString unterminated = u"select 1 /*" + UnicodeString(100000, u'x');
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(unterminated, Ctx()), zsqlNoTableRight);
  EXPECT_FALSE(ZvIsOneSelectStatement(unterminated));

  // Without the grant, the user SQL right decides before the text is looked at: the empty query
  // now gives zsqlNoUserSQLRight, where the table above expects zsqlNotSelect.
  sec->Granted.clear();
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"", Ctx()), zsqlNoUserSQLRight);
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from Firms", Ctx()), zsqlNoUserSQLRight);
  // Written as try and catch because the message is examined too. Only its beginning is compared,
  // so further text after the sentence is accepted.
  try {
    ZvCanExecuteZvSQLSelect(u"select 1", nullptr);
    ADD_FAILURE() << "expected an assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Context is not assigned.", 0), 0u);
  }
  EXPECT_THROW(ZvCheckPermissionOnTable(u"select 1", nullptr, 0), EAssertionFailed);
}

TEST_F(Session, TablesAreAskedUntilTheFirstRefusal) {
  // The names are asked in sorted order, not in the order of the query. FIRMS passes, PERIODS is
  // refused, and STORES, though first in the SQL, is never asked.
  sec->RefusedTables = {u"PERIODS"};
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from Stores s, Periods p, Firms f", Ctx()), zsqlNoTableRight);
  EXPECT_EQ(TableQuestions(), (std::vector<std::string>{"table jan FIRMS 0", "table jan PERIODS 0"}));
  // Questions pile up across calls, so the log is emptied before the next check. The third
  // argument then appears unchanged as the access number, here 2, while the select check asks with
  // 0.
  sec->Questions.clear();
  EXPECT_TRUE(ZvCheckPermissionOnTable(u"select * from Firms", Ctx(), 2));
  EXPECT_EQ(TableQuestions(), (std::vector<std::string>{"table jan FIRMS 2"}));
}

// A session that cannot say who asks, or whose rights, allows no table,
// also where no right restricts user SQL itself.
TEST_F(Session, ABrokenSessionAllowsNoTable) {
  // With no point defined, the user SQL right counts as given. The refusal must then come from the
  // table step, which has no login to ask for once the company cache is gone.
  IRef<TFakeSecurity> definitions = MakeObj<TFakeSecurity>();  // no point for user SQL
  ctx->Central->Security = definitions;
  ctx->Company = nullptr;
  EXPECT_FALSE(ZvCheckPermissionOnTable(u"select * from Firms", Ctx(), 0));
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from Firms", Ctx()), zsqlNoTableRight);
  ctx->Company = MakeObj<TFakeCompany>();
  // Now the login is back but the security service is missing. The select check stops a step
  // earlier, at the user SQL right, so its result changes from zsqlNoTableRight to
  // zsqlNoUserSQLRight.
  ctx->Central->Security = nullptr;
  EXPECT_FALSE(ZvCheckPermissionOnTable(u"select * from Firms", Ctx(), 0));
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from Firms", Ctx()), zsqlNoUserSQLRight);
}

TEST_F(Session, ExemptingPrivilegeSkipsTheTables) {
  const UnicodeString exempt = ZRLGuid::Pack(TGUID{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}});
  sec->RefusedTables = {u"SECRET"};
  // Without the setting nobody is exempt and no privilege is asked.
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from secret", Ctx()), zsqlNoTableRight);
  // Holding the privilege is not enough; it must also be named here as the exempting one. Both are
  // set with the same packed text, since the fake compares strings.
  ZvSetSQLTableCheckExemptPrivilege(exempt);
  sec->Privileges = {exempt};
  sec->Questions.clear();
  EXPECT_EQ(ZvCanExecuteZvSQLSelect(u"select * from secret", Ctx()), zsqlAllowed);
  // The table is still on the refused list, so the allowed result is possible only because no
  // table was asked. The check below confirms that the privilege was asked for this login.
  EXPECT_TRUE(TableQuestions().empty());
  EXPECT_NE(std::find(sec->Questions.begin(), sec->Questions.end(), "privilege jan " + S8(exempt)),
            sec->Questions.end());
}

TEST_F(Session, OperationChecks) {
  const TGUID point{0xAAAA0000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const TGUID op1{0xBBBB0001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const TGUID op2{0xBBBB0002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
  const TGUID unknownOp{0xBBBB0003, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
  sec->AddPoint(point, u"Sklad", u"Příjemky", {op1, op2});
  // op1 is at position 0 and op2 at position 1, so this grant covers op1 alone.
  sec->Grant(point, 0);
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), point, op1));
  EXPECT_FALSE(ZvCanPerformOperation(Ctx(), point, op2));             // mask 2 not granted
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), point, unknownOp));        // the point does not define it
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), TGUID{1, 2, 3, {}}, op1));  // a point nobody defined
  // A service that throws turns into a refusal and an empty message; the exception does not reach
  // the caller. This differs from an unknown point, which is allowed.
  sec->FailPoints = true;
  EXPECT_FALSE(ZvCanPerformOperation(Ctx(), point, op1));  // a failing service grants nothing
  EXPECT_EQ(S8(ZvGetOperationMessage(Ctx(), ZRLGuid::Pack(point), op1)), "");
  sec->FailPoints = false;

  // The message joins the point's group, its name and the registered operation name. op1 was not
  // registered in this test and shows the fallback word instead.
  ZvRegisterOperation(op2, u"Vystavit");
  EXPECT_EQ(S8(ZvGetOperationMessage(Ctx(), ZRLGuid::Pack(point), op2)), "Sklad->Příjemky->Vystavit");
  // The point may be given packed or in the braced text form; both lead to the same point.
  EXPECT_EQ(S8(ZvGetOperationMessage(Ctx(), ZRLGuid::ToString(point), op1)), "Sklad->Příjemky->Nedefinováno");
  EXPECT_EQ(S8(ZvGetOperationMessage(Ctx(), ZRLGuid::Pack(TGUID{1, 2, 3, {}}), op1)), "");
  // The registry of names outlives the test, so the entry is withdrawn at the end. The name asked
  // afterwards is the fallback again.
  ZvRegisterOperation(op2, u"");
  EXPECT_EQ(S8(ZvGetOperationName(op2)), "Nedefinováno");
}

TEST_F(Session, SavingAGlobalDefinitionNeedsTheRight) {
  // The save operation is deliberately second, behind a filler operation, so its position is 1.
  // The Grant further down has to use that same position.
  sec->AddPoint(ZvGlobalDefSecuredPoint, u"Omezení", u"Definice", {TGUID{9, 9, 9, {}}, ZvGlobalDefSaveOperation});
  ZvRegisterOperation(ZvGlobalDefSaveOperation, u"Vytvářet a rušit globální a sdílené definice omezení");
  // A real form: the framework's box shows over its parent.
  TForm formPlace(nullptr);
  TForm* form = &formPlace;
  // The last argument decides whether a refusal is shown to the user. With false the answer is the
  // same but no box appears.
  EXPECT_FALSE(ZvCheckCanSaveGlobalDef(Ctx(), form, false));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());

  EXPECT_FALSE(ZvCheckCanSaveGlobalDef(Ctx(), form, true));
  // The copy keeps the recorded box usable for the checks below, independent of the later Reset.
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Neoprávněný přístup");
  EXPECT_EQ(boxes[0].Info.Type, mdExclamation);
  EXPECT_EQ(boxes[0].Info.ParentForm, form);
  EXPECT_EQ(S8(boxes[0].Info.Text),
            "Nemáte oprávnění Omezení->Definice->Vytvářet a rušit globální a sdílené definice omezení\r\n"
            "Případně nemáte licenci pro příslušný modul/funkčnost.");

  // Empties the record so that the final check speaks only of the granted call, which must show
  // nothing.
  ZvHeadlessDialogs().Reset();
  sec->Grant(ZvGlobalDefSecuredPoint, 1);
  EXPECT_TRUE(ZvCheckCanSaveGlobalDef(Ctx(), form, true));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  ZvRegisterOperation(ZvGlobalDefSaveOperation, u"");
}

TEST_F(Session, ContextsForModalFormsAndWorkers) {
  IRef<TFakeContext> clone = MakeObj<TFakeContext>();
  // Clone answers whatever Made holds, so the returned context can be compared with clone. The
  // comparison casts to IZvContext because the fake has several bases and their addresses may
  // differ.
  ctx->Made = IRef<IZvContext>(clone.get());
  IRef<IZvContext> c = ZvCloneContextForModalForm(Ctx());
  EXPECT_EQ(c.get(), static_cast<IZvContext*>(clone.get()));
  EXPECT_EQ(ctx->Calls, (std::vector<std::string>{"clone full"}));
  // The mark is looked for on the clone, the context that the modal form will work with.
  EXPECT_TRUE(clone->HasMark(ZvModalFormContextMark));
  EXPECT_THROW(ZvCloneContextForModalForm(nullptr), EAssertionFailed);

  // A worker's context: connected and logged on only where needed.
  IRef<TFakeContext> worker = MakeObj<TFakeContext>();
  TZvContextSupportingInfo info;
  info.ConnectionID = TGUID{0x11, 0x22, 0x33, {1, 2, 3, 4, 5, 6, 7, 8}};
  info.LoginName = u"jan";
  info.ConnectionPassphrase = u"tajné";
  // Here ctx acts as the service thread, not as a context. Its CreateContext also answers Made,
  // which is why Made is switched to the worker on the next line.
  info.CentralSvcThread = IRef<IZvCentralServiceThread>(ctx.get());
  ctx->Made = IRef<IZvContext>(worker.get());
  EXPECT_EQ(info.GetContext().get(), static_cast<IZvContext*>(worker.get()));
  // The order matters: the context is initialised first and connected before anyone logs on. The
  // entry "no cache" appears because info was given no script data cache, yet the setter is still
  // called.
  EXPECT_EQ(worker->Calls, (std::vector<std::string>{"init", "no cache",
                                                      "connect {00000011-0022-0033-0102-030405060708} tajné",
                                                      "logon jan"}));
  worker->Calls.clear();
  // A worker that is already logged on and has the connection asked for is only initialised and
  // given its cache; connecting and logging on are skipped.
  worker->Logged = true;
  worker->Central->Connection = info.ConnectionID;
  info.GetContext();
  EXPECT_EQ(worker->Calls, (std::vector<std::string>{"init", "no cache"}));

  // From a company cache first, else a central cache.
  ctx->Company->Made = IRef<IZvContext>(clone.get());
  // The cast picks one interface of the fake as the way to IInterface. The company cache returns
  // the prepared clone, while the central cache below makes a new context, so there only its
  // presence is checked.
  EXPECT_EQ(ZvGetContext(IRef<IInterface>(static_cast<IZvCompanyCache*>(ctx->Company.get()))).get(),
            static_cast<IZvContext*>(clone.get()));
  EXPECT_TRUE(ZvGetContext(IRef<IInterface>(static_cast<IZvCentralCache*>(ctx->Central.get()))));
  // The fake context has a CreateContext too, but as a service thread. It is neither kind of
  // cache, so the result is empty.
  EXPECT_FALSE(ZvGetContext(IRef<IInterface>(static_cast<IZvContext*>(ctx.get()))));
}

// ---------------------------------------------------------------------------
// Business objects

struct TFakeObject : TZvBusinessObjectStub, IZvNotPositionedDataRow {
  UnicodeString Name, Type;
  // Left null when the object has no header to fall back on.
  IRef<IZvBusinessMoniker> Parent;
  UnicodeString GetDisplayName() override { return Name; }
  UnicodeString GetDisplayTypeName() override { return Type; }
  IRef<IZvBusinessMoniker> GetHeader() override { return Parent; }
};

struct TFakeMoniker : TZvBusinessMonikerStub {
  IRef<IZvBusinessObject> Target;
  // The moniker is null exactly when it has no target, so the two answers cannot disagree.
  bool GetIsNull() override { return !Target; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return Target; }
};

IRef<IZvBusinessObject> Obj(const char16_t* AType, const char16_t* AName, IRef<IZvBusinessMoniker> AParent = nullptr) {
  IRef<TFakeObject> o = MakeObj<TFakeObject>();
  o->Type = AType;
  o->Name = AName;
  o->Parent = std::move(AParent);
  return IRef<IZvBusinessObject>(o.get());
}

// The name is "type: name", and without a type just the name. For a row, the header's name stands
// in: the moniker leads to FV-2, so the result is "Řádek: FV-2". A null moniker adds nothing after
// the colon.
TEST(BusinessObjects, DisplayNames) {
  EXPECT_EQ(S8(ZvGetDisplayName(Obj(u"Faktura", u"FV-1"))), "Faktura: FV-1");
  EXPECT_EQ(S8(ZvGetDisplayName(Obj(u"", u"FV-1"))), "FV-1");
  IRef<TFakeMoniker> m = MakeObj<TFakeMoniker>();
  m->Target = Obj(u"Faktura", u"FV-2");
  EXPECT_EQ(S8(ZvGetDisplayName(Obj(u"Řádek", u"", IRef<IZvBusinessMoniker>(m.get())))), "Řádek: FV-2");
  // The temporary moniker survives because the inner IRef takes its own reference before the
  // temporary ends with the full expression.
  EXPECT_EQ(S8(ZvGetDisplayName(Obj(u"Řádek", u"", IRef<IZvBusinessMoniker>(MakeObj<TFakeMoniker>().get())))), "Řádek: ");
}

TEST(BusinessObjects, ScriptCacheKey) {
  // The key is the number of the script kind followed by both texts without a separator: 3, AB and
  // CD give "3ABCD". Renumbering the kinds would change every such key.
  auto id = TZvScriptDataCacheRecordIdentification::Create(skRoll, u"AB", u"CD");
  EXPECT_EQ(id.ScriptKind, skRoll);
  EXPECT_EQ(S8(id.Value), "3ABCD");
}

TEST(BusinessObjects, JWTRecords) {
  // The refresh token is optional. When it is absent, fRefresh reports Nothing, yet its fValue can
  // still be read and holds an empty token.
  TJWTAccessData a = TJWTAccessData::Create(u"acc", 60);
  EXPECT_TRUE(a.fRefresh.GetIsNothing());
  EXPECT_TRUE(a.fRefresh.fValue.fToken.empty());
  TJWTAccessData b = TJWTAccessData::Create(u"acc", 60, u"ref", 3600);
  ASSERT_TRUE(b.fRefresh.GetIsJust());
  EXPECT_EQ(b.fRefresh.fValue.fExpiration, 3600);
}

// An object whose fields 5 and 6 have rolls, masked by 10 + the code, over
// an object space that is its own roll cache.
struct TFakeRolls : TZvObjectSpaceStub,
                    TZvBusinessValidationStub,
                    IZvBusinessPersistence,
                    IZvRollCache,
                    IZvRoll {
  bool SecurityOff = false;
  std::vector<std::string> Asked;
  bool GetFieldRollInfo(int32_t AField, TGUID& ARoll, int32_t& AMask) override {
    // The field number becomes the first part of the roll's GUID, so the log can show which field
    // led to a roll. Both outputs are filled even when the result is false, so the caller must go
    // by the result.
    ARoll = TGUID{static_cast<uint32_t>(AField), 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    AMask = 10 + AField;
    return AField == 5 || AField == 6;
  }
  bool IsSecurityObjectsValidationDisabled() override { return SecurityOff; }
  bool GetConnected() override { return true; }
  // Returns the object itself with one more reference, so the fake must be created with MakeObj
  // and held by an IRef, never placed on the stack.
  IRef<IZvObjectSpace> GetObjectSpace() override { return IRef<IZvObjectSpace>(this); }
  TGUID GetPersistCLSID() override { return TGUID{}; }
  IRef<IZvRoll> GetRoll(const TGUID& ARoll, int32_t AMask) override {
    Asked.push_back(std::to_string(ARoll.D1) + "/" + std::to_string(AMask));
    return IRef<IZvRoll>(this);
  }
  // The lookup methods exist only because the interface requires them; the test checks which roll
  // was requested and never searches it.
  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  bool LookUp(TZvParameters*) override { return false; }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }
};

TEST(BusinessObjects, RollOfAField) {
  IRef<TFakeRolls> o = MakeObj<TFakeRolls>();
  IRef<IZvBusinessValidation> v(static_cast<IZvBusinessValidation*>(o.get()));
  EXPECT_TRUE(ZvGetRoll(5, v));
  // With the security validation off, the field's own mask of 16 is replaced by 0, hence "6/0" in
  // the log, while field 5 was asked with its mask of 15.
  o->SecurityOff = true;
  EXPECT_TRUE(ZvGetRoll(6, v));
  EXPECT_EQ(o->Asked, (std::vector<std::string>{"5/15", "6/0"}));
  // Field 7 has no roll. The answer is empty and the cache is not asked at all, so the log keeps
  // its two entries.
  EXPECT_FALSE(ZvGetRoll(7, v));
  EXPECT_EQ(o->Asked.size(), 2u);
}

// ---------------------------------------------------------------------------
// The developer flag, from a context with a fake environment extension

TEST(Environment, IsDeveloper) {
  // Each round builds its own root context, so the extension of the first round cannot influence
  // the second.
  for (bool developer : {true, false}) {
    IRef<IZvApplicationContext> root(MakeObj<TZvApplicationContext>(nullptr));
    // Before an environment extension is registered the answer is false, so nobody counts as a
    // developer by default.
    EXPECT_FALSE(ZvIsDeveloper(root));
    // Registration is part of the internals interface, which is reached by a dynamic_cast from the
    // public one; Dispose below is reached the same way.
    dynamic_cast<IZvApplicationContextInternals*>(root.get())
        ->RegisterExtension(IZvZelvoEnvACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TFakeEnvACe>(developer)));
    EXPECT_EQ(ZvIsDeveloper(root), developer);
    dynamic_cast<IZvDisposable*>(root.get())->Dispose();
  }
}

}  // namespace
