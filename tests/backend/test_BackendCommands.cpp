// Backend commands and messages: framing through the registries, the
// composite commands' runs through the test backend, environments, the
// records of the repository commands and the limits on what is read.
#include <gtest/gtest.h>

#include <thread>

#include "GuidUtils.h"

#include "RecordingWriter.h"
#include "RowBufferSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"

namespace {
class BackendCommands : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestCommands(); }
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestBackendService> service = MakeObj<TTestBackendService>(backend);
  IRef<IMsg> Run(const IRef<ICmd>& ACmd) { return service->Execute(ACmd, Maybe::Nothing<TSessionConnectionItem>()); }
};

std::string Recorded(const IRef<ICmd>& ACmd) {
  auto w = MakeObj<TRecordingWriter>();
  TCmd::SerializeTo(IRef<IZvTCPWriter>(w), ACmd);
  return w->Text();
}

// One frame holding a class name (and what follows) for the readers.
IRef<IZvTCPReader> FrameOf(const std::function<void(const IRef<IZvTCPWriter>&)>& AWrite) { return WireFrameOf(AWrite); }

IRef<ICmd> NestedBatches(int ADepth) {
  IRef<ICmd> c = TBatchCmd::New({});
  for (int i = 1; i < ADepth; ++i) c = TBatchCmd::New({c});
  return c;
}
}  // namespace

TEST_F(BackendCommands, EmptyBatch) {
  IRef<ICmd> batch = TBatchCmd::New({});
  EXPECT_EQ(Recorded(batch), "S\"TBatchCmd\" I0");
  auto reply = Supports<IBatchMsg>(Run(batch));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Items().GetCount(), 0);
}

TEST_F(BackendCommands, RegistriesByNameWithoutCase) {
  IRef<ICmd> c = TCmd::DeserializeFrom(FrameOf([](auto& w) {
    w->WriteString(u"tbatchcmd");
    w->WriteInteger(0);
  }));
  EXPECT_TRUE(Supports<IBatchCmd>(c));
  EXPECT_EQ(c->GetClassName(), u"TBatchCmd");
  EXPECT_TRUE(c->GetTriggeredByUser());
  EXPECT_RAISES_PREFIX(TCmd::DeserializeFrom(FrameOf([](auto& w) { w->WriteString(u"Foo"); })), EAssertionFailed,
                       "Backend class name Foo not registered.");
  EXPECT_RAISES_PREFIX(TMsg::DeserializeFrom(FrameOf([](auto& w) { w->WriteString(u"Bar"); })), EAssertionFailed,
                       "\"Bar\" not register on backend messages.");
  // A second class under a known name is ignored.
  TCmd::Register({TCmdClass{u"TEMPTYCMD", []() -> IRef<TCmd> { return IRef<TCmd>(MakeObj<TNopeCmd>()); }}});
  EXPECT_TRUE(Supports<IEmptyCmd>(TCmd::DeserializeFrom(FrameOf([](auto& w) { w->WriteString(u"TEmptyCmd"); }))));
  EXPECT_THROW(MakeObj<TCmd>()->Run(nullptr), EAbstractError);
}

TEST_F(BackendCommands, OptionalMessage) {
  IRef<IMsg> none = TOptionalMsg::New(nullptr);
  auto w = MakeObj<TRecordingWriter>();
  TMsg::SerializeTo(IRef<IZvTCPWriter>(w), none);
  EXPECT_EQ(w->Text(), "S\"TOptionalMsg\" B0");
  auto back = Supports<IOptionalMsg>(TMsg::DeserializeFrom(FrameOf([&](auto& wr) { TMsg::SerializeTo(wr, none); })));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Msg());
  EXPECT_TRUE(back->NewEnv()->Apply(u"Value").IsEmpty());
  IRef<IMsg> some = TOptionalMsg::New(TValueMsg::New(Variant(3)));
  auto back2 = Supports<IOptionalMsg>(TMsg::DeserializeFrom(FrameOf([&](auto& wr) { TMsg::SerializeTo(wr, some); })));
  EXPECT_EQ(back2->NewEnv()->Apply(u"Value").AsInteger(), 3);
}

TEST_F(BackendCommands, EnvironmentsOfReplies) {
  auto batch = TBatchMsg::New({TValueMsg::New(Variant(1)), TValueMsg::New(Variant(2))});
  EXPECT_EQ(batch->NewEnv()->Apply(u"Value").AsInteger(), 2);
  EXPECT_TRUE(batch->NewEnv()->Apply(u"value").IsEmpty());
  auto nested = TNestedMsg::New(TValueMsg::New(Variant(5)), TValueMsg::New(Variant(6)));
  EXPECT_EQ(nested->NewEnv()->Apply(u"Value").AsInteger(), 5);
  IRef<IEnv> env = New::Nested(u"P", New::Value(u"OID", Variant(u"0000000001")));
  EXPECT_EQ(env->Apply(u"P.OID").AsString(), u"0000000001");
  EXPECT_TRUE(env->Apply(u"OID").IsEmpty());
  EXPECT_TRUE(env->Apply(u"Q.OID").IsEmpty());
  EXPECT_TRUE(New::Extend(New::Empty(), New::Empty())->Apply(u"X").IsEmpty());
}

