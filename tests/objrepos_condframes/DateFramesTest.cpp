// The date frames and their definition forms: dates typed key by key, the
// forms answered as a user answers them (list keys, radio clicks, typed
// increments, OK, Cancel, a double click), and what reaches the value bag
// and the link's SQL, on the framework's clock.
#include "CondFramesFixture.h"
#include "SqliteRun.h"
#include "fDateFormat.h"
#include "fDateFromToFormat.h"
#include "fDateTimeFormat.h"
#include "iFormatSettings.h"
#include "TypInfo.h"
#include "iZCLFunc.h"
#include "rDynDate.h"
#include "rDynDateFromTo.h"
#include "rDynDateTimes.h"
#include "uZvButton.h"
#include "uZvDateEdit.h"
#include "uZvGroupBox.h"
#include "uZvLabel.h"
#include "uZvListBox.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvRadioGroup.h"
#include "uZCLMessageBoxForm.h"
#include "uZvTimeEdit.h"

namespace {

constexpr double kLastSecond = 86399.0 / 86400.0;

struct DateFrames : CondFramesTest {
  TModalRun modal;
  int shown = 0;

  void SetUp() override {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DateSeparator = u'.';
    fs.TimeSeparator = u':';
    fs.ShortDateFormat = u"dd/mm/yyyy";
    fs.LongTimeFormat = u"hh:nn:ss";
    ZRLFormatSettings::SetThreadSettings(fs);
    CondFramesTest::SetUp();
    modal.Start();
    SetFixedClock(EncodeDate(2024, 5, 17));  // a Friday
  }
  void TearDown() override {
    ResetClock();
    modal.Stop();
    CondFramesTest::TearDown();
    ZRLFormatSettings::ResetThread();
  }
  // The next modal form is answered by AUser, which ends it.
  template <class F>
  void Answer(std::function<void(F*)> AUser) {
    ZvSetModalHook([this, AUser](TCustomForm* f) {
      ++shown;
      auto* form = dynamic_cast<F*>(f);
      ASSERT_NE(form, nullptr) << "another form showed";
      AUser(form);
    });
  }
  // The framework's message boxes shown from now on, as caption | text,
  // each closed with OK.
  std::vector<UnicodeString> boxes;
  void NoteBoxes() {
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
        boxes.push_back(box->Caption() + u" | " + box->MessageLabel()->Caption());
        box->SetModalResult(mrOk);
      }
    });
  }
  static void Ok(TZvCustomDateFiltersForm* AForm) { AForm->btnOk->Click(); }
  static void Cancel(TZvCustomDateFiltersForm* AForm) { AForm->btnCancel->Click(); }
  // The list row chosen by keys, as a user moves through the list.
  static void PickRow(TZvCustomDateFiltersForm* AForm, int ARow) {
    // Back to the list's page first, as a user clicks its tab.
    AForm->pgcDateFilters->SetActivePage(AForm->tabFilters);
    ZvPump();
    AForm->lbFilters->SetFocus();
    ZvPump();
    Key(VK_HOME);
    for (int i = 0; i < ARow; ++i) Key(VK_DOWN);
  }
  static void Relative(TZvDateFilterPart& APart) {
    APart.rgPart->Buttons(1)->SetFocus();
    ZvPump();
    Key(VK_SPACE);
  }
  static void TypeNumber(TZvNumEdit* AEdit, const UnicodeString& AText) {
    Type(AEdit, AText);
    Key(VK_TAB);
  }
  static void TypeDate(TZvDateEdit* AEdit, const UnicodeString& ADigits) {
    AEdit->SetFocus();
    ZvPump();
    AEdit->Clear();
    AEdit->SetSelStart(0);
    for (char16_t c : ADigits) {
      ZvSimulateText(StringView(&c, 1));
      ZvPump();
    }
  }
  static void TypeTime(TZvTimeEdit* AEdit, const UnicodeString& ADigits) {
    AEdit->SetFocus();
    ZvPump();
    AEdit->Clear();
    AEdit->SetSelStart(0);
    for (char16_t c : ADigits) {
      ZvSimulateText(StringView(&c, 1));
      ZvPump();
    }
  }
  static std::string BagText(TRecCndLink* ALink) { return U8(ALink->GetValueBag()->GetText()); }
  static int BagInt(TRecCndLink* ALink, const char16_t* AName) {
    return ALink->GetValueBag()->ParamAsInteger(AName, -1000);
  }
  static bool Shows(TControl* AControl) { return AControl->Parent() != nullptr; }
};

TRecCndLink* SingleDate(DateFrames& T, const UnicodeString& AID = u"D") {
  return T.Link(AID, {u"SingleSetupOnly=1"}, ctDateTime);
}

