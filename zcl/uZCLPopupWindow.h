// The drop-down side of the framework edits' popup protocol: the popup
// window base (a thin-bordered popup, child of its edit, that never takes
// the focus and never activates, reporting back through one close-up
// callback), the value holder a popup hands its value in, the popup
// calendar with its month calendar, and the date and time steps its keys
// and the date edits use.
#pragma once

#include <functional>

#include "ComCtrls.h"
#include "iZRLObjects.h"

using TDate = TDateTime;

template <class T>
struct IZvPopupValue : public virtual IInterface {
  // One identifier for every value type.
  static constexpr TGUID IID{0xDAC792AD, 0x3B72, 0x4BB2, {0x9C, 0x9C, 0x32, 0x6C, 0x7C, 0xBA, 0x4D, 0x8B}};
  virtual void SetValue(const T& AValue) = 0;
  virtual T GetValue() = 0;
};

template <class T>
class TZvPopupValue : public TZRLInterfacedObject, public virtual IZvPopupValue<T> {
 public:
  TZvPopupValue() : fValue() {}
  explicit TZvPopupValue(const T& AValue) : fValue(AValue) {}
  void SetValue(const T& AValue) override { fValue = AValue; }
  T GetValue() override { return fValue; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvPopupValue<T>>(this, iid, obj);
  }

 private:
  T fValue;
};

// The value of a holder given as an interface; the interface-cast error
// when it is no holder of T.
template <class T>
T ZvPopupValueOf(const IRef<IInterface>& AValue) {
  auto* v = dynamic_cast<IZvPopupValue<T>*>(AValue.get());
  if (!v) throw EIntfCastError(u"Interface not supported");
  return v->GetValue();
}

using TZvCloseUpEvent = std::function<void(bool Accept)>;

class TZCLPopupWindow : public TCustomControl {
 public:
  // AOwner is the editor, and the popup's parent.
  explicit TZCLPopupWindow(TComponent* AOwner);

  virtual void CloseUp(bool AAccept);
  // The value as an IZvPopupValue<T>.
  virtual IRef<IInterface> GetValue() = 0;
  virtual void SetValue(const IRef<IInterface>& AValue) = 0;
  virtual UnicodeString GetPopupText() { return {}; }
  // Shows the popup at a screen point without activating it.
  virtual void Show(TPoint AOrigin);
  void Hide();
  // Repaints the editor's text area at once.
  void InvalidateEditor();
  TWinControl* Editor() const { return fEditor; }
  // The edit's key-down events while the popup is open.
  void EditorKeyDown(uint16_t& Key, TShiftState Shift) { KeyDown(Key, Shift); }

  TZvCloseUpEvent OnCloseUp;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void KeyPress(char16_t& Key) override { TCustomControl::KeyPress(Key); }
  void PopupMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);

 private:
  TWinControl* fEditor = nullptr;
};

// Whether AControl lies inside the edit: one of its children, its popup
// window or a control on that popup (the edit itself does not count).
bool ZvPopupBelongsTo(TControl* AControl, TWinControl* AEdit);

class TZCLMonthCalendar : public TMonthCalendar {
 public:
  explicit TZCLMonthCalendar(TComponent* AOwner);
  // A left click (no shift key) on a day cell, of this month or a
  // neighbour's.
  TZvNotifyEvent OnSelectDay;

 protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};

class TZCLPopupCalendar : public TZCLPopupWindow {
 public:
  explicit TZCLPopupCalendar(TComponent* AOwner);
  TZCLMonthCalendar* Calendar() const { return fCalendar; }
  IRef<IInterface> GetValue() override;
  void SetValue(const IRef<IInterface>& AValue) override;
  void Show(TPoint AOrigin) override;
  // Room for the one-pixel border round the calendar.
  void AdjustPanelSize();
  // The edit forwards its key-down events here while the popup is open.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  TZCLMonthCalendar* fCalendar = nullptr;
};

TZCLPopupCalendar* CreatePopupCalendar(TWinControl* AOwner);

// Date and time steps (days; the fraction is the time of day): the
// increments do not wrap at the end of a day, the decrements wrap below 0
// into the same day's late hours.
class CFxMonthCalendar {
 public:
  CFxMonthCalendar() = delete;
  static TDateTime IncMonth(TDateTime ADate);
  static TDateTime DecMonth(TDateTime ADate);
  static TDateTime IncYear(TDateTime ADate);
  static TDateTime DecYear(TDateTime ADate);
  static TDateTime IncHour(TDateTime ATime);
  static TDateTime DecHour(TDateTime ATime);
  static TDateTime IncMin(TDateTime ATime);
  static TDateTime DecMin(TDateTime ATime);
  static TDateTime IncSec(TDateTime ATime);
  static TDateTime DecSec(TDateTime ATime);
  static TDateTime NvlDate(TDateTime ADateValue, TDateTime ADefaultValue);
};

// The shift state as the key messages' long parameter: 4 Shift, 8 Ctrl.
LPARAM iShiftStateToKeys(TShiftState AShift);
