// The movable item panels of a definable panel. An item panel carries one
// input item of the form (its caption controls and its input control) and
// keeps what the definable panel lays out and stores: the designed and the
// user's position, size, input order and captions, the colours and where
// they come from, hiding by the user or the program, and four reasons to be
// read-only. In edit mode it shows a strip of buttons, follows the mouse
// and opens its properties dialog. The edit item adds a caption label and
// evaluates the variant conditions after its input changed or was left,
// through messages it posts to itself.
//
// Sources: uMovablePanels.cpp (data, hiding, read-only, captions),
// uMovablePanelsEditing.cpp (strip, mouse, menu, properties dialog),
// uMovablePanelsColors.cpp, uMovablePanelsGap.cpp (closing and opening the
// gap of a hidden item), uMovablePanelsEditItem.cpp.
#pragma once

#include "iComponentsBackGroundPanel.h"
#include "iCorrectDataProtectionAccessible.h"
#include "iDefinablePanel.h"
#include "iBusinessObjectsX.h"
#include "iPanelUnderlining.h"
#include "Menus.h"
#include "uDataSetLinks.h"
#include "uZvPanel.h"
#include "uZCLDateEdit.h"
#include "uZvHistoryControls.h"

class TFiler;
class TStrings;
class TStringList;
class TZvParameters;
class TZvComboBevel;
class TField;
class TFont;
class TZvCustRollComboEdit;
class TZvCheckBox;
class TZvCodeEdit;
class TZvGenCodeManager;
class TZvComboBox;
class TZvDirectoryEdit;
class TZvLabel;
class TZvMemo;
class TZvRadioGroup;
struct IZvBusinessObject;
class TZvPopupMenu;
class TZvSpeedButton;
class TObjectList;

inline constexpr const char16_t* SZvUndescribedItem = u"Nepopsaný";
inline constexpr const char16_t* SZvHintReEvaluateCnds =
    u"Provést při změně hodnoty prvku nové vyhodnocení podmínek pro přepínání variant";
inline constexpr const char16_t* SZvHintTabOrderInfo = u"Číslo určující pořadí zadávání";
inline constexpr const char16_t* SZvHintCompEditUp = u"Změna pořadí zadávání - posun nahoru";
inline constexpr const char16_t* SZvHintCompEditDown = u"Změna pořadí zadávání - posun dolů";
inline constexpr const char16_t* SZvHintCompEditHide = u"Skrytí prvku - přestane se zobrazovat";
inline constexpr const char16_t* SZvMenuItemProperties = u"Vlastnosti položky";
inline constexpr const char16_t* SZvMenuAlignToPrevious = u"Zarovnat podle předchozí";
inline constexpr const char16_t* SZvInvalidColorSourceType = u"Invalid ColorSourceType";

