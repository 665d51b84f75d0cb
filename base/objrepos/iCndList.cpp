#include "iCndList.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Forms.h"
#include "StringList.h"
#include "iDPIScaling.h"
#include "rCndListFrame.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLEventDispatcher.h"
#include "uFunc.h"
#include "uOrderByPanel.h"
#include "uZvLabel.h"

namespace {
TZvCndListMetrics gCndListMetrics;

UnicodeString CndListLinkID(TZvCustomConditionListItem* AItem) {
  auto* item = dynamic_cast<TZvConditionListItem*>(AItem);
  return item && item->Link() ? item->Link()->GetID() : UnicodeString();
}

struct TCndListVisibilityLine {
  int Order;
  bool HiddenByUser;
  UnicodeString ID;
};

UnicodeString CndListVisibilityText(const std::vector<TCndListVisibilityLine>& ALines) {
  // Case-insensitive ordinal order: the padded orders sort numerically, and
  // no collation of the locale is needed for them.
  std::vector<UnicodeString> lines;
  lines.reserve(ALines.size());
  for (const TCndListVisibilityLine& l : ALines)
    lines.push_back(CndListPadOrder(l.Order) + u"|" + (l.HiddenByUser ? u"H" : u"V") + u"|" + l.ID);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) < 0; });
  UnicodeString r;
  for (const UnicodeString& l : lines) r += l + u"\r\n";
  return r;
}

bool CndListByOrder(TZvCustomConditionListItem* A, TZvCustomConditionListItem* B) { return A->Order() < B->Order(); }

UnicodeString CndListPadRight(UnicodeString AText, size_t AWidth) {
  while (AText.size() < AWidth) AText += u' ';
  return AText;
}
}  // namespace

const TZvCndListMetrics& CndListMetrics() { return gCndListMetrics; }

UnicodeString CndListPadOrder(int AValue) {
  UnicodeString s = IntToStr(AValue);
  while (s.size() < 4) s.insert(s.begin(), u'0');
  return s;
}

namespace {
int CndListLabelWidth(const UnicodeString& ACaption, bool ABold) {
  TZvLabel measure(nullptr);
  measure.Font().SetName(u"MS Shell Dlg 2");
  if (ABold) measure.Font().SetStyle(TFontStyles{fsBold});
  measure.SetAutoSize(true);
  measure.SetCaption(ACaption);
  return measure.Width();
}
}  // namespace

int CndListCaptionWidth(const UnicodeString& ACaption) { return CndListLabelWidth(ACaption, false); }

int CFxCaptionFunc::GetCaptionWidth(const UnicodeString& ACaption, bool ABold) {
  return CndListLabelWidth(ACaption, ABold) + CFxDPIScaling::ScaleByFontHeight(1);
}

// ---------------------------------------------------------------------------
// Items

TZvCustomConditionListItem::TZvCustomConditionListItem(TZvCustomConditionList* AList) : fList(AList) {}

TZvCustomConditionListItem::~TZvCustomConditionListItem() {
  // A list that goes frees the frames it owns itself.
  if (fFrame && !fList->ComponentState().Contains(csDestroying)) DestroyFrame();
}

UnicodeString TZvCustomConditionListItem::Caption() {
  try {
    return DoGetCaption();
  } catch (const std::exception&) {
    return SZvCndListNoCaption;
  }
}

void TZvCustomConditionListItem::SetCaption(const UnicodeString& AValue) {
  if (AValue == fCaption) return;
  fCaption = AValue;
  fList->ShowActiveFrame();
}

UnicodeString TZvCustomConditionListItem::Description() {
  try {
    return DoGetDescription();
  } catch (const std::exception&) {
    return SZvCndListNoDescription;
  }
}

bool TZvCustomConditionListItem::Checked() { return fChecked || AlwaysChecked(); }

void TZvCustomConditionListItem::SetChecked(bool AValue) {
  if (AValue == fChecked) return;
  if (!AValue)
    for (int i = 0; i < fList->Count(); ++i)
      if (fList->GetItems(i)->Parent() == this) fList->GetItems(i)->SetChecked(false);
  fChecked = AValue;
  DoCheckedChanged();
  fList->ShowActiveFrame();
}

bool TZvCustomConditionListItem::Visible() {
  if (fParent && (!fParent->Visible() || !fParent->Checked())) return false;
  return DoGetVisible() && !fHiddenByUser;
}

int TZvCustomConditionListItem::Level() const {
  int r = 0;
  for (TZvCustomConditionListItem* p = fParent; p; p = p->fParent) ++r;
  return r;
}

