// Common controls of the visual class library, by family: the progress
// bar (TProgressBar over "msctls_progress32"); the bars (TToolButton and
// TToolBar over "ToolbarWindow32", TStatusPanel, TStatusPanels and
// TStatusBar over "msctls_statusbar32"); the tabs (ZvTabItems and
// TZvTabStrings over the native tab window, TCustomTabControl,
// TTabControl, TTabSheet, TPageControl); the month calendar
// (TMonthCalendar); the tree view (TTreeNode, TTreeNodes,
// TCustomTreeView, TTreeView); the rich edit (TCustomRichEdit, TRichEdit,
// memos of StdCtrls.h); the list view in report style (TListColumn,
// TListColumns, TListItem, TListItems, TCustomListView, TListView). The
// month calendar, tree and list views are windows of our own; the others
// sit on native window classes of our window layer. Beside them stand the
// platform's records their messages carry (TBBUTTON, NMTOOLBARW,
// MCHITTESTINFO, CHARRANGE, FORMATRANGE), only as deep as the framework
// uses them.
#pragma once

#include "Controls.h"
#include "Themes.h"
#include <memory>
#include "StdCtrls.h"
#include "StringList.h"
#include "VclGraphics.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };
enum TProgressBarStyle { pbstNormal, pbstMarquee };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

enum : UINT {
  PBM_SETRANGE = 0x0401, PBM_SETPOS = 0x0402, PBM_DELTAPOS = 0x0403, PBM_SETSTEP = 0x0404, PBM_STEPIT = 0x0405,
  PBM_SETRANGE32 = 0x0406, PBM_GETRANGE = 0x0407, PBM_GETPOS = 0x0408, PBM_SETMARQUEE = 0x040A,
  PBM_SETSTATE = 0x0410, PBM_GETSTATE = 0x0411
};
enum : WPARAM { PBST_NORMAL = 1, PBST_ERROR = 2, PBST_PAUSED = 3 };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return fMin; }
  void SetMin(int AValue);
  int Max() const { return fMax; }
  void SetMax(int AValue);
  // Kept within Min .. Max.
  int Position() const { return fPosition; }
  void SetPosition(int AValue);
  int Step() const { return fStep; }
  void SetStep(int AValue) { fStep = AValue; }
  // One step; past Max the bar starts again at Min.
  void StepIt();
  // Moves by ADelta, kept within the range.
  void StepBy(int ADelta) { SetPosition(fPosition + ADelta); }
  TProgressBarOrientation Orientation() const { return fOrientation; }
  void SetOrientation(TProgressBarOrientation AValue);
  bool Smooth() const { return fSmooth; }
  void SetSmooth(bool AValue);
  TProgressBarStyle Style() const { return fStyle; }
  void SetStyle(TProgressBarStyle AValue);
  TProgressBarState State() const { return fState; }
  void SetState(TProgressBarState AValue);
  int MarqueeInterval() const { return fMarqueeInterval; }
  void SetMarqueeInterval(int AValue) { fMarqueeInterval = AValue; }

  // The filled part of the client rectangle (empty in marquee style).
  TRect BarRect() const;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void PaintWindow(HDC ADC) override { PaintTo(ADC); }
  void Paint() override;

 private:
  int fMin = 0, fMax = 100, fPosition = 0, fStep = 10, fMarqueeInterval = 10;
  TProgressBarOrientation fOrientation = pbHorizontal;
  bool fSmooth = false;
  TProgressBarStyle fStyle = pbstNormal;
  TProgressBarState fState = pbsNormal;
};

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

class TMenuItem;
class TPopupMenu;
class TToolBar;
class TImageList;

// The tool-bar window's messages, button states and styles.
enum : UINT {
  TB_ENABLEBUTTON = WM_USER + 1, TB_CHECKBUTTON = WM_USER + 2, TB_PRESSBUTTON = WM_USER + 3,
  TB_HIDEBUTTON = WM_USER + 4, TB_ISBUTTONENABLED = WM_USER + 9, TB_ISBUTTONCHECKED = WM_USER + 10,
  TB_ISBUTTONPRESSED = WM_USER + 11, TB_ISBUTTONHIDDEN = WM_USER + 12, TB_SETSTATE = WM_USER + 17,
  TB_GETSTATE = WM_USER + 18, TB_GETBUTTON = WM_USER + 23, TB_BUTTONCOUNT = WM_USER + 24,
  TB_COMMANDTOINDEX = WM_USER + 25, TB_GETITEMRECT = WM_USER + 29, TB_SETBUTTONSIZE = WM_USER + 31,
  TB_SETIMAGELIST = WM_USER + 48, TB_GETIMAGELIST = WM_USER + 49, TB_GETRECT = WM_USER + 51,
  TB_GETBUTTONINFOW = WM_USER + 63, TB_GETHOTITEM = WM_USER + 71, TB_SETHOTITEM = WM_USER + 72,
  TB_GETBUTTONTEXTW = WM_USER + 75, TB_GETITEMDROPDOWNRECT = WM_USER + 103,
};
enum : uint8_t {
  TBSTATE_CHECKED = 0x01, TBSTATE_PRESSED = 0x02, TBSTATE_ENABLED = 0x04, TBSTATE_HIDDEN = 0x08,
  TBSTATE_INDETERMINATE = 0x10, TBSTATE_WRAP = 0x20, TBSTATE_MARKED = 0x80,
};
enum : uint8_t {
  BTNS_BUTTON = 0x00, BTNS_SEP = 0x01, BTNS_CHECK = 0x02, BTNS_GROUP = 0x04, BTNS_CHECKGROUP = 0x06,
  BTNS_DROPDOWN = 0x08, BTNS_AUTOSIZE = 0x10, BTNS_NOPREFIX = 0x20, BTNS_SHOWTEXT = 0x40, BTNS_WHOLEDROPDOWN = 0x80,
};
enum : uint32_t {
  TBSTYLE_WRAPABLE = 0x0200, TBSTYLE_FLAT = 0x0800, TBSTYLE_LIST = 0x1000, TBSTYLE_TRANSPARENT = 0x8000,
};
enum : uint32_t {
  TBIF_IMAGE = 0x1, TBIF_TEXT = 0x2, TBIF_STATE = 0x4, TBIF_STYLE = 0x8, TBIF_LPARAM = 0x10, TBIF_COMMAND = 0x20,
  TBIF_SIZE = 0x40, TBIF_BYINDEX = 0x80000000,
};
inline constexpr UINT TBN_DROPDOWN = static_cast<UINT>(-710);

struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  uint8_t fsState = 0;
  uint8_t fsStyle = 0;
  uint8_t bReserved[6] = {};
  uintptr_t dwData = 0;
  intptr_t iString = 0;
};
struct TBBUTTONINFOW {
  UINT cbSize = sizeof(TBBUTTONINFOW);
  uint32_t dwMask = 0;
  int idCommand = 0;
  int iImage = 0;
  uint8_t fsState = 0;
  uint8_t fsStyle = 0;
  uint16_t cx = 0;
  uintptr_t lParam = 0;
  char16_t* pszText = nullptr;
  int cchText = 0;
};
// The platform's sizes of the records (a hook asks with cbSize 48).
static_assert(sizeof(TBBUTTON) == 32 && sizeof(TBBUTTONINFOW) == 48);

struct NMTOOLBARW {
  NMHDR hdr;
  int iItem = 0;
  TBBUTTON tbButton;
  int cchText = 0;
  char16_t* pszText = nullptr;
  TRect rcButton;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
enum TToolBarDrawingStyle { dsNormal, dsGradient };
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;

// A button of a tool bar; the tool bar places it. Its command is its
// index among the tool bar's buttons.
class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  TToolBar* ToolBar() const;
  TToolButtonStyle Style() const { return fStyle; }
  void SetStyle(TToolButtonStyle AValue);
  // Pressed in (a check button's checked state).
  bool Down() const { return fDown; }
  void SetDown(bool AValue);
  bool Grouped() const { return fGrouped; }
  void SetGrouped(bool v) { fGrouped = v; }
  bool AllowAllUp() const { return fAllowAllUp; }
  void SetAllowAllUp(bool v) { fAllowAllUp = v; }
  bool Indeterminate() const { return fIndeterminate; }
  void SetIndeterminate(bool v);
  bool Marked() const { return fMarked; }
  void SetMarked(bool v);
  bool Wrap() const { return fWrap; }
  void SetWrap(bool v);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue);
  // A drop-down button whose whole face opens the menu.
  bool WholeDropDown() const { return fWholeDropDown; }
  void SetWholeDropDown(bool v);
  TPopupMenu* DropdownMenu() const { return fDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* AValue);
  // The button shows the item (caption, enabled, image) and clicks it.
  TMenuItem* MenuItem() const { return fMenuItem; }
  void SetMenuItem(TMenuItem* AValue);
  // The position among the tool bar's buttons, -1 without a tool bar.
  int Index() const;
  // The native state and style bits.
  uint8_t NativeState() const;
  uint8_t NativeStyle() const;

  void Click() override;
  void SetEnabled(bool AValue) override;
  void SetVisible(bool AValue) override;
  void SetText(const UnicodeString& AValue) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 protected:
  TControlActionLink* CreateActionLink() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Changed();

 private:
  TToolButtonStyle fStyle = tbsButton;
  bool fDown = false, fGrouped = false, fAllowAllUp = false, fIndeterminate = false, fMarked = false, fWrap = false,
       fWholeDropDown = false;
  int fImageIndex = -1;
  TPopupMenu* fDropdownMenu = nullptr;
  TMenuItem* fMenuItem = nullptr;
};

