// The business object itself: the unit's service registry, construction
// and destruction, the state model, the update block with its change
// notification, the extensions and the unit's free helpers.
#include "iZRLScope.h"
#include "uBusObj.h"
#include "uBusObjViews.h"

#include "uBusinessObjectCache.h"

#include "uObjects.h"

#include "Lists.h"
#include "Thread.Vars.h"
#include "iDataProtectionInternals.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uBusinessClassCache.h"
#include "uBusinessObjectDataProtection.h"
#include "uBusinessObjectHasScriptCache.h"
#include "uBusinessStructure.h"
#include "uError.h"
#include "uObjectSpaces.h"
#include "uSimpleIOC.h"

namespace {

// The users' class: revision authors point into it.
constexpr TGUID kUsersClass{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
// Classes whose objects can be hidden answer this.
constexpr TGUID kHiddenObject{0x5ED9F440, 0x64EB, 0x11D2, {0xA8, 0x68, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};

// Empty until uBusObjInitialization fills it and null again after the last uBusObjFinalization.
// Initialize calls through it without a null test, so business objects may be set up only between
// those two.
IRef<IZvSimpleIOC>& Services() {
  static IRef<IZvSimpleIOC> services;
  return services;
}

// Starts out empty. Until ZvSetKeyValueEvaluatorFactory stores a factory, ZvGetKeyValueEvaluator
// answers null, so callers must allow for that.
TZvKeyValueEvaluatorFactory& EvaluatorFactory() {
  static TZvKeyValueEvaluatorFactory factory;
  return factory;
}

// The calling thread's evaluators.
thread_local std::vector<std::unique_ptr<TZvKeyValueEvaluator>>* tEvaluators = nullptr;

}  // namespace

// Indexed by the state's bit number, so the order here must follow the numbering of
// TZvBusinessObjectInternalState. A state inserted in the middle would shift the names in the text
// of error 1510.
const char16_t* const ZvBusinessObjectInternalStateNames[7] = {
    u"osLoading", u"osSaving", u"osDeleting", u"osInit", u"osReplicating", u"osSoftDeleting", u"osCanDeleting"};

// Joins the names of the set bits with single spaces, lowest bit first. A value of 5 (bits 0 and
// 2) reads "osLoading osDeleting"; an empty set gives an empty text.
UnicodeString ZvInternalStatesText(TZvBusinessObjectInternalStates AStates) {
  UnicodeString r;
  for (int i = 0; i < 7; ++i)
    if (ZvHasState(AStates, i)) {
      if (!r.empty()) r += u" ";
      r += ZvBusinessObjectInternalStateNames[i];
    }
  return r;
}

IRef<IZvSimpleIOC> ZvBusinessObjectServices() { return Services(); }

void ZvSetKeyValueEvaluatorFactory(TZvKeyValueEvaluatorFactory AFactory) { EvaluatorFactory() = std::move(AFactory); }

// Hands out the calling thread's first evaluator that is not prepared and makes a new one when all
// are in use, so the pool grows with the number prepared at the same time. Nothing is marked as
// taken here: two calls in a row without preparing the first result return the same evaluator. The
// pool keeps ownership, so the caller must not delete the result or keep it past
// uBusObjFinalizeThread.
TZvKeyValueEvaluator* ZvGetKeyValueEvaluator() {
  if (!EvaluatorFactory()) return nullptr;
  if (!tEvaluators) tEvaluators = new std::vector<std::unique_ptr<TZvKeyValueEvaluator>>();
  for (auto& e : *tEvaluators)
    if (!e->GetPrepared()) return e.get();
  tEvaluators->push_back(EvaluatorFactory()());
  return tEvaluators->back().get();
}

// Runs for a finishing thread through RegisterFinalizeProc. A thread that never asked for an
// evaluator deletes a null pointer, which does nothing. The pointer is then cleared so that a
// later request builds a new pool instead of using the freed one.
void uBusObjFinalizeThread() {
  delete tEvaluators;
  tEvaluators = nullptr;
  ZvFreeThreadDocumentClasses();
}

// Does nothing for a null object or for one that does not take error messages; the message is then
// dropped without a sign to the caller.
void ZvAddValidateError(const IRef<IInterface>& AObject, const UnicodeString& AMessage, int32_t AFieldCode) {
  if (!AObject) return;
  if (IRef<IZvBusinessObjectErrorMessages> m = Supports<IZvBusinessObjectErrorMessages>(AObject))
    m->AddValidateError(AFieldCode, AMessage);
}

// ASource is called without a null test and must exist. Its messages are collected first and
// handed over together with the prefix and a dot, so "Rows" goes out as "Rows.".
void ZvAddValidateErrorStrings(const UnicodeString& APrefix, const IRef<IZvBusinessObject>& ASource,
                               const IRef<IInterface>& ATarget) {
  TStringList lines;
  ASource->GetValidateErrors(&lines);
  if (IRef<IZvBusinessObjectErrorMessages> m = Supports<IZvBusinessObjectErrorMessages>(ATarget))
    m->AddValidateErrorStrings(APrefix + u".", &lines);
}

// Integers are read as floats so that both number types share one test. Types without a case of
// their own are judged by their text: integer 0 counts as default, but the string "0" does not,
// because only an empty text does.
bool ZvParamHasDefaultValue(const TZvParameter* AParam) {
  switch (AParam->GetDataType()) {
    case dtInteger:
    case dtFloat:
      return AParam->GetAsFloat() == 0;
    case dtBoolean:
      return !AParam->GetAsBoolean();
    case dtDateTime:
      return AParam->GetAsDateTime() == 0;
    default:
      return AParam->GetAsString().empty();
  }
}

// Tests for the ending "#COUNT", ignoring the case of the letters a to z only, so the result does
// not depend on the locale. For "Rows#count" (10 characters) the comparison starts at index 4 and
// succeeds; the bare "#COUNT" matches too.
bool ZvIsCountField(const UnicodeString& AName) {
  static const UnicodeString kCount = u"#COUNT";
  // Has to come before the loop: sizes are unsigned, and for a shorter name the subtraction there
  // would wrap to a huge index.
  if (AName.size() < kCount.size()) return false;
  for (size_t i = 0; i < kCount.size(); ++i) {
    char16_t c = AName[AName.size() - kCount.size() + i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != kCount[i]) return false;
  }
  return true;
}

// Returns the exception for the caller to rethrow and throws nothing on purpose. The abort is
// tested first so that it stays an EAbort, which handlers can tell from an error; anything else
// becomes a ZvError.
std::exception_ptr ConvertException(const std::exception& E) {
  if (dynamic_cast<const EAbort*>(&E)) return std::make_exception_ptr(EAbort(u"Operace byla přerušena (ABORT)"));
  return std::make_exception_ptr(ZvError::Convert(E));
}

// ---------------------------------------------------------------------------
// Class descriptor

bool TZvBusinessObjectClass::SupportsUserFields() const { return fClassName != u"TZvCustomBusinessObject"; }

// The base class itself stores under a fixed identifier, while other classes keep the one passed
// in. The choice goes by the class name, so renaming the base class here means changing this test
// and the one in SupportsUserFields.
TGUID TZvBusinessObjectClass::PersistCLSID(const TGUID& AClassID) const {
  static constexpr TGUID kBasePersistClass{0xF78F5541, 0x4112, 0x4A4D, {0x93, 0x72, 0x55, 0xDA, 0x4F, 0xFD, 0x28, 0xF7}};
  return fClassName == u"TZvCustomBusinessObject" ? kBasePersistClass : AClassID;
}

// The descriptor is a function static because objects keep its address in fClass; it has to
// outlive them.
const TZvBusinessObjectClass& TZvCustomBusinessObject::Class() {
  static const TZvBusinessObjectClass cls(u"TZvCustomBusinessObject");
  return cls;
}

// ---------------------------------------------------------------------------
// Construction and destruction

TZvCustomBusinessObject::TZvCustomBusinessObject(const TGUID& AClassID, const TZvBusinessObjectClass& AClass,
                                                 IRef<IZvApplicationContext> AAppContext)
    : TZvConnectableCOMObject(AClassID),
      fClass(&AClass),
      fSelfWeak(std::make_shared<TZvCustomBusinessObject*>(this)),
      fAppContext(std::move(AAppContext)) {}

// The shared self pointer is cleared first, so whoever still holds it finds null instead of an
// object being taken apart. The members are then released in a written-out order, with the field
// structures after the values they describe.
TZvCustomBusinessObject::~TZvCustomBusinessObject() {
  *fSelfWeak = nullptr;
  fOLEView.reset();
  fExtensionView.reset();
  fExtensions.reset();
  fBusinessClasses = nullptr;
  fManagedMonikers.reset();
  fClassServices = nullptr;
  fUserFieldValues.reset();
  fExtraFieldValues.reset();
  fHistoryFieldValues.reset();
  fFUDFStructure = nullptr;
  fKUDFStructure = nullptr;
  fFStructure = nullptr;
  fKStructure = nullptr;
}

// The packed class identifier is computed first because the data protection service receives it a
// few lines below. The object starts as osInvalid with the null identifier of ten zeros, so
// CheckNotInvalid throws until the state is changed.
void TZvCustomBusinessObject::Initialize() {
  TZvConnectableCOMObject::Initialize();
  fPackedClsid = ZRLGuid::Pack(GetCOMCLSID());
  fDataProtection = Services()->NewAs<IZvDataProtectionLogic>(u"DataProtection");
  if (IRef<IZvDataProtectionLogicInternals> dp = Supports<IZvDataProtectionLogicInternals>(fDataProtection))
    dp->SetProfiler2(GetProfiler(), fPackedClsid);
  fScriptingEngine = nullptr;
  FOID = u"0000000000";
  FState = ZvMakeSet<TZvBusinessObjectStates>({osInvalid});
  FEvents = Connections()->CreateConnectionPoint(IZvBusinessObjectEvents::IID, cpkMulti);
  TGUID cls = GetCOMCLSID();
  StructureManager::Read([&](const IRef<IZvStructureManager>& m) {
    m->GetStructure(cls, fFStructure);
    m->GetStructure(cls, fKStructure);
  });
  // These lists exist only for classes with user fields; for others the pointers stay null. Code
  // that uses them must make the same test first, as InitNewIdentity does.
  if (SupportsUserFields()) {
    fUserFieldValues = std::make_unique<TZvParameters>();
    fExtraFieldValues = std::make_unique<TZvParameters>();
  }
  fValidated = fSoftValidated = fDisableInvalidate = fInCanDelete = fInDelete = false;
  fObjectHasHistory = TMaybe<bool>();
  fHistoryFieldValues.reset();
  fActualDate = fDateOfChange = 0;
  fBusinessClasses = Services()->NewAs<IZvBusinessClassCache>(u"BusinessClasses");
  fNoCheckUserForcedFields = false;
  fModifyFieldsCounter = 0;
  InitializeObjectData();
  fUpMonikerClient.reset();
  fDataChangesLoggingBlock = 0;
  fSecurityObjectsValidationDisabled = false;
  fDoInvalidate = true;
  fExtensions.reset();
  AfterInitialize();
  fDisableBOAnsiStringValidation = ZvSettings().DisableBOAnsiStringValidation;
}

void TZvCustomBusinessObject::InitializeObjectData() {
  // An object made where no moniker factory is reachable keeps no revision
  // monikers; the revision codes then read as the null identifier.
  IRef<IZvApplicationContext> context;
  // Only a ZvError is absorbed, leaving the context null; any other exception goes on to the
  // caller of Initialize.
  try {
    context = GetAppContext();
  } catch (const ZvError&) {
  }
  if (ZvQueryExtension<IZvBusinessMonikerFactory>(context)) {
    fRevided_ID = CreateOwnedCachedMoniker(1, GetCOMCLSID(), UnicodeString());
    fRevisionAuthor_ID = CreateOwnedCachedMoniker(1, kUsersClass, UnicodeString());
  }
  ResetRevisionProperties();
  ObjectHasHistory();
}


// Resets what must not carry over from an earlier identity: user values, links, history and
// revision data. The extensions come last, so they find the object's own part already reset.
void TZvCustomBusinessObject::InitNewIdentity() {
  fForcedFillUserData = false;
  if (SupportsUserFields()) {
    fUserFieldValues->Clear();
    fUserFieldValuesLoaded = false;
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    if (u && u->GetExtraFldCount() > 0) fExtraFieldValues->Clear();
  }
  if (CanGetUserDefinedFields()) {
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    for (int32_t i = 0; i < u->GetCount(); ++i) {
      PZvBusinessFieldDescRecord d = u->GetDesc(i);
      // Only links stored as strings are preset. They get the ten-zero null identifier rather than
      // an empty text, so a new object's link reads as "points nowhere"; a plain string field
      // stays cleared.
      if (d->DataType != dtString || !ZvHasFieldKind(d->Kind, fkObjectLink)) continue;
      std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, d->Name));
      p->SetAsString(u"0000000000");
      InternalSetFieldValue(d->Code, p.get(), true);
    }
  }
  if (ObjectHasHistory()) {
    PrepareDateOfChange();
    ClearHistoryData();
  }
  fImportingMode = false;
  ResetRevisionProperties();
  for (const IRef<IZvBOStructureExtension>& e : StructureExtensions()) e->InitNewIdentity();
}

