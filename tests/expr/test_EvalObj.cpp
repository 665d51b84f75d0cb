// The framework evaluators: variable sources, the typed family and the
// protected entry points; the object and parameter evaluator over test
// firms, parameter lists and a memory table; the field-list evaluator with
// its linked objects; the business objects' key-value evaluator.
#include <cmath>
#include <string>
#include <thread>

#include "BusObjSupport.h"
#include "DateUtils.h"
#include "ExprSupport.h"
#include "iDataSet.h"
#include "iTCPComm.h"
#include "uBusinessStructure.h"
#include "uCoreFunc.h"
#include "uEvalObj.h"
#include "uObjectHandles.h"

namespace {

// Lets a source ask for the date switch of the evaluator it serves. The switch is read from the
// evaluator at the moment of the question, not stored here. The evaluator is held as a plain
// pointer, so it has to outlive any use of the adapter.
class TEvObjAdapter : public TZvInterfacedObject, public virtual TZvQREvaluator::IZvAdapter {
 public:
  explicit TEvObjAdapter(TZvQREvaluator* AEvaluator) : fEvaluator(AEvaluator) {}
  bool GetDateAsString() override { return fEvaluator->DateAsString(); }

 private:
  TZvQREvaluator* fEvaluator;
};

// A source over a map of values; records what it was asked and may raise.
class TEvObjMapSource : public TZvQREvaluator::TZvCalculateVariable {
 public:
  using TZvCalculateVariable::TZvCalculateVariable;
  bool CalculateVariable(const UnicodeString& AName, TQREvResult& AResult) override {
    // The name is noted before the hook runs and before the lookup, so Asked also holds names that
    // raised or were not found. Returning false leaves the name open for the next source; AResult
    // is then untouched.
    Asked.push_back(AName);
    if (Raise) Raise();
    auto it = Values.find(AName);
    if (it == Values.end()) return false;
    AResult = it->second;
    return true;
  }
  std::map<UnicodeString, TQREvResult> Values;
  std::vector<UnicodeString> Asked;
  std::function<void()> Raise;
};

class TEvObjSourcesEvaluator : public TZvQREvaluator {
 public:
  // The evaluator's list and the caller both hold a reference to the new source. The caller's one
  // lets a test fill Values, set Raise or read Asked after the source is already in use.
  IRef<TEvObjMapSource> AddSource() {
    IRef<TEvObjMapSource> s = MakeObj<TEvObjMapSource>(IRef<IZvAdapter>(MakeObj<TEvObjAdapter>(this)));
    fVariableEvaluators->Add(IRef<IZvCalculateVariable>(s));
    return s;
  }
};

// The evaluator side of a memory table, counting its reads.
class TEvObjMemoryRows : public TInterfacedObject, public virtual IZvDataSetToEvaluator {
 public:
  explicit TEvObjMemoryRows(TDataSet* ADataSet) : fDataSet(ADataSet) {}
  TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) override {
    // Only this method counts; display text reads below leave Reads alone. An unknown field name
    // hands a null field on to Create.
    ++Reads;
    return TFieldToEvaluatorData::Create(fDataSet->FindField(AFieldName));
  }
  UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) override {
    TField* f = fDataSet->FindField(AFieldName);
    return f ? f->DisplayText() : UnicodeString();
  }
  int Reads = 0;

 private:
  TDataSet* fDataSet;
};

// An object evaluator that runs a hook whenever it reads a variable.
class TEvObjSpyEvaluator : public TZvObjectEvaluator {
 public:
  // The hook runs before the inherited read, so it sees the evaluator in the middle of a call,
  // with the object, data set and parameters of that call still set. Tests use this moment to copy
  // the evaluator with Assign.
  TQREvResult GetVariableValue(const UnicodeString& AName) override {
    if (OnRead) OnRead();
    return TZvObjectEvaluator::GetVariableValue(AName);
  }
  std::function<void()> OnRead;
};

std::string EvObjShow(const TQREvResult& v) { return Show(v); }

// As a day number this is 45657, the figure the date tests below compare with.
const TDateTime kEvObjNewYearsEve = EncodeDate(2024, 12, 31);

class EvalObjTest : public BusObjFixture {
 protected:
  // The base fixture comes first, because the object space and the factory used here belong to it.
  // The '.' separator is set before any expression is evaluated, since texts such as '1.5' and
  // results such as 2.500 depend on it.
  void SetUp() override {
    BusObjFixture::SetUp();
    separator = std::make_unique<TSeparatorScope>(u'.');
    channels = ReportChannels();
    channelID = channels->CreateChannel(IRef<IZvObjectSpace>(space));
    // Firms made by the object space log their making and loading into
    // the world's log.
    auto previous = factory->MakeOther;
    // Only the test firm's class is handled here; any other class goes on to the handler that was
    // in place before. Firms are numbered from 1 as they are made, so the first one logs its
    // loading as "#1 Load" with the identifier.
    factory->MakeOther = [this, previous](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID != kTestFirmClass) return previous(ACLSID);
      world.Log->push_back(u"Make " + ZRLGuid::Pack(ACLSID));
      IRef<TTestFirm> f = NewFirm();
      f->Number = ++firmsMade;
      f->LoadLog = world.Log;
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get()));
    };
    // This firm is made directly and not through the object space, so it neither raises firmsMade
    // nor logs a "Make" line. The codes filled below are read in expressions as Name (1), Code
    // (5), Amount (3) and Datum (4).
    firm = NewFirm();
    Put(*firm, 1, dtString, [](TZvParameter& p) { p.SetAsString(u"Kvor"); });
    Put(*firm, 5, dtString, [](TZvParameter& p) { p.SetAsString(u"K1"); });
    Put(*firm, 3, dtFloat, [](TZvParameter& p) { p.SetAsFloat(2.5); });
    Put(*firm, 4, dtDateTime, [](TZvParameter& p) { p.SetAsDateTime(kEvObjNewYearsEve); });
    ev.SetReportChannel(channelID);
  }
  // Undoes SetUp in reverse: the channel, firm, table and separator go while the base fixture
  // still stands, and the base is torn down last.
  void TearDown() override {
    channels->DropChannel(channelID);
    firm = nullptr;
    table.reset();
    separator.reset();
    BusObjFixture::TearDown();
  }
  // Creates a parameter of the given type, lets AFill set its value, then moves it into the firm
  // under the code. A value already stored under that code is replaced.
  template <class F>
  static void Put(TTestFirm& AFirm, int32_t ACode, TZvDataType AType, F&& AFill) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(AType, u"v"));
    AFill(*p);
    AFirm.Values[ACode] = std::move(p);
  }
  IRef<IZvBusinessObject> Firm() { return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(firm.get())); }
  // A memory table: Qty 3, D 31.12.2024, Big (a large integer), Name "Řádek".
  TRxMemoryData& Table() {
    // Built on first use and kept until TearDown, so a test that calls Table() several times works
    // on the same single row.
    if (!table) {
      table = std::make_unique<TRxMemoryData>(nullptr);
      table->FieldDefs().Add(u"Qty", ftInteger);
      table->FieldDefs().Add(u"D", ftDate);
      table->FieldDefs().Add(u"Big", ftLargeint);
      table->FieldDefs().Add(u"Name", ftWideString, 20);
      table->Open();
      table->Append();
      table->FieldByName(u"Qty")->SetAsInteger(3);
      table->FieldByName(u"D")->SetAsDateTime(kEvObjNewYearsEve);
      table->FieldByName(u"Big")->SetAsLargeInt(7);
      table->FieldByName(u"Name")->SetAsString(u"\u0158\u00e1dek");
      table->Post();
    }
    return *table;
  }

  std::unique_ptr<TSeparatorScope> separator;
  IRef<IZvRepChnlACe> channels;
  UnicodeString channelID;
  IRef<TTestFirm> firm;
  std::unique_ptr<TRxMemoryData> table;
  int firmsMade = 0;
  TZvObjectEvaluator ev;
};

}  // namespace

