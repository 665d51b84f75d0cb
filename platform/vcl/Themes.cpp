#include "Themes.h"

#include <algorithm>
#include <utility>

namespace {

struct TManagerState {
  std::vector<TCustomStyleServices*> Styles;
  TCustomStyleServices* Active = nullptr;
  TSystemStyle System;
  uint32_t SystemHooks = shMenus | shDialogs | shToolTips;
  TStyleEngineClass Engine = kStyleEngineClass;
  int APIUsers = 0;
  std::vector<std::pair<UnicodeString, UnicodeString>> Hooks;
};

TManagerState& State() {
  static TManagerState* s = new TManagerState();
  return *s;
}

const char16_t* const kFontNames[kStyleFontCount] = {
    u"ButtonTextNormal", u"ButtonTextDisabled", u"CaptionTextNormal", u"EditBoxTextNormal",
    u"HeaderSectionTextNormal", u"MenuItemTextNormal", u"TextLabelNormal", u"ToolItemTextNormal",
    u"ToolItemTextSelected", u"WindowTextNormal"};

const char16_t* const kColorNames[kStyleColorCount] = {
    u"Border", u"ButtonDisabled", u"ButtonFocused", u"ButtonHot", u"ButtonNormal", u"ButtonPressed",
    u"CategoryButtons", u"CategoryButtonsGradientBase", u"CategoryButtonsGradientEnd", u"CategoryPanelGroup",
    u"ComboBox", u"ComboBoxDisabled", u"Edit", u"EditDisabled", u"Grid", u"GenericBackground",
    u"GenericGradientBase", u"GenericGradientEnd", u"HintGradientBase", u"HintGradientEnd", u"ListBox",
    u"ListBoxDisabled", u"ListView", u"Panel", u"PanelDisabled", u"Splitter", u"ToolBarGradientBase",
    u"ToolBarGradientEnd", u"TreeView", u"Window"};

const char16_t* const kElementNames[kThemedElementCount] = {
    u"Button", u"Clock", u"ComboBox", u"Edit", u"ExplorerBar", u"Header", u"ListView", u"Menu", u"Page",
    u"Progress", u"Rebar", u"ScrollBar", u"Spin", u"StartPanel", u"Status", u"Tab", u"TaskBand", u"TaskBar",
    u"ToolBar", u"ToolTip", u"TrackBar", u"TrayNotify", u"Treeview", u"Window", u"Panel", u"TextLabel", u"Grid",
    u"CategoryButtons"};

}  // namespace

UnicodeString ThemedElementName(TThemedElement AElement) { return kElementNames[AElement]; }
UnicodeString StyleFontName(TStyleFont AFont) { return kFontNames[AFont]; }
UnicodeString StyleColorName(TStyleColor AColor) { return kColorNames[AColor]; }

uint32_t TextFormatFlags(TTextFormat F) {
  uint32_t r = 0;
  if (F & tfBottom) r |= DT_BOTTOM;
  if (F & tfCalcRect) r |= DT_CALCRECT;
  if (F & tfCenter) r |= DT_CENTER;
  if (F & tfEndEllipsis) r |= DT_END_ELLIPSIS;
  if (F & tfExpandTabs) r |= DT_EXPANDTABS;
  if (F & tfNoClip) r |= DT_NOCLIP;
  if (F & tfNoPrefix) r |= DT_NOPREFIX;
  if (F & tfRight) r |= DT_RIGHT;
  if (F & tfRtlReading) r |= DT_RTLREADING;
  if (F & tfSingleLine) r |= DT_SINGLELINE;
  if (F & tfVerticalCenter) r |= DT_VCENTER;
  if (F & tfWordBreak) r |= DT_WORDBREAK;
  return r;
}