TEST_F(DateFrames, ANewSingleDateConditionOpensAtTypedDatesAndOkStoresTheRaisedMinimums) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Width(), 239);
  EXPECT_EQ(U8(f->OriginalCoordinates()->Values(u"edDate")), "31,0");
  EXPECT_EQ(U8(f->OriginalCoordinates()->Values(u"lblInfo")), "31,4");
  const TRect button = ZCLRect::AbsoluteBoundsRect(f->btnButton);
  Answer<TZvDateFiltersForm>([button](TZvDateFiltersForm* form) {
    // Beside the button, on the screen; the list has the focus.
    const TPoint at = ZCLRect::GetHappyPosition(button, form->Width(), form->Height(), false);
    EXPECT_EQ(std::make_pair(form->Left(), form->Top()), std::make_pair(at.X, at.Y));
    EXPECT_TRUE(form->lbFilters->Focused());
    EXPECT_EQ(form->Caption(), u"Doplnění datumů:");
    // Designed as a tool window of that client; shown modally it is a
    // dialog, whose caption is 6 pixels taller.
    EXPECT_EQ(form->ClientWidth(), 361);
    EXPECT_EQ(form->ClientHeight(), 415);
    EXPECT_EQ(form->lbFilters->Items()->Count(), 4);
    EXPECT_EQ(form->lbFilters->ItemIndex(), 0);
    EXPECT_EQ(form->lbFilters->Items()->Get(0), u"Dle zadaného data");
    EXPECT_FALSE(form->tabCustom->TabVisible());
    EXPECT_EQ(form->pgcDateFilters->ActivePage(), form->tabFilters);
    EXPECT_EQ(std::vector<int>({form->DateDay(), form->DateMonth(), form->DateYear()}),
              std::vector<int>({1, 1, 1899}));
    EXPECT_FALSE(form->DateDayDepend() || form->DateMonthDepend() || form->DateYearDepend());
    EXPECT_FALSE(form->DateSkipHolidays());
    EXPECT_FALSE(Shows(form->Date().pnSkipPanel));
    Ok(form);
  });
  f->btnButton->Click();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(BagInt(link, u"SINGLEDATEFILTERTYPE"), 0);
  EXPECT_EQ(BagInt(link, u"DATEDAY"), 1);
  EXPECT_EQ(BagInt(link, u"DATEMONTH"), 1);
  EXPECT_EQ(BagInt(link, u"DATEYEAR"), 1899);
  EXPECT_FALSE(link->GetValueBag()->ParamAsBoolean(u"DATESKIPMONDAY", true));
}

TEST_F(DateFrames, TheOwnSettingPageFollowsTheChosenKind) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  Save();  // the checked row's link is in use
  Answer<TZvDateFiltersForm>([](TZvDateFiltersForm* form) {
    PickRow(form, 3);
    EXPECT_EQ(form->FilterType(), dftOwnSetting);
    EXPECT_TRUE(form->tabCustom->TabVisible());
    EXPECT_EQ(form->pgcDateFilters->ActivePage(), form->tabCustom);
    PickRow(form, 1);
    EXPECT_EQ(form->FilterType(), dftToday);
    EXPECT_FALSE(form->tabCustom->TabVisible());
    // A kind no row carries selects the first row.
    form->SetFilterType(99);
    EXPECT_EQ(form->lbFilters->ItemIndex(), 0);
    form->SetFilterType(dftYesterday);
    // A double click on the list acts as OK.
    form->lbFilters->OnDblClick(form->lbFilters);
  });
  f->btnButton->Click();
  EXPECT_EQ(BagInt(link, u"SINGLEDATEFILTERTYPE"), dftYesterday);
  // A definition hides the edit and shows the link's display text.
  EXPECT_FALSE(f->edDate->Visible());
  EXPECT_TRUE(f->lblInfo->Visible());
  EXPECT_EQ(f->lblInfo->Caption(), link->GetDisplayText());
  EXPECT_FALSE(f->lblInfo->Caption().empty());
}

TEST_F(DateFrames, AListWithoutTheFirstKindFailsTheFormsAssertion) {
  TZvCustomDateFiltersForm form(nullptr, u"X", "fDateFormat.cpp", u"K", {{u"Jen", 5}}, 100, 100);
  const std::string failure = Message([&] { form.SetFilterType(7); });
  EXPECT_NE(failure.find("Assertion failure"), std::string::npos) << failure;
  EXPECT_NE(failure.find("fDateFormat"), std::string::npos) << failure;
}

