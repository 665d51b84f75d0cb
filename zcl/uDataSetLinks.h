// The framework's data links: TZvDataLink turns the platform's data-link
// notifications into assignable events, TZvFieldDataLink is the field link
// of every data-aware control. Both add an Enabled switch (through
// IZvDataSetDataLink): while off nothing reaches the control, and switching
// on again replays the state, data change (or reset) first, then editing.
#pragma once

#include <functional>

#include "DB.h"
#include "iDataSet.h"

// Counts no references: the link's owner frees it.
#define OLVAR_UNCOUNTED_DATALINK                                                   \
  int32_t _AddRef() override { return -1; }                                         \
  int32_t _Release() override { return -1; }                                        \
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {                   \
    if (iid == IZvDataSetDataLink::IID) {                                           \
      *obj = static_cast<IZvDataSetDataLink*>(this);                                \
      return S_OK;                                                                  \
    }                                                                               \
    *obj = nullptr;                                                                 \
    return E_NOINTERFACE;                                                           \
  }

using TZvDataSetScrollEvent = std::function<void(int Distance)>;
using TZvDataSetFocusControlEvent = std::function<void(TField** Field)>;

class TZvDataLink : public TDataLink, public virtual IZvDataSetDataLink {
 public:
  OLVAR_UNCOUNTED_DATALINK
  bool GetEnabled() override { return fEnabled; }
  void SetEnabled(bool Value) override;

  TNotifyEventFn OnDataSetChanged, OnActiveChanged, OnEditingChanged, OnUpdateData;
  TFieldNotifyEvent OnRecordChanged;
  TZvDataSetScrollEvent OnDataSetScrolled;
  TZvDataSetFocusControlEvent OnFocusControl;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void EditingChanged() override;
  void FocusControl(TField** Field) override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  bool fEnabled = true;
};

class TZvFieldDataLink : public TFieldDataLink, public virtual IZvDataSetDataLink {
 public:
  OLVAR_UNCOUNTED_DATALINK
  bool GetEnabled() override { return fEnabled; }
  void SetEnabled(bool Value) override;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;
  // A request for the link's own field focuses its window control (tab
  // sheets above it opened first); served when the control has the focus.
  void FocusControl(TField** Field) override;

 private:
  // The platform's state keeping, without its events while disabled.
  void Quietly(const std::function<void()>& AProc);
  bool fEnabled = true;
};
