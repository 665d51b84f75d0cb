// Session records and connection items through the test backend, and one
// run over a real socket pair.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "GuidUtils.h"
#include "LogSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "uLogs.h"

namespace {
// The items share this ID, so tests tell them apart by SessionID, which each Create makes anew.
const TGUID kConnection{0x0C0C0C0C, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};
// The letter é is not ASCII, so finding this text in a reply or a log also depends on character
// conversion. It must stay non-empty and differ from the other texts here, because the log test
// searches for it.
const char16_t* kSecret = u"tajné-heslo-42";
const char16_t* kAllToMemory = u"[Logs]\nEnabled=1\nLevel=6\n";

// Each test gets its own context, pool and factory, so the counters start from zero. Both
// extensions must be registered before NewItem, because creating an item already sends a command
// through them.
class ConnectionItems : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvBackendServiceFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  }
  IRef<IConnectionItem> NewItem(bool ASupporting = false) {
    return TConnectionItem::Create(kConnection, false, ASupporting, kSecret, u"test (1)", app.Context());
  }
  TTestAppContext app;
  // Must be declared before factory, whose initializer takes it; members are initialized in the
  // order of declaration.
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestServiceFactory> factory = MakeObj<TTestServiceFactory>(backend);
};
}  // namespace

TEST_F(ConnectionItems, AnnounceAndRelease) {
  IRef<IConnectionItem> a = NewItem(true);
  IRef<IConnectionItem> b = NewItem();
  EXPECT_NE(a->GetSessionID(), b->GetSessionID());
  EXPECT_EQ(a->GetID(), kConnection);
  // Create announces the session by itself: one TNopeCmd for each item, with the session record
  // travelling beside it. Two items therefore leave two commands and two records before any other
  // work is asked for.
  EXPECT_EQ(backend->Commands(), (std::vector<UnicodeString>{u"TNopeCmd", u"TNopeCmd"}));
  auto records = backend->Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].GetIsJust());
  EXPECT_EQ(records[0].Value().SessionID, a->GetSessionID());
  EXPECT_EQ(records[0].Value().Passphrase, kSecret);
  EXPECT_TRUE(records[0].Value().IsSupporting);
  EXPECT_EQ(backend->Session(a->GetSessionID())->Connections, 1);
  // The empty pool made the factory create one service, kept since.
  EXPECT_EQ(factory->Created, 1);
  EXPECT_EQ(factory->LastClassID, CLSID_BackendService);
  // The factory ran for the first item only, so this is the true passed for a. The second item,
  // created with false, found the service already back in the pool.
  EXPECT_TRUE(factory->LastSupporting);
  EXPECT_EQ(pool->Free(), 1);

  // Copied now, since the item is gone after the next line and its session is still looked up by
  // this ID.
  TGUID sa = a->GetSessionID();
  // Dropping the last reference destroys the item, and that sends TReleaseSessionCmd before the
  // assignment returns.
  a = nullptr;
  EXPECT_EQ(backend->Commands().back(), u"TReleaseSessionCmd");
  EXPECT_EQ(backend->Session(sa)->Releases, 1);
  EXPECT_EQ(pool->Taken, pool->Returned);

  // An internal item releases nothing.
  auto item = NewItem();
  // Set only after Create, so the announcement has already gone out and just the release is held
  // back. The command count is taken after this for the same reason.
  dynamic_cast<TConnectionItem*>(item.get())->Internal = true;
  size_t before = backend->Commands().size();
  item = nullptr;
  EXPECT_EQ(backend->Commands().size(), before);
}