bool TZvCustomConditionListItem::HasChildren() {
  for (int i = 0; i < fList->Count(); ++i)
    if (fList->GetItems(i)->Parent() == this) return true;
  return false;
}

bool TZvCustomConditionListItem::AnyParentChecked() {
  return fParent && (fParent->Checked() || fParent->AnyParentChecked());
}

TZvConditionListFrameClass TZvCustomConditionListItem::FrameClass() {
  if (!fFrameClassAsked) {
    fFrameClassAsked = true;
    try {
      fFrameClass = DoGetFrameClass();
    } catch (const std::exception&) {
      fFrameClass = nullptr;
    }
  }
  return fFrameClass;
}

IRef<IZvContext> TZvCustomConditionListItem::Context() {
  return fList->OnGetContext ? fList->OnGetContext(this) : IRef<IZvContext>();
}

TZvConditionListItem::TZvConditionListItem(TZvCustomConditionList* AList) : TZvCustomConditionListItem(AList) {}

bool TZvConditionListItem::DoGetVisible() {
  if (!fLink) return true;
  bool r = Hidden() ? fLink->GetUsed() : true;
  if (!fLink->GetAssignedFrom().empty()) r = false;
  if (r && NeverShow()) r = false;
  return r;
}

bool TZvConditionListItem::DoGetNeverShow() { return fLink && fLink->GetBooleanParamValue(u"NeverShow"); }

bool TZvConditionListItem::DoGetHidden() {
  return fLink && (fLink->GetHidden() || !fLink->GetUsableForLocalization());
}

bool TZvConditionListItem::DoGetReadOnly() { return fLink && fLink->GetIsReadOnly(); }

UnicodeString TZvConditionListItem::DoGetCaption() {
  return fLink ? fLink->GetCaption() : TZvCustomConditionListItem::DoGetCaption();
}

UnicodeString TZvConditionListItem::DoGetDescription() {
  if (fLink) return fLink->GetDisplayText();
  auto* list = dynamic_cast<TZvConditionList*>(fList);
  if (fParent && list && list->DynamicSQL()) return list->DynamicSQL()->GetOrderByDisplayText();
  return UnicodeString();
}

void TZvConditionListItem::DoCheckedChanged() {
  if (!fLink) return;
  if (Checked()) {
    auto* list = dynamic_cast<TZvConditionList*>(fList);
    ZRL_ASSERT(list);
    if (IRef<IZvDynamicSQLController> c = list->NeedDynamicSQL()->GetController()) c->SetDefaultLinkData(fLink);
  } else {
    fLink->Clear();
  }
}

void TZvConditionListItem::SetLink(const IRef<IZvConditionLink>& AValue) {
  if (AValue.get() == fLink.get()) return;
  fLink = AValue;
  if (!fLink) return;
  SetCaption(fLink->GetCaption());
  fChecked = fLink->GetAlwaysUsed() || fLink->GetUsed();
  fAlwaysChecked = Hidden() || fLink->GetAlwaysUsed();
  if (Hidden()) fTextColor = clRed;
}

int TZvConditionListItem::StatUseIndex() {
  if (fStatUseIndex == -1) {
    auto* list = dynamic_cast<TZvConditionList*>(fList);
    fStatUseIndex = list && fLink ? list->GetUseCount(fLink->GetID()) : 0;
  }
  return fStatUseIndex;
}

bool TZvConditionListItem::IsOftenUsed() {
  if (StatUseIndex() > 0) return true;
  auto* parent = dynamic_cast<TZvConditionListItem*>(fParent);
  return parent && Visible() && parent->IsOftenUsed();
}

// ---------------------------------------------------------------------------
// The list

IRef<TZvCustomConditionList::IZvItemList> TZvCustomConditionList::TZvItemList::New() {
  return IRef<IZvItemList>(MakeObj<TZvItemList>());
}

TZvCustomConditionList::TZvCustomConditionList(TComponent* AOwner)
    : TCustomControl(AOwner), fItems(TZvItemList::New()), fAllItems(TZvItemList::New()) {
  CreateControls();
}

TZvCustomConditionList::~TZvCustomConditionList() {
  Destroying();
  if (fConnectedConditionListHeader) {
    fConnectedConditionListHeader->OnConditionFilterChange = {};
    fConnectedConditionListHeader->RemoveFreeNotification(this);
  }
  fItems->Clear();
  for (TZvCustomConditionListItem* item : fAllItems->ToArray()) delete item;
  fAllItems->Clear();
}

