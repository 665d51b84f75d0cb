// A secured point and operation whose right the site form checks once, at
// its first showing, to restrict its controls.
#pragma once

#include "uSiteHelperObject.h"

class TZvSiteControlsSecurityItem : public TZvSiteHelperObject {
 public:
  TZvSiteControlsSecurityItem(const TGUID& ASecurityPoint, const TGUID& AOperation)
      : FSecurityPoint(ASecurityPoint), FOperation(AOperation) {}
  const TGUID& SecurityPoint() const { return FSecurityPoint; }
  const TGUID& Operation() const { return FOperation; }
  UnicodeString SecurityPointText() const;
  UnicodeString OperationText() const;

 private:
  TGUID FSecurityPoint;
  TGUID FOperation;
};

void uSiteControlsSecurityInitialization();
void uSiteControlsSecurityFinalization();
