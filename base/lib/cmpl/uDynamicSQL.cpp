#include "uDynamicSQL.h"

#include <algorithm>
#include <atomic>

#include "Backend.Types.h"
#include "DB.h"
#include "Lists.h"
#include "StringList.h"
#include "iAppContext.h"
#include "iBusinessKeys.h"
#include "iBusinessObjects.h"
#include "iBusinessStructure.h"
#include "iClassRegistry.h"
#include "uDynamicSQLPrepare.h"
#include "iLocalization.h"
#include "iPersistActions.h"
#include "iProfilerACe.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uDataset.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLEventDispatcher.h"
#include "uDynamicSQLResolver.h"
#include "uError.h"
#include "uEvalObj.h"
#include "uLogs.h"
#include "uParams.h"
#include "uRepChnl.h"
#include "uRowBuffer.h"
#include "uSelectionManager.h"
#include "uSimpleIOC.h"

namespace {

constexpr const char16_t* kScope = u"DynamicSQL";
constexpr const char16_t* kQRBegin = u"##QREXPRBEGIN#";
constexpr const char16_t* kQREnd = u"##QREXPREND#";

// The framework's evaluator: the default until the report engine puts in
// its own evaluator bound to the channel.
class TZvDefaultQREvaluator : public TZvDynSqlQREvaluator {
 public:
  TQREvResult Evaluate(const UnicodeString& AExpression) override { return fEvaluator.EvalExcept(AExpression); }

 private:
  TZvQREvaluator fEvaluator;
};

IRef<IZvRepChnlACe> ChannelExtension(const IRef<IZvObjectSpace>& AOS) {
  IRef<IZvRepChnlACe> ace = ZvQueryExtension<IZvRepChnlACe>(AOS->GetAppContext());
  if (!ace) throw EIntfCastError(SIntfNotSupported);
  return ace;
}

TZvDynSqlReportServices DefaultReportServices() {
  TZvDynSqlReportServices r;
  r.CreateChannel = [](const IRef<IZvObjectSpace>& AOS) { return ChannelExtension(AOS)->CreateChannel(AOS); };
  r.DropChannel = [](const IRef<IZvObjectSpace>& AOS, const UnicodeString& AID) {
    ChannelExtension(AOS)->DropChannel(AID);
  };
  r.NewEvaluator = [](const UnicodeString&) { return std::make_unique<TZvDefaultQREvaluator>(); };
  return r;
}

TZvDynSqlReportServices& ReportServices() {
  static TZvDynSqlReportServices services = DefaultReportServices();
  return services;
}

// Blanks and tabs at both ends removed.
UnicodeString TrimBlanksAndTabs(const UnicodeString& AText) {
  const size_t b = AText.find_first_not_of(u" \t");
  if (b == UnicodeString::npos) return UnicodeString();
  return AText.substr(b, AText.find_last_not_of(u" \t") - b + 1);
}

bool ForThisLegislation(CFxLocalization::TKindSet ASet) {
  const int kind = CFxLocalization::Kind();
  return kind < 8 && (ASet & (1u << kind));
}

}  // namespace

TZvDynSqlReportServices ZvSetDynSqlReportServices(const TZvDynSqlReportServices& AServices) {
  TZvDynSqlReportServices previous = ReportServices();
  const TZvDynSqlReportServices defaults = DefaultReportServices();
  TZvDynSqlReportServices& s = ReportServices();
  s.CreateChannel = AServices.CreateChannel ? AServices.CreateChannel : defaults.CreateChannel;
  s.DropChannel = AServices.DropChannel ? AServices.DropChannel : defaults.DropChannel;
  s.NewEvaluator = AServices.NewEvaluator ? AServices.NewEvaluator : defaults.NewEvaluator;
  return previous;
}

// ---------------------------------------------------------------------------
// Registry, construction and the build

IZvSimpleIOC* TZvDynamicSQL::Registry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(ZvDynSqlKeyResolver, [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLResolver>()); });
    r->RegisterType(ZvDynSqlKeyTweakJoin, [] { return IRef<IInterface>(MakeObj<TZvTweakJoin>()); });
    r->RegisterType(ZvDynSqlKeyPrepare, [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLPrepare>()); });
    return r;
  }();
  return registry.get();
}