void TZvCustomConditionList::SortByOrder(const IRef<IZvItemList>& AList) {
  // Adjacent swaps until none is left give exactly the stable sort.
  std::vector<TZvCustomConditionListItem*> items = AList->ToArray();
  if (std::is_sorted(items.begin(), items.end(), CndListByOrder)) return;
  std::stable_sort(items.begin(), items.end(), CndListByOrder);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) AList->SetItem(i, items[i]);
}

TZvCustomConditionListItem* TZvCustomConditionList::AddItem() {
  TZvCustomConditionListItem* item = CreateItem();
  item->SetOrder(fAllItems->GetCount());
  fAllItems->Add(item);
  return item;
}

TZvCustomConditionListItem* TZvCustomConditionList::ItemByName(const UnicodeString& ACaption) {
  for (int i = 0; i < Count(); ++i)
    if (GetItems(i)->Caption() == ACaption) return GetItems(i);
  return nullptr;
}

TZvConditionListItem* TZvCustomConditionList::AllItemByLinkID(const UnicodeString& AID) {
  for (int i = 0; i < AllItemsCount(); ++i) {
    auto* item = dynamic_cast<TZvConditionListItem*>(GetAllItems(i));
    if (item && item->Link() && item->Link()->GetID() == AID) return item;
  }
  return nullptr;
}

bool TZvCustomConditionList::IsAnyChecked() {
  for (int i = 0; i < Count(); ++i)
    if (GetItems(i)->Checked()) return true;
  return false;
}

void TZvCustomConditionList::RefreshItemsList() {
  DestroyActiveFrame(false);
  TZvCustomConditionListItem* selected = fItemIndex >= 0 && fItemIndex < Count() ? GetItems(fItemIndex) : nullptr;
  const int oldIndex = fItemIndex;
  bool noneChecked = true;
  for (int i = 0; i < AllItemsCount() && noneChecked; ++i)
    if (GetAllItems(i)->Checked()) noneChecked = false;
  TZvCustomConditionListHeader* header = fConnectedConditionListHeader;
  // The simple view hides the header and sums up the restriction: every
  // checked condition, whatever the hidden header's choice and search.
  const UnicodeString search = header && !fSimpleViewRegime ? Trim(header->GetSearchText()) : UnicodeString();
  const TZvConditionFilterValue filter = !header ? fvAll : fSimpleViewRegime ? fvUsed : header->GetSwitchState();
  std::unordered_set<TZvCustomConditionListItem*> listed;
  for (int i = 0; i < Count(); ++i) listed.insert(GetItems(i));
  std::vector<TZvCustomConditionListItem*> leaving;
  for (int i = AllItemsCount() - 1; i >= 0; --i) {
    TZvCustomConditionListItem* item = GetAllItems(i);
    bool show = item->Visible();
    if (header) {
      auto* linked = dynamic_cast<TZvConditionListItem*>(item);
      if (linked && linked->Link() && linked->Link()->GetBooleanParamValue(u"FastSearch")) {
        show = false;
      } else {
        switch (filter) {
          case fvUsed: show = show && (item->Checked() || item->AnyParentChecked() || noneChecked); break;
          case fvAll:
          case fvNonHidden: break;
          case fvHidden: show = item->HiddenByUser(); break;
          case fvOffen: show = item->Checked() || (linked && linked->IsOftenUsed()); break;
        }
        if (show && !item->Checked() && !search.empty())
          show = CFxString::AnsiSearchTokensInText(search, Trim(item->Caption()));
      }
    }
    if (show && item->NeverShow()) show = false;
    const bool isListed = listed.count(item) > 0;
    if (!show && isListed) {
      leaving.push_back(item);
      listed.erase(item);
    } else if (show && !isListed) {
      // Joins before the first row of a greater order: the sort below puts
      // it there.
      fItems->Add(item);
      listed.insert(item);
    }
  }
  if (!leaving.empty()) {
    std::vector<TZvCustomConditionListItem*> kept;
    for (TZvCustomConditionListItem* item : fItems->ToArray())
      if (listed.count(item)) kept.push_back(item);
    fItems->Clear();
    for (TZvCustomConditionListItem* item : kept) fItems->Add(item);
  }
  // Sorted with or without a header: rows listed before an order change
  // would otherwise keep their old places.
  TZvCustomConditionList::SortByOrder(fItems);
  if (Count() == 0) {
    fItemIndex = -1;
  } else if (oldIndex >= 0) {
    if (fTopIndex >= Count()) fTopIndex = 0;
    const int now = selected ? IndexOf(selected) : -1;
    fItemIndex = now >= 0 ? now : std::min(oldIndex, Count() - 1);
    if (GetItems(fItemIndex)->Checked() || !fAllowChecks) {
      const int top = fTopIndex;
      ShowActiveFrame();
      if (fTopIndex != top) ShowActiveFrame();
    }
  }
  Invalidate();
  ShowScrollBar(fVScrollBarVisible);
}

