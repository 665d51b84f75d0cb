// The framework's navigator bar over a data set: buttons that move through
// the records, move the current (or the marked) records up or down in their
// order, open the find dialog of a linked grid, insert, append and delete,
// and nine buttons free for the form's own use. Glyph or text buttons; the
// text buttons that do not fit go into the menu of an overflow button
// "Více". A linked grid takes over finding and deleting.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "ExtCtrls.h"
#include "Menus.h"
#include "iDataLinkControl.h"
#include "uDataSetLinks.h"
#include "uZCLPanel.h"
#include "uZvSpeedButton.h"

class TDataSource;
class TStrings;
class TZvParameters;
class TZvPopupMenu;
class TZvDBGrid;
class TZvMultiGrid;
class TZvCustomDBNavigator;

enum TZvNavigateBtn : int {
  zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbUp, zvnbDown, zvnbFind,
  zvnbInsert, zvnbAppend, zvnbDelete,
  zvnbUser1, zvnbUser2, zvnbUser3, zvnbUser4, zvnbUser5, zvnbUser6, zvnbUser7, zvnbUser8, zvnbUser9
};
constexpr int kZvNavButtonCount = zvnbUser9 + 1;
// Buttons up to zvnbFind form the move group (glyphs by default), the rest
// the text group.
constexpr bool ZvIsNavMoveButton(TZvNavigateBtn AButton) { return AButton <= zvnbFind; }
using TZvButtonSet = TSet<TZvNavigateBtn>;
enum TZvNavButtonCaptionType : int { zvnbtText, zvnbtGlypth };
enum TZvNavButtonStyleItem : int { nsAllowTimer, nsFocusRect };
using TZvNavButtonStyle = TSet<TZvNavButtonStyleItem>;

using EZvNavClick = std::function<void(TObject* Sender, TZvNavigateBtn Button)>;
using EZvNavClickAllow = std::function<void(TObject* Sender, TZvNavigateBtn Button, bool& Allow)>;
using EZvChangeEnabled = std::function<void(TObject* Sender)>;

// A marked row while rows move: its business object's identifier and its
// position in the order.
struct NavPosRec {
  UnicodeString fOID;
  int fPos = 0;
  static NavPosRec Create(const UnicodeString& AOID, int APos) { return NavPosRec{AOID, APos}; }
};

// What the navigator asks of a linked grid (the framework data grid, the
// multi-line grid). The grid is not owned; the navigator drops it when the
// component is freed.
struct IZvNavigatorGrid : public virtual IInterface {
  static constexpr TGUID IID{0x5B0C8E61, 0x2F47, 0x4C0B, {0x9A, 0x3E, 0x71, 0x0D, 0xC4, 0x28, 0x96, 0xE5}};
  // The grid as a component (free notifications).
  virtual TComponent* GetNavigatorGridComponent() = 0;
  // Posts pending edits and opens the grid's find dialog.
  virtual void FindValueInGrid() = 0;
  // Deletes the current row or the marked rows after the grid's own
  // question.
  virtual void DoDelete() = 0;
  // The number of marked rows.
  virtual int GetMarkedCount() = 0;
  // The identifiers of the marked rows (of the current row when none is
  // marked).
  virtual void FillStringsFromSelectedRows(TStrings* AList) = 0;
  // Marks the rows whose identifiers are the members' string values.
  virtual void SelectRows(TZvParameters* AIDs) = 0;
};

// The navigator face of a grid of each kind; each grid's unit defines its
// own (the typed setters below use them).
IZvNavigatorGrid* ZvNavigatorGridOf(TZvDBGrid* AGrid);
IZvNavigatorGrid* ZvNavigatorGridOf(TZvMultiGrid* AGrid);

class TZvNavButton : public TZvSpeedButton {
 public:
  explicit TZvNavButton(TComponent* AOwner);
  ~TZvNavButton() override;

  TZvNavigateBtn Index = zvnbFirst;
  TZvNavButtonStyle NavStyle;
  TZvNotifyEvent OnEnabledChange;
  // The caption's width in the active look (a drop-down mark with a menu
  // adds its width).
  int GetOptimalWidth();
  void SetEnabled(bool AValue) override;
  void Paint() override;
  TTimer* RepeatTimer() const { return FRepeatTimer.get(); }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void TimerExpired(TObject* Sender);
  TZvCustomDBNavigator* Navigator() const;
  std::unique_ptr<TTimer> FRepeatTimer;
};

class TZvNavDataLink : public TZvDataLink {
 public:
  explicit TZvNavDataLink(TZvCustomDBNavigator* ANav);
  ~TZvNavDataLink() override;

 private:
  TZvCustomDBNavigator* FNavigator;
};

