/*
 * Shows the clipboard's classes in a grid over a memory dataset and carries out commands on the
 * grid's current row. The rows are a snapshot that FillClipboardList takes from the store, so it
 * runs again after a clear or a load. Commands find their class through the hidden identifier
 * field of the current record. Showing a class goes from that identifier to a registered site,
 * through the accounting split and the fixed table, to the owner's event. The store is reached
 * through the context and may be absent, so its users test for null.
 */
#include "fKvorClipboardShow.h"

#include "DB.h"
#include "Messages.h"
#include "SysUtils.h"
#include "iZRLScope.h"
#include "uFunc.h"
#include "aClasses.h"
#include "fKvorClipboardLoad.h"
#include "fKvorClipboardSave.h"
#include "fListBoxDialog.h"
#include "iSites.h"
#include "iZALJclUtils.h"
#include "iZRLGuids.h"
#include "uCtlFunc.h"
#include "uKVORClipboard.h"
#include "uMixFunc.h"
#include "uXML.h"
#include "uZvButton.h"
#include "uZvDBGrid.h"
#include "uZvListBox.h"
#include "uZvMemoryData.h"
#include "uZvPanel.h"

namespace {

constexpr uint16_t kKeyF8 = 0x77;
// The Windows code page number of UTF-8.
constexpr int kXMLUtf8 = 65001;

// The buttons share one column and size; only the top differs. The tops form pairs: 30 apart
// within a pair (8 and 38, 76 and 106, 144 and 174) and 38 from one pair to the next.
TZvButton* KvorShowButton(TZvKvorClipboardShowDialog* AForm, TWinControl* AParent, const char16_t* AName,
                          const char16_t* ACaption, int ATop) {
  auto* b = new TZvButton(AForm);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetBounds(8, ATop, 90, 25);
  return b;
}

// The two classes whose records have an agenda of their own, whatever the
// registry says.
struct TKvorFixedSite {
  TGUID BusinessClass, Site;
};
// BusinessClass is compared with the class of the selected row; on a match btnShowClick puts Site
// in place of the site found before.
constexpr TKvorFixedSite kKvorFixedSites[] = {
    {{0x275BF640, 0x297F, 0x11D3, {0x90, 0x52, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}},
     {0x7B0EC3E0, 0x2A28, 0x11D3, {0x90, 0x52, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}}},
    {{0x663A5C6E, 0x9D2C, 0x41EB, {0x89, 0x4A, 0x76, 0x15, 0x54, 0x03, 0xBF, 0x04}},
     {0x51EC14B1, 0x4CC9, 0x4825, {0xAC, 0x22, 0x72, 0x07, 0xC5, 0xE0, 0x0C, 0x4E}}},
};

}  // namespace

// ---------------------------------------------------------------------------
// The class grid

void TZvKvorClassGrid::Create(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, int AWidth,
                              int AHeight) {
  // The fields are created and attached before Open at the end, so the dataset opens with exactly
  // these three. Fields, dataset, source and grid are owned by AOwner; the struct only keeps
  // pointers to them.
  mdtInfo = new TZvMemoryDataset(AOwner);
  mdtInfo->SetName(u"mdtInfo");
  auto* name = new TWideStringField(AOwner);
  name->SetName(u"mdtInfomdtClassName");
  name->SetFieldName(u"mdtClassName");
  name->SetSize(50);
  name->SetDisplayLabel(u"Název");
  name->SetDataSet(mdtInfo);
  mdtClassName = name;
  auto* count = new TIntegerField(AOwner);
  count->SetName(u"mdtInfomdtItemsCount");
  count->SetFieldName(u"mdtItemsCount");
  count->SetDisplayLabel(u"Počet záznamů");
  count->SetDataSet(mdtInfo);
  mdtItemsCount = count;
  auto* clsid = new TWideStringField(AOwner);
  clsid->SetName(u"mdtInfomdtCLSID");
  clsid->SetFieldName(u"mdtCLSID");
  clsid->SetSize(50);
  // The identifier gets no grid column either, but the dialog's commands read it from the current
  // record.
  clsid->SetVisible(false);
  clsid->SetDataSet(mdtInfo);
  mdtCLSID = clsid;
  dsInfo = new TDataSource(AOwner);
  dsInfo->SetName(u"dsInfo");
  dsInfo->SetDataSet(mdtInfo);
  grdList = new TZvDBGrid(AOwner);
  grdList->SetName(u"grdList");
  grdList->SetParent(AParent);
  grdList->SetBounds(ALeft, ATop, AWidth, AHeight);
  grdList->SetReadOnly(true);
  // The grid is read-only and dgRowSelect makes a row the unit of selection, which fits commands
  // that work on a whole class.
  grdList->SetOptions(TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                     dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit});
  grdList->SetDataSource(dsInfo);
  TColumn* c = grdList->Columns()->Add();
  c->SetFieldName(u"mdtClassName");
  c->Title()->SetCaption(u"Název");
  c->SetWidth(150);
  c = grdList->Columns()->Add();
  c->SetFieldName(u"mdtItemsCount");
  c->Title()->SetCaption(u"Počet záznamů");
  c->SetWidth(90);
  mdtInfo->Open();
}

