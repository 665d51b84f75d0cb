/*
 * Answers which class, persistence class, dynamic source and table stand behind a document type,
 * from two repository keys held in memory as maps. A look-up goes through Types or TypeToPersist,
 * which fill missing maps under the lock and hand out shared pointers, so the search itself runs
 * without the lock. RegisterDataDocumentType writes to the repository first and then drops the
 * maps, and the next look-up reads them afresh. The maps are one set for the process: the context
 * of the look-up that fills them decides what later ones see.
 */
#include "uDataDocumentType.h"

#include <map>
#include <memory>
#include <mutex>

#include "StringList.h"
#include "iBusinessObjects.h"
#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uRepObj.h"
#include "uRepos.h"
#include "uRowBuffer.h"

namespace {

// Upper-case keys: document types and packed class identifiers are looked
// up without regard to case, as the repository's names are; the accented
// letters of Czech types too.
using TMap = std::map<UnicodeString, UnicodeString>;

// A null pointer means "not loaded yet", an empty map "loaded, nothing registered". A filled map
// is const and is replaced, not changed, so a reader holding its pointer can go on after the cache
// was dropped.
struct TCaches {
  std::mutex Lock;
  std::shared_ptr<const TMap> TypeToClass, ClassToType, TypeToPersist;
};

TCaches& Caches() {
  static TCaches caches;
  return caches;
}

// A missing key gives an empty text, which the callers read as "not registered". The key is
// upper-cased here, so whoever fills a map must upper-case its keys too.
UnicodeString Find(const TMap& AMap, const UnicodeString& AKey) {
  auto it = AMap.find(AnsiUpperCase(AKey));
  return it == AMap.end() ? UnicodeString() : it->second;
}

void AddUnique(TMap& AMap, const UnicodeString& AKey, const UnicodeString& AValue) {
  if (!AMap.emplace(AnsiUpperCase(AKey), AValue).second) throw EListError(u"Duplicates not allowed");
}

// A type two classes register (its letter case aside) names both, so the
// registration to mend is found.
void AddType(TMap& AMap, const UnicodeString& AType, const UnicodeString& APacked) {
  const auto [it, added] = AMap.emplace(AnsiUpperCase(AType), APacked);
  if (!added) throw EListError(Format(SZvDocumentTypeTwoClasses, {AType, it->second, APacked}));
}

struct TTypeMaps {
  std::shared_ptr<const TMap> TypeToClass, ClassToType;
};

// Fills the types' cache when it is empty; the caller holds the lock.
void LoadTypesLocked(TCaches& c, const CFxDataDocumentType::TAppContext& A) {
  if (c.TypeToClass) return;
  std::unique_ptr<TStringList> lines;
  CFxRepos::FillStringsFromRepository(A, u"\\DataDocuments", lines);
  auto typeToClass = std::make_shared<TMap>();
  auto classToType = std::make_shared<TMap>();
  // A null list skips the loop, and two empty maps are then cached like any others, so the key is
  // not read again at the next look-up.
  for (int i = 0; lines && i < lines->Count(); ++i) {
    // A line has the type before the equals sign and the packed class after it, the reverse of the
    // storage, where RegisterDataDocumentType writes the type under a value named by the class.
    const UnicodeString type = lines->Names(i), packed = lines->ValueFromIndex(i);
    AddType(*typeToClass, type, packed);
    AddUnique(*classToType, packed, type);
  }
  // Both maps are published after the loop has finished. When a duplicate throws, the cache stays
  // empty and the next look-up reads the repository again and meets the same error.
  c.TypeToClass = std::move(typeToClass);
  c.ClassToType = std::move(classToType);
}

// The maps are taken under the lock that loaded them: a registration on
// another thread empties the cache as soon as the lock is let go.
TTypeMaps Types(const CFxDataDocumentType::TAppContext& A) {
  TCaches& c = Caches();
  std::lock_guard<std::mutex> l(c.Lock);
  LoadTypesLocked(c, A);
  return {c.TypeToClass, c.ClassToType};
}

std::shared_ptr<const TMap> TypeToPersist(const CFxDataDocumentType::TAppContext& A) {
  TCaches& c = Caches();
  // The mutex is not recursive, so the types are loaded below by LoadTypesLocked; a call of Types
  // here would lock it a second time.
  std::lock_guard<std::mutex> l(c.Lock);
  if (c.TypeToPersist) return c.TypeToPersist;
  // Built from the types of this same lock, so that a registration
  // cannot leave it naming the classes of types since dropped.
  LoadTypesLocked(c, A);
  std::unique_ptr<TStringList> lines;
  CFxRepos::FillStringsFromRepository(A, u"\\BOPersistCLSIDS", lines);
  auto typeToPersist = std::make_shared<TMap>();
  for (int i = 0; lines && i < lines->Count(); ++i) {
    // "value=name": the persistence class, then the business class.
    const UnicodeString packedClass = ZRLGuid::Pack(ZRLGuid::UnpackEx(lines->ValueFromIndex(i)));
    const UnicodeString type = Find(*c.ClassToType, packedClass);
    // A persistence class whose business class has no document type is passed over. When two lines
    // lead to the same type, the later one replaces the earlier without an error.
    if (!type.empty()) (*typeToPersist)[AnsiUpperCase(type)] = lines->Names(i);
  }
  c.TypeToPersist = std::move(typeToPersist);
  return c.TypeToPersist;
}

TGUID ClassOfType(const CFxDataDocumentType::TAppContext& A, const UnicodeString& AType, bool ARaise) {
  // The temporary returned by Types keeps the map alive until the end of this statement, and Find
  // returns a copy, so nothing refers to the map afterwards.
  const UnicodeString packed = Find(*Types(A).TypeToClass, AType);
  if (packed.empty()) {
    if (ARaise) throw ZvError(ZvErrDocumentTypeNoClass, SZvDocumentTypeNoClass, esSerious, {AType});
    return TGUID{};
  }
  return ZRLGuid::UnpackEx(packed);
}

// The application context the object space belongs to (the process's
// when it names none).
CFxDataDocumentType::TAppContext SpaceContext(const IRef<IZvObjectSpace>& AObjectSpace) {
  CFxDataDocumentType::TAppContext context = AObjectSpace->GetAppContext();
  return context ? context : AppContext();
}

}  // namespace

