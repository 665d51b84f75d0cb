#include "Themes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "Forms.h"
#include "Styles.h"

namespace {

struct TManagerState {
  std::vector<TCustomStyleServices*> Styles;
  TCustomStyleServices* Active = nullptr;
  TSystemStyle System;
  uint32_t SystemHooks = shMenus | shDialogs | shToolTips;
  TStyleEngineClass Engine = kStyleEngineClass;
  int APIUsers = 0;
  bool SystemEnabled = false;
  // The hook classes registered for a control class, in the order of their
  // registration (the last one serves); the start registers some sixty pairs
  // and asks after each one first, so they are found by the control's class.
  std::unordered_map<UnicodeString, std::vector<UnicodeString>> Hooks;
  int HookCount = 0;
  std::map<UnicodeString, TStyleHookFactory> HookClasses;
  // A control's hook; an empty entry: none applies (looked up once).
  std::map<TControl*, std::shared_ptr<TStyleHook>> Live;
  std::mutex DrawLogLock;
  std::vector<std::string> DrawLog;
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
  if (D >= tbCheckBoxUncheckedNormal && D <= tbCheckBoxMixedDisabled)
    return {teButton, 3, D - tbCheckBoxUncheckedNormal + 1};
  if (D == tbGroupBoxNormal || D == tbGroupBoxDisabled) return {teButton, 4, D - tbGroupBoxNormal + 1};
  if (D == tbUserButton) return {teButton, 5, 0};
  return {teButton, 0, 0};
}

bool TCustomStyleServices::DoGetElementSize(HDC, const TThemedElementDetails& D, TElementSize, TSize& Size) {
  if (D.Element != teButton || (D.Part != 2 && D.Part != 3)) return false;
  Size = TSize{13, 13};
  return true;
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

bool TCustomStyleServices::DoGetTextExtent(HDC DC, const TThemedElementDetails&, StringView Text, TTextFormat Flags,
                                           TRect& ExtentRect) {
  if (!DC) return false;
  ExtentRect = Rect(0, 0, 0, 0);
  DC->DrawText(Text, ExtentRect, TextFormatFlags(Flags) | DT_CALCRECT);
  return true;
}

bool TSystemStyle::DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                                           TRect& ContentRect) {
  ContentRect = BoundingRect;
  if (Details.Element == teButton && Details.Part == 1)
    ContentRect = Rect(BoundingRect.Left + 2, BoundingRect.Top + 2, BoundingRect.Right - 2, BoundingRect.Bottom - 2);
  return true;
}

// ---------------------------------------------------------------------------

void TStyleEngine::RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  if (IsStyleHookRegistered(AControlClass, AStyleHookClass))
    throw EStyleEngineException(u"Style hook " + AStyleHookClass + u" is already registered for " + AControlClass);
  auto& st = State();
  st.Hooks[AControlClass].push_back(AStyleHookClass);
  ++st.HookCount;
  ReleaseHooks();
}

void TStyleEngine::UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  auto& st = State();
  if (auto c = st.Hooks.find(AControlClass); c != st.Hooks.end()) {
    auto& h = c->second;
    const auto kept = std::remove(h.begin(), h.end(), AStyleHookClass);
    st.HookCount -= static_cast<int>(h.end() - kept);
    h.erase(kept, h.end());
    if (h.empty()) st.Hooks.erase(c);
  }
  ReleaseHooks();
}

void TStyleEngine::RegisterStyleHookClass(const UnicodeString& AStyleHookClass, TStyleHookFactory AFactory) {
  if (AFactory)
    State().HookClasses[AStyleHookClass] = std::move(AFactory);
  else
    State().HookClasses.erase(AStyleHookClass);
  ReleaseHooks();
}

TStyleHook* TStyleEngine::FindHook(TControl* AControl) {
  if (!AControl || !TStyleManager::IsCustomStyleActive()) return nullptr;
  auto& st = State();
  auto it = st.Live.find(AControl);
  if (it != st.Live.end()) return it->second.get();
  std::shared_ptr<TStyleHook> hook;
  if (auto c = st.Hooks.find(AControl->ClassName()); c != st.Hooks.end()) {
    auto f = st.HookClasses.find(c->second.back());
    if (f != st.HookClasses.end()) hook = f->second(AControl);
  }
  return (st.Live[AControl] = std::move(hook)).get();
}

