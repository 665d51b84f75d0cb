// The evaluator: operators and kinds, the grammar, conversions, the
// protected evaluations and aggregation.
#include <thread>

#include "ExprSupport.h"
#include "Variants.h"

namespace {

// One row of a table: the expression and the text Show gives for its result. That text starts with
// the kind, so "double 2" and "int 2" are different outcomes; a fault reads "error " followed by
// its message.
struct TCase {
  const char16_t* Text;
  const char* Expected;
};

// Runs a table against one evaluator. With user set, each text first goes through
// ZvExpressionToken, as a typed text would; without it the compiler gets the text as written. A
// failed row names its expression and the loop goes on.
void ExpectCases(ExprTest& t, TQREvaluator& ev, std::initializer_list<TCase> cases, bool user) {
  for (const TCase& c : cases) {
    // ZvExpressionToken cuts the statement it returns out of its argument, so it needs a variable
    // it may change and cannot take the literal.
    UnicodeString text = c.Text;
    TQREvResult v = user ? ev.Calculate(ZvExpressionToken(text, u';')) : ev.Calculate(c.Text);
    EXPECT_EQ(Show(v), c.Expected) << S8(c.Text);
  }
}

}  // namespace

// Pins which kind each operator yields and which operands it refuses. Division gives a double even
// when it comes out whole: 6/3 is "double 2".
TEST_F(ExprTest, OperatorsAndKinds) {
  // On integers "or" and "and" work bit by bit: 5 or 3 is 101 | 011 = 111, so 7; 6 and 3 is 110 &
  // 011 = 010, so 2. "not" changes the sign instead of the bits: not 5 is -5, where a complement
  // would give -6. The right side of "or" is evaluated even when the left is true, so the division
  // by zero there still shows. Strings compare with regard to case: 'B' sorts before 'a', but 'b'
  // does not.
  ExpectCases(*this, ev,
              {
                  {u"7/2", "double 3.5"},
                  {u"6/3", "double 2"},
                  {u"1/0", "error Nelze dělit nulou"},
                  {u"1.5/0", "error Nelze dělit nulou"},
                  {u"1+2.5", "double 3.5"},
                  {u"1+'a'", "string 1a"},
                  {u"'b'<'a'", "bool false"},
                  {u"'B'<'a'", "bool true"},
                  {u"(1=1)+1", "string Ano1"},
                  {u"5 or 3", "int 7"},
                  {u"6 and 3", "int 2"},
                  {u"(1=1) or (1/0=1)", "error Nelze dělit nulou"},
                  {u"(1=1)<(2=2)", "error Operátor < není kompatibilní s boolovským výrazem"},
                  {u"(1=1)=(2=2)", "bool true"},
                  {u"(1=1)<>(2=3)", "bool true"},
                  {u"(1=1)+(1=1)", "error Nelze přičíst boolovský výraz"},
                  {u"(1=1)*(1=1)", "error Nelze násobit boolovský výraz"},
                  {u"'a'-'b'", "error Nelze odečíst znakový výraz"},
                  {u"'a'*'b'", "error Nelze násobit znakový výraz"},
                  {u"'a'/'b'", "error Nelze dělit znakový výraz"},
                  {u"'a' and 'b'", "error Operátor AND není kompatibilní se znakovým výrazem"},
                  {u"1.5 or 1", "error Operátor OR není kompatibilní s numerickým výrazem"},
                  {u"not 5", "int -5"},
                  {u"not 'x'", "error x"},
                  {u"not (1=1)", "bool false"},
                  {u"2.5<=2.5", "bool true"},
                  {u"3>=4", "bool false"},
                  {u"1/0+'a'", "error Nelze dělit nulou"},
              },
              false);
}