// A tool bar over the native window class "ToolbarWindow32": its buttons
// are TToolButton children laid out in order; the TB_ messages answer
// from them.
class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int ButtonCount() const { return static_cast<int>(fButtons.size()); }
  TToolButton* Buttons(int I) const { return fButtons[static_cast<size_t>(I)]; }
  int ButtonWidth() const { return fButtonWidth; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return fButtonHeight; }
  void SetButtonHeight(int v);
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* v);
  TImageList* DisabledImages() const { return fDisabledImages; }
  void SetDisabledImages(TImageList* v);
  TImageList* HotImages() const { return fHotImages; }
  void SetHotImages(TImageList* v);
  bool ShowCaptions() const { return fShowCaptions; }
  void SetShowCaptions(bool v);
  bool List() const { return fList; }
  void SetList(bool v);
  bool Flat() const { return fFlat; }
  void SetFlat(bool v) { fFlat = v; Invalidate(); }
  bool Wrapable() const { return fWrapable; }
  void SetWrapable(bool v);
  bool AllowTextButtons() const { return fAllowTextButtons; }
  void SetAllowTextButtons(bool v) { fAllowTextButtons = v; Invalidate(); }
  TToolBarDrawingStyle DrawingStyle() const { return fDrawingStyle; }
  void SetDrawingStyle(TToolBarDrawingStyle v) { fDrawingStyle = v; Invalidate(); }
  TEdgeBorders EdgeBorders() const { return fEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders v) { fEdgeBorders = v; Invalidate(); }
  int Indent() const { return fIndent; }
  void SetIndent(int v);
  // The button under the mouse (TB_GETHOTITEM), -1 for none.
  int HotItem() const { return fHotItem; }
  void SetHotItem(int AIndex);

  // Places the buttons (see the contract's M12).
  void ArrangeButtons();
  // The arrow part of a drop-down button (empty for others).
  TRect DropDownRect(int AIndex) const;
  // Sends TBN_DROPDOWN for the button (WM_NOTIFY to the parent, which
  // reflects it to the tool bar as CN_NOTIFY).
  void DropDown(int AIndex);
  // The drop-down width of a button with an arrow part.
  static constexpr int kDropDownWidth = 15;

  void Dispatch(TMessage& Message) override;
  void Paint() override;
  // Aligned children first, then the buttons are placed again.
  void AlignControls(TControl* AControl, TRect& ARect) override;

 protected:
  friend class TToolButton;
  void CreateParams(TCreateParams& AParams) override;
  void PaintWindow(HDC ADC) override { PaintTo(ADC); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AddButton(TToolButton* B);
  void RemoveButton(TToolButton* B);
  bool ButtonShowsText(const TToolButton* B) const;
  std::vector<TToolButton*> fButtons;
  int fButtonWidth = 23, fButtonHeight = 22, fIndent = 0, fHotItem = -1;
  TImageList *fImages = nullptr, *fDisabledImages = nullptr, *fHotImages = nullptr;
  bool fShowCaptions = false, fList = false, fFlat = true, fWrapable = true, fAllowTextButtons = false;
  bool fArranging = false;
  TToolBarDrawingStyle fDrawingStyle = dsNormal;
  TEdgeBorders fEdgeBorders{ebTop};
  TPopupMenu* fItemMenu = nullptr;  // shows a menu-item button's sub-items
};

// The status bar's messages.
enum : UINT {
  SB_SETPARTS = WM_USER + 4, SB_GETPARTS = WM_USER + 6, SB_SIMPLE = WM_USER + 9, SB_GETRECT = WM_USER + 10,
  SB_SETTEXTW = WM_USER + 11, SB_GETTEXTLENGTHW = WM_USER + 12, SB_GETTEXTW = WM_USER + 13, SB_ISSIMPLE = WM_USER + 14,
};
// The part index SB_SETTEXT / SB_GETTEXT name for the simple part.
inline constexpr WPARAM SB_SIMPLEID = 0xFF;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel : public TCollectionItem {
 public:
  explicit TStatusPanel(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const UnicodeString& Text() const { return fText; }
  void SetText(const UnicodeString& v);
  int Width() const { return fWidth; }
  void SetWidth(int v);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment v);
  TStatusPanelStyle Style() const { return fStyle; }
  void SetStyle(TStatusPanelStyle v);
  TStatusPanelBevel Bevel() const { return fBevel; }
  void SetBevel(TStatusPanelBevel v);
  UnicodeString GetDisplayName() override { return fText.empty() ? TCollectionItem::GetDisplayName() : fText; }

 private:
  UnicodeString fText;
  int fWidth = 50;
  TAlignment fAlignment = taLeftJustify;
  TStatusPanelStyle fStyle = psText;
  TStatusPanelBevel fBevel = pbLowered;
};

class TStatusPanels : public TCollection {
 public:
  explicit TStatusPanels(TStatusBar* ABar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int I) const { return static_cast<TStatusPanel*>(TCollection::Items(I)); }

 protected:
  void Update(TCollectionItem* Item) override;
  TPersistent* GetOwner() override;

 private:
  TStatusBar* fBar;
};

using TDrawPanelEvent = TZvEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// A status bar over the native window class "msctls_statusbar32",
// aligned to the bottom.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  TStatusPanels& Panels() { return fPanels; }
  bool SimplePanel() const { return fSimplePanel; }
  void SetSimplePanel(bool v);
  const UnicodeString& SimpleText() const { return fSimpleText; }
  void SetSimpleText(const UnicodeString& v);
  bool SizeGrip() const { return fSizeGrip; }
  void SetSizeGrip(bool v);
  // The rectangle of panel I in the client area (the simple part: -1).
  TRect PanelRect(int I);
  TDrawPanelEvent OnDrawPanel;

  void Dispatch(TMessage& Message) override;
  void Paint() override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void PaintWindow(HDC ADC) override { PaintTo(ADC); }
  TStatusPanels fPanels;
  bool fSimplePanel = false, fSizeGrip = true;
  UnicodeString fSimpleText;
};

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
using TTabChangingEvent = TZvEvent<void(TObject* Sender, bool& AllowChange)>;

// The items of a tab window, reached through its control's Perform (so a
// window being torn down still answers while its control handles
// WM_NCDESTROY). Failures answer false or -1.
struct ZvTabItems {
  static int Count(TWinControl* AControl);
  static bool Text(TWinControl* AControl, int AIndex, UnicodeString& AText);
  static bool Param(TWinControl* AControl, int AIndex, LPARAM& AParam);
  static bool SetText(TWinControl* AControl, int AIndex, const UnicodeString& AText);
  static bool SetParam(TWinControl* AControl, int AIndex, LPARAM AParam);
  static bool SetImage(TWinControl* AControl, int AIndex, int AImage);
  static int Insert(TWinControl* AControl, int AIndex, const UnicodeString& AText, int AImage, LPARAM AParam);
  static bool Delete(TWinControl* AControl, int AIndex);
  static bool Clear(TWinControl* AControl);
  // Presses the "msctls_updown32" arrows of the window |ADelta| times (2
  // pixels in from the end ADelta's sign names); nothing without arrows.
  static void PressArrows(TWinControl* AControl, int ADelta);
  // The texts a caption buffer holds.
  static constexpr int kTextBuffer = 4096;
};

