// The framework's radio group: a choice among fixed options, unbound or
// bound to a field whose stored value per option (Values) may differ from
// the option's caption. A field hidden by the protection of personal data
// selects nothing and makes the group read-only; single options can be
// disabled. Under a custom style its hook paints the frame and the
// caption in the framework's look.
#pragma once

#include <memory>

#include "ExtCtrls.h"
#include "Styles.h"
#include "iCorrectDataProtectionAccessible.h"
#include "iDataLinkControl.h"
#include "uZCLControlFieldLink.h"

class TDataSource;
class TField;
class TStringList;
class TZvFieldDataLink;

class TZCLRadioGroup : public TZCLProtectedFieldControl<TCustomRadioGroup, TZCLRadioGroup> {
 public:
  explicit TZCLRadioGroup(TComponent* AOwner);
  ~TZCLRadioGroup() override;

  TField* Field() const;
  // Assigning the options or their values reads the field again.
  void SetItems(const TStrings& AValue);
  TStringList* Values() const { return fValues.get(); }
  void SetValues(const TStrings& AValue);
  // While bound the value last set (also one no option has); unbound the
  // selected option's value. Setting it selects the option of that value.
  UnicodeString Value() const;
  void SetValue(const UnicodeString& AValue);
  // The stored value of option I: its line of Values when not empty, else
  // its caption.
  UnicodeString ItemValue(int AIndex) const;
  bool ItemEnabled(int AIndex) const;
  // Disabling the selected option clears the selection first.
  void SetItemEnabled(int AIndex, bool AValue);
  void SetItemFocus(int AIndex);
  bool ReadOnly();
  void SetReadOnly(bool AValue);
  bool IsCaptionStored();
  TZvNotifyEvent OnChange;

  virtual void Change();
  bool CanModify() override;
  void Click() override;
  void Loaded() override;
  void SetName(const UnicodeString& AValue) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void KeyPress(char16_t& Key) override;
  bool LinkActive() const;
  bool FieldAccessible() const;
  void DataChange(TObject* Sender);
  void UpdateData(TObject* Sender);

  UnicodeString fValue;
  std::unique_ptr<TStringList> fValues;
  bool fInSetValue = false;
  bool fReadOnly = false;
};

// The radio group under a custom style: the caption 10 pixels from the
// edge, condensed, in the style manager's colours; the frame interrupted
// round it. A group without caption keeps the caption's height above its
// frame unless GetDrawFrameFromTop answers true.
class TZCLRadioGrouptStyleHook : public TGroupBoxStyleHook {
 public:
  using TGroupBoxStyleHook::TGroupBoxStyleHook;
  TRect GetCaptionRect(HDC ACanvas) override;
  TRect GetFrameRect(HDC ACanvas);
  virtual bool GetDrawFrameFromTop() { return false; }

 protected:
  void Paint(HDC ACanvas) override;
};

void uZCLRadioGroupInitialization();
void uZCLRadioGroupFinalization();
