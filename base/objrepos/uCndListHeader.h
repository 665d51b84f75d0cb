// The panel above a condition list: which conditions are listed (four
// choices) and a fast-search box. It filters nothing itself; it keeps the
// choice and the text, answers the list's questions and announces a
// change. Typing is announced 500 ms after the last change; emptying the
// box at once.
#pragma once

#include "iCndList.h"

class TTimer;
class TZvEdit;
class TZvLabel;
class TZvRadioButton;

class TZvConditionListHeader : public TZvCustomConditionListHeader {
 public:
  explicit TZvConditionListHeader(TComponent* AOwner);
  ~TZvConditionListHeader() override;

  TZvConditionFilterValue GetSwitchState() override;
  void SetSwitchState(TZvConditionFilterValue AValue);
  void SetConditionFilterToDisplayAll();
  void SetVisibleOffen(bool AValue) override;
  bool IsActuallyFiltered() override;
  bool GetSortAlphabetically() override { return false; }
  UnicodeString GetSearchText() override;
  void SetSearchText(const UnicodeString& AValue) override;
  void LoadColors();

  TZvRadioButton* RadioUsed() const { return frbUsed; }
  TZvRadioButton* RadioAll() const { return frbAll; }
  TZvRadioButton* RadioOffen() const { return frbOffen; }
  TZvRadioButton* RadioHidden() const { return frbHidden; }
  TZvEdit* SearchBox() const { return fSearchBox; }
  TZvLabel* TitleLabel() const { return fTitle; }
  TZvLabel* FilterLabel() const { return fFilterLabel; }
  TTimer* FilterTimer() const { return fTimer; }

  void WndProc(TMessage& Message) override;

 protected:
  void RadioButtonClick(TObject* Sender);
  void SearchBoxChange(TObject* Sender);
  void SearchBoxKeyPress(TObject* Sender, char16_t& Key);
  void FilterTimerTick(TObject* Sender);
  void FireFilterChange();

 private:
  TZvRadioButton* frbUsed;
  TZvRadioButton* frbAll;
  TZvRadioButton* frbOffen;
  TZvRadioButton* frbHidden;
  TZvEdit* fSearchBox;
  TTimer* fTimer;
  TZvLabel* fTitle;
  TZvLabel* fFilterLabel;
};
