// The common dialogs, our own forms in the platform's look: the colour
// dialog (the 48 basic colours and the 16 custom ones), the open and save
// dialogs (a folder line, the folder's entries, a name and a filter), the
// folder browser (a folder tree and an edit box), all shown modally over
// an owner window, and the modeless find dialog. A test answers the file
// dialogs and the browser through ZvFileDialogScript.
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TZvColorDialogForm : public TForm {
 public:
  static constexpr int kBasicCount = 48, kCustomCount = 16, kColumns = 8, kSwatch = 20, kGap = 4;
  TZvColorDialogForm(TComponent* AOwner, TColor AColor, const std::array<TColor, kCustomCount>& ACustom);
  // 0 to 47 the basic colours, 48 to 63 the custom ones.
  void SelectSwatch(int AIndex);
  int SelectedSwatch() const { return fSelected; }
  TColor SelectedColor() const { return fColor; }
  TPanel* Swatch(int AIndex) const { return fSwatches[AIndex]; }
  TButton* OkButton() const { return fOk; }
  TButton* CancelButton() const { return fCancel; }

 private:
  std::array<TPanel*, kBasicCount + kCustomCount> fSwatches{};
  TButton* fOk = nullptr;
  TButton* fCancel = nullptr;
  TColor fColor;
  int fSelected = -1;
};

class TColorDialog : public TComponent {
 public:
  static const std::array<TColor, TZvColorDialogForm::kBasicCount>& BasicColors();
  explicit TColorDialog(TComponent* AOwner);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue) { fColor = AValue; }
  std::array<TColor, TZvColorDialogForm::kCustomCount>& CustomColors() { return fCustomColors; }
  // True when the user chose a colour (then Color holds it).
  bool Execute() { return Execute(HWND(0)); }
  virtual bool Execute(HWND AParentWnd);

 protected:
  // Shows the form modally over the window; the modal result.
  virtual int ShowDialogForm(TForm* AForm, HWND AParentWnd);

 private:
  TColor fColor = clBlack;
  std::array<TColor, TZvColorDialogForm::kCustomCount> fCustomColors;
};

// File dialogs, the folder browser and the find dialog.

class TTreeView;
class TTreeNode;
class TListBox;
class TComboBox;
class TEdit;
class TCheckBox;

// The head every dialog data record starts with: its size and its owner
// window.
struct TZvDialogDataHeader {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
};

// The open and save dialogs' data: what the dialog starts with, and on OK
// the chosen file and filter.
struct OPENFILENAMEW : TZvDialogDataHeader {
  OPENFILENAMEW() { lStructSize = sizeof(OPENFILENAMEW); }
  UnicodeString lpstrFilter, lpstrFile, lpstrInitialDir, lpstrTitle, lpstrDefExt;
  int nFilterIndex = 1;
  DWORD Flags = 0;
  bool Save = false;
};

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;
// The options as bits (bit n: option n).
DWORD ZvOpenOptionBits(TOpenOptions AOptions);

// The folder browser's flags.
enum : UINT {
  BIF_RETURNONLYFSDIRS = 0x0001, BIF_EDITBOX = 0x0010, BIF_VALIDATE = 0x0020, BIF_NEWDIALOGSTYLE = 0x0040,
  BIF_NONEWFOLDERBUTTON = 0x0200,
};

// The tests' script of the file dialogs and the folder browser: each call
// is recorded, and takes the next answers; without one the dialog cancels.
struct ZvFileDialogScript {
  enum TKind { akName, akFolder, akCancel };
  struct TAnswer {
    TKind Kind = akCancel;
    UnicodeString Text;
    int FilterIndex = 0;  // 0: the filter stays
  };
  struct TCall {
    UnicodeString ClassName, Title, Filter, Folder, FileName;
    int FilterIndex = 0;
    DWORD Options = 0;
    HWND Owner = 0;
    // The refusals the dialog showed while it was open.
    std::vector<UnicodeString> Refusals;
  };
  // A name typed and confirmed (a relative one within the shown folder);
  // with AFilterIndex the filter chosen first.
  static void PushName(const UnicodeString& AName, int AFilterIndex = 0);
  // A folder typed and confirmed (the browser takes it, a file dialog
  // moves there).
  static void PushFolder(const UnicodeString& AFolder);
  static void PushCancel();
  static std::vector<TCall> Calls();
  static void Reset();
  // The next answer; false when none is left.
  static bool Next(TAnswer& AAnswer);
  static void Record(const TCall& ACall);
  static void AddRefusal(const UnicodeString& AText);
};

