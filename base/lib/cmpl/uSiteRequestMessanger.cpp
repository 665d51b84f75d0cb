#include "uSiteRequestMessanger.h"

#include <algorithm>

#include "iZRLGuids.h"
#include "uObjectHandles.h"

TZvSiteRequestItem::TZvSiteRequestItem(const IRef<IZvSiteRequest>& ARequest, UINT AMsg, TObject* AObject)
    : fRequest(ARequest), fMsg(AMsg), fObject(TZvObjectHandles::HandleOf(AObject)) {}

void TZvSiteRequestItem::DispatchMessage(bool& ADispatched) {
  ADispatched = false;
  TObject* object = TZvObjectHandles::Lookup(fObject);
  // The waiting object is gone: nobody can take the answer any more.
  if (!object) {
    ADispatched = true;
    return;
  }
  TMessage message;
  message.Msg = fMsg;
  message.WParam = static_cast<WPARAM>(TZvObjectHandles::HandleOf(dynamic_cast<TObject*>(fRequest.get())));
  message.LParam = 0;
  message.Result = 0;
  try {
    object->Dispatch(message);
  } catch (const EAbort&) {
    ADispatched = message.Result == 0;
    throw;
  }
  ADispatched = message.Result == 0;
}

TZvSiteRequestMessenger::~TZvSiteRequestMessenger() {
  while (!fSites.empty()) RemoveQueue(fSites, std::prev(fSites.end()));
}

void TZvSiteRequestMessenger::RemoveQueue(TSites& ASites, TSites::iterator AAt) {
  TQueue& queue = AAt->second;
  while (!queue.empty()) queue.pop_back();
  ASites.erase(AAt);
}

void TZvSiteRequestMessenger::Add(const IRef<IZvSiteRequest>& ARequest, const TGUID& ASiteID, UINT AMsg,
                                  TObject* AObject) {
  fSites[ZRLGuid::Pack(ASiteID)].push_back(std::make_unique<TZvSiteRequestItem>(ARequest, AMsg, AObject));
}

void TZvSiteRequestMessenger::Proceed(const TGUID& ASiteID) {
  const UnicodeString key = ZRLGuid::Pack(ASiteID);
  auto at = fSites.find(key);
  if (at == fSites.end() || fDelivering.count(key)) return;
  TQueue queue = std::move(at->second);
  fSites.erase(at);
  TDelivery delivery{&queue};
  fDelivering[key] = &delivery;
  // Puts what stays back in front of what the handlers added meanwhile.
  auto finish = [&] {
    fDelivering.erase(key);
    queue.erase(std::remove(queue.begin(), queue.end(), nullptr), queue.end());
    if (delivery.Canceled) {
      while (!queue.empty()) queue.pop_back();
      return;
    }
    auto added = fSites.find(key);
    if (added != fSites.end()) {
      for (auto& item : added->second) queue.push_back(std::move(item));
      fSites.erase(added);
    }
    if (!queue.empty()) fSites.emplace(key, std::move(queue));
  };
  bool aborted = false;
  try {
    for (size_t i = 0; i < queue.size() && !delivery.Canceled; ++i) {
      if (!queue[i]) continue;
      bool dispatched = false;
      try {
        queue[i]->DispatchMessage(dispatched);
      } catch (const EAbort&) {
        aborted = true;
      } catch (...) {
        if (dispatched) queue[i].reset();
        throw;
      }
      if (dispatched && i < queue.size()) queue[i].reset();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (aborted) throw EAbort(u"Operation aborted");
}

void TZvSiteRequestMessenger::Cancel(const TGUID& ASiteID) {
  const UnicodeString key = ZRLGuid::Pack(ASiteID);
  auto at = fSites.find(key);
  if (at != fSites.end()) RemoveQueue(fSites, at);
  auto delivering = fDelivering.find(key);
  if (delivering != fDelivering.end()) delivering->second->Canceled = true;
}

template <class P>
void TZvSiteRequestMessenger::DropItems(P APick) {
  for (auto at = fSites.begin(); at != fSites.end();) {
    TQueue& queue = at->second;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const auto& item) { return APick(*item); }),
                queue.end());
    at = queue.empty() ? fSites.erase(at) : std::next(at);
  }
  // A queue being delivered keeps its slots: the delivery loop holds indexes.
  for (auto& [key, delivery] : fDelivering)
    for (auto& item : *delivery->Queue)
      if (item && APick(*item)) item.reset();
}

void TZvSiteRequestMessenger::CancelObject(TObject* AObject) {
  if (!AObject) return;
  const int64_t handle = TZvObjectHandles::HandleOf(AObject);
  DropItems([&](const TZvSiteRequestItem& AItem) { return AItem.ObjectHandle() == handle; });
}

void TZvSiteRequestMessenger::CancelRequest(const IRef<IZvSiteRequest>& ARequest) {
  if (!ARequest) return;
  DropItems([&](const TZvSiteRequestItem& AItem) { return AItem.Request().get() == ARequest.get(); });
}

bool TZvSiteRequestMessenger::Holds(const IRef<IZvSiteRequest>& ARequest, TObject* AObject) const {
  const int64_t handle = TZvObjectHandles::HandleOf(AObject);
  for (const auto& [key, queue] : fSites)
    for (const auto& item : queue)
      if ((!ARequest || item->Request().get() == ARequest.get()) && item->ObjectHandle() == handle) return true;
  return false;
}

int TZvSiteRequestMessenger::Count(const TGUID& ASiteID) const {
  auto at = fSites.find(ZRLGuid::Pack(ASiteID));
  return at == fSites.end() ? 0 : static_cast<int>(at->second.size());
}

bool TZvSiteRequestMessenger::HasQueue(const TGUID& ASiteID) const {
  return fSites.count(ZRLGuid::Pack(ASiteID)) > 0;
}

namespace {
TZvSiteRequestMessenger* gMessenger = nullptr;
}

TZvSiteRequestMessenger& ZvSiteRequestMessenger() {
  ZRL_ASSERT(gMessenger);
  return *gMessenger;
}

TZvSiteRequestMessenger* ZvFindSiteRequestMessenger() { return gMessenger; }

void uSiteRequestMessangerInitialization() { gMessenger = new TZvSiteRequestMessenger(); }

void uSiteRequestMessangerFinalization() {
  delete gMessenger;
  gMessenger = nullptr;
}