TEST_F(ConnectionItems, FailedAnnouncementReleasesAndRaises) {
  // The process's logs write to memory at their most detailed level, so
  // that whatever the failed run logs can be read here.
  TLogToMemory sys(ZvSysLog(), kAllToMemory);
  TLogToMemory errors(ZvErrorLog(), kAllToMemory);
  backend->SetFailConnection(u"Databáze není dostupná.");
  try {
    // The exception leaves Create, so the caller gets no item to release. The release must
    // therefore come from the failing call itself, which the command list below confirms.
    NewItem();
    FAIL() << "no error";
  } catch (const ETCPRemoteError& e) {
    EXPECT_EQ(S8(e.Message()), "Databáze není dostupná.");
    // The local exception is ETCPRemoteError whatever went wrong remotely; the class raised in the
    // backend survives only as this name.
    EXPECT_EQ(e.RemoteClassName(), u"TError");
    EXPECT_EQ(S8(e.Message()).find(S8(kSecret)), std::string::npos);
  }
  EXPECT_EQ(backend->Commands(), (std::vector<UnicodeString>{u"TNopeCmd", u"TReleaseSessionCmd"}));
  // The service went back to the pool after the failed call too.
  EXPECT_EQ(pool->Taken, 2);
  // One take is for the announcement and one for the release, both served by the same single
  // service, which ends up free again.
  EXPECT_EQ(pool->Returned, 2);
  EXPECT_EQ(pool->Free(), 1);
  // Nor does the process's log hold the pass phrase after these runs.
  ZvSysLog().WriteEvent(logDebug, u"end of the failed announcement");
  std::string text = sys.Text();
  // Finding this marker proves that the capture works. Without it, the next check would also pass
  // on a log that recorded nothing.
  EXPECT_NE(text.find("end of the failed announcement"), std::string::npos) << text;
  EXPECT_EQ(text.find(S8(kSecret)), std::string::npos) << text;
}

TEST(ConnectionItemsWithout, ExtensionsSendNothing) {
  auto backend = MakeObj<TTestBackend>();
  TTestAppContext app;
  auto pool = MakeObj<TTestServicePool>();
  pool->Put(IRef<IService>(MakeObj<TTestBackendService>(backend)));
  // Only the pool is registered, without the factory. A service lies ready in the pool, yet it
  // must stay untouched: Taken remains 0.
  app.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
  {
    // The inner block ends the item's life before the checks, so they cover its release as well as
    // its announcement.
    IRef<IConnectionItem> item = TConnectionItem::Create(kConnection, true, false, u"", u"c", app.Context());
    EXPECT_EQ(item->GetSessionItem().ClientIdentifier, u"c");
  }
  EXPECT_TRUE(backend->Commands().empty());
  EXPECT_EQ(pool->Taken, 0);
  // No result is checked: the call passes by returning without an exception, given a null command
  // and a context that has no factory.
  TConnectionItem::SendCommand(nullptr, TSessionConnectionItem(), app.Context());
}

TEST(SessionRecord, TravelsWholeWithAnEmptyPassphrase) {
  TSessionConnectionItem item = TSessionConnectionItem::Create(kConnection, true, u"", u"klient (7)", true);
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  item.Serialize(pipe.Writer);
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  TSessionConnectionItem back = TSessionConnectionItem::DeserializeFrom(pipe.Reader);
  EXPECT_EQ(back.SessionID, item.SessionID);
  EXPECT_EQ(back.ID, kConnection);
  EXPECT_TRUE(back.ServiceMode);
  EXPECT_EQ(back.Passphrase, u"");
  EXPECT_EQ(back.ClientIdentifier, u"klient (7)");
  EXPECT_TRUE(back.IsSupporting);
  // Zero means the reader consumed exactly what Serialize wrote. A field added on the writing side
  // alone would leave bytes here.
  EXPECT_EQ(pipe.Reader->GetBytesLeft(), 0);
}

namespace {
// IService over a connected socket to a backend thread.
class TSocketService : public TInterfacedObject, public virtual IService {
 public:
  // Writer and reader share one descriptor. The tests close it themselves, after they have
  // finished with the service.
  explicit TSocketService(int AHandle)
      : fWriter(MakeObj<TZvSocketTCPWriter>(AHandle)), fReader(MakeObj<TZvSocketTCPReader>(AHandle)) {}
  // Writes the request and then waits for its reply on the same thread, so requests on one
  // connection follow each other strictly and no reply needs matching to a request.
  IRef<IMsg> Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>& AConnection) override {
    TestBackendWriteRequest(*fWriter, ACmd, AConnection);
    return TestBackendReadReply(*fReader);
  }