void TZvKvorClassGrid::Clear() {
  // Opening first lets Clear work after a Close as well.
  if (!mdtInfo->Active()) mdtInfo->Open();
  mdtInfo->EmptyTable();
}

void TZvKvorClassGrid::Append(const UnicodeString& AClassName, int ACount, const UnicodeString& AClsid) {
  if (!mdtInfo->Active()) mdtInfo->Open();
  // Field values can be set only between Append and Post. The new record becomes the current one,
  // which is why FillClipboardList goes back to the first row when it is done.
  mdtInfo->Append();
  mdtClassName->SetAsString(AClassName);
  mdtItemsCount->SetAsInteger(ACount);
  mdtCLSID->SetAsString(AClsid);
  mdtInfo->Post();
}

// A closed dataset counts as empty, so callers need no check of their own.
int TZvKvorClassGrid::RowCount() const { return mdtInfo->Active() ? mdtInfo->RecordCount() : 0; }

// ---------------------------------------------------------------------------
// The dialog

TZvKvorClipboardShowDialog::TZvKvorClipboardShowDialog(TComponent* AOwner)
    : TZvCustomModalDialog(AOwner), fIDList(std::make_unique<TStringList>()) {
  SetName(u"ZvKvorClipboardShowDialog");
  SetCaption(SZvKvorShowCaption);
  SetBorderStyle(bsSizeable);
  // The form sees keys before the focused control does, so Escape and F1 reach its handlers while
  // the grid has the focus.
  SetKeyPreview(true);
  SetClientSize(420, 260);
  Constraints().MinWidth = 390;
  Constraints().MinHeight = 250;
  pnButtons = new TZvPanel(this);
  pnButtons->SetName(u"pnButtons");
  pnButtons->SetParent(this);
  pnButtons->SetCaption(u" ");
  pnButtons->SetWidth(106);
  pnButtons->SetAlign(alRight);
  pnAll = new TZvPanel(this);
  pnAll->SetName(u"pnAll");
  pnAll->SetParent(this);
  pnAll->SetCaption(u" ");
  pnAll->SetAlign(alClient);
  Grid.Create(this, pnAll, 8, 8, pnAll->ClientWidth() - 8, pnAll->ClientHeight() - 16);
  grdList = Grid.grdList;
  grdList->OnDblClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::grdListDblClick>(this);
  grdList->OnKeyDown = TKeyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::grdListKeyDown>(this);
  btnShow = KvorShowButton(this, pnButtons, u"btnShow", u"&Zobrazit", 8);
  btnShow->SetDefault(true);
  btnShow->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnShowClick>(this);
  btnClear = KvorShowButton(this, pnButtons, u"btnClear", u"&Vymazat", 38);
  btnClear->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnClearClick>(this);
  btnSave = KvorShowButton(this, pnButtons, u"btnSave", u"&Uložit", 76);
  btnSave->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnSaveClick>(this);
  btnLoad = KvorShowButton(this, pnButtons, u"btnLoad", u"&Načíst", 106);
  btnLoad->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnLoadClick>(this);
  btnClose = KvorShowButton(this, pnButtons, u"btnClose", u"Zavří&t", 144);
  btnClose->SetCancel(true);
  btnClose->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnCloseClick>(this);
  btnHelp = KvorShowButton(this, pnButtons, u"btnHelp", u"Nápověda", 174);
  btnHelp->OnClick = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::btnHelpClick>(this);
  pnAll->OnResize = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::pnAllResize>(this);
  OnKeyDown = TKeyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::FormKeyDown>(this);
  OnKeyUp = TKeyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::FormKeyUp>(this);
  OnActivate = TZvNotifyEvent::Bind<TZvKvorClipboardShowDialog, &TZvKvorClipboardShowDialog::FormActivate>(this);
  // Fits the grid once by hand, without waiting for the first resize event.
  pnAllResize(pnAll);
}