TEST_F(DateFrames, TheSkipPanelShowsOnlyForAMovingRelativeDay) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  Answer<TZvDateFiltersForm>([](TZvDateFiltersForm* form) {
    PickRow(form, 3);
    TZvDateFilterSet& d = form->Date();
    for (TZvDateFilterPart& part : d.Parts) Relative(part);
    EXPECT_TRUE(form->DateDayDepend() && form->DateMonthDepend() && form->DateYearDepend());
    EXPECT_TRUE(d.Parts[0].nedValue->ReadOnly());
    EXPECT_FALSE(d.Parts[0].nedInc->ReadOnly());
    EXPECT_FALSE(Shows(d.pnSkipPanel)) << "day increment 0";
    TypeNumber(d.Parts[0].nedInc, u"1");
    EXPECT_TRUE(Shows(d.pnSkipPanel));
    d.chkSkip[5]->SetChecked(true);  // Saturday
    d.chkSkip[6]->SetChecked(true);  // Sunday
    Ok(form);
  });
  f->btnButton->Click();
  EXPECT_EQ(BagInt(link, u"SINGLEDATEFILTERTYPE"), dftOwnSetting);
  EXPECT_EQ(BagInt(link, u"DATEDAY"), 1);
  EXPECT_TRUE(link->GetValueBag()->ParamAsBoolean(u"DATESKIPSATURDAY", false));
  Save();
  // Friday + 1 day without the weekend is Monday 20 May 2024.
  EXPECT_EQ(U8(link->GetDateValue()), std::to_string(static_cast<int>(EncodeDate(2024, 5, 20))));
}

TEST_F(DateFrames, TheRangeFormShowsEachDatesSkipPanelByItsOwnParts) {
  TRecCndLink* link = Link(u"R", {}, ctDateTime);
  auto* f = Open<TZvDynDateFromToFrame>(link);
  ASSERT_TRUE(f);
  Save();
  Answer<TZvDateFromToFiltersForm>([](TZvDateFromToFiltersForm* form) {
    // A tool window shown modally as a dialog: its caption 6 pixels taller.
    EXPECT_EQ(form->ClientWidth(), 375);
    EXPECT_EQ(form->ClientHeight(), 452);
    ASSERT_EQ(form->lbFilters->Items()->Count(), 15);
    EXPECT_EQ(form->lbFilters->Items()->Get(0), u"Podle zadaných datumů");
    EXPECT_EQ(form->lbFilters->Items()->Get(14), u"Vlastní nastavení");
    EXPECT_EQ(form->gbFrom->Caption(), u"Datum od:");
    EXPECT_EQ(form->gbTo->Caption(), u"Datum do:");
    PickRow(form, 14);
    EXPECT_EQ(form->FilterType(), dftftOwnSetting);
    for (TZvDateFilterPart& part : form->DateFrom().Parts) Relative(part);
    EXPECT_FALSE(Shows(form->DateFrom().pnSkipPanel));
    EXPECT_FALSE(Shows(form->DateTo().pnSkipPanel));
    TypeNumber(form->DateFrom().Parts[0].nedInc, u"-1");
    EXPECT_TRUE(Shows(form->DateFrom().pnSkipPanel));
    EXPECT_FALSE(Shows(form->DateTo().pnSkipPanel));
    TypeNumber(form->DateTo().Parts[0].nedValue, u"31");
    TypeNumber(form->DateTo().Parts[1].nedValue, u"2");
    TypeNumber(form->DateTo().Parts[2].nedValue, u"2024");
    Ok(form);
  });
  f->btnButton->Click();
  EXPECT_EQ(BagInt(link, u"DATEFILTERTYPE"), dftftOwnSetting);
  EXPECT_EQ(BagInt(link, u"DATEFROMDAY"), -1);
  EXPECT_TRUE(link->GetValueBag()->ParamAsBoolean(u"DATEFROMDAYDEPEND", false));
  EXPECT_EQ(BagInt(link, u"DATETODAY"), 31);
  Save();
  // Yesterday to 31 February 2024, which the link reads as the month's last day.
  EXPECT_EQ(U8(link->GetDateFromValue()), std::to_string(static_cast<int>(EncodeDate(2024, 5, 16))));
  EXPECT_EQ(U8(link->GetDateToValue()), std::to_string(static_cast<int>(EncodeDate(2024, 2, 29))));
  EXPECT_FALSE(f->edDateFrom->Visible() || f->edDateTo->Visible() || f->lblFrom->Visible() || f->lblTo->Visible());
  EXPECT_TRUE(f->lblInfo->Visible());
  EXPECT_EQ(f->lblInfo->Caption(), link->GetDisplayText());
}

