// The one way the framework's bindable text controls (combo box, memo) run
// cut, paste, clear and undo: a veto step, the bound field put into edit,
// the operation, a notification step; when anything after the veto fails,
// the text before the operation comes back, all selected, the control
// takes the focus and its failure step runs, and nothing is shown.
#pragma once

#include <functional>
#include <memory>

#include "Messages.h"
#include "SysUtils.h"

class TComponent;
class TDataSource;
class TWinControl;
class TFieldDataLink;
class TZvFieldDataLink;
using TZvTextLinkEvent = std::function<void(TObject* Sender)>;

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

// The field link of a bindable text control: made on first use with its
// data-change, editing-change and update-data events wired; the data
// source's free notification moves with the source; on destruction the
// events are unwired and the link lets go of its source (also one fixed to
// it inside a control grid).
TZvFieldDataLink* ZvTextControlLink(TComponent* AControl, std::unique_ptr<TZvFieldDataLink>& ALink,
                                    TZvTextLinkEvent ADataChange, TZvTextLinkEvent AEditingChange,
                                    TZvTextLinkEvent AUpdateData);
void ZvSetTextControlSource(TComponent* AControl, TZvFieldDataLink* ALink, TDataSource* ASource);
void ZvReleaseTextControlLink(TZvFieldDataLink* ALink);
// Leaving a bound control while its record is edited writes the value; on
// failure ARefocus runs (focus and selection back) and the error goes on.
void ZvTextControlExit(TFieldDataLink* ALink, bool ABound, bool AReadOnly, const std::function<void()>& ARefocus);
