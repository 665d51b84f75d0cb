/*
 * Gives a list box the active style's colours and marks the row under the mouse, and offers colour
 * lookups that other controls can share. MouseMove and Dispatch keep fHighLightIndex current and
 * ask for a repaint; DrawItem then has SetItemColors choose brush and text colour before the
 * platform draws the item. Named colours come from a style manager extension of the application
 * context, with a fallback passed by the caller when there is none.
 */
#include "uZCLListBox.h"

#include "uZCLHookRegistry.h"
#include "Styles.h"
#include "Themes.h"
#include "TypInfo.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"

namespace {
int gListBoxUnitStarts = 0;
constexpr const char16_t* kListBoxHookClass = u"TListBoxStyleHook";
}  // namespace

// The style's list-item text: the window text, or the disabled button
// text (the style files carry no list-item fonts of their own).
TColor ZvListItemTextColor(bool ADisabled) {
  return StyleServices()->GetStyleFontColor(ADisabled ? sfButtonTextDisabled : sfWindowTextNormal);
}

// Both are needed: style services may be enabled while only the system's own style is active.
bool ZvListStyled() { return StyleServices()->Enabled() && TStyleManager::IsCustomStyleActive(); }

bool ZvHasKvorStyles() { return static_cast<bool>(ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext())); }

TColor ZvKvorColor(const UnicodeString& AName, TColor AFallback) {
  // Queried at each call, so nothing has to be refreshed when the extension appears or goes away.
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  return styles ? styles->GetKVORColor(AName) : AFallback;
}

TZCLCustListBox::TZCLCustListBox(TComponent* AOwner) : TListBox(AOwner) {}

void TZCLCustListBox::CreateParams(TCreateParams& AParams) {
  TListBox::CreateParams(AParams);
  // Every item passes through DrawItem, which gives it the style's colours.
  if (ZvListStyled() && Style() == lbStandard) AParams.Style |= LBS_OWNERDRAWFIXED;
}

void TZCLCustListBox::SetItemColors(int AIndex, TOwnerDrawState AState, bool AAsFocused) {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // The test for AIndex >= 0 matters: with no hot row fHighLightIndex is -1, and an item index of
  // -1 would otherwise match it.
  const bool hot = AIndex >= 0 && AIndex == fHighLightIndex;
  const bool selected = (AState & ODS_SELECTED) != 0;
  const bool managed = ZvHasKvorStyles();
  TCustomStyleServices* style = StyleServices();
  if (!ZvListStyled()) {
    // Without a custom style only the hot row is coloured here; other items keep the colours the
    // canvas already has.
    if (!hot) return;
    c->SetBrushColor(ColorToRGB(managed ? ZvKvorColor(u"acl_InactiveSelectedRecordHavingFocusBack", clHighlight)
                                        : clHighlight));
    c->SetTextColor(ColorToRGB(managed ? ZvKvorColor(u"acl_InactiveSelectedRecordHavingFocusFont", clHighlightText)
                                       : clHighlightText));
    return;
  }
  // The hot row is decided before the selection, so a selected item under the mouse gets the hot
  // colours.
  if (hot) {
    if (managed) {
      c->SetBrushColor(ColorToRGB(ZvKvorColor(u"acl_InactiveSelectedRecordHavingFocusBack", clHighlight)));
      c->SetTextColor(ColorToRGB(ZvKvorColor(u"acl_InactiveSelectedRecordHavingFocusFont", clHighlightText)));
    } else {
      c->SetBrushColor(style->GetSystemColor(clHighlight));
      c->SetTextColor(style->GetSystemColor(clHighlightText));
    }
    return;
  }
  if (!selected || AIndex < 0 || !managed) {
    c->SetBrushColor(style->GetStyleColor(scListBox));
    c->SetTextColor(ZvListItemTextColor(false));
    return;
  }
  // AAsFocused lets a caller ask for the focused look while the list itself lacks the focus;
  // DrawItem passes false.
  if (AAsFocused || Focused()) {
    c->SetBrushColor(ColorToRGB(ZvKvorColor(u"acl_ActiveRecordHavingFocusBack", clHighlight)));
    c->SetTextColor(ColorToRGB(ZvKvorColor(u"acl_ActiveRecordHavingFocusFont", clHighlightText)));
  } else {
    c->SetBrushColor(ColorToRGB(ZvKvorColor(u"acl_ActiveSelectedRecordWithoutFocusBack", clHighlight)));
    c->SetTextColor(ColorToRGB(ZvKvorColor(u"acl_InactiveSelectedRecordHavingFocusFont", clHighlightText)));
  }
}

void TZCLCustListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  // Must come before the base call, which draws with the colours set on the canvas.
  SetItemColors(AIndex, AState, false);
  TListBox::DrawItem(AIndex, ARect, AState);
}

void TZCLCustListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TListBox::MouseMove(Shift, X, Y);
  if (!fHighLightRow) return;
  // With true as the second argument a point below the last item gives -1, which removes the
  // highlight.
  const int index = ItemAtPos(TPoint{X, Y}, true);
  // Mouse moves arrive in quick succession; repainting only when the row changes avoids flicker.
  if (index == fHighLightIndex) return;
  fHighLightIndex = index;
  Invalidate();
}

void TZCLCustListBox::Dispatch(TMessage& Message) {
  TListBox::Dispatch(Message);
  // Leaving the control brings no further MouseMove, so the last hot row has to be cleared here.
  if (Message.Msg == CM_MOUSELEAVE && fHighLightRow && fHighLightIndex != -1) {
    fHighLightIndex = -1;
    Invalidate();
  }
}

void uZCLListBoxInitialization() {
  if (gListBoxUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustListBox>(u"TZCLCustListBox", ZvClassInfo<TListBox>())
      .Prop(u"HighLightRow", &TZCLCustListBox::HighLightRow, &TZCLCustListBox::SetHighLightRow)
      .Default(false);
  TZvClassBuilder<TZCLListBox>(u"TZCLListBox", ZvClassInfo<TZCLCustListBox>()).Owned();
  // The hook is the platform's own class, so only its link to the control class is registered,
  // without a ZvRegisterHookClass call.
  ZvRegisterControlHook(u"TZCLListBox", kListBoxHookClass);
}

void uZCLListBoxFinalization() {
  // Starts are counted: after two starts the first call here only lowers the counter to 1, and the
  // second withdraws the hook.
  if (gListBoxUnitStarts == 0 || --gListBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLListBox", kListBoxHookClass);
}