// --- the framework evaluator ----------------------------------------------------------

TEST_F(EvalObjTest, SourcesAreAskedInOrderAndUnknownNamesFail) {
  TEvObjSourcesEvaluator e;
  e.SetReportChannel(channelID);
  // Both sources know A, and the one added first answers, giving 1 and not 2. B is missing from
  // the first source, so the question moves on to the second.
  IRef<TEvObjMapSource> first = e.AddSource(), second = e.AddSource();
  first->Values[u"A"] = TQREvResult::Int(1);
  second->Values[u"A"] = TQREvResult::Int(2);
  second->Values[u"B"] = TQREvResult::String(u"b");
  EXPECT_EQ(EvObjShow(e.Eval(u"[A]")), "int 1");
  EXPECT_EQ(EvObjShow(e.Eval(u"[B]")), "string b");
  UnicodeString s, error;
  EXPECT_FALSE(e.TryEvalAsString(u"[Missing]", s, error));
  EXPECT_EQ(error, u"Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: Missing");
  // Empty brackets give a plain error result instead of the unknown-variable message with a blank
  // name.
  EXPECT_EQ(EvObjShow(e.Eval(u"[]")), "error Chyba");
  EXPECT_FALSE(e.Prepared());

  // A bare name reaches the sources upper-cased, and only with a channel;
  // a bracketed one always, as written.
  first->Asked.clear();
  // Neither name has a value, yet both are asked for: a missing left operand does not stop the
  // right one from being read.
  e.Eval(u"qty+[Qty]");
  EXPECT_EQ(first->Asked, (std::vector<UnicodeString>{u"QTY", u"Qty"}));
  // With the channel blank, the bare qty never reaches the source; only the bracketed one is
  // recorded, in its own lower case.
  e.SetReportChannel(u"");
  first->Asked.clear();
  e.Eval(u"qty");
  e.Eval(u"[qty]");
  EXPECT_EQ(first->Asked, (std::vector<UnicodeString>{u"qty"}));

  // A clone has sources of its own, and Assign takes the date switch.
  e.SetDateAsString(true);
  std::unique_ptr<TQREvaluator> clone(e.Clone());
  auto* z = dynamic_cast<TZvQREvaluator*>(clone.get());
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->DateAsString());
  EXPECT_EQ(z->VariableEvaluators()->GetCount(), 0);
  TQREvaluator plain;
  // Assign needs a source of its own kind. A plain TQREvaluator lacks the date switch, so it is
  // refused with EInvalidCast instead of being copied in part.
  EXPECT_THROW(z->Assign(&plain), EInvalidCast);
}

TEST_F(EvalObjTest, BlankTextsAndStatements) {
  TZvQREvaluator& e = ev;
  UnicodeString s = u"old", error = u"old";
  EXPECT_TRUE(e.TryEvalAsString(u"  ", s, error));
  EXPECT_EQ(s, u"");
  EXPECT_EQ(error, u"");
  // A blank text is a successful evaluation, not a failure, so the Def forms do not fall back on
  // their default: the integer form gives 0, not 9. As a boolean a blank text is true, even with
  // false as the default.
  EXPECT_TRUE(e.EvalAsBooleanDef(u"", false));
  EXPECT_EQ(e.EvalAsDateTimeDef(u"", 7), CFxDate::NullDate());
  EXPECT_EQ(e.EvalAsFloatDef(u"", 5), 0);
  EXPECT_EQ(e.EvalAsIntegerDef(u"", 9), 0);
  EXPECT_EQ(e.EvalAsStringDef(u"", u"x"), u"");
  // Only the first statement gives the result; what follows the semicolon is ignored. Text in
  // braces is skipped, and a semicolon inside it does not end the statement, so the last line
  // computes 1 + 2 and drops the 9.
  EXPECT_EQ(e.EvalAsInteger(u"1;0"), 1);
  EXPECT_EQ(e.EvalAsInteger(u"{note}2"), 2);
  EXPECT_EQ(e.EvalAsInteger(u"1 + {a;b} 2 ; 9"), 3);
}