class TZvComponentsBackGroundPanel : public TZvPanel,
                                     public virtual IZvCorrectDataProtectionAccessible,
                                     public virtual IZVComponentsBackGroundPanel {
 public:
  explicit TZvComponentsBackGroundPanel(TComponent* AOwner);
  ~TZvComponentsBackGroundPanel() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The virtual operations, in their order.
  TDataSource* GetInEdit_DataSource() override { return nullptr; }
  UnicodeString GetInEdit_DataField() override { return u""; }
  UnicodeString GetCaptionOfTheGroup() override;
  bool GetInEditReadOnly() override { return GetControlsReadOnly(); }
  // The first child with a published ReadOnly gives it; else the first with
  // Enabled gives the opposite; else false.
  virtual bool GetControlsReadOnly();
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void SetInEditReadOnly(bool AValue) override;
  // Applies the read-only value (or a field hidden by data protection) to
  // every child but the strip.
  virtual void SetBaseReadOnly(bool AValue);
  virtual void InEditDataChange(TObject*) {}
  virtual void InEditEditingChange(TObject*) {}
  virtual void InEditUpdateData(TObject*) {}
  // The caption controls' texts joined by ";", nested items' appended.
  UnicodeString GetInLabelCaptions() override;
  void SetInLabelCaptions(const UnicodeString& ACaptions) override;
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override { RedrawColors(0); }
  void ChangeLabelAlignment(bool AValue) override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  // AWhich: 0 both, 1 text only, 2 background only.
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  // The colours from their source applied; below 0 the designed ones.
  virtual void RedrawColors(int AWhich);

  // Plain values of the interface.
  int GetOriginalLeft() override { return fOriginalLeft; }
  int GetOriginalTop() override { return fOriginalTop; }
  int GetOriginalTabOrder() override { return fOriginalTabOrder; }
  UnicodeString GetOriginalCaptions() override { return fOriginalCaptions; }
  int GetOriginalWidth() override { return fOriginalWidth; }
  int GetOriginalHeight() override { return fOriginalHeight; }
  TColor GetOriginalForColor() override { return fOriginalForColor; }
  TColor GetOriginalBackColor() override { return fOriginalBackColor; }
  bool GetOriginalHiddenByProgram() override { return fOriginalHiddenByProgram; }
  int GetUserLeft() override { return fUserLeft; }
  int GetUserTop() override { return fUserTop; }
  int GetUserTabOrder() override { return fUserTabOrder; }
  bool GetInShiftMode() override { return fInShiftMode; }
  UnicodeString GetUserFieldName() override { return fUserFieldName; }
  bool GetHiddenByUser() override { return fHiddenByUser; }
  bool GetHiddenByProgram() override { return fHiddenByProgram; }
  bool GetReadOnlyByProgram() override { return fReadOnlyByProgram; }
  bool GetReEvaluateLayoutConditionsOnChange() override { return fReEvaluateLayoutConditionsOnChange; }
  int GetTabOrder() override { return TabOrder(); }
  int GetWidth() override { return Width(); }
  bool GetAllowHeightChange() override { return fAllowHeightChange; }
  int GetColorSourceType() override { return fColorSourceType; }
  void SetOriginalLeft(int AValue) override { fOriginalLeft = AValue; }
  void SetOriginalTop(int AValue) override { fOriginalTop = AValue; }
  void SetOriginalTabOrder(int AValue) override { fOriginalTabOrder = AValue; }
  void SetOriginalCaptions(const UnicodeString& AValue) override { fOriginalCaptions = AValue; }
  void SetOriginalWidth(int AValue) override { fOriginalWidth = AValue; }
  void SetOriginalHeight(int AValue) override { fOriginalHeight = AValue; }
  void SetOriginalForColor(TColor AValue) override { fOriginalForColor = AValue; }
  void SetOriginalBackColor(TColor AValue) override { fOriginalBackColor = AValue; }
  void SetOriginalHiddenByProgram(bool AValue) override { fOriginalHiddenByProgram = AValue; }
  void SetUserLeft(int AValue) override { fUserLeft = AValue; }
  void SetUserTop(int AValue) override { fUserTop = AValue; }
  void SetUserTabOrder(int AValue) override { fUserTabOrder = AValue; }
  void SetInShiftMode(bool AValue) override { fInShiftMode = AValue; }
  void SetCaptionOfTheGroup(const UnicodeString& AValue) override { fCaptionOfTheGroup = AValue; }
  void SetButtonsVisible(bool AVisible, bool ASetColors) override;
  void SetUserFieldName(const UnicodeString& AValue) override { fUserFieldName = AValue; }
  void SetHiddenByUser(bool AValue) override;
  void SetHiddenByProgram(bool AValue) override;
  void SetReadOnlyByProgram(bool AValue) override;
  void SetReEvaluateLayoutConditionsOnChange(bool AValue) override;
  void SetTabOrder(int AValue) override { TZvPanel::SetTabOrder(AValue); }
  void SetWidth(int AValue) override { TZvPanel::SetWidth(AValue); }
  void SetAllowHeightChange(bool AValue) override { fAllowHeightChange = AValue; }
  void SetColorSourceType(int AValue) override;
  int DefaultLeftDistance() override;
  void MakeSelfVisible() override;

  // Published and public properties beyond the interface.
  const UnicodeString& CaptionOfTheGroup() const { return fCaptionOfTheGroup; }
  int FixedLeftDistance() const { return fFixedLeftDistance; }
  void SetFixedLeftDistance(int AValue);
  TColor OwnForColor() const { return fOwnForColor; }
  void SetOwnForColor(TColor AValue);
  TColor OwnBckColor() const { return fOwnBckColor; }
  void SetOwnBckColor(TColor AValue);
  bool ForcedReadOnlyByUserField() const { return fForcedReadOnlyByUserField; }
  void SetForcedReadOnlyByUserField(bool AValue);
  bool ForcedReadOnlyByDefinition() const { return fForcedReadOnlyByDefinition; }
  void SetForcedReadOnlyByDefinition(bool AValue);
  TColor FormerColor() const { return fFormerColor; }
  void SetFormerColor(TColor AValue) { fFormerColor = AValue; }
  // Left and Top plus the definable panel's scroll positions; writing
  // takes them off again.
  int Left_Corrected();
  void SetLeft_Corrected(int AValue);
  int Top_Corrected();
  void SetTop_Corrected(int AValue);
  int ColumnNr = 0;
  int PosNr = 0;

  void SetTabOrderInfo(int AValue);
  bool AlignLabelsToRight();
  void FillOrCreateGapWhenHidingMe(bool AFillGap);
  bool GetRowInEditReadOnly() const { return fInEditReadOnly; }
  // Color becomes the edit tint of AOriginalColor (red and green 8 down,
  // blue 8 up, within 0 .. 255).
  void SetEditColorForBackGroundPanel(TColor AOriginalColor);
  void CorrectDataProtectionAccessible() override { SetBaseReadOnly(fBaseReadOnly); }
  bool BaseReadOnly() const { return fBaseReadOnly; }

  // Editing mode.
  void PanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PanelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanelContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void ShowPropertyPopup(int X, int Y);
  void ShowProperties(TObject* Sender);
  void AlignToPrevious(TObject* Sender);
  IRef<IZvContext> GetDefinablePanelContext();
  void ActualizeCheckClick(TObject* Sender);
  void MoveTabOrderUp(TObject* Sender);
  void MoveTabOrderDown(TObject* Sender);
  void HideByUser(TObject* Sender);
  // The strip and its parts while in editing mode, else nil.
  TZvPanel* ButtonsPanel() const { return fButtonsPanel; }
  TZvPanel* TabOrderInfoPanel() const { return fTabOrderInfo; }
  TZvCheckBox* ActualizeCheck() const { return fActualizeCheck; }
  TZvSpeedButton* SpeedButtonUp() const { return fSpeedButtonUp; }
  TZvSpeedButton* SpeedButtonDown() const { return fSpeedButtonDown; }
  TZvSpeedButton* SpeedButtonHide() const { return fSpeedButtonHide; }
  TZvPopupMenu* PropertyPopup() const { return fPropertyPopup; }
  int GrabX() const { return fOldX; }
  int GrabY() const { return fOldY; }
  // The background WM_ERASEBKGND filled with last under a style; clNone
  // when the inherited erase ran.
  TColor LastEraseColor() const { return fLastEraseColor; }

  // Data protection and the shared colours.
  IZvDefPanelColorSet* GetDefPanelColorSet();
  // The parent as a definable panel, else nil.
  IZvDefinablePanel* DefinablePanel() const;
  void UpdateReadOnly();
  void UpdateInEditReadOnly();
  // The hint with the data field appended: "<hint or group caption> (field)".
  void AddDataFieldToHint(const UnicodeString& ADataField);
  // At design time, a caption that was blank or the old field's automatic
  // one becomes the new field's display label and ":".
  UnicodeString GetLabelCaptionForDataField(const UnicodeString& AOldField, const UnicodeString& ANewField,
                                            const UnicodeString& ACaption);

  void SetParent(TWinControl* AParent) override;
  // The first child that can take the focus takes it, unless hidden or
  // read-only by the program.
  void SetFocus() override;
  void Dispatch(TMessage& Message) override;

  TZvFieldDataLink* InEditDataLink() const { return fInEditDataLink; }

 protected:
  // The background a style's erase fills with: the tab sheet's face on a
  // tab sheet, else the style's "acl_CndListLineColor".
  TColor EraseColor();
  // The strip of editing mode (nothing at design time).
  void CreateButtons();
  void DestroyButtons();
  // Caption controls: labels, check boxes, radio groups, buttons.
  static bool IsCaptionControl(TControl* AControl);
  // Nested item panels among the children.
  TZvComponentsBackGroundPanel* ParentItem() const;

  UnicodeString fCaptionOfTheGroup;
  TZvPanel* fButtonsPanel = nullptr;
  TZvPanel* fTabOrderInfo = nullptr;
  TZvCheckBox* fActualizeCheck = nullptr;
  int fOriginalLeft = 0, fOriginalTop = 0, fOriginalTabOrder = 0;
  UnicodeString fOriginalCaptions;
  int fOriginalWidth = 0, fOriginalHeight = 0;
  TColor fOriginalForColor = clWindowText, fOriginalBackColor = clBtnFace;
  bool fOriginalHiddenByProgram = false;
  int fUserLeft = 0, fUserTop = 0, fUserTabOrder = 0;
  int fOldX = -1, fOldY = -1;
  bool fInShiftMode = false;
  TColor fFormerColor = clBtnFace;
  UnicodeString fUserFieldName;
  bool fReEvaluateLayoutConditionsOnChange = false;
  bool fAllowHeightChange = false;
  int fColorSourceType = 1;
  TColor fOwnForColor = clWindowText, fOwnBckColor = clBtnFace;
  bool fHiddenByUser = false, fHiddenByProgram = false;
  int fFixedLeftDistance = -1;
  TZvFieldDataLink* fInEditDataLink = nullptr;
  bool fForcedReadOnlyByUserField = false;
  bool fForcedReadOnlyByDefinition = false;
  bool fReadOnlyByProgram = false;
  bool fInEditReadOnly = false;
  TZvSpeedButton* fSpeedButtonUp = nullptr;
  TZvSpeedButton* fSpeedButtonDown = nullptr;
  TZvSpeedButton* fSpeedButtonHide = nullptr;
  TZvPopupMenu* fPropertyPopup = nullptr;
  bool fBaseReadOnly = false;
  TColor fLastEraseColor = clNone;
};

