// The state of a frame whose form is shown: everything goes to the form.
#pragma once

#include "uFrameBehavior.h"

// Forwards without a null check, so AFrame must be set. fActivateEvent is not read here: what was
// recorded in another state reaches the form only through its replay. DoFocusControl is not
// overridden, as the base already passes it to AFrame.
class TZvFrameBehaviorVisible : public TZvFrameBehavior {
 protected:
  void DoActivate(const IRef<IZvFrame>& AFrame) override { AFrame->Activate(); }
  bool DoDeactivate(const IRef<IZvFrame>& AFrame) override {
    AFrame->Deactivate();
    // Tells the caller that a form was deactivated; the base answers false because it had none to
    // deactivate.
    return true;
  }
  void DoRefresh(const IRef<IZvFrame>& AFrame) override { AFrame->Refresh(); }
  void DoLoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override { AFrame->LoadProperties(ACrate); }
  void DoSaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override { AFrame->SaveProperties(ACrate); }
  void DoResetToDefault(const IRef<IZvFrame>& AFrame) override { AFrame->ResetToDefault(); }
  UnicodeString DoGetName(const IRef<IZvFrame>& AFrame) override { return AFrame->GetName(); }
  void DoSetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) override { AFrame->SetName(AValue); }
  // The form's own value, not the recorded one.
  bool DoGetReadOnly(const IRef<IZvFrame>& AFrame) override { return AFrame->GetReadOnly(); }
  void DoSetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) override { AFrame->SetReadOnly(AReadOnly); }
  bool DoCanLeave(const IRef<IZvFrame>& AFrame) override { return AFrame->CanLeave(); }
  void DoResync(const IRef<IZvFrame>& AFrame) override { AFrame->Resync(); }
  void DoSetFirstFocus(const IRef<IZvFrame>& AFrame) override { AFrame->SetFirstFocus(); }
};
