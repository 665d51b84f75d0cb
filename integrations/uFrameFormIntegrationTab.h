// The tab sheet a site-form integration adds to the site's page control,
// with a frame controller of its own (a child of the page control's,
// named like the tab) and the one frame it hosts.
#pragma once

#include <vector>

#include "uZvPageControl.h"

// The new tab, owned by and put into APageControl, named and captioned,
// its frame controller made; then the frame of the tab's name added to it
// with the tab as dock.
TZvTabSheet* ZvNewIntegrationTab(TZvPageControl* APageControl, const UnicodeString& AName,
                                 const UnicodeString& ACaption, const std::function<void(TZvTabSheet*)>& APlace,
                                 const TGUID& AFrameCLSID, const std::vector<IRef<IInterface>>& AContexts,
                                 TDataSource* ADataSource, const TGUID& AConverterCLSID);
