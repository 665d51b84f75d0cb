// The run-after controller of a site form: the points an administrator
// configures for inserts, updates, deletes and user actions of the site.
#pragma once

#include "Interfaces.h"
#include "uSiteHelperObject.h"

class TSiteForm;

class TZvRunAfterController : public TZvSiteHelperObject {
 public:
  // ARepChnl: the report-channel service; nil to find it when needed.
  TZvRunAfterController(TSiteForm* ASiteForm, const IRef<IInterface>& ARepChnl)
      : fSiteForm(ASiteForm), fRepChnl(ARepChnl) {}
  virtual ~TZvRunAfterController() = default;

  TSiteForm* SiteForm() const { return fSiteForm; }

 protected:
  TSiteForm* fSiteForm;
  IRef<IInterface> fRepChnl;
};
