// The state of a frame whose form does not exist: requests are recorded
// for the first activation; a focus request creates the form.
#pragma once

#include "uFrameBehavior.h"

// Refresh, Resync and Activate are not overridden, so the base drops them without a record. The
// recording overrides use fActivateEvent unchecked, so it must be set before they run.
class TZvFrameBehaviorNotCreated : public TZvFrameBehavior {
 protected:
  void DoLoadProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override {
    fActivateEvent->SwitchLoadPropertiesOn(ACrate);
  }
  void DoSaveProperties(const IRef<IZvFrame>& AFrame, TZvParameters* ACrate) override {
    fActivateEvent->SaveProperties(ACrate);
  }
  void DoResetToDefault(const IRef<IZvFrame>& AFrame) override { fActivateEvent->ResetToDefault(); }
  // The last recorded name, empty until one is recorded.
  UnicodeString DoGetName(const IRef<IZvFrame>& AFrame) override { return fActivateEvent->GetName(); }
  void DoSetName(const IRef<IZvFrame>& AFrame, const UnicodeString& AValue) override {
    fActivateEvent->SwitchSetNameOn(AValue);
  }
  // False until a value is recorded, unlike the base, which answers true.
  bool DoGetReadOnly(const IRef<IZvFrame>& AFrame) override { return fActivateEvent->GetReadOnly(); }
  void DoSetReadOnly(const IRef<IZvFrame>& AFrame, bool AReadOnly) override {
    fActivateEvent->TurnSetReadOnlyOn(AReadOnly);
  }
  void DoFocusControl(const IRef<IZvFrame>& Sender, const IRef<IZvFrame>& AFrame, TDataSource* ADataSource,
                      const UnicodeString& AFieldName, bool& AFocused) override {
    // AFrame is left unused: Sender is activated first and then asked for the focus itself.
    FocusAttempt(Sender, ADataSource, AFieldName, AFocused);
  }
  void DoSetFirstFocus(const IRef<IZvFrame>& AFrame) override { fActivateEvent->SwitchSetFirstFocusOn(); }
};
