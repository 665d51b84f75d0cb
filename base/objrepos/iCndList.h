// The condition list: one row per condition of a dynamic SQL, on which a
// user composes a restriction. Rows are items of two collections: all
// items (owned, sorted by Order) and the listed rows (a subset in display
// order, recomputed by RefreshItemsList). A child row is listed only while
// its parent is checked. The selected, checked row hosts its condition's
// frame, whose controls the list takes onto itself below the row's caption.
//
// Source by concern: iCndList.cpp (items, filling, filtering, checking,
// moving, stored order and visibility, statistics), iCndListFrames.cpp
// (the active frame, the binding to the dynamic SQL, value querying),
// iCndListPaint.cpp (geometry, scrolling, painting, keys and mouse, the
// navigator bar and the simple view).
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Controls.h"
#include "Lists.h"
#include "iGenericsCollections.h"
#include "iDynamicSQL.h"
#include "uGenericsCollections.h"
#include "WinApi.h"
#include "uZCLPanel.h"
#include "uZvDBNavigator.h"

class TCanvas;
class TStringList;
class TZvButton;
class TZvLabel;
class TZvPanel;
class TZvConditionListFrame;
class TZvCustomConditionList;
class TZvConditionList;
class TZvOrderByPanel;
struct IZvContext;

using TZvOnGetContextEvent = std::function<IRef<IZvContext>(TObject* Sender)>;
// A frame class: class information of a TZvConditionListFrame descendant
// with its owned constructor; nil for none.
using TZvConditionListFrameClass = TZvClassRef;

// Which conditions the list shows (chosen in the header).
enum TZvConditionFilterValue : uint8_t { fvUsed, fvNonHidden, fvAll, fvHidden, fvOffen };

// The message a check change posts to the list itself (wParam the row,
// lParam the new value 0 or 1).
inline constexpr UINT ZvMsgCndListCheckChanged = 0x0709;

inline constexpr const char16_t* SZvCndListNoCaption = u"Nadpis není k dispozici.";
inline constexpr const char16_t* SZvCndListNoDescription = u"Popis není k dispozici.";
inline constexpr const char16_t* SZvCndListNoDynamicSQL = u"Seznam podmínek nemá dynamické SQL.";
inline constexpr int ZvErrCndListNoDynamicSQL = 2990;
// The identifier of the user's own SQL condition, kept last in the order.
inline constexpr const char16_t* ZvUserDynSQLConditionID = u"UserDynSQLCondition";

// The layout metrics of the list and of its frames: 96-dots-per-inch design
// values, scaled once at unit start by the screen font height.
struct TZvCndListMetrics {
  int CheckWidth = 23;           // the check column left of a row's caption
  int CheckHitHeight = 22;       // the check box's click area, from the row top
  int LevelIndent = 23;          // per tree level; takes the scaled check width
  int CheckTop = 5;              // the styled check box within the row
  int RowHeight = 32;            // a row's caption line; a frame's controls start below it
  int DescriptionBottom = 5;     // added to the row bottom for the description
  int FrameHeight = 36;          // a frame without option row
  int OptionRowHeight = 20;      // the row of option check boxes
  int OptionLeft = 20;           // where the option row starts
  int OptionTop = 5;
  int OptionGap = 10;            // between two option check boxes
  int CheckBoxHeight = 20;
  int CheckBoxExtraWidth = 30;   // an option check box is its caption + this
  int ButtonLeft = 5;            // the "..." button of button frames
  int ButtonTop = 0;
  int ButtonSize = 21;
  int ButtonGap = 5;             // the negation box below the button
  // The to-end controls of the date-time frame while times are entered
  // (label, date edit, time edit) and their recorded design places.
  int DateTimeToLabelLeft = 235;
  int DateTimeToDateLeft = 254;
  int DateTimeToTimeLeft = 336;
  int DateTimeToLabelDesign = 210;
  int DateTimeToDateDesign = 229;
  int DateTimeToTimeDesign = 311;
  int DateTimeLabelTop = 4;
};
// The scaled metrics (design values until the unit starts).
const TZvCndListMetrics& CndListMetrics();
inline int CndListRowHeight() { return CndListMetrics().RowHeight; }
// An order padded on the left with "0" to four characters ("00-1" for -1),
// as the stored texts and the querying archive write it.
UnicodeString CndListPadOrder(int AValue);
// Sets a flag for its life (also when what it guards fails).
struct TZvCndListFlagScope {
  bool& Flag;
  explicit TZvCndListFlagScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~TZvCndListFlagScope() { Flag = false; }
  TZvCndListFlagScope(const TZvCndListFlagScope&) = delete;
  TZvCndListFlagScope& operator=(const TZvCndListFlagScope&) = delete;
};
// Width of a caption in the dialog font ("MS Shell Dlg 2"), measured by a
// label as the list's captions are.
int CndListCaptionWidth(const UnicodeString& ACaption);