TEST_F(EvalObjTest, TypedConversions) {
  TZvQREvaluator& e = ev;
  struct TCase {
    const char16_t* Text;
    bool Ok;
    int64_t Value;
    const char16_t* Error;
  };
  // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Texts convert only when the
  // whole text is a number, so '12a' fails and the error quotes the value.
  for (const TCase& c : {TCase{u"2.5", true, 2, u""}, TCase{u"3.5", true, 4, u""}, TCase{u"-2.5", true, -2, u""},
                         TCase{u"'12'", true, 12, u""}, TCase{u"1=1", true, 1, u""},
                         TCase{u"'12a'", false, 0, u"'12a' nen\u00ed platn\u00e9 cel\u00e9 \u010d\u00edslo"}}) {
    // Starts at -1 so that a failing call is seen to write 0 and not merely to leave the variable
    // alone.
    int64_t v = -1;
    UnicodeString error;
    EXPECT_EQ(e.TryEvalAsInteger(c.Text, v, error), c.Ok) << S8(c.Text);
    EXPECT_EQ(v, c.Value) << S8(c.Text);
    EXPECT_EQ(error, c.Error) << S8(c.Text);
  }
  struct TBoolCase {
    const char16_t* Text;
    bool Value;
  };
  for (const TBoolCase& c : {TBoolCase{u"0.0000001", false}, TBoolCase{u"0.001", true}, TBoolCase{u"'  '", false},
                             TBoolCase{u"'x'", true}, TBoolCase{u"0", false}, TBoolCase{u"2", true},
                             TBoolCase{u"1=2", false}}) {
    // Starts as the opposite of the expected value, so a call that succeeds without writing its
    // result would be noticed.
    bool v = !c.Value;
    UnicodeString error;
    EXPECT_TRUE(e.TryEvalAsBoolean(c.Text, v, error)) << S8(c.Text);
    EXPECT_EQ(v, c.Value) << S8(c.Text);
  }
  // Doubles count as zero at six places here, exactly in conditions.
  EXPECT_TRUE(e.EvalCondition(u"0.0000001").Data);

  struct TStringCase {
    const char16_t* Text;
    const char16_t* Mask;
    const char16_t* Value;
  };
  // The mask applies to numbers only: 5 with 0.00 becomes 5.00, while the text 't' comes back
  // unchanged. Booleans turn into the words Ano and Ne.
  for (const TStringCase& c : {TStringCase{u"1=1", u"", u"Ano"}, TStringCase{u"1=2", u"", u"Ne"},
                               TStringCase{u"5", u"0.00", u"5.00"}, TStringCase{u"2.5", u"", u"2.5"},
                               TStringCase{u"2.5", u"0.000", u"2.500"}, TStringCase{u"'t'", u"0.00", u"t"}}) {
    UnicodeString v, error;
    EXPECT_TRUE(e.TryEvalAsString(c.Text, v, error, c.Mask)) << S8(c.Text);
    EXPECT_EQ(v, c.Value) << S8(c.Text);
  }
  double f = 0;
  UnicodeString error;
  EXPECT_TRUE(e.TryEvalAsFloat(u"'1.5'", f, error));
  EXPECT_EQ(f, 1.5);
  EXPECT_FALSE(e.TryEvalAsFloat(u"'a'", f, error));
  EXPECT_EQ(error, u"'a' nen\u00ed platn\u00e9 \u010d\u00edslo");
  // The failed conversion has overwritten the 1.5 of the call before with 0, so a caller cannot go
  // on with an old value by mistake.
  EXPECT_EQ(f, 0);
  TDateTime d = 1;
  EXPECT_TRUE(e.TryEvalAsDateTime(u"2", d, error));
  EXPECT_EQ(d, 2);
  EXPECT_FALSE(e.TryEvalAsDateTime(u"'x'", d, error));
  EXPECT_EQ(error, u"'x' nen\u00ed platn\u00e9 datum a \u010das");
  EXPECT_EQ(d, CFxDate::NullDate());
  // A text with more after its year is no date: never the date before it.
  for (const char16_t* text : {u"'1.1.20245'", u"'1.1.2024x'", u"'1.1.202x'"}) {
    EXPECT_FALSE(e.TryEvalAsDateTime(text, d, error)) << S8(text);
    EXPECT_EQ(error, UnicodeString(text) + u" nen\u00ed platn\u00e9 datum a \u010das");
  }
  EXPECT_TRUE(e.TryEvalAsDateTime(u"'1.12.2024'", d, error));
  EXPECT_EQ(d, EncodeDate(2024, 12, 1));
  // A date-time text keeps its time; the calendar runs from the year 1 to 9999.
  struct TDateCase {
    const char16_t* Text;
    TDateTime Value;
  };
  // Day numbers count from 30.12.1899, so 45292.5 is noon on 1.1.2024 and -693593 is the first day
  // of the year 1. The empty text is accepted and gives the null date.
  for (const TDateCase& c : {TDateCase{u"'1.12.2024 10:20'", EncodeDate(2024, 12, 1) + EncodeTime(10, 20, 0, 0)},
                             TDateCase{u"'31.12.9999 23:59:59'", EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0)},
                             TDateCase{u"'01.01.0001'", EncodeDate(1, 1, 1)},
                             TDateCase{u"'29.2.2024'", EncodeDate(2024, 2, 29)},
                             TDateCase{u"'1.1.1899'", EncodeDate(1899, 1, 1)},
                             TDateCase{u"''", CFxDate::NullDate()},
                             TDateCase{u"45292.5", 45292.5},
                             TDateCase{u"-693593", EncodeDate(1, 1, 1)}}) {
    d = 7;
    EXPECT_TRUE(e.TryEvalAsDateTime(c.Text, d, error)) << S8(c.Text) << " " << S8(error);
    // The tolerance of 1e-8 of a day is just under a millisecond, enough to absorb the rounding of
    // a time stored as a fraction of a day.
    EXPECT_NEAR(d, c.Value, 1e-8) << S8(c.Text);
  }
  // The plain numbers probe both ends of the calendar: 2958466 is the day after 31.12.9999 and
  // -693594 the day before 1.1.0001. The two huge values lie far beyond what a day number can be
  // and must end in the same error.
  for (const char16_t* text : {u"'29.2.2023'", u"'1.1.2024 24:00'", u"'1.1.2024 10:60'", u"'1.1.10000'", u"1e300",
                               u"2958466", u"-693594", u"0-1e20"}) {
    d = 7;
    EXPECT_FALSE(e.TryEvalAsDateTime(text, d, error)) << S8(text);
    EXPECT_EQ(d, CFxDate::NullDate()) << S8(text);
    EXPECT_NE(error.find(u" nen\u00ed platn\u00e9 datum a \u010das"), UnicodeString::npos) << S8(error);
  }
  // The error left over from the last case quotes the computed value, -1E20, and not the
  // expression 0-1e20 that led to it.
  EXPECT_EQ(error, u"'-1E20' nen\u00ed platn\u00e9 datum a \u010das");

  // The raising form wraps the short conversion error in a longer message that also repeats the
  // expression. The Def form on the same text swallows the failure and returns its default, 9.
  const ZvError raised = RaisedZvError([&] { e.EvalAsInteger(u"'x'"); });
  EXPECT_EQ(raised.ErrorCode(), 15600);
  EXPECT_EQ(raised.Severity(), esSerious);
  EXPECT_EQ(raised.Message(),
            u"P\u0159i vyhodnocov\u00e1n\u00ed v\u00fdrazu do\u0161lo k chyb\u011b:\r\n'x' nen\u00ed platn\u00e9 cel\u00e9 "
            u"\u010d\u00edslo\r\n\r\nV\u00fdraz:\r\n'x'");
  EXPECT_EQ(e.EvalAsIntegerDef(u"'x'", 9), 9);
  EXPECT_EQ(e.EvalAsStringDef(u"[nothing]", u"d"), u"d");
  EXPECT_FALSE(e.Prepared());
}

TEST_F(EvalObjTest, AmountExecutiveAndUnknownDataTypes) {
  // A text result is reported through the exception fields of the returned record and does not
  // raise. A blank expression, by contrast, comes back with no exception at all.
  TZvEvalAmountResult amount = ev.EvalAmount(u"'abc'");
  EXPECT_EQ(amount.ExceptionType, ZvEvETException);
  EXPECT_EQ(amount.ExceptionError, u"V\u00fdsledek v\u00fdrazu \"'abc'\" nen\u00ed \u010d\u00edslo.");
  EXPECT_EQ(ev.EvalAmount(u"2*3").Data, 6);
  EXPECT_EQ(ev.EvalAmount(u"[x]").ExceptionError, u"Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: x");
  EXPECT_EQ(ev.EvalAmount(u" ").ExceptionType, ZvEvETNone);

  std::unique_ptr<TZvParameter> narrow(TZvParameter::CreateFromDataType(dtInteger, u"N"));
  std::unique_ptr<TZvParameter> wide(TZvParameter::CreateFromDataType(dtInt64, u"W"));
  narrow->SetAsInteger(7);
  // A value wider than the parameter is an error, never its low half.
  TZvEvalQRAExecutiveResult tooWide = ev.EvalQRAExecutive(u"5000000000", narrow.get());
  EXPECT_EQ(tooWide.ExceptionType, ZvEvETException);
  EXPECT_EQ(tooWide.ExceptionError, u"V\u00fdsledek v\u00fdrazu \"5000000000\" je mimo rozsah parametru.");
  // Cutting 5000000000 down to 32 bits would have stored 705032704; the 7 set earlier shows that
  // nothing was written.
  EXPECT_EQ(narrow->GetAsInteger(), 7);
  EXPECT_EQ(ev.EvalQRAExecutive(u"-2147483648", narrow.get()).ExceptionType, ZvEvETNone);
  EXPECT_EQ(narrow->GetAsInteger(), INT32_MIN);
  ev.EvalQRAExecutive(u"5000000000", wide.get());
  EXPECT_EQ(wide->GetAsInt64(), 5000000000LL);
  TZvEvalQRAExecutiveResult failed = ev.EvalQRAExecutive(u"1/0", narrow.get());
  EXPECT_EQ(failed.ExceptionType, ZvEvETException);
  // The division by zero leaves the parameter as the last successful call set it. The output is
  // written only once a result exists.
  EXPECT_EQ(narrow->GetAsInteger(), INT32_MIN);

  TZvParameters params;
  // Object and byte parameters can be found by name but have no value an expression could use, so
  // the error names the data type and does not call the variable unknown.
  params.NewFromDataType(dtObject, u"X")->SetAsObject(firm.get());
  params.NewFromDataType(dtBytes, u"Y");
  UnicodeString s, error;
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[X]", s, error));
  EXPECT_EQ(error, u"Nezn\u00e1m\u00fd datov\u00fd typ: Objekt");
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[Y]", s, error));
  EXPECT_EQ(error, u"Nezn\u00e1m\u00fd datov\u00fd typ: Bytes");
}