// Closes the band a hidden item leaves on a definable panel of fixed
// placement (the items below it move up by its height) or opens one for an
// item shown again (they move down, the lowest first). Class operations
// only; items never block one another, other controls (section headings)
// take a move back on screen while the stored top keeps it.
class TZvFillOrCreateGap {
 public:
  TZvFillOrCreateGap() = delete;
  static void Execute(TZvComponentsBackGroundPanel* APanel, bool AFillGap);
  static void FindPanels(TWinControl* ADefPanel, TZvComponentsBackGroundPanel* APanel, TObjectList* APanelList);
  static void GetPanel(TObjectList* APanelList, int& mTopCtrlIx, TZvComponentsBackGroundPanel*& mPanel,
                       bool AFillGap);
  // Returns the move made, which Overlap takes back.
  static int MovePanel(TZvComponentsBackGroundPanel* mPanel, TZvComponentsBackGroundPanel* APanel, bool AFillGap);
  static void Overlap(TZvComponentsBackGroundPanel* mPanel, TWinControl* mDefPanel, int AShift);
  static bool iOverlaps(TControl* ACtrl1, TControl* ACtrl2);
  static void MovePanels(TZvComponentsBackGroundPanel* APanel, TObjectList* APanelList, bool AFillGap,
                         TWinControl* mDefPanel);
};

