#include "uZCLMultiAction.h"

#include "Forms.h"
#include "Menus.h"
#include "Messages.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uZCLPopupMenu.h"

// ---------------------------------------------------------------------------
// TZCLShortCutList

TShortCut TZCLShortCutList::ShortCuts(int AIndex) const {
  return static_cast<TShortCut>(reinterpret_cast<uintptr_t>(GetObject(AIndex)));
}

void TZCLShortCutList::InsertItem(int AIndex, const UnicodeString& S, TObject*) {
  TStringList::InsertItem(AIndex, S, reinterpret_cast<TObject*>(static_cast<uintptr_t>(TextToShortCut(S))));
}

void TZCLShortCutList::Put(int AIndex, const UnicodeString& S) {
  TStringList::Put(AIndex, S);
  PutObject(AIndex, reinterpret_cast<TObject*>(static_cast<uintptr_t>(TextToShortCut(S))));
}

TShortCut ShiftShortCut(TShortCut AShortCut) {
  return (AShortCut & scShift) != 0 ? 0 : static_cast<TShortCut>(AShortCut | scShift);
}

TShortCut GetCtrlPlusNumberShortCut(int ANumber) { return TextToShortCut(u"Ctrl+" + IntToStr(ANumber)); }

// ---------------------------------------------------------------------------
// TZCLCustMultiAction

TZCLCustMultiAction::TZCLCustMultiAction(TComponent* AOwner)
    : TZCLAction(AOwner), fItems(std::make_unique<TStringList>()),
      fExtendedShortCuts(std::make_unique<TZCLShortCutList>()) {
  // Without OnExecute the action stays enabled: its variants run through
  // OnExecuteItem.
  SetDisableIfNoHandler(false);
  fItems->OnChange = [this](TObject*) { ChangeControlClients(); };
}

TZCLCustMultiAction::~TZCLCustMultiAction() { fItems->OnChange = nullptr; }

TZCLMultiMenuControl* TZCLCustMultiAction::CreateMultiMenuControl(TComponent* AOwner) {
  return new TZCLMultiMenuControl(AOwner);
}

TMenuItem* TZCLCustMultiAction::CreateMenuItem() {
  auto* item = new TMenuItem(this);
  item->SetAction(new TMenuItemAction(this));
  fControl = CreateMultiMenuControl(item);
  fControl->SetBounds(-1, -1, 0, 0);
  fControl->SetAction(this);
  fControl->SetOnClick([this](TObject* Sender, int Index) { StandardMultiClickEvent(Sender, Index); });
  return item;
}

void TZCLCustMultiAction::StandardMultiClickEvent(TObject* Sender, int Index) {
  if (!fClickPending) fDelayedIndex = Index;
  StandardClickEvent(Sender);
}

void TZCLCustMultiAction::StandardClickEvent(TObject* Sender) {
  if (ZCLDelayEvent([this](TObject* s) { StandardClickEvent(s); }, Sender, this)) {
    fClickPending = true;
    return;
  }
  if (Sender != nullptr && Sender == ToolControl()) fDelayedIndex = 0;
  TZvScopeExit atEnd([&] {
    ZCLStopEvent(this);
    fClickPending = false;
  });
  ExecuteItem(fDelayedIndex, false);
}

bool TZCLCustMultiAction::RunItemHandler(int AIndex) {
  if (OnExecuteItem) {
    OnExecuteItem(this, AIndex);
    return true;
  }
  if (OnExecute) {
    OnExecute(this);
    return true;
  }
  return false;
}

void TZCLCustMultiAction::ExecuteItem(int AIndex, bool AWithoutActionListCheck) {
  TActionExecuteDeep::BeginExecute();
  TZvScopeExit atEnd([&] { TActionExecuteDeep::EndExecute(); });
  fExecuteItem_Index = AIndex;
  if (AWithoutActionListCheck) {
    RunItemHandler(AIndex);
  } else {
    bool handled = ActionList() && ActionList()->ExecuteAction(this);
    if (!handled && Application()->OnActionExecute) Application()->OnActionExecute(this, handled);
    if (!handled) handled = RunItemHandler(AIndex);
    if (!handled) SendMessageW(Application()->Handle(), CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(this));
  }
}

bool TZCLCustMultiAction::Execute() {
  if (TZCLAction::Execute()) return true;
  if (!Enabled()) return false;
  ExecuteItem(0, true);
  return true;
}