TZvDynamicSQL::TZvDynamicSQL(const TGUID& AID, const IRef<IZvObjectSpace>& AOS,
                             const TZvDataSetFactoryClass& ADataSetFactory, bool ADoNotTruncateFields) {
  if (AOS) ConnectToAppContext(AOS->GetAppContext());
  FObjectSpace = AOS;
  TZvDynSqlProfilerScope scope(Profiler(), kScope, u"Create");
  ZRL_ASSERT(ADataSetFactory);
  fOnCreateSQLFragment = nullptr;
  fOnCreateSQLOrderBy = nullptr;
  fState = 0;
  FID = AID;
  fDoNotTruncateFields = ADoNotTruncateFields;
  fDataSetFactoryClass = ADataSetFactory;
  FDataSetFactory.reset(ADataSetFactory([this] { return IRef<IZvDynamicSQL>(this); }));
  ZRL_ASSERT(FDataSetFactory);
  FSQLParameters = std::make_unique<TZvParameters>();
  FDataSets = std::make_unique<TObjectList>(true);
  FUsedDatasets = std::make_unique<TZvParameters>();
  FDataSources = std::make_unique<TObjectList>(true);
  FDSQLActions = std::make_unique<TInterfaceList>();
  FEventDispatcher = std::make_unique<TZvEventDispatcher>();
  ZRL_ASSERT(FObjectSpace);
  FDescriptor = std::make_unique<TZvDynamicSQLDescriptor>(GetAppContext());
  fConditionAfterPrepare = nullptr;
}

TZvDynamicSQL::~TZvDynamicSQL() { DoDispose(); }

#define OLVAR_DYNSQL_ANSWER(I)    \
  if (iid == I::IID) {            \
    *obj = static_cast<I*>(this); \
    _AddRef();                    \
    return S_OK;                  \
  }

HRESULT TZvDynamicSQL::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQL)
  OLVAR_DYNSQL_ANSWER(IZvBuildDynamicSQL)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLInternal)
  OLVAR_DYNSQL_ANSWER(IZvSaveConditionAfterPrepare)
  OLVAR_DYNSQL_ANSWER(IZvTweakPersistence)
  OLVAR_DYNSQL_ANSWER(IZvTweakJoin)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLAliasedJoins)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLConditionLinkRuntimeSpecRollFilter)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLExactFilter)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLSeekPaging)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLLikeFilter)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLLimitKeeper)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLLimit)
  OLVAR_DYNSQL_ANSWER(IZvDynamicSQLRollFilter)
  return TZvInterfacedObject2::QueryInterface(iid, obj);
}
#undef OLVAR_DYNSQL_ANSWER

IRef<IZvDynamicSQL> TZvDynamicSQL::New(const TGUID& AID, const IRef<IZvObjectSpace>& AOS,
                                       const TZvDataSetFactoryClass& ADataSetFactory, bool ADoNotTruncateFields) {
  IRef<TZvDynamicSQL> s = MakeObj<TZvDynamicSQL>(AID, AOS, ADataSetFactory, ADoNotTruncateFields);
  try {
    s->Build(false);
  } catch (...) {
    s->Dispose();
    throw;
  }
  return IRef<IZvDynamicSQL>(s);
}

IRef<IZvDynamicSQL> TZvDynamicSQL::NewForRollService(const TGUID& AID, const IRef<IZvObjectSpace>& AOS,
                                                     const TZvDataSetFactoryClass& ADataSetFactory,
                                                     bool ADoNotTruncateFields) {
  IRef<TZvDynamicSQL> s = MakeObj<TZvDynamicSQL>(AID, AOS, ADataSetFactory, ADoNotTruncateFields);
  try {
    s->Build(true);
  } catch (...) {
    s->Dispose();
    throw;
  }
  return IRef<IZvDynamicSQL>(s);
}

// The resolver's build steps in the order the links depend on one another:
// ordinary links first (the user-defined row conditions refer to them), the
// references fixed up before any order is made, the roll service without the
// user-defined, categorization and revision steps.
void TZvDynamicSQL::RunResolverBuildSteps(const IRef<IZvBuildDynamicSQLResolver>& r, bool ARollService) {
  IRef<IZvConditionLinkList> list = TZvConditionLinkList::New();
  r->CreateOrdinaryLinks(list);
  if (!ARollService) {
    r->CreateUserDefinedRowConditionLinks(list);
    r->CreateUserDefinedConditionLinks();
    r->CreateCategorizationLinks();
    r->CreateUserDynSQLConditionLink();
    r->CreateRevisionsConditionLinks();
  }
  r->CreateFastSearchConditionLinks();
  r->CreateDynamicSQLConditionLinkRuntimeRollFilter();
  r->CreateDynamicSQLConditionLinkRuntimeSeekPaging();
  r->CreateDynamicSQLConditionLinkRuntimeLikeFilter();
  r->CreateDynamicSQLConditionLinkRuntimeExactFilter();
  r->FixupLinkReferences();
  r->CreateOrdinaryOrders();
  if (!ARollService) {
    r->CreateUserDefinedOrders();
    r->CreateRevisionsOrders();
  }
  r->CreateDynamicSQLOrderLinkRuntimeSeekPaging();
  r->CreateDynamicSQLOrderLinkID();
  r->CreateDynamicSQLConditionLinkRuntimeScriptingFilter();
}

