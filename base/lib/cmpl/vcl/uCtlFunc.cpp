/*
 * Applies read-only, visibility, placement, search, measuring and re-parenting rules to controls
 * that are passed in as plain pointers. Class questions go through ZvControlIsClass, which walks
 * the class registry and then falls back on C++ casts, while published properties are written only
 * after a check or for classes expected to have them. CFxCtrls::SetReadOnly decides for a single
 * control; the list, recursive and data set service entry points all end in it. Form placement
 * shares one map of show commands, written by ZvSetForm, read by ZvGetForm and cleaned by a
 * watching component when a form is destroyed. uCtlFuncInitialization must run before data sets
 * can reach these rules through the service.
 */
#include "uCtlFunc.h"

#include <algorithm>
#include <map>

#include "ComCtrls.h"
#include "Controls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "ExtCtrls.h"
#include "ZvResources.h"
#include "iDPIScaling.h"
#include "uZvPanel.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uParams.h"
#include "iZCLFunc.h"
#include "uZvScrollBox.h"
#include "uZCLComboBox.h"
#include "uMixFunc.h"

namespace {

// Platform classes answer by their C++ type too, so that controls of
// unregistered descendants (a test's own subclass) still count as theirs.
bool CtlPlatformIs(const TObject* AObject, StringView AName) {
  // Asked only after the registry walk in ZvControlIsClass found nothing. Just the names listed
  // here have a cast; another name, such as TCustomListView, can match through the registry alone.
  if (AName == u"TCustomEdit") return dynamic_cast<const TCustomEdit*>(AObject);
  if (AName == u"TCustomListBox") return dynamic_cast<const TCustomListBox*>(AObject);
  if (AName == u"TButtonControl") return dynamic_cast<const TButtonControl*>(AObject);
  if (AName == u"TCustomGroupBox") return dynamic_cast<const TCustomGroupBox*>(AObject);
  if (AName == u"TGroupBox") return dynamic_cast<const TGroupBox*>(AObject);
  if (AName == u"TCustomComboBox") return dynamic_cast<const TCustomComboBox*>(AObject);
  if (AName == u"TPageControl") return dynamic_cast<const TPageControl*>(AObject);
  if (AName == u"TTabSheet") return dynamic_cast<const TTabSheet*>(AObject);
  return false;
}

// True at the first name that matches, so the order of the names does not affect the answer. A
// null object matches none.
bool CtlIsAny(const TObject* AObject, std::initializer_list<const char16_t*> ANames) {
  for (const char16_t* n : ANames)
    if (ZvControlIsClass(AObject, n)) return true;
  return false;
}

// The exact registered class name, without ancestors. An unregistered class gives an empty string,
// so comparing with a real class name fails for it.
UnicodeString CtlClassName(const TObject* AObject) {
  TZvClassRef info = ZvClassInfoOf(AObject);
  return info ? info->ClassName : UnicodeString();
}

// The page controls: the framework's is a platform one.
bool CtlIsPageControl(const TObject* AObject) { return CtlIsAny(AObject, {u"TZvPageControl", u"TPageControl"}); }

// Published properties: a class outside the registry publishes none.
bool CtlHasProp(TObject* AObject, StringView AName) {
  // The registry is asked first, so ZvHasProperty is reached only for a class that has registry
  // information.
  return ZvClassInfoOf(AObject) && ZvHasProperty(AObject, AName);
}

// Read-only controls take the grey cl3DLight, editable ones the window colour. A control without a
// Color property is left alone, so callers need not test for it. A colour set earlier by a form is
// overwritten in both directions.
void CtlSetColor(TControl* AControl, bool AReadOnly) {
  if (CtlHasProp(AControl, u"Color")) ZvSetOrdProp(AControl, u"Color", AReadOnly ? cl3DLight : clWindow);
}

// Writes the property only where the class publishes it; otherwise it does nothing and reports
// nothing.
void CtlSetBool(TControl* AControl, StringView AName, bool AValue) {
  if (CtlHasProp(AControl, AName)) ZvSetBooleanProp(AControl, AName, AValue);
}

// Compares by pointer identity: excepting a container does not put its children in the list. They
// are spared only because the recursive walk never enters an excepted container.
bool CtlExcepted(TControl* AControl, const std::vector<TControl*>& AExcepted) {
  return std::find(AExcepted.begin(), AExcepted.end(), AControl) != AExcepted.end();
}

// Perform hands the message straight to the control and returns its answer, so the result can be
// tested at once. LParam is always 0 here.
LRESULT CtlSend(TControl* AControl, unsigned AMsg, WPARAM AWParam) {
  return AControl->Perform(AMsg, AWParam, 0);
}

// The shown state of each form as its placement was last written.
std::map<const TCustomForm*, int>& CtlShowCommands() {
  // Created on first use and keyed by the form's address. An entry must not outlive its form, or a
  // later form allocated at the same address would inherit the old show command.
  static std::map<const TCustomForm*, int> m;
  return m;
}

// Forgets a form's show command when the form goes.
class TZvCtlPlacementWatch : public TComponent {
 public:
  // Has no owner, since the single instance is a function static and must not be deleted by
  // another component.
  TZvCtlPlacementWatch() : TComponent(nullptr) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The pointer serves purely as a map key and is not dereferenced. Erasing a form that has no
    // entry is harmless.
    if (Operation == opRemove) CtlShowCommands().erase(static_cast<const TCustomForm*>(AComponent));
    TComponent::Notification(AComponent, Operation);
  }
};