void CFxDataDocumentType::LoadDataDocuments(const TAppContext& AppContext) { Types(AppContext); }

void CFxDataDocumentType::LoadPersistClassIDs(const TAppContext& AppContext) { TypeToPersist(AppContext); }

void CFxDataDocumentType::FreeCaches() {
  TCaches& c = Caches();
  std::lock_guard<std::mutex> l(c.Lock);
  c.TypeToClass.reset();
  c.ClassToType.reset();
  c.TypeToPersist.reset();
}

void CFxDataDocumentType::GetRegisteredDataDocuments(const TAppContext& AppContext, TStrings* AValues) {
  ZRL_ASSERT(AValues);
  if (AValues->Count() > 0)
    throw ZvError(ZvErrDocumentTypeValuesNotEmpty, SZvDocumentTypeValuesNotEmpty, esSerious);
  // Both maps come from one load, so each class in the first is found in the second. A type
  // registered as "Ab" for class P is held as "AB" -> P and P -> "Ab", and "Ab" is what the caller
  // gets, in the order of the upper-cased types.
  const TTypeMaps maps = Types(AppContext);
  // The types as registered (the map keys are upper-cased).
  for (const auto& entry : *maps.TypeToClass) AValues->Add(Find(*maps.ClassToType, entry.second));
}

TGUID CFxDataDocumentType::GetObjectClassIDForDocumentType(const TAppContext& AppContext,
                                                           const UnicodeString& ADocumentType,
                                                           bool AExceptionOnNoClassRegistered) {
  return ClassOfType(AppContext, ADocumentType, AExceptionOnNoClassRegistered);
}

UnicodeString CFxDataDocumentType::GetDocumentTypeForObjectClassID(const TAppContext& AppContext,
                                                                  const TGUID& AClassID) {
  return Find(*Types(AppContext).ClassToType, ZRLGuid::Pack(AClassID));
}

TGUID CFxDataDocumentType::GetObjectPersistClassIDByDocumentType(const TAppContext& AppContext,
                                                                 const UnicodeString& ADocumentType,
                                                                 bool AExceptionOnNoClassRegistered) {
  // Empty in two cases that end alike: the type has no class, or its class has no persistence
  // class registered. The error with the flag is the same for both.
  const UnicodeString packed = Find(*TypeToPersist(AppContext), ADocumentType);
  if (packed.empty()) {
    if (AExceptionOnNoClassRegistered)
      throw ZvError(ZvErrDocumentTypeNoClass, SZvDocumentTypeNoClass, esSerious, {ADocumentType});
    return TGUID{};
  }
  return ZRLGuid::UnpackEx(packed);
}

