// The info panel's states: counts, no records, paging with its count
// button, the marked part and filtering.
#include "ZclDBGridFixture.h"
#include "uZvButton.h"
#include "uZvInfoGridPanel.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

// Builds panels on the fixture's form and reads their labels back as one string, so each state can
// be checked in a single comparison.
class PanelTest : public ZclDBGridTest {
 protected:
  // The form owns the panel, so no test deletes it. With APlaced false it gets no parent, which
  // shows the state straight after construction.
  TZvInfoGridPanel* NewPanel(bool APlaced = true) {
    auto* p = new TZvInfoGridPanel(fForm.get());
    if (APlaced) {
      p->SetParent(fForm.get());
      p->SetTop(10);
    }
    return p;
  }
  // The bars stay when captions are empty, so the result also tells which label holds the text: "
  // Žádné záznamy|||" is all in the first one.
  static std::string Summary(TZvInfoGridPanel* P) {
    return U8(P->SummaryDescLabel()->Caption()) + "|" + U8(P->ActualLabel()->Caption()) + "|" +
           U8(P->DividerLabel()->Caption()) + "|" + U8(P->AllLabel()->Caption());
  }
};

TEST_F(PanelTest, ANewPanelShowsNoRecordsWithTheMarkedPartHidden) {
  TZvInfoGridPanel* p = NewPanel(false);
  EXPECT_EQ(p->Width(), 269);
  EXPECT_EQ(p->Height(), 25);
  EXPECT_EQ(Summary(p), " Žádné záznamy|||");
  EXPECT_FALSE(p->SelectedPanel()->Visible());
  EXPECT_FALSE(p->SpacePanel()->Visible());
  EXPECT_FALSE(p->RecordCountButton()->Visible());
  EXPECT_EQ(U8(p->RecordCountButton()->Name()), "btnRecordCount");
}

TEST_F(PanelTest, CountsAndNoRecords) {
  TZvInfoGridPanel* p = NewPanel();
  p->SetAllCount(120);
  p->SetActual(5);
  EXPECT_EQ(Summary(p), " Záznam: |5 |z |120 ");
  // The labels follow each other 2 pixels apart and the width follows them.
  auto right = [](TControl* C) { return C->Left() + C->Width(); };
  EXPECT_EQ(p->SummaryDescLabel()->Left(), 5);
  EXPECT_EQ(p->ActualLabel()->Left(), right(p->SummaryDescLabel()) + 2);
  EXPECT_EQ(p->AllLabel()->Left(), right(p->DividerLabel()) + 2);
  // The summary ends 2 pixels after its last label, and with the marked part hidden the whole
  // panel is exactly that wide.
  EXPECT_EQ(p->SummaryPanel()->Width(), right(p->AllLabel()) + 2);
  EXPECT_EQ(p->Width(), p->SummaryPanel()->Width());
  p->SetAllCount(0);
  EXPECT_EQ(Summary(p), " Žádné záznamy|||");
  // With a count of 0 there can be no current position, so the 7 is not kept.
  p->SetActual(7);
  EXPECT_EQ(p->Actual(), 0);
  EXPECT_EQ(Summary(p), " Žádné záznamy|||");
}

TEST_F(PanelTest, PagingShowsTheCountButtonUntilItIsClicked) {
  TZvInfoGridPanel* p = NewPanel();
  int count = 120, position = 5;
  p->OnIsPagingDataSet = [] { return true; };
  // The callbacks capture by reference, so changing count later in the test changes what the panel
  // reads next.
  p->OnRecordCount = [&] { return count; };
  p->OnRecordPosition = [&] { return position; };
  p->SetAllCount(120);
  p->SetActual(5);
  // While the data set is paging, the values passed to the setters are not kept: both read back as
  // 0 and the button replaces the summary.
  EXPECT_EQ(p->AllCount(), 0);
  EXPECT_EQ(p->Actual(), 0);
  EXPECT_FALSE(p->SummaryPanel()->Visible());
  ASSERT_TRUE(p->RecordCountButton()->Visible());
  EXPECT_EQ(U8(p->RecordCountButton()->Caption()), "Počet záznamů");
  EXPECT_EQ(p->RecordCountButton()->Width(), 91 + 1 + 23);
  EXPECT_EQ(p->Width(), p->RecordCountButton()->Width());
  // Now the numbers come from the callbacks, 5 and 120, and not from the earlier setter calls.
  p->UpdateRecordCount();
  EXPECT_EQ(U8(p->RecordCountButton()->Caption()), "Záznam: 5 z 120");
  count = 0;
  // A click asks the callbacks again, so the new count of 0 gives the no-records text.
  p->RecordCountButton()->Click();
  EXPECT_EQ(U8(p->RecordCountButton()->Caption()), "Žádné záznamy");
  p->InitRecordCountButtonCaption();
  EXPECT_EQ(U8(p->RecordCountButton()->Caption()), "Počet záznamů");
}

TEST_F(PanelTest, TheMarkedPartStandsRightOfTheSummary) {
  TZvInfoGridPanel* p = NewPanel();
  p->SetAllCount(120);
  p->SetActual(5);
  p->SetSelectedCount(3);
  EXPECT_EQ(p->SelectedCount(), 3);
  EXPECT_EQ(U8(p->SelectedDescLabel()->Caption()), " Označeno: ");
  EXPECT_EQ(U8(p->SelectedLabel()->Caption()), "3 ");
  ASSERT_TRUE(p->SelectedPanel()->Visible());
  EXPECT_LT(p->SummaryPanel()->Left(), p->SpacePanel()->Left());
  EXPECT_LT(p->SpacePanel()->Left(), p->SelectedPanel()->Left());
  // Widths add up without gaps: the space panel itself is the distance between the two parts.
  EXPECT_EQ(p->Width(), p->SummaryPanel()->Width() + p->SpacePanel()->Width() + p->SelectedPanel()->Width());
  // The same count again changes nothing; Loaded applies the count anew.
  p->SelectedLabel()->SetCaption(u"x");
  p->SetSelectedCount(3);
  // The foreign caption "x" works as a tracer: it would be overwritten if setting an equal count
  // refreshed the label.
  EXPECT_EQ(U8(p->SelectedLabel()->Caption()), "x");
  p->Loaded();
  // Loaded takes the count from 3 back to 0, which hides the marked part.
  EXPECT_EQ(p->SelectedCount(), 0);
  EXPECT_FALSE(p->SelectedPanel()->Visible());
  // Multi-select off hides the part and keeps the count.
  p->SetMultiSelect(true);
  p->SetSelectedCount(2);
  p->SetMultiSelect(false);
  EXPECT_FALSE(p->SelectedPanel()->Visible());
  EXPECT_EQ(p->SelectedCount(), 2);
}

TEST_F(PanelTest, FilteredHidesTheNumbersButNotTheMarks) {
  TZvInfoGridPanel* p = NewPanel();
  p->SetFiltered(true);
  // Even a count of 0 must not bring up the no-records text here, because under such a filter the
  // count is unknown.
  p->SetAllCount(0);
  p->SetSelectedCount(2);
  // Only the position label has text, the three question marks; description, divider and total are
  // empty.
  EXPECT_EQ(Summary(p), "|???||");
  EXPECT_TRUE(p->SelectedPanel()->Visible());
  EXPECT_EQ(U8(p->SelectedLabel()->Caption()), "2 ");
  EXPECT_EQ(U8(p->Hint()), "Způsob filtrování seznamu neumožňuje zobrazit\r\npočet záznamů a aktuální pozici.");
  EXPECT_TRUE(p->ShowHint());
}

}  // namespace