// One watcher serves all forms; ZvSetForm registers it with each form it places.
TZvCtlPlacementWatch& CtlPlacementWatch() {
  static TZvCtlPlacementWatch w;
  return w;
}

// The default replaces a missing parameter only. A parameter that exists is taken as it is, zero
// or negative included, so range checks are up to the caller. AParams must not be null.
int CtlParamInt(TZvParameters* AParams, const char16_t* AName, int ADefault) {
  TZvParameter* p = AParams->ParamByName(AName);
  return p ? p->GetAsInteger() : ADefault;
}

// Fonts here are sized in pixels, so keeping the control's pixels per
// inch changes nothing.
void CtlMeasureCanvasFont(TCanvas& ACanvas, TControl* AControl, bool /*AKeepPixelsPerInch*/) {
  // Copies the control's font to the canvas, so measuring changes the canvas font and it is not
  // restored afterwards.
  ACanvas.Font.Assign(&AControl->Font());
}

}  // namespace

// Starts with the object's own class and climbs the registered parents, so a name matches the
// class itself or an ancestor. The C++ casts come last, for objects whose registry chain does not
// contain the name. Null is no class at all.
bool ZvControlIsClass(const TObject* AObject, StringView AClassName) {
  if (!AObject) return false;
  for (TZvClassRef info = ZvClassInfoOf(AObject); info; info = info->Parent)
    if (info->ClassName == AClassName) return true;
  return CtlPlatformIs(AObject, AClassName);
}

// ---------------------------------------------------------------------------
// Read-only rules

bool CFxCtrls::SetReadOnly(TControl* AControl, bool AReadOnly) {
  // The branches below run from special to general and each returns, so their order is part of the
  // rules. A control that matches several class names is handled by the first branch alone.
  if (!AControl) return false;
  if (CtlIsAny(AControl, {u"TCustomEdit", u"TCustomListBox", u"TZVclCustomGrid", u"TCustomListView",
                          u"TCustomTreeView", u"TCustomSynEdit"})) {
    bool result;
    if (CtlHasProp(AControl, u"ReadOnly")) {
      ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
      // Lists, grids and trees stay reachable with the Tab key when they become read-only, so that
      // their content can still be scrolled and selected from the keyboard. Becoming editable
      // always sets TabStop to true. An edit, by contrast, loses its tab stop while read-only.
      bool keepsTab = CtlIsAny(AControl, {u"TCustomListBox", u"TZVclCustomGrid", u"TCustomListView",
                                          u"TCustomTreeView"});
      if (!(keepsTab && AReadOnly)) CtlSetBool(AControl, u"TabStop", !AReadOnly);
      result = true;
    } else {
      // Without a ReadOnly property the control can only be disabled, and the answer false tells
      // the caller so.
      AControl->SetEnabled(!AReadOnly);
      result = false;
    }
    CtlSetColor(AControl, AReadOnly);
    return result;
  }
  // The combo box gets its ReadOnly property, yet the answer is false; colour and tab stop are not
  // touched here.
  if (ZvControlIsClass(AControl, u"TZCLCustComboBox")) {
    ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
    return false;
  }
  // This one class is picked by its exact name and must be tested before the general speed button
  // branch below, which would disable it instead of setting ReadOnly.
  if (ZvControlIsClass(AControl, u"TZvSpeedButton") && CtlClassName(AControl) == u"TZvDBHistoryEditButton") {
    ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
    return true;
  }
  if (CtlIsAny(AControl, {u"TButtonControl", u"TCustomGroupBox", u"TCustomUpDown", u"TZvSpeedButton"})) {
    // Group boxes of these two families stay enabled, because disabling a parent window also cuts
    // off input to the controls inside it. The answer is true in either case, even though no
    // ReadOnly property is written.
    if (!CtlIsAny(AControl, {u"TGroupBox", u"TZCLCustGroupBox"})) AControl->SetEnabled(!AReadOnly);
    return true;
  }
  // The picker is disabled as well as marked read-only. The answer depends on the property alone:
  // true if ReadOnly exists, false if disabling was all that could be done.
  if (ZvControlIsClass(AControl, u"TDateTimePicker")) {
    AControl->SetEnabled(!AReadOnly);
    bool result = false;
    if (CtlHasProp(AControl, u"ReadOnly")) {
      ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
      result = true;
    }
    CtlSetBool(AControl, u"TabStop", !AReadOnly);
    CtlSetColor(AControl, AReadOnly);
    return result;
  }
  if (ZvControlIsClass(AControl, u"TZvComponentTreeView")) {
    ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
    return true;
  }
  // Only windowed controls are asked. A non-zero answer means the control has applied the state
  // itself, so no property, colour or tab stop is written after it.
  if (dynamic_cast<TWinControl*>(AControl) && CtlSend(AControl, ZV_WM_SETREADONLY, AReadOnly ? 1 : 0) != 0)
    return true;
  // Last resort for classes no rule above knows: the plain property, if there is one. A radio
  // group keeps its tab stop even when read-only.
  if (!CtlHasProp(AControl, u"ReadOnly")) return false;
  ZvSetBooleanProp(AControl, u"ReadOnly", AReadOnly);
  CtlSetColor(AControl, AReadOnly);
  if (!ZvControlIsClass(AControl, u"TZCLRadioGroup")) CtlSetBool(AControl, u"TabStop", !AReadOnly);
  return true;
}