TGUID CFxDataDocumentType::GetDefaultDynSourceIDByDocumentType(const IRef<IZvObjectSpace>& AObjectSpace,
                                                               const UnicodeString& ADocumentType) {
  ZRL_ASSERT(AObjectSpace);
  const TGUID cls = ClassOfType(SpaceContext(AObjectSpace), ADocumentType, true);
  // An object of the class is made just to be asked for its source. An unregistered type has
  // already raised the error above, so a null GUID comes from the object or from there being none.
  IRef<IZvBusinessObject> object = AObjectSpace->CreateObject(cls);
  return object ? object->GetDefaultDynSourceID() : TGUID{};
}

void CFxDataDocumentType::RegisterDataDocumentType(const TAppContext& AppContext, const TGUID& AClassID,
                                                   const UnicodeString& ADocumentType, bool ARegister) {
  // An empty type does nothing, for a removal too, although the removal below goes by the class
  // alone.
  if (ADocumentType.empty()) return;
  TZvRepository repository(AppContext, true);
  repository.SetRootKey(CLASSES_ROOT);
  if (repository.OpenKey(u"\\DataDocuments", true)) {
    if (ARegister)
      repository.WriteString(ZRLGuid::Pack(AClassID), ADocumentType);
    else
      repository.DeleteValue(ZRLGuid::Pack(AClassID));
    repository.CloseKey();
  }
  // Dropped after the write: in the other order a look-up on another thread could reload the old
  // state in between and keep it. A type given to a second class is not noticed here, but by
  // AddType at the next load.
  TCaches& c = Caches();
  std::lock_guard<std::mutex> l(c.Lock);
  c.TypeToClass.reset();
  c.ClassToType.reset();
  c.TypeToPersist.reset();
}

bool CFxDataDocumentType::GetDocumentIDsAndTypesByParams(const IRef<IZvObjectSpace>& AObjectSpace,
                                                         const UnicodeString& ADocQueueCode, int32_t AOrdNumber,
                                                         const UnicodeString& APeriodCode,
                                                         std::vector<TDocumentIDAndTypeRecord>& AList) {
  ZRL_ASSERT(AObjectSpace);
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(AObjectSpace);
  ZRL_ASSERT(services);
  IRef<IZvPersistAction> action = services->GetClassServices(CLSID_ZvDocumentsByNumber)->GetFastClassAction(2, true);
  // Gives the action back on every way out, an exception from the calls below included. It is
  // declared after the action it refers to, so it is destroyed before it.
  struct TRelease {
    IRef<IZvPersistAction>& Action;
    ~TRelease() {
      if (Action) Action->ReleaseAction();
    }
  } release{action};
  TZvInputRowBuffer* inputs = action->GetInputParams();
  inputs->NewStrData(u"DOCQUEUECODE", ADocQueueCode);
  inputs->NewIntData(u"ORDNUMBER", AOrdNumber);
  inputs->NewStrData(u"PERIODCODE", APeriodCode);
  action->Execute(true);
  while (action->ReadLine()) {
    TZvCustomRowBuffer* row = action->GetReadBuffer();
    // Column 0 goes to the identifier and column 1 to the type. Rows are added behind what the
    // caller left in the list, so one old entry and no rows still return true.
    AList.push_back({row->GetDataAsString(0), row->GetDataAsString(1)});
  }
  return !AList.empty();
}

UnicodeString CFxDataDocumentType::GetTableName(const IRef<IZvObjectSpace>& AObjectSpace,
                                               const UnicodeString& ADocumentType) {
  ZRL_ASSERT(AObjectSpace);
  const TAppContext context = SpaceContext(AObjectSpace);
  const TGUID cls = ClassOfType(context, ADocumentType, true);
  const TGUID persist = ZvGetPersistCLSIDforCOMCLSID(AObjectSpace, cls);
  const UnicodeString table = TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(context, persist);
  if (SameText(table, u"BankStatements2")) return u"BankStatements";
  if (SameText(table, u"Compensations2")) return u"Compensations";
  return table;
}

// Builds the empty cache object; nothing is read from the repository until the first look-up.
void uDataDocumentTypeInitialization() { Caches(); }

void uDataDocumentTypeFinalization() { CFxDataDocumentType::FreeCaches(); }
