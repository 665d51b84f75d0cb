/*
 * Takes the tree's colours from the active style, paints its expand buttons and forces a repaint
 * after certain keys. GetColor is asked by index and returns the inherited colour when no custom
 * style is active or the style lacks the element. The bitmap and message overrides build on the
 * inherited handling, so the order of their calls matters.
 */
#include "uZALCustVirtualStringTree.h"

#include "iZCLMessages.h"
#include "uZCLListBox.h"
#include "uZCLTreeView.h"

bool ZALVirtualTreeStyled() { return ZvListStyled(); }

TColor TZALVTColors::GetColor(int AIndex) {
  if (!ZALVirtualTreeStyled()) return TVTColors::GetColor(AIndex);
  TCustomStyleServices* style = StyleServices();
  // When this returns false the colour it was to fill must not be used; the callers then fall back
  // to the inherited one.
  auto element = [&](TThemedElementDetails ADetails, TElementColor APart, TColor& AColor) {
    return ZvGetElementColor(style, ADetails, APart, AColor);
  };
  TColor c = clNone;
  switch (AIndex) {
    case 0:
      return element(ZvElementDetails(ttItemDisabled), ecTextColor, c) ? c : TVTColors::GetColor(AIndex);
    case 1:
    case 2:
    case 3:
    case 9:
    case 12:
    case 13: return ZvKvorColor(u"acl_ActiveRecordHavingFocusBack", TVTColors::GetColor(AIndex));
    case 4:
    case 7:
    case 11: return style->GetSystemColor(clBtnFace);
    case 5: return element(ZvElementDetails(ttBranch), ecBorderColor, c) ? c : TVTColors::GetColor(AIndex);
    case 6:
    case 10: return ZvKvorColor(u"acl_ActiveSelectedRecordWithoutFocusBack", TVTColors::GetColor(AIndex));
    case 8:
      // The hot item's text colour counts only if it equals clWindowText; otherwise the owner's
      // font colour is taken, or the inherited colour without an owner.
      if (element(ZvElementDetails(ttItemHot), ecTextColor, c) && c == clWindowText) return c;
      return Owner() ? Owner()->Font().Color() : TVTColors::GetColor(AIndex);
    case 14:
      // The style's text of a normal header item.
      return style->GetStyleFontColor(sfHeaderSectionTextNormal);
    case 15: return ZvKvorColor(u"acl_ActiveRecordHavingFocusFont", TVTColors::GetColor(AIndex));
    case 16: return ZvKvorColor(u"acl_ActiveRecordWithoutFocusFont", TVTColors::GetColor(AIndex));
  }
  // An index without a case, such as 17, keeps the inherited colour even under a style.
  return TVTColors::GetColor(AIndex);
}

void TZALCustVirtualStringTree::PrepareBitmaps() {
  TCustomVirtualStringTree::PrepareBitmaps();
  // Painted over what the inherited call prepared, so it must come second. The first flag tells
  // minus from plus, the last hot from normal.
  ZvTreeViewPaintButton(PlusBM(), false, false, false);
  ZvTreeViewPaintButton(MinusBM(), true, false, false);
  ZvTreeViewPaintButton(HotPlusBM(), false, false, true);
  ZvTreeViewPaintButton(HotMinusBM(), true, false, true);
}

void TZALCustVirtualStringTree::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ZV_STYLECHANGED) {
    Invalidate();
    TCustomVirtualStringTree::WndProc(Message);
    return;
  }
  // The tree's handling may clear the key it took.
  const uint16_t key = static_cast<uint16_t>(Message.WParam);
  TCustomVirtualStringTree::WndProc(Message);
  // For other messages the saved key is just the low 16 bits of WParam and means nothing.
  if (Message.Msg != WM_KEYDOWN) return;
  // Paging and vertical steps show at once, not at the next idle paint.
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: Repaint(); break;
  }
}
