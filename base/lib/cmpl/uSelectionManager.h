// The selection manager: creates selections (sets of object IDs the server
// keeps in SELDAT under a selection ID), adds IDs to them, removes them,
// deletes selections and sweeps the table. It writes no SQL: every change
// is a numbered class action of the selection persistence class. It
// remembers the selections it created and deletes them when released.
#pragma once

#include <memory>

#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "iProfiler.h"
#include "uZvObjects.h"

// The selection persistence class and its class actions.
inline constexpr TGUID ZvSelectionPersistCLSID{0xE011C720, 0x480A, 0x11D2, {0x97, 0x06, 0x00, 0xA0, 0x24, 0x5A, 0x45, 0x37}};
// The server lock under which one process of a station clears the
// station's selections.
inline constexpr TGUID ZvSelectionStationLockID{0xFA122EC0, 0x50C2, 0x4616, {0xB7, 0xB2, 0xFF, 0xA8, 0xDF, 0x18, 0x77, 0x7F}};
enum TZvSelectionAction : int32_t {
  saDeleteSelection = 1,
  saDeleteStation = 2,
  saCreateSelection = 3,
  saAddRows = 4,
  saRemoveRows = 5,
  saSweepFirst = 6,
  saSweepSecond = 7
};
inline constexpr const char16_t* SZvSelectionSweepCaption = u"Správa výběrů";
inline constexpr const char16_t* SZvSelectionSweepText = u"Čištění pomocné tabulky SELDAT";

// The count the application context's class registry keeps, offered by its
// object factory: a process may clear its station's selections only while
// it is below 2. A factory that offers none keeps the clean-up off.
struct IZvClassRegistryCount {
  virtual ~IZvClassRegistryCount() = default;
  virtual int32_t GetCount() = 0;
};

class TZvSelectionManager : public TZvInterfacedObject,
                            public virtual IZvProfilerInjection2,
                            public virtual IZvObjectSpaceInjection,
                            public virtual IZvObjectSpaceKeeper,
                            public virtual IZvSelectionManager {
 public:
  TZvSelectionManager();
  explicit TZvSelectionManager(const IRef<IZvObjectSpace>& AObjectSpace);
  ~TZvSelectionManager() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  UnicodeString CreateSelection() override;
  void DeleteSelections() override;
  void DeleteSelection(const UnicodeString& AID) override;
  void AddToSelection(const UnicodeString& AID, TStrings* AObjIDs) override;
  void AddToSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) override;
  void AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) override;
  void AddToSelection(const UnicodeString& AID, const IRef<IZvHashSet<UnicodeString>>& AObjIDs) override;
  void AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                      const IRef<IZvList<UnicodeString>>& ATags) override;
  void RemoveFromSelection(const UnicodeString& AID, TStrings* AObjIDs) override;
  void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) override;
  void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) override;
  void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                           const IRef<IZvList<UnicodeString>>& ATags) override;
  // Both sweep steps on Firebird, under the wait window; nothing elsewhere.
  void Sweep() override;

  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) override;
  IRef<IZvObjectSpace> GetObjectSpace() override { return FObjectSpace; }
  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override;

  // The IDs of the selections made here and not yet deleted.
  TStrings* GetSelectionList() { return FSelectionList.get(); }

  // The common worker of adding and removing (action 4 or 5).
  void AddRemove(int32_t AAction, const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                 const IRef<IZvList<UnicodeString>>& ATags);
  // The sweep when it is switched on and due.
  void SweepIfDue();

  // Tests only: the station clean-up of the process may run again.
  static void ResetStationCleanUpForTesting();
  // Tests only: the sweep switch and interval in place of the settings
  // (AInterval below 0 goes back to them).
  static void SetSweepSettingsForTesting(bool ASweep, int32_t AInterval);

 private:
  void RunClassAction(int32_t AAction, const char16_t* AName, const UnicodeString& AValue);
  void DeleteAllSelections();
  void DoSweep();
  bool CanDeleteAllSelections();

  std::unique_ptr<TStringList> FSelectionList;
  IRef<IZvObjectSpace> FObjectSpace;
  IRef<IZvObjectSpaceClassServices> fClassServices;
  TDateTime fSweepLastRun = 0;
  IRef<IZvProfiler> fProfiler;
  UnicodeString fProfilerPackedClsid;
};

// A selection ID: seven characters of 0-9 and A-Z from the system's random
// source, "~" and the site "01".
UnicodeString ZvNewSelectionID();
