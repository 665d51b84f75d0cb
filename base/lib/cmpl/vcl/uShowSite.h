// Opening a site by its class: docked into the main application's shell
// when the context offers one, else modally in a site popup window.
#pragma once

#include "Site.Interfaces.h"
#include "iZelvo.h"

class TForm;

// The shell's error of a site that cannot be docked: the site is closed
// and the opening counts as done.
inline constexpr int ZvErrSiteCannotBeDocked = 5201;

// True when the site was docked (the call returns at once), false when it
// was shown modally (the call returns after the window closed). A request
// goes to the site; a docked one with a waiting object and a known calling
// site is also queued with the request messenger.
bool ZvShowSite(const IRef<IZvContext>& AContext, TForm* AParentForm, const TGUID& ASiteCLSID,
                const IRef<IZvSiteRequest>& ARequest, TObject* AObject, uint32_t AMsg, bool AInOtherSlot,
                const UnicodeString& ASiteCommand);