void TZvDynamicSQL::Build(bool ARollService) {
  CreateTweakJoin();
  CreateDatasets();
  CreateController();
  CreateResolver();
  RunResolverBuildSteps(IntfCast<IZvBuildDynamicSQLResolver>(FResolver), ARollService);
  SetUpController();
  AfterInit();
}

void TZvDynamicSQL::Rebuild() {
  // What the last build made goes first, so the new one starts from the
  // stored definition as a new statement would.
  CloseDatasets();
  if (FResolver)
    for (int32_t i = 0; i < FResolver->GetLinkCount(); ++i)
      ReleaseStep(u"DropSelection", [&] { FResolver->GetLinks(i)->DropSelection(); });
  ::Dispose<IZvDynamicSQLResolver>::Now(FResolver);
  FEventDispatcher->RemoveListener(IRef<IInterface>(FController));
  ::Dispose<IZvDynamicSQLController>::Now(FController);
  FDataSources->Clear();
  FDataSets->Clear();
  fDataSetDescIndex.clear();
  FDSQLActions->Clear();
  FUserFieldKeys.clear();
  fTweakJoin = nullptr;
  Build(false);
}

IRef<IZvProfiler> TZvDynamicSQL::Profiler() {
  if (!fProfiler)
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(GetAppContext()))
      fProfiler = ace->GetDynamicSQLProfiler();
  return fProfiler;
}

IRef<IZvClassRegistry> TZvDynamicSQL::ClassRegistry() {
  return ZvDynSqlClassRegistry(GetAppContext());
}

void TZvDynamicSQL::CreateTweakJoin() { fTweakJoin = IntfCast<IZvTweakJoin>(Registry()->New(ZvDynSqlKeyTweakJoin)); }

TZvCustomDataSet* TZvDynamicSQL::NewDataSet() { return FDataSetFactory->CreateDataset(); }

void TZvDynamicSQL::CreateDatasets() {
  if (!FDescriptor->Open(FID, toReadOnly))
    throw ZvError(ZvErrDynSqlNotInRepository, Format(SZvDynSqlNotInRepository, {ZRLGuid::Pack(FID)}), esSerious);
  fClassServices = IntfCast<IZvObjectSpaceInternalServices>(FObjectSpace)->GetClassServices(ZvFreeSQLClassID);
  if (!fClassServices) throw EIntfCastError(SIntfNotSupported);
  for (int32_t i = 0; i < FDescriptor->DataSetCount(); ++i) {
    TZvDynamicSQLDatasetDesc* d = FDescriptor->DataSets(i);
    if (!ForThisLegislation(d->Legislatives())) continue;
    FDSQLActions->Add(IRef<IInterface>(fClassServices->GetFastClassAction(1, true)));
    TZvCustomDataSet* ds = NewDataSet();
    ZRL_ASSERT(ds);
    FDataSets->Add(ds);
    fDataSetDescIndex.push_back(i);
    ds->SetName(d->Name);
    ds->SetDataPointer(d);
    ds->SetMasterFields(d->MasterFields());
    for (int a = 0; a < d->AliasCount(); ++a) {
      ExpandAliasFields(d->Aliases(a), d);
      ExpandAliasUserFields(d->Aliases(a), d, i);
    }
  }
  for (int k = 0; k < FDataSets->Count(); ++k) {
    TZvDynamicSQLDatasetDesc* d = FDescriptor->DataSets(fDataSetDescIndex[static_cast<size_t>(k)]);
    const UnicodeString master = TrimBlanksAndTabs(d->Master);
    if (master.empty()) continue;
    auto* source = new TDataSource(nullptr);
    FDataSources->Add(source);
    source->SetDataSet(DataSetByName(master));
    static_cast<TZvCustomDataSet*>(FDataSets->Get(k))->SetMasterSource(source);
  }
}

void TZvDynamicSQL::CreateController() {
  TGUID cls = FDescriptor->ControllerCLSID;
  if (ZRLGuid::IsNull(cls)) cls = ZvDefaultDynSqlControllerCLSID;
  IRef<IZvClassRegistry> registry = ClassRegistry();
  IRef<IInterface> made = registry ? registry->CreateObject(cls) : nullptr;
  if (!made) throw EIntfCastError(SIntfNotSupported);
  FController = IntfCast<IZvDynamicSQLController>(made);
}