bool TZCLCustMultiAction::HandleExtendedShortCuts(TShortCut AShortCut, TShiftState) {
  if (!Enabled()) return false;
  for (int i = 0; i < fExtendedShortCuts->Count(); ++i)
    if (fExtendedShortCuts->ShortCuts(i) == AShortCut) {
      StandardMultiClickEvent(this, i);
      return true;
    }
  return false;
}

void TZCLCustMultiAction::EnabledChanged() {
  if (!fClearShortCutWhenDisable || !fControl) return;
  fControl->SetShortCut(ShortCut());
  fControl->ItemsChanged();
  ChangeControlClients();
}

void TZCLCustMultiAction::ChangeControlClients() {
  // A client's change handler may take the client away: walk a copy.
  std::vector<TBasicActionLink*> links(fClients.begin(), fClients.end());
  for (TBasicActionLink* link : links)
    if (dynamic_cast<TControlActionLink*>(link) && link->OnChange) link->OnChange(this);
}

UnicodeString TZCLCustMultiAction::GetControlHint() {
  UnicodeString rest = Hint();
  UnicodeString result = ZRLToken::GetToken(rest, u"\r\n");
  if (Application()->HintShortCuts && !result.empty() && ShortCut() == 0 && Default())
    result = Format(u"%s (%s)", {result, ShortCutToText(TextToShortCut(u"Enter"))});
  if (!result.empty() && fItems->Count() > 0 && !fItems->Get(0).empty() && !fForcedMenu)
    result = Format(u"%s - %s", {result, StringReplace(fItems->Get(0), u"&", u"", rfReplaceAll)});
  return result;
}

TZCLCustMultiAction* TZCLCustMultiAction::CreatePopupMenuAction(TComponent* AOwner, const UnicodeString& ACaption,
                                                                TZCLPopupMenu* AMenu) {
  auto* action = new TZCLMultiAction(AOwner);
  action->SetCaption(ACaption);
  if (AMenu && AMenu->Items()->Count() > 0) action->SetHint(AMenu->Items()->Items(0)->Hint());
  auto* holder = new TZCLPopupMenuActionEventHolder(action);
  holder->SetAction(action);
  holder->SetMenu(AMenu);
  action->OnPrepare = [holder](TObject* s, TContainedAction* a, bool& active) { holder->Prepare(s, a, active); };
  action->OnExecuteItem = [holder](TObject* s, int i) { holder->ExecuteVariant(s, i); };
  if (AMenu && AMenu->OnPopup) {
    TZvNotifyEvent popup = AMenu->OnPopup;
    action->OnPopup = [popup](TObject* s) { popup(s); };
  }
  return action;
}

// ---------------------------------------------------------------------------
// TZCLMultiMenuControl

TZCLMultiMenuControl::TZCLMultiMenuControl(TComponent* AOwner)
    : TControl(AOwner), fItems(std::make_unique<TStringList>()), fMenuItem(dynamic_cast<TMenuItem*>(AOwner)) {
  fItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TZCLMultiMenuControl::~TZCLMultiMenuControl() { fItems->OnChange = nullptr; }

void TZCLMultiMenuControl::SetOnClick(TComboButtonOnClickEvent AValue, bool AFromActionItem) {
  fOnClick = std::move(AValue);
  fOnClickIsActionItem = AFromActionItem && fOnClick;
}

TControlActionLink* TZCLMultiMenuControl::CreateActionLink() { return new TZCLMultiMenuActionLink(this); }

TZCLCustMultiAction* TZCLMultiMenuControl::MultiAction() const { return dynamic_cast<TZCLCustMultiAction*>(Action()); }

void TZCLMultiMenuControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  TControl::ActionChange(Sender, CheckDefaults);
  if (fMenuItem) {
    if (auto* own = dynamic_cast<TCustomAction*>(fMenuItem->Action())) {
      own->SetCaption(Caption());
      own->SetEnabled(Enabled());
      own->SetHint(Hint());
      own->SetVisible(Visible());
    }
  }
  if (auto* action = dynamic_cast<TCustomAction*>(Sender)) {
    if (fMenuItem) {
      if (!CheckDefaults || !fMenuItem->Checked()) fMenuItem->SetChecked(action->Checked());
      if (!CheckDefaults || fMenuItem->HelpContext() == 0) fMenuItem->SetHelpContext(action->HelpContext());
      if (!CheckDefaults || fMenuItem->ImageIndex() == -1) fMenuItem->SetImageIndex(action->ImageIndex());
    }
    if (!CheckDefaults || fShortCut == 0) fShortCut = action->ShortCut();
  }
  if (auto* multi = dynamic_cast<TZCLCustMultiAction*>(Sender)) {
    // Assign tells the list's change, which rebuilds the sub-items.
    fItems->Assign(*multi->Items());
    ItemsChanged();
    if (!CheckDefaults || !fOnClick) SetOnClick(multi->OnExecuteItem, true);
  }
}