// Captions measured in the dialog font, regular or bold: the label's width
// and one pixel (scaled), so controls placed after a caption clear it.
class CFxCaptionFunc {
 public:
  CFxCaptionFunc() = delete;
  static int GetCaptionWidth(const UnicodeString& ACaption, bool ABold);
};

// The settings of the instruction videos' web sites (section "Client");
// empty: no link is offered.
inline constexpr const char16_t* ZvCndListVideoPathCZ = u"/video/zalozka-omezeni";
inline constexpr const char16_t* ZvCndListVideoPathSK = u"/video/zalozka-obmedzenie";

// What the list asks of its connected header; the header control derives
// from this panel and answers the four questions.
class TZvCustomConditionListHeader : public TZCLCustPanel {
 public:
  using TZCLCustPanel::TZCLCustPanel;
  virtual TZvConditionFilterValue GetSwitchState() = 0;
  virtual UnicodeString GetSearchText() = 0;
  virtual bool IsActuallyFiltered() = 0;
  virtual bool GetSortAlphabetically() { return false; }
  // The list edits the search text while the user types on it.
  virtual void SetSearchText(const UnicodeString& AValue) = 0;
  // Shows or hides the often-used choice.
  virtual void SetVisibleOffen(bool AValue) = 0;
  TZvNotifyEvent OnConditionFilterChange;
};
class TZvConditionListHeader;

// ---------------------------------------------------------------------------
// Items

class TZvCustomConditionListItem : public TObject {
 public:
  explicit TZvCustomConditionListItem(TZvCustomConditionList* AList);
  ~TZvCustomConditionListItem() override;

  // --- virtual slots
  virtual bool DoGetVisible() { return true; }
  virtual bool DoGetNeverShow() { return false; }
  virtual bool DoGetHidden() { return false; }
  virtual bool DoGetReadOnly() { return false; }
  virtual UnicodeString DoGetCaption() { return fCaption; }
  virtual UnicodeString DoGetDescription() { return UnicodeString(); }
  virtual bool DoGetAlwaysChecked() { return false; }
  virtual TZvConditionListFrameClass DoGetFrameClass() = 0;
  virtual void DoCheckedChanged() {}
  virtual void DoFrameCreated() {}
  virtual void WriteDataToFrame() = 0;
  virtual void ReadDataFromFrame() = 0;

  // --- state (computed on demand)
  // The text "Nadpis není k dispozici." when DoGetCaption raises.
  UnicodeString Caption();
  // Re-shows the active frame when the caption changes.
  void SetCaption(const UnicodeString& AValue);
  UnicodeString Description();
  bool Checked();
  // Unchecking unchecks the listed children first; then the hook and the
  // active frame.
  void SetChecked(bool AValue);
  bool AlwaysChecked() { return DoGetAlwaysChecked(); }
  bool Hidden() { return DoGetHidden(); }
  bool NeverShow() { return DoGetNeverShow(); }
  bool ReadOnly() { return DoGetReadOnly(); }
  bool Visible();
  int Level() const;
  bool HasChildren();
  bool AnyParentChecked();
  // Asked once; a raising DoGetFrameClass caches nil.
  TZvConditionListFrameClass FrameClass();
  bool HasFrame() { return FrameClass() != nullptr; }
  TZvConditionListFrame* Frame() const { return fFrame; }
  int Order() const { return fOrder; }
  void SetOrder(int AValue) { fOrder = AValue; }
  TColor TextColor() const { return fTextColor; }
  void SetTextColor(TColor AValue) { fTextColor = AValue; }
  TZvCustomConditionList* List() const { return fList; }
  IRef<IZvContext> Context();
  bool HiddenByUser() const { return fHiddenByUser; }
  void SetHiddenByUser(bool AValue) { fHiddenByUser = AValue; }
  TZvCustomConditionListItem* Parent() const { return fParent; }
  void SetParent(TZvCustomConditionListItem* AValue) { fParent = AValue; }
  // The row's width right of its indent and check column, and its height:
  // the caption line, with the frame below it for the selected row.
  int Width();
  int Height();