// Money is compared as it shows: doubles alike in their 15 displayed
// digits are equal; a result out of the range of numbers, whole or not, is
// an error.
TEST_F(ExprTest, DoublesCompareAtTheirDisplayedDigitsAndOverflowIsAnError) {
  // 1.00000000000001 has 15 significant digits and stays apart from 1; 1.000000000000001 has 16
  // and falls together with it. Both are divided by 1e20 to show that digits count, not a fixed
  // distance. Integers must be checked for overflow before the result is used:
  // 4294967296*4294967296 is 2^64, which would wrap to 0 in 64 bits. The lowest integer is reached
  // by calculation, since its digits without the sign do not fit; negating it with "not" does not
  // fit either.
  ExpectCases(*this, ev,
              {
                  {u"0.1+0.2=0.3", "bool true"},
                  {u"3*0.1=0.3", "bool true"},
                  {u"0.1+0.2<>0.3", "bool false"},
                  {u"0.1+0.2>0.3", "bool false"},
                  {u"0.1+0.2<=0.3", "bool true"},
                  {u"0.3>=0.1+0.2", "bool true"},
                  {u"19.99*100=1999", "bool true"},
                  {u"1999.01=1999", "bool false"},
                  {u"0.30000000000001=0.3", "bool false"},
                  {u"0.30000000000001>0.3", "bool true"},
                  {u"1/1e20=1.00000000000001/1e20", "bool false"},
                  {u"1/1e20=1.000000000000001/1e20", "bool true"},
                  {u"123456789012345678=123456789012345679", "bool false"},  // integers stay exact
                  {u"0=0.0", "bool true"},
                  {u"-0.1-0.2=-0.3", "bool true"},
                  {u"1e308*10", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"1e308*10=1e308*10", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"1e308+1e308", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"1e308/0.0000000001", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"9223372036854775807+1", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"9223372036854775807*2", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"-9223372036854775807-2", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"4294967296*4294967296", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"(9223372036854775807+1)=0", "error Výsledek výpočtu je mimo rozsah čísel"},
                  {u"9223372036854775806+1", "int 9223372036854775807"},
                  {u"-9223372036854775807-1", "int -9223372036854775808"},
                  {u"3037000499*3037000499", "int 9223372030926249001"},
                  {u"-4611686018427387904*2", "int -9223372036854775808"},
                  {u"not (-9223372036854775807-1)", "error Výsledek výpočtu je mimo rozsah čísel"},
              },
              false);
  // A currency field of 19.99 times 100 equals the whole amount.
  TRxMemoryData& t = Orders();
  // The change goes through Edit and Post, so the record is complete before the evaluator reads
  // the field from it.
  t.Edit();
  t.FieldByName(u"Price")->SetAsFloat(19.99);
  t.Post();
  ev.SetDataSetsList(OrdersList());
  // The same comparison as 19.99*100=1999 in the table, with the first factor read from a field
  // instead of parsed from the text.
  EXPECT_EQ(Show(ev.Calculate(u"[Orders.Price]*100=1999")), "bool true");
  EXPECT_EQ(Show(ev.Calculate(u"[Orders.Price]*3=59.97")), "bool true");
}

// Currency is exact at its four places whatever its size; doubles beside
// it keep their displayed digits.
TEST_F(ExprTest, CurrencyComparesAtItsFourPlaces) {
  TRxMemoryData& t = Orders();
  t.Edit();
  // This amount needs 16 significant digits, one more than doubles are compared by. Cut to 15,
  // both .3456 and .3457 would read 123456789012.346, so the two can be told apart only by the
  // four places.
  t.FieldByName(u"Price")->SetAsFloat(123456789012.3456);
  t.Post();
  ev.SetDataSetsList(OrdersList());
  // One currency operand is enough for the exact comparison, on either side of the operator, and
  // the result of adding 0.0001 to the field keeps it. The last row has the same two amounts as
  // plain numbers, and there they are equal.
  ExpectCases(*this, ev,
              {
                  {u"[Orders.Price]=123456789012.3456", "bool true"},
                  {u"[Orders.Price]=123456789012.3457", "bool false"},
                  {u"[Orders.Price]<123456789012.3457", "bool true"},
                  {u"[Orders.Price]>=123456789012.3457", "bool false"},
                  {u"123456789012.3455<[Orders.Price]", "bool true"},
                  {u"[Orders.Price]<>123456789012.3457", "bool true"},
                  {u"[Orders.Price]+0.0001=123456789012.3457", "bool true"},
                  {u"[Orders.Price]-[Orders.Price]=0", "bool true"},
                  {u"123456789012.3456=123456789012.3457", "bool true"},  // doubles: 15 digits
              },
              false);
}

