// The ordering of a dynamic SQL beside a condition list: either the usual
// ordering, shown as a text with a link that opens the order-by dialog, or
// sorting by one object key (which keeps fast search possible), chosen in a
// combo box. A check box switches between the two.
#pragma once

#include <memory>

#include "iDynamicSQL.h"
#include "uZvPanel.h"

class TStringList;
class TZvCheckBox;
class TZvComboBox;
class TZvLabel;

inline constexpr const char16_t* SZvOrderByNoOrderText =
    u"V aktuálním omezení není nadpis k dispozici. Změňte řazení a omezení uložte.";

class TZvOrderByPanel : public TZvPanel {
 public:
  explicit TZvOrderByPanel(TComponent* AOwner);
  ~TZvOrderByPanel() override;

  // Builds the controls for the statement's ways of sorting (a statement is needed).
  void InitializePanel();
  // The check box, the combo box and the text from the statement.
  void RefreshPanel();
  // The combo box on the statement's key; a stale key name gives way to the first key.
  void ActualizeCombo();
  // The statement's ordering text, or the fallback text when it has none.
  void CorrectInfoText();
  // Hands the check box's state to the statement (the owner decides when).
  void SetupDynSQL();
  void UpdateControlsVisibility();

  const IRef<IZvDynamicSQL>& DynamicSQL() const { return fDynamicSQL; }
  void SetDynamicSQL(const IRef<IZvDynamicSQL>& AValue) { fDynamicSQL = AValue; }
  UnicodeString InfoLabelCaption() const;
  void ClearInfoText();
  TZvCheckBox* SortMethodSwitch() const { return fSortMethodSwitch; }
  TZvLabel* LinkLabel() const { return fLinkLabel; }
  TZvLabel* InfoLabel() const { return fInfoLabel; }
  TZvLabel* CapLabel() const { return fCapLabel; }
  TZvComboBox* ObjectKeyCombo() const { return fObjectKeyCombo; }
  TStringList* SortNamesList() const { return fSortNamesList.get(); }
  bool UseOnlyMainDataset() const { return fUseOnlyMainDataset; }
  void SetUseOnlyMainDataset(bool AValue) { fUseOnlyMainDataset = AValue; }
  bool IsRefreshing() const { return fIsRefreshing; }
  void LoadColors();

  TZvNotifyEvent OnComboChange;
  TZvNotifyEvent OnOrderChange;
  TZvNotifyEvent OnSortMethodSwitchClick;

  void WndProc(TMessage& Message) override;

 protected:
  void LinkLabelClick(TObject* Sender);
  void SortMethodSwitchClick(TObject* Sender);
  void ObjectKeyComboChange(TObject* Sender);

 private:
  TZvLabel* fLinkLabel;
  IRef<IZvDynamicSQL> fDynamicSQL;
  TZvLabel* fInfoLabel;
  TZvLabel* fCapLabel;
  TZvComboBox* fObjectKeyCombo;
  std::unique_ptr<TStringList> fSortNamesList;
  TZvCheckBox* fSortMethodSwitch;
  bool fUseOnlyMainDataset = false;
  bool fIsRefreshing = false;
};