// Currency parameters compare exactly over their whole range, where a
// double holds only about 16 digits.
TEST_F(EvalObjTest, CurrencyParametersCompareExactly) {
  TZvParameters params;
  // Currency is a 64-bit integer in ten-thousandths. A and B are the two largest values, one unit
  // (0.0001) apart. Doubles of that size are 1024 units apart, so both would turn into the same
  // number and [A]=[B] would wrongly hold.
  params.NewFromDataType(dtCurrency, u"A")->SetAsCurrency(Currency::FromScaled(9223372036854775806LL));
  params.NewFromDataType(dtCurrency, u"B")->SetAsCurrency(Currency::FromScaled(9223372036854775807LL));
  params.NewFromDataType(dtCurrency, u"C")->SetAsCurrency(Currency::FromScaled(1234567890123457LL));
  struct TCase {
    const char16_t* Text;
    const char16_t* Value;
  };
  const TCase cases[] = {
      {u"[A]=[B]", u"Ne"},        {u"[A]<[B]", u"Ano"},       {u"[B]>[A]", u"Ano"},
      {u"[A]=[A]", u"Ano"},       {u"[B]-[A]=0.0001", u"Ano"}, {u"[C]=123456789012.3457", u"Ano"},
      {u"[C]=123456789012.3456", u"Ne"}, {u"[C]+0.0001>[C]", u"Ano"},
  };
  for (const TCase& c : cases) {
    UnicodeString v, error;
    EXPECT_TRUE(ev.TryEvalObjectAsString(nullptr, &params, c.Text, v, error)) << S8(c.Text) << " " << S8(error);
    EXPECT_EQ(v, c.Value) << S8(c.Text);
  }
  // The sum of two amounts beyond the range is an error, not a wrapped value.
  UnicodeString v, error;
  // The scaled sum would be 18446744073709551613, about twice what a signed 64-bit integer can
  // hold.
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[A]+[B]=0", v, error));
  EXPECT_EQ(error, u"V\u00fdsledek v\u00fdpo\u010dtu je mimo rozsah \u010d\u00edsel");
}

TEST_F(EvalObjTest, WhatPassesTheEntryPoints) {
  TEvObjSourcesEvaluator e;
  IRef<TEvObjMapSource> src = e.AddSource();
  src->Raise = [] { throw EDataProtection(u"chr\u00e1n\u011bno"); };
  // Eval turns the protection error into an error result, while EvalExcept below lets the
  // exception itself out. In both cases the evaluator must not stay prepared.
  EXPECT_EQ(EvObjShow(e.Eval(u"[A]")), "error chr\u00e1n\u011bno" + std::string());
  EXPECT_THROW(e.EvalExcept(u"[A]"), EDataProtection);
  EXPECT_FALSE(e.Prepared());
  std::unique_ptr<TZvParameter> out(TZvParameter::CreateFromDataType(dtString, u"O"));
  TZvEvalQRAExecutiveResult x = e.EvalQRAExecutive(u"[A]", out.get());
  // Data protection has its own kind in the returned record, apart from ordinary failures, so a
  // caller can tell a refusal from a faulty expression.
  EXPECT_EQ(x.ExceptionType, ZvEvETDataProtection);
  EXPECT_EQ(x.ExceptionError, u"chr\u00e1n\u011bno");
  EXPECT_EQ(e.EvalAmount(u"[A]").ExceptionType, ZvEvETDataProtection);
  TZvBusinessFieldDescRecord field;
  field.Name = u"X";
  field.DataType = dtString;
  TStringList errors;
  // A protected value adds a line that carries the reason for the refusal, not the general line
  // about an error in the field's expression.
  e.FieldsMultiChange(u"[A]", field, out.get(), &errors);
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Get(0), u"V\u00fdraz pro napln\u011bn\u00ed polo\u017eky \"X\" se nepovedlo vyhodnotit z "
                           u"d\u016fvodu ochrany dat \"chr\u00e1n\u011bno\"");

  // A lost connection leaves Eval as an exception instead of becoming an error result. EvalAmount
  // does catch it and hands its text back in the record.
  src->Raise = [] { throw ETCPDisconnected(u"lost"); };
  EXPECT_THROW(e.Eval(u"[A]"), ETCPDisconnected);
  EXPECT_EQ(e.EvalAmount(u"[A]").ExceptionError, u"lost");
  // The error code decides: 10502 passes through Eval and even through the Try form, whereas code
  // 1 below ends as an ordinary error result.
  src->Raise = [] { throw ZvError(10502, u"passes", esSerious); };
  EXPECT_EQ(RaisedZvError([&] { e.Eval(u"[A]"); }).ErrorCode(), 10502);
  UnicodeString s, error;
  EXPECT_EQ(RaisedZvError([&] { e.TryEvalAsString(u"[A]", s, error); }).ErrorCode(), 10502);
  src->Raise = [] { throw ZvError(1, u"stops", esSerious); };
  EXPECT_EQ(EvObjShow(e.Eval(u"[A]")), "error stops");
  EXPECT_FALSE(e.Prepared());

  // The date switch is on for a string evaluation only, also when it raises.
  bool seen = false;
  // The switch can only be seen from inside the evaluation, so the source reads it just before
  // raising. Afterwards it must be off again although the call never returned normally.
  src->Raise = [&] {
    seen = e.DateAsString();
    throw ZvError(10502, u"passes", esSerious);
  };
  EXPECT_THROW(e.EvalAsString(u"[A]"), ZvError);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(e.DateAsString());
}