void TZvDynamicSQL::CreateResolver() {
  FResolver = IntfCast<IZvDynamicSQLResolver>(Registry()->New(ZvDynSqlKeyResolver));
  IntfCast<IZvDynamicSQLInjection>(FResolver)->SetDynamicSQL(IRef<IZvDynamicSQL>(this));
  IntfCast<IZvSelectionManagerInjection>(FResolver)->SetSelectionManager(GetSelectionManager());
  IntfCast<IZvObjectSpaceInjection>(FResolver)->SetObjectSpace(FObjectSpace);
  IntfCast<IZvDynamicSQLControllerInjection>(FResolver)->SetDynamicSQLController(FController);
  IntfCast<IZvAppContext2>(FResolver)->ConnectToAppContext(GetAppContext());
  IntfCast<IZvProfilerProperty>(FResolver)->SetProfiler(Profiler());
}

void TZvDynamicSQL::SetUpController() {
  IntfCast<IZvSQLParametersInjection>(FController)->SetSQLParameters(FSQLParameters.get());
  IntfCast<IZvDynamicSQLResolverInjection>(FController)->SetDynamicSQLResolver(FResolver);
  IntfCast<IZvObjectSpaceInjection>(FController)->SetObjectSpace(FObjectSpace);
  IntfCast<IZvDynamicSQLDescriptorInjection>(FController)->SetDynamicSQLDescriptor(FDescriptor.get());
  IntfCast<IZvDynamicSQLInjection>(FController)->SetDynamicSQL(IRef<IZvDynamicSQL>(this));
  IntfCast<IZvAppContext2>(FController)->ConnectToAppContext(GetAppContext());
}

void TZvDynamicSQL::AfterInit() {
  FEventDispatcher->AddListener(IRef<IInterface>(FController));
  FController->DoSetDefaultLinkParams();
  fSingleKeys = FDescriptor->SingleKeys;
}

// ---------------------------------------------------------------------------
// Data sets and descriptions

int32_t TZvDynamicSQL::CreatedIndex(int32_t ADescIndex) const {
  auto it = std::find(fDataSetDescIndex.begin(), fDataSetDescIndex.end(), ADescIndex);
  return it == fDataSetDescIndex.end() ? -1 : static_cast<int32_t>(it - fDataSetDescIndex.begin());
}

int32_t TZvDynamicSQL::GetConditionCount() { return FDescriptor->ConditionCount(); }
int32_t TZvDynamicSQL::GetKeyCount() { return FDescriptor->KeyCount(); }
int32_t TZvDynamicSQL::GetDataSetCount() { return FDescriptor->DataSetCount(); }
TZvDynamicSQLConditionDesc* TZvDynamicSQL::GetConditionDesc(int32_t Index) { return FDescriptor->Conditions(Index); }
TZvDynamicSQLKeyDesc* TZvDynamicSQL::GetKeyDesc(int32_t Index) { return FDescriptor->Keys(Index); }
TZvDynamicSQLDatasetDesc* TZvDynamicSQL::GetDataSetDesc(int32_t Index) { return FDescriptor->DataSets(Index); }

TZvDynamicSQLKeyDesc* TZvDynamicSQL::GetUserFieldKeyDesc(int32_t Index) {
  if (Index < 0 || Index >= GetUserFieldKeyCount()) return nullptr;
  return FUserFieldKeys[static_cast<size_t>(Index)].get();
}

TDataSource* TZvDynamicSQL::GetDataSource(int32_t Index) {
  ZRL_ASSERT(FDataSources && Index >= 0 && Index < FDataSources->Count());
  return static_cast<TDataSource*>(FDataSources->Get(Index));
}

TZvCustomDataSet* TZvDynamicSQL::GetDataSet(int32_t Index) {
  const int32_t k = CreatedIndex(Index);
  return k < 0 ? nullptr : static_cast<TZvCustomDataSet*>(FDataSets->Get(k));
}

IRef<IZvPersistAction> TZvDynamicSQL::GetSQLAction(int32_t AIndex) {
  const int32_t k = CreatedIndex(AIndex);
  return k < 0 ? nullptr : Supports<IZvPersistAction>(FDSQLActions->Get(k));
}

void TZvDynamicSQL::ExchangeSQLAction(int32_t AIndex, const IRef<IZvPersistAction>& AAction) {
  const int32_t k = CreatedIndex(AIndex);
  ZRL_ASSERT(k >= 0);
  FDSQLActions->Put(k, IRef<IInterface>(AAction));
}

