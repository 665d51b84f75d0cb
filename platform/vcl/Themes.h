// A headless stand-in of the visual class library's style engine, only as
// large as the framework's style classes need, built to grow into the
// visual layer: element details (element, part, state), style services
// with their drawing entry points, the system style (which reports itself
// disabled: this platform has no system look to draw), the style manager
// (registered and active styles, system hooks, the engine class, the
// drawing interface's start and end) and the style-hook registry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Messages.h"
#include "SysUtils.h"

class TControl;

enum TThemedElement {
  teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu, tePage, teProgress,
  teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab, teTaskBand, teTaskBar, teToolBar, teToolTip,
  teTrackBar, teTrayNotify, teTreeview, teWindow, tePanel, teTextLabel, teGrid, teCategoryButtons
};

inline constexpr int kThemedElementCount = teCategoryButtons + 1;
// The element's name without its prefix ("ComboBox").
UnicodeString ThemedElementName(TThemedElement AElement);

enum TElementSize { esMinimum, esActual, esStretch };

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
  tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed, tbCheckBoxMixedDisabled,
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

// Scroll-bar elements: part 1 the arrow buttons (up, down, left, right;
// normal, hot, pressed, disabled each), 2 the thumbs (horizontal, then
// vertical), 3 the tracks (lower and upper horizontal, lower and upper
// vertical), 4 the grippers, 5 the size box.
enum TThemedScrollBar {
  tsScrollBarDontCare, tsScrollBarRoot,
  tsArrowBtnUpNormal, tsArrowBtnUpHot, tsArrowBtnUpPressed, tsArrowBtnUpDisabled,
  tsArrowBtnDownNormal, tsArrowBtnDownHot, tsArrowBtnDownPressed, tsArrowBtnDownDisabled,
  tsArrowBtnLeftNormal, tsArrowBtnLeftHot, tsArrowBtnLeftPressed, tsArrowBtnLeftDisabled,
  tsArrowBtnRightNormal, tsArrowBtnRightHot, tsArrowBtnRightPressed, tsArrowBtnRightDisabled,
  tsThumbBtnHorzNormal, tsThumbBtnHorzHot, tsThumbBtnHorzPressed, tsThumbBtnHorzDisabled,
  tsThumbBtnVertNormal, tsThumbBtnVertHot, tsThumbBtnVertPressed, tsThumbBtnVertDisabled,
  tsLowerTrackHorzNormal, tsLowerTrackHorzHot, tsLowerTrackHorzPressed, tsLowerTrackHorzDisabled,
  tsUpperTrackHorzNormal, tsUpperTrackHorzHot, tsUpperTrackHorzPressed, tsUpperTrackHorzDisabled,
  tsLowerTrackVertNormal, tsLowerTrackVertHot, tsLowerTrackVertPressed, tsLowerTrackVertDisabled,
  tsUpperTrackVertNormal, tsUpperTrackVertHot, tsUpperTrackVertPressed, tsUpperTrackVertDisabled,
  tsGripperHorzNormal, tsGripperHorzHot, tsGripperHorzPressed, tsGripperHorzDisabled,
  tsGripperVertNormal, tsGripperVertHot, tsGripperVertPressed, tsGripperVertDisabled,
  tsSizeBoxRightAlign, tsSizeBoxLeftAlign
};

// Tab elements: part 1 the tab items (normal, hot, selected, disabled,
// focused), 2 those at the left edge, 3 at the right edge, 4 at both edges
// (the painters' side and bottom tabs), 9 the pane, 10 the body.
enum TThemedTab {
  ttTabDontCare, ttTabRoot,
  ttTabItemNormal, ttTabItemHot, ttTabItemSelected, ttTabItemDisabled, ttTabItemFocused,
  ttTabItemLeftEdgeNormal, ttTabItemLeftEdgeHot, ttTabItemLeftEdgeSelected, ttTabItemLeftEdgeDisabled,
  ttTabItemLeftEdgeFocused,
  ttTabItemRightEdgeNormal, ttTabItemRightEdgeHot, ttTabItemRightEdgeSelected, ttTabItemRightEdgeDisabled,
  ttTabItemRightEdgeFocused,
  ttTabItemBothEdgeNormal, ttTabItemBothEdgeHot, ttTabItemBothEdgeSelected, ttTabItemBothEdgeDisabled,
  ttTabItemBothEdgeFocused,
  ttPane, ttBody
};
TThemedElementDetails ZvElementDetails(TThemedTab ADetail);

