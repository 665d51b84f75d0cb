#include "iDatasetDataProtection.h"

bool TComponentHelper::DataProtectionAccessible(TComponent*, TDataSet* ADataSet, const UnicodeString& AFieldName,
                                                const UnicodeString& AObjectLinkField) {
  if (!ADataSet) return true;
  auto* protection = dynamic_cast<IZvDatasetDataProtection*>(ADataSet);
  return !protection || protection->Accessible(AFieldName, AObjectLinkField);
}
