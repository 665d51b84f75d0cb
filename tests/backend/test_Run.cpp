// Sending commands and operations with Run, and the operation combinators.
#include <gtest/gtest.h>

#include <thread>

#include "Backend.Run.h"
#include "BusinessObjectStubs.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iZRLGuids.h"
#include "uProfilerACe.h"

namespace {

// Keeps each profiler call as one line of text, in call order. The suffix " data" appears only
// when method data was passed, so an expected line without it also states that there was none.
class TRecordingProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  void EnterProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                 const IRef<IZvMethodData>& AData) override {
    Calls.push_back(u"Enter " + AClassName + u" " + AMethodName + (AData ? u" data" : u""));
  }
  void ExitProc(const UnicodeString& AClassName, const UnicodeString& AMethodName,
                const IRef<IZvMethodData>& AData) override {
    Calls.push_back(u"Exit " + AClassName + u" " + AMethodName + (AData ? u" data" : u""));
  }
  std::vector<UnicodeString> Calls;
};

class TRecordingProfilerACe : public TZvProfilerACe {
 public:
  IRef<IZvProfiler> GetBackendProfiler() override { return Profiler; }
  IRef<TRecordingProfiler> Profiler = MakeObj<TRecordingProfiler>();
};

// A service answering every command with a fixed reply.
class TFixedService : public TInterfacedObject, public virtual IService {
 public:
  // Gives Run replies that do not fit the command, including nil, and records each command so a
  // test can tell a failure to send from a failure to read the reply.
  explicit TFixedService(IRef<IMsg> AReply) : fReply(std::move(AReply)) {}
  IRef<IMsg> Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>&) override {
    Sent.push_back(ACmd);
    return fReply;
  }
  std::vector<IRef<ICmd>> Sent;

 private:
  IRef<IMsg> fReply;
};

class TOpenObjectSpace : public TZvObjectSpaceStub {
 public:
  TOpenObjectSpace(IRef<IZvApplicationContext> AContext, IRef<IConnectionItem> AItem)
      : fContext(std::move(AContext)), fItem(std::move(AItem)) {}
  // A nil item stands for an object space that is not open.
  IRef<IConnectionItem> GetConnection() override { return fItem; }
  IRef<IZvApplicationContext> GetAppContext() override { return fContext; }

 private:
  IRef<IZvApplicationContext> fContext;
  IRef<IConnectionItem> fItem;
};

// The command asks the backend for the value and the function unwraps it from the reply. The cast
// comes first, so a reply of another kind raises before anything is added to ASeen. ASeen is
// captured as a plain pointer and must outlive the operation.
TOp<int> IntOp(int AValue, std::vector<int>* ASeen = nullptr) {
  return TOp<int>::Create(TTestReplyCmd::New(u"value", Variant(AValue)), [ASeen](const IRef<IMsg>& AReply) {
    int v = IntfCast<IValueMsg>(AReply)->Value().AsInteger();
    if (ASeen) ASeen->push_back(v);
    return v;
  });
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestCommands();
    // Run keeps the extensions it looked up in thread variables, and the tests share one thread.
    // Without clearing, a test could work with the pool or profiler of the fixture before it.
    ZvBackendRunClearThreadVars();
    // Services made by the factory then execute in this backend, whose Commands() the tests
    // compare.
    factory->Backend = backend;
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, factory);
  }
  // Drops the thread's references before the members they point to are destroyed.
  void TearDown() override { ZvBackendRunClearThreadVars(); }
  IRef<IZvApplicationContext> Ctx() const { return app.Context(); }
  // Not part of SetUp, because some tests need a context that has no profiler extension.
  void WithProfiler() { app.Register(IZvProfilerACe::IID, profilerACe); }

  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TRecordingProfilerACe> profilerACe = MakeObj<TRecordingProfilerACe>();
  TMaybe<TSessionConnectionItem> none = Maybe::Nothing<TSessionConnectionItem>();
};

