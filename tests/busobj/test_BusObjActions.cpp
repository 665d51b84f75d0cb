// Object and class actions of a business object: the readers over persist
// actions, the action operations a caller runs, the load operations of
// owned collections with their key columns, and collection loads taking
// rows read ahead.
#include <gtest/gtest.h>

#include "Backend.Db.h"
#include "Backend.Run.h"
#include "BusObjSupport.h"
#include "Lists.h"
#include "iGenericsCollectionsFactory.h"
#include "uKeysDefinition.h"
#include "uRepObj.h"
#include "uRowBuffer.h"

namespace {

constexpr int32_t kActionRowsCode = 8;

// A firm whose rows load through actions from 40 on, which may hold rows
// read ahead for them.
class TActionsFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  IRef<IRc<TZvParamMultiRowsBuffer>> Prefetched;
  int Cleared = 0;
  int32_t GetCollectionFillActionCode(int32_t) override { return 40; }
  IRef<IRc<TZvParamMultiRowsBuffer>> GetPrefetchedCollectionData(int32_t) override { return Prefetched; }
  void ClearPrefetchedCollectionData(int32_t) override {
    ++Cleared;
    Prefetched = nullptr;
  }
};

// Keeps the first column of every record added.
class TActionRowTexts : public TTestCollection {
 public:
  int32_t AddRecord(const TZvCustomRowBuffer* ABuffer) override {
    Texts.push_back(const_cast<TZvCustomRowBuffer*>(ABuffer)->GetDataAsString(0));
    return static_cast<int32_t>(Texts.size()) - 1;
  }
  IRef<IZvKeysDefinition> GetKeysDefinition() override { return nullptr; }
  std::vector<UnicodeString> Texts;
};

class BusObjActions : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TActionsFirm>(app.Context()).get()));
      if (ACLSID == kTestRowClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TTestRow>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    os = OpenSpace();
    os->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
    SQL(os).Exec(u"create table ROWS_(CODE VARCHAR(10)); insert into ROWS_ values('A'), ('B'), ('C');");
    auto& d = SQL(os).DefineClass(kTestFirmClass);
    d.SetCmdObjectAction(30, u"select CODE from ROWS_ where CODE = 'none'");
    d.SetCmdClassAction(31, u"select CODE, 7 as N from ROWS_ order by CODE");
    d.SetCmdObjectAction(32, u"select count(*) from ROWS_");
    d.SetCmdObjectAction(33, u"select :OBJID");
    d.SetCmdObjectAction(34, u"select :P");
    d.SetCmdObjectAction(35, u"select CODE from NOWHERE");
    d.SetCmdObjectAction(40, u"select 'base'");
    d.SetCmdObjectAction(41, u"select CODE from ROWS_ order by CODE desc");
  }
  void TearDown() override {
    os = nullptr;
    BusObjFixture::TearDown();
  }
  IRef<TActionsFirm> Firm() {
    IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
    IRef<TActionsFirm> f(dynamic_cast<TActionsFirm*>(bo.get()));
    f->NewWithIdentity(u"0000000117");
    return f;
  }
  // Row keys with these action maps.
  static void RowKeys(std::initializer_list<TZvBusinessKeyActionMap> AMaps) {
    StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
      IRef<IZvStructureDefinition> d;
      m->GetStructure(kTestRowClass, d);
      int n = 0;
      for (TZvBusinessKeyActionMap map : AMaps) {
        TZvBusinessKeyDescRecord k;
        k.SetName(UnicodeString(u"K") + IntToStr(++n));
        k.SetSQL(u"A.CODE");
        k.Map = map;
        d->RegisterKey(k);
      }
    });
  }
  IRef<TZvObjectSpace> os;
};

}  // namespace

