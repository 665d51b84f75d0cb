// Names (data fields, multi-point fields), the control functions, user
// functions and constants of the environment, and its stream form.
#include "ExprSupport.h"
#include "Filer.h"
#include "iZRLGuids.h"
#include "uZelvoClientACe.h"

// Reads fields of the current Orders record by name, with and without brackets, first with a
// report channel set and then without one.
TEST_F(ExprTest, DataFields) {
  ev.SetDataSetsList(OrdersList());
  struct TCase {
    const char16_t* Text;
    const char* Expected;
  };
  // Names are found without regard to case, and Qty is found without its data set. Big does not
  // fit 32 bits and must come through whole. An empty date reads as an empty string, while a field
  // of an unsupported type is a fault and not an empty value. The last row is 12.5*2 + 3/3 - 1 =
  // 25.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"[Orders.Amount]", "double 12.5"},
           {u"Orders.Amount", "double 12.5"},
           {u"[orders.qty]*2", "int 6"},
           {u"[Qty]", "int 3"},
           {u"[Orders.Name]", "string Firma"},
           {u"[Orders.Big]", "int 5000000000"},
           {u"[Orders.Price]", "double 2.25"},
           {u"[Orders.Done]", "bool true"},
           {u"[Orders.At]", "string "},
           {u"[Orders.Narrow]", "error Neznámý typ položky: Narrow"},
           {u"[Orders.Missing]", "error Neznámá proměnná: Orders.Missing"},
           {u"[Other.Amount]", "error Neznámá proměnná: Other.Amount"},
           {u"[Orders.Amount]*2+[Orders.Qty]/3-1", "double 25"},
       })
    EXPECT_EQ(Show(Calc(c.Text)), c.Expected) << S8(c.Text);
  Orders().Edit();
  Orders().FieldByName(u"At")->SetAsDateTime(EncodeDate(2024, 3, 5));
  Orders().Post();
  // The two checks together say that a filled date is a string and not empty; the exact date
  // format is left open.
  EXPECT_EQ(Show(Calc(u"[Orders.At]")).substr(0, 7), "string ");
  EXPECT_NE(Show(Calc(u"[Orders.At]")), "string ");

  // Without a channel only the bracket form compiles.
  ev.SetReportChannel(u"");
  EXPECT_EQ(Show(Calc(u"[Orders.Amount]")), "double 12.5");
  // The bare name fails in capitals and as a whole, point included. The function in the next check
  // is unknown too, as its library is reached through the channel.
  EXPECT_EQ(Show(Calc(u"Orders.Amount")), "error Neznámá proměnná: ORDERS.AMOUNT");
  EXPECT_EQ(Show(Calc(u"F(1)")), "error Neznámá funkce: F");
}