// The history view's question (TEditHistoryEvent) is the history-aware
// controls' own.

// The base of the items with a caption label and one input control, which
// a member creates right of the label and binds the data to.
class TZvCustomEditMovablePanel : public TZvComponentsBackGroundPanel {
 public:
  explicit TZvCustomEditMovablePanel(TComponent* AOwner);
  ~TZvCustomEditMovablePanel() override;

  // The virtual operations, in their order.
  virtual bool GetInEdit_WithHistory() { return false; }
  virtual void SetInLabel_Caption(const UnicodeString& Value);
  virtual void SetInEdit_WithHistory(bool) {}
  virtual void SetHideLabel(bool Value);
  // Handlers a member gives its input control.
  virtual void InEditChange(TObject* Sender);
  virtual void InEditClick(TObject* Sender);
  virtual void InEditEnter(TObject* Sender);
  virtual void InEditExit(TObject* Sender);
  virtual void InEditHistorySecurity(TObject* Sender, bool& AReadOnly);
  // Whether a change of value alone re-evaluates the conditions.
  virtual bool ReEvaluatesOnChange(IZvDefinablePanel*) { return false; }

  void SetInEdit_DataSource(TDataSource* Value) override;
  void SetInEdit_DataField(const UnicodeString& Value) override;
  // With labels aligned to the right the label spans the label column.
  void DefaultLeftDistanceChanged() override;
  void ChangeLabelAlignment(bool AValue) override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  void Dispatch(TMessage& Message) override;

  bool GetAlignLabelRight();
  void SetAlignLabelRight(bool Value) { ChangeLabelAlignment(Value); }
  UnicodeString GetInLabel_Caption();
  bool GetHideLabel() const { return fHideLabel; }
  TZvLabel* InLabel() const { return fInLabel; }
  // The label column: Max(5, DefaultLeftDistance - label Left - 3).
  int LabelColumnWidth();
  // Where an edit-like input starts after the label (history button room
  // AHistoryWidth): the common rule of the members.
  int InputLeft(int AHistoryWidth);
  // A new input placed after the label: the item widens for an input that
  // would not fit, else the input stretches to 4 pixels from its right edge.
  void FitInput(TControl* AInput);

  TZvNotifyEvent onInEditChange, onInEditClick, onInEditEnter, onInEditExit;
  TEditHistoryEvent onInEditHistorySecurity;

  // The posted re-evaluations (after a change; after leaving the input:
  // WParam 1 walks up nested items, 2 asks the direct parent only).
  void WMReEvaluateAfterChange(TMessage& Message);
  void WMReEvaluateAfterExit(TMessage& Message);
  bool ReEvaluateAfterChange(IZvDefinablePanel* P);
  bool ReEvaluateAfterExit(IZvDefinablePanel* P);

 protected:
  TZvLabel* fInLabel = nullptr;
  bool fHideLabel = false;

 private:
  // Walks from the parent up through item panels while ATest asks.
  void WalkReEvaluate(bool (TZvCustomEditMovablePanel::*ATest)(IZvDefinablePanel*));
};

// The colours of an item's own input control, which stand for the item's
// (AWhich: 0 both, 1 text only, 2 background only; only changed values).
void ZvReadItemControlColors(TControl* AControl, TColor& AForColor, TColor& ABckColor);
void ZvWriteItemControlColors(TControl* AControl, TColor AForColor, TColor ABckColor, int AWhich);

// ---------------------------------------------------------------------------
// The choice items: a check box and a radio group that carry the caption
// themselves, and a drop-down list of fixed values after a caption label.

class TZvCheckBoxMovablePanel : public TZvComponentsBackGroundPanel {
 public:
  explicit TZvCheckBoxMovablePanel(TComponent* AOwner);
  ~TZvCheckBoxMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  void Resize() override;

  UnicodeString InCheckBox_Caption();
  void SetInCheckBox_Caption(const UnicodeString& AValue);
  bool InCheckBox_Checked();
  void SetInCheckBox_Checked(bool AValue);
  UnicodeString InCheckBox_ValueChecked();
  void SetInCheckBox_ValueChecked(const UnicodeString& AValue);
  UnicodeString InCheckBox_ValueUnChecked();
  void SetInCheckBox_ValueUnChecked(const UnicodeString& AValue);
  bool InCheckBox_WordWrap();
  void SetInCheckBox_WordWrap(bool AValue);
  bool NoLeftDistance() const { return fNoLeftDistance; }
  void SetNoLeftDistance(bool AValue);
  int InCheckBox_Left();
  TZvCheckBox* InCheckBox() const { return fInCheckBox; }
  // Evaluates the conditions at once when asked to, whatever the state.
  void InCheckBoxClick(TObject* Sender);

