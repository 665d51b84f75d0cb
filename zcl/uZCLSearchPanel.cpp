/*
 * Collects search text from the edit or from ProcessKey and calls SearchBuffer once the text has
 * rested for SearchDelay. Both routes meet in SetActualBuffer, which stores the text, mirrors it
 * into the edit and restarts the timer. ShowInEdit raises fDoNotChange so that the panel's own
 * writes to the edit are not taken for typing. SearchBuffer and CompareBufferWithItem only throw
 * here, so a descendant has to override them; the protected getters fetch the owner's list for it
 * through events.
 */
#include "uZCLSearchPanel.h"

#include "iZRLScope.h"
#include "iZRLSystem.h"

TZCLCustSearchPanel::TZCLCustSearchPanel(TComponent* AOwner) : TZCLPanel(AOwner) {
  SetCaption(u"");
  SetBounds(Left(), Top(), 200, 30);
  FLabelPanel = new TZCLPanel(this);
  FLabelPanel->SetParent(this);
  FLabelPanel->SetBounds(9, 8, fTextLabelPanelWidth, 13);
  FLabelPanel->SetCaption(u"");
  FLabelPanel->SetBevelOuter(bvNone);
  FLabelLabel = new TZCLLabel(this);
  FLabelLabel->SetParent(FLabelPanel);
  FLabelLabel->SetBounds(0, 0, FLabelLabel->Width(), FLabelLabel->Height());
  FLabelLabel->SetWordWrap(false);
  fAdditionalInfo = new TZCLLabel(this);
  fAdditionalInfo->SetParent(this);
  fAdditionalInfo->SetBounds(9, 8, 0, fAdditionalInfo->Height());
  fAdditionalInfo->SetCaption(u"");
  fAdditionalInfo->SetWordWrap(false);
  fAdditionalInfo->SetAutoSize(true);
  FLabelText = new TZCLEdit(this);
  FLabelText->SetParent(this);
  FLabelText->OnChange = TZvNotifyEvent::Bind<TZCLCustSearchPanel, &TZCLCustSearchPanel::EditChange>(this);
  FLabelText->OnKeyDown = TKeyEvent::Bind<TZCLCustSearchPanel, &TZCLCustSearchPanel::EditKeyDown>(this);
  Resize();
  // Both calls write to the edit through ShowInEdit, so EditChange does not reach SetActualBuffer
  // while FTimer is still null.
  SetTextLabel(u"");
  ShowInEdit(u"");
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(SearchDelay);
  FTimer->OnTimer = TZvNotifyEvent::Bind<TZCLCustSearchPanel, &TZCLCustSearchPanel::TimerStep>(this);
}

TZCLCustSearchPanel::~TZCLCustSearchPanel() {
  // The timer and the edit are owned by this panel and outlive this body, so neither may call back
  // into it from here on.
  if (FTimer) FTimer->SetEnabled(false);
  if (FLabelText) {
    FLabelText->OnChange = nullptr;
    FLabelText->OnKeyDown = nullptr;
  }
}

void TZCLCustSearchPanel::AlignControls(TControl* AControl, TRect& ARect) {
  TZCLPanel::AlignControls(AControl, ARect);
  // fAligning stops the moves made below from starting another pass; the null checks cover calls
  // during construction.
  if (fAligning || !FLabelText || !FLabelPanel || !fAdditionalInfo) return;
  fAligning = true;
  int top = Height() / 2 - FLabelPanel->Height() / 2 - 1;
  FLabelPanel->SetTop(top);
  // The 18 is the gap of 10 before the info text plus 8 at the right edge. At width 200 with no
  // label and no info the edit gets 200 - 9 - 0 - 18 = 173, and the info starts at 192.
  int editWidth = Width() - FLabelText->Left() - fAdditionalInfo->Width() - 18;
  FLabelText->SetBounds(FLabelText->Left(), 2, editWidth, Height() - 4);
  fAdditionalInfo->SetLeft(FLabelText->Left() + FLabelText->Width() + 10);
  fAdditionalInfo->SetTop(top);
  fAligning = false;
}

void TZCLCustSearchPanel::PlaceEdit() {
  // Without a label the edit takes the label panel's place at 9; with one it starts at 9 + 44 + 10
  // = 63 for the default width.
  int left = FActualLabel.empty() ? FLabelPanel->Left() : FLabelPanel->Left() + FLabelPanel->Width() + 10;
  FLabelText->SetLeft(left);
  Realign();
}

