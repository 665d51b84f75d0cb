// The multi-line grid's delete (one row, or the marked rows as a confirmed
// batch), the copy of rows to the clipboard as tab-separated text, and the
// find dialog.
#include "Clipbrd.h"
#include "Forms.h"
#include "iZRLGuids.h"
#include "fConfirm.h"
#include "iDatasetDataProtection.h"
#include "iGridFindDialog.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uWaitWin.h"
#include "uZCLClipboard.h"
#include "uParams.h"
#include "uZvDBNavigator.h"
#include "uZvMultiGrid.h"
#include "uZvSecurity.h"

namespace {

constexpr const char16_t* kDeleteCaption = u"Mazání";
constexpr const char16_t* kDeleteWaitText = u"Okamžik, prosím";
constexpr const char16_t* kDeleteCurrentQuestion = u"Opravdu chcete vymazat aktuální záznam?";
constexpr const char16_t* kDeleteResultCaption = u"Upozornění";
constexpr const char16_t* kDeleteResultText = u"Počet smazaných záznamů: %0:s";
constexpr const char16_t* kDeleteAnywayQuestion = u"Chcete záznam přesto smazat?";
constexpr const char16_t* kClipboardWaitText = u"Doplňuji data do clipboardu";
constexpr TGUID kCopyListPoint{0xD0305A86, 0x0353, 0x4D63, {0xAD, 0xC5, 0xB7, 0xA6, 0x39, 0x14, 0x2C, 0x04}};
constexpr TGUID kCopyListOperation{0xC514B726, 0xC989, 0x444B, {0x92, 0xBF, 0x7F, 0x56, 0xC2, 0x91, 0xAE, 0x8F}};

// For clean-up steps: an error thrown while tidying up is swallowed, so that it neither replaces
// the exception already under way nor keeps the next clean-up step from running.
template <class F>
void Quietly(F&& AProc) {
  try {
    AProc();
  } catch (const std::exception&) {
  }
}

// Strips tabs at the end only, so empty cells between two values keep their place: a, tab, tab, b,
// tab, tab becomes a, tab, tab, b.
UnicodeString TrimTabs(UnicodeString S) {
  while (!S.empty() && S.back() == u'\t') S.pop_back();
  return S;
}

// Wraps the text in quotation marks and writes each inner one twice: 5" pipe becomes "5"" pipe".
// An empty text gives just the two marks.
UnicodeString Quoted(const UnicodeString& AText) {
  UnicodeString r = u"\"";
  for (char16_t c : AText) {
    r += c;
    if (c == u'"') r += c;
  }
  return r + u"\"";
}

// A data set that offers no protection interface counts as accessible; otherwise its protection
// decides by field name.
bool DateTimeAccessible(TField* AField) {
  auto* protection = SupportsPtr<IZvDatasetDataProtection>(AField->DataSet());
  return !protection || protection->Accessible(AField->FieldName(), u"");
}

}  // namespace

bool TZvMultiGrid::CanModifyRows() {
  TDataSet* ds = FGridLink->DataSet();
  return FGridLink->Active() && !FReadOnly && ds && ds->CanModify() && !IsDesigning();
}

void TZvMultiGrid::DoAfterDelete() {
  if (OnAfterDelete) OnAfterDelete(this);
}