// The live tab list of a tab control: the window's items while it exists,
// the control's saved list (made on demand) otherwise, where the first tab
// becomes the selection as in the window. Every change but an object's
// ends in AChanged; AImage gives a new tab's image index; AUpdate hears the
// list's update bracket (true at its start, false at its end).
class TZvTabStrings : public TStrings {
 public:
  TZvTabStrings(TWinControl* AControl, std::unique_ptr<TStringList>& ASaved, int& ASavedIndex,
                std::function<void()> AChanged, std::function<int(int)> AImage,
                std::function<void(bool)> AUpdate = nullptr)
      : fControl(AControl), fSaved(ASaved), fSavedIndex(ASavedIndex), fChanged(std::move(AChanged)),
        fImage(std::move(AImage)), fUpdate(std::move(AUpdate)) {}
  int Count() const override;
  UnicodeString Get(int AIndex) const override;
  TObject* GetObject(int AIndex) const override;
  void Put(int AIndex, const UnicodeString& S) override;
  void PutObject(int AIndex, TObject* AObject) override;
  void Insert(int AIndex, const UnicodeString& S) override { InsertObject(AIndex, S, nullptr); }
  void InsertObject(int AIndex, const UnicodeString& S, TObject* AObject) override;
  void Delete(int AIndex) override;
  void Clear() override;

 protected:
  void SetUpdateState(bool AUpdating) override {
    if (fUpdate) fUpdate(AUpdating);
  }

 private:
  TStringList* Saved() const;
  TWinControl* fControl;
  std::unique_ptr<TStringList>& fSaved;
  int& fSavedIndex;
  std::function<void()> fChanged;
  std::function<int(int)> fImage;
  std::function<void(bool)> fUpdate;
};

class TTabSheet;
class TCustomTabControl;

using TDrawTabEvent = std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = TZvEvent<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

// What lies under a point of a tab control.
enum THitTest { htNowhere, htOnItem, htOnIcon, htOnLabel };
using THitTests = TSet<THitTest>;

// Sets or clears style bits of the control's window when it exists.
void SetComCtlStyle(TWinControl* AControl, uint32_t AStyle, bool AEnable);
[[noreturn]] void TabControlError(const UnicodeString& AMessage);

// A strip of tabs over the native tab window "SysTabControl32": Tabs as a
// string list kept by the window (and kept while the window is remade, also
// when it goes by WM_NCDESTROY alone), TabIndex, and the user's changes
// (a click, a key, an accelerator, Ctrl+Tab) asking OnChanging, then running
// Change and RefreshTabs. The list's update bracket stops the window's
// redrawing and the re-layout until its end.
class TCustomTabControl : public TWinControl {
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  TStrings& Tabs();
  // -1 without a selection; setting it fires no event.
  int TabIndex();
  virtual void SetTabIndex(int AValue);
  bool MultiLine() const { return fMultiLine; }
  void SetMultiLine(bool AValue);
  TTabPosition TabPosition() const { return fTabPosition; }
  void SetTabPosition(TTabPosition AValue);
  TTabStyle Style() const { return fStyle; }
  void SetStyle(TTabStyle AValue);
  bool OwnerDraw() const { return fOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  bool MultiSelect() const { return fMultiSelect; }
  void SetMultiSelect(bool AValue);
  bool HotTrack() const { return fHotTrack; }
  void SetHotTrack(bool AValue);
  bool RaggedRight() const { return fRaggedRight; }
  void SetRaggedRight(bool AValue);
  bool ScrollOpposite() const { return fScrollOpposite; }
  void SetScrollOpposite(bool AValue);
  int TabWidth() const { return fTabWidth; }
  // The stored height (0: automatic); the window gets DetermineTabHeight.
  int TabHeight() const { return fTabHeight; }
  int StoredTabHeight() const { return fTabHeight; }
  void SetTabSize(int AWidth, int AHeight);
  void SetTabWidth(int AValue);
  void SetTabHeight(int AValue);
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* AValue);

  TRect TabRect(int AIndex);
  // -1 off every tab.
  int IndexOfTabAt(int X, int Y);
  // Empty outside the client rectangle.
  THitTests GetHitTestInfoAt(int X, int Y);
  int RowCount();
  // The client area the tabs leave.
  TRect DisplayRect();
  // Presses the arrows of an overflowing row |ADelta| times.
  void ScrollTabs(int ADelta);
  // Sends the tab size to the window and lays the tabs out again.
  void UpdateTabSize();
  // Change, then RefreshTabs: every user-driven change of the tab.
  void ChangeAndRefreshTabs();

  TTabChangingEvent OnChanging;
  TZvNotifyEvent OnChange;
  TDrawTabEvent OnDrawTab;
  TTabGetImageEvent OnGetImageIndex;

  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(TRect& ARect) override;
  void ChangeScale(int M, int D) override;