bool TStyleEngine::HandleMessage(TControl* AControl, TMessage& Message) {
  if (!TStyleManager::IsCustomStyleActive()) return false;
  if (!FindHook(AControl)) return false;
  // Kept alive across the call: the control may go while its hook runs.
  std::shared_ptr<TStyleHook> hook = State().Live[AControl];
  return hook->HandleMessage(Message);
}

void TStyleEngine::ControlDestroyed(TControl* AControl) { State().Live.erase(AControl); }

void TStyleEngine::ReleaseHooks() {
  auto old = std::move(State().Live);
  State().Live.clear();
}

int TStyleEngine::LiveHookCount() {
  int n = 0;
  for (auto& e : State().Live) n += e.second ? 1 : 0;
  return n;
}

bool TStyleHook::HandleMessage(TMessage& Message) {
  fHandled = false;
  WndProc(Message);
  return fHandled;
}

void TStyleHook::CallDefaultProc(TMessage& Message) { fControl->Dispatch(Message); }

bool TStyleEngine::IsStyleHookRegistered(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass) {
  auto& st = State();
  auto c = st.Hooks.find(AControlClass);
  return c != st.Hooks.end() && std::find(c->second.begin(), c->second.end(), AStyleHookClass) != c->second.end();
}

int TStyleEngine::StyleHookCount() { return State().HookCount; }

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
  TCustomStyleServices* next = AStyle && !AStyle->IsSystemStyle() ? AStyle : nullptr;
  if (State().Active == next) return;
  State().Active = next;
  NotifyStyleChanged();
}

void TStyleManager::SetSystemStyleEnabled(bool AValue) {
  if (State().SystemEnabled == AValue) return;
  State().SystemEnabled = AValue;
  if (!IsCustomStyleActive()) NotifyStyleChanged();
}

void TStyleManager::NotifyStyleChanged() {
  TStyleEngine::ReleaseHooks();
  ZvForEveryControl([](TControl* c) {
    c->Perform(CM_STYLECHANGED);
    c->Invalidate();
  });
}

void ZvForEveryControl(const std::function<void(TControl*)>& AProc) {
  // The list is taken first: a handler that adds controls does not make
  // the walk visit them.
  std::vector<TControl*> all;
  std::function<void(TControl*)> walk = [&](TControl* c) {
    all.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c))
      for (int i = 0; i < w->ControlCount(); ++i) walk(w->Controls(i));
  };
  for (int i = 0; i < Screen()->FormCount(); ++i) walk(Screen()->Forms(i));
  for (auto* c : all) AProc(c);
}

void ZvSendToEveryControl(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  ZvForEveryControl([&](TControl* c) { c->Perform(AMsg, AWParam, ALParam); });
}

// ---------------------------------------------------------------------------
// Drawing through a style

bool TCustomStyleServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                       const TRect* ClipRect, int DPI) {
  ZvStyleDrawLogAdd("DrawElement " + U8(Name()) + " " + U8(ThemedElementName(Details.Element)) + " " +
                    std::to_string(Details.Part) + " " + std::to_string(Details.State) + " " +
                    std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
                    std::to_string(R.Bottom));
  return DoDrawElement(DC, Details, R, ClipRect, DPI);
}

bool TCustomStyleServices::DrawFocusRect(HDC DC, const TRect& R) {
  if (!DC || !DoDrawFocusRect(DC, R)) return false;
  ZvStyleDrawLogAdd("DrawFocusRect " + U8(Name()) + " " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                    std::to_string(R.Right) + "," + std::to_string(R.Bottom));
  return true;
}

std::vector<std::string> ZvStyleDrawLog() {
  std::lock_guard<std::mutex> g(State().DrawLogLock);
  return State().DrawLog;
}

void ZvClearStyleDrawLog() {
  std::lock_guard<std::mutex> g(State().DrawLogLock);
  State().DrawLog.clear();
}