// With a controller set, the object is part of a larger one: queries and reference counts go to
// the controller, so the whole has one identity and one count. The Obj... methods act on this
// object alone.
HRESULT TZvCustomBusinessObject::QueryInterface(const TGUID& iid, void** obj) {
  return fController ? fController->QueryInterface(iid, obj) : ObjQueryInterface(iid, obj);
}

int32_t TZvCustomBusinessObject::_AddRef() { return fController ? fController->_AddRef() : ObjAddRef(); }

int32_t TZvCustomBusinessObject::_Release() { return fController ? fController->_Release() : ObjRelease(); }

int32_t TZvCustomBusinessObject::ObjRelease() {
  // The managed monikers are let go while the last reference still stands, so the object is whole
  // while they are released. With a count of 1 and three monikers, they go first and the base
  // release then drops the count to 0. If a reference was taken meanwhile and kept, the base
  // release finds a higher count and the object lives on.
  if (RefCount() == 1 && !Destroying() && !fReleasingMonikers && fManagedMonikers && fManagedMonikers->Count() > 0) {
    // Releasing the monikers may take and drop references to this object
    // again; they must not reach this branch a second time.
    fReleasingMonikers = true;
    // The flag is reset even when the release throws, since the object may survive and reach its
    // last reference again.
    TZvScopeExit atEnd([&] { fReleasingMonikers = false; });
    ReleaseManagedMonikers();
  }
  return TZvConnectableCOMObject::_Release();
}

