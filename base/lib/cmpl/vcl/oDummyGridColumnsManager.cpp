/*
 * Makes the null manager's lists and kept layouts on the first request, so later calls give the
 * same object; only a list's New makes a fresh layout each time.
 */
#include "oDummyGridColumnsManager.h"

IRef<IZvGridLayout> TZvDummyGridColumnsManager::TZvDummyGridLayouts::New() {
  return IRef<IZvGridLayout>(MakeObj<TZvDummyGridLayout>());
}

IRef<IZvGridLayouts> TZvDummyGridColumnsManager::GetLayouts() {
  if (!fLayouts) fLayouts = IRef<IZvGridLayouts>(MakeObj<TZvDummyGridLayouts>());
  return fLayouts;
}

IRef<IZvGridLayouts> TZvDummyGridColumnsManager::GetVolatileLayouts() {
  if (!fVolatileLayouts) fVolatileLayouts = IRef<IZvGridLayouts>(MakeObj<TZvDummyGridLayouts>());
  return fVolatileLayouts;
}

IRef<IZvGridLayout> TZvDummyGridColumnsManager::Kept(IRef<IZvGridLayout>& ASlot) {
  // New does not add to the list, so its count stays 0.
  if (!ASlot) ASlot = GetLayouts()->New();
  return ASlot;
}
