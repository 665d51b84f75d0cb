// The framework's label: the platform's label that can show a data-set
// field (protected fields as "*****"), look like a hyperlink in the colour
// style's link colour, be written vertically, and take its font colour
// from the panel it lies on.
#pragma once

#include <memory>

#include "DB.h"
#include "StdCtrls.h"
#include "iDataLinkControl.h"

class TZCLCustLabel : public TCustomLabel, public virtual IZvDataLinkControl {
 public:
  enum TZCLCustLabelStyle { lsDefault, lsLink };

  explicit TZCLCustLabel(TComponent* AOwner);
  ~TZCLCustLabel() override;

  UnicodeString DataField() const;
  virtual void SetDataField(const UnicodeString& AValue);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  // The bound field (nullptr unless the field link is active).
  TField* Field() const;
  TDataLink* DataLink() const { return fDataLink.get(); }
  // Installs another link (the expression label's).
  void SetDataLinkObject(std::unique_ptr<TDataLink> ALink);
  void FreeDataLink();

  bool VerticalUp() const { return fVerticalUp; }
  void SetVerticalUp(bool AValue);
  bool VerticalDown() const { return fVerticalDown; }
  void SetVerticalDown(bool AValue);
  TZCLCustLabelStyle Style() const { return fStyle; }
  void SetStyle(TZCLCustLabelStyle AValue);
  // Switching AutoSize on for a label in a control grid (a fixed data
  // source) is refused.
  void SetAutoSize(bool AValue);
  bool IsCaptionStored();
  // The field text of an active field link: "*****" for a field the data
  // set hides, "" for a zero date, else the display text.
  UnicodeString FieldText();

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void SetName(const UnicodeString& AValue) override;
  void ChangeScale(int M, int D) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // IZvDataLinkControl
  bool IsDataLinkActive() override;
  bool GetDataLinkEnabled() override;
  void SetDataLinkEnabled(bool Value) override;

 protected:
  virtual void CreateDataLink();
  virtual void DataChange(TObject* Sender);
  // The expression label evaluates its expression again here.
  virtual void RefreshValue() {}
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TFieldDataLink* FieldLink() const;
  bool FieldLinkActive() const;
  void ApplyLinkLook();
  void ApplyPanelFontColor();
  void SetVertical(bool AValue, bool& AThis, bool& AOther, int AOrientation);
  std::unique_ptr<TDataLink> fDataLink;
  TZCLCustLabelStyle fStyle = lsDefault;
  bool fVerticalDown = false, fVerticalUp = false;
};

class TZCLLabel : public TZCLCustLabel {
 public:
  using TZCLCustLabel::TZCLCustLabel;
};
