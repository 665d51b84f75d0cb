// Site requests and the request messenger: statuses, streams, wizard
// lines, and delivery of queued answers to their waiting objects.
#include <memory>

#include "SiteHostFakes.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uObjectHandles.h"
#include "uSiteRequestMessanger.h"
#include "uSiteRequests.h"
#include "uZRLMemoryStream.h"

namespace {

// Two calling sites with different identifiers, so that a test can fill one queue and check that
// the other is untouched.
const TGUID kSite{0x5A1E0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kOtherSite{0x5A1E0001, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

// A waiting object: records each answer with the request's status and
// keeps or raises as its test says.
class TWaiter : public TObject {
 public:
  // One entry per answer in order of delivery: the request's "_ID", "?" if it has none, or "none"
  // if the message leads to no validate request.
  std::vector<std::string> Got;
  // Answers by call number: "keep" leaves the item queued, "abort" raises
  // the silent abort, "fail" an ordinary exception.
  std::map<int, std::string> Behaviour;
  // Runs on over all deliveries of a test and is not reset when Got is cleared, so an entry in
  // Behaviour applies to one call only.
  int Calls = 0;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg != ZvMsgRollRequestAnswer) return TObject::Dispatch(Message);
    ++Calls;
    IRef<IZvSiteRequest> request = ZvSiteRequestFromMessage(Message);
    auto* validate = dynamic_cast<IZvValidateRequest*>(request.get());
    Got.push_back(validate ? S8(validate->GetParams()->ParamAsString(u"_ID", u"?")) : "none");
    const std::string b = Behaviour.count(Calls) ? Behaviour[Calls] : "";
    // A Result of 1 keeps the item queued for the next Proceed; left at 0, the item is removed.
    if (b == "keep") Message.Result = 1;
    if (b == "abort") throw EAbort(u"Operation aborted");
    if (b == "fail") throw Exception(u"Odpověď nelze převzít");
  }
};

IRef<IZvValidateRequest> Request(const UnicodeString& AID) {
  auto r = MakeObj<TZvValidateRequest>();
  r->GetParams()->GetOrCreateParam(dtString, u"_ID")->SetAsString(AID);
  return IRef<IZvValidateRequest>(r);
}

class MessengerTest : public ::testing::Test {
 protected:
  // The messenger is shared by the tests, so an item left queued would be counted in the next one.
  // Cancelling a site without a queue does nothing.
  void TearDown() override {
    M.Cancel(kSite);
    M.Cancel(kOtherSite);
  }
  void Add(const UnicodeString& AID, TObject* AObject, const TGUID& ASite = kSite) {
    // The message must be the one TWaiter handles; any other would go to TObject::Dispatch and
    // leave Got empty.
    M.Add(IRef<IZvSiteRequest>(Request(AID)), ASite, ZvMsgRollRequestAnswer, AObject);
  }
  TZvSiteRequestMessenger& M = ZvSiteRequestMessenger();
  TWaiter W;
};

TEST(SiteRequests, StatusMovesOnlyAsTheSiteMayMoveIt) {
  auto r = MakeObj<TZvCustomSiteRequest>();
  EXPECT_EQ(r->GetStatus(), srsWaiting);
  // Cancelled first, the request ignores the later Answer. The second half takes the other order,
  // where an answered request can still be cancelled.
  r->Cancel();
  r->Answer();
  EXPECT_EQ(r->GetStatus(), srsCanceled);
  auto a = MakeObj<TZvValidateRequest>();
  a->Answer();
  EXPECT_EQ(a->GetStatus(), srsAnswered);
  a->Cancel();
  EXPECT_EQ(a->GetStatus(), srsCanceled);
}

TEST(SiteRequests, ParamsAndSelectionAreCopiesTheRequestOwns) {
  auto r = MakeObj<TZvSelectionRequest>();
  TZvParameters given;
  given.GetOrCreateParam(dtString, u"_ID")->SetAsString(u"0000000042");
  r->SetParams(&given);
  r->SetSelection(&given);
  // Changing the source after both setters ran shows that the request does not merely point to the
  // caller's list.
  given.GetOrCreateParam(dtString, u"_ID")->SetAsString(u"changed");
  EXPECT_EQ(r->GetParams()->ParamAsString(u"_ID", u""), u"0000000042");
  EXPECT_EQ(r->GetSelection()->ParamAsString(u"_ID", u""), u"0000000042");
  // Reached by identifier as a caller holding the interface would.
  IRef<IZvSiteRequest> base(r);
  void* p = nullptr;
  // A successful QueryInterface hands over a counted reference, which the next line must release.
  // The pointer is untyped, so it is cast to exactly the interface asked for.
  ASSERT_EQ(base->QueryInterface(IZvSelectionRequest::IID, &p), S_OK);
  static_cast<IZvSelectionRequest*>(p)->_Release();
}

TEST(SiteRequests, SetStreamAppendsAndClearStreamEmpties) {
  for (bool file : {false, true}) {
    SCOPED_TRACE(file ? "file" : "memory");
    auto r = MakeObj<TZvEditorRequest>(file);
    TZRLMemoryStream one(TBytes{'a', 'b'}), two(TBytes{'c'});
    two.SetPosition(1);  // copied from its start whatever its position
    r->SetStream(&one);
    r->SetStream(&two);
    EXPECT_EQ(r->GetStream()->Size(), 3);
    TBytes got(3);
    // Reading starts at the current position, so the stream is wound back before its three bytes
    // are read.
    r->GetStream()->SetPosition(0);
    r->GetStream()->ReadBuffer(got.data(), 3);
    EXPECT_EQ(got, (TBytes{'a', 'b', 'c'}));
    r->ClearStream();
    EXPECT_EQ(r->GetStream()->Size(), 0);
    EXPECT_EQ(r->GetStream()->Position(), 0);
  }
}

TEST(SiteRequests, ALargeStreamCrossesTheCopyBuffer) {
  auto r = MakeObj<TZvEditorRequest>(false);
  // One full buffer and 17 bytes more, so the copy needs a second, partial round. Since 7 is odd,
  // the bytes run through all 256 values before they repeat, and misplaced data shows.
  TBytes big(TZvEditorRequest::CopyBufferSize + 17);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  TZRLMemoryStream source(big);
  r->SetStream(&source);
  auto* stream = dynamic_cast<TZRLMemoryStream*>(r->GetStream());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->ToBytes(), big);
}

