// The directory edit: its button asks for a folder with the folder browser.
#pragma once

#include "uZCLFilenameEdit.h"

enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = TSet<TSelectDirOpt>;

inline constexpr const char16_t* SZCLDirectoryEditCaption = u"Zvolte příslušný adresář:";

class TZCLDirectoryEdit : public TZCLCustFileNameEdit {
 public:
  using TZCLCustFileNameEdit::TZCLCustFileNameEdit;
  // Stored with the form; the browser keeps its own fixed flags.
  TSelectDirOpts DialogOptions() const { return fDialogOptions; }
  void SetDialogOptions(TSelectDirOpts AValue) { fDialogOptions = AValue; }
  bool ExecuteDialog(UnicodeString& AName) override;

 private:
  TSelectDirOpts fDialogOptions;
};

void uZCLDirectoryEditInitialization();
void uZCLDirectoryEditFinalization();
