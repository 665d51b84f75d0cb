#include "fFileSelectionDialog.h"

#include <sys/stat.h>

#include <memory>

#include "DB.h"
#include "Forms.h"
#include "Masks.h"
#include "iZRLScope.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uParams.h"
#include "uWaitWin.h"
#include "uZvButton.h"
#include "uZvDBGrid.h"
#include "uZvFileIterator.h"
#include "uZvMemoryData.h"

namespace {

constexpr const char16_t* kSettingsKey = u"FileSelDialogForm";
constexpr const char16_t* kGridColumnsKey = u"GridColumns";
// Names are never cut: a cut name would give a wrong path.
constexpr int kNameSize = 255;
constexpr int kGridEdge = 3;

// The column layout of the dialog's grid for the column reset.
class TGridLayout : public IZvGridColumnsLayout {
 public:
  explicit TGridLayout(TZvDBGrid* AGrid) : fGrid(AGrid) {}
  int ColumnCount() override { return fGrid->Columns()->Count(); }
  int ColumnWidth(int AIndex) override { return fGrid->Columns()->Items(AIndex)->Width(); }
  void SetColumnWidth(int AIndex, int AWidth) override { fGrid->Columns()->Items(AIndex)->SetWidth(AWidth); }
  int ColumnDefaultWidth(int AIndex) override { return fGrid->Columns()->Items(AIndex)->DefaultWidth(); }
  // The reset counts a narrow indicator of its own; the grid's real one
  // (and its line) is taken off the client width instead, and so are the
  // few pixels of the grid's edge, so a fitted last column never brings up
  // the horizontal scroll bar.
  bool ShowsIndicator() override { return false; }
  bool ShowsColLines() override { return fGrid->Options().Contains(dgColLines); }
  int GridClientWidth() override {
    const bool indicator = fGrid->Options().Contains(dgIndicator);
    return fGrid->ClientWidth() - (indicator ? fGrid->IndicatorWidth() + (ShowsColLines() ? 1 : 0) : 0) - kGridEdge;
  }

