#include "ExtCtrls.h"

#include <algorithm>

#include "Styles.h"

LRESULT TTimer::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(h, GWL_USERDATA));
    if (t && t->fEnabled && t->OnTimer) {
      try {
        t->OnTimer(t);
      } catch (...) {
        ApplicationHandleException(t);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!IsClassRegistered(u"TTimerWindow")) RegisterClassW(u"TTimerWindow", &TTimer::WndProc);
  fWindow = CreateWindowExW(0, u"TTimerWindow", u"", WS_POPUP, 0, 0, 0, 0, 0);
  SetWindowLongPtrW(fWindow, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  Update();
}

TTimer::~TTimer() {
  if (fWindow) {
    KillTimer(fWindow, 1);
    SetWindowLongPtrW(fWindow, GWL_USERDATA, 0);
    DestroyWindow(fWindow);
  }
}

void TTimer::Update() {
  if (!fWindow) return;
  KillTimer(fWindow, 1);
  if (fEnabled && fInterval > 0) SetTimer(fWindow, 1, fInterval);
}

void TTimer::SetEnabled(bool AValue) {
  if (fEnabled == AValue) return;
  fEnabled = AValue;
  Update();
}

void TTimer::SetInterval(UINT AValue) {
  if (fInterval == AValue) return;
  fInterval = AValue;
  Update();
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// ---------------------------------------------------------------------------
// TGroupButton, TCustomRadioGroup

TGroupButton::TGroupButton(TCustomRadioGroup* AGroup) : TRadioButton(nullptr), fGroup(AGroup) {}

void TGroupButton::ButtonClick() {
  if (fGroup->CanModify()) TRadioButton::ButtonClick();
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomControl(AOwner), fItems(std::make_unique<TStringList>()) {
  fWidth = 185;
  fHeight = 105;
  fParentColor = true;
  fItems->OnChange = [this](TObject*) {
    if (fItemIndex >= fItems->Count()) fItemIndex = fItems->Count() - 1;
    UpdateButtons();
  };
}

TCustomRadioGroup::~TCustomRadioGroup() {
  fItems->OnChange = nullptr;
  for (TGroupButton* b : fButtons) delete b;
  fButtons.clear();
}

void TCustomRadioGroup::SetItemIndex(int AValue) {
  AValue = std::clamp(AValue, -1, ButtonCount() - 1);
  if (AValue == fItemIndex) return;
  if (fItemIndex >= 0) fButtons[fItemIndex]->SetChecked(false);
  fItemIndex = AValue;
  // The button's click tells the group (ButtonClicked), which clicks.
  if (fItemIndex >= 0) fButtons[fItemIndex]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int AValue) {
  AValue = std::clamp(AValue, 1, 16);
  if (AValue == fColumns) return;
  fColumns = AValue;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ButtonClicked(TGroupButton* AButton) {
  if (fUpdating) return;
  auto it = std::find(fButtons.begin(), fButtons.end(), AButton);
  if (it == fButtons.end()) return;
  fItemIndex = static_cast<int>(it - fButtons.begin());
  Click();
}

void TCustomRadioGroup::UpdateButtons() {
  fUpdating = true;
  try {
    while (ButtonCount() > fItems->Count()) {
      delete fButtons.back();
      fButtons.pop_back();
    }
    while (ButtonCount() < fItems->Count()) {
      auto* b = new TGroupButton(this);
      b->OnClick = [this, b](TObject*) { ButtonClicked(b); };
      b->SetParent(this);
      fButtons.push_back(b);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
      fButtons[i]->SetCaption(fItems->Get(i));
      fButtons[i]->SetEnabled(fEnabled);
      fButtons[i]->SetChecked(i == fItemIndex);
    }
  } catch (...) {
    fUpdating = false;
    throw;
  }
  fUpdating = false;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (fButtons.empty()) return;
  int count = ButtonCount();
  int perColumn = (count + fColumns - 1) / fColumns;
  int textHeight = ZvFixedTextHeight(fFont);
  int width = (fWidth - 10) / fColumns;
  int space = fHeight - textHeight - 5;
  int height = std::max(space / perColumn, 0);
  int top = textHeight + 1 + (space % perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    int left = (i / perColumn) * width + 8;
    if (UseRightToLeftAlignment()) left = fWidth - left - width;
    fButtons[i]->SetBounds(left, (i % perColumn) * height + top, width, height);
  }
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool resized = AWidth != fWidth || AHeight != fHeight;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
      for (TGroupButton* b : fButtons) b->SetEnabled(fEnabled);
      break;
    case CM_FONTCHANGED:
      TCustomControl::Dispatch(Message);
      ArrangeButtons();
      return;
  }
  TCustomControl::Dispatch(Message);
}

void TCustomRadioGroup::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  int textHeight = ZvFixedTextHeight(fFont);
  TRect frame = Rect(0, textHeight / 2 - 1, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(Rect(0, 0, fWidth, fHeight));
  if (!style->Enabled()) {
    DrawEdge(c, frame, EDGE_ETCHED, BF_RECT);
    c->SetTextColor(ColorToRGB(fEnabled ? fFont.Color : clGrayText));
  } else {
    style->DrawElement(c, style->GetElementDetails(fEnabled ? tbGroupBoxNormal : tbGroupBoxDisabled), frame);
    c->SetTextColor(style->GetStyleFontColor(fEnabled ? sfButtonTextNormal : sfButtonTextDisabled));
  }
  if (fText.empty()) return;
  int textWidth = ZvFixedTextWidth(fFont, fText);
  int left = UseRightToLeftAlignment() ? fWidth - 8 - textWidth : 8;
  TRect caption = Rect(left, 0, left + textWidth, textHeight);
  c->FillRect(caption);
  c->DrawText(fText, caption, DT_SINGLELINE);
}
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
