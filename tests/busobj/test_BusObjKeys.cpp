// Keys of a business object: names, counts and descriptions over the fixed
// and the user-defined keys, empty key lists, key values of field, date
// and expression keys (with a recording evaluator) and key texts of a keys
// definition.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "SysUtils.h"
#include "iKeysDefinition.h"
#include "uBusinessStructure.h"
#include "uError.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"

// The expression layer's registration of its evaluators (put back after
// each test).
void uEvalObjInitialization();

namespace {

// A key reads a field through AFieldCode; an expression key passes 0 and gives its text in
// AExpression. kfNoSQLFragment is joined to whatever flags the caller passes, so a key made here
// cannot be without it.
TZvBusinessKeyDescRecord KeyRecord(const char16_t* AName, int32_t AFieldCode, const char16_t* AExpression = u"",
                                   TZvBusinessKeyFlags AFlags = 0) {
  TZvBusinessKeyDescRecord k;
  k.SetName(AName);
  k.InitializeExpressionFieldCode(AFieldCode);
  k.fExpression = AExpression;
  k.Flags = AFlags | ZvKeyFlags({kfNoSQLFragment});
  return k;
}

// What the evaluator saw, in order: "open <has space>", "eval <expr> shield
// <active>", "drop".
struct TKeyEvalRecord {
  std::vector<UnicodeString> Seen;
  // Looked up by the exact expression text. An expression with no entry makes EvalObject raise, so
  // clearing this map is how a test gets a failing evaluator.
  std::map<UnicodeString, TZvKeyValueResult> Results;
};
// The factory makes evaluators with no link to the fixture, so they write through this pointer.
// They don't check it for null: it has to be set before a key is evaluated and cleared only after
// the pooled evaluators are gone.
TKeyEvalRecord* gKeyEval = nullptr;

class TRecordingKeyEvaluator : public TZvKeyValueEvaluator {
 public:
  bool GetPrepared() const override { return fPrepared; }
  TZvKeyValueResult EvalObject(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpression) override {
    auto* bo = dynamic_cast<TZvCustomBusinessObject*>(AObject.get());
    // The line is recorded before the result is looked up, so an evaluation that raises still
    // leaves its trace. The shield is read from the object at this moment, which shows its state
    // during the evaluation and not around it.
    gKeyEval->Seen.push_back(u"eval " + AExpression + u" shield " +
                             (bo->GetDataProtection()->GetActive() ? u"on" : u"off"));
    auto it = gKeyEval->Results.find(AExpression);
    if (it == gKeyEval->Results.end()) throw Exception(u"evaluator down");
    return it->second;
  }
  void OpenReportChannel(const IRef<IZvApplicationContext>& AContext, const IRef<IZvObjectSpace>& ASpace) override {
    // Reads "space" only when both the context and the object space were handed over; a null in
    // either one gives "none".
    gKeyEval->Seen.push_back(UnicodeString(u"open ") + (AContext && ASpace ? u"space" : u"none"));
  }
  void DropReportChannel() override { gKeyEval->Seen.push_back(u"drop"); }

 private:
  bool fPrepared = false;
};

// The firm class's own keys, and an object space whose user fields bring
// the key U_Key.
class TKeyedUserSpace : public TZvObjectSpace, public virtual IZvUserDefinedStructureService {
 public:
  // The field U_X is registered together with the key that refers to it: U_Key carries the field
  // code 1000001, the same code as the field.
  explicit TKeyedUserSpace(const IRef<IZvApplicationContext>& AContext) : TZvObjectSpace(AContext, true) {
    StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(Definition); });
    TZvBusinessFieldDescRecord r;
    r.Name = u"U_X";
    r.Code = 1000001;
    r.DataType = dtString;
    r.Size = 20;
    r.Kind = ZvFieldKinds({fkPersistent});
    Definition->RegisterField(r);
    Definition->RegisterKey(KeyRecord(u"U_Key", 1000001));
  }
  void ClearStructures() override {}
  // Both identifiers are ignored, so whatever class is asked for gets this one definition and with
  // it U_Key.
  void GetStructure(const TGUID&, const TGUID&, IRef<IInterface>& AStructure) override { AStructure = Definition; }
  IRef<IZvStructureDefinition> Definition;
};