void TZvCustomBusinessObject::AssertCondition(bool ACondition) {
  if (!ACondition) ZRLAssertFailed(u"Assertion failure", "base/lib/Core/uBusObj", __LINE__);
}

// ---------------------------------------------------------------------------
// States

void TZvCustomBusinessObject::SetState(TZvBusinessObjectStates AState) {
  // An unchanged state returns before the change hook, so setting the same state twice notifies
  // once.
  if (AState == FState) return;
  // Cancels the change remembered by an open update block: the state being set replaces it. When
  // the block then ends, EndUpdate announces nothing unless SetUpdated was called again after this
  // point.
  FInternalUpdate = false;
  FState = AState;
  DoStateChanged();
}

void TZvCustomBusinessObject::SetStateWithoutNotification(TZvBusinessObjectStates AState) {
  if (AState != FState) FState = AState;
}

// Sets one bit: state number 2 adds the value 4. The states are not counted, so a single
// ExcludeInternalState clears a state however often it was included. Numbers above 7 are ignored.
void TZvCustomBusinessObject::IncludeInternalState(TZvBusinessObjectInternalState AState) {
  if (AState > 7) return;
  FInternalState = static_cast<TZvBusinessObjectInternalStates>(FInternalState | (1u << AState));
}

void TZvCustomBusinessObject::ExcludeInternalState(TZvBusinessObjectInternalState AState) {
  if (AState > 7) return;
  FInternalState = static_cast<TZvBusinessObjectInternalStates>(FInternalState & ~(1u << AState));
}