// Forms that answer from the script once shown (the modal hook lets them).
class TZvScriptedDialogForm : public TForm {
 public:
  using TForm::TForm;
  // Applies answers until the form closes; cancels when they run out.
  void AnswerFromScript();
  // The refusal shown last (empty for none).
  const UnicodeString& Refusal() const { return fRefusal; }

 protected:
  // One answer; the form closes by setting its modal result.
  virtual void Apply(const ZvFileDialogScript::TAnswer& AAnswer) = 0;
  void Refuse(const UnicodeString& AText);
  TLabel* fRefusalLabel = nullptr;

 private:
  UnicodeString fRefusal;
};

class TZvFileDialogForm : public TZvScriptedDialogForm {
 public:
  TZvFileDialogForm(TComponent* AOwner, OPENFILENAMEW& AData);
  // The folder shown, with a trailing "/".
  const UnicodeString& Folder() const { return fFolder; }
  void SetFolder(const UnicodeString& AFolder);
  TEdit* NameEdit() const { return fName; }
  TComboBox* FilterCombo() const { return fFilterCombo; }
  TListBox* Entries() const { return fEntries; }
  // OK: a folder moves there; a file that passes the options closes the
  // form with the name in the data.
  void Confirm();
  // The masks of the chosen filter ("*.txt;*.rtf").
  UnicodeString CurrentMasks() const;

 protected:
  void Apply(const ZvFileDialogScript::TAnswer& AAnswer) override;

 private:
  void FillEntries();
  // The list's current entry as the name, then OK: a folder opens, a file is taken.
  void TakeEntry();
  OPENFILENAMEW& fData;
  UnicodeString fFolder, fOverwriteAsked;
  UnicodeString fTypedMasks;  // a filter typed as the name; empty: the chosen type's
  std::vector<UnicodeString> fMasks;
  TEdit* fFolderLine = nullptr;
  TEdit* fName = nullptr;
  TListBox* fEntries = nullptr;
  TComboBox* fFilterCombo = nullptr;
};

class TZvBrowseFolderForm : public TZvScriptedDialogForm {
 public:
  // The tree starts at ARoot (the file system's root by default).
  TZvBrowseFolderForm(TComponent* AOwner, const UnicodeString& ACaption, const UnicodeString& AStart, UINT AFlags,
                      const UnicodeString& ARoot = u"/");
  TTreeView* Tree() const { return fTree; }
  TEdit* PathEdit() const { return fPath; }
  // The folder chosen on OK.
  const UnicodeString& Chosen() const { return fChosen; }
  // The folder of the selected node ("" for none).
  UnicodeString SelectedFolder() const;
  void Confirm();

 protected:
  void Apply(const ZvFileDialogScript::TAnswer& AAnswer) override;

 private:
  TTreeNode* AddFolderNode(TTreeNode* AParent, const UnicodeString& AName);
  void LoadChildren(TTreeNode* ANode);
  UnicodeString NodePath(const TTreeNode* ANode) const;
  UINT fFlags;
  UnicodeString fChosen;
  std::vector<std::unique_ptr<UnicodeString>> fPaths;
  TTreeView* fTree = nullptr;
  TEdit* fPath = nullptr;
};

