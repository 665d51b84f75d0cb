#include "iDatasetDataProtection.h"

bool TComponentHelper::DataProtectionAccessible(TComponent*, TDataSet* ADataSet, const UnicodeString& AFieldName,
                                                const UnicodeString& AObjectLinkField) {
  if (!ADataSet) return true;
  auto* protection = dynamic_cast<IZvDatasetDataProtection*>(ADataSet);
  return !protection || protection->Accessible(AFieldName, AObjectLinkField);
}

namespace {
// Reaches the protected design switch through a member pointer, which
// stays a call on the component itself.
struct TComponentDesignAccess : TComponent {
  using TComponent::SetDesigning;
};
}  // namespace

void TComponentHelper::HackSetDesigning(TComponent* AComponent, bool AValue, bool ASetChildren) {
  (AComponent->*(&TComponentDesignAccess::SetDesigning))(AValue, ASetChildren);
}