void ZvStyleDrawLogAdd(std::string ALine) {
  std::lock_guard<std::mutex> g(State().DrawLogLock);
  // Bounded: a long painting run keeps its last lines only.
  if (State().DrawLog.size() >= 10000) State().DrawLog.erase(State().DrawLog.begin(), State().DrawLog.begin() + 5000);
  State().DrawLog.push_back(std::move(ALine));
}

// ---------------------------------------------------------------------------
// The system style's table

bool TSystemStyle::Enabled() const { return State().SystemEnabled; }

TColor TSystemStyle::SystemElementColor(const TThemedElementDetails& D) {
  switch (D.Element) {
    case teButton:
      switch (D.Part) {
        case 1: {  // push button: normal, hot, pressed, disabled, defaulted
          static const TColor c[] = {0xE1E1E1, 0xFBF1E5, 0xF7E4CC, 0xCCCCCC, 0xE1E1E1};
          return D.State >= 1 && D.State <= 5 ? c[D.State - 1] : clNone;
        }
        case 2:  // radio button
        case 3: {  // check box: unchecked normal, hot, pressed, disabled, checked and mixed likewise
          static const TColor c[] = {0xFFFFFF, 0xFFF3E5, 0xF7E4CC, 0xF0F0F0, 0xD77800, 0xE58A1A,
                                     0xB86600, 0xCCCCCC, 0xD77800, 0xE58A1A, 0xB86600, 0xCCCCCC};
          const int n = D.Part == 3 ? 12 : 8;
          return D.State >= 1 && D.State <= n ? c[D.State - 1] : clNone;
        }
        case 4:  // group box frame
          return 0xDCDCDC;
        case 7: {  // command-link glyph: normal, hot, pressed, disabled
          static const TColor c[] = {0xD77800, 0xE58A1A, 0xB86600, 0xA0A0A0};
          return D.State >= 1 && D.State <= 4 ? c[D.State - 1] : c[0];
        }
        default:
          return clNone;
      }
    case teEdit:
    case teListView:
    case teTreeview:
      return D.State == 4 ? 0xF0F0F0 : 0xFFFFFF;
    case teComboBox:
      return D.State == 4 ? 0xCCCCCC : 0xE1E1E1;
    case teProgress:
      return D.Part == 3 || D.Part == 4 ? 0x25B006 : 0xE6E6E6;  // the chunks, then the bar
    case teScrollBar:
      return D.Part <= 2 ? 0xCDCDCD : 0xF0F0F0;  // arrows and thumbs, then the tracks
    case teTab:
      return D.State == 3 ? 0xFFFFFF : 0xF0F0F0;  // the selected tab is white
    case teHeader: {
      // Header items: normal, hot, pressed.
      static const TColor c[] = {0xFFFFFF, 0xFCEBD9, 0xF7DCC0};
      return D.Part == 1 && D.State >= 2 && D.State <= 3 ? c[D.State - 1] : c[0];
    }
    case teGrid: {
      TColor c = clNone;
      ZvGetElementColor(nullptr, D, ecFillColor, c);
      return c;
    }
    default:
      return ColorToRGB(clBtnFace);
  }
}

bool TSystemStyle::DoDrawElement(HDC DC, const TThemedElementDetails& D, const TRect& R, const TRect*, int) {
  if (!Enabled() || !DC) return false;
  DrawTableElement(DC, D, R);
  return true;
}

