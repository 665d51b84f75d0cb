// The rounding panel: a rounding kind from a list and a step typed into a
// number edit, both one 32-bit rounding value that the panel reads from
// and writes to an integer field.
#pragma once

#include <memory>

#include "iDataLinkControl.h"
#include "iZRLFloats.h"
#include "uZCLPanel.h"

class TDataSource;
class TZvFieldDataLink;
class TZvLabel;
class TZvComboBox;
class TZvNumEdit;

class TZvDBRoundPanel : public TZCLCustPanel, public virtual IZvDataLinkControl {
 public:
  explicit TZvDBRoundPanel(TComponent* AOwner);
  ~TZvDBRoundPanel() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  UnicodeString DataField() const;
  void SetDataField(const UnicodeString& AValue);
  bool ReadOnly() { return GetReadOnly(); }
  int DecimalPlaces() const;
  void SetDecimalPlaces(int AValue);
  TZvRounding Value();
  void SetValue(TZvRounding AValue);
  TZvNotifyEvent OnChange;
  void RoundComboBoxSetFocus();
  void RoundNumEditSetFocus();

  TZvLabel* Label() const { return fLabel; }
  TZvComboBox* ComboBox() const { return fComboBox; }
  TZvNumEdit* NumEdit() const { return fNumEdit; }
  TZvFieldDataLink* DataLink() const { return FDataLink.get(); }

  // IZvDataLinkControl
  bool IsDataLinkActive() override;
  bool GetDataLinkEnabled() override;
  void SetDataLinkEnabled(bool AValue) override;

  virtual bool GetReadOnly();
  virtual void SetReadOnly(bool AValue);
  void Dispatch(TMessage& Message) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TZvFieldDataLink* Link();
  bool Active();
  void UpdateControls();
  void ApplyReadOnly(bool AReadOnly);
  void ControlChange(TObject* Sender);
  void ControlExit(TObject* Sender);
  void ControlKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ControlKeyPress(TObject* Sender, char16_t& Key);
  void ComboDropDown(TObject* Sender);
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);

  std::unique_ptr<TZvFieldDataLink> FDataLink;
  TZvLabel* fLabel = nullptr;
  TZvComboBox* fComboBox = nullptr;
  TZvNumEdit* fNumEdit = nullptr;
  TZvRounding fValue;
  bool fValueNotSet = true;
  bool fReadOnly = false;
  bool fHidden = false;  // the field's data may not be shown
  // While a failed update on leaving gives the panel the focus back: that
  // leaves the control again, which must not update once more.
  bool fRefocusing = false;
};

void uZvDBRoundPanelInitialization();
void uZvDBRoundPanelFinalization();
