#include "uDataSetLinks.h"

#include "Controls.h"
#include "iZRLScope.h"
#include "uHelperTWinControl.h"

// ---------------------------------------------------------------------------
// TZvDataLink

void TZvDataLink::SetEnabled(bool Value) {
  if (Value == fEnabled) return;
  fEnabled = Value;
  if (fEnabled) {
    DataSetChanged();
    EditingChanged();
  }
}

void TZvDataLink::ActiveChanged() {
  TDataLink::ActiveChanged();
  if (fEnabled && OnActiveChanged) OnActiveChanged(this);
}

void TZvDataLink::DataSetChanged() {
  TDataLink::DataSetChanged();
  if (fEnabled && OnDataSetChanged) OnDataSetChanged(this);
}

void TZvDataLink::DataSetScrolled(int Distance) {
  TDataLink::DataSetScrolled(Distance);
  if (fEnabled && OnDataSetScrolled) OnDataSetScrolled(Distance);
}

void TZvDataLink::EditingChanged() {
  TDataLink::EditingChanged();
  if (fEnabled && OnEditingChanged) OnEditingChanged(this);
}

void TZvDataLink::FocusControl(TField** Field) {
  TDataLink::FocusControl(Field);
  if (fEnabled && OnFocusControl) OnFocusControl(Field);
}

void TZvDataLink::RecordChanged(TField* Field) {
  TDataLink::RecordChanged(Field);
  if (fEnabled && OnRecordChanged) OnRecordChanged(Field);
}

void TZvDataLink::UpdateData() {
  TDataLink::UpdateData();
  if (fEnabled && OnUpdateData) OnUpdateData(this);
}

// ---------------------------------------------------------------------------
// TZvFieldDataLink

void TZvFieldDataLink::SetEnabled(bool Value) {
  if (Value == fEnabled) return;
  fEnabled = Value;
  if (fEnabled) {
    Reset();
    EditingChanged();
  }
}

void TZvFieldDataLink::Quietly(const std::function<void()>& AProc) {
  if (fEnabled) {
    AProc();
    return;
  }
  TNotifyEventFn data = std::move(OnDataChange), editing = std::move(OnEditingChange),
                 update = std::move(OnUpdateData), active = std::move(OnActiveChange);
  OnDataChange = OnEditingChange = OnUpdateData = OnActiveChange = nullptr;
  auto restore = [&] {
    OnDataChange = std::move(data), OnEditingChange = std::move(editing);
    OnUpdateData = std::move(update), OnActiveChange = std::move(active);
  };
  TZvScopeExit atEnd([&] { restore(); });
  AProc();
}

void TZvFieldDataLink::ActiveChanged() {
  Quietly([this] { TFieldDataLink::ActiveChanged(); });
}
void TZvFieldDataLink::EditingChanged() {
  Quietly([this] { TFieldDataLink::EditingChanged(); });
}
void TZvFieldDataLink::LayoutChanged() {
  Quietly([this] { TFieldDataLink::LayoutChanged(); });
}
void TZvFieldDataLink::RecordChanged(TField* Field) {
  Quietly([this, Field] { TFieldDataLink::RecordChanged(Field); });
}
void TZvFieldDataLink::UpdateData() {
  Quietly([this] { TFieldDataLink::UpdateData(); });
}

void TZvFieldDataLink::FocusControl(TField** Field) {
  if (!Field || !*Field || *Field != this->Field()) return;
  auto* control = dynamic_cast<TWinControl*>(Control());
  if (!control) return;
  TWinControlHelper::TrySetFocus(control);
  if (control->Focused()) *Field = nullptr;
}
