/*
 * Checks how SQL text is adapted to Firebird, Oracle and MSSQL, and how streams convert to
 * variants and back. Most of the SQL functions follow a process-wide database type, so a test
 * calls On before them, and collations depend on the localization too. Expected values are indexed
 * by the database type itself, which fixes their order as Firebird, Oracle, MSSQL.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Backend.Marshal.h"
#include "FileSupport.h"
#include "iAppContext.h"
#include "iZelvoCfg.h"
#include "uDBFunc.h"
#include "uZelvoClientACe.h"

namespace {

// Runs a body on each platform in turn; the process platform and
// localization are restored afterwards.
struct Dialects : ::testing::Test {
  // Read while the fixture is built, before a test body can switch the platform.
  TZvDatabaseType saved = ZvActualDatabaseType();
  ~Dialects() override {
    ZvSetActualDatabaseTypeForTesting(saved);
    CFxLocalization::SetKind(CFxLocalization::lkCzech);
  }
  static void On(TZvDatabaseType p) { ZvSetActualDatabaseTypeForTesting(p); }
};

const TZvDatabaseType kAll[] = {dbFirebird, dbOracle, dbMSSQL};

TEST_F(Dialects, LiteralsAndPrefixes) {
  On(dbMSSQL);
  // An empty text becomes a literal with one blank.
  EXPECT_EQ(ZvDBConstText(u"", true), u"N' '");
  // The underscore in the text is escaped with a tilde, while the trailing percent sign is added
  // unescaped and stays a wildcard.
  EXPECT_EQ(ZvDBGetLikeSQL(u"a_b", u"%"), u"N'a~_b%'");
  On(dbFirebird);
  EXPECT_EQ(ZvDBConstText(u"O'Neil", false), u"'O''Neil'");
  EXPECT_EQ(ZvDBConstText(u"x", true), u"'x'");
  EXPECT_EQ(ZvDBGetLikeSQL(u"a_b", u"%"), u"'a~_b%'");
  // The tilde escapes itself as well, so the three special characters turn into six.
  EXPECT_EQ(ZvDBQuoteLikeChars(u"50%_~"), u"50~%~_~~");

  const char16_t* national[] = {u"", u"N", u"N"};
  for (TZvDatabaseType p : kAll) {
    On(p);
    EXPECT_EQ(ZvDBTypeLiteralPrefix(10), u"");
    EXPECT_EQ(ZvDBTypeLiteralPrefix(11), national[p]);
    EXPECT_EQ(ZvDBTypeLiteralPrefix(13), national[p]);
    EXPECT_EQ(ZvDBStringLiteralPrefix(true), national[p]);
    EXPECT_EQ(ZvDBStringLiteralPrefix(false), u"");
    EXPECT_THROW(ZvDBTypeLiteralPrefix(14), EAssertionFailed);
  }
}

TEST_F(Dialects, ScriptLinesByPlatform) {
  struct Case {
    const char16_t* script;
    const char16_t* expected[3];
  } cases[] = {
      {u"#IB\r\na\r\n#ORAMS\r\nb", {u"a", u"b", u"b"}},
      {u"x\n  #ORA  \ny\n#ALL\nz\n", {u"x\r\nz", u"x\r\ny\r\nz", u"x\r\nz"}},
      // Blank lines stay, empty ones go.
      {u"a\r\n\r\n  \r\nb", {u"a\r\n  \r\nb", u"a\r\n  \r\nb", u"a\r\n  \r\nb"}},
      {u"/*end if*/", {u"", u"end if;", u""}},
      {u"a/*:*/b", {u"ab", u"a:b", u"ab"}},
      {u"#NVARCHAR(10) #nchar(2)", {u"VARCHAR(10) CHAR(2)", u"NVARCHAR2(10) NCHAR(2)", u"NVARCHAR(10) NCHAR(2)"}},
  };
  for (const auto& c : cases)
    for (TZvDatabaseType p : kAll) {
      On(p);
      EXPECT_EQ(ZvCorrectDevelopSQL(c.script, false), c.expected[p]) << U8(c.script) << " on " << int(p);
    }
}