  TZvNotifyEvent onInEditClick;

 private:
  TZvCheckBox* fInCheckBox = nullptr;
  bool fNoLeftDistance = false;
};

class TZvEnumerationComboMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvEnumerationComboMovablePanel(TComponent* AOwner);
  ~TZvEnumerationComboMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  // Only while the record is edited.
  bool ReEvaluatesOnChange(IZvDefinablePanel* P) override;
  void Resize() override;

  TStrings* InCombo_Items();
  void SetInCombo_Items(TStrings* AValue);
  TStrings* InCombo_Values();
  void SetInCombo_Values(TStrings* AValue);
  bool InCombo_Sorted() const { return fSorted; }
  void SetInCombo_Sorted(bool AValue);
  int InCombo_Style();
  void SetInCombo_Style(int AValue);
  int InCombo_ItemIndex();
  void SetInCombo_ItemIndex(int AValue);
  int InCombo_DroppedWidth();
  void SetInCombo_DroppedWidth(int AValue);
  UnicodeString InCombo_Text();
  TZvComboBox* InCombo() const { return fInCombo; }
  // Both lists from the enumeration of the object's field (emptied first).
  void FillComboBox(const IRef<IZvBusinessObject>& ABusinessObject, const UnicodeString& AFieldName);
  // The texts given, the values their indexes "0", "1", ...
  void FillComboBox(const std::vector<UnicodeString>& AStringArray);
  void InComboValueChanged(TObject* Sender);

 protected:
  // The two lists.
  void DefineProperties(TFiler* Filer) override;

 private:
  TZvComboBox* fInCombo = nullptr;
  bool fSorted = false;
};

class TZvRadioGroupMovablePanel : public TZvComponentsBackGroundPanel {
 public:
  explicit TZvRadioGroupMovablePanel(TComponent* AOwner);
  ~TZvRadioGroupMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  // Read-only also while disabled.
  bool GetControlsReadOnly() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void AfterSetContext() override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  void Resize() override;
  void Dispatch(TMessage& Message) override;
  // The direct parent's conditions, when asked to.
  virtual void ReEvaluateConditions();

  int rgHeight();
  void SetrgHeight(int AValue);
  UnicodeString InRadioGroup_Caption();
  // The group caption follows while it equals the old caption (colons
  // left out).
  void SetInRadioGroup_Caption(const UnicodeString& AValue);
  TStrings* InRadioGroup_Items();
  void SetInRadioGroup_Items(TStrings* AValue);
  TStrings* InRadioGroup_Values();
  void SetInRadioGroup_Values(TStrings* AValue);
  int InRadioGroup_Columns();
  void SetInRadioGroup_Columns(int AValue);
  int InRadioGroup_ItemIndex();
  void SetInRadioGroup_ItemIndex(int AValue);
  bool GetInRadioGroup_ItemEnabled(int AIndex);
  void SetInRadioGroup_ItemEnabled(int AIndex, bool AValue);
  TZvRadioGroup* InRadioGroup() const { return fInRadioGroup; }
  void FillRadioGroup(const std::vector<UnicodeString>& AStringArray);
  void InRadioGroupClick(TObject* Sender);

  TZvNotifyEvent onInEditChange, onInEditClick, onInEditEnter, onInEditExit;

 protected:
  // The two lists.
  void DefineProperties(TFiler* Filer) override;

 private:
  TZvRadioGroup* fInRadioGroup = nullptr;
};

// ---------------------------------------------------------------------------
// The memo item (its label above the memo) and the directory-path item.

class TZvMemoMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvMemoMovablePanel(TComponent* AOwner);
  ~TZvMemoMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void AfterSetContext() override;
  // The label always stands left above the memo.
  void ChangeLabelAlignment(bool) override {}
  void SetHideLabel(bool AValue) override;
  void Resize() override;

  UnicodeString InTextEdit_Text();
  void SetInTextEdit_Text(const UnicodeString& AValue);
  int InTextEdit_Left();
  TZvMemo* InTextEdit() const { return fInTextEdit; }

 private:
  TZvMemo* fInTextEdit = nullptr;
};

class TZvDirectoryPathMovablePanel : public TZvCustomEditMovablePanel {
 public:
  // Sender, the chosen name and the go-on flag.
  using TExecOpenDialogEvent = TZvEvent<void(TObject* Sender, UnicodeString& Name, bool& Action)>;

  explicit TZvDirectoryPathMovablePanel(TComponent* AOwner);
  ~TZvDirectoryPathMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  // The caption step first: it still sees the old data source.
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  void Resize() override;

  UnicodeString InEdit_Text();
  void SetInEdit_Text(const UnicodeString& AValue);
  int InEdit_Left();
  TZvDirectoryEdit* InDirEdit() const { return fInDirEdit; }

  // The edit's change, click, enter and exit reach the edit item's
  // onInEdit events; the dialog's answer goes to this one.
  TExecOpenDialogEvent onInEditAfterDialog;

 private:
  TZvDirectoryEdit* fInDirEdit = nullptr;
};