UnicodeString TZvCustomConditionList::GetItemsVisibilityProperties() {
  std::vector<TCndListVisibilityLine> lines;
  for (int i = 0; i < AllItemsCount(); ++i)
    lines.push_back({GetAllItems(i)->Order(), GetAllItems(i)->HiddenByUser(), CndListLinkID(GetAllItems(i))});
  return CndListVisibilityText(lines);
}

void TZvCustomConditionList::SetItemsVisibilityProperties(const UnicodeString& AValue) {
  TStringList lines;
  lines.SetText(AValue);
  std::vector<UnicodeString> ids;
  std::unordered_map<UnicodeString, TZvConditionListItem*> byID;
  for (int i = AllItemsCount() - 1; i >= 0; --i)
    if (auto* item = dynamic_cast<TZvConditionListItem*>(GetAllItems(i)); item && item->Link())
      byID[item->Link()->GetID()] = item;
  // The whole text is read before any row changes: a damaged line refuses
  // it in the user's words and leaves the order and the hiding as they were.
  struct TStoredLine {
    int Order;
    bool Hidden;
    UnicodeString ID;
  };
  std::vector<TStoredLine> stored;
  for (int i = 0; i < lines.Count(); ++i) {
    const UnicodeString line = lines[i];
    if (line.empty()) continue;
    const size_t first = line.find(u'|');
    int order = 0;
    if (!TryStrToInt(line.substr(0, first), order))
      throw EConvertError(Format(u"Uložené pořadí podmínek omezení je poškozené: řádek %d (\"%s\") nezačíná číslem.",
                                 {i + 1, line}));
    UnicodeString rest = first == UnicodeString::npos ? UnicodeString() : line.substr(first + 1);
    const size_t second = rest.find(u'|');
    const UnicodeString flag = rest.substr(0, second);
    const UnicodeString id = second == UnicodeString::npos ? UnicodeString() : rest.substr(second + 1);
    stored.push_back({order, flag == u"H", id});
  }
  for (const TStoredLine& line : stored)
    if (auto found = byID.find(line.ID); found != byID.end()) {
      TZvConditionListItem* item = found->second;
      item->SetHiddenByUser(line.Hidden);
      item->SetOrder(line.Order);
      ids.push_back(line.ID);
    }
  MoveUnlistedToEnd(ids);
  SortByOrder(fAllItems);
  RefreshItemsList();
}

void TZvCustomConditionList::MoveUnlistedToEnd(const std::vector<UnicodeString>& AIDs) {
  if (AIDs.empty()) return;
  const bool userLast = SameText(AIDs.back(), ZvUserDynSQLConditionID);
  std::unordered_set<UnicodeString> known;
  for (const UnicodeString& id : AIDs) known.insert(UpperCase(id));
  std::vector<TZvCustomConditionListItem*> moved;
  TZvCustomConditionListItem* user = nullptr;
  bool renumber = false;
  std::unordered_set<TZvCustomConditionListItem*> listed;
  for (int i = 0; i < Count(); ++i) listed.insert(GetItems(i));
  std::vector<TZvCustomConditionListItem*> leaving;
  for (int i = AllItemsCount() - 1; i >= 0; --i) {
    TZvCustomConditionListItem* item = GetAllItems(i);
    const UnicodeString id = CndListLinkID(item);
    const bool isUser = SameText(id, ZvUserDynSQLConditionID);
    if (known.count(UpperCase(id)) && !(isUser && userLast)) continue;
    auto* linked = dynamic_cast<TZvConditionListItem*>(item);
    if (!linked || !linked->Link() || !linked->Link()->GetParent()) {
      fAllItems->SetItem(i, nullptr);
      if (isUser && userLast) user = item;
      else moved.insert(moved.begin(), item);
    }
    if (!isUser) renumber = true;
  }
  std::vector<TZvCustomConditionListItem*> stay;
  for (TZvCustomConditionListItem* item : fAllItems->ToArray())
    if (item) stay.push_back(item);
  fAllItems->Clear();
  for (TZvCustomConditionListItem* item : stay) fAllItems->Add(item);
  // The known ones keep the stored order before the others join behind them.
  TZvCustomConditionList::SortByOrder(fAllItems);
  if (user) moved.push_back(user);
  for (TZvCustomConditionListItem* item : moved) {
    item->SetOrder(AllItemsCount());
    fAllItems->Add(item);
  }
  if (renumber) Renumber();
}