// Reads back what SetReadOnly writes, family by family: the property where there is one, otherwise
// a disabled control counts as read-only. Null counts as editable.
bool ZvGetReadOnly(TControl* AControl) {
  if (!AControl) return false;
  if (CtlIsAny(AControl, {u"TCustomEdit", u"TCustomListBox", u"TZVclCustomGrid", u"TCustomListView",
                          u"TCustomTreeView"}))
    return CtlHasProp(AControl, u"ReadOnly") ? ZvGetBooleanProp(AControl, u"ReadOnly") : !AControl->Enabled();
  if (ZvControlIsClass(AControl, u"TZCLCustComboBox")) return ZvGetBooleanProp(AControl, u"ReadOnly");
  if (CtlIsAny(AControl, {u"TButtonControl", u"TCustomGroupBox", u"TCustomUpDown", u"TZvSpeedButton"}))
    return !AControl->Enabled();
  // An answer of 1 is read-only and 2, for example, is editable. Zero means the message was not
  // handled, and the ReadOnly property decides instead.
  if (dynamic_cast<TWinControl*>(AControl))
    if (LRESULT r = CtlSend(AControl, ZV_WM_GETREADONLY, 0); r != 0) return r == 1;
  return CtlHasProp(AControl, u"ReadOnly") && ZvGetBooleanProp(AControl, u"ReadOnly");
}

// The answers of SetReadOnly are dropped, and null entries are skipped by it.
void ZvSetReadOnly(std::initializer_list<TControl*> AControls, bool AReadOnly) {
  for (TControl* c : AControls) CFxCtrls::SetReadOnly(c, AReadOnly);
}

void ZvSetVisible(std::initializer_list<TControl*> AControls, bool AVisible) {
  for (TControl* c : AControls)
    if (c) c->SetVisible(AVisible);
}

// Walks down first and sets each control after its children. A page control passes the state to
// all its pages, hidden ones too, but is not changed itself, so the user can still switch pages.
void ZvSetReadOnlyRecursive(TControl* AControl, bool AReadOnly) {
  if (!AControl) return;
  if (CtlIsPageControl(AControl)) {
    // The class test can succeed by registered name for an object that is not a TPageControl in
    // C++. The pointer is then null and the loop does not run.
    auto* pc = dynamic_cast<TPageControl*>(AControl);
    for (int i = 0; pc && i < pc->PageCount(); ++i) ZvSetReadOnlyRecursive(pc->Pages(i), AReadOnly);
    return;
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < w->ControlCount(); ++i) ZvSetReadOnlyRecursive(w->Controls(i), AReadOnly);
  CFxCtrls::SetReadOnly(AControl, AReadOnly);
}

