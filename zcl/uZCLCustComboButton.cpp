/*
 * Gives a push button a drop-down part at its right edge and paints both parts. The string list is
 * the source of the menu: a change to it rebuilds the popup's items, and each leaf keeps the index
 * of its string in Tag, which a choice hands on to OnClick. The mouse handlers record the part
 * under the pointer, and Click and the painting read that record, so it is updated before the
 * inherited mouse handling runs. A linked multi-action supplies items, delimiter and handlers
 * through ActionChange.
 */
#include "uZCLCustComboButton.h"

#include "Forms.h"
#include "Menus.h"
#include "Themes.h"
#include "WinApi.h"
#include "iZRLStrings.h"
#include "uHelperTControl.h"

namespace {

// A downward triangle 7 pixels wide and 4 rows high about (CX, CY).
void CbDrawArrow(TZvCanvas* C, int CX, int CY, TColor AColor) {
  C->SetPenColor(AColor);
  // CY is the tip, not the middle: n = 3 draws the 7 pixel row at CY - 3 and n = 0 a single pixel
  // at CY. The end point of a line is not painted, hence the + 1.
  for (int n = 3; n >= 0; --n) C->Polyline({{CX - n, CY - n}, {CX + n + 1, CY - n}});
}

}  // namespace

TZCLCustComboButton::TZCLCustComboButton(TComponent* AOwner)
    : TZCLCustButton(AOwner), fPopup(new TZCLPopupMenu(this)), fItems(std::make_unique<TStringList>()) {
  fControlStyle.Include(csOpaque);
  fControlStyle.Include(csReplicatable);
  SetTabStop(true);
  fItems->OnChange = [this](TObject*) { RebuildMenu(); };
}

TZCLCustComboButton::~TZCLCustComboButton() {
  // The handler captures this and works on fPopup, so it is detached before the list goes. The
  // popup itself is left to its owner, this button.
  fItems->OnChange = nullptr;
  fItems.reset();
}

// ForcedMenu also gives an empty or one-item list a drop-down part, keeps DropDown from marking a
// default item, and makes DrawItem put the arrow on the main face without a button of its own.
void TZCLCustComboButton::SetForcedMenu(bool AValue) {
  if (fForcedMenu == AValue) return;
  fForcedMenu = AValue;
  Invalidate();
}

void TZCLCustComboButton::SetSubItemsDelimiter(const UnicodeString& AValue) {
  if (fSubItemsDelimiter == AValue) return;
  fSubItemsDelimiter = AValue;
  RebuildMenu();
}

void TZCLCustComboButton::SetPopupWidth(int AValue) {
  fPopupWidth = AValue;
  Invalidate();
}

int TZCLCustComboButton::GetCaptionRight() {
  return TZCLCustButton::GetCaptionRight() - (HasPopupPart() ? fPopupWidth : 0);
}

int TZCLCustComboButton::GetOptimalWidth() {
  return TZCLCustButton::GetOptimalWidth() + (HasPopupPart() ? fPopupWidth : 0);
}

uint32_t TZCLCustComboButton::ButtonStyleBits() const { return BS_OWNERDRAW; }

// With the delimiter / the strings A/B, A/C and D give a sub-menu A with the leaves B (Tag 0) and
// C (Tag 1), then the leaf D (Tag 2). Without a delimiter each string is one leaf of the root,
// unsplit.
void TZCLCustComboButton::RebuildMenu() {
  TMenuItem* root = fPopup->Items();
  root->Clear();
  for (int i = 0; i < fItems->Count(); ++i) {
    UnicodeString rest = fItems->Get(i), caption = rest;
    TMenuItem* parent = root;
    if (!fSubItemsDelimiter.empty()) {
      // Every token but the last names a sub-menu, made once.
      caption = ZRLToken::GetToken(rest, fSubItemsDelimiter);
      // GetToken cuts its token off rest, so an empty rest means that caption now holds the leaf's
      // own text.
      while (!rest.empty()) {
        TMenuItem* sub = nullptr;
        for (int k = 0; k < parent->Count(); ++k)
          if (parent->Items(k)->Caption() == caption) sub = parent->Items(k);
        if (!sub) {
          sub = new TMenuItem(fPopup);
          sub->SetCaption(caption);
          parent->Add(sub);
        }
        parent = sub;
        caption = ZRLToken::GetToken(rest, fSubItemsDelimiter);
      }
    }
    auto* item = new TMenuItem(fPopup);
    item->SetCaption(caption);
    // The index into fItems, not the place in the sub-menu. It has to be set before
    // ApplyExtendedShortCut, which picks the shortcut by it.
    item->SetTag(i);
    ApplyExtendedShortCut(item);
    item->OnClick = [this, item](TObject*) { ItemClick(item, static_cast<int>(item->Tag())); };
    parent->Add(item);
  }
}