void TSystemStyle::DrawTableElement(HDC DC, const TThemedElementDetails& D, const TRect& R, TColor AFill) {
  TColor c = AFill != clNone ? AFill : SystemElementColor(D);
  if (c == clNone) return;
  auto frame = [&](TColor AColor) {
    DC->SetPenColor(AColor);
    DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                  {R.Left, R.Top}});
  };
  if (D.Element == teButton && D.Part == 4) {
    // The group box's frame element is a frame only.
    frame(c);
    return;
  }
  if (D.Element == teButton && D.Part == 7) {
    // The command link's arrow: a shaft and its head, on the face.
    int half = std::max(3, std::min(R.Width(), R.Height()) / 4);
    int cx = R.Left + R.Width() / 2, cy = R.Top + R.Height() / 2, tip = cx + half;
    DC->SetBrushColor(c);
    DC->FillRect(Rect(cx - half, cy - 1, cx + 1, cy + 1));
    for (int i = 0; i <= half; ++i) DC->FillRect(Rect(tip - i, cy - i, tip - i + 1, cy + i + 1));
    return;
  }
  if (D.Element == teButton && (D.Part == 2 || D.Part == 3)) {
    // The mixed states (9 to 12) of a check box show a square in the well.
    bool mixed = D.Part == 3 && D.State >= 9, checked = D.State >= 5 && !mixed,
         disabled = D.State == 4 || D.State == 8 || D.State == 12;
    TColor border = disabled ? 0xBCBCBC : 0x333333;
    int d = std::min(R.Width(), R.Height());
    int l = R.Left + (R.Width() - d) / 2, t = R.Top + (R.Height() - d) / 2;
    if (D.Part == 2) {
      // Round: a white well, its ring, and the dot in the checked colour.
      ZvFillDisc(DC, l, t, d, disabled ? 0xF0F0F0 : 0xFFFFFF);
      ZvDrawRing(DC, l, t, d, border, border);
      if (checked) ZvFillDisc(DC, l + d / 2.0 - d / 4.0, t + d / 2.0 - d / 4.0, d / 2.0, c);
    } else {
      TRect box = Rect(l, t, l + d, t + d);
      DC->SetBrushColor(checked ? c : (disabled ? 0xF0F0F0 : 0xFFFFFF));
      DC->FillRect(box);
      DC->SetPenColor(checked ? c : border);
      DC->Polyline({{box.Left, box.Top}, {box.Right - 1, box.Top}, {box.Right - 1, box.Bottom - 1},
                    {box.Left, box.Bottom - 1}, {box.Left, box.Top}});
      if (checked) ZvDrawCheckMark(DC, box, 0xFFFFFF);
      if (mixed && box.Width() > 6) {
        DC->SetBrushColor(c);
        DC->FillRect(Rect(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3));
      }
    }
    return;
  }
  DC->SetBrushColor(c);
  DC->FillRect(R);
  // The arrows of scroll bars and the combo box's button.
  if (D.Element == teScrollBar && D.Part == 1 && D.State >= 1)
    ZvDrawArrow(DC, R, (D.State - 1) / 4, (D.State - 1) % 4 == 3 ? 0xA0A0A0 : 0x606060);
  if (D.Element == teComboBox && D.Part == 1) ZvDrawArrow(DC, R, 1, D.State == 4 ? 0xA0A0A0 : 0x606060);
  if (D.Element == teSpin && D.Part >= 1 && D.Part <= 4) {
    // Up, down, then the horizontal pair: right ("up") and left ("down").
    static const int kDirections[] = {0, 1, 3, 2};
    ZvDrawArrow(DC, R, kDirections[D.Part - 1], D.State == 4 ? 0xA0A0A0 : 0x606060);
    frame(0xADADAD);
  }
  if (D.Element == teButton || D.Element == teEdit || D.Element == teComboBox || D.Element == teProgress) {
    DC->SetPenColor(0xADADAD);
    DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                  {R.Left, R.Top}});
  }
  if (D.Element == teTab && D.Part == 9) frame(0xADADAD);
  if (D.Element == teTab && D.Part >= 1 && D.Part <= 8) {
    // A tab is open towards its pane.
    DC->SetPenColor(0xADADAD);
    DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom}});
  }
}

bool TSystemStyle::DoDrawText(HDC DC, const TThemedElementDetails& D, StringView S, TRect& R, TTextFormat Flags,
                              const TStyleTextOptions& Options, int) {
  if (!Enabled() || !DC) return false;
  TColor c = (Options.Flags & stfTextColor) ? Options.TextColor
             : (D.Element == teButton && (D.State == 4 || D.State == 8)) ? clGrayText
                                                                          : clWindowText;
  DC->SetTextColor(ColorToRGB(c));
  DC->DrawText(S, R, TextFormatFlags(Flags));
  return true;
}

TColor TSystemStyle::GetStyleColor(TStyleColor AColor) const {
  switch (AColor) {
    case scBorder: return ColorToRGB(clWindowFrame);
    case scButtonDisabled: case scButtonFocused: case scButtonHot: case scButtonNormal: case scButtonPressed:
    case scPanel: case scPanelDisabled: case scSplitter: case scGenericBackground: case scWindow:
    case scCategoryPanelGroup:
      return ColorToRGB(clBtnFace);
    case scComboBoxDisabled: case scEditDisabled: case scListBoxDisabled:
      return ColorToRGB(clBtnFace);
    default:
      return ColorToRGB(clWindow);
  }
}