// Works in two ways. With marked rows it confirms once and deletes them as a batch, collecting the
// errors row by row; otherwise it asks about the current record and lets an error pass to the
// caller. DoAfterDelete runs at the end of both ways, but not after a refused question or an
// exception that gets out.
void TZvMultiGrid::DoDelete() {
  if (!FOptions.Contains(goAllowDelete) || !CanModifyRows()) return;
  TDataSet* ds = FGridLink->DataSet();
  TForm* parent = dynamic_cast<TForm*>(GetParentForm(this));
  const TDataSetState state = ds->State();
  const bool editing = state == dsEdit || state == dsInsert || state == dsSetKey;
  if (MultiSelect() && FBookmarks->Count() > 0) {
    // The batch moves from row to row, which would disturb a record still being edited, so it is
    // refused here. EAbort ends the action without an error message.
    if (editing) throw EAbort(u"");
    if (ZvMessageBox(ZvApplicationTitle(), ZvGetDeleteSelectedRecordsText(FBookmarks->Count()), mdWarning, mdbYesNo,
                     2, 0, parent) != mrYes)
      return;
    // The marks are copied first because the loop removes them from FBookmarks as it goes. Walking
    // the list itself by index would skip rows: after the mark at 0 is removed, the next one moves
    // to 0 while the index goes on to 1.
    std::vector<TBytes> doomed;
    for (int i = 0; i < FBookmarks->Count(); ++i) doomed.push_back(FBookmarks->GetItem(i));
    auto* data = dynamic_cast<TZvDataDataSet*>(ds);
    if (!fDeleteAutoConfirmation) fDeleteAutoConfirmation = std::make_unique<TZvAutoConfirmationMaster>();
    TZvAutoConfirmationMaster* master = fDeleteAutoConfirmation.get();
    int deleted = 0;
    ds->DisableControls();
    // Only a TZvDataDataSet has this event; with another data set the batch runs without the extra
    // question. The handler holds this call's parent form, so cleanUp has to detach it before the
    // method is left.
    if (data)
      data->OnValidateDelete = [this, parent](TZvDataDataSet*, const UnicodeString& AMsg, bool& APerform) {
        const int answer = fDeleteAutoConfirmation->ShowDialog(
            parent, ZvApplicationTitle() + u" " + fActualConfirmationObjectName, AMsg + u"\r\n" + kDeleteAnywayQuestion,
            2);
        switch (answer) {
          case mrCancel:
            APerform = false;
            // Refusing the row stops that row alone; this flag is what lets the loop below end the
            // whole batch.
            fCancelDeleteSelected = true;
            break;
          case mrYes: APerform = true; break;
          case mrNo: APerform = false; break;
          default: break;
        }
      };
    // Runs on both the normal and the failing way out. Stopping the confirmation window is wrapped
    // in Quietly, so that an error there does not leave the controls disabled.
    auto cleanUp = [&] {
      Quietly([&] { master->Stop(); });
      if (data) data->OnValidateDelete = nullptr;
      ds->EnableControls();
    };
    try {
      master->Start(kDeleteCaption, kDeleteWaitText);
      fCancelDeleteSelected = false;
      for (const TBytes& b : doomed) {
        master->Update();
        try {
          // A row gone meanwhile counts as deleted: going to it would leave
          // the data set where it was and delete that row instead.
          if (!ds->BookmarkValid(TBookmark(b))) throw EZvDatabaseError(u"", 3401);
          ds->GotoBookmark(TBookmark(b));
          // A memory table still calls a deleted row's bookmark valid.
          if (ds->CompareBookmarks(ds->GetBookmark(), TBookmark(b)) != 0) throw EZvDatabaseError(u"", 3401);
          // Cleared for every row, so that an error on this row is not reported under the name
          // left by an earlier one.
          fActualConfirmationObjectName.clear();
          try {
            ds->Delete();
            // Reached only when Delete did not throw, so a row that could not be deleted stays
            // marked.
            FBookmarks->DeleteItem(b);
            ++deleted;
          } catch (const std::exception& e) {
            // A failed row is noted for the result dialog and the loop goes on with the next one,
            // unless the user chose to cancel.
            master->AddConvertedError(e, fActualConfirmationObjectName);
            if (fCancelDeleteSelected) break;
          }
        } catch (const EZvDatabaseError& e) {
          // Only the code thrown above for a gone row is absorbed here; another database error
          // ends the batch through the outer handler.
          if (e.ErrorCode() != 3401) throw;
          FBookmarks->DeleteItem(b);
          ++deleted;
        }
      }
      master->ShowResultDialog(parent, kDeleteResultCaption, Format(kDeleteResultText, {IntToStr(deleted)}));
    } catch (...) {
      cleanUp();
      throw;
    }
    cleanUp();
    ZvShowDeletedRecordsInfo(deleted, parent);
    DoAfterDelete();
    return;
  }
  // Bof and Eof together mean an empty data set, with nothing to delete. A first record still
  // being inserted is let through by the editing test.
  if ((ds->Bof() && ds->Eof()) && !editing) return;
  if (ZvMessageBox(ZvApplicationTitle(), kDeleteCurrentQuestion, mdWarning, mdbYesNo, 2, 0, parent) != mrYes) return;
  ZvWaitWinStart(kDeleteCaption, kDeleteWaitText, 0);
  try {
    ds->Delete();
  } catch (...) {
    // The wait window is closed before the error travels on, and a failure to close it does not
    // hide that error.
    Quietly([] { ZvWaitWinStop(100); });
    throw;
  }
  ZvWaitWinStop(100);
  DoAfterDelete();
}

