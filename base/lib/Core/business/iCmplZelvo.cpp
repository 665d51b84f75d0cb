#include "iCmplZelvo.h"

#include <memory>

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

UnicodeString SubKey(const IRef<IZvObjectSpace>& AObjectSpace) {
  return Format(SZvSortingSubKeyFmt, {ZvGetActualUserID(IRef<IInterface>(AObjectSpace))});
}
}  // namespace

void CFxCmplZelvo::LoadDefaultValueOfSorting(const IRef<IZvObjectSpace>& AObjectSpace, bool& AShowFirstDisplayName,
                                             bool& ASorted) {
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
