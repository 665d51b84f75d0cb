// The request messenger: answers of docked sites wait here, queued under
// the identifier of the site that asked, until the owner of the docked
// sites says to proceed for that site. Each queued request then goes as a
// message to the object that waits for it.
//
// A waiting object is held by its handle of the object handle table, never
// by its address: an object that is gone counts as delivered and its item
// is dropped. Objects that wait cancel their items when they are destroyed.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Site.Interfaces.h"

class TZvSiteRequestItem : public TObject {
 public:
  TZvSiteRequestItem(const IRef<IZvSiteRequest>& ARequest, UINT AMsg, TObject* AObject);
  // Delivers the request to its waiting object: ADispatched becomes true
  // when the handler left Result 0 (or the object has no handler, or is
  // gone). A silent abort sets ADispatched the same way and goes on; any
  // other exception leaves it false.
  void DispatchMessage(bool& ADispatched);
  const IRef<IZvSiteRequest>& Request() const { return fRequest; }
  UINT Msg() const { return fMsg; }
  int64_t ObjectHandle() const { return fObject; }

 private:
  IRef<IZvSiteRequest> fRequest;
  UINT fMsg;
  int64_t fObject;
};

class TZvSiteRequestMessenger : public TObject {
 public:
  TZvSiteRequestMessenger() = default;
  ~TZvSiteRequestMessenger() override;
  TZvSiteRequestMessenger(const TZvSiteRequestMessenger&) = delete;
  TZvSiteRequestMessenger& operator=(const TZvSiteRequestMessenger&) = delete;

  // Appends to the site's queue (made when the site has none).
  void Add(const IRef<IZvSiteRequest>& ARequest, const TGUID& ASiteID, UINT AMsg, TObject* AObject);
  // Delivers the site's queue in registration order: a delivered item
  // leaves the queue, one whose handler kept it stays. A silent abort lets
  // the others have their turn and is raised once at the end; any other
  // exception stops at that item (an item not delivered stays queued).
  void Proceed(const TGUID& ASiteID);
  // Drops the site's queue without delivering anything.
  void Cancel(const TGUID& ASiteID);
  // Drops every item that waits for AObject, in every queue.
  void CancelObject(TObject* AObject);
  // Drops the items of one request, in every queue.
  void CancelRequest(const IRef<IZvSiteRequest>& ARequest);
  // Whether an item of the request (of any request, without one) waits for
  // AObject in some queue.
  bool Holds(const IRef<IZvSiteRequest>& ARequest, TObject* AObject) const;
  // Items queued for the site (0 without a queue); whether it has one.
  int Count(const TGUID& ASiteID) const;
  bool HasQueue(const TGUID& ASiteID) const;

 private:
  using TQueue = std::vector<std::unique_ptr<TZvSiteRequestItem>>;
  using TSites = std::map<UnicodeString, TQueue>;
  // Removes the queue's items from the last to the first, then the entry.
  static void RemoveQueue(TSites& ASites, TSites::iterator AAt);
  // Drops the items the predicate picks, in the queues and in the queues
  // being delivered.
  template <class P>
  void DropItems(P APick);
  TSites fSites;
  // Queues being delivered, taken out of fSites while their handlers run
  // (a handler may add to or cancel its own site meanwhile).
  struct TDelivery {
    TQueue* Queue;
    bool Canceled = false;
  };
  std::map<UnicodeString, TDelivery*> fDelivering;
};

// The process's messenger, made by the unit's start and freed by its end.
TZvSiteRequestMessenger& ZvSiteRequestMessenger();
// The same, or nil outside the unit's life (for objects destroyed late).
TZvSiteRequestMessenger* ZvFindSiteRequestMessenger();

void uSiteRequestMessangerInitialization();
void uSiteRequestMessangerFinalization();