TEST_F(Dialects, OracleTriggerRewrite) {
  On(dbOracle);
  // A procedure call becomes a block with exactly one semicolon after it, whether or not the line
  // already ended with one.
  struct Case {
    const char16_t* line;
    const char16_t* expected;
  } cases[] = {
      {u"x = old.Y + new.Z", u"x = :old.Y + :new.Z"},
      {u"x = :new.A + new.B + old.C", u"x = :new.A + new.B + :old.C"},
      {u"threshold.x = gnew.y + new.z", u"threshold.x = gnew.y + new.z"},
      {u"if (threshold.x > old.y) then", u"if (threshold.x > :old.y) then"},
      {u"when exception E do", u"when E do"},
      {u"execute procedure P(1)", u"begin\r\n  P(1);\r\nend;"},
      {u"execute procedure P(2);  ", u"begin\r\n  P(2);\r\nend;"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZvCorrectDevelopSQL(c.line, false), c.expected) << U8(c.line);
  // With true the block is enclosed in terminator changes, so the semicolons inside it do not end
  // the statement. The terminator is two backslashes, written as four in the literal.
  EXPECT_EQ(ZvCorrectDevelopSQL(u"execute procedure P(1)", true),
            u"#SET TERM \\\\\r\n\r\nbegin\r\n  P(1);\r\nend;\r\n\\\\\r\n\r\n#SET TERM ;");
  // Other platforms leave the references alone.
  On(dbFirebird);
  EXPECT_EQ(ZvCorrectDevelopSQL(u"x = old.Y + new.Z", false), u"x = old.Y + new.Z");
}

TEST_F(Dialects, Collations) {
  // #COLLATION is also the beginning of #COLLATION_CS, so the longer macro must be recognized
  // first. Lower case is accepted.
  const UnicodeString sql = u"#COLLATION_CS x #collation";
  CFxLocalization::SetKind(CFxLocalization::lkSlovak);
  On(dbMSSQL);
  EXPECT_EQ(ZvCorrectCollation(sql), u"COLLATE Slovak_CS_AS x COLLATE Slovak_CI_AS");
  // A platform suffix leaves the clause empty elsewhere: _IB_MS gives nothing on Oracle, _MS_ORA
  // nothing on Firebird.
  struct Case {
    const char16_t* sql;
    const char16_t* expected[3];
  } cases[] = {
      {u"#COLLATION_ANSI_MS_ORA", {u"", u"COLLATE USING_NLS_COMP", u"COLLATE Czech_CS_AS"}},
      {u"#COLLATION_MS_ORA", {u"", u"COLLATE XCZECH_CI", u"COLLATE Czech_CI_AS"}},
      {u"#COLLATION_IB_MS", {u"COLLATE UNICODE_LOCALE_CI", u"", u"COLLATE Czech_CI_AS"}},
      {u"#COLLATION_CS", {u"COLLATE UNICODE_LOCALE_CS", u"COLLATE XCZECH", u"COLLATE Czech_CS_AS"}},
  };
  for (const auto& c : cases)
    for (TZvDatabaseType p : kAll)
      EXPECT_EQ(ZvCorrectCollation(c.sql, p, CFxLocalization::lkCzech), c.expected[p]) << U8(c.sql) << int(p);
  On(dbOracle);
  EXPECT_EQ(ZvDBCollateClause(dcAnsi), u"");
  On(dbFirebird);
  EXPECT_EQ(ZvDBCollateClause(dcAnsi, dbFirebird, CFxLocalization::lkSwitzer), u"COLLATE PXW_INTL850");
  EXPECT_THROW(ZvDBCollateClause(3), EAssertionFailed);
}

TEST_F(Dialects, CzechCollateSettingOverridesTheLocalization) {
  TTempFolder dir("olvar-dialects");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // configuration is used.
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\nUseCzechCollate=1\n";
  CFxZelvoCfg::SetFolder(U16(dir.Path()));
  DisposeAppContext();
  CreateAppContext();
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvZelvoClientACe::IID, MakeObj<TZvZelvoClientACE>());
  // Declared after dir and so destroyed before it, which resets the configuration folder while the
  // temporary one still exists.
  struct Restore {
    ~Restore() {
      CFxZelvoCfg::SetFolder(u"");
      DisposeAppContext();
      CreateAppContext();
    }
  } restore;
  // With Slovak set, a Czech collation can only come from the setting.
  CFxLocalization::SetKind(CFxLocalization::lkSlovak);
  On(dbMSSQL);
  EXPECT_EQ(ZvCorrectCollation(u"#COLLATION_CS x #COLLATION"), u"COLLATE Czech_CS_AS x COLLATE Czech_CI_AS");
  EXPECT_EQ(CFxDatabaseLocalization::FB_Unicode_Collation_Locale(CFxLocalization::lkSwitzer), u"cs_CZ");
}

TEST(Marshal, StreamsAndVariants) {
  TMemoryStream in;
  const uint8_t data[] = {1, 2, 3, 4};
  in.WriteBuffer(data, 4);
  // Conversion starts at the current position, so three of the four bytes remain and the bounds
  // are 0 to 2.
  in.SetPosition(1);
  Variant v = Utils::StreamToVariant(in);
  ASSERT_TRUE(v.IsArray());
  EXPECT_EQ(v.ArrayLowBound(), 0);
  EXPECT_EQ(v.ArrayHighBound(), 2);
  // The first call consumed the stream; at its end the result is an empty array, not an unassigned
  // variant.
  Variant atEnd = Utils::StreamToVariant(in);
  EXPECT_TRUE(atEnd.IsArray());
  EXPECT_EQ(atEnd.ArrayHighBound(), -1);

  TMemoryStream out;
  Utils::VariantToStream(v, out);
  // A variant that is no array writes nothing, and neither does the empty one, so the size stays
  // 3.
  Utils::VariantToStream(Variant(5), out);
  Utils::VariantToStream(atEnd, out);
  EXPECT_EQ(out.Size(), 3);
  // Elements of a variant array are written as one byte each, which raises the size from 3 to 5.
  Variant mixed = VarArrayOf({Variant(7), Variant(8)});
  Utils::VariantToStream(mixed, out);
  EXPECT_EQ(out.Size(), 5);
}

}  // namespace