void TZvCustomBusinessObject::CheckNotInvalid() {
  if (ZvHasState(FState, osInvalid)) throw ZvError::CreateFmt(7, u"Objekt %s již není platný", esSerious, {GetDisplayName()});
}

void TZvCustomBusinessObject::CheckNotInTransition() {
  // Any single transition state is enough to refuse; the message lists all those that are set.
  if (FInternalState != 0)
    throw ZvError::CreateFmt(1510, u"Objekt je v přechodovém stavu (ClassName: %s States: %s)", esSerious,
                             {ClassName(), ZvInternalStatesText(FInternalState)});
}

// Asks through ObjQueryInterface, so a controller's answer does not count, while that of a
// registered extension does. The reference gained by the query is given back at once because only
// the yes or no matters.
bool TZvCustomBusinessObject::SupportsHidden() {
  void* p = nullptr;
  if (ObjQueryInterface(kHiddenObject, &p) != S_OK || !p) return false;
  static_cast<IInterface*>(p)->_Release();
  return true;
}

// ---------------------------------------------------------------------------
// Update block and notification

void TZvCustomBusinessObject::EndUpdate(bool ACallSetUpdateOnFinalEnd) {
  // Counted down before the test, because SetUpdated does no more than remember the change while
  // the count is above zero. With two nested blocks, the inner end goes from 2 to 1 and stays
  // silent; the outer end reaches 0 and announces the changes of both once.
  --FUpdateCount;
  if (ACallSetUpdateOnFinalEnd && FUpdateCount == 0 && FInternalUpdate) SetUpdated();
}

