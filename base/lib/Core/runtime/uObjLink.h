// Outgoing event interfaces of the framework's COM objects, in the manner of
// COM connection points: a connectable object owns a container of
// connection points; each point keeps the sinks clients advise on it under
// reusable cookies and enumerates its connections.
//
// The container, the points and the enumerators are parts of the object:
// their reference counting goes to the object, so whoever holds one of them
// keeps the whole object alive. Enumerators are made per call; besides
// holding the object they count themselves and are freed with their last
// reference. All of it is used from the thread that owns the object.
#pragma once

#include <functional>
#include <memory>

#include "Lists.h"
#include "iGenericsCollections.h"
#include "uComObj.h"
#include "uZvObjects.h"

inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202u);

struct IZvConnectionPoint;
struct IZvEnumConnections;
struct IZvEnumConnectionPoints;

// One connection: the sink (counted) and its cookie.
struct TConnectData {
  IRef<IInterface> pUnk;
  int32_t dwCookie = 0;
};

struct IZvConnectionPointContainer : public virtual IInterface {
  static constexpr TGUID IID{0x8D132541, 0x5357, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual HRESULT EnumConnectionPoints(IRef<IZvEnumConnectionPoints>& Enum) = 0;
  // The first point (in creation order) for the event interface, else nil
  // and CONNECT_E_NOCONNECTION.
  virtual HRESULT FindConnectionPoint(const TGUID& IID, IRef<IZvConnectionPoint>& CP) = 0;
};

struct IZvConnectionPoint : public virtual IInterface {
  static constexpr TGUID IID{0x8D132540, 0x5357, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual HRESULT GetConnectionInterface(TGUID& IID) = 0;
  virtual HRESULT GetConnectionPointContainer(IRef<IZvConnectionPointContainer>& CPC) = 0;
  virtual HRESULT Advise(const IRef<IInterface>& UnkSink, int32_t& Cookie) = 0;
  virtual HRESULT Unadvise(int32_t Cookie) = 0;
  virtual HRESULT EnumConnections(IRef<IZvEnumConnections>& Enum) = 0;
};

struct IZvEnumConnectionPoints : public virtual IInterface {
  static constexpr TGUID IID{0x8D132542, 0x5357, 0x11D5, {0xA0, 0xBB, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  // Fills up to Count entries of Points; S_OK when Count were filled, else
  // S_FALSE. Fetched (when given) receives the number filled.
  virtual HRESULT Next(int32_t Count, IRef<IZvConnectionPoint>* Points, int32_t* Fetched) = 0;
  virtual HRESULT Skip(int32_t Count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IRef<IZvEnumConnectionPoints>& Enum) = 0;
};

// The identifier of the platform's IEnumConnections.
struct IZvEnumConnections : public virtual IInterface {
  static constexpr TGUID IID{0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
  virtual HRESULT Next(int32_t Count, TConnectData* Connections, int32_t* Fetched) = 0;
  virtual HRESULT Skip(int32_t Count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IRef<IZvEnumConnections>& Enum) = 0;
};

enum TZvConnectionKind { cpkSingle = 0, cpkMulti = 1 };
// Called when a sink connects (Connecting true) or disconnects.
using TZvConnectEvent = std::function<void(const IRef<IInterface>& Sink, bool Connecting)>;

class TZvConnectionPoints;

// A part of an object whose whole IInterface is the controller's.
class TZvAggregatedObject : public TObject, public virtual IInterface {
 public:
  explicit TZvAggregatedObject(IInterface* Controller) : FController(Controller) {}
  TZvAggregatedObject(const TZvAggregatedObject&) = delete;
  TZvAggregatedObject& operator=(const TZvAggregatedObject&) = delete;

  int32_t _AddRef() override { return FController->_AddRef(); }
  int32_t _Release() override { return FController->_Release(); }
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override { return FController->QueryInterface(IID, Obj); }
  IRef<IInterface> Controller() const { return IRef<IInterface>(FController); }
  IInterface* ControllerPtr() const { return FController; }

 private:
  IInterface* FController;  // not counted
};

// A part that answers its own interfaces but counts on the controller.
class TZvContainedObject : public TZvAggregatedObject {
 public:
  using TZvAggregatedObject::TZvAggregatedObject;
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;

 protected:
  template <class I>
  HRESULT Answer(void** Obj) {
    I* p = dynamic_cast<I*>(this);
    p->_AddRef();
    *Obj = p;
    return S_OK;
  }
};

class TZvConnectionPoint : public TZvContainedObject, public virtual IZvConnectionPoint {
 public:
  // Adds itself to the container's points.
  TZvConnectionPoint(TZvConnectionPoints* Container, const TGUID& IID, TZvConnectionKind Kind,
                     TZvConnectEvent OnConnect);
  // Leaves the container and releases every sink (without the event).
  ~TZvConnectionPoint() override;

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  HRESULT GetConnectionInterface(TGUID& IID) override;
  HRESULT GetConnectionPointContainer(IRef<IZvConnectionPointContainer>& CPC) override;
  // A single point refuses a sink while one is connected; a sink that does
  // not answer the event interface is refused; both with
  // CONNECT_E_CANNOTCONNECT and no cookie. Otherwise the sink (queried for
  // the event interface, that query's reference kept) takes the lowest
  // free slot and the cookie is the slot + 1.
  HRESULT Advise(const IRef<IInterface>& UnkSink, int32_t& Cookie) override;
  // CONNECT_E_NOCONNECTION for a cookie that names no connection.
  HRESULT Unadvise(int32_t Cookie) override;
  HRESULT EnumConnections(IRef<IZvEnumConnections>& Enum) override;

  // Slot i holds the sink of cookie i + 1 as IInterface*, nil when free;
  // slots are never removed, so the count is the number ever used.
  const TList& SinkList() const { return FSinkList; }
  TZvConnectionKind Kind() const { return FKind; }
  const TGUID& ConnectionIID() const { return FIID; }

 private:
  TZvConnectionPoints* FContainer;
  TGUID FIID;
  TList FSinkList;
  TZvConnectEvent FOnConnect;
  TZvConnectionKind FKind;
};

class TZvConnectionPoints : public TZvAggregatedObject, public virtual IZvConnectionPointContainer {
 public:
  explicit TZvConnectionPoints(IInterface* Controller);
  // Frees the points from the last to the first.
  ~TZvConnectionPoints() override;

  // A new point of this container (owned by it).
  TZvConnectionPoint* CreateConnectionPoint(const TGUID& IID, TZvConnectionKind Kind,
                                            TZvConnectEvent OnConnect = nullptr);
  HRESULT EnumConnectionPoints(IRef<IZvEnumConnectionPoints>& Enum) override;
  HRESULT FindConnectionPoint(const TGUID& IID, IRef<IZvConnectionPoint>& CP) override;

  const IRef<IZvList<TZvConnectionPoint*>>& ConnectionPoints() const { return FConnectionPoints; }

 private:
  friend class TZvConnectionPoint;
  IRef<IZvList<TZvConnectionPoint*>> FConnectionPoints;
};

// A business object with connection points: it answers
// IZvConnectionPointContainer through its container.
class TZvConnectableCOMObject : public TZvCOMObject {
 public:
  using TZvCOMObject::TZvCOMObject;
  ~TZvConnectableCOMObject() override;
  void Initialize() override;
  HRESULT ObjQueryInterface(const TGUID& iid, void** obj) override;
  TZvConnectionPoints* Connections() const { return FConnections.get(); }

 private:
  std::unique_ptr<TZvConnectionPoints> FConnections;
};

// The HRESULT of a failure inside a connection point: the code of an
// EOleSysError when negative, else E_UNEXPECTED.
HRESULT ZvObjLinkHandleException(const std::exception* E);
