// The framework's own window messages between its controls and forms.
#pragma once

#include "Messages.h"

enum : UINT {
  // The colour style changed: panels, link labels, page controls and
  // control boxes apply their look again.
  WM_ZV_STYLECHANGED = WM_USER + 0x4024,
  // The visual style (style services on or off, the active style) changed:
  // the navigator and the multi-line grids take their look again.
  WM_ZV_VISUALSTYLECHANGED = WM_USER + 0x400F,
  // A form became active (WParam 1) or inactive (anything else).
  WM_ZV_FORMACTIVECHANGED = WM_USER + 0x4028,
  // Redraw the window with its frame and children.
  WM_ZV_REDRAWALL = WM_USER + 0x4029,
  // Posted by a dialog to itself when shown: its caption becomes the
  // thread's wait-window board and it takes the focus.
  WM_ZV_SETWAITWINBOARD = WM_USER + 0x402E,
  // Posted by a container to a window over one of its borders (LParam: 0
  // left, 1 right, 2 top, 3 bottom): register the overlap again.
  WM_ZV_OVERLAPREQUEST = WM_USER + 0x403C,
  // Sent by a worker to the window owning a business object (WParam: the
  // id of a live call record of uLinkBusinessObject, LParam 0); answers 1
  // done, 2 failed with the error in the record, 0 not handled.
  WM_ZV_LINKBUSINESSOBJECT = WM_USER + 0x4042,
  // The same for a data set's record (uZvDataSetToEvaluator); 3 also
  // answers a failure outside the call.
  WM_ZV_LINKDATASET = WM_USER + 0x4043,
  // Sent by a panel grid's run to the grid (LParam the kind: 0 repaint,
  // 1 refresh the WParam kind, 2 run complete, 3 run cancelled, 4 run
  // started); handled only while the grid is visible.
  WM_ZV_SHOWGRIDNOTIFY = WM_USER + 0x4040,
  // A panel grid's task asks its grid (WParam: the id of a live call
  // record, LParam the request kind); answers 1 handled, 0 refused.
  WM_ZV_SHOWGRIDREQUEST = WM_USER + 0x4041,
  // Sent with both parameters 0 just before the window handles below a
  // control's parent are destroyed: drop data tied to the window.
  WM_ZV_BEFOREDESTROYHANDLE = WM_USER + 9999,
  // Posted by an item panel of a definable panel to itself (WParam 1,
  // LParam 0) so that the variant conditions are evaluated after the event
  // that changed its value, left its input or clicked its radio group.
  WM_ZV_REEVALUATEAFTERCHANGE = WM_USER + 0x4032,
  WM_ZV_REEVALUATEAFTEREXIT = WM_USER + 0x402D,
  WM_ZV_REEVALUATEAFTERRADIOCLICK = WM_USER + 0x4033,
};

// WM_ZV_FORMACTIVECHANGED's parameter: only 1 means active.
inline bool ZvFormActiveFromWParam(WPARAM AWParam) { return AWParam == 1; }