TColor TSystemStyle::GetStyleFontColor(TStyleFont AFont) const {
  switch (AFont) {
    case sfButtonTextDisabled: return ColorToRGB(clGrayText);
    case sfButtonTextNormal: return ColorToRGB(clBtnText);
    case sfCaptionTextNormal: return ColorToRGB(clCaptionText);
    case sfToolItemTextSelected: return ColorToRGB(clHighlightText);
    default: return ColorToRGB(clWindowText);
  }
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

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedScrollBar D) {
  if (D >= tsArrowBtnUpNormal && D <= tsArrowBtnRightDisabled) return {teScrollBar, 1, D - tsArrowBtnUpNormal + 1};
  if (D >= tsThumbBtnHorzNormal && D <= tsThumbBtnVertDisabled) return {teScrollBar, 2, D - tsThumbBtnHorzNormal + 1};
  if (D >= tsLowerTrackHorzNormal && D <= tsUpperTrackVertDisabled)
    return {teScrollBar, 3, D - tsLowerTrackHorzNormal + 1};
  if (D >= tsGripperHorzNormal && D <= tsGripperVertDisabled) return {teScrollBar, 4, D - tsGripperHorzNormal + 1};
  if (D >= tsSizeBoxRightAlign) return {teScrollBar, 5, D - tsSizeBoxRightAlign + 1};
  return {teScrollBar, 0, 0};
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

TThemedElementDetails ZvElementDetails(TThemedTab ADetail) {
  if (ADetail == ttPane) return {teTab, 9, 0};
  if (ADetail == ttBody) return {teTab, 10, 0};
  if (ADetail < ttTabItemNormal) return {teTab, 0, 0};
  const int n = ADetail - ttTabItemNormal;
  return {teTab, 1 + n / 5, 1 + n % 5};
}

TThemedElementDetails ZvElementDetails(TThemedTreeview ADetail) {
  if (ADetail >= ttItemNormal && ADetail <= ttItemHotSelected) return {teTreeview, 1, ADetail - ttItemNormal + 1};
  if (ADetail == ttGlyphClosed || ADetail == ttGlyphOpened) return {teTreeview, 2, ADetail - ttGlyphClosed + 1};
  if (ADetail == ttBranch) return {teTreeview, 3, 0};
  if (ADetail == ttHotGlyphClosed || ADetail == ttHotGlyphOpened) return {teTreeview, 4, ADetail - ttHotGlyphClosed + 1};
  return {teTreeview, 0, 0};
}

TThemedElementDetails ZvElementDetails(TThemedToolBar ADetail) {
  if (ADetail < ttbButtonNormal) return {teToolBar, 0, 0};
  int v = ADetail - ttbButtonNormal;
  return {teToolBar, v / 8 + 1, v % 8 + 1};
}

TThemedElementDetails ZvElementDetails(TThemedStatus ADetail) {
  switch (ADetail) {
    case tsPane: return {teStatus, 1, 0};
    case tsGripperPane: return {teStatus, 2, 0};
    case tsGripper: return {teStatus, 3, 0};
    default: return {teStatus, 0, 0};
  }
}

TThemedElementDetails ZvElementDetails(TThemedGrid ADetail) {
  struct TSpan {
    TThemedGrid First;
    int Count;
  };
  static const TSpan parts[] = {{tgCellNormal, 5},          {tgFixedCellNormal, 3},     {tgGradientCellNormal, 5},
                                {tgGradientFixedCellNormal, 3}, {tgClassicCellNormal, 5}, {tgClassicFixedCellNormal, 3},
                                {tgDropDownButtonNormal, 4},    {tgEllipsisButtonNormal, 3}};
  for (int i = 0; i < 8; ++i)
    if (ADetail >= parts[i].First && ADetail < parts[i].First + parts[i].Count)
      return {teGrid, i + 1, ADetail - parts[i].First + 1};
  return {teGrid, 0, 0};
}

bool ZvGetElementColor(TCustomStyleServices* AStyle, const TThemedElementDetails& D, TElementColor APart,
                       TColor& AColor) {
  TCustomStyleServices* style = AStyle ? AStyle : StyleServices();
  if (D.Element == teTreeview && D.Part == 1 && APart == ecTextColor) {
    AColor = D.State == 4 ? style->GetSystemColor(clGrayText) : style->GetStyleFontColor(sfWindowTextNormal);
    return true;
  }
  if (D.Element == teTreeview && D.Part == 3 && APart == ecBorderColor) {
    AColor = style->GetSystemColor(clBtnShadow);
    return true;
  }
  if (D.Element != teGrid) {
    if (APart != ecFillColor) return false;
    AColor = TSystemStyle::SystemElementColor(D);
    return AColor != clNone;
  }
  // Border, fill, text, gradient start and end of each part's states.
  struct TColors {
    TColor Border, Fill, Text, Gradient1, Gradient2;
  };
  static const TColors cells[] = {{0xF0F0F0, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF},
                                  {0xE8C89A, 0xF7E4CC, 0x000000, 0xF7E4CC, 0xF7E4CC}};
  static const TColors fixed[] = {{0xD5D5D5, 0xF0F0F0, 0x000000, 0xFFFFFF, 0xF0F0F0},
                                  {0xE8C89A, 0xFBF1E5, 0x000000, 0xFFFFFF, 0xFBF1E5},
                                  {0xD8A868, 0xF7E4CC, 0x000000, 0xF7E4CC, 0xFFFFFF}};
  static const TColors gradientCells[] = {{0xD5D5D5, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF},
                                          {0xC08040, 0xF0D0A0, 0xFFFFFF, 0xE8B070, 0xC88030}};
  static const TColors gradientFixed[] = {{0xB5B5B5, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xDCDCDC},
                                          {0xB5B5B5, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xF0E0C8},
                                          {0xB5B5B5, 0xDCDCDC, 0x000000, 0xDCDCDC, 0xFFFFFF}};
  static const TColors classicCells[] = {{0xC0C0C0, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF},
                                         {0xC0C0C0, 0xD77800, 0xFFFFFF, 0xD77800, 0xD77800}};
  static const TColors classicFixed[] = {{0x000000, 0xF0F0F0, 0x000000, 0xF0F0F0, 0xF0F0F0},
                                         {0x000000, 0xF8F8F8, 0x000000, 0xF8F8F8, 0xF8F8F8},
                                         {0x000000, 0xE0E0E0, 0x000000, 0xE0E0E0, 0xE0E0E0}};
  static const TColors buttons[] = {{0xADADAD, 0xE1E1E1, 0x000000, 0xE1E1E1, 0xE1E1E1},
                                    {0xD77800, 0xFBF1E5, 0x000000, 0xFBF1E5, 0xFBF1E5},
                                    {0xB86600, 0xF7E4CC, 0x000000, 0xF7E4CC, 0xF7E4CC},
                                    {0xBCBCBC, 0xCCCCCC, 0x838383, 0xCCCCCC, 0xCCCCCC}};
  const TColors* c = nullptr;
  int state = std::max(D.State, 1);
  // The row-selected cells take the selected cell's colours.
  int cell = state >= 2 ? 1 : 0;
  switch (D.Part) {
    case 1: c = &cells[cell]; break;
    case 2: c = &fixed[std::min(state, 3) - 1]; break;
    case 3: c = &gradientCells[cell]; break;
    case 4: c = &gradientFixed[std::min(state, 3) - 1]; break;
    case 5: c = &classicCells[cell]; break;
    case 6: c = &classicFixed[std::min(state, 3) - 1]; break;
    case 7: c = &buttons[std::min(state, 4) - 1]; break;
    case 8: c = &buttons[std::min(state, 3) - 1]; break;
    default: return false;
  }
  switch (APart) {
    case ecBorderColor: AColor = c->Border; break;
    case ecFillColor: AColor = c->Fill; break;
    case ecTextColor: AColor = c->Text; break;
    case ecGradientColor1: AColor = c->Gradient1; break;
    case ecGradientColor2: AColor = c->Gradient2; break;
  }
  return true;
}
