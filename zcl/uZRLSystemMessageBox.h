// The operating system's message box behind ZRLMessageBox once the
// component layer is up: the docked parent replaced by its host, the
// interactivity check, the copy tip under error texts, the system flags,
// the speaker beep, the relabelled yes-to-all buttons, the application's
// task-bar button and the wait window around the box. The dialog script
// of the headless service answers these boxes too; where a user is, the
// framework's box asks the user in their place.
#pragma once

#include "ZRLMessageBox.h"
#include "WinApi.h"

inline constexpr const char16_t* SZRLMessageBoxCopyTip =
    u"Tip: Víte, že text hlášení je možné zkopírovat do schránky pomocí Ctrl+C?";

class TZRLSystemMessageBox {
 public:
  TZRLSystemMessageBox() = delete;
  // The seam's procedure: resolves the parent, then DoShow.
  static int Show(const TZvMessageBoxInfo& AInfo);
  static int DoShow(const TZvMessageBoxInfo& AInfo, TForm* AParentForm);
  // The text as the box shows it (the tip under errors).
  static UnicodeString BoxText(TMsgDlgType AType, const UnicodeString& AText);
  static uint32_t BoxFlags(TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams);
  // The answer source of the platform's box: in a run with a user, on the
  // thread of the windows, the user's answer to the framework's box (the
  // dialog service's) with the same texts; else the script of the headless
  // service, else the default button of the flags.
  static int ScriptedAnswer(const TZvMessageBoxRecord& ARecord);
};

void uZRLSystemMessageBoxInitialization();
void uZRLSystemMessageBoxFinalization();
