#include "SynCompletionProposal.h"

#include "Forms.h"
#include "VclGraphics.h"

TSynBaseCompletionProposalForm::TSynBaseCompletionProposalForm(TComponent* AOwner) : THintWindow(AOwner) {
  fFont.SetName(u"Courier New");
  fFont.SetHeight(-11);
  fParentFont = false;
}

void TSynBaseCompletionProposalForm::SetCurrentIndex(int AValue) {
  if (fCurrentIndex == AValue) return;
  fCurrentIndex = AValue;
  Invalidate();
}

void TSynBaseCompletionProposalForm::SetItemText(const UnicodeString& AValue) {
  fItem = AValue;
  Invalidate();
}

std::vector<UnicodeString> TSynBaseCompletionProposalForm::Parameters() const {
  std::vector<UnicodeString> parts(1);
  int depth = 0;
  for (char16_t c : fItem) {
    if (c == u'(' || c == u'[') ++depth;
    if (c == u')' || c == u']') --depth;
    if (c == u',' && depth <= 0) {
      parts.back() += c;
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

TRect TSynBaseCompletionProposalForm::CalcHintRect(int AMaxWidth, const UnicodeString& AHint) {
  TFont bold = fFont;
  bold.SetStyle(TFontStyles{fsBold});
  const int w = ZvTextMetrics().TextWidth(bold, AHint) + 8;
  return Rect(0, 0, std::min(w, AMaxWidth > 0 ? AMaxWidth : w), ZvTextMetrics().TextHeight(fFont) + 6);
}

void TSynBaseCompletionProposalForm::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  const TRect r = ClientRect();
  c.Brush.SetColor(ColorToRGB(clInfoBk));
  c.Pen.SetColor(ColorToRGB(clBlack));
  c.Rectangle(r);
  c.Brush.SetStyle(bsClear);
  int x = 4;
  const std::vector<UnicodeString> parts = Parameters();
  for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
    c.Font.Assign(&fFont);
    c.Font.SetColor(ColorToRGB(clInfoText));
    if (i == fCurrentIndex) c.Font.SetStyle(TFontStyles{fsBold});
    c.TextOut(x, 3, parts[i]);
    x += c.TextWidth(parts[i]);
  }
  c.Brush.SetStyle(bsSolid);
}

TSynCompletionProposal::TSynCompletionProposal(TComponent* AOwner)
    : TComponent(AOwner), fItemList(std::make_unique<TStringList>()),
      fForm(std::make_unique<TSynBaseCompletionProposalForm>(nullptr)) {}

TSynCompletionProposal::~TSynCompletionProposal() {
  SetEditor(nullptr);
  fTimer.reset();
}

void TSynCompletionProposal::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fEditor) {
    fEditor = nullptr;
    CancelCompletion();
  }
}

void TSynCompletionProposal::SetEditor(TCustomSynEdit* AValue) {
  if (fEditor == AValue) return;
  if (fEditor) {
    fEditor->RemoveKeyHandlers(this);
    fEditor->RemoveFreeNotification(this);
  }
  fEditor = AValue;
  if (!fEditor) return;
  fEditor->FreeNotification(this);
  fEditor->AddKeyDownHandler(this, [this](uint16_t& k, TShiftState s) { EditorKeyDown(k, s); });
  fEditor->AddKeyPressHandler(this, [this](char16_t& k) { EditorKeyPress(k); });
}

void TSynCompletionProposal::SetTimerInterval(int AValue) {
  fTimerInterval = AValue;
  if (fTimer) fTimer->SetInterval(static_cast<UINT>(AValue));
}

void TSynCompletionProposal::EditorKeyDown(uint16_t& Key, TShiftState Shift) {
  if (fTimer) fTimer->SetEnabled(false);
  if (Key == fShortCutKey && (Shift & 7) == fShortCutShift) {
    Key = 0;
    ActivateCompletion();
    return;
  }
  if (Active() && Key == VK_ESCAPE) {
    CancelCompletion();
    Key = 0;
  }
}

void TSynCompletionProposal::EditorKeyPress(char16_t& Key) {
  if (Active() && fEndOfTokenChr.find(Key) != UnicodeString::npos && fTriggerChars.find(Key) == UnicodeString::npos)
    CancelCompletion();
  if (Key == 0 || fTriggerChars.find(Key) == UnicodeString::npos) return;
  if (fOptions.Contains(scoUseBuiltInTimer)) {
    if (!fTimer) {
      fTimer = std::make_unique<TTimer>(nullptr);
      fTimer->SetEnabled(false);
      fTimer->OnTimer = [this](TObject* s) { TimerFired(s); };
    }
    fTimer->SetInterval(static_cast<UINT>(fTimerInterval));
    fTimer->SetEnabled(true);
  }
}

void TSynCompletionProposal::TimerFired(TObject*) {
  fTimer->SetEnabled(false);
  ActivateCompletion();
}

void TSynCompletionProposal::ActivateCompletion() {
  if (!fEditor) return;
  const TPoint caret = fEditor->RowColumnToPixels(fEditor->DisplayXY());
  const TPoint screen = fEditor->ClientToScreen(TPoint{caret.X, caret.Y + fEditor->LineHeight() + 2});
  ExecuteEx(fEditor->WordAtCursor(), screen.X, screen.Y, fDefaultType);
}

void TSynCompletionProposal::ExecuteEx(const UnicodeString& AString, int x, int y, SynCompletionType AKind) {
  UnicodeString input = AString;
  bool can = true;
  if (OnExecute) OnExecute(AKind, this, input, x, y, can);
  if (!can || fItemList->Count() == 0) {
    CancelCompletion();
    return;
  }
  fForm->SetItemText(fItemList->Get(0));
  TRect r = fForm->CalcHintRect(Screen() ? Screen()->Width() : 1000, fForm->ItemText());
  r = Rect(x, y, x + r.Width(), y + r.Height());
  fForm->ActivateHint(r, fForm->ItemText());
}

void TSynCompletionProposal::CancelCompletion() {
  if (fTimer) fTimer->SetEnabled(false);
  if (fForm->Showing()) fForm->ReleaseHandle();
}