  // The frame of the row's class, owned by the list, loaded nothing yet;
  // nil without a frame class.
  TZvConditionListFrame* CreateFrame();
  // Forgets the frame and releases it (freed after the current message).
  void DestroyFrame();

 protected:
  TColor fTextColor = 0;
  int fOrder = 0;
  TZvCustomConditionList* fList;
  UnicodeString fCaption;
  bool fChecked = false;
  TZvCustomConditionListItem* fParent = nullptr;
  TZvConditionListFrame* fFrame = nullptr;
  TZvConditionListFrameClass fFrameClass = nullptr;
  bool fFrameClassAsked = false;
  bool fHiddenByUser = false;
};

class TZvConditionListItem : public TZvCustomConditionListItem {
 public:
  explicit TZvConditionListItem(TZvCustomConditionList* AList);

  bool DoGetVisible() override;
  bool DoGetNeverShow() override;
  bool DoGetHidden() override;
  bool DoGetReadOnly() override;
  UnicodeString DoGetCaption() override;
  UnicodeString DoGetDescription() override;
  bool DoGetAlwaysChecked() override { return fAlwaysChecked; }
  // By the link's data type; the classes are looked up by name in the
  // class registry (nil, written to the debug log, for one not registered).
  TZvConditionListFrameClass DoGetFrameClass() override;
  // Checked: the controller's default data; unchecked: the link's Clear.
  void DoCheckedChanged() override;
  void DoFrameCreated() override;
  void WriteDataToFrame() override;
  // Fires the list's OnLinkChanged when the link's stored form changed.
  void ReadDataFromFrame() override;

  const IRef<IZvConditionLink>& Link() const { return fLink; }
  // Caption, check and always-checked state from the link; a hidden
  // condition's row is red.
  void SetLink(const IRef<IZvConditionLink>& AValue);
  // The use count, looked up once.
  int StatUseIndex();
  bool IsOftenUsed();

  // The name of the frame class a link gets (no link: the order frame).
  static UnicodeString FrameClassNameFor(const IRef<IZvConditionLink>& ALink);

 protected:
  IRef<IZvConditionLink> fLink;
  int fStatUseIndex = -1;
  bool fAlwaysChecked = false;
};

// ---------------------------------------------------------------------------
// The list

class TZvCustomConditionList : public TCustomControl {
 public:
  using IZvItemList = IZvList<TZvCustomConditionListItem*>;
  class TZvItemList : public TZvList<TZvCustomConditionListItem*> {
   public:
    static IRef<IZvItemList> New();
  };

  explicit TZvCustomConditionList(TComponent* AOwner);
  ~TZvCustomConditionList() override;

  // --- virtual slots
  // Adjacent-swap passes ascending by Order.
  virtual void SortByOrder(const IRef<IZvItemList>& AList);
  virtual TZvCustomConditionListItem* CreateItem() = 0;
  virtual bool CanRefreshActiveFrame() { return true; }
  virtual bool CanSaveActiveFrame() { return true; }
  virtual void DoAfterClear() {}
  // The hide button's state and caption by the selected row.
  virtual void UpdateNavigatorButtons();
  // An unchecked selected row is hidden or unhidden by the user.
  virtual void ToggleHiddenByUser();
  // Switches between the rows and the read-only text summary.
  virtual void SetSimpleViewRegime(bool AValue);
  virtual void Clear();
  // Unchecks every listed row but the always-checked ones.
  virtual void DoClearConditions();
  // The move buttons work only while every visible row is listed in order.
  virtual void UpdateMoveButtons();
  virtual void EnsureItemIndexVisible();
  virtual void UpdateScrollBar();
  // How many rows from TopIndex fit into the items area.
  virtual int VisibleItems();
  virtual void WMCheckChanged(TMessage& Message);

