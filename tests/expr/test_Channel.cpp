// The report channel, its object manager, caches and the extension.
#include "ExprSupport.h"
#include <atomic>
#include <thread>

#include "iZRLGuids.h"

// Tests report channels, which an extension creates, finds by ID and drops, together with what
// hangs on them: parameters, caches, data set lists and an object manager. The manager maps a
// field path to a class, and with an object's ID from the row it reads a value from the business
// object as a typed result. Channels are separate unless they are created with the same cross
// cache, which then supplies their parameters. Dropping ends the lookup by ID but not the life of
// a channel that somebody still holds.
TEST_F(ExprTest, ChannelsAndCrossCache) {
  const UnicodeString a = channels->CreateChannel(IRef<IZvObjectSpace>(space));
  const UnicodeString b = channels->CreateChannel(IRef<IZvObjectSpace>(space));
  EXPECT_EQ(a.size(), 26u);
  EXPECT_NE(a, b);
  // Without a cross cache each channel has user parameters of its own.
  EXPECT_NE(channels->ChannelByID(a)->GetUserParams(), channels->ChannelByID(b)->GetUserParams());
  EXPECT_EQ(channels->ChannelByID(u""), nullptr);
  EXPECT_EQ(channels->ChannelByID(u"unknown"), nullptr);
  channels->DropChannel(a);
  channels->DropChannel(b);

  IRef<IZvValueCrossCache> cross = MakeObj<TZvValueCrossCache>();
  const UnicodeString c = channels->CreateChannel(IRef<IZvObjectSpace>(space), cross);
  const UnicodeString d = channels->CreateChannel(IRef<IZvObjectSpace>(space), cross);
  EXPECT_EQ(channels->ChannelByID(c)->GetUserParams(), channels->ChannelByID(d)->GetUserParams());
  EXPECT_EQ(channels->ChannelByID(c)->GetValuesParams(), cross->GetValuesParams());
  EXPECT_EQ(channels->ChannelByID(c)->GetObjectSpace().get(), static_cast<IZvObjectSpace*>(space.get()));

  // A holder keeps a dropped channel whole.
  IRef<TZvReportChannel> held = channels->ChannelByID(c);
  channels->DropChannel(c);
  channels->DropChannel(d);
  EXPECT_EQ(channels->ChannelByID(c), nullptr);
  EXPECT_EQ(held->ID(), c);
  EXPECT_EQ(held->GetUserParams(), cross->GetUserParams());
  // A write after the drop, because the caches of a held channel must still work and not just its
  // ID.
  held->GetResultCache()->Add(u"k", TQREvResult::Int(1));
}

TEST_F(ExprTest, ChannelDataSetsAndCaches) {
  IRef<TZvReportChannel> ch = Channel();
  auto list = OrdersList();
  ch->SetDataSetsList(list);
  // Setting a list adds to what is there and does not replace it, so the second call counts in the
  // total below.
  ch->SetDataSetsList(list);
  auto out = CFxCollectionsFactory<TDataSet*>::NewList();
  ch->FillDataSetsList(out);
  EXPECT_EQ(out->GetCount(), 2);
  // Null is the way to empty the list, as a further list would only be appended.
  ch->SetDataSetsList(nullptr);
  out->Clear();
  ch->FillDataSetsList(out);
  EXPECT_EQ(out->GetCount(), 0);
  EXPECT_THROW(ch->FillDataSetsList(nullptr), EAssertionFailed);

  IRef<IInterface> found;
  EXPECT_FALSE(ch->ObjectCache()->Get(u"x", found));
  IRef<IInterface> cross = MakeObj<TZvValueCrossCache>();
  ch->ObjectCache()->Add(u"x", cross);
  EXPECT_TRUE(ch->ObjectCache()->Get(u"x", found));
  EXPECT_EQ(found.get(), cross.get());

  // The evaluator's own list appends the same way.
  ev.SetDataSetsList(list);
  ev.SetDataSetsList(list);
  out->Clear();
  ev.FillDataSetsList(out);
  EXPECT_EQ(out->GetCount(), 2);
  std::unique_ptr<TQREvaluator> clone(ev.Clone());
  EXPECT_EQ(clone->ReportChannel(), ev.ReportChannel());
  // The clone takes over the data sets as well as the channel, so it can evaluate without being
  // set up again.
  EXPECT_EQ(clone->DataSets()->GetCount(), 2);
}

TEST_F(ExprTest, FieldClasses) {
  TZvReportObjectManager m;
  TStringList lines;
  lines.Add(u"DOC.FIRM_ID=partial");
  lines.Add(u"doc.firm=exact");
  m.SetFieldClasses(lines);
  // DOC.FIRM is also the beginning of the earlier line DOC.FIRM_ID, but a full match wins over a
  // partial one, whatever the case of the letters.
  EXPECT_EQ(S8(m.GetFieldCLSID(u"DOC.FIRM", true)), "exact");
  // Both lines begin with DOC.FI, and the one added first is taken. With false as the second
  // argument only a full match counts.
  EXPECT_EQ(S8(m.GetFieldCLSID(u"DOC.FI", true)), "partial");
  EXPECT_EQ(S8(m.GetFieldCLSID(u"DOC.FI", false)), "");
  EXPECT_EQ(S8(m.GetFieldCLSID(u"NONE", true)), "");
  lines.Clear();
  lines.Add(u"X=1");
  // Unlike the data set lists, field classes are replaced: one line remains of the three given in
  // all.
  m.SetFieldClasses(lines);
  EXPECT_EQ(m.FieldClasses().Count(), 1);
}