TEST_F(RunTest, NoneOneAndSeveralOperations) {
  // An empty list is answered without a service being taken or a command being sent.
  TVec<int> empty = Run::Ops<int>(Ctx(), none, TVec<TOp<int>>());
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_TRUE(backend->Commands().empty());
  EXPECT_EQ(pool->Taken, 0);

  EXPECT_EQ(Run::Op(Ctx(), none, IntOp(7)), 7);
  // A single operation is sent as its own command; a batch is made only for several.
  EXPECT_EQ(backend->Commands(), std::vector<UnicodeString>{u"TTestReplyCmd"});

  std::vector<int> seen;
  // Three operations go out as one TBatchCmd. Reply i is handed to function i and the functions
  // run in item order, which both the results and seen confirm.
  TVec<int> three = Run::Ops(Ctx(), none, {IntOp(1, &seen), IntOp(2, &seen), IntOp(3, &seen)});
  EXPECT_EQ(Vec::ToArray(three), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));  // the second function had the second item
  EXPECT_EQ(backend->Commands(), (std::vector<UnicodeString>{u"TTestReplyCmd", u"TBatchCmd"}));

  // The TVoid forms drop the results.
  Run::Ops(Ctx(), none, {Op::FromCmd(TEmptyCmd::New()), Op::FromCmd(TEmptyCmd::New())});
  Run::Op(Ctx(), none, Op::FromCmd(TEmptyCmd::New()));
  EXPECT_EQ(backend->Commands().back(), u"TEmptyCmd");
}

TEST_F(RunTest, NilCommandTouchesNothing) {
  WithProfiler();
  // The nil command is answered with a nil reply before the pool, the factory or the profiler is
  // asked for anything.
  EXPECT_EQ(Run::Cmd(Ctx(), none, nullptr), nullptr);
  EXPECT_EQ(pool->Taken, 0);
  EXPECT_EQ(factory->ServicesMade, 0);
  EXPECT_TRUE(profilerACe->Profiler->Calls.empty());
}

TEST_F(RunTest, ServiceFromFactoryGoesBackToPoolAlsoAfterFailure) {
  Run::Cmd(Ctx(), none, TTestReplyCmd::New(u"empty"));
  EXPECT_EQ(factory->ServicesMade, 1);
  EXPECT_EQ(pool->Free(), 1);
  // The backend's error reaches the caller with its message unchanged, and the service still goes
  // back to the pool.
  EXPECT_EQ(RaisedMessage([&] { Run::Cmd(Ctx(), none, TTestReplyCmd::New(u"raise", Variant(u"boom"))); }), u"boom");
  EXPECT_EQ(factory->ServicesMade, 1);  // the pooled one was used
  EXPECT_EQ(pool->Free(), 1);
  // Taken also counts the request that found the pool empty. Two runs therefore give 2 taken and 2
  // returned, with only 1 service made.
  EXPECT_EQ(pool->Taken, 2);
  EXPECT_EQ(pool->Returned, 2);
}

TEST_F(RunTest, MissingExtensionsAreInterfaceCastErrors) {
  TTestAppContext bare;
  EXPECT_THROW(Run::Cmd(bare.Context(), none, TEmptyCmd::New()), EIntfCastError);
  // Clears what this thread holds, so the next Run looks its extensions up in poolOnly.
  ZvBackendRunClearThreadVars();
  TTestAppContext poolOnly;
  auto p = MakeObj<TTestServicePool>();
  poolOnly.Register(IZvServicePoolACe::IID, p);
  // The pool exists but is empty, so Run needs the factory to make a service, and that is the
  // extension this context lacks.
  EXPECT_THROW(Run::Cmd(poolOnly.Context(), none, TEmptyCmd::New()), EIntfCastError);
  EXPECT_EQ(p->Returned, 0);  // no service was made
}

