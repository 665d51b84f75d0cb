/*
 * Checks the keys, batch rows and wire forms of database actions, the wire form of their results,
 * and how entity values find their object identifier. For the wire, an object is serialized into a
 * frame and read back into another object, so both sides must agree on the order of fields. Row
 * data sits in shared holders: copying an action shares its batch rows, while deserializing gives
 * the receiver parameters of its own.
 */
#include "Backend.Db.Types.h"
#include "RowBufferSupport.h"
#include "TestSupport.h"
#include "iZRLGuids.h"

namespace {

// The returned reader already stands at the start of the written data, so callers pass it straight
// to Deserialize.
template <class F>
IRef<IZvTCPReader> RoundTrip(F&& AWrite) {
  return WireFrameOf(AWrite);
}

// The order of creation sets the column order, which tests rely on when reading by index: Id is 0
// and Name is 1.
std::unique_ptr<TZvParameters> Params(int32_t AId, const UnicodeString& AName) {
  auto p = std::make_unique<TZvParameters>();
  p->GetOrCreateParam(dtInteger, u"Id")->SetAsInteger(AId);
  p->GetOrCreateParam(dtString, u"Name")->SetAsString(AName);
  return p;
}

TEST(ActionItem, Keys) {
  const TGUID g = ZRLGuid::CreateNew();
  const UnicodeString packed = ZRLGuid::Pack(g);
  auto cls = TActionItem::Create(g, 12, false);
  auto obj = cls;
  obj.ObjId = Maybe::Just(UnicodeString(u"0000000001"));
  // The key is the packed class GUID, then 0 without an object ID or -1 with one, then the code.
  // Passing true adds the object ID at the end: code 12 with 0000000001 gives -1120000000001 after
  // the GUID.
  EXPECT_EQ(cls.Key(false), packed + u"012");
  EXPECT_EQ(obj.Key(false), packed + u"-112");
  EXPECT_EQ(obj.Key(true), packed + u"-1120000000001");
  EXPECT_EQ(cls.Key(true), packed + u"012");
  cls.Code = obj.Code = 0;
  EXPECT_EQ(cls.Key(false), packed + u"00");
  EXPECT_EQ(obj.Key(false), packed + u"-10");
  // A negative code keeps its sign, so 0 followed by -3 reads 0-3.
  cls.Code = -3;
  EXPECT_EQ(cls.Key(false), packed + u"0-3");
  obj.ObjId = Maybe::Just(UnicodeString());
  EXPECT_EQ(obj.Key(true), obj.Key(false));
}

TEST(ActionItem, BatchRows) {
  auto item = TActionItem::Create(ZRLGuid::CreateNew(), 1, false);
  EXPECT_FALSE(item.HasAnyBatchRow());
  // Asking for the buffer is not enough; the item has batch rows only once a row has been added.
  item.WithBatchRows([](TZvBatchRowsBuffer&) {});
  EXPECT_FALSE(item.HasAnyBatchRow());

  auto fresh = TActionItem::Create(ZRLGuid::CreateNew(), 1, false);
  // The parameters are a temporary destroyed at the end of this statement, so the row must copy
  // their values, not keep the pointer.
  fresh.AppendBatchRow(Params(1, u"a").get());
  EXPECT_TRUE(fresh.HasAnyBatchRow());
  auto copy = fresh;  // copies share the batch buffer
  copy.AppendBatchRow(Params(2, u"bb").get());
  TZvBatchRowsBuffer& b = *fresh.BatchRows->Get();
  ASSERT_EQ(b.RowCount(), 2);
  EXPECT_EQ(b.Structure().FieldCount(), 2);
  EXPECT_EQ(S8(b.Structure().Text()), "Id;Name");
  b.FirstRow();
  b.NextRow();
  EXPECT_EQ(b.GetIntData(0), 2);
  EXPECT_EQ(S8(b.GetStrData(1)), "bb");
}

TEST(ActionItem, WireForm) {
  const TGUID g = ZRLGuid::CreateNew();
  auto item = TActionItem::Create(g, 7, true);
  auto w = MakeObj<TRecordingWriter>();
  item.Serialize(IRef<IZvTCPWriter>(w));
  auto params = MakeObj<TRecordingWriter>();
  item.Params->Get()->NetSaveS(*params);
  auto guid = MakeObj<TRecordingWriter>();
  guid->WriteGuid(g);
  // The GUID and the parameters are recorded separately, so this fixes their place among the
  // fields and leaves their own format open.
  EXPECT_EQ(w->Text(), guid->Text() + " I7 " + params->Text() + " B0 B0 B0 S\"\" I0 B0");

  // Set to show that it does not travel: the receiver still has false after reading.
  item.Prepare = true;
  item.WithParams([](TZvInputRowBuffer& p) {
    p.NewStrData(u"Kod", u"X1");
    p.NewIntData(u"Pocet", 3);
  });
  item.ObjId = Maybe::Just(UnicodeString(u"000000000A"));
  item.CheckOneRowAffected = true;
  item.SQL = u"select 1";
  item.DataSizeLimit = 4096;
  item.UnstableInputParameters = true;
  item.AppendBatchRow(Params(5, u"r").get());
  auto reader = RoundTrip([&](const IRef<IZvTCPWriter>& AW) { item.Serialize(AW); });
  TActionItem back;
  back.Deserialize(reader);
  EXPECT_FALSE(back.Prepare);
  EXPECT_FALSE(back.TriggeredByUser);
  EXPECT_EQ(back.PersistClassId, g);
  EXPECT_EQ(back.Code, 7);
  EXPECT_EQ(S8(back.ObjId.Value()), "000000000A");
  EXPECT_TRUE(back.CheckOneRowAffected);
  EXPECT_EQ(S8(back.SQL), "select 1");
  EXPECT_EQ(back.DataSizeLimit, 4096);
  EXPECT_TRUE(back.UnstableInputParameters);
  EXPECT_NE(back.Params, item.Params);
  TZvInputRowBuffer& p = *back.Params->Get();
  EXPECT_EQ(S8(p.Structure().Text()), "Kod;Pocet");
  EXPECT_EQ(S8(p.GetStrData(u"Kod")), "X1");
  EXPECT_EQ(p.GetIntData(u"Pocet"), 3);
  ASSERT_TRUE(back.HasAnyBatchRow());
  back.BatchRows->Get()->FirstRow();
  EXPECT_EQ(S8(back.BatchRows->Get()->GetStrData(1)), "r");

  // Without batch rows the flag is false and a stale batch holder goes.
  auto plain = TActionItem::Create(g, 1, false);
  auto r2 = RoundTrip([&](const IRef<IZvTCPWriter>& AW) { plain.Serialize(AW); });
  // Reuses the filled item on purpose. Deserialize must clear what the new data lacks, here the
  // batch rows and the object ID.
  back.Deserialize(r2);
  EXPECT_FALSE(back.BatchRows);
  EXPECT_TRUE(back.ObjId.GetIsNothing());
}

TEST(ActionResult, WireForm) {
  auto rows = TRc<TZvParamMultiRowsBuffer>::New(new TZvParamMultiRowsBuffer());
  AddColumns(*rows->Get(), {{u"ID", dtString, 10}, {u"N", dtInteger}});
  for (int i = 0; i < 3; ++i) {
    rows->Get()->NewRow();
    // Row i gets an ID ending in i and N equal to i * 10, so the third row holds 0000000002 and
    // 20.
    rows->Get()->SetStrData(0, u"000000000" + IntToStr(i));
    rows->Get()->SetIntData(1, i * 10);
  }
  auto result = TActionResult::Create(rows, 3, true, 100, u"");
  auto reader = RoundTrip([&](const IRef<IZvTCPWriter>& AW) { result.Serialize(AW); });
  TActionResult back;
  back.Deserialize(reader);
  EXPECT_EQ(back.RowsAffected, 3);
  EXPECT_TRUE(back.IsSelect);
  EXPECT_EQ(back.DataSizeLimit, 100);
  EXPECT_TRUE(back.HoldSQLCommandID.empty());
  TZvParamMultiRowsBuffer& b = *back.Rows->Get();
  ASSERT_EQ(b.RowCount(), 3);
  b.FirstRow();
  b.NextRow();
  b.NextRow();
  EXPECT_EQ(S8(b.GetStrData(u"ID")), "0000000002");
  EXPECT_EQ(b.GetIntData(u"N"), 20);

  auto empty = TActionResult::Empty();
  EXPECT_FALSE(empty.Rows);
  // An empty result has no row holder, and Serialize asserts that there is one, so such a result
  // must not be sent.
  EXPECT_THROW(empty.Serialize(IRef<IZvTCPWriter>(MakeObj<TRecordingWriter>())), EAssertionFailed);
}

TEST(EntityValues, ObjectIdentifierColumnIsFoundOnce) {
  auto row = TRc<TZvRowBuffer>::New(new TZvRowBuffer());
  // The identifier column is matched regardless of case: lower-case id is found at index 1.
  AddColumns(*row->Get(), {{u"Name", dtString, 5}, {u"id", dtString, 10}});
  row->Get()->SetStrData(1, u"0000000007");
  int ran = 0;
  auto values = TEntityValues::Create(row, [&ran](const IRef<IEntity>&) { ++ran; }, TVec<TEntityValuesField>());
  EXPECT_EQ(values->GetObjIdIndex(), 1);
  EXPECT_EQ(S8(values->GetObjId()), "0000000007");
  // With the new structure a fresh search would give 0, so the 1 below can only be the remembered
  // index.
  row->Get()->Structure().Clear();
  AddColumns(*row->Get(), {{u"ID", dtString, 10}});
  EXPECT_EQ(values->GetObjIdIndex(), 1);  // computed once
  values->GetAfterLoad()(nullptr);
  EXPECT_EQ(ran, 1);

  auto noId = TRc<TZvRowBuffer>::New(new TZvRowBuffer());
  AddColumns(*noId->Get(), {{u"Name", dtString, 5}});
  // Without an ID column the index is -1, and GetObjId must answer with an empty string instead of
  // reading a column.
  auto v2 = TEntityValues::Create(noId, nullptr, TVec<TEntityValuesField>());
  EXPECT_EQ(v2->GetObjIdIndex(), -1);
  EXPECT_TRUE(v2->GetObjId().empty());

  auto query = TEntityQuery::Create(ZRLGuid::CreateNew(), ZRLGuid::CreateNew(),
                                    Vec::Create({TEntityQueryField::Create(u"Firm", nullptr)}));
  EXPECT_EQ(S8(query->GetFields().GetItem(0).fName), "Firm");
}

}  // namespace