// Pins precedence, signs, number formats and the wording of syntax faults; many rows exist because
// a neighbouring spelling gives something else.
TEST_F(ExprTest, Grammar) {
  // Operators of one level group from the left: 8/2*2 is (8/2)*2 = 8, and 10 - 2 + 3 is 11, not
  // 10-(2+3) = 5. "or" binds tighter than minus: 1-2 or 3 is 1-(2 or 3) = 1-3 = -2. A sign may
  // follow plus, minus or "or", but after "*" it needs brackets. 1e5 is a number, while the minus
  // in 1e-5 ends the constant at "1e". Digits too long for an integer become a double, and a
  // doubled quote inside a string stays doubled in the value.
  ExpectCases(*this, ev,
              {
                  {u"1+2*3", "int 7"},
                  {u"(1+2)*3", "int 9"},
                  {u"10-2-3", "int 5"},
                  {u"8/2/2", "double 2"},
                  {u"8/2*2", "double 8"},
                  {u"1--2", "int 3"},
                  {u"5-+3", "int 2"},
                  {u"1-2--3", "int 2"},
                  {u"-2*3", "int -6"},
                  {u"2*-3", "error Neúplný příkaz. (Ve funkci nebo ve výrazu chybí nějaký parametr (položka) nebo jej nelze dohledat.)"},
                  {u"2*(-3)", "int -6"},
                  {u"2^3", "error Nedovolený znak v numerické konstantě \"2^3\""},
                  {u"1e5", "double 100000"},
                  {u"1e-5", "error Nedovolený znak v numerické konstantě \"1e\""},
                  {u"1,5", "error Nedovolený znak v numerické konstantě \"1,5\""},
                  {u"ARGS(1,5)", "int 2"},
                  {u"ARGS()", "int 0"},
                  {u"'a,b'", "string a,b"},
                  {u"'it''s'", "string it''s"},
                  {u"not1", "int -1"},
                  {u"99999999999999999999", "double 1E20"},
                  {u"1-[A-B]", "error Neznámá proměnná: A-B"},
                  {u"[Orders.Amount", "error Chybějící ]"},
                  {u"'abc", "error Chybějící '"},
                  {u"(1+2", "error Chybějící )"},
                  {u"#1", "error Chyba ve výrazu: #1"},
                  {u"   ", "error Chyba ve výrazu: "},
                  {u"1-2 or 3", "int -2"},
                  // Blanks round an operator make no sign of it, as written in a report or an export.
                  {u"10 - 2 + 3", "int 11"},
                  {u"10 - 2 - 3", "int 5"},
                  {u"10-2 +3", "int 11"},
                  {u"8 / 2 * 2", "double 8"},
                  {u"8 / 2 / 2", "double 2"},
                  {u"1 - -2", "int 3"},
                  {u"1 - - 2", "int 3"},
                  {u"5 - not 1 + 1", "int 7"},
                  {u"1 or -1", "int -1"},
                  {u"  -2", "int -2"},
                  // The faults name what was typed.
                  {u"'", "error Chybějící '"},
                  {u"1//c", "error Chyba ve výrazu: /c"},
              },
              false);
  // The compiler splits "or" only between blanks, as the normal form writes it.
  ExpectCases(*this, ev,
              {
                  {u"(1=1)or(2=3)", "bool true"},
                  {u"1 = 1 OR 2", "bool false"},
              },
              true);
  // The same text without the normal form fails, so user input has to pass ZvExpressionToken
  // before it is compiled. Just the kind is checked, not the message.
  EXPECT_EQ(Show(Calc(u"(1=1)or(2=3)")).substr(0, 5), "error");
}