 private:
  TZvDBGrid* fGrid;
};

TField* NewNameField(TZvFileSelectionDialog* AForm, TDataSet* ADataSet, const char16_t* AName,
                     const char16_t* AFieldName, const char16_t* ALabel) {
  ADataSet->FieldDefs().Add(AFieldName, ftWideString, kNameSize);
  auto* f = new TWideStringField(AForm);
  f->SetName(AName);
  f->SetFieldName(AFieldName);
  f->SetDisplayLabel(ALabel);
  f->SetSize(kNameSize);
  f->SetDataSet(ADataSet);
  return f;
}

bool IsRegularFile(const UnicodeString& AFileName) {
  struct stat st {};
  return ::stat(StringToUTF8(AFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

UnicodeString NamePart(const UnicodeString& APath) {
  const size_t slash = APath.find_last_of(u'/');
  return slash == UnicodeString::npos ? APath : APath.substr(slash + 1);
}

// A whole number written plainly (an optional sign and digits only).
bool ParseWholeNumber(const UnicodeString& AText, int& AValue) {
  const UnicodeString t = Trim(AText);
  if (t.empty() || t.size() > 10) return false;
  size_t i = t[0] == u'-' || t[0] == u'+' ? 1 : 0;
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < u'0' || t[i] > u'9') return false;
    v = v * 10 + (t[i] - u'0');
  }
  if (t[0] == u'-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  AValue = static_cast<int>(v);
  return true;
}

}  // namespace

TZvFileSelectionDialog::TZvFileSelectionDialog(TComponent* AOwner) : TZvMemorySelectionDialog(AOwner) {
  SetName(u"ZvFileSelectionDialog");
  dtMainFileName = NewNameField(this, dtMain, u"dtMainFileName", u"FileName", u"Název souboru");
  dtMainFileName->SetDisplayWidth(30);
  dtMainDescription = NewNameField(this, dtMain, u"dtMainDescription", u"Description", u"Popis");
  // The column keeps the width it had before names were held whole.
  dtMainDescription->SetDisplayWidth(100);
  FileIterator = new TZvFileIterator(this);
  FileIterator->SetName(u"FileIterator");
  FileIterator->SetOptions(TZCLFileIteratorOptions{fiPath, fiDetails});
  // No drive on this platform: ZvGetFileFromDirectory always sets it.
  FileIterator->SetRootFolder(u"");
  FileIterator->SetOnAddFile(
      TZCLAddFileEvent::Bind<TZvFileSelectionDialog, &TZvFileSelectionDialog::FileIteratorAddFile>(this));
  FileIterator->SetOnAddFileQuery(
      TZCLAddFileQueryEvent::Bind<TZvFileSelectionDialog, &TZvFileSelectionDialog::FileIteratorAddFileQuery>(this));
  FileIterator->SetOnActivate(
      TZCLNotifyEvent::Bind<TZvFileSelectionDialog, &TZvFileSelectionDialog::FileIteratorActivate>(this));
  grdList->Columns()->Add()->SetFieldName(u"FileName");
  grdList->Columns()->Add()->SetFieldName(u"Description");
  grdList->SetTitleButtons(true);
  OnShow = TZvNotifyEvent::Bind<TZvFileSelectionDialog, &TZvFileSelectionDialog::FormShow>(this);
  OnDestroy = TZvNotifyEvent::Bind<TZvFileSelectionDialog, &TZvFileSelectionDialog::FormDestroy>(this);
  FormCreate(this);
}

TZvFileSelectionDialog::~TZvFileSelectionDialog() {
  // The settings are stored while the grid and this part still stand.
  if (OnDestroy) {
    OnDestroy(this);
    OnDestroy = nullptr;
  }
}

bool TZvFileSelectionDialog::MatchesFileMask(const UnicodeString& AFileName) const {
  UnicodeString name = UpperCase(NamePart(AFileName));
  if (name.find(u'.') == UnicodeString::npos) name += u".";
  UnicodeString masks = fFileMask;
  while (!ZvIsBlank(masks)) {
    const UnicodeString mask = UpperCase(Trim(ZvToken(masks, u";")));
    if (!mask.empty() && MatchesMask(name, mask)) return true;
  }
  return false;
}

void TZvFileSelectionDialog::FileIteratorActivate(TObject*) { dtMain->EmptyTable(); }

void TZvFileSelectionDialog::FileIteratorAddFileQuery(TObject*, const UnicodeString& FileName, const TZCLFileInfo&,
                                                      bool& CanAdd) {
  // A pipe, device or socket is never offered: reading it would block.
  CanAdd = MatchesFileMask(FileName) && IsRegularFile(FileName);
  // The wait window stays painted through a long listing.
  Application()->ProcessMessages();
}

void TZvFileSelectionDialog::FileIteratorAddFile(TObject*, const UnicodeString& FileName,
                                                 const TZCLFileInfo& FileInfo) {
  dtMain->Append();
  try {
    dtMainFileName->SetAsString(NamePart(FileName));
    if (fGetDescriptionRountine) dtMainDescription->SetAsString(fGetDescriptionRountine(FileName, FileInfo));
    dtMain->Post();
  } catch (...) {
    dtMain->Cancel();
    throw;
  }
}

void TZvFileSelectionDialog::FormCreate(TObject*) {
  fParamsEx = nullptr;
  dtMain->Open();
}

void TZvFileSelectionDialog::FormShow(TObject* Sender) {
  TZvCustomModalDialog::FormShow(Sender);
  if (fParamsEx) {
    RestoreSettings();
  } else {
    TGridLayout layout(grdList);
    ZvResetDBGridColumns(&layout, grdList->Columns()->Count() - 1, 100);
  }
}

void TZvFileSelectionDialog::FormDestroy(TObject* Sender) {
  if (fParamsEx) StoreSettings();
  TZvCustomModalDialog::FormDestroy(Sender);
  dtMain->Close();
}

void TZvFileSelectionDialog::RestoreSettings() {
  SetBorderStyle(bsSizeable);
  auto* form = dynamic_cast<TZvParameters*>(fParamsEx->GetOrCreateParam(dtList, kSettingsKey));
  if (!form) return;
  ZvSetForm(this, form);
  TZvParameter* columns = form->ParamByName(kGridColumnsKey);
  if (!columns) return;
  // Read tolerantly: a damaged value must not block the dialog for good,
  // so an entry that is no whole number, a width of 0 or less and entries
  // beyond the grid's columns are passed over.
  UnicodeString rest = columns->GetAsString();
  const int count = grdList->Columns()->Count();
  for (int i = 0; !rest.empty() && i < count; ++i) {
    const size_t sep = rest.find(u';');
    const UnicodeString entry = rest.substr(0, sep);
    rest = sep == UnicodeString::npos ? UnicodeString() : rest.substr(sep + 1);
    int width = 0;
    if (ParseWholeNumber(entry, width) && width > 0) grdList->Columns()->Items(i)->SetWidth(width);
  }
}

void TZvFileSelectionDialog::StoreSettings() {
  auto* form = dynamic_cast<TZvParameters*>(fParamsEx->GetOrCreateParam(dtList, kSettingsKey));
  if (!form) return;
  ZvGetForm(this, form);
  UnicodeString widths;
  for (int i = 0; i < grdList->Columns()->Count(); ++i) widths += IntToStr(grdList->Columns()->Items(i)->Width()) + u";";
  form->GetOrCreateParam(dtString, kGridColumnsKey)->SetAsString(widths);
}

UnicodeString ZvGetFileFromDirectory(TCustomForm* AParentForm, const UnicodeString& ACaption,
                                     const UnicodeString& AFolder, const UnicodeString& AFileMask,
                                     TZvGetFileDescriptionRoutine ADescriptionRoutine,
                                     const UnicodeString& APreselect, TZvParameters* AParamsEx) {
  UnicodeString result;
  std::unique_ptr<TZvFileSelectionDialog> dialog(TZvCustomModalDialog::Create<TZvFileSelectionDialog>(nullptr));
  dialog->SetCaption(ACaption);
  // Listed and answered alike: the folder without blanks around it.
  dialog->FileIterator->SetRootFolder(Trim(AFolder));
  dialog->SetFileMask(AFileMask);
  dialog->SetGetDescriptionRoutine(ADescriptionRoutine);
  if (!ADescriptionRoutine) dialog->grdList->Columns()->Items(1)->SetVisible(false);
  dialog->SetParamsEx(AParamsEx);
  ZvWaitWinStart(u"Načítání dat", u"Probíhá načítání dat.", 0);
  {
    TZvScopeExit atEnd([&] { ZvWaitWinStop(100); });
    dialog->FileIterator->Iterate();
  }
  TZvMemoryDataset* data = dialog->dtMain;
  data->SortOnFields(u"FileName", true, false);
  if (APreselect.empty() || !data->Locate(u"FileName", Variant(APreselect), TLocateOptions{})) data->First();
  data->Resync(TResyncMode{});
  if (ZvShowModal(dialog.get(), dynamic_cast<TForm*>(AParentForm)) != mrOk) return result;
  if (!(data->Bof() && data->Eof())) result = ZvCorrectPath(AFolder) + data->FieldByName(u"FileName")->AsString();
  return result;
}

void fFileSelectionDialogInitialization() { uZvFileIteratorInitialization(); }
void fFileSelectionDialogFinalization() {}