// An excepted control ends the walk on its branch, which leaves its whole subtree as it is. The
// answer describes the control itself, not its descendants; for a page control it is that of the
// last page walked.
bool ZvSetReadOnlyRecursive(TControl* AControl, bool AReadOnly, const std::vector<TControl*>& AExcepted) {
  if (!AControl || CtlExcepted(AControl, AExcepted)) return false;
  if (CtlIsPageControl(AControl)) {
    bool result = false;
    auto* pc = dynamic_cast<TPageControl*>(AControl);
    for (int i = 0; pc && i < pc->PageCount(); ++i)
      if (!CtlExcepted(pc->Pages(i), AExcepted)) result = ZvSetReadOnlyRecursive(pc->Pages(i), AReadOnly, AExcepted);
    return result;
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // The container is asked before its children are visited. A non-zero answer says it has dealt
    // with its children too, so walking them again would repeat the work.
    if (CtlSend(w, ZV_WM_SETREADONLY, AReadOnly ? 1 : 0) != 0) return true;
    for (int i = 0; i < w->ControlCount(); ++i)
      if (!CtlExcepted(w->Controls(i), AExcepted)) ZvSetReadOnlyRecursive(w->Controls(i), AReadOnly, AExcepted);
  }
  return CFxCtrls::SetReadOnly(AControl, AReadOnly);
}

void ZvSetReadOnlyRecursive(std::initializer_list<TControl*> AControls, bool AReadOnly) {
  for (TControl* c : AControls) ZvSetReadOnlyRecursive(c, AReadOnly, std::vector<TControl*>{});
}

// ---------------------------------------------------------------------------
// Placement