  // --- items
  TZvCustomConditionListItem* AddItem();
  TZvCustomConditionListItem* GetItems(int AIndex) { return fItems->GetItem(AIndex); }
  int Count() { return fItems->GetCount(); }
  TZvCustomConditionListItem* GetAllItems(int AIndex) { return fAllItems->GetItem(AIndex); }
  int AllItemsCount() { return fAllItems->GetCount(); }
  int IndexOf(TZvCustomConditionListItem* AItem) { return fItems->IndexOf(AItem); }
  TZvCustomConditionListItem* ItemByName(const UnicodeString& ACaption);
  TZvConditionListItem* AllItemByLinkID(const UnicodeString& AID);
  bool IsAnyChecked();
  void RefreshItemsList();
  // One "0000|V|id" line per item, sorted, CR LF after each.
  UnicodeString GetItemsVisibilityProperties();
  // A bad order field raises the conversion error, in Czech, before any row
  // changes.
  void SetItemsVisibilityProperties(const UnicodeString& AValue);
  void ShowAllItems(const UnicodeString& AHeader);
  // The text ShowAllItems shows.
  UnicodeString AllItemsText(const UnicodeString& AHeader);
  // ADelta -1 up, +1 down; a child moves among its siblings only.
  void MoveItem(int AIndex, int ADelta);
  // A user's check: posts the check change and selects the row.
  void ToggleCheck(int AIndex, bool AValue);
  void ConditionFilterChanged(TObject* Sender);

  // --- geometry (client coordinates)
  // The client height less the shown navigator bar.
  int ItemsAreaHeight();
  int RowTop(int AIndex);
  // Left 0 to the client width; a row at Count has no height.
  TRect GetRowRect(int AIndex);
  // Right of the indent and the check column: caption, description, focus frame.
  TRect GetItemRect(int AIndex);
  // The first row from TopIndex whose rectangle holds the point; -1 for none.
  int ItemAtPos(const TPoint& APos, bool AExisting = false);
  // In the simple view scrolls the text by 10 pixels a step.
  void MoveSelection(int ADelta);
  // Rows above the empty space below the last one are pulled down into view.
  void FitTopIndex();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The window's vertical bar shown or hidden, its frame refreshed.
  void ShowScrollBar(bool AVisible);
  // A key's or scroll action's command (see CommandOfKey) carried out.
  void ExecuteCommand(int ACode);
  static int CommandOfKey(uint16_t AKey);
  // The list has the focus or cannot take it in its form.
  bool EnsureFocus();
  // The row colours from the colour style.
  void LoadColors();
  void ShowNavigator(bool AValue);
  // "Header\r\nNote": the header line and the rest; one line keeps the header.
  void PassRestrictionTextNote(const UnicodeString& ATxtNote);
  void PassColumnDefinitionName(const UnicodeString& AColumnDefName) { fColDefName = AColumnDefName; }
  void NavigatorClick(TObject* Sender, TZvNavigateBtn AButton);

  // --- painting
  void PaintItem(TCanvas& ACanvas, int AIndex);
  void DrawCheck(TCanvas& ACanvas, int AIndex);
  void PaintSimpleView(TCanvas& ACanvas);
  // One line of the simple view at AY (a blank text writes nothing); AY
  // moves below it.
  void DrawSimpleLine(TCanvas& ACanvas, int& AY, const UnicodeString& AText, int ASize, TColor AColor, bool ABold,
                      bool AUnderline);
  // The text wrapped at blanks to AMaxWidth.
  void DrawSimpleText(TCanvas& ACanvas, int AMaxWidth, int& AY, const UnicodeString& AText, int ASize, TColor AColor,
                      bool ABold, bool AUnderline);

  // --- frames
  void DestroyActiveFrame(bool ASaveActiveFrame);
  void SaveActiveFrame();
  void RefreshActiveFrameData();
  void ShowActiveFrame();
  void SetFrameParentAndPosition(TZvConditionListFrame* AFrame, const TRect& ARect);
  bool IsDatePopupOpen();
  bool DestroyingFrames() const { return fDestroyingFrames; }

