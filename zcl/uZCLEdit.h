// The framework edits: the edit base (binding to one field of a data set
// with personal-data protection, a read-only state made of its own flag,
// the link's and the protection's, Enter/Escape/Ctrl+Enter handling,
// guarded clipboard and undo messages with roll-back, and the edit's half
// of the drop-down popup protocol) and the buttoned edit with its embedded
// button. The rules stand in docs/contracts/edits.md.
#pragma once

#include <memory>

#include "DB.h"
#include "Mask.h"
#include "iZCLEdit.h"

class TZCLPopupWindow;
class TCanvas;

// The field data link of the edits: the platform's with an Enabled flag.
class TZCLEditDataLink : public TFieldDataLink {
 public:
  bool Enabled = true;
};

class TZCLCustEdit : public TCustomMaskEdit, public virtual IZvDataLinkControl,
                     public virtual IZvCorrectDataProtectionAccessible {
 public:
  explicit TZCLCustEdit(TComponent* AOwner);
  ~TZCLCustEdit() override;

  // Components are owned, not counted.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  UnicodeString DataField() const;
  void SetDataField(const UnicodeString& AValue);
  // The link's field while bound.
  TField* Field() const;
  TZCLEditDataLink* DataLink() const { return fDataLink.get(); }
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  void SetEnabled(bool AValue) override;
  bool ShowFrameOnFocus() const { return fShowFrameOnFocus; }
  void SetShowFrameOnFocus(bool AValue) { fShowFrameOnFocus = AValue; }
  bool AutoSelectOnEnter() const { return fAutoSelectOnEnter; }
  void SetAutoSelectOnEnter(bool AValue) { fAutoSelectOnEnter = AValue; }
  TAlignment Alignment() const { return fAlignment; }
  bool PopupVisible() { return IsPopupVisible(); }
  bool FocusFlag() const { return fFocused; }
  // The width of the caret the edit last made (0 while a popup hides it).
  int CaretWidth() const { return fCaretWidth; }
  bool DisableWhispererWindowUpdate() const { return fDisableWhispererWindowUpdate; }
  // Bound: the link has a data source, a field name and a data set.
  bool IsBound() const;
  // The popup, made through CreatePopup on first use.
  TZCLPopupWindow* GetPopup();
  void FreePopup();
  // Text goes to the form file only for an unbound edit whose text is not
  // its name.
  bool IsTextStored() const;

  // IZvDataLinkControl, IZvCorrectDataProtectionAccessible.
  bool DataLinkIsActive() override { return IsBound(); }
  bool GetDataLinkEnabled() override;
  void SetDataLinkEnabled(bool AValue) override;
  void CorrectDataProtectionAccessible() override { SetReadOnly(fBaseReadOnly); }

  // Introduced operations, in their slot order.
  virtual void DataFieldChanged() {}
  virtual void DataSourceChanged() {}
  virtual bool ReservedBooleanHook() { return false; }
  virtual void BeforeUpdateData() { ValidateEdit(); }
  virtual void UpdateData();
  virtual void BeforeActiveChange(TObject*) {}
  virtual void ActiveChange() {}
  virtual void BeforeDataChange(TObject*) {}
  virtual void DataChange();
  virtual void BeforeEditingChange(TObject*) {}
  virtual void EditingChange();
  virtual void SetEditReadOnly(bool AValue) { TCustomEdit::SetReadOnly(AValue); }
  virtual TZCLPopupWindow* CreatePopup() { return nullptr; }
  virtual void DoDropDown() {}
  virtual void DoCloseUp() {}
  virtual bool IsPopupValueChanged() { return false; }
  virtual void AcceptPopupValue() {}
  virtual bool IsPopupVisible();
  virtual void DropDown(bool ADisableEdit);
  virtual void CloseUp(bool AAccept);
  virtual bool AcceptOnAutoCloseUp() { return false; }
  virtual bool CanAcceptWithoutPopup() { return false; }
  virtual bool IsValidChar(char16_t AKey);
  virtual bool CanExit() { return true; }
  virtual void UpdateFocusState() {}
  virtual void CheckCursorHook() { CheckCursor(); }
  virtual void EditErrorRestored() {}
  virtual void AfterPaste() {}
  virtual void AfterCut() {}
  virtual void AfterUndo() {}
  virtual void AfterClear() {}
  virtual void BeforePaste();
  virtual void BeforeCut();
  virtual void BeforeUndo();
  virtual void BeforeClear();
  virtual void UnboundTextChanged() {}
  virtual void BeforeExitUpdate() {}

  bool EditCanModify() override;
  void Reset() override;
  void Change() override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateDataLink();
  void SelectAllText();
  // During a focus change (exit) the focus returns once the change is done.
  void TakeFocusBack(bool AAfterFocusChange = false);
  // The clipboard and undo messages: before-hook, the operation, roll-back.
  void GuardedClipboard(TMessage& Message, void (TZCLCustEdit::*ABefore)(), void (TZCLCustEdit::*AAfter)());
  bool DataProtectionAccessible() const;
  // The value step of an accepted popup.
  bool AcceptValueStep();

  std::unique_ptr<TZCLEditDataLink> fDataLink;
  bool fShowFrameOnFocus = true;
  // A canvas descendants may make for their painting.
  std::unique_ptr<TCanvas> fEditCanvas;
  bool fFocused = false;
  bool fAutoSelectOnEnter = false;
  bool fBaseReadOnly = false;
  TZCLPopupWindow* fPopup = nullptr;
  bool fDisableWhispererWindowUpdate = false;
  bool fDisableEditOnPopup = false;
  bool fForcedFocusOnPopupClose = true;
  TAlignment fAlignment = taLeftJustify;
  int fCaretWidth = 1;
};


// How often an edit refused a typed character with the default beep.
int ZvEditBeepCount();

// Unit start and end (counted): the edits' classes in the class registry.
void uZCLEditInitialization();
void uZCLEditFinalization();
