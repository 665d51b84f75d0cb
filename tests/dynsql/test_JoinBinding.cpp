// The parent side of a join fragment, and its reading once per alias.
#include "DynSqlSupport.h"
#include "LogSupport.h"
#include "uDynamicSQLDescriptorAliasSQLJoin.h"

namespace {

// Gives join fragments to FindParentBinding and checks the alias and field it reports from the
// side of the comparison that does not belong to the joined table. The first two tests call the
// join object directly, one for its results and one for its log lines. The last goes through
// SQLJoinBinding of an alias description and counts log lines to tell a fresh parse from a kept
// answer.
TEST(DynSqlJoinBinding, FragmentsAsATable) {
  struct {
    const char16_t* Fragment;
    const char16_t* Alias;
    const char16_t* Field;
    bool Read;
  } cases[] = {
      {u"LEFT JOIN Detail D ON D.Master_ID = A.ID", u"A", u"ID", true},
      {u"LEFT JOIN Detail D ON A.ID = D.Master_ID", u"A", u"ID", true},
      {u"JOIN Detail D ON D.Kind = 'X' AND D.Master_ID = A.ID", u"A", u"ID", true},
      {u"JOIN Detail d ON D.Master_ID = A.ID", u"A", u"ID", true},
      // A comparison that binds keeps its binding past one more comparison.
      {u"JOIN Detail D ON D.Master_ID = A.ID AND D.Kind = 1", u"A", u"ID", true},
      {u"JOIN Detail D ON D.P_ID = :ID AND D.Master_ID = A.ID", u"A", u"ID", true},
      {u"JOIN Detail D ON X.Master_ID = A.ID", u"", u"", true},
      {u"JOIN Detail D", u"", u"", true},
      {u"", u"", u"", true},
      {u"JOIN Detail D ON D.Master_ID = A.ID + B.X", u"", u"", true},
      {u"JOIN ? ON", u"", u"", false},
  };
  IRef<IZvSQLJoin> join = MakeObj<TZvSQLJoin>();
  for (const auto& c : cases) {
    // The result starts with stale text, so the rows that expect empty strings prove that the call
    // clears both members, also when it returns false as for JOIN ? ON.
    TZvSQLJoinBindingResult r{u"old", u"old"};
    EXPECT_EQ(join->FindParentBinding(c.Fragment, r), c.Read) << S8(c.Fragment);
    EXPECT_EQ(r.Alias, c.Alias) << S8(c.Fragment);
    EXPECT_EQ(r.FieldName, c.Field) << S8(c.Fragment);
  }
}

TEST(DynSqlJoinBinding, WritesTheFragmentAndItsFailureToTheLog) {
  TLogToMemory log(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
  IRef<IZvSQLJoin> join = MakeObj<TZvSQLJoin>();
  TZvSQLJoinBindingResult r;
  EXPECT_TRUE(join->FindParentBinding(u"JOIN D ON D.M_ID = A.ID", r));
  EXPECT_FALSE(join->FindParentBinding(u"JOIN ? ON", r));
  // Taken after both calls, so the one text holds the lines of the fragment that was read and of
  // the one that failed.
  const std::string text = log.Text();
  EXPECT_NE(text.find("Parse SQL JOIN Fragment: \"JOIN D ON D.M_ID = A.ID\""), std::string::npos) << text;
  EXPECT_NE(text.find("Parse SQL JOIN Fragment: \"JOIN ? ON\""), std::string::npos) << text;
  EXPECT_NE(text.find("Parse SQL JOIN Error."), std::string::npos) << text;
}

TEST(DynSqlJoinBinding, AnAliasReadsItsFragmentOnce) {
  TLogToMemory log(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
  TZvDynamicSQLAliasDesc alias;
  alias.JoinSQL = u"LEFT JOIN Detail D ON D.Master_ID = A.ID";
  EXPECT_EQ(alias.SQLJoinBinding().Alias, u"A");
  // The new text names B.Code, yet the next read still answers ID: a binding once read is kept and
  // does not follow later changes of JoinSQL.
  alias.JoinSQL = u"LEFT JOIN Detail D ON D.Master_ID = B.Code";
  EXPECT_EQ(alias.SQLJoinBinding().FieldName, u"ID");
  const std::string once = log.Text();
  size_t n = 0;
  // Each search starts one character past the last hit, so n counts every parse logged; a second
  // parse of the changed text would make it 2.
  for (size_t at = once.find("Parse SQL JOIN Fragment"); at != std::string::npos;
       at = once.find("Parse SQL JOIN Fragment", at + 1))
    ++n;
  EXPECT_EQ(n, 1u) << once;

  // A fragment that cannot be read is tried again on the next read.
  TZvDynamicSQLAliasDesc failing;
  failing.JoinSQL = u"JOIN ? ON";
  EXPECT_EQ(failing.SQLJoinBinding().Alias, u"");
  failing.JoinSQL = u"JOIN D ON D.M_ID = M.ID";
  // M occurs only in the second text, so the empty answer of the failed read was not kept.
  EXPECT_EQ(failing.SQLJoinBinding().Alias, u"M");
  // A blank fragment is not read at all.
  TZvDynamicSQLAliasDesc blank;
  blank.JoinSQL = u"  ";
  EXPECT_EQ(blank.SQLJoinBinding().Alias, u"");
}

}  // namespace