TEST_F(RunTest, ProfilerScopePerCommandAlsoOnFailure) {
  Run::Cmd(Ctx(), none, TEmptyCmd::New());  // without the extension: nothing recorded, asked again later
  WithProfiler();
  auto& calls = profilerACe->Profiler->Calls;
  Run::Ops(Ctx(), none, {IntOp(1), IntOp(2)});
  EXPECT_THROW(Run::Cmd(Ctx(), none, TTestReplyCmd::New(u"raise", Variant(u"x"))), Exception);
  // The scope encloses the command that is sent, not each operation: two operations give one Enter
  // and Exit pair for the batch. The failed command has its Exit as well, so the profiler's scopes
  // stay balanced.
  EXPECT_EQ(calls, (std::vector<UnicodeString>{u"Enter Run TBatchCmd", u"Exit Run TBatchCmd",
                                                u"Enter Run TTestReplyCmd", u"Exit Run TTestReplyCmd"}));
}

TEST_F(RunTest, ShortOrMissingRepliesFailBeforeAnyFunction) {
  std::vector<int> seen;
  // Two replies for three commands. Both are valid values, so only the check of the count can
  // refuse them.
  auto shortBatch = MakeObj<TFixedService>(
      IRef<IMsg>(TBatchMsg::New({IRef<IMsg>(TValueMsg::New(Variant(1))), IRef<IMsg>(TValueMsg::New(Variant(2)))})));
  // A service waiting in the pool is preferred to a new one from the factory, which is how the
  // fixed reply gets into Run.
  pool->Put(shortBatch);
  EXPECT_TRUE(RaisedMessage([&] {
                Run::Ops(Ctx(), none, {IntOp(1, &seen), IntOp(2, &seen), IntOp(3, &seen)});
              }).starts_with(u"Assertion failure"));
  // The count is checked before the first function runs. Otherwise functions 1 and 2 would already
  // have acted on a batch that then fails.
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(shortBatch->Sent.size(), 1u);
  EXPECT_EQ(IntfCast<IBatchCmd>(shortBatch->Sent[0])->Items().GetCount(), 3);

  // Run returned the previous service to the pool even after the failure. It has to be taken out,
  // or the next Run could get it instead of the one put in below.
  pool->TakeService();
  pool->Put(MakeObj<TFixedService>(nullptr));
  EXPECT_TRUE(RaisedMessage([&] { Run::Op(Ctx(), none, IntOp(1, &seen)); }).starts_with(u"Assertion failure"));
  EXPECT_TRUE(seen.empty());

  pool->TakeService();
  pool->Put(MakeObj<TFixedService>(IRef<IMsg>(TEmptyMsg::New())));
  // A reply that is no batch at all fails in the cast to the batch interface, while a batch of the
  // wrong length or a nil reply is an assertion.
  EXPECT_THROW(Run::Ops(Ctx(), none, {IntOp(1), IntOp(2)}), EIntfCastError);  // not a batch reply
}

TEST_F(RunTest, ObjectSpaceFormPassesItsSessionRecord) {
  auto item = MakeObj<TConnectionItem>(Ctx());
  item->Internal = true;
  // This record is what Run has to pass to the service when it is given an object space in place
  // of a context and a record.
  item->SessionItem = TSessionConnectionItem::Create(ZRLGuid::CreateNew(), false, u"", u"client", false);
  IRef<IZvObjectSpace> os = MakeObj<TOpenObjectSpace>(Ctx(), item);
  EXPECT_EQ(Run::Op(os, IntOp(5)), 5);
  Run::Op(Ctx(), none, Op::FromCmd(TEmptyCmd::New()));
  // There is one record per command, in the order sent: the first comes from the object space, the
  // second is the Nothing given directly.
  auto records = backend->Records();
  ASSERT_EQ(records.size(), 2u);
  ASSERT_TRUE(records[0].GetIsJust());
  EXPECT_EQ(records[0].Value().SessionID, item->SessionItem.SessionID);
  EXPECT_EQ(records[0].Value().ClientIdentifier, u"client");
  EXPECT_TRUE(records[1].GetIsNothing());

  // An object space that is not open sends nothing.
  IRef<IZvObjectSpace> closed = MakeObj<TOpenObjectSpace>(Ctx(), nullptr);
  EXPECT_TRUE(RaisedMessage([&] { Run::Op(closed, IntOp(1)); }).starts_with(u"Assertion failure"));
  // Still the two commands from above, so the assertion was raised before anything was sent.
  EXPECT_EQ(backend->Commands().size(), 2u);
}