class TNoUserFieldsFirmClass : public TTestFirmClass {
 public:
  bool SupportsUserFields() const override { return false; }
};

class BusObjKeys : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    // The fixed keys go into the shared structure of the firm class, so this needs the manager's
    // write access. The order of registration is the order in which the tests expect the names:
    // two field keys over codes 1 and 4, then one key with an expression and no field.
    StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
      IRef<IZvStructureDefinition> d;
      m->GetStructure(kTestFirmClass, d);
      d->RegisterKey(KeyRecord(u"Name", 1));
      d->RegisterKey(KeyRecord(u"Datum", 4));
      d->RegisterKey(KeyRecord(u"Expr", 0, u"Name+"));
    });
    uBusObjFinalizeThread();  // no evaluator of another factory stays pooled
    ZvSetKeyValueEvaluatorFactory([] { return std::make_unique<TRecordingKeyEvaluator>(); });
    gKeyEval = &record;
    user = MakeObj<TKeyedUserSpace>(app.Context());
  }
  void TearDown() override {
    // The order matters: pooled evaluators go first, while the pointer they write through is still
    // set, then the usual evaluators are registered again, and only then are the record and the
    // user space let go.
    uBusObjFinalizeThread();
    uEvalObjInitialization();
    gKeyEval = nullptr;
    user = nullptr;
    BusObjFixture::TearDown();
  }
  // The firm gets its object space from a callback instead of being created by one, and its state
  // is emptied by hand, so key tests need no database row behind the object.
  IRef<TTestFirm> UserFirm() {
    IRef<TTestFirm> f = NewFirm();
    f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(user); });
    f->SetStateForTest(0);
    return f;
  }
  static std::vector<UnicodeString> Names(const TZvParameters& AParams) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < AParams.Count(); ++i) r.push_back(AParams.GetParam(i)->Name());
    return r;
  }
  static std::vector<UnicodeString> Lines(const TStrings& AList) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < AList.Count(); ++i) r.push_back(AList.Get(i));
    return r;
  }
  TKeyEvalRecord record;
  IRef<TKeyedUserSpace> user;
};

}  // namespace

TEST_F(BusObjKeys, NamesCountsAndEmptyKeyLists) {
  IRef<TTestFirm> f = UserFirm();
  IZvBusinessKeys& keys = *f;
  TStringList names;
  // A line already in the list shows that GetKeyNames replaces the content and doesn't append to
  // it.
  names.Add(u"stale");
  keys.GetKeyNames(&names);
  EXPECT_EQ(Lines(names), (std::vector<UnicodeString>{u"Name", u"Datum", u"Expr", u"U_Key"}));
  EXPECT_EQ(keys.GetKeysCount(), 4);
  // Reached by its identifier as well.
  IRef<IZvBusinessKeys> q = ZvQueryInterface<IZvBusinessKeys>(IRef<IInterface>(static_cast<IZvBusinessData*>(f.get())));
  EXPECT_EQ(q.get(), &keys);

  // A class without user fields names only its own keys.
  static TNoUserFieldsFirmClass plain;
  IRef<TTestBufferObject> p = MakeObj<TTestBufferObject>(kTestFirmClass, plain, app.Context());
  // The same user space is connected as for the first firm, so U_Key is within reach;
  // SupportsUserFields returning false is what keeps it out.
  p->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(user); });
  p->GetKeyNames(&names);
  EXPECT_EQ(Lines(names), (std::vector<UnicodeString>{u"Name", u"Datum", u"Expr"}));
  EXPECT_EQ(p->GetKeysCount(), 3);

  TZvParameters data;
  data.NewFromDataType(dtInteger, u"old");
  // With null for the names GetKeys gives all four keys and drops the parameter left from before.
  // An empty list, tried next, is different: it asks for no key and leaves no parameter.
  keys.GetKeys(nullptr, &data);
  EXPECT_EQ(Names(data), (std::vector<UnicodeString>{u"Name", u"Datum", u"Expr", u"U_Key"}));
  EXPECT_EQ(data.GetParam(0)->GetDataType(), dtString);
  TStringList none;
  keys.GetKeys(&none, &data);
  EXPECT_EQ(data.Count(), 0);
  TStringList some;
  // The name is matched without regard to case, but the parameter gets the registered spelling
  // U_Key. The parameters follow the order of the request, not that of registration.
  some.Add(u"u_key");
  some.Add(u"Name");
  keys.GetKeys(&some, &data);
  EXPECT_EQ(Names(data), (std::vector<UnicodeString>{u"U_Key", u"Name"}));
  some.Add(u"Nic");
  ZvTestExpectError([&] { keys.GetKeys(&some, &data); }, 1522, u"Neznámý klíč", static_cast<int>(esFatal));
}