TEST_F(DateFrames, CancellingAnyFormLeavesTheBagAsItWas) {
  TRecCndLink* single = SingleDate(*this, u"S");
  TRecCndLink* range = Link(u"R", {}, ctDateTime);
  TRecCndLink* times = Link(u"T", {u"IncludeTime=1"}, ctDateTime);
  BagBoolean(times, u"{DATESWITHTIME}", true);
  Bag(times, u"{DATESWITHTIME}", u"1");
  struct Case {
    TRecCndLink* Link;
    int Kind;  // 0 single, 1 range, 2 date-time
  } cases[] = {{single, 0}, {range, 1}, {times, 2}};
  for (const Case& c : cases) {
    TZvDynDateFrame* f = c.Kind == 0   ? Open<TZvDynDateFrame>(c.Link)
                         : c.Kind == 1 ? Open<TZvDynDateFromToFrame>(c.Link)
                                       : Open<TZvDynDateTimesFrame>(c.Link);
    ASSERT_TRUE(f);
    Save();
    const std::string before = BagText(c.Link);
    ZvSetModalHook([this](TCustomForm* form) {
      ++shown;
      auto* d = dynamic_cast<TZvCustomDateFiltersForm*>(form);
      ASSERT_TRUE(d);
      if (auto* t = dynamic_cast<TZvDateTimeFiltersForm*>(form)) {
        EXPECT_EQ(t->ClientHeight(), 560);
      }
      PickRow(d, 3);
      Cancel(d);
    });
    int changes = 0;
    f->OnChange = TZvNotifyEvent([&changes](TObject*) { ++changes; });
    f->btnButton->Click();
    EXPECT_EQ(BagText(c.Link), before) << c.Kind;
    EXPECT_EQ(changes, 0);
  }
  EXPECT_EQ(shown, 3);
}

TEST_F(DateFrames, TheDateTimeFormReadsAndWritesTheTimes) {
  TRecCndLink* link = Link(u"T", {u"IncludeTime=1"}, ctDateTime);
  auto* f = Open<TZvDynDateTimesFrame>(link);
  ASSERT_TRUE(f && f->chkWithTime);
  f->chkWithTime->SetChecked(true);
  Answer<TZvDateTimeFiltersForm>([](TZvDateTimeFiltersForm* form) {
    EXPECT_EQ(form->gbTimeFrom->Caption(), u"Čas od:");
    EXPECT_EQ(form->TimeTo().Parts[0].rgPart->Caption(), u"Hodina:");
    PickRow(form, 14);
    EXPECT_EQ(form->TimeFrom().Parts[0].nedValue->MaxValue(), 23);
    EXPECT_EQ(form->TimeFrom().Parts[1].nedValue->MaxValue(), 59);
    TypeNumber(form->TimeFrom().Parts[0].nedValue, u"8");
    // An hour beyond 23 is refused and stays typed until put right.
    Application()->HandledExceptions.clear();
    TypeNumber(form->TimeTo().Parts[0].nedValue, u"99");
    EXPECT_EQ(Application()->HandledExceptions,
              std::vector<UnicodeString>{u"ERangeError: Hodnota mus\u00ed b\u00fdt mezi 0 a 23."});
    EXPECT_EQ(form->TimeTo().Parts[0].nedValue->TCustomEdit::Text(), u"99");
    EXPECT_TRUE(form->TimeTo().Parts[0].nedValue->Focused());
    TypeNumber(form->TimeTo().Parts[0].nedValue, u"23");
    Relative(form->TimeTo().Parts[1]);
    TypeNumber(form->TimeTo().Parts[1].nedInc, u"30");
    Ok(form);
  });
  f->btnButton->Click();
  EXPECT_EQ(BagInt(link, u"TIMEFROMHOUR"), 8);
  EXPECT_EQ(BagInt(link, u"TIMETOHOUR"), 23);
  EXPECT_EQ(BagInt(link, u"TIMETOMINUTE"), 30);
  EXPECT_TRUE(link->GetValueBag()->ParamAsBoolean(u"TIMETOMINUTEDEPEND", false));
  EXPECT_FALSE(link->GetValueBag()->ParamAsBoolean(u"TIMEFROMHOURDEPEND", true));
}