  virtual bool CanChange();
  virtual void Change();
  virtual void DrawTab(int AIndex, const TRect& ARect, bool AActive);
  // The tab list changed: the tabs and the children are laid out again.
  virtual void TabsChanged();
  // The height the window's tabs get (0: their text's).
  virtual int DetermineTabHeight() { return fTabHeight; }
  // The horizontal padding of a tab under a custom style (0: none sent).
  virtual int DetermineTabPadding() { return 0; }
  virtual bool IsTabSelectable(int ATabIndex) { return true; }
  // The image of a tab: OnGetImageIndex's answer, the tab's index without it.
  virtual int GetImageIndex(int ATabIndex);
  virtual void ImagesChanged() {}
  // After a user's change has run Change.
  virtual void RefreshTabs() {}
  virtual bool TabChangeAllowed() { return true; }

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void PaintWindow(HDC ADC) override;
  // Copies the window's items (when it has any) and its selection into the
  // saved list.
  void SaveTabs();

 private:
  void TabsUpdating(bool AUpdating);
  std::unique_ptr<TStringList> fSaveTabs;
  std::unique_ptr<TZvTabStrings> fTabs;
  int fSaveTabIndex = -1;
  bool fMultiLine = false, fOwnerDraw = false, fMultiSelect = false, fHotTrack = false, fRaggedRight = false,
       fScrollOpposite = false, fUpdating = false;
  TTabPosition fTabPosition = tpTop;
  TTabStyle fStyle = tsTabs;
  int fTabWidth = 0, fTabHeight = 0;
  TRect fSavedAdjustRect;
  TImageList* fImages = nullptr;
};

class TTabControl : public TCustomTabControl {
 public:
  using TCustomTabControl::TCustomTabControl;
};

class TPageControl;

// One page of a page control: shown while it is the active page; a sheet
// whose tab is hidden (TabVisible false) has no tab. A failing OnShow or
// OnHide goes to the application's exception handling.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return fPageControl; }
  void SetPageControl(TPageControl* AValue);
  bool TabVisible() const { return fTabVisible; }
  void SetTabVisible(bool AValue);
  // It has a tab: on a control, with TabVisible.
  bool TabShowing() const { return fTabShowing; }
  // The position among all pages (-1 without a control); moving it past
  // the last page raises EListError, below the first moves it first. Its
  // tab moves along, the selection with it.
  int PageIndex() const;
  void SetPageIndex(int AValue);
  // The position among the shown tabs; -1 when its tab is hidden.
  int TabIndex() const;
  bool Highlighted() const { return fHighlighted; }
  void SetHighlighted(bool AValue);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue);
  void SetVisible(bool AValue) override;

  TZvNotifyEvent OnShow, OnHide;
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void DoShow();
  virtual void DoHide();

 private:
  friend class TPageControl;
  void UpdateTabShowing();
  TPageControl* fPageControl = nullptr;
  int fImageIndex = 0;
  bool fTabVisible = true, fTabShowing = false, fHighlighted = false, fWasShowing = false;
};

class TPageControl : public TCustomTabControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(fPages.size()); }
  TTabSheet* Pages(int AIndex) const { return fPages[AIndex]; }
  TTabSheet* ActivePage() const { return fActivePage; }
  // Shows the page and hides the active one; ignored for a sheet of another
  // control. Runs no OnChanging, no Change and no RefreshTabs.
  void SetActivePage(TTabSheet* APage);
  int ActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  // The next sheet after ACurPage (cyclic), nullptr when none passes.
  TTabSheet* FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible, bool ACheckTabEnabled = false);
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  // The page a tab shows; -1 for none.
  virtual int TabIndexToPageIndex(int ATabIndex);
  bool IsTabSelectable(int ATabIndex) override;
  int GetImageIndex(int ATabIndex) override;
  void Dispatch(TMessage& Message) override;

  // Switches the shown sheet. The focus leaves a sheet that goes; when the
  // form keeps it inside (a refused move), the old tab is selected again
  // and nothing changes.
  virtual void ChangeActivePage(TTabSheet* APage);
  virtual void UpdateActivePage();
  void Change() override;

 protected:
  // The active sheet is about to give way to another.
  virtual void PageDeactivating(TTabSheet* APage) {}
  // A new window shows the sheets' highlights again.
  void CreateWnd() override;
  std::vector<TTabSheet*> fPages;
  TTabSheet* fActivePage = nullptr;
  // The sheet whose tab was shown last.
  TTabSheet* fLastInsertedPage = nullptr;
  // SetActivePage is selecting the page's tab.
  bool fInSetActivePage = false;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* APage);
  void RemovePage(TTabSheet* APage);
  void InsertTab(TTabSheet* APage);
  void DeleteTab(TTabSheet* APage, int AIndex);
};

inline constexpr const char16_t* SInvalidPageIndex =
    u"%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";

// The month calendar: one month shown as six weeks, Monday first, with the
// title (month, year, the two month arrows), the day names, optional week
// numbers (ISO) and the today line; today is framed, the chosen date
// filled. The window answers MCM_HITTEST with the native hit codes and
// moves its date by WM_KEYDOWN (arrows, page keys, Home, End; the long
// parameter carries 4 for Shift and 8 for Ctrl), so a drop-down can pass
// keys on while the focus stays elsewhere. AutoSize keeps it at the size
// its parts need.
enum : unsigned {
  MCM_FIRST = 0x1000, MCM_GETCURSEL = MCM_FIRST + 1, MCM_SETCURSEL = MCM_FIRST + 2, MCM_HITTEST = MCM_FIRST + 14,
};
enum : unsigned {
  MCHT_NOWHERE = 0, MCHT_TITLE = 0x10000, MCHT_CALENDAR = 0x20000, MCHT_TODAYLINK = 0x30000,
  MCHT_NEXT = 0x1000000, MCHT_PREV = 0x2000000, MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 3,
  MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 3, MCHT_CALENDARDATE = MCHT_CALENDAR | 1,
  MCHT_CALENDARDAY = MCHT_CALENDAR | 2, MCHT_CALENDARWEEKNUM = MCHT_CALENDAR | 3,
  MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT, MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV,
};
struct TZvSystemTime {
  uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0,
           wMilliseconds = 0;
};
// The hit-test record of MCM_HITTEST (cbSize 60 in its full form).
struct MCHITTESTINFO {
  UINT cbSize = sizeof(MCHITTESTINFO);
  TPoint pt;
  UINT uHit = 0;
  TZvSystemTime st;
  TRect rc;
  int iOffset = 0, iRow = 0, iCol = 0;
};

