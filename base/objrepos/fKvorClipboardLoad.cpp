/*
 * Runs a two-page wizard that picks a clipboard file, checks it and then loads it. Leaving the
 * first page verifies the path; entering the second parses the file in ReadFileInfo, which
 * compares the company, checks the classes and fills the grid. A file that passes is kept parsed
 * in fChecked, and ZvKVORClipboardLoadWizard feeds that document to the clipboards after mrOk. A
 * refusal sets mrCancel, so the wizard ends before a clipboard is touched.
 */
#include "fKvorClipboardLoad.h"

#include <cerrno>

#include "ComCtrls.h"
#include "SysUtils.h"
#include "uFunc.h"
#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "uCtlFunc.h"
#include "uParams.h"
#include "uXML.h"
#include "uZRLXml.h"
#include "uZvFilenameEdit.h"
#include "uZvGroupBox.h"
#include "uZvLabel.h"
#include "uZvMemoryData.h"
#include "uZvRadioButton.h"

namespace {

// Both the check and the load pick elements by this name; they must agree, or records would be
// loaded that the page never showed.
constexpr const char16_t* kKvorClipboardsElement = u"KVORClipboards";

// Counts the non-empty lines. In "a\r\nb" the stretch between the two separators is empty and is
// skipped, so the result is 2; an empty text gives 0.
int KvorLineCount(const UnicodeString& AText) {
  int count = 0;
  size_t start = 0;
  while (start < AText.size()) {
    size_t end = AText.find_first_of(u"\r\n", start);
    if (end == UnicodeString::npos) end = AText.size();
    if (end > start) ++count;
    start = end + 1;
  }
  return count;
}

TZvRadioButton* KvorLoadRadio(TComponent* AOwner, TWinControl* AParent, const char16_t* AName,
                              const char16_t* ACaption, int ATop) {
  auto* r = new TZvRadioButton(AOwner);
  r->SetName(AName);
  r->SetParent(AParent);
  r->SetCaption(ACaption);
  r->SetBounds(12, ATop, 300, 17);
  return r;
}

// A file from outside, as the document reads it; the information page
// refuses one that does not parse before anything is shown.
IRef<IZvXMLDOMDocument> KvorLoadDocument(const UnicodeString& AFileName) {
  IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
  doc->LoadFromFile(AFileName, true);
  doc->OpenRoot();
  return doc;
}

// Whether the object space makes objects of the packed class: one it does
// not know fails its own check, which is no message for the user.
bool KvorClassKnown(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AClsid) {
  // A missing object space or a null class identifier is answered at once, without asking for an
  // object.
  if (!AOS || ZRLGuid::IsNull(ZRLGuid::Unpack(AClsid))) return false;
  try {
    return AOS->GetDummyObject(AClsid) != nullptr;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

// The frame has to exist before pages are added to it. The handlers know the pages by index, 0 for
// the file and 1 for the information, so the order of the AddPage calls matters.
TZvKVORClipboardLoadDialog::TZvKVORClipboardLoadDialog(TComponent* AOwner) : TZvCustomModalDialog(AOwner) {
  SetName(u"ZvKVORClipboardLoadDialog");
  SetCaption(u"Načtení obsahu KVOR schránky");
  SetBorderStyle(bsDialog);
  SetClientSize(480, 330);
  Frame.Create(this);
  navWizard = Frame.Wizard;
  tsFile = Frame.AddPage(this, u"tsFile", SZvKvorLoadPage0);
  tsInfo = Frame.AddPage(this, u"tsInfo", SZvKvorLoadPage1);
  lblFileName = ZvKvorWizardLabel(this, tsFile, u"lblFileName", u"Soubor pro načtení:", 16, 420);
  edFileName = new TZvFilenameEdit(this);
  edFileName->SetName(u"edFileName");
  edFileName->SetParent(tsFile);
  edFileName->SetBounds(16, 34, 420, 21);
  edFileName->SetDialogKind(TZCLFilenameEdit::dkOpen);
  edFileName->SetDialogTitle(u"Výběr souboru");
  edFileName->SetDefaultExt(u"xml");
  edFileName->SetFilter(SZvKvorFileFilter);
  lblDescription = ZvKvorWizardLabel(this, tsInfo, u"lblDescription", u"", 8, 420);
  lblCompany = ZvKvorWizardLabel(this, tsInfo, u"lblCompany", u"", 26, 420);
  Grid.Create(this, tsInfo, 16, 46, 420, 90);
  gbMethod = new TZvGroupBox(this);
  gbMethod->SetName(u"gbMethod");
  gbMethod->SetParent(tsInfo);
  gbMethod->SetCaption(u"Způsob přidání dat do schránky");
  gbMethod->SetBounds(16, 142, 420, 60);
  rbReplace = KvorLoadRadio(this, gbMethod, u"rbReplace", u"Přepsání stávajícího obsahu", 18);
  // Replacing is preselected, and UpdateMethod returns it unless rbAdd is checked or the method is
  // fixed.
  rbReplace->SetChecked(true);
  rbAdd = KvorLoadRadio(this, gbMethod, u"rbAdd", u"Přidání ke stávajícímu obsahu", 37);
  navWizard->OnVerifyPage = [this](TObject* S, int P, bool& OK) { navWizardVerifyPage(S, P, OK); };
  navWizard->OnUpdateButtons = [this](TObject* S, TZCLWizardState& A) { navWizardUpdateButtons(S, A); };
  navWizard->OnNextPage = [this](TObject* S, int O, int& P) { navWizardNextPage(S, O, P); };
  navWizard->OnPageProcess = [this](TObject* S, int P) { navWizardPageProcess(S, P); };
  OnShow = TZvNotifyEvent::Bind<TZvKVORClipboardLoadDialog, &TZvKVORClipboardLoadDialog::FormShow>(this);
}

TZvKVORClipboardWrapper* TZvKVORClipboardLoadDialog::Wrapper() { return ZvKvorClipboardWrapperOf(fContext, fClipboardWrapper); }

TZvKvorClipboardUpdateMethod TZvKVORClipboardLoadDialog::UpdateMethod() const {
  // With no class of the file in the clipboards, replacing is adding.
  if (fMethodFixed || rbAdd->Checked()) return acuAppend;
  return acuReplace;
}

// The wizard gets its notebook and title panel before Initialize(0), which needs them to start on
// the first page.
void TZvKVORClipboardLoadDialog::FormShow(TObject* Sender) {
  TZvCustomModalDialog::FormShow(Sender);
  navWizard->SetNotebook(Frame.Pages);
  navWizard->SetTitlePanel(Frame.Title);
  navWizard->Initialize(0);
}

void TZvKVORClipboardLoadDialog::navWizardVerifyPage(TObject*, int APageIndex, bool& AOK) {
  if (APageIndex != 0) return;
  const UnicodeString file = edFileName->FileName();
  // The empty test must stand first, since back() needs at least one character. A trailing slash
  // means that only a folder is given, which is what LoadingProperties puts into the edit at the
  // start.
  if (file.empty() || file.back() == u'/' || !ZRLFile::Exists(file)) {
    ShowMessage(SZvKvorInvalidFile, SZvKvorLoadNoFile, mdWarning);
    AOK = false;
  } else if (ZRLFile::IsSpecialFile(file)) {
    // A pipe would hold the wizard on its read for ever.
    ShowMessage(SZvKvorInvalidFile, Format(SZRLFileNotRegular, {file}), mdWarning);
    AOK = false;
  }
}

void TZvKVORClipboardLoadDialog::navWizardUpdateButtons(TObject*, TZCLWizardState& AState) {
  if (Frame.Pages->ActivePageIndex() == 1) AState = wsFinish;
}

// Going on from the information page is the finish: the page index is put back to 1, so the wizard
// stays there, and mrOk ends the modal run. Leaving page 0 goes on as usual.
void TZvKVORClipboardLoadDialog::navWizardNextPage(TObject*, int AOldPageIndex, int& APageIndex) {
  if (AOldPageIndex != 1) return;
  APageIndex = AOldPageIndex;
  SetModalResult(mrOk);
}

// On finishing, navWizardNextPage has already set mrOk; this result tells finishing from entering
// the page.
void TZvKVORClipboardLoadDialog::navWizardPageProcess(TObject*, int APageIndex) {
  // Finishing stays on the page: what it shows is what is loaded, so the
  // file is not read again then.
  if (APageIndex == 1 && ModalResult() == mrNone) ReadFileInfo();
}

// Clears fChecked first and sets it again only at the end, so each early return leaves it nil.
// Going back and choosing another file runs all of this again and cannot keep the previous
// document.
void TZvKVORClipboardLoadDialog::ReadFileInfo() {
  fChecked = nullptr;
  Grid.Clear();
  lblDescription->SetCaption(u"");
  lblCompany->SetCaption(u"");
  const UnicodeString file = edFileName->FileName();
  // The size is tested before parsing, so that an oversized file is never read into a document.
  // The limit is 33554432 bytes, and a file of exactly that size still passes.
  if (ZRLFile::FileSize(file) > ZvKvorClipboardFileLimit) {
    ShowMessage(SZvKvorLoadErrorCaption, SZvKvorLoadTooLarge, mdError);
    SetModalResult(mrCancel);
    return;
  }
  IRef<IZvXMLDOMDocument> doc;
  try {
    doc = KvorLoadDocument(file);
  } catch (const EDOMParseError& e) {
    ShowMessage(SZvKvorLoadErrorCaption, ZvXMLParseFailureText(e), mdError);
    SetModalResult(mrCancel);
    return;
  } catch (const EFOpenError&) {
    // A file the user may not read: the stream's words are English, the
    // reason is the one the failed open left.
    const int reason = errno;
    // The error number was copied before these calls because any of them may change errno.
    ShowMessage(SZvKvorLoadErrorCaption, Format(SZvKvorLoadOpenFailed, {file, ZRLFile::SystemErrorText(reason)}),
                mdError);
    SetModalResult(mrCancel);
    return;
  }
  const UnicodeString description = doc->ReadAsString(u"Description", u"");
  const UnicodeString company = doc->ReadAsString(u"CompanyName", u"");
  const UnicodeString number = doc->ReadAsString(u"OrgIdentNumber", u"");
  lblDescription->SetCaption(Format(SZvKvorLoadDescription, {description}));
  lblCompany->SetCaption(Format(SZvKvorLoadCompany, {company, number}));
  IRef<IZvCompanyCache> cache = fContext ? fContext->GetCompanyCache() : nullptr;
  // Name and number must both match exactly, and without a company cache the file is refused too.
  // Values absent from the file read as empty, so a foreign XML file normally fails here. The
  // captions are already set, so the page can show whom the file is meant for.
  if (!cache || company != cache->GetCompanyName() || number != cache->GetOrgIdentNumber()) {
    ShowMessage(SZvKvorLoadErrorCaption, SZvKvorLoadOtherCompany, mdError);
    SetModalResult(mrCancel);
    return;
  }
  TZvKVORClipboardWrapper* w = Wrapper();
  // This may be nil; KvorClassKnown then answers false, and a class passes only if the wrapper
  // finds a clipboard for it.
  IRef<IZvObjectSpace> os = Supports<IZvObjectSpace>(GetObjectSpace());
  bool anyReady = false;
  for (int i = 0, n = doc->GetElementCount(); i < n; ++i) {
    // Each turn starts from the root again, because OpenElement(i) moves into a child and the
    // index counts the root's children.
    doc->OpenRoot();
    if (!doc->OpenElement(i) || doc->GetElementName() != kKvorClipboardsElement) continue;
    const UnicodeString clsid = doc->ReadAsString(u"CLSID", u"");
    // A file of another installation (or no clipboard file) may name a class
    // this one has not, or no class at all: the whole file is refused here,
    // before any clipboard has taken a part of it.
    const bool packed = CFxKvorClipboard::IsPackedClsid(clsid);
    // A class passes if its identifier is packed and either a clipboard for it is found or the
    // object space knows it. The object space is asked last, only for classes without a clipboard.
    if (w && (!packed || (!w->FindClipboard(clsid) && !KvorClassKnown(os, clsid)))) {
      const UnicodeString name = doc->ReadAsString(u"ClassTypeName", u"");
      ShowMessage(SZvKvorLoadErrorCaption, Format(SZvKvorLoadUnknownClass, {ZRLString::IsBlank(name) ? clsid : name}),
                  mdError);
      // Rows of earlier elements may already be in the grid; they go too, since the file is
      // refused as a whole.
      Grid.Clear();
      SetModalResult(mrCancel);
      return;
    }
    Grid.Append(doc->ReadAsString(u"ClassTypeName", u""), KvorLineCount(doc->ReadAsString(u"Items", u"")), clsid);
    // One ready clipboard is enough to leave the choice open. If a file has two classes and
    // neither is ready, fMethodFixed becomes true, both radio buttons are locked and UpdateMethod
    // answers acuAppend; with one ready, the user's choice applies to both classes.
    if (w && w->IsClipboardReady(clsid)) anyReady = true;
  }
  Grid.mdtInfo->First();
  fChecked = doc;
  fMethodFixed = !anyReady;
  ZvSetReadOnly({rbReplace, rbAdd}, fMethodFixed);
}

void TZvKVORClipboardLoadDialog::LoadingProperties(TZvParameters* AParams) {
  TZvCustomModalDialog::LoadingProperties(AParams);
  // The machine name is part of the key, so each machine has its own remembered folder.
  fInitialDir = ZvKvorStoredFolder(AParams, u"InitialDirectory\\" + ZRLSystem::GetMachineName());
  edFileName->SetInitialDir(fInitialDir);
  edFileName->SetFileName(ZvKvorFolderWithDelimiter(fInitialDir));
}

void TZvKVORClipboardLoadDialog::SavingProperties(TZvParameters* AParams) {
  TZvCustomModalDialog::SavingProperties(AParams);
  ZvKvorStoreFolder(AParams, fLoadPars.get(), u"InitialDirectory\\" + ZRLSystem::GetMachineName(), edFileName->FileName());
}

bool ZvKVORClipboardLoadWizard(TCustomForm* AParentForm, const IRef<IZvContext>& AContext) {
  std::unique_ptr<TZvKVORClipboardLoadDialog> dlg(
      TZvCustomModalDialog::Create<TZvKVORClipboardLoadDialog>(Application()));
  // The context must be set before the dialog is shown: ReadFileInfo takes the company cache from
  // it and would refuse a file without it.
  dlg->InitContext(AContext);
  dlg->SetParentForm(AParentForm);
  if (ZvShowModal(dlg.get(), dynamic_cast<TForm*>(AParentForm)) != mrOk) return false;
  // A confirmed file without clipboard elements has nothing to load and still counts as success.
  if (dlg->Grid.RowCount() == 0) return true;
  IRef<IZvKVORClipboardWrapper> wrapper;
  TZvKVORClipboardWrapper* w = ZvKvorClipboardWrapperOf(AContext, wrapper);
  IRef<IZvObjectSpace> os = Supports<IZvObjectSpace>(dlg->GetObjectSpace());
  if (!w || !os) return false;
  // The method is read once from the dialog's radio buttons and used for every clipboard in the
  // file.
  const TZvKvorClipboardUpdateMethod method = dlg->UpdateMethod();
  // The document the page checked, not the file read again: one changed or
  // gone since would bring what nobody checked, or fail after some
  // clipboards took their part.
  IRef<IZvXMLDOMDocument> doc = dlg->CheckedDocument();
  if (!doc) return false;
  doc->OpenRoot();
  for (int i = 0, n = doc->GetElementCount(); i < n; ++i) {
    // LoadClipboardFromXML gets the document standing on the opened element, so the position is
    // reset to the root before the next index is used.
    doc->OpenRoot();
    if (!doc->OpenElement(i) || doc->GetElementName() != kKvorClipboardsElement) continue;
    w->LoadClipboardFromXML(os, doc, method);
  }
  return true;
}
