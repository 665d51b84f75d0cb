// What every control can be asked above the component layer.
#pragma once

class TControl;

struct TControlCmplHelper {
  // Whether the control sits on a site form: true at the first owner up
  // the parent chain that is one; the top control (no parent) is not asked.
  static bool IsOnSiteForm(TControl* AControl);
};
