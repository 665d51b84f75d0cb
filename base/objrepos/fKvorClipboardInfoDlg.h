// How identifiers enter an object clipboard that already holds some:
// replace its content, add to it, or remove them from it.
#pragma once

#include "fModalDialog.h"
#include "uKVORClipboard.h"

class TZvLabel;
class TZvRadioGroup;

inline constexpr const char16_t* SZvKvorInfoCaption = u"Kvor schránka - volba vložení dat";
inline constexpr const char16_t* SZvKvorInfoText =
    u"Kvor schránka již obsahuje záznamy zvoleného typu. Zvolte způsob uložení nových záznamů.";
inline constexpr const char16_t* SZvKvorInfoReplace = u"Přepsat - nahrazení obsahu schránky stejného typu";
inline constexpr const char16_t* SZvKvorInfoAppend =
    u"Přidat k obsahu schránky - k existujícím záznamům schránky se přidají nové";
inline constexpr const char16_t* SZvKvorInfoRemove =
    u"Odebrat z obsahu schránky - označené záznamy se ze schránky odeberou";

class TZvKvorClipboardInfoDlg : public TModalDialog {
 public:
  explicit TZvKvorClipboardInfoDlg(TComponent* AOwner);
  TZvLabel* lblMain;
  TZvRadioGroup* rgMain;

 protected:
  bool StoresProperties() override { return false; }
};

// The chosen mode; acuUnknown when the dialog was cancelled or closed.
TZvKvorClipboardUpdateMethod ZvKvorClipboardInfoDialog(TCustomForm* AParentForm);

// Registers the question and the wait window with the clipboard.
void fKvorClipboardInfoDlgInitialization();
void fKvorClipboardInfoDlgFinalization();
