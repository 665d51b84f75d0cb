/*
 * Maps each highlighting purpose to a colour name and looks it up at the time of the call; nothing
 * is cached here, so callers that keep a result must ask again after a style change. Validation
 * and SCMSuppliersColors are the two that can answer without a named colour.
 */
#include "uZCLHighlightColors.h"

#include "Themes.h"
#include "iZCLFunc.h"

TColor CFxHighlightColors::Highlight() { return ZCLStyleColor(u"acl_ActiveEditedComponentBackgroundColor"); }

TColor CFxHighlightColors::Validation() {
  if (StyleServices()->Enabled()) return StyleServices()->GetSystemColor(clHighlight);
  return ZCLStyleColor(u"acl_ActiveRecordHavingFocusBack");
}

TColor CFxHighlightColors::GroupingColor() { return ZCLStyleColor(u"acl_GridGroupingColor"); }

TColor CFxHighlightColors::GridDynamicGroupingColor() { return ZCLStyleColor(u"acl_GridDynamicGroupingColor"); }

TColor CFxHighlightColors::SCMSuppliersColors(int AColorType) {
  switch (AColorType) {
    case 0: return ZCLStyleColor(u"acl_SignalColor_Green");
    case 1: return ZCLStyleColor(u"acl_SignalColor_Yellow");
    case 2: return ZCLStyleColor(u"acl_SignalColor_Red");
    default: return static_cast<TColor>(0xFFFFFF);
  }
}
