/*
 * Lets the user pick a folder through the browse dialog and publishes the edit's properties under
 * its class name. Start and stop calls are counted, so they must come in pairs.
 */
#include "uZCLDirectoryEdit.h"

#include "TypInfo.h"
#include "uZCLFileDialogs.h"

bool TZCLDirectoryEdit::ExecuteDialog(UnicodeString& AName) {
  return ZCLBrowseFolderDialog(SZCLDirectoryEditCaption, AName, GetParentForm(this));
}

namespace {
int gDirectoryEditStarts = 0;

const TZvEnumInfo& SelectDirOptInfo() {
  static const TZvEnumInfo info{u"TSelectDirOpt", {u"sdAllowCreate", u"sdPerformCreate", u"sdPrompt"}};
  return info;
}
}  // namespace

void uZCLDirectoryEditInitialization() {
  // The file name edit unit counts its own starts, so it is started before this unit's counter is
  // tested and stopped after it.
  uZCLFilenameEditInitialization();
  if (gDirectoryEditStarts++ > 0) return;
  TZvClassBuilder<TZCLDirectoryEdit>(u"TZCLDirectoryEdit", ZvClassInfo<TZCLCustFileNameEdit>())
      .Owned()
      .SetProp(u"DialogOptions", &SelectDirOptInfo(), &TZCLDirectoryEdit::DialogOptions,
               &TZCLDirectoryEdit::SetDialogOptions)
      .Stored([](TZCLDirectoryEdit*) { return true; })
      .Prop(u"InitialDir", &TZCLCustFileNameEdit::InitialDir, &TZCLCustFileNameEdit::SetInitialDir);
  ZvRegisterEditStyleHook(u"TZCLDirectoryEdit");
}

void uZCLDirectoryEditFinalization() {
  if (gDirectoryEditStarts > 0 && --gDirectoryEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLDirectoryEdit");
  uZCLFilenameEditFinalization();
}
