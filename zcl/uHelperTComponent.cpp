#include "uHelperTComponent.h"

#include "SysUtils.h"
#include "iAppContext.h"
#include "iZRLObjects.h"
#include "uDataSetLinks.h"

bool TComponentHelper::DataProtectionAccessible(TComponent*, TDataSet* ADataSet, TField* AField) {
  if (!ADataSet) return true;
  auto* protection = dynamic_cast<IZvDatasetDataProtection*>(ADataSet);
  return !protection || protection->AccessibleByField(AField);
}

bool TComponentHelper::DataProtectionAccessible(TComponent* AComponent, TDataLink* ALink) {
  auto* link = dynamic_cast<TZvFieldDataLink*>(ALink);
  if (!link || !link->DataSource() || !link->DataSet() || !link->Field()) return true;
  return DataProtectionAccessible(AComponent, link->DataSet(), link->Field());
}

bool TComponentHelper::DBAwareHasDataSource(TComponent*, TDataLink* ALink) { return ALink && ALink->DataSource(); }

bool TComponentHelper::DBAwareIsActive(TComponent*, TDataLink* ALink) {
  if (!ALink || !ALink->DataSource()) return false;
  if (auto* link = dynamic_cast<TZvFieldDataLink*>(ALink))
    return !link->FieldName().empty() && link->DataSource()->DataSet();
  return true;
}

bool TComponentHelper::DBAwareGetEnabled(TComponent* AComponent, TDataLink* ALink) {
  auto* switchable = dynamic_cast<IZvDataSetDataLink*>(ALink);
  return DBAwareIsActive(AComponent, ALink) && switchable && switchable->GetEnabled();
}

void TComponentHelper::DBAwareSetEnabled(TComponent* AComponent, TDataLink* ALink, bool AValue) {
  auto* switchable = dynamic_cast<IZvDataSetDataLink*>(ALink);
  if (DBAwareIsActive(AComponent, ALink) && switchable) switchable->SetEnabled(AValue);
}

namespace {

TZvFieldDataLink* FieldLinkOrCastError(TDataLink* ALink) {
  if (!ALink) return nullptr;
  auto* link = dynamic_cast<TZvFieldDataLink*>(ALink);
  if (!link) throw EInvalidCast(u"Invalid class typecast");
  return link;
}

}  // namespace

bool TComponentHelper::DBAwareGetReadOnly(TComponent*, TDataLink* ALink, bool ADefault) {
  TZvFieldDataLink* link = FieldLinkOrCastError(ALink);
  return link && link->DataSource() ? link->ReadOnly() : ADefault;
}

void TComponentHelper::DBAwareSetReadOnly(TComponent*, TDataLink* ALink, bool AValue) {
  TZvFieldDataLink* link = FieldLinkOrCastError(ALink);
  if (link && link->DataSource()) link->SetReadOnly(AValue);
}

void TComponentHelper::DBAwareSetReadOnlyRegardCL(TComponent* AComponent, TDataLink* ALink, bool AValue) {
  if (!AComponent->ComponentState().Contains(csLoading)) DBAwareSetReadOnly(AComponent, ALink, AValue);
}

bool TComponentHelper::DfmStoreProperty(TComponent* AComponent, TDataLink* ALink, const UnicodeString& AValue) {
  return !DBAwareIsActive(AComponent, ALink) && !AValue.empty() && !SameText(AValue, AComponent->Name());
}

bool TComponentHelper::DfmImprintNameToProperty(TComponent* AComponent, TDataLink* ALink,
                                                const UnicodeString& AValue) {
  return AComponent->ComponentState().Contains(csDesigning) && !DfmStoreProperty(AComponent, ALink, AValue) &&
         AValue.empty();
}

IRef<IZvApplicationContext> TComponentHelper::OwnerAppContext(TComponent* AComponent) {
  if (auto* owner = dynamic_cast<IZvAppContext*>(AComponent->Owner())) return owner->GetAppContext();
  return AppContext();
}
