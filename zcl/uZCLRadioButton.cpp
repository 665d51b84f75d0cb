/*
 * Registers the radio button classes under one shared style hook, imprints a new name into the
 * caption where the helper allows it, and picks the themed mark from the button's state. The hook
 * asks the control by message whether it is checked or pushed at each call, so it keeps no copy
 * that could go stale. Starts are counted: only the first initialization registers and only the
 * last matching finalization withdraws the hooks.
 */
#include "uZCLRadioButton.h"

#include "TypInfo.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"
#include "uZCLHookRegistry.h"

namespace {
int gRadioButtonUnitStarts = 0;
constexpr const char16_t* kRadioButtonHookClass = u"TZCLCustRadioButtonStyleHook";
}  // namespace

void TZCLCustRadioButton::SetName(const UnicodeString& AValue) {
  TRadioButton::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption())) SetCaption(AValue);
}

bool TZCLCustRadioButton::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

TThemedElementDetails TZCLCustRadioButtonStyleHook::MarkDetails() {
  TControl* c = Control();
  const bool checked = c->Perform(BM_GETCHECK) == BST_CHECKED;
  const bool pressed = (c->Perform(BM_GETSTATE) & BST_PUSHED) != 0;
  const int base = checked ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal;
  // Disabled wins over pressed, and pressed over hover. The sum relies on normal, hot, pressed and
  // disabled standing in that order after each base: a checked button held down under the mouse
  // gives tbRadioButtonCheckedNormal + 2.
  const int offset = !c->Enabled() ? 3 : pressed ? 2 : MouseInControl() ? 1 : 0;
  return StyleServices()->GetElementDetails(static_cast<TThemedButton>(base + offset));
}

bool TZCLCustRadioButtonStyleHook::CondensedText() {
  return ControlFocused() || Control()->Perform(BM_GETCHECK) == BST_CHECKED || MouseInControl();
}

void uZCLRadioButtonInitialization() {
  if (gRadioButtonUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustRadioButton>(u"TZCLCustRadioButton", ZvClassInfo<TRadioButton>());
  TZvClassBuilder<TZCLRadioButton>(u"TZCLRadioButton", ZvClassInfo<TZCLCustRadioButton>()).Owned();
  ZvRegisterHookClass<TZCLCustRadioButtonStyleHook>(kRadioButtonHookClass);
  ZvRegisterControlHook(u"TZCLCustRadioButton", kRadioButtonHookClass);
  ZvRegisterControlHook(u"TZCLRadioButton", kRadioButtonHookClass);
}

void uZCLRadioButtonFinalization() {
  if (gRadioButtonUnitStarts == 0 || --gRadioButtonUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLRadioButton", kRadioButtonHookClass);
  ZvUnregisterControlHook(u"TZCLCustRadioButton", kRadioButtonHookClass);
}
