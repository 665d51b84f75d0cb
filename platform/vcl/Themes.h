// A headless stand-in of the visual class library's style engine, only as
// large as the framework's style classes need, built to grow into the
// visual layer: element details (element, part, state), style services
// with their drawing entry points, the system style (which reports itself
// disabled: this platform has no system look to draw), the style manager
// (registered and active styles, system hooks, the engine class, the
// drawing interface's start and end) and the style-hook registry.
#pragma once

#include <vector>

#include "Canvas.h"

enum TThemedElement {
  teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu, tePage, teProgress,
  teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab, teTaskBand, teTaskBar, teToolBar, teToolTip,
  teTrackBar, teTrayNotify, teTreeview, teWindow, tePanel, teTextLabel, teGrid, teCategoryButtons
};

inline constexpr int kThemedElementCount = teCategoryButtons + 1;
// The element's name without its prefix ("ComboBox").
UnicodeString ThemedElementName(TThemedElement AElement);

struct TThemedElementDetails {
  TThemedElement Element = teButton;
  int Part = 0;
  int State = 0;
  bool operator==(const TThemedElementDetails&) const = default;
};

enum TThemedButton {
  tbButtonDontCare, tbButtonRoot,
  tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled, tbPushButtonDefaulted,
  tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
  tbRadioButtonUncheckedDisabled, tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot,
  tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
  tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedDisabled,
  tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled,
  tbGroupBoxNormal, tbGroupBoxDisabled, tbUserButton
};

enum TThemedComboBox {
  tcComboBoxDontCare, tcComboBoxRoot,
  tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed, tcDropDownButtonDisabled
};

enum TThemedExplorerBar {
  tebExplorerBarDontCare, tebExplorerBarRoot, tebHeaderBackgroundNormal, tebHeaderBackgroundHot,
  tebHeaderBackgroundPressed, tebHeaderCloseNormal, tebHeaderCloseHot, tebHeaderClosePressed, tebHeaderPinNormal,
  tebHeaderPinHot, tebHeaderPinPressed, tebIEBarMenuNormal, tebNormalGroupBackground, tebNormalGroupHead,
  tebSpecialGroupBackground, tebSpecialGroupHead
};

enum TThemedStartPanel {
  tspStartPanelDontCare, tspStartPanelRoot, tspUserPane, tspMorePrograms, tspMoreProgramsArrowNormal,
  tspMoreProgramsArrowHot, tspMoreProgramsArrowPressed, tspProgList, tspProgListSeparator, tspPlacesList,
  tspPlacesListSeparator, tspLogOff, tspLogOffButtonsNormal, tspUserPicture, tspPreview
};

enum TThemedHeader { thHeaderDontCare, thHeaderRoot, thHeaderItemNormal, thHeaderItemHot, thHeaderItemPressed };

// The style's font colours.
enum TStyleFont {
  sfButtonTextNormal, sfButtonTextDisabled, sfCaptionTextNormal, sfEditBoxTextNormal, sfHeaderSectionTextNormal,
  sfMenuItemTextNormal, sfTextLabelNormal, sfToolItemTextNormal, sfToolItemTextSelected, sfWindowTextNormal
};
inline constexpr int kStyleFontCount = sfWindowTextNormal + 1;
// The style font's name as style files write it ("HeaderSectionTextNormal").
UnicodeString StyleFontName(TStyleFont AFont);

// The style's element colours.
enum TStyleColor {
  scBorder, scButtonDisabled, scButtonFocused, scButtonHot, scButtonNormal, scButtonPressed, scCategoryButtons,
  scCategoryButtonsGradientBase, scCategoryButtonsGradientEnd, scCategoryPanelGroup, scComboBox,
  scComboBoxDisabled, scEdit, scEditDisabled, scGrid, scGenericBackground, scGenericGradientBase,
  scGenericGradientEnd, scHintGradientBase, scHintGradientEnd, scListBox, scListBoxDisabled, scListView, scPanel,
  scPanelDisabled, scSplitter, scToolBarGradientBase, scToolBarGradientEnd, scTreeView, scWindow
};
inline constexpr int kStyleColorCount = scWindow + 1;
// The name without its prefix ("ButtonDisabled").
UnicodeString StyleColorName(TStyleColor AColor);

// Text formats (a set, one bit each).
enum TTextFormats : uint32_t {
  tfBottom = 1u << 0, tfCalcRect = 1u << 1, tfCenter = 1u << 2, tfEndEllipsis = 1u << 3, tfExpandTabs = 1u << 4,
  tfLeft = 1u << 5, tfNoClip = 1u << 6, tfNoPrefix = 1u << 7, tfRight = 1u << 8, tfRtlReading = 1u << 9,
  tfSingleLine = 1u << 10, tfTop = 1u << 11, tfVerticalCenter = 1u << 12, tfWordBreak = 1u << 13
};
using TTextFormat = uint32_t;
// The system text call's flags of a text format.
uint32_t TextFormatFlags(TTextFormat AFormat);