TZvCustomDataSet* TZvDynamicSQL::DataSetByName(const UnicodeString& AName) {
  const int32_t i = GetDataSetIndex(AName);
  return i < 0 ? nullptr : GetDataSet(i);
}

int32_t TZvDynamicSQL::GetDataSetIndex(const UnicodeString& AName) {
  if (!FDataSets) return -1;
  for (int k = 0; k < FDataSets->Count(); ++k)
    if (AnsiSameText(static_cast<TZvCustomDataSet*>(FDataSets->Get(k))->Name(), AName))
      return fDataSetDescIndex[static_cast<size_t>(k)];
  return -1;
}

int32_t TZvDynamicSQL::IndexOfDataSet(TDataSet* ADataset) {
  if (!FDataSets) return -1;
  for (int k = 0; k < FDataSets->Count(); ++k)
    if (static_cast<TDataSet*>(static_cast<TZvCustomDataSet*>(FDataSets->Get(k))) == ADataset)
      return fDataSetDescIndex[static_cast<size_t>(k)];
  return -1;
}

UnicodeString TZvDynamicSQL::GetDataSetLabel(const UnicodeString& AName) {
  TZvCustomDataSet* ds = DataSetByName(AName);
  return ds ? static_cast<TZvDynamicSQLDatasetDesc*>(ds->DataPointer())->DisplayLabel : UnicodeString();
}

UnicodeString TZvDynamicSQL::GetDataSetFieldLabel(const UnicodeString& ADataSet, const UnicodeString& AField) {
  TZvCustomDataSet* ds = DataSetByName(ADataSet);
  if (!ds) return UnicodeString();
  TZvDynamicSQLDatasetDesc* d = static_cast<TZvDynamicSQLDatasetDesc*>(ds->DataPointer());
  for (int i = 0; i < d->FieldCount(); ++i)
    if (AnsiSameText(d->Fields(i)->FieldName, AField)) return d->Fields(i)->DisplayLabel;
  return UnicodeString();
}

TZvDynamicSQLDatasetDesc* TZvDynamicSQL::MainDesc() {
  TZvCustomDataSet* main = DataSetByName(u"MAIN");
  return main ? static_cast<TZvDynamicSQLDatasetDesc*>(main->DataPointer()) : nullptr;
}

IRef<IZvSelectionManager> TZvDynamicSQL::GetSelectionManager() {
  if (!FSelectionManager) FSelectionManager = IRef<IZvSelectionManager>(MakeObj<TZvSelectionManager>(FObjectSpace));
  return FSelectionManager;
}

UnicodeString TZvDynamicSQL::GetIdentHash() {
  return FResolver->GetIdentHash() + IntfCast<IZvTweakIdentHash>(fTweakJoin)->GetIdentHash();
}

// ---------------------------------------------------------------------------
// Sorting by object key and the ORDER BY display

void TZvDynamicSQL::SetSortedbyObjectKey(bool AValue) {
  if (AValue == fSortedByObjectKey) return;
  fSortedByObjectKey = AValue;
  if (AValue && FResolver)
    for (int32_t i = 0; i < FResolver->GetOrderCount(); ++i) FResolver->GetOrders(i)->Clear();
}

void TZvDynamicSQL::SetSortObjectKeyName(const UnicodeString& AValue) {
  if (AValue != fSortObjectKeyName) fSortObjectKeyName = AValue;
}

void TZvDynamicSQL::SetSortObjectCLSID(const TGUID& AValue) {
  if (!ZRLGuid::Compare(AValue, fSortObjectCLSID)) fSortObjectCLSID = AValue;
}

std::vector<TZvBusinessKeyDescRecord> TZvDynamicSQL::ObjectSortKeys() {
  std::vector<TZvBusinessKeyDescRecord> r;
  TZvDynamicSQLDatasetDesc* main = MainDesc();
  if (!main || !ForThisLegislation(main->Legislatives())) return r;
  IRef<IZvBusinessKeys> keys = IntfCast<IZvBusinessKeys>(FObjectSpace->GetDummyObject(fSortObjectCLSID));
  if (!keys) return r;
  IRef<IZvKeysStructure> structure = keys->GetKeyDescriptions(nullptr);
  for (int32_t i = 0; structure && i < structure->GetKeyCount(); ++i) {
    PZvBusinessKeyDescRecord k = structure->GetKeyDesc(i);
    if (ZvHasKeyFlag(k->Flags, kfForSearch) && main->FieldByName(k->fName)) r.push_back(*k);
  }
  return r;
}

