/*
 * Ties the life of a backend session to a reference-counted item. Create fills the session record
 * and sends a first command, the destructor sends the release, and both go through SendCommand,
 * which borrows a service from the pool or has the factory make one.
 */
#include "Backend.Connection.h"

#include "iZRLGuids.h"

void TConnectionItem::SendCommand(const IRef<ICmd>& ACmd, const TSessionConnectionItem& AItem,
                                  const IRef<IZvApplicationContext>& AAppContext) {
  if (!ACmd) return;
  IRef<IZvBackendServicePoolACe> pool = ZvQueryExtension<IZvBackendServicePoolACe>(AAppContext);
  IRef<IZvBackendServiceFactoryACe> factory = ZvQueryExtension<IZvBackendServiceFactoryACe>(AAppContext);
  if (!pool || !factory) return;
  IRef<IService> service = pool->TakeService();
  if (!service) service = Supports<IService>(factory->CreateService(CLSID_BackendService, AItem.IsSupporting));
  // Gives the service back on every way out, also when Execute throws. It refers to the variable,
  // so a service made by the factory joins the pool too, and a null one is not returned.
  struct TGiveBack {
    IZvBackendServicePoolACe& pool;
    IRef<IService>& service;
    ~TGiveBack() {
      if (service) pool.ReturnService(service);
    }
  } giveBack{*pool, service};
  ZRL_ASSERT(service != nullptr);
  service->Execute(ACmd, Maybe::Just(AItem));
}

IRef<IConnectionItem> TConnectionItem::Create(const TGUID& AID, const TGUID& ASessionID, bool AServiceMode,
                                              bool AIsSupporting, const UnicodeString& APassphrase,
                                              const UnicodeString& AClientIdentifier,
                                              const IRef<IZvApplicationContext>& AAppContext) {
  auto item = MakeObj<TConnectionItem>(AAppContext);
  item->SessionItem = TSessionConnectionItem::Create(AID, AServiceMode, APassphrase, AClientIdentifier, AIsSupporting);
  // Must be set before the first command goes out, since that command and the later release both
  // carry this record.
  item->SessionItem.SessionID = ASessionID;
  // A failure drops the item, which sends the release, then passes on.
  SendCommand(TNopeCmd::New(), item->SessionItem, AAppContext);
  return item;
}

IRef<IConnectionItem> TConnectionItem::Create(const TGUID& AID, bool AServiceMode, bool AIsSupporting,
                                              const UnicodeString& APassphrase, const UnicodeString& AClientIdentifier,
                                              const IRef<IZvApplicationContext>& AAppContext) {
  return Create(AID, ZRLGuid::CreateNew(), AServiceMode, AIsSupporting, APassphrase, AClientIdentifier, AAppContext);
}

TConnectionItem::~TConnectionItem() {
  if (Internal) return;
  // An exception leaving a destructor would end the process, and this one also runs while a
  // failure in Create is being passed on.
  try {
    SendCommand(TReleaseSessionCmd::New(), SessionItem, fAppContext);
  } catch (...) {
    // A destructor reports nothing; the backend drops the session itself.
  }
}