  // --- properties
  int ItemIndex() const { return fItemIndex; }
  // Another row: the frame goes (saved), the new row's frame shows.
  void SetItemIndex(int AValue);
  int TopIndex() const { return fTopIndex; }
  void SetTopIndex(int AValue);
  bool AllowChecks() const { return fAllowChecks; }
  void SetAllowChecks(bool AValue) { fAllowChecks = AValue; }
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue) { fReadOnly = AValue; }
  bool SimpleViewRegime() const { return fSimpleViewRegime; }
  bool SupportsValueQuerrying() const { return fSupportsValueQuerrying; }
  void SetSupportsValueQuerrying(bool AValue) { fSupportsValueQuerrying = AValue; }
  TZvCustomConditionListHeader* ConnectedConditionListHeader() const { return fConnectedConditionListHeader; }
  void SetConnectedConditionListHeader(TZvCustomConditionListHeader* AValue);
  bool Cleaning() const { return fCleaning; }
  // OnLinkChanged with the sender (a row, or the list).
  void FireLinkChanged(TObject* ASender);
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  // A single border is a sunken client edge with the 3-D look, a line without.
  bool Ctl3D() const { return fCtl3D; }
  void SetCtl3D(bool AValue);
  const UnicodeString& ButtonCaption() const { return fButtonCaption; }
  void SetButtonCaption(const UnicodeString& AValue) { fButtonCaption = AValue; }
  TZvButton* ButtonMiddle() const { return fButtonMiddle; }
  TZvLabel* VideoLink() const { return fVideoLink; }
  TZvPanel* NavPanel() const { return fNavPanel; }
  TZvDBNavigator* Navigator() const { return fNavigator; }
  int SimpleTopLine() const { return fSimpleTopLine; }
  int SimpleContentHeight() const { return fSimpleContentHeight; }
  bool VScrollBarVisible() const { return fVScrollBarVisible; }
  const UnicodeString& TxtNote() const { return fTxtNote; }
  const UnicodeString& TxtNoteHeader() const { return fTxtNoteHeader; }
  const UnicodeString& ColumnDefinitionName() const { return fColDefName; }

  TZvOnGetContextEvent OnGetContext;
  TZvNotifyEvent OnLinkChanged;
  TZvNotifyEvent OnButtonClick;

  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void DoExit() override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  void PaintWindow(HDC ADC) override;
  // The scroll information goes to the window (one place, so a test sees each write).
  virtual void WriteScrollInfo(const SCROLLINFO& AInfo);
  // The text the simple view quotes for the ordering; none here.
  virtual bool SimpleViewOrdering(UnicodeString& AText);
  // The creation values, the navigator bar and the colours.
  void CreateControls();
  void ScrollMessage(TMessage& Message);
  void MouseButtonDown(TMessage& Message);
  void OpenInstructionVideo(TObject* Sender);
  // Appends the items the stored text did not know after the known ones.
  void MoveUnlistedToEnd(const std::vector<UnicodeString>& AIDs);
  void iMoveToPosition(TZvCustomConditionListItem* AItem, int ANewPos);
  // The item's order among all items set to its index.
  void Renumber();

  int fItemIndex = -1;
  TRect fPaintRect;
  IRef<IZvItemList> fItems;
  int fTopIndex = 0;
  bool fAllowChecks = false;
  IRef<IZvItemList> fAllItems;
  bool fCleaning = false;
  bool fDestroyingFrames = false;
  bool fReadOnly = false;
  TZvCustomConditionListHeader* fConnectedConditionListHeader = nullptr;
  bool fSimpleViewRegime = false;
  bool fSupportsValueQuerrying = false;
  bool fVScrollBarVisible = false;
  TBorderStyle fBorderStyle = TFormBorderStyle::bsNone;
  bool fCtl3D = true;
  int fSimpleTopLine = 0;
  int fSimpleContentHeight = 100;
  TZvPanel* fNavPanel = nullptr;
  TZvDBNavigator* fNavigator = nullptr;
  UnicodeString fTxtNote, fTxtNoteHeader, fColDefName, fButtonCaption;
  TZvButton* fButtonMiddle = nullptr;
  TZvLabel* fVideoLink = nullptr;
  TColor fColorActiveCondition = clWindow, fColorBackGrndNonSelected = clWindow, fColorBackGrndSelected = clWindow;
};

class TZvConditionList : public TZvCustomConditionList {
 public:
  explicit TZvConditionList(TComponent* AOwner);
  ~TZvConditionList() override;

  void SortByOrder(const IRef<IZvItemList>& AList) override;
  TZvCustomConditionListItem* CreateItem() override;
  bool CanRefreshActiveFrame() override;
  bool CanSaveActiveFrame() override;
  void ToggleHiddenByUser() override;
  void Clear() override;
  void DoClearConditions() override;
  void DoAfterClear() override;
  void SetSimpleViewRegime(bool AValue) override;
  void WMCheckChanged(TMessage& Message) override;