// Each definition form names every part of its dates and times as the
// stored condition does (the name in capitals is the bag's entry): what is
// set by name is what the form stores, and what it loads reads by name.
TEST_F(DateFrames, EveryFormReachesItsPartsByNameAsTheBagStoresThem) {
  struct Case {
    std::function<TZvCustomDateFiltersForm*()> Make;
    size_t Named;
  } cases[] = {
      {[] { return new TZvDateFiltersForm(nullptr); }, 14},
      {[] { return new TZvDateFromToFiltersForm(nullptr); }, 28},
      {[] { return new TZvDateTimeFiltersForm(nullptr); }, 40},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TZvCustomDateFiltersForm> form(c.Make());
    SCOPED_TRACE(U8(form->ClassName()));
    TZvClassRef info = ZvClassInfoOf(form.get());
    ASSERT_NE(info, nullptr);
    std::vector<const TZvPropInfo*> named;
    for (const TZvPropInfo* p : info->AllProps())
      if (UpperCase(p->Name).rfind(u"DATE", 0) == 0 || UpperCase(p->Name).rfind(u"TIME", 0) == 0) named.push_back(p);
    EXPECT_EQ(named.size(), c.Named);
    // Relative parts first, so each value goes to the increment.
    for (const TZvPropInfo* p : named)
      if (p->IsBoolean()) p->SetValue(form.get(), Variant(true));
    int next = 1;
    for (const TZvPropInfo* p : named)
      if (!p->IsBoolean()) p->SetValue(form.get(), Variant(static_cast<int32_t>(next++)));
    TRecCndLink* link = Link(u"N" + IntToStr(static_cast<int>(c.Named)), {}, ctDateTime);
    TZvParameter* bag = link->GetValueBag();
    form->WriteTo(bag);
    next = 1;
    for (const TZvPropInfo* p : named) {
      const UnicodeString entry = UpperCase(p->Name);
      if (p->IsBoolean())
        EXPECT_TRUE(bag->ParamAsBoolean(entry, false)) << U8(entry);
      else
        EXPECT_EQ(bag->ParamAsInteger(entry, -1000), next++) << U8(entry);
    }
    std::unique_ptr<TZvCustomDateFiltersForm> loaded(c.Make());
    loaded->ReadFrom(bag);
    for (const TZvPropInfo* p : named)
      EXPECT_EQ(p->GetValue(loaded.get()), p->GetValue(form.get())) << U8(p->Name);
  }
  TZvDateTimeFiltersForm form(nullptr);
  form.SetDateToSkipHolidays(true);
  form.SetTimeToSecondDepend(true);
  form.SetTimeToSecond(-5);
  EXPECT_TRUE(form.DateToSkipHolidays());
  EXPECT_TRUE(form.DateTo().Skip(7));
  EXPECT_EQ(form.TimeToSecond(), -5);
  EXPECT_EQ(form.TimeTo().Parts[2].nedInc->Value(), -5) << "a relative part keeps the increment";
}

TEST_F(DateFrames, TypedDatesKeepTheirOrderAndReachTheLink) {
  TRecCndLink* link = Link(u"R", {}, ctDateTime);
  auto* f = Open<TZvDynDateFromToFrame>(link);
  ASSERT_TRUE(f);
  TypeDate(f->edDateTo, u"01052024");
  TypeDate(f->edDateFrom, u"10052024");
  Leave();
  EXPECT_EQ(f->GetValueHigh(), EncodeDate(2024, 5, 10));
  Save();
  EXPECT_EQ(link->GetUsedKind(), ckRange);
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATEFROM", 0), EncodeDate(2024, 5, 10));
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATETO", 0), EncodeDate(2024, 5, 10));
  // The link gives the day after the to date as the high value.
  EXPECT_EQ(U8(link->GetFinalSQL()), "A.X BETWEEN 45422 AND 45423");
  // Loading shows the stored dates again.
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->GetValue(), EncodeDate(2024, 5, 10));
}

TEST_F(DateFrames, ASingleDateWithoutItsEntryLoadsTheValueElseToday) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  link->SetUsedKind(ckRange);
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->GetValue(), EncodeDate(2024, 5, 17)) << "today on the framework's clock";
  link->SetValue(u"45427");
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->GetValue(), EncodeDate(2024, 5, 15));
  link->GetValueBag()->GetOrCreateParam(dtDateTime, u"DATE")->SetAsDateTime(EncodeDate(2024, 2, 29) + 0.75);
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->GetValue(), EncodeDate(2024, 2, 29)) << "whole days";
  // An unused link shows an empty edit.
  link->SetUsedKind(ckUnknown);
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->GetValue(), 0);
}

