/*
 * Creates selections in the database under random IDs, adds object IDs to them or removes them in
 * batches, and deletes the selections again. The work runs through actions of the object space, so
 * SetObjectSpace has to come first. FSelectionList remembers the IDs this manager created, and the
 * destructor deletes those still listed. The first CreateSelection of the process may also clear
 * what the same machine left behind, and on Firebird the bulk deletions can end with a sweep when
 * one is due.
 */
#include "uSelectionManager.h"

#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Backend.Db.h"
#include "DateUtils.h"
#include "iAppContext.h"
#include "iDBTypes.h"
#include "iGenericsCollectionsFactory.h"
#include "iPersistActions.h"
#include "iZRLScope.h"
#include "iZRLSystem.h"
#include "iZelvo.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uError.h"
#include "uGenericsSpecializedCollections.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uObjects.h"
#include "uRowBuffer.h"
#include "uServerLock.h"
#include "uZvWaitWinManager.h"

namespace {

// Set by the first CreateSelection of the process, whatever its clean-up did.
std::atomic<bool> gSelStationCleanUpDone{false};
// While this is set, the two test values win over the settings; SetSweepSettingsForTesting with a
// negative interval goes back to the settings.
bool gSelSweepOverride = false;
bool gSelSweepForTesting = false;
int32_t gSelSweepIntervalForTesting = 60;

bool SelSweepOn() { return gSelSweepOverride ? gSelSweepForTesting : ZvSettings().SeldatSweep; }
int32_t SelSweepInterval() { return gSelSweepOverride ? gSelSweepIntervalForTesting : ZvSettings().SeldatSweepInterval; }

IRef<IZvList<UnicodeString>> SelNewList() { return CFxCollectionsFactory<UnicodeString>::NewList(); }

// Runs AProc in a transaction of its own unless one is open already.
template <class F>
void SelInTransaction(const IRef<IZvObjectSpace>& AObjectSpace, F&& AProc) {
  // Inside a transaction the caller opened, a failure is only passed on, and commit or rollback
  // stays with the caller.
  const bool own = !AObjectSpace->GetInTransaction();
  if (own) AObjectSpace->StartTransaction(taReadCommited);
  try {
    AProc();
  } catch (...) {
    if (own) ZvRollBackKeepingFailure([&] { AObjectSpace->RollBack(); });
    throw;
  }
  if (own) AObjectSpace->Commit();
}

}  // namespace

// Gives seven random characters and the fixed ending, ten in all. Byte 46 gives 46 % 36 = 10, the
// letter A. A pass asks for 16 bytes, and another follows when too few were usable.
UnicodeString ZvNewSelectionID() {
  static constexpr char16_t kAlphabet[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  UnicodeString r;
  while (r.size() < 7) {
    unsigned char bytes[16];
    const ssize_t n = getrandom(bytes, sizeof bytes, 0);
    if (n <= 0) throw Exception(u"The system's random source failed.");
    // 252 = 7 * 36: larger bytes are dropped so every character is equally likely.
    for (ssize_t i = 0; i < n && r.size() < 7; ++i)
      if (bytes[i] < 252) r.push_back(kAlphabet[bytes[i] % 36]);
  }
  return r + u"~01";
}

void TZvSelectionManager::ResetStationCleanUpForTesting() { gSelStationCleanUpDone = false; }

void TZvSelectionManager::SetSweepSettingsForTesting(bool ASweep, int32_t AInterval) {
  gSelSweepOverride = AInterval >= 0;
  gSelSweepForTesting = ASweep;
  gSelSweepIntervalForTesting = AInterval;
}

TZvSelectionManager::TZvSelectionManager() : FSelectionList(std::make_unique<TStringList>()) {}

TZvSelectionManager::TZvSelectionManager(const IRef<IZvObjectSpace>& AObjectSpace)
    : FSelectionList(std::make_unique<TStringList>()) {
  SetObjectSpace(AObjectSpace);
}

TZvSelectionManager::~TZvSelectionManager() {
  try {
    DeleteSelections();
  } catch (const Exception& e) {
    // A destructor must not raise: the failure goes to the error log.
    ZvErrorLog().LogException(e);
  }
}

#define OLVAR_SEL_ANSWER(I)       \
  if (iid == I::IID) {            \
    *obj = static_cast<I*>(this); \
    _AddRef();                    \
    return S_OK;                  \
  }

HRESULT TZvSelectionManager::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_SEL_ANSWER(IZvSelectionManager)
  OLVAR_SEL_ANSWER(IZvObjectSpaceInjection)
  OLVAR_SEL_ANSWER(IZvObjectSpaceKeeper)
  OLVAR_SEL_ANSWER(IZvProfilerInjection2)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}