bool TZvDynamicSQL::SupportsObjectKeySorting() {
  if (ZRLGuid::IsNull(fSortObjectCLSID)) return false;
  return !ObjectSortKeys().empty();
}

void TZvDynamicSQL::FillListsWithObjectKeys(TStringList* ANamesList, TStringList* ADescList) {
  if (ZRLGuid::IsNull(fSortObjectCLSID)) return;
  ANamesList->Clear();
  ADescList->Clear();
  for (const TZvBusinessKeyDescRecord& k : ObjectSortKeys()) {
    ANamesList->Add(AnsiUpperCase(k.fName));
    ADescList->Add(k.fDisplayName);
  }
}

UnicodeString TZvDynamicSQL::GetOrderByDisplayText() {
  const int32_t count = GetOrderCount();
  if (fSingleKeys) {
    if (count == 0) throw ZvError(ZvErrDynSqlSingleKeysNone, SZvDynSqlSingleKeysNone, esFatal);
    for (int32_t i = 0; i < count; ++i)
      if (FResolver->GetOrders(i)->GetUsedKind() != okNone) return FResolver->GetOrders(i)->GetCaption();
    return FResolver->GetOrders(0)->GetCaption();
  }
  if (count == 0) return SZvDynSqlNoOrders;
  // Ranks outside 0..count-1 cannot take a slot; they follow the ranked
  // ones in link order.
  std::vector<UnicodeString> slots(static_cast<size_t>(count));
  std::vector<UnicodeString> unranked;
  for (int32_t i = 0; i < count; ++i) {
    IRef<IZvOrderLink> o = FResolver->GetOrders(i);
    if (o->GetOrder() < 0 || o->GetUsedKind() == okNone) continue;
    const UnicodeString text = (o->GetUsedKind() == okAscending ? u"+" : u"-") + o->GetCaption();
    if (o->GetOrder() < count)
      slots[static_cast<size_t>(o->GetOrder())] = text;
    else
      unranked.push_back(text);
  }
  slots.insert(slots.end(), unranked.begin(), unranked.end());
  UnicodeString r;
  for (const UnicodeString& s : slots) {
    if (s.empty()) continue;
    if (!r.empty()) r += u", ";
    r += s;
  }
  return r.empty() ? UnicodeString(SZvDynSqlNoOrders) : r;
}

// ---------------------------------------------------------------------------
// Report expressions in SQL

UnicodeString TZvDynamicSQL::EvaluateQRExpresionsInSQL(const UnicodeString& ASQL) {
  TZvDynSqlProfilerScope scope(Profiler(), kScope, u"EvaluateQRExpresionsInSQL");
  ZRL_ASSERT(FObjectSpace);
  UnicodeString r = ASQL;
  size_t begin = r.find(kQRBegin);
  if (begin == UnicodeString::npos) return r;
  const TZvDynSqlReportServices services = ReportServices();
  const UnicodeString channel = services.CreateChannel(FObjectSpace);
  struct TDrop {
    const TZvDynSqlReportServices& Services;
    const IRef<IZvObjectSpace>& OS;
    const UnicodeString& Channel;
    ~TDrop() {
      try {
        Services.DropChannel(OS, Channel);
      } catch (const std::exception& e) {
        ZvErrorLog().LogException(e);
      }
    }
  } drop{services, FObjectSpace, channel};
  std::unique_ptr<TZvDynSqlQREvaluator> evaluator = services.NewEvaluator(channel);
  const size_t beginLength = UnicodeString(kQRBegin).size(), endLength = UnicodeString(kQREnd).size();
  while (begin != UnicodeString::npos) {
    // The end mark that closes this block; one standing before it is text.
    const size_t end = r.find(kQREnd, begin + beginLength);
    if (end == UnicodeString::npos) throw ZvError(ZvErrDynSqlQRExpression, SZvDynSqlQRNoEnd, esSerious);
    const UnicodeString expression = r.substr(begin + beginLength, end - begin - beginLength);
    const TQREvResult value = evaluator->Evaluate(expression);
    if (value.Kind != resString)
      throw ZvError(ZvErrDynSqlQRExpression, Format(SZvDynSqlQRFailed, {expression, value.strResult}), esSerious);
    r = r.substr(0, begin) + value.strResult + r.substr(end + endLength);
    begin = r.find(kQRBegin);
  }
  return r;
}

