// Picking one file of a folder: the selection dialog lists the folder's
// regular files whose name matches one of the masks (separated by ";",
// case ignored), one row per file with its name and, when the caller gives
// a description routine, a second column of text about it.
// ZvGetFileFromDirectory wraps it into one call. With a settings list the
// dialog is sizeable and keeps its place and column widths there under
// "FileSelDialogForm" (read when shown, written when freed, also after
// Cancel).
#pragma once

#include "fMemorySelectionDialog.h"
#include "uZCLFileIterator.h"

class TCustomForm;
class TField;
class TZvFileIterator;
class TZvParameters;

// The second column's text of one listed file: its full path and the
// iterator's details.
using TZvGetFileDescriptionRoutine = UnicodeString (*)(const UnicodeString& AFileName, const TZCLFileInfo& AInfo);

class TZvFileSelectionDialog : public TZvMemorySelectionDialog {
 public:
  explicit TZvFileSelectionDialog(TComponent* AOwner);
  ~TZvFileSelectionDialog() override;

  TField* dtMainFileName;
  TField* dtMainDescription;
  TZvFileIterator* FileIterator;

  const UnicodeString& FileMask() const { return fFileMask; }
  void SetFileMask(const UnicodeString& AValue) { fFileMask = AValue; }
  TZvGetFileDescriptionRoutine GetDescriptionRoutine() const { return fGetDescriptionRountine; }
  void SetGetDescriptionRoutine(TZvGetFileDescriptionRoutine AValue) { fGetDescriptionRountine = AValue; }
  TZvParameters* ParamsEx() const { return fParamsEx; }
  void SetParamsEx(TZvParameters* AValue) { fParamsEx = AValue; }

  // The mask test: the name part of the path against each mask, case
  // ignored; a name without a dot gets one, so "*.*" takes it. Only regular
  // files (links to them included) are ever listed.
  bool MatchesFileMask(const UnicodeString& AFileName) const;

  void FileIteratorActivate(TObject* Sender);
  void FileIteratorAddFileQuery(TObject* Sender, const UnicodeString& FileName, const TZCLFileInfo& FileInfo,
                                bool& CanAdd);
  void FileIteratorAddFile(TObject* Sender, const UnicodeString& FileName, const TZCLFileInfo& FileInfo);
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);

 protected:
  // The dialog keeps its size only in the caller's list.
  bool StoresProperties() override { return false; }

 private:
  void RestoreSettings();
  void StoreSettings();

  UnicodeString fFileMask;
  TZvGetFileDescriptionRoutine fGetDescriptionRountine = nullptr;
  TZvParameters* fParamsEx = nullptr;  // not owned
};

// Lists the folder under a wait window, shows the dialog over the parent
// form (may be null) and answers the folder as a path followed by the
// chosen file's name; empty when the user does not confirm or the list is
// empty. A preselected name is found exactly (case counts), else the first
// row is current. A folder that does not exist gives an empty list.
UnicodeString ZvGetFileFromDirectory(TCustomForm* AParentForm, const UnicodeString& ACaption,
                                     const UnicodeString& AFolder, const UnicodeString& AFileMask,
                                     TZvGetFileDescriptionRoutine ADescriptionRoutine,
                                     const UnicodeString& APreselect, TZvParameters* AParamsEx);

void fFileSelectionDialogInitialization();
void fFileSelectionDialogFinalization();