void TZCLCustSearchPanel::SetTextLabel(const UnicodeString& AValue) {
  FActualLabel = AValue;
  FLabelLabel->SetCaption(AValue);
  PlaceEdit();
  ShowInEdit(FActualBuffer);
}

void TZCLCustSearchPanel::SetTextLabelPanelWidth(int AValue) {
  fTextLabelPanelWidth = AValue;
  FLabelPanel->SetWidth(AValue);
  PlaceEdit();
}

void TZCLCustSearchPanel::ShowInEdit(const UnicodeString& AText) {
  // The earlier value is put back, even after an exception, so a nested call does not lift the
  // suppression too soon.
  bool was = fDoNotChange;
  fDoNotChange = true;
  TZvScopeExit atEnd([&] { fDoNotChange = was; });
  FLabelText->SetText(AText);
}

void TZCLCustSearchPanel::ClearAdditionalInfo() {
  fFoundByAlternativeMethod = false;
  fAdditionalInfo->SetCaption(u"");
}

void TZCLCustSearchPanel::SetActualBuffer(const UnicodeString& AValue) {
  if (AValue == FActualBuffer) return;
  FActualBuffer = AValue;
  if (FLabelText->Text() != AValue) ShowInEdit(AValue);
  // Off and on again restarts the full delay: changes at 0 and 200 ms give one search, at 533 ms.
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
}

void TZCLCustSearchPanel::ProcessKey(Char& Key) {
  ClearAdditionalInfo();
  if (Key == u'\b') {
    if (!FActualBuffer.empty()) SetActualBuffer(FActualBuffer.substr(0, FActualBuffer.size() - 1));
    Key = 0;
  } else if (Key >= u' ') {
    SetActualBuffer(FActualBuffer + Key);
    Key = 0;
  }
}

void TZCLCustSearchPanel::ClearBuffer() {
  // Cleared directly, because SetActualBuffer would start the search delay.
  FActualBuffer.clear();
  ClearAdditionalInfo();
  ShowInEdit(u"");
  int last = 0;
  // OnSearch is tested first because GetItemsCount calls NotImplemented when it is set. In
  // descending order 5 items give index 4; an empty list gives 0.
  if (!OnSearch && GetDescendingOrder()) {
    int count = GetItemsCount();
    if (count > 0) last = count - 1;
  }
  FActiveItem = last;
}

int TZCLCustSearchPanel::GetItemsCount() const {
  if (OnSearch) ZRLSystem::NotImplemented();
  if (!OnGetItemsCount) const_cast<TZCLCustSearchPanel*>(this)->RaiseError(SZCLSearchPanelNoItemsCount);
  int result = 0;
  OnGetItemsCount(const_cast<TZCLCustSearchPanel*>(this), result);
  return result;
}

UnicodeString TZCLCustSearchPanel::GetItemData(int AIndex) const {
  if (OnSearch) ZRLSystem::NotImplemented();
  if (!OnGetItemData) const_cast<TZCLCustSearchPanel*>(this)->RaiseError(SZCLSearchPanelNoItemData);
  UnicodeString result;
  OnGetItemData(const_cast<TZCLCustSearchPanel*>(this), AIndex, result);
  return result;
}

bool TZCLCustSearchPanel::GetDescendingOrder() const {
  bool result = false;
  if (OnGetDescendingOrder) OnGetDescendingOrder(const_cast<TZCLCustSearchPanel*>(this), result);
  return result;
}

void TZCLCustSearchPanel::SetFocus() { FLabelText->SetFocus(); }

int TZCLCustSearchPanel::CompareBufferWithItem(int, bool) {
  throw Exception(u"CompareBufferWithItem is in TZCLCustSearchPanel not supported.");
}

void TZCLCustSearchPanel::SearchBuffer() { throw Exception(u"SearchBuffer is in TZCLCustSearchPanel not supported."); }

void TZCLCustSearchPanel::RaiseError(const UnicodeString& AMessage) { throw Exception(AMessage); }

void TZCLCustSearchPanel::EditChange(TObject* Sender) {
  if (Sender == FLabelText && !fDoNotChange) SetActualBuffer(FLabelText->Text());
}

void TZCLCustSearchPanel::EditKeyDown(TObject*, uint16_t&, TShiftState) { ClearAdditionalInfo(); }

void TZCLCustSearchPanel::TimerStep(TObject*) {
  // Stopped before the search, so one change gives one search even when SearchBuffer throws.
  FTimer->SetEnabled(false);
  SearchBuffer();
}