std::optional<UnicodeString> ZvDynSqlQRBlocksAsValues(const UnicodeString& ASQL) {
  const UnicodeString beginMark(kQRBegin), endMark(kQREnd);
  UnicodeString r;
  size_t from = 0;
  for (size_t begin = ASQL.find(beginMark); begin != UnicodeString::npos; begin = ASQL.find(beginMark, from)) {
    const size_t end = ASQL.find(endMark, begin + beginMark.size());
    if (end == UnicodeString::npos) return std::nullopt;
    // A block's body is no SQL (it is read by the report evaluator), and
    // its value may stand beside a name or a number: spaces keep it apart.
    r += ASQL.substr(from, begin - from) + u" 0 ";
    from = end + endMark.size();
  }
  return r + ASQL.substr(from);
}

// ---------------------------------------------------------------------------
// Preparation and closing

void TZvDynamicSQL::Prepare(TZvParameters* ADataSets, TStrings* AErrors) {
  TZvDynSqlProfilerScope scope(Profiler(), kScope, u"Prepare");
  IRef<IZvDynamicSQLPrepare> prepare = IntfCast<IZvDynamicSQLPrepare>(Registry()->New(ZvDynSqlKeyPrepare));
  IntfCast<IZvProfilerInjection2>(prepare)->SetProfiler2(Profiler(), UnicodeString());
  IRef<IZvSaveConditionAfterPrepare> save = IntfCast<IZvSaveConditionAfterPrepare>(prepare);
  save->SetEnabled(fMakeConditionAfterPrepare);
  prepare->Execute(IRef<IZvDynamicSQL>(this), ADataSets);
  if (fMakeConditionAfterPrepare) {
    TZvParameters* condition = save->GetCondition();
    fConditionAfterPrepare.reset(condition ? condition->CloneList() : nullptr);
    TZvParameter* conditions = fConditionAfterPrepare ? fConditionAfterPrepare->ParamByName(u"CONDITIONS") : nullptr;
    for (int32_t i = 0; conditions && i < GetLinkCount(); ++i) {
      IRef<IZvConditionLink> l = GetLinks(i);
      if (l->GetUsedKind() == ckUnknown) {
        conditions->DeleteByName(l->GetID());
      } else if (l->GetDataType() == ctSpecial && (l->GetSpecialSubtype() == 0 || l->GetSpecialSubtype() == 8) &&
                 l->GetIsNegation()) {
        if (TZvParameter* member = conditions->ParamByName(l->GetID())) l->SaveToParam(member);
      }
    }
  }
  if (AErrors && prepare->GetErrors()) AErrors->AddStrings(*prepare->GetErrors());
}

void TZvDynamicSQL::Prepare() {
  TZvParameters main;
  main.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID");
  Prepare(&main, nullptr);
}

void TZvDynamicSQL::CloseDatasets() {
  if (!FDescriptor || !FDataSets) return;
  for (int k = 0; k < FDataSets->Count(); ++k) {
    static_cast<TZvCustomDataSet*>(FDataSets->Get(k))->Close();
    if (IRef<IZvPersistAction> action = Supports<IZvPersistAction>(FDSQLActions->Get(k))) {
      action->Close();
      if (TZvInputRowBuffer* inputs = action->GetInputParams()) inputs->Clear();
    }
  }
}

// ---------------------------------------------------------------------------
// Release

void TZvDynamicSQL::ReleaseStep(const char16_t* AStep, const std::function<void()>& AProc) {
  try {
    AProc();
  } catch (const std::exception& e) {
    ZvErrorLog().LogException(e);
  } catch (...) {
    ZvErrorLog().LogException(Exception(UnicodeString(AStep)));
  }
}

void TZvDynamicSQL::DoDispose() {
  if (fDisposed) return;
  fDisposed = true;
  ReleaseStep(u"Close", [this] { Close(); });
  fLinkValuesArchive.reset();
  fEnteredValuesArchive.reset();
  if (FResolver)
    for (int32_t i = 0; i < FResolver->GetLinkCount(); ++i)
      ReleaseStep(u"DropSelection", [&] { FResolver->GetLinks(i)->DropSelection(); });
  ReleaseStep(u"Controller", [this] { ::Dispose<IZvDynamicSQLController>::Now(FController); });
  FEventDispatcher.reset();
  FDataSources.reset();
  FDataSets.reset();
  fDataSetDescIndex.clear();
  FDSQLActions.reset();
  FUsedDatasets.reset();
  FSQLParameters.reset();
  FObjectSpace = nullptr;
  fClassServices = nullptr;
  // The links and orders read the descriptions: the resolver goes first.
  ReleaseStep(u"Resolver", [this] { ::Dispose<IZvDynamicSQLResolver>::Now(FResolver); });
  fTweakJoin = nullptr;
  ReleaseStep(u"SelectionManager", [this] { FSelectionManager = nullptr; });
  fProfiler = nullptr;
  fConditionAfterPrepare.reset();
  FDescriptor.reset();
  FDataSetFactory.reset();
  while (!FUserFieldKeys.empty()) FUserFieldKeys.pop_back();
}

