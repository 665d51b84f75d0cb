// Operations the framework adds to windowed controls: focusing across tab
// sheets, whether a control is really shown to the user, its path through
// tabbed containers, the veil behind a modal dialog, styled scroll bars
// and access to protected members.
#pragma once

#include "Controls.h"
#include "iAppContext.h"

class TWinControlHelper {
 public:
  TWinControlHelper() = delete;
  // The control can take the focus and its top-level form is visible and enabled.
  static bool CanFocusInForm(TWinControl* AControl);
  static void SetFocusIfPossible(TWinControl* AControl);
  // One of the control's windows, from it upwards, is the active window.
  static bool ContainsActiveWindow(TWinControl* AControl);
  // AControl lies anywhere below the control.
  static bool ContainsControlDeep(TWinControl* AParent, TControl* AControl);
  // Visible, on the active page of every framework page control above it.
  static bool IsOnVisiblePage(TWinControl* AControl);
  // "TSiteForm.pcPages.tsMain": the site form, then the names of the
  // framework page controls and tab sheets above and including the control.
  static UnicodeString TabbedParentPath(TWinControl* AControl);
  // Opens every framework tab sheet above the control, outermost first,
  // and shows hidden background panels; false when a page stays closed or
  // the form is disabled.
  static bool ActivateParentPages(TWinControl* AControl);
  static void TrySetFocus(TWinControl* AControl);
  // Focuses the first tab stop below the control (ADeep: again inside a
  // framework page control found); the last control found.
  static TWinControl* FocusFirstControl(TWinControl* AControl, bool ADeep);
  static void FreeChildControls(TWinControl* AControl);
  // The window goes and is made again when next needed, with its state.
  static void DestroyHandleKeepingState(TWinControl* AControl);
  static int SetStyledScrollInfo(HWND AHandle, int ABar, const SCROLLINFO& AInfo, bool AShow);
  // Lays a white veil (blend 180) over the control unless the client
  // setting "ModalDialogVeil" is off.
  static void BlurDialog(TWinControl* AControl, const IRef<IZvApplicationContext>& AAppContext);
  // Frees the first veil among the control's direct children.
  static void UnblurDialog(TWinControl* AControl);
  static void SetParentColorValue(TWinControl* AControl, bool AValue) { AControl->SetParentColor(AValue); }
  static void SetParentCtl3DValue(TWinControl* AControl, bool AValue) { AControl->SetParentCtl3D(AValue); }
  static void SetParentFontValue(TWinControl* AControl, bool AValue) { AControl->SetParentFont(AValue); }
  static void SetParentShowHintValue(TWinControl* AControl, bool AValue) { AControl->SetParentShowHint(AValue); }
  static void SetOnKeyUpValue(TWinControl* AControl, const TKeyEvent& AValue) { AControl->OnKeyUp = AValue; }
  // The control's own key-press handling of a WM_CHAR message (the form's
  // preview, OnKeyPress, KeyPress); true when the key was taken.
  static bool CallDoKeyPress(TWinControl* AControl, TMessage& AMessage);
  static TWinControl* CallFindNextControl(TWinControl* AControl, TWinControl* ACurControl, bool AGoForward,
                                          bool ACheckTabStop, bool ACheckParent) {
    return AControl->FindNextControl(ACurControl, AGoForward, ACheckTabStop, ACheckParent);
  }
  static void CallSelectNext(TWinControl* AControl, TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop) {
    AControl->SelectNext(ACurControl, AGoForward, ACheckTabStop);
  }
};