// A bulk change stores the value the type can hold exactly, or adds the
// field's error line and leaves the value as it was; only an empty result
// clears a value.
TEST_F(EvalObjTest, BulkChangeStoresTheTypedValueOrAddsTheErrorLine) {
  struct TCase {
    TZvDataType Type;
    const char16_t* Text;
    const char16_t* Stored;  // the value's text afterwards; nullptr: the error line, value kept
  };
  // Storing is stricter than the typed evaluations: 2.5 is refused for an integer field, where
  // EvalAsInteger would round it to 2, and the number 5 is refused for a text field. Currency is
  // the one that rounds, to four places: 12.345678 becomes 12.3457. A date text with nothing but
  // dots and blanks clears the field like an empty text.
  const TCase cases[] = {
      {dtString, u"'abc'", u"abc"},
      {dtString, u"5", nullptr},
      {dtString, u"''", u""},
      {dtMemo, u"'dlouhý text'", u"dlouhý text"},
      {dtMemo, u"[x]", nullptr},
      {dtBoolean, u"1=1", u"True"},
      {dtBoolean, u"1", nullptr},
      {dtSmallint, u"-32768", u"-32768"},
      {dtSmallint, u"32768", nullptr},
      {dtSmallint, u"''", u"0"},
      {dtWord, u"65535", u"65535"},
      {dtWord, u"-1", nullptr},
      {dtInteger, u"2147483647", u"2147483647"},
      {dtInteger, u"5000000000", nullptr},
      {dtInteger, u"'a'", nullptr},
      {dtInteger, u"2.5", nullptr},
      {dtInteger, u"''", u"0"},
      {dtInt64, u"5000000000", u"5000000000"},
      {dtInt64, u"'a'", nullptr},
      {dtInt64, u"9223372036854775807+1", nullptr},
      {dtInt64, u"9223372036854775807*2", nullptr},
      {dtFloat, u"3", u"3"},
      {dtFloat, u"1.25", u"1.25"},
      {dtFloat, u"'x'", nullptr},
      {dtCurrency, u"5", u"5"},
      {dtCurrency, u"12.345678", u"12.3457"},
      {dtCurrency, u"1e300", nullptr},
      {dtCurrency, u"'x'", nullptr},
      {dtCurrency, u"''", u"0"},
      {dtCurrency, u"0.1+0.2", u"0.3"},
      {dtDateTime, u"'31.12.2024'", u"45657"},
      {dtDateTime, u"45000.5", u"45000.5"},
      {dtDateTime, u"'31.2.2024'", nullptr},
      {dtDateTime, u"'2024-12-31'", nullptr},
      {dtDateTime, u"1=1", nullptr},
      {dtDateTime, u"1e9", nullptr},
      {dtDateTime, u"'.  .'", u"0"},
      {dtDateTime, u"''", u"0"},
      {dtDate, u"'1.3.2024'", u"45352"},
      {dtTime, u"0.5", nullptr},
      {dtGuid, u"'x'", nullptr},
  };
  for (const TCase& c : cases) {
    TZvBusinessFieldDescRecord field;
    field.Name = u"X";
    field.DataType = c.Type;
    std::unique_ptr<TZvParameter> par(TZvParameter::CreateFromDataType(c.Type, u"X"));
    // Most types start with a non-empty value, so clearing to an empty text or 0 differs from
    // leaving the value alone. The GUID parameter stays as created, since neither a number nor
    // this text suits it.
    if (c.Type == dtString || c.Type == dtMemo) par->SetAsString(u"před");
    else if (c.Type == dtBoolean) par->SetAsBoolean(false);
    else if (c.Type != dtGuid) par->SetAsInteger(7);
    std::unique_ptr<TZvParameter> before(par->Clone());
    TStringList errors;
    // An error line from before the call shows that the change appends to the list and does not
    // clear it; a refused value therefore ends with two lines, an accepted one with one.
    errors.Add(u"earlier");
    ev.FieldsMultiChange(c.Text, field, par.get(), &errors);
    const std::string what = std::to_string(c.Type) + " " + S8(c.Text);
    if (!c.Stored) {
      ASSERT_EQ(errors.Count(), 2) << what;
      EXPECT_EQ(errors.Get(1), u"Chyba ve v\u00fdrazu polo\u017eky \"X\"") << what;
      EXPECT_TRUE(par->IsSame(before.get(), ckBasic)) << what;
      continue;
    }
    EXPECT_EQ(errors.Count(), 1) << what << " " << S8(errors.Text());
    // Each type is compared in a form that keeps all its digits: currency as whole ten-thousandths
    // (0.3 is 3000) and 64-bit integers as integers, since a double cannot hold them all.
    switch (c.Type) {
      case dtString: case dtMemo: EXPECT_EQ(par->GetAsString(), c.Stored) << what; break;
      case dtBoolean: EXPECT_EQ(par->GetAsBoolean() ? u"True" : u"False", UnicodeString(c.Stored)) << what; break;
      case dtCurrency: case dtBCD:
        EXPECT_EQ(par->GetAsCurrency().Scaled, std::llround(std::stod(S8(c.Stored)) * 10000)) << what;
        break;
      case dtInt64: EXPECT_EQ(par->GetAsInt64(), std::stoll(S8(c.Stored))) << what; break;
      default: EXPECT_DOUBLE_EQ(par->GetAsFloat(), std::stod(S8(c.Stored))) << what; break;
    }
  }
  // A blank expression changes nothing and adds nothing.
  std::unique_ptr<TZvParameter> d(TZvParameter::CreateFromDataType(dtDateTime, u"X"));
  d->SetAsDateTime(kEvObjNewYearsEve);
  TZvBusinessFieldDescRecord field;
  field.Name = u"X";
  field.DataType = dtDateTime;
  TStringList errors;
  // A blank expression is not the same as an expression with an empty result: '' in the table
  // above clears a date to 0, while this one keeps it.
  ev.FieldsMultiChange(u" ", field, d.get(), &errors);
  EXPECT_EQ(d->GetAsDateTime(), kEvObjNewYearsEve);
  EXPECT_EQ(errors.Count(), 0);
}

TEST(EvalObjDates, MaskedDateTexts) {
  struct TCase {
    const char16_t* Text;
    TDateTime Value;
  };
  // The year is taken as written, so 24 means the year 24 and not 2024. Outer blanks are ignored,
  // and a text that is no date gives 0 instead of raising. The day 65543 is 65536 + 7, which would
  // pass for 7 if cut to 16 bits.
  for (const TCase& c : {TCase{u"7.3.24", EncodeDate(24, 3, 7)}, TCase{u" 31.12.2024 ", kEvObjNewYearsEve},
                         TCase{u"5.13.2024", 0}, TCase{u"1.2", 0}, TCase{u".  .", 0}, TCase{u"", 0},
                         TCase{u"x.1.2024", 0}, TCase{u"31.2.2024", 0}, TCase{u"65543.3.2024", 0},
                         TCase{u"-1.3.2024", 0}})
    EXPECT_EQ(ZvWMCFStrToDateConvert(c.Text), c.Value) << S8(c.Text);
}

// --- the object and parameter evaluator ---------------------------------------------------

