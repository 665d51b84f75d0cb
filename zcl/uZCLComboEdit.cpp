/*
 * Builds an edit whose button is visible and enabled from construction, with its pictures chosen
 * by state, and registers its class and style hook once however often the unit is started.
 */
#include "uZCLComboEdit.h"

#include "TypInfo.h"

namespace {
constexpr int kComboVkLButton = 0x01;
int gComboEditStarts = 0;
}  // namespace

TZCLCustComboEdit::TZCLCustComboEdit(TComponent* AOwner) : TZCLCustButtonedEdit(AOwner) {
  Button()->SetVisible(true);
  Button()->SetEnabled(true);
  // Inside the constructor this runs this class's version, even if a derived class overrides it.
  SetDefaultButtonImages();
}

void TZCLCustComboEdit::SetDefaultButtonImages() {
  // The base runs first, so the indices set below stand.
  TZCLCustButtonedEdit::SetDefaultButtonImages();
  Button()->SetImageIndex(2);
  Button()->SetDisabledImageIndex(0);
  Button()->SetHotImageIndex(4);
  Button()->SetPressedImageIndex(4);
}

void TZCLCustComboEdit::CreateParams(TCreateParams& AParams) {
  TZCLCustButtonedEdit::CreateParams(AParams);
  AParams.Style |= ES_MULTILINE;
}

// GetKeyState is negative while the left button is down, which skips the selection.
void TZCLCustComboEdit::Dispatch(TMessage& Message) {
  // Entered by keyboard, the whole text is ready to be typed over; a click
  // places the caret where it was clicked.
  if (Message.Msg == CM_ENTER && AutoSelect() && GetKeyState(kComboVkLButton) >= 0) SelectAll();
  TZCLCustButtonedEdit::Dispatch(Message);
}

void uZCLComboEditInitialization() {
  // Called on every start, ahead of the count check, to pair with the unconditional call in the
  // finalization.
  uZCLEditInitialization();
  if (gComboEditStarts++ > 0) return;
  TZvClassBuilder<TZCLCustComboEdit>(u"TZCLCustComboEdit", ZvClassInfo<TZCLCustButtonedEdit>());
  ZvRegisterEditStyleHook(u"TZCLCustComboEdit");
}

void uZCLComboEditFinalization() {
  if (gComboEditStarts > 0 && --gComboEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLCustComboEdit");
  uZCLEditFinalization();
}