class TMonthCalendar : public TCustomControl {
 public:
  explicit TMonthCalendar(TComponent* AOwner);
  // The chosen date (the day only); the month shown follows it.
  TDateTime Date() const { return fDate; }
  void SetDate(TDateTime AValue);
  bool WeekNumbers() const { return fWeekNumbers; }
  void SetWeekNumbers(bool AValue);
  void SetAutoSize(bool AValue);
  // The month shown.
  int ShownYear() const { return fYear; }
  int ShownMonth() const { return fMonth; }
  // The client rectangle of a day cell of the grid (row 0..5, column 0..6).
  TRect DayCellRect(int ARow, int ACol) const;
  // The date of a grid cell.
  TDateTime CellDate(int ARow, int ACol) const;
  // The size the parts need.
  TSize NeededSize() const;
  TZvNotifyEvent OnClick;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void HitTest(MCHITTESTINFO& AInfo) const;
  void KeyStep(uint16_t AKey, bool AShift, bool ACtrl);

 private:
  void ShowMonthOf(TDateTime ADate);
  void ApplyAutoSize();
  TDateTime fDate = 0;
  int fYear = 1899, fMonth = 12;
  bool fWeekNumbers = false;
  // A day of another month chosen by the mouse: the view moves there once
  // the button is released.
  bool fViewPending = false;
};

// Trees and rich edits: the tree view with its nodes, buttons, scroll bars and custom draw; the rich edit.

enum : uint32_t { TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_SHOWSELALWAYS = 0x20 };
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum TCustomDrawStateItem { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot };
using TCustomDrawState = TSet<TCustomDrawStateItem>;

// What the owner-drawn views that scroll by rows share (the tree view and
// the list view): the top row with the window's vertical bar over it, the
// client rectangle inside the window's bars, the bars following the window's
// making, every change of size and the scroll messages. A view writes its
// bars in UpdateBars, the vertical one through SetVertBar; showing or hiding
// a bar resizes the client, which asks for the bars again: that nested ask
// is let pass.
class TZvScrolledView : public TCustomControl {
 public:
  explicit TZvScrolledView(TComponent* AOwner) : TCustomControl(AOwner) {}
  // The first row shown.
  int TopIndex() const { return fTopIndex; }

  void Dispatch(TMessage& Message) override;
  TRect ClientRect() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateWnd() override;
  // The bars written again (nothing without a window, or while they are
  // being written).
  void UpdateScrollBars();
  // The view's bars, with the window there.
  virtual void UpdateBars() {}
  // ACount rows, APage of them a page: the top row kept within them, the
  // vertical bar shown while they do not fit.
  void SetVertBar(int ACount, int APage);
  // A scroll message for ABar: APos (the bar's position, ALine a line) moved
  // as it asks, the bars and picture following; false for one that moves
  // nothing.
  bool ScrollMessage(TMessage& Message, int ABar, int ALine, int& APos);
  // The wheel scrolls three rows a notch.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // The top row moved so that row ARow (of the view's ARows, APage a page)
  // shows.
  void ScrollRowIntoView(int ARow, int APage);

  int fTopIndex = 0;

 private:
  bool fUpdatingBars = false;
};

class TCustomTreeView;
class TTreeNodes;

// A node: its text and data, its children in order, expanded or not.
class TTreeNode {
 public:
  TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent, const UnicodeString& AText)
      : fOwner(AOwner), fParent(AParent), fText(AText) {}
  const UnicodeString& Text() const { return fText; }
  void SetText(const UnicodeString& AValue);
  void* Data() const { return fData; }
  void SetData(void* AValue) { fData = AValue; }
  TTreeNode* Parent() const { return fParent; }
  int Count() const { return static_cast<int>(fChildren.size()); }
  TTreeNode* Item(int AIndex) const { return fChildren[static_cast<size_t>(AIndex)].get(); }
  bool HasChildren() const { return !fChildren.empty(); }
  // 0 for a root.
  int Level() const;
  bool Expanded() const { return fExpanded; }
  void SetExpanded(bool AValue);
  void Expand(bool ARecurse);
  void Collapse(bool ARecurse);
  // Every parent expanded.
  bool IsVisible() const;
  bool Selected() const;
  // The node's row (ATextOnly false) or its text box, in client
  // coordinates; empty while the node is not shown.
  TRect DisplayRect(bool ATextOnly) const;

 private:
  friend class TTreeNodes;
  TTreeNodes* fOwner;
  TTreeNode* fParent;
  UnicodeString fText;
  void* fData = nullptr;
  bool fExpanded = false;
  std::vector<std::unique_ptr<TTreeNode>> fChildren;
};