  void InitializeFromLinkList(const IRef<IZvConditionLinkList>& ALinks);
  // Condition-link objects (each giving its IZvConditionLink), in order.
  void InitializeFromLinkList(TList* ALinks);
  bool SelectByLinkID(const UnicodeString& AID);
  // One "ID=count" line per condition.
  void FillCndStatisticTable(const UnicodeString& AText);
  // Case-sensitive ID; 0 without the line or without statistics.
  int GetUseCount(const UnicodeString& AID);
  UnicodeString GetDefaultItemsVisibilityProperties();
  bool IsActualDefinitionModified();

  const IRef<IZvDynamicSQL>& DynamicSQL() const { return fDynamicSQL; }
  // Leaves the old dispatcher, joins the new one.
  void SetDynamicSQL(const IRef<IZvDynamicSQL>& AValue);
  bool CheckAndQuerryUncompleteConditions(bool ANoDialog);
  void RevertUnCompleteConditions();
  bool HasAnyConditionWithQuerry();
  // The archive the last querying wrote (one line per asked condition).
  TStringList* LinkValuesArchive() const { return fLinkValuesArchive.get(); }
  TStringList* EnteredValuesArchive() const { return fEnteredValuesArchive.get(); }

  int DatasetIndex() const { return fDatasetIndex; }
  void SetDatasetIndex(int AValue) { fDatasetIndex = AValue; }
  bool IsBeingFilled() const { return fIsBeingFilled || fCleaning; }
  void SetIsBeingFilled(bool AValue) { fIsBeingFilled = AValue; }
  const UnicodeString& RestrictionID() const { return fRestrictionID; }
  void SetRestrictionID(const UnicodeString& AValue) { fRestrictionID = AValue; }
  TZvOrderByPanel* OrderByPanel() const { return fOrderByPanel; }
  void SetOrderByPanel(TZvOrderByPanel* AValue);

  TZvNotifyEvent OnChange;

  void Dispatch(TMessage& Message) override;
  // The dynamic SQL, raising when there is none.
  const IRef<IZvDynamicSQL>& NeedDynamicSQL();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool SimpleViewOrdering(UnicodeString& AText) override;
  void FireChange();
  // Items for the links (by the roots, "FastSearch" and dataset rules) into
  // AAdd; AAdd makes an item of a link under a parent item.
  using TZvCndListItemAdder =
      std::function<TZvCustomConditionListItem*(const IRef<IZvConditionLink>&, TZvCustomConditionListItem*)>;
  // The links not given an item yet: each parent's children in the order
  // of the given links, the links already taken, and the maker of items.
  struct TZvCndListPending {
    std::unordered_map<IZvConditionLink*, std::vector<IRef<IZvConditionLink>>> Children;
    std::unordered_set<IZvConditionLink*> Taken;
    TZvCndListItemAdder Add;
  };
  void BuildItems(const IRef<IZvConditionLinkList>& ALinks, const TZvCndListItemAdder& AAdd);
  // The link's item under AParent (none for a fast-search link, whose
  // children then stand as roots), then its pending children depth first;
  // a link of another data set takes nothing, nor do its descendants.
  void AddWithChildren(const IRef<IZvConditionLink>& ALink, TZvCustomConditionListItem* AParent,
                       TZvCndListPending& APending);
  void ArchiveLink(const IRef<IZvConditionLink>& ALink, int AOrder);
  void RestoreLink(const IRef<IZvConditionLink>& ALink);
  void LinkChanged(const IRef<IZvConditionLink>& ALink);

  IRef<IZvDynamicSQL> fDynamicSQL;
  TZvOrderByPanel* fOrderByPanel = nullptr;
  int fDatasetIndex = -1;
  std::unique_ptr<TStringList> fLinkValuesArchive;
  std::unique_ptr<TStringList> fEnteredValuesArchive;
  bool fIsBeingFilled = false;
  std::unique_ptr<TStringList> fCndStat;
  UnicodeString fRestrictionID;
};

// The link a dispatcher message carries in LParam.
inline IZvConditionLink* ZvCndListMessageLink(const TMessage& Message) {
  return reinterpret_cast<IZvConditionLink*>(Message.LParam);
}

void iCndListInitialization();
void iCndListFinalization();
// The class registrations and the scrolling style hook of the list.
void iCndListPaintInitialization();
void iCndListPaintFinalization();
