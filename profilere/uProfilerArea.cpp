/*
 * Supplies an area's default behaviour: recorded texts pass through undecoded, and a flag keeps
 * initialization from running twice.
 */
#include "uProfilerArea.h"

#include "Graphics.h"

TZvProfilerArea::TZvProfilerArea(const UnicodeString& AArea, const UnicodeString& AFullAreaName)
    : fArea(AArea), fFullAreaName(AFullAreaName) {
  ZRL_ASSERT_MSG(!AArea.empty(), u"Area is not defined.");
}

void TZvProfilerArea::Initialize() {
  if (fInitialized) return;
  DoInitialize();
  // Set only after DoInitialize has returned, so an initialization that threw is tried again by
  // the next call.
  fInitialized = true;
}

UnicodeString TZvProfilerArea::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ACallData->GetClass();
}

UnicodeString TZvProfilerArea::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ACallData->GetMethod();
}

TColor TZvProfilerArea::DoGetFontColor() { return clWindowText; }

TColor TZvProfilerArea::DoGetColor() { return clWindow; }