// ---------------------------------------------------------------------------
// The history-aware items: a text, a number with its currency, a date or
// time, and a check list. Each input may show the field's history button
// at its left, for which the common input rule leaves 15 pixels.

inline constexpr const char16_t* SZvPerHour = u"/h";

class TZvTextEditMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvTextEditMovablePanel(TComponent* AOwner);
  ~TZvTextEditMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  bool GetInEdit_WithHistory() override;
  void SetInEdit_WithHistory(bool AValue) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  void Resize() override;
  void Dispatch(TMessage& Message) override;

  // Writing assigns only a differing text (no change event otherwise).
  UnicodeString InEdit_Text();
  void SetInEdit_Text(const UnicodeString& AValue);
  TFont& InEdit_Font();
  // The given font's properties are assigned to the edit's.
  void SetInEdit_Font(TFont* AValue);
  int InEdit_MaxLength();
  void SetInEdit_MaxLength(int AValue);
  bool InEdit_Modified();
  TField* InEdit_Field();
  int InEdit_Left();
  TZvHistoryDBEdit* InTextEdit() const { return fInTextEdit; }

 private:
  TZvHistoryDBEdit* fInTextEdit = nullptr;
};

class TZvNumEditMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvNumEditMovablePanel(TComponent* AOwner);
  ~TZvNumEditMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  // The caption label's only: the currency label is no caption.
  UnicodeString GetInLabelCaptions() override;
  void SetInLabelCaptions(const UnicodeString& ACaptions) override;
  void DefaultLeftDistanceChanged() override;
  // The company's currency is read again from the new context.
  void AfterSetContext() override;
  bool GetInEdit_WithHistory() override;
  void SetInEdit_WithHistory(bool AValue) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  void Resize() override;
  void Dispatch(TMessage& Message) override;

  // The values reach the edit only when they differ (NaN always does).
  double InNumEdit_Value();
  void SetInNumEdit_Value(double AValue);
  double InNumEdit_MinValue();
  void SetInNumEdit_MinValue(double AValue);
  double InNumEdit_MaxValue();
  void SetInNumEdit_MaxValue(double AValue);
  int InNumEdit_DecimalPlaces();
  void SetInNumEdit_DecimalPlaces(int AValue);
  bool InNumEdit_ThousandSepar();
  void SetInNumEdit_ThousandSepar(bool AValue);
  bool InNumEdit_HasButton();
  void SetInNumEdit_HasButton(bool AValue);
  // 0 none, 1 the company's currency, 2 the company's currency per hour,
  // 3 the code given.
  int InCurrencyDisplayType() const { return fInCurrencyDisplayType; }
  void SetInCurrencyDisplayType(int AValue);
  // Under types 1 and 2 the currency shown.
  UnicodeString InCurrencyCodeToDisplay();
  void SetInCurrencyCodeToDisplay(const UnicodeString& AValue);
  int InNumEdit_Left();
  TZvHistoryDBNumEdit* InNumEdit() const { return fInNumEdit; }
  TZvLabel* CurrencyLabel() const { return fCurrencyLabel; }

 private:
  TZvHistoryDBNumEdit* fInNumEdit = nullptr;
  TZvLabel* fCurrencyLabel = nullptr;
  int fInCurrencyDisplayType = 0;
  UnicodeString fInCurrencyCodeToDisplay;
};

class TZvDateEditMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvDateEditMovablePanel(TComponent* AOwner);
  ~TZvDateEditMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  // The label step, then the width from the kind (no common input rule).
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  bool GetInEdit_WithHistory() override;
  void SetInEdit_WithHistory(bool AValue) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  // The item's width follows from the kind, the time format, the history
  // button and the label column; a width given does not last.
  void Resize() override;
  void Dispatch(TMessage& Message) override;

  TDateTime InDateEdit_DateTime();
  void SetInDateEdit_DateTime(TDateTime AValue);
  TDateTimeEditKind InEdit_Kind();
  // Outside loading the item grows or shrinks by the edit's change.
  void SetInEdit_Kind(TDateTimeEditKind AValue);
  TZvTimeFormat InEdit_TimeFormat();
  void SetInEdit_TimeFormat(TZvTimeFormat AValue);
  bool InEdit_OnEditValidate_Date();
  void SetInEdit_OnEditValidate_Date(bool AValue);
  bool InEdit_OnEditValidate_Time();
  void SetInEdit_OnEditValidate_Time(bool AValue);
  bool InEdit_AllowTimeMoreThan24();
  void SetInEdit_AllowTimeMoreThan24(bool AValue);
  int InEdit_Left();
  TZvHistoryDBDateEdit* InDateEdit() const { return fInDateEdit; }
  // The edit's width for the kind and format at 96 PPI, without the
  // history button.
  static int BaseEditWidth(TDateTimeEditKind AKind, TZvTimeFormat AFormat);

 private:
  TZvHistoryDBDateEdit* fInDateEdit = nullptr;
};

class TZvCheckListBoxMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvCheckListBoxMovablePanel(TComponent* AOwner);
  ~TZvCheckListBoxMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  // The caption step first, then the list.
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  bool GetInEdit_WithHistory() override;
  void SetInEdit_WithHistory(bool AValue) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  // With items the item follows the list's fitting size; empty, the list
  // follows the item.
  void Resize() override;
  void Dispatch(TMessage& Message) override;

  TStrings* InCheckListBox_Items();
  void SetInCheckListBox_Items(TStrings* AValue);
  TStrings* InCheckListBox_KeyItems();
  void SetInCheckListBox_KeyItems(TStrings* AValue);
  int InCheckListBox_Columns();
  void SetInCheckListBox_Columns(int AValue);
  TZvHistoryDBCheckListBox* InCheckListBox() const { return fInCheckListBox; }

 protected:
  // The texts and the key items.
  void DefineProperties(TFiler* Filer) override;

 private:
  TZvHistoryDBCheckListBox* fInCheckListBox = nullptr;
};

// ---------------------------------------------------------------------------
// The roll items: a roll combo edit after the caption label and a bevel
// that shows a second field of the chosen record.

class TZvCustomRollMovablePanel : public TZvCustomEditMovablePanel {
 public:
  // The combo edit's events, as it declares them.
  using TZvAdmitEvent = std::function<void(TObject* Sender, bool ARollValidationResult)>;
  using TEventValidate = std::function<void(TObject* Sender, bool& AResult, TZvParameters* AParams, TZvValidate AType)>;
  using TEventRoll = std::function<void(TObject* Sender, const IRef<IZvRoll>& ARoll)>;
  using TZvGetDataTextEvent = std::function<UnicodeString(TObject* Sender, const UnicodeString& ADataText)>;

  using TZvCustomEditMovablePanel::TZvCustomEditMovablePanel;

  // The roll's dispatchers, in their order: each calls its event.
  virtual void InEditAdmit(TObject* Sender, bool ARollValidationResult);
  virtual void InEditAfterValidate(TObject* Sender, bool& AResult, TZvParameters* AParams, TZvValidate AType);
  virtual void InEditBeforeValidate(TObject* Sender, bool& AResult, TZvParameters* AParams, TZvValidate AType);
  virtual void InEditButtonClick(TObject* Sender);
  virtual void InEditAfterLoadRoll(TObject* Sender, const IRef<IZvRoll>& ARoll);
  // The text to show: the event's answer, else the stored text itself.
  virtual UnicodeString InEditGetDataText(TObject* Sender, const UnicodeString& ADataText);
  // Leaving: first the direct parent's evaluation (WParam 2), then the
  // inherited walk (WParam 1).
  void InEditExit(TObject* Sender) override;

  TZvAdmitEvent onInEditAdmit;
  TEventValidate onInEditAfterValidate, onInEditBeforeValidate;
  TZvNotifyEvent onInEditButtonClick;
  TEventRoll onInEditAfterLoadRoll;
  TZvGetDataTextEvent onInEditGetDataText;
};

class TZvCustomComboMovablePanel : public TZvCustomRollMovablePanel {
 public:
  // DoCreate is abstract here: creating this class raises EAbstractError.
  explicit TZvCustomComboMovablePanel(TComponent* AOwner);
  ~TZvCustomComboMovablePanel() override;

  // The factory of the combo edit.
  virtual TWinControl* DoCreate();

  void SetFocus() override;
  TDataSource* GetInEdit_DataSource() override;
  UnicodeString GetInEdit_DataField() override;
  void SetInEdit_DataSource(TDataSource* AValue) override;
  void SetInEdit_DataField(const UnicodeString& AValue) override;
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  void Resize() override;

  void Prefill();
  bool RollValidate(TZvValidate AType);
  bool ValidateWithAlert(const UnicodeString& AFieldDescription, const UnicodeString& AWholeText);
  UnicodeString InDBCombo_GetPackedExtraProperties();
  void InDBCombo_SetPackedExtraProperties(const UnicodeString& AProperties);
  int InBevel_Width();
  // The combo edit absorbs the change down to 30 pixels; then the item grows.
  void SetInBevel_Width(int AValue);
  UnicodeString InBevel_TextField();
  void SetInBevel_TextField(const UnicodeString& AValue);
  UnicodeString InDBCombo_TextField();
  void SetInDBCombo_TextField(const UnicodeString& AValue);
  UnicodeString InDBCombo_Text();
  void SetInDBCombo_Text(const UnicodeString& AValue);
  UnicodeString InDBCombo_DataText();
  void SetInDBCombo_DataText(const UnicodeString& AValue);
  int InDBCombo_Prefilling() const { return static_cast<int>(fPrefilling); }
  void SetInDBCombo_Prefilling(int AValue) { fPrefilling = static_cast<TZvPrefillingMethod>(AValue); }
  int InDBCombo_Left();
  TZvCustRollComboEdit* InDBCombo() const { return fInDBCombo; }
  TZvComboBevel* InBevel() const { return fInBevel; }

 protected:
  // A descendant gives its factory here: no override runs from a
  // constructor.
  TZvCustomComboMovablePanel(TComponent* AOwner, const std::function<TWinControl*()>& AFactory);

 private:
  void Build(TWinControl* ACombo);