// An operator that ends the text, as the normal form leaves "[Amount] +",
// misses its right operand; the operand before it is whole.
TEST_F(ExprTest, AnOperatorAtTheEndMissesItsOperand) {
  // Built from the message constant, so the test follows its wording.
  const std::string incomplete = "error " + S8(SQRIncomplete);
  ev.SetDataSetsList(OrdersList());
  for (const char16_t* text : {u"[Orders.Amount] +", u"1+", u"1 + ", u"'a' +", u"(1+2) *", u"[Orders.Amount]/",
                               u"5-3-", u"1=", u"1<>", u"1 >= ", u"-", u"(1=1) and ", u"(1=1) or "}) {
    // A fresh copy for each round, because ZvExpressionToken shortens what it is given.
    UnicodeString typed = text;
    // Both ways into the evaluator must give the same fault: the normal form drops blanks round
    // the signs, and the raw text still has them.
    EXPECT_EQ(Show(ev.Calculate(ZvExpressionToken(typed, u';'))), incomplete) << S8(text);
    EXPECT_EQ(Show(ev.Calculate(text)), incomplete) << S8(text);
  }
  // The first fault met still wins: the left operand's own.
  EXPECT_EQ(Show(ev.Calculate(u"[Orders.Amount +")), "error Chybějící ]");
  // A bare name is reported in capitals, x as X, whereas a name in brackets keeps the spelling it
  // was typed with.
  EXPECT_EQ(Show(ev.Calculate(u"x +")), "error Neznámá proměnná: X");
  EXPECT_EQ(Show(ev.Calculate(u"'a +")), "error Chybějící '");
  // Between quotes the plus is text, so no operand is missing here.
  EXPECT_EQ(Show(ev.Calculate(u"'a+'")), "string a+");
  // The counterpart with its right operand: Amount is 12.5, so the sum is 13.5.
  EXPECT_EQ(Show(ev.Calculate(u"[Orders.Amount]+1")), "double 13.5");
}

TEST_F(ExprTest, NamesWithoutDefinitions) {
  // "nota" is one name and not "not a", although "not1" in the grammar table is read as a
  // negation. Empty brackets count as no argument, so F() is reported as a variable and F(1) as a
  // function. Text after the closing bracket, as in F(1)x, makes the whole text a fault. Where
  // several names are unknown, as in a=1 or b=2, the message names the first.
  ExpectCases(*this, ev,
              {
                  // A name nothing answers to fails naming it, alone, as an operand or an argument.
                  {u"nota", "error Neznámá proměnná: NOTA"},
                  {u"a", "error Neznámá proměnná: A"},
                  {u"a+1", "error Neznámá proměnná: A"},
                  {u"1+a", "error Neznámá proměnná: A"},
                  {u"ARGS(1,a)", "int 2"},  // the failing argument reaches the function, not dropped
                  {u"IF(1=1,a,0)", "error Neznámá proměnná: A"},
                  {u"[]", "error Chyba ve výrazu: "},
                  {u"F()", "error Neznámá proměnná: F"},
                  {u"F(1)", "error Neznámá funkce: F"},
                  {u"F(1)x", "error Chyba ve výrazu: F(1)x"},
                  {u"a=1 or b=2", "error Neznámá proměnná: A"},
              },
              false);
}

TEST_F(ExprTest, CommaSeparator) {
  // Expressions are written with a point whatever the decimal separator is set to; with the comma
  // in force 1.5 must still be read as a number.
  TSeparatorScope comma(u',');
  EXPECT_EQ(Show(Calc(u"1.5")), "double 1.5");
  EXPECT_FALSE(ev.Prepared()) << "unprepared after Calculate";
}