// ---------------------------------------------------------------------------
// The clipboard text

UnicodeString TZvMultiGrid::GetTitleForClipboard(IZvColumnList* AColumns) {
  // Besides building the heading line, this fills AColumns with the columns it used.
  // GetRowForClipboard walks the same list, which keeps headings and values in step.
  UnicodeString r;
  std::vector<UnicodeString> keys;
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) {
    if (!c->Visible() || !c->Field() || ZRLString::IsBlank(c->FieldName())) continue;
    const UnicodeString key = c->FieldName();
    bool known = false;
    // The comparison ignores case, so two columns on Name and NAME give one heading, that of the
    // first visible one.
    for (const UnicodeString& k : keys) known = known || AnsiCompareText(k, key) == 0;
    if (known) continue;
    keys.push_back(key);
    AColumns->Add(c);
    r += c->Caption() + u"\t";
  }
  return TrimTabs(r);
}

UnicodeString TZvMultiGrid::GetValueForClipboard(const UnicodeString& AText, TField* AField) {
  // No field is passed for lookup columns; their shown text is quoted like ordinary text.
  if (!AField) return Quoted(AText) + u"\t";
  // An empty or null date becomes an empty cell instead of a quoted text. A date field that is not
  // accessible skips this test and goes out as its display text.
  if (AField->DataType() == ftDateTime && DateTimeAccessible(AField) &&
      (AField->IsNull() || AField->AsDateTime() == CFxDate::NullDate()))
    return u"\t";
  // Numbers stay unquoted, so 12,5 is written as it is displayed, followed by the tab.
  if (dynamic_cast<TNumericField*>(AField)) return AText + u"\t";
  // Every quoted value has its inner quotation marks doubled, so that the
  // text reads back as the value it shows.
  return Quoted(AText) + u"\t";
}

UnicodeString TZvMultiGrid::GetRowForClipboard(IZvColumnList* AColumns, TDataSet* ADataSet) {
  UnicodeString r;
  for (TZvMultiGridCustomColumn* c : AColumns->ToArray()) {
    TField* f = dynamic_cast<TZvMultiGridLookupColumn*>(c) ? nullptr : ADataSet->FindField(c->FieldName());
    r += GetValueForClipboard(c->DisplayText(), f);
  }
  // Empty cells at the end of a row vanish with their tabs, so a row may hold fewer cells than the
  // heading.
  return TrimTabs(r);
}

