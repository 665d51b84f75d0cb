/*
 * Runs framework actions from clicks, looks after their shortcuts while they are disabled, and
 * adds those shortcuts to hints. A click passes through StandardClickEvent, which delays it and
 * then calls Execute; TZCLAction wraps that in one level of a depth counter kept per thread.
 */
#include "uZCLAction.h"

#include "Forms.h"
#include "Menus.h"
#include "TypInfo.h"
#include "iDatasetDataProtection.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"

namespace {
thread_local int tActionDepth = 0;
int gActionUnitStarts = 0;
}  // namespace

TZCLCustAction::TZCLCustAction(TComponent* AOwner) : TCustomAction(AOwner) {}

HRESULT TZCLCustAction::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvAppContext>(this, iid, obj);
}

IRef<IZvApplicationContext> TZCLCustAction::GetAppContext() { return TComponentHelper::OwnerAppContext(this); }

void TZCLCustAction::SetToolControl(TControl* AValue) {
  if (fToolControl == AValue) return;
  if (fToolControl) fToolControl->RemoveFreeNotification(this);
  fToolControl = AValue;
  // Asks for the notice that lets Notification clear the pointer when the control is destroyed
  // first.
  if (fToolControl) fToolControl->FreeNotification(this);
}

void TZCLCustAction::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomAction::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fToolControl) fToolControl = nullptr;
}

void TZCLCustAction::SetClearShortCutWhenDisable(bool AValue) {
  if (fClearShortCutWhenDisable == AValue) return;
  fClearShortCutWhenDisable = AValue;
  // Switching the option off gives back the shortcut put aside, unless the action has been given
  // another since.
  if (!AValue && fShortCut != 0 && ShortCut() == 0) SetShortCut(fShortCut);
}

void TZCLCustAction::SetEnabled(bool AValue) {
  const bool was = Enabled();
  TCustomAction::SetEnabled(AValue);
  // A disabled action given a shortcut since is cleared again.
  if (Enabled() == was && !(!AValue && fClearShortCutWhenDisable && ShortCut() != 0)) return;
  // With Ctrl+S, disabling stores it and sets 0, and enabling puts it back. A shortcut set
  // meanwhile is kept on enabling. The return above stops a repeated disable from overwriting the
  // stored shortcut with 0.
  if (fClearShortCutWhenDisable) {
    if (Enabled()) {
      if (fShortCut != 0 && ShortCut() == 0) SetShortCut(fShortCut);
    } else {
      fShortCut = ShortCut();
      SetShortCut(0);
    }
  }
  EnabledChanged();
}

bool TZCLCustAction::IsCaptionStored() { return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()); }

void TZCLCustAction::SetName(const UnicodeString& AValue) {
  TCustomAction::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption()) && ClientCount() == 0) SetCaption(AValue);
}

TMenuItem* TZCLCustAction::CreateMenuItem() { throw EAbstractError(u"Abstract Error"); }

TNotifyEvent TZCLCustAction::BoundStandardClick() {
  // The handler holds a bare pointer to the action and must not be called after the action is
  // gone.
  return [this](TObject* Sender) { StandardClickEvent(Sender); };
}

void TZCLCustAction::StandardClickEvent(TObject* Sender) {
  // True means the click ends here, delayed or dropped. The delayed call enters this method again
  // and goes on to Execute; ZCLStopEvent then runs even if Execute throws.
  if (ZCLDelayEvent(BoundStandardClick(), Sender, this)) return;
  TZvScopeExit atEnd([&] { ZCLStopEvent(this); });
  Execute();
}

TMenuItem* TZCLAction::CreateMenuItem() {
  auto* item = new TMenuItem(this);
  item->SetAction(this);
  // Set after SetAction, so that linking the action cannot replace this handler.
  item->OnClick = [this](TObject* Sender) { StandardClickEvent(Sender); };
  return item;
}

bool TZCLAction::Execute() {
  TActionExecuteDeep::BeginExecute();
  bool result;
  {
    // The level is given back on an exception too; otherwise IsRootExecute would be wrong for the
    // thread's later actions.
    TZvScopeExit atEnd([&] { TActionExecuteDeep::EndExecute(); });
    result = TZCLCustAction::Execute();
  }
  return result;
}

void TActionExecuteDeep::BeginExecute() { ++tActionDepth; }
void TActionExecuteDeep::EndExecute() { --tActionDepth; }
bool TActionExecuteDeep::IsRootExecute() { return tActionDepth == 1; }
int TActionExecuteDeep::Depth() { return tActionDepth; }
void TActionExecuteDeep::Reset() { tActionDepth = 0; }

bool TZCLActionLink::DoShowHint(UnicodeString& AHintStr) {
  auto* action = dynamic_cast<TZCLAction*>(Action());
  if (!action) return true;
  TShortCut shortCut = action->ShortCut();
  // An action's own shortcut goes before "Enter". The hint "Save" with Ctrl+S becomes "Save
  // (Ctrl+S)".
  if (shortCut == 0 && action->Default()) shortCut = TextToShortCut(u"Enter");
  if (action->DoHint(AHintStr) && Application()->HintShortCuts && shortCut != 0 && !AHintStr.empty())
    AHintStr = Format(u"%s (%s)", {AHintStr, ShortCutToText(shortCut)});
  return true;
}

void uZCLActionInitialization() {
  // Only the first of several starts resets the depth, and only that of the calling thread.
  if (gActionUnitStarts++ > 0) return;
  TActionExecuteDeep::Reset();
}

void uZCLActionFinalization() {
  if (gActionUnitStarts > 0) --gActionUnitStarts;
}