// A name with two points reads a field of an object that the record refers to: Orders.Firm leads
// to the object, Name is read from it.
TEST_F(ExprTest, MultiPointFields) {
  const TGUID firmClass{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto firm = MakeObj<TTestReportObject>();
  firm->Add(u"Name", dtString, u"ACME");
  // The closing true makes Secret a protected field: the plain read below throws, and
  // ZvDataProtectionCatch answers with its second argument.
  firm->Add(u"Secret", dtString, u"x", 0, true);
  space->Objects[u"0000000001"] = IRef<IZvBusinessObject>(firm);
  TStringList classes;
  // The entry ties the field, in capitals, to the packed class id. It is what lets Orders.Firm be
  // taken as an object, so it is set before any expression is compiled.
  classes.Add(u"ORDERS.FIRM=" + ZRLGuid::Pack(firmClass));
  Channel()->ObjectManager()->SetFieldClasses(classes);
  ev.SetDataSetsList(OrdersList());
  EXPECT_EQ(Show(Calc(u"[Orders.Firm.Name]")), "string ACME");
  EXPECT_EQ(Show(Calc(u"Orders.Firm.Name")), "string ACME");
  EXPECT_EQ(Show(CalcUser(u"ZvDataProtectionCatch([Orders.Firm.Secret], 'skryto')")), "string skryto");
  EXPECT_THROW(Calc(u"[Orders.Firm.Secret]"), EDataProtection);
  // A dropped channel: the element answers with its message.
  ev.Prepare(u"[Orders.Firm.Name]");
  // The expression was prepared while the channel still existed. The element looks the channel up
  // when its value is asked for, so the loss shows as an error result and not as a stale value.
  channels->DropChannel(channelID);
  EXPECT_EQ(Show(ev.Value()),
            "error Pro vyhodnocení výrazu musí být na tiskové sestavě použit výraz \"ORDERS.FIRM\".");
  // The fixture gets a living channel again in place of the dropped one.
  channelID = channels->CreateChannel(IRef<IZvObjectSpace>(space));
}

TEST_F(ExprTest, ControlFunctions) {
  struct TCase {
    const char16_t* Text;
    const char* Expected;
  };
  // IF evaluates just the branch it takes, so 1/0 in the other one does no harm, but a fault in
  // the condition is the result. A condition that is not boolean, such as 5, takes the second
  // branch. IfCase wants a value, pairs and a default, so 3 or 5 arguments are wrong. It matches
  // within one kind: the integer 1 misses 1.0, while 1.0000001 and 1.0 are near enough to match.
  // Strings match by case.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"IF(1=1,'a','b')", "string a"},
           {u"IF(1=2,'a','b')", "string b"},
           {u"IF(1=1,'a')", "error Špatné parametry pro IF"},
           {u"IF(1/0=1,'a','b')", "error Nelze dělit nulou"},
           {u"IF(1=1,'a',1/0)", "string a"},
           {u"IF(5,'a','b')", "string b"},
           {u"if(1=1, 'x,y', 2)", "string x,y"},
           {u"IF(1=1,IF(2=2,'in','no'),'out')", "string in"},
           {u"IfCase(2,1,'one',2,'two','other')", "string two"},
           {u"IfCase(3,1,'one',2,'two','other')", "string other"},
           {u"IfCase('other',1,'one','other')", "string other"},
           {u"IfCase(1,1.0,'x','y')", "string y"},
           {u"IfCase(1.0000001,1.0,'x','y')", "string x"},
           {u"IfCase('a','A','x','y')", "string y"},
           {u"IfCase(1/0,1,'x','y')", "error Nelze dělit nulou"},
           {u"IfCase(1,1/0,'x','y')", "error Nelze dělit nulou"},
           {u"IfCase(1,2,3)", "error Špatné parametry pro IfCase"},
           {u"IfCase(1,2,3,4,5)", "error Špatné parametry pro IfCase"},
           {u"ZvDataProtectionCatch(PROTECTED(),'fallback')", "string fallback"},
           {u"ZvDataProtectionCatch(1)", "error Špatné parametry pro ZvDataProtectionCatch"},
           {u"Unknown(1)", "error Neznámá funkce: UNKNOWN"},
           {u"ARGS(1,ARGS(2,3),4)", "int 3"},
       })
    EXPECT_EQ(Show(CalcUser(c.Text)), c.Expected) << S8(c.Text);
  // Other faults pass the fallback.
  EXPECT_EQ(RaisedZvError([&] { Calc(u"ZvDataProtectionCatch(RAISE(9),'x')"); }).ErrorCode(), 9);
}

