// The framework's data-aware combo box: the platform combo bound to one
// field through the framework's field link, with stored values other than
// the item texts (Values), "*****" for fields hidden by personal-data
// protection, a read-only state that also disables and greys it, a list as
// wide as its longest item, an optional completion that takes the list's
// letter case, and cut, paste, clear and undo through the edit-operation
// protocol. Under a custom style its hook paints a rounded edit face in the
// framework's named colours with the button from "ComponentImages".
#pragma once

#include <memory>

#include "StdCtrls.h"
#include "Styles.h"
#include "iDataLinkControl.h"
#include "iZCLEdit.h"
#include "uZCLControlFieldLink.h"

class TDataSource;
class TField;
class TStringList;
class TZvFieldDataLink;
class TZCLImageList;
class TBitmap;
class TCanvas;

class TZCLCustComboBox : public TZCLProtectedFieldControl<TCustomComboBox, TZCLCustComboBox> {
 public:
  explicit TZCLCustComboBox(TComponent* AOwner);
  ~TZCLCustComboBox() override;

  // The bound field, nil when not bound.
  TField* GetField() const;
  bool ReadOnly() const;
  void SetReadOnly(bool AValue);
  TStrings* Values() const;
  void SetValues(const TStrings& AValue);
  bool EnableValues() const;
  // -1: the list fits its items.
  int DroppedWidth() const { return fDroppedWidth; }
  void SetDroppedWidth(int AValue) { fDroppedWidth = AValue; }
  bool CorrectCaseByList() const { return FCorrectCaseByList; }
  void SetCorrectCaseByList(bool AValue) { FCorrectCaseByList = AValue; }
  TNotifyEvent OnValueChanged;
  // What the control would store: the text, or the selected item's value.
  UnicodeString CurrentValue();
  // Sorts Items, each keeping its object.
  void SortItems();
  bool IsBound() const;
  // The form file keeps ItemIndex and Text only for an unbound control.
  bool IsItemIndexStored();
  bool IsTextStored();
  bool IsValuesStored() const;

  // The edit-operation steps, in this class's order.
  virtual void EditOperationFailed() {}
  virtual void AfterPaste() {}
  virtual void AfterCut() {}
  virtual void AfterUndo() {}
  virtual void AfterClear() {}
  virtual void BeforeCut();
  virtual void BeforePaste();
  virtual void BeforeUndo();
  virtual void BeforeClear();
  virtual void AfterUnboundEdit() {}

  void SetItemIndex(int AValue) override;
  void SetItems(const TStrings& AValue) override;
  void SetStyle(TComboBoxStyle AValue) override;
  void ComboWndProc(TMessage& Message, HWND AComboWnd) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Change() override;
  void Click() override;
  void DropDown() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  void Loaded() override;

 protected:
  void CreateWnd() override;
  void SetName(const UnicodeString& AValue) override;
  // The items and their values in the form file.
  void DefineProperties(TFiler* Filer) override;
  // Shows V: selects its item, or (edit styles) sets the text.
  void ShowValue(const UnicodeString& AValue, bool AForce);
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  bool FieldAccessible() const;
  bool HasEditStyle() const { return Style() == csDropDown || Style() == csSimple; }

 private:
  void ValuesChanged(TObject* Sender);
  void EditOperation(void (TZCLCustComboBox::*ABefore)(), void (TZCLCustComboBox::*AAfter)());
  // The completion of the case-correcting mode; true when the key is used.
  void CorrectCaseKeyPress(char16_t& Key);
  bool CompleteText(const UnicodeString& AText);
  void DeleteTextRange(int AStart, int ALength);
  // The current value marked modified and written to the record.
  void WriteChoice();
  void SetEditReadOnly(bool AValue);
  // The item index a form file gives before its items: chosen once they
  // are read (-2: none given).
  int fLoadedItemIndex = -2;

  bool FReadOnly = false;
  TComboBoxStyle fOrigComboBoxStyle = csDropDown;
  bool fDataProtectionChangingStyle = false;
  std::unique_ptr<TStringList> fValues;
  int fDroppedWidth = -1;
  bool FCorrectCaseByList = false;
  uint64_t FLastTime = 0;
  UnicodeString FFilter;
  // The text before the inner edit ran an edit operation.
  UnicodeString fTextBeforeOperation, fOperationResult;
  bool fHasTextBeforeOperation = false, fInInnerOperation = false;
  // A typed key asked for the record to be written after its handling.
  bool fWriteAfterKey = false;
  // The field's text before this control first wrote to the record since
  // it took the focus (or the record was posted or cancelled).
  UnicodeString fValueBeforeChoice;
  bool fHasValueBeforeChoice = false;
};

class TZCLComboBox : public TZCLCustComboBox {
 public:
  explicit TZCLComboBox(TComponent* AOwner);
};

// The combo box under a custom style: a rounded face in the framework's
// named colours, the drop-down button from "ComponentImages" (picture by
// state: 0 disabled, 2 enabled, 4 hovered, plus 1 focused), the shown item
// of a list style drawn through the control's owner-draw path never
// highlighted, and the read-only state of the framework combo counted as
// disabled. The dropped list's scroll bar is painted in the style's parts.
class TZCLCustComboBoxStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TZCLCustComboBoxStyleHook(TControl* AControl);
  ~TZCLCustComboBoxStyleHook() override;
  // The drop-down button's rectangle in client coordinates.
  TRect ButtonRect();
  // The picture of the button in the control's state.
  int ButtonStateIndex();
  bool MouseOnButton() const { return FMouseOnButton; }
  TColor BrushColor() const { return fBrushColor; }
  TColor FontColor() const { return fFontColor; }
  HWND ListHandle() const { return FListHandle; }
  HWND EditHandle() const { return FEditHandle; }
  // The list's scroll repeat: 0 none, else the pressed arrow (1 up, 2 down).
  int ListBoxTimerCode() const { return FListBoxTimerCode; }

  virtual void DrawItem(TCanvas& ACanvas, int AIndex, const TRect& ARect, bool ASelected);
  virtual void ListBoxWndProc(TMessage& Message);
  virtual void PaintBorder(TCanvas& ACanvas);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseLeave() override;
  TComboBoxStyle ComboStyle();
  void UpdateColors();

 private:
  void Paint();
  void AttachList(HWND AList);
  void DetachList();
  void InvalidateButton();
  bool ControlDisabled();
  // The list window's vertical bar: its rectangle and parts (list window
  // coordinates), painting, and the scroll steps.
  TRect ListBarRect();
  void PaintListBar();
  void ListScroll(int ADelta);
  bool FMouseOnButton = false;
  HWND FListHandle = 0, FEditHandle = 0;
  TWndProc FDefListBoxProc = nullptr;
  int FListBoxTimerCode = 0;
  bool FListBoxUpBtnDown = false, FListBoxDownBtnDown = false;
  TZCLImageList* fButtonImageList = nullptr;
  TColor fBrushColor = clWindow, fFontColor = clWindowText;
};

void uZCLComboBoxInitialization();
void uZCLComboBoxFinalization();
