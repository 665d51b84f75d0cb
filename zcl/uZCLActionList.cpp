/*
 * Builds a shortcut from a key message's character code and shift bits, then lets the list's
 * framework actions try it until one reports that it was handled.
 */
#include "uZCLActionList.h"

#include "Controls.h"
#include "Menus.h"
#include "Messages.h"
#include "uZCLAction.h"

bool TZCLCustActionList::IsExtendedShortCut(TWMKey& Message) {
  const TShiftState shift = KeyDataToShiftState(static_cast<uint32_t>(Message.KeyData));
  const TShortCut shortCut = ::ShortCut(Message.CharCode, shift);
  if (shortCut == 0) return false;
  for (int i = 0; i < ActionCount(); ++i)
    if (auto* action = dynamic_cast<TZCLCustAction*>(Actions(i)))
      if (action->HandleExtendedShortCuts(shortCut, shift)) return true;
  return false;
}