void TZvMultiGrid::SaveSelectedRowsToClipboard() {
  TDataSet* ds = FGridLink->Active() ? FGridLink->DataSet() : nullptr;
  if (!ds) return;
  const IRef<IZvContext> context = Context();
  // Without a session nobody can be asked for the right: nothing is copied.
  if (!context || !ZvCanPerformOperation(context, kCopyListPoint, kCopyListOperation)) {
    const UnicodeString what =
        context ? ZvGetOperationMessage(context, ZRLGuid::Pack(kCopyListPoint), kCopyListOperation) : u"";
    ZvShowMessage(SZvNoRightCaption, Format(SZvNoRightText, {what}), mdExclamation,
                  dynamic_cast<TForm*>(GetParentForm(this)), false, 0);
    return;
  }
  IRef<IZvColumnList> columns = TZvColumnList::New();
  // Has to come before the rows, since it is what fills the column list.
  const UnicodeString title = GetTitleForClipboard(columns.get());
  UnicodeString rows;
  ZvWaitWinStartProgress(u"", kClipboardWaitText, FBookmarks->Count(), 0);
  const TBookmark keep = ds->Bookmark();
  auto restore = [&] {
    Quietly([&] { ds->GotoBookmark(keep); });
    Quietly([] { ZvWaitWinStop(100); });
  };
  {
    // The block ends before the clipboard is written, so the former row is back and the wait
    // window closed by then, also when reading a row throws.
    TZvScopeExit atEnd([&] { restore(); });
    if (FBookmarks->Count() > 0) {
      for (int i = 0; i < FBookmarks->Count(); ++i) {
        const TBookmark mark(FBookmarks->GetItem(i));
        // A gone row is left out: going to it leaves the data set where it
        // was (a memory table still calls the bookmark valid), and that row
        // would be copied in its place.
        if (ds->BookmarkValid(mark)) {
          ds->GotoBookmark(mark);
          if (ds->CompareBookmarks(ds->Bookmark(), mark) == 0)
            rows += GetRowForClipboard(columns.get(), ds) + u"\r\n";
        }
        // Stepped for skipped rows too, because the progress was started with the number of marks.
        ZvWaitWinStepIt();
      }
    } else {
      // With nothing marked, the current row alone is copied.
      rows = GetRowForClipboard(columns.get(), ds) + u"\r\n";
    }
  }
  const UnicodeString text = title + u"\r\n" + rows;
  ZCLUtils::DoClipboard([&] { Clipboard()->SetAsText(text); });
}

void TZvMultiGrid::FindValueInGrid() {
  if (TDataSet* ds = FGridLink->DataSet()) ZvCheckBrowseMode(ds, GetParentForm(this), false);
  // As the data grid: told, where no find dialog is offered, not silent.
  IRef<IZvGridFindDialog> dialog = CFxGridFindDialog::Service();
  if (!dialog) {
    CFxGridFindDialog::TellUnavailable(dynamic_cast<TForm*>(GetParentForm(this)));
    return;
  }
  dialog->ExecuteMultiGridFindDialog(this);
}

// ---------------------------------------------------------------------------
// The face for the data navigator

namespace {

// Owned by its grid as a component, so it goes with the grid.
class TZvMultiGridNavigatorFace : public TComponent, public virtual IZvNavigatorGrid {
 public:
  explicit TZvMultiGridNavigatorFace(TZvMultiGrid* AGrid) : TComponent(AGrid), fGrid(AGrid) {}
  TComponent* GetNavigatorGridComponent() override { return fGrid; }
  void FindValueInGrid() override { fGrid->FindValueInGrid(); }
  void DoDelete() override { fGrid->DoDelete(); }
  int GetMarkedCount() override { return fGrid->GetMarkedCount(); }
  void FillStringsFromSelectedRows(TStrings* AList) override { fGrid->FillStringsFromSelectedRows(AList); }
  // No identifiers mark nothing (the grid's nil list would mark every row).
  void SelectRows(TZvParameters* AIDs) override {
    if (AIDs && AIDs->Count() > 0) fGrid->SelectRows(AIDs);
  }

 private:
  TZvMultiGrid* fGrid;
};

}  // namespace

// Created on first use and handed out again afterwards. The grid owns it, so callers must not
// delete it or keep it longer than the grid.
IZvNavigatorGrid* TZvMultiGrid::NavigatorFace() {
  if (!fNavigatorFace) fNavigatorFace = new TZvMultiGridNavigatorFace(this);
  return fNavigatorFace;
}

IZvNavigatorGrid* ZvNavigatorGridOf(TZvMultiGrid* AGrid) { return AGrid ? AGrid->NavigatorFace() : nullptr; }