TEST_F(EvalObjTest, ParameterPaths) {
  TZvParameters params;
  TZvParameter* a = params.NewFromDataType(dtString, u"A");
  a->NewFromDataType(dtInteger, u"B")->SetAsInteger(7);
  a->NewFromDataType(dtString, u"C")->NewFromDataType(dtFloat, u"D")->SetAsFloat(1.5);
  // Without a parameter list the dotted path has nothing to walk, and the whole path is reported
  // as the unknown name.
  EXPECT_EQ(EvObjShow(ev.EvalObject(nullptr, u"[A.B]")), "error Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: A.B" + std::string());
  double v = 0;
  UnicodeString error;
  // Each dot steps into a child parameter, to more than one level: A.B is 7 and A.C.D is 1.5,
  // together 8.5.
  EXPECT_TRUE(ev.TryEvalObjectAsFloat(nullptr, &params, u"[A.B]+[A.C.D]", v, error)) << S8(error);
  EXPECT_EQ(v, 8.5);
  // A parameter whose own name contains the dot wins over the path, so [A.B] now gives 9 and no
  // longer the child's 7.
  params.NewFromDataType(dtInteger, u"A.B")->SetAsInteger(9);
  EXPECT_EQ(ev.EvalObjectAsString(nullptr, &params, u"[A.B]"), u"9");
  params.NewFromDataType(dtInteger, u".A")->SetAsInteger(3);
  EXPECT_EQ(ev.EvalObjectAsString(nullptr, &params, u"[.A]"), u"3");
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[.B]", error, error));

  // A parameter named like a field of the object wins over the field.
  params.NewFromDataType(dtString, u"Name")->SetAsString(u"parametr");
  EXPECT_EQ(ev.EvalObjectAsString(Firm(), &params, u"[Name]"), u"parametr");
  EXPECT_EQ(ev.EvalObjectAsString(Firm(), u"[Name]"), u"Kvor");

  // One step into an object: by object or by handle.
  params.NewFromDataType(dtObject, u"Firm")->SetAsObject(firm.get());
  // The handle is a 64-bit number, so it is stored with SetAsFullInt64 of the concrete parameter
  // class. The evaluator turns it back into the object when a path continues past the parameter.
  auto* handle = static_cast<TZvIntegerParameter*>(params.NewFromDataType(dtInteger, u"H"));
  handle->SetAsFullInt64(TZvObjectHandles::HandleOf(firm.get()));
  EXPECT_EQ(ev.EvalObjectAsString(nullptr, &params, u"[Firm.Name]+[H.Code]"), u"KvorK1");
  firm->ProtectName = true;
  TZvEvalDisplayResult protectedName = ev.EvalDisplay(IRef<IZvBusinessObject>(), &params, u"[Firm.Name]", u"");
  // The refusal comes from the firm reached through a parameter, and still arrives as data
  // protection and not as a general error. ProtectName is reset below because the firm is read
  // again later.
  EXPECT_EQ(protectedName.ExceptionType, ZvEvETDataProtection);
  EXPECT_EQ(ev.EvalAmount(nullptr, &params, u"[Firm.Name]").ExceptionType, ZvEvETDataProtection);
  firm->ProtectName = false;

  // Integers that name no object fail the evaluation, touching nothing.
  params.NewFromDataType(dtInteger, u"X")->SetAsInteger(12345);
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[X.Name]", error, error));
  EXPECT_EQ(error, u"P\u0159i vyhodnocov\u00e1n\u00ed v\u00fdrazu do\u0161lo k chyb\u011b:\r\nTry evaluate object as "
                   u"integer on 64b. platform\r\n\r\nV\u00fdraz:\r\nX.Name");
  // The firm is released at the end of the inner block, which leaves a handle to an object that no
  // longer exists. The evaluator has to notice this from the handle alone, without touching the
  // object.
  int64_t stale = 0;
  {
    IRef<TTestFirm> gone = NewFirm();
    stale = TZvObjectHandles::HandleOf(gone.get());
  }
  auto* staleParam = static_cast<TZvIntegerParameter*>(params.NewFromDataType(dtInteger, u"S"));
  staleParam->SetAsFullInt64(stale);
  params.NewFromDataType(dtObject, u"Empty");
  for (const char16_t* text : {u"[S.Name]", u"[Empty.Name]"}) {
    EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, text, error, error));
    EXPECT_NE(error.find(u"Parametr neodkazuje na platn\u00fd objekt"), UnicodeString::npos) << S8(error);
  }
  TStringList notAnObject;
  // A string list is an object but not a business object, so the step to .Name fails on the cast
  // and not on a missing field.
  params.NewFromDataType(dtObject, u"List")->SetAsObject(&notAnObject);
  EXPECT_FALSE(ev.TryEvalObjectAsString(nullptr, &params, u"[List.Name]", error, error));
  EXPECT_EQ(error, u"Invalid class typecast");
}

