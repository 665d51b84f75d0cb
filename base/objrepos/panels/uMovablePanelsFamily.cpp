// The memo item, whose label stands above a memo that fills the item, and
// the directory-path item, an edit with a directory dialog.
#include <algorithm>

#include "StdCtrls.h"
#include "uMovablePanels.h"
#include "uZvDirectoryEdit.h"
#include "uZvLabel.h"
#include "uZvMemo.h"

// ---------------------------------------------------------------------------
// Memo

TZvMemoMovablePanel::TZvMemoMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  SetHeight(60);
  fInTextEdit = new TZvMemo(this);
  fInTextEdit->SetMaxLength(8192);
  fInTextEdit->SetLeft(5);
  fInTextEdit->SetTop(fInLabel->Height() + 8);
  fInTextEdit->SetScrollBars(ssVertical);
  fInTextEdit->SetParent(this);
  fInTextEdit->SetWidth(Width() - 4);
  fInTextEdit->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseDown(S, B, Sh, X, Y);
  };
  fInTextEdit->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
  fInTextEdit->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseUp(S, B, Sh, X, Y);
  };
  fInTextEdit->OnChange = [this](TObject* S) { InEditChange(S); };
  fInTextEdit->OnClick = [this](TObject* S) { InEditClick(S); };
  fInTextEdit->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInTextEdit->OnExit = [this](TObject* S) { InEditExit(S); };
  SetAllowHeightChange(true);
}

TZvMemoMovablePanel::~TZvMemoMovablePanel() { fInTextEdit = nullptr; }

TDataSource* TZvMemoMovablePanel::GetInEdit_DataSource() { return fInTextEdit->DataSource(); }
UnicodeString TZvMemoMovablePanel::GetInEdit_DataField() { return fInTextEdit->DataField(); }

void TZvMemoMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInTextEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvMemoMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInTextEdit->SetDataField(AValue);
}

void TZvMemoMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(GetInEdit_DataField());
}

void TZvMemoMovablePanel::SetHideLabel(bool AValue) {
  TZvCustomEditMovablePanel::SetHideLabel(AValue);
  fInTextEdit->SetTop(fHideLabel ? 6 : fInLabel->Height() + 5);
  Resize();
}

void TZvMemoMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInTextEdit) return;
  fInTextEdit->SetWidth(std::max(40, Width() - 10));
  fInTextEdit->SetHeight(std::max(25, Height() - (fHideLabel ? 2 : fInLabel->Height() + 2) - 10));
}

UnicodeString TZvMemoMovablePanel::InTextEdit_Text() { return fInTextEdit->Text(); }
void TZvMemoMovablePanel::SetInTextEdit_Text(const UnicodeString& AValue) {
  if (fInTextEdit->Text() != AValue) fInTextEdit->SetText(AValue);
}
int TZvMemoMovablePanel::InTextEdit_Left() { return fInTextEdit->Left(); }

// ---------------------------------------------------------------------------
// Directory path

TZvDirectoryPathMovablePanel::TZvDirectoryPathMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fInDirEdit = new TZvDirectoryEdit(this);
  fInDirEdit->SetHeight(20);
  fInDirEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  fInDirEdit->SetTop(std::max(0, (Height() - fInDirEdit->Height()) / 2 - 1));
  fInDirEdit->SetWidth(200);
  fInDirEdit->OnAfterDialog = [this](TObject* S, UnicodeString& AName, bool& AAction) {
    if (onInEditAfterDialog) onInEditAfterDialog(S, AName, AAction);
  };
  fInDirEdit->OnExit = [this](TObject* S) { InEditExit(S); };
  fInDirEdit->SetParent(this);
}

TZvDirectoryPathMovablePanel::~TZvDirectoryPathMovablePanel() { fInDirEdit = nullptr; }

TDataSource* TZvDirectoryPathMovablePanel::GetInEdit_DataSource() { return fInDirEdit->DataSource(); }
UnicodeString TZvDirectoryPathMovablePanel::GetInEdit_DataField() { return fInDirEdit->DataField(); }

void TZvDirectoryPathMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
  fInDirEdit->SetDataSource(AValue);
}

void TZvDirectoryPathMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInDirEdit->SetDataField(AValue);
}

void TZvDirectoryPathMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (!fInDirEdit) return;
  fInDirEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  Resize();
}

void TZvDirectoryPathMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

void TZvDirectoryPathMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (fInDirEdit) fInDirEdit->SetWidth(std::max(40, Width() - fInDirEdit->Left() - 4));
}

UnicodeString TZvDirectoryPathMovablePanel::InEdit_Text() { return fInDirEdit->Text(); }
void TZvDirectoryPathMovablePanel::SetInEdit_Text(const UnicodeString& AValue) { fInDirEdit->SetText(AValue); }
int TZvDirectoryPathMovablePanel::InEdit_Left() { return fInDirEdit->Left(); }
