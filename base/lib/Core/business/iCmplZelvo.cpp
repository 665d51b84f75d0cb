/*
 * Finds the context or object space that a component works in, and loads and saves two sorting
 * defaults through the company cache. Both searches ask the caller's event first, then walk the
 * given components in order, climbing from each through a replaceable parent resolver. The
 * resolver is shared by the whole process and guarded by a mutex.
 */
#include "iCmplZelvo.h"

#include <memory>

#include <mutex>

#include "DB.h"
#include "iCompanyCacheFunc.h"
#include "uParams.h"

namespace {
IRef<IZvCompanyCache> CompanyCache(const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IInterface> os(AObjectSpace);
  IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(os);
  if (!cc) cc = Supports<IZvCompanyCache>(os);
  if (!cc) throw EIntfCastError(u"Interface not supported");
  return cc;
}

std::mutex gCmplZelvoParentLock;
TZvComponentParentResolver& CmplZelvoParentSlot() {
  static TZvComponentParentResolver resolver;
  return resolver;
}

// Tries the component itself, its owner, then the dataset of a data source, and only then repeats
// all of this on the resolver's parent. Owner and dataset may be null, since GetNodeContext
// answers null for null. The climb ends at the first context, at a null parent or when no resolver
// is set.
IRef<IZvContext> CmplZelvoComponentContext(TComponent* AComponent) {
  if (!AComponent) return nullptr;
  if (IRef<IZvContext> c = CFxCmplZelvo::GetNodeContext(AComponent)) return c;
  if (IRef<IZvContext> c = CFxCmplZelvo::GetNodeContext(AComponent->Owner())) return c;
  if (auto* source = dynamic_cast<TDataSource*>(AComponent))
    if (IRef<IZvContext> c = CFxCmplZelvo::GetNodeContext(source->DataSet())) return c;
  TZvComponentParentResolver parent;
  {
    // Only the copy is made under the lock. The resolver then runs unlocked, so it may itself call
    // SetParentResolver without blocking on this non-recursive mutex.
    std::lock_guard<std::mutex> lock(gCmplZelvoParentLock);
    parent = CmplZelvoParentSlot();
  }
  return parent ? CmplZelvoComponentContext(parent(AComponent)) : nullptr;
}

// Loading and saving must build the same key, which carries the user ID, or saved settings would
// not be found again.
UnicodeString SubKey(const IRef<IZvObjectSpace>& AObjectSpace) {
  return Format(SZvSortingSubKeyFmt, {ZvGetActualUserID(IRef<IInterface>(AObjectSpace))});
}
}  // namespace

void CFxCmplZelvo::LoadDefaultValueOfSorting(const IRef<IZvObjectSpace>& AObjectSpace, bool& AShowFirstDisplayName,
                                             bool& ASorted) {
  // Without an object space both flags keep the caller's values, so set them before the call.
  if (!AObjectSpace) return;
  IRef<IZvCompanyCache> cc = CompanyCache(AObjectSpace);
  auto params = std::make_unique<TZvParameters>();
  cc->LoadPropertiesForCompany(SubKey(AObjectSpace), params.get());
  AShowFirstDisplayName = params->ParamAsBoolean(SZvShowFirstDisplayNameParam, true);
  ASorted = params->ParamAsBoolean(SZvSortObjectFieldParam, false);
}

void CFxCmplZelvo::SaveDefaultValueOfSorting(const IRef<IZvObjectSpace>& AObjectSpace, bool AShowFirstDisplayName,
                                             bool ASorted) {
  if (!AObjectSpace) return;
  IRef<IZvCompanyCache> cc = CompanyCache(AObjectSpace);
  auto params = std::make_unique<TZvParameters>();
  params->NewFromDataType(dtBoolean, SZvShowFirstDisplayNameParam)->SetAsBoolean(AShowFirstDisplayName);
  params->NewFromDataType(dtBoolean, SZvSortObjectFieldParam)->SetAsBoolean(ASorted);
  cc->SavePropertiesForCompany(SubKey(AObjectSpace), params.get());
}

IRef<IZvContext> CFxCmplZelvo::GetNodeContext(TComponent* AComponent) {
  if (!AComponent) return nullptr;
  auto* contextual = dynamic_cast<IZvContextualObject*>(AComponent);
  return contextual ? contextual->GetContext() : nullptr;
}

void CFxCmplZelvo::SetParentResolver(TZvComponentParentResolver AResolver) {
  std::lock_guard<std::mutex> lock(gCmplZelvoParentLock);
  CmplZelvoParentSlot() = std::move(AResolver);
}

IRef<IZvContext> CFxCmplZelvo::FindContext(const TZvOnGetContextEvent& AEvent,
                                           std::initializer_list<TComponent*> AComponents) {
  if (AEvent)
    if (IRef<IZvContext> c = AEvent(nullptr)) return c;
  for (TComponent* component : AComponents)
    if (IRef<IZvContext> c = CmplZelvoComponentContext(component)) return c;
  return nullptr;
}

IRef<IZvObjectSpace> CFxCmplZelvo::FindObjectSpace(const TZvOnGetObjectSpaceEvent& AEvent,
                                                   std::initializer_list<TComponent*> AComponents) {
  if (AEvent)
    if (IRef<IZvObjectSpace> os = AEvent(nullptr)) return os;
  // The first component with a context decides: if its object space lacks the interface, the
  // result is nil and later components are not asked.
  for (TComponent* component : AComponents)
    if (IRef<IZvContext> c = CmplZelvoComponentContext(component)) return Supports<IZvObjectSpace>(c->GetObjectSpace());
  return nullptr;
}