TEST_F(EvalObjTest, ObjectsAndDataSets) {
  // Fields of the object; its errors are the evaluation's.
  EXPECT_EQ(ev.EvalObjectAsFloat(Firm(), u"[Amount]*2"), 5);
  EXPECT_EQ(ev.EvalObjectAsFloat(Firm(), u"[Datum]"), static_cast<double>(kEvObjNewYearsEve));
  UnicodeString text, error;
  EXPECT_TRUE(ev.TryEvalObjectAsString(Firm(), u"[Datum]", text, error));
  // Evaluated as a string, a date field gives the same text as the field itself, not its day
  // number; as a float it gives the day number, as checked above.
  EXPECT_EQ(text, firm->Values[4]->GetAsString());
  EXPECT_EQ(EvObjShow(ev.EvalObject(Firm(), u"[Missing]")).rfind("error Nezn\u00e1m\u00e1 polo\u017eka", 0), 0u);
  firm->ProtectName = true;
  EXPECT_THROW(ev.EvalObjectExcept(Firm(), u"[Name]"), EDataProtection);
  firm->ProtectName = false;

  // The data set is read only when no object is set.
  IRef<TEvObjMemoryRows> rows = MakeObj<TEvObjMemoryRows>(&Table());
  IRef<IZvDataSetToEvaluator> ds(rows);
  EXPECT_TRUE(ev.EvalCondition(ds, nullptr, u"[Qty]=3").Data);
  EXPECT_TRUE(ev.EvalCondition(ds, nullptr, u"[D]=45657").Data);
  // This form gives the field's date text. The plain EvalDisplay in the next line has the day
  // number 45657 for the same field in DataExt.
  EXPECT_EQ(ev.EvalDisplayWithDateTimeOption(ds, nullptr, u"[D]", u"").Data, Table().FieldByName(u"D")->AsString());
  EXPECT_TRUE(ev.EvalDisplay(ds, nullptr, u"[D]", u"").DataExt == 45657);
  EXPECT_EQ(ev.EvalDisplay(ds, nullptr, u"[Name]", u"").Data, u"\u0158\u00e1dek");
  // The field exists in the table, but a large integer has no counterpart in the evaluator, so it
  // is treated like an unknown variable.
  EXPECT_EQ(ev.EvalDisplay(ds, nullptr, u"[Big]", u"").ExceptionError, u"Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: Big");
  const int reads = rows->Reads;
  TEvObjSpyEvaluator both;
  TZvObjectEvaluator copy;
  // Copying in the middle of the read hands the object of the running call to copy. Nothing resets
  // copy afterwards, so it still holds the firm when the call on both has ended.
  both.OnRead = [&] { copy.Assign(&both); };
  EXPECT_EQ(both.EvalDisplay(Firm(), nullptr, u"[Name]", u"").Data, u"Kvor");
  EXPECT_EQ(copy.BusinessObject().get(), Firm().get());
  both.OnRead = nullptr;
  EXPECT_EQ(rows->Reads, reads);

  // Whatever a call set is nil after it, also after Assign and a raise.
  TZvParameters params;
  std::unique_ptr<TZvParameter> out(TZvParameter::CreateFromDataType(dtString, u"O"));
  TZvBusinessFieldDescRecord field;
  field.Name = u"O";
  field.DataType = dtString;
  TStringList errors;
  int64_t i = 0;
  double f = 0;
  bool b = false;
  TDateTime d = 0;
  // Covers the entry points with an object, a data set, and with or without parameters. Some are
  // meant to fail, such as 'x' read as an integer, so that the clean-up after a raise is checked
  // too.
  const std::vector<std::function<void()>> calls = {
      [&] { copy.EvalCondition(&params, u"1"); },
      [&] { copy.EvalCondition(Firm(), &params, u"[Name]"); },
      [&] { copy.EvalCondition(ds, &params, u"[Qty]"); },
      [&] { copy.EvalDisplay(Firm(), &params, u"[Name]", u""); },
      [&] { copy.EvalDisplay(ds, &params, u"[Qty]", u""); },
      [&] { copy.EvalDisplayWithDateTimeOption(Firm(), &params, u"[Datum]", u""); },
      [&] { copy.EvalDisplayWithDateTimeOption(ds, &params, u"[D]", u""); },
      [&] { copy.EvalQRAExecutive(Firm(), &params, u"[Name]", out.get()); },
      [&] { copy.EvalAmount(Firm(), &params, u"[Amount]"); },
      [&] { copy.FieldsMultiChange(Firm(), &params, u"[Name]", field, out.get(), &errors); },
      [&] { copy.EvalObject(Firm(), u"[Name]"); },
      [&] { copy.EvalObjectExcept(Firm(), u"[Name]"); },
      [&] { copy.TryEvalObjectAsString(Firm(), u"[Name]", text, error); },
      [&] { copy.TryEvalObjectAsString(Firm(), &params, u"[Name]", text, error); },
      [&] { copy.EvalObjectAsString(Firm(), u"[Name]"); },
      [&] { copy.EvalObjectAsString(Firm(), &params, u"[Name]"); },
      [&] { copy.EvalObjectAsStringDef(Firm(), u"[Name]", u""); },
      [&] { copy.TryEvalObjectAsInteger(Firm(), u"1", i, error); },
      [&] { copy.EvalObjectAsInteger(Firm(), u"'x'"); },
      [&] { copy.EvalObjectAsIntegerDef(Firm(), u"1", 0); },
      [&] { copy.TryEvalObjectAsFloat(Firm(), u"[Amount]", f, error); },
      [&] { copy.TryEvalObjectAsFloat(Firm(), &params, u"[Amount]", f, error); },
      [&] { copy.EvalObjectAsFloat(Firm(), u"[Amount]"); },
      [&] { copy.EvalObjectAsFloatDef(Firm(), u"[Amount]", 0); },
      [&] { copy.TryEvalObjectAsBoolean(Firm(), u"1", b, error); },
      [&] { copy.TryEvalObjectAsBoolean(Firm(), &params, u"1", b, error); },
      [&] { copy.EvalObjectAsBoolean(Firm(), u"1"); },
      [&] { copy.EvalObjectAsBoolean(Firm(), &params, u"1"); },
      [&] { copy.EvalObjectAsBooleanDef(Firm(), u"1", false); },
      [&] { copy.TryEvalObjectAsDateTime(Firm(), u"[Datum]", d, error); },
      [&] { copy.EvalObjectAsDateTime(Firm(), u"[Datum]"); },
      [&] { copy.EvalObjectAsDateTimeDef(Firm(), u"[Datum]", 0); },
  };
  both.OnRead = [&] { copy.Assign(&both); };
  for (size_t n = 0; n < calls.size(); ++n) {
    // Before each call, copy is given a data set and parameters left over from a foreign call. The
    // call under test has to clear these as well, even where it sets only an object itself.
    both.EvalCondition(ds, &params, u"[Qty]");
    // Makes sure there is something to clear; without it the null checks below could pass for a
    // copy that had never been filled.
    ASSERT_TRUE(copy.DataSet() && copy.Variables()) << n;
    try {
      calls[n]();
    } catch (const ZvError&) {
    }
    EXPECT_EQ(copy.BusinessObject(), nullptr) << n;
    EXPECT_EQ(copy.DataSet(), nullptr) << n;
    EXPECT_EQ(copy.Variables(), nullptr) << n;
    EXPECT_FALSE(copy.DateAsString()) << n;
    EXPECT_FALSE(copy.Prepared()) << n;
  }
  EXPECT_EQ(both.BusinessObject(), nullptr);
}

// --- the field-list evaluator ------------------------------------------------------------------

