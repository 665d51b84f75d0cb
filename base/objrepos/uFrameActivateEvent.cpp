/*
 * Replays calls that a frame could not take when they were made. A Switch or Turn method raises a
 * flag and stores its argument; the method paired with it passes the call to the given frame and
 * lowers the flag, and does nothing while the flag is down.
 */
#include "uFrameActivateEvent.h"

#include "uParams.h"

TZvFrameActivateEvent::TZvFrameActivateEvent() = default;
TZvFrameActivateEvent::~TZvFrameActivateEvent() = default;

HRESULT TZvFrameActivateEvent::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvFrameActivateEvent>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvFrameActivateEvent::SwitchRefreshOn() {
  fRefreshIsOn = true;
  // Order counts: resync then refresh leaves only the refresh, while refresh then resync leaves
  // both pending.
  fResyncIsOn = false;
}

void TZvFrameActivateEvent::Refresh(const IRef<IZvFrame>& AFrame) {
  if (!fRefreshIsOn) return;
  AFrame->Refresh();
  // Lowered after the call, so a refresh that raises stays pending; the other replays do the same.
  fRefreshIsOn = false;
}

void TZvFrameActivateEvent::SwitchLoadPropertiesOn(TZvParameters* ACrate) {
  fLoadPropertiesIsOn = true;
  fLoadCrate.reset(ACrate ? ACrate->CloneList() : nullptr);
}

void TZvFrameActivateEvent::LoadProperties(const IRef<IZvFrame>& AFrame) {
  if (!fLoadPropertiesIsOn) return;
  AFrame->LoadProperties(fLoadCrate.get());
  fLoadPropertiesIsOn = false;
}

void TZvFrameActivateEvent::SaveProperties(TZvParameters* ACrate) {
  // LoadProperties lowers its flag but keeps the copy, so settings can still be saved after the
  // replay.
  if (fLoadCrate && ACrate) ACrate->Assign(fLoadCrate.get());
}

// Recorded as a load of null settings, which also drops the copy kept before.
void TZvFrameActivateEvent::ResetToDefault() { SwitchLoadPropertiesOn(nullptr); }

void TZvFrameActivateEvent::SwitchSetNameOn(const UnicodeString& AName) {
  fSetNameIsOn = true;
  fName = AName;
}

void TZvFrameActivateEvent::SetName(const IRef<IZvFrame>& AFrame) {
  if (!fSetNameIsOn) return;
  AFrame->SetName(fName);
  fSetNameIsOn = false;
}

void TZvFrameActivateEvent::TurnSetReadOnlyOn(bool AReadOnly) {
  fTurnReadOnlyOn = true;
  fReadOnly = AReadOnly;
}

void TZvFrameActivateEvent::SetReadOnly(const IRef<IZvFrame>& AFrame) {
  if (!fTurnReadOnlyOn) return;
  AFrame->SetReadOnly(fReadOnly);
  fTurnReadOnlyOn = false;
}

void TZvFrameActivateEvent::SwitchResyncOn() { fResyncIsOn = true; }

void TZvFrameActivateEvent::Resync(const IRef<IZvFrame>& AFrame) {
  if (!fResyncIsOn) return;
  AFrame->Resync();
  fResyncIsOn = false;
}

void TZvFrameActivateEvent::SwitchSetFirstFocusOn() { fSetFocusIsOn = true; }

void TZvFrameActivateEvent::SetFirstFocus(const IRef<IZvFrame>& AFrame) {
  if (!fSetFocusIsOn) return;
  AFrame->SetFirstFocus();
  fSetFocusIsOn = false;
}