// The text of a refused typed folder.
inline constexpr const char16_t* SZvInvalidFolderPath = u"Zadaná cesta není platná složka: %s";

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Owned by no particular window.
  virtual bool Execute();
  virtual bool Execute(HWND AParentWnd) = 0;
  // The dialog's window while it is shown (0 otherwise).
  HWND Handle() const { return fHandle; }

 protected:
  // Shows the dialog over the record: the dialog's form, modally, through
  // the modal hook. A descendant may fill the record first.
  virtual bool TaskModalDialog(TZvDialogDataHeader& ADialogData);
  // The form of the record (made and freed by TaskModalDialog).
  virtual TZvScriptedDialogForm* CreateDialogForm(TZvDialogDataHeader& ADialogData) = 0;
  // The script's record of the call.
  virtual void RecordCall(TZvDialogDataHeader& ADialogData) = 0;
  HWND fHandle = 0;
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  const UnicodeString& Title() const { return fTitle; }
  void SetTitle(const UnicodeString& v) { fTitle = v; }
  const UnicodeString& Filter() const { return fFilter; }
  void SetFilter(const UnicodeString& v) { fFilter = v; }
  int FilterIndex() const { return fFilterIndex; }
  void SetFilterIndex(int v) { fFilterIndex = v; }
  const UnicodeString& InitialDir() const { return fInitialDir; }
  void SetInitialDir(const UnicodeString& v) { fInitialDir = v; }
  const UnicodeString& FileName() const { return fFileName; }
  void SetFileName(const UnicodeString& v) { fFileName = v; }
  const UnicodeString& DefaultExt() const { return fDefaultExt; }
  void SetDefaultExt(const UnicodeString& v) { fDefaultExt = v; }
  TOpenOptions Options() const { return fOptions; }
  void SetOptions(TOpenOptions v) { fOptions = v; }
  using TCommonDialog::Execute;
  bool Execute(HWND AParentWnd) override;

 protected:
  virtual bool IsSaveDialog() const { return false; }
  TZvScriptedDialogForm* CreateDialogForm(TZvDialogDataHeader& ADialogData) override;
  void RecordCall(TZvDialogDataHeader& ADialogData) override;

 private:
  UnicodeString fTitle, fFilter, fInitialDir, fFileName, fDefaultExt;
  int fFilterIndex = 1;
  TOpenOptions fOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  bool IsSaveDialog() const override { return true; }
};

// The picture dialogs: the file dialogs with the pictures' filter.
class TOpenPictureDialog : public TOpenDialog {
 public:
  explicit TOpenPictureDialog(TComponent* AOwner);
};
class TSavePictureDialog : public TSaveDialog {
 public:
  explicit TSavePictureDialog(TComponent* AOwner);
};
inline constexpr const char16_t* SZvPictureFilter =
    u"Všechny obrázky (*.png;*.bmp;*.jpg;*.gif)|*.png;*.bmp;*.jpg;*.gif|PNG (*.png)|*.png|Bitmapy (*.bmp)|*.bmp|"
    u"JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif";

// The folder browser over the owner window: true when the user confirmed
// a folder, which then replaces AFolder. A start folder that does not
// exist selects none; with BIF_VALIDATE a typed folder that does not
// exist is refused and the browser stays open.
bool ZvBrowseForFolder(const UnicodeString& ACaption, UnicodeString& AFolder, HWND AOwner, UINT AFlags);

// The modeless find dialog.
enum TFindOption { frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
                   frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp };
using TFindOptions = TSet<TFindOption>;

class TFindDialog;

class TZvFindDialogForm : public TForm {
 public:
  TZvFindDialogForm(TComponent* AOwner, TFindDialog* ADialog);
  TEdit* FindEdit() const { return fFind; }
  TCheckBox* MatchCase() const { return fMatchCase; }
  TCheckBox* WholeWord() const { return fWholeWord; }
  TButton* FindNextButton() const { return fFindNext; }
  void WndProc(TMessage& Message) override;
  void FindNext();

 private:
  TFindDialog* fDialog;
  TEdit* fFind = nullptr;
  TCheckBox *fMatchCase = nullptr, *fWholeWord = nullptr;
  TButton* fFindNext = nullptr;
};

class TFindDialog : public TCommonDialog {
 public:
  explicit TFindDialog(TComponent* AOwner);
  ~TFindDialog() override;
  const UnicodeString& FindText() const { return fFindText; }
  void SetFindText(const UnicodeString& v);
  TFindOptions Options() const { return fOptions; }
  void SetOptions(TFindOptions v) { fOptions = v; }
  TZvNotifyEvent OnFind, OnClose;
  using TCommonDialog::Execute;
  // Shows the dialog (modeless) owned by the window; true when shown.
  bool Execute(HWND AParentWnd) override;
  void CloseDialog();
  TZvFindDialogForm* Form() const { return fForm; }
  // The owner window of the shown dialog.
  HWND OwnerWnd() const { return fOwnerWnd; }
  // Every message of the dialog's window comes here first; true: handled.
  virtual bool MessageHook(TMessage& Msg);

 protected:
  friend class TZvFindDialogForm;
  // Frees the dialog's window (a descendant's destructor calls it while its
  // own hook still answers).
  void DestroyDialogWindow();
  TZvScriptedDialogForm* CreateDialogForm(TZvDialogDataHeader&) override { return nullptr; }
  void RecordCall(TZvDialogDataHeader&) override {}

 private:
  UnicodeString fFindText;
  TFindOptions fOptions{frDown};
  TZvFindDialogForm* fForm = nullptr;
  HWND fOwnerWnd = 0;
};
