/*
 * Turns a roll's filter data and its specific filters into the text in fSQL. PrepareSQLFragment is
 * the entry: the convertor gives the first condition, then RunSpecificFilters lets the filters
 * write into fDSQL, and their conditions are joined behind it. fDSQL is shared by the filters and
 * outlives the build, because Provide later hands its remaining parts to a preparation. Filters
 * and the callback must therefore be set before PrepareSQLFragment; a change made afterwards shows
 * at the next build.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilter.h"

#include <memory>
#include <vector>

#include "iBusinessObjects.h"
#include "iDynamicSQLInternals.h"
#include "iObjectSpaces.h"
#include "iSelectionData.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterConvertor.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamKeys.h"
#include "uDynamicSQLDescriptors.h"
#include "uDynamicSQLResolver.h"
#include "uParams.h"
#include "uSimpleIOC.h"

// Built on the first call and shared by all instances. The static reference owns the registry, so
// callers must not release the returned pointer.
IZvSimpleIOC* TZvDynamicSQLConditionLinkRuntimeRollFilter::Registry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(kConvertor,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>()); });
    r->RegisterType(kParamKeys,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>()); });
    return r;
  }();
  return registry.get();
}

TZvDynamicSQLConditionLinkRuntimeRollFilter::TZvDynamicSQLConditionLinkRuntimeRollFilter()
    : TZvRuntimeFilterConditionLink(ZvRollFilterLinkID, SZvRollFilterCaption),
      fSpecificFilters(IRef<IZvSpecificFiltersList>(MakeObj<TZvSpecificFiltersList>())) {}

// Disposing has to start here: in a base destructor a virtual call would no longer reach this
// class's DoDispose.
TZvDynamicSQLConditionLinkRuntimeRollFilter::~TZvDynamicSQLConditionLinkRuntimeRollFilter() { Dispose(); }

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilter::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilter)
  return TZvRuntimeFilterConditionLink::QueryInterface(iid, obj);
}

void TZvDynamicSQLConditionLinkRuntimeRollFilter::DoDispose() {
  // The list is emptied before the reference is dropped, so another holder of the list does not
  // keep the filters alive through it.
  if (fSpecificFilters) fSpecificFilters->Clear();
  fSpecificFilters = nullptr;
  TZvRuntimeFilterConditionLink::DoDispose();
}

// Adds the items to those already present and does not keep the caller's list. After disposal, or
// for a null list, it does nothing.
void TZvDynamicSQLConditionLinkRuntimeRollFilter::InsertSpecifictFilter(const IRef<IZvSpecificFiltersList>& AParams) {
  if (!fSpecificFilters || !AParams) return;
  for (int i = 0; i < AParams->GetCount(); ++i) fSpecificFilters->Add(AParams->GetItem(i));
}

void TZvDynamicSQLConditionLinkRuntimeRollFilter::ClearSpecificFilters() {
  if (fSpecificFilters) fSpecificFilters->Clear();
  fAlterSpecificFiltersCallBackEvent = nullptr;
}

// fDSQL holds no where conditions by now, since PrepareSQLFragment moved them into fSQL; handing
// them over as well would apply them twice.
void TZvDynamicSQLConditionLinkRuntimeRollFilter::Provide(TZvRollDynamicSQL* ADSQL) {
  TZvRuntimeFilterConditionLink::Provide(ADSQL);
  if (ADSQL) ADSQL->Assign(fDSQL);
}

// Finds the business keys through a dummy object of the class behind MAIN's first alias. Each
// early exit returns the key object unfilled instead of null, so parameters that insist on having
// keys still get an object.
IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> TZvDynamicSQLConditionLinkRuntimeRollFilter::ParamKeys() {
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> keys =
      Registry()->NewAs<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>(kParamKeys);
  // A statement without MAIN, or a MAIN without alias or class, has no keys.
  IRef<IZvDynamicSQL> statement = GetDynamicSQL();
  TZvDynamicSQLDescriptor* descriptor = statement ? statement->GetDescriptor() : nullptr;
  TZvDynamicSQLDatasetDesc* main = descriptor ? descriptor->DataSetByName(u"MAIN") : nullptr;
  if (!main || main->AliasCount() == 0) return keys;
  const UnicodeString packed = main->Aliases(0)->CLSID;
  if (ZRLGuid::IsNull(packed) || !fObjectSpace) return keys;
  IRef<IZvBusinessObject> dummy = fObjectSpace->GetDummyObject(ZRLGuid::Unpack(packed));
  // The class name is for the key object alone; an object that is not a TObject gives an empty
  // name and its keys are still read.
  const TObject* object = dynamic_cast<const TObject*>(dummy.get());
  const UnicodeString className = object ? object->ClassName() : UnicodeString();
  // A class the object space has no object of has no keys either.
  IRef<IZvBusinessKeys> businessKeys = Supports<IZvBusinessKeys>(dummy);
  if (!businessKeys) return keys;
  TStringList none;
  IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal>(keys)->Fill(
      businessKeys->GetKeyDescriptions(&none), className);
  return keys;
}

void TZvDynamicSQLConditionLinkRuntimeRollFilter::PrepareSQLFragment(TZvParameters* AFilterData) {
  // Every value pasted from here on (builders, specific filters) is wrapped.
  TZvDynSqlPastedValueGuard guard;
  // Entries from an earlier build would otherwise stay in the statement beside the new ones.
  if (IRef<IZvTweakJoin> tweak = Supports<IZvTweakJoin>(GetDynamicSQL())) tweak->Clear(gbhtSpecfilters);
  fDSQL.ClearAll();
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor> convertor =
      Registry()->NewAs<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>(kConvertor);
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> keys = ParamKeys();
  IntfCast<IZvSelectionDataInjection>(convertor)->SetSelectionData(ZvDynSqlSelectionData(IRef<IInterface>(fObjectSpace)));
  IntfCast<IZvAppContext2>(convertor)->ConnectToAppContext(fAppContext);
  std::vector<UnicodeString> pieces;
  // Blank conditions are dropped here, so the joined text gets no empty operand.
  auto append = [&pieces](const UnicodeString& ACondition) {
    if (!ZRLString::IsBlank(ACondition)) pieces.push_back(ACondition);
  };
  append(convertor->GetSQLFragment(AFilterData, keys));

  RunSpecificFilters(AFilterData);
  for (int i = 0; i < fDSQL.Where().GetCount(); ++i) append(fDSQL.Where().GetCondition(i));
  // The where conditions now live in pieces. The joins are not cleared: their conditions go into
  // the fragment too, but Provide still has to hand over the joins themselves.
  fDSQL.Where().Clear();
  for (int i = 0; i < fDSQL.Joins().GetCount(); ++i) append(fDSQL.Joins().GetCondition(i));
  fSQL = ZvDynSqlAndPieces(pieces);
  SetUsedKind(ZRLString::IsBlank(fSQL) ? ckUnknown : ckSingle);
}

// Filters bound to parameters run first, in parameter order, once for each parameter they accept;
// the always-process ones follow once, with a null parameter, even without filter data. With two
// parameters, a filter accepting both and one always-process filter, there are three runs.
void TZvDynamicSQLConditionLinkRuntimeRollFilter::RunSpecificFilters(TZvParameters* AFilterData) {
  auto options = std::make_unique<TZvParameters>();
  // The callback gets a clone, so adding or removing parameters there leaves the list the filters
  // see unchanged. What it puts into options reaches every filter run.
  std::unique_ptr<TZvParameters> copy(AFilterData ? AFilterData->CloneList() : nullptr);
  if (fAlterSpecificFiltersCallBackEvent) fAlterSpecificFiltersCallBackEvent(copy.get(), options.get());
  // A filter may change the list while it runs: walk a snapshot.
  std::vector<IRef<IZvRollSpecificFilter>> filters;
  for (int i = 0; fSpecificFilters && i < fSpecificFilters->GetCount(); ++i) filters.push_back(fSpecificFilters->GetItem(i));
  if (AFilterData)
    for (TZvParameter* p : *AFilterData)
      for (const IRef<IZvRollSpecificFilter>& f : filters)
        if (!f->IsAlwaysProcess() && f->CanProcess(p)) RunFilter(f, p, AFilterData, options.get());
  for (const IRef<IZvRollSpecificFilter>& f : filters)
    if (f->IsAlwaysProcess()) RunFilter(f, nullptr, AFilterData, options.get());
}

void TZvDynamicSQLConditionLinkRuntimeRollFilter::RunFilter(const IRef<IZvRollSpecificFilter>& AFilter,
                                                            TZvParameter* AParam, TZvParameters* AFilterData,
                                                            TZvParameters* AOptions) {
  // Both services are optional for a filter, and are set before GetSQL so that it can use them
  // while writing into fDSQL.
  if (auto s = Supports<IZvSelectionDataInjection>(AFilter)) s->SetSelectionData(ZvDynSqlSelectionData(IRef<IInterface>(fObjectSpace)));
  if (auto c = Supports<IZvAppContext2>(AFilter)) c->ConnectToAppContext(fAppContext);
  AFilter->GetSQL(AParam, &fDSQL, AFilterData, AOptions);
}
