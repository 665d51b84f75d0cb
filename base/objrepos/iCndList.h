// The condition list: one row per condition of a dynamic SQL, on which a
// user composes a restriction. Rows are items of two collections: all
// items (owned, sorted by Order) and the listed rows (a subset in display
// order, recomputed by RefreshItemsList). A child row is listed only while
// its parent is checked. The selected, checked row hosts its condition's
// frame, whose controls the list takes onto itself below the row's caption.
//
// Source by concern: iCndList.cpp (items, filling, filtering, checking,
// moving, stored order and visibility, statistics), iCndListFrames.cpp
// (the active frame, the binding to the dynamic SQL, value querying).
#pragma once

#include <functional>
#include <memory>

#include "Controls.h"
#include "Lists.h"
#include "iGenericsCollections.h"
#include "iDynamicSQL.h"
#include "uGenericsCollections.h"
#include "uZCLPanel.h"

class TStringList;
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
  int RowHeight = 32;            // a row's caption line; a frame's controls start below it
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

// What the list asks of its connected header; the header control derives
// from this panel and answers the four questions.
class TZvCustomConditionListHeader : public TZCLCustPanel {
 public:
  using TZCLCustPanel::TZCLCustPanel;
  virtual TZvConditionFilterValue GetSwitchState() = 0;
  virtual UnicodeString GetSearchText() = 0;
  virtual bool IsActuallyFiltered() = 0;
  virtual bool GetSortAlphabetically() { return false; }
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
  virtual void UpdateNavigatorButtons() {}
  // An unchecked selected row is hidden or unhidden by the user.
  virtual void ToggleHiddenByUser();
  virtual void SetSimpleViewRegime(bool AValue);
  virtual void Clear();
  // Unchecks every listed row but the always-checked ones.
  virtual void DoClearConditions();
  // Hooks of the geometry and the navigator (drawing and input).
  virtual void UpdateMoveButtons() {}
  virtual void EnsureItemIndexVisible() {}
  virtual void UpdateScrollBar() {}
  // The listed row's rectangle on the list: rows of CndListRowHeight from
  // TopIndex down, the selected row taller by its frame's height.
  virtual TRect ItemRect(int AIndex);
  // How many rows fit below TopIndex.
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
  // A bad order field raises the conversion error; earlier lines stay applied.
  void SetItemsVisibilityProperties(const UnicodeString& AValue);
  void ShowAllItems(const UnicodeString& AHeader);
  // The text ShowAllItems shows.
  UnicodeString AllItemsText(const UnicodeString& AHeader);
  // ADelta -1 up, +1 down; a child moves among its siblings only.
  void MoveItem(int AIndex, int ADelta);
  // A user's check: posts the check change and selects the row.
  void ToggleCheck(int AIndex, bool AValue);
  void ConditionFilterChanged(TObject* Sender);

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

  TZvOnGetContextEvent OnGetContext;
  TZvNotifyEvent OnLinkChanged;

  void Dispatch(TMessage& Message) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void DoExit() override;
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

  TZvNotifyEvent OnChange;

  void Dispatch(TMessage& Message) override;
  // The dynamic SQL, raising when there is none.
  const IRef<IZvDynamicSQL>& NeedDynamicSQL();

 protected:
  void FireChange();
  // Items for the links (by the roots, "FastSearch" and dataset rules) into
  // AAdd; AAdd makes an item of a link under a parent item.
  void BuildItems(const IRef<IZvConditionLinkList>& ALinks,
                  const std::function<TZvCustomConditionListItem*(const IRef<IZvConditionLink>&,
                                                                  TZvCustomConditionListItem*)>& AAdd);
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