// ---------------------------------------------------------------------------
// Facets: the limit and aliased joins of MAIN, tweaks, runtime filters

void TZvDynamicSQL::Setup(int32_t AValue) {
  TZvDynamicSQLDatasetDesc* main = FDescriptor->DataSetByName(u"MAIN");
  if (!main) throw EDynamicSQL_MainDataSetNotInDynamicSQL(Format(SZvDynSqlNoMainDataSet, {FDescriptor->Name}));
  main->Limit = AValue;
}

int32_t TZvDynamicSQL::GetCount() {
  TZvDynamicSQLDatasetDesc* main = FDescriptor->DataSetByName(u"MAIN");
  return main ? main->Limit : 0;
}

bool TZvDynamicSQL::Exists(const UnicodeString& AAlias) {
  TZvDynamicSQLDatasetDesc* main = FDescriptor->DataSetByName(u"MAIN");
  for (int i = 0; main && i < main->AliasCount(); ++i)
    if (AnsiSameText(main->Aliases(i)->Alias, AAlias)) return true;
  return false;
}

void TZvDynamicSQL::Add(const UnicodeString& AAlias, const UnicodeString& AJoinSQL) {
  if (Exists(AAlias)) throw EDynamicSQLAliasedJoinAlreadyExists(Format(SZvDynSqlAliasExists, {AAlias}));
  TZvDynamicSQLDatasetDesc* main = FDescriptor->DataSetByName(u"MAIN");
  if (!main) throw EDynamicSQL_MainDataSetNotInDynamicSQL(Format(SZvDynSqlNoMainDataSet, {FDescriptor->Name}));
  TZvDynamicSQLAliasDesc* alias = main->NewAlias();
  alias->Alias = AAlias;
  alias->JoinSQL = AJoinSQL;
  alias->Clearable = true;
}

void TZvDynamicSQL::ClearAliasedJoins() {
  TZvDynamicSQLDatasetDesc* main = FDescriptor->DataSetByName(u"MAIN");
  for (int i = main ? main->AliasCount() - 1 : -1; i >= 0; --i)
    if (main->Aliases(i)->Clearable) main->DeleteAlias(main->Aliases(i));
}

void TZvDynamicSQL::Load(const UnicodeString& AData) { IntfCast<IZvTweakPersistence>(fTweakJoin)->Load(AData); }
UnicodeString TZvDynamicSQL::Save() { return IntfCast<IZvTweakPersistence>(fTweakJoin)->Save(); }

template <class I>
IRef<I> TZvDynamicSQL::ResolverFacet() {
  IRef<I> r = Supports<I>(FResolver);
  if (!r) throw EIntfCastError(SIntfNotSupported);
  return r;
}

void TZvDynamicSQL::SetUpExactFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) {
  ResolverFacet<IZvDynamicSQLExactFilter>()->SetUp(ASQLExpression, ADataType);
}
void TZvDynamicSQL::SetUpLikeFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) {
  ResolverFacet<IZvDynamicSQLLikeFilter>()->SetUp(ASQLExpression, ADataType);
}
void TZvDynamicSQL::SetUp(TZvParameters* AFilterData) { ResolverFacet<IZvDynamicSQLRollFilter>()->SetUp(AFilterData); }
void TZvDynamicSQL::SetUp(const IRef<IZvSpecificFiltersList>& AParams) {
  ResolverFacet<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>()->SetUp(AParams);
}
void TZvDynamicSQL::ClearSpecRollFilter() { ResolverFacet<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>()->Clear(); }
void TZvDynamicSQL::SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) {
  ResolverFacet<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>()->SetOnAlterSpecificFiltersCallBack(AValue);
}
void TZvDynamicSQL::SetUp(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) {
  ResolverFacet<IZvDynamicSQLSeekPaging>()->SetUp(AOrderValue, AOrderID, ADirection);
}
void TZvDynamicSQL::Deactivate() { ResolverFacet<IZvDynamicSQLSeekPaging>()->Deactivate(); }
void TZvDynamicSQL::SetUpCompliant(const UnicodeString& AField, const UnicodeString& AFieldValue,
                                   TZvDataType AFieldType, bool AIsUField, bool AIsUnicode) {
  ResolverFacet<IZvDynamicSQLSeekPaging>()->SetUpCompliant(AField, AFieldValue, AFieldType, AIsUField, AIsUnicode);
}
