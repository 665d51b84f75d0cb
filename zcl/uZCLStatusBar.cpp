/*
 * Shows a separate hint for each panel and hides the size grip while the form is maximized.
 * MouseMove finds the panel with PanelAt, sets its hint and cancels the shown one when the panel
 * changes; FPrev remembers the panel until the mouse leaves. Resize posts the grip change to the
 * bar itself, and Dispatch carries it out.
 */
#include "uZCLStatusBar.h"

#include "Forms.h"
#include "TypInfo.h"
#include "uZCLHookRegistry.h"

TZCLCustStatusBar::TZCLCustStatusBar(TComponent* AOwner)
    : TStatusBar(AOwner), FHints(std::make_unique<TStringList>()) {}

TZCLCustStatusBar::~TZCLCustStatusBar() = default;

void TZCLCustStatusBar::SetHints(TStrings* AValue) {
  // A null list counts as empty text and clears the hints.
  UnicodeString text = AValue ? AValue->Text() : UnicodeString();
  if (text != FHints->Text()) FHints->SetText(text);
}

int TZCLCustStatusBar::PanelAt(int X) {
  int count = Panels().Count();
  if (count == 0) return -1;
  int left = 0;
  for (int i = 0; i < count; ++i) {
    int right = left + Panels().Items(i)->Width();
    // A shared edge belongs to the left panel: with widths 50 and 100, X 50 gives 0 and X 51 gives
    // 1.
    if (left <= X && right >= X) return i;
    left = right;
  }
  return count - 1;
}

void TZCLCustStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
  FX = X;
  int i = PanelAt(X);
  if (i >= 0) {
    UnicodeString hint = i < FHints->Count() ? FHints->Strings(i) : UnicodeString();
    // The replacement contains no "|", so the loop ends.
    for (size_t p; (p = hint.find(u'|')) != UnicodeString::npos;) hint.replace(p, 1, u"\r\n");
    SetHint(hint);
    if (i != FPrev) CancelShownHint();
    FPrev = i;
  }
  TStatusBar::MouseMove(Shift, X, Y);
}

void TZCLCustStatusBar::Resize() {
  TStatusBar::Resize();
  auto* form = dynamic_cast<TCustomForm*>(GetParentForm(this));
  // The handle test comes first because asking for Handle would create the window.
  if (!form || !HandleAllocated()) return;
  bool grip = form->WindowState() != wsMaximized;
  // Posted, so the grip changes after the current resize has been handled.
  if (grip != SizeGrip()) PostMessageW(Handle(), ZCL_SETSIZEGRIP, grip ? 1 : 0, 0);
}

void TZCLCustStatusBar::Dispatch(TMessage& Message) {
  if (Message.Msg == ZCL_SETSIZEGRIP) {
    SetSizeGrip(Message.WParam != 0);
    return;
  }
  TStatusBar::Dispatch(Message);
  // Forgetting the panel makes a return to it count as a change.
  if (Message.Msg == CM_MOUSELEAVE) FPrev = -1;
}

namespace {
int gStatusBarStarts = 0;
constexpr const char16_t* kHook = u"TZCLStatusBarStyleHook";
}  // namespace

void uZCLStatusBarInitialization() {
  if (gStatusBarStarts++ > 0) return;
  // The hook class is registered before the control is tied to it by name.
  ZvRegisterHookClass<TZCLStatusBarStyleHook>(kHook);
  TZvClassBuilder<TZCLCustStatusBar>(u"TZCLCustStatusBar", ZvClassInfo<TWinControl>());
  TZvClassBuilder<TZCLStatusBar>(u"TZCLStatusBar", ZvClassInfo<TZCLCustStatusBar>()).Owned();
  ZvRegisterControlHook(u"TZCLStatusBar", kHook);
}

void uZCLStatusBarFinalization() {
  // Only the last matching call removes the hook; surplus calls leave the count at 0.
  if (gStatusBarStarts > 0 && --gStatusBarStarts == 0) ZvUnregisterControlHook(u"TZCLStatusBar", kHook);
}