// Tree-view elements: part 1 the items (normal, hot, selected, disabled,
// selected without focus, hot and selected), 2 the expand glyphs (closed,
// opened), 3 the branch lines, 4 the hot glyphs (closed, opened).
enum TThemedTreeview {
  ttTreeviewDontCare, ttTreeviewRoot,
  ttItemNormal, ttItemHot, ttItemSelected, ttItemDisabled, ttItemSelectedNotFocus, ttItemHotSelected,
  ttGlyphClosed, ttGlyphOpened, ttBranch, ttHotGlyphClosed, ttHotGlyphOpened
};
TThemedElementDetails ZvElementDetails(TThemedTreeview ADetail);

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
  virtual TThemedElementDetails GetElementDetails(TThemedScrollBar ADetail);

  // Every call is written to the style drawing log (ZvStyleDrawLog).
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect = nullptr,
                   int DPI = 0);
  bool DrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                const TStyleTextOptions& Options, int DPI = 0) {
    return DoDrawText(DC, Details, S, R, Flags, Options, DPI);
  }
  // The size an element is drawn in (esActual: as the style draws it);
  // false for an element of no fixed size.
  bool GetElementSize(HDC DC, const TThemedElementDetails& Details, TElementSize ElementSize, TSize& Size) {
    return DoGetElementSize(DC, Details, ElementSize, Size);
  }
  bool GetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                             TRect& ContentRect) {
    return DoGetElementContentRect(DC, Details, BoundingRect, ContentRect);
  }
  // The extent of a text as the style draws it in the device context's
  // font (left and top 0); every style answers.
  bool GetTextExtent(HDC DC, const TThemedElementDetails& Details, StringView Text, TTextFormat Flags,
                     TRect& ExtentRect) {
    return DoGetTextExtent(DC, Details, Text, Flags, ExtentRect);
  }
  // The focus rectangle of a cell or an item in the style's own look;
  // false when the style gives none (the caller then inverts dotted
  // pixels, as without a style). Written to the style drawing log when
  // drawn.
  bool DrawFocusRect(HDC DC, const TRect& R);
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
  virtual bool DoDrawFocusRect(HDC DC, const TRect& R) { return false; }
  // Check boxes and radio buttons are 13 x 13.
  virtual bool DoGetElementSize(HDC DC, const TThemedElementDetails& Details, TElementSize ElementSize, TSize& Size);
  virtual bool DoGetTextExtent(HDC DC, const TThemedElementDetails& Details, StringView Text, TTextFormat Flags,
                               TRect& ExtentRect);
};

// The system look. Switched off at start (this platform has no system
// look, so the framework picks its own); tests switch it on
// (TStyleManager::SetSystemStyleEnabled), and then it draws every element
// from a built-in table (SystemElementColor) in the platform's default
// palette. Switched off it draws nothing: controls paint the classic way
// (DrawFrameControl, DrawEdge).
class TSystemStyle : public TCustomStyleServices {
 public:
  UnicodeString Name() const override { return u"Windows"; }
  bool Enabled() const override;
  bool IsSystemStyle() const override { return true; }
  TColor GetStyleColor(TStyleColor AColor) const override;
  TColor GetStyleFontColor(TStyleFont AFont) const override;
  // The table: the fill of an element's part in a state (clNone: the
  // element is not drawn).
  static TColor SystemElementColor(const TThemedElementDetails& Details);
  // Draws the element the way the built-in table does (whatever the
  // system style's state): its face in AFill (clNone: the table's colour)
  // with its frame or glyph (marks, arrows, the group box's frame only).
  static void DrawTableElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, TColor AFill = clNone);

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect,
                     int DPI) override;
  bool DoDrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                  const TStyleTextOptions& Options, int DPI) override;
  // Push buttons keep a margin of 2 round their content.
  bool DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                               TRect& ContentRect) override;
};