TEST_F(BusObjKeys, DescriptionsOfNamedOrAllKeys) {
  IRef<TTestFirm> f = UserFirm();
  auto names = [](const IRef<IZvKeysStructure>& S) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < S->GetKeyCount(); ++i) r.push_back(S->GetKeyDesc(i)->GetName());
    return r;
  };
  // Unlike GetKeys, this call passes over an unknown name without an error, and an empty list
  // means the same as null: all keys.
  TStringList asked;
  asked.Add(u"U_Key");
  asked.Add(u"Nic");  // left out
  asked.Add(u"Datum");
  IRef<IZvKeysStructure> s = f->GetKeyDescriptions(&asked);
  EXPECT_EQ(names(s), (std::vector<UnicodeString>{u"U_Key", u"Datum"}));
  EXPECT_EQ(s->GetKeyDesc(1)->fExpressionFieldCode, 4);
  EXPECT_EQ(names(f->GetKeyDescriptions(nullptr)), (std::vector<UnicodeString>{u"Name", u"Datum", u"Expr", u"U_Key"}));
  TStringList empty;
  EXPECT_EQ(f->GetKeyDescriptions(&empty)->GetKeyCount(), 4);
}

TEST_F(BusObjKeys, ValuesOfFieldAndDateKeys) {
  const TFormatSettings saved = GlobalFormatSettings();
  // The Czech settings give the decimal comma in "45292,5". The text is made inside GetKeyValues,
  // as the check comes after the settings were put back and still finds the comma.
  GlobalFormatSettings() = TFormatSettings::Czech();
  IRef<TTestFirm> f = UserFirm();
  f->SetFieldValueAsString(u"Name", u"Firma A");
  f->SetFieldValueAsDateTime(u"Datum", 45292.5);  // 1 January 2024, noon
  TZvParameters p;
  // The order of the parameters is the point: two known keys, then the unknown one, then the
  // expression key that must not be reached. An empty record proves that no evaluator channel was
  // even opened for it.
  p.NewFromDataType(dtString, u"Datum");
  p.NewFromDataType(dtString, u"name");
  p.NewFromDataType(dtString, u"Nic");
  p.NewFromDataType(dtString, u"Expr");
  ZvTestExpectError([&] { f->GetKeyValues(&p); }, 1522, u"Neznámý klíč", static_cast<int>(esFatal));
  GlobalFormatSettings() = saved;
  // The keys before the unknown one keep their values; the one after is
  // not evaluated.
  EXPECT_EQ(p.GetParam(0)->GetAsString(), u"45292,5");
  EXPECT_EQ(p.GetParam(1)->GetAsString(), u"Firma A");
  EXPECT_TRUE(record.Seen.empty());
}

