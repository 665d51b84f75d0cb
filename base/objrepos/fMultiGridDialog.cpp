/*
 * Sets up a modal dialog in which one data source feeds both a multi-line grid and the navigator
 * above it, and keeps the grid's layout string among the dialog's stored settings. The memory
 * variant connects a data set of its own. Its field definitions have to be there before
 * Initialize, which opens the set if it is still closed and builds the columns from them; a
 * descendant supplies lookup values through a virtual call on the way.
 */
#include "fMultiGridDialog.h"

#include "DB.h"
#include "StringList.h"
#include "uParams.h"
#include "uZvDBNavigator.h"
#include "uZvMemoryData.h"
#include "uZvMultiGrid.h"
#include "uZvPanel.h"

TZvCustomMultiGridDialog::TZvCustomMultiGridDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvCustomMultiGridDialog");
  SetClientSize(440, 255);
  dsMain = new TDataSource(this);
  dsMain->SetName(u"dsMain");
  ZvPanel1 = new TZvPanel(this);
  ZvPanel1->SetName(u"ZvPanel1");
  ZvPanel1->SetParent(pnClient);
  ZvPanel1->SetAlign(alTop);
  ZvPanel1->SetHeight(27);
  ZvPanel1->SetCaption(u"");
  ZvPanel1->SetBevelOuter(bvNone);
  mgrList = new TZvMultiGrid(this);
  mgrList->SetName(u"mgrList");
  mgrList->SetParent(pnClient);
  mgrList->SetAlign(alClient);
  mgrList->SetDataSource(dsMain);
  nvgMain = new TZvDBNavigator(this);
  nvgMain->SetName(u"nvgMain");
  nvgMain->SetParent(ZvPanel1);
  nvgMain->SetAlign(alClient);
  nvgMain->SetDataSource(dsMain);
  nvgMain->SetZvMultiGrid(mgrList);
  nvgMain->SetVisibleButtons(TZvButtonSet{zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbInsert, zvnbAppend, zvnbDelete});
  nvgMain->SetShowHint(true);
}

void TZvCustomMultiGridDialog::LoadingProperties(TZvParameters* AParams) {
  TModalDialog::LoadingProperties(AParams);
  // Without a stored value, or without a list at all, the grid keeps the widths it has.
  if (TZvParameter* widths = AParams ? AParams->ParamByName(u"mgrList") : nullptr)
    ZvSetMultiGridProperties(mgrList, widths->GetAsString());
}

void TZvCustomMultiGridDialog::SavingProperties(TZvParameters* AParams) {
  TModalDialog::SavingProperties(AParams);
  if (AParams) AParams->GetOrCreateParam(dtString, u"mgrList")->SetAsString(ZvGetMultiGridProperties(mgrList));
}

TZvMemoryMultiGridDialog::TZvMemoryMultiGridDialog(TComponent* AOwner) : TZvCustomMultiGridDialog(AOwner) {
  SetName(u"ZvMemoryMultiGridDialog");
  dtMain = new TZvMemoryDataset(this);
  dtMain->SetName(u"dtMain");
  dsMain->SetDataSet(dtMain);
  OnCreate = TZvNotifyEvent::Bind<TZvMemoryMultiGridDialog, &TZvMemoryMultiGridDialog::FormCreate>(this);
}

void TZvMemoryMultiGridDialog::FormCreate(TObject*) {
  // Runs from OnCreate and again from Initialize; the test turns the second call into a no-op.
  if (!dtMain->Active()) dtMain->Open();
}

void TZvMemoryMultiGridDialog::Initialize() {
  // Code-built forms have their fields by now; the data set opens once.
  FormCreate(this);
  CreateColumns(nullptr);
}

void TZvMemoryMultiGridDialog::CreateColumns(TStrings* AFieldNames) {
  mgrList->BeginLayout();
  // Ends the layout block on each way out, an exception included, so the grid is not left waiting
  // for EndLayout.
  struct TEnd {
    TZvMultiGrid* G;
    ~TEnd() { G->EndLayout(); }
  } end{mgrList};
  TFieldDefs& defs = dtMain->FieldDefs();
  for (int i = 0; i < defs.Count(); ++i) {
    const UnicodeString name = defs[i]->Name();
    if (AFieldNames && AFieldNames->IndexOf(name) < 0) continue;
    TField* field = dtMain->FindField(name);
    TZvMultiGridCustomColumn* column = nullptr;
    // The data type is tested before the tag, so a yes/no or date field with Tag 1 still gets its
    // own kind of column. A definition without a field gets a plain one.
    if (field && field->DataType() == ftBoolean) {
      column = new TZvMultiGridBooleanColumn(this);
    } else if (field && field->DataType() == ftDateTime) {
      column = new TZvMultiGridDateColumn(this);
    } else if (field && field->Tag() == 1) {
      auto* lookup = new TZvMultiGridLookupColumn(this);
      FillLookupValuesForField(field, lookup);
      column = lookup;
    } else {
      column = new TZvMultiGridColumn(this);
    }
    column->SetFieldName(name);
    // The index is the definition's position, skipped ones counted: with A, B and C defined and B
    // left out, the columns are named A0 and C2.
    column->SetName(name + IntToStr(i));
    column->SetCaption(field ? field->DisplayLabel() : name);
    mgrList->AddColumn(column);
  }
}