void TZvCustomConditionList::Renumber() {
  for (int i = 0; i < AllItemsCount(); ++i) GetAllItems(i)->SetOrder(i);
}

void TZvCustomConditionList::FireLinkChanged(TObject* ASender) {
  if (OnLinkChanged) OnLinkChanged(ASender);
}

void TZvCustomConditionList::MoveItem(int AIndex, int ADelta) {
  if (AIndex < 0 || AIndex >= Count() || AIndex + ADelta < 0 || AIndex + ADelta >= Count()) return;
  SaveActiveFrame();
  TZvCustomConditionListItem* q = GetItems(AIndex);
  if (q->Parent() && GetItems(AIndex + ADelta)->Parent() != q->Parent()) return;
  const int e = fAllItems->IndexOf(q);
  if (e >= 0) {
    const int all = AllItemsCount();
    auto inside = [all](int n) { return n >= 0 && n < all; };
    int n = e + ADelta;
    while (inside(n) && GetAllItems(n)->Parent() != q->Parent()) n += ADelta;
    if (ADelta > 0 && inside(n)) {
      TZvCustomConditionListItem* sibling = GetAllItems(n);
      bool hasChildren = false;
      for (int i = 0; i < all && !hasChildren; ++i) hasChildren = GetAllItems(i)->Parent() == sibling;
      if (hasChildren) {
        do n += ADelta;
        while (n < all && GetAllItems(n)->Parent() != q->Parent());
        n -= 1;
      }
    }
    if (inside(n)) {
      iMoveToPosition(q, n);
      SortByOrder(fAllItems);
    }
  }
  fItems->Clear();
  for (int i = 0; i < AllItemsCount(); ++i) fItems->Add(GetAllItems(i));
  fItemIndex = IndexOf(q);
  RefreshItemsList();
  SetItemIndex(IndexOf(q));
  FireLinkChanged(this);
}

void TZvCustomConditionList::iMoveToPosition(TZvCustomConditionListItem* AItem, int ANewPos) {
  const int old = AItem->Order();
  if (old == ANewPos) return;
  for (int i = 0; i < AllItemsCount(); ++i) {
    TZvCustomConditionListItem* item = GetAllItems(i);
    const int o = item->Order();
    if (item == AItem) item->SetOrder(ANewPos);
    else if (ANewPos < old && ANewPos <= o && o < old) item->SetOrder(o + 1);
    else if (ANewPos > old && old < o && o <= ANewPos) item->SetOrder(o - 1);
  }
  for (TZvCustomConditionListItem* child : fAllItems->ToArray())
    if (child->Parent() == AItem) iMoveToPosition(child, ANewPos + child->Order() - old);
}

void TZvCustomConditionList::ToggleHiddenByUser() {
  if (fItemIndex < 0 || fItemIndex >= Count()) return;
  TZvCustomConditionListItem* item = GetItems(fItemIndex);
  if (item->Checked()) return;
  item->SetHiddenByUser(!item->HiddenByUser());
  FireLinkChanged(this);
  RefreshItemsList();
}

void TZvCustomConditionList::DoClearConditions() {
  SaveActiveFrame();
  // Every checked condition, listed or not: the header may list only the
  // hidden ones or a search, and a condition left checked would still
  // restrict what the clearing was meant to free.
  for (TZvCustomConditionListItem* item : fAllItems->ToArray())
    if (item->Checked()) item->SetChecked(false);
  RefreshItemsList();
}

void TZvCustomConditionList::Clear() {
  TZvCndListFlagScope cleaning(fCleaning);
  DestroyActiveFrame(false);
  fItems->Clear();
  for (TZvCustomConditionListItem* item : fAllItems->ToArray()) delete item;
  fAllItems->Clear();
  fItemIndex = -1;
  DoAfterClear();
}

UnicodeString TZvCustomConditionList::AllItemsText(const UnicodeString& AHeader) {
  UnicodeString r = AHeader + u"\r\n" + CndListPadRight(u"ALLItems:", 50) + u"Items:\r\n";
  for (int i = 0; i < AllItemsCount(); ++i) {
    TZvCustomConditionListItem* item = GetAllItems(i);
    UnicodeString line = IntToStr(item->Order()) + u" ";
    if (item->Parent()) line += item->Parent()->Caption() + u"\\";
    line += item->Caption();
    if (item->Hidden()) line += u" HIDDEN !";
    if (item->HiddenByUser()) line += u" HIDDENByUser !";
    if (i < Count()) line = CndListPadRight(line, 50) + IntToStr(GetItems(i)->Order()) + u" " + GetItems(i)->Caption();
    r += line + u"\r\n";
  }
  return r;
}

