// The scroll box of the framework's leaf layer, the base of the definable
// panels: an application context and a user context of its own, bars that
// track the thumb, no parent background outside the designer, and a
// print-client request answered by painting on its own window.
#pragma once

#include "iZRLObjects.h"
#include "iZelvo.h"
#include "uZCLScrollBox.h"

class TZvScrollBox : public TZCLScrollBox, public virtual IZvAppContext2, public virtual IZvAppContext,
                     public virtual IZvContextualObject {
 public:
  explicit TZvScrollBox(TComponent* AOwner);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  // The stored context, else the process's.
  IRef<IZvApplicationContext> GetAppContext() override;
  void InitContext(const IRef<IZvContext>& AContext) { fContext = AContext; }
  IRef<IZvContext> GetContext() override { return fContext; }

  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  // Off in Loaded outside the designer.
  bool ParentBackground() { return ControlStyle().Contains(csParentBackground); }
  void SetParentBackground(bool AValue);

 private:
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvContext> fContext;
};

void uZvScrollBoxInitialization();
void uZvScrollBoxFinalization();
