// The state of a frame whose form exists but is hidden: what would repaint
// or move the focus is recorded for the next activation; the name and the
// settings are the form's own.
#pragma once

#include "uFrameBehavior.h"

class TZvFrameBehaviorNotVisible : public TZvFrameBehavior {
 protected:
  void DoRefresh(const IRef<IZvFrame>& AFrame) override { fActivateEvent->SwitchRefreshOn(); }
  void DoLoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override {
    fActivateEvent->SwitchLoadPropertiesOn(ACrate);
  }
  void DoSaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override { AFrame->SaveProperties(ACrate); }
  void DoResetToDefault(const IRef<IZvFrame>& AFrame) override { fActivateEvent->ResetToDefault(); }
  UnicodeString DoGetName(const IRef<IZvFrame>& AFrame) override { return AFrame->GetName(); }
  void DoSetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) override { AFrame->SetName(AValue); }
  bool DoGetReadOnly(const IRef<IZvFrame>& AFrame) override { return fActivateEvent->GetReadOnly(); }
  void DoSetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) override {
    fActivateEvent->TurnSetReadOnlyOn(AReadOnly);
  }
  void DoFocusControl(const IRef<IZvFrame>& Sender, const IRef<IZvFrame>& AFrame, TDataSource* ADataSource,
                      const UnicodeString& AFieldName, bool& AFocused) override {
    FocusAttempt(Sender, ADataSource, AFieldName, AFocused);
  }
  void DoResync(const IRef<IZvFrame>& AFrame) override { fActivateEvent->SwitchResyncOn(); }
  void DoSetFirstFocus(const IRef<IZvFrame>& AFrame) override { fActivateEvent->SwitchSetFirstFocusOn(); }
};
