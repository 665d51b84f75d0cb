/*
 * Converts sizes between 96 pixels per inch and the screen's resolution. Scale and Descale use the
 * plain ratio of the two; the ByFontHeight pair uses the ratio of two whole font heights, so their
 * results can differ. Both pairs round to whole pixels, so scaling and then descaling need not
 * return the exact start value.
 */
#include "iDPIScaling.h"

#include "Forms.h"
#include "iZRLFloats.h"
#include "iZelvoClientACe.h"
#include "uError.h"

namespace {

int PixelsPerInch() { return Screen()->PixelsPerInch(); }

int RoundHalfAway(double v) { return static_cast<int>(ZRLFloat::Round(v, ctArithmetic, 0)); }

}  // namespace

bool CFxDPIScaling::ScaleUI(const IRef<IZvApplicationContext>& AAppContext) {
  ZRL_ASSERT_MSG(AAppContext, u"CFxDPIScaling.ScaleUI(): param AAppContext = nil");
  if (IsDefaultDPI()) return false;
  if (auto client = ZvQueryExtension<IZvZelvoClientACe>(AAppContext)) return client->GetScaleUI();
  return true;
}

bool CFxDPIScaling::IsDefaultDPI() { return PixelsPerInch() == kDesignPixelsPerInch; }

// At 120 the product is -1320, which the division truncates to -13 with a remainder, so the result
// is -14. At 192 it is exactly -22.
int CFxDPIScaling::GetScaledFontHeightFor(int APixelsPerInch) {
  if (APixelsPerInch <= kDesignPixelsPerInch) return kStandardFontHeight;
  // Floor of a negative quotient: the magnitude rounds up.
  int64_t n = static_cast<int64_t>(kStandardFontHeight) * APixelsPerInch;
  int64_t q = n / kDesignPixelsPerInch;
  if (n % kDesignPixelsPerInch != 0) --q;
  return static_cast<int>(q);
}

int CFxDPIScaling::GetScaledFontHeight() { return GetScaledFontHeightFor(PixelsPerInch()); }

// Both heights are negative and the signs cancel: at 120 the value 100 becomes 100 * 14 / 11 =
// 127, where Scale gives 125.
int CFxDPIScaling::ScaleByFontHeight(int AValue) {
  if (IsDefaultDPI()) return AValue;
  return MulDiv(AValue, GetScaledFontHeight(), kStandardFontHeight);
}

int CFxDPIScaling::DescaleByFontHeight(int AValue) {
  if (IsDefaultDPI()) return AValue;
  return MulDiv(AValue, kStandardFontHeight, GetScaledFontHeight());
}

int CFxDPIScaling::Scale(int AValue) {
  if (IsDefaultDPI()) return AValue;
  return RoundHalfAway(AValue * (PixelsPerInch() / static_cast<double>(kDesignPixelsPerInch)));
}

int CFxDPIScaling::Descale(int AValue) {
  if (IsDefaultDPI()) return AValue;
  return RoundHalfAway(AValue / (PixelsPerInch() / static_cast<double>(kDesignPixelsPerInch)));
}