void TZvCustomConditionList::ShowAllItems(const UnicodeString& AHeader) {
  ZvShowSimpleMessage(AllItemsText(AHeader), dynamic_cast<TForm*>(GetParentForm(this)));
}

void TZvCustomConditionList::ToggleCheck(int AIndex, bool AValue) {
  if (!fAllowChecks) return;
  PostMessageW(Handle(), ZvMsgCndListCheckChanged, static_cast<WPARAM>(AIndex), AValue ? 1 : 0);
  if (AIndex != fItemIndex) SetItemIndex(AIndex);
}

void TZvCustomConditionList::WMCheckChanged(TMessage& Message) {
  const int index = static_cast<int>(Message.WParam);
  // The rows may have been refilled since the message was posted.
  if (index < 0 || index >= Count()) return;
  const bool value = Message.LParam != 0;
  TZvCustomConditionListItem* remembered = fItemIndex >= 0 && fItemIndex < Count() ? GetItems(fItemIndex) : nullptr;
  TZvCustomConditionListItem* row = GetItems(index);
  if (row->AlwaysChecked()) return;
  if (!fReadOnly) row->SetChecked(value);
  if (!value) SaveActiveFrame();
  RefreshItemsList();
  if (value) RefreshActiveFrameData();
  if (!value && VisibleItems() + fTopIndex < fItemIndex) SetItemIndex(VisibleItems() + fTopIndex);
  if (value) {
    const int at = IndexOf(remembered);
    if (at >= 0 && at != fItemIndex) SetItemIndex(at);
  }
  // A checked row cannot be hidden: the button follows the check at once,
  // not only when the link reports its change.
  UpdateNavigatorButtons();
}

void TZvCustomConditionList::Dispatch(TMessage& Message) {
  if (Message.Msg == ZvMsgCndListCheckChanged) {
    WMCheckChanged(Message);
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TZvCustomConditionList::SetConnectedConditionListHeader(TZvCustomConditionListHeader* AValue) {
  if (AValue == fConnectedConditionListHeader) return;
  if (fConnectedConditionListHeader) {
    fConnectedConditionListHeader->OnConditionFilterChange = {};
    fConnectedConditionListHeader->RemoveFreeNotification(this);
  }
  fConnectedConditionListHeader = AValue;
  if (AValue) {
    AValue->FreeNotification(this);
    AValue->OnConditionFilterChange =
        TZvNotifyEvent::Bind<TZvCustomConditionList, &TZvCustomConditionList::ConditionFilterChanged>(this);
  }
}

void TZvCustomConditionList::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fConnectedConditionListHeader) fConnectedConditionListHeader = nullptr;
}

void TZvCustomConditionList::Loaded() {
  TCustomControl::Loaded();
  if (fConnectedConditionListHeader)
    fConnectedConditionListHeader->OnConditionFilterChange =
        TZvNotifyEvent::Bind<TZvCustomConditionList, &TZvCustomConditionList::ConditionFilterChanged>(this);
}

void TZvCustomConditionList::ConditionFilterChanged(TObject*) {
  // The refresh takes the frame away unsaved. Typing in the list itself
  // (its search) leaves the focus here, so no exit has saved what the
  // frame holds yet; a focus gone to the header has.
  if (TWinControl* focused = TWinControl::FindControl(GetFocus()); focused == this || ContainsControl(focused))
    SaveActiveFrame();
  fTopIndex = 0;
  RefreshItemsList();
  UpdateNavigatorButtons();
  UpdateMoveButtons();
}

void TZvCustomConditionList::DoExit() {
  SaveActiveFrame();
  TCustomControl::DoExit();
}

// ---------------------------------------------------------------------------
// The list over a dynamic SQL: filling, statistics, stored order

TZvConditionList::TZvConditionList(TComponent* AOwner)
    : TZvCustomConditionList(AOwner),
      fLinkValuesArchive(std::make_unique<TStringList>(dupAccept, true, false)),
      fEnteredValuesArchive(std::make_unique<TStringList>(dupAccept, true, false)),
      fCndStat(std::make_unique<TStringList>()) {}

TZvConditionList::~TZvConditionList() {
  Destroying();
  fLinkValuesArchive.reset();
  fEnteredValuesArchive.reset();
  fCndStat.reset();
  if (fDynamicSQL)
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) d->RemoveListener(this);
  Dispose<IZvDynamicSQL>::Now(fDynamicSQL);
}

void TZvConditionList::FireChange() {
  if (OnChange) OnChange(this);
}

