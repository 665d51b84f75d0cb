#include "uHelperTControlCmpl.h"

#include "Controls.h"
#include "iControls.h"

bool TControlCmplHelper::IsOnSiteForm(TControl* AControl) {
  // A control without an owner passes the question on to its parent.
  for (TControl* c = AControl; c && c->Parent(); c = c->Parent())
    if (dynamic_cast<IZvSiteForm*>(c->Owner())) return true;
  return false;
}