// Control functions keep their arguments as texts, which is how IF can leave a branch unevaluated.
// Here the texts are checked without calculating anything, so the unknown names a and f do not
// matter.
TEST_F(ExprTest, ArgumentTexts) {
  ev.Prepare(u"IF(a='x,y',f(1,2),0)");
  // The compiled expression is a queue of elements; the whole text is one call, so the function
  // stands first.
  auto* f = dynamic_cast<TQREvIfFunction*>(ev.GetFifo()->Item(0));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Parameters().Count(), 3);
  // Commas in quotes or inner brackets do not separate: the text has five commas and gives three
  // arguments.
  EXPECT_EQ(S8(f->Parameters().Get(0)), "a='x,y'");
  EXPECT_EQ(S8(f->Parameters().Get(1)), "f(1,2)");
  EXPECT_EQ(f->Evaluator(), &ev);
  // Positions count from 1. In 'a,b',c the comma at 3 lies inside quotes, so the first that
  // separates is at 6.
  EXPECT_EQ(TQREvaluator::FindArgumentSeparator(u"'a,b',c"), 6);
  EXPECT_EQ(TQREvaluator::FindArgumentSeparator(u"a,"), 0) << "never the last character";
}

namespace {

// The client section answering "QRFuncIfErrorAsFalse" on.
class TIfErrorAsFalse : public TZvZelvoClientACE {
 public:
  bool GetQRFuncIfErrorAsFalse() override { return true; }
};

}  // namespace

TEST_F(ExprTest, IfErrorAsFalse) {
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  // A section already present would also answer this query, and the test could not tell whose
  // setting it sees, so it steps aside.
  const bool had = ZvQueryExtension<IZvZelvoClientACe>(AppContext()) != nullptr;
  if (had) GTEST_SKIP() << "a client section is registered";
  // The registration holds for the whole application context, so it must be undone at the end:
  // ControlFunctions expects the same IF to give an error. The check in between is an EXPECT,
  // which does not leave the test before the section is removed.
  internals->RegisterExtension(IZvZelvoClientACe::IID, MakeObj<TIfErrorAsFalse>());
  EXPECT_EQ(Show(CalcUser(u"IF(1/0=1,'a','b')")), "string b");
  internals->UnregisterExtension(IZvZelvoClientACe::IID, true);
}

// User functions are named expressions kept in an environment. The test follows them through
// recursion, duplicates, constants and removal, and the steps build on each other.
TEST_F(ExprTest, UserFunctions) {
  TQREvEnvironment env;
  env.AddFunction(u"Self", u"[SELF]+1");
  env.AddFunction(u"five", u"5");
  env.AddFunction(u"FIVE", u"6");
  env.AddFunction(u"text", u"'t'");
  env.AddFunction(u"Raiser", u"RAISE(4)");
  env.AddFunction(u"Twice", u"[FIVE]*2");
  // Functions reach the library only through a channel of their own.
  env.Function(env.IndexOf(u"RAISER"))->Evaluator()->SetReportChannel(channelID);
  // The functions must be prepared before the evaluator that refers to them calculates.
  env.Prepare();
  ev.SetEnvironment(&env);
  EXPECT_EQ(Show(Calc(u"SELF")), "error Rekurzivní volání není dovoleno");
  EXPECT_EQ(Show(env.Value(u"self")), "error Rekurzivní volání není dovoleno");
  EXPECT_EQ(Show(Calc(u"five")), "int 5") << "the first definition stays";
  // Twice reads five as 5, so the result is 5*2+1 = 11; had the second definition won, it would be
  // 13.
  EXPECT_EQ(Show(Calc(u"twice+1")), "int 11");
  EXPECT_EQ(Show(Calc(u"IF(1=1,five,0)")), "error Neznámá proměnná: FIVE") << "no environment inside a control function";
  // An unknown name gives an error result with an empty message and raises nothing.
  EXPECT_EQ(Show(env.Value(u"nothing")), "error ");
  EXPECT_EQ(RaisedZvError([&] { Calc(u"Raiser"); }).ErrorCode(), 4);
  // Asked twice because the recursion guard is set while a function runs. Had the exception left
  // it set, the second call would report recursion instead of code 4.
  EXPECT_EQ(RaisedZvError([&] { Calc(u"Raiser"); }).ErrorCode(), 4) << "the guard was cleared";

  // Constants: the element every holder reads.
  TQREvElement* five = env.GetConstant(u"five");
  ASSERT_NE(dynamic_cast<TQREvElementConstant*>(five), nullptr);
  TQREvaluator holder;
  holder.SetEnvironment(&env);
  holder.Prepare(u"[FIVE]");
  // The holder was prepared before the change and is not prepared again. It sees 8 because both
  // work with the same constant.
  TQREvEnvironment::SetIntegerConstant(five, 8);
  EXPECT_EQ(Show(holder.Value()), "int 8");
  TQREvEnvironment::SetStringConstant(five, u"x");
  // A string set on an integer constant is ignored; the kind stays as it was defined.
  EXPECT_EQ(Show(holder.Value()), "int 8");
  env.UpdateConstant(u"text", TQREvResult::String(u"u"));
  EXPECT_EQ(Show(Calc(u"TEXT")), "string u");
  EXPECT_EQ(env.GetConstant(u"none"), nullptr);
  // For an unknown name Element returns an element that answers with the error, not null, and the
  // caller has to delete it.
  auto* unknown = env.Element(u"none");
  EXPECT_EQ(S8(unknown->Value(nullptr).strResult), "Neznámá funkce: none");
  delete unknown;

  // A wrapper keeps its function after the environment lets it go.
  env.DeleteFunction(u"five");
  EXPECT_EQ(Show(holder.Value()), "int 8");
  env.AddFunction(u"late", u"7");
  EXPECT_EQ(Show(Calc(u"LATE")), "int 7") << "added while prepared: ready at once";
  env.Unprepare();
  EXPECT_FALSE(env.Prepared());
}