#undef OLVAR_SEL_ANSWER

void TZvSelectionManager::SetObjectSpace(const IRef<IZvObjectSpace>& AValue) {
  FObjectSpace = AValue;
  // Cleared first, so a space without the internal services does not keep those of the old one;
  // RunClassAction and CreateSelection then fail their assertions.
  fClassServices = nullptr;
  if (IRef<IZvObjectSpaceInternalServices> internal = Supports<IZvObjectSpaceInternalServices>(AValue))
    fClassServices = internal->GetClassServices(ZvSelectionPersistCLSID);
}

void TZvSelectionManager::SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) {
  fProfiler = AValue;
  fProfilerPackedClsid = APackedClsid;
}

// Runs one action with at most one text input; a nil AName sends none, as the sweep does. Outside
// an open transaction each call commits by itself.
void TZvSelectionManager::RunClassAction(int32_t AAction, const char16_t* AName, const UnicodeString& AValue) {
  ZRL_ASSERT(fClassServices);
  IRef<IZvPersistAction> action = fClassServices->GetFastClassAction(AAction, true);
  SelInTransaction(FObjectSpace, [&] {
    if (AName) action->GetInputParams()->NewStrData(AName, AValue);
    action->Execute(true);
  });
  action->ReleaseAction();
}

// Says yes only for a reported count below 2. Without a factory that can count, the answer is no,
// so the station's selections stay.
bool TZvSelectionManager::CanDeleteAllSelections() {
  IRef<IZvApplicationContext> context = FObjectSpace ? FObjectSpace->GetAppContext() : AppContext();
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(context);
  IZvClassRegistryCount* registry = dynamic_cast<IZvClassRegistryCount*>(factory.get());
  return registry && registry->GetCount() < 2;
}

// The machine name is the only input passed, so this is not limited to the IDs in FSelectionList,
// and that list is not changed.
void TZvSelectionManager::DeleteAllSelections() {
  RunClassAction(saDeleteStation, u"STATION", ZRLSystem::GetMachineName());
  SweepIfDue();
}

