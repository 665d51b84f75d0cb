// The connection item of a client's database connection: creating it
// announces the backend session with a no-operation command, dropping the
// last reference has the backend release it. Commands go through the
// backend service that the two backend extensions of the application
// context hand out: a pool of services and a factory for new ones.
#pragma once

#include "Backend.Types.h"
#include "iAppContext.h"

// The class of the backend service object the factory creates.
inline constexpr TGUID CLSID_BackendService{0x367F14E9, 0xD501, 0x4398, {0x8A, 0x7A, 0x35, 0x9A, 0x26, 0x9A, 0x6E, 0xD5}};

// Hands out and takes back backend services (nil when none is free).
struct IZvBackendServicePoolACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x4D0A8C57, 0x6B1E, 0x4F4B, {0x9C, 0x2E, 0x51, 0x7A, 0x0E, 0x93, 0xB6, 0x21}};
  virtual IRef<IService> TakeService() = 0;
  virtual void ReturnService(const IRef<IService>& AService) = 0;
};

// Creates the object of a class identifier for a connection that is or is
// not a supporting one.
struct IZvBackendServiceFactoryACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xA91F3E60, 0x2C44, 0x4E7D, {0xB5, 0x18, 0x6F, 0xD2, 0x83, 0x0B, 0x4A, 0x9C}};
  virtual IRef<IInterface> CreateService(const TGUID& AClassID, bool AIsSupporting) = 0;
};

struct IConnectionItem : public virtual IInterface {
  static constexpr TGUID IID{0xD94CB55B, 0x96C5, 0x433F, {0x96, 0x5F, 0x8C, 0x56, 0x78, 0x8E, 0xC0, 0x94}};
  virtual TGUID GetSessionID() = 0;
  virtual TGUID GetID() = 0;
  virtual bool GetServiceMode() = 0;
  virtual UnicodeString GetPassphrase() = 0;
  virtual UnicodeString GetClientIdentifier() = 0;
  virtual void Serialize(const IRef<IZvTCPWriter>& AWriter) = 0;
  virtual void Deserialize(const IRef<IZvTCPReader>& AReader) = 0;
  virtual TSessionConnectionItem GetSessionItem() = 0;
};

class TConnectionItem : public TInterfacedObject, public virtual IConnectionItem {
 public:
  // Fills the record and sends a TNopeCmd for it; when that fails the item
  // is released again (a TReleaseSessionCmd) and the failure passes on.
  static IRef<IConnectionItem> Create(const TGUID& AID, const TGUID& ASessionID, bool AServiceMode, bool AIsSupporting,
                                      const UnicodeString& APassphrase, const UnicodeString& AClientIdentifier,
                                      const IRef<IZvApplicationContext>& AAppContext = AppContext());
  // The same with a new session identifier.
  static IRef<IConnectionItem> Create(const TGUID& AID, bool AServiceMode, bool AIsSupporting,
                                      const UnicodeString& APassphrase, const UnicodeString& AClientIdentifier,
                                      const IRef<IZvApplicationContext>& AAppContext = AppContext());
  // Sends a TReleaseSessionCmd unless Internal is set.
  ~TConnectionItem() override;

  TGUID GetSessionID() override { return SessionItem.SessionID; }
  TGUID GetID() override { return SessionItem.ID; }
  bool GetServiceMode() override { return SessionItem.ServiceMode; }
  UnicodeString GetPassphrase() override { return SessionItem.Passphrase; }
  UnicodeString GetClientIdentifier() override { return SessionItem.ClientIdentifier; }
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override { SessionItem.Serialize(AWriter); }
  void Deserialize(const IRef<IZvTCPReader>& AReader) override { SessionItem.Deserialize(AReader); }
  TSessionConnectionItem GetSessionItem() override { return SessionItem; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IConnectionItem>(this, iid, obj);
  }

  bool Internal = false;
  TSessionConnectionItem SessionItem;

  // Runs ACmd in the item's session through a pooled or a new service and
  // drops the reply; nothing without both backend extensions.
  static void SendCommand(const IRef<ICmd>& ACmd, const TSessionConnectionItem& AItem,
                          const IRef<IZvApplicationContext>& AAppContext);

  explicit TConnectionItem(const IRef<IZvApplicationContext>& AAppContext) : fAppContext(AAppContext) {}

 private:
  IRef<IZvApplicationContext> fAppContext;
};
