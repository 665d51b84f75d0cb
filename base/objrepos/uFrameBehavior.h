// The base of a frame's three states. Every operation of the interface
// runs a virtual one of the same name; the base answers as a state
// without a form would (no deactivation, empty name, read-only, may
// leave) and passes a focus request to the inner frame.
#pragma once

#include "iFrameBehavior.h"
#include "uZvObjects.h"

class TZvFrameBehavior : public TZvInterfacedObject, public virtual IZvFrameBehavior {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  IRef<IZvFrameActivateEvent> GetActivateEvent() override { return fActivateEvent; }
  void SetActivateEvent(const IRef<IZvFrameActivateEvent>& AValue) override { fActivateEvent = AValue; }

  void Activate(const IRef<IZvFrame>& AFrame) override { DoActivate(AFrame); }
  bool Deactivate(const IRef<IZvFrame>& AFrame) override { return DoDeactivate(AFrame); }
  void Refresh(const IRef<IZvFrame>& AFrame) override { DoRefresh(AFrame); }
  void LoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override { DoLoadProperties(AFrame, ACrate); }
  void SaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override { DoSaveProperties(AFrame, ACrate); }
  void ResetToDefault(const IRef<IZvFrame>& AFrame) override { DoResetToDefault(AFrame); }
  UnicodeString GetName(const IRef<IZvFrame>& AFrame) override { return DoGetName(AFrame); }
  void SetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) override { DoSetName(AFrame, AValue); }
  bool GetReadOnly(const IRef<IZvFrame>& AFrame) override { return DoGetReadOnly(AFrame); }
  void SetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) override { DoSetReadOnly(AFrame, AReadOnly); }
  void FocusControl(const IRef<IZvFrame>& Sender, const IRef<IZvFrame>& AFrame, TDataSource* ADataSource,
                    const UnicodeString& AFieldName, bool& AFocused) override {
    DoFocusControl(Sender, AFrame, ADataSource, AFieldName, AFocused);
  }
  bool CanLeave(const IRef<IZvFrame>& AFrame) override { return DoCanLeave(AFrame); }
  void Resync(const IRef<IZvFrame>& AFrame) override { DoResync(AFrame); }
  void SetFirstFocus(const IRef<IZvFrame>& AFrame) override { DoSetFirstFocus(AFrame); }

 protected:
  virtual void DoActivate(const IRef<IZvFrame>& AFrame) {}
  virtual bool DoDeactivate(const IRef<IZvFrame>& AFrame) { return false; }
  virtual void DoRefresh(const IRef<IZvFrame>& AFrame) {}
  virtual void DoLoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) {}
  virtual void DoSaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) {}
  virtual void DoResetToDefault(const IRef<IZvFrame>& AFrame) {}
  virtual UnicodeString DoGetName(const IRef<IZvFrame>& AFrame) { return UnicodeString(); }
  virtual void DoSetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) {}
  virtual bool DoGetReadOnly(const IRef<IZvFrame>& AFrame) { return true; }
  virtual void DoSetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) {}
  virtual void DoFocusControl(const IRef<IZvFrame>& Sender, const IRef<IZvFrame>& AFrame, TDataSource* ADataSource,
                              const UnicodeString& AFieldName, bool& AFocused) {
    AFrame->FocusControl(ADataSource, AFieldName, AFocused);
  }
  virtual bool DoCanLeave(const IRef<IZvFrame>& AFrame) { return true; }
  virtual void DoResync(const IRef<IZvFrame>& AFrame) {}
  virtual void DoSetFirstFocus(const IRef<IZvFrame>& AFrame) {}

  // A frame without a visible form tries the focus: it activates itself,
  // asks its form, and becomes not visible again when the platform's
  // active control did not move, also when the form raised.
  static void FocusAttempt(const IRef<IZvFrame>& Sender, TDataSource* ADataSource, const UnicodeString& AFieldName,
                           bool& AFocused);

  IRef<IZvFrameActivateEvent> fActivateEvent;
};