 private:
  IRef<IZvTCPWriter> fWriter;
  IRef<IZvTCPReader> fReader;
};

// Turns a message into its wire bytes, so two whole message trees can be compared without walking
// them.
std::string ReplyText(const IRef<IMsg>& AMsg) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  TMsg::SerializeTo(pipe.Writer, AMsg);
  pipe.Writer->Send();
  TBytes b = pipe.Wire->Bytes();
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST(BackendOverTCP, SameReplyAsThroughMemory) {
  RegisterTestCommands();
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port. The getsockname call below writes the chosen one
  // into addr, which the client then connects to.
  addr.sin_port = 0;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  auto tcpBackend = MakeObj<TTestBackend>();
  std::thread server([&] {
    int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    auto reader = MakeObj<TZvSocketTCPReader>(fd);
    auto writer = MakeObj<TZvSocketTCPWriter>(fd);
    // Only an exception ends this loop. When the client shuts its socket down, Serve raises
    // ETCPDisconnected and the thread can finish.
    try {
      while (true) tcpBackend->Serve(*reader, *writer);
    } catch (const ETCPDisconnected&) {
    }
    ::close(fd);
  });

  int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Builds a new command tree for each run, so nothing the first run does to its commands can
  // affect the second.
  auto make = [] {
    return IRef<ICmd>(TBatchCmd::New(
        {TNestedCmd::New(u"P", TTestReplyCmd::New(u"value", Variant(u"0000000042")), TTestReplyCmd::New(u"env", u"P.Value")),
         TWithLockCmd::New(u"L", TTestReplyCmd::New(u"value", Variant(3.5)))}));
  };
  auto item = Maybe::Just(TSessionConnectionItem::Create(kConnection, false, u"", u"tcp", false));
  auto tcp = MakeObj<TSocketService>(client);
  IRef<IMsg> overTcp = tcp->Execute(make(), item);
  // Runs against a backend of its own, which keeps this command out of the count checked on
  // tcpBackend at the end.
  IRef<IMsg> inMemory = MakeObj<TTestBackendService>(MakeObj<TTestBackend>())->Execute(make(), item);
  EXPECT_EQ(ReplyText(overTcp), ReplyText(inMemory));
  auto batch = Supports<IBatchMsg>(overTcp);
  ASSERT_TRUE(batch);
  auto nested = Supports<INestedMsg>(batch->Items().GetItem(0));
  // The leading zeros show that the value crossed as a string; as a number it would come back as
  // 42.
  EXPECT_EQ(Supports<IValueMsg>(nested->Child())->Value().AsString(), u"0000000042");
  // A failure crosses the socket as the backend's report.
  EXPECT_THROW(tcp->Execute(TTestReplyCmd::New(u"raise", u"boom"), item), ETCPRemoteError);
  tcp = nullptr;
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
  // Must follow the client's shutdown, which is what ends the server loop. Joining also makes it
  // correct to read the backend's commands from this thread.
  server.join();
  ::close(listener);
  // The batch counts as one command, its inner commands not being listed, and the raising command
  // is the second.
  EXPECT_EQ(tcpBackend->Commands().size(), 2u);
}

namespace {
// The bytes a misbehaving backend answers a request with, framed as the
// writer frames them when AFrame is set.
TBytes ReplyBytes(const std::function<void(IZvTCPWriter&)>& AFrame) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  AFrame(*pipe.Writer);
  pipe.Writer->Send();
  return pipe.Wire->Bytes();
}
}  // namespace

