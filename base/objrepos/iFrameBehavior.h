// One state of a frame (not created, visible, not visible): the frame
// hands every operation to its current state with the inner frame (the
// null frame until the form exists, then the form).
#pragma once

#include "iFrameActivateEvent.h"

struct IZvFrameBehavior : public virtual IInterface {
  static constexpr TGUID IID{0xE9919EB9, 0xBCB6, 0x4015, {0x85, 0xB8, 0x84, 0xE3, 0xD4, 0x93, 0x69, 0x79}};
  virtual IRef<IZvFrameActivateEvent> GetActivateEvent() = 0;
  virtual void SetActivateEvent(const IRef<IZvFrameActivateEvent>& AValue) = 0;
  virtual void Activate(const IRef<IZvFrame>& AFrame) = 0;
  // True when the frame is to become not visible.
  virtual bool Deactivate(const IRef<IZvFrame>& AFrame) = 0;
  virtual void Refresh(const IRef<IZvFrame>& AFrame) = 0;
  virtual void LoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) = 0;
  virtual void SaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) = 0;
  virtual void ResetToDefault(const IRef<IZvFrame>& AFrame) = 0;
  virtual UnicodeString GetName(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) = 0;
  virtual bool GetReadOnly(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) = 0;
  // Sender is the frame itself, AFrame its inner frame.
  virtual void FocusControl(const IRef<IZvFrame>& Sender, const IRef<IZvFrame>& AFrame, TDataSource* ADataSource,
                            const UnicodeString& AFieldName, bool& AFocused) = 0;
  virtual bool CanLeave(const IRef<IZvFrame>& AFrame) = 0;
  virtual void Resync(const IRef<IZvFrame>& AFrame) = 0;
  virtual void SetFirstFocus(const IRef<IZvFrame>& AFrame) = 0;
};
