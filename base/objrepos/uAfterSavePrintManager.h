// The after-save print manager of a site form: the points that run after
// the user saved documents, their per-user settings in the form's stored
// properties ("AfterSavePrintManager"), and the chain the form's message
// WM_ZV_AFTER_SAVE_PRINT (0x4402) drives on by FindNextPoint.
#pragma once

#include "uSiteHelperObject.h"

class TSiteForm;
class TZvParameters;

class TZvAfterSavePrintManager : public TZvSiteHelperObject {
 public:
  explicit TZvAfterSavePrintManager(TSiteForm* ASiteForm) : fSiteForm(ASiteForm) {}
  virtual ~TZvAfterSavePrintManager() = default;

  // The settings of the points: AParams is the form's nested list, nil
  // when the stored properties have none.
  virtual void SavingProperties(TZvParameters* AParams) {}
  virtual void LoadingProperties(TZvParameters* AParams) {}
  // One step of the chain: runs the next pending point, if any.
  virtual void FindNextPoint() { ++fSteps; }
  virtual void Clear() {}
  virtual int PointCount() const { return 0; }

  TSiteForm* SiteForm() const { return fSiteForm; }
  // The steps taken so far (diagnostics).
  int Steps() const { return fSteps; }

 private:
  TSiteForm* fSiteForm;
  int fSteps = 0;
};
