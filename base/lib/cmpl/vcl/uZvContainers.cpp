/*
 * Lends menus and controls to a host while a pin is active and gives them back when it goes
 * inactive. SetActive is the switch: it filters repeats, stores the state and calls the concrete
 * DoSetActive, which merges a menu, moves a control or passes the state on to the pins of a list.
 * Reset deactivates first and empties the pin afterwards, so concrete destructors call it while
 * their own DoSetActive can still be reached. The searches run downwards from the lent menu or
 * control, and a list asks its pins in turn.
 */
#include "uZvContainers.h"

#include "Menus.h"
#include "iGenericsCollectionsFactory.h"
#include "iZCLMessages.h"
#include "iZRLScope.h"
#include "uZvMainMenu.h"

// ---------------------------------------------------------------------------
// TZvCustomContainerPin

TZvCustomContainerPin::~TZvCustomContainerPin() = default;

void TZvCustomContainerPin::SetActive(bool Value) {
  // The filter also keeps the actions paired: a Reset of an inactive pin never reaches
  // DoSetActive, so nothing is unmerged or moved back without an earlier activation.
  if (Value == fActive) return;
  fActive = Value;
  DoSetActive(Value);
}

void TZvCustomContainerPin::Reset() { SetActive(false); }

bool TZvCustomContainerPin::ContainsObject(TObject*) { return false; }

bool TZvCustomContainerPin::ContainsControl(TControl*) { return false; }

// ---------------------------------------------------------------------------
// TZvContainerPinList

TZvContainerPinList::TZvContainerPinList(bool AutoDelete)
    : fPins(CFxCollectionsFactory<TZvCustomContainerPin*>::NewList()), fAutoDelete(AutoDelete) {}

TZvContainerPinList::~TZvContainerPinList() {
  // The base destructor cannot reach this class's Reset any more: it runs
  // here, while the pins are still in the list.
  Reset();
  // With the list gone GetCount answers 0, so the loops over the pins do nothing from here on.
  fPins = nullptr;
  fDestroying = true;
}

int TZvContainerPinList::Add(TZvCustomContainerPin* APin) { return fPins->Add(APin); }

void TZvContainerPinList::Release(TZvCustomContainerPin* APin) {
  int i = fPins->IndexOf(APin);
  if (i >= 0) fPins->Delete(i);
}

void TZvContainerPinList::Delete(int AIndex) {
  TZvCustomContainerPin* pin = fPins->GetItem(AIndex);
  // The entry goes before the pin is freed, so the list holds no dangling pointer while the pin's
  // destructor runs.
  fPins->Delete(AIndex);
  delete pin;
}

void TZvContainerPinList::DeleteAll() {
  while (GetCount() > 0) Delete(GetCount() - 1);
}

TZvCustomContainerPin* TZvContainerPinList::GetPin(int AIndex) { return fPins->GetItem(AIndex); }

int TZvContainerPinList::GetCount() { return fPins ? fPins->GetCount() : 0; }

void TZvContainerPinList::DoSetActive(bool AValue) {
  for (int i = 0; i < GetCount(); ++i) fPins->GetItem(i)->SetActive(AValue);
}

void TZvContainerPinList::Reset() {
  TZvCustomContainerPin::Reset();
  if (fDestroying || !fPins) return;
  // A pin activated on its own in an inactive list is still given back: its destructor or its own
  // Reset deactivates it.
  if (fAutoDelete)
    DeleteAll();
  else
    for (int i = 0; i < GetCount(); ++i) fPins->GetItem(i)->Reset();
}

bool TZvContainerPinList::ContainsObject(TObject* AObject) {
  for (int i = 0; i < GetCount(); ++i)
    if (fPins->GetItem(i)->ContainsObject(AObject)) return true;
  return false;
}