TEST_F(BackendCommands, NestedRunsTheChildWithTheParentsNames) {
  auto parentRuns = TTestReplyCmd::Runs.load();
  auto reply = Supports<INestedMsg>(
      Run(TNestedCmd::New(u"P", TTestReplyCmd::New(u"value", Variant(7)), TTestReplyCmd::New(u"env", u"P.Value"))));
  ASSERT_TRUE(reply);
  EXPECT_EQ(Supports<IValueMsg>(reply->Child())->Value().AsInteger(), 7);
  EXPECT_EQ(TTestReplyCmd::Runs - parentRuns, 2);

  for (auto kind : {u"cached", u"empty"}) {
    int before = TTestReplyCmd::Runs;
    IRef<IMsg> r = Run(TNestedCmd::New(u"P", TTestReplyCmd::New(kind, u"K1"), TTestReplyCmd::New(u"value", 1)));
    EXPECT_EQ(TTestReplyCmd::Runs - before, 1) << S8(kind);
    EXPECT_FALSE(Supports<INestedMsg>(r));
  }
  EXPECT_EQ(Supports<ICachedMsg>(Run(TNestedCmd::New(u"P", TTestReplyCmd::New(u"cached", u"K1"),
                                                     TTestReplyCmd::New(u"value", 1))))
                ->Key(),
            u"K1");
}

TEST_F(BackendCommands, BatchFailures) {
  EXPECT_RAISES_PREFIX(Run(TBatchCmd::New({TTestReplyCmd::New(u"nil")})), ETCPRemoteError,
                       "The return value of class \"TTestReplyCmd\" is Nil, it must be a child of IMsg.");
  int before = TTestReplyCmd::Runs;
  EXPECT_RAISES(Run(TBatchCmd::New({TTestReplyCmd::New(u"value", 1), TTestReplyCmd::New(u"raise", u"stop"),
                                    TTestReplyCmd::New(u"value", 3)})),
                ETCPRemoteError, u"stop");
  EXPECT_EQ(TTestReplyCmd::Runs - before, 2);
  auto reply = Supports<IBatchMsg>(Run(TBatchCmd::New({TTestReplyCmd::New(u"value", 1), TTestReplyCmd::New(u"empty")})));
  ASSERT_EQ(reply->Items().GetCount(), 2);
  EXPECT_TRUE(Supports<IEmptyMsg>(reply->Items().GetItem(1)));
}

TEST_F(BackendCommands, SessionCommands) {
  TSessionConnectionItem item = TSessionConnectionItem::Create(CreateGUID(), false, u"", u"client", false);
  service->Execute(TNopeCmd::New(), Maybe::Just(item));
  IRef<TTestSession> s = backend->Session(item.SessionID);
  EXPECT_EQ(s->Connections, 1);
  EXPECT_EQ(s->Releases, 0);
  service->Execute(TReleaseSessionCmd::New(), Maybe::Just(item));
  EXPECT_EQ(s->Releases, 1);
  EXPECT_EQ(backend->Commands(), (std::vector<UnicodeString>{u"TNopeCmd", u"TReleaseSessionCmd"}));
}

TEST_F(BackendCommands, WithLockRunsOneAtATime) {
  TTestReplyCmd::CloseGate();
  IRef<IMsg> first;
  std::thread t([&] { first = Run(TWithLockCmd::New(u"L", TTestReplyCmd::New(u"wait"))); });
  TTestReplyCmd::WaitEntered(1);
  int before = TTestReplyCmd::Runs;
  auto second = Supports<IOptionalMsg>(Run(TWithLockCmd::New(u"L", TTestReplyCmd::New(u"value", 2))));
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->Msg());
  EXPECT_EQ(TTestReplyCmd::Runs, before);
  // Another lock id is free meanwhile.
  auto other = Supports<IOptionalMsg>(Run(TWithLockCmd::New(u"M", TTestReplyCmd::New(u"value", 3))));
  EXPECT_TRUE(other->Msg());
  TTestReplyCmd::OpenGate();
  t.join();
  EXPECT_TRUE(Supports<IEmptyMsg>(Supports<IOptionalMsg>(first)->Msg()));

  // A command that raises gives its lock back.
  EXPECT_THROW(Run(TWithLockCmd::New(u"L", TTestReplyCmd::New(u"raise", u"x"))), ETCPRemoteError);
  EXPECT_EQ(backend->Server()->Table()->Count(), 0);
  auto third = Supports<IOptionalMsg>(Run(TWithLockCmd::New(u"L", TTestReplyCmd::New(u"value", 4))));
  EXPECT_EQ(Supports<IValueMsg>(third->Msg())->Value().AsInteger(), 4);
}