const IRef<IZvDynamicSQL>& TZvConditionList::NeedDynamicSQL() {
  if (!fDynamicSQL) throw ZvError(ZvErrCndListNoDynamicSQL, SZvCndListNoDynamicSQL, esSerious);
  return fDynamicSQL;
}

void TZvConditionList::SortByOrder(const IRef<IZvItemList>& AList) {
  TZvCustomConditionList::SortByOrder(AList);
  FireChange();
}

TZvCustomConditionListItem* TZvConditionList::CreateItem() { return new TZvConditionListItem(this); }

void TZvConditionList::ToggleHiddenByUser() {
  TZvCustomConditionList::ToggleHiddenByUser();
  FireChange();
}

void TZvConditionList::Clear() {
  TZvCustomConditionList::Clear();
  if (fEnteredValuesArchive) fEnteredValuesArchive->Clear();
}

void TZvConditionList::DoClearConditions() {
  TZvCustomConditionList::DoClearConditions();
  if (fDynamicSQL) {
    fDynamicSQL->Clear(nullptr);
    if (fOrderByPanel) fOrderByPanel->InitializePanel();
  }
}

void TZvConditionList::DoAfterClear() {
  if (fOrderByPanel) fOrderByPanel->ClearInfoText();
}

void TZvConditionList::SetSimpleViewRegime(bool AValue) {
  if (fOrderByPanel) fOrderByPanel->SetVisible(!AValue);
  TZvCustomConditionList::SetSimpleViewRegime(AValue);
}

void TZvConditionList::SetOrderByPanel(TZvOrderByPanel* AValue) {
  if (AValue == fOrderByPanel) return;
  if (fOrderByPanel) fOrderByPanel->RemoveFreeNotification(this);
  fOrderByPanel = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TZvConditionList::Notification(TComponent* AComponent, TOperation Operation) {
  TZvCustomConditionList::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fOrderByPanel) fOrderByPanel = nullptr;
}

bool TZvConditionList::SimpleViewOrdering(UnicodeString& AText) {
  if (!fOrderByPanel) return false;
  AText = fOrderByPanel->InfoLabelCaption();
  return true;
}

void TZvConditionList::BuildItems(const IRef<IZvConditionLinkList>& ALinks, const TZvCndListItemAdder& AAdd) {
  // Pending as the links not taken yet; each link's children in the order
  // of ALinks, so "the first pending child" is the first not taken.
  TZvCndListPending pending;
  pending.Add = AAdd;
  std::vector<IRef<IZvConditionLink>> roots;
  for (const IRef<IZvConditionLink>& link : ALinks->ToArray()) {
    if (IRef<IZvConditionLink> parent = link->GetParent()) {
      pending.Children[parent.get()].push_back(link);
      continue;
    }
    if (link->GetAlwaysHidden()) continue;
    const bool usable = !link->GetHidden() && link->GetUsableForLocalization();
    if (!usable && link->GetUsed()) roots.insert(roots.begin(), link);
    else if (usable) roots.push_back(link);
  }
  for (const IRef<IZvConditionLink>& root : roots) AddWithChildren(root, nullptr, pending);
}

void TZvConditionList::AddWithChildren(const IRef<IZvConditionLink>& ALink, TZvCustomConditionListItem* AParent,
                                       TZvCndListPending& APending) {
  if (fDatasetIndex != -1 && ALink->GetDataset() != fDatasetIndex) {
    APending.Taken.insert(ALink.get());
    return;
  }
  // A fast-search link has no row: its children stand as roots.
  TZvCustomConditionListItem* item =
      ALink->GetBooleanParamValue(u"FastSearch") ? nullptr : APending.Add(ALink, AParent);
  APending.Taken.insert(ALink.get());
  auto own = APending.Children.find(ALink.get());
  if (own == APending.Children.end()) return;
  const std::vector<IRef<IZvConditionLink>> mine = own->second;
  for (const IRef<IZvConditionLink>& child : mine)
    if (!APending.Taken.count(child.get())) AddWithChildren(child, item, APending);
}

