#include "iZCLMessageBox.h"

#include <memory>

#include "ZvSound.h"
#include "iInteractiveACe.h"
#include "iThreads.h"
#include "iZCLDialogs.h"
#include "uGUIProject.h"
#include "uZCLMessageBoxForm.h"

int ZCLMessageBox::InternalShow(const UnicodeString& ACaption, const UnicodeString& AText,
                                const UnicodeString& AAdvancedText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                                int ADefault, TMsgDlgParams AParams, bool AWithBeep, TCustomForm* AParentForm,
                                const IRef<IZvParentForm>& AParentIntf, int AHelpContext) {
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(Format(u"%0:s: %1:s\r\n%2:s", {ACaption, AText, AAdvancedText}), nullptr);
  if (AType != mdConfirm || AWithBeep) {
    UINT sound = AType == mdError || AType == mdStop         ? 0x10
                 : AType == mdWarning || AType == mdExclamation ? 0x30
                                                                 : 0x40;
    MessageBeep(sound);
  }
  return ZRLThreadHelper::CallOnMainThread<int>([&]() -> int {
    auto form = std::make_unique<TZCLMessageBoxForm>(ACaption, AText, AAdvancedText, AType, AButtons, ADefault,
                                                     AParams, AHelpContext);
    form->ScriptInfo.WithBeep = AWithBeep;
    form->ScriptInfo.Beep = ZRLMessageBox::BeepFor(AType, AWithBeep);
    // The reserved parents are no objects: kept as they are, never cast.
    if (AParentForm == ZvParentFormWithoutPopup)
      form->ScriptInfo.ParentForm = ZvParentFormWithoutPopup;
    else if (AParentForm == ZvParentFormTopMost)
      form->ScriptInfo.ParentForm = ZvParentFormTopMost;
    else
      form->ScriptInfo.ParentForm = dynamic_cast<TForm*>(AParentForm);
    if (AParentIntf) return AParentIntf->ShowModalOnMe(form.get());
    return ZCLDialogs::ShowModal(form.get(), AParentForm);
  });
}

int ZCLMessageBox::Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                        TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                        TCustomForm* AParentForm, int AHelpContext) {
  return InternalShow(ACaption, AText, u"", AType, AButtons, ADefault, AParams, AWithBeep, AParentForm, nullptr,
                      AHelpContext);
}

int ZCLMessageBox::Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                        TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                        const IRef<IZvParentForm>& AParentForm, bool AWithBeep, int AHelpContext) {
  return InternalShow(ACaption, AText, u"", AType, AButtons, ADefault, AParams, AWithBeep, nullptr, AParentForm,
                      AHelpContext);
}

int ZCLMessageBox::ShowFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs,
                           TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                           bool AWithBeep, TCustomForm* AParentForm, int AHelpContext) {
  return Show(ACaption, Format(AText, AArgs), AType, AButtons, ADefault, AParams, AWithBeep, AParentForm,
              AHelpContext);
}

void ZCLMessageBox::ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                bool AWithBeep, TCustomForm* AParentForm, int AHelpContext) {
  Show(ACaption, AText, AType, mdbOk, 0, 0, AWithBeep, AParentForm, AHelpContext);
}

void ZCLMessageBox::ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                const IRef<IZvParentForm>& AParentForm, bool AWithBeep, int AHelpContext) {
  Show(ACaption, AText, AType, mdbOk, 0, 0, AParentForm, AWithBeep, AHelpContext);
}

void ZCLMessageBox::ShowSimpleMessage(const UnicodeString& AText, TCustomForm* AParentForm) {
  ShowMessage(ZvApplicationTitle(), AText, mdInformation, false, AParentForm, 0);
}

TGraphic* ZCLMessageBox::CreateIcon(TMsgDlgType AType) { return TZCLMessageBoxForm::CreateIcon(AType); }
