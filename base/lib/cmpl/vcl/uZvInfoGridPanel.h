// The info strip under a data grid: the current record number and the
// total ("Záznam: 5 z 120"), "Žádné záznamy" without records, the count of
// marked rows after "Označeno: ", and, while the data set reads its
// records page by page, a button that asks for the count on demand in
// place of the numbers. The grids feed it and answer its three events.
#pragma once

#include <functional>

#include "uZCLInfoGridPanel.h"

class TZvPanel;
class TZvLabel;
class TZvBevel;
class TZvButton;

using TZvOnIsPagingDataSetEvent = std::function<bool()>;
using TZvOnRecordCountEvent = std::function<int()>;

inline constexpr const char16_t* SZvInfoGridSummary = u"Celkem: ";
inline constexpr const char16_t* SZvInfoGridSelected = u"Označeno: ";
inline constexpr const char16_t* SZvInfoGridOf = u"z ";
inline constexpr const char16_t* SZvInfoGridRecord = u"Záznam: ";
inline constexpr const char16_t* SZvInfoGridNoRecords = u"Žádné záznamy";
inline constexpr const char16_t* SZvInfoGridRecordCount = u"Počet záznamů";
inline constexpr const char16_t* SZvInfoGridRecordCountHint =
    u"Zobrazí počet záznamů v databázi vyhovujících vybranému filtru.";
inline constexpr const char16_t* SZvInfoGridFilteredHint =
    u"Způsob filtrování seznamu neumožňuje zobrazit\r\npočet záznamů a aktuální pozici.";

class TZvInfoGridPanel : public TZCLInfoGridPanel {
 public:
  explicit TZvInfoGridPanel(TComponent* AOwner);
  ~TZvInfoGridPanel() override;

  int AllCount() const { return fAllCount; }
  void SetAllCount(int Value);
  int SelectedCount() const { return fSelectedCount; }
  void SetSelectedCount(int Value);
  int Actual() const { return fActualNumber; }
  void SetActual(int Value);
  bool MultiSelect() const { return fMultiSelect; }
  void SetMultiSelect(bool Value);
  bool Filtered() const { return fFiltered; }
  // Takes effect at the next caption update.
  void SetFiltered(bool Value) { fFiltered = Value; }
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value) { fAutoSize = Value; }
  int LeftTextSpace() const { return fLeftTextSpace; }
  void SetLeftTextSpace(int Value) { fLeftTextSpace = Value; }
  TZvOnIsPagingDataSetEvent OnIsPagingDataSet;
  TZvOnRecordCountEvent OnRecordCount, OnRecordPosition;

  void InitRecordCountButtonCaption();
  // Runs the count when the record-count button shows.
  void UpdateRecordCount();

  // The parts, for those who lay the strip out or look at it.
  TZvPanel* SummaryPanel() const { return fSummaryPanel; }
  TZvPanel* SelectedPanel() const { return fSelectedPanel; }
  TZvPanel* SpacePanel() const { return fSpacePanel; }
  TZvButton* RecordCountButton() const { return fRecordCountButton; }
  TZvLabel* SummaryDescLabel() const { return fLabelSummaryDesc; }
  TZvLabel* DividerLabel() const { return fLabelSummaryDividerDesc; }
  TZvLabel* SelectedDescLabel() const { return fLabelSelectedDesc; }
  TZvLabel* SelectedLabel() const { return fSelected; }
  TZvLabel* AllLabel() const { return fAll; }
  TZvLabel* ActualLabel() const { return fActual; }

  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 private:
  bool Paging();
  void SetCaptions(bool ANoRecords);
  void LayoutPart(TZvPanel* APart, std::initializer_list<TZvLabel*> ALabels);
  void LayoutSummary();
  void LayoutSelected();
  void AutoWidth();
  void FitRecordCountButton();
  void RecordCountClick(TObject* Sender);
  TZvLabel* NewLabel(TWinControl* AParent, const UnicodeString& ACaption, bool ABold);
  TZvPanel* NewPart();

  TZvPanel* fSummaryPanel = nullptr;
  TZvPanel* fSelectedPanel = nullptr;
  TZvPanel* fSpacePanel = nullptr;
  TZvLabel* fLabelSummaryDesc = nullptr;
  TZvLabel* fLabelSummaryDividerDesc = nullptr;
  TZvLabel* fLabelSelectedDesc = nullptr;
  TZvLabel* fSelected = nullptr;
  TZvLabel* fAll = nullptr;
  TZvLabel* fActual = nullptr;
  TZvButton* fRecordCountButton = nullptr;
  bool fMultiSelect = false;
  bool fFiltered = false;
  int fAllCount = 0;
  bool fAutoSize = true;
  int fSelectedCount = -1;
  int fActualNumber = 0;
  int fLeftTextSpace = 5;
};