// The nodes of a tree view, owned; the view repaints after each change.
class TTreeNodes {
 public:
  explicit TTreeNodes(TCustomTreeView* AOwner) : fOwner(AOwner) {}
  TCustomTreeView* Owner() const { return fOwner; }
  // A last root (AParent nullptr) or a last child.
  TTreeNode* AddChild(TTreeNode* AParent, const UnicodeString& AText);
  TTreeNode* Add(TTreeNode* ASibling, const UnicodeString& AText) {
    return AddChild(ASibling ? ASibling->Parent() : nullptr, AText);
  }
  void Delete(TTreeNode* ANode);
  void Clear();
  int RootCount() const { return static_cast<int>(fRoots.size()); }
  TTreeNode* Root(int AIndex) const { return fRoots[static_cast<size_t>(AIndex)].get(); }
  TTreeNode* GetFirstNode() const { return fRoots.empty() ? nullptr : fRoots.front().get(); }
  // All nodes, depth first.
  int Count() const;
  void BeginUpdate() { ++fUpdates; }
  void EndUpdate();

 private:
  friend class TTreeNode;
  void Changed();
  TCustomTreeView* fOwner;
  std::vector<std::unique_ptr<TTreeNode>> fRoots;
  int fUpdates = 0;
};

using TTVCustomDrawItemEvent =
    TZvEvent<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)>;

// A tree view over our own window: rows of one height, each node indented
// by its level, the classic buttons (a boxed plus or minus) with
// TVS_HASBUTTONS, window scroll bars, custom drawing of every item before
// (cdPrePaint) and after (cdPostPaint) the default drawing.
class TCustomTreeView : public TZvScrolledView {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  TTreeNodes* Items() const { return fItems.get(); }
  int Indent() const { return fIndent; }
  void SetIndent(int AValue);
  bool ShowRoot() const { return fShowRoot; }
  void SetShowRoot(bool AValue);
  bool ShowButtons() const { return fShowButtons; }
  void SetShowButtons(bool AValue);
  TTreeNode* Selected() const { return fSelected; }
  void SetSelected(TTreeNode* ANode);
  int ItemHeight();
  // The shown nodes in row order.
  std::vector<TTreeNode*> VisibleNodes() const;
  TTreeNode* TopItem() const;
  // The horizontal scroll position in pixels.
  int HorzScrollPos() const { return fHorzPos; }
  TTreeNode* GetNodeAt(int X, int Y);
  // The window's buttons style (TVS_HASBUTTONS), as created.
  bool HasButtonsStyle();
  TTVCustomDrawItemEvent OnCustomDrawItem;
  TZvNotifyEvent OnChange;

  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // The nodes changed: bars and picture follow.
  void NodesChanged();

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage);
  // The canvas's brush and text colours are the item's; false skips the
  // default drawing (cdPrePaint).
  virtual bool CustomDrawItem(TTreeNode* ANode, TCustomDrawState AState, TCustomDrawStage AStage,
                              bool& APaintImages);
  // A picture of the dragged node (the selected one), made on demand.
  virtual TImageList* GetDragImages();
  void UpdateBars() override;

 private:
  int NodeX(const TTreeNode* ANode) const;
  void DrawButton(TZvCanvas* C, const TRect& ACell, bool AExpanded);
  std::unique_ptr<TTreeNodes> fItems;
  std::unique_ptr<TImageList> fDragImages;
  int fIndent = 19;
  bool fShowRoot = true, fShowButtons = true;
  TTreeNode* fSelected = nullptr;
  int fHorzPos = 0;
  friend class TTreeNode;
  friend class TTreeNodes;
};

class TTreeView : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;
};

class TMetafileCanvas;
struct TZvRichDocument;

enum : UINT { EM_FORMATRANGE = WM_USER + 57 };

struct CHARRANGE {
  int cpMin = 0;
  int cpMax = -1;  // -1: to the end
};

// The format-range record: the range laid out for the target device into
// rc (twips, 1440 an inch) and, when rendering, drawn on hdc. Our device
// contexts of printing are metafile canvases, which cannot tell their
// resolution: the record carries it.
struct FORMATRANGE {
  TMetafileCanvas* hdc = nullptr;
  TMetafileCanvas* hdcTarget = nullptr;
  int LogPixelsX = 96, LogPixelsY = 96;
  TRect rc{};
  TRect rcPage{};
  CHARRANGE chrg;
};

// The rich edit: a memo with a zoom in percent whose lines may be rich
// text ("{\rtf": read by our reader; other text is plain, in the control's
// font). EM_FORMATRANGE (WParam 1 renders, 0 measures; LParam the record,
// nil frees the cached layout) answers the index of the first character
// that did not fit, or the text length + 1 when everything did.
class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;
  int Zoom() const { return fZoom; }
  void SetZoom(int AValue);
  // The alignment of plain text (rich text brings its own).
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);
  // Characters of the text as the layout counts them (a paragraph end is
  // one character).
  int GetTextLen();
  // The document as read from the lines (kept until they change).
  const TZvRichDocument& Document();
  int FormatRange(const FORMATRANGE* ARange, bool ARender);
  void DefaultHandler(TMessage& Message) override;

 private:
  int fZoom = 100;
  TAlignment fAlignment = taLeftJustify;
  std::unique_ptr<TZvRichDocument> fDocument;
  UnicodeString fDocumentText;  // the lines it was read from
  std::vector<int> fParagraphStarts;  // the first index of each paragraph
  int fTextLen = 0;
};

class TRichEdit : public TCustomRichEdit {
 public:
  using TCustomRichEdit::TCustomRichEdit;
};

