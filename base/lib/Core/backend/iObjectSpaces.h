// The object space (a user's database session of business objects), its
// cache and class handlers, and the objects that hand out or receive an
// object space. Caches, class handlers, persist actions and business
// objects are written against these declarations.
//
// UseCache takes a procedure; the form with a function answering a
// Boolean is UseCacheFunc (a C++ lambda would fit both).
#pragma once

#include "Backend.Connection.h"
#include "iAppContext.h"
#include "iBusinessClasses.h"
#include "iBusinessObjectHasScriptCache.h"
#include "iBusinessObjects.h"
#include "iDisposable.h"
#include "iManagedCache.h"
#include "iPersistActions.h"
#include "iRc.h"
#include "iZRLObjects.h"
#include "iZelvo.h"
#include "uGenericsSpecializedCollections.h"

// The ordinals serve as bit positions in the set below, so reordering them changes what a stored
// or passed set means. An enumerator handed over unshifted still compiles:
// oscInstanceLoadedBusinessObject is 2, which read as a set is bit 1, the load data type.
enum TZvObjecSpaceCachingType : uint8_t {
  oscPersistActionExecute,
  oscBussinesObjectLoadData,
  oscInstanceLoadedBusinessObject,
};
// A set: bit N for the type of ordinal N.
using TZvObjecSpaceCachingTypes = uint8_t;
// An enum rather than a bool, so that Load's last two arguments cannot be swapped unnoticed: a
// bool does not convert to this type.
enum TZvSupportsBOCaching : uint8_t { sbocDisable, sbocEnable };

// Declared ahead because the function types and interfaces below refer to each other: the object
// space returns its cache, and the cache takes functions that receive an object space.
struct IZvObjectSpace;
struct IZvObjectSpaceCache;
struct IZvObjectSpaceClassServices;
struct IZvTransactionCallback;
struct IZvWaitWinObject;

using TZvOnGetObjectSpaceEvent = std::function<IRef<IZvObjectSpace>(TObject* Sender)>;
using TZvOnCentralCacheEvent = std::function<IRef<IZvCentralCache>(TObject* Sender)>;
using TZvOnCompanyCacheEvent = std::function<IRef<IZvCompanyCache>(TObject* Sender)>;
using TZvObjectSpaceFunc = std::function<IRef<IInterface>(const IRef<IZvObjectSpace>&)>;

// The part that the public and the internal view of an object space share. Both derive from it
// virtually, so an object implementing both has a single copy of this base, one override for each
// method here, and an unambiguous conversion to it.
struct IZvObjectSpaceCommonServices : public virtual IInterface {
  // A derived interface has to declare an IID of its own. Without one, the inherited name would
  // still compile and yield this value, and a lookup would ask for the wrong interface.
  static constexpr TGUID IID{0x4ADA26E0, 0xACF9, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual bool GetInTransaction() = 0;
  virtual IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) = 0;
  // The class identifier in its packed form.
  virtual IRef<IZvBusinessObject> CreateObject(const UnicodeString& APackedClsid) = 0;
  virtual IRef<IZvBusinessClass> CreateClassObject(const TGUID& clsid) = 0;
};

