// The raw data set of a statement's data set: the action it reads through
// carries the prepared input and the master's linking values.
#include "DB.h"
#include "PrepareRig.h"
#include "RxMemDS.h"
#include "uDynamicSQLRawDataSet.h"

namespace {

// Checks that an action made by a raw data set carries the prepared SQL and, for a detail, the
// linking values of the master's current record. The fixture stores MAIN and its detail ROWS,
// makes the statement with the raw data set factory and opens an in-memory master with one record
// behind a data source. A test must prepare the statement before it asks a raw data set for an
// action, and must set the master source and fields before it expects linking values.
struct RawDataSet : PrepareRig {
  RawDataSet() {
    Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
      Field(DataSet(d, u"MAIN", u"SELECT {FIELDS} FROM T A"), u"ID", u"A.ID");
      DataSet(d, u"ROWS", u"SELECT B.ID FROM R B WHERE B.Parent_ID = :ID AND B.Firm_ID = :FIRM_ID")->Master = u"MAIN";
    });
    // The factory decides the class of the data sets, and Raw depends on it: with another one its
    // cast gives null.
    s = TZvDynamicSQL::New(kStmtDefinition, IRef<IZvObjectSpace>(space), TZvDynamicSQLRawDataSetFactory::Class(),
                           false);
    made.push_back(s);
    master.FieldDefs().Add(u"ID", ftString, 10);
    master.FieldDefs().Add(u"FIRM_ID", ftInteger);
    master.SetName(u"MAIN");
    master.Open();
    master.AppendRecord({Variant(u"0000000101"), Variant(int32_t(7))});
    source.SetDataSet(&master);
  }
  // The body runs before the members are destroyed, so the source lets go of the master while both
  // still exist.
  ~RawDataSet() override { source.SetDataSet(nullptr); }
  TZvDynamicSQLRawDataSet* Raw(int32_t AIndex) { return dynamic_cast<TZvDynamicSQLRawDataSet*>(s->GetDataSet(AIndex)); }
  // Lists the inputs as name=value in the order of the structure. Integers are read as such and
  // other types as strings, so it suits just the types used here.
  static std::vector<UnicodeString> Inputs(TZvInputRowBuffer* AInputs) {
    std::vector<UnicodeString> r;
    for (int32_t i = 0; i < AInputs->Structure().FieldCount(); ++i) {
      const auto& f = AInputs->Structure().Fields(i);
      r.push_back(f.fFieldName + u"=" +
                  (f.fDataType == dtInteger ? IntToStr(AInputs->GetIntData(i)) : AInputs->GetStrData(i)));
    }
    return r;
  }
  IRef<IZvDynamicSQL> s;
  TRxMemoryData master{nullptr};
  TDataSource source{nullptr};
};

TEST_F(RawDataSet, WithoutMasterTheActionTakesThePreparedInput) {
  ASSERT_NE(Raw(0), nullptr);
  s->Prepare();
  IRef<IZvPersistAction> a = Raw(0)->NewPersistAction();
  IRef<IZvPersistAction> b = Raw(0)->NewPersistAction();
  EXPECT_NE(a.get(), b.get()) << "a new action each time";
  EXPECT_NE(a.get(), s->GetSQLAction(0).get());
  EXPECT_EQ(Inputs(a->GetInputParams()), (std::vector<UnicodeString>{u"@{SQL}=SELECT A.ID FROM T A"}));
  // Though a separate object, the new action has the same input as the statement's own action.
  EXPECT_EQ(Inputs(a->GetInputParams()), Inputs(s->GetSQLAction(0)->GetInputParams()));
  EXPECT_EQ(space->Log.back(), u"action 1 by user");
}

TEST_F(RawDataSet, MasterValuesGoIntoThePreparedInput) {
  TZvParameters map;
  map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID");
  map.NewFromDataType(dtString, u"ROWS")->SetAsString(u"");
  s->Prepare(&map, nullptr);
  TZvDynamicSQLRawDataSet* rows = Raw(1);
  rows->SetMasterSource(&source);
  // Semicolon with a space, comma and plain space all separate the field names and must give the
  // same inputs.
  for (const char16_t* fields : {u"ID; FIRM_ID", u"ID,FIRM_ID", u"ID FIRM_ID"}) {
    rows->SetMasterFields(fields);
    IRef<IZvPersistAction> a = rows->NewPersistAction();
    EXPECT_EQ(Inputs(a->GetInputParams()),
              (std::vector<UnicodeString>{u"@{SQL}=SELECT B.ID FROM R B WHERE B.Parent_ID = :ID AND B.Firm_ID = :FIRM_ID",
                                          u"ID=0000000101", u"FIRM_ID=7"}))
        << S8(fields);
  }
  // The master moves on: the prepared input holds the latest values once.
  master.AppendRecord({Variant(u"0000000102"), Variant(int32_t(8))});
  // The returned action is dropped on purpose: making it also writes the master's values into the
  // statement's prepared input, which is checked next. The old values are replaced, so ID and
  // FIRM_ID still appear once.
  rows->NewPersistAction();
  EXPECT_EQ(Inputs(s->GetSQLAction(1)->GetInputParams()),
            (std::vector<UnicodeString>{u"@{SQL}=SELECT B.ID FROM R B WHERE B.Parent_ID = :ID AND B.Firm_ID = :FIRM_ID",
                                        u"ID=0000000102", u"FIRM_ID=8"}));

  // ID exists on the master and X does not, so making the action fails with an error that names X
  // and the master data set.
  rows->SetMasterFields(u"ID;X");
  ZvError e = RaisedZvError([&] { rows->NewPersistAction(); });
  EXPECT_EQ(e.ErrorCode(), 2900);
  EXPECT_EQ(e.Severity(), esFatal);
  EXPECT_EQ(e.Message(), u"Vazební položka \"X\" nebyla nalezena na datasetu \"MAIN\"");
}

}  // namespace
