// The file-name edits: a buttoned edit whose button (or click key) runs a
// dialog and puts the chosen path into the text; the file-name edit picks
// a file with the platform's open or save dialog.
#pragma once

#include "Dialogs.h"
#include "uZCLEdit.h"

// Sender, the name (in and out) and the go-on flag (false stops the flow).
using TZCLFileEditDialogEvent = TZvEvent<void(TObject* Sender, UnicodeString& Name, bool& Action)>;

class TZCLCustFileNameEdit : public TZCLCustButtonedEdit {
 public:
  explicit TZCLCustFileNameEdit(TComponent* AOwner);
  const UnicodeString& InitialDir() const { return fInitialDir; }
  void SetInitialDir(const UnicodeString& AValue) { fInitialDir = AValue; }
  TZCLFileEditDialogEvent OnBeforeDialog, OnAfterDialog;

  void DropDown(bool ADisableEdit) override;
  void SetDefaultButtonImages() override;
  void UpdateButtonColors() override;
  // The dialog over the name: false when cancelled (the base shows nothing).
  virtual bool ExecuteDialog(UnicodeString& AName) { return true; }

 protected:
  // The start name, the events, the dialog, the text.
  void DoDialog();

 private:
  UnicodeString fInitialDir;
};

class TZCLFilenameEdit : public TZCLCustFileNameEdit {
 public:
  enum TDialogKind { dkOpen, dkSave, dkOpenPicture, dkSavePicture };
  explicit TZCLFilenameEdit(TComponent* AOwner);
  TDialogKind DialogKind() const { return fDialogKind; }
  void SetDialogKind(TDialogKind AValue) { fDialogKind = AValue; }
  const UnicodeString& DialogTitle() const { return fDialogTitle; }
  void SetDialogTitle(const UnicodeString& AValue) { fDialogTitle = AValue; }
  const UnicodeString& Filter() const { return fFilter; }
  void SetFilter(const UnicodeString& AValue) { fFilter = AValue; }
  int FilterIndex() const { return fFilterIndex; }
  void SetFilterIndex(int AValue) { fFilterIndex = AValue; }
  const UnicodeString& DefaultExt() const { return fDefaultExt; }
  void SetDefaultExt(const UnicodeString& AValue) { fDefaultExt = AValue; }
  TOpenOptions DialogOptions() const { return fDialogOptions; }
  void SetDialogOptions(TOpenOptions AValue) { fDialogOptions = AValue; }
  UnicodeString FileName() const { return Text(); }
  void SetFileName(const UnicodeString& AValue) { SetText(AValue); }
  bool IsDialogTitleStored() const;
  bool IsFilterStored() const;

  bool ExecuteDialog(UnicodeString& AName) override;

 protected:
  // The dialog takes the edit's settings and the start name's folder and name.
  virtual void PrepareDialog(TOpenDialog* ADialog, const UnicodeString& AName);

 private:
  TDialogKind fDialogKind = dkOpen;
  UnicodeString fDialogTitle, fFilter, fDefaultExt;
  int fFilterIndex = 1;
  TOpenOptions fDialogOptions{ofHideReadOnly};
};

inline constexpr const char16_t* SZCLFilenameEditTitle = u"Vyberte soubor:";
inline constexpr const char16_t* SZCLFilenameEditFilter = u"All files (*.*)|*.*";

// The folder and name parts of a path: the folder up to and including the
// last "/", the name after it.
void ZCLSplitPath(const UnicodeString& APath, UnicodeString& AFolder, UnicodeString& AName);

void uZCLFilenameEditInitialization();
void uZCLFilenameEditFinalization();