// Walks the states of an evaluator: reading before Prepare raises, Prepare makes the readers
// usable, UnPrepare takes that away again.
TEST_F(ExprTest, PrepareAndValue) {
  TQREvaluator fresh;
  EXPECT_RAISES(fresh.Value(), Exception, u"Evaluátor není připraven");
  fresh.Prepare(u"");
  // An empty text prepares to a single blank and is no fault. A text of blanks alone, prepared
  // next, is one.
  EXPECT_EQ(S8(fresh.AsString()), " ");
  fresh.Prepare(u"   ");
  // The phrase comes twice because AsString puts "Chyba ve výrazu: " before the message, and the
  // message for a blank text is that same phrase with nothing after it.
  EXPECT_RAISES(fresh.AsString(), Exception, u"Chyba ve výrazu: Chyba ve výrazu: ");
  EXPECT_FALSE(fresh.IsAggreg());
  fresh.UnPrepare();
  fresh.Reset();  // no queue: nothing to do
  EXPECT_FALSE(fresh.IsAggreg());
}

// Readers of a prepared expression either convert the result or raise; unlike Calculate, they do
// not hand back an error as a value.
TEST_F(ExprTest, Conversions) {
  ev.Prepare(u"2.5");
  // Halves round to the even neighbour: 2.5 gives 2 here and 3.5 gives 4 below. Rounding up would
  // make this one 3.
  EXPECT_EQ(ev.AsInteger(), 2);
  ev.Prepare(u"3.5");
  EXPECT_EQ(ev.AsInteger(), 4);
  EXPECT_DOUBLE_EQ(ev.AsFloat(), 3.5);
  EXPECT_EQ(ev.AsVariant().AsDouble(), 3.5);
  ev.Prepare(u"4294967297");
  // 4294967297 is 2^32 + 1, so cutting it to 32 bits leaves 1 and raises nothing.
  EXPECT_EQ(ev.AsInteger(), 1) << "the low 32 bits";
  ev.Prepare(u"'x'");
  EXPECT_RAISES(ev.AsInteger(), Exception, u"Není numerická hodnota");
  EXPECT_RAISES(ev.AsFloat(), Exception, u"Není numerická hodnota");
  ev.Prepare(u"'true'");
  // The words true and false are accepted as strings in either case, but the number 1 is refused
  // by AsBoolean.
  EXPECT_TRUE(ev.AsBoolean());
  ev.Prepare(u"'False'");
  EXPECT_FALSE(ev.AsBoolean());
  ev.Prepare(u"1");
  EXPECT_RAISES(ev.AsBoolean(), Exception, u"Není boolovská hodnota");
  ev.Prepare(u"1/0");
  // The fault was met in the calculation, yet it surfaces at the reader, with the prefix put
  // before the message.
  EXPECT_RAISES(ev.AsString(), Exception, u"Chyba ve výrazu: Nelze dělit nulou");
  EXPECT_RAISES(ev.AsVariant(), Exception, u"Chyba ve výrazu: Nelze dělit nulou");
  ev.Prepare(u"1=1");
  EXPECT_EQ(S8(ev.AsString()), "Ano");
  ev.Prepare(u"1.25+1");
  EXPECT_EQ(S8(ev.AsString()), "2.25");
}

