// The condition list's header: its choices and their layout, the fast
// search typed key by key on the manual clock, and its colours.
#include "Clock.h"
#include "ListDrawFixture.h"
#include "iDPIScaling.h"
#include "iZCLMessages.h"
#include "uCndListHeader.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvRadioButton.h"

namespace {

struct CondListHeader : ListDrawTest {
  TManualClock clock;
  TZvConditionListHeader* header = nullptr;
  int announced = 0;
  // The base set-up runs first because the header needs the form as owner and parent. The handler
  // is attached before the final pump, so an announcement during creation would be counted as
  // well.
  void SetUp() override {
    ListDrawTest::SetUp();
    header = new TZvConditionListHeader(form.get());
    header->SetParent(form.get());
    header->SetBounds(0, 0, 400, 90);
    header->OnConditionFilterChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, header);
      ++announced;
    };
    ZvPump();
  }
  // Simulated text goes to the focused control, so the box takes the focus first. The manual clock
  // does not move here, so typing alone never lets the pause run out.
  void Type(StringView AText) {
    header->SearchBox()->SetFocus();
    ZvSimulateText(AText);
    ZvPump();
  }
  // The clock moves before the pump, so a timer that has come due is delivered within this call.
  void Wait(uint64_t AMs) {
    clock.Advance(AMs);
    ZvPump();
  }
  static bool Bold(TControl* AControl) { return AControl->Font().Style().Contains(fsBold); }
};

TEST_F(CondListHeader, TheChoicesStandAfterTheirCaptions) {
  EXPECT_EQ(header->Height(), 90);
  TZvLabel* title = header->TitleLabel();
  EXPECT_EQ(title->Caption(), u"Podmínky omezení");
  EXPECT_EQ(std::make_pair(title->Left(), title->Top()), std::make_pair(7, 12));
  // Measured widths are in screen pixels while the expected positions are design units, so the
  // width is scaled back before it is added.
  auto design = [](const UnicodeString& ACaption) {
    return CFxDPIScaling::DescaleByFontHeight(CFxCaptionFunc::GetCaptionWidth(ACaption, true));
  };
  // The first choice stands 30 behind the title, which itself starts at 7. The gaps after the
  // following captions are 40, 40 and 50, hence the sums of 80 and 80 + 50 in the table.
  const int x = 7 + title->Width() + 30;
  struct Case {
    TZvRadioButton* Radio;
    const char16_t* Caption;
    int Left;
    const char16_t* Hint;
  };
  const int c1 = design(u"viditelné"), c2 = design(u"skryté"), c3 = design(u"jen zatržené");
  for (const Case& c :
       {Case{header->RadioAll(), u"viditelné", x, u"Zobrazí všechny viditelné (neskryté) podmínky omezení."},
        Case{header->RadioHidden(), u"skryté", x + c1 + 40,
             u"Zobrazí jen podmínky uživatelsky skryté, aby je bylo možno opět zobrazit."},
        Case{header->RadioUsed(), u"jen zatržené", x + c1 + c2 + 80,
             u"Zobrazí jen podmínky použité (zatržené) v daném omezení, pokud je použita alespoň jedna."},
        Case{header->RadioOffen(), u"jen často používané", x + c1 + c2 + 80 + c3 + 50,
             u"Zobrazí podmínky podle statistik použití často používané"}}) {
    EXPECT_EQ(c.Radio->Caption(), c.Caption);
    EXPECT_EQ(c.Radio->Left(), c.Left) << U8(c.Caption);
    EXPECT_EQ(c.Radio->Top(), 10);
    EXPECT_EQ(c.Radio->Hint(), c.Hint);
    EXPECT_TRUE(c.Radio->ShowHint());
    EXPECT_EQ(c.Radio->Font().Name(), u"MS Shell Dlg 2");
  }
  EXPECT_TRUE(header->RadioUsed()->Checked());
  EXPECT_TRUE(Bold(header->RadioUsed()));
  EXPECT_FALSE(Bold(header->RadioAll()));
  // The often used choice stays hidden until the list has statistics to filter by.
  EXPECT_FALSE(header->RadioOffen()->Visible());
  EXPECT_EQ(header->RadioOffen()->Width(), 136);
  EXPECT_EQ(header->FilterLabel()->Caption(), u"Filtrovat");
  EXPECT_EQ(std::make_pair(header->FilterLabel()->Left(), header->FilterLabel()->Top()), std::make_pair(7, 48));
  const TZvEdit* box = header->SearchBox();
  // The label's left edge of 7 and a gap of 10 make up the 17.
  EXPECT_EQ(box->Left(), header->FilterLabel()->Width() + 17);
  EXPECT_EQ(std::make_tuple(box->Top(), box->Width(), box->Height()), std::make_tuple(45, 220, 29));
  EXPECT_EQ(header->GetSwitchState(), fvUsed);
  EXPECT_FALSE(header->GetSortAlphabetically());
  EXPECT_EQ(announced, 0);
}

