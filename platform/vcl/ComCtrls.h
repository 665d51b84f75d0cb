// Common controls of the visual class library, as deep as the framework
// uses them so far: the progress bar over the native window class
// "msctls_progress32", answering its PBM_ messages.
#pragma once

#include "Controls.h"
#include "Themes.h"
#include <memory>
#include "StringList.h"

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

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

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
// ends in AChanged; AImage gives a new tab's image index.
class TZvTabStrings : public TStrings {
 public:
  TZvTabStrings(TWinControl* AControl, std::unique_ptr<TStringList>& ASaved, int& ASavedIndex,
                std::function<void()> AChanged, std::function<int(int)> AImage)
      : fControl(AControl), fSaved(ASaved), fSavedIndex(ASavedIndex), fChanged(std::move(AChanged)),
        fImage(std::move(AImage)) {}
  int Count() const override;
  UnicodeString Get(int AIndex) const override;
  TObject* GetObject(int AIndex) const override;
  void Put(int AIndex, const UnicodeString& S) override;
  void PutObject(int AIndex, TObject* AObject) override;
  void Insert(int AIndex, const UnicodeString& S) override { InsertObject(AIndex, S, nullptr); }
  void InsertObject(int AIndex, const UnicodeString& S, TObject* AObject) override;
  void Delete(int AIndex) override;
  void Clear() override;

 private:
  TStringList* Saved() const;
  TWinControl* fControl;
  std::unique_ptr<TStringList>& fSaved;
  int& fSavedIndex;
  std::function<void()> fChanged;
  std::function<int(int)> fImage;
};

class TTabSheet;

// A strip of tabs over the native tab window "SysTabControl32": Tabs as a
// string list kept by the window (and kept while the window is remade),
// TabIndex, and the user's changes asking OnChanging, then OnChange.
class TCustomTabControl : public TWinControl {
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  TStrings& Tabs();
  // -1 without a selection; setting it fires no event.
  int TabIndex();
  void SetTabIndex(int AValue);
  bool MultiLine() const { return fMultiLine; }
  void SetMultiLine(bool AValue);
  TTabPosition TabPosition() const { return fTabPosition; }
  void SetTabPosition(TTabPosition AValue);
  TTabStyle Style() const { return fStyle; }
  void SetStyle(TTabStyle AValue);
  bool OwnerDraw() const { return fOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  int TabWidth() const { return fTabWidth; }
  int TabHeight() const { return fTabHeight; }
  void SetTabSize(int AWidth, int AHeight);
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* AValue);

  TRect TabRect(int AIndex);
  // -1 off every tab.
  int IndexOfTabAt(int X, int Y);
  int RowCount();
  // The client area the tabs leave.
  TRect DisplayRect();
  // Presses the arrows of an overflowing row |ADelta| times.
  void ScrollTabs(int ADelta);

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;
  std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)> OnDrawTab;

  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(TRect& ARect) override;

 protected:
  virtual bool CanChange();
  virtual void Change();
  virtual void DrawTab(int AIndex, const TRect& ARect, bool AActive);
  // The tab list changed: the children are aligned again.
  virtual void TabsChanged();
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void PaintWindow(HDC ADC) override;

 private:
  std::unique_ptr<TStringList> fSaveTabs;
  std::unique_ptr<TZvTabStrings> fTabs;
  int fSaveTabIndex = -1;
  bool fMultiLine = false, fOwnerDraw = false;
  TTabPosition fTabPosition = tpTop;
  TTabStyle fStyle = tsTabs;
  int fTabWidth = 0, fTabHeight = 0;
  TImageList* fImages = nullptr;
};

class TTabControl : public TCustomTabControl {
 public:
  using TCustomTabControl::TCustomTabControl;
};

class TPageControl;

// One page of a page control: shown while it is the active page; a sheet
// whose tab is hidden (TabVisible false) has no tab.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return fPageControl; }
  void SetPageControl(TPageControl* AValue);
  bool TabVisible() const { return fTabVisible; }
  void SetTabVisible(bool AValue);
  // The position among all pages (-1 without a control); moving it past
  // the last page raises EListError.
  int PageIndex() const;
  void SetPageIndex(int AValue);
  // The position among the shown tabs; -1 when its tab is hidden.
  int TabIndex() const;
  bool Highlighted() const { return fHighlighted; }
  void SetHighlighted(bool AValue);
  void SetVisible(bool AValue) override;

  TNotifyEvent OnShow, OnHide;
  void Dispatch(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* fPageControl = nullptr;
  bool fTabVisible = true, fHighlighted = false, fWasShowing = false;
};

class TPageControl : public TCustomTabControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(fPages.size()); }
  TTabSheet* Pages(int AIndex) const { return fPages[AIndex]; }
  TTabSheet* ActivePage() const { return fActivePage; }
  // Shows the page and hides the active one; no OnChanging, no OnChange.
  void SetActivePage(TTabSheet* APage);
  int ActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  // The next sheet after ACurPage (cyclic), nullptr when none passes.
  TTabSheet* FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible);
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  void Dispatch(TMessage& Message) override;

 protected:
  void Change() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* APage);
  void RemovePage(TTabSheet* APage);
  void ShowTab(TTabSheet* APage, bool AShow);
  void ChangeActivePage(TTabSheet* APage);
  void UpdateActivePage();
  std::vector<TTabSheet*> fPages;
  TTabSheet* fActivePage = nullptr;
  bool fInSetActivePage = false;
};

inline constexpr const char16_t* SInvalidPageIndex =
    u"%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";
