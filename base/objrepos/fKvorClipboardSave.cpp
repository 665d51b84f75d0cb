/*
 * Asks for the scope, the description and the target file of a clipboard save and hands the
 * answers back; writing the file is left to the caller. ZvKVORClipboardSaveWizard creates the
 * dialog, gives it context and class count, and reads the controls after an mrOk close. In
 * between, the wizard control drives the dialog through the verify, button and next-page
 * callbacks, which tell the pages apart by index. The class count must be set before the form is
 * shown, because FormShow picks the first page from it.
 */
#include "fKvorClipboardSave.h"

#include "ComCtrls.h"
#include "SysUtils.h"
#include "uFunc.h"
#include "iZALJclUtils.h"
#include "iZRLFileUtils.h"
#include "iZRLSystem.h"
#include "uParams.h"
#include "uZvEdit.h"
#include "uZvFilenameEdit.h"
#include "uZvLabel.h"
#include "uZvRadioGroup.h"

// ---------------------------------------------------------------------------
// The frame and the folder memory of both wizards

void TZvKvorWizardFrame::Create(TCustomForm* AForm) {
  // The three controls are owned by AForm, so the frame frees nothing. They are not connected to
  // each other here; FormShow does that later.
  Title = new TZvWizardTitlePanel(AForm);
  Title->SetName(u"pnTitle");
  Title->SetParent(AForm);
  Title->SetAlign(alTop);
  Wizard = new TZvWizard(AForm);
  Wizard->SetName(u"navWizard");
  Wizard->SetParent(AForm);
  Wizard->SetAlign(alBottom);
  Pages = new TPageControl(AForm);
  Pages->SetName(u"pcWizard");
  Pages->SetParent(AForm);
  Pages->SetAlign(alClient);
}

// The order of the calls decides the page index: in the save wizard tsSelect becomes 0 and tsFile
// 1, the numbers its callbacks test.
TTabSheet* TZvKvorWizardFrame::AddPage(TCustomForm* AForm, const char16_t* AName, const UnicodeString& ACaption) {
  auto* sheet = new TTabSheet(AForm);
  sheet->SetName(AName);
  sheet->SetPageControl(Pages);
  sheet->SetCaption(ACaption);
  sheet->SetTabVisible(false);
  return sheet;
}

// A missing parameter and an empty value are treated alike: both fall back to HOME.
UnicodeString ZvKvorStoredFolder(TZvParameters* AParams, const UnicodeString& AParamName) {
  UnicodeString folder;
  if (TZvParameter* p = AParams->ParamByName(AParamName)) folder = p->GetAsString();
  if (folder.empty()) folder = ZRLSystem::GetEnvironmentVariable(u"HOME");
  return folder;
}

void ZvKvorStoreFolder(TZvParameters* AParams, const TZvParameters* ALoaded, const UnicodeString& AParamName,
                       const UnicodeString& AFileName) {
  // ALoaded may be null; then only this computer's entry is written. Example: with
  // "PC1\InitialDirectory" and "PC2\InitialDirectory" loaded on PC1, the loop carries over PC2's
  // entry and the line after it writes PC1's anew. ParamExist keeps a name already in AParams from
  // being added twice.
  if (ALoaded)
    for (TZvParameter* p : *ALoaded)
      if (p->Name() != AParamName && p->Name().find(u"InitialDirectory") != UnicodeString::npos &&
          !AParams->ParamExist(p->Name()))
        AParams->NewFromDataType(dtString, p->Name())->SetAsString(p->GetAsString());
  AParams->NewFromDataType(dtString, AParamName)->SetAsString(ZALJclUtils::PathExtractFileDirFixed(AFileName));
}

// "/home/a" becomes "/home/a/", while "/home/a/" stays as it is. An empty folder stays empty,
// since a lone "/" would name the root.
UnicodeString ZvKvorFolderWithDelimiter(const UnicodeString& AFolder) {
  if (AFolder.empty() || AFolder.back() == u'/') return AFolder;
  return AFolder + u"/";
}