TEST_F(EvalObjTest, FieldLists) {
  TZvFieldList list;
  list.Add(u"Amount", u"\u010c\u00e1stka", dtInteger)->SetAsInteger(5);
  list.AddObjectLink(u"Firm", u"Firma", kTestFirmClass)->SetAsString(u"0000000001");
  list.AddObjectLink(u"Other", u"Jin\u00e1", kTestFirmClass)->SetAsString(u"0000000002");
  // Field names are compared without regard to case, so "amount" collides with "Amount". The
  // refused field is not added and the count stays at 3.
  EXPECT_THROW(list.Add(u"amount", u"", dtString), Exception);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(list.IndexOfName(u"Amount"))->Value()->GetAsInteger(), 5);

  TZvFieldListEvaluator fl;
  fl.SetReportChannel(channelID);
  EXPECT_EQ(fl.EvalFieldsAsInteger(&list, u"[Amount]*2"), 10);
  EXPECT_EQ(fl.Variables(), nullptr);
  UnicodeString s, error;
  for (const char16_t* unknown : {u"[Missing]", u"[Firm.]", u"[Nobody.Name]", u"[.Amount]"}) {
    EXPECT_FALSE(fl.TryEvalFieldsAsString(&list, unknown, s, error)) << S8(unknown);
    EXPECT_EQ(error.rfind(u"Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: ", 0), 0u) << S8(error);
  }
  // None of the failing paths made a firm, not even [Firm.], which names a valid link but no field
  // after it.
  EXPECT_EQ(firmsMade, 0);

  // Without load caching every read loads; with it, a new identifier only.
  EXPECT_EQ(fl.EvalFieldsAsString(&list, u"[Firm.Name]+[Firm.Name]"), u"Firma 0000000001Firma 0000000001");
  // One object serves both reads, but each read loads it again: one "Make" line and two "Load"
  // lines.
  EXPECT_EQ(CountCalls(world.Log, u"Make " + ZRLGuid::Pack(kTestFirmClass)), 1u);
  EXPECT_EQ(CountCalls(world.Log, u"#1 Load 0000000001"), 2u);
  fl.SetLoadCaching(true);
  fl.EvalFieldsAsString(&list, u"[Firm.Name]+[Firm.Name]");
  // The shared firm already holds 0000000001 from the evaluation before, so with caching on, two
  // more reads add no load and the count stays at 2.
  EXPECT_EQ(CountCalls(world.Log, u"#1 Load 0000000001"), 2u);
  // Two links of one class share the object, loaded as they alternate.
  EXPECT_EQ(fl.EvalFieldsAsString(&list, u"[Other.Name]+[Firm.Name]"), u"Firma 0000000002Firma 0000000001");
  EXPECT_EQ(CountCalls(world.Log, u"Make " + ZRLGuid::Pack(kTestFirmClass)), 1u);
  // Reading Other loaded 0000000002 into the shared firm, so going back to Firm had to load
  // 0000000001 once more: 2 + 1 = 3. Caching remembers the last identifier only.
  EXPECT_EQ(CountCalls(world.Log, u"#1 Load 0000000001"), 3u);
  EXPECT_EQ(fl.Objects()->Count(), 1);
  // The fixture's own firm is not the one behind the link. The member is pointed at the firm the
  // evaluator made, so that ProtectName acts on the object really read.
  firm = IRef<TTestFirm>(dynamic_cast<TTestFirm*>(fl.Objects()->GetObject(0).get()));
  firm->ProtectName = true;
  EXPECT_EQ(fl.EvalDisplay(&list, u"[Firm.Name]", u"").ExceptionType, ZvEvETDataProtection);
  firm->ProtectName = false;

  // Every form sets the list for the call alone.
  EXPECT_TRUE(fl.EvalCondition(&list, u"[Amount]=5").Data);
  EXPECT_EQ(fl.EvalDisplayWithDateTimeOption(&list, u"[Amount]", u"0.0").Data, u"5.0");
  EXPECT_EQ(EvObjShow(fl.EvalFields(&list, u"[Amount]")), "int 5");
  EXPECT_EQ(EvObjShow(fl.EvalFieldsExcept(&list, u"[Amount]")), "int 5");
  EXPECT_EQ(fl.EvalFieldsAsStringDef(&list, u"[x]", u"d"), u"d");
  int64_t i = 0;
  EXPECT_TRUE(fl.TryEvalFieldsAsInteger(&list, u"[Amount]", i, error));
  EXPECT_EQ(fl.EvalFieldsAsIntegerDef(&list, u"'x'", 4), 4);
  double f = 0;
  EXPECT_TRUE(fl.TryEvalFieldsAsFloat(&list, u"[Amount]/2", f, error));
  EXPECT_EQ(f, 2.5);
  EXPECT_EQ(fl.EvalFieldsAsFloat(&list, u"[Amount]"), 5);
  EXPECT_EQ(fl.EvalFieldsAsFloatDef(&list, u"'x'", 4), 4);
  bool b = false;
  EXPECT_TRUE(fl.TryEvalFieldsAsBoolean(&list, u"[Amount]", b, error));
  EXPECT_TRUE(fl.EvalFieldsAsBoolean(&list, u"[Amount]"));
  EXPECT_FALSE(fl.EvalFieldsAsBooleanDef(&list, u"[x]", false));
  TDateTime d = 0;
  EXPECT_TRUE(fl.TryEvalFieldsAsDateTime(&list, u"[Amount]", d, error));
  EXPECT_EQ(fl.EvalFieldsAsDateTime(&list, u"[Amount]"), 5);
  EXPECT_EQ(fl.EvalFieldsAsDateTimeDef(&list, u"[x]", 3), 3);
  EXPECT_THROW(fl.EvalFieldsAsInteger(&list, u"[x]"), ZvError);
  EXPECT_EQ(fl.Variables(), nullptr);
  EXPECT_FALSE(fl.Prepared());

  // Without a channel the linked object cannot be made.
  TZvFieldListEvaluator lone;
  // Plain fields need no channel and still evaluate. Only the step into a linked object fails, and
  // the failure comes back as an error result and not as an exception.
  EXPECT_EQ(lone.EvalFields(&list, u"[Amount]").intResult, 5);
  EXPECT_EQ(lone.EvalFields(&list, u"[Firm.Name]").strResult.rfind(u"Assertion failure", 0), 0u);
}

TEST_F(EvalObjTest, FieldListsOwnedAndShared) {
  auto* own = new TZvFieldList();
  own->Add(u"A", u"", dtInteger)->SetAsInteger(1);
  TZvFieldListEvaluator owner;
  // Ownership is switched on before the list is handed over. From then on the list belongs to the
  // evaluator, and the test does not delete it.
  owner.SetOwnsVariables(true);
  owner.SetVariables(own);
  owner.SetLoadCaching(true);
  EXPECT_EQ(owner.EvalAsInteger(u"[A]"), 1);

  TZvFieldListEvaluator copy;
  copy.Assign(&owner);
  EXPECT_TRUE(copy.OwnsVariables());
  EXPECT_TRUE(copy.LoadCaching());
  ASSERT_NE(copy.Variables(), nullptr);
  // An owning evaluator is copied together with its list, so two owners never hold the same one.
  // Changing the first list to 2 below leaves the copy at 1.
  EXPECT_NE(copy.Variables(), own);
  own->Items(0)->Value()->SetAsInteger(2);
  EXPECT_EQ(copy.EvalAsInteger(u"[A]"), 1);

  // A list passed for one call is never freed, and the own list returns.
  TZvFieldList passed;
  passed.Add(u"A", u"", dtInteger)->SetAsInteger(7);
  // Even with ownership on, the list of a single call only stands in for the evaluator's own one;
  // passed lives on the stack and must not be deleted.
  EXPECT_EQ(owner.EvalFieldsAsInteger(&passed, u"[A]"), 7);
  EXPECT_EQ(owner.Variables(), own);
  EXPECT_EQ(passed.Count(), 1);

  TZvFieldListEvaluator sharer;
  sharer.SetVariables(&passed);
  TZvFieldListEvaluator shared;
  // Without ownership, Assign copies only the pointer and both evaluators read the same list. The
  // caller has to keep that list alive while either of them uses it.
  shared.Assign(&sharer);
  EXPECT_FALSE(shared.OwnsVariables());
  EXPECT_EQ(shared.Variables(), &passed);
  // A clone evaluates the same list.
  std::unique_ptr<TQREvaluator> clone(sharer.Clone());
  EXPECT_EQ(dynamic_cast<TZvFieldListEvaluator*>(clone.get())->Variables(), &passed);
  // Detaching a list that is not owned must not free it, which the count below confirms.
  sharer.SetVariables(nullptr);
  shared.SetVariables(nullptr);
  EXPECT_EQ(passed.Count(), 1);
}

// --- the key-value evaluator of business objects -------------------------------------------------

TEST_F(EvalObjTest, KeyValueEvaluatorsPerThread) {
  TZvKeyValueEvaluator* e = ZvGetKeyValueEvaluator();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->GetPrepared());
  TZvKeyValueResult r = e->EvalObject(Firm(), u"[Code]+'-'+[Name]");
  EXPECT_EQ(r.Kind, TZvKeyValueResult::resString);
  EXPECT_EQ(r.StrValue, u"K1-Kvor");
  // Repeated calls on one thread return the same evaluator, so its state carries over between
  // callers on that thread.
  EXPECT_EQ(ZvGetKeyValueEvaluator(), e);
  TZvKeyValueEvaluator* other = nullptr;
  // The second thread gets an evaluator of its own and finalizes its thread state before it ends.
  // The join makes the pointer safe to read here; it is only compared, never used, and as e still
  // exists the two addresses cannot coincide.
  std::thread([&] {
    other = ZvGetKeyValueEvaluator();
    uBusObjFinalizeThread();
  }).join();
  EXPECT_NE(other, e);
}