enum : uint32_t { stfTextColor = 1, stfBorderColor = 2, stfShadowColor = 4, stfGlowSize = 8 };
struct TStyleTextOptions {
  uint32_t Flags = 0;
  TColor TextColor = clWindowText;
  TColor BorderColor = clNone;
  TColor ShadowColor = clNone;
  int GlowSize = 0;
};

// What every style answers and draws.
class TCustomStyleServices {
 public:
  virtual ~TCustomStyleServices() = default;
  virtual UnicodeString Name() const = 0;
  // Whether the style draws at all.
  virtual bool Enabled() const { return true; }
  virtual bool IsSystemStyle() const { return false; }

  virtual TThemedElementDetails GetElementDetails(TThemedButton ADetail);
  virtual TThemedElementDetails GetElementDetails(TThemedComboBox ADetail);
  virtual TThemedElementDetails GetElementDetails(TThemedExplorerBar ADetail);
  virtual TThemedElementDetails GetElementDetails(TThemedStartPanel ADetail);
  virtual TThemedElementDetails GetElementDetails(TThemedHeader ADetail);

  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect = nullptr,
                   int DPI = 0) {
    return DoDrawElement(DC, Details, R, ClipRect, DPI);
  }
  bool DrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                const TStyleTextOptions& Options, int DPI = 0) {
    return DoDrawText(DC, Details, S, R, Flags, Options, DPI);
  }
  bool GetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                             TRect& ContentRect) {
    return DoGetElementContentRect(DC, Details, BoundingRect, ContentRect);
  }
  // A system colour as this style shows it; other colours unchanged.
  virtual TColor GetSystemColor(TColor AColor) const { return ColorToRGB(AColor); }
  virtual TColor GetStyleColor(TStyleColor AColor) const { return clNone; }
  virtual TColor GetStyleFontColor(TStyleFont AFont) const { return ColorToRGB(clWindowText); }

 protected:
  virtual bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect,
                             int DPI) = 0;
  virtual bool DoDrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                          const TStyleTextOptions& Options, int DPI) = 0;
  virtual bool DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                                       TRect& ContentRect);
};

// The system look: disabled here, draws nothing, shows the platform's
// default palette.
class TSystemStyle : public TCustomStyleServices {
 public:
  UnicodeString Name() const override { return u"Windows"; }
  bool Enabled() const override { return false; }
  bool IsSystemStyle() const override { return true; }

 protected:
  bool DoDrawElement(HDC, const TThemedElementDetails&, const TRect&, const TRect*, int) override { return false; }
  bool DoDrawText(HDC, const TThemedElementDetails&, StringView, TRect&, TTextFormat, const TStyleTextOptions&,
                  int) override {
    return false;
  }
};

// The style engine and its hook registry: a style hook class registered
// for a control class (both by class name).
class TStyleEngine {
 public:
  TStyleEngine() = delete;
  static void RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static void UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static bool IsStyleHookRegistered(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static int StyleHookCount();
};
// An engine class as a value: the engine's name, empty for none.
using TStyleEngineClass = const char16_t*;
inline constexpr TStyleEngineClass kStyleEngineClass = u"TStyleEngine";

enum : uint32_t { shMenus = 1, shDialogs = 2, shToolTips = 4 };

// Registered styles are not owned.
class TStyleManager {
 public:
  TStyleManager() = delete;
  static void RegisterStyle(TCustomStyleServices* AStyle);
  static void UnRegisterStyle(TCustomStyleServices* AStyle);
  static bool IsRegistered(const TCustomStyleServices* AStyle);
  // Makes the style active (registering it); nullptr activates the system
  // style.
  static void SetStyle(TCustomStyleServices* AStyle);
  static TCustomStyleServices* ActiveStyle();
  static TCustomStyleServices* SystemStyle();
  static uint32_t SystemHooks();
  static void SetSystemHooks(uint32_t AHooks);
  static TStyleEngineClass EngineClass();
  static void SetEngineClass(TStyleEngineClass AClass);
  // The drawing interface's global start and end (counted).
  static void InitStyleAPI();
  static void FinalizeStyleAPI();
  static int StyleAPIUsers();
};

// The active style.
inline TCustomStyleServices* StyleServices() { return TStyleManager::ActiveStyle(); }