void TZCLMultiMenuControl::ItemsChanged() {
  if (!fMenuItem) return;
  TShortCut sc = fShortCut;
  fMenuItem->Clear();
  if (fItems->Count() == 1) {
    fMenuItem->OnClick = [this](TObject* s) { MenuItemClick(s); };
    fMenuItem->SetShortCut(sc);
    fMenuItem->SetTag(0);
    return;
  }
  fMenuItem->OnClick = nullptr;
  fMenuItem->SetShortCut(0);
  TZCLCustMultiAction* multi = MultiAction();
  const bool ctrlNumber = multi && multi->ShortCutCtrlNumber();
  const UnicodeString delimiter = multi ? multi->SubItemsDelimiter() : UnicodeString();
  TMenuItem* hidden = nullptr;
  for (int i = 0; i < fItems->Count(); ++i) {
    TMenuItem* parent = fMenuItem;
    UnicodeString caption = fItems->Get(i);
    if (!delimiter.empty()) {
      UnicodeString rest = caption;
      caption = ZRLToken::GetToken(rest, delimiter);
      while (!rest.empty()) {
        UnicodeString next = ZRLToken::GetToken(rest, delimiter);
        if (next.empty()) break;
        TMenuItem* sub = parent->Find(caption);
        if (!sub) {
          sub = new TMenuItem(fMenuItem);
          sub->SetCaption(caption);
          parent->Add(sub);
        }
        parent = sub;
        caption = next;
      }
    }
    auto* item = new TMenuItem(fMenuItem);
    item->SetCaption(caption);
    item->SetTag(i);
    item->OnClick = [this](TObject* s) { MenuItemClick(s); };
    if (ctrlNumber) {
      if (i == 0) {
        hidden = new TMenuItem(fMenuItem);
        hidden->SetCaption(fItems->Get(0));
        hidden->SetTag(0);
        hidden->OnClick = [this](TObject* s) { MenuItemClick(s); };
        hidden->SetShortCut(sc);
        hidden->SetVisible(false);
      }
      if (sc != 0) item->SetShortCut(GetCtrlPlusNumberShortCut(i + 1));
    } else if (i == 0) {
      item->SetShortCut(sc);
    }
    ApplyExtendedShortCut(item);
    parent->Add(item);
  }
  auto* action = dynamic_cast<TZCLAction*>(Action());
  if (sc == 0 && action && action->Default()) sc = TextToShortCut(u"Enter");
  if (sc != 0 && multi && multi->EnableShiftModify()) {
    auto* line = new TMenuItem(fMenuItem);
    line->SetCaption(u"-");
    fMenuItem->Add(line);
    auto* choice = new TMenuItem(fMenuItem);
    choice->SetCaption(fMenuItem->Caption() + u"...");
    choice->OnClick = [this](TObject* s) { MenuItemClick(s); };
    choice->SetShortCut(ShiftShortCut(sc));
    choice->SetTag(-1);
    fMenuItem->Add(choice);
  }
  if (hidden) fMenuItem->Add(hidden);
}

void TZCLMultiMenuControl::ApplyExtendedShortCut(TMenuItem* AItem) {
  ZRL_ASSERT(Owner() != nullptr);
  ZRL_ASSERT(Owner()->Owner() != nullptr);
  auto* multi = dynamic_cast<TZCLCustMultiAction*>(Owner()->Owner());
  if (!multi) return;
  const int tag = static_cast<int>(AItem->Tag());
  TZCLShortCutList* list = multi->ExtendedShortCuts();
  if (tag >= 0 && tag < list->Count() && !list->Get(tag).empty()) AItem->SetShortCut(list->ShortCuts(tag));
}

void TZCLMultiMenuControl::MenuItemClick(TObject* Sender) {
  if (Sender == fMenuItem) {
    DoItemClick(Sender, 0);
    return;
  }
  auto* item = dynamic_cast<TComponent*>(Sender);
  const int tag = item ? static_cast<int>(item->Tag()) : -1;
  if (tag < 0 || tag >= fItems->Count())
    Choice();
  else
    DoItemClick(Sender, tag);
}

void TZCLMultiMenuControl::DoItemClick(TObject* Sender, int Index) {
  TZCLCustMultiAction* multi = MultiAction();
  if (fOnClick && multi && !fOnClickIsActionItem) {
    fOnClick(Sender, Index);
  } else if (!ComponentState().Contains(csDesigning) && multi) {
    multi->ExecuteItem(Index, false);
  } else if (fOnClick) {
    fOnClick(Sender, Index);
  }
}