// EvalCondition turns faults into fields of its result. A row gives the expected answer, the kind
// of fault and its message, which is empty on success.
TEST_F(ExprTest, EvalCondition) {
  struct TCond {
    const char16_t* Text;
    bool Data;
    TZvEvalErrorType Type;
    const char* Error;
  };
  // A condition that is empty or just a comment holds. Numbers are true unless zero, so 0.5 is
  // true; strings are true unless blank. In "1;0" the first statement alone counts. A fault leaves
  // Data false, and data protection gets a type of its own so that callers can tell it from other
  // errors.
  for (const TCond& c : std::initializer_list<TCond>{
           {u"", true, ZvEvETNone, ""},
           {u"{c}", true, ZvEvETNone, ""},
           {u"0", false, ZvEvETNone, ""},
           {u"0.5", true, ZvEvETNone, ""},
           {u"'  '", false, ZvEvETNone, ""},
           {u"'x'", true, ZvEvETNone, ""},
           {u"2/0", false, ZvEvETException, "Nelze dělit nulou"},
           {u"1;0", true, ZvEvETNone, ""},
           {u"(1 = 1) AND (2 = 2)", true, ZvEvETNone, ""},
           {u"PROTECTED()", false, ZvEvETDataProtection, "chráněno"},
           {u"RAISE(7)", false, ZvEvETException, "raised 7"},
       }) {
    TZvEvalConditionResult r = ev.EvalCondition(c.Text);
    EXPECT_EQ(r.Data, c.Data) << S8(c.Text);
    EXPECT_EQ(r.ExceptionType, c.Type) << S8(c.Text);
    EXPECT_EQ(S8(r.ExceptionError), c.Error) << S8(c.Text);
  }
  // Codes 15000 and 15001 are not turned into a result but reach the caller, unlike RAISE(7) in
  // the table.
  EXPECT_EQ(RaisedZvError([&] { ev.EvalCondition(u"RAISE(15000)"); }).ErrorCode(), 15000);
  EXPECT_EQ(RaisedZvError([&] { ev.EvalCondition(u"RAISE(15001)"); }).ErrorCode(), 15001);
}

TEST_F(ExprTest, EvalDisplay) {
  // The format shapes the text alone: Data becomes "2.50" while DataExt keeps the number 2.5.
  TZvEvalDisplayResult r = ev.EvalDisplay(u"2.5", u"0.00");
  EXPECT_EQ(S8(r.Data), "2.50");
  EXPECT_DOUBLE_EQ(r.DataExt, 2.5);
  r = ev.EvalDisplay(u"2.5", u"");
  EXPECT_EQ(S8(r.Data), "2.5");
  // A line end of this platform (LF alone) is a blank outside strings.
  EXPECT_EQ(S8(ev.EvalDisplay(u"1+\n2", u"").Data), "3");
  EXPECT_EQ(S8(ev.EvalDisplay(u"1+\r\n2", u"").Data), "3");
  EXPECT_EQ(S8(ev.EvalDisplay(u"7", u"").Data), "7");
  r = ev.EvalDisplay(u"'a'", u"");
  // The result carries the kind in flags beside the text, so a caller need not guess it from Data.
  EXPECT_TRUE(r.DataIsString);
  r = ev.EvalDisplay(u"1=1", u"");
  EXPECT_TRUE(r.DataBool);
  EXPECT_EQ(S8(r.Data), "Ano");
  r = ev.EvalDisplay(u"RAISE(15000)", u"");
  EXPECT_EQ(r.ExceptionType, ZvEvETException);
  // The code that leaves EvalCondition as an exception is caught here and kept in ExceptionCode.
  EXPECT_EQ(r.ExceptionCode, 15000);
  r = ev.EvalDisplay(u"PROTECTED()", u"");
  EXPECT_EQ(r.ExceptionType, ZvEvETDataProtection);
  UnicodeString shown;
  r.ResultString(shown);
  // ResultString shows a mask for protected data, not the message of the fault.
  EXPECT_EQ(S8(shown), "*****");
  // Blank text displays as nothing and is no fault, although Calculate reports an error for it.
  r = ev.EvalDisplay(u"  ", u"");
  EXPECT_EQ(r.ExceptionType, ZvEvETNone);
  EXPECT_TRUE(r.Data.empty());
}

