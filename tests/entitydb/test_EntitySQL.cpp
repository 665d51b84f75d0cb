// Loading, inserting, updating, deleting and counting entity rows: the
// templates with their extra fields, the keys of the prepared commands,
// the conflict error and the profiler scopes.
#include "EntityDbSupport.h"

namespace {
class EntitySQL : public EntityDbTest {};
}  // namespace

TEST_F(EntitySQL, PlaceholdersWithAndWithoutExtraFields) {
  ExecuteInsertSQL(ctx, cls, FirmParams(u"0000000001", u"A", 1));
  ASSERT_NE(ExecuteLoadSQL(ctx, cls, u"0000000001"), nullptr);
  ExecuteUpdateSQL(ctx, cls, FirmParams(u"0000000001", u"B", 1));
  EXPECT_EQ(sql().BuiltSQL, (std::vector<UnicodeString>{
                                u"insert into FIRM(ID, NAME, VER) values(:ID, :NAME, :VER)",
                                u"select ID, NAME, VER, PARENT from FIRM where ID = :ID",
                                u"update FIRM set NAME=:NAME, VER=VER+1 where ID=:ID and VER=:VER",
                            }));
  for (bool flag : sql().BuilderFlags) EXPECT_FALSE(flag);

  TGUID other = ZRLGuid::CreateNew();
  DefineFirm(other);
  sql().SetExtraFields(other, {u"X1", u"X2"});
  sql().BuiltSQL.clear();
  auto params = FirmParams(u"0000000002", u"C", 1);
  params->Get()->NewStrData(u"X1", u"x");
  params->Get()->NewIntData(u"X2", 5);
  ExecuteInsertSQL(ctx, other, params);
  auto row = ExecuteLoadSQL(ctx, other, u"0000000002");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get()->GetIntData(row->Get()->Structure().FindField(u"X2")), 5);
  ExecuteUpdateSQL(ctx, other, params);
  EXPECT_EQ(sql().BuiltSQL, (std::vector<UnicodeString>{
                                u"insert into FIRM(ID, NAME, VER,X1,X2) values(:ID, :NAME, :VER,:X1,:X2)",
                                u"select ID, NAME, VER, PARENT,X1,X2 from FIRM where ID = :ID",
                                u"update FIRM set NAME=:NAME, VER=VER+1,X1=:X1,X2=:X2 where ID=:ID and VER=:VER",
                            }));
}

TEST_F(EntitySQL, ExtraFieldThatIsNoSQLNameBuildsNothing) {
  sql().SetExtraFields(cls, {u"X1", u"X;DROP"});
  std::string message = RaisedMessage([&] { ExecuteInsertSQL(ctx, cls, FirmParams(u"0000000001", u"A", 1)); });
  EXPECT_NE(message.find("X;DROP"), std::string::npos) << message;
  EXPECT_NE(message.find(S8(Packed())), std::string::npos) << message;
  EXPECT_TRUE(sql().Keys.empty());
  EXPECT_TRUE(sql().BuiltSQL.empty());
  EXPECT_EQ(Count(), 0);
}

TEST_F(EntitySQL, LoadsShareTheirKeyAndCloseTheirCommand) {
  AddFirm(u"0000000001", u"Alfa");
  auto row = ExecuteLoadSQL(ctx, cls, u"0000000001");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get()->GetStrData(row->Get()->Structure().FindField(u"name")), u"Alfa");
  EXPECT_EQ(ExecuteLoadSQL(ctx, cls, u"0000000009"), nullptr);
  EXPECT_EQ(sql().Keys, (std::vector<UnicodeString>{u"Load" + Packed(), u"Load" + Packed()}));
  EXPECT_EQ(sql().OpenCommands(), 0);
  EXPECT_EQ(sql().Made.size(), 1u);  // prepared once
}