void TZCLMultiMenuControl::Choice() {
  throw Exception(u"Choice is not a supported method in class TZCLMultiMenuControl.");
}

// ---------------------------------------------------------------------------
// TZCLMultiMenuActionLink, TMenuItemAction

TCustomAction* TZCLMultiMenuActionLink::ItemAction() {
  auto* control = dynamic_cast<TZCLMultiMenuControl*>(fControl);
  return control && control->MenuItem() ? dynamic_cast<TCustomAction*>(control->MenuItem()->Action()) : nullptr;
}

void TZCLMultiMenuActionLink::SetCaption(const UnicodeString& AValue) {
  TControlActionLink::SetCaption(AValue);
  if (TCustomAction* a = ItemAction()) a->SetCaption(fControl->Caption());
}

void TZCLMultiMenuActionLink::SetEnabled(bool AValue) {
  TControlActionLink::SetEnabled(AValue);
  if (TCustomAction* a = ItemAction()) a->SetEnabled(fControl->Enabled());
}

void TZCLMultiMenuActionLink::SetHint(const UnicodeString& AValue) {
  TControlActionLink::SetHint(AValue);
  if (TCustomAction* a = ItemAction()) a->SetHint(fControl->Hint());
}

void TZCLMultiMenuActionLink::SetVisible(bool AValue) {
  TControlActionLink::SetVisible(AValue);
  if (TCustomAction* a = ItemAction()) a->SetVisible(fControl->Visible());
}

TMenuItemAction::TMenuItemAction(TComponent* AOwner) : TAction(AOwner) {
  OnExecute = [](TObject*) {};
}

// ---------------------------------------------------------------------------
// TZCLPopupMenuActionEventHolder

TZCLPopupMenuActionEventHolder::~TZCLPopupMenuActionEventHolder() {
  SetMenu(nullptr);
  SetAction(nullptr);
}

void TZCLPopupMenuActionEventHolder::SetMenu(TZCLPopupMenu* AValue) {
  if (fMenu == AValue) return;
  if (fMenu) {
    fMenu->OnChange = nullptr;
    fMenu->RemoveFreeNotification(this);
  }
  fMenu = AValue;
  if (fMenu) {
    fMenu->OnChange = [this](TObject*) { Rebuild(); };
    fMenu->FreeNotification(this);
  }
}

void TZCLPopupMenuActionEventHolder::SetAction(TZCLCustMultiAction* AValue) {
  if (fAction == AValue) return;
  if (fAction) {
    fAction->OnPrepare = nullptr;
    fAction->OnExecuteItem = nullptr;
    fAction->RemoveFreeNotification(this);
  }
  fAction = AValue;
  if (fAction) fAction->FreeNotification(this);
}

void TZCLPopupMenuActionEventHolder::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fMenu) fMenu = nullptr;
  if (AComponent == fAction) fAction = nullptr;
}

void TZCLPopupMenuActionEventHolder::Prepare(TObject*, TContainedAction*, bool& Active) {
  Active = Active && fMenu;
  if (Active) Rebuild();
}

namespace {
void MaAddMenuItemTails(TStrings* AItems, TMenuItem* AItem, const UnicodeString& APath) {
  for (int i = 0; i < AItem->Count(); ++i) {
    TMenuItem* sub = AItem->Items(i);
    const UnicodeString path = APath.empty() ? sub->Caption() : APath + u"\\" + sub->Caption();
    if (sub->Count() == 0)
      AItems->AddObject(path, sub);
    else
      MaAddMenuItemTails(AItems, sub, path);
  }
}
}  // namespace

void TZCLPopupMenuActionEventHolder::Rebuild() {
  if (!fAction || !fMenu) return;
  TStringList lines;
  for (int i = 0; i < fMenu->Items()->Count(); ++i) {
    TMenuItem* item = fMenu->Items()->Items(i);
    if (item->Count() == 0) {
      lines.AddObject(item->Caption(), item);
    } else {
      fAction->SetSubItemsDelimiter(u"\\");
      MaAddMenuItemTails(&lines, item, item->Caption());
    }
  }
  fAction->Items()->Assign(lines);
}

void TZCLPopupMenuActionEventHolder::ExecuteVariant(TObject*, int Index) {
  if (!fAction || Index < 0 || Index >= fAction->Items()->Count()) return;
  auto* item = dynamic_cast<TMenuItem*>(fAction->Items()->GetObject(Index));
  if (item && item->Enabled()) item->Click();
}