TZvLabel* ZvKvorWizardLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const UnicodeString& AText,
                            int ATop, int AWidth) {
  auto* l = new TZvLabel(AOwner);
  l->SetName(AName);
  l->SetParent(AParent);
  l->SetCaption(AText);
  l->SetBounds(16, ATop, AWidth, 15);
  return l;
}

// ---------------------------------------------------------------------------
// The save wizard

TZvKVORClipboardSaveDialog::TZvKVORClipboardSaveDialog(TComponent* AOwner) : TZvCustomModalDialog(AOwner) {
  SetName(u"ZvKVORClipboardSaveDialog");
  SetCaption(u"Uložení obsahu KVOR schránky");
  SetBorderStyle(bsDialog);
  SetClientSize(480, 300);
  Frame.Create(this);
  navWizard = Frame.Wizard;
  tsSelect = Frame.AddPage(this, u"tsSelect", SZvKvorSavePage0);
  tsFile = Frame.AddPage(this, u"tsFile", SZvKvorSavePage1);
  rgSelect = new TZvRadioGroup(this);
  rgSelect->SetName(u"rgSelect");
  rgSelect->SetParent(tsSelect);
  rgSelect->SetCaption(u"Výběr:");
  rgSelect->SetBounds(16, 16, 300, 70);
  // The order of the items matters: ZvKVORClipboardSaveWizard reads index 0 as "only the current
  // class".
  rgSelect->Items()->Add(u"Aktuální typ objektu");
  rgSelect->Items()->Add(u"Celý obsah KVOR schránky");
  // This preselection also holds when the page is skipped. With a single class AOnlyCurrent
  // therefore comes back true, and the current row is the only one there is.
  rgSelect->SetItemIndex(0);
  lblDescription = ZvKvorWizardLabel(this, tsFile, u"lblDescription", u"Popisek (textové označení přenášených dat):", 16);
  edDescription = new TZvEdit(this);
  edDescription->SetName(u"edDescription");
  edDescription->SetParent(tsFile);
  edDescription->SetBounds(16, 34, 420, 21);
  lblFileName = ZvKvorWizardLabel(this, tsFile, u"lblFileName", u"Adresář a název souboru pro uložení:", 66);
  edFileName = new TZvFilenameEdit(this);
  edFileName->SetName(u"edFileName");
  edFileName->SetParent(tsFile);
  edFileName->SetBounds(16, 84, 420, 21);
  edFileName->SetDialogKind(TZCLFilenameEdit::dkSave);
  edFileName->SetDialogTitle(u"Ukládání souboru");
  edFileName->SetDefaultExt(u"xml");
  edFileName->SetFilter(SZvKvorFileFilter);
  navWizard->OnVerifyPage = [this](TObject* S, int P, bool& OK) { navWizardVerifyPage(S, P, OK); };
  navWizard->OnUpdateButtons = [this](TObject* S, TZCLWizardState& A) { navWizardUpdateButtons(S, A); };
  navWizard->OnNextPage = [this](TObject* S, int O, int& P) { navWizardNextPage(S, O, P); };
  OnShow = TZvNotifyEvent::Bind<TZvKVORClipboardSaveDialog, &TZvKVORClipboardSaveDialog::FormShow>(this);
}

void TZvKVORClipboardSaveDialog::FormShow(TObject* Sender) {
  // OnShow is bound to this method, so the base form's show handling is called from here.
  TZvCustomModalDialog::FormShow(Sender);
  // The notebook and the title panel are attached before Initialize, whose page index refers to
  // that notebook.
  navWizard->SetNotebook(Frame.Pages);
  navWizard->SetTitlePanel(Frame.Title);
  // One class: nothing to choose, the wizard starts at the file page.
  navWizard->Initialize(fObjCount < 2 ? 1 : 0);
}

