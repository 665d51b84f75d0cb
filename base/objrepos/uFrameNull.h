// The inner frame of a frame whose form does not exist yet: it does
// nothing, so the frame needs no checks for a missing form.
#pragma once

#include "iFrame.h"
#include "iZRLObjects.h"
#include "iZelvo.h"
#include "uZvObjects.h"

class TZvNullFrame : public TZvInterfacedObject,
                     public virtual IZvDisposable,
                     public virtual IZvContextualObject2,
                     public virtual IZvAppContext2,
                     public virtual IZvFrame {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Dispose() override {}
  void InitContext(const IRef<IZvContext>&) override {}
  void ConnectToAppContext(const IRef<IZvApplicationContext>&) override {}
  void Activate() override {}
  void Deactivate() override {}
  bool GetActivated() override { return false; }
  void Refresh() override {}
  UnicodeString GetName() override { return UnicodeString(); }
  void SetName(const UnicodeString&) override {}
  void LoadProperties(TZvParameters*) override {}
  void SaveProperties(TZvParameters*) override {}
  void ResetToDefault() override {}
  bool GetReadOnly() override { return false; }
  void SetReadOnly(bool) override {}
  void FocusControl(TDataSource*, const UnicodeString&, bool&) override {}
  bool CanLeave() override { return true; }
  void Resync() override {}
  void SetFirstFocus() override {}
};