// Defined here because the header only forward-declares TStringList, and the unique_ptr needs the
// complete type to delete it.
TZvKvorClipboardShowDialog::~TZvKvorClipboardShowDialog() = default;

TZvKVORClipboardWrapper* ZvKvorClipboardWrapperOf(const IRef<IZvContext>& AContext,
                                                  IRef<IZvKVORClipboardWrapper>& AHolder) {
  // Only a store that was found is remembered: while AHolder is empty each call tries again, and
  // once it is filled AContext is no longer looked at.
  if (!AHolder && AContext)
    if (IRef<IZvCompanyCache> cache = AContext->GetCompanyCache()) AHolder = cache->GetKVORClipboardWraper();
  // A wrapper object of another type also gives null.
  return AHolder ? dynamic_cast<TZvKVORClipboardWrapper*>(AHolder->GetWrapperObject()) : nullptr;
}

TZvKVORClipboardWrapper* TZvKvorClipboardShowDialog::Wrapper() { return ZvKvorClipboardWrapperOf(fContext, fClipboardWrapper); }

void TZvKvorClipboardShowDialog::FillClipboardList() {
  Grid.Clear();
  if (TZvKVORClipboardWrapper* w = Wrapper())
    for (int i = 0; i < w->GetCount(); ++i) {
      TZvKVORClipboard* c = w->GetClipboard(i);
      // Classes without identifiers get no row: counts of 5, 0 and 2 give two rows. RowCount is
      // thus the number of classes that hold something.
      if (c->GetOIDCount() > 0) Grid.Append(c->BusinessClassName(), c->GetOIDCount(), c->BusinessObjectClsid());
    }
  Grid.mdtInfo->First();
  const bool empty = Grid.RowCount() == 0;
  // Show, clear and save need a current row; load, close and help stay usable on an empty
  // clipboard.
  ZvSetReadOnly({btnShow, btnClear, btnSave}, empty);
}

void TZvKvorClipboardShowDialog::btnClearClick(TObject*) {
  // Needed although the button is read-only on an empty list, because F8 in the grid calls this
  // method directly.
  if (Grid.RowCount() == 0) return;
  if (MessageBox(u"Otázka", SZvKvorClearQuestion, mdConfirm, mdbYesNo, 2) != mrYes) return;
  // Removes only the class of the current row, so the identifier must be read before the dataset
  // is closed below.
  if (TZvKVORClipboardWrapper* w = Wrapper()) w->ClearClipboard(Grid.mdtCLSID->AsString());
  Grid.mdtInfo->Close();
  Grid.mdtInfo->Open();
  FillClipboardList();
}

void TZvKvorClipboardShowDialog::btnSaveClick(TObject*) {
  TZvKVORClipboardWrapper* w = Wrapper();
  if (!w || Grid.RowCount() == 0) return;
  bool onlyCurrent = false;
  UnicodeString description, fileName;
  // The row count decides whether the wizard asks for the scope: with one row it starts at the
  // file page.
  if (!ZvKVORClipboardSaveWizard(this, fContext, Grid.RowCount(), onlyCurrent, description, fileName)) return;
  IRef<IZvCompanyCache> cache = fContext ? fContext->GetCompanyCache() : nullptr;
  IRef<IZvXMLDOMDocument> doc = ZvCreateXMLDOMDocument();
  doc->CreateEmpty(u"KVORClipboard", u"");
  doc->OpenRoot();
  doc->AddChildElementWithText(u"Description", description);
  // Without a company cache both company elements are still written, with empty text.
  doc->AddChildElementWithText(u"CompanyName", cache ? cache->GetCompanyName() : UnicodeString());
  doc->AddChildElementWithText(u"OrgIdentNumber", cache ? cache->GetOrgIdentNumber() : UnicodeString());
  if (onlyCurrent) {
    w->SaveClipboardToXML(doc, Grid.mdtCLSID->AsString());
  } else {
    TZvMemoryDataset* data = Grid.mdtInfo;
    // The loop moves the record the grid stands on, so the position is remembered and the controls
    // are cut off meanwhile. The scope exit restores both even when saving a class throws.
    const TBookmark current = data->GetBookmark();
    data->DisableControls();
    TZvScopeExit atEnd([&] {
      data->GotoBookmark(current);
      data->EnableControls();
    });
    // All classes go into the same document, one call for each row of the snapshot.
    for (data->First(); !data->Eof(); data->Next()) w->SaveClipboardToXML(doc, Grid.mdtCLSID->AsString());
  }
  // Up to here the document exists only in memory; when the folder cannot be made, the method ends
  // before SaveToFile.
  if (!CFxFiles::CheckOrMakeDirectory(ZALJclUtils::PathExtractFileDirFixed(fileName))) {
    ShowMessage(SZvKvorSaveCaption, Format(SZvKvorSaveNoFolder, {fileName}), mdError);
    return;
  }
  // The document goes to a side file renamed over the target only once it
  // is whole: a failed save leaves no half file and keeps the old one.
  try {
    doc->SaveToFile(fileName, kXMLUtf8);
  } catch (const EXMLDocError& e) {
    // A text the file cannot carry: said with the file's failure.
    ShowMessage(SZvKvorSaveCaption, Format(SZvKvorSaveFailed, {fileName}) + u"\r\n" + e.Message(), mdError);
  } catch (const Exception&) {
    // Other failures are reported without their own text. No modal result is set, so the dialog
    // stays open for another attempt.
    ShowMessage(SZvKvorSaveCaption, Format(SZvKvorSaveFailed, {fileName}), mdError);
  }
}