// A write of the block failed: what was written before the failure stays,
// so the block's end announces it as a finished block would, and the object
// counts as changed (to be saved, its fields against their originals). The
// write's own failure is the one the caller hears.
void TZvCustomBusinessObject::EndFailedUpdate() {
  try {
    EndUpdate(true);
  } catch (...) {
  }
}

void TZvCustomBusinessObject::SetUpdated() {
  // Set before the count is looked at: inside a block this is what tells the final EndUpdate that
  // something changed.
  FInternalUpdate = true;
  fNoCheckUserForcedFields = false;
  if (FUpdateCount != 0) return;
  // Adds osUpdated and keeps the other states. The state is set before Invalidate and the
  // notification, so sinks that read the object see it as changed. If it was already updated,
  // SetState returns at once, but the sinks are still told.
  SetState(static_cast<TZvBusinessObjectStates>(FState | (1u << osUpdated)));
  Invalidate();
  NotifyConnections(ZvBOChangeData);
}

void TZvCustomBusinessObject::NotifyConnections(int32_t ACode) {
  RunProfiled(u"NotifyConnections", [&] {
    // Nobody is told while a load, save or other transition runs, and the class's own
    // DoNotifyConnections is skipped as well.
    if (FInternalState != 0) return;
    // The sink list may change while a sink runs; take the sinks first.
    std::vector<IRef<IInterface>> sinks;
    // The copies hold references, so a sink that disconnects during the round stays alive and is
    // still called; one that connects during it waits for the next change. An exception from a
    // sink ends the round.
    const TList& list = FEvents->SinkList();
    for (int i = 0; i < list.Count(); ++i)
      if (auto* s = static_cast<IInterface*>(list[i])) sinks.emplace_back(s);
    for (const IRef<IInterface>& s : sinks)
      if (IRef<IZvBusinessObjectEvents> e = Supports<IZvBusinessObjectEvents>(s)) e->Changed(ACode);
    DoNotifyConnections(ACode);
  });
}

// ---------------------------------------------------------------------------
// Extensions

void TZvCustomBusinessObject::RegisterExtension(const IRef<IInterface>& AExtension) {
  // A null must not get into the list, because the loops over the extensions call through the
  // entries without a test.
  if (!AExtension) ZRLAssertFailed(u"Assertion failure", "base/lib/Core/uBusObj", __LINE__);
  if (!fExtensions) fExtensions = std::make_unique<TInterfaceList>();
  fExtensions->Add(AExtension);
}

// The answer is the registered extension itself: what its query hands out
// is a pointer of the asked interface's type, which cannot stand for its
// base interface; the caller takes the typed interface from it. The query
// without a result pointer only asks, counting nothing.
bool TZvCustomBusinessObject::QueryExtension(const TGUID& IID, IRef<IInterface>& AExtension) {
  AExtension = nullptr;
  if (!fExtensions) return false;
  // Extensions are asked in the order of registration and the first that knows the interface wins.
  for (int i = 0; i < fExtensions->Count(); ++i)
    if (fExtensions->Get(i)->QueryInterface(IID, nullptr) == S_OK) {
      AExtension = fExtensions->Get(i);
      return true;
    }
  return false;
}

// Gathers the extensions that take part in the field structure into a list of its own, with
// references, in the order of registration. Without extensions it is empty, so callers can loop
// over it without a test.
std::vector<IRef<IZvBOStructureExtension>> TZvCustomBusinessObject::StructureExtensions() {
  std::vector<IRef<IZvBOStructureExtension>> r;
  if (!fExtensions) return r;
  for (int i = 0; i < fExtensions->Count(); ++i)
    if (IRef<IZvBOStructureExtension> e = Supports<IZvBOStructureExtension>(fExtensions->Get(i))) r.push_back(e);
  return r;
}

namespace {
// Answers a query with one of the object's views. The view stays owned by the object's unique_ptr,
// so the pointer is good only while the object lives. Without a result pointer the call only
// confirms the interface and counts nothing.
template <class I>
HRESULT AnswerView(I* AView, void** obj) {
  if (obj) {
    AView->_AddRef();
    *obj = AView;
  }
  return S_OK;
}
}  // namespace

