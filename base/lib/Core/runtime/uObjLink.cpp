#include "uObjLink.h"

#include "iGenericsCollectionsFactory.h"

HRESULT ZvObjLinkHandleException(const std::exception* E) {
  if (auto* ole = dynamic_cast<const EOleSysError*>(E); ole && ole->ErrorCode() < 0) return ole->ErrorCode();
  return E_UNEXPECTED;
}

namespace {

// Runs Body; anything raised becomes the HRESULT of a connection point.
template <class F>
HRESULT Protected(F&& Body) {
  try {
    return Body();
  } catch (const std::exception& e) {
    return ZvObjLinkHandleException(&e);
  } catch (...) {
    return ZvObjLinkHandleException(nullptr);
  }
}

// Enum := a new enumerator E; E_UNEXPECTED when making it fails.
template <class E, class I, class... A>
HRESULT NewEnumerator(IRef<I>& Enum, A... Args) {
  Enum = nullptr;
  try {
    Enum = IRef<I>(new E(Args...));
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// An enumerator: a part of the object (it holds the object while it
// exists) with a count of its own, freed with its last reference.
class TZvEnumerator : public TZvContainedObject {
 public:
  using TZvContainedObject::TZvContainedObject;
  int32_t _AddRef() override {
    ControllerPtr()->_AddRef();
    return ++FRefCount;
  }
  int32_t _Release() override {
    IInterface* controller = ControllerPtr();
    int32_t r = --FRefCount;
    if (r == 0) delete this;
    controller->_Release();  // last: it may free the object
    return r;
  }

 private:
  std::atomic<int32_t> FRefCount{0};
};

class TEnumConnections : public TZvEnumerator, public virtual IZvEnumConnections {
 public:
  TEnumConnections(TZvConnectionPoint* ConnectionPoint, int Index)
      : TZvEnumerator(ConnectionPoint->ControllerPtr()),
        FConnectionPoint(ConnectionPoint),
        FIndex(Index),
        FCount(ConnectionPoint->SinkList().Count()) {}

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
    if (Obj && IID == IZvEnumConnections::IID) return Answer<IZvEnumConnections>(Obj);
    return TZvEnumerator::QueryInterface(IID, Obj);
  }

  HRESULT Next(int32_t Count, TConnectData* Connections, int32_t* Fetched) override {
    if (Fetched) *Fetched = 0;
    if (Count > 0 && !Connections) return E_POINTER;
    int32_t filled = 0;
    const TList& sinks = FConnectionPoint->SinkList();
    while (filled < Count && FIndex < FCount) {
      if (void* sink = sinks.Get(FIndex)) {
        Connections[filled].pUnk = IRef<IInterface>(static_cast<IInterface*>(sink));
        Connections[filled].dwCookie = FIndex + 1;
        ++filled;
      }
      ++FIndex;
    }
    if (Fetched) *Fetched = filled;
    return filled == Count ? S_OK : S_FALSE;
  }

  HRESULT Skip(int32_t Count) override {
    const TList& sinks = FConnectionPoint->SinkList();
    while (Count > 0 && FIndex < FCount) {
      if (sinks.Get(FIndex)) --Count;
      ++FIndex;
    }
    return Count > 0 ? S_FALSE : S_OK;
  }

  HRESULT Reset() override {
    FIndex = 0;
    return S_OK;
  }

  HRESULT Clone(IRef<IZvEnumConnections>& Enum) override {
    return NewEnumerator<TEnumConnections>(Enum, FConnectionPoint, FIndex);
  }

 private:
  TZvConnectionPoint* FConnectionPoint;
  int FIndex;
  int FCount;  // the slots when the enumerator was made
};

class TEnumConnectionPoints : public TZvEnumerator, public virtual IZvEnumConnectionPoints {
 public:
  TEnumConnectionPoints(TZvConnectionPoints* Container, int Index)
      : TZvEnumerator(Container->ControllerPtr()), FContainer(Container), FIndex(Index) {}

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
    if (Obj && IID == IZvEnumConnectionPoints::IID) return Answer<IZvEnumConnectionPoints>(Obj);
    return TZvEnumerator::QueryInterface(IID, Obj);
  }

  HRESULT Next(int32_t Count, IRef<IZvConnectionPoint>* Points, int32_t* Fetched) override {
    if (Fetched) *Fetched = 0;
    if (Count > 0 && !Points) return E_POINTER;
    const auto& points = FContainer->ConnectionPoints();
    int32_t filled = 0;
    while (filled < Count && FIndex < points->GetCount()) {
      Points[filled++] = IRef<IZvConnectionPoint>(points->GetItem(FIndex));
      ++FIndex;
    }
    if (Fetched) *Fetched = filled;
    return filled == Count ? S_OK : S_FALSE;
  }

  HRESULT Skip(int32_t Count) override {
    const int count = FContainer->ConnectionPoints()->GetCount();
    if (Count >= 0 && static_cast<int64_t>(FIndex) + Count <= count) {
      FIndex += Count;
      return S_OK;
    }
    FIndex = count;
    return S_FALSE;
  }

  HRESULT Reset() override {
    FIndex = 0;
    return S_OK;
  }

  HRESULT Clone(IRef<IZvEnumConnectionPoints>& Enum) override {
    return NewEnumerator<TEnumConnectionPoints>(Enum, FContainer, FIndex);
  }

 private:
  TZvConnectionPoints* FContainer;
  int FIndex;
};

}  // namespace

// ---------------------------------------------------------------------------

