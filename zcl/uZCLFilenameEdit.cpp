/*
 * Lets an edit's button fill in a file name through a dialog. DropDown leads to DoDialog, which
 * picks a start name, lets the before handler change or refuse it, calls the virtual
 * ExecuteDialog, offers the result to the after handler and only then writes the text.
 * TZCLFilenameEdit supplies the dialog: it creates one of four kinds, fills it from its own
 * settings and shows it over the parent form. The start and stop functions are counted, so
 * registration happens once and the style hook leaves with the last user.
 */
#include "uZCLFilenameEdit.h"

#include <memory>

#include "TypInfo.h"
#include "iAppContext.h"
#include "iDatasetDataProtection.h"
#include "iKVORStylesACe.h"
#include "iZRLFileUtils.h"
#include "uZCLHookRegistry.h"

TZCLCustFileNameEdit::TZCLCustFileNameEdit(TComponent* AOwner) : TZCLCustButtonedEdit(AOwner) {
  Button()->SetVisible(true);
  Button()->SetEnabled(true);
}

void TZCLCustFileNameEdit::DropDown(bool ADisableEdit) {
  TZCLCustButtonedEdit::DropDown(ADisableEdit);
  // The base runs first; the dialog follows only when the edit may be changed and no popup is
  // showing after that call.
  if (!ReadOnly() && Enabled() && !IsPopupVisible()) DoDialog();
}

void TZCLCustFileNameEdit::DoDialog() {
  // The start name is the current text, else the initial folder, else the user's personal folder.
  UnicodeString name = Text();
  if (name.empty()) name = fInitialDir;
  if (name.empty()) name = ZRLFile::GetSpecialFolderLocation(CSIDL_PERSONAL);
  bool action = true;
  if (OnBeforeDialog) {
    OnBeforeDialog(this, name, action);
    if (!action) return;
  }
  // A cancelled dialog ends here, with the text and the modified flag untouched and no after
  // event.
  if (!ExecuteDialog(name)) return;
  if (OnAfterDialog) {
    // The handler receives the chosen name by reference, so it can replace what gets stored as
    // well as reject it. The flag is still true on entry, because a false from the before handler
    // has already returned.
    OnAfterDialog(this, name, action);
    if (!action) return;
  }
  // A record that takes no change (its field read-only, say) keeps the
  // field's value shown: the chosen name would never be stored.
  if (TComponentHelper::DBAwareIsActive(this, DataLink()) && !DataLink()->Edit()) return;
  SetText(name);
  SetModified(true);
}

void TZCLCustFileNameEdit::SetDefaultButtonImages() {
  // The base goes first so that the indexes below replace any it sets.
  TZCLCustButtonedEdit::SetDefaultButtonImages();
  Button()->SetImageIndex(32);
  Button()->SetDisabledImageIndex(30);
  Button()->SetHotImageIndex(34);
  Button()->SetPressedImageIndex(32);
}

void TZCLCustFileNameEdit::UpdateButtonColors() {
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  // Without the style service each colour falls back to clFuchsia, so callers need no null test.
  auto color = [&](const char16_t* AName) { return styles ? styles->GetKVORColor(AName) : clFuchsia; };
  if (!TStyleManager::IsCustomStyleActive()) {
    SetEditButtonColors(clFuchsia, clFuchsia, color(u"acl_EditButtonHot"), clFuchsia);
    return;
  }
  SetEditButtonColors(color(u"acl_EditBackEnabled"), color(u"acl_EditBackDisabled"), color(u"acl_EditBackEnabled"),
                      color(u"acl_EditBackFocused"));
}

// "/a/b.txt" gives "/a/" and "b.txt"; "b.txt" gives an empty folder; "/a/" gives an empty name.
// APath must not be the same object as AFolder, which is overwritten before the name is read.
void ZCLSplitPath(const UnicodeString& APath, UnicodeString& AFolder, UnicodeString& AName) {
  size_t p = APath.rfind(u'/');
  AFolder = p == UnicodeString::npos ? UnicodeString() : APath.substr(0, p + 1);
  AName = p == UnicodeString::npos ? APath : APath.substr(p + 1);
}

TZCLFilenameEdit::TZCLFilenameEdit(TComponent* AOwner)
    : TZCLCustFileNameEdit(AOwner), fDialogTitle(SZCLFilenameEditTitle), fFilter(SZCLFilenameEditFilter) {}

// The title and the filter are streamed only when they differ from the constants the constructor
// sets, so a form without them loads the same values back.
bool TZCLFilenameEdit::IsDialogTitleStored() const { return fDialogTitle != SZCLFilenameEditTitle; }
bool TZCLFilenameEdit::IsFilterStored() const { return fFilter != SZCLFilenameEditFilter; }

void TZCLFilenameEdit::PrepareDialog(TOpenDialog* ADialog, const UnicodeString& AName) {
  ADialog->SetTitle(fDialogTitle);
  ADialog->SetDefaultExt(fDefaultExt);
  ADialog->SetFilter(fFilter);
  ADialog->SetFilterIndex(fFilterIndex);
  ADialog->SetOptions(fDialogOptions);
  UnicodeString folder, name;
  // The dialog takes folder and name separately, so the start path is split and the folder becomes
  // its initial directory.
  ZCLSplitPath(AName, folder, name);
  ADialog->SetFileName(name);
  ADialog->SetInitialDir(folder);
}