HRESULT TZvCustomBusinessObject::ObjQueryInterface(const TGUID& iid, void** obj) {
  // The order of the search is the rule of precedence: the object's own interfaces, the two views,
  // the base class, then the extensions. An extension can therefore add an interface but not
  // replace one answered earlier.
  HRESULT r = ZvQueryOwnInterfaces<
      IZvBusinessObject, IEntity, IZvBusinessData,
      IZvBusinessDataDataProtectionInternals, IZvBusinessPersistence, IZvObtainObjectSpace, IZvConnectObjectSpace,
      IZvBusinessClasses, IZvBusinessObjectHasScript, IZvBORegisterExtension, IZvBusinessObjectExtensions,
      IZvBusinessObjectOwnershipContext, IZvBusinessObjectBoundFrom, IZvSecretBusinessObjectHooks,
      IZvBusinessObjectInternalServices, IZvBusinessObjectSetterState, IZvBusinessMonikerClient, IZvBusinessRevision,
      IZvDataProtectionObject, IZvAppContext, IZvAppContext2, IZvBusinessKeys,
      IZvBusinessObjectCollectionInternals, IZvBusinessObjectCollections, IZvUserDataHelper,
      IZvDataChangesLogging, IZvBusinessObjectInternalUserData, IZvIEBusinessObject, IZvBusinessObjectUserParams,
      IZvHistoryBusinessObject, IZvDataProtectionBusinessObject, IZvDataProtectionBusinessObjectFields,
      IZvDataProtectionBusinessObjectFieldsInjection, IZvDataProtectionBusinessObjectShield, IZvGDPRSubjectFields,
      IZvBusinessRevisionServices, IZvBusinessObjectXLinks, IZvBusinessObjectEditLock,
      IZvWABusinessObjectEditLock, IZvWABusinessObject, IZvSOAPBusinessObject,
      IZvScriptHooksHolder, IZvBusinessObjectInfo, IZvFastSearchSupport, IZvUserFieldFlags,
      IZvTransactionCallback, IZvExternalLoadCache, IZvBusinessValidation, IZvBusinessObjectLoadCache,
      IZvBusinessObjectErrorMessages>(this, iid, obj);
  if (r == S_OK) return r;
  if (iid == IZvBusinessObjectOLE::IID) {
    // Views are made at the first request and kept, so later queries get the same pointer.
    if (!fOLEView) fOLEView = std::make_unique<TZvBusinessObjectOLEView>(this);
    return AnswerView<IZvBusinessObjectOLE>(fOLEView.get(), obj);
  }
  if (iid == IZvBusinessObjectExtensionInternals::IID) {
    if (!fExtensionView) fExtensionView = std::make_unique<TZvBusinessObjectExtensionView>(this);
    return AnswerView<IZvBusinessObjectExtensionInternals>(fExtensionView.get(), obj);
  }
  r = TZvConnectableCOMObject::ObjQueryInterface(iid, obj);
  if (r == S_OK || !fExtensions) return r;
  for (int i = 0; i < fExtensions->Count(); ++i)
    if (fExtensions->Get(i)->QueryInterface(iid, obj) == S_OK) return S_OK;
  // A refused query must leave null behind, whatever the last extension wrote there.
  if (obj) *obj = nullptr;
  return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// The unit

const char16_t* const ZvNewKindNames[3] = {u"New", u"NewWithIdentity", u"NewWithoutIdentity"};

namespace {
// Initialization and finalization act once, however often they are called
// in pairs.
int gUnitInitCount = 0;
}  // namespace

void uBusObjInitialization() {
  // The counter is a plain integer, so these calls must not overlap between threads.
  if (gUnitInitCount++ > 0) return;
  IRef<IZvSimpleIOC> ioc = ZvCreateSimpleIOC();
  ioc->RegisterType(u"BusinessClasses", [] { return IRef<IInterface>(MakeObj<TZvBusinessClassCache>()); });
  ioc->RegisterType(u"DataProtection", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtection>()); });
  ioc->RegisterType(u"BusinessObjectHasScriptCache",
                    [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectHasScriptCache>()); });
  // Published only after all three services are registered, so a user of the registry never meets
  // a half-filled one.
  Services() = ioc;
  RegisterFinalizeProc(&uBusObjFinalizeThread);
}

void uBusObjFinalization() {
  // An unpaired call finds 0 and returns without going negative, which would upset the next
  // initialization. After two initializations, the first finalization goes from 2 to 1 and leaves
  // the services up; the second reaches 0 and takes them down.
  if (gUnitInitCount == 0 || --gUnitInitCount > 0) return;
  UnregisterFinalizeProc(&uBusObjFinalizeThread);
  Services() = nullptr;
}