// The public view of an object space. Its transaction steps refuse to nest, so code that may
// already run inside a transaction can ask GetInTransaction first.
struct IZvObjectSpace : public virtual IZvObjectSpaceCommonServices {
  static constexpr TGUID IID{0x72FC3660, 0xAC39, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual IRef<IConnectionItem> GetConnection() = 0;
  virtual UnicodeString GetConnectionName() = 0;
  virtual IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) = 0;
  virtual void StartTransaction(TZvTransactionType ATransactionType) = 0;
  virtual void Commit() = 0;
  virtual void RollBack() = 0;
  virtual void Open(const TGUID& AConnection, const UnicodeString& APassphrase, bool AIsSupporting) = 0;
  virtual void OpenInServiceMode(const TGUID& AConnection) = 0;
  // The set is built by shifting: (1 << oscBussinesObjectLoadData) | (1 <<
  // oscInstanceLoadedBusinessObject) is 2 | 4 = 6. A lambda returning a Boolean is accepted here
  // too, but its answer is lost; UseCacheFunc passes it on.
  virtual void UseCache(TZvObjecSpaceCachingTypes ACachingTypes, const TProcRef& AProc) = 0;
  virtual bool UseCacheFunc(TZvObjecSpaceCachingTypes ACachingTypes, const std::function<bool()>& AProc) = 0;
  virtual IRef<IZvObjectSpaceCache> GetCache() = 0;
  // Start and stop are separate calls, unlike UseCache, which is handed the work to run. The
  // caller has to reach the stop call on every path, also when an exception leaves the code
  // between them.
  virtual void DeprecatedStartBussinesObjectLoadDataCaching() = 0;
  virtual void DeprecatedStopBussinesObjectLoadDataCaching() = 0;
  // Suspending and resuming are likewise tied together only by the caller, so an exit between the
  // two calls needs its own resume.
  virtual void SuspendQueryCaching() = 0;
  virtual void ResumeQueryCaching() = 0;
  virtual bool GetQueryCaching() = 0;
  virtual bool GetQueryCachingSuspended() = 0;
  // ZvForgetQueryResults dereferences this result without a test as soon as GetQueryCaching
  // answers true, so an implementation must have a cache to return in that state.
  virtual IRef<IZvManagedCache<UnicodeString, TActionResult>> GetQueryCache() = 0;
  virtual bool GetBussinesObjectLoadDataCaching() = 0;
  virtual bool GetBussinesObjectCaching() = 0;
  virtual bool TableExists(const UnicodeString& AName) = 0;
  virtual bool TableColumnExists(const UnicodeString& ATableName, const UnicodeString& ATableColumnName) = 0;
  virtual bool ProcedureExists(const UnicodeString& AName) = 0;
  virtual bool TriggerExists(const UnicodeString& AName) = 0;
  // The three list methods return nothing, so the names can come back only through the list the
  // caller supplies.
  virtual void GetTables(TStrings* AList) = 0;
  virtual void GetProcedures(TStrings* AList) = 0;
  virtual void GetTriggers(TStrings* AList) = 0;
  virtual UnicodeString GetPrimaryKey(const UnicodeString& ATableName) = 0;
  virtual void ClearDummyBusinessObject(const TGUID& AClsid) = 0;
  virtual void ClearDummyBusinessObject(const UnicodeString& APackedClsid) = 0;
  // ZvGetPersistCLSIDforCOMCLSID reads the persistence class from this object. For a class used
  // that way the dummy must support IZvBusinessPersistence, or the assertion there fails.
  virtual IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) = 0;
  virtual IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APackedClsid) = 0;
  virtual IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache(const TGUID& ACLSID) = 0;
  virtual void ClearHasScriptCache() = 0;
  virtual IRef<IZvApplicationContext> GetAppContext() = 0;
  virtual IRef<IZvBusinessObject> Load(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                                       TZvSupportsBOCaching ASupportsBOCaching) = 0;
  // This form hands the object back directly. The two below return a flag and pass the object
  // through AResult, which must be a variable of exactly that reference type; the last also passes
  // out a text.
  virtual IRef<IZvBusinessObject> LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID) = 0;
  virtual bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult) = 0;
  virtual bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult,
                              UnicodeString& AErrorTxt) = 0;
  virtual IRef<IZvBusinessMoniker> GetBusinessMoniker(const TGUID& ACLSID, const UnicodeString& AOID,
                                                      bool AUseCompanyCache) = 0;
};

// Its three transaction steps nest (the public ones refuse to); they carry
// names of their own so that an object implementing both interfaces keeps
// the two rules apart.
struct IZvObjectSpaceInternalServices : public virtual IZvObjectSpaceCommonServices {
  // Differs from the identifier of IZvObjectSpace only in the last digit of the first field. The
  // two must stay different, or a lookup could not tell the public view from the internal one.
  static constexpr TGUID IID{0x72FC3661, 0xAC39, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual void InternalStartTransaction(TZvTransactionType ATransactionType) = 0;
  // A callback can be given here or through AddCallback. InternalRollBack takes none, so code that
  // wants to hear of either outcome cannot rely on passing its callback at the commit.
  virtual void InternalCommit(const IRef<IZvTransactionCallback>& ACallBack) = 0;
  virtual void InternalRollBack() = 0;
  // The result leads back to this interface through GetObjectSpaceServices. An implementation that
  // stores counted references in both directions would keep both objects alive.
  virtual IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) = 0;
  virtual void SetWaitWinObject(const IRef<IZvWaitWinObject>& AWaitWinObject) = 0;
  virtual IRef<IZvWaitWinObject> GetWaitWinObject() = 0;
  // Names the class to reinitialise, whereas IZvObjectSpaceClassHandlerInternals::Reinit takes no
  // argument because a handler already stands for one class.
  virtual void ReinitClassHandler(const TGUID& ACLSID) = 0;
  virtual void ClearCaches() = 0;
  virtual IRef<IZvIntegerStrings> GetDataChangesSettings() = 0;
  virtual bool BusinessObjectsAllowed() = 0;
  virtual void AddCallback(const IRef<IZvTransactionCallback>& ACallback) = 0;
};

// The clearing method implies that the answer may be remembered. After a change that affects it,
// clear that state before asking again.
struct IZvObjectSpaceDataProtection : public virtual IInterface {
  static constexpr TGUID IID{0x9D54282C, 0x33EB, 0x48FC, {0xB2, 0x11, 0x10, 0x7E, 0x43, 0xD8, 0xAE, 0xE5}};
  virtual bool UseOfDataProtection() = 0;
  virtual void ClearCacheStateUseOfDataProtection() = 0;
};