bool TZvContainerPinList::ContainsControl(TControl* AControl) {
  for (int i = 0; i < GetCount(); ++i)
    if (fPins->GetItem(i)->ContainsControl(AControl)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Menu pins

void TZvCustomMenuContainerPin::SetMenu(TMenu* Value) {
  if (Value == fMenu) return;
  // DoSetActive still needs the old menu here; with fMenu already changed to null it would return
  // without unmerging.
  SetActive(false);
  fMenu = Value;
}

void TZvCustomMenuContainerPin::Reset() {
  TZvCustomContainerPin::Reset();
  SetMenu(nullptr);
}

namespace {
bool ItemTreeHolds(TMenuItem* AItem, TObject* AObject) {
  if (!AItem) return false;
  // Only addresses are compared, so AObject is never dereferenced and a null one matches nothing.
  if (static_cast<TObject*>(AItem) == AObject) return true;
  for (int i = 0; i < AItem->Count(); ++i)
    if (ItemTreeHolds(AItem->Items(i), AObject)) return true;
  return false;
}
}  // namespace

bool TZvCustomMenuContainerPin::ContainsObject(TObject* AObject) {
  return fMenu && ItemTreeHolds(fMenu->Items(), AObject);
}

TZvMenuContainerPin::TZvMenuContainerPin(TZvMainMenu* AHostMenu)
    : TZvCustomMenuContainerPin(AHostMenu), fMainMenu(AHostMenu) {}

TZvMenuContainerPin::~TZvMenuContainerPin() {
  // DoSetActive of this class is gone by the base destructor.
  Reset();
}

void TZvMenuContainerPin::DoSetActive(bool AValue) {
  // SetActive has stored the state by now: activated without a menu, the pin is active with
  // nothing merged.
  if (!Menu() || !fMainMenu) return;
  if (AValue)
    fMainMenu->Merge(Menu());
  else
    fMainMenu->UnMerge();
}

// ---------------------------------------------------------------------------
// Control pins

TZvControlContainerPin::~TZvControlContainerPin() { Reset(); }

void TZvControlContainerPin::SetControl(TControl* Value) {
  if (Value == fControl) return;
  // Puts the old control back under fParent, which is why fParent is cleared only afterwards.
  SetActive(false);
  fParent = nullptr;
  fControl = Value;
  if (Value) fParent = Value->Parent();
}

void TZvControlContainerPin::Reset() {
  TZvCustomContainerPin::Reset();
  SetControl(nullptr);
}

namespace {
bool ControlTreeHolds(TControl* AControl, TObject* AObject) {
  if (static_cast<TObject*>(AControl) == AObject) return true;
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (ControlTreeHolds(w->Controls(i), AObject)) return true;
  return false;
}
}  // namespace

bool TZvControlContainerPin::ContainsObject(TObject* AObject) {
  return fControl && AObject && ControlTreeHolds(fControl, AObject);
}

bool TZvControlContainerPin::ContainsControl(TControl* AControl) { return ContainsObject(AControl); }

void ZvReleaseHandlesPostOrder(TControl* AControl) {
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < w->ControlCount(); ++i) ZvReleaseHandlesPostOrder(w->Controls(i));
  AControl->Perform(WM_ZV_BEFOREDESTROYHANDLE, 0, 0);
  auto* w = dynamic_cast<TWinControl*>(AControl);
  if (!w) return;
  // Only a flag set here is taken off again; a control already being recreated keeps its own
  // csRecreating.
  bool mark = w->HandleAllocated() && !w->ControlState().Contains(csRecreating);
  if (mark) w->ControlState().Include(csRecreating);
  TZvScopeExit atEnd([&] { if (mark) w->ControlState().Exclude(csRecreating); });
  w->DestroyHandle();
}

void TZvControlContainerPin::DoSetActive(bool AValue) {
  if (!fControl) return;
  if (AValue) {
    fControl->SetParent(fHostControl);
    return;
  }
  // The walk that follows starts at the parent, so the handles of the returned control's siblings
  // are released too.
  fControl->SetParent(fParent);
  // A control pinned without a parent is only detached: there is no tree
  // to walk.
  if (fParent) ZvReleaseHandlesPostOrder(fParent);
}