TEST(BackendOverTCP, BrokenRepliesSayWhyInCzech) {
  RegisterTestCommands();
  struct TCase {
    const char* what;
    // Raw bytes as sent, length header included: {20, 0, 0, 0, 1, 2, 3} announces 20 bytes and
    // delivers three. When empty, the peer closes its side without sending anything.
    TBytes reply;
    bool disconnected;
    const char16_t* message;
  } cases[] = {
      {"closed before a reply", {}, true, u"Spojení se serverem je uzavřené."},
      {"closed inside the reply", {20, 0, 0, 0, 1, 2, 3}, true, u"Spojení se serverem se uzavřelo uprostřed zprávy."},
      {"class name past the frame", ReplyBytes([](IZvTCPWriter& w) { w.WriteInteger(50); }), false,
       u"Zpráva spojení se serverem skončila předčasně."},
      {"unknown variant type", ReplyBytes([](IZvTCPWriter& w) {
         // A known class name comes first, so that reading gets as far as the variant's type
         // before it fails.
         w.WriteString(u"TValueMsg");
         const uint8_t tag[] = {0x77, 0x07};
         w.WriteBinary(tag, 2);
       }),
       false, u"Zpráva spojení se serverem je poškozená: typ varianty."},
      {"Boolean of 5", ReplyBytes([](IZvTCPWriter& w) {
         w.WriteString(u"TValueMsg");
         // The type takes two bytes, low byte first, and the value one. A 5 is refused, not taken
         // as true.
         const uint8_t value[] = {varBoolean, 0, 5};
         w.WriteBinary(value, 3);
       }),
       false, u"Zpráva spojení se serverem je poškozená: logická hodnota."},
  };
  for (const TCase& c : cases) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    std::thread peer([&] {
      auto request = MakeObj<TZvSocketTCPReader>(sv[1]);
      // Waits for the request, so the broken reply and the end of the stream come after it, as
      // they would from a backend.
      request->BeginRead();
      if (!c.reply.empty()) ::send(sv[1], c.reply.data(), c.reply.size(), MSG_NOSIGNAL);
      ::shutdown(sv[1], SHUT_WR);
    });
    auto service = MakeObj<TSocketService>(sv[0]);
    try {
      service->Execute(TTestReplyCmd::New(u"value", Variant(1)), Maybe::Nothing<TSessionConnectionItem>());
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const ETCPError& e) {
      EXPECT_EQ(S8(e.Message()), S8(c.message)) << c.what;
      // The handler catches the base class, so this cast tells a lost connection from a damaged
      // message. The pointer form gives null for the latter instead of throwing.
      EXPECT_EQ(dynamic_cast<const ETCPDisconnected*>(&e) != nullptr, c.disconnected) << c.what;
    }
    // The thread still uses sv[1] and refers to c, so it must end before the sockets are closed
    // and the loop moves on.
    peer.join();
    ::close(sv[0]);
    ::close(sv[1]);
  }
}

TEST(BackendOverTCP, AFrameTooLongIsRefusedWholeAndTheNextOneReadsFromItsStart) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  auto writer = MakeObj<TZvSocketTCPWriter>(sv[0], 16);
  auto reader = MakeObj<TZvSocketTCPReader>(sv[1], 16);
  auto frame = [&](const UnicodeString& AText) {
    writer->BeginWrite();
    writer->WriteString(AText);
    writer->Send();
  };
  // Our own writer refuses it before a byte leaves.
  EXPECT_RAISES(frame(u"dvacet znaků dlouhý text"), ETCPError, u"Zpráva spojení se serverem je příliš dlouhá.");
  // The refused text leaves nothing behind: the next BeginWrite starts a clean frame and the
  // connection goes on working.
  frame(u"krátký");
  // Another peer's long frame, whose bytes look like a frame of their own.
  TBytes smuggled = ReplyBytes([](IZvTCPWriter& w) { w.WriteString(u"podstrčeno"); });
  // The header is a four-byte length, low byte first. Only its first byte is filled, so the inner
  // frame plus 20 must stay below 256.
  TBytes wrapper{static_cast<uint8_t>(smuggled.size() + 20), 0, 0, 0};
  wrapper.insert(wrapper.end(), smuggled.begin(), smuggled.end());
  // These 20 zero bytes complete the announced length and alone exceed the limit of 16, however
  // short the inner frame is.
  wrapper.resize(wrapper.size() + 20, 0);
  ASSERT_EQ(::send(sv[0], wrapper.data(), wrapper.size(), MSG_NOSIGNAL), static_cast<ssize_t>(wrapper.size()));
  frame(u"další");

  reader->BeginRead();
  EXPECT_EQ(reader->ReadString(), u"krátký");
  EXPECT_RAISES(reader->BeginRead(), ETCPError, u"Zpráva spojení se serverem je příliš dlouhá.");
  // Gets the third frame only because the refusal skipped the long one's whole content. Had just
  // the header been taken, the inner frame would be read here as a message.
  reader->BeginRead();
  EXPECT_EQ(reader->ReadString(), u"další");
  ::close(sv[0]);
  ::close(sv[1]);
}