void ZvSetForm(TCustomForm* AForm, int ATop, int ALeft, int AWidth, int AHeight, int AState) {
  if (!AForm) return;
  TScreen* screen = Screen();
  // The target is the monitor showing the active form, not the one the stored position lies on.
  // With no active form, or one without a window handle yet, the screen's own work area is used.
  TCustomForm* active = screen->ActiveForm();
  TMonitor* monitor = active && active->HandleAllocated() ? screen->MonitorFromWindow(active->Handle()) : nullptr;
  TRect bounds = monitor ? monitor->WorkareaRect : screen->WorkAreaRect();
  // Origin of workspace coordinates: the top left of the primary monitor's work area. It is
  // subtracted while calculating and added back before SetBounds. ZvGetForm subtracts the same
  // origin, so a stored position comes back to the same place.
  TPoint zero{0, 0};
  if (TMonitor* primary = screen->PrimaryMonitor(); primary && primary->Primary)
    zero = TPoint{primary->WorkareaRect.Left, primary->WorkareaRect.Top};
  // A form larger than the work area in either direction is recorded as maximized, whatever state
  // was passed.
  if (bounds.Width() < AWidth || bounds.Height() < AHeight) AState = 3;
  // Example: a 40 pixel bar at the top of a 1080 pixel screen gives a work area of 40 to 1080 and
  // zero.Y = 40, so the workspace runs from 0 to 1040. A top of 900 with height 300 would end at
  // 1200, so it becomes 740. SetBounds then gets 780, and the form ends exactly at 1080.
  ATop = std::max(ATop, bounds.Top - zero.Y);
  if (ATop + AHeight > bounds.Bottom - zero.Y) ATop = bounds.Bottom - zero.Y - AHeight;
  ALeft = std::max(ALeft, bounds.Left - zero.X);
  if (ALeft + AWidth > bounds.Right - zero.X) ALeft = bounds.Right - zero.X - AWidth;

  TRect normal = AForm->BoundsRect();
  normal = Rect(normal.Left - zero.X, normal.Top - zero.Y, normal.Right - zero.X, normal.Bottom - zero.Y);
  // The Position property decides which of the stored values count: both place and size, size
  // only, place only, or just the size around a calculated centre. For other positions the form
  // keeps the rectangle it has now.
  switch (AForm->Position()) {
    case poDesigned:
      normal = Rect(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
      break;
    case poDefaultPosOnly:
      normal = Rect(normal.Left, normal.Top, normal.Left + AWidth, normal.Top + AHeight);
      break;
    case poDefaultSizeOnly:
      normal = Rect(ALeft, ATop, ALeft + normal.Width(), ATop + normal.Height());
      break;
    case poScreenCenter: {
      int l = (screen->Width() - AWidth) / 2, t = (screen->Height() - AHeight) / 2;
      normal = Rect(l, t, l + AWidth, t + AHeight);
      break;
    }
    default:
      break;
  }
  int command;
  // Only the value 3 survives as passed. Any other state, 2 included, becomes 1 for a visible form
  // and 0 for a hidden one, so a form is never recorded as minimized.
  if (AForm->Visible())
    command = AState == 3 ? 3 : 1;
  else
    command = AState == 3 ? 3 : 0;
  AForm->SetBounds(normal.Left + zero.X, normal.Top + zero.Y, normal.Width(), normal.Height());
  // The command is recorded for ZvGetForm and is not applied to the form here. The notification
  // request belongs with it, since it is what removes the entry when the form is destroyed.
  CtlShowCommands()[AForm] = command;
  AForm->FreeNotification(&CtlPlacementWatch());
}

void ZvSetForm(TCustomForm* AForm, TZvParameters* AParams) {
  if (!AForm || !AParams) return;
  // A stored size of nothing (a damaged store) keeps the form's own: the
  // form would show as no window at all and store that size again.
  const int width = CtlParamInt(AParams, u"Width", AForm->Width());
  const int height = CtlParamInt(AParams, u"Height", AForm->Height());
  // A missing State counts as 0, so such a form is recorded as maximized only if it does not fit
  // the work area.
  ZvSetForm(AForm, CtlParamInt(AParams, u"Top", AForm->Top()), CtlParamInt(AParams, u"Left", AForm->Left()),
            width > 0 ? width : AForm->Width(), height > 0 ? height : AForm->Height(),
            CtlParamInt(AParams, u"State", 0));
}

// Reports the current bounds in workspace coordinates, the form in which ZvSetForm expects them.
// The caller must pass a form; the overload with parameters checks for null itself.
void ZvGetForm(TCustomForm* AForm, int& ATop, int& ALeft, int& AWidth, int& AHeight, int& AState) {
  TPoint zero{0, 0};
  if (TMonitor* primary = Screen()->PrimaryMonitor(); primary && primary->Primary)
    zero = TPoint{primary->WorkareaRect.Left, primary->WorkareaRect.Top};
  ATop = AForm->Top() - zero.Y;
  ALeft = AForm->Left() - zero.X;
  AWidth = AForm->Width();
  AHeight = AForm->Height();
  // The recorded command wins over the form's present visibility. Visible is consulted only for a
  // form that ZvSetForm has not placed.
  auto it = CtlShowCommands().find(AForm);
  AState = it != CtlShowCommands().end() ? it->second : (AForm->Visible() ? 1 : 0);
}

void ZvGetForm(TCustomForm* AForm, TZvParameters* AParams) {
  if (!AForm || !AParams) return;
  int v[5];
  ZvGetForm(AForm, v[0], v[1], v[2], v[3], v[4]);
  const char16_t* names[5] = {u"Top", u"Left", u"Width", u"Height", u"State"};
  for (int i = 0; i < 5; ++i) {
    // Existing parameters are overwritten in place and missing ones are created as integers, so
    // repeated calls add no duplicates.
    TZvParameter* p = AParams->ParamByName(names[i]);
    if (!p) p = AParams->NewFromDataType(dtInteger, names[i]);
    p->SetAsInteger(v[i]);
  }
}

// ---------------------------------------------------------------------------
// Grid columns

void ZvResetDBGridColumns(IZvGridColumnsLayout* AGrid, int AColumn, int AWidth) {
  if (!AGrid) return;
  int count = AGrid->ColumnCount();
  if (count <= 0) return;  // nothing to stretch
  if (AColumn < 0 || AColumn >= count) AColumn = count - 1;
  if (AWidth < 0) AWidth = AGrid->ColumnDefaultWidth(AColumn);
  // The total counts what the grid will show: 10 pixels for the indicator, each column and, if
  // drawn, one pixel of line per column. The chosen column enters with AWidth rather than its
  // present width.
  int total = AGrid->ShowsIndicator() ? 10 : 0;
  for (int i = 0; i < count; ++i) {
    total += i == AColumn ? AWidth : AGrid->ColumnWidth(i);
    if (AGrid->ShowsColLines()) total += 1;
  }
  int client = AGrid->GridClientWidth();
  // Example: client width 300, indicator, lines and three columns of 80 make 10 + 3 * 81 = 253.
  // The chosen column becomes 80 + 300 - 253 - 1 = 126, and the new total is 299, one pixel short
  // of the client width. If the columns are too wide, the chosen one just gets AWidth and the
  // others are not shrunk.
  if (total < client - 1)
    AGrid->SetColumnWidth(AColumn, AWidth + client - total - 1);
  else if (total > client)
    AGrid->SetColumnWidth(AColumn, AWidth);
}

// ---------------------------------------------------------------------------
// Finders

TControl* ZvFindChildControl(TWinControl* AParent, const UnicodeString& AName, const UnicodeString& AClassName) {
  if (!AParent) return nullptr;
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    TControl* c = AParent->Controls(i);
    // Names are compared ignoring case, the class name exactly and without ancestors. A control
    // with the right name but another class is not taken, but its children are still searched.
    if (SameText(c->Name(), AName) && (AClassName.empty() || CtlClassName(c) == AClassName)) return c;
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (TControl* found = ZvFindChildControl(w, AName, AClassName)) return found;
  }
  return nullptr;
}