TEST_F(EntitySQL, ChangedByAnotherUser) {
  AddFirm(u"0000000001", u"Alfa");
  // The version no longer matches: no row changes.
  ZvError update = RaisedZvError([&] { ExecuteUpdateSQL(ctx, cls, FirmParams(u"0000000001", u"B", 7)); });
  EXPECT_EQ(update.ErrorCode(), 18);
  EXPECT_EQ(S8(update.Message()), "Záznam byl změněn jiným uživatelem");
  EXPECT_EQ(update.Severity(), esInformational);
  EXPECT_EQ(RaisedZvError([&] { ExecuteDeleteSQL(ctx, cls, u"0000000001", 7); }).ErrorCode(), 18);
  ExecuteDeleteSQL(ctx, cls, u"0000000001", 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(sql().OpenCommands(), 0);
}

// Templates kept as laid-out text start with a line break or an indent; a
// version that no longer matches is still another user's change, never a save.
TEST_F(EntitySQL, ChangedByAnotherUserWithTemplatesLaidOutOnLines) {
  auto& d = sql().DefineClass(cls);
  d.CmdUpdate = u"\r\n  update FIRM set NAME=:NAME, VER=VER+1\r\n  where ID=:ID and VER=:VER";
  d.CmdDelete = u"\tdelete from FIRM where ID=:ID and VER=:VER";
  AddFirm(u"0000000001", u"Alfa");
  EXPECT_EQ(RaisedZvError([&] { ExecuteUpdateSQL(ctx, cls, FirmParams(u"0000000001", u"B", 7)); }).ErrorCode(), 18);
  EXPECT_EQ(RaisedZvError([&] { ExecuteDeleteSQL(ctx, cls, u"0000000001", 7); }).ErrorCode(), 18);
  EXPECT_EQ(Count(u"NAME = 'Alfa' and VER = 1"), 1);
  ExecuteUpdateSQL(ctx, cls, FirmParams(u"0000000001", u"B", 1));
  EXPECT_EQ(Count(u"NAME = 'B' and VER = 2"), 1);
}

TEST_F(EntitySQL, OnlyTemplateStatementsReportTheConflict) {
  struct Case {
    const char16_t* Text;
    bool Raises;
  } cases[] = {{u"update FIRM set X=1", true}, {u"UPDATE FIRM", true}, {u"Update", true},
               {u"exec SaveFirm :ID", false}, {u" update", true}, {u"\r\n\tUPDATE FIRM", true},
               {u" exec SaveFirm :ID", false}};
  for (const auto& c : cases) {
    auto cmd = Script(u"Update", c.Text);
    cmd->SaveResult = false;
    int code = RaisedZvError([&] { ExecuteUpdateSQL(ctx, cls, FirmParams(u"1", u"A", 1)); }).ErrorCode();
    EXPECT_EQ(code, c.Raises ? 18 : -1) << S8(c.Text);
    EXPECT_EQ(cmd->Closes, 1);
    sql().Keys.clear();
    sql().MakeCommand = nullptr;
    session->SQL = MakeObj<TTestSQLSession>();
    sql().DefineClass(cls).CmdUpdate = u"x";
  }
  auto del = Script(u"Delete", u"exec DeleteFirm");
  del->DeleteResult = false;
  ExecuteDeleteSQL(ctx, cls, u"1", 1);  // no conflict for a procedure
}

TEST_F(EntitySQL, CountOfAnEmptyAndOfAFilledTable) {
  EXPECT_EQ(ExecuteCountSQL(ctx, cls), 0);
  AddFirm(u"0000000001", u"A");
  AddFirm(u"0000000002", u"B");
  EXPECT_EQ(ExecuteCountSQL(ctx, cls), 2);
  EXPECT_EQ(sql().Keys.back(), u"Count" + Packed());
}

TEST_F(EntitySQL, FailingLoadClosesCommandAndScope) {
  auto profiler = MakeObj<TTestProfiler>();
  session->Profiler = profiler;
  auto cmd = Script(u"Load");
  cmd->LoadFailure = u"disk gone";
  EXPECT_EQ(RaisedMessage([&] { ExecuteLoadSQL(ctx, cls, u"0000000001"); }), "disk gone");
  EXPECT_EQ(cmd->Closes, 1);
  EXPECT_EQ(profiler->Calls, (std::vector<UnicodeString>{u"Enter " + Packed() + u" Load", u"Exit " + Packed() + u" Load"}));

  // The steps of the other routines; a disabled profiler records nothing.
  sql().MakeCommand = nullptr;
  profiler->Calls.clear();
  ExecuteInsertSQL(ctx, cls, FirmParams(u"0000000001", u"A", 1));
  ExecuteUpdateSQL(ctx, cls, FirmParams(u"0000000001", u"A", 1));
  ExecuteCountSQL(ctx, cls);
  ExecuteDeleteSQL(ctx, cls, u"0000000001", 2);
  std::vector<UnicodeString> enters;
  for (const auto& c : profiler->Calls)
    if (c.starts_with(u"Enter")) enters.push_back(c.substr(6 + Packed().size() + 1));
  EXPECT_EQ(enters, (std::vector<UnicodeString>{u"Insert", u"Save", u"ObjectCount", u"Delete"}));
  profiler->Enabled = false;
  profiler->Calls.clear();
  ExecuteCountSQL(ctx, cls);
  EXPECT_TRUE(profiler->Calls.empty());
}

TEST_F(EntitySQL, UnknownClassPassesTheSessionFailure) {
  EXPECT_NE(RaisedMessage([&] { ExecuteCountSQL(ctx, ZRLGuid::CreateNew()); }).find("Unknown persistence class"),
            std::string::npos);
}