// The list view in report style: a header of columns over rows of one
// height, each row a caption and sub-items. With owner data the view keeps
// only a row count and asks OnData for each row it needs (painting, reading
// an item), so rows out of view cost nothing.
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TCustomListView;
class TListItems;

class TListColumn {
 public:
  TListColumn(TCustomListView* AOwner, int AIndex) : fOwner(AOwner), fIndex(AIndex) {}
  int Index() const { return fIndex; }
  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& AValue);
  int Width() const { return fWidth; }
  void SetWidth(int AValue);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);
  intptr_t Tag() const { return fTag; }
  void SetTag(intptr_t AValue) { fTag = AValue; }

 private:
  TCustomListView* fOwner;
  int fIndex;
  UnicodeString fCaption;
  int fWidth = 50;
  TAlignment fAlignment = taLeftJustify;
  intptr_t fTag = 0;
};

class TListColumns {
 public:
  explicit TListColumns(TCustomListView* AOwner) : fOwner(AOwner) {}
  TListColumn* Add();
  int Count() const { return static_cast<int>(fItems.size()); }
  TListColumn* Item(int AIndex) const { return fItems.at(static_cast<size_t>(AIndex)).get(); }
  void Clear();

 private:
  TCustomListView* fOwner;
  std::vector<std::unique_ptr<TListColumn>> fItems;
};

// One row as OnData filled it (owner data) or as it was added.
class TListItem {
 public:
  TListItem(TListItems* AOwner, int AIndex) : fOwner(AOwner), fIndex(AIndex) {}
  int Index() const { return fIndex; }
  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& AValue) { fCaption = AValue; }
  TStringList& SubItems() { return fSubItems; }
  bool Selected() const;
  void SetSelected(bool AValue);
  bool Focused() const;
  void SetFocused(bool AValue);
  void MakeVisible(bool APartialOK);
  TCustomListView* ListView() const;

 private:
  friend class TListItems;
  TListItems* fOwner;
  int fIndex;
  UnicodeString fCaption;
  TStringList fSubItems;
};

class TListItems {
 public:
  explicit TListItems(TCustomListView* AOwner) : fOwner(AOwner) {}
  TCustomListView* Owner() const { return fOwner; }
  int Count() const { return fCount; }
  // Owner data: the number of rows; without it rows are added.
  void SetCount(int AValue);
  TListItem* Add();
  void Clear();
  // The row at AIndex, filled again by OnData with owner data; the item is
  // the view's until the next call.
  TListItem* Item(int AIndex);
  void BeginUpdate() { ++fUpdates; }
  void EndUpdate();
  bool Updating() const { return fUpdates > 0; }

 private:
  TCustomListView* fOwner;
  int fCount = 0;
  int fUpdates = 0;
  std::vector<std::unique_ptr<TListItem>> fItems;
  std::unique_ptr<TListItem> fData;
};

using TLVOwnerDataEvent = TZvEvent<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = TZvEvent<void(TObject* Sender, TListColumn* Column)>;
using TLVSelectItemEvent = TZvEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCustomDrawItemEvent =
    TZvEvent<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent = TZvEvent<void(TCustomListView* Sender, TListItem* Item, int SubItem,
                                                TCustomDrawState State, bool& DefaultDraw)>;

class TCustomListView : public TZvScrolledView {
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;
  TListColumns* Columns() const { return fColumns.get(); }
  TListItems* Items() const { return fItems.get(); }
  TViewStyle ViewStyle() const { return fViewStyle; }
  void SetViewStyle(TViewStyle AValue);
  bool OwnerData() const { return fOwnerData; }
  // Switching the mode empties the rows.
  void SetOwnerData(bool AValue);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue) { fReadOnly = AValue; }
  bool RowSelect() const { return fRowSelect; }
  void SetRowSelect(bool AValue);
  bool HideSelection() const { return fHideSelection; }
  void SetHideSelection(bool AValue);
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  // The selected row (-1: none) and its item.
  int ItemIndex() const { return fItemIndex; }
  void SetItemIndex(int AValue);
  TListItem* Selected();
  TListItem* ItemFocused();
  int FocusedIndex() const { return fFocusedIndex; }
  void SetFocusedIndex(int AValue);
  void MakeVisible(int AIndex);
  int HeaderHeight();
  int ItemHeight();
  int VisibleRowCount();
  // The row at a client point (-1: header or none).
  int RowAt(int Y);
  // The canvas the custom-draw events set the font and brush colours of;
  // the row's or cell's drawing then uses them.
  TCanvas* ItemCanvas() const { return fItemCanvas.get(); }
  void ItemsChanged();

  TLVOwnerDataEvent OnData;
  TLVColumnClickEvent OnColumnClick;
  TLVSelectItemEvent OnSelectItem;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;

  void Paint() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void UpdateBars() override;
  // Fills the item of a row from OnData (owner data).
  void FillItem(TListItem* AItem);

 private:
  friend class TListItems;
  friend class TListColumn;
  friend class TListItem;
  void SelectRow(int AIndex);
  void PaintHeader(TZvCanvas* C, int AWidth);
  std::unique_ptr<TListColumns> fColumns;
  std::unique_ptr<TListItems> fItems;
  std::unique_ptr<TCanvas> fItemCanvas;
  TViewStyle fViewStyle = vsIcon;
  bool fOwnerData = false, fReadOnly = false, fRowSelect = false, fHideSelection = true;
  TBorderStyle fBorderStyle = TFormBorderStyle::bsSingle;
  int fItemIndex = -1, fFocusedIndex = -1;
};

class TListView : public TCustomListView {
 public:
  using TCustomListView::TCustomListView;
};