TEST(BackendOverTCP, ASilentPeerFailsTheReadInCzechAndTheRestOfItsFrameIsNotTakenForFrames) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  // The usual size limit is kept and the wait is cut to 50 ms, so only the timeout can fail these
  // reads.
  auto reader = MakeObj<TZvSocketTCPReader>(sv[1], TZvSocketTCPReader::MaxFrameSize, 50);
  // Silent before a frame: the read fails and the connection stays in step.
  EXPECT_RAISES(reader->BeginRead(), ETCPError, u"Server neodpověděl do 50 ms.");
  TBytes first = ReplyBytes([](IZvTCPWriter& w) { w.WriteString(u"první"); });
  ASSERT_EQ(::send(sv[0], first.data(), first.size(), MSG_NOSIGNAL), static_cast<ssize_t>(first.size()));
  reader->BeginRead();
  EXPECT_EQ(reader->ReadString(), u"první");
  // Silent inside a frame whose tail holds what looks like a frame.
  TBytes smuggled = ReplyBytes([](IZvTCPWriter& w) { w.WriteString(u"podstrčeno"); });
  // Announces six bytes more than the inner frame holds and delivers just those six, so what is
  // still owed is exactly as long as the inner frame.
  TBytes frame{static_cast<uint8_t>(smuggled.size() + 6), 0, 0, 0, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(::send(sv[0], frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
  EXPECT_RAISES(reader->BeginRead(), ETCPError, u"Server neodpověděl do 50 ms.");
  ASSERT_EQ(::send(sv[0], smuggled.data(), smuggled.size(), MSG_NOSIGNAL), static_cast<ssize_t>(smuggled.size()));
  // The owed bytes have now arrived and the other end is still open, yet the reader reports a
  // closed connection: having given up inside a frame, it no longer knows where the next one
  // starts.
  EXPECT_RAISES(reader->BeginRead(), ETCPDisconnected, u"Spojení se serverem je uzavřené.");
  ::close(sv[0]);
  ::close(sv[1]);
}

TEST(BackendOverTCP, APeerThatTakesNothingFailsTheSendInCzechAndNothingMoreIsSent) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  auto writer = MakeObj<TZvSocketTCPWriter>(sv[0], ZvMaxSocketFrameSize, 50);
  // Far more than the socket holds, and the peer reads none of it.
  writer->BeginWrite();
  // About 4.2 million characters. The text must overfill the socket's buffer yet stay within
  // ZvMaxSocketFrameSize, or Send would refuse it for its length before any waiting.
  writer->WriteString(UnicodeString(size_t(4) << 20, u'x'));
  EXPECT_RAISES(writer->Send(), ETCPError, u"Server nepřevzal data do 50 ms.");
  // What follows would be read as the rest of the cut frame.
  writer->BeginWrite();
  // Writing still succeeds, as it only fills the frame; the refusal comes from Send.
  writer->WriteInteger(1);
  EXPECT_RAISES(writer->Send(), ETCPDisconnected, u"Spojení se serverem je uzavřené.");
  ::close(sv[0]);
  ::close(sv[1]);
}
