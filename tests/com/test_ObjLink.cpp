// Connection points of the connectable COM object: cookies, refusals,
// enumerators and who keeps whom alive.
#include "TestSupport.h"
#include "uObjLink.h"

namespace {

// The virtual base gives a sink one shared IInterface, so the counting that TSink inherits from
// TInterfacedObject also answers calls made through an IPriceEvents pointer.
struct IPriceEvents : public virtual IInterface {
  static constexpr TGUID IID{0x6E0B1A20, 0x2C1D, 0x4E3F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
  virtual void PriceChanged() = 0;
};
const TGUID kOtherEvents{0x6E0B1A21, 0x2C1D, 0x4E3F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

class TSink : public TInterfacedObject, public virtual IPriceEvents {
 public:
  void PriceChanged() override { ++Calls; }
  // Answers the event interface here and leaves every other id to the base. The reference is
  // counted before the pointer is handed out, because the caller receives one of its own to
  // release.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid != IPriceEvents::IID) return TInterfacedObject::QueryInterface(iid, obj);
    // The void pointer has to carry the address of the IPriceEvents part, since a caller casts it
    // back to that type. Storing `this` directly could give a different address.
    IPriceEvents* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  int Calls = 0;
};

// Answers no event interface.
class TDeafSink : public TInterfacedObject {};

// Set in Initialize and cleared in the destructor, so a test can see the object die without
// touching it. It is one flag for all instances and tells something only while a single TPriced
// exists.
bool gObjectAlive = false;

class TPriced : public TZvConnectableCOMObject {
 public:
  ~TPriced() override { gObjectAlive = false; }
  // The points are made after the base has been initialised, Multi first: the enumerator test
  // expects Multi as the first point found. Multi's callback records true for a connect and false
  // for a disconnect.
  void Initialize() override {
    TZvConnectableCOMObject::Initialize();
    gObjectAlive = true;
    Multi = Connections()->CreateConnectionPoint(IPriceEvents::IID, cpkMulti,
                                                 [this](const IRef<IInterface>&, bool c) { Events.push_back(c); });
    Single = Connections()->CreateConnectionPoint(kOtherEvents, cpkSingle);
  }
  // Plain pointers that count nothing, so they must not be used once the object is gone. Tests
  // wrap them with Point() to hold a counted reference.
  TZvConnectionPoint* Multi = nullptr;
  TZvConnectionPoint* Single = nullptr;
  std::vector<bool> Events;
};

IRef<IZvConnectionPoint> Point(TZvConnectionPoint* p) { return IRef<IZvConnectionPoint>(p); }

// A sink answering both event interfaces.
class TBothSink : public TSink {
 public:
  // Asks TSink for IPriceEvents when kOtherEvents is wanted, so the pointer returned under that id
  // is really an IPriceEvents. That is enough for connecting, as no event is fired through it.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return TSink::QueryInterface(iid == kOtherEvents ? IPriceEvents::IID : iid, obj);
  }
};

}  // namespace

TEST(ConnectionPoints, CookiesAreSlotsAndAreReused) {
  auto obj = MakeObj<TPriced>();
  auto point = Point(obj->Multi);
  IRef<IInterface> sinks[3] = {MakeObj<TSink>(), MakeObj<TSink>(), MakeObj<TSink>()};
  int32_t cookies[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(point->Advise(sinks[i], cookies[i]), S_OK);
  EXPECT_EQ(cookies[0], 1);
  EXPECT_EQ(cookies[1], 2);
  EXPECT_EQ(cookies[2], 3);
  // RefCount belongs to the sink class and not to IInterface, hence the cast. The two references
  // are the one in `sinks` and the one in the slot.
  EXPECT_EQ(dynamic_cast<TSink*>(sinks[1].get())->RefCount(), 2);  // the slot holds one reference

  EXPECT_EQ(point->Unadvise(2), S_OK);
  EXPECT_EQ(dynamic_cast<TSink*>(sinks[1].get())->RefCount(), 1);
  int32_t again = 0;
  EXPECT_EQ(point->Advise(sinks[1], again), S_OK);
  EXPECT_EQ(again, 2);
  EXPECT_EQ(obj->Events, (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(obj->Multi->SinkList().Count(), 3);

  // Cookies that name no connection.
  EXPECT_EQ(point->Unadvise(3), S_OK);
  // 3 was released on the line above, 4 was never given out, and the rest lie below the first
  // cookie. INT32_MIN matters because cookies start at 1: subtracting one to get an index would
  // overflow, so the range has to be checked first.
  for (int32_t bad : {0, 3, 4, -1, INT32_MIN}) EXPECT_EQ(point->Unadvise(bad), CONNECT_E_NOCONNECTION) << bad;

  // A sink that does not answer the event interface gets no cookie.
  int32_t cookie = 77;
  EXPECT_EQ(point->Advise(MakeObj<TDeafSink>(), cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0);
  // Six are the five events listed above plus the false from Unadvise(3).
  EXPECT_EQ(obj->Events.size(), 6u);  // the refused sink was not announced
  EXPECT_EQ(point->Advise(nullptr, cookie), E_POINTER);
}

TEST(ConnectionPoints, SingleSinkPointRefusesASecondSinkWhileOneIsConnected) {
  auto obj = MakeObj<TPriced>();
  auto point = Point(obj->Single);
  auto first = MakeObj<TBothSink>(), second = MakeObj<TBothSink>();
  int32_t c1 = 0, c2 = 0;
  ASSERT_EQ(point->Advise(first, c1), S_OK);
  // The second sink does answer the event interface, so the refusal comes from the occupied slot
  // alone. Its count of 1 below shows that no reference stayed behind.
  EXPECT_EQ(point->Advise(second, c2), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(second->RefCount(), 1);
  EXPECT_EQ(point->Unadvise(c1), S_OK);
  EXPECT_EQ(point->Advise(second, c2), S_OK);  // the freed slot lets the next sink in
  EXPECT_EQ(c2, 1);
}

TEST(ConnectionPoints, ContainerFindsPointsAndAnswersForTheObject) {
  auto obj = MakeObj<TPriced>();
  void* p = nullptr;
  ASSERT_EQ(obj->QueryInterface(IZvConnectionPointContainer::IID, &p), S_OK);
  // QueryInterface has already counted this reference, so Adopt takes it over. Counting it again
  // would keep the object alive for good.
  auto container = IRef<IZvConnectionPointContainer>::Adopt(static_cast<IZvConnectionPointContainer*>(p));

  // Starts out holding a point, so that the failed lookup can be seen to clear it.
  IRef<IZvConnectionPoint> found = Point(obj->Single);
  EXPECT_EQ(container->FindConnectionPoint(TGUID{1, 2, 3}, found), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(found, nullptr);
  ASSERT_EQ(container->FindConnectionPoint(kOtherEvents, found), S_OK);
  EXPECT_EQ(found.get(), static_cast<IZvConnectionPoint*>(obj->Single));
  TGUID iid;
  EXPECT_EQ(found->GetConnectionInterface(iid), S_OK);
  EXPECT_EQ(iid, kOtherEvents);
  IRef<IZvConnectionPointContainer> back;
  EXPECT_EQ(found->GetConnectionPointContainer(back), S_OK);
  EXPECT_EQ(back, container);

  // The container answers what the object answers; a point its own table.
  void* q = nullptr;
  ASSERT_EQ(container->QueryInterface(IZvCOMObject::IID, &q), S_OK);
  static_cast<IZvCOMObject*>(q)->_Release();
  // q still holds the address from the successful query, which makes the null check below
  // meaningful.
  EXPECT_EQ(found->QueryInterface(IZvCOMObject::IID, &q), E_NOINTERFACE);
  EXPECT_EQ(q, nullptr);
}

TEST(ConnectionPoints, EnumeratorsWalkSlotsAndPoints) {
  auto obj = MakeObj<TPriced>();
  auto point = Point(obj->Multi);
  IRef<IInterface> a = MakeObj<TSink>(), b = MakeObj<TSink>(), c = MakeObj<TSink>();
  int32_t cookie;
  point->Advise(a, cookie);
  point->Advise(b, cookie);
  point->Advise(c, cookie);
  point->Unadvise(2);

  // Over cookies 1 and 3 (slot 2 free).
  IRef<IZvEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections), S_OK);
  TConnectData data[5];
  int32_t fetched = -1;
  // Five are asked for and two delivered, so the result is S_FALSE although data arrived;
  // `fetched` tells how many entries are valid.
  EXPECT_EQ(connections->Next(5, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2);
  EXPECT_EQ(data[0].dwCookie, 1);
  EXPECT_EQ(data[0].pUnk, a);
  EXPECT_EQ(data[1].dwCookie, 3);
  EXPECT_EQ(data[1].pUnk, c);
  EXPECT_EQ(connections->Reset(), S_OK);
  TConnectData two[2];
  // Exactly as many as remain gives S_OK, and the fetched count may be left out.
  EXPECT_EQ(connections->Next(2, two, nullptr), S_OK);
  EXPECT_EQ(two[1].dwCookie, 3);

  // The count is fixed when the enumerator is made: a connection in the
  // free slot is seen, one beyond the count is not; a clone counts afresh.
  point->Advise(MakeObj<TSink>(), cookie);  // slot 2 again
  point->Advise(MakeObj<TSink>(), cookie);  // slot 4
  connections->Reset();
  // The fixed count is of slots, 3 here, and not of the two connections live at that time. After
  // cookie 1 is skipped, Next therefore gives 2 and 3 and stops before 4.
  EXPECT_EQ(connections->Skip(1), S_OK);
  IRef<IZvEnumConnections> clone;
  // The clone starts at the same position, past cookie 1, but with a count of 4, so it yields
  // cookies 2, 3 and 4.
  ASSERT_EQ(connections->Clone(clone), S_OK);
  EXPECT_EQ(connections->Next(5, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2);
  EXPECT_EQ(data[0].dwCookie, 2);
  EXPECT_EQ(data[1].dwCookie, 3);
  EXPECT_EQ(clone->Next(5, data, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3);
  EXPECT_EQ(data[2].dwCookie, 4);
  EXPECT_EQ(connections->Skip(1), S_FALSE);

  IRef<IZvEnumConnectionPoints> points;
  ASSERT_EQ(obj->Connections()->EnumConnectionPoints(points), S_OK);
  IRef<IZvConnectionPoint> found[3];
  EXPECT_EQ(points->Next(3, found, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2);
  EXPECT_EQ(found[0], point);
  EXPECT_EQ(points->Reset(), S_OK);
  EXPECT_EQ(points->Skip(2), S_OK);
  EXPECT_EQ(points->Reset(), S_OK);
  EXPECT_EQ(points->Skip(3), S_FALSE);  // beyond the end: a following Next fetches nothing
  EXPECT_EQ(points->Next(1, found, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0);
}

// The object's own reference ends with the inner block. From there the point and then the
// enumerator are the last holders, and they are let go one at a time to show that each suffices.
TEST(ConnectionPoints, PartsKeepTheObjectAliveAndDieWithIt) {
  IRef<IZvEnumConnections> connections;
  IRef<IZvConnectionPoint> point;
  auto sink = MakeObj<TSink>();
  {
    auto obj = MakeObj<TPriced>();
    point = Point(obj->Multi);
    int32_t cookie;
    point->Advise(sink, cookie);
    EXPECT_EQ(sink->RefCount(), 2);
    ASSERT_EQ(point->EnumConnections(connections), S_OK);
    IRef<IZvEnumConnections> clone;
    connections->Clone(clone);  // made and freed: nothing of it stays
  }
  EXPECT_TRUE(gObjectAlive);
  point = nullptr;
  EXPECT_TRUE(gObjectAlive);  // the enumerator holds it
  connections = nullptr;
  EXPECT_FALSE(gObjectAlive);
  EXPECT_EQ(sink->RefCount(), 1);  // the point released its sinks without the event
}

// An exception must not leave Advise. An EOleSysError hands on the code it carries, another
// Exception becomes E_UNEXPECTED, and in both cases the cookie is zeroed and the sink's reference
// given back.
TEST(ConnectionPoints, FailuresInsideAdviseBecomeHResults) {
  class TFailing : public TZvConnectableCOMObject {
   public:
    void Initialize() override {
      TZvConnectableCOMObject::Initialize();
      Ole = Connections()->CreateConnectionPoint(IPriceEvents::IID, cpkMulti, [](const IRef<IInterface>&, bool) {
        throw EOleSysError(u"", E_ACCESSDENIED, 0);
      });
      Plain = Connections()->CreateConnectionPoint(kOtherEvents, cpkMulti, [](const IRef<IInterface>&, bool) {
        throw Exception(u"no");
      });
    }
    TZvConnectionPoint* Ole = nullptr;
    TZvConnectionPoint* Plain = nullptr;
  };
  auto obj = MakeObj<TFailing>();
  auto sink = MakeObj<TBothSink>();
  int32_t cookie = 5;
  EXPECT_EQ(Point(obj->Ole)->Advise(sink, cookie), E_ACCESSDENIED);
  EXPECT_EQ(cookie, 0);
  EXPECT_EQ(Point(obj->Plain)->Advise(sink, cookie), E_UNEXPECTED);
  EXPECT_EQ(sink->RefCount(), 1);  // nothing kept
}