TEST_F(DateFrames, EditingRaisesOnChangeOnLeavingAfterAChangeAndOnEnter) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  int changes = 0;
  f->OnChange = TZvNotifyEvent([&changes](TObject* S) { changes += S != nullptr; });
  f->edDate->SetFocus();
  ZvPump();
  Leave();
  EXPECT_EQ(changes, 0) << "left without a change";
  TypeDate(f->edDate, u"15052024");
  Leave();
  EXPECT_EQ(changes, 1);
  f->edDate->SetFocus();
  ZvPump();
  Key(VK_RETURN);
  EXPECT_EQ(changes, 2) << "Enter without typing";
  Save();
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATE", 0), EncodeDate(2024, 5, 15));
  // An ad-hoc date given at query time is replaced by the entered one.
  link->GetValueBag()->GetOrCreateParam(dtDateTime, u"ADHOC_DATE")->SetAsDateTime(1);
  Save();
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"ADHOC_DATE", 0), EncodeDate(2024, 5, 15));
  EXPECT_EQ(U8(link->GetDateValue()), "45427");

  // The date edit's popup is what the list's wheel must leave alone.
  EXPECT_FALSE(list->IsDatePopupOpen());
  f->edDate->Button()->Click();
  ZvPump();
  EXPECT_TRUE(list->IsDatePopupOpen());
  f->edDate->Button()->Click();
  ZvPump();
  EXPECT_FALSE(list->IsDatePopupOpen());
}

TEST_F(DateFrames, WithoutTimesTheRangeCoversWholeDaysAndTheToControlsMoveLeft) {
  TRecCndLink* link = Link(u"T", {u"IncludeTime=1"}, ctDateTime);
  auto* f = Open<TZvDynDateTimesFrame>(link);
  ASSERT_TRUE(f && f->chkWithTime);
  EXPECT_EQ(f->chkWithTime->Caption(), u"Zadávat i čas");
  EXPECT_FALSE(f->chkWithTime->Checked());
  EXPECT_FALSE(f->edTimeFrom->Visible() || f->edTimeTo->Visible());
  auto at = [f](const char16_t* AName) { return U8(f->OriginalCoordinates()->Values(AName)); };
  EXPECT_EQ(at(u"lblTo"), "137,4");
  EXPECT_EQ(at(u"edDateTo"), "156,0");
  EXPECT_EQ(at(u"edTimeTo"), "238,0");
  TypeDate(f->edDateFrom, u"10052024");
  TypeDate(f->edDateTo, u"12052024");
  Leave();
  link->GetValueBag()->GetOrCreateParam(dtDateTime, u"ADHOC_DATETO")->SetAsDateTime(5);
  Save();
  TZvParameter* bag = link->GetValueBag();
  EXPECT_EQ(bag->ParamAsDateTime(u"TIMEFROM", -1), 0);
  EXPECT_NEAR(bag->ParamAsDateTime(u"TIMETO", -1), kLastSecond, 1e-9);
  EXPECT_EQ(bag->ParamAsString(u"{DATESWITHTIME}", u""), u"0");
  EXPECT_NEAR(bag->ParamAsDateTime(u"ADHOC_DATETO", 0), EncodeDate(2024, 5, 12) + kLastSecond, 1e-9);

  // With times the edits show, the to controls stand at their places.
  f->chkWithTime->SetChecked(true);
  ZvPump();
  f = dynamic_cast<TZvDynDateTimesFrame*>(Row(u"T")->Frame());
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->edTimeFrom->Visible() && f->edTimeTo->Visible());
  EXPECT_EQ(at(u"lblTo"), "210,4");
  EXPECT_EQ(at(u"edDateTo"), "229,0");
  EXPECT_EQ(at(u"edTimeTo"), "311,0");
  EXPECT_EQ(bag->ParamAsString(u"{DATESWITHTIME}", u""), u"1");

  // 10:00 to 09:00 on one day: leaving a time edit moves the to end up.
  TypeDate(f->edDateTo, u"10052024");
  TypeTime(f->edTimeFrom, u"10:00:00");
  TypeTime(f->edTimeTo, u"09:00:00");
  Leave();
  EXPECT_NEAR(f->GetValueHigh(), EncodeDate(2024, 5, 10) + 10.0 / 24, 1e-9);
  Save();
  EXPECT_NEAR(bag->ParamAsDateTime(u"TIMETO", -1), 10.0 / 24, 1e-9);
  EXPECT_NEAR(bag->ParamAsDateTime(u"ADHOC_DATETO", 0), EncodeDate(2024, 5, 10) + 10.0 / 24, 1e-9);
}