void TZCLCustComboButton::ApplyExtendedShortCut(TMenuItem* AItem) {
  ZRL_ASSERT(AItem);
  auto* multi = dynamic_cast<TZCLCustMultiAction*>(Action());
  if (!multi) return;
  const int tag = static_cast<int>(AItem->Tag());
  TZCLShortCutList* keys = multi->ExtendedShortCuts();
  if (tag < keys->Count() && !keys->Get(tag).empty()) AItem->SetShortCut(keys->ShortCuts(tag));
}

// While fOnClickFromAction is false an assigned OnClick is called directly. A handler copied from
// the action gives way to executing the action link, and is called here only when designing or
// without a link.
void TZCLCustComboButton::ItemClick(TObject* Sender, int Index) {
  if (OnClick && !fOnClickFromAction) {
    OnClick(this, Index);
  } else if (!ComponentState().Contains(csDesigning) && ActionLink()) {
    ActionLink()->Execute(this);
  } else if (OnClick) {
    OnClick(this, Index);
  }
}

void TZCLCustComboButton::Click() {
  // The part under the mouse counts only while the mouse is over the button:
  // Space or Enter pressed after the mouse went away from the drop-down part
  // dropped the menu instead of running the first variant.
  if ((fPopupOnly || (fMouseInControl && fMouseButtonPart == mbpPopup)) && HasPopupPart()) {
    DropDown();
    return;
  }
  if (OnClick) OnClick(this, 0);
}

void TZCLCustComboButton::DropDown() {
  if (auto* action = dynamic_cast<TZCLAction*>(Action())) {
    action->Update();
    if (!action->Enabled()) return;
  }
  if (!Enabled()) return;
  TMenuItem* root = fPopup->Items();
  if (!fForcedMenu && root->Count() > 0) root->Items(0)->SetDefault(true);
  // Runs before the DoNotPopupMenu test, so a handler can still fill the menu or set that flag to
  // keep it closed.
  if (OnPopup) OnPopup(this);
  if (fDoNotPopupMenu) return;
  const TPoint at = ClientToScreen(TPoint{0, Height()});
  fPopup->Popup(at.X, at.Y);
}

void TZCLCustComboButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_DOWN && Shift == 2) {
    DropDown();
    return;
  }
  TZCLCustButton::KeyDown(Key, Shift);
}

void TZCLCustComboButton::UpdatePart(int X) {
  // With Width 100 and PopupWidth 20 the drop-down part starts at X = 80, and 79 is still the main
  // part.
  const TMouseButtonPart part = X >= Width() - fPopupWidth && HasPopupPart() ? mbpPopup : mbpMain;
  if (part == fMouseButtonPart) return;
  fMouseButtonPart = part;
  Invalidate();
}

void TZCLCustComboButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  fMouseInControl = true;
  UpdatePart(X);
  TZCLCustButton::MouseDown(Button, Shift, X, Y);
}

void TZCLCustComboButton::MouseMove(TShiftState Shift, int X, int Y) {
  UpdatePart(X);
  TZCLCustButton::MouseMove(Shift, X, Y);
}

// With CheckDefaults only values still at their default are taken over: an empty caption or one
// equal to Name, an empty hint, and Enabled or Visible while true. Without it these are all
// overwritten.
void TZCLCustComboButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
  if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
  if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
  if (!CheckDefaults || Visible()) SetVisible(action->Visible());
  auto* multi = dynamic_cast<TZCLCustMultiAction*>(action);
  if (!multi) return;
  // This change already rebuilds the menu, with the old delimiter; the next call rebuilds it once
  // more if the delimiter differs.
  fItems->Assign(*multi->Items());
  SetSubItemsDelimiter(multi->SubItemsDelimiter());
  if (!CheckDefaults || !OnClick) {
    OnClick = multi->OnExecuteItem;
    fOnClickFromAction = true;
  }
  OnPopup = multi->OnPopup;
  SetHint(multi->ControlHint());
}