TEST_F(BusObjKeys, ExpressionKeysRunWithTheShieldOff) {
  IRef<TTestFirm> f = UserFirm();
  TZvKeyValueResult dbl;
  // The result's Kind says which of its values counts; here the double 2.5 goes into a float
  // parameter. The three recorded lines show the sequence: open the channel, evaluate with the
  // shield off, drop the channel.
  dbl.Kind = TZvKeyValueResult::resDouble;
  dbl.DblValue = 2.5;
  record.Results[u"Name+"] = dbl;
  TZvParameters p;
  p.NewFromDataType(dtFloat, u"Expr");
  f->GetKeyValues(&p);
  EXPECT_EQ(p.GetParam(0)->GetAsFloat(), 2.5);
  EXPECT_EQ(record.Seen, (std::vector<UnicodeString>{u"open space", u"eval Name+ shield off", u"drop"}));
  EXPECT_TRUE(f->GetDataProtection()->GetActive());

  // Integers fill a 64-bit parameter in full.
  TZvKeyValueResult big;
  big.Kind = TZvKeyValueResult::resInt;
  // 1 << 40 is 1099511627776, more than 32 bits can hold, so a path through a 32-bit integer would
  // lose the value.
  big.IntValue = int64_t{1} << 40;
  record.Results[u"Name+"] = big;
  TZvParameters q;
  q.NewFromDataType(dtInt64, u"Expr");
  f->GetKeyValues(&q);
  EXPECT_EQ(q.GetParam(0)->GetAsInt64(), int64_t{1} << 40);

  // An error result: 1537 with the expression and the evaluator's text;
  // the channel is dropped and the shield on again.
  TZvKeyValueResult err;
  err.Kind = TZvKeyValueResult::resError;
  err.StrValue = u"Neočekávaný konec výrazu";
  record.Results[u"Name+"] = err;
  record.Seen.clear();
  ZvTestExpectError([&] { f->GetKeyValues(&p); }, 1537,
                    u"Chyba ve vyhodnocování výrazu klíče:\r\n\"Name+\"\r\nNeočekávaný konec výrazu",
                    static_cast<int>(esFatal));
  EXPECT_EQ(record.Seen, (std::vector<UnicodeString>{u"open space", u"eval Name+ shield off", u"drop"}));
  EXPECT_TRUE(f->GetDataProtection()->GetActive());

  // An evaluator that raises: the same clean-up.
  record.Results.clear();
  record.Seen.clear();
  // With Results empty the evaluator throws instead of returning an error record. The last line
  // seen must still be "drop", so the clean-up doesn't depend on EvalObject returning.
  EXPECT_THROW(f->GetKeyValues(&p), Exception);
  EXPECT_EQ(record.Seen.back(), u"drop");
  EXPECT_TRUE(f->GetDataProtection()->GetActive());
}

TEST_F(BusObjKeys, PopulateKeysInTheDefinitionsOrder) {
  IRef<TTestFirm> f = UserFirm();
  f->SetFieldValueAsString(u"Name", u"Firma B");
  IRef<IZvKeysDefinition> def = CfxKeysDefinitionFactory::New();
  def->GetKeyDescriptions()->Add(KeyRecord(u"Name", 1));
  def->GetKeyDescriptions()->Add(KeyRecord(u"Datum", 4, u"", ZvKeyFlags({kfImmutable})));
  def->GetKeyDescriptions()->Add(KeyRecord(u"U_Key", 1000001));
  def->GetKeyDescriptions()->Add(KeyRecord(u"Gone", 0, u"", ZvKeyFlags({kfImmutable})));
  TStringList lines;
  lines.Add(u"stará");
  lines.Add(u"neměnný");
  f->PopulateKeys(&lines, def);
  // The immutable key keeps its line; missing lines are appended empty.
  EXPECT_EQ(Lines(lines), (std::vector<UnicodeString>{u"Firma B", u"neměnný", u"", u""}));
  // A key no structure knows fails unless it is immutable.
  def->GetKeyDescriptions()->Add(KeyRecord(u"Nic", 0));
  ZvTestExpectError([&] { f->PopulateKeys(&lines, def); }, 1522, u"Neznámý klíč");
}