// Each control is tested before its own children, so of two nested matches the outer one is
// returned. Only the class itself counts, not descendants, unlike ZvControlIsClass.
TControl* ZvFindChildControlByClass(TWinControl* AParent, const UnicodeString& AClassName) {
  if (!AParent) return nullptr;
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    TControl* c = AParent->Controls(i);
    if (SameText(CtlClassName(c), AClassName)) return c;
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (TControl* found = ZvFindChildControlByClass(w, AClassName)) return found;
  }
  return nullptr;
}

TMenuItem* ZvMenuItemByName(const UnicodeString& AName, TMenuItem* AIn) {
  if (!AIn) return nullptr;
  for (int i = 0; i < AIn->Count(); ++i) {
    TMenuItem* item = AIn->Items(i);
    // An item is tested before its submenu. AIn itself is not tested, only what lies below it.
    if (SameText(item->Name(), AName)) return item;
    if (TMenuItem* found = ZvMenuItemByName(AName, item)) return found;
  }
  return nullptr;
}

void ZvFillComboBox(TCustomComboBox* ACombo, const std::vector<UnicodeString>& AStrings, bool AValues) {
  if (!ACombo) return;
  // A bound framework combo stores the chosen line's index, so its value
  // list follows the lines; an unbound one keeps its own values unless the
  // caller asks for the indexes.
  TStrings* values = nullptr;
  if (auto* zcl = dynamic_cast<TZCLComboBox*>(ACombo))
    if (AValues || (!zcl->DataField().empty() && zcl->DataSource())) values = zcl->Values();
  // Both lists are held in update mode while they are filled, so that listeners see one change
  // instead of one per line. With values null only the items are written.
  TStrings* items = ACombo->Items();
  items->BeginUpdate();
  if (values) values->BeginUpdate();
  ZvFillStringArrayToStrings(AStrings, items, values);
  if (values) values->EndUpdate();
  items->EndUpdate();
}

// ---------------------------------------------------------------------------
// Measures

int CFxCtrls::CharsToPixels(TCanvas* ACanvas, TControl* AControl, int ACount, TZvAverageSize ASize,
                            bool AKeepPixelsPerInch) {
  if (!AControl || !ACanvas) return 0;
  CtlMeasureCanvasFont(*ACanvas, AControl, AKeepPixelsPerInch);
  // The average width as the system measures it: over the Latin letters.
  static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The 52 letters are divided by 26, which gives twice the average width, and adding 1 before
  // halving rounds it to the nearest pixel. Example: 390 pixels give 15, then (15 + 1) / 2 = 8 for
  // a true average of 7.5.
  int average = (ACanvas->TextWidth(kLetters) / 26 + 1) / 2;
  int maximum = ACanvas->TextWidth(u"W");
  for (char16_t ch : StringView(kLetters)) maximum = std::max(maximum, ACanvas->TextWidth(StringView(&ch, 1)));
  switch (ASize) {
    case dtMin:
      return ACount * average;
    case dtAverage:
      // One widest letter is added for every full ten characters. With an average of 7 and a
      // maximum of 12, 25 characters give 175 + 2 * 12 = 199 pixels; below ten characters the
      // result equals dtMin.
      return ACount * average + (ACount / 10) * maximum;
    case dtMax:
      return ACount * ACanvas->TextWidth(u"W");
  }
  return 0;
}

int CFxCtrls::CharsToPixels(TControl* AControl, int ACount, TZvAverageSize ASize, bool AKeepPixelsPerInch) {
  if (!AControl) return 0;
  // A one-pixel surface is enough, as text is only measured and not drawn. The canvas is declared
  // after the surface it refers to, so it is destroyed first.
  TZvCanvas surface(1, 1);
  TCanvas canvas(&surface);
  return CharsToPixels(&canvas, AControl, ACount, ASize, AKeepPixelsPerInch);
}

int CFxCtrls::TextToPixels(TCanvas* ACanvas, TControl* AControl, const UnicodeString& AText, bool AKeepPixelsPerInch) {
  if (!AControl || !ACanvas) return 0;
  CtlMeasureCanvasFont(*ACanvas, AControl, AKeepPixelsPerInch);
  // One pixel is added to the measured width: a text of 40 pixels gives 41.
  return ACanvas->TextWidth(AText) + 1;
}

int CFxCtrls::TextToPixels(TControl* AControl, const UnicodeString& AText, bool AKeepPixelsPerInch) {
  if (!AControl) return 0;
  TZvCanvas surface(1, 1);
  TCanvas canvas(&surface);
  return TextToPixels(&canvas, AControl, AText, AKeepPixelsPerInch);
}

int ZvCharsToPixels(TControl* AControl, int ACount, TZvAverageSize ASize) {
  return CFxCtrls::CharsToPixels(AControl, ACount, ASize, false);
}