TEST_F(RunTest, WorkerThreadReleasesItsReferences) {
  WithProfiler();
  // The first lookups initialize the extensions.
  ZvQueryExtension<IZvServicePoolACe>(Ctx());
  ZvQueryExtension<IZvProfilerACe>(Ctx());
  // The counts are taken after the lookups, so references that the initialization itself adds are
  // already included and do not look like a leak of the worker.
  int poolRefs = pool->RefCount();
  int profilerRefs = profilerACe->Profiler->RefCount();
  std::thread worker([&] {
    Run::Cmd(Ctx(), none, TEmptyCmd::New());
    // The worker still holds its own reference after Run has returned, because the lookup stays in
    // its thread variables.
    EXPECT_GT(pool->RefCount(), poolRefs);
    FinalizeThreadVars();  // as every framework thread does when it ends
    EXPECT_EQ(pool->RefCount(), poolRefs);
    EXPECT_EQ(profilerACe->Profiler->RefCount(), profilerRefs);
  });
  // The worker uses the local counts and the fixture by reference, so it must end before this test
  // does. The counts are then compared again, now that the thread itself is gone.
  worker.join();
  EXPECT_EQ(pool->RefCount(), poolRefs);
  EXPECT_EQ(profilerACe->Profiler->RefCount(), profilerRefs);
}

// ---------------------------------------------------------------------------
// Combinators

IRef<IMsg> Batch(std::initializer_list<int> AValues) {
  std::vector<IRef<IMsg>> items;
  for (int v : AValues) items.push_back(IRef<IMsg>(TValueMsg::New(Variant(v))));
  return IRef<IMsg>(TBatchMsg::New(items));
}

