// The normal form of user texts, data-source references, the error
// collector and the readings of the outcome records.
#include "ExprSupport.h"
#include "uRepFunc.h"

// Comments in braces do not nest: in a{x{y}z} the first closing brace ends the comment and "z}"
// stays. An unclosed comment runs to the end of the text, a lone closing brace is kept, and inside
// quotes, even unclosed ones, braces are plain text.
TEST(ExprText, Comments) {
  struct TCase {
    const char16_t* Text;
    const char16_t* Expected;
  };
  for (const TCase& c : std::initializer_list<TCase>{
           {u"a{x}+'{y}'", u"a+'{y}'"},
           {u"a{x{y}z}", u"az}"},
           {u"a{x", u"a"},
           {u"a}b", u"a}b"},
           {u"'a{b", u"'a{b"},
       }) {
    UnicodeString t = c.Text;
    // Works in place, hence the copy of the table's text.
    ZvClearZelvoCommentsFromString(t);
    EXPECT_EQ(S8(t), S8(c.Expected)) << S8(c.Text);
  }
}

TEST(ExprText, ExpressionToken) {
  struct TCase {
    const char16_t* Text;
    const char16_t* Statement;
    const char16_t* Rest;
  };
  // The normal form writes the word operators in small letters with a blank on each side, which is
  // why NOT a gets a leading blank. Blanks round signs go, line ends and tabs count as blanks, and
  // strings stay untouched. "band" holds "and" but is one word. The rest after the semicolon is
  // returned as typed, with its blank.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"a  AND  b ; c", u"a and b", u" c"},
           {u"(x)Or(y)", u"(x) or (y)", u""},
           {u"band", u"band", u""},
           {u"'a and b'", u"'a and b'", u""},
           {u"a=1\r\nor b=2", u"a=1 or b=2", u""},
           {u"a=1\nor\tb=2", u"a=1 or b=2", u""},
           {u"NOT a", u" not a", u""},
           {u"'x;y';z", u"'x;y'", u"z"},
           {u"'it''s' + 1", u"'it''s'+1", u""},
           {u"a;", u"a", u""},
           {u"", u"", u""},
           {u"'open and", u"'open and", u""},
       }) {
    UnicodeString t = c.Text;
    // The call shortens t, so the rest can be checked only after it.
    EXPECT_EQ(S8(ZvExpressionToken(t, u';')), S8(c.Statement)) << S8(c.Text);
    EXPECT_EQ(S8(t), S8(c.Rest)) << S8(c.Text);
  }
}

TEST(ExprText, SingleExpressionAndPoints) {
  UnicodeString out;
  // The answer is false when something follows the semicolon, yet the first statement is still
  // handed out. A closing semicolon alone does no harm.
  EXPECT_FALSE(ZvCheckSingleExpression(u"1;2", out));
  EXPECT_EQ(S8(out), "1");
  EXPECT_TRUE(ZvCheckSingleExpression(u"1;", out));
  EXPECT_TRUE(ZvCheckSingleExpression(u"a\n+ {c} b", out));
  EXPECT_EQ(S8(out), "a+b");
  // Unlike the normal form, this keeps inner blanks: after b there remain the blank before the
  // comment, the one from the line end and the one before c, three in all.
  EXPECT_EQ(S8(ZvArrangeExpression(u" a\nb {x}\n c ")), "a b   c");
  // Positions count from 1, so the second point of A.B.C is at 4; 0 means there is none.
  EXPECT_EQ(ZvSecondPoint(u"A.B.C"), 4);
  EXPECT_EQ(ZvSecondPoint(u"A.B"), 0);
  EXPECT_EQ(ZvSecondPoint(u""), 0);
}

TEST(ExprText, DataSources) {
  TStringList names;
  names.Add(u"Orders");
  TStringList refs;
  // With the last argument true each reference carries its place in the text, counted from 1:
  // orders.amount takes 1 to 13, "*2+" 14 to 16, so ORDERS.VAT starts at 17.
  ZvCheckForLegalDataSource(names, u"orders.amount*2+ORDERS.VAT", refs, true);
  ASSERT_EQ(refs.Count(), 2);
  EXPECT_EQ(S8(refs.Get(0)), "ORDERS.AMOUNT=1");
  EXPECT_EQ(S8(refs.Get(1)), "ORDERS.VAT=17");
  refs.Clear();
  // A name inside a longer word is no reference; the ones after it still are.
  ZvCheckForLegalDataSource(names, u"xorders.a+orders.b+suborders.c*orders.d", refs, true);
  ASSERT_EQ(refs.Count(), 2);
  EXPECT_EQ(S8(refs.Get(0)), "ORDERS.B=11");
  EXPECT_EQ(S8(refs.Get(1)), "ORDERS.D=32");
  refs.Clear();
  // With false the names come alone. References in comments are left out, and a name with two
  // points is kept whole.
  ZvCheckForLegalDataSource(names, u"{orders.x} orders.firm.name", refs, false);
  ASSERT_EQ(refs.Count(), 1);
  EXPECT_EQ(S8(refs.Get(0)), "ORDERS.FIRM.NAME");
  refs.Clear();
  // The script form goes on past the semicolon, where an expression would end.
  ZvCheckForLegalDataSourceInScript(names, u"a := Orders.A;\nb := orders.B", refs);
  ASSERT_EQ(refs.Count(), 2);
  EXPECT_EQ(S8(refs.Get(1)), "ORDERS.B");
}