// Destroying a wizard request frees the objects its lines hold.
class TCountedObject : public TObject {
 public:
  // The counter is held by reference and must outlive the object; the test therefore declares it
  // outside the block that owns the request.
  explicit TCountedObject(int& ALive) : fLive(ALive) { ++fLive; }
  ~TCountedObject() override { --fLive; }

 private:
  int& fLive;
};

TEST(SiteRequests, AWizardRequestFreesTheObjectsOfItsLines) {
  int live = 0;
  {
    // The request lives only in this block, so the count after it shows what its destruction
    // freed.
    auto r = MakeObj<TZvWizardRequest>();
    r->GetStrings()->AddObject(u"řádek 1", new TCountedObject(live));
    r->GetStrings()->AddObject(u"řádek 2", new TCountedObject(live));
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

TEST_F(MessengerTest, TheFirstKeptTheSecondDeliveredAndRemoved) {
  // Call 1 keeps "1" and call 2 takes "2". The second Proceed makes call 3, which has no behaviour
  // set, so "1" goes too.
  W.Behaviour[1] = "keep";
  Add(u"1", &W);
  Add(u"2", &W);
  M.Proceed(kSite);
  EXPECT_EQ(W.Got, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(M.Count(kSite), 1);
  W.Got.clear();
  M.Proceed(kSite);
  EXPECT_EQ(W.Got, std::vector<std::string>{"1"});
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, ASilentAbortLetsEveryItemHaveItsTurnThenRaisesOnce) {
  W.Behaviour[1] = "abort";
  Add(u"1", &W);
  Add(u"2", &W);
  Add(u"3", &W);
  // The abort of call 1 is held back until calls 2 and 3 were made, which is why Got has all
  // three.
  EXPECT_THROW(M.Proceed(kSite), EAbort);
  EXPECT_EQ(W.Got, (std::vector<std::string>{"1", "2", "3"}));
  // The aborting handler left Result 0: its item went as well.
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, AnOrdinaryExceptionStopsAtItsItemAndKeepsIt) {
  // Call 2 fails: "1" is already removed, "2" stays and "3" was not reached, so two items remain.
  // The next Proceed makes calls 3 and 4, which succeed.
  W.Behaviour[2] = "fail";
  Add(u"1", &W);
  Add(u"2", &W);
  Add(u"3", &W);
  EXPECT_THROW(M.Proceed(kSite), Exception);
  EXPECT_EQ(W.Got, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(M.Count(kSite), 2);
  W.Got.clear();
  M.Proceed(kSite);
  EXPECT_EQ(W.Got, (std::vector<std::string>{"2", "3"}));
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, AGoneWaitingObjectsItemIsDroppedWithoutACall) {
  auto gone = std::make_unique<TWaiter>();
  Add(u"1", gone.get());
  Add(u"2", &W);
  // The object is destroyed while its item is still queued; Proceed must notice this without
  // touching the freed memory and go on to "2".
  gone.reset();
  M.Proceed(kSite);
  EXPECT_EQ(W.Got, std::vector<std::string>{"2"});
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, QueuesAreKeptApartByCallingSite) {
  Add(u"1", &W);
  Add(u"2", &W, kOtherSite);
  M.Proceed(kOtherSite);
  EXPECT_EQ(W.Got, std::vector<std::string>{"2"});
  EXPECT_EQ(M.Count(kSite), 1);
  M.Cancel(kSite);
  EXPECT_FALSE(M.HasQueue(kSite));
  // Nothing for a site without a queue; a new Add starts a new queue.
  M.Proceed(kSite);
  M.Cancel(kSite);
  Add(u"3", &W);
  EXPECT_EQ(M.Count(kSite), 1);
}

TEST_F(MessengerTest, AnObjectWithoutAHandlerLosesTheRequestSilently) {
  // Nothing handles the message, so its Result stays 0 and the item is removed as if delivered.
  TObject plain;
  Add(u"1", &plain);
  M.Proceed(kSite);
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, CancelObjectDropsItsItemsEverywhere) {
  TWaiter other;
  Add(u"1", &W);
  Add(u"2", &other);
  Add(u"3", &W, kOtherSite);
  // W waits in both queues. In the first the other object's item stays; the second is left empty,
  // and then the queue itself is gone.
  M.CancelObject(&W);
  EXPECT_EQ(M.Count(kSite), 1);
  EXPECT_FALSE(M.HasQueue(kOtherSite));
  M.Proceed(kSite);
  EXPECT_EQ(other.Got, std::vector<std::string>{"2"});
}

// A handler may register for its own site or cancel it while its queue is
// being delivered.
class TReentrantWaiter : public TObject {
 public:
  std::function<void()> During;
  int Calls = 0;
  void Dispatch(TMessage& Message) override {
    ++Calls;
    if (During) {
      // Moved to a local before it runs, so the callback stays alive during its own call and
      // serves for one call.
      auto d = std::move(During);
      d();
    }
  }
};

TEST_F(MessengerTest, AHandlerMayAddToOrCancelItsOwnQueue) {
  TReentrantWaiter r;
  // An item added during delivery waits for the next Proceed: W gets nothing in this pass, yet one
  // item is counted after it.
  r.During = [&] { Add(u"later", &W); };
  Add(u"1", &r);
  M.Proceed(kSite);
  EXPECT_EQ(r.Calls, 1);
  EXPECT_TRUE(W.Got.empty());
  EXPECT_EQ(M.Count(kSite), 1);
  M.Cancel(kSite);
  // The first item's handler cancels the queue that is being delivered, so the second item must
  // not reach W any more.
  r.During = [&] { M.Cancel(kSite); };
  Add(u"1", &r);
  Add(u"2", &W);
  M.Proceed(kSite);
  EXPECT_TRUE(W.Got.empty());
  EXPECT_FALSE(M.HasQueue(kSite));
}

TEST_F(MessengerTest, TheMessageNamesTheRequestByItsHandle) {
  IRef<IZvValidateRequest> r = Request(u"7");
  M.Add(IRef<IZvSiteRequest>(r), kSite, ZvMsgRollRequestAnswer, &W);
  TMessage wrong;
  // A valid handle, but of an object that is no request: the look-up must give null and not a
  // wrongly cast pointer.
  wrong.WParam = static_cast<WPARAM>(TZvObjectHandles::HandleOf(&W));
  EXPECT_EQ(ZvSiteRequestFromMessage(wrong), nullptr);
  M.Proceed(kSite);
  EXPECT_EQ(W.Got, std::vector<std::string>{"7"});
}

}  // namespace