bool TZCLFilenameEdit::ExecuteDialog(UnicodeString& AName) {
  std::unique_ptr<TOpenDialog> dialog;
  // A new kind needs a case here and a name in DialogKindInfo: the pointer is dereferenced below
  // without a test.
  switch (fDialogKind) {
    case dkOpen: dialog = std::make_unique<TOpenDialog>(this); break;
    case dkSave: dialog = std::make_unique<TSaveDialog>(this); break;
    case dkOpenPicture: dialog = std::make_unique<TOpenPictureDialog>(this); break;
    case dkSavePicture: dialog = std::make_unique<TSavePictureDialog>(this); break;
  }
  PrepareDialog(dialog.get(), AName);
  TCustomForm* form = GetParentForm(this);
  // An edit without a parent form passes a zero window. AName is written only after a confirmed
  // dialog.
  if (!dialog->Execute(form ? form->Handle() : HWND(0))) return false;
  AName = dialog->FileName();
  return true;
}

namespace {
int gFilenameEditStarts = 0;

const TZvEnumInfo& DialogKindInfo() {
  // The names stand in the enum's declaration order; keep both in step.
  static const TZvEnumInfo info{u"TDialogKind", {u"dkOpen", u"dkSave", u"dkOpenPicture", u"dkSavePicture"}};
  return info;
}

const TZvEnumInfo& OpenOptionInfo() {
  static const TZvEnumInfo info{
      u"TOpenOption",
      {u"ofReadOnly", u"ofOverwritePrompt", u"ofHideReadOnly", u"ofNoChangeDir", u"ofShowHelp", u"ofNoValidate",
       u"ofAllowMultiSelect", u"ofExtensionDifferent", u"ofPathMustExist", u"ofFileMustExist", u"ofCreatePrompt",
       u"ofShareAware", u"ofNoReadOnlyReturn", u"ofNoTestFileCreate", u"ofNoNetworkButton", u"ofNoLongNames",
       u"ofOldStyleDialog", u"ofNoDereferenceLinks", u"ofEnableIncludeNotify", u"ofEnableSizing",
       u"ofDontAddToRecent", u"ofForceShowHidden"}};
  return info;
}
}  // namespace

void uZCLFilenameEditInitialization() {
  // Called on every start, before the counter test, because the finalization also calls its
  // counterpart every time.
  uZCLEditInitialization();
  if (gFilenameEditStarts++ > 0) return;
  TZvClassBuilder<TZCLCustFileNameEdit>(u"TZCLCustFileNameEdit", ZvClassInfo<TZCLCustButtonedEdit>());
  // Default and Stored qualify the property named just before them. The defaults 0 and 1 must
  // match the initial dkOpen and filter index in the class.
  TZvClassBuilder<TZCLFilenameEdit>(u"TZCLFilenameEdit", ZvClassInfo<TZCLCustFileNameEdit>())
      .Owned()
      .EnumProp(u"DialogKind", &DialogKindInfo(), &TZCLFilenameEdit::DialogKind, &TZCLFilenameEdit::SetDialogKind)
      .Default(0)
      .Prop(u"DialogTitle", &TZCLFilenameEdit::DialogTitle, &TZCLFilenameEdit::SetDialogTitle)
      .Stored([](TZCLFilenameEdit* e) { return e->IsDialogTitleStored(); })
      .Prop(u"Filter", &TZCLFilenameEdit::Filter, &TZCLFilenameEdit::SetFilter)
      .Stored([](TZCLFilenameEdit* e) { return e->IsFilterStored(); })
      .Prop(u"FilterIndex", &TZCLFilenameEdit::FilterIndex, &TZCLFilenameEdit::SetFilterIndex)
      .Default(1)
      .Prop(u"DefaultExt", &TZCLFilenameEdit::DefaultExt, &TZCLFilenameEdit::SetDefaultExt)
      .Prop(u"InitialDir", &TZCLCustFileNameEdit::InitialDir, &TZCLCustFileNameEdit::SetInitialDir)
      .SetProp(u"DialogOptions", &OpenOptionInfo(), &TZCLFilenameEdit::DialogOptions,
               &TZCLFilenameEdit::SetDialogOptions)
      .Prop(u"FileName", &TZCLFilenameEdit::FileName, &TZCLFilenameEdit::SetFileName)
      .Stored([](TZCLFilenameEdit*) { return false; })
      // A file-name edit always starts empty.
      .Prop(u"Text", &TControl::Text, &TZCLFilenameEdit::SetText)
      .Stored([](TZCLFilenameEdit*) { return false; });
  ZvRegisterEditStyleHook(u"TZCLFilenameEdit");
}

void uZCLFilenameEditFinalization() {
  // The test for a positive count keeps a surplus call from driving the counter below zero.
  if (gFilenameEditStarts > 0 && --gFilenameEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLFilenameEdit");
  uZCLEditFinalization();
}
