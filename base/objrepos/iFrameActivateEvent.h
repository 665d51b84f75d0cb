// The recorder of what a frame was asked while its form did not exist or
// was hidden; the next activation replays it to the form.
#pragma once

#include "iFrame.h"

struct IZvFrameActivateEvent : public virtual IInterface {
  static constexpr TGUID IID{0x8E057A6C, 0x3E01, 0x4999, {0x8C, 0x68, 0x5E, 0x3E, 0x77, 0x8F, 0x19, 0x12}};
  virtual void SwitchRefreshOn() = 0;
  virtual void Refresh(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SwitchLoadPropertiesOn(TZvParameters* ACrate) = 0;
  virtual void LoadProperties(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SaveProperties(TZvParameters* ACrate) = 0;
  virtual void ResetToDefault() = 0;
  virtual void SwitchSetNameOn(const UnicodeString& AName) = 0;
  virtual void SetName(const IRef<IZvFrame>& AFrame) = 0;
  virtual UnicodeString GetName() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void TurnSetReadOnlyOn(bool AReadOnly) = 0;
  virtual void SetReadOnly(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SwitchResyncOn() = 0;
  virtual void Resync(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SwitchSetFirstFocusOn() = 0;
  virtual void SetFirstFocus(const IRef<IZvFrame>& AFrame) = 0;
};