TEST_F(RunTest, JoinSendsOneBatchOfAllCommands) {
  // Unlike Run::Ops with an empty list, Join of nothing is a real operation: it carries a batch
  // with 0 items, and running it does send that batch.
  auto none0 = Op::Join(TVec<TOp<int>>());
  EXPECT_EQ(IntfCast<IBatchCmd>(none0.fCmd)->Items().GetCount(), 0);
  EXPECT_EQ(Run::Op(Ctx(), none, none0).GetCount(), 0);
  EXPECT_EQ(backend->Commands(), std::vector<UnicodeString>{u"TBatchCmd"});

  auto one = Op::Join(Vec::Create({IntOp(4)}));
  // One operation is wrapped too, so the function of a joined operation can expect a batch reply
  // whatever the number of items.
  EXPECT_EQ(IntfCast<IBatchCmd>(one.fCmd)->Items().GetCount(), 1);
  EXPECT_EQ(Vec::ToArray(Run::Op(Ctx(), none, one)), std::vector<int>{4});

  // Items and a function: the operations are made at once, in item order.
  std::vector<int> made;
  auto joined = Op::Join(Vec::Create({10, 20, 30}), [&](int x) {
    made.push_back(x);
    return IntOp(x);
  });
  // Checked before Run: the function has been called for every item by the time Join returns, so
  // what it captures is used only during Join.
  EXPECT_EQ(made, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(Vec::ToArray(Run::Op(Ctx(), none, joined)), (std::vector<int>{10, 20, 30}));

  std::vector<int> seen;
  auto three = Op::Join(Vec::Create({IntOp(1, &seen), IntOp(2, &seen), IntOp(3, &seen)}));
  // The number of replies must match exactly. Two are too few, four too many, and an empty message
  // is no batch; each is refused before any function runs. Here the wrong kind of reply is an
  // assertion, while Run::Ops raises a cast error for it.
  for (auto reply : {Batch({1, 2}), Batch({1, 2, 3, 4}), IRef<IMsg>(TEmptyMsg::New())})
    EXPECT_TRUE(RaisedMessage([&] { three.fHandle(reply); }).starts_with(u"Assertion failure"));
  EXPECT_TRUE(seen.empty());
}

TEST_F(RunTest, MapZipAndVoid) {
  TOp<int> base = IntOp(6);
  auto mapped = Op::Map(base, [](int x) { return IntToStr(x * 2); });
  // Map changes only the handling of the reply. The command is the same object, so nothing extra
  // is sent.
  EXPECT_EQ(mapped.fCmd, base.fCmd);
  EXPECT_EQ(Run::Op(Ctx(), none, mapped), u"12");

  // Zip puts both commands into one batch and gives each half its own reply. The second half is
  // itself mapped, so the pair holds the number 1 and the text "2".
  auto zipped = Op::Zip(IntOp(1), Op::Map(IntOp(2), [](int x) { return IntToStr(x); }));
  TPair<int, UnicodeString> pair = Run::Op(Ctx(), none, zipped);
  EXPECT_EQ(pair.Key, 1);
  EXPECT_EQ(pair.Value, u"2");
  EXPECT_EQ(backend->Commands().back(), u"TBatchCmd");

  bool ran = false;
  auto sum = Op::Map(IntOp(1), IntOp(2), [&](int a, int b) {
    ran = true;
    return a + b;
  });
  // Handling the reply directly shows that the values come from it and not from the commands: 3
  // and 4 give 7, although the operations ask for 1 and 2.
  EXPECT_EQ(sum.fHandle(Batch({3, 4})), 7);
  ran = false;
  EXPECT_TRUE(RaisedMessage([&] { sum.fHandle(Batch({3})); }).starts_with(u"Assertion failure"));
  EXPECT_TRUE(RaisedMessage([&] { sum.fHandle(TEmptyMsg::New()); }).starts_with(u"Assertion failure"));
  EXPECT_FALSE(ran);

  // Void keeps the input's judgement of the reply.
  auto voided = Op::Void(IntOp(1));
  EXPECT_EQ(voided.fCmd->GetClassName(), u"TTestReplyCmd");
  // The function inside still runs and only its result is dropped, so a reply it cannot cast fails
  // here as well.
  EXPECT_THROW(voided.fHandle(TEmptyMsg::New()), EIntfCastError);
  EXPECT_NO_THROW(voided.fHandle(TValueMsg::New(Variant(1))));
}

TEST_F(RunTest, NestedResults) {
  auto nested = Op::Nested(u"P", IntOp(1), IntOp(2));
  auto cmd = IntfCast<INestedCmd>(nested.fCmd);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->Variable(), u"P");

  // Three kinds of reply are understood: an empty one sets nothing, a cached one sets only the
  // key, and a nested one sets parent and child without a key. A plain value is none of these and
  // is refused by assertion.
  auto empty = nested.fHandle(TEmptyMsg::New());
  EXPECT_TRUE(empty.fKey.GetIsNothing() && empty.fParent.GetIsNothing() && empty.fChild.GetIsNothing());
  auto cached = nested.fHandle(TCachedMsg::New(u"K1"));
  EXPECT_EQ(cached.fKey.Value(), u"K1");
  EXPECT_TRUE(cached.fKey.GetIsJust() && cached.fParent.GetIsNothing() && cached.fChild.GetIsNothing());
  auto both = nested.fHandle(TNestedMsg::New(TValueMsg::New(Variant(5)), TValueMsg::New(Variant(6))));
  EXPECT_TRUE(both.fKey.GetIsNothing());
  EXPECT_EQ(both.fParent.Value(), 5);
  EXPECT_EQ(both.fChild.Value(), 6);
  EXPECT_TRUE(RaisedMessage([&] { nested.fHandle(TValueMsg::New(Variant(1))); }).starts_with(u"Assertion failure"));

  // Through the backend: the child sees the parent's reply under "P.".
  auto env = Op::Nested(u"P", IntOp(8), TOp<Variant>::Create(TTestReplyCmd::New(u"env", Variant(u"P.Value")),
                                                               [](const IRef<IMsg>& AReply) {
                                                                 return IntfCast<IValueMsg>(AReply)->Value();
                                                               }));
  auto r = Run::Op(Ctx(), none, env);
  EXPECT_EQ(r.fChild.Value().AsInteger(), 8);
}

}  // namespace