void TZvConditionList::InitializeFromLinkList(const IRef<IZvConditionLinkList>& ALinks) {
  TZvCndListFlagScope filling(fIsBeingFilled);
  Clear();
  if (ALinks) {
    const IRef<IZvDynamicSQL>& dsql = NeedDynamicSQL();
    BuildItems(ALinks, [this](const IRef<IZvConditionLink>& ALink, TZvCustomConditionListItem* AParent) {
      auto* item = static_cast<TZvConditionListItem*>(AddItem());
      item->SetLink(ALink);
      item->SetParent(AParent);
      return static_cast<TZvCustomConditionListItem*>(item);
    });
    if (IRef<IZvDynamicSQLResolver> resolver = dsql->GetResolver()) {
      std::unordered_set<IZvConditionLink*> given;
      for (const IRef<IZvConditionLink>& g : ALinks->ToArray()) given.insert(g.get());
      for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) {
        IRef<IZvConditionLink> link = resolver->GetLinks(i);
        if (link && !given.count(link.get())) link->SetUsedKind(ckUnknown);
      }
    }
  }
  if (fOrderByPanel) fOrderByPanel->CorrectInfoText();
  RefreshItemsList();
  fItemIndex = -1;
  SetItemIndex(0);
  fIsBeingFilled = false;
  UpdateMoveButtons();
}

void TZvConditionList::InitializeFromLinkList(TList* ALinks) {
  IRef<IZvConditionLinkList> links;
  if (ALinks) {
    links = TZvConditionLinkList::New();
    for (int i = 0; i < ALinks->Count(); ++i) {
      auto* object = static_cast<TObject*>(ALinks->Get(i));
      auto* link = dynamic_cast<IZvConditionLink*>(object);
      if (!link) throw EIntfCastError(u"Interface not supported");
      links->Add(IRef<IZvConditionLink>(link));
    }
  }
  InitializeFromLinkList(links);
}

bool TZvConditionList::SelectByLinkID(const UnicodeString& AID) {
  bool found = false;
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TZvConditionListItem*>(GetItems(i));
    if (item && item->Link() && SameText(item->Link()->GetID(), AID)) {
      SetItemIndex(i);
      found = true;
    }
  }
  return found;
}

void TZvConditionList::FillCndStatisticTable(const UnicodeString& AText) {
  fCndStat->SetText(AText);
  if (fConnectedConditionListHeader) fConnectedConditionListHeader->SetVisibleOffen(fCndStat->Count() > 0);
}

int TZvConditionList::GetUseCount(const UnicodeString& AID) {
  if (!fCndStat) return 0;
  for (int i = 0; i < fCndStat->Count(); ++i) {
    const UnicodeString line = (*fCndStat)[i];
    const size_t eq = line.find(u'=');
    if (eq == UnicodeString::npos || line.substr(0, eq) != AID) continue;
    // The statistics only choose what is offered first: a count that is no
    // number is no use, and the list is refreshed whole whatever the text.
    int32_t count = 0;
    return TryStrToInt(line.substr(eq + 1), count) ? count : 0;
  }
  return 0;
}

UnicodeString TZvConditionList::GetDefaultItemsVisibilityProperties() {
  if (!fDynamicSQL) return UnicodeString();
  IRef<IZvConditionLinkList> links = TZvConditionLinkList::New();
  if (IRef<IZvDynamicSQLResolver> resolver = fDynamicSQL->GetResolver())
    for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) links->Add(resolver->GetLinks(i));
  // The rows a fresh filling would make, without touching the live ones.
  std::vector<TCndListVisibilityLine> lines;
  BuildItems(links, [&lines](const IRef<IZvConditionLink>& ALink, TZvCustomConditionListItem*) {
    lines.push_back({static_cast<int>(lines.size()), false, ALink->GetID()});
    return static_cast<TZvCustomConditionListItem*>(nullptr);
  });
  return CndListVisibilityText(lines);
}

bool TZvConditionList::IsActualDefinitionModified() {
  return GetDefaultItemsVisibilityProperties() != GetItemsVisibilityProperties();
}

void iCndListInitialization() {
  TZvCndListMetrics& m = gCndListMetrics;
  m = TZvCndListMetrics();
  for (int* v : {&m.CheckWidth, &m.CheckHitHeight, &m.CheckTop, &m.DescriptionBottom, &m.RowHeight, &m.FrameHeight, &m.OptionRowHeight, &m.OptionLeft, &m.OptionTop, &m.OptionGap,
                 &m.CheckBoxHeight, &m.CheckBoxExtraWidth, &m.ButtonLeft, &m.ButtonTop, &m.ButtonSize, &m.ButtonGap,
                 &m.DateTimeToLabelLeft, &m.DateTimeToDateLeft, &m.DateTimeToTimeLeft, &m.DateTimeToLabelDesign,
                 &m.DateTimeToDateDesign, &m.DateTimeToTimeDesign, &m.DateTimeLabelTop})
    *v = CFxDPIScaling::ScaleByFontHeight(*v);
  m.LevelIndent = m.CheckWidth;
}

void iCndListFinalization() { gCndListMetrics = TZvCndListMetrics(); }