void TZvKvorClipboardShowDialog::btnLoadClick(TObject*) {
  // When the wizard returns false the list is left as it is.
  if (!ZvKVORClipboardLoadWizard(this, fContext)) return;
  Grid.mdtInfo->Close();
  Grid.mdtInfo->Open();
  FillClipboardList();
}

// Any other class, an empty list or a missing filter returns true with list and site unchanged.
// Otherwise AList is narrowed to one kind and ASiteClsid set to match. Example: of 7 identifiers,
// 4 belong to the journal and 3 to requests; the user is asked, and choosing the journal leaves
// the 4 in AList. If neither kind matches, AList ends up empty, the result is still true, and
// btnShowClick reports that there are no records.
bool TZvKvorClipboardShowDialog::ResolveAccountingSite(const TGUID& ABusinessClass, TStrings* AList,
                                                       TGUID& ASiteClsid) {
  if (ABusinessClass != ZvAccountingBusinessClass || AList->Count() == 0) return true;
  IRef<IZvObjectSpace> os = Supports<IZvObjectSpace>(GetObjectSpace());
  IRef<IZvBusinessClass> cls = os ? os->GetBusinessClass(ZvAccountingFilterClass) : nullptr;
  IRef<IZvAccountingOIDFilter> filter = Supports<IZvAccountingOIDFilter>(cls);
  // Without the host's filter the identifiers cannot be told apart: the
  // registered agenda shows them all.
  if (!filter) return true;
  // FilterOIDs narrows the list it is given, so the journal part needs a copy taken before AList
  // itself is filtered.
  TStringList journal;
  journal.Assign(*AList);
  filter->FilterOIDs(&journal, true);
  filter->FilterOIDs(AList, false);
  const bool hasJournal = journal.Count() > 0, hasRequests = AList->Count() > 0;
  if (hasJournal && hasRequests) {
    std::unique_ptr<TZvListBoxDialog> dlg(TZvCustomModalDialog::Create<TZvListBoxDialog>(this));
    dlg->SetCaption(SZvKvorAgendaChoice);
    dlg->SetHeight(150);
    // The object slot carries a plain number, 0 for the journal and 1 for requests, not a pointer.
    // The list box sorts its entries, so their position would not tell which one was chosen.
    dlg->lbSetup->Items()->AddObject(Format(SZvKvorJournalItem, {IntToStr(journal.Count())}),
                                     reinterpret_cast<TObject*>(intptr_t{0}));
    dlg->lbSetup->Items()->AddObject(Format(SZvKvorRequestsItem, {IntToStr(AList->Count())}),
                                     reinterpret_cast<TObject*>(intptr_t{1}));
    // AList is already narrowed when the user cancels; btnShowClick refills it at its next run.
    if (ShowModalDialog(dlg.get()) != mrOk) return false;
    if (dlg->SelectedObject() == 1) {
      ASiteClsid = ZvAccountingRequestsSite;
    } else {
      // AList holds the requests at this point, so the journal's copy has to replace them.
      ASiteClsid = ZvAccountingJournalSite;
      AList->Assign(journal);
    }
  } else if (hasRequests) {
    ASiteClsid = ZvAccountingRequestsSite;
  } else if (hasJournal) {
    ASiteClsid = ZvAccountingJournalSite;
    AList->Assign(journal);
  }
  return true;
}