HRESULT TZvContainedObject::QueryInterface(const TGUID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  if (IID == IID_IUnknown) return Answer<IInterface>(Obj);
  return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// TZvConnectionPoint

TZvConnectionPoint::TZvConnectionPoint(TZvConnectionPoints* Container, const TGUID& IID, TZvConnectionKind Kind,
                                       TZvConnectEvent OnConnect)
    : TZvContainedObject(Container->ControllerPtr()),
      FContainer(Container),
      FIID(IID),
      FOnConnect(std::move(OnConnect)),
      FKind(Kind) {
  FContainer->FConnectionPoints->Add(this);
}

TZvConnectionPoint::~TZvConnectionPoint() {
  FContainer->FConnectionPoints->Remove(this);
  for (int i = 0; i < FSinkList.Count(); ++i) {
    if (auto* sink = static_cast<IInterface*>(FSinkList.Get(i))) {
      FSinkList.Put(i, nullptr);
      sink->_Release();
    }
  }
}

HRESULT TZvConnectionPoint::QueryInterface(const TGUID& IID, void** Obj) {
  if (Obj && IID == IZvConnectionPoint::IID) return Answer<IZvConnectionPoint>(Obj);
  return TZvContainedObject::QueryInterface(IID, Obj);
}

HRESULT TZvConnectionPoint::GetConnectionInterface(TGUID& IID) {
  IID = FIID;
  return S_OK;
}

HRESULT TZvConnectionPoint::GetConnectionPointContainer(IRef<IZvConnectionPointContainer>& CPC) {
  CPC = IRef<IZvConnectionPointContainer>(FContainer);
  return S_OK;
}

HRESULT TZvConnectionPoint::Advise(const IRef<IInterface>& UnkSink, int32_t& Cookie) {
  Cookie = 0;
  if (!UnkSink) return E_POINTER;
  if (FKind == cpkSingle)
    for (int i = 0; i < FSinkList.Count(); ++i)
      if (FSinkList.Get(i)) return CONNECT_E_CANNOTCONNECT;
  return Protected([&]() -> HRESULT {
    void* answer = nullptr;
    if (UnkSink->QueryInterface(FIID, &answer) != S_OK || !answer) return CONNECT_E_CANNOTCONNECT;
    // The query's reference is one of the sink object, whose interfaces
    // share one count: the slot keeps it through the sink's IInterface.
    IRef<IInterface> sink = IRef<IInterface>::Adopt(UnkSink.get());
    if (FOnConnect) FOnConnect(sink, true);
    int slot = FSinkList.IndexOf(nullptr);
    if (slot < 0) slot = FSinkList.Add(nullptr);
    FSinkList.Put(slot, sink.detach());
    Cookie = slot + 1;
    return S_OK;
  });
}

HRESULT TZvConnectionPoint::Unadvise(int32_t Cookie) {
  const int64_t slot = static_cast<int64_t>(Cookie) - 1;
  if (slot < 0 || slot >= FSinkList.Count() || !FSinkList.Get(static_cast<int>(slot))) return CONNECT_E_NOCONNECTION;
  return Protected([&]() -> HRESULT {
    auto* sink = static_cast<IInterface*>(FSinkList.Get(static_cast<int>(slot)));
    if (FOnConnect) FOnConnect(IRef<IInterface>(sink), false);
    FSinkList.Put(static_cast<int>(slot), nullptr);
    sink->_Release();
    return S_OK;
  });
}

HRESULT TZvConnectionPoint::EnumConnections(IRef<IZvEnumConnections>& Enum) {
  Enum = nullptr;
  return Protected([&]() -> HRESULT {
    Enum = IRef<IZvEnumConnections>(new TEnumConnections(this, 0));
    return S_OK;
  });
}

// ---------------------------------------------------------------------------
// TZvConnectionPoints

TZvConnectionPoints::TZvConnectionPoints(IInterface* Controller)
    : TZvAggregatedObject(Controller), FConnectionPoints(CFxCollectionsFactory<TZvConnectionPoint*>::NewList()) {}

TZvConnectionPoints::~TZvConnectionPoints() {
  while (FConnectionPoints->GetCount() > 0) delete FConnectionPoints->Last();
}

TZvConnectionPoint* TZvConnectionPoints::CreateConnectionPoint(const TGUID& IID, TZvConnectionKind Kind,
                                                               TZvConnectEvent OnConnect) {
  return new TZvConnectionPoint(this, IID, Kind, std::move(OnConnect));
}

HRESULT TZvConnectionPoints::EnumConnectionPoints(IRef<IZvEnumConnectionPoints>& Enum) {
  return NewEnumerator<TEnumConnectionPoints>(Enum, this, 0);
}

HRESULT TZvConnectionPoints::FindConnectionPoint(const TGUID& IID, IRef<IZvConnectionPoint>& CP) {
  CP = nullptr;
  for (int i = 0; i < FConnectionPoints->GetCount(); ++i) {
    TZvConnectionPoint* point = FConnectionPoints->GetItem(i);
    if (point->ConnectionIID() == IID) {
      CP = IRef<IZvConnectionPoint>(point);
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

// ---------------------------------------------------------------------------
// TZvConnectableCOMObject

TZvConnectableCOMObject::~TZvConnectableCOMObject() { FConnections.reset(); }

void TZvConnectableCOMObject::Initialize() {
  TZvCOMObject::Initialize();
  FConnections = std::make_unique<TZvConnectionPoints>(static_cast<IInterface*>(this));
}

HRESULT TZvConnectableCOMObject::ObjQueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = TZvCOMObject::ObjQueryInterface(iid, obj);
  if (r == S_OK || !obj || !FConnections || iid != IZvConnectionPointContainer::IID) return r;
  IZvConnectionPointContainer* container = FConnections.get();
  container->_AddRef();
  *obj = container;
  return S_OK;
}