  TZvCustRollComboEdit* fInDBCombo = nullptr;
  TZvComboBevel* fInBevel = nullptr;
  TZvPrefillingMethod fPrefilling = TZvPrefillingMethod::pmOnlyIfOne;
};

class TZvGeneralRollMovablePanel : public TZvCustomComboMovablePanel {
 public:
  explicit TZvGeneralRollMovablePanel(TComponent* AOwner);
  // A new object combo edit owned by the item.
  TWinControl* DoCreate() override;

  TStringList* InDBCombo_Parameters();
  UnicodeString InDBCombo_ConnectedControlField();
  void SetInDBCombo_ConnectedControlField(const UnicodeString& AValue);
};

// ---------------------------------------------------------------------------
// The code item: a record code of prefix, body and suffix; the code edit
// puts its inner edits on the item itself, from its left offset.

class TZvCodeEditMovablePanel : public TZvCustomEditMovablePanel {
 public:
  explicit TZvCodeEditMovablePanel(TComponent* AOwner);
  ~TZvCodeEditMovablePanel() override;

  TDataSource* GetInEdit_DataSource() override;
  bool GetControlsReadOnly() override { return fInReadOnly; }
  void SetInEdit_DataSource(TDataSource* AValue) override;
  // Down every inner edit: they are the item's children.
  void SetBaseReadOnly(bool AValue) override;
  // The item grows or shrinks with the label column (not in the designer).
  void DefaultLeftDistanceChanged() override;
  void AfterSetContext() override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  void SetInLabel_Caption(const UnicodeString& AValue) override;
  void Resize() override;

  UnicodeString InCodeEdit_DataFieldBody();
  void SetInCodeEdit_DataFieldBody(const UnicodeString& AValue);
  UnicodeString InCodeEdit_DataFieldCode();
  void SetInCodeEdit_DataFieldCode(const UnicodeString& AValue);
  UnicodeString InCodeEdit_DataFieldPrefix();
  void SetInCodeEdit_DataFieldPrefix(const UnicodeString& AValue);
  UnicodeString InCodeEdit_DataFieldSuffix();
  void SetInCodeEdit_DataFieldSuffix(const UnicodeString& AValue);
  int InCodeEdit_PrefixLen();
  void SetInCodeEdit_PrefixLen(int AValue);
  int InCodeEdit_BodyLen();
  void SetInCodeEdit_BodyLen(int AValue);
  int InCodeEdit_SuffixLen();
  void SetInCodeEdit_SuffixLen(int AValue);
  TZvGenCodeManager* InCodeEdit_GenCodeManager();
  void SetInCodeEdit_GenCodeManager(TZvGenCodeManager* AValue);
  bool InCodeEdit_IsNewCode();
  void SetInCodeEdit_IsNewCode(bool AValue);
  UnicodeString InCodeEdit_Code();
  void InCodeEdit_BeginUpdate();
  void InCodeEdit_EndUpdate();
  TZvCodeEdit* InCodeEdit() const { return fInCodeEdit; }

 private:
  // The inner edits laid out again at the code edit's width.
  void Relayout(int AMinWidth);
  TZvCodeEdit* fInCodeEdit = nullptr;
  bool fInReadOnly = false;
};

// ---------------------------------------------------------------------------
// The heading item: its caption label heads a section of the definable
// panel, in the heading colours, with a line under the whole item.

class TZvLabelMovablePanel : public TZvCustomEditMovablePanel, public virtual IZvPanelUnderlining {
 public:
  explicit TZvLabelMovablePanel(TComponent* AOwner);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Paint() override;
  UnicodeString GetCaptionOfTheGroup() override;
  void ChangeLabelAlignment(bool AValue) override;
  bool GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) override;
  void SetColors(TColor AForColor, TColor ABckColor, int AWhich) override;
  // Under the shared colours the definable panel keeps the setting.
  bool GetPanelUnderLine() override;
  void SetPanelUnderLine(bool AValue) override;

  bool InLabel_Bold();
  void SetInLabel_Bold(bool AValue);
  bool InLabel_Italic();
  void SetInLabel_Italic(bool AValue);
  bool InLabel_Underline();
  void SetInLabel_Underline(bool AValue);
  int InLabel_Size();
  // Given at 96 DPI's font height.
  void SetInLabel_Size(int AValue);
  int Indent() const { return fIndent; }
  void SetIndent(int AValue) { fIndent = AValue; }
  bool IsUserDefined = false;

 private:
  void SetLabelStyle(int AStyle, bool AOn);
  int fIndent = 8;
  bool fPanelUnderLine = true;
};

// An item of a definable panel's variant submenu: the OID of the variant it
// stands for, or "0000000000" for the item that adds a variant.
class TLayoutMenuItem : public TMenuItem {
 public:
  using TMenuItem::TMenuItem;
  const UnicodeString& OID() const { return fOID; }
  void SetOID(const UnicodeString& AValue) { fOID = AValue; }

 private:
  UnicodeString fOID;
};

// A colour of a stored definition: a colour name ("clMoneyGreen") or a
// number; anything else raises EConvertError.
TColor ZvStringToColor(const UnicodeString& AText);

void uMovablePanelsInitialization();
void uMovablePanelsFinalization();
