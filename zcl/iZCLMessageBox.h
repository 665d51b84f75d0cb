// The framework's message box: the message-box form shown modally through
// the modal-dialog routine, built on the main thread whichever thread asks.
// A run without a user refuses before anything is shown. Every type but
// mdConfirm sounds; mdConfirm only when asked.
#pragma once

#include "ZRLMessageBox.h"

class TCustomForm;
class TGraphic;
struct IZvParentForm;

class ZCLMessageBox {
 public:
  ZCLMessageBox() = delete;
  static int Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                  TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                  TCustomForm* AParentForm, int AHelpContext);
  static int Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                  TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, const IRef<IZvParentForm>& AParentForm,
                  bool AWithBeep, int AHelpContext);
  static int ShowFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs, TMsgDlgType AType,
                     TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                     TCustomForm* AParentForm, int AHelpContext);
  static void ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                          bool AWithBeep, TCustomForm* AParentForm, int AHelpContext);
  static void ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                          const IRef<IZvParentForm>& AParentForm, bool AWithBeep, int AHelpContext);
  static void ShowSimpleMessage(const UnicodeString& AText, TCustomForm* AParentForm);
  // The type picture, owned by the caller.
  static TGraphic* CreateIcon(TMsgDlgType AType);

 private:
  static int InternalShow(const UnicodeString& ACaption, const UnicodeString& AText,
                          const UnicodeString& AAdvancedText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                          int ADefault, TMsgDlgParams AParams, bool AWithBeep, TCustomForm* AParentForm,
                          const IRef<IZvParentForm>& AParentIntf, int AHelpContext);
};