// AOK is only ever set to false here, so page 0 passes with the value it came with. The checks
// stop at the first failure and show one message at a time.
void TZvKVORClipboardSaveDialog::navWizardVerifyPage(TObject*, int APageIndex, bool& AOK) {
  if (APageIndex != 1) return;
  if (edDescription->Text().empty()) {
    ShowMessage(u"Neplatný popisek", SZvKvorSaveNoDescription, mdWarning);
    AOK = false;
    return;
  }
  // A folder alone names no file.
  const UnicodeString file = edFileName->FileName();
  // LoadingProperties prefills the edit with the folder and its "/", so an untouched field such as
  // "/home/a/" is refused here.
  if (file.empty() || file.back() == u'/') {
    ShowMessage(SZvKvorInvalidFile, SZvKvorSaveNoFile, mdWarning);
    AOK = false;
    return;
  }
  // Only an existing file raises the question; any answer but Yes keeps the user on the page.
  if (ZRLFile::Exists(file) &&
      MessageBox(u"Upozornění", Format(SZvKvorSaveOverwrite, {file}), mdWarning, mdbYesNo) != mrYes)
    AOK = false;
}

void TZvKVORClipboardSaveDialog::navWizardUpdateButtons(TObject*, TZCLWizardState& AState) {
  // With fewer than two classes the wizard started on this page, so there is nothing to go back
  // to. On page 0 the state passed in is left alone.
  if (Frame.Pages->ActivePageIndex() == 1) AState = fObjCount < 2 ? wsFinishAndBackDisabled : wsFinish;
}

void TZvKVORClipboardSaveDialog::navWizardNextPage(TObject*, int AOldPageIndex, int& APageIndex) {
  if (AOldPageIndex != 1) return;
  // Going forward from the file page means finishing: the index is put back to 1 so that no
  // further page is asked for, and mrOk ends the dialog. A step from page 0 goes on unchanged.
  APageIndex = AOldPageIndex;
  SetModalResult(mrOk);
}

void TZvKVORClipboardSaveDialog::LoadingProperties(TZvParameters* AParams) {
  TZvCustomModalDialog::LoadingProperties(AParams);
  // The computer name is part of the parameter name, for example "PC1\InitialDirectory".
  // SavingProperties must build the same name, or the folder would not be found again.
  fInitialDir = ZvKvorStoredFolder(AParams, ZRLSystem::GetMachineName() + u"\\InitialDirectory");
  edFileName->SetInitialDir(fInitialDir);
  edFileName->SetFileName(ZvKvorFolderWithDelimiter(fInitialDir));
}

void TZvKVORClipboardSaveDialog::SavingProperties(TZvParameters* AParams) {
  TZvCustomModalDialog::SavingProperties(AParams);
  ZvKvorStoreFolder(AParams, fLoadPars.get(), ZRLSystem::GetMachineName() + u"\\InitialDirectory", edFileName->FileName());
}

bool ZvKVORClipboardSaveWizard(TCustomForm* AParentForm, const IRef<IZvContext>& AContext, int AObjCount,
                               bool& AOnlyCurrent, UnicodeString& ADescription, UnicodeString& AFileName) {
  std::unique_ptr<TZvKVORClipboardSaveDialog> dlg(
      TZvCustomModalDialog::Create<TZvKVORClipboardSaveDialog>(Application()));
  dlg->InitContext(AContext);
  dlg->SetParentForm(AParentForm);
  // Has to precede ZvShowModal, as FormShow and the button callback read the count.
  dlg->SetObjCount(AObjCount);
  // On any result but mrOk the three output parameters keep the caller's values.
  if (ZvShowModal(dlg.get(), dynamic_cast<TForm*>(AParentForm)) != mrOk) return false;
  AOnlyCurrent = dlg->rgSelect->ItemIndex() == 0;
  ADescription = dlg->edDescription->Text();
  AFileName = dlg->edFileName->FileName();
  return true;
}