int ZvTextToPixels(TControl* AControl, const UnicodeString& AText) {
  return CFxCtrls::TextToPixels(AControl, AText, false);
}

void CFxCtrls::ChangeTabStyle(TWinControl* /*AControl*/) {}

int CFxCtrls::GetToolbarMinWidth(TToolBar* AToolBar) {
  if (!AToolBar) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  int width = 0;
  // Hidden controls do not count, and gaps between controls do, since the right edge is used.
  // Controls at 0 with width 23 and at 30 with width 40 give 70.
  for (int i = 0; i < AToolBar->ControlCount(); ++i)
    if (TControl* c = AToolBar->Controls(i); c->Visible()) width = std::max(width, c->Left() + c->Width());
  return width;
}

TZvPanel* CFxCtrls::CreateBorderedPanel(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName,
                                        int ABorderWidth, int AAlign) {
  if (!AOwner) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  auto* panel = new TZvPanel(AOwner);
  panel->SetAlign(static_cast<TAlign>(AAlign));
  panel->SetBevelInner(bvNone);
  panel->SetBevelOuter(bvNone);
  panel->SetBorderWidth(ABorderWidth);
  panel->SetParent(AParent);
  // Naming comes before the caption test because setting the name can also fill in the caption.
  panel->SetName(AName);
  if (!panel->Caption().empty()) panel->SetCaption(u"");
  return panel;
}

TZvPanel* CFxCtrls::CreateLabelPanel(TComponent* AOwner, TWinControl* AParent, TCustomLabel* ALabel) {
  if (!AOwner) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  if (!AParent) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  if (!ALabel) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  auto* panel = new TZvPanel(AOwner);
  panel->SetParentBackground(true);
  panel->SetBevelInner(bvNone);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(u"");
  // The label's bounds must be read before it is moved to 0, 0. A label at 12, 40 sized 80 by 15
  // hands that rectangle to the panel and then sits in its corner, so its place on the form is
  // unchanged. AutoSize is switched on last, when the label is already inside for the panel to
  // fit.
  panel->SetBounds(ALabel->Left(), ALabel->Top(), ALabel->Width(), ALabel->Height());
  panel->SetParent(AParent);
  ALabel->SetParent(panel);
  ALabel->SetBounds(0, 0, ALabel->Width(), ALabel->Height());
  panel->SetAutoSize(true);
  return panel;
}

void CFxCtrls::PassPanelUnderAllLabels(TWinControl* AContainer) {
  if (!AContainer) ZRLAssertFailed(u"Assertion failure", "uCtlFunc", __LINE__);
  if (!TStyleManager::IsCustomStyleActive()) return;
  // Labels are collected first because CreateLabelPanel takes them out of the container and adds
  // panels, which would upset a loop over its controls. Only direct children are covered.
  std::vector<TCustomLabel*> labels;
  for (int i = 0; i < AContainer->ControlCount(); ++i)
    if (auto* l = dynamic_cast<TCustomLabel*>(AContainer->Controls(i))) labels.push_back(l);
  // All labels are descaled before the panels are made, because each panel copies its rectangle
  // from its label.
  for (TCustomLabel* l : labels)
    l->SetBounds(CFxDPIScaling::Descale(l->Left()), CFxDPIScaling::Descale(l->Top()),
                 CFxDPIScaling::Descale(l->Width()), CFxDPIScaling::Descale(l->Height()));
  for (TCustomLabel* l : labels) CreateLabelPanel(AContainer, AContainer, l);
}

bool CFxCtrls::IsDisplayed(TWinControl* AControl) {
  if (!AControl) return false;
  TCustomForm* form = GetParentForm(AControl, false);
  if (!form) return false;
  // The walk stops below the form, so the form's own Visible and Enabled do not affect the answer.
  // A control without a parent form is not displayed.
  for (TControl* c = AControl; c && c != form; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
    if (auto* sheet = dynamic_cast<TTabSheet*>(c))
      if (auto* pc = dynamic_cast<TPageControl*>(sheet->Parent()); pc && pc->ActivePage() != sheet) return false;
  }
  return true;
}

void ZvShiftFocus(TWinControl* AControl) {
  if (!AControl) return;
  TCustomForm* form = GetParentForm(AControl);
  // SetFocus raises an exception for a control that cannot take the focus, so every condition is
  // tested first and an unsuitable control is passed over silently.
  if (AControl->CanFocus() && form && form->Visible() && form->Enabled()) AControl->SetFocus();
}