UnicodeString TZvSelectionManager::CreateSelection() {
  ZRL_ASSERT(FObjectSpace && fClassServices);
  // The clean-up has to come before the new ID is stored: it deletes by machine name, and the new
  // selection carries the same name.
  if (!gSelStationCleanUpDone.load()) {
    // The destructor sets the flag on every way out of the block, so after a refused lock or an
    // exception the next call does not try again.
    struct TMark {
      ~TMark() { gSelStationCleanUpDone = true; }
    } mark;
    if (ZvGetActualDatabaseType() == dbMSSQL) {
      TGUID connection{};
      if (IRef<IZvContext> context = ZvGetContext(IRef<IInterface>(FObjectSpace)))
        if (IRef<IZvCentralCache> central = context->GetCentralCache()) connection = central->GetConnectionGUID();
      TZvServerLock lock(ZvSelectionStationLockID, connection, -1, FObjectSpace->GetAppContext());
      if (lock.Acquire(ZRLSystem::GetMachineName()) && CanDeleteAllSelections()) DeleteAllSelections();
    }
  }
  UnicodeString id;
  const bool own = !FObjectSpace->GetInTransaction();
  if (own) FObjectSpace->StartTransaction(taReadCommited);
  try {
    IRef<IZvPersistAction> action = fClassServices->GetFastClassAction(saCreateSelection, true);
    // Any exception here counts as a taken ID: attempts 1 to 4 are swallowed and the fifth is
    // passed on.
    for (int attempt = 1;; ++attempt) {
      id = ZvNewSelectionID();
      try {
        TZvInputRowBuffer* params = action->GetInputParams();
        // The same action serves all attempts, so without this a second attempt would add its
        // inputs to those of the first.
        params->Clear();
        params->NewStrData(u"SELECTION_ID", id);
        params->NewStrData(u"STATION", ZRLSystem::GetMachineName());
        action->Execute(true);
        break;
      } catch (const Exception&) {
        // An ID another station holds already: the next attempt draws anew.
        if (attempt >= 5) throw;
      }
    }
    action->ReleaseAction();
    if (own) FObjectSpace->Commit();
  } catch (...) {
    if (own) ZvRollBackKeepingFailure([&] { FObjectSpace->RollBack(); });
    throw;
  }
  // Listed only once the creation went through, so a failed one leaves no ID for the destructor to
  // delete.
  FSelectionList->Add(id);
  return id;
}

void TZvSelectionManager::DeleteSelection(const UnicodeString& AID) {
  RunClassAction(saDeleteSelection, u"SELECTION_ID", AID);
}

void TZvSelectionManager::DeleteSelections() {
  if (FSelectionList->Count() == 0) return;
  while (FSelectionList->Count() > 0) {
    // An ID leaves the list only after its deletion worked. If one fails, it and those behind it
    // stay listed for a later call.
    DeleteSelection(FSelectionList->Get(0));
    FSelectionList->Delete(0);
  }
  SweepIfDue();
}

void TZvSelectionManager::AddRemove(int32_t AAction, const UnicodeString& AID,
                                    const IRef<IZvList<UnicodeString>>& AObjIDs,
                                    const IRef<IZvList<UnicodeString>>& ATags) {
  TZvProfilerScope profiled(fProfiler, fProfilerPackedClsid, u"TZvSelectionManager.AddRemove");
  ZRL_ASSERT(AObjIDs);
  const int count = AObjIDs->GetCount();
  if (count > 0) {
    // Tags belong to IDs by index, so a list with tags keeps its order; sorting it alone would
    // give tags to the wrong IDs. Without tags the list passed in is itself sorted.
    if (ATags) ZRL_ASSERT(ATags->GetCount() == count);
    else AObjIDs->Sort();
    TActionItem item = TActionItem::Create(ZvSelectionPersistCLSID, AAction, true);
    item.WithParams([&](TZvInputRowBuffer& AParams) { AParams.NewStrData(u"SELECTION_ID", AID); });
    item.WithBatchRows([&](TZvBatchRowsBuffer& ARows) {
      // One parameter row serves the whole batch: both parameters must exist before the structure
      // is made from them, and each pass only overwrites their values.
      TZvParameters row;
      TZvParameter* objectID = row.NewFromDataType(dtString, u"OBJECT_ID");
      TZvParameter* tag = row.NewFromDataType(dtString, u"TAG");
      ARows.CreateStructure(&row);
      ARows.GuessRowsCount(count);
      for (int i = 0; i < count; ++i) {
        objectID->SetAsString(ZvTrimApostrofes(AObjIDs->GetItem(i)));
        UnicodeString t = ATags ? ZvTrimApostrofes(ATags->GetItem(i)) : UnicodeString();
        // A missing or blank tag goes out as one space, for adding and removing alike.
        if (ZvIsBlank(t)) t = u" ";
        tag->SetAsString(t);
        ARows.NewRowFromParameters(&row);
      }
    });
    Run::Op(FObjectSpace, Op::ExecuteVoidAction(item));
  }
}

