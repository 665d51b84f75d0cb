// The framework's check box: unbound a plain check box, bound to a field
// it reads and writes Boolean fields, integer fields and texts (with
// ";"-separated texts for checked and unchecked, the first one written).
// A field hidden by the protection of personal data shows grey and makes
// the box read-only. Under a custom style its hook paints it in the
// framework's colours.
#pragma once

#include <memory>

#include "StdCtrls.h"
#include "Styles.h"
#include "iCorrectDataProtectionAccessible.h"
#include "iDataLinkControl.h"
#include "uDataLinkEventStates.h"
#include "uZCLControlFieldLink.h"

class TDataSource;
class TField;
class TZvFieldDataLink;

class TZCLCustCheckBox : public TZCLProtectedFieldControl<TCustomCheckBox, TZCLCustCheckBox> {
 public:
  explicit TZCLCustCheckBox(TComponent* AOwner);
  ~TZCLCustCheckBox() override;

  // The bound field while the link is active, else nil.
  TField* Field() const;
  bool ReadOnly();
  void SetReadOnly(bool AValue);
  const UnicodeString& ValueChecked() const { return fValueCheck; }
  void SetValueChecked(const UnicodeString& AValue);
  const UnicodeString& ValueUnchecked() const { return fValueUncheck; }
  void SetValueUnchecked(const UnicodeString& AValue);
  bool IsValueCheckedStored() const;
  bool IsValueUncheckedStored() const;
  bool IsCheckedStored();
  bool IsCaptionStored();
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool AValue) { fTransparent = AValue; }
  bool PageHeader() const { return fPageHeader; }
  void SetPageHeader(bool AValue) { fPageHeader = AValue; }
  // The caption at the right of the box (taRightJustify, the default) or
  // at its left (BS_LEFTTEXT).
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);

  // The state the field gives while the link is active, else State.
  TCheckBoxState DataFieldState();
  virtual void UpdateCheckState();
  // The caption's width on the control's font + 18.
  virtual int GetOptimalWidth();

  void Toggle() override;
  void Click() override;
  void SetEnabled(bool AValue) override;
  void Loaded() override;
  void SetName(const UnicodeString& AValue) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void KeyPress(char16_t& Key) override;
  void CreateParams(TCreateParams& AParams) override;
  bool LinkActive() const;
  bool FieldAccessible() const;
  TCheckBoxState ReadFieldState();
  void DataChange(TObject* Sender);
  void UpdateData(TObject* Sender);

  bool fReadOnly = false;
  UnicodeString fValueCheck = u"True", fValueUncheck = u"False";
  bool fTransparent = true;
  bool fPageHeader = false;
  TZvDataLinkEventStates fInternalState;
  TAlignment fAlignment = taRightJustify;
};

class TZCLCheckBox : public TZCLCustCheckBox {
 public:
  using TZCLCustCheckBox::TZCLCustCheckBox;
};

// Paints the framework's check box (and radio button) under a custom
// style: a 14-pixel box centred at the left (or a full-height strip at the
// right), the caption 3 pixels beside it in the style manager's colours,
// condensed while checked or under the mouse, and the focus frame.
class TZCLCustCheckBoxStyleHook : public TCheckBoxStyleHook {
 public:
  explicit TZCLCustCheckBoxStyleHook(TControl* AControl);
  // The box's rectangle and the caption's, in the control's coordinates.
  TRect BoxRect();
  TRect CaptionRect(TZvCanvas* ACanvas);
  // Right-to-left, or BS_LEFTTEXT.
  bool IsRightAligned();

 protected:
  void Paint(TZvCanvas* ACanvas) override;
  // Whether the caption is drawn condensed (checked or under the mouse;
  // the radio button adds the focus).
  virtual bool CondensedText();
  static constexpr int kBoxSize = 14;
};

void uZCLCheckBoxInitialization();
void uZCLCheckBoxFinalization();