TEST_F(CondListHeader, TypingIsAnnouncedOnceTypingPausesEmptyingAtOnce) {
  Type(u"a");
  Wait(100);
  // The second letter restarts the pause of 500 ms. After the next 499 ms, 599 have passed since
  // the first letter and still nothing is announced; one more millisecond completes the pause.
  Type(u"b");
  EXPECT_EQ(header->GetSearchText(), u"ab");
  EXPECT_TRUE(header->IsActuallyFiltered());
  Wait(499);
  EXPECT_EQ(announced, 0) << "still typing";
  Wait(1);
  EXPECT_EQ(announced, 1);
  Wait(2000);
  EXPECT_EQ(announced, 1) << "the timer stopped";

  // Deleting the whole text announces at once.
  ZvSimulateKey(VK_BACK);
  ZvPump();
  EXPECT_EQ(announced, 1);
  // The first Backspace left "a" and started a new pause. This one empties the box, which
  // announces at once and has to cancel that pause, or a third announcement would come during the
  // wait below.
  ZvSimulateKey(VK_BACK);
  ZvPump();
  EXPECT_EQ(header->GetSearchText(), u"");
  EXPECT_EQ(announced, 2);
  Wait(1000);
  EXPECT_EQ(announced, 2) << "the pending announcement of the first deletion went";

  // Esc in the box empties it and announces at once.
  Type(u"xy");
  Wait(500);
  EXPECT_EQ(announced, 3);
  ZvSimulateKey(VK_ESCAPE);
  ZvPump();
  EXPECT_EQ(header->GetSearchText(), u"");
  EXPECT_EQ(announced, 4);
  EXPECT_FALSE(header->IsActuallyFiltered());
  // Text of blanks alone counts as empty, so each of the two keystrokes announces without a pause:
  // 4 + 2 = 6.
  Type(u"  ");
  EXPECT_EQ(announced, 6) << "blanks only: each at once";
  Wait(1000);
  EXPECT_EQ(announced, 6);
}

TEST_F(CondListHeader, TheListsSearchTextChangesTheBoxSilentlyByATrailingBlank) {
  header->SetSearchText(u"a");
  Wait(500);
  EXPECT_EQ(announced, 1);
  // The filter would find the same rows for "a" and "a ", so the box takes the blank without
  // starting the pause. Several trailing blanks are cut to one, and a text of nothing but blanks
  // becomes empty and is announced at once.
  header->SetSearchText(u"a ");
  EXPECT_EQ(header->GetSearchText(), u"a ");
  Wait(1000);
  EXPECT_EQ(announced, 1) << "a trailing blank does not restart the filter";
  header->SetSearchText(u"a   ");
  EXPECT_EQ(header->GetSearchText(), u"a ");
  header->SetSearchText(u"ab");
  Wait(500);
  EXPECT_EQ(announced, 2);
  header->SetSearchText(u"   ");
  EXPECT_EQ(header->GetSearchText(), u"");
  EXPECT_EQ(announced, 3);
}

TEST_F(CondListHeader, AChoiceEmptiesTheSearchBoldensItselfAndAnnounces) {
  Type(u"abc");
  // The pause for "abc" has to run out before the counter is reset, or its announcement could mix
  // with those of the click.
  Wait(500);
  announced = 0;
  const TPoint p = header->RadioHidden()->ClientToScreen(TPoint{5, 5});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  EXPECT_TRUE(header->RadioHidden()->Checked());
  EXPECT_EQ(header->GetSwitchState(), fvHidden);
  EXPECT_EQ(header->GetSearchText(), u"");
  EXPECT_EQ(announced, 2) << "the emptying's, then the choice's";
  EXPECT_TRUE(Bold(header->RadioHidden()));
  EXPECT_FALSE(Bold(header->RadioUsed()));

  struct Case {
    TZvConditionFilterValue Value;
    TZvRadioButton* Radio;
  };
  // The order matters: every value differs from the one set before it, beginning after fvHidden
  // from the click, so each step is a real change and announces exactly once.
  for (const Case& c : {Case{fvAll, header->RadioAll()}, Case{fvOffen, header->RadioOffen()},
                        Case{fvHidden, header->RadioHidden()}, Case{fvUsed, header->RadioUsed()}}) {
    announced = 0;
    header->SetSwitchState(c.Value);
    EXPECT_EQ(header->GetSwitchState(), c.Value);
    EXPECT_TRUE(c.Radio->Checked());
    EXPECT_TRUE(Bold(c.Radio));
    EXPECT_EQ(announced, 1) << "the search was empty already";
  }
  header->SetConditionFilterToDisplayAll();
  EXPECT_EQ(header->GetSwitchState(), fvAll);
}

TEST_F(CondListHeader, StatisticsShowTheOftenUsedChoiceAndTheListFollowsTheHeader) {
  list->SetConnectedConditionListHeader(header);
  Fill({Link(u"A"), Link(u"B")});
  list->FillCndStatisticTable(u"A=3");
  EXPECT_TRUE(header->RadioOffen()->Visible());
  list->FillCndStatisticTable(u"");
  EXPECT_FALSE(header->RadioOffen()->Visible());

  // Switches away from the initial choice of used conditions, so the following lists depend on the
  // search text alone.
  header->SetSwitchState(fvAll);
  EXPECT_EQ(Rows(), "A,B");
  // The rows change when the header announces, not when the text is set, so the pause must pass
  // before they are read. The lower-case "b" finds "B".
  header->SetSearchText(u"b");
  Wait(500);
  EXPECT_EQ(Rows(), "B");

  // Typing on the list reaches the box.
  header->SetSearchText(u"");
  list->SetFocus();
  ZvSimulateText(u"a");
  ZvPump();
  EXPECT_EQ(header->GetSearchText(), u"a");
  Wait(500);
  EXPECT_EQ(Rows(), "A");
}

TEST_F(CondListHeader, TheHeadPanelColourUnderAStyle) {
  SwitchMode("custom");
  // The style message is sent by hand, since the header picks its panel colour anew when it
  // receives it.
  header->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_EQ(header->PanelColor(), TZCLCustPanel::pcCustom);
  EXPECT_EQ(header->Color(), Named(u"acl_RestrictionListHeadPanel"));
  SwitchMode("off");
  header->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_EQ(header->PanelColor(), TZCLCustPanel::pcDefault);
}

}  // namespace
