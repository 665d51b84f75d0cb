// Operations the framework adds to every control: protected values, the
// stored-test of captions an action supplies, Enabled kept in step with an
// action, and interfaces looked for up the owner and parent chains.
#pragma once

#include "Controls.h"

class TControlHelper {
 public:
  TControlHelper() = delete;
  static UnicodeString GetTextValue(TControl* AControl) { return AControl->Text(); }
  static TFont& GetFontValue(TControl* AControl) { return AControl->Font(); }
  static TColor GetColorValue(TControl* AControl) { return AControl->Color(); }
  static void SetOnClickValue(TControl* AControl, const TZvNotifyEvent& AHandler) { AControl->OnClick = AHandler; }
  // False while the control's action supplies the caption.
  static bool IsCaptionStoredByAction(TControl* AControl);
  // The owning form is still being created, or the owning control loading.
  static bool IsOwnerLoading(TControl* AControl);
  // Enabled follows the action's, except that with CheckDefaults a
  // disabled control stays disabled.
  static void ZvActionChange(TControl* AControl, TObject* Sender, bool CheckDefaults);
  // The control itself, else (when its owner is a control) the owner's
  // chain, else the parent's chain; nullptr when none answers.
  template <class I>
  static I* FindInterface(TControl* AControl) {
    return static_cast<I*>(FindInterfaceBy(AControl, [](TControl* c) -> void* { return dynamic_cast<I*>(c); }));
  }

 private:
  static void* FindInterfaceBy(TControl* AControl, void* (*AProbe)(TControl*));
};