// Equal messages share one entry that counts them; a difference in case makes a new entry.
TEST(ExprText, ErrorLog) {
  TZvReportErrorLogList log;
  log.CreateNewLog(u"chyba");
  log.CreateNewLog(u"chyba");
  log.CreateNewLog(u"Chyba");
  ASSERT_EQ(log.Count(), 2);
  EXPECT_EQ(log.Item(0)->Count(), 2);
  EXPECT_EQ(log.Item(1)->Count(), 1);
  TZvReportErrorLogList copy;
  copy.Assign(log);
  TStringList board;
  copy.ToStrings(board);
  // Two entries give three lines, because a dividing line stands between them.
  ASSERT_EQ(board.Count(), 3);
  EXPECT_EQ(S8(board.Get(0)), "2x chyba");
  EXPECT_EQ(S8(board.Get(1)), "------");
  EXPECT_EQ(S8(board.Get(2)), "1x Chyba");
}

// Reads the same records through their various outputs, for protected data, plain values and other
// faults.
TEST(ExprRecords, Readings) {
  TSeparatorScope dot(u'.');
  TZvEvalDisplayResult masked;
  masked.ExceptionType = ZvEvETDataProtection;
  masked.ExceptionError = u"chráněno";
  masked.DataExt = 5;
  UnicodeString s;
  // The variables start with values other than those expected, so a reading that left them alone
  // would be noticed.
  double d = 1;
  int32_t color = 0;
  TZvEvaluationConditionResult status = ZvECRFalse;
  // The readings return the record and can be chained. For protected data they give substitutes:
  // the mask, 0 in place of the stored 5, white as the colour and a status of its own.
  masked.ResultString(s).ResultExtend(d).ResultBackColor(color).EvaluateResult(status);
  EXPECT_EQ(S8(s), "*****");
  EXPECT_EQ(d, 0);
  EXPECT_EQ(color, 0xFFFFFF);
  EXPECT_EQ(status, ZvECRDataProtection);
  // This variant empties the text for protected data, whereas ErrorMessage below gives the
  // message.
  masked.ErrorMessagePassDataProtection(s);
  EXPECT_TRUE(s.empty());
  masked.ErrorMessage(s);
  EXPECT_EQ(S8(s), "chráněno");
  TZvEvalDisplayResult copy;
  EXPECT_EQ(S8(masked.Result(copy).Data), "*****");
  EXPECT_EQ(S8(masked.ResultDateTime(copy, u"dd.mm.yyyy").Data), "*****");
  EXPECT_EQ(copy.DataExt, 0);
  EXPECT_NO_THROW(masked.RaiseErrorExceptDataProtection());
  EXPECT_THROW(masked.RaiseError(), ZvError);

  TZvEvalDisplayResult value;
  value.DataExt = 0.256;
  // 0.256 is 25.6 percent, shown rounded to whole percents.
  EXPECT_EQ(S8(value.ResultPercent(copy).Data), "26%");
  value.DataExt = 45356;  // 5.3.2024
  EXPECT_EQ(S8(value.ResultDateTime(copy, u"dd.mm.yyyy").Data), "05.03.2024");
  value.DataExt = -7.9;
  value.ResultBackColor(color);
  // The fraction is cut off towards zero: -7.9 gives -7, not -8.
  EXPECT_EQ(color, -7);
  value.EvaluateResult(status);
  EXPECT_EQ(status, ZvECRTrue);
  EXPECT_FALSE(value.IsError());

  TZvEvalDisplayResult failed;
  failed.ExceptionType = ZvEvETException;
  failed.ExceptionError = u"špatně";
  failed.ResultString(s);
  // A fault other than data protection shows its message in place of the value, and
  // RaiseErrorExceptDataProtection does throw for it.
  EXPECT_EQ(S8(s), "špatně");
  EXPECT_THROW(failed.RaiseErrorExceptDataProtection(), ZvError);

  TZvEvalConditionResult cond;
  cond.Data = true;
  cond.Result(status);
  EXPECT_EQ(status, ZvECRTrue);
  cond.ExceptionType = ZvEvETException;
  // Data is still true here; the fault outranks it.
  cond.Result(status);
  EXPECT_EQ(status, ZvECRError);

  TZvEvalAmountResult amount;
  amount.Data = 3;
  amount.Result(d);
  EXPECT_EQ(d, 3);
  amount.ExceptionType = ZvEvETDataProtection;
  amount.Result(d);
  // The stored 3 must not come out of a protected amount.
  EXPECT_EQ(d, 0);
  EXPECT_EQ(amount.Status(), ZvECRDataProtection);
  TZvEvalQRAExecutiveResult exec;
  EXPECT_EQ(exec.Status(), ZvECRTrue);
}

TEST(ExprLibrary, OwnLibraryKnowsTheControlFunctions) {
  IRef<IZvReportFunctionLibrary> lib = Supports<IZvReportFunctionLibrary>(ZvNewReportFunctionLibraryACe());
  ASSERT_TRUE(lib);
  for (const char16_t* name : {u"IF", u"IFCASE", u"ZVDATAPROTECTIONCATCH"}) {
    // The library hands over a new element, which the caller owns.
    std::unique_ptr<TQREvElement> e(lib->CreateFunctionElement(name));
    EXPECT_NE(dynamic_cast<TQREvControlFunction*>(e.get()), nullptr) << S8(name);
  }
  std::unique_ptr<TQREvElement> sum(lib->CreateFunctionElement(u"SUM"));
  // A name this library does not know still gives an element and not null; the error comes out
  // when its value is read.
  EXPECT_EQ(S8(sum->Value(nullptr).strResult), "Neznámá funkce: SUM");
}
