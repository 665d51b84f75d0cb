// The stored version of an object through the system class's action 13.
#include <gtest/gtest.h>

#include "ObjectSpaceFixture.h"
#include "uDynamicSql.h"

namespace {

using ObjectVersionTest = ObjectSpaceFixture;

// A version lookup runs action 13 of the system class through the space and must bypass the query
// cache, since a remembered version would hide a newer one. The first test changes the row between
// two lookups with caching on, and the second looks at the table name put into the statement for a
// class without a known table.
TEST_F(ObjectVersionTest, ObjectVersionIsAlwaysReadFromTheBackend) {
  ZvSetQueryCachingForTesting(1);
  IRef<TZvObjectSpace> os = OpenSpace();
  TTestSQLSession& sql = SQL(os);
  sql.Exec(u"create table FIRM(ID VARCHAR(10), VER INTEGER); insert into FIRM values('0000000001', 7);");
  sql.DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(13, u"select VER from {TableName} where ID = :ID");
  int32_t ver = -5;
  EXPECT_FALSE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000009", ver));
  // A lookup that finds no row leaves the caller's variable untouched.
  EXPECT_EQ(ver, -5);
  os->UseCache(Types({oscPersistActionExecute}), [&] {
    EXPECT_TRUE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000001", ver));
    EXPECT_EQ(ver, 7);
    sql.Exec(u"update FIRM set VER = 8;");
    EXPECT_TRUE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000001", ver));
    EXPECT_EQ(ver, 8);
    // The lookups read past the cache and also leave nothing in it.
    EXPECT_EQ(os->GetQueryCache()->GetCount(), 0);
  });
}

TEST_F(ObjectVersionTest, UnknownClassRunsWithAnEmptyTableName) {
  IRef<TZvObjectSpace> os = OpenSpace();
  // The statement returns 100 plus the length of the table name, so 100 means the name was empty.
  SQL(os).DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(13, u"select 100 + length(trim('{TableName}')) as V");
  // The table name comes from the repository of the process's context.
  IRef<TTestObjectFactory> storages = MakeObj<TTestObjectFactory>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(storages));
  int32_t ver = 0;
  const bool found = CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), kFirmClass, u"0000000001", ver);
  // The context belongs to the process, so the factory is removed before the checks.
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  EXPECT_TRUE(found);
  EXPECT_EQ(ver, 100);
}

}  // namespace