TEST_F(BusObjActions, ReadersOfObjectAndClassActions) {
  IRef<TActionsFirm> f = Firm();
  UnicodeString text = u"stale";
  TStringList list;
  list.Add(u"stale");
  EXPECT_FALSE(f->GetStringFromObjectAction(30, nullptr, text));
  EXPECT_EQ(text, u"");
  EXPECT_FALSE(f->LoadStringsFromObjectAction(30, nullptr, &list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(f->LoadStringsFromClassAction(31, nullptr, &list));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0) + list.Get(1) + list.Get(2), u"ABC");
  EXPECT_TRUE(f->GetStringFromClassAction(31, nullptr, text));
  EXPECT_EQ(text, u"A");
  TZvParameters rows;
  TZvParameters params;
  params.NewFromDataType(dtInteger, u"P")->SetAsInteger(9);
  EXPECT_TRUE(f->LoadParamsListFromObjectAction(&rows, 34, &params));
  ASSERT_EQ(rows.Count(), 1);
  // A failing action passes its error; the readers still work afterwards.
  EXPECT_ANY_THROW(f->GetStringFromObjectAction(35, nullptr, text));
  EXPECT_ANY_THROW(f->LoadStringsFromClassAction(35, nullptr, &list));
  EXPECT_TRUE(f->GetStringFromObjectAction(32, nullptr, text));
  EXPECT_EQ(text, u"3");
  // The generic list form reads the same way, emptied first.
  IRef<IZvStrings<TVoid>> generic = CFxCollectionsFactory<TVoid>::NewStrings();
  generic->Add(u"stale");
  EXPECT_TRUE(f->LoadStringsFromObjectAction(41, nullptr, generic));
  EXPECT_EQ(generic->ToStringArray(), (std::vector<UnicodeString>{u"C", u"B", u"A"}));
  EXPECT_FALSE(f->LoadStringsFromObjectAction(30, nullptr, generic));
  EXPECT_EQ(generic->GetCount(), 0);
}

TEST_F(BusObjActions, ActionOperationsAreValues) {
  IRef<TActionsFirm> f = Firm();
  std::vector<UnicodeString> heard;
  auto first = [](const TActionResult& R) {
    R.Rows->Get()->FirstRow();
    return R.Rows->Get()->GetDataAsString(0);
  };
  TOp<TEntityProcRef> count =
      f->CreateObjectActionOp(32, [&](const TActionResult& R, const IRef<IEntity>&) { heard.push_back(first(R)); });
  // Built before the object changes its identifier: it keeps the old one.
  TOp<TEntityProcRef> oid =
      f->CreateObjectActionOp(33, [&](const TActionResult& R, const IRef<IEntity>&) { heard.push_back(first(R)); });
  f->NewWithIdentity(u"0000000999");
  TEntityProcRef one = Run::Op(IRef<IZvObjectSpace>(os), count);
  SQL(os).Exec(u"insert into ROWS_ values('D');");
  TEntityProcRef two = Run::Op(IRef<IZvObjectSpace>(os), count);
  EXPECT_TRUE(heard.empty());  // nothing runs until a procedure is applied
  two(nullptr);
  one(nullptr);
  Run::Op(IRef<IZvObjectSpace>(os), oid)(nullptr);
  // The parameters are exactly those the procedure writes.
  Run::Op(IRef<IZvObjectSpace>(os),
          f->CreateObjectActionOp(34, [](TZvInputRowBuffer& B) { B.NewStrData(u"P", u"zadáno"); },
                                  [&](const TActionResult& R, const IRef<IEntity>&) { heard.push_back(first(R)); }))(
      nullptr);
  EXPECT_EQ(heard, (std::vector<UnicodeString>{u"4", u"3", u"0000000117", u"zadáno"}));
}

TEST_F(BusObjActions, CollectionLoadsThroughTheCommonKeyAction) {
  RowKeys({0b011, 0b110});  // {0, 1} and {1, 2}: action 1 of both
  IRef<TActionsFirm> f = Firm();
  TActionResult r = Run::Op(IRef<IZvObjectSpace>(os), f->CreateLoadCollectionOp(u"0000000117", kActionRowsCode));
  ASSERT_TRUE(r.Rows);
  r.Rows->Get()->FirstRow();
  EXPECT_EQ(r.Rows->Get()->RowCount(), 3);
  EXPECT_EQ(r.Rows->Get()->GetDataAsString(0), u"C");  // action 41
  // Not an owned collection.
  EXPECT_THROW(f->CreateLoadCollectionOp(u"0000000117", 1), EAssertionFailed);

  // Rows read ahead are taken once; then the load action runs.
  f->Prefetched = r.Rows;
  IRef<TActionRowTexts> rows = MakeObj<TActionRowTexts>();
  f->LoadCollection(kActionRowsCode, IRef<IZvBusinessMonikerCollection>(rows), true);
  EXPECT_EQ(rows->Texts, (std::vector<UnicodeString>{u"C", u"B", u"A"}));
  EXPECT_EQ(f->Cleared, 1);
  rows->Texts.clear();
  f->LoadCollection(kActionRowsCode, IRef<IZvBusinessMonikerCollection>(rows), true);
  EXPECT_EQ(rows->Texts, (std::vector<UnicodeString>{u"base"}));  // no keys: the base action
}

TEST_F(BusObjActions, KeysWithoutACommonActionRaise) {
  RowKeys({0b001, 0b010});
  IRef<TActionsFirm> f = Firm();
  ZvTestExpectError([&] { f->CreateLoadCollectionOp(u"0000000117", kActionRowsCode); }, 1523,
                    u"Nepodporovaná sekvence klíčů");
}