TEST_F(ExprTest, EvaluateDatasetField) {
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  obj->Add(u"Name", dtString, u"ACME");
  obj->Add(u"Count", dtInteger, u"", 12);
  // Too large for 32 bits, so the result must be carried as a 64-bit integer.
  obj->Add(u"Big", dtInt64, u"", 5e9);
  obj->Add(u"Paid", dtBoolean, u"", 1);
  obj->Add(u"Amount", dtFloat, u"", 2.5);
  obj->Add(u"Zero", dtDate, u"", 0);
  obj->Add(u"When", dtDate, u"", 45356);
  obj->Add(u"Code", dtWord, u"7");
  obj->Add(u"Raw", dtBytes, u"");
  space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TZvReportObjectManager& m = *Channel()->ObjectManager();
  TStringList lines;
  lines.Add(u"MAIN.FIRM=" + ZRLGuid::Pack(cls));
  lines.Add(u"MAIN.NULL=" + ZRLGuid::NullPacked());
  m.SetFieldClasses(lines);
  struct TCase {
    const char16_t* Field;
    const char16_t* OID;
    const char* Expected;
  };
  // Numbers and booleans keep their type, while dates become text in the given format: day 45356
  // is 05.03.2024 and day 0 is empty. Whatever cannot be reached gives an empty string and no
  // error: a zero, short or unknown ID, a path without a property, a null class or a field with no
  // class. Only a property of an unsupported type is an error.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"MAIN.FIRM.Name", u"0000000007", "string ACME"},
           {u"MAIN.FIRM.Count", u"0000000007", "int 12"},
           {u"MAIN.FIRM.Big", u"0000000007", "int 5000000000"},
           {u"MAIN.FIRM.Paid", u"0000000007", "bool true"},
           {u"MAIN.FIRM.Amount", u"0000000007", "double 2.5"},
           {u"MAIN.FIRM.Zero", u"0000000007", "string "},
           {u"MAIN.FIRM.When", u"0000000007", "string 05.03.2024"},
           {u"MAIN.FIRM.Code", u"0000000007", "string 7"},
           {u"MAIN.FIRM.Raw", u"0000000007", "error Neznámý typ položky: Raw"},
           {u"MAIN.FIRM.Name", u"0000000000", "string "},
           {u"MAIN.FIRM.Name", u"12", "string "},
           {u"MAIN.FIRM", u"0000000007", "string "},
           {u"MAIN.NULL.Name", u"0000000007", "string "},
           {u"MAIN.FIRM.Name", u"0000000099", "string "},
           {u"MAIN.OTHER.Name", u"0000000007", "string "},
       })
    EXPECT_EQ(Show(m.EvaluateDatasetField(u"dd.mm.yyyy", c.Field, c.OID)), c.Expected) << S8(c.Field);
  // The state is a set of bits. With this one set, the object that answered ACME above reads as
  // empty.
  obj->State = 1u << osInvalid;
  EXPECT_EQ(Show(m.EvaluateDatasetField(u"", u"MAIN.FIRM.Name", u"0000000007")), "string ");
}

TEST_F(ExprTest, RewriteClass) {
  TStringList lines;
  lines.Add(u"ORDERS.FIRM=" + ZRLGuid::Pack(kZvRepChnlRewriteClass));
  Channel()->ObjectManager()->SetFieldClasses(lines);
  ev.SetDataSetsList(OrdersList());
  ev.Prepare(u"[Orders.Firm.Name]");
  auto* e = dynamic_cast<TQREvElementMultiPointField*>(ev.GetFifo()->Item(0));
  // A failed assertion ends the test here, before the pointer is used below.
  ASSERT_NE(e, nullptr);
  ev.Value();
  // After evaluation the path goes through the row's ID, with the former field FIRM as the next
  // step: ORDERS.FIRM.Name has become ORDERS.ID.FIRM.Name.
  EXPECT_EQ(S8(e->Expression()), "ORDERS.ID.FIRM.Name");
  EXPECT_EQ(S8(e->FieldName()), "ID");
}

// Evaluation tasks make and drop channels on pool threads: the table of the
// extension is shared, each channel is used by its own thread.
TEST_F(ExprTest, ChannelsOnSeveralThreads) {
  IRef<IZvValueCrossCache> cross = MakeObj<TZvValueCrossCache>();
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // No object space is needed, as these channels evaluate nothing.
        const UnicodeString id = channels->CreateChannel(nullptr, cross);
        if (IRef<TZvReportChannel> ch = channels->ChannelByID(id)) {
          ch->GetResultCache()->Add(u"x", TQREvResult::Int(i));
          // Counted in an atomic, since all four threads add to it.
          ++found;
        }
        channels->DropChannel(id);
      }
    });
  // The threads use the locals by reference, so they must end before the count is read and the
  // locals go away.
  for (auto& th : threads) th.join();
  // 4 threads times 200 rounds: each channel must be found between its creation and its drop,
  // whatever the other threads do to the table.
  EXPECT_EQ(found.load(), 800);
}