// The handlers are listed as plain IInterface, so a caller has to query an entry for the interface
// it needs, as iObjectSpaces.cpp does with Supports.
struct IZvObjectSpaceClassList : public virtual IInterface {
  static constexpr TGUID IID{0xE99ED93F, 0x0AF8, 0x4702, {0xB3, 0x0E, 0x84, 0x68, 0x79, 0xDF, 0x87, 0x19}};
  // The class handlers by class identifier.
  virtual IRef<IZvDictionary<TGUID, IRef<IInterface>>> GetClassList() = 0;
};

// The getter returns a copy of the function, so changing that copy has no effect until it is
// passed to the setter. An unset std::function is empty and throws when called, so test it first.
struct IZvCentralCacheEvent : public virtual IInterface {
  static constexpr TGUID IID{0x9981883F, 0x737F, 0x435D, {0x8F, 0x6F, 0x22, 0x75, 0x0A, 0x04, 0x6F, 0x05}};
  virtual TZvOnCentralCacheEvent GetOnCentralCache() = 0;
  virtual void SetOnCentralCache(const TZvOnCentralCacheEvent& AValue) = 0;
};

// The same pattern as IZvCentralCacheEvent with a handler type of its own, so one object can offer
// both events without their methods colliding.
struct IZvCompanyCacheEvent : public virtual IInterface {
  static constexpr TGUID IID{0x43B879C7, 0xCB34, 0x49E9, {0x82, 0xFB, 0x00, 0x60, 0x52, 0x20, 0xD9, 0xCD}};
  virtual TZvOnCompanyCacheEvent GetOnCompanyCache() = 0;
  virtual void SetOnCompanyCache(const TZvOnCompanyCacheEvent& AValue) = 0;
};

// Progress display as an interface: the object space receives it through SetWaitWinObject, so code
// below the window layer can report steps without knowing a window class.
struct IZvWaitWinObject : public virtual IInterface {
  static constexpr TGUID IID{0xF85E099A, 0xA9B0, 0x4E7F, {0xA4, 0xEF, 0x3B, 0xF3, 0xB8, 0xF1, 0xB3, 0x02}};
  virtual void Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax, int32_t ATimeOut) = 0;
  virtual void Stop(int32_t ATimeOut) = 0;
  virtual void StopAll() = 0;
  virtual void Break() = 0;
  virtual void UnBreak() = 0;
  virtual void SetText(const UnicodeString& AText) = 0;
  virtual void SetMax(int32_t AMax) = 0;
  virtual void Reset() = 0;
  virtual bool StepIt() = 0;
};

struct IZvObjectSpaceCache : public virtual IInterface {
  static constexpr TGUID IID{0xBF5BE72B, 0xD1BD, 0x457F, {0xA5, 0x98, 0xDF, 0x4A, 0x29, 0x45, 0xEF, 0xA5}};
  // AFunc is given the object space as its argument and need not capture one. A captured counted
  // reference, kept along with the function, could hold the object space alive.
  virtual IRef<IInterface> GetInterface(const TGUID& AID, const TZvObjectSpaceFunc& AFunc) = 0;
  virtual IRef<IInterface> GetInterface(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams,
                                        const TZvObjectSpaceFunc& AFunc) = 0;
  // An entry is named by AID together with its parameters, so removing one that was requested with
  // parameters takes the same parameters again.
  virtual void RemoveCache(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams) = 0;
  // Takes the same arguments in the same order as IZvObjectSpace::Load.
  virtual IRef<IZvBusinessObject> BOLoad(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                                         TZvSupportsBOCaching ASupportsBOCaching) = 0;
  virtual void NotifyBOChange(const IRef<IZvBusinessObject>& ABusinessObject) = 0;
  // Names no object, so it can speak only for the class as a whole; use the form above when the
  // changed object is at hand.
  virtual void NotifyBOChange(const TGUID& AClassID) = 0;
  virtual void Clear() = 0;
};

// Gives access to two caches with string keys: one of the data that objects are loaded from, one
// of the objects themselves.
struct IZvObjectSpaceDataCache : public virtual IInterface {
  static constexpr TGUID IID{0x477DE4DA, 0x9D1F, 0x44AB, {0x88, 0x20, 0xB8, 0xBE, 0x0F, 0xAF, 0x98, 0x2C}};
  // An entry holds either entity values or parameters, so a reader must find out which side is
  // present before taking it.
  virtual IRef<IZvManagedCache<UnicodeString, TEither<IRef<IEntityValues>, IRef<IRc<TZvParameters>>>>>
  GetBOLoadData() = 0;
  // The entries are references, so those who take the same entry share one object and see each
  // other's changes to it.
  virtual IRef<IZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>> GetBO() = 0;
  virtual void ClearGenericCache() = 0;
};