// What a style hook answers: it lives per control while a custom style is
// active and sees every message before the control does. A hook that
// handles a message sets Handled; the control then does not see it.
class TStyleHook {
 public:
  explicit TStyleHook(TControl* AControl) : fControl(AControl) {}
  TStyleHook(const TStyleHook&) = delete;
  TStyleHook& operator=(const TStyleHook&) = delete;
  virtual ~TStyleHook() = default;
  TControl* Control() const { return fControl; }
  bool Handled() const { return fHandled; }
  // Runs WndProc; true when the hook handled the message.
  bool HandleMessage(TMessage& Message);

 protected:
  virtual void WndProc(TMessage& Message) {}
  void SetHandled(bool AValue) { fHandled = AValue; }
  // The control's own handling of the message (its Dispatch).
  void CallDefaultProc(TMessage& Message);

 private:
  TControl* fControl;
  bool fHandled = false;
};
using TStyleHookFactory = std::function<std::unique_ptr<TStyleHook>(TControl*)>;

ZRL_DECLARE_EXCEPTION(EStyleEngineException, Exception);

// A free-standing function for every form and control, as the style
// broadcasts send: forms in the screen's order, each form before its
// controls, controls depth-first in their parent's Controls order.
void ZvForEveryControl(const std::function<void(TControl*)>& AProc);
// Sends the message to every form and control in that order.
void ZvSendToEveryControl(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);