// The rows of a table of dates that the condition's SQL lets through, as
// SQLite runs it; an unused condition lets every row through.
std::vector<UnicodeString> RowsOf(TRecCndLink* ALink) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE A (N TEXT, X REAL)");
  db.Exec(u"INSERT INTO A VALUES ('1899-12-30', 0), ('2024-05-10', 45422), ('2024-05-15', 45427), "
          u"('2024-05-20', 45432)");
  const UnicodeString sql = ALink->GetUsed() ? ALink->GetFinalSQL() : UnicodeString();
  return db.Column(u"SELECT N FROM A" + (sql.empty() ? UnicodeString() : u" WHERE " + sql) + u" ORDER BY X");
}

using DayList = std::vector<UnicodeString>;

// A day that does not exist (31 February) is refused in Czech when the
// user leaves the edit; the typed text and the focus stay for correcting
// it, and the condition keeps the date last saved: no made-up date (day 0
// of the calendar) reaches the query.
TEST_F(DateFrames, AnImpossibleSingleDateIsRefusedAndTheQueryKeepsTheSavedDate) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  NoteBoxes();
  int changes = 0;
  f->OnChange = TZvNotifyEvent([&changes](TObject*) { ++changes; });
  TypeDate(f->edDate, u"15052024");
  Leave();
  Save();
  EXPECT_EQ(U8(link->GetFinalSQL()), "A.X BETWEEN 45427 AND 45428");
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-15"}));
  changes = 0;

  TypeDate(f->edDate, u"3102");
  Leave();
  EXPECT_EQ(boxes, DayList({u"D | Chybně zadané datum."}));
  EXPECT_EQ(f->edDate->Text(), u"31.02.") << "kept for correcting";
  EXPECT_TRUE(f->edDate->Focused());
  EXPECT_EQ(changes, 0);
  Key(VK_RETURN);
  EXPECT_EQ(boxes.size(), 2u) << "Enter is told too";
  EXPECT_EQ(changes, 0) << "and announces no change";
  Save();
  EXPECT_EQ(boxes.size(), 2u) << "the save right after is not told twice";
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATE", 0), EncodeDate(2024, 5, 15));
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-15"}));
  EXPECT_EQ(f->edDate->Text(), u"31.02.");

  // Corrected, it is the condition.
  TypeDate(f->edDate, u"20052024");
  Leave();
  Save();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(U8(link->GetFinalSQL()), "A.X BETWEEN 45432 AND 45433");
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-20"}));
  EXPECT_EQ(boxes.size(), 2u);

  // An emptied edit names no day either, but it is refused by no one: it
  // is saved as before.
  TypeDate(f->edDate, u"");
  Leave();
  Save();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATE", -1), 0);
}

// A new condition with an impossible date is no condition at all.
TEST_F(DateFrames, AnImpossibleDateInANewConditionRestrictsNothing) {
  TRecCndLink* link = SingleDate(*this);
  auto* f = Open<TZvDynDateFrame>(link);
  ASSERT_TRUE(f);
  NoteBoxes();
  TypeDate(f->edDate, u"3102");
  Save();
  EXPECT_EQ(boxes, DayList({u"D | Chybně zadané datum."}));
  EXPECT_FALSE(link->GetUsed());
  EXPECT_EQ(link->GetValueBag()->ParamByName(u"DATE"), nullptr);
  EXPECT_EQ(RowsOf(link).size(), 4u);
  EXPECT_EQ(f->edDate->Text(), u"31.02.");
}

// In a range, an impossible from date keeps the focus, is never replaced
// by the to date, and an impossible to date is not filled from the from
// date: the range saved before stands until both dates are real.
TEST_F(DateFrames, AnImpossibleDateOfARangeIsRefusedAndNeverReplaced) {
  TRecCndLink* link = Link(u"R", {}, ctDateTime);
  auto* f = Open<TZvDynDateFromToFrame>(link);
  ASSERT_TRUE(f);
  NoteBoxes();
  TypeDate(f->edDateFrom, u"10052024");
  TypeDate(f->edDateTo, u"15052024");
  Leave();
  Save();
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-10", u"2024-05-15"}));

  TypeDate(f->edDateFrom, u"3102");
  f->edDateTo->SetFocus();  // the user clicks the to date
  ZvPump();
  EXPECT_EQ(boxes, DayList({u"R | Chybně zadané datum."}));
  EXPECT_TRUE(f->edDateFrom->Focused());
  EXPECT_EQ(f->edDateFrom->Text(), u"31.02.");
  EXPECT_EQ(f->edDateTo->Text(), u"15.05.2024");
  Save();
  EXPECT_EQ(boxes.size(), 2u) << "a save with the focus back in the edit is told";
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATEFROM", 0), EncodeDate(2024, 5, 10));
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATETO", 0), EncodeDate(2024, 5, 15));
  EXPECT_EQ(U8(link->GetFinalSQL()), "A.X BETWEEN 45422 AND 45428");

  // The from date corrected, the to date impossible: the to text stays.
  TypeDate(f->edDateFrom, u"20052024");
  TypeDate(f->edDateTo, u"3102");
  Save();
  EXPECT_EQ(boxes.size(), 3u) << "the save is told";
  EXPECT_EQ(f->edDateTo->Text(), u"31.02.");
  EXPECT_EQ(f->edDateFrom->Text(), u"20.05.2024");
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATEFROM", 0), EncodeDate(2024, 5, 10));
  EXPECT_EQ(link->GetValueBag()->ParamAsDateTime(u"DATETO", 0), EncodeDate(2024, 5, 15));
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-10", u"2024-05-15"}));

  TypeDate(f->edDateTo, u"20052024");
  Leave();
  Save();
  EXPECT_EQ(RowsOf(link), DayList({u"2024-05-20"}));
}

}  // namespace

