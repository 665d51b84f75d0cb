// Message boxes and modal dialogs for every layer above the component
// layer. The parent form comes before the beep flag here; the message box
// itself takes them the other way round.
#pragma once

#include "ZRLMessageBox.h"

int ZvMessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                 TMsgDlgButtons AButtons = mdbOk, int ADefault = 0, TMsgDlgParams AParams = 0,
                 TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
int ZvMessageBoxFmt(const UnicodeString& ACaption, const UnicodeString& AText, TVarRecs AArgs, TMsgDlgType AType,
                    TMsgDlgButtons AButtons = mdbOk, int ADefault = 0, TMsgDlgParams AParams = 0,
                    TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
void ZvShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType = mdInformation,
                   TForm* AParentForm = nullptr, bool AWithBeep = false, int AHelpContext = 0);
void ZvShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm = nullptr);
int ZvShowModal(TForm* AForm, TForm* AParentForm = nullptr);
// Over the form that finally contains the control (none when it is not
// placed on a form).
int ZvShowModal(TForm* AForm, TControl* AControl);
