// The recorder of a frame's pending operations. While the form does not
// exist or is hidden only the last name, read-only value and settings copy
// count, several refreshes give one, and a refresh drops a pending resync.
#pragma once

#include <memory>

#include "iFrameActivateEvent.h"
#include "uZvObjects.h"

class TZvFrameActivateEvent : public TZvInterfacedObject, public virtual IZvFrameActivateEvent {
 public:
  TZvFrameActivateEvent();
  ~TZvFrameActivateEvent() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SwitchRefreshOn() override;
  void Refresh(const IRef<IZvFrame>& AFrame) override;
  // Keeps a deep copy of ACrate taken now (nil for nil).
  void SwitchLoadPropertiesOn(TZvParameters* ACrate) override;
  void LoadProperties(const IRef<IZvFrame>& AFrame) override;
  // ACrate becomes a copy of the kept settings; without any it stays as it
  // was.
  void SaveProperties(TZvParameters* ACrate) override;
  void ResetToDefault() override;
  void SwitchSetNameOn(const UnicodeString& AName) override;
  void SetName(const IRef<IZvFrame>& AFrame) override;
  UnicodeString GetName() override { return fName; }
  bool GetReadOnly() override { return fReadOnly; }
  void TurnSetReadOnlyOn(bool AReadOnly) override;
  void SetReadOnly(const IRef<IZvFrame>& AFrame) override;
  void SwitchResyncOn() override;
  void Resync(const IRef<IZvFrame>& AFrame) override;
  void SwitchSetFirstFocusOn() override;
  void SetFirstFocus(const IRef<IZvFrame>& AFrame) override;

 private:
  bool fRefreshIsOn = false;
  bool fLoadPropertiesIsOn = false;
  std::unique_ptr<TZvParameters> fLoadCrate;
  bool fSetNameIsOn = false;
  UnicodeString fName;
  bool fTurnReadOnlyOn = false;
  bool fReadOnly = false;
  bool fResyncIsOn = false;
  bool fSetFocusIsOn = false;
};