// The style engine and its hook registry: a style hook class registered
// for a control class (both by class name). A registration serves the
// exact class only, never its descendants; the latest registration for a
// class wins. The hook classes themselves are made through the factories
// of RegisterStyleHookClass; a registration whose hook class has no
// factory makes no hook.
class TStyleEngine {
 public:
  TStyleEngine() = delete;
  // A pair registered twice raises EStyleEngineException.
  static void RegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static void UnRegisterStyleHook(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static bool IsStyleHookRegistered(const UnicodeString& AControlClass, const UnicodeString& AStyleHookClass);
  static int StyleHookCount();
  // The factory of a hook class (a later one replaces an earlier one; an
  // empty one removes it).
  static void RegisterStyleHookClass(const UnicodeString& AStyleHookClass, TStyleHookFactory AFactory);
  // The hook of a control (made on first use), nullptr when no custom
  // style is active or no hook is registered for its class.
  static TStyleHook* FindHook(TControl* AControl);
  // Called by controls before their own handling of a message.
  static bool HandleMessage(TControl* AControl, TMessage& Message);
  // Called by a control's destructor: its hook goes.
  static void ControlDestroyed(TControl* AControl);
  // Every hook goes (style change, registration change).
  static void ReleaseHooks();
  static int LiveHookCount();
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
  // style. A change of the active style renews the hooks and sends
  // CM_STYLECHANGED to every form and control (then repaints them).
  static void SetStyle(TCustomStyleServices* AStyle);
  // Switches the system style's drawing on or off (off at start); a
  // change while the system style is active is a style change.
  static void SetSystemStyleEnabled(bool AValue);
  // Styles off: the system style is active and does not draw.
  static bool StylesOff() { return !ActiveStyle()->Enabled(); }
  // A style other than the system style is active.
  static bool IsCustomStyleActive() { return !ActiveStyle()->IsSystemStyle(); }
  // What a style change does (also after SetSystemStyleEnabled).
  static void NotifyStyleChanged();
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

// Every DrawElement and DrawFrameControl call as a text line
// ("DrawElement Windows Button 3 1 0,0,13,13").
std::vector<std::string> ZvStyleDrawLog();
void ZvClearStyleDrawLog();
void ZvStyleDrawLogAdd(std::string ALine);

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tool-bar elements: seven parts (button, drop-down button, split button,
// its arrow, separator, vertical separator, drop-down glyph), eight states
// each (normal, hot, pressed, disabled, checked, checked hot, near hot,
// other side hot).
enum TThemedToolBar {
  ttbToolBarDontCare, ttbToolBarRoot,
  ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled, ttbButtonChecked, ttbButtonCheckedHot, ttbButtonNearHot, ttbButtonOtherSideHot,
  ttbDropDownButtonNormal, ttbDropDownButtonHot, ttbDropDownButtonPressed, ttbDropDownButtonDisabled, ttbDropDownButtonChecked, ttbDropDownButtonCheckedHot, ttbDropDownButtonNearHot, ttbDropDownButtonOtherSideHot,
  ttbSplitButtonNormal, ttbSplitButtonHot, ttbSplitButtonPressed, ttbSplitButtonDisabled, ttbSplitButtonChecked, ttbSplitButtonCheckedHot, ttbSplitButtonNearHot, ttbSplitButtonOtherSideHot,
  ttbSplitButtonDropDownNormal, ttbSplitButtonDropDownHot, ttbSplitButtonDropDownPressed, ttbSplitButtonDropDownDisabled, ttbSplitButtonDropDownChecked, ttbSplitButtonDropDownCheckedHot, ttbSplitButtonDropDownNearHot, ttbSplitButtonDropDownOtherSideHot,
  ttbSeparatorNormal, ttbSeparatorHot, ttbSeparatorPressed, ttbSeparatorDisabled, ttbSeparatorChecked, ttbSeparatorCheckedHot, ttbSeparatorNearHot, ttbSeparatorOtherSideHot,
  ttbSeparatorVertNormal, ttbSeparatorVertHot, ttbSeparatorVertPressed, ttbSeparatorVertDisabled, ttbSeparatorVertChecked, ttbSeparatorVertCheckedHot, ttbSeparatorVertNearHot, ttbSeparatorVertOtherSideHot,
  ttbDropDownButtonGlyphNormal, ttbDropDownButtonGlyphHot, ttbDropDownButtonGlyphPressed, ttbDropDownButtonGlyphDisabled, ttbDropDownButtonGlyphChecked, ttbDropDownButtonGlyphCheckedHot, ttbDropDownButtonGlyphNearHot, ttbDropDownButtonGlyphOtherSideHot,
};
// Status-bar elements: the bar, a pane, the gripper.
enum TThemedStatus { tsStatusDontCare, tsStatusRoot, tsPane, tsGripperPane, tsGripper };
// The details of a tool-bar or status-bar element (part and state as the
// platform numbers them: part 1 the button, state 1 normal).
TThemedElementDetails ZvElementDetails(TThemedToolBar ADetail);
TThemedElementDetails ZvElementDetails(TThemedStatus ADetail);

// Grid elements: part 1 the cells of the themed look (normal, selected,
// row selected left, centre, right), 2 its fixed cells (normal, hot,
// pressed), 3 and 4 the same of the gradient look, 5 and 6 of the classic
// look, 7 the drop-down button and 8 the ellipsis button of an in-place
// editor (normal, hot, pressed, disabled).
enum TThemedGrid {
  tgGridDontCare, tgGridRoot,
  tgCellNormal, tgCellSelected, tgCellRowSelectedLeft, tgCellRowSelectedCenter, tgCellRowSelectedRight,
  tgFixedCellNormal, tgFixedCellHot, tgFixedCellPressed,
  tgGradientCellNormal, tgGradientCellSelected, tgGradientCellRowSelectedLeft, tgGradientCellRowSelectedCenter,
  tgGradientCellRowSelectedRight,
  tgGradientFixedCellNormal, tgGradientFixedCellHot, tgGradientFixedCellPressed,
  tgClassicCellNormal, tgClassicCellSelected, tgClassicCellRowSelectedLeft, tgClassicCellRowSelectedCenter,
  tgClassicCellRowSelectedRight,
  tgClassicFixedCellNormal, tgClassicFixedCellHot, tgClassicFixedCellPressed,
  tgDropDownButtonNormal, tgDropDownButtonHot, tgDropDownButtonPressed, tgDropDownButtonDisabled,
  tgEllipsisButtonNormal, tgEllipsisButtonHot, tgEllipsisButtonPressed
};
TThemedElementDetails ZvElementDetails(TThemedGrid ADetail);

// The colours of an element's parts.
enum TElementColor { ecBorderColor, ecFillColor, ecTextColor, ecGradientColor1, ecGradientColor2 };
// The colour a style gives an element's part: every style answers the
// built-in table of the grid elements (a part the table leaves open is
// the element's fill, never clNone); tree items answer their text
// colours (a disabled item the style's grey text, others the style's
// window text) and the tree's branch lines their border (the style's
// button shadow), from AStyle (nullptr: the active style); other elements
// answer their fill from the system table and no other part. False when
// there is none.
bool ZvGetElementColor(TCustomStyleServices* AStyle, const TThemedElementDetails& ADetails, TElementColor APart,
                       TColor& AColor);