// ---------------------------------------------------------------------------
// Element details: push buttons part 1 (normal 1 .. defaulted 5), radio
// buttons 2, check boxes 3, group boxes 4, user buttons 5.

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedButton D) {
  if (D >= tbPushButtonNormal && D <= tbPushButtonDefaulted) return {teButton, 1, D - tbPushButtonNormal + 1};
  if (D >= tbRadioButtonUncheckedNormal && D <= tbRadioButtonCheckedDisabled)
    return {teButton, 2, D - tbRadioButtonUncheckedNormal + 1};
  if (D >= tbCheckBoxUncheckedNormal && D <= tbCheckBoxCheckedDisabled)
    return {teButton, 3, D - tbCheckBoxUncheckedNormal + 1};
  if (D == tbGroupBoxNormal || D == tbGroupBoxDisabled) return {teButton, 4, D - tbGroupBoxNormal + 1};
  if (D == tbUserButton) return {teButton, 5, 0};
  return {teButton, 0, 0};
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedComboBox D) {
  if (D >= tcDropDownButtonNormal) return {teComboBox, 1, D - tcDropDownButtonNormal + 1};
  return {teComboBox, 0, 0};
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedExplorerBar D) {
  if (D >= tebHeaderBackgroundNormal && D <= tebHeaderBackgroundPressed)
    return {teExplorerBar, 1, D - tebHeaderBackgroundNormal + 1};
  if (D >= tebHeaderCloseNormal && D <= tebHeaderClosePressed) return {teExplorerBar, 2, D - tebHeaderCloseNormal + 1};
  if (D >= tebHeaderPinNormal && D <= tebHeaderPinPressed) return {teExplorerBar, 3, D - tebHeaderPinNormal + 1};
  if (D >= tebIEBarMenuNormal) return {teExplorerBar, 4 + (D - tebIEBarMenuNormal), 1};
  return {teExplorerBar, 0, 0};
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedStartPanel D) {
  if (D >= tspUserPane) return {teStartPanel, 1 + (D - tspUserPane), D == tspMoreProgramsArrowHot ? 2 : 1};
  return {teStartPanel, 0, 0};
}

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedHeader D) {
  if (D >= thHeaderItemNormal) return {teHeader, 1, D - thHeaderItemNormal + 1};
  return {teHeader, 0, 0};
}

bool TCustomStyleServices::DoGetElementContentRect(HDC, const TThemedElementDetails&, const TRect& BoundingRect,
                                                   TRect& ContentRect) {
  ContentRect = BoundingRect;
  return true;
}

// ---------------------------------------------------------------------------

void TStyleEngine::RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  if (!IsStyleHookRegistered(AControlClass, AStyleHookClass)) State().Hooks.emplace_back(AControlClass, AStyleHookClass);
}

void TStyleEngine::UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  auto& h = State().Hooks;
  h.erase(std::remove(h.begin(), h.end(), std::make_pair(AControlClass, AStyleHookClass)), h.end());
}

bool TStyleEngine::IsStyleHookRegistered(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  auto& h = State().Hooks;
  return std::find(h.begin(), h.end(), std::make_pair(AControlClass, AStyleHookClass)) != h.end();
}

int TStyleEngine::StyleHookCount() { return static_cast<int>(State().Hooks.size()); }

void TStyleManager::RegisterStyle(TCustomStyleServices* AStyle) {
  if (AStyle && !IsRegistered(AStyle)) State().Styles.push_back(AStyle);
}

void TStyleManager::UnRegisterStyle(TCustomStyleServices* AStyle) {
  auto& s = State().Styles;
  s.erase(std::remove(s.begin(), s.end(), AStyle), s.end());
  if (State().Active == AStyle) State().Active = nullptr;
}

bool TStyleManager::IsRegistered(const TCustomStyleServices* AStyle) {
  auto& s = State().Styles;
  return std::find(s.begin(), s.end(), AStyle) != s.end();
}

void TStyleManager::SetStyle(TCustomStyleServices* AStyle) {
  if (AStyle && !AStyle->IsSystemStyle()) RegisterStyle(AStyle);
  State().Active = AStyle && !AStyle->IsSystemStyle() ? AStyle : nullptr;
}

TCustomStyleServices* TStyleManager::ActiveStyle() {
  return State().Active ? State().Active : static_cast<TCustomStyleServices*>(&State().System);
}

TCustomStyleServices* TStyleManager::SystemStyle() { return &State().System; }
uint32_t TStyleManager::SystemHooks() { return State().SystemHooks; }
void TStyleManager::SetSystemHooks(uint32_t AHooks) { State().SystemHooks = AHooks; }
TStyleEngineClass TStyleManager::EngineClass() { return State().Engine; }
void TStyleManager::SetEngineClass(TStyleEngineClass AClass) { State().Engine = AClass; }
void TStyleManager::InitStyleAPI() { ++State().APIUsers; }
void TStyleManager::FinalizeStyleAPI() {
  if (State().APIUsers > 0) --State().APIUsers;
}
int TStyleManager::StyleAPIUsers() { return State().APIUsers; }