void TZCLCustComboButton::DrawItem(TZvCanvas* C, bool ASelected, bool AFocused) {
  TCustomStyleServices* style = StyleServices();
  const TRect client = Rect(0, 0, Width(), Height());
  const bool enabled = Enabled(), focused = fIsFocused || AFocused, part = HasPopupPart();
  // The first match wins: disabled hides pressed, pressed hides hot, and focus shows only when
  // none of them applies.
  auto state = [&](bool ASelectedHere, bool AHotHere) {
    return !enabled          ? tbPushButtonDisabled
           : ASelectedHere   ? tbPushButtonPressed
           : AHotHere        ? tbPushButtonHot
           : focused         ? tbPushButtonDefaulted
                             : tbPushButtonNormal;
  };
  const TThemedElementDetails main = style->GetElementDetails(
      state(ASelected && fMouseButtonPart == mbpMain, fMouseInControl && fMouseButtonPart == mbpMain));
  // Covers the whole client, so it must come before the drop-down part, which is painted over it.
  style->DrawElement(C, main, client);
  TRect content = client;
  style->GetElementContentRect(C, main, client, content);
  TRect caption = content, focus = content;
  if (part) {
    caption.Right -= fPopupWidth;
    if (!fForcedMenu) focus.Right -= fPopupWidth;
  }
  const TColor fontColor = style->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled);
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = fontColor;
  C->SetTextColor(fontColor);
  style->DrawText(C, main, Caption(), caption, tfCenter | tfVerticalCenter | tfSingleLine | tfEndEllipsis, options);
  TRect drop = Rect(client.Right - fPopupWidth, client.Top, client.Right, client.Bottom);
  if (part) {
    TRect dropContent = drop;
    if (enabled && !fForcedMenu) {
      const TThemedElementDetails d = style->GetElementDetails(
          state(ASelected && fMouseButtonPart == mbpPopup, fMouseInControl && fMouseButtonPart == mbpPopup));
      style->DrawElement(C, d, drop);
      style->GetElementContentRect(C, d, drop, dropContent);
      dropContent.Left += 1, dropContent.Right += 1;
    }
    if (!style->IsSystemStyle()) {
      C->SetPenColor(fontColor);
      C->Polyline({{drop.Left - 1, 1}, {drop.Left - 1, drop.Bottom - 1}});
    }
    CbDrawArrow(C, (dropContent.Left + dropContent.Right) / 2 - 1, (dropContent.Top + dropContent.Bottom) / 2 + 1,
                fontColor);
  }
  if (AFocused) {
    TCanvas canvas(C);
    canvas.DrawFocusRect(focus);
    if (part && !fForcedMenu) canvas.DrawFocusRect(Rect(drop.Left + 2, drop.Top + 3, drop.Right - 3, drop.Bottom - 3));
  }
}

void TZCLCustComboButton::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  if (StyleServices()->Enabled()) {
    DrawItem(c, Pressed(), Focused());
    return;
  }
  // Styles off: the classic button, then the part's line and arrow.
  TZCLCustButton::Paint();
  if (!HasPopupPart()) return;
  const TColor font = ColorToRGB(Enabled() ? clBtnText : clGrayText);
  const int left = Width() - fPopupWidth;
  c->SetPenColor(font);
  c->Polyline({{left - 1, 4}, {left - 1, Height() - 4}});
  CbDrawArrow(c, (left + Width()) / 2 - 1, Height() / 2 + 1, font);
}

void TZCLCustComboButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      if (!ComponentState().Contains(csDesigning)) {
        fMouseInControl = true;
        Invalidate();
      }
      break;
    case CM_MOUSELEAVE:
      fMouseInControl = false;
      Invalidate();
      break;
    case CM_WANTSPECIALKEY:
      // Alt+Down reaches KeyDown instead of moving the focus.
      if (Message.WParam == VK_DOWN && GetKeyState(VK_MENU) < 0) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const bool focused = Message.Msg == WM_SETFOCUS;
      if (focused != fIsFocused) {
        fIsFocused = focused;
        Invalidate();
      }
      break;
    }
    default: break;
  }
  TZCLCustButton::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The style hook

void TZCLCustComboButtonStyleHook::Paint(TZvCanvas* ACanvas) {
  TZCLButtonStyleHook::Paint(ACanvas);
  auto* button = dynamic_cast<TZCLCustComboButton*>(Control());
  if (!ACanvas || !button || !StyleServices()->Enabled() || button->Items()->Count() < 2) return;
  // In the VCL asking for Handle would create the window, so a button without one is not asked;
  // bits then stays 0 and the arrow is drawn.
  const uint32_t bits = button->HandleAllocated() ? static_cast<uint32_t>(GetWindowLongPtrW(button->Handle(), GWL_STYLE)) : 0;
  if ((bits & 14) == 14) return;
  const TColor font = StyleServices()->GetStyleFontColor(button->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);
  // Width 100, PopupWidth 20 and Height 24 give x = 91 and y0 = 12: the top row covers pixels 87
  // to 93 at 10, and the tip is pixel 90 at 13.
  const int x = button->Width() - (button->PopupWidth() - 1) / 2, y0 = button->Height() / 2;
  ACanvas->SetPenColor(font);
  for (int n = 3; n >= 0; --n) ACanvas->Polyline({{x - n - 1, y0 - n + 1}, {x + n, y0 - n + 1}});
}