void ZvLoadImageFromJPEGResource(TImage* AImage, uintptr_t AInstance, const UnicodeString& AName) {
  ZRL_ASSERT(AImage);
  TBytes data = ZvLoadResource(AInstance, AName, u"JPEG");
  TMemoryStream s;
  if (!data.empty()) s.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  // Writing leaves the position at the end of the stream; the loader has to start reading at the
  // beginning.
  s.SetPosition(0);
  // Decoded whole first: a damaged picture leaves the control's as it was.
  TBitmap decoded;
  TPicture::FindFormat(u"jpg")->Load(s, decoded);
  AImage->Picture().Bitmap().Assign(&decoded);
}

// ---------------------------------------------------------------------------
// The controls an object data set makes follow the rights on its object

namespace {
// Lets the data sets work with controls through an interface: they ask for a control's field, its
// children and finally the switch, while the rules themselves stay in this unit.
class TZvCtlReadOnlyControlsService : public TInterfacedObject, public virtual IZvReadOnlyControlsService {
 public:
  bool GetDataField(TControl* AControl, UnicodeString& ADataField) override {
    // On false ADataField is left unchanged, so the caller has to look at the answer first. A
    // control with an empty DataField still answers true.
    if (!CtlHasProp(AControl, u"DataField")) return false;
    ADataField = ZvGetStrProp(AControl, u"DataField");
    return true;
  }
  void GetWalkChildren(TControl* AControl, std::vector<TControl*>& AChildren, bool& AUpdateSelf) override {
    AChildren.clear();
    AUpdateSelf = true;
    if (CtlIsPageControl(AControl)) {
      // The pages are walked, the page control itself is not updated.
      AUpdateSelf = false;
      auto* pc = dynamic_cast<TPageControl*>(AControl);
      for (int i = 0; pc && i < pc->PageCount(); ++i) AChildren.push_back(pc->Pages(i));
      return;
    }
    if (auto* w = dynamic_cast<TWinControl*>(AControl))
      for (int i = 0; i < w->ControlCount(); ++i) AChildren.push_back(w->Controls(i));
  }
  void SetReadOnly(TControl* AControl, bool AReadOnly) override { ZvSetReadOnly({AControl}, AReadOnly); }
};
}  // namespace

void uCtlFuncInitialization() {
  // The service is handed over as a counted reference, and finalization replaces it with null to
  // let it go.
  ZvSetReadOnlyControlsService(IRef<IZvReadOnlyControlsService>(MakeObj<TZvCtlReadOnlyControlsService>()));
}

void uCtlFuncFinalization() { ZvSetReadOnlyControlsService(nullptr); }

void ZvSelfPaintedListParams(TCreateParams& AParams, TFormBorderStyle ABorderStyle, bool ACtl3D) {
  // Clipping applies whatever the border, so the list does not paint over its child windows.
  // Without a single border the other flags stay as they came in.
  AParams.Style |= WS_CLIPCHILDREN;
  if (ABorderStyle != TFormBorderStyle::bsSingle) return;
  if (ACtl3D) {
    // The flat border is removed when the sunken edge is set, otherwise the window would show
    // both.
    AParams.Style &= ~WS_BORDER;
    AParams.ExStyle |= WS_EX_CLIENTEDGE;
  } else {
    AParams.Style |= WS_BORDER;
  }
}

void ZvStartVertScrollRange(TWinControl* AControl) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // The mask restricts the call to the range, so the bar's page size and position are not written.
  si.fMask = SIF_RANGE;
  si.nMin = 0;
  si.nMax = 4;
  SetScrollInfo(AControl->Handle(), SB_VERT, si, false);
}

TZvScrollBox* ZvSubstituteScrollBox(TComponent* AOwner, TWinControl* AContainer) {
  auto* box = new TZvScrollBox(AOwner);
  box->SetAlign(alClient);
  box->SetBorderStyle(TFormBorderStyle::bsNone);
  box->SetParentBackground(false);
  // Windowed controls by tab order, the others before them.
  std::vector<std::pair<int, TControl*>> moved;
  for (int i = 0; i < AContainer->ControlCount(); ++i) {
    TControl* c = AContainer->Controls(i);
    auto* w = dynamic_cast<TWinControl*>(c);
    moved.emplace_back(w ? w->TabOrder() : -1, c);
  }
  // The key -1 puts controls without a window ahead of tab order 0, and the stable sort keeps
  // their relative order. A label, an edit with tab order 1 and a button with 0 are moved as
  // label, button, edit.
  std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  box->SetParent(AContainer);
  // The theme check looks at the box's parents, so it has to follow SetParent.
  if (TStyleManager::IsCustomStyleActive() && CFxTheme::CheckTabSheetParent(box)) {
    box->SetColor(CFxTheme::GetTabSheetColor());
    box->SetParentColor(false);
  }
  for (auto& [key, control] : moved) control->SetParent(box);
  return box;
}