namespace {

// Makes a new list, so the sort in AddRemove does not reorder the caller's strings.
IRef<IZvList<UnicodeString>> SelFromStrings(TStrings* AObjIDs) {
  ZRL_ASSERT(AObjIDs);
  IRef<IZvList<UnicodeString>> r = SelNewList();
  for (int i = 0; i < AObjIDs->Count(); ++i) r->Add(AObjIDs->Get(i));
  return r;
}

IRef<IZvList<UnicodeString>> SelFromIntegerStrings(const IRef<IZvIntegerStrings>& AObjIDs) {
  ZRL_ASSERT(AObjIDs);
  IRef<IZvList<UnicodeString>> r = SelNewList();
  for (int i = 0; i < AObjIDs->GetCount(); ++i) r->Add(AObjIDs->GetString(i));
  return r;
}

}  // namespace

void TZvSelectionManager::AddToSelection(const UnicodeString& AID, TStrings* AObjIDs) {
  AddRemove(saAddRows, AID, SelFromStrings(AObjIDs), nullptr);
}
void TZvSelectionManager::AddToSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) {
  AddRemove(saAddRows, AID, SelFromIntegerStrings(AObjIDs), nullptr);
}
// Hands over the caller's own list, which therefore comes back sorted.
void TZvSelectionManager::AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) {
  AddRemove(saAddRows, AID, AObjIDs, nullptr);
}
void TZvSelectionManager::AddToSelection(const UnicodeString& AID, const IRef<IZvHashSet<UnicodeString>>& AObjIDs) {
  ZRL_ASSERT(AObjIDs);
  IRef<IZvList<UnicodeString>> list = SelNewList();
  for (const UnicodeString& s : AObjIDs->ToArray()) list->Add(s);
  AddRemove(saAddRows, AID, list, nullptr);
}
void TZvSelectionManager::AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                                         const IRef<IZvList<UnicodeString>>& ATags) {
  AddRemove(saAddRows, AID, AObjIDs, ATags);
}
void TZvSelectionManager::RemoveFromSelection(const UnicodeString& AID, TStrings* AObjIDs) {
  AddRemove(saRemoveRows, AID, SelFromStrings(AObjIDs), nullptr);
}
void TZvSelectionManager::RemoveFromSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) {
  AddRemove(saRemoveRows, AID, SelFromIntegerStrings(AObjIDs), nullptr);
}
void TZvSelectionManager::RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) {
  AddRemove(saRemoveRows, AID, AObjIDs, nullptr);
}
void TZvSelectionManager::RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                                              const IRef<IZvList<UnicodeString>>& ATags) {
  AddRemove(saRemoveRows, AID, AObjIDs, ATags);
}

void TZvSelectionManager::SweepIfDue() {
  if (!SelSweepOn() || !ZvIsFirebird()) return;
  const TDateTime now = Now();
  // TDateTime counts days, hence the factors. Whole minutes must exceed the interval: with 60, a
  // run 60.9 minutes ago gives 60 and waits, while 61 minutes sweeps. The tiny addend keeps
  // rounding from turning an exact 61 into 60.
  const double minutes = std::floor((now - fSweepLastRun) * 24.0 * 60.0 + 1e-9);
  if (minutes > SelSweepInterval()) {
    // Noted before the run, so a sweep that fails also waits out the interval.
    fSweepLastRun = now;
    DoSweep();
  }
}

// Runs at once, whatever the settings and the interval say, and does not move fSweepLastRun.
void TZvSelectionManager::Sweep() { DoSweep(); }

void TZvSelectionManager::DoSweep() {
  if (!ZvIsFirebird()) return;
  ZvWaitWinManager().Start(SZvSelectionSweepCaption, SZvSelectionSweepText, 0, 0);
  // Closes the wait window even when one of the two actions throws.
  TZvScopeExit atEnd([&] { ZvWaitWinManager().Stop(100); });
  RunClassAction(saSweepFirst, nullptr, UnicodeString());
  RunClassAction(saSweepSecond, nullptr, UnicodeString());
}