// Preparations are counted: after two Prepare calls the first Unprepare leaves the environment
// ready, and the second ends it.
TEST_F(ExprTest, EnvironmentPrepareNests) {
  TQREvEnvironment env;
  env.AddFunction(u"A", u"1");
  env.Prepare();
  env.Prepare();
  env.Unprepare();
  EXPECT_TRUE(env.Prepared());
  EXPECT_EQ(Show(env.Value(u"a")), "int 1");
  env.Unprepare();
  EXPECT_FALSE(env.Prepared());
  // Once the count is back at zero, reading raises and does not use what was prepared earlier.
  EXPECT_RAISES(env.Value(u"a"), Exception, u"Evaluátor není připraven");
  EXPECT_FALSE(EnvironmentUnpreparing());
  // Functions that name each other and themselves are freed with the list.
  TQREvEnvironment loops;
  loops.AddFunction(u"C", u"5");
  // Loop refers both to itself and to C, so the references form a cycle. It must neither hang the
  // evaluation nor keep the functions alive.
  loops.AddFunction(u"Loop", u"[LOOP]+[C]");
  loops.SetDataSetsList(OrdersList());
  loops.Prepare();
  EXPECT_EQ(Show(loops.Value(u"loop")), "error Rekurzivní volání není dovoleno");
}

TEST_F(ExprTest, EnvironmentStream) {
  TQREvEnvironment env;
  env.AddFunction(u"A", u"1+2");
  env.AddFunction(u"B", u"'b'");
  TMemoryStream stream;
  {
    // The writer lives in a block of its own, so that it is finished and its buffer written out
    // before the stream is read.
    TWriter w(stream);
    env.DefineProperties(&w);
  }
  // The property "DATA": list start, two strings, end of list.
  stream.SetPosition(0);
  TQREvEnvironment back;
  // The stream holds the expressions without their names, so the names must be there first, in the
  // same order; ReadData fills them by position.
  back.Add(u"A");
  back.Add(u"B");
  {
    TReader r(stream);
    // ReadData starts after the property name, so the caller has to take "DATA" off the stream
    // first.
    EXPECT_EQ(S8(r.ReadStr()), "DATA");
    back.ReadData(r);
    EXPECT_EQ(stream.Position(), stream.Size());
  }
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(S8(back.Function(0)->Expression()), "1+2");
  EXPECT_EQ(S8(back.Function(1)->Expression()), "'b'");
  back.Prepare();
  EXPECT_EQ(Show(back.Value(u"A")), "int 3");
  back.Unprepare();
}
