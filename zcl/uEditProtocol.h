// The one way the framework's bindable text controls (combo box, memo) run
// cut, paste, clear and undo: a veto step, the bound field put into edit,
// the operation, a notification step; when anything after the veto fails,
// the text before the operation comes back, all selected, the control
// takes the focus and its failure step runs, and nothing is shown.
#pragma once

#include <functional>

#include "Messages.h"
#include "SysUtils.h"

class TWinControl;
class TFieldDataLink;

// One run of the protocol, as the control describes it.
struct TZvEditOperationRun {
  TWinControl* Control = nullptr;
  // The control's link, nil or unused when not Bound.
  TFieldDataLink* Link = nullptr;
  bool Bound = false;
  // The operation itself; empty when the control's inner window did it
  // already.
  std::function<void()> Operation;
  std::function<void()> After, AfterUnbound, Failed;
  std::function<UnicodeString()> GetText;
  std::function<void(const UnicodeString&)> RestoreText;
  std::function<void()> SelectAll;
};

// WM_CUT, WM_PASTE, WM_CLEAR and WM_UNDO: the four operations of the
// protocol (WM_COPY changes nothing and is none of them).
bool ZvIsEditOperation(UINT AMsg);

// Runs the steps after the veto: with ASaved the text to restore on
// failure. An exception inside is discarded once the text is restored.
void ZvRunEditOperation(const TZvEditOperationRun& ARun, const UnicodeString& ASaved);