TEST_F(ExprTest, Aggregation) {
  TRxMemoryData& t = Orders();
  // Two rows join the one already in Orders, whose Amount is 12.5, so the total below is 12.5 +
  // 1.5 + 2.0 = 16.
  for (double amount : {1.5, 2.0}) {
    t.Append();
    t.FieldByName(u"Amount")->SetAsFloat(amount);
    t.Post();
  }
  ev.SetDataSetsList(OrdersList());
  ev.Prepare(u"SUM([Orders.Amount])");
  EXPECT_TRUE(ev.IsAggreg());
  // Reset starts the sum from zero; the loop then feeds it one record at a time, as DoAggregate
  // takes its values from the current record.
  ev.Reset();
  for (t.First(); !t.Eof(); t.Next()) ev.DoAggregate();
  // DoAggregate switches the aggregate mode on just for its own run. Value afterwards reads the
  // total and adds nothing to it.
  EXPECT_FALSE(ev.Aggregate());
  EXPECT_EQ(Show(ev.Value()), "double 16");
  ev.Reset();
  EXPECT_EQ(Show(ev.Value()), "double 0");
  // A value data protection keeps out fails the total it is missing from
  // (until the next Reset); other faults pass and end the mode.
  ev.Prepare(u"SUM(IF([Orders.Amount] < 1.8, PROTECTED(), [Orders.Amount]))");
  for (t.First(); !t.Eof(); t.Next()) ev.DoAggregate();
  EXPECT_FALSE(ev.Aggregate());
  // The last row has 2.0, which passes the condition, so the exception below comes from the total
  // that missed 1.5 and not from the current record.
  t.Last();
  EXPECT_THROW(ev.Value(), EDataProtection);
  ev.Reset();
  EXPECT_EQ(Show(ev.Value()), "double 0");
  ev.Prepare(u"SUM(RAISE(3))");
  // A fault in the argument leaves DoAggregate as an exception, and the mode must be off again
  // even then, or the next Value would still count as a collecting step.
  EXPECT_EQ(RaisedZvError([&] { ev.DoAggregate(); }).ErrorCode(), 3);
  EXPECT_FALSE(ev.Aggregate());
}

TEST_F(ExprTest, DepthIsBounded) {
  // Five shapes of nesting, each with its own way to grow: brackets, a chain of minus, a chain of
  // plus, repeated "not" and calls within calls. Too deep a text must end in an ordinary error
  // result and not in an exhausted stack.
  UnicodeString deep(100000, u'(');
  deep += u"1";
  deep += UnicodeString(100000, u')');
  UnicodeString chain = u"1";
  for (int i = 0; i < 5000; ++i) chain += u"-1";
  UnicodeString sum = u"1";
  // The one text within the limit: 1 and 499 times "+1" must still give 500.
  for (int i = 0; i < 499; ++i) sum += u"+1";
  UnicodeString nots;
  for (int i = 0; i < 3000; ++i) nots += u"not ";
  nots += u"1";
  UnicodeString ifs = u"1";
  // Each round puts the previous text into the second argument, so evaluating the outermost IF
  // leads through all 2000 levels.
  for (int i = 0; i < 2000; ++i) ifs = u"IF(1=1," + ifs + u",0)";
  std::string deepShown, chainShown, sumShown, notsShown, ifsShown;
  const UnicodeString id = channelID;
  // A worker thread has a stack of its own, whose size may differ from the main thread's, so the
  // bound has to hold there too. The evaluator is created inside it, with its separator and
  // channel set there.
  std::thread worker([&] {
    TSeparatorScope dot(u'.');
    TQREvaluator w;
    w.SetReportChannel(id);
    deepShown = Show(w.Calculate(deep));
    chainShown = Show(w.Calculate(chain));
    sumShown = Show(w.Calculate(sum));
    notsShown = Show(w.Calculate(nots));
    ifsShown = Show(w.Calculate(ifs));
  });
  // The strings are written by the worker through references without a lock; they may be read only
  // after the join.
  worker.join();
  // The message quotes the first 100 characters of the text, not all 200001.
  EXPECT_EQ(deepShown, "error Chyba ve výrazu: " + S8(deep.substr(0, 100)));
  EXPECT_EQ(chainShown, "error Chyba ve výrazu: " + S8(chain.substr(0, 100)));
  EXPECT_EQ(sumShown, "int 500");
  // 22 counts bytes: the phrase has 21 characters, and "ý" takes two bytes in UTF-8.
  EXPECT_EQ(notsShown.substr(0, 22), "error Chyba ve výrazu");
  EXPECT_EQ(ifsShown.substr(0, 22), "error Chyba ve výrazu");
}