// What a class handler offers the object space. It returns the internal view, so code working
// through a handler gets the transaction steps that nest.
struct IZvObjectSpaceClassServices : public virtual IInterface {
  static constexpr TGUID IID{0x72FC3664, 0xAC39, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() = 0;
  virtual IRef<IZvBusinessClass> GetCommonBusinessClass() = 0;
  virtual IRef<IZvPersistAction> GetFastObjectAction(int32_t AActionCode, const UnicodeString& AOID,
                                                     bool ATriggeredByUser) = 0;
  // The counterpart of GetFastObjectAction for actions on the class: it takes no AOID because no
  // single object is concerned.
  virtual IRef<IZvPersistAction> GetFastClassAction(int32_t AActionCode, bool ATriggeredByUser) = 0;
};

struct IZvObjectSpaceClassHandlerInternals : public virtual IInterface {
  static constexpr TGUID IID{0xA30B12D6, 0xA5E7, 0x4C24, {0xAB, 0x46, 0xC9, 0x36, 0x95, 0x46, 0xDB, 0xF9}};
  virtual TGUID GetCLSID() = 0;
  virtual void Reinit() = 0;
};

// Declares the same method as IZvObtainObjectSpace. In an object implementing both, one override
// serves both, and only the identifiers keep the two roles apart.
struct IZvObjectSpaceKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x87DD040E, 0xE48B, 0x4617, {0x99, 0xFB, 0x17, 0xD6, 0x48, 0x26, 0xA0, 0x4C}};
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
};

// The opposite direction of IZvObjectSpaceKeeper: the object space is handed in from outside.
struct IZvObjectSpaceInjection : public virtual IInterface {
  static constexpr TGUID IID{0x76DA7494, 0xD83E, 0x4AFA, {0xB0, 0x58, 0x99, 0x5B, 0xA1, 0x62, 0x6C, 0x75}};
  virtual void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) = 0;
};

struct IZvObtainObjectSpace : public virtual IInterface {
  static constexpr TGUID IID{0x1D5369F3, 0x63B6, 0x4FCA, {0xA9, 0x04, 0x58, 0x34, 0x64, 0xD2, 0x59, 0x5F}};
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
};

// Receives a function instead of an object space, so the object space can be fetched when it is
// needed and need not exist at the time of connecting.
struct IZvConnectObjectSpace : public virtual IInterface {
  static constexpr TGUID IID{0xF9B6999E, 0xB60C, 0x4140, {0xB3, 0xE7, 0x51, 0xED, 0x02, 0xC7, 0x0C, 0x1F}};
  virtual void ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AObjectSpaceEvent) = 0;
};

struct IZvBusinessPersistence : public virtual IInterface {
  static constexpr TGUID IID{0x4ADA26E1, 0xACF9, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  virtual bool GetConnected() = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  // The class identifier under which the object's data is persisted.
  virtual TGUID GetPersistCLSID() = 0;
};

// GetBusinessClass has the same signature as in IZvObjectSpace, so an object implementing both
// interfaces answers both with one override.
struct IZvBusinessClassCache : public virtual IInterface {
  static constexpr TGUID IID{0x97273A05, 0xF5C1, 0x4F1E, {0x94, 0x6B, 0x89, 0x72, 0xC8, 0xFD, 0x51, 0x84}};
  virtual IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
};

struct IZvBusinessClasses : public virtual IInterface {
  static constexpr TGUID IID{0x437EDAE0, 0xCD4E, 0x4DBE, {0xAF, 0xE0, 0x30, 0x9C, 0x84, 0x0C, 0x90, 0xB1}};
  virtual IRef<IZvBusinessClassCache> GetBusinessClasses() = 0;
};

struct IZvTransactionCallback : public virtual IInterface {
  static constexpr TGUID IID{0x72FC3663, 0xAC39, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
  // Called for either outcome, so an implementation has to look at ACommitted before doing
  // anything that presumes the data was stored.
  virtual void TransactionEnded(bool ACommitted) = 0;
};

// Drops the query cache's results after a write through the object space:
// any of them may hold rows the write changed, and a SELECT of the same
// scope must then read what is stored.
void ZvForgetQueryResults(IZvObjectSpace& AObjectSpace);
// The persistence class of a class: that of its dummy object. The object
// space must be given (assertion).
TGUID ZvGetPersistCLSIDforCOMCLSID(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ACLSID);
// The display names of objects of a class, equal names once, sorted and
// joined by "; "; for a null class only the count in parentheses.
UnicodeString ZvGetBODisplayNames(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ACLSID,
                                  const std::vector<UnicodeString>& AOIDs);
