// The grid's cell class (which title shows which sort marker), the shared
// sort-arrow images and the typed key list.
#include <memory>

#include "SyncObjs.h"
#include "ZvResources.h"
#include "iBusinessKeys.h"
#include "uZvDBGrid.h"

const TZvResource* ZvCmplVclResourceTable(size_t& ACount);

namespace {

constexpr const char16_t* kSortArrows = u"THEME_SORTARROWS";

// The unit's images and the lock around reloading them.
std::unique_ptr<TZCLImageList> gSortArrows;
std::unique_ptr<TCriticalSection> gSortArrowsLock;
// Kept so that finalization unregisters the same table that was registered; null means nothing is
// registered.
const TZvResource* gResources = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// TZvCell

void TZvDBGrid::TZvCell::GetSortProperties(TColumn* ADrawColumn, bool ADown, bool& AShowSortMarker,
                                           TZvSortState& ASortState, TSortMarker& ASortMarker, TField* AField,
                                           TGridDrawState& AState, int ACol, int ARow) {
  ASortMarker = smNA;
  // Only title cells qualify: the row must be fixed, and the column must lie past the fixed ones
  // at the left.
  AShowSortMarker = AState.Contains(gdFixed) && ARow < FixedRows() && ACol >= FixedCols();
  if (AShowSortMarker && TitleButtons() && !fZvGrid->Options().Contains(dgDisableSorting) && ADrawColumn) {
    // Outside a paint there is no canvas to take the answers.
    TCanvas* canvas = Canvas();
    TFont spare;
    // With a canvas, font changes act on it directly through this pointer. The background is a
    // local copy and has to be written back afterwards.
    TFont* font = canvas ? &canvas->Font : &spare;
    TColor background = canvas ? canvas->Brush.Color() : clNone;
    GetBtnParams(ADrawColumn, font, background, ASortMarker, ADown);
    // The event runs after GetBtnParams and receives its answers, so a handler can override the
    // marker, font and background.
    if (AField && fZvGrid->OnGetBtnParams) fZvGrid->OnGetBtnParams(this, AField, font, background, ASortMarker, ADown);
    if (canvas) canvas->Brush.SetColor(background);
  }
  // A title without a marker counts as not showing one, so the flag, the draw state and ASortState
  // agree on every path.
  AShowSortMarker = AShowSortMarker && ASortMarker != smNA;
  if (AShowSortMarker)
    AState.Include(gdSortMarker);
  else
    ASortMarker = smNA;
  switch (ASortMarker) {
    case smDown: ASortState = TZvSortState{sstZvDown}; break;
    case smUp: ASortState = TZvSortState{sstZvUp}; break;
    default: ASortState = TZvSortState{sstZvNone}; break;
  }
}

// ---------------------------------------------------------------------------
// TZvTypedStringList

void TZvDBGrid::TZvTypedStringList::Sort() {
  // The type is copied so that the comparison captures a plain value and not the list object.
  const TZvKeyDataType type = fDataType;
  CustomSort([type](TStringList& AList, int A, int B) {
    return CfxBusinessKey::Compare(type, AList.GetRef(A), AList.GetRef(B));
  });
}

// ---------------------------------------------------------------------------
// The sort-arrow images

void CFxUtilityImages::InitImages() {
  // Both objects must exist before ReloadImages is called, as it returns at once when either is
  // missing.
  gSortArrowsLock = std::make_unique<TCriticalSection>();
  gSortArrows = std::make_unique<TZCLImageList>(nullptr);
  // The platform's lists are 32-bit with their mask (the colour depth a
  // system newer than Vista gets).
  gSortArrows->SetSize(16, 16);
  ReloadImages();
}

void CFxUtilityImages::DoneImages() {
  // Moving the pointers out empties the globals first, so a later ReloadImages does nothing and
  // Images returns null.
  std::unique_ptr<TZCLImageList> images = std::move(gSortArrows);
  std::unique_ptr<TCriticalSection> lock = std::move(gSortArrowsLock);
}

// The list stays owned here; callers must not free it. Null before InitImages and after
// DoneImages.
TZCLImageList* CFxUtilityImages::Images() { return gSortArrows.get(); }

void ReloadImages() {
  if (!gSortArrows || !gSortArrowsLock) return;
  TCriticalSectionGuard guard(*gSortArrowsLock);
  TBitmap strip, square;
  // The strip's four colours become the system colours of the moment.
  static const TColorMap kMap[] = {
      {0xFFFFFF, clWindow}, {0xC0C0C0, clBtnFace}, {0x808080, clBtnShadow}, {0x000000, clBtnText}};
  TColorMap map[4];
  // System colours are resolved on every call, so calling again after a colour change redraws the
  // arrows in the new colours.
  for (int i = 0; i < 4; ++i) map[i] = {kMap[i].From, ColorToRGB(kMap[i].To)};
  try {
    ZvLoadMappedBitmap(strip, HInstance(), kSortArrows, map, 4);
  } catch (const EResNotFound&) {
    // A missing and an unreadable strip both leave a height of 0 and so meet the same assertion
    // below.
    strip.SetSize(0, 0);
  } catch (const EInvalidGraphic&) {
    strip.SetSize(0, 0);
  }
  if (strip.Height() < 1) ZRLAssertFailed(SZvSortArrowsMissing, __FILE__, __LINE__);
  // The images are square and lie side by side, so the height gives the side. A strip of 64 by 16
  // yields four images, and a remainder narrower than one image is dropped.
  const int size = strip.Height();
  gSortArrows->Clear();
  gSortArrows->SetSize(size, size);
  // Read after the colour mapping, so it matches the pixels as they now are. Every pixel of this
  // colour becomes transparent, not just the corner.
  const TColor transparent = strip.Pixel(0, 0);
  square.SetSize(size, size);
  for (int i = 0; i < strip.Width() / size; ++i) {
    square.Canvas().CopyRect(Rect(0, 0, size, size), strip.Canvas(), Rect(i * size, 0, (i + 1) * size, size));
    gSortArrows->AddMasked(square, transparent);
  }
}

// ---------------------------------------------------------------------------
// The unit's start and end

void uZvDBGridCellInitialization() {
  size_t count = 0;
  gResources = ZvCmplVclResourceTable(count);
  // Registration must come before InitImages, which already loads the arrow strip from the
  // resources.
  ZvRegisterResources(HInstance(), gResources, count);
  CFxUtilityImages::InitImages();
}

void uZvDBGridCellFinalization() {
  CFxUtilityImages::DoneImages();
  if (gResources) ZvUnregisterResources(HInstance(), gResources);
  // With the pointer cleared, a second call skips the unregistering.
  gResources = nullptr;
}