TEST_F(BackendCommands, NestingIsBounded) {
  auto read = [](const IRef<ICmd>& c) {
    return TCmd::DeserializeFrom(FrameOf([&](auto& w) { TCmd::SerializeTo(w, c); }));
  };
  EXPECT_NO_THROW(read(NestedBatches(64)));
  EXPECT_THROW(read(NestedBatches(65)), ETCPError);
  EXPECT_THROW(read(TWithLockCmd::New(u"L", NestedBatches(64))), ETCPError);
  // A count beyond the frame fails before anything is read.
  EXPECT_THROW(TCmd::DeserializeFrom(FrameOf([](auto& w) {
                 w->WriteString(u"TBatchCmd");
                 w->WriteInteger(1000000000);
               })),
               ETCPError);
}

TEST_F(BackendCommands, RepositoryRecords) {
  auto key = TReposKeyItem::Create(u"K", {TReposValueItem::Create(u"N", Variant(5))});
  auto w = MakeObj<TRecordingWriter>();
  key.Serialize(IRef<IZvTCPWriter>(w));
  EXPECT_EQ(w->Text(), "S\"K\" I1 S\"N\" V3:5");
  auto back = TReposKeyItem::DeserializeFrom(FrameOf([&](auto& wr) { key.Serialize(wr); }));
  EXPECT_EQ(back.Key, u"K");
  ASSERT_EQ(back.Values.size(), 1u);
  EXPECT_EQ(back.Values[0].Value.AsInteger(), 5);

  std::vector<UnicodeString> names{u"a", u"bc"};
  auto r = FrameOf([&](auto& wr) {
    TArrayHelper::Serialize(wr, names, WriteStringItem);
    TMaybeHelper::Serialize(wr, Maybe::Just<UnicodeString>(u"x"), WriteStringItem);
    TMaybeHelper::Serialize(wr, Maybe::Nothing<UnicodeString>(), WriteStringItem);
  });
  EXPECT_EQ(TArrayHelper::Deserialize<UnicodeString>(r, ReadStringItem, 4), names);
  EXPECT_EQ(TMaybeHelper::Deserialize<UnicodeString>(r, ReadStringItem).Value(), u"x");
  EXPECT_TRUE(TMaybeHelper::Deserialize<UnicodeString>(r, ReadStringItem).GetIsNothing());
}

TEST(BackendChannel, PrimitivesAndVariants) {
  Variant arr = VarArrayOf({Variant(1), Variant(u"two"), VarArrayOf({Variant(true), Variant::Null()})});
  Variant bytes = VarArrayFromBytes(TBytes{1, 2, 3});
  Variant values[] = {Variant(),          Variant::Null(),           Variant(int16_t(-3)), Variant(int64_t(1) << 40),
                      Variant(2.5),       Variant::FromDate(45000.25), Variant(Currency{123456}),
                      Variant(u"žluť"),   Variant(uint8_t(200)),     arr,                  bytes};
  auto pipe = TZvMemoryPipe::New();
  auto& w = *pipe.Writer;
  w.BeginWrite();
  for (auto& v : values) w.WriteOleVariant(v);
  TGUID g = CreateGUID();
  w.WriteGuid(g);
  w.WriteBytes(TBytes{9, 8});
  w.WriteFloat(-0.5);
  w.Send();
  auto& r = *pipe.Reader;
  r.BeginRead();
  for (auto& v : values) {
    Variant got = r.ReadOleVariant();
    EXPECT_EQ(got.VarType(), v.VarType());
    if (!v.IsArray()) {
      EXPECT_TRUE(got == v || (v.IsNull() && got.IsNull()));
    }
  }
  EXPECT_EQ(r.ReadGuid(), g);
  EXPECT_EQ(r.ReadBytes(), (TBytes{9, 8}));
  EXPECT_EQ(r.ReadFloat(), -0.5);
  EXPECT_EQ(r.GetBytesLeft(), 0);
  EXPECT_THROW(r.ReadInteger(), ETCPError);
  EXPECT_THROW(r.BeginRead(), ETCPDisconnected);

  // A frame whose length runs past the bytes, a Boolean that is not 0 or 1.
  uint8_t broken[] = {10, 0, 0, 0, 1, 2};
  auto br = TZvMemoryTCPReader::FromBytes(broken, sizeof broken);
  EXPECT_THROW(br->BeginRead(), ETCPError);
  uint8_t flag[] = {1, 0, 0, 0, 7};
  auto fr = TZvMemoryTCPReader::FromBytes(flag, sizeof flag);
  fr->BeginRead();
  EXPECT_THROW(fr->ReadBoolean(), ETCPError);
}