void TZvKvorClipboardShowDialog::btnShowClick(TObject*) {
  if (Grid.RowCount() == 0) return;
  TZvKVORClipboardWrapper* w = Wrapper();
  const UnicodeString packed = Grid.mdtCLSID->AsString();
  // The identifiers are copied into the dialog's own list, so the accounting filter cuts down this
  // copy and not the clipboard.
  fIDList->Clear();
  if (TZvKVORClipboard* c = w ? w->FindClipboard(packed) : nullptr)
    for (int i = 0; i < c->GetOIDCount(); ++i) fIDList->Add(c->GetOID(i));
  // Both forms are needed: the packed text for the clipboard and site lookups, the TGUID for the
  // comparisons.
  const TGUID boClsid = ZRLGuid::Unpack(packed);
  TGUID site = CFxSite::GetSiteClsid(GetAppContext(), packed);
  // False means the user cancelled the agenda choice, so no message follows.
  if (!ZRLGuid::IsNull(site) && !ResolveAccountingSite(boClsid, fIDList.get(), site)) return;
  // Tested after the accounting step, because the filter may have emptied a list that had entries.
  if (fIDList->Count() == 0) {
    ShowMessage(u"Upozornění", SZvKvorNoRecords, mdWarning);
    return;
  }
  if (ZRLGuid::IsNull(site) || TZvKVORClipboardWrapper::IsBannedToShow(boClsid)) {
    ShowMessage(u"Upozornění", SZvKvorCannotShow, mdWarning);
    return;
  }
  // Comes after the checks above, so it replaces a site that has already passed them.
  for (const TKvorFixedSite& fixed : kKvorFixedSites)
    if (boClsid == fixed.BusinessClass) site = fixed.Site;
  // Without a handler nothing is opened and the dialog stays on screen.
  if (!fOnShowSite) return;
  // The handler runs while the dialog still exists. The list belongs to the dialog and dies with
  // it, so a handler that needs the identifiers later must copy them.
  fOnShowSite(this, fContext, site, fIDList.get(), SZvKvorShowSelectionComment);
  btnCloseClick(btnClose);
}

// Plain closing gives mrOk too, so a true result of ZvKvorClipboardShowDialog does not mean that
// an agenda was opened.
void TZvKvorClipboardShowDialog::btnCloseClick(TObject*) { SetModalResult(mrOk); }

void TZvKvorClipboardShowDialog::btnHelpClick(TObject*) {
  Application()->HelpCommand(HELP_CONTEXT, ZvKvorShowHelpContext);
}

void TZvKvorClipboardShowDialog::grdListDblClick(TObject*) { btnShowClick(btnShow); }

void TZvKvorClipboardShowDialog::grdListKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  // With a modifier key held, neither Enter nor F8 is taken over.
  if (Shift != 0) return;
  if (Key == VK_RETURN) {
    // Key is set to zero to mark the stroke as used, so that it has no second effect after the
    // command.
    Key = 0;
    btnShowClick(btnShow);
  } else if (Key == kKeyF8) {
    Key = 0;
    btnClearClick(btnClear);
  }
}

void TZvKvorClipboardShowDialog::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Unlike btnCloseClick, this way out does not set mrOk itself.
  if (Key == VK_ESCAPE) {
    Key = 0;
    Close();
  }
}

void TZvKvorClipboardShowDialog::FormKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Key == VK_F1 && Shift == 0) {
    Key = 0;
    btnHelpClick(btnHelp);
  }
}

void TZvKvorClipboardShowDialog::FormActivate(TObject*) {
  // Puts the focus on the grid so that Enter and F8 work at once; CanFocus guards against focusing
  // a control that cannot take it yet.
  if (grdList->CanFocus()) grdList->SetFocus();
}

void TZvKvorClipboardShowDialog::pnAllResize(TObject*) {
  // The grid reaches the panel's right edge and leaves 8 below. Placed at (8, 8) in a client area
  // of 314 by 260, it becomes 306 by 244.
  grdList->SetWidth(pnAll->ClientWidth() - grdList->Left());
  grdList->SetHeight(pnAll->ClientHeight() - grdList->Top() - 8);
}

bool ZvKvorClipboardShowDialog(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                               TZvKVORClipboardShowSiteEvent AOnShowSite) {
  std::unique_ptr<TZvKvorClipboardShowDialog> dlg(
      TZvCustomModalDialog::Create<TZvKvorClipboardShowDialog>(Application()));
  // The context must be set before FillClipboardList, which finds the store through it; without
  // one the list would be empty.
  dlg->InitContext(AContext);
  dlg->SetParentForm(AParentForm);
  dlg->SetOnShowSite(std::move(AOnShowSite));
  dlg->FillClipboardList();
  return ZvShowModal(dlg.get(), dynamic_cast<TForm*>(AParentForm)) == mrOk;
}
