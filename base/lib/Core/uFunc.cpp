/*
 * Thin forwarding layer: the message functions pass their arguments to ZRLMessageBox and the modal
 * ones to ZCLDialog, and the int functions return what those calls return. Nothing is kept between
 * calls.
 */
#include "uFunc.h"

int ZvMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                 TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, TForm* AParentForm, bool AWithBeep,
                 int AHelpContext) {
  // AWithBeep goes before AParentForm in this call. Keep the swap: a form pointer converts to bool
  // without complaint, so a wrong order can be hard to spot.
  return ZRLMessageBox::Show(ACaption, AText, AType, AButtons, ADefault, AParams, AWithBeep, AParentForm,
                             AHelpContext);
}

int ZvMessageBoxFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs, TMsgDlgType AType,
                    TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, TForm* AParentForm,
                    bool AWithBeep, int AHelpContext) {
  return ZRLMessageBox::ShowFmt(ACaption, AText, AArgs, AType, AButtons, ADefault, AParams, AWithBeep,
                                AParentForm, AHelpContext);
}

void ZvShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                   TForm* AParentForm, bool AWithBeep, int AHelpContext) {
  ZRLMessageBox::ShowMessage(ACaption, AText, AType, AWithBeep, AParentForm, AHelpContext);
}

void ZvShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm) {
  ZRLMessageBox::ShowSimpleMessage(AText, AParentForm);
}

int ZvShowModal(TForm* AForm, TForm* AParentForm) { return ZCLDialog::ShowModal(AForm, AParentForm); }

// Finds the parent through the dialog service; a null control skips the lookup and the dialog is
// shown with a null parent.
int ZvShowModal(TForm* AForm, TControl* AControl) {
  TForm* parent = AControl ? ZvDialogService()->ParentFormOf(AControl) : nullptr;
  return ZCLDialog::ShowModal(AForm, parent);
}
