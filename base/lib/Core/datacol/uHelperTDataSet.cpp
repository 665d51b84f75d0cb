/*
 * Walks a data set's fields and stops at the first whose life cycle is lcPersistent.
 */
#include "uHelperTDataSet.h"

#include "DB.h"

bool TDataSetHelper::HasDefaultFields(TDataSet* ADataSet) {
  for (int i = 0, n = ADataSet->FieldCount(); i < n; ++i)
    if (ADataSet->Fields().Fields(i)->LifeCycle() == lcPersistent) return false;
  return true;
}