// An item of the overflow menu standing for a button that does not fit:
// clicks the button and keeps its enabled state.
class TZvNavMenuItem : public TMenuItem {
 public:
  using TMenuItem::TMenuItem;
  ~TZvNavMenuItem() override;
  void BindNavButton(TZvNavButton* AButton);
  void UnbindNavButton();
  TZvNavButton* NavButton() const { return fNavButton; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TZvNavButton* fNavButton = nullptr;
};

// Which kind of grid is linked (at most one).
enum class TZvNavGridKind { DBGrid, MultiGrid };

class TZvCustomDBNavigator : public TZCLCustPanel, public virtual IZvDataLinkControl {
 public:
  explicit TZvCustomDBNavigator(TComponent* AOwner);
  ~TZvCustomDBNavigator() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* AValue);
  TZvNavDataLink* DataLink() const { return FDataLink.get(); }
  TZvNavButton* GetButton(TZvNavigateBtn AIndex) const { return Buttons[AIndex]; }
  TZvNavButton* DropDownButton() const { return fDropDownButton; }
  TZvPopupMenu* DropDownMenu() const { return fDropDownMenu; }

  // Captions and hints, one of each per button; a change refreshes the
  // texts of every button.
  const UnicodeString& NavCaption(TZvNavigateBtn AButton) const { return fCaptions[AButton]; }
  void SetNavCaption(TZvNavigateBtn AButton, const UnicodeString& AValue);
  const UnicodeString& NavHint(TZvNavigateBtn AButton) const { return fHints[AButton]; }
  void SetNavHint(TZvNavigateBtn AButton, const UnicodeString& AValue);
  static UnicodeString DefaultCaption(TZvNavigateBtn AButton);
  static UnicodeString DefaultHint(TZvNavigateBtn AButton);
  static UnicodeString DefaultConfirmText();
  // A form stores a caption or hint only when it differs from its default.
  bool IsCaptionStored(TZvNavigateBtn AButton) const { return fCaptions[AButton] != DefaultCaption(AButton); }
  bool IsHintStored(TZvNavigateBtn AButton) const { return fHints[AButton] != DefaultHint(AButton); }
  bool IsConfirmTextStored() const { return ConfirmText != DefaultConfirmText(); }
  // The user button's flag (1 .. 9); it takes effect at the next
  // evaluation of the buttons.
  bool AllwaysEnabledUser(int AUser) const { return fAllwaysEnabledUser[AUser - 1]; }
  void SetAllwaysEnabledUser(int AUser, bool AValue) { fAllwaysEnabledUser[AUser - 1] = AValue; }

  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue);
  TZvButtonSet VisibleButtons() const { return fVisibleButtons; }
  void SetVisibleButtons(TZvButtonSet AValue);
  TZvNavButtonCaptionType BtnCaptionType() const { return fBtnCaptionType; }
  void SetBtnCaptionType(TZvNavButtonCaptionType AValue);
  TZvNavButtonCaptionType BtnMoveCaptionType() const { return fBtnMoveCaptionType; }
  void SetBtnMoveCaptionType(TZvNavButtonCaptionType AValue);
  // Stored and published; text buttons are sized by their captions.
  int BtnWidth() const { return fBtnWidth; }
  void SetBtnWidth(int AValue);
  int BtnMoveWidth() const { return fBtnMoveWidth; }
  void SetBtnMoveWidth(int AValue);
  TZvNavigateBtn FocusedButton() const { return fFocusedButton; }

  // The linked grids: setting one to a new value clears the other.
  TZvDBGrid* ZvDBGrid() const { return fZvDBGrid; }
  void SetZvDBGrid(TZvDBGrid* AValue) {
    if (LinkGrid(TZvNavGridKind::DBGrid, AValue ? ZvNavigatorGridOf(AValue) : nullptr)) fZvDBGrid = AValue;
  }
  TZvMultiGrid* ZvMultiGrid() const { return fZvMultiGrid; }
  void SetZvMultiGrid(TZvMultiGrid* AValue) {
    if (LinkGrid(TZvNavGridKind::MultiGrid, AValue ? ZvNavigatorGridOf(AValue) : nullptr)) fZvMultiGrid = AValue;
  }
  // The grid of the kind (nil for none or the other kind): the typed
  // setters go through it; grids of other kinds (and tests) link here.
  // True when the link changed.
  bool LinkGrid(TZvNavGridKind AKind, IZvNavigatorGrid* AGrid);
  IZvNavigatorGrid* LinkedGrid(TZvNavGridKind AKind) const { return AKind == fGridKind ? fGrid : nullptr; }

  // Performs a button's action; the buttons call it.
  virtual void BtnClick(TZvNavigateBtn AIndex);

  bool ConfirmDelete = true;
  UnicodeString ConfirmText;
  // The published forms of the texts and flags (form streams).
  template <TZvNavigateBtn B>
  UnicodeString CaptionOf() const { return fCaptions[B]; }
  template <TZvNavigateBtn B>
  void SetCaptionOf(const UnicodeString& AValue) { SetNavCaption(B, AValue); }
  template <TZvNavigateBtn B>
  UnicodeString HintOf() const { return fHints[B]; }
  template <TZvNavigateBtn B>
  void SetHintOf(const UnicodeString& AValue) { SetNavHint(B, AValue); }
  template <int U>
  bool AllwaysEnabledUserOf() const { return AllwaysEnabledUser(U); }
  template <int U>
  void SetAllwaysEnabledUserOf(bool AValue) { SetAllwaysEnabledUser(U, AValue); }
  UnicodeString GetConfirmText() const { return ConfirmText; }
  void SetConfirmText(const UnicodeString& AValue) { ConfirmText = AValue; }
  bool GetConfirmDelete() const { return ConfirmDelete; }
  void SetConfirmDelete(bool AValue) { ConfirmDelete = AValue; }
  // The size of a newly created button.
  TPoint MinBtnSize{25, 18};
  EZvNavClick OnClick, OnBeforeClick;
  EZvNavClickAllow BeforeAction;
  EZvChangeEnabled OnChangeEnabled;
  TZvNotifyEvent OnMoveUp, OnMoveDown;

  // IZvDataLinkControl
  bool IsDataLinkActive() override { return true; }
  bool GetDataLinkEnabled() override { return FDataLink->GetEnabled(); }
  void SetDataLinkEnabled(bool AValue) override { FDataLink->SetEnabled(AValue); }

  void SetEnabled(bool AValue) override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  // The buttons are the navigator's own: never streamed as children.
  void GetChildren(const TGetChildProc&, TComponent*) override {}
  // Lays the buttons out (see the unit's source for the steps).
  void AdjustButtons();
  // The laid-out width before the overflow step (tests, forms).
  int LaidOutWidth() const { return fLaidOutWidth; }

  // The data link's notifications.
  void DataChanged();
  void EditingChanged();
  void ActiveChanged();

 protected:
  friend class TZvNavButton;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  void Resize() override;
  // A size set before the window existed is laid out when it comes.
  void CreateWnd() override;
  // A button was pressed with the mouse.
  void BtnMouseDown(TZvNavButton* AButton);
  // A button's click: performed only while every window above is usable.
  void ClickHandler(TZvNavButton* AButton);
  std::array<TZvNavButton*, kZvNavButtonCount> Buttons{};

 private:
  void InitButtons();
  void RefreshTexts();
  void UpdateVisibility();
  void PlaceHidden(TZvNavButton* AButton);
  void OverflowStep(int AStart);
  void AddToMenu(TZvNavButton* AButton);
  void MoveRecords(bool ADown);
  void MoveMarkedRows(TDataSet* ADataSet, bool ADown);
  void Reevaluate();
  bool Designing() { return ComponentState().Contains(csDesigning); }
  bool CanClick();
  void RepaintButton(TZvNavigateBtn AButton);

  std::unique_ptr<TZvNavDataLink> FDataLink;
  TZvNavButton* fDropDownButton = nullptr;
  TZvPopupMenu* fDropDownMenu = nullptr;  // owned as a component
  std::array<UnicodeString, kZvNavButtonCount> fCaptions, fHints;
  std::array<bool, 9> fAllwaysEnabledUser{};
  bool fReadOnly = false;
  TZvButtonSet fVisibleButtons;
  TZvNavButtonCaptionType fBtnCaptionType = zvnbtText;
  TZvNavButtonCaptionType fBtnMoveCaptionType = zvnbtGlypth;
  int fBtnWidth = 50;
  int fBtnMoveWidth = 24;
  TZvNavigateBtn fFocusedButton = zvnbFirst;
  TZvNavGridKind fGridKind = TZvNavGridKind::DBGrid;
  IZvNavigatorGrid* fGrid = nullptr;
  TComponent* fGridComponent = nullptr;
  TZvDBGrid* fZvDBGrid = nullptr;
  TZvMultiGrid* fZvMultiGrid = nullptr;
  int fLaidOutWidth = 0;
  bool fAdjusting = false;
};

class TZvDBNavigator : public TZvCustomDBNavigator {
 public:
  using TZvCustomDBNavigator::TZvCustomDBNavigator;
};

// The navigator's image list "DBNavigatorImages2020": the image of each
// glyph button of the move group (-1 for the text group).
int ZvNavButtonImageIndex(TZvNavigateBtn AButton);

void uZvDBNavigatorInitialization();
void uZvDBNavigatorFinalization();
