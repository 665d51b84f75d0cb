// The fixed entry to the dialog that sets how a roll combo edit shows its
// roll (its text field, connected-control field, width and the connected
// control's place), a service outside this module made afresh for each
// call, as the grid-find entry is.
#pragma once

#include "Classes.h"
#include "Interfaces.h"

struct IZvContext;
class TZvCustRollComboEdit;

// The service's execution face; it lets the user choose the edit's five
// display values and applies them with the edit's SetExtraProperties.
struct IZvEditComboDialog : public virtual IInterface {
  static constexpr TGUID IID{0xE574ED1F, 0xA4A4, 0x41B8, {0x80, 0x8A, 0xEF, 0xC8, 0xD7, 0x0B, 0x89, 0x97}};
  virtual void Execute(const IRef<IZvContext>& AContext, TZvCustRollComboEdit* AEdit) = 0;
};

inline constexpr TGUID CLSID_ZvEditComboDialog{0xAD9E9D2C, 0x95BB, 0x44B7, {0xA2, 0x72, 0xFB, 0x15, 0x29, 0xA6, 0xEB, 0x20}};

// Runs the registered dialog on the edit; a context without the object
// factory or without the dialog raises the interface-cast error.
void ZvEditComboDialogSettings(const IRef<IZvContext>& AContext, TZvCustRollComboEdit* AEdit);
// The dialog the application context offers, made afresh; nil when it
// offers none.
IRef<IZvEditComboDialog> ZvOfferedEditComboDialog();
// Tells the user, over the edit's form, that no display settings dialog
// is offered here.
void ZvTellEditComboDialogUnavailable(TZvCustRollComboEdit* AEdit);