// The rows of a table of times that the condition's SQL lets through, as
// SQLite runs it.
std::vector<UnicodeString> TimesOf(TRecCndLink* ALink) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE A (N TEXT, X REAL)");
  db.Exec(u"INSERT INTO A VALUES ('10.05. 07:00', 45422 + 7.0 / 24), ('10.05. 09:00', 45422 + 9.0 / 24), "
          u"('20.05. 06:00', 45432 + 6.0 / 24), ('20.05. 11:00', 45432 + 11.0 / 24), "
          u"('20.05. 12:30', 45432 + 12.5 / 24)");
  return db.Column(u"SELECT N FROM A WHERE " + ALink->GetFinalSQL() + u" ORDER BY X");
}

// A time that does not exist (12:61) is refused in Czech when the user
// leaves the edit, kept for correcting with the focus, and the condition
// keeps the time last saved: before, the text was cleared silently and the
// range ended at midnight of its last day.
TEST_F(DateFrames, AnImpossibleTimeOfARangeIsRefusedAndTheQueryKeepsTheSavedTime) {
  TRecCndLink* link = Link(u"T", {u"IncludeTime=1"}, ctDateTime);
  auto* f = Open<TZvDynDateTimesFrame>(link);
  ASSERT_TRUE(f && f->chkWithTime);
  NoteBoxes();
  f->chkWithTime->SetChecked(true);
  ZvPump();
  f = dynamic_cast<TZvDynDateTimesFrame*>(Row(u"T")->Frame());
  ASSERT_TRUE(f);
  TypeDate(f->edDateFrom, u"10052024");
  TypeTime(f->edTimeFrom, u"080000");
  TypeDate(f->edDateTo, u"20052024");
  TypeTime(f->edTimeTo, u"120000");
  Leave();
  Save();
  const DayList saved{u"10.05. 09:00", u"20.05. 06:00", u"20.05. 11:00"};
  EXPECT_EQ(TimesOf(link), saved);

  for (auto [edit, time] : {std::pair{f->edTimeTo, u"120000"}, std::pair{f->edTimeFrom, u"080000"}}) {
    SCOPED_TRACE(U8(edit->Name()));
    boxes.clear();
    TypeTime(edit, u"1261");
    const UnicodeString typed = edit->Text();
    Leave();
    EXPECT_EQ(boxes, DayList({u"T | Chybně zadaný čas."}));
    EXPECT_EQ(edit->Text(), typed) << "kept for correcting";
    EXPECT_TRUE(edit->Focused());
    Save();
    EXPECT_EQ(boxes.size(), 2u) << "a save with the focus back in the edit is told";
    EXPECT_EQ(TimesOf(link), saved);
    EXPECT_EQ(edit->Text(), typed);
    TypeTime(edit, time);
    Leave();
  }
  // Corrected, it is the condition.
  TypeTime(f->edTimeFrom, u"080000");
  TypeTime(f->edTimeTo, u"123000");
  Leave();
  Save();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(TimesOf(link), DayList({u"10.05. 09:00", u"20.05. 06:00", u"20.05. 11:00", u"20.05. 12:30"}));

  // A click on "Zadávat i čas" leaves the edit: it is told and the times
  // stay entered.
  TypeTime(f->edTimeTo, u"1261");
  const TPoint box = f->chkWithTime->ClientToScreen(TPoint{6, 10});
  ZvSimulateClick(box.X, box.Y);
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(f->chkWithTime->Checked());
  EXPECT_TRUE(f->edTimeTo->Focused());
  EXPECT_EQ(TimesOf(link), DayList({u"10.05. 09:00", u"20.05. 06:00", u"20.05. 11:00", u"20.05. 12:30"}));
}
